/*
 * Checks CalcolaRiepilogo, which lists the register entries of one worker whose date falls between
 * two ends and totals their hours. It works either from the register file of a codice fiscale or
 * from bytes handed over. Each test gets its own temporary folder, and registers are written
 * through RegistroLavori or as raw encoded TSchedaLavoro bytes. Expected lines are built with
 * RigaLavoro; in the later tests they come from RegolaLenta, a slow reference that decodes each
 * entry and parses its texts. The cases cover date forms, interval ends, decimal totals, cut and
 * unreadable entries, and long registers read in buffers and halves.
 */
#include "common/cartelle.h"
#include "common/datatesto.h"
#include "common/numerotesto.h"
#include "register/registrolavori.h"
#include "summary/riepilogo.h"
#include "summary/sommacompensata.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Codice fiscale whose register every test writes.
const QString CF = u"RSSMRA80A01H501U"_s;

// Builds an entry with a fixed place and timetable; the default activity carries the date, so
// lines of different dates differ.
TSchedaLavoro Voce(const QString &data, const QString &ore = u"8"_s, const QString &attivita = QString())
{
    TSchedaLavoro s;
    s.Data = data;
    s.Attivita = attivita.isEmpty() ? u"Lavoro del "_s + data : attivita;
    s.Luogo = u"Magazzino Nord"_s;
    s.Orario = u"8:00 - 17:00"_s;
    s.TotOre = ore;
    return s;
}

// (date, hours) pairs
using Voci = QList<QPair<QString, QString>>;

// The summary worked out the slow way, entry by entry from decoded texts: the date read as a date
// and compared as a QDate, the hours read as a decimal number, added by the compensated sum. The
// summary reads the stored bytes instead and skips the fields it has just read; it must give
// the same result down to the last digit.
struct Lento
{
    // The same outcome fields as Riepilogo, so the two can be compared one by one; numeroVoce
    // counts from 1 and stays 0 when nothing stops.
    Riepilogo::Esito esito = Riepilogo::Esito::Completo;
    QStringList righe;
    double totale = 0;
    int numeroVoce = 0;
    QString dataVoce, attivitaVoce, oreVoce;
};

// Interval ends are read with the current year for forms that lack one, and they must be readable.
Lento RegolaLenta(const QByteArray &voci, const QString &dal, const QString &al)
{
    const int anno = QDate::currentDate().year();
    const QDate inizio = *LeggiData(dal, anno);
    const QDate fine = *LeggiData(al, anno);
    Lento r;
    SommaCompensata somma;
    // Only whole entries are read; bytes left after the last whole entry are skipped.
    for (qsizetype i = 0; i + TSchedaLavoro::Dimensione <= voci.size(); i += TSchedaLavoro::Dimensione) {
        const TSchedaLavoro s = TSchedaLavoro::Decodifica(voci.constData() + i);
        const std::optional<QDate> data = LeggiData(s.Data, anno);
        const bool scelta = data && *data >= inizio && *data <= fine;
        // Hours are read only for selected entries, so bad hours outside the interval never stop
        // the summary.
        const std::optional<double> ore = scelta ? LeggiDecimale(s.TotOre) : std::nullopt;
        // The line is added before the checks, so a selected entry with unreadable hours keeps its
        // line, while an unreadable date adds none.
        if (scelta)
            r.righe.append(RigaLavoro(s));
        // An unreadable date stops the reading even outside the interval. The number is the
        // entry's place counting from 1: offset 2 × Dimensione gives 3.
        if (!data || (scelta && !ore)) {
            r.esito = Riepilogo::Esito::VoceIlleggibile;
            r.numeroVoce = int(i / TSchedaLavoro::Dimensione) + 1;
            r.dataVoce = s.Data;
            r.attivitaVoce = s.Attivita;
            r.oreVoce = s.TotOre;
            return r;
        }
        // Hours are added in file order through the compensated sum, which is the order the
        // summary must match.
        if (scelta)
            somma.Aggiungi(*ore);
    }
    r.totale = somma.Valore();
    return r;
}

} // namespace

