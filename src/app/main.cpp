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

    QTranslator qtItaliano;
    if (qtItaliano.load(QLocale(QLocale::Italian, QLocale::Italy), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItaliano);
    ImpostaFormati();

    TfrmDipendenti card;
    // Until the launcher exists the program opens on the card, and leaving the card ends it.
    QObject::connect(&card, &TfrmDipendenti::chiusa, &app, &QCoreApplication::quit);
    card.showMaximized();
    return QApplication::exec();
}
