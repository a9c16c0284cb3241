#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The login's picture without the password in its box, drawn from its SVG. Shared by the program
// and by the build step that draws it once, ahead of time, at the login's own size
// (orvalda_disegnalogo), so that both give the same pixels.

// Where the picture's SVG is, in the program's resources.
QString SvgLogoAccesso();
// The size the login shows the picture at.
QSize DimensioneLogoAccesso();

// Draws `svg` on a transparent image of `dimensione` logical pixels at `rapportoPixel` device
// pixels each, the way the login draws it.
QImage DisegnaLogoAccesso(const QString &svg, QSize dimensione, qreal rapportoPixel);

// The picture as the build step wrote it: `pixel` holds the premultiplied ARGB pixels of an image
// of `dimensione` logical pixels at `rapportoPixel`. A null image when the size does not match.
QImage LogoAccessoDaPixel(const QByteArray &pixel, QSize dimensione, qreal rapportoPixel);
