/*
 * Gives DialogoScheda the preview's title, button text and artwork, the action that shows the
 * prepared card, and the text shown when that action fails.
 */
#include "print/tfrmanteprimadipendenti.h"

#include "print/stampareport.h"

using namespace Qt::StringLiterals;

TfrmAnteprimaDipendenti::TfrmAnteprimaDipendenti(QWidget *parent)
    : DialogoScheda(
        parent, u" Anteprima di stampa"_s, u"Mostra anteprima"_s, u":/print/decoro_anteprima.svg"_s)
{
    setObjectName(u"TfrmAnteprimaDipendenti"_s);
}

TfrmAnteprimaDipendenti::~TfrmAnteprimaDipendenti() = default;

bool TfrmAnteprimaDipendenti::Esegui(const Report &report)
{
    StampaReport::ShowReport(this, report);
    // Always true: ShowReport returns only when the preview is closed, and there is nothing to
    // cancel.
    return true;
}

QString TfrmAnteprimaDipendenti::TestoErrore() const
{
    return u"Attenzione: la visualizzazione dell'anteprima di stampa non è andata a buon fine.\n\r\n\r"
           u"Si consiglia di ridurre le dimensioni della foto."_s;
}
