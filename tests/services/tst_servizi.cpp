#include "services/tmisc.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class TstServizi : public QObject
{
    Q_OBJECT

private slots:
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

QTEST_GUILESS_MAIN(TstServizi)
#include "tst_servizi.moc"
