#include "services/pulsanti.h"
#include "services/tmisc.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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
