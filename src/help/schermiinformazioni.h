#pragma once

// What the help, information and copyright screens share.

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class QDialog;
class QLabel;
class QWidget;

// Makes a dialog fixed: its designed size, a title bar without buttons.
void RendiFissa(QDialog *d);

// Puts a picture of the program's resources on a label, drawn for its size and the screen.
void MettiImmagine(QLabel *l, const QString &risorsa);

// The link of the help, information and copyright screens: an underlined text and an icon beside
// it that reacts exactly like the text. The text is orange while a mouse button is held down on
// either of them and dark blue otherwise; a click (left button pressed and released on the same
// one) sets it dark blue and emits cliccato(). With the keyboard, Tab reaches the text (framed
// while it has the focus) and Enter or Space clicks it.
class Collegamento : public QObject
{
    Q_OBJECT

public:
    Collegamento(QLabel *testo, QWidget *icona, QObject *parent);

    static QColor Blu() { return QColor(0, 0, 139); }
    static QColor Arancio() { return QColor(255, 165, 0); }

signals:
    void cliccato();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lnkWebMouseDown();
    void lnkWebMouseUp();
    void lnkWebClick();
    void Colore(const QColor &c);

    QLabel *m_testo;
    QWidget *m_icona;
    bool m_doppio = false;
};
