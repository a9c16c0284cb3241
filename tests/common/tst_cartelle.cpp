/*
 * Tests how Cartelle chooses and prepares the data folder. It covers the order of command-line
 * option, ORVALDA_CARTELLA, a data folder beside the executable, the saved setting and the user's
 * own choice, as well as the INI file that stores the saved folder and the outcomes of Prepara. It
 * also checks the per-run data paths with their test override and the lookup of program files such
 * as the manual. init builds a fresh CasaProva and clears the override with
 * ImpostaPerProve(QString()), and cleanup removes ORVALDA_CARTELLA, so the decision rows do not
 * leak into one another.
 */
#include "common/cartelle.h"
#include "support/casaprova.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Each test gets its own home: the settings and the user's data folder are looked up there.
class TstCartelle : public QObject
{
    Q_OBJECT

    std::unique_ptr<CasaProva> m_casa;

    // Absolute path of `nome` inside the current test home.
    QString Percorso(const QString &nome) const { return m_casa->filePath(nome); }

    // Creates an empty file, making its parent folders first; opening WriteOnly truncates a file
    // that already exists. On failure QVERIFY returns only from this helper.
    static void Tocca(const QString &percorso)
    {
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    // Set once for the whole run; the expected paths config/Orvalda/Orvalda.ini and
    // dati-utente/Orvalda depend on this name.
    void initTestCase() { QCoreApplication::setApplicationName(u"Orvalda"_s); }

    void init()
    {
        m_casa = std::make_unique<CasaProva>();
        QVERIFY(m_casa->isValid());
        // Clears any override set earlier, such as the one dataFolderOfTheRun sets and then
        // resets.
        Cartelle::ImpostaPerProve(QString());
    }

    // Removes the environment folder that the decisione rows set.
    void cleanup() { qunsetenv("ORVALDA_CARTELLA"); }

    // Each rule of the order, with a row where it applies over every later one and a row where
    // it is missing and the next one decides.
    void decisione_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<bool>("ambiente");
        QTest::addColumn<QString>("accantoEseguibile");
        QTest::addColumn<bool>("salvata");
        QTest::addColumn<int>("origine");
        QTest::addColumn<QString>("cartella");

        // Archive file name created in bin for the rows where the folder beside the executable
        // should win.
        const QString tutto = u"Archivio_Dipendenti.pro"_s;
        using O = Cartelle::Origine;
        // Order proven by this table: --cartella first, then ORVALDA_CARTELLA, then bin when it
        // holds the archive or unins000.dll, then the saved folder, and otherwise DaScegliere with
        // no folder.
        QTest::newRow("--cartella over everything") << QStringList {u"--cartella"_s, u"riga"_s} << true
                                                    << tutto << true << int(O::RigaDiComando) << u"riga"_s;
        QTest::newRow("--cartella=DIR") << QStringList {u"--cartella=riga"_s} << true << tutto << true
                                        << int(O::RigaDiComando) << u"riga"_s;
        // A trailing --cartella with no value is ignored, and '--altro riga' shows that a bare
        // path given after another option is not taken as the folder.
        QTest::newRow("--cartella without a folder falls through")
            << QStringList {u"--cartella"_s} << true << tutto << true << int(O::Ambiente) << u"ambiente"_s;
        QTest::newRow("another option is no folder") << QStringList {u"--altro"_s, u"riga"_s} << true << tutto
                                                     << true << int(O::Ambiente) << u"ambiente"_s;
        QTest::newRow("environment over the executable's folder")
            << QStringList {} << true << tutto << true << int(O::Ambiente) << u"ambiente"_s;
        QTest::newRow("archive beside the executable")
            << QStringList {} << false << tutto << true << int(O::Portatile) << u"bin"_s;
        QTest::newRow("password file beside the executable")
            << QStringList {} << false << u"unins000.dll"_s << true << int(O::Portatile) << u"bin"_s;
        // Only the archive or unins000.dll make bin count; a manual beside the executable, or a
        // photo in a subfolder, does not.
        QTest::newRow("other files beside the executable fall through")
            << QStringList {} << false << u"Guida.pdf"_s << true << int(O::Impostazioni) << u"salvata"_s;
        QTest::newRow("a photo folder beside the executable falls through")
            << QStringList {} << false << u"Anagrafica/Scheda_Dipendente_1.jpg"_s << true
            << int(O::Impostazioni) << u"salvata"_s;
        QTest::newRow("nothing saved: the user chooses")
            << QStringList {} << false << QString() << false << int(O::DaScegliere) << QString();
    }

