/*
 * Drives the three check screens (codice fiscale, IBAN, partita IVA) through Qt Test the way a
 * user would. It checks their fixed layout, opens them through the card's opening functions, types
 * and clicks, and then compares the messages recorded in AmbienteProva's `messaggi` with the
 * expected kind and text. Each data-driven slot pairs a `_data` table with a body that fetches its
 * columns. `Usa` arms a zero-delay timer before calling the opening function, so the scripted user
 * runs while the modal screen is up. The helpers find the field and buttons by object name, and
 * `Premi` sends keys to whichever widget holds focus, so the screens' own focus moves are part of
 * what is tested.
 */
#include "checks/apricontrolli.h"
#include "checks/tfrmcodfisc.h"
#include "checks/tfrmiban.h"
#include "checks/tfrmpartitaiva.h"
#include "support/ambiente.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;
using Messaggi::Tipo;

// Registers Tipo with QMetaType so it can be a QTest data column (`addColumn<Tipo>`) and be read
// back with QFETCH; `Messaggio`, which pairs Tipo with the text, relies on this as well.
Q_DECLARE_METATYPE(Messaggi::Tipo)

namespace {

using Apertura = void (*)(QWidget *, const QString &);
using Messaggio = QPair<Tipo, QString>;

// Expected message texts. They are compared exactly with what the screens report, so any change of
// wording, punctuation or the \r\n breaks in kPivaErrato must also be made here.
const QString kCfValido = u"Il codice fiscale digitato è VALIDO."_s;
const QString kCfErrato = u"Attenzione: il codice fiscale digitato è ERRATO."_s;
const QString kCfLunghezza
    = u"Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."_s;
const QString kIbanValido = u"L'IBAN digitato è VALIDO."_s;
const QString kIbanErrato = u"Attenzione: l'IBAN digitato è ERRATO!"_s;
const QString kIbanLunghezza = u"Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."_s;
const QString kPivaErrato
    = u"Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
      u"Non è quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato."_s;
const QString kPivaLunghezza = u"Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."_s;

// Builds the valid-partita-IVA text around the office name. The rows for numbers with no known
// office pass an empty QString, so nothing stands between the prefix and the final period.
QString PivaValida(const QString &ufficio)
{
    return u"Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
           u"E' stato rilasciato dall'Ufficio IVA del Comune di "_s
        + ufficio + u"."_s;
}

// The field of each check screen.
QString NomeCampo(const QDialog *dlg)
{
    // Chooses by the dialog's runtime class name. Any class other than TfrmCodFisc and TfrmIban,
    // including an unexpected one, falls back to the partita IVA field name.
    const QString classe = QString::fromLatin1(dlg->metaObject()->className());
    if (classe == u"TfrmCodFisc"_s)
        return u"txtCodFisc"_s;
    if (classe == u"TfrmIban"_s)
        return u"txtIban"_s;
    return u"txtPartitaIva"_s;
}

QLineEdit *Campo(const QDialog *dlg)
{
    // findChild searches all descendants recursively and returns null when no QLineEdit carries
    // that name.
    return dlg->findChild<QLineEdit *>(NomeCampo(dlg));
}
QPushButton *Bottone(const QDialog *dlg, const QString &nome)
{
    // Looks a button up by object name, such as btnControlla or btnChiudi, with the same recursive
    // search.
    return dlg->findChild<QPushButton *>(nome);
}

// A key pressed where the keyboard focus is, as the user presses it.
void Premi(Qt::Key tasto, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    // On failure QVERIFY returns only from this helper, so the key is not sent, but the caller
    // goes on and its next check usually fails too.
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, tasto, mod);
}

} // namespace

// QTest runs each private slot, and the matching `_data` slot supplies its rows. The screens are
// opened from `m_card`.
class TstSchermateControlli : public QObject
{
    Q_OBJECT

