/*
 * Drives the webcam capture screen through its own widgets, with a test frame source and a
 * file-dialog responder installed in init, so no camera or real dialog is needed unless a test
 * clears the factory. Each test builds a screen, clicks buttons by object name and checks the live
 * and captured VistaFoto pictures, the recorded save requests and the messages the environment
 * collects. Frames arrive from the source's thread, so the helpers wait for the live picture to
 * change instead of sleeping a fixed time. The last tests open the screen modally from the
 * employee card through SuModale and check import, centring and cancelling.
 */
#include "archive/archiviodipendenti.h"
#include "card/tfrmdipendenti.h"
#include "photo/aperturawebcam.h"
#include "photo/fotocameraqt.h"
#include "photo/fotoscheda.h"
#include "photo/tfrmwebcam.h"
#include "photo/vistafoto.h"
#include "services/dialoghifile.h"
#include "sorgenteprova.h"
#include "support/ambiente.h"
#include "support/modale.h"

#include <QCameraDevice>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// Expected warning after a failed save, compared exactly with the collected message, so its
// "\n\r\n\r" breaks must match character for character.
const QString kSalvataggioFallito
    = u"Attenzione: il sistema non permette di salvare la foto nel file indicato.\n\r\n\rAccertarsi di "
      u"possedere i privilegi di scrittura nella cartella scelta."_s;

// The colour in the middle of a picture.
QColor Centro(const QImage &img)
{
    // Integer halves pick the pixel: a 366 by 274 picture gives pixel (183, 137).
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

// True when each channel differs by at most 6: (100, 50, 20) and (106, 44, 20) are near, (107, 50,
// 20) is not. JPEG saving is lossy, so saved pictures are checked against the captured one this
// way, not exactly.
bool Vicini(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
}

} // namespace

class TstWebcam : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and released in cleanup; its messaggi list gathers the messages screens
    // show, cartella is its folder and percorso builds paths inside it.
    std::unique_ptr<AmbienteProva> m_amb;
    // The source of the screen built last; owned by that screen.
    SorgenteProva *m_sorgente = nullptr;
    // Handed to each SorgenteProva the factory makes; a test sets it false before building a
    // screen for the no-camera case.
    bool m_camera = true;
    // Every file-dialog request made during the test, in order, as recorded by the responder from
    // init.
    QList<DialoghiFile::Richiesta> m_richieste;
    // What the responder answers to every request; init clears it, and cancelledSaveDoesNothing
    // leaves it so, expecting no file to be written.
    QString m_risposta;

    // Looks the child up by object name and type; a missing control stops the whole run with
    // qFatal and names it, rather than crashing later on a null pointer.
    template<typename T = QWidget>
    static T *W(QWidget *schermo, const QString &nome)
    {
        T *w = schermo->findChild<T *>(nome);
        if (!w)
            qFatal("missing control %s", qPrintable(nome));
        return w;
    }
    static void Clic(QWidget *schermo, const QString &nome)
    {
        // Goes through W<QPushButton>, so the named control must be a push button.
        QTest::mouseClick(W<QPushButton>(schermo, nome), Qt::LeftButton);
    }
    // imgCamera carries the live frames and imgTarget the captured one.
    static VistaFoto *Live(QWidget *s) { return W<VistaFoto>(s, u"imgCamera"_s); }
    static VistaFoto *Catturata(QWidget *s) { return W<VistaFoto>(s, u"imgTarget"_s); }

    // Waits until the live picture has changed `quante` times.
    static bool AttendiFotogrammi(QWidget *s, int quante)
    {
        // Starts from the current picture, so only changes made after the call are counted.
        QImage ultima = Live(s)->Foto();
        int cambi = 0;
        // Gives up after five seconds, so a stalled source fails the check instead of hanging the
        // run.
        QDeadlineTimer scadenza(5000);
        while (cambi < quante && !scadenza.hasExpired()) {
            // qWait processes events, which is what lets frames queued from the source's thread
            // reach the picture.
            QTest::qWait(5);
            const QImage ora = Live(s)->Foto();
            // A frame identical to the previous picture is not counted.
            if (ora != ultima) {
                ++cambi;
                ultima = ora;
            }
        }
        return cambi >= quante;
    }

    // Switches on, lets frames come, captures one: the captured picture.
    QImage AccendiECattura(QWidget *s)
    {
        Clic(s, u"btnAccendi"_s);
        // Three changes prove frames are flowing before the capture; on timeout the null QImage
        // returned is what callers test with isNull.
        if (!AttendiFotogrammi(s, 3))
            return {};
        Clic(s, u"btnCattura"_s);
        return Catturata(s)->Foto();
    }

