// Several processes saving at once on one archive and one register, as several copies of the
// program on one shared folder would; then a check that every save they confirmed is there, once,
// whole, at the position it was given.
//
//   orvalda_stress [--processi N] [--voci M] [--riscrittore] [--cartella DIR]
//
// N processes each add M records to the archive and M entries to the register. With
// --riscrittore one more process keeps rewriting records of its own in both files meanwhile.
// Exits 0 when nothing is lost, mixed or torn.

#include "common/filerecord.h"
#include "common/layoutdati.h"
#include "registri.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The rewriter owns positions 1 to 5 of each file. Esegui adds them before any child starts, so
// the adders' positions begin at 6. Riscrittore picks 1 + versione % 5, so version 1 writes
// position 2 and version 5 writes position 1.
constexpr int kRecordRiscrittore = 5;

// An empty cartella means a fresh temporary folder. main rejects counts below 1.
struct Opzioni
{
    int processi = 2;
    int voci = 1000;
    bool riscrittore = false;
    QString cartella;
};

// One line of a process's log, written with a single write() right after the save returned, so
// that a line is there exactly when the save was confirmed.
void Annota(int fd, const QString &riga)
{
    // Each line goes out in one write on a log opened with O_APPEND. A short write ends the child
    // with status 3, which Esegui counts as a process that ended badly.
    const QByteArray b = (riga + u'\n').toUtf8();
    if (::write(fd, b.constData(), size_t(b.size())) != b.size())
        std::_Exit(3);
}

QString TagAggiunta(int processo, int i)
{
    // Zero-padded, so process 3, save 42 gives "P03-000042". Each (process, save) pair gives its
    // own tag.
    return u"P%1-%2"_s.arg(processo, 2, 10, QChar(u'0')).arg(i, 6, 10, QChar(u'0'));
}

QString TagRiscrittura(int record, int versione)
{
    // TagRiscrittura(2, 7) gives "R2-v000007". Verifica reads the version back as the text after
    // the 'v'.
    return u"R%1-v%2"_s.arg(record).arg(versione, 6, 10, QChar(u'0'));
}

// Each process opens its own objects on the shared files. For every i it adds to the archive, then
// to the register, and logs "name A tag position", or "name F tag 0" on failure.
void Aggiungitore(const Opzioni &o, const QString &cartella, int processo, int fd)
{
    ArchivioProva archivio(cartella + u'/' + LayoutDati::Archivio());
    RegistroProva registro(cartella + u"/registro.pro"_s);
    FileProva *file[] = {&archivio, &registro};
    for (int i = 1; i <= o.voci; ++i) {
        for (FileProva *f : file) {
            const QString tag = TagAggiunta(processo, i);
            if (const std::optional<int> n = f->Aggiungi(tag))
                Annota(fd, u"%1 A %2 %3"_s.arg(f->Nome(), tag).arg(*n));
            else
                Annota(fd, u"%1 F %2 0"_s.arg(f->Nome(), tag));
        }
    }
}

// Rewrites its own records (the first kRecordRiscrittore of each file) until the adders are done.
void Riscrittore(const QString &cartella, int fd, const QString &fine)
{
    ArchivioProva archivio(cartella + u'/' + LayoutDati::Archivio());
    RegistroProva registro(cartella + u"/registro.pro"_s);
    FileProva *file[] = {&archivio, &registro};
    // The marker is checked before each round. The parent creates it only after every adder has
    // exited, so rewrites overlap adds for the whole run. Version 0 is the seeding done by Esegui.
    for (int versione = 1; !QFile::exists(fine); ++versione) {
        for (FileProva *f : file) {
            const int n = 1 + versione % kRecordRiscrittore;
            const QString tag = TagRiscrittura(n, versione);
            if (f->Riscrivi(n, tag))
                Annota(fd, u"%1 R %2 %3"_s.arg(f->Nome(), tag).arg(n));
            else
                Annota(fd, u"%1 F %2 %3"_s.arg(f->Nome(), tag).arg(n));
        }
    }
}

// Per-file counts filled by Verifica; Esegui turns them into the verdict.
struct Conti
{
    qint64 attesi = 0; // confirmed records
    qint64 trovati = 0; // confirmed records found whole at their position
    qint64 nonConfermati = 0; // saves that reported a failure
    qint64 scrittiNonConfermati = 0; // ... and yet are in the file
    qint64 estranei = 0; // records in the file that nobody confirmed
    qint64 riscrittureConfermate = 0;
    qint64 riscrittiIntatti = 0; // rewritten records holding their last confirmed version
    bool lunghezzaIntera = true;
    bool giornaleRimasto = false;
};

