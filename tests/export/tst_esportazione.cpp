/*
 * Tests the program's exports end to end. Tables are built from register entries, summaries,
 * archive search results and hand-made sheets, then written as workbooks and CSV files into a
 * temporary folder. They are read back through Lettori, whose JSON answer gives each sheet's rows
 * of cells (type "t", value "v", number format "f", bold "b", cached result "c") plus the freeze,
 * filter, widths and page setup. Each test gets its own folder through init, which also points
 * Cartelle at it, and cleanup undoes both. Contatore records the progress pairs a write reports,
 * and when built with a count the write fails after that many reports.
 */
#include "archive/archiviodipendenti.h"
#include "archive/tschedadipendente.h"
#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "common/numerotesto.h"
#include "export/scrittorecsv.h"
#include "export/scrittorexlsx.h"
#include "register/registrolavori.h"
#include "register/tabellaregistro.h"
#include "search/elencorisultati.h"
#include "search/tabellaschede.h"
#include "summary/esportazioneriepilogo.h"
#include "summary/riepilogo.h"
#include "support/contatore.h"
#include "support/lettori.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Codice fiscale used as the worker's key in file names, register paths and summary headers.
const QString CF = u"RSSMRA80A01H501U"_s;

// Only the date and hours vary by default; the default place holds a comma, which every CSV row
// must then carry intact.
TSchedaLavoro Voce(const QString &data, const QString &ore, const QString &attivita = u"Facchinaggio"_s,
    const QString &luogo = u"Porto, banchina 4"_s, const QString &orario = u"8:00 - 12:00"_s)
{
    TSchedaLavoro s;
    s.Data = data;
    s.Attivita = attivita;
    s.Luogo = luogo;
    s.Orario = orario;
    s.TotOre = ore;
    return s;
}

// Concatenates each entry's encoded bytes in order, giving register content that CalcolaRiepilogo
// takes directly, with no file involved.
QByteArray Registro(const QList<TSchedaLavoro> &voci)
{
    QByteArray dati;
    for (const TSchedaLavoro &v : voci)
        dati += v.Codifica();
    return dati;
}

// Row and column are zero-based, with row 0 the sheet's first row; an index past the end yields an
// empty object, since a missing array entry converts to one.
QJsonObject CellaLetta(const QJsonObject &foglio, int riga, int colonna)
{
    return foglio[u"rows"_s].toArray().at(riga).toArray().at(colonna).toObject();
}

// A null entry stands for an empty cell and becomes an empty string; otherwise the value goes
// through QVariant, so numbers and dates also compare as strings.
QStringList Testi(const QJsonArray &riga)
{
    QStringList t;
    for (const QJsonValue &v : riga)
        t.append(v.isNull() ? QString() : v.toObject()[u"v"_s].toVariant().toString());
    return t;
}

QStringList IntestazioniAttese()
{
    return {u"Data"_s, u"Attività"_s, u"Luogo"_s, u"Orario"_s, u"Ore"_s};
}

// The CSV reader gives each field as a plain string rather than a cell object, hence toString
// directly.
QStringList Campi(const QJsonArray &riga)
{
    QStringList t;
    for (const QJsonValue &v : riga)
        t.append(v.toString());
    return t;
}

// For example, i = 0 gives 01/01/2025 with 1 hour, i = 9 gives 10/01/2025 with 1 hour, and i = 365
// wraps to 01/01/2025 with 6 hours.
QList<TSchedaLavoro> Voci(int n)
{
    QList<TSchedaLavoro> voci;
    for (int i = 0; i < n; ++i)
        voci.append(
            Voce(QDate(2025, 1, 1).addDays(i % 365).toString(u"dd/MM/yyyy"_s), QString::number(i % 9 + 1)));
    return voci;
}

