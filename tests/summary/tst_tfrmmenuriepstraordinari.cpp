/*
 * Qt Test suite for the form that requests a summary of a worker's hours over a date interval.
 * Each test function, and each data row, gets a fresh AmbienteProva and a shown, active
 * TfrmMenuRiepStraordinari from init, both dropped again in cleanup. Tests fill the fields through
 * setters or real key and mouse events, then check focus movement, per-key filtering, the one
 * validation message captured through Messaggi::ImpostaRegistratore into m_amb->messaggi, and any
 * modal window opened. OsservatoreRiepilogo catches the modal summary window, and a zero-delay
 * single shot catches the search dialog. Both work because clicking the button runs those windows
 * in a nested event loop.
 */
#include "archive/archiviodipendenti.h"
#include "register/registrolavori.h"
#include "search/tfrmtrovadipendenti.h"
#include "summary/tfrmmenuriepstraordinari.h"
#include "summary/tfrmriepstraordinari.h"
#include "support/ambiente.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// Goes between the two paragraphs of a validation message about an impossible date or a reversed
// interval, as built in checks_data.
const QString Sep = u"\n\r\n\r"_s;

// Watches for the summary window while it lives: runs `azione` on it as soon as it is shown
// modally, then closes it.
class OsservatoreRiepilogo
{
public:
    // The 10 ms timer keeps polling for the active modal widget and ignores anything that is not a
    // TfrmRiepStraordinari. The button click shows the summary modally, so the timer fires inside
    // that nested loop, and closing the window hands control back to the test. If no summary ever
    // appears, aperto stays false.
    explicit OsservatoreRiepilogo(std::function<void(TfrmRiepStraordinari *)> azione = {})
    {
        m_timer.setInterval(10);
        // The timer is the context object, so the connection ends with the observer and the lambda
        // never outlives the captured this.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, azione] {
            auto *r = qobject_cast<TfrmRiepStraordinari *>(QApplication::activeModalWidget());
            if (!r)
                return;
            // Stops before azione and close run, so events processed during them cannot trigger a
            // second pass on the same window.
            m_timer.stop();
            aperto = true;
            if (azione)
                azione(r);
            r->close();
        });
        m_timer.start();
    }
    // Set once a summary window has been found; read by tests after Visualizza returns.
    bool aperto = false;

private:
    QTimer m_timer;
};

} // namespace

class TstTfrmMenuRiepStraordinari : public QObject
{
    Q_OBJECT

private:
    // Created before the window in init and released after it in cleanup, so the form never
    // outlives its test environment.
    std::unique_ptr<AmbienteProva> m_amb;
    std::unique_ptr<TfrmMenuRiepStraordinari> m_w;

    // Looks up a child of the form by objectName and aborts the whole run with qFatal when it is
    // missing, so a renamed control fails with its name instead of a null dereference.
    template<class T>
    T *c(const char *nome) const
    {
        T *w = m_w->findChild<T *>(QLatin1String(nome));
        if (!w)
            qFatal("control %s missing", nome);
        return w;
    }
    QLineEdit *cliente() const { return c<QLineEdit>("txtCliente"); }
    QComboBox *combo(const QString &nome) const { return c<QComboBox>(nome.toLatin1().constData()); }
    QWidget *focus() const { return QApplication::focusWidget(); }
    // The focus widget, or the combo box whose line edit holds the focus.
    QString nomeFocus() const
    {
        QWidget *f = focus();
        if (f && f->parentWidget() && qobject_cast<QComboBox *>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }

    // Sets text directly with no key events, so per-key filtering and the checks on leaving a
    // field are bypassed. The arguments are, in order: code, start day, month, year, end day,
    // month, year.
    void Compila(const QString &cf, const QString &gi, const QString &mi, const QString &ai,
        const QString &gf, const QString &mf, const QString &af)
    {
        cliente()->setText(cf);
        combo(u"txtGiornoInizio"_s)->setEditText(gi);
        combo(u"txtMeseInizio"_s)->setEditText(mi);
        c<QLineEdit>("txtAnnoInizio")->setText(ai);
        combo(u"txtGiornoFine"_s)->setEditText(gf);
        combo(u"txtMeseFine"_s)->setEditText(mf);
        c<QLineEdit>("txtAnnoFine")->setText(af);
    }

    // A full press and release. For a valid request it returns only after the modal summary has
    // closed.
    void Visualizza() { QTest::mouseClick(c<QPushButton>("btnVisualizza"), Qt::LeftButton); }

private slots:
    // Waiting for activation is needed because the tests compare QApplication::focusWidget.
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        m_w = std::make_unique<TfrmMenuRiepStraordinari>();
        m_w->show();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    }

