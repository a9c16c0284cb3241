// Saves stopped at random moments: a process saving records to an archive and a register is
// killed (SIGKILL) at a random time, or has one of its writes stopped after a random number of
// bytes (the process then ends at once, as a machine that stops, or sees the write fail, as on a
// full disk). After each stop the files are opened the program's way and every save that was
// confirmed must be there, whole; no record may be torn and the length must be a whole number of
// records.
//
//   orvalda_crash [--uccisioni K] [--guasti G] [--seme S] [--cartella DIR]

#include "common/filenativo.h"
#include "common/filerecord.h"
#include "common/layoutdati.h"
#include "registri.h"

#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Opzioni
{
    int uccisioni = 500;
    int guasti = 500;
    unsigned seme = 1;
    QString cartella;
};

struct Totali
{
    qint64 confermati = 0; // saves the program said were done
    qint64 intatti = 0; // ... found whole at their position by the check that followed
    qint64 strappati = 0; // records that are neither their old nor their new bytes
    qint64 persi = 0; // confirmed records missing or holding something else
    qint64 controllati = 0; // confirmed records (of this and earlier rounds) checked after each stop
    qint64 controllatiIntatti = 0;
    qint64 controlli = 0;
    qint64 lunghezzeIntere = 0;
    qint64 giornaliRimasti = 0;
    qint64 falliti = 0; // saves that reported a failure (injected full disk)
    qint64 aMeta = 0; // stops that fell in the middle of a save
};

void Annota(int fd, const QString &riga)
{
    const QByteArray b = (riga + u'\n').toUtf8();
    if (::write(fd, b.constData(), size_t(b.size())) != b.size())
        std::_Exit(3);
}

// What the parent knows of one file: the tag of each position, as last confirmed.
struct Stato
{
    FileProva *file;
    QStringList tag;
};

// The child's work: saves, each announced before ("I") and confirmed after ("C") or reported
// failed ("F"). With a fault it makes one save only, and stops one of its writes somewhere from
// the journal's first byte to the record's last.
void Lavora(std::vector<Stato> stati, int fd, unsigned seme, int giro, FileNativo::Guasto guasto)
{
    const bool una = guasto != FileNativo::Guasto::Nessuno;
    std::mt19937 caso(seme);
    for (int i = 0;; ++i) {
        Stato &s = stati[caso() % stati.size()];
        const bool aggiunta = s.tag.isEmpty() || caso() % 2 == 0;
        const int n = aggiunta ? 0 : int(1 + caso() % unsigned(s.tag.size()));
        const QString tag = u"G%1-%2-%3"_s.arg(giro).arg(i).arg(caso() % 100000);
        const QString testa = u"%1 %2 %3"_s.arg(s.file->Nome(), aggiunta ? u"A"_s : u"R"_s, tag);
        Annota(fd, u"I "_s + testa + u' ' + QString::number(n));
        if (una) {
            // Journal head and check, the bytes it keeps and the bytes it writes, then the record
            // itself.
            const qint64 dim = s.file->Dimensione();
            const qint64 tutti = 44 + (aggiunta ? s.file->Lunghezza() % dim : dim) + dim + dim;
            FileNativo::ImpostaGuasto(guasto, std::int64_t(caso() % quint64(tutti)));
        }
        if (aggiunta) {
            const std::optional<int> nuovo = s.file->Aggiungi(tag);
            Annota(fd, (nuovo ? u"C "_s : u"F "_s) + testa + u' ' + QString::number(nuovo.value_or(0)));
            if (nuovo)
                s.tag << tag;
        } else {
            const bool fatto = s.file->Riscrivi(n, tag);
            Annota(fd, (fatto ? u"C "_s : u"F "_s) + testa + u' ' + QString::number(n));
            if (fatto)
                s.tag[n - 1] = tag;
        }
        if (una)
            return;
    }
}

