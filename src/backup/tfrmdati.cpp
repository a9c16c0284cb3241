#include "backup/tfrmdati.h"

#include "backup/copiasicurezza.h"
#include "backup/impostazionicopia.h"
#include "backup/tfrmrapporto.h"
#include "backup/verificaarchivio.h"
#include "common/cartelle.h"
#include "import/aperturaimportazione.h"
#include "services/dialoghifile.h"
#include "services/dialogoavanzamento.h"
#include "services/messaggi.h"
#include "services/posizione.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using CopiaSicurezza::Stato;

namespace {

const QString kTipoCopia = u"Copia di sicurezza di Orvalda (*.zip)"_s;

QString Dimensione(qint64 byte)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    if (byte < 1024 * 1024)
        return u"%1 KB"_s.arg(italiano.toString(double(byte) / 1024.0, 'f', 1));
    if (byte < 1024LL * 1024 * 1024)
        return u"%1 MB"_s.arg(italiano.toString(double(byte) / (1024.0 * 1024.0), 'f', 1));
    return u"%1 GB"_s.arg(italiano.toString(double(byte) / (1024.0 * 1024.0 * 1024.0), 'f', 2));
}

QString Riepilogo(const CopiaSicurezza::Conteggi &c)
{
    return u"schede: %1\r\nregistri delle prestazioni: %2\r\nprestazioni: %3\r\nfoto: %4\r\ndocumenti allegati: %5"_s
        .arg(c.schede)
        .arg(c.registri)
        .arg(c.prestazioni)
        .arg(c.foto)
        .arg(c.documenti);
}

QString Documenti()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString InUso()
{
    return u"L'archivio è in uso da un altro computer: attendere qualche istante e riprovare."_s;
}

} // namespace

