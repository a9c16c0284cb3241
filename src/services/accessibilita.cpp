/*
 * Sets text and fonts on labels, and Tab behaviour on lists, so that screen readers hear text
 * changes and keyboard users leave a list with one Tab.
 */
#include "services/accessibilita.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>

namespace Accessibilita {

void MostraTesto(QLabel *etichetta, const QString &testo)
{
    etichetta->setText(testo);
    etichetta->setAccessibleDescription(testo);
    QAccessibleEvent cambio(etichetta, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&cambio);
}

void MostraTotale(QLabel *etichetta, const QString &totale, const QFont &disegnato)
{
    QFont carattere = disegnato;
    const int spazio = etichetta->contentsRect().width();
    // Shrinks the font one point at a time and stops at 8 points, so a total still too wide at 8
    // points is drawn at 8.
    while (carattere.pointSize() > 8 && QFontMetrics(carattere).horizontalAdvance(totale) > spazio)
        carattere.setPointSize(carattere.pointSize() - 1);
    etichetta->setFont(carattere);
    MostraTesto(etichetta, totale);
}

void UnaFermata(QAbstractItemView *elenco)
{
    elenco->setTabKeyNavigation(false);
}

} // namespace Accessibilita
