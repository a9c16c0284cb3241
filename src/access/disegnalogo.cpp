// Build step: draws the login's picture at its own size, as the login would, and writes its
// pixels as they are in memory (premultiplied ARGB, 32 bits a pixel, rows one after the other),
// which the program carries in its resources. The first window of the program then copies the
// pixels instead of parsing and drawing the SVG's outlines, or decoding an image file (which
// would also make Qt look through its image format plugins), at every start.
//
//   orvalda_disegnalogo <picture.svg> <device pixels per logical pixel> <out>

#include "access/figuraaccesso.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    bool ok = false;
    const qreal rapporto = argomenti.size() == 4 ? argomenti.at(2).toDouble(&ok) : 0;
    if (!ok || rapporto <= 0) {
        std::fputs("usage: orvalda_disegnalogo <picture.svg> <pixel ratio> <out>\n", stderr);
        return 2;
    }
    const QImage figura = DisegnaLogoAccesso(argomenti.at(1), DimensioneLogoAccesso(), rapporto);
    QFile uscita(argomenti.at(3));
    const auto byte = static_cast<qint64>(figura.sizeInBytes());
    if (figura.isNull() || figura.bytesPerLine() != figura.width() * 4 || !uscita.open(QIODevice::WriteOnly)
        || uscita.write(reinterpret_cast<const char *>(figura.constBits()), byte) != byte
        || !uscita.flush()) {
        std::fprintf(stderr, "orvalda_disegnalogo: cannot write %s\n", qPrintable(argomenti.at(3)));
        return 1;
    }
    return 0;
}
