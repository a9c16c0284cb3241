#include "print/stampareport.h"

#include "common/avanzamento.h"
#include "print/anteprimareport.h"
#include "print/report.h"
#include "services/dialogoavanzamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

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

// A PDF file printed under a free temporary name in the same folder, so that the finished file
// replaces the old one in one step and an unfinished one never carries the name asked for.
class FileProvvisorio
{
public:
    explicit FileProvvisorio(const QString &destinazione) : m_destinazione(destinazione)
    {
        const QFileInfo info(destinazione);
        QTemporaryFile segnaposto(info.absolutePath() + u"/."_s + info.fileName() + u".XXXXXX"_s);
        // Only the name is taken: the printer makes the file itself. When the folder refuses even
        // this, the printer meets the same refusal and reports it.
        if (segnaposto.open()) {
            m_provvisorio = segnaposto.fileName();
            segnaposto.close();
        } else {
            m_provvisorio = info.absolutePath() + u"/."_s + info.fileName() + u".parziale"_s;
        }
    }
    ~FileProvvisorio()
    {
        if (!m_confermato)
            QFile::remove(m_provvisorio);
    }
    Q_DISABLE_COPY_MOVE(FileProvvisorio)

    const QString &Nome() const { return m_provvisorio; }

    // Gives the finished file its name; throws ErroreReport when that fails.
    void Conferma()
    {
        std::error_code errore;
        std::filesystem::rename(std::filesystem::path(m_provvisorio.toStdU16String()),
            std::filesystem::path(m_destinazione.toStdU16String()), errore);
        if (errore)
            throw ErroreReport(u"Stampa non riuscita: il file "_s + QDir::toNativeSeparators(m_destinazione)
                + u" non può essere scritto."_s);
        m_confermato = true;
    }

private:
    QString m_destinazione;
    QString m_provvisorio;
    bool m_confermato = false;
};

} // namespace

namespace StampaReport {

QString TestoPreparazione()
{
    return u"Preparazione della stampa: pagina %1 di %2"_s;
}

QString TestoStampa()
{
    return u"Stampa in corso: pagina %1 di %2"_s;
}

} // namespace StampaReport

namespace {

// The print dialog, or the tests' answer: false when cancelled.
bool ChiediStampante(QWidget *parent, const Report &report, QPrinter &stampante)
{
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
    return true;
}

// Prints the report on the printer the dialog set up; false when stopped.
bool StampaSu(QPrinter &stampante, const Report &report, Avanzamento &avanzamento)
{
    std::optional<FileProvvisorio> provvisorio;
    if (stampante.outputFormat() == QPrinter::PdfFormat && !stampante.outputFileName().isEmpty()) {
        provvisorio.emplace(stampante.outputFileName());
        stampante.setOutputFileName(provvisorio->Nome());
    }
    // A printer that cannot make copies itself (a PDF file) gets the pages as many times.
    const int copie = stampante.supportsMultipleCopies() ? 1 : stampante.copyCount();
    // The range and the order chosen in the dialog are the application's to honour.
    const bool intervallo = stampante.printRange() == QPrinter::PageRange;
    const bool finito = report.Stampa(stampante, copie,
        Report::OrdinePagine(report.PaginePreparate(), intervallo ? stampante.fromPage() : 0,
            intervallo ? stampante.toPage() : 0, stampante.pageOrder() == QPrinter::LastPageFirst),
        &avanzamento, [&stampante] { stampante.abort(); });
    if (!finito)
        return false;
    if (provvisorio)
        provvisorio->Conferma();
    return true;
}

} // namespace

namespace StampaReport {

bool Print(QWidget *parent, const Report &report)
{
    QPrinter stampante(QPrinter::HighResolution);
    if (!ChiediStampante(parent, report, stampante))
        return false;
    // The half second before the progress appears counts from here, not from the dialog.
    DialogoAvanzamento avanzamento(parent, TestoStampa());
    const bool stampato = StampaSu(stampante, report, avanzamento);
    avanzamento.Chiudi();
    return stampato;
}

bool Print(QWidget *parent, const Report &report, Avanzamento &avanzamento)
{
    QPrinter stampante(QPrinter::HighResolution);
    return ChiediStampante(parent, report, stampante) && StampaSu(stampante, report, avanzamento);
}

bool PreparaEStampa(QWidget *parent, const std::function<Report(Avanzamento *)> &prepara)
{
    std::optional<Report> report;
    {
        DialogoAvanzamento avanzamento(parent, TestoPreparazione());
        report.emplace(prepara(&avanzamento));
        avanzamento.Chiudi();
        if (avanzamento.Annullato() || report->PaginePreparate() == 0)
            return false;
    }
    return Print(parent, *report);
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
