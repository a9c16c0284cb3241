/*
 * Checks the window that summarises one fiscal code's work entries over a date interval: each case
 * registers entries, builds the window, calls ImpostaRichiesta, shows it, then reads its labels,
 * list rows, selection and the message boxes recorded by AmbienteProva. The labels keep their
 * placeholders until the window is shown, so ImpostaRichiesta must come before Mostra. init gives
 * each case a fresh environment and forgets the remembered find text, and cleanup tears the
 * environment down. Case by case, the tests cover the interval filter, the total, the help window,
 * find, unreadable entries, a register that cannot be opened, and closing.
 */
#include "summary/tfrmriepstraordinari.h"
#include "support/ambiente.h"
#include "support/registroprova.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// The code under which every case registers its entries and asks for the summary.
const QString CF = u"VRDGPP70C15L219K"_s;

// Place and time are fixed, so cases differ only in date, activity and hours.
TSchedaLavoro Voce(const QString &data, const QString &attivita, const QString &ore)
{
    return VoceLavoro(data, attivita, ore, u"Cantiere di via Roma"_s, u"7:30 - 12:30"_s);
}

} // namespace

class TstTfrmRiepStraordinari : public QObject
{
    Q_OBJECT

private:
    // Built in init and reset in cleanup, so each case's message and opener recorders start empty
    // and are removed before the next case.
    std::unique_ptr<AmbienteProva> m_amb;

    // Reads column 0 of every model row in model order, which is the order the window listed the
    // entries.
    static QStringList Righe(TfrmRiepStraordinari &r)
    {
        const auto *m = r.findChild<QTableView *>(u"lstRecords"_s)->model();
        QStringList out;
        for (int i = 0; i < m->rowCount(); ++i)
            out.append(m->index(i, 0).data().toString());
        return out;
    }
    static QString Testo(TfrmRiepStraordinari &r, const QString &nome)
    {
        return r.findChild<QLabel *>(nome)->text();
    }
    // Returns -1 when nothing is selected, otherwise the first selected row.
    static int Selezionata(TfrmRiepStraordinari &r)
    {
        const auto rows = r.findChild<QTableView *>(u"lstRecords"_s)->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.constFirst().row();
    }
    // Clears the field first so the typed text replaces the previous search instead of being
    // appended to it.
    static void Trova(TfrmRiepStraordinari &r, const QString &testo)
    {
        auto *txt = r.findChild<QLineEdit *>(u"txtTrova"_s);
        txt->clear();
        QTest::keyClicks(txt, testo);
        QTest::mouseClick(r.findChild<QPushButton *>(u"btnTrova"_s), Qt::LeftButton);
    }
    // Waits until the window is active, so the focus widget checked afterwards belongs to it.
    static void Mostra(TfrmRiepStraordinari &r)
    {
        r.show();
        QApplication::setActiveWindow(&r);
        QVERIFY(QTest::qWaitForWindowActive(&r));
    }
    // The offscreen screen is smaller than a desktop's: grab the window at its designed size.
    static void Fotografa(TfrmRiepStraordinari &r, const QString &nome)
    {
        // Leaves the maximized state first; otherwise the resize below would not give the designed
        // size.
        r.setWindowState(Qt::WindowNoState);
        r.resize(1016, 713);
        SalvaSchermata(&r, nome);
    }

private slots:
    void init()
    {
        // A new temporary program folder and fresh recorders for every case.
        m_amb = std::make_unique<AmbienteProva>();
        // Each case starts as a new run of the program, whatever ran before it.
        TfrmRiepStraordinari::DimenticaTestoRicordato();
    }
    void cleanup() { m_amb.reset(); }

