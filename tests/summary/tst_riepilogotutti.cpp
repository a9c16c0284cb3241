#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "common/filerecord.h"
#include "common/numerotesto.h"
#include "register/registrolavori.h"
#include "summary/riepilogotutti.h"
#include "support/contatore.h"
#include "support/registroprova.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Records every step; answers Annullato once `fermaDopo` steps have been reported (never when
// negative).
const QString Rossi = u"RSSMRA80A01H501U"_s;
const QString Bianchi = u"BNCLGU75B12F205X"_s;
const QString Verdi = u"VRDGPP90C03L219Y"_s;

TSchedaLavoro Voce(const QString &data, const QString &ore)
{
    return VoceLavoro(data, u"Lavoro del "_s + data, ore, u"Magazzino"_s, u"8:00 - 12:00"_s);
}

void Scheda(const QString &nome, const QString &codice, const QString &reparto, const QString &qualifica)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = codice;
    s.Reparto = reparto;
    s.Qualifica = qualifica;
    QVERIFY(ArchivioDipendenti().AggiungiScheda(s));
}

// The line of `codice`, or null.
const LavoratoreRiepilogo *Riga(const RiepilogoTutti &r, const QString &codice)
{
    for (const LavoratoreRiepilogo &l : r.lavoratori) {
        if (l.codiceFiscale == codice)
            return &l;
    }
    return nullptr;
}

QList<int> Tutte(const RiepilogoTutti &r)
{
    QList<int> righe;
    for (int i = 0; i < r.lavoratori.size(); ++i)
        righe.append(i);
    return righe;
}

// Every path under `cartella`, for checking that nothing was created.
QStringList Contenuto(const QString &cartella)
{
    QStringList tutto;
    QDirIterator it(cartella, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        tutto.append(it.next());
    tutto.sort();
    return tutto;
}

} // namespace

