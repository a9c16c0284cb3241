#pragma once

#include <QString>
#include <functional>
#include <optional>

class Avanzamento;
class QPrinter;
class QWidget;
class Report;

// Printing and previewing a prepared report: the system's print dialog and a preview window.
namespace StampaReport {

// Shows the print dialog (the default printer chosen; "print to file" gives a PDF) and prints the
// prepared pages on what the user chose. False when the dialog is cancelled or the printing is
// stopped: nothing is printed then. Throws ErroreReport when the printer or the file refuses the
// document.
//
// The pages printed are reported to `avanzamento`; without one, a progress dialog with "Annulla"
// ("Stampa in corso: pagina N di M") appears when the printing lasts. A PDF file is written under
// a temporary name beside it and takes its name only when complete: a stopped or failed print
// leaves no file, and an existing file of that name stays as it was. A printer is told to drop
// the job when the printing stops (the pages it has already taken are its own).
bool Print(QWidget *parent, const Report &report);
bool Print(QWidget *parent, const Report &report, Avanzamento &avanzamento);

// A list print from its screen: `prepara` fills and prepares the report, reporting its pages to
// the progress it is given ("Preparazione della stampa: pagina N di M" on screen when it lasts),
// then the report is printed as by Print. False, silently, when the preparation or the printing
// is stopped or the print dialog cancelled; ErroreReport passes through.
bool PreparaEStampa(QWidget *parent, const std::function<Report(Avanzamento *)> &prepara);

// Shows the prepared pages in a modal preview that offers printing, zoom, full screen and
// closing, and no editing; returns when it is closed.
void ShowReport(QWidget *parent, const Report &report);

// The texts of the progress dialogs, "%1" the page and "%2" the pages.
QString TestoPreparazione();
QString TestoStampa();

// Tests answer the print dialog instead of a user: the PDF file to print to, or nothing for a
// cancelled dialog. An empty function restores the real dialog.
using Risposta = std::function<std::optional<QString>()>;
void ImpostaPerProve(Risposta risposta);
// What the user set in the dialog besides the file (a page range, the order), applied to the
// printer after the answer above.
void ImpostaScelteDialogoPerProve(std::function<void(QPrinter &)> scelte);

} // namespace StampaReport
