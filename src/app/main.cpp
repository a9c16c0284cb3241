#include "app/formati.h"
#include "card/tfrmdipendenti.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orvalda"_s);
    QApplication::setApplicationDisplayName(u"Orvalda"_s);

    QTranslator qtItaliano;
    if (qtItaliano.load(QLocale(QLocale::Italian, QLocale::Italy), u"qtbase"_s, u"_"_s,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItaliano);
    ImpostaFormati();

    TfrmDipendenti card;
    card.showMaximized();
    return QApplication::exec();
}
