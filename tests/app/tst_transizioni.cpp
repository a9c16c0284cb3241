/*
 * Exercises the transitions between the long-lived screens of Schermate, driven by clicks and
 * keys. The covered paths are the start at the login, wrong and right passwords, changing the
 * password and coming back, leaving the login, and the dialogs opened by the launcher icons. Three
 * small helpers find a named child or end the run, click it, or type into a line edit. Each test
 * gets a new AmbienteProva, which records the messages shown and the paths opened, plus a stored
 * password and a started Schermate whose login window is active. Cleanup removes the screens
 * before the environment.
 */
#include "access/password.h"
#include "access/tfrmcambiapassword.h"
#include "access/tfrmpassword.h"
#include "app/schermate.h"
#include "app/tfrmavvio.h"
#include "card/tfrmdipendenti.h"
#include "help/testiguida.h"
#include "help/tfrmguida.h"
#include "help/tfrminfo.h"
#include "help/tfrmsplash.h"
#include "summary/tfrmmenuriepstraordinari.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Looks a child up by its Latin-1 name and stops the whole program with qFatal when it is absent,
// so callers can use the pointer without checks.
template<typename T>
T *Figlio(QWidget &w, const char *nome)
{
    T *c = w.findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        qFatal("missing control %s", nome);
    return c;
}

void Clic(QWidget &w, const char *nome)
{
    QTest::mouseClick(Figlio<QWidget>(w, nome), Qt::LeftButton);
}

void Digita(QWidget &w, const char *campo, const QString &testo)
{
    QTest::keyClicks(Figlio<QLineEdit>(w, campo), testo);
}

} // namespace

// The program's road between its long-lived screens, driven as a user drives it.
class TstTransizioni : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AmbienteProva> m_amb;
    std::unique_ptr<Schermate> m_s;

    QWidget &login() const { return m_s->Password(); }
    QWidget &cambio() const { return m_s->CambiaPassword(); }
    QWidget &avvio() const { return m_s->Avvio(); }

    // Exactly one long-lived screen is on the screen.
    void SoloVisibile(QWidget &w)
    {
        // Listing all five accessors may build screens not yet used; each must then be hidden
        // unless it is w, and its object name is printed on failure.
        const QList<QWidget *> tutte
            = {&login(), &cambio(), &avvio(), &m_s->Dipendenti(), &m_s->MenuRiepilogo()};
        for (QWidget *s : tutte)
            QVERIFY2(s->isVisible() == (s == &w), qPrintable(s->objectName()));
    }

    // Types into the login field and submits with Return, the same path a user takes.
    void Entra(const QString &password)
    {
        Digita(login(), "txtPassword", password);
        QTest::keyClick(Figlio<QLineEdit>(login(), "txtPassword"), Qt::Key_Return);
    }

