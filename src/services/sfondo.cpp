#include "services/sfondo.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

// Draws on the screen's own paint event, before the screen paints anything else. Nothing goes
// into the palette, which the screen's children would inherit and fill their own areas with.
class PittoreSfondo final : public QObject
{
public:
    PittoreSfondo(QWidget *schermata, const QColor &alto, const QColor &basso)
        : QObject(schermata), m_alto(alto), m_basso(basso)
    {
        setObjectName(QStringLiteral("pittoreSfondo"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            auto *schermata = static_cast<QWidget *>(watched);
            QLinearGradient sfumatura(0, 0, 0, schermata->height());
            sfumatura.setColorAt(0, m_alto);
            sfumatura.setColorAt(1, m_basso);
            QPainter(schermata).fillRect(schermata->rect(), sfumatura);
        }
        return false;
    }

private:
    QColor m_alto;
    QColor m_basso;
};

} // namespace

void ImpostaSfondoSfumato(QWidget *schermata, const QColor &alto, const QColor &basso)
{
    schermata->installEventFilter(new PittoreSfondo(schermata, alto, basso));
    schermata->update();
}
