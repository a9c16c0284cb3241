#pragma once

// Reading printed PDFs back as a person would see them: the text of each page laid out by
// pdftotext -layout, the page size by pdfinfo, a page as a picture by pdftoppm.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

namespace Pdf {

// Keeps a copy of a printed file in $ORVALDA_GRAB_DIR when that variable is set, to look at.
inline void Conserva(const QString &pdf)
{
    const QString dir = qEnvironmentVariable("ORVALDA_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QString copia = QDir(dir).filePath(QFileInfo(pdf).fileName());
    QFile::remove(copia);
    QFile::copy(pdf, copia);
}

inline QString Esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One string a page, in page order.
inline QStringList Pagine(const QString &pdf)
{
    Conserva(pdf);
    const QString testo
        = Esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList pagine = testo.split(QChar(u'\f'));
    if (!pagine.isEmpty() && pagine.constLast().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

// The non-blank lines of a page's text, right blanks removed.
inline QStringList Righe(const QString &pagina)
{
    QStringList righe;
    for (QString r : pagina.split(QChar(u'\n'))) {
        while (!r.isEmpty() && r.back().isSpace())
            r.chop(1);
        if (!r.isEmpty())
            righe.append(r);
    }
    return righe;
}

// Page size in points (1/72 inch) of the first page.
inline QSizeF Formato(const QString &pdf)
{
    const QString info = Esegui(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

inline QString Caratteri(const QString &pdf)
{
    return Esegui(QStringLiteral("pdffonts"), {pdf});
}

// Page `n` (1-based) as a picture at `dpi` dots an inch.
inline QImage Immagine(const QString &pdf, int n, int dpi)
{
    Conserva(pdf);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("p"));
    Esegui(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
            QString::number(n), QStringLiteral("-l"), QString::number(n), QStringLiteral("-singlefile"), pdf,
            base});
    return QImage(base + QStringLiteral(".png"));
}

} // namespace Pdf
