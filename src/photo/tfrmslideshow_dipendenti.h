#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmSlideshow_Dipendenti;
}
class QTimer;

// The photos of every card of the archive filling the screen, one every six seconds, in archive
// order and round again; a card without a photo shows the placeholder for its turn. Built afresh
// by the card for each showing and run with exec(). A click on the photo or around it, Escape or
// the window's own close ends it; it changes no data, except that a missing archive is created
// empty by the first step, as every reader of the archive does.
class TfrmSlideshow_Dipendenti final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSlideshow_Dipendenti)

public:
    explicit TfrmSlideshow_Dipendenti(QWidget *parent = nullptr);
    ~TfrmSlideshow_Dipendenti() override;

    static constexpr int IntervalloMs = 6000;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void TimerTimer();
    // One step: the next card's photo, or past the last card a pause before starting again.
    void cmdAvantiClick();
    void MostraSegnaposto();

    std::unique_ptr<Ui::TfrmSlideshow_Dipendenti> m_ui;
    QTimer *m_timer = nullptr;
    // True while a step is running, its message box included.
    bool m_inPasso = false;
};
