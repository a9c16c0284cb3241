#include "access/password.h"
#include "archive/archiviodipendenti.h"
#include "common/cartelle.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// The Debian package as a distribution and a new user meet it: it is made by CPack from the
// built program, passes the distribution's checks, and once unpacked the installed orvalda keeps
// its data where the user's settings, the first-start dialog or --cartella say, never beside
// itself. The installed program is driven by the plugin in guidapacchetto.cpp.
class TstPacchetto : public QObject
{
    Q_OBJECT

    QTemporaryDir m_lavoro;
    QString m_deb;
    QString m_radice;

    struct Uscita
    {
        int codice = -1;
        QString testo;
    };

    static Uscita Esegui(const QString &programma, const QStringList &argomenti,
        const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment(), int attesa = 120000)
    {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programma, argomenti);
        if (!p.waitForFinished(attesa)) {
            p.kill();
            p.waitForFinished();
            return {-1, u"did not finish: "_s + QString::fromLocal8Bit(p.readAll())};
        }
        return {
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
    }

    static QString Strumento(const QString &nome)
    {
        const QString p = QStandardPaths::findExecutable(nome);
        if (p.isEmpty())
            qFatal("%s is missing: run scripts/setup", qPrintable(nome));
        return p;
    }

    QString NellaRadice(const QString &nome) const { return QDir(m_radice).filePath(nome); }

