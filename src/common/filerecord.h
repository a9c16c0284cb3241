#pragma once

#include "common/filenativo.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class Avanzamento;

// One operation on a file of fixed-size records (the worker archive, a work register): the one
// place that opens such a file, locks it and writes it, so that several copies of the program
// on one shared folder never lose or mix records.
//
// - Apri(Lettura) opens the file read-only (a read-only archive can still be browsed), creating
//   it empty when it is missing, and holds a shared lock; Apri(Scrittura) opens it for writing
//   and holds an exclusive lock. The lock belongs to the open file and goes with Chiudi() or the
//   destructor, or with the process; nothing is left on disk that a crash could leave behind.
// - A lock not granted within Attesa() fails the opening with Occupato() true. On a file system
//   that keeps no locks at all the file is used without one, as it always could be.
// - Once the lock is held, the path must still name the file opened: another program (a restore)
//   may have moved it aside while this opening waited. If not, it is closed and the path opened
//   again (a missing file made afresh, as any opening would), within the same Attesa().
// - Aggiungi() and Riscrivi() write whole records only. Before touching the file they put the
//   bytes they are about to cover, and the file's length, in a small journal beside it
//   (PercorsoGiornale), synced to disk; the journal is removed once the record is on disk. A
//   write that fails part-way is undone on the spot; a journal found by a later opening (the
//   machine or the program stopped mid-write) is played back first, so the file is always as
//   it was before the write or as it is after it.
// - A journal is played back only when the file is in a state its save could have left: the
//   length it recorded (a rewrite) or up to one record more (an append), every byte it covers
//   either the old or the new one. Any other journal (copied in with a folder, or belonging to
//   another file) is not played back: it is renamed to PercorsoGiornale + ".scartato" and the
//   handler of ImpostaAvvisoGiornale() is told once; the file stays as it is.
// - A journal that cannot be removed (a folder without write permission) does not stop
//   reading: it is played back into the file when the file can be written, and otherwise the
//   file is read as the journal says it was. Saves there fail, and UltimoErroreCartella() says
//   why.
//
// Not thread-safe; each thread uses its own FileRecord. Failures leave Errore() with the reason
// (for logs and tests; the screens show their own message).
class FileRecord
{
public:
    enum class Uso { Lettura, Scrittura };

    FileRecord(QString percorso, int dimensione);
    ~FileRecord() = default;
    FileRecord(const FileRecord &) = delete;
    FileRecord &operator=(const FileRecord &) = delete;

    bool Apri(Uso uso);
    // Apri(Lettura) for passes over many files of one folder, which list the folder once: the
    // file `nome` of `cartella` (this object's path) is opened through the open folder, and read
    // at the length it had when it was opened. `giornale` says whether the listing showed a
    // journal beside it. Whatever needs more than a plain opening (a journal, a lock not given
    // at once, a link, a missing name, a file system without locks) is left to Apri(Lettura), so
    // the outcome is the same; only a journal left after the listing by a save stopped on the
    // spot is not seen until the next opening.
    bool ApriInCartella(const FileNativo::Cartella &cartella, const FileNativo::Nome &nome, bool giornale);
    void Chiudi();

    // Number of whole records; the bytes of an incomplete last record are not counted.
    std::optional<int> NumeroRecord();
    // `numero` records from the 1-based record `primo` into `dati` (numero × dimensione bytes).
    bool LeggiRecord(int primo, int numero, char *dati);
    // Every whole record, in one read.
    std::optional<QByteArray> LeggiTutti();

    // Needs Apri(Scrittura). Writes `record` right after the last whole record, computed under
    // the lock, and returns its 1-based number.
    std::optional<int> Aggiungi(const QByteArray &record);
    // Needs Apri(Scrittura). Overwrites record n in place; a record past the last whole one is
    // refused and nothing is written.
    bool Riscrivi(int n, const QByteArray &record);
    // Needs Apri(Scrittura). Writes `record` (whole records, one or more) right after the last
    // whole record as one save: all of them land or none does, a power cut included (the
    // journal then keeps the file's former length). Returns the number of the first new
    // record. `avanzamento` hears the records written; once it answers Annullato the file goes
    // back to what it was and the answer is empty.
    std::optional<int> AggiungiMolti(const QByteArray &record, Avanzamento *avanzamento = nullptr);

    const QString &Errore() const { return m_errore; }
    // The opening failed because another computer or program held the lock.
    bool Occupato() const { return m_occupato; }
    // The open file, for readers that go through it their own way (while this object is open).
    // Its bytes are the file's own: when a journal could not be played back into a read-only
    // file (Sovrapposto()), only NumeroRecord() and LeggiRecord() show the file as it was.
    FileNativo::File &Nativo() { return m_file; }
    bool Sovrapposto() const { return m_sovrapposto.has_value(); }
    // A journal stays beside the file because the folder cannot be written: another opening of
    // the file would try to play it back, and wait for this one's lock to do so.
    bool GiornaleRimasto() const { return !m_giornaleRimasto.isEmpty() || m_sovrapposto.has_value(); }

    static QString PercorsoGiornale(const QString &percorso);
    // A path as the system's own calls take it.
    static std::filesystem::path PercorsoNativo(const QString &percorso);

    // How long an opening waits for its lock: a few seconds; tests shorten it.
    static std::chrono::milliseconds Attesa();
    static void ImpostaAttesa(std::chrono::milliseconds attesa);

    // True when the last opening of any record file in this process failed because the file was
    // in use, so that the access-error message can say so.
    static bool UltimoErroreOccupato();
    // True when the last save of any record file in this process failed because its journal
    // could not be made beside the file: the folder must be writable.
    static bool UltimoErroreCartella();

    // Called (on the opening's thread, under the file's lock: keep it short) when a journal that
    // does not belong to the file is found: `messoDaParte` is where it was put aside, empty when
    // even that was refused (then it is told once per file in this process).
    using AvvisoGiornale = std::function<void(const QString &percorso, const QString &messoDaParte)>;
    static void ImpostaAvvisoGiornale(AvvisoGiornale avviso);

private:
    struct Sovrapposizione
    {
        qint64 lunghezza = 0;
        qint64 offset = 0;
        QByteArray vecchi;
    };

    std::int64_t Lunghezza();
    bool ApriBloccato(bool esclusivo, std::chrono::steady_clock::time_point fine);
    bool ApriLettura(std::chrono::steady_clock::time_point fine);
    bool ApriScrittura(std::chrono::steady_clock::time_point fine);
    bool Ripristina(bool sovrapponi);
    bool ScriviProtetto(qint64 offset, const QByteArray &dati);
    bool Annulla(qint64 offset, const QByteArray &vecchi, qint64 lunghezza);
    void Fallito(const std::string &motivo);

    QString m_percorso;
    int m_dimensione;
    FileNativo::File m_file;
    bool m_scrittura = false;
    bool m_occupato = false;
    // The file could not be opened for writing because of its permissions or its medium.
    bool m_negato = false;
    // The bytes of a journal dealt with but left in place, because the folder cannot be written.
    QByteArray m_giornaleRimasto;
    std::optional<Sovrapposizione> m_sovrapposto;
    // The length read at a reading opening, while the shared lock keeps writers out; -1 otherwise.
    std::int64_t m_lunghezzaNota = -1;
    QString m_errore;
};
