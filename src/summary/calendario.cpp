/*
 * Turns a computed summary of all workers into a day-by-day grid of hours. CalcolaCalendario first
 * checks the interval. For each requested line it copies the worker's summary fields into a row
 * and, unless the register was unreadable or has no entries, reads each selected entry's date and
 * hours again straight from the entry bytes. It finds those bytes through the field offsets
 * TSchedaLavoro lists, and adds the hours into compensated sums per day. Each worker's day values
 * then go into the per-day totals, while the grand totals come from the summary itself.
 * RigheRiepilogo picks the lines to pass in, and TestiCalendario holds the texts shown for the
 * calendar.
 */
#include "summary/calendario.h"

#include "common/campocorto.h"
#include "common/datatesto.h"
#include "common/numerotesto.h"
#include "common/testo.h"
#include "register/tschedalavoro.h"
#include "summary/mesi.h"
#include "summary/sommacompensata.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Where a field starts inside an entry's bytes and how many bytes it may hold, as
// TSchedaLavoro::Campi lists them.
struct Campo
{
    int offset = 0;
    int capacita = 0;
};

// Matches by member pointer; a member missing from Campi() is treated as unreachable, so only
// listed members may be passed.
Campo CampoDi(QString TSchedaLavoro::*membro)
{
    for (const TSchedaLavoro::Campo &c : TSchedaLavoro::Campi()) {
        if (c.membro == membro)
            return {c.offset, c.capacita};
    }
    Q_UNREACHABLE();
}

bool Cifra(char c)
{
    return c >= '0' && c <= '9';
}

// Reads n bytes as decimal digits, most significant first, with no checks of its own; callers test
// each byte with Cifra beforehand. For "2026" it gives ((2*10+0)*10+2)*10+6 = 2026.
int Numero(const char *c, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (c[i] - '0');
    return v;
}

// The date of a selected entry. The form the program writes, "dd/mm/yyyy", is read from the
// bytes; any other text as every date text is read.
QDate DataVoce(const char *campo, int capacita, int annoCorrente)
{
    const char *c = campo + 1;
    // The first byte holds the text's length. Only a length of exactly 10, with digits and slashes
    // in the dd/mm/yyyy places, takes this path, so "05/03/2026" gives QDate(2026, 3, 5); "5/3/26"
    // goes on to LeggiData.
    if (static_cast<unsigned char>(campo[0]) == 10 && Cifra(c[0]) && Cifra(c[1]) && c[2] == '/' && Cifra(c[3])
        && Cifra(c[4]) && c[5] == '/' && Cifra(c[6]) && Cifra(c[7]) && Cifra(c[8]) && Cifra(c[9]))
        return QDate(Numero(c + 6, 4), Numero(c + 3, 2), Numero(c, 2));
    // A text LeggiData cannot read becomes an invalid QDate, which the caller drops as outside the
    // interval.
    return LeggiData(CampoCorto::Leggi(campo, capacita), annoCorrente).value_or(QDate());
}

// The hours of a selected entry, read as the summary reads them: digits with at most one ","
// straight from the bytes (the digits as a whole number over a power of ten are the same double
// as the text read as a number), any other text as every decimal text is read.
double OreVoce(const char *campo, int capacita)
{
    const int n = static_cast<unsigned char>(campo[0]);
    const char *c = campo + 1;
    // Lengths of 1 to 15 keep the digits at 15 or fewer, so cifre converts to a double exactly and
    // the 15 powers cover every possible count of decimals.
    if (n >= 1 && n <= 15) {
        qint64 cifre = 0;
        // -1 while no comma has been seen; from the comma on it counts the digits after it.
        int decimali = -1;
        int contate = 0;
        int i = 0;
        for (; i < n; ++i) {
            if (Cifra(c[i])) {
                cifre = cifre * 10 + (c[i] - '0');
                ++contate;
                if (decimali >= 0)
                    ++decimali;
            } else if (c[i] == ',' && decimali < 0) {
                decimali = 0;
            } else {
                // Any other character, such as a dot, a sign or a space, stops the scan early so i
                // < n and the text falls back below.
                break;
            }
        }
        // Every byte must be read and at least one digit seen: "7,5" gives cifre 75 and decimali
        // 1, so 75 / 10 = 7.5; "8," gives 8; "," alone falls back.
        if (i == n && contate > 0) {
            static constexpr double Potenze[]
                = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
            return decimali > 0 ? double(cifre) / Potenze[decimali] : double(cifre);
        }
    }
    // Hours no reader understands count as 0.
    return LeggiDecimale(CampoCorto::Leggi(campo, capacita)).value_or(0.0);
}

} // namespace

