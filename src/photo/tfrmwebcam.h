#pragma once

#include <QDialog>
#include <QImage>
#include <QVideoFrame>
#include <atomic>
#include <memory>

namespace Ui {
class TfrmWebCam;
}
class SorgenteFotogrammi;

// Takes a worker's photo with the computer's camera: the live picture on the left, the frame
// frozen by "Cattura foto" on the right, which can be saved to a file or put on the card. Built
// afresh by the card for each showing; the card writes its marker with ImpostaMarcatore(),
// connects fotoImportata() and runs exec(). However the screen closes, the camera is left off.
//
// Frames come from a SorgenteFotogrammi (SorgenteFotogrammi::Crea()) on the source's thread and
// are converted into the live picture on the user-interface thread only.
class TfrmWebCam final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmWebCam)

public:
    explicit TfrmWebCam(QWidget *parent = nullptr);
    ~TfrmWebCam() override;

    // The marker of the employee card, the one caller that may receive a picture.
    static QString MarcatoreDipendenti() { return QStringLiteral("euro_01"); }
    void ImpostaMarcatore(const QString &marcatore);

    // A fixed dialog closes only through its own buttons: Escape and the window manager's close
    // do nothing.
    void reject() override;

    // What the user reads in the live panel when the camera cannot be used.
    static QString AvvisoNessunaWebcam()
    {
        return QStringLiteral("Nessuna webcam trovata su questo computer.");
    }
    static QString AvvisoGuasto()
    {
        return QStringLiteral("La webcam non risponde: è scollegata o in uso da un altro programma.");
    }

signals:
    // "Importa foto in scheda" on a screen opened by the card: the captured frame (or the
    // placeholder when nothing was captured). The screen closes right after.
    void fotoImportata(const QImage &foto);

protected:
    void done(int risultato) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void btnAccendiClick();
    void btnSpegniClick();
    void camCameraSampleBufferReady(const QVideoFrame &frame);
    void camCameraGuasto();
    void btnCatturaClick();
    void btnSalvaFotogrammaClick();
    void btnImportaFotoClick();
    void btnCloseClick();
    void SpegniCamera();

    std::unique_ptr<Ui::TfrmWebCam> m_ui;
    std::unique_ptr<SorgenteFotogrammi> m_camCamera;
    // Frames still on their way when the camera is switched off are dropped.
    bool m_accesa = false;
    // Frames sent by the source and not yet taken up here; written on both threads.
    std::atomic<int> m_inArrivo {0};
};
