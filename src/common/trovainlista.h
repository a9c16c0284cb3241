#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <string>

// The text of one "Trova", folded once and tested against each line as it stands: the letters A
// to Z are folded on both sides while comparing, so no line is copied or converted to be tested.
class AgoTrova
{
public:
    // `testo` as typed, not trimmed.
    explicit AgoTrova(const QString &testo);

    // The text with A to Z lower-cased: what "Trova" remembers.
    const QString &Testo() const { return m_testo; }

    // Whether the line holds the text. An empty text is in no line.
    bool In(QStringView riga) const;
    // The same for a line in Windows-1252, one byte a character: the same answer as for the
    // decoded line.
    bool In(const char *riga, qsizetype lunghezza) const;
    // Where the text first occurs in the Windows-1252 bytes from `da` to `a` (any bytes, not one
    // line), or null; for lists that scan many lines at once.
    const char *PrimoIn(const char *da, const char *a) const;
    // The text's length in bytes (0 when no stored line can hold it).
    qsizetype Byte() const { return m_inCodepage ? qsizetype(m_byte.size()) : 0; }

private:
    QString m_testo;
    // The text in Windows-1252 with A to Z lower-cased; unused when the text holds a character
    // the code page lacks, since no stored line can hold it then.
    std::string m_byte;
    bool m_inCodepage = true;
};

// "Trova" over a list of `numero` lines: finds the next line holding `testo` (not trimmed; A to Z
// folded on both sides, accented letters must match in case), wrapping round the list.
//
// A new text starts at the first line and tests it first; the remembered text again starts from
// the selected line and tests it last. `selezionata` is the selected line (-1 for none, which
// counts as the first). `contiene(ago, i)` tells whether line i holds the text. Returns the line
// to select, or -1 when nothing matched (the selection stays). `ricordato` becomes `testo` folded.
// An empty text never matches. The caller handles the empty list with its own message.
int TrovaInLista(int numero, int selezionata, const QString &testo, QString &ricordato,
    const std::function<bool(const AgoTrova &ago, int riga)> &contiene);

// The same, for a list that goes through its own lines: `giro(ago, primo)` returns the first line
// holding the text in the order primo, primo + 1, ..., the last, the first, ..., primo - 1, or -1.
int TrovaNelGiro(int numero, int selezionata, const QString &testo, QString &ricordato,
    const std::function<int(const AgoTrova &ago, int primo)> &giro);

// The same over lines held as texts.
int TrovaInLista(const QStringList &righe, int selezionata, const QString &testo, QString &ricordato);
