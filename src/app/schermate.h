#pragma once

#include <QObject>
#include <memory>

class QWidget;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmDipendenti;
class TfrmMenuRiepStraordinari;
class TfrmPassword;

// The program's long-lived screens and the moves between them. It builds each of them once and
// owns them; they are only shown and hidden, so exactly one of them is on the screen at a time.
// Only the login is built at start; every other screen (the change-password screen, the launcher,
// the card and the summary request) when it is first needed, so that the login appears as soon as
// it can. Modal screens are built by the screen that opens them, not here.
//
// A new long-lived screen is added as a getter that builds it on first use and connects its
// signals to Passa() in the same way as the others.
class Schermate : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Schermate)

public:
    explicit Schermate(QObject *parent = nullptr);
    ~Schermate() override;

    // Shows the first screen of the program, the login.
    void Avvia();

    TfrmPassword &Password() const { return *m_password; }
    // Built on first use.
    TfrmCambiaPassword &CambiaPassword();
    TfrmAvvio &Avvio();
    TfrmDipendenti &Dipendenti();
    TfrmMenuRiepStraordinari &MenuRiepilogo();

signals:
    // The user ended the program (the login's or the launcher's exit, or either window closed).
    void fine();

private:
    // Shows `a` maximised and brings it to the front, then hides `da` (when given).
    static void Passa(QWidget *da, QWidget *a);

    std::unique_ptr<TfrmPassword> m_password;
    std::unique_ptr<TfrmAvvio> m_avvio;
    std::unique_ptr<TfrmCambiaPassword> m_cambiaPassword;
    std::unique_ptr<TfrmDipendenti> m_dipendenti;
    std::unique_ptr<TfrmMenuRiepStraordinari> m_menuRiepilogo;
};
