// The worker search over a generated archive (10,000 / 100,000 / 1,000,000 cards, 3356 bytes each),
// every case once in each round, in the same rounds as its anchors:
//   lettura    the anchor: one streamed pass over the archive through a small reused buffer;
//   memchr     the file already in the program's memory (read once before the rounds) passed
//              over once by memchr: what looking at every byte costs with no reading at all;
//   due_filtri / tutte        the search without the screen (matching, lines, order), with two
//              filters and with none (every card listed);
//   *_schermo  the same from the click on "Cerca" until the list is laid out and drawn;
//   sqlite     the two-filter question in SQL over the same cards (lines built and sorted in SQL);
//   trova      one press of "Trova" on the list of every card, with a text that no line holds
//              (the whole round of the list), and the memory the press takes;
//   tutte_avanzamento  the search with no filter reporting its progress as the screen has it
//              (paced to 50 ms), against tutte: what the progress costs the pass.
// The search uses one thread for each core. The memory of the list of every card on the screen is
// the peak of the process during the click on "Cerca", and what it holds afterwards, over the
// idle screen, in bytes a card.
//
//   bench_ricerca [--schede N] [--giri R] [--cartella DIR] [--senza-sqlite] [--solo CASO,CASO...]
//
// DIR keeps the generated archive (and database) for later runs; without it everything lives in a
// temporary folder. --solo runs only the cases named (to profile one of them); a ratio is printed
// only when both its cases ran, and "trova" needs "tutte_schermo". Run it from a Release build outside the
// source tree, offscreen.

#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "giri.h"
#include "search/ricercaschede.h"
#include "search/tfrmtrovadipendenti.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The two-filter question of due_filtri and sqlite.
const QString FiltroNome = u"ros"_s;
const QString FiltroQualifica = u"MAGAZZ"_s;

int g_numero = 100000;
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
    QByteArray blocco;
    for (int n = 1; n <= g_numero; ++n) {
        blocco += g.Scheda(n).Codifica();
        if (blocco.size() >= (8 << 20) || n == g_numero) {
            if (f.write(blocco) != blocco.size())
                qFatal("cannot write the archive");
            blocco.clear();
        }
    }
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
    const bool esiste = QFileInfo::exists(percorso);
    if (sqlite3_open(percorso.toUtf8().constData(), &g_db) != SQLITE_OK)
        qFatal("sqlite open");
    if (esiste)
        return;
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
    Esegui("BEGIN");
    ArchivioDipendenti archivio(g_archivio);
    const bool letto = archivio.LeggiInSequenza([&](const char *dati, int numero, int prima) {
        for (int i = 0; i < numero; ++i) {
            const TSchedaDipendente s
                = TSchedaDipendente::Decodifica(dati + qsizetype(i) * TSchedaDipendente::Dimensione);
            sqlite3_bind_int(ins, 1, prima + i);
            for (int k = 0; k < TSchedaDipendente::NumeroCampi; ++k) {
                const QByteArray utf8 = s.campo(k).toUtf8();
                sqlite3_bind_text(ins, k + 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(ins) != SQLITE_DONE)
                qFatal("sqlite insert");
            sqlite3_reset(ins);
        }
    });
    if (!letto)
        qFatal("cannot read the archive");
    Esegui("COMMIT");
    sqlite3_finalize(ins);
}

// The anchor: the archive once from start to end through a small reused buffer, each block
// touched by memchr, as a program that reads every byte once would do at best.
double LetturaInSequenza()
{
    return Banco::Tempo([] {
        QFile f(g_archivio);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            qFatal("cannot read the archive");
        std::vector<char> buffer(64 * size_t(TSchedaDipendente::Dimensione));
        qint64 r = 0;
        size_t trovati = 0;
        while ((r = f.read(buffer.data(), qint64(buffer.size()))) > 0)
            trovati += std::memchr(buffer.data(), 0x7F, size_t(r)) != nullptr ? 1 : 0;
        volatile size_t fine = trovati;
        (void)fine;
    });
}