    void decisione()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(bool, ambiente);
        QFETCH(QString, accantoEseguibile);
        QFETCH(bool, salvata);
        QFETCH(int, origine);
        QFETCH(QString, cartella);

        // Every row starts from an empty bin folder in a fresh home.
        const QString bin = Percorso(u"bin"_s);
        QDir().mkpath(bin);
        if (!accantoEseguibile.isEmpty())
            Tocca(QDir(bin).filePath(accantoEseguibile));
        if (ambiente)
            qputenv("ORVALDA_CARTELLA", QFile::encodeName(Percorso(u"ambiente"_s)));
        if (salvata)
            QVERIFY(Cartelle::SalvaCartellaDati(Percorso(u"salvata"_s)));
        // The argument list starts with a program name, like argv. A bare 'riga' is made absolute,
        // and '=riga' inside an option is replaced, so --cartella=riga becomes
        // --cartella=<home>/riga. `o` is a copy, so replace() leaves the table untouched.
        QStringList argomenti {u"orvalda"_s};
        for (QString o : std::as_const(opzioni))
            argomenti.append(
                o == u"riga"_s ? Percorso(o) : o.replace(u"=riga"_s, u'=' + Percorso(u"riga"_s)));

        const Cartelle::Scelta s = Cartelle::Decidi(argomenti, bin);
        QCOMPARE(int(s.origine), origine);
        // An empty expectation is compared as it stands; any other is made absolute within the
        // home.
        QCOMPARE(s.cartella, cartella.isEmpty() ? QString() : Percorso(cartella));
    }

    void relativeFolderIsTakenFromTheWorkingFolder()
    {
        // The working folder is changed only for the call and restored before the compare, so a
        // failing compare does not leave it changed.
        const QString prima = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_casa->path()));
        // The relative folder is resolved against the working folder, not against the executable
        // folder passed as the second argument.
        const Cartelle::Scelta s = Cartelle::Decidi({u"orvalda"_s, u"--cartella"_s, u"ufficio"_s}, prima);
        QDir::setCurrent(prima);
        QCOMPARE(s.cartella, Percorso(u"ufficio"_s));
    }

    // The saved folder lives in an INI file under the user's configuration folder, where the next
    // start (or another program) reads it.
    void savedFolderIsAnIniFile()
    {
        // Nothing is saved yet in a fresh home.
        QCOMPARE(Cartelle::CartellaSalvata(), QString());
        QVERIFY(Cartelle::SalvaCartellaDati(u"/srv/condivisa/orvalda"_s));
        QCOMPARE(Cartelle::FileImpostazioni(), Percorso(u"config/Orvalda/Orvalda.ini"_s));
        QFile ini(Cartelle::FileImpostazioni());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray testo = ini.readAll();
        // The exact text is checked: section [Dati], key Cartella, with the path unquoted.
        QVERIFY2(testo.contains("[Dati]\nCartella=/srv/condivisa/orvalda\n"), testo.constData());
        QCOMPARE(Cartelle::CartellaSalvata(), u"/srv/condivisa/orvalda"_s);
    }

    void settingsThatCannotBeWrittenReportFailure()
    {
        // A regular file sits where a folder of the configuration path must go, so the settings
        // cannot be written even by root.
        Tocca(Percorso(u"un-file"_s));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Percorso(u"un-file/config"_s)));
        QVERIFY(!Cartelle::SalvaCartellaDati(Percorso(u"dati"_s)));
        // A failed save leaves nothing to read back.
        QCOMPARE(Cartelle::CartellaSalvata(), QString());
    }

    void proposedFolderIsTheUsersDataFolder()
    {
        QCOMPARE(Cartelle::CartellaProposta(), Percorso(u"dati-utente/Orvalda"_s));
    }

    // Both sides of each check, made so that they hold for root too: a folder under a regular file
    // cannot be made, a regular file is no folder, and nothing can be written into /proc.
    void prepara_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("dentro");
        QTest::addColumn<int>("idoneita");
        QTest::addColumn<bool>("esisteDopo");
        using I = Cartelle::Idoneita;
        QTest::newRow("missing folder is made") << u"nuova/dati"_s << QString() << int(I::Idonea) << true;
        // A non-empty `dentro` makes the folder before the call; only its emptiness is used.
        QTest::newRow("empty folder") << u"vuota"_s << u"."_s << int(I::Idonea) << true;
        QTest::newRow("folder under a file")
            << u"un-file/dati"_s << QString() << int(I::NonCreabile) << false;
        // A path naming a regular file exists but is rejected as not readable as a folder, and it
        // is left in place.
        QTest::newRow("a file, not a folder") << u"un-file"_s << QString() << int(I::NonLeggibile) << true;
        QTest::newRow("nothing can be written") << u"/proc"_s << QString() << int(I::NonScrivibile) << true;
    }

    void prepara()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, dentro);
        QFETCH(int, idoneita);
        QFETCH(bool, esisteDopo);
        // Every row gets un-file, since two of the rows are built on it.
        Tocca(Percorso(u"un-file"_s));
        // Absolute paths such as /proc are used as given; every other path is placed under the
        // home.
        const QString percorso = cartella.startsWith(u'/') ? cartella : Percorso(cartella);
        if (!dentro.isEmpty())
            QDir().mkpath(percorso);
        QCOMPARE(int(Cartelle::Prepara(percorso)), idoneita);
        QCOMPARE(QFileInfo::exists(percorso), esisteDopo);
        // Only folders inside the home are listed, and Prepara must have removed whatever it wrote
        // there to test writing.
        if (!cartella.startsWith(u'/') && QFileInfo(percorso).isDir())
            QCOMPARE(QDir(percorso).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList {}); // the probe is gone
    }

    void dataFolderOfTheRun()
    {
        // A trailing slash is accepted. Dati() returns native separators and ends in exactly one
        // separator.
        Cartelle::UsaCartellaDati(Percorso(u"ufficio/"_s));
        QCOMPARE(Cartelle::Dati(), QDir::toNativeSeparators(Percorso(u"ufficio"_s)) + QDir::separator());
        QCOMPARE(Cartelle::NeiDati(u"unins000.dll"_s),
            QDir::toNativeSeparators(Percorso(u"ufficio/unins000.dll"_s)));
        // Tests point it elsewhere and back.
        Cartelle::ImpostaPerProve(Percorso(u"prova"_s));
        QCOMPARE(Cartelle::NeiDati(u"x"_s), QDir::toNativeSeparators(Percorso(u"prova/x"_s)));
        // Clearing the override goes back to the folder set by UsaCartellaDati.
        Cartelle::ImpostaPerProve(QString());
        QCOMPARE(Cartelle::NeiDati(u"x"_s), QDir::toNativeSeparators(Percorso(u"ufficio/x"_s)));
    }

    // The manual is found beside the executable (the build folder, a USB stick) or in the installed
    // data prefix, whichever has it.
    void programFiles_data()
    {
        QTest::addColumn<bool>("accanto");
        QTest::addColumn<bool>("installato");
        QTest::addColumn<QString>("atteso");
        // The file beside the executable wins, then share/orvalda under the parent of bin. When
        // neither exists, the path beside the executable is still returned.
        QTest::newRow("beside the executable") << true << false << u"usr/bin/Guida.pdf"_s;
        QTest::newRow("beside wins over the prefix") << true << true << u"usr/bin/Guida.pdf"_s;
        QTest::newRow("in share/orvalda") << false << true << u"usr/share/orvalda/Guida.pdf"_s;
        QTest::newRow("nowhere: beside the executable") << false << false << u"usr/bin/Guida.pdf"_s;
    }

    void programFiles()
    {
        QFETCH(bool, accanto);
        QFETCH(bool, installato);
        QFETCH(QString, atteso);
        // Only usr/bin is made; share/orvalda exists only when Tocca creates the file in it.
        QDir().mkpath(Percorso(u"usr/bin"_s));
        if (accanto)
            Tocca(Percorso(u"usr/bin/Guida.pdf"_s));
        if (installato)
            Tocca(Percorso(u"usr/share/orvalda/Guida.pdf"_s));
        QCOMPARE(Cartelle::CercaFileProgramma(Percorso(u"usr/bin"_s), u"Guida.pdf"_s),
            QDir::toNativeSeparators(Percorso(atteso)));
    }
};

// A GUI-less main, since no widgets are needed here.
QTEST_GUILESS_MAIN(TstCartelle)
#include "tst_cartelle.moc"
