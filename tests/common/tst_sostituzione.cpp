/*
 * Checks that the program's saves reach the disk whole: an observer on FileNativo records each
 * operation of a save, and VociNonSalvate checks that every folder entry made, renamed or removed
 * is followed by a sync of its folder. Other tests drive Sostituzione directly through Apri,
 * Scrivi and Conferma, and check that old temporary files are cleared at the next save and that
 * names up to 255 bytes are replaced. init points the program's folders at a fresh temporary
 * folder for each test; cleanup clears the observer before that folder goes.
 */
#include "access/password.h"
#include "card/allegati.h"
#include "common/cartelle.h"
#include "common/filenativo.h"
#include "common/sostituzione.h"
#include "photo/fotoscheda.h"
#include "register/registrolavori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utime.h>

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;
using Operazione = FileNativo::Operazione;

namespace {

// Normalises a path lexically so that differently spelt paths compare as equal strings, e.g.
// /t/a/../b becomes /t/b.
QString Nome(const fs::path &p)
{
    return QString::fromStdString(fs::absolute(p).lexically_normal().string());
}

// The folder holding an entry: the folder whose sync records that entry's creation, rename or
// removal.
QString Sopra(const fs::path &p)
{
    return Nome(fs::absolute(p).lexically_normal().parent_path());
}

// The entries a save made or changed that no sync of their folder followed.
QStringList VociNonSalvate(const std::vector<Operazione> &ops)
{
    // Folders still owing a sync; a sync removes every pending mention of its folder at once and
    // counts only for changes listed before it, e.g. renaming /t/x.tmp to /t/x adds /t twice and
    // one later sync of /t clears both.
    QStringList sospese;
    for (const Operazione &op : ops) {
        switch (op.tipo) {
        case Operazione::Tipo::Apertura:
            // Opening an existing file changes no folder entry.
            if (op.crea)
                sospese << Sopra(op.percorso);
            break;
        case Operazione::Tipo::Rinomina:
            sospese << Sopra(op.percorso) << Sopra(op.destinazione);
            break;
        case Operazione::Tipo::Rimozione:
        // A new folder is pending in its parent, not in itself.
        case Operazione::Tipo::NuovaCartella:
            sospese << Sopra(op.percorso);
            break;
        case Operazione::Tipo::SincronizzazioneCartella:
            sospese.removeAll(Nome(op.percorso));
            break;
        default:
            break;
        }
    }
    return sospese;
}

void Scrivi(const QString &path, const QByteArray &dati)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

void Invecchia(const QString &path, int secondi)
{
    const QByteArray nome = QFile::encodeName(path);
    const time_t quando = time(nullptr) - secondi;
    const utimbuf tempi {quando, quando};
    QCOMPARE(::utime(nome.constData(), &tempi), 0);
}

QImage Foto(Qt::GlobalColor colore)
{
    QImage f(20, 10, QImage::Format_RGB32);
    f.fill(colore);
    return f;
}

} // namespace

