/*
 * Drives the data dialog's spreadsheet buttons end to end: two CSV imports through the modal
 * import screen, then an export to xlsx. RisponditoreFile answers the file dialogs from its
 * `risposte` list and records every request in `richieste`, so each button press uses one queued
 * answer. SulloSchermo has to be armed before the click that opens the import screen, because that
 * click does not return until the screen closes. The last click has no answer queued and must
 * change nothing.
 */
#include "archive/archiviodipendenti.h"
#include "backup/tfrmdati.h"
#include "import/tfrmimporta.h"
#include "register/registrolavori.h"
#include "services/dialogoavanzamento.h"
#include "support/ambiente.h"
#include "support/lettori.h"
#include "support/risponditorefile.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A valid tax code, shared by the imported card and the imported entry so that the entry finds its
// card.
const QString CF1 = u"RSSMRA80A01H501U"_s;

// Runs `passo` on the import screen once it is the modal window and its preview is ready.
void SulloSchermo(const std::function<void(TfrmImporta *)> &passo)
{
    // A parentless timer polls every 20 ms. It is stopped and scheduled for deletion before
    // `passo` runs, so it cannot fire again while `passo` closes the modal screen.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, passo] {
        auto *schermo = qobject_cast<TfrmImporta *>(QApplication::activeModalWidget());
        // The import button becomes enabled only once the preview is ready, so acting earlier
        // would click a disabled button.
        if (!schermo || !schermo->findChild<QPushButton *>(u"btnImporta"_s)->isEnabled())
            return;
        timer->stop();
        timer->deleteLater();
        passo(schermo);
    });
    timer->start();
}

} // namespace

// The three spreadsheet buttons of the data dialog.
class TestDatiFogli : public QObject
{
    Q_OBJECT

private slots:
    // Sets the progress dialog's wait to zero before each test.
    void init() { DialogoAvanzamento::ImpostaAttesaPerProve(0); }

    void importaEdEsporta()
    {
        AmbienteProva ambiente;
        RisponditoreFile risponditore;
        TfrmDati dati;
        dati.show();

        QFile csv(ambiente.percorso(u"schede.csv"_s));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(
            u"Cognome e nome;Codice fiscale;Cellulare;Qualifica;Reparto\nRossi Mario;%1;333;Operaio;Magazzino\n"_s
                .arg(CF1)
                .toUtf8());
        csv.close();
        risponditore.risposte << csv.fileName();
        SulloSchermo([](TfrmImporta *s) {
            QTest::mouseClick(s->findChild<QPushButton *>(u"btnImporta"_s), Qt::LeftButton);
            QTest::mouseClick(s->findChild<QPushButton *>(u"btnChiudi"_s), Qt::LeftButton);
        });
        // This returns only after the callback armed above has imported and closed the screen.
        QTest::mouseClick(dati.findChild<QPushButton *>(u"btnImportaSchede"_s), Qt::LeftButton);
        QCOMPARE(risponditore.richieste.at(0).tipo, DialoghiFile::Tipo::Apri);
        ArchivioDipendenti archivio;
        QCOMPARE(archivio.NumeroSchede(), std::optional<int>(1));
        // The dialog shows what the folder holds now.
        QVERIFY(dati.findChild<QLabel *>(u"lblContenuto"_s)->text().startsWith(u"Schede: 1 "_s));

        QFile voci(ambiente.percorso(u"voci.csv"_s));
        QVERIFY(voci.open(QIODevice::WriteOnly));
        voci.write(
            u"CF;Data;Attività;Luogo;Orario;Ore\n%1;01/03/2024;Potatura;Vigna;8-12;4\n"_s.arg(CF1).toUtf8());
        voci.close();
        risponditore.risposte << voci.fileName();
        SulloSchermo([](TfrmImporta *s) {
            QTest::mouseClick(s->findChild<QPushButton *>(u"btnImporta"_s), Qt::LeftButton);
            QTest::mouseClick(s->findChild<QPushButton *>(u"btnChiudi"_s), Qt::LeftButton);
        });
        QTest::mouseClick(dati.findChild<QPushButton *>(u"btnImportaPrestazioni"_s), Qt::LeftButton);
        // The entry file names the card by CF1, so it lands in that card's register.
        QCOMPARE(RegistroLavori(*RegistroLavori::PercorsoPer(CF1)).LeggiTutte()->size(), 1);

        const QString esportato = ambiente.percorso(u"tutte.xlsx"_s);
        risponditore.risposte << esportato;
        // Export uses a save dialog and no import screen, so no callback is armed.
        QTest::mouseClick(dati.findChild<QPushButton *>(u"btnEsportaSchede"_s), Qt::LeftButton);
        QCOMPARE(risponditore.richieste.last().tipo, DialoghiFile::Tipo::Salva);
        QCOMPARE(ambiente.ultimoMessaggio().second,
            u"Le schede sono state esportate nel file "_s + QDir::toNativeSeparators(esportato) + u'.');
        const QJsonObject letto = Lettori::LeggiXlsx(esportato);
        // Two rows: the header and the single card.
        QCOMPARE(letto[u"rows"_s].toArray().size(), 2);
        // Column 0 of a data row holds the position, so the name is read from column 1.
        QCOMPARE(
            letto[u"rows"_s].toArray().at(1).toArray().at(1).toObject()[u"v"_s].toString(), u"Rossi Mario"_s);

        // A file dialog given up does nothing.
        const int richieste = int(risponditore.richieste.size());
        QTest::mouseClick(dati.findChild<QPushButton *>(u"btnImportaSchede"_s), Qt::LeftButton);
        QCOMPARE(risponditore.richieste.size(), richieste + 1);
        QCOMPARE(archivio.NumeroSchede(), std::optional<int>(1));

        // Saves a picture of the dialog only when ORVALDA_GRAB_DIR is set.
        if (const QByteArray cartella = qgetenv("ORVALDA_GRAB_DIR"); !cartella.isEmpty())
            dati.grab().save(QString::fromLocal8Bit(cartella) + u"/tfrmdati_fogli.png"_s);
    }
};

QTEST_MAIN(TestDatiFogli)
#include "tst_datifogli.moc"
