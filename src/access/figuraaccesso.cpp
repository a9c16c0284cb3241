/*
 * Draws the login picture from its SVG on a transparent premultiplied ARGB image, or rebuilds that
 * image from pixel bytes written ahead of time. Both paths size the image as logical size times
 * pixel ratio.
 */
#include "access/figuraaccesso.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

using namespace Qt::StringLiterals;

QString SvgLogoAccesso()
{
    return u":/access/password_logo.svg"_s;
}

QSize DimensioneLogoAccesso()
{
    return {352, 218};
}

QImage DisegnaLogoAccesso(const QString &svg, QSize dimensione, qreal rapportoPixel)
{
    QImage figura(dimensione * rapportoPixel, QImage::Format_ARGB32_Premultiplied);
    figura.setDevicePixelRatio(rapportoPixel);
    figura.fill(Qt::transparent);
    QSvgRenderer disegno(svg);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    disegno.render(&p, QRectF(QPointF(0, 0), dimensione));
    return figura;
}

QImage LogoAccessoDaPixel(const QByteArray &pixel, QSize dimensione, qreal rapportoPixel)
{
    QImage figura(dimensione * rapportoPixel, QImage::Format_ARGB32_Premultiplied);
    // A byte count or row stride that differs means the bytes were made for another size or ratio,
    // so a null image is returned.
    if (figura.isNull() || figura.sizeInBytes() != pixel.size()
        || figura.bytesPerLine() != figura.width() * 4)
        return {};
    std::memcpy(figura.bits(), pixel.constData(), static_cast<size_t>(pixel.size()));
    figura.setDevicePixelRatio(rapportoPixel);
    return figura;
}
