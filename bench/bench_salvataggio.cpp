// What one card save costs on this machine: N cards added one by one to a new archive, then N
// rewrites of cards spread over it, each save timed from the call to its return (every one opens,
// locks, journals, writes, syncs and closes). Reports the median, the fastest and the slowest.
//
//   bench_salvataggio [--schede N] [--cartella DIR]
//
// DIR must be on the disk whose cost is wanted (the default is a temporary folder).

#include "archive/archiviodipendenti.h"
#include "giri.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TSchedaDipendente Scheda(int i)
{
    TSchedaDipendente s;
    s.Dipendente = u"Lavoratore %1"_s.arg(i);
    s.CodFisc = u"RSSMRA80A01H501U"_s;
    s.Note = QString(200, u'n');
    return s;
}

void Riporta(const char *nome, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-12s %6zu salvataggi  mediana %.3f ms  min %.3f ms  max %.3f ms\n", nome, ms.size(),
        ms[ms.size() / 2], ms.front(), ms.back());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const long schede = Banco::Opzione(argc, argv, "schede", 1000);
    QString cartella;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--cartella") == 0)
            cartella = QString::fromLocal8Bit(argv[i + 1]);
    }
    QTemporaryDir temporanea(cartella.isEmpty() ? QString() : cartella + u"/bench-XXXXXX"_s);
    ArchivioDipendenti archivio(temporanea.filePath(u"Archivio_Dipendenti.pro"_s));

    std::vector<double> aggiunte, riscritture;
    QElapsedTimer t;
    for (int i = 1; i <= schede; ++i) {
        t.start();
        if (!archivio.AggiungiScheda(Scheda(i)))
            return 1;
        aggiunte.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    for (int i = 1; i <= schede; ++i) {
        const int n = int((qint64(i) * 7919) % schede) + 1;
        t.start();
        if (!archivio.RiscriviScheda(n, Scheda(-i)))
            return 1;
        riscritture.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    Riporta("aggiunta", aggiunte);
    Riporta("riscrittura", riscritture);
    return 0;
}
