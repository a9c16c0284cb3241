#include "access/password.h"
#include "common/cartelle.h"
#include "help/guidapdf.h"
#include "help/schermiinformazioni.h"
#include "help/testiguida.h"
#include "help/tfrmguida.h"
#include "help/tfrminfo.h"
#include "help/tfrmsplash.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Searches the whole subtree of `w` by type and object name. qFatal stops the run with the missing
// name, so a renamed control is reported clearly instead of causing a null dereference later.
template<typename T>
T *Figlio(QWidget *w, const char *nome)
{
    T *c = w->findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        qFatal("missing control %s", nome);
    return c;
}

// The colour of the link as it is drawn: the underline is drawn in the plain colour.
QColor ColoreLink(QWidget *w)
{
    // grab() paints the label into a pixmap as it is now, so the result follows the pressed or
    // released state at the moment of the call, even for a screen that is not shown.
    const QImage img = Figlio<QLabel>(w, "lnkWeb")->grab().toImage();
    QColor trovato;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Only these two exact colours count. Antialiased edge pixels in other shades are
            // passed over, so they never decide the result.
            if (c == QColor(0, 0, 139) || c == QColor(255, 165, 0)) {
                if (trovato.isValid() && trovato != c)
                    return QColor(); // two colours at once
                trovato = c;
            }
        }
    }
    // An invalid colour when neither colour was painted, so a comparison with either expected
    // colour fails.
    return trovato;
}

std::unique_ptr<QDialog> Schermo(const QString &quale)
{
    if (quale == u"guida"_s)
        return std::make_unique<TfrmGuida>();
    if (quale == u"info"_s)
        return std::make_unique<TfrmInfo>();
    return std::make_unique<TfrmSplash>();
}

