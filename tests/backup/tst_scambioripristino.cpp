// The restore's swap of the data folder. While another program keeps saving into the folder,
// every save it was told succeeded is in the folder the restore moved aside (confirmed before the
// swap) or in the live folder (confirmed after it), never lost and never written into a file
// already moved. A rename failing half-way leaves the folder as it was.

#include "archive/tschedadipendente.h"
#include "backup/copiasicurezza.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "register/tschedalavoro.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using CopiaSicurezza::Stato;

namespace {

const QString kArchivio = u"Archivio_Dipendenti.pro"_s;
const QString kRegistro = u"Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s;

void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

QByteArray Scheda(const QString &nome)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = u"RSSMRA80A01H501U"_s;
    return s.Codifica();
}

QByteArray Voce(const QString &attivita)
{
    TSchedaLavoro v;
    v.Data = u"01/02/2026"_s;
    v.Attivita = attivita;
    v.TotOre = u"1"_s;
    return v.Codifica();
}

qint64 Adesso()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One save the other program was told had succeeded: which one, when (under its lock, so before
// anyone else could touch the file), and into which file.
struct Conferma
{
    qint64 numero;
    qint64 momento;
    qint64 registro; // 1 for the register, 0 for the archive
};

// The saves found in a data folder: number of the save -> how many times it is there.
QHash<qint64, int> Salvataggi(const QString &cartella, bool registro)
{
    QHash<qint64, int> trovati;
    const int dimensione = registro ? TSchedaLavoro::Dimensione : TSchedaDipendente::Dimensione;
    FileRecord f(cartella + u'/' + (registro ? kRegistro : kArchivio), dimensione);
    if (!QFileInfo::exists(cartella + u'/' + (registro ? kRegistro : kArchivio)))
        return trovati;
    if (!f.Apri(FileRecord::Uso::Lettura))
        return {{-1, 1}};
    const std::optional<QByteArray> dati = f.LeggiTutti();
    if (!dati)
        return {{-1, 1}};
    for (qsizetype i = 0; i < dati->size(); i += dimensione) {
        const QString nome = registro ? TSchedaLavoro::Decodifica(dati->constData() + i).Attivita
                                      : TSchedaDipendente::Decodifica(dati->constData() + i).Dipendente;
        if (nome.startsWith(u"Salvataggio "_s))
            ++trovati[nome.mid(12).toLongLong()];
    }
    return trovati;
}

// Every file under `cartella`, by relative name, with its bytes' hash.
QMap<QString, QByteArray> Istantanea(const QString &cartella)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        m.insert(QDir(cartella).relativeFilePath(p),
            QCryptographicHash::hash(
                f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), QCryptographicHash::Sha256)
                .toHex());
    }
    return m;
}

} // namespace

