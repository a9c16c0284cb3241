#pragma once

class QDialog;

// Enter presses a push button of `schermo` only while that button has the focus; Enter anywhere
// else does what the focused control makes of it, and nothing more. A dialog would otherwise make
// its first auto-default button a hidden default that Enter on a list or a label presses.
// Buttons added after this call are covered too (they are looked at each time the screen is shown).
void InvioSoloSulPulsante(QDialog *schermo);

class QWidget;

// Makes `w` a place where the program parks the focus: out of the Tab chain and hidden from
// screen readers (they are not sent to it when it takes the focus), while setFocus() still gives
// it the focus.
void PuntoDiAppoggio(QWidget *w);
