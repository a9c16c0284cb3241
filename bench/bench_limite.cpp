// The limit of 400 days of work over a generated archive and register folder (10,000 workers with
// 300 entries of 149 bytes each, dated over four years), every case once in each round, in the same
// rounds as its anchor:
//   lettura   the anchor: list the register folder and read every register file once, front to
//             back, through a small reused buffer (as bench_riepilogo_tutti);
//   registri  the file layer alone: the same registers read once each under their lock by the
//             program's pass over the folder, the entries left alone;
//   calcolo   the count without the screen: the archive read once, every register read once under
//             its lock, the days of work counted as of the last day of the four years;
//   schermo   the screen's own count: the same, then the list filled and laid out.
// The peak memory each case takes above what the process held before it is reported against the
// bytes of the registers' dates (11 bytes an entry).
//
//   bench_limite [--lavoratori N] [--voci M] [--giri R]

#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "giri.h"
#include "letturaregistri.h"
#include "register/passaggioregistri.h"
#include "register/registrolavori.h"
#include "summary/limitegiornate.h"
#include "summary/riepilogotutti.h"
#include "summary/tfrmlimitegiornate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDate Primo(2022, 1, 1);
const QDate Giorno(2025, 12, 31);
int g_lavoratori = 10000;
int g_voci = 300;

// Cards in three reparti and one register per card, dates spread over 2022 to 2025, one entry in
// twenty of 0 hours. `attese` gets the days of work as of Giorno by the plain rule.
bool CreaDati(qint64 &attese)
{
    QRandomGenerator caso(20251231);
    const QStringList reparti {u"Cucina"_s, u"Magazzino"_s, u"Sala"_s};
    QByteArray archivio;
    archivio.reserve(qsizetype(g_lavoratori) * TSchedaDipendente::Dimensione);
    QDir().mkpath(RegistroLavori::Cartella());
    const int giorni = int(Primo.daysTo(Giorno)) + 1;
    const QDate inizio = Giorno.addYears(-3);
    attese = 0;
    for (int i = 0; i < g_lavoratori; ++i) {
        TSchedaDipendente s;
        s.CodFisc = u"LVR%1A01H501"_s.arg(i, 6, 10, QLatin1Char('0'));
        s.Dipendente = u"LAVORATORE %1"_s.arg(caso.bounded(1000000), 6, 10, QLatin1Char('0'));
        s.Reparto = reparti.at(i % 3);
        archivio += s.Codifica();

        QSet<QDate> lavorati;
        QByteArray registro;
        registro.reserve(qsizetype(g_voci) * RegistroLavori::DimensioneVoce);
        for (int k = 0; k < g_voci; ++k) {
            const QDate d = Primo.addDays(caso.bounded(giorni));
            TSchedaLavoro v;
            v.Data = d.toString(u"dd/MM/yyyy"_s);
            v.Attivita = u"Servizio in sala"_s;
            v.Luogo = u"Sede centrale"_s;
            v.Orario = u"19:00 - 23:00"_s;
            v.TotOre = caso.bounded(20) == 0 ? u"0"_s : QString::number(1 + caso.bounded(12));
            if (v.TotOre != u"0"_s && d > inizio)
                lavorati.insert(d);
            registro += v.Codifica();
        }
        attese += lavorati.size();
        QFile f(RegistroLavori::Cartella() + u"Lavori_Dipendente_CF_"_s + s.CodFisc + u".pro"_s);
        if (!f.open(QIODevice::WriteOnly) || f.write(registro) != registro.size())
            return false;
    }
    QFile f(ArchivioDipendenti::PercorsoPredefinito());
    return f.open(QIODevice::WriteOnly) && f.write(archivio) == archivio.size();
}

class Prosegui final : public Avanzamento
{
public:
    void Avanza(qint64, qint64) override { }
    bool Annullato() const override { return false; }
};

