/*
 * Tests importing employee cards and work entries from spreadsheets, and exporting cards, without
 * a GUI. Each test gets a fresh temporary folder set as the program folder in init(). cleanup()
 * puts back the global fault injection, lock wait and folder before the folder is deleted. Rows
 * flow through LettoreFoglio::Leggi, then Mappa, which matches headers to field numbers, then
 * Esamina, which checks each row against codes already stored, then Importa, which writes, and
 * Rapporto, which summarises. The all-or-nothing tests inject write faults through FileNativo, and
 * fork children to simulate a stopped machine or another holder of the archive.
 */
#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/cartelle.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "fogliprova.h"
#include "import/esportaschede.h"
#include "import/importaprestazioni.h"
#include "import/importaschede.h"
#include "register/registrolavori.h"
#include "support/lettori.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Importazione::Stato;

// Registering Stato lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Importazione::Stato)

namespace {

// Valid codes (their check characters agree).
const QString CF1 = u"RSSMRA80A01H501U"_s;
const QString CF2 = u"BNCLCU85M41F205T"_s;
const QString CF3 = u"VRDGPP70C12L219U"_s;
// The five columns every card needs; they map to fields 0, 9, 16, 17 and 18.
const QString kTesta = u"Cognome e nome;Codice fiscale;Cellulare;Qualifica;Reparto"_s;

// Empty when the file cannot be read, so a missing archive compares as empty content.
QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills exactly the five fields that kTesta supplies, so the card passes the required-field
// checks.
TSchedaDipendente Scheda(const QString &nome, const QString &cf)
{
    TSchedaDipendente s;
    s.Dipendente = nome;
    s.CodFisc = cf;
    s.Cel = u"3331234567"_s;
    s.Qualifica = u"Operaio"_s;
    s.Reparto = u"Magazzino"_s;
    return s;
}

int NelFiglio(const std::function<void()> &lavoro)
{
    // The fork copies the parent's state, including the temporary folder's path and the global
    // fault settings, so the child writes the same archive.
    const pid_t pid = fork();
    if (pid == 0) {
        lavoro();
        // _Exit skips atexit handlers and static destructors, so the child neither removes the
        // parent's temporary folder nor tears down state the parent still uses.
        std::_Exit(0);
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    // The exit code, or 128 plus the signal number when the child was killed (SIGKILL 9 gives
    // 137).
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
}

} // namespace

class TestImporta : public QObject
{
    Q_OBJECT

private:
    // Optional, so that init() can create a new folder and cleanup() can delete it by resetting.
    std::optional<QTemporaryDir> m_dir;
    QString m_archivio;

    // Overwrites the file with UTF-8 text. The path is returned even if the write failed, and
    // reading it then reports the error.
    QString Csv(const QString &nome, const QString &testo)
    {
        const QString p = m_dir->filePath(nome);
        QFile f(p);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(testo.toUtf8());
        return p;
    }

    // Each call rewrites schede.csv, so mappaturaCambiata can read back the same file. Rows are
    // checked against the codes in the archive as it is now; `m`, when given, receives the
    // mapping.
    QList<ImportaSchede::Riga> EsaminaSchede(const QString &testo, ImportaSchede::Mappatura *m = nullptr)
    {
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(Csv(u"schede.csv"_s, testo));
        ArchivioDipendenti a(m_archivio);
        const ImportaSchede::Mappatura mappa = ImportaSchede::Mappa(f);
        if (m)
            *m = mappa;
        return ImportaSchede::Esamina(f, mappa, *ImportaSchede::CodiciInArchivio(a));
    }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
        m_archivio = ArchivioDipendenti::PercorsoPredefinito();
        // The default archive path must follow the test folder, otherwise tests would write into a
        // real data folder.
        QVERIFY(m_archivio.startsWith(m_dir->path()));
    }

    void cleanup()
    {
        // These settings are global and outlive a test, so they are reset before the folder that
        // Cartelle points at is deleted.
        FileNativo::ImpostaGuasto(FileNativo::Guasto::Nessuno, 0);
        FileRecord::ImpostaAttesa(5000ms);
        Cartelle::ImpostaPerProve({});
        m_dir.reset();
    }

    void intestazioni_data()
    {
        QTest::addColumn<QString>("intestazione");
        QTest::addColumn<int>("campo");
        // A trailing colon, letter case, extra spaces and a missing accent do not stop a match; -1
        // means the column is not imported.
        QTest::newRow("didascalia") << u"Cognome e nome:"_s << 0;
        QTest::newRow("nome e cognome") << u"Nome e cognome"_s << 0;
        QTest::newRow("CF") << u"CF"_s << 9;
        QTest::newRow("Cod. fiscale") << u"Cod. fiscale"_s << 9;
        QTest::newRow("maiuscole e spazi") << u"  CODICE   FISCALE: "_s << 9;
        QTest::newRow("nato il") << u"Nato il"_s << 2;
        QTest::newRow("Cellulare") << u"Cellulare"_s << 16;
        QTest::newRow("Tel. cellulare:") << u"Tel. cellulare:"_s << 16;
        QTest::newRow("Tel. casa") << u"tel casa"_s << 15;
        QTest::newRow("P. IVA") << u"P. IVA"_s << 11;
        QTest::newRow("città con accento") << u"Città"_s << 6;
        QTest::newRow("città senza accento") << u"CITTA'"_s << 6;
        QTest::newRow("disponibilità") << u"Disponibilita"_s << 19;
        QTest::newRow("E-MAIL") << u"E-MAIL"_s << 14;
        QTest::newRow("IBAN") << u"iban"_s << 21;
        // The export writes a position column first, and mapping it to -1 lets a re-import ignore
        // it.
        QTest::newRow("posizione") << u"Posizione"_s << -1;
        QTest::newRow("sconosciuta") << u"Colore preferito"_s << -1;
    }

