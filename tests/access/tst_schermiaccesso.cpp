/*
 * Drives the login screen (TfrmPassword) and the change-password screen (TfrmCambiaPassword) with
 * real key and mouse events, then checks their layout, focus, enabled buttons, signals, raised
 * messages and the stored password file. Each test gets a fresh AmbienteProva from init, which
 * also stores "SEGRETO" as the password, and loses it in cleanup. The tests read the messages the
 * screens raise from m_amb->messaggi. The helpers find named child controls, read the password
 * file raw for before/after comparisons, and show a window and wait until it is active so that
 * focus checks hold. The login accepts "segreto" and "  SeGreTo  " alike, so its comparison
 * ignores letter case and surrounding blanks.
 */
#include "access/figuraaccesso.h"
#include "access/password.h"
#include "access/schermiaccesso.h"
#include "access/tfrmcambiapassword.h"
#include "access/tfrmpassword.h"
#include "discopieno.h"
#include "support/ambiente.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Exact texts of the single message each refusal raises; the tests compare whole strings, so any
// change of wording in the screens must be made here too.
const QString PasswordErrata = u"Attenzione: password errata."_s;
// Raised by the login when the stored value cannot be read, as in the "damaged value" row; unlike
// PasswordErrata, it leaves the typed text in the field.
const QString ErroreLettura = u"Attenzione: si è verificato un errore durante la procedura di lettura della "
                              u"password. Si consiglia di reinstallare il software."_s;
const QString VecchiaErrata = u"Attenzione: vecchia password errata."_s;
// Raised when the new password and its confirmation differ, even only in letter case; both new
// fields are then emptied.
const QString NonConfermata = u"Attenzione: la nuova password non è stata confermata correttamente. "
                              u"E' necessario reinserire entrambi i valori."_s;
// Raised when the change cannot be written or the store is damaged; in both cases the file is left
// byte for byte as it was.
const QString ErroreModifica = u"Attenzione: si è verificato un errore durante la procedura di modifica "
                               u"della password. Si consiglia di reinstallare il software."_s;
using Registro = QList<QPair<Messaggi::Tipo, QString>>;

// The only message expected after a successful change, which also closes the screen.
const QString Completata = u"Modifica della password completata con successo."_s;

// Returns the marker "<missing>" when the file cannot be opened, so before/after comparisons also
// catch a file that appears or disappears.
QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Stops the whole run with qFatal when the name is not found, so a renamed control ends every test
// at once instead of crashing on a null pointer.
template<typename T>
T *Figlio(QWidget *w, const char *nome)
{
    T *c = w->findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        qFatal("missing control %s", nome);
    return c;
}

