#include "photo/aperturawebcam.h"

#include "services/messaggi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

using namespace Qt::StringLiterals;

namespace AperturaWebcam {

namespace {

// Constant-initialised, so a registration made while the program's own static objects are
// still being built is never lost.
Apritore g_apritore = nullptr;

// True when `cartella` holds a file that QLibrary would take for the module on this platform.
bool PresenteIn(const QString &cartella)
{
    const QDir dir(cartella);
    const QStringList nomi
        = dir.entryList({NomeModulo() + u".*"_s, u"lib"_s + NomeModulo() + u".*"_s}, QDir::Files);
    for (const QString &nome : nomi) {
        if (QLibrary::isLibrary(nome))
            return true;
    }
    return false;
}

} // namespace

void Registra(Apritore apritore)
{
    g_apritore = apritore;
}

QString NomeModulo()
{
    // Without the platform's suffix: QLibrary adds .so, .dll or .dylib itself.
    return u"orvalda_webcam"_s;
}

QStringList CartelleModulo()
{
    const QString programma = QCoreApplication::applicationDirPath();
    return {programma, QDir::cleanPath(programma + u"/../"_s + QStringLiteral(ORVALDA_MODULI))};
}

void Apri(QWidget *scheda, const std::function<void(const QImage &)> &importa)
{
    if (!g_apritore) {
        QString errori;
        const QStringList cartelle = CartelleModulo();
        for (const QString &cartella : cartelle) {
            // Loading runs the module's registration; the module stays loaded for the whole run.
            QLibrary modulo(QDir(cartella).filePath(NomeModulo()));
            if (modulo.load() && g_apritore)
                break;
            // A folder without the module is no error of its own: the next one may hold it.
            if (!PresenteIn(cartella))
                continue;
            errori += u"\r\n"_s + modulo.errorString();
        }
        if (!g_apritore) {
            if (errori.isEmpty())
                errori = u"\r\n"_s
                    + QDir::toNativeSeparators(QDir(cartelle.constFirst()).filePath(NomeModulo()));
            Messaggi::Errore(scheda,
                u"Attenzione: la webcam non può essere usata, perché manca o non può essere "
                u"caricata una parte del programma:\r\n"_s
                    + errori);
            return;
        }
    }
    g_apritore(scheda, importa);
}

} // namespace AperturaWebcam
