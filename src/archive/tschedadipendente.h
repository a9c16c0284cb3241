#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// A worker record: 31 text fields, stored as 31 short string fields in 3356 bytes.
struct TSchedaDipendente
{
    QString Dipendente, Sesso, DataNasc, Cittadinanza, LuogoNasc, Indirizzo, Citta, Cap, Nazione, CodFisc,
        Civile, PartitaIva, Studio, Lingue, Email, Tel, Cel, Qualifica, Reparto, Disponibilita, Mansioni,
        Iban, DataAss, Retribuzione, Note, File01, File02, File03, Desc01, Desc02, Desc03;

    static constexpr int NumeroCampi = 31;
    static constexpr int Dimensione = 3356;

    struct Campo
    {
        QString TSchedaDipendente::*membro;
        int capacita;
        int offset;
    };
    // The fields in record order, with capacity and byte offset.
    static const std::array<Campo, NumeroCampi> &Campi();

    QString &campo(int i) { return this->*Campi()[size_t(i)].membro; }
    const QString &campo(int i) const { return this->*Campi()[size_t(i)].membro; }

    // The 3356-byte form: each value trimmed, cut to its capacity, in Windows-1252 (a character
    // the page lacks becomes its closest one, else '?'); unused bytes are zero.
    QByteArray Codifica() const;
    // Decodes 3356 bytes at `dati`; every value comes back trimmed.
    static TSchedaDipendente Decodifica(const char *dati);

    friend bool operator==(const TSchedaDipendente &, const TSchedaDipendente &) = default;
};
