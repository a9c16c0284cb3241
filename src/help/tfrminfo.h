#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmInfo;
}

// Information about the program, with a link that opens a new mail to the maker. Built afresh
// by the launcher and shown modally.
class TfrmInfo final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget *parent = nullptr);
    ~TfrmInfo() override;
    Q_DISABLE_COPY_MOVE(TfrmInfo)

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void lnkWebClick();

    std::unique_ptr<Ui::TfrmInfo> m_ui;
};
