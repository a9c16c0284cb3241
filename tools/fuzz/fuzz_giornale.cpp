// The journal of a stopped save, crafted in any way, beside a real archive: opening the archive
// plays it back or sets it aside, never reads or writes outside what it should, never changes a
// byte before the file's last record, never makes the file longer, and leaves no journal behind.
// A pipe or a link in the journal's place makes the opening fail at once and changes nothing.
//
// The first byte chooses the shape: the raw bytes as the journal; a journal built from them with
// a correct check and any numbers in it; a journal of a save of the last record (an append or a
// rewrite) with the record torn as the input says and its figures or bytes possibly made stale,
// foreign or overflowing; a symbolic link; a named pipe. The records before the last are fresh
// random bytes at every run, so that no input can describe them.
#include "common/filerecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/stat.h>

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

QByteArray Contenuto(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Metti64(QByteArray &b, qint64 v)
{
    for (int i = 0; i < 8; ++i)
        b.append(char(quint64(v) >> (8 * i) & 0xFF));
}

// The journal's layout: signature, offset, former length, number of kept bytes, number of written
// bytes (64 bits, least significant byte first), the kept bytes, the written bytes, and an
// FNV-1a check of all that.
QByteArray Chiudi(QByteArray b)
{
    quint32 h = 2166136261u;
    for (const char c : std::as_const(b)) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    for (int i = 0; i < 4; ++i)
        b.append(char(h >> (8 * i) & 0xFF));
    return b;
}

QByteArray Ben_formato(const QByteArray &resto)
{
    QByteArray numeri = resto.left(32).leftJustified(32, '\0');
    // Small numbers most of the time, so that playback itself is reached.
    for (int i = 0; i < 4; ++i) {
        if (!(quint8(numeri[i * 8 + 7]) & 0x80))
            std::memset(numeri.data() + i * 8 + 1, 0, 7);
    }
    const QByteArray dati = resto.mid(32);
    return Chiudi(QByteArray("ORVGIO02") + numeri + dati);
}

// Takes bytes from the input, zeros once it runs out.
struct Lettore
{
    const QByteArray &b;
    qsizetype i = 0;
    quint8 Byte() { return i < b.size() ? quint8(b[i++]) : 0; }
    QByteArray Bytes(qsizetype n)
    {
        QByteArray r = b.mid(i, n).leftJustified(n, '\0');
        i += n;
        return r;
    }
};

// A save of the last record stopped somewhere: the journal it wrote and the file as it left it,
// then, as the input says, made stale, foreign or absurd.
QByteArray Fermato(Lettore &in, QByteArray &file)
{
    const bool aggiunta = in.Byte() & 1;
    const qint64 intera = file.size() / kDimensione * kDimensione;
    const qint64 offset = aggiunta ? intera : intera - kDimensione;
    const qint64 lunghezza = file.size();
    QByteArray vecchi = file.mid(offset, kDimensione);
    const QByteArray nuovi = in.Bytes(kDimensione);
    // Each byte of the record: old, new, or (past the old end) not written yet.
    const quint8 scritti = in.Byte() % (kDimensione + 1);
    const quint16 quali = quint16(in.Byte() | in.Byte() << 8);
    for (int i = 0; i < scritti; ++i) {
        if (!(quali >> i & 1))
            continue;
        while (file.size() <= offset + i)
            file.append('\0');
        file[offset + i] = nuovi[i];
    }
    qint64 o = offset;
    qint64 l = lunghezza;
    const quint8 guasto = in.Byte();
    if (guasto & 1) // stale: another length
        l += qint64(qint8(in.Byte()));
    if (guasto & 2) // overflowing: high bits in the offset or the length
        (in.Byte() & 1 ? o : l) ^= qint64(quint64(in.Byte() | 0x40) << 56);
    if (guasto & 4) // foreign: other old bytes
        vecchi = in.Bytes(vecchi.size());
    if (guasto & 8) // another record
        o += kDimensione * qint64(qint8(in.Byte()) % 4);
    QByteArray b("ORVGIO02");
    Metti64(b, o);
    Metti64(b, l);
    Metti64(b, vecchi.size());
    Metti64(b, nuovi.size());
    return Chiudi(b + vecchi + nuovi);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    if (n == 0 || n > 4096)
        return 0;
    static QTemporaryDir cartella;
    static std::mt19937 caso {std::random_device {}()};
    const QString percorso = cartella.filePath(u"archivio.pro"_s);
    const QString giornale = FileRecord::PercorsoGiornale(percorso);
    for (const QString &nome : QDir(cartella.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
        QFile::remove(cartella.filePath(nome));

    const QByteArray ingresso(reinterpret_cast<const char *>(dati) + 1, qsizetype(n - 1));
    Lettore in {ingresso};
    const int forma = dati[0] % 5;
    // Records before the last: fresh random bytes. The last record and a partial tail: the input.
    QByteArray file;
    for (int i = 0; i < (kRecord - 1) * kDimensione; ++i)
        file.append(char(caso()));
    file += in.Bytes(kDimensione + in.Byte() % kDimensione);

    if (forma == 3 || forma == 4) {
        Scrivi(percorso, file);
        const QByteArray nativo = QFile::encodeName(giornale);
        const QString altrove = cartella.filePath(u"altrove.bin"_s);
        if (forma == 3 ? !QFile::link(altrove, giornale) : ::mkfifo(nativo.constData(), 0600) != 0)
            std::abort();
        FileRecord f(percorso, kDimensione);
        const bool scrittura = in.Byte() & 1;
        if (f.Apri(scrittura ? FileRecord::Uso::Scrittura : FileRecord::Uso::Lettura) || f.Errore().isEmpty())
            std::abort();
        if (Contenuto(percorso) != file || QFile::exists(altrove))
            std::abort();
        return 0;
    }

    QByteArray journal;
    if (forma == 0)
        journal = ingresso.mid(in.i);
    else if (forma == 1)
        journal = Ben_formato(ingresso.mid(in.i));
    else
        journal = Fermato(in, file);
    Scrivi(percorso, file);
    Scrivi(giornale, journal);

    FileRecord f(percorso, kDimensione);
    if (!f.Apri(FileRecord::Uso::Lettura) || QFile::exists(giornale))
        std::abort();
    // Played back or set aside: nothing before the last record changes, the file never grows.
    const QByteArray dopo = Contenuto(percorso);
    const qsizetype fisso = (file.size() / kDimensione - 1) * kDimensione;
    if (dopo.size() > file.size() || dopo.left(fisso) != file.left(fisso))
        std::abort();
    const auto tutti = f.LeggiTutti();
    if (!tutti || *tutti != dopo.left(dopo.size() / kDimensione * kDimensione))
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
