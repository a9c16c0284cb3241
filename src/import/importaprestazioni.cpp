/*
 * Imports work entries from a spreadsheet into the per-person registers. Mappa finds the header
 * row and assigns columns to the six fields through a synonym table. Codici collects the codes in
 * the file. LeggiArchivio loads the card codes and the encoded entries already in those codes'
 * registers. Esamina turns each non-empty row into a Riga with its errors and duplicates. Importa
 * groups the writable rows by code and appends each group to its register, and Rapporto writes the
 * text report. The calls run in that order, each feeding the next.
 */
#include "import/importaprestazioni.h"

#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/datatesto.h"
#include "common/filerecord.h"
#include "common/numerotesto.h"
#include "common/testo.h"
#include "import/importaschede.h"
#include "register/registrolavori.h"

#include <cmath>

using namespace Qt::StringLiterals;
using Importazione::Stato;

namespace ImportaPrestazioni {

namespace {

// This order indexes kCapacita, NomiCampi, the synonym lists and the reader table in Esamina, so
// all of them must stay aligned.
enum Campo { CodFisc, Data, Attivita, Luogo, Orario, Ore };

// What the register screen lets into each field: its limits, not the record's larger capacities,
// so that the entry line shows every imported character.
constexpr int kCapacita[NumeroCampi] = {16, 10, 46, 28, 26, 28};

// Built once, on the first call. Keys pass through Importazione::Chiave, like the headers looked
// up later. A synonym listed under two fields would keep the later one, since insert overwrites.
const QHash<QString, int> &Sinonimi()
{
    static const QHash<QString, int> tabella = [] {
        const QList<QStringList> altri {
            {u"Codice fiscale"_s, u"CF"_s, u"C.F."_s, u"Cod. fiscale"_s, u"Cod. fisc."_s, u"Codice fisc."_s,
                u"Codice fiscale lavoratore"_s},
            {u"Data"_s, u"Giorno"_s, u"Data prestazione"_s, u"Data lavoro"_s},
            {u"Attività"_s, u"Attività svolta"_s, u"Prestazione"_s, u"Lavoro"_s, u"Descrizione"_s,
                u"Tipologia"_s},
            {u"Luogo"_s, u"Sede"_s, u"Cantiere"_s, u"Località"_s},
            {u"Orario"_s, u"Ora"_s, u"Orari"_s, u"Fascia oraria"_s, u"Dalle alle"_s},
            {u"Ore"_s, u"Tot. ore"_s, u"Totale ore"_s, u"Ore lavorate"_s, u"N. ore"_s, u"Numero ore"_s,
                u"Durata"_s},
        };
        QHash<QString, int> t;
        for (int i = 0; i < NumeroCampi; ++i) {
            for (const QString &a : altri.at(i))
                t.insert(Importazione::Chiave(a), i);
        }
        return t;
    }();
    return tabella;
}

QString TestoOre(const LettoreFoglio::Valore &v)
{
    // A numeric cell is written through ScriviDecimale rather than taken as the cell's own text.
    if (v.tipo == LettoreFoglio::Valore::Tipo::Numero)
        return ScriviDecimale(v.numero);
    return v.Testo();
}

} // namespace

const QStringList &NomiCampi()
{
    static const QStringList n {
        u"Codice fiscale"_s, u"Data"_s, u"Attività"_s, u"Luogo"_s, u"Orario"_s, u"Ore"_s};
    return n;
}

int CampoPerIntestazione(const QString &intestazione)
{
    // Gives -1 for a header that matches no synonym.
    return Sinonimi().value(Importazione::Chiave(intestazione), -1);
}

Mappatura Mappa(const LettoreFoglio::Foglio &foglio)
{
    Mappatura m;
    // The header row is recognised with the same synonym lookup. A negative row means none was
    // found.
    m.rigaIntestazione = Importazione::TrovaIntestazione(foglio, CampoPerIntestazione);
    if (m.rigaIntestazione < 0)
        m.errore = Importazione::SenzaIntestazione(
            {u"«Codice fiscale»"_s, u"«Data»"_s, u"«Attività»"_s, u"«Luogo»"_s, u"«Orario»"_s, u"«Ore»"_s});
    // The headers are still read when no header row was found, but every column then maps to -1,
    // so no field gets a column.
    m.intestazioni = Importazione::Intestazioni(foglio, m.rigaIntestazione);
    for (const QString &t : std::as_const(m.intestazioni))
        m.campi.append(m.rigaIntestazione >= 0 ? CampoPerIntestazione(t) : -1);
    return m;
}

namespace {

// Inverts the mapping into, for each field, the columns that feed it, from left to right. campi
// {0,-1,0} gives field 0 the columns 0 and 2.
QList<QList<int>> Colonne(const Mappatura &m)
{
    QList<QList<int>> colonne(NumeroCampi);
    for (int c = 0; c < m.campi.size(); ++c) {
        // Both -1 and any out-of-range field number are ignored.
        if (m.campi.at(c) >= 0 && m.campi.at(c) < NumeroCampi)
            colonne[m.campi.at(c)].append(c);
    }
    return colonne;
}

QString Testo(const LettoreFoglio::Valore &v)
{
    return v.Testo();
}

} // namespace

QSet<QString> Codici(const LettoreFoglio::Foglio &foglio, const Mappatura &mappatura)
{
    const QList<int> colonne = Colonne(mappatura).at(CodFisc);
    QSet<QString> codici;
    for (qsizetype i = mappatura.rigaIntestazione + 1; i < foglio.righe.size(); ++i) {
        // Upper-cased through MaiuscoleAZ, the same way Esamina treats the code, so this set and
        // the rows agree.
        const QString cf = MaiuscoleAZ(Importazione::Unisci(foglio.righe.at(i), colonne, Testo));
        if (!cf.isEmpty())
            codici.insert(cf);
    }
    return codici;
}

std::optional<Archivio> LeggiArchivio(const QSet<QString> &codici, QString *errore)
{
    Archivio a;
    ArchivioDipendenti archivio;
    // The card codes are read before any register, so an unreadable card archive stops everything.
    const std::optional<QSet<QString>> schede = ImportaSchede::CodiciInArchivio(archivio);
    if (!schede) {
        if (errore)
            *errore = u"L'archivio delle schede non può essere letto (%1)."_s.arg(archivio.Errore());
        return std::nullopt;
    }
    a.codiciSchede = *schede;
    for (const QString &cf : codici) {
        // A code with no register yet has nothing to clash with. It is skipped and gets no entry
        // in a.voci.
        const std::optional<QString> percorso = RegistroLavori::PercorsoEsistente(cf);
        if (!percorso)
            continue;
        RegistroLavori registro(*percorso);
        // Created before reading, so a code whose register has no entries still gets an empty set.
        QSet<QByteArray> &voci = a.voci[cf];
        const bool letto = registro.LeggiInSequenza([&](const char *dati, int numero, int, int) {
            for (int i = 0; i < numero; ++i) {
                // Compared as the five fields would be stored, whatever lies after their text.
                voci.insert(
                    TSchedaLavoro::Decodifica(dati + qsizetype(i) * TSchedaLavoro::Dimensione).Codifica());
            }
            return true;
        });
        // One unreadable register fails the whole reading, and the entries gathered for other
        // codes are dropped.
        if (!letto) {
            if (errore)
                *errore = u"Il registro delle prestazioni di %1 non può essere letto (%2)."_s.arg(
                    cf, registro.Errore());
            return std::nullopt;
        }
    }
    return a;
}

QList<Riga> Esamina(const LettoreFoglio::Foglio &foglio, const Mappatura &mappatura, const Archivio &archivio)
{
    const QList<QList<int>> colonne = Colonne(mappatura);
    // A date is taken as TestoData gives it. When that is empty, the cell's plain text is kept, so
    // the row can still be reported as "non è una data".
    const auto data = [](const LettoreFoglio::Valore &v) {
        const QString d = Importazione::TestoData(v);
        return d.isEmpty() ? v.Testo() : d;
    };
    // One reader per field, in Campo order: the date reader for Data, TestoOre for Ore and plain
    // text for the rest.
    const std::function<QString(const LettoreFoglio::Valore &)> leggi[NumeroCampi] {
        Testo, data, Testo, Testo, Testo, TestoOre};
    // For each code, every encoded entry seen so far in the file, with the sheet row where it
    // first appeared.
    QHash<QString, QHash<QByteArray, int>> nelFile;
    QList<Riga> righe;
    for (qsizetype i = mappatura.rigaIntestazione + 1; i < foglio.righe.size(); ++i) {
        const LettoreFoglio::Riga &sorgente = foglio.righe.at(i);
        Riga r;
        Importazione::Esito &e = r.esito;
        e.riga = sorgente.numero;
        QString valori[NumeroCampi];
        bool qualcosa = false;
        for (int f = 0; f < NumeroCampi; ++f) {
            valori[f] = Importazione::Unisci(sorgente, colonne.at(f), leggi[f]);
            qualcosa = qualcosa || !valori[f].isEmpty();
        }
        // A row whose six fields are all empty is skipped with no Riga, so it never reaches the
        // report.
        if (!qualcosa)
            continue;
        valori[CodFisc] = MaiuscoleAZ(valori[CodFisc]);
        for (int f = 0; f < NumeroCampi; ++f) {
            if (valori[f].isEmpty())
                e.errori.append(u"manca «%1»"_s.arg(NomiCampi().at(f)));
        }
        if (!valori[Data].isEmpty() && !LeggiData(valori[Data]))
            e.errori.append(u"«Data» «%1» non è una data"_s.arg(valori[Data]));
        if (!valori[Ore].isEmpty()) {
            QString ore = valori[Ore];
            // A decimal point typed where the comma goes ("7.5").
            if (!ore.contains(u',') && ore.count(u'.') == 1)
                ore.replace(u'.', u',');
            // "7.5" becomes "7,5" before parsing, while "1.234,5" is left alone because it has a
            // comma. A number that is accepted is rewritten by ScriviDecimale, so "7.5" and "7,5"
            // end as the same text for the duplicate checks.
            const std::optional<double> n = LeggiDecimale(ore);
            // Rejects any value that does not parse, and also infinite, NaN or negative hours.
            if (!n || !std::isfinite(*n) || *n < 0)
                e.errori.append(u"«Ore» «%1» non è un numero di ore"_s.arg(valori[Ore]));
            else
                valori[Ore] = ScriviDecimale(*n);
        }
        // Checked on the upper-cased code, before ControllaTesto can change it.
        if (!valori[CodFisc].isEmpty() && !RegistroLavori::NomeAmmesso(valori[CodFisc]))
            e.errori.append(
                u"il codice fiscale %1 non può dare il nome a un registro"_s.arg(valori[CodFisc]));
        // Each value is replaced by what ControllaTesto returns for its field's kCapacita limit,
        // for example 46 for Attività.
        for (int f = 0; f < NumeroCampi; ++f)
            valori[f] = Importazione::ControllaTesto(valori[f], kCapacita[f], NomiCampi().at(f), e);
        r.codiceFiscale = valori[CodFisc];
        r.voce.Data = valori[Data];
        r.voce.Attivita = valori[Attivita];
        r.voce.Luogo = valori[Luogo];
        r.voce.Orario = valori[Orario];
        r.voce.TotOre = valori[Ore];
        // A missing card goes among the duplicates, not the errors, so DaScrivere can still let
        // the row through when the caller allows it.
        if (!r.codiceFiscale.isEmpty() && !archivio.codiciSchede.contains(r.codiceFiscale)) {
            r.senzaScheda = true;
            e.duplicati.append(u"nessuna scheda ha il codice fiscale %1"_s.arg(r.codiceFiscale));
        }
        // Duplicate checks run only on rows with no errors, first against the register and then
        // against earlier rows of the file. A row that matches the register is not recorded in
        // nelFile, so an identical later row also reports the register.
        if (e.errori.isEmpty()) {
            const QByteArray byte = r.voce.Codifica();
            if (archivio.voci.value(r.codiceFiscale).contains(byte)) {
                e.duplicati.append(u"già presente nel registro"_s);
            } else {
                // The first row keeps its number and later equal rows point back to it. If rows 5,
                // 9 and 12 are the same, rows 9 and 12 get "già presente alla riga 5".
                QHash<QByteArray, int> &viste = nelFile[r.codiceFiscale];
                const auto gia = viste.constFind(byte);
                if (gia != viste.cend())
                    e.duplicati.append(u"già presente alla riga %1 del file"_s.arg(*gia));
                else
                    viste.insert(byte, e.riga);
            }
        }
        // Runs only after every error and duplicate of the row has been recorded.
        e.Chiudi();
        // The row gets this label only when the missing card is its sole duplicate reason.
        if (r.senzaScheda && e.duplicati.size() == 1)
            e.etichetta = u"senza scheda"_s;
        righe.append(std::move(r));
    }
    return righe;
}

// Decides from the row's state whether Importa writes it. Rapporto uses the same test to list the
// skipped rows, so the two agree.
bool DaScrivere(const Riga &riga, bool ancheSenzaScheda)
{
    switch (riga.esito.stato) {
    case Stato::DaImportare:
    case Stato::Avviso:
        return true;
    case Stato::Duplicato:
        // Only a missing card can be let through; an entry already there never is.
        return ancheSenzaScheda && riga.senzaScheda && riga.esito.duplicati.size() == 1;
    case Stato::Errore:
        return false;
    }
    // Reached only for a state outside the four cases.
    return false;
}

int Risultato::Scritte() const
{
    // Only registers written successfully count. The voci of a failed register are left out.
    int n = 0;
    for (const Registro &r : registri)
        n += r.riuscito ? r.voci : 0;
    return n;
}

bool Risultato::Riuscito() const
{
    // Also true when there are no registers at all.
    return std::all_of(registri.begin(), registri.end(), [](const Registro &r) { return r.riuscito; });
}

Risultato Importa(const QList<Riga> &righe, bool ancheSenzaScheda, Avanzamento *avanzamento)
{
    // ordine keeps the codes in the order they first appear in the file, which the QHash does not.
    // Within a code, entries keep row order.
    QStringList ordine;
    QHash<QString, QList<TSchedaLavoro>> perCodice;
    for (const Riga &r : righe) {
        if (!DaScrivere(r, ancheSenzaScheda))
            continue;
        if (!perCodice.contains(r.codiceFiscale))
            ordine.append(r.codiceFiscale);
        perCodice[r.codiceFiscale].append(r.voce);
    }
    Risultato risultato;
    for (const QString &cf : std::as_const(ordine)) {
        Risultato::Registro reg;
        reg.codiceFiscale = cf;
        reg.voci = int(perCodice.value(cf).size());
        // Asked before each register, with the count done so far. A false answer marks this
        // register as cancelled and untouched. The loop goes on, so every code still gets a line
        // in the result.
        if (!Avanzamento::Passo(avanzamento, risultato.registri.size(), ordine.size())) {
            reg.errore = u"importazione annullata prima di questo registro"_s;
            risultato.registri.append(reg);
            continue;
        }
        QString errore;
        // With no path, the register is not opened and the error from PercorsoPer is the one
        // reported.
        const std::optional<QString> percorso = RegistroLavori::PercorsoPer(cf, &errore);
        if (percorso) {
            RegistroLavori registro(*percorso);
            // A code's entries go to its register in one AggiungiVoci call, and the result counts
            // them all or none.
            reg.riuscito = registro.AggiungiVoci(perCodice.value(cf)).has_value();
            if (!reg.riuscito)
                errore = FileRecord::UltimoErroreOccupato() ? u"il registro è in uso da un altro computer"_s
                                                            : registro.Errore();
        }
        if (!reg.riuscito)
            reg.errore = errore;
        risultato.registri.append(reg);
    }
    // A final step at ordine.size() out of ordine.size() marks the end.
    Avanzamento::Passo(avanzamento, ordine.size(), ordine.size());
    return risultato;
}

QString Rapporto(const QString &file, const QList<Riga> &righe, bool ancheSenzaScheda, const Risultato &r)
{
    // Lists the totals, then the failed registers, then the skipped rows with their reasons, then
    // warnings on written rows. Lines are joined by CRLF, with a trailing one.
    QStringList t;
    t << u"Importazione delle prestazioni dal file: %1"_s.arg(file);
    int registri = 0;
    // A register counts here only when it was written.
    for (const Risultato::Registro &reg : r.registri)
        registri += reg.riuscito ? 1 : 0;
    t << u"Prestazioni aggiunte: %1, in %2 registri"_s.arg(r.Scritte()).arg(registri);
    QStringList falliti;
    QSet<QString> nonScritti;
    for (const Risultato::Registro &reg : r.registri) {
        if (!reg.riuscito) {
            falliti << u"%1: %2 prestazioni NON aggiunte (%3)"_s.arg(reg.codiceFiscale)
                           .arg(reg.voci)
                           .arg(reg.errore);
            nonScritti.insert(reg.codiceFiscale);
        }
    }
    if (!falliti.isEmpty())
        t << QString() << u"Registri non scritti (nessuna prestazione aggiunta in questi registri):"_s
          << falliti;
    QStringList saltate, avvisi;
    // Each row lands in one bucket: refused by DaScrivere, dropped because its register failed, or
    // written, with its reasons kept as warnings if it has any.
    for (const Riga &riga : righe) {
        const Importazione::Esito &e = riga.esito;
        if (!DaScrivere(riga, ancheSenzaScheda))
            saltate << u"riga %1 (%2): %3"_s.arg(e.riga).arg(e.TestoStato(), e.Motivi().join(u"; "_s));
        else if (nonScritti.contains(riga.codiceFiscale))
            saltate << u"riga %1 (registro non scritto): %2"_s.arg(e.riga).arg(riga.codiceFiscale);
        else if (!e.Motivi().isEmpty())
            avvisi << u"riga %1: %2"_s.arg(e.riga).arg(e.Motivi().join(u"; "_s));
    }
    t << u"Righe saltate: %1"_s.arg(saltate.size());
    if (!saltate.isEmpty())
        t << QString() << u"Righe saltate e perché:"_s << saltate;
    if (!avvisi.isEmpty())
        t << QString() << u"Avvisi sulle prestazioni aggiunte:"_s << avvisi;
    return t.join(u"\r\n"_s) + u"\r\n"_s;
}

} // namespace ImportaPrestazioni
