#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The frame shared by the three identifier checks: a fixed dialog (its size comes from the form,
// no title-bar buttons, centred on the screen) that closes only through its own buttons, so
// neither Escape nor a close request from the window system ends it, with the steel-blue-to-white
// background of the program's small screens.
class DialogoControllo : public QDialog
{
    Q_OBJECT

public:
    explicit DialogoControllo(QWidget *parent = nullptr);
    ~DialogoControllo() override;
    Q_DISABLE_COPY_MOVE(DialogoControllo)

    void done(int r) override;

protected:
    // Called by each screen after its form is set up: fixes the form's size and window flags and
    // draws the SVG picture `risorsa` into `img` at the label's size.
    void Fissa(QLabel *img, const QString &risorsa);

    // The typing rule of the codice fiscale and IBAN fields: after every change made by the user
    // the text loses its leading and trailing blanks and control characters and the letters a to
    // z become A to Z. The caret keeps its place in what is left.
    static void RipulisciDigitando(QLineEdit *campo);

    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_chiusuraPropria = false;
};
