#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfrmPassword;
}

// The login: the program's first window. It asks for the password and compares it with the
// stored one; it never shows or hides other screens itself, it tells the shell through its
// signals. Long-lived: built once, then only shown and hidden.
class TfrmPassword final : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmPassword(QWidget *parent = nullptr);
    ~TfrmPassword() override;
    Q_DISABLE_COPY_MOVE(TfrmPassword)

    // Brings the login back after the change-password screen has closed: the password box is
    // emptied, the window shown and the box given the focus.
    void Riprendi();

signals:
    // The typed password is the stored one.
    void accessoConsentito();
    // The user asked to change the password.
    void cambiaPasswordRichiesto();
    // The user left the login ("Esci" or the window closed): the program ends.
    void chiusa();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtPasswordChange();
    bool txtPasswordKeyDown(int key);
    void cmdOKClick();

    std::unique_ptr<Ui::TfrmPassword> m_ui;
};
