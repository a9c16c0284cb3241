/*
 * Checks the month calendar window against a fixed two-month fixture. Mesi writes four cards and
 * their registers into the per-test AmbienteProva. Apri computes the all-workers summary for an
 * interval, filters its lines with RigheRiepilogo and hands both to a new TfrmCalendario. Tests
 * then read the grid's model, its labels, the frozen side view, the workbook and the printed PDF.
 * Osservatore polls for a modal window of one type, acts on it and closes it, so the click that
 * opened it can return. cleanup drops the print hook, then the window, then the environment built
 * by init.
 */
#include "archive/archiviodipendenti.h"
#include "print/stampareport.h"
#include "register/tfrmlavori_svolti.h"
#include "summary/riepilogotutti.h"
#include "summary/tfrmcalendario.h"
#include "summary/tfrmriepilogotutti.h"
#include "support/ambiente.h"
#include "support/lettori.h"
#include "support/pdf.h"
#include "support/registroprova.h"
#include "support/risponditorefile.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// The same string is used as a card's CodFisc and as the key of that worker's register path.
const QString Rossi = u"RSSMRA80A01H501U"_s;
const QString Bianchi = u"BNCLGU75B12F205X"_s;
const QString Verdi = u"VRDGPP90C03L219Y"_s;
const QString Neri = u"NRENTN85D04F205Z"_s;

// Only the day and the hours vary between entries; the other fields are fixed, and hours take a
// decimal comma, as in "4,5".
TSchedaLavoro Voce(const QString &data, const QString &ore)
{
    return VoceLavoro(data, u"Lavoro"_s, ore, u"Sede"_s, u"8-12"_s);
}

// A register written in one piece: a save synced to disk for each entry would make the fixture
// slow.
void Registro(const QString &codice, const QList<TSchedaLavoro> &voci)
{
    // All entries are encoded into one buffer and written with a single call; WriteOnly truncates,
    // so the register holds exactly these entries.
    QByteArray dati;
    for (const TSchedaLavoro &v : voci)
        dati += v.Codifica();
    const auto percorso = RegistroLavori::PercorsoPer(codice);
    // QVERIFY inside a helper returns from the helper only: the test is marked failed, but the
    // calling test goes on.
    QVERIFY(percorso);
    QFile f(*percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A short write makes the byte counts differ and fails the test.
    QCOMPARE(f.write(dati), dati.size());
}

void Scheda(const QString &nome, const QString &codice, const QString &reparto)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = codice;
    s.Reparto = reparto;
    // Unlike Registro, the card goes through the archive's own AggiungiScheda, one call per
    // worker.
    QVERIFY(ArchivioDipendenti().AggiungiScheda(s));
}

// January and February 2026 for four workers of two reparti; Neri works in February only.
void Mesi()
{
    // Three of the four are in Magazzino, which the reparto checks rely on: the Magazzino total
    // and the two-line Magazzino calendar.
    Scheda(u"ROSSI MARIO"_s, Rossi, u"Magazzino"_s);
    Scheda(u"BIANCHI LUIGI"_s, Bianchi, u"Vendite"_s);
    Scheda(u"VERDI GIUSEPPE"_s, Verdi, u"Magazzino"_s);
    Scheda(u"NERI ANTONIO"_s, Neri, u"Magazzino"_s);
    // Rossi: 8 + 4,5 = 12,5 hours in January and 3 in February.
    Registro(Rossi,
        {Voce(u"02/01/2026"_s, u"8"_s), Voce(u"31/01/2026"_s, u"4,5"_s), Voce(u"02/02/2026"_s, u"3"_s)});
    // Bianchi: 2 + 20,25 = 22,25, the largest January total.
    Registro(Bianchi, {Voce(u"06/01/2026"_s, u"2"_s), Voce(u"07/01/2026"_s, u"20,25"_s)});
    // Two entries on the same day: the calendar shows them summed in one cell, 1 + 0,5 = 1,5.
    Registro(Verdi, {Voce(u"15/01/2026"_s, u"1"_s), Voce(u"15/01/2026"_s, u"0,5"_s)});
    // Neri's only entry is in February, so he has no line in the January grid.
    Registro(Neri, {Voce(u"27/02/2026"_s, u"6"_s)});
}

