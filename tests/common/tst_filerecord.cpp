#include "archive/archiviodipendenti.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "register/registrolavori.h"
#include "services/messaggi.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kRigaOccupato
    = u"\n\r\n\rL'archivio è in uso da un altro computer: attendere qualche istante e riprovare."_s;

TSchedaDipendente Scheda(const QString &nome)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = u"RSSMRA80A01H501U"_s;
    s.Note = QString(200, u'n');
    return s;
}

TSchedaLavoro Voce(const QString &attivita)
{
    TSchedaLavoro v;
    v.Data = u"01/02/2024"_s;
    v.Attivita = attivita;
    v.TotOre = u"8"_s;
    return v;
}

QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs `lavoro` in a child process; returns its exit code.
int NelFiglio(const std::function<void()> &lavoro)
{
    const pid_t pid = fork();
    if (pid == 0) {
        lavoro();
        std::_Exit(0);
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
}

// Makes a file impossible to open for writing for as long as it lives, root included: by its
// permissions for an ordinary user, by the immutable flag for root.
class SoloLettura
{
public:
    explicit SoloLettura(const QString &path) : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0444);
        if (Scrivibile())
            m_immutabile = ImpostaImmutabile(true);
    }
    ~SoloLettura()
    {
        if (m_immutabile)
            ImpostaImmutabile(false);
        ::chmod(m_path.constData(), 0644);
    }
    SoloLettura(const SoloLettura &) = delete;
    SoloLettura &operator=(const SoloLettura &) = delete;

    bool Scrivibile() const
    {
        const int fd = ::open(m_path.constData(), O_RDWR);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }

private:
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
    bool m_immutabile = false;
};

// While alive, no file of this process can grow past `limite` bytes, as on a full disk.
class LimiteFile
{
public:
    explicit LimiteFile(rlim_t limite)
    {
        getrlimit(RLIMIT_FSIZE, &m_prima);
        m_segnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit nuovo = m_prima;
        nuovo.rlim_cur = limite;
        m_attivo = setrlimit(RLIMIT_FSIZE, &nuovo) == 0;
    }
    ~LimiteFile()
    {
        setrlimit(RLIMIT_FSIZE, &m_prima);
        std::signal(SIGXFSZ, m_segnale);
    }
    LimiteFile(const LimiteFile &) = delete;
    LimiteFile &operator=(const LimiteFile &) = delete;
    bool attivo() const { return m_attivo; }

private:
    struct rlimit m_prima
    {
    };
    void (*m_segnale)(int) = SIG_DFL;
    bool m_attivo = false;
};

// Journal sizes: its head, the bytes it keeps, its check.
constexpr qint64 GiornaleAggiunta = 32 + 4;
constexpr qint64 GiornaleRiscrittura = 32 + ArchivioDipendenti::DimensioneScheda + 4;

} // namespace