// First pass: it builds, from the log lines naming this file, what each position should hold.
// Second pass: it reads the file the program's way and sorts every whole record as rewritten,
// added or foreign.
Conti Verifica(FileProva &f, const QStringList &righe)
{
    Conti c;
    QHash<int, QString> confermati; // position -> tag
    QHash<int, int> ultimaVersione; // rewritten position -> version
    QHash<int, QString> ultimoTag;
    QSet<QString> falliti;
    for (const QString &riga : righe) {
        const QStringList p = riga.split(u' ');
        // Only four-word lines whose first word is this file's name count; lines for the other
        // file are skipped.
        if (p.size() != 4 || p[0] != f.Nome())
            continue;
        const int n = p[3].toInt();
        if (p[1] == u"A"_s) {
            ++c.attesi;
            // Two adds given one position both count in attesi, but only one tag can match the
            // record. So attesi - trovati stays at least 1 and the run fails.
            if (confermati.contains(n))
                std::printf("  %s: posizione %d confermata due volte (%s, %s)\n", qPrintable(f.Nome()), n,
                    qPrintable(confermati[n]), qPrintable(p[2]));
            confermati.insert(n, p[2]);
        } else if (p[1] == u"R"_s) {
            ++c.riscrittureConfermate;
            // Logs from different processes are concatenated, not in time order, so the highest
            // version wins rather than the last line. Example: v8 read before v3 for position 4
            // keeps v8. The seeded v0 beats the default -1.
            const int versione = p[2].section(u'v', 1).toInt();
            if (versione > ultimaVersione.value(n, -1)) {
                ultimaVersione[n] = versione;
                ultimoTag[n] = p[2];
            }
        } else {
            // Any other op is a reported failure; its tag is kept to see whether the bytes landed
            // anyway.
            ++c.nonConfermati;
            falliti.insert(p[2]);
        }
    }
    // On a failed read trovati stays 0, so any confirmed add makes Esegui fail.
    const std::optional<QByteArray> dati = f.LeggiTutto();
    if (!dati) {
        std::printf("  %s: illeggibile\n", qPrintable(f.Nome()));
        return c;
    }
    c.lunghezzaIntera = f.Lunghezza() % f.Dimensione() == 0;
    c.giornaleRimasto = QFile::exists(FileRecord::PercorsoGiornale(f.Percorso()));
    // Division truncates, so a partial tail record is not compared; lunghezzaIntera reports it
    // instead.
    const int numero = int(dati->size() / f.Dimensione());
    for (int n = 1; n <= numero; ++n) {
        const QByteArray record = dati->mid(qsizetype(n - 1) * f.Dimensione(), f.Dimensione());
        if (ultimoTag.contains(n)) {
            if (record == f.Codifica(ultimoTag[n]))
                ++c.riscrittiIntatti;
            else
                std::printf("  %s: il record %d non ha l'ultima riscrittura %s\n", qPrintable(f.Nome()), n,
                    qPrintable(ultimoTag[n]));
        } else if (confermati.contains(n)) {
            if (record == f.Codifica(confermati[n]))
                ++c.trovati;
            else
                std::printf(
                    "  %s: il record %d non è %s\n", qPrintable(f.Nome()), n, qPrintable(confermati[n]));
        } else {
            // Nobody confirmed this position; scrittiNonConfermati counts the ones whose bytes
            // match a save that was reported failed.
            ++c.estranei;
            for (const QString &tag : std::as_const(falliti)) {
                if (record == f.Codifica(tag))
                    ++c.scrittiNonConfermati;
            }
        }
    }
    return c;
}

