#pragma once

#include "archive/tschedadipendente.h"
#include "import/importazione.h"

#include <QSet>
#include <optional>

class ArchivioDipendenti;
class Avanzamento;

// Cards from a sheet: each row a new card, checked as the card's "Salva" checks it and more,
// appended to the archive all together or not at all.
namespace ImportaSchede {

// The card's 25 fields that a sheet can fill, in record order: their captions on the card
// ("Cognome e nome:"), and their names in messages (the caption without the colon).
inline constexpr int NumeroCampi = 25;
const QStringList &Didascalie();
QString NomeCampo(int campo);

// The field a heading names (the card's caption, or one of the usual other headings, whatever the
// case, accents, blanks and punctuation), or -1.
int CampoPerIntestazione(const QString &intestazione);

struct Mappatura
{
    int rigaIntestazione = -1; // index in Foglio::righe; -1 when none was found
    QStringList intestazioni; // one for each column
    QList<int> campi; // the field of each column, -1 for a column left out
    QString errore; // no header row: why, for the user
};
// Finds the header row and matches its columns to the fields.
Mappatura Mappa(const LettoreFoglio::Foglio &foglio);

struct Riga
{
    Importazione::Esito esito;
    TSchedaDipendente scheda;
};

// Every row under the header as it would become a card, with its state and reasons. `codici` holds
// the codici fiscali already in the archive (upper case).
QList<Riga> Esamina(
    const LettoreFoglio::Foglio &foglio, const Mappatura &mappatura, const QSet<QString> &codici);

// The codici fiscali of the archive's cards, upper case; empty on a failure (the archive's error).
std::optional<QSet<QString>> CodiciInArchivio(ArchivioDipendenti &archivio);

// Whether a row goes in: da importare and avviso always, già presente when asked to.
bool DaScrivere(const Riga &riga, bool importaComunque);

struct Risultato
{
    bool riuscito = false;
    bool annullato = false;
    int aggiunte = 0;
    int prima = 0; // position of the first card added
    QString errore; // for the user, when not riuscito
};
// Appends the rows that go in as new cards, in one save under the archive's exclusive lock.
Risultato Importa(ArchivioDipendenti &archivio, const QList<Riga> &righe, bool importaComunque,
    Avanzamento *avanzamento = nullptr);

// The report of an import, as text (CR LF between lines): the file, what was added, and every row
// skipped with its reasons; the warnings of the rows added.
QString Rapporto(const QString &file, const QList<Riga> &righe, bool importaComunque, const Risultato &r);

} // namespace ImportaSchede
