// Exporting a summary of 100,000 entries, against reading the same register once.
//
// Each round runs, in turn and in a rotating order:
//   read   the register's one read, as the summary reads it (the anchor);
//   decode the register read with every entry decoded into its five texts (for scale);
//   xlsx   the summary's export to Excel: the rows built from the stored entries, the workbook
//          written and put in place;
//   csv    the same export to CSV;
//   xlsx+p, csv+p  the same exports reporting their rows, paced as the screen's progress dialog
//          is (the cost of showing progress, without a screen).
// The summary itself is computed once before the rounds: when the user exports, it is on screen.
// Prints the median, min and max of each case in milliseconds, wall clock and processor time (the
// second tells more on a machine shared with other work), and the ratios of the medians.
// Run: bench_esportazione [rounds]   (default 9)

#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "export/scrittorecsv.h"
#include "export/scrittorexlsx.h"
#include "register/registrolavori.h"
#include "summary/esportazioneriepilogo.h"
#include "summary/riepilogo.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString CodiceFiscale = u"RSSMRA80A01H501U"_s;
constexpr int NumeroVoci = 100000;

// Entries over 2024 in no particular order, some typed with one-digit day and month, hours whole
// or with decimals such as 0,1 and 7,99; every entry falls in the summary's interval.
bool CreaRegistro(const QString &percorso)
{
    QRandomGenerator caso(20250301);
    const QStringList attivita {u"Montaggio ponteggi"_s, u"Facchinaggio"_s, u"Pulizia uffici"_s,
        u"Assistenza sala congressi"_s, u"Inventario di magazzino"_s};
    const QStringList luoghi {u"Cantiere di via Roma"_s, u"Porto, banchina 4"_s, u"Sede centrale"_s};
    const QStringList ore {u"8"_s, u"4"_s, u"7,5"_s, u"0,1"_s, u"7,99"_s, u"12"_s};
    QByteArray dati;
    dati.reserve(qsizetype(NumeroVoci) * RegistroLavori::DimensioneVoce);
    for (int i = 0; i < NumeroVoci; ++i) {
        const QDate d = QDate(2024, 1, 1).addDays(caso.bounded(366));
        TSchedaLavoro s;
        s.Data = caso.bounded(10) == 0 ? u"%1/%2/%3"_s.arg(d.day()).arg(d.month()).arg(d.year())
                                       : d.toString(u"dd/MM/yyyy"_s);
        s.Attivita = attivita.at(caso.bounded(int(attivita.size())));
        s.Luogo = luoghi.at(caso.bounded(int(luoghi.size())));
        s.Orario = u"8:00 - 12:00 e 14:00 - 18:00"_s.left(26);
        s.TotOre = ore.at(caso.bounded(int(ore.size())));
        dati += s.Codifica();
    }
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

struct Caso
{
    const char *nome;
    std::function<bool()> lavoro;
    std::vector<double> tempi; // wall clock, ms
    std::vector<double> cpu; // processor time of the process, ms
};

// Progress that always goes on.
class Prosegui final : public Avanzamento
{
public:
    void Avanza(qint64 n, qint64) override { ultimo = n; }
    bool Annullato() const override { return false; }
    qint64 ultimo = -1;
};

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;
    Cartelle::ImpostaPerProve(cartella.path());
    const auto percorso = RegistroLavori::PercorsoPer(CodiceFiscale);
    if (!percorso || !CreaRegistro(*percorso)) {
        std::fprintf(stderr, "cannot write the register\n");
        return 1;
    }
    const QString dal = u"01/01/2024"_s, al = u"31/12/2024"_s;
    const Riepilogo riepilogo = CalcolaRiepilogo(CodiceFiscale, dal, al);
    if (riepilogo.esito != Riepilogo::Esito::Completo || riepilogo.Trovate() != NumeroVoci) {
        std::fprintf(stderr, "unexpected summary\n");
        return 1;
    }
    const QString xlsx = cartella.filePath(u"riepilogo.xlsx"_s);
    const QString csv = cartella.filePath(u"riepilogo.csv"_s);

    Prosegui prosegui;
    std::array<Caso, 6> casi {{
        {"read",
            [&] {
                RegistroLavori registro(*percorso);
                const auto dati = registro.LeggiDati();
                return dati && dati->size() == qsizetype(NumeroVoci) * RegistroLavori::DimensioneVoce;
            },
            {}, {}},
        {"decode",
            [&] {
                RegistroLavori registro(*percorso);
                const auto voci = registro.LeggiTutte();
                return voci && voci->size() == NumeroVoci;
            },
            {}, {}},
        {"xlsx",
            [&] {
                const ElencoEsportabile e = EsportazioneRiepilogo(riepilogo, CodiceFiscale, dal, al);
                return e.tabella && ScriviXlsx(*e.tabella, xlsx);
            },
            {}, {}},
        {"csv",
            [&] {
                const ElencoEsportabile e = EsportazioneRiepilogo(riepilogo, CodiceFiscale, dal, al);
                return e.tabella && ScriviCsv(*e.tabella, csv);
            },
            {}, {}},
        {"xlsx+p",
            [&] {
                const ElencoEsportabile e = EsportazioneRiepilogo(riepilogo, CodiceFiscale, dal, al);
                AvanzamentoCadenzato avanzamento(&prosegui);
                return e.tabella && ScriviXlsx(*e.tabella, xlsx, nullptr, &avanzamento)
                    && prosegui.ultimo == NumeroVoci;
            },
            {}, {}},
        {"csv+p",
            [&] {
                const ElencoEsportabile e = EsportazioneRiepilogo(riepilogo, CodiceFiscale, dal, al);
                AvanzamentoCadenzato avanzamento(&prosegui);
                return e.tabella && ScriviCsv(*e.tabella, csv, nullptr, &avanzamento)
                    && prosegui.ultimo == NumeroVoci;
            },
            {}, {}},
    }};

    for (int g = 0; g < giri; ++g) {
        for (size_t k = 0; k < casi.size(); ++k) {
            Caso &c = casi[(k + size_t(g)) % casi.size()];
            QElapsedTimer t;
            const std::clock_t cpu = std::clock();
            t.start();
            if (!c.lavoro()) {
                std::fprintf(stderr, "%s failed\n", c.nome);
                return 1;
            }
            c.tempi.push_back(double(t.nsecsElapsed()) / 1e6);
            c.cpu.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
        }
    }

    std::printf("%d entries, %d rounds (interleaved); xlsx %lld bytes, csv %lld bytes\n", NumeroVoci, giri,
        QFileInfo(xlsx).size(), QFileInfo(csv).size());
    const auto minimo = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    const auto massimo = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("%-8s %27s   %27s\n", "", "wall clock (ms)", "processor time (ms)");
    std::printf("%-8s %9s %8s %8s   %9s %8s %8s\n", "case", "median", "min", "max", "median", "min", "max");
    for (const Caso &c : casi) {
        std::printf("%-8s %9.2f %8.2f %8.2f   %9.2f %8.2f %8.2f\n", c.nome, Mediana(c.tempi), minimo(c.tempi),
            massimo(c.tempi), Mediana(c.cpu), minimo(c.cpu), massimo(c.cpu));
    }
    const auto rapporto = [&](size_t caso, size_t ancora, bool cpu) {
        return cpu ? Mediana(casi[caso].cpu) / Mediana(casi[ancora].cpu)
                   : Mediana(casi[caso].tempi) / Mediana(casi[ancora].tempi);
    };
    std::printf("\nratios of the medians, wall clock (processor time):\n");
    std::printf(
        "  xlsx/read   = %7.1f (%7.1f)   csv/read   = %7.1f (%7.1f)   read: one read of the register\n",
        rapporto(2, 0, false), rapporto(2, 0, true), rapporto(3, 0, false), rapporto(3, 0, true));
    std::printf("  xlsx/decode = %7.1f (%7.1f)   csv/decode = %7.1f (%7.1f)\n", rapporto(2, 1, false),
        rapporto(2, 1, true), rapporto(3, 1, false), rapporto(3, 1, true));
    std::printf("  with progress: xlsx+p/xlsx = %5.3f (%5.3f)   csv+p/csv = %5.3f (%5.3f)\n",
        rapporto(4, 2, false), rapporto(4, 2, true), rapporto(5, 3, false), rapporto(5, 3, true));
    Cartelle::ImpostaPerProve(QString());
    return 0;
}