    // Opens a screen the way the card does and runs `utente` on it while it is up. `utente` must
    // leave the screen closed; if it fails or forgets, the screen is closed here so the test ends.
    void Usa(Apertura apri, const QString &testo, const std::function<void(QDialog *)> &utente)
    {
        // Stays false if no modal dialog is active when the timer fires, which the QVERIFY2 at the
        // end reports.
        bool visto = false;
        // A zero-delay timer fires on the next pass of an event loop. When `apri` runs a modal
        // loop, the script therefore runs inside it while `apri` has not yet returned. The timer
        // must be armed before `apri`, or the script would never run during the screen's life.
        QTimer::singleShot(0, this, [&] {
            // The result is null if nothing is shown modally or the top modal widget is not a
            // QDialog; the lambda then returns and `visto` stays false.
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            visto = true;
            utente(dlg);
            // done(0) ends the modal loop so that `apri` can return. A failure is added only if
            // none was recorded yet, so the first cause stays the one reported.
            if (dlg->isVisible()) {
                if (!QTest::currentTestFailed())
                    QTest::qFail("the screen is still open", __FILE__, __LINE__);
                dlg->done(0);
            }
        });
        apri(&m_card, testo);
        QVERIFY2(visto, "no modal screen was opened");
    }

    // Parent widget handed to every screen and opening function; nothing in this file shows it.
    QWidget m_card;

private slots:
    // One row per screen: the exact class name, the title with its leading space, the fixed size,
    // the field name and maximum length, the instruction text, and a sample value loaded through
    // the screen's setter before showing.
    void aspetto_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QSize>("dimensioni");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<QString>("istruzione");
        QTest::addColumn<QString>("esempio");
        QTest::newRow("codice fiscale")
            << u"TfrmCodFisc"_s << u" Controllo codice fiscale"_s << QSize(478, 254) << u"txtCodFisc"_s << 16
            << u"Immettere il codice fiscale e premere il pulsante di controllo."_s << u"BNCLRA90A41H501F"_s;
        QTest::newRow("IBAN") << u"TfrmIban"_s << u" Controllo IBAN"_s << QSize(608, 270) << u"txtIban"_s
                              << 27 << u"Immettere l'IBAN e premere il pulsante di controllo."_s
                              << u"IT60X0542811101000000123456"_s;
        QTest::newRow("partita IVA")
            << u"TfrmPartitaIva"_s << u" Controllo partita IVA"_s << QSize(480, 254) << u"txtPartitaIva"_s
            << 11 << u"Immettere il numero di partita IVA e premere il pulsante di controllo."_s
            << u"12345670017"_s;
    }

    void aspetto()
    {
        QFETCH(QString, classe);
        QFETCH(QString, titolo);
        QFETCH(QSize, dimensioni);
        QFETCH(QString, campo);
        QFETCH(int, lunghezza);
        QFETCH(QString, istruzione);
        QFETCH(QString, esempio);

        // The dialog is owned by the unique_ptr although m_card is its Qt parent. Deleting a
        // QObject removes it from its parent's children, so m_card does not delete it a second
        // time.
        std::unique_ptr<QDialog> dlg;
        // Each branch fills the field through the screen's own setter before show, so the later
        // txt->text() check confirms that the setter reaches the field.
        if (classe == u"TfrmCodFisc"_s) {
            auto *d = new TfrmCodFisc(&m_card);
            d->ImpostaCodiceFiscale(esempio);
            dlg.reset(d);
        } else if (classe == u"TfrmIban"_s) {
            auto *d = new TfrmIban(&m_card);
            d->ImpostaIban(esempio);
            dlg.reset(d);
        } else {
            auto *d = new TfrmPartitaIva(&m_card);
            d->ImpostaPartitaIva(esempio);
            dlg.reset(d);
        }
        dlg->show();
        // Waits until the window is mapped, so that geometry, focus and the saved screenshot
        // reflect the screen as displayed.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));

        QCOMPARE(dlg->objectName(), classe);
        QCOMPARE(dlg->windowTitle(), titolo);
        // Size, minimum and maximum are all equal, so the screen cannot be resized.
        QCOMPARE(dlg->size(), dimensioni);
        QCOMPARE(dlg->minimumSize(), dimensioni);
        QCOMPARE(dlg->maximumSize(), dimensioni);
        // CustomizeWindowHint without the close, minimize and maximize hints leaves the title bar
        // without those buttons; closing is left to the screen's own controls.
        const Qt::WindowFlags f = dlg->windowFlags();
        QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMinMaxButtonsHint));

        // Each named frame must exist in every one of the three screens; the name doubles as the
        // failure message.
        for (const char *nome : {"panContainer", "shpContainer", "shpCodFisc"})
            QVERIFY2(dlg->findChild<QWidget *>(QString::fromLatin1(nome)), nome);
        const auto *logo = dlg->findChild<QLabel *>(u"imgLogo"_s);
        // The label is tested for null before pixmap() is called, so a missing logo fails the
        // check instead of dereferencing null.
        QVERIFY(logo && !logo->pixmap().isNull());
        QCOMPARE(dlg->findChild<QLabel *>(u"lblTitolo"_s)->text(), istruzione);

        QLineEdit *txt = Campo(dlg.get());
        QCOMPARE(txt->objectName(), campo);
        QCOMPARE(txt->text(), esempio);
        QCOMPARE(txt->maxLength(), lunghezza);
        QCOMPARE(txt->font().family(), u"Courier New"_s);
        QCOMPARE(txt->font().pointSize(), 20);
        QVERIFY(txt->font().bold());
        QCOMPARE(txt->accessibleName(), istruzione);
        // The field is wide enough for its longest text.
        QVERIFY(QFontMetrics(txt->font()).horizontalAdvance(QString(lunghezza, u'W')) < txt->width() - 8);
        // QTRY_COMPARE polls until its timeout, because focus reaches the field only after the
        // window is activated.
        QTRY_COMPARE(QApplication::focusWidget(), txt);

        QCOMPARE(Bottone(dlg.get(), u"btnControlla"_s)->text(), u"Controlla"_s);
        QCOMPARE(Bottone(dlg.get(), u"btnChiudi"_s)->text(), u"Chiudi"_s);
        QCOMPARE(Bottone(dlg.get(), u"btnControlla"_s)->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(Bottone(dlg.get(), u"btnChiudi"_s)->cursor().shape(), Qt::PointingHandCursor);

        // Reached only when every check above passed, since each failing QCOMPARE returns from the
        // slot.
        SalvaSchermata(dlg.get(), classe);
    }

    // What the user sees after "Controlla", for the text the card passes in.
    void verdetto_data()
    {
        QTest::addColumn<Apertura>("apri");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("schermata");
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<QString>("messaggio");

        // The card's opening functions. Each row pairs one of them with the text handed in and the
        // screen expected to open.
        const Apertura cf = &ApriControlloCodFisc;
        const Apertura iban = &ApriControlloIban;
        const Apertura piva = &ApriControlloPartitaIva;

        QTest::newRow("cf valid") << cf << u"AAAAAA00A00A000I"_s << u"TfrmCodFisc"_s << Tipo::Informazione
                                  << kCfValido;
        QTest::newRow("cf wrong letter")
            << cf << u"AAAAAA00A00A000X"_s << u"TfrmCodFisc"_s << Tipo::Avviso << kCfErrato;
        QTest::newRow("cf lower case from the card")
            << cf << u"bnclra90a41h501f"_s << u"TfrmCodFisc"_s << Tipo::Informazione << kCfValido;
        QTest::newRow("cf blank inside")
            << cf << u"BNCLRA90A41 501F"_s << u"TfrmCodFisc"_s << Tipo::Avviso << kCfErrato;
        // A digits-only text handed to the codice fiscale opener opens the partita IVA screen
        // instead. The blanks at the ends are gone before the text reaches the field, as verdetto
        // checks with testo.trimmed().
        QTest::newRow("cf field holding digits") << cf << u"  12345670017 "_s << u"TfrmPartitaIva"_s
                                                 << Tipo::Informazione << PivaValida(u"Torino"_s);
        QTest::newRow("cf field holding a wrong number")
            << cf << u"12345670018"_s << u"TfrmPartitaIva"_s << Tipo::Avviso << kPivaErrato;

        QTest::newRow("iban valid") << iban << u"IT60X0542811101000000123456"_s << u"TfrmIban"_s
                                    << Tipo::Informazione << kIbanValido;
        QTest::newRow("iban neighbour")
            << iban << u"IT60X0542811101000000123457"_s << u"TfrmIban"_s << Tipo::Avviso << kIbanErrato;
        QTest::newRow("iban lower case")
            << iban << u"it25o0306909606100000012345"_s << u"TfrmIban"_s << Tipo::Informazione << kIbanValido;
        QTest::newRow("iban blank inside")
            << iban << u"IT60 X054281110100000012345"_s << u"TfrmIban"_s << Tipo::Avviso << kIbanErrato;
        QTest::newRow("iban accented letter")
            << iban << u"IT60È0542811101000000123456"_s << u"TfrmIban"_s << Tipo::Avviso << kIbanErrato;
        QTest::newRow("iban hyphen") << iban << u"IT60-X054281110100000012345"_s << u"TfrmIban"_s
                                     << Tipo::Avviso << kIbanErrato;
        // Built to 27 characters (4 + 22 + 1), so the length passes and only the content can
        // reject it, which gives the ERRATO message rather than the length warning.
        QTest::newRow("iban of blanks and one digit")
            << iban << u"IBAN"_s + QString(22, u' ') + u"1"_s << u"TfrmIban"_s << Tipo::Avviso << kIbanErrato;

        QTest::newRow("piva Torino") << piva << u"12345670017"_s << u"TfrmPartitaIva"_s << Tipo::Informazione
                                     << PivaValida(u"Torino"_s);
        QTest::newRow("piva Bologna 2") << piva << u"12345671205"_s << u"TfrmPartitaIva"_s
                                        << Tipo::Informazione << PivaValida(u"Bologna 2"_s);
        QTest::newRow("piva Forlì") << piva << u"12345670405"_s << u"TfrmPartitaIva"_s << Tipo::Informazione
                                    << PivaValida(u"Forlì"_s);
        // Valid numbers with no known office still get the VALID message, with an empty office
        // name.
        QTest::newRow("piva no office")
            << piva << u"12345678903"_s << u"TfrmPartitaIva"_s << Tipo::Informazione << PivaValida(QString());
        QTest::newRow("piva zeros") << piva << u"00000000000"_s << u"TfrmPartitaIva"_s << Tipo::Informazione
                                    << PivaValida(QString());
        QTest::newRow("piva wrong digit")
            << piva << u"12345670018"_s << u"TfrmPartitaIva"_s << Tipo::Avviso << kPivaErrato;
        // A letter handed in by the card does reach the field, unlike a typed one (see
        // digitazionePartitaIva), and the check then rejects it.
        QTest::newRow("piva letter from the card")
            << piva << u"1234567001A"_s << u"TfrmPartitaIva"_s << Tipo::Avviso << kPivaErrato;
    }

    void verdetto()
    {
        QFETCH(Apertura, apri);
        QFETCH(QString, testo);
        QFETCH(QString, schermata);
        QFETCH(Tipo, tipo);
        QFETCH(QString, messaggio);

        // Declared outside the lambda, so it collects every message raised while the screen is up;
        // the final compare expects exactly one.
        AmbienteProva amb;
        QString aperta;
        Usa(apri, testo, [&](QDialog *dlg) {
            // The class name is recorded inside the screen and compared after it closes, because a
            // QCOMPARE inside the lambda returns only from the lambda.
            aperta = QString::fromLatin1(dlg->metaObject()->className());
            // The field shows the card's text trimmed at both ends, with its case unchanged; the
            // lower-case rows stay lower case here.
            QCOMPARE(Campo(dlg)->text(), testo.trimmed());
            QTRY_COMPARE(QApplication::focusWidget(), Campo(dlg));
            QTest::mouseClick(Bottone(dlg, u"btnControlla"_s), Qt::LeftButton);
            // One click both reports the verdict and closes the screen, for valid and wrong input
            // alike.
            QVERIFY(!dlg->isVisible());
        });
        QCOMPARE(aperta, schermata);
        QCOMPARE(amb.messaggi, (QList<Messaggio> {{tipo, messaggio}}));
    }

    // Typing from the keyboard: too short a text warns and keeps the screen, with the focus back
    // in the field; Enter moves to "Controlla" and Enter there checks.
    void lunghezza_data()
    {
        QTest::addColumn<Apertura>("apri");
        QTest::addColumn<QString>("corto");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("avviso");
        QTest::addColumn<QString>("resto");
        QTest::addColumn<Messaggio>("verdetto");
        // `corto` is one character short of the field length and typed in lower case, and
        // `mostrato` is what the field then shows. `resto` completes the text: here the 15
        // characters plus 'i' give AAAAAA00A00A000I, the valid row of verdetto.
        QTest::newRow("codice fiscale, 15")
            << Apertura(&ApriControlloCodFisc) << u"aaaaaa00a00a000"_s << u"AAAAAA00A00A000"_s << kCfLunghezza
            << u"i"_s << Messaggio {Tipo::Informazione, kCfValido};
        // The 26 characters plus '6' give IT60X0542811101000000123456, the valid IBAN of verdetto.
        QTest::newRow("IBAN, 26") << Apertura(&ApriControlloIban) << u"it60x054281110100000012345"_s
                                  << u"IT60X054281110100000012345"_s << kIbanLunghezza << u"6"_s
                                  << Messaggio {Tipo::Informazione, kIbanValido};
        // The 10 digits plus '8' give 12345670018, the wrong-digit row, so the final verdict is
        // the warning.
        QTest::newRow("partita IVA, 10")
            << Apertura(&ApriControlloPartitaIva) << u"1234567001"_s << u"1234567001"_s << kPivaLunghezza
            << u"8"_s << Messaggio {Tipo::Avviso, kPivaErrato};
    }

    void lunghezza()
    {
        QFETCH(Apertura, apri);
        QFETCH(QString, corto);
        QFETCH(QString, mostrato);
        QFETCH(QString, avviso);
        QFETCH(QString, resto);
        QFETCH(Messaggio, verdetto);

        AmbienteProva amb;
        // Opened with an empty text, so the field starts blank and everything in it is typed.
        Usa(apri, QString(), [&](QDialog *dlg) {
            QLineEdit *txt = Campo(dlg);
            QPushButton *controlla = Bottone(dlg, u"btnControlla"_s);
            QTRY_COMPARE(QApplication::focusWidget(), txt);
            QTest::keyClicks(txt, corto);
            QCOMPARE(txt->text(), mostrato);

            // Enter in the field only moves on.
            Premi(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), controlla);
            // No message yet: Return in the field moved the focus without checking.
            QVERIFY(amb.messaggi.isEmpty());
            Premi(Qt::Key_Return);
            // The length warning is the only message so far. The screen stays up, with focus back
            // in the field and the text untouched.
            QCOMPARE(amb.messaggi, (QList<Messaggio> {{Tipo::Avviso, avviso}}));
            QVERIFY(dlg->isVisible());
            QCOMPARE(QApplication::focusWidget(), txt);
            QCOMPARE(txt->text(), mostrato);

            // The same with the mouse, then the missing character.
            QTest::mouseClick(controlla, Qt::LeftButton);
            // A second warning with the same text; the screen still does not close.
            QCOMPARE(amb.messaggi.size(), 2);
            QCOMPARE(amb.messaggi.constLast().second, avviso);
            QVERIFY(dlg->isVisible());
            QCOMPARE(QApplication::focusWidget(), txt);

            // After `resto` the field holds its full length, so the next Return on Controlla
            // checks, reports the verdict and closes the screen.
            QTest::keyClicks(txt, resto);
            Premi(Qt::Key_Enter); // the keypad's Enter as well
            QCOMPARE(QApplication::focusWidget(), controlla);
            Premi(Qt::Key_Return);
            QVERIFY(!dlg->isVisible());
        });
        // Three messages in all, checked after the screen has closed: two length warnings, then
        // the verdict.
        QCOMPARE(amb.messaggi.size(), 3);
        QCOMPARE(amb.messaggi.constLast(), verdetto);
    }

    // "Chiudi" is the only way out besides a verdict: Escape and a close request do nothing.
    void chiusura_data()
    {
        QTest::addColumn<Apertura>("apri");
        QTest::newRow("codice fiscale") << Apertura(&ApriControlloCodFisc);
        QTest::newRow("IBAN") << Apertura(&ApriControlloIban);
        QTest::newRow("partita IVA") << Apertura(&ApriControlloPartitaIva);
    }

    void chiusura()
    {
        QFETCH(Apertura, apri);
        AmbienteProva amb;
        Usa(apri, QString(), [&](QDialog *dlg) {
            QTRY_COMPARE(QApplication::focusWidget(), Campo(dlg));
            // Escape, which a QDialog normally maps to reject(), leaves the screen up.
            Premi(Qt::Key_Escape);
            QVERIFY(dlg->isVisible());
            // close() returns false when the close event is ignored, so the screen refused the
            // request.
            QVERIFY(!dlg->close());
            QVERIFY(dlg->isVisible());
            // Space on the focused button, as on any button.
            Bottone(dlg, u"btnChiudi"_s)->setFocus();
            Premi(Qt::Key_Space);
            QVERIFY(!dlg->isVisible());
        });
        // Leaving through Chiudi reports no message.
        QVERIFY(amb.messaggi.isEmpty());
    }

    // Bringing the program back from being minimized is no new opening: the focus stays where
    // the user left it.
    void ripristino_data() { chiusura_data(); }

    void ripristino()
    {
        QFETCH(Apertura, apri);
        AmbienteProva amb;
        Usa(apri, QString(), [&](QDialog *dlg) {
            QPushButton *controlla = Bottone(dlg, u"btnControlla"_s);
            QTRY_COMPARE(QApplication::focusWidget(), Campo(dlg));
            // Moves focus off the field, so the test can tell a restore from a reopening, which
            // would put focus back in the field.
            Premi(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), controlla);
            dlg->showMinimized();
            QTRY_VERIFY(dlg->isMinimized());
            dlg->showNormal();
            QTRY_VERIFY(!dlg->isMinimized());
            // Waits for activation, since the focus widget is restored only once the window is
            // active again.
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QCOMPARE(QApplication::focusWidget(), controlla);
            // Chiudi ends the modal screen, so Usa records no failure.
            QTest::mouseClick(Bottone(dlg, u"btnChiudi"_s), Qt::LeftButton);
        });
    }

    // Codice fiscale and IBAN: every character may be typed; blanks at the ends go and a to z
    // become A to Z as the user types, with the caret kept in place.
    void digitazioneMaiuscola_data()
    {
        QTest::addColumn<Apertura>("apri");
        QTest::newRow("codice fiscale") << Apertura(&ApriControlloCodFisc);
        QTest::newRow("IBAN") << Apertura(&ApriControlloIban);
    }

    void digitazioneMaiuscola()
    {
        QFETCH(Apertura, apri);
        AmbienteProva amb;
        Usa(apri, QString(), [&](QDialog *dlg) {
            QLineEdit *txt = Campo(dlg);
            // The blanks at both ends are dropped, a and b become upper case, and '-', 'é' and '1'
            // stay as typed. That leaves 5 characters, with the caret at the end.
            Digita(txt, u"  ab-é1 "_s);
            QCOMPARE(txt->text(), u"AB-é1"_s);
            QCOMPARE(txt->cursorPosition(), 5);
            // In the middle: the caret stays after what was typed, and a blank there is kept.
            txt->setCursorPosition(1);
            // Typing 'x y' at position 1 inserts three characters and moves the caret from 1 to 4.
            // The inner blank stays because it is at neither end.
            QTest::keyClicks(txt, u"x y"_s);
            QCOMPARE(txt->text(), u"AX YB-é1"_s);
            QCOMPARE(txt->cursorPosition(), 4);
            // A blank typed at the start goes at once.
            txt->setCursorPosition(0);
            // The blank vanishes at once: the text is unchanged and the caret stays at 0.
            QTest::keyClick(txt, Qt::Key_Space);
            QCOMPARE(txt->text(), u"AX YB-é1"_s);
            QCOMPARE(txt->cursorPosition(), 0);
            // At most the field's length.
            txt->clear();
            // Of the 40 characters typed, only maxLength are kept (16 or 27 depending on the
            // screen), all in upper case.
            QTest::keyClicks(txt, QString(40, u'q'));
            QCOMPARE(txt->text(), QString(txt->maxLength(), u'Q'));
            QTest::mouseClick(Bottone(dlg, u"btnChiudi"_s), Qt::LeftButton);
        });
        QVERIFY(amb.messaggi.isEmpty());
    }

    // Partita IVA: from the keyboard only digits and Backspace, Delete, Left and Right.
    void digitazionePartitaIva()
    {
        AmbienteProva amb;
        // The clipboard holds letters, so a paste that got through would visibly change the field.
        QApplication::clipboard()->setText(u"ABC"_s);
        Usa(&ApriControlloPartitaIva, QString(), [&](QDialog *dlg) {
            QLineEdit *txt = Campo(dlg);
            QTRY_COMPARE(QApplication::focusWidget(), txt);
            // Only the digits 1 to 5 survive among the letter, blank, punctuation and 'é'.
            Digita(txt, u"12a3 .4-5,é"_s);
            QCOMPARE(txt->text(), u"12345"_s);
            // A keypad digit, sent with KeypadModifier, is accepted as well.
            QTest::keyClick(txt, Qt::Key_7, Qt::KeypadModifier);
            QCOMPARE(txt->text(), u"123457"_s);

            // From the end of "123457" (caret at 6), two Left presses put the caret at 4, between
            // '4' and '5'.
            QTest::keyClick(txt, Qt::Key_Left);
            QTest::keyClick(txt, Qt::Key_Left);
            QCOMPARE(txt->cursorPosition(), 4);
            // Backspace removes '4' and leaves the caret at 3. Delete then removes the '5' after
            // it, and Right moves to the end of "1237", position 4.
            QTest::keyClick(txt, Qt::Key_Backspace);
            QCOMPARE(txt->text(), u"12357"_s);
            QTest::keyClick(txt, Qt::Key_Delete);
            QCOMPARE(txt->text(), u"1237"_s);
            QTest::keyClick(txt, Qt::Key_Right);
            QCOMPARE(txt->cursorPosition(), 4);

            // Nothing else has an effect: Home, End, pasting, cutting.
            QTest::keyClick(txt, Qt::Key_Home);
            // Home is ignored, and the caret stays at 4.
            QCOMPARE(txt->cursorPosition(), 4);
            QTest::keyClick(txt, Qt::Key_V, Qt::ControlModifier);
            txt->selectAll();
            // Cutting the whole selection leaves the text intact.
            QTest::keyClick(txt, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(txt->text(), u"1237"_s);
            txt->deselect();
            txt->setCursorPosition(4);

            // Of the nine digits typed, only seven fit the 11-character limit: "1237" + "5670017".
            QTest::keyClicks(txt, u"567001799"_s);
            QCOMPARE(txt->text(), u"12375670017"_s);

            // Tab still leaves the field.
            QTest::keyClick(txt, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), Bottone(dlg, u"btnControlla"_s));
            QTest::mouseClick(Bottone(dlg, u"btnChiudi"_s), Qt::LeftButton);
        });
        // No message, since nothing was checked.
        QVERIFY(amb.messaggi.isEmpty());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets, focus handling and clipboard need.
QTEST_MAIN(TstSchermateControlli)
#include "tst_schermatecontrolli.moc"
