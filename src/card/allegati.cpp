#include "card/allegati.h"

#include "common/cartelle.h"
#include "common/sostituzione.h"
#include "common/testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Allegati {

QString Cartella()
{
    return Cartelle::NelProgramma(u"Documenti_Allegati"_s) + QDir::separator();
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
    if (destinazione.isEmpty() || !Sostituzione::CreaCartella(Cartella()))
        return false;
    // Choosing a file that is already the attachment itself leaves it as it is.
    const QFileInfo da(origine);
    const QFileInfo a(destinazione);
    if (a.exists() && da.canonicalFilePath() == a.canonicalFilePath())
        return da.isFile();

    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly))
        return false;
    // Replaced whole and durably.
    Sostituzione copia(destinazione);
    if (!copia.Apri())
        return false;
    // In pieces: an attachment may be a large scan.
    QByteArray blocco;
    constexpr qint64 kBlocco = 1 << 20;
    for (;;) {
        blocco = sorgente.read(kBlocco);
        if (blocco.isEmpty())
            break;
        if (!copia.Scrivi(blocco))
            return false;
    }
    if (sorgente.error() != QFileDevice::NoError || !sorgente.atEnd())
        return false;
    return copia.Conferma();
}

} // namespace Allegati
