/*
 * Runs the IBAN screen. Its wiring matches the other check screens: a key filter on the field for
 * Enter, a typing cleanup on the user's edits, and two buttons. The button trims the text, accepts
 * only 27 characters, and reports whether ControllaIban gives true. A wrong length keeps the
 * screen open; either answer closes it with accept.
 */
#include "checks/tfrmiban.h"

#include "checks/iban.h"
#include "common/testo.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "ui_tfrmiban.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

TfrmIban::TfrmIban(QWidget *parent) : DialogoControllo(parent), m_ui(std::make_unique<Ui::TfrmIban>())
{
    m_ui->setupUi(this);
    Fissa(m_ui->imgLogo, u":/checks/logo_iban.svg"_s);

    // Installed before the signals are connected, so Enter is caught from the first key press.
    m_ui->txtIban->installEventFilter(this);
    connect(m_ui->txtIban, &QLineEdit::textEdited, this, &TfrmIban::txtIbanTyping);
    connect(m_ui->btnControlla, &QPushButton::clicked, this, &TfrmIban::btnControllaClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmIban::btnChiudiClick);

    FormCreate();
}

TfrmIban::~TfrmIban() = default;

void TfrmIban::ImpostaIban(const QString &testo)
{
    m_ui->txtIban->setText(testo);
}

void TfrmIban::FormCreate()
{
    ImpostaFormati();
    // 27 is also the only length btnControllaClick accepts, so a longer text could never pass.
    m_ui->txtIban->setMaxLength(27);
}

void TfrmIban::showEvent(QShowEvent *e)
{
    DialogoControllo::showEvent(e);
    // Only on opening: coming back from a minimized window leaves the focus where it was.
    if (!e->spontaneous())
        m_ui->txtIban->setFocus();
}

bool TfrmIban::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_ui->txtIban && e->type() == QEvent::KeyPress)
        return txtIbanKeyDown(static_cast<QKeyEvent *>(e));
    return DialogoControllo::eventFilter(obj, e);
}

void TfrmIban::txtIbanTyping()
{
    RipulisciDigitando(m_ui->txtIban);
}

bool TfrmIban::txtIbanKeyDown(const QKeyEvent *e)
{
    // Enter only moves on to the button; a second Enter there runs the check.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_ui->btnControlla->setFocus();
        return true;
    }
    return false;
}

void TfrmIban::btnControllaClick()
{
    // Blanks inside the text count towards the 27 characters; ControllaIban drops them.
    const QString iban = Trim(m_ui->txtIban->text());
    // The length is counted after Trim, so the blanks the opener left at either end do not count.
    // The user is told, and the dialog stays open.
    if (iban.size() != 27) {
        Messaggi::Avviso(this, u"Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."_s);
        m_ui->txtIban->setFocus();
        return;
    }
    // ControllaIban is true only for the remainder 1. A text holding anything but letters, digits
    // and blanks gives the remainder 0, and so the ERRATO message.
    if (ControllaIban(iban))
        Messaggi::Informazione(this, u"L'IBAN digitato è VALIDO."_s);
    else
        Messaggi::Avviso(this, u"Attenzione: l'IBAN digitato è ERRATO!"_s);
    accept();
}

void TfrmIban::btnChiudiClick()
{
    reject();
}
