/*
 * Picks and prepares the data folder at start. CartellaDatiAllAvvio starts from the folder that
 * Cartelle::Decidi gives. While that folder is empty or Motivo rejects it, the function shows
 * DialogoCartellaDati, after warning with TestoCartellaNonUtilizzabile when a folder was rejected.
 * The loop ends when a folder passes or when the user leaves the dialog. The dialog offers the
 * proposed folder or a typed or browsed one. Only a folder picked in the dialog is saved to the
 * settings. The final absolute path is passed to Cartelle::UsaCartellaDati and returned.
 */
#include "app/cartelladati.h"

#include "access/password.h"
#include "common/cartelle.h"
#include "common/layoutdati.h"
#include "services/dialoghifile.h"
#include "services/messaggi.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DialogoCartellaDati::DialogoCartellaDati(const QString &proposta, QWidget *parent)
    : QDialog(parent), m_proposta(proposta),
      m_optUtente(new QRadioButton(u"Nella cartella personale dell'utente (consigliata):"_s, this)),
      m_optAltra(new QRadioButton(
          u"In un'altra cartella, per esempio una cartella di rete condivisa da tutti i computer dell'ufficio:"_s,
          this)),
      m_txtCartella(new QLineEdit(this)), m_btnSfoglia(new QPushButton(u"Sfoglia..."_s, this))
{
    setObjectName(u"DialogoCartellaDati"_s);
    setWindowTitle(u" Orvalda - Cartella dei dati"_s);
    // A fixed dialog: it closes only through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *lblIstruzioni
        = new QLabel(u"Scegliere dove conservare i dati di Orvalda: l'archivio dei lavoratori, "
                     u"i registri delle prestazioni, le foto, i documenti allegati e la password "
                     u"di accesso. La scelta viene ricordata per gli avvii successivi."_s,
            this);
    lblIstruzioni->setObjectName(u"lblIstruzioni"_s);
    lblIstruzioni->setWordWrap(true);

    m_optUtente->setObjectName(u"optCartellaUtente"_s);
    auto *lblProposta = new QLabel(QDir::toNativeSeparators(proposta), this);
    lblProposta->setObjectName(u"lblCartellaUtente"_s);
    lblProposta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblProposta->setAccessibleName(u"Cartella personale"_s);

    m_optAltra->setObjectName(u"optAltraCartella"_s);
    m_txtCartella->setObjectName(u"txtCartella"_s);
    m_txtCartella->setAccessibleName(u"Altra cartella"_s);
    m_btnSfoglia->setObjectName(u"btnSfoglia"_s);
    m_btnSfoglia->setAccessibleName(u"Sfoglia cartelle"_s);

    auto *btnOK = new QPushButton(u"OK"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    auto *btnEsci = new QPushButton(u"Esci"_s, this);
    btnEsci->setObjectName(u"btnEsci"_s);

    auto *rientroProposta = new QHBoxLayout;
    rientroProposta->addSpacing(24);
    rientroProposta->addWidget(lblProposta, 1);
    auto *rigaAltra = new QHBoxLayout;
    rigaAltra->addSpacing(24);
    rigaAltra->addWidget(m_txtCartella, 1);
    rigaAltra->addWidget(m_btnSfoglia);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(btnOK);
    pulsanti->addWidget(btnEsci);

    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(lblIstruzioni);
    colonna->addSpacing(8);
    colonna->addWidget(m_optUtente);
    colonna->addLayout(rientroProposta);
    colonna->addSpacing(8);
    colonna->addWidget(m_optAltra);
    colonna->addLayout(rigaAltra);
    colonna->addSpacing(12);
    colonna->addLayout(pulsanti);
    // SetFixedSize makes the dialog take its layout's size hint and stops the user from resizing
    // it.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    // This fixed width sets where the instructions wrap, and so how wide the whole dialog is.
    lblIstruzioni->setFixedWidth(540);

    m_optUtente->setChecked(true);
    // This is called once before the connection is made, so the text box and Sfoglia start
    // disabled. Later, toggled on m_optAltra fires both when the option is checked and when it is
    // unchecked.
    AggiornaAbilitazioni();
    connect(m_optAltra, &QRadioButton::toggled, this, &DialogoCartellaDati::AggiornaAbilitazioni);
    connect(m_btnSfoglia, &QPushButton::clicked, this, &DialogoCartellaDati::btnSfogliaClick);
    connect(btnOK, &QPushButton::clicked, this, &DialogoCartellaDati::btnOKClick);
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::reject);
}

DialogoCartellaDati::~DialogoCartellaDati() = default;

QString DialogoCartellaDati::Cartella() const
{
    if (m_optUtente->isChecked())
        return m_proposta;
    return QDir::cleanPath(QDir::fromNativeSeparators(m_txtCartella->text().trimmed()));
}

