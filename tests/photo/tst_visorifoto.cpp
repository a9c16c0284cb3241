/*
 * Tests the two photo viewers, the zoom screen opened from the card and the slideshow of the
 * archive's photos, by driving them through the names of their controls. Each test gets a fresh
 * AmbienteProva from init, fills the archive through ArchivioDipendenti and stores photos through
 * FotoScheda by card position, then shows a screen and checks what it displays. Both viewers must
 * lay out their photo area the same way, which ControllaArea checks. Messages the screens raise
 * are read back from the environment's record, or from a recorder set with
 * Messaggi::ImpostaRegistratore when a test must react while a box is open.
 */
#include "archive/archiviodipendenti.h"
#include "card/tfrmdipendenti.h"
#include "photo/areafoto.h"
#include "photo/fotoscheda.h"
#include "photo/tfrmslideshow_dipendenti.h"
#include "photo/tfrmzoom.h"
#include "photo/vistafoto.h"
#include "support/ambiente.h"
#include "support/modale.h"
#include "support/privilegi.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// The information the slideshow gives when a step finds no card in the archive.
const QString kNessunaScheda = u"L'archivio non contiene nessuna scheda."_s;
// The error expected when the archive cannot be opened; its tail comes from
// PrivilegiCartellaDati(), so the expected text follows whatever that function returns.
QString Accesso()
{
    return u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"_s
        + PrivilegiCartellaDati();
}

// Card n with its own name and tax code, e.g. n = 3 gives "Lavoratore 3" and "RSSMRA80A01H503U".
TSchedaDipendente Lavoratore(int n)
{
    TSchedaDipendente s;
    s.Dipendente = u"Lavoratore %1"_s.arg(n);
    s.CodFisc = u"RSSMRA80A01H50%1U"_s.arg(n);
    return s;
}

// A photo that shows which card it belongs to: its own colour and a proportion other than the
// photo area's, so that scaling to fit leaves bands on two sides.
QImage Foto(QColor colore, QSize dimensione = {400, 300})
{
    // The default 400x300 is 4:3, so the image alone decides which sides get bands when it is
    // scaled to fit.
    QImage img(dimensione, QImage::Format_RGB32);
    img.fill(colore);
    return img;
}

} // namespace

class TstVisoriFoto : public QObject
{
    Q_OBJECT

private:
    // Made anew in init and dropped in cleanup, so no test sees another's archive, photos or
    // messages.
    std::unique_ptr<AmbienteProva> m_amb;

    QString Archivio() const { return m_amb->percorso(u"Archivio_Dipendenti.pro"_s); }
    // Adds cards 1 to quante and checks each lands at position i, so it needs an empty archive; a
    // failed compare returns from this helper only, the test goes on already marked failed.
    void Riempi(int quante)
    {
        ArchivioDipendenti archivio(Archivio());
        for (int i = 1; i <= quante; ++i)
            QCOMPARE(archivio.AggiungiScheda(Lavoratore(i)), std::optional<int>(i));
    }
    // Photos are keyed by the card's position written in decimal, the same key FotoScheda::Leggi
    // is later asked with.
    static void ScriviFoto(int p, const QImage &foto)
    {
        QVERIFY(FotoScheda::Scrivi(QString::number(p), foto));
    }

    // A missing control ends the whole run with qFatal instead of leaving a null pointer to crash
    // a later step.
    template<typename T = QWidget>
    static T *W(QWidget *schermo, const QString &nome)
    {
        T *w = schermo->findChild<T *>(nome);
        if (!w)
            qFatal("missing control %s", qPrintable(nome));
        return w;
    }

    // The photo area and its place, as both viewers must have them once shown.
    static void ControllaArea(QWidget *schermo)
    {
        // The photo area is the primary screen minus 60 by 90, e.g. 1920x1080 gives 1860x990; the
        // panel fills it, the photo fills the panel, and the panel sits at the window's centre.
        const QSize atteso = QGuiApplication::primaryScreen()->size() - QSize(60, 90);
        QCOMPARE(AreaFoto(), atteso);
        QVERIFY(schermo->windowState() & Qt::WindowMaximized);
        auto *pannello = W(schermo, u"panContainer"_s);
        auto *foto = W<VistaFoto>(schermo, u"imgFoto"_s);
        QCOMPARE(pannello->size(), atteso);
        QCOMPARE(foto->geometry(), QRect(QPoint(0, 0), atteso));
        QCOMPARE(pannello->geometry().center(), schermo->rect().center());
    }

