#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Avanzamento;
class LettoreVoci;

// The days of work of on-call workers against the limit of 400 in any three years with the same
// employer: past it, the law turns the relationship into a full-time permanent contract.
//
// A day of work is a date with at least one entry of the worker's register whose hours are above
// zero. The count as of a day D takes the days of work after the same day and month three years
// earlier (28 February for a 29 February that year lacks) up to D itself. Days are numbers that
// order like the dates: yyyymmdd.
namespace Giornate {

constexpr int Limite = 400;

// The day three years before `giorno`: the days of work counted as of `giorno` come after it.
int TreAnniPrima(int giorno);

int DaData(const QDate &data);
QDate AData(int giorno);

// The counts of one worker.
struct Conto
{
    int giornate = 0; // days of work in the three years up to the day asked
    int ultima = 0; // the last day of work up to that day; 0 when none
    // The first day of work of the whole register on which the count went above the limit
    // (whatever day was asked: from then on the contract is another); 0 when never.
    int primoSuperamento = 0;

    int Restanti() const { return giornate >= Limite ? 0 : Limite - giornate; }
};

// The counts as of `giorno` over `giorni`, the days of work sorted and each once.
Conto Conta(const std::vector<int> &giorni, int giorno);

// The days of work of the register file at `percorso`, sorted, each once, read in one streamed
// pass under the file's shared lock; nothing when the file cannot be read or one of its entries
// has a date or hours that do not read. Nothing is created.
std::optional<std::vector<int>> DelRegistro(const QString &percorso, LettoreVoci &lettore);
std::optional<std::vector<int>> DelRegistro(const QString &percorso);

// What to tell after a save that made `giornoVoce` a day of work, the days of work being `prima`
// before the save and `dopo` after it: over the limit on some day of the three years that count
// `giornoVoce`, or at `soglia` days left or fewer. Empty when the save added no day of work or there
// is nothing to say.
QString AvvisoDopoSalvataggio(
    const std::vector<int> &prima, const std::vector<int> &dopo, int giornoVoce, int soglia);

} // namespace Giornate

// One line of the limit's list: a worker with a register or a card.
struct LavoratoreLimite
{
    QString codiceFiscale;
    // Of the last card in archive order with this codice fiscale; empty without a card.
    QString nome;
    QString reparto;
    QString qualifica;
    bool conScheda = false;
    // The register could not be read whole: the line counts nothing.
    bool illeggibile = false;
    Giornate::Conto conto;

    // The name as the list shows it.
    QString NomeMostrato() const;
};

// The limit of every worker as of one day.
struct LimiteGiornate
{
    enum class Esito {
        Completo,
        // The caller asked to stop: nothing is listed.
        Interrotto,
        // The archive exists but could not be read.
        ArchivioInaccessibile
    };

    enum class Stato { Nessuno, Vicino, Superato };

    Esito esito = Esito::Completo;
    int giorno = 0; // the day of the counts
    // One line for every codice fiscale of a register and of a card: the unreadable registers
    // first, then by days left (fewest first), then by name (letters compared without case).
    QList<LavoratoreLimite> lavoratori;
    // The reparti written on the cards, each once, in alphabetical order.
    QStringList reparti;
    // Files of the register folder whose name holds no codice fiscale: skipped, never read.
    QStringList nomiNonValidi;

    QList<int> Illeggibili() const;

    // Over the limit (once in the whole register), or at `soglia` days left or fewer; nobody is
    // marked in an exempt sector, nor a line whose register could not be read.
    static Stato StatoDi(const LavoratoreLimite &l, int soglia, bool esente);
};

// Counts the days of work of every worker as of `data`. The archive is read once for the names,
// reparti and qualifiche; every register of the folder "Archivio_Lavori" (as the summary of all
// workers finds them) is read once. Progress goes to `avanzamento` before each register is read
// and once at the end; once it answers Annullato the computation stops with Esito::Interrotto.
// Nothing is written and no file is created.
LimiteGiornate CalcolaLimiteGiornate(const QDate &data, Avanzamento *avanzamento = nullptr);
