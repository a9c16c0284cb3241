#pragma once

#include <QString>
#include <QStringList>

// "Trova" over the lines of a list: finds the next line holding `testo` (not trimmed; A to Z
// folded on both sides, accented letters must match in case), wrapping round the list.
//
// A new text starts at the first line and tests it first; the remembered text again starts from
// the selected line and tests it last. `selezionata` is the selected line (-1 for none, which
// counts as the first). Returns the line to select, or -1 when nothing matched (the selection
// stays). `ricordato` becomes `testo`. An empty text never matches. The caller handles the empty
// list with its own message.
int TrovaInLista(const QStringList &righe, int selezionata, const QString &testo, QString &ricordato);
