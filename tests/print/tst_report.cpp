/*
 * Tests the report engine through its public calls: finding objects by name, memo text, loading
 * templates from JSON, preparing pages, and writing PDFs whose text is read back with the Pdf
 * helpers. Each test builds a Report, either the list template from StampeElenco or a small
 * template written to a temporary folder, and fills it. It then calls PrepareReport, which must
 * come before Stampa or DisegnaPagina. The checks run on the prepared page count, the extracted
 * text, or pixels painted onto an image. Every prepare uses one fixed moment, so the [DATE] and
 * [TIME] output is known in advance.
 */
#include "print/report.h"
#include "print/stampeelenco.h"
#include "support/pdf.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A template of our own, written to disk, so that the loader is tested with the engine.
const char *const kModelloProva = R"({
  "nome": "Prova",
  "pagine": [{
    "nome": "Pagina1", "formato": "A4", "orientamento": "verticale", "margini": [10, 10, 10, 10],
    "bande": [],
    "oggetti": [
      {"tipo": "forma", "nome": "shpFondo", "x": 0, "y": 0, "larghezza": 190, "altezza": 8, "riempimento": "#4169E1"},
      {"tipo": "immagine", "nome": "imgFoto", "x": 10, "y": 20, "larghezza": 100, "altezza": 50},
      {"tipo": "memo", "nome": "txtACapo", "x": 10, "y": 80, "larghezza": 40, "altezza": 40,
       "carattere": "Arial", "punti": 10, "aCapo": true, "testo": "uno due tre quattro cinque sei sette otto"},
      {"tipo": "memo", "nome": "txtRiga", "x": 10, "y": 130, "larghezza": 40, "altezza": 6,
       "carattere": "Arial", "punti": 10, "testo": "alfa beta gamma delta epsilon zeta eta theta"},
      {"tipo": "memo", "nome": "txtData", "x": 10, "y": 140, "larghezza": 150, "altezza": 6,
       "carattere": "Arial", "punti": 10, "valutaParentesi": true, "testo": "Oggi [DATE], ora [time], [ALTRO]"},
      {"tipo": "memo", "nome": "txtTale", "x": 10, "y": 150, "larghezza": 150, "altezza": 6,
       "carattere": "Arial", "punti": 10, "testo": "Oggi [DATE]"}
    ]
  }]
})";

// The fixed preparing moment, so the date and time printed for [DATE] and [TIME] can be compared
// exactly.
const QDateTime kMomento(QDate(2026, 3, 7), QTime(9, 5, 1));

// Builds a body line with a four-digit zero-padded number (1 gives "RIGA 0001 |colonna due|
// fine"), so each line is unique and the lines sort in printing order.
QString Riga(int i)
{
    return u"RIGA %1 |colonna due| fine"_s.arg(i, 4, 10, QChar(u'0'));
}

} // namespace

// Each private slot is one test; m_dir holds every template and PDF and is removed with the
// object.
class TstReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The writer is a local, so it is destroyed and the PDF finished before the path is returned
    // for reading.
    QString Scrivi(const Report &r, const QString &nome)
    {
        const QString file = m_dir.filePath(nome);
        QPdfWriter w(file);
        r.Stampa(w);
        return file;
    }

    // Writes the kModelloProva template to disk and loads it through Report::Carica, so the JSON
    // loader is exercised as well. If the file cannot be opened, Carica meets an empty or missing
    // file and throws.
    Report Prova()
    {
        const QString file = m_dir.filePath(u"prova.json"_s);
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(kModelloProva);
        f.close();
        return Report::Carica(file);
    }

