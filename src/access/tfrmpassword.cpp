/*
 * The login window: it checks the typed password against the one read from storage and reports the
 * result through its signals instead of opening other windows. The constructor connects the
 * password box, OK, Esci and the change-password button. An event filter on the box shows the
 * focus effect and turns Enter into OK. Riprendi resets the box each time the window comes back,
 * and closing the window in any way emits chiusa.
 */
#include "access/tfrmpassword.h"

#include "access/password.h"
#include "access/schermiaccesso.h"
#include "common/testo.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "services/sfondo.h"
#include "ui_tfrmpassword.h"

#include <QCloseEvent>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

TfrmPassword::TfrmPassword(QWidget *parent)
    : QWidget(parent, FinestraFissa()), m_ui(std::make_unique<Ui::TfrmPassword>())
{
    m_ui->setupUi(this);
    ImpostaSfondoSfumato(this);
    setAttribute(Qt::WA_StyledBackground);
    // Fixes the window at the size the form was laid out with, so the user cannot resize it.
    setFixedSize(size());
    m_ui->imgLogo->setPixmap(LogoAccesso(m_ui->imgLogo->size(), devicePixelRatioF()));
    // The first-access password is exposed through the logo's accessible description.
    m_ui->imgLogo->setAccessibleDescription(u"Password per il primo accesso: "_s + PasswordPrimoAccesso());

    // Without this filter, the box's focus and key events would never reach eventFilter below.
    m_ui->txtPassword->installEventFilter(this);
    connect(m_ui->txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(m_ui->cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::cambiaPasswordRichiesto);
}

TfrmPassword::~TfrmPassword() = default;

void TfrmPassword::Riprendi()
{
    m_ui->txtPassword->clear();
    // lblMemory is emptied together with the box.
    m_ui->lblMemory->clear();
    show();
    activateWindow();
    m_ui->txtPassword->setFocus();
}

void TfrmPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window the window system restores stays where the user left it, focus included.
    if (event->spontaneous())
        return;
    // Only shows the program makes itself, such as the first show and Riprendi, centre the window
    // and reset the focus.
    CentraSulloSchermo(this);
    m_ui->txtPassword->setFocus();
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit chiusa();
}

bool TfrmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->txtPassword) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_ui->effPassword->show();
            break;
        case QEvent::FocusOut:
            m_ui->effPassword->hide();
            break;
        case QEvent::KeyPress:
            // Returning true swallows Enter, so the line edit never receives it.
            if (txtPasswordKeyDown(static_cast<QKeyEvent *>(event)->key()))
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPassword::txtPasswordChange()
{
    // Example: a box holding only spaces trims to empty and leaves OK disabled; " abc " enables
    // it.
    m_ui->cmdOK->setEnabled(!Trim(m_ui->txtPassword->text()).isEmpty());
}

bool TfrmPassword::txtPasswordKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter in a blank box is still consumed, but it does nothing.
    if (!Trim(m_ui->txtPassword->text()).isEmpty())
        cmdOKClick();
    return true;
}

void TfrmPassword::cmdOKClick()
{
    const std::optional<QString> memorizzata = LeggiPassword();
    if (!memorizzata) {
        Messaggi::Semplice(this,
            u"Attenzione: si è verificato un errore durante la procedura di lettura "
            u"della password. Si consiglia di reinstallare il software."_s);
        return;
    }
    // The stored password is compared here and kept nowhere, not even in the hidden label.
    if (MaiuscoleAZ(Trim(m_ui->txtPassword->text())) != *memorizzata) {
        Messaggi::Semplice(this, u"Attenzione: password errata."_s);
        // After a mismatch the window stays open with the box emptied and focused for another try.
        m_ui->txtPassword->clear();
        m_ui->txtPassword->setFocus();
        return;
    }
    emit accessoConsentito();
}
