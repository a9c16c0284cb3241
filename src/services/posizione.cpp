#include "services/posizione.h"

#include <QScreen>
#include <QWidget>

namespace {

void Centra(QWidget *finestra, QPoint centro)
{
    QRect g = finestra->frameGeometry();
    g.moveCenter(centro);
    finestra->move(g.topLeft());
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
    Centra(finestra, w->frameGeometry().center());
}
