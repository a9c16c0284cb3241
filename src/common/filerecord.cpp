#include "common/filerecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

std::atomic<long long> g_attesaMs {5000};
std::atomic<bool> g_ultimoOccupato {false};

constexpr char kFirma[8] = {'O', 'R', 'V', 'G', 'I', 'O', '0', '1'};
constexpr qsizetype kTestata = 8 + 3 * 8;
// A journal holds at most one record; anything larger is damaged.
constexpr qint64 kMassimoVecchi = 1 << 20;

} // namespace

std::filesystem::path FileRecord::PercorsoNativo(const QString &percorso)
{
#if defined(Q_OS_WIN)
    return std::filesystem::path(QDir::toNativeSeparators(percorso).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(percorso).toStdString());
#endif
}

namespace {

std::filesystem::path CartellaDi(const QString &percorso)
{
    return FileRecord::PercorsoNativo(QFileInfo(percorso).absolutePath());
}

quint32 Fnv1a(const char *p, qsizetype n)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i) {
        h ^= quint8(p[i]);
        h *= 16777619u;
    }
    return h;
}

void Metti64(QByteArray &b, qint64 v)
{
    for (int i = 0; i < 8; ++i)
        b.append(char(quint64(v) >> (8 * i) & 0xFF));
}

qint64 Prendi64(const char *p)
{
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | quint8(p[i]);
    return qint64(v);
}

struct Giornale
{
    qint64 offset = 0;
    qint64 lunghezza = 0;
    QByteArray vecchi;
};

QByteArray Componi(const Giornale &g)
{
    QByteArray b(kFirma, 8);
    Metti64(b, g.offset);
    Metti64(b, g.lunghezza);
    Metti64(b, g.vecchi.size());
    b += g.vecchi;
    const quint32 h = Fnv1a(b.constData(), b.size());
    for (int i = 0; i < 4; ++i)
        b.append(char(h >> (8 * i) & 0xFF));
    return b;
}

// Empty when the bytes are not a whole journal: it was cut short while it was written, before
// the record itself was touched, so there is nothing to undo. A journal that does not fit the
// file (not one record at a record's start, or a length the file never had since: a save only
// makes it longer) is damaged and played back nowhere.
std::optional<Giornale> Interpreta(const QByteArray &b, int dimensione, qint64 lunghezzaFile)
{
    if (b.size() < kTestata + 4 || std::memcmp(b.constData(), kFirma, 8) != 0)
        return std::nullopt;
    Giornale g;
    g.offset = Prendi64(b.constData() + 8);
    g.lunghezza = Prendi64(b.constData() + 16);
    const qint64 n = Prendi64(b.constData() + 24);
    if (g.offset < 0 || g.lunghezza < 0 || n < 0 || n > kMassimoVecchi || b.size() != kTestata + n + 4)
        return std::nullopt;
    quint32 h = 0;
    for (int i = 3; i >= 0; --i)
        h = h << 8 | quint8(b.at(kTestata + n + i));
    if (h != Fnv1a(b.constData(), kTestata + n))
        return std::nullopt;
    g.vecchi = b.mid(kTestata, n);
    if (g.offset % dimensione != 0 || n > dimensione || g.offset + n > g.lunghezza
        || g.lunghezza > lunghezzaFile)
        return std::nullopt;
    return g;
}

// Takes the lock on an open file. True when it is held, or when the file system has no locks to
// give; a lock held elsewhere past the wait also sets `occupato`.
bool BloccaFile(FileNativo::File &file, bool esclusivo, std::chrono::milliseconds attesa, bool &occupato)
{
    switch (file.Blocca(esclusivo, attesa)) {
    case FileNativo::EsitoBlocco::Ottenuto:
    case FileNativo::EsitoBlocco::NonDisponibile:
        return true;
    case FileNativo::EsitoBlocco::Occupato:
        occupato = true;
        return false;
    case FileNativo::EsitoBlocco::Errore:
        return false;
    }
    return false;
}

} // namespace

FileRecord::FileRecord(QString percorso, int dimensione)
    : m_percorso(std::move(percorso)), m_dimensione(dimensione)
{
}

QString FileRecord::PercorsoGiornale(const QString &percorso)
{
    return percorso + u".ripristino"_s;
}

std::chrono::milliseconds FileRecord::Attesa()
{
    return std::chrono::milliseconds(g_attesaMs.load());
}