// Files a folder holds, to see that a write leaves nothing else behind.
QStringList Contenuto(const QString &cartella)
{
    // Hidden and system entries are listed while . and .. are not, so a temporary file a write
    // leaves behind would show up in a comparison.
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TstEsportazione : public QObject
{
    Q_OBJECT

private:
    // Optional so that init can build a new QTemporaryDir for every test and cleanup can destroy
    // it, which removes the folder with everything written into it.
    std::optional<QTemporaryDir> m_dir;
    QString File(const QString &nome) const { return m_dir->filePath(nome); }

private slots:
    // Runs before every test function and every data row; the test fails at once if no temporary
    // folder could be made.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
    }
    // Clears the redirection set in init first, then drops the folder, the reverse of init's
    // order.
    void cleanup()
    {
        Cartelle::ImpostaPerProve(QString());
        m_dir.reset();
    }

    // Dates become dates and hours numbers when they read as such; anything else stays text as
    // stored, so nothing is lost.
    void workbookCellTypes()
    {
        // '5/3/24' has a one-digit day, month and year, '31/02/2024' is no real day, 'otto' is no
        // number, and 1890 is before March 1900.
        const Tabella t = TabellaVoci({Voce(u"05/03/2024"_s, u"8"_s), Voce(u"5/3/24"_s, u"7,5"_s),
                                          Voce(u"31/02/2024"_s, u"otto"_s), Voce(u"01/01/1890"_s, u"0,25"_s)},
            u"Registro"_s);
        QVERIFY(ScriviXlsx(t, File(u"r.xlsx"_s)));
        const QJsonObject x = Lettori::LeggiXlsx(File(u"r.xlsx"_s));
        QVERIFY2(!x.contains(u"errore"_s), qPrintable(x[u"errore"_s].toString()));
        QCOMPARE(x[u"sheets"_s].toArray().at(0).toString(), u"Registro"_s);
        QCOMPARE(x[u"freeze"_s].toString(), u"A2"_s);
        // The header plus four entries make five rows over five columns A to E, hence A1:E5.
        QCOMPARE(x[u"filter"_s].toString(), u"A1:E5"_s);

        const QJsonArray righe = x[u"rows"_s].toArray();
        QCOMPARE(righe.size(), 5);
        QCOMPARE(Testi(righe.at(0).toArray()),
            (QStringList {u"Data"_s, u"Attività"_s, u"Luogo"_s, u"Orario"_s, u"Ore"_s}));
        for (const QJsonValue &c : righe.at(0).toArray())
            QVERIFY(c.toObject()[u"b"_s].toBool());

        // Dates come back as ISO text with a day-first display format, and data cells are not
        // bold, unlike the header.
        QCOMPARE(CellaLetta(x, 1, 0)[u"t"_s].toString(), u"date"_s);
        QCOMPARE(CellaLetta(x, 1, 0)[u"v"_s].toString(), u"2024-03-05"_s);
        QCOMPARE(CellaLetta(x, 1, 0)[u"f"_s].toString(), u"dd/mm/yyyy"_s);
        QCOMPARE(CellaLetta(x, 1, 0)[u"b"_s].toBool(), false);
        QCOMPARE(CellaLetta(x, 2, 0)[u"v"_s].toString(), u"2024-03-05"_s); // one-digit day, month and year
        QCOMPARE(CellaLetta(x, 3, 0)[u"t"_s].toString(), u"text"_s);
        QCOMPARE(CellaLetta(x, 3, 0)[u"v"_s].toString(), u"31/02/2024"_s);
        // Before March 1900 a spreadsheet has no such day: kept as the text.
        QCOMPARE(CellaLetta(x, 4, 0)[u"t"_s].toString(), u"text"_s);
        QCOMPARE(CellaLetta(x, 4, 0)[u"v"_s].toString(), u"01/01/1890"_s);

        QCOMPARE(CellaLetta(x, 1, 1)[u"t"_s].toString(), u"text"_s);
        QCOMPARE(CellaLetta(x, 1, 2)[u"v"_s].toString(), u"Porto, banchina 4"_s);
        // Hours become numbers when their decimal-comma text parses: '7,5' gives 7.5 and '0,25'
        // gives 0.25.
        QCOMPARE(CellaLetta(x, 1, 4)[u"t"_s].toString(), u"number"_s);
        QCOMPARE(CellaLetta(x, 1, 4)[u"v"_s].toDouble(), 8.0);
        QCOMPARE(CellaLetta(x, 2, 4)[u"v"_s].toDouble(), 7.5);
        QCOMPARE(CellaLetta(x, 4, 4)[u"v"_s].toDouble(), 0.25);
        // A decimal comma under Italian settings, two decimals.
        QCOMPARE(CellaLetta(x, 1, 4)[u"f"_s].toString(), u"#,##0.00"_s);
        // 'otto' fails to parse and stays text, so the column mixes numbers and text without
        // losing the entry.
        QCOMPARE(CellaLetta(x, 3, 4)[u"t"_s].toString(), u"text"_s);
        QCOMPARE(CellaLetta(x, 3, 4)[u"v"_s].toString(), u"otto"_s);

        // Columns as wide as their contents: the place fits, the date fits.
        const QJsonObject larghezze = x[u"widths"_s].toObject();
        // 'dd/mm/yyyy' shows ten characters, so column A needs at least 10; C must hold the
        // 17-character place yet stay under 40.
        QVERIFY(larghezze[u"A"_s].toDouble() >= 10);
        QVERIFY(larghezze[u"C"_s].toDouble() >= QString(u"Porto, banchina 4"_s).size());
        QVERIFY(larghezze[u"C"_s].toDouble() < 40);
    }

    void numberFormatFollowsDecimals()
    {
        const Tabella t
            = TabellaVoci({Voce(u"01/03/2025"_s, u"7,125"_s), Voce(u"02/03/2025"_s, u"1"_s)}, u"R"_s);
        QVERIFY(ScriviXlsx(t, File(u"d.xlsx"_s)));
        const QJsonObject x = Lettori::LeggiXlsx(File(u"d.xlsx"_s));
        // The three decimals of '7,125' give a format with three zeros after the point, and the
        // value is stored exactly as 7.125.
        QCOMPARE(CellaLetta(x, 1, 4)[u"f"_s].toString(), u"#,##0.000"_s);
        QCOMPARE(CellaLetta(x, 1, 4)[u"v"_s].toDouble(), 7.125);
    }

    // The summary's workbook: worker, interval, count and total above the list, the last two as
    // formulas over the rows with the values they give.
    void summaryWorkbook()
    {
        // Of the five entries only 01/03, 15/3 and 31/03 count, so both ends of the interval are
        // inclusive: 3 + 4,5 + 8 gives 15.5 over 3 entries.
        const Riepilogo r
            = CalcolaRiepilogo(Registro({Voce(u"28/02/2025"_s, u"4"_s), Voce(u"01/03/2025"_s, u"3"_s),
                                   Voce(u"15/3/2025"_s, u"4,5"_s), Voce(u"31/03/2025"_s, u"8"_s),
                                   Voce(u"01/04/2025"_s, u"6"_s)}),
                u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.Trovate(), 3);
        const ElencoEsportabile e
            = EsportazioneRiepilogo(r, u"  "_s + CF + u" "_s, u"01/03/2025"_s, u"31/03/2025"_s);
        QVERIFY(e.tabella);
        QCOMPARE(e.nomeFile, u"Riepilogo_RSSMRA80A01H501U_2025-03-01_2025-03-31"_s);
        QVERIFY(ScriviXlsx(*e.tabella, File(u"s.xlsx"_s)));
        const QJsonObject x = Lettori::LeggiXlsx(File(u"s.xlsx"_s));
        QVERIFY2(!x.contains(u"errore"_s), qPrintable(x[u"errore"_s].toString()));

        // Rows 0 to 4 hold label and value pairs (B2 and B3 dates, B4 count, B5 total), row 5 is
        // empty, row 6 is the header (sheet row 7), and the entries fill sheet rows 8 to 10.
        QCOMPARE(CellaLetta(x, 0, 0)[u"v"_s].toString(), u"Codice fiscale"_s);
        QCOMPARE(CellaLetta(x, 0, 1)[u"v"_s].toString(), CF);
        QCOMPARE(CellaLetta(x, 1, 0)[u"v"_s].toString(), u"Dal"_s);
        QCOMPARE(CellaLetta(x, 1, 1)[u"t"_s].toString(), u"date"_s);
        QCOMPARE(CellaLetta(x, 1, 1)[u"v"_s].toString(), u"2025-03-01"_s);
        QCOMPARE(CellaLetta(x, 2, 1)[u"v"_s].toString(), u"2025-03-31"_s);
        QCOMPARE(CellaLetta(x, 3, 0)[u"v"_s].toString(), u"Numero prestazioni"_s);
        QCOMPARE(CellaLetta(x, 3, 1)[u"t"_s].toString(), u"formula"_s);
        // COUNTA over A8:A10 counts the three date cells; the cached 3 lets a reader that does not
        // recalculate still see the value.
        QCOMPARE(CellaLetta(x, 3, 1)[u"v"_s].toString(), u"=COUNTA(A8:A10)"_s);
        QCOMPARE(CellaLetta(x, 3, 1)[u"c"_s].toDouble(), 3.0);
        QCOMPARE(CellaLetta(x, 4, 0)[u"v"_s].toString(), u"Totale ore"_s);
        QCOMPARE(CellaLetta(x, 4, 1)[u"v"_s].toString(), u"=SUM(E8:E10)"_s);
        QCOMPARE(CellaLetta(x, 4, 1)[u"c"_s].toDouble(), 15.5);
        QCOMPARE(CellaLetta(x, 4, 1)[u"f"_s].toString(), u"#,##0.00"_s);
        QVERIFY(CellaLetta(x, 4, 1)[u"b"_s].toBool());
        QVERIFY(x[u"rows"_s].toArray().at(5).toArray().at(0).isNull());
        QCOMPARE(CellaLetta(x, 6, 0)[u"v"_s].toString(), u"Data"_s);
        QVERIFY(CellaLetta(x, 6, 4)[u"b"_s].toBool());
        // Freezing at A8 keeps the info block and the header in view, and the filter starts at the
        // header's row 7.
        QCOMPARE(x[u"freeze"_s].toString(), u"A8"_s);
        QCOMPARE(x[u"filter"_s].toString(), u"A7:E10"_s);
        // Printed: landscape, one page wide and as many long as needed, the header row on every
        // page, the worker and the interval at the top.
        const QJsonObject pagina = x[u"page"_s].toObject();
        QCOMPARE(pagina[u"orientation"_s].toString(), u"landscape"_s);
        QVERIFY(pagina[u"fitToPage"_s].toBool());
        QCOMPARE(pagina[u"fitToWidth"_s].toInt(), 1);
        QCOMPARE(pagina[u"fitToHeight"_s].toInt(), 0);
        QCOMPARE(pagina[u"titleRows"_s].toString(), u"$7:$7"_s);
        QCOMPARE(pagina[u"header"_s].toString(),
            u"Riepilogo prestazioni del lavoratore RSSMRA80A01H501U dal 01/03/2025 al 31/03/2025"_s);
        // &P and &N are the page number and page count fields of spreadsheet headers and footers.
        QCOMPARE(pagina[u"footer"_s].toString(), u"Pagina &P di &N"_s);
        // Ten rows: five info, one blank, one header and three entries; '15/3/2025' comes back as
        // 2025-03-15.
        QCOMPARE(x[u"rows"_s].toArray().size(), 10);
        QCOMPARE(CellaLetta(x, 7, 0)[u"v"_s].toString(), u"2025-03-01"_s);
        QCOMPARE(CellaLetta(x, 8, 0)[u"v"_s].toString(), u"2025-03-15"_s);
        QCOMPARE(CellaLetta(x, 9, 4)[u"v"_s].toDouble(), 8.0);
    }

    // The total the program shows, the total the workbook carries, the sum a spreadsheet makes of
    // the cells (carefully or naively) and the exact sum of the decimal texts agree to the cent,
    // however many entries and whatever their decimals.
    void totalsAgree_data()
    {
        QTest::addColumn<QStringList>("ore");
        QTest::addColumn<int>("ripetizioni");
        // Each row repeats its hours list: '0,1' twenty thousand times must total 2000, where a
        // plain running double sum can drift.
        QTest::newRow("0,1") << QStringList {u"0,1"_s} << 20000;
        QTest::newRow("7,99") << QStringList {u"7,99"_s} << 20000;
        QTest::newRow("mixed") << QStringList {u"0,1"_s, u"7,99"_s, u"0,01"_s, u"12"_s, u"0,3"_s} << 4000;
        QTest::newRow("whole") << QStringList {u"999"_s, u"1"_s, u"0"_s} << 5000;
        QTest::newRow("one") << QStringList {u"0,1"_s} << 1;
    }
    void totalsAgree()
    {
        QFETCH(QStringList, ore);
        QFETCH(int, ripetizioni);
        QList<TSchedaLavoro> voci;
        for (int i = 0; i < ripetizioni; ++i) {
            for (const QString &o : ore)
                voci.append(Voce(u"10/06/2025"_s, o));
        }
        // Every entry's date, 10/06/2025, lies inside June, so all count and the summary must end
        // as Completo.
        const Riepilogo r = CalcolaRiepilogo(Registro(voci), u"01/06/2025"_s, u"30/06/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::Completo);
        const ElencoEsportabile e = EsportazioneRiepilogo(r, CF, u"01/06/2025"_s, u"30/06/2025"_s);
        QVERIFY(e.tabella);
        QVERIFY(ScriviXlsx(*e.tabella, File(u"t.xlsx"_s)));
        QVERIFY(ScriviCsv(*e.tabella, File(u"t.csv"_s)));

        const QJsonObject c = Lettori::LeggiCsv(File(u"t.csv"_s));
        QVERIFY2(!c.contains(u"errore"_s), qPrintable(c[u"errore"_s].toString()));
        // The CSV reader's sum is the reference total of the decimal texts, read here as a double.
        const double esatto = c[u"sum"_s].toString().toDouble();
        // The shown total is parsed back from its text, so any rounding in TotaleTesto would
        // surface in the comparison.
        const double schermo = *LeggiDecimale(r.TotaleTesto());

        // openpyxl with data_only reads cached formula values, so B5 is the stored result of the
        // total cell; column E from row 8 holds the entries, summed both with math.fsum and with a
        // plain loop.
        static const QString somme = QString::fromUtf8(R"PY(
import json, sys, math, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
ws = wb.worksheets[0]
cells = [row[0] for row in ws.iter_rows(min_row=8, min_col=5, max_col=5, values_only=True)]
naive = 0.0
for v in cells:
    naive += v
print(json.dumps({"cached": ws["B5"].value, "fsum": math.fsum(cells), "naive": naive, "n": len(cells)}))
)PY");
        const QJsonObject s = Lettori::Python(somme, {File(u"t.xlsx"_s)});
        QVERIFY2(!s.contains(u"errore"_s), qPrintable(s[u"errore"_s].toString()));
        // One cell per entry confirms no entry was dropped or merged on the way into the workbook.
        QCOMPARE(s[u"n"_s].toInt(), voci.size());
        const double memorizzato = s[u"cached"_s].toDouble();
        // Compares after rounding to cents: 2000.004 and 1999.996 both become 200000.
        const auto alCentesimo
            = [](double a, double b) { return std::llround(a * 100) == std::llround(b * 100); };
        QVERIFY2(alCentesimo(schermo, esatto),
            qPrintable(u"%1 %2"_s.arg(schermo, 0, 'g', 17).arg(esatto, 0, 'g', 17)));
        QVERIFY2(alCentesimo(memorizzato, esatto), qPrintable(QString::number(memorizzato, 'g', 17)));
        QVERIFY(alCentesimo(s[u"fsum"_s].toDouble(), esatto));
        QVERIFY(alCentesimo(s[u"naive"_s].toDouble(), esatto));
        // The screen and the workbook show the exact total, to the last digit a double holds.
        QCOMPARE(memorizzato, esatto);
        // The summary's double total must equal the reference exactly, and its text must be what
        // ScriviDecimale makes of that value.
        QCOMPARE(r.totale, esatto);
        QCOMPARE(r.TotaleTesto(), ScriviDecimale(esatto));
    }

    // Texts that need quotes, accents and the euro sign come back as they went in, both ways.
    void specialTexts_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("semicolon") << u"Pulizia; uffici"_s;
        QTest::newRow("quote") << u"Turno \"notte\""_s;
        QTest::newRow("line break") << u"Riga uno\nriga due"_s;
        QTest::newRow("crlf") << u"Riga uno\r\nriga due"_s;
        QTest::newRow("accents and euro") << u"Àlbero Niccolò, città €"_s;
        QTest::newRow("comma") << u"Porto, banchina 4"_s;
    }
    void specialTexts()
    {
        QFETCH(QString, testo);
        // The same text fills activity, place and times of the first entry; the plain second entry
        // checks that the row after the quoted fields is read correctly.
        const Tabella t = TabellaVoci(
            {Voce(u"02/01/2025"_s, u"7,5"_s, testo, testo, testo), Voce(u"03/01/2025"_s, u"1"_s)},
            u"Registro"_s);
        QVERIFY(ScriviCsv(t, File(u"c.csv"_s)));
        QVERIFY(ScriviXlsx(t, File(u"c.xlsx"_s)));

        const QJsonObject c = Lettori::LeggiCsv(File(u"c.csv"_s));
        QVERIFY2(!c.contains(u"errore"_s), qPrintable(c[u"errore"_s].toString()));
        // The CSV starts with a byte order mark and ends lines with CR LF; exactly three rows
        // means any embedded line break stayed inside its quoted field.
        QVERIFY(c[u"bom"_s].toBool());
        QVERIFY(c[u"crlf"_s].toBool());
        const QJsonArray righe = c[u"rows"_s].toArray();
        QCOMPARE(righe.size(), 3);
        QCOMPARE(Campi(righe.at(0).toArray()),
            (QStringList {u"Data"_s, u"Attività"_s, u"Luogo"_s, u"Orario"_s, u"Ore"_s}));
        QCOMPARE(
            Campi(righe.at(1).toArray()), (QStringList {u"02/01/2025"_s, testo, testo, testo, u"7,5"_s}));
        QCOMPARE(Campi(righe.at(2).toArray()).last(), u"1"_s);

        // A line break in a cell is a line feed.
        const QJsonObject x = Lettori::LeggiXlsx(File(u"c.xlsx"_s));
        QVERIFY2(!x.contains(u"errore"_s), qPrintable(x[u"errore"_s].toString()));
        for (int col = 1; col <= 3; ++col)
            QCOMPARE(CellaLetta(x, 1, col)[u"v"_s].toString(), QString(testo).replace(u"\r\n"_s, u"\n"_s));
    }

    // A record's text that a spreadsheet would run as a formula is written so that it is not.
    void formulaLikeTexts_data()
    {
        QTest::addColumn<QString>("testo");
        // Texts starting with =, +, - or @ are the ones a spreadsheet would read as formulas.
        QTest::newRow("=") << u"=HYPERLINK(\"http://x\";\"clic\")"_s;
        QTest::newRow("+") << u"+39 333 1234567"_s;
        QTest::newRow("-") << u"-2+3"_s;
        QTest::newRow("@") << u"@SUM(1;2)"_s;
    }
    void formulaLikeTexts()
    {
        QFETCH(QString, testo);
        const Tabella t = TabellaVoci({Voce(u"02/01/2025"_s, u"1"_s, testo)}, u"R"_s);
        QVERIFY(ScriviCsv(t, File(u"f.csv"_s)));
        QVERIFY(ScriviXlsx(t, File(u"f.xlsx"_s)));
        const QJsonObject c = Lettori::LeggiCsv(File(u"f.csv"_s));
        // In CSV the field gains a leading apostrophe: '+39 333 1234567' comes back as "'+39 333
        // 1234567".
        QCOMPARE(c[u"rows"_s].toArray().at(1).toArray().at(1).toString(), u'\'' + testo);
        // The workbook holds it as the text it is.
        const QJsonObject x = Lettori::LeggiXlsx(File(u"f.xlsx"_s));
        // In the workbook the cell is typed as text, so the value needs no prefix and comes back
        // unchanged.
        QCOMPARE(CellaLetta(x, 1, 1)[u"t"_s].toString(), u"text"_s);
        QCOMPARE(CellaLetta(x, 1, 1)[u"v"_s].toString(), testo);
    }

    // A control character inside a stored field still gives a workbook that opens, with a blank
    // where no cell could show it; the CSV file keeps it as it is.
    void controlCharacters()
    {
        const QString testo = u"Note\x01 con\x1f controlli\ra capo"_s;
        const Tabella t = TabellaVoci({Voce(u"02/01/2025"_s, u"1"_s, testo)}, u"R"_s);
        QVERIFY(ScriviXlsx(t, File(u"k.xlsx"_s)));
        const QJsonObject x = Lettori::LeggiXlsx(File(u"k.xlsx"_s));
        QVERIFY2(!x.contains(u"errore"_s), qPrintable(x[u"errore"_s].toString()));
        // \x01 and \x1f each become one blank beside an existing space, giving two blanks, and the
        // lone \r becomes a line feed.
        QCOMPARE(CellaLetta(x, 1, 1)[u"v"_s].toString(), u"Note  con  controlli\na capo"_s);
        QVERIFY(ScriviCsv(t, File(u"k.csv"_s)));
        QCOMPARE(
            Lettori::LeggiCsv(File(u"k.csv"_s))[u"rows"_s].toArray().at(1).toArray().at(1).toString(), testo);
    }

    void emptyListHeaderOnly()
    {
        const Tabella t = TabellaVoci({}, u"Registro"_s);
        QVERIFY(ScriviCsv(t, File(u"e.csv"_s)));
        // An empty table gives exactly the UTF-8 byte order mark, the header joined by semicolons
        // and one CR LF.
        QCOMPARE(TestoCsv(t),
            QByteArray("\xEF\xBB\xBF"
                       "Data;Attività;Luogo;Orario;Ore\r\n"));
        QVERIFY(ScriviXlsx(t, File(u"e.xlsx"_s)));
        const QJsonObject x = Lettori::LeggiXlsx(File(u"e.xlsx"_s));
        QCOMPARE(x[u"rows"_s].toArray().size(), 1);
        QCOMPARE(CellaLetta(x, 0, 4)[u"v"_s].toString(), u"Ore"_s);

        // An empty summary still adds up to 0 and counts 0.
        const Riepilogo r = CalcolaRiepilogo(QByteArray(), u"01/01/2025"_s, u"31/01/2025"_s);
        const ElencoEsportabile e = EsportazioneRiepilogo(r, CF, u"01/01/2025"_s, u"31/01/2025"_s);
        QVERIFY(e.tabella);
        QVERIFY(ScriviXlsx(*e.tabella, File(u"v.xlsx"_s)));
        const QJsonObject v = Lettori::LeggiXlsx(File(u"v.xlsx"_s));
        // Seven rows: five info, one blank and one header; the SUM range still names row 8 alone,
        // so it stays a valid range and adds up to 0.
        QCOMPARE(v[u"rows"_s].toArray().size(), 7);
        QCOMPARE(CellaLetta(v, 3, 1)[u"c"_s].toDouble(), 0.0);
        QCOMPARE(CellaLetta(v, 4, 1)[u"v"_s].toString(), u"=SUM(E8:E8)"_s);
        QCOMPARE(CellaLetta(v, 4, 1)[u"c"_s].toDouble(), 0.0);
        QVERIFY(ScriviCsv(*e.tabella, File(u"v.csv"_s)));
        // The CSV holds a single row against the workbook's seven, so the info block is not part
        // of it.
        QCOMPARE(Lettori::LeggiCsv(File(u"v.csv"_s))[u"rows"_s].toArray().size(), 1);
    }

    // A workbook of several sheets, the first with a row of totals under its rows: SUM formulas
    // over exactly the rows, with the values they give, counts without decimals; the CSV file
    // holds the first table's rows alone.
    void severalSheetsAndTotalsRow_data()
    {
        QTest::addColumn<QStringList>("ore");
        QTest::newRow("three rows") << QStringList {u"0,1"_s, u"0,2"_s, u"7,5"_s};
        QTest::newRow("no rows") << QStringList {};
    }

    void severalSheetsAndTotalsRow()
    {
        QFETCH(QStringList, ore);
        Tabella primo;
        primo.foglio = u"Riepilogo"_s;
        primo.intestazioni = {u"Nome"_s, u"Prestazioni"_s, u"Ore"_s};
        // Column 1 is marked whole, which gives its cells and its total the format #,##0 without
        // decimals.
        primo.colonneIntere = {1};
        double totale = 0;
        for (const QString &o : ore) {
            // CellaNumero parses the hours text, and its number is summed here to compare with the
            // workbook's cached total.
            const Cella c = CellaNumero(o);
            primo.righe.append({Cella::DiTesto(u"Nome "_s + o), Cella::DiNumero(2, 0), c});
            totale += c.numero;
        }
        primo.etichettaTotali = u"Totale"_s;
        // Counts are 2 per row, so three rows give 6; the last field names the column summed, 1
        // for B and 2 for C.
        primo.totali = {{QString(), Cella::DiNumero(2.0 * ore.size(), 0), Tabella::Voce::Formula::Somma, 1},
            {QString(), Cella::DiNumero(totale), Tabella::Voce::Formula::Somma, 2}};
        const Tabella secondo = TabellaVoci({Voce(u"05/03/2024"_s, u"8"_s)}, u"Prestazioni"_s);
        QVERIFY(ScriviXlsx(QList<Tabella> {primo, secondo}, File(u"d.xlsx"_s)));

        // The second argument picks the sheet, 0 being the first.
        const QJsonObject x = Lettori::LeggiXlsx(File(u"d.xlsx"_s), 0);
        QCOMPARE(Campi(x[u"sheets"_s].toArray()), QStringList({u"Riepilogo"_s, u"Prestazioni"_s}));
        const QJsonArray righe = x[u"rows"_s].toArray();
        // Header, one row per entry and the totals row: 5 rows for three entries, 2 with none.
        QCOMPARE(righe.size(), 1 + ore.size() + 1);
        const int ultima = int(righe.size()) - 1;
        QCOMPARE(CellaLetta(x, ultima, 0)[u"v"_s].toString(), u"Totale"_s);
        QVERIFY(CellaLetta(x, ultima, 0)[u"b"_s].toBool());
        // With no rows the total is written as a plain number 0 instead of a SUM over an empty
        // range.
        if (ore.isEmpty()) {
            QCOMPARE(CellaLetta(x, ultima, 2)[u"t"_s].toString(), u"number"_s);
            QCOMPARE(CellaLetta(x, ultima, 2)[u"v"_s].toDouble(), 0.0);
        } else {
            // The three rows sit at sheet rows 2 to 4, so the sums cover B2:B4 and C2:C4.
            QCOMPARE(CellaLetta(x, ultima, 1)[u"v"_s].toString(), u"=SUM(B2:B4)"_s);
            QCOMPARE(CellaLetta(x, ultima, 1)[u"c"_s].toDouble(), 6.0);
            QCOMPARE(CellaLetta(x, ultima, 1)[u"f"_s].toString(), u"#,##0"_s);
            QCOMPARE(CellaLetta(x, ultima, 2)[u"v"_s].toString(), u"=SUM(C2:C4)"_s);
            // Exact double comparison: the cached total must equal the sum of 0.1, 0.2 and 7.5
            // made here in the same order.
            QVERIFY(CellaLetta(x, ultima, 2)[u"c"_s].toDouble() == totale);
            QCOMPARE(CellaLetta(x, 1, 1)[u"f"_s].toString(), u"#,##0"_s);
            QCOMPARE(CellaLetta(x, 1, 2)[u"f"_s].toString(), u"#,##0.00"_s);
        }
        // The filter covers the rows, not the totals.
        QCOMPARE(x[u"filter"_s].toString(), u"A1:C%1"_s.arg(1 + ore.size()));

        const QJsonObject y = Lettori::LeggiXlsx(File(u"d.xlsx"_s), 1);
        QCOMPARE(Testi(y[u"rows"_s].toArray().at(0).toArray()), IntestazioniAttese());
        QCOMPARE(CellaLetta(y, 1, 0)[u"v"_s].toString(), u"2024-03-05"_s);

        // The CSV gets the header and the rows only; the totals row is left out.
        QVERIFY(ScriviCsv(primo, File(u"d.csv"_s)));
        QCOMPARE(Lettori::LeggiCsv(File(u"d.csv"_s))[u"rows"_s].toArray().size(), 1 + ore.size());
    }

    // A summary that stopped exports nothing, and says why.
    void incompleteSummary()
    {
        // 'tre' in the second entry cannot be read as hours, so the summary stops with
        // VoceIlleggibile.
        const Riepilogo r
            = CalcolaRiepilogo(Registro({Voce(u"02/01/2025"_s, u"3"_s), Voce(u"03/01/2025"_s, u"tre"_s),
                                   Voce(u"04/01/2025"_s, u"1"_s)}),
                u"01/01/2025"_s, u"31/01/2025"_s);
        QCOMPARE(r.esito, Riepilogo::Esito::VoceIlleggibile);
        const ElencoEsportabile e = EsportazioneRiepilogo(r, CF, u"01/01/2025"_s, u"31/01/2025"_s);
        QVERIFY(!e.tabella);
        QVERIFY(e.avviso.startsWith(u"Attenzione: "_s));
        // The warning counts entries from 1, so the second entry is named as n. 2.
        QVERIFY(e.avviso.contains(u"prestazione n. 2 "_s));

        // A default Riepilogo with only its outcome set stands for a register that could not be
        // opened; it too gives no table and a warning.
        Riepilogo inaccessibile;
        inaccessibile.esito = Riepilogo::Esito::RegistroInaccessibile;
        const ElencoEsportabile f
            = EsportazioneRiepilogo(inaccessibile, CF, u"01/01/2025"_s, u"31/01/2025"_s);
        QVERIFY(!f.tabella);
        QVERIFY(!f.avviso.isEmpty());
    }

    // Written whole or not at all: a failure leaves no file and no leftover; a success replaces
    // the old file and leaves nothing beside it.
    void writeWholeOrNothing_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::newRow("xlsx") << true;
        QTest::newRow("csv") << false;
    }
    void writeWholeOrNothing()
    {
        QFETCH(bool, excel);
        const Tabella t = TabellaVoci({Voce(u"02/01/2025"_s, u"1"_s)}, u"R"_s);
        // Both writers take the path and an optional error text, so every step below runs once per
        // format.
        const auto scrivi = [&](const QString &p, QString *errore) {
            return excel ? ScriviXlsx(t, p, errore) : ScriviCsv(t, p, errore);
        };
        // A path through a file: no folder can be there, not even for root.
        QFile ostacolo(File(u"ostacolo"_s));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        QString errore;
        // The write fails with a message, and the folder still holds only the obstacle, so no
        // temporary file stays behind.
        QVERIFY(!scrivi(File(u"ostacolo/elenco.out"_s), &errore));
        QVERIFY(!errore.isEmpty());
        QCOMPARE(Contenuto(m_dir->path()), QStringList {u"ostacolo"_s});

        // A folder standing where the file should go is not replaced.
        QVERIFY(QDir(m_dir->path()).mkdir(u"cartella.out"_s));
        QVERIFY(!scrivi(File(u"cartella.out"_s), &errore));
        // The folder is still a folder after the failed write.
        QVERIFY(QFileInfo(File(u"cartella.out"_s)).isDir());

        QFile vecchio(File(u"elenco.out"_s));
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        // The old file is far larger than the new one, so any leftover tail would show as a run of
        // 64 x.
        vecchio.write(QByteArray(100000, 'x'));
        vecchio.close();
        QVERIFY(scrivi(File(u"elenco.out"_s), &errore));
        // After the successful write only the three expected names are present, in name order,
        // with no temporary copy beside them.
        QCOMPARE(Contenuto(m_dir->path()), (QStringList {u"cartella.out"_s, u"elenco.out"_s, u"ostacolo"_s}));
        QFile nuovo(File(u"elenco.out"_s));
        QVERIFY(nuovo.open(QIODevice::ReadOnly));
        const QByteArray dati = nuovo.readAll();
        QVERIFY(!dati.contains(QByteArray(64, 'x')));
        // An xlsx file is a ZIP archive, which starts with PK; the CSV must match TestoCsv byte
        // for byte.
        QVERIFY(excel ? dati.startsWith("PK") : dati == TestoCsv(t));
    }

    // The rows written are reported up to the total of all the sheets, never backwards, and the
    // file then holds every row.
    void progressReachesTheTotal_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("altre"); // rows of a second sheet (workbook only)
        QTest::newRow("xlsx, no rows") << true << 0 << 0;
        QTest::newRow("xlsx, two sheets") << true << 130 << 70;
        QTest::newRow("csv, no rows") << false << 0 << 0;
        // 64 and 65 rows put the last row right on, and just past, a multiple of 64.
        QTest::newRow("csv, 64 rows") << false << 64 << 0;
        QTest::newRow("csv, 65 rows") << false << 65 << 0;
    }
    void progressReachesTheTotal()
    {
        QFETCH(bool, excel);
        QFETCH(int, righe);
        QFETCH(int, altre);
        const Tabella t = TabellaVoci(Voci(righe), u"R"_s);
        QList<Tabella> fogli {t};
        if (altre > 0)
            fogli.append(TabellaVoci(Voci(altre), u"Altro"_s));
        // Contatore keeps each reported pair of rows done and total in passi.
        Contatore c;
        const QString file = File(excel ? u"elenco.xlsx"_s : u"elenco.csv"_s);
        QString errore;
        QVERIFY2(excel ? ScriviXlsx(fogli, file, &errore, &c) : ScriviCsv(t, file, &errore, &c),
            qPrintable(errore));
        const qint64 totale = righe + altre;
        // The last report must be (total, total); with zero rows that is (0, 0), so even an empty
        // write reports once.
        QCOMPARE(c.passi.constLast(), (QPair<qint64, qint64>(totale, totale)));
        for (qsizetype i = 0; i < c.passi.size(); ++i) {
            // Every report carries the same total over all sheets (130 + 70 = 200 in the workbook
            // case), and the rows done strictly grow.
            QCOMPARE(c.passi.at(i).second, totale);
            if (i > 0)
                QVERIFY(c.passi.at(i).first > c.passi.at(i - 1).first);
        }
        const QJsonObject letto = excel ? Lettori::LeggiXlsx(file, 0) : Lettori::LeggiCsv(file);
        QVERIFY2(!letto.contains(u"errore"_s), qPrintable(letto[u"errore"_s].toString()));
        // Each sheet holds its header plus its rows, so the reported progress matches what was
        // really written.
        QCOMPARE(letto[u"rows"_s].toArray().size(), 1 + righe);
        if (altre > 0)
            QCOMPARE(Lettori::LeggiXlsx(file, 1)[u"rows"_s].toArray().size(), 1 + altre);
    }

    // An export stopped before the first row, among the rows or after the last one leaves no
    // file and nothing beside it, and a file of that name stays as it was.
    void stoppedExportLeavesNoFile_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::addColumn<int>("fermaDopo");
        QTest::addColumn<bool>("esistente");
        // 300 rows are reported at rows 0, 64, 128, 192 and 256, then at 300.
        for (const bool excel : {true, false}) {
            const char *f = excel ? "xlsx" : "csv";
            // fermaDopo counts reports: 1 stops at the report for row 0, 3 at the one for row 128,
            // and 6 at the last one, when every row is already written.
            QTest::addRow("%s, before the first row", f) << excel << 1 << false;
            QTest::addRow("%s, among the rows", f) << excel << 3 << false;
            QTest::addRow("%s, after the last row", f) << excel << 6 << false;
            QTest::addRow("%s, among the rows, over a file", f) << excel << 3 << true;
        }
    }
    void stoppedExportLeavesNoFile()
    {
        QFETCH(bool, excel);
        QFETCH(int, fermaDopo);
        QFETCH(bool, esistente);
        const QString file = File(u"elenco.out"_s);
        if (esistente) {
            QFile vecchio(file);
            QVERIFY(vecchio.open(QIODevice::WriteOnly));
            // The QFile closes when it goes out of scope at the brace, so its content is on disk
            // before the folder is listed.
            vecchio.write("the earlier export");
        }
        // Taken after any old file is made, so a stopped write must leave exactly this set of
        // names.
        const QStringList prima = Contenuto(m_dir->path());
        const Tabella t = TabellaVoci(Voci(300), u"R"_s);
        Contatore c(fermaDopo);
        // A null error pointer is accepted, and the write must report failure once stopped.
        QVERIFY(excel ? !ScriviXlsx(t, file, nullptr, &c) : !ScriviCsv(t, file, nullptr, &c));
        // Exactly fermaDopo reports are made: no further report follows the stop.
        QCOMPARE(c.passi.size(), fermaDopo);
        QCOMPARE(Contenuto(m_dir->path()), prima);
        if (esistente) {
            QFile vecchio(file);
            QVERIFY(vecchio.open(QIODevice::ReadOnly));
            QCOMPARE(vecchio.readAll(), QByteArray("the earlier export"));
        }
    }

    // The search gives every field of the card but the attachments, in the list's order, read
    // from the archive at the remembered positions.
    void searchRows()
    {
        ArchivioDipendenti archivio(File(u"Archivio_Dipendenti.pro"_s));
        TSchedaDipendente a;
        // Every field gets its own text 'v0', 'v1' and so on, so a column can be traced to its
        // field; some fields are then overwritten with dates, a postal code and a money text.
        for (int i = 0; i < TSchedaDipendente::NumeroCampi; ++i)
            a.campo(i) = u"v%1"_s.arg(i);
        a.Dipendente = u"Zanetti Niccolò"_s;
        a.DataNasc = u"7/8/1975"_s;
        a.DataAss = u"ignota"_s;
        a.Cap = u"00184"_s;
        a.Retribuzione = u"12,50 € l'ora"_s;
        TSchedaDipendente b = a;
        b.Dipendente = u"Àlberti Anna"_s;
        b.DataNasc = u"01/02/1990"_s;
        QVERIFY(archivio.AggiungiScheda(a));
        QVERIFY(archivio.AggiungiScheda(b));

        const auto dati = archivio.LeggiTutto();
        QVERIFY(dati);
        ElencoRisultati elenco;
        // The second argument is the card's place in the archive: b, stored second at offset
        // Dimensione, is added first with 2 and a with 1, so the rows come out b before a.
        elenco.Aggiungi(dati->constData() + TSchedaDipendente::Dimensione, 2);
        elenco.Aggiungi(dati->constData(), 1);
        const ElencoEsportabile e = EsportazioneRicerca(elenco, archivio);
        QVERIFY(e.tabella);
        QVERIFY(e.nomeFile.startsWith(u"Ricerca_lavoratori_"_s));
        const Tabella &t = *e.tabella;
        QCOMPARE(t.Colonne(), 25);
        QCOMPARE(t.intestazioni.first(), u"Cognome e nome"_s);
        QCOMPARE(t.intestazioni.last(), u"Note"_s);
        // No header names a file, so the attachment fields are not exported.
        QVERIFY(!t.intestazioni.join(u'|').contains(u"File"_s));
        QCOMPARE(t.righe.size(), 2);

        QVERIFY(ScriviXlsx(t, File(u"l.xlsx"_s)));
        QVERIFY(ScriviCsv(t, File(u"l.csv"_s)));
        const QJsonObject x = Lettori::LeggiXlsx(File(u"l.xlsx"_s));
        QCOMPARE(x[u"sheets"_s].toArray().at(0).toString(), u"Lavoratori"_s);
        QCOMPARE(CellaLetta(x, 1, 0)[u"v"_s].toString(), u"Àlberti Anna"_s);
        QCOMPARE(CellaLetta(x, 2, 0)[u"v"_s].toString(), u"Zanetti Niccolò"_s);
        // '7/8/1975' becomes a date cell 1975-08-07, while the hiring date 'ignota' in column 22
        // stays text.
        QCOMPARE(CellaLetta(x, 2, 2)[u"t"_s].toString(), u"date"_s);
        QCOMPARE(CellaLetta(x, 2, 2)[u"v"_s].toString(), u"1975-08-07"_s);
        QCOMPARE(CellaLetta(x, 2, 22)[u"t"_s].toString(), u"text"_s);
        QCOMPARE(CellaLetta(x, 2, 22)[u"v"_s].toString(), u"ignota"_s);
        // '00184' stays text and keeps its leading zeros.
        QCOMPARE(CellaLetta(x, 2, 7)[u"v"_s].toString(), u"00184"_s);
        QCOMPARE(CellaLetta(x, 2, 23)[u"v"_s].toString(), u"12,50 € l'ora"_s);
        QCOMPARE(CellaLetta(x, 2, 24)[u"v"_s].toString(), u"v24"_s);

        const QJsonArray righe = Lettori::LeggiCsv(File(u"l.csv"_s))[u"rows"_s].toArray();
        QCOMPARE(righe.size(), 3);
        QCOMPARE(righe.at(2).toArray().at(0).toString(), u"Zanetti Niccolò"_s);
        // In CSV the date is written with two-digit day and month, 07/08/1975, not as stored.
        QCOMPARE(righe.at(2).toArray().at(2).toString(), u"07/08/1975"_s);
        QCOMPARE(righe.at(2).toArray().at(23).toString(), u"12,50 € l'ora"_s);

        // A position the archive no longer holds gives no row.
        ElencoRisultati lontano;
        // Place 9 lies beyond the two stored cards: the export still gives a table, but with no
        // rows.
        lontano.Aggiungi(dati->constData(), 9);
        QCOMPARE(EsportazioneRicerca(lontano, archivio).tabella->righe.size(), 0);
    }

    // The register as its screen lists it: entries without a date are left out, and every field
    // comes whole from the file, also where the list's line cuts it.
    void registerRows()
    {
        const auto percorso = RegistroLavori::PercorsoPer(CF);
        QVERIFY(percorso);
        RegistroLavori registro(*percorso);
        const QString lunga = QString(50, u'a');
        QVERIFY(registro.Aggiungi(Voce(u"02/01/2025"_s, u"8"_s, lunga)));
        // An entry with an empty date is stored but left out of the export: three stored, two
        // rows.
        QVERIFY(registro.Aggiungi(Voce(QString(), u"3"_s)));
        QVERIFY(registro.Aggiungi(Voce(u"03/01/2025"_s, u"4"_s)));
        const ElencoEsportabile e = EsportazioneRegistro(*percorso, CF);
        QVERIFY(e.tabella);
        QCOMPARE(e.nomeFile, u"Registro_"_s + CF);
        QCOMPARE(e.tabella->righe.size(), 2);
        // The 50-character activity comes back whole in column 1.
        QCOMPARE(e.tabella->righe.at(0).at(1).testo, lunga);
        // The second row is the 03/01/2025 entry, its hours read as the number 4.
        QCOMPARE(e.tabella->righe.at(1).at(4).numero, 4.0);

        // An empty path or a missing file gives no table at all.
        QVERIFY(!EsportazioneRegistro(QString(), CF).tabella);
        QVERIFY(!EsportazioneRegistro(File(u"non/esiste/qui.pro"_s), CF).tabella);
    }

    void copyText()
    {
        const Tabella t
            = TabellaVoci({Voce(u"02/01/2025"_s, u"7,5"_s, u"A\tB"_s),
                              Voce(u"03/01/2025"_s, u"1"_s, u"C\nD"_s), Voce(u"04/01/2025"_s, u"2"_s)},
                u"R"_s);
        const QString intestazione = u"Data\tAttività\tLuogo\tOrario\tOre\n"_s;
        // Only row index 1 is copied: the line feed inside 'C\nD' becomes a blank, so a cell never
        // breaks a line.
        QCOMPARE(
            TestoCopia(t, {1}), intestazione + u"03/01/2025\tC D\tPorto, banchina 4\t8:00 - 12:00\t1\n"_s);
        // With no selection every row is copied: the header plus three rows make four line feeds.
        QCOMPARE(TestoCopia(t).count(u'\n'), 4);
        // The tab inside 'A\tB' becomes a blank too, keeping the columns aligned; rows 0 and 2 are
        // copied in order.
        QCOMPARE(TestoCopia(t, {0, 2}).split(u'\n').at(1),
            u"02/01/2025\tA B\tPorto, banchina 4\t8:00 - 12:00\t7,5"_s);
        // Index 7 is past the three rows and gives the header alone.
        QCOMPARE(TestoCopia(t, {7}), intestazione);
    }

    void fileNames()
    {
        // Each of / : * ? " < > | and backslash becomes an underscore, so the six characters after
        // E give six underscores.
        QCOMPARE(NomeFileValido(u"Riepilogo_AB/C:D*E?\"<>|\\"_s), u"Riepilogo_AB_C_D_E______"_s);
        const ElencoEsportabile e = EsportazioneRiepilogo(
            CalcolaRiepilogo(QByteArray(), u"1/3/25"_s, u"31/3/2025"_s), CF, u"1/3/25"_s, u"31/3/2025"_s);
        // '1/3/25' with a two-digit year is read as 2025-03-01, and both dates go into the name as
        // year-month-day.
        QCOMPARE(e.nomeFile, u"Riepilogo_"_s + CF + u"_2025-03-01_2025-03-31"_s);
    }
};

QTEST_GUILESS_MAIN(TstEsportazione)
#include "tst_esportazione.moc"