    void intestazioni()
    {
        QFETCH(QString, intestazione);
        QFETCH(int, campo);
        QCOMPARE(ImportaSchede::CampoPerIntestazione(intestazione), campo);
    }

    void rigaIntestazione_data()
    {
        QTest::addColumn<int>("righeSopra");
        QTest::addColumn<int>("riga");
        // `righeSopra` title rows come before the header, and `riga` is the header's 1-based row
        // number; the data row follows it.
        QTest::newRow("prima riga") << 0 << 1;
        QTest::newRow("dopo un titolo") << 2 << 3;
        QTest::newRow("decima riga") << 9 << 10;
        // Ten title rows push the header to row 11, beyond the 10 rows searched.
        QTest::newRow("undicesima riga: non cercata") << 10 << -1;
    }

    void rigaIntestazione()
    {
        QFETCH(int, righeSopra);
        QFETCH(int, riga);
        QString testo;
        for (int i = 0; i < righeSopra; ++i)
            testo += u"Elenco dei lavoratori %1;;\n"_s.arg(i);
        testo += kTesta + u"\nRossi Mario;%1;333;Operaio;Magazzino\n"_s.arg(CF1);
        ImportaSchede::Mappatura m;
        const QList<ImportaSchede::Riga> righe = EsaminaSchede(testo, &m);
        if (riga < 0) {
            QCOMPARE(m.rigaIntestazione, -1);
            QVERIFY(
                m.errore.startsWith(u"Nelle prime 10 righe del foglio non c'è una riga di intestazione"_s));
            return;
        }
        QCOMPARE(m.errore, QString());
        // The kTesta columns in order: name, tax code, mobile, qualification, department.
        QCOMPARE(m.campi, (QList<int> {0, 9, 16, 17, 18}));
        QCOMPARE(righe.size(), 1);
        QCOMPARE(righe.at(0).esito.riga, riga + 1);
        QCOMPARE(righe.at(0).esito.stato, Stato::DaImportare);
    }

