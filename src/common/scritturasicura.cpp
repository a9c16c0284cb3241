/*
 * Empties Qt's buffer into the descriptor, then asks the system to write the file to disk; on
 * other systems it stops after the flush.
 */
#include "common/scritturasicura.h"

#include <QFile>

#if defined(Q_OS_WIN)
#include <io.h>
#elif defined(Q_OS_UNIX)
#include <unistd.h>
#endif

bool SalvaSuDisco(QFile &f)
{
    if (!f.flush())
        return false;
#if defined(Q_OS_WIN)
    return _commit(f.handle()) == 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(f.handle()) == 0;
#else
    return true;
#endif
}
