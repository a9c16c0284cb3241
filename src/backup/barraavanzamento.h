#pragma once

#include "backup/copiasicurezza.h"

#include <QProgressDialog>

// The progress bar with "Annulla" of a long copy, check or restore. It appears only when the
// work lasts more than a moment; the work runs in the calling thread and keeps the screen alive
// through the callback.
class BarraAvanzamento
{
public:
    BarraAvanzamento(QWidget *parent, const QString &testo, bool annullabile = true);
    Q_DISABLE_COPY_MOVE(BarraAvanzamento)

    // The callback to hand to the work: moves the bar and returns false once "Annulla" is pressed.
    CopiaSicurezza::Avanzamento Richiamo();
    void Chiudi();

private:
    QProgressDialog m_dialogo;
};
