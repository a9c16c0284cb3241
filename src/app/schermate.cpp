#include "app/schermate.h"

#include "app/tfrmavvio.h"
#include "card/tfrmdipendenti.h"
#include "summary/tfrmmenuriepstraordinari.h"

Schermate::Schermate(QObject *parent)
    : QObject(parent), m_avvio(std::make_unique<TfrmAvvio>()),
      m_dipendenti(std::make_unique<TfrmDipendenti>()),
      m_menuRiepilogo(std::make_unique<TfrmMenuRiepStraordinari>())
{
    TfrmAvvio *avvio = m_avvio.get();
    TfrmDipendenti *dipendenti = m_dipendenti.get();
    TfrmMenuRiepStraordinari *menu = m_menuRiepilogo.get();

    // The launcher opens an app and steps aside; leaving the app brings the launcher back (the
    // app hides itself as it closes).
    connect(avvio, &TfrmAvvio::apriLavoratori, this, [avvio, dipendenti] { Passa(avvio, dipendenti); });
    connect(avvio, &TfrmAvvio::apriRiepilogo, this, [avvio, menu] { Passa(avvio, menu); });
    connect(dipendenti, &TfrmDipendenti::chiusa, this, [avvio] { Passa(nullptr, avvio); });
    connect(menu, &TfrmMenuRiepStraordinari::chiusa, this, [avvio] { Passa(nullptr, avvio); });
    // Leaving the launcher ends the program, whatever screens are hidden.
    connect(avvio, &TfrmAvvio::chiusa, this, &Schermate::fine);
}

Schermate::~Schermate() = default;

void Schermate::Avvia()
{
    Passa(nullptr, m_avvio.get());
}

void Schermate::Passa(QWidget *da, QWidget *a)
{
    a->showMaximized();
    a->raise();
    a->activateWindow();
    if (da)
        da->hide();
}
