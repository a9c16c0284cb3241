#pragma once

#include "common/avanzamento.h"

#include <QList>
#include <QPair>

// Records every step of a piece of work as (n, totale); answers Annullato once `fermaDopo` steps
// have been reported (never when negative).
class Contatore final : public Avanzamento
{
public:
    explicit Contatore(qsizetype fermaDopo = -1) : m_fermaDopo(fermaDopo) { }
    void Avanza(qint64 n, qint64 totale) override { passi.append({n, totale}); }
    bool Annullato() const override { return m_fermaDopo >= 0 && passi.size() >= m_fermaDopo; }

    // The steps' n, in order.
    QList<qint64> Numeri() const
    {
        QList<qint64> n;
        for (const auto &p : passi)
            n.append(p.first);
        return n;
    }
    qint64 UltimoTotale() const { return passi.isEmpty() ? -1 : passi.constLast().second; }

    QList<QPair<qint64, qint64>> passi;

private:
    qsizetype m_fermaDopo;
};
