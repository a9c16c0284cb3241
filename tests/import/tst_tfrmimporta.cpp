/*
 * Tests the import screen TfrmImporta end to end through its widgets. Each test writes a source
 * file into a temporary AmbienteProva folder, builds the screen for schede or prestazioni, shows
 * it, and waits with QTRY macros for the read to fill the preview table. Checks go through child
 * widgets found by object name, and through ArchivioDipendenti and RegistroLavori to see what
 * reached disk. Messages shown to the user are collected in ambiente.messaggi, save dialogs are
 * answered by RisponditoreFile, and PremiAnnulla presses cancel on a named progress dialog.
 */
#include "archive/archiviodipendenti.h"
#include "fogliprova.h"
#include "import/tfrmimporta.h"
#include "register/registrolavori.h"
#include "services/dialogoavanzamento.h"
#include "support/ambiente.h"
#include "support/premiannulla.h"
#include "support/risponditorefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Two distinct fiscal codes: tests pair one with a card already in the archive so the other row
// counts as new.
const QString CF1 = u"RSSMRA80A01H501U"_s;
const QString CF2 = u"BNCLCU85M41F205T"_s;

// Builds a card with fixed phone, qualification and department, so only name and fiscal code vary
// between tests.
TSchedaDipendente Scheda(const QString &nome, const QString &cf)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = cf;
    s.Cel = u"333"_s;
    s.Qualifica = u"Operaio"_s;
    s.Reparto = u"Magazzino"_s;
    return s;
}

// Writes the text as UTF-8 into the environment folder, replacing any earlier content. The path is
// returned even if opening failed and nothing was written.
QString Csv(const AmbienteProva &a, const QString &nome, const QString &testo)
{
    QFile f(a.percorso(nome));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(testo.toUtf8());
    return f.fileName();
}

// Reads the display text of one column for every model row, in row order.
QStringList Colonna(const QTableView *t, int colonna)
{
    QStringList c;
    for (int r = 0; r < t->model()->rowCount(); ++r)
        c.append(t->model()->index(r, colonna).data().toString());
    return c;
}

} // namespace