private slots:
    // Rows pair a name with the kind of object expected; the names differ in case from the
    // template to show that lookup ignores case.
    void findObjectIgnoresCaseAndChecksTheKind_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tipo"); // -1: not found
        QTest::newRow("memo") << u"txtRiepilogo"_s << int(OggettoReport::Tipo::Memo);
        QTest::newRow("memo, other case") << u"TXTriepilogo"_s << int(OggettoReport::Tipo::Memo);
        QTest::newRow("band") << u"masterdata"_s << int(OggettoReport::Tipo::Banda);
        QTest::newRow("page") << u"PAGE1"_s << int(OggettoReport::Tipo::Pagina);
        QTest::newRow("missing") << u"txtNonCe"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void findObjectIgnoresCaseAndChecksTheKind()
    {
        QFETCH(QString, nome);
        QFETCH(int, tipo);
        const Report r = StampeElenco::ModelloElenco(false);
        OggettoReport *o = r.FindObject(nome);
        QCOMPARE(o ? int(o->tipo()) : -1, tipo);
        // The typed lookup gives the object only for its own kind.
        QCOMPARE(r.FindObject<MemoReport>(nome) != nullptr, tipo == int(OggettoReport::Tipo::Memo));
        QCOMPARE(r.FindObject<BandaReport>(nome) != nullptr, tipo == int(OggettoReport::Tipo::Banda));
        // No row expects an image, so Richiedi<ImmagineReport> must throw for every name, whether
        // the object is missing or of another kind.
        if (tipo != int(OggettoReport::Tipo::Immagine)) {
            QVERIFY_THROWS_EXCEPTION(ErroreReport, r.Richiedi<ImmagineReport>(nome));
        }
    }

    void missingObjectFailsWithItsName()
    {
        const Report r = StampeElenco::ModelloElenco(false);
        try {
            // Richiedi throws ErroreReport for a missing object; the message must carry the name
            // asked for so a broken template can be traced.
            r.Richiedi<MemoReport>(u"txtNonCe"_s);
            QFAIL("no failure");
        } catch (const ErroreReport &e) {
            QVERIFY(e.Testo().contains(u"txtNonCe"_s));
        }
    }

    void memoTextAndLines()
    {
        MemoReport m(u"m"_s);
        // SetText splits on both CRLF and LF, giving three lines; the bracket stays as typed
        // because a memo holds raw text.
        m.SetText(u"uno\r\ndue\nc[DATE]"_s);
        QCOMPARE(m.Memo(), (QStringList {u"uno"_s, u"due"_s, u"c[DATE]"_s}));
        // Memo() gives the live line list, so appending to it changes Text(), which joins the
        // lines back with CRLF.
        m.Memo().append(u"quattro"_s);
        QCOMPARE(m.Text(), u"uno\r\ndue\r\nc[DATE]\r\nquattro"_s);
        m.SetText(QString());
        QVERIFY(m.Memo().isEmpty());
    }

    // Three ways a template is rejected: malformed JSON, a template with no pages, and an object
    // kind the loader does not know.
    void unreadableTemplatesFail_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("not json") << QByteArray("{ nome: ");
        QTest::newRow("no pages") << QByteArray(R"({"nome": "x", "pagine": []})");
        QTest::newRow("unknown object")
            << QByteArray(R"({"pagine": [{"oggetti": [{"tipo": "cerchio", "nome": "c"}]}]})");
    }
    void unreadableTemplatesFail()
    {
        QFETCH(QByteArray, contenuto);
        const QString file = m_dir.filePath(u"rotto.json"_s);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenuto);
        f.close();
        QVERIFY_THROWS_EXCEPTION(ErroreReport, Report::Carica(file));
        // A file that does not exist fails the same way as an unreadable one.
        QVERIFY_THROWS_EXCEPTION(ErroreReport, Report::Carica(m_dir.filePath(u"manca.json"_s)));
    }

    // A split band: the first page holds the title and as many whole lines as fit, further pages
    // carry on from the next line, and the footer follows the last line.
    void splitBandCarriesOnAndFooterFollowsTheLastLine()
    {
        Report r = StampeElenco::ModelloElenco(false);
        r.Richiedi<MemoReport>(u"txtTitolo"_s).SetText(u"TITOLO DI PROVA"_s);
        r.Richiedi<MemoReport>(u"txtPagina"_s).SetText(u"PIEDE DI PROVA"_s);
        QStringList righe;
        for (int i = 1; i <= 150; ++i)
            righe.append(Riga(i));
        // 150 lines need three pages: 53 under the title, 56 on the second, and the remaining 41
        // on the third (53 + 56 + 41 = 150).
        StampeElenco::RiempiCorpo(r, righe);
        r.PrepareReport(kMomento);
        QCOMPARE(r.PaginePreparate(), 3);

        const QStringList pagine = Pdf::Pagine(Scrivi(r, u"divisa.pdf"_s));
        QCOMPARE(pagine.size(), 3);
        QStringList lette;
        QList<int> perPagina;
        for (const QString &p : pagine) {
            int n = 0;
            for (const QString &riga : Pdf::Righe(p)) {
                // Only lines starting with RIGA count, so the title and footer are kept out of the
                // per-page totals.
                if (riga.trimmed().startsWith(u"RIGA"_s)) {
                    lette.append(riga.trimmed());
                    ++n;
                }
            }
            perPagina.append(n);
        }
        QStringList attese;
        for (const QString &riga : righe)
            attese.append(riga);
        QCOMPARE(lette, attese);
        // 190 mm of printable height: 53 lines under the title, then 56 a page.
        QCOMPARE(perPagina, (QList<int> {53, 56, 41}));
        QVERIFY(pagine[0].contains(u"TITOLO DI PROVA"_s));
        QVERIFY(!pagine[1].contains(u"TITOLO DI PROVA"_s) && !pagine[2].contains(u"TITOLO DI PROVA"_s));
        QVERIFY(!pagine[0].contains(u"PIEDE DI PROVA"_s) && !pagine[1].contains(u"PIEDE DI PROVA"_s));
        const QStringList ultima = Pdf::Righe(pagine[2]);
        QVERIFY(ultima.constLast().contains(u"PIEDE DI PROVA"_s));
        // The footer must be the very last text line and the 150th body line the one just above
        // it, so the footer follows the band directly.
        QVERIFY(ultima[ultima.size() - 2].contains(Riga(150)));
    }

    // Preparing again starts from the template as it stands now.
    void prepareDiscardsTheEarlierResult()
    {
        Report r = StampeElenco::ModelloElenco(false);
        QStringList molte;
        for (int i = 0; i < 300; ++i)
            molte.append(Riga(i));
        // 300 lines fill six pages: 53 + 4 × 56 = 277, and the remaining 23 go on the sixth.
        StampeElenco::RiempiCorpo(r, molte);
        r.PrepareReport(kMomento);
        QCOMPARE(r.PaginePreparate(), 6);
        // Refilling with one line and preparing again must give one page. A stale result from the
        // first prepare would keep the six pages and the numbered lines.
        StampeElenco::RiempiCorpo(r, {u"SOLA RIGA"_s});
        r.PrepareReport(kMomento);
        QCOMPARE(r.PaginePreparate(), 1);
        const QStringList pagine = Pdf::Pagine(Scrivi(r, u"rifatta.pdf"_s));
        QCOMPARE(pagine.size(), 1);
        QVERIFY(pagine[0].contains(u"SOLA RIGA"_s));
        QVERIFY(!pagine[0].contains(u"RIGA 0001"_s));
    }

    // Courier New 8 point keeps its columns: the same character positions line up in the PDF.
    void courierLinesKeepTheirColumns()
    {
        Report r = StampeElenco::ModelloElenco(false);
        // Each first field is left-justified to 26 characters and each second to 14, so the bar
        // falls at the same character index in all three lines. Narrow letters, wide letters and
        // accented letters are mixed to show that the font is monospaced.
        const QStringList righe {u"%1|%2|fine"_s.arg(u"Ai"_s, -26).arg(u"WWWWWWWWWW"_s, -14),
            u"%1|%2|fine"_s.arg(u"Mmmmmmmmmmmmmmmmmmmmmmmmmm"_s, -26).arg(u"iiiiiiiiii"_s, -14),
            u"%1|%2|fine"_s.arg(u"Zò ä"_s, -26).arg(u"1.1,1"_s, -14)};
        StampeElenco::RiempiCorpo(r, righe);
        r.PrepareReport(kMomento);
        const QString pdf = Scrivi(r, u"colonne.pdf"_s);
        // The font names embedded in the PDF must include a monospaced face.
        QVERIFY(Pdf::Caratteri(pdf).contains(u"Mono"_s));
        QList<int> barre;
        for (const QString &riga : Pdf::Righe(Pdf::Pagine(pdf).value(0)))
            if (riga.contains(u'|'))
                barre.append(riga.indexOf(u'|'));
        QCOMPARE(barre.size(), 3);
        QCOMPARE(barre[1], barre[0]);
        QCOMPARE(barre[2], barre[0]);
    }

    void pageOrientationAndSize()
    {
        Report r = StampeElenco::ModelloElenco(false);
        r.PrepareReport(kMomento);
        // 841.89 × 595.28 points is A4 landscape, the list template's default; after
        // ImpostaOrientamento(Portrait) the sides swap.
        QSizeF pt = Pdf::Formato(Scrivi(r, u"orizzontale.pdf"_s));
        QVERIFY2(qAbs(pt.width() - 841.89) < 1 && qAbs(pt.height() - 595.28) < 1,
            qPrintable(u"%1 x %2"_s.arg(pt.width()).arg(pt.height())));
        r.ImpostaOrientamento(QPageLayout::Portrait);
        r.PrepareReport(kMomento);
        pt = Pdf::Formato(Scrivi(r, u"verticale.pdf"_s));
        QVERIFY(qAbs(pt.width() - 595.28) < 1 && qAbs(pt.height() - 841.89) < 1);
    }

    // [DATE] and [TIME] print the moment of preparing where the memo evaluates brackets; an
    // unknown expression and every bracket elsewhere stand as typed.
    void bracketsAreEvaluatedOnlyWhereTheTemplateSays()
    {
        // txtData has valutaParentesi set, so its [DATE] and [time] are evaluated and the
        // lowercase name still matches, while [ALTRO] stays as typed. txtTale lacks the flag and
        // prints [DATE] as typed.
        Report r = Prova();
        r.PrepareReport(kMomento);
        const QString testo = Pdf::Pagine(Scrivi(r, u"data.pdf"_s)).value(0);
        QVERIFY2(testo.contains(u"Oggi 07/03/2026, ora 09:05:01, [ALTRO]"_s), qPrintable(testo));
        QVERIFY(testo.contains(u"Oggi [DATE]"_s));
    }

    void wordWrapOnlyWhereTheTemplateSays()
    {
        Report r = Prova();
        r.PrepareReport(kMomento);
        const QStringList righe = Pdf::Righe(Pdf::Pagine(Scrivi(r, u"acapo.pdf"_s)).value(0));
        // The wrapping memo breaks its text at blanks over several lines, all of it shown.
        QStringList aCapo;
        for (const QString &riga : righe)
            if (riga.contains(u"uno"_s) || riga.contains(u"quattro"_s) || riga.contains(u"otto"_s))
                aCapo.append(riga.trimmed());
        // With aCapo set, the eight words in a 40 mm memo span at least two lines, and the last
        // word is not on the first line.
        QVERIFY2(aCapo.size() >= 2, qPrintable(righe.join(u'\n')));
        QVERIFY(!aCapo.constFirst().contains(u"otto"_s));
        // The other one keeps a single line, cut where the memo ends.
        int alfa = 0;
        for (const QString &riga : righe) {
            alfa += riga.contains(u"alfa"_s) ? 1 : 0;
            // The single-line memo is cut at its right edge: its later words never start a line of
            // their own, and "alfa" appears once.
            QVERIFY(!riga.trimmed().startsWith(u"eta"_s) && !riga.trimmed().startsWith(u"theta"_s));
        }
        QCOMPARE(alfa, 1);
    }

    // A picture is scaled to fit its object with its proportions kept, and centred.
    void pictureIsFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("dimensione");
        QTest::addColumn<QRectF>("attesa"); // millimetres, in the printable area
        // The object: 100 x 50 mm at (10, 20).
        QTest::newRow("4000 x 3000") << QSize(4000, 3000)
                                     << QRectF(10 + (100 - 50 * 4.0 / 3) / 2, 20, 50 * 4.0 / 3, 50);
        // 40 × 10 is 4:1, so the width limits it and the small picture is scaled up: 100 mm wide
        // and 25 mm high, centred down the box at y = 20 + 12.5 = 32.5.
        QTest::newRow("tiny and wide") << QSize(40, 10) << QRectF(10, 20 + (50 - 25) / 2.0, 100, 25);
    }
    void pictureIsFittedAndCentred()
    {
        QFETCH(QSize, dimensione);
        QFETCH(QRectF, attesa);
        Report r = Prova();
        QImage rosso(dimensione, QImage::Format_RGB32);
        rosso.fill(Qt::red);
        r.Richiedi<ImmagineReport>(u"IMGFOTO"_s).SetPicture(rosso);
        r.PrepareReport(kMomento);

        // Painted at 96 dots an inch, one unit a dot.
        QImage pagina(QSize(720, 1050), QImage::Format_RGB32);
        // 3780 dots per metre is about 96 per inch, the resolution DisegnaPagina's units are meant
        // to match here.
        pagina.setDotsPerMeterX(3780);
        pagina.setDotsPerMeterY(3780);
        pagina.fill(Qt::white);
        QPainter p(&pagina);
        r.DisegnaPagina(p, 0);
        p.end();
        QRect trovato;
        // The bounding box of every pure red pixel is where the picture landed; it is compared
        // with the expected rectangle converted by UnitaPerMm, within 2 pixels.
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x)
                if (pagina.pixel(x, y) == qRgb(255, 0, 0))
                    trovato |= QRect(x, y, 1, 1);
        const QRectF unita(attesa.x() * UnitaPerMm, attesa.y() * UnitaPerMm, attesa.width() * UnitaPerMm,
            attesa.height() * UnitaPerMm);
        QVERIFY2(qAbs(trovato.left() - unita.left()) <= 2 && qAbs(trovato.right() + 1 - unita.right()) <= 2
                && qAbs(trovato.top() - unita.top()) <= 2 && qAbs(trovato.bottom() + 1 - unita.bottom()) <= 2,
            qPrintable(u"%1,%2 %3x%4"_s.arg(trovato.x())
                           .arg(trovato.y())
                           .arg(trovato.width())
                           .arg(trovato.height())));
        // The shape at the top is there too.
        QCOMPARE(pagina.pixel(100, 10), qRgb(0x41, 0x69, 0xE1));
    }

    void printingFailuresAreReported()
    {
        Report r = StampeElenco::ModelloElenco(false);
        QPdfWriter nonPreparato(m_dir.filePath(u"mai.pdf"_s));
        // Printing before PrepareReport throws instead of writing an empty file.
        QVERIFY_THROWS_EXCEPTION(ErroreReport, r.Stampa(nonPreparato));
        r.PrepareReport(kMomento);
        // A path through a file cannot be written, whoever runs the test.
        QFile ostacolo(m_dir.filePath(u"file"_s));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        // The parent "file" is a regular file, so the PDF cannot be created whatever the
        // permissions are, and Stampa must throw.
        QPdfWriter rifiutato(m_dir.filePath(u"file/stampa.pdf"_s));
        QVERIFY_THROWS_EXCEPTION(ErroreReport, r.Stampa(rifiutato));
    }

    // Copies repeat every page.
    void copiesRepeatThePages()
    {
        Report r = StampeElenco::ModelloElenco(false);
        StampeElenco::RiempiCorpo(r, {u"UNICA"_s});
        r.PrepareReport(kMomento);
        const QString file = m_dir.filePath(u"copie.pdf"_s);
        {
            QPdfWriter w(file);
            // Asking for 3 copies of a one-page report must give three pages, each holding the
            // line.
            r.Stampa(w, 3);
        }
        const QStringList pagine = Pdf::Pagine(file);
        QCOMPARE(pagine.size(), 3);
        for (const QString &p : pagine)
            QVERIFY(p.contains(u"UNICA"_s));
    }
};

QTEST_MAIN(TstReport)
#include "tst_report.moc"