// The register's title; then the register is closed with its own button, the only way out.
QString TitoloEChiudi(TfrmLavori_Svolti *registro)
{
    // The title is read while the register is still shown, before the click closes it.
    const QString titolo = registro->findChild<QLabel *>(u"lblTitolo"_s)->text();
    QTest::mouseClick(registro->findChild<QPushButton *>(u"btnChiudi"_s), Qt::LeftButton);
    return titolo;
}

// Runs `azione` on the modal window of type T as soon as it is shown, then closes it.
template<class T>
class Osservatore
{
public:
    explicit Osservatore(std::function<void(T *)> azione = {}, std::function<bool(T *)> pronto = {})
    {
        // Polls every 10 ms; the timer fires while the modal window is up and the click that
        // opened it has not yet returned.
        m_timer.setInterval(10);
        // The timer is the connection's context, so the slot goes away with the Osservatore; the
        // observer must live until the click returns, which is why tests keep it in a block around
        // the click.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, azione, pronto] {
            // qobject_cast gives null for a modal window of another type, so such windows are
            // skipped and polling goes on.
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            // With pronto given, the window is left alone until pronto returns true.
            if (!w || (pronto && !pronto(w)))
                return;
            // Stopped before azione runs, so an action that processes events cannot be entered a
            // second time by the timer.
            m_timer.stop();
            aperto = true;
            if (azione)
                azione(w);
            // Closing the window ends its modal state and lets the opening click return to the
            // test.
            w->close();
        });
        m_timer.start();
    }
    // Stays false if no window of type T ever became modal; the timer then keeps polling until the
    // Osservatore is destroyed.
    bool aperto = false;

private:
    QTimer m_timer;
};

} // namespace

// Fixture state is rebuilt for each test: m_amb by init, m_w and m_r by Apri.
class TstTfrmCalendario : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteProva> m_amb;
    std::unique_ptr<TfrmCalendario> m_w;
    RiepilogoTutti m_r;

    // qFatal ends the whole run, not just the current test, naming the missing control.
    template<class T>
    T *c(const char *nome) const
    {
        T *w = m_w->findChild<T *>(QLatin1String(nome));
        if (!w)
            qFatal("control %s missing", nome);
        return w;
    }
    QTableView *tabella() const { return c<QTableView>("tblCalendario"); }
    QAbstractItemModel *modello() const { return tabella()->model(); }
    QString Testo(const char *etichetta) const { return c<QLabel>(etichetta)->text(); }
    // Columns are name, code, reparto, one per day, then the total; day d is column 2 + d and the
    // total is the last, e.g. 34 in a 35-column January.
    int Totale() const { return modello()->columnCount() - 1; }

    // Column `colonna` of every line, the totals line last.
    QStringList Colonna(int colonna) const
    {
        QStringList celle;
        for (int r = 0; r < modello()->rowCount(); ++r)
            celle.append(modello()->index(r, colonna).data().toString());
        return celle;
    }

    void Apri(const QString &inizio, const QString &fine, const QString &reparto = QString(),
        bool senzaPrestazioni = false)
    {
        // The summary is computed from the registers Mesi wrote and must come back complete.
        m_r = CalcolaRiepilogoTutti(inizio, fine);
        QCOMPARE(m_r.esito, RiepilogoTutti::Esito::Completo);
        m_w = std::make_unique<TfrmCalendario>();
        // The window receives the whole summary and, separately, the lines RigheRiepilogo keeps
        // for the reparto and the senzaPrestazioni choice.
        m_w->Imposta(
            m_r, RigheRiepilogo(m_r, reparto, senzaPrestazioni), inizio, fine, reparto, senzaPrestazioni);
        m_w->show();
        // Waiting for exposure gives the header and cells real geometry for the clicks that
        // follow.
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    }

    void CliccaIntestazione(int colonna)
    {
        // Clicks the middle of the section in viewport coordinates; sectionViewportPosition
        // follows horizontal scrolling, so the section should be in view.
        QHeaderView *h = tabella()->horizontalHeader();
        const QPoint punto(
            h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, punto);
    }

