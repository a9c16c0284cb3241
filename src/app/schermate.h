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
// The login, the change-password screen and the launcher are built at start; the two working
// screens, the card and the summary request, when they are first needed, so that the login
// appears sooner. Modal screens are built by the screen that opens them, not here.
//
// A new long-lived screen is added by building it in the constructor and connecting its signals
// to Passa() in the same way as the others.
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
    TfrmCambiaPassword &CambiaPassword() const { return *m_cambiaPassword; }
    TfrmAvvio &Avvio() const { return *m_avvio; }
    // Built on first use.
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
