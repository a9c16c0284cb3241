#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

namespace Ui {
class TfrmZoom;
}

// The card's photo filling the screen. Built afresh by the card for each showing: the card writes
// its picture with ImpostaFoto() and runs exec(). A click on the photo or around it, Escape or the
// window's own close ends it; it changes nothing.
class TfrmZoom final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmZoom)

public:
    explicit TfrmZoom(QWidget *parent = nullptr);
    ~TfrmZoom() override;

    // The picture to show, as the card holds it (its placeholder included).
    void ImpostaFoto(const QImage &foto);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();

    std::unique_ptr<Ui::TfrmZoom> m_ui;
};
