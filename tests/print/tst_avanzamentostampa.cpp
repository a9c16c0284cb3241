#include "common/avanzamento.h"
#include "print/anteprimareport.h"
#include "print/stampareport.h"
#include "print/stampeelenco.h"
#include "services/dialogoavanzamento.h"
#include "support/ambiente.h"
#include "support/contatore.h"
#include "support/pdf.h"
#include "support/premiannulla.h"

#include <QApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kMomento(QDate(2026, 3, 7), QTime(14, 5, 9));

QStringList Righe(int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r.append(u"VOCE %1"_s.arg(i, 5, 10, QChar(u'0')).leftJustified(60, u'.'));
    return r;
}

QString Passi(const Contatore &c)
{
    QStringList t;
    for (const auto &[n, totale] : c.passi)
        t.append(u"%1/%2"_s.arg(n).arg(totale));
    return t.join(u' ');
}

} // namespace

class TstAvanzamentoStampa : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteProva> m_amb;
    QString m_destinazione;

    // The files in the test's folder, but for the folders the program makes itself.
    QStringList File() const
    {
        return QDir(m_amb->cartella()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

private slots:
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        m_destinazione = m_amb->percorso(u"stampa.pdf"_s);
        StampaReport::ImpostaPerProve([this]() -> std::optional<QString> { return m_destinazione; });
    }
    void cleanup()
    {
        StampaReport::ImpostaPerProve({});
        DialogoAvanzamento::ImpostaAttesaPerProve(-1);
        m_amb.reset();
    }

    // Laying out reports each page once, in order, against a total that is never below the
    // pages done and at most one page off the count; the last report is the exact count. The
    // first page holds 53 lines of a search list and the others 56.
    void preparationReportsEveryPage_data()
    {
        QTest::addColumn<int>("righe");
        QTest::newRow("no lines") << 0;
        QTest::newRow("first page full") << 53;
        QTest::newRow("one line over") << 54;
        QTest::newRow("second page full") << 109;
        QTest::newRow("2000 lines") << 2000;
    }
    void preparationReportsEveryPage()
    {
        QFETCH(int, righe);
        const Report semplice = StampeElenco::Ricerca(Righe(righe), kMomento);
        const qint64 pagine = semplice.PaginePreparate();
        Contatore c;
        const Report r = StampeElenco::Ricerca(Righe(righe), kMomento, &c);
        QCOMPARE(r.PaginePreparate(), pagine);
        QVERIFY(!c.passi.isEmpty());
        QCOMPARE(c.passi.constLast(), (QPair<qint64, qint64>(pagine, pagine)));
        for (qsizetype i = 0; i < c.passi.size(); ++i) {
            const auto [n, totale] = c.passi.at(i);
            QVERIFY2(n == i + 1 && totale >= n && qAbs(totale - pagine) <= 1, qPrintable(Passi(c)));
        }
    }

    // Printing reports before each page and once more when all are painted: 0 to the pages
    // times the copies, each once.
    void printingReportsEveryPage_data()
    {
        QTest::addColumn<int>("copie");
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("totale");
        QTest::newRow("all pages") << 1 << 0 << 0 << 4;
        QTest::newRow("two copies") << 2 << 0 << 0 << 8;
        QTest::newRow("pages 2 to 3") << 1 << 2 << 3 << 2;
    }
    void printingReportsEveryPage()
    {
        QFETCH(int, copie);
        QFETCH(int, da);
        QFETCH(int, a);
        QFETCH(int, totale);
        const Report r = StampeElenco::Ricerca(Righe(200), kMomento);
        QCOMPARE(r.PaginePreparate(), 4);
        Contatore c;
        QPdfWriter w(m_amb->percorso(u"w.pdf"_s));
        QVERIFY(r.Stampa(w, copie, Report::OrdinePagine(4, da, a, false), &c));
        QCOMPARE(c.passi.size(), totale + 1);
        for (int i = 0; i <= totale; ++i)
            QCOMPARE(c.passi.at(i), (QPair<qint64, qint64>(i, totale)));
    }

    // A layout stopped after some pages leaves nothing prepared, not even an earlier result.
    void stoppedPreparationLeavesNothingPrepared_data()
    {
        QTest::addColumn<int>("fermaDopo");
        QTest::newRow("after the first page") << 1;
        QTest::newRow("after three pages") << 3;
        QTest::newRow("at the last report") << 8;
    }
    void stoppedPreparationLeavesNothingPrepared()
    {
        QFETCH(int, fermaDopo);
        Report r = StampeElenco::Ricerca(Righe(400), kMomento);
        QCOMPARE(r.PaginePreparate(), 8);
        Contatore c(fermaDopo);
        QVERIFY(!r.PrepareReport(kMomento, &c));
        QCOMPARE(c.passi.size(), fermaDopo);
        QCOMPARE(r.PaginePreparate(), 0);
    }

    // A print to a PDF file stopped anywhere, before the first page, between pages or after the
    // last one before the file is closed, leaves no file: neither the one asked for nor a
    // temporary one, and a file that had that name stays as it was.
    void stoppedPrintLeavesNoFile_data()
    {
        QTest::addColumn<int>("fermaDopo");
        QTest::addColumn<bool>("esistente");
        QTest::newRow("before the first page") << 1 << false;
        QTest::newRow("after two pages") << 3 << false;
        QTest::newRow("all pages painted") << 9 << false;
        QTest::newRow("after two pages, over a file") << 3 << true;
        QTest::newRow("all pages painted, over a file") << 9 << true;
    }
    void stoppedPrintLeavesNoFile()
    {
        QFETCH(int, fermaDopo);
        QFETCH(bool, esistente);
        const QByteArray vecchio = "%PDF-1.4 the earlier print\n";
        if (esistente) {
            QFile f(m_destinazione);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(vecchio);
        }
        const QStringList prima = File();
        const Report r = StampeElenco::Riepilogo(
            u"RSSMRA80A01H501U"_s, Righe(400), u"Dal   01/01/2025   al   31/12/2025"_s, u"400"_s, kMomento);
        QCOMPARE(r.PaginePreparate(), 8);
        Contatore c(fermaDopo);
        QVERIFY(!StampaReport::Print(nullptr, r, c));
        QCOMPARE(c.passi.size(), fermaDopo);
        QCOMPARE(File(), prima);
        if (esistente) {
            QFile f(m_destinazione);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), vecchio);
        }
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // Printed with progress through the temporary name, the PDF is the same document as one
    // printed straight to the file without progress; it replaces an earlier file of that name
    // and leaves nothing else beside it.
    void printWithProgressIsTheSameDocument()
    {
        const Report r = StampeElenco::Riepilogo(
            u"RSSMRA80A01H501U"_s, Righe(150), u"Dal   01/01/2025   al   31/12/2025"_s, u"150"_s, kMomento);
        const QString diretto = m_amb->percorso(u"diretto.pdf"_s);
        {
            QPdfWriter w(diretto);
            r.Stampa(w);
        }
        {
            QFile f(m_destinazione);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        Contatore c;
        QVERIFY(StampaReport::Print(nullptr, r, c));
        QCOMPARE(c.passi.constLast(), (QPair<qint64, qint64>(3, 3)));
        QCOMPARE(File(), (QStringList {u"diretto.pdf"_s, u"stampa.pdf"_s}));
        const QStringList attese = Pdf::Pagine(diretto);
        QCOMPARE(attese.size(), 3);
        QCOMPARE(Pdf::Pagine(m_destinazione), attese);
        QVERIFY(attese.constLast().contains(u"TOTALE LAVORI SVOLTI:      150"_s));
    }

    // On screen: the dialog shows the pages as they are laid out and then as they are printed,
    // and "Annulla" stops the printing, leaves no file and says nothing.
    void annullaInTheDialogStopsThePrint()
    {
        DialogoAvanzamento::ImpostaAttesaPerProve(0);
        QWidget finestra;
        finestra.resize(400, 300);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        const QStringList righe = Righe(3000);
        const int pagine = StampeElenco::Ricerca(righe, kMomento).PaginePreparate();
        QVERIFY(pagine > 50);

        PremiAnnulla annulla(u"Stampa in corso"_s, u"dialogo_avanzamento.png"_s);
        const bool stampato = StampaReport::PreparaEStampa(&finestra,
            [&](Avanzamento *avanzamento) { return StampeElenco::Ricerca(righe, kMomento, avanzamento); });

        QVERIFY(annulla.premuto);
        QVERIFY(!stampato);
        QVERIFY2(File().isEmpty(), qPrintable(File().join(u", "_s)));
        QVERIFY(m_amb->messaggi.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        const QRegularExpression preparazione(u"^Preparazione della stampa: pagina (\\d+) di (\\d+)$"_s);
        const QRegularExpression stampa(u"^Stampa in corso: pagina (\\d+) di (\\d+)$"_s);
        QVERIFY2(annulla.testi.size() >= 2, qPrintable(annulla.testi.join(u" | "_s)));
        QVERIFY2(preparazione.match(annulla.testi.constFirst()).hasMatch(),
            qPrintable(annulla.testi.constFirst()));
        const QRegularExpressionMatch ultimo = stampa.match(annulla.testi.constLast());
        QVERIFY2(ultimo.hasMatch(), qPrintable(annulla.testi.constLast()));
        QCOMPARE(ultimo.captured(2).toInt(), pagine);
        QVERIFY(ultimo.captured(1).toInt() < pagine);
    }

    // The preview draws its pages with the same progress; "Annulla" there closes the preview, which
    // would otherwise pass some of the pages off as the whole document.
    void annullaInThePreviewClosesIt()
    {
        DialogoAvanzamento::ImpostaAttesaPerProve(0);
        const Report r = StampeElenco::Ricerca(Righe(3000), kMomento);
        AnteprimaReport anteprima(r);
        PremiAnnulla annulla;
        // A preview that did not close would wait here for ever: the test's own timeout tells.
        QTimer::singleShot(20000, &anteprima, &QDialog::accept);
        QCOMPARE(anteprima.exec(), int(QDialog::Rejected));
        QCOMPARE(
            annulla.testi.value(0), u"Preparazione della stampa: pagina 0 di %1"_s.arg(r.PaginePreparate()));
    }
};

QTEST_MAIN(TstAvanzamentoStampa)
#include "tst_avanzamentostampa.moc"