class TstRiepilogoTutti : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
    }

    void cleanup()
    {
        Cartelle::ImpostaPerProve(QString());
        m_dir.reset();
    }

    // One line per codice fiscale, from the cards (the last card of a code wins) and from the
    // registers; the days on each side of the interval stay out.
    void righeETotali()
    {
        Scheda(u"ROSSI MARIO"_s, Rossi, u"Magazzino"_s, u"Operaio"_s);
        Scheda(u"bianchi luigi"_s, Bianchi, u"Vendite"_s, u"Commesso"_s);
        Scheda(u"ROSSI MARIO (vecchia scheda)"_s, Verdi, u"Cucina"_s, u"Cuoco"_s);
        Scheda(u"VERDI GIUSEPPE"_s, Verdi, u"Sala"_s, u"Cameriere"_s);
        Scheda(u"ZETA SENZA REGISTRO"_s, u"ZTESNZ80A01H501A"_s, u"Sala"_s, u"Cameriere"_s);
        RegistraVoci(Rossi,
            {Voce(u"28/02/2025"_s, u"100"_s), Voce(u"01/03/2025"_s, u"3"_s), Voce(u"15/3/2025"_s, u"4"_s),
                Voce(u"31/03/2025"_s, u"7,5"_s), Voce(u"01/04/2025"_s, u"100"_s)});
        RegistraVoci(Bianchi, {Voce(u"01/04/2025"_s, u"9"_s)});
        RegistraVoci(Verdi, {Voce(u"10/03/2025"_s, u"0"_s), Voce(u"11/03/2025"_s, u"2"_s)});
        RegistraVoci(u"NSSSCH70A01H501Z"_s, {Voce(u"20/03/2025"_s, u"1,25"_s)});

        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, RiepilogoTutti::Esito::Completo);

        QStringList nomi;
        for (const LavoratoreRiepilogo &l : r.lavoratori)
            nomi.append(
                l.NomeMostrato() + u' ' + QString::number(l.prestazioni) + u' ' + ScriviDecimale(l.ore));
        QCOMPARE(nomi,
            QStringList({u"bianchi luigi 0 0"_s, u"ROSSI MARIO 3 14,5"_s, u"VERDI GIUSEPPE 2 2"_s,
                u"ZETA SENZA REGISTRO 0 0"_s, u"(nessuna scheda) 1 1,25"_s}));
        const LavoratoreRiepilogo *verdi = Riga(r, Verdi);
        QVERIFY(verdi);
        QCOMPARE(verdi->reparto, u"Sala"_s);
        QCOMPARE(verdi->qualifica, u"Cameriere"_s);
        QCOMPARE(r.reparti, QStringList({u"Cucina"_s, u"Magazzino"_s, u"Sala"_s, u"Vendite"_s}));

        // The kept entries are the worker's own, in file order.
        const LavoratoreRiepilogo *rossi = Riga(r, Rossi);
        QVERIFY(rossi);
        QStringList date;
        for (int i = 0; i < rossi->prestazioni; ++i)
            date.append(TSchedaLavoro::Decodifica(r.Voce(*rossi, i)).Data);
        QCOMPARE(date, QStringList({u"01/03/2025"_s, u"15/3/2025"_s, u"31/03/2025"_s}));

        const TotaliRiepilogo t = r.Totali(Tutte(r));
        QCOMPARE(t.lavoratori, 5);
        QCOMPARE(t.prestazioni, 6);
        QCOMPARE(ScriviDecimale(t.ore), u"17,75"_s);
        QCOMPARE(t.illeggibili, 0);
    }

    // A register that cannot be read is marked, counted apart and left out of the totals; a file
    // whose name holds no codice fiscale is skipped and named. Nothing is created or written.
    void registriIlleggibiliENomiNonValidi()
    {
        Scheda(u"ROSSI MARIO"_s, Rossi, u"Magazzino"_s, u"Operaio"_s);
        Scheda(u"minuscolo"_s, u"abc123"_s, u"Magazzino"_s, u"Operaio"_s);
        RegistraVoci(Rossi, {Voce(u"02/03/2025"_s, u"6"_s)});
        // An entry whose date is not a date, after one in the interval.
        RegistraVoci(Bianchi, {Voce(u"03/03/2025"_s, u"5"_s), Voce(u"31/02/2025"_s, u"5"_s)});
        // An entry in the interval whose hours are not a number.
        RegistraVoci(Verdi, {Voce(u"04/03/2025"_s, u"otto"_s)});
        // The code of a card, whatever its form, and a partita IVA are read.
        RegistraVoci(u"abc123"_s, {Voce(u"05/03/2025"_s, u"1"_s)});
        RegistraVoci(u"01234567890"_s, {Voce(u"06/03/2025"_s, u"2"_s)});
        const QString cartella = RegistroLavori::Cartella();
        // A folder under a register's name.
        QVERIFY(QDir().mkpath(cartella + u"Lavori_Dipendente_CF_CRTLLA80A01H501B.pro"_s));
#ifdef Q_OS_UNIX
        // A pipe under a register's name: opening it would wait for a writer for ever.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(cartella + u"Lavori_Dipendente_CF_PPLNEE80A01H501C.pro"_s).constData(),
                0600),
            0);
        const QStringList nonFile {u"CRTLLA80A01H501B"_s, u"PPLNEE80A01H501C"_s};
#else
        const QStringList nonFile {u"CRTLLA80A01H501B"_s};
