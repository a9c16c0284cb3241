/*
 * Tests the launcher window TfrmAvvio on its own, without Schermate. It covers the signal each app
 * control emits, the look of the controls, the web line, names and tooltips for screen readers,
 * the Tab order and closing. Most tests create an AmbienteProva first, which records opened
 * addresses in its aperti list. They then show the window and wait for it to be exposed before
 * using it.
 */
#include "app/tfrmavvio.h"
#include "help/tfrmsplash.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

class TstTfrmAvvio : public QObject
{
    Q_OBJECT

private slots:
    // Rows pair each control with the signal it should raise: the first app's picture and name
    // raise apriLavoratori, the second app's raise apriRiepilogo.
    void appsAreChosenByPictureOrName_data()
    {
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<bool>("lavoratori");
        QTest::newRow("imgApp01") << u"imgApp01"_s << true;
        QTest::newRow("btnApp01") << u"btnApp01"_s << true;
        QTest::newRow("imgApp02") << u"imgApp02"_s << false;
        QTest::newRow("btnApp02") << u"btnApp02"_s << false;
    }

    void appsAreChosenByPictureOrName()
    {
        QFETCH(QString, controllo);
        QFETCH(bool, lavoratori);
        AmbienteProva amb;
        TfrmAvvio w;
        QSignalSpy l(&w, &TfrmAvvio::apriLavoratori);
        QSignalSpy r(&w, &TfrmAvvio::apriRiepilogo);
        QSignalSpy c(&w, &TfrmAvvio::chiusa);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *b = w.findChild<QToolButton *>(controllo);
        QVERIFY(b->isEnabled());
        // Every app control must show the pointing-hand cursor.
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(l.size(), lavoratori ? 1 : 0);
        QCOMPARE(r.size(), lavoratori ? 0 : 1);
        // Choosing an app must not close the launcher, so chiusa stays at zero.
        QCOMPARE(c.size(), 0);
    }