    // One row for each check; the archive already holds a card with CF3.
    void controlliRiga_data()
    {
        QTest::addColumn<QString>(
            "riga"); // under the header kTesta + ";Data nascita;IBAN;Partita IVA;Note;Sesso"
        QTest::addColumn<Stato>("stato");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valore");
        const QString base = u"Rossi Mario;%1;3331234567;Operaio;Magazzino;"_s.arg(CF1);
        // "m" is stored upper-case.
        QTest::newRow("buona") << base + u"01/02/1980;;;;m"_s << Stato::DaImportare << QString() << 1
                               << u"M"_s;
        // A short date is read and stored as dd/mm/yyyy with a four-digit year.
        QTest::newRow("data letta e riscritta")
            << base + u"1/2/80;;;;"_s << Stato::DaImportare << QString() << 2 << u"01/02/1980"_s;
        QTest::newRow("data illeggibile")
            << base + u"primavera;;;;"_s << Stato::Avviso << u"non è una data"_s << 2 << u"primavera"_s;
        // The row fails, yet the other fields are still filled, which `campo` 9 checks.
        QTest::newRow("manca il nome") << u";%1;333;Operaio;Magazzino;;;;;"_s.arg(CF1) << Stato::Errore
                                       << u"manca «Cognome e nome»"_s << 9 << CF1;
        QTest::newRow("manca il codice fiscale") << u"Rossi;;333;Operaio;Magazzino;;;;;"_s << Stato::Errore
                                                 << u"manca «Codice fiscale»"_s << 0 << u"Rossi"_s;
        QTest::newRow("manca il cellulare") << u"Rossi;%1;;Operaio;Magazzino;;;;;"_s.arg(CF1) << Stato::Errore
                                            << u"manca «Tel. cellulare»"_s << 0 << u"Rossi"_s;
        QTest::newRow("manca la qualifica") << u"Rossi;%1;333;;Magazzino;;;;;"_s.arg(CF1) << Stato::Errore
                                            << u"manca «Qualifica»"_s << 0 << u"Rossi"_s;
        QTest::newRow("manca il reparto") << u"Rossi;%1;333;Operaio;;;;;;"_s.arg(CF1) << Stato::Errore
                                          << u"manca «Reparto»"_s << 0 << u"Rossi"_s;
        // 50 characters fit exactly; 51 are an error that names the length and the limit.
        QTest::newRow("nome di 50 caratteri")
            << QString(50, u'x') + u";%1;333;Operaio;Magazzino;;;;;"_s.arg(CF1) << Stato::DaImportare
            << QString() << 0 << QString(50, u'x');
        QTest::newRow("nome di 51 caratteri")
            << QString(51, u'x') + u";%1;333;Operaio;Magazzino;;;;;"_s.arg(CF1) << Stato::Errore
            << u"«Cognome e nome» è lungo 51 caratteri: il campo ne contiene al massimo 50"_s << 0
            << QString(51, u'x');
        // A character outside the code page makes the row an error; the field keeps the text as it
        // came in.
        QTest::newRow("carattere fuori dalla code page")
            << base + u";;;Łukasz € à;"_s << Stato::Errore << u"«Note» contiene il carattere «Ł»"_s << 24
            << u"Łukasz € à"_s;
        // A letter followed by a combining accent is merged into one precomposed letter, so it
        // fits the code page.
        QTest::newRow("accento scomposto diventa una lettera")
            << base + u";;;Citta\u0300;"_s << Stato::DaImportare << QString() << 24 << u"Città"_s;
        // A quoted cell may span lines; its line breaks become spaces, with a warning.
        QTest::newRow("a capo nella cella")
            << base + u";;;\"uno\ndue\";"_s << Stato::Avviso << u"«Note»: gli a capo sono diventati spazi"_s
            << 24 << u"uno due"_s;
        QTest::newRow("codice fiscale in minuscolo")
            << u"Rossi;%1;333;Operaio;Magazzino;;;;;"_s.arg(CF1.toLower()) << Stato::DaImportare << QString()
            << 9 << CF1;
        QTest::newRow("codice fiscale errato")
            << u"Rossi;RSSMRA80A01H501X;333;Operaio;Magazzino;;;;;"_s << Stato::Avviso
            << u"il carattere di controllo non torna"_s << 9 << u"RSSMRA80A01H501X"_s;
        QTest::newRow("codice fiscale corto")
            << u"Rossi;RSSMRA80;333;Operaio;Magazzino;;;;;"_s << Stato::Avviso << u"non è di 16 caratteri"_s
            << 9 << u"RSSMRA80"_s;
        // An 11-digit code with a correct VAT check digit is accepted in the tax code field.
        QTest::newRow("codice fiscale che è una partita IVA valida")
            << u"Rossi;01234567897;333;Operaio;Magazzino;;;;;"_s << Stato::DaImportare << QString() << 9
            << u"01234567897"_s;
        // CF3 is added to the archive at the start of each row's test.
        QTest::newRow("codice fiscale già in archivio")
            << u"Verdi;%1;333;Operaio;Magazzino;;;;;"_s.arg(CF3) << Stato::Duplicato << u"già in archivio"_s
            << 9 << CF3;
        // The IBAN is stored upper-case.
        QTest::newRow("IBAN valido") << base + u";it60x0542811101000000123456;;;"_s << Stato::DaImportare
                                     << QString() << 21 << u"IT60X0542811101000000123456"_s;
        QTest::newRow("IBAN errato") << base + u";IT60X0542811101000000123457;;;"_s << Stato::Avviso
                                     << u"l'IBAN IT60X0542811101000000123457 è errato"_s << 21
                                     << u"IT60X0542811101000000123457"_s;
        QTest::newRow("IBAN corto") << base + u";IT60X05428;;;"_s << Stato::Avviso
                                    << u"non è di 27 caratteri"_s << 21 << u"IT60X05428"_s;
        QTest::newRow("partita IVA errata")
            << base + u";;01234567890;;"_s << Stato::Avviso << u"la partita IVA 01234567890 è errata"_s << 11
            << u"01234567890"_s;
        // Spaces are removed, and the warning gives the stored value.
        QTest::newRow("partita IVA con spazi") << base + u";;012 345 678 97;;"_s << Stato::Avviso
                                               << u"salvato come 01234567897"_s << 11 << u"01234567897"_s;
        // Letters make the row an error, so the name field is compared instead.
        QTest::newRow("partita IVA con lettere")
            << base + u";;IT01234567897;;"_s << Stato::Errore << u"il campo contiene solo cifre"_s << 0
            << u"Rossi Mario"_s;
        QTest::newRow("cellulare con spazi")
            << u"Rossi;%1;333 123 4567;Operaio;Magazzino;;;;;"_s.arg(CF1) << Stato::Avviso
            << u"salvato come 3331234567"_s << 16 << u"3331234567"_s;
        QTest::newRow("sesso troppo lungo")
            << base + u";;;;Maschio"_s << Stato::Errore
            << u"«Sesso» è lungo 7 caratteri: il campo ne contiene al massimo 1"_s << 0 << u"Rossi Mario"_s;
    }

    void controlliRiga()
    {
        QFETCH(QString, riga);
        QFETCH(Stato, stato);
        QFETCH(QString, motivo);
        QFETCH(int, campo);
        QFETCH(QString, valore);
        ArchivioDipendenti a(m_archivio);
        // Puts CF3 in the archive so the duplicate row has something to match.
        QVERIFY(a.AggiungiScheda(Scheda(u"Verdi Giuseppe"_s, CF3)));
        const QList<ImportaSchede::Riga> righe
            = EsaminaSchede(kTesta + u";Data nascita;IBAN;Partita IVA;Note;Sesso\n"_s + riga + u"\n"_s);
        QCOMPARE(righe.size(), 1);
        const ImportaSchede::Riga &r = righe.at(0);
        // Row 2, because the header takes row 1.
        QCOMPARE(r.esito.riga, 2);
        // On failure, the row's reasons are printed.
        QVERIFY2(r.esito.stato == stato, qPrintable(r.esito.Motivi().join(u" / "_s)));
        if (motivo.isEmpty())
            QCOMPARE(r.esito.Motivi(), QStringList());
        else
            QVERIFY2(r.esito.Motivi().join(u" / "_s).contains(motivo),
                qPrintable(r.esito.Motivi().join(u" / "_s)));
        QCOMPARE(r.scheda.campo(campo), valore);
    }

