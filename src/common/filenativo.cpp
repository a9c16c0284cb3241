/*
 * Wraps the native file and folder calls of Windows and POSIX systems behind one interface. File
 * opens, locks, reads and writes at explicit offsets, truncates and syncs; Cartella lists a folder
 * and lets File open a name inside it; free functions rename, swap a new file in under a backup
 * name, remove and create folders. Each successful change is reported as an Operazione to an
 * optional process-wide observer, and each opened File gets a fresh id from a shared counter. A
 * process-wide fault injection can cut writes short after a given number of bytes, then either
 * stop the process or report the failure.
 */
#include "common/filenativo.h"

#include "common/permessigruppo.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileNativo {

namespace {

// The injected fault kind as an int; zero means injection is off and every write goes through
// whole.
std::atomic<int> g_guasto {0};
// Bytes writes may still pass while injection is on; it only falls, and never below zero once
// exhausted.
std::atomic<std::int64_t> g_byteConcessi {0};
// Ids start at 1 because they are pre-incremented; Annota uses 0 for operations not tied to an
// open file.
std::atomic<std::uint64_t> g_ultimoId {0};
// Set once by a tool before its work starts.
std::function<void(const Operazione &)> g_osservatore;

// Builds nothing when no observer is set; the written bytes are copied into the operation only
// when dati is given.
void Annota(Operazione::Tipo tipo, std::uint64_t file, const std::filesystem::path &percorso,
    std::int64_t offset = 0, const void *dati = nullptr, std::size_t n = 0)
{
    if (!g_osservatore)
        return;
    Operazione op {tipo, file, percorso, {}, offset, {}, false};
    if (dati)
        op.dati.assign(static_cast<const char *>(dati), n);
    g_osservatore(op);
}

void AnnotaRinomina(const std::filesystem::path &da, const std::filesystem::path &a)
{
    if (!g_osservatore)
        return;
    Operazione op {Operazione::Tipo::Rinomina, 0, da, a, 0, {}, false};
    g_osservatore(op);
}

// How many of `n` bytes the fault injection lets through; n when it is off.
std::size_t Concessi(std::size_t n)
{
    // Example: after ImpostaGuasto(kind, 10), a write of 4 bytes passes whole and leaves 6; a
    // write of 8 then passes 6 and leaves 0, and every later write passes none.
    if (g_guasto.load() == 0)
        return n;
    const std::int64_t resto = g_byteConcessi.load();
    const std::size_t ammessi = resto <= 0 ? 0 : std::min<std::size_t>(n, std::size_t(resto));
    g_byteConcessi.store(resto - std::int64_t(ammessi));
    return ammessi;
}

[[noreturn]] void Arresta()
{
    // std::_Exit ends the process at once, without destructors, atexit handlers or flushing of
    // stdio buffers, so the file is left as a sudden stop would leave it.
    std::_Exit(86);
}

// After a write the fault injection cut short: stops the process when so asked, else lets what
// follows (the undoing of this write) go through, as when a share drops for a moment. Returns the
// failure to report.
const char *GuastoInScrittura()
{
    if (g_guasto.load() == static_cast<int>(Guasto::Arresto))
        Arresta();
    // Injection is switched off before returning, so the writes that undo this one are not cut
    // short too.
    ImpostaGuasto(Guasto::Nessuno, 0);
    return "scrittura: spazio esaurito (guasto simulato)";
}

#if defined(_WIN32)
// FormatMessageA allocates the text itself; when it gives nothing, the number is shown instead,
// and trailing newlines and blanks are trimmed.
std::string TestoErrore(DWORD codice)
{
    char *testo = nullptr;
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        codice, 0, reinterpret_cast<char *>(&testo), 0, nullptr);
    std::string s = n && testo ? std::string(testo, n) : "errore " + std::to_string(codice);
    if (testo)
        LocalFree(testo);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

OVERLAPPED AllaPosizione(std::int64_t offset)
{
    OVERLAPPED ov {};
    // The 64-bit offset split into low and high halves; passing the position in OVERLAPPED makes
    // each read or write say where it goes.
    ov.Offset = DWORD(std::uint64_t(offset) & 0xFFFFFFFFu);
    ov.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
    return ov;
}
#endif

} // namespace

void ImpostaOsservatore(std::function<void(const Operazione &)> osservatore)
{
    g_osservatore = std::move(osservatore);
}

