#include "card/allegati.h"

#include "common/cartelle.h"
#include "common/testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace Allegati {

QString Cartella()
{
    return Cartelle::NeiDati(u"Documenti_Allegati"_s) + QDir::separator();
}

bool NomeSemplice(const QString &nome)
{
    // A record may come from the other platform: both separators count everywhere.
    return !nome.isEmpty() && nome != u"."_s && nome != u".."_s && !nome.contains(u'/')
        && !nome.contains(u'\\') && !nome.contains(QChar(0));
}

QString Percorso(const QString &nome)
{
    const QString n = Trim(nome);
    return NomeSemplice(n) ? Cartella() + n : QString();
}

bool Copia(const QString &origine, const QString &nome)
{
    const QString destinazione = Percorso(nome);
    if (destinazione.isEmpty() || !QDir().mkpath(Cartella()))
        return false;
    // Choosing a file that is already the attachment itself leaves it as it is.
    const QFileInfo da(origine);
    const QFileInfo a(destinazione);
    if (a.exists() && da.canonicalFilePath() == a.canonicalFilePath())
        return da.isFile();

    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly))
        return false;
    QSaveFile copia(destinazione);
    if (!copia.open(QIODevice::WriteOnly))
        return false;
    // In pieces: an attachment may be a large scan.
    QByteArray blocco;
    constexpr qint64 kBlocco = 1 << 20;
    for (;;) {
        blocco = sorgente.read(kBlocco);
        if (blocco.isEmpty())
            break;
        if (copia.write(blocco) != blocco.size()) {
            copia.cancelWriting();
            return false;
        }
    }
    if (sorgente.error() != QFileDevice::NoError || !sorgente.atEnd()) {
        copia.cancelWriting();
        return false;
    }
    return copia.commit();
}

} // namespace Allegati
