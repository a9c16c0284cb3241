#pragma once

// The operating system's side of the record files: open, positioned read and write, length, cut,
// sync and the lock on the file itself. Plain C++ with no Qt, so that it builds alone for every
// platform the program runs on (Linux with open file description locks, Windows with LockFileEx;
// both are honoured across computers by network shares).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace FileNativo {

enum class EsitoBlocco {
    Ottenuto,
    Occupato, // another process (or another open of this file) held it for the whole wait
    // The file system keeps no locks (a share without a lock manager): the file can be used as it
    // always could, without the lock.
    NonDisponibile,
    Errore // the system refused the lock itself
};

// One open of a regular file. Closing it (or destroying it) releases its lock; no trace of the
// lock stays behind if the process dies.
class File
{
public:
    File() = default;
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    // Opens a regular file, for reading only or for reading and writing. With `crea` a missing
    // file is created empty (only together with `scrittura`). False when it cannot be opened or
    // is not a regular file; NonTrovato() then tells whether it was missing.
    bool Apri(const std::filesystem::path &percorso, bool scrittura, bool crea);
    bool Aperto() const;
    void Chiudi();

    // Locks the whole file, shared or exclusive, waiting at most `attesa` for it.
    EsitoBlocco Blocca(bool esclusivo, std::chrono::milliseconds attesa);

    // The length in bytes, or -1.
    std::int64_t Dimensione();
    // Exactly `n` bytes from `offset`; false on a shorter read or a failure.
    bool Leggi(std::int64_t offset, void *dati, std::size_t n);
    // All `n` bytes at `offset`, or false.
    bool Scrivi(std::int64_t offset, const void *dati, std::size_t n);
    bool Tronca(std::int64_t lunghezza);
    // Asks the system to put the file's data on the disk.
    bool Sincronizza();

    bool NonTrovato() const { return m_nonTrovato; }
    // The reason of the last failure, in the system's words.
    const std::string &Errore() const { return m_errore; }

private:
    void RegistraErrore(const char *passo);

#if defined(_WIN32)
    void *m_handle = nullptr;
    bool m_bloccato = false;
#else
    int m_fd = -1;
#endif
    bool m_nonTrovato = false;
    std::string m_errore;
};

bool Esiste(const std::filesystem::path &percorso);
bool Rimuovi(const std::filesystem::path &percorso);
// Puts a folder's entries on disk (a file just created or removed in it). Where the system has no
// such call it does nothing and succeeds.
bool SincronizzaCartella(const std::filesystem::path &cartella);

// Fault injection for the crash tools: the writes of this process stop after `byte` more bytes.
// Errore makes that one write fail as on a full disk, then turns itself off; Arresto ends the
// process at once, as a machine that stops. Nessuno (the default) turns it off.
enum class Guasto { Nessuno, Errore, Arresto };
void ImpostaGuasto(Guasto tipo, std::int64_t byte);

} // namespace FileNativo
