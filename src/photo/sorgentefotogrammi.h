#pragma once

#include <QObject>
#include <QVideoFrame>
#include <functional>
#include <memory>

// Where the webcam screen gets its live picture from. The shipped program uses the computer's
// default camera (FotocameraQt); tests put in a source of their own that sends frames from a
// thread of its own.
//
// Frames are handed over as they come, on whatever thread the source delivers them; the receiver
// connects to `fotogramma` without forcing a connection type, so each frame is converted on the
// receiver's thread (the user-interface thread) and the source never touches a widget, nor waits
// for the user interface.
class SorgenteFotogrammi : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SorgenteFotogrammi)

public:
    explicit SorgenteFotogrammi(QObject *parent = nullptr);
    ~SorgenteFotogrammi() override;

    // Starts delivering frames. False when there is no camera to switch on; the source then stays
    // off. Switching on a source that is on does nothing.
    virtual bool Accendi() = 0;
    // Stops delivering frames; a frame already on its way may still arrive afterwards.
    virtual void Spegni() = 0;

    // The source of a new webcam screen: the one made by the factory a test installed, or the
    // computer's camera.
    static std::unique_ptr<SorgenteFotogrammi> Crea();
    // Tests install a factory; an empty function restores the real camera.
    using Fabbrica = std::function<std::unique_ptr<SorgenteFotogrammi>()>;
    static void ImpostaFabbrica(Fabbrica fabbrica);

signals:
    // A new frame. May be emitted on any thread.
    void fotogramma(const QVideoFrame &frame);
    // The camera stopped by itself after switching on (unplugged, taken by another program).
    // Emitted on the source's own thread.
    void guasto();
};
