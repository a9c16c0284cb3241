/*
 * Drives the worker card window through Qt Test the way a user would, and checks what it shows,
 * what it says and what it writes. Before each test slot, init() builds a new test environment and
 * then a shown, active card. The slot then acts through clicks and key presses on child widgets
 * found by object name. Afterwards it compares the card's state, the messages the environment
 * collected and the archive and photo files in the environment's folder. Archives are prepared and
 * read back through a separate ArchivioDipendenti, so the card and the tests share only those
 * files. Screens the card opens modally are driven from a timer that polls inside their event
 * loop. Each `_data` slot feeds the slot of the same name.
 */
#include "archive/archiviodipendenti.h"
#include "card/tfrmdipendenti.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "help/testiguida.h"
#include "photo/fotoscheda.h"
#include "support/ambiente.h"
#include "support/privilegi.h"
#include "support/tastiera.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEnterEvent>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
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

// The texts below are compared character for character with what the card reports, so any wording
// change in the card must be made here too.
const QString kNessunaScheda = u"L'archivio non contiene nessuna scheda."_s;
const QString kInserita = u"La scheda corrente è stata inserita in archivio."_s;
const QString kModificata = u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s;
// The "\n\r\n\r" separators are part of the compared text, in that order, and must match the
// card's exactly.
const QString kDuplicata = u"E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                           u"Al termine premere Salva per inserire la scheda in archivio."_s;
// Expected when Duplica is pressed on a card that has no archive position yet.
const QString kNoDuplica
    = u"Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
      u"stata inserita in archivio."_s;
// Built on each call rather than held as a constant, so that PrivilegiCartellaDati() runs inside a
// test, after the environment exists, and not during static initialisation.
QString Accesso()
{
    return u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"_s
        + PrivilegiCartellaDati();
}

// The 25 fields in record order.
const QStringList kCampi = {u"txtDipendente"_s, u"txtSesso"_s, u"txtDataNasc"_s, u"txtCittadinanza"_s,
    u"txtLuogoNasc"_s, u"txtIndirizzo"_s, u"txtCitta"_s, u"txtCap"_s, u"txtNazione"_s, u"txtCodFisc"_s,
    u"txtCivile"_s, u"txtPartitaIva"_s, u"txtStudio"_s, u"txtLingue"_s, u"txtEmail"_s, u"txtTel"_s,
    u"txtCel"_s, u"txtQualifica"_s, u"txtReparto"_s, u"txtDisponibilita"_s, u"txtMansioni"_s, u"txtIban"_s,
    u"txtDataAss"_s, u"txtRetribuzione"_s, u"txtNote"_s};

// Builds record n with the five mandatory fields filled and n embedded in several of them. Riempi
// stores Lavoratore(i) at position i, so comparing a shown card with Lavoratore(p) proves that
// position p was the one read. For n = 3, Citta is "Città 3" and Cel is "333123453". The note and
// the city carry €, è and à, to check that non-ASCII text survives the record encoding.
TSchedaDipendente Lavoratore(int n)
{
    TSchedaDipendente s;
    s.Dipendente = u"Lavoratore %1"_s.arg(n);
    s.Sesso = u"F"_s;
    s.Citta = u"Città %1"_s.arg(n);
    s.CodFisc = u"RSSMRA80A01H50%1U"_s.arg(n);
    s.Cel = u"33312345%1"_s.arg(n);
    s.Qualifica = u"Cameriera"_s;
    s.Reparto = u"Sala"_s;
    s.Note = u"Nota con € e è"_s;
    // The attachment pair lets tests see attachments shown when browsing and emptied by Duplica.
    s.File02 = u"contratto_%1.pdf"_s.arg(n);
    s.Desc02 = u"Contratto firmato"_s;
    return s;
}

// A solid-colour RGB32 picture. Tests save it as JPEG; a single colour keeps the centre pixel
// close to the original, and the chosen size tells which photo file the card loaded.
QImage Quadro(QColor colore, QSize dimensione = {200, 120})
{
    QImage img(dimensione, QImage::Format_RGB32);
    img.fill(colore);
    return img;
}

} // namespace

// Each private slot is one test. State lives in the environment and the card, which are both
// rebuilt per slot, so no test depends on another's leftovers.
class TstTfrmDipendenti : public QObject
{
    Q_OBJECT

private:
    // Collects the messages the card would show (messaggi, ultimoMessaggio), the targets it opens
    // (aperti) and the folder paths. Tests clear messaggi by hand when they check a second action.
    std::unique_ptr<AmbienteProva> m_amb;
    // The card under test, shown and active from init until cleanup.
    std::unique_ptr<TfrmDipendenti> m_card;

    // Finds a child of the card by object name and type. findChild searches the whole tree and
    // returns the first match. A missing control ends the whole test process through qFatal, not
    // just the current slot.
    template<typename T = QWidget>
    T *W(const QString &nome) const
    {
        T *w = m_card->findChild<T *>(nome);
        if (!w)
            qFatal("missing control %s", qPrintable(nome));
        return w;
    }
    QLineEdit *Campo(const QString &nome) const { return W<QLineEdit>(nome); }
    QString Etichetta(const QString &nome) const { return W<QLabel>(nome)->text(); }
    // Asks for a QAbstractButton, so tool buttons and push buttons both work. The press and
    // release land at the widget's centre.
    void Clic(const QString &nome) { QTest::mouseClick(W<QAbstractButton>(nome), Qt::LeftButton); }

    // The archive file name is fixed, so the card must read and write the same file for the tests
    // to see its work.
    QString Archivio() const { return m_amb->percorso(u"Archivio_Dipendenti.pro"_s); }
    // Appends Lavoratore(1) to Lavoratore(quante) through its own archive object. Each append must
    // return position i, which requires an empty archive and 1-based, consecutive positions.
    void Riempi(int quante)
    {
        ArchivioDipendenti archivio(Archivio());
        for (int i = 1; i <= quante; ++i)
            QCOMPARE(archivio.AggiungiScheda(Lavoratore(i)), std::optional<int>(i));
    }
    // Opens a fresh ArchivioDipendenti on every call, so the count reflects what is on disk at
    // that moment.
    int NumeroSchede() const { return *ArchivioDipendenti(Archivio()).NumeroSchede(); }
    // p is 1-based, matching the positions Riempi checks.
    TSchedaDipendente Letta(int p) const { return *ArchivioDipendenti(Archivio()).LeggiScheda(p); }

    // Types a complete card, as a user would.
    void ScriviSchedaCompleta()
    {
        // Fills exactly the five fields that saving requires (see mandatoryFields). The lower-case
        // codice fiscale lets firstSaveThenRewrite check that the field upper-cases it.
        QTest::keyClicks(Campo(u"txtDipendente"_s), u"Bianchi Anna"_s);
        QTest::keyClicks(Campo(u"txtCodFisc"_s), u"bncnna85c41f205x"_s);
        QTest::keyClicks(Campo(u"txtCel"_s), u"3471234567"_s);
        QTest::keyClicks(Campo(u"txtQualifica"_s), u"Barista"_s);
        QTest::keyClicks(Campo(u"txtReparto"_s), u"Bar"_s);
    }

    QPair<Tipo, QString> Ultimo() const { return m_amb->ultimoMessaggio(); }

