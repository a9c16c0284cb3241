/*
 * Tests the spreadsheet reader on xlsx, ods and csv files built in a temporary directory.
 * initTestCase writes one xlsx through openpyxl and one hand-made ods, reads each once into
 * m_openpyxl and m_ods, and the data-driven tests then inspect cells of those two results by row
 * number and column. Other tests build small files on the fly, either as ZIP parts from FogliProva
 * or as raw bytes, and compare the type and displayed text of each cell, the row numbers kept, the
 * sheet names, and the user-facing error for each malformed or oversized file. A progress object
 * that asks to cancel at its first report checks that reading stops cleanly for every format.
 */
#include "common/avanzamento.h"
#include "fogliprova.h"
#include "import/lettorefoglio.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using LettoreFoglio::Valore;
using Tipo = LettoreFoglio::Valore::Tipo;

// Needed so Tipo can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(LettoreFoglio::Valore::Tipo)

namespace {

// Builds the JSON cell description for a date given in ISO form, adding a number format code only
// when one is passed, so an empty formato leaves the key out.
QJsonObject Data(const QString &iso, const QString &formato = {})
{
    QJsonObject o {{u"data"_s, iso}};
    if (!formato.isEmpty())
        o.insert(u"formato"_s, formato);
    return o;
}

// Describes a cell holding a raw number with a format code, so the reader must infer the cell type
// from the code; for example 0.75 with "h:mm" is expected to come back as the time 18:00.
QJsonObject Formato(const QString &codice, double numero)
{
    return {{u"formato"_s, codice}, {u"numero"_s, numero}};
}

// Cells of a sheet as "tipo:testo" per cell, rows as lists, for a readable comparison.
QString Descrivi(const LettoreFoglio::Riga &r)
{
    // Each cell becomes its displayed text joined with '|', and the row's own number comes first,
    // so a row read as number 3 with cells "", "" and "C3" prints "3: ||C3".
    QStringList c;
    for (const Valore &v : r.celle)
        c.append(v.Testo());
    return QString::number(r.numero) + u": "_s + c.join(u'|');
}

// Progress sink that asks to stop as soon as it has been told of any progress: Annullato is false
// until the first Avanza call raises passi to 1.
class Annulla final : public Avanzamento
{
public:
    void Avanza(qint64, qint64) override { ++passi; }
    bool Annullato() const override { return passi > 0; }
    int passi = 0;
};

} // namespace

class TestLettoreFoglio : public QObject
{
    Q_OBJECT

private:
    // Owns every file the tests write; its files go away when the test object is destroyed.
    QTemporaryDir m_dir;
    QString Percorso(const QString &nome) const { return m_dir.filePath(nome); }
    // Filled once by initTestCase and then only read by celleOpenpyxl and righeVuoteEFogli.
    LettoreFoglio::Foglio m_openpyxl;
    LettoreFoglio::Foglio m_ods;