// Focus and visibility checks need an active window. A QVERIFY failure here returns only from this
// helper: it is recorded, but the calling test goes on.
void Mostra(QWidget *w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

class TstSchermiAccesso : public QObject
{
    Q_OBJECT

private slots:
    // The stored password is upper case, and later tests type it in lower or mixed case.
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        QVERIFY(ScriviPassword(u"SEGRETO"_s));
    }
    // Destroying the environment here means the next init always starts from scratch.
    void cleanup() { m_amb.reset(); }

    // Checks the login's fixed design: minimum and maximum size are equal, so the window cannot be
    // resized, and there are no close, minimise or maximise buttons.
    void loginAsDesigned()
    {
        TfrmPassword w;
        QCOMPARE(w.windowTitle(), u" Orvalda - Autenticazione"_s);
        QCOMPARE(w.size(), QSize(388, 405));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        auto *txt = Figlio<QLineEdit>(&w, "txtPassword");
        auto *ok = Figlio<QPushButton>(&w, "cmdOK");
        auto *eff = Figlio<QFrame>(&w, "effPassword");
        QCOMPARE(txt->echoMode(), QLineEdit::Password);
        QCOMPARE(Figlio<QLabel>(&w, "lblRigo05")->text(), u"Immetti la password e premi OK."_s);
        QCOMPARE(Figlio<QPushButton>(&w, "cmdEsci")->text(), u"Esci"_s);
        QCOMPARE(Figlio<QPushButton>(&w, "btnCambiaPassword")->text(), u"Cambia password"_s);
        for (const char *b : {"cmdOK", "cmdEsci", "btnCambiaPassword"})
            QCOMPARE(Figlio<QPushButton>(&w, b)->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!ok->isEnabled());
        // isVisibleTo is used because the window has not been shown yet, so plain isVisible would
        // be false for every child.
        QVERIFY(!eff->isVisibleTo(&w));

        Mostra(&w);
        QVERIFY(txt->hasFocus());
        // The mark frame appears once the field has the focus and encloses the field.
        QVERIFY(eff->isVisible());
        QVERIFY(eff->geometry().contains(txt->geometry()));
        QVERIFY(!Figlio<QLabel>(&w, "lblMemory")->isVisible());
        SalvaSchermata(&w, u"tfrmpassword"_s);
        // Tab follows the screen from top to bottom, left to right ("OK" is off until a text is typed).
        QCOMPARE(CatenaTab(&w), (QStringList {u"txtPassword"_s, u"btnCambiaPassword"_s, u"cmdEsci"_s}));
        // A single character enables OK, which then joins the tab chain between the change button
        // and Esci.
        QTest::keyClicks(txt, u"x"_s);
        QCOMPARE(CatenaTab(&w),
            (QStringList {u"txtPassword"_s, u"btnCambiaPassword"_s, u"cmdOK"_s, u"cmdEsci"_s}));
        txt->clear();

        // Leaving the field hides its mark.
        Figlio<QPushButton>(&w, "cmdEsci")->setFocus();
        // The mark follows the focus in both directions: moving to Esci hides it, and going back
        // shows it again.
        QVERIFY(!eff->isVisible());
        txt->setFocus();
        QVERIFY(eff->isVisible());
    }

    // The login's picture comes drawn from the build for its own size at 1x and 2x; it must be the
    // picture the SVG gives, pixel for pixel, and every other size or density is drawn anew.
    void loginPictureAsTheSvgDrawsIt_data()
    {
        QTest::addColumn<QSize>("dimensione");
        QTest::addColumn<qreal>("rapporto");
        // Three rows at the login size: the ready-drawn 1x and 2x, plus 1.5x, which must be drawn
        // anew.
        QTest::newRow("login size, 1x") << DimensioneLogoAccesso() << qreal(1);
        QTest::newRow("login size, 2x") << DimensioneLogoAccesso() << qreal(2);
        QTest::newRow("login size, 1.5x") << DimensioneLogoAccesso() << qreal(1.5);
        QTest::newRow("other size, 1x") << QSize(176, 109) << qreal(1);
    }

    void loginPictureAsTheSvgDrawsIt()
    {
        QFETCH(QSize, dimensione);
        QFETCH(qreal, rapporto);
        // Converted to one fixed format before the pixel-by-pixel comparison with the SVG drawing.
        const QImage figura
            = FiguraLogoAccesso(dimensione, rapporto).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage svg = DisegnaLogoAccesso(SvgLogoAccesso(), dimensione, rapporto);
        // The size is in device pixels. For example, at 1.5x each side of dimensione is multiplied
        // by 1.5 and rounded by QSize.
        QCOMPARE(figura.size(), dimensione * rapporto);
        QCOMPARE(figura.devicePixelRatio(), rapporto);
        // scarto keeps the largest difference in any channel over all pixels, and opachi counts
        // the fully opaque pixels of the SVG drawing.
        int scarto = 0;
        int opachi = 0;
        for (int y = 0; y < svg.height(); ++y) {
            for (int x = 0; x < svg.width(); ++x) {
                const QRgb a = figura.pixel(x, y);
                const QRgb b = svg.pixel(x, y);
                scarto = std::max({scarto, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                opachi += qAlpha(b) == 255;
            }
        }
        QVERIFY2(scarto == 0, qPrintable(u"largest difference %1"_s.arg(scarto)));
        // Drawn, not blank.
        QVERIFY(opachi > svg.width() * svg.height() / 10);

        // The login shows it with the first-access password in its box.
        TfrmPassword w;
        const QPixmap logo = Figlio<QLabel>(&w, "imgLogo")->pixmap();
        // The label's pixmap, in device-independent pixels, must match the login size whatever the
        // density of the screen.
        QCOMPARE(logo.deviceIndependentSize().toSize(), DimensioneLogoAccesso());
    }

    void loginOkFollowsTheTrimmedText()
    {
        TfrmPassword w;
        QSignalSpy entrato(&w, &TfrmPassword::accessoConsentito);
        Mostra(&w);
        auto *txt = Figlio<QLineEdit>(&w, "txtPassword");
        auto *ok = Figlio<QPushButton>(&w, "cmdOK");

        // A text of blanks only counts as empty: OK stays off, and Return or Enter raise no
        // message and emit no signal.
        QTest::keyClicks(txt, u"   "_s);
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(txt, Qt::Key_Return);
        QTest::keyClick(txt, Qt::Key_Enter);
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(entrato.count(), 0);
        QVERIFY(txt->hasFocus()); // Enter does not move on

        QTest::keyClicks(txt, u"x"_s);
        QVERIFY(ok->isEnabled());
        // Backspace, setText and clear all update OK, so its state follows every change of the
        // text, not just typing.
        QTest::keyClick(txt, Qt::Key_Backspace);
        QVERIFY(!ok->isEnabled());
        txt->setText(u"y"_s);
        QVERIFY(ok->isEnabled());
        txt->clear();
        QVERIFY(!ok->isEnabled());
    }

    void loginAccepts_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<bool>("conInvio");
        // Both rows must match the stored "SEGRETO": the first in lower case with Return, the
        // second in mixed case with blanks, clicking OK.
        QTest::newRow("lower case, Enter") << u"segreto"_s << true;
        QTest::newRow("blanks around, OK") << u"  SeGreTo  "_s << false;
    }

    void loginAccepts()
    {
        QFETCH(QString, digitato);
        QFETCH(bool, conInvio);
        TfrmPassword w;
        QSignalSpy entrato(&w, &TfrmPassword::accessoConsentito);
        Mostra(&w);
        auto *txt = Figlio<QLineEdit>(&w, "txtPassword");
        QTest::keyClicks(txt, digitato);
        if (conInvio)
            QTest::keyClick(txt, Qt::Key_Return);
        else
            QTest::mouseClick(Figlio<QPushButton>(&w, "cmdOK"), Qt::LeftButton);
        // Acceptance emits accessoConsentito exactly once, raises no message, and leaves the typed
        // text and lblMemory as they are.
        QCOMPARE(entrato.count(), 1);
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(txt->text(), digitato);
        QVERIFY(Figlio<QLabel>(&w, "lblMemory")->text().isEmpty());
    }

    void loginRefuses_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("campoSvuotato");
        // "keep" leaves the file from init, "none" deletes it, and any other value is written as
        // the whole file. A missing file or key is treated like a wrong password and empties the
        // field, while a damaged value keeps the text.
        QTest::newRow("wrong password") << QByteArray("keep") << PasswordErrata << true;
        QTest::newRow("no password file") << QByteArray("none") << PasswordErrata << true;
        QTest::newRow("no key") << QByteArray("[Accesso]\r\n") << PasswordErrata << true;
        QTest::newRow("damaged value") << QByteArray("[Accesso]\r\nValore=ZZ\r\n") << ErroreLettura << false;
    }

    void loginRefuses()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, messaggio);
        QFETCH(bool, campoSvuotato);
        if (file == "none")
            QVERIFY(QFile::remove(PercorsoFilePassword()));
        else if (file != "keep") {
            QFile f(PercorsoFilePassword());
            // Truncate makes the row's bytes the entire content.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(file);
        }

        TfrmPassword w;
        QSignalSpy entrato(&w, &TfrmPassword::accessoConsentito);
        Mostra(&w);
        auto *txt = Figlio<QLineEdit>(&w, "txtPassword");
        QTest::keyClicks(txt, u"sbagliata"_s);
        QTest::keyClick(txt, Qt::Key_Return);

        // Exactly one message, of the plain type.
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->ultimoMessaggio(), qMakePair(Messaggi::Tipo::Semplice, messaggio));
        QCOMPARE(entrato.count(), 0);
        QCOMPARE(txt->text(), campoSvuotato ? QString() : u"sbagliata"_s);
        // OK stays enabled exactly when the typed text was kept.
        QCOMPARE(Figlio<QPushButton>(&w, "cmdOK")->isEnabled(), !campoSvuotato);
        QVERIFY(txt->hasFocus());

        // The user may try again without limit.
        if (campoSvuotato && file == "keep") {
            QTest::keyClicks(txt, u"segreto"_s);
            QTest::keyClick(txt, Qt::Key_Return);
            QCOMPARE(entrato.count(), 1);
        }
    }

    void loginLeavingAndChanging()
    {
        TfrmPassword w;
        QSignalSpy chiusa(&w, &TfrmPassword::chiusa);
        QSignalSpy cambia(&w, &TfrmPassword::cambiaPasswordRichiesto);
        Mostra(&w);
        // The button only emits cambiaPasswordRichiesto; the login does not close.
        QTest::mouseClick(Figlio<QPushButton>(&w, "btnCambiaPassword"), Qt::LeftButton);
        QCOMPARE(cambia.count(), 1);
        QCOMPARE(chiusa.count(), 0);

        // The change-password screen takes the login's place, and on closing brings it back
        // emptied with the focus in its field.
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPassword"), u"abc"_s);
        TfrmCambiaPassword cambio;
        // The test makes this connection itself, so that Riprendi is checked on its own when the
        // change screen closes.
        connect(&cambio, &TfrmCambiaPassword::chiusa, &w, &TfrmPassword::Riprendi);
        Mostra(&cambio);
        // The login is hidden while the change screen is up; Chiudi must then hide the change
        // screen, and Riprendi must show the login again, active and reset.
        w.hide();
        QTest::mouseClick(Figlio<QPushButton>(&cambio, "cmdEsci"), Qt::LeftButton);
        QVERIFY(!cambio.isVisible());
        QVERIFY(w.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(Figlio<QLineEdit>(&w, "txtPassword")->text().isEmpty());
        QVERIFY(Figlio<QLineEdit>(&w, "txtPassword")->hasFocus());
        QVERIFY(!Figlio<QPushButton>(&w, "cmdOK")->isEnabled());

        // Esci emits chiusa once and hides the login.
        QTest::mouseClick(Figlio<QPushButton>(&w, "cmdEsci"), Qt::LeftButton);
        QCOMPARE(chiusa.count(), 1);
        QVERIFY(!w.isVisible());
    }

    void changeAsDesigned()
    {
        TfrmCambiaPassword w;
        QCOMPARE(w.windowTitle(), u" Cambia password"_s);
        QCOMPARE(w.size(), QSize(411, 418));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(Figlio<QLabel>(&w, "lblRigo05")->text(), u"Vecchia password:"_s);
        QCOMPARE(Figlio<QLabel>(&w, "lblRigo06")->text(), u"Nuova password:"_s);
        QCOMPARE(Figlio<QLabel>(&w, "lblRigo07")->text(), u"Conferma nuova password:"_s);
        QCOMPARE(Figlio<QPushButton>(&w, "cmdEsci")->text(), u"Chiudi"_s);
        QCOMPARE(Figlio<QPushButton>(&w, "cmdOK")->text(), u"OK"_s);
        for (const char *e : {"txtPasswordOld", "txtPasswordNew", "txtConferma"})
            QCOMPARE(Figlio<QLineEdit>(&w, e)->echoMode(), QLineEdit::Password);

        // Whatever was left in the fields, they start empty each time the screen is shown.
        Figlio<QLineEdit>(&w, "txtPasswordOld")->setText(u"resto"_s);
        Figlio<QLineEdit>(&w, "txtConferma")->setText(u"resto"_s);
        Mostra(&w);
        for (const char *e : {"txtPasswordOld", "txtPasswordNew", "txtConferma"})
            QVERIFY(Figlio<QLineEdit>(&w, e)->text().isEmpty());
        QVERIFY(!Figlio<QPushButton>(&w, "cmdOK")->isEnabled());
        QVERIFY(Figlio<QLineEdit>(&w, "txtPasswordOld")->hasFocus());
        SalvaSchermata(&w, u"tfrmcambiapassword"_s);
    }

    // Enter cycles through the three fields, each showing its mark only while it has the focus,
    // and never runs OK.
    void changeEnterCycles()
    {
        TfrmCambiaPassword w;
        Mostra(&w);
        const QList<QPair<const char *, const char *>> giro = {{"txtPasswordOld", "effPasswordOld"},
            {"txtPasswordNew", "effPasswordNew"}, {"txtConferma", "effConferma"}};
        // Four Returns go Old, New, Conferma and back to Old: with volta at 3, volta % 3 gives 0.
        for (int volta = 0; volta < 4; ++volta) {
            const auto &[campo, marca] = giro.at(volta % 3);
            auto *e = Figlio<QLineEdit>(&w, campo);
            QVERIFY2(e->hasFocus(), campo);
            // Each mark is visible exactly when it belongs to the focused field.
            for (const auto &[altroCampo, altraMarca] : giro)
                QCOMPARE(Figlio<QFrame>(&w, altraMarca)->isVisible(), altraMarca == marca);
            // Filling each empty field in turn leaves all three filled by the fourth pass, so OK
            // is enabled, yet no message appears because Return never runs OK.
            if (e->text().isEmpty())
                QTest::keyClicks(e, u"secreto"_s);
            QTest::keyClick(e, Qt::Key_Return);
        }
        QVERIFY(Figlio<QPushButton>(&w, "cmdOK")->isEnabled());
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    void changeOkNeedsAllThree()
    {
        TfrmCambiaPassword w;
        Mostra(&w);
        auto *ok = Figlio<QPushButton>(&w, "cmdOK");
        auto *old = Figlio<QLineEdit>(&w, "txtPasswordOld");
        auto *nuova = Figlio<QLineEdit>(&w, "txtPasswordNew");
        auto *conferma = Figlio<QLineEdit>(&w, "txtConferma");
        QTest::keyClicks(old, u"a"_s);
        QTest::keyClicks(nuova, u"b"_s);
        QVERIFY(!ok->isEnabled());
        // Two blanks in the confirmation do not count as text; one real character then enables OK,
        // and emptying any field disables it again.
        QTest::keyClicks(conferma, u"  "_s);
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(conferma, u"b"_s);
        QVERIFY(ok->isEnabled());
        old->clear();
        QVERIFY(!ok->isEnabled());
    }

    void changeRefuses_data()
    {
        QTest::addColumn<QString>("vecchia");
        QTest::addColumn<QString>("nuova");
        QTest::addColumn<QString>("conferma");
        QTest::addColumn<QString>("messaggio");
        // svuotati lists the emptied fields by the ends of their names. The row "wrong old"
        // empties only Old, while the other rows empty New and Conferma.
        QTest::addColumn<QString>("svuotati"); // fields emptied, the first one gets the focus
        // 256 characters is one more than the maximum of 255 named in the message.
        const QString lunga(256, u'x');
        QTest::newRow("wrong old") << u"segreta"_s << u"nuova"_s << u"nuova"_s << VecchiaErrata << u"Old"_s;
        QTest::newRow("confirmation in other case")
            << u"segreto"_s << u"Nuova"_s << u"nuova"_s << NonConfermata << u"New Conferma"_s;
        // The old password with blanks around is accepted, so the only refusal here is the
        // mismatch.
        QTest::newRow("confirmation differs")
            << u" SEGRETO "_s << u"nuova"_s << u"nuova1"_s << NonConfermata << u"New Conferma"_s;
        QTest::newRow("too long")
            << u"segreto"_s << lunga << lunga
            << u"Attenzione: la nuova password è troppo lunga. Può contenere al massimo 255 caratteri."_s
            << u"New Conferma"_s;
        QTest::newRow("character above 255")
            << u"segreto"_s << u"costa5€"_s << u"costa5€"_s
            << u"Attenzione: la nuova password contiene un carattere che non può essere memorizzato, per "
               u"esempio il simbolo dell'euro. Sono ammessi lettere, anche accentate come à è ì ò ù, cifre, "
               u"spazi e segni di punteggiatura."_s
            << u"New Conferma"_s;
    }

    void changeRefuses()
    {
        QFETCH(QString, vecchia);
        QFETCH(QString, nuova);
        QFETCH(QString, conferma);
        QFETCH(QString, messaggio);
        QFETCH(QString, svuotati);
        const QByteArray prima = Contenuto(PercorsoFilePassword());

        TfrmCambiaPassword w;
        QSignalSpy chiusa(&w, &TfrmCambiaPassword::chiusa);
        Mostra(&w);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPasswordOld"), vecchia);
        // The new password and the confirmation are set directly with setText, so the euro sign
        // reaches the fields as it is.
        Figlio<QLineEdit>(&w, "txtPasswordNew")->setText(nuova);
        Figlio<QLineEdit>(&w, "txtConferma")->setText(conferma);
        QTest::mouseClick(Figlio<QPushButton>(&w, "cmdOK"), Qt::LeftButton);

        QCOMPARE(m_amb->messaggi, (Registro {{Messaggi::Tipo::Semplice, messaggio}}));
        // A refusal must leave the file byte for byte as it was, keep the screen open and not emit
        // chiusa.
        QCOMPARE(Contenuto(PercorsoFilePassword()), prima);
        QVERIFY(w.isVisible());
        QCOMPARE(chiusa.count(), 0);
        const QStringList campi = svuotati.split(u' ');
        QCOMPARE(Figlio<QLineEdit>(&w, "txtPasswordOld")->text().isEmpty(), campi.contains(u"Old"_s));
        QCOMPARE(Figlio<QLineEdit>(&w, "txtPasswordNew")->text().isEmpty(), campi.contains(u"New"_s));
        QCOMPARE(Figlio<QLineEdit>(&w, "txtConferma")->text().isEmpty(), campi.contains(u"Conferma"_s));
        // Builds the name of the field that should have the focus: "Old" gives txtPasswordOld, and
        // "New" gives "txtPassword" + "New", that is txtPasswordNew.
        const QString fuoco
            = campi.first() == u"Old"_s ? u"txtPasswordOld"_s : u"txtPassword"_s + campi.first();
        QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
        // OK is off because at least one field was emptied.
        QVERIFY(!Figlio<QPushButton>(&w, "cmdOK")->isEnabled());
    }

    void changeWithoutStore()
    {
        // Without a store, any old password is wrong, and the refused change creates no file.
        QVERIFY(QFile::remove(PercorsoFilePassword()));
        TfrmCambiaPassword w;
        Mostra(&w);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPasswordOld"), u"qualsiasi"_s);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPasswordNew"), u"nuova"_s);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtConferma"), u"nuova"_s);
        QTest::mouseClick(Figlio<QPushButton>(&w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(m_amb->ultimoMessaggio(), qMakePair(Messaggi::Tipo::Semplice, VecchiaErrata));
        QVERIFY(!QFile::exists(PercorsoFilePassword()));
    }

    void changeSucceeds()
    {
        TfrmCambiaPassword w;
        QSignalSpy chiusa(&w, &TfrmCambiaPassword::chiusa);
        Mostra(&w);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPasswordOld"), u"Segreto"_s);
        // The new password has blanks around it and the confirmation does not; they still match,
        // and the stored value is trimmed and in upper case.
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPasswordNew"), u" Nuova Chiave "_s);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtConferma"), u"Nuova Chiave"_s);
        QTest::mouseClick(Figlio<QPushButton>(&w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(m_amb->messaggi, (Registro {{Messaggi::Tipo::Semplice, Completata}}));
        QCOMPARE(chiusa.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"NUOVA CHIAVE"_s));

        // The login now takes the new password in any case and refuses the old one.
        TfrmPassword login;
        QSignalSpy entrato(&login, &TfrmPassword::accessoConsentito);
        Mostra(&login);
        auto *txt = Figlio<QLineEdit>(&login, "txtPassword");
        QTest::keyClicks(txt, u"segreto"_s);
        QTest::keyClick(txt, Qt::Key_Return);
        // The old password is now refused; a refusal empties the field, so the next keyClicks
        // starts from an empty text.
        QCOMPARE(m_amb->ultimoMessaggio().second, PasswordErrata);
        QCOMPARE(entrato.count(), 0);
        QTest::keyClicks(txt, u"nuova chiave"_s);
        QTest::keyClick(txt, Qt::Key_Return);
        QCOMPARE(entrato.count(), 1);
    }

    void changeFailures()
    {
#if defined(Q_OS_UNIX)
        const QByteArray prima = Contenuto(PercorsoFilePassword());
        TfrmCambiaPassword w;
        QSignalSpy chiusa(&w, &TfrmCambiaPassword::chiusa);
        Mostra(&w);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPasswordOld"), u"segreto"_s);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPasswordNew"), u"nuova"_s);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtConferma"), u"nuova"_s);
        {
            // DiscoPieno lives only inside this block, so only the click inside it hits the
            // failing write, and the later checks run without it.
            DiscoPieno pieno;
            QVERIFY(pieno.attivo());
            QTest::mouseClick(Figlio<QPushButton>(&w, "cmdOK"), Qt::LeftButton);
        }
        // Exactly one message; the file and the password read back are the ones from init.
        QCOMPARE(m_amb->messaggi, (Registro {{ Messaggi::Tipo::Semplice, ErroreModifica }}));
        QCOMPARE(Contenuto(PercorsoFilePassword()), prima);
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"SEGRETO"_s));
        QVERIFY(w.isVisible());
        QCOMPARE(chiusa.count(), 0);

        // A damaged store gives the same message and is left as it is.
        QFile f(PercorsoFilePassword());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Accesso]\r\nValore=0ZZ1\r\n");
        f.close();
        // This click counts only if OK is still enabled, so reaching two messages also shows that
        // the failed write left all three fields filled.
        QTest::mouseClick(Figlio<QPushButton>(&w, "cmdOK"), Qt::LeftButton);
        QCOMPARE(m_amb->messaggi.size(), 2);
        QCOMPARE(m_amb->ultimoMessaggio(), qMakePair(Messaggi::Tipo::Semplice, ErroreModifica));
        QCOMPARE(Contenuto(PercorsoFilePassword()), QByteArray("[Accesso]\r\nValore=0ZZ1\r\n"));
        QVERIFY(w.isVisible());
