#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/cp1252.h"
#include "search/elencorisultati.h"
#include "search/filtriricerca.h"
#include "search/ricercaschede.h"
#include "search/rigarisultato.h"
#include "support/contatore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Membro = QString TSchedaDipendente::*;

// The record field each filter tests, in filter order.
const std::array<Membro, FiltriRicerca::Numero> kMembri = {&TSchedaDipendente::Dipendente,
    &TSchedaDipendente::DataNasc, &TSchedaDipendente::Cittadinanza, &TSchedaDipendente::LuogoNasc,
    &TSchedaDipendente::CodFisc, &TSchedaDipendente::Disponibilita, &TSchedaDipendente::Qualifica,
    &TSchedaDipendente::Reparto, &TSchedaDipendente::Mansioni, &TSchedaDipendente::Note};

FiltriRicerca Filtro(int filtro, const QString &testo)
{
    std::array<QString, FiltriRicerca::Numero> testi;
    testi[size_t(filtro)] = testo;
    return FiltriRicerca(testi);
}

// Overwrites one stored field with raw bytes, for contents the program itself never writes.
void ScriviGrezzo(QByteArray &record, int campo, const QByteArray &byte)
{
    const auto &c = TSchedaDipendente::Campi()[size_t(campo)];
    record[c.offset] = char(byte.size());
    std::copy(byte.begin(), byte.end(), record.begin() + c.offset + 1);
}

TSchedaDipendente Lavoratore(const QString &nome, const QString &cel = {}, const QString &qualifica = {},
    const QString &reparto = {}, const QString &disp = {})
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.Cel = cel;
    s.Qualifica = qualifica;
    s.Reparto = reparto;
    s.Disponibilita = disp;
    return s;
}

void ScriviArchivio(
    const QString &percorso, const QList<TSchedaDipendente> &schede, const QByteArray &coda = {})
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const TSchedaDipendente &s : schede)
        QCOMPARE(f.write(s.Codifica()), qint64(TSchedaDipendente::Dimensione));
    f.write(coda);
}

QStringList RigheDi(const ElencoRisultati &e)
{
    return e.Righe();
}

QList<int> PosizioniDi(const ElencoRisultati &e)
{
    QList<int> p;
    for (int i = 0; i < e.Numero(); ++i)
        p.append(e.Posizione(i));
    return p;
}

// An archive of `numero` cards with few distinct lines, so that most lines tie on their first
// characters, on their name or on the whole line; the cards at `marcate` get a name holding
// "Zanetti" (in varying case) and nothing else does.
void ScriviArchivioConPari(const QString &percorso, int numero, const QList<int> &marcate)
{
    static const QStringList nomi = {u"Rossi Mario"_s, u"ROSSI MARIO"_s, u"Rossi Maria"_s, u"Rossi"_s,
        u"rossi mario"_s, u"Rossi Mario Giuseppe Antonio"_s, u"Bianchi"_s, u""_s, u"Àrossi"_s};
    static const QStringList cel = {u""_s, u"333 1234567"_s, u"333"_s};
    static const QStringList disp = {u""_s, u"Sempre"_s, u"sempre"_s, QString(120, u'z')};
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray dati;
    for (int p = 1; p <= numero; ++p) {
        const int k = int((qint64(p) * 7919) % 1009);
        TSchedaDipendente s = Lavoratore(nomi.at(k % nomi.size()), cel.at((k / 9) % cel.size()), u"Cuoco"_s,
            u"Sala"_s, disp.at((k / 27) % disp.size()));
        if (marcate.contains(p))
            s.Dipendente = (p % 2 ? u"Zanetti "_s : u"ZANETTI "_s) + QString::number(p % 3);
        dati += s.Codifica();
    }
    QCOMPARE(f.write(dati), dati.size());
}

// The list as the plain rule gives it: every record decoded, its line built from the text, the
// lines sorted case-blind, equal lines in archive order.
QList<QPair<QString, int>> ListaAttesa(const QString &percorso, const FiltriRicerca &filtri)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dati = f.readAll();
    QList<QPair<QString, int>> attese;
    for (qsizetype p = 0; (p + 1) * TSchedaDipendente::Dimensione <= dati.size(); ++p) {
        const TSchedaDipendente s
            = TSchedaDipendente::Decodifica(dati.constData() + p * TSchedaDipendente::Dimensione);
        if (filtri.Soddisfa(s))
            attese.append({RigaRisultato(s), int(p + 1)});
    }
    std::stable_sort(attese.begin(), attese.end(),
        [](const auto &a, const auto &b) { return ConfrontaRighe(a.first, b.first) < 0; });
    return attese;
}

} // namespace

class TstRicerca : public QObject
{
    Q_OBJECT

private slots:
    // Each row: one filter and one stored field; the count must be the same whether the record is
    // decoded first or matched on its stored bytes.
    void matching_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QByteArray>("campo"); // stored bytes, Windows-1252, as they lie in the file
        QTest::addColumn<bool>("trovato");

