#pragma once

#include <QList>
#include <QString>

class Avanzamento;
struct Tabella;

// An Excel workbook of one worksheet: the values above the list first (label and value, a count or
// a total written as a formula over the list with the value it gives), then the header in bold,
// frozen with the rows above it and with a filter, then the rows, then the row of totals if
// any (bold). Dates are real dates shown
// dd/mm/yyyy; numbers are real numbers with a decimal-comma format of at least two decimals; the
// columns are as wide as their contents, up to a limit. Printed, the sheet is landscape, one page
// wide, with the header row on every page, the table's titoloStampa above and "Pagina n di m"
// below. In a text, CR LF and CR become the line
// feed that breaks a line in a cell, and other control characters become blanks.
//
// Written whole or not at all: the workbook is made in a temporary folder and then replaces the
// file in one step. False on failure, with the reason in `errore`; nothing is then left behind.
// The rows written (of all the worksheets together) are reported to `avanzamento`; once it answers
// Annullato the writing stops, the answer is false and no file is left behind either.
bool ScriviXlsx(const Tabella &tabella, const QString &percorso, QString *errore = nullptr,
    Avanzamento *avanzamento = nullptr);

// A workbook of one worksheet for each table, in order; their names must differ.
bool ScriviXlsx(const QList<Tabella> &fogli, const QString &percorso, QString *errore = nullptr,
    Avanzamento *avanzamento = nullptr);