    // Looks a row up by its sheet number, not by its index in righe, because empty rows are left
    // out; it returns nullptr when the row is missing or has fewer stored cells than colonna.
    static const Valore *Cella(const LettoreFoglio::Foglio &f, int riga, int colonna)
    {
        for (const LettoreFoglio::Riga &r : f.righe) {
            if (r.numero == riga)
                return colonna < r.celle.size() ? &r.celle.at(colonna) : nullptr;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Every file path below depends on the temporary directory, so nothing else can run
        // without it.
        QVERIFY(m_dir.isValid());
        // Each kind of cell openpyxl writes, in row 1; row 2 empty; row 3 with a value in C only.
        const QJsonArray riga1 {u"àèò € Ł"_s, 7.33, 42, true, Data(u"1900-02-28"_s), Data(u"1900-03-01"_s),
            QJsonObject {{u"dataora"_s, u"2024-02-29T08:30:00"_s}}, QJsonObject {{u"ora"_s, u"08:30:00"_s}},
            Formato(u"0.00"_s, 1234.5), Formato(u"[$-410]d mmmm yyyy"_s, 45000), Formato(u"h:mm"_s, 0.75),
            Data(u"2024-02-29"_s, u"mm-dd-yy"_s), Data(u"2024-02-29"_s, u"yyyy-mm-dd"_s), false, 0.1 + 0.2,
            -3, u"  spazi  "_s};
        // Two sheets: "Primo" with a full row 1, an empty row 2 and a row 3 holding only C3, and
        // "Secondo" with one cell, used to test sheet selection by index.
        const QJsonArray fogli {
            QJsonObject {{u"nome"_s, u"Primo"_s},
                {u"righe"_s,
                    QJsonArray {riga1, QJsonArray {}, QJsonArray {QJsonValue(), QJsonValue(), u"C3"_s}}}},
            QJsonObject {{u"nome"_s, u"Secondo"_s}, {u"righe"_s, QJsonArray {QJsonArray {u"altro"_s}}}}};
        // The helpers return an empty string on success, so a non-empty result fails here with its
        // message shown.
        QCOMPARE(FogliProva::Openpyxl(Percorso(u"openpyxl.xlsx"_s), fogli), QString());
        m_openpyxl = LettoreFoglio::Leggi(Percorso(u"openpyxl.xlsx"_s));
        QCOMPARE(m_openpyxl.errore, QString());

        // An .ods written by hand as LibreOffice writes one: repeats, spaces, paragraphs, every
        // value type, a trailing run of a million blank rows, and a second table.
        const QString tabella1
            = uR"(<table:table table:name="Dati"><table:table-column table:number-columns-repeated="5"/>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>a<text:s text:c="3"/>b <text:span>c</text:span></text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="7.33"><text:p>7,33</text:p></table:table-cell>
 <table:table-cell office:value-type="date" office:date-value="1900-02-28"><text:p>28/02/00</text:p></table:table-cell>
 <table:table-cell office:value-type="date" office:date-value="2024-02-29T08:30:00"><text:p>x</text:p></table:table-cell>
 <table:table-cell office:value-type="time" office:time-value="PT08H30M00S"><text:p>08:30</text:p></table:table-cell>
 <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>VERO</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><office:annotation><text:p>nota</text:p></office:annotation><text:p>uno</text:p><text:p>due</text:p></table:table-cell>
 <table:table-cell office:value-type="percentage" office:value="0.25"><text:p>25%</text:p></table:table-cell>
 <table:table-cell table:number-columns-repeated="16375"/>
</table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row>
<table:table-row table:number-rows-repeated="3"><table:table-cell table:number-columns-repeated="2"/><table:table-cell table:number-columns-repeated="2" office:value-type="string"><text:p>R</text:p></table:table-cell><table:table-cell table:number-columns-repeated="16380"/></table:table-row>
<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>
</table:table>)"_s;
        // A second table after the large one, so that reading by index 1 has to skip past the
        // first table's repeats.
        const QString tabella2
            = uR"(<table:table table:name="Altro"><table:table-row><table:table-cell office:value-type="string"><text:p>secondo</text:p></table:table-cell></table:table-row></table:table>)"_s;
        // ParteOds wraps both tables into the ods parts and Zip writes them; an empty result means
        // the file was written.
        QCOMPARE(
            FogliProva::Zip(Percorso(u"mano.ods"_s), FogliProva::ParteOds(tabella1 + tabella2)), QString());
        m_ods = LettoreFoglio::Leggi(Percorso(u"mano.ods"_s));
        QCOMPARE(m_ods.errore, QString());
    }

    void celleOpenpyxl_data()
    {
        QTest::addColumn<int>("colonna");
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<QString>("testo");
        // Displayed text follows Italian conventions throughout: comma as decimal separator,
        // dd/mm/yyyy dates and VERO/FALSO for booleans.
        QTest::newRow("testo condiviso") << 0 << Tipo::Testo << u"àèò € Ł"_s;
        QTest::newRow("numero decimale") << 1 << Tipo::Numero << u"7,33"_s;
        QTest::newRow("intero") << 2 << Tipo::Numero << u"42"_s;
        QTest::newRow("vero") << 3 << Tipo::Booleano << u"VERO"_s;
        // These two dates fall on either side of the serial day 60 that the 1900 date system
        // counts but the calendar lacks, so a serial off by one shows up here.
        QTest::newRow("28/02/1900") << 4 << Tipo::Data << u"28/02/1900"_s;
        QTest::newRow("01/03/1900") << 5 << Tipo::Data << u"01/03/1900"_s;
        QTest::newRow("data e ora") << 6 << Tipo::DataOra << u"29/02/2024 08:30"_s;
        QTest::newRow("ora") << 7 << Tipo::Ora << u"08:30"_s;
        QTest::newRow("formato numerico") << 8 << Tipo::Numero << u"1234,5"_s;
        // Serial 45000 is 15 March 2023; the locale tag in square brackets must not hide that the
        // code holds d, mmmm and yyyy.
        QTest::newRow("formato data con locale") << 9 << Tipo::Data << u"15/03/2023"_s;
        QTest::newRow("formato ora personale") << 10 << Tipo::Ora << u"18:00"_s;
        QTest::newRow("formato data incorporato") << 11 << Tipo::Data << u"29/02/2024"_s;
        QTest::newRow("formato data iso") << 12 << Tipo::Data << u"29/02/2024"_s;
        QTest::newRow("falso") << 13 << Tipo::Booleano << u"FALSO"_s;
        // 0.1 + 0.2 is 0.30000000000000004 in double, so the expected "0,3" shows that the
        // displayed text drops the binary rounding noise.
        QTest::newRow("senza rumore") << 14 << Tipo::Numero << u"0,3"_s;
        QTest::newRow("negativo") << 15 << Tipo::Numero << u"-3"_s;
        // Leading and trailing spaces of a text cell must survive reading.
        QTest::newRow("spazi tenuti") << 16 << Tipo::Testo << u"  spazi  "_s;
    }