    // Starts the unpacked orvalda offscreen for one user (a home of its own) with the driver;
    // returns the line the driver wrote.
    QString Avvia(const QString &casa, const QString &compito, const QStringList &argomenti = {},
        const QString &programma = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &v : {u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"ORVALDA_CARTELLA"_s,
                 u"QT_PLUGIN_PATH"_s, u"LD_LIBRARY_PATH"_s})
            env.remove(v);
        env.insert(u"HOME"_s, casa);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"QT_PLUGIN_PATH"_s, QStringLiteral(ORVALDA_PLUGIN_GUIDA));
        env.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"orvaldaguida"_s);
        env.insert(u"ORVALDA_GUIDA"_s, compito);
        env.insert(u"ORVALDA_GUIDA_PASSWORD"_s, PasswordPrimoAccesso());
        const QString esito = m_lavoro.filePath(u"esito.txt"_s);
        QFile::remove(esito);
        env.insert(u"ORVALDA_GUIDA_ESITO"_s, esito);
        const Uscita u = Esegui(
            programma.isEmpty() ? NellaRadice(u"usr/bin/orvalda"_s) : programma, argomenti, env, 60000);
        if (u.codice != 0)
            qWarning("orvalda ended with %d: %s", u.codice, qPrintable(u.testo));
        QFile f(esito);
        if (!f.open(QIODevice::ReadOnly))
            return u"no answer; output: "_s + u.testo;
        return QString::fromUtf8(f.readAll()).trimmed();
    }

    static QStringList File(const QString &cartella)
    {
        QStringList nomi;
        QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            nomi.append(QDir(cartella).relativeFilePath(it.next()));
        nomi.sort();
        return nomi;
    }

    static std::optional<TSchedaDipendente> PrimaScheda(const QString &cartella)
    {
        Cartelle::ImpostaPerProve(cartella);
        ArchivioDipendenti archivio;
        auto s = archivio.LeggiScheda(1);
        Cartelle::ImpostaPerProve(QString());
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_lavoro.isValid());
        // The package of the program already built, as scripts/package makes it.
        const Uscita cpack = Esegui(QStringLiteral(ORVALDA_CPACK),
            {u"-G"_s, u"DEB"_s, u"-B"_s, m_lavoro.path(), u"--config"_s,
                QStringLiteral(ORVALDA_BUILD_DIR "/CPackConfig.cmake")});
        QVERIFY2(cpack.codice == 0, qPrintable(cpack.testo));
        m_deb = m_lavoro.filePath(u"orvalda_" ORVALDA_VERSION "_amd64.deb"_s);
        QVERIFY2(QFileInfo::exists(m_deb), qPrintable(cpack.testo));
        qInfo("package %s: %lld bytes", qPrintable(QFileInfo(m_deb).fileName()), QFileInfo(m_deb).size());

        m_radice = m_lavoro.filePath(u"radice"_s);
        const Uscita x = Esegui(Strumento(u"dpkg-deb"_s), {u"-x"_s, m_deb, m_radice});
        QVERIFY2(x.codice == 0, qPrintable(x.testo));
    }

    void controlFields()
    {
        auto campo = [this](const QString &nome) {
            return Esegui(Strumento(u"dpkg-deb"_s), {u"-f"_s, m_deb, nome}).testo.trimmed();
        };
        QCOMPARE(campo(u"Package"_s), u"orvalda"_s);
        QCOMPARE(campo(u"Architecture"_s), u"amd64"_s);
        // Dependencies come from the libraries the program links, and those it loads when first
        // used (the ZIP and the spreadsheet libraries).
        const QString dipende = campo(u"Depends"_s);
        for (const QString &lib : {u"libqt6widgets6"_s, u"libqt6multimedia6"_s, u"libqt6svg6"_s, u"libc6"_s,
                 u"libzip4"_s, u"libxlsxwriter4"_s})
            QVERIFY2(dipende.contains(lib), qPrintable(dipende));
        const QString raccomanda = campo(u"Recommends"_s);
        for (const QString &p : {u"gstreamer1.0-plugins-good"_s, u"gstreamer1.0-plugins-base"_s})
            QVERIFY2(raccomanda.contains(p), qPrintable(raccomanda));
    }

    void contents_data()
    {
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QSize>("lato");
        QTest::newRow("program") << u"usr/bin/orvalda"_s << QSize();
        QTest::newRow("webcam module")
            << QStringLiteral("usr/" ORVALDA_MODULI "/orvalda_webcam.so") << QSize();
        QTest::newRow("manual") << u"usr/share/orvalda/Guida.pdf"_s << QSize();
        QTest::newRow("menu entry") << u"usr/share/applications/it.orvalda.Orvalda.desktop"_s << QSize();
        QTest::newRow("metainfo") << u"usr/share/metainfo/it.orvalda.Orvalda.metainfo.xml"_s << QSize();
        QTest::newRow("manual page") << u"usr/share/man/man1/orvalda.1.gz"_s << QSize();
        QTest::newRow("copyright") << u"usr/share/doc/orvalda/copyright"_s << QSize();
        QTest::newRow("scalable icon")
            << u"usr/share/icons/hicolor/scalable/apps/orvalda.svg"_s << QSize(368, 368);
        QTest::newRow("48 icon") << u"usr/share/icons/hicolor/48x48/apps/orvalda.png"_s << QSize(48, 48);
        QTest::newRow("256 icon") << u"usr/share/icons/hicolor/256x256/apps/orvalda.png"_s << QSize(256, 256);
        QTest::newRow("card picture") << u"usr/share/orvalda/screenshots/scheda.png"_s << QSize(1016, 713);
    }

    void contents()
    {
        QFETCH(QString, percorso);
        QFETCH(QSize, lato);
        QVERIFY2(QFileInfo(NellaRadice(percorso)).isFile(), qPrintable(percorso));
        if (lato.isValid()) {
            const QImage immagine(NellaRadice(percorso));
            QCOMPARE(immagine.size(), lato);
            // Drawn, not blank.
            QVERIFY(immagine.pixelColor(lato.width() / 2, lato.height() / 2).alpha() > 0);
        }
    }

    void nothingButTheProgramInBin()
    {
        QCOMPARE(File(NellaRadice(u"usr/bin"_s)), QStringList {u"orvalda"_s});
    }

    void distributionChecks()
    {
        const Uscita desktop = Esegui(Strumento(u"desktop-file-validate"_s),
            {NellaRadice(u"usr/share/applications/it.orvalda.Orvalda.desktop"_s)});
        QVERIFY2(desktop.codice == 0 && desktop.testo.trimmed().isEmpty(), qPrintable(desktop.testo));

        const Uscita appstream = Esegui(Strumento(u"appstreamcli"_s),
            {u"validate"_s, u"--no-net"_s,
                NellaRadice(u"usr/share/metainfo/it.orvalda.Orvalda.metainfo.xml"_s)});
        QVERIFY2(appstream.codice == 0, qPrintable(appstream.testo));

        const Uscita lintian = Esegui(
            Strumento(u"lintian"_s), {u"--pedantic"_s, u"-I"_s, u"--tag-display-limit"_s, u"0"_s, m_deb});
        qInfo("lintian:\n%s", qPrintable(lintian.testo));
        const QStringList righe = lintian.testo.split(u'\n');
        const QStringList errori = righe.filter(QRegularExpression(u"^E: "_s));
        QVERIFY2(errori.isEmpty(), qPrintable(lintian.testo));
        // Without the compiler's .comment notes, and built with Debian's hardening flags.
        const QStringList sezioni = righe.filter(QRegularExpression(u"binary-has-unneeded-section"_s));
        QVERIFY2(sezioni.isEmpty(), qPrintable(sezioni.join(u'\n')));
        const QStringList indurimento = righe.filter(QRegularExpression(u"hardening-"_s));
        if (ORVALDA_HARDENING_ATTIVO)
            QVERIFY2(indurimento.isEmpty(), qPrintable(indurimento.join(u'\n')));
        else
            qInfo("this build was configured with ORVALDA_HARDENING=OFF: hardening not checked");
    }

    // The manual page at any terminal width: no word is hyphenated, so no option or variable
    // name breaks across lines.
    void manualPageKeepsNamesWhole_data()
    {
        QTest::addColumn<int>("colonne");
        for (int colonne : {40, 60, 80, 100})
            QTest::newRow(qPrintable(QString::number(colonne))) << colonne;
    }

    void manualPageKeepsNamesWhole()
    {
        QFETCH(int, colonne);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"MANWIDTH"_s, QString::number(colonne));
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        const Uscita man
            = Esegui(Strumento(u"man"_s), {u"-l"_s, NellaRadice(u"usr/share/man/man1/orvalda.1.gz"_s)}, env);
        QCOMPARE(man.codice, 0);
        QVERIFY(man.testo.contains(u"ORVALDA_CARTELLA"_s));
        const QStringList righe = man.testo.split(u'\n');
        for (const QString &riga : righe)
            QVERIFY2(!riga.endsWith(u'-') && !riga.endsWith(QChar(0x2010)), qPrintable(riga));
    }

    // A new user whose settings name a folder that does not exist yet: the program makes it with
    // the first-access password, saves a card there, and writes nothing beside itself or in the
    // proposed folder.
    void folderFromTheSettings()
    {
        const QString casa = m_lavoro.filePath(u"casa-impostazioni"_s);
        const QString ufficio = m_lavoro.filePath(u"condivisa/ufficio"_s);
        QVERIFY(QDir().mkpath(casa + u"/.config/Orvalda"_s));
        {
            QSettings ini(casa + u"/.config/Orvalda/Orvalda.ini"_s, QSettings::IniFormat);
            ini.setValue(u"Dati/Cartella"_s, ufficio);
        }
        QCOMPARE(Avvia(casa, u"salva"_s), u"salvata;1;La scheda corrente è stata inserita in archivio."_s);
        const auto scheda = PrimaScheda(ufficio);
        QVERIFY(scheda);
        QCOMPARE(scheda->Dipendente, u"ROSSI MARIA"_s);
        QCOMPARE(scheda->CodFisc, u"RSSMRA85C52A944U"_s);
        QCOMPARE(LeggiPassword(ufficio + u"/unins000.dll"_s), PasswordPrimoAccesso());
        QVERIFY(!QFileInfo::exists(casa + u"/.local/share/Orvalda"_s));
        nothingButTheProgramInBin();
    }

    // No settings: the first-start dialog proposes the user's data folder, which is made and
    // saved; the next start goes straight to it and reads the card saved there.
    void firstStartInTheUsersFolder()
    {
        const QString casa = m_lavoro.filePath(u"casa-nuova"_s);
        QVERIFY(QDir().mkpath(casa));
        QCOMPARE(Avvia(casa, u"salva"_s), u"salvata;1;La scheda corrente è stata inserita in archivio."_s);
        const QString proposta = casa + u"/.local/share/Orvalda"_s;
        QCOMPARE(PrimaScheda(proposta)->Dipendente, u"ROSSI MARIA"_s);
        const QSettings ini(casa + u"/.config/Orvalda/Orvalda.ini"_s, QSettings::IniFormat);
        QCOMPARE(ini.value(u"Dati/Cartella"_s).toString(), proposta);
        QCOMPARE(Avvia(casa, u"leggi"_s), u"letta;1;ROSSI MARIA"_s);
        nothingButTheProgramInBin();
    }

    // A second PC pointed at the first one's folder on the command line sees the same card file.
    void folderOnTheCommandLine()
    {
        const QString casa = m_lavoro.filePath(u"casa-riga"_s);
        QVERIFY(QDir().mkpath(casa));
        const QString ufficio = m_lavoro.filePath(u"condivisa/ufficio"_s);
        QVERIFY(PrimaScheda(ufficio));
        QCOMPARE(Avvia(casa, u"leggi"_s, {u"--cartella"_s, ufficio}), u"letta;1;ROSSI MARIA"_s);
        // Nothing was saved for the next start, and no folder of the user's was made.
        QVERIFY(!QFileInfo::exists(casa + u"/.config/Orvalda"_s));
        QVERIFY(!QFileInfo::exists(casa + u"/.local/share/Orvalda"_s));
    }

    // A copy run from a folder that holds its data (a USB stick) keeps everything beside itself,
    // whatever the user's settings say.
    // The webcam screen is not linked into the program: the installed program finds its module
    // and opens the screen from the card.
    void webcamFromItsModule()
    {
        const QString casa = m_lavoro.filePath(u"casa-webcam"_s);
        QVERIFY(QDir().mkpath(casa));
        QCOMPARE(Avvia(casa, u"webcam"_s), u"webcam;TfrmWebCam; Cattura foto con webcam"_s);
    }

    void portableFolder()
    {
        const QString chiavetta = m_lavoro.filePath(u"chiavetta"_s);
        QVERIFY(QDir().mkpath(chiavetta));
        QVERIFY(QFile::copy(NellaRadice(u"usr/bin/orvalda"_s), chiavetta + u"/orvalda"_s));
        QVERIFY(ScriviPassword(chiavetta + u"/unins000.dll"_s, PasswordPrimoAccesso()));
        const QString casa = m_lavoro.filePath(u"casa-chiavetta"_s);
        const QString altrove = m_lavoro.filePath(u"altrove"_s);
        QVERIFY(QDir().mkpath(casa + u"/.config/Orvalda"_s));
        {
            QSettings ini(casa + u"/.config/Orvalda/Orvalda.ini"_s, QSettings::IniFormat);
            ini.setValue(u"Dati/Cartella"_s, altrove);
        }
        QCOMPARE(Avvia(casa, u"salva"_s, {}, chiavetta + u"/orvalda"_s),
            u"salvata;1;La scheda corrente è stata inserita in archivio."_s);
        QCOMPARE(PrimaScheda(chiavetta)->Dipendente, u"ROSSI MARIA"_s);
        QVERIFY(!QFileInfo::exists(altrove));
    }
};

QTEST_GUILESS_MAIN(TstPacchetto)
#include "tst_pacchetto.moc"
