/*
 * The data dialog: it shows the data folder and what it holds, and drives backup creation,
 * restore, the archive check, import and export, and the settings for the automatic copy at exit.
 * Copy and restore run CopiaSicurezza work under a progress dialog, which is closed before the
 * result is shown. Riuscito, Annullato and Occupato each get their own message, and any other
 * state shows the reason that came back. The content line is refreshed at construction, after an
 * import that reports success, and after a restore. The automatic-copy settings are saved whenever
 * the folder box or the checkbox changes; a folder that is not allowed is put back to the saved
 * one.
 */
#include "backup/tfrmdati.h"

#include "backup/copiasicurezza.h"
#include "backup/impostazionicopia.h"
#include "backup/tfrmrapporto.h"
#include "backup/verificaarchivio.h"
#include "common/cartelle.h"
#include "import/aperturaimportazione.h"
#include "services/accessibilita.h"
#include "services/dialoghifile.h"
#include "services/dialogoavanzamento.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "ui_tfrmdati.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using CopiaSicurezza::Stato;

namespace {

const QString kTipoCopia = u"Copia di sicurezza di Orvalda (*.zip)"_s;

// Uses binary units and the Italian decimal comma, with one decimal below a gigabyte and two
// above. Examples: 512 gives "0,5 KB"; 1572864 gives "1,5 MB".
QString Dimensione(qint64 byte)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    if (byte < 1024 * 1024)
        return u"%1 KB"_s.arg(italiano.toString(double(byte) / 1024.0, 'f', 1));
    if (byte < 1024LL * 1024 * 1024)
        return u"%1 MB"_s.arg(italiano.toString(double(byte) / (1024.0 * 1024.0), 'f', 1));
    return u"%1 GB"_s.arg(italiano.toString(double(byte) / (1024.0 * 1024.0 * 1024.0), 'f', 2));
}

// Lines are separated by CRLF; the line for incomplete files appears only when there are any.
QString Riepilogo(const CopiaSicurezza::Conteggi &c)
{
    QString testo
        = u"schede: %1\r\nregistri delle prestazioni: %2\r\nprestazioni: %3\r\nfoto: %4\r\ndocumenti allegati: %5"_s
              .arg(c.schede)
              .arg(c.registri)
              .arg(c.prestazioni)
              .arg(c.foto)
              .arg(c.documenti);
    if (c.incompleti > 0)
        testo += u"\r\nfile con un record incompleto in fondo, conservati così come sono: %1"_s.arg(
            c.incompleti);
    return testo;
}

QString Documenti()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Shared by every outcome of Occupato and by a content line that cannot be read.
QString InUso()
{
    return u"L'archivio è in uso da un altro computer: attendere qualche istante e riprovare."_s;
}

} // namespace

TfrmDati::TfrmDati(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmDati>())
{
    m_ui->setupUi(this);
    // A title bar with no system buttons; together with the empty reject, this leaves Chiudi as
    // the only way to close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The saved folder is shown with native separators; SalvaImpostazioni turns it back before
    // storing it.
    const ImpostazioniCopia impostazioni = ImpostazioniCopia::Leggi();
    m_ui->chkCopiaUscita->setChecked(impostazioni.allUscita);
    m_ui->txtCartellaCopie->setText(QDir::toNativeSeparators(impostazioni.cartella));

    connect(m_ui->btnCambiaCartella, &QPushButton::clicked, this, &TfrmDati::btnCambiaCartellaClick);
    connect(m_ui->btnCreaCopia, &QPushButton::clicked, this, &TfrmDati::btnCreaCopiaClick);
    connect(m_ui->btnRipristina, &QPushButton::clicked, this, &TfrmDati::btnRipristinaClick);
    connect(m_ui->btnVerifica, &QPushButton::clicked, this, &TfrmDati::btnVerificaClick);
    connect(m_ui->btnSfogliaCopie, &QPushButton::clicked, this, &TfrmDati::btnSfogliaCopieClick);
    connect(m_ui->chkCopiaUscita, &QCheckBox::clicked, this, &TfrmDati::chkCopiaUscitaClick);
    // Saves when Enter is pressed or the box loses focus.
    connect(m_ui->txtCartellaCopie, &QLineEdit::editingFinished, this, &TfrmDati::SalvaImpostazioni);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    // The content line is refreshed only when the import reports true.
    connect(m_ui->btnImportaSchede, &QPushButton::clicked, this, [this] {
        if (AperturaImportazione::ImportaSchede(this))
            AggiornaContenuto();
    });
    connect(m_ui->btnImportaPrestazioni, &QPushButton::clicked, this, [this] {
        if (AperturaImportazione::ImportaPrestazioni(this))
            AggiornaContenuto();
    });
    connect(m_ui->btnEsportaSchede, &QPushButton::clicked, this,
        [this] { AperturaImportazione::EsportaTutteLeSchede(this); });

    AggiornaContenuto();
}