private slots:
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        QVERIFY(ScriviPassword(u"SEGRETO"_s));
        m_s = std::make_unique<Schermate>();
        m_s->Avvia();
        // Waits for the login to become the active window, not just exposed, so the focus checks
        // that follow mean something.
        QVERIFY(QTest::qWaitForWindowActive(&login()));
    }

    void cleanup()
    {
        m_s.reset();
        m_amb.reset();
    }

    void startsAtTheLogin()
    {
        SoloVisibile(login());
        // Unlike the other screens, the login is not maximised.
        QVERIFY(!(login().windowState() & Qt::WindowMaximized));
        QVERIFY(Figlio<QLineEdit>(login(), "txtPassword")->hasFocus());
    }

    void rightPasswordOpensTheLauncher()
    {
        // A wrong password shows one message and leaves the login up; the later count of one
        // proves it is the only message.
        Entra(u"sbagliata"_s);
        QCOMPARE(m_amb->ultimoMessaggio().second, u"Attenzione: password errata."_s);
        SoloVisibile(login());

        // Surrounding spaces and lower case are still accepted for the stored SEGRETO.
        Entra(u" segreto "_s);
        SoloVisibile(avvio());
        QVERIFY(avvio().windowState() & Qt::WindowMaximized);
        QCOMPARE(m_amb->messaggi.size(), 1);

        // The way back from an app is to the launcher, never to the login.
        Clic(avvio(), "imgApp01");
        SoloVisibile(m_s->Dipendenti());
        // Closing the card brings back the launcher.
        QVERIFY(m_s->Dipendenti().close());
        SoloVisibile(avvio());
    }

    void changePasswordAndBack()
    {
        QSignalSpy fine(m_s.get(), &Schermate::fine);
        // This text is left in the login field before going to the change screen; it must be gone
        // on the way back.
        Digita(login(), "txtPassword", u"resto"_s);
        Clic(login(), "btnCambiaPassword");
        SoloVisibile(cambio());
        QVERIFY(QTest::qWaitForWindowActive(&cambio()));
        QVERIFY(Figlio<QLineEdit>(cambio(), "txtPasswordOld")->hasFocus());

        // "Chiudi": back to an empty login with the focus in its field.
        Digita(cambio(), "txtPasswordOld", u"segreto"_s);
        // Leaving without confirming keeps the stored password as it was, which LeggiPassword
        // confirms.
        Clic(cambio(), "cmdEsci");
        SoloVisibile(login());
        QVERIFY(QTest::qWaitForWindowActive(&login()));
        QVERIFY(Figlio<QLineEdit>(login(), "txtPassword")->text().isEmpty());
        QVERIFY(Figlio<QLineEdit>(login(), "txtPassword")->hasFocus());
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"SEGRETO"_s));

        // Again, and this time the password is changed: the fields start empty, the login comes
        // back and takes the new password only.
        Clic(login(), "btnCambiaPassword");
        SoloVisibile(cambio());
        // The old password typed on the previous visit is gone, so the change screen is cleared
        // each time it opens.
        QVERIFY(Figlio<QLineEdit>(cambio(), "txtPasswordOld")->text().isEmpty());
        Digita(cambio(), "txtPasswordOld", u"segreto"_s);
        Digita(cambio(), "txtPasswordNew", u"Nuova"_s);
        Digita(cambio(), "txtConferma", u"Nuova"_s);
        // After the change the old password no longer opens the launcher, while the new one, typed
        // in upper case, does.
        Clic(cambio(), "cmdOK");
        QCOMPARE(m_amb->ultimoMessaggio().second, u"Modifica della password completata con successo."_s);
        SoloVisibile(login());
        Entra(u"segreto"_s);
        SoloVisibile(login());
        Entra(u"NUOVA"_s);
        SoloVisibile(avvio());
        // No transition in this test emits fine.
        QCOMPARE(fine.size(), 0);
    }

    void leavingTheLoginEndsTheProgram_data()
    {
        QTest::addColumn<bool>("conEsci");
        QTest::newRow("Esci") << true;
        QTest::newRow("window closed") << false;
    }

    void leavingTheLoginEndsTheProgram()
    {
        QFETCH(bool, conEsci);
        QSignalSpy fine(m_s.get(), &Schermate::fine);
        // Esci and a plain close of the login both emit fine once and hide the login.
        if (conEsci)
            Clic(login(), "cmdEsci");
        else
            QVERIFY(login().close());
        QCOMPARE(fine.size(), 1);
        QVERIFY(!login().isVisible());
    }

    // The launcher's icons open their screens modally over it, each time a fresh one.
    void launcherIconsOpenTheirScreens_data()
    {
        QTest::addColumn<QByteArray>("icona");
        QTest::addColumn<QByteArray>("classe");
        QTest::newRow("imgInfo") << QByteArray("imgInfo") << QByteArray("TfrmInfo");
        QTest::newRow("imgGuida") << QByteArray("imgGuida") << QByteArray("TfrmGuida");
        QTest::newRow("imgCopyright") << QByteArray("imgCopyright") << QByteArray("TfrmSplash");
    }

    void launcherIconsOpenTheirScreens()
    {
        QFETCH(QByteArray, icona);
        QFETCH(QByteArray, classe);
        Entra(u"segreto"_s);
        SoloVisibile(avvio());

        // Guarded pointers, each set to null once its dialog is destroyed.
        QList<QPointer<QDialog>> aperti;
        for (int volta = 0; volta < 2; ++volta) {
            // The dialog is modal, so the click below returns only after it closes; the zero-delay
            // timer runs these checks inside the dialog's own event loop and closes it with
            // btnChiudi.
            QTimer::singleShot(0, this, [&] {
                auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(d);
                aperti.append(d);
                // The dialog is checked by its meta-object class name and must be parented to the
                // launcher, which stays visible beneath it.
                QCOMPARE(QByteArray(d->metaObject()->className()), classe);
                QCOMPARE(d->parentWidget(), &avvio());
                QVERIFY(avvio().isVisible());
                if (classe == "TfrmGuida") {
                    const ArgomentoGuida a = TestiGuida::Avvio();
                    QCOMPARE(Figlio<QLabel>(*d, "lblTitolo")->text(), u"Uno sguardo a Orvalda"_s);
                    // The help text is compared after CRLF is replaced with LF.
                    QCOMPARE(Figlio<QPlainTextEdit>(*d, "txtGuida")->toPlainText(),
                        QString(a.testo).replace(u"\r\n"_s, u"\n"_s));
                    // The manual, one of the program's own files, opens from here.
                    Clic(*d, "lnkWeb");
                    // The last opened path is the program's Guida.pdf wrapped in double quotes.
                    QCOMPARE(
                        m_amb->aperti.constLast(), u'"' + Cartelle::FileProgramma(u"Guida.pdf"_s) + u'"');
                }
                Clic(*d, "btnChiudi");
            });
            Clic(avvio(), icona.constData());
            // One dialog per pass, and the one before already destroyed, so the second opening
            // gets a fresh object.
            QCOMPARE(aperti.size(), volta + 1);
            QVERIFY(aperti.constLast().isNull()); // destroyed when it closed
            SoloVisibile(avvio());
        }
        // None of the dialogs showed a message.
        QVERIFY(m_amb->messaggi.isEmpty());
    }
};

QTEST_MAIN(TstTransizioni)
#include "tst_transizioni.moc"
