/*
 * Tests the day-by-day hours calendar built from the summary of all workers, and the national
 * holidays that mark its days off. Each test gets a fresh temporary folder through
 * Cartelle::ImpostaPerProve in init, and the folder is removed in cleanup, so registers and
 * employee cards written by one test are gone before the next. The helpers write a worker's
 * register file directly and add a card to the archive. Tests then run CalcolaRiepilogoTutti, pass
 * its rows to CalcolaCalendario, and compare the grid and its totals with the summaries. Easter is
 * checked against a Gauss computation kept in this file.
 */
#include "archive/archiviodipendenti.h"
#include "common/cartelle.h"
#include "common/numerotesto.h"
#include "summary/calendario.h"
#include "summary/festivita.h"
#include "summary/riepilogo.h"
#include "summary/riepilogotutti.h"
#include "support/registroprova.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Fixed codes used both as the register key and as CodFisc on the cards; calendar rows are matched
// back to them through codiceFiscale.
const QString Rossi = u"RSSMRA80A01H501U"_s;
const QString Bianchi = u"BNCLGU75B12F205X"_s;
const QString Verdi = u"VRDGPP90C03L219Y"_s;

// Only the date and the hours vary between entries, and both are passed as text, so the tests can
// feed forms the program must still read.
TSchedaLavoro Voce(const QString &data, const QString &ore)
{
    return VoceLavoro(data, u"Lavoro"_s, ore, u"Sede"_s, u"8-12"_s);
}

// A register written in one piece: a save synced to disk for each entry would make the fixture
// slow.
void Registro(const QString &codice, const QList<TSchedaLavoro> &voci)
{
    QByteArray dati;
    for (const TSchedaLavoro &v : voci)
        dati += v.Codifica();
    // PercorsoPer gives an optional; an empty one fails the test before any file is opened.
    const auto percorso = RegistroLavori::PercorsoPer(codice);
    QVERIFY(percorso);
    QFile f(*percorso);
    // WriteOnly truncates an earlier register for the same code, so each call replaces the whole
    // register.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Comparing the written count with the size turns a short write into a test failure.
    QCOMPARE(f.write(dati), dati.size());
}

void Scheda(const QString &nome, const QString &codice, const QString &reparto)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = codice;
    s.Reparto = reparto;
    // The name and reparto stored here are what RigheRiepilogo filters and orders on, and what the
    // calendar rows carry.
    QVERIFY(ArchivioDipendenti().AggiungiScheda(s));
}

// Indices 0 to n-1 of r.lavoratori, so the calendar receives every worker of the summary in the
// summary's order.
QList<int> Tutte(const RiepilogoTutti &r)
{
    QList<int> righe;
    for (int i = 0; i < r.lavoratori.size(); ++i)
        righe.append(i);
    return righe;
}

int RigaDi(const Calendario &c, const QString &codice)
{
    for (int i = 0; i < c.righe.size(); ++i) {
        if (c.righe.at(i).codiceFiscale == codice)
            return i;
    }
    // -1 when no calendar row carries the code.
    return -1;
}

// The filled days of a row as "day:hours", the day of the month.
QStringList Giorni(const Calendario &c, int riga)
{
    QStringList giorni;
    for (int g = 0; g < c.Giorni(); ++g) {
        const QString t = TestiCalendario::Ore(c.Ore(riga, g));
        // An empty text marks a day without hours; a row with 7,75 on 5 February yields "5:7,75".
        if (!t.isEmpty())
            giorni.append(QString::number(c.Giorno(g).day()) + u':' + t);
    }
    return giorni;
}