TfrmDati::~TfrmDati() = default;

void TfrmDati::AggiornaContenuto()
{
    Accessibilita::MostraTesto(m_ui->lblCartella, QDir::toNativeSeparators(Cartelle::Dati()));
    // An empty result means the content could not be read, which is reported as data in use by
    // another computer.
    const auto c = CopiaSicurezza::Contenuto(Cartelle::Dati());
    if (!c) {
        Accessibilita::MostraTesto(
            m_ui->lblContenuto, u"Il contenuto non si legge in questo momento. "_s + InUso());
        return;
    }
    Accessibilita::MostraTesto(m_ui->lblContenuto,
        u"Schede: %1     Registri delle prestazioni: %2     Prestazioni: %3\n"
        u"Foto: %4     Documenti allegati: %5     Dimensione totale: %6"_s.arg(c->schede)
            .arg(c->registri)
            .arg(c->prestazioni)
            .arg(c->foto)
            .arg(c->documenti)
            .arg(Dimensione(c->byte)));
}

void TfrmDati::reject()
{
    // Closed only by "Chiudi": Escape and the window manager's close do nothing.
}

void TfrmDati::showEvent(QShowEvent *event)
{
    // Only a show made by the program, not one from the window system, re-centres the dialog and
    // focuses Crea copia.
    if (!event->spontaneous()) {
        CentraSulChiamante(this, parentWidget());
        m_ui->btnCreaCopia->setFocus();
    }
    QDialog::showEvent(event);
}

void TfrmDati::btnCambiaCartellaClick()
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Cartella;
    r.titolo = u"Cartella dei dati"_s;
    r.cartella = Cartelle::Dati();
    const QString scelta = DialoghiFile::Mostra(this, r);
    if (scelta.isEmpty())
        return;
    const QString cartella = QDir::cleanPath(QDir(scelta).absolutePath());
    // Cleaned absolute paths are compared, so the current folder written another way changes
    // nothing.
    if (cartella == QDir::cleanPath(QDir(Cartelle::Dati()).absolutePath()))
        return;
    const QString nome = QDir::toNativeSeparators(cartella);
    switch (Cartelle::Prepara(cartella)) {
    case Cartelle::Idoneita::Idonea:
        break;
    case Cartelle::Idoneita::NonCreabile:
        Messaggi::Avviso(this, u"La cartella\r\n%1\r\nnon esiste e non può essere creata."_s.arg(nome));
        return;
    case Cartelle::Idoneita::NonLeggibile:
        Messaggi::Avviso(this, u"La cartella\r\n%1\r\nnon si può leggere."_s.arg(nome));
        return;
    // Any other Idoneita is reported as a folder where files cannot be written.
    default:
        Messaggi::Avviso(this, u"Nella cartella\r\n%1\r\nnon si possono scrivere file."_s.arg(nome));
        return;
    }
    if (!Cartelle::SalvaCartellaDati(cartella)) {
        Messaggi::Errore(this,
            u"Impossibile salvare la scelta nelle impostazioni:\r\n%1"_s.arg(
                QDir::toNativeSeparators(Cartelle::FileImpostazioni())));
        return;
    }
    // The folder of this run stays as it is: the open screens and the other PCs keep working on it.
    // A folder given on the command line, or data beside the executable, still come first.
    const Cartelle::Origine origine = Cartelle::Decidi().origine;
    // The new folder is promised for the next start only when Decidi takes the folder from the
    // settings or leaves it to be chosen.
    const bool vale = origine == Cartelle::Origine::Impostazioni || origine == Cartelle::Origine::DaScegliere;
    Messaggi::Semplice(this,
        vale ? u"Dal prossimo avvio Orvalda userà la cartella dei dati\r\n%1"_s.arg(nome)
             : u"La cartella\r\n%1\r\nè stata salvata nelle impostazioni, ma questa copia di Orvalda "
               u"riceve la sua cartella dalla riga di comando o la trova accanto al programma: "
               u"la nuova cartella sarà usata quando sarà avviata senza di esse."_s.arg(nome));
}