// Returns empty if the program does not finish within 30 s, exits non-zero, or prints nothing.
// Callers cannot tell these cases apart.
QString Esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstGuidaInfo : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so `aperti` and `messaggi` start empty for each row.
    void init() { m_amb = std::make_unique<AmbienteProva>(); }
    void cleanup() { m_amb.reset(); }

    // The information screen tells where the data is kept, whichever folder it is; a long path
    // wraps at its separators inside the band.
    void infoNamesTheDataFolder_data()
    {
        QTest::addColumn<QString>("sotto");
        QTest::newRow("short") << QString();
        // Many segments under the test folder, so the path cannot fit on one line of the label and
        // has to wrap.
        QTest::newRow("long") << u"rete/condivisa/ufficio/amministrazione/personale/orvalda/dati"_s;
    }

    void infoNamesTheDataFolder()
    {
        QFETCH(QString, sotto);
        // The "short" row uses the test folder itself; the "long" row uses a path below it.
        const QString cartella = sotto.isEmpty() ? m_amb->cartella() : m_amb->percorso(sotto);
        // The data folder is set before the screen is built, so the screen shows this folder.
        Cartelle::ImpostaPerProve(cartella);
        auto w = Schermo(u"info"_s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto *l = Figlio<QLabel>(w.get(), "lblCartellaDati");
        QVERIFY(l->isVisible());
        // Zero-width spaces are removed before comparing, so break points placed in the text do
        // not count as a difference from the native path.
        QCOMPARE(l->text().remove(QChar(0x200B)), QDir::toNativeSeparators(cartella));
        // A label whose needed height at its width is at most its real height shows every wrapped
        // line without clipping.
        QVERIFY(l->heightForWidth(l->width()) <= l->height());
        // The data tag ("short" or "long") names the saved image.
        SalvaSchermata(w.get(), u"tfrminfo_cartella_"_s + QString::fromLatin1(QTest::currentDataTag()));
    }

    void screensAsDesigned_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QSize>("dimensione");
        QTest::addColumn<QString>("link");
        // Each title starts with a space. Each size is the fixed size the screen must keep.
        QTest::newRow("guida") << u"guida"_s << u" Guida all'utilizzo del software"_s << QSize(670, 572)
                               << u"Visualizza guida in formato PDF"_s;
        QTest::newRow("info") << u"info"_s << u" Informazioni su Orvalda"_s << QSize(473, 579)
                              << QString::fromUtf8(ORVALDA_MAIL_ADDRESS);
        QTest::newRow("splash") << u"splash"_s << u" Orvalda - "_s + TfrmSplash::RigaCopyright()
                                << QSize(661, 467) << QString::fromUtf8(ORVALDA_WEB_ADDRESS);
    }

    void screensAsDesigned()
    {
        QFETCH(QString, quale);
        QFETCH(QString, titolo);
        QFETCH(QSize, dimensione);
        QFETCH(QString, link);
        auto w = Schermo(quale);
        // These checks run on the constructed screen before it is shown.
        QCOMPARE(w->windowTitle(), titolo);
        QCOMPARE(w->size(), dimensione);
        // Equal minimum and maximum sizes mean the screen cannot be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        // Neither a close button nor minimise or maximise buttons may be requested.
        QVERIFY(!(w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        auto *lnk = Figlio<QLabel>(w.get(), "lnkWeb");
        QCOMPARE(lnk->text(), link);
        QVERIFY(lnk->font().underline());
        QCOMPARE(lnk->font().family(), u"Tahoma"_s);
        QCOMPARE(lnk->font().pointSize(), 14);
        QCOMPARE(lnk->cursor().shape(), Qt::PointingHandCursor);
        // At rest, with no button held, the link paints in dark blue only.
        QCOMPARE(ColoreLink(w.get()), QColor(0, 0, 139));
        auto *chiudi = Figlio<QPushButton>(w.get(), "btnChiudi");
        QCOMPARE(chiudi->text(), u"Chiudi"_s);
        QCOMPARE(chiudi->cursor().shape(), Qt::PointingHandCursor);
        // The logo image must have loaded.
        QVERIFY(!Figlio<QLabel>(w.get(), "imgLogo")->pixmap().isNull());

        // Escape leaves it open; "Chiudi" closes it.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        SalvaSchermata(w.get(), u"tfrm"_s + quale);
        // Escape would normally reject a QDialog; these screens must stay open.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QTest::mouseClick(chiudi, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        // Closing through "Chiudi" accepts the dialog.
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // None of the clicks above opened anything.
        QVERIFY(m_amb->aperti.isEmpty());
    }

    // Help and information stand in the middle of the screen, the copyright screen in the middle of
    // the launcher that opens it. Each opens with the focus on its first control that is no link,
    // and Tab goes from top to bottom, left to right.
    void opensInPlaceWithItsFocus_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<bool>("sulChiamante");
        QTest::addColumn<QString>("fuoco");
        QTest::addColumn<QStringList>("catena");
        QTest::newRow("guida") << u"guida"_s << false << u"txtGuida"_s
                               << QStringList {u"txtGuida"_s, u"lnkWeb"_s, u"btnChiudi"_s};
        QTest::newRow("info") << u"info"_s << false << u"btnChiudi"_s
                              << QStringList {u"lnkWeb"_s, u"btnChiudi"_s};
        QTest::newRow("splash") << u"splash"_s << true << u"btnChiudi"_s
                                << QStringList {u"lnkWeb"_s, u"btnChiudi"_s};
    }

    void opensInPlaceWithItsFocus()
    {
        QFETCH(QString, quale);
        QFETCH(bool, sulChiamante);
        QFETCH(QString, fuoco);
        QFETCH(QStringList, catena);

        // A caller away from the screen's centre makes centring on the caller differ from centring
        // on the screen.
        QWidget chiamante;
        chiamante.setGeometry(20, 10, 700, 520);
        chiamante.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chiamante));
        std::unique_ptr<QDialog> w;
        if (quale == u"guida"_s)
            w = std::make_unique<TfrmGuida>(&chiamante);
        else if (quale == u"info"_s)
            w = std::make_unique<TfrmInfo>(&chiamante);
        else
            w = std::make_unique<TfrmSplash>(&chiamante);
        w->show();
        // Activation is forced so that focusWidget() reports the control of this screen and not of
        // the caller.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Client area on client area: a title bar counts on neither side.
        const QPoint centro
            = sulChiamante ? chiamante.geometry().center() : w->screen()->availableGeometry().center();
        QCOMPARE(w->geometry().center(), centro);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
        // For info and splash, the link heads the Tab chain even though the opening focus is on
        // btnChiudi: the link is skipped at opening but still reachable with Tab.
        QCOMPARE(CatenaTab(w.get()), catena);
    }

    // The text link and its icon behave alike: orange only while a button is held on them, dark
    // blue otherwise, and a click opens the target with the exact text.
    void links_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<QByteArray>("icona");
        QTest::addColumn<QString>("aperto");
        const QString pdf = u"<pdf>"_s; // the program's folder is known only in the test
        // The mail target is wrapped in double quotes with a mailto: prefix. The web address is
        // expected as it stands.
        const QString mail = u"\"mailto:"_s + QString::fromUtf8(ORVALDA_MAIL_ADDRESS) + u'"';
        const QString web = QString::fromUtf8(ORVALDA_WEB_ADDRESS);
        QTest::newRow("guida text") << u"guida"_s << QByteArray("lnkWeb") << pdf;
        QTest::newRow("guida icon") << u"guida"_s << QByteArray("imgPDF") << pdf;
        QTest::newRow("info text") << u"info"_s << QByteArray("lnkWeb") << mail;
        QTest::newRow("info icon") << u"info"_s << QByteArray("imgEmail") << mail;
        QTest::newRow("splash text") << u"splash"_s << QByteArray("lnkWeb") << web;
        QTest::newRow("splash icon") << u"splash"_s << QByteArray("imgWeb") << web;
    }

    void links()
    {
        QFETCH(QString, quale);
        QFETCH(QByteArray, icona);
        QFETCH(QString, aperto);
        // The placeholder becomes the quoted path of Guida.pdf in the program folder, known only
        // once the folder is set.
        if (aperto == u"<pdf>"_s)
            aperto = u'"' + Cartelle::FileProgramma(u"Guida.pdf"_s) + u'"';
        AmbienteProva &amb = *m_amb;
        auto w = Schermo(quale);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // `bersaglio` is either the text link or its icon; both rows of a screen must give the
        // same results.
        QWidget *bersaglio = Figlio<QWidget>(w.get(), icona.constData());
        const QColor blu(0, 0, 139);
        const QColor arancio(255, 165, 0);

        QTest::mousePress(bersaglio, Qt::LeftButton);
        // Orange while held, and nothing opened yet: opening waits for the release.
        QCOMPARE(ColoreLink(w.get()), arancio);
        QVERIFY(amb.aperti.isEmpty());
        QTest::mouseRelease(bersaglio, Qt::LeftButton);
        QCOMPARE(ColoreLink(w.get()), blu);
        // Exactly one opening, with the exact expected target.
        QCOMPARE(amb.aperti, QStringList {aperto});

        // Released away from it: no click.
        QTest::mousePress(bersaglio, Qt::LeftButton);
        QCOMPARE(ColoreLink(w.get()), arancio);
        // The release falls 30 px to the right of the widget's edge, outside it, so the press is
        // cancelled.
        QTest::mouseRelease(bersaglio, Qt::LeftButton, {}, QPoint(bersaglio->width() + 30, 5));
        QCOMPARE(ColoreLink(w.get()), blu);
        QCOMPARE(amb.aperti.size(), 1);

        // The right button colours it but opens nothing; a double click opens once.
        QTest::mousePress(bersaglio, Qt::RightButton);
        QCOMPARE(ColoreLink(w.get()), arancio);
        QTest::mouseRelease(bersaglio, Qt::RightButton);
        QCOMPARE(ColoreLink(w.get()), blu);
        // The right button changed the colour but the count is still 1.
        QCOMPARE(amb.aperti.size(), 1);
        // A double click arrives as press, release, double-click press, release.
        QTest::mouseClick(bersaglio, Qt::LeftButton);
        // mouseDClick leaves the button held, so the link is still orange until the explicit
        // release below.
        QTest::mouseDClick(bersaglio, Qt::LeftButton);
        QCOMPARE(ColoreLink(w.get()), arancio);
        QTest::mouseRelease(bersaglio, Qt::LeftButton);
        QCOMPARE(ColoreLink(w.get()), blu);
        // From 1 to 2 across the click and the double click together: the whole sequence adds only
        // one opening.
        QCOMPARE(amb.aperti.size(), 2);

        // From the keyboard, Enter on the link text.
        auto *lnk = Figlio<QLabel>(w.get(), "lnkWeb");
        // The key goes straight to the label, which must open its target on Return like a click.
        QTest::keyClick(lnk, Qt::Key_Return);
        // Three identical entries: two from the mouse, one from the keyboard.
        QCOMPARE(amb.aperti, QStringList(3, aperto));
        // Opening a target leaves the screen open and shows no message.
        QVERIFY(w->isVisible());
        QVERIFY(amb.messaggi.isEmpty());
    }

    // The link takes the keyboard focus (Tab, then Enter opens it), so it must show when it has it:
    // a mark in the link's colour around the text. A mouse click opens it without leaving the mark.
    void linkShowsTheKeyboardFocus_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::newRow("guida") << u"guida"_s;
        QTest::newRow("info") << u"info"_s;
        QTest::newRow("splash") << u"splash"_s;
    }

    void linkShowsTheKeyboardFocus()
    {
        QFETCH(QString, quale);
        auto w = Schermo(quale);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *lnk = Figlio<QLabel>(w.get(), "lnkWeb");
        // The top row of the label holds the mark and nothing else; its dots are blended with the
        // background, so a dark blue near the link's colour is what tells it.
        const auto marcato = [lnk] {
            const QImage img = lnk->grab().toImage();
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, 0);
                // Dark blue (0, 0, 139) passes all three thresholds. Orange fails on red (255),
                // and a white background fails on red and green, so only the mark in the link's
                // colour counts.
                if (c.red() < 100 && c.green() < 100 && c.blue() >= 120)
                    return true;
            }
            return false;
        };

        // Starting on the close button, the link has no focus, so no mark may show.
        Figlio<QPushButton>(w.get(), "btnChiudi")->setFocus();
        QVERIFY(!marcato());
        // At most four Tabs, so a link that never takes the focus fails the check below instead of
        // looping forever.
        for (int tab = 0; tab < 4 && !lnk->hasFocus(); ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(lnk->hasFocus());
        QVERIFY(marcato());
        SalvaSchermata(w.get(), u"tfrm"_s + quale + u"_fuoco"_s);

        Figlio<QPushButton>(w.get(), "btnChiudi")->setFocus();
        // The click is made while the focus is on the close button. Afterwards the link must not
        // hold the focus, so no mark is left.
        QTest::mouseClick(lnk, Qt::LeftButton);
        QCOMPARE(m_amb->aperti.size(), 1);
        QVERIFY(!lnk->hasFocus());
        QVERIFY(!marcato());
    }

    void helpViewerShowsItsTopic()
    {
        // A screen built directly, without a topic, shows the placeholder title.
        TfrmGuida vuota;
        QCOMPARE(Figlio<QLabel>(&vuota, "lblTitolo")->text(), u"Argomento della guida."_s);
        auto *memo = Figlio<QPlainTextEdit>(&vuota, "txtGuida");
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // Words longer than the line can break anywhere, not only at spaces.
        QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(memo->font().family(), u"Verdana"_s);
        QVERIFY(memo->font().bold());
        QCOMPARE(Figlio<QLabel>(&vuota, "lblTitolo")->font().family(), u"Arial"_s);

        // Mostra builds the viewer, shows it modally and destroys it on "Chiudi".
        QWidget padre;
        padre.show();
        QString titolo, testo;
        QPointer<QWidget> visto;
        // Mostra runs a modal loop and does not return until the viewer closes. The zero timer
        // fires inside that loop, when the viewer is the active modal widget.
        QTimer::singleShot(0, &padre, [&] {
            auto *g = qobject_cast<TfrmGuida *>(QApplication::activeModalWidget());
            QVERIFY(g);
            // The QPointer becomes null once the viewer is deleted, which proves that Mostra
            // destroys it after "Chiudi".
            visto = g;
            titolo = Figlio<QLabel>(g, "lblTitolo")->text();
            testo = Figlio<QPlainTextEdit>(g, "txtGuida")->toPlainText();
            SalvaSchermata(g, u"tfrmguida_dipendenti"_s);
            QTest::mouseClick(Figlio<QPushButton>(g, "btnChiudi"), Qt::LeftButton);
        });
        const ArgomentoGuida a = TestiGuida::Dipendenti();
        TfrmGuida::Mostra(&padre, a);
        QCOMPARE(titolo, u"App Lavoratori e Prestazioni"_s);
        // The topic text uses CRLF, and the editor shows it with plain LF.
        QCOMPARE(testo, QString(a.testo).replace(u"\r\n"_s, u"\n"_s));
        QVERIFY(visto.isNull());
    }

    void helpTexts_data()
    {
        QTest::addColumn<int>("quale");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<int>("paragrafi");
        QTest::addColumn<bool>("password");
        // The index picks the topic: 0 launcher, 1 cards and entries, 2 hours summary. Only the
        // launcher topic gives the first-access password.
        QTest::newRow("launcher") << 0 << u"Uno sguardo a Orvalda"_s << 21 << true;
        QTest::newRow("card") << 1 << u"App Lavoratori e Prestazioni"_s << 11 << false;
        QTest::newRow("summary") << 2 << u"App Riepilogo Ore di Lavoro"_s << 4 << false;
    }

    void helpTexts()
    {
        QFETCH(int, quale);
        QFETCH(QString, titolo);
        QFETCH(int, paragrafi);
        QFETCH(bool, password);
        const ArgomentoGuida a = quale == 0 ? TestiGuida::Avvio()
            : quale == 1                    ? TestiGuida::Dipendenti()
                                            : TestiGuida::Riepilogo();
        QCOMPARE(a.titolo, titolo);
        // Paragraphs are separated by one empty CRLF line, so splitting on two CRLFs yields them
        // one by one.
        const QStringList p = a.testo.split(u"\r\n\r\n"_s);
        QCOMPARE(p.size(), paragrafi);
        for (const QString &s : p) {
            // Each paragraph is non-empty and contains no line break of its own.
            QVERIFY2(!s.trimmed().isEmpty() && !s.contains(u'\n') && !s.contains(u'\r'), qPrintable(s));
            QVERIFY2(s.endsWith(u'.'), qPrintable(s));
        }
        QVERIFY(a.testo.contains(u"Orvalda"_s));
        // The password must be preceded by the given phrase and followed by a colon. Topics
        // without it must not contain that sentence at all.
        QCOMPARE(a.testo.contains(u"primo accesso è "_s + PasswordPrimoAccesso() + u':'), password);
    }

    void pdfManual()
    {
        const QString pdf = m_amb->percorso(u"Guida.pdf"_s);
        QVERIFY(ScriviGuidaPdf(pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Any PDF starts with the "%PDF-" header, so this check holds even where the text tools
        // are missing.
        QVERIFY(f.read(5) == "%PDF-");

        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
        // Without pdftotext the text checks are skipped; the header check above has already run.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        // "-" sends the text to standard output. simplified() merges all runs of whitespace, so a
        // phrase split across lines by the layout still matches.
        const QString testo = Esegui(pdftotext, {u"-layout"_s, pdf, u"-"_s}).simplified();
        const QStringList attesi = {u"Guida all'utilizzo del software"_s, u"Uno sguardo a Orvalda"_s,
            u"App Lavoratori e Prestazioni"_s, u"App Riepilogo Ore di Lavoro"_s,
            u"Password per il primo accesso: "_s + PasswordPrimoAccesso(),
            u"Lo slide show mostra a tutto schermo"_s};
        for (const QString &atteso : attesi)
            QVERIFY2(testo.contains(atteso), qPrintable(atteso));
        // If pdfinfo cannot be found or fails, `info` is empty, the page count reads as 0 and the
        // check fails, printing what was read.
        const QString info = Esegui(QStandardPaths::findExecutable(u"pdfinfo"_s), {pdf});
        // Keeps the text after the first "Pages:" up to the end of that line, e.g. "Pages:
        // 5\n" gives "5".
        const QString pagine = info.section(u"Pages:"_s, 1).section(u'\n', 0, 0).trimmed();
        QVERIFY2(pagine.toInt() >= 4, qPrintable(info));

        // A folder that does not exist cannot take it.
        QVERIFY(!ScriviGuidaPdf(m_amb->percorso(u"manca/Guida.pdf"_s)));
    }

private:
    // Rebuilt for each test by init() and released by cleanup().
    std::unique_ptr<AmbienteProva> m_amb;
};

// QTEST_MAIN creates a QApplication, which the screens under test need.
QTEST_MAIN(TstGuidaInfo)
#include "tst_guidainfo.moc"
