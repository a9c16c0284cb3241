#include "app/cartelladati.h"
#include "app/rigacomando.h"
#include "app/schermate.h"
#include "backup/copiauscita.h"
#include "services/formati.h"
#include "services/messaggi.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // --help, --version and a mistyped option answer before any window or display is needed.
    {
        QStringList argomenti;
        for (int i = 0; i < argc; ++i)
            argomenti.append(QString::fromLocal8Bit(argv[i]));
        const RigaDiComando::Esito esito = RigaDiComando::Esamina(argomenti);
        if (esito.azione != RigaDiComando::Azione::Avvia) {
            const bool errore = esito.azione == RigaDiComando::Azione::Errore;
            std::fputs(esito.testo.toLocal8Bit().constData(), errore ? stderr : stdout);
            return errore ? 2 : 0;
        }
    }

    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orvalda"_s);
    // Ties the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(u"it.orvalda.Orvalda"_s);
    // The program ends when the user leaves the login or the launcher, not when a window happens to be the
    // last one on the screen while the screens change places.
    QApplication::setQuitOnLastWindowClosed(false);

    QTranslator qtItaliano;
    if (qtItaliano.load(QLocale(QLocale::Italian, QLocale::Italy), u"qtbase"_s, u"_"_s,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtItaliano);
    ImpostaFormati();
    Messaggi::AvvisaGiornaliEstranei();

    // Where the data lives: given, found beside the executable, saved, or asked once.
    if (!CartellaDatiAllAvvio())
        return 0;

    // The long-lived screens, built once; the program starts at the login and ends when the login
    // or the launcher is left, whatever screens are hidden.
    Schermate schermate;
    QObject::connect(&schermate, &Schermate::fine, &app, &QCoreApplication::quit);
    schermate.Avvia();
    const int esito = QApplication::exec();
    // The automatic copy, when asked for, once every screen has let go of the files.
    CopiaAllUscita(nullptr);
    return esito;
}
