// The journal of a stopped save, damaged in any way, beside an archive: opening the archive plays
// it back or drops it, never reads or writes outside what it should, and leaves no journal behind.
// The first byte chooses between the raw bytes as the journal and a journal built from them with
// a correct check, so that well-formed journals with any numbers in them are tried too.
#include "common/filerecord.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDimensione = 16;
constexpr int kRecord = 3;

void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dati) != dati.size())
        std::abort();
}

// The journal's layout: signature, offset, former length, number of kept bytes (64 bits, least
// significant byte first), the kept bytes, and an FNV-1a check of all that.
QByteArray Ben_formato(const QByteArray &resto)
{
    QByteArray numeri = resto.left(24).leftJustified(24, '\0');
    // Small numbers most of the time, so that playback itself is reached.
    for (int i = 0; i < 3; ++i) {
        if (!(quint8(numeri[i * 8 + 7]) & 0x80))
            std::memset(numeri.data() + i * 8 + 1, 0, 7);
    }
    QByteArray vecchi = resto.mid(24);
    const qint64 n = vecchi.size();
    for (int i = 0; i < 8; ++i)
        numeri[16 + i] = quint8(numeri[16 + i]) & 0x80 ? numeri[16 + i] : char(quint64(n) >> (8 * i) & 0xFF);
    QByteArray b = QByteArray("ORVGIO01") + numeri + vecchi;
    quint32 h = 2166136261u;
    for (const char c : std::as_const(b)) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    for (int i = 0; i < 4; ++i)
        b.append(char(h >> (8 * i) & 0xFF));
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    if (n == 0 || n > 4096)
        return 0;
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(u"archivio.pro"_s);
    const QString giornale = FileRecord::PercorsoGiornale(percorso);
    const QByteArray resto(reinterpret_cast<const char *>(dati) + 1, qsizetype(n - 1));
    Scrivi(percorso, QByteArray(kRecord * kDimensione + dati[0] % kDimensione, 'a'));
    Scrivi(giornale, dati[0] & 0x80 ? Ben_formato(resto) : resto);

    FileRecord f(percorso, kDimensione);
    if (!f.Apri(FileRecord::Uso::Lettura) || QFile::exists(giornale))
        std::abort();
    // Played back or not, the file is never longer than before.
    const auto tutti = f.LeggiTutti();
    if (!tutti || tutti->size() > kRecord * kDimensione
        || QFileInfo(percorso).size() > kRecord * kDimensione + 15)
        std::abort();
    f.Chiudi();
    // The next save goes through and lands whole, right after the last whole record.
    FileRecord w(percorso, kDimensione);
    if (!w.Apri(FileRecord::Uso::Scrittura))
        std::abort();
    const auto numero = w.NumeroRecord();
    const auto nuovo = w.Aggiungi(QByteArray(kDimensione, 'z'));
    if (!numero || !nuovo || *nuovo != *numero + 1 || QFile::exists(giornale))
        std::abort();
    return 0;
}
