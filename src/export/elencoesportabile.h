#pragma once

#include "export/tabella.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// What a list hands to its export: its rows as a table, in the list's order (row i of the table is
// line i of the list), and the name proposed for the file. With no table, `avviso` says why; an
// empty `avviso` means the file behind the list could not be read. Each screen builds its own.
struct ElencoEsportabile
{
    std::optional<Tabella> tabella;
    // Further worksheets of the workbook, after the list's own; the CSV file and Copia hold the
    // list alone.
    QList<Tabella> altriFogli;
    // Worksheets that take work of their own (files read again), made only when a workbook is
    // written, after altriFogli; nothing when that work was stopped or failed and said so: then no
    // file is written.
    std::function<std::optional<QList<Tabella>>()> fogliDaCalcolare;
    QString nomeFile; // without extension
    QString avviso;
};

// The header and the given rows (all of them when `righe` is empty) as text, fields separated by
// tabs and lines by line feeds, ready to paste into a spreadsheet or a mail. Tabs and line breaks
// inside a field become blanks.
QString TestoCopia(const Tabella &tabella, const QList<int> &righe = {});

// A name fit for a file on any system: characters that Windows refuses in a name become "_".
QString NomeFileValido(const QString &nome);
