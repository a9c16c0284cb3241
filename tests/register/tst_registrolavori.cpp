/*
 * Tests the fixed-size work register: how one TSchedaLavoro is packed into 149 bytes and back, how
 * RegistroLavori names, creates, counts, appends, rewrites and reads a register file in parallel
 * parts, and how an entry becomes a list line. Each test runs in a fresh temporary folder that
 * init() hands to Cartelle::ImpostaPerProve, so registers and the Archivio_Lavori folder land
 * there and are removed in cleanup(). The helpers build entries with a fixed date, place and
 * schedule. Voci(n) gives the exact bytes of n such entries, so a test can seed a file directly
 * and then check what the register makes of it.
 */
#include "common/cartelle.h"
#include "common/cp1252.h"
#include "register/registrolavori.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Only activity and hours vary, so a test can compare an entry read back from disk with a freshly
// built one.
TSchedaLavoro Voce(const QString &attivita, const QString &ore = u"8"_s)
{
    TSchedaLavoro s;
    s.Data = u"12/03/2025"_s;
    s.Attivita = attivita;
    s.Luogo = u"Magazzino Nord"_s;
    s.Orario = u"8:00 - 17:00"_s;
    s.TotOre = ore;
    return s;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes the file hold exactly dati, whatever an earlier write left there; the checks
// record a failure if the file cannot be written in full.
void Scrivi(const QString &path, const QByteArray &dati)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

// Activities are numbered from 1, like the register's entry numbers, so entry i of a file made
// from Voci(n) equals Voce of "Attività i". Each encoded entry is 149 bytes, so Voci(3) is 447
// bytes.
QByteArray Voci(int n)
{
    QByteArray b;
    for (int i = 1; i <= n; ++i)
        b += Voce(u"Attività %1"_s.arg(i)).Codifica();
    return b;
}

} // namespace

