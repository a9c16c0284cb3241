/*
 * Runs the automatic copy of the data folder when the program ends, behind a progress dialog, but
 * only when the settings ask for it and name a folder.
 */
#include "backup/copiauscita.h"

#include "backup/copiasicurezza.h"
#include "backup/impostazionicopia.h"
#include "common/cartelle.h"
#include "services/dialogoavanzamento.h"
#include "services/messaggi.h"

using namespace Qt::StringLiterals;

void CopiaAllUscita(QWidget *parent)
{
    const ImpostazioniCopia impostazioni = ImpostazioniCopia::Leggi();
    if (!impostazioni.allUscita || impostazioni.cartella.trimmed().isEmpty())
        return;
    DialogoAvanzamento barra(parent, u"Copia di sicurezza automatica in corso..."_s);
    const auto esito = CopiaSicurezza::CopiaAutomatica(
        Cartelle::Dati(), impostazioni.cartella.trimmed(), QDateTime::currentDateTime(), &barra);
    barra.Chiudi();
    // Riuscito, NienteDaFare and Annullato pass in silence; only a failure or a lock held by
    // another computer is told, with its reason.
    if (esito.stato == CopiaSicurezza::Stato::Fallito || esito.stato == CopiaSicurezza::Stato::Occupato)
        Messaggi::Avviso(
            parent, u"La copia di sicurezza automatica non è stata creata.\r\n\r\n"_s + esito.motivo);
}
