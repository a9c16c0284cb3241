/*
 * Connects the data dialog's import and export commands to files. Each import asks for a
 * spreadsheet, starting in the Documents folder, and runs TfrmImporta modally on it. It reports
 * true only when that screen's Rapporto is not empty. The export asks for a target file and builds
 * a fresh ArchivioDipendenti. It runs EsportaSchede::Esporta under a busy cursor and a progress
 * window, then tells the user the outcome. A failed export after Annulla ends with no message.
 */
#include "import/aperturaimportazione.h"

#include "archive/archiviodipendenti.h"
#include "export/menuesportazione.h"
#include "import/esportaschede.h"
#include "import/tfrmimporta.h"
#include "services/dialoghifile.h"
#include "services/dialogoavanzamento.h"
#include "services/messaggi.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace AperturaImportazione {

namespace {

QString ChiediFoglio(QWidget *parent, const QString &titolo)
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Apri;
    r.titolo = titolo;
    // The first entry joins all three kinds. Only the CSV entry also admits .txt files.
    r.tipiFile = {{u"Fogli di calcolo (*.xlsx *.ods *.csv)"_s, {u"*.xlsx"_s, u"*.ods"_s, u"*.csv"_s}},
        {u"Cartella di lavoro di Excel (*.xlsx)"_s, {u"*.xlsx"_s}},
        {u"Foglio di calcolo di LibreOffice (*.ods)"_s, {u"*.ods"_s}},
        {u"File CSV (*.csv *.txt)"_s, {u"*.csv"_s, u"*.txt"_s}}};
    r.cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return DialoghiFile::Mostra(parent, r);
}

bool Importa(QWidget *parent, TfrmImporta::Tipo tipo, const QString &titolo)
{
    const QString percorso = ChiediFoglio(parent, titolo);
    // An empty path means the file dialog was given up, so no screen is opened and false is
    // returned.
    if (percorso.isEmpty())
        return false;
    TfrmImporta schermo(tipo, percorso, parent);
    schermo.exec();
    // A non-empty Rapporto counts as a write. The value that exec() returns is not looked at.
    return !schermo.Rapporto().isEmpty();
}

} // namespace

bool ImportaSchede(QWidget *parent)
{
    return Importa(parent, TfrmImporta::Tipo::Schede, u"Importa schede da un foglio di calcolo"_s);
}

bool ImportaPrestazioni(QWidget *parent)
{
    return Importa(parent, TfrmImporta::Tipo::Prestazioni, u"Importa prestazioni da un foglio di calcolo"_s);
}

void EsportaTutteLeSchede(QWidget *parent)
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Salva;
    r.titolo = u"Esporta tutte le schede"_s;
    r.tipiFile = {{u"Cartella di lavoro di Excel (*.xlsx)"_s, {u"*.xlsx"_s}},
        {u"File CSV con separatore punto e virgola (*.csv)"_s, {u"*.csv"_s}}};
    // Esporta picks CSV only for a .csv extension, so this proposal, like every other name, gives
    // a workbook.
    r.suffissoPredefinito = u"xlsx"_s;
    r.nomeProposto = u"Schede.xlsx"_s;
    r.cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString percorso = DialoghiFile::Mostra(parent, r);
    if (percorso.isEmpty())
        return;
    ArchivioDipendenti archivio;
    QString errore;
    // The cursor and the progress window are set just before the export and undone just after it,
    // before any message is shown.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    DialogoAvanzamento avanzamento(parent, MenuEsportazione::TestoEsportazione());
    const bool scritto = EsportaSchede::Esporta(archivio, percorso, &errore, &avanzamento);
    // The window is closed before the outcome is read. Annullato is still asked afterwards.
    avanzamento.Chiudi();
    QApplication::restoreOverrideCursor();
    // A failure after a press of Annulla is taken as a cancel and ends silently. A success is
    // reported even if Annulla was pressed.
    if (!scritto && avanzamento.Annullato())
        return;
    const QString nativo = QDir::toNativeSeparators(percorso);
    if (!scritto) {
        // The log keeps the path as given plus the writer's reason. The user sees the native path
        // and general advice instead.
        qWarning("Export of every card to %s failed: %s", qUtf8Printable(percorso), qUtf8Printable(errore));
        Messaggi::Avviso(parent,
            u"Attenzione: il file "_s + nativo + u" non è stato salvato."_s + u"\n\r\n\r"_s
                + u"Accertarsi di possedere i privilegi di scrittura nella cartella scelta e che il file non "
                  u"sia aperto in un altro programma."_s);
        return;
    }
    Messaggi::Informazione(parent, u"Le schede sono state esportate nel file "_s + nativo + u'.');
}

} // namespace AperturaImportazione
