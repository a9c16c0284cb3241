#include "common/filenativo.h"
#include "common/filerecord.h"
#include "register/passaggioregistri.h"
#include "register/tschedalavoro.h"
#include "support/contatore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <optional>
#include <thread>
#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int Dimensione = TSchedaLavoro::Dimensione;

// Entries whose every byte tells the register and the entry apart, so that a piece handed over
// twice, out of order or cut short shows.
QByteArray Voci(int registro, int numero)
{
    QByteArray b(qsizetype(numero) * Dimensione, Qt::Uninitialized);
    for (int i = 0; i < numero; ++i)
        for (int k = 0; k < Dimensione; ++k)
            b[qsizetype(i) * Dimensione + k] = char((registro * 131 + i * 7 + k) & 0xff);
    return b;
}

QByteArray Contenuto(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

// What one pass handed over: per register the bytes in order, the end and whether it was read,
// and anything out of place.
struct Esito
{
    bool completo = false;
    QList<QByteArray> voci;
    QList<int> fini;
    QList<bool> letti;
    QStringList errori;
};

Esito Passa(const FileNativo::Cartella &cartella, const std::vector<RegistroDaLeggere> &registri,
    Avanzamento *avanzamento = nullptr, int rifiutaRegistro = -1)
{
    Esito e;
    e.voci.resize(qsizetype(registri.size()));
    int corrente = 0;
    const auto voci = [&](int registro, const char *dati, int numero, int prima, int totale) {
        if (registro != corrente)
            e.errori.append(u"register %1 while %2 was open"_s.arg(registro).arg(corrente));
        QByteArray &finora = e.voci[registro];
        if (prima != finora.size() / Dimensione + 1 || numero <= 0 || prima - 1 + numero > totale)
            e.errori.append(u"piece %1+%2 of %3 after %4 entries"_s.arg(prima).arg(numero).arg(totale).arg(
                finora.size() / Dimensione));
        finora.append(dati, qsizetype(numero) * Dimensione);
        return registro != rifiutaRegistro;
    };
    const auto fine = [&](int registro, bool letto) {
        if (registro != corrente)
            e.errori.append(u"end of %1 while %2 was open"_s.arg(registro).arg(corrente));
        e.fini.append(registro);
        e.letti.append(letto);
        corrente = registro + 1;
    };
    e.completo = PassaggioRegistri::Leggi(cartella, registri, avanzamento, voci, fine);
    return e;
}

} // namespace

