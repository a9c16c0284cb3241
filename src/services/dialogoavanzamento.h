#pragma once

#include "common/avanzamento.h"

#include <QString>
#include <memory>

class QWidget;

// The progress of long work on screen: a modal progress dialog with "Annulla" that appears only
// once the work has lasted about half a second, so that quick work shows nothing. Its text is
// the caller's: "%1" stands for the steps done and "%2" for the total ("Esportazione: riga %1 di
// %2"); a text without them is shown as it is. The work reports every step it likes: the dialog
// is redrawn, and the screen kept alive, at most every 50 ms.
//
// Runs on the user-interface thread, in the thread of the work. While the dialog is on screen
// the events of the program are handled between steps, so the work must leave its data alone to
// other handlers (the dialog's modality keeps the user out of every other window).
class DialogoAvanzamento final : public Avanzamento
{
public:
    DialogoAvanzamento(QWidget *parent, const QString &formato, bool annullabile = true);
    ~DialogoAvanzamento() override;
    Q_DISABLE_COPY_MOVE(DialogoAvanzamento)

    void Avanza(qint64 n, qint64 totale) override;
    bool Annullato() const override;

    // Hides the dialog; the work is over.
    void Chiudi();

    // How long the work runs before the dialog appears (500 ms); tests make it 0.
    static void ImpostaAttesaPerProve(int millisecondi);

private:
    class Vista;
    std::unique_ptr<Vista> m_vista;
    AvanzamentoCadenzato m_cadenza;
};
