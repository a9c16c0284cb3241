#include "common/cartelle.h"
#include "services/accessibilita.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "services/privilegiscrittura.h"
#include "services/pulsanti.h"
#include "services/sfondo.h"
#include "services/tmisc.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class TstServizi : public QObject
{
    Q_OBJECT

private slots:
    void enterPressesOnlyTheFocusedButton()
    {
        QDialog dlg;
        auto *lista = new QListWidget(&dlg);
        lista->addItems({u"uno"_s, u"due"_s});
        auto *campo = new QLineEdit(&dlg);
        auto *primo = new QPushButton(u"Trova"_s, &dlg);
        auto *secondo = new QPushButton(u"Chiudi"_s, &dlg);
        primo->setAutoDefault(true);
        InvioSoloSulPulsante(&dlg);
        // A button the screen adds later, as one built on demand.
        auto *tardivo = new QPushButton(u"Stampa"_s, &dlg);
        int clicPrimo = 0, clicSecondo = 0, clicTardivo = 0;
        connect(primo, &QPushButton::clicked, this, [&clicPrimo] { ++clicPrimo; });
        connect(secondo, &QPushButton::clicked, this, [&clicSecondo] { ++clicSecondo; });
        connect(tardivo, &QPushButton::clicked, this, [&clicTardivo] { ++clicTardivo; });
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));

        for (QWidget *w : {static_cast<QWidget *>(lista), static_cast<QWidget *>(campo)}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QCOMPARE(clicPrimo + clicSecondo + clicTardivo, 0);
        for (QPushButton *p : {primo, secondo, tardivo}) {
            QVERIFY(!p->isDefault());
            QVERIFY(!p->autoDefault());
        }

        // A button that has had the focus does not become the default once the focus moves on.
        secondo->setFocus();
        QTest::keyClick(secondo, Qt::Key_Return);
        QCOMPARE(clicSecondo, 1);
        tardivo->setFocus();
        QTest::keyClick(tardivo, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicTardivo, 1);
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(clicPrimo + clicSecondo + clicTardivo, 2);

        // A disabled button takes no Enter, and Space still presses the focused one.
        secondo->setFocus();
        secondo->setEnabled(false);
        QTest::keyClick(secondo, Qt::Key_Return);
        QCOMPARE(clicSecondo, 1);
        primo->setFocus();
        QTest::keyClick(primo, Qt::Key_Space);
        QCOMPARE(clicPrimo, 1);
    }

    void parkingPlaceTakesTheFocusUnseen()
    {
        QWidget w;
        auto *campo = new QLineEdit(&w);
        auto *appoggio = new QPushButton(&w);
        appoggio->setGeometry(0, 0, 0, 0);
        auto *dopo = new QPushButton(u"Salva"_s, &w);
        PuntoDiAppoggio(appoggio);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));

        appoggio->setFocus();
        QCOMPARE(QApplication::focusWidget(), appoggio);
        const QAccessibleInterface *a = QAccessible::queryAccessibleInterface(appoggio);
        QVERIFY(a->state().invisible);
        QVERIFY(!a->state().focusable);
        QCOMPARE(a->role(), QAccessible::NoRole);
        // Tab goes round the other controls only.
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dopo);
        QTest::keyClick(dopo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), campo);
        // Other widgets keep their usual face.
        QCOMPARE(QAccessible::queryAccessibleInterface(dopo)->role(), QAccessible::Button);
    }

    // A named label whose text changes (the status line, a position, a total) tells a screen
    // reader its text. (The change event goes to the platform's bridge, which the offscreen
    // platform has not.)
    void namedLabelExposesItsText()
    {
        QWidget w;
        auto *stato = new QLabel(&w);
        stato->setAccessibleName(u"Barra di stato"_s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Accessibilita::MostraTesto(stato, u"Salva la scheda corrente."_s);
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(stato);
        QVERIFY(i);
        QCOMPARE(i->text(QAccessible::Name), u"Barra di stato"_s);
        QCOMPARE(i->text(QAccessible::Description), u"Salva la scheda corrente."_s);
        QCOMPARE(stato->text(), u"Salva la scheda corrente."_s);
        Accessibilita::MostraTesto(stato, QString());
        QCOMPARE(i->text(QAccessible::Description), QString());
    }

    // A failed write sends the user to the program's folder only in the portable use, where the
    // data lives beside the program; an installed copy's data folder is named instead.
    void writeRightsNameTheDataFolder_data()
    {
        QTest::addColumn<bool>("portatile");
        QTest::addColumn<QString>("aggiunta");
        QTest::newRow("data folder elsewhere") << false << QString();
        QTest::newRow("portable") << true << QString();
        QTest::newRow("portable, written with a trailing /.") << true << u"/."_s;
    }

    void writeRightsNameTheDataFolder()
    {
        QFETCH(bool, portatile);
        QFETCH(QString, aggiunta);
        QTemporaryDir altrove;
        const QString dati = portatile ? QCoreApplication::applicationDirPath() : altrove.path();
        Cartelle::ImpostaPerProve(dati + aggiunta);
        const QString frase = Messaggi::PrivilegiScrittura();
        const QString accesso = Messaggi::ErroreAccessoArchivio();
        Cartelle::ImpostaPerProve(QString());
        const QString attesa = portatile
            ? u"Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma."_s
            : u"Accertarsi di possedere i privilegi di scrittura nella cartella dei dati "_s
                + QDir::toNativeSeparators(altrove.path()) + u'.';
        QCOMPARE(frase, attesa);
        QCOMPARE(
            accesso, u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"_s + attesa);
    }

    // Client area on client area, and on the screen's free area without a caller.
    void centring()
    {
        QWidget chiamante;
        chiamante.setGeometry(37, 21, 700, 500);
        chiamante.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chiamante));
        QDialog sopra(&chiamante);
        sopra.resize(300, 200);
        CentraSulChiamante(&sopra, &chiamante);
        QCOMPARE(sopra.geometry().center(), chiamante.geometry().center());
        QDialog solo;
        solo.resize(300, 200);
        CentraSulloSchermo(&solo);
        QCOMPARE(solo.geometry().center(), solo.screen()->availableGeometry().center());
    }

    // One gradient over the whole window: a panel inset in it shows the window's colours at its
    // place, not the gradient started again.
    void oneGradientOverTheWindow()
    {
        QWidget w;
        w.resize(400, 300);
        ImpostaSfondoSfumato(&w);
        auto *pannello = new QWidget(&w);
        pannello->setGeometry(30, 150, 340, 120);
        pannello->setAutoFillBackground(false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage vista = w.grab().toImage();
        const auto vicino = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12
                && qAbs(a.blue() - b.blue()) < 12;
        };
        QVERIFY(vicino(vista.pixelColor(5, 0), QColor(70, 130, 180)));
        QVERIFY(vicino(vista.pixelColor(5, 299), Qt::white));
        // Half-way down, inside the panel and beside it alike.
        const QColor meta(162, 192, 217);
        QVERIFY(vicino(vista.pixelColor(200, 150), meta));
        QVERIFY(vicino(vista.pixelColor(5, 150), meta));
        // The palette is left alone, so no child fills its area with a gradient of its own.
        QCOMPARE(pannello->palette().window().style(), Qt::SolidPattern);
    }

    void desktopTarget_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QUrl>("atteso");

        QTest::newRow("quoted local path")
            << u"\"/opt/Orvalda/Guida.pdf\""_s << QUrl::fromLocalFile(u"/opt/Orvalda/Guida.pdf"_s);
        QTest::newRow("path holding \"://\"")
            << u"/dati/a://b/Guida.pdf"_s << QUrl::fromLocalFile(u"/dati/a://b/Guida.pdf"_s);
        QTest::newRow("path holding quotes inside")
            << u"\"/dati/il \"nuovo\" file.pdf\""_s << QUrl::fromLocalFile(u"/dati/il \"nuovo\" file.pdf"_s);
        QTest::newRow("web address") << u"https://www.orvalda.it"_s << QUrl(u"https://www.orvalda.it"_s);
        QTest::newRow("quoted mail address")
            << u"\"mailto:info@orvalda.it\""_s << QUrl(u"mailto:info@orvalda.it"_s);
        QTest::newRow("mail address with a quote inside keeps it")
            << u"\"mailto:a\"b@orvalda.it\""_s << QUrl(u"mailto:a%22b@orvalda.it"_s);
        QTest::newRow("other scheme") << u"tel:+390612345678"_s << QUrl(u"tel:+390612345678"_s);
        QTest::newRow("empty") << QString() << QUrl();
        QTest::newRow("only the quotes") << u"\"\""_s << QUrl();
    }

    void desktopTarget()
    {
        QFETCH(QString, testo);
        QFETCH(QUrl, atteso);
        const QUrl url = TMisc::Destinazione(testo);
        QCOMPARE(url, atteso);
        if (atteso.isLocalFile())
            QCOMPARE(url.toLocalFile(), atteso.toLocalFile());
    }
};

QTEST_MAIN(TstServizi)
#include "tst_servizi.moc"
