#pragma once

class QFile;

// Flushes a file and asks the system to put it on disk, so that a record is stored when the
// program says it is. Returns false when either step fails.
bool SalvaSuDisco(QFile &f);
