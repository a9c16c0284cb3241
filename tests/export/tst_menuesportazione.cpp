/*
 * Tests the export menu shared by three lists: the register, the overtime summary and the worker
 * search. It covers opening the menu by Menu key, Shift+F10 or right click, Ctrl+E to Excel, CSV
 * from the menu, copy to the clipboard, cancelling, overwriting, a write failure and a summary
 * that cannot be exported. init makes a fresh AmbienteProva and RisponditoreFile for each test.
 * Their queued replies (risposte, risposteConferma) answer the save dialog and the confirmations,
 * and their logs (richieste, messaggi) are what the checks read. Apri stores the data, opens a
 * screen and finds its list, and exported files are read back through Lettori.
 */
#include "archive/archiviodipendenti.h"
#include "export/menuesportazione.h"
#include "register/tfrmlavori_svolti.h"
#include "search/tfrmtrovadipendenti.h"
#include "services/dialoghifile.h"
#include "services/dialogoavanzamento.h"
#include "summary/tfrmriepstraordinari.h"
#include "support/ambiente.h"
#include "support/lettori.h"
#include "support/premiannulla.h"
#include "support/registroprova.h"
#include "support/risponditorefile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

const QString CF = u"VRDGPP70C15L219K"_s;
const QString Lunga = u"Montaggio e smontaggio di ponteggi per facciate ab"_s; // 50, the line shows 46

// Place and time are the same for every entry, so only date, activity and hours vary; the accented
// letter and euro sign in the place are checked to survive the Excel export.
TSchedaLavoro Voce(const QString &data, const QString &attivita, const QString &ore)
{
    return VoceLavoro(data, attivita, ore, u"Cantiere di Città €"_s, u"7:30 - 12:30"_s);
}

} // namespace

class TstMenuEsportazione : public QObject
{
    Q_OBJECT

private:
    // Recreated by init and destroyed by cleanup, so messages and confirmation answers never carry
    // over between tests.
    std::optional<AmbienteProva> m_amb;
    std::unique_ptr<QDialog> m_schermo;
    // Points into a widget owned by m_schermo, so cleanup clears it before the screen is
    // destroyed.
    QAbstractItemView *m_lista = nullptr;
    // Its risposte queue answers save dialogs in order, and richieste records each dialog asked
    // for.
    std::optional<RisponditoreFile> m_file;

