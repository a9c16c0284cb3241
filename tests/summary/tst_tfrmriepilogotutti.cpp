/*
 * Tests the all-workers summary window end to end. Each test builds a fresh file environment and
 * writes worker cards and performance registers with Mese or RegistraVoci. It then opens the
 * window for March 2025 and compares what the window lists, totals, prints and exports with
 * figures the fixture computes on its own in tenths of an hour. Controls are found by object name
 * through c, which aborts the run if one is missing. Modal windows opened by the code under test
 * are caught by Osservatore, whose timer polls for them, so it must exist before the click that
 * opens them. init and cleanup reset static state that would otherwise carry from one test to the
 * next.
 */
#include "archive/archiviodipendenti.h"
#include "export/menuesportazione.h"
#include "print/stampareport.h"
#include "register/registrolavori.h"
#include "services/dialogoavanzamento.h"
#include "summary/tfrmmenuriepstraordinari.h"
#include "summary/tfrmriepilogotutti.h"
#include "summary/tfrmriepstraordinari.h"
#include "support/ambiente.h"
#include "support/lettori.h"
#include "support/pdf.h"
#include "support/registroprova.h"
#include "support/risponditorefile.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// Every test opens the window for this interval, the whole of March, so the entries dated 28/02
// and 01/04 fall just outside it.
const QString Inizio = u"01/03/2025"_s;
const QString Fine = u"31/03/2025"_s;
// Worker i belongs to Reparti.at(i % 3), so each reparto gets ten of the thirty workers: Cucina
// has 0, 3, …, 27 and Sala has 2, 5, …, 29.
const QStringList Reparti {u"Cucina"_s, u"Magazzino"_s, u"Sala"_s};
// Codice fiscale of the register written with no matching card in the archive; the window lists it
// as "(nessuna scheda)".
const QString SenzaScheda = u"NSSSCH70A01H501Z"_s;

QString Codice(int i)
{
    // Zero-padded to two digits so every code keeps its length: Codice(7) gives
    // "LVRLVR80A01H507Z".
    return u"LVRLVR80A01H5%1Z"_s.arg(i, 2, 10, QLatin1Char('0'));
}
QString Nome(int i)
{
    // The padding keeps text order equal to index order ("LAVORATORE 09" before "LAVORATORE 10"),
    // which the line-by-line checks rely on.
    return u"LAVORATORE %1"_s.arg(i, 2, 10, QLatin1Char('0'));
}

// Tenths of an hour as the program writes a number: "12", "9,5".
QString Decimi(qint64 d)
{
    // Integer division gives the whole hours and the remainder the one decimal after a comma: 86
    // gives "8,6", and 120 gives "12" with no ",0".
    return QString::number(d / 10) + (d % 10 ? u',' + QString::number(d % 10) : QString());
}

// A month of performances for 30 workers of three reparti, and one register without a card. Each
// worker has one entry on each side of March (never counted) and, but for the last one, entries
// on the first, the 15th (even workers only) and the last day. The expected figures are kept in
// tenths of an hour, apart from the program's arithmetic. Files are written in one piece each: a
// save synced to disk for each entry would make the fixture slow.
void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    // QVERIFY and QCOMPARE inside a helper return only from the helper; the failure is still
    // recorded, but the calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

void Registro(const QString &codice, const QList<TSchedaLavoro> &voci)
{
    // Entries are encoded and joined in the order given, so a register can hold dates out of order
    // on purpose.
    QByteArray dati;
    for (const TSchedaLavoro &v : voci)
        dati += v.Codifica();
    const auto percorso = RegistroLavori::PercorsoPer(codice);
    // PercorsoPer yields an optional path; when it is empty, nothing is written for this register.
    QVERIFY(percorso);
    Scrivi(*percorso, dati);
}

// Building a Mese writes the whole fixture to disk in its constructor. prestazioni and decimi
// keep, per worker index, the count of March entries and their hours in tenths, which Decimi and
// Prestazioni add up.
struct Mese
{
    QList<int> prestazioni;
    QList<qint64> decimi;

    Mese()
    {
        QByteArray archivio;
        for (int i = 0; i < 30; ++i) {
            TSchedaDipendente s;
            s.Dipendente = Nome(i);
            s.CodFisc = Codice(i);
            s.Reparto = Reparti.at(i % 3);
            s.Qualifica = i % 2 ? u"Cameriere"_s : u"Operaio"_s;
            archivio += s.Codifica();

            QList<TSchedaLavoro> voci {
                VoceLavoro(u"28/02/2025"_s, u"Prima"_s, u"100"_s, u"Sede"_s, u"8-12"_s)};
            int n = 0;
            qint64 d = 0;
            // Worker 29 gets no March entries, so it is the one left out of the list unless
            // chkSenzaPrestazioni is checked.
            if (i != 29) {
                // Dates out of order in the file: the workbook sorts them.
                voci.append(VoceLavoro(u"31/03/2025"_s, u"Chiusura"_s, u"0,1"_s, u"Sede"_s, u"17-18"_s));
                voci.append(VoceLavoro(
                    u"1/3/2025"_s, u"Apertura"_s, QString::number(i % 5 + 1), u"Sede"_s, u"8-12"_s));
                n += 2;
                // One tenth from the 31st plus whole hours from the 1st: worker 0 gets 1 + 10 = 11
                // tenths, and worker 4 gets 1 + 50 = 51.
                d += 1 + (i % 5 + 1) * 10;
                // Even workers add 7,5 hours on the 15th, so worker 0 ends with n = 3 and d = 86,
                // shown as "8,6".
                if (i % 2 == 0) {
                    voci.append(
                        VoceLavoro(u"15/03/2025"_s, u"Inventario"_s, u"7,5"_s, u"Magazzino"_s, u"9-17"_s));
                    ++n;
                    d += 75;
                }
            }
            // 01/04 is one day past Fine and must never be counted.
            voci.append(VoceLavoro(u"01/04/2025"_s, u"Dopo"_s, u"100"_s, u"Sede"_s, u"8-12"_s));
            Registro(Codice(i), voci);
            prestazioni.append(n);
            decimi.append(d);
        }
        // The card archive is written once, after the loop; SenzaScheda has no card in it.
        Scrivi(ArchivioDipendenti::PercorsoPredefinito(), archivio);
        // Its single 2,5-hour entry is the 25 tenths and the one performance that the unfiltered
        // totals add.
        Registro(SenzaScheda, {VoceLavoro(u"20/03/2025"_s, u"Consegna"_s, u"2,5"_s, u"Sede"_s, u"10-12"_s)});
    }

