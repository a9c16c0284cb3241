/*
 * Checks the count of working days in the three years up to a date D against a limit of 400, as
 * CalcolaLimiteGiornate gives it per worker and as Giornate computes it on day numbers. Each test
 * runs in a fresh temporary folder. Worker cards are added through ArchivioDipendenti, and
 * registers are written as encoded VoceLavoro entries. The program's figures are compared with a
 * plain rule kept here, which builds a sorted set of QDate days and counts it with loops. Further
 * tests cover line order, registers that must stay uncreated, cancellation through Avanzamento and
 * the warning text shown after a save.
 */
#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "register/registrolavori.h"
#include "summary/limitegiornate.h"
#include "support/registroprova.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Codice fiscale of the worker most tests use; result lines are matched to workers by this text.
const QString Rossi = u"RSSMRA80A01H501U"_s;

// One register entry as typed: the date text and the hours text, neither of them parsed yet.
struct Voce
{
    QString data;
    QString ore;
};
using Voci = QList<Voce>;

// The plain rule, written apart from the program's: the days of work as a set of dates, counted
// with a loop over the set.
QDate Data(const QString &testo)
{
    // The padded form is tried first, then the unpadded one that reads entries such as 13/1/2025;
    // a text neither form reads gives a null QDate. Unreadable rows return before the plain rule
    // is used, so such a date is never counted.
    for (const QString &formato : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s}) {
        const QDate d = QDate::fromString(testo, formato);
        if (d.isValid())
            return d;
    }
    return QDate();
}

QList<QDate> GiorniDiLavoro(const Voci &voci)
{
    QSet<QDate> giorni;
    for (const Voce &v : voci) {
        // A day counts only when its hours are above zero, read as written or with the comma
        // turned into a dot, so 0,5 counts and 0 does not; the set keeps two entries of one day
        // only once.
        if (v.ore.toDouble() > 0 || QString(v.ore).replace(u',', u'.').toDouble() > 0)
            giorni.insert(Data(v.data));
    }
    QList<QDate> ordinati(giorni.cbegin(), giorni.cend());
    // PrimoOltreRegola and UltimaRegola rely on this ascending order to find the earliest and the
    // latest day.
    std::sort(ordinati.begin(), ordinati.end());
    return ordinati;
}

// Counts worked days in the window that opens after the day three years before d and closes on d
// itself. For d = 15/06/2025 the start is 15/06/2022: that day is left out, while 16/06/2022 and
// 15/06/2025 are in.
int ContaRegola(const QList<QDate> &giorni, const QDate &d)
{
    // QDate::addYears gives 28 February for a 29 February in a year that has none.
    const QDate inizio = d.addYears(-3);
    int n = 0;
    for (const QDate &g : giorni) {
        if (g > inizio && g <= d)
            ++n;
    }
    return n;
}

// Earliest worked day whose own three-year window holds more than 400 days. It searches every day,
// including those after any D, and gives a null QDate when no day qualifies.
QDate PrimoOltreRegola(const QList<QDate> &giorni)
{
    for (const QDate &g : giorni) {
        if (ContaRegola(giorni, g) > 400)
            return g;
    }
    return QDate();
}

// Latest worked day on or before d, or a null QDate when there is none; the list must be
// ascending.
QDate UltimaRegola(const QList<QDate> &giorni, const QDate &d)
{
    QDate ultima;
    for (const QDate &g : giorni) {
        if (g <= d)
            ultima = g;
    }
    return ultima;
}

// `n` consecutive days from `primo`, one entry of 4 hours each.
Voci Consecutivi(const QDate &primo, int n)
{
    Voci v;
    for (int i = 0; i < n; ++i)
        v.append({primo.addDays(i).toString(u"dd/MM/yyyy"_s), u"4"_s});
    return v;
}

