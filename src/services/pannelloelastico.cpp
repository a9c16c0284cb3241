#include "services/pannelloelastico.h"

#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace {

class Elastico final : public QObject
{
public:
    Elastico(QWidget *pannello, QWidget *elastico)
        : QObject(pannello), m_pannello(pannello), m_elastico(elastico), m_disegno(pannello->minimumSize())
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_pannello && event->type() == QEvent::Resize)
            Disponi();
        return QObject::eventFilter(watched, event);
    }

private:
    void Disponi()
    {
        // Each control's place on the form, taken before anything is moved (a control added
        // after the screen was built is taken at the first resize that finds it).
        const auto figli = m_pannello->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *figlio : figli) {
            if (!m_forma.contains(figlio))
                m_forma.insert(figlio, figlio->geometry());
        }
        if (!m_elastico || !m_forma.contains(m_elastico))
            return;
        const int dx = qMax(0, m_pannello->width() - m_disegno.width());
        const int dy = qMax(0, m_pannello->height() - m_disegno.height());
        const QRect lista = m_forma.value(m_elastico);
        for (QWidget *figlio : figli) {
            QRect r = m_forma.value(figlio);
            if (figlio == m_elastico) {
                r.adjust(0, 0, dx, dy);
            } else {
                if (r.left() <= lista.left() && r.right() >= lista.right())
                    r.setWidth(r.width() + dx);
                else if (r.left() > lista.center().x())
                    r.translate(dx, 0);
                if (r.top() > lista.bottom())
                    r.translate(0, dy);
            }
            figlio->setGeometry(r);
        }
    }

    QWidget *m_pannello;
    QPointer<QWidget> m_elastico;
    QSize m_disegno;
    // Only the panel's own children, which live as long as it does.
    QHash<QWidget *, QRect> m_forma;
};

} // namespace

void RendiElastico(QWidget *pannello, QWidget *elastico)
{
    pannello->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    pannello->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The panel's row and column take the window's whole extra room, the spacers none.
    if (auto *griglia = qobject_cast<QGridLayout *>(pannello->parentWidget()->layout())) {
        int riga = 0;
        int colonna = 0;
        int righe = 0;
        int colonne = 0;
        griglia->getItemPosition(griglia->indexOf(pannello), &riga, &colonna, &righe, &colonne);
        griglia->setRowStretch(riga, 1);
        griglia->setColumnStretch(colonna, 1);
    }
    pannello->installEventFilter(new Elastico(pannello, elastico));
}