class TstRiepilogo : public QObject
{
    Q_OBJECT

private:
    // Removes the old file and then appends each entry through RegistroLavori, so each call leaves
    // a register of just these entries.
    void Registra(const QList<TSchedaLavoro> &voci)
    {
        const auto percorso = RegistroLavori::PercorsoPer(CF);
        QVERIFY(percorso);
        QFile::remove(*percorso);
        RegistroLavori registro(*percorso);
        for (const TSchedaLavoro &v : voci)
            QVERIFY(registro.Aggiungi(v));
    }

    std::optional<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        // A fresh temporary folder for each test, with the program's folders pointed at it.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
    }

    void cleanup()
    {
        Cartelle::ImpostaPerProve(QString());
        m_dir.reset();
    }

    void intervallo_data()
    {
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QStringList>("scelte");

        // Both ends lie inside the interval, and the days just outside do not.
        QTest::newRow("both ends belong to the interval")
            << QStringList {u"28/02/2025"_s, u"01/03/2025"_s, u"31/03/2025"_s, u"01/04/2025"_s}
            << u"01/03/2025"_s << u"31/03/2025"_s << QStringList {u"01/03/2025"_s, u"31/03/2025"_s};
        QTest::newRow("one-digit day and month read as dates")
            << QStringList {u"28/2/2025"_s, u"1/3/2025"_s, u"9/3/2025"_s, u"31/3/2025"_s, u"1/4/2025"_s}
            << u"01/03/2025"_s << u"31/03/2025"_s
            << QStringList {u"1/3/2025"_s, u"9/3/2025"_s, u"31/3/2025"_s};
        // The outcome must be complete, so every form here is read as a date; only the first three
        // fall inside.
        QTest::newRow("blanks and two-digit years")
            << QStringList {u" 1 /3/2025"_s, u"15/3/25"_s, u"31/03/25"_s, u"1/4/25"_s, u"28/02/2025/"_s}
            << u"01/03/2025"_s << u"31/03/2025"_s
            << QStringList {u" 1 /3/2025"_s, u"15/3/25"_s, u"31/03/25"_s};
        // As text, 02/01/2026 would sort before 01/12/2025; as a day, it is inside.
        QTest::newRow("compared as days, not as text")
            << QStringList {u"02/01/2026"_s, u"30/11/2025"_s, u"15/12/2025"_s, u"01/02/2026"_s}
            << u"01/12/2025"_s << u"31/01/2026"_s << QStringList {u"02/01/2026"_s, u"15/12/2025"_s};
        // Lines keep file order, not date order.
        QTest::newRow("several years, in file order")
            << QStringList {u"15/06/2024"_s, u"31/12/2022"_s, u"10/01/2023"_s, u"01/01/2025"_s,
                   u"31/12/2024"_s, u"01/01/2023"_s}
            << u"01/01/2023"_s << u"31/12/2024"_s
            << QStringList {u"15/06/2024"_s, u"10/01/2023"_s, u"31/12/2024"_s, u"01/01/2023"_s};
        QTest::newRow("a single day")
            << QStringList {u"09/05/2025"_s, u"10/05/2025"_s, u"11/05/2025"_s, u"10/5/2025"_s}
            << u"10/05/2025"_s << u"10/05/2025"_s << QStringList {u"10/05/2025"_s, u"10/5/2025"_s};
        QTest::newRow("29 February of a leap year")
            << QStringList {u"28/02/2024"_s, u"29/02/2024"_s, u"01/03/2024"_s} << u"29/02/2024"_s
            << u"29/02/2024"_s << QStringList {u"29/02/2024"_s};
        // An end before the start selects nothing, and the outcome is still complete.
        QTest::newRow("start after end") << QStringList {u"09/05/2025"_s, u"10/05/2025"_s, u"11/05/2025"_s}
                                         << u"11/05/2025"_s << u"09/05/2025"_s << QStringList {};
        QTest::newRow("nothing in the interval") << QStringList {u"01/01/2025"_s, u"31/12/2025"_s}
                                                 << u"01/02/2025"_s << u"30/11/2025"_s << QStringList {};
    }

    void intervallo()
    {
        QFETCH(QStringList, date);
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QStringList, scelte);

        QList<TSchedaLavoro> voci;
        for (const QString &d : date)
            voci.append(Voce(d, u"2"_s));
        Registra(voci);

        const Riepilogo r = CalcolaRiepilogo(CF, dal, al);
        QCOMPARE(r.esito, Riepilogo::Esito::Completo);
        QStringList attese;
        for (const QString &d : scelte)
            attese.append(RigaLavoro(Voce(d, u"2"_s)));
        QCOMPARE(r.Righe(), attese);
        QCOMPARE(r.Trovate(), scelte.size());
        QCOMPARE(r.totale, 2.0 * scelte.size());
        QCOMPARE(r.TotaleTesto(), QString::number(2 * scelte.size()));
    }

    void totale_data()
    {
        QTest::addColumn<QStringList>("ore");
        QTest::addColumn<QString>("totale");
        QTest::addColumn<int>("trovate");

        QTest::newRow("3 + 4 + 8") << QStringList {u"3"_s, u"4"_s, u"8"_s} << u"15"_s << 3;
        // An entry with 0 hours still counts as a line found.
        QTest::newRow("0 hours are counted") << QStringList {u"5"_s, u"0"_s} << u"5"_s << 2;
        QTest::newRow("only 0 hours") << QStringList {u"0"_s} << u"0"_s << 1;
        // The decimal comma is read and written back.
        QTest::newRow("decimal comma") << QStringList {u"7,5"_s, u"2"_s} << u"9,5"_s << 2;
        QTest::newRow("largest typed hours") << QStringList {u"999"_s, u"999"_s, u"999"_s} << u"2997"_s << 3;
        QTest::newRow("leading zeros") << QStringList {u"007"_s, u"010"_s} << u"17"_s << 2;
        // Blanks around the number are ignored: 2,25 + 1,75 = 4.
        QTest::newRow("blanks around a decimal") << QStringList {u" 2,25"_s, u"1,75 "_s} << u"4"_s << 2;
        // 0.1 + 0.2 is not exactly 0.3 in binary floating point, yet the text must read 0,3.
        QTest::newRow("tenths add up") << QStringList {u"0,1"_s, u"0,2"_s} << u"0,3"_s << 2;
    }

    void totale()
    {
        QFETCH(QStringList, ore);
        QFETCH(QString, totale);
        QFETCH(int, trovate);

        QList<TSchedaLavoro> voci;
        for (const QString &o : ore)
            voci.append(Voce(u"10/03/2025"_s, o));
        voci.append(Voce(u"10/04/2025"_s, u"100"_s)); // outside: not added
        Registra(voci);

        const Riepilogo r = CalcolaRiepilogo(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::Completo);
        QCOMPARE(r.Trovate(), trovate);
        QCOMPARE(r.TotaleTesto(), totale);
    }

    void missingRegisterIsCreatedEmpty()
    {
        // Path of the register the program keeps for this code under the temporary folder.
        const QString percorso = m_dir->filePath(u"Archivio_Lavori/Lavori_Dipendente_CF_"_s + CF + u".pro"_s);
        QVERIFY(!QFile::exists(percorso));
        // Blanks around the code are ignored; a missing register is created as an empty file and
        // read as having no entries.
        const Riepilogo r = CalcolaRiepilogo(u"  "_s + CF + u" "_s, u"01/01/2025"_s, u"31/12/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::Completo);
        QCOMPARE(r.Trovate(), 0);
        QCOMPARE(r.TotaleTesto(), u"0"_s);
        QVERIFY(QFile::exists(percorso));
        QCOMPARE(QFileInfo(percorso).size(), 0);
    }

    void partialLastEntryIsIgnored()
    {
        Registra({Voce(u"10/03/2025"_s, u"3"_s), Voce(u"11/03/2025"_s, u"4"_s)});
        QFile f(*RegistroLavori::PercorsoPer(CF));
        QVERIFY(f.open(QIODevice::Append));
        // A cut piece of a third entry is added at the end; only whole entries are read, so the
        // total stays 3 + 4 = 7.
        f.write(Voce(u"12/03/2025"_s, u"5"_s).Codifica().left(140));
        f.close();
        const Riepilogo r = CalcolaRiepilogo(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::Completo);
        QCOMPARE(r.Trovate(), 2);
        QCOMPARE(r.TotaleTesto(), u"7"_s);
    }

    // Another writer may leave blanks inside a field's stored text; they never count.
    void blanksStoredInsideFieldsAreTrimmed()
    {
        Registra({});
        // Fields are stored as a length byte followed by the text: byte 0 holds the length of the
        // date and byte 120 the length of the hours.
        QByteArray voce = Voce(u"10/03/2025"_s, u"3"_s).Codifica();
        const QByteArray data = " 11/3/2025\t";
        voce[0] = char(data.size());
        voce.replace(1, data.size(), data);
        const QByteArray ore = "  4 ";
        voce[120] = char(ore.size());
        voce.replace(121, ore.size(), ore);
        QFile f(*RegistroLavori::PercorsoPer(CF));
        QVERIFY(f.open(QIODevice::Append));
        f.write(voce);
        f.close();
        const Riepilogo r = CalcolaRiepilogo(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::Completo);
        QCOMPARE(r.Trovate(), 1);
        QCOMPARE(r.TotaleTesto(), u"4"_s);
        // The line shows the date without its blanks.
        QVERIFY(r.Riga(0).contains(u"Data: 11/3/2025 "_s));
    }

    void codeNamingNoFileReadsNothing()
    {
        // A code with a slash names no register file: the register is inaccessible, nothing is
        // listed and no file is made.
        const Riepilogo r = CalcolaRiepilogo(u"AB/CD"_s, u"01/01/2025"_s, u"31/12/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::RegistroInaccessibile);
        QCOMPARE(r.Trovate(), 0);
        QCOMPARE(r.TotaleTesto(), u"0"_s);
        QVERIFY(QDir(m_dir->filePath(u"Archivio_Lavori"_s)).entryList(QDir::Files).isEmpty());
    }

    void unreadableEntryStopsAndIsNamed_data()
    {
        QTest::addColumn<QList<TSchedaLavoro>>("voci");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QList<int>>("listate"); // indexes into voci of the lines left listed
        QTest::addColumn<QString>("avviso");

        // Wording appended to every warning about an unreadable entry.
        const QString seguito
            = u"\n\r\n\rIl riepilogo si è fermato a questa prestazione: l'elenco non è completo e "
              u"il totale delle ore non è stato calcolato."_s;
        // 31/02/2025 is no date, so reading stops at entry 2 with only entry 1 listed.
        QTest::newRow("date that does not exist")
            << QList<TSchedaLavoro> {Voce(u"05/03/2025"_s, u"3"_s),
                   Voce(u"31/02/2025"_s, u"4"_s, u"Pulizie"_s), Voce(u"06/03/2025"_s, u"5"_s)}
            << 2 << QList<int> {0}
            << u"Attenzione: la prestazione n. 2 del registro non può essere letta (data \"31/02/2025\", "
               u"attività \"Pulizie\", totale ore \"4\")."_s
                + seguito;
        // The empty date stops the reading even though the entry lies outside the interval; the
        // two entries before it stay listed.
        QTest::newRow("empty date, even outside the interval")
            << QList<TSchedaLavoro> {Voce(u"05/03/2025"_s, u"3"_s), Voce(u"20/03/2025"_s, u"2"_s),
                   Voce(QString(), u"4"_s, u"Carico"_s)}
            << 3 << QList<int> {0, 1}
            << u"Attenzione: la prestazione n. 3 del registro non può essere letta (data \"\", "
               u"attività \"Carico\", totale ore \"4\")."_s
                + seguito;
        // 4.5 written with a dot is not read as hours; the entry's line stays, because its date is
        // inside.
        QTest::newRow("hours that are not a number: its line stays")
            << QList<TSchedaLavoro> {Voce(u"05/03/2025"_s, u"3"_s),
                   Voce(u"07/03/2025"_s, u"4.5"_s, u"Scarico"_s), Voce(u"08/03/2025"_s, u"5"_s)}
            << 2 << QList<int> {0, 1}
            << u"Attenzione: la prestazione n. 2 del registro non può essere letta (data \"07/03/2025\", "
               u"attività \"Scarico\", totale ore \"4.5\")."_s
                + seguito;
        QTest::newRow("empty hours")
            << QList<TSchedaLavoro> {Voce(u"05/03/2025"_s, QString(), u"Inventario"_s)} << 1 << QList<int> {0}
            << u"Attenzione: la prestazione n. 1 del registro non può essere letta (data \"05/03/2025\", "
               u"attività \"Inventario\", totale ore \"\")."_s
                + seguito;
        // The entry outside is not listed but is still counted in the numbering, so the stop is at
        // entry 3.
        QTest::newRow("bad hours after an entry outside the interval")
            << QList<TSchedaLavoro> {Voce(u"01/03/2025"_s, u"4"_s), Voce(u"15/02/2025"_s, u"2"_s),
                   Voce(u"10/03/2025"_s, u"x"_s, u"Trasloco"_s)}
            << 3 << QList<int> {0, 2}
            << u"Attenzione: la prestazione n. 3 del registro non può essere letta (data \"10/03/2025\", "
               u"attività \"Trasloco\", totale ore \"x\")."_s
                + seguito;
        QTest::newRow("bad hours right after a listed entry")
            << QList<TSchedaLavoro> {Voce(u"01/03/2025"_s, u"4"_s),
                   Voce(u"10/03/2025"_s, u"x"_s, u"Trasloco"_s)}
            << 2 << QList<int> {0, 1}
            << u"Attenzione: la prestazione n. 2 del registro non può essere letta (data \"10/03/2025\", "
               u"attività \"Trasloco\", totale ore \"x\")."_s
                + seguito;
    }

    void unreadableEntryStopsAndIsNamed()
    {
        QFETCH(QList<TSchedaLavoro>, voci);
        QFETCH(int, numero);
        QFETCH(QList<int>, listate);
        QFETCH(QString, avviso);

        Registra(voci);
        const Riepilogo r = CalcolaRiepilogo(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::VoceIlleggibile);
        QCOMPARE(r.numeroVoce, numero);
        QStringList attese;
        for (int i : listate)
            attese.append(RigaLavoro(voci.at(i)));
        QCOMPARE(r.Righe(), attese);
        // A stopped summary shows a total of 0.
        QCOMPARE(r.TotaleTesto(), u"0"_s);
        QCOMPARE(r.AvvisoVoce(), avviso);
    }

    // A register of many entries is read through a buffer of a few hundred, and a long one in two
    // halves at once: the entries of every part are selected in file order, totalled, and an
    // unreadable entry far in the file is named by its own number, wherever it lies against the
    // halves (nothing after it is listed, even when the other half went on).
    void longRegisterReadInParts_data()
    {
        QTest::addColumn<int>("voci");
        QTest::addColumn<int>("illeggibile"); // 0 for none
        QTest::addColumn<bool>("soloOre"); // only its hours unreadable: its own line stays
        QTest::newRow("whole") << 2000 << 0 << false;
        QTest::newRow("stops at entry 1000") << 2000 << 1000 << false;
        QTest::newRow("stops at the last entry") << 2000 << 2000 << false;
        // Halves from 16384 entries each on.
        QTest::newRow("one entry short of two halves") << 32767 << 0 << false;
        QTest::newRow("two halves, whole") << 32768 << 0 << false;
        QTest::newRow("two halves, stops early in the first") << 40000 << 3 << false;
        // With 40000 entries the halves hold 20000 each, so entries 20000 and 20001 sit on either
        // side of the split.
        QTest::newRow("two halves, stops at the first's last entry") << 40000 << 20000 << false;
        QTest::newRow("two halves, hours at the first's last entry") << 40000 << 20001 - 1 << true;
        QTest::newRow("two halves, stops at the second's first entry") << 40000 << 20001 << false;
        QTest::newRow("two halves, hours at the second's first entry") << 40000 << 20001 << true;
        QTest::newRow("two halves, stops at the last entry") << 40001 << 40001 << false;
    }

    void longRegisterReadInParts()
    {
        QFETCH(int, voci);
        QFETCH(int, illeggibile);
        QFETCH(bool, soloOre);
        QByteArray dati;
        QStringList attese;
        double totale = 0;
        // Day 1 + n % 28 keeps every March date valid, and hours 1 + n % 7 run from 1 to 7.
        for (int n = 1; n <= voci; ++n) {
            // Every third entry in March, with 1 to 7 hours; the unreadable one in March too.
            const bool dentro = n % 3 == 0 || n == illeggibile;
            // A bad date is 30/02/2025; with soloOre the date stays good and the hours become
            // sette instead.
            const QString data = n == illeggibile && !soloOre ? u"30/02/2025"_s
                : dentro                                      ? u"%1/03/2025"_s.arg(1 + n % 28)
                                                              : u"15/04/2025"_s;
            const QString ore = n == illeggibile && soloOre ? u"sette"_s : QString::number(1 + n % 7);
            const TSchedaLavoro v = Voce(data, ore, u"Voce %1"_s.arg(n));
            dati += v.Codifica();
            // The expected lines are every March entry before the stop, plus the stopped entry
            // when only its hours are bad; the stopped entry's hours are never added.
            if (illeggibile == 0 || n < illeggibile || (n == illeggibile && soloOre)) {
                if (dentro) {
                    attese.append(RigaLavoro(v));
                    if (n != illeggibile)
                        totale += 1 + n % 7;
                }
            }
        }
        const auto percorso = RegistroLavori::PercorsoPer(CF);
        QVERIFY(percorso);
        QFile f(*percorso);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(dati), dati.size());
        f.close();

        const Riepilogo r = CalcolaRiepilogo(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, illeggibile ? Riepilogo::Esito::VoceIlleggibile : Riepilogo::Esito::Completo);
        // numeroVoce is 0 when nothing stops, and otherwise the entry's own number, whichever half
        // it lies in.
        QCOMPARE(r.numeroVoce, illeggibile);
        // When the date is bad, the hours text is the normal one, 1 + n % 7.
        QCOMPARE(r.oreVoce,
            illeggibile ? (soloOre ? u"sette"_s : QString::number(1 + illeggibile % 7)) : QString());
        QCOMPARE(r.Trovate(), attese.size());
        QCOMPARE(r.Righe(), attese);
        QCOMPARE(r.TotaleTesto(), illeggibile ? u"0"_s : QString::number(totale));
        // The same bytes handed over at once give the same summary.
        const Riepilogo s = CalcolaRiepilogo(dati, u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(s.Righe(), attese);
        QCOMPARE(s.numeroVoce, illeggibile);
    }

    // A total whose last digits depend on the order of the additions: a large negative number of
    // hours first, its opposite as the second half's first entry, and tiny hours everywhere else.
    // Read in two halves, the total is still the one of a single pass in file order.
    void secondHalfHoursAddedInFileOrder()
    {
        QByteArray dati;
        // The first entry and the 20001st cancel each other out; the 39998 tiny hours add up to
        // about 4e-11.
        for (int n = 1; n <= 40000; ++n) {
            const QString ore = n == 1 ? u"-123456789012,5"_s
                : n == 20001           ? u"123456789012,5"_s
                                       : u"0,000000000000001"_s;
            dati += Voce(u"10/03/2025"_s, ore).Codifica();
        }
        const auto percorso = RegistroLavori::PercorsoPer(CF);
        QVERIFY(percorso);
        QFile f(*percorso);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(dati), dati.size());
        f.close();

        // The slow rule adds everything in one pass, in file order.
        const Lento atteso = RegolaLenta(dati, u"01/03/2025"_s, u"31/03/2025"_s);
        QVERIFY(atteso.totale > 3e-11); // the tiny hours of both halves count
        const Riepilogo r = CalcolaRiepilogo(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.Trovate(), 40000);
        // Equality must be exact; on failure the message prints 17 significant digits.
        QVERIFY2(r.totale == atteso.totale,
            qPrintable(u"%1 != %2"_s.arg(r.totale, 0, 'g', 17).arg(atteso.totale, 0, 'g', 17)));
    }

    // The summary's own reading against the slow rule, on registers made of edge rows in a fixed
    // shuffled order, so that every kind of field follows every other and repeats of the same
    // bytes come in runs and alone. Each row's entries are written both as the program writes
    // them and with other bytes left after the text of a field.
    void fastReadingMatchesTheSlowRule_data()
    {
        QTest::addColumn<QStringList>("date");
        QTest::addColumn<QStringList>("ore");
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<int>("voci");

        // Dates around the ends of March in padded, unpadded, blank, two-digit-year and other
        // forms, plus the same day in other years.
        const QStringList attorno {u"28/02/2025"_s, u"28/2/2025"_s, u"01/03/2025"_s, u"1/3/2025"_s,
            u"01/3/2025"_s, u"02/03/2025"_s, u"30/03/2025"_s, u"31/03/2025"_s, u"31/3/2025"_s,
            u"01/04/2025"_s, u"1/4/2025"_s, u"1/3/25"_s, u"31/03/25"_s, u" 1/3/2025"_s, u"01/03/2025/"_s,
            u"1/3"_s, u"01/03/2024"_s, u"01/03/2026"_s, u"31/12/2024"_s, u"01/01/2026"_s};
        // Hours in many forms: repeats, decimals, blanks, long fractions, an exponent, signs and a
        // trailing comma.
        const QStringList ore {u"8"_s, u"8"_s, u"7,5"_s, u"0,1"_s, u"0,2"_s, u"0,3"_s, u"0"_s, u"007"_s,
            u" 2,25"_s, u"1,75 "_s, u"1,123456789012345"_s, u"0,000000000000001"_s, u"123456789012,5"_s,
            u"3,333333333333333333"_s, u"1e3"_s, u"+2"_s, u"-1,5"_s, u"9,"_s, u"999"_s};
        QTest::newRow("around the ends of March")
            << attorno << ore << u"01/03/2025"_s << u"31/03/2025"_s << 3000;
        // The two ends name one day in different forms.
        QTest::newRow("a single day") << attorno << ore << u"1/3/2025"_s << u"01/03/2025"_s << 3000;
        QTest::newRow("nothing in the interval")
            << attorno << ore << u"01/05/2025"_s << u"31/05/2025"_s << 1000;
        // Tenths and hundredths are added 20000 times, so the totals must agree to the last digit.
        QTest::newRow("tenths, many times")
            << QStringList {u"10/03/2025"_s, u"10/3/2025"_s, u"15/04/2025"_s}
            << QStringList {u"0,1"_s, u"0,7"_s, u"0,01"_s} << u"01/03/2025"_s << u"31/03/2025"_s << 20000;
        // Long enough to be read in two halves: the second half's hours still add up in file order.
        QTest::newRow("tenths, read in two halves")
            << QStringList {u"10/03/2025"_s, u"10/3/2025"_s, u"15/04/2025"_s}
            << QStringList {u"0,1"_s, u"0,7"_s, u"0,01"_s, u"1,3"_s} << u"01/03/2025"_s << u"31/03/2025"_s
            << 70001;
        QTest::newRow("edge rows read in two halves")
            << attorno << ore << u"01/03/2025"_s << u"31/03/2025"_s << 40000;
        for (const QString &anno : {u"1900"_s, u"2000"_s, u"2100"_s}) {
            // Only 2000 has a 29 February: the others stop at their first one.
            const QStringList febbraio {u"28/02/"_s + anno, u"29/02/"_s + anno, u"29/2/"_s + anno,
                u"01/03/"_s + anno, u"1/3/"_s + anno};
            QTest::newRow(qPrintable(u"29 February "_s + anno))
                << febbraio << ore.mid(0, 4) << u"28/02/"_s + anno << u"01/03/"_s + anno << 200;
        }
        // An unreadable date among 3000 entries over a wide interval stops the reading at its
        // first copy.
        QTest::newRow("an unreadable date after many readable ones")
            << (attorno + QStringList {u"30/02/2025"_s}) << ore << u"01/01/2020"_s << u"31/12/2030"_s << 3000;
        // Bad hours inside the interval, including a dot decimal and two commas.
        QTest::newRow("unreadable hours inside the interval")
            << attorno << (ore + QStringList {u"x"_s, u""_s, u"7.5"_s, u"1,2,3"_s}) << u"01/03/2025"_s
            << u"31/03/2025"_s << 3000;
        QTest::newRow("unreadable dates and hours outside")
            << QStringList {u"10/03/2025"_s, u"10/04/2025"_s} << QStringList {u"5"_s, u"cinque"_s, u""_s}
            << u"01/04/2025"_s << u"30/04/2025"_s << 300;
    }

    void fastReadingMatchesTheSlowRule()
    {
        QFETCH(QStringList, date);
        QFETCH(QStringList, ore);
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(int, voci);

        // The first pass writes entries as the program writes them; the second leaves other bytes
        // after the texts in about half of the entries.
        for (const bool sporchi : {false, true}) {
            // A fixed seed makes each pass the same on every run.
            QRandomGenerator caso(20251217);
            QByteArray dati;
            for (int n = 0; n < voci;) {
                // Runs of one to four equal entries, then something else.
                const QString data = date.at(caso.bounded(int(date.size())));
                const QString totore = ore.at(caso.bounded(int(ore.size())));
                // Each entry in a run keeps the same date and hours, but its activity text differs
                // by its number.
                for (int k = 1 + caso.bounded(4); k > 0 && n < voci; --k, ++n) {
                    QByteArray voce = Voce(data, totore, u"Voce %1"_s.arg(n)).Codifica();
                    if (sporchi && caso.bounded(2) == 0) {
                        // The same texts with other bytes after them; a date that fills its
                        // field with a length byte past the capacity.
                        // Data is the first field, TotOre the last (capacities 10 and 28).
                        const int campoOre = TSchedaLavoro::Dimensione - 29;
                        // Digits are written after the date text, so reading past the length would
                        // change the date.
                        for (int b = 1 + int(voce.at(0)); b <= 10; ++b)
                            voce[b] = char('0' + caso.bounded(10));
                        // Any bytes after the hours text, up to the end of the entry.
                        for (int b = campoOre + 1 + int(voce.at(campoOre)); b <= campoOre + 28; ++b)
                            voce[b] = char(caso.bounded(256));
                        // A date that fills all 10 bytes gets a length from 11 to 255 instead.
                        if (voce.at(0) == 10)
                            voce[0] = char(11 + caso.bounded(245));
                    }
                    dati += voce;
                }
            }

            // The reference is worked out from the same bytes before they are written.
            const Lento atteso = RegolaLenta(dati, dal, al);
            const auto percorso = RegistroLavori::PercorsoPer(CF);
            QVERIFY(percorso);
            QFile f(*percorso);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(dati), dati.size());
            f.close();

            // Both the file overload and the bytes overload must match the slow rule field by
            // field.
            for (const Riepilogo &r : {CalcolaRiepilogo(CF, dal, al), CalcolaRiepilogo(dati, dal, al)}) {
                QCOMPARE(r.esito, atteso.esito);
                QCOMPARE(r.numeroVoce, atteso.numeroVoce);
                QCOMPARE(r.dataVoce, atteso.dataVoce);
                QCOMPARE(r.attivitaVoce, atteso.attivitaVoce);
                QCOMPARE(r.oreVoce, atteso.oreVoce);
                QCOMPARE(r.Righe(), atteso.righe);
                // The total is compared only when the reading was complete.
                if (atteso.esito == Riepilogo::Esito::Completo) {
                    QVERIFY2(r.totale == atteso.totale,
                        qPrintable(u"%1 != %2"_s.arg(r.totale, 0, 'g', 17).arg(atteso.totale, 0, 'g', 17)));
                    QCOMPARE(r.TotaleTesto(), ScriviDecimale(atteso.totale));
                }
            }
        }
    }

    // Bad hours on entries before and after the interval are never read: the outcome is complete,
    // with one line, 3 hours and no warning.
    void badHoursOutsideTheIntervalAreNotRead()
    {
        Registra(
            {Voce(u"05/02/2025"_s, u"x"_s), Voce(u"05/03/2025"_s, u"3"_s), Voce(u"05/04/2025"_s, QString())});
        const Riepilogo r = CalcolaRiepilogo(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::Completo);
        QCOMPARE(r.Trovate(), 1);
        QCOMPARE(r.TotaleTesto(), u"3"_s);
        QVERIFY(r.AvvisoVoce().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstRiepilogo)
#include "tst_riepilogo.moc"