// The register in one piece: a save synced to disk for each entry would make the table slow.
void ScriviRegistro(const QString &codice, const Voci &voci)
{
    // Entries are encoded with a fixed place, department and timetable, since only the date and
    // the hours matter to the count.
    QByteArray dati;
    for (const Voce &v : voci)
        dati += VoceLavoro(v.data, u"Sala"_s, v.ore, u"Sede"_s, u"19:00 - 23:00"_s).Codifica();
    // An empty optional means the code gives no register path, which fails the check.
    const auto percorso = RegistroLavori::PercorsoPer(codice);
    QVERIFY(percorso);
    QFile f(*percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

// Adds a card with name, codice fiscale and department to the employee archive.
void Scheda(const QString &nome, const QString &codice, const QString &reparto)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = codice;
    s.Reparto = reparto;
    QVERIFY(ArchivioDipendenti().AggiungiScheda(s));
}

// Line of the result for the given codice fiscale, or nullptr when it has none.
const LavoratoreLimite *Riga(const LimiteGiornate &r, const QString &codice)
{
    for (const LavoratoreLimite &l : r.lavoratori) {
        if (l.codiceFiscale == codice)
            return &l;
    }
    return nullptr;
}

// Progress sink that counts its steps and reports cancellation from the second step on, so a
// computation that checks it stops early.
class Ferma final : public Avanzamento
{
public:
    void Avanza(qint64, qint64) override { ++passi; }
    bool Annullato() const override { return passi >= 2; }
    int passi = 0;
};

} // namespace

class TstLimiteGiornate : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;