    // The three lists over the same stored data: two entries with a date in March (one of them
    // with an activity longer than its line shows), one in April, and for the register one without
    // a date, which its list leaves out (it would stop the summary); two cards in the archive.
    void Apri(const QString &quale)
    {
        // The second date has no leading zeros, yet the exports must show it as 2025-03-17 or
        // 17/03/2025.
        QList<TSchedaLavoro> voci {Voce(u"03/03/2025"_s, Lunga, u"8"_s),
            Voce(u"17/3/2025"_s, u"Facchinaggio"_s, u"4"_s), Voce(u"02/04/2025"_s, u"Inventario"_s, u"6"_s)};
        // Inserted at index 1, so in the register the undated entry sits between the two March
        // entries in storage; the list's row 1 is still the 17 March entry.
        if (quale == u"registro"_s)
            voci.insert(1, Voce(QString(), u"Senza data"_s, u"1"_s));
        RegistraVoci(CF, voci);
        ArchivioDipendenti archivio;
        TSchedaDipendente a;
        a.Dipendente = u"Verdi Giuseppe"_s;
        a.CodFisc = CF;
        a.Qualifica = u"Facchino"_s;
        // The semicolon is the separator the CSV export uses, as its header line "Data;" shows.
        a.Note = u"Preferisce i turni; del mattino"_s;
        // A copy of the first card with only the name changed, so both cards share CF and the
        // note; the search export still lists Bianchi before Verdi, though Verdi is added first.
        TSchedaDipendente b = a;
        b.Dipendente = u"Bianchi Niccolò"_s;
        QVERIFY(archivio.AggiungiScheda(a));
        QVERIFY(archivio.AggiungiScheda(b));

        if (quale == u"registro"_s) {
            auto *s = new TfrmLavori_Svolti;
            s->ImpostaLavoratore(u"Verdi Giuseppe"_s, CF);
            m_schermo.reset(s);
        } else if (quale == u"riepilogo"_s) {
            auto *s = new TfrmRiepStraordinari;
            // A March 2025 period, so of the three dated entries only the two March ones, 8 and 4
            // hours, enter the summary.
            s->ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
            m_schermo.reset(s);
        } else {
            auto *s = new TfrmTrovaDipendenti;
            s->ImpostaMarcatore(TfrmTrovaDipendenti::MarcatoreDipendenti());
            m_schermo.reset(s);
        }
        m_schermo->show();
        // The window is made active and waited for so that keys and shortcuts sent later reach it.
        QApplication::setActiveWindow(m_schermo.get());
        QVERIFY(QTest::qWaitForWindowActive(m_schermo.get()));
        // The search list is filled only after the Cerca button is pressed.
        if (quale == u"ricerca"_s)
            QTest::mouseClick(m_schermo->findChild<QPushButton *>(u"btnCerca"_s), Qt::LeftButton);
        QCoreApplication::processEvents();
        m_lista = m_schermo->findChild<QAbstractItemView *>(u"lstRecords"_s);
        QVERIFY(m_lista);
        QVERIFY(m_lista->isVisible());
        // Opening a screen must raise no message, so later counts of messaggi start from zero; for
        // the register this also shows that the undated entry produced no warning.
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // Null until the menu has been created, which happens on the first key or click that opens it.
    QMenu *MenuAperto() const { return m_lista->findChild<QMenu *>(u"mnuEsportazione"_s); }

    // The menu that a key or a click opened, then closed again.
    QStringList VociMenu()
    {
        QMenu *menu = MenuAperto();
        // An empty list is returned when no menu is showing, so a comparison with the three
        // expected entries then fails.
        if (!menu || !menu->isVisible())
            return {};
        QStringList voci;
        for (QAction *a : menu->actions())
            voci.append(a->text());
        // Closed and flushed so that an open popup does not take the keys or clicks of the next
        // step.
        menu->close();
        QCoreApplication::processEvents();
        return voci;
    }

    void Esporta(MenuEsportazione::Formato formato)
    {
        // Starts an export directly on the list's MenuEsportazione child, with no key press or
        // menu in between.
        m_lista->findChild<MenuEsportazione *>()->Esporta(formato);
    }

private slots:
    void init()
    {
        m_amb.emplace();
        m_file.emplace();
    }
    // Teardown runs in reverse order of dependence: the list pointer first, then the screen, then
    // the responders it was using.
    void cleanup()
    {
        m_lista = nullptr;
        m_schermo.reset();
        m_file.reset();
        m_amb.reset();
    }

    // Six rows in all: the Menu key and Shift+F10 for each of the three screens; key and modifiers
    // are stored as int for the data table.
    void keysOpenTheMenu_data()
    {
        QTest::addColumn<QString>("schermo");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        for (const QString &s : {u"registro"_s, u"riepilogo"_s, u"ricerca"_s}) {
            QTest::newRow(qPrintable(s + u" menu key"_s)) << s << int(Qt::Key_Menu) << int(Qt::NoModifier);
            QTest::newRow(qPrintable(s + u" shift+f10"_s)) << s << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        }
    }
    void keysOpenTheMenu()
    {
        QFETCH(QString, schermo);
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        Apri(schermo);
        m_lista->setFocus();
        QTest::keyClick(m_lista, Qt::Key(tasto), Qt::KeyboardModifiers(modificatori));
        SalvaSchermata(MenuAperto(), u"menu-esportazione-"_s + schermo);
        QCOMPARE(VociMenu(), (QStringList {u"Esporta in Excel..."_s, u"Esporta in CSV..."_s, u"Copia"_s}));
        // Opening the menu alone must not ask for any file.
        QVERIFY(m_file->richieste.isEmpty());
    }

    void rightClickOpensTheMenu()
    {
        Apri(u"riepilogo"_s);
        const QPoint punto(30, 10);
        // A Mouse-reason context menu event at (30, 10) in viewport coordinates, with its global
        // position mapped from the same point, sent to the viewport as a right click would be.
        QContextMenuEvent evento(QContextMenuEvent::Mouse, punto, m_lista->viewport()->mapToGlobal(punto));
        QCoreApplication::sendEvent(m_lista->viewport(), &evento);
        QCOMPARE(VociMenu().size(), 3);
    }

    // Ctrl+E anywhere in the window: the save dialog with a name from the content, the file
    // written with the rows of the stored records, and a word that it is done.
    void ctrlEExportsToExcel_data()
    {
        QTest::addColumn<QString>("schermo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("prima"); // the first column of each row
        // Row 0 is the header for the register and search; on the summary the entries start at row
        // 7, and row 4 carries the total.
        QTest::addColumn<int>("primaRiga"); // spreadsheet row (0-based) of the first entry
        QTest::newRow("registro") << u"registro"_s << u"Registro_"_s + CF + u".xlsx"_s
                                  << QStringList {u"2025-03-03"_s, u"2025-03-17"_s, u"2025-04-02"_s} << 1;
        QTest::newRow("riepilogo") << u"riepilogo"_s
                                   << u"Riepilogo_"_s + CF + u"_2025-03-01_2025-03-31.xlsx"_s
                                   << QStringList {u"2025-03-03"_s, u"2025-03-17"_s} << 7;
        QTest::newRow("ricerca") << u"ricerca"_s
                                 << u"Ricerca_lavoratori_"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s)
                + u".xlsx"_s << QStringList {u"Bianchi Niccolò"_s, u"Verdi Giuseppe"_s}
                                 << 1;
    }
    void ctrlEExportsToExcel()
    {
        QFETCH(QString, schermo);
        QFETCH(QString, nome);
        QFETCH(QStringList, prima);
        QFETCH(int, primaRiga);
        Apri(schermo);
        // The typed name has no extension, so the export must add ".xlsx" itself, giving
        // "uscita.xlsx".
        const QString percorso = m_amb->percorso(u"uscita"_s); // no extension typed
        m_file->risposte = {percorso};
        // Where the focus is when the screen opens (the find field on the summary and the register).
        QWidget *fuoco = QApplication::focusWidget();
        // Ctrl+E is sent to whatever has the focus, not to the list, which tests that the shortcut
        // works from anywhere in the window.
        QVERIFY(fuoco && fuoco->window() == m_schermo.get());
        QTest::keyClick(fuoco, Qt::Key_E, Qt::ControlModifier);

        QCOMPARE(m_file->richieste.size(), 1);
        const DialoghiFile::Richiesta &r = m_file->richieste.first();
        QCOMPARE(r.tipo, DialoghiFile::Tipo::Salva);
        QCOMPARE(r.titolo, u"Esporta in Excel"_s);
        QCOMPARE(r.nomeProposto, nome);
        QCOMPARE(r.suffissoPredefinito, u"xlsx"_s);
        QCOMPARE(r.tipiFile.size(), 1);
        QCOMPARE(r.tipiFile.first().modelli, QStringList {u"*.xlsx"_s});

        const QString file = percorso + u".xlsx"_s;
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Informazione);
        // The message must name the saved file in native separators, with the extension added.
        QVERIFY(m_amb->ultimoMessaggio().second.contains(QDir::toNativeSeparators(file)));

        const QJsonObject x = Lettori::LeggiXlsx(file);
        // The reader reports its own failure under "errore", and that text is printed when the
        // check fails.
        QVERIFY2(!x.contains(u"errore"_s), qPrintable(x[u"errore"_s].toString()));
        const QJsonArray righe = x[u"rows"_s].toArray();
        // The file must hold exactly the expected rows: for the summary 7 + 2 = 9, for the
        // register 1 + 3 = 4, with the undated entry left out.
        QCOMPARE(righe.size(), primaRiga + prima.size());
        for (int i = 0; i < prima.size(); ++i)
            QCOMPARE(righe.at(primaRiga + i).toArray().at(0).toObject()[u"v"_s].toString(), prima.at(i));
        if (schermo != u"ricerca"_s) {
            // The whole activity from the file, where the list's line cuts it.
            QCOMPARE(righe.at(primaRiga).toArray().at(1).toObject()[u"v"_s].toString(), Lunga);
            QCOMPARE(
                righe.at(primaRiga).toArray().at(2).toObject()[u"v"_s].toString(), u"Cantiere di Città €"_s);
            // Hours are written as numbers: the entry stored as "4" reads back as 4.0.
            QCOMPARE(righe.at(primaRiga + 1).toArray().at(4).toObject()[u"v"_s].toDouble(), 4.0);
        } else {
            // Row 1 is Bianchi's card, and column 24 holds the note, which keeps its semicolon.
            QCOMPARE(righe.at(1).toArray().at(24).toObject()[u"v"_s].toString(),
                u"Preferisce i turni; del mattino"_s);
        }
        if (schermo == u"riepilogo"_s)
            QCOMPARE(righe.at(4).toArray().at(1).toObject()[u"c"_s].toDouble(), 12.0);
    }

