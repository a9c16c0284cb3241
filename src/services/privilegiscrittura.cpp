/*
 * Picks the write-privilege advice by whether the data folder is the program's own folder.
 */
#include "services/privilegiscrittura.h"

#include "common/cartelle.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Messaggi {

QString PrivilegiScrittura()
{
    // Canonical paths resolve links but are empty for a path that does not exist; in that case the
    // cleaned texts are compared instead.
    const auto stessa = [](const QString &a, const QString &b) {
        const QString ca = QFileInfo(a).canonicalFilePath();
        const QString cb = QFileInfo(b).canonicalFilePath();
        return ca.isEmpty() || cb.isEmpty() ? QDir::cleanPath(a) == QDir::cleanPath(b) : ca == cb;
    };
    const QString dati = Cartelle::Dati();
    if (stessa(dati, Cartelle::Programma()))
        return u"Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma."_s;
    return u"Accertarsi di possedere i privilegi di scrittura nella cartella dei dati "_s
        + QDir::toNativeSeparators(QDir::cleanPath(dati)) + u'.';
}

} // namespace Messaggi
