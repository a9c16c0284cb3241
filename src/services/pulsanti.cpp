/*
 * Stops Enter from pressing hidden default buttons and hides focus-parking widgets from
 * accessibility. A filter owned by the dialog watches the dialog for its show event and each of
 * its buttons for key presses. On every show it clears the default flags again and hooks buttons
 * not yet seen. Parking widgets carry a property that a factory, installed once per process, looks
 * for.
 */
#include "services/pulsanti.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class FiltroPulsanti final : public QObject
{
public:
    explicit FiltroPulsanti(QDialog *schermo) : QObject(schermo), m_schermo(schermo)
    {
        schermo->installEventFilter(this);
        Sistema();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The dialog picks its default button right after its show event: take the buttons out of
        // that choice first.
        if (watched == m_schermo && event->type() == QEvent::Show) {
            Sistema();
            return false;
        }
        // Key presses sent to the dialog itself pass through; only those sent to a hooked button
        // are handled below.
        if (event->type() != QEvent::KeyPress || watched == m_schermo)
            return false;
        auto *pulsante = qobject_cast<QPushButton *>(watched);
        const auto *k = static_cast<QKeyEvent *>(event);
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // The keypad flag is dropped so the keypad's Enter counts like Return, while Shift+Enter
        // or Ctrl+Enter pass on.
        const Qt::KeyboardModifiers modificatori = k->modifiers() & ~Qt::KeypadModifier;
        if (!pulsante || !invio || modificatori != Qt::NoModifier)
            return false;
        if (pulsante->isEnabled() && !k->isAutoRepeat())
            pulsante->click();
        // The press is consumed even when the button is disabled or the key repeats, so holding
        // Enter clicks only once.
        return true;
    }

private:
    void Sistema()
    {
        const QList<QPushButton *> pulsanti = m_schermo->findChildren<QPushButton *>();
        for (QPushButton *p : pulsanti) {
            // Buttons inside another window, such as a child dialog, are left to that window.
            if (p->window() != m_schermo)
                continue;
            p->setAutoDefault(false);
            p->setDefault(false);
            // The property marks a button as hooked, so repeated shows never install the filter
            // twice.
            if (!p->property(Segno).toBool()) {
                p->setProperty(Segno, true);
                p->installEventFilter(this);
            }
        }
    }

    static constexpr const char *Segno = "_orvalda_invio";
    QDialog *m_schermo;
};

constexpr const char *Appoggio = "_orvalda_appoggio";

// What screen readers see of a parking place: nothing they would stop on.
class AccessibileNascosto final : public QAccessibleWidget
{
public:
    explicit AccessibileNascosto(QWidget *w) : QAccessibleWidget(w, QAccessible::NoRole) { }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        s.focused = false;
        return s;
    }
};

QAccessibleInterface *FabbricaAppoggio(const QString &, QObject *oggetto)
{
    // Any other object gets nullptr, which leaves it to Qt's other factories.
    if (oggetto && oggetto->isWidgetType() && oggetto->property(Appoggio).toBool())
        return new AccessibileNascosto(static_cast<QWidget *>(oggetto));
    return nullptr;
}

} // namespace

void PuntoDiAppoggio(QWidget *w)
{
    static const bool installata = [] {
        QAccessible::installFactory(FabbricaAppoggio);
        return true;
    }();
    Q_UNUSED(installata);
    w->setFocusPolicy(Qt::NoFocus);
    w->setProperty(Appoggio, true);
}

void InvioSoloSulPulsante(QDialog *schermo)
{
    new FiltroPulsanti(schermo);
}
