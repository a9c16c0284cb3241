/*
 * Exercises FileRecord, the record file beneath ArchivioDipendenti and RegistroLavori, against
 * what can go wrong around a save: locks held by another open, read-only files and folders, write
 * errors and process stops injected through FileNativo::ImpostaGuasto, a per-process file size
 * limit, special files, symbolic links, and journals that do not match their archive. A save
 * writes a journal beside the archive before touching the record. The tests check that a failed
 * save leaves the archive as it was, and that the next opening plays back a stopped save. init
 * builds a fresh three-record archive before each test, and cleanup resets the global hooks that
 * tests change. Helper classes hold a file, a folder or the size limit in a given state only while
 * they live.
 */
#include "archive/archiviodipendenti.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "register/registrolavori.h"
#include "services/messaggi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// lockHeldElsewhere expects the access-error text to be the normal text plus exactly this line
// while the last failure came from a lock held elsewhere, and the plain text once a later attempt
// succeeds.
const QString kRigaOccupato
    = u"\n\r\n\rL'archivio è in uso da un altro computer: attendere qualche istante e riprovare."_s;

// Only the name varies between test records. The fixed tax code and 200-character note give every
// record the same other fields, so reading a record back and comparing its name is enough.
TSchedaDipendente Scheda(const QString &nome)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = u"RSSMRA80A01H501U"_s;
    s.Note = QString(200, u'n');
    return s;
}

// Builds a register entry with a fixed date and 8 hours; only the activity distinguishes one entry
// from another.
TSchedaLavoro Voce(const QString &attivita)
{
    TSchedaLavoro v;
    v.Data = u"01/02/2024"_s;
    v.Attivita = attivita;
    v.TotOre = u"8"_s;
    return v;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `lavoro` in a child process; returns its exit code.
int NelFiglio(const std::function<void()> &lavoro)
{
    // The child runs the work and ends with _Exit(0), which skips exit handlers, so it never runs
    // the parent's test teardown or flushes its buffers a second time. A child that ends early
    // with its own code reports that code.
    const pid_t pid = fork();
    if (pid == 0) {
        lavoro();
        std::_Exit(0);
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    // A child killed by a signal is reported as 128 plus the signal number, the way shells report
    // it, so it can never look like a normal exit.
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
}

// Makes a file impossible to open for writing for as long as it lives, root included: by its
// permissions for an ordinary user, by the immutable flag for root.
class SoloLettura
{
public:
    // chmod alone suffices for an ordinary user. When the file still opens for writing afterwards,
    // as it does for root, the immutable flag is set as well, and m_immutabile records whether
    // setting it succeeded.
    explicit SoloLettura(const QString &path) : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0444);
        if (Scrivibile())
            m_immutabile = ImpostaImmutabile(true);
    }
    // The flag must be cleared before chmod, because the mode of an immutable file cannot be
    // changed.
    ~SoloLettura()
    {
        if (m_immutabile)
            ImpostaImmutabile(false);
        ::chmod(m_path.constData(), 0644);
    }
    SoloLettura(const SoloLettura &) = delete;
    SoloLettura &operator=(const SoloLettura &) = delete;

    // Probes by actually opening the file for reading and writing. Tests call it after
    // construction and fail when the file is still writable.
    bool Scrivibile() const
    {
        const int fd = ::open(m_path.constData(), O_RDWR);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }

private:
    // Reads the inode flags, changes only the immutable bit and writes them back, so the file's
    // other flags are kept. Setting the flag needs a privilege an ordinary user lacks, in which
    // case false is returned and nothing is changed.
    bool ImpostaImmutabile(bool si) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flag = 0;
        bool fatto = ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
        flag = si ? flag | FS_IMMUTABLE_FL : flag & ~FS_IMMUTABLE_FL;
        fatto = fatto && ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
        ::close(fd);
        return fatto;
    }

    QByteArray m_path;
    // True only when this object set the flag, so the destructor never clears a flag it did not
    // set.
    bool m_immutabile = false;
};

// Makes a folder refuse new and removed entries for as long as it lives, root included: by its
// permissions for an ordinary user, by the immutable flag for root. The files in it stay
// writable.
class CartellaBloccata
{
public:
    // Mode 0555 keeps entries from being created or removed but leaves the files inside writable.
    // The immutable flag is added only when the folder still accepts a new file, as it does for
    // root.
    explicit CartellaBloccata(const QString &path) : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0555);
        if (Scrivibile())
            m_immutabile = ImpostaImmutabile(true);
    }
    ~CartellaBloccata()
    {
        if (m_immutabile)
            ImpostaImmutabile(false);
        ::chmod(m_path.constData(), 0755);
    }
    CartellaBloccata(const CartellaBloccata &) = delete;
    CartellaBloccata &operator=(const CartellaBloccata &) = delete;

    // Probes by creating and deleting a scratch file. O_EXCL ensures the probe never opens or
    // deletes a file it did not create itself.
    bool Scrivibile() const
    {
        const QByteArray prova = m_path + "/.prova";
        const int fd = ::open(prova.constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(prova.constData());
        return true;
    }

private:
    // O_DIRECTORY makes the open fail unless the path is a folder, so the flags are only ever
    // changed on the folder itself.
    bool ImpostaImmutabile(bool si) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flag = 0;
        bool fatto = ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
        flag = si ? flag | FS_IMMUTABLE_FL : flag & ~FS_IMMUTABLE_FL;
        fatto = fatto && ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
        ::close(fd);
        return fatto;
    }

    QByteArray m_path;
    bool m_immutabile = false;
};