class TstSostituzione : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh data folder; origine.pdf is the source the attachment save copies.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        Cartelle::ImpostaPerProve(m_dir->path());
        Scrivi(m_dir->filePath(u"origine.pdf"_s), "documento");
    }

    void cleanup()
    {
        // The observer lambdas hold references to locals of a test; clearing here covers a test
        // that stopped at a failed check before clearing it itself.
        FileNativo::ImpostaOsservatore({});
        m_dir.reset();
    }

    void savesReachTheDiskWhole_data()
    {
        QTest::addColumn<QString>("salvataggio");
        QTest::addColumn<QString>("file");
        QTest::newRow("password") << u"password"_s << u"unins000.dll"_s;
        QTest::newRow("photo, folder made") << u"foto"_s << u"Anagrafica/Scheda_Dipendente_3.jpg"_s;
        QTest::newRow("attachment, folder made") << u"allegato"_s << u"Documenti_Allegati/contratto.pdf"_s;
        QTest::newRow("first register entry, folder made")
            << u"registro"_s << u"Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s;
    }

    // Every folder made, every file made or renamed, is followed by a sync of its folder before
    // the save returns, for each of two saves (the first makes the folder, the second replaces
    // the file).
    void savesReachTheDiskWhole()
    {
        QFETCH(QString, salvataggio);
        QFETCH(QString, file);
        // volta tells the two rounds apart: the password and photo get new content each time, and
        // the register gains one more entry.
        const std::function<bool(int)> salva = [&](int volta) {
            if (salvataggio == u"password"_s)
                return ScriviPassword(u"NUOVA%1"_s.arg(volta));
            if (salvataggio == u"foto"_s)
                return FotoScheda::Scrivi(u"3"_s, Foto(volta == 1 ? Qt::red : Qt::blue));
            if (salvataggio == u"allegato"_s)
                return Allegati::Copia(m_dir->filePath(u"origine.pdf"_s), u"contratto.pdf"_s);
            const auto percorso = RegistroLavori::PercorsoPer(u"RSSMRA80A01H501U"_s);
            TSchedaLavoro v;
            v.Data = u"01/02/2024"_s;
            v.TotOre = u"8"_s;
            return percorso && RegistroLavori(*percorso).Aggiungi(v).has_value();
        };
        const QString cartella = QFileInfo(m_dir->filePath(file)).absolutePath();
        for (int volta = 1; volta <= 2; ++volta) {
            // Taken before the save: true only in the first round for saves whose folder does not
            // exist yet; the password file sits in the data folder itself, so it is never new.
            const bool nuova = !QFileInfo::exists(cartella);
            std::vector<Operazione> ops;
            FileNativo::ImpostaOsservatore([&](const Operazione &op) { ops.push_back(op); });
            QVERIFY(salva(volta));
            FileNativo::ImpostaOsservatore({});
            QVERIFY(!ops.empty());
            // An empty list means every entry change was followed by a sync of its folder.
            QCOMPARE(VociNonSalvate(ops), QStringList());
            // A folder the save made was made where it is synced into its parent.
            const bool fatta = std::any_of(ops.begin(), ops.end(), [&](const Operazione &op) {
                return op.tipo == Operazione::Tipo::NuovaCartella && Nome(op.percorso) == cartella;
            });
            QCOMPARE(fatta, nuova);
            QVERIFY(QFile::exists(m_dir->filePath(file)));
        }
        // Nothing but the file itself is left beside it.
        const QFileInfo info(m_dir->filePath(file));
        // No file named after the saved one with a further suffix is left, such as a temporary
        // copy.
        QCOMPARE(QDir(info.absolutePath()).entryList({info.fileName() + u".*"_s}, QDir::Files | QDir::Hidden),
            QStringList());
    }

    void leftoverTemporaryFilesGoAtTheNextSave_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("eta");
        QTest::addColumn<bool>("resta");
        // EtaAbbandono in whole seconds; the rows' ages lie just above and below it.
        const int limite = int(std::chrono::seconds(Sostituzione::EtaAbbandono).count());
        // Only the saved file's name plus .salvataggio- plus exactly six characters, older than
        // the limit, is expected to go, e.g. limite + 5 goes while limite - 60 stays.
        QTest::newRow("left by a stopped save")
            << u"unins000.dll.salvataggio-Ab3dE9"_s << limite + 60 << false;
        QTest::newRow("just over the age") << u"unins000.dll.salvataggio-000000"_s << limite + 5 << false;
        QTest::newRow("another computer's save under way")
            << u"unins000.dll.salvataggio-Ab3dE9"_s << limite - 60 << true;
        QTest::newRow("not our name: five letters")
            << u"unins000.dll.salvataggio-Ab3dE"_s << limite + 60 << true;
        QTest::newRow("not our name: seven letters")
            << u"unins000.dll.salvataggio-Ab3dE9x"_s << limite + 60 << true;
        QTest::newRow("a user's file") << u"unins000.dll.backup"_s << limite + 60 << true;
    }

    void leftoverTemporaryFilesGoAtTheNextSave()
    {
        QFETCH(QString, nome);
        QFETCH(int, eta);
        QFETCH(bool, resta);
        const QString percorso = m_dir->filePath(nome);
        Scrivi(percorso, "vecchia password");
        Invecchia(percorso, eta);
        // The password save is what removes the old file; reading the password back shows the
        // cleanup left the save intact.
        QVERIFY(ScriviPassword(u"NUOVA"_s));
        QCOMPARE(QFile::exists(percorso), resta);
        QCOMPARE(LeggiPassword(), std::optional<QString>(u"NUOVA"_s));
    }

    void replacementKeepsOldContentUntilConfirmed()
    {
        const QString percorso = m_dir->filePath(u"unins000.dll"_s);
        Scrivi(percorso, "vecchio");
        {
            // Until Conferma the target keeps its old bytes even after Scrivi.
            Sostituzione s(percorso);
            QVERIFY(s.Apri());
            QVERIFY(s.Scrivi("nuovo contenuto"));
            QFile vecchio(percorso);
            QVERIFY(vecchio.open(QIODevice::ReadOnly));
            QCOMPARE(vecchio.readAll(), QByteArray("vecchio"));
            // Not confirmed: the temporary file goes with the object.
        }
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("vecchio"));
        QCOMPARE(
            QDir(m_dir->path()).entryList({u"unins000.dll.*"_s}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A name as long as the system allows still gets its temporary file beside it: the temporary
    // name is shortened, not the saved one.
    void longestNamesAreReplaced_data()
    {
        QTest::addColumn<QString>("nome");
        // UTF-8 byte lengths: 232 + 4 = 236, 233 + 4 = 237 and 251 + 4 = 255, the most a name may
        // take.
        QTest::newRow("236 bytes") << QString(232, u'a') + u".pdf"_s;
        QTest::newRow("237 bytes") << QString(233, u'a') + u".pdf"_s;
        QTest::newRow("255 bytes") << QString(251, u'b') + u".pdf"_s;
        // 125 two-byte letters plus .txt make 254 bytes; 60 + 47 four-byte characters + 4 make
        // 252.
        QTest::newRow("two-byte letters") << QString(125, QChar(0x0434)) + u".txt"_s;
        QTest::newRow("four-byte letters")
            << QString(60, u'x') + QString::fromUcs4(U"\U0001F600").repeated(47) + u".txt"_s;
    }

    void longestNamesAreReplaced()
    {
        QFETCH(QString, nome);
        QVERIFY(QFile::encodeName(nome).size() <= 255);
        const QString percorso = m_dir->filePath(nome);
        Scrivi(percorso, "vecchio");
        Sostituzione s(percorso);
        QVERIFY2(s.Apri(), qPrintable(s.Errore()));
        QVERIFY(s.Scrivi("nuovo"));
        QVERIFY2(s.Conferma(), qPrintable(s.Errore()));
        QFile f(percorso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("nuovo"));
        // Two files means no temporary copy remains beside the replaced one.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // and origine.pdf
    }

private:
    // Optional so that init can build a fresh temporary folder and cleanup can delete it between
    // tests.
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TstSostituzione)
#include "tst_sostituzione.moc"