bool Esegui(const Opzioni &o)
{
    QTemporaryDir temporanea;
    const QString cartella = o.cartella.isEmpty() ? temporanea.path() : o.cartella;
    // A marker left by an earlier run in the same folder would stop the rewriter at once.
    const QString fine = cartella + u"/fine"_s;
    QFile::remove(fine);
    QStringList righe;

    // The rewriter's own records come first, before anyone adds.
    if (o.riscrittore) {
        // Positions must come back exactly 1 to 5, so the files must start empty; a reused folder
        // holding records makes the run fail here.
        ArchivioProva archivio(cartella + u'/' + LayoutDati::Archivio());
        RegistroProva registro(cartella + u"/registro.pro"_s);
        for (FileProva *f : std::initializer_list<FileProva *> {&archivio, &registro}) {
            for (int n = 1; n <= kRecordRiscrittore; ++n) {
                if (f->Aggiungi(TagRiscrittura(n, 0)) != n)
                    return false;
                // Seeded tags go straight into righe as if from a log, so Verifica expects version
                // 0 until a later one is confirmed.
                righe << u"%1 R %2 %3"_s.arg(f->Nome(), TagRiscrittura(n, 0)).arg(n);
            }
        }
    }

    std::vector<pid_t> figli;
    std::vector<QString> registri;
    const int totale = o.processi + (o.riscrittore ? 1 : 0);
    // Flushed so no child inherits a copy of pending output.
    std::fflush(stdout);
    for (int k = 0; k < totale; ++k) {
        const QString log = cartella + u"/log-%1.txt"_s.arg(k);
        registri.push_back(log);
        const pid_t pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            const int fd
                = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
            if (fd < 0)
                std::_Exit(2);
            // The first o.processi children are adders numbered 1 to N; the extra one is the
            // rewriter.
            if (k < o.processi)
                Aggiungitore(o, cartella, k + 1, fd);
            else
                Riscrittore(cartella, fd, fine);
            ::close(fd);
            // _Exit runs no destructors, so the child's copy of QTemporaryDir does not delete the
            // shared folder.
            std::_Exit(0);
        }
        figli.push_back(pid);
    }
    bool tuttiBene = true;
    // Only the adders are awaited here; the rewriter runs until the marker exists.
    for (int k = 0; k < o.processi; ++k) {
        int stato = 0;
        waitpid(figli[size_t(k)], &stato, 0);
        tuttiBene = tuttiBene && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    }
    // Creating the empty marker tells the rewriter to stop after its current round.
    QFile(fine).open(QIODevice::WriteOnly);
    if (o.riscrittore) {
        int stato = 0;
        waitpid(figli.back(), &stato, 0);
        tuttiBene = tuttiBene && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    }
    if (!tuttiBene)
        std::printf("un processo è terminato male\n");
    // Logs are read only after every child has exited, so each confirmed line is complete.
    for (const QString &log : registri) {
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            righe += QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    std::printf(
        "%d processi × %d aggiunte%s\n", o.processi, o.voci, o.riscrittore ? ", più un riscrittore" : "");
    bool buono = tuttiBene;
    ArchivioProva archivio(cartella + u'/' + LayoutDati::Archivio());
    RegistroProva registro(cartella + u"/registro.pro"_s);
    for (FileProva *f : std::initializer_list<FileProva *> {&archivio, &registro}) {
        const Conti c = Verifica(*f, righe);
        // With a rewriter, all 5 of its positions must hold their last confirmed version.
        const qint64 attesiRiscritti = o.riscrittore ? kRecordRiscrittore : 0;
        std::printf(
            "  %s: record attesi %lld, trovati %lld, persi %lld; salvataggi rifiutati %lld (di cui scritti "
            "lo stesso %lld); record estranei %lld; riscritture confermate %lld, record riscritti "
            "intatti %lld/%lld; lunghezza intera %s; giornale rimasto %s\n",
            qPrintable(f->Nome()), c.attesi, c.trovati, c.attesi - c.trovati, c.nonConfermati,
            c.scrittiNonConfermati, c.estranei, c.riscrittureConfermate, c.riscrittiIntatti, attesiRiscritti,
            c.lunghezzaIntera ? "sì" : "no", c.giornaleRimasto ? "sì" : "no");
        buono = buono && c.trovati == c.attesi && c.estranei == 0 && c.riscrittiIntatti == attesiRiscritti
            && c.lunghezzaIntera && !c.giornaleRimasto;
    }
    std::printf("%s\n", buono ? "ESITO: nessun record perso" : "ESITO: FALLITO");
    return buono;
}

} // namespace

// Value flags consume the next argument. A missing value reads as empty: counts become 0 and are
// rejected, and an empty cartella means a temporary folder. An unknown flag prints usage and
// returns 2.
int main(int argc, char **argv)
{
    Opzioni o;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString valore = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (a == u"--processi"_s) {
            o.processi = valore.toInt();
            ++i;
        } else if (a == u"--voci"_s) {
            o.voci = valore.toInt();
            ++i;
        } else if (a == u"--cartella"_s) {
            o.cartella = valore;
            ++i;
        } else if (a == u"--riscrittore"_s) {
            o.riscrittore = true;
        } else {
            std::fprintf(
                stderr, "uso: %s [--processi N] [--voci M] [--riscrittore] [--cartella DIR]\n", argv[0]);
            return 2;
        }
    }
    if (o.processi < 1 || o.voci < 1)
        return 2;
    return Esegui(o) ? 0 : 1;
}
