#pragma once

#include "photo/sorgentefotogrammi.h"

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

// The computer's default camera through Qt Multimedia, with its default format. The camera is
// looked for each time it is switched on, so one plugged in while the webcam screen is open is
// found by the next "Accendi webcam". Frames come on the multimedia backend's own thread.
class FotocameraQt final : public SorgenteFotogrammi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FotocameraQt)

public:
    explicit FotocameraQt(QObject *parent = nullptr);
    ~FotocameraQt() override;

    bool Accendi() override;
    void Spegni() override;

private:
    std::unique_ptr<QMediaCaptureSession> m_sessione;
    std::unique_ptr<QVideoSink> m_destinazione;
    std::unique_ptr<QCamera> m_camera;
};
