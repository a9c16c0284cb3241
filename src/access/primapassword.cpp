// Build step: writes the password file of a fresh installation, holding the first-access password
// scrambled with the constants of this build. A file already there is left alone, since it holds
// the password the user has chosen.

#include "access/password.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "usage: orvalda_primapassword <password file>\n";
        return 2;
    }
    const QString percorso = args.at(1);
    if (QFileInfo::exists(percorso))
        return 0;

    const QString prima = PasswordPrimoAccesso();
    if (prima.isEmpty() || !PasswordMemorizzabile(prima)) {
        err << "The first-access password must hold 1 to 255 characters of codes up to 255.\n";
        return 1;
    }
    if (!ScriviPassword(percorso, prima)) {
        err << "Cannot write " << percorso << '\n';
        return 1;
    }
    return 0;
}
