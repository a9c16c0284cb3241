#pragma once

// Work entries written to a worker's register the way the program stores them, for tests that
// need a register on disk before a screen or an export reads it.

#include "register/registrolavori.h"

#include <QList>
#include <QString>
#include <QTest>

inline TSchedaLavoro VoceLavoro(const QString &data, const QString &attivita, const QString &ore,
    const QString &luogo, const QString &orario)
{
    TSchedaLavoro s;
    s.Data = data;
    s.Attivita = attivita;
    s.Luogo = luogo;
    s.Orario = orario;
    s.TotOre = ore;
    return s;
}

// Appends `voci` to the register of `codiceFiscale` in the program folder set for the test.
inline void RegistraVoci(const QString &codiceFiscale, const QList<TSchedaLavoro> &voci)
{
    const auto percorso = RegistroLavori::PercorsoPer(codiceFiscale);
    QVERIFY(percorso);
    RegistroLavori registro(*percorso);
    for (const TSchedaLavoro &v : voci)
        QVERIFY(registro.Aggiungi(v));
}
