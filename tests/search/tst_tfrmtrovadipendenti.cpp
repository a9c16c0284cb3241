/*
 * Drives the employee-search dialog TfrmTrovaDipendenti through its own controls as a person
 * would, and checks its layout, the Enter focus chain, the search from the filter panel to the
 * result list, find-in-list, and how a chosen line is handed back through schedaScelta or
 * codiceFiscaleScelto. Helpers in the anonymous namespace build cards (Lavoratore), write them
 * through ArchivioDipendenti (Archivia), record progress-bar paints (Dipinti) and wrap one open
 * dialog with lookups by object name (Schermo). Each test fills the archive first and then opens a
 * Schermo and presses Cerca. Some tests change the archive after the search, to check what a later
 * double-click reads.
 */
#include "archive/archiviodipendenti.h"
#include "search/rigarisultato.h"
#include "search/tfrmtrovadipendenti.h"
#include "support/ambiente.h"
#include "support/privilegi.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sets only name, qualification and codice fiscale; every other field keeps TSchedaDipendente's
// default, which is why the expected lines in searchFlow have blank Cel., Rep. and Disp. columns.
TSchedaDipendente Lavoratore(const QString &nome, const QString &qualifica = {}, const QString &codFisc = {})
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.Qualifica = qualifica;
    s.CodFisc = codFisc;
    return s;
}

// Cards go in in the order given, and that order fixes the numbers the dialog later emits: in
// restoringTheWindowKeepsTheList the third card passed, Conti Mario, comes back as 3.
void Archivia(const QList<TSchedaDipendente> &schede)
{
    ArchivioDipendenti archivio;
    for (const TSchedaDipendente &s : schede)
        QVERIFY(archivio.AggiungiScheda(s));
}

// What a widget showed each time it was painted.
class Dipinti final : public QObject
{
public:
    // Only the bar gets the filter; the panel is only read at each paint, so a test can tell
    // whether the filters were still in front while the bar was drawn.
    explicit Dipinti(QProgressBar *barra, QWidget *pannello) : m_barra(barra), m_pannello(pannello)
    {
        barra->installEventFilter(this);
    }
    // Returning false lets every paint event reach the bar as usual, so watching it does not
    // change what is shown.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_barra && e->type() == QEvent::Paint)
            visti.append({m_barra->value(), m_barra->maximum(), m_pannello->isVisible()});
        return false;
    }
    // One sample per paint of the bar, taken as the paint arrives.
    struct Visto
    {
        int valore, massimo;
        bool pannelloVisibile;
    };
    // In paint order; longSearchShowsItsProgress requires the values never to go down and to run
    // from 0 to the card count.
    QList<Visto> visti;

private:
    QProgressBar *m_barra;
    QWidget *m_pannello;
};

// Drives one screen as a person would.
class Schermo
{
public:
    // The marker is set before show, so the screen opens with it already in place, as openResult
    // needs for markers such as " dipendenti " or an empty string; waiting for the window to be
    // active makes the simulated keys and clicks reach it.
    explicit Schermo(const QString &marcatore = TfrmTrovaDipendenti::MarcatoreDipendenti())
    {
        dlg.ImpostaMarcatore(marcatore);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
    }

    // Searches the whole widget tree under the dialog by object name; a misspelt name stops the
    // entire run through qFatal instead of leaving a null pointer for later steps.
    template<typename T>
    T *w(const char *nome)
    {
        T *p = dlg.findChild<T *>(QString::fromLatin1(nome));
        if (!p)
            qFatal("missing control %s", nome);
        return p;
    }

    QListView *lista() { return w<QListView>("lstRecords"); }

    // The display text of column 0 of every row, top to bottom: the lines exactly as the list
    // shows them.
    QStringList righe()
    {
        QStringList r;
        QAbstractItemModel *m = lista()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r.append(m->index(i, 0).data().toString());
        return r;
    }

    // -1 when nothing is selected, otherwise the row of the first selected index.
    int selezionata()
    {
        const QModelIndexList sel = lista()->selectionModel()->selectedIndexes();
        return sel.isEmpty() ? -1 : sel.first().row();
    }

    void cerca()
    {
        QPushButton *cerca = w<QPushButton>("btnCerca");
        QTest::mouseClick(cerca, Qt::LeftButton);
    }

    // Scrolling first and aiming at the centre of the row's visual rectangle makes the click land
    // on that row even when it lies outside the visible part of a long list.
    void doppioClic(int riga)
    {
        QListView *l = lista();
        // As a person sees the list drawn before clicking on it.
        QCoreApplication::processEvents();
        const QModelIndex i = l->model()->index(riga, 0);
        l->scrollTo(i);
        DoppioClic(l, l->visualRect(i).center());
    }

    // A person's double-click: press and release, then the second press comes as a double-click.
    static void DoppioClic(QListView *l, QPoint punto)
    {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, punto);
    }

    // Each Schermo owns its own dialog, so a test that opens several screens, as
    // oneFilterOrderAndLook and closeButtons do, gets separate lists and selections.
    TfrmTrovaDipendenti dlg;
};

} // namespace

