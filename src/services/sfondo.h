#pragma once

class QWidget;

// Fills a screen's background with the program's vertical gradient, steel blue at the top to
// white at the bottom, following the screen's size.
void ImpostaSfondoSfumato(QWidget *schermata);
