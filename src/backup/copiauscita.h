#pragma once

class QWidget;

// The automatic copy made when the program ends, when the user asked for it in "Dati e copie di
// sicurezza": only when something changed, keeping the last ten. A failure is told in a warning.
void CopiaAllUscita(QWidget *parent);
