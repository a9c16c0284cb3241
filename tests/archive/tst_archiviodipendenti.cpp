/*
 * Tests ArchivioDipendenti, a file of fixed-size employee records of 3356 bytes each, and
 * TSchedaDipendente, which encodes and decodes one record. The tests cover the default file
 * location, the field offsets, and how text becomes single-byte fields with a length prefix. They
 * also cover creating a missing file and appending or rewriting by 1-based position. Further cases
 * check tolerance of a partial trailing record and of damaged length bytes, reading everything in
 * blocks, and failure when the folder is missing or is a file. Each test uses the same path inside
 * one temporary folder, and init removes the file first.
 */
#include "archive/archiviodipendenti.h"
#include "common/cartelle.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fills a few fields, including Desc03, the last one, so a read can show that the end of the
// record arrived intact.
TSchedaDipendente Scheda(const QString &nome)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = u"RSSMRA80A01H501U"_s;
    s.Cel = u"3331234567"_s;
    s.Desc03 = u"ultimo campo"_s;
    return s;
}

QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array rather than failing the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrivi(const QString &path, const QByteArray &dati)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

} // namespace

class TstArchivioDipendenti : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The temporary folder is shared by all tests; only the archive file is removed before
        // each one.
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"Archivio_Dipendenti.pro"_s);
        QFile::remove(m_path);
    }

    void defaultPathIsBesideTheProgram()
    {
        Cartelle::ImpostaPerProve(m_dir.path());
        // With the program folder set for tests, the default archive is Archivio_Dipendenti.pro
        // inside it, written with native separators.
        QCOMPARE(ArchivioDipendenti::PercorsoPredefinito(),
            QDir::toNativeSeparators(m_dir.path() + u"/Archivio_Dipendenti.pro"_s));
        Cartelle::ImpostaPerProve(QString());
    }

    void fieldLayout()
    {
        const auto &campi = TSchedaDipendente::Campi();
        QCOMPARE(campi[0].offset, 0);
        QCOMPARE(campi[9].offset, 400); // CodFisc
        QCOMPARE(campi[21].offset, 1309); // Iban
        QCOMPARE(campi[25].offset, 1850); // File01
        QCOMPARE(campi[28].offset, 2603); // Desc01
        // The last field's offset plus its capacity plus one length byte equals the record size,
        // so no bytes follow the last field.
        QCOMPARE(campi[30].offset + campi[30].capacita + 1, TSchedaDipendente::Dimensione);
    }

    void encodingBytes()
    {
        TSchedaDipendente s;
        s.Dipendente = u"  Nicolò Bàrbera  "_s;
        s.Sesso = u"MF"_s; // one character fits
        s.Note = QString(251, u'x'); // cut to 250
        s.Retribuzione = u"10 € l'ora"_s;
        s.Nazione = u"Łódź"_s; // nearest letters
        const QByteArray b = s.Codifica();
        QCOMPARE(b.size(), 3356);
        // Leading and trailing spaces are trimmed before encoding: the length byte 0x0E is 14, the
        // number of characters in the trimmed name, and ò and à take one byte each.
        QCOMPARE(b.mid(0, 15),
            QByteArray("\x0E"
                       "Nicol\xF2 B\xE0rbera"));
        // Sesso holds one character, so MF is stored as length 1 followed by M.
        QCOMPARE(b.mid(51, 2), QByteArray("\x01M"));
        // The 251-character note is cut to 250, as the length byte at 1599 shows, and decoding
        // gives back 250 x characters.
        QCOMPARE(uchar(b.at(1599)), uchar(250));
        // The euro sign becomes the single byte 0x80, so ten characters take ten bytes.
        QCOMPARE(b.mid(1348, 11),
            QByteArray("\x0A"
                       "10 \x80 l'ora"));
        // Ł becomes L while ó is kept as one byte, so the length is still 4.
        QCOMPARE(b.mid(349, 5),
            QByteArray("\x04L\xF3"
                       "dz"));
        QCOMPARE(b.at(3105), '\0'); // empty Desc03: length 0
        const TSchedaDipendente back = TSchedaDipendente::Decodifica(b.constData());
        QCOMPARE(back.Dipendente, u"Nicolò Bàrbera"_s);
        QCOMPARE(back.Note, QString(250, u'x'));
        QCOMPARE(back.Retribuzione, u"10 € l'ora"_s);
    }

    void absentFileCreatedEmpty()
    {
        ArchivioDipendenti a(m_path);
        // After the count is read, the file exists and has zero bytes, and position 1 reads
        // nothing.
        QCOMPARE(a.NumeroSchede(), std::optional<int>(0));
        QVERIFY(QFile::exists(m_path));
        QCOMPARE(QFileInfo(m_path).size(), 0);
        QVERIFY(!a.LeggiScheda(1).has_value());
    }

    void appendAndRewriteTouchOnlyTheirBytes()
    {
        ArchivioDipendenti a(m_path);
        // AggiungiScheda returns the 1-based position of the new record, 1 to 7 here.
        for (int i = 1; i <= 7; ++i)
            QCOMPARE(a.AggiungiScheda(Scheda(u"Lavoratore %1"_s.arg(i))), std::optional<int>(i));
        const QByteArray prima = Contenuto(m_path);
        QCOMPARE(prima.size(), 7 * 3356);

        QVERIFY(a.RiscriviScheda(3, Scheda(u"Cambiato"_s)));
        const QByteArray dopo = Contenuto(m_path);
        QCOMPARE(dopo.size(), prima.size());
        // Rewriting record 3 touches only bytes 6712 to 10067; the two records before it and the
        // four after it match byte for byte.
        QCOMPARE(dopo.left(2 * 3356), prima.left(2 * 3356));
        QCOMPARE(dopo.mid(3 * 3356), prima.mid(3 * 3356));
        QCOMPARE(a.LeggiScheda(3)->Dipendente, u"Cambiato"_s);
        QCOMPARE(a.LeggiScheda(7)->Dipendente, u"Lavoratore 7"_s);
        QCOMPARE(a.LeggiScheda(7)->Desc03, u"ultimo campo"_s);
    }

    void incompleteLastRecordIgnored()
    {
        ArchivioDipendenti a(m_path);
        for (int i = 1; i <= 3; ++i)
            a.AggiungiScheda(Scheda(u"L%1"_s.arg(i)));
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::Append));
        // 100 bytes is less than one record, so the file now ends in a partial record.
        f.write(QByteArray(100, 'Z'));
        f.close();

        // The partial tail is not counted, and rewriting records 1 to 3 leaves it as it was;
        // record 4 does not exist, and LeggiTutto returns only whole records.
        QCOMPARE(a.NumeroSchede(), std::optional<int>(3));
        for (int p = 1; p <= 3; ++p)
            QVERIFY(a.RiscriviScheda(p, Scheda(u"R%1"_s.arg(p))));
        QCOMPARE(Contenuto(m_path).right(100), QByteArray(100, 'Z'));
        QVERIFY(!a.LeggiScheda(4).has_value());
        QVERIFY(a.LeggiTutto().has_value());
        QCOMPARE(a.LeggiTutto()->size(), 3 * 3356);
    }

    void rewritePastTheEndRefused()
    {
        ArchivioDipendenti a(m_path);
        a.AggiungiScheda(Scheda(u"Uno"_s));
        // Positions are 1-based and must name an existing record, so 0 and one past the end are
        // refused and the file keeps its single record.
        QVERIFY(!a.RiscriviScheda(2, Scheda(u"Due"_s)));
        QVERIFY(!a.RiscriviScheda(0, Scheda(u"Zero"_s)));
        QCOMPARE(QFileInfo(m_path).size(), 3356);
    }

    void damagedLengthByteStaysInsideField()
    {
        QByteArray rec = Scheda(u"Mario"_s).Codifica();
        // A length byte larger than the field's capacity stays inside the field, so Sesso reads
        // one character and DataNasc, the next field, still reads empty.
        rec[51] = char(0xFF); // Sesso claims 255 characters
        rec[52] = 'F';
        Scrivi(m_path, rec);
        ArchivioDipendenti a(m_path);
        const auto s = a.LeggiScheda(1);
        QVERIFY(s.has_value());
        QCOMPARE(s->Sesso, u"F"_s);
        QCOMPARE(s->DataNasc, QString());
    }

    void sequentialPassInBlocks()
    {
        // More records than one block holds, and the start of one more that is never handed out.
        QByteArray dati;
        // 600 records are more than one block holds, so the callback runs more than once, each
        // time with numero whole records and the 1-based position of the first.
        for (int i = 1; i <= 600; ++i)
            dati += Scheda(QString::number(i)).Codifica();
        Scrivi(m_path, dati + QByteArray(100, 'Z'));
        ArchivioDipendenti a(m_path);
        int attesa = 1;
        int blocchi = 0;
        QVERIFY(a.LeggiInSequenza([&](const char *blocco, int numero, int prima) {
            QCOMPARE(prima, attesa);
            for (int i = 0; i < numero; ++i)
                QCOMPARE(
                    TSchedaDipendente::Decodifica(blocco + i * 3356).Dipendente, QString::number(prima + i));
            attesa += numero;
            ++blocchi;
        }));
        // attesa ends at 601, one past the last record, so all 600 were handed out in order and
        // the 100-byte tail was not.
        QCOMPARE(attesa, 601);
        QVERIFY(blocchi > 1);

        // A missing archive is created empty and hands out nothing; a folder in its place fails.
        QFile::remove(m_path);
        // This callback fails the test if it is ever called.
        QVERIFY(a.LeggiInSequenza([](const char *, int, int) { QFAIL("no record expected"); }));
        QVERIFY(QFile::exists(m_path));
        // A path that is the folder itself cannot be read as an archive, so the pass fails and
        // Errore carries a message.
        ArchivioDipendenti cartella(m_dir.path());
        QVERIFY(!cartella.LeggiInSequenza([](const char *, int, int) {}));
        QVERIFY(!cartella.Errore().isEmpty());
    }

    // A file standing where the folder should be refuses the archive to everyone, root included.
    void unwritableFolderReported()
    {
        // An empty file named cartella stands where the folder of the archive path would be.
        QFile intruso(m_dir.filePath(u"cartella"_s));
        QVERIFY(intruso.open(QIODevice::WriteOnly));
        intruso.close();
        ArchivioDipendenti a(m_dir.filePath(u"cartella/Archivio_Dipendenti.pro"_s));
        QVERIFY(!a.NumeroSchede().has_value());
        QVERIFY(!a.AggiungiScheda(Scheda(u"X"_s)).has_value());
        QVERIFY(!a.Errore().isEmpty());
        QVERIFY(!a.RiscriviScheda(1, Scheda(u"X"_s)));
        QVERIFY(!a.LeggiInSequenza([](const char *, int, int) {}));
        // The intruding file is still empty, so none of the failed calls wrote into it.
        QCOMPARE(QFileInfo(intruso).size(), 0);
    }

    void missingFolderReported()
    {
        // The intermediate folders do not exist, and each operation shown fails.
        ArchivioDipendenti a(m_dir.filePath(u"non/esiste/Archivio_Dipendenti.pro"_s));
        QVERIFY(!a.NumeroSchede().has_value());
        QVERIFY(!a.AggiungiScheda(Scheda(u"X"_s)).has_value());
        QVERIFY(!a.RiscriviScheda(1, Scheda(u"X"_s)));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TstArchivioDipendenti)
#include "tst_archiviodipendenti.moc"