    // Clicks a button that opens a modal screen, hands the screen to `guarda` and then leaves it
    // with its own "Chiudi".
    void SulloSchermoModale(const QString &pulsante, const std::function<void(QWidget *)> &guarda)
    {
        // Clic does not return while the modal screen runs its own event loop, so the inspection
        // has to happen from a timer inside that loop. The timer polls every 10 ms until a modal
        // widget exists. It stops first, so `guarda` runs once. The "Chiudi" click then ends the
        // modal loop and lets Clic return. If the button opens nothing, Clic returns with aperta
        // still false and the check below fails.
        bool aperta = false;
        QTimer attesa;
        attesa.setInterval(10);
        // Using the timer as the context object ties the connection's lifetime to the timer, which
        // is a local of this function.
        connect(&attesa, &QTimer::timeout, &attesa, [&] {
            QWidget *modale = QApplication::activeModalWidget();
            if (!modale)
                return;
            attesa.stop();
            aperta = true;
            guarda(modale);
            QTest::mouseClick(modale->findChild<QPushButton *>(u"btnChiudi"_s), Qt::LeftButton);
        });
        attesa.start();
        Clic(pulsante);
        QVERIFY(aperta);
        // Confirms that "Chiudi" really closed the screen, rather than leaving it waiting.
        QVERIFY(!QApplication::activeModalWidget());
    }

private slots:
    // Runs before every test slot. The environment is created before the card so that the card
    // starts with it in place. The 1016×713 size is the first window size contentCentred checks.
    // Focus and key-click checks need an exposed, active window, hence the two waits.
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        m_card = std::make_unique<TfrmDipendenti>();
        m_card->resize(1016, 713);
        m_card->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_card.get()));
        m_card->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_card.get()));
    }

    // Releases the card before the environment it was built with.
    void cleanup()
    {
        m_card.reset();
        m_amb.reset();
    }

    void blankAtStart()
    {
        QCOMPARE(m_card->windowTitle(), u" Orvalda - Lavoratori e Prestazioni"_s);
        // A second card that is built but never shown, to read its starting text before any
        // pointer event could change panInfo.
        QCOMPARE(TfrmDipendenti().findChild<QLabel *>(u"panInfo"_s)->text(),
            u"Pronto per archiviare una nuova scheda..."_s);
        // An empty position means the card is not stored in the archive.
        QCOMPARE(m_card->Posizione(), QString());
        QCOMPARE(m_card->Scheda(), TSchedaDipendente());
        QCOMPARE(QApplication::focusWidget(), Campo(u"txtDipendente"_s));
        // The blank card carries a placeholder picture of 307×394, the size of the photo area.
        QCOMPARE(m_card->Foto().size(), QSize(307, 394));
        // Stores a picture of the blank card under the given name.
        SalvaSchermata(m_card.get(), u"tfrmdipendenti_vuota"_s);
    }

    // The content keeps its designed size and stays centred whatever the window's size.
    void contentCentred()
    {
        auto *contenuto = W(u"panContainer"_s);
        for (const QSize finestra : {QSize(1016, 713), QSize(1400, 900)}) {
            m_card->resize(finestra);
            QApplication::processEvents();
            // Whatever the window size, the content keeps 996×692. QRect::right() and bottom() are
            // inclusive, hence the -1 when computing the far margins. At 1016×713 the spare pixels
            // are 20 and 21: 10 + 10 horizontally, 10 + 11 vertically, so the margins may differ
            // by one.
            QCOMPARE(contenuto->size(), QSize(996, 692));
            const QRect g = contenuto->geometry();
            QVERIFY(qAbs(g.left() - (finestra.width() - g.right() - 1)) <= 1);
            QVERIFY(qAbs(g.top() - (finestra.height() - g.bottom() - 1)) <= 1);
        }
    }

    // Captions and capacities are matched to kCampi by index. kCampi, the caption list and
    // TSchedaDipendente::Campi() must therefore all stay in record order.
    void fields_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<int>("lunghezza");
        const QStringList didascalie = {u"Cognome e nome:"_s, u"Sesso:"_s, u"Data nascita:"_s,
            u"Cittadinanza:"_s, u"Luogo nascita:"_s, u"Indirizzo residenza:"_s, u"Città:"_s, u"CAP:"_s,
            u"Nazione:"_s, u"Codice fiscale:"_s, u"Stato civile:"_s, u"Partita IVA:"_s,
            u"Titolo di studio:"_s, u"Lingue conosciute:"_s, u"E-mail:"_s, u"Tel. casa:"_s,
            u"Tel. cellulare:"_s, u"Qualifica:"_s, u"Reparto:"_s, u"Disponibilità:"_s, u"Mansioni:"_s,
            u"IBAN:"_s, u"Data assunzione:"_s, u"Retribuzione:"_s, u"Note:"_s};
        for (int i = 0; i < kCampi.size(); ++i)
            QTest::newRow(qPrintable(kCampi[i]))
                << kCampi[i] << didascalie[i] << TSchedaDipendente::Campi()[size_t(i)].capacita;
    }

    // Each field has its caption 18 pixels above it, as its accessible name, and takes no more
    // characters than its record field holds.
    void fields()
    {
        QFETCH(QString, campo);
        QFETCH(QString, didascalia);
        QFETCH(int, lunghezza);
        QLineEdit *e = Campo(campo);
        // The caption is the label whose buddy is the field. If several match, the last one found
        // is kept.
        QLabel *caption = nullptr;
        for (QLabel *l : m_card->findChildren<QLabel *>())
            if (l->buddy() == e)
                caption = l;
        QVERIFY(caption);
        QCOMPARE(caption->text(), didascalia);
        QCOMPARE(caption->y(), e->y() - 18);
        QCOMPARE(e->accessibleName(), didascalia);
        QCOMPARE(e->maxLength(), lunghezza);
        QCOMPARE(e->height(), 22);

        // Types five more digits than the record can hold; maxLength keeps only the first
        // `lunghezza`. Digits pass the digits-only filters and are not altered by upper-casing.
        // For example, a capacity of 30 takes 35 keys and keeps 30.
        QTest::keyClicks(e, QString(lunghezza + 5, u'7'));
        QCOMPARE(e->text().size(), lunghezza);
    }

    // The position is compared as text. An empty string expected together with a message means no
    // record was shown.
    void browsing_data()
    {
        QTest::addColumn<int>("schede");
        QTest::addColumn<int>("partenza"); // 0: blank card
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<QString>("messaggio");

        // With no records, every button reports the empty archive with one information message and
        // leaves the position empty.
        for (const QString &p : {u"cmdPrimo"_s, u"cmdIndietro"_s, u"cmdAvanti"_s, u"cmdUltimo"_s})
            QTest::addRow("empty archive, %s", qPrintable(p)) << 0 << 0 << p << QString() << kNessunaScheda;
        // From a blank card, both "next" and "previous" land on the only record.
        QTest::newRow("one record, blank, next") << 1 << 0 << u"cmdAvanti"_s << u"1"_s << QString();
        QTest::newRow("one record, blank, previous") << 1 << 0 << u"cmdIndietro"_s << u"1"_s << QString();
        QTest::newRow("one record, at 1, next") << 1 << 1 << u"cmdAvanti"_s << u"1"_s << QString();
        QTest::newRow("one record, at 1, previous") << 1 << 1 << u"cmdIndietro"_s << u"1"_s << QString();
        QTest::newRow("five, at 3, previous") << 5 << 3 << u"cmdIndietro"_s << u"2"_s << QString();
        QTest::newRow("five, at 3, next") << 5 << 3 << u"cmdAvanti"_s << u"4"_s << QString();
        QTest::newRow("five, at 3, first") << 5 << 3 << u"cmdPrimo"_s << u"1"_s << QString();
        QTest::newRow("five, at 3, last") << 5 << 3 << u"cmdUltimo"_s << u"5"_s << QString();
        // At the last record, "next" stays put without a message; "first" and "previous" at
        // position 1 are covered by the one-record rows.
        QTest::newRow("five, at 5, next") << 5 << 5 << u"cmdAvanti"_s << u"5"_s << QString();
        QTest::newRow("five, blank, last") << 5 << 0 << u"cmdUltimo"_s << u"5"_s << QString();
    }

    // partenza 0 leaves the blank card; otherwise record partenza is put on screen directly, with
    // no click.
    void browsing()
    {
        QFETCH(int, schede);
        QFETCH(int, partenza);
        QFETCH(QString, pulsante);
        QFETCH(QString, posizione);
        QFETCH(QString, messaggio);

        Riempi(schede);
        if (partenza > 0)
            m_card->MostraScheda(partenza, Letta(partenza));
        // Unsaved typing is replaced without a question when another record is shown.
        QTest::keyClicks(Campo(u"txtNote"_s), u"non salvato"_s);

        Clic(pulsante);

        QCOMPARE(m_card->Posizione(), posizione);
        // With no message expected, either a different record was loaded (case "five, at 3, next":
        // p = 4, so the card must equal Lavoratore(4)), or the position did not change. In that
        // case the unsaved note must still be there (case "one record, at 1, next": p = 1 =
        // partenza).
        if (messaggio.isEmpty()) {
            QVERIFY(m_amb->messaggi.isEmpty());
            const int p = posizione.toInt();
            if (p != partenza)
                QCOMPARE(m_card->Scheda(), Lavoratore(p));
            else // a silent button leaves the card as it was
                QVERIFY(Campo(u"txtNote"_s)->text().contains(u"non salvato"_s));
        } else {
            QCOMPARE(m_amb->messaggi.size(), 1);
            QCOMPARE(Ultimo(), qMakePair(Tipo::Informazione, messaggio));
        }
    }

    // Fields stored with surrounding blanks come back trimmed, accented letters and the euro
    // sign unchanged.
    void shownTrimmed()
    {
        // Encodes a record, then overwrites its first field with a 17-byte name padded by spaces,
        // a tab and a carriage return. The code writes the length as one byte at the field's
        // offset and the text right after it. The file then holds exactly one record, at position
        // 1.
        TSchedaDipendente s = Lavoratore(1);
        QByteArray dati = s.Codifica();
        const auto campo = TSchedaDipendente::Campi()[0];
        const QByteArray nome = "  \tRossi Mario \r ";
        dati[campo.offset] = char(nome.size());
        dati.replace(campo.offset + 1, nome.size(), nome);
        QFile f(Archivio());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
        f.close();

        // "first" loads position 1 from the hand-made file.
        Clic(u"cmdPrimo"_s);
        QCOMPARE(Campo(u"txtDipendente"_s)->text(), u"Rossi Mario"_s);
        QCOMPARE(Campo(u"txtNote"_s)->text(), u"Nota con € e è"_s);
        QCOMPARE(Campo(u"txtCitta"_s)->text(), u"Città 1"_s);
        // Attachment name and description are shown in labels, not edit boxes.
        QCOMPARE(Etichetta(u"lblFile02"_s), u"contratto_1.pdf"_s);
        QCOMPARE(Etichetta(u"lblDesc02"_s), u"Contratto firmato"_s);
    }

    // Every archive failure while browsing shows the access error; the blank card never keeps the
    // stand-in position 0 that "next" starts from.
    void browsingArchiveFailure_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::newRow("first") << u"cmdPrimo"_s;
        QTest::newRow("previous") << u"cmdIndietro"_s;
        QTest::newRow("next") << u"cmdAvanti"_s;
        QTest::newRow("last") << u"cmdUltimo"_s;
    }

    void browsingArchiveFailure()
    {
        QFETCH(QString, pulsante);
        // A directory standing at the archive's path makes every attempt to open the archive fail.
        QVERIFY(QDir().mkdir(Archivio()));
        Clic(pulsante);
        // Exactly one error, with no extra information message.
        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Errore, Accesso()}}));
        QCOMPARE(m_card->Posizione(), QString());
    }

    // A position past the end (the archive shrank behind the program's back) goes back to the
    // last record and never reads or writes beyond it.
    void positionPastTheEnd()
    {
        // The card shows position 7 while only 2 records exist. "next" keeps 7; "previous" falls
        // back to 2, the last record, not to 6.
        Riempi(2);
        m_card->MostraScheda(7, Lavoratore(7));
        Clic(u"cmdAvanti"_s);
        QCOMPARE(m_card->Posizione(), u"7"_s);
        Clic(u"cmdIndietro"_s);
        QCOMPARE(m_card->Posizione(), u"2"_s);
        QCOMPARE(m_card->Scheda(), Lavoratore(2));

        m_card->MostraScheda(7, Lavoratore(7));
        // Saving at position 7 is refused with the access error. The archive stays exactly two
        // records long, so nothing was written at or past its end.
        Clic(u"cmdSalva"_s);
        QCOMPARE(Ultimo(), qMakePair(Tipo::Errore, Accesso()));
        QCOMPARE(QFileInfo(Archivio()).size(), 2 * TSchedaDipendente::Dimensione);
        QCOMPARE(m_card->Posizione(), u"7"_s);
    }

    // Photos are stored per position: 1 holds a valid red JPEG, 2 holds bytes that are not an
    // image, and 3 has no file. Both of the last two cases must give back the blank card's
    // placeholder.
    void photoOfPosition()
    {
        Riempi(3);
        QVERIFY(QDir().mkpath(FotoScheda::Cartella()));
        QVERIFY(Quadro(Qt::red).save(FotoScheda::Percorso(u"1"_s), "JPG"));
        QFile rotto(FotoScheda::Percorso(u"2"_s));
        QVERIFY(rotto.open(QIODevice::WriteOnly));
        rotto.write("non è una foto");
        rotto.close();
        const QImage segnaposto = m_card->Foto();

        Clic(u"cmdPrimo"_s);
        // The loaded photo keeps its full 200×120 size. Fitted to the 307-pixel-wide area, it
        // becomes 307×184, since 120 × 307 / 200 ≈ 184.2.
        QCOMPARE(m_card->Foto().size(), QSize(200, 120));
        QVERIFY(qRed(m_card->Foto().pixel(100, 60)) > 240);
        // The photo area shows it scaled to fit, proportions kept.
        QCOMPARE(W<QLabel>(u"imgFoto"_s)->pixmap().size(), QSize(307, 184));

        Clic(u"cmdAvanti"_s); // unreadable photo file
        QCOMPARE(m_card->Foto(), segnaposto);
        Clic(u"cmdAvanti"_s); // no photo file
        QCOMPARE(m_card->Foto(), segnaposto);
    }

    // The photo folder does not exist before the first browse; showing a record creates it.
    void photoFolderCreatedWhenMissing()
    {
        Riempi(4);
        QVERIFY(!QFileInfo::exists(FotoScheda::Cartella()));
        Clic(u"cmdUltimo"_s);
        QCOMPARE(m_card->Posizione(), u"4"_s);
        QVERIFY(QFileInfo(FotoScheda::Cartella()).isDir());
        // The position text is trimmed when the path is built, so " 4 " and "4" name the same
        // file, written with native separators.
        QCOMPARE(FotoScheda::Percorso(u" 4 "_s),
            QDir::toNativeSeparators(m_amb->cartella() + u"/Anagrafica/Scheda_Dipendente_4.jpg"_s));
    }

    // The required fields are checked in a fixed order: name, codice fiscale, mobile,
    // qualification, department. The first empty one gets the warning and the focus. The "all but
    // the name" row shows that the name is checked first even when every later field is filled.
    void mandatoryFields_data()
    {
        QTest::addColumn<QStringList>("riempiti");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("avviso");
        const QString inizio = u"Attenzione: per salvare la scheda è necessario indicare "_s;
        QTest::newRow("all empty") << QStringList() << u"txtDipendente"_s
                                   << inizio + u"cognome e nome del lavoratore."_s;
        QTest::newRow("all but the name")
            << QStringList {u"txtCodFisc"_s, u"txtCel"_s, u"txtQualifica"_s, u"txtReparto"_s}
            << u"txtDipendente"_s << inizio + u"cognome e nome del lavoratore."_s;
        QTest::newRow("name") << QStringList {u"txtDipendente"_s} << u"txtCodFisc"_s
                              << inizio + u"il codice fiscale del lavoratore."_s;
        QTest::newRow("name, cf") << QStringList {u"txtDipendente"_s, u"txtCodFisc"_s} << u"txtCel"_s
                                  << inizio + u"il numero di cellulare dal lavoratore."_s;
        QTest::newRow("name, cf, cel") << QStringList {u"txtDipendente"_s, u"txtCodFisc"_s, u"txtCel"_s}
                                       << u"txtQualifica"_s << inizio + u"la qualifica dal lavoratore."_s;
        QTest::newRow("all but department")
            << QStringList {u"txtDipendente"_s, u"txtCodFisc"_s, u"txtCel"_s, u"txtQualifica"_s}
            << u"txtReparto"_s << inizio + u"il reparto dal lavoratore."_s;
    }

    void mandatoryFields()
    {
        QFETCH(QStringList, riempiti);
        QFETCH(QString, campo);
        QFETCH(QString, avviso);
        // The mobile field accepts digits only, so "x" would be dropped there and leave it empty.
        for (const QString &nome : riempiti)
            QTest::keyClicks(Campo(nome), nome == u"txtCel"_s ? u"333"_s : u"x"_s);
        // A name made of blanks is no name.
        if (!riempiti.contains(u"txtDipendente"_s))
            QTest::keyClicks(Campo(u"txtDipendente"_s), u"   "_s);
        // A note typed on the card shows that a refused save leaves unrelated fields as they were.
        QTest::keyClicks(Campo(u"txtNote"_s), u"nota"_s);
        const TSchedaDipendente prima = m_card->Scheda();

        Clic(u"cmdSalva"_s);

        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Avviso, avviso}}));
        QCOMPARE(QApplication::focusWidget(), Campo(campo));
        QCOMPARE(m_card->Scheda(), prima);
        QCOMPARE(m_card->Posizione(), QString());
        // Nothing was written. A missing file also reports size 0, so this holds whether or not
        // the file exists.
        QCOMPARE(QFileInfo(Archivio()).size(), 0);
    }

    // The first save of a blank card appends a record and answers kInserita. A second save at that
    // position rewrites it in place and answers kModificata, keeping the record count at 1.
    void firstSaveThenRewrite()
    {
        ScriviSchedaCompleta();
        QTest::keyClicks(Campo(u"txtNote"_s), u"prima versione"_s);
        Clic(u"cmdSalva"_s);

        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Informazione, kInserita}}));
        QCOMPARE(m_card->Posizione(), u"1"_s);
        QCOMPARE(NumeroSchede(), 1);
        QCOMPARE(Letta(1), m_card->Scheda());
        QCOMPARE(Letta(1).CodFisc, u"BNCNNA85C41F205X"_s);
        // After a save, the focus sits on the hidden btnFocus rather than on any field.
        QCOMPARE(QApplication::focusWidget(), W(u"btnFocus"_s));
        // Screen readers are not sent to the invisible button that holds it.
        const QAccessibleInterface *accessibile = QAccessible::queryAccessibleInterface(W(u"btnFocus"_s));
        // Its accessible interface reports it as invisible with no role.
        QVERIFY(accessibile->state().invisible);
        QCOMPARE(accessibile->role(), QAccessible::NoRole);
        // CatenaTab lists the tab order, and the hidden button must not be part of it.
        QVERIFY(!CatenaTab(m_card.get()).contains(u"btnFocus"_s));
        // The placeholder is written as the photo of the new position.
        QImageReader foto(FotoScheda::Percorso(u"1"_s));
        // The new position's photo is a JPEG the size of the placeholder, 307×394.
        QCOMPARE(foto.format(), QByteArray("jpeg"));
        QCOMPARE(foto.size(), QSize(307, 394));

        // Cleared so the next check sees only the second save's message.
        m_amb->messaggi.clear();
        // Selecting everything first makes the typing replace the old note instead of adding to
        // it.
        Campo(u"txtNote"_s)->selectAll();
        QTest::keyClicks(Campo(u"txtNote"_s), u"seconda versione"_s);
        Clic(u"cmdSalva"_s);

        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Informazione, kModificata}}));
        QCOMPARE(m_card->Posizione(), u"1"_s);
        QCOMPARE(NumeroSchede(), 1);
        QCOMPARE(Letta(1).Note, u"seconda versione"_s);
    }

    // A save rewrites only its own record and keeps the photo that was loaded with the card.
    void rewriteKeepsPhotoAndOtherRecords()
    {
        // Record 2 gets a 64×48 photo before being put on the card. After the save, that file
        // still has 64×48, so the save did not replace it with the placeholder.
        Riempi(3);
        QVERIFY(QDir().mkpath(FotoScheda::Cartella()));
        QVERIFY(Quadro(Qt::blue, {64, 48}).save(FotoScheda::Percorso(u"2"_s), "JPG"));
        m_card->MostraScheda(2, Letta(2));
        // End moves the cursor after "Sala", so the typing appends and gives "Sala e cucina".
        QTest::keyClick(Campo(u"txtReparto"_s), Qt::Key_End);
        QTest::keyClicks(Campo(u"txtReparto"_s), u" e cucina"_s);
        Clic(u"cmdSalva"_s);

        QCOMPARE(Ultimo(), qMakePair(Tipo::Informazione, kModificata));
        QCOMPARE(NumeroSchede(), 3);
        QCOMPARE(Letta(1), Lavoratore(1));
        QCOMPARE(Letta(3), Lavoratore(3));
        QCOMPARE(Letta(2).Reparto, u"Sala e cucina"_s);
        QCOMPARE(Letta(2).File02, u"contratto_2.pdf"_s);
        QCOMPARE(QImageReader(FotoScheda::Percorso(u"2"_s)).size(), QSize(64, 48));
    }

    // Duplica keeps the fields, empties the position and the attachments, and puts the placeholder
    // picture back. Saving then appends the copy as record 2. The original's photo bytes are kept
    // so the test can prove record 1's photo was not touched.
    void duplicateThenSave()
    {
        Riempi(1);
        QVERIFY(QDir().mkpath(FotoScheda::Cartella()));
        QVERIFY(Quadro(Qt::green, {80, 60}).save(FotoScheda::Percorso(u"1"_s), "JPG"));
        // If the file cannot be opened, the result is empty, and the final comparison would then
        // fail.
        const QByteArray fotoOriginale = [] {
            QFile f(FotoScheda::Percorso(u"1"_s));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        Clic(u"cmdPrimo"_s);
        QCOMPARE(m_card->Foto().size(), QSize(80, 60));

        Clic(u"cmdDuplica"_s);
        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Informazione, kDuplicata}}));
        QCOMPARE(m_card->Posizione(), QString());
        QCOMPARE(QApplication::focusWidget(), Campo(u"txtDipendente"_s));
        QCOMPARE(m_card->Foto().size(), QSize(307, 394));
        QCOMPARE(Etichetta(u"lblFile02"_s), QString());
        QCOMPARE(Etichetta(u"lblDesc02"_s), QString());
        QCOMPARE(Campo(u"txtCodFisc"_s)->text(), Lavoratore(1).CodFisc);

        m_amb->messaggi.clear();
        Clic(u"cmdSalva"_s);
        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Informazione, kInserita}}));
        QCOMPARE(m_card->Posizione(), u"2"_s);
        QCOMPARE(NumeroSchede(), 2);
        TSchedaDipendente atteso = Lavoratore(1);
        atteso.File02.clear();
        atteso.Desc02.clear();
        QCOMPARE(Letta(2), atteso);
        QCOMPARE(Letta(1), Lavoratore(1));
        QCOMPARE(QImageReader(FotoScheda::Percorso(u"2"_s)).size(), QSize(307, 394));
        QFile f(FotoScheda::Percorso(u"1"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), fotoOriginale);
    }

    // A card with no position cannot be duplicated; the typed name and the empty position stay as
    // they were.
    void duplicateBlankCardRefused()
    {
        QTest::keyClicks(Campo(u"txtDipendente"_s), u"Verdi"_s);
        Clic(u"cmdDuplica"_s);
        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Avviso, kNoDuplica}}));
        QCOMPARE(Campo(u"txtDipendente"_s)->text(), u"Verdi"_s);
        QCOMPARE(m_card->Posizione(), QString());
    }

    // The check on File02 makes sure there is an attachment for Nuovo to clear. Nuovo clears the
    // card without any message.
    void newClearsTheCard()
    {
        Riempi(1);
        Clic(u"cmdPrimo"_s);
        QVERIFY(!m_card->Scheda().File02.isEmpty());
        Clic(u"cmdNuovo"_s);
        QCOMPARE(m_card->Scheda(), TSchedaDipendente());
        QCOMPARE(m_card->Posizione(), QString());
        QCOMPARE(QApplication::focusWidget(), Campo(u"txtDipendente"_s));
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // The invisible button that takes the focus during a save tidies the name when clicked.
    void focusButtonTrimsTheName()
    {
        // The button never takes focus by itself; click() fires it directly. Doing so trims the
        // blanks around the name.
        auto *b = W<QPushButton>(u"btnFocus"_s);
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QTest::keyClicks(Campo(u"txtDipendente"_s), u"  Rossi Mario  "_s);
        b->click();
        QCOMPARE(Campo(u"txtDipendente"_s)->text(), u"Rossi Mario"_s);
    }

    // A save the archive refuses leaves the card as typed, with its former position, so the user
    // can try again.
    void saveArchiveFailure()
    {
        // A refused save keeps the typed card and its empty position. No photo file appears for
        // position 1.
        ScriviSchedaCompleta();
        QVERIFY(QDir().mkdir(Archivio()));
        const TSchedaDipendente prima = m_card->Scheda();
        Clic(u"cmdSalva"_s);
        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Errore, Accesso()}}));
        QCOMPARE(m_card->Posizione(), QString());
        QCOMPARE(m_card->Scheda(), prima);
        QVERIFY(!QFileInfo::exists(FotoScheda::Percorso(u"1"_s)));
    }

    // The archive wait is shortened to 100 ms so the card gives up quickly while another handle
    // holds the lock. It is set to 5000 ms again once the block has ended.
    void saveWhileAnotherComputerHoldsTheArchive()
    {
        ScriviSchedaCompleta();
        QCOMPARE(NumeroSchede(), 0);
        FileRecord::ImpostaAttesa(std::chrono::milliseconds(100));
        {
            // Another copy of the program in the middle of a save holds the archive.
            FileNativo::File altro;
            // The other handle takes the lock without waiting, so the card's save meets a lock
            // that is already held. The lock lasts until `altro` is destroyed at the end of the
            // block.
            QVERIFY(altro.Apri(FileRecord::PercorsoNativo(Archivio()), true, false));
            QCOMPARE(altro.Blocca(true, std::chrono::milliseconds(0)), FileNativo::EsitoBlocco::Ottenuto);
            Clic(u"cmdSalva"_s);
        }
        FileRecord::ImpostaAttesa(std::chrono::milliseconds(5000));
        // The busy text is appended to the access error after another "\n\r\n\r" separator.
        QCOMPARE(m_amb->messaggi,
            (QList<QPair<Tipo, QString>> {{Tipo::Errore,
                Accesso()
                    + u"\n\r\n\rL'archivio è in uso da un altro computer: attendere qualche istante e riprovare."_s}}));
        QCOMPARE(m_card->Posizione(), QString());
        QCOMPARE(NumeroSchede(), 0);

        // Once the other save is done, saving again goes through.
        m_amb->messaggi.clear();
        // `altro` has gone out of scope, so the lock is no longer held and the same card saves as
        // record 1.
        Clic(u"cmdSalva"_s);
        QCOMPARE(Ultimo(), qMakePair(Tipo::Informazione, kInserita));
        QCOMPARE(m_card->Posizione(), u"1"_s);
        QCOMPARE(Letta(1).Dipendente, u"Bianchi Anna"_s);
    }

    // The record is saved even when its photo cannot be written; the picture stays on the card and
    // the user is told, so that it is not silently lost.
    void photoWriteFailureKeepsPicture()
    {
        // Loads record 1 with a 90×70 photo, then makes the photo path a directory that holds a
        // child, so writing the photo file fails.
        Riempi(1);
        QVERIFY(QDir().mkpath(FotoScheda::Cartella()));
        QVERIFY(Quadro(Qt::red, {90, 70}).save(FotoScheda::Percorso(u"1"_s), "JPG"));
        Clic(u"cmdPrimo"_s);
        QCOMPARE(m_card->Foto().size(), QSize(90, 70));
        // Something that is not a file now stands where the photo goes.
        QVERIFY(QFile::remove(FotoScheda::Percorso(u"1"_s)));
        QVERIFY(QDir().mkpath(FotoScheda::Percorso(u"1"_s) + u"/x"_s));
        QTest::keyClick(Campo(u"txtNote"_s), Qt::Key_End);
        QTest::keyClicks(Campo(u"txtNote"_s), u"modificata"_s);

        Clic(u"cmdSalva"_s);

        // Two messages, in this order: the photo warning, then the ordinary rewrite notice. Only
        // the warning's start is compared.
        QCOMPARE(m_amb->messaggi.size(), 2);
        QCOMPARE(m_amb->messaggi[0].first, Tipo::Avviso);
        QVERIFY(m_amb->messaggi[0].second.startsWith(
            u"Attenzione: la scheda è stata salvata in archivio, ma non è stato possibile scrivere il file della foto."_s));
        QCOMPARE(m_amb->messaggi[1], qMakePair(Tipo::Informazione, kModificata));
        // End, then typing, appends with no space: the original note followed by "modificata".
        QCOMPARE(Letta(1).Note, Lavoratore(1).Note + u"modificata"_s);
        // The picture on the card is still the 90×70 one loaded before the save.
        QCOMPARE(m_card->Foto().size(), QSize(90, 70));
    }

    // Return and Enter are alternated: Return on even steps, Enter on odd ones. Each key moves the
    // focus to the next field in record order, and the last field wraps around to the first. The
    // typed text is unchanged and no message appears, so Enter does not save.
    void enterChain()
    {
        QLineEdit *primo = Campo(u"txtDipendente"_s);
        primo->setFocus();
        QTest::keyClicks(primo, u"Neri"_s);
        QStringList visitati;
        for (int i = 0; i < kCampi.size(); ++i) {
            auto *corrente = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(corrente);
            QTest::keyClick(corrente, i % 2 ? Qt::Key_Enter : Qt::Key_Return);
            visitati.append(QApplication::focusWidget()->objectName());
        }
        // The expected order is the 24 fields after the first, then the first field again.
        QStringList atteso = kCampi.mid(1);
        atteso.append(u"txtDipendente"_s);
        QCOMPARE(visitati, atteso);
        QCOMPARE(primo->text(), u"Neri"_s);
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    void typingFilters_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("risultato");
        // Digits only: "+39 333-12a4" keeps 3,9,3,3,3,1,2,4.
        QTest::newRow("cel digits only") << u"txtCel"_s << u"+39 333-12a4"_s << u"39333124"_s;
        QTest::newRow("partita iva digits only")
            << u"txtPartitaIva"_s << u"IT 0123,4567.89"_s << u"0123456789"_s;
        QTest::newRow("codice fiscale upper case")
            << u"txtCodFisc"_s << u"rssmra80a01h501u"_s << u"RSSMRA80A01H501U"_s;
        // Typed blanks are dropped and letters upper-cased: "  rss " becomes "RSS".
        QTest::newRow("codice fiscale trimmed") << u"txtCodFisc"_s << u"  rss "_s << u"RSS"_s;
        QTest::newRow("sex upper case") << u"txtSesso"_s << u" f"_s << u"F"_s;
        // A blank typed at the end goes at once, so it cannot stay between two characters either.
        QTest::newRow("iban, accents kept") << u"txtIban"_s << u"it60 xà"_s << u"IT60Xà"_s;
        QTest::newRow("email trimmed, case kept")
            << u"txtEmail"_s << u" Mario.Rossi@example.com "_s << u"Mario.Rossi@example.com"_s;
        // A field with no filter keeps leading, inner and trailing blanks.
        QTest::newRow("other fields untouched") << u"txtNote"_s << u" a b "_s << u" a b "_s;
    }

    void typingFilters()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitato);
        QFETCH(QString, risultato);
        QLineEdit *e = Campo(campo);
        e->setFocus();
        // Digita types into the focused field.
        Digita(e, digitato);
        QCOMPARE(e->text(), risultato);
    }

    // The digits-only fields still let the user correct what was typed.
    void digitsOnlyEditingKeys_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::newRow("cel") << u"txtCel"_s;
        QTest::newRow("partita iva") << u"txtPartitaIva"_s;
    }

    // Trace: with "12345" typed, two Left presses put the cursor after "123". Backspace removes
    // "3", giving "1245" with the cursor after "12". Delete removes "4", giving "125". Right moves
    // past "5", and "9" gives "1259". The last step shows that Home was swallowed too: "0" still
    // lands at the end.
    void digitsOnlyEditingKeys()
    {
        QFETCH(QString, campo);
        QLineEdit *e = Campo(campo);
        e->setFocus();
        QTest::keyClicks(e, u"12345"_s);
        QTest::keyClick(e, Qt::Key_Left);
        QTest::keyClick(e, Qt::Key_Left);
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), u"1245"_s);
        QTest::keyClick(e, Qt::Key_Delete);
        QCOMPARE(e->text(), u"125"_s);
        QTest::keyClick(e, Qt::Key_Right);
        QTest::keyClick(e, Qt::Key_9);
        QCOMPARE(e->text(), u"1259"_s);
        // Home, a letter with Shift, paste: swallowed.
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClick(e, Qt::Key_A, Qt::ShiftModifier);
        QApplication::clipboard()->setText(u"abc"_s);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_0);
        QCOMPARE(e->text(), u"12590"_s);
    }

    // Compares the fill colour 6 pixels in from the right edge and the border colour on the top
    // row. Focus changes the fill and leaves the border alone. Moving the focus to another field
    // restores the fill.
    void focusColours()
    {
        QLineEdit *e = Campo(u"txtNazione"_s);
        // grab() renders the widget as it currently looks, including the focus styling.
        const auto colore = [e](QPoint p) { return e->grab().toImage().pixelColor(p); };
        const QPoint dentro(e->width() - 6, e->height() / 2);
        QCOMPARE(colore(dentro), QColor(0xF0, 0xF8, 0xFF));
        QCOMPARE(colore({e->width() / 2, 0}), QColor(0x87, 0xCE, 0xEB));
        e->setFocus();
        QCOMPARE(colore(dentro), QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(colore({e->width() / 2, 0}), QColor(0x87, 0xCE, 0xEB));
        Campo(u"txtCap"_s)->setFocus();
        QCOMPARE(colore(dentro), QColor(0xF0, 0xF8, 0xFF));
    }

    // The card's field colours stay on the card: an edit box of a window opened from it (the
    // register's find field, the name box of a file dialog) keeps the default look with the focus.
    void focusColoursStayOnTheCard()
    {
        // The dialog is a child of the card, so it would inherit any style set on the card. The
        // focused edit box must still be filled with its palette's Base colour.
        QDialog figlia(m_card.get());
        auto *campo = new QLineEdit(&figlia);
        campo->setObjectName(u"txtTrova"_s);
        campo->setGeometry(10, 10, 200, 30);
        figlia.resize(220, 50);
        figlia.show();
        QVERIFY(QTest::qWaitForWindowExposed(&figlia));
        // The dialog must be the active window before its field can take the focus.
        QApplication::setActiveWindow(&figlia);
        campo->setFocus();
        // Waits until the focus change has been processed before the picture is taken.
        QTRY_VERIFY(campo->hasFocus());
        const QColor dentro = campo->grab().toImage().pixelColor(campo->width() - 6, campo->height() / 2);
        QCOMPARE(dentro, campo->palette().color(QPalette::Base));
    }

    // The expected target includes the surrounding double quotes. An empty address still opens a
    // bare "mailto:".
    void email_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<QString>("aperto");
        QTest::newRow("address") << u"mario.rossi@example.com"_s << u"\"mailto:mario.rossi@example.com\""_s;
        QTest::newRow("empty") << QString() << u"\"mailto:\""_s;
    }

    void email()
    {
        QFETCH(QString, indirizzo);
        QFETCH(QString, aperto);
        QTest::keyClicks(Campo(u"txtEmail"_s), indirizzo);
        Clic(u"btnEmail"_s);
        QCOMPARE(m_amb->aperti, QStringList {aperto});
    }

    // The work register opens only for a saved card with a name and a codice fiscale, checked in
    // this order.
    void registerRefused_data()
    {
        // The conditions are checked in a fixed order: saved card first, then name, then codice
        // fiscale. An unsaved card with no name gets the "save first" warning, and the focus stays
        // where it was.
        QTest::addColumn<bool>("salvata");
        QTest::addColumn<QString>("svuota");
        QTest::addColumn<QString>("avviso");
        QTest::addColumn<QString>("fuoco");
        QTest::newRow("not saved")
            << false << QString()
            << u"Attenzione: la registrazione delle prestazioni lavorative può avvenire "
               u"soltanto dopo aver salvato la scheda del lavoratore."_s
            << u"txtNote"_s;
        QTest::newRow("not saved, no name either")
            << false << u"txtDipendente"_s
            << u"Attenzione: la registrazione delle prestazioni lavorative può avvenire soltanto dopo aver "
               u"salvato la scheda del lavoratore."_s
            << u"txtNote"_s;
        QTest::newRow("no name")
            << true << u"txtDipendente"_s
            << u"Attenzione: per registrare le prestazioni lavorative è necessario indicare "
               u"il nome del lavoratore."_s
            << u"txtDipendente"_s;
        QTest::newRow("no codice fiscale") << true << u"txtCodFisc"_s
                                           << u"Attenzione: per registrare le prestazioni lavorative è "
                                              u"necessario indicare il codice fiscale "
                                              u"del lavoratore."_s
                                           << u"txtCodFisc"_s;
    }

    void registerRefused()
    {
        QFETCH(bool, salvata);
        QFETCH(QString, svuota);
        QFETCH(QString, avviso);
        QFETCH(QString, fuoco);
        Riempi(1);
        // A saved card is record 1 loaded by "first"; an unsaved one is typed with no archive
        // position.
        if (salvata)
            Clic(u"cmdPrimo"_s);
        else
            ScriviSchedaCompleta();
        if (!svuota.isEmpty()) {
            Campo(svuota)->selectAll();
            // Select all, then Space, replaces the field with a single blank, which must count as
            // empty.
            QTest::keyClick(Campo(svuota), Qt::Key_Space); // blanks only count as empty
        }
        Campo(u"txtNote"_s)->setFocus();
        Clic(u"btnLavori"_s);
        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Avviso, avviso}}));
        QCOMPARE(QApplication::focusWidget(), Campo(fuoco));
        // No register archive is created when opening is refused.
        QVERIFY(!QFileInfo::exists(m_amb->percorso(u"Archivio_Lavori"_s)));
    }

    // "Trova" opens the search for the card; opening a result puts that record, its position and
    // its attachments on the card.
    void searchPutsTheChosenCardOnTheCard()
    {
        // Uses its own timer because it drives the search screen further than SulloSchermoModale
        // allows. A lower-case query returns exactly one of the three records. A single click
        // selects the row and a double click opens it, which closes the screen. processEvents lets
        // the view lay out the new rows before visualRect is asked for their position.
        Riempi(3);
        QString marcatore;
        bool aperta = false;
        QTimer attesa;
        attesa.setInterval(10);
        connect(&attesa, &QTimer::timeout, &attesa, [&] {
            QWidget *modale = QApplication::activeModalWidget();
            if (!modale)
                return;
            attesa.stop();
            aperta = true;
            QCOMPARE(modale->metaObject()->className(), "TfrmTrovaDipendenti");
            marcatore = modale->findChild<QLabel *>(u"lblMemory"_s)->text();
            QTest::keyClicks(modale->findChild<QLineEdit *>(u"txtDipendente"_s), u"lavoratore 2"_s);
            QTest::mouseClick(modale->findChild<QPushButton *>(u"btnCerca"_s), Qt::LeftButton);
            auto *lista = modale->findChild<QAbstractItemView *>(u"lstRecords"_s);
            QCOMPARE(lista->model()->rowCount(), 1);
            QCoreApplication::processEvents();
            const QPoint punto = lista->visualRect(lista->model()->index(0, 0)).center();
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, punto);
        });
        attesa.start();
        Clic(u"cmdTrova"_s);
        QVERIFY(aperta);
        QVERIFY(!QApplication::activeModalWidget());
        // The search screen's marker label reads "dipendenti" when it is opened from this card.
        QCOMPARE(marcatore, u"dipendenti"_s);
        QCOMPARE(Etichetta(u"lblPosizione"_s), u"2"_s);
        QCOMPARE(Campo(u"txtDipendente"_s)->text(), u"Lavoratore 2"_s);
        QCOMPARE(m_card->Scheda(), Lavoratore(2));
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // The help button opens the help viewer on the card's topic.
    void helpOpensOnTheCardTopic()
    {
        // The help viewer's title must match the card's help topic.
        QString titolo;
        SulloSchermoModale(u"cmdGuida"_s, [&](QWidget *modale) {
            QCOMPARE(modale->metaObject()->className(), "TfrmGuida");
            titolo = modale->findChild<QLabel *>(u"lblTitolo"_s)->text();
        });
        QCOMPARE(titolo, TestiGuida::Dipendenti().titolo);
    }

    // The register shows the worker as the card stands on screen, saved or not.
    void registerOpens()
    {
        // The name is changed after loading and not saved. The register's title must use the text
        // on screen, "Lavoratore 1 Bis".
        Riempi(1);
        Clic(u"cmdPrimo"_s);
        QTest::keyClick(Campo(u"txtDipendente"_s), Qt::Key_End);
        QTest::keyClicks(Campo(u"txtDipendente"_s), u" Bis"_s);
        QString titolo;
        SulloSchermoModale(u"btnLavori"_s, [&](QWidget *modale) {
            QCOMPARE(modale->metaObject()->className(), "TfrmLavori_Svolti");
            titolo = modale->findChild<QLabel *>(u"lblTitolo"_s)->text();
        });
        QCOMPARE(titolo, u"Registro prestazioni lavorative di Lavoratore 1 Bis"_s);
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // The codice fiscale button chooses its screen by content: eleven digits open the partita IVA
    // check instead, with the number in its own field.
    void checkScreens_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QByteArray>("schermata");
        QTest::addColumn<QString>("campoSchermata");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("codice fiscale")
            << u"btnCodFisc"_s << u"txtCodFisc"_s << u"rssmra80a01h501u"_s << QByteArray("TfrmCodFisc")
            << u"txtCodFisc"_s << u"RSSMRA80A01H501U"_s;
        QTest::newRow("digits in the codice fiscale field")
            << u"btnCodFisc"_s << u"txtCodFisc"_s << u"01234567890"_s << QByteArray("TfrmPartitaIva")
            << u"txtPartitaIva"_s << u"01234567890"_s;
        QTest::newRow("iban") << u"btnIban"_s << u"txtIban"_s << u"it60x0542811101000000123456"_s
                              << QByteArray("TfrmIban") << u"txtIban"_s << u"IT60X0542811101000000123456"_s;
        QTest::newRow("partita iva") << u"btnPartitaIva"_s << u"txtPartitaIva"_s << u"01234567890"_s
                                     << QByteArray("TfrmPartitaIva") << u"txtPartitaIva"_s
                                     << u"01234567890"_s;
    }

    // Each check button opens its screen with the card's field as it stands, saved or not.
    void checkScreens()
    {
        QFETCH(QString, pulsante);
        QFETCH(QString, campo);
        QFETCH(QString, digitato);
        QFETCH(QByteArray, schermata);
        QFETCH(QString, campoSchermata);
        QFETCH(QString, mostrato);
        // The text is typed but never saved; the screen must receive it as typed, after the
        // field's filters have run.
        QTest::keyClicks(Campo(campo), digitato);
        QString visto;
        SulloSchermoModale(pulsante, [&](QWidget *modale) {
            QCOMPARE(QByteArray(modale->metaObject()->className()), schermata);
            visto = modale->findChild<QLineEdit *>(campoSchermata)->text();
        });
        QCOMPARE(visto, mostrato);
    }

    // Each row's tag is also the button's object name; every button is expected to be enabled.
    void hints_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("suggerimento");
        QTest::addColumn<bool>("attivo");
        const auto riga = [](const char *nome, const QString &testo, bool attivo) {
            QTest::newRow(nome) << QString::fromLatin1(nome) << testo << attivo;
        };
        riga("cmdNuovo", u"Prepara la schermata per l'inserimento di una nuova scheda."_s, true);
        riga("cmdDuplica",
            u"Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti."_s,
            true);
        riga("cmdSalva", u"Salva la scheda in archivio."_s, true);
        riga("cmdTrova", u"Trova una scheda in archivio."_s, true);
        riga("cmdFile", u"Allega file alla scheda."_s, true);
        riga("cmdStampa", u"Stampa la scheda."_s, true);
        riga("cmdAnteprima", u"Visualizza l'anteprima di stampa della scheda."_s, true);
        riga("cmdPrimo", u"Visualizza la prima scheda in archivio."_s, true);
        riga("cmdIndietro", u"Visualizza la scheda precedente in archivio."_s, true);
        riga("cmdAvanti", u"Visualizza la scheda successiva in archivio."_s, true);
        riga("cmdUltimo", u"Visualizza l'ultima scheda in archivio."_s, true);
        riga("cmdSlideshow", u"Esegui lo slide show."_s, true);
        riga("cmdGuida", u"Visualizza la guida."_s, true);
        riga("cmdEsci", u"Esci da questa schermata di lavoro."_s, true);
        riga("btnCaricaFoto", u"Carica una foto esistente."_s, true);
        riga("btnWebcam", u"Cattura la foto con una webcam."_s, true);
        riga("btnSalvaFoto", u"Salva la foto su disco."_s, true);
        riga("btnCancFoto", u"Cancella la foto."_s, true);
        riga("btnZoomFoto", u"Visualizza la foto nelle sue dimensioni reali."_s, true);
        riga("btnCodFisc", u"Controlla il codice fiscale."_s, true);
        riga("btnPartitaIva", u"Controlla il numero di partita IVA."_s, true);
        riga("btnIban", u"Controlla l'IBAN."_s, true);
        riga("btnEmail", u"Invia una e-mail all'indirizzo indicato."_s, true);
        riga("btnLavori", u"Registra le prestazioni svolte dal lavoratore."_s, true);
    }

    // Each button, enabled or still waiting for its screen, writes its hint when the mouse enters
    // it; an edit box or a label keeps the hint; the card's background empties it.
    void hints()
    {
        QFETCH(QString, pulsante);
        QFETCH(QString, suggerimento);
        QFETCH(bool, attivo);
        auto *b = W<QToolButton>(pulsante);
        QCOMPARE(b->isEnabled(), attivo);
        QVERIFY(!b->icon().isNull());
        QCOMPARE(b->accessibleDescription(), suggerimento);
        QVERIFY(!b->accessibleName().isEmpty());

        QWidget *contenuto = W(u"panContainer"_s);
        // mouseMove takes coordinates relative to the card, so each point is mapped from the
        // target widget to the card.
        const auto muovi
            = [&](QWidget *w, QPoint p) { QTest::mouseMove(m_card.get(), w->mapTo(m_card.get(), p)); };
        // A point on the field area's background, which empties the hint.
        muovi(W(u"shpSfondo"_s), {300, 4}); // background of the field area
        QCOMPARE(Etichetta(u"panInfo"_s), QString());
        // The button's hint is written to panInfo and also stands as its accessible description.
        muovi(b, b->rect().center());
        QCOMPARE(Etichetta(u"panInfo"_s), suggerimento);
        muovi(Campo(u"txtNote"_s), {10, 10});
        QCOMPARE(Etichetta(u"panInfo"_s), suggerimento);
        muovi(W(u"lblDipendente"_s), {5, 5});
        QCOMPARE(Etichetta(u"panInfo"_s), suggerimento);
        muovi(W(u"panInfo"_s), {5, 5});
        QCOMPARE(Etichetta(u"panInfo"_s), suggerimento);
        muovi(contenuto, {2, 2});
        QCOMPARE(Etichetta(u"panInfo"_s), QString());
    }

    // A QEnterEvent alone keeps the starting text; the first real move over the background empties
    // it.
    void startingTextStaysUnderAPointerAtRest()
    {
        // The card appearing under a pointer that does not move: its background gets an enter only.
        QWidget *sfondo = W(u"shpSfondo"_s);
        const QPointF punto(300, 4);
        // The local, window and global positions are all derived from the same point on the
        // background.
        QEnterEvent entra(punto, sfondo->mapTo(m_card.get(), punto), sfondo->mapToGlobal(punto));
        QApplication::sendEvent(sfondo, &entra);
        QCOMPARE(Etichetta(u"panInfo"_s), u"Pronto per archiviare una nuova scheda..."_s);
        QTest::mouseMove(m_card.get(), sfondo->mapTo(m_card.get(), QPoint(300, 6)));
        QCOMPARE(Etichetta(u"panInfo"_s), QString());
    }

    // The card itself heads the list; the rest are background elements inside it.
    void hintEmptiedByEachBackground_data()
    {
        QTest::addColumn<QString>("sfondo");
        for (const char *nome : {"TfrmDipendenti", "panContainer", "shpContainer", "shpNuovo", "shpStampa",
                 "shpAnteprima", "shpRecord", "shpRiepiloghi", "shpEsci", "shpSezione01", "shpSfondo",
                 "shpFoto", "imgFoto", "bkgPulsantiFoto"})
            QTest::newRow(nome) << QString::fromLatin1(nome);
    }

    void hintEmptiedByEachBackground()
    {
        QFETCH(QString, sfondo);
        QWidget *w = sfondo == u"TfrmDipendenti"_s ? m_card.get() : W(sfondo);
        // What childAt() gives for a point of the element itself.
        QWidget *atteso = w == m_card.get() ? nullptr : w;
        // A point of the element that no control covers.
        QPoint libero(-1, -1);
        // Scans the element's inner rows and columns, skipping the 1-pixel edge, for a point where
        // childAt() returns the element itself. For the card, that is nullptr, the value childAt()
        // gives where no child lies. The inner break ends a row, and the outer condition stops the
        // scan once a point is found.
        for (int y = 1; y < w->height() - 1 && libero.x() < 0; ++y)
            for (int x = 1; x < w->width() - 1; ++x)
                if (m_card->childAt(w->mapTo(m_card.get(), QPoint(x, y))) == atteso) {
                    libero = {x, y};
                    break;
                }
        // Fails if every inner point of the element is covered by other controls.
        QVERIFY(libero.x() >= 0);
        auto *salva = W<QToolButton>(u"cmdSalva"_s);
        // Hovering over Salva first puts a hint in panInfo, so emptying it on the background is a
        // real change.
        QTest::mouseMove(m_card.get(), salva->mapTo(m_card.get(), salva->rect().center()));
        QCOMPARE(Etichetta(u"panInfo"_s), salva->statusTip());
        QTest::mouseMove(m_card.get(), w->mapTo(m_card.get(), libero));
        QCOMPARE(Etichetta(u"panInfo"_s), QString());
    }

    // A modal screen opened and closed over the card leaves record 1 on it. Hiding and showing the
    // card again resets it to blank, with the placeholder picture.
    void blankEachTimeShownButNotAfterAModalScreen()
    {
        Riempi(1);
        Clic(u"cmdPrimo"_s);

        QDialog modale(m_card.get());
        // The zero-delay timer fires once exec() is running and accepts the dialog right away.
        QTimer::singleShot(0, &modale, &QDialog::accept);
        modale.exec();
        QCOMPARE(m_card->Posizione(), u"1"_s);
        QCOMPARE(m_card->Scheda(), Lavoratore(1));

        m_card->hide();
        m_card->show();
        QCOMPARE(m_card->Posizione(), QString());
        QCOMPARE(m_card->Scheda(), TSchedaDipendente());
        QCOMPARE(m_card->Foto().size(), QSize(307, 394));
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("conPulsante");
        QTest::newRow("cmdEsci") << true;
        QTest::newRow("window closed") << false;
    }

    void leaving()
    {
        QFETCH(bool, conPulsante);
        // The chiusa signal must be emitted exactly once, whether the user presses Esci or the
        // window is closed. The unsaved name is dropped without a question, and no archive file is
        // created.
        QSignalSpy chiusa(m_card.get(), &TfrmDipendenti::chiusa);
        QTest::keyClicks(Campo(u"txtDipendente"_s), u"non salvato"_s);
        if (conPulsante)
            Clic(u"cmdEsci"_s);
        else
            m_card->close();
        QCOMPARE(chiusa.size(), 1);
        QVERIFY(!m_card->isVisible());
        QVERIFY(m_amb->messaggi.isEmpty());
        QVERIFY(!QFileInfo::exists(Archivio()));
    }

    // A picture of the card with a worker on it, for a look by eye (ORVALDA_GRAB_DIR).
    void picture()
    {
        // Fills every field, so the picture shows the card fully populated.
        TSchedaDipendente s = Lavoratore(3);
        s.Dipendente = u"Bianchi Anna Maria"_s;
        s.DataNasc = u"01/03/1985"_s;
        s.Cittadinanza = u"Italiana"_s;
        s.LuogoNasc = u"Milano"_s;
        s.Indirizzo = u"Via Garibaldi 12"_s;
        s.Citta = u"Como"_s;
        s.Cap = u"22100"_s;
        s.Nazione = u"Italia"_s;
        s.Civile = u"Nubile"_s;
        s.PartitaIva = u"01234567890"_s;
        s.Studio = u"Diploma alberghiero"_s;
        s.Lingue = u"Inglese, tedesco"_s;
        s.Email = u"anna.bianchi@example.com"_s;
        s.Tel = u"031 123456"_s;
        s.Disponibilita = u"Fine settimana e serate"_s;
        s.Mansioni = u"Servizio ai tavoli, cassa"_s;
        s.Iban = u"IT60X0542811101000000123456"_s;
        s.DataAss = u"15/05/2023"_s;
        s.Retribuzione = u"12,50 euro l'ora"_s;
        // A portrait-shaped photo, wider in proportion than the photo area.
        QImage foto(480, 560, QImage::Format_RGB32);
        // At 480×560, fitting the photo is limited by width: 560 × 307 / 480 ≈ 358 rows, less than
        // the area's 394.
        QPainter p(&foto);
        QLinearGradient sfondo(0, 0, 0, 560);
        sfondo.setColorAt(0, QColor(0x9c, 0xb8, 0xd4));
        sfondo.setColorAt(1, QColor(0xe8, 0xd8, 0xc0));
        p.fillRect(foto.rect(), sfondo);
        p.setBrush(QColor(0x6b, 0x4f, 0x3a));
        p.drawEllipse(QPoint(240, 220), 95, 120);
        p.drawEllipse(QRect(80, 360, 320, 320));
        p.end();
        QVERIFY(QDir().mkpath(FotoScheda::Cartella()));
        // Saved under position 3, so showing record 3 loads it. Foto() returns the full 480×560
        // image, not the scaled one.
        QVERIFY(foto.save(FotoScheda::Percorso(u"3"_s), "JPG"));

        m_card->MostraScheda(3, s);
        QCOMPARE(m_card->Foto().size(), foto.size());
        // A focused field and a hovered Salva put the focus colours and a hint into the picture.
        Campo(u"txtCittadinanza"_s)->setFocus();
        auto *b = W<QToolButton>(u"cmdSalva"_s);
        QTest::mouseMove(m_card.get(), b->mapTo(m_card.get(), b->rect().center()));
        SalvaSchermata(m_card.get(), u"tfrmdipendenti"_s);
        QCOMPARE(Etichetta(u"lblPosizione"_s), u"3"_s);
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstTfrmDipendenti)
#include "tst_tfrmdipendenti.moc"
