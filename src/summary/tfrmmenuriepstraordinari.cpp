/*
 * The request screen for the hours summary: a codice fiscale, a start day, month and year and an
 * end day, month and year. One event filter on every field drives the keyboard: Enter walks the
 * fields in order up to "Visualizza", the day and month boxes take values from their lists only,
 * and the years keep the keys that TastoSoloCifre accepts. "Visualizza" and "Riepilogo tutti" both
 * go through ControllaRichiesta, which writes the two date texts into lblDataInizio and
 * lblDataFine; those label texts are what the modal summary windows receive. The wait notice
 * lblAttendere goes up on the mouse press on "Visualizza" and down when a check fails, an
 * exception is caught or the single summary emits chiusa.
 */
#include "summary/tfrmmenuriepstraordinari.h"

#include "common/datatesto.h"
#include "common/tasti.h"
#include "common/testo.h"
#include "search/tfrmtrovadipendenti.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/sfondo.h"
#include "summary/mesi.h"
#include "summary/tfrmriepilogotutti.h"
#include "summary/tfrmriepstraordinari.h"
#include "ui_tfrmmenuriepstraordinari.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Put between the two sentences of the date messages, so that an empty line parts them.
const QString Paragrafo = u"\n\r\n\r"_s;

// Both the main Return key and the keypad Enter count.
bool Invio(int tasto)
{
    return tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
}

// Index -1 leaves no entry chosen and clearEditText empties the text, so currentText() is empty
// and ControllaRichiesta reports the field as not filled.
void Svuota(QComboBox *campo)
{
    campo->setCurrentIndex(-1);
    campo->clearEditText();
}

} // namespace

TfrmMenuRiepStraordinari::TfrmMenuRiepStraordinari(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmMenuRiepStraordinari>())
{
    m_ui->setupUi(this);
    ImpostaFormati();

    ImpostaSfondoSfumato(this);

    // The codice fiscale has 16 characters; a year is limited to four, the length
    // ControllaRichiesta demands.
    m_ui->txtCliente->setMaxLength(16);
    m_ui->txtAnnoInizio->setMaxLength(4);
    m_ui->txtAnnoFine->setMaxLength(4);
    for (QComboBox *giorno : {m_ui->txtGiornoInizio, m_ui->txtGiornoFine}) {
        giorno->lineEdit()->setMaxLength(2);
        giorno->addItems(Mesi::Giorni());
    }
    for (QComboBox *mese : {m_ui->txtMeseInizio, m_ui->txtMeseFine}) {
        mese->lineEdit()->setMaxLength(9);
        mese->addItems(Mesi::Nomi());
    }
    for (QComboBox *campo :
        {m_ui->txtGiornoInizio, m_ui->txtMeseInizio, m_ui->txtGiornoFine, m_ui->txtMeseFine}) {
        // The value comes from the list: nothing is typed, so nothing is completed.
        campo->setCompleter(nullptr);
        // The box inside the list is named like the list, so that a screen reader reads the
        // caption and then the value, not the value twice.
        campo->lineEdit()->setAccessibleName(campo->accessibleName());
        // The boxes start empty, with no entry of the list chosen.
        Svuota(campo);
        // The filter goes on the box and on its line edit alike, since keys and focus reach
        // whichever holds the focus; CampoData maps both back to the box.
        campo->installEventFilter(this);
        campo->lineEdit()->installEventFilter(this);
    }
    // These get the filter for Enter moving on, the digits of the years and the mouse press that
    // raises the wait notice.
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_ui->txtCliente, m_ui->txtAnnoInizio, m_ui->txtAnnoFine, m_ui->btnVisualizza})
        w->installEventFilter(this);

    connect(m_ui->txtCliente, &QLineEdit::textEdited, this, &TfrmMenuRiepStraordinari::txtClienteChange);
    connect(m_ui->btnCodFisc, &QToolButton::clicked, this, &TfrmMenuRiepStraordinari::btnCodFiscClick);
    connect(m_ui->btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepStraordinari::btnVisualizzaClick);
    connect(m_ui->btnRiepilogoTutti, &QPushButton::clicked, this,
        &TfrmMenuRiepStraordinari::btnRiepilogoTuttiClick);
    // Closing runs closeEvent, which emits chiusa.
    connect(m_ui->btnEsci, &QPushButton::clicked, this, &QWidget::close);
}

TfrmMenuRiepStraordinari::~TfrmMenuRiepStraordinari() = default;

void TfrmMenuRiepStraordinari::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown by the program (not a window coming back from being minimised): start afresh.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMenuRiepStraordinari::closeEvent(QCloseEvent *event)
{
    // The close is always accepted; chiusa tells the owner that the user left.
    event->accept();
    emit chiusa();
}

