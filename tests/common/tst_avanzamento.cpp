#include "common/avanzamento.h"
#include "support/contatore.h"

#include <QList>
#include <QTest>

class TestAvanzamento : public QObject
{
    Q_OBJECT

private slots:
    void pace_data()
    {
        QTest::addColumn<int>("intervalloMs");
        QTest::addColumn<QList<qint64>>("attesi");
        // An hour apart: only the first step and the last reach the screen.
        QTest::newRow("slow") << 3600000 << QList<qint64> {1, 1000};
        // No pace: every step does.
        QList<qint64> tutti;
        for (qint64 i = 1; i <= 1000; ++i)
            tutti.append(i);
        QTest::newRow("every step") << 0 << tutti;
    }
    void pace()
    {
        QFETCH(int, intervalloMs);
        QFETCH(QList<qint64>, attesi);
        Contatore schermo;
        AvanzamentoCadenzato cadenza(&schermo, intervalloMs);
        for (qint64 i = 1; i <= 1000; ++i)
            QVERIFY(Avanzamento::Passo(&cadenza, i, 1000));
        QCOMPARE(schermo.Numeri(), attesi);
        QCOMPARE(schermo.UltimoTotale(), qint64(1000));
    }

    // A stop seen at a forwarded step is kept: the work is told to stop at once and the screen
    // hears nothing more.
    void stopIsKept()
    {
        Contatore schermo(3);
        AvanzamentoCadenzato cadenza(&schermo, 0);
        int fatti = 0;
        for (qint64 i = 1; i <= 100; ++i) {
            ++fatti;
            if (!Avanzamento::Passo(&cadenza, i, 100))
                break;
        }
        QCOMPARE(fatti, 3);
        QVERIFY(cadenza.Annullato());
        cadenza.Avanza(50, 100);
        QCOMPARE(schermo.passi.size(), 3);
    }

    void noProgressGoesOn() { QVERIFY(Avanzamento::Passo(nullptr, 5, 10)); }
};

QTEST_GUILESS_MAIN(TestAvanzamento)
#include "tst_avanzamento.moc"