private slots:
    // Each test gets an empty environment; Mesi must be called again inside it.
    void init() { m_amb = std::make_unique<AmbienteProva>(); }

    void cleanup()
    {
        // The print hook is global to StampaReport, so stampa's setting would reach later tests;
        // the window goes before the environment it was opened in.
        StampaReport::ImpostaPerProve({});
        m_w.reset();
        m_amb.reset();
    }

    // The month as a person sees it: the days headed with number and initial, the days off
    // shaded, the hours in their cells, the totals row last, the name and code frozen.
    void vista()
    {
        Mesi();
        Apri(u"01/01/2026"_s, u"31/01/2026"_s);
        QTRY_VERIFY(m_w->isActiveWindow() || m_w->isVisible());
        SalvaSchermata(m_w.get(), u"calendario"_s);
        QCOMPARE(m_w->windowTitle(), u"Orvalda - Calendario del mese"_s);
        QVERIFY(m_w->windowState() & Qt::WindowMaximized);
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(c<QComboBox>("cmbMese")->currentText(), u"Gennaio 2026"_s);
        QCOMPARE(Testo("titIntervallo"), u"Dal   01/01/2026   al   31/01/2026"_s);
        QCOMPARE(Testo("lblReparto"), u"Reparto: Tutti"_s);

        // Name, code and reparto, the 31 days of January, and the total: 35 columns.
        QCOMPARE(modello()->columnCount(), 3 + 31 + 1);
        const auto testata = [this](int col, int ruolo = Qt::DisplayRole) {
            return modello()->headerData(col, Qt::Horizontal, ruolo);
        };
        QCOMPARE(testata(3).toString(), u"1\nG"_s); // 1 January 2026, a Thursday and a holiday
        QCOMPARE(testata(4).toString(), u"2\nV"_s);
        QCOMPARE(testata(Totale()).toString(), u"Totale"_s);
        // Shaded: 1 and 6 January, the weekends; not Friday 2 or Wednesday 7.
        for (int giorno : {1, 3, 4, 6, 10, 11, 31})
            QVERIFY2(testata(2 + giorno, Qt::BackgroundRole).isValid(), qPrintable(QString::number(giorno)));
        for (int giorno : {2, 5, 7, 30})
            QVERIFY2(!testata(2 + giorno, Qt::BackgroundRole).isValid(), qPrintable(QString::number(giorno)));

        // Workers with performances, by name; Neri has none in January.
        QCOMPARE(Colonna(0),
            QStringList({u"BIANCHI LUIGI"_s, u"ROSSI MARIO"_s, u"VERDI GIUSEPPE"_s, u"Totale"_s}));
        // Column 4 is day 2: only Rossi's 8, repeated on the totals line.
        QCOMPARE(Colonna(2 + 2), QStringList({QString(), u"8"_s, QString(), u"8"_s}));
        // Day 15: Verdi's two entries as one cell.
        QCOMPARE(Colonna(2 + 15), QStringList({QString(), QString(), u"1,5"_s, u"1,5"_s}));
        // 22,25 + 12,5 + 1,5 = 36,25, on the totals line and in lblTotOre.
        QCOMPARE(Colonna(Totale()), QStringList({u"22,25"_s, u"12,5"_s, u"1,5"_s, u"36,25"_s}));
        QCOMPARE(Testo("lblTotOre"), u"36,25"_s);
        // Three, not four: Neri is left out for January.
        QCOMPARE(Testo("lblLavoratori"), u"3 lavoratori"_s);

        // The frozen view: the same rows, the name and code only, at the left of the grid.
        auto *bloccate = m_w->findChild<QTableView *>(u"tblBloccate"_s);
        QVERIFY(bloccate);
        QVERIFY(bloccate->isVisible());
        QCOMPARE(bloccate->model(), modello());
        QVERIFY(!bloccate->isColumnHidden(0));
        QVERIFY(!bloccate->isColumnHidden(1));
        for (int col = 2; col < modello()->columnCount(); ++col)
            QVERIFY(bloccate->isColumnHidden(col));
        // The frozen view must be exactly as wide as the first two grid columns plus 2 pixels, so
        // a change to either width must reach it.
        QCOMPARE(bloccate->width(), tabella()->columnWidth(0) + tabella()->columnWidth(1) + 2);
        // Scrolled to the last days, the name and the code stay in view.
        tabella()->scrollTo(modello()->index(0, Totale()));
        QTRY_VERIFY(tabella()->horizontalScrollBar()->value() > 0);
        // While the grid is scrolled, the frozen view stays at the left edge, just inside the
        // grid's frame.
        QCOMPARE(bloccate->geometry().left(), tabella()->frameWidth());
        SalvaSchermata(m_w.get(), u"calendario_scorso"_s);

        // The grid is one Tab stop.
        QCOMPARE(CatenaTab(m_w.get()),
            QStringList({u"cmbMese"_s, u"tblCalendario"_s, u"btnEsportaExcel"_s, u"btnEsportaCsv"_s,
                u"btnStampa"_s, u"btnEsci"_s}));
    }

    // A click on the header of the name, the reparto or the total sorts, the totals row stays
    // last; a click on a day changes nothing.
    void ordinamento()
    {
        Mesi();
        Apri(u"01/01/2026"_s, u"31/01/2026"_s);
        // The grid opens sorted by name; a first click on Totale sorts by total descending, which
        // for this fixture is the same order.
        CliccaIntestazione(Totale());
        QCOMPARE(Colonna(0),
            QStringList({u"BIANCHI LUIGI"_s, u"ROSSI MARIO"_s, u"VERDI GIUSEPPE"_s, u"Totale"_s}));
        QCOMPARE(Colonna(Totale()), QStringList({u"22,25"_s, u"12,5"_s, u"1,5"_s, u"36,25"_s}));
        // A second click reverses to ascending, the totals line still last.
        CliccaIntestazione(Totale());
        QCOMPARE(Colonna(Totale()), QStringList({u"1,5"_s, u"12,5"_s, u"22,25"_s, u"36,25"_s}));
        QCOMPARE(tabella()->horizontalHeader()->sortIndicatorSection(), Totale());
        // A day's header: neither the order nor the sort indicator changes.
        CliccaIntestazione(2 + 5);
        QCOMPARE(Colonna(Totale()), QStringList({u"1,5"_s, u"12,5"_s, u"22,25"_s, u"36,25"_s}));
        QCOMPARE(tabella()->horizontalHeader()->sortIndicatorSection(), Totale());
        // By reparto, Magazzino before Vendite; the totals line's empty reparto does not move it
        // from the end.
        CliccaIntestazione(2);
        QCOMPARE(Colonna(2), QStringList({u"Magazzino"_s, u"Magazzino"_s, u"Vendite"_s, QString()}));
        QCOMPARE(Colonna(0),
            QStringList({u"ROSSI MARIO"_s, u"VERDI GIUSEPPE"_s, u"BIANCHI LUIGI"_s, u"Totale"_s}));
        CliccaIntestazione(0);
        QCOMPARE(Colonna(0),
            QStringList({u"BIANCHI LUIGI"_s, u"ROSSI MARIO"_s, u"VERDI GIUSEPPE"_s, u"Totale"_s}));
        // A second click on the name reverses the order.
        CliccaIntestazione(0);
        QCOMPARE(Colonna(0),
            QStringList({u"VERDI GIUSEPPE"_s, u"ROSSI MARIO"_s, u"BIANCHI LUIGI"_s, u"Totale"_s}));
        // The columns kept their widths through the sorting.
        QCOMPARE(tabella()->columnWidth(0), 230);

        // The workbook follows the order on screen.
        const QString xlsx = m_amb->percorso(u"calendario.xlsx"_s);
        // The path in risposte is where the export below writes, and LeggiXlsx reads it back.
        RisponditoreFile file;
        file.risposte = {xlsx};
        QTest::mouseClick(c<QPushButton>("btnEsportaExcel"), Qt::LeftButton);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Informazione);
        const QJsonObject letto = Lettori::LeggiXlsx(xlsx);
        QVERIFY2(!letto.contains(u"errore"_s), qPrintable(letto.value(u"errore"_s).toString()));
        QCOMPARE(letto.value(u"sheets"_s).toArray(), QJsonArray({u"Calendario"_s}));
        QStringList nomi;
        // Collects the first cell's value of each row that has one; mid drops everything above the
        // heading "Lavoratore", and if the heading were absent indexOf gives -1, mid keeps the
        // whole list and the comparison fails.
        for (const QJsonValue &r : letto.value(u"rows"_s).toArray()) {
            const QJsonValue prima = r.toArray().at(0);
            if (prima.isObject())
                nomi.append(prima.toObject().value(u"v"_s).toString());
        }
        QCOMPARE(nomi.mid(nomi.indexOf(u"Lavoratore"_s)),
            QStringList(
                {u"Lavoratore"_s, u"VERDI GIUSEPPE"_s, u"ROSSI MARIO"_s, u"BIANCHI LUIGI"_s, u"Totale"_s}));
    }

    // A double-click or Enter on a worker's row opens that worker's register; on the totals row,
    // nothing.
    void registro()
    {
        Mesi();
        Apri(u"01/01/2026"_s, u"31/01/2026"_s);
        QString titolo;
        {
            // The observer must exist before the click, since the register opens modally while the
            // click is being handled.
            Osservatore<TfrmLavori_Svolti> oss(
                [&titolo](TfrmLavori_Svolti *r) { titolo = TitoloEChiudi(r); });
            // Row 1 is Rossi in name order; day 10 is an empty cell, so the row, not the cell's
            // content, decides.
            const QRect r = tabella()->visualRect(modello()->index(1, 2 + 10));
            // A single click comes first, as a real double-click delivers a press and release
            // before it.
            QTest::mouseClick(tabella()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(tabella()->viewport(), Qt::LeftButton, {}, r.center());
            QVERIFY(oss.aperto);
        }
        QCOMPARE(titolo, u"Registro prestazioni lavorative di ROSSI MARIO"_s);

        // On the frozen name.
        auto *bloccate = m_w->findChild<QTableView *>(u"tblBloccate"_s);
        {
            Osservatore<TfrmLavori_Svolti> oss(
                [&titolo](TfrmLavori_Svolti *r) { titolo = TitoloEChiudi(r); });
            // Row 2 of the shared model is Verdi; the clicks land on the frozen view's own
            // viewport.
            const QRect r = bloccate->visualRect(modello()->index(2, 0));
            QTest::mouseClick(bloccate->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(bloccate->viewport(), Qt::LeftButton, {}, r.center());
            QVERIFY(oss.aperto);
        }
        QCOMPARE(titolo, u"Registro prestazioni lavorative di VERDI GIUSEPPE"_s);

        tabella()->setFocus();
        // Row 0 is Bianchi; Enter on any of its cells opens the register.
        tabella()->setCurrentIndex(modello()->index(0, 2 + 6));
        {
            Osservatore<TfrmLavori_Svolti> oss(
                [&titolo](TfrmLavori_Svolti *r) { titolo = TitoloEChiudi(r); });
            QTest::keyClick(tabella(), Qt::Key_Return);
            QVERIFY(oss.aperto);
        }
        QCOMPARE(titolo, u"Registro prestazioni lavorative di BIANCHI LUIGI"_s);

        // Row 3 is the totals line; with no Osservatore running, a modal window opening here would
        // block the test, and the checks below confirm none did.
        tabella()->setCurrentIndex(modello()->index(3, 2 + 6));
        QTest::keyClick(tabella(), Qt::Key_Return);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(m_w->isVisible());
    }

    // More than 31 days: the message, an empty grid; a month from the list fills the interval,
    // with the summary's filters.
    void intervalloLungoEMese()
    {
        Mesi();
        // 46 days, over the limit of 31, with the Magazzino filter set.
        Apri(u"01/01/2026"_s, u"15/02/2026"_s, u"Magazzino"_s);
        QTRY_COMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->messaggi.constFirst(),
            (QPair<Tipo, QString>(Tipo::Avviso,
                u"Il calendario mostra al massimo 31 giorni: l'intervallo dal 01/01/2026 al 15/02/2026 è più "
                u"lungo e non può essere mostrato.\n\r\n\rScegliere un mese dall'elenco \"Mese\"."_s)));
        // No lines and a zero total, rather than a cut-off month.
        QCOMPARE(modello()->rowCount(), 0);
        QCOMPARE(Testo("lblTotOre"), u"0"_s);
        // No month is selected, and the focus goes to the month list so one can be picked.
        QCOMPARE(c<QComboBox>("cmbMese")->currentIndex(), -1);
        QTRY_COMPARE(QApplication::focusWidget(), c<QComboBox>("cmbMese"));
        SalvaSchermata(m_w.get(), u"calendario_troppo_lungo"_s);

        QComboBox *mese = c<QComboBox>("cmbMese");
        // 36 months from Gennaio 2025, so the list runs to Dicembre 2027.
        QCOMPARE(mese->itemText(0), u"Gennaio 2025"_s);
        QCOMPARE(mese->count(), 36);
        const int febbraio = mese->findText(u"Febbraio 2026"_s);
        QVERIFY(febbraio >= 0);
        mese->setCurrentIndex(febbraio);
        // setCurrentIndex does not emit activated, which only a user's choice sends; the signal is
        // emitted by hand to act as one.
        emit mese->activated(febbraio);
        QCOMPARE(Testo("titIntervallo"), u"Dal   01/02/2026   al   28/02/2026"_s);
        // February 2026 has 28 days: 3 + 28 + 1 columns.
        QCOMPARE(modello()->columnCount(), 3 + 28 + 1);
        // Magazzino only, workers with performances only: Rossi and Neri.
        QCOMPARE(Colonna(0), QStringList({u"NERI ANTONIO"_s, u"ROSSI MARIO"_s, u"Totale"_s}));
        // Neri 6 and Rossi 3 make 9; Verdi is in Magazzino but has no February entry, and Bianchi
        // is in Vendite.
        QCOMPARE(Colonna(Totale()), QStringList({u"6"_s, u"3"_s, u"9"_s}));
        QCOMPARE(Testo("lblTotOre"), u"9"_s);
        // Choosing a valid month adds no message.
        QCOMPARE(m_amb->messaggi.size(), 1);
    }

    // The print from the screen: the question, then every worker's total on the worker's line.
    void stampa()
    {
        Mesi();
        Apri(u"01/01/2026"_s, u"31/01/2026"_s);
        const QString pdf = m_amb->percorso(u"calendario.pdf"_s);
        // The hook gives the PDF path, so the print goes to a file the test can read.
        StampaReport::ImpostaPerProve([pdf] { return std::optional<QString>(pdf); });
        QTest::mouseClick(c<QPushButton>("btnStampa"), Qt::LeftButton);
        // The confirmation question is the last message shown.
        QCOMPARE(m_amb->ultimoMessaggio(),
            (QPair<Tipo, QString>(Tipo::Conferma, u"Si vuole stampare il presente calendario?"_s)));
        QStringList righe;
        for (const QString &p : Pdf::Pagine(pdf))
            righe += Pdf::Righe(p);
        QVERIFY(!righe.isEmpty());
        QCOMPARE(righe.first().simplified(), u"Calendario delle ore dal 01/01/2026 al 31/01/2026"_s);
        // First line whose simplified text starts with inizio, or an empty string when none does.
        const auto riga = [&righe](const QString &inizio) {
            for (const QString &r : righe) {
                if (r.simplified().startsWith(inizio))
                    return r.simplified();
            }
            return QString();
        };
        // Empty days leave no text: Bianchi's line holds only 2, 20,25 and the total 22,25.
        QCOMPARE(riga(u"BIANCHI LUIGI"_s), u"BIANCHI LUIGI 2 20,25 22,25"_s);
        QCOMPARE(riga(u"ROSSI MARIO"_s), u"ROSSI MARIO 8 4,5 12,5"_s);
        QCOMPARE(riga(u"VERDI GIUSEPPE"_s), u"VERDI GIUSEPPE 1,5 1,5"_s);
        // Worked: 8 (day 2), 2 (day 6), 20,25 (day 7), 1,5 (day 15), 4,5 (day 31), then 36,25.
        QCOMPARE(riga(u"Totale "_s), u"Totale 8 2 20,25 1,5 4,5 36,25"_s);
    }

    // The summary's button opens the calendar of its interval and lines, with its very totals.
    void dalRiepilogo()
    {
        Mesi();
        TfrmRiepilogoTutti riepilogo;
        riepilogo.ImpostaIntervallo(u"01/01/2026"_s, u"31/01/2026"_s);
        riepilogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&riepilogo));
        auto *lista = riepilogo.findChild<QTableView *>(u"lstLavoratori"_s);
        // The summary fills its list after being shown, hence the wait.
        QTRY_VERIFY(lista->model()->rowCount() > 0);
        // Setting the combo text filters at once: Magazzino in January is Rossi 12,5 + Verdi 1,5 =
        // 14.
        riepilogo.findChild<QComboBox *>(u"cmbReparto"_s)->setCurrentText(u"Magazzino"_s);
        const QString totale = riepilogo.findChild<QLabel *>(u"lblTotOre"_s)->text();
        QCOMPARE(totale, u"14"_s);
        auto *pulsante = riepilogo.findChild<QPushButton *>(u"btnCalendario"_s);
        QVERIFY(pulsante);
        QCOMPARE(pulsante->text(), u"Calendario del mese"_s);
        QStringList visto;
        {
            // The calendar opens modally from the button; its values are read inside the action,
            // before the window is closed.
            Osservatore<TfrmCalendario> oss([&visto](TfrmCalendario *w) {
                SalvaSchermata(w, u"calendario_dal_riepilogo"_s);
                visto = QStringList {w->findChild<QLabel *>(u"lblTotOre"_s)->text(),
                    w->findChild<QLabel *>(u"lblReparto"_s)->text(),
                    QString::number(w->Risultato().righe.size())};
            });
            QTest::mouseClick(pulsante, Qt::LeftButton);
            QVERIFY(oss.aperto);
        }
        // The calendar repeats the summary's total, its reparto and its two lines.
        QCOMPARE(visto, QStringList({totale, u"Reparto: Magazzino"_s, u"2"_s}));
    }
};

int main(int argc, char **argv)
{
    // Called before the QApplication is built; the local holds its result until main returns.
    const auto schermo = SchermoDaPortatile();
    QApplication app(argc, argv);
    TstTfrmCalendario t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_tfrmcalendario.moc"
