/*
 * Runs the full-screen slideshow dialog. Construction wires a timer whose every tick clicks the
 * "next" button. Showing sizes the photo area, shows the placeholder and starts the timer, and
 * hiding stops it. Each step reads the position label, counts the archive's cards, advances to the
 * next position and shows its photo or the placeholder. Past the last card the label goes back to
 * zero, so one tick passes before position 1 returns. A click on the picture or the panel accepts
 * the dialog through the event filter installed by PreparaVisore.
 */
#include "photo/tfrmslideshow_dipendenti.h"

#include "archive/archiviodipendenti.h"
#include "common/testo.h"
#include "photo/areafoto.h"
#include "photo/figurefoto.h"
#include "photo/fotoscheda.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/sfondo.h"
#include "ui_tfrmslideshow_dipendenti.h"

#include <QScopeGuard>
#include <QShowEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

TfrmSlideshow_Dipendenti::TfrmSlideshow_Dipendenti(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmSlideshow_Dipendenti>())
{
    m_ui->setupUi(this);
    ImpostaSfondoSfumato(this);
    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer"_s);
    m_timer->setInterval(IntervalloMs);
    connect(m_timer, &QTimer::timeout, this, &TfrmSlideshow_Dipendenti::TimerTimer);
    connect(m_ui->cmdAvanti, &QToolButton::clicked, this, &TfrmSlideshow_Dipendenti::cmdAvantiClick);
    FormCreate();
}

TfrmSlideshow_Dipendenti::~TfrmSlideshow_Dipendenti() = default;

void TfrmSlideshow_Dipendenti::FormCreate()
{
    ImpostaFormati();
    // The placeholder is drawn once, at the size of the whole photo area, and kept in imgBianco;
    // every later placeholder is taken from there.
    m_ui->imgBianco->setPixmap(QPixmap::fromImage(FigureFoto::Segnaposto(AreaFoto())));
    PreparaVisore(this, m_ui->panContainer, m_ui->imgFoto);
}

void TfrmSlideshow_Dipendenti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program, not one made by the window system, restarts the sequence.
    if (!event->spontaneous())
        FormShow();
}

void TfrmSlideshow_Dipendenti::FormShow()
{
    DimensionaAreaFoto(m_ui->panContainer, m_ui->imgFoto);
    MostraSegnaposto();
    m_timer->start();
}

void TfrmSlideshow_Dipendenti::hideEvent(QHideEvent *event)
{
    // However it was closed, no step runs behind a closed window.
    m_timer->stop();
    QDialog::hideEvent(event);
}

void TfrmSlideshow_Dipendenti::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    CentraPannello(m_ui->panContainer);
}

bool TfrmSlideshow_Dipendenti::eventFilter(QObject *watched, QEvent *event)
{
    if (ClicSulVisore(watched, event, m_ui->panContainer, m_ui->imgFoto)) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSlideshow_Dipendenti::TimerTimer()
{
    // Going through the button keeps a timer tick and a user's click on the same path, guard
    // included.
    m_ui->cmdAvanti->click();
}

void TfrmSlideshow_Dipendenti::MostraSegnaposto()
{
    m_ui->imgFoto->ImpostaFoto(m_ui->imgBianco->pixmap().toImage());
}

void TfrmSlideshow_Dipendenti::cmdAvantiClick()
{
    // The timer keeps running while a message box is open; a tick meanwhile must not open another
    // box over it, and then another, every six seconds.
    if (m_inPasso)
        return;
    m_inPasso = true;
    const auto fine = qScopeGuard([this] { m_inPasso = false; });

    // An empty label counts as position 0, so the first step shows card 1.
    if (Trim(m_ui->lblPosizione->text()).isEmpty())
        m_ui->lblPosizione->setText(u"0"_s);
    int p = Trim(m_ui->lblPosizione->text()).toInt();

    ArchivioDipendenti archivio;
    const auto n = archivio.NumeroSchede();
    // An empty result means the archive could not be read, which is not the same as an archive
    // with no cards.
    if (!n) {
        // The timer goes on: the next tick tries again.
        Messaggi::Errore(this, Messaggi::ErroreAccessoArchivio());
        return;
    }
    if (*n == 0) {
        m_ui->lblPosizione->clear();
        m_timer->stop();
        Messaggi::Informazione(this, u"L'archivio non contiene nessuna scheda."_s);
        // The timer was stopped before the box opened, and close() then ends the dialog's exec().
        close();
        return;
    }
    // With 3 cards the label goes 1, 2, 3, then 0 on the fourth step and 1 again on the fifth.
    if (p < *n) {
        ++p;
        m_ui->lblPosizione->setText(QString::number(p));
        if (const auto foto = FotoScheda::Leggi(QString::number(p)))
            m_ui->imgFoto->ImpostaFoto(*foto);
        else
            MostraSegnaposto();
    } else if (p == *n) {
        m_ui->lblPosizione->setText(u"0"_s);
    }
}
