#include "print/stampareport.h"

#include "print/anteprimareport.h"
#include "print/report.h"

#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

StampaReport::Risposta &PerProve()
{
    static StampaReport::Risposta risposta;
    return risposta;
}

std::function<void(QPrinter &)> &SceltePerProve()
{
    static std::function<void(QPrinter &)> scelte;
    return scelte;
}

} // namespace

namespace StampaReport {

bool Print(QWidget *parent, const Report &report)
{
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(report.NomeReport());
    stampante.setPageLayout(report.Impaginazione());
    if (PerProve()) {
        const std::optional<QString> file = PerProve()();
        if (!file)
            return false;
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(*file);
        if (SceltePerProve())
            SceltePerProve()(stampante);
    } else {
        QPrintDialog dialogo(&stampante, parent);
        dialogo.setWindowTitle(u"Stampa"_s);
        // A range of the prepared pages is printed by the report itself (a PDF file or a printer
        // alike); a selection means nothing here.
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialogo.setMinMax(1, std::max(1, report.PaginePreparate()));
        dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
    }
    // A printer that cannot make copies itself (a PDF file) gets the pages as many times.
    const int copie = stampante.supportsMultipleCopies() ? 1 : stampante.copyCount();
    // The range and the order chosen in the dialog are the application's to honour.
    const bool intervallo = stampante.printRange() == QPrinter::PageRange;
    report.Stampa(stampante, copie,
        Report::OrdinePagine(report.PaginePreparate(), intervallo ? stampante.fromPage() : 0,
            intervallo ? stampante.toPage() : 0, stampante.pageOrder() == QPrinter::LastPageFirst));
    return true;
}

void ShowReport(QWidget *parent, const Report &report)
{
    AnteprimaReport anteprima(report, parent);
    anteprima.exec();
}

void ImpostaPerProve(Risposta risposta)
{
    PerProve() = std::move(risposta);
}

void ImpostaScelteDialogoPerProve(std::function<void(QPrinter &)> scelte)
{
    SceltePerProve() = std::move(scelte);
}

} // namespace StampaReport
