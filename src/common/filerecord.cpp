#include "common/filerecord.h"

#include "common/avanzamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

std::atomic<long long> g_attesaMs {5000};
std::atomic<bool> g_ultimoOccupato {false};

constexpr char kFirma[8] = {'O', 'R', 'V', 'G', 'I', 'O', '0', '2'};
constexpr qsizetype kTestata = 8 + 4 * 8;
// The journal of an append of several records: one more figure, how many, after the head.
constexpr char kFirmaMolti[8] = {'O', 'R', 'V', 'G', 'I', 'M', '0', '1'};
// An append of several records goes to the file in pieces of about this size.
constexpr qint64 kPezzoAggiunta = 1 << 20;
// A journal holds at most one record twice; anything larger is damaged.
constexpr qint64 kMassimoRecord = 1 << 20;

std::atomic<bool> g_ultimoCartella {false};

QMutex g_avvisoMutex;
FileRecord::AvvisoGiornale g_avviso;
QSet<QString> g_avvisati;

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

// What a save puts beside the file before touching it: where it writes, the file's length then,
// the bytes it covers (none past the end) and the bytes it writes.
struct Giornale
{
    qint64 offset = 0;
    qint64 lunghezza = 0;
    QByteArray vecchi;
    QByteArray nuovi;
    // Records appended from `offset`; `nuovi` then holds the first of them only.
    qint64 quanti = 1;
};

QByteArray Componi(const Giornale &g)
{
    QByteArray b(g.quanti == 1 ? kFirma : kFirmaMolti, 8);
    Metti64(b, g.offset);
    Metti64(b, g.lunghezza);
    Metti64(b, g.vecchi.size());
    Metti64(b, g.nuovi.size());
    if (g.quanti != 1)
        Metti64(b, g.quanti);
    b += g.vecchi;
    b += g.nuovi;
    const quint32 h = Fnv1a(b.constData(), b.size());
    for (int i = 0; i < 4; ++i)
        b.append(char(h >> (8 * i) & 0xFF));
    return b;
}