// Replaces the whole content of the file with dati and checks that every byte was written.
void Scrivi(const QString &path, const QByteArray &dati)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

// While alive, no file of this process can grow past `limite` bytes, as on a full disk.
class LimiteFile
{
public:
    // Only the soft limit is lowered; the previous limits are kept for the destructor. SIGXFSZ is
    // ignored so that a write past the limit fails with an error instead of killing the test
    // process, which is how a full disk looks to the code under test.
    explicit LimiteFile(rlim_t limite)
    {
        getrlimit(RLIMIT_FSIZE, &m_prima);
        m_segnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit nuovo = m_prima;
        nuovo.rlim_cur = limite;
        m_attivo = setrlimit(RLIMIT_FSIZE, &nuovo) == 0;
    }
    // Restores the limit before the signal handler, so the signal is never back to its default
    // while the lower limit is still in force.
    ~LimiteFile()
    {
        setrlimit(RLIMIT_FSIZE, &m_prima);
        std::signal(SIGXFSZ, m_segnale);
    }
    LimiteFile(const LimiteFile &) = delete;
    LimiteFile &operator=(const LimiteFile &) = delete;
    // False when setrlimit refused the new limit; the tests then fail instead of passing without a
    // limit in place.
    bool attivo() const { return m_attivo; }

private:
    struct rlimit m_prima
    {
    };
    // The SIGXFSZ handler in force before construction, restored by the destructor.
    void (*m_segnale)(int) = SIG_DFL;
    bool m_attivo = false;
};

// Journal sizes: its head, the bytes it keeps, the bytes it writes, its check.
constexpr qint64 GiornaleAggiunta = 40 + ArchivioDipendenti::DimensioneScheda + 4;
// A rewrite journal holds one record more than an append journal. Tests use these sizes as byte
// allowances for injected faults, placing a failure inside the journal, right after it, or partway
// into the record.
constexpr qint64 GiornaleRiscrittura = 40 + 2 * ArchivioDipendenti::DimensioneScheda + 4;

// The journal of a save of `archivio` stopped right after its journal was written, before the
// record was touched; the journal is left in place.
QByteArray GiornaleFermato(const QString &archivio, bool aggiunta)
{
    // Runs in a child because the stop fault ends the process. An allowance of exactly one
    // journal's size lets the journal reach the disk and stops the save before any record byte. A
    // rewrite always targets record 2.
    NelFiglio([&] {
        FileNativo::ImpostaGuasto(
            FileNativo::Guasto::Arresto, aggiunta ? GiornaleAggiunta : GiornaleRiscrittura);
        ArchivioDipendenti a(archivio);
        if (aggiunta)
            a.AggiungiScheda(Scheda(u"Fermato"_s));
        else
            a.RiscriviScheda(2, Scheda(u"Fermato"_s));
    });
    // The journal is read back in the parent after the child is gone, while it still lies where
    // the stopped save left it.
    return Contenuto(FileRecord::PercorsoGiornale(archivio));
}

} // namespace

