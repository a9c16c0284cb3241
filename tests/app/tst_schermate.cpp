/*
 * Drives Schermate, which owns the long-lived screens, through a logged-in session. Each test
 * starts from a fresh AmbienteProva and a stored password, calls Avvia, types the password at the
 * login and waits for the launcher; cleanup destroys the screens before the environment. The tests
 * check that only one long-lived screen is visible at a time and that it is maximised, and that
 * screens are built on first use. They also check that the card and the menu come back reset after
 * being left by button or by closing, and that leaving the launcher emits fine exactly once.
 */
#include "access/password.h"
#include "access/tfrmcambiapassword.h"
#include "access/tfrmpassword.h"
#include "app/schermate.h"
#include "app/tfrmavvio.h"
#include "card/tfrmallegacartella.h"
#include "card/tfrmdipendenti.h"
#include "checks/tfrmcodfisc.h"
#include "checks/tfrmiban.h"
#include "checks/tfrmpartitaiva.h"
#include "help/tfrmguida.h"
#include "help/tfrminfo.h"
#include "help/tfrmsplash.h"
#include "photo/tfrmslideshow_dipendenti.h"
#include "photo/tfrmzoom.h"
#include "print/tfrmanteprimadipendenti.h"
#include "print/tfrmstampadipendenti.h"
#include "register/tfrmlavori_svolti.h"
#include "search/tfrmtrovadipendenti.h"
#include "summary/tfrmmenuriepstraordinari.h"
#include "summary/tfrmriepilogotutti.h"
#include "summary/tfrmriepstraordinari.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <type_traits>

using namespace Qt::StringLiterals;

// Every screen is a final class, as the house keeps them.
template<class... Schermi>
constexpr bool TuttiFinali = (std::is_final_v<Schermi> && ...);
// The fold expression is true only if every listed class is final, so adding a non-final screen to
// this list stops the build.
static_assert(TuttiFinali<TfrmAvvio, TfrmPassword, TfrmCambiaPassword, TfrmDipendenti, TfrmAllegaCartella,
    TfrmCodFisc, TfrmIban, TfrmPartitaIva, TfrmGuida, TfrmInfo, TfrmSplash, TfrmSlideshow_Dipendenti,
    TfrmZoom, TfrmAnteprimaDipendenti, TfrmStampaDipendenti, TfrmLavori_Svolti, TfrmTrovaDipendenti,
    TfrmMenuRiepStraordinari, TfrmRiepilogoTutti, TfrmRiepStraordinari>);

class TstSchermate : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup; the environment is reset second, so it outlives the
    // screens.
    std::unique_ptr<AmbienteProva> m_amb;
    std::unique_ptr<Schermate> m_s;

    // Finds a named child of type T inside w and ends the whole test program with qFatal when it
    // is absent, so callers never get a null pointer.
    template<class T>
    static T *c(QWidget &w, const QString &nome)
    {
        T *x = w.findChild<T *>(nome);
        if (!x)
            qFatal("control %s missing", qPrintable(nome));
        return x;
    }
    QWidget &avvio() const { return m_s->Avvio(); }
    QWidget &card() const { return m_s->Dipendenti(); }
    QWidget &menu() const { return m_s->MenuRiepilogo(); }

    // Only the given long-lived screen is on the screen, maximised.
    void SoloVisibile(QWidget &w)
    {
        // The five screens are compared by address; calling the accessors may build a screen not
        // yet shown, and such a screen must then be hidden.
        for (QWidget *s : {static_cast<QWidget *>(&m_s->Password()),
                 static_cast<QWidget *>(&m_s->CambiaPassword()), &avvio(), &card(), &menu()})
            QCOMPARE(s->isVisible(), s == &w);
        // Only the visible screen is checked for the maximised state.
        QVERIFY(w.windowState() & Qt::WindowMaximized);
    }
    void Clic(QWidget &w, const QString &nome) { QTest::mouseClick(c<QWidget>(w, nome), Qt::LeftButton); }

