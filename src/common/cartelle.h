#pragma once

#include <QString>

// The program's folder: everything the program stores lives beside the executable.
namespace Cartelle {

// The folder of the executable, ending with the directory separator.
QString Programma();

// Joins a name to the program's folder.
QString NelProgramma(const QString &nome);

// Tests point the program's folder at a temporary one; the shipped program never calls this.
void ImpostaPerProve(const QString &cartella);

} // namespace Cartelle