    void duplicatiNelFileEImportaComunque()
    {
        // The fourth row of the file repeats the tax code of the second.
        const QString testo = kTesta
            + u"\nRossi;%1;333;Op;Rep\nBianchi;%2;333;Op;Rep\nRossi bis;%1;333;Op;Rep\n"_s.arg(CF1, CF2);
        const QList<ImportaSchede::Riga> righe = EsaminaSchede(testo);
        QCOMPARE(righe.size(), 3);
        QCOMPARE(righe.at(0).esito.stato, Stato::DaImportare);
        QCOMPARE(righe.at(2).esito.stato, Stato::Duplicato);
        QCOMPARE(righe.at(2).esito.duplicati,
            QStringList {u"codice fiscale %1 già alla riga 2 del file"_s.arg(CF1)});

        ArchivioDipendenti a(m_archivio);
        // With false, the duplicate is left out: 2 added. With true, the same rows are all written
        // again at positions 3, 4 and 5, so position 5 holds "Rossi bis".
        ImportaSchede::Risultato r = ImportaSchede::Importa(a, righe, false);
        QVERIFY(r.riuscito);
        QCOMPARE(r.aggiunte, 2);
        QCOMPARE(a.NumeroSchede(), 2);
        r = ImportaSchede::Importa(a, righe, true);
        QCOMPARE(r.aggiunte, 3);
        QCOMPARE(r.prima, 3);
        QCOMPARE(a.LeggiScheda(5)->Dipendente, u"Rossi bis"_s);
    }

    void cognomeENomeInDueColonne()
    {
        // Separate first-name and surname columns are joined as surname then first name.
        const QList<ImportaSchede::Riga> righe = EsaminaSchede(
            u"Nome;Cognome;CF;Cell.;Qualifica;Reparto\nMario;Rossi;%1;333;Op;Rep\n"_s.arg(CF1));
        QCOMPARE(righe.at(0).scheda.Dipendente, u"Rossi Mario"_s);
    }

    // The user maps a column the program did not recognise, and leaves another out.
    void mappaturaCambiata()
    {
        const QString testo
            = u"Cognome e nome;CF;Numero;Qualifica;Reparto;Note\nRossi;%1;333;Op;Rep;da non importare\n"_s
                  .arg(CF1);
        ImportaSchede::Mappatura m;
        QList<ImportaSchede::Riga> righe = EsaminaSchede(testo, &m);
        // "Numero" is not recognised, so the mobile is missing and the row is an error. "Note"
        // maps to field 24.
        QCOMPARE(m.campi, (QList<int> {0, 9, -1, 17, 18, 24}));
        QCOMPARE(righe.at(0).esito.stato, Stato::Errore);
        // The user maps column 2 to the mobile and drops the notes column.
        m.campi[2] = 16;
        m.campi[5] = -1;
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(m_dir->filePath(u"schede.csv"_s));
        // Examined again with an empty set of archive codes, so no row can be a duplicate.
        righe = ImportaSchede::Esamina(f, m, {});
        QCOMPARE(righe.at(0).esito.stato, Stato::DaImportare);
        QCOMPARE(righe.at(0).scheda.Cel, u"333"_s);
        QCOMPARE(righe.at(0).scheda.Note, QString());
    }

    void rapporto()
    {
        // The third file row has no name and is skipped.
        const QString testo = kTesta + u"\nRossi;%1;333;Op;Rep\n;%2;333;Op;Rep\n"_s.arg(CF1, CF2);
        const QList<ImportaSchede::Riga> righe = EsaminaSchede(testo);
        ArchivioDipendenti a(m_archivio);
        const ImportaSchede::Risultato r = ImportaSchede::Importa(a, righe, false);
        // Lines end in CRLF; the skipped row is numbered 3 because the header is row 1.
        QCOMPARE(ImportaSchede::Rapporto(u"schede.csv"_s, righe, false, r),
            u"Importazione delle schede dal file: schede.csv\r\n"
            "Schede aggiunte: 1 (posizione 1)\r\n"
            "Righe saltate: 1\r\n"
            "\r\n"
            "Righe saltate e perché:\r\n"
            "riga 3 (errore): manca «Cognome e nome»\r\n"_s);
    }

    // A failure at any record of the save, or a stop of the machine, leaves the archive as it was.
    void tuttoONiente_data()
    {
        QTest::addColumn<bool>("arresto");
        // 1 and 2 cover the first records, 150 one in the middle, 300 the last.
        QTest::addColumn<int>("record"); // the record during whose write it stops (1-based)
        for (const bool arresto : {false, true}) {
            for (const int n : {1, 2, 150, 300})
                QTest::addRow("%s al record %d", arresto ? "arresto" : "errore", n) << arresto << n;
        }
    }