    // Clicks the photo, its panel, or presses Escape.
    static void Chiudi(QWidget *schermo, const QString &come)
    {
        // "Esc" sends the key to the screen; any other value names the control to click, 5 pixels
        // in from its corner.
        if (come == u"Esc"_s)
            QTest::keyClick(schermo, Qt::Key_Escape);
        else
            QTest::mouseClick(W(schermo, come), Qt::LeftButton, {}, QPoint(5, 5));
    }

private slots:
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        QDir().mkpath(m_amb->percorso(u"Anagrafica"_s));
    }
    void cleanup() { m_amb.reset(); }

    // ---- zoom -----------------------------------------------------------------------------

    void zoomShowsTheCardPicture_data()
    {
        QTest::addColumn<bool>("conFoto");
        QTest::addColumn<QString>("chiusura");
        QTest::newRow("foto, clic sulla foto") << true << u"imgFoto"_s;
        QTest::newRow("foto, clic sul pannello") << true << u"panContainer"_s;
        QTest::newRow("foto, Esc") << true << u"Esc"_s;
        // Without a photo only the click on the photo is tried.
        QTest::newRow("segnaposto, clic sulla foto") << false << u"imgFoto"_s;
    }
    void zoomShowsTheCardPicture()
    {
        QFETCH(bool, conFoto);
        QFETCH(QString, chiusura);
        Riempi(1);
        if (conFoto)
            ScriviFoto(1, Foto(Qt::darkRed));
        TfrmDipendenti card;
        card.show();
        // Going to card 1 loads its picture; without a photo the card still shows a non-null
        // image, the placeholder.
        QTest::mouseClick(W<QToolButton>(&card, u"cmdPrimo"_s), Qt::LeftButton);
        QCOMPARE(card.Posizione(), u"1"_s);
        const QImage sullaScheda = card.Foto();
        QVERIFY(!sullaScheda.isNull());
        auto *pulsante = W<QToolButton>(&card, u"btnZoomFoto"_s);
        QVERIFY(pulsante->isEnabled());

        bool chiusa = false;
        // The checks run while the zoom is open, inside the second function given to SuModale; its
        // result tells whether a modal screen appeared at all.
        const bool aperta = SuModale([&] { QTest::mouseClick(pulsante, Qt::LeftButton); },
            [&](QWidget *zoom) {
                QVERIFY(qobject_cast<TfrmZoom *>(zoom));
                QCOMPARE(zoom->windowTitle(), u" Fai clic sulla foto per chiudere questa finestra"_s);
                ControllaArea(zoom);
                auto *foto = W<VistaFoto>(zoom, u"imgFoto"_s);
                QCOMPARE(foto->Foto(), sullaScheda);
                SalvaSchermata(zoom, conFoto ? u"zoom_foto"_s : u"zoom_segnaposto"_s);
                Chiudi(zoom, chiusura);
                // Read while still inside, so the zoom's closing is seen before SuModale returns.
                chiusa = !zoom->isVisible();
            });
        QVERIFY(aperta);
        QVERIFY(chiusa);
        // Zooming leaves the card's own picture untouched.
        QCOMPARE(card.Foto(), sullaScheda);
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // Scaled to fit with its proportions kept, centred: a wide photo leaves bands above and below.
    void zoomDrawsThePhotoScaledAndCentred()
    {
        TfrmZoom zoom;
        // A 4:1 photo is limited by the area's width, so its drawing is area.width() by
        // area.width() / 4, e.g. 1860x465, centred vertically.
        zoom.ImpostaFoto(Foto(Qt::darkGreen, {400, 100}));
        zoom.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        auto *foto = W<VistaFoto>(&zoom, u"imgFoto"_s);
        const QSize area = AreaFoto();
        const QRect disegno = foto->AreaDisegno();
        QCOMPARE(disegno.width(), area.width());
        QCOMPARE(disegno.height(), area.width() / 4);
        QCOMPARE(disegno.center().y(), foto->rect().center().y());
        const QImage vista = foto->grab().toImage();
        // The grab is in device pixels, so logical points are scaled by the ratio; the point two
        // pixels from the top falls in the band above the photo.
        const qreal r = vista.devicePixelRatio();
        QCOMPARE(QColor(vista.pixel(foto->rect().center() * r)), QColor(Qt::darkGreen));
        QVERIFY(QColor(vista.pixel(QPoint(area.width() / 2, 2) * r)) != QColor(Qt::darkGreen));
    }

    // ---- slideshow ------------------------------------------------------------------------

    // Three cards, the second without a photo: 1, placeholder, 3, 3 again, then 1.
    void slideshowStepsThroughTheArchive()
    {
        // Card 2 gets no photo, so its step must show the placeholder.
        Riempi(3);
        ScriviFoto(1, Foto(Qt::red));
        ScriviFoto(3, Foto(Qt::blue));
        TfrmSlideshow_Dipendenti s;
        s.show();
        QCOMPARE(s.windowTitle(), u" Slide show foto lavoratori"_s);
        ControllaArea(&s);
        auto *posizione = W<QLabel>(&s, u"lblPosizione"_s);
        auto *foto = W<VistaFoto>(&s, u"imgFoto"_s);
        auto *avanti = W<QToolButton>(&s, u"cmdAvanti"_s);
        auto *timer = W<QTimer>(&s, u"Timer"_s);
        // The placeholder is the pixmap of the imgBianco label, the same image the photo view
        // shows before the first step.
        const QImage segnaposto = W<QLabel>(&s, u"imgBianco"_s)->pixmap().toImage();
        QVERIFY(!segnaposto.isNull());
        // Before any step nothing is shown but the placeholder, and the timer runs with a 6 second
        // interval.
        QVERIFY(!posizione->isVisible());
        QVERIFY(!avanti->isVisible());
        QCOMPARE(W<QLabel>(&s, u"lblNome"_s)->text(), u"Nome book fotografico"_s);
        QVERIFY(!W<QLabel>(&s, u"lblNome"_s)->isVisible());
        QCOMPARE(posizione->text(), QString());
        QCOMPARE(foto->Foto(), segnaposto);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 6000);
        SalvaSchermata(&s, u"slideshow_inizio"_s);

        const QImage uno = *FotoScheda::Leggi(u"1"_s);
        const QImage tre = *FotoScheda::Leggi(u"3"_s);
        // After card 3 the position reads "0" while photo 3 stays, and the next step wraps to card
        // 1.
        const QList<QPair<QString, QImage>> attesi
            = {{u"1"_s, uno}, {u"2"_s, segnaposto}, {u"3"_s, tre}, {u"0"_s, tre}, {u"1"_s, uno}};
        for (const auto &[testo, immagine] : attesi) {
            avanti->click();
            QCOMPARE(posizione->text(), testo);
            QVERIFY2(foto->Foto() == immagine, qPrintable(u"dopo il passo a "_s + testo));
            if (testo == u"1"_s)
                SalvaSchermata(&s, u"slideshow_foto"_s);
        }
        QVERIFY(timer->isActive());
        QVERIFY(s.isVisible());
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // The number of cards is asked on every step: a card added meanwhile has its turn.
    void slideshowSeesCardsAddedMeanwhile()
    {
        // Card 3's photo is written before the card itself exists; only the card added after two
        // steps makes it reachable.
        Riempi(2);
        ScriviFoto(3, Foto(Qt::yellow));
        TfrmSlideshow_Dipendenti s;
        s.show();
        auto *avanti = W<QToolButton>(&s, u"cmdAvanti"_s);
        avanti->click();
        avanti->click();
        QCOMPARE(W<QLabel>(&s, u"lblPosizione"_s)->text(), u"2"_s);
        QCOMPARE(ArchivioDipendenti(Archivio()).AggiungiScheda(Lavoratore(3)), std::optional<int>(3));
        avanti->click();
        QCOMPARE(W<QLabel>(&s, u"lblPosizione"_s)->text(), u"3"_s);
        QCOMPARE(W<VistaFoto>(&s, u"imgFoto"_s)->Foto(), *FotoScheda::Leggi(u"3"_s));
    }

    void slideshowOfAnEmptyArchive_data()
    {
        QTest::addColumn<bool>("esiste");
        QTest::newRow("archivio vuoto") << true;
        QTest::newRow("archivio mancante, creato vuoto") << false;
    }
    void slideshowOfAnEmptyArchive()
    {
        QFETCH(bool, esiste);
        // Either an empty file or no file at all; both must end as an empty archive file.
        if (esiste) {
            QFile f(Archivio());
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TfrmSlideshow_Dipendenti s;
        s.show();
        W<QToolButton>(&s, u"cmdAvanti"_s)->click();
        // One information message, then the timer stops and the slideshow hides, with the position
        // label left empty.
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->ultimoMessaggio(), qMakePair(Tipo::Informazione, kNessunaScheda));
        QCOMPARE(W<QLabel>(&s, u"lblPosizione"_s)->text(), QString());
        QVERIFY(!W<QTimer>(&s, u"Timer"_s)->isActive());
        QVERIFY(!s.isVisible());
        QVERIFY(QFile::exists(Archivio()));
        QCOMPARE(QFile(Archivio()).size(), 0);
    }

    // Driven by its own timer: the message comes once and the slideshow closes for good.
    void slideshowTimerStopsOnAnEmptyArchive()
    {
        TfrmSlideshow_Dipendenti s;
        auto *timer = W<QTimer>(&s, u"Timer"_s);
        s.show();
        // A short interval makes many ticks fall within the wait below, yet the message count must
        // stay at one.
        timer->setInterval(20);
        QTRY_VERIFY(!s.isVisible());
        QTest::qWait(150);
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->ultimoMessaggio().second, kNessunaScheda);
        QVERIFY(!timer->isActive());
    }

    // An archive that cannot be opened: the error, and the timer goes on to try again. A tick
    // while the message is still open does not stack a second one on it.
    void slideshowAccessErrorKeepsTheTimer()
    {
        // A folder at the archive's path makes the archive impossible to open.
        QVERIFY(QDir().mkpath(Archivio()));
        TfrmSlideshow_Dipendenti s;
        s.show();
        auto *avanti = W<QToolButton>(&s, u"cmdAvanti"_s);
        QList<QPair<Tipo, QString>> messaggi;
        // The first message clicks again from inside its own box, as a timer tick arriving while
        // the box is open would.
        Messaggi::ImpostaRegistratore([&](Tipo tipo, const QString &testo) {
            messaggi.append({tipo, testo});
            if (messaggi.size() == 1)
                avanti->click(); // the next tick, while this box is open
            return true;
        });
        avanti->click();
        // The nested click raised no second message, yet the error leaves the timer running and
        // the screen shown.
        QCOMPARE(messaggi.size(), 1);
        QCOMPARE(messaggi.constFirst(), qMakePair(Tipo::Errore, Accesso()));
        QVERIFY(W<QTimer>(&s, u"Timer"_s)->isActive());
        QVERIFY(s.isVisible());
        // Once the box is gone, the next step reports the error again.
        avanti->click();
        QCOMPARE(messaggi.size(), 2);

        // Once the archive can be read again, the slideshow goes on.
        QVERIFY(QDir(Archivio()).removeRecursively());
        Riempi(1);
        avanti->click();
        QCOMPARE(W<QLabel>(&s, u"lblPosizione"_s)->text(), u"1"_s);
        QCOMPARE(messaggi.size(), 2);
    }

    void slideshowClosesOnAClickBeforeTheFirstTick_data()
    {
        QTest::addColumn<QString>("chiusura");
        QTest::newRow("foto") << u"imgFoto"_s;
        QTest::newRow("pannello") << u"panContainer"_s;
        QTest::newRow("Esc") << u"Esc"_s;
    }
    void slideshowClosesOnAClickBeforeTheFirstTick()
    {
        QFETCH(QString, chiusura);
        Riempi(2);
        TfrmSlideshow_Dipendenti s;
        s.show();
        // The click must reach an exposed window, or it would not close it.
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        Chiudi(&s, chiusura);
        QVERIFY(!s.isVisible());
        QVERIFY(!W<QTimer>(&s, u"Timer"_s)->isActive());
        // The empty position shows no step ran before the close.
        QCOMPARE(W<QLabel>(&s, u"lblPosizione"_s)->text(), QString());
    }

    // The card's button opens it as a modal screen of its own.
    void cardOpensTheSlideshow()
    {
        Riempi(1);
        TfrmDipendenti card;
        card.show();
        auto *pulsante = W<QToolButton>(&card, u"cmdSlideshow"_s);
        QVERIFY(pulsante->isEnabled());
        const bool aperta = SuModale([&] { QTest::mouseClick(pulsante, Qt::LeftButton); },
            [&](QWidget *s) {
                QVERIFY(qobject_cast<TfrmSlideshow_Dipendenti *>(s));
                QVERIFY(W<QTimer>(s, u"Timer"_s)->isActive());
                Chiudi(s, u"imgFoto"_s);
            });
        QVERIFY(aperta);
        // Closing the slideshow leaves no modal screen behind.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TstVisoriFoto)
#include "tst_visorifoto.moc"
