#pragma once

#include "export/tabella.h"

#include <QString>
#include <optional>

class ArchivioDipendenti;
class Avanzamento;

// Every card of the archive as one table: the position and the 25 fields of the card, headed with
// the card's own captions, in order of position. A date written as the program writes it
// ("dd/mm/yyyy") goes out as a real date; every other value as the text it is, so that importing
// the file again gives back each field as it was.
namespace EsportaSchede {

// Empty when the archive cannot be read; `errore` then tells why.
std::optional<Tabella> TabellaSchede(
    ArchivioDipendenti &archivio, int annoCorrente, QString *errore = nullptr);

// Writes the table to `percorso`: a CSV file when its extension is .csv, else a workbook.
bool Esporta(ArchivioDipendenti &archivio, const QString &percorso, QString *errore = nullptr,
    Avanzamento *avanzamento = nullptr);

} // namespace EsportaSchede
