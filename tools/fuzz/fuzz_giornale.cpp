// The journal of a stopped save, damaged in any way, beside an archive: opening the archive plays
// it back or drops it, never reads or writes outside what it should, and leaves no journal behind.
#include "common/filerecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDimensione = 16;

void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dati) != dati.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(u"archivio.pro"_s);
    const QString giornale = FileRecord::PercorsoGiornale(percorso);
    Scrivi(percorso, QByteArray(3 * kDimensione, 'a'));
    Scrivi(giornale, QByteArray(reinterpret_cast<const char *>(dati), qsizetype(n)));

    FileRecord f(percorso, kDimensione);
    if (f.Apri(FileRecord::Uso::Lettura)) {
        if (QFile::exists(giornale))
            std::abort();
        if (!f.LeggiTutti())
            std::abort();
    }
    f.Chiudi();
    // Whatever was played back, the next save goes through and lands whole.
    FileRecord w(percorso, kDimensione);
    if (w.Apri(FileRecord::Uso::Scrittura)) {
        const auto numero = w.NumeroRecord();
        const auto nuovo = w.Aggiungi(QByteArray(kDimensione, 'z'));
        if (!numero || !nuovo || *nuovo != *numero + 1 || QFile::exists(giornale))
            std::abort();
    }
    return 0;
}
