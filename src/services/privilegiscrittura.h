#pragma once

#include <QString>

namespace Messaggi {

// The sentence of a failed write that sends the user to the folder: the program's own folder in
// the portable use (the data folder is the executable's), otherwise the data folder, named. An
// installed copy's own folder (/usr/bin) is never the place to look. The access-error text
// (ErroreAccessoArchivio) ends with it.
QString PrivilegiScrittura();

} // namespace Messaggi
