#pragma once

#include "common/layoutdati.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Avanzamento;

// One-file backups of the data folder: a ZIP holding the folder's files byte for byte (a record
// file with an incomplete last record included) under their own relative names ('/' separated) and the
// manifest "orvalda-copia.json" (date, program version, counts and the SHA-256 and size of every file).
//
// Only the files of the data folder's layout (LayoutDati) are copied and restored, every register
// among them, counted or not; a symbolic link is never followed.
// The archive and the registers are read through FileRecord under their shared locks, so a save
// of another computer is in the copy whole or not at all; photos and documents are replaced whole
// by the program and are copied as they stand.
//
// Every function runs in the calling thread and blocks until done. Progress goes to an optional
// Avanzamento as thousandths of the work (n of 1000); once it answers Annullato the work stops,
// ends as Stato::Annullato and leaves nothing behind.
namespace CopiaSicurezza {

inline constexpr char NomeManifesto[] = "orvalda-copia.json";
inline constexpr int FormatoManifesto = 1;

// The whole of the work in the progress reported.
inline constexpr qint64 Millesimi = 1000;

using Tipo = LayoutDati::Tipo;

struct Conteggi
{
    int schede = 0;
    int registri = 0;
    int prestazioni = 0;
    int foto = 0;
    int documenti = 0;
    qint64 byte = 0; // size of every file counted
    int incompleti = 0; // record files whose last record is incomplete (kept as they are)
    bool password = false; // the password file is there
    friend bool operator==(const Conteggi &, const Conteggi &) = default;
};

// What the data folder holds now: whole records of the archive and of every register, read under
// their shared locks, photos, documents and the total size of those files. Nothing when a record
// file cannot be read (Occupato tells why through FileRecord::UltimoErroreOccupato()).
std::optional<Conteggi> Contenuto(const QString &cartella);

enum class Stato {
    Riuscito,
    NienteDaFare, // automatic copy: nothing changed since the last one
    Annullato,
    Occupato, // a record file is held by another computer
    Fallito
};

struct Esito
{
    Stato stato = Stato::Fallito;
    QString motivo; // in Italian, for the user, when not Riuscito
    Conteggi conteggi;
    QString percorso; // the copy written, or the folder that received the former contents
};

// Writes the copy of `cartella` to `destinazione` (a data folder that is gone fails, naming it;
// a destination inside the folder is left out of the copy): first to a temporary name beside it, then read
// back and checked (every CRC and hash) and only then renamed to `destinazione`, replacing a file
// of that name. `momento` is the date written in the manifest.
Esito Crea(const QString &cartella, const QString &destinazione, const QDateTime &momento,
    ::Avanzamento *avanzamento = nullptr);

// Size limits a copy must keep to before anything of it is written out.
struct Limiti
{
    qint64 manifesto = 64LL * 1024 * 1024;
    qint64 voci = 500000;
};

struct Controllo
{
    bool valida = false;
    bool annullato = false; // stopped from the progress before the end
    QString motivo; // why it is refused, in Italian
    Conteggi conteggi;
    QDateTime data; // the date in the manifest
    QString versione; // the program version that made it
};

// Checks a copy without writing anything: it opens as a ZIP, the manifest reads and is of a
// format this program knows, every name belongs to the known layout (no absolute name, no "..",
// no link or other special entry, no unknown file, no name twice), the entries are exactly the
// manifest's files, every entry expands to exactly its manifest size (reading stops past it) and
// its CRC and SHA-256 match.
Controllo Controlla(const QString &zip, ::Avanzamento *avanzamento = nullptr, const Limiti &limiti = {});

// Checks the copy, writes it out beside the data folder, then under the exclusive locks of the
// archive and of every register moves the folder's current contents (the files of the known
// layout and any journal) into the sibling folder "Orvalda-prima-del-ripristino-<date-time>" and
// puts the copy in their place. A damaged or hostile copy, or a lock held by another computer
// (Occupato), leaves the data folder as it was. On success Esito::percorso is the sibling folder.
Esito Ripristina(const QString &zip, const QString &cartella, const QDateTime &momento,
    ::Avanzamento *avanzamento = nullptr, const Limiti &limiti = {});

// The copies kept by CopiaAutomatica.
inline constexpr int CopieAutomaticheTenute = 10;

// The copy made when the program ends: "Orvalda-copia-<yyyy-MM-dd-HHmmss>.zip" in `cartellaCopie`
// (created when missing), only when a file of the data folder was added, removed or changed since
// the newest such copy there (NienteDaFare otherwise); after a new copy, written, read back and
// found whole, only the newest CopieAutomaticheTenute of them are kept. Other files of that
// folder are never touched. Fails, making no copy and removing none, when the data folder is
// gone, when it holds no file of the layout while the newest copy holds some, and when
// `cartellaCopie` is the data folder or inside it.
Esito CopiaAutomatica(const QString &cartella, const QString &cartellaCopie, const QDateTime &momento,
    ::Avanzamento *avanzamento = nullptr);

// False when `cartellaCopie` is the data folder `cartella` or lies inside it: every copy would
// then hold the earlier ones. CartellaCopieNonAmmessa is the reason, for the user.
bool CartellaCopieAmmessa(const QString &cartellaCopie, const QString &cartella);
QString CartellaCopieNonAmmessa(const QString &cartellaCopie);

// The proposed name of a copy made by hand: "Orvalda-copia-<yyyy-MM-dd>.zip".
QString NomeProposto(const QDate &giorno);

} // namespace CopiaSicurezza
