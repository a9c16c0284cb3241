/*
 * Tests printing from the program's windows: the work register, the hours summary, the search list
 * and the employee card with its preview. An AmbienteProva per test isolates files and records
 * every message box. StampaReport's test hook stands in for the print dialog: each print takes the
 * next entry of m_file as its PDF path, and an empty entry or an empty list acts as a cancel.
 * Tests click the real buttons. A dialog that the click opens modally is handled by a timer armed
 * with AlProssimoModale before the click. The PDFs are then read back through the Pdf helpers.
 */
#include "archive/archiviodipendenti.h"
#include "card/tfrmdipendenti.h"
#include "photo/fotoscheda.h"
#include "print/anteprimareport.h"
#include "print/stampareport.h"
#include "print/tfrmanteprimadipendenti.h"
#include "print/tfrmstampadipendenti.h"
#include "register/tfrmlavori_svolti.h"
#include "search/tfrmtrovadipendenti.h"
#include "services/dialogoavanzamento.h"
#include "summary/tfrmriepstraordinari.h"
#include "support/ambiente.h"
#include "support/pdf.h"
#include "support/premiannulla.h"
#include "support/registroprova.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

const QString CF = u"RSSMRA80A01H501U"_s;

// Work entry with a fixed site and time, so only date, activity and hours vary between tests.
TSchedaLavoro Voce(const QString &data, const QString &attivita, const QString &ore)
{
    return VoceLavoro(data, attivita, ore, u"Cantiere di via Roma"_s, u"8:00 - 12:00"_s);
}

// Runs `azione` on the next modal window of that class once it is on screen.
void AlProssimoModale(const char *classe, std::function<void(QWidget *)> azione)
{
    // The timer is parented to the application so it survives until it deletes itself. It must be
    // armed before the click, because the modal dialog's event loop blocks the test until it
    // closes.
    auto *t = new QTimer(qApp);
    t->setInterval(20);
    auto tentativi = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, t, [t, classe, azione, tentativi] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->inherits(classe) && m->isVisible()) {
            t->stop();
            t->deleteLater();
            azione(m);
        } else if (++*tentativi > 500) {
            t->stop();
            t->deleteLater();
        }
    });
    t->start();
}

// Fails the test if the named button is missing or disabled, then clicks it with the mouse as a
// user would.
void Clic(QWidget *finestra, const char *pulsante)
{
    auto *b = finestra->findChild<QAbstractButton *>(QString::fromLatin1(pulsante));
    QVERIFY2(b, pulsante);
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

// Today's date in the footer's format; the window prints with the real clock, not a fixed moment.
QString Oggi()
{
    return QDate::currentDate().toString(u"dd/MM/yyyy"_s);
}

} // namespace

class TstStampeSchermi : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteProva> m_amb;
    // The print dialog's answers: each print takes the next file; none left means "Annulla".
    QStringList m_file;
    // Paths the hook handed out, in order, including ones whose printing later fails or is
    // stopped.
    QStringList m_stampati;

    // Maps each name to a path in the test folder; an empty name stays empty so that that print is
    // answered as cancelled.
    void Stampante(const QStringList &nomi)
    {
        m_file.clear();
        for (const QString &n : nomi)
            m_file.append(n.isEmpty() ? QString() : m_amb->percorso(n));
    }

    // Shows and activates the window and waits for it, so mouse clicks and key input reach it.
    static void Mostra(QWidget *w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }

    // The printed lines with their runs of blanks made one: pdftotext -layout places words by
    // their position, not by counting blanks (the columns themselves are tested on the engine).
    static QStringList Corpo(const QString &pdf)
    {
        QStringList righe;
        for (const QString &p : Pdf::Pagine(pdf))
            for (const QString &r : Pdf::Righe(p))
                righe.append(r.simplified());
        return righe;
    }
    static QStringList Semplici(const QStringList &righe)
    {
        QStringList fuori;
        for (const QString &r : righe)
            fuori.append(r.simplified());
        return fuori;
    }

