#include "services/accessibilita.h"

#include <QAccessible>
#include <QLabel>

namespace Accessibilita {

void MostraTesto(QLabel *etichetta, const QString &testo)
{
    etichetta->setText(testo);
    etichetta->setAccessibleDescription(testo);
    QAccessibleEvent cambio(etichetta, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&cambio);
}

} // namespace Accessibilita
