/*
 * Forwards progress to the wrapped object at a fixed pace, measured by a monotonic timer started
 * in the constructor.
 */
#include "common/avanzamento.h"

AvanzamentoCadenzato::AvanzamentoCadenzato(Avanzamento *dentro, int intervalloMs)
    : m_dentro(dentro), m_intervalloNs(qint64(intervalloMs) * 1000000)
{
    m_orologio.start();
}

void AvanzamentoCadenzato::Avanza(qint64 n, qint64 totale)
{
    if (!m_dentro || m_annullato)
        return;
    const qint64 ora = m_orologio.nsecsElapsed();
    // A step passes when it is the first one, the last one (n >= totale), or the deadline has
    // come. With 50 ms, the next deadline is 50,000,000 ns after the step that passed.
    if (!m_primo && n < totale && ora < m_prossimo)
        return;
    m_primo = false;
    m_prossimo = ora + m_intervalloNs;
    m_dentro->Avanza(n, totale);
    m_annullato = m_dentro->Annullato();
}
