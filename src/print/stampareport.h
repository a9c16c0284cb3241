#pragma once

#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;
class Report;

// Printing and previewing a prepared report: the system's print dialog and a preview window.
namespace StampaReport {

// Shows the print dialog (the default printer chosen; "print to file" gives a PDF) and prints the
// prepared pages on what the user chose. False when the dialog is cancelled: nothing is printed.
// Throws ErroreReport when the printer or the file refuses the document.
bool Print(QWidget *parent, const Report &report);

// Shows the prepared pages in a modal preview that offers printing, zoom, full screen and
// closing, and no editing; returns when it is closed.
void ShowReport(QWidget *parent, const Report &report);

// Tests answer the print dialog instead of a user: the PDF file to print to, or nothing for a
// cancelled dialog. An empty function restores the real dialog.
using Risposta = std::function<std::optional<QString>()>;
void ImpostaPerProve(Risposta risposta);
// What the user set in the dialog besides the file (a page range, the order), applied to the
// printer after the answer above.
void ImpostaScelteDialogoPerProve(std::function<void(QPrinter &)> scelte);

} // namespace StampaReport
