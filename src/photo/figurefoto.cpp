/*
 * Renders bundled SVG pictures to images of a requested size. Each public function only names its
 * resource for the shared Disegna.
 */
#include "photo/figurefoto.h"

#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace FigureFoto {

namespace {
QImage Disegna(const QString &risorsa, QSize limite)
{
    QSvgRenderer svg(risorsa);
    // Scaled to fit the limit, proportions kept: a 100 by 50 drawing in a 400 by 400 limit gives
    // 400 by 200.
    const QSize dimensione = svg.defaultSize().scaled(limite, Qt::KeepAspectRatio);
    QImage figura(dimensione, QImage::Format_RGB32);
    // Filled with white first, since RGB32 has no transparency.
    figura.fill(Qt::white);
    QPainter p(&figura);
    svg.render(&p);
    return figura;
}
} // namespace

QImage Segnaposto(QSize limite)
{
    return Disegna(u":/card/segnaposto.svg"_s, limite);
}

QImage WebcamSpenta(QSize limite)
{
    return Disegna(u":/photo/webcam_spenta.svg"_s, limite);
}

} // namespace FigureFoto
