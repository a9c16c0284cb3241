#include "access/schermiaccesso.h"

#include "access/figuraaccesso.h"
#include "access/password.h"

#include <QFont>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <QWidget>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QPixmap Vuota(QSize dimensione, qreal rapportoPixel)
{
    QPixmap pm(dimensione * rapportoPixel);
    pm.setDevicePixelRatio(rapportoPixel);
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

Qt::WindowFlags FinestraFissa()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

QImage FiguraLogoAccesso(QSize dimensione, qreal rapportoPixel)
{
    // Drawn at build time for the login's own size on ordinary and double-density screens; any
    // other size or density is drawn from the SVG now.
    if (dimensione == DimensioneLogoAccesso() && (rapportoPixel == 1 || rapportoPixel == 2)) {
        // Stored uncompressed: the pixels are read where the executable has them.
        const QResource pixel(u":/access/password_logo_%1x.argb"_s.arg(qRound(rapportoPixel)));
        QImage pronta = pixel.compressionAlgorithm() == QResource::NoCompression
            ? LogoAccessoDaPixel(QByteArray::fromRawData(reinterpret_cast<const char *>(pixel.data()),
                                     static_cast<qsizetype>(pixel.size())),
                dimensione, rapportoPixel)
            : LogoAccessoDaPixel(pixel.uncompressedData(), dimensione, rapportoPixel);
        if (!pronta.isNull())
            return pronta;
    }
    return DisegnaLogoAccesso(SvgLogoAccesso(), dimensione, rapportoPixel);
}

QPixmap LogoAccesso(QSize dimensione, qreal rapportoPixel)
{
    QImage figura = FiguraLogoAccesso(dimensione, rapportoPixel);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The picture is drawn for 352 x 218; the password goes in the lower half of its white box.
    const qreal sx = dimensione.width() / 352.0;
    const qreal sy = dimensione.height() / 218.0;
    const QRectF box(14 * sx, 184 * sy, 324 * sx, 26 * sy);
    QFont f(u"Verdana"_s);
    f.setPixelSize(qRound(17 * sy));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x8B, 0x00, 0x00));
    const QString testo
        = p.fontMetrics().elidedText(PasswordPrimoAccesso(), Qt::ElideRight, int(box.width()) - 16);
    p.drawText(box, Qt::AlignCenter, testo);
    p.end();
    return QPixmap::fromImage(std::move(figura));
}

QPixmap LogoCambiaPassword(QSize dimensione, qreal rapportoPixel)
{
    QPixmap pm = Vuota(dimensione, rapportoPixel);
    QSvgRenderer svg(u":/access/cambiapassword_logo.svg"_s);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), dimensione));
    return pm;
}
