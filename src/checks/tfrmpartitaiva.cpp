/*
 * Runs the partita IVA screen. Keys in the field pass through txtPartitaIvaKeyDown, which lets
 * through only what TastoSoloCifre allows, Enter moving on to the button and Tab. The button
 * checks the length, runs ControllaPartitaIva, and on success names the issuing office from the
 * digits. A wrong length keeps the screen open; either answer closes it with accept.
 */
#include "checks/tfrmpartitaiva.h"

#include "checks/partitaiva.h"
#include "common/tasti.h"
#include "common/testo.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "ui_tfrmpartitaiva.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : DialogoControllo(parent), m_ui(std::make_unique<Ui::TfrmPartitaIva>())
{
    m_ui->setupUi(this);
    Fissa(m_ui->imgLogo, u":/checks/logo_partitaiva.svg"_s);

    // There is no textEdited handler: the key filter alone shapes what the user can type, so there
    // is nothing to clean afterwards.
    m_ui->txtPartitaIva->installEventFilter(this);
    connect(m_ui->btnControlla, &QPushButton::clicked, this, &TfrmPartitaIva::btnControllaClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmPartitaIva::btnChiudiClick);

    FormCreate();
}

TfrmPartitaIva::~TfrmPartitaIva() = default;

void TfrmPartitaIva::ImpostaPartitaIva(const QString &testo)
{
    m_ui->txtPartitaIva->setText(testo);
}

void TfrmPartitaIva::FormCreate()
{
    ImpostaFormati();
    m_ui->txtPartitaIva->setMaxLength(11);
}

void TfrmPartitaIva::showEvent(QShowEvent *e)
{
    DialogoControllo::showEvent(e);
    // Only on opening: coming back from a minimized window leaves the focus where it was.
    if (!e->spontaneous())
        m_ui->txtPartitaIva->setFocus();
}

bool TfrmPartitaIva::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_ui->txtPartitaIva && e->type() == QEvent::KeyPress)
        return txtPartitaIvaKeyDown(static_cast<QKeyEvent *>(e));
    return DialogoControllo::eventFilter(obj, e);
}

bool TfrmPartitaIva::txtPartitaIvaKeyDown(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_ui->btnControlla->setFocus();
        return true;
    // Tab and Shift+Tab change no text; they stay so the screen can be left from the keyboard.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    // A key for which TastoSoloCifre answers false is swallowed by returning true. Any other key
    // reaches the field.
    return !TastoSoloCifre(e); // any other key has no effect
}

void TfrmPartitaIva::btnControllaClick()
{
    // Only the length is tested here. Eleven non-digit characters written by ImpostaPartitaIva go
    // on to ControllaPartitaIva and get the ERRATO message.
    const QString numero = MaiuscoleAZ(m_ui->txtPartitaIva->text());
    if (numero.size() != 11) {
        Messaggi::Avviso(
            this, u"Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."_s);
        m_ui->txtPartitaIva->setFocus();
        return;
    }
    if (ControllaPartitaIva(numero)) {
        // The office comes from the 8th to 10th characters. A code without an entry gives an empty
        // name, which is put into the message as it is.
        const QString ufficio = NomeUfficioIva(CodiceUfficioIva(m_ui->txtPartitaIva->text()));
        Messaggi::Informazione(this,
            u"Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
            u"E' stato rilasciato dall'Ufficio IVA del Comune di "_s
                + ufficio + u"."_s);
    } else {
        Messaggi::Avviso(this,
            u"Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
            u"Non è quindi possibile fornire informazioni relative all'Ufficio IVA "
            u"che lo ha rilasciato."_s);
    }
    accept();
}

void TfrmPartitaIva::btnChiudiClick()
{
    reject();
}