bool File::Apri(const std::filesystem::path &percorso, bool scrittura, bool crea)
{
    // crea only counts when opening for writing; links are followed.
    return ApriCome(percorso, scrittura, scrittura && crea ? 1 : 0, true);
}

bool File::CreaNuovo(const std::filesystem::path &percorso)
{
    // Fails when the name already exists, and never follows a link.
    return ApriCome(percorso, true, 2, false);
}

bool File::ApriSenzaLink(const std::filesystem::path &percorso, bool scrittura)
{
    return ApriCome(percorso, scrittura, 0, false);
}

void ImpostaGuasto(Guasto tipo, std::int64_t byte)
{
    // The count is stored before the kind, so a writer that sees the new kind also sees its count.
    g_byteConcessi.store(byte);
    g_guasto.store(static_cast<int>(tipo));
}

File::~File()
{
    Chiudi();
}

#if defined(_WIN32)

void File::RegistraErrore(const char *passo)
{
    m_errore = std::string(passo) + ": " + TestoErrore(GetLastError());
}

// creazione: 0 opens an existing file, 1 creates it when missing, 2 only creates a new one.
bool File::ApriCome(const std::filesystem::path &percorso, bool scrittura, int creazione, bool link)
{
    Chiudi();
    m_nonTrovato = false;
    m_negato = false;
    m_link = link;
    // 2 maps to CREATE_NEW, 1 to OPEN_ALWAYS, 0 to OPEN_EXISTING.
    const DWORD disposizione = creazione == 2 ? CREATE_NEW : creazione == 1 ? OPEN_ALWAYS : OPEN_EXISTING;
    // Without link, FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target, and
    // the attribute check below then refuses it.
    HANDLE h = CreateFileW(percorso.c_str(), GENERIC_READ | (scrittura ? GENERIC_WRITE : 0),
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposizione,
        FILE_ATTRIBUTE_NORMAL | (link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    // Read at once, also on success: OPEN_ALWAYS sets ERROR_ALREADY_EXISTS when the file was
    // there, which is how creato tells a new file from an old one.
    const DWORD codice = GetLastError();
    if (h == INVALID_HANDLE_VALUE) {
        m_nonTrovato = codice == ERROR_FILE_NOT_FOUND;
        // A CREATE_NEW on a name already taken counts as denied, not as missing.
        m_negato
            = codice == ERROR_ACCESS_DENIED || codice == ERROR_WRITE_PROTECT || codice == ERROR_FILE_EXISTS;
        m_errore = "apertura: " + TestoErrore(codice);
        return false;
    }
    const bool creato = creazione == 2 || (creazione == 1 && codice != ERROR_ALREADY_EXISTS);
    BY_HANDLE_FILE_INFORMATION info;
    // Pipes, devices, folders and reparse points are refused, and the handle is closed.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        CloseHandle(h);
        m_errore = "apertura: non è un file";
        return false;
    }
    m_handle = h;
    m_dimensioneApertura = std::int64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    // The id is given only after every check has passed.
    m_id = ++g_ultimoId;
    Operazione op {Operazione::Tipo::Apertura, m_id, percorso, {}, 0, {}, creato};
    if (g_osservatore)
        g_osservatore(op);
    return true;
}

bool File::Aperto() const
{
    return m_handle != nullptr;
}

void File::Chiudi()
{
    if (!m_handle)
        return;
    // The whole-range lock taken by Blocca is released before the handle is closed.
    if (m_bloccato) {
        OVERLAPPED ov = AllaPosizione(0);
        UnlockFileEx(m_handle, 0, MAXDWORD, MAXDWORD, &ov);
        m_bloccato = false;
    }
    CloseHandle(m_handle);
    m_handle = nullptr;
}

// Tries without waiting, then sleeps 1, 2, 4, 8, then 16 ms between tries until attesa is spent;
// attesa 0 makes one try. The lock covers the whole possible range, so later growth of the file is
// covered too.
EsitoBlocco File::Blocca(bool esclusivo, std::chrono::milliseconds attesa)
{
    const auto fine = std::chrono::steady_clock::now() + attesa;
    auto pausa = std::chrono::milliseconds(1);
    for (;;) {
        OVERLAPPED ov = AllaPosizione(0);
        const DWORD modo = LOCKFILE_FAIL_IMMEDIATELY | (esclusivo ? LOCKFILE_EXCLUSIVE_LOCK : 0);
        if (LockFileEx(m_handle, modo, 0, MAXDWORD, MAXDWORD, &ov)) {
            m_bloccato = true;
            return EsitoBlocco::Ottenuto;
        }
        const DWORD codice = GetLastError();
        // The file system has no locks: the caller decides whether to go on without one.
        if (codice == ERROR_NOT_SUPPORTED || codice == ERROR_INVALID_FUNCTION)
            return EsitoBlocco::NonDisponibile;
        if (codice != ERROR_LOCK_VIOLATION && codice != ERROR_IO_PENDING) {
            RegistraErrore("blocco");
            return EsitoBlocco::Errore;
        }
        // The clock is checked only after a refused try, so at least one try is always made.
        if (std::chrono::steady_clock::now() >= fine) {
            m_errore = "blocco: il file è in uso";
            return EsitoBlocco::Occupato;
        }
        std::this_thread::sleep_for(pausa);
        pausa = std::min(pausa * 2, std::chrono::milliseconds(16));
    }
}

// Tells whether the name now leads to the file this handle has open, by volume serial and file
// index; links are followed only when they were at opening.
Identita File::Confronta(const std::filesystem::path &percorso)
{
    BY_HANDLE_FILE_INFORMATION mio;
    if (!GetFileInformationByHandle(m_handle, &mio)) {
        RegistraErrore("identità");
        return Identita::Errore;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets the name be opened even when it is now a folder, which then
    // compares as another file.
    HANDLE h = CreateFileW(percorso.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (m_link ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD codice = GetLastError();
        // A name that is gone, or whose deletion is pending, is simply another file, not an error.
        if (codice == ERROR_FILE_NOT_FOUND || codice == ERROR_PATH_NOT_FOUND
            || codice == ERROR_DELETE_PENDING)
            return Identita::Altro;
        m_errore = "identità: " + TestoErrore(codice);
        return Identita::Errore;
    }
    BY_HANDLE_FILE_INFORMATION suo;
    const bool letto = GetFileInformationByHandle(h, &suo);
    // Taken before CloseHandle, which could overwrite the last error.
    const DWORD codice = GetLastError();
    CloseHandle(h);
    if (!letto) {
        m_errore = "identità: " + TestoErrore(codice);
        return Identita::Errore;
    }
    return mio.dwVolumeSerialNumber == suo.dwVolumeSerialNumber && mio.nFileIndexHigh == suo.nFileIndexHigh
            && mio.nFileIndexLow == suo.nFileIndexLow
        ? Identita::Stesso
        : Identita::Altro;
}

std::int64_t File::Dimensione()
{
    LARGE_INTEGER n;
    if (!GetFileSizeEx(m_handle, &n)) {
        RegistraErrore("lunghezza");
        return -1;
    }
    return n.QuadPart;
}

// Loops until all n bytes are read, at most 1 GiB per call because the count is a DWORD; a read of
// zero bytes means the file ended early.
bool File::Leggi(std::int64_t offset, void *dati, std::size_t n)
{
    auto *p = static_cast<char *>(dati);
    while (n > 0) {
        OVERLAPPED ov = AllaPosizione(offset);
        DWORD letti = 0;
        const DWORD chiesti = DWORD(std::min<std::size_t>(n, 1u << 30));
        if (!ReadFile(m_handle, p, chiesti, &letti, &ov)) {
            RegistraErrore("lettura");
            return false;
        }
        if (letti == 0) {
            m_errore = "lettura: il file è più corto del previsto";
            return false;
        }
        p += letti;
        offset += letti;
        n -= letti;
    }
    return true;
}

bool File::Scrivi(std::int64_t offset, const void *dati, std::size_t n)
{
    // Only the bytes the fault injection allows are written; the observer sees exactly those, and
    // the shortfall is reported afterwards.
    const std::size_t ammessi = Concessi(n);
    const std::int64_t inizio = offset;
    const auto *p = static_cast<const char *>(dati);
    std::size_t resto = ammessi;
    while (resto > 0) {
        OVERLAPPED ov = AllaPosizione(offset);
        DWORD scritti = 0;
        const DWORD chiesti = DWORD(std::min<std::size_t>(resto, 1u << 30));
        // A write that reports zero bytes is a failure, so the loop cannot spin forever.
        if (!WriteFile(m_handle, p, chiesti, &scritti, &ov) || scritti == 0) {
            RegistraErrore("scrittura");
            return false;
        }
        p += scritti;
        offset += scritti;
        resto -= scritti;
    }
    Annota(Operazione::Tipo::Scrittura, m_id, {}, inizio, dati, ammessi);
    if (ammessi < n) {
        m_errore = GuastoInScrittura();
        return false;
    }
    return true;
}

// Sets the end of file by handle, without moving any file pointer.
bool File::Tronca(std::int64_t lunghezza)
{
    FILE_END_OF_FILE_INFO fine;
    fine.EndOfFile.QuadPart = lunghezza;
    if (!SetFileInformationByHandle(m_handle, FileEndOfFileInfo, &fine, sizeof fine)) {
        RegistraErrore("accorciamento");
        return false;
    }
    Annota(Operazione::Tipo::Troncamento, m_id, {}, lunghezza);
    return true;
}

bool File::Sincronizza()
{
    if (!FlushFileBuffers(m_handle)) {
        RegistraErrore("salvataggio su disco");
        return false;
    }
    Annota(Operazione::Tipo::Sincronizzazione, m_id, {});
    return true;
}

bool SincronizzaCartella(const std::filesystem::path &cartella)
{
    // Windows offers no flush of a folder's entries to an ordinary process; its file systems
    // journal them.
    Annota(Operazione::Tipo::SincronizzazioneCartella, 0, cartella);
    return true;
}

bool Rinomina(
    const std::filesystem::path &da, const std::filesystem::path &a, bool sostituisci, std::string *errore)
{
    // MOVEFILE_WRITE_THROUGH returns only once the move has been flushed to disk.
    if (!MoveFileExW(
            da.c_str(), a.c_str(), MOVEFILE_WRITE_THROUGH | (sostituisci ? MOVEFILE_REPLACE_EXISTING : 0))) {
        if (errore)
            *errore = TestoErrore(GetLastError());
        return false;
    }
    AnnotaRinomina(da, a);
    return true;
}

bool Sostituisci(const std::filesystem::path &nuovo, const std::filesystem::path &percorso,
    const std::filesystem::path &messoDaParte, std::string *errore)
{
    // With no old file there is nothing to set aside: the new file is renamed in, never replacing
    // a file that appears meanwhile.
    if (GetFileAttributesW(percorso.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD codice = GetLastError();
        if (codice == ERROR_FILE_NOT_FOUND || codice == ERROR_PATH_NOT_FOUND)
            return Rinomina(nuovo, percorso, false, errore);
    }
    // The old file is renamed to the backup name and the new one takes its name in one call.
    if (!ReplaceFileW(percorso.c_str(), nuovo.c_str(), messoDaParte.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
            nullptr, nullptr)) {
        const DWORD codice = GetLastError();
        // The old file went to the backup name, the new one could not follow: put it back.
        if (codice == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileExW(messoDaParte.c_str(), percorso.c_str(), MOVEFILE_WRITE_THROUGH);
        if (errore)
            *errore = TestoErrore(codice);
        return false;
    }
    // The observer hears the two moves in the order the files went.
    AnnotaRinomina(percorso, messoDaParte);
    AnnotaRinomina(nuovo, percorso);
    return true;
}

// Opens the name read-only, without following links, takes a shared lock without waiting, and then
// reads the length again under that lock.
bool File::ApriInCartella(const Cartella &cartella, const Nome &nome)
{
    if (!cartella.m_aperta) {
        m_errore = "apertura: cartella non aperta";
        return false;
    }
    if (!ApriCome(cartella.m_percorso / nome, false, 0, false))
        return false;
    if (Blocca(false, std::chrono::milliseconds(0)) != EsitoBlocco::Ottenuto
        || (m_dimensioneApertura = Dimensione()) < 0) {
        Chiudi();
        return false;
    }
    return true;
}

Cartella::~Cartella()
{
    Chiudi();
}

bool Cartella::Apri(const std::filesystem::path &cartella)
{
    std::error_code e;
    m_percorso = cartella;
    // A Windows folder holds only its path and this flag; nothing is kept open.
    m_aperta = std::filesystem::is_directory(cartella, e);
    if (!m_aperta)
        m_errore = "cartella: " + (e ? e.message() : std::string("non è una cartella"));
    return m_aperta;
}

void Cartella::Chiudi()
{
    m_aperta = false;
}

bool Cartella::Aperta() const
{
    return m_aperta;
}

std::optional<std::vector<Cartella::Voce>> Cartella::Elenca() const
{
    std::error_code e;
    std::vector<Voce> voci;
    // The listing stops at the first error, which then fails the whole call.
    for (std::filesystem::directory_iterator it(m_percorso, e), fine; !e && it != fine; it.increment(e)) {
        std::error_code t;
        const std::filesystem::file_status stato = it->symlink_status(t);
        // The entry's own status, not its target's; an entry that cannot be examined is listed as
        // Sconosciuto.
        const Tipo tipo = t                           ? Tipo::Sconosciuto
            : std::filesystem::is_symlink(stato)      ? Tipo::Link
            : std::filesystem::is_regular_file(stato) ? Tipo::File
                                                      : Tipo::Altro;
        voci.push_back({it->path().filename().native(), tipo});
    }
    if (e) {
        m_errore = "elenco: " + e.message();
        return std::nullopt;
    }
    return voci;
}

// Any error, a missing name among them, gives Altro; segui decides whether a link is followed.
Cartella::Tipo Cartella::TipoDi(const Nome &nome, bool segui) const
{
    std::error_code e;
    const std::filesystem::path p = m_percorso / nome;
    const std::filesystem::file_status stato
        = segui ? std::filesystem::status(p, e) : std::filesystem::symlink_status(p, e);
    if (e)
        return Tipo::Altro;
    if (std::filesystem::is_regular_file(stato))
        return Tipo::File;
    return std::filesystem::is_symlink(stato) ? Tipo::Link : Tipo::Altro;
}

#else

void File::RegistraErrore(const char *passo)
{
    m_errore = std::string(passo) + ": " + std::strerror(errno);
}

// creazione: 0 opens an existing file, 1 creates it when missing, 2 only creates a new one.
bool File::ApriCome(const std::filesystem::path &percorso, bool scrittura, int creazione, bool link)
{
    Chiudi();
    m_nonTrovato = false;
    m_negato = false;
    m_link = link;
    // Non-blocking, so that a pipe or a device under the name cannot hold the opening; the file
    // type is checked before anything is read.
    const int base = (scrittura ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | (link ? 0 : O_NOFOLLOW);
    // creato tells the observer, and the permission step below, whether this call made the file.
    bool creato = false;
    int fd = -1;
    // For creazione 1 the tries alternate: round 0 opens an existing file, on ENOENT round 1
    // creates with O_EXCL, and on EEXIST (another process made it meanwhile) round 2 opens the
    // existing one again. Other modes and other errors stop after one try.
    for (int giro = 0; giro < 3 && fd < 0; ++giro) {
        // A file made here is told apart from one that was there, for the observer.
        const bool nuovo = creazione == 2 || (creazione == 1 && giro % 2 == 1);
        do
            fd = ::open(percorso.c_str(), base | (nuovo ? O_CREAT | O_EXCL : 0), 0666);
        while (fd < 0 && errno == EINTR);
        creato = fd >= 0 && nuovo;
        if (fd < 0 && (creazione != 1 || (errno != ENOENT && errno != EEXIST)))
            break;
    }
    if (fd < 0) {
        m_nonTrovato = errno == ENOENT;
        // EEXIST, from O_EXCL on a name already taken, counts as denied.
        m_negato = errno == EACCES || errno == EPERM || errno == EROFS || errno == EEXIST;
        RegistraErrore("apertura");
        return false;
    }
    struct stat info;
    // fstat on the open descriptor, so the file checked is the one actually opened, not whatever
    // the name leads to now.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_errore = "apertura: non è un file";
        ::close(fd);
        return false;
    }
    m_dimensioneApertura = info.st_size;
    const int stato = ::fcntl(fd, F_GETFL);
    // Blocking mode is restored once the file is known to be regular, so later reads and writes
    // wait normally.
    if (stato == -1 || ::fcntl(fd, F_SETFL, stato & ~O_NONBLOCK) == -1) {
        RegistraErrore("apertura");
        ::close(fd);
        return false;
    }
    // Only a file made by this call goes through PermessiGruppo::AdattaAperto.
    if (creato)
        PermessiGruppo::AdattaAperto(fd, percorso);
    m_fd = fd;
    m_id = ++g_ultimoId;
    Operazione op {Operazione::Tipo::Apertura, m_id, percorso, {}, 0, {}, creato};
    if (g_osservatore)
        g_osservatore(op);
    return true;
}

bool File::Aperto() const
{
    return m_fd >= 0;
}

// There is no explicit unlock: the lock was taken through this descriptor and is given up with it.
void File::Chiudi()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

EsitoBlocco File::Blocca(bool esclusivo, std::chrono::milliseconds attesa)
{
    const auto fine = std::chrono::steady_clock::now() + attesa;
    auto pausa = std::chrono::milliseconds(1);
#if defined(F_OFD_SETLK)
    // Once the kernel refuses open file description locks, this call keeps to flock for every
    // later try.
    bool ofd = true;
#endif
    for (;;) {
        int esito;
#if defined(F_OFD_SETLK)
        if (ofd) {
            // Open file description locks: held by this open, not by the process, so a second
            // open of the same file in this process is kept out too, and closing another
            // descriptor of the file does not drop the lock.
            struct flock fl
            {
            };
            fl.l_type = esclusivo ? F_WRLCK : F_RDLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = 0;
            // A length of zero covers from the start to any end, growth included.
            fl.l_len = 0;
            esito = ::fcntl(m_fd, F_OFD_SETLK, &fl);
            if (esito != 0 && errno == EINVAL) {
                // A kernel older than these locks: whole-file locks of this open instead.
                ofd = false;
                continue;
            }
        } else
#endif
        {
            esito = ::flock(m_fd, (esclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB);
        }
        if (esito == 0)
            return EsitoBlocco::Ottenuto;
        // The file system cannot lock: the caller decides whether to go on without.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS)
            return EsitoBlocco::NonDisponibile;
        // A busy lock or an interrupted call is retried until attesa runs out; any other error
        // ends the wait.
        if (errno != EAGAIN && errno != EACCES && errno != EWOULDBLOCK && errno != EINTR) {
            RegistraErrore("blocco");
            return EsitoBlocco::Errore;
        }
        if (std::chrono::steady_clock::now() >= fine) {
            m_errore = "blocco: il file è in uso";
            return EsitoBlocco::Occupato;
        }
        std::this_thread::sleep_for(pausa);
        pausa = std::min(pausa * 2, std::chrono::milliseconds(16));
    }
}

// Same device and inode means the name still leads to the open file; stat or lstat follows the
// link choice made at opening.
Identita File::Confronta(const std::filesystem::path &percorso)
{
    struct stat mio;
    struct stat suo;
    if (::fstat(m_fd, &mio) != 0) {
        RegistraErrore("identità");
        return Identita::Errore;
    }
    if ((m_link ? ::stat(percorso.c_str(), &suo) : ::lstat(percorso.c_str(), &suo)) != 0) {
        // ENOTDIR means a folder on the path is now something else, so the name leads to another
        // file.
        if (errno == ENOENT || errno == ENOTDIR)
            return Identita::Altro;
        RegistraErrore("identità");
        return Identita::Errore;
    }
    return mio.st_dev == suo.st_dev && mio.st_ino == suo.st_ino ? Identita::Stesso : Identita::Altro;
}

std::int64_t File::Dimensione()
{
    struct stat info;
    if (::fstat(m_fd, &info) != 0) {
        RegistraErrore("lunghezza");
        return -1;
    }
    return info.st_size;
}

bool File::Leggi(std::int64_t offset, void *dati, std::size_t n)
{
    auto *p = static_cast<char *>(dati);
    while (n > 0) {
        // pread reads at the given offset without moving the descriptor's position; an interrupted
        // call is repeated.
        const ssize_t letti = ::pread(m_fd, p, n, off_t(offset));
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti < 0) {
            RegistraErrore("lettura");
            return false;
        }
        if (letti == 0) {
            m_errore = "lettura: il file è più corto del previsto";
            return false;
        }
        p += letti;
        offset += letti;
        n -= std::size_t(letti);
    }
    return true;
}

bool File::Scrivi(std::int64_t offset, const void *dati, std::size_t n)
{
    // Only the bytes the fault injection allows are written; the observer sees exactly those, and
    // the shortfall is reported afterwards.
    const std::size_t ammessi = Concessi(n);
    const std::int64_t inizio = offset;
    const auto *p = static_cast<const char *>(dati);
    std::size_t resto = ammessi;
    while (resto > 0) {
        const ssize_t scritti = ::pwrite(m_fd, p, resto, off_t(offset));
        if (scritti < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is a failure, so the loop cannot spin forever.
        if (scritti <= 0) {
            RegistraErrore("scrittura");
            return false;
        }
        p += scritti;
        offset += scritti;
        resto -= std::size_t(scritti);
    }
    Annota(Operazione::Tipo::Scrittura, m_id, {}, inizio, dati, ammessi);
    if (ammessi < n) {
        m_errore = GuastoInScrittura();
        return false;
    }
    return true;
}

bool File::Tronca(std::int64_t lunghezza)
{
    int esito;
    do
        esito = ::ftruncate(m_fd, off_t(lunghezza));
    while (esito != 0 && errno == EINTR);
    if (esito != 0) {
        RegistraErrore("accorciamento");
        return false;
    }
    Annota(Operazione::Tipo::Troncamento, m_id, {}, lunghezza);
    return true;
}

bool File::Sincronizza()
{
    if (::fsync(m_fd) != 0) {
        RegistraErrore("salvataggio su disco");
        return false;
    }
    Annota(Operazione::Tipo::Sincronizzazione, m_id, {});
    return true;
}

bool SincronizzaCartella(const std::filesystem::path &cartella)
{
    // Opens the folder itself and fsyncs it, so the creations and renames made in it reach the
    // disk; an empty path stands for the current folder.
    const int fd = ::open(cartella.empty() ? "." : cartella.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0)
        return false;
    // Some network file systems cannot sync a folder; their server keeps its entries.
    const bool fatto = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    ::close(fd);
    if (fatto)
        Annota(Operazione::Tipo::SincronizzazioneCartella, 0, cartella);
    return fatto;
}

bool Rinomina(
    const std::filesystem::path &da, const std::filesystem::path &a, bool sostituisci, std::string *errore)
{
    // RENAME_NOREPLACE makes the rename fail with EEXIST when the target already exists, instead
    // of replacing it.
    int esito = sostituisci ? ::rename(da.c_str(), a.c_str())
                            : ::renameat2(AT_FDCWD, da.c_str(), AT_FDCWD, a.c_str(), RENAME_NOREPLACE);
    if (esito != 0 && !sostituisci && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a new link then the old name's removal.
        esito = ::link(da.c_str(), a.c_str());
        if (esito == 0)
            ::unlink(da.c_str());
    }
    if (esito != 0) {
        if (errore)
            *errore = std::strerror(errno);
        return false;
    }
    AnnotaRinomina(da, a);
    return true;
}

// Sets the old file aside under messoDaParte and puts nuovo in its place; with no old file, nuovo
// is just renamed in.
bool Sostituisci(const std::filesystem::path &nuovo, const std::filesystem::path &percorso,
    const std::filesystem::path &messoDaParte, std::string *errore)
{
    const auto fallito = [&] {
        if (errore)
            *errore = std::strerror(errno);
        return false;
    };
    struct stat info;
    if (::lstat(percorso.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return fallito();
        return Rinomina(nuovo, percorso, false, errore);
    }
    // A second name for the old file first, so that its own name never goes missing: the rename
    // then swaps the new file in at once.
    if (::link(percorso.c_str(), messoDaParte.c_str()) != 0) {
        // A file system without hard links: two renames, so for a moment percorso is missing, and
        // a failed second rename puts the old file back.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
            return fallito();
        if (!Rinomina(percorso, messoDaParte, false, errore))
            return false;
        if (!Rinomina(nuovo, percorso, false, errore)) {
            // The undoing's own result is ignored; the error reported is that of the failed
            // rename.
            Rinomina(messoDaParte, percorso, false);
            return false;
        }
        // Each Rinomina has already told the observer its move.
        return true;
    }
    if (::rename(nuovo.c_str(), percorso.c_str()) != 0) {
        const int codice = errno;
        ::unlink(messoDaParte.c_str());
        // errno is restored because unlink may change it, so the message describes the failed
        // rename.
        errno = codice;
        return fallito();
    }
    AnnotaRinomina(percorso, messoDaParte);
    AnnotaRinomina(nuovo, percorso);
    return true;
}

bool File::ApriInCartella(const Cartella &cartella, const Nome &nome)
{
    Chiudi();
    m_nonTrovato = false;
    m_negato = false;
    m_link = false;
    if (cartella.m_fd < 0) {
        m_errore = "apertura: cartella non aperta";
        return false;
    }
    // Left non-blocking: that changes nothing for a regular file, and a pipe is refused below.
    int fd = -1;
    do
        fd = ::openat(cartella.m_fd, nome.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_nonTrovato = errno == ENOENT;
        m_negato = errno == EACCES || errno == EPERM;
        RegistraErrore("apertura");
        return false;
    }
    m_fd = fd;
    // The lock before the look at the file, so that the length seen is the one under the lock.
    if (Blocca(false, std::chrono::milliseconds(0)) != EsitoBlocco::Ottenuto) {
        Chiudi();
        return false;
    }
    struct stat info;
    // A pipe, device or folder under the name is refused here, with the lock it may hold released
    // by Chiudi.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_errore = "apertura: non è un file";
        Chiudi();
        return false;
    }
    m_dimensioneApertura = info.st_size;
    m_id = ++g_ultimoId;
    if (g_osservatore)
        g_osservatore(
            Operazione {Operazione::Tipo::Apertura, m_id, cartella.m_percorso / nome, {}, 0, {}, false});
    return true;
}

Cartella::~Cartella()
{
    Chiudi();
}

// Keeps a descriptor of the folder open for ApriInCartella, Elenca and TipoDi; an empty path
// stands for the current folder.
bool Cartella::Apri(const std::filesystem::path &cartella)
{
    Chiudi();
    m_percorso = cartella;
    do
        m_fd = ::open(cartella.empty() ? "." : cartella.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_errore = std::string("cartella: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void Cartella::Chiudi()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool Cartella::Aperta() const
{
    return m_fd >= 0;
}

std::optional<std::vector<Cartella::Voce>> Cartella::Elenca() const
{
    // A listing of its own: the descriptor kept for the openings is not moved.
    const int fd = m_fd < 0 ? -1 : ::openat(m_fd, ".", O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        m_errore = std::string("elenco: ") + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    std::vector<Voce> voci;
    for (;;) {
        // readdir returns null both at the end and on error; only errno, cleared before each call,
        // tells them apart.
        errno = 0;
        const dirent *e = ::readdir(d);
        if (!e)
            break;
        // Skips "." and "..".
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        Tipo tipo = Tipo::Sconosciuto;
        switch (e->d_type) {
        case DT_REG:
            tipo = Tipo::File;
            break;
        case DT_LNK:
            tipo = Tipo::Link;
            break;
        // Some file systems give no type in their entries: the caller can ask TipoDi.
        case DT_UNKNOWN:
            break;
        default:
            tipo = Tipo::Altro;
            break;
        }
        voci.push_back({Nome(e->d_name), tipo});
    }
    const int codice = errno;
    ::closedir(d);
    if (codice != 0) {
        m_errore = std::string("elenco: ") + std::strerror(codice);
        return std::nullopt;
    }
    return voci;
}

Cartella::Tipo Cartella::TipoDi(const Nome &nome, bool segui) const
{
    struct stat info;
    // A folder that is not open, or a name that cannot be examined, gives Altro.
    if (m_fd < 0 || ::fstatat(m_fd, nome.c_str(), &info, segui ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return Tipo::Altro;
    if (S_ISREG(info.st_mode))
        return Tipo::File;
    return S_ISLNK(info.st_mode) ? Tipo::Link : Tipo::Altro;
}

#endif

bool Esiste(const std::filesystem::path &percorso)
{
    std::error_code e;
    // symlink_status, so a link whose target is gone still counts as existing; an error counts as
    // not existing.
    return std::filesystem::exists(std::filesystem::symlink_status(percorso, e));
}

// True both when the name was removed and when it was never there; the observer hears only a real
// removal.
bool Rimuovi(const std::filesystem::path &percorso)
{
    std::error_code e;
    const bool rimosso = std::filesystem::remove(percorso, e);
    if (rimosso)
        Annota(Operazione::Tipo::Rimozione, 0, percorso);
    return !e;
}

// Creates the missing folders from the top down; an empty path or an existing folder succeeds at
// once.
bool CreaCartelle(const std::filesystem::path &cartella)
{
    std::error_code e;
    if (cartella.empty() || std::filesystem::is_directory(cartella, e))
        return true;
    const std::filesystem::path sopra = cartella.parent_path();
    // The path stops at its root, whose parent is itself.
    if (sopra != cartella && !CreaCartelle(sopra))
        return false;
    // No folder made and no error means another creator got there first, which succeeds when the
    // name is a folder.
    if (!std::filesystem::create_directory(cartella, e))
        return !e && std::filesystem::is_directory(cartella, e);
    PermessiGruppo::Adatta(cartella);
    Annota(Operazione::Tipo::NuovaCartella, 0, cartella);
    // Syncing the parent makes the new entry durable; a relative path with no parent syncs the
    // current folder.
    return SincronizzaCartella(sopra.empty() ? std::filesystem::path(".") : sopra);
}

} // namespace FileNativo
