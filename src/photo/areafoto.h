#pragma once

#include <QSize>

class QWidget;

// The photo area of the full-screen viewers: the primary screen less 60 across and 90 down.
QSize AreaFoto();

// Sizes `pannello` and the picture in it to the photo area, with the picture filling the panel.
void DimensionaAreaFoto(QWidget *pannello, QWidget *foto);

// Keeps `pannello` centred in its window.
void CentraPannello(QWidget *pannello);
