/*
 * Wraps a window-modal QProgressDialog scaled from 0 to 1000. The work is handed a callback that
 * moves the bar, processes pending events and reports whether "Annulla" was pressed.
 */
#include "backup/barraavanzamento.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

BarraAvanzamento::BarraAvanzamento(QWidget *parent, const QString &testo, bool annullabile)
    : m_dialogo(testo, annullabile ? u"Annulla"_s : QString(), 0, 1000, parent)
{
    m_dialogo.setObjectName(u"barraAvanzamento"_s);
    m_dialogo.setWindowTitle(u" Orvalda"_s);
    m_dialogo.setWindowModality(Qt::WindowModal);
    m_dialogo.setMinimumDuration(400);
    // Automatic reset and close are off so that reaching 1000 does not hide the dialog; Chiudi
    // does that.
    m_dialogo.setAutoReset(false);
    m_dialogo.setAutoClose(false);
    if (!annullabile)
        m_dialogo.setCancelButton(nullptr);
    m_dialogo.setValue(0);
}

CopiaSicurezza::Avanzamento BarraAvanzamento::Richiamo()
{
    return [this](double frazione) {
        // A fraction of 0.4567 becomes 456; fractions outside 0 to 1 are clamped to the ends of
        // the bar.
        const int valore = qBound(0, int(frazione * 1000), 1000);
        if (valore != m_dialogo.value())
            m_dialogo.setValue(valore);
        QCoreApplication::processEvents();
        return !m_dialogo.wasCanceled();
    };
}

void BarraAvanzamento::Chiudi()
{
    m_dialogo.reset();
    m_dialogo.hide();
}
