#pragma once

#include <QString>

// The automatic copy's settings, kept in the user's settings (an INI file): whether a copy is
// made when the program ends, and the folder it goes to.
struct ImpostazioniCopia
{
    bool allUscita = false;
    QString cartella;

    static ImpostazioniCopia Leggi();
    // False when the settings file could not be written.
    bool Salva() const;

    // The folder proposed the first time: "Copie di Orvalda" in the user's documents folder.
    static QString CartellaProposta();
};
