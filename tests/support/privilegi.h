#pragma once

// How a failed write names the data folder a test sets (a temporary folder, not the program's
// own): the sentence that ends the access-error messages.

#include "common/cartelle.h"

#include <QDir>
#include <QString>

inline QString PrivilegiCartellaDati()
{
    return QStringLiteral("Accertarsi di possedere i privilegi di scrittura nella cartella dei dati ")
        + QDir::toNativeSeparators(QDir::cleanPath(Cartelle::Dati())) + QLatin1Char('.');
}