    void tuttoONiente()
    {
        QFETCH(bool, arresto);
        QFETCH(int, record);
        ArchivioDipendenti a(m_archivio);
        QVERIFY(a.AggiungiScheda(Scheda(u"Primo"_s, CF3)));
        // A torn tail, as an old stop may leave: the append keeps it out of the count.
        {
            QFile f(m_archivio);
            QVERIFY(f.open(QIODevice::Append));
            // 100 stray bytes that are not a whole record.
            f.write(QByteArray(100, 'z'));
        }
        const QByteArray prima = Contenuto(m_archivio);
        QString testo = kTesta + u"\n"_s;
        for (int i = 1; i <= 300; ++i)
            testo += u"Lavoratore %1;CF%2;333;Op;Rep\n"_s.arg(i).arg(i, 14, 10, QChar(u'0'));
        const QList<ImportaSchede::Riga> righe = EsaminaSchede(testo);
        QCOMPARE(righe.size(), 300);
        // The journal: head, count, the torn tail it covers, the first record, check.
        const qint64 giornale = 48 + 100 + TSchedaDipendente::Dimensione + 4;
        // The number of bytes allowed to be written before the fault hits. It is giornale + 1000
        // for record 1, and one record size more for each later record, e.g. giornale +
        // 149·Dimensione + 1000 for record 150.
        const qint64 concessi = giornale + qint64(record - 1) * TSchedaDipendente::Dimensione + 1000;
        const QString percorsoGiornale = FileRecord::PercorsoGiornale(m_archivio);
        if (arresto) {
            // Only the child has the stop fault, and it uses its own archive object; `a` in the
            // parent is never touched by the fault.
            const int esito = NelFiglio([&] {
                FileNativo::ImpostaGuasto(FileNativo::Guasto::Arresto, concessi);
                ArchivioDipendenti figlio(m_archivio);
                ImportaSchede::Importa(figlio, righe, false);
            });
            QCOMPARE(esito, 86);
            QVERIFY(QFile::exists(percorsoGiornale));
            // The stopped child left its journal behind, and an archive file already longer than
            // before.
            QVERIFY(Contenuto(m_archivio).size() > prima.size());
            // The next opening puts the archive back.
            QCOMPARE(a.NumeroSchede(), std::optional<int>(1));
        } else {
            FileNativo::ImpostaGuasto(FileNativo::Guasto::Errore, concessi);
            const ImportaSchede::Risultato r = ImportaSchede::Importa(a, righe, false);
            FileNativo::ImpostaGuasto(FileNativo::Guasto::Nessuno, 0);
            QVERIFY(!r.riuscito);
            QVERIFY(r.errore.startsWith(u"Non è stato possibile scrivere nell'archivio"_s));
            QVERIFY(r.errore.endsWith(u"l'archivio è rimasto com'era."_s));
        }
        // Byte for byte as before, the torn tail included.
        QCOMPARE(Contenuto(m_archivio), prima);
        QVERIFY(!QFile::exists(percorsoGiornale));
        // And the import goes through afterwards.
        const ImportaSchede::Risultato r = ImportaSchede::Importa(a, righe, false);
        QVERIFY(r.riuscito);
        // The torn tail is not counted, so the new cards start at 2 and the last ends at 301.
        QCOMPARE(r.prima, 2);
        QCOMPARE(a.NumeroSchede(), std::optional<int>(301));
        QCOMPARE(a.LeggiScheda(301)->Dipendente, u"Lavoratore 300"_s);
        // The card that was already there is untouched.
        QCOMPARE(Contenuto(m_archivio).left(TSchedaDipendente::Dimensione),
            prima.left(TSchedaDipendente::Dimensione));
    }

    void annullataLasciaLArchivio()
    {
        class Ferma final : public Avanzamento
        {
        public:
            void Avanza(qint64 n, qint64) override { m_fatti = n; }
            // The import is cancelled as soon as any progress has been reported.
            bool Annullato() const override { return m_fatti > 0; }
            qint64 m_fatti = 0;
        } ferma;
        QString testo = kTesta + u"\n"_s;
        for (int i = 1; i <= 1000; ++i)
            testo += u"Lavoratore %1;CF%2;333;Op;Rep\n"_s.arg(i).arg(i, 14, 10, QChar(u'0'));
        const QList<ImportaSchede::Riga> righe = EsaminaSchede(testo);
        ArchivioDipendenti a(m_archivio);
        const ImportaSchede::Risultato r = ImportaSchede::Importa(a, righe, false, &ferma);
        QVERIFY(!r.riuscito);
        QVERIFY(r.annullato);
        // Even though some progress was made, no card is kept and no journal is left.
        QCOMPARE(a.NumeroSchede(), std::optional<int>(0));
        QVERIFY(!QFile::exists(FileRecord::PercorsoGiornale(m_archivio)));
    }

    // Another program holds the archive while the import saves.
    void archivioInUso()
    {
        ArchivioDipendenti a(m_archivio);
        QVERIFY(a.AggiungiScheda(Scheda(u"Primo"_s, CF3)));
        const QByteArray prima = Contenuto(m_archivio);
        const QList<ImportaSchede::Riga> righe
            = EsaminaSchede(kTesta + u"\nRossi;%1;333;Op;Rep\n"_s.arg(CF1));
        // `pronto` lets the child tell the parent it holds the archive; `fine` lets the parent
        // tell the child to let go.
        int pronto[2], fine[2];
        QVERIFY(::pipe(pronto) == 0 && ::pipe(fine) == 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // The child holds the archive open for writing until a byte arrives on `fine`.
            FileRecord altro(m_archivio, TSchedaDipendente::Dimensione);
            char c = altro.Apri(FileRecord::Uso::Scrittura) ? 's' : 'n';
            (void)!::write(pronto[1], &c, 1);
            (void)!::read(fine[0], &c, 1);
            std::_Exit(0);
        }
        char c = 0;
        QCOMPARE(::read(pronto[0], &c, 1), 1);
        // 's' means the child really holds the archive; 'n' would make the result below
        // meaningless.
        QCOMPARE(c, 's');
        // A short wait makes the import give up on the lock quickly; cleanup() puts back 5000 ms.
        FileRecord::ImpostaAttesa(200ms);
        const ImportaSchede::Risultato r = ImportaSchede::Importa(a, righe, false);
        (void)!::write(fine[1], "x", 1);
        int stato = 0;
        // Reaps the child so that it does not remain as a zombie.
        waitpid(pid, &stato, 0);
        QVERIFY(!r.riuscito);
        QCOMPARE(r.errore,
            u"L'archivio è in uso da un altro computer: attendere qualche istante e riprovare. "
            "L'archivio è rimasto com'era."_s);
        QCOMPARE(Contenuto(m_archivio), prima);
        // Once it lets go, the same import goes in.
        QVERIFY(ImportaSchede::Importa(a, righe, false).riuscito);
        QCOMPARE(a.NumeroSchede(), std::optional<int>(2));
    }

