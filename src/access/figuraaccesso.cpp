#include "access/figuraaccesso.h"

#include <QPainter>
#include <QSvgRenderer>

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
