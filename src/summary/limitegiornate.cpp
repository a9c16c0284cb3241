/*
 * Counts a worker's days of work in the three years up to a given day against Giornate::Limite,
 * with days carried as yyyymmdd integers. Registers are read in chunks through AggiungiGiorni,
 * which keeps only days with hours above zero. OrdinaUnici then sorts and deduplicates them, which
 * every later binary search and window count needs. Conta gives the count, the last day and the
 * first day over the limit. AvvisoDopoSalvataggio compares a register's days before and after one
 * entry is saved. CalcolaLimiteGiornate builds the sorted list of every worker's counts, including
 * workers with a scheda and no register.
 */
#include "summary/limitegiornate.h"

#include "common/avanzamento.h"
#include "register/registrolavori.h"
#include "summary/riepilogo.h"
#include "summary/riepilogotutti.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <bit>

using namespace Qt::StringLiterals;

namespace Giornate {

namespace {

bool Bisestile(int anno)
{
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

QString Testo(int giorno)
{
    return AData(giorno).toString(u"dd/MM/yyyy"_s);
}

// Days of work in (TreAnniPrima(giorno), giorno].
int ContaFino(const std::vector<int> &giorni, int giorno)
{
    // Both bounds are upper_bound on the sorted days. The end lies past the last day up to giorno,
    // and the start past the last day up to three years before, so that day itself is left out.
    const auto fine = std::upper_bound(giorni.begin(), giorni.end(), giorno);
    const auto inizio = std::upper_bound(giorni.begin(), fine, TreAnniPrima(giorno));
    return int(fine - inizio);
}

// A slot for each possible day of a month (31 a month): orders like the day, with gaps.
int Casella(int giorno)
{
    // Year*372 + (month-1)*31 + (day-1), for example 20240315 gives 752928 + 62 + 14 = 753004.
    // Every month takes 31 slots, so a later day always gets a larger slot and short months leave
    // gaps.
    return giorno / 10000 * 372 + (giorno / 100 % 100 - 1) * 31 + giorno % 100 - 1;
}

// `giorni` sorted, each once. A register's days lie within a few years, so a bitmap over their
// span does it in one pass; sorting was the dearest step of reading a register.
void OrdinaUnici(std::vector<int> &giorni)
{
    if (giorni.size() < 2)
        return;
    const auto [minimo, massimo] = std::minmax_element(giorni.begin(), giorni.end());
    const int base = Casella(*minimo);
    // The span is measured in slots, from the earliest day to the latest inclusive.
    const size_t ampiezza = size_t(Casella(*massimo) - base) + 1;
    // Dates centuries apart: the span would not pay.
    if (ampiezza > (size_t(1) << 18)) {
        std::sort(giorni.begin(), giorni.end());
        giorni.erase(std::unique(giorni.begin(), giorni.end()), giorni.end());
        return;
    }
    // One bit per slot: setting the same bit twice is how duplicate days collapse.
    std::vector<quint64> bit((ampiezza + 63) / 64);
    for (int g : giorni) {
        const size_t k = size_t(Casella(g) - base);
        bit[k / 64] |= quint64(1) << (k % 64);
    }
    giorni.clear();
    for (size_t w = 0; w < bit.size(); ++w) {
        // parola &= parola - 1 clears the lowest set bit, so each word yields its slots in
        // ascending order. Each slot is decoded back as year k/372, month k%372/31+1 and day
        // k%372%31+1.
        for (quint64 parola = bit[w]; parola != 0; parola &= parola - 1) {
            const int k = base + int(w * 64) + std::countr_zero(parola);
            giorni.push_back(k / 372 * 10000 + (k % 372 / 31 + 1) * 100 + k % 372 % 31 + 1);
        }
    }
}

} // namespace

int TreAnniPrima(int giorno)
{
    // The same month and day three years back, except that 29 February maps to 28 February when
    // that year is not leap, for example 20240229 gives 20210228.
    const int anno = giorno / 10000 - 3;
    const int meseGiorno = giorno % 10000;
    if (meseGiorno == 229 && !Bisestile(anno))
        return anno * 10000 + 228;
    return anno * 10000 + meseGiorno;
}

int DaData(const QDate &data)
{
    // An invalid date becomes 0, and AData turns 0 or less back into an invalid QDate.
    return data.isValid() ? data.year() * 10000 + data.month() * 100 + data.day() : 0;
}

QDate AData(int giorno)
{
    return giorno > 0 ? QDate(giorno / 10000, giorno / 100 % 100, giorno % 100) : QDate();
}

Conto Conta(const std::vector<int> &giorni, int giorno)
{
    Conto c;
    // ultima is the last day of work on or before giorno; it is left unset when there is none.
    c.giornate = ContaFino(giorni, giorno);
    const auto dopo = std::upper_bound(giorni.begin(), giorni.end(), giorno);
    if (dopo != giorni.begin())
        c.ultima = *(dopo - 1);
    // Both ends of the window only move forward: one pass.
    if (giorni.size() <= size_t(Limite))
        return c;
    // For each day i, primo moves past every day up to three years before it, so i - primo + 1
    // counts the window ending on day i. The first i where that count exceeds Limite is the first
    // day over the limit. primo never passes i, because day i lies after its own boundary.
    size_t primo = 0;
    for (size_t i = 0; i < giorni.size(); ++i) {
        const int confine = TreAnniPrima(giorni[i]);
        while (giorni[primo] <= confine)
            ++primo;
        if (i - primo + 1 > size_t(Limite)) {
            c.primoSuperamento = giorni[i];
            break;
        }
    }
    return c;
}

namespace {

// The days of work among `numero` entries at `voci`, added to `giorni`; false once an entry's date
// or hours do not read.
bool AggiungiGiorni(const char *voci, int numero, LettoreVoci &lettore, std::vector<int> &giorni)
{
    // Entries are records TSchedaLavoro::Dimensione bytes apart. A negative day or hours that do
    // not read stop the chunk with false. Only hours above zero add a day, and duplicates stay
    // until OrdinaUnici.
    for (int k = 0; k < numero; ++k) {
        const char *voce = voci + qsizetype(k) * TSchedaLavoro::Dimensione;
        const int giorno = lettore.Giorno(voce);
        double ore = 0;
        if (giorno < 0 || !LettoreVoci::Ore(voce, ore)) [[unlikely]]
            return false;
        if (ore > 0)
            giorni.push_back(giorno);
    }
    return true;
}

} // namespace

std::optional<std::vector<int>> DelRegistro(const QString &percorso, LettoreVoci &lettore)
{
    std::vector<int> giorni;
    bool leggibile = true;
    RegistroLavori registro(percorso);
    // The callback gets each chunk with the number of its first entry and the register's total, so
    // reserving on the first chunk sizes the vector once. After an unreadable entry it returns
    // false to LeggiInSequenza.
    const bool letto = registro.LeggiInSequenza([&](const char *voci, int numero, int prima, int totale) {
        if (prima == 1)
            giorni.reserve(size_t(totale));
        leggibile = AggiungiGiorni(voci, numero, lettore, giorni);
        return leggibile;
    });
    // A register that did not read, or that held an entry that does not read, gives nullopt rather
    // than a partial list.
    if (!letto || !leggibile)
        return std::nullopt;
    OrdinaUnici(giorni);
    return giorni;
}

std::optional<std::vector<int>> DelRegistro(const QString &percorso)
{
    // A fresh reader per call; the other overload lets many registers share one reader.
    LettoreVoci lettore;
    return DelRegistro(percorso, lettore);
}

QString AvvisoDopoSalvataggio(
    const std::vector<int> &prima, const std::vector<int> &dopo, int giornoVoce, int soglia)
{
    // Warns only when the saved entry added a day that was not a day of work before; a day already
    // counted, or an entry without hours, changes no count.
    if (std::binary_search(prima.begin(), prima.end(), giornoVoce)
        || !std::binary_search(dopo.begin(), dopo.end(), giornoVoce))
        return QString();
    // The counts that the new day changes: those as of the days from it to three years later.
    int peggiore = 0;
    int contoPeggiore = -1;
    // The windows holding the new day are those ending on it or on a later day less than three
    // years after it. The loop stops at the first day whose three-year boundary reaches the new
    // day.
    for (auto t = std::lower_bound(dopo.begin(), dopo.end(), giornoVoce);
         t != dopo.end() && TreAnniPrima(*t) < giornoVoce; ++t) {
        const int conto = ContaFino(dopo, *t);
        if (conto > Limite) {
            return u"Attenzione: con questa prestazione il lavoratore supera il limite di %1 giornate di "
                   u"lavoro nei tre anni: il %2 arriva a %3 giornate di lavoro nei tre anni fino a quel "
                   u"giorno."_s.arg(Limite)
                       .arg(Testo(*t))
                       .arg(conto)
                + u"\n\r\n\r"_s
                + u"Superato il limite, il rapporto di lavoro intermittente si trasforma per legge in un "
                  u"rapporto di lavoro a tempo pieno e indeterminato dal %1."_s.arg(Testo(*t));
        }
        // Among counts within the limit, the highest one and the first day with it are kept for
        // the message.
        if (conto > contoPeggiore) {
            contoPeggiore = conto;
            peggiore = *t;
        }
    }
    // contoPeggiore stays -1 only if the loop ran on no day, and with restanti above soglia there
    // is nothing to warn of. For example, with soglia 20, a worst count 15 under Limite warns and
    // 25 under it does not.
    const int restanti = Limite - contoPeggiore;
    if (contoPeggiore < 0 || restanti > soglia)
        return QString();
    const QString inizio = u"Attenzione: con questa prestazione il lavoratore arriva a %1 giornate di "
                           u"lavoro nei tre anni fino al %2: "_s.arg(contoPeggiore)
                               .arg(Testo(peggiore));
    if (restanti == 0)
        return inizio
            + u"ha raggiunto il limite di %1 e un'altra giornata di lavoro in quei tre anni lo "
              u"supererebbe."_s.arg(Limite);
    if (restanti == 1)
        return inizio + u"ne resta 1 prima del limite di %1."_s.arg(Limite);
    return inizio + u"ne restano %1 prima del limite di %2."_s.arg(restanti).arg(Limite);
}

} // namespace Giornate

QString LavoratoreLimite::NomeMostrato() const
{
    return conScheda ? nome : u"(nessuna scheda)"_s;
}

QList<int> LimiteGiornate::Illeggibili() const
{
    QList<int> righe;
    for (int i = 0; i < lavoratori.size(); ++i) {
        if (lavoratori.at(i).illeggibile)
            righe.append(i);
    }
    return righe;
}

// Exempt settings and unreadable registers are never marked. A line over the limit is Superato
// whatever the threshold; otherwise it is Vicino when the days left are at most soglia.
LimiteGiornate::Stato LimiteGiornate::StatoDi(const LavoratoreLimite &l, int soglia, bool esente)
{
    if (esente || l.illeggibile)
        return Stato::Nessuno;
    if (l.conto.primoSuperamento != 0)
        return Stato::Superato;
    return l.conto.Restanti() <= soglia ? Stato::Vicino : Stato::Nessuno;
}

LimiteGiornate CalcolaLimiteGiornate(const QDate &data, Avanzamento *avanzamento)
{
    LimiteGiornate r;
    // The day is set before anything is read, so even an ArchivioInaccessible result carries it.
    r.giorno = Giornate::DaData(data);
    std::optional<SchedeERegistri> lette = LeggiSchedeERegistri();
    if (!lette) {
        r.esito = LimiteGiornate::Esito::ArchivioInaccessibile;
        return r;
    }
    r.reparti = std::move(lette->reparti);
    const QHash<QString, DatiScheda> &perCodice = lette->perCodice;
    RegistriCartella &elenco = lette->registri;
    r.nomiNonValidi = std::move(elenco.nomiNonValidi);
    const int registri = int(elenco.registri.size());

    // One reader for every register: the unusual date texts are read once. Only the counts are
    // kept: the days go with the register.
    LettoreVoci lettore;
    QSet<QString> conRegistro;
    conRegistro.reserve(registri);
    r.lavoratori.reserve(registri + perCodice.size());
    std::vector<int> giorni;
    bool leggibile = true;
    // The chunk callback and the end callback share giorni and leggibile. Days gather over one
    // register's chunks, fine turns them into a count, and both are then reset for the next
    // register.
    const auto voci = [&](int, const char *dati, int numero, int prima, int totale) {
        if (prima == 1)
            giorni.reserve(size_t(totale));
        leggibile = Giornate::AggiungiGiorni(dati, numero, lettore, giorni);
        return leggibile;
    };
    // A register that did not read, or that held an unreadable entry, becomes a line marked
    // illeggibile with no count.
    const auto fine = [&](int i, bool letto) {
        LavoratoreLimite l;
        l.codiceFiscale = elenco.codici.at(i);
        if (letto && leggibile) {
            Giornate::OrdinaUnici(giorni);
            l.conto = Giornate::Conta(giorni, r.giorno);
        } else {
            l.illeggibile = true;
        }
        giorni.clear();
        leggibile = true;
        conRegistro.insert(l.codiceFiscale);
        r.lavoratori.append(std::move(l));
    };
    // When the pass stops, the partial result is dropped and only the Interrotto outcome comes
    // back.
    if (!PassaggioRegistri::Leggi(*elenco.cartella, elenco.registri, avanzamento, voci, fine)) {
        LimiteGiornate vuoto;
        vuoto.esito = LimiteGiornate::Esito::Interrotto;
        return vuoto;
    }
    // Workers with a scheda but no register still get a line, with an empty count.
    for (auto s = perCodice.cbegin(); s != perCodice.cend(); ++s) {
        if (!conRegistro.contains(s.key())) {
            LavoratoreLimite l;
            l.codiceFiscale = s.key();
            r.lavoratori.append(std::move(l));
        }
    }
    for (LavoratoreLimite &l : r.lavoratori)
        ConScheda(l, perCodice);
    // The list goes unreadable registers first, then fewest days left, then displayed name without
    // regard to case, then codice fiscale, so even equal lines get one fixed order.
    std::sort(
        r.lavoratori.begin(), r.lavoratori.end(), [](const LavoratoreLimite &a, const LavoratoreLimite &b) {
            if (a.illeggibile != b.illeggibile)
                return a.illeggibile;
            if (a.conto.Restanti() != b.conto.Restanti())
                return a.conto.Restanti() < b.conto.Restanti();
            if (const int c = a.NomeMostrato().compare(b.NomeMostrato(), Qt::CaseInsensitive); c != 0)
                return c < 0;
            return a.codiceFiscale < b.codiceFiscale;
        });
    return r;
}