// Applies a child's log to what the parent knows, then checks the files.
void Controlla(std::vector<Stato> &stati, const QStringList &righe, Totali &t, int giro)
{
    struct InVolo
    {
        QString file, op, tag;
        int n = 0;
    };
    std::optional<InVolo> volo;
    QList<std::pair<QString, int>> confermati;
    for (const QString &riga : righe) {
        const QStringList p = riga.split(u' ');
        if (p.size() != 5)
            continue; // the last line, cut by the kill
        if (p[0] == u"I"_s) {
            volo = InVolo {p[1], p[2], p[3], p[4].toInt()};
            continue;
        }
        volo.reset();
        if (p[0] == u"F"_s) {
            ++t.falliti;
            continue;
        }
        for (Stato &s : stati) {
            if (s.file->Nome() != p[1])
                continue;
            const int n = p[4].toInt();
            if (p[2] == u"A"_s) {
                if (n != s.tag.size() + 1)
                    std::printf("giro %d: %s: aggiunta confermata alla posizione %d invece di %lld\n", giro,
                        qPrintable(s.file->Nome()), n, qlonglong(s.tag.size() + 1));
                s.tag << p[3];
            } else {
                s.tag[n - 1] = p[3];
            }
            confermati.append({p[1], n});
            ++t.confermati;
        }
    }

    if (volo)
        ++t.aMeta;
    for (Stato &s : stati) {
        FileProva &f = *s.file;
        // The program's own reading: it plays back the journal of a stopped save first.
        const std::optional<QByteArray> dati = f.LeggiTutto();
        ++t.controlli;
        if (!dati) {
            std::printf("giro %d: %s illeggibile\n", giro, qPrintable(f.Nome()));
            t.persi += s.tag.size();
            continue;
        }
        if (f.Lunghezza() % f.Dimensione() == 0)
            ++t.lunghezzeIntere;
        else
            std::printf("giro %d: %s lungo %lld byte\n", giro, qPrintable(f.Nome()), f.Lunghezza());
        if (QFile::exists(FileRecord::PercorsoGiornale(f.Percorso())))
            ++t.giornaliRimasti;
        const auto numero = int(dati->size() / f.Dimensione());
        const auto record
            = [&](int n) { return dati->mid(qsizetype(n - 1) * f.Dimensione(), f.Dimensione()); };
        // A save stopped after it was done but before it was confirmed counts as done.
        if (volo && volo->file == f.Nome()) {
            if (volo->op == u"A"_s && numero == s.tag.size() + 1 && record(numero) == f.Codifica(volo->tag))
                s.tag << volo->tag;
            else if (volo->op == u"R"_s && record(volo->n) == f.Codifica(volo->tag))
                s.tag[volo->n - 1] = volo->tag;
        }
        if (numero != s.tag.size())
            std::printf("giro %d: %s ha %d record invece di %lld\n", giro, qPrintable(f.Nome()), numero,
                qlonglong(s.tag.size()));
        t.controllati += s.tag.size();
        for (int n = 1; n <= std::min<int>(numero, int(s.tag.size())); ++n) {
            if (record(n) == f.Codifica(s.tag[n - 1])) {
                ++t.controllatiIntatti;
                continue;
            }
            ++t.strappati;
            std::printf("giro %d: %s, record %d strappato\n", giro, qPrintable(f.Nome()), n);
        }
        for (const auto &[nome, n] : std::as_const(confermati)) {
            if (nome != f.Nome())
                continue;
            if (n <= numero && record(n) == f.Codifica(s.tag[n - 1]))
                ++t.intatti;
            else
                ++t.persi;
        }
        if (numero < s.tag.size())
            t.persi += s.tag.size() - numero;
    }
}

