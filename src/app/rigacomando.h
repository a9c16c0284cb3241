#pragma once

#include <QString>
#include <QStringList>

// The program's command line, looked at before anything of the desktop is started, so that
// `orvalda --help` answers on a machine without a display. The program knows --cartella, --help
// and --version, and lets Qt's own options (-platform, -style, ...) through to Qt.
namespace RigaDiComando {

enum class Azione {
    Avvia, // start the program
    Aiuto, // print Testo on standard output and end
    Versione, // the same
    Errore, // print Testo on standard error and end with a failure
};

struct Esito
{
    Azione azione = Azione::Avvia;
    QString testo;
};

// `argomenti` as main receives them, the program's name first.
Esito Esamina(const QStringList &argomenti);

// What --help prints: the usage, the options, the variable and the order of the data folder.
QString TestoAiuto();
// What --version prints.
QString TestoVersione();

} // namespace RigaDiComando