    // Export every card, then import the file into an empty folder: the same cards in the same order.
    void andataERitorno_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("xlsx") << u"tutte.xlsx"_s;
        QTest::newRow("csv") << u"tutte.csv"_s;
    }

    void andataERitorno()
    {
        QFETCH(QString, nome);
        QList<TSchedaDipendente> schede;
        for (int i = 0; i < 3; ++i) {
            TSchedaDipendente s;
            for (int f = 0; f < ImportaSchede::NumeroCampi; ++f) {
                const int cap = TSchedaDipendente::Campi()[size_t(f)].capacita;
                // Each field is filled to its capacity with accented letters, the euro sign, a
                // quote and a semicolon, so CSV quoting and the character set are exercised. For f
                // = 3, the text starts "0 àè€\"; 3 " and is padded with 'x' up to the capacity.
                s.campo(f) = (u"%1 àè€\"; %2 "_s.arg(i).arg(f) + QString(cap, u'x')).left(cap).trimmed();
            }
            s.Sesso = i == 0 ? u"F"_s : QString();
            s.DataNasc = u"28/02/1900"_s;
            // The dates either side of 29 February 1900 and a real leap day, plus one text that is
            // not a date.
            s.DataAss = i == 0 ? u"01/03/1900"_s : i == 1 ? u"29/02/2024"_s : u"non so"_s;
            s.CodFisc = (i == 0 ? CF1 : i == 1 ? CF2 : CF3);
            s.Cap = u"00100"_s;
            s.Cel = u"3331234567"_s;
            s.PartitaIva = u"01234567897"_s;
            s.Iban = u"IT60X0542811101000000123456"_s;
            // Text that looks like a formula or a number must come back unchanged as text.
            s.Note = i == 2 ? u"=1+1"_s : u"-3"_s;
            s.Retribuzione = u"7,33"_s;
            s.Email = QString();
            schede.append(s);
        }
        ArchivioDipendenti a(m_archivio);
        // The first card goes to position 1.
        QCOMPARE(a.AggiungiSchede(schede), std::optional<int>(1));
        const QString file = m_dir->filePath(nome);
        QString errore;
        QVERIFY2(EsportaSchede::Esporta(a, file, &errore), qPrintable(errore));

        if (nome.endsWith(u".xlsx"_s)) {
            // The header as a spreadsheet shows it: the position and the card's captions.
            const QJsonObject letto = Lettori::LeggiXlsx(file);
            QVERIFY2(!letto.contains(u"errore"_s), qPrintable(letto[u"errore"_s].toString()));
            const QJsonArray testa = letto[u"rows"_s].toArray().at(0).toArray();
            // 26 columns: the position, then one caption per field.
            QCOMPARE(testa.size(), 26);
            QCOMPARE(testa.at(1).toObject()[u"v"_s].toString(), u"Cognome e nome:"_s);
            QCOMPARE(testa.at(25).toObject()[u"v"_s].toString(), u"Note:"_s);
            // Card 0's "01/03/1900" is written as a real date cell, not as text.
            const QJsonObject data = letto[u"rows"_s].toArray().at(1).toArray().at(23).toObject();
            QCOMPARE(data[u"t"_s].toString(), u"date"_s);
            QCOMPARE(data[u"v"_s].toString(), u"1900-03-01"_s);
        }

        QTemporaryDir vuota;
        // A new empty program folder, so the re-import starts from an empty archive.
        Cartelle::ImpostaPerProve(vuota.path());
        ArchivioDipendenti nuovo(ArchivioDipendenti::PercorsoPredefinito());
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(file);
        QCOMPARE(f.errore, QString());
        const ImportaSchede::Mappatura m = ImportaSchede::Mappa(f);
        // 0 means the header is the first row.
        QCOMPARE(m.rigaIntestazione, 0);
        const QList<ImportaSchede::Riga> righe
            = ImportaSchede::Esamina(f, m, *ImportaSchede::CodiciInArchivio(nuovo));
        for (const ImportaSchede::Riga &r : righe)
            QVERIFY2(r.esito.errori.isEmpty(), qPrintable(r.esito.Motivi().join(u" / "_s)));
        QVERIFY(ImportaSchede::Importa(nuovo, righe, false).riuscito);
        QCOMPARE(nuovo.NumeroSchede(), std::optional<int>(3));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(*nuovo.LeggiScheda(i + 1), schede.at(i));
    }

    void prestazioni_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<Stato>("stato");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("voce"); // the entry as it is stored, fields joined by |
        QTest::newRow("buona") << u"%1;03/02/2024;Potatura;Vigna nord;8:00-12:00;4"_s.arg(CF1)
                               << Stato::DaImportare << QString()
                               << u"03/02/2024|Potatura|Vigna nord|8:00-12:00|4"_s;
        // The decimal point becomes a comma, and the two-digit year 24 becomes 2024.
        QTest::newRow("ore decimali dal punto")
            << u"%1;3/2/24;Potatura;Vigna;8-12;7.33"_s.arg(CF1) << Stato::DaImportare << QString()
            << u"03/02/2024|Potatura|Vigna|8-12|7,33"_s;
        QTest::newRow("codice in minuscolo")
            << u"%1;03/02/2024;Potatura;Vigna;8-12;4"_s.arg(CF1.toLower()) << Stato::DaImportare << QString()
            << u"03/02/2024|Potatura|Vigna|8-12|4"_s;
        // A date that does not exist is an error, so nothing is written.
        QTest::newRow("data non valida") << u"%1;30/02/2024;Potatura;Vigna;8-12;4"_s.arg(CF1) << Stato::Errore
                                         << u"«Data» «30/02/2024» non è una data"_s << QString();
        QTest::newRow("manca l'orario") << u"%1;03/02/2024;Potatura;Vigna;;4"_s.arg(CF1) << Stato::Errore
                                        << u"manca «Orario»"_s << QString();
        QTest::newRow("ore non numeriche") << u"%1;03/02/2024;Potatura;Vigna;8-12;quattro"_s.arg(CF1)
                                           << Stato::Errore << u"non è un numero di ore"_s << QString();
        QTest::newRow("attività di 46 caratteri")
            << u"%1;03/02/2024;%2;Vigna;8-12;4"_s.arg(CF1, QString(46, u'a')) << Stato::DaImportare
            << QString() << u"03/02/2024|%1|Vigna|8-12|4"_s.arg(QString(46, u'a'));
        QTest::newRow("attività di 47 caratteri")
            << u"%1;03/02/2024;%2;Vigna;8-12;4"_s.arg(CF1, QString(47, u'a')) << Stato::Errore
            << u"ne contiene al massimo 46"_s << QString();
        // Exactly the entry already in the register, so it counts as a duplicate.
        QTest::newRow("già nel registro") << u"%1;01/01/2024;Semina;Campo;7-9;2"_s.arg(CF1)
                                          << Stato::Duplicato << u"già presente nel registro"_s << QString();
        // An entry whose tax code has no card is treated as a duplicate, not an error, so the tick
        // in prestazioniDaXlsx can let it in.
        QTest::newRow("senza scheda") << u"%1;03/02/2024;Potatura;Vigna;8-12;4"_s.arg(CF3) << Stato::Duplicato
                                      << u"nessuna scheda ha il codice fiscale %1"_s.arg(CF3) << QString();
    }

    void prestazioni()
    {
        QFETCH(QString, riga);
        QFETCH(Stato, stato);
        QFETCH(QString, motivo);
        QFETCH(QString, voce);
        ArchivioDipendenti a(m_archivio);
        QVERIFY(a.AggiungiScheda(Scheda(u"Rossi"_s, CF1)));
        // One entry already in CF1's register, used for the duplicate row.
        TSchedaLavoro esistente;
        esistente.Data = u"01/01/2024"_s;
        esistente.Attivita = u"Semina"_s;
        esistente.Luogo = u"Campo"_s;
        esistente.Orario = u"7-9"_s;
        esistente.TotOre = u"2"_s;
        QVERIFY(RegistroLavori(*RegistroLavori::PercorsoPer(CF1)).Aggiungi(esistente));
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(
            Csv(u"voci.csv"_s, u"Codice fiscale;Data;Attività;Luogo;Orario;Ore\n"_s + riga + u"\n"_s));
        const ImportaPrestazioni::Mappatura m = ImportaPrestazioni::Mappa(f);
        // Each of the six headers maps to the field with the same index.
        QCOMPARE(m.campi, (QList<int> {0, 1, 2, 3, 4, 5}));
        QString errore;
        const std::optional<ImportaPrestazioni::Archivio> archivio
            = ImportaPrestazioni::LeggiArchivio(ImportaPrestazioni::Codici(f, m), &errore);
        QVERIFY2(archivio, qPrintable(errore));
        // Reading creates no register.
        QVERIFY(!RegistroLavori::PercorsoEsistente(CF3));
        const QList<ImportaPrestazioni::Riga> righe = ImportaPrestazioni::Esamina(f, m, *archivio);
        QCOMPARE(righe.size(), 1);
        const ImportaPrestazioni::Riga &r = righe.at(0);
        QVERIFY2(r.esito.stato == stato, qPrintable(r.esito.Motivi().join(u" / "_s)));
        if (motivo.isEmpty())
            QCOMPARE(r.esito.Motivi(), QStringList());
        else
            QVERIFY2(r.esito.Motivi().join(u" / "_s).contains(motivo),
                qPrintable(r.esito.Motivi().join(u" / "_s)));

        // With false, skipped rows are not written. The import still succeeds when there was
        // nothing to write.
        const ImportaPrestazioni::Risultato ris = ImportaPrestazioni::Importa(righe, false);
        QVERIFY(ris.Riuscito());
        const QList<RegistroLavori::Voce> voci
            = *RegistroLavori(*RegistroLavori::PercorsoPer(CF1)).LeggiTutte();
        // When nothing is expected, the register keeps only the existing entry; otherwise the new
        // entry follows it.
        if (voce.isEmpty()) {
            QCOMPARE(voci.size(), 1);
        } else {
            QCOMPARE(voci.size(), 2);
            const TSchedaLavoro &v = voci.at(1).scheda;
            QCOMPARE(QStringList({v.Data, v.Attivita, v.Luogo, v.Orario, v.TotOre}).join(u'|'), voce);
        }
        // Without the tick, the entry for CF3 must not create a register.
        QVERIFY(!RegistroLavori::PercorsoEsistente(CF3));
    }

    // Hours from number cells, written as the program writes them; and the tick that lets an
    // entry without a card in.
    void prestazioniDaXlsx()
    {
        ArchivioDipendenti a(m_archivio);
        QVERIFY(a.AggiungiScheda(Scheda(u"Rossi"_s, CF1)));
        // Number cells are written as a program writes them. The time 08:30:00 must be stored as
        // "08:30", and 0.1 + 0.2, which is not exactly 0.3 in binary, as "0,3".
        const QJsonArray righe {QJsonArray {u"CF"_s, u"Giorno"_s, u"Attività svolta"_s, u"Cantiere"_s,
                                    u"Orario"_s, u"Totale ore"_s},
            QJsonArray {CF1, QJsonObject {{u"data"_s, u"2024-02-29"_s}}, u"Scavo"_s, u"Via Roma"_s,
                QJsonObject {{u"ora"_s, u"08:30:00"_s}}, 7.33},
            QJsonArray {CF1, QJsonObject {{u"data"_s, u"2024-03-01"_s}}, u"Scavo"_s, u"Via Roma"_s, u"8-12"_s,
                0.1 + 0.2},
            QJsonArray {
                CF3, QJsonObject {{u"data"_s, u"2024-03-01"_s}}, u"Scavo"_s, u"Via Roma"_s, u"8-12"_s, 4}};
        const QString file = m_dir->filePath(u"voci.xlsx"_s);
        QCOMPARE(FogliProva::Openpyxl(file, {QJsonObject {{u"nome"_s, u"Ore"_s}, {u"righe"_s, righe}}}),
            QString());
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(file);
        const ImportaPrestazioni::Mappatura m = ImportaPrestazioni::Mappa(f);
        const QList<ImportaPrestazioni::Riga> esame = ImportaPrestazioni::Esamina(
            f, m, *ImportaPrestazioni::LeggiArchivio(ImportaPrestazioni::Codici(f, m), nullptr));
        QCOMPARE(esame.size(), 3);
        // With true, the CF3 entry without a card is written too, creating its register with one
        // entry.
        const ImportaPrestazioni::Risultato r = ImportaPrestazioni::Importa(esame, true);
        QVERIFY(r.Riuscito());
        QCOMPARE(r.Scritte(), 3);
        const QList<RegistroLavori::Voce> voci
            = *RegistroLavori(*RegistroLavori::PercorsoPer(CF1)).LeggiTutte();
        QCOMPARE(voci.size(), 2);
        QCOMPARE(voci.at(0).scheda.Data, u"29/02/2024"_s);
        QCOMPARE(voci.at(0).scheda.Orario, u"08:30"_s);
        QCOMPARE(voci.at(0).scheda.TotOre, u"7,33"_s);
        QCOMPARE(voci.at(1).scheda.TotOre, u"0,3"_s);
        QCOMPARE(RegistroLavori(*RegistroLavori::PercorsoPer(CF3)).LeggiTutte()->size(), 1);
    }

    // A register that cannot be written gets nothing; the others get all their entries, and the
    // report says which is which.
    void registroCheFallisce()
    {
        ArchivioDipendenti a(m_archivio);
        QVERIFY(a.AggiungiScheda(Scheda(u"Rossi"_s, CF1)));
        QVERIFY(a.AggiungiScheda(Scheda(u"Bianchi"_s, CF2)));
        // A folder in place of Bianchi's register: it cannot be opened as a file.
        QVERIFY(QDir().mkpath(RegistroLavori::Cartella() + u"Lavori_Dipendente_CF_"_s + CF2 + u".pro"_s));
        const LettoreFoglio::Foglio f = LettoreFoglio::Leggi(Csv(u"voci.csv"_s,
            u"CF;Data;Attività;Luogo;Orario;Ore\n%1;01/02/2024;A;L;O;1\n%2;01/02/2024;A;L;O;1\n%1;02/02/2024;A;L;O;2\n"_s
                .arg(CF1, CF2)));
        const ImportaPrestazioni::Mappatura m = ImportaPrestazioni::Mappa(f);
        QList<ImportaPrestazioni::Riga> esame;
        {
            ImportaPrestazioni::Archivio archivio;
            // The codes are set directly, without reading the archive, so that CF2's register is
            // not opened at this stage.
            archivio.codiciSchede = {CF1, CF2};
            esame = ImportaPrestazioni::Esamina(f, m, archivio);
        }
        const ImportaPrestazioni::Risultato r = ImportaPrestazioni::Importa(esame, false);
        QVERIFY(!r.Riuscito());
        // Both CF1 entries are written; CF2's single entry is not.
        QCOMPARE(r.Scritte(), 2);
        QCOMPARE(r.registri.size(), 2);
        QVERIFY(r.registri.at(0).riuscito);
        QVERIFY(!r.registri.at(1).riuscito);
        QCOMPARE(RegistroLavori(*RegistroLavori::PercorsoPer(CF1)).LeggiTutte()->size(), 2);
        const QString rapporto = ImportaPrestazioni::Rapporto(u"voci.csv"_s, esame, false, r);
        QVERIFY(rapporto.contains(u"Prestazioni aggiunte: 2, in 1 registri\r\n"_s));
        QVERIFY(rapporto.contains(
            u"Registri non scritti (nessuna prestazione aggiunta in questi registri):\r\n%1: 1 prestazioni NON aggiunte ("_s
                .arg(CF2)));
        // The CF2 entry is the third row of the file, counting the header as row 1.
        QVERIFY(rapporto.contains(u"riga 3 (registro non scritto): %1\r\n"_s.arg(CF2)));
    }
};

// No GUI application is needed: these tests use no widgets.
QTEST_GUILESS_MAIN(TestImporta)
#include "tst_importa.moc"