// Runs one child and reads its log. `uccidiDopo` stops it from outside (a kill after that time);
// without it the child makes one save with the fault and ends.
QStringList Figlio(const std::vector<Stato> &stati, unsigned seme, int giro, FileNativo::Guasto guasto,
    std::optional<std::chrono::microseconds> uccidiDopo)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        std::exit(2);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(tubo[0]);
        Lavora(stati, tubo[1], seme, giro, guasto);
        std::_Exit(0);
    }
    ::close(tubo[1]);
    if (uccidiDopo) {
        std::this_thread::sleep_for(*uccidiDopo);
        ::kill(pid, SIGKILL);
    }
    QByteArray log;
    char buffer[4096];
    for (ssize_t r; (r = ::read(tubo[0], buffer, sizeof buffer)) != 0;) {
        if (r > 0)
            log.append(buffer, r);
        else if (errno != EINTR)
            break;
    }
    ::close(tubo[0]);
    int stato = 0;
    waitpid(pid, &stato, 0);
    return QString::fromUtf8(log).split(u'\n', Qt::SkipEmptyParts);
}

void Stampa(const char *titolo, const Totali &t)
{
    std::printf(
        "%s: arresti a metà di un salvataggio %lld; salvataggi confermati %lld, trovati intatti %lld, persi "
        "%lld, record strappati %lld; "
        "record confermati controllati dopo ogni arresto %lld, intatti %lld; lunghezza intera in %lld "
        "controlli su %lld; giornali rimasti %lld; salvataggi rifiutati %lld\n",
        titolo, t.aMeta, t.confermati, t.intatti, t.persi, t.strappati, t.controllati, t.controllatiIntatti,
        t.lunghezzeIntere, t.controlli, t.giornaliRimasti, t.falliti);
}

bool Buono(const Totali &t)
{
    return t.confermati == t.intatti && t.controllati == t.controllatiIntatti && t.persi == 0
        && t.strappati == 0 && t.lunghezzeIntere == t.controlli && t.giornaliRimasti == 0;
}

} // namespace

int main(int argc, char **argv)
{
    Opzioni o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString valore = QString::fromLocal8Bit(argv[i + 1]);
        if (a == u"--uccisioni"_s)
            o.uccisioni = valore.toInt();
        else if (a == u"--guasti"_s)
            o.guasti = valore.toInt();
        else if (a == u"--seme"_s)
            o.seme = valore.toUInt();
        else if (a == u"--cartella"_s)
            o.cartella = valore;
        else
            return 2;
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "uso: %s [--uccisioni K] [--guasti G] [--seme S] [--cartella DIR]\n", argv[0]);
        return 2;
    }
    QTemporaryDir temporanea;
    const QString cartella = o.cartella.isEmpty() ? temporanea.path() : o.cartella;
    ArchivioProva archivio(cartella + u'/' + LayoutDati::Archivio());
    RegistroProva registro(cartella + u"/registro.pro"_s);
    std::vector<Stato> stati {{&archivio, {}}, {&registro, {}}};
    std::mt19937 caso(o.seme);

    Totali uccisioni;
    for (int giro = 1; giro <= o.uccisioni; ++giro) {
        const auto dopo = std::chrono::microseconds(caso() % 60000);
        const QStringList righe = Figlio(stati, caso(), giro, FileNativo::Guasto::Nessuno, dopo);
        Controlla(stati, righe, uccisioni, giro);
    }
    Stampa("SIGKILL", uccisioni);

    Totali guasti;
    for (int giro = 1; giro <= o.guasti; ++giro) {
        const auto tipo = giro % 2 ? FileNativo::Guasto::Arresto : FileNativo::Guasto::Errore;
        const QStringList righe = Figlio(stati, caso(), o.uccisioni + giro, tipo, std::nullopt);
        Controlla(stati, righe, guasti, o.uccisioni + giro);
    }
    Stampa("scritture interrotte", guasti);

    std::printf("record alla fine: archivio %lld, registro %lld\n", qlonglong(stati[0].tag.size()),
        qlonglong(stati[1].tag.size()));
    const bool buono = Buono(uccisioni) && Buono(guasti);
    std::printf("%s\n", buono ? "ESITO: nessun record perso o strappato" : "ESITO: FALLITO");
    return buono ? 0 : 1;
}
