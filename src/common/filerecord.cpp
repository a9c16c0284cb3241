#include "common/filerecord.h"

#include <QFile>

#if defined(Q_OS_WIN)
#include <io.h>
#elif defined(Q_OS_UNIX)
#include <unistd.h>
#endif

bool ApriFileRecord(QFile &f, QString &errore)
{
    if (f.open(QIODevice::ReadWrite))
        return true;
    errore = f.errorString();
    return false;
}

std::optional<QByteArray> LeggiRecordInteri(QFile &f, int dimensione, QString &errore)
{
    const qint64 utili = (f.size() / dimensione) * dimensione;
    QByteArray dati = f.read(utili);
    if (dati.size() != utili) {
        errore = f.errorString();
        return std::nullopt;
    }
    return dati;
}

bool ScriviRecord(QFile &f, qint64 offset, const QByteArray &dati, QString &errore)
{
    if (!f.seek(offset) || f.write(dati) != dati.size() || !SalvaSuDisco(f)) {
        errore = f.errorString();
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        errore = f.errorString();
        return false;
    }
    return true;
}

bool SalvaSuDisco(QFile &f)
{
    if (!f.flush())
        return false;
#if defined(Q_OS_WIN)
    return _commit(f.handle()) == 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(f.handle()) == 0;
#else
    return true;
#endif
}
