// The worker search on an archive of 100,000 generated cards (about 336 MB), all in one run:
//   a) reading the archive file once into memory, warm cache;
//   b) the search screen's own search with two filters, list filled and laid out;
//   c) the same with every filter empty, so every card is listed;
//   d) the same two-filter question to SQLite over the same cards, lines built and sorted in SQL.
// Prints the ratios b/a, c/a and b/d at the end. Everything lives in a temporary folder.

#include "archive/archiviodipendenti.h"
#include "common/cartelle.h"
#include "search/ricercaschede.h"
#include "search/tfrmtrovadipendenti.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int NumeroSchede = 100000;
// The two-filter question of b) and d).
const QString FiltroNome = u"ros"_s;
const QString FiltroQualifica = u"MAGAZZ"_s;

QString g_archivio;
sqlite3 *g_db = nullptr;

// Deterministic cards with values of realistic length, so that SQLite stores what a real archive
// would hold.
class Generatore
{
public:
    TSchedaDipendente Scheda(int n)
    {
        static const QStringList cognomi = {u"Rossi"_s, u"Russo"_s, u"Ferrari"_s, u"Esposito"_s, u"Bianchi"_s,
            u"Romano"_s, u"Colombo"_s, u"Ricci"_s, u"Marino"_s, u"Greco"_s, u"Bruno"_s, u"Gallo"_s,
            u"Conti"_s, u"De Luca"_s, u"Mancini"_s, u"Costa"_s, u"Giordano"_s, u"Rizzo"_s, u"Lombardi"_s,
            u"Moretti"_s, u"Barbieri"_s, u"Fontana"_s, u"Santoro"_s, u"Mariani"_s, u"Rinaldi"_s, u"Caruso"_s,
            u"Ferrara"_s, u"Galli"_s, u"Martini"_s, u"Leone"_s, u"Longo"_s, u"Gentile"_s, u"Martinelli"_s,
            u"Vitale"_s, u"Lombardo"_s, u"Serra"_s, u"Coppola"_s, u"De Santis"_s, u"D'Angelo"_s,
            u"Marchetti"_s, u"Parisi"_s, u"Villa"_s, u"Conte"_s, u"Ferraro"_s, u"Ferri"_s, u"Fabbri"_s,
            u"Bianco"_s, u"Marini"_s, u"Grasso"_s, u"Valentini"_s, u"Messina"_s, u"Sala"_s, u"De Angelis"_s,
            u"Gatti"_s, u"Pellegrini"_s, u"Palumbo"_s, u"Sanna"_s, u"Farina"_s, u"Rossetti"_s, u"Cattaneo"_s,
            u"Morelli"_s, u"Mazza"_s, u"Silvestri"_s, u"Testa"_s, u"Piros"_s, u"Ambrosi"_s, u"Nicolò"_s,
            u"Pellè"_s, u"Barone"_s, u"Rossini"_s};
        static const QStringList nomi = {u"Mario"_s, u"Luca"_s, u"Giuseppe"_s, u"Anna"_s, u"Maria"_s,
            u"Francesca"_s, u"Marco"_s, u"Andrea"_s, u"Giovanni"_s, u"Paola"_s, u"Laura"_s, u"Roberto"_s,
            u"Stefano"_s, u"Alessandro"_s, u"Chiara"_s, u"Sara"_s, u"Elena"_s, u"Davide"_s, u"Simone"_s,
            u"Federica"_s, u"Matteo"_s, u"Giulia"_s, u"Lorenzo"_s, u"Valentina"_s, u"Niccolò"_s, u"Ilaria"_s,
            u"Fabio"_s, u"Silvia"_s, u"Antonio"_s, u"Martina"_s};
        static const QStringList citta
            = {u"Roma"_s, u"Milano"_s, u"Napoli"_s, u"Torino"_s, u"Palermo"_s, u"Genova"_s, u"Bologna"_s,
                u"Firenze"_s, u"Bari"_s, u"Catania"_s, u"Venezia"_s, u"Verona"_s, u"Messina"_s, u"Padova"_s,
                u"Trieste"_s, u"Brescia"_s, u"Parma"_s, u"Taranto"_s, u"Prato"_s, u"Modena"_s, u"Forlì"_s};
        static const QStringList qualifiche = {u"Magazziniere"_s, u"Autista patente C"_s, u"Cuoco"_s,
            u"Aiuto cuoco"_s, u"Cameriere di sala"_s, u"Addetto alle pulizie"_s, u"Operaio generico"_s,
            u"Muratore"_s, u"Elettricista"_s, u"Idraulico"_s, u"Giardiniere"_s, u"Receptionist"_s,
            u"Facchino"_s, u"Mulettista"_s, u"Barista"_s, u"Responsabile di magazzino"_s,
            u"Impiegato amministrativo"_s, u"Hostess"_s, u"Addetto al carico e scarico"_s, u"Lavapiatti"_s};
        static const QStringList reparti
            = {u"Logistica"_s, u"Cucina"_s, u"Sala"_s, u"Pulizie"_s, u"Manutenzione"_s, u"Cantiere"_s,
                u"Accoglienza"_s, u"Amministrazione"_s, u"Eventi e congressi"_s, u"Verde pubblico"_s};
        static const QStringList disponibilita
            = {u"Dal lunedì al venerdì, mattina"_s, u"Fine settimana e festivi"_s,
                u"Sempre, anche con preavviso di poche ore"_s, u"Solo sera, dalle 18 alle 24"_s,
                u"Lunedì, mercoledì e venerdì pomeriggio; sabato mattina su chiamata"_s,
                u"Periodo estivo (giugno - settembre), tutti i giorni"_s, u"Turni notturni"_s, u""_s};
        static const QStringList frasi
            = {u"carico e scarico merci"_s, u"preparazione dei pasti"_s, u"servizio ai tavoli"_s,
                u"pulizia degli ambienti"_s, u"guida di mezzi aziendali"_s, u"inventario di fine mese"_s,
                u"allestimento sale per eventi"_s, u"piccole riparazioni"_s, u"accoglienza clienti"_s,
                u"uso del muletto con patentino"_s, u"gestione ordini fornitori"_s, u"smistamento posta"_s};
        static const QStringList note = {u"Affidabile e puntuale, richiamare per le stagioni successive."_s,
            u"Preferisce turni brevi; ha l'auto propria."_s,
            u"Ha frequentato il corso sulla sicurezza nei luoghi di lavoro (12 ore) nel 2021."_s,
            u"Disponibile anche fuori provincia con rimborso delle spese di viaggio."_s, u""_s};

        TSchedaDipendente s;
        const QString cognome = Scegli(cognomi);
        const QString nome = Scegli(nomi);
        s.Dipendente = cognome + u' ' + nome + (Dado(6) == 0 ? u' ' + Scegli(nomi) : QString());
        s.Sesso = Dado(2) ? u"M"_s : u"F"_s;
        s.DataNasc = Data(1950, 2005);
        s.Cittadinanza
            = Dado(8) ? u"Italiana"_s : Scegli({u"Rumena"_s, u"Albanese"_s, u"Marocchina"_s, u"Ucraina"_s});
        s.LuogoNasc = Scegli(citta);
        s.Indirizzo = Scegli({u"Via "_s, u"Viale "_s, u"Piazza "_s, u"Corso "_s}) + Scegli(cognomi) + u", "_s
            + QString::number(1 + Dado(200));
        s.Citta = Scegli(citta);
        s.Cap = QString::number(10000 + Dado(89999));
        s.Nazione = u"Italia"_s;
        s.CodFisc = Codice(n);
        s.Civile = Scegli({u"Celibe/Nubile"_s, u"Coniugato/a"_s, u"Separato/a"_s, u"Vedovo/a"_s});
        s.PartitaIva = Dado(5) == 0 ? Cifre(11) : QString();
        s.Studio = Scegli({u"Licenza media"_s, u"Diploma di istituto alberghiero"_s,
            u"Diploma di ragioneria"_s, u"Laurea in economia"_s, u"Qualifica professionale triennale"_s});
        s.Lingue = Scegli({u"Italiano"_s, u"Italiano, inglese"_s, u"Italiano, inglese, francese"_s,
            u"Rumeno, italiano"_s, u"Italiano, tedesco (livello base)"_s});
        s.Email = nome.toLower() + u'.' + QString(cognome).remove(u' ').remove(u'\'').toLower()
            + u"@posta.example.it"_s;
        s.Tel = Dado(3) == 0 ? u"06 "_s + Cifre(7) : QString();
        s.Cel = u"3"_s + Cifre(2) + u' ' + Cifre(7);
        s.Qualifica = Scegli(qualifiche);
        s.Reparto = Scegli(reparti);
        s.Disponibilita = Scegli(disponibilita);
        s.Mansioni = Scegli(frasi) + u", "_s + Scegli(frasi) + u", "_s + Scegli(frasi);
        s.Iban = u"IT"_s + Cifre(2) + u'X' + Cifre(22);
        s.DataAss = Data(2010, 2024);
        s.Retribuzione = u"€ "_s + QString::number(8 + Dado(8)) + u","_s + Cifre(2)
            + u" lordi l'ora, maggiorazione del 25% per festivi e notturni"_s;
        s.Note = Scegli(note);
        if (Dado(10) == 0) {
            s.File01 = u"Curriculum_"_s + QString::number(n) + u".pdf"_s;
            s.Desc01 = u"Curriculum vitae"_s;
        }
        return s;
    }

private:
    int Dado(int n) { return int(m_rng() % unsigned(n)); }
    QString Scegli(const QStringList &l) { return l.at(Dado(int(l.size()))); }
    QString Cifre(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + Dado(10));
        return s;
    }
    QString Data(int da, int a)
    {
        return u"%1/%2/%3"_s.arg(1 + Dado(28), 2, 10, QChar(u'0'))
            .arg(1 + Dado(12), 2, 10, QChar(u'0'))
            .arg(da + Dado(a - da));
    }
    QString Codice(int n)
    {
        QString s;
        for (int i = 0; i < 6; ++i)
            s += QChar(u'A' + Dado(26));
        return s + u"%1"_s.arg(n % 10000000, 7, 10, QChar(u'0')) + QChar(u'A' + Dado(26)) + Cifre(1)
            + QChar(u'A' + Dado(26));
    }

    std::mt19937 m_rng {20240601};
};

