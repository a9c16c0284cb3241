#include "services/tmisc.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
TMisc::Registratore &Corrente()
{
    static TMisc::Registratore r;
    return r;
}
} // namespace

void TMisc::Open(const QString &sCommand)
{
    if (Corrente()) {
        Corrente()(sCommand);
        return;
    }
    QString testo = sCommand;
    testo.remove(u'"');
    if (testo.isEmpty())
        return;
    const bool indirizzo = testo.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
        || testo.contains(QLatin1String("://"));
    const QUrl url = indirizzo ? QUrl(testo, QUrl::TolerantMode) : QUrl::fromLocalFile(testo);
    QDesktopServices::openUrl(url);
}

void TMisc::ImpostaRegistratore(Registratore r)
{
    Corrente() = std::move(r);
}