// The file in memory passed over once: memchr for a byte no card holds.
double PassaggioMemchr(const uchar *mappa, qint64 dimensione)
{
    return Banco::Tempo([&] {
        size_t trovati = 0;
        const auto *p = reinterpret_cast<const char *>(mappa);
        const char *fine = p + dimensione;
        while (p < fine) {
            const void *q = std::memchr(p, 0x7F, size_t(fine - p));
            if (!q)
                break;
            ++trovati;
            p = static_cast<const char *>(q) + 1;
        }
        volatile size_t v = trovati;
        (void)v;
    });
}

FiltriRicerca Filtri(bool dueFiltri)
{
    std::array<QString, FiltriRicerca::Numero> testi;
    if (dueFiltri) {
        testi[FiltriRicerca::Dipendente] = FiltroNome;
        testi[FiltriRicerca::Qualifica] = FiltroQualifica;
    }
    return FiltriRicerca(testi);
}

// Progress that a screen would show: counted, nothing drawn.
class Contatore final : public Avanzamento
{
public:
    void Avanza(qint64 n, qint64) override { fatti = n; }
    bool Annullato() const override { return false; }
    qint64 fatti = 0;
};

// The search without the screen.
double CercaSenzaSchermo(const FiltriRicerca &filtri, int &righe, Avanzamento *avanzamento = nullptr)
{
    std::optional<ElencoRisultati> elenco;
    const double ms = Banco::Tempo([&] {
        ArchivioDipendenti archivio(g_archivio);
        elenco = CercaSchede(archivio, filtri, avanzamento);
    });
    righe = elenco ? elenco->Numero() : -1;
    elenco.reset(); // freeing the lines is not the search's time
    return ms;
}

std::unique_ptr<TfrmTrovaDipendenti> Schermo(bool dueFiltri)
{
    auto dlg = std::make_unique<TfrmTrovaDipendenti>();
    dlg->ImpostaMarcatore(TfrmTrovaDipendenti::MarcatoreDipendenti());
    if (dueFiltri) {
        dlg->findChild<QLineEdit *>(u"txtDipendente"_s)->setText(FiltroNome);
        dlg->findChild<QLineEdit *>(u"txtQualifica"_s)->setText(FiltroQualifica);
    }
    dlg->show();
    QCoreApplication::processEvents();
    return dlg;
}

// Bytes a card of the list of every card on the screen over the idle screen: at the peak of the
// click, and held afterwards.
std::vector<double> g_piccoPerScheda, g_tenutiPerScheda;

// The screen's own search, from the click on "Cerca" until the list is laid out and drawn.
// Building and destroying the screen are not timed.
double CercaSulloSchermo(bool dueFiltri, std::unique_ptr<TfrmTrovaDipendenti> *tieni = nullptr)
{
    auto dlg = Schermo(dueFiltri);
    auto *cerca = dlg->findChild<QPushButton *>(u"btnCerca"_s);
    auto *lista = dlg->findChild<QListView *>(u"lstRecords"_s);
#if defined(__GLIBC__)
    // What earlier cases freed goes back to the system first, so that the idle screen's memory
    // holds none of it for the list to reuse.
    malloc_trim(0);
#endif
    const long inattivo = Banco::MemoriaKb("VmRSS");
    Banco::AzzeraPicco();
    const double ms = Banco::Tempo([&] {
        cerca->click();
        QCoreApplication::processEvents();
    });
    if (tieni) {
        g_piccoPerScheda.push_back(double(Banco::MemoriaKb("VmHWM") - inattivo) * 1024 / g_numero);
        g_tenutiPerScheda.push_back(double(Banco::MemoriaKb("VmRSS") - inattivo) * 1024 / g_numero);
    }
    const int righe = lista->model()->rowCount();
    if (righe > 20 && lista->verticalScrollBar()->maximum() == 0)
        qFatal("the list was not laid out");
    if (tieni)
        *tieni = std::move(dlg);
    return ms;
}