class TstFileRecord : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"Archivio_Dipendenti.pro"_s);
        m_giornale = FileRecord::PercorsoGiornale(m_path);
        ArchivioDipendenti a(m_path);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(a.AggiungiScheda(Scheda(u"Lavoratore %1"_s.arg(i))), std::optional<int>(i));
    }

    void cleanup()
    {
        FileNativo::ImpostaGuasto(FileNativo::Guasto::Nessuno, 0);
        FileRecord::ImpostaAttesa(5000ms);
        m_dir.reset();
    }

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
        const QString testoNormale = Messaggi::ErroreAccessoArchivio();
        QVERIFY(!testoNormale.contains(kRigaOccupato));

        // Another open of the file holds it, as another computer would.
        FileRecord::ImpostaAttesa(200ms);
        {
            FileNativo::File altro;
            QVERIFY(altro.Apri(FileRecord::PercorsoNativo(m_path), esclusivo, false));
            QCOMPARE(altro.Blocca(esclusivo, 0ms), FileNativo::EsitoBlocco::Ottenuto);
            QElapsedTimer orologio;
            orologio.start();
            QCOMPARE(esegui(), riesce);
            if (!riesce) {
                QVERIFY(orologio.elapsed() >= 200);
                QVERIFY(FileRecord::UltimoErroreOccupato());
                QCOMPARE(Messaggi::ErroreAccessoArchivio(), testoNormale + kRigaOccupato);
            }
            QCOMPARE(Contenuto(m_path), prima);
        }
        // Closing the other open lets go of its lock.
        QVERIFY(esegui());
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

        SoloLettura bloccoArchivio(m_path);
        SoloLettura bloccoRegistro(registro);
        if (bloccoArchivio.Scrivibile() || bloccoRegistro.Scrivibile())
            QFAIL("cannot make a file read-only here");

        ArchivioDipendenti a(m_path);
        QCOMPARE(a.NumeroSchede(), std::optional<int>(3));
        QCOMPARE(a.LeggiScheda(3)->Dipendente, u"Lavoratore 3"_s);
        QCOMPARE(a.LeggiTutto()->size(), primaArchivio.size());
        int visti = 0;
        QVERIFY(a.LeggiInSequenza([&](const char *, int numero, int) { visti += numero; }));
        QCOMPARE(visti, 3);
        QVERIFY(!a.AggiungiScheda(Scheda(u"Nuovo"_s)));
        QVERIFY(!a.RiscriviScheda(1, Scheda(u"Cambiato"_s)));
        QVERIFY(!FileRecord::UltimoErroreOccupato());

        QVERIFY(r.Apri());
        QCOMPARE(r.NumeroVoci(), std::optional<int>(1));
        QCOMPARE(r.LeggiTutte()->at(0).scheda.Attivita, u"Potatura"_s);
        QVERIFY(!r.Aggiungi(Voce(u"Semina"_s)));
        QVERIFY(!r.Riscrivi(1, Voce(u"Semina"_s)));

        QCOMPARE(Contenuto(m_path), primaArchivio);
        QCOMPARE(Contenuto(registro), primaRegistro);
        QVERIFY(!QFile::exists(m_giornale));
    }

    void writeFailingPartWayLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("aggiunta");
        QTest::addColumn<qint64>("concessi");
        const qint64 scheda = ArchivioDipendenti::DimensioneScheda;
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
        FileNativo::ImpostaGuasto(FileNativo::Guasto::Errore, concessi);
        const bool fatto = aggiunta ? a.AggiungiScheda(Scheda(u"Nuovo"_s)).has_value()
                                    : a.RiscriviScheda(2, Scheda(u"Cambiato"_s));
        FileNativo::ImpostaGuasto(FileNativo::Guasto::Nessuno, 0);
        QVERIFY(!fatto);
        QVERIFY(!a.Errore().isEmpty());
        QCOMPARE(Contenuto(m_path), prima);
        QVERIFY(!QFile::exists(m_giornale));

        // The next save goes through as if nothing had happened.
        if (aggiunta) {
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
        QCOMPARE(esito, 86);
        // The stopped process left its journal, and perhaps a torn record.
        QVERIFY(QFile::exists(m_giornale));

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
        QCOMPARE(Contenuto(m_path), prima);
        QVERIFY(!QFile::exists(m_giornale));
    }

    void journalBesideAReadOnlyFileIsAnError()
    {
        // A stopped save on a medium that has since become read-only: reading must not show the
        // torn record as if it were whole.
        NelFiglio([&] {
            FileNativo::ImpostaGuasto(FileNativo::Guasto::Arresto, GiornaleRiscrittura + 100);
            ArchivioDipendenti(m_path).RiscriviScheda(2, Scheda(u"Cambiato"_s));
        });
        QVERIFY(QFile::exists(m_giornale));
        {
            SoloLettura blocco(m_path);
            if (blocco.Scrivibile())
                QFAIL("cannot make a file read-only here");
            ArchivioDipendenti a(m_path);
            QVERIFY(!a.LeggiScheda(2));
            QVERIFY(!a.Errore().isEmpty());
        }
        QCOMPARE(ArchivioDipendenti(m_path).LeggiScheda(2)->Dipendente, u"Lavoratore 2"_s);
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
    QString m_giornale;
};

QTEST_GUILESS_MAIN(TstFileRecord)
#include "tst_filerecord.moc"
