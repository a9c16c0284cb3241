#pragma once

// The file dialog answered by the test: while it lives, each dialog the program asks for is
// recorded and answered with the next path of `risposte` (none left: the dialog is cancelled).

#include "services/dialoghifile.h"

#include <QList>
#include <QStringList>

class RisponditoreFile
{
public:
    RisponditoreFile()
    {
        DialoghiFile::ImpostaRisponditore([this](const DialoghiFile::Richiesta &r) {
            richieste.append(r);
            return risposte.isEmpty() ? QString() : risposte.takeFirst();
        });
    }
    ~RisponditoreFile() { DialoghiFile::ImpostaRisponditore({}); }
    RisponditoreFile(const RisponditoreFile &) = delete;
    RisponditoreFile &operator=(const RisponditoreFile &) = delete;

    // The dialogs asked for, oldest first.
    QList<DialoghiFile::Richiesta> richieste;
    // Paths the dialogs answer, in order; an empty one cancels.
    QStringList risposte;
};
