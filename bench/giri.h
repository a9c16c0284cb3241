#pragma once

// Interleaved rounds for the benchmarks: every round runs each case once, in the same order, so
// that whatever else the machine is doing weighs on the cases and their anchors alike. Reports
// the median, the fastest and the slowest round of each case.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Banco {

// The value of "--name N" (or "--name=N") on the command line, or `predefinito`.
inline long Opzione(int argc, char **argv, const char *nome, long predefinito)
{
    const std::string lungo = std::string("--") + nome;
    for (int i = 1; i < argc; ++i) {
        if (lungo == argv[i] && i + 1 < argc)
            return std::strtol(argv[i + 1], nullptr, 10);
        if (std::strncmp(argv[i], (lungo + "=").c_str(), lungo.size() + 1) == 0)
            return std::strtol(argv[i] + lungo.size() + 1, nullptr, 10);
    }
    return predefinito;
}

// The text of "--name text", or `predefinito`.
inline QString Testo(int argc, char **argv, const char *nome, const QString &predefinito)
{
    const std::string lungo = std::string("--") + nome;
    for (int i = 1; i + 1 < argc; ++i) {
        if (lungo == argv[i])
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return predefinito;
}

inline bool Bandiera(int argc, char **argv, const char *nome)
{
    const std::string lungo = std::string("--") + nome;
    for (int i = 1; i < argc; ++i) {
        if (lungo == argv[i])
            return true;
    }
    return false;
}

struct Statistica
{
    double mediana = 0, minimo = 0, massimo = 0;
};

inline Statistica Calcola(std::vector<double> v)
{
    Statistica s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.mediana = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.minimo = v.front();
    s.massimo = v.back();
    return s;
}

class Giri
{
public:
    // A case: runs once and returns the milliseconds to count (so that a case may leave out its
    // own preparation).
    using Caso = std::function<double()>;

    void Aggiungi(std::string nome, Caso caso) { m_casi.push_back({std::move(nome), std::move(caso), {}}); }

    // One warm-up round, not counted, then `giri` rounds.
    void Esegui(int giri)
    {
        for (Voce &v : m_casi)
            v.caso();
        for (int g = 0; g < giri; ++g) {
            for (Voce &v : m_casi) {
                v.tempi.push_back(v.caso());
                std::fprintf(stderr, "  round %d  %-34s %10.2f ms\n", g + 1, v.nome.c_str(), v.tempi.back());
            }
        }
    }

    void Stampa() const
    {
        std::printf("%-36s %10s %10s %10s   (ms, %zu rounds)\n", "case", "median", "min", "max",
            m_casi.empty() ? size_t(0) : m_casi.front().tempi.size());
        for (const Voce &v : m_casi) {
            const Statistica s = Calcola(v.tempi);
            std::printf("%-36s %10.2f %10.2f %10.2f\n", v.nome.c_str(), s.mediana, s.minimo, s.massimo);
        }
    }

    Statistica Di(const std::string &nome) const
    {
        for (const Voce &v : m_casi) {
            if (v.nome == nome)
                return Calcola(v.tempi);
        }
        return {};
    }

    // The ratio of the medians of two cases, with the range of the per-round ratios.
    void Rapporto(
        const char *titolo, const std::string &caso, const std::string &ancora, const char *meta) const
    {
        const Voce *a = Trova(caso);
        const Voce *b = Trova(ancora);
        if (!a || !b || a->tempi.size() != b->tempi.size())
            return;
        std::vector<double> r;
        for (size_t i = 0; i < a->tempi.size(); ++i)
            r.push_back(a->tempi[i] / b->tempi[i]);
        const Statistica s = Calcola(r);
        std::printf("%-44s %5.2f x  (medians; rounds %.2f to %.2f)   goal %s\n", titolo,
            Calcola(a->tempi).mediana / Calcola(b->tempi).mediana, s.minimo, s.massimo, meta);
    }

private:
    struct Voce
    {
        std::string nome;
        Caso caso;
        std::vector<double> tempi;
    };
    const Voce *Trova(const std::string &nome) const
    {
        for (const Voce &v : m_casi) {
            if (v.nome == nome)
                return &v;
        }
        return nullptr;
    }
    std::vector<Voce> m_casi;
};

// Milliseconds of one call of `f`.
template<typename F>
double Tempo(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// kB of a line of /proc/self/status ("VmRSS", "VmHWM"); 0 where there is none.
inline long MemoriaKb(const char *voce)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray chiave = QByteArray(voce) + ':';
    for (const QByteArray &riga : f.readAll().split('\n')) {
        if (riga.startsWith(chiave))
            return riga.mid(chiave.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Resets the peak of resident memory to what the process holds now, so that VmHWM tells the peak
// of what follows.
inline void AzzeraPicco()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace Banco