    void looksAsDesigned()
    {
        AmbienteProva amb;
        TfrmAvvio w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The title starts with a space, which the comparison requires exactly.
        QCOMPARE(w.windowTitle(), u" Orvalda"_s);
        // The size of panContainer is compared exactly, so any layout change that resizes it fails
        // here.
        QCOMPARE(w.findChild<QWidget *>(u"panContainer"_s)->size(), QSize(995, 692));
        // Each listed button needs both an icon and an accessible name; b is tested before use, so
        // a missing button fails the first check.
        for (const QString &n : {u"imgApp01"_s, u"btnApp01"_s, u"imgApp02"_s, u"btnApp02"_s, u"imgEsci"_s,
                 u"imgInfo"_s, u"imgGuida"_s, u"imgCopyright"_s}) {
            auto *b = w.findChild<QToolButton *>(n);
            QVERIFY2(b && !b->icon().isNull(), qPrintable(n));
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(n));
        }
        for (const QString &n : {u"icoTitolo01"_s, u"imgSottotitolo"_s})
            QVERIFY2(!w.findChild<QLabel *>(n)->pixmap().isNull(), qPrintable(n));
        // Help, information and copyright open their own screens.
        for (const QString &n : {u"imgInfo"_s, u"imgGuida"_s, u"imgCopyright"_s})
            QVERIFY(w.findChild<QToolButton *>(n)->isEnabled());
        SalvaSchermata(&w, u"avvio"_s);
    }

    void webLineOpensTheMakersAddress()
    {
        AmbienteProva amb;
        TfrmAvvio w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *sito = w.findChild<QToolButton *>(u"imgSito"_s);
        // The copyright line is written as the copyright screen writes it.
        QCOMPARE(
            sito->text(), TfrmSplash::RigaCopyright() + u" - "_s + QUrl(TfrmAvvio::IndirizzoWeb()).host());
        // The click must hand the full address to AmbienteProva, not just the host shown in the
        // text.
        QTest::mouseClick(sito, Qt::LeftButton);
        QCOMPARE(amb.aperti, QStringList {TfrmAvvio::IndirizzoWeb()});
        // The address is the ORVALDA_WEB_ADDRESS build macro, so it is fixed at build time.
        QCOMPARE(TfrmAvvio::IndirizzoWeb(), QStringLiteral(ORVALDA_WEB_ADDRESS));
    }

    // The pictures carry names and descriptions for screen readers, and no tooltips of their own;
    // only the data icon, added beside them, says what it opens.
    void picturesHaveNamesNotTooltips()
    {
        // No AmbienteProva and no show: tooltips and accessible names are read from the freshly
        // built widget tree.
        TfrmAvvio w;
        const auto figli = w.findChildren<QWidget *>();
        for (const QWidget *c : figli) {
            // Every child widget is checked, not only the buttons, so a tooltip on a label also
            // fails.
            if (c->objectName() == u"imgDati"_s)
                QCOMPARE(c->toolTip(), u"Dati e copie di sicurezza"_s);
            else
                QVERIFY2(c->toolTip().isEmpty(), qPrintable(c->objectName()));
        }
        const auto pulsanti = w.findChildren<QToolButton *>();
        for (const QToolButton *b : pulsanti)
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
    }

    // Every picture button is a Tab stop, in the order of the picture (the data icon beside the
    // information); Tab goes round all of them and Shift+Tab back.
    void tabReachesEveryPicture()
    {
        AmbienteProva amb;
        TfrmAvvio w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        // The expected cycle, with imgDati placed between imgInfo and imgGuida.
        const QStringList giro {u"imgInfo"_s, u"imgDati"_s, u"imgGuida"_s, u"imgApp01"_s, u"btnApp01"_s,
            u"imgApp02"_s, u"btnApp02"_s, u"imgSito"_s, u"imgCopyright"_s, u"imgEsci"_s};
        QStringList pulsanti;
        for (const QToolButton *b : w.findChildren<QToolButton *>())
            pulsanti.append(b->objectName());
        // Both lists are sorted, so this first check only proves that the tool buttons are exactly
        // the cycle's members, whatever their order.
        pulsanti.sort();
        QStringList ordinati = giro;
        ordinati.sort();
        QCOMPARE(pulsanti, ordinati);

        // From the window as it opens, Tab meets every button.
        QSet<QString> incontrati;
        // Pressing Tab twice as many times as there are stops is enough to meet each one even if
        // the first press lands in the middle; the key goes to the window while nothing has focus.
        for (qsizetype i = 0; i < 2 * giro.size(); ++i) {
            QWidget *fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco ? fuoco : &w, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget());
            incontrati.insert(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(incontrati, QSet<QString>(giro.cbegin(), giro.cend()));

        // Starting from imgInfo, one press per stop records the order, and after a full turn the
        // focus must be back on imgInfo.
        w.findChild<QWidget *>(u"imgInfo"_s)->setFocus();
        QCOMPARE(QApplication::focusWidget(), w.findChild<QWidget *>(u"imgInfo"_s));
        QStringList visti;
        for (qsizetype i = 0; i < giro.size(); ++i) {
            visti.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visti, giro);
        QCOMPARE(QApplication::focusWidget()->objectName(), giro.constFirst());
        QStringList indietro;
        // Shift+Tab walks backwards; prepending each name rebuilds the forward order, so the list
        // equals giro only if Backtab retraces Tab exactly.
        for (qsizetype i = 0; i < giro.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            indietro.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(indietro, giro);
    }

    void exitOrClosingEndsTheLauncher_data()
    {
        QTest::addColumn<bool>("conImmagine");
        QTest::newRow("imgEsci") << true;
        QTest::newRow("window closed") << false;
    }

    void exitOrClosingEndsTheLauncher()
    {
        QFETCH(bool, conImmagine);
        AmbienteProva amb;
        TfrmAvvio w;
        QSignalSpy c(&w, &TfrmAvvio::chiusa);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The exit picture and a normal close must both emit chiusa once and leave the window
        // hidden.
        if (conImmagine)
            QTest::mouseClick(w.findChild<QToolButton *>(u"imgEsci"_s), Qt::LeftButton);
        else
            QVERIFY(w.close());
        QCOMPARE(c.size(), 1);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TstTfrmAvvio)
#include "tst_tfrmavvio.moc"