TfrmDati::TfrmDati(QWidget *parent)
    : QDialog(parent), m_lblCartella(new QLabel(this)), m_lblContenuto(new QLabel(this)),
      m_btnCambiaCartella(new QPushButton(u"Cambia cartella..."_s, this)),
      m_btnCreaCopia(new QPushButton(u"Crea copia di sicurezza..."_s, this)),
      m_btnRipristina(new QPushButton(u"Ripristina da copia..."_s, this)),
      m_btnVerifica(new QPushButton(u"Verifica archivio"_s, this)),
      m_chkCopiaUscita(new QCheckBox(u"Crea una copia all'uscita"_s, this)),
      m_txtCartellaCopie(new QLineEdit(this)), m_btnSfogliaCopie(new QPushButton(u"Sfoglia..."_s, this)),
      m_btnChiudi(new QPushButton(u"Chiudi"_s, this))
{
    setObjectName(u"TfrmDati"_s);
    setWindowTitle(u" Orvalda - Dati e copie di sicurezza"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_lblCartella->setObjectName(u"lblCartella"_s);
    m_lblContenuto->setObjectName(u"lblContenuto"_s);
    m_btnCambiaCartella->setObjectName(u"btnCambiaCartella"_s);
    m_btnCreaCopia->setObjectName(u"btnCreaCopia"_s);
    m_btnRipristina->setObjectName(u"btnRipristina"_s);
    m_btnVerifica->setObjectName(u"btnVerifica"_s);
    m_chkCopiaUscita->setObjectName(u"chkCopiaUscita"_s);
    m_txtCartellaCopie->setObjectName(u"txtCartellaCopie"_s);
    m_btnSfogliaCopie->setObjectName(u"btnSfogliaCopie"_s);
    m_btnChiudi->setObjectName(u"btnChiudi"_s);
    // Enter in the folder box only confirms the folder: no button of this dialog is a default one.
    for (QPushButton *b :
        {m_btnCambiaCartella, m_btnCreaCopia, m_btnRipristina, m_btnVerifica, m_btnSfogliaCopie, m_btnChiudi})
        b->setAutoDefault(false);

    QFont grassetto = m_lblCartella->font();
    grassetto.setBold(true);
    m_lblCartella->setFont(grassetto);
    m_lblCartella->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblCartella->setWordWrap(true);
    m_lblCartella->setMinimumWidth(520);
    m_lblCartella->setAccessibleName(u"Cartella dei dati"_s);
    m_lblContenuto->setAccessibleName(u"Contenuto della cartella dei dati"_s);
    auto *etichettaCartella = new QLabel(u"Cartella dei dati:"_s, this);
    etichettaCartella->setBuddy(m_lblCartella);

    auto *gruppoDati = new QGroupBox(u"Dati"_s, this);
    auto *dati = new QVBoxLayout(gruppoDati);
    dati->addWidget(etichettaCartella);
    auto *rigaCartella = new QHBoxLayout;
    rigaCartella->addWidget(m_lblCartella, 1);
    rigaCartella->addWidget(m_btnCambiaCartella, 0, Qt::AlignTop);
    dati->addLayout(rigaCartella);
    dati->addSpacing(6);
    dati->addWidget(m_lblContenuto);

    auto *gruppoCopie = new QGroupBox(u"Copie di sicurezza"_s, this);
    auto *copie = new QGridLayout(gruppoCopie);
    m_btnCreaCopia->setMinimumWidth(230);
    copie->addWidget(m_btnCreaCopia, 0, 0);
    copie->addWidget(
        new QLabel(u"Un solo file ZIP con tutti i dati, controllato dopo la scrittura."_s, this), 0, 1);
    copie->addWidget(m_btnRipristina, 1, 0);
    copie->addWidget(new QLabel(u"I dati attuali sono conservati in una cartella accanto."_s, this), 1, 1);
    copie->addWidget(m_btnVerifica, 2, 0);
    copie->addWidget(new QLabel(u"Controlla l'archivio e i registri senza cambiare nulla."_s, this), 2, 1);
    copie->setColumnStretch(1, 1);

    auto *gruppoAutomatica = new QGroupBox(u"Copia automatica"_s, this);
    auto *automatica = new QGridLayout(gruppoAutomatica);
    auto *etichettaCopie = new QLabel(u"Cartella delle copie (sono tenute le ultime 10):"_s, this);
    etichettaCopie->setBuddy(m_txtCartellaCopie);
    m_txtCartellaCopie->setAccessibleName(etichettaCopie->text());
    automatica->addWidget(m_chkCopiaUscita, 0, 0, 1, 2);
    automatica->addWidget(etichettaCopie, 1, 0, 1, 2);
    automatica->addWidget(m_txtCartellaCopie, 2, 0);
    automatica->addWidget(m_btnSfogliaCopie, 2, 1);

    // Cards and work entries to and from a spreadsheet.
    auto *gruppoFogli = new QGroupBox(u"Fogli di calcolo"_s, this);
    auto *fogli = new QGridLayout(gruppoFogli);
    auto *btnImportaSchede = new QPushButton(u"Importa schede..."_s, this);
    auto *btnImportaPrestazioni = new QPushButton(u"Importa prestazioni..."_s, this);
    auto *btnEsportaSchede = new QPushButton(u"Esporta tutte le schede..."_s, this);
    btnImportaSchede->setObjectName(u"btnImportaSchede"_s);
    btnImportaPrestazioni->setObjectName(u"btnImportaPrestazioni"_s);
    btnEsportaSchede->setObjectName(u"btnEsportaSchede"_s);
    const QList<QPair<QPushButton *, QString>> righeFogli {
        {btnImportaSchede, u"Nuove schede da un file Excel, LibreOffice o CSV, con anteprima."_s},
        {btnImportaPrestazioni, u"Prestazioni nei registri dei lavoratori, con anteprima."_s},
        {btnEsportaSchede, u"Tutte le schede in un file Excel o CSV."_s}};
    for (int i = 0; i < righeFogli.size(); ++i) {
        righeFogli.at(i).first->setAutoDefault(false);
        righeFogli.at(i).first->setMinimumWidth(230);
        fogli->addWidget(righeFogli.at(i).first, i, 0);
        fogli->addWidget(new QLabel(righeFogli.at(i).second, this), i, 1);
    }
    fogli->setColumnStretch(1, 1);
    connect(btnImportaSchede, &QPushButton::clicked, this, [this] {
        if (AperturaImportazione::ImportaSchede(this))
            AggiornaContenuto();
    });
    connect(btnImportaPrestazioni, &QPushButton::clicked, this, [this] {
        if (AperturaImportazione::ImportaPrestazioni(this))
            AggiornaContenuto();
    });
    connect(btnEsportaSchede, &QPushButton::clicked, this,
        [this] { AperturaImportazione::EsportaTutteLeSchede(this); });

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_btnChiudi);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gruppoDati);
    layout->addWidget(gruppoCopie);
    layout->addWidget(gruppoAutomatica);
    layout->addWidget(gruppoFogli);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const ImpostazioniCopia impostazioni = ImpostazioniCopia::Leggi();
    m_chkCopiaUscita->setChecked(impostazioni.allUscita);
    m_txtCartellaCopie->setText(QDir::toNativeSeparators(impostazioni.cartella));

    connect(m_btnCambiaCartella, &QPushButton::clicked, this, &TfrmDati::btnCambiaCartellaClick);
    connect(m_btnCreaCopia, &QPushButton::clicked, this, &TfrmDati::btnCreaCopiaClick);
    connect(m_btnRipristina, &QPushButton::clicked, this, &TfrmDati::btnRipristinaClick);
    connect(m_btnVerifica, &QPushButton::clicked, this, &TfrmDati::btnVerificaClick);
    connect(m_btnSfogliaCopie, &QPushButton::clicked, this, &TfrmDati::btnSfogliaCopieClick);
    connect(m_chkCopiaUscita, &QCheckBox::clicked, this, &TfrmDati::chkCopiaUscitaClick);
    connect(m_txtCartellaCopie, &QLineEdit::editingFinished, this, &TfrmDati::SalvaImpostazioni);
    connect(m_btnChiudi, &QPushButton::clicked, this, &QDialog::accept);

    AggiornaContenuto();
}

TfrmDati::~TfrmDati() = default;