class TestTfrmImporta : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test slot, passing 0 to the progress dialog's test setting.
    void init() { DialogoAvanzamento::ImpostaAttesaPerProve(0); }

    // Full flow: the preview classifies three rows as new, error and already present; the checkbox
    // lets the duplicate through; import writes two cards; the report is then shown and saved.
    void anteprimaImportaERapporto()
    {
        AmbienteProva ambiente;
        RisponditoreFile risponditore;
        ArchivioDipendenti archivio;
        QVERIFY(archivio.AggiungiScheda(Scheda(u"Bianchi Lucia"_s, CF2)));
        // The first line is a title and the second the header, so the data rows are file rows 3, 4
        // and 5, the numbers column 0 of the preview is expected to show.
        const QString file = Csv(ambiente, u"nuovi.csv"_s,
            u"Elenco dei lavoratori;;;;\nNome e cognome;CF;Cellulare;Qualifica;Reparto\n"
            "Rossi Mario;%1;333;Operaio;Magazzino\n;XYZ;333;Operaio;Magazzino\nBianchi Lucia;%2;333;Operaio;Uffici\n"_s
                .arg(CF1, CF2));
        TfrmImporta schermo(TfrmImporta::Tipo::Schede, file);
        schermo.show();
        // The read may finish after show() returns, so the test polls until three preview rows
        // exist.
        QTRY_VERIFY(schermo.findChild<QTableView *>(u"tblAnteprima"_s)->model()->rowCount() == 3);
        QVERIFY(schermo.windowState() & Qt::WindowMaximized);
        const auto *anteprima = schermo.findChild<QTableView *>(u"tblAnteprima"_s);
        QCOMPARE(Colonna(anteprima, 0), (QStringList {u"3"_s, u"4"_s, u"5"_s}));
        // Row 4 has an empty name and a three-character code; row 5 repeats CF2, which is already
        // in the archive.
        QCOMPARE(Colonna(anteprima, 1), (QStringList {u"da importare"_s, u"errore"_s, u"già presente"_s}));
        QCOMPARE(Colonna(anteprima, 2).at(2), u"codice fiscale %1 già in archivio"_s.arg(CF2));
        const auto *riepilogo = schermo.findChild<QLabel *>(u"lblRiepilogo"_s);
        // Only the single new row counts toward the cards to add while duplicates are excluded.
        QCOMPARE(riepilogo->text(),
            u"Righe: 3 · da importare: 1 · con avvisi: 0 · già presenti: 1 · con errori: 1 · schede da aggiungere: 1"_s);
        // Nothing is written by the preview.
        QCOMPARE(archivio.NumeroSchede(), std::optional<int>(1));

        auto *comunque = schermo.findChild<QCheckBox *>(u"chkComunque"_s);
        // Ticking chkComunque adds the already-present row to the cards to add, raising the count
        // from 1 to 2.
        comunque->click();
        QVERIFY(riepilogo->text().endsWith(u"schede da aggiungere: 2"_s));

        auto *importa = schermo.findChild<QPushButton *>(u"btnImporta"_s);
        QVERIFY(importa->isEnabled());
        QTest::mouseClick(importa, Qt::LeftButton);
        // The first message is the confirmation carrying the count, and the last is the result.
        // The archive then grows from 1 to 3, with the new cards at positions 2 and 3 in file
        // order.
        QCOMPARE(ambiente.messaggi.at(0).second, u"Aggiungere all'archivio 2 nuove schede?"_s);
        QCOMPARE(ambiente.ultimoMessaggio().second, u"Schede aggiunte all'archivio: 2."_s);
        QCOMPARE(archivio.NumeroSchede(), std::optional<int>(3));
        QCOMPARE(archivio.LeggiScheda(2)->Dipendente, u"Rossi Mario"_s);
        QCOMPARE(archivio.LeggiScheda(3)->Reparto, u"Uffici"_s);
        // The button is disabled after a completed import.
        QVERIFY(!importa->isEnabled());

        auto *rapporto = schermo.findChild<QPlainTextEdit *>(u"txtRapporto"_s);
        QVERIFY(rapporto->isVisible());
        // The on-screen report names the source file, the positions added, each skipped row with
        // its reasons, and warnings for rows added despite a duplicate code.
        QCOMPARE(rapporto->toPlainText(),
            u"Importazione delle schede dal file: nuovi.csv\nSchede aggiunte: 2 (posizioni da 2 a 3)\nRighe "
            u"saltate: 1\n\n"
            "Righe saltate e perché:\nriga 4 (errore): manca «Cognome e nome»; il codice fiscale XYZ non è "
            "di 16 caratteri\n\n"
            "Avvisi sulle schede aggiunte:\nriga 5: codice fiscale %1 già in archivio\n"_s.arg(CF2));

        const QString salvato = ambiente.percorso(u"rapporto.txt"_s);
        // Queues the path that the replaced save dialog will return.
        risponditore.risposte << salvato;
        QTest::mouseClick(schermo.findChild<QPushButton *>(u"btnSalvaRapporto"_s), Qt::LeftButton);
        QCOMPARE(risponditore.richieste.size(), 1);
        // The proposed file name is built from the source file's base name, here "nuovi".
        QCOMPARE(risponditore.richieste.at(0).nomeProposto, u"Rapporto importazione nuovi.txt"_s);
        QFile f(salvato);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved file holds a UTF-8 byte order mark followed by Rapporto() as UTF-8; Rapporto()
        // uses CRLF line endings.
        QCOMPARE(f.readAll(), "\xEF\xBB\xBF" + schermo.Rapporto().toUtf8());
        QVERIFY(schermo.Rapporto().contains(u"\r\n"_s));

        // Only when this environment variable names a folder, a 1280x800 screenshot of the screen
        // is saved there.
        if (const QByteArray cartella = qgetenv("ORVALDA_GRAB_DIR"); !cartella.isEmpty()) {
            schermo.resize(1280, 800);
            schermo.grab().save(QString::fromLocal8Bit(cartella) + u"/tfrmimporta.png"_s);
        }
    }

    // The user sends a column the program did not recognise to a field, and leaves one out.
    void mappaturaCambiata()
    {
        AmbienteProva ambiente;
        // The header "Numero" is not matched to a field and "Note" is; with this initial mapping
        // the only row is an error.
        const QString file = Csv(ambiente, u"numero.csv"_s,
            u"Cognome e nome;CF;Numero;Qualifica;Reparto;Note\nRossi Mario;%1;333;Operaio;Magazzino;riservato\n"_s
                .arg(CF1));
        TfrmImporta schermo(TfrmImporta::Tipo::Schede, file);
        schermo.show();
        const auto *anteprima = schermo.findChild<QTableView *>(u"tblAnteprima"_s);
        QTRY_COMPARE(anteprima->model()->rowCount(), 1);
        QCOMPARE(Colonna(anteprima, 1), QStringList {u"errore"_s});
        auto *importa = schermo.findChild<QPushButton *>(u"btnImporta"_s);
        QVERIFY(!importa->isEnabled());

        // The number after cboCampo is the zero-based source column, so 2 is "Numero" and 5 is
        // "Note".
        auto *numero = schermo.findChild<QComboBox *>(u"cboCampo2"_s);
        QVERIFY(numero);
        QCOMPARE(numero->currentText(), u"(non importare)"_s);
        numero->setCurrentIndex(numero->findText(u"Tel. cellulare"_s));
        auto *note = schermo.findChild<QComboBox *>(u"cboCampo5"_s);
        QCOMPARE(note->currentText(), u"Note"_s);
        // Index 0 stops the note column being imported, so the card's Note stays empty below.
        note->setCurrentIndex(0);
        QCOMPARE(Colonna(anteprima, 1), QStringList {u"da importare"_s});
        QVERIFY(importa->isEnabled());
        QTest::mouseClick(importa, Qt::LeftButton);
        // A fresh archive object reads back what the import wrote.
        ArchivioDipendenti archivio;
        QCOMPARE(archivio.LeggiScheda(1)->Cel, u"333"_s);
        QCOMPARE(archivio.LeggiScheda(1)->Note, QString());
    }

    // The sheet declares a DTD with an internal entity. The screen must show one warning, leave
    // the preview empty and keep the import button disabled.
    void fileOstile()
    {
        AmbienteProva ambiente;
        const QString file = ambiente.percorso(u"dtd.xlsx"_s);
        QCOMPARE(FogliProva::Zip(file,
                     FogliProva::ParteXlsx(u"<row><c t=\"inlineStr\"><is><t>&a;</t></is></c></row>"_s, {}, {},
                         false, u"<!DOCTYPE r [<!ENTITY a \"aaaa\">]>"_s)),
            QString());
        TfrmImporta schermo(TfrmImporta::Tipo::Schede, file);
        schermo.show();
        QTRY_COMPARE(ambiente.messaggi.size(), 1);
        QCOMPARE(ambiente.messaggi.at(0).first, Messaggi::Tipo::Avviso);
        QVERIFY(ambiente.messaggi.at(0).second.startsWith(
            u"Attenzione: Il file contiene una dichiarazione di tipo di documento (DTD)"_s));
        QVERIFY(!schermo.findChild<QPushButton *>(u"btnImporta"_s)->isEnabled());
        QCOMPARE(schermo.findChild<QTableView *>(u"tblAnteprima"_s)->model()->rowCount(), 0);
        // The default archive file must never have been created.
        QVERIFY(!QFile::exists(ArchivioDipendenti::PercorsoPredefinito()));
    }

    // For prestazioni, a file with no recognisable header row gives exactly one warning that the
    // first 10 rows contain none.
    void senzaIntestazione()
    {
        AmbienteProva ambiente;
        const QString file = Csv(ambiente, u"dati.csv"_s, u"Rossi;333\nBianchi;444\n"_s);
        TfrmImporta schermo(TfrmImporta::Tipo::Prestazioni, file);
        schermo.show();
        QTRY_COMPARE(ambiente.messaggi.size(), 1);
        QVERIFY(ambiente.messaggi.at(0).second.startsWith(
            u"Attenzione: Nelle prime 10 righe del foglio non c'è una riga di intestazione"_s));
    }

    void annullaLaLettura()
    {
        AmbienteProva ambiente;
        QString testo = u"Cognome e nome;CF;Cellulare;Qualifica;Reparto\n"_s;
        // 200000 rows make the read long enough for the cancel press to land before it finishes.
        for (int i = 0; i < 200000; ++i)
            testo += u"Lavoratore %1;%2;333;Op;Rep\n"_s.arg(i).arg(CF1);
        const QString file = Csv(ambiente, u"lungo.csv"_s, testo);
        TfrmImporta schermo(TfrmImporta::Tipo::Schede, file);
        // Created before show() so it is already watching when the "Lettura" progress dialog
        // appears.
        PremiAnnulla premi(u"Lettura"_s);
        schermo.show();
        QTRY_VERIFY(premi.premuto);
        QTRY_COMPARE(schermo.findChild<QLabel *>(u"lblRiepilogo"_s)->text(), u"Lettura annullata."_s);
        // Cancelling raises no message box and leaves the preview empty; only the summary label
        // reports it.
        QVERIFY(ambiente.messaggi.isEmpty());
        QCOMPARE(schermo.findChild<QTableView *>(u"tblAnteprima"_s)->model()->rowCount(), 0);
    }

    // Only CF1 has a card, so the CF2 row is marked "senza scheda" and not imported. One service
    // lands in CF1's register, and no register path exists for CF2.
    void prestazioni()
    {
        AmbienteProva ambiente;
        ArchivioDipendenti archivio;
        QVERIFY(archivio.AggiungiScheda(Scheda(u"Rossi Mario"_s, CF1)));
        const QString file = Csv(ambiente, u"ore.csv"_s,
            u"Codice fiscale;Data;Attività;Luogo;Orario;Ore\n%1;01/03/2024;Potatura;Vigna;8-12;4\n%2;01/03/2024;Potatura;Vigna;8-12;4\n"_s
                .arg(CF1, CF2));
        TfrmImporta schermo(TfrmImporta::Tipo::Prestazioni, file);
        schermo.show();
        const auto *anteprima = schermo.findChild<QTableView *>(u"tblAnteprima"_s);
        QTRY_COMPARE(anteprima->model()->rowCount(), 2);
        QCOMPARE(Colonna(anteprima, 1), (QStringList {u"da importare"_s, u"senza scheda"_s}));
        QTest::mouseClick(schermo.findChild<QPushButton *>(u"btnImporta"_s), Qt::LeftButton);
        QCOMPARE(ambiente.ultimoMessaggio().second, u"Prestazioni aggiunte ai registri: 1."_s);
        QCOMPARE(RegistroLavori(*RegistroLavori::PercorsoPer(CF1)).LeggiTutte()->size(), 1);
        QVERIFY(!RegistroLavori::PercorsoEsistente(CF2));
    }
};

QTEST_MAIN(TestTfrmImporta)
#include "tst_tfrmimporta.moc"