private slots:
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        // The password is stored in upper case and typed in lower case below, so the login is
        // expected to accept it regardless of case.
        QVERIFY(ScriviPassword(u"PROVA"_s));
        m_s = std::make_unique<Schermate>();
        m_s->Avvia();
        // In through the login.
        QVERIFY(QTest::qWaitForWindowExposed(&m_s->Password()));
        auto *password = c<QLineEdit>(m_s->Password(), u"txtPassword"_s);
        QTest::keyClicks(password, u"prova"_s);
        // Return in the field submits the login; the launcher becoming exposed is the only sign of
        // success that is waited on.
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(QTest::qWaitForWindowExposed(&avvio()));
    }

    void cleanup()
    {
        m_s.reset();
        m_amb.reset();
    }

    void inThroughTheLogin() { SoloVisibile(avvio()); }

    // Only the login is built at start; each other long-lived screen when it is first needed.
    void screensBuiltOnFirstUse()
    {
        // The screens built by init are destroyed first, so counting top-level widgets sees only
        // those of the local Schermate.
        m_s.reset();
        // Counts top-level widgets whose class inherits the given name through the meta-object, so
        // subclasses count too.
        const auto quante = [](const char *classe) {
            int n = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                n += w->inherits(classe) ? 1 : 0;
            return n;
        };
        // Constructed without Avvia; that alone must build the login screen.
        Schermate s;
        QCOMPARE(quante("TfrmPassword"), 1);
        for (const char *classe :
            {"TfrmAvvio", "TfrmCambiaPassword", "TfrmDipendenti", "TfrmMenuRiepStraordinari"})
            QCOMPARE(quante(classe), 0);
        // Each accessor returns the same object on both calls, and the counts that follow show
        // that each pair of calls built exactly one instance.
        QCOMPARE(&s.CambiaPassword(), &s.CambiaPassword());
        QCOMPARE(&s.Avvio(), &s.Avvio());
        QCOMPARE(quante("TfrmCambiaPassword"), 1);
        QCOMPARE(quante("TfrmAvvio"), 1);
        // The card is still absent because nothing asked for it.
        QCOMPARE(quante("TfrmDipendenti"), 0);
    }

    void cardOpensBlankAndComesBack_data()
    {
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<bool>("conEsci");
        // Each app opens both from its picture and from its name button; the rows also vary how it
        // is left, by its own exit button or by closing the window.
        QTest::newRow("picture, exit button") << u"imgApp01"_s << true;
        QTest::newRow("name, window closed") << u"btnApp01"_s << false;
    }

    void cardOpensBlankAndComesBack()
    {
        QFETCH(QString, apertura);
        QFETCH(bool, conEsci);
        Clic(avvio(), apertura);
        SoloVisibile(card());
        auto *nome = c<QLineEdit>(card(), u"txtDipendente"_s);
        QCOMPARE(nome->text(), QString());
        QTest::keyClicks(nome, u"Rossi Mario"_s);

        if (conEsci)
            Clic(card(), u"cmdEsci"_s);
        else
            QVERIFY(card().close());
        SoloVisibile(avvio());

        // Reopening always uses the picture, whatever the row first opened with.
        Clic(avvio(), u"imgApp01"_s);
        SoloVisibile(card());
        // The name typed before leaving is gone, and Posizione returns an empty string.
        QCOMPARE(nome->text(), QString());
        QCOMPARE(m_s->Dipendenti().Posizione(), QString());
    }

    void requestOpensResetAndComesBack_data()
    {
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<bool>("conEsci");
        QTest::newRow("picture, Esci") << u"imgApp02"_s << true;
        QTest::newRow("name, window closed") << u"btnApp02"_s << false;
    }

    void requestOpensResetAndComesBack()
    {
        QFETCH(QString, apertura);
        QFETCH(bool, conEsci);
        // The year fields default to the current year, read from the clock when the test runs.
        const QString anno = QString::number(QDate::currentDate().year());
        Clic(avvio(), apertura);
        SoloVisibile(menu());
        auto *cliente = c<QLineEdit>(menu(), u"txtCliente"_s);
        auto *annoInizio = c<QLineEdit>(menu(), u"txtAnnoInizio"_s);
        QCOMPARE(cliente->text(), QString());
        QCOMPARE(annoInizio->text(), anno);
        QTest::keyClicks(cliente, u"rssmra"_s);
        // Index 3 of the end-month combo is picked so the reset can be seen to bring its current
        // text back to empty.
        c<QComboBox>(menu(), u"txtMeseFine"_s)->setCurrentIndex(3);
        annoInizio->setText(u"1999"_s);

        if (conEsci)
            Clic(menu(), u"btnEsci"_s);
        else
            QVERIFY(menu().close());
        SoloVisibile(avvio());

        Clic(avvio(), u"btnApp02"_s);
        SoloVisibile(menu());
        // After reopening, the client field is empty, the end month shows no text and both year
        // fields hold the current year again, although the start year had been set to 1999.
        QCOMPARE(cliente->text(), QString());
        QCOMPARE(c<QComboBox>(menu(), u"txtMeseFine"_s)->currentText(), QString());
        QCOMPARE(annoInizio->text(), anno);
        QCOMPARE(c<QLineEdit>(menu(), u"txtAnnoFine"_s)->text(), anno);
    }

    void leavingTheLauncherEndsTheProgram_data()
    {
        QTest::addColumn<bool>("conEsci");
        QTest::newRow("imgEsci") << true;
        QTest::newRow("window closed") << false;
    }

    void leavingTheLauncherEndsTheProgram()
    {
        QFETCH(bool, conEsci);
        // fine is spied on before the apps are opened, so a count of zero at the next check proves
        // that leaving them did not emit it.
        QSignalSpy fine(m_s.get(), &Schermate::fine);
        // The apps have been opened and left: they stay built, hidden.
        Clic(avvio(), u"imgApp01"_s);
        Clic(card(), u"cmdEsci"_s);
        Clic(avvio(), u"imgApp02"_s);
        Clic(menu(), u"btnEsci"_s);
        QCOMPARE(fine.size(), 0);

        // Either the exit picture or a plain close of the launcher window must emit fine exactly
        // once.
        if (conEsci)
            Clic(avvio(), u"imgEsci"_s);
        else
            QVERIFY(avvio().close());
        QCOMPARE(fine.size(), 1);
    }
};

// QTEST_MAIN creates a full QApplication, which the screens need.
QTEST_MAIN(TstSchermate)
#include "tst_schermate.moc"
