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

} // namespace

void Registra(Apritore apritore)
{
    g_apritore = apritore;
}

QString NomeModulo()
{
    return u"orvalda_webcam.so"_s;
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
            const QString percorso = QDir(cartella).filePath(NomeModulo());
            if (!QFileInfo::exists(percorso))
                continue;
            // Loading runs the module's registration; the module stays loaded for the whole run.
            QLibrary modulo(percorso);
            if (modulo.load() && g_apritore)
                break;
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