private slots:
    // A fresh environment per test. The hook pops m_file: an empty list or an empty entry returns
    // nullopt (cancel); otherwise the path is recorded in m_stampati and returned.
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        m_file.clear();
        m_stampati.clear();
        StampaReport::ImpostaPerProve([this]() -> std::optional<QString> {
            if (m_file.isEmpty())
                return std::nullopt;
            const QString f = m_file.takeFirst();
            if (f.isEmpty())
                return std::nullopt;
            m_stampati.append(f);
            return f;
        });
    }
    // Clears both test hooks before the environment goes, so no later test sees a stale print
    // dialog.
    void cleanup()
    {
        StampaReport::ImpostaPerProve({});
        StampaReport::ImpostaScelteDialogoPerProve({});
        m_amb.reset();
    }

    // ---- work register ------------------------------------------------------------------------

    void registerPrintsItsListAsShown()
    {
        const QList<TSchedaLavoro> voci {Voce(u"01/03/2026"_s, u"Montaggio ponteggi"_s, u"5"_s),
            Voce(u"02/03/2026"_s, u"Verniciatura [a mano]"_s, u"3"_s)};
        // The entries are stored first so that the register window loads them when the worker is
        // set.
        RegistraVoci(CF, voci);
        TfrmLavori_Svolti r;
        r.ImpostaLavoratore(u" Rossi Mario "_s, CF);
        Mostra(&r);
        Stampante({u"registro.pdf"_s});
        Clic(&r, "btnStampa");
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(m_stampati.size(), 1);
        const QStringList righe = Corpo(m_stampati[0]);
        // The body must match RigaLavoro of each stored entry, brackets included, with the trimmed
        // name, the total of 2 and a date-only footer.
        QCOMPARE(righe,
            Semplici({u"Registro prestazioni lavorative di Rossi Mario"_s, RigaLavoro(voci[0]),
                RigaLavoro(voci[1]), u"--------------------------"_s, u"TOTALE PRESTAZIONI:    2"_s,
                u"Stampa eseguita in data "_s + Oggi()}));
        QVERIFY(r.isVisible());
    }

    // A cancelled print dialog prints nothing and says nothing; a failing printer is shown in a
    // plain box with the engine's text and the screen stays as it was.
    void registerCancelledAndFailedPrints()
    {
        RegistraVoci(CF, {Voce(u"01/03/2026"_s, u"Montaggio"_s, u"5"_s)});
        TfrmLavori_Svolti r;
        r.ImpostaLavoratore(u"Rossi Mario"_s, CF);
        Mostra(&r);
        // One empty answer: the print is cancelled, so nothing is recorded and no message is
        // shown.
        Stampante({QString()});
        Clic(&r, "btnStampa");
        QVERIFY(m_stampati.isEmpty());
        QVERIFY(m_amb->messaggi.isEmpty());

        // A regular file used as a folder makes the next PDF path unwritable.
        QFile ostacolo(m_amb->percorso(u"ostacolo"_s));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        Stampante({u"ostacolo/registro.pdf"_s});
        Clic(&r, "btnStampa");
        QCOMPARE(m_amb->messaggi.size(), 1);
        // The failure is shown once, as a plain box whose text begins with "Stampa non riuscita",
        // and the total label still shows the one entry.
        QCOMPARE(m_amb->messaggi[0].first, Tipo::Semplice);
        QVERIFY(m_amb->messaggi[0].second.startsWith(u"Stampa non riuscita"_s));
        QCOMPARE(r.findChild<QLabel *>(u"lblTotale"_s)->text(), u"1"_s);
        QVERIFY(r.isVisible());
    }

    // ---- hours summary ------------------------------------------------------------------------

    void summaryEmptyWarnsAndPrintsNothing()
    {
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2026"_s, u"31/03/2026"_s);
        Mostra(&r);
        // Messages from opening the window are cleared so that only the print's own message is
        // counted.
        m_amb->messaggi.clear();
        Stampante({u"vuoto.pdf"_s});
        Clic(&r, "btnStampa");
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->messaggi[0],
            qMakePair(Tipo::Avviso,
                u"Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."_s));
        QVERIFY(m_stampati.isEmpty());
    }

    void summaryAnsweredNoPrintsNothing()
    {
        RegistraVoci(CF, {Voce(u"05/03/2026"_s, u"Montaggio"_s, u"5"_s)});
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2026"_s, u"31/03/2026"_s);
        Mostra(&r);
        m_amb->messaggi.clear();
        // The confirmation question is answered No; only the question is shown, nothing is
        // printed, and the hours total stays 5.
        m_amb->risposteConferma = {false};
        Stampante({u"no.pdf"_s});
        Clic(&r, "btnStampa");
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(
            m_amb->messaggi[0], qMakePair(Tipo::Conferma, u"Si vuole stampare il presente riepilogo?"_s));
        QVERIFY(m_stampati.isEmpty());
        QCOMPARE(r.findChild<QLabel *>(u"lblTotCosti"_s)->text(), u"5"_s);
    }

    // Yes prints the list, the interval, the count and the total, with the date and time; a second
    // print from the same window prints the same body again with its own time.
    void summaryPrintsTwiceWithTheTime()
    {
        const QList<TSchedaLavoro> voci {Voce(u"05/03/2026"_s, u"Montaggio"_s, u"5"_s),
            Voce(u"06/03/2026"_s, u"Pulizia"_s, u"2,5"_s), Voce(u"07/03/2026"_s, u"Intonaco"_s, u"1"_s)};
        RegistraVoci(CF, voci);
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2026"_s, u"31/03/2026"_s);
        Mostra(&r);
        m_amb->messaggi.clear();
        // Two answers, one for each click.
        Stampante({u"primo.pdf"_s, u"secondo.pdf"_s});

        QList<QPair<QTime, QTime>> orari;
        for (int volta = 0; volta < 2; ++volta) {
            if (volta == 1) {
                // Wait for the clock's next second, so the second footer must differ.
                const QTime prima = QTime::currentTime();
                // Waits up to three seconds for the seconds to change, so the two footers cannot
                // show the same time.
                QTRY_VERIFY_WITH_TIMEOUT(QTime::currentTime().second() != prima.second(), 3000);
            }
            const QTime da = QTime::currentTime();
            Clic(&r, "btnStampa");
            orari.append({da, QTime::currentTime()});
        }
        QCOMPARE(m_stampati.size(), 2);
        QStringList corpi[2];
        for (int i = 0; i < 2; ++i) {
            corpi[i] = Corpo(m_stampati[i]);
            QCOMPARE(corpi[i].constFirst(), u"Riepilogo prestazioni del lavoratore con C.F. "_s + CF);
            const QString piede = corpi[i].takeLast();
            QVERIFY2(piede.startsWith(u"Stampa eseguita in data "_s + Oggi() + u" alle ore "_s),
                qPrintable(piede));
            const QTime ora = QTime::fromString(piede.right(8), u"HH:mm:ss"_s);
            // The footer has whole seconds, so the lower bound drops the milliseconds of the
            // start. For example, a click at 10:00:00.700 may print 10:00:00.
            QVERIFY2(ora.isValid() && ora >= orari[i].first.addMSecs(-orari[i].first.msec())
                    && ora <= orari[i].second,
                qPrintable(piede));
        }
        // Without the footer, the two prints must be identical; the summary is rebuilt the same
        // way each time.
        QCOMPARE(corpi[0], corpi[1]);
        // The hours add up as 5 + 2,5 + 1 = 8,5, printed with a comma.
        QCOMPARE(corpi[0].mid(1),
            Semplici({RigaLavoro(voci[0]), RigaLavoro(voci[1]), RigaLavoro(voci[2]),
                u"- - - - - - - - - - - - - - - -"_s,
                u"INTERVALLO SELEZIONATO:    Dal   01/03/2026   al   31/03/2026"_s,
                u"TOTALE LAVORI SVOLTI:      3"_s, u"TOTALE ORE DI LAVORO:      8,5"_s}));
        // Two messages, one confirmation for each print.
        QCOMPARE(m_amb->messaggi.size(), 2);
    }

    // A long summary print shows its pages counting (at once here, where it would wait half a
    // second); "Annulla" stops it: no PDF under the chosen name nor any other, and no word but
    // the question before.
    void summaryStoppedWithAnnullaLeavesNoPdf()
    {
        // 600 entries written as the register stores them (one save each would take long).
        QByteArray dati;
        // 600 one-hour entries spread over the 31 days of the range, written straight into the
        // register file in its stored encoding.
        for (int i = 0; i < 600; ++i)
            dati += Voce(QDate(2026, 3, 1).addDays(i % 31).toString(u"dd/MM/yyyy"_s), u"Montaggio"_s, u"1"_s)
                        .Codifica();
        const auto registro = RegistroLavori::PercorsoPer(CF);
        QVERIFY(registro);
        QFile file(*registro);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(dati), dati.size());
        file.close();
        TfrmRiepStraordinari r;
        r.ImpostaRichiesta(CF, u"01/03/2026"_s, u"31/03/2026"_s);
        Mostra(&r);
        m_amb->messaggi.clear();
        Stampante({u"riepilogo.pdf"_s});
        // Listing, hidden files included, before printing; after the stop it must be the same, so
        // no temporary file is left behind.
        const QStringList prima = QDir(m_amb->cartella()).entryList(QDir::Files | QDir::Hidden);
        // A wait of 0 shows the progress dialog at once; the guard restores -1 on every exit,
        // failures included.
        DialogoAvanzamento::ImpostaAttesaPerProve(0);
        const auto ripristina = qScopeGuard([] { DialogoAvanzamento::ImpostaAttesaPerProve(-1); });
        QStringList testi;
        {
            // While in scope, PremiAnnulla collects the progress texts; the test then reads them
            // back through testi.
            PremiAnnulla annulla(u"Stampa in corso"_s);
            Clic(&r, "btnStampa");
            testi = annulla.testi;
        }

        QVERIFY2(!testi.isEmpty(), "no progress dialog");
        // The last text seen must be a page count out of 11, the page total of this long summary.
        static const QRegularExpression stampa(u"^Stampa in corso: pagina \\d+ di 11$"_s);
        QVERIFY2(stampa.match(testi.constLast()).hasMatch(), qPrintable(testi.join(u" | "_s)));
        // The hook handed out one path, but stopping must remove the file written there.
        QCOMPARE(m_stampati.size(), 1);
        QVERIFY(!QFileInfo::exists(m_stampati.constFirst()));
        QCOMPARE(QDir(m_amb->cartella()).entryList(QDir::Files | QDir::Hidden), prima);
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->messaggi[0].first, Tipo::Conferma);
    }

    // ---- search -------------------------------------------------------------------------------

    void searchPrintsTheWholeListInListOrder()
    {
        ArchivioDipendenti archivio;
        for (const QString &nome : {u"Verdi Giuseppe"_s, u"Bianchi Anna"_s, u"Rossi Mario"_s}) {
            TSchedaDipendente s;
            s.Dipendente = nome;
            s.Qualifica = u"Operaio"_s;
            s.Disponibilita = u"Sempre, [anche] nei festivi"_s;
            QVERIFY(archivio.AggiungiScheda(s));
        }
        TfrmTrovaDipendenti t;
        // Sets the search marker before the search runs.
        t.ImpostaMarcatore(TfrmTrovaDipendenti::MarcatoreDipendenti());
        Mostra(&t);
        Clic(&t, "btnCerca");
        const QStringList lista = t.RigheElenco();
        QCOMPARE(lista.size(), 3);
        Stampante({u"ricerca.pdf"_s, u"ancora.pdf"_s});
        Clic(&t, "btnStampa");
        // The second click uses the second answer; printing must not change the shown list.
        Clic(&t, "btnStampa");
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(m_stampati.size(), 2);
        for (const QString &pdf : m_stampati) {
            QStringList righe = Corpo(pdf);
            // Title first and the timed footer last; in between, the list in the same order as on
            // screen, with blanks collapsed.
            QCOMPARE(righe.takeFirst(), u"Riepilogo schede lavoratori in archivio"_s);
            QVERIFY(righe.takeLast().startsWith(u"Stampa eseguita in data "_s + Oggi() + u" alle ore "_s));
            QCOMPARE(righe, Semplici(lista));
        }
        QCOMPARE(t.RigheElenco(), lista);
        QVERIFY(t.isVisible());
    }

    // A page range and "last page first" chosen in the print dialog are honoured: the printed
    // pages are those asked for, in that order, a range beyond the end cut to the last page.
    void printRangeAndOrder_data()
    {
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("a");
        QTest::addColumn<bool>("rovescio");
        QTest::addColumn<QList<int>>("attese");
        // A start of 0 leaves the dialog at all pages. A range runs from da to a, rovescio asks
        // for the last page first, and a range of 3 to 9 stops at the last page, 3.
        QTest::newRow("all") << 0 << 0 << false << QList<int> {1, 2, 3};
        QTest::newRow("first page only") << 1 << 1 << false << QList<int> {1};
        QTest::newRow("second page only") << 2 << 2 << false << QList<int> {2};
        QTest::newRow("last first") << 0 << 0 << true << QList<int> {3, 2, 1};
        QTest::newRow("2 to 3, last first") << 2 << 3 << true << QList<int> {3, 2};
        QTest::newRow("3 to 9") << 3 << 9 << false << QList<int> {3};
    }
    void printRangeAndOrder()
    {
        QFETCH(int, da);
        QFETCH(int, a);
        QFETCH(bool, rovescio);
        QFETCH(QList<int>, attese);
        ArchivioDipendenti archivio;
        // Enough lines for three pages of the search list.
        for (int i = 1; i <= 130; ++i) {
            TSchedaDipendente s;
            s.Dipendente = u"Lavoratore %1"_s.arg(i, 3, 10, QChar(u'0'));
            QVERIFY(archivio.AggiungiScheda(s));
        }
        TfrmTrovaDipendenti t;
        Mostra(&t);
        Clic(&t, "btnCerca");
        Stampante({u"tutte.pdf"_s, u"scelte.pdf"_s});
        // First print with no dialog choices, the reference set of pages.
        Clic(&t, "btnStampa");
        // Each page by its lines, the time of printing left out (the two prints may fall in two
        // different minutes).
        const auto righe = [](const QString &pdf) {
            QList<QStringList> pagine;
            for (const QString &p : Pdf::Pagine(pdf)) {
                QStringList r = Pdf::Righe(p);
                r.removeIf([](const QString &l) { return l.contains(u"Stampa eseguita"_s); });
                pagine.append(r);
            }
            return pagine;
        };
        const QList<QStringList> tutte = righe(m_stampati[0]);
        QCOMPARE(tutte.size(), 3);
        // Later prints apply these choices to the printer as the dialog would, before the pages
        // are sent.
        StampaReport::ImpostaScelteDialogoPerProve([&](QPrinter &p) {
            if (da > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(da, a);
            }
            p.setPageOrder(rovescio ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        });
        Clic(&t, "btnStampa");
        QVERIFY(m_amb->messaggi.isEmpty());
        QList<QStringList> stampate;
        // Builds the expected pages from the reference print, in the order asked for.
        for (const int n : attese)
            stampate.append(tutte.at(n - 1));
        QCOMPARE(righe(m_stampati[1]), stampate);
    }

    // The real print dialog: its "print to file" gives the PDF, its "Annulla" prints nothing.
    void realPrintDialogPrintsToFile()
    {
        // Removes the answer hook, so the real print dialog opens.
        StampaReport::ImpostaPerProve({});
        ArchivioDipendenti archivio;
        TSchedaDipendente s;
        s.Dipendente = u"Gialli Carla"_s;
        QVERIFY(archivio.AggiungiScheda(s));
        TfrmTrovaDipendenti t;
        Mostra(&t);
        Clic(&t, "btnCerca");
        const QString file = m_amb->percorso(u"dialogo.pdf"_s);
        bool visto = false;
        AlProssimoModale("QPrintDialog", [&](QWidget *d) {
            visto = true;
            SalvaSchermata(d, u"dialogo_stampa"_s);
            auto *stampanti = d->findChild<QComboBox *>(u"printers"_s);
            QVERIFY(stampanti);
            // The last entry is the PDF writer; a machine with printers has them before it.
            stampanti->setCurrentIndex(stampanti->count() - 1);
            auto *nome = d->findChild<QLineEdit *>(u"filename"_s);
            QVERIFY(nome && nome->isEnabled());
            nome->setText(file);
            // Queued, so accept runs after this callback returns, from the dialog's own event
            // loop.
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        });
        Clic(&t, "btnStampa");
        QVERIFY(visto);
        QVERIFY(m_amb->messaggi.isEmpty());
        QStringList righe = Corpo(file);
        QCOMPARE(righe.value(0), u"Riepilogo schede lavoratori in archivio"_s);
        // The single worker's search line starts with the name followed by the phone caption.
        QVERIFY(righe.value(1).startsWith(u"Gialli Carla Cel."_s));

        QVERIFY(QFile::remove(file));
        // Reject closes the dialog: no file is written and nothing is said.
        AlProssimoModale(
            "QPrintDialog", [](QWidget *d) { QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection); });
        Clic(&t, "btnStampa");
        QVERIFY(!QFile::exists(file));
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // ---- employee card ------------------------------------------------------------------------

    // What is typed and not saved is printed, every caption is there, the languages memo is
    // filled, and the card without a photo prints its placeholder.
    void cardPrintCarriesUnsavedText()
    {
        TfrmDipendenti scheda;
        Mostra(&scheda);
        const QList<QPair<const char *, QString>> campi {{"txtDipendente", u"BIANCHI ANNA"_s},
            {"txtLuogoNasc", u"Reggio nell'Emilia, frazione dei dintorni lontani"_s},
            {"txtLingue", u"Inglese, tedesco"_s}, {"txtQualifica", u"Saldatrice"_s},
            {"txtNote", u"Nota non salvata"_s}};
        // Types each value with the keyboard into a focused field, so the card holds text that has
        // not been saved.
        for (const auto &[nome, testo] : campi) {
            auto *e = scheda.findChild<QLineEdit *>(QString::fromLatin1(nome));
            e->setFocus();
            QTest::keyClicks(e, testo);
            QCOMPARE(e->text(), testo);
        }
        // Empty, since the card has not been saved.
        QVERIFY(scheda.Posizione().isEmpty());
        Stampante({u"scheda.pdf"_s});
        QImage stampata;
        AlProssimoModale("TfrmStampaDipendenti", [&](QWidget *d) {
            QCOMPARE(d->windowTitle(), u" Stampa documento"_s);
            QCOMPARE(d->findChild<QPushButton *>(u"btnStampa"_s)->text(), u"Stampa"_s);
            QCOMPARE(d->findChild<QPushButton *>(u"btnAnnulla"_s)->text(), u"Annulla"_s);
            // The print dialog keeps a fixed size of 364 × 287.
            QCOMPARE(d->size(), QSize(364, 287));
            SalvaSchermata(d, u"stampa_scheda"_s);
            stampata = static_cast<DialogoScheda *>(d)->FotoDaStampare();
            Clic(d, "btnStampa");
        });
        Clic(&scheda, "cmdStampa");
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(m_stampati.size(), 1);
        // The photo the dialog will print is the card's own.
        QCOMPARE(stampata, scheda.Foto());

        const QString testo = Pdf::Pagine(m_stampati[0]).value(0);
        for (const auto &[nome, valore] : campi)
            QVERIFY2(testo.contains(valore), nome);
        for (const QString &didascalia :
            {u"LUOGO DI NASCITA"_s, u"DATA DI NASCITA"_s, u"SESSO"_s, u"INDIRIZZO"_s, u"CITTA'"_s, u"CAP"_s,
                u"NAZIONE"_s, u"CODICE FISCALE"_s, u"TITOLO DI STUDIO"_s, u"LINGUE CONOSCIUTE"_s,
                u"REPARTO"_s, u"STATO CIVILE"_s, u"CITTADINANZA"_s, u"QUALIFICA"_s, u"DISPONIBILITA'"_s,
                u"E-MAIL"_s, u"TEL. CASA"_s, u"TEL. CELLULARE"_s, u"DATA ASSUNZIONE"_s, u"IBAN"_s,
                u"PARTITA IVA"_s, u"RETRIBUZIONE"_s, u"MANSIONI"_s, u"NOTE"_s})
            QVERIFY2(testo.contains(didascalia), qPrintable(didascalia));
        // A value longer than its box stays on one line.
        int luogo = 0;
        for (const QString &riga : Pdf::Righe(testo))
            luogo += riga.contains(u"Reggio"_s) || riga.contains(u"lontani"_s) ? 1 : 0;
        QCOMPARE(luogo, 1);
        QVERIFY(!testo.contains(u"Stampa eseguita"_s));
        // Arial is asked for by name and printed in its metric-compatible face.
        QVERIFY(Pdf::Caratteri(m_stampati[0]).contains(u"LiberationSans"_s));
        // 595.28 × 841.89 points is A4 portrait.
        const QSizeF pt = Pdf::Formato(m_stampati[0]);
        QVERIFY(qAbs(pt.width() - 595.28) < 1 && qAbs(pt.height() - 841.89) < 1);

        // The placeholder stands in the photo frame: something is drawn there.
        const QImage pagina = Pdf::Immagine(m_stampati[0], 1, 50);
        const double mm = 50 / 25.4;
        int disegnati = 0;
        // Samples every fourth pixel over the photo frame's area; more than 100 non-white samples
        // mean the placeholder was drawn.
        for (int y = int(25 * mm); y < int(155 * mm); y += 4)
            for (int x = int(15 * mm); x < int(195 * mm); x += 4)
                disegnati += pagina.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        QVERIFY(disegnati > 100);
    }

    // A 4000 x 3000 photo is scaled into its 188 x 140 mm frame, proportions kept and centred.
    void cardPrintFitsABigPhoto()
    {
        TSchedaDipendente s;
        s.Dipendente = u"VERDI LUCA"_s;
        ArchivioDipendenti archivio;
        QVERIFY(archivio.AggiungiScheda(s));
        QImage foto(4000, 3000, QImage::Format_RGB32);
        foto.fill(QColor(0, 160, 0));
        // Stores the photo for card 1, so showing that card loads it.
        QVERIFY(FotoScheda::Scrivi(u"1"_s, foto));
        TfrmDipendenti scheda;
        Mostra(&scheda);
        scheda.MostraScheda(1, s);
        QCOMPARE(scheda.Foto().size(), QSize(4000, 3000));

        Stampante({u"foto.pdf"_s});
        AlProssimoModale("TfrmStampaDipendenti", [](QWidget *d) { Clic(d, "btnStampa"); });
        Clic(&scheda, "cmdStampa");
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(m_stampati.size(), 1);

        const int dpi = 50;
        const double mm = dpi / 25.4;
        const QImage pagina = Pdf::Immagine(m_stampati[0], 1, dpi);
        QVERIFY(!pagina.isNull());
        QRect verde;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x) {
                const QColor c = pagina.pixelColor(x, y);
                if (c.green() > 120 && c.red() < 60 && c.blue() < 60)
                    verde |= QRect(x, y, 1, 1);
            }
        // Frame: 11 mm from the page's left edge and 21 mm from its top, 188 x 140 mm; the photo
        // fills its height and is 186.7 mm wide.
        const double larghezza = 140 * 4.0 / 3;
        const QRectF attesa((11 + (188 - larghezza) / 2) * mm, 21 * mm, larghezza * mm, 140 * mm);
        QVERIFY2(qAbs(verde.left() - attesa.left()) <= 2 && qAbs(verde.right() + 1 - attesa.right()) <= 2
                && qAbs(verde.top() - attesa.top()) <= 2 && qAbs(verde.bottom() + 1 - attesa.bottom()) <= 2,
            qPrintable(
                u"%1,%2 %3x%4"_s.arg(verde.x()).arg(verde.y()).arg(verde.width()).arg(verde.height())));
        // Scaling keeps the 4000 × 3000 picture's PDF under 3 MiB.
        QVERIFY(QFileInfo(m_stampati[0]).size() < 3 * 1024 * 1024);
    }

    // Cancelling the print dialog closes the card's dialog without a word; a failing print warns.
    void cardPrintCancelledOrFailing()
    {
        TfrmDipendenti scheda;
        Mostra(&scheda);
        // A cancelled print dialog closes the card's dialog with no message.
        Stampante({QString()});
        AlProssimoModale("TfrmStampaDipendenti", [](QWidget *d) { Clic(d, "btnStampa"); });
        Clic(&scheda, "cmdStampa");
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(m_amb->messaggi.isEmpty());
        QVERIFY(m_stampati.isEmpty());

        QFile ostacolo(m_amb->percorso(u"ostacolo"_s));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        Stampante({u"ostacolo/scheda.pdf"_s});
        AlProssimoModale("TfrmStampaDipendenti", [](QWidget *d) { Clic(d, "btnStampa"); });
        Clic(&scheda, "cmdStampa");
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_amb->messaggi.size(), 1);
        // A failed print warns and suggests a smaller photo.
        QCOMPARE(m_amb->messaggi[0],
            qMakePair(Tipo::Avviso,
                u"Attenzione: la stampa della scheda non è andata a buon fine.\n\r\n\r"
                u"Si consiglia di ridurre le dimensioni della foto."_s));

        // "Annulla" closes without printing.
        m_amb->messaggi.clear();
        Stampante({u"mai.pdf"_s});
        AlProssimoModale("TfrmStampaDipendenti", [](QWidget *d) { Clic(d, "btnAnnulla"); });
        Clic(&scheda, "cmdStampa");
        // m_stampati still holds only the failed path, because Annulla never reached the print
        // dialog, so mai.pdf was never written.
        QVERIFY(m_stampati.size() == 1 && m_amb->messaggi.isEmpty());
        QVERIFY(!QFile::exists(m_amb->percorso(u"mai.pdf"_s)));
    }

    // The preview shows the card's one page and offers only print, zoom, full screen and close;
    // its print goes through the print dialog.
    void cardPreviewShowsThePage()
    {
        TfrmDipendenti scheda;
        Mostra(&scheda);
        auto *nome = scheda.findChild<QLineEdit *>(u"txtDipendente"_s);
        nome->setFocus();
        QTest::keyClicks(nome, u"NERI PAOLA"_s);
        Stampante({u"daanteprima.pdf"_s});

        QStringList azioni;
        int pagine = -1;
        bool nelloSchermo = false;
        QImage iconaStampa;
        AlProssimoModale("TfrmAnteprimaDipendenti", [&](QWidget *d) {
            QCOMPARE(d->windowTitle(), u" Anteprima di stampa"_s);
            QCOMPARE(d->findChild<QPushButton *>(u"btnStampa"_s)->text(), u"Mostra anteprima"_s);
            SalvaSchermata(d, u"anteprima_scheda"_s);
            // Armed inside the outer callback and before btnStampa is clicked, because that click
            // opens the preview modally.
            AlProssimoModale("AnteprimaReport", [&](QWidget *a) {
                auto *vista = a->findChild<QPrintPreviewWidget *>();
                // Lets the preview lay out its pages before they are counted.
                QCoreApplication::processEvents();
                pagine = vista->pageCount();
                for (QAction *azione : a->findChild<QToolBar *>()->actions())
                    if (!azione->isSeparator())
                        azioni.append(azione->text());
                // The whole window, title bar room included, within the screen's free area.
                const QRect spazio = a->screen()->availableGeometry();
                // 48 is left for the title bar, which the window's height does not include.
                nelloSchermo = a->isMaximized()
                    || (a->width() <= spazio.width() && a->height() + 48 <= spazio.height());
                iconaStampa = a->findChild<QAction *>(u"actStampa"_s)->icon().pixmap(32, 32).toImage();
                SalvaSchermata(a, u"anteprima_report"_s);
                // Print goes through the hook, which writes daanteprima.pdf; Chiudi then closes
                // the preview, and with it the outer dialog returns.
                a->findChild<QAction *>(u"actStampa"_s)->trigger();
                a->findChild<QAction *>(u"actChiudi"_s)->trigger();
            });
            Clic(d, "btnStampa");
        });
        Clic(&scheda, "cmdAnteprima");
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(pagine, 1);
        QCOMPARE(azioni,
            (QStringList {u"Stampa"_s, u"Ingrandisci"_s, u"Riduci"_s, u"Pagina intera"_s, u"Schermo intero"_s,
                u"Chiudi"_s}));
        QCOMPARE(m_stampati.size(), 1);
        QVERIFY(Pdf::Pagine(m_stampati[0]).value(0).contains(u"NERI PAOLA"_s));
        QVERIFY(nelloSchermo);
        // Without an icon theme, the program's own printer with its green light, not a floppy disk.
        if (!QIcon::hasThemeIcon(u"document-print"_s)) {
            QCOMPARE(iconaStampa.size(), QSize(32, 32));
            const QColor luce = iconaStampa.pixelColor(24, 14);
            QVERIFY(luce.green() > luce.red() + 40 && luce.green() > luce.blue() + 40);
        }
    }
};

QTEST_MAIN(TstStampeSchermi)
#include "tst_stampeschermi.moc"