#endif
        // Names that hold no codice fiscale.
        for (const QString &nome :
            {u"Lavori_Dipendente_CF_copia di Rossi.pro"_s, u"Lavori_Dipendente_CF_.pro"_s}) {
            QFile f(cartella + nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(149, '\0'));
        }
        // Not a register at all: neither read nor reported.
        QFile altro(cartella + u"note.txt"_s);
        QVERIFY(altro.open(QIODevice::WriteOnly));
        altro.close();

        const QStringList prima = Contenuto(m_dir->path());
        QByteArray byteRossi;
        {
            QFile f(cartella + u"Lavori_Dipendente_CF_"_s + Rossi + u".pro"_s);
            QVERIFY(f.open(QIODevice::ReadOnly));
            byteRossi = f.readAll();
        }

        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, RiepilogoTutti::Esito::Completo);
        QStringList illeggibili;
        for (int i : r.Illeggibili())
            illeggibili.append(r.lavoratori.at(i).codiceFiscale);
        illeggibili.sort();
        QStringList attesi = QStringList {Bianchi, Verdi} + nonFile;
        attesi.sort();
        QCOMPARE(illeggibili, attesi);
        QCOMPARE(r.nomiNonValidi,
            QStringList({u"Lavori_Dipendente_CF_.pro"_s, u"Lavori_Dipendente_CF_copia di Rossi.pro"_s}));
        QVERIFY(Riga(r, u"abc123"_s));
        QCOMPARE(Riga(r, u"abc123"_s)->prestazioni, 1);
        QVERIFY(Riga(r, u"01234567890"_s));
        QCOMPARE(Riga(r, u"01234567890"_s)->prestazioni, 1);

        const TotaliRiepilogo t = r.Totali(Tutte(r));
        QCOMPARE(t.illeggibili, attesi.size());
        QCOMPARE(t.lavoratori, 3);
        QCOMPARE(t.prestazioni, 3);
        QCOMPARE(ScriviDecimale(t.ore), u"9"_s);

        QCOMPARE(Contenuto(m_dir->path()), prima);
        QFile f(cartella + u"Lavori_Dipendente_CF_"_s + Rossi + u".pro"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), byteRossi);
    }

    // With no archive and no register folder the summary is empty, and neither is created.
    void nienteDaLeggere()
    {
        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.esito, RiepilogoTutti::Esito::Completo);
        QVERIFY(r.lavoratori.isEmpty());
        QVERIFY(Contenuto(m_dir->path()).isEmpty());
    }

    // 0,1 hours a thousand times in ten registers, and once in each of a thousand more: each
    // worker's total and the grand total are the exact decimal sums, as in the one-worker summary.
    void sommaCompensata()
    {
        // Written in one piece: a thousand saves, each synced to disk, would take long.
        const auto scrivi = [](const QString &codice, int numero) {
            QByteArray voci;
            for (int i = 0; i < numero; ++i)
                voci += Voce(u"15/03/2025"_s, u"0,1"_s).Codifica();
            const auto percorso = RegistroLavori::PercorsoPer(codice);
            QVERIFY(percorso);
            QFile f(*percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(voci), voci.size());
        };
        for (int w = 0; w < 10; ++w)
            scrivi(u"LAVORA80A01H500%1"_s.arg(w), 100);
        for (int w = 0; w < 1000; ++w)
            scrivi(u"UNAVOC80A01H%1"_s.arg(w, 4, 10, QLatin1Char('0')), 1);
        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/03/2025"_s, u"31/03/2025"_s);
        QCOMPARE(r.lavoratori.size(), 1010);
        for (const LavoratoreRiepilogo &l : r.lavoratori)
            QVERIFY(l.ore == (l.prestazioni == 100 ? 10.0 : 0.1));
        const TotaliRiepilogo t = r.Totali(Tutte(r));
        QCOMPARE(t.prestazioni, 2000);
        QVERIFY(t.ore == 200.0);
        QCOMPARE(ScriviDecimale(t.ore), u"200"_s);
    }

    // Progress is told before each register and at the end; a refusal stops the computation.
    void avanzamentoEInterruzione()
    {
        RegistraVoci(Rossi, {Voce(u"02/03/2025"_s, u"6"_s)});
        RegistraVoci(Bianchi, {Voce(u"02/03/2025"_s, u"6"_s)});
        RegistraVoci(Verdi, {Voce(u"02/03/2025"_s, u"6"_s)});
        Contatore tutto;
        const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/03/2025"_s, u"31/03/2025"_s, &tutto);
        QCOMPARE(r.lavoratori.size(), 3);
        QCOMPARE(tutto.passi, (QList<QPair<qint64, qint64>> {{0, 3}, {1, 3}, {2, 3}, {3, 3}}));

        // Stopped after two registers had been read.
        Contatore due(3);
        const RiepilogoTutti fermato = CalcolaRiepilogoTutti(u"01/03/2025"_s, u"31/03/2025"_s, &due);
        QCOMPARE(fermato.esito, RiepilogoTutti::Esito::Interrotto);
        QVERIFY(fermato.lavoratori.isEmpty());
        QCOMPARE(due.passi.size(), 3);
    }

    void intervalloNonValido()
    {
        RegistraVoci(Rossi, {Voce(u"02/03/2025"_s, u"6"_s)});
        QCOMPARE(CalcolaRiepilogoTutti(u"31/02/2025"_s, u"31/03/2025"_s).esito,
            RiepilogoTutti::Esito::IntervalloNonValido);
    }

    // One listing tells the registers apart from the journals beside them: a journal is neither
    // a register nor a name to report, and its register is marked for the opening that plays it
    // back; a link to a register is a register file.
    void elencoDellaCartella()
    {
        RegistraVoci(Rossi, {Voce(u"02/03/2025"_s, u"6"_s)});
        RegistraVoci(Bianchi, {Voce(u"02/03/2025"_s, u"6"_s)});
        const auto percorso = [&](const QString &codice) { return *RegistroLavori::PercorsoPer(codice); };
        for (const QString &giornale : {FileRecord::PercorsoGiornale(percorso(Bianchi)),
                 FileRecord::PercorsoGiornale(percorso(u"NSSNNO80A01H501Z"_s))}) {
            QFile f(giornale);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QTemporaryDir altrove;
        QFile vero(altrove.filePath(u"vero.pro"_s));
        QVERIFY(vero.open(QIODevice::WriteOnly));
        vero.write(Voce(u"03/03/2025"_s, u"2"_s).Codifica());
        vero.close();
        const bool conLink = QFile::link(vero.fileName(), percorso(Verdi));

        const RegistriCartella elenco = ElencaRegistri({});
        QVERIFY(elenco.cartella && elenco.cartella->Aperta());
        QVERIFY(elenco.nomiNonValidi.isEmpty());
        QMap<QString, const RegistroDaLeggere *> perCodice;
        QCOMPARE(elenco.codici.size(), qsizetype(elenco.registri.size()));
        for (qsizetype i = 0; i < elenco.codici.size(); ++i)
            perCodice.insert(elenco.codici[i], &elenco.registri[size_t(i)]);
        QStringList attesi {Rossi, Bianchi};
        if (conLink)
            attesi.append(Verdi);
        attesi.sort();
        QCOMPARE(perCodice.keys(), attesi);
        QCOMPARE(perCodice[Rossi]->percorso, percorso(Rossi));
        QVERIFY(perCodice[Rossi]->file && !perCodice[Rossi]->giornale);
        QVERIFY(perCodice[Bianchi]->file && perCodice[Bianchi]->giornale);
        if (conLink) {
            QVERIFY(perCodice[Verdi]->file && !perCodice[Verdi]->giornale);
            const RiepilogoTutti r = CalcolaRiepilogoTutti(u"01/03/2025"_s, u"31/03/2025"_s);
            QVERIFY(Riga(r, Verdi));
            QCOMPARE(Riga(r, Verdi)->prestazioni, 1);
            QVERIFY(!Riga(r, Verdi)->illeggibile);
        }
        // The journal with no register beside it is left alone.
        QVERIFY(QFile::exists(FileRecord::PercorsoGiornale(percorso(u"NSSNNO80A01H501Z"_s))));
        QVERIFY(!QFile::exists(percorso(u"NSSNNO80A01H501Z"_s)));
    }

    void formaCodice_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("valido");
        QTest::newRow("codice fiscale") << Rossi << true;
        QTest::newRow("partita IVA") << u"01234567890"_s << true;
        QTest::newRow("15 characters") << Rossi.left(15) << false;
        QTest::newRow("17 characters") << Rossi + u'A' << false;
        QTest::newRow("small letters") << Rossi.toLower() << false;
        QTest::newRow("blank inside") << u"RSSMRA80 01H501U"_s << false;
        QTest::newRow("11 with a letter") << u"0123456789A"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("accented letter") << u"RSSMRÀ80A01H501U"_s << false;
    }

    void formaCodice()
    {
        QFETCH(QString, codice);
        QFETCH(bool, valido);
        QCOMPARE(FormaCodiceRegistro(codice), valido);
    }
};

QTEST_GUILESS_MAIN(TstRiepilogoTutti)
#include "tst_riepilogotutti.moc"
