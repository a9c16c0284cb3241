/*
 * Warns after a save by comparing what Giornate::DelRegistro reads from the file when the object
 * is made with what it reads after the save, against the configured threshold.
 */
#include "summary/avvisolimite.h"

#include "common/datatesto.h"
#include "summary/impostazionilimite.h"
#include "summary/limitegiornate.h"

AvvisoLimite::AvvisoLimite(const QString &percorso) : m_percorso(percorso)
{
    const ImpostazioniLimite impostazioni = ImpostazioniLimite::Leggi();
    m_soglia = impostazioni.soglia;
    if (!impostazioni.esente)
        m_prima = Giornate::DelRegistro(percorso);
}

QString AvvisoLimite::DopoSalvataggio(const QString &dataVoce) const
{
    // An exempt setup, or a register that could not be read at construction, gives no warning; so
    // do an unreadable date or a failed second read.
    if (!m_prima)
        return QString();
    const std::optional<QDate> data = LeggiData(dataVoce);
    if (!data)
        return QString();
    const std::optional<std::vector<int>> dopo = Giornate::DelRegistro(m_percorso);
    if (!dopo)
        return QString();
    return Giornate::AvvisoDopoSalvataggio(*m_prima, *dopo, Giornate::DaData(*data), m_soglia);
}
