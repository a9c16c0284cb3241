#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <Qt>

class QWidget;

// What the login and the change-password screens share.

// A fixed dialog: a title bar without buttons, closed only by the screen's own controls.
Qt::WindowFlags FinestraFissa();

// The login's heading picture, with the first-access password of this build written in its box.
QPixmap LogoAccesso(QSize dimensione, qreal rapportoPixel);
// The same picture without the password, an image of its own.
QImage FiguraLogoAccesso(QSize dimensione, qreal rapportoPixel);

// The change-password screen's heading picture.
QPixmap LogoCambiaPassword(QSize dimensione, qreal rapportoPixel);
