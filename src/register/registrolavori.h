#pragma once

#include "register/tschedalavoro.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A worker's register file, named after its codice fiscale in the registers' folder of the data
// folder (LayoutDati): entries of 149 bytes one after the other from byte 0, no header. An entry is
// known by its number, 1-based; entries are never deleted or moved. The number of entries is the
// file size divided by 149; the bytes of an incomplete last entry are never read.
//
// Every operation opens the file (creating it empty when it is missing), does its one piece of
// work and closes it again; nothing is kept open or cached. Every read or write of a register file
// goes through this class. Reads open it read-only under a shared lock, writes under an exclusive
// one, and a write lands whole or not at all (FileRecord), so several copies of the program may
// share the folder and a read-only register can still be listed and summed.
//
// Failures come back as an empty optional or false; Errore() then tells what went wrong (for logs
// and tests; the screens show their own message). A failed write leaves the file as it was.
class RegistroLavori
{
public:
    static constexpr int DimensioneVoce = TSchedaLavoro::Dimensione;

    struct Voce
    {
        int numero; // 1-based entry number
        TSchedaLavoro scheda;
    };

    // The registers' folder in the data folder, ending with the directory separator.
    static QString Cartella();

    // True when a trimmed codice fiscale can name a register file on every system the folder may
    // be shared with: no control character (code below 32) and none of < > : " / \ | ? *.
    static bool NomeAmmesso(const QString &codice);

    // The full path of the register of `codiceFiscale` (trimmed, case kept). Makes sure the folder
    // exists, creating it and any missing parent. Returns nothing, and creates nothing, when the
    // code cannot name a file (NomeAmmesso); returns nothing when the folder cannot be made.
    static std::optional<QString> PercorsoPer(const QString &codiceFiscale, QString *errore = nullptr);
    // The path of the register of `codiceFiscale` when that file exists; nothing is created.
    static std::optional<QString> PercorsoEsistente(const QString &codiceFiscale);

    explicit RegistroLavori(QString percorso);
    const QString &Percorso() const { return m_percorso; }

    // Opens the register, creating it empty when missing, and closes it again.
    bool Apri();

    // Number of whole entries.
    std::optional<int> NumeroVoci();

    // Every whole entry in file order, with its number (one open, one read, one close).
    std::optional<QList<Voce>> LeggiTutte();

    // The bytes of every whole entry as they lie in the file (one open, one read, one close):
    // entry n starts at byte (n - 1) * DimensioneVoce. For readers that go through many entries
    // and decode only the fields they need.
    std::optional<QByteArray> LeggiDati();

    // Every whole entry in file order, in one sequential pass through a small buffer that is
    // reused (one open, one pass, one close): `blocco` gets `numero` consecutive entries, the
    // first being entry `prima`, of the `totale` whole entries of the file; the pointer is valid
    // only during the call. `blocco` returns false to end the pass there. False when the register
    // cannot be created, opened or read.
    using Blocco = std::function<bool(const char *voci, int numero, int prima, int totale)>;
    bool LeggiInSequenza(const Blocco &blocco);

    // The same pass cut into consecutive parts read at the same time, for a long register on a
    // computer with more than one core. Once the entries are counted under the shared lock,
    // `parti(totale, massimo)` says how many parts to read, from 1 (in sequence, on this thread)
    // to `massimo`: the number of cores, or 1 when a stopped save's journal had to be left in
    // place and only this opening reads the file as it was (a larger answer counts as
    // `massimo`). Part k holds the entries from InizioParte(k, parti, totale) to
    // InizioParte(k + 1, parti, totale) - 1 and reads them in file order on a thread of its own
    // (part 0 on this one, the others through openings of their own under the same lock), calling
    // `blocco(k, voci, numero, prima)` there. A part ends where its `blocco` returns false; the
    // parts after it are then told to end at their next block (their result no longer counts).
    // The lock is held until every part is done. False when the register cannot be created,
    // opened or read, or was replaced behind the program's back meanwhile.
    //
    // A part reads half a megabyte at a time: fewer system calls than in sequence, and still
    // within the core's own cache while the entries are looked at.
    static constexpr int VociPerParteBlocco = 3520;
    using Parti = std::function<int(int totale, int massimo)>;
    using BloccoParte = std::function<bool(int parte, const char *voci, int numero, int prima)>;
    bool LeggiInParti(const Parti &parti, const BloccoParte &blocco);
    // The first entry (1-based) of part k of `parti` over `totale` entries; k == parti gives
    // totale + 1.
    static int InizioParte(int k, int parti, int totale) { return int(qint64(totale) * k / parti) + 1; }

    // Writes the entry after the last whole one, on disk before returning; returns its number
    // (the former number of entries plus 1).
    std::optional<int> Aggiungi(const TSchedaLavoro &scheda);

    // Writes the entries after the last whole one in one save under one lock: all of them or none,
    // on disk before returning; returns the number of the first.
    std::optional<int> AggiungiVoci(const QList<TSchedaLavoro> &voci);

    // Overwrites entry n in place, on disk before returning. n must be 1 to NumeroVoci(): an
    // entry past the end (the file shrank meanwhile) is refused and nothing is written.
    bool Riscrivi(int n, const TSchedaLavoro &scheda);

    const QString &Errore() const { return m_errore; }

private:
    // Opens `f` (this register) for reading and counts its whole entries under the shared lock;
    // nothing, with the error kept, when it cannot be opened.
    std::optional<int> ApriEConta(class FileRecord &f);

    QString m_percorso;
    QString m_errore;
};