    void cleanup()
    {
        m_w.reset();
        m_amb.reset();
    }

    // The day list holds 31 entries ("31" at index 30), and index 8 of the month list is the ninth
    // month. Hiding and showing the form clears the code and all four combos but refills both
    // years with the current year.
    void showsResetWithTheCurrentYear()
    {
        SalvaSchermata(m_w.get(), u"richiesta_vuota"_s);
        const QString anno = QString::number(QDate::currentDate().year());
        QCOMPARE(m_w->windowTitle(), u" Orvalda - Riepilogo Ore di Lavoro"_s);
        QCOMPARE(c<QLineEdit>("txtAnnoInizio")->text(), anno);
        QCOMPARE(c<QLineEdit>("txtAnnoFine")->text(), anno);
        QTRY_COMPARE(focus(), cliente());
        QVERIFY(!c<QLabel>("lblAttendere")->isVisible());
        QCOMPARE(combo(u"txtGiornoInizio"_s)->count(), 31);
        QCOMPARE(combo(u"txtGiornoInizio"_s)->itemText(30), u"31"_s);
        QCOMPARE(combo(u"txtMeseFine"_s)->itemText(8), u"Settembre"_s);

        Compila(u"RSSMRA80A01H501U"_s, u"05"_s, u"Marzo"_s, u"2020"_s, u"06"_s, u"Aprile"_s, u"2021"_s);
        // Also gives a list selection, so the reset must clear currentIndex back to -1, not just
        // the text.
        combo(u"txtMeseInizio"_s)->setCurrentIndex(2);
        m_w->hide();
        m_w->show();
        // The offscreen platform does not activate a window shown again; a desktop would.
        QApplication::setActiveWindow(m_w.get());
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        QCOMPARE(cliente()->text(), QString());
        for (const QString &n :
            {u"txtGiornoInizio"_s, u"txtMeseInizio"_s, u"txtGiornoFine"_s, u"txtMeseFine"_s}) {
            QCOMPARE(combo(n)->currentText(), QString());
            QCOMPARE(combo(n)->currentIndex(), -1);
        }
        QCOMPARE(c<QLineEdit>("txtAnnoInizio")->text(), anno);
        QCOMPARE(c<QLineEdit>("txtAnnoFine")->text(), anno);
        QTRY_COMPARE(focus(), cliente());
    }

    void codiceFiscaleIsTrimmedAndUpperCasedWhileTyped()
    {
        // Leading and inner spaces are dropped and ASCII letters are upper-cased as typed. Home
        // followed by " x" inserts X at the front and leaves the cursor at 1.
        QTest::keyClicks(cliente(), u"  rss mr"_s);
        // Sent as one key event with explicit text so a non-ASCII letter reaches the field; the
        // expected text keeps it lower-case.
        QTest::sendKeyEvent(QTest::Click, cliente(), Qt::Key_Agrave, u"à"_s, Qt::NoModifier);
        QTest::keyClicks(cliente(), u"80a01 "_s);
        QCOMPARE(cliente()->text(), u"RSSMRà80A01"_s);
        QTest::keyClick(cliente(), Qt::Key_Home);
        QTest::keyClicks(cliente(), u" x"_s);
        QCOMPARE(cliente()->text(), u"XRSSMRà80A01"_s);
        QCOMPARE(cliente()->cursorPosition(), 1);
        QTest::keyClick(cliente(), Qt::Key_Return);
        // Return on the code field moves to the start-day combo.
        QCOMPARE(nomeFocus(), u"txtGiornoInizio"_s);
    }

