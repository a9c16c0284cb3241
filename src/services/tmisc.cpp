/*
 * Opens texts through the desktop, or hands them unchanged to a test recorder when one is set.
 */
#include "services/tmisc.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
TMisc::Registratore &Corrente()
{
    static TMisc::Registratore r;
    return r;
}
} // namespace

void TMisc::Open(const QString &sCommand)
{
    // The recorder sees the text with its quotes still on.
    if (Corrente()) {
        Corrente()(sCommand);
        return;
    }
    const QUrl url = Destinazione(sCommand);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

QUrl TMisc::Destinazione(const QString &sCommand)
{
    QString testo = sCommand;
    if (testo.size() >= 2 && testo.startsWith(u'"') && testo.endsWith(u'"'))
        testo = testo.mid(1, testo.size() - 2);
    // A text of just two quotes ends here as empty, giving an empty URL.
    if (testo.isEmpty())
        return QUrl();
    // A drive letter ("C:\...") would read as a one-letter scheme, so paths are recognised first.
    static const QRegularExpression schema(u"^[A-Za-z][A-Za-z0-9+.-]*:"_s);
    // For example, "/tmp/a.pdf" and "nota.txt" become file URLs, while "mailto:..." keeps its
    // scheme.
    if (QDir::isAbsolutePath(testo) || !schema.match(testo).hasMatch())
        return QUrl::fromLocalFile(testo);
    return QUrl(testo, QUrl::TolerantMode);
}

void TMisc::ImpostaRegistratore(Registratore r)
{
    Corrente() = std::move(r);
}
