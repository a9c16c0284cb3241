/*
 * Sizes and centres the full-screen photo viewers. AreaFoto gives the primary screen less a
 * margin, and DimensionaAreaFoto applies that size to the panel and the picture, then centres the
 * panel; CentraPannello can be run again whenever the window is resized. PreparaVisore makes the
 * dialog the event filter of both widgets, so the dialog's eventFilter can ask ClicSulVisore
 * whether a click should end the viewer.
 */
#include "photo/areafoto.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

QSize AreaFoto()
{
    const QScreen *schermo = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 by 768 screen is assumed, which gives a 964 by 678 area.
    const QSize totale = schermo ? schermo->size() : QSize(1024, 768);
    return totale - QSize(60, 90);
}

void DimensionaAreaFoto(QWidget *pannello, QWidget *foto)
{

    const QSize area = AreaFoto();
    pannello->resize(area);
    foto->setGeometry(0, 0, area.width(), area.height());
    CentraPannello(pannello);
}

void CentraPannello(QWidget *pannello)
{
    const QWidget *finestra = pannello->parentWidget();
    // A panel without a parent has nothing to be centred in and is left where it is.
    if (!finestra)
        return;
    // Integer division: with a window 1920 wide and a panel 1860 wide, the panel's left edge goes
    // to 30.
    pannello->move(
        (finestra->width() - pannello->width()) / 2, (finestra->height() - pannello->height()) / 2);
}

void PreparaVisore(QDialog *dialogo, QWidget *pannello, QWidget *foto)
{
    dialogo->setWindowState(Qt::WindowMaximized);
    foto->installEventFilter(dialogo);
    pannello->installEventFilter(dialogo);
}

bool ClicSulVisore(const QObject *watched, const QEvent *event, const QWidget *pannello, const QWidget *foto)
{
    // The cast to QMouseEvent is reached only after the type check, since && stops at the first
    // false test.
    return (watched == foto || watched == pannello) && event->type() == QEvent::MouseButtonRelease
        && static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}