    void celleOpenpyxl()
    {
        QFETCH(int, colonna);
        QFETCH(Tipo, tipo);
        QFETCH(QString, testo);
        const Valore *v = Cella(m_openpyxl, 1, colonna);
        QVERIFY(v);
        QCOMPARE(v->tipo, tipo);
        QCOMPARE(v->Testo(), testo);
    }

    void righeVuoteEFogli()
    {
        QCOMPARE(m_openpyxl.nome, u"Primo"_s);
        // Row 2 of "Primo" is empty and is not stored, so only rows 1 and 3 remain, and row 3
        // keeps its two leading empty cells.
        QCOMPARE(m_openpyxl.righe.size(), 2);
        QCOMPARE(Descrivi(m_openpyxl.righe.at(1)), u"3: ||C3"_s);
        QString e;
        QCOMPARE(
            LettoreFoglio::Fogli(Percorso(u"openpyxl.xlsx"_s), &e), (QStringList {u"Primo"_s, u"Secondo"_s}));
        const LettoreFoglio::Foglio secondo = LettoreFoglio::Leggi(Percorso(u"openpyxl.xlsx"_s), 1);
        QCOMPARE(secondo.nome, u"Secondo"_s);
        QCOMPARE(secondo.righe.size(), 1);
        QCOMPARE(Descrivi(secondo.righe.at(0)), u"1: altro"_s);
        // Index 2 asks for a third sheet that the workbook lacks, which must give a result that
        // reports it was not read.
        QVERIFY(!LettoreFoglio::Leggi(Percorso(u"openpyxl.xlsx"_s), 2).Letto());
    }

    // Serial days written by hand, so that the reference is the calendar and not openpyxl.
    void serialiDate_data()
    {
        // Chooses the workbook date base: with the 1904 system day 0 is 1 January 1904, so the
        // same day is 1462 serials lower, as in 45351 and 43889 for 29/02/2024.
        QTest::addColumn<bool>("sistema1904");
        QTest::addColumn<QString>("seriale");
        QTest::addColumn<QString>("testo");
        QTest::newRow("1900: giorno 1") << false << u"1"_s << u"01/01/1900"_s;
        QTest::newRow("1900: 28 febbraio") << false << u"59"_s << u"28/02/1900"_s;
        // The 1900 system numbers a 29 February 1900 as day 60; the test expects its text to stay
        // "29/02/1900" while its type becomes Testo.
        QTest::newRow("1900: il 29 febbraio che non c'è") << false << u"60"_s << u"29/02/1900"_s;
        QTest::newRow("1900: 1 marzo") << false << u"61"_s << u"01/03/1900"_s;
        QTest::newRow("1900: 29/02/2024") << false << u"45351"_s << u"29/02/2024"_s;
        // Half a day past 45351 is noon, but format 14 shows only the date, so the expected text
        // has no time.
        QTest::newRow("1900: con ora") << false << u"45351.5"_s << u"29/02/2024"_s;
        QTest::newRow("1904: giorno 0") << true << u"0"_s << u"01/01/1904"_s;
        QTest::newRow("1904: giorno 1") << true << u"1"_s << u"02/01/1904"_s;
        QTest::newRow("1904: 29/02/2024") << true << u"43889"_s << u"29/02/2024"_s;
    }

