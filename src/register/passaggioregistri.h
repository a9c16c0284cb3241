#pragma once

#include "common/filenativo.h"

#include <QString>
#include <functional>
#include <vector>

class Avanzamento;

// A file of the register folder to be read in a pass over the whole folder.
struct RegistroDaLeggere
{
    FileNativo::Nome nome; // as the folder lists it
    QString percorso;
    // Only a regular file (or a link to one) is opened: a folder or a pipe under a register's name
    // is not a register, and opening a pipe would wait for a writer.
    bool file = false;
    // The listing showed a journal beside it: the opening plays it back first.
    bool giornale = false;
};

// Every register of a list read once, front to back, each under its shared lock: the passes over
// the whole folder (the summary of every worker, the on-call count). The files are opened and
// read on a thread of their own, ahead of the caller, which gets each register's entries on its
// own thread and in the order of the list; so the opening of the next files overlaps the work on
// the entries of this one. What is read ahead is bounded (a few megabytes), whatever the sizes of
// the registers.
namespace PassaggioRegistri {

// Whole entries of register `registro` (an index into the list): `numero` of them from entry
// `prima` (1-based) of `totale`. False skips the rest of that register.
using Voci = std::function<bool(int registro, const char *voci, int numero, int prima, int totale)>;
// The end of register `registro`: `letto` is false when it could not be opened or read (its
// entries given before stay given).
using Fine = std::function<void(int registro, bool letto)>;

// Goes through `registri` (files of `cartella`, open). Progress goes to `avanzamento` before each
// register (the registers done of the registers listed) and once at the end; once it answers
// Annullato the pass stops and the answer is false.
bool Leggi(const FileNativo::Cartella &cartella, const std::vector<RegistroDaLeggere> &registri,
    Avanzamento *avanzamento, const Voci &voci, const Fine &fine);

} // namespace PassaggioRegistri
