#include "photo/tfrmwebcam.h"

#include "common/testo.h"
#include "photo/figurefoto.h"
#include "photo/sorgentefotogrammi.h"
#include "services/dialoghifile.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "ui_tfrmwebcam.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

constexpr int kQualitaJpeg = 90;

// Writes the picture in the format that the file's extension names. The file is replaced only
// once the new one is written whole.
bool ScriviImmagine(const QString &percorso, const QImage &foto)
{
    const QByteArray formato = QFileInfo(percorso).suffix().toLower().toLatin1();
    if (foto.isNull() || formato.isEmpty() || !QImageWriter::supportedImageFormats().contains(formato))
        return false;
    QImage daScrivere = foto;
    // JPEG has no transparency: lay a picture with an alpha channel on white first.
    if ((formato == "jpg" || formato == "jpeg") && foto.hasAlphaChannel()) {
        daScrivere = QImage(foto.size(), QImage::Format_RGB32);
        daScrivere.fill(Qt::white);
        QPainter p(&daScrivere);
        p.drawImage(0, 0, foto);
    }
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter scrittore(&file, formato);
    if (formato == "jpg" || formato == "jpeg")
        scrittore.setQuality(kQualitaJpeg);
    if (!scrittore.write(daScrivere)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

TfrmWebCam::TfrmWebCam(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmWebCam>()), m_camCamera(SorgenteFotogrammi::Crea())
{
    m_ui->setupUi(this);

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
    DialoghiFile::Richiesta richiesta;
    richiesta.tipo = DialoghiFile::Tipo::Salva;
    richiesta.titolo = u"Selezionare la cartella in cui si desidera salvare il file Jpeg."_s;
    richiesta.tipiFile = {{u"File Jpeg (*.jpg)"_s, {u"*.jpg"_s}}};
    richiesta.nomeProposto = u"Foto.jpg"_s;
    richiesta.suffissoPredefinito = u"jpg"_s;
    richiesta.chiediSovrascrittura = true;
    const QString percorso = DialoghiFile::Mostra(this, richiesta);
    if (percorso.isEmpty())
        return;
    // The captured frame stays, so the user can try again somewhere else.
    if (!ScriviImmagine(percorso, m_ui->imgTarget->Foto())) {
        Messaggi::Avviso(this,
            u"Attenzione: il sistema non permette di salvare la foto nel file indicato.\n\r\n\r"
            u"Accertarsi di possedere i privilegi di scrittura nella cartella scelta e che il nome "
            u"del file termini con .jpg."_s);
    }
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
    reject();
}
