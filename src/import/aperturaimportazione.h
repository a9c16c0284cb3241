#pragma once

class QWidget;

// The three commands of the data dialog that move cards and work entries between the archive and
// a spreadsheet. Each asks for the file first; giving up the file dialog does nothing.
namespace AperturaImportazione {

// Opens the import screen on the chosen spreadsheet. True when the screen wrote something.
bool ImportaSchede(QWidget *parent);
bool ImportaPrestazioni(QWidget *parent);

// Writes every card to the chosen workbook or CSV file, with a progress window offering "Annulla".
void EsportaTutteLeSchede(QWidget *parent);

} // namespace AperturaImportazione
