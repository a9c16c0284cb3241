#pragma once

#include "archive/tschedadipendente.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Avanzamento;
class FileRecord;

// The worker archive (its name in LayoutDati): records of 3356 bytes, one after the other, no
// header. A record is known by its position, 1-based. Every operation opens the file (creating it
// empty when it is missing), does its one piece of work and closes it again; nothing is kept
// open or cached. Every read or write of the archive goes through this class.
//
// Several copies of the program may share the archive: each operation holds a lock on the file
// for its duration (shared to read, exclusive to write), reads open the file read-only so a
// read-only archive can still be browsed, and a write lands whole or not at all (FileRecord).
//
// Failures come back as an empty optional or false; Errore() then tells what went wrong (for
// logs and tests; the screens show their own message).
class ArchivioDipendenti
{
public:
    static constexpr int DimensioneScheda = TSchedaDipendente::Dimensione;

    // The archive in the program's folder.
    ArchivioDipendenti();
    explicit ArchivioDipendenti(QString percorso);

    static QString PercorsoPredefinito();
    const QString &Percorso() const { return m_percorso; }

    // Number of whole records; the bytes of an incomplete last record are not counted.
    std::optional<int> NumeroSchede();

    // The record at position p (1 ≤ p ≤ NumeroSchede).
    std::optional<TSchedaDipendente> LeggiScheda(int p);

    // Overwrites the record at position p in place. A position past the last whole record is
    // refused: nothing is ever written beyond the end of the file.
    bool RiscriviScheda(int p, const TSchedaDipendente &scheda);

    // Writes the record right after the last whole record; returns its position.
    std::optional<int> AggiungiScheda(const TSchedaDipendente &scheda);

    // Writes the records after the last whole record in one save under one exclusive lock: all
    // of them or none (a failure or a power cut half-way leaves the archive as it was). Returns
    // the position of the first. `avanzamento` hears the records written and may stop the save
    // (nothing is then written).
    std::optional<int> AggiungiSchede(
        const QList<TSchedaDipendente> &schede, Avanzamento *avanzamento = nullptr);

    // The bytes of every whole record in one read, the whole archive in memory at once. The search
    // reads with LeggiInSequenza instead; this stays as the plain reading it is measured against.
    std::optional<QByteArray> LeggiTutto();

    // Every whole record in order of position, in one sequential pass through a small buffer that
    // is reused: a pass over a large archive allocates nothing large and its bytes are still in
    // the cache when they are looked at. `blocco` gets `numero` consecutive records, the first at
    // position `prima`; the pointer is valid only during the call. False when the archive cannot
    // be created, opened or read; the blocks handed out before a failure have been seen.
    using Blocco = std::function<void(const char *dati, int numero, int prima)>;
    bool LeggiInSequenza(const Blocco &blocco);

    // The same pass shared by `parti` threads (the caller's and parti - 1 more): the records are
    // cut into `parti` consecutive ranges of about the same size, and part k reads range k in
    // order of position, calling `blocco(k, dati, numero, prima)` from its own thread. The caller
    // holds the file's shared lock from before the first read until after the last, so a save
    // from another program or computer is wholly in the pass or wholly out of it; each other
    // thread reads through its own opening of the same file under that lock. `avanzamento`, if
    // any, hears from the caller's thread how many records are done, at most every 50 ms; it
    // cannot stop the pass. `inizio`, if given, hears on each part's thread, before its first
    // block, how many records the part holds. False when any part fails; Errore() then tells why.
    using BloccoParte = std::function<void(int parte, const char *dati, int numero, int prima)>;
    using InizioParte = std::function<void(int parte, int numero)>;
    bool LeggiInParallelo(int parti, const BloccoParte &blocco, Avanzamento *avanzamento = nullptr,
        const InizioParte &inizio = {});

    const QString &Errore() const { return m_errore; }

private:
    // Opens the archive for reading under its shared lock and counts its records; on failure
    // keeps the error.
    std::optional<int> ApriEConta(FileRecord &f);
    template<typename T>
    std::optional<T> Fallito(const FileRecord &f);

    QString m_percorso;
    QString m_errore;
};