void TfrmMenuRiepStraordinari::FormShow()
{
    m_ui->txtCliente->clear();
    for (QComboBox *campo :
        {m_ui->txtGiornoInizio, m_ui->txtMeseInizio, m_ui->txtGiornoFine, m_ui->txtMeseFine})
        Svuota(campo);
    // The year is padded to four digits with zeros, so the default always passes the
    // four-character check.
    const QString anno = u"%1"_s.arg(QDate::currentDate().year(), 4, 10, QLatin1Char('0'));
    m_ui->txtAnnoInizio->setText(anno);
    m_ui->txtAnnoFine->setText(anno);
    m_ui->txtCliente->setFocus();
}

// Runs only on the user's edits (textEdited), so the setText below does not call it again. The
// text is rewritten through Trim and MaiuscoleAZ, and the cursor moves left by the leading
// characters at or below code 32; with " abc" and the cursor at 4, iniziali is 1 and the cursor
// lands at 3, clamped to the new text's length.
void TfrmMenuRiepStraordinari::txtClienteChange()
{
    QLineEdit *campo = m_ui->txtCliente;
    const QString prima = campo->text();
    const QString dopo = MaiuscoleAZ(Trim(prima));
    // Leaving an unchanged text alone keeps setText from moving the cursor to the end.
    if (dopo == prima)
        return;
    qsizetype iniziali = 0;
    while (iniziali < prima.size() && prima.at(iniziali).unicode() <= 32)
        ++iniziali;
    const qsizetype cursore = qBound<qsizetype>(0, campo->cursorPosition() - iniziali, dopo.size());
    campo->setText(dopo);
    campo->setCursorPosition(int(cursore));
}

void TfrmMenuRiepStraordinari::btnCodFiscClick()
{
    // The chosen codice fiscale goes straight into txtCliente; setText does not emit textEdited,
    // so it is not rewritten.
    TfrmTrovaDipendenti trova(this);
    trova.ImpostaMarcatore(TfrmTrovaDipendenti::MarcatoreRiepStraordinari());
    connect(&trova, &TfrmTrovaDipendenti::codiceFiscaleScelto, m_ui->txtCliente, &QLineEdit::setText);
    trova.exec();
}

// Returns nullptr for anything that is not a date box or its line edit, which lets eventFilter
// tell the date fields apart.
QComboBox *TfrmMenuRiepStraordinari::CampoData(QObject *o) const
{
    for (QComboBox *campo :
        {m_ui->txtGiornoInizio, m_ui->txtMeseInizio, m_ui->txtGiornoFine, m_ui->txtMeseFine}) {
        if (o == campo || o == campo->lineEdit())
            return campo;
    }
    return nullptr;
}

bool TfrmMenuRiepStraordinari::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *tasto = static_cast<QKeyEvent *>(event);
        const int k = tasto->key();
        // Every key but Enter passes through, so the codice fiscale can be typed.
        if (watched == m_ui->txtCliente) {
            if (Invio(k)) {
                m_ui->txtGiornoInizio->setFocus(Qt::OtherFocusReason);
                return true;
            }
            return false;
        }
        if (watched == m_ui->txtAnnoInizio)
            return AnnoKeyDown(m_ui->txtGiornoFine, tasto);
        if (watched == m_ui->txtAnnoFine)
            return AnnoKeyDown(m_ui->btnVisualizza, tasto);
        if (QComboBox *campo = CampoData(watched)) {
            // Alt+Down and F4 open the list, so the fields can be filled without a mouse.
            if ((k == Qt::Key_Down && (tasto->modifiers() & Qt::AltModifier)) || k == Qt::Key_F4) {
                campo->showPopup();
                return true;
            }
            QWidget *successivo = campo == m_ui->txtGiornoInizio ? static_cast<QWidget *>(m_ui->txtMeseInizio)
                : campo == m_ui->txtMeseInizio                   ? static_cast<QWidget *>(m_ui->txtAnnoInizio)
                : campo == m_ui->txtGiornoFine                   ? static_cast<QWidget *>(m_ui->txtMeseFine)
                                                                 : static_cast<QWidget *>(m_ui->txtAnnoFine);
            // The chain runs day, month, year of the start, then day, month, year of the end.
            return CampoDataKeyDown(campo, successivo, k);
        }
        break;
    }
    case QEvent::FocusIn:
        if (QComboBox *campo = CampoData(watched)) {
            const auto r = static_cast<QFocusEvent *>(event)->reason();
            // Focus moves caused by the list's popup or by switching windows are ignored, so
            // opening the list neither resets the box nor throws away a half-chosen value.
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
                CampoDataEnter(campo);
        }
        break;
    case QEvent::FocusOut:
        if (QComboBox *campo = CampoData(watched)) {
            const auto r = static_cast<QFocusEvent *>(event)->reason();
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
                CampoDataExit(campo);
        }
        break;
    case QEvent::MouseButtonPress:
        // The press comes before the click, so the notice is painted before the work on release
        // begins; the event still reaches the button.
        if (watched == m_ui->btnVisualizza)
            btnVisualizzaMouseDown();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Returning true consumes the key. Enter moves on, Backspace and Delete empty the whole box, Left