void FileRecord::ImpostaAttesa(std::chrono::milliseconds attesa)
{
    g_attesaMs.store(attesa.count());
}

bool FileRecord::UltimoErroreOccupato()
{
    return g_ultimoOccupato.load();
}

void FileRecord::Fallito(const std::string &motivo)
{
    m_errore = QString::fromLocal8Bit(motivo.data(), qsizetype(motivo.size()));
}

bool FileRecord::Apri(Uso uso)
{
    Chiudi();
    m_occupato = false;
    m_scrittura = uso == Uso::Scrittura;
    const bool aperto = m_scrittura ? ApriScrittura() : ApriLettura();
    if (!aperto)
        m_file.Chiudi();
    g_ultimoOccupato.store(!aperto && m_occupato);
    return aperto;
}

void FileRecord::Chiudi()
{
    m_file.Chiudi();
}

bool FileRecord::ApriScrittura()
{
    if (!m_file.Apri(FileRecord::PercorsoNativo(m_percorso), true, true)) {
        Fallito(m_file.Errore());
        return false;
    }
    if (!BloccaFile(m_file, true, Attesa(), m_occupato)) {
        Fallito(m_file.Errore());
        return false;
    }
    return Ripristina();
}

bool FileRecord::ApriLettura()
{
    const std::filesystem::path percorso = FileRecord::PercorsoNativo(m_percorso);
    // Three tries at most: once more after creating a missing file, once more after playing back a
    // journal.
    for (int giro = 0; giro < 3; ++giro) {
        if (!m_file.Apri(percorso, false, false)) {
            if (!m_file.NonTrovato() || giro > 0) {
                Fallito(m_file.Errore());
                return false;
            }
            FileNativo::File nuovo;
            if (!nuovo.Apri(percorso, true, true)) {
                Fallito(nuovo.Errore());
                return false;
            }
            continue;
        }
        if (!BloccaFile(m_file, false, Attesa(), m_occupato)) {
            Fallito(m_file.Errore());
            return false;
        }
        // Writers remove their journal before they let go of the lock, so a journal seen under a
        // shared lock is the leftover of a stopped save: play it back before reading.
        if (!FileNativo::Esiste(FileRecord::PercorsoNativo(PercorsoGiornale(m_percorso))))
            return true;
        m_file.Chiudi();
        FileRecord scrittore(m_percorso, m_dimensione);
        if (!scrittore.Apri(Uso::Scrittura)) {
            m_occupato = scrittore.Occupato();
            m_errore = scrittore.Errore();
            return false;
        }
    }
    m_errore = u"impossibile aprire %1"_s.arg(m_percorso);
    return false;
}

bool FileRecord::Ripristina()
{
    const QString percorsoGiornale = PercorsoGiornale(m_percorso);
    const std::filesystem::path giornale = FileRecord::PercorsoNativo(percorsoGiornale);
    if (!FileNativo::Esiste(giornale))
        return true;
    {
        FileNativo::File g;
        if (!g.Apri(giornale, false, false)) {
            Fallito(g.Errore());
            return false;
        }
        const std::int64_t n = g.Dimensione();
        QByteArray b(
            qsizetype(std::clamp<std::int64_t>(n, 0, kTestata + kMassimoVecchi + 4)), Qt::Uninitialized);
        if (n < 0 || !g.Leggi(0, b.data(), std::size_t(b.size()))) {
            Fallito(g.Errore());
            return false;
        }
        if (const std::optional<Giornale> vecchio = Interpreta(b, m_dimensione, m_file.Dimensione())) {
            if (!Annulla(vecchio->offset, vecchio->vecchi, vecchio->lunghezza))
                return false;
        }
    }
    if (!FileNativo::Rimuovi(giornale)) {
        m_errore = u"impossibile rimuovere %1"_s.arg(percorsoGiornale);
        return false;
    }
    FileNativo::SincronizzaCartella(CartellaDi(m_percorso));
    return true;
}

bool FileRecord::Annulla(qint64 offset, const QByteArray &vecchi, qint64 lunghezza)
{
    if (!m_file.Scrivi(offset, vecchi.constData(), std::size_t(vecchi.size())) || !m_file.Tronca(lunghezza)
        || !m_file.Sincronizza()) {
        Fallito(m_file.Errore());
        return false;
    }
    return true;
}

std::optional<int> FileRecord::NumeroRecord()
{
    const std::int64_t n = m_file.Dimensione();
    if (n < 0) {
        Fallito(m_file.Errore());
        return std::nullopt;
    }
    return int(n / m_dimensione);
}

