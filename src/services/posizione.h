#pragma once

class QWidget;

// Where the fixed dialogs stand when they open. Call from the window's first (non-spontaneous)
// show event, once its size is known.

// Centred on the available area of the screen the window (or its caller) is on.
void CentraSulloSchermo(QWidget *finestra);

// Centred on the window of `chiamante`; on the screen when there is no caller.
void CentraSulChiamante(QWidget *finestra, const QWidget *chiamante);
