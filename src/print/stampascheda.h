#pragma once

#include "archive/tschedadipendente.h"
#include "print/report.h"

#include <QImage>

// The employee card print: one A4 portrait page with the title bar, the photo and the 24 field
// boxes, filled from the card as it stands on screen.
namespace StampaScheda {

// The card template, unfilled.
Report Modello();

// Puts the photo and the card's 25 texts (trimmed) into the template, in the card's order, and
// prepares the page. Throws ErroreReport when an object is missing or the page cannot be laid out.
void Riempi(Report &report, const TSchedaDipendente &scheda, const QImage &foto);

} // namespace StampaScheda
