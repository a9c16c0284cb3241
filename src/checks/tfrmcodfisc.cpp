/*
 * Runs the codice fiscale screen. The constructor builds the form, fixes the frame, and routes the
 * field's key presses through eventFilter and the user's edits through RipulisciDigitando. The
 * button sends the upper-cased text to ControllaCodiceFiscale and shows the answer. A wrong length
 * keeps the screen open; a valid or invalid code closes it with accept.
 */
#include "checks/tfrmcodfisc.h"

#include "checks/codicefiscale.h"
#include "common/testo.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "ui_tfrmcodfisc.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : DialogoControllo(parent), m_ui(std::make_unique<Ui::TfrmCodFisc>())
{
    m_ui->setupUi(this);
    Fissa(m_ui->imgLogo, u":/checks/logo_codfisc.svg"_s);

    // The filter sees each key pressed in the field before the field does, so returning true keeps
    // Enter away from it.
    m_ui->txtCodFisc->installEventFilter(this);
    connect(m_ui->txtCodFisc, &QLineEdit::textEdited, this, &TfrmCodFisc::txtCodFiscTyping);
    connect(m_ui->btnControlla, &QPushButton::clicked, this, &TfrmCodFisc::btnControllaClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmCodFisc::btnChiudiClick);

    // FormCreate runs after setupUi, so the field exists when its maximum length is set.
    FormCreate();
}

TfrmCodFisc::~TfrmCodFisc() = default;

void TfrmCodFisc::ImpostaCodiceFiscale(const QString &testo)
{
    m_ui->txtCodFisc->setText(testo);
}

void TfrmCodFisc::FormCreate()
{
    ImpostaFormati();
    m_ui->txtCodFisc->setMaxLength(16);
}

void TfrmCodFisc::showEvent(QShowEvent *e)
{
    DialogoControllo::showEvent(e);
    // Only on opening: coming back from a minimized window leaves the focus where it was.
    if (!e->spontaneous())
        m_ui->txtCodFisc->setFocus();
}

bool TfrmCodFisc::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_ui->txtCodFisc && e->type() == QEvent::KeyPress)
        return txtCodFiscKeyDown(static_cast<QKeyEvent *>(e));
    return DialogoControllo::eventFilter(obj, e);
}

void TfrmCodFisc::txtCodFiscTyping()
{
    RipulisciDigitando(m_ui->txtCodFisc);
}

bool TfrmCodFisc::txtCodFiscKeyDown(const QKeyEvent *e)
{
    // Enter only moves on to the button; a second Enter there runs the check.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_ui->btnControlla->setFocus();
        return true;
    }
    return false;
}

void TfrmCodFisc::btnControllaClick()
{
    // The text is upper-cased again because text written by ImpostaCodiceFiscale never passes
    // through RipulisciDigitando: textEdited is emitted only for the user's own edits.
    const QString codice = MaiuscoleAZ(m_ui->txtCodFisc->text());
    const std::optional<bool> valido = ControllaCodiceFiscale(codice);
    // No value means the length is not 16. The user is told, the focus goes back to the field, and
    // the dialog stays open for another try.
    if (!valido) {
        Messaggi::Avviso(
            this, u"Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."_s);
        m_ui->txtCodFisc->setFocus();
        return;
    }
    if (*valido)
        Messaggi::Informazione(this, u"Il codice fiscale digitato è VALIDO."_s);
    else
        Messaggi::Avviso(this, u"Attenzione: il codice fiscale digitato è ERRATO."_s);
    accept();
}

void TfrmCodFisc::btnChiudiClick()
{
    reject();
}
