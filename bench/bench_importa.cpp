// Importing 100,000 cards of 25 columns from an Excel workbook, against its references.
//
// The workbook is the program's own export of an archive of 100,000 cards (written once). Each
// round runs, in the same order:
//   anteprima   the preview made ready: the sheet read, the header found, every row checked
//               against the (empty) archive;
//   openpyxl    Python's openpyxl in read-only mode iterating the same rows (the goal: the preview
//               within 0.3 times this);
//   unzip       `unzip -p` of the sheet's XML to /dev/null, the inflating alone (the goal: within
//               10 times this);
//   aggiunta    the checked cards appended to an empty archive in one save (journal, write, sync);
//   write       the same bytes written to a new file with one write() and one fsync() (the goal:
//               the append within 1.5 times this).
// Prints the median, min and max of each case in milliseconds, wall clock and processor time (the
// second tells more on a machine shared with other work; for the two programs it is their own
// time, for the write the wait for the disk is not in it), and the ratios of the medians.
// Run: bench_importa [rounds] [--schede N]   (default 5 rounds of 100,000 cards)

#include "archive/archiviodipendenti.h"
#include "common/cartelle.h"
#include "giri.h"
#include "import/esportaschede.h"
#include "import/importaschede.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

int NumeroSchede = 100000;

