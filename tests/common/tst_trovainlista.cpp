#include "common/cp1252.h"
#include "common/testo.h"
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

    // A line is tested on its stored bytes: the answer must be the one the decoded, folded text
    // gives, for every byte and wherever the text lies (the bytes are scanned sixteen at a time).
    void storedBytesAnswerAsText()
    {
        QByteArray ognuno(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            ognuno[b] = char(b);
        QList<QByteArray> righe = {ognuno, QByteArray("Rossi Mario"), QByteArray("[x]{y}@`z"),
            QByteArray("\xc0osta \xe0osta \x80uro"), QByteArray(), QByteArray("abc")};
        // The same text at every place of a line longer than two blocks of sixteen, and cut
        // short at the end.
        for (int p = 0; p < 40; ++p) {
            QByteArray r(40, '.');
            r.replace(p, std::min(5, 40 - p), QByteArray("MaRiO").left(40 - p));
            righe.append(r);
        }
        const QStringList aghi = {u"mario"_s, u"MARIO"_s, u"rio"_s, u"o"_s, u"O."_s, u"@"_s, u"`"_s, u"["_s,
            u"{"_s, u"à"_s, u"À"_s, u"€uro"_s, u"?"_s, u"ā"_s, u"😀"_s, u"x]{"_s, u" "_s, QString(QChar(0x81)),
            QString(QChar(u'\0')), u"\xff"_s, u"abcd"_s, u"."_s, u".."_s};
        for (const QString &testo : aghi) {
            const AgoTrova ago(testo);
            for (const QByteArray &riga : std::as_const(righe)) {
                const QString decodificata = Cp1252::Decodifica(riga);
                const bool atteso = MinuscoleAZ(decodificata).contains(MinuscoleAZ(testo));
                QVERIFY2(ago.In(decodificata) == atteso, qPrintable(testo + u" in "_s + decodificata));
                QVERIFY2(ago.In(riga.constData(), riga.size()) == atteso,
                    qPrintable(testo + u" in bytes "_s + QString::fromLatin1(riga.toHex())));
            }
        }
    }

    // The list form asks only whether a line holds the text, and in the order of the rounds.
    void askedInRoundOrder()
    {
        QList<int> chieste;
        QString ricordato = u"x"_s;
        const auto contiene = [&chieste](const AgoTrova &, int i) {
            chieste.append(i);
            return false;
        };
        QCOMPARE(TrovaInLista(4, 2, u"x"_s, ricordato, contiene), -1);
        QCOMPARE(chieste, (QList<int> {3, 0, 1, 2}));
        chieste.clear();
        QCOMPARE(TrovaInLista(4, 2, u"y"_s, ricordato, contiene), -1);
        QCOMPARE(chieste, (QList<int> {0, 1, 2, 3}));
        QCOMPARE(ricordato, u"y"_s);
    }
};

QTEST_GUILESS_MAIN(TstTrovaInLista)
#include "tst_trovainlista.moc"
