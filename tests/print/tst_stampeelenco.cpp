/*
 * Tests the StampeElenco builders, which turn a register, a summary or a search result into a
 * Report. Each builder sets the body memo txtRiepilogo and its band MasterData from the given
 * lines, adds the closing lines, and sets the title and footer. The tests check the memo and band
 * heights, then print to PDF and read the lines back to check order, closing lines, trimming of
 * the values passed in, bracket handling and paging. PiedeConOra is checked on its own for the
 * footer that carries the time.
 */
#include "print/stampeelenco.h"
#include "support/pdf.h"

#include <QPdfWriter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed moment for the footer date and time, so their text can be compared exactly.
const QDateTime kMomento(QDate(2026, 3, 7), QTime(14, 5, 9));

// Lines such as "VOCE 0001" padded with dots to the given width; 238 in the search test makes each
// line wider than the memo.
QStringList Righe(int n, int larghezza = 60)
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r.append(u"VOCE %1"_s.arg(i, 4, 10, QChar(u'0')).leftJustified(larghezza, u'.'));
    return r;
}

double AltezzaMemo(const Report &r)
{
    return r.Richiedi<MemoReport>(u"txtRiepilogo"_s).Height();
}
double AltezzaBanda(const Report &r)
{
    return r.Richiedi<BandaReport>(u"MasterData"_s).Height();
}

} // namespace

class TstStampeElenco : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The inner scope destroys the writer, finishing the PDF before its pages are extracted.
    QStringList Stampa(const Report &r, const QString &nome)
    {
        const QString file = m_dir.filePath(nome);
        {
            QPdfWriter w(file);
            r.Stampa(w);
        }
        return Pdf::Pagine(file);
    }

    // Every body line of the pages, in order, without the title and the footer.
    static QStringList Corpo(const QStringList &pagine)
    {
        QStringList corpo;
        for (const QString &p : pagine)
            for (const QString &riga : Pdf::Righe(p))
                if (!riga.contains(u"Stampa eseguita"_s) && !riga.contains(u"Registro prestazioni"_s)
                    && !riga.contains(u"Riepilogo"_s))
                    corpo.append(riga.trimmed());
        return corpo;
    }

