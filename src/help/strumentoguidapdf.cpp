// Build step: writes the PDF manual from the help texts.

#include "help/guidapdf.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Run by the build, where there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: orvalda_guidapdf <output.pdf>\n";
        return 2;
    }
    if (!ScriviGuidaPdf(args.at(1))) {
        err << "Cannot write " << args.at(1) << '\n';
        return 1;
    }
    return 0;
}
