/*
 * Editing and caret keys are let through before the modifiers are checked, so Ctrl+Backspace
 * passes while Ctrl+5 does not.
 */
#include "common/tasti.h"

#include <QKeyEvent>

bool TastoSoloCifre(const QKeyEvent *tasto)
{
    switch (tasto->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        break;
    }
    if (tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString testo = tasto->text();
    return testo.size() == 1 && testo.at(0) >= u'0' && testo.at(0) <= u'9';
}
