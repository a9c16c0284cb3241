#pragma once

class QKeyEvent;

// The key rule of the digits-only fields: a key press is let through when it is Backspace,
// Delete, Left or Right, or when it types one digit 0 to 9 (without Ctrl, Alt or Meta). Each
// screen decides about Enter and Tab itself.
bool TastoSoloCifre(const QKeyEvent *tasto);