// One press of "Trova" on the list of every card with a text no line holds: the whole list is
// gone through. Records the memory the press took above what was resident before it.
double PremiTrova(TfrmTrovaDipendenti &dlg, long &crescitaKb)
{
    auto *trova = dlg.findChild<QLineEdit *>(u"txtTrova"_s);
    auto *pulsante = dlg.findChild<QPushButton *>(u"btnTrova"_s);
    trova->setText(u"nessuno ha questo testo"_s);
    const long prima = Banco::MemoriaKb("VmRSS");
    Banco::AzzeraPicco();
    const double ms = Banco::Tempo([&] { pulsante->click(); });
    crescitaKb = std::max(crescitaKb, Banco::MemoriaKb("VmHWM") - prima);
    return ms;
}

// The two-filter question in SQL: the same hit count, the same fitted line, sorted case-blind.
double RicercaSqlite(size_t &righe)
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
          "ORDER BY riga COLLATE NOCASE, posizione";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(g_db, sql, -1, &st, nullptr) != SQLITE_OK)
        qFatal("sqlite prepare: %s", sqlite3_errmsg(g_db));
    const QByteArray nome = FiltroNome.toUtf8();
    const QByteArray qualifica = FiltroQualifica.toUtf8();
    std::vector<std::pair<std::string, int>> risultato;
    const double ms = Banco::Tempo([&] {
        sqlite3_bind_text(st, 1, nome.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, qualifica.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            risultato.emplace_back(
                reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1));
    });
    sqlite3_finalize(st);
    righe = risultato.size();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_numero = int(Banco::Opzione(argc, argv, "schede", 100000));
    const int giri = int(Banco::Opzione(argc, argv, "giri", 7));
    const QStringList solo = Banco::Testo(argc, argv, "solo", QString()).split(u',', Qt::SkipEmptyParts);
    const auto scelto
        = [&solo](const char *caso) { return solo.isEmpty() || solo.contains(QLatin1StringView(caso)); };
    const bool conSqlite = !Banco::Bandiera(argc, argv, "senza-sqlite") && scelto("sqlite_due_filtri");

    QTemporaryDir temporanea;
    QString cartella = Banco::Testo(argc, argv, "cartella", QString());
    if (cartella.isEmpty()) {
        if (!temporanea.isValid())
            qFatal("no temporary folder");
        cartella = temporanea.path();
    }
    cartella = QDir(cartella).absoluteFilePath(u"schede_%1"_s.arg(g_numero));
    QDir().mkpath(cartella);
    Cartelle::ImpostaPerProve(cartella);
    g_archivio = ArchivioDipendenti::PercorsoPredefinito();

    QElapsedTimer t;
    t.start();
    if (QFileInfo(g_archivio).size() != qint64(g_numero) * TSchedaDipendente::Dimensione)
        GeneraArchivio(g_archivio);
    std::printf("Archive: %d cards, %.1f MB, ready in %.1f s\n", g_numero,
        double(QFileInfo(g_archivio).size()) / 1e6, double(t.elapsed()) / 1e3);
    if (conSqlite) {
        t.restart();
        const QString db = QDir(cartella).filePath(u"schede.sqlite"_s);
        CostruisciDatabase(db);
        std::printf("SQLite database: %.1f MB, ready in %.1f s\n", double(QFileInfo(db).size()) / 1e6,
            double(t.elapsed()) / 1e3);
    }
    std::fflush(stdout);

    QByteArray inMemoria;
    if (scelto("memchr")) {
        QFile f(g_archivio);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read the archive");
        inMemoria = f.readAll();
    }
    const auto *mappa = reinterpret_cast<const uchar *>(inMemoria.constData());

    const FiltriRicerca due = Filtri(true);
    const FiltriRicerca nessuno = Filtri(false);
    int righeDue = 0, righeTutte = 0;
    size_t righeSql = 0;
    long crescitaTrovaKb = 0;
    std::unique_ptr<TfrmTrovaDipendenti> listaIntera;

    Banco::Giri g;
    const auto aggiungi = [&](const char *caso, Banco::Giri::Caso c) {
        if (scelto(caso))
            g.Aggiungi(caso, std::move(c));
    };
    aggiungi("lettura", [] { return LetturaInSequenza(); });
    aggiungi("memchr", [&] { return PassaggioMemchr(mappa, inMemoria.size()); });
    aggiungi("due_filtri", [&] { return CercaSenzaSchermo(due, righeDue); });
    aggiungi("tutte", [&] { return CercaSenzaSchermo(nessuno, righeTutte); });
    Contatore contatore;
    aggiungi("tutte_avanzamento", [&] {
        int righe = 0;
        return CercaSenzaSchermo(nessuno, righe, &contatore);
    });
    aggiungi("due_filtri_schermo", [] { return CercaSulloSchermo(true); });
    aggiungi("tutte_schermo", [&] { return CercaSulloSchermo(false, &listaIntera); });
    if (scelto("tutte_schermo")) {
        aggiungi("trova", [&] {
            const double ms = PremiTrova(*listaIntera, crescitaTrovaKb);
            // The next round's cases start without a list of every card held in memory.
            listaIntera.reset();
            return ms;
        });
    }
    if (conSqlite)
        g.Aggiungi("sqlite_due_filtri", [&] { return RicercaSqlite(righeSql); });
    g.Esegui(giri);
    listaIntera.reset();

    std::printf("\n%d cards; two filters list %d lines (SQLite %zu), no filter %d lines\n", g_numero,
        righeDue, righeSql, righeTutte);
    g.Stampa();
    std::printf("\n");
    std::printf("%d threads (one for each core)\n", std::max(1, QThread::idealThreadCount()));
    g.Rapporto("two filters, core / one read", "due_filtri", "lettura", "<= 0.6");
    g.Rapporto("list every card, core / one read", "tutte", "lettura", "<= 1.2");
    g.Rapporto("list every card, screen / one read", "tutte_schermo", "lettura", "<= 1.5");
    g.Rapporto("list every card with progress / without", "tutte_avanzamento", "tutte", "<= 1.02");
    g.Rapporto("two filters, core / memchr pass", "due_filtri", "memchr", "-");
    g.Rapporto("two filters, screen / memchr pass", "due_filtri_schermo", "memchr", "-");
    g.Rapporto("list every card, core / memchr pass", "tutte", "memchr", "-");
    if (conSqlite)
        g.Rapporto("two filters, screen / SQLite", "due_filtri_schermo", "sqlite_due_filtri", "< 1");
    const Banco::Statistica trova = g.Di("trova");
    std::printf(
        "%-44s %5.1f ms  (median; rounds %.1f to %.1f), memory +%ld kB at most   goal <= 50 ms, flat\n",
        "\"Trova\" over every line, one press", trova.mediana, trova.minimo, trova.massimo, crescitaTrovaKb);
    const Banco::Statistica picco = Banco::Calcola(g_piccoPerScheda);
    const Banco::Statistica tenuti = Banco::Calcola(g_tenutiPerScheda);
    std::printf("%-44s %5.0f B   (median; rounds %.0f to %.0f)   goal <= 160\n",
        "every card on the screen: peak a card", picco.mediana, picco.minimo, picco.massimo);
    std::printf("%-44s %5.0f B   (median; rounds %.0f to %.0f)\n", "every card on the screen: held a card",
        tenuti.mediana, tenuti.minimo, tenuti.massimo);
    if (g_db)
        sqlite3_close(g_db);
    Cartelle::ImpostaPerProve(QString());
    return 0;
}
