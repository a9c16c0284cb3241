/*
 * Checks the command line in two ways. First it starts the built program as a separate process
 * with a list of arguments and compares its exit code, standard output and standard error. Then it
 * hands argument lists straight to RigaDiComando::Esamina and looks only at the action that comes
 * back. The process rows cover help, version and three kinds of usage error, each expected to end
 * with code 0 or 2 without opening a window. The in-process rows split arguments into those that
 * lead to a start and those that lead to an error.
 */
#include "app/rigacomando.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using Azione = RigaDiComando::Azione;

// The command line as a user and a packager meet it: --help and --version print and end, a
// mistyped option ends with a failure, and neither opens a window nor needs a display.
class TstRigaComando : public QObject
{
    Q_OBJECT

private slots:
    void programAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QStringList>("uscita");
        QTest::addColumn<QString>("errore");
        // The help text is checked piece by piece, not whole, so the wording and spacing between
        // the pieces can change; each piece only has to appear somewhere in standard output.
        const QStringList aiuto {u"Uso: orvalda [--cartella CARTELLA]\n"_s, u"\n  --cartella CARTELLA "_s,
            u"\n  -h, --help "_s, u"\n  --version "_s, u"\n  ORVALDA_CARTELLA "_s,
            u"1. quella data con --cartella o con ORVALDA_CARTELLA;"_s, u"2. la cartella del programma"_s,
            u"3. quella salvata nelle impostazioni"_s, u"4. altrimenti, al primo avvio"_s};
        QTest::newRow("--help") << QStringList {u"--help"_s} << 0 << aiuto << QString();
        QTest::newRow("-h") << QStringList {u"-h"_s} << 0 << aiuto << QString();
        // Shows that --help is still honoured when it follows a complete --cartella pair.
        QTest::newRow("--help after --cartella")
            << QStringList {u"--cartella"_s, u"/tmp"_s, u"--help"_s} << 0 << aiuto << QString();
        // ORVALDA_VERSION is a build macro joined to the literals, so the expected line follows
        // the version the program was built with.
        QTest::newRow("--version") << QStringList {u"--version"_s} << 0
                                   << QStringList {u"Orvalda " ORVALDA_VERSION "\n"_s} << QString();
        // Usage errors end with code 2, print nothing on standard output and a two-line message on
        // standard error that must match exactly.
        QTest::newRow("unknown option") << QStringList {u"--cartela"_s, u"/tmp"_s} << 2 << QStringList()
                                        << u"orvalda: opzione sconosciuta: --cartela\n"
                                           u"Usare \"orvalda --help\" per l'elenco delle opzioni.\n"_s;
        QTest::newRow("folder missing") << QStringList {u"--cartella"_s} << 2 << QStringList()
                                        << u"orvalda: l'opzione --cartella richiede il nome di una cartella\n"
                                           u"Usare \"orvalda --help\" per l'elenco delle opzioni.\n"_s;
        // A bare word that is not an option is refused, not taken as a file to open.
        QTest::newRow("stray argument") << QStringList {u"archivio.pro"_s} << 2 << QStringList()
                                        << u"orvalda: argomento non previsto: archivio.pro\n"
                                           u"Usare \"orvalda --help\" per l'elenco delle opzioni.\n"_s;
    }

    void programAnswersWithoutADisplay()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, codice);
        QFETCH(QStringList, uscita);
        QFETCH(QString, errore);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A window would need this display, which does not exist.
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"DISPLAY"_s, u":97"_s);
        // With xcb forced, an unused DISPLAY and no Wayland display name, the program cannot open
        // a window here, so each row passes only if its path never reaches one.
        env.remove(u"WAYLAND_DISPLAY"_s);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORVALDA_PROGRAMMA), argomenti);
        // Twenty seconds at most, so a program that hangs fails here instead of blocking the run.
        QVERIFY(p.waitForFinished(20000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), codice);
        QCOMPARE(err, errore);
        // Rows with no expected pieces require standard output to be completely empty.
        if (uscita.isEmpty())
            QCOMPARE(out, QString());
        // On a missing piece the failure message shows the piece, a separator and then the whole
        // output.
        for (const QString &pezzo : uscita)
            QVERIFY2(out.contains(pezzo), qPrintable(pezzo + u"\n---\n"_s + out));
        // Printed within 80 columns, as a terminal shows it.
        for (const QString &riga : out.split(u'\n'))
            QVERIFY2(riga.size() <= 80, qPrintable(riga));
    }

    // Qt's own options go on to Qt, with one dash or two, a value apart or after "=".
    void qtOptionsAndTheFolderStart_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<bool>("avvia");
        QTest::newRow("none") << QStringList {} << true;
        QTest::newRow("--cartella DIR") << QStringList {u"--cartella"_s, u"/srv/ufficio"_s} << true;
        // --cartella=DIR works like the two-word form, but --cartella= with nothing after the sign
        // is an error.
        QTest::newRow("--cartella=DIR") << QStringList {u"--cartella=/srv/ufficio"_s} << true;
        QTest::newRow("--cartella=") << QStringList {u"--cartella="_s} << false;
        // Qt options such as -platform, --style and -reverse lead to a start; -platform with no
        // value and the unknown -x do not.
        QTest::newRow("-platform offscreen") << QStringList {u"-platform"_s, u"offscreen"_s} << true;
        QTest::newRow("--style=fusion") << QStringList {u"--style=fusion"_s} << true;
        QTest::newRow("-reverse") << QStringList {u"-reverse"_s} << true;
        QTest::newRow("-platform without value") << QStringList {u"-platform"_s} << false;
        QTest::newRow("-x") << QStringList {u"-x"_s} << false;
    }

    void qtOptionsAndTheFolderStart()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(bool, avvia);
        // Esamina takes the whole argv, so the program name goes in front as element zero.
        const RigaDiComando::Esito e = RigaDiComando::Esamina(QStringList {u"orvalda"_s} + argomenti);
        // Together the two comparisons require the action to be exactly one of Avvia and Errore,
        // so any other action fails every row.
        QCOMPARE(e.azione == Azione::Avvia, avvia);
        QCOMPARE(e.azione == Azione::Errore, !avvia);
    }
};

QTEST_GUILESS_MAIN(TstRigaComando)
#include "tst_rigacomando.moc"
