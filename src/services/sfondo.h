#pragma once

#include <QColor>

class QWidget;

// Paints a screen's background with the program's vertical gradient, steel blue at the top to
// white at the bottom unless other colours are given. One gradient spans the whole window at any
// size; the widgets on it show it through and never start one of their own. The painter lives as
// long as the screen.
void ImpostaSfondoSfumato(
    QWidget *schermata, const QColor &alto = QColor(70, 130, 180), const QColor &basso = Qt::white);