    void showsTheSummaryOfTheInterval()
    {
        // Inside 01/03–31/03 fall voci[1] (3 h), voci[2] (0 h), voci[3] (4 h) and voci[5] (8 h);
        // 28/02 and 01/04 fall outside. The interval includes both ends, and "5/3/2025" is read
        // without leading zeros.
        const QList<TSchedaLavoro> voci {Voce(u"28/02/2025"_s, u"Montaggio ponteggi"_s, u"5"_s),
            Voce(u"01/03/2025"_s, u"Montaggio ponteggi"_s, u"3"_s),
            Voce(u"5/3/2025"_s, u"Intonaco"_s, u"0"_s),
            Voce(u"31/03/2025"_s, u"Smontaggio ponteggi"_s, u"4"_s),
            Voce(u"01/04/2025"_s, u"Pulizia"_s, u"2"_s), Voce(u"15/03/2025"_s, u"Verniciatura"_s, u"8"_s)};
        RegistraVoci(CF, voci);

        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        // Before showing, the labels still hold their placeholders.
        QCOMPARE(Testo(r, u"lblIntervallo"_s), u"Dal gg/mm/aaaa al gg/mm/aaaa"_s);
        QCOMPARE(Testo(r, u"lblTrovate"_s), u"0 lavori svolti"_s);
        Mostra(r);

        QCOMPARE(r.windowTitle(), u" Orvalda - Riepilogo Ore di Lavoro"_s);
        QVERIFY(r.windowState() & Qt::WindowMaximized);
        QCOMPARE(Testo(r, u"titTipologia"_s), CF);
        // Rows follow register order, not date order: 15/03 comes after 31/03.
        QCOMPARE(Righe(r),
            (QStringList {
                RigaLavoro(voci[1]), RigaLavoro(voci[2]), RigaLavoro(voci[3]), RigaLavoro(voci[5])}));
        QCOMPARE(Testo(r, u"lblIntervallo"_s), u"Dal   01/03/2025   al   31/03/2025"_s);
        // The zero-hour entry still counts as a job: four entries, and 3 + 0 + 4 + 8 gives the
        // total of 15.
        QCOMPARE(Testo(r, u"lblTrovate"_s), u"4 lavori svolti"_s);
        QCOMPARE(Testo(r, u"lblTotCosti"_s), u"15"_s);
        QCOMPARE(QApplication::focusWidget(), r.findChild<QLineEdit *>(u"txtTrova"_s));
        QCOMPARE(Selezionata(r), -1);
        QVERIFY(m_amb->messaggi.isEmpty());

        auto *lista = r.findChild<QTableView *>(u"lstRecords"_s);
        const QModelIndex prima = lista->model()->index(0, 0);
        QCOMPARE(lista->model()->columnCount(), 1);
        QCOMPARE(lista->columnWidth(0), 1600);
        QVERIFY(!lista->horizontalHeader()->isVisible() && !lista->verticalHeader()->isVisible());
        QCOMPARE(prima.data(Qt::FontRole).value<QFont>().family(), u"Courier New"_s);
        QCOMPARE(lista->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(lista->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The 1600-pixel column is wider than the view, so the horizontal bar has somewhere to
        // scroll.
        QVERIFY(lista->horizontalScrollBar()->maximum() > 0);

        // "Stampa riepilogo" is there and usable, and reached from the list with Tab.
        QVERIFY(r.findChild<QPushButton *>(u"btnStampa"_s)->isEnabled());
        VerificaUnaFermata(lista);
        Fotografa(r, u"riepilogo"_s);
    }

    void totalIsShownWhole_data()
    {
        QTest::addColumn<QStringList>("ore");
        QTest::addColumn<QString>("totale");
        // Totals are the sum of the hours, e.g. 999999 + 1 = 1000000, and 99999,75 + 1 = 100000,75
        // with the decimal comma kept.
        QTest::newRow("short total at the designed size") << QStringList {u"3"_s, u"4"_s} << u"7"_s;
        QTest::newRow("seven digits") << QStringList {u"999999"_s, u"1"_s} << u"1000000"_s;
        QTest::newRow("decimals from elsewhere") << QStringList {u"99999,75"_s, u"1"_s} << u"100000,75"_s;
        QTest::newRow("fifteen digits") << QStringList {u"1234567890123,5"_s} << u"1234567890123,5"_s;
    }

    // A right-aligned total too wide for its label would lose its leading digits.
    void totalIsShownWhole()
    {
        QFETCH(QStringList, ore);
        QFETCH(QString, totale);
        QList<TSchedaLavoro> voci;
        for (const QString &o : ore)
            voci.append(Voce(u"10/03/2025"_s, u"Trasporto"_s, o));
        RegistraVoci(CF, voci);
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        Mostra(r);
        auto *etichetta = r.findChild<QLabel *>(u"lblTotCosti"_s);
        QCOMPARE(etichetta->text(), totale);
        // The total must fit the label's contents area at whatever font the label ends up with.
        QVERIFY(etichetta->fontMetrics().horizontalAdvance(totale) <= etichetta->contentsRect().width());
        // Only totals of at most seven characters must keep the 20-point font; longer ones are
        // checked just for fitting.
        if (totale.size() <= 7)
            QCOMPARE(etichetta->font().pointSize(), 20);
        if (totale == u"100000,75"_s)
            Fotografa(r, u"riepilogo_totale_lungo"_s);
    }

    // The help picture opens the help viewer on the summary's topic, over the summary.
    void helpOpensOnTheSummaryTopic()
    {
        RegistraVoci(CF, {});
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        Mostra(r);
        QString classe, titolo;
        // A zero-delay timer runs inside the modal loop started by the click below; it reads the
        // help window and closes it, and without the close the click would never return.
        QTimer::singleShot(0, &r, [&] {
            QWidget *modale = QApplication::activeModalWidget();
            QVERIFY(modale);
            classe = QString::fromLatin1(modale->metaObject()->className());
            titolo = modale->findChild<QLabel *>(u"lblTitolo"_s)->text();
            QTest::mouseClick(modale->findChild<QPushButton *>(u"btnChiudi"_s), Qt::LeftButton);
        });
        QTest::mouseClick(r.findChild<QToolButton *>(u"imgGuida"_s), Qt::LeftButton);
        QCOMPARE(classe, u"TfrmGuida"_s);
        QCOMPARE(titolo, u"App Riepilogo Ore di Lavoro"_s);
        QVERIFY(r.isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void emptySummary()
    {
        // The only entry is from 2024, outside the 2025 interval.
        RegistraVoci(CF, {Voce(u"01/01/2024"_s, u"Pulizia"_s, u"3"_s)});
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/01/2025"_s, u"31/12/2025"_s);
        Mostra(r);
        QCOMPARE(Righe(r), QStringList {});
        QCOMPARE(Testo(r, u"lblTrovate"_s), u"0 lavori svolti"_s);
        QCOMPARE(Testo(r, u"lblTotCosti"_s), u"0"_s);
        QCOMPARE(Testo(r, u"lblIntervallo"_s), u"Dal   01/01/2025   al   31/12/2025"_s);

        // Searching an empty list gives exactly one simple message and nothing else.
        Trova(r, u"pulizia"_s);
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->ultimoMessaggio(),
            qMakePair(Tipo::Semplice, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s));
    }

    void noCodiceFiscale()
    {
        TfrmRiepStraordinari r;
        // A blank code shows "- - -" as the title.
        r.ImpostaRichiesta(u"  "_s, u"01/01/2025"_s, u"31/12/2025"_s);
        Mostra(r);
        QCOMPARE(Testo(r, u"titTipologia"_s), u"- - -"_s);
    }

    void unreadableEntryIsNamedAndStopsTheSummary()
    {
        // 31/02/2025 is not a date; it is the second entry of the register.
        RegistraVoci(CF,
            {Voce(u"02/03/2025"_s, u"Montaggio"_s, u"3"_s), Voce(u"31/02/2025"_s, u"Intonaco"_s, u"4"_s),
                Voce(u"03/03/2025"_s, u"Pulizia"_s, u"5"_s)});
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        Mostra(r);
        // QTRY waits for the message, which may arrive after the window is shown.
        QTRY_COMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Avviso);
        QCOMPARE(m_amb->ultimoMessaggio().second,
            u"Attenzione: la prestazione n. 2 del registro non può essere letta (data \"31/02/2025\", "
            u"attività \"Intonaco\", totale ore \"4\").\n\r\n\rIl riepilogo si è fermato a questa "
            u"prestazione: "
            u"l'elenco non è completo e il totale delle ore non è stato calcolato."_s);
        // Only the entry before the unreadable one is listed, and the total, interval and count
        // labels stay at their starting values.
        QCOMPARE(Righe(r).size(), 1);
        QCOMPARE(Testo(r, u"lblTotCosti"_s), u"0"_s);
        QCOMPARE(Testo(r, u"lblIntervallo"_s), u"Dal gg/mm/aaaa al gg/mm/aaaa"_s);
        QCOMPARE(Testo(r, u"lblTrovate"_s), u"0 lavori svolti"_s);
    }

    void registerThatCannotBeOpenedIsReported()
    {
        TfrmRiepStraordinari r;
        // A code for which the register cannot be opened gives one simple message, and the total
        // and count stay at zero.
        r.ImpostaRichiesta(u"AB/CD"_s, u"01/03/2025"_s, u"31/03/2025"_s);
        Mostra(r);
        QTRY_COMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->ultimoMessaggio(),
            qMakePair(Tipo::Semplice, u"Attenzione: il file di archivio non risulta accessibile."_s));
        QCOMPARE(Testo(r, u"lblTotCosti"_s), u"0"_s);
        QCOMPARE(Testo(r, u"lblTrovate"_s), u"0 lavori svolti"_s);
    }

    void findRemembersItsTextAcrossWindows()
    {
        // "mar" matches rows 0 and 3 whatever their case; "Intonaco" and the others do not.
        RegistraVoci(CF,
            {Voce(u"01/03/2025"_s, u"Marciapiede"_s, u"1"_s), Voce(u"02/03/2025"_s, u"Intonaco"_s, u"1"_s),
                Voce(u"03/03/2025"_s, u"Pulizia"_s, u"1"_s),
                Voce(u"04/03/2025"_s, u"Smontaggio MARMI"_s, u"1"_s),
                Voce(u"05/03/2025"_s, u"Pittura"_s, u"1"_s)});
        {
            TfrmRiepStraordinari r;
            r.ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
            Mostra(r);
            Trova(r, u"mar"_s);
            QCOMPARE(Selezionata(r), 0); // a new text tests the first line first
            // Pressing Trova again with the same text moves on from row 0 to row 3, and the next
            // press wraps back to row 0.
            QTest::mouseClick(r.findChild<QPushButton *>(u"btnTrova"_s), Qt::LeftButton);
            QCOMPARE(Selezionata(r), 3);
            QTest::mouseClick(r.findChild<QPushButton *>(u"btnTrova"_s), Qt::LeftButton);
            QCOMPARE(Selezionata(r), 0);
            Trova(r, u"nessuno"_s);
            QCOMPARE(Selezionata(r), 0); // nothing found: the selection stays
            // A text differing only in case counts as new, so the search starts again at row 0.
            Trova(r, u"MAR"_s);
            QCOMPARE(Selezionata(r), 0);
            Fotografa(r, u"riepilogo_trova"_s);
            QTest::mouseClick(r.findChild<QPushButton *>(u"btnEsci"_s), Qt::LeftButton);
        }
        // After the window closes, the remembered text reads "mar", although "MAR" was typed last.
        QCOMPARE(TfrmRiepStraordinari::TestoRicordato(), u"mar"_s);
        {
            TfrmRiepStraordinari r;
            r.ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
            Mostra(r);
            // The same text again: the first line is selected but tested last.
            Trova(r, u"mar"_s);
            // The search starts after the selected row 0, so row 3 is found.
            QCOMPARE(Selezionata(r), 3);
        }
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    void enterAndEscapeDoNothing()
    {
        RegistraVoci(CF,
            {Voce(u"01/03/2025"_s, u"Marciapiede"_s, u"1"_s), Voce(u"02/03/2025"_s, u"Intonaco"_s, u"1"_s)});
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        Mostra(r);
        auto *txt = r.findChild<QLineEdit *>(u"txtTrova"_s);
        // "into" would match "Intonaco", yet neither Return nor Escape starts a search or closes
        // the window.
        QTest::keyClicks(txt, u"into"_s);
        QTest::keyClick(txt, Qt::Key_Return);
        QTest::keyClick(txt, Qt::Key_Escape);
        QVERIFY(r.isVisible());
        QCOMPARE(Selezionata(r), -1);
    }

    void closingEmptiesTheListAndTellsTheRequest_data()
    {
        QTest::addColumn<bool>("conEsci");
        QTest::newRow("Esci") << true;
        QTest::newRow("window closed") << false;
    }

    void closingEmptiesTheListAndTellsTheRequest()
    {
        QFETCH(bool, conEsci);
        RegistraVoci(CF, {Voce(u"01/03/2025"_s, u"Marciapiede"_s, u"1"_s)});
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        // The spy is connected before showing, so it sees every emission.
        QSignalSpy chiusa(&r, &TfrmRiepStraordinari::chiusa);
        Mostra(r);
        QCOMPARE(Righe(r).size(), 1);
        if (conEsci)
            QTest::mouseClick(r.findChild<QPushButton *>(u"btnEsci"_s), Qt::LeftButton);
        else
            QVERIFY(r.close());
        QVERIFY(!r.isVisible());
        // Closing with Esci or through the window both emit chiusa once and empty the list.
        QCOMPARE(chiusa.size(), 1);
        QCOMPARE(Righe(r).size(), 0);
    }
};

QTEST_MAIN(TstTfrmRiepStraordinari)
#include "tst_tfrmriepstraordinari.moc"
