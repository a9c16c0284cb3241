#pragma once

#include <QByteArray>
#include <QString>

class Avanzamento;
struct Tabella;

// CSV as Excel and LibreOffice with Italian settings open it by double-click: UTF-8 with a byte
// order mark, ";" between fields, "," as the decimal separator, dates "dd/mm/yyyy", CRLF line
// ends, and quotes around a field that holds ";", a quote or a line break. The header comes first;
// the rows above the list that a workbook carries are left out.
//
// A text that a spreadsheet would take for a formula (beginning with "=", "+", "-", "@", a tab or
// a carriage return) gets a leading apostrophe, so that opening the file never runs what a record
// holds.
QByteArray TestoCsv(const Tabella &tabella);

// Writes the file whole or not at all: an existing file is replaced only once the new one is
// complete. False on failure, with the reason in `errore`; nothing is then left behind. The rows
// written are reported to `avanzamento`; once it answers Annullato the writing stops, the answer
// is false and no file is left behind either.
bool ScriviCsv(const Tabella &tabella, const QString &percorso, QString *errore = nullptr,
    Avanzamento *avanzamento = nullptr);