class TstPassaggioRegistri : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    FileNativo::Cartella m_cartella;

    // Writes a register `nome` of the folder and describes it for the pass.
    RegistroDaLeggere Registro(const QString &nome, const QByteArray &dati)
    {
        const QString percorso = m_dir->filePath(nome);
        Scrivi(percorso, dati);
        return {FileRecord::PercorsoNativo(nome).native(), percorso, true, false};
    }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        QVERIFY(m_cartella.Apri(FileRecord::PercorsoNativo(m_dir->path())));
    }

    void cleanup()
    {
        m_cartella.Chiudi();
        FileNativo::ImpostaGuasto(FileNativo::Guasto::Nessuno, 0);
        FileRecord::ImpostaAttesa(5000ms);
        m_dir.reset();
    }

    // Every register whole, in the order of the list, each entry once; a large register comes in
    // pieces (entry counts on each side of the piece size, 7000), and more than the reader may
    // keep ahead (8 MB) is read in one pass. Progress is told before each register and at the end.
    void everyEntryOnceInOrder()
    {
        const QList<int> numeri {0, 1, 6999, 7000, 7001, 14001, 3, 14000, 14001, 14001, 14001, 0, 2};
        std::vector<RegistroDaLeggere> registri;
        QList<QByteArray> attesi;
        for (int i = 0; i < numeri.size(); ++i) {
            attesi.append(Voci(i, numeri[i]));
            registri.push_back(Registro(u"r%1.pro"_s.arg(i), attesi.constLast()));
        }
        Contatore avanzamento;
        const Esito e = Passa(m_cartella, registri, &avanzamento);
        QVERIFY(e.completo);
        QCOMPARE(e.errori, QStringList());
        QCOMPARE(e.fini.size(), numeri.size());
        QCOMPARE(e.letti, QList<bool>(numeri.size(), true));
        for (int i = 0; i < numeri.size(); ++i)
            QVERIFY2(e.voci[i] == attesi[i], qPrintable(u"register %1"_s.arg(i)));
        QList<qint64> passi;
        for (int i = 0; i <= numeri.size(); ++i)
            passi.append(i);
        QCOMPARE(avanzamento.Numeri(), passi);
        QCOMPARE(avanzamento.UltimoTotale(), qint64(numeri.size()));
    }

    // What is not a register file is not opened and ends unread; a name that turns out not to be
    // a file (a folder listed as one) is unread too; a link to a register elsewhere is read. The
    // registers around them are read whole.
    void notFilesAndLinks()
    {
        std::vector<RegistroDaLeggere> registri;
        registri.push_back(Registro(u"a.pro"_s, Voci(0, 2)));
        QVERIFY(QDir(m_dir->path()).mkdir(u"cartella.pro"_s));
        registri.push_back({FileRecord::PercorsoNativo(u"cartella.pro"_s).native(),
            m_dir->filePath(u"cartella.pro"_s), false, false});
        QVERIFY(QDir(m_dir->path()).mkdir(u"finto.pro"_s));
        registri.push_back({FileRecord::PercorsoNativo(u"finto.pro"_s).native(),
            m_dir->filePath(u"finto.pro"_s), true, false});
        QTemporaryDir altrove;
        const QString vero = altrove.filePath(u"vero.pro"_s);
        Scrivi(vero, Voci(3, 5));
        const bool conLink = QFile::link(vero, m_dir->filePath(u"link.pro"_s));
        if (conLink)
            registri.push_back({FileRecord::PercorsoNativo(u"link.pro"_s).native(),
                m_dir->filePath(u"link.pro"_s), true, false});
        registri.push_back(Registro(u"z.pro"_s, Voci(4, 1)));

        const Esito e = Passa(m_cartella, registri);
        QVERIFY(e.completo);
        QCOMPARE(e.errori, QStringList());
        QCOMPARE(e.letti,
            conLink ? QList<bool>({true, false, false, true, true})
                    : QList<bool>({true, false, false, true}));
        QCOMPARE(e.voci[0], Voci(0, 2));
        QVERIFY(e.voci[1].isEmpty() && e.voci[2].isEmpty());
        if (conLink)
            QCOMPARE(e.voci[3], Voci(3, 5));
        QCOMPARE(e.voci.constLast(), Voci(4, 1));
        QVERIFY(QFileInfo(m_dir->filePath(u"finto.pro"_s)).isDir());
    }

    // A register whose lock a save holds is waited for, as any reader waits; one held beyond the
    // wait ends unread and the pass goes on to the next.
    void lockedRegister()
    {
        std::vector<RegistroDaLeggere> registri;
        registri.push_back(Registro(u"a.pro"_s, Voci(0, 3)));
        registri.push_back(Registro(u"b.pro"_s, Voci(1, 4)));
        registri.push_back(Registro(u"c.pro"_s, Voci(2, 5)));
        {
            FileRecord scrittore(registri[1].percorso, Dimensione);
            QVERIFY(scrittore.Apri(FileRecord::Uso::Scrittura));
            std::thread rilascia([&] {
                std::this_thread::sleep_for(300ms);
                scrittore.Chiudi();
            });
            const Esito e = Passa(m_cartella, registri);
            rilascia.join();
            QCOMPARE(e.errori, QStringList());
            QCOMPARE(e.letti, QList<bool>({true, true, true}));
            QCOMPARE(e.voci[1], Voci(1, 4));
        }
        FileRecord::ImpostaAttesa(100ms);
        FileRecord scrittore(registri[1].percorso, Dimensione);
        QVERIFY(scrittore.Apri(FileRecord::Uso::Scrittura));
        const Esito e = Passa(m_cartella, registri);
        QCOMPARE(e.errori, QStringList());
        QCOMPARE(e.letti, QList<bool>({true, false, true}));
        QVERIFY(e.voci[1].isEmpty());
        QCOMPARE(e.voci[2], Voci(2, 5));
    }

