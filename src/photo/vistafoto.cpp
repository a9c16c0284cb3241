/*
 * Keeps a picture and an optional notice, and paints the picture fitted and centred with the
 * notice in a band over it. ImpostaFoto() and resizeEvent() drop the cached pixmap. paintEvent()
 * rebuilds it on demand, so the smooth rescale runs at most once for each picture and size.
 */
#include "photo/vistafoto.h"

#include <QPainter>
#include <QResizeEvent>

VistaFoto::VistaFoto(QWidget *parent) : QWidget(parent) { }

VistaFoto::~VistaFoto() = default;

void VistaFoto::ImpostaFoto(const QImage &foto)
{
    m_foto = foto;
    m_vista = QPixmap();
    update();
    emit fotoCambiata();
}

void VistaFoto::ImpostaAvviso(const QString &testo)
{
    m_avviso = testo;
    setAccessibleDescription(testo);
    update();
}

QRect VistaFoto::AreaDisegno() const
{
    // A null picture gives an empty rectangle, which paintEvent() takes as nothing to draw.
    if (m_foto.isNull())
        return {};
    // Example: a 640×480 picture in a 400×400 widget scales to 400×300 and lands at (0, 50).
    const QSize dimensione = m_foto.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(
        QPoint((width() - dimensione.width()) / 2, (height() - dimensione.height()) / 2), dimensione);
}

void VistaFoto::resizeEvent(QResizeEvent *event)
{
    m_vista = QPixmap();
    QWidget::resizeEvent(event);
}

void VistaFoto::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect area = AreaDisegno();
    if (!area.isEmpty()) {
        // A smooth scaling of a large photo is slow: do it once per picture and size.
        const qreal rapporto = devicePixelRatioF();
        if (m_vista.isNull()) {
            // Scaling to the area times the device pixel ratio keeps high-density screens sharp: a
            // 400×300 area at ratio 2 becomes an 800×600 pixmap, drawn in 400×300 logical pixels.
            m_vista = QPixmap::fromImage(
                m_foto.scaled(area.size() * rapporto, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            m_vista.setDevicePixelRatio(rapporto);
        }
        p.drawPixmap(area.topLeft(), m_vista);
    }
    if (!m_avviso.isEmpty()) {
        QFont carattere = font();
        carattere.setBold(true);
        p.setFont(carattere);
        const int altezza = p.fontMetrics().height() * 3;
        // The band is three text lines high, spans the full width and is centred vertically,
        // whatever the picture's area.
        const QRect fascia(0, (height() - altezza) / 2, width(), altezza);
        p.fillRect(fascia, QColor(23, 50, 77, 200));
        p.setPen(Qt::white);
        p.drawText(fascia.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, m_avviso);
    }
}