    void serialiDate()
    {
        QFETCH(bool, sistema1904);
        QFETCH(QString, seriale);
        QFETCH(QString, testo);
        // Cell style 1 points at built-in format 14, a date format, so the raw serial in A1 must
        // be read as a date; style 0 is the general format.
        const QString stili = u"<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"_s;
        const QString percorso = Percorso(u"seriale.xlsx"_s);
        QCOMPARE(
            FogliProva::Zip(percorso,
                FogliProva::ParteXlsx(u"<row r=\"1\"><c r=\"A1\" s=\"1\"><v>%1</v></c></row>"_s.arg(seriale),
                    {}, stili, sistema1904)),
            QString());
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(percorso);
        QCOMPARE(f.errore, QString());
        QCOMPARE(f.righe.size(), 1);
        // The day that never was stays as text: no calendar holds it.
        QCOMPARE(
            f.righe.at(0).celle.at(0).tipo, seriale == u"60"_s && !sistema1904 ? Tipo::Testo : Tipo::Data);
        QCOMPARE(f.righe.at(0).celle.at(0).Testo(), testo);
    }

    void altreCelleXlsx()
    {
        // The first shared string is rich text split in runs, "Ros" and a space-preserved "si ",
        // plus a phonetic run that the expected "Rossi " shows is left out; the second checks that
        // XML entities are decoded.
        const QString condivisi
            = u"<si><r><t>Ros</t></r><r><t xml:space=\"preserve\">si </t></r><rPh><t>X</t></rPh></si>"
              "<si><t>A &amp; B &lt;c&gt;</t></si>"_s;
        // Covers a shared string in B2, a cell without a reference that must land in C2, a gap at
        // D2, an inline string, a formula with a cached number, a string formula, an error value,
        // a boolean, an ISO date and a formula with no cached value.
        const QString righe = u"<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
                              "<c r=\"E2\" t=\"inlineStr\"><is><t>Bianchi</t></is></c>"
                              "<c r=\"F2\"><f>1+2</f><v>3</v></c>"
                              "<c r=\"G2\" t=\"str\"><f>A1&amp;\"x\"</f><v>Rossix</v></c>"
                              "<c r=\"H2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                              "<c r=\"I2\" t=\"b\"><v>0</v></c>"
                              "<c r=\"J2\" t=\"d\"><v>2024-02-29T00:00:00</v></c>"
                              "<c r=\"K2\"><f>A1</f></c></row>"
                              "<row><c><v>1e3</v></c></row>"_s;
        const QString percorso = Percorso(u"mano.xlsx"_s);
        QCOMPARE(FogliProva::Zip(percorso, FogliProva::ParteXlsx(righe, condivisi)), QString());
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(percorso);
        QCOMPARE(f.errore, QString());
        QCOMPARE(f.righe.size(), 2);
        // K2 has no cached value and adds nothing to the row, so the description ends at J2.
        QCOMPARE(
            Descrivi(f.righe.at(0)), u"2: |Rossi |A & B <c>||Bianchi|3|Rossix|#DIV/0!|FALSO|29/02/2024"_s);
        // F2 holds a formula, yet its cached 3 must still be typed as a number rather than text.
        QCOMPARE(f.righe.at(0).celle.at(5).tipo, Tipo::Numero);
        // A row without its number follows the one before it.
        QCOMPARE(Descrivi(f.righe.at(1)), u"3: 1000"_s);
    }