private slots:
    // A new temporary folder for each test, with the program's folders pointed at it, so each test
    // starts with no cards and no registers.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
    }

    void cleanup()
    {
        Cartelle::ImpostaPerProve(QString());
        m_dir.reset();
    }

    void conto_data()
    {
        QTest::addColumn<Voci>("voci");
        QTest::addColumn<QDate>("d");
        // A register that must not be read: the line says so and counts nothing.
        QTest::addColumn<bool>("illeggibile");
        // No register file at all: the worker is on file only.
        QTest::addColumn<bool>("senzaRegistro");

        const QDate d(2025, 6, 15);
        // 15/06/2022 is exactly D.addYears(-3), the excluded start of the window.
        QTest::newRow("three years back not counted")
            << Voci {{u"15/06/2022"_s, u"4"_s}} << d << false << false;
        QTest::newRow("the day after counted") << Voci {{u"16/06/2022"_s, u"4"_s}} << d << false << false;
        QTest::newRow("D itself counted") << Voci {{u"15/06/2025"_s, u"4"_s}} << d << false << false;
        QTest::newRow("days after D not counted")
            << Voci {{u"14/06/2025"_s, u"4"_s}, {u"16/06/2025"_s, u"4"_s}, {u"01/01/2026"_s, u"8"_s}} << d
            << false << false;
        // D.addYears(-3) is 28/02/2021, so that day is out, while 01/03/2021 and 29/02/2024 give a
        // count of 2.
        QTest::newRow("29 February as D, 28 February back")
            << Voci {{u"28/02/2021"_s, u"4"_s}, {u"01/03/2021"_s, u"4"_s}, {u"29/02/2024"_s, u"4"_s}}
            << QDate(2024, 2, 29) << false << false;
        // The window of 28/02/2027 starts after 28/02/2024, so the leap day is in; the window of
        // 01/03/2027 starts on 01/03/2024 and leaves it out.
        QTest::newRow("29 February worked, counted to 28 February")
            << Voci {{u"29/02/2024"_s, u"4"_s}} << QDate(2027, 2, 28) << false << false;
        QTest::newRow("29 February worked, out on 1 March")
            << Voci {{u"29/02/2024"_s, u"4"_s}} << QDate(2027, 3, 1) << false << false;
        // 29/02/2025 does not exist, so the start is 28/02/2025. Only 01/03/2025 is counted; the
        // 2024 leap day and 28/02/2025 are not.
        QTest::newRow("29 February worked, D on 29 February")
            << Voci {{u"29/02/2024"_s, u"4"_s}, {u"28/02/2025"_s, u"4"_s}, {u"01/03/2025"_s, u"4"_s}}
            << QDate(2028, 2, 29) << false << false;
        // 10/01 counts once, 11/01 at 0 hours not at all, 12/01 at 0,5 once, and the unpadded 13/1
        // once: 3 days.
        QTest::newRow("two entries and a 0-hour entry on one day") << Voci {{u"10/01/2025"_s, u"4"_s},
            {u"10/01/2025"_s, u"3"_s}, {u"11/01/2025"_s, u"0"_s}, {u"12/01/2025"_s, u"0,5"_s},
            {u"13/1/2025"_s, u"2"_s}} << d << false << false;
        // All 400 days from 01/01/2024 fall before D, so no day is left and no day is over; with
        // 401 the last day is the first one over.
        QTest::newRow("exactly 400") << Consecutivi(QDate(2024, 1, 1), 400) << d << false << false;
        QTest::newRow("401") << Consecutivi(QDate(2024, 1, 1), 401) << d << false << false;
        QTest::newRow("399 and D") << Consecutivi(QDate(2024, 1, 1), 399) + Voci {{u"15/06/2025"_s, u"8"_s}}
                                   << d << false << false;
        // 401 days from 2015 go over long before D. The count at D is 1, yet the first day over is
        // still reported.
        QTest::newRow("over in a window that has passed")
            << Consecutivi(QDate(2015, 3, 1), 401) + Voci {{u"02/01/2025"_s, u"4"_s}} << d << false << false;
        // The days run past D. Only those up to D are counted, while the first day over lies after
        // D.
        QTest::newRow("over after D") << Consecutivi(QDate(2024, 7, 1), 401) << d << false << false;
        QTest::newRow("unreadable date")
            << Voci {{u"10/01/2025"_s, u"4"_s}, {u"31/02/2025"_s, u"4"_s}} << d << true << false;
        QTest::newRow("empty date") << Voci {{u"10/01/2025"_s, u"4"_s}, {QString(), u"4"_s}} << d << true
                                    << false;
        QTest::newRow("unreadable hours")
            << Voci {{u"10/01/2025"_s, u"4"_s}, {u"11/01/2025"_s, u"quattro"_s}} << d << true << false;
        // An unreadable entry marks the line even when its date is after D.
        QTest::newRow("unreadable hours of an entry after D")
            << Voci {{u"10/01/2025"_s, u"4"_s}, {u"11/01/2027"_s, u"x"_s}} << d << true << false;
        // An empty register is a file with no entries; with no register there is no file at all,
        // and the worker is known only from the card.
        QTest::newRow("empty register") << Voci {} << d << false << false;
        QTest::newRow("no register") << Voci {} << d << false << true;
    }

    // The count of one worker against the plain rule.
    void conto()
    {
        QFETCH(Voci, voci);
        QFETCH(QDate, d);
        QFETCH(bool, illeggibile);
        QFETCH(bool, senzaRegistro);

        Scheda(u"ROSSI MARIO"_s, Rossi, u"Sala"_s);
        if (!senzaRegistro) {
            ScriviRegistro(Rossi, voci);
            // Written without an entry too: the empty register is a file of 0 bytes.
            QVERIFY(RegistroLavori(*RegistroLavori::PercorsoPer(Rossi)).Apri());
        }

        // The outcome stays complete even for an unreadable line, because unreadability is kept
        // per worker.
        const LimiteGiornate r = CalcolaLimiteGiornate(d);
        QCOMPARE(r.esito, LimiteGiornate::Esito::Completo);
        QCOMPARE(r.lavoratori.size(), 1);
        const LavoratoreLimite &l = r.lavoratori.constFirst();
        QCOMPARE(l.codiceFiscale, Rossi);
        QCOMPARE(l.NomeMostrato(), u"ROSSI MARIO"_s);
        QCOMPARE(l.illeggibile, illeggibile);
        if (illeggibile) {
            QCOMPARE(l.conto.giornate, 0);
            // Illeggibili gives the indexes of unreadable lines in the list, here the only line.
            QCOMPARE(r.Illeggibili(), QList<int> {0});
            return;
        }
        const QList<QDate> giorni = GiorniDiLavoro(voci);
        const int atteso = ContaRegola(giorni, d);
        QCOMPARE(l.conto.giornate, atteso);
        // Days left are 400 minus the count, never below zero: 401 days give 0.
        QCOMPARE(l.conto.Restanti(), std::max(0, 400 - atteso));
        // Day numbers are turned back into QDate, so a worker who never goes over must give the
        // same null QDate as the plain rule.
        QCOMPARE(Giornate::AData(l.conto.primoSuperamento), PrimoOltreRegola(giorni));
        QCOMPARE(Giornate::AData(l.conto.ultima), UltimaRegola(giorni, d));
    }

    // The counting rule kept for speed against the plain one, on random registers thick around
    // 29 February and the edges of the window.
    void contoControlaRegola()
    {
        QRandomGenerator caso(400);
        for (int giro = 0; giro < 300; ++giro) {
            const QDate inizio(2019 + caso.bounded(3), 1 + caso.bounded(12), 1);
            // A round has either a few days spread over 1500, or 380 to 439 days over 500 to 1299,
            // so many windows come near 400.
            const int n = caso.bounded(2) ? caso.bounded(10) : 380 + caso.bounded(60);
            const int arco = n < 10 ? 1500 : 500 + caso.bounded(800);
            QSet<QDate> insieme;
            for (int i = 0; i < n; ++i)
                insieme.insert(inizio.addDays(caso.bounded(arco)));
            // One round in three also holds 29/02/2024.
            if (caso.bounded(3) == 0)
                insieme.insert(QDate(2024, 2, 29));
            QList<QDate> giorni(insieme.cbegin(), insieme.cend());
            std::sort(giorni.begin(), giorni.end());
            std::vector<int> numeri;
            // Giornate::Conta is given sorted, distinct day numbers, in the same form as
            // Giornate::DelRegistro returns them.
            for (const QDate &g : giorni)
                numeri.push_back(Giornate::DaData(g));

            QList<QDate> quando {
                QDate(2024, 2, 29), QDate(2027, 2, 28), QDate(2027, 3, 1), QDate(2028, 2, 29)};
            // For the first three and the last three days the checks use the day itself, the day
            // three years later, and one day either side of that: the edges of each window.
            for (const QDate &g : giorni.mid(0, 3) + giorni.mid(std::max<qsizetype>(0, giorni.size() - 3)))
                quando += {g, g.addYears(3), g.addYears(3).addDays(-1), g.addYears(3).addDays(1)};
            // The first day over does not depend on D, so it is worked out once per round.
            const QDate primoOltre = PrimoOltreRegola(giorni);
            for (const QDate &d : quando) {
                const Giornate::Conto c = Giornate::Conta(numeri, Giornate::DaData(d));
                QVERIFY2(c.giornate == ContaRegola(giorni, d), qPrintable(d.toString()));
                QCOMPARE(Giornate::AData(c.ultima), UltimaRegola(giorni, d));
                QCOMPARE(Giornate::AData(c.primoSuperamento), primoOltre);
            }
        }
    }

    // The days of a register in any order, repeated, across years and month ends, and centuries
    // apart: sorted and each once, as the plain set has them.
    void giorniDelRegistro_data()
    {
        QTest::addColumn<int>("lontano"); // a year far from the others, 0 for none
        QTest::newRow("a few years") << 0;
        QTest::newRow("centuries apart") << 2800;
    }

    void giorniDelRegistro()
    {
        QFETCH(int, lontano);
        // With a fixed seed, 600 entries over 800 days from 25/12/2023 repeat days; one in ten has
        // 0 hours and adds no day.
        QRandomGenerator caso(31);
        Voci voci;
        for (int i = 0; i < 600; ++i) {
            const QDate d = QDate(2023, 12, 25).addDays(caso.bounded(800));
            voci.append({d.toString(u"dd/MM/yyyy"_s), caso.bounded(10) == 0 ? u"0"_s : u"3"_s});
        }
        // A year end, an unpadded date and a leap day with 1 hour.
        voci += {{u"31/12/2023"_s, u"4"_s}, {u"1/1/2024"_s, u"4"_s}, {u"29/02/2024"_s, u"1"_s}};
        // The far years 2800 and 100 test day numbers across centuries.
        if (lontano > 0)
            voci += {{u"01/01/%1"_s.arg(lontano), u"4"_s}, {u"15/06/0100"_s, u"2"_s}};
        ScriviRegistro(Rossi, voci);

        // The register's days come back as day numbers; turned into dates, they must match the
        // plain set in order and with no repeats.
        const auto giorni = Giornate::DelRegistro(*RegistroLavori::PercorsoPer(Rossi));
        QVERIFY(giorni);
        QList<QDate> letti;
        for (int g : *giorni)
            letti.append(Giornate::AData(g));
        QCOMPARE(letti, GiorniDiLavoro(voci));
    }

    // One line per codice fiscale, with and without card; unreadable first, then the fewest days
    // left, then the name.
    void righeEOrdine()
    {
        const QString bianchi = u"BNCLGU75B12F205X"_s;
        const QString verdi = u"VRDGPP90C03L219Y"_s;
        const QString senzaScheda = u"NSSSCH70A01H501Z"_s;
        const QString zeta = u"ZTESNZ80A01H501A"_s;
        // Two cards share one code; the line shows the later card, with its name and department.
        Scheda(u"ROSSI MARIO (vecchia)"_s, Rossi, u"Cucina"_s);
        Scheda(u"rossi mario"_s, Rossi, u"Sala"_s);
        Scheda(u"BIANCHI LUIGI"_s, bianchi, u"Sala"_s);
        Scheda(u"VERDI GIUSEPPE"_s, verdi, u"Cucina"_s);
        Scheda(u"ZETA SENZA REGISTRO"_s, zeta, u"Bar"_s);
        ScriviRegistro(Rossi, Consecutivi(QDate(2025, 1, 1), 10));
        ScriviRegistro(bianchi, Consecutivi(QDate(2025, 1, 1), 10));
        // xx is no date, so this worker's line is unreadable and comes first, with ? for days
        // left.
        ScriviRegistro(verdi, {{u"01/01/2025"_s, u"4"_s}, {u"xx"_s, u"4"_s}});
        // A register without a card still gets a line, with no department and 400 - 30 = 370 days
        // left.
        ScriviRegistro(senzaScheda, Consecutivi(QDate(2025, 1, 1), 30));
        // A folder named like a register but with no valid code is reported by name and gives no
        // line.
        QVERIFY(QDir().mkpath(RegistroLavori::Cartella() + u"Lavori_Dipendente_CF_nome sbagliato.pro"_s));

        const LimiteGiornate r = CalcolaLimiteGiornate(QDate(2025, 6, 30));
        QCOMPARE(r.esito, LimiteGiornate::Esito::Completo);
        QStringList righe;
        for (const LavoratoreLimite &l : r.lavoratori)
            righe.append(l.NomeMostrato() + u' ' + l.reparto + u' '
                + (l.illeggibile ? u"?"_s : QString::number(l.conto.Restanti())));
        // The two workers with 390 days left are ordered by name, and the worker with no register,
        // at 400, comes last.
        QCOMPARE(righe,
            QStringList({u"VERDI GIUSEPPE Cucina ?"_s, u"(nessuna scheda)  370"_s,
                u"BIANCHI LUIGI Sala 390"_s, u"rossi mario Sala 390"_s, u"ZETA SENZA REGISTRO Bar 400"_s}));
        // Departments come sorted, each one once.
        QCOMPARE(r.reparti, QStringList({u"Bar"_s, u"Cucina"_s, u"Sala"_s}));
        QCOMPARE(r.nomiNonValidi, QStringList {u"Lavori_Dipendente_CF_nome sbagliato.pro"_s});
        // With no register, the latest day is 0.
        QCOMPARE(Riga(r, zeta)->conto.ultima, 0);
    }

    // Reading creates nothing, and stopping lists nothing.
    void nienteCreatoEInterruzione()
    {
        // Only the card exists for this worker. The count lists the worker along with the two
        // registers without a card, and it must not create the register file.
        Scheda(u"ROSSI MARIO"_s, Rossi, u"Sala"_s);
        ScriviRegistro(u"BNCLGU75B12F205X"_s, Consecutivi(QDate(2025, 1, 1), 3));
        ScriviRegistro(u"VRDGPP90C03L219Y"_s, Consecutivi(QDate(2025, 1, 1), 3));
        QVERIFY(!QFile::exists(*RegistroLavori::PercorsoPer(Rossi)));
        QCOMPARE(CalcolaLimiteGiornate(QDate(2025, 6, 30)).lavoratori.size(), 3);
        QVERIFY(!QFile::exists(*RegistroLavori::PercorsoPer(Rossi)));

        Ferma ferma;
        // Cancelled at the second step, the result is marked as stopped and lists no worker.
        const LimiteGiornate r = CalcolaLimiteGiornate(QDate(2025, 6, 30), &ferma);
        QCOMPARE(r.esito, LimiteGiornate::Esito::Interrotto);
        QVERIFY(r.lavoratori.isEmpty());
    }

    void avvisoDopoSalvataggio_data()
    {
        QTest::addColumn<int>("giorniPrima"); // consecutive days from 1 January 2024
        QTest::addColumn<QDate>("nuovo");
        QTest::addColumn<int>("soglia");
        QTest::addColumn<QString>("atteso");

        const QString fine
            = u"Attenzione: con questa prestazione il lavoratore arriva a %1 giornate di lavoro nei "
              u"tre anni fino al %2: "_s;
        // The count includes the new day: 378 + 1 = 379 leaves 21, above the threshold of 20, so
        // there is no warning; 380 leaves 20 and warns.
        QTest::newRow("379th") << 378 << QDate(2025, 3, 1) << 20 << QString();
        QTest::newRow("380th") << 379 << QDate(2025, 3, 1) << 20
                               << fine.arg(380).arg(u"01/03/2025"_s)
                + u"ne restano 20 prima del limite di 400."_s;
        // With one day left, the warning uses the singular wording.
        QTest::newRow("399th") << 398 << QDate(2025, 3, 1) << 20
                               << fine.arg(399).arg(u"01/03/2025"_s)
                + u"ne resta 1 prima del limite di 400."_s;
        // With threshold 0, reaching 400 still warns, using the wording for the limit reached.
        QTest::newRow("400th") << 399 << QDate(2025, 3, 1) << 0
                               << fine.arg(400).arg(u"01/03/2025"_s)
                + u"ha raggiunto il limite di 400 e un'altra giornata di lavoro in quei tre anni lo supererebbe."_s;
        // A day put in early: the worst count comes on the last day of the run.
        QTest::newRow("a day put in before the run")
            << 385 << QDate(2023, 12, 1) << 20
            << fine.arg(386).arg(u"19/01/2025"_s) + u"ne restano 14 prima del limite di 400."_s;
        // On the 401st day, the warning names the day the limit is passed and the date from which
        // the work relationship changes.
        QTest::newRow("the 401st")
            << 400 << QDate(2025, 3, 1) << 20
            << u"Attenzione: con questa prestazione il lavoratore supera il limite di 400 giornate di lavoro "
               u"nei tre anni: il 01/03/2025 arriva a 401 giornate di lavoro nei tre anni fino a quel giorno."
               u"\n\r\n\r"
               u"Superato il limite, il rapporto di lavoro intermittente si trasforma per legge in un "
               u"rapporto "
               u"di lavoro a tempo pieno e indeterminato dal 01/03/2025."_s;
        // A day already in the register leaves the set of days unchanged, so there is no warning.
        QTest::newRow("a day already worked") << 390 << QDate(2024, 1, 5) << 20 << QString();
        // 01/06/2027 opens a window that keeps only part of the run, far below 380.
        QTest::newRow("far from the others") << 390 << QDate(2027, 6, 1) << 20 << QString();
    }

    void avvisoDopoSalvataggio()
    {
        QFETCH(int, giorniPrima);
        QFETCH(QDate, nuovo);
        QFETCH(int, soglia);
        QFETCH(QString, atteso);
        std::vector<int> prima;
        for (int i = 0; i < giorniPrima; ++i)
            prima.push_back(Giornate::DaData(QDate(2024, 1, 1).addDays(i)));
        // dopo is prima plus the new day, sorted with each day once, as the register would read
        // after the save.
        std::vector<int> dopo = prima;
        dopo.push_back(Giornate::DaData(nuovo));
        std::sort(dopo.begin(), dopo.end());
        dopo.erase(std::unique(dopo.begin(), dopo.end()), dopo.end());
        QCOMPARE(Giornate::AvvisoDopoSalvataggio(prima, dopo, Giornate::DaData(nuovo), soglia), atteso);
    }
};

QTEST_GUILESS_MAIN(TstLimiteGiornate)
#include "tst_limitegiornate.moc"
