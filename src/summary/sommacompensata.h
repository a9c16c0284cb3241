#pragma once

#include <cmath>

// A sum of many doubles that carries the rounding error of each addition along (Neumaier), so
// that hours such as 0,1 added many thousand times give their exact decimal total (2000, not
// 1999,99999999928). Every total of hours the program shows is added up this way.
class SommaCompensata
{
public:
    void Aggiungi(double x)
    {
        const double somma = m_totale + x;
        m_resto += std::abs(m_totale) >= std::abs(x) ? (m_totale - somma) + x : (x - somma) + m_totale;
        m_totale = somma;
    }

    double Valore() const { return m_totale + m_resto; }

private:
    double m_totale = 0;
    double m_resto = 0;
};
