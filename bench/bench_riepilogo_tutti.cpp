// The summary of all workers over a generated archive and register folder (10,000 workers with
// 100 entries of 149 bytes each, about half of them in the interval), every case once in each
// round, in the same rounds as its anchor:
//   lettura   the anchor: list the register folder and read every register file once, front to
//             back, through a small reused buffer;
//   calcolo   the computation without the screen: the archive read once, every register read
//             once under its lock, selecting and totalling, the selected entries kept;
//   schermo   the screen's own work: the same, then the lines filtered and the totals shown.
// The peak memory each case takes above what the process held before it is reported against the
// size of the selected entries.
//
//   bench_riepilogo_tutti [--lavoratori N] [--voci M] [--giri R]

#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "giri.h"
#include "letturaregistri.h"
#include "register/registrolavori.h"
#include "summary/riepilogotutti.h"
#include "summary/tfrmriepilogotutti.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString Inizio = u"01/01/2024"_s;
const QString Fine = u"30/06/2024"_s;
int g_lavoratori = 10000;
int g_voci = 100;

// Cards in three reparti and one register per card; the entries' dates spread over 2024, so that
// the first half of the year holds about half of them.
bool CreaDati(qint64 &selezionate)
{
    QRandomGenerator caso(20250301);
    const QStringList reparti {u"Cucina"_s, u"Magazzino"_s, u"Sala"_s};
    QByteArray archivio;
    archivio.reserve(qsizetype(g_lavoratori) * TSchedaDipendente::Dimensione);
    QDir().mkpath(RegistroLavori::Cartella());
    const QDate primo(2024, 1, 1);
    const QDate fine(2024, 6, 30);
    selezionate = 0;
    for (int i = 0; i < g_lavoratori; ++i) {
        TSchedaDipendente s;
        s.CodFisc = u"LVR%1A01H501"_s.arg(i, 6, 10, QLatin1Char('0'));
        s.Dipendente = u"LAVORATORE %1"_s.arg(caso.bounded(1000000), 6, 10, QLatin1Char('0'));
        s.Reparto = reparti.at(i % 3);
        s.Qualifica = u"Operaio"_s;
        archivio += s.Codifica();

        QByteArray registro;
        registro.reserve(qsizetype(g_voci) * RegistroLavori::DimensioneVoce);
        for (int k = 0; k < g_voci; ++k) {
            const QDate d = primo.addDays(caso.bounded(366));
            if (d <= fine)
                ++selezionate;
            TSchedaLavoro v;
            v.Data = d.toString(u"dd/MM/yyyy"_s);
            v.Attivita = u"Facchinaggio"_s;
            v.Luogo = u"Sede centrale"_s;
            v.Orario = u"8:00 - 12:00"_s;
            v.TotOre = caso.bounded(8) == 0 ? u"7,5"_s : QString::number(1 + caso.bounded(12));
            registro += v.Codifica();
        }
        QFile f(RegistroLavori::Cartella() + u"Lavori_Dipendente_CF_"_s + s.CodFisc + u".pro"_s);
        if (!f.open(QIODevice::WriteOnly) || f.write(registro) != registro.size())
            return false;
    }
    QFile f(ArchivioDipendenti::PercorsoPredefinito());
    return f.open(QIODevice::WriteOnly) && f.write(archivio) == archivio.size();
}

// Progress that always goes on, paced as the screen's: the cost of reporting without a screen.
class Prosegui final : public Avanzamento
{
public:
    void Avanza(qint64, qint64) override { }
    bool Annullato() const override { return false; }
};

double Calcolo(qint64 &trovate, double &totale, long &piccoKb)
{
    Prosegui prosegui;
    AvanzamentoCadenzato avanzamento(&prosegui);
    Banco::AzzeraPicco();
    const long prima = Banco::MemoriaKb("VmRSS");
    RiepilogoTutti r;
    const double ms = Banco::Tempo([&] { r = CalcolaRiepilogoTutti(Inizio, Fine, &avanzamento); });
    piccoKb = std::max(piccoKb, Banco::MemoriaKb("VmHWM") - prima);
    if (r.esito != RiepilogoTutti::Esito::Completo)
        qFatal("summary failed");
    QList<int> righe;
    for (int i = 0; i < r.lavoratori.size(); ++i)
        righe.append(i);
    const TotaliRiepilogo t = r.Totali(righe);
    trovate = t.prestazioni;
    totale = t.ore;
    if (t.illeggibili != 0)
        qFatal("unreadable registers");
    return ms;
}

double Schermo(long &piccoKb, QString &totale)
{
    auto schermata = std::make_unique<TfrmRiepilogoTutti>();
    schermata->ImpostaIntervallo(Inizio, Fine);
    schermata->setWindowState(Qt::WindowNoState);
    schermata->resize(1016, 713);
    Banco::AzzeraPicco();
    const long prima = Banco::MemoriaKb("VmRSS");
    const double ms = Banco::Tempo([&] {
        schermata->CaricaRiepilogo();
        schermata->findChild<QAbstractItemView *>(u"lstLavoratori"_s)->doItemsLayout();
    });
    piccoKb = std::max(piccoKb, Banco::MemoriaKb("VmHWM") - prima);
    totale = schermata->findChild<QLabel *>(u"lblTotOre"_s)->text();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_lavoratori = int(Banco::Opzione(argc, argv, "lavoratori", 10000));
    g_voci = int(Banco::Opzione(argc, argv, "voci", 100));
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

    qint64 trovate = 0;
    double totale = 0;
    QString totaleSchermo;
    long piccoCalcolo = 0;
    long piccoSchermo = 0;
    Banco::Giri g;
    g.Aggiungi("lettura", [] { return Banco::LetturaDiTutti(); });
    g.Aggiungi("calcolo", [&] { return Calcolo(trovate, totale, piccoCalcolo); });
    g.Aggiungi("schermo", [&] { return Schermo(piccoSchermo, totaleSchermo); });
    g.Esegui(giri);
    if (trovate != attese)
        qFatal("selected %lld entries, expected %lld", trovate, attese);

    const double selezionateKb = double(trovate) * TSchedaLavoro::Dimensione / 1024.0;
    std::printf("\n%d workers x %d entries, %lld in the interval (%.0f kB), %s hours\n", g_lavoratori, g_voci,
        trovate, selezionateKb, qPrintable(totaleSchermo));
    g.Stampa();
    std::printf("\n");
    g.Rapporto("all workers, core / one read of every file", "calcolo", "lettura", "<= 1.2");
    g.Rapporto("all workers, screen / one read of every file", "schermo", "lettura", "<= 1.2");
    std::printf("%-44s %7ld kB core, %7ld kB screen = %.2f x / %.2f x the selected entries   goal <= 2\n",
        "peak memory above the start", piccoCalcolo, piccoSchermo, double(piccoCalcolo) / selezionateKb,
        double(piccoSchermo) / selezionateKb);
    Cartelle::ImpostaPerProve(QString());
    return 0;
}
