#include "photo/tfrmwebcam.h"

#include "common/testo.h"
#include "photo/aperturawebcam.h"
#include "photo/dialoghifoto.h"
#include "photo/figurefoto.h"
#include "photo/sorgentefotogrammi.h"
#include "services/formati.h"
#include "services/posizione.h"
#include "services/pulsanti.h"
#include "services/sfondo.h"
#include "ui_tfrmwebcam.h"

#include <QImage>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace {

// How the card opens this screen: built afresh over the card, with the card's marker.
void ApriSullaScheda(QWidget *scheda, const std::function<void(const QImage &)> &importa)
{
    TfrmWebCam webcam(scheda);
    webcam.ImpostaMarcatore(TfrmWebCam::MarcatoreDipendenti());
    QObject::connect(&webcam, &TfrmWebCam::fotoImportata, scheda, importa);
    webcam.exec();
}

// Runs when the module is loaded, or at start in a program that links this screen directly.
const bool g_registrato = (AperturaWebcam::Registra(&ApriSullaScheda), true);

} // namespace

TfrmWebCam::TfrmWebCam(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmWebCam>()), m_camCamera(SorgenteFotogrammi::Crea())
{
    m_ui->setupUi(this);
    ImpostaSfondoSfumato(this, QColor(0x4F, 0x73, 0x97));
    InvioSoloSulPulsante(this);

    // Frames may come on the source's own thread; the default connection then queues them to
    // this screen's thread, where they are converted. The count of frames on their way is kept on
    // the source's side, so that a busy screen converts only the newest instead of falling ever
    // further behind the camera.
    connect(
        m_camCamera.get(), &SorgenteFotogrammi::fotogramma, this, [this] { ++m_inArrivo; },
        Qt::DirectConnection);
    connect(
        m_camCamera.get(), &SorgenteFotogrammi::fotogramma, this, &TfrmWebCam::camCameraSampleBufferReady);
    connect(m_camCamera.get(), &SorgenteFotogrammi::guasto, this, &TfrmWebCam::camCameraGuasto);

    connect(m_ui->btnAccendi, &QPushButton::clicked, this, &TfrmWebCam::btnAccendiClick);
    connect(m_ui->btnSpegni, &QPushButton::clicked, this, &TfrmWebCam::btnSpegniClick);
    connect(m_ui->btnCattura, &QPushButton::clicked, this, &TfrmWebCam::btnCatturaClick);
    connect(m_ui->btnSalvaFotogramma, &QPushButton::clicked, this, &TfrmWebCam::btnSalvaFotogrammaClick);
    connect(m_ui->btnImportaFoto, &QPushButton::clicked, this, &TfrmWebCam::btnImportaFotoClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &TfrmWebCam::btnCloseClick);

    FormCreate();
}

TfrmWebCam::~TfrmWebCam()
{
    SpegniCamera();
}

void TfrmWebCam::FormCreate()
{
    ImpostaFormati();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(807, 405);

    const QSize area = m_ui->imgTarget->size();
    m_ui->imgBianco->setPixmap(QPixmap::fromImage(FigureFoto::Segnaposto(area * 2)));
    m_ui->imgTarget->ImpostaFoto(m_ui->imgBianco->pixmap().toImage());
    m_ui->imgCamera->ImpostaFoto(FigureFoto::WebcamSpenta(area * 2));
}

void TfrmWebCam::ImpostaMarcatore(const QString &marcatore)
{
    m_ui->lblMemory->setText(marcatore);
}

void TfrmWebCam::done(int risultato)
{
    SpegniCamera();
    QDialog::done(risultato);
}

void TfrmWebCam::reject() { }

void TfrmWebCam::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        CentraSulChiamante(this, parentWidget());
    QDialog::showEvent(event);
}

void TfrmWebCam::SpegniCamera()
{
    m_accesa = false;
    if (m_camCamera)
        m_camCamera->Spegni();
}

void TfrmWebCam::btnAccendiClick()
{
    if (m_accesa)
        return;
    if (!m_camCamera->Accendi()) {
        m_ui->imgCamera->ImpostaAvviso(AvvisoNessunaWebcam());
        return;
    }
    m_ui->imgCamera->ImpostaAvviso(QString());
    m_accesa = true;
}

void TfrmWebCam::btnSpegniClick()
{
    SpegniCamera();
}

void TfrmWebCam::camCameraGuasto()
{
    SpegniCamera();
    m_ui->imgCamera->ImpostaAvviso(AvvisoGuasto());
}

void TfrmWebCam::camCameraSampleBufferReady(const QVideoFrame &frame)
{
    // A newer frame is already queued behind this one.
    if (--m_inArrivo > 0)
        return;
    if (!m_accesa)
        return;
    const QImage immagine = frame.toImage();
    // A frame that cannot be converted leaves the live picture as it was.
    if (immagine.isNull())
        return;
    m_ui->imgCamera->ImpostaFoto(immagine);
}

void TfrmWebCam::btnCatturaClick()
{
    // A copy of its own: later frames replace the live picture, never this one.
    m_ui->imgTarget->ImpostaFoto(m_ui->imgCamera->Foto().copy());
}

void TfrmWebCam::btnSalvaFotogrammaClick()
{
    // The card's own save dialog and warning; a failed save keeps the captured frame, so the
    // user can try again somewhere else.
    FotoScheda::SalvaSuDisco(this, m_ui->imgTarget->Foto());
}

void TfrmWebCam::btnImportaFotoClick()
{
    SpegniCamera();
    if (Trim(m_ui->lblMemory->text()) != MarcatoreDipendenti())
        return;
    emit fotoImportata(m_ui->imgTarget->Foto());
    accept();
}

void TfrmWebCam::btnCloseClick()
{
    SpegniCamera();
    done(QDialog::Rejected);
}