        const int dip = FiltriRicerca::Dipendente;
        QTest::newRow("ROSSI finds Rossi Mario") << dip << u"ROSSI"_s << QByteArray("Rossi Mario") << true;
        QTest::newRow("ROSSI finds Mario Rossi") << dip << u"ROSSI"_s << QByteArray("Mario Rossi") << true;
        QTest::newRow("ros finds Rossi") << dip << u"ros"_s << QByteArray("Rossi") << true;
        QTest::newRow("ros finds Piros") << dip << u"ros"_s << QByteArray("Piros") << true;
        QTest::newRow("ros misses Rosa's absence") << dip << u"ros"_s << QByteArray("Bianchi") << false;
        QTest::newRow("À does not find à") << dip << u"À"_s << QByteArray("Nicol\xe0") << false;
        QTest::newRow("à finds à") << dip << u"à"_s << QByteArray("Nicol\xe0") << true;
        QTest::newRow("À finds À") << dip << u"À"_s << QByteArray("\xc0ngela") << true;
        QTest::newRow("trailing blank counts") << dip << u"rossi "_s << QByteArray("Rossi Mario") << true;
        QTest::newRow("trailing blank misses a field ending in the text")
            << dip << u"rossi "_s << QByteArray("Mario Rossi") << false;
        QTest::newRow("stored blanks are trimmed") << dip << u" rossi"_s << QByteArray("  Rossi  ") << false;
        QTest::newRow("blanks only: tested as typed") << dip << u" "_s << QByteArray("Rossi Mario") << true;
        QTest::newRow("blanks only: no blank in field") << dip << u" "_s << QByteArray("Rossi") << false;
        QTest::newRow("false start before the match") << dip << u"aab"_s << QByteArray("AAAB") << true;
        QTest::newRow("at the very end") << dip << u"RIO"_s << QByteArray("Mario") << true;
        QTest::newRow("the whole field") << dip << u"mario"_s << QByteArray("MARIO") << true;
        QTest::newRow("longer than the field")
            << dip << u"rossi mario x"_s << QByteArray("Rossi Mario") << false;
        QTest::newRow("euro sign, a high byte")
            << int(FiltriRicerca::Note) << u"5 €"_s << QByteArray("paga 5 \x80/ora") << true;
        QTest::newRow("question mark is a character")
            << int(FiltriRicerca::Note) << u"?"_s << QByteArray("chi?") << true;
        QTest::newRow("outside the code page never occurs")
            << int(FiltriRicerca::Note) << u"ā"_s << QByteArray("a?") << false;
        QTest::newRow("accent typed as a combining mark")
            << dip << u"Jose\u0301"_s << QByteArray("Jos\xe9") << true;
        QTest::newRow("empty text never scores") << dip << QString() << QByteArray("Rossi") << false;
        QTest::newRow("empty field") << dip << u"r"_s << QByteArray() << false;
    }

    void matching()
    {
        QFETCH(int, filtro);
        QFETCH(QString, testo);
        QFETCH(QByteArray, campo);
        QFETCH(bool, trovato);

        QByteArray record = TSchedaDipendente().Codifica();
        ScriviGrezzo(record, FiltriRicerca::CampoDelFiltro(filtro), campo);
        const TSchedaDipendente scheda = TSchedaDipendente::Decodifica(record.constData());
        const FiltriRicerca filtri = Filtro(filtro, testo);
        QCOMPARE(filtri.Corrispondenze(scheda), trovato ? 1 : 0);
        QCOMPARE(filtri.Corrispondenze(record.constData()), trovato ? 1 : 0);
        QCOMPARE(filtri.Soddisfa(record.constData()), filtri.Soddisfa(scheda));
    }

    void eachFilterTestsItsField()
    {
        for (int f = 0; f < FiltriRicerca::Numero; ++f) {
            TSchedaDipendente s;
            s.*kMembri[size_t(f)] = u"xx QZ yy"_s;
            const QByteArray record = s.Codifica();
            for (int g = 0; g < FiltriRicerca::Numero; ++g) {
                const FiltriRicerca filtri = Filtro(g, u"qz"_s);
                const int atteso = f == g ? 1 : 0;
                QCOMPARE(filtri.Corrispondenze(s), atteso);
                QCOMPARE(filtri.Corrispondenze(record.constData()), atteso);
                QCOMPARE(filtri.Soddisfa(record.constData()), atteso == 1);
            }
        }
    }

    void requiredCountAndListing()
    {
        const TSchedaDipendente rossiAutista = Lavoratore(u"Rossi Mario"_s, {}, u"Autista"_s);
        const TSchedaDipendente rossiCuoco = Lavoratore(u"Rossi Mario"_s, {}, u"Cuoco"_s);
        const TSchedaDipendente vuota;

        // All filters empty: nothing is required and every card is listed.
        const FiltriRicerca nessuno;
        QCOMPARE(nessuno.NumeroRichiesti(), 0);
        QVERIFY(nessuno.Soddisfa(vuota));
        QVERIFY(nessuno.Soddisfa(vuota.Codifica().constData()));

        // Two filters: both texts must occur.
        std::array<QString, FiltriRicerca::Numero> testi;
        testi[FiltriRicerca::Dipendente] = u"rossi"_s;
        testi[FiltriRicerca::Qualifica] = u"AUTISTA"_s;
        const FiltriRicerca due(testi);
        QCOMPARE(due.NumeroRichiesti(), 2);
        QVERIFY(due.Soddisfa(rossiAutista));
        QVERIFY(due.Soddisfa(rossiAutista.Codifica().constData()));
        QVERIFY(!due.Soddisfa(rossiCuoco));
        QVERIFY(!due.Soddisfa(rossiCuoco.Codifica().constData()));

        // A text of blanks is not required, yet it scores where the field holds a blank: with one
        // real filter, a card matching only the blank filter is listed too.
        testi = {};
        testi[FiltriRicerca::Dipendente] = u"  "_s;
        testi[FiltriRicerca::Qualifica] = u"cuoco"_s;
        const FiltriRicerca conBianchi(testi);
        QCOMPARE(conBianchi.NumeroRichiesti(), 1);
        const TSchedaDipendente dueSpazi = Lavoratore(u"De  Luca"_s, {}, u"Autista"_s);
        QVERIFY(conBianchi.Soddisfa(dueSpazi));
        QVERIFY(conBianchi.Soddisfa(dueSpazi.Codifica().constData()));
        QVERIFY(!conBianchi.Soddisfa(rossiAutista));
    }

    void resultLine_data()
    {
        QTest::addColumn<TSchedaDipendente>("scheda");
        QTest::addColumn<QString>("riga");

        QTest::newRow("fitted columns") << Lavoratore(
            u"Rossi Mario"_s, u"3331234567"_s, u"Autista"_s, u"Trasporti"_s, u"Sabato e domenica"_s)
                                        << u"Rossi Mario                 Cel. 3331234567      Qual. Autista  "
                                           u"                 Rep. Trasporti"
                                           u"                 Disp. Sabato e domenica"_s;
        QTest::newRow("30-character name cut at 26, empty mobile leaves 14 blanks")
            << Lavoratore(u"Abcdefghijklmnopqrstuvwxyz1234"_s)
            << u"Abcdefghijklmnopqrstuvwxyz"_s + u"  Cel. "_s + QString(14, u' ') + u"  Qual. "_s
                + QString(24, u' ') + u"  Rep. "_s + QString(24, u' ') + u"  Disp. "_s;
        QTest::newRow("values trimmed, long ones cut with no mark")
            << Lavoratore(u"  Verdi Anna  "_s, u"  +39 0612345678901  "_s,
                   u"Responsabile del magazzino centrale"_s, u"Logistica e distribuzione merci"_s,
                   u"  Tutti i giorni  "_s)
            << u"Verdi Anna                  Cel. +39 0612345678  Qual. Responsabile del magazzi  Rep. "
               u"Logistica e distribuzion  Disp. Tutti i giorni"_s;
    }

    void resultLine()
    {
        QFETCH(TSchedaDipendente, scheda);
        QFETCH(QString, riga);
        QCOMPARE(RigaRisultato(scheda), riga);
        // The line built from the stored bytes reads back to the same text.
        const QByteArray record = scheda.Codifica();
        char buffer[LunghezzaMassimaRiga];
        const int n = ScriviRigaRisultato(record.constData(), buffer);
        QCOMPARE(
            Cp1252::Decodifica(buffer, n), RigaRisultato(TSchedaDipendente::Decodifica(record.constData())));
    }

    void resultLineLongestAndSpecialBytes()
    {
        // A full Disponibilita gives the longest line; blanks and high bytes inside fields stay.
        QByteArray record = TSchedaDipendente().Codifica();
        ScriviGrezzo(record, 0, QByteArray(50, 'N'));
        ScriviGrezzo(record, 16, QByteArray(" \x80 1 "));
        ScriviGrezzo(record, 19, QByteArray(120, '\xe8'));
        char buffer[LunghezzaMassimaRiga];
        const int n = ScriviRigaRisultato(record.constData(), buffer);
        QCOMPARE(n, 238);
        const QString riga = Cp1252::Decodifica(buffer, n);
        QCOMPARE(riga, RigaRisultato(TSchedaDipendente::Decodifica(record.constData())));
        QCOMPARE(riga.mid(26, 7 + 14), u"  Cel. € 1           "_s);
        QCOMPARE(riga.right(120), QString(120, u'è'));
    }

    void listOrder()
    {
        // Case-blind for A to Z, by code for everything else.
        QVERIFY(ConfrontaRighe(u"bianchi", u"BIANCHI") == 0);
        QVERIFY(ConfrontaRighe(u"bianchi", u"Rossi") < 0);
        QVERIFY(ConfrontaRighe(u"Zeta", u"_x") < 0); // letters fold to capitals, '_' comes after
        QVERIFY(ConfrontaRighe(u"Zeta", u"àlfa") < 0); // accented letters by code
        QVERIFY(ConfrontaRighe(u"Àlfa", u"àlfa") < 0);
        QVERIFY(ConfrontaRighe(u"ÿ", u"€") < 0); // U+00FF before U+20AC
        QVERIFY(ConfrontaRighe(u"Ross", u"rossi") < 0); // a prefix comes first
        QVERIFY(ConfrontaRighe(u"Rossi ", u"Rossi") > 0);

        const QStringList nomi = {u"Rossi Mario"_s, u"bianchi Luca"_s, u"€uro"_s, u"Bianchi Luca"_s,
            u"_trattino"_s, u"àlfa"_s, u"Rossi"_s, u"BIANCHI LUCA"_s, u"Zeta"_s, u"ÿ"_s, u"Àlfa"_s,
            u"Rossi Mario"_s, u"Bianco"_s, u"Bianchi"_s, u"bianchi"_s, u"Bianchi Luca Maria Giusepp"_s};
        ElencoRisultati elenco;
        QList<QPair<QString, int>> attese;
        for (int i = 0; i < nomi.size(); ++i) {
            const TSchedaDipendente s = Lavoratore(nomi.at(i), {}, {}, {}, u"x"_s);
            elenco.Aggiungi(s.Codifica().constData(), i + 1);
            attese.append({RigaRisultato(s), i + 1});
        }
        elenco.Ordina();
        std::stable_sort(attese.begin(), attese.end(),
            [](const auto &a, const auto &b) { return ConfrontaRighe(a.first, b.first) < 0; });
        QCOMPARE(elenco.Numero(), nomi.size());
        for (int i = 0; i < elenco.Numero(); ++i) {
            QCOMPARE(elenco.Riga(i), attese.at(i).first);
            QCOMPARE(elenco.Posizione(i), attese.at(i).second);
        }
        // The Bianchi lines sort together, before Rossi; equal lines are all kept in archive order.
        const QStringList righe = RigheDi(elenco);
        QCOMPARE(PosizioniDi(elenco).mid(0, 10), (QList<int> {14, 15, 2, 4, 8, 16, 13, 7, 1, 12}));
        QCOMPARE(righe.at(0).left(7), u"Bianchi"_s);
        QCOMPARE(righe.at(1).left(7), u"bianchi"_s);
        QCOMPARE(righe.at(7).left(6), u"Rossi "_s);
        QCOMPARE(righe.last().left(3), u"€ur"_s);
    }

    // Many lines that share their first characters, their name or their whole name and phone,
    // so that the order is decided anywhere along the line: the list order is the case-blind
    // order of the whole lines, equal lines in archive order.
    void listOrderDecidedAnywhereAlongTheLine()
    {
        const QStringList nomi = {u"Rossi Mario"_s, u"ROSSI MARIO"_s, u"Rossi Maria"_s, u"Rossi"_s,
            u"Rossi Mario Giuseppe Anton"_s, u"Rossi Mario Giuseppe Antonio"_s, u"rossini"_s, u"Àrossi"_s,
            u"àrossi"_s, u""_s, u"Ross\u00ec"_s};
        const QStringList cel = {u""_s, u"333 1234567"_s, u"333 1234568"_s, u"333"_s};
        const QStringList qual = {u"Cuoco"_s, u"cuoco"_s, u"Cuoca"_s};
        const QStringList disp = {u""_s, u"Sempre"_s, u"sempre "_s, QString(120, u'z')};
        ElencoRisultati elenco;
        QList<QPair<QString, int>> attese;
        int posizione = 0;
        for (int i = 0; i < 600; ++i) {
            // A fixed walk through the combinations, with repeats.
            const int k = (i * 7919) % 997;
            const TSchedaDipendente s = Lavoratore(nomi.at(k % nomi.size()), cel.at((k / 11) % cel.size()),
                qual.at((k / 44) % qual.size()), u"Sala"_s, disp.at((k / 132) % disp.size()));
            ++posizione;
            elenco.Aggiungi(s.Codifica().constData(), posizione);
            attese.append({RigaRisultato(s), posizione});
        }
        elenco.Ordina();
        std::stable_sort(attese.begin(), attese.end(),
            [](const auto &a, const auto &b) { return ConfrontaRighe(a.first, b.first) < 0; });
        QCOMPARE(elenco.Numero(), attese.size());
        for (int i = 0; i < elenco.Numero(); ++i) {
            QCOMPARE(elenco.Riga(i), attese.at(i).first);
            QCOMPARE(elenco.Posizione(i), attese.at(i).second);
            char riga[LunghezzaMassimaRiga];
            QCOMPARE(Cp1252::Decodifica(riga, elenco.ScriviRiga(i, riga)), attese.at(i).first);
        }

        // The find goes through the lines as they lie in memory, yet answers in list order: the
        // first line after `primo`, round the list.
        for (const QString &testo :
            {u"MARIA"_s, u"1234568"_s, u"sempre "_s, u"àross"_s, u"zzzz"_s, u"cuoca"_s}) {
            const AgoTrova ago(testo);
            for (int primo : {0, 1, 17, 299, 598, 599}) {
                int atteso = -1;
                for (int d = 0; d < elenco.Numero() && atteso < 0; ++d) {
                    const int i = (primo + d) % elenco.Numero();
                    if (ago.In(attese.at(i).first))
                        atteso = i;
                }
                QCOMPARE(elenco.PrimaCheContiene(ago, primo), atteso);
            }
        }
    }

    // A list longer than one block of memory: the find still answers in list order, the lines of
    // every block counted. Every line is 124 long, so the byte stored between two lines is '|':
    // "sempre|nome" lies across two lines and is in none.
    void findOverManyBlocks()
    {
        ElencoRisultati elenco;
        QStringList righe;
        TSchedaDipendente s = Lavoratore(QString(), u"333 0000000"_s, u"Cuoco"_s, u"Sala"_s, u"Sempre"_s);
        QByteArray record = s.Codifica();
        for (int i = 0; i < 40000; ++i) {
            s.Dipendente = u"Nome %1"_s.arg((i * 7919) % 40000);
            ScriviGrezzo(record, 0, s.Dipendente.toLatin1());
            elenco.Aggiungi(record.constData(), i + 1);
        }
        elenco.Ordina();
        for (int i = 0; i < elenco.Numero(); ++i)
            righe.append(elenco.Riga(i));
        QVERIFY(std::is_sorted(righe.begin(), righe.end(),
            [](const QString &a, const QString &b) { return ConfrontaRighe(a, b) < 0; }));
        for (const QString &testo : {u"nome 39999 "_s, u"NOME 1"_s, u"e 2"_s, u"ome 12345"_s, u"0  cel"_s,
                 u"sempre"_s, u"sempre|nome"_s}) {
            const AgoTrova ago(testo);
            for (int primo : {0, 5, 20000, 39999}) {
                int atteso = -1;
                for (int d = 0; d < righe.size() && atteso < 0; ++d) {
                    const int i = (primo + d) % int(righe.size());
                    if (ago.In(righe.at(i)))
                        atteso = i;
                }
                QCOMPARE(elenco.PrimaCheContiene(ago, primo), atteso);
            }
        }
    }

    // A list over several blocks of memory, one list or parts joined, sorted by one or more
    // threads: the lines and positions are those of the plain rule. Most lines share their first
    // characters (one group of the sort), many tie on their whole name and phone or on the whole
    // line, and the groups run across the blocks and the parts.
    void sortOverManyBlocks_data()
    {
        QTest::addColumn<int>("fili");
        QTest::addColumn<int>("parti");
        QTest::newRow("one list, 1 thread") << 1 << 1;
        QTest::newRow("one list, 2 threads") << 2 << 1;
        QTest::newRow("2 parts, 2 threads") << 2 << 2;
        QTest::newRow("3 parts, 2 threads") << 2 << 3;
        QTest::newRow("3 parts, 3 threads") << 3 << 3;
    }

    void sortOverManyBlocks()
    {
        QFETCH(int, fili);
        QFETCH(int, parti);
        const QStringList nomi = {u"Rossi Mario"_s, u"ROSSI MARIO"_s, u"Rossi Maria"_s, u"Rossini"_s,
            u"Rossi Mario Giuseppe Anton"_s, u"Ro"_s, u""_s, u"Bianchi"_s};
        const QStringList cel = {u"333 1234567"_s, u"333 1234568"_s, u""_s};
        constexpr int numero = 60000;
        std::vector<ElencoRisultati> elenchi(static_cast<size_t>(parti));
        QList<QPair<QString, int>> attese;
        for (int p = 1; p <= numero; ++p) {
            const int k = int((qint64(p) * 7919) % 1009);
            // Lines of about 110 to 170 bytes, the longest value 120 as a record holds it: a list of
            // several blocks.
            const QString disp = QString(99 + k % 21, k % 2 ? u'z' : u'Z') + (k % 3 ? u"x"_s : QString());
            const TSchedaDipendente s = Lavoratore(
                nomi.at(k % nomi.size()), cel.at((k / 8) % cel.size()), u"Cuoco"_s, u"Sala"_s, disp);
            const int parte = int(qint64(p - 1) * parti / numero);
            elenchi[size_t(parte)].Aggiungi(s.Codifica().constData(), p);
            attese.append({RigaRisultato(s), p});
        }
        std::stable_sort(attese.begin(), attese.end(),
            [](const auto &a, const auto &b) { return ConfrontaRighe(a.first, b.first) < 0; });
        ElencoRisultati elenco;
        if (parti == 1) {
            elenco = std::move(elenchi.front());
            elenco.Ordina(fili);
        } else {
            elenco = ElencoRisultati::Unisci(std::move(elenchi), fili);
        }
        QCOMPARE(elenco.Numero(), numero);
        for (int i = 0; i < numero; ++i) {
            QCOMPARE(elenco.Riga(i), attese.at(i).first);
            QCOMPARE(elenco.Posizione(i), attese.at(i).second);
        }
    }

    // The compact form of a line gives back the line byte for byte: values on each side of
    // their column's width, blanks, control and high bytes inside them, a length byte larger
    // than the field.
    void compactLine_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QByteArray>("byte");
        const struct
        {
            int campo;
            int colonna;
        } colonne[] = {{0, 26}, {16, 14}, {17, 24}, {18, 24}};
        for (const auto &c : colonne) {
            for (int d : {-1, 0, 1})
                QTest::newRow(qPrintable(u"field %1, %2 characters"_s.arg(c.campo).arg(c.colonna + d)))
                    << c.campo << QByteArray(c.colonna + d, 'a');
        }
        QTest::newRow("empty name") << 0 << QByteArray();
        QTest::newRow("only blanks") << 17 << QByteArray("   \t ");
        QTest::newRow("blanks and control bytes inside") << 0 << QByteArray(" a\tb  c\x01d ");
        QTest::newRow("high bytes") << 18 << QByteArray("\x80\xe8\xff\xa0x");
        QTest::newRow("longest Disponibilita") << 19 << QByteArray(120, '\xe8');
        QTest::newRow("Disponibilita with blanks at the ends") << 19 << QByteArray("  sempre  ");
        QTest::newRow("length byte over the capacity") << 16 << QByteArray(40, '7');
    }

    void compactLine()
    {
        QFETCH(int, campo);
        QFETCH(QByteArray, byte);
        QByteArray record
            = Lavoratore(u"Rossi Mario"_s, u"333 1234567"_s, u"Cuoco"_s, u"Sala"_s, u"Sempre"_s).Codifica();
        ScriviGrezzo(record, campo, byte);
        if (byte.size() == 40)
            record[TSchedaDipendente::Campi()[size_t(campo)].offset] = char(200);
        char attesa[LunghezzaMassimaRiga];
        const int n = ScriviRigaRisultato(record.constData(), attesa);
        char compatta[RigaCompatta::LunghezzaMassima];
        const int c = RigaCompatta::Scrivi(record.constData(), compatta);
        QCOMPARE(RigaCompatta::Lunghezza(compatta), c);
        QVERIFY(c <= RigaCompatta::LunghezzaMassima);
        char riga[LunghezzaMassimaRiga];
        QCOMPARE(QByteArray(riga, RigaCompatta::Espandi(compatta, riga)), QByteArray(attesa, n));

        ElencoRisultati elenco;
        elenco.Aggiungi(record.constData(), 1);
        elenco.Ordina();
        QCOMPARE(elenco.Riga(0), RigaRisultato(TSchedaDipendente::Decodifica(record.constData())));
    }

    // "Trova" over compact lines: a text inside one value, across the blanks that fit a value to
    // its column, across a caption, made of blanks only, or found in a caption of every line.
    void findAcrossValuesAndCaptions_data()
    {
        QTest::addColumn<QString>("testo");
        for (const QString &t : {u"mario"_s, u"ROSSI M"_s, u"mario  "_s, u"mario          cel"_s,
                 u"  cel. 3"_s, u"l. 333"_s, u"cuoco  "_s, u"  rep. sala"_s, u"sala  "_s, u"disp. sempre"_s,
                 u"p. s"_s, u"cel"_s, u"e"_s, u"  "_s, QString(30, u' '), u"z z"_s, u"zz"_s, u"4567  "_s,
                 u"\t"_s, u"a\tb"_s, u"nessuno"_s, u"o r"_s, u"zanetti 1"_s})
            QTest::newRow(qPrintable(u"\""_s + t + u"\""_s)) << t;
    }

    void findAcrossValuesAndCaptions()
    {
        QFETCH(QString, testo);
        QTemporaryDir dir;
        const QString percorso = dir.filePath(u"Archivio_Dipendenti.pro"_s);
        ScriviArchivioConPari(percorso, 300, {5, 150, 151});
        {
            // One name with a tab inside.
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray record = Lavoratore(u"x"_s).Codifica();
            ScriviGrezzo(record, 0, QByteArray("Ma\tb Rossa"));
            QVERIFY(f.seek(f.size()));
            f.write(record);
        }
        ArchivioDipendenti archivio(percorso);
        const std::optional<ElencoRisultati> elenco = CercaSchede(archivio, FiltriRicerca(), nullptr, 2);
        QVERIFY(elenco);
        const QStringList righe = elenco->Righe();
        const AgoTrova ago(testo);
        for (int primo : {0, 1, 150, 299, 300}) {
            int atteso = -1;
            for (int d = 0; d < righe.size() && atteso < 0; ++d) {
                const int i = (primo + d) % int(righe.size());
                if (ago.In(righe.at(i)))
                    atteso = i;
            }
            QCOMPARE(elenco->PrimaCheContiene(ago, primo), atteso);
        }
    }

    // Threads read their own ranges of the archive and sort together; the list is the one the
    // plain rule gives, whatever the number of threads, with a card that matches on each side of
    // every boundary between two ranges.
    void threadsGiveTheSameList_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("fili");
        QTest::newRow("empty archive, 2 threads") << 0 << 2;
        QTest::newRow("one card, 2 threads") << 1 << 2;
        QTest::newRow("fewer cards than threads") << 3 << 7;
        QTest::newRow("odd count, 2 threads") << 301 << 2;
        QTest::newRow("sorted by 2 threads") << 8193 << 2;
        QTest::newRow("sorted by 3 threads") << 12289 << 3;
        QTest::newRow("sorted by 4 threads") << 12290 << 4;
    }

    void threadsGiveTheSameList()
    {
        QFETCH(int, numero);
        QFETCH(int, fili);
        QTemporaryDir dir;
        const QString percorso = dir.filePath(u"Archivio_Dipendenti.pro"_s);
        QList<int> marcate;
        for (int k = 1; k < fili; ++k) {
            const int confine = int(qint64(numero) * k / fili); // the last card of range k - 1
            marcate << confine << confine + 1;
        }
        ScriviArchivioConPari(percorso, numero, marcate);
        ArchivioDipendenti archivio(percorso);

        for (const QString &nome : {QString(), u"zanetti"_s}) {
            const FiltriRicerca filtri = Filtro(FiltriRicerca::Dipendente, nome);
            const QList<QPair<QString, int>> attese = ListaAttesa(percorso, filtri);
            Contatore passi;
            const std::optional<ElencoRisultati> elenco = CercaSchede(archivio, filtri, &passi, fili);
            QVERIFY(elenco);
            QCOMPARE(elenco->Numero(), attese.size());
            for (int i = 0; i < elenco->Numero(); ++i) {
                QCOMPARE(elenco->Riga(i), attese.at(i).first);
                QCOMPARE(elenco->Posizione(i), attese.at(i).second);
            }
            const std::optional<ElencoRisultati> uno = CercaSchede(archivio, filtri, nullptr, 1);
            QVERIFY(uno);
            QCOMPARE(uno->Righe(), elenco->Righe());

            // The progress starts at 0, never goes back and ends at every card.
            QVERIFY(!passi.passi.isEmpty());
            QCOMPARE(passi.passi.first(), (QPair<qint64, qint64>(0, numero)));
            QCOMPARE(passi.passi.last(), (QPair<qint64, qint64>(numero, numero)));
            for (qsizetype k = 1; k < passi.passi.size(); ++k) {
                QVERIFY(passi.passi.at(k).first >= passi.passi.at(k - 1).first);
                QCOMPARE(passi.passi.at(k).second, qint64(numero));
            }
        }
        // Every marked card is found, on both sides of each boundary.
        QSet<int> dentro;
        for (int p : marcate)
            if (p >= 1 && p <= numero)
                dentro.insert(p);
        const std::optional<ElencoRisultati> marcati
            = CercaSchede(archivio, Filtro(FiltriRicerca::Dipendente, u"zanetti"_s), nullptr, fili);
        QVERIFY(marcati);
        QCOMPARE(marcati->Numero(), dentro.size());
    }

    // The whole pass sees one state of the file: a save by another copy of the program, started
    // as the pass begins, waits for the whole pass and lands after it.
    void aSaveWaitsForTheWholePass()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(u"Archivio_Dipendenti.pro"_s);
        ScriviArchivioConPari(percorso, 2000, {});
        std::atomic<bool> salvato {false};
        std::optional<int> posizione;
        std::thread salva;
        class Sorveglia final : public Avanzamento
        {
        public:
            std::function<void()> avvia;
            std::function<void()> ogniPasso;
            void Avanza(qint64, qint64) override
            {
                if (avvia) {
                    avvia();
                    avvia = nullptr;
                } else {
                    ogniPasso();
                }
            }
            bool Annullato() const override { return false; }
        } sorveglia;
        bool salvatoDurante = false;
        sorveglia.avvia = [&] {
            salva = std::thread([&] {
                ArchivioDipendenti altro(percorso);
                posizione = altro.AggiungiScheda(Lavoratore(u"Zanetti Nuovo"_s));
                salvato = true;
            });
            // Long enough for the save to be waiting for the lock before the first read.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        };
        sorveglia.ogniPasso = [&] { salvatoDurante = salvatoDurante || salvato; };
        ArchivioDipendenti archivio(percorso);
        const std::optional<ElencoRisultati> elenco = CercaSchede(archivio, FiltriRicerca(), &sorveglia, 2);
        salva.join();
        QVERIFY(elenco);
        QVERIFY(!salvatoDurante);
        QCOMPARE(posizione, std::optional<int>(2001));
        QCOMPARE(elenco->Numero(), 2000);
        const std::optional<ElencoRisultati> dopo = CercaSchede(archivio, FiltriRicerca(), nullptr, 2);
        QVERIFY(dopo);
        QCOMPARE(dopo->Numero(), 2001);
    }

    void searchReadsTheArchive()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(u"Archivio_Dipendenti.pro"_s);

        // A missing archive is created empty and nothing is found.
        ArchivioDipendenti mancante(percorso);
        std::optional<ElencoRisultati> vuoto = CercaSchede(mancante, FiltriRicerca());
        QVERIFY(vuoto);
        QCOMPARE(vuoto->Numero(), 0);
        QVERIFY(QFile::exists(percorso));
        QCOMPARE(QFileInfo(percorso).size(), 0);

        // Three records and the start of a fourth: the partial one is never read.
        ScriviArchivio(percorso,
            {Lavoratore(u"Rossi Mario"_s, {}, u"Autista"_s), Lavoratore(u"Piros Anna"_s, {}, u"Cuoca"_s),
                Lavoratore(u"Mario Rossi"_s, {}, u"Autista"_s)},
            Lavoratore(u"Rossini"_s).Codifica().left(200));
        ArchivioDipendenti archivio(percorso);
        std::optional<ElencoRisultati> tutti = CercaSchede(archivio, FiltriRicerca());
        QVERIFY(tutti);
        QCOMPARE(PosizioniDi(*tutti), (QList<int> {3, 2, 1}));

        std::optional<ElencoRisultati> ros
            = CercaSchede(archivio, Filtro(FiltriRicerca::Dipendente, u"ros"_s));
        QVERIFY(ros);
        QCOMPARE(PosizioniDi(*ros), (QList<int> {3, 2, 1}));

        std::array<QString, FiltriRicerca::Numero> testi;
        testi[FiltriRicerca::Dipendente] = u"ROSSI"_s;
        testi[FiltriRicerca::Qualifica] = u"autista"_s;
        std::optional<ElencoRisultati> due = CercaSchede(archivio, FiltriRicerca(testi));
        QVERIFY(due);
        QCOMPARE(due->Righe(),
            (QStringList {RigaRisultato(Lavoratore(u"Mario Rossi"_s, {}, u"Autista"_s)),
                RigaRisultato(Lavoratore(u"Rossi Mario"_s, {}, u"Autista"_s))}));

        // An archive that cannot be opened gives nothing.
        QVERIFY(QDir(dir.path()).mkdir(u"cartella.pro"_s));
        ArchivioDipendenti illeggibile(dir.filePath(u"cartella.pro"_s));
        QVERIFY(!CercaSchede(illeggibile, FiltriRicerca()));
    }

    void findingTheRecordOfALine()
    {
        QTemporaryDir dir;
        const QString percorso = dir.filePath(u"Archivio_Dipendenti.pro"_s);
        TSchedaDipendente primo = Lavoratore(u"Rossi Mario"_s, u"333"_s);
        primo.CodFisc = u"RSSMRA80A01H501U"_s;
        TSchedaDipendente secondo = primo;
        secondo.CodFisc = u"RSSMRA85B02F205X"_s; // not part of the line: the two lines are equal
        const TSchedaDipendente altro = Lavoratore(u"Bianchi Luca"_s);
        ScriviArchivio(percorso, {primo, altro, secondo});
        const QString riga = RigaRisultato(primo);
        ArchivioDipendenti archivio(percorso);

        // The remembered position decides between equal lines.
        std::optional<SchedaRitrovata> r = RitrovaScheda(archivio, 1, riga);
        QVERIFY(r);
        QCOMPARE(r->posizione, 1);
        QCOMPARE(r->scheda, primo);
        r = RitrovaScheda(archivio, 3, riga);
        QVERIFY(r);
        QCOMPARE(r->posizione, 3);
        QCOMPARE(r->scheda.CodFisc, u"RSSMRA85B02F205X"_s);
        // Blanks at either end do not matter; the case does.
        QVERIFY(RitrovaScheda(archivio, 1, u"  "_s + riga + u"   "_s));
        QVERIFY(!RitrovaScheda(archivio, 1, riga.toUpper()));

        // The record at the position changed since the search: the last record with the line.
        QVERIFY(archivio.RiscriviScheda(1, Lavoratore(u"Verdi Anna"_s)));
        r = RitrovaScheda(archivio, 1, riga);
        QVERIFY(r);
        QCOMPARE(r->posizione, 3);
        // A position past the end (the archive shrank) falls back the same way.
        r = RitrovaScheda(archivio, 9, RigaRisultato(altro));
        QVERIFY(r);
        QCOMPARE(r->posizione, 2);
        // No record has the line any more.
        QVERIFY(!RitrovaScheda(archivio, 2, RigaRisultato(Lavoratore(u"Neri"_s))));

        // An archive that cannot be read gives nothing.
        QFile::remove(percorso);
        QVERIFY(QDir(dir.path()).mkdir(u"Archivio_Dipendenti.pro"_s));
        QVERIFY(!RitrovaScheda(archivio, 1, riga));
    }
};

QTEST_GUILESS_MAIN(TstRicerca)
#include "tst_ricerca.moc"