// QTest runs the private slots in declaration order and calls init before and cleanup after each
// test function.
class TstTfrmTrovaDipendenti : public QObject
{
    Q_OBJECT

private slots:
    // A new AmbienteProva for each test function means the messaggi that the tests count hold only
    // what the current function caused, and emptyAndMissingArchive can expect no archive file when
    // it starts.
    void init() { m_ambiente = std::make_unique<AmbienteProva>(); }
    void cleanup() { m_ambiente.reset(); }

    void openingState()
    {
        Schermo s;
        QCOMPARE(s.dlg.windowTitle(), u" Trova lavoratori in archivio"_s);
        // Minimum and maximum size are equal, so the dialog cannot be resized away from 862 by
        // 560.
        QCOMPARE(s.dlg.size(), QSize(862, 560));
        QCOMPARE(s.dlg.minimumSize(), s.dlg.maximumSize());
        QVERIFY(!(s.dlg.windowFlags() & Qt::WindowCloseButtonHint));
        // The filters (panAvvio) are in front and the results (panContainer) are hidden and placed
        // exactly over them; a search swaps the two.
        QVERIFY(s.w<QWidget>("panAvvio")->isVisible());
        QVERIFY(s.w<QWidget>("panContainer")->isHidden());
        QCOMPARE(s.w<QWidget>("panAvvio")->size(), QSize(833, 529));
        QCOMPARE(s.w<QWidget>("panContainer")->geometry(), s.w<QWidget>("panAvvio")->geometry());

        // Captions of the ten filters, left column then right, each field 320 wide under its caption.
        const QList<QPair<const char *, QString>> campi = {{"txtDipendente", u"Cognome e nome:"_s},
            {"txtDataNasc", u"Data di nascita (gg/mm/aaaa):"_s}, {"txtCittadinanza", u"Cittadinanza:"_s},
            {"txtLuogoNasc", u"Luogo di nascita:"_s}, {"txtCodFisc", u"Codice fiscale:"_s},
            {"txtDisponibilita", u"Disponibilità:"_s}, {"txtQualifica", u"Qualifica:"_s},
            {"txtReparto", u"Reparto:"_s}, {"txtMansioni", u"Mansioni:"_s}, {"txtNote", u"Note:"_s}};
        for (int i = 0; i < campi.size(); ++i) {
            auto *campo = s.w<QLineEdit>(campi[i].first);
            QCOMPARE(campo->width(), 320);
            QCOMPARE(campo->font().family(), u"Verdana"_s);
            QVERIFY(campo->font().bold());
            QCOMPARE(campo->accessibleName(), campi[i].second);
            const QLabel *didascalia = nullptr;
            for (QLabel *l : s.dlg.findChildren<QLabel *>())
                if (l->buddy() == campo)
                    didascalia = l;
            QVERIFY(didascalia);
            QCOMPARE(didascalia->text(), campi[i].second);
            QVERIFY(didascalia->geometry().bottom() < campo->geometry().top());
            // Two columns of five, in rows.
            const auto *primo = s.w<QLineEdit>(campi[i - i % 2].first);
            QCOMPARE(campo->y(), primo->y());
            QCOMPARE(campo->x() > primo->x(), i % 2 == 1);
        }

        // In the middle of the screen, whoever opens it.
        QCOMPARE(s.dlg.screen()->geometry(), QRect(0, 0, 1366, 768));
        // Centred on the 1366 by 768 screen: (1366 - 862) / 2 = 252 and (768 - 560) / 2 = 104.
        QCOMPARE(s.dlg.geometry(), QRect(252, 104, 862, 560));
        QCOMPARE(s.w<QPushButton>("btnAnnulla")->text(), u"Chiudi"_s);
        QCOMPARE(s.w<QPushButton>("btnCerca")->text(), u"Cerca"_s);
        QCOMPARE(s.w<QPushButton>("btnTrova")->text(), u"Trova"_s);
        QCOMPARE(s.w<QPushButton>("btnChiudi")->text(), u"Chiudi"_s);
        QCOMPARE(s.w<QPushButton>("btnStampa")->text(), u"Stampa"_s);
        QVERIFY(s.w<QPushButton>("btnStampa")->isEnabled());
        QVERIFY(s.w<QLabel>("lblAttendere")->isHidden());
        QCOMPARE(s.w<QLabel>("lblAttendere")->text(), u"Ricerca schede in corso. Attendere..."_s);
        QVERIFY(s.w<QLabel>("lblConta")->isHidden());
        QCOMPARE(s.w<QLabel>("lblConta")->text(), u"0"_s);
        QVERIFY(s.w<QLabel>("lblMemory")->isHidden());
        QCOMPARE(s.w<QLabel>("lblMemory")->text(), u"dipendenti"_s);
        QCOMPARE(s.w<QLabel>("lblTrovate")->text(), u"Il presente riepilogo contiene 0 schede"_s);
        QCOMPARE(s.w<QLabel>("lblRigo03")->text(),
            u"Fare doppio clic sulla voce in elenco per richiamare la scheda"_s);
        QCOMPARE(s.lista()->size(), QSize(801, 273));
        for (const char *figura : {"imgSpiega", "imgTrova01", "imgLogo", "icoIstruzioni01", "imgLente"})
            QVERIFY(!s.w<QLabel>(figura)->pixmap().isNull());

        // Focus starts on the first filter, highlighted.
        QCOMPARE(QApplication::focusWidget(), s.w<QLineEdit>("txtDipendente"));
        // effCampo01 is the highlight frame of the first filter, shown while that filter has the
        // focus.
        QVERIFY(s.w<QFrame>("effCampo01")->isVisible());
        QTest::keyClicks(s.w<QLineEdit>("txtDipendente"), u"Rossi"_s);
        SalvaSchermata(&s.dlg, u"ricerca-filtri"_s);

        // Neither Escape nor the window manager closes it.
        QTest::keyClick(&s.dlg, Qt::Key_Escape);
        QVERIFY(s.dlg.isVisible());
        // close() sends the same close event the window manager's button would; the dialog stays
        // visible, so that event is refused.
        s.dlg.close();
        QVERIFY(s.dlg.isVisible());
    }

