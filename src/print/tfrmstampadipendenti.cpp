/*
 * Gives DialogoScheda the print's title, button text and artwork, the action that prints the
 * prepared card, and the failure text.
 */
#include "print/tfrmstampadipendenti.h"

#include "print/stampareport.h"

using namespace Qt::StringLiterals;

TfrmStampaDipendenti::TfrmStampaDipendenti(QWidget *parent)
    : DialogoScheda(parent, u" Stampa documento"_s, u"Stampa"_s, u":/print/decoro_stampa.svg"_s)
{
    setObjectName(u"TfrmStampaDipendenti"_s);
}

TfrmStampaDipendenti::~TfrmStampaDipendenti() = default;

bool TfrmStampaDipendenti::Esegui(const Report &report)
{
    // False when the print dialog is cancelled or the printing is stopped. An ErroreReport thrown
    // by Print passes through to the caller.
    return StampaReport::Print(this, report);
}

QString TfrmStampaDipendenti::TestoErrore() const
{
    return u"Attenzione: la stampa della scheda non è andata a buon fine.\n\r\n\r"
           u"Si consiglia di ridurre le dimensioni della foto."_s;
}