void TfrmDati::AggiornaContenuto()
{
    m_lblCartella->setText(QDir::toNativeSeparators(Cartelle::Dati()));
    const auto c = CopiaSicurezza::Contenuto(Cartelle::Dati());
    if (!c) {
        m_lblContenuto->setText(u"Il contenuto non si legge in questo momento. "_s + InUso());
        return;
    }
    m_lblContenuto->setText(u"Schede: %1     Registri delle prestazioni: %2     Prestazioni: %3\n"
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
    if (!event->spontaneous()) {
        CentraSulChiamante(this, parentWidget());
        m_btnCreaCopia->setFocus();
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
    const bool vale = origine == Cartelle::Origine::Impostazioni || origine == Cartelle::Origine::DaScegliere;
    Messaggi::Informazione(this,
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
    r.nomeProposto = CopiaSicurezza::NomeProposto(QDate::currentDate());
    r.cartella = Documenti();
    r.suffissoPredefinito = u"zip"_s;
    const QString percorso = DialoghiFile::Mostra(this, r);
    if (percorso.isEmpty())
        return;
    DialogoAvanzamento barra(this, u"Creazione della copia di sicurezza in corso..."_s);
    const auto e = CopiaSicurezza::Crea(Cartelle::Dati(), percorso, QDateTime::currentDateTime(), &barra);
    barra.Chiudi();
    switch (e.stato) {
    case Stato::Riuscito:
        Messaggi::Informazione(this,
            u"Copia di sicurezza creata e controllata:\r\n%1\r\n\r\nContiene\r\n%2"_s.arg(
                QDir::toNativeSeparators(percorso), Riepilogo(e.conteggi)));
        break;
    case Stato::Annullato:
        Messaggi::Informazione(this, u"Copia di sicurezza annullata: nessun file è stato creato."_s);
        break;
    case Stato::Occupato:
        Messaggi::Errore(this, u"Impossibile creare la copia di sicurezza.\r\n\r\n"_s + InUso());
        break;
    default:
        Messaggi::Errore(this, u"Impossibile creare la copia di sicurezza.\r\n\r\n"_s + e.motivo);
        break;
    }
}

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
    if (!c.valida) {
        if (!c.motivo.isEmpty())
            Messaggi::Errore(
                this, u"La copia non può essere ripristinata: nulla è stato cambiato.\r\n\r\n"_s + c.motivo);
        return;
    }
    const QString domanda
        = u"La copia del %1 (Orvalda %2) è integra e contiene\r\n%3\r\n\r\n"
          u"Il contenuto attuale della cartella dei dati sarà spostato in una nuova cartella accanto ad "
          u"essa, "
          u"poi i dati della copia saranno messi al suo posto.\r\n\r\nSi vuole ripristinare la copia?"_s.arg(
              c.data.toString(u"dd/MM/yyyy HH:mm"_s), c.versione, Riepilogo(c.conteggi));
    if (!Messaggi::Conferma(this, domanda))
        return;

    CopiaSicurezza::Esito e;
    {
        DialogoAvanzamento barra(this, u"Ripristino in corso..."_s);
        e = CopiaSicurezza::Ripristina(percorso, Cartelle::Dati(), QDateTime::currentDateTime(), &barra);
        barra.Chiudi();
    }
    AggiornaContenuto();
    switch (e.stato) {
    case Stato::Riuscito:
        Messaggi::Informazione(this,
            u"Ripristino completato.\r\n\r\nIl contenuto precedente della cartella dei dati "
            u"è stato spostato in:\r\n%1"_s.arg(QDir::toNativeSeparators(e.percorso)));
        break;
    case Stato::Annullato:
        Messaggi::Informazione(this, u"Ripristino annullato: nulla è stato cambiato."_s);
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto rapporto = VerificaArchivio::Verifica(Cartelle::Dati(), QDateTime::currentDateTime());
    QApplication::restoreOverrideCursor();
    TfrmRapporto finestra(rapporto.testo, this);
    finestra.exec();
}

void TfrmDati::btnSfogliaCopieClick()
{
    const QString scelta = QFileDialog::getExistingDirectory(this, u"Cartella delle copie automatiche"_s,
        m_txtCartellaCopie->text().isEmpty() ? Documenti() : m_txtCartellaCopie->text());
    if (scelta.isEmpty())
        return;
    m_txtCartellaCopie->setText(QDir::toNativeSeparators(scelta));
    SalvaImpostazioni();
}

void TfrmDati::chkCopiaUscitaClick(bool attiva)
{
    if (attiva && m_txtCartellaCopie->text().trimmed().isEmpty())
        m_txtCartellaCopie->setText(ImpostazioniCopia::CartellaProposta());
    SalvaImpostazioni();
}

void TfrmDati::SalvaImpostazioni()
{
    ImpostazioniCopia i;
    i.allUscita = m_chkCopiaUscita->isChecked();
    i.cartella = QDir::fromNativeSeparators(m_txtCartellaCopie->text().trimmed());
    if (!i.Salva())
        Messaggi::Errore(this, u"Impossibile salvare le impostazioni della copia automatica."_s);
}