void GeneraArchivio(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the archive");
    Generatore g;
    for (int n = 1; n <= NumeroSchede; ++n)
        f.write(g.Scheda(n).Codifica());
}

void Esegui(const char *sql)
{
    char *errore = nullptr;
    if (sqlite3_exec(g_db, sql, nullptr, nullptr, &errore) != SQLITE_OK)
        qFatal("sqlite: %s", errore);
}

// The same cards, as the program would read them back, one row each with all 31 fields.
void CostruisciDatabase(const QString &percorso)
{
    if (sqlite3_open(percorso.toUtf8().constData(), &g_db) != SQLITE_OK)
        qFatal("sqlite open");
    QStringList colonne;
    for (int i = 0; i < TSchedaDipendente::NumeroCampi; ++i)
        colonne.append(u"c%1 TEXT"_s.arg(i));
    // The fields the question uses get their own names.
    colonne[0] = u"Dipendente TEXT"_s;
    colonne[16] = u"Cel TEXT"_s;
    colonne[17] = u"Qualifica TEXT"_s;
    colonne[18] = u"Reparto TEXT"_s;
    colonne[19] = u"Disponibilita TEXT"_s;
    Esegui("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    Esegui((u"CREATE TABLE schede (posizione INTEGER PRIMARY KEY, "_s + colonne.join(u", "_s) + u")"_s)
               .toUtf8()
               .constData());

    QString segnaposto = u"?"_s;
    for (int i = 0; i < TSchedaDipendente::NumeroCampi; ++i)
        segnaposto += u", ?"_s;
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(g_db, (u"INSERT INTO schede VALUES ("_s + segnaposto + u")"_s).toUtf8().constData(),
        -1, &ins, nullptr);
    QFile f(g_archivio);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the archive");
    const QByteArray dati = f.readAll();
    Esegui("BEGIN");
    for (int p = 1; p <= NumeroSchede; ++p) {
        const TSchedaDipendente s = TSchedaDipendente::Decodifica(
            dati.constData() + qsizetype(p - 1) * TSchedaDipendente::Dimensione);
        sqlite3_bind_int(ins, 1, p);
        for (int i = 0; i < TSchedaDipendente::NumeroCampi; ++i) {
            const QByteArray utf8 = s.campo(i).toUtf8();
            sqlite3_bind_text(ins, i + 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(ins) != SQLITE_DONE)
            qFatal("sqlite insert");
        sqlite3_reset(ins);
    }
    Esegui("COMMIT");
    sqlite3_finalize(ins);
}

// a) The archive file read once into memory.
void LetturaArchivio(benchmark::State &state)
{
    qint64 byte = 0;
    for (auto _ : state) {
        ArchivioDipendenti archivio(g_archivio);
        std::optional<QByteArray> dati = archivio.LeggiTutto();
        if (!dati)
            state.SkipWithError("read failed");
        byte = dati ? dati->size() : 0;
        benchmark::DoNotOptimize(dati);
    }
    state.counters["MB"] = double(byte) / 1e6;
}

// a2) The same bytes in one sequential pass through a small reused buffer, as the search reads them.
void LetturaInSequenza(benchmark::State &state)
{
    qint64 byte = 0;
    for (auto _ : state) {
        ArchivioDipendenti archivio(g_archivio);
        byte = 0;
        if (!archivio.LeggiInSequenza([&](const char *dati, int numero, int) {
                benchmark::DoNotOptimize(dati);
                byte += qint64(numero) * TSchedaDipendente::Dimensione;
            }))
            state.SkipWithError("read failed");
    }
    state.counters["MB"] = double(byte) / 1e6;
}

// The search without the screen (matching, lines, order), for the breakdown of b) and c).
void CercaSenzaSchermo(benchmark::State &state, bool dueFiltri)
{
    std::array<QString, FiltriRicerca::Numero> testi;
    if (dueFiltri) {
        testi[FiltriRicerca::Dipendente] = FiltroNome;
        testi[FiltriRicerca::Qualifica] = FiltroQualifica;
    }
    const FiltriRicerca filtri(testi);
    int righe = 0;
    for (auto _ : state) {
        ArchivioDipendenti archivio(g_archivio);
        std::optional<ElencoRisultati> elenco = CercaSchede(archivio, filtri);
        righe = elenco ? elenco->Numero() : 0;
        benchmark::DoNotOptimize(elenco);
    }
    state.counters["righe"] = righe;
}

// b) and c): the screen's own search, from the click on "Cerca" until the list is laid out and
// drawn. Building and destroying the screen are not timed.
void RicercaSchermo(benchmark::State &state, bool dueFiltri)
{
    int righe = 0;
    for (auto _ : state) {
        auto dlg = std::make_unique<TfrmTrovaDipendenti>();
        dlg->ImpostaMarcatore(TfrmTrovaDipendenti::MarcatoreDipendenti());
        if (dueFiltri) {
            dlg->findChild<QLineEdit *>(u"txtDipendente"_s)->setText(FiltroNome);
            dlg->findChild<QLineEdit *>(u"txtQualifica"_s)->setText(FiltroQualifica);
        }
        dlg->show();
        QCoreApplication::processEvents();
        auto *cerca = dlg->findChild<QPushButton *>(u"btnCerca"_s);
        auto *lista = dlg->findChild<QListView *>(u"lstRecords"_s);

        QElapsedTimer t;
        t.start();
        cerca->click();
        QCoreApplication::processEvents();
        const qint64 ns = t.nsecsElapsed();

        righe = lista->model()->rowCount();
        if (righe > 0 && lista->verticalScrollBar()->maximum() == 0 && righe > 20)
            state.SkipWithError("the list was not laid out");
        state.SetIterationTime(double(ns) / 1e9);
        dlg.reset();
    }
    state.counters["righe"] = righe;
}

// d) The two-filter question in SQL: the same hit count, the same fitted line, sorted case-blind.
void RicercaSqlite(benchmark::State &state)
{
    const char *sql
        = "SELECT substr(Dipendente || '                          ', 1, 26) || '  Cel. ' ||"
          "       substr(Cel || '              ', 1, 14) || '  Qual. ' ||"
          "       substr(Qualifica || '                        ', 1, 24) || '  Rep. ' ||"
          "       substr(Reparto || '                        ', 1, 24) || '  Disp. ' || Disponibilita AS "
          "riga,"
          "       posizione "
          "FROM schede "
          "WHERE (instr(lower(Dipendente), lower(?1)) > 0) + (instr(lower(Qualifica), lower(?2)) > 0) >= 2 "
          "ORDER BY riga COLLATE NOCASE";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(g_db, sql, -1, &st, nullptr) != SQLITE_OK)
        qFatal("sqlite prepare: %s", sqlite3_errmsg(g_db));
    const QByteArray nome = FiltroNome.toUtf8();
    const QByteArray qualifica = FiltroQualifica.toUtf8();
    size_t righe = 0;
    for (auto _ : state) {
        std::vector<std::pair<std::string, int>> risultato;
        sqlite3_bind_text(st, 1, nome.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, qualifica.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            risultato.emplace_back(
                reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1));
        sqlite3_reset(st);
        righe = risultato.size();
        benchmark::DoNotOptimize(risultato);
    }
    sqlite3_finalize(st);
    state.counters["righe"] = double(righe);
}

