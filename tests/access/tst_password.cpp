/*
 * Tests the password functions of access/password.h: the reversible hex encoding under given and
 * installed keys, the decoding rules, which texts can be stored, and how the password file is
 * read, written and kept. init gives each test a new temporary folder and points Cartelle at it,
 * so PercorsoFilePassword names a file inside it, and cleanup clears that setting with an empty
 * path. Each data-driven slot pairs a _data table with the slot that fetches its columns. On Unix,
 * a failed write is caused with DiscoPieno, and the first-access checks run an external tool whose
 * path is fixed when the tests are built.
 */
#include "access/password.h"
#include "common/cartelle.h"
#include "discopieno.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds one character for each UTF-16 code from da to a, both included; Codici(0, 254) has 255
// characters, code 0 among them.
QString Codici(int da, int a)
{
    QString s;
    for (int c = da; c <= a; ++c)
        s.append(QChar(char16_t(c)));
    return s;
}

QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so a comparison with expected bytes fails
    // instead of matching empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool Scrivi(const QString &path, const QByteArray &dati)
{
    QFile f(path);
    // True only when the file opened, was truncated and took every byte.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

} // namespace

class TstPassword : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // reset deletes the previous folder with its contents, so no file carries over from one
        // test to the next.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
        m_file = PercorsoFilePassword();
    }

    void cleanup() { Cartelle::ImpostaPerProve(QString()); }

    void fileBesideTheProgram()
    {
        QCOMPARE(m_file, QDir::toNativeSeparators(m_dir->path() + u"/unins000.dll"_s));
    }

    // Worked by hand: the key advances from the scrambled value and wraps at 16 bits.
    void knownVectors_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("inizio");
        QTest::addColumn<int>("moltiplicatore");
        QTest::addColumn<int>("addendo");
        QTest::addColumn<QString>("atteso");
        // Each character becomes one hex pair: here 'A' (0x41) XOR 0x12, the high byte of the
        // start 0x1234, gives the first pair 53.
        QTest::newRow("small key") << u"AB"_s << 0x1234 << 3 << 5 << u"5375"_s;
        QTest::newRow("wrapping products")
            << u"Orvalda"_s << 0xBEEF << 0x9E37 << 0x79B9 << u"F180D9CC0D6FB0"_s;
        QTest::newRow("largest constants") << u"ÀÿZ"_s << 0xFFFF << 0xFFFF << 0xFFFF << u"3F005A"_s;
        QTest::newRow("empty") << QString() << 0x1234 << 3 << 5 << QString();
    }

    void knownVectors()
    {
        QFETCH(QString, testo);
        QFETCH(int, inizio);
        QFETCH(int, moltiplicatore);
        QFETCH(int, addendo);
        QFETCH(QString, atteso);
        // The int columns are narrowed to the 16-bit fields of the key.
        const ChiavePassword k {quint16(inizio), quint16(moltiplicatore), quint16(addendo)};
        QCOMPARE(CodificaPassword(testo, k), atteso);
        QCOMPARE(DecodificaPassword(atteso, k), std::optional<QString>(testo));
        // Decoding must also accept lower-case digits.
        QCOMPARE(DecodificaPassword(atteso.toLower(), k), std::optional<QString>(testo));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("empty") << QString();
        QTest::newRow("one character") << u"X"_s;
        QTest::newRow("codes 0 to 254") << Codici(0, 254);
        QTest::newRow("codes 1 to 255") << Codici(1, 255);
        QTest::newRow("255 equal characters") << QString(255, u'Z');
        QTest::newRow("accented") << u"PERCHÉ ÈÀÙ ÿ"_s;
    }

    void roundTrip()
    {
        QFETCH(QString, testo);
        const QString hex = CodificaPassword(testo);
        // Exactly two upper-case hex digits per character, so each character must fit in a byte;
        // the rows stop at code 255 and at 255 characters.
        QCOMPARE(hex.size(), 2 * testo.size());
        QVERIFY(QRegularExpression(u"^[0-9A-F]*$"_s).match(hex).hasMatch());
        QCOMPARE(DecodificaPassword(hex), std::optional<QString>(testo));
        // The round trip must also hold under three further keys taken at the edges of the 16-bit
        // range.
        for (const ChiavePassword k : {ChiavePassword {0, 0, 0}, ChiavePassword {0xFFFF, 0xFFFF, 0xFFFF},
                 ChiavePassword {0x8000, 2, 1}})
            QCOMPARE(DecodificaPassword(CodificaPassword(testo, k), k), std::optional<QString>(testo));
    }

    void sharedPrefixes()
    {
        const ChiavePassword k = ChiavePassword::Installata();
        const QString a = CodificaPassword(u"ROSSIMARIO"_s);
        const QString b = CodificaPassword(u"ROSSIPAOLO"_s);
        // Both names share the first five characters and so the first ten digits, then differ at
        // the sixth pair: a pair depends on the characters before it, not on those after.
        QCOMPARE(a.left(10), b.left(10));
        QVERIFY(a.mid(10, 2) != b.mid(10, 2));
        // Under the installed key, the first pair is the first character XOR the high byte of the
        // key's start value.
        QCOMPARE(a.left(2).toInt(nullptr, 16), int(u'R') ^ (k.inizio >> 8));
    }

    void decodingRules_data()
    {
        const QString hex = CodificaPassword(u"SEGRETO"_s);
        QTest::addColumn<QString>("ingresso");
        QTest::addColumn<bool>("riesce");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("upper case") << hex << true << u"SEGRETO"_s;
        QTest::newRow("lower case") << hex.toLower() << true << u"SEGRETO"_s;
        // An odd trailing digit is dropped, and a single digit alone decodes to empty text.
        QTest::newRow("odd last digit ignored") << hex + u"7"_s << true << u"SEGRETO"_s;
        QTest::newRow("single digit") << u"A"_s << true << QString();
        QTest::newRow("empty") << QString() << true << QString();
        // A non-hex digit anywhere, even after good pairs or in half a pair, fails the whole
        // decode instead of giving a prefix.
        QTest::newRow("ZZ") << u"ZZ"_s << false << QString();
        QTest::newRow("ZZ after good pairs") << hex.left(4) + u"ZZ"_s << false << QString();
        QTest::newRow("half a pair wrong") << u"0G"_s << false << QString();
        QTest::newRow("blank inside") << u"0 "_s << false << QString();
    }

    void decodingRules()
    {
        QFETCH(QString, ingresso);
        QFETCH(bool, riesce);
        QFETCH(QString, atteso);
        const auto r = DecodificaPassword(ingresso);
        QCOMPARE(r.has_value(), riesce);
        if (riesce)
            QCOMPARE(*r, atteso);
    }

    void storable_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("memorizzabile");
        // Storable means at most 255 characters, each with a code of at most 255; the euro sign
        // and characters outside the basic plane are not.
        QTest::newRow("255 characters") << QString(255, u'A') << true;
        QTest::newRow("256 characters") << QString(256, u'A') << false;
        QTest::newRow("code 255") << u"ÿ"_s << true;
        QTest::newRow("euro sign") << u"PREZZO€"_s << false;
        QTest::newRow("outside the basic plane") << u"A😀"_s << false;
    }

    void storable()
    {
        QFETCH(QString, testo);
        QFETCH(bool, memorizzabile);
        QCOMPARE(PasswordMemorizzabile(testo), memorizzabile);
        // ScriviPassword refuses what is not storable, and then no file exists, since the new
        // folder started empty.
        QCOMPARE(ScriviPassword(testo), memorizzabile);
        QCOMPARE(QFile::exists(m_file), memorizzabile);
        if (memorizzabile)
            QCOMPARE(LeggiPassword(), std::optional<QString>(testo));
    }

    void missingStoreReadsEmpty_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::newRow("no file") << QByteArray("<none>");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("no section") << QByteArray("[Altro]\r\nValore=0102\r\n");
        QTest::newRow("no key") << QByteArray("[Accesso]\r\nAltro=0102\r\n");
        QTest::newRow("key in a later section") << QByteArray("[Accesso]\r\n[Altro]\r\nValore=0102\r\n");
        QTest::newRow("empty value") << QByteArray("[Accesso]\r\nValore=\r\n");
    }

    void missingStoreReadsEmpty()
    {
        QFETCH(QByteArray, contenuto);
        if (contenuto != "<none>")
            QVERIFY(Scrivi(m_file, contenuto));
        // Every such case reads as an empty password, not as a failure.
        QCOMPARE(LeggiPassword(), std::optional<QString>(QString()));
    }

    void damagedStoreFails()
    {
        // One bad digit in the stored value makes LeggiPassword return no value at all.
        QVERIFY(Scrivi(m_file, "[Accesso]\r\nValore=" + CodificaPassword(u"AB"_s).toLatin1() + "ZZ\r\n"));
        QVERIFY(!LeggiPassword().has_value());

        // A file that exists but cannot be read is not a missing one.
        QVERIFY(QFile::remove(m_file));
        // A folder at the file's path makes the file exist but unreadable; reading and writing
        // must both fail rather than treat it as absent.
        QVERIFY(QDir().mkdir(m_file));
        QVERIFY(!LeggiPassword().has_value());
        QVERIFY(!ScriviPassword(u"NUOVA"_s));
    }

    void writesReadableText()
    {
        const auto atteso = [](const QString &p) {
            // The file written from nothing: the section, the key and the upper-case hex, each
            // line ended by CRLF.
            return "[Accesso]\r\nValore=" + CodificaPassword(p).toLatin1() + "\r\n";
        };
        QVERIFY(ScriviPassword(u"PRIMA"_s));
        QCOMPARE(Contenuto(m_file), atteso(u"PRIMA"_s));
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"PRIMA"_s));

        QVERIFY(ScriviPassword(u"SECONDA"_s));
        QCOMPARE(Contenuto(m_file), atteso(u"SECONDA"_s));
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"SECONDA"_s));

        // An empty password writes an empty value, which reads back as empty.
        QVERIFY(ScriviPassword(QString()));
        QCOMPARE(Contenuto(m_file), QByteArray("[Accesso]\r\nValore=\r\n"));
        QCOMPARE(LeggiPassword(), std::optional<QString>(QString()));
    }

    // Other lines of the file are kept byte for byte, whatever their line endings.
    void keepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("prima");
        QTest::addColumn<QByteArray>("dopo");
        const QByteArray v = "Valore=@";
        QTest::newRow("value rewritten in place")
            << QByteArray("; impostazioni\r\n[Altro]\r\nA=1\r\n\r\n[Accesso]\r\nPrima=x\r\n"
                          "Valore=00\r\nDopo=y\r\n[Fine]\r\nB=2")
            << QByteArray("; impostazioni\r\n[Altro]\r\nA=1\r\n\r\n[Accesso]\r\nPrima=x\r\n" + v
                   + "\r\nDopo=y\r\n[Fine]\r\nB=2");
        // Section and key names match without regard to case or surrounding blanks; the matched
        // line is rewritten whole, losing its own spacing.
        QTest::newRow("names in other case, blanks around") << QByteArray(
            "[ accesso ]\n  VALORE = 1234  \nZ=3\n") << QByteArray("[ accesso ]\n" + v + "\nZ=3\n");
        // A missing key goes after the section's last non-blank line, ahead of the blank line that
        // ends it.
        QTest::newRow("key added at the end of its section")
            << QByteArray("[Accesso]\nAltro=1\n\n[Dopo]\nC=3\n")
            << QByteArray("[Accesso]\nAltro=1\n" + v + "\n\n[Dopo]\nC=3\n");
        // A missing section is appended with the file's CRLF endings, and a line end is first
        // added to a last line that lacks one.
        QTest::newRow("section added at the end")
            << QByteArray("[Altro]\r\nA=1") << QByteArray("[Altro]\r\nA=1\r\n[Accesso]\r\n" + v + "\r\n");
        QTest::newRow("section last, no final line end")
            << QByteArray("[Accesso]\nAltro=1") << QByteArray("[Accesso]\nAltro=1\n" + v + "\n");
        // A line starting with ';' stays a comment even when it reads like the key.
        QTest::newRow("comment looking like the key is kept")
            << QByteArray("[Accesso]\r\n;Valore=vecchio\r\nValore=00\r\n")
            << QByteArray("[Accesso]\r\n;Valore=vecchio\r\n" + v + "\r\n");
    }

    void keepsOtherLines()
    {
        QFETCH(QByteArray, prima);
        QFETCH(QByteArray, dopo);
        QVERIFY(Scrivi(m_file, prima));
        QVERIFY(ScriviPassword(u"NUOVA"_s));
        QCOMPARE(Contenuto(m_file), dopo.replace("@", CodificaPassword(u"NUOVA"_s).toLatin1()));
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"NUOVA"_s));
    }

    void readsWhatOthersWrote_data()
    {
        // Blanks around the password are lost on reading, so " AB C " comes back as "AB C".
        const QByteArray hex = CodificaPassword(u" AB C "_s).toLatin1();
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("lower case, blanks around the value")
            << QByteArray("[Accesso]\r\nValore =  " + hex.toLower() + "  \r\n") << u"AB C"_s;
        QTest::newRow("quoted value") << QByteArray("[Accesso]\nValore=\"" + hex + "\"\n") << u"AB C"_s;
        // The first key found wins; the bad value after it is never decoded.
        QTest::newRow("first of two keys")
            << QByteArray("[Accesso]\nValore=" + hex + "\nValore=ZZ\n") << u"AB C"_s;
        QTest::newRow("odd digit after the value")
            << QByteArray("[Accesso]\nValore=" + hex + "F\n") << u"AB C"_s;
    }

    void readsWhatOthersWrote()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, atteso);
        QVERIFY(Scrivi(m_file, contenuto));
        QCOMPARE(LeggiPassword(), std::optional<QString>(atteso));
    }

    void longestPasswordThroughTheFile()
    {
        QString lunga;
        // Codes cycle over the 94 characters from '!' to '~', 255 characters in all, the longest
        // text that can be stored.
        for (int i = 0; i < 255; ++i)
            lunga.append(QChar(char16_t(u'!' + i % 94)));
        QVERIFY(ScriviPassword(lunga));
        QCOMPARE(LeggiPassword(), std::optional<QString>(lunga));
    }

    void failedWriteKeepsOldFile()
    {
#if defined(Q_OS_UNIX)
        const QByteArray vecchio
            = "; mie note\r\n[Accesso]\r\nValore=" + CodificaPassword(u"VECCHIA"_s).toLatin1() + "\r\n";
        QVERIFY(Scrivi(m_file, vecchio));

        bool scritto = true;
        {
            // While this object lives, no file may grow past 8 bytes; it restores the limit at the
            // end of the block, before the checks run.
            DiscoPieno pieno;
            QVERIFY(pieno.attivo());
            scritto = ScriviPassword(u"NUOVA"_s);
        }
        QVERIFY(!scritto);
        QCOMPARE(Contenuto(m_file), vecchio);
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"VECCHIA"_s));
        // The old file must be intact and alone: no temporary or partial file, hidden or not, may
        // be left beside it.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {u"unins000.dll"_s});
