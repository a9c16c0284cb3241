#include "photo/fotocameraqt.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoSink>

FotocameraQt::FotocameraQt(QObject *parent) : SorgenteFotogrammi(parent) { }

FotocameraQt::~FotocameraQt()
{
    Spegni();
}

bool FotocameraQt::Accendi()
{
    if (m_camera)
        return true;
    const QCameraDevice dispositivo = QMediaDevices::defaultVideoInput();
    if (dispositivo.isNull())
        return false;

    m_sessione = std::make_unique<QMediaCaptureSession>();
    m_destinazione = std::make_unique<QVideoSink>();
    m_camera = std::make_unique<QCamera>(dispositivo);
    // The sink announces frames on the backend's thread; they are passed on from there as they
    // are, and converted by whoever receives them on its own thread.
    connect(
        m_destinazione.get(), &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame &frame) { emit fotogramma(frame); }, Qt::DirectConnection);
    // Reported once the camera's own signal is over: the receiver switches off, which destroys
    // the camera, and the camera must not be destroyed while it is still emitting.
    connect(
        m_camera.get(), &QCamera::errorOccurred, this,
        [this](QCamera::Error errore) {
            // Not for a camera already switched off meanwhile.
            if (errore != QCamera::NoError && m_camera)
                emit guasto();
        },
        Qt::QueuedConnection);
    m_sessione->setVideoSink(m_destinazione.get());
    m_sessione->setCamera(m_camera.get());
    m_camera->start();
    return true;
}

void FotocameraQt::Spegni()
{
    if (!m_camera)
        return;
    // No frame may reach this object once it starts to let go of the camera.
    disconnect(m_destinazione.get(), nullptr, this, nullptr);
    m_camera->stop();
    m_sessione->setCamera(nullptr);
    m_sessione->setVideoSink(nullptr);
    m_camera.reset();
    m_sessione.reset();
    m_destinazione.reset();
}
