/*
 * Reads and writes the worker archive through FileRecord, with a new opening for every call. Each
 * method builds a FileRecord over m_percorso with records of DimensioneScheda bytes, opens it for
 * reading or writing, does one operation, and lets the object close on return. On failure the
 * FileRecord's error is kept in m_errore and the method returns an empty optional or false.
 * LeggiInSequenza and LeggiInParallelo both start from ApriEConta, which counts the records once
 * under the opening's lock. They then hand the records to the caller's callback in blocks of
 * RecordPerBlocco, using a buffer that is reused from block to block. The parallel pass cuts the
 * count into consecutive ranges with one thread per part, and keeps the first opening alive until
 * every part has finished.
 */
#include "archive/archiviodipendenti.h"

#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "common/filerecord.h"
#include "common/layoutdati.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

ArchivioDipendenti::ArchivioDipendenti() : m_percorso(PercorsoPredefinito()) { }

ArchivioDipendenti::ArchivioDipendenti(QString percorso) : m_percorso(std::move(percorso)) { }

QString ArchivioDipendenti::PercorsoPredefinito()
{
    return Cartelle::NeiDati(LayoutDati::Archivio());
}

// The count comes from a fresh read opening, so it reflects the file as it is under that opening's
// lock and not at any earlier call.
std::optional<int> ArchivioDipendenti::NumeroSchede()
{
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Lettura))
        return Fallito<int>(f);
    return f.NumeroRecord();
}

std::optional<TSchedaDipendente> ArchivioDipendenti::LeggiScheda(int p)
{
    FileRecord f(m_percorso, DimensioneScheda);
    // The buffer can stay uninitialized because it is decoded only after LeggiRecord has succeeded
    // in filling it.
    QByteArray dati(DimensioneScheda, Qt::Uninitialized);
    // A failed opening and a failed read both go through Fallito, so m_errore holds whichever
    // error FileRecord reported.
    if (!f.Apri(FileRecord::Uso::Lettura) || !f.LeggiRecord(p, 1, dati.data()))
        return Fallito<TSchedaDipendente>(f);
    return TSchedaDipendente::Decodifica(dati.constData());
}

bool ArchivioDipendenti::RiscriviScheda(int p, const TSchedaDipendente &scheda)
{
    FileRecord f(m_percorso, DimensioneScheda);
    // Codifica always returns exactly DimensioneScheda bytes, so the write covers one whole record
    // at position p.
    if (!f.Apri(FileRecord::Uso::Scrittura) || !f.Riscrivi(p, scheda.Codifica())) {
        m_errore = f.Errore();
        return false;
    }
    return true;
}

std::optional<int> ArchivioDipendenti::AggiungiScheda(const TSchedaDipendente &scheda)
{
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Scrittura))
        return Fallito<int>(f);
    // Aggiungi returns the new record's position; an empty result means the write failed after the
    // opening had succeeded.
    const std::optional<int> p = f.Aggiungi(scheda.Codifica());
    if (!p)
        return Fallito<int>(f);
    return p;
}

std::optional<int> ArchivioDipendenti::AggiungiSchede(
    const QList<TSchedaDipendente> &schede, Avanzamento *avanzamento)
{
    // Every record is encoded before the file is opened, so the exclusive lock covers only the
    // write itself. Reserving count × 3356 bytes avoids regrowth: 100 records reserve 335600
    // bytes.
    QByteArray dati;
    dati.reserve(qsizetype(schede.size()) * DimensioneScheda);
    for (const TSchedaDipendente &s : schede)
        dati += s.Codifica();
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Scrittura))
        return Fallito<int>(f);
    const std::optional<int> p = f.AggiungiMolti(dati, avanzamento);
    if (!p)
        return Fallito<int>(f);
    return p;
}

std::optional<QByteArray> ArchivioDipendenti::LeggiTutto()
{
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Lettura))
        return Fallito<QByteArray>(f);
    std::optional<QByteArray> dati = f.LeggiTutti();
    if (!dati)
        return Fallito<QByteArray>(f);
    return dati;
}

// 64 records (about 210 KB) at a time: few system calls, and a buffer small enough to stay in
// the processor's cache.
constexpr int RecordPerBlocco = 64;

// The caller's FileRecord is taken by reference so that the opening, and the lock with it,
// outlives this call and covers the reads that follow.
std::optional<int> ArchivioDipendenti::ApriEConta(FileRecord &f)
{
    // Counted once under the lock: no writer can change the file while it is held.
    std::optional<int> numero;
    if (f.Apri(FileRecord::Uso::Lettura))
        numero = f.NumeroRecord();
    // A failed opening and a failed count both leave numero empty, and either one keeps the error.
    if (!numero)
        m_errore = f.Errore();
    return numero;
}

bool ArchivioDipendenti::LeggiInSequenza(const Blocco &blocco)
{
    FileRecord f(m_percorso, DimensioneScheda);
    const std::optional<int> numero = ApriEConta(f);
    if (!numero)
        return false;
    // One buffer of 64 × 3356 = 214784 bytes is reused for every block.
    QByteArray buffer(qsizetype(RecordPerBlocco) * DimensioneScheda, Qt::Uninitialized);
    for (int letti = 0; letti < *numero;) {
        // Only the last block is short: 150 records are read as blocks of 64, 64 and 22 records,
        // starting at positions 1, 65 and 129.
        const int n = std::min(RecordPerBlocco, *numero - letti);
        // Positions are 1-based, so the record with 0-based index letti is at position letti + 1.
        if (!f.LeggiRecord(letti + 1, n, buffer.data())) {
            m_errore = f.Errore();
            return false;
        }
        blocco(buffer.constData(), n, letti + 1);
        letti += n;
    }
    return true;
}

