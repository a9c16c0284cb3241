// Build step: draws the login's picture at its own size, as the login would, into a PNG that the
// program carries in its resources. The first window of the program then decodes a small PNG
// instead of parsing and drawing the SVG's outlines at every start.
//
//   orvalda_disegnalogo <picture.svg> <device pixels per logical pixel> <out.png>

#include "access/figuraaccesso.h"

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
        std::fputs("usage: orvalda_disegnalogo <picture.svg> <pixel ratio> <out.png>\n", stderr);
        return 2;
    }
    const QImage figura = DisegnaLogoAccesso(argomenti.at(1), DimensioneLogoAccesso(), rapporto);
    if (figura.isNull() || !figura.save(argomenti.at(3), "PNG")) {
        std::fprintf(stderr, "orvalda_disegnalogo: cannot write %s\n", qPrintable(argomenti.at(3)));
        return 1;
    }
    return 0;
}