    qint64 Decimi(const QString &reparto = QString()) const
    {
        // With no reparto, the card-less register's 25 tenths are added, since it belongs to no
        // reparto. For the whole month, 29 one-tenth entries, 850 tenths from the 1st and 15 × 75
        // from the 15th make 2004; adding 25 gives 2029, shown as "202,9". For Cucina it is 10 +
        // 300 + 375 = 685, or "68,5".
        qint64 d = reparto.isEmpty() ? 25 : 0;
        for (int i = 0; i < 30; ++i) {
            if (reparto.isEmpty() || Reparti.at(i % 3) == reparto)
                d += decimi.at(i);
        }
        return d;
    }
    int Prestazioni(const QString &reparto = QString()) const
    {
        // Counts March entries the same way. Workers 0–28 give two each, and each even worker
        // gives one more: 58 + 15 = 73, and the card-less entry makes 74. Cucina alone has 20 + 5
        // = 25.
        int n = reparto.isEmpty() ? 1 : 0;
        for (int i = 0; i < 30; ++i) {
            if (reparto.isEmpty() || Reparti.at(i % 3) == reparto)
                n += prestazioni.at(i);
        }
        return n;
    }
};

// Runs `azione` on the modal window of type T as soon as it is shown, then closes it.
template<class T>
class Osservatore
{
public:
    // Must be built before the action that opens the window: the modal window runs its own event
    // loop, in which this timer keeps firing every 10 ms. pronto can hold off until the window has
    // finished loading. The lambda captures this, so the object must not be moved while it runs.
    explicit Osservatore(std::function<void(T *)> azione = {}, std::function<bool(T *)> pronto = {})
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, azione, pronto] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            // Until a modal window of type T is active and ready, each tick does nothing and the
            // timer keeps running.
            if (!w || (pronto && !pronto(w)))
                return;
            // Stopped first so the window is handled only once, even if azione or close runs the
            // event loop again.
            m_timer.stop();
            // Set before azione runs, so it records that the window appeared whatever azione does.
            aperto = true;
            if (azione)
                azione(w);
            // Closing ends the modal loop, so the call that opened the window returns to the test.
            w->close();
        });
        m_timer.start();
    }
    // Read by the test after the opening call returns; false means no matching window became
    // active and ready.
    bool aperto = false;

private:
    QTimer m_timer;
};

} // namespace

// init and cleanup run around each slot, so every test starts with an empty environment and no
// window.
class TstTfrmRiepilogoTutti : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteProva> m_amb;
    // Created per test, by Apri or directly, and destroyed in cleanup before the environment.
    std::unique_ptr<TfrmRiepilogoTutti> m_w;

    template<class T>
    T *c(const char *nome) const
    {
        // A missing control aborts the whole run with qFatal instead of failing one test, since
        // every caller dereferences the result at once.
        T *w = m_w->findChild<T *>(QLatin1String(nome));
        if (!w)
            qFatal("control %s missing", nome);
        return w;
    }
    QTableView *lista() const { return c<QTableView>("lstLavoratori"); }
    QString Testo(const char *etichetta) const { return c<QLabel>(etichetta)->text(); }

    // The cells of line `riga` as shown.
    QStringList Riga(int riga) const
    {
        // Reads every column through the model's display role, so figures come back as text in the
        // program's own format.
        QStringList celle;
        for (int col = 0; col < lista()->model()->columnCount(); ++col)
            celle.append(lista()->model()->index(riga, col).data().toString());
        return celle;
    }
    int RigaDi(const QString &codice) const
    {
        // Finds a line by the codice fiscale in column 1 and returns -1 if it is not listed, as
        // for worker 29 while the check box is off.
        for (int r = 0; r < lista()->model()->rowCount(); ++r) {
            if (lista()->model()->index(r, 1).data().toString() == codice)
                return r;
        }
        return -1;
    }

    void Apri()
    {
        // The interval is set before show, since the reading starts once the window is shown. The
        // QTRY checks then wait for the title and the first lines, so callers see a loaded list.
        // Because it waits for at least one line, a test with no data cannot use it.
        m_w = std::make_unique<TfrmRiepilogoTutti>();
        m_w->ImpostaIntervallo(Inizio, Fine);
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        QTRY_COMPARE(Testo("titIntervallo"), u"Dal   01/03/2025   al   31/03/2025"_s);
        QTRY_VERIFY(lista()->model()->rowCount() > 0);
    }