// Keeps the median time of each benchmark for the ratios.
class Registro : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.aggregate_name == "median")
                mediane[r.run_name.function_name] = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "min")
                minimi[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> mediane;
    std::map<std::string, double> minimi;
};

// The machine is shared: the fastest repetition is the one least disturbed by other work.
double Minimo(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary folder");
    Cartelle::ImpostaPerProve(dir.path());
    g_archivio = ArchivioDipendenti::PercorsoPredefinito();

    QElapsedTimer t;
    t.start();
    GeneraArchivio(g_archivio);
    std::printf("Archive: %d cards, %.1f MB, generated in %.1f s\n", NumeroSchede,
        double(QFileInfo(g_archivio).size()) / 1e6, double(t.elapsed()) / 1e3);
    t.restart();
    const QString db = dir.filePath(u"schede.sqlite"_s);
    CostruisciDatabase(db);
    std::printf("SQLite database: %.1f MB, built in %.1f s\n", double(QFileInfo(db).size()) / 1e6,
        double(t.elapsed()) / 1e3);
    std::fflush(stdout);

    constexpr int ripetizioni = 7;
    benchmark::RegisterBenchmark("a2_lettura_in_sequenza", LetturaInSequenza)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(ripetizioni)
        ->ComputeStatistics("min", Minimo)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("b0_cerca_schede_due_filtri", CercaSenzaSchermo, true)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(ripetizioni)
        ->ComputeStatistics("min", Minimo)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("c0_cerca_schede_senza_filtri", CercaSenzaSchermo, false)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(ripetizioni)
        ->ComputeStatistics("min", Minimo)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("b_ricerca_due_filtri", RicercaSchermo, true)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(ripetizioni)
        ->ComputeStatistics("min", Minimo)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("c_ricerca_senza_filtri", RicercaSchermo, false)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(ripetizioni)
        ->ComputeStatistics("min", Minimo)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("d_sqlite_due_filtri", RicercaSqlite)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(ripetizioni)
        ->ComputeStatistics("min", Minimo)
        ->ReportAggregatesOnly(true);

    // Last: its fresh 336 MB buffers would disturb whatever runs after it.
    benchmark::RegisterBenchmark("a_lettura_archivio", LetturaArchivio)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(ripetizioni)
        ->ComputeStatistics("min", Minimo)
        ->ReportAggregatesOnly(true);

    Registro registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();
    sqlite3_close(g_db);

    for (const auto &[titolo, m] :
        {std::pair {"Medians", registro.mediane}, std::pair {"Fastest repetitions", registro.minimi}}) {
        const auto tempo = [&](const char *nome) {
            const auto it = m.find(nome);
            return it == m.end() ? 0.0 : it->second;
        };
        const double a = tempo("a_lettura_archivio"), a2 = tempo("a2_lettura_in_sequenza"),
                     b = tempo("b_ricerca_due_filtri"), c = tempo("c_ricerca_senza_filtri"),
                     d = tempo("d_sqlite_due_filtri");
        if (a <= 0 || a2 <= 0 || b <= 0 || c <= 0 || d <= 0)
            continue;
        std::printf("\n%s (ms): a %.1f  a2 %.1f  b %.1f  c %.1f  d %.1f\n", titolo, a, a2, b, c, d);
        std::printf("  b/a = %.2f (goal <= 3)   c/a = %.2f (goal <= 5)   b/d = %.2f (goal < 1)\n", b / a,
            c / a, b / d);
        std::printf("  against the sequential pass a2: b/a2 = %.2f   c/a2 = %.2f\n", b / a2, c / a2);
    }
    return 0;
}
