#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class TfrmCambiaPassword;
}

// Changes the stored password: the old one, then the new one twice. Long-lived: built once,
// then only shown and hidden; every time it is shown its fields start empty.
class TfrmCambiaPassword final : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmCambiaPassword(QWidget *parent = nullptr);
    ~TfrmCambiaPassword() override;
    Q_DISABLE_COPY_MOVE(TfrmCambiaPassword)

signals:
    // The screen has closed, by "Chiudi" or after a successful change: the login comes back.
    void chiusa();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AggiornaOK();
    void cmdOKClick();
    void ErroreModifica();

    std::unique_ptr<Ui::TfrmCambiaPassword> m_ui;
};