// Processor milliseconds of this process, and of its children that have ended.
double Processore(int chi)
{
    struct rusage r
    {
    };
    getrusage(chi, &r);
    return (double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3)
        + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// The processor time of each case, round by round, beside the wall clock of Banco::Giri.
std::map<std::string, std::vector<double>> g_processore;

template<typename F>
double Misura(const std::string &caso, int chi, F &&f)
{
    const double prima = Processore(chi);
    const double ms = Banco::Tempo(std::forward<F>(f));
    g_processore[caso].push_back(Processore(chi) - prima);
    return ms;
}

TSchedaDipendente Scheda(int i)
{
    TSchedaDipendente s;
    s.Dipendente = u"Lavoratore numero %1"_s.arg(i);
    s.Sesso = i % 2 ? u"M"_s : u"F"_s;
    s.DataNasc = QDate(1960, 1, 1).addDays(i % 15000).toString(u"dd/MM/yyyy"_s);
    s.Cittadinanza = u"Italiana"_s;
    s.LuogoNasc = u"Forlì"_s;
    s.Indirizzo = u"Via Roma %1"_s.arg(i % 300);
    s.Citta = u"Cesena"_s;
    s.Cap = u"47521"_s;
    s.Nazione = u"Italia"_s;
    s.CodFisc = u"CF%1"_s.arg(i, 14, 10, QChar(u'0'));
    s.Civile = u"Celibe"_s;
    s.PartitaIva = u"01234567897"_s;
    s.Studio = u"Diploma"_s;
    s.Lingue = u"Inglese, francese"_s;
    s.Email = u"lavoratore%1@esempio.it"_s.arg(i);
    s.Tel = u"0547 %1"_s.arg(i);
    s.Cel = u"333%1"_s.arg(i, 7, 10, QChar(u'0'));
    s.Qualifica = u"Operaio"_s;
    s.Reparto = u"Magazzino %1"_s.arg(i % 7);
    s.Disponibilita = u"Mattina e pomeriggio"_s;
    s.Mansioni = u"Carico e scarico, inventario"_s;
    s.Iban = u"IT60X0542811101000000123456"_s;
    s.DataAss = QDate(2020, 1, 1).addDays(i % 1500).toString(u"dd/MM/yyyy"_s);
    s.Retribuzione = u"12,50 l'ora"_s;
    s.Note = i % 10 ? QString() : u"Nota sulla scheda %1"_s.arg(i);
    return s;
}

double Processo(const std::string &caso, const QString &programma, const QStringList &argomenti)
{
    return Misura(caso, RUSAGE_CHILDREN, [&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(programma, argomenti);
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            std::fprintf(
                stderr, "%s failed: %s\n", qPrintable(programma), p.readAllStandardError().constData());
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int giri = argc > 1 && argv[1][0] != '-' ? std::atoi(argv[1]) : 5;
    NumeroSchede = int(Banco::Opzione(argc, argv, "schede", NumeroSchede));
    QTemporaryDir dir;
    Cartelle::ImpostaPerProve(dir.path());

    const QString sorgente = dir.filePath(u"sorgente.pro"_s);
    const QString cartella = dir.filePath(u"schede.xlsx"_s);
    {
        QList<TSchedaDipendente> schede;
        for (int i = 1; i <= NumeroSchede; ++i)
            schede.append(Scheda(i));
        ArchivioDipendenti a(sorgente);
        if (!a.AggiungiSchede(schede)) {
            std::fprintf(stderr, "cannot write the archive\n");
            return 1;
        }
        QString errore;
        if (!EsportaSchede::Esporta(a, cartella, &errore)) {
            std::fprintf(stderr, "cannot export: %s\n", qPrintable(errore));
            return 1;
        }
    }
    std::printf("workbook: %lld bytes, %d cards x 25 fields\n", QFileInfo(cartella).size(), NumeroSchede);
    std::fflush(stdout);

    QList<ImportaSchede::Riga> righe;
    Banco::Giri g;
    g.Aggiungi("anteprima", [&] {
        return Misura("anteprima", RUSAGE_SELF, [&] {
            const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(cartella);
            const ImportaSchede::Mappatura m = ImportaSchede::Mappa(f);
            ArchivioDipendenti vuoto(dir.filePath(u"vuoto.pro"_s));
            righe = ImportaSchede::Esamina(f, m, *ImportaSchede::CodiciInArchivio(vuoto));
            if (righe.size() != NumeroSchede)
                std::fprintf(stderr, "preview: %lld rows\n", qlonglong(righe.size()));
        });
    });
    g.Aggiungi("openpyxl", [&] {
        return Processo("openpyxl", u"/usr/bin/python3"_s,
            {u"-c"_s,
                u"import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                "n = 0\nfor r in wb.worksheets[0].iter_rows(values_only=True):\n    n += 1\nprint(n)\n"_s,
                cartella});
    });
    g.Aggiungi("unzip", [&] {
        return Processo("unzip", u"/usr/bin/unzip"_s, {u"-p"_s, cartella, u"xl/worksheets/sheet1.xml"_s});
    });
    QByteArray byte;
    g.Aggiungi("aggiunta", [&] {
        const QString p = dir.filePath(u"nuovo.pro"_s);
        QFile::remove(p);
        QList<TSchedaDipendente> schede;
        for (const ImportaSchede::Riga &r : std::as_const(righe))
            schede.append(r.scheda);
        byte.clear();
        for (const TSchedaDipendente &s : std::as_const(schede))
            byte += s.Codifica();
        ArchivioDipendenti a(p);
        ImportaSchede::Risultato esito;
        const double ms
            = Misura("aggiunta", RUSAGE_SELF, [&] { esito = ImportaSchede::Importa(a, righe, false); });
        if (!esito.riuscito || esito.aggiunte != NumeroSchede)
            std::fprintf(stderr, "append failed\n");
        return ms;
    });
    g.Aggiungi("write", [&] {
        const QByteArray p = QFile::encodeName(dir.filePath(u"scritto.pro"_s));
        ::unlink(p.constData());
        return Misura("write", RUSAGE_SELF, [&] {
            const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, byte.constData(), size_t(byte.size())) != byte.size()
                || ::fsync(fd) != 0)
                std::fprintf(stderr, "write failed\n");
            ::close(fd);
        });
    });
    g.Esegui(giri);
    std::printf("wall clock:\n");
    g.Stampa();
    std::printf("processor time:\n");
    const auto medianaProcessore = [](const std::string &caso) {
        std::vector<double> v = g_processore[caso];
        v.erase(v.begin()); // the warm-up round
        return Banco::Calcola(v);
    };
    for (const char *caso : {"anteprima", "openpyxl", "unzip", "aggiunta", "write"}) {
        const Banco::Statistica s = medianaProcessore(caso);
        std::printf("%-36s %10.2f %10.2f %10.2f\n", caso, s.mediana, s.minimo, s.massimo);
    }
    std::printf("processor time: preview / openpyxl %.2f x, preview / unzip %.2f x\n",
        medianaProcessore("anteprima").mediana / medianaProcessore("openpyxl").mediana,
        medianaProcessore("anteprima").mediana / medianaProcessore("unzip").mediana);
    std::printf("wall clock:\n");
    g.Rapporto("preview / openpyxl read-only", "anteprima", "openpyxl", "<= 0.3");
    g.Rapporto("preview / unzip -p of the sheet", "anteprima", "unzip", "<= 10");
    g.Rapporto("append / one write", "aggiunta", "write", "<= 1.5");
    return 0;
}
