/*
 * A fixed dialog where the user types the old password, the new one and its confirmation; OK is
 * enabled only while all three trimmed fields hold text. Pressing OK reads the stored password and
 * compares it with the old one, upper-cased a to z. It then checks that the two new entries match
 * and can be stored, and only then writes the file, reporting each failure in a message box and
 * clearing the fields involved. Enter moves focus through the three fields in a cycle, each field
 * shows its focus mark while focused, and every close emits chiusa.
 */
#include "access/tfrmcambiapassword.h"

#include "access/password.h"
#include "access/schermiaccesso.h"
#include "common/testo.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "services/sfondo.h"
#include "ui_tfrmcambiapassword.h"

#include <QCloseEvent>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent)
    : QWidget(parent, FinestraFissa()), m_ui(std::make_unique<Ui::TfrmCambiaPassword>())
{
    m_ui->setupUi(this);
    ImpostaSfondoSfumato(this);
    setAttribute(Qt::WA_StyledBackground);
    // Locks the window at the size the form was laid out with.
    setFixedSize(size());
    m_ui->imgLogo->setPixmap(LogoCambiaPassword(m_ui->imgLogo->size(), devicePixelRatioF()));

    for (QLineEdit *e : {m_ui->txtPasswordOld, m_ui->txtPasswordNew, m_ui->txtConferma}) {
        // eventFilter gives each field its focus mark and Enter behaviour; textChanged
        // re-evaluates the OK button as each field is typed in.
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, &TfrmCambiaPassword::AggiornaOK);
    }
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(m_ui->cmdEsci, &QPushButton::clicked, this, &QWidget::close);
}

TfrmCambiaPassword::~TfrmCambiaPassword() = default;

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show by the program starts afresh; a window the window system restores keeps what was
    // typed in it.
    if (event->spontaneous())
        return;
    m_ui->txtPasswordOld->clear();
    m_ui->txtPasswordNew->clear();
    m_ui->txtConferma->clear();
    m_ui->lblMemory->clear();
    CentraSulloSchermo(this);
    activateWindow();
    m_ui->txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Every accepted close, through Esci or after a successful change, emits chiusa.
    emit chiusa();
}

bool TfrmCambiaPassword::eventFilter(QObject *watched, QEvent *event)
{
    // Each field with its focus mark and the field that Enter moves to, in a cycle.
    struct Campo
    {
        QLineEdit *edit;
        QWidget *marca;
        QLineEdit *dopo;
    };
    const Campo campi[] = {
        {m_ui->txtPasswordOld, m_ui->effPasswordOld, m_ui->txtPasswordNew},
        {m_ui->txtPasswordNew, m_ui->effPasswordNew, m_ui->txtConferma},
        {m_ui->txtConferma, m_ui->effConferma, m_ui->txtPasswordOld},
    };
    for (const Campo &c : campi) {
        if (watched != c.edit)
            continue;
        if (event->type() == QEvent::FocusIn) {
            c.marca->show();
        } else if (event->type() == QEvent::FocusOut) {
            c.marca->hide();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                c.dopo->setFocus();
                return true;
            }
        }
        // The watched field was found, so the rest of the table is skipped; Enter was already
        // consumed above by returning true, and other events still reach the base filter.
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::AggiornaOK()
{
    m_ui->cmdOK->setEnabled(!Trim(m_ui->txtPasswordOld->text()).isEmpty()
        && !Trim(m_ui->txtPasswordNew->text()).isEmpty() && !Trim(m_ui->txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::ErroreModifica()
{
    Messaggi::Semplice(this,
        u"Attenzione: si è verificato un errore durante la procedura di modifica della "
        u"password. Si consiglia di reinstallare il software."_s);
}

void TfrmCambiaPassword::cmdOKClick()
{
    // An empty optional means the file exists but is unreadable or holds non-hexadecimal digits,
    // so no comparison is possible and the change is refused.
    const std::optional<QString> memorizzata = LeggiPassword();
    if (!memorizzata) {
        ErroreModifica();
        return;
    }
    // The stored text was upper-cased when written, so the typed old password is trimmed and
    // upper-cased a to z before comparing.
    if (MaiuscoleAZ(Trim(m_ui->txtPasswordOld->text())) != *memorizzata) {
        Messaggi::Semplice(this, u"Attenzione: vecchia password errata."_s);
        m_ui->txtPasswordOld->clear();
        m_ui->txtPasswordOld->setFocus();
        return;
    }

    // Letter case counts here: both texts must have been typed alike.
    const QString nuova = Trim(m_ui->txtPasswordNew->text());
    if (nuova != Trim(m_ui->txtConferma->text())) {
        Messaggi::Semplice(this,
            u"Attenzione: la nuova password non è stata confermata correttamente. "
            u"E' necessario reinserire entrambi i valori."_s);
        m_ui->txtPasswordNew->clear();
        m_ui->txtConferma->clear();
        m_ui->txtPasswordNew->setFocus();
        return;
    }

    // The password file holds at most 255 characters of codes up to 255; anything else would be
    // stored cut or altered and the user locked out.
    const QString daMemorizzare = MaiuscoleAZ(nuova);
    if (!PasswordMemorizzabile(daMemorizzare)) {
        const QString troppoLunga
            = u"Attenzione: la nuova password è troppo lunga. Può contenere al massimo 255 caratteri."_s;
        const QString carattere
            = u"Attenzione: la nuova password contiene un carattere che non può essere memorizzato, per "
              u"esempio il simbolo dell'euro. Sono ammessi lettere, anche accentate come à è ì ò ù, cifre, "
              u"spazi e segni di punteggiatura."_s;
        Messaggi::Semplice(this, daMemorizzare.size() > LunghezzaMassimaPassword ? troppoLunga : carattere);
        m_ui->txtPasswordNew->clear();
        m_ui->txtConferma->clear();
        m_ui->txtPasswordNew->setFocus();
        return;
    }

    // Also false when the existing file is read-only or unreadable, not only when writing fails.
    if (!ScriviPassword(daMemorizzare)) {
        ErroreModifica();
        return;
    }
    Messaggi::Semplice(this, u"Modifica della password completata con successo."_s);
    // Closing goes through closeEvent, which emits chiusa.
    close();
}
