#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmSplash;
}

// The copyright screen, with a link to the maker's web site. Built afresh by the launcher and
// shown modally, centred over it.
class TfrmSplash final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget *parent = nullptr);
    ~TfrmSplash() override;
    Q_DISABLE_COPY_MOVE(TfrmSplash)

    // The maker's copyright line, as the caption and the picture show it.
    static QString RigaCopyright();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void lnkWebClick();

    std::unique_ptr<Ui::TfrmSplash> m_ui;
};
