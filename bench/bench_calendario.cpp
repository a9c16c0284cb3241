// The calendar of a month over a generated archive and register folder (10,000 workers with 100
// entries each over 2024, about 8 of them in March), every case once in each round, in the same
// rounds as its anchor:
//   riepilogo            the anchor: the summary of all workers for March, its totals;
//   calendario           the same summary, then the calendar built from it (each worker's hours
//                        day by day, the day totals);
//   cartella riepilogo   the anchor of the workbook: the summary's export written (its two
//                        sheets, as the summary's menu writes them);
//   foglio riepilogo     the summary's sheet "Riepilogo" alone, one row a worker (a stricter
//                        anchor: the same rows without the performances' sheet);
//   cartella calendario  the calendar's sheet written, one row a worker.
// The computations are made once before the workbook cases, so those time the writing alone.
//
//   bench_calendario [--lavoratori N] [--voci M] [--giri R]

#include "archive/archiviodipendenti.h"
#include "common/cartelle.h"
#include "common/numerotesto.h"
#include "export/scrittorexlsx.h"
#include "giri.h"
#include "register/registrolavori.h"
#include "summary/calendario.h"
#include "summary/elencocalendario.h"
#include "summary/elencoriepilogotutti.h"
#include "summary/riepilogotutti.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString Inizio = u"01/03/2024"_s;
const QString Fine = u"31/03/2024"_s;
int g_lavoratori = 10000;
int g_voci = 100;

bool CreaDati()
{
    QRandomGenerator caso(20260317);
    const QStringList reparti {u"Cucina"_s, u"Magazzino"_s, u"Sala"_s};
    QByteArray archivio;
    archivio.reserve(qsizetype(g_lavoratori) * TSchedaDipendente::Dimensione);
    QDir().mkpath(RegistroLavori::Cartella());
    const QDate primo(2024, 1, 1);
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
            TSchedaLavoro v;
            v.Data = primo.addDays(caso.bounded(366)).toString(u"dd/MM/yyyy"_s);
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

QList<int> Tutte(const RiepilogoTutti &r)
{
    QList<int> righe;
    for (int i = 0; i < r.lavoratori.size(); ++i)
        righe.append(i);
    return righe;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_lavoratori = int(Banco::Opzione(argc, argv, "lavoratori", 10000));
    g_voci = int(Banco::Opzione(argc, argv, "voci", 100));
    const int giri = int(Banco::Opzione(argc, argv, "giri", 7));
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;
    Cartelle::ImpostaPerProve(cartella.path());
    if (!CreaDati()) {
        std::fprintf(stderr, "cannot write the data\n");
        return 1;
    }

    QString totaleRiepilogo, totaleCalendario;
    Banco::Giri g;
    g.Aggiungi("riepilogo", [&] {
        return Banco::Tempo([&] {
            const RiepilogoTutti r = CalcolaRiepilogoTutti(Inizio, Fine);
            totaleRiepilogo = ScriviDecimale(r.Totali(Tutte(r)).ore);
        });
    });
    g.Aggiungi("calendario", [&] {
        return Banco::Tempo([&] {
            const RiepilogoTutti r = CalcolaRiepilogoTutti(Inizio, Fine);
            const Calendario c = CalcolaCalendario(r, Tutte(r), Inizio, Fine);
            totaleCalendario = ScriviDecimale(c.totali.ore);
        });
    });

    const RiepilogoTutti r = CalcolaRiepilogoTutti(Inizio, Fine);
    const QList<int> righe = Tutte(r);
    const Calendario c = CalcolaCalendario(r, righe, Inizio, Fine);
    QList<int> ordine;
    for (int i = 0; i < c.righe.size(); ++i)
        ordine.append(i);
    const QString xlsx = cartella.filePath(u"uscita.xlsx"_s);
    g.Aggiungi("cartella riepilogo", [&] {
        return Banco::Tempo([&] {
            const ElencoEsportabile e = ElencoRiepilogoTutti::Esportazione(r, righe, Inizio, Fine, QString());
            if (!ScriviXlsx(QList<Tabella> {*e.tabella} + e.altriFogli, xlsx))
                qFatal("summary workbook not written");
        });
    });
    g.Aggiungi("foglio riepilogo", [&] {
        return Banco::Tempo([&] {
            const ElencoEsportabile e = ElencoRiepilogoTutti::Esportazione(r, righe, Inizio, Fine, QString());
            if (!ScriviXlsx(*e.tabella, xlsx))
                qFatal("summary sheet not written");
        });
    });
    g.Aggiungi("cartella calendario", [&] {
        return Banco::Tempo([&] {
            const ElencoEsportabile e = ElencoCalendario::Esportazione(c, ordine, QString());
            if (!ScriviXlsx(*e.tabella, xlsx))
                qFatal("calendar workbook not written");
        });
    });
    g.Esegui(giri);
    if (totaleRiepilogo != totaleCalendario)
        qFatal("totals differ: %s and %s", qPrintable(totaleRiepilogo), qPrintable(totaleCalendario));

    std::printf("\n%d workers x %d entries, %d selected in March 2024, %s hours in both\n", g_lavoratori,
        g_voci, c.totali.prestazioni, qPrintable(totaleCalendario));
    g.Stampa();
    std::printf("\n");
    g.Rapporto("calendar / summary of all workers", "calendario", "riepilogo", "<= 1.2");
    g.Rapporto("calendar workbook / summary workbook", "cartella calendario", "cartella riepilogo", "<= 1.5");
    g.Rapporto("calendar workbook / summary sheet alone", "cartella calendario", "foglio riepilogo", "-");
    Cartelle::ImpostaPerProve(QString());
    return 0;
}
