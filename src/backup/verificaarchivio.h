#pragma once

#include <QDateTime>
#include <QString>

// "Verifica archivio": reads every record of the archive and of every register of the data folder
// and reports, changing nothing: the counts, an incomplete record at the end of a file, entries
// whose date or hours do not read, registers of no card, cards whose photo or attached documents
// are missing, journals left behind by an interrupted write, and codici fiscali shared by several
// cards. A file with a journal beside it is not opened (opening it would play the journal back);
// the report says so.
namespace VerificaArchivio {

struct Rapporto
{
    QString testo; // the report, in Italian, lines joined by '\n'
    int problemi = 0; // the findings listed
    bool occupato = false; // a record file was held by another computer and was not read
};

// `momento` is the date in the report's heading and gives the year of dates typed without one.
Rapporto Verifica(const QString &cartella, const QDateTime &momento);

} // namespace VerificaArchivio
