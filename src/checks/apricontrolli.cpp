/*
 * Opens the card's check screens modally over the card, each a fresh dialog given the trimmed
 * field text; a codice fiscale text that ScegliControlloDaCodFisc classes as a partita IVA goes to
 * the partita IVA check instead.
 */
#include "checks/apricontrolli.h"

#include "checks/codicefiscale.h"
#include "checks/tfrmcodfisc.h"
#include "checks/tfrmiban.h"
#include "checks/tfrmpartitaiva.h"
#include "common/testo.h"

void ApriControlloCodFisc(QWidget *card, const QString &txtCodFisc)
{
    const QString testo = Trim(txtCodFisc);
    if (ScegliControlloDaCodFisc(testo) == ControlloDaCodFisc::PartitaIva) {
        // Trimming the text a second time inside changes nothing.
        ApriControlloPartitaIva(card, testo);
        return;
    }
    TfrmCodFisc dlg(card);
    dlg.ImpostaCodiceFiscale(testo);
    dlg.exec();
}

void ApriControlloIban(QWidget *card, const QString &txtIban)
{
    TfrmIban dlg(card);
    dlg.ImpostaIban(Trim(txtIban));
    dlg.exec();
}

void ApriControlloPartitaIva(QWidget *card, const QString &txtPartitaIva)
{
    TfrmPartitaIva dlg(card);
    dlg.ImpostaPartitaIva(Trim(txtPartitaIva));
    dlg.exec();
}
