#pragma once

class QWidget;

// Where the dialogs stand when they open. Call from the window's first (non-spontaneous) show
// event, once its size is known. Every dialog goes through here, so all of them stand alike: the
// window's client area is centred, on the caller's client area or on the screen's available area.
// Title bars are left out on both sides, since a window manager may draw its frame only after the
// window is shown.

// Centred on the available area of the screen the window (or its caller) is on.
void CentraSulloSchermo(QWidget *finestra);

// Centred on the window of `chiamante`; on the screen when there is no caller.
void CentraSulChiamante(QWidget *finestra, const QWidget *chiamante);
