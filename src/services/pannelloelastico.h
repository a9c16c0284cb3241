#pragma once

class QWidget;

// Lets a screen drawn at fixed coordinates on a centred panel use the whole of a larger window.
// The panel grows with the window (never below its designed size); `elastico`, the screen's list,
// takes the extra width and height; the controls below it move down with its lower edge, those
// that begin right of its middle move right with its right edge, and those at least as wide as it
// widen with it. Controls keep the places of the form otherwise.
//
// The panel must sit in a grid layout of its window between spacers (the screens' usual frame).
void RendiElastico(QWidget *pannello, QWidget *elastico);