// Easter by Gauss's rule with its two exceptions, as a reference apart from the program's own.
QDate PasquaGauss(int anno)
{
    // Traced for 2024: a=10, b=0, c=1, k=20, p=6, q=5, m=24, n=5, d=4, e=5, so the day is
    // 22+4+5=31, giving 31 March.
    const int a = anno % 19;
    const int b = anno % 4;
    const int c = anno % 7;
    const int k = anno / 100;
    const int p = (13 + 8 * k) / 25;
    const int q = k / 4;
    const int m = (15 - p + k - q) % 30;
    const int n = (4 + k - q) % 7;
    const int d = (19 * a + m) % 30;
    const int e = (2 * b + 4 * c + 6 * d + n) % 7;
    // Without this case, 22+29+6 would give 26 April; the rule moves it to the 19th.
    if (d == 29 && e == 6)
        return QDate(anno, 4, 19);
    // Without this case, 22+28+6 would give 25 April; the rule moves it to the 18th.
    if (d == 28 && e == 6 && (11 * m + 11) % 30 < 19)
        return QDate(anno, 4, 18);
    const int giorno = 22 + d + e;
    return giorno <= 31 ? QDate(anno, 3, giorno) : QDate(anno, 4, giorno - 31);
}

} // namespace

class TstCalendario : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        // emplace replaces the previous folder, so every test starts with no registers and no
        // cards.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
    }

    void cleanup()
    {
        // The program stops pointing at the folder before reset deletes it.
        Cartelle::ImpostaPerProve(QString());
        m_dir.reset();
    }

    // Easter against Gauss's rule over three centuries, both exceptions among them (1981, 1954).
    void pasqua()
    {
        // 300 years, so the 1954 and 1981 exceptions of PasquaGauss are both exercised.
        for (int anno = 1900; anno <= 2199; ++anno)
            QCOMPARE(Festivita::Pasqua(anno), PasquaGauss(anno));
    }

    // The national holidays of a year with Easter in March and of years with Easter in April.
    void festivita_data()
    {
        QTest::addColumn<int>("anno");
        QTest::newRow("2024, Easter 31 March: Monday in April") << 2024;
        QTest::newRow("2016, Easter 27 March") << 2016;
        QTest::newRow("2025, Easter 20 April") << 2025;
        QTest::newRow("2038, Easter 25 April, on Liberation Day") << 2038;
        QTest::newRow("2026, Saint Francis again") << 2026;
    }
    void festivita()
    {
        QFETCH(int, anno);
        const QDate pasqua = PasquaGauss(anno);
        QList<QDate> attese {QDate(anno, 1, 1), QDate(anno, 1, 6), QDate(anno, 4, 25), QDate(anno, 5, 1),
            QDate(anno, 6, 2), QDate(anno, 8, 15), QDate(anno, 11, 1), QDate(anno, 12, 8),
            QDate(anno, 12, 25), QDate(anno, 12, 26), pasqua, pasqua.addDays(1)};
        // 4 October is counted as a holiday only from 2026 on.
        if (anno >= 2026)
            attese.append(QDate(anno, 10, 4));
        // Sorting and dropping repeats is needed because Easter can fall on 25 April (2038), and
        // that date would otherwise appear twice.
        std::sort(attese.begin(), attese.end());
        attese.erase(std::unique(attese.begin(), attese.end()), attese.end());
        QList<QDate> trovate = Festivita::Nazionali(anno);
        // std::unique drops only adjacent repeats, so the comparison also requires Nazionali to
        // return its dates in ascending order.
        trovate.erase(std::unique(trovate.begin(), trovate.end()), trovate.end());
        QCOMPARE(trovate, attese);

        // Every day of the year: shaded exactly on the holidays and the weekends.
        for (QDate d(anno, 1, 1); d.year() == anno; d = d.addDays(1)) {
            QCOMPARE(Festivita::Nazionale(d), attese.contains(d));
            // dayOfWeek 6 and 7 are Saturday and Sunday.
            QCOMPARE(Festivita::NonLavorativo(d), attese.contains(d) || d.dayOfWeek() >= 6);
        }
    }

    void pasquettaEGiorniAccanto()
    {
        // 2024: Easter Monday 1 April; Tuesday 2 April is a working day, Friday 29 March too.
        QVERIFY(Festivita::NonLavorativo(QDate(2024, 4, 1)));
        QVERIFY(!Festivita::NonLavorativo(QDate(2024, 4, 2)));
        QVERIFY(!Festivita::NonLavorativo(QDate(2024, 3, 29)));
        // 4 October only from 2026: a Friday in 2024, a Sunday in 2026, a Monday in 2027.
        QVERIFY(!Festivita::NonLavorativo(QDate(2024, 10, 4)));
        QVERIFY(Festivita::NonLavorativo(QDate(2027, 10, 4)));
        QVERIFY(!Festivita::NonLavorativo(QDate(2027, 10, 5)));
    }

    // One worker's register over an interval: the days that get hours and the total.
    void giorni_data()
    {
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QList<TSchedaLavoro>>("voci");
        QTest::addColumn<QStringList>("attesi");
        QTest::addColumn<QString>("totale");

        // 3,5 plus 4,25 on the 5th gives 7,75; adding the 1 on the 6th gives a total of 8,75.
        QTest::newRow("two entries on one day added")
            << u"01/02/2024"_s << u"29/02/2024"_s
            << QList<TSchedaLavoro> {Voce(u"05/02/2024"_s, u"3,5"_s), Voce(u"06/02/2024"_s, u"1"_s),
                   Voce(u"05/02/2024"_s, u"4,25"_s)}
            << QStringList {u"5:7,75"_s, u"6:1"_s} << u"8,75"_s;
        // The 50 hours of 31 January and the 60 of 1 March fall outside the interval and must not
        // reach the total.
        QTest::newRow("first and last day, 29 February, the days outside")
            << u"01/02/2024"_s << u"29/02/2024"_s
            << QList<TSchedaLavoro> {Voce(u"31/01/2024"_s, u"50"_s), Voce(u"01/02/2024"_s, u"1"_s),
                   Voce(u"29/02/2024"_s, u"2"_s), Voce(u"01/03/2024"_s, u"60"_s)}
            << QStringList {u"1:1"_s, u"29:2"_s} << u"3"_s;
        // Days are listed in calendar order across the month change, so "20:2" comes before "1:3";
        // the 9s on either side are excluded.
        QTest::newRow("an interval across two months")
            << u"20/01/2025"_s << u"19/02/2025"_s
            << QList<TSchedaLavoro> {Voce(u"19/01/2025"_s, u"9"_s), Voce(u"20/01/2025"_s, u"2"_s),
                   Voce(u"01/02/2025"_s, u"3"_s), Voce(u"19/02/2025"_s, u"4"_s),
                   Voce(u"20/02/2025"_s, u"9"_s)}
            << QStringList {u"20:2"_s, u"1:3"_s, u"19:4"_s} << u"9"_s;
        // "5," reads as 5 and ",5" as 0,5, so the 3rd holds 5,5. The 0 on the 13th leaves the day
        // empty. The total is 5,5+7,5+12,125+1=26,125.
        QTest::newRow("dates and hours in other forms")
            << u"01/03/2025"_s << u"31/03/2025"_s
            << QList<TSchedaLavoro> {Voce(u"3/3/2025"_s, u"5,"_s), Voce(u"03/3/2025"_s, u",5"_s),
                   Voce(u"4/03/2025"_s, u"007,50"_s), Voce(u"11/03/2025"_s, u"12,125"_s),
                   Voce(u"12/03/2025"_s, u"0000000000000001"_s), Voce(u"13/03/2025"_s, u"0"_s)}
            << QStringList {u"3:5,5"_s, u"4:7,5"_s, u"11:12,125"_s, u"12:1"_s} << u"26,125"_s;
        // A thousand additions of 0,1 must still print as 100, so no floating drift may show in
        // the text.
        QList<TSchedaLavoro> decimi;
        for (int i = 0; i < 1000; ++i)
            decimi.append(Voce(u"15/06/2024"_s, u"0,1"_s));
        QTest::newRow("a thousand tenths on one day")
            << u"01/06/2024"_s << u"30/06/2024"_s << decimi << QStringList {u"15:100"_s} << u"100"_s;
    }
    void giorni()
    {
        QFETCH(QString, inizio);
        QFETCH(QString, fine);
        QFETCH(QList<TSchedaLavoro>, voci);
        QFETCH(QStringList, attesi);
        QFETCH(QString, totale);
        // No card is added here; the row for Rossi is still expected to exist from the register
        // alone.
        Registro(Rossi, voci);
        const RiepilogoTutti r = CalcolaRiepilogoTutti(inizio, fine);
        QCOMPARE(r.esito, RiepilogoTutti::Esito::Completo);
        const Calendario c = CalcolaCalendario(r, Tutte(r), inizio, fine);
        QCOMPARE(c.esito, Calendario::Esito::Completo);
        const int riga = RigaDi(c, Rossi);
        QVERIFY(riga >= 0);
        QCOMPARE(Giorni(c, riga), attesi);
        QCOMPARE(ScriviDecimale(c.righe.at(riga).totale), totale);
        // With one worker, the row total and the grand total must be the same figure.
        QCOMPARE(ScriviDecimale(c.totali.ore), totale);

        // Each day as the one-worker summary reads that day alone.
        for (int g = 0; g < c.Giorni(); ++g) {
            const QString giorno = c.Giorno(g).toString(u"dd/MM/yyyy"_s);
            const Riepilogo uno = CalcolaRiepilogo(Rossi, giorno, giorno);
            QCOMPARE(uno.esito, Riepilogo::Esito::Completo);
            // A one-day summary with total zero must correspond to an empty calendar cell.
            QCOMPARE(TestiCalendario::Ore(c.Ore(riga, g)), uno.totale == 0 ? QString() : uno.TotaleTesto());
        }
    }

    // Several workers: each day's total, each worker's total and the grand total are the ones of
    // the summary of all workers, to the last digit; an unreadable register stays out of all.
    void totaliComeIlRiepilogo()
    {
        Scheda(u"ROSSI MARIO"_s, Rossi, u"Magazzino"_s);
        Scheda(u"BIANCHI LUIGI"_s, Bianchi, u"Vendite"_s);
        Scheda(u"VERDI GIUSEPPE"_s, Verdi, u"Magazzino"_s);
        QList<TSchedaLavoro> rossi, bianchi;
        for (int i = 0; i < 600; ++i) {
            // The day cycles through 1 to 31 and is padded to two digits. Day 1 gets i = 0, 31,
            // ... 589, which is 20 entries.
            const QString giorno = u"%1/01/2026"_s.arg(1 + i % 31, 2, 10, QLatin1Char('0'));
            rossi.append(Voce(giorno, u"0,1"_s));
            // Bianchi has 200 entries of 0,7 and 400 of 1,15, that is 140+460=600. Rossi has
            // 600×0,1=60. Together that is 660.
            bianchi.append(Voce(giorno, i % 3 == 0 ? u"0,7"_s : u"1,15"_s));
        }
        Registro(Rossi, rossi);
        Registro(Bianchi, bianchi);
        // The second entry has no date: the register cannot be summarised.
        Registro(Verdi, {Voce(u"02/01/2026"_s, u"8"_s), Voce(u"non so"_s, u"3"_s)});

        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/01/2026"_s, u"31/01/2026"_s);
        QCOMPARE(r.esito, RiepilogoTutti::Esito::Completo);
        const Calendario c = CalcolaCalendario(r, Tutte(r), u"01/01/2026"_s, u"31/01/2026"_s);
        QCOMPARE(c.esito, Calendario::Esito::Completo);
        QCOMPARE(c.Giorni(), 31);

        const int verdi = RigaDi(c, Verdi);
        QVERIFY(c.righe.at(verdi).illeggibile);
        QVERIFY(Giorni(c, verdi).isEmpty());
        QCOMPARE(c.totali.illeggibili, 1);
        // lavoratori counts only readable workers: Rossi and Bianchi.
        QCOMPARE(c.totali.lavoratori, 2);

        // The grand total is the summary's.
        QCOMPARE(ScriviDecimale(c.totali.ore), ScriviDecimale(r.Totali(Tutte(r)).ore));
        QCOMPARE(ScriviDecimale(c.totali.ore), u"660"_s);
        // The days add up to each worker's total and to the grand total.
        double tuttiGiorni = 0;
        for (int g = 0; g < c.Giorni(); ++g) {
            double giorno = 0;
            for (int k = 0; k < c.righe.size(); ++k)
                giorno += c.Ore(k, g);
            // Each day total must equal the sum of its column across all rows.
            QCOMPARE(ScriviDecimale(c.totaliGiorno.at(g)), ScriviDecimale(giorno));
            tuttiGiorni += c.totaliGiorno.at(g);
        }
        QCOMPARE(ScriviDecimale(tuttiGiorni), u"660"_s);
        // 1 January: 20 entries of each (i = 0, 31, ... 589), a third of Bianchi's at 0,7.
        QCOMPARE(TestiCalendario::Ore(c.Ore(RigaDi(c, Rossi), 0)), u"2"_s);
        QCOMPARE(
            TestiCalendario::Ore(c.totaliGiorno.at(0)), ScriviDecimale(2 + c.Ore(RigaDi(c, Bianchi), 0)));
        for (int k = 0; k < c.righe.size(); ++k) {
            // lavoratore is the row's index into r.lavoratori, which links each calendar row to
            // its summary line.
            const LavoratoreRiepilogo &l = r.lavoratori.at(c.righe.at(k).lavoratore);
            QCOMPARE(c.righe.at(k).codiceFiscale, l.codiceFiscale);
            QCOMPARE(ScriviDecimale(c.righe.at(k).totale), ScriviDecimale(l.ore));
            // Unreadable rows have no days to add up, but their totale was still compared with the
            // summary above.
            if (l.illeggibile)
                continue;
            double somma = 0;
            for (int g = 0; g < c.Giorni(); ++g)
                somma += c.Ore(k, g);
            QCOMPARE(ScriviDecimale(somma), ScriviDecimale(l.ore));
        }
        QCOMPARE(ScriviDecimale(c.righe.at(RigaDi(c, Rossi)).totale), u"60"_s);
    }

    // At most 31 days; the day on each side of the limit.
    void lunghezzaIntervallo_data()
    {
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<Calendario::Esito>("esito");
        QTest::addColumn<int>("giorni");
        QTest::newRow("31 days") << u"01/01/2026"_s << u"31/01/2026"_s << Calendario::Esito::Completo << 31;
        // 1 January to 1 February inclusive is 32 days, one over the limit.
        QTest::newRow("32 days") << u"01/01/2026"_s << u"01/02/2026"_s
                                 << Calendario::Esito::IntervalloTroppoLungo << 0;
        QTest::newRow("one day") << u"10/01/2026"_s << u"10/01/2026"_s << Calendario::Esito::Completo << 1;
        QTest::newRow("end before start")
            << u"10/01/2026"_s << u"09/01/2026"_s << Calendario::Esito::IntervalloNonValido << 0;
        // 32 January is not a valid date, so the interval counts as not valid rather than too
        // long.
        QTest::newRow("not a date") << u"32/01/2026"_s << u"31/01/2026"_s
                                    << Calendario::Esito::IntervalloNonValido << 0;
    }
    void lunghezzaIntervallo()
    {
        QFETCH(QString, inizio);
        QFETCH(QString, fine);
        QFETCH(Calendario::Esito, esito);
        QFETCH(int, giorni);
        Registro(Rossi, {Voce(u"10/01/2026"_s, u"8"_s)});
        // The summary always covers January; only the calendar's own interval varies, so the
        // calendar checks its dates by itself.
        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/01/2026"_s, u"31/01/2026"_s);
        const Calendario c = CalcolaCalendario(r, Tutte(r), inizio, fine);
        QCOMPARE(c.esito, esito);
        if (esito == Calendario::Esito::Completo) {
            QCOMPARE(c.Giorni(), giorni);
            // ore holds one value per day and per row.
            QCOMPARE(c.ore.size(), size_t(giorni) * size_t(c.righe.size()));
        } else {
            // A rejected interval leaves no rows at all.
            QVERIFY(c.righe.isEmpty());
        }
    }

    // The lines the summary lists: a reparto, and the workers without performances or not.
    void righeDelRiepilogo()
    {
        Scheda(u"ROSSI MARIO"_s, Rossi, u"Magazzino"_s);
        Scheda(u"BIANCHI LUIGI"_s, Bianchi, u"Vendite"_s);
        Scheda(u"VERDI GIUSEPPE"_s, Verdi, u"Magazzino"_s);
        Registro(Rossi, {Voce(u"10/01/2026"_s, u"8"_s)});
        Registro(Bianchi, {Voce(u"10/01/2026"_s, u"8"_s)});
        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/01/2026"_s, u"31/01/2026"_s);
        const auto codici = [&r](const QList<int> &righe) {
            QStringList c;
            for (int i : righe)
                c.append(r.lavoratori.at(i).codiceFiscale);
            return c;
        };
        // Verdi has a card but no register, so Verdi is listed only when the last argument is
        // true. BIANCHI comes before ROSSI.
        QCOMPARE(codici(RigheRiepilogo(r, QString(), false)), QStringList({Bianchi, Rossi}));
        QCOMPARE(codici(RigheRiepilogo(r, QString(), true)), QStringList({Bianchi, Rossi, Verdi}));
        // The reparto filter keeps only Magazzino cards: Rossi, plus Verdi when workers without
        // hours are included.
        QCOMPARE(codici(RigheRiepilogo(r, u"Magazzino"_s, false)), QStringList({Rossi}));
        QCOMPARE(codici(RigheRiepilogo(r, u"Magazzino"_s, true)), QStringList({Rossi, Verdi}));
    }

    void mesi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QDate>("primo");
        QTest::addColumn<QDate>("ultimo");
        QTest::newRow("Gennaio 2026") << u"Gennaio 2026"_s << QDate(2026, 1, 1) << QDate(2026, 1, 31);
        QTest::newRow("Febbraio 2024, leap") << u"Febbraio 2024"_s << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // 2100 is a century not divisible by 400, so its February has 28 days.
        QTest::newRow("Febbraio 2100, not leap")
            << u"Febbraio 2100"_s << QDate(2100, 2, 1) << QDate(2100, 2, 28);
        QTest::newRow("Dicembre 2025") << u"Dicembre 2025"_s << QDate(2025, 12, 1) << QDate(2025, 12, 31);
        // An unknown month name or a missing year gives no interval, shown by the empty dates.
        QTest::newRow("not a month") << u"Brumaio 2025"_s << QDate() << QDate();
        QTest::newRow("no year") << u"Marzo"_s << QDate() << QDate();
    }
    void mesi()
    {
        QFETCH(QString, testo);
        QFETCH(QDate, primo);
        QFETCH(QDate, ultimo);
        const auto mese = TestiCalendario::IntervalloMese(testo);
        QCOMPARE(mese.has_value(), primo.isValid());
        if (mese) {
            QCOMPARE(mese->first, primo);
            QCOMPARE(mese->second, ultimo);
            // Mese must give back the exact text that was parsed, so the names round-trip.
            QCOMPARE(TestiCalendario::Mese(primo.year(), primo.month()), testo);
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstCalendario)
#include "tst_calendario.moc"