class TstFileRecord : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from an archive of three records named Lavoratore 1 to 3 in a new
    // temporary folder. AggiungiScheda returns the number of the record it added, so the three
    // appends must yield 1, 2 and 3.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"Archivio_Dipendenti.pro"_s);
        // The journal path is derived from the archive path and kept so tests can check whether a
        // journal was left behind.
        m_giornale = FileRecord::PercorsoGiornale(m_path);
        ArchivioDipendenti a(m_path);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(a.AggiungiScheda(Scheda(u"Lavoratore %1"_s.arg(i))), std::optional<int>(i));
    }

    // Tests change process-wide hooks: the journal notice, the message logger, fault injection and
    // the lock wait. All are reset here so that none carries over to the next test, and the lock
    // wait goes back to 5000 ms. Resetting m_dir deletes the folder and its files.
    void cleanup()
    {
        FileRecord::ImpostaAvvisoGiornale({});
        Messaggi::ImpostaRegistratore({});
        FileNativo::ImpostaGuasto(FileNativo::Guasto::Nessuno, 0);
        FileRecord::ImpostaAttesa(5000ms);
        m_dir.reset();
    }

    // A shared lock held elsewhere still lets counting and a search pass through, but no save. An
    // exclusive lock refuses every operation.
    void lockHeldElsewhere_data()
    {
        QTest::addColumn<bool>("esclusivo");
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<bool>("riesce");
        for (const bool esclusivo : {false, true}) {
            const char *chi = esclusivo ? "writer" : "reader";
            QTest::addRow("%s, count", chi) << esclusivo << u"conta"_s << !esclusivo;
            QTest::addRow("%s, search pass", chi) << esclusivo << u"sequenza"_s << !esclusivo;
            QTest::addRow("%s, append", chi) << esclusivo << u"aggiungi"_s << false;
            QTest::addRow("%s, rewrite", chi) << esclusivo << u"riscrivi"_s << false;
        }
    }

    void lockHeldElsewhere()
    {
        QFETCH(bool, esclusivo);
        QFETCH(QString, operazione);
        QFETCH(bool, riesce);
        // Each call opens the archive anew, so each run takes the lock afresh instead of reusing
        // an earlier open.
        const auto esegui = [&] {
            ArchivioDipendenti a(m_path);
            if (operazione == u"conta"_s)
                return a.NumeroSchede() == 3;
            if (operazione == u"sequenza"_s)
                return a.LeggiInSequenza([](const char *, int, int) {});
            if (operazione == u"aggiungi"_s)
                return a.AggiungiScheda(Scheda(u"Nuovo"_s)) == 4;
            return a.RiscriviScheda(2, Scheda(u"Cambiato"_s));
        };
        const QByteArray prima = Contenuto(m_path);
        // The normal text must not already contain the busy line, or the comparison below could
        // not show that the line was added.
        const QString testoNormale = Messaggi::ErroreAccessoArchivio();
        QVERIFY(!testoNormale.contains(kRigaOccupato));

        // Another open of the file holds it, as another computer would.
        FileRecord::ImpostaAttesa(200ms);
        {
            // The other open uses the native path and, for the writer case, must be opened for
            // writing. Blocca with no wait must succeed at once, since nothing else holds the file
            // at this point.
            FileNativo::File altro;
            QVERIFY(altro.Apri(FileRecord::PercorsoNativo(m_path), esclusivo, false));
            QCOMPARE(altro.Blocca(esclusivo, 0ms), FileNativo::EsitoBlocco::Ottenuto);
            // A refused operation must take at least the whole 200 ms wait, which shows that it
            // waited for the lock rather than failing at once.
            QElapsedTimer orologio;
            orologio.start();
            QCOMPARE(esegui(), riesce);
            if (!riesce) {
                QVERIFY(orologio.elapsed() >= 200);
                QVERIFY(FileRecord::UltimoErroreOccupato());
                QCOMPARE(Messaggi::ErroreAccessoArchivio(), testoNormale + kRigaOccupato);
            }
            // Whether the operation succeeded or was refused, the archive bytes are unchanged: a
            // refused save writes nothing.
            QCOMPARE(Contenuto(m_path), prima);
        }
        // Closing the other open lets go of its lock.
        QVERIFY(esegui());
        // Once the other open is gone and an operation succeeds, both the busy flag and the extra
        // message line clear, so they describe only the latest attempt.
        QVERIFY(!FileRecord::UltimoErroreOccupato());
        QCOMPARE(Messaggi::ErroreAccessoArchivio(), testoNormale);
    }

    void readOnlyFilesCanBeReadNotWritten()
    {
        const QString registro = m_dir->filePath(u"registro.pro"_s);
        RegistroLavori r(registro);
        QCOMPARE(r.Aggiungi(Voce(u"Potatura"_s)), std::optional<int>(1));
        const QByteArray primaArchivio = Contenuto(m_path);
        const QByteArray primaRegistro = Contenuto(registro);

        // Both the archive and the register are locked, so reading and refusing are checked for
        // each kind of record file.
        SoloLettura bloccoArchivio(m_path);
        SoloLettura bloccoRegistro(registro);
        // Fails outright rather than skipping when even the immutable flag could not be set, so
        // the checks below never run against a writable file.
        if (bloccoArchivio.Scrivibile() || bloccoRegistro.Scrivibile())
            QFAIL("cannot make a file read-only here");

        ArchivioDipendenti a(m_path);
        QCOMPARE(a.NumeroSchede(), std::optional<int>(3));
        QCOMPARE(a.LeggiScheda(3)->Dipendente, u"Lavoratore 3"_s);
        QCOMPARE(a.LeggiTutto()->size(), primaArchivio.size());
        int visti = 0;
        QVERIFY(a.LeggiInSequenza([&](const char *, int numero, int) { visti += numero; }));
        QCOMPARE(visti, 3);
        // Saves are refused without being reported as a busy file; being read-only is a different
        // error from a lock held elsewhere.
        QVERIFY(!a.AggiungiScheda(Scheda(u"Nuovo"_s)));
        QVERIFY(!a.RiscriviScheda(1, Scheda(u"Cambiato"_s)));
        QVERIFY(!FileRecord::UltimoErroreOccupato());

        // The register is opened explicitly before it is used, and opening succeeds on a read-only
        // file.
        QVERIFY(r.Apri());
        QCOMPARE(r.NumeroVoci(), std::optional<int>(1));
        QCOMPARE(r.LeggiTutte()->at(0).scheda.Attivita, u"Potatura"_s);
        QVERIFY(!r.Aggiungi(Voce(u"Semina"_s)));
        QVERIFY(!r.Riscrivi(1, Voce(u"Semina"_s)));

        QCOMPARE(Contenuto(m_path), primaArchivio);
        QCOMPARE(Contenuto(registro), primaRegistro);
        // No journal may be left behind by the refused saves.
        QVERIFY(!QFile::exists(m_giornale));
    }

    void writeFailingPartWayLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("aggiunta");
        QTest::addColumn<qint64>("concessi");
        const qint64 scheda = ArchivioDipendenti::DimensioneScheda;
        // Fault allowances in bytes: 5 cuts the append journal itself; GiornaleAggiunta lets the
        // whole journal through and fails at the first record byte; the larger ones fail half way
        // through the record or one byte short of its end. A rewrite journal is cut one byte
        // before its check.
        QTest::newRow("append, journal cut") << true << qint64(5);
        QTest::newRow("append, nothing of the record") << true << GiornaleAggiunta;
        QTest::newRow("append, half the record") << true << GiornaleAggiunta + scheda / 2;
        QTest::newRow("append, all but one byte") << true << GiornaleAggiunta + scheda - 1;
        QTest::newRow("rewrite, journal cut") << false << GiornaleRiscrittura - 1;
        QTest::newRow("rewrite, half the record") << false << GiornaleRiscrittura + scheda / 2;
        QTest::newRow("rewrite, all but one byte") << false << GiornaleRiscrittura + scheda - 1;
    }

    void writeFailingPartWayLeavesTheFileAsItWas()
    {
        QFETCH(bool, aggiunta);
        QFETCH(qint64, concessi);
        const QByteArray prima = Contenuto(m_path);
        ArchivioDipendenti a(m_path);
        // The error fault makes writes fail after `concessi` bytes while the process goes on, so
        // the save itself must notice the failure and restore the file.
        FileNativo::ImpostaGuasto(FileNativo::Guasto::Errore, concessi);
        const bool fatto = aggiunta ? a.AggiungiScheda(Scheda(u"Nuovo"_s)).has_value()
                                    : a.RiscriviScheda(2, Scheda(u"Cambiato"_s));
        // The fault is turned off before any check, so a failing check cannot leave it active for
        // the code that follows.
        FileNativo::ImpostaGuasto(FileNativo::Guasto::Nessuno, 0);
        QVERIFY(!fatto);
        QVERIFY(!a.Errore().isEmpty());
        QCOMPARE(Contenuto(m_path), prima);
        QVERIFY(!QFile::exists(m_giornale));

        // The next save goes through as if nothing had happened.
        if (aggiunta) {
            // The retry still gets number 4, which shows that the failed append left no partial
            // record that would be counted.
            QCOMPARE(a.AggiungiScheda(Scheda(u"Nuovo"_s)), std::optional<int>(4));
            QCOMPARE(a.LeggiScheda(4)->Dipendente, u"Nuovo"_s);
        } else {
            QVERIFY(a.RiscriviScheda(2, Scheda(u"Cambiato"_s)));
            QCOMPARE(a.LeggiScheda(2)->Dipendente, u"Cambiato"_s);
        }
    }

    void fullDisk()
    {
        const QByteArray prima = Contenuto(m_path);
        ArchivioDipendenti a(m_path);
        RegistroLavori r(m_dir->filePath(u"registro.pro"_s));
        QVERIFY(r.Apri());
        {
            // Room for the journal, not for the whole record at the end of the archive.
            LimiteFile limite(rlim_t(prima.size() + 1000));
            QVERIFY(limite.attivo());
            QVERIFY(!a.AggiungiScheda(Scheda(u"Nuovo"_s)));
            QCOMPARE(Contenuto(m_path), prima);
            QVERIFY(!QFile::exists(m_giornale));
            // A rewrite needs no new room in the archive.
            QVERIFY(a.RiscriviScheda(1, Scheda(u"Cambiato"_s)));
            // The file size is unchanged after the rewrite, because it writes over an existing
            // record.
            QCOMPARE(QFileInfo(m_path).size(), prima.size());
        }
        const QByteArray dopoRiscrittura = Contenuto(m_path);
        {
            // No room even for the journal: nothing at all is written.
            LimiteFile limite(8);
            QVERIFY(limite.attivo());
            QVERIFY(!a.AggiungiScheda(Scheda(u"Nuovo"_s)));
            QVERIFY(!a.RiscriviScheda(2, Scheda(u"Cambiato"_s)));
            QVERIFY(!r.Aggiungi(Voce(u"Semina"_s)));
        }
        QCOMPARE(Contenuto(m_path), dopoRiscrittura);
        // The register was opened but never written, so it still has no bytes, and no journal
        // exists for it either.
        QCOMPARE(QFileInfo(r.Percorso()).size(), 0);
        QVERIFY(!QFile::exists(m_giornale));
        QVERIFY(!QFile::exists(FileRecord::PercorsoGiornale(r.Percorso())));
    }

    void stopMidWriteIsUndoneByTheNextOpening_data()
    {
        QTest::addColumn<bool>("aggiunta");
        QTest::addColumn<qint64>("concessi");
        QTest::addColumn<QString>("prossima");
        const qint64 scheda = ArchivioDipendenti::DimensioneScheda;
        // Each row stops a save at a given byte and then runs a different first operation on a new
        // opening. The playback must happen whichever operation comes first: count, read, search
        // pass, append or rewrite of another record.
        QTest::newRow("append, journal cut; count") << true << qint64(20) << u"conta"_s;
        QTest::newRow("append, half the record; count")
            << true << GiornaleAggiunta + scheda / 2 << u"conta"_s;
        QTest::newRow("append, all but one byte; append")
            << true << GiornaleAggiunta + scheda - 1 << u"aggiungi"_s;
        QTest::newRow("rewrite, journal cut; read") << false << GiornaleRiscrittura / 2 << u"leggi"_s;
        QTest::newRow("rewrite, first bytes; read") << false << GiornaleRiscrittura + 10 << u"leggi"_s;
        QTest::newRow("rewrite, half the record; rewrite other")
            << false << GiornaleRiscrittura + scheda / 2 << u"riscrivi"_s;
        QTest::newRow("rewrite, half the record; search pass")
            << false << GiornaleRiscrittura + scheda / 2 << u"sequenza"_s;
    }

    void stopMidWriteIsUndoneByTheNextOpening()
    {
        QFETCH(bool, aggiunta);
        QFETCH(qint64, concessi);
        QFETCH(QString, prossima);
        const QByteArray prima = Contenuto(m_path);
        const int esito = NelFiglio([&] {
            FileNativo::ImpostaGuasto(FileNativo::Guasto::Arresto, concessi);
            ArchivioDipendenti a(m_path);
            if (aggiunta)
                a.AggiungiScheda(Scheda(u"Nuovo"_s));
            else
                a.RiscriviScheda(2, Scheda(u"Cambiato"_s));
        });
        // The child must end with code 86 rather than the 0 of a normal finish, which shows that
        // the injected stop cut the save short.
        QCOMPARE(esito, 86);
        // The stopped process left its journal, and perhaps a torn record.
        QVERIFY(QFile::exists(m_giornale));

        // A new opening in the parent has to find the journal and play it back before it answers.
        ArchivioDipendenti a(m_path);
        if (prossima == u"conta"_s) {
            QCOMPARE(a.NumeroSchede(), std::optional<int>(3));
        } else if (prossima == u"leggi"_s) {
            QCOMPARE(a.LeggiScheda(2)->Dipendente, u"Lavoratore 2"_s);
        } else if (prossima == u"sequenza"_s) {
            QStringList nomi;
            QVERIFY(a.LeggiInSequenza([&](const char *dati, int numero, int) {
                for (int i = 0; i < numero; ++i)
                    nomi << TSchedaDipendente::Decodifica(dati + i * ArchivioDipendenti::DimensioneScheda)
                                .Dipendente;
            }));
            QCOMPARE(nomi, QStringList({u"Lavoratore 1"_s, u"Lavoratore 2"_s, u"Lavoratore 3"_s}));
        } else if (prossima == u"aggiungi"_s) {
            QCOMPARE(a.AggiungiScheda(Scheda(u"Dopo"_s)), std::optional<int>(4));
            // After an append, the first bytes equal the original archive and record 4 is the new
            // one, so the torn append was cut away before the new record was written.
            QCOMPARE(Contenuto(m_path).left(prima.size()), prima);
            QCOMPARE(a.LeggiScheda(4)->Dipendente, u"Dopo"_s);
            QVERIFY(!QFile::exists(m_giornale));
            return;
        } else {
            QVERIFY(a.RiscriviScheda(3, Scheda(u"Terzo"_s)));
            QCOMPARE(a.LeggiScheda(2)->Dipendente, u"Lavoratore 2"_s);
            QCOMPARE(a.LeggiScheda(3)->Dipendente, u"Terzo"_s);
            QVERIFY(!QFile::exists(m_giornale));
            return;
        }
        // For count, read and search pass, the whole archive is back to its original bytes and the
        // journal is gone.
        QCOMPARE(Contenuto(m_path), prima);
        QVERIFY(!QFile::exists(m_giornale));
    }

    void notARegularFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<bool>("giornale");
        QTest::addColumn<bool>("presa");
        QTest::addColumn<bool>("scrittura");
        for (const bool scrittura : {false, true}) {
            const char *cosa = scrittura ? "save" : "read";
            // A FIFO either takes the archive's own place, under a new file name, or sits at the
            // journal path; a Unix socket is tried only at the journal path. Each case is tried
            // both for reading and for saving.
            QTest::addRow("named pipe as the file, %s", cosa) << false << false << scrittura;
            QTest::addRow("named pipe as the journal, %s", cosa) << true << false << scrittura;
            QTest::addRow("socket as the journal, %s", cosa) << true << true << scrittura;
        }
    }

    void notARegularFileIsRefusedAtOnce()
    {
        QFETCH(bool, giornale);
        QFETCH(bool, presa);
        QFETCH(bool, scrittura);
        // When the special file replaces the archive, the name tubo.pro is used, so the real
        // archive stays untouched beside it.
        const QString archivio = giornale ? m_path : m_dir->filePath(u"tubo.pro"_s);
        const QByteArray speciale = QFile::encodeName(giornale ? m_giornale : archivio);
        int fd = -1;
        if (presa) {
            fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un indirizzo {};
            indirizzo.sun_family = AF_UNIX;
            // The size check plus the zeroed address ensure that the copied path still ends with a
            // zero byte inside sun_path.
            QVERIFY(size_t(speciale.size()) < sizeof indirizzo.sun_path);
            std::memcpy(indirizzo.sun_path, speciale.constData(), size_t(speciale.size()));
            // bind creates the socket file on disk at the journal path.
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&indirizzo), sizeof indirizzo), 0);
        } else {
            QCOMPARE(::mkfifo(speciale.constData(), 0666), 0);
        }
        const QByteArray prima = Contenuto(m_path);
        // In a child that a forgotten pipe cannot hold for ever.
        const int esito = NelFiglio([&] {
            ::alarm(20);
            // The child's exit codes: 1 if the open succeeded, 2 if it was refused without an
            // error message, 0 if it was refused with one. If the open blocks on a FIFO, the alarm
            // kills the child after 20 seconds, giving 128 plus the signal number, so the test
            // fails instead of hanging.
            FileRecord f(archivio, ArchivioDipendenti::DimensioneScheda);
            if (f.Apri(scrittura ? FileRecord::Uso::Scrittura : FileRecord::Uso::Lettura))
                std::_Exit(1);
            std::_Exit(f.Errore().isEmpty() ? 2 : 0);
        });
        // The socket is closed only after the child has ended, so the socket file stays bound
        // while the child opens the archive.
        if (fd >= 0)
            ::close(fd);
        QCOMPARE(esito, 0);
        struct stat info;
        // lstat does not follow links, so this checks that the special file itself is still there,
        // of the same kind, neither removed nor replaced.
        QCOMPARE(::lstat(speciale.constData(), &info), 0);
        QVERIFY(presa ? S_ISSOCK(info.st_mode) : S_ISFIFO(info.st_mode));
        QCOMPARE(Contenuto(m_path), prima);
    }

    void journalThatDoesNotBelongIsKeptAside_data()
    {
        QTest::addColumn<QString>("caso");
        // Each case is a journal that does not belong to the current archive: an append journal
        // whose archive has grown since it was written, a rewrite journal from a different archive
        // of the same size, and a journal whose offset is close to the largest qint64.
        QTest::newRow("append journal of a backup, archive grown since") << u"vecchio"_s;
        QTest::newRow("rewrite journal of another archive of the same size") << u"estraneo"_s;
        QTest::newRow("offset near 2^63") << u"traboccante"_s;
    }

    void journalThatDoesNotBelongIsKeptAside()
    {
        QFETCH(QString, caso);
        constexpr int kDim = ArchivioDipendenti::DimensioneScheda;
        QByteArray giornale;
        if (caso == u"vecchio"_s) {
            // Opening the archive plays this journal back, undoing the stopped append and removing
            // the journal. Two appends then grow the archive to five records, so the old journal
            // no longer matches it.
            giornale = GiornaleFermato(m_path, true);
            QCOMPARE(ArchivioDipendenti(m_path).NumeroSchede(), std::optional<int>(3));
            for (int i = 4; i <= 5; ++i)
                QVERIFY(ArchivioDipendenti(m_path).AggiungiScheda(Scheda(u"Lavoratore %1"_s.arg(i))));
        } else if (caso == u"estraneo"_s) {
            // The other archive has the same file name and the same three-record size but
            // different names, so only its content differs from this one.
            QVERIFY(QDir(m_dir->path()).mkdir(u"altra"_s));
            const QString altro = m_dir->filePath(u"altra/Archivio_Dipendenti.pro"_s);
            for (int i = 1; i <= 3; ++i)
                QVERIFY(ArchivioDipendenti(altro).AggiungiScheda(Scheda(u"Estraneo %1"_s.arg(i))));
            giornale = GiornaleFermato(altro, false);
        } else {
            giornale = GiornaleFermato(m_path, false);
            // The journal is taken off disk so that its patched form can be written back in its
            // place later.
            QVERIFY(QFile::remove(m_giornale));
            // The journal's layout: its offset in bytes 8 to 15, least significant first, and an
            // FNV-1a check of all the bytes before the last four.
            const qint64 offset = std::numeric_limits<qint64>::max() / kDim * kDim;
            for (int i = 0; i < 8; ++i)
                giornale[8 + i] = char(quint64(offset) >> (8 * i) & 0xFF);
            // The check is recomputed after patching, so the journal passes its check and only its
            // offset is out of range.
            quint32 h = 2166136261u;
            for (qsizetype i = 0; i < giornale.size() - 4; ++i)
                h = (h ^ quint8(giornale[i])) * 16777619u;
            for (int i = 0; i < 4; ++i)
                giornale[giornale.size() - 4 + i] = char(h >> (8 * i) & 0xFF);
        }
        QVERIFY(!QFile::exists(m_giornale));
        Scrivi(m_giornale, giornale);
        const QByteArray prima = Contenuto(m_path);
        // The record count is the archive's byte size divided by the record size.
        const int schede = int(prima.size() / kDim);

        QList<QPair<Messaggi::Tipo, QString>> mostrati;
        // The logger records every message shown, in order, and returns true.
        Messaggi::ImpostaRegistratore([&](Messaggi::Tipo tipo, const QString &testo) {
            mostrati.append({tipo, testo});
            return true;
        });
        Messaggi::AvvisaGiornaliEstranei();
        ArchivioDipendenti a(m_path);
        QCOMPARE(a.NumeroSchede(), std::optional<int>(schede));
        QCOMPARE(a.LeggiScheda(2)->Dipendente, u"Lavoratore 2"_s);
        QCOMPARE(Contenuto(m_path), prima);
        QVERIFY(!QFile::exists(m_giornale));
        // A journal that does not belong is renamed with the .scartato suffix and kept byte for
        // byte, while the archive itself is left unchanged.
        const QString aParte = m_giornale + u".scartato"_s;
        QCOMPARE(Contenuto(aParte), giornale);
        // Told once, when the work is done; the next openings find nothing, and saves go through.
        QVERIFY(mostrati.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(mostrati.size(), 1);
        QCOMPARE(mostrati[0].first, Messaggi::Tipo::Avviso);
        QVERIFY(mostrati[0].second.contains(m_path));
        QVERIFY(mostrati[0].second.contains(aParte));
        QCOMPARE(a.AggiungiScheda(Scheda(u"Nuovo"_s)), std::optional<int>(schede + 1));
        QVERIFY(a.RiscriviScheda(1, Scheda(u"Cambiato"_s)));
        // Saves after that add no further message and do not touch the file set aside.
        QCoreApplication::processEvents();
        QCOMPARE(mostrati.size(), 1);
        QCOMPARE(Contenuto(aParte), giornale);
    }

    void appendJournalAfterTheFileGrew_data()
    {
        QTest::addColumn<int>("altri"); // bytes added after the record the journal wrote
        QTest::addColumn<bool>("riprodotto");
        // Playback is allowed only when the archive is exactly the original plus the journal's own
        // record. Any growth beyond that, even a single byte, keeps the journal aside instead.
        QTest::newRow("grown by the journal's record only: undone") << 0 << true;
        QTest::newRow("grown by one byte more: kept") << 1 << false;
        QTest::newRow("grown by one record more: kept") << int(ArchivioDipendenti::DimensioneScheda) << false;
    }

    void appendJournalAfterTheFileGrew()
    {
        // The journal of an append whose record did reach the file, left behind (the journal's
        // removal never reached the disk); then the file grew further. Playing it back would cut
        // everything past the journal's length, later saves included.
        QFETCH(int, altri);
        QFETCH(bool, riprodotto);
        const QByteArray prima = Contenuto(m_path);
        // Builds a journal whose record did reach the file: the journal is taken from a stopped
        // append, removed, and the same append is then made for real, giving record 4.
        const QByteArray giornale = GiornaleFermato(m_path, true);
        QVERIFY(!giornale.isEmpty());
        QVERIFY(QFile::remove(m_giornale));
        QCOMPARE(ArchivioDipendenti(m_path).AggiungiScheda(Scheda(u"Fermato"_s)), std::optional<int>(4));
        if (altri == ArchivioDipendenti::DimensioneScheda) {
            QCOMPARE(ArchivioDipendenti(m_path).AggiungiScheda(Scheda(u"Dopo"_s)), std::optional<int>(5));
        } else if (altri > 0) {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::Append));
            QCOMPARE(f.write(QByteArray(altri, 'x')), qint64(altri));
        }
        const QByteArray cresciuto = Contenuto(m_path);
        // The old journal is put back only after the archive has grown.
        Scrivi(m_giornale, giornale);

        ArchivioDipendenti a(m_path);
        // The count is derived from the grown size by integer division, so one extra byte after
        // four records still gives 4.
        const int schede = int(cresciuto.size() / ArchivioDipendenti::DimensioneScheda);
        QCOMPARE(a.NumeroSchede(), std::optional<int>(riprodotto ? 3 : schede));
        QCOMPARE(Contenuto(m_path), riprodotto ? prima : cresciuto);
        QVERIFY(!QFile::exists(m_giornale));
        // A file set aside exists only in the rows where the journal was not played back.
        QCOMPARE(QFile::exists(m_giornale + u".scartato"_s), !riprodotto);
    }

    void linkInPlaceOfTheJournalIsRefused_data()
    {
        QTest::addColumn<bool>("pendente");
        QTest::newRow("dangling link") << true;
        QTest::newRow("link to a file elsewhere") << false;
    }

    void linkInPlaceOfTheJournalIsRefused()
    {
        QFETCH(bool, pendente);
        QVERIFY(QDir(m_dir->path()).mkdir(u"altrove"_s));
        const QString bersaglio = m_dir->filePath(u"altrove/copia.bin"_s);
        if (!pendente)
            Scrivi(bersaglio, "dati di altri");
        // A symbolic link stands at the journal path, either dangling or pointing at a file in
        // another folder.
        QVERIFY(QFile::link(bersaglio, m_giornale));
        const QByteArray prima = Contenuto(m_path);

        ArchivioDipendenti a(m_path);
        // Every operation is refused, including a plain count, because the link is at the journal
        // path.
        QVERIFY(!a.RiscriviScheda(2, Scheda(u"Cambiato"_s)));
        QVERIFY(!a.AggiungiScheda(Scheda(u"Nuovo"_s)));
        QVERIFY(!a.NumeroSchede());
        QVERIFY(!a.Errore().isEmpty());
        QCOMPARE(Contenuto(m_path), prima);
        // The link is never followed: a dangling target is not created, an existing target keeps
        // its bytes, and the link stays in place.
        QCOMPARE(QFileInfo::exists(bersaglio), !pendente);
        if (!pendente)
            QCOMPARE(Contenuto(bersaglio), QByteArray("dati di altri"));
        QVERIFY(QFileInfo(m_giornale).isSymLink());
    }

    void folderWithoutWriteRights_data()
    {
        QTest::addColumn<int>("fermata"); // bytes of a stopped save, 0 for none
        // Each allowance stops the save 100 bytes into its record, so the archive is left torn
        // next to a journal. The row's size picks the save: a size above GiornaleRiscrittura means
        // a rewrite, anything else an append. Zero means no save is run.
        QTest::newRow("leftover journal of a rewrite") << int(GiornaleRiscrittura + 100);
        QTest::newRow("leftover journal of an append") << int(GiornaleAggiunta + 100);
        QTest::newRow("no journal") << 0;
    }

    void folderWithoutWriteRights()
    {
        QFETCH(int, fermata);
        const QByteArray prima = Contenuto(m_path);
        if (fermata > 0) {
            NelFiglio([&] {
                FileNativo::ImpostaGuasto(FileNativo::Guasto::Arresto, fermata);
                ArchivioDipendenti a(m_path);
                if (fermata > GiornaleRiscrittura)
                    a.RiscriviScheda(2, Scheda(u"Cambiato"_s));
                else
                    a.AggiungiScheda(Scheda(u"Cambiato"_s));
            });
            QVERIFY(QFile::exists(m_giornale));
            QVERIFY(Contenuto(m_path) != prima);
        }
        {
            // With the folder locked, the journal cannot be removed and no new journal can be
            // created, but the archive file itself stays writable.
            CartellaBloccata blocco(m_dir->path());
            if (blocco.Scrivibile())
                QFAIL("cannot make a folder unwritable here");
            ArchivioDipendenti a(m_path);
            // Two rounds give the same results, so reading stays correct while the journal that
            // could not be removed is met again on the next opening.
            for (int giro = 0; giro < 2; ++giro) {
                QCOMPARE(a.NumeroSchede(), std::optional<int>(3));
                QCOMPARE(a.LeggiScheda(2)->Dipendente, u"Lavoratore 2"_s);
                QCOMPARE(*a.LeggiTutto(), prima);
            }
            // Played back into the writable file; the journal stays, agreeing with it.
            QCOMPARE(Contenuto(m_path), prima);
            QCOMPARE(QFile::exists(m_giornale), fermata > 0);
            QVERIFY(!a.RiscriviScheda(1, Scheda(u"Cambiato"_s)));
            // A save is refused for lack of room for its journal. It is flagged as a folder error,
            // and the access-error text ends with a line explaining why the folder must be
            // writable.
            QVERIFY(FileRecord::UltimoErroreCartella());
            QVERIFY(Messaggi::ErroreAccessoArchivio().endsWith(
                u"\n\r\n\rPer salvare, il programma crea un file di ripristino accanto all'archivio: "
                u"la cartella dell'archivio deve essere scrivibile."_s));
            QVERIFY(!a.AggiungiScheda(Scheda(u"Nuovo"_s)));
            QVERIFY(FileRecord::UltimoErroreCartella());
            QCOMPARE(Contenuto(m_path), prima);
        }
        // A folder writable again: the journal goes, saves go through, the message is as before.
        ArchivioDipendenti a(m_path);
        // Once the folder is writable again, the next opening removes the journal, the save
        // succeeds, and both the folder flag and the extra message line clear.
        QVERIFY(a.RiscriviScheda(1, Scheda(u"Cambiato"_s)));
        QVERIFY(!FileRecord::UltimoErroreCartella());
        QVERIFY(!Messaggi::ErroreAccessoArchivio().contains(u"scrivibile"_s));
        QVERIFY(!QFile::exists(m_giornale));
        QCOMPARE(a.LeggiScheda(2)->Dipendente, u"Lavoratore 2"_s);
    }

    void journalBesideAReadOnlyFileIsReadAsItWas_data()
    {
        QTest::addColumn<bool>("aggiunta");
        QTest::newRow("rewrite stopped") << false;
        QTest::newRow("append stopped") << true;
    }

    void journalBesideAReadOnlyFileIsReadAsItWas()
    {
        // A stopped save on a medium that has since become read-only: reading shows the file as
        // it was before the save, never the torn record.
        QFETCH(bool, aggiunta);
        const QByteArray prima = Contenuto(m_path);
        // The stop falls 100 bytes into the record, leaving a torn archive next to its journal.
        NelFiglio([&] {
            FileNativo::ImpostaGuasto(
                FileNativo::Guasto::Arresto, (aggiunta ? GiornaleAggiunta : GiornaleRiscrittura) + 100);
            ArchivioDipendenti a(m_path);
            if (aggiunta)
                a.AggiungiScheda(Scheda(u"Cambiato"_s));
            else
                a.RiscriviScheda(2, Scheda(u"Cambiato"_s));
        });
        QVERIFY(QFile::exists(m_giornale));
        const QByteArray strappato = Contenuto(m_path);
        QVERIFY(strappato != prima);
        {
            // While the archive is read-only, reads are answered as if the journal had been played
            // back, but nothing is written: the file stays torn, the journal stays, and saves are
            // refused.
            SoloLettura blocco(m_path);
            if (blocco.Scrivibile())
                QFAIL("cannot make a file read-only here");
            ArchivioDipendenti a(m_path);
            QCOMPARE(a.NumeroSchede(), std::optional<int>(3));
            QCOMPARE(a.LeggiScheda(2)->Dipendente, u"Lavoratore 2"_s);
            QCOMPARE(*a.LeggiTutto(), prima);
            QVERIFY(!a.RiscriviScheda(2, Scheda(u"Altro"_s)));
            QCOMPARE(Contenuto(m_path), strappato);
            QVERIFY(QFile::exists(m_giornale));
        }
        // With write access back, the next opening writes the playback to disk and removes the
        // journal.
        QCOMPARE(ArchivioDipendenti(m_path).LeggiScheda(2)->Dipendente, u"Lavoratore 2"_s);
        QCOMPARE(Contenuto(m_path), prima);
        QVERIFY(!QFile::exists(m_giornale));
    }

private:
    // Held in an optional so that init can create a new temporary folder for each test and cleanup
    // can delete it.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
    QString m_giornale;
};

QTEST_GUILESS_MAIN(TstFileRecord)
#include "tst_filerecord.moc"
