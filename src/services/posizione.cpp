/*
 * Centres dialogs by their client area, either on the caller's top-level window or on the
 * available area of a screen.
 */
#include "services/posizione.h"

#include <QScreen>
#include <QWidget>

namespace {

// For example, a client centre at (400, 300) and a target at (960, 540) move the window by (560,
// 240), whatever its frame size.
void Centra(QWidget *finestra, QPoint centro)
{
    // move() places the frame; shift it by what the client area needs.
    finestra->move(finestra->pos() + (centro - finestra->geometry().center()));
}

} // namespace

void CentraSulloSchermo(QWidget *finestra)
{
    const QWidget *chiamante = finestra->parentWidget();
    const QScreen *s = chiamante ? chiamante->screen() : finestra->screen();
    if (s)
        Centra(finestra, s->availableGeometry().center());
}

void CentraSulChiamante(QWidget *finestra, const QWidget *chiamante)
{
    if (!chiamante) {
        CentraSulloSchermo(finestra);
        return;
    }
    const QWidget *w = chiamante->window();
    Centra(finestra, w->geometry().center());
}
