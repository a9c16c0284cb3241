#include "services/sfondo.h"

#include <QLinearGradient>
#include <QPalette>
#include <QWidget>

void ImpostaSfondoSfumato(QWidget *schermata)
{
    QLinearGradient sfondo(0, 0, 0, 1);
    sfondo.setCoordinateMode(QGradient::ObjectMode);
    sfondo.setColorAt(0, QColor(70, 130, 180));
    sfondo.setColorAt(1, Qt::white);
    QPalette p = schermata->palette();
    p.setBrush(QPalette::Window, sfondo);
    schermata->setPalette(p);
    schermata->setAutoFillBackground(true);
}
