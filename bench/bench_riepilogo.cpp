// Measures, in one process and on the same file (warm cache):
//   (a) reading a register of 100,000 entries into memory in one read;
//   (b) the summary screen's own work over an interval that keeps about half of them: reading the
//       register, selecting and totalling the entries, filling the list and laying its lines out
//       (drawing the visible lines, the same for any register, is left out);
//   (c) the same selection and total without the screen, on one plain read of the file.
// and prints b/a. Run: bench_riepilogo [--benchmark_repetitions=N]

#include "common/cartelle.h"
#include "register/registrolavori.h"
#include "summary/riepilogo.h"
#include "summary/tfrmriepstraordinari.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QListView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

const QString CodiceFiscale = u"RSSMRA80A01H501U"_s;
constexpr int NumeroVoci = 100000;
QString g_percorso;

// Entries dated over 2023 and 2024 in no particular order, some typed with one-digit day and month,
// hours from 1 to 12 with a few halves.
bool CreaRegistro()
{
    const auto percorso = RegistroLavori::PercorsoPer(CodiceFiscale);
    if (!percorso)
        return false;
    g_percorso = *percorso;
    QRandomGenerator caso(20250301);
    const QDate primo(2023, 1, 1);
    const QStringList attivita {u"Montaggio ponteggi"_s, u"Facchinaggio"_s, u"Pulizia uffici"_s,
        u"Assistenza sala congressi"_s, u"Inventario di magazzino"_s};
    const QStringList luoghi {u"Cantiere di via Roma"_s, u"Porto, banchina 4"_s, u"Sede centrale"_s};
    QByteArray dati;
    dati.reserve(qsizetype(NumeroVoci) * RegistroLavori::DimensioneVoce);
    for (int i = 0; i < NumeroVoci; ++i) {
        const QDate d = primo.addDays(caso.bounded(731));
        TSchedaLavoro s;
        s.Data = caso.bounded(10) == 0 ? u"%1/%2/%3"_s.arg(d.day()).arg(d.month()).arg(d.year())
                                       : d.toString(u"dd/MM/yyyy"_s);
        s.Attivita = attivita.at(caso.bounded(int(attivita.size())));
        s.Luogo = luoghi.at(caso.bounded(int(luoghi.size())));
        s.Orario = u"8:00 - 12:00 e 14:00 - 18:00"_s.left(26);
        s.TotOre = caso.bounded(8) == 0 ? u"7,5"_s : QString::number(1 + caso.bounded(12));
        dati += s.Codifica();
    }
    QFile f(g_percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

void BM_LetturaRegistro(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(g_percorso);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("register not readable");
            return;
        }
        QByteArray dati = f.readAll();
        benchmark::DoNotOptimize(dati.data());
    }
    state.SetBytesProcessed(state.iterations() * qint64(NumeroVoci) * RegistroLavori::DimensioneVoce);
}

void BM_RiepilogoSchermata(benchmark::State &state)
{
    TfrmRiepStraordinari schermata;
    schermata.ImpostaRichiesta(CodiceFiscale, u"01/01/2023"_s, u"31/12/2023"_s);
    schermata.setWindowState(Qt::WindowNoState);
    schermata.resize(1016, 713);
    schermata.show(); // the first computation runs here, outside the measure
    QCoreApplication::processEvents();
    auto *lista = schermata.findChild<QListView *>(u"lstRecords"_s);
    for (auto _ : state) {
        schermata.CaricaRiepilogo();
        lista->doItemsLayout(); // the list lays its lines out, ready to draw
        // Drawing the few visible lines costs the same for any register: left out of the measure.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["righe"] = double(lista->model()->rowCount());
}

// The summary's selection and total over bytes read in one go, without the screen: what the
// computation costs once the register is handed over as it lies on disk.
void BM_CalcoloDaLettura(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(g_percorso);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("register not readable");
            return;
        }
        const Riepilogo r = CalcolaRiepilogo(f.readAll(), u"01/01/2023"_s, u"31/12/2023"_s);
        benchmark::DoNotOptimize(r.totale);
    }
}

BENCHMARK(BM_LetturaRegistro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiepilogoSchermata)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcoloDaLettura)->Unit(benchmark::kMillisecond);

// Keeps the mean time of each benchmark so the ratio can be printed at the end.
class Registratore : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                tempi[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> tempi;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;
    Cartelle::ImpostaPerProve(cartella.path());
    if (!CreaRegistro()) {
        std::fprintf(stderr, "cannot write the register\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    Registratore registratore;
    benchmark::RunSpecifiedBenchmarks(&registratore);
    benchmark::Shutdown();

    const double a = registratore.tempi["BM_LetturaRegistro"];
    const double b = registratore.tempi["BM_RiepilogoSchermata"];
    const double c = registratore.tempi["BM_CalcoloDaLettura"];
    if (a > 0 && b > 0)
        std::printf("\nb/a = %.2f  (summary screen %.2f ms, read %.2f ms; goal b <= 5a)\n", b / a, b, a);
    if (a > 0 && c > 0)
        std::printf("c/a = %.2f  (computation on one read %.2f ms)\n", c / a, c);
    Cartelle::ImpostaPerProve(QString());
    return 0;
}
