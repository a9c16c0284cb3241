#include "common/permessigruppo.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Two people of one office: their own user and group ids, and the office's group. No such user
// needs to exist: setpriv takes the numbers.
constexpr uid_t kAnna = 4101;
constexpr uid_t kBruno = 4102;
constexpr gid_t kUfficio = 4100;

struct Voce
{
    QString nome;
    gid_t gruppo;
    mode_t modo;
    bool cartella;
};

QList<Voce> Contenuto(const QString &cartella)
{
    QList<Voce> voci;
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        struct stat s;
        if (::lstat(QFile::encodeName(percorso).constData(), &s) == 0)
            voci.append(
                {percorso.mid(cartella.size() + 1), s.st_gid, mode_t(s.st_mode & 07777), S_ISDIR(s.st_mode)});
    }
    return voci;
}

} // namespace

// What the program makes in a data folder: group-writable in a folder a group shares, whatever the
// umask, and left to the umask in a private folder. Each save runs as another user id through
// setpriv, so the test needs root (scripts/run-tests runs as root).
class TstPermessiGruppo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_base;
    QString m_programma;
    QString m_documento;

    // The saves of one person, run as `utente` with the office's group and `umask`.
    bool Salva(const QString &cartella, uid_t utente, const QString &umask, const QString &nome)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_base.path());
        p.setProcessEnvironment(env);
        p.start(u"setpriv"_s,
            {u"--reuid=%1"_s.arg(utente), u"--regid=%1"_s.arg(utente), u"--groups=%1"_s.arg(kUfficio),
                u"--"_s, u"/bin/sh"_s, u"-c"_s, u"umask %1 && exec \"$0\" \"$@\""_s.arg(umask), m_programma,
                cartella, nome, m_documento});
        if (!p.waitForFinished(60000))
            return false;
        const QByteArray errore = p.readAllStandardError();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s as %u: %s", qPrintable(nome), unsigned(utente), errore.constData());
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("switching user ids needs root; scripts/run-tests runs as root");
        QVERIFY(m_base.isValid());
        // The other users reach the folders and the program through a folder they may enter.
        QVERIFY(::chmod(QFile::encodeName(m_base.path()).constData(), 0755) == 0);
        m_programma = m_base.filePath(u"salvataggi"_s);
        QVERIFY(QFile::copy(QStringLiteral(ORVALDA_SALVATAGGI), m_programma));
        QVERIFY(QFile::setPermissions(m_programma, QFile::permissions(m_programma) | QFile::ExeOther));
        m_documento = m_base.filePath(u"contratto.txt"_s);
        QFile d(m_documento);
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write("contratto\n");
        d.close();
        QVERIFY(QFile::setPermissions(m_documento, QFile::permissions(m_documento) | QFile::ReadOther));
    }

    void twoPeopleSaveInOneFolder_data()
    {
        QTest::addColumn<int>("modoCartella");
        QTest::addColumn<QString>("umask");
        QTest::addColumn<bool>("condivisa");
        QTest::newRow("shared 2775, umask 022") << 02775 << u"022"_s << true;
        QTest::newRow("shared 2775, umask 077") << 02775 << u"077"_s << true;
        // Without the set-group-ID bit the program gives what it makes the folder's group itself.
        QTest::newRow("shared 0775, umask 022") << 0775 << u"022"_s << true;
        QTest::newRow("private 0755") << 0755 << u"022"_s << false;
        QTest::newRow("private 0700") << 0700 << u"022"_s << false;
    }

    void twoPeopleSaveInOneFolder()
    {
        QFETCH(int, modoCartella);
        QFETCH(QString, umask);
        QFETCH(bool, condivisa);
        const QString cartella = m_base.filePath(QString::number(modoCartella, 8) + u'-' + umask);
        QVERIFY(QDir().mkdir(cartella));
        const QByteArray c = QFile::encodeName(cartella);
        // A shared folder belongs to the office's group; a private one to its one user.
        QVERIFY(::chown(c.constData(), condivisa ? 0 : kAnna, condivisa ? kUfficio : kAnna) == 0);
        QVERIFY(::chmod(c.constData(), mode_t(modoCartella)) == 0);

        QVERIFY(Salva(cartella, kAnna, umask, u"ANNA"_s));
        const QList<Voce> voci = Contenuto(cartella);
        QStringList nomi;
        for (const Voce &v : voci)
            nomi.append(v.nome);
        nomi.sort();
        QCOMPARE(nomi,
            QStringList(
                {u"Anagrafica"_s, u"Anagrafica/Scheda_Dipendente_1.jpg"_s, u"Archivio_Dipendenti.pro"_s,
                    u"Archivio_Lavori"_s, u"Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s,
                    u"Documenti_Allegati"_s, u"Documenti_Allegati/contratto.txt"_s, u"unins000.dll"_s}));

        const mode_t tolti = mode_t(umask.toUInt(nullptr, 8));
        for (const Voce &v : voci) {
            const mode_t pieno = v.cartella ? 0777 : 0666;
            mode_t atteso = pieno & ~tolti;
            if (condivisa) {
                atteso |= (atteso & 0700) >> 3;
                if (v.cartella && (modoCartella & 02000))
                    atteso |= 02000;
            }
            QVERIFY2(v.modo == atteso,
                qPrintable(u"%1: %2 instead of %3"_s.arg(
                    v.nome, QString::number(v.modo, 8), QString::number(atteso, 8))));
            QVERIFY2(v.gruppo == (condivisa ? kUfficio : kAnna), qPrintable(v.nome));
        }

        // The colleague saves over every file the first person made, and the first one again
        // over the colleague's.
        if (condivisa) {
            QVERIFY(Salva(cartella, kBruno, umask, u"BRUNO"_s));
            QVERIFY(Salva(cartella, kAnna, umask, u"ANNA"_s));
        }
    }

    // A folder everybody may write in (as /tmp) is no office's folder: what is made there keeps
    // the umask's rights.
    void everybodysFolderIsLeftAlone()
    {
        const QString cartella = m_base.filePath(u"aperta"_s);
        QVERIFY(QDir().mkdir(cartella));
        const QByteArray c = QFile::encodeName(cartella);
        QVERIFY(::chmod(c.constData(), 01777) == 0);
        const QString file = cartella + u"/nuovo"_s;
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        PermessiGruppo::Adatta(QFile::encodeName(file).toStdString());
        QCOMPARE(Contenuto(cartella).constFirst().modo, mode_t(0644));
    }
};

QTEST_GUILESS_MAIN(TstPermessiGruppo)
#include "tst_permessigruppo.moc"