bool ArchivioDipendenti::LeggiInParallelo(
    int parti, const BloccoParte &blocco, Avanzamento *avanzamento, const InizioParte &inizio)
{
    // The lock taken here stays held until every part is read.
    FileRecord f(m_percorso, DimensioneScheda);
    const std::optional<int> numero = ApriEConta(f);
    if (!numero)
        return false;
    // Other openings would stop at a journal this one had to leave in place: one part then.
    parti = f.GiornaleRimasto() ? 1 : std::max(1, parti);
    // confine(k) is the first 0-based index of part k. It is computed in 64 bits so that numero ×
    // k cannot overflow. For example, 10 records in 3 parts give bounds 0, 3, 6 and 10, which
    // makes parts of 3, 3 and 4 records.
    const auto confine = [&](int k) { return int(qint64(*numero) * k / parti); };

    // Records done across all parts. Relaxed ordering is enough because the value only feeds the
    // progress report.
    std::atomic<qint64> fatti {0};
    std::mutex mutex;
    std::condition_variable finito;
    // Each part writes only its own slot, so these vectors need no lock; they are read only after
    // every part has ended.
    std::vector<QString> errori(static_cast<size_t>(parti));
    std::vector<std::exception_ptr> eccezioni(static_cast<size_t>(parti));

    // Reads part k through `file`, opened and locked.
    const auto leggi = [&](int k, FileRecord &file) {
        QByteArray buffer(qsizetype(RecordPerBlocco) * DimensioneScheda, Qt::Uninitialized);
        // The callback hears the part's size before its first block; with 10 records in 3 parts,
        // the last part is told 4.
        if (inizio)
            inizio(k, confine(k + 1) - confine(k));
        for (int letti = confine(k); letti < confine(k + 1);) {
            const int n = std::min(RecordPerBlocco, confine(k + 1) - letti);
            if (!file.LeggiRecord(letti + 1, n, buffer.data())) {
                // A failed read ends only this part. The others run to their end, and the loop
                // below reports the error of the lowest-numbered part that failed.
                errori[size_t(k)] = file.Errore();
                return;
            }
            blocco(k, buffer.constData(), n, letti + 1);
            letti += n;
            fatti.fetch_add(n, std::memory_order_relaxed);
        }
    };

    // The first part reads through the caller's opening; the others through their own.
    const auto parte = [&](int k) {
        // Exceptions from the reads or the callbacks are caught per part, because one escaping a
        // std::thread would terminate the program. They are rethrown on the caller's thread after
        // every thread has been joined.
        try {
            if (k == 0) {
                leggi(0, f);
            } else {
                FileRecord suo(m_percorso, DimensioneScheda);
                if (!suo.Apri(FileRecord::Uso::Lettura)) {
                    errori[size_t(k)] = suo.Errore();
                } else if (suo.NumeroRecord() != numero) {
                    // Not the file the caller holds (it was replaced behind the program's back).
                    errori[size_t(k)] = u"l'archivio è cambiato durante la lettura"_s;
                } else {
                    leggi(k, suo);
                }
            }
        } catch (...) {
            eccezioni[size_t(k)] = std::current_exception();
        }
    };

    // With one part and no progress to report, the read runs on the calling thread and no thread
    // is started.
    if (parti == 1 && !avanzamento) {
        parte(0);
    } else {
        // Every part on a thread of its own; this thread only keeps the lock and tells the
        // progress, so the parts never stop to look at a clock.
        AvanzamentoCadenzato cadenza(avanzamento);
        cadenza.Avanza(0, *numero);
        int restanti = parti;
        std::vector<std::thread> fili;
        for (int k = 0; k < parti; ++k) {
            fili.emplace_back([&, k] {
                parte(k);
                // restanti changes only under the mutex, so the waiting loop cannot miss the last
                // decrement between its check and its wait.
                const std::lock_guard<std::mutex> lock(mutex);
                --restanti;
                finito.notify_all();
            });
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (restanti > 0) {
                // The 50 ms timeout wakes the loop to report progress even when no part has
                // finished. The mutex is released around Avanza so that finishing threads are not
                // kept waiting on it.
                finito.wait_for(lock, std::chrono::milliseconds(50));
                if (restanti > 0) {
                    lock.unlock();
                    cadenza.Avanza(fatti.load(std::memory_order_relaxed), *numero);
                    lock.lock();
                }
            }
        }
        for (std::thread &t : fili)
            t.join();
        // The final full count is reported only when no part has recorded an error, so a failed
        // pass never shows as complete.
        if (avanzamento
            && std::all_of(errori.begin(), errori.end(), [](const QString &e) { return e.isEmpty(); }))
            cadenza.Avanza(*numero, *numero);
    }
    // Exceptions come before error strings: the first one by part index is rethrown, and m_errore
    // is then left as it was.
    for (const std::exception_ptr &e : eccezioni) {
        if (e)
            std::rethrow_exception(e);
    }
    for (const QString &e : errori) {
        if (!e.isEmpty()) {
            m_errore = e;
            return false;
        }
    }
    return true;
}

// Shared failure path: it keeps the FileRecord's error and returns an empty optional of whatever
// type the caller needs.
template<typename T>
std::optional<T> ArchivioDipendenti::Fallito(const FileRecord &f)
{
    m_errore = f.Errore();
    return std::nullopt;
}
