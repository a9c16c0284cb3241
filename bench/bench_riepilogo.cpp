// The hours summary over a generated register (10,000 / 100,000 / 1,000,000 entries of 149 bytes)
// and an interval that keeps about half of them, every case once in each round, in the same rounds
// as its anchor:
//   lettura   the anchor: one streamed pass over the register through a small reused buffer;
//   calcolo   the summary without the screen: reading, selecting and totalling;
//   schermo   the summary screen's own work: the same, then filling the list and laying its
//             lines out (drawing the few visible lines, the same for any register, is left out);
//   trova     one press of "Trova" on that list with a text that no line holds (the whole round
//             of the list), and the memory the press takes.
//
//   bench_riepilogo [--voci N] [--giri R] [--solo CASO,CASO...]
//
// --solo runs only the cases named (to profile one of them); a ratio is printed only when both
// its cases ran.

#include "common/cartelle.h"
#include "giri.h"
#include "register/registrolavori.h"
#include "summary/riepilogo.h"
#include "summary/tfrmriepstraordinari.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString CodiceFiscale = u"RSSMRA80A01H501U"_s;
const QString Inizio = u"01/01/2023"_s;
const QString Fine = u"31/12/2023"_s;
int g_numero = 100000;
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
    dati.reserve(qsizetype(g_numero) * RegistroLavori::DimensioneVoce);
    for (int i = 0; i < g_numero; ++i) {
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

double LetturaInSequenza()
{
    return Banco::Tempo([] {
        QFile f(g_percorso);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            qFatal("register not readable");
        std::vector<char> buffer(64 * size_t(1024));
        qint64 r = 0;
        size_t trovati = 0;
        while ((r = f.read(buffer.data(), qint64(buffer.size()))) > 0)
            trovati += std::memchr(buffer.data(), 0x7F, size_t(r)) != nullptr ? 1 : 0;
        volatile size_t fine = trovati;
        (void)fine;
    });
}

double Calcolo(int &trovate)
{
    Riepilogo r;
    const double ms = Banco::Tempo([&] { r = CalcolaRiepilogo(CodiceFiscale, Inizio, Fine); });
    if (r.esito != Riepilogo::Esito::Completo)
        qFatal("summary failed");
    trovate = r.Trovate();
    return ms;
}

double Schermo(TfrmRiepStraordinari &schermata)
{
    auto *lista = schermata.findChild<QAbstractItemView *>(u"lstRecords"_s);
    const double ms = Banco::Tempo([&] {
        schermata.CaricaRiepilogo();
        lista->doItemsLayout(); // the list lays its lines out, ready to draw
    });
    QCoreApplication::processEvents();
    return ms;
}

double PremiTrova(TfrmRiepStraordinari &schermata, long &crescitaKb)
{
    schermata.findChild<QLineEdit *>(u"txtTrova"_s)->setText(u"nessuna ha questo testo"_s);
    auto *pulsante = schermata.findChild<QPushButton *>(u"btnTrova"_s);
    const long prima = Banco::MemoriaKb("VmRSS");
    Banco::AzzeraPicco();
    const double ms = Banco::Tempo([&] { pulsante->click(); });
    crescitaKb = std::max(crescitaKb, Banco::MemoriaKb("VmHWM") - prima);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_numero = int(Banco::Opzione(argc, argv, "voci", 100000));
    const int giri = int(Banco::Opzione(argc, argv, "giri", 7));
    const QStringList solo = Banco::Testo(argc, argv, "solo", QString()).split(u',', Qt::SkipEmptyParts);
    const auto scelto
        = [&solo](const char *caso) { return solo.isEmpty() || solo.contains(QLatin1StringView(caso)); };
    QTemporaryDir cartella;
    if (!cartella.isValid())
        return 1;
    Cartelle::ImpostaPerProve(cartella.path());
    if (!CreaRegistro()) {
        std::fprintf(stderr, "cannot write the register\n");
        return 1;
    }

    TfrmRiepStraordinari schermata;
    schermata.ImpostaRichiesta(CodiceFiscale, Inizio, Fine);
    schermata.setWindowState(Qt::WindowNoState);
    schermata.resize(1016, 713);
    schermata.show(); // the first computation runs here, outside the measure
    QCoreApplication::processEvents();

    int trovate = 0;
    long crescitaKb = 0;
    Banco::Giri g;
    if (scelto("lettura"))
        g.Aggiungi("lettura", [] { return LetturaInSequenza(); });
    if (scelto("calcolo"))
        g.Aggiungi("calcolo", [&] { return Calcolo(trovate); });
    if (scelto("schermo"))
        g.Aggiungi("schermo", [&] { return Schermo(schermata); });
    if (scelto("trova"))
        g.Aggiungi("trova", [&] { return PremiTrova(schermata, crescitaKb); });
    g.Esegui(giri);

    std::printf("\n%d entries, %d in the interval\n", g_numero, trovate);
    g.Stampa();
    std::printf("\n");
    g.Rapporto("summary, core / one read", "calcolo", "lettura", "<= 1.0");
    g.Rapporto("summary, screen / one read", "schermo", "lettura", "<= 2.5");
    if (scelto("trova"))
        std::printf("%-44s %5.1f ms  (median), memory +%ld kB at most   goal <= 50 ms, flat\n",
            "\"Trova\" over every line, one press", g.Di("trova").mediana, crescitaKb);
    schermata.close();
    Cartelle::ImpostaPerProve(QString());
    return 0;
}
