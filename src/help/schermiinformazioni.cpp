#include "help/schermiinformazioni.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

void RendiFissa(QDialog *d)
{
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    d->setFixedSize(d->size());
    d->setSizeGripEnabled(false);
}

void MettiImmagine(QLabel *l, const QString &risorsa)
{
    const qreal dpr = l->devicePixelRatioF();
    QPixmap pm(l->size() * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(risorsa);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), l->size()));
    p.end();
    l->setPixmap(pm);
}

Collegamento::Collegamento(QLabel *testo, QWidget *icona, QObject *parent)
    : QObject(parent), m_testo(testo), m_icona(icona)
{
    for (QWidget *w : {static_cast<QWidget *>(m_testo), m_icona}) {
        w->setCursor(Qt::PointingHandCursor);
        w->installEventFilter(this);
    }
    // Reached with Tab, so a keyboard user can open it; a mouse click opens it without taking the
    // focus, so no focus mark is left behind.
    m_testo->setFocusPolicy(Qt::TabFocus);
    Colore(Blu());
}

void Collegamento::Colore(const QColor &c)
{
    // The screens' backgrounds are style sheets, which override a palette colour; the palette is
    // kept in step for whoever reads it.
    // A dotted frame in the link's colour shows the keyboard focus; it is there, transparent, at
    // all times so the text does not move when the focus comes.
    m_testo->setStyleSheet(QStringLiteral(
        "QLabel { color: %1; border: 1px dotted transparent; } QLabel:focus { border-color: %1; }")
                               .arg(c.name()));
    QPalette p = m_testo->palette();
    p.setColor(QPalette::WindowText, c);
    m_testo->setPalette(p);
}

void Collegamento::lnkWebMouseDown()
{
    Colore(Arancio());
}

void Collegamento::lnkWebMouseUp()
{
    Colore(Blu());
}

void Collegamento::lnkWebClick()
{
    Colore(Blu());
    emit cliccato();
}

bool Collegamento::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (w != m_testo && w != m_icona)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_doppio = false;
        lnkWebMouseDown();
        return true;
    case QEvent::MouseButtonDblClick:
        // The first click of the pair has opened the target already; once is enough.
        m_doppio = true;
        lnkWebMouseDown();
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *me = static_cast<QMouseEvent *>(event);
        lnkWebMouseUp();
        if (!m_doppio && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint()))
            lnkWebClick();
        m_doppio = false;
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (w == m_testo && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            lnkWebClick();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
