#pragma once

// The operating system's side of the record files: open, positioned read and write, length, cut,
// sync and the lock on the file itself. Plain C++ with no Qt, so that it builds alone for every
// platform the program runs on (Linux with open file description locks, Windows with LockFileEx;
// both are honoured across computers by network shares).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace FileNativo {

class Cartella;

// A name inside a folder, as the system spells it.
using Nome = std::filesystem::path::string_type;

enum class EsitoBlocco {
    Ottenuto,
    Occupato, // another process (or another open of this file) held it for the whole wait
    // The file system keeps no locks (a share without a lock manager): the file can be used as it
    // always could, without the lock.
    NonDisponibile,
    Errore // the system refused the lock itself
};

// What a path names, against an open file.
enum class Identita {
    Stesso, // the file that is open
    Altro, // another file, or nothing: it was moved or removed since the opening
    Errore // the path could not be looked at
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
    // is not a regular file; NonTrovato() then tells whether it was missing. Never waits: a pipe,
    // a socket or a device under the name is refused at once.
    bool Apri(const std::filesystem::path &percorso, bool scrittura, bool crea);
    // Creates a new regular file for writing. Fails when anything already has the name, a
    // symbolic link included (it is never followed).
    bool CreaNuovo(const std::filesystem::path &percorso);
    // Opens an existing regular file, refusing a symbolic link in its place.
    bool ApriSenzaLink(const std::filesystem::path &percorso, bool scrittura);
    // Opens the regular file `nome` of an open folder for reading only, refusing a symbolic link
    // in its place, and takes the shared lock if it is free at that moment: for passes over many
    // files of one folder, where it costs one short look-up. False, with nothing kept open, when
    // the file cannot be opened, is not a regular file or its lock is not given at once; the
    // callers then take the whole way of Apri() and Blocca(). Never waits.
    bool ApriInCartella(const Cartella &cartella, const Nome &nome);
    bool Aperto() const;
    void Chiudi();

    // Locks the whole file, shared or exclusive, waiting at most `attesa` for it.
    EsitoBlocco Blocca(bool esclusivo, std::chrono::milliseconds attesa);
    // Whether `percorso` still names this open file (same device and inode; on Windows the same
    // volume and file id), following a link in its place as the opening did. Whoever waited for
    // a lock asks this once it is held: another program may have moved the file aside meanwhile.
    Identita Confronta(const std::filesystem::path &percorso);

    // The length in bytes, or -1.
    std::int64_t Dimensione();
    // The length the file had when it was opened (read in the same look as its type; for
    // ApriInCartella, under the lock).
    std::int64_t DimensioneAllApertura() const { return m_dimensioneApertura; }
    // Exactly `n` bytes from `offset`; false on a shorter read or a failure.
    bool Leggi(std::int64_t offset, void *dati, std::size_t n);
    // All `n` bytes at `offset`, or false.
    bool Scrivi(std::int64_t offset, const void *dati, std::size_t n);
    bool Tronca(std::int64_t lunghezza);
    // Asks the system to put the file's data on the disk.
    bool Sincronizza();

    bool NonTrovato() const { return m_nonTrovato; }
    // The last opening was refused by the permissions of the file or its folder, by a read-only
    // medium, or (CreaNuovo) because the name was taken.
    bool Negato() const { return m_negato; }
    // The reason of the last failure, in the system's words.
    const std::string &Errore() const { return m_errore; }

private:
    bool ApriCome(const std::filesystem::path &percorso, bool scrittura, int creazione, bool link);
    void RegistraErrore(const char *passo);

#if defined(_WIN32)
    void *m_handle = nullptr;
    bool m_bloccato = false;
#else
    int m_fd = -1;
#endif
    bool m_nonTrovato = false;
    bool m_negato = false;
    bool m_link = true; // the opening followed a link in the file's place
    std::int64_t m_dimensioneApertura = -1;
    std::uint64_t m_id = 0;
    std::string m_errore;
};

