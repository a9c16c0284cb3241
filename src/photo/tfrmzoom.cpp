/*
 * Shows one photo, fitted and centred, in a dialog. The constructor sets up the form with a
 * placeholder, and the card then replaces it through ImpostaFoto(). The first program-driven show
 * sizes the photo area, each resize recentres the panel, and a click that ClicSulVisore recognises
 * accepts the dialog.
 */
#include "photo/tfrmzoom.h"

#include "photo/areafoto.h"
#include "photo/figurefoto.h"
#include "services/formati.h"
#include "services/sfondo.h"
#include "ui_tfrmzoom.h"

#include <QShowEvent>

TfrmZoom::TfrmZoom(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmZoom>())
{
    m_ui->setupUi(this);
    ImpostaSfondoSfumato(this);
    FormCreate();
}

TfrmZoom::~TfrmZoom() = default;

void TfrmZoom::FormCreate()
{
    ImpostaFormati();
    // Replaced by the card's picture before the zoom is shown.
    m_ui->imgFoto->ImpostaFoto(FigureFoto::Segnaposto(AreaFoto()));
    PreparaVisore(this, m_ui->panContainer, m_ui->imgFoto);
}

void TfrmZoom::ImpostaFoto(const QImage &foto)
{
    m_ui->imgFoto->ImpostaFoto(foto);
}

void TfrmZoom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised; only
    // the program's own show sizes the area.
    if (!event->spontaneous())
        FormShow();
}

void TfrmZoom::FormShow()
{
    DimensionaAreaFoto(m_ui->panContainer, m_ui->imgFoto);
}

void TfrmZoom::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    CentraPannello(m_ui->panContainer);
}

bool TfrmZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (ClicSulVisore(watched, event, m_ui->panContainer, m_ui->imgFoto)) {
        // Returning true consumes the click so it goes no further.
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