void TfrmDati::btnCreaCopiaClick()
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Salva;
    r.titolo = u"Crea copia di sicurezza"_s;
    r.tipiFile = {{kTipoCopia, {u"*.zip"_s}}};
    // Proposes a name built from today's date, inside the user's Documents folder.
    r.nomeProposto = CopiaSicurezza::NomeProposto(QDate::currentDate());
    r.cartella = Documenti();
    r.suffissoPredefinito = u"zip"_s;
    const QString percorso = DialoghiFile::Mostra(this, r);
    if (percorso.isEmpty())
        return;
    DialogoAvanzamento barra(this, u"Creazione della copia di sicurezza in corso..."_s);
    // The bar is passed in so Crea can move it forward and the user can cancel.
    const auto e = CopiaSicurezza::Crea(Cartelle::Dati(), percorso, QDateTime::currentDateTime(), &barra);
    barra.Chiudi();
    switch (e.stato) {
    case Stato::Riuscito:
        Messaggi::Semplice(this,
            u"Copia di sicurezza creata e controllata:\r\n%1\r\n\r\nContiene\r\n%2"_s.arg(
                QDir::toNativeSeparators(percorso), Riepilogo(e.conteggi)));
        break;
    case Stato::Annullato:
        Messaggi::Semplice(this, u"Copia di sicurezza annullata: nessun file è stato creato."_s);
        break;
    case Stato::Occupato:
        Messaggi::Errore(this, u"Impossibile creare la copia di sicurezza.\r\n\r\n"_s + InUso());
        break;
    default:
        Messaggi::Errore(this, u"Impossibile creare la copia di sicurezza.\r\n\r\n"_s + e.motivo);
        break;
    }
}