// A folder kept open to list it and to open its files by name, so that a pass over many files
// looks the folder up once (on Linux the files are opened relative to its descriptor).
class Cartella
{
public:
    enum class Tipo {
        File, // a regular file
        Link, // a symbolic link: what it names is not known until it is followed
        Altro, // a folder, a pipe, a device...
        Sconosciuto // the listing did not say: look at the name itself
    };
    struct Voce
    {
        Nome nome;
        Tipo tipo;
    };

    Cartella() = default;
    ~Cartella();
    Cartella(const Cartella &) = delete;
    Cartella &operator=(const Cartella &) = delete;

    bool Apri(const std::filesystem::path &cartella);
    void Chiudi();
    bool Aperta() const;

    // Every entry but "." and "..", as the folder lists them, with the kind the listing gives
    // without looking at each name; nothing when the folder cannot be read.
    std::optional<std::vector<Voce>> Elenca() const;
    // The kind of `nome`, following a symbolic link when `segui`; Altro when it cannot be looked at.
    Tipo TipoDi(const Nome &nome, bool segui) const;

    const std::string &Errore() const { return m_errore; }

private:
    friend class File;
    std::filesystem::path m_percorso;
#if !defined(_WIN32)
    int m_fd = -1;
#else
    bool m_aperta = false;
#endif
    mutable std::string m_errore;
};

// True when anything has the name, a dangling symbolic link included.
bool Esiste(const std::filesystem::path &percorso);
// Removes the name (a link itself, never what it points to). True when nothing has it afterwards.
bool Rimuovi(const std::filesystem::path &percorso);
// Gives a file another name in the same folder. Without `sostituisci` an existing name is never
// replaced and the call fails. `errore`, when given, receives the system's reason of a failure.
bool Rinomina(const std::filesystem::path &da, const std::filesystem::path &a, bool sostituisci,
    std::string *errore = nullptr);
// Puts the file `nuovo` under the name `percorso` in one step, the file that had that name going
// to `messoDaParte` (a free name on the same volume): an opening of `percorso` meanwhile finds the
// one or the other, never nothing that it would create afresh. A missing `percorso` is taken only
// while it stays free. On a file system with no hard links (FAT) the old file is renamed aside
// first, and the name is missing for that moment. On failure nothing has moved.
bool Sostituisci(const std::filesystem::path &nuovo, const std::filesystem::path &percorso,
    const std::filesystem::path &messoDaParte, std::string *errore = nullptr);
// Makes a folder and any missing folder above it; each folder made is put on disk in its parent
// before the next, so a file saved in it cannot vanish with it. True when the folder exists.
bool CreaCartelle(const std::filesystem::path &cartella);
// Puts a folder's entries on disk (a file just created, renamed or removed in it). Where the
// system has no such call it does nothing and succeeds.
bool SincronizzaCartella(const std::filesystem::path &cartella);

// What reaches the disk, for the power-cut tool: every change of a file's bytes or length, every
// sync, and every entry made, renamed or removed, in the order they happen. A File is known by a
// number given at its opening.
struct Operazione
{
    enum class Tipo {
        Apertura, // `file` opened `percorso`; `crea` when the name was made by it
        Scrittura, // `dati` at `offset`
        Troncamento, // length set to `offset`
        Sincronizzazione,
        Rinomina, // `percorso` to `destinazione`
        Rimozione,
        NuovaCartella,
        SincronizzazioneCartella
    };
    Tipo tipo;
    std::uint64_t file = 0;
    std::filesystem::path percorso;
    std::filesystem::path destinazione;
    std::int64_t offset = 0;
    std::string dati;
    bool crea = false;
};
// One observer for the whole process (an empty function turns it off). It is called on the
// thread that does the operation, after the operation succeeded.
void ImpostaOsservatore(std::function<void(const Operazione &)> osservatore);

// Fault injection for the crash tools: the writes of this process stop after `byte` more bytes.
// Errore makes that one write fail as on a full disk, then turns itself off; Arresto ends the
// process at once, as a machine that stops. Nessuno (the default) turns it off.
enum class Guasto { Nessuno, Errore, Arresto };
void ImpostaGuasto(Guasto tipo, std::int64_t byte);

} // namespace FileNativo