class TstRegistroLavori : public QObject
{
    Q_OBJECT

private slots:
    // A new temporary folder per test keeps one test's files away from the next; m_path is only a
    // name, and no file exists there yet.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
        m_path = m_dir->filePath(u"registro.pro"_s);
    }

    // Clears the folder override, then resetting the optional deletes the temporary folder and
    // everything in it.
    void cleanup()
    {
        Cartelle::ImpostaPerProve(QString());
        m_dir.reset();
    }

    // Each field is a length byte followed by its capacity, zero padded: date 1+10 at 0, activity
    // 1+50 at 11, place 1+28 at 62, schedule 1+28 at 91, hours 1+28 at 120, which ends at 149.
    void recordBytes()
    {
        const auto &campi = TSchedaLavoro::Campi();
        QCOMPARE(campi[1].offset, 11);
        QCOMPARE(campi[2].offset, 62);
        QCOMPARE(campi[3].offset, 91);
        QCOMPARE(campi[4].offset, 120);
        QCOMPARE(campi[4].offset + campi[4].capacita + 1, TSchedaLavoro::Dimensione);

        TSchedaLavoro s;
        s.Data = u" 1/3/25 "_s; // stored as typed, less the blanks
        s.Attivita = QString(51, u'a'); // cut to 50
        s.Luogo = u"Città – ĀB"_s; // the dash is in the page, Ā is not
        // Tab and line feed are trimmed like blanks; € has a byte in the page, so it survives the
        // round trip.
        s.Orario = u"\t10 € l'ora\n"_s;
        s.TotOre = u"999"_s;
        const QByteArray b = s.Codifica();
        QCOMPARE(b.size(), 149);
        // Date: length 6, the six characters, then four zero bytes to fill its capacity of 10.
        QCOMPARE(b.mid(0, 11),
            QByteArray("\x06"
                       "1/3/25\0\0\0\0",
                11));
        QCOMPARE(uchar(b.at(11)), uchar(50));
        QCOMPARE(b.mid(12, 50), QByteArray(50, 'a'));
        // Ten characters at one byte each: à and the dash get their code-page bytes, and Ā, which
        // has none, becomes '?'.
        QCOMPARE(b.mid(62, 11),
            QByteArray("\x0A"
                       "Citt\xE0 \x96 ?B"));
        QCOMPARE(b.mid(91, 11),
            QByteArray("\x0A"
                       "10 \x80 l'ora"));
        QCOMPARE(b.mid(120, 4),
            QByteArray("\x03"
                       "999"));
        // The hours use 4 of their 29 bytes; the remaining 25 are zero.
        QCOMPARE(b.mid(124), QByteArray(25, '\0'));

        // Decoding loses only what encoding already lost: the activity stays cut to 50 characters
        // and the '?' stays a question mark.
        const TSchedaLavoro back = TSchedaLavoro::Decodifica(b.constData());
        QCOMPARE(back.Data, u"1/3/25"_s);
        QCOMPARE(back.Attivita, QString(50, u'a'));
        QCOMPARE(back.Luogo, u"Città – ?B"_s);
        QCOMPARE(back.Orario, u"10 € l'ora"_s);
        QCOMPARE(back.TotOre, u"999"_s);
    }

    // Read in parts: each part gets exactly its own range, in file order and in blocks of whole
    // entries, on a thread of its own, and the parts together give back the file.
    void readInParts_data()
    {
        QTest::addColumn<int>("voci");
        QTest::addColumn<int>("parti");
        QTest::newRow("empty, two parts") << 0 << 2;
        QTest::newRow("one entry, two parts") << 1 << 2;
        QTest::newRow("one entry, one part") << 1 << 1;
        // Row sizes sit just below, at and just above an exact two blocks per part, so an
        // off-by-one at a block or part edge shows; 5 blocks and 3 entries leave a short last
        // block.
        constexpr int blocco = RegistroLavori::VociPerParteBlocco;
        QTest::newRow("two blocks a part less one") << 2 * 2 * blocco - 1 << 2;
        QTest::newRow("two blocks a part") << 2 * 2 * blocco << 2;
        QTest::newRow("two blocks a part and one") << 2 * 2 * blocco + 1 << 2;
        QTest::newRow("many blocks, two parts") << 5 * blocco + 3 << 2;
        // No more parts than cores.
        QTest::newRow("many blocks, as many parts as can be") << 5 * blocco + 3 << 64;
    }

    void readInParts()
    {
        QFETCH(int, voci);
        QFETCH(int, parti);
        // The count callback returns this clamped value, so the ranges expected from InizioParte
        // use the same number of parts the register runs.
        parti = std::min(parti, QThread::idealThreadCount());
        const QByteArray dati = Voci(voci);
        Scrivi(m_path, dati);
        RegistroLavori registro(m_path);
        // Block callbacks arrive from several threads at once; the mutex guards lette, fili and
        // errori.
        std::mutex mutex;
        QList<QByteArray> lette(parti);
        QList<QSet<Qt::HANDLE>> fili(parti);
        QStringList errori;
        int massimoVisto = 0;
        const bool letto = registro.LeggiInParti(
            [&](int totale, int massimo) {
                if (totale != voci)
                    errori.append(u"%1 entries counted"_s.arg(totale));
                massimoVisto = massimo;
                return parti;
            },
            [&](int parte, const char *v, int numero, int prima) {
                const std::lock_guard<std::mutex> lock(mutex);
                QByteArray &finora = lette[parte];
                const int attesa = RegistroLavori::InizioParte(parte, parti, voci) + int(finora.size() / 149);
                // A block holds 1 to VociPerParteBlocco entries and must not cross into the next
                // part's range.
                if (prima != attesa || numero <= 0 || numero > RegistroLavori::VociPerParteBlocco
                    || prima + numero > RegistroLavori::InizioParte(parte + 1, parti, voci))
                    errori.append(
                        u"part %1: %2+%3, %4 expected first"_s.arg(parte).arg(prima).arg(numero).arg(attesa));
                finora.append(v, qsizetype(numero) * 149);
                fili[parte].insert(QThread::currentThreadId());
                // Returning true lets this part go on to its next block.
                return true;
            });
        QVERIFY2(letto, qPrintable(registro.Errore()));
        QCOMPARE(errori, QStringList());
        QCOMPARE(massimoVisto, QThread::idealThreadCount());
        // Joining the parts in index order must give back the file byte for byte: no entry lost,
        // repeated or out of order.
        QCOMPARE(lette.join(), dati);
        // The range end after the last part is voci + 1, one past the last 1-based entry.
        QCOMPARE(RegistroLavori::InizioParte(parti, parti, voci), voci + 1);
        for (int k = 0; k < parti; ++k) {
            // Each part stays on a single thread; part 0 runs on the calling thread, and every
            // other part that received data runs on another one.
            QVERIFY(fili[k].size() <= 1);
            if (!lette[k].isEmpty())
                QCOMPARE(fili[k].contains(QThread::currentThreadId()), k == 0);
        }
    }

    // A part that ends early ends the parts after it at their next block (a later part's own
    // result no longer counts).
    void partEndingEarlyEndsTheLaterOnes()
    {
        // Enough entries for several blocks in each of two parts, so part 1 would go on receiving
        // blocks if the stop were ignored.
        Scrivi(m_path, Voci(2 * 3 * RegistroLavori::VociPerParteBlocco));
        RegistroLavori registro(m_path);
        int parti = 0;
        // Atomics, because the two parts run on different threads and one spins on a flag the
        // other sets.
        std::atomic<bool> primaFinita {false};
        std::atomic<int> blocchi[2] {0, 0};
        const bool letto = registro.LeggiInParti(
            [&](int, int massimo) {
                // Records how many parts can really run; when massimo is 1 only part 0 runs,
                // whatever the callback asks for.
                parti = std::min(2, massimo);
                return 2;
            },
            [&](int parte, const char *, int, int) {
                ++blocchi[parte];
                if (parte == 0) {
                    primaFinita = true;
                    // Returning false ends part 0 after its first block, and the later parts stop
                    // at their next block.
                    return false;
                }
                // Goes on only once the part before it has ended.
                while (!primaFinita)
                    std::this_thread::yield();
                return true;
            });
        // Stopping early is not a failure: LeggiInParti still reports success.
        QVERIFY(letto);
        QCOMPARE(blocchi[0].load(), 1);
        // None when it started after the first had ended; never more than the one it was in.
        QVERIFY(blocchi[1].load() <= 1);
        if (parti == 1)
            QCOMPARE(blocchi[1].load(), 0);
    }

    void pathForCodiceFiscale_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("nome");
        // Names are Lavori_Dipendente_CF_ plus the code plus .pro: 21 + 16 + 4 = 41 characters for
        // a 16-character code.
        QTest::newRow("bare") << u"RSSMRA80A01H501U"_s << u"Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s;
        QTest::newRow("blanks around")
            << u"  RSSMRA80A01H501U \t"_s << u"Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s;
        QTest::newRow("case kept") << u"rssmra80a01h501u"_s << u"Lavori_Dipendente_CF_rssmra80a01h501u.pro"_s;
        // Whitespace and control characters are trimmed only at the ends; inside the code they are
        // refused (see separatorInCodiceFiscaleNamesNoFile).
        QTest::newRow("control characters around")
            << u"\u0001RSSMRA80A01H501U\r\n"_s << u"Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s;
    }

    void pathForCodiceFiscale()
    {
        QFETCH(QString, codice);
        QFETCH(QString, nome);
        const QString cartella = m_dir->filePath(u"Archivio_Lavori"_s);
        // The folder must not exist beforehand, so the next checks show that PercorsoPer creates
        // it.
        QVERIFY(!QFileInfo::exists(cartella));
        const auto percorso = RegistroLavori::PercorsoPer(codice);
        QVERIFY(percorso);
        QVERIFY(QFileInfo(cartella).isDir());
        // Cartella() uses native separators and ends with one, so a file name can be appended to
        // it directly.
        QCOMPARE(RegistroLavori::Cartella(), QDir::toNativeSeparators(cartella) + QDir::separator());
        QCOMPARE(*percorso, RegistroLavori::Cartella() + nome);
        QCOMPARE(QFileInfo(*percorso).fileName().size(), 41);
        // Building the path creates the folder only; the file comes with the first open.
        QVERIFY(!QFileInfo::exists(*percorso));
    }

    void separatorInCodiceFiscaleNamesNoFile_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::newRow("slash") << u"RSSMRA80/01H501U"_s;
        QTest::newRow("backslash") << u"..\\RSSMRA80A01H5"_s;
        QTest::newRow("colon") << u"C:RSSMRA80A01H50"_s;
        QTest::newRow("parent folder") << u"../../x"_s;
        // A NUL would end the name early and give two workers one register.
        QTest::newRow("nul") << u"RSSMRA80A01"_s + QChar(0) + u"H501U"_s;
        QTest::newRow("control") << u"RSSMRA80\u0001A01H501U"_s;
        QTest::newRow("line feed inside") << u"RSSMRA80\nA01H501U"_s;
        // Names Windows refuses; the folder may be shared with Windows computers.
        for (const char16_t c : u"<>\"|?*") {
            if (c)
                QTest::addRow("%c", char(c)) << u"RSSMRA80A01"_s + QChar(c) + u"H501U"_s;
        }
    }

    void separatorInCodiceFiscaleNamesNoFile()
    {
        QFETCH(QString, codice);
        QString errore;
        // A refused code gives no path and fills the error message.
        QVERIFY(!RegistroLavori::PercorsoPer(codice, &errore));
        QVERIFY(!errore.isEmpty());
        // Not even the Archivio_Lavori folder is created for a refused code.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void openCreatesEmptyRegister()
    {
        // Constructing a RegistroLavori does not touch the disk; the file appears only with Apri.
        RegistroLavori r(m_path);
        QVERIFY(!QFileInfo::exists(m_path));
        QVERIFY(r.Apri());
        QVERIFY(QFileInfo::exists(m_path));
        QCOMPARE(QFileInfo(m_path).size(), 0);
        const auto voci = r.LeggiTutte();
        QVERIFY(voci);
        QVERIFY(voci->isEmpty());
        // An empty file is a valid register with zero entries, not an error.
        QCOMPARE(r.NumeroVoci(), std::optional<int>(0));
    }

    void wholeEntriesOnly_data()
    {
        QTest::addColumn<int>("dimensione");
        QTest::addColumn<int>("voci");
        // A trailing partial entry is ignored: 148 bytes hold none, 298 holds exactly 2, and 300
        // holds 2 plus two stray bytes.
        QTest::newRow("0 bytes") << 0 << 0;
        QTest::newRow("148 bytes") << 148 << 0;
        QTest::newRow("298 bytes") << 298 << 2;
        QTest::newRow("300 bytes") << 300 << 2;
    }

    void wholeEntriesOnly()
    {
        QFETCH(int, dimensione);
        QFETCH(int, voci);
        QByteArray dati = Voci(3);
        dati.resize(dimensione);
        Scrivi(m_path, dati);

        RegistroLavori r(m_path);
        QCOMPARE(r.NumeroVoci(), std::optional<int>(voci));
        const auto lette = r.LeggiTutte();
        QVERIFY(lette);
        QCOMPARE(lette->size(), voci);
        for (int i = 0; i < voci; ++i) {
            QCOMPARE(lette->at(i).numero, i + 1);
            QCOMPARE(lette->at(i).scheda, Voce(u"Attività %1"_s.arg(i + 1)));
        }
        QCOMPARE(QFileInfo(m_path).size(), dimensione); // reading changes nothing
    }

    void appendNumbersAfterTheLastWholeEntry_data()
    {
        QTest::addColumn<int>("dimensione");
        QTest::addColumn<int>("numero");
        QTest::newRow("empty") << 0 << 1;
        // 447 = 3 * 149: three whole entries, so the new one is number 4.
        QTest::newRow("3 entries") << 447 << 4;
        // Two stray bytes after entry 2: the new entry takes their place.
        QTest::newRow("300 bytes") << 300 << 3;
    }

    void appendNumbersAfterTheLastWholeEntry()
    {
        QFETCH(int, dimensione);
        QFETCH(int, numero);
        QByteArray dati = Voci(3);
        dati.resize(dimensione);
        Scrivi(m_path, dati);

        RegistroLavori r(m_path);
        QCOMPARE(r.Aggiungi(Voce(u"Nuova"_s)), std::optional<int>(numero));
        const QByteArray dopo = Contenuto(m_path);
        // With 300 bytes the new entry is written at 298, over the stray bytes, leaving 447 bytes.
        QCOMPARE(dopo.size(), numero * 149);
        QCOMPARE(dopo.left((numero - 1) * 149), dati.left((numero - 1) * 149));
        QCOMPARE(dopo.mid((numero - 1) * 149), Voce(u"Nuova"_s).Codifica());
    }

    void appendToMissingFileCreatesIt()
    {
        RegistroLavori r(m_path);
        QCOMPARE(r.Aggiungi(Voce(u"Prima"_s)), std::optional<int>(1));
        QCOMPARE(r.Aggiungi(Voce(u"Seconda"_s)), std::optional<int>(2));
        const auto voci = r.LeggiTutte();
        QVERIFY(voci);
        QCOMPARE(voci->size(), 2);
        QCOMPARE(voci->at(1).scheda.Attivita, u"Seconda"_s);
    }

    void rewriteTouchesOnlyItsOwnBytes()
    {
        Scrivi(m_path, Voci(3));
        const QByteArray prima = Contenuto(m_path);
        RegistroLavori r(m_path);
        // Entry 2 occupies bytes 149 to 297.
        QVERIFY(r.Riscrivi(2, Voce(u"Cambiata"_s, u"4"_s)));
        const QByteArray dopo = Contenuto(m_path);
        QCOMPARE(dopo.size(), prima.size());
        QCOMPARE(dopo.left(149), prima.left(149));
        QCOMPARE(dopo.mid(149, 149), Voce(u"Cambiata"_s, u"4"_s).Codifica());
        QCOMPARE(dopo.mid(298), prima.mid(298));
    }

    void rewriteOutsideTheFileIsRefused_data()
    {
        QTest::addColumn<int>("numero");
        QTest::newRow("zero") << 0;
        // 446 bytes hold 2 whole entries; 0 is below the 1-based range and 3 is the partial entry.
        QTest::newRow("the incomplete last entry") << 3;
        QTest::newRow("far past the end") << 100;
    }

    void rewriteOutsideTheFileIsRefused()
    {
        QFETCH(int, numero);
        QByteArray dati = Voci(3);
        dati.chop(1); // the third entry is incomplete: only 2 whole entries
        Scrivi(m_path, dati);
        RegistroLavori r(m_path);
        QVERIFY(!r.Riscrivi(numero, Voce(u"Fuori"_s)));
        QVERIFY(!r.Errore().isEmpty());
        // A refused rewrite leaves the file exactly as it was.
        QCOMPARE(Contenuto(m_path), dati);
    }

    void unusableFileReportsErrors()
    {
        // A folder where the file should be: nothing can be opened.
        QVERIFY(QDir().mkpath(m_path));
        RegistroLavori r(m_path);
        // Every operation fails and leaves a message in Errore(); those returning optionals come
        // back empty.
        QVERIFY(!r.Apri());
        QVERIFY(!r.Errore().isEmpty());
        QVERIFY(!r.LeggiTutte());
        QVERIFY(!r.NumeroVoci());
        QVERIFY(!r.Aggiungi(Voce(u"x"_s)));
        QVERIFY(!r.Riscrivi(1, Voce(u"x"_s)));
        // An empty path is refused as well.
        QVERIFY(!RegistroLavori(QString()).Apri());
    }

    void entryLineColumns()
    {
        TSchedaLavoro s;
        s.Attivita = QString(50, u'x');
        s.Data = u" 1/3 "_s;
        s.Luogo = u"Porto"_s;
        s.Orario = u"  mattina e pomeriggio, con pausa pranzo  "_s;
        s.TotOre = u" 12 "_s;
        // Columns: activity in 46, then "   Data: " and the date in 10, "  Luogo: " and the place
        // in 28, "  Orario: " and the schedule in 26, then "  Tot. ore: ". Values are trimmed and
        // then padded with blanks or cut, and the hours start at index 150.
        const QString riga = RigaLavoro(s);
        QCOMPARE(riga.left(46), QString(46, u'x'));
        QCOMPARE(riga.mid(46, 9), u"   Data: "_s);
        // The trimmed " 1/3 " is 3 characters, padded with 7 blanks to 10.
        QCOMPARE(riga.mid(55, 10), u"1/3       "_s);
        QCOMPARE(riga.mid(65, 9), u"  Luogo: "_s);
        QCOMPARE(riga.mid(74, 28), u"Porto"_s + QString(23, u' '));
        QCOMPARE(riga.mid(102, 10), u"  Orario: "_s);
        // The trimmed schedule is cut to its first 26 characters.
        QCOMPARE(riga.mid(112, 26), u"mattina e pomeriggio, con "_s);
        QCOMPARE(riga.mid(138, 12), u"  Tot. ore: "_s);
        QCOMPARE(riga.mid(150), u"12"_s); // character 151 on
        // 150 fixed columns plus the two hour digits.
        QCOMPARE(riga.size(), 152);

        // Empty values keep the columns; the hours are neither padded nor cut.
        TSchedaLavoro vuota;
        vuota.TotOre = QString(28, u'9');
        const QString r2 = RigaLavoro(vuota);
        // 28 nines, the full hours capacity, give the longest line: 178 characters.
        QCOMPARE(r2.size(), 150 + 28);
        QCOMPARE(r2.left(46), QString(46, u' '));
        QCOMPARE(r2.mid(150), QString(28, u'9'));
    }

    // The line written from the stored bytes is the line of the decoded entry, whatever the
    // bytes hold: blanks and control bytes around the values, long values, length bytes larger
    // than the field, every byte of the code page.
    void entryLineFromStoredBytes()
    {
        QList<QByteArray> voci;
        TSchedaLavoro piena;
        piena.Data = u"31/12/2025"_s;
        piena.Attivita = QString(50, u'À');
        piena.Luogo = QString(28, u'€');
        piena.Orario = u"  mattina e pomeriggio, con pausa pranzo  "_s;
        piena.TotOre = QString(28, u'9');
        voci << piena.Codifica() << TSchedaLavoro().Codifica() << Voce(u" x "_s, u"7,5"_s).Codifica();
        QByteArray grezza(TSchedaLavoro::Dimensione, '\0');
        // A deterministic spread of byte values fills the entry, so the line writer meets
        // arbitrary bytes, control bytes included, in every field.
        for (int i = 0; i < grezza.size(); ++i)
            grezza[i] = char((i * 37 + 11) % 256);
        for (const TSchedaLavoro::Campo &c : TSchedaLavoro::Campi())
            grezza[c.offset] = char(255); // longer than any field: cut to its capacity
        voci << grezza;
        QByteArray controlli = piena.Codifica();
        controlli[1] = '\t'; // a control byte inside the stored date text is trimmed away
        controlli[2] = ' ';
        voci << controlli;

        // ScriviRigaLavoro writes code-page bytes into a fixed buffer and returns their count;
        // decoded, they must equal RigaLavoro of the decoded entry.
        char riga[LunghezzaMassimaRigaLavoro];
        for (const QByteArray &v : std::as_const(voci)) {
            const int n = ScriviRigaLavoro(v.constData(), riga);
            QVERIFY(n <= LunghezzaMassimaRigaLavoro);
            QCOMPARE(Cp1252::Decodifica(riga, n), RigaLavoro(TSchedaLavoro::Decodifica(v.constData())));
        }
        // The full entry, with every column at capacity, gives a line exactly as long as the
        // buffer.
        QCOMPARE(ScriviRigaLavoro(piena.Codifica().constData(), riga), LunghezzaMassimaRigaLavoro);
    }

private:
    // Optional, so init can create a new QTemporaryDir for each test and cleanup can delete it.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

// No GUI is needed here: only files, bytes and strings are tested.
QTEST_GUILESS_MAIN(TstRegistroLavori)
#include "tst_registrolavori.moc"