#else
        // QSKIP reports the test as skipped on other systems rather than as passed.
        QSKIP("needs a file size limit");
#endif
    }

    // Only a show by the program starts the screens afresh: a window the window system minimised and
    // restores keeps what the user typed, where the user put it, and where the focus was.
    void restoredWindowsKeepTheirState()
    {
        TfrmCambiaPassword cambio;
        Mostra(&cambio);
        QTest::keyClicks(Figlio<QLineEdit>(&cambio, "txtPasswordOld"), u"segreto"_s);
        Figlio<QLineEdit>(&cambio, "txtPasswordNew")->setFocus();
        QTest::keyClicks(Figlio<QLineEdit>(&cambio, "txtPasswordNew"), u"nuova"_s);
        // Minimising and restoring must not clear the fields or move the focus, unlike a show by
        // the program.
        cambio.setWindowState(Qt::WindowMinimized);
        cambio.setWindowState(Qt::WindowNoState);
        QCOMPARE(Figlio<QLineEdit>(&cambio, "txtPasswordOld")->text(), u"segreto"_s);
        QCOMPARE(Figlio<QLineEdit>(&cambio, "txtPasswordNew")->text(), u"nuova"_s);
        QCOMPARE(cambio.focusWidget(), Figlio<QLineEdit>(&cambio, "txtPasswordNew"));

        TfrmPassword login;
        Mostra(&login);
        // The window is moved by (40, 30) so that its position is its own, and that position must
        // survive the restore.
        login.move(login.pos() + QPoint(40, 30));
        const QPoint spostata = login.pos();
        Figlio<QPushButton>(&login, "btnCambiaPassword")->setFocus();
        login.setWindowState(Qt::WindowMinimized);
        login.setWindowState(Qt::WindowNoState);
        QCOMPARE(login.pos(), spostata);
        QCOMPARE(login.focusWidget(), Figlio<QPushButton>(&login, "btnCambiaPassword"));
    }

    void changeClosedWithChiudi()
    {
        // Chiudi closes the screen with no message, even with text typed, and leaves the stored
        // password unchanged.
        TfrmCambiaPassword w;
        QSignalSpy chiusa(&w, &TfrmCambiaPassword::chiusa);
        Mostra(&w);
        QTest::keyClicks(Figlio<QLineEdit>(&w, "txtPasswordOld"), u"segreto"_s);
        QTest::mouseClick(Figlio<QPushButton>(&w, "cmdEsci"), Qt::LeftButton);
        QCOMPARE(chiusa.count(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"SEGRETO"_s));
    }

private:
    // Owned by the test object and replaced in each init.
    std::unique_ptr<AmbienteProva> m_amb;
};

// QTEST_MAIN creates the application and runs every private slot in order, with init before each
// one and cleanup after it.
QTEST_MAIN(TstSchermiAccesso)
#include "tst_schermiaccesso.moc"