    void csvFromTheMenu()
    {
        Apri(u"riepilogo"_s);
        m_file->risposte = {m_amb->percorso(u"riepilogo.csv"_s)};
        m_lista->setFocus();
        QTest::keyClick(m_lista, Qt::Key_Menu);
        QMenu *menu = MenuAperto();
        QVERIFY(menu);
        // The CSV entry is triggered by its object name, so the test does not depend on its
        // position in the menu.
        menu->findChild<QAction *>(u"actEsportaCsv"_s)->trigger();
        QCOMPARE(m_file->richieste.size(), 1);
        QCOMPARE(m_file->richieste.first().titolo, u"Esporta in CSV"_s);
        QCOMPARE(
            m_file->richieste.first().nomeProposto, u"Riepilogo_"_s + CF + u"_2025-03-01_2025-03-31.csv"_s);
        const QJsonObject c = Lettori::LeggiCsv(m_amb->percorso(u"riepilogo.csv"_s));
        QVERIFY2(!c.contains(u"errore"_s), qPrintable(c[u"errore"_s].toString()));
        // The CSV must start with a byte order mark and end its lines with CR LF.
        QVERIFY(c[u"bom"_s].toBool());
        QVERIFY(c[u"crlf"_s].toBool());
        const QJsonArray righe = c[u"rows"_s].toArray();
        // A header plus the two March entries; the stored "17/3/2025" comes out zero-padded as
        // "17/03/2025".
        QCOMPARE(righe.size(), 3);
        QCOMPARE(righe.at(2).toArray().at(0).toString(), u"17/03/2025"_s);
        QCOMPARE(c[u"sum"_s].toString(), u"12"_s);
    }