// Empty when the bytes are not a whole journal: it was cut short while it was written, before
// the record itself was touched, so there is nothing to undo.
std::optional<Giornale> Interpreta(const QByteArray &b)
{
    if (b.size() < kTestata + 4)
        return std::nullopt;
    const bool molti = std::memcmp(b.constData(), kFirmaMolti, 8) == 0;
    if (!molti && std::memcmp(b.constData(), kFirma, 8) != 0)
        return std::nullopt;
    const qsizetype testata = molti ? kTestata + 8 : kTestata;
    Giornale g;
    g.offset = Prendi64(b.constData() + 8);
    g.lunghezza = Prendi64(b.constData() + 16);
    const qint64 nv = Prendi64(b.constData() + 24);
    const qint64 nn = Prendi64(b.constData() + 32);
    if (nv < 0 || nn < 0 || nv > kMassimoRecord || nn > kMassimoRecord || b.size() != testata + nv + nn + 4)
        return std::nullopt;
    if (molti) {
        g.quanti = Prendi64(b.constData() + kTestata);
        if (g.quanti < 1 || g.quanti > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    quint32 h = 0;
    for (int i = 3; i >= 0; --i)
        h = h << 8 | quint8(b.at(testata + nv + nn + i));
    if (h != Fnv1a(b.constData(), testata + nv + nn))
        return std::nullopt;
    g.vecchi = b.mid(testata, nv);
    g.nuovi = b.mid(testata + nv, nn);
    return g;
}

// Whether the file is in a state the save of this journal could have left, so that playing it
// back gives the file as it was: its length is the recorded one (a rewrite) or at most one record
// longer (an append), and every byte the save covers holds its old or its new value (or nothing
// yet past the old end). A journal of another file, or a stale one, fails here.
bool Corrisponde(const Giornale &g, int dimensione, FileNativo::File &file)
{
    const std::int64_t lunghezzaFile = file.Dimensione();
    // Every figure against the file before any sum.
    if (lunghezzaFile < 0 || g.lunghezza < 0 || g.lunghezza > lunghezzaFile || g.offset < 0
        || g.offset > g.lunghezza || g.offset % dimensione != 0 || g.nuovi.size() != dimensione
        || g.vecchi.size() != std::min<qint64>(g.lunghezza - g.offset, dimensione))
        return false;
    // An append of several records may have reached any length up to its last record; its first
    // record is checked byte by byte below.
    const qint64 fine = g.offset + dimensione * g.quanti;
    if (lunghezzaFile > std::max(g.lunghezza, fine))
        return false;
    const qint64 presenti = std::min<qint64>(lunghezzaFile, g.offset + dimensione) - g.offset;
    QByteArray ora(qsizetype(presenti), Qt::Uninitialized);
    if (!file.Leggi(g.offset, ora.data(), std::size_t(ora.size())))
        return false;
    for (qsizetype i = 0; i < ora.size(); ++i) {
        const char c = ora.at(i);
        if (c != g.nuovi.at(i) && c != (i < g.vecchi.size() ? g.vecchi.at(i) : '\0'))
            return false;
    }
    return true;
}

// The journal's bytes, or empty with `errore` set when it cannot be read: a link, a pipe or
// anything else that is not a regular file in its place is refused without waiting on it.
std::optional<QByteArray> LeggiGiornale(const std::filesystem::path &percorso, std::string &errore)
{
    FileNativo::File g;
    if (!g.ApriSenzaLink(percorso, false)) {
        errore = g.Errore();
        return std::nullopt;
    }
    const std::int64_t n = g.Dimensione();
    QByteArray b(
        qsizetype(std::clamp<std::int64_t>(n, 0, kTestata + 2 * kMassimoRecord + 4)), Qt::Uninitialized);
    if (n < 0 || !g.Leggi(0, b.data(), std::size_t(b.size()))) {
        errore = g.Errore();
        return std::nullopt;
    }
    return b;
}

// Puts a journal that does not belong to the file aside, under a name no journal has, and tells
// the handler.
void MettiDaParte(const QString &percorso, const QString &percorsoGiornale)
{
    QString messo;
    for (int i = 1; i <= 100 && messo.isEmpty(); ++i) {
        const QString nome = percorsoGiornale + u".scartato"_s + (i > 1 ? QString::number(i) : QString());
        if (FileNativo::Rinomina(
                FileRecord::PercorsoNativo(percorsoGiornale), FileRecord::PercorsoNativo(nome), false))
            messo = nome;
        else if (!FileNativo::Esiste(FileRecord::PercorsoNativo(nome)))
            break;
    }
    if (!messo.isEmpty())
        FileNativo::SincronizzaCartella(CartellaDi(percorso));
    QMutexLocker lock(&g_avvisoMutex);
    if (messo.isEmpty() && g_avvisati.contains(percorso))
        return;
    g_avvisati.insert(percorso);
    if (g_avviso)
        g_avviso(percorso, messo);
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

bool FileRecord::UltimoErroreCartella()
{
    return g_ultimoCartella.load();
}

void FileRecord::ImpostaAvvisoGiornale(AvvisoGiornale avviso)
{
    QMutexLocker lock(&g_avvisoMutex);
    g_avviso = std::move(avviso);
    g_avvisati.clear();
}

void FileRecord::Fallito(const std::string &motivo)
{
    m_errore = QString::fromLocal8Bit(motivo.data(), qsizetype(motivo.size()));
}

bool FileRecord::Apri(Uso uso)
{
    Chiudi();
    m_occupato = false;
    m_negato = false;
    m_giornaleRimasto.clear();
    m_sovrapposto.reset();
    m_scrittura = uso == Uso::Scrittura;
    g_ultimoCartella.store(false);
    const auto fine = std::chrono::steady_clock::now() + Attesa();
    const bool aperto = m_scrittura ? ApriScrittura(fine) : ApriLettura(fine);
    if (!aperto)
        m_file.Chiudi();
    // Under the shared lock no save changes the file: its length is looked up once, not before
    // every read of a long pass.
    else if (!m_scrittura && !m_sovrapposto)
        m_lunghezzaNota = m_file.Dimensione();
    g_ultimoOccupato.store(!aperto && m_occupato);
    return aperto;
}

bool FileRecord::ApriInCartella(
    const FileNativo::Cartella &cartella, const FileNativo::Nome &nome, bool giornale)
{
    Chiudi();
    m_occupato = false;
    m_negato = false;
    m_giornaleRimasto.clear();
    m_scrittura = false;
    g_ultimoCartella.store(false);
    // The lock is taken without waiting: given at once, the file read is the one the name gave a
    // moment before, so the path needs no second look (a restore moving it aside meanwhile leaves
    // it whole). Any other answer, and a journal, go the whole way.
    if (!giornale && m_file.ApriInCartella(cartella, nome)) {
        m_lunghezzaNota = m_file.DimensioneAllApertura();
        g_ultimoOccupato.store(false);
        return true;
    }
    return Apri(Uso::Lettura);
}

void FileRecord::Chiudi()
{
    m_file.Chiudi();
    m_sovrapposto.reset();
    m_lunghezzaNota = -1;
}

bool FileRecord::ApriBloccato(bool esclusivo, std::chrono::steady_clock::time_point fine)
{
    const std::filesystem::path percorso = FileRecord::PercorsoNativo(m_percorso);
    int creati = 0;
    for (int giro = 0;; ++giro) {
        // Once round at least, then while the wait lasts: a file moved aside again and again is
        // as busy as one whose lock is held.
        const bool tempoScaduto = giro > 0 && std::chrono::steady_clock::now() >= fine;
        if (!m_file.Apri(percorso, esclusivo, esclusivo)) {
            m_negato = esclusivo && m_file.Negato();
            if (esclusivo || !m_file.NonTrovato() || creati == 3 || tempoScaduto) {
                Fallito(m_file.Errore());
                return false;
            }
            // A reader finds the file it would otherwise show empty: make it, then open it.
            FileNativo::File nuovo;
            if (!nuovo.Apri(percorso, true, true)) {
                Fallito(nuovo.Errore());
                return false;
            }
            ++creati;
            continue;
        }
        // Rounded up, so that a lock held elsewhere fails the opening no sooner than Attesa().
        const auto resto
            = std::chrono::ceil<std::chrono::milliseconds>(fine - std::chrono::steady_clock::now());
        if (!BloccaFile(m_file, esclusivo, std::max(resto, std::chrono::milliseconds(0)), m_occupato)) {
            Fallito(m_file.Errore());
            return false;
        }
        // While this opening waited, another program (a restore) may have moved the file aside
        // and put another in its place: what was saved into this one would be lost to the folder.
        switch (m_file.Confronta(percorso)) {
        case FileNativo::Identita::Stesso:
            return true;
        case FileNativo::Identita::Errore:
            Fallito(m_file.Errore());
            return false;
        case FileNativo::Identita::Altro:
            m_file.Chiudi();
            if (tempoScaduto) {
                m_occupato = true;
                m_errore = u"%1 è stato sostituito durante l'attesa"_s.arg(m_percorso);
                return false;
            }
            break;
        }
    }
}

bool FileRecord::ApriScrittura(std::chrono::steady_clock::time_point fine)
{
    if (!ApriBloccato(true, fine))
        return false;
    return Ripristina(false);
}

bool FileRecord::ApriLettura(std::chrono::steady_clock::time_point fine)
{
    const std::filesystem::path giornale = FileRecord::PercorsoNativo(PercorsoGiornale(m_percorso));
    // A journal a writer dealt with but had to leave in place (the folder cannot be written).
    QByteArray lasciato;
    // Three tries at most: once more after each playing back of a journal.
    for (int giro = 0; giro < 3; ++giro) {
        if (!ApriBloccato(false, fine))
            return false;
        // Writers remove their journal before they let go of the lock, so a journal seen under a
        // shared lock is the leftover of a stopped save: play it back before reading.
        if (!FileNativo::Esiste(giornale))
            return true;
        if (!lasciato.isEmpty()) {
            std::string errore;
            if (LeggiGiornale(giornale, errore) == lasciato)
                return true;
        }
        m_file.Chiudi();
        FileRecord scrittore(m_percorso, m_dimensione);
        if (scrittore.Apri(Uso::Scrittura)) {
            lasciato = scrittore.m_giornaleRimasto;
            continue;
        }
        if (!scrittore.m_negato) {
            m_occupato = scrittore.Occupato();
            m_errore = scrittore.Errore();
            return false;
        }
        // The file cannot be written: read it as the journal says it was.
        if (!ApriBloccato(false, fine))
            return false;
        return Ripristina(true);
    }
    m_errore = u"impossibile aprire %1"_s.arg(m_percorso);
    return false;
}

bool FileRecord::Ripristina(bool sovrapponi)
{
    m_giornaleRimasto.clear();
    m_sovrapposto.reset();
    const QString percorsoGiornale = PercorsoGiornale(m_percorso);
    const std::filesystem::path giornale = FileRecord::PercorsoNativo(percorsoGiornale);
    if (!FileNativo::Esiste(giornale))
        return true;
    std::string errore;
    const std::optional<QByteArray> b = LeggiGiornale(giornale, errore);
    if (!b) {
        Fallito(errore);
        return false;
    }
    if (const std::optional<Giornale> g = Interpreta(*b)) {
        if (!Corrisponde(*g, m_dimensione, m_file)) {
            MettiDaParte(m_percorso, percorsoGiornale);
            if (FileNativo::Esiste(giornale))
                m_giornaleRimasto = *b;
            return true;
        }
        if (sovrapponi) {
            m_sovrapposto = Sovrapposizione {g->lunghezza, g->offset, g->vecchi};
            m_giornaleRimasto = *b;
            return true;
        }
        if (!Annulla(g->offset, g->vecchi, g->lunghezza))
            return false;
    }
    if (sovrapponi || !FileNativo::Rimuovi(giornale)) {
        // The folder cannot be written: the file is as the journal says it was (or the journal
        // is one cut short, with nothing to undo), and the journal stays, agreeing with it.
        m_giornaleRimasto = *b;
        return true;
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

std::int64_t FileRecord::Lunghezza()
{
    if (m_sovrapposto)
        return m_sovrapposto->lunghezza;
    if (m_lunghezzaNota >= 0)
        return m_lunghezzaNota;
    return m_file.Dimensione();
}

std::optional<int> FileRecord::NumeroRecord()
{
    const std::int64_t n = Lunghezza();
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
    const qint64 inizio = qint64(primo - 1) * m_dimensione;
    const qint64 quanti = qint64(numero) * m_dimensione;
    if (!m_file.Leggi(inizio, dati, std::size_t(quanti))) {
        Fallito(m_file.Errore());
        return false;
    }
    if (m_sovrapposto) {
        // The bytes a stopped save may have torn, as they were before it.
        const qint64 da = std::max(inizio, m_sovrapposto->offset);
        const qint64 a = std::min(inizio + quanti, m_sovrapposto->offset + m_sovrapposto->vecchi.size());
        if (da < a)
            std::memcpy(dati + (da - inizio),
                m_sovrapposto->vecchi.constData() + (da - m_sovrapposto->offset), std::size_t(a - da));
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
    g.nuovi = dati;
    if (!m_file.Leggi(offset, g.vecchi.data(), std::size_t(g.vecchi.size()))) {
        Fallito(m_file.Errore());
        return false;
    }

    const QString percorsoGiornale = PercorsoGiornale(m_percorso);
    const std::filesystem::path giornale = FileRecord::PercorsoNativo(percorsoGiornale);
    const std::filesystem::path cartella = CartellaDi(m_percorso);
    {
        // A new file of our own: never one left in place, nor what a link in its place points to.
        FileNativo::File f;
        if (!f.CreaNuovo(giornale)) {
            if (f.Negato()) {
                g_ultimoCartella.store(true);
                m_errore = u"impossibile creare %1: la cartella deve essere scrivibile (%2)"_s.arg(
                    percorsoGiornale, QString::fromLocal8Bit(f.Errore()));
            } else {
                Fallito(f.Errore());
            }
            return false;
        }
        const QByteArray b = Componi(g);
        if (!f.Scrivi(0, b.constData(), std::size_t(b.size())) || !f.Sincronizza()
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
        if (!f.ApriSenzaLink(giornale, true) || !f.Tronca(0) || !f.Sincronizza()) {
            Annulla(offset, g.vecchi, lunghezza);
            m_errore = u"impossibile rimuovere %1"_s.arg(percorsoGiornale);
            return false;
        }
    }
    if (!FileNativo::SincronizzaCartella(cartella)) {
        // Until the folder holds the removal, a power cut could bring the journal back and
        // undo the record: the save is not done.
        m_errore = u"impossibile salvare su disco la cartella di %1"_s.arg(m_percorso);
        return false;
    }
    return true;
}

std::optional<int> FileRecord::AggiungiMolti(const QByteArray &record, Avanzamento *avanzamento)
{
    if (!m_scrittura || !m_file.Aperto()) {
        m_errore = u"file non aperto per la scrittura"_s;
        return std::nullopt;
    }
    if (record.isEmpty() || record.size() % m_dimensione != 0) {
        m_errore = u"%1 byte non sono record interi di %2"_s.arg(record.size()).arg(m_dimensione);
        return std::nullopt;
    }
    const std::optional<int> numero = NumeroRecord();
    if (!numero)
        return std::nullopt;
    const qint64 quanti = record.size() / m_dimensione;
    if (*numero + quanti > std::numeric_limits<int>::max()) {
        m_errore = u"troppi record"_s;
        return std::nullopt;
    }
    const std::int64_t lunghezza = m_file.Dimensione();
    if (lunghezza < 0) {
        Fallito(m_file.Errore());
        return std::nullopt;
    }
    const qint64 offset = qint64(*numero) * m_dimensione;
    Giornale g;
    g.offset = offset;
    g.lunghezza = lunghezza;
    g.quanti = quanti;
    // The bytes of an incomplete last record, which the first new one covers.
    g.vecchi.resize(qsizetype(std::clamp<qint64>(lunghezza - offset, 0, m_dimensione)));
    g.nuovi = record.left(m_dimensione);
    if (!m_file.Leggi(offset, g.vecchi.data(), std::size_t(g.vecchi.size()))) {
        Fallito(m_file.Errore());
        return std::nullopt;
    }

    const QString percorsoGiornale = PercorsoGiornale(m_percorso);
    const std::filesystem::path giornale = FileRecord::PercorsoNativo(percorsoGiornale);
    const std::filesystem::path cartella = CartellaDi(m_percorso);
    {
        FileNativo::File f;
        if (!f.CreaNuovo(giornale)) {
            if (f.Negato()) {
                g_ultimoCartella.store(true);
                m_errore = u"impossibile creare %1: la cartella deve essere scrivibile (%2)"_s.arg(
                    percorsoGiornale, QString::fromLocal8Bit(f.Errore()));
            } else {
                Fallito(f.Errore());
            }
            return std::nullopt;
        }
        const QByteArray b = Componi(g);
        if (!f.Scrivi(0, b.constData(), std::size_t(b.size())) || !f.Sincronizza()
            || !FileNativo::SincronizzaCartella(cartella)) {
            Fallito(f.Errore());
            f.Chiudi();
            FileNativo::Rimuovi(giornale);
            return std::nullopt;
        }
    }

    // Whatever stops the writing (a failure, the user) takes the file back to its old length.
    const auto annulla = [&](const QString &motivo) {
        if (Annulla(offset, g.vecchi, lunghezza)) {
            FileNativo::Rimuovi(giornale);
            FileNativo::SincronizzaCartella(cartella);
        }
        m_errore = motivo;
        return std::nullopt;
    };
    const qint64 pezzo = std::max<qint64>(1, kPezzoAggiunta / m_dimensione) * m_dimensione;
    for (qint64 scritti = 0; scritti < record.size();) {
        const qint64 n = std::min<qint64>(pezzo, record.size() - scritti);
        if (!m_file.Scrivi(offset + scritti, record.constData() + scritti, std::size_t(n))) {
            const std::string motivo = m_file.Errore();
            return annulla(QString::fromLocal8Bit(motivo.data(), qsizetype(motivo.size())));
        }
        scritti += n;
        if (!Avanzamento::Passo(avanzamento, scritti / m_dimensione, quanti) && scritti < record.size())
            return annulla(u"scrittura annullata"_s);
    }
    if (!m_file.Sincronizza()) {
        const std::string motivo = m_file.Errore();
        return annulla(QString::fromLocal8Bit(motivo.data(), qsizetype(motivo.size())));
    }

    if (!FileNativo::Rimuovi(giornale)) {
        FileNativo::File f;
        if (!f.ApriSenzaLink(giornale, true) || !f.Tronca(0) || !f.Sincronizza()) {
            Annulla(offset, g.vecchi, lunghezza);
            m_errore = u"impossibile rimuovere %1"_s.arg(percorsoGiornale);
            return std::nullopt;
        }
    }
    if (!FileNativo::SincronizzaCartella(cartella)) {
        m_errore = u"impossibile salvare su disco la cartella di %1"_s.arg(m_percorso);
        return std::nullopt;
    }
    return *numero + 1;
}