double Calcolo(qint64 &contate, long &piccoKb)
{
    Prosegui prosegui;
    AvanzamentoCadenzato avanzamento(&prosegui);
    Banco::AzzeraPicco();
    const long prima = Banco::MemoriaKb("VmRSS");
    LimiteGiornate r;
    const double ms = Banco::Tempo([&] { r = CalcolaLimiteGiornate(Giorno, &avanzamento); });
    piccoKb = std::max(piccoKb, Banco::MemoriaKb("VmHWM") - prima);
    if (r.esito != LimiteGiornate::Esito::Completo || !r.Illeggibili().isEmpty())
        qFatal("count failed");
    contate = 0;
    for (const LavoratoreLimite &l : r.lavoratori)
        contate += l.conto.giornate;
    return ms;
}

// The file layer alone: the registers found and read as the count finds and reads them (the pass
// over the folder, each register once under its lock), with nothing done with the entries.
double Registri()
{
    return Banco::Tempo([] {
        const RegistriCartella elenco = ElencaRegistri({});
        qint64 voci = 0;
        const bool letti = PassaggioRegistri::Leggi(
            *elenco.cartella, elenco.registri, nullptr,
            [&voci](int, const char *, int numero, int, int) {
                voci += numero;
                return true;
            },
            [](int, bool letto) {
                if (!letto)
                    qFatal("register not readable");
            });
        if (!letti)
            qFatal("pass stopped");
        volatile qint64 fine = voci;
        (void)fine;
    });
}

double Schermo(long &piccoKb, QString &lavoratori)
{
    auto schermata = std::make_unique<TfrmLimiteGiornate>();
    schermata->ImpostaData(Giorno);
    schermata->setWindowState(Qt::WindowNoState);
    schermata->resize(1016, 713);
    Banco::AzzeraPicco();
    const long prima = Banco::MemoriaKb("VmRSS");
    const double ms = Banco::Tempo([&] {
        schermata->Calcola();
        schermata->findChild<QAbstractItemView *>(u"lstLavoratori"_s)->doItemsLayout();
    });
    piccoKb = std::max(piccoKb, Banco::MemoriaKb("VmHWM") - prima);
    lavoratori = schermata->findChild<QLabel *>(u"lblLavoratori"_s)->text();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The screen reads and writes the user's settings: keep them apart.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    g_lavoratori = int(Banco::Opzione(argc, argv, "lavoratori", 10000));
    g_voci = int(Banco::Opzione(argc, argv, "voci", 300));
    const int giri = int(Banco::Opzione(argc, argv, "giri", 7));
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;
    Cartelle::ImpostaPerProve(cartella.path());
    qint64 attese = 0;
    if (!CreaDati(attese)) {
        std::fprintf(stderr, "cannot write the data\n");
        return 1;
    }

    qint64 contate = 0;
    QString lavoratori;
    long piccoCalcolo = 0;
    long piccoSchermo = 0;
    Banco::Giri g;
    g.Aggiungi("lettura", [] { return Banco::LetturaDiTutti(); });
    g.Aggiungi("registri", [] { return Registri(); });
    g.Aggiungi("calcolo", [&] { return Calcolo(contate, piccoCalcolo); });
    g.Aggiungi("schermo", [&] { return Schermo(piccoSchermo, lavoratori); });
    g.Esegui(giri);
    if (contate != attese)
        qFatal("counted %lld days of work, expected %lld", contate, attese);

    const double dateKb = double(g_lavoratori) * g_voci * 11 / 1024.0;
    std::printf("\n%d workers x %d entries, %lld days of work in the three years to %s, %s\n", g_lavoratori,
        g_voci, contate, qPrintable(Giorno.toString(u"dd/MM/yyyy"_s)), qPrintable(lavoratori));
    g.Stampa();
    std::printf("\n");
    g.Rapporto("file layer / one read of every file", "registri", "lettura", "-");
    g.Rapporto("limit, core / one read of every file", "calcolo", "lettura", "<= 1.2");
    g.Rapporto("limit, screen / one read of every file", "schermo", "lettura", "<= 1.2");
    std::printf("%-44s %7ld kB core, %7ld kB screen = %.2f x / %.2f x the dates (%.0f kB)   goal < 2\n",
        "peak memory above the start", piccoCalcolo, piccoSchermo, double(piccoCalcolo) / dateKb,
        double(piccoSchermo) / dateKb, dateKb);
    Cartelle::ImpostaPerProve(QString());
    return 0;
}
