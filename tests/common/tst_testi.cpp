/*
 * Checks the text helpers against fixed examples: trimming and ASCII-only case changes, the CP1252
 * codec's round trip and its two modes for characters it lacks, and CampoCorto's field of one
 * length byte followed by its characters.
 */
#include "common/campocorto.h"
#include "common/cp1252.h"
#include "common/testo.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstTesti : public QObject
{
    Q_OBJECT

private slots:
    void trimAndFold()
    {
        // Trim drops characters with codes 0 to 32 from both ends, here a tab, spaces, code 1, CR
        // and LF.
        QCOMPARE(Trim(u"\t \x01 Rossi Mario \r\n"_s), u"Rossi Mario"_s);
        // Codes above 32 are kept, unlike Unicode whitespace trimming.
        QCOMPARE(Trim(u"\u00A0x\u00A0"_s), u"\u00A0x\u00A0"_s);
        // Nothing left after trimming gives an empty QString.
        QCOMPARE(Trim(u"   "_s), QString());
        // Only a to z change case; accented letters, digits and the underscore stay as they are.
        QCOMPARE(MaiuscoleAZ(u"àbc èZ_1"_s), u"àBC èZ_1"_s);
        QCOMPARE(MinuscoleAZ(u"ÀBC ÈZ"_s), u"Àbc Èz"_s);
    }

    void cp1252RoundTrip()
    {
        const QString testo = u"àèéìòù ÀÈ ç € „ – — ™ œ Ÿ"_s;
        const QByteArray b = Cp1252::Codifica(testo, Cp1252::Mancante::Interrogativo);
        // One byte per character shows every character here has its own CP1252 byte.
        QCOMPARE(b.size(), testo.size());
        QCOMPARE(Cp1252::Decodifica(b), testo);
        QCOMPARE(Cp1252::Codifica(u"€"_s, Cp1252::Mancante::Interrogativo), QByteArray("\x80"));
        QCOMPARE(Cp1252::Codifica(u"à"_s, Cp1252::Mancante::Interrogativo), QByteArray("\xE0"));

        // Every byte reads back to itself, the five undefined ones included.
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QCOMPARE(Cp1252::Codifica(Cp1252::Decodifica(all), Cp1252::Mancante::Interrogativo), all);
    }

    void cp1252Missing_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QByteArray>("somigliante");
        QTest::addColumn<QByteArray>("interrogativo");
        QTest::newRow("macron") << u"ā"_s << QByteArray("a") << QByteArray("?");
        QTest::newRow("s caron below page") << u"ș"_s << QByteArray("s") << QByteArray("?");
        QTest::newRow("polish l") << u"ł"_s << QByteArray("l") << QByteArray("?");
        QTest::newRow("cyrillic") << u"Ж"_s << QByteArray("?") << QByteArray("?");
        QTest::newRow("emoji is one char") << u"a😀b"_s << QByteArray("a?b") << QByteArray("a?b");
        QTest::newRow("ligature fi") << u"ﬁ"_s << QByteArray("?") << QByteArray("?");
        // A letter spelt as base and combining accent is the one character it reads as.
        QTest::newRow("decomposed accent") << u"Jose\u0301 Nicolo\u0300"_s << QByteArray("Jos\xE9 Nicol\xF2")
                                           << QByteArray("Jos\xE9 Nicol\xF2");
        // For a mark with nothing to join, Somigliante drops it and Interrogativo writes ?.
        QTest::newRow("mark that does not compose") << u"q\u0301x"_s << QByteArray("qx") << QByteArray("q?x");
    }

    void cp1252Missing()
    {
        QFETCH(QString, testo);
        QFETCH(QByteArray, somigliante);
        QFETCH(QByteArray, interrogativo);
        QCOMPARE(Cp1252::Codifica(testo, Cp1252::Mancante::Somigliante), somigliante);
        QCOMPARE(Cp1252::Codifica(testo, Cp1252::Mancante::Interrogativo), interrogativo);
    }

    void shortField()
    {
        // One length byte plus a capacity of 5.
        char buf[6];
        // The text is trimmed and then cut to the capacity: abcdefg keeps abcde and the length
        // byte says 5.
        CampoCorto::Scrivi(buf, 5, u"  abcdefg "_s, Cp1252::Mancante::Interrogativo);
        QCOMPARE(QByteArray(buf, 6),
            QByteArray("\x05"
                       "abcde"));
        CampoCorto::Scrivi(buf, 5, u" è "_s, Cp1252::Mancante::Interrogativo);
        // è becomes one byte after trimming, and the unused bytes after it are zeros.
        QCOMPARE(QByteArray(buf, 6), QByteArray("\x01\xE8\0\0\0\0", 6));
        QCOMPARE(CampoCorto::Leggi(buf, 5), u"è"_s);

        // A length byte beyond the capacity never reads past the field.
        const char damaged[] = "\xFF"
                               "ab cd"
                               "XYZ";
        QCOMPARE(CampoCorto::Leggi(damaged, 5), u"ab cd"_s);
        const char spaced[] = "\x05"
                              " ab  ";
        // Leggi trims the spaces kept in the field.
        QCOMPARE(CampoCorto::Leggi(spaced, 5), u"ab"_s);
    }
};

QTEST_GUILESS_MAIN(TstTesti)
#include "tst_testi.moc"