class TstScambioRipristino : public QObject
{
    Q_OBJECT

private slots:
    void salvataggiDuranteIRipristini()
    {
        QTemporaryDir radice;
        QVERIFY(radice.isValid());
        const QString dati = radice.filePath(u"Orvalda"_s);
        Scrivi(dati + u'/' + kArchivio, Scheda(u"Rossi Mario"_s) + Scheda(u"Bianchi Anna"_s));
        Scrivi(dati + u'/' + kRegistro, Voce(u"Potatura"_s));
        Scrivi(dati + u"/unins000.dll"_s, "[Accesso]\nValore=1A2B3C\n");
        const QString zip = radice.filePath(u"copia.zip"_s);
        const QDateTime momento(QDate(2026, 3, 14), QTime(9, 0, 0));
        QCOMPARE(int(CopiaSicurezza::Crea(dati, zip, momento).stato), int(Stato::Riuscito));

        // The other program: a save every fraction of a millisecond, a card then a register entry,
        // until told to stop. Each save it is told succeeded goes to the log, and is counted.
        struct Condiviso
        {
            std::atomic<int> ferma {0};
            std::atomic<int> conferme {0};
        };
        void *memoria
            = mmap(nullptr, sizeof(Condiviso), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        QVERIFY(memoria != MAP_FAILED);
        auto *condiviso = new (memoria) Condiviso;
        const QByteArray registroConferme = QFile::encodeName(radice.filePath(u"conferme.bin"_s));
        const pid_t figlio = fork();
        if (figlio == 0) {
            const int log = ::open(registroConferme.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            for (qint64 n = 1; log >= 0 && condiviso->ferma.load() == 0; ++n) {
                const bool registro = n % 2 == 1;
                FileRecord f(dati + u'/' + (registro ? kRegistro : kArchivio),
                    registro ? TSchedaLavoro::Dimensione : TSchedaDipendente::Dimensione);
                const QString nome = u"Salvataggio %1"_s.arg(n);
                if (f.Apri(FileRecord::Uso::Scrittura) && f.Aggiungi(registro ? Voce(nome) : Scheda(nome))) {
                    const Conferma c {n, Adesso(), registro ? 1 : 0};
                    if (::write(log, &c, sizeof c) != sizeof c)
                        _exit(2);
                    ++condiviso->conferme;
                }
                f.Chiudi();
                usleep(200);
            }
            _exit(log >= 0 ? 0 : 1);
        }
        // A few more saves confirmed since the last look, whatever the machine's load.
        int viste = 0;
        const auto altriSalvataggi = [&] {
            for (int attesa = 0; attesa < 20000 && condiviso->conferme.load() < viste + 3; ++attesa)
                usleep(1000);
            viste = condiviso->conferme.load();
        };

        // Restores one after the other, each timed, with saves confirmed before, between and
        // after them.
        constexpr int kRipristini = 8;
        QStringList messiDaParte;
        QList<qint64> inizi;
        QList<qint64> fini;
        bool riusciti = true;
        for (int k = 0; k < kRipristini && riusciti; ++k) {
            altriSalvataggi();
            inizi.append(Adesso());
            const auto e = CopiaSicurezza::Ripristina(zip, dati, momento.addSecs(k));
            fini.append(Adesso());
            // The saves to wait for next are confirmed after this restore ended, so that the
            // folder the next one moves aside holds some whatever the machine's load.
            viste = condiviso->conferme.load();
            riusciti = e.stato == Stato::Riuscito;
            messiDaParte.append(e.percorso);
        }
        altriSalvataggi();
        condiviso->ferma.store(1);
        int stato = 0;
        waitpid(figlio, &stato, 0);
        munmap(memoria, sizeof(Condiviso));
        QVERIFY(riusciti);
        QVERIFY(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);

        QFile f(QFile::decodeName(registroConferme));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        QCOMPARE(b.size() % qsizetype(sizeof(Conferma)), 0);
        QList<Conferma> conferme(b.size() / qsizetype(sizeof(Conferma)));
        std::memcpy(conferme.data(), b.constData(), size_t(b.size()));

        // Where each save is: folder k (0-based) is the one the k-th restore moved aside, the
        // last the live one.
        QStringList cartelle = messiDaParte;
        cartelle.append(dati);
        QList<QHash<qint64, int>> schede;
        QList<QHash<qint64, int>> voci;
        for (const QString &c : std::as_const(cartelle)) {
            schede.append(Salvataggi(c, false));
            voci.append(Salvataggi(c, true));
            QVERIFY2(!schede.last().contains(-1) && !voci.last().contains(-1), qPrintable(c));
        }
        QList<int> perCartella(cartelle.size(), 0);
        for (const Conferma &c : std::as_const(conferme)) {
            const auto &dove = c.registro ? voci : schede;
            QList<int> trovata;
            for (int k = 0; k < dove.size(); ++k) {
                for (int volte = dove[k].value(c.numero); volte > 0; --volte)
                    trovata.append(k);
            }
            const QString cosa
                = u"salvataggio %1 (%2)"_s.arg(c.numero).arg(c.registro ? u"registro"_s : u"scheda"_s);
            QVERIFY2(!trovata.isEmpty(), qPrintable(cosa + u": in nessuna cartella"_s));
            QVERIFY2(trovata.size() == 1, qPrintable(cosa + u": più di una volta"_s));
            const int k = trovata[0];
            // Moved aside by restore k: confirmed before it ended. In the folder restore k-1 put
            // in place: confirmed after that one began.
            QVERIFY2(k == kRipristini || c.momento < fini[k],
                qPrintable(cosa + u": confermato dopo il ripristino %1 nel file spostato"_s.arg(k + 1)));
            QVERIFY2(k == 0 || c.momento > inizi[k - 1],
                qPrintable(cosa + u": confermato prima del ripristino %1"_s.arg(k)));
            ++perCartella[k];
        }
        // Saves went on between every two restores.
        for (int k = 0; k < perCartella.size(); ++k)
            QVERIFY2(perCartella[k] > 0, qPrintable(u"nessun salvataggio in %1"_s.arg(cartelle[k])));
    }

    void renameFailingHalfWay_data()
    {
        // Once the rename to `dopo` is done, an entry is put at `ostacolo` (under the folder moved
        // aside, or under the data folder), so that the next rename fails; the rename after that
        // (the first one putting things back) takes it away again when `tolto`.
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<QString>("ostacolo");
        QTest::addColumn<bool>("tolto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("moving aside, after the photos")
            << u"prima/Anagrafica"_s << u"prima/Documenti_Allegati/x"_s << false << u"Impossibile spostare"_s;
        QTest::newRow("putting in, after the password")
            << u"dati/unins000.dll"_s << u"dati/Archivio_Lavori/x"_s << true << u"mettere al suo posto"_s;
        QTest::newRow("the archive, last")
            << u"dati/Documenti_Allegati"_s << u"prima/Archivio_Dipendenti.pro"_s << false
            << u"mettere al suo posto «Archivio_Dipendenti.pro»"_s;
    }

    void renameFailingHalfWay()
    {
        QFETCH(QString, dopo);
        QFETCH(QString, ostacolo);
        QFETCH(bool, tolto);
        QFETCH(QString, messaggio);
        QTemporaryDir radice;
        QVERIFY(radice.isValid());
        const QString dati = radice.filePath(u"Orvalda"_s);
        Scrivi(dati + u'/' + kArchivio, Scheda(u"Rossi Mario"_s));
        Scrivi(dati + u'/' + kRegistro, Voce(u"Potatura"_s));
        Scrivi(dati + u"/unins000.dll"_s, "[Accesso]\nValore=1A2B3C\n");
        Scrivi(dati + u"/Anagrafica/Scheda_Dipendente_1.jpg"_s, "foto");
        Scrivi(dati + u"/Documenti_Allegati/contratto.pdf"_s, "%PDF contratto");
        const QString zip = radice.filePath(u"copia.zip"_s);
        const QDateTime momento(QDate(2026, 3, 14), QTime(9, 0, 0));
        QCOMPARE(int(CopiaSicurezza::Crea(dati, zip, momento).stato), int(Stato::Riuscito));
        // The folder changes after the copy, so that a restore that went through would show.
        Scrivi(dati + u'/' + kArchivio, Scheda(u"Rossi Mario"_s) + Scheda(u"Neri Paolo"_s));
        Scrivi(dati + u"/Documenti_Allegati/nuovo.pdf"_s, "%PDF nuovo");
        const QMap<QString, QByteArray> prima = Istantanea(dati);
        const QString precedente = radice.filePath(u"Orvalda-prima-del-ripristino-2026-03-14-090000"_s);

        const auto percorso = [&](const QString &relativo) {
            return relativo.startsWith(u"prima/"_s) ? precedente + relativo.mid(5) : dati + relativo.mid(4);
        };
        const std::filesystem::path segnale = FileRecord::PercorsoNativo(percorso(dopo));
        const QString posto = percorso(ostacolo);
        int fase = 0;
        int rinomine = 0;
        FileNativo::ImpostaOsservatore([&](const FileNativo::Operazione &op) {
            if (op.tipo != FileNativo::Operazione::Tipo::Rinomina)
                return;
            ++rinomine;
            if (fase == 0 && op.destinazione == segnale) {
                fase = 1;
                QDir().mkpath(QFileInfo(posto).absolutePath());
                QFile f(posto);
                if (f.open(QIODevice::WriteOnly))
                    f.write("ostacolo");
            } else if (fase == 1) {
                fase = 2;
                if (tolto)
                    QDir(QFileInfo(posto).absolutePath()).removeRecursively();
            }
        });
        const auto e = CopiaSicurezza::Ripristina(zip, dati, momento);
        FileNativo::ImpostaOsservatore({});

        QCOMPARE(fase, 2);
        QCOMPARE(int(e.stato), int(Stato::Fallito));
        QVERIFY2(e.motivo.contains(messaggio), qPrintable(e.motivo));
        QCOMPARE(Istantanea(dati), prima);
        QVERIFY(!QFileInfo::exists(radice.filePath(u"Orvalda-ripristino-in-corso-2026-03-14-090000"_s)));
        // What the failed restore moved aside came back: nothing of the folder stays there.
        for (const QString &n : Istantanea(precedente).keys())
            QVERIFY2(posto.endsWith(n), qPrintable(n));
        QVERIFY(rinomine > 2);
    }
};

QTEST_GUILESS_MAIN(TstScambioRipristino)
#include "tst_scambioripristino.moc"
