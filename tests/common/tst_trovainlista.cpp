#include "common/trovainlista.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstTrovaInLista : public QObject
{
    Q_OBJECT

private slots:
    void repeatedPressesWrap()
    {
        const QStringList righe = {u"Alfa"_s, u"Rossi Mario"_s, u"Bianchi"_s, u"Verdi"_s, u"Mario ROSSI"_s};
        QString ricordato;
        int sel = -1;
        // Matches on lines 2 and 5 (indices 1 and 4): three presses go 1, 4, then back to 1.
        sel = TrovaInLista(righe, sel, u"rossi"_s, ricordato);
        QCOMPARE(sel, 1);
        sel = TrovaInLista(righe, sel, u"rossi"_s, ricordato);
        QCOMPARE(sel, 4);
        sel = TrovaInLista(righe, sel, u"rossi"_s, ricordato);
        QCOMPARE(sel, 1);
        QCOMPARE(ricordato, u"rossi"_s);
    }

    void firstLineTestedFirstOnNewTextLastOnRepeat()
    {
        const QStringList righe = {u"mario"_s, u"luigi"_s, u"anna"_s};
        QString ricordato;
        QCOMPARE(TrovaInLista(righe, 2, u"MARIO"_s, ricordato), 0);
        // Same text again from line 0: the others are tried, then line 0 once more.
        QCOMPARE(TrovaInLista(righe, 0, u"mario"_s, ricordato), 0);
    }

    void noMatchAndEdgeCases()
    {
        const QStringList righe = {u"Citta di Àosta"_s, u"àosta"_s, u"x "_s};
        QString ricordato;
        QCOMPARE(TrovaInLista(righe, 1, u"zzz"_s, ricordato), -1);
        QCOMPARE(ricordato, u"zzz"_s);
        // Accented capitals keep their case: "À" does not find "à".
        QCOMPARE(TrovaInLista(righe, -1, u"À"_s, ricordato), 0);
        QCOMPARE(TrovaInLista(righe, 0, u"À"_s, ricordato), 0);
        QCOMPARE(TrovaInLista(righe, -1, u"à"_s, ricordato), 1);
        // Not trimmed: a trailing blank must be in the line.
        QCOMPARE(TrovaInLista(righe, -1, u"x "_s, ricordato), 2);
        QCOMPARE(TrovaInLista(righe, -1, u"osta "_s, ricordato), -1);
        QCOMPARE(TrovaInLista(righe, 1, QString(), ricordato), -1);
        QCOMPARE(ricordato, QString());
        QCOMPARE(TrovaInLista({}, -1, u"a"_s, ricordato), -1);
    }
};

QTEST_GUILESS_MAIN(TstTrovaInLista)
#include "tst_trovainlista.moc"