    void enterChainAndHighlight()
    {
        Schermo s;
        // Each field passes the focus on with Enter; only the focused field is highlighted.
        const QList<QPair<const char *, const char *>> catena = {{"txtDipendente", "effCampo01"},
            {"txtDataNasc", "effCampo02"}, {"txtCittadinanza", "effCampo09"}, {"txtLuogoNasc", "effCampo10"},
            {"txtCodFisc", "effCampo05"}, {"txtDisponibilita", "effCampo06"}, {"txtQualifica", "effCampo07"},
            {"txtReparto", "effCampo08"}, {"txtMansioni", "effCampo03"}, {"txtNote", "effCampo04"},
            {"txtDipendente", "effCampo01"}};
        // The pattern matches exactly two digits, so only the ten highlight frames are collected.
        const QList<QFrame *> evidenze
            = s.dlg.findChildren<QFrame *>(QRegularExpression(u"^effCampo\\d\\d$"_s));
        QCOMPARE(evidenze.size(), 10);
        for (int i = 0; i < catena.size(); ++i) {
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(catena[i].first));
            for (QFrame *e : evidenze)
                QCOMPARE(e->isVisible(), e->objectName() == QString::fromLatin1(catena[i].second));
            // Typing "x " before each Enter marks every field visited; txtDipendente is first and
            // last in the chain, so it ends up holding "x x ".
            QTest::keyClicks(QApplication::focusWidget(), u"x "_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // Enter typed nothing and started no search; the texts are kept as typed.
        QVERIFY(s.w<QWidget>("panAvvio")->isVisible());
        QCOMPARE(s.w<QLineEdit>("txtNote")->text(), u"x "_s);
        QCOMPARE(s.w<QLineEdit>("txtDipendente")->text(), u"x x "_s);
    }

    void waitNoticeOnAnyMouseButton_data()
    {
        QTest::addColumn<Qt::MouseButton>("tasto");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    // The wait notice reacts to a press of any mouse button, not only the left one.
    void waitNoticeOnAnyMouseButton()
    {
        QFETCH(Qt::MouseButton, tasto);
        Schermo s;
        QTest::mousePress(s.w<QPushButton>("btnCerca"), tasto);
        QVERIFY(s.w<QLabel>("lblAttendere")->isVisible());
        QTest::mouseRelease(s.w<QPushButton>("btnCerca"), tasto);
    }

    void searchFlow()
    {
        // With name "ROSSI" and qualification "cuoc", matching is case-blind and by substring, and
        // both filters must hold: only "rossini Ugo", Cuoco, passes, because Piros Anna fails the
        // name and both Autista cards fail the qualification.
        Archivia({Lavoratore(u"Rossi Mario"_s, u"Autista"_s), Lavoratore(u"Piros Anna"_s, u"Cuoca"_s),
            Lavoratore(u"Mario Rossi"_s, u"Autista"_s), Lavoratore(u"rossini Ugo"_s, u"Cuoco"_s)});
        Schermo s;
        QTest::keyClicks(s.w<QLineEdit>("txtDipendente"), u"ROSSI"_s);
        QTest::keyClick(s.w<QLineEdit>("txtDipendente"), Qt::Key_Return);
        // A filter made only of blanks does not narrow the search.
        QTest::keyClicks(s.w<QLineEdit>("txtDataNasc"), u"  "_s); // blanks: not required
        s.w<QLineEdit>("txtQualifica")->setFocus();
        QTest::keyClicks(s.w<QLineEdit>("txtQualifica"), u"cuoc"_s);

        // The notice appears as the button goes down, before the search runs.
        QPushButton *cerca = s.w<QPushButton>("btnCerca");
        QTest::mousePress(cerca, Qt::LeftButton);
        // Checked while the button is still held down: the notice is visible and the filter panel
        // is still in front.
        QVERIFY(s.w<QLabel>("lblAttendere")->isVisible());
        QVERIFY(s.w<QWidget>("panAvvio")->isVisible());
        SalvaSchermata(&s.dlg, u"ricerca-attendere"_s);
        QTest::mouseRelease(cerca, Qt::LeftButton);

        QVERIFY(s.w<QWidget>("panAvvio")->isHidden());
        QVERIFY(s.w<QWidget>("panContainer")->isVisible());
        QCOMPARE(s.w<QLabel>("lblConta")->text(), u"2"_s);
        QCOMPARE(s.righe(), (QStringList {RigaRisultato(Lavoratore(u"rossini Ugo"_s, u"Cuoco"_s))}));
        // Line layout: the name padded to 26, "  Cel. " and a 14-wide phone, "  Qual. " and a
        // 24-wide qualification, "  Rep. " and a 24-wide department, then "  Disp. " with the
        // availability, empty here.
        QCOMPARE(s.righe().constFirst(),
            u"rossini Ugo"_s.leftJustified(26) + u"  Cel. "_s + QString(14, u' ') + u"  Qual. "_s
                + u"Cuoco"_s.leftJustified(24) + u"  Rep. "_s + QString(24, u' ') + u"  Disp. "_s);
        QCOMPARE(s.w<QLabel>("lblTrovate")->text(), u"Il presente riepilogo contiene 1 schede"_s);
        // After a search the focus goes to the empty find field, and no line is selected.
        QCOMPARE(QApplication::focusWidget(), s.w<QLineEdit>("txtTrova"));
        QVERIFY(s.w<QLineEdit>("txtTrova")->text().isEmpty());
        QCOMPARE(s.selezionata(), -1);
    }

    void oneFilterOrderAndLook()
    {
        TSchedaDipendente lungo
            = Lavoratore(u"Bianchi Giovanni Battista Maria"_s, u"Responsabile di magazzino"_s);
        lungo.Cel = u"+39 347 1234567"_s;
        lungo.Reparto = u"Logistica"_s;
        lungo.Disponibilita
            = u"Dal lunedì al venerdì, mattina e pomeriggio; sabato solo mattina su chiamata"_s;
        Archivia({Lavoratore(u"Rossi Mario"_s), Lavoratore(u"bianchi Luca"_s), Lavoratore(u"Mario Rossi"_s),
            lungo, Lavoratore(u"Piros Àngela"_s), Lavoratore(u"Nicolà Ugo"_s), Lavoratore(u"Verdi Anna"_s)});
        Schermo s;
        QTest::keyClicks(s.w<QLineEdit>("txtDipendente"), u"ros"_s);
        s.cerca();
        // "ros" is in "Rossi Mario", "Mario Rossi" and "Piros Àngela", listed sorted by name;
        // bianchi, Nicolà and Verdi are left out.
        QCOMPARE(s.righe().size(), 3);
        QCOMPARE(s.righe().at(0).left(26), u"Mario Rossi"_s.leftJustified(26));
        QCOMPARE(s.righe().at(1).left(26), u"Piros Àngela"_s.leftJustified(26));
        QCOMPARE(s.righe().at(2).left(26), u"Rossi Mario"_s.leftJustified(26));
        QCOMPARE(s.w<QLabel>("lblTrovate")->text(), u"Il presente riepilogo contiene 3 schede"_s);

        // All filters empty: every card, in case-blind order.
        Schermo tutte;
        tutte.cerca();
        QStringList nomi;
        for (const QString &r : tutte.righe())
            nomi.append(r.left(26).trimmed());
        // Only the first 26 characters are compared: "Bianchi Giovanni Battista Maria" cut at 26
        // is "Bianchi Giovanni Battista " and trims to the name shown, and "Bianchi G..." sorts
        // before "bianchi L..." because case is ignored.
        QCOMPARE(nomi,
            (QStringList {u"Bianchi Giovanni Battista"_s, u"bianchi Luca"_s, u"Mario Rossi"_s,
                u"Nicolà Ugo"_s, u"Piros Àngela"_s, u"Rossi Mario"_s, u"Verdi Anna"_s}));
        QCOMPARE(tutte.w<QLabel>("lblTrovate")->text(), u"Il presente riepilogo contiene 7 schede"_s);
        // Lines are drawn in Courier New 12, black, wide enough to scroll sideways.
        const QModelIndex primo = tutte.lista()->model()->index(0, 0);
        QCOMPARE(primo.data(Qt::FontRole).value<QFont>().family(), u"Courier New"_s);
        QCOMPARE(primo.data(Qt::FontRole).value<QFont>().pointSize(), 12);
        QCOMPARE(primo.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        // A size hint of at least 1600 pixels makes the line wider than the 801-wide list, so the
        // list scrolls sideways.
        QVERIFY(primo.data(Qt::SizeHintRole).toSize().width() >= 1600);
        tutte.lista()->setCurrentIndex(tutte.lista()->model()->index(1, 0));
        SalvaSchermata(&tutte.dlg, u"ricerca-risultati"_s);
    }

    void emptyAndMissingArchive()
    {
        const QString percorso = ArchivioDipendenti::PercorsoPredefinito();
        QVERIFY(!QFile::exists(percorso));
        Schermo s;
        s.cerca();
        // A search on a missing archive creates it as an empty file and shows an empty result
        // list.
        QVERIFY(QFile::exists(percorso));
        QCOMPARE(QFileInfo(percorso).size(), 0);
        QVERIFY(s.w<QWidget>("panContainer")->isVisible());
        QCOMPARE(s.w<QLabel>("lblTrovate")->text(), u"Il presente riepilogo contiene 0 schede"_s);

        // Find on an empty list answers with its own plain message.
        QTest::keyClicks(s.w<QLineEdit>("txtTrova"), u"rossi"_s);
        QTest::mouseClick(s.w<QPushButton>("btnTrova"), Qt::LeftButton);
        // Messages go through the environment, which records them, so the test reads the kind and
        // text instead of a popup.
        QCOMPARE(m_ambiente->messaggi.size(), 1);
        QCOMPARE(m_ambiente->ultimoMessaggio().first, Messaggi::Tipo::Semplice);
        QCOMPARE(m_ambiente->ultimoMessaggio().second,
            u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        QVERIFY(s.dlg.isVisible());
    }

    void findInList()
    {
        // Sorted, the rows are Abate(0), Bassi MARIA(1), Conti Ugo(2), Dini(3), Esposito Marco(4),
        // Fabbri Ugo(5); "mar" hits rows 1 and 4 only because case is ignored.
        Archivia({Lavoratore(u"Fabbri Ugo"_s), Lavoratore(u"Esposito Marco"_s), Lavoratore(u"Abate Luca"_s),
            Lavoratore(u"Dini Paolo"_s), Lavoratore(u"Bassi MARIA"_s), Lavoratore(u"Conti Ugo"_s)});
        Schermo s;
        s.cerca();
        QLineEdit *trova = s.w<QLineEdit>("txtTrova");
        QPushButton *btnTrova = s.w<QPushButton>("btnTrova");
        // "mar" is on the second and fifth lines only: Enter moves to "Trova", each press goes on, round.
        QTest::keyClicks(trova, u"mar"_s);
        // Enter in the find field only moves the focus to Trova and selects nothing yet.
        QTest::keyClick(trova, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), btnTrova);
        QCOMPARE(s.selezionata(), -1);
        // Return on the focused Trova button runs the same find as a click does.
        QTest::keyClick(btnTrova, Qt::Key_Return);
        QCOMPARE(s.selezionata(), 1);
        QTest::mouseClick(btnTrova, Qt::LeftButton);
        QCOMPARE(s.selezionata(), 4);
        QTest::mouseClick(btnTrova, Qt::LeftButton);
        QCOMPARE(s.selezionata(), 1);
        // A text on no line leaves the selection where it was.
        trova->setText(u"zzz"_s);
        QTest::mouseClick(btnTrova, Qt::LeftButton);
        QCOMPARE(s.selezionata(), 1);
        // A new text starts again from the top.
        trova->setText(u"UGO"_s);
        QTest::mouseClick(btnTrova, Qt::LeftButton);
        // "UGO" hits rows 2 and 5; the search restarts from the top, so row 2 and not row 5 is
        // picked even though row 1 was selected.
        QCOMPARE(s.selezionata(), 2);
        QVERIFY(m_ambiente->messaggi.isEmpty());
        VerificaUnaFermata(s.lista());
    }

    // Minimizing the program and bringing it back is no new opening: the selected line, the find
    // text and its memory stay, so Enter still opens the line the user chose.
    void restoringTheWindowKeepsTheList()
    {
        Archivia({Lavoratore(u"Abate Luca"_s), Lavoratore(u"Bassi Maria"_s), Lavoratore(u"Conti Mario"_s)});
        Schermo s;
        // The spy is attached before the search, so it would also catch any signal sent during it.
        QSignalSpy scelta(&s.dlg, &TfrmTrovaDipendenti::schedaScelta);
        s.cerca();
        QLineEdit *trova = s.w<QLineEdit>("txtTrova");
        QTest::keyClicks(trova, u"mar"_s);
        QTest::mouseClick(s.w<QPushButton>("btnTrova"), Qt::LeftButton);
        QCOMPARE(s.selezionata(), 1);

        s.dlg.showMinimized();
        // Minimizing and restoring are asynchronous, so each state is waited for before the next
        // step.
        QTRY_VERIFY(s.dlg.isMinimized());
        s.dlg.showNormal();
        QTRY_VERIFY(!s.dlg.isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(&s.dlg));
        QCOMPARE(s.selezionata(), 1);
        QCOMPARE(trova->text(), u"mar"_s);
        // Trova continues from the kept selection: with "mar" on rows 1 and 2 it moves from row 1
        // to row 2.
        QTest::mouseClick(s.w<QPushButton>("btnTrova"), Qt::LeftButton);
        QCOMPARE(s.selezionata(), 2);

        s.lista()->setFocus();
        QTest::keyClick(s.lista(), Qt::Key_Return);
        QCOMPARE(scelta.size(), 1);
        // Row 2 is Conti Mario, the third card archived, so the signal carries 3.
        QCOMPARE(scelta.first().at(0).toInt(), 3);
    }

    // A search that runs long shows its progress over the wait notice, counting the cards up to
    // all of them, while the filters are still in front; a short one never shows it. Either way
    // the list is the same.
    void longSearchShowsItsProgress_data()
    {
        QTest::addColumn<int>("ritardo");
        QTest::addColumn<bool>("mostrata");
        // A delay of 0 lets the bar appear from the start; 60000 is set far beyond what this
        // search takes, so the bar never shows.
        QTest::newRow("longer than the delay") << 0 << true;
        QTest::newRow("shorter than the delay") << 60000 << false;
    }

    void longSearchShowsItsProgress()
    {
        QFETCH(int, ritardo);
        QFETCH(bool, mostrata);
        constexpr int numero = 3000;
        {
            // The cards are written straight to the archive file with Codifica; the inner scope
            // closes the QFile, so all 3000 records are on disk before the dialog opens.
            QFile f(ArchivioDipendenti::PercorsoPredefinito());
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < numero; ++i)
                f.write(Lavoratore(u"Rossi %1"_s.arg(i)).Codifica());
        }
        Schermo s;
        // Set after opening and before the search, which is when it is used.
        s.dlg.ImpostaRitardoAvanzamento(ritardo);
        auto *barra = s.w<QProgressBar>("barAvanzamento");
        auto *attendere = s.w<QLabel>("lblAttendere");
        // The bar has the wait notice's parent and geometry, so it covers the notice exactly when
        // it is shown.
        QCOMPARE(barra->parentWidget(), attendere->parentWidget());
        QCOMPARE(barra->geometry(), attendere->geometry());
        QVERIFY(barra->isHidden());
        Dipinti dipinti(barra, s.w<QWidget>("panAvvio"));
        s.cerca();

        // No paint is recorded when the bar is never shown, and at least one is recorded when it
        // is.
        QCOMPARE(dipinti.visti.isEmpty(), !mostrata);
        for (qsizetype i = 0; i < dipinti.visti.size(); ++i) {
            const Dipinti::Visto &v = dipinti.visti.at(i);
            QCOMPARE(v.massimo, numero);
            QVERIFY(v.pannelloVisibile);
            // Each paint shows a value no lower than the one before it.
            QVERIFY(i == 0 || v.valore >= dipinti.visti.at(i - 1).valore);
        }
        if (mostrata) {
            QCOMPARE(dipinti.visti.first().valore, 0);
            QCOMPARE(dipinti.visti.last().valore, numero);
        }
        // When the search ends, the bar is hidden again and the results replace the filters.
        QVERIFY(barra->isHidden());
        QVERIFY(s.w<QWidget>("panContainer")->isVisible());
        QCOMPARE(s.righe().size(), numero);
        QCOMPARE(s.w<QLabel>("lblTrovate")->text(), u"Il presente riepilogo contiene 3000 schede"_s);

        // The half-way picture is taken only in the run where the bar showed, and only when
        // ORVALDA_GRAB_DIR is set.
        if (mostrata && !qEnvironmentVariableIsEmpty("ORVALDA_GRAB_DIR")) {
            // A picture of the filter panel as the bar showed it half way.
            s.w<QWidget>("panContainer")->hide();
            s.w<QWidget>("panAvvio")->show();
            barra->setValue(numero / 2);
            barra->show();
            SalvaSchermata(&s.dlg, u"ricerca-avanzamento"_s);
        }
    }

    void unreadableArchiveKeepsTheFilters()
    {
        const QString percorso = ArchivioDipendenti::PercorsoPredefinito();
        // A directory at the archive's path makes the archive impossible to read as a file.
        QVERIFY(QDir().mkdir(percorso));
        Schermo s;
        QTest::keyClicks(s.w<QLineEdit>("txtDipendente"), u"rossi"_s);
        s.cerca();
        QCOMPARE(m_ambiente->messaggi.size(), 1);
        QCOMPARE(m_ambiente->ultimoMessaggio().first, Messaggi::Tipo::Semplice);
        // The message is the access warning followed by PrivilegiCartellaDati(), joined by
        // "\n\r\n\r".
        QCOMPARE(m_ambiente->ultimoMessaggio().second,
            u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"_s
                + PrivilegiCartellaDati());
        QVERIFY(s.w<QWidget>("panAvvio")->isVisible());
        QVERIFY(s.w<QWidget>("panContainer")->isHidden());
        QCOMPARE(s.w<QLabel>("lblTrovate")->text(), u"Il presente riepilogo contiene 0 schede"_s);
        // After the failure the filter panel stays in front and the typed filter is kept, so the
        // user can try again.
        QCOMPARE(s.w<QLineEdit>("txtDipendente")->text(), u"rossi"_s);

        // Once the archive can be read, the same filter panel searches again.
        QVERIFY(QDir().rmdir(percorso));
        // The same dialog, searching again without being reopened, now reads the new archive.
        Archivia({Lavoratore(u"Rossi Mario"_s)});
        s.cerca();
        QVERIFY(s.w<QWidget>("panContainer")->isVisible());
        QCOMPARE(s.w<QLabel>("lblTrovate")->text(), u"Il presente riepilogo contiene 1 schede"_s);
    }

    void closeButtons()
    {
        Archivia({Lavoratore(u"Rossi Mario"_s)});
        {
            Schermo s;
            QSignalSpy scelta(&s.dlg, &TfrmTrovaDipendenti::schedaScelta);
            // Annulla on the filter panel rejects the dialog and emits nothing.
            QTest::mouseClick(s.w<QPushButton>("btnAnnulla"), Qt::LeftButton);
            QVERIFY(!s.dlg.isVisible());
            QCOMPARE(s.dlg.result(), int(QDialog::Rejected));
            QCOMPARE(scelta.size(), 0);
        }
        {
            Schermo s;
            QSignalSpy scelta(&s.dlg, &TfrmTrovaDipendenti::schedaScelta);
            s.cerca();
            QCOMPARE(s.righe().size(), 1);
            // Chiudi on the results panel closes the dialog, empties the list and hides the wait
            // notice, with no signal.
            QTest::mouseClick(s.w<QPushButton>("btnChiudi"), Qt::LeftButton);
            QVERIFY(!s.dlg.isVisible());
            QCOMPARE(s.righe().size(), 0);
            QVERIFY(s.w<QLabel>("lblAttendere")->isHidden());
            QCOMPARE(scelta.size(), 0);
        }
    }

    void openResult_data()
    {
        QTest::addColumn<QString>("marcatore");
        QTest::addColumn<bool>("tastiera");
        QTest::addColumn<int>("schede"); // schedaScelta signals expected
        QTest::addColumn<int>("codici"); // codiceFiscaleScelto signals expected

        // A marker of "dipendenti", even with blanks around it, makes a double-click or Enter emit
        // schedaScelta; "riepstraordinari" emits codiceFiscaleScelto; any other marker, including
        // one that differs only in case, or none at all, just closes. Every row ends with the
        // dialog accepted.
        QTest::newRow("card") << u"dipendenti"_s << false << 1 << 0;
        QTest::newRow("card, marker with blanks") << u" dipendenti "_s << false << 1 << 0;
        QTest::newRow("card, from the keyboard") << u"dipendenti"_s << true << 1 << 0;
        QTest::newRow("summary request") << u"riepstraordinari"_s << false << 0 << 1;
        QTest::newRow("other marker only closes") << u"Dipendenti"_s << false << 0 << 0;
        QTest::newRow("no marker only closes") << QString() << false << 0 << 0;
    }

    void openResult()
    {
        QFETCH(QString, marcatore);
        QFETCH(bool, tastiera);
        QFETCH(int, schede);
        QFETCH(int, codici);

        TSchedaDipendente verdi = Lavoratore(u"Verdi Anna"_s, u"Cuoca"_s, u"VRDNNA90C41H501Z"_s);
        verdi.Note = u"Preferisce il turno serale"_s;
        Archivia({Lavoratore(u"Rossi Mario"_s, u"Autista"_s, u"RSSMRA80A01H501U"_s), verdi,
            Lavoratore(u"Bianchi Luca"_s, u"Cuoco"_s, u"BNCLCU75D12F205K"_s)});
        Schermo s(marcatore);
        QSignalSpy scelta(&s.dlg, &TfrmTrovaDipendenti::schedaScelta);
        QSignalSpy codice(&s.dlg, &TfrmTrovaDipendenti::codiceFiscaleScelto);
        s.w<QLineEdit>("txtQualifica")->setFocus();
        QTest::keyClicks(s.w<QLineEdit>("txtQualifica"), u"CUOC"_s);
        s.cerca();
        // "CUOC" hits Cuoco and Cuoca; sorted, Bianchi Luca is row 0 and Verdi Anna is row 1.
        QCOMPARE(s.righe().size(), 2);
        QVERIFY(s.righe().at(1).startsWith(u"Verdi Anna "_s));
        if (tastiera) {
            s.lista()->setFocus();
            // With nothing selected, the first Down lands on row 0 and the second on row 1.
            QTest::keyClick(s.lista(), Qt::Key_Down);
            QTest::keyClick(s.lista(), Qt::Key_Down);
            QCOMPARE(s.selezionata(), 1);
            QTest::keyClick(s.lista(), Qt::Key_Return);
        } else {
            s.doppioClic(1);
        }

        QVERIFY(!s.dlg.isVisible());
        QCOMPARE(s.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(scelta.size(), schede);
        QCOMPARE(codice.size(), codici);
        if (schede) {
            // Verdi Anna was the second card archived, so the signal carries 2 together with her
            // whole card, notes included.
            QCOMPARE(scelta.first().at(0).toInt(), 2);
            QCOMPARE(scelta.first().at(1).value<TSchedaDipendente>(), verdi);
        }
        if (codici)
            QCOMPARE(codice.first().at(0).toString(), u"VRDNNA90C41H501Z"_s);
    }

    void equalLinesOpenTheClickedCard()
    {
        // Two cards whose lines are equal (the codice fiscale is not on the line).
        Archivia(
            {Lavoratore(u"Rossi Mario"_s, u"Autista"_s, u"RSSMRA80A01H501U"_s), Lavoratore(u"Bianchi Luca"_s),
                Lavoratore(u"Rossi Mario"_s, u"Autista"_s, u"RSSMRA85B02F205X"_s)});
        // Both rows show the same text, yet each row hands back its own codice fiscale, so a row
        // is tied to its card by position and not by its text.
        for (int riga : {0, 1}) {
            Schermo s(TfrmTrovaDipendenti::MarcatoreRiepStraordinari());
            QSignalSpy codice(&s.dlg, &TfrmTrovaDipendenti::codiceFiscaleScelto);
            QTest::keyClicks(s.w<QLineEdit>("txtDipendente"), u"rossi"_s);
            s.cerca();
            QCOMPARE(s.righe().size(), 2);
            QCOMPARE(s.righe().at(0), s.righe().at(1));
            s.doppioClic(riga);
            QCOMPARE(codice.size(), 1);
            QCOMPARE(
                codice.first().at(0).toString(), riga == 0 ? u"RSSMRA80A01H501U"_s : u"RSSMRA85B02F205X"_s);
        }

        // The card changed since the search: the last card with the same line is taken.
        Schermo s;
        QSignalSpy scelta(&s.dlg, &TfrmTrovaDipendenti::schedaScelta);
        QTest::keyClicks(s.w<QLineEdit>("txtDipendente"), u"rossi"_s);
        s.cerca();
        // Card 1, the first Rossi Mario, is rewritten after the search; row 0 then opens card 3,
        // whose codice fiscale is the second Rossi's.
        QVERIFY(ArchivioDipendenti().RiscriviScheda(1, Lavoratore(u"Neri Paola"_s)));
        s.doppioClic(0);
        QCOMPARE(scelta.size(), 1);
        QCOMPARE(scelta.first().at(0).toInt(), 3);
        QCOMPARE(scelta.first().at(1).value<TSchedaDipendente>().CodFisc, u"RSSMRA85B02F205X"_s);
    }

    void openFailuresCloseSilently()
    {
        Archivia({Lavoratore(u"Rossi Mario"_s), Lavoratore(u"Bianchi Luca"_s)});
        {
            // No line selected: the screen closes and nothing is handed back.
            Schermo s;
            QSignalSpy scelta(&s.dlg, &TfrmTrovaDipendenti::schedaScelta);
            s.cerca();
            QCOMPARE(s.selezionata(), -1);
            // With two lines listed and none selected, a double-click at this point closes the
            // screen and emits nothing.
            Schermo::DoppioClic(s.lista(), QPoint(100, 240));
            QVERIFY(!s.dlg.isVisible());
            QCOMPARE(scelta.size(), 0);
        }
        {
            // The archive cannot be read any more.
            Schermo s;
            QSignalSpy scelta(&s.dlg, &TfrmTrovaDipendenti::schedaScelta);
            s.cerca();
            const QString percorso = ArchivioDipendenti::PercorsoPredefinito();
            QVERIFY(QFile::remove(percorso));
            // The archive file is replaced by a directory after the search, so opening the line
            // cannot read it.
            QVERIFY(QDir().mkdir(percorso));
            s.doppioClic(0);
            QVERIFY(!s.dlg.isVisible());
            QCOMPARE(scelta.size(), 0);
            // A failed open closes without any message, unlike a failed search, which shows one.
            QVERIFY(m_ambiente->messaggi.isEmpty());
        }
    }

private:
    std::unique_ptr<AmbienteProva> m_ambiente;
};

int main(int argc, char **argv)
{
    // Built before QApplication and held in a local for the whole run; openingState expects the
    // dialog on a 1366 by 768 screen.
    const auto schermo = SchermoDaPortatile();
    QApplication app(argc, argv);
    // Fonts are sized at 96 DPI on every machine, which the fixed pixel sizes and positions
    // checked in openingState rely on.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstTfrmTrovaDipendenti prova;
    // Records this file's source folder, so QTest can find test data relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
#include "tst_tfrmtrovadipendenti.moc"