// and Right pass, and every other key is consumed, so nothing can be typed and a value comes only
// from the list.
bool TfrmMenuRiepStraordinari::CampoDataKeyDown(QComboBox *campo, QWidget *successivo, int tasto)
{
    if (Invio(tasto)) {
        successivo->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (tasto == Qt::Key_Backspace || tasto == Qt::Key_Delete) {
        Svuota(campo);
        return true;
    }
    if (tasto == Qt::Key_Left || tasto == Qt::Key_Right)
        return false;
    return true;
}

// A key that TastoSoloCifre rejects is consumed; Enter moves the focus on.
bool TfrmMenuRiepStraordinari::AnnoKeyDown(QWidget *successivo, const QKeyEvent *tasto)
{
    if (Invio(tasto->key())) {
        successivo->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return !TastoSoloCifre(tasto);
}

void TfrmMenuRiepStraordinari::CampoDataEnter(QComboBox *campo)
{
    // No list entry stays marked; the text stays as it is.
    const QString testo = campo->currentText();
    // Index -1 also empties the edit text, which is why the text is read before and put back
    // after.
    campo->setCurrentIndex(-1);
    campo->setEditText(testo);
}

// On leaving, a day is checked by Mesi::GiornoValido and a month by a non-empty Mesi::Numero; an
// invalid box is emptied, so ControllaRichiesta later reports it as missing.
void TfrmMenuRiepStraordinari::CampoDataExit(QComboBox *campo)
{
    const bool giorno = campo == m_ui->txtGiornoInizio || campo == m_ui->txtGiornoFine;
    const QString testo = campo->currentText();
    const bool valido = giorno ? Mesi::GiornoValido(testo) : !Mesi::Numero(testo).isEmpty();
    if (!valido)
        Svuota(campo);
}

void TfrmMenuRiepStraordinari::btnVisualizzaMouseDown()
{
    m_ui->lblAttendere->show();
    // repaint paints now, since the work started by the click holds the event loop before a queued
    // update could run.
    m_ui->lblAttendere->repaint();
}

void TfrmMenuRiepStraordinari::Rifiuta(QWidget *campo, const QString &messaggio)
{
    m_ui->lblAttendere->hide();
    Messaggi::Avviso(this, messaggio);
    campo->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuRiepStraordinari::btnVisualizzaClick()
{
    try {
        // Any std::exception raised while the request is checked or the summary runs is reported
        // as the archive being unreadable, and the notice goes down.
        VisualizzaRiepilogo();
    } catch (const std::exception &) {
        m_ui->lblAttendere->hide();
        Messaggi::Semplice(this, u"Attenzione: il file di archivio non risulta accessibile."_s);
    }
}

void TfrmMenuRiepStraordinari::VisualizzaRiepilogo()
{
    // true: a codice fiscale is required for one worker's summary.
    if (!ControllaRichiesta(true))
        return;
    Ui::TfrmMenuRiepStraordinari &ui = *m_ui;
    TfrmRiepStraordinari riepilogo(this);
    // The codice fiscale goes trimmed; the dates go as the label texts ControllaRichiesta built.
    riepilogo.ImpostaRichiesta(Trim(ui.txtCliente->text()), ui.lblDataInizio->text(), ui.lblDataFine->text());
    // The notice stays up while the summary runs and goes down when it signals that it closed.
    connect(&riepilogo, &TfrmRiepStraordinari::chiusa, ui.lblAttendere, &QWidget::hide);
    riepilogo.exec();
}

void TfrmMenuRiepStraordinari::btnRiepilogoTuttiClick()
{
    try {
        // The summary of every worker needs no codice fiscale.
        if (!ControllaRichiesta(false))
            return;
        TfrmRiepilogoTutti riepilogo(this);
        riepilogo.ImpostaIntervallo(m_ui->lblDataInizio->text(), m_ui->lblDataFine->text());
        riepilogo.exec();
    } catch (const std::exception &) {
        m_ui->lblAttendere->hide();
        Messaggi::Semplice(this, u"Attenzione: il file di archivio non risulta accessibile."_s);
    }
}

bool TfrmMenuRiepStraordinari::ControllaRichiesta(bool conCodiceFiscale)
{
    Ui::TfrmMenuRiepStraordinari &ui = *m_ui;
    // Cleared first, so a failed check leaves no date text from an earlier request.
    ui.lblDataInizio->clear();
    ui.lblDataFine->clear();

    // Each failed check tells the user, moves the focus and returns false in one step.
    const auto rifiuta = [this](QWidget *campo, const QString &messaggio) {
        Rifiuta(campo, messaggio);
        return false;
    };
    if (conCodiceFiscale && Trim(ui.txtCliente->text()).isEmpty())
        return rifiuta(ui.txtCliente, u"Attenzione: indicare il codice fiscale del lavoratore."_s);
    if (Trim(ui.txtGiornoInizio->currentText()).isEmpty())
        return rifiuta(ui.txtGiornoInizio,
            u"Attenzione: indicare il giorno di inizio intervallo "
            u"selezionandolo dall'elenco a cascata."_s);
    if (Trim(ui.txtMeseInizio->currentText()).isEmpty())
        return rifiuta(ui.txtMeseInizio,
            u"Attenzione: indicare il mese di inizio intervallo "
            u"selezionandolo dall'elenco a cascata."_s);
    // The key filter does not count characters, so the four-digit length is checked here.
    if (Trim(ui.txtAnnoInizio->text()).size() != 4)
        return rifiuta(ui.txtAnnoInizio,
            u"Attenzione: indicare l'anno solare di inizio intervallo "
            u"utilizzando quattro cifre."_s);
    if (Trim(ui.txtGiornoFine->currentText()).isEmpty())
        return rifiuta(ui.txtGiornoFine,
            u"Attenzione: indicare il giorno di fine intervallo "
            u"selezionandolo dall'elenco a cascata."_s);
    if (Trim(ui.txtMeseFine->currentText()).isEmpty())
        return rifiuta(ui.txtMeseFine,
            u"Attenzione: indicare il mese di fine intervallo "
            u"selezionandolo dall'elenco a cascata."_s);
    if (Trim(ui.txtAnnoFine->text()).size() != 4)
        return rifiuta(ui.txtAnnoFine,
            u"Attenzione: indicare l'anno solare di fine intervallo "
            u"utilizzando quattro cifre."_s);

    // The date text is built from the chosen day and month and the typed year, then read back by
    // LeggiData; no value means it names no real day, such as a 31st in a month of 30 days.
    ui.lblDataInizio->setText(Mesi::TestoData(
        ui.txtGiornoInizio->currentText(), ui.txtMeseInizio->currentText(), ui.txtAnnoInizio->text()));
    const QString inizio = Trim(ui.lblDataInizio->text());
    const std::optional<QDate> dataInizio = LeggiData(inizio);
    if (!dataInizio) {
        // Unlike the other checks, this one leaves the wait notice up while its box is shown.
        Messaggi::Semplice(this,
            u"Attenzione: la data "_s + inizio + u" di inizio intervallo non esiste."_s + Paragrafo
                + u"Per poter visualizzare il riepilogo è necessario indicare una data valida."_s);
        ui.txtGiornoInizio->setFocus(Qt::OtherFocusReason);
        ui.lblAttendere->hide();
        return false;
    }

    ui.lblDataFine->setText(Mesi::TestoData(
        ui.txtGiornoFine->currentText(), ui.txtMeseFine->currentText(), ui.txtAnnoFine->text()));
    const QString fine = Trim(ui.lblDataFine->text());
    const std::optional<QDate> dataFine = LeggiData(fine);
    if (!dataFine) {
        ui.lblAttendere->hide();
        Messaggi::Semplice(this,
            u"Attenzione: la data "_s + fine + u" di fine intervallo non esiste."_s + Paragrafo
                + u"Per poter visualizzare il riepilogo è necessario indicare una data valida."_s);
        ui.txtGiornoFine->setFocus(Qt::OtherFocusReason);
        return false;
    }

    // Equal dates pass, so an interval of one day is accepted.
    if (*dataInizio > *dataFine) {
        ui.lblAttendere->hide();
        Messaggi::Semplice(this,
            u"Attenzione: la data di fine intervallo ("_s + fine
                + u") non può essere anteriore a quella di inizio intervallo ("_s + inizio + u")."_s
                + Paragrafo
                + u"Per poter visualizzare il riepilogo è necessario indicare un intervallo di "
                  u"tempo valido."_s);
        return false;
    }
    return true;
}
