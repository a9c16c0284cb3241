#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <thread>
#include <xlsxwriter.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// The libraries loaded on first use, and the one they pull in.
const QStringList Tardive {u"libzip.so"_s, u"libxlsxwriter.so"_s, u"libcrypto.so"_s, u"libminizip.so"_s};

// The ones of Tardive that this process has mapped.
QStringList Caricate()
{
    QFile mappe(u"/proc/self/maps"_s);
    if (!mappe.open(QIODevice::ReadOnly))
        return {u"/proc/self/maps not readable"_s};
    const QString testo = QString::fromLocal8Bit(mappe.readAll());
    QStringList caricate;
    for (const QString &l : Tardive) {
        if (testo.contains(u'/' + l))
            caricate.append(l);
    }
    return caricate;
}

} // namespace

class TstCaricamentoTardivo : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing in this process has called the libraries yet.
    void loadedAtTheFirstCallFromAnyThread()
    {
        QCOMPARE(Caricate(), QStringList());
        // Two threads make the first calls at once; both get the real functions.
        const char *zip1 = nullptr, *zip2 = nullptr, *xlsx = nullptr;
        std::thread a([&] { zip1 = zip_libzip_version(); });
        std::thread b([&] {
            zip2 = zip_libzip_version();
            xlsx = lxw_version();
        });
        a.join();
        b.join();
        QCOMPARE(QByteArray(zip1), QByteArray(LIBZIP_VERSION));
        QCOMPARE(QByteArray(zip2), QByteArray(LIBZIP_VERSION));
        QCOMPARE(QByteArray(xlsx), QByteArray(LXW_VERSION));
        QCOMPARE(Caricate(),
            (QStringList {u"libzip.so"_s, u"libxlsxwriter.so"_s, u"libcrypto.so"_s, u"libminizip.so"_s}));
        // Later calls go straight through.
        QCOMPARE(QByteArray(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)),
            QByteArray("Memory error, failed to malloc() required memory."));
    }

    // The program itself does not ask the dynamic loader for them at start: someone linking one
    // of them directly would bring the cost back to every start.
    void programDoesNotNeedThemAtStart()
    {
        QProcess readelf;
        readelf.start(u"readelf"_s, {u"-d"_s, QStringLiteral(ORVALDA_PROGRAMMA)});
        QVERIFY(readelf.waitForFinished(30000));
        QCOMPARE(readelf.exitCode(), 0);
        const QString dinamica = QString::fromLocal8Bit(readelf.readAllStandardOutput());
        QVERIFY2(dinamica.contains(u"libQt6Core.so"_s), qPrintable(dinamica)); // read as it should be
        for (const QString &l : Tardive)
            QVERIFY2(!dinamica.contains(u'[' + l), qPrintable(l + u" is needed at start"_s));
    }
};

QTEST_GUILESS_MAIN(TstCaricamentoTardivo)
#include "tst_caricamentotardivo.moc"