    void tipoFormato_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("codice");
        // Expected class of the format: 0 number, 1 date, 2 time, 3 date and time, as the rows
        // below show.
        QTest::addColumn<int>("tipo");
        QTest::newRow("generale") << 0 << QString() << 0;
        // Built-in ids 14, 20 and 22 are a date, a time and a date with time, and no code text is
        // given for them.
        QTest::newRow("14") << 14 << QString() << 1;
        QTest::newRow("20") << 20 << QString() << 2;
        QTest::newRow("22") << 22 << QString() << 3;
        QTest::newRow("dd/mm/yyyy") << 164 << u"dd/mm/yyyy"_s << 1;
        QTest::newRow("h:mm") << 165 << u"h:mm"_s << 2;
        // Square brackets around h mark elapsed hours, which must still count as a time, unlike
        // [Red] or [$€-410], which must not make a code a date.
        QTest::newRow("[h]:mm") << 165 << u"[h]:mm"_s << 2;
        // An m with no hour near it means month, so "mmm" is a date while "h:mm" is a time.
        QTest::newRow("mmm") << 165 << u"mmm"_s << 1;
        QTest::newRow("data e ora") << 165 << u"yyyy-mm-dd h:mm:ss"_s << 3;
        QTest::newRow("0.00") << 165 << u"0.00"_s << 0;
        QTest::newRow("colore") << 165 << u"[Red]0.00"_s << 0;
        // A d inside quotes, after a backslash or inside a currency tag is literal text and must
        // not make the code a date.
        QTest::newRow("testo tra virgolette") << 165 << u"\"giorni\" 0"_s << 0;
        QTest::newRow("carattere protetto") << 165 << u"0\\d"_s << 0;
        QTest::newRow("General") << 165 << u"General"_s << 0;
        QTest::newRow("valuta") << 165 << u"[$€-410] #,##0.00;[Red]-[$€-410] #,##0.00"_s << 0;
    }

    void tipoFormato()
    {
        QFETCH(int, id);
        QFETCH(QString, codice);
        QFETCH(int, tipo);
        QCOMPARE(LettoreFoglio::TipoFormato(id, codice), tipo);
    }

    void celleOds_data()
    {
        QTest::addColumn<int>("colonna");
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<QString>("testo");
        // Three spaces from text:s c="3", then the span's text appended to the same paragraph,
        // give "a   b c".
        QTest::newRow("spazi e span") << 0 << Tipo::Testo << u"a   b c"_s;
        QTest::newRow("numero") << 1 << Tipo::Numero << u"7,33"_s;
        QTest::newRow("data") << 2 << Tipo::Data << u"28/02/1900"_s;
        QTest::newRow("data e ora") << 3 << Tipo::DataOra << u"29/02/2024 08:30"_s;
        QTest::newRow("ora") << 4 << Tipo::Ora << u"08:30"_s;
        QTest::newRow("vero") << 5 << Tipo::Booleano << u"VERO"_s;
        // The annotation's paragraph is left out, and the two cell paragraphs are joined by a
        // newline.
        QTest::newRow("paragrafi, senza commento") << 6 << Tipo::Testo << u"uno\ndue"_s;
        // A percentage keeps its stored value 0.25, not the "25%" shown in the paragraph.
        QTest::newRow("percentuale") << 7 << Tipo::Numero << u"0,25"_s;
    }

    void celleOds()
    {
        QFETCH(int, colonna);
        QFETCH(Tipo, tipo);
        QFETCH(QString, testo);
        const Valore *v = Cella(m_ods, 1, colonna);
        QVERIFY(v);
        QCOMPARE(v->tipo, tipo);
        QCOMPARE(v->Testo(), testo);
    }

    void ripetizioniOds()
    {
        QCOMPARE(m_ods.nome, u"Dati"_s);
        // Row 1, two blank rows skipped, three repeated rows of two repeated cells; the million
        // blank rows and the blank columns make nothing.
        QCOMPARE(m_ods.righe.size(), 4);
        QCOMPARE(m_ods.righe.at(0).celle.size(), 8);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(Descrivi(m_ods.righe.at(i)), QString::number(i + 3) + u": ||R|R"_s);
        QString e;
        QCOMPARE(LettoreFoglio::Fogli(Percorso(u"mano.ods"_s), &e), (QStringList {u"Dati"_s, u"Altro"_s}));
        const LettoreFoglio::Foglio altro = LettoreFoglio::Leggi(Percorso(u"mano.ods"_s), 1);
        QCOMPARE(altro.errore, QString());
        QCOMPARE(Descrivi(altro.righe.at(0)), u"1: secondo"_s);
    }

    void csv_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QStringList>("righe");
        // Every encoding and separator case below must decode to these two rows.
        const QStringList attese {u"1: Nome|Città"_s, u"2: Rossi|Forlì €"_s};
        QTest::newRow("UTF-8 con BOM, punto e virgola")
            << QByteArray("\xEF\xBB\xBFNome;Citt\xC3\xA0\r\nRossi;Forl\xC3\xAC \xE2\x82\xAC\r\n") << attese;
        QTest::newRow("UTF-8 senza BOM, virgola")
            << QByteArray("Nome,Citt\xC3\xA0\nRossi,Forl\xC3\xAC \xE2\x82\xAC\n") << attese;
        // No final newline here, so the last row must be read even without its line end.
        QTest::newRow("Windows-1252, tabulazione")
            << QByteArray("Nome\tCitt\xE0\nRossi\tForl\xEC \x80") << attese;
        // The explicit length of 50 is needed because the bytes contain NUL characters, which
        // would end a plain C string early.
        QTest::newRow("UTF-16LE con BOM") << QByteArray(
            "\xFF\xFEN\0o\0m\0e\0;\0C\0i\0t\0t\0\xE0\0\n\0R\0o\0s\0s\0i\0;\0F\0o\0r\0l\0\xEC\0 \0\xAC\x20",
            50) << attese;
        QTest::newRow("UTF-16BE con BOM") << QByteArray(
            "\xFE\xFF\0N\0o\0m\0e\0;\0C\0i\0t\0t\0\xE0\0\n\0R\0o\0s\0s\0i\0;\0F\0o\0r\0l\0\xEC\0 \x20\xAC",
            50) << attese;
        // Quoted fields may hold the separator, a CR LF and doubled quotes; the all-empty second
        // line is not stored, so the next row is numbered 3.
        QTest::newRow("virgolette, separatore e a capo dentro")
            << QByteArray("a;\"b;c\";\"d\r\ne\";\"f \"\"g\"\"\"\n;;\n\"h,i\";j\n")
            << QStringList {u"1: a|b;c|d\r\ne|f \"g\""_s, u"3: h,i|j"_s};
        // Commas inside quotes must not be taken as the separator; the semicolon outside them
        // wins.
        QTest::newRow("virgole solo tra virgolette")
            << QByteArray("\"a,b\";c\n\"d,e\";f\n") << QStringList {u"1: a,b|c"_s, u"2: d,e|f"_s};
        // A leading apostrophe is dropped before text that starts with = or -, and kept before
        // ordinary text such as abc.
        QTest::newRow("formula protetta dall'esportazione")
            << QByteArray("'=1+1;'-3;'abc\n") << QStringList {u"1: =1+1|-3|'abc"_s};
        QTest::newRow("una colonna") << QByteArray("solo\nuna\n") << QStringList {u"1: solo"_s, u"2: una"_s};
    }

    void csv()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QStringList, righe);
        // Each data row rewrites the same file, truncating what the previous row left.
        QFile f(Percorso(u"prova.csv"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
        f.close();
        const LettoreFoglio::Foglio foglio = LettoreFoglio::Leggi(f.fileName());
        QCOMPARE(foglio.errore, QString());
        QStringList lette;
        for (const LettoreFoglio::Riga &r : foglio.righe)
            lette.append(Descrivi(r));
        QCOMPARE(lette, righe);
    }

    void ostili_data()
    {
        QTest::addColumn<QString>("nome");
        // When the array is empty the test writes the raw bytes instead of building a ZIP.
        QTest::addColumn<QJsonArray>("parti"); // a ZIP of these parts, or
        QTest::addColumn<QByteArray>("byte"); // these bytes
        // Zero keeps the default Limiti; a positive value replaces only the per-part size limit.
        QTest::addColumn<qint64>("limiteParte");
        // Only the start of the error message is compared, since the rest may carry details.
        QTest::addColumn<QString>("inizio");
        // Nested entities, each ten times the previous one: a is 10 characters, b expands to 100
        // and c to 1000; the expected result is a refusal because a DTD is present.
        const QString bomba
            = u"<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"_s;
        const QString dtd = u"Il file contiene una dichiarazione di tipo di documento (DTD)"_s;
        const QString danneggiato = u"Il file non è una cartella di lavoro Excel valida"_s;
        QTest::newRow("non è un foglio")
            << u"lettera.pdf"_s << QJsonArray() << QByteArray("%PDF-1.4") << qint64(0)
            << u"Il file non è un foglio di calcolo che il programma sa leggere"_s;
        QTest::newRow("testo chiamato xlsx")
            << u"finto.xlsx"_s << QJsonArray() << QByteArray("Nome;Cognome\n") << qint64(0) << danneggiato;
        QTest::newRow("ods vuoto") << u"vuoto.ods"_s << QJsonArray() << QByteArray() << qint64(0)
                                   << u"Il file non è un foglio di calcolo LibreOffice valido"_s;
        // Length 10 is given because the bytes contain a NUL.
        QTest::newRow("binario chiamato csv")
            << u"foto.csv"_s << QJsonArray() << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10) << qint64(0)
            << u"Il file non è un foglio di calcolo che"_s;
        QTest::newRow("zip senza cartella di lavoro")
            << u"altro.xlsx"_s << QJsonArray {FogliProva::Parte(u"a.txt"_s, u"x"_s)} << QByteArray()
            << qint64(0) << danneggiato;
        QTest::newRow("DTD nel foglio")
            << u"dtd.xlsx"_s
            << FogliProva::ParteXlsx(
                   u"<row><c t=\"inlineStr\"><is><t>&c;</t></is></c></row>"_s, {}, {}, false, bomba)
            << QByteArray() << qint64(0) << dtd;
        QJsonArray condivisi
            = FogliProva::ParteXlsx(u"<row><c t=\"s\"><v>0</v></c></row>"_s, u"<si><t>x</t></si>"_s);
        // The fourth part is replaced with a shared strings part that carries the DTD, so the
        // check must cover shared strings as well as the sheet.
        condivisi[3]
            = FogliProva::Parte(u"xl/sharedStrings.xml"_s, bomba + u"<sst><si><t>&c;</t></si></sst>"_s);
        QTest::newRow("DTD nei testi condivisi")
            << u"dtd2.xlsx"_s << condivisi << QByteArray() << qint64(0) << dtd;
        QJsonArray odsDtd = FogliProva::ParteOds({});
        // Replaces the second part, content.xml, with a document that carries the DTD.
        odsDtd[1] = FogliProva::Parte(u"content.xml"_s, bomba + u"<r>&c;</r>"_s);
        QTest::newRow("DTD nell'ods") << u"dtd.ods"_s << odsDtd << QByteArray() << qint64(0) << dtd;
        QJsonArray bombaZip = FogliProva::ParteXlsx({});
        // The third part is the worksheet, rebuilt from a fixed start, a repeated row and a fixed
        // end; together with the 1 MiB part limit set below, the test expects it to be refused as
        // too large once unpacked.
        QJsonObject foglio = bombaZip[2].toObject();
        foglio[u"prima"_s]
            = u"<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"_s;
        foglio[u"testo"_s] = u"<row><c t=\"inlineStr\"><is><t>0000000000</t></is></c></row>"_s;
        foglio[u"ripeti"_s] = 100000;
        foglio[u"dopo"_s] = u"</sheetData></worksheet>"_s;
        bombaZip[2] = foglio;
        QTest::newRow("si espande troppo")
            << u"bomba.xlsx"_s << bombaZip << QByteArray() << qint64(1024 * 1024)
            << u"Il file si espande oltre i limiti ammessi"_s;
        // A million repeats of a row that holds a value must hit the 500,000 row limit, unlike the
        // blank repeats in the hand-made ods.
        QJsonArray milione = FogliProva::ParteOds(
            u"<table:table table:name=\"T\"><table:table-row "
            u"table:number-rows-repeated=\"1000000\"><table:table-cell "
            "office:value-type=\"string\"><text:p>x</text:p></table:table-cell></table:table-row></table:table>"_s);
        QTest::newRow("un milione di righe ripetute") << u"milione.ods"_s << milione << QByteArray()
                                                      << qint64(0) << u"Il foglio ha più di 500.000 righe"_s;
        QByteArray righeCsv;
        // The loop writes 1,000,001 lines of two bytes each, 2,000,002 bytes, within the space
        // reserved.
        righeCsv.reserve(2000004);
        for (int i = 0; i <= 1000000; ++i)
            righeCsv += "x\n";
        QTest::newRow("un milione di righe in csv") << u"milione.csv"_s << QJsonArray() << righeCsv
                                                    << qint64(0) << u"Il foglio ha più di 500.000 righe"_s;
        // Ten MiB inside one quoted field of row 2, column A; the limit is 32,767 characters per
        // cell.
        QTest::newRow("cella di 10 MB in csv")
            << u"lunga.csv"_s << QJsonArray()
            << QByteArray("a;b\n\"") + QByteArray(10 * 1024 * 1024, 'x') + "\";c\n"
            << qint64(0) << u"La cella A2 contiene più di 32.767 caratteri"_s;
        QJsonArray lungaXlsx = FogliProva::ParteXlsx({});
        QJsonObject f2 = lungaXlsx[2].toObject();
        f2[u"prima"_s]
            = u"<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
              "<row r=\"4\"><c r=\"C4\" t=\"inlineStr\"><is><t>"_s;
        f2[u"testo"_s] = u"0123456789"_s;
        // Ten characters times 1,048,576 matches the 10 MB in the row name; the error must name
        // the cell reference C4 from the XML.
        f2[u"ripeti"_s] = 1024 * 1024;
        f2[u"dopo"_s] = u"</t></is></c></row></sheetData></worksheet>"_s;
        lungaXlsx[2] = f2;
        QTest::newRow("cella di 10 MB in xlsx") << u"lunga.xlsx"_s << lungaXlsx << QByteArray() << qint64(0)
                                                << u"La cella C4 contiene più di 32.767 caratteri"_s;
        // A single text:s asking for ten million spaces must be stopped by the cell length limit
        // and not expanded first.
        QTest::newRow("dieci milioni di spazi in ods")
            << u"spazi.ods"_s
            << FogliProva::ParteOds(
                   u"<table:table><table:table-row><table:table-cell><text:p><text:s text:c=\"10000000\"/>"
                   "</text:p></table:table-cell></table:table-row></table:table>"_s)
            << QByteArray() << qint64(0) << u"La cella A1 contiene più di 32.767 caratteri"_s;
        // 16384 repeated cells that hold a value exceed the 1024 column limit, while blank repeats
        // elsewhere do not.
        QTest::newRow("colonne ripetute")
            << u"colonne.ods"_s
            << FogliProva::ParteOds(u"<table:table><table:table-row><table:table-cell "
                                    "table:number-columns-repeated=\"16384\" office:value-type=\"float\" "
                                    "office:value=\"1\"/></table:table-row></table:table>"_s)
            << QByteArray() << qint64(0) << u"Il foglio ha più di 1024 colonne"_s;
        // The cell points at shared string index 7 while only index 0 exists, which must be
        // reported as a damaged workbook.
        QTest::newRow("testo condiviso che non c'è")
            << u"indice.xlsx"_s
            << FogliProva::ParteXlsx(u"<row><c t=\"s\"><v>7</v></c></row>"_s, u"<si><t>x</t></si>"_s)
            << QByteArray() << qint64(0) << danneggiato;
    }

    void ostili()
    {
        QFETCH(QString, nome);
        QFETCH(QJsonArray, parti);
        QFETCH(QByteArray, byte);
        QFETCH(qint64, limiteParte);
        QFETCH(QString, inizio);
        const QString percorso = Percorso(nome);
        if (!parti.isEmpty()) {
            QCOMPARE(FogliProva::Zip(percorso, parti), QString());
        } else {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(byte);
        }
        LettoreFoglio::Limiti limiti;
        if (limiteParte > 0)
            limiti.parte = limiteParte;
        // Reads the first sheet with no progress object and the chosen limits.
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(percorso, 0, nullptr, limiti);
        // Prints the actual error when the prefix does not match.
        QVERIFY2(f.errore.startsWith(inizio), qPrintable(f.errore));
        QVERIFY(f.righe.isEmpty());
        // One sentence for the user, never a technical trace.
        QVERIFY(f.errore.endsWith(u'.'));
        // A refused file is an error, not a cancellation.
        QVERIFY(!f.annullato);
    }

    void annulla_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("xlsx") << u"openpyxl.xlsx"_s;
        QTest::newRow("ods") << u"mano.ods"_s;
        QTest::newRow("csv") << u"annulla.csv"_s;
    }

    void annulla()
    {
        QFETCH(QString, nome);
        // The csv is rewritten on every row, so it exists even when the row under test reads the
        // xlsx or ods.
        QFile csv(Percorso(u"annulla.csv"_s));
        QVERIFY(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each of the 8192 x characters becomes "x\n", giving 8192 one-cell lines.
        csv.write(QByteArray(4096 * 2, 'x').replace(QByteArray("x"), QByteArray("x\n")));
        csv.close();
        Annulla a;
        // The Annulla object asks to stop at the first progress report, so every format must check
        // for cancellation after reporting progress.
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(Percorso(nome), 0, &a);
        QVERIFY(f.annullato);
        QCOMPARE(f.errore, u"Lettura annullata."_s);
        // A cancelled read returns no partial rows.
        QVERIFY(f.righe.isEmpty());
    }
};

// Runs the tests without a GUI application; the moc include that follows is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestLettoreFoglio)
#include "tst_lettorefoglio.moc"