    void dayAndMonthKeys_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("successivo");
        QTest::newRow("start day") << u"txtGiornoInizio"_s << u"12"_s << u"txtMeseInizio"_s;
        QTest::newRow("start month") << u"txtMeseInizio"_s << u"Luglio"_s << u"txtAnnoInizio"_s;
        QTest::newRow("end day") << u"txtGiornoFine"_s << u"31"_s << u"txtMeseFine"_s;
        QTest::newRow("end month") << u"txtMeseFine"_s << u"Dicembre"_s << u"txtAnnoFine"_s;
    }

    // Applies to all four day and month combos. Their text comes only from the list or from
    // setEditText.
    void dayAndMonthKeys()
    {
        QFETCH(QString, campo);
        QFETCH(QString, testo);
        QFETCH(QString, successivo);
        QComboBox *cb = combo(campo);
        cb->setFocus(Qt::MouseFocusReason);
        cb->setEditText(testo);

        // Typing changes nothing, and neither do Tab, Up, Down or Home.
        QTest::keyClicks(cb, u"7a"_s);
        // Tab does not move focus away from a combo here; the focus check below proves it.
        for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_Space})
            QTest::keyClick(cb, k);
        QCOMPARE(cb->currentText(), testo);
        QCOMPARE(nomeFocus(), campo);

        // Left and Right move the cursor.
        QTest::keyClick(cb, Qt::Key_End);
        const int fine = cb->lineEdit()->cursorPosition();
        QTest::keyClick(cb, Qt::Key_Left);
        QCOMPARE(cb->lineEdit()->cursorPosition(), fine - 1);
        QTest::keyClick(cb, Qt::Key_Right);
        QCOMPARE(cb->lineEdit()->cursorPosition(), fine);

        // Backspace and Delete empty the whole field, wherever the cursor is.
        QTest::keyClick(cb, Qt::Key_Left);
        QTest::keyClick(cb, Qt::Key_Backspace);
        QCOMPARE(cb->currentText(), QString());
        cb->setEditText(testo);
        cb->lineEdit()->setCursorPosition(0);
        QTest::keyClick(cb, Qt::Key_Delete);
        QCOMPARE(cb->currentText(), QString());

        // Enter moves on; a valid value stays when the field is left.
        cb->setEditText(testo);
        QTest::keyClick(cb, Qt::Key_Return);
        QCOMPARE(nomeFocus(), successivo);
        QCOMPARE(cb->currentText(), testo);
    }

    // F4 opens the popup and Down moves from the first month to the second, so Return picks the
    // second month. The accessible name of the inner line edit is the caption "Mese:", while its
    // value is the chosen month.
    void valueChosenFromTheList()
    {
        QComboBox *mese = combo(u"txtMeseInizio"_s);
        mese->setFocus(Qt::TabFocusReason);
        QTest::keyClick(mese, Qt::Key_F4); // opens the list
        QTRY_VERIFY(mese->view()->isVisible());
        QTest::keyClick(mese->view(), Qt::Key_Down); // from the first month to the second
        QTest::keyClick(mese->view(), Qt::Key_Return);
        QTRY_VERIFY(!mese->view()->isVisible());
        QCOMPARE(mese->currentText(), u"Febbraio"_s);
        QTest::keyClick(mese, Qt::Key_Return);
        QCOMPARE(nomeFocus(), u"txtAnnoInizio"_s);
        QCOMPARE(mese->currentText(), u"Febbraio"_s);
        // The box that has the focus inside the list keeps the caption as its name; the month
        // is its value.
        QAccessibleInterface *casella = QAccessible::queryAccessibleInterface(mese->lineEdit());
        QVERIFY(casella);
        QCOMPARE(casella->text(QAccessible::Name), u"Mese:"_s);
        QCOMPARE(casella->text(QAccessible::Value), u"Febbraio"_s);
    }

    // Index 4 is "05". Giving the combo focus clears the list selection to -1 but keeps its text.
    void listMarkIsResetBeforeFocus()
    {
        QComboBox *giorno = combo(u"txtGiornoFine"_s);
        giorno->setCurrentIndex(4);
        QCOMPARE(giorno->currentText(), u"05"_s);
        giorno->setFocus(Qt::TabFocusReason);
        QCOMPARE(giorno->currentIndex(), -1);
        QCOMPARE(giorno->currentText(), u"05"_s);
    }

    // A day survives only as two digits from 01 to 31, so "5", "00", "32" and "1a" are emptied. A
    // month survives as a full month name in any case, kept exactly as written. A partial name or
    // a month number is emptied.
    void leavingEmptiesWhatIsNotADayOrAMonth_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("incollato");
        QTest::addColumn<QString>("resta");
        QTest::newRow("day 5") << u"txtGiornoInizio"_s << u"5"_s << QString();
        QTest::newRow("day 05") << u"txtGiornoInizio"_s << u"05"_s << u"05"_s;
        QTest::newRow("day 31") << u"txtGiornoFine"_s << u"31"_s << u"31"_s;
        QTest::newRow("day 32") << u"txtGiornoFine"_s << u"32"_s << QString();
        QTest::newRow("day 00") << u"txtGiornoInizio"_s << u"00"_s << QString();
        QTest::newRow("day with a letter") << u"txtGiornoInizio"_s << u"1a"_s << QString();
        QTest::newRow("month in capitals") << u"txtMeseInizio"_s << u"MARZO"_s << u"MARZO"_s;
        QTest::newRow("month in small letters") << u"txtMeseFine"_s << u"ottobre"_s << u"ottobre"_s;
        QTest::newRow("part of a month") << u"txtMeseFine"_s << u"Marz"_s << QString();
        QTest::newRow("month number") << u"txtMeseInizio"_s << u"03"_s << QString();
    }

    void leavingEmptiesWhatIsNotADayOrAMonth()
    {
        QFETCH(QString, campo);
        QFETCH(QString, incollato);
        QFETCH(QString, resta);
        QComboBox *cb = combo(campo);
        cb->setFocus(Qt::MouseFocusReason);
        // setEditText skips the key filter, as pasting does. Moving focus to the code field
        // triggers the check on leaving.
        cb->setEditText(incollato); // as pasted from the context menu
        cliente()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(cb->currentText(), resta);
    }

    void yearKeys_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("successivo");
        QTest::newRow("start") << u"txtAnnoInizio"_s << u"txtGiornoFine"_s;
        QTest::newRow("end") << u"txtAnnoFine"_s << u"btnVisualizza"_s;
    }

    // Only digits are accepted, at most four. In "2a0-2,4 5" the digits 2, 0, 2, 4 land and the
    // final 5 is refused, giving "2024". Left puts the cursor at 3, and Backspace deletes the
    // second '2', giving "204". Right returns to the end. Delete at the end removes nothing, so
    // "9" gives "2049".
    void yearKeys()
    {
        QFETCH(QString, campo);
        QFETCH(QString, successivo);
        auto *anno = c<QLineEdit>(campo.toLatin1().constData());
        anno->setFocus(Qt::MouseFocusReason);
        anno->clear();
        QTest::keyClicks(anno, u"2a0-2,4 5"_s);
        QCOMPARE(anno->text(), u"2024"_s); // four at most
        QTest::keyClick(anno, Qt::Key_Tab);
        QCOMPARE(focus(), anno);
        QTest::keyClick(anno, Qt::Key_Left);
        QTest::keyClick(anno, Qt::Key_Backspace);
        QCOMPARE(anno->text(), u"204"_s);
        QTest::keyClick(anno, Qt::Key_Right);
        QTest::keyClick(anno, Qt::Key_Home); // swallowed: the cursor stays at the end
        QTest::keyClick(anno, Qt::Key_Delete);
        QTest::keyClicks(anno, u"9"_s);
        QCOMPARE(anno->text(), u"2049"_s);
        // The keypad Enter also advances: the start year moves on to the end day and the end year
        // moves on to the button.
        QTest::keyClick(anno, Qt::Key_Enter);
        QCOMPARE(nomeFocus(), successivo);
    }

    // Each row fills all seven fields and expects exactly one message, its type and text, and
    // where focus ends up. Missing or badly formed fields give Avviso and are checked in order:
    // code, start day, month, year, end day, month, year. Impossible dates and a reversed interval
    // give Semplice.
    void checks_data()
    {
        QTest::addColumn<QStringList>("campi"); // cf, start day, month, year, end day, month, year
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("focus");

        const QString cf = u"RSSMRA80A01H501U"_s;
        const auto avviso = int(Tipo::Avviso);
        const auto semplice = int(Tipo::Semplice);
        const QString nonEsiste
            = u"Per poter visualizzare il riepilogo è necessario indicare una data valida."_s;

        // A code of one space counts as empty.
        QTest::newRow("all empty") << QStringList {u" "_s, {}, {}, {}, {}, {}, {}} << avviso
                                   << u"Attenzione: indicare il codice fiscale del lavoratore."_s
                                   << u"txtCliente"_s;
        QTest::newRow("start day") << QStringList {cf, {}, {}, {}, {}, {}, {}} << avviso
                                   << u"Attenzione: indicare il giorno di inizio intervallo selezionandolo "
                                      u"dall'elenco a cascata."_s
                                   << u"txtGiornoInizio"_s;
        QTest::newRow("start month") << QStringList {cf, u"01"_s, {}, {}, {}, {}, {}} << avviso
                                     << u"Attenzione: indicare il mese di inizio intervallo selezionandolo "
                                        u"dall'elenco a cascata."_s
                                     << u"txtMeseInizio"_s;
        QTest::newRow("start year of three digits")
            << QStringList {cf, u"01"_s, u"Marzo"_s, u"202"_s, {}, {}, {}} << avviso
            << u"Attenzione: indicare l'anno solare di inizio intervallo utilizzando quattro cifre."_s
            << u"txtAnnoInizio"_s;
        // The end year "2" is also invalid, but the end day is reported first, which shows the
        // checking order.
        QTest::newRow("end day") << QStringList {cf, u"01"_s, u"Marzo"_s, u"2025"_s, {}, {}, u"2"_s} << avviso
                                 << u"Attenzione: indicare il giorno di fine intervallo selezionandolo "
                                    u"dall'elenco a cascata."_s
                                 << u"txtGiornoFine"_s;
        QTest::newRow("end month") << QStringList {cf, u"01"_s, u"Marzo"_s, u"2025"_s, u"31"_s, {}, u"2"_s}
                                   << avviso
                                   << u"Attenzione: indicare il mese di fine intervallo selezionandolo "
                                      u"dall'elenco a cascata."_s
                                   << u"txtMeseFine"_s;
        QTest::newRow("end year of two digits")
            << QStringList {cf, u"01"_s, u"Marzo"_s, u"2025"_s, u"31"_s, u"Marzo"_s, u"25"_s} << avviso
            << u"Attenzione: indicare l'anno solare di fine intervallo utilizzando quattro cifre."_s
            << u"txtAnnoFine"_s;
        // Dates in messages are rebuilt as dd/mm/yyyy, with the month name turned into its number:
        // 31 Aprile 2025 becomes 31/04/2025.
        QTest::newRow("31 April") << QStringList {cf, u"31"_s, u"Aprile"_s, u"2025"_s, u"30"_s, u"Maggio"_s,
            u"2025"_s} << semplice
                                  << u"Attenzione: la data 31/04/2025 di inizio intervallo non esiste."_s
                + Sep + nonEsiste << u"txtGiornoInizio"_s;
        QTest::newRow("29 February 2023")
            << QStringList {cf, u"29"_s, u"Febbraio"_s, u"2023"_s, u"30"_s, u"Maggio"_s, u"2025"_s}
            << semplice
            << u"Attenzione: la data 29/02/2023 di inizio intervallo non esiste."_s + Sep + nonEsiste
            << u"txtGiornoInizio"_s;
        // 2100, like 1900 below, is not a leap year, while 2000 is accepted in the valid rows. A
        // bad end date puts focus on the end day.
        QTest::newRow("29 February 2100")
            << QStringList {cf, u"01"_s, u"Gennaio"_s, u"2100"_s, u"29"_s, u"Febbraio"_s, u"2100"_s}
            << semplice
            << u"Attenzione: la data 29/02/2100 di fine intervallo non esiste."_s + Sep + nonEsiste
            << u"txtGiornoFine"_s;
        // A month name in lower case is accepted here as well.
        QTest::newRow("29 February 1900")
            << QStringList {cf, u"29"_s, u"febbraio"_s, u"1900"_s, u"01"_s, u"Marzo"_s, u"1900"_s} << semplice
            << u"Attenzione: la data 29/02/1900 di inizio intervallo non esiste."_s + Sep + nonEsiste
            << u"txtGiornoInizio"_s;
        QTest::newRow("year 0000") << QStringList {cf, u"01"_s, u"Gennaio"_s, u"0000"_s, u"01"_s, u"Marzo"_s,
            u"2025"_s} << semplice
                                   << u"Attenzione: la data 01/01/0000 di inizio intervallo non esiste."_s
                + Sep + nonEsiste << u"txtGiornoInizio"_s;
        QTest::newRow("end year 0000")
            << QStringList {cf, u"01"_s, u"Gennaio"_s, u"2025"_s, u"01"_s, u"Marzo"_s, u"0000"_s} << semplice
            << u"Attenzione: la data 01/03/0000 di fine intervallo non esiste."_s + Sep + nonEsiste
            << u"txtGiornoFine"_s;
        // Only the reversed interval sends focus to the button rather than to a field.
        QTest::newRow("start after end")
            << QStringList {cf, u"10"_s, u"Maggio"_s, u"2025"_s, u"09"_s, u"Maggio"_s, u"2025"_s} << semplice
            << u"Attenzione: la data di fine intervallo (09/05/2025) non può essere anteriore a quella di "
               u"inizio "
               u"intervallo (10/05/2025)."_s
                + Sep
                + u"Per poter visualizzare il riepilogo è necessario indicare un intervallo di tempo valido."_s
            << u"btnVisualizza"_s;
    }

    void checks()
    {
        QFETCH(QStringList, campi);
        QFETCH(int, tipo);
        QFETCH(QString, messaggio);
        QFETCH(QString, focus);

        // The recorder stores every message and whether the wait notice is visible at that moment;
        // returning true is its result for each message.
        Compila(campi[0], campi[1], campi[2], campi[3], campi[4], campi[5], campi[6]);
        // Whether the wait notice is still up while the box is shown: only a start date that does
        // not exist hides it after its box.
        QList<bool> attendereAlMessaggio;
        Messaggi::ImpostaRegistratore([&](Messaggi::Tipo t, const QString &testo) {
            m_amb->messaggi.append({t, testo});
            attendereAlMessaggio.append(c<QLabel>("lblAttendere")->isVisible());
            return true;
        });
        // Without an action, this observer only proves that no summary opens: aperto must still be
        // false after the 30 ms wait below.
        OsservatoreRiepilogo oss;
        Visualizza();
        // For example, "31 April" expects {true} and "29 February 2100" (an end date) expects
        // {false}; any second message would also fail this comparison.
        QCOMPARE(
            attendereAlMessaggio, QList<bool> {messaggio.contains(u"di inizio intervallo non esiste."_s)});
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(int(m_amb->messaggi.constFirst().first), tipo);
        QCOMPARE(m_amb->messaggi.constFirst().second, messaggio);
        QCOMPARE(nomeFocus(), focus);
        QVERIFY(!c<QLabel>("lblAttendere")->isVisible());
        QTest::qWait(30);
        QVERIFY(!oss.aperto);
    }

    // The interval label joins two dd/mm/yyyy dates with three spaces on each side of "Dal" and
    // "al". The 2024 and 2000 rows check leap days, and "FEBBRAIO" shows month names in any case.
    void validIntervalsOpenTheSummary_data()
    {
        QTest::addColumn<QStringList>("campi");
        QTest::addColumn<QString>("intervallo");
        const QString cf = u"RSSMRA80A01H501U"_s;
        QTest::newRow("29 February 2024") << QStringList {cf, u"29"_s, u"Febbraio"_s, u"2024"_s, u"01"_s,
            u"Marzo"_s, u"2024"_s} << u"Dal   29/02/2024   al   01/03/2024"_s;
        QTest::newRow("29 February 2000") << QStringList {cf, u"01"_s, u"FEBBRAIO"_s, u"2000"_s, u"29"_s,
            u"febbraio"_s, u"2000"_s} << u"Dal   01/02/2000   al   29/02/2000"_s;
        QTest::newRow("one day") << QStringList {cf, u"10"_s, u"Maggio"_s, u"2025"_s, u"10"_s, u"Maggio"_s,
            u"2025"_s} << u"Dal   10/05/2025   al   10/05/2025"_s;
        QTest::newRow("several years") << QStringList {cf, u"01"_s, u"Dicembre"_s, u"2019"_s, u"31"_s,
            u"Gennaio"_s, u"2025"_s} << u"Dal   01/12/2019   al   31/01/2025"_s;
    }

    void validIntervalsOpenTheSummary()
    {
        QFETCH(QStringList, campi);
        QFETCH(QString, intervallo);
        Compila(campi[0], campi[1], campi[2], campi[3], campi[4], campi[5], campi[6]);

        QString visto, codice;
        bool attendereVisibile = false;
        // Runs while the summary is modal, capturing its labels and the wait notice on the request
        // form, which must be visible then and hidden afterwards.
        OsservatoreRiepilogo oss([&](TfrmRiepStraordinari *r) {
            visto = r->findChild<QLabel *>(u"lblIntervallo"_s)->text();
            codice = r->findChild<QLabel *>(u"titTipologia"_s)->text();
            attendereVisibile = c<QLabel>("lblAttendere")->isVisible();
        });
        Visualizza();
        QVERIFY(oss.aperto);
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(visto, intervallo);
        QCOMPARE(codice, campi[0]);
        QVERIFY(attendereVisibile);
        QVERIFY(!c<QLabel>("lblAttendere")->isVisible());
        // The fields stay for another request.
        QCOMPARE(cliente()->text(), campi[0]);
        QCOMPARE(combo(u"txtMeseFine"_s)->currentText(), campi[5]);
    }

    // Return on the focused button runs the same check as a click; an empty form yields the
    // missing-code warning.
    void enterPressesTheFocusedButton()
    {
        auto *btn = c<QPushButton>("btnVisualizza");
        btn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(btn, Qt::Key_Return);
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(
            m_amb->ultimoMessaggio().second, u"Attenzione: indicare il codice fiscale del lavoratore."_s);
    }

    // The wait notice appears on mouse press, before the check runs; the release runs the check
    // and hides it again.
    void waitNoticeShowsOnMouseDown()
    {
        auto *btn = c<QPushButton>("btnVisualizza");
        QTest::mousePress(btn, Qt::LeftButton);
        QVERIFY(c<QLabel>("lblAttendere")->isVisible());
        SalvaSchermata(m_w.get(), u"richiesta_attendere"_s);
        QTest::mouseRelease(btn, Qt::LeftButton);
        QCOMPARE(m_amb->messaggi.size(), 1);
        QVERIFY(!c<QLabel>("lblAttendere")->isVisible());
    }

    // Writes four records for one code, then closes the scope so the RegistroLavori object is
    // destroyed before the form reads the register.
    void summaryOfATypedRequest()
    {
        {
            const auto percorso = RegistroLavori::PercorsoPer(u"BNCLRA85M41F205Z"_s);
            QVERIFY(percorso);
            RegistroLavori reg(*percorso);
            TSchedaLavoro s;
            s.Attivita = u"Facchinaggio"_s;
            s.Luogo = u"Porto"_s;
            s.Orario = u"6-12"_s;
            // Dates are mixed, one without padding. For the interval 1 to 31 March 2025, only 1/3
            // and 31/03 fall inside, so 2 rows are expected and their hours total 3 + 4 = 7.
            for (const auto &[data, ore] : {std::pair {u"28/02/2025"_s, u"9"_s}, {u"1/3/2025"_s, u"3"_s},
                     {u"31/03/2025"_s, u"4"_s}, {u"01/04/2025"_s, u"6"_s}}) {
                s.Data = data;
                s.TotOre = ore;
                QVERIFY(reg.Aggiungi(s));
            }
        }
        // Typed in lower case; the field upper-cases it, matching the stored code.
        QTest::keyClicks(cliente(), u"bnclra85m41f205z"_s);
        QTest::keyClick(cliente(), Qt::Key_Return);
        QComboBox *gi = combo(u"txtGiornoInizio"_s);
        QTest::keyClick(gi, Qt::Key_F4);
        QTRY_VERIFY(gi->view()->isVisible());
        // Return in the opened list picks its first entry, "01".
        QTest::keyClick(gi->view(), Qt::Key_Return); // the first day

        QTRY_VERIFY(!gi->view()->isVisible());
        QTest::keyClick(gi, Qt::Key_Return);
        // Index 2 is the third month.
        combo(u"txtMeseInizio"_s)->setCurrentIndex(2);
        QTest::keyClick(combo(u"txtMeseInizio"_s), Qt::Key_Return);
        // Replaces the last digit of the pre-filled current year with 5; the expected rows assume
        // this gives 2025.
        QTest::keyClick(c<QLineEdit>("txtAnnoInizio"), Qt::Key_Backspace);
        QTest::keyClicks(c<QLineEdit>("txtAnnoInizio"), u"5"_s);
        QTest::keyClick(c<QLineEdit>("txtAnnoInizio"), Qt::Key_Return);
        // Index 30 is "31".
        combo(u"txtGiornoFine"_s)->setCurrentIndex(30);
        QTest::keyClick(combo(u"txtGiornoFine"_s), Qt::Key_Return);
        combo(u"txtMeseFine"_s)->setCurrentIndex(2);
        QTest::keyClick(combo(u"txtMeseFine"_s), Qt::Key_Return);
        QTest::keyClick(c<QLineEdit>("txtAnnoFine"), Qt::Key_Backspace);
        QTest::keyClicks(c<QLineEdit>("txtAnnoFine"), u"5"_s);
        QTest::keyClick(c<QLineEdit>("txtAnnoFine"), Qt::Key_Return);
        QCOMPARE(nomeFocus(), u"btnVisualizza"_s);
        SalvaSchermata(m_w.get(), u"richiesta_compilata"_s);

        QStringList righe;
        QString trovate, totale;
        OsservatoreRiepilogo oss([&](TfrmRiepStraordinari *r) {
            auto *lista = r->findChild<QAbstractItemView *>(u"lstRecords"_s);
            for (int i = 0; i < lista->model()->rowCount(); ++i)
                righe.append(lista->model()->index(i, 0).data().toString());
            trovate = r->findChild<QLabel *>(u"lblTrovate"_s)->text();
            totale = r->findChild<QLabel *>(u"lblTotCosti"_s)->text();
            SalvaSchermata(r, u"riepilogo_marzo"_s);
        });
        Visualizza();
        QVERIFY(oss.aperto);
        QCOMPARE(righe.size(), 2);
        // Rows show the date as it was stored: "1/3/2025" stays unpadded.
        QVERIFY(righe[0].contains(u"Data: 1/3/2025 "_s));
        QVERIFY(righe[1].contains(u"Data: 31/03/2025"_s));
        QCOMPARE(trovate, u"2 lavori svolti"_s);
        QCOMPARE(totale, u"7"_s);
    }

    void codiceFiscaleImportedThroughTheSearch_data()
    {
        QTest::addColumn<bool>("apreUnaRiga");
        QTest::newRow("a line opened") << true;
        QTest::newRow("search closed") << false;
    }

    // Two employees go into the archive, one with a code padded by spaces, and the imported code
    // arrives trimmed. The single shot fires inside the search dialog's modal loop, started by
    // btnCodFisc. Cancelling keeps the typed text, upper-cased to "PRIMA". No message is expected
    // either way.
    void codiceFiscaleImportedThroughTheSearch()
    {
        QFETCH(bool, apreUnaRiga);
        {
            ArchivioDipendenti archivio(ArchivioDipendenti::PercorsoPredefinito());
            TSchedaDipendente a;
            a.Dipendente = u"Bianchi Laura"_s;
            a.CodFisc = u"  BNCLRA85M41F205Z "_s;
            TSchedaDipendente b;
            b.Dipendente = u"Verdi Giuseppe"_s;
            b.CodFisc = u"VRDGPP70C15L219K"_s;
            QVERIFY(archivio.AggiungiScheda(a));
            QVERIFY(archivio.AggiungiScheda(b));
        }
        QTest::keyClicks(cliente(), u"prima"_s);

        bool aperta = false;
        QString marcatore;
        QTimer::singleShot(0, this, [&] {
            auto *trova = qobject_cast<TfrmTrovaDipendenti *>(QApplication::activeModalWidget());
            QVERIFY(trova);
            aperta = true;
            marcatore = trova->Marcatore();
            if (!apreUnaRiga) {
                QTest::mouseClick(trova->findChild<QPushButton *>(u"btnAnnulla"_s), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(trova->findChild<QLineEdit *>(u"txtDipendente"_s), u"bianchi"_s);
            QTest::mouseClick(trova->findChild<QPushButton *>(u"btnCerca"_s), Qt::LeftButton);
            auto *lista = trova->findChild<QListView *>(u"lstRecords"_s);
            // Lets pending events be handled before the row count is read after the search.
            QCoreApplication::processEvents();
            QCOMPARE(lista->model()->rowCount(), 1);
            const QPoint punto = lista->visualRect(lista->model()->index(0, 0)).center();
            // A click to select the row, then a double click on it, imports its code and closes
            // the dialog.
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, punto);
        });
        QTest::mouseClick(c<QToolButton>("btnCodFisc"), Qt::LeftButton);
        QVERIFY(aperta);
        QCOMPARE(marcatore, u"riepstraordinari"_s);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(cliente()->text(), apreUnaRiga ? u"BNCLRA85M41F205Z"_s : u"PRIMA"_s);
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // btnEsci hides the form and emits chiusa once; showing it again and closing it through
    // close() emits chiusa a second time, and close() returns true.
    void esciLeavesTheScreen()
    {
        QSignalSpy chiusa(m_w.get(), &TfrmMenuRiepStraordinari::chiusa);
        QTest::mouseClick(c<QPushButton>("btnEsci"), Qt::LeftButton);
        QCOMPARE(chiusa.size(), 1);
        QVERIFY(!m_w->isVisible());
        m_w->show();
        QVERIFY(m_w->close());
        QCOMPARE(chiusa.size(), 2);
    }
};

// QTEST_MAIN supplies the QApplication and main. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TstTfrmMenuRiepStraordinari)
#include "tst_tfrmmenuriepstraordinari.moc"