// Checks the copy before asking anything; each progress dialog lives in its own block, so it is
// gone before the next message.
void TfrmDati::btnRipristinaClick()
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Apri;
    r.titolo = u"Ripristina da copia"_s;
    r.tipiFile = {{kTipoCopia, {u"*.zip"_s}}};
    r.cartella = Documenti();
    const QString percorso = DialoghiFile::Mostra(this, r);
    if (percorso.isEmpty())
        return;

    CopiaSicurezza::Controllo c;
    {
        DialogoAvanzamento barra(this, u"Controllo della copia in corso..."_s);
        c = CopiaSicurezza::Controlla(percorso, &barra);
        barra.Chiudi();
    }
    // A check the user cancelled also comes back as not valid, but it is dropped without a
    // message.
    if (!c.valida) {
        if (!c.annullato)
            Messaggi::Errore(
                this, u"La copia non può essere ripristinata: nulla è stato cambiato.\r\n\r\n"_s + c.motivo);
        return;
    }
    // Restoring the password file changes the password: the user must know it before answering.
    const QString password = c.conteggi.password
        ? u"La copia contiene anche il file della password: dopo il ripristino la password di accesso "
          u"sarà quella che valeva quando la copia è stata creata.\r\n\r\n"_s
        : QString();
    const QString domanda
        = u"La copia del %1 (Orvalda %2) è integra e contiene\r\n%3\r\n\r\n"
          u"Il contenuto attuale della cartella dei dati sarà spostato in una nuova cartella accanto ad "
          u"essa, "
          u"poi i dati della copia saranno messi al suo posto.\r\n\r\n%4Si vuole ripristinare la copia?"_s
              .arg(c.data.toString(u"dd/MM/yyyy HH:mm"_s), c.versione, Riepilogo(c.conteggi), password);
    if (!Messaggi::Conferma(this, domanda))
        return;

    CopiaSicurezza::Esito e;
    {
        DialogoAvanzamento barra(this, u"Ripristino in corso..."_s);
        e = CopiaSicurezza::Ripristina(percorso, Cartelle::Dati(), QDateTime::currentDateTime(), &barra);
        barra.Chiudi();
    }
    // Refreshed before the message, whatever the outcome.
    AggiornaContenuto();
    switch (e.stato) {
    case Stato::Riuscito:
        Messaggi::Semplice(this,
            u"Ripristino completato.\r\n\r\nIl contenuto precedente della cartella dei dati "
            u"è stato spostato in:\r\n%1"_s.arg(QDir::toNativeSeparators(e.percorso)));
        break;
    case Stato::Annullato:
        Messaggi::Semplice(this, u"Ripristino annullato: nulla è stato cambiato."_s);
        break;
    case Stato::Occupato:
        Messaggi::Errore(
            this, u"Impossibile ripristinare la copia: nulla è stato cambiato.\r\n\r\n"_s + InUso());
        break;
    default:
        Messaggi::Errore(
            this, u"Impossibile ripristinare la copia: nulla è stato cambiato.\r\n\r\n"_s + e.motivo);
        break;
    }
}

void TfrmDati::btnVerificaClick()
{
    // The check runs synchronously under a wait cursor, and then its report is shown in a modal
    // window.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto rapporto = VerificaArchivio::Verifica(Cartelle::Dati(), QDateTime::currentDateTime());
    QApplication::restoreOverrideCursor();
    TfrmRapporto finestra(rapporto.testo, this);
    finestra.exec();
}

void TfrmDati::btnSfogliaCopieClick()
{
    const QString scelta = QFileDialog::getExistingDirectory(this, u"Cartella delle copie automatiche"_s,
        m_ui->txtCartellaCopie->text().isEmpty() ? Documenti() : m_ui->txtCartellaCopie->text());
    if (scelta.isEmpty())
        return;
    m_ui->txtCartellaCopie->setText(QDir::toNativeSeparators(scelta));
    SalvaImpostazioni();
}

void TfrmDati::chkCopiaUscitaClick(bool attiva)
{
    // Turning the copy on with an empty box fills in the proposed folder before saving.
    if (attiva && m_ui->txtCartellaCopie->text().trimmed().isEmpty())
        m_ui->txtCartellaCopie->setText(ImpostazioniCopia::CartellaProposta());
    SalvaImpostazioni();
}

void TfrmDati::SalvaImpostazioni()
{
    ImpostazioniCopia i;
    i.allUscita = m_ui->chkCopiaUscita->isChecked();
    i.cartella = QDir::fromNativeSeparators(m_ui->txtCartellaCopie->text().trimmed());
    // An empty folder is saved without being checked; any other folder must pass
    // CartellaCopieAmmessa against the current data folder.
    if (!i.cartella.isEmpty() && !CopiaSicurezza::CartellaCopieAmmessa(i.cartella, Cartelle::Dati())) {
        Messaggi::Avviso(this, CopiaSicurezza::CartellaCopieNonAmmessa(i.cartella));
        // The box goes back to the folder saved before, which is the one the copy at exit uses.
        m_ui->txtCartellaCopie->setText(QDir::toNativeSeparators(ImpostazioniCopia::Leggi().cartella));
        return;
    }
    // Reached only when the folder is empty or allowed; a failed save is reported, and the box
    // keeps what was typed.
    if (!i.Salva())
        Messaggi::Errore(this, u"Impossibile salvare le impostazioni della copia automatica."_s);
}
