#pragma once

// The settings of the limit of 400 days of work, kept in the user's settings file: how many days
// left make a worker's line a warning, and whether the firm works in a sector the limit does not
// apply to (then nobody is marked and the register warns of nothing).
struct ImpostazioniLimite
{
    static constexpr int SogliaPredefinita = 20;
    static constexpr int SogliaMassima = 399;

    int soglia = SogliaPredefinita;
    bool esente = false;

    // A threshold out of 0 to SogliaMassima in the file gives the default one.
    static ImpostazioniLimite Leggi();
    // False when the settings file could not be written.
    bool Salva() const;
};