#else
        // Other platforms have no file size limit to trigger the failure.
        QSKIP("needs a file size limit");
#endif
    }

    void firstAccessFile()
    {
        // Written when missing, with the first-access password of the build.
        const QString tool = QStringLiteral(ORVALDA_PRIMAPASSWORD_TOOL);
        // The tool's path comes from the build; it must exit with 0 and write the file in the same
        // form ScriviPassword uses.
        QCOMPARE(QProcess::execute(tool, {m_file}), 0);
        QCOMPARE(LeggiPassword(), std::optional<QString>(PasswordPrimoAccesso()));
        QCOMPARE(Contenuto(m_file),
            "[Accesso]\r\nValore=" + CodificaPassword(PasswordPrimoAccesso()).toLatin1() + "\r\n");

        // Never over a file that is there: it holds the user's own password.
        QVERIFY(ScriviPassword(u"MIA"_s));
        const QByteArray mia = Contenuto(m_file);
        // A second run over a file that exists exits with 0 and leaves the bytes unchanged.
        QCOMPARE(QProcess::execute(tool, {m_file}), 0);
        QCOMPARE(Contenuto(m_file), mia);

        // A folder that cannot take it fails the build step.
        QVERIFY(QProcess::execute(tool, {m_dir->filePath(u"manca/unins000.dll"_s)}) != 0);
    }

    void firstAccessPassword()
    {
        const QString p = PasswordPrimoAccesso();
        // The first-access password must be non-empty, storable, free of blanks at its ends (which
        // reading would drop) and free of lower-case ASCII letters.
        QVERIFY(!p.isEmpty());
        QVERIFY(PasswordMemorizzabile(p));
        QCOMPARE(p, p.trimmed());
        for (const QChar c : p)
            QVERIFY(c < u'a' || c > u'z');
    }

private:
    // Replaced by init before each test, and its folder is deleted with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

QTEST_GUILESS_MAIN(TstPassword)
#include "tst_password.moc"