#ifdef Q_OS_UNIX
    // A save stopped half-way through rewriting an entry left its journal: a register the
    // listing showed with a journal is read as it was before that save, not half-written.
    void journalPlayedBack()
    {
        std::vector<RegistroDaLeggere> registri;
        registri.push_back(Registro(u"a.pro"_s, Voci(0, 3)));
        const QString percorso = registri[0].percorso;
        // The journal's head, the bytes it keeps and writes, its check; then half the entry.
        const qint64 fermata = 40 + 2 * Dimensione + 4 + Dimensione / 2;
        const pid_t pid = fork();
        if (pid == 0) {
            FileNativo::ImpostaGuasto(FileNativo::Guasto::Arresto, fermata);
            FileRecord f(percorso, Dimensione);
            if (f.Apri(FileRecord::Uso::Scrittura))
                f.Riscrivi(2, Voci(9, 1));
            std::_Exit(0);
        }
        int stato = 0;
        QCOMPARE(waitpid(pid, &stato, 0), pid);
        const QByteArray sulDisco = Contenuto(percorso);
        QCOMPARE(sulDisco.size(), Voci(0, 3).size());
        QVERIFY(sulDisco != Voci(0, 3)); // the entry is half-written on disk
        QVERIFY(QFile::exists(FileRecord::PercorsoGiornale(percorso)));
        registri[0].giornale = true;
        const Esito e = Passa(m_cartella, registri);
        QCOMPARE(e.errori, QStringList());
        QCOMPARE(e.letti, QList<bool>({true}));
        QCOMPARE(e.voci[0], Voci(0, 3));
    }
#endif

    // A pass stopped from its progress ends at once, with the reader still ahead (registers
    // larger than what it may keep ahead), and hands over nothing after the stop.
    void stoppedMidWay()
    {
        std::vector<RegistroDaLeggere> registri;
        for (int i = 0; i < 8; ++i)
            registri.push_back(Registro(u"r%1.pro"_s.arg(i), Voci(i, 14001)));
        Contatore due(2);
        const Esito e = Passa(m_cartella, registri, &due);
        QVERIFY(!e.completo);
        QCOMPARE(e.errori, QStringList());
        QCOMPARE(e.fini, QList<int>({0}));
        QCOMPARE(e.voci[0], Voci(0, 14001));
        for (int i = 1; i < 8; ++i)
            QVERIFY(e.voci[i].isEmpty());
    }

    // The caller may decline the rest of a register: its other pieces are skipped, its end still
    // comes, and the next register is read whole.
    void restDeclined()
    {
        std::vector<RegistroDaLeggere> registri;
        registri.push_back(Registro(u"a.pro"_s, Voci(0, 14001)));
        registri.push_back(Registro(u"b.pro"_s, Voci(1, 7001)));
        const Esito e = Passa(m_cartella, registri, nullptr, 0);
        QVERIFY(e.completo);
        QCOMPARE(e.errori, QStringList());
        QCOMPARE(e.letti, QList<bool>({true, true}));
        QVERIFY(!e.voci[0].isEmpty());
        QVERIFY(e.voci[0].size() < Voci(0, 14001).size());
        QCOMPARE(e.voci[0], Voci(0, 14001).left(e.voci[0].size()));
        QCOMPARE(e.voci[1], Voci(1, 7001));
    }
};

QTEST_GUILESS_MAIN(TstPassaggioRegistri)
#include "tst_passaggioregistri.moc"
