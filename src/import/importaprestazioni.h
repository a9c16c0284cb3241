#pragma once

#include "import/importazione.h"
#include "register/tschedalavoro.h"

#include <QHash>
#include <QSet>
#include <optional>

class Avanzamento;

// Work entries from a sheet: each row an entry of the register of its codice fiscale, checked as
// the register's "Salva" checks it; each register gets its entries in one save under its lock.
namespace ImportaPrestazioni {

// Codice fiscale, Data, Attività, Luogo, Orario, Ore.
inline constexpr int NumeroCampi = 6;
const QStringList &NomiCampi();
int CampoPerIntestazione(const QString &intestazione);

struct Mappatura
{
    int rigaIntestazione = -1;
    QStringList intestazioni;
    QList<int> campi; // the field of each column, -1 for a column left out
    QString errore;
};
Mappatura Mappa(const LettoreFoglio::Foglio &foglio);

struct Riga
{
    Importazione::Esito esito;
    QString codiceFiscale; // upper case
    TSchedaLavoro voce;
    bool senzaScheda = false; // no card carries the code
};

// What the folder holds already: the codici fiscali of the cards (upper case), and the entries of
// the registers of the codes the sheet names.
struct Archivio
{
    QSet<QString> codiciSchede;
    QHash<QString, QSet<QByteArray>> voci; // stored bytes of each entry, by code
};
// Reads the archive and the existing registers of the codes in `codici`; nothing is created.
// Empty, with `errore` set, on a failure.
std::optional<Archivio> LeggiArchivio(const QSet<QString> &codici, QString *errore);
// The codes a sheet names, under a mapping (for LeggiArchivio).
QSet<QString> Codici(const LettoreFoglio::Foglio &foglio, const Mappatura &mappatura);

QList<Riga> Esamina(
    const LettoreFoglio::Foglio &foglio, const Mappatura &mappatura, const Archivio &archivio);

bool DaScrivere(const Riga &riga, bool ancheSenzaScheda);

struct Risultato
{
    struct Registro
    {
        QString codiceFiscale;
        int voci = 0;
        bool riuscito = false;
        QString errore;
    };
    QList<Registro> registri; // in the order the codes first appear in the sheet
    int Scritte() const;
    bool Riuscito() const;
};
// Appends the rows that go in, register by register (all or none in each). `avanzamento` hears the
// registers done and may stop between them.
Risultato Importa(const QList<Riga> &righe, bool ancheSenzaScheda, Avanzamento *avanzamento = nullptr);

QString Rapporto(const QString &file, const QList<Riga> &righe, bool ancheSenzaScheda, const Risultato &r);

} // namespace ImportaPrestazioni
