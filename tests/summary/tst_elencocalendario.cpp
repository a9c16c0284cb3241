#include "archive/archiviodipendenti.h"
#include "common/cartelle.h"
#include "common/numerotesto.h"
#include "export/scrittorecsv.h"
#include "export/scrittorexlsx.h"
#include "summary/calendario.h"
#include "summary/elencocalendario.h"
#include "support/lettori.h"
#include "support/pdf.h"
#include "support/registroprova.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kMomento(QDate(2026, 5, 4), QTime(9, 30, 0));
const QString Rossi = u"RSSMRA80A01H501U"_s;
const QString Bianchi = u"BNCLGU75B12F205X"_s;
const QString Verdi = u"VRDGPP90C03L219Y"_s;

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
    const auto percorso = RegistroLavori::PercorsoPer(codice);
    QVERIFY(percorso);
    QFile f(*percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

void Scheda(const QString &nome, const QString &codice, const QString &reparto)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = codice;
    s.Reparto = reparto;
    QVERIFY(ArchivioDipendenti().AggiungiScheda(s));
}

QList<int> Tutte(qsizetype n)
{
    QList<int> righe;
    for (int i = 0; i < n; ++i)
        righe.append(i);
    return righe;
}

// The sheet as a consultant's spreadsheet reads it: values, formulas with their cached values,
// the fill of each cell, and the page set-up.
QJsonObject LeggiCalendario(const QString &percorso)
{
    static const QString script = QString::fromUtf8(R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
cached = openpyxl.load_workbook(sys.argv[1], data_only=True)
ws = wb["Calendario"]
wc = cached["Calendario"]
rows = []
for r in range(1, ws.max_row + 1):
    row = []
    for c in range(1, ws.max_column + 1):
        cell = ws.cell(r, c)
        fill = cell.fill.fgColor.rgb if cell.fill is not None and cell.fill.fill_type == "solid" else None
        d = {"fill": fill[-6:] if isinstance(fill, str) else None, "fmt": cell.number_format}
        v = cell.value
        if cell.data_type == "f":
            d["f"] = v
            d["v"] = wc.cell(r, c).value
        else:
            d["v"] = v if v is None or isinstance(v, (int, float, str)) else str(v)
        row.append(d)
    rows.append(row)
ps = ws.page_setup
print(json.dumps({"sheets": wb.sheetnames, "rows": rows, "freeze": ws.freeze_panes,
    "orientation": ps.orientation, "fitToPage": bool(ws.sheet_properties.pageSetUpPr.fitToPage),
    "fitToWidth": 1 if ps.fitToWidth is None else int(ps.fitToWidth),
    "fitToHeight": 1 if ps.fitToHeight is None else int(ps.fitToHeight), "titleRows": ws.print_title_rows,
    "header": ws.oddHeader.center.text}))
)PY");
    return Lettori::Python(script, {percorso});
}

QString Colonna(int c)
{
    QString nome;
    for (++c; c > 0; c = (c - 1) / 26)
        nome.prepend(QChar(u'A' + (c - 1) % 26));
    return nome;
}

} // namespace

class TstElencoCalendario : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    QTemporaryDir m_uscita;
    RiepilogoTutti m_r;

    // April 2025: Easter on the 20th, Easter Monday on the 21st, Liberation Day on the 25th.
    Calendario Aprile()
    {
        Scheda(u"ROSSI MARIO"_s, Rossi, u"Magazzino"_s);
        Scheda(u"BIANCHI LUIGI"_s, Bianchi, u"Vendite"_s);
        Scheda(u"VERDI GIUSEPPE"_s, Verdi, u"Magazzino"_s);
        Registro(Rossi,
            {Voce(u"31/03/2025"_s, u"9"_s), Voce(u"01/04/2025"_s, u"8"_s), Voce(u"01/04/2025"_s, u"0,5"_s),
                Voce(u"21/04/2025"_s, u"4"_s), Voce(u"30/04/2025"_s, u"7,25"_s),
                Voce(u"01/05/2025"_s, u"9"_s)});
        Registro(Bianchi, {Voce(u"15/04/2025"_s, u"6"_s), Voce(u"30/04/2025"_s, u"1,75"_s)});
        Registro(Verdi, {Voce(u"02/04/2025"_s, u"8"_s), Voce(u"2 aprile"_s, u"3"_s)});
        m_r = CalcolaRiepilogoTutti(u"01/04/2025"_s, u"30/04/2025"_s);
        return CalcolaCalendario(m_r, Tutte(m_r.lavoratori.size()), u"01/04/2025"_s, u"30/04/2025"_s);
    }

