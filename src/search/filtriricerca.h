#pragma once

#include "archive/tschedadipendente.h"

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

// The ten filters of the worker search, in the order in which they are counted and tested.
//
// A record's hit count is the number of filters whose text, as typed (not trimmed) and with the
// letters A to Z folded, occurs in the folded text of the record field the filter tests; an empty
// text never scores. A record is listed when its hit count reaches the required count, the number
// of filters whose trimmed text is not empty.
class FiltriRicerca
{
public:
    static constexpr int Numero = 10;

    // Filter order; the screen's fields follow it.
    enum Filtro {
        Dipendente,
        DataNasc,
        Cittadinanza,
        LuogoNasc,
        CodFisc,
        Disponibilita,
        Qualifica,
        Reparto,
        Mansioni,
        Note
    };

    FiltriRicerca() : FiltriRicerca(std::array<QString, Numero> {}) { }
    explicit FiltriRicerca(const std::array<QString, Numero> &testi);

    const QString &Testo(int filtro) const { return m_testi[size_t(filtro)]; }

    // Index in TSchedaDipendente::Campi() of the field a filter tests.
    static int CampoDelFiltro(int filtro);

    int NumeroRichiesti() const { return m_richiesti; }

    // Hit count of a decoded record.
    int Corrispondenze(const TSchedaDipendente &scheda) const;
    // Hit count of a record in its stored form (TSchedaDipendente::Dimensione bytes). Gives the
    // same count as decoding first: Windows-1252 is one byte a character, the bytes up to 0x20 are
    // exactly the characters that trimming removes, and folding touches only A to Z.
    int Corrispondenze(const char *record) const;

    bool Soddisfa(const TSchedaDipendente &scheda) const { return Corrispondenze(scheda) >= m_richiesti; }
    bool Soddisfa(const char *record) const;

private:
    // A filter that can score, ready for matching on stored bytes: its text in Windows-1252 with
    // A to Z folded to lower case.
    struct Ago
    {
        int offset;
        int capacita;
        std::string testo;
    };

    static bool Contiene(const char *record, const Ago &ago);

    std::array<QString, Numero> m_testi;
    std::vector<Ago> m_aghi;
    int m_richiesti = 0;
};