Calendario CalcolaCalendario(
    const RiepilogoTutti &r, const QList<int> &righe, const QString &inizio, const QString &fine)
{
    Calendario cal;
    const std::optional<QDate> dal = LeggiData(inizio);
    const std::optional<QDate> al = LeggiData(fine);
    // Returns with the esito set and no rows when either end is not a date or the start comes
    // after the end.
    if (!dal || !al || *dal > *al) {
        cal.esito = Calendario::Esito::IntervalloNonValido;
        return cal;
    }
    cal.inizio = *dal;
    cal.fine = *al;
    // For 1 to 31 March Giorni() is 31 and passes; 1 March to 1 April is 32 and is refused.
    if (cal.Giorni() > Calendario::MassimoGiorni) {
        cal.esito = Calendario::Esito::IntervalloTroppoLungo;
        return cal;
    }

    const int giorni = cal.Giorni();
    const Campo data = CampoDi(&TSchedaLavoro::Data);
    const Campo oreCampo = CampoDi(&TSchedaLavoro::TotOre);
    const int annoCorrente = QDate::currentDate().year();
    const qint64 primo = cal.inizio.toJulianDay();

    cal.righe.reserve(righe.size());
    // One flat block in row order, zero-filled, so skipped workers and days without entries read
    // 0.
    cal.ore.assign(size_t(righe.size()) * size_t(giorni), 0.0);
    // perGiorno adds up each day over all workers; giorno is one worker's days, cleared at the top
    // of each worker's pass.
    std::vector<SommaCompensata> perGiorno(static_cast<size_t>(giorni));
    std::vector<SommaCompensata> giorno(static_cast<size_t>(giorni));
    for (qsizetype k = 0; k < righe.size(); ++k) {
        const LavoratoreRiepilogo &l = r.lavoratori.at(righe.at(k));
        RigaCalendario riga;
        riga.lavoratore = righe.at(k);
        riga.nome = l.NomeMostrato();
        riga.codiceFiscale = l.codiceFiscale;
        riga.reparto = l.reparto;
        riga.conScheda = l.conScheda;
        riga.illeggibile = l.illeggibile;
        riga.prestazioni = l.prestazioni;
        riga.totale = l.ore;
        cal.righe.append(std::move(riga));
        // These workers keep their row with all-zero hours and add nothing to the day totals.
        if (l.illeggibile || l.prestazioni == 0)
            continue;

        std::fill(giorno.begin(), giorno.end(), SommaCompensata());
        for (int i = 0; i < l.prestazioni; ++i) {
            const char *voce = r.Voce(l, i);
            const QDate d = DataVoce(voce + data.offset, data.capacita, annoCorrente);
            // Day index counted from the interval's first day; an invalid date gives -1 so it is
            // dropped below.
            const qint64 g = d.isValid() ? d.toJulianDay() - primo : -1;
            // Every selected entry lies in the interval the summary was computed for.
            Q_ASSERT(g >= 0 && g < giorni);
            // Where the assert is compiled out, an entry outside the interval is skipped instead
            // of written outside giorno.
            if (g < 0 || g >= giorni)
                continue;
            giorno[size_t(g)].Aggiungi(OreVoce(voce + oreCampo.offset, oreCampo.capacita));
        }
        double *fila = cal.ore.data() + size_t(k) * size_t(giorni);
        // A worker's day is summed on its own first and that value is what goes into the day
        // total, so each total matches the column it heads.
        for (int g = 0; g < giorni; ++g) {
            fila[g] = giorno[size_t(g)].Valore();
            perGiorno[size_t(g)].Aggiungi(fila[g]);
        }
    }
    cal.totaliGiorno.reserve(giorni);
    for (const SommaCompensata &s : perGiorno)
        cal.totaliGiorno.append(s.Valore());
    // Taken from the summary over the same lines, not from the grid, so they equal the summary's
    // figures.
    cal.totali = r.Totali(righe);
    return cal;
}

QList<int> RigheRiepilogo(const RiepilogoTutti &r, const QString &reparto, bool senzaPrestazioni)
{
    QList<int> righe;
    for (int i = 0; i < r.lavoratori.size(); ++i) {
        const LavoratoreRiepilogo &l = r.lavoratori.at(i);
        if (!reparto.isEmpty() && l.reparto != reparto)
            continue;
        // A worker with an unreadable register stays listed even without performances.
        if (!senzaPrestazioni && !l.illeggibile && l.prestazioni == 0)
            continue;
        righe.append(i);
    }
    return righe;
}

namespace TestiCalendario {

QString Ore(double ore)
{
    // Exactly zero gives an empty cell.
    return ore == 0 ? QString() : ScriviDecimale(ore);
}

QString Iniziale(const QDate &giorno)
{
    static const QString iniziali = u"LMMGVSD"_s;
    const int d = giorno.dayOfWeek();
    // Indexed by dayOfWeek minus one, Monday being 1; an invalid date gives 0 and thus an empty
    // text.
    return d >= 1 && d <= 7 ? QString(iniziali.at(d - 1)) : QString();
}

QString Mese(int anno, int mese)
{
    // A month outside 1 to 12 gives an empty name before the year.
    return Mesi::Nomi().value(mese - 1) + u' ' + QString::number(anno);
}

std::optional<std::pair<QDate, QDate>> IntervalloMese(const QString &testo)
{
    const QStringList parti = Trim(testo).split(u' ', Qt::SkipEmptyParts);
    if (parti.size() != 2)
        return std::nullopt;
    // Names are matched as written, case included; an unknown name gives index -1, so mese 0,
    // refused below.
    const int mese = int(Mesi::Nomi().indexOf(parti.at(0))) + 1;
    bool ok = false;
    const int anno = parti.at(1).toInt(&ok);
    const QDate primo(anno, mese, 1);
    if (mese < 1 || !ok || !primo.isValid())
        return std::nullopt;
    // The last day is the day before next month's first: "Gennaio 2026" gives 1 to 31 January
    // 2026.
    return std::pair {primo, primo.addMonths(1).addDays(-1)};
}

QString AvvisoTroppoLungo(const QString &inizio, const QString &fine)
{
    // The line breaks before the last sentence set it apart as its own paragraph.
    return u"Il calendario mostra al massimo %1 giorni: l'intervallo dal %2 al %3 è più lungo e non può "
           u"essere mostrato."_s.arg(Calendario::MassimoGiorni)
               .arg(Trim(inizio), Trim(fine))
        + u"\n\r\n\r"_s + u"Scegliere un mese dall'elenco \"Mese\"."_s;
}

} // namespace TestiCalendario