void DialogoCartellaDati::keyPressEvent(QKeyEvent *event)
{
    // Escape would leave the program without a word; "Esci" says it.
    if (event->key() == Qt::Key_Escape) {
        // The key is consumed here, so QDialog never turns Escape into reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogoCartellaDati::AggiornaAbilitazioni()
{
    const bool altra = m_optAltra->isChecked();
    m_txtCartella->setEnabled(altra);
    m_btnSfoglia->setEnabled(altra);
    if (altra)
        m_txtCartella->setFocus(Qt::OtherFocusReason);
}

void DialogoCartellaDati::btnSfogliaClick()
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Cartella;
    r.titolo = u"Cartella dei dati"_s;
    const QString scritta = m_txtCartella->text().trimmed();
    // Browsing starts at the typed folder only when it already exists as a directory.
    if (!scritta.isEmpty() && QFileInfo(scritta).isDir())
        r.cartella = scritta;
    const QString scelta = DialoghiFile::Mostra(this, r);
    // An empty result means the folder dialog was cancelled, so the typed text is kept.
    if (!scelta.isEmpty())
        m_txtCartella->setText(QDir::toNativeSeparators(scelta));
}

void DialogoCartellaDati::btnOKClick()
{
    // Only the typed folder can be empty; the proposed one is never checked here.
    if (m_optAltra->isChecked() && m_txtCartella->text().trimmed().isEmpty()) {
        Messaggi::Avviso(this, u"Attenzione: indicare la cartella in cui conservare i dati."_s);
        m_txtCartella->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

QString TestoCartellaNonUtilizzabile(const QString &cartella, const QString &motivo)
{
    // The folder name appears between blank lines, followed by the reason and a request to choose
    // again.
    return u"Attenzione: i dati non possono essere conservati nella cartella\r\n\r\n%1\r\n\r\n%2.\r\n\r\n"
           u"Scegliere un'altra cartella."_s.arg(QDir::toNativeSeparators(cartella), motivo);
}

namespace {

// Empty when the folder can hold the data (with a password file), else why not.
QString Motivo(const QString &cartella)
{
    // Only Idonea falls through to the password check; every other result returns its own reason
    // at once.
    switch (Cartelle::Prepara(cartella)) {
    case Cartelle::Idoneita::NonCreabile:
        return u"La cartella non esiste e non può essere creata"_s;
    case Cartelle::Idoneita::NonLeggibile:
        return u"Non è una cartella, o il suo contenuto non può essere letto"_s;
    case Cartelle::Idoneita::NonScrivibile:
        return u"Nella cartella non si possono scrivere file"_s;
    case Cartelle::Idoneita::Idonea:
        break;
    }
    const QString password = QDir(cartella).filePath(LayoutDati::Password());
    // An existing password file is left untouched. A missing one gets the first-access password,
    // and failing to write it makes the folder unusable.
    if (!QFileInfo::exists(password) && !ScriviPassword(password, PasswordPrimoAccesso()))
        return u"Il file della password non può essere scritto nella cartella"_s;
    return {};
}

} // namespace

std::optional<QString> CartellaDatiAllAvvio()
{
    QString cartella = Cartelle::Decidi().cartella;
    bool scelta = false;
    for (;;) {
        // Decidi may give no folder; then the dialog opens on the first pass.
        if (cartella.isEmpty()) {
            DialogoCartellaDati dialogo(Cartelle::CartellaProposta());
            if (dialogo.exec() != QDialog::Accepted)
                return std::nullopt;
            cartella = dialogo.Cartella();
            // From now on the folder counts as chosen, even when an earlier one came from Decidi
            // and was rejected.
            scelta = true;
        }
        const QString motivo = Motivo(cartella);
        if (motivo.isEmpty())
            break;
        Messaggi::Avviso(nullptr, TestoCartellaNonUtilizzabile(cartella, motivo));
        // Clearing forces the dialog on the next pass. Example: a folder from Decidi that cannot
        // be written to leads to the message and then to the dialog.
        cartella.clear();
    }
    // A relative folder is resolved against the current directory before it is saved or used.
    cartella = QDir(cartella).absolutePath();
    // A failed save is only a warning; the folder is still used in this run.
    if (scelta && !Cartelle::SalvaCartellaDati(cartella))
        Messaggi::Avviso(nullptr,
            u"Attenzione: la cartella scelta non può essere ricordata, perché il file delle "
            u"impostazioni\r\n\r\n"
            u"%1\r\n\r\nnon può essere scritto. Al prossimo avvio verrà chiesta di nuovo."_s.arg(
                QDir::toNativeSeparators(Cartelle::FileImpostazioni())));
    Cartelle::UsaCartellaDati(cartella);
    return cartella;
}