bool FileRecord::LeggiRecord(int primo, int numero, char *dati)
{
    const std::optional<int> totale = NumeroRecord();
    if (!totale)
        return false;
    if (primo < 1 || numero < 0 || qint64(primo) - 1 + numero > *totale) {
        m_errore = u"il record %1 non è nel file"_s.arg(qint64(primo) + numero - 1);
        return false;
    }
    if (!m_file.Leggi(
            qint64(primo - 1) * m_dimensione, dati, std::size_t(numero) * std::size_t(m_dimensione))) {
        Fallito(m_file.Errore());
        return false;
    }
    return true;
}

std::optional<QByteArray> FileRecord::LeggiTutti()
{
    const std::optional<int> numero = NumeroRecord();
    if (!numero)
        return std::nullopt;
    QByteArray dati(qsizetype(*numero) * m_dimensione, Qt::Uninitialized);
    if (!LeggiRecord(1, *numero, dati.data()))
        return std::nullopt;
    return dati;
}

std::optional<int> FileRecord::Aggiungi(const QByteArray &record)
{
    const std::optional<int> numero = NumeroRecord();
    if (!numero)
        return std::nullopt;
    if (!ScriviProtetto(qint64(*numero) * m_dimensione, record))
        return std::nullopt;
    return *numero + 1;
}

bool FileRecord::Riscrivi(int n, const QByteArray &record)
{
    const std::optional<int> numero = NumeroRecord();
    if (!numero)
        return false;
    if (n < 1 || n > *numero) {
        m_errore = u"il record %1 non è nel file"_s.arg(n);
        return false;
    }
    return ScriviProtetto(qint64(n - 1) * m_dimensione, record);
}

bool FileRecord::ScriviProtetto(qint64 offset, const QByteArray &dati)
{
    if (!m_scrittura || !m_file.Aperto()) {
        m_errore = u"file non aperto per la scrittura"_s;
        return false;
    }
    if (dati.size() != m_dimensione) {
        m_errore = u"record di %1 byte invece di %2"_s.arg(dati.size()).arg(m_dimensione);
        return false;
    }
    const std::int64_t lunghezza = m_file.Dimensione();
    if (lunghezza < 0) {
        Fallito(m_file.Errore());
        return false;
    }
    Giornale g;
    g.offset = offset;
    g.lunghezza = lunghezza;
    g.vecchi.resize(qsizetype(std::clamp<qint64>(lunghezza - offset, 0, dati.size())));
    if (!m_file.Leggi(offset, g.vecchi.data(), std::size_t(g.vecchi.size()))) {
        Fallito(m_file.Errore());
        return false;
    }

    const QString percorsoGiornale = PercorsoGiornale(m_percorso);
    const std::filesystem::path giornale = FileRecord::PercorsoNativo(percorsoGiornale);
    const std::filesystem::path cartella = CartellaDi(m_percorso);
    {
        const QByteArray b = Componi(g);
        FileNativo::File f;
        if (!f.Apri(giornale, true, true) || !f.Tronca(0)
            || !f.Scrivi(0, b.constData(), std::size_t(b.size())) || !f.Sincronizza()
            || !FileNativo::SincronizzaCartella(cartella)) {
            // The file itself is untouched; a journal cut short is no journal.
            Fallito(f.Errore());
            f.Chiudi();
            FileNativo::Rimuovi(giornale);
            return false;
        }
    }

    if (!m_file.Scrivi(offset, dati.constData(), std::size_t(dati.size())) || !m_file.Sincronizza()) {
        const std::string motivo = m_file.Errore();
        // Back to the last whole record now; if even that fails the journal stays for the next
        // opening to play back.
        if (Annulla(offset, g.vecchi, lunghezza)) {
            FileNativo::Rimuovi(giornale);
            FileNativo::SincronizzaCartella(cartella);
        }
        Fallito(motivo);
        return false;
    }

    if (!FileNativo::Rimuovi(giornale)) {
        // A journal left behind would undo this record later: empty it, or undo it now.
        FileNativo::File f;
        if (!f.Apri(giornale, true, false) || !f.Tronca(0) || !f.Sincronizza()) {
            Annulla(offset, g.vecchi, lunghezza);
            m_errore = u"impossibile rimuovere %1"_s.arg(percorsoGiornale);
            return false;
        }
    }
    FileNativo::SincronizzaCartella(cartella);
    return true;
}
