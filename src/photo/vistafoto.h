#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture drawn scaled up or down to fit the widget with its proportions kept, centred. The
// picture is kept at its own size; what is drawn is rebuilt only when the picture or the size
// changes. An optional notice line is drawn over it (the webcam's "no camera" line).
class VistaFoto final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VistaFoto)

public:
    explicit VistaFoto(QWidget *parent = nullptr);
    ~VistaFoto() override;

    void ImpostaFoto(const QImage &foto);
    // The picture at its own size, as it was given.
    QImage Foto() const { return m_foto; }

    // A short line drawn in a band across the middle; empty removes it.
    void ImpostaAvviso(const QString &testo);
    QString Avviso() const { return m_avviso; }

    // Where the picture lands inside the widget.
    QRect AreaDisegno() const;

signals:
    // A new picture was set; emitted on the thread that set it.
    void fotoCambiata();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_foto;
    QString m_avviso;
    QPixmap m_vista;
};
