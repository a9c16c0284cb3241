#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// A work entry: one paid performance of a worker, stored as five short string fields in
// 149 bytes (date, activity, place, time of day, hours).
struct TSchedaLavoro
{
    QString Data; // date text as typed, trimmed (not normalised)
    QString Attivita; // kind of work
    QString Luogo; // place
    QString Orario; // time of day, free text
    QString TotOre; // hours as decimal text

    static constexpr int NumeroCampi = 5;
    static constexpr int Dimensione = 149;

    struct Campo
    {
        QString TSchedaLavoro::*membro;
        int capacita;
        int offset;
    };
    // The fields in record order, with capacity and byte offset:
    // Data 10 @0, Attivita 50 @11, Luogo 28 @62, Orario 28 @91, TotOre 28 @120.
    static const std::array<Campo, NumeroCampi> &Campi();

    // The 149-byte form: each value trimmed, converted to Windows-1252 (a character the page
    // lacks becomes '?') and cut to its capacity; unused bytes are zero.
    QByteArray Codifica() const;
    // Decodes 149 bytes at `dati`; every value comes back trimmed.
    static TSchedaLavoro Decodifica(const char *dati);

    friend bool operator==(const TSchedaLavoro &, const TSchedaLavoro &) = default;
};

// The entry line shown by the register and summary lists and printed: the activity (46), "   Data: ",
// the date (10), "  Luogo: ", the place (28), "  Orario: ", the time (26), "  Tot. ore: " and the
// hours. The first four values are trimmed, padded with blanks and cut to their width; the hours are
// trimmed only, so they always begin at character 151. Show it in a fixed-pitch font.
QString RigaLavoro(const TSchedaLavoro &scheda);

// The longest entry line: the fixed columns and labels, and hours of the field's whole capacity.
inline constexpr int LunghezzaMassimaRigaLavoro = 46 + 9 + 10 + 9 + 28 + 10 + 26 + 12 + 28;

// The entry line of a stored entry (TSchedaLavoro::Dimensione bytes at `voce`), written at `dest`
// in Windows-1252, one byte a character (room for LunghezzaMassimaRigaLavoro bytes); returns its
// length. Decoding these bytes gives RigaLavoro() of the decoded entry.
int ScriviRigaLavoro(const char *voce, char *dest);