private slots:
    void init()
    {
        // A message given the wrong number of arguments says so on standard error.
        QTest::failOnWarning(QRegularExpression(u"QString::arg"_s));
        // A fresh environment per test; the messages the code shows are collected in
        // m_amb->messaggi and checked from there.
        m_amb = std::make_unique<AmbienteProva>();
        // The last search text is kept statically across windows, as trova checks, so it is
        // cleared to keep one test's search out of the next.
        TfrmRiepilogoTutti::DimenticaTestoRicordato();
    }

    void cleanup()
    {
        // Removes the print hook that stampa installs, so no later print writes to the file of a
        // finished test.
        StampaReport::ImpostaPerProve({});
        // The window is destroyed before the environment it was opened in.
        m_w.reset();
        m_amb.reset();
    }

    // The list, the totals, the check box and the reparto filter agree with figures computed
    // apart; the days on each side of the month never count.
    void elencoTotaliEFiltri()
    {
        const Mese mese;
        Apri();
        SalvaSchermata(m_w.get(), u"riepilogo_tutti"_s);
        QCOMPARE(m_w->windowTitle(), u"Orvalda - Riepilogo di tutti i lavoratori"_s);
        QVERIFY(m_w->windowState() & Qt::WindowMaximized);
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(m_w->focusWidget(), c<QLineEdit>("txtTrova"));

        // Worker 29 has nothing in March: listed only with the check box.
        QCOMPARE(lista()->model()->rowCount(), 30);
        // Twenty-nine workers plus the card-less register make the 30 lines, and worker 29's
        // codice is not among them.
        QCOMPARE(RigaDi(Codice(29)), -1);
        for (int i = 0; i < 29; ++i)
            QCOMPARE(Riga(i),
                QStringList({Nome(i), Codice(i), Reparti.at(i % 3), i % 2 ? u"Cameriere"_s : u"Operaio"_s,
                    QString::number(mese.prestazioni.at(i)), Decimi(mese.decimi.at(i))}));
        // The card-less register comes last, with no reparto or qualifica and its single 2,5-hour
        // entry.
        QCOMPARE(Riga(29),
            QStringList({u"(nessuna scheda)"_s, SenzaScheda, QString(), QString(), u"1"_s, u"2,5"_s}));
        QCOMPARE(Testo("lblLavoratori"), u"30 lavoratori"_s);
        // For the whole month these are "74 lavori svolti" and "202,9" hours.
        QCOMPARE(Testo("lblTrovate"), QString::number(mese.Prestazioni()) + u" lavori svolti"_s);
        QCOMPARE(Testo("lblTotOre"), Decimi(mese.Decimi()));
        // A screen reader hears the total, not only its name.
        QCOMPARE(c<QLabel>("lblTotOre")->accessibleDescription(), Decimi(mese.Decimi()));
        QCOMPARE(c<QLabel>("lblLavoratori")->accessibleDescription(), u"30 lavoratori"_s);
        // The unreadable-register label stays hidden when every register reads.
        QVERIFY(!c<QLabel>("lblIlleggibili")->isVisible());

        // Checking the box adds worker 29 with zero count and hours, so the hour total does not
        // change.
        c<QCheckBox>("chkSenzaPrestazioni")->click();
        QCOMPARE(lista()->model()->rowCount(), 31);
        QCOMPARE(Riga(RigaDi(Codice(29))).mid(4), QStringList({u"0"_s, u"0"_s}));
        QCOMPARE(Testo("lblLavoratori"), u"31 lavoratori"_s);
        QCOMPARE(Testo("lblTotOre"), Decimi(mese.Decimi()));

        auto *reparto = c<QComboBox>("cmbReparto");
        // One entry is "Tutti" and the rest come one per reparto in the data; the card-less
        // register's empty reparto adds none.
        QCOMPARE(reparto->count(), 4);
        QCOMPARE(reparto->itemText(0), u"Tutti"_s);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(reparto->itemText(k + 1), Reparti.at(k));
            // With the check box on, each reparto has ten lines, worker 29 included for Sala;
            // Cucina shows 25 lavori and "68,5".
            reparto->setCurrentIndex(k + 1);
            QCOMPARE(lista()->model()->rowCount(), 10);
            for (int r = 0; r < 10; ++r)
                QCOMPARE(Riga(r).at(2), Reparti.at(k));
            QCOMPARE(Testo("lblLavoratori"), u"10 lavoratori"_s);
            QCOMPARE(
                Testo("lblTrovate"), QString::number(mese.Prestazioni(Reparti.at(k))) + u" lavori svolti"_s);
            QCOMPARE(Testo("lblTotOre"), Decimi(mese.Decimi(Reparti.at(k))));
        }
        // Unchecking while Sala is still selected drops worker 29, leaving 9 lines; back on Tutti,
        // the 30 lines of the start return.
        c<QCheckBox>("chkSenzaPrestazioni")->click();
        QCOMPARE(lista()->model()->rowCount(), 9);
        reparto->setCurrentIndex(0);
        QCOMPARE(lista()->model()->rowCount(), 30);
    }

    // "Trova" goes from line to line holding the text and wraps round.
    void trova()
    {
        const Mese mese;
        Apri();
        auto *trova = c<QLineEdit>("txtTrova");
        QTest::keyClicks(trova, u"lavoratore 1"_s);
        QTest::mouseClick(c<QPushButton>("btnTrova"), Qt::LeftButton);
        QCOMPARE(lista()->currentIndex().row(), 10);
        QTest::mouseClick(c<QPushButton>("btnTrova"), Qt::LeftButton);
        QCOMPARE(lista()->currentIndex().row(), 11);
        trova->setText(u"sala operaio"_s);
        QTest::mouseClick(c<QPushButton>("btnTrova"), Qt::LeftButton);
        QCOMPARE(Riga(lista()->currentIndex().row()).at(0), Nome(2));
        // The remembered text is the last one searched, not the first.
        QCOMPARE(TfrmRiepilogoTutti::TestoRicordato(), u"sala operaio"_s);
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // From the keyboard and a screen reader: the list is one Tab stop, so Stampa and Esci are
    // reached without the mouse, and the interval is heard, not only its caption.
    void keyboardAndScreenReader()
    {
        const Mese mese;
        Apri();
        // The window is activated explicitly so keyboard focus and Tab moves reach it.
        QApplication::setActiveWindow(m_w.get());
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        VerificaUnaFermata(lista());
        auto *intervallo = c<QLabel>("titIntervallo");
        QCOMPARE(intervallo->accessibleName(), u"Intervallo selezionato"_s);
        QCOMPARE(intervallo->accessibleDescription(), u"Dal   01/03/2025   al   31/03/2025"_s);
    }

    // A wide window gives its width to the list, whose columns are first as wide as their texts:
    // a long qualifica is shown whole, and the buttons and totals keep to the window's edges.
    void listUsesTheWindowsWidth()
    {
        // A single worker with a long reparto and qualifica. No Mese is built, so this is the only
        // line.
        TSchedaDipendente s;
        s.Dipendente = u"BIANCHI ANNA"_s;
        s.CodFisc = u"BNCNNA80A41H501X"_s;
        s.Reparto = u"Laboratorio analisi"_s;
        s.Qualifica = u"Tecnico di laboratorio"_s;
        QVERIFY(ArchivioDipendenti().AggiungiScheda(s));
        RegistraVoci(s.CodFisc, {VoceLavoro(u"03/03/2025"_s, u"Analisi"_s, u"6"_s, u"Sede"_s, u"8-14"_s)});
        Apri();
        // The window opens maximized; it is restored to a normal state so that the size set next
        // is the one measured.
        m_w->setWindowState(Qt::WindowNoState);
        m_w->resize(1600, 900);
        QTRY_COMPARE(lista()->width(), 1600 - 40);
        SalvaSchermata(m_w.get(), u"riepilogo_tutti_largo"_s);
        QTRY_VERIFY(lista()->height() > 372);
        // No column may be narrower than its content's size hint, so no text is cut.
        for (int col = 0; col < lista()->model()->columnCount(); ++col)
            QVERIFY2(lista()->columnWidth(col)
                    >= static_cast<QAbstractItemView *>(lista())->sizeHintForColumn(col),
                qPrintable(QString::number(col)));
        // The rest of the width is shared by the columns, not left to the last one alone.
        int larghezze = 0;
        for (int col = 0; col < lista()->model()->columnCount(); ++col)
            larghezze += lista()->columnWidth(col);
        // The column widths add up exactly to the viewport, leaving no empty strip at the right.
        QCOMPARE(larghezze, lista()->viewport()->width());
        QVERIFY(lista()->columnWidth(5) < lista()->viewport()->width() / 3);
        QCOMPARE(c<QPushButton>("btnEsci")->geometry().right(), lista()->geometry().right());
        QCOMPARE(c<QLabel>("lblTotOre")->geometry().right() + 13, lista()->geometry().right());
        QVERIFY(c<QPushButton>("btnEsci")->geometry().top() > lista()->geometry().bottom());
        QCOMPARE(c<QPushButton>("btnStampa")->geometry().left(), lista()->geometry().left());
    }

    // The columns are sized with each text measured once a column: they come out as wide as with
    // every cell measured on its own, over lines whose texts repeat and differ in width.
    void columnWidthsAsMeasuredCellByCell()
    {
        const Mese mese;
        // Last in the list, each text longer than the ones above that begin as it does.
        TSchedaDipendente s;
        s.Dipendente = u"ZZZ LAVORATORE DAL NOME MOLTO PIÙ LUNGO"_s;
        s.CodFisc = u"ZZZLVR80A01H501W"_s;
        s.Reparto = Reparti.at(0) + u" e magazzino generale"_s;
        s.Qualifica = u"Operaio specializzato in impianti"_s;
        QVERIFY(ArchivioDipendenti().AggiungiScheda(s));
        // A four-digit hour figure, wider than any other in its column, together with the long
        // texts above.
        RegistraVoci(
            s.CodFisc, {VoceLavoro(u"03/03/2025"_s, u"Lavoro"_s, u"1234,25"_s, u"Sede"_s, u"8-14"_s)});
        Apri();
        m_w->setWindowState(Qt::WindowNoState);
        m_w->resize(1200, 700);
        QTRY_COMPARE(lista()->width(), 1200 - 40);
        // Toggles the check box twice to force a fresh sizing with whichever delegate is set, then
        // reads every column's width.
        const auto larghezze = [&] {
            // Listing the workers without performances and back sizes the columns again.
            c<QCheckBox>("chkSenzaPrestazioni")->click();
            c<QCheckBox>("chkSenzaPrestazioni")->click();
            QList<int> l;
            for (int col = 0; col < lista()->model()->columnCount(); ++col)
                l.append(lista()->columnWidth(col));
            return l;
        };
        const QList<int> ricordate = larghezze();
        // A plain QStyledItemDelegate measures each cell on its own and gives the reference
        // widths.
        QStyledItemDelegate semplice;
        QAbstractItemDelegate *proprio = lista()->itemDelegate();
        lista()->setItemDelegate(&semplice);
        const QList<int> unaAUna = larghezze();
        // The view does not own either delegate, so the window's own is put back before semplice
        // goes out of scope at the end of the function.
        lista()->setItemDelegate(proprio);
        QCOMPARE(ricordate, unaAUna);
        // Sizing once more with the window's delegate, after it has seen these texts, must still
        // give the same widths.
        QCOMPARE(larghezze(), ricordate);
    }

    // A double-click or Enter on a line opens that worker's own summary for the same interval,
    // whose figures are the line's.
    void doppioClicEInvio()
    {
        const Mese mese;
        Apri();
        // Worker 7 is listed with 2 lavori and 1 + 30 = 31 tenths, or "3,1"; the opened summary
        // must show those same figures.
        const int riga = RigaDi(Codice(7));
        QVERIFY(riga >= 0);
        const QStringList attesa = Riga(riga);
        QStringList visto;
        {
            // The observer exists before the clicks so it catches the summary while its modal loop
            // runs. The braces destroy it, and its timer, before the second observer is made.
            Osservatore<TfrmRiepStraordinari> oss([&visto](TfrmRiepStraordinari *r) {
                visto = QStringList {r->findChild<QLabel *>(u"titTipologia"_s)->text(),
                    r->findChild<QLabel *>(u"lblIntervallo"_s)->text(),
                    r->findChild<QLabel *>(u"lblTrovate"_s)->text(),
                    r->findChild<QLabel *>(u"lblTotCosti"_s)->text()};
            });
            const QRect rettangolo = lista()->visualRect(lista()->model()->index(riga, 0));
            // The single click selects the line before the double-click at the same point opens
            // it.
            QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, rettangolo.center());
            QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, rettangolo.center());
            // By the time the double-click returns, the observer has read and closed the summary.
            QVERIFY(oss.aperto);
        }
        // The summary's title shows the codice, with the same interval, and its count and hours
        // match columns 4 and 5 of the line.
        QCOMPARE(visto,
            QStringList({Codice(7), u"Dal   01/03/2025   al   31/03/2025"_s,
                attesa.at(4) + u" lavori svolti"_s, attesa.at(5)}));

        visto.clear();
        const int altra = RigaDi(SenzaScheda);
        // Enter acts on the current line, so the card-less register is made current and the list
        // is given focus before the key.
        lista()->setCurrentIndex(lista()->model()->index(altra, 0));
        lista()->setFocus();
        {
            Osservatore<TfrmRiepStraordinari> oss([&visto](TfrmRiepStraordinari *r) {
                visto = QStringList {r->findChild<QLabel *>(u"titTipologia"_s)->text(),
                    r->findChild<QLabel *>(u"lblTotCosti"_s)->text()};
            });
            QTest::keyClick(lista(), Qt::Key_Return);
            QVERIFY(oss.aperto);
        }
        QCOMPARE(visto, QStringList({SenzaScheda, u"2,5"_s}));
        // The all-workers window stays open after the single summary closes.
        QVERIFY(m_w->isVisible());
    }

    // The print: the interval in the title, a line per worker, the totals; read back from the PDF.
    void stampa()
    {
        const Mese mese;
        Apri();
        // Cucina limits the print to workers 0, 3, …, 27.
        c<QComboBox>("cmbReparto")->setCurrentText(u"Cucina"_s);
        const QString pdf = m_amb->percorso(u"riepilogo_tutti.pdf"_s);
        // The hook supplies the path the print writes to; cleanup removes it.
        StampaReport::ImpostaPerProve([pdf] { return std::optional<QString>(pdf); });
        QTest::mouseClick(c<QPushButton>("btnStampa"), Qt::LeftButton);
        // The confirmation is recorded; the PDF read next shows that the print went ahead.
        QCOMPARE(m_amb->ultimoMessaggio(),
            (QPair<Tipo, QString>(Tipo::Conferma, u"Si vuole stampare il presente riepilogo?"_s)));

        QStringList righe;
        for (const QString &p : Pdf::Pagine(pdf))
            righe += Pdf::Righe(p);
        QVERIFY(!righe.isEmpty());
        QCOMPARE(righe.first().simplified(),
            u"Riepilogo prestazioni di tutti i lavoratori dal 01/03/2025 al 31/03/2025 - reparto Cucina"_s);
        // Returns the first line that starts with the text once runs of spaces are collapsed, or
        // an empty string; names cannot clash since Nome pads to two digits.
        const auto riga = [&righe](const QString &inizio) {
            for (const QString &r : righe) {
                if (r.simplified().startsWith(inizio))
                    return r.simplified();
            }
            return QString();
        };
        // Steps of three visit exactly the Cucina workers: worker 0 must read "LAVORATORE 00
        // LVRLVR80A01H500Z Cucina Operaio 3 8,6".
        for (int i = 0; i < 30; i += 3) {
            if (i == 29)
                continue;
            QCOMPARE(riga(Nome(i)),
                Nome(i) + u' ' + Codice(i) + u" Cucina "_s + (i % 2 ? u"Cameriere "_s : u"Operaio "_s)
                    + QString::number(mese.prestazioni.at(i)) + u' ' + Decimi(mese.decimi.at(i)));
        }
        // Worker 1 is in Magazzino and must not be printed.
        QVERIFY(riga(Nome(1)).isEmpty());
        QCOMPARE(
            riga(u"INTERVALLO SELEZIONATO:"_s), u"INTERVALLO SELEZIONATO: Dal 01/03/2025 al 31/03/2025"_s);
        QCOMPARE(riga(u"REPARTO:"_s), u"REPARTO: Cucina"_s);
        // The Cucina totals are 10 workers, 25 lavori and 68,5 hours, as Mese computes.
        QCOMPARE(riga(u"TOTALE LAVORATORI:"_s), u"TOTALE LAVORATORI: 10"_s);
        QCOMPARE(riga(u"TOTALE LAVORI SVOLTI:"_s),
            u"TOTALE LAVORI SVOLTI: "_s + QString::number(mese.Prestazioni(u"Cucina"_s)));
        QCOMPARE(
            riga(u"TOTALE ORE DI LAVORO:"_s), u"TOTALE ORE DI LAVORO: "_s + Decimi(mese.Decimi(u"Cucina"_s)));
        QVERIFY(riga(u"Stampa eseguita in data"_s).size() > 0);
    }

    // Nothing to print: the warning, no question.
    void stampaVuota()
    {
        // Without Mese there is no register, so Apri cannot be used, because it waits for a line
        // that never comes; CaricaRiepilogo is called directly instead.
        m_w = std::make_unique<TfrmRiepilogoTutti>();
        m_w->ImpostaIntervallo(Inizio, Fine);
        m_w->show();
        m_w->CaricaRiepilogo();
        QCOMPARE(lista()->model()->rowCount(), 0);
        QCOMPARE(Testo("lblTotOre"), u"0"_s);
        QTest::mouseClick(c<QPushButton>("btnStampa"), Qt::LeftButton);
        // The only message is the warning; no confirmation is asked.
        QCOMPARE(m_amb->messaggi,
            (QList<QPair<Tipo, QString>> {{Tipo::Avviso,
                u"Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."_s}}));
    }

    // The workbook: "Riepilogo" with the lines and a SUM row whose cached values are the screen's
    // totals; "Prestazioni" with every performance by name and date, which add up to the same.
    void cartellaDiLavoro()
    {
        const Mese mese;
        Apri();
        const QString xlsx = m_amb->percorso(u"mese.xlsx"_s);
        // RisponditoreFile answers the save dialog with xlsx; the export is reached through the
        // MenuEsportazione held by the list.
        RisponditoreFile file;
        file.risposte = {xlsx};
        lista()->findChild<MenuEsportazione *>()->Esporta(MenuEsportazione::Formato::Excel);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Informazione);

        // Each cell is an object whose fields the checks below read: v for the value, t for its
        // type, and c for a formula's cached result.
        const QJsonObject riepilogo = Lettori::LeggiXlsx(xlsx, 0);
        QVERIFY2(!riepilogo.contains(u"errore"_s), qPrintable(riepilogo.value(u"errore"_s).toString()));
        QCOMPARE(riepilogo.value(u"sheets"_s).toArray(),
            QJsonArray({u"Riepilogo"_s, u"Prestazioni"_s, u"Limite 400 giornate"_s}));
        const QJsonArray righe = riepilogo.value(u"rows"_s).toArray();
        // The header is found by its first cell, whatever title lines come before it.
        int intestazione = -1;
        for (int r = 0; r < righe.size(); ++r) {
            const QJsonValue prima = righe.at(r).toArray().at(0);
            if (prima.isObject() && prima.toObject().value(u"v"_s).toString() == u"Lavoratore"_s)
                intestazione = r;
        }
        QVERIFY(intestazione >= 0);
        // 30 lines, then the totals.
        QCOMPARE(righe.size(), intestazione + 1 + 30 + 1);
        // The first data line is worker 0, with its hours stored as the number 8.6, not as text.
        const QJsonArray primo = righe.at(intestazione + 1).toArray();
        QCOMPARE(primo.at(0).toObject().value(u"v"_s).toString(), Nome(0));
        QCOMPARE(primo.at(5).toObject().value(u"t"_s).toString(), u"number"_s);
        QVERIFY(primo.at(5).toObject().value(u"v"_s).toDouble() == mese.decimi.at(0) / 10.0);
        const QJsonArray totali = righe.last().toArray();
        QCOMPARE(totali.at(0).toObject().value(u"v"_s).toString(), u"Totale"_s);
        const QJsonObject sommaOre = totali.at(5).toObject();
        QCOMPARE(sommaOre.value(u"t"_s).toString(), u"formula"_s);
        // Sheet rows count from 1, so a header at index h is row h + 1 and the 30 lines are rows h
        // + 2 to h + 31; with h = 3 this is F5:F34.
        QCOMPARE(sommaOre.value(u"v"_s).toString(),
            u"=SUM(F%1:F%2)"_s.arg(intestazione + 2).arg(intestazione + 31));
        // An exact comparison: 2029 / 10.0 must equal the cached value, and rounding that value
        // back to tenths must give the screen's "202,9".
        QVERIFY(sommaOre.value(u"c"_s).toDouble() == mese.Decimi() / 10.0);
        QCOMPARE(Decimi(std::llround(sommaOre.value(u"c"_s).toDouble() * 10)), Testo("lblTotOre"));
        // The count column's total caches 74 performances and carries the format "#,##0".
        QCOMPARE(totali.at(4).toObject().value(u"c"_s).toInt(), mese.Prestazioni());
        QCOMPARE(totali.at(4).toObject().value(u"f"_s).toString(), u"#,##0"_s);

        const QJsonObject prestazioni = Lettori::LeggiXlsx(xlsx, 1);
        const QJsonArray voci = prestazioni.value(u"rows"_s).toArray();
        QCOMPARE(voci.at(0).toArray().at(2).toObject().value(u"v"_s).toString(), u"Data"_s);
        // One header line, then one line per March entry: 74 entries, so 75 rows.
        QCOMPARE(voci.size(), 1 + mese.Prestazioni());
        qint64 decimi = 0;
        QStringList ordine;
        for (int r = 1; r < voci.size(); ++r) {
            const QJsonArray v = voci.at(r).toArray();
            QCOMPARE(v.at(2).toObject().value(u"t"_s).toString(), u"date"_s);
            QCOMPARE(v.at(6).toObject().value(u"t"_s).toString(), u"number"_s);
            // Each hour value is rounded to tenths before adding, so the sum is compared in
            // integers, free of floating-point drift.
            decimi += std::llround(v.at(6).toObject().value(u"v"_s).toDouble() * 10);
            ordine.append(v.at(0).toObject().value(u"v"_s).toString() + u' '
                + v.at(2).toObject().value(u"v"_s).toString());
        }
        QCOMPARE(decimi, mese.Decimi());
        // By name, then by date though the file holds the 31st before the 1st.
        QCOMPARE(ordine.mid(0, 4),
            QStringList({Nome(0) + u" 2025-03-01"_s, Nome(0) + u" 2025-03-15"_s, Nome(0) + u" 2025-03-31"_s,
                Nome(1) + u" 2025-03-01"_s}));
        QCOMPARE(ordine.last(), u"(nessuna scheda) 2025-03-20"_s);
    }

    // "Annulla" on the progress window stops the reading: the user is told and the screen
    // closes, listing nothing.
    void interruzione()
    {
        const Mese mese;
        // The window appears at once instead of after half a second.
        DialogoAvanzamento::ImpostaAttesaPerProve(0);
        // The guard puts the delay back even when a check returns early, so later tests see the
        // normal delay.
        const auto ripristina = qScopeGuard([] { DialogoAvanzamento::ImpostaAttesaPerProve(-1); });
        m_w = std::make_unique<TfrmRiepilogoTutti>();
        m_w->ImpostaIntervallo(Inizio, Fine);
        QTimer premi;
        // An interval of 0 polls on every pass of the event loop, including the passes the reading
        // makes while the progress window is up.
        premi.setInterval(0);
        connect(&premi, &QTimer::timeout, this, [this, &premi] {
            if (auto *avanzamento = m_w->findChild<QProgressDialog *>(u"dlgAvanzamento"_s)) {
                // 31 registers, the 30 workers plus the card-less one, with the label still at 0
                // when cancel is pressed.
                QCOMPARE(avanzamento->labelText(), u"Lettura registri: 0 di 31"_s);
                // Stopped so cancel is clicked only once.
                premi.stop();
                QPushButton *annulla = avanzamento->findChild<QPushButton *>();
                QVERIFY(annulla);
                QCOMPARE(annulla->text(), u"Annulla"_s);
                annulla->click();
            }
        });
        premi.start();
        m_w->show();
        // Cancelling closes the window by itself, with no action from the test.
        QTRY_VERIFY(!m_w->isVisible());
        QCOMPARE(m_amb->messaggi,
            (QList<QPair<Tipo, QString>> {{Tipo::Semplice,
                u"Lettura dei registri interrotta: il riepilogo di tutti i lavoratori non è stato calcolato."_s}}));
        QCOMPARE(lista()->model()->rowCount(), 0);
    }

    // A damaged register and a folder under a register's name are named in one message after the
    // list, marked on their lines and left out of the totals; a file whose name holds no codice
    // fiscale is skipped and named too. The rest still adds up.
    void oneUnreadableRegister()
    {
        const Mese mese;
        // "3/13/2025" puts 13 where the other entries have the month, which makes the register
        // unreadable; it has no card, so the message names it "(nessuna scheda)".
        RegistraVoci(
            u"DNNGGT80A01H501Q"_s, {VoceLavoro(u"3/13/2025"_s, u"Rovinata"_s, u"4"_s, u"Sede"_s, u"8-12"_s)});
        Apri();
        // Exactly one warning is shown, naming the one register.
        QCOMPARE(m_amb->messaggi,
            (QList<QPair<Tipo, QString>> {{Tipo::Avviso,
                u"Attenzione: 1 registro delle prestazioni non può essere letto: il lavoratore è segnato "
                u"nell'elenco con \"(registro illeggibile)\" ed è escluso dai totali:\n"
                u"(nessuna scheda) (C.F. DNNGGT80A01H501Q)"_s}}));
        QCOMPARE(Testo("lblIlleggibili"), u"1 registro illeggibile, escluso dai totali"_s);
    }

    void registroDanneggiato()
    {
        const Mese mese;
        // The good entry of 02/03 comes first, yet the whole register is left out: the totals
        // below still equal Mese's.
        RegistraVoci(u"DNNGGT80A01H501Q"_s,
            {VoceLavoro(u"02/03/2025"_s, u"Buona"_s, u"4"_s, u"Sede"_s, u"8-12"_s),
                VoceLavoro(u"3/13/2025"_s, u"Rovinata"_s, u"4"_s, u"Sede"_s, u"8-12"_s)});
        const QString cartella = RegistroLavori::Cartella();
        // A folder with a register's name counts as one more unreadable register.
        QVERIFY(QDir().mkpath(cartella + u"Lavori_Dipendente_CF_CRTLLA80A01H501B.pro"_s));
        // An empty file whose name holds no codice fiscale is skipped and named separately in the
        // same message.
        QFile copia(cartella + u"Lavori_Dipendente_CF_copia.pro"_s);
        QVERIFY(copia.open(QIODevice::WriteOnly));
        copia.close();

        Apri();
        SalvaSchermata(m_w.get(), u"riepilogo_tutti_illeggibili"_s);
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->messaggi.first().first, Tipo::Avviso);
        QCOMPARE(m_amb->messaggi.first().second,
            u"Attenzione: 2 registri delle prestazioni non possono essere letti: i lavoratori sono segnati "
            u"nell'elenco con \"(registro illeggibile)\" e sono esclusi dai totali:\n"
            u"(nessuna scheda) (C.F. CRTLLA80A01H501B)\n(nessuna scheda) (C.F. DNNGGT80A01H501Q)"
            u"\n\r\n\r1 file della cartella Archivio_Lavori non ha per nome un codice fiscale ed è stato "
            u"ignorato:\nLavori_Dipendente_CF_copia.pro"_s);
        const int riga = RigaDi(u"DNNGGT80A01H501Q"_s);
        QVERIFY(riga >= 0);
        // The damaged register's line has an empty count and the marker in the hours column.
        QCOMPARE(Riga(riga).mid(4), QStringList({QString(), u"(registro illeggibile)"_s}));
        QCOMPARE(Testo("lblIlleggibili"), u"2 registri illeggibili, esclusi dai totali"_s);
        QVERIFY(c<QLabel>("lblIlleggibili")->isVisible());
        // Still 30: the two marked lines are not counted as workers.
        QCOMPARE(Testo("lblLavoratori"), u"30 lavoratori"_s);
        QCOMPARE(Testo("lblTotOre"), Decimi(mese.Decimi()));
    }

    // The added button on the request: after "Visualizza riepilogo" in the Tab order, the same
    // checks without the codice fiscale, and the screen for the interval typed.
    void dallaRichiesta_data()
    {
        // campi holds the codice fiscale, then the day, month and year of the start, then those of
        // the end; an empty messaggio means the summary must open.
        QTest::addColumn<QStringList>("campi");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("no codice fiscale needed") << QStringList {QString(), u"01"_s, u"Marzo"_s, u"2025"_s,
            u"31"_s, u"Marzo"_s, u"2025"_s} << QString();
        QTest::newRow("start day missing")
            << QStringList {QString(), QString(), u"Marzo"_s, u"2025"_s, u"31"_s, u"Marzo"_s, u"2025"_s}
            << u"Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata."_s;
        // A codice fiscale is filled in here, yet the four-digit check on the end year still
        // applies.
        QTest::newRow("end year of three digits")
            << QStringList {u"RSSMRA80A01H501U"_s, u"01"_s, u"Marzo"_s, u"2025"_s, u"31"_s, u"Marzo"_s,
                   u"202"_s}
            << u"Attenzione: indicare l'anno solare di fine intervallo utilizzando quattro cifre."_s;
        // Each field is well formed, but 31 April does not exist, so the check on the date itself
        // gives its own message.
        QTest::newRow("31 April") << QStringList {QString(), u"31"_s, u"Aprile"_s, u"2025"_s, u"31"_s,
            u"Maggio"_s, u"2025"_s}
                                  << u"Attenzione: la data 31/04/2025 di inizio intervallo non "
                                     u"esiste.\n\r\n\rPer poter visualizzare il "
                                     u"riepilogo è necessario indicare una data valida."_s;
        QTest::newRow("end before start")
            << QStringList {QString(), u"10"_s, u"Maggio"_s, u"2025"_s, u"09"_s, u"Maggio"_s, u"2025"_s}
            << u"Attenzione: la data di fine intervallo (09/05/2025) non può essere anteriore a quella di "
               u"inizio intervallo (10/05/2025).\n\r\n\rPer poter visualizzare il riepilogo è necessario "
               u"indicare un intervallo di tempo valido."_s;
    }

    void dallaRichiesta()
    {
        QFETCH(QStringList, campi);
        QFETCH(QString, messaggio);
        const Mese mese;
        // The fixture is written before the request form opens, so the summary it launches has
        // data to load.
        TfrmMenuRiepStraordinari richiesta;
        richiesta.show();
        QVERIFY(QTest::qWaitForWindowExposed(&richiesta));
        SalvaSchermata(&richiesta, u"richiesta_con_tutti"_s);

        const QStringList catena = CatenaTab(&richiesta);
        // The new button follows btnVisualizza directly in the Tab chain.
        QCOMPARE(catena.indexOf(u"btnRiepilogoTutti"_s), catena.indexOf(u"btnVisualizza"_s) + 1);
        auto *pulsante = richiesta.findChild<QPushButton *>(u"btnRiepilogoTutti"_s);
        QCOMPARE(pulsante->text(), u"Riepilogo di tutti i lavoratori"_s);

        richiesta.findChild<QLineEdit *>(u"txtCliente"_s)->setText(campi[0]);
        richiesta.findChild<QComboBox *>(u"txtGiornoInizio"_s)->setEditText(campi[1]);
        richiesta.findChild<QComboBox *>(u"txtMeseInizio"_s)->setEditText(campi[2]);
        richiesta.findChild<QLineEdit *>(u"txtAnnoInizio"_s)->setText(campi[3]);
        richiesta.findChild<QComboBox *>(u"txtGiornoFine"_s)->setEditText(campi[4]);
        richiesta.findChild<QComboBox *>(u"txtMeseFine"_s)->setEditText(campi[5]);
        richiesta.findChild<QLineEdit *>(u"txtAnnoFine"_s)->setText(campi[6]);

        QString intervallo, totale;
        // pronto waits for loaded lines before the labels are read, so the totals are the ones
        // after the reading.
        Osservatore<TfrmRiepilogoTutti> oss(
            [&](TfrmRiepilogoTutti *w) {
                intervallo = w->findChild<QLabel *>(u"titIntervallo"_s)->text();
                totale = w->findChild<QLabel *>(u"lblTotOre"_s)->text();
            },
            [](TfrmRiepilogoTutti *w) { return w->findChild<QTableView *>()->model()->rowCount() > 0; });
        QTest::mouseClick(pulsante, Qt::LeftButton);
        if (messaggio.isEmpty()) {
            QVERIFY(oss.aperto);
            QVERIFY(m_amb->messaggi.isEmpty());
            QCOMPARE(intervallo, u"Dal   01/03/2025   al   31/03/2025"_s);
            QCOMPARE(totale, Decimi(mese.Decimi()));
        } else {
            // Gives the 10 ms observer time to catch a window that must not open.
            QTest::qWait(30);
            QVERIFY(!oss.aperto);
            // Exactly the one message of this row, with no summary after it.
            QCOMPARE(m_amb->messaggi.size(), 1);
            QCOMPARE(m_amb->messaggi.first().second, messaggio);
        }
    }
};

int main(int argc, char **argv)
{
    // Set up before the QApplication and kept until the run ends.
    const auto schermo = SchermoDaPortatile();
    QApplication app(argc, argv);
    TstTfrmRiepilogoTutti t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_tfrmriepilogotutti.moc"
