#include "app/schermate.h"

#include "access/tfrmcambiapassword.h"
#include "access/tfrmpassword.h"
#include "app/tfrmavvio.h"
#include "card/tfrmdipendenti.h"
#include "summary/tfrmmenuriepstraordinari.h"

Schermate::Schermate(QObject *parent) : QObject(parent), m_password(std::make_unique<TfrmPassword>())
{
    TfrmPassword *password = m_password.get();

    // The login lets the user in to the launcher, swaps itself for the change-password screen
    // (a fixed dialog, not maximised), which gives it back emptied when it closes, and ends the
    // program with "Esci".
    connect(
        password, &TfrmPassword::accessoConsentito, this, [this, password] { Passa(password, &Avvio()); });
    connect(password, &TfrmPassword::cambiaPasswordRichiesto, this, [this, password] {
        TfrmCambiaPassword &cambia = CambiaPassword();
        cambia.show();
        cambia.raise();
        cambia.activateWindow();
        password->hide();
    });
    connect(password, &TfrmPassword::chiusa, this, &Schermate::fine);
}

Schermate::~Schermate() = default;

TfrmCambiaPassword &Schermate::CambiaPassword()
{
    if (!m_cambiaPassword) {
        m_cambiaPassword = std::make_unique<TfrmCambiaPassword>();
        connect(
            m_cambiaPassword.get(), &TfrmCambiaPassword::chiusa, m_password.get(), &TfrmPassword::Riprendi);
    }
    return *m_cambiaPassword;
}

TfrmAvvio &Schermate::Avvio()
{
    if (!m_avvio) {
        m_avvio = std::make_unique<TfrmAvvio>();
        TfrmAvvio *avvio = m_avvio.get();
        // The launcher opens an app and steps aside; leaving the app brings the launcher back
        // (the app hides itself as it closes).
        connect(avvio, &TfrmAvvio::apriLavoratori, this, [this, avvio] { Passa(avvio, &Dipendenti()); });
        connect(avvio, &TfrmAvvio::apriRiepilogo, this, [this, avvio] { Passa(avvio, &MenuRiepilogo()); });
        // Leaving the launcher ends the program, whatever screens are hidden.
        connect(avvio, &TfrmAvvio::chiusa, this, &Schermate::fine);
    }
    return *m_avvio;
}

TfrmDipendenti &Schermate::Dipendenti()
{
    if (!m_dipendenti) {
        m_dipendenti = std::make_unique<TfrmDipendenti>();
        connect(m_dipendenti.get(), &TfrmDipendenti::chiusa, this, [this] { Passa(nullptr, &Avvio()); });
    }
    return *m_dipendenti;
}

TfrmMenuRiepStraordinari &Schermate::MenuRiepilogo()
{
    if (!m_menuRiepilogo) {
        m_menuRiepilogo = std::make_unique<TfrmMenuRiepStraordinari>();
        connect(m_menuRiepilogo.get(), &TfrmMenuRiepStraordinari::chiusa, this,
            [this] { Passa(nullptr, &Avvio()); });
    }
    return *m_menuRiepilogo;
}

void Schermate::Avvia()
{
    m_password->show();
    m_password->raise();
    m_password->activateWindow();
}

void Schermate::Passa(QWidget *da, QWidget *a)
{
    a->showMaximized();
    a->raise();
    a->activateWindow();
    if (da)
        da->hide();
}