private slots:
    // The memo is as high as its lines, the band 10 units more.
    void heights_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("righe");
        QTest::addColumn<double>("memo");
        QTest::addColumn<double>("banda");
        // Each line is 12.822 high and the band is always the memo plus 10. The empty register
        // still has the separator and total (2 × 12.822 = 25.644). The register of 40 has 42
        // lines. The summary of 3 adds four closing lines (7 × 12.822 = 89.754). The search adds
        // none, so an empty search gives a memo of 0 and a band of 10.
        QTest::newRow("empty register") << 0 << 2 << 25.644 << 35.644;
        QTest::newRow("register of 40") << 1 << 42 << 42 * 12.822 << 42 * 12.822 + 10;
        QTest::newRow("summary of 3") << 2 << 7 << 89.754 << 99.754;
        QTest::newRow("empty search") << 3 << 0 << 0.0 << 10.0;
        QTest::newRow("search of 500") << 4 << 500 << 500 * 12.822 << 500 * 12.822 + 10;
    }
    void heights()
    {
        QFETCH(int, caso);
        QFETCH(int, righe);
        QFETCH(double, memo);
        QFETCH(double, banda);
        // The case number picks the builder and its input; the three builders take different
        // arguments.
        const Report r = caso == 0 ? StampeElenco::Registro(u"Rossi Mario"_s, {}, u"0"_s, kMomento)
            : caso == 1            ? StampeElenco::Registro(u"Rossi Mario"_s, Righe(40), u"40"_s, kMomento)
            : caso == 2            ? StampeElenco::Riepilogo(
                             u"RSSMRA80A01H501U"_s, Righe(3), u"Dal   01/03/2025   al   31/03/2025"_s, u"15"_s, kMomento)
            : caso == 3 ? StampeElenco::Ricerca({}, kMomento)
                        : StampeElenco::Ricerca(Righe(500), kMomento);
        QCOMPARE(r.Richiedi<MemoReport>(u"txtRiepilogo"_s).Memo().size(), righe);
        QVERIFY2(qAbs(AltezzaMemo(r) - memo) < 1e-9, qPrintable(QString::number(AltezzaMemo(r), 'f', 6)));
        QVERIFY(qAbs(AltezzaBanda(r) - banda) < 1e-9);
    }

    void registerPrint()
    {
        const QStringList lista = Righe(40);
        // The name and the total are passed with blanks around them; the printed title and total
        // line must come out trimmed.
        const Report r = StampeElenco::Registro(u"  Rossi Mario "_s, lista, u" 40 "_s, kMomento);
        const QStringList pagine = Stampa(r, u"registro.pdf"_s);
        QCOMPARE(pagine.size(), 1);
        const QStringList righe = Pdf::Righe(pagine[0]);
        QCOMPARE(righe.constFirst().trimmed(), u"Registro prestazioni lavorative di Rossi Mario"_s);
        QCOMPARE(righe.constLast().trimmed(), u"Stampa eseguita in data 07/03/2026"_s);
        QStringList attese = lista;
        // The register closes with the dashed separator and the count, padded after the colon.
        attese << u"--------------------------"_s << u"TOTALE PRESTAZIONI:    40"_s;
        QCOMPARE(Corpo(pagine), attese);
    }

    void emptyRegisterPrintsTheSeparatorAndZero()
    {
        const QStringList pagine
            = Stampa(StampeElenco::Registro(u"Rossi Mario"_s, {}, u"0"_s, kMomento), u"vuoto.pdf"_s);
        QCOMPARE(pagine.size(), 1);
        QCOMPARE(
            Corpo(pagine), (QStringList {u"--------------------------"_s, u"TOTALE PRESTAZIONI:    0"_s}));
    }

    // The footer of the register evaluates [DATE]; the lines the user typed are printed as typed.
    void registerLinesWithBracketsStandAsTyped()
    {
        const QStringList lista {u"01/03/2026  Posa [DATE] e [TIME]"_s};
        // Brackets in the name and in the user's line are passed, and both are printed literally;
        // only the footer's own date is filled in.
        const QStringList pagine = Stampa(
            StampeElenco::Registro(u"Bianchi [DATE]"_s, lista, u"1"_s, kMomento), u"parentesi.pdf"_s);
        QVERIFY(pagine[0].contains(u"Posa [DATE] e [TIME]"_s));
        QVERIFY(pagine[0].contains(u"Registro prestazioni lavorative di Bianchi [DATE]"_s));
        QVERIFY(pagine[0].contains(u"Stampa eseguita in data 07/03/2026"_s));
    }

    // The longest entry line, 153 characters, fits the memo whole.
    void longestEntryLineFits()
    {
        // 152 A's and a final Z: the Z shows that the end of the 153-character line was not cut
        // off.
        const QString lunga = u"A"_s.repeated(152) + u"Z"_s;
        const QStringList pagine
            = Stampa(StampeElenco::Registro(u"X"_s, {lunga}, u"1"_s, kMomento), u"lunga.pdf"_s);
        QVERIFY(Corpo(pagine).contains(lunga));
    }

    void summaryPrint()
    {
        const QStringList lista = Righe(3);
        // Every value is padded with blanks; title, interval and total must appear trimmed.
        const Report r = StampeElenco::Riepilogo(
            u" RSSMRA80A01H501U "_s, lista, u" Dal   01/03/2025   al   31/03/2025 "_s, u" 15,5 "_s, kMomento);
        const QStringList pagine = Stampa(r, u"riepilogo.pdf"_s);
        QCOMPARE(pagine.size(), 1);
        const QStringList righe = Pdf::Righe(pagine[0]);
        QCOMPARE(righe.constFirst().trimmed(),
            u"Riepilogo prestazioni del lavoratore con C.F. RSSMRA80A01H501U"_s);
        QCOMPARE(righe.constLast().trimmed(), u"Stampa eseguita in data 07/03/2026 alle ore 14:05:09"_s);
        QStringList attese = lista;
        // The summary closes with a spaced dashed separator, the interval, the entry count (3,
        // counted from the list) and the hour total as passed.
        attese << u"- - - - - - - - - - - - - - - -"_s
               << u"INTERVALLO SELEZIONATO:    Dal   01/03/2025   al   31/03/2025"_s
               << u"TOTALE LAVORI SVOLTI:      3"_s << u"TOTALE ORE DI LAVORO:      15,5"_s;
        QCOMPARE(Corpo(pagine), attese);
        // The three values start in the same column.
        QList<int> colonne;
        for (const QString &riga : righe)
            if (riga.contains(u"TOTALE"_s) || riga.contains(u"INTERVALLO"_s)) {
                // Skips the colon and the blanks after it, so c is the column where the value
                // starts.
                qsizetype c = riga.indexOf(u':') + 1;
                while (c < riga.size() && riga[c] == u' ')
                    ++c;
                colonne.append(int(c));
            }
        QCOMPARE(colonne.size(), 3);
        QVERIFY(colonne[0] == colonne[1] && colonne[1] == colonne[2]);
    }

    // Several hundred result lines over several landscape pages: the title on the first, every line
    // once and in order, and the footer after the last line.
    void searchListOverSeveralPages()
    {
        const QStringList lista = Righe(400, 238);
        const Report r = StampeElenco::Ricerca(lista, kMomento);
        const QStringList pagine = Stampa(r, u"ricerca.pdf"_s);
        // 400 lines need eight pages: 53 on the first, 56 on each of the next six (389), and the
        // last 11 on the eighth.
        QCOMPARE(pagine.size(), 8); // 53 + 6 x 56 = 389, 11 more on the eighth
        QVERIFY(pagine[0].contains(u"Riepilogo schede lavoratori in archivio"_s));
        for (int i = 1; i < pagine.size(); ++i)
            QVERIFY(!pagine[i].contains(u"Riepilogo schede"_s));
        QStringList corpo = Corpo(pagine);
        // A line longer than the memo is never wrapped onto a line of its own.
        QCOMPARE(corpo.size(), lista.size());
        for (int i = 0; i < lista.size(); ++i)
            QVERIFY2(lista[i].startsWith(corpo[i].left(40)), qPrintable(corpo[i]));
        const QStringList ultima = Pdf::Righe(pagine.constLast());
        QCOMPARE(ultima.constLast().trimmed(), u"Stampa eseguita in data 07/03/2026 alle ore 14:05:09"_s);
        QVERIFY(ultima[ultima.size() - 2].trimmed().startsWith(u"VOCE 0400"_s));
    }

    void emptySearchPrintsTitleAndFooter()
    {
        const QStringList pagine = Stampa(StampeElenco::Ricerca({}, kMomento), u"ricercavuota.pdf"_s);
        QCOMPARE(pagine.size(), 1);
        // Only the title and footer are printed: the search list has no closing lines.
        QCOMPARE(Pdf::Righe(pagine[0]).size(), 2);
        QVERIFY(Corpo(pagine).isEmpty());
    }

    void footerTimeInTheLongFormat()
    {
        // The long footer zero-pads day, month and hour and always shows the seconds.
        QCOMPARE(StampeElenco::PiedeConOra(QDateTime(QDate(2025, 12, 1), QTime(7, 3, 0))),
            u"Stampa eseguita in data 01/12/2025 alle ore 07:03:00"_s);
    }
};

QTEST_MAIN(TstStampeElenco)
#include "tst_stampeelenco.moc"