private slots:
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

    // The workbook as openpyxl reads it: the grid of numbers, a SUM for every row and every day
    // with the values the screen shows cached, the days off shaded, the page set up for paper.
    void cartella()
    {
        const Calendario c = Aprile();
        QCOMPARE(c.esito, Calendario::Esito::Completo);
        const ElencoEsportabile e = ElencoCalendario::Esportazione(c, Tutte(c.righe.size()), QString());
        QVERIFY(e.tabella);
        QCOMPARE(e.nomeFile, u"Calendario_2025-04-01_2025-04-30"_s);
        const QString file = m_uscita.filePath(u"calendario.xlsx"_s);
        QString errore;
        QVERIFY2(ScriviXlsx(*e.tabella, file, &errore), qPrintable(errore));
        const QJsonObject x = LeggiCalendario(file);
        QVERIFY2(!x.contains(u"errore"_s), qPrintable(x.value(u"errore"_s).toString()));
        QCOMPARE(x.value(u"sheets"_s).toArray(), QJsonArray({u"Calendario"_s}));

        const QJsonArray righe = x.value(u"rows"_s).toArray();
        const auto cella
            = [&righe](int riga, int colonna) { return righe.at(riga - 1).toArray().at(colonna).toObject(); };
        // Five values above, an empty row, the header on row 7, three workers, the totals on 11.
        QCOMPARE(cella(1, 0).value(u"v"_s).toString(), u"Dal"_s);
        QCOMPARE(cella(4, 1).value(u"v"_s).toDouble(), 2.0); // readable workers
        QCOMPARE(cella(5, 1).value(u"v"_s).toDouble(), 1.0); // unreadable registers
        QCOMPARE(righe.size(), 11);
        const QJsonArray testata = righe.at(6).toArray();
        QCOMPARE(testata.size(), 3 + 30 + 1);
        QCOMPARE(testata.at(0).toObject().value(u"v"_s).toString(), u"Lavoratore"_s);
        QCOMPARE(testata.at(3).toObject().value(u"v"_s).toString(), u"1 M"_s); // a Tuesday
        QCOMPARE(testata.at(3 + 19).toObject().value(u"v"_s).toString(), u"20 D"_s);
        QCOMPARE(testata.at(3 + 24).toObject().value(u"v"_s).toString(), u"25 V"_s);
        QCOMPARE(testata.at(33).toObject().value(u"v"_s).toString(), u"Totale"_s);

        // Shaded: the weekends and the three holidays of the month, from the header to the totals.
        for (int g = 1; g <= 30; ++g) {
            const bool festivo = QDate(2025, 4, g).dayOfWeek() >= 6 || g == 20 || g == 21 || g == 25;
            for (int riga : {7, 8, 9, 10, 11}) {
                const QJsonValue fill = cella(riga, 2 + g).value(u"fill"_s);
                QVERIFY2(festivo ? fill.toString() == u"D9D9D9"_s : fill.isNull(),
                    qPrintable(u"day %1 row %2"_s.arg(g).arg(riga)));
            }
        }
        QVERIFY(cella(7, 33).value(u"fill"_s).isNull());

        // Rows in the summary's order: BIANCHI, ROSSI, VERDI.
        QCOMPARE(cella(8, 0).value(u"v"_s).toString(), u"BIANCHI LUIGI"_s);
        QCOMPARE(cella(9, 0).value(u"v"_s).toString(), u"ROSSI MARIO"_s);
        QCOMPARE(cella(9, 1).value(u"v"_s).toString(), Rossi);
        QCOMPARE(cella(9, 2).value(u"v"_s).toString(), u"Magazzino"_s);
        QCOMPARE(cella(9, 3).value(u"v"_s).toDouble(), 8.5);
        QCOMPARE(cella(9, 3).value(u"fmt"_s).toString(), u"#,##0.00"_s);
        QVERIFY(cella(9, 4).value(u"v"_s).isNull());
        QCOMPARE(cella(9, 3 + 20).value(u"v"_s).toDouble(), 4.0);
        QCOMPARE(cella(9, 3 + 29).value(u"v"_s).toDouble(), 7.25);
        // Every readable row's total is a SUM of its days, with the summary's total cached.
        QCOMPARE(cella(8, 33).value(u"f"_s).toString(), u"=SUM(D8:AG8)"_s);
        QCOMPARE(cella(8, 33).value(u"v"_s).toDouble(), 7.75);
        QCOMPARE(cella(9, 33).value(u"f"_s).toString(), u"=SUM(D9:AG9)"_s);
        QCOMPARE(cella(9, 33).value(u"v"_s).toDouble(), 19.75);
        QCOMPARE(cella(9, 33).value(u"fmt"_s).toString(), u"#,##0.00"_s);
        // The unreadable register is marked and has no day.
        QCOMPARE(cella(10, 0).value(u"v"_s).toString(), u"VERDI GIUSEPPE"_s);
        QCOMPARE(cella(10, 33).value(u"v"_s).toString(), u"(registro illeggibile)"_s);
        QVERIFY(!cella(10, 33).contains(u"f"_s));
        QVERIFY(cella(10, 4).value(u"v"_s).isNull());
        // Every day's and the grand total: SUM formulas over the rows, the values cached.
        QCOMPARE(cella(11, 0).value(u"v"_s).toString(), u"Totale"_s);
        for (int g = 1; g <= 30; ++g) {
            const QString col = Colonna(2 + g);
            QCOMPARE(cella(11, 2 + g).value(u"f"_s).toString(), u"=SUM(%1%2:%1%3)"_s.arg(col).arg(8).arg(10));
        }
        QCOMPARE(cella(11, 3).value(u"v"_s).toDouble(), 8.5);
        QCOMPARE(cella(11, 3 + 29).value(u"v"_s).toDouble(), 9.0);
        QCOMPARE(cella(11, 4).value(u"v"_s).toDouble(), 0.0);
        QCOMPARE(cella(11, 33).value(u"f"_s).toString(), u"=SUM(AH8:AH10)"_s);
        QCOMPARE(cella(11, 33).value(u"v"_s).toDouble(), 27.5);

        // On paper: landscape, one page wide, the header repeated, the interval on top; the name
        // and the code stay in view.
        QCOMPARE(x.value(u"orientation"_s).toString(), u"landscape"_s);
        QVERIFY(x.value(u"fitToPage"_s).toBool());
        QCOMPARE(x.value(u"fitToWidth"_s).toInt(), 1);
        QCOMPARE(x.value(u"fitToHeight"_s).toInt(), 0);
        QCOMPARE(x.value(u"titleRows"_s).toString(), u"$7:$7"_s);
        QCOMPARE(x.value(u"header"_s).toString(), u"Calendario delle ore dal 01/04/2025 al 30/04/2025"_s);
        QCOMPARE(x.value(u"freeze"_s).toString(), u"C8"_s);
    }

    // The CSV file: the same grid, numbers with the decimal comma, no formula anywhere.
    void csv()
    {
        const Calendario c = Aprile();
        const ElencoEsportabile e = ElencoCalendario::Esportazione(c, {1, 0, 2}, u"Magazzino"_s);
        QVERIFY(e.tabella);
        QCOMPARE(e.nomeFile, u"Calendario_2025-04-01_2025-04-30_Magazzino"_s);
        const QString file = m_uscita.filePath(u"calendario.csv"_s);
        QVERIFY(ScriviCsv(*e.tabella, file));
        const QJsonObject letto = Lettori::LeggiCsv(file);
        QVERIFY2(!letto.contains(u"errore"_s), qPrintable(letto.value(u"errore"_s).toString()));
        const QJsonArray righe = letto.value(u"rows"_s).toArray();
        QCOMPARE(righe.size(), 4);
        QStringList attesa {u"ROSSI MARIO"_s, Rossi, u"Magazzino"_s, u"8,5"_s};
        for (int g = 2; g <= 30; ++g)
            attesa.append(g == 21 ? u"4"_s : g == 30 ? u"7,25"_s : QString());
        attesa.append(u"19,75"_s);
        QStringList rossi;
        for (const QJsonValue &v : righe.at(1).toArray())
            rossi.append(v.toString());
        QCOMPARE(rossi, attesa);
        QCOMPARE(righe.at(0).toArray().at(3).toString(), u"1 M"_s);
        QCOMPARE(righe.at(3).toArray().at(33).toString(), u"(registro illeggibile)"_s);
        for (const QJsonValue &r : righe)
            for (const QJsonValue &v : r.toArray())
                QVERIFY(!v.toString().startsWith(u'='));
    }

    // The print read back: landscape A4, each worker on one line with the total at its end, the
    // totals line, the day headers and the title on every page.
    void stampa()
    {
        Scheda(u"BIANCHI LUIGI"_s, Bianchi, u"Vendite"_s);
        Registro(Bianchi, {Voce(u"15/01/2026"_s, u"6"_s), Voce(u"31/01/2026"_s, u"10,25"_s)});
        // Enough workers for three pages, every one with hours on the 1st and the 31st.
        QStringList codici;
        for (int i = 1; i <= 120; ++i) {
            const QString codice = u"LVR%1A01H501"_s.arg(i, 6, 10, QLatin1Char('0'));
            Scheda(u"LAVORATORE %1"_s.arg(i, 3, 10, QLatin1Char('0')), codice, u"Sala"_s);
            Registro(codice,
                {Voce(u"01/01/2026"_s, QString::number(i % 9 + 1)),
                    Voce(u"31/01/2026"_s, u"%1,5"_s.arg(i % 7))});
        }
        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/01/2026"_s, u"31/01/2026"_s);
        const Calendario c
            = CalcolaCalendario(r, Tutte(r.lavoratori.size()), u"01/01/2026"_s, u"31/01/2026"_s);
        QCOMPARE(c.esito, Calendario::Esito::Completo);
        const Report report = ElencoCalendario::Stampa(c, Tutte(c.righe.size()), QString(), kMomento);
        QCOMPARE(report.Impaginazione().orientation(), QPageLayout::Landscape);
        const QString file = m_uscita.filePath(u"calendario.pdf"_s);
        {
            QPdfWriter w(file);
            report.Stampa(w);
        }
        const QSizeF formato = Pdf::Formato(file);
        QCOMPARE(qRound(formato.width()), 842);
        QCOMPARE(qRound(formato.height()), 595);
        const QStringList pagine = Pdf::Pagine(file);
        QVERIFY2(pagine.size() >= 3, qPrintable(QString::number(pagine.size())));

        // Every line that names a worker ends with the worker's total.
        QHash<QString, QString> finali;
        for (const QString &p : pagine) {
            const QStringList righe = Pdf::Righe(p);
            QVERIFY(righe.constFirst().contains(u"Calendario delle ore dal 01/01/2026 al 31/01/2026"_s));
            // The day numbers and the names of the columns head every page.
            QStringList giorni;
            for (int g = 1; g <= 31; ++g)
                giorni.append(QString::number(g));
            QVERIFY(std::any_of(righe.begin(), righe.end(),
                [&giorni](const QString &r) { return r.simplified() == giorni.join(u' '); }));
            QVERIFY(std::any_of(righe.begin(), righe.end(),
                [](const QString &r) { return r.simplified() == u"Lavoratore Totale"_s; }));
            for (const QString &riga : righe) {
                const QStringList campi = riga.trimmed().split(QRegularExpression(u"\\s+"_s));
                if (riga.trimmed().startsWith(u"LAVORATORE "_s) || riga.trimmed().startsWith(u"BIANCHI"_s))
                    finali.insert(campi.at(0) + u' ' + campi.at(1), campi.constLast());
            }
        }
        QCOMPARE(finali.size(), c.righe.size());
        for (const RigaCalendario &l : c.righe)
            QCOMPARE(finali.value(l.nome), ScriviDecimale(l.totale));
        const QStringList ultime = Pdf::Righe(pagine.constLast());
        const auto totali = std::find_if(ultime.begin(), ultime.end(),
            [](const QString &r) { return r.trimmed().startsWith(u"Totale"_s); });
        QVERIFY(totali != ultime.end());
        QVERIFY2(totali->endsWith(u' ' + ScriviDecimale(c.totali.ore)), qPrintable(*totali));
        QVERIFY(pagine.constLast().contains(u"Stampa eseguita in data 04/05/2026"_s));
    }
};

QTEST_MAIN(TstElencoCalendario)
#include "tst_elencocalendario.moc"
