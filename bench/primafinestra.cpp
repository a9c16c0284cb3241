// Linked only into the start-up benchmark programs: ends the program as soon as its first window
// has been exposed (and so painted), which is the moment a user first sees it. That moment goes
// to standard output as nanoseconds of the system clock (the clock of `date +%s%N`), so that the
// script can time the start to the first window apart from the program's exit.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace {

class UscitaAllaPrimaFinestra final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_uscita) {
            auto *finestra = qobject_cast<QWindow *>(watched);
            if (finestra && finestra->isExposed()) {
                m_uscita = true;
                // After this event has been handled: the window paints while handling it.
                QTimer::singleShot(0, this, [] {
                    const auto adesso = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch());
                    std::printf("%lld\n", static_cast<long long>(adesso.count()));
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    bool m_uscita = false;
};

void Installa()
{
    QCoreApplication::instance()->installEventFilter(
        new UscitaAllaPrimaFinestra(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Installa)
