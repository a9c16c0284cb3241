#pragma once

#include <QSize>

class QDialog;
class QEvent;
class QObject;
class QWidget;

// The photo area of the full-screen viewers: the primary screen less 60 across and 90 down.
QSize AreaFoto();

// Sizes `pannello` and the picture in it to the photo area, with the picture filling the panel.
void DimensionaAreaFoto(QWidget *pannello, QWidget *foto);

// Keeps `pannello` centred in its window.
void CentraPannello(QWidget *pannello);

// Common set-up of a full-screen viewer: maximised, with `dialogo` watching the picture and the
// panel around it so that a click on either ends the viewer.
void PreparaVisore(QDialog *dialogo, QWidget *pannello, QWidget *foto);

// True when `event` is a left click released on the picture or the panel around it.
bool ClicSulVisore(const QObject *watched, const QEvent *event, const QWidget *pannello, const QWidget *foto);