private slots:
    void init()
    {
        // A fresh environment for every test, so files and messages never carry over.
        m_amb = std::make_unique<AmbienteProva>();
        m_sorgente = nullptr;
        m_camera = true;
        m_richieste.clear();
        m_risposta.clear();
        // Every screen built after this gets its source here, and m_sorgente is set as soon as the
        // screen exists: captureWithTheCameraNeverOn reads it without switching on.
        SorgenteFotogrammi::ImpostaFabbrica([this] {
            auto s = std::make_unique<SorgenteProva>(m_camera);
            m_sorgente = s.get();
            return s;
        });
        // Replaces the file dialogs: no window appears, the request is stored and answered with
        // m_risposta.
        DialoghiFile::ImpostaRisponditore([this](const DialoghiFile::Richiesta &r) {
            m_richieste.append(r);
            return m_risposta;
        });
        // A widget or timer touched from the frames' thread makes Qt complain about threads.
        QTest::failOnWarning(QRegularExpression(u"thread"_s, QRegularExpression::CaseInsensitiveOption));
    }
    void cleanup()
    {
        // Both hooks capture this; clearing them keeps any later screen from calling into a
        // finished test.
        SorgenteFotogrammi::ImpostaFabbrica({});
        DialoghiFile::ImpostaRisponditore({});
        m_amb.reset();
    }

    // The card asks QLibrary for the module by its bare name, and QLibrary's own platform suffix
    // (.so here, .dll on Windows) finds the file the build makes.
    void moduleNamedWithoutSuffix()
    {
        // section(u'.', 0, 0) keeps the text before the first dot, so a file "x.so" gives "x",
        // which must be the bare module name.
        const QString file = QStringLiteral(ORVALDA_FILE_MODULO);
        // The bare name is not a library file to QLibrary, while the built file is.
        QVERIFY(!QLibrary::isLibrary(AperturaWebcam::NomeModulo()));
        QVERIFY(QLibrary::isLibrary(file));
        QCOMPARE(file.section(u'.', 0, 0), AperturaWebcam::NomeModulo());
    }

    void layout()
    {
        TfrmWebCam w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), u" Cattura foto con webcam"_s);
        // A fixed size: the minimum equals the maximum.
        QCOMPARE(w.size(), QSize(807, 405));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(W(&w, u"panCamera"_s)->size(), QSize(382, 290));
        QCOMPARE(W(&w, u"panTarget"_s)->size(), QSize(382, 290));
        QCOMPARE(Live(&w)->size(), QSize(366, 274));
        QCOMPARE(Catturata(&w)->size(), QSize(366, 274));
        QCOMPARE(Live(&w)->parentWidget()->objectName(), u"panCamera"_s);
        QCOMPARE(W<QLabel>(&w, u"lblMemory"_s)->parentWidget()->objectName(), u"panCamera"_s);
        // Hidden, yet its text is the marker the card passes, as importOntoTheCardThenSave reads.
        QVERIFY(!W<QLabel>(&w, u"lblMemory"_s)->isVisible());
        QVERIFY(!W<QLabel>(&w, u"imgBianco"_s)->isVisible());
        const QList<QPair<QString, QString>> pulsanti
            = {{u"btnAccendi"_s, u"Accendi webcam"_s}, {u"btnSpegni"_s, u"Spegni webcam"_s},
                {u"btnCattura"_s, u"Cattura foto"_s}, {u"btnSalvaFotogramma"_s, u"Salva foto su disco"_s},
                {u"btnImportaFoto"_s, u"Importa foto in scheda"_s}, {u"btnClose"_s, u"Annulla"_s}};
        for (const auto &[nome, testo] : pulsanti)
            QCOMPARE(W<QPushButton>(&w, nome)->text(), testo);
        // Left column under the live panel, two rows of two under the captured one.
        QCOMPARE(W(&w, u"btnAccendi"_s)->width(), 382);
        QVERIFY(W(&w, u"btnSpegni"_s)->y() > W(&w, u"btnAccendi"_s)->y());
        QCOMPARE(W(&w, u"btnCattura"_s)->y(), W(&w, u"btnSalvaFotogramma"_s)->y());
        QCOMPARE(W(&w, u"btnImportaFoto"_s)->y(), W(&w, u"btnClose"_s)->y());
        QVERIFY(
            W(&w, u"btnSalvaFotogramma"_s)->geometry().right() <= W(&w, u"panTarget"_s)->geometry().right());
        // Both pictures start as placeholders; the captured one is the placeholder of imgBianco.
        QVERIFY(!Live(&w)->Foto().isNull());
        // The captured picture starts as the hidden imgBianco's pixmap.
        QCOMPARE(Catturata(&w)->Foto(), W<QLabel>(&w, u"imgBianco"_s)->pixmap().toImage());
        SalvaSchermata(&w, u"webcam_spenta"_s);
    }

    // Frames from the source's thread reach the live picture, converted on this thread.
    void framesReachTheLivePicture()
    {
        TfrmWebCam w;
        w.show();
        const QImage prima = Live(&w)->Foto();
        QList<QThread *> thread;
        // A direct connection runs the lambda in whichever thread emits fotoCambiata, so the list
        // records where each picture change happened; all must be this test thread.
        connect(
            Live(&w), &VistaFoto::fotoCambiata, this, [&] { thread.append(QThread::currentThread()); },
            Qt::DirectConnection);
        Clic(&w, u"btnAccendi"_s);
        // The factory made this source when the screen was built.
        QVERIFY(m_sorgente->Accesa());
        QVERIFY(AttendiFotogrammi(&w, 5));
        QVERIFY(thread.size() >= 5);
        QCOMPARE(QList<QThread *>(thread.size(), QThread::currentThread()), thread);
        QCOMPARE(Live(&w)->Foto().size(), SorgenteProva::Dimensione);
        QVERIFY(Live(&w)->Avviso().isEmpty());
        SalvaSchermata(&w, u"webcam_accesa"_s);

        // Off: the source stops and the last frame stays.
        Clic(&w, u"btnSpegni"_s);
        QVERIFY(!m_sorgente->Accesa());
        // The first wait lets any frame already queued land; the second shows none follows it.
        QTest::qWait(60);
        const QImage ultima = Live(&w)->Foto();
        QTest::qWait(60);
        QCOMPARE(Live(&w)->Foto(), ultima);
        // The kept frame is a real one, not the placeholder.
        QVERIFY(ultima != prima);

        // And on again.
        Clic(&w, u"btnAccendi"_s);
        QVERIFY(AttendiFotogrammi(&w, 2));
    }

    // A screen kept busy while frames pile up converts only the newest of them, not each in turn.
    void aBusyScreenSkipsToTheNewestFrame()
    {
        TfrmWebCam w;
        w.show();
        Clic(&w, u"btnAccendi"_s);
        QVERIFY(AttendiFotogrammi(&w, 2));
        // Counts only conversions from here on, after the screen has settled.
        int conversioni = 0;
        connect(Live(&w), &VistaFoto::fotoCambiata, this, [&] { ++conversioni; });
        const int prima = m_sorgente->Inviati();
        // msleep blocks this thread without handling events, so at least five frames pile up
        // unconverted.
        QThread::msleep(400);
        QVERIFY(m_sorgente->Inviati() >= prima + 5);
        // A single pass delivers the backlog: for five or more queued frames, between one and
        // three conversions are allowed, not one per frame.
        QCoreApplication::processEvents();
        QVERIFY2(conversioni >= 1 && conversioni <= 3, qPrintable(QString::number(conversioni)));
    }

    // The captured frame stays while later frames go on changing the live picture.
    void captureFreezesOneFrame()
    {
        TfrmWebCam w;
        w.show();
        const QImage catturata = AccendiECattura(&w);
        QVERIFY(!catturata.isNull());
        // At the moment of capture the captured picture equals the live one.
        QCOMPARE(catturata, Live(&w)->Foto());
        // Four more changes: live moves on, captured must stay.
        QVERIFY(AttendiFotogrammi(&w, 4));
        QCOMPARE(Catturata(&w)->Foto(), catturata);
        QVERIFY(Live(&w)->Foto() != catturata);
        SalvaSchermata(&w, u"webcam_catturata"_s);
    }

    // Never switched on: capture copies the live placeholder.
    void captureWithTheCameraNeverOn()
    {
        TfrmWebCam w;
        w.show();
        // Without switching on, capture copies the placeholder and the source stays off.
        Clic(&w, u"btnCattura"_s);
        QCOMPARE(Catturata(&w)->Foto(), Live(&w)->Foto());
        QVERIFY(!m_sorgente->Accesa());
    }

    // No camera on the machine: the live panel says so, and nothing else changes.
    void noCameraSaysSo()
    {
        // Must be set before the screen is built, since the factory reads it when making the
        // source.
        m_camera = false;
        TfrmWebCam w;
        w.show();
        const QImage prima = Live(&w)->Foto();
        Clic(&w, u"btnAccendi"_s);
        QCOMPARE(Live(&w)->Avviso(), TfrmWebCam::AvvisoNessunaWebcam());
        // The warning is exposed as the accessible description as well as drawn.
        QCOMPARE(Live(&w)->accessibleDescription(), TfrmWebCam::AvvisoNessunaWebcam());
        QCOMPARE(Live(&w)->Foto(), prima);
        // No message box is raised for a missing camera.
        QVERIFY(m_amb->messaggi.isEmpty());
        SalvaSchermata(&w, u"webcam_nessuna"_s);
        Clic(&w, u"btnCattura"_s);
        QCOMPARE(Catturata(&w)->Foto(), prima);
    }

    // A camera that stops by itself: the screen takes it as off and says why; the last frame stays
    // and can still be captured.
    void cameraThatStopsSaysSo()
    {
        TfrmWebCam w;
        w.show();
        Clic(&w, u"btnAccendi"_s);
        QVERIFY(AttendiFotogrammi(&w, 2));
        // Makes the test source stop on its own, as a failing camera would.
        m_sorgente->Guasta();
        QCOMPARE(Live(&w)->Avviso(), TfrmWebCam::AvvisoGuasto());
        const QImage ultima = Live(&w)->Foto();
        // No frame arrives after the failure, so the last one stays.
        QTest::qWait(50);
        QCOMPARE(Live(&w)->Foto(), ultima);
        Clic(&w, u"btnCattura"_s);
        QCOMPARE(Catturata(&w)->Foto(), ultima);

        // Switching on again clears the line.
        Clic(&w, u"btnAccendi"_s);
        QVERIFY(Live(&w)->Avviso().isEmpty());
        QVERIFY(AttendiFotogrammi(&w, 2));
    }

    // The computer's own camera through Qt Multimedia: with none attached, switching on says so.
    void realCameraOfThisMachine()
    {
        // The real Qt Multimedia camera: Accendi succeeds exactly when Qt lists a video input.
        FotocameraQt camera;
        const bool presente = !QMediaDevices::videoInputs().isEmpty();
        QCOMPARE(camera.Accendi(), presente);
        camera.Spegni();
        // With the factory cleared the screen uses its own camera, not SorgenteProva.
        SorgenteFotogrammi::ImpostaFabbrica({});
        TfrmWebCam w;
        w.show();
        Clic(&w, u"btnAccendi"_s);
        QCOMPARE(Live(&w)->Avviso().isEmpty(), presente);
        Clic(&w, u"btnClose"_s);
    }

    // Rows: a new file, an existing file to replace, and an upper-case extension.
    void saveTheCapturedFrame_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("esistente");
        QTest::newRow("Foto.jpg") << u"Foto.jpg"_s << false;
        QTest::newRow("Foto.jpg già presente") << u"Foto.jpg"_s << true;
        QTest::newRow("estensione maiuscola") << u"Ritratto.JPG"_s << false;
    }
    void saveTheCapturedFrame()
    {
        QFETCH(QString, nome);
        QFETCH(bool, esistente);
        const QString percorso = m_amb->percorso(nome);
        // The existing file holds other bytes, so replacing it is visible.
        if (esistente) {
            QFile vecchio(percorso);
            QVERIFY(vecchio.open(QIODevice::WriteOnly));
            vecchio.write("vecchio");
        }
        m_risposta = percorso;
        TfrmWebCam w;
        w.show();
        const QImage catturata = AccendiECattura(&w);
        QVERIFY(!catturata.isNull());
        Clic(&w, u"btnSalvaFotogramma"_s);

        // One dialog request only, with the title, filter, proposed name Foto.jpg and default
        // suffix below, whatever name the row answers with.
        QCOMPARE(m_richieste.size(), 1);
        const DialoghiFile::Richiesta &r = m_richieste.constFirst();
        QCOMPARE(r.tipo, DialoghiFile::Tipo::Salva);
        QCOMPARE(r.titolo, u"Selezionare la cartella in cui si desidera salvare il file Jpeg."_s);
        QCOMPARE(r.tipiFile.size(), 1);
        QCOMPARE(r.tipiFile.constFirst().descrizione, u"File Jpeg (*.jpg)"_s);
        QCOMPARE(r.tipiFile.constFirst().modelli, QStringList {u"*.jpg"_s});
        QCOMPARE(r.nomeProposto, u"Foto.jpg"_s);
        QCOMPARE(r.suffissoPredefinito, u"jpg"_s);
        QVERIFY(r.chiediSovrascrittura);

        // The written file must be JPEG by content, also when named .JPG.
        QImageReader lettore(percorso);
        QCOMPARE(lettore.format(), QByteArray("jpeg"));
        const QImage letta = lettore.read();
        QCOMPARE(letta.size(), catturata.size());
        // Size exact, colour within Vicini's margin because JPEG is lossy.
        QVERIFY(Vicini(Centro(letta), Centro(catturata)));
        QCOMPARE(Catturata(&w)->Foto(), catturata);
        // Only an existing file asks before it is replaced.
        QCOMPARE(m_amb->messaggi.size(), esistente ? 1 : 0);
        if (esistente)
            QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Conferma);
    }

    void cancelledSaveDoesNothing()
    {
        TfrmWebCam w;
        w.show();
        const QImage catturata = AccendiECattura(&w);
        Clic(&w, u"btnSalvaFotogramma"_s);
        QCOMPARE(m_richieste.size(), 1);
        // With the cancelled dialog nothing is written to the folder.
        QCOMPARE(QDir(m_amb->cartella()).entryList(QDir::Files), QStringList());
        QCOMPARE(Catturata(&w)->Foto(), catturata);
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // A save that fails keeps the captured frame and tells the user.
    void failedSaveKeepsTheFrame_data()
    {
        QTest::addColumn<QString>("nome");
        // The first row uses the plain file "unfile" as a folder; the second a folder that does
        // not exist.
        QTest::newRow("cartella che è un file") << u"unfile/Foto.jpg"_s;
        QTest::newRow("cartella mancante") << u"manca/Foto.jpg"_s;
    }
    void failedSaveKeepsTheFrame()
    {
        QFETCH(QString, nome);
        // Made in both rows, so the folder check below expects exactly this one file.
        QFile file(m_amb->percorso(u"unfile"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        m_risposta = m_amb->percorso(nome);
        TfrmWebCam w;
        w.show();
        const QImage catturata = AccendiECattura(&w);
        Clic(&w, u"btnSalvaFotogramma"_s);
        QCOMPARE(m_amb->messaggi.size(), 1);
        // Both the kind of message and its full text are compared.
        QCOMPARE(m_amb->ultimoMessaggio(), qMakePair(Tipo::Avviso, kSalvataggioFallito));
        QCOMPARE(Catturata(&w)->Foto(), catturata);
        QVERIFY(!QFile::exists(m_risposta));
        QCOMPARE(QDir(m_amb->cartella()).entryList(QDir::Files), QStringList {u"unfile"_s});
    }

    // Import hands the picture over only to the card, the caller with the marker.
    void importIsGuardedByTheMarker_data()
    {
        // Rows: the card's marker, the same marker with spaces around it, none, and another
        // screen's name; only the first two import.
        QTest::addColumn<QString>("marcatore");
        QTest::addColumn<bool>("importa");
        QTest::newRow("euro_01") << u"euro_01"_s << true;
        QTest::newRow("euro_01 con spazi") << u" euro_01 "_s << true;
        QTest::newRow("nessuno") << QString() << false;
        QTest::newRow("altro") << u"dipendenti"_s << false;
    }
    void importIsGuardedByTheMarker()
    {
        QFETCH(QString, marcatore);
        QFETCH(bool, importa);
        TfrmWebCam w;
        // Set before showing, as the card would.
        w.ImpostaMarcatore(marcatore);
        QSignalSpy importate(&w, &TfrmWebCam::fotoImportata);
        w.show();
        const QImage catturata = AccendiECattura(&w);
        QVERIFY(m_sorgente->Accesa());
        Clic(&w, u"btnImportaFoto"_s);
        // Import switches the camera off in every row, imported or not.
        QVERIFY(!m_sorgente->Accesa());
        // The screen closes and is accepted only when it imports; otherwise it stays open.
        QCOMPARE(w.isVisible(), !importa);
        QCOMPARE(importate.size(), importa ? 1 : 0);
        if (importa) {
            QCOMPARE(importate.constFirst().constFirst().value<QImage>(), catturata);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
    }

    // Through the card: the imported frame goes on the card and is its photo file once saved.
    void importOntoTheCardThenSave()
    {
        TfrmDipendenti card;
        card.show();
        // Fills the card's fields, after which the webcam button must be enabled.
        QTest::keyClicks(W<QLineEdit>(&card, u"txtDipendente"_s), u"Bianchi Anna"_s);
        QTest::keyClicks(W<QLineEdit>(&card, u"txtCodFisc"_s), u"bncnna85c41f205x"_s);
        QTest::keyClicks(W<QLineEdit>(&card, u"txtCel"_s), u"3471234567"_s);
        QTest::keyClicks(W<QLineEdit>(&card, u"txtQualifica"_s), u"Barista"_s);
        QTest::keyClicks(W<QLineEdit>(&card, u"txtReparto"_s), u"Bar"_s);
        auto *pulsante = W<QToolButton>(&card, u"btnWebcam"_s);
        QVERIFY(pulsante->isEnabled());

        QImage catturata;
        QString marcatore;
        // SuModale clicks the button, then runs the second lambda on the modal screen; its result
        // is checked as the sign that the screen opened.
        const bool aperta = SuModale([&] { QTest::mouseClick(pulsante, Qt::LeftButton); },
            [&](QWidget *w) {
                QVERIFY(qobject_cast<TfrmWebCam *>(w));
                // The marker the card gave the screen, read from the hidden lblMemory.
                marcatore = W<QLabel>(w, u"lblMemory"_s)->text();
                catturata = AccendiECattura(w);
                Clic(w, u"btnImportaFoto"_s);
            });
        QVERIFY(aperta);
        QCOMPARE(marcatore, u"euro_01"_s);
        QVERIFY(!catturata.isNull());
        QCOMPARE(card.Foto(), catturata);
        // The photo file for position 1 does not exist until the card is saved.
        QVERIFY(!QFile::exists(FotoScheda::Percorso(u"1"_s)));

        QTest::mouseClick(W<QToolButton>(&card, u"cmdSalva"_s), Qt::LeftButton);
        // Saving puts the card at position "1", under which FotoScheda reads the stored photo.
        QCOMPARE(card.Posizione(), u"1"_s);
        const auto salvata = FotoScheda::Leggi(u"1"_s);
        QVERIFY(salvata);
        QCOMPARE(salvata->size(), catturata.size());
        QVERIFY(Vicini(Centro(*salvata), Centro(catturata)));
    }

    // Opened from the card it stands centred on the card's client area; Escape and the window
    // manager's close leave it open, as every fixed dialog.
    void centredOnTheCardAndClosedOnlyByItsButtons()
    {
        TfrmDipendenti card;
        // A known geometry, so the screen's centre can be compared with the card's.
        card.setGeometry(40, 30, 1016, 713);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QPoint centro;
        bool aperta = false;
        const bool vista
            = SuModale([&] { QTest::mouseClick(W<QToolButton>(&card, u"btnWebcam"_s), Qt::LeftButton); },
                [&](QWidget *w) {
                    centro = w->geometry().center();
                    // Escape and close are both tried before visibility is read, so aperta is true
                    // only if neither closed it.
                    QTest::keyClick(w, Qt::Key_Escape);
                    w->close();
                    aperta = w->isVisible();
                    // Annulla then closes it, so the modal screen returns.
                    Clic(w, u"btnClose"_s);
                });
        QVERIFY(vista);
        QVERIFY(aperta);
        QCOMPARE(centro, card.geometry().center());
    }

    // "Annulla" leaves the card's picture as it was, and the camera off.
    void cancelLeavesTheCardAlone()
    {
        TfrmDipendenti card;
        card.show();
        // The card's picture before the screen opens, to compare after Annulla.
        const QImage prima = card.Foto();
        bool spenta = false;
        const bool aperta
            = SuModale([&] { QTest::mouseClick(W<QToolButton>(&card, u"btnWebcam"_s), Qt::LeftButton); },
                [&](QWidget *w) {
                    AccendiECattura(w);
                    // Kept before Annulla so the source's state can be read after the click.
                    auto *sorgente = m_sorgente;
                    Clic(w, u"btnClose"_s);
                    spenta = !sorgente->Accesa();
                    QVERIFY(!w->isVisible());
                });
        QVERIFY(aperta);
        QVERIFY(spenta);
        QCOMPARE(card.Foto(), prima);
    }
};

// Builds the application and runs each private slot in order, with init before and cleanup after
// every test.
QTEST_MAIN(TstWebcam)
#include "tst_webcam.moc"
