#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

// The steps shared by the files of fixed-size records (the worker archive and the work
// registers). Each fills `errore` with the reason when it fails.

// Opens the file for reading and writing, creating it empty when it is missing.
bool ApriFileRecord(QFile &f, QString &errore);

// The bytes of every whole record of `dimensione` bytes, in one read from the start; the bytes
// of an incomplete last record are not read.
std::optional<QByteArray> LeggiRecordInteri(QFile &f, int dimensione, QString &errore);

// Writes `dati` at `offset`, puts it on disk and closes the file, so that a record is stored
// when the program says it is.
bool ScriviRecord(QFile &f, qint64 offset, const QByteArray &dati, QString &errore);

// Flushes a file and asks the system to put it on disk. Returns false when either step fails.
bool SalvaSuDisco(QFile &f);
