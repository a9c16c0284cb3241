/*
 * Checks that a card photo written through FotoScheda::Scrivi reads back through Leggi, and that a
 * write failing because the disk is full leaves the earlier photo byte for byte and no stray
 * files. Each test runs against a fresh temporary folder handed to Cartelle::ImpostaPerProve in
 * init and withdrawn in cleanup.
 */
#include "common/cartelle.h"
#include "photo/fotoscheda.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, which never equals real photo content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage Immagine(int lato, QColor colore)
{
    QImage i(lato, lato, QImage::Format_RGB32);
    i.fill(colore);
    return i;
}

} // namespace

class TstFotoScheda : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.emplace();
        Cartelle::ImpostaPerProve(m_dir->path());
    }

    void cleanup()
    {
        Cartelle::ImpostaPerProve(QString());
        m_dir.reset();
    }

    void writtenAndReadBack()
    {
        // Written under " 7 " and read under "7", so the test expects both keys to reach the same
        // photo.
        QVERIFY(FotoScheda::Scrivi(u" 7 "_s, Immagine(40, Qt::red)));
        const auto foto = FotoScheda::Leggi(u"7"_s);
        QVERIFY(foto);
        QCOMPARE(foto->size(), QSize(40, 40));
        // A threshold rather than an exact 255, because the stored file is a .jpg and its
        // compression may shift pixel values.
        QVERIFY(qRed(foto->pixel(20, 20)) > 200);
    }

    void fullDiskKeepsTheOldPhoto_data()
    {
        QTest::addColumn<int>("lato");
        // A small picture fits in the file's buffer and only fails when the buffer is written out.
        QTest::newRow("small picture") << 16;
        QTest::newRow("large picture") << 600;
    }

    void fullDiskKeepsTheOldPhoto()
    {
        QFETCH(int, lato);
        QVERIFY(FotoScheda::Scrivi(u"1"_s, Immagine(300, Qt::blue)));
        const QString percorso = FotoScheda::Percorso(u"1"_s);
        const QByteArray prima = Contenuto(percorso);
        // The old photo is well over the 64-byte limit set below, so a truncated rewrite would
        // show in the comparison.
        QVERIFY(prima.size() > 100);

        struct rlimit vecchio;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &vecchio), 0);
        // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of killing
        // the test process.
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit pieno = vecchio;
        pieno.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &pieno), 0);
        const bool scritto = FotoScheda::Scrivi(u"1"_s, Immagine(lato, Qt::green));
        // The limit and the signal handler are restored before any check, because a failed QVERIFY
        // returns early and would leave later tests unable to write.
        setrlimit(RLIMIT_FSIZE, &vecchio);
        std::signal(SIGXFSZ, segnale);

        QVERIFY(!scritto);
        QCOMPARE(Contenuto(percorso), prima);
        const QStringList resti = QDir(FotoScheda::Cartella()).entryList(QDir::Files);
        // Only the final photo file may remain; any temporary file left by the failed write would
        // show up here.
        QCOMPARE(resti, QStringList({u"Scheda_Dipendente_1.jpg"_s}));
    }

private:
    // Rebuilt in each init, so every test starts with an empty folder; resetting it in cleanup
    // deletes the folder.
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TstFotoScheda)
#include "tst_fotoscheda.moc"
