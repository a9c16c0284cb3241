#include "print/stampareport.h"

#include "print/anteprimareport.h"
#include "print/report.h"

#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

StampaReport::Risposta &PerProve()
{
    static StampaReport::Risposta risposta;
    return risposta;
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
    } else {
        QPrintDialog dialogo(&stampante, parent);
        dialogo.setWindowTitle(u"Stampa"_s);
        // Every page is printed: the report knows no page ranges or selections.
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialogo.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
    }
    // A printer that cannot make copies itself (a PDF file) gets the pages as many times.
    const int copie = stampante.supportsMultipleCopies() ? 1 : stampante.copyCount();
    report.Stampa(stampante, copie);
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

} // namespace StampaReport