    // The export shows its rows with "Annulla" (at once here, where it would wait half a second);
    // "Annulla" stops it: no file, no word.
    void annullaStopsTheExport_data()
    {
        QTest::addColumn<int>("formato");
        QTest::newRow("xlsx") << int(MenuEsportazione::Formato::Excel);
        QTest::newRow("csv") << int(MenuEsportazione::Formato::Csv);
    }
    void annullaStopsTheExport()
    {
        QFETCH(int, formato);
        // A zero wait makes the progress dialog show at once. The scope guard resets it with -1
        // when the function returns, even after a failed check, so the zero wait does not reach
        // later tests.
        DialogoAvanzamento::ImpostaAttesaPerProve(0);
        const auto ripristina = qScopeGuard([] { DialogoAvanzamento::ImpostaAttesaPerProve(-1); });
        Apri(u"riepilogo"_s);
        const QString percorso = m_amb->percorso(u"elenco.out"_s);
        m_file->risposte = {percorso};
        QString testo;
        {
            PremiAnnulla annulla;
            Esporta(MenuEsportazione::Formato(formato));
            testo = annulla.testi.value(0);
        }
        // The dialog appears before the first of the summary's two rows is written.
        QCOMPARE(testo, u"Esportazione: riga 0 di 2"_s);
        QVERIFY(!QFileInfo::exists(percorso));
        QVERIFY(m_amb->messaggi.isEmpty());
        // After cancelling, no modal window may stay open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void cancelWritesNothing()
    {
        Apri(u"registro"_s);
        // No reply is queued, so the save dialog yields none. The test expects one request, no
        // message, and a folder holding only the archive file, so no export file is left, not even
        // part of one.
        Esporta(MenuEsportazione::Formato::Excel);
        QCOMPARE(m_file->richieste.size(), 1);
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(QDir(m_amb->cartella()).entryList(QDir::Files), QStringList {u"Archivio_Dipendenti.pro"_s});
    }

    // An existing file is replaced only when the user says so; otherwise the dialog comes back.
    void overwriteQuestion()
    {
        Apri(u"registro"_s);
        const QString file = m_amb->percorso(u"registro.csv"_s);
        QFile vecchio(file);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio");
        vecchio.close();

        // The first "replace?" question is answered no and the dialog must come back. The empty
        // second reply then cancels it, so the old content stays.
        m_amb->risposteConferma = {false};
        m_file->risposte = {file, QString()};
        Esporta(MenuEsportazione::Formato::Csv);
        QCOMPARE(m_file->richieste.size(), 2);
        // The returning dialog proposes the name chosen before, not the generated one.
        QCOMPARE(m_file->richieste.at(1).nomeProposto, u"registro.csv"_s);
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->messaggi.first().first, Tipo::Conferma);
        QVERIFY(m_amb->messaggi.first().second.contains(u"registro.csv"_s));
        QVERIFY(vecchio.open(QIODevice::ReadOnly));
        QCOMPARE(vecchio.readAll(), QByteArray("vecchio"));
        vecchio.close();

        m_amb->messaggi.clear();
        m_amb->risposteConferma = {true};
        m_file->risposte = {file};
        Esporta(MenuEsportazione::Formato::Csv);
        // Two messages this time: the confirmation and then the success notice.
        QCOMPARE(m_amb->messaggi.size(), 2);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Informazione);
        QVERIFY(vecchio.open(QIODevice::ReadOnly));
        // The old bytes are gone and the file now starts with the UTF-8 byte order mark and the
        // CSV header.
        QVERIFY(vecchio.readAll().startsWith("\xEF\xBB\xBF"
                                             "Data;"));
    }

    void failureSaysSo()
    {
        Apri(u"registro"_s);
        // A plain file named "ostacolo" is created, so a path that needs it as a folder cannot be
        // written.
        QFile ostacolo(m_amb->percorso(u"ostacolo"_s));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        m_file->risposte = {m_amb->percorso(u"ostacolo/registro.xlsx"_s)};
        Esporta(MenuEsportazione::Formato::Excel);
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Avviso);
        QVERIFY(m_amb->ultimoMessaggio().second.startsWith(u"Attenzione: il file "_s));
        QVERIFY(m_amb->ultimoMessaggio().second.contains(u"non è stato salvato"_s));
        // The failed export must leave the blocking file as it was.
        QVERIFY(QFileInfo(m_amb->percorso(u"ostacolo"_s)).isFile());
    }

    // A summary that stopped at an unreadable entry exports nothing and says why.
    void incompleteSummaryExportsNothing()
    {
        RegistraVoci(CF,
            {Voce(u"03/03/2025"_s, u"Facchinaggio"_s, u"8"_s),
                Voce(u"04/03/2025"_s, u"Pulizie"_s, u"otto"_s)});
        auto *s = new TfrmRiepStraordinari;
        s->ImpostaRichiesta(CF, u"01/03/2025"_s, u"31/03/2025"_s);
        m_schermo.reset(s);
        s->show();
        // The summary is built here rather than through Apri, because Apri requires no message
        // after opening and this screen raises one.
        QVERIFY(QTest::qWaitForWindowExposed(s));
        QTRY_COMPARE(m_amb->messaggi.size(), 1); // the summary's own warning
        m_lista = s->findChild<QAbstractItemView *>(u"lstRecords"_s);
        for (const auto formato : {MenuEsportazione::Formato::Excel, MenuEsportazione::Formato::Csv}) {
            // Cleared before each format, so each export must raise its own single warning.
            m_amb->messaggi.clear();
            Esporta(formato);
            // No save dialog is asked for: the export refuses before choosing a file.
            QVERIFY(m_file->richieste.isEmpty());
            QCOMPARE(m_amb->messaggi.size(), 1);
            QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Avviso);
            QVERIFY(m_amb->ultimoMessaggio().second.contains(u"prestazione n. 2 "_s));
        }
    }

    void copyTakesSelectedOrAll()
    {
        Apri(u"registro"_s);
        auto *menu = m_lista->findChild<MenuEsportazione *>();
        // With nothing selected, all rows are copied: the header and the three dated entries, four
        // lines.
        menu->Copia();
        // Empty parts are skipped, so a trailing newline does not add a line to the count.
        QStringList linee = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(linee.size(), 4);
        QCOMPARE(linee.first(), u"Data\tAttività\tLuogo\tOrario\tOre"_s);

        // Row 1 of the list is the 17 March entry, since the undated entry is not shown.
        const QRect riga = m_lista->visualRect(m_lista->model()->index(1, 0));
        QTest::mouseClick(m_lista->viewport(), Qt::LeftButton, {}, QPoint(20, riga.center().y()));
        menu->Copia();
        linee = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        // After the click only the selected row is copied, under the header, with tab-separated
        // fields.
        QCOMPARE(linee,
            (QStringList {u"Data\tAttività\tLuogo\tOrario\tOre"_s,
                u"17/03/2025\tFacchinaggio\tCantiere di Città €\t7:30 - 12:30\t4"_s}));
    }

    // The shortcut belongs to the list on screen: not on the search's filters, not on the
    // register's edit panel.
    void ctrlEOnlyWithTheList()
    {
        ArchivioDipendenti archivio;
        // A single blank card, so the search screen opens with an archive to search.
        QVERIFY(archivio.AggiungiScheda(TSchedaDipendente {}));
        auto *ricerca = new TfrmTrovaDipendenti;
        m_schermo.reset(ricerca);
        ricerca->show();
        QApplication::setActiveWindow(ricerca);
        QVERIFY(QTest::qWaitForWindowActive(ricerca));
        // Cerca is not pressed and the focus is on the filters, where Ctrl+E must ask for no file.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(m_file->richieste.isEmpty());

        auto *registro = new TfrmLavori_Svolti;
        registro->ImpostaLavoratore(u"Verdi Giuseppe"_s, CF);
        m_schermo.reset(registro);
        registro->show();
        QApplication::setActiveWindow(registro);
        QVERIFY(QTest::qWaitForWindowActive(registro));
        // Aggiungi opens the register's edit panel, and Ctrl+E goes to whatever has the focus
        // after it.
        QTest::mouseClick(registro->findChild<QPushButton *>(u"btnAggiungi"_s), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(m_file->richieste.isEmpty());
    }
};

// Creates the QApplication that the widgets, the clipboard and the focus checks need, and runs the
// test slots.
QTEST_MAIN(TstMenuEsportazione)
#include "tst_menuesportazione.moc"
