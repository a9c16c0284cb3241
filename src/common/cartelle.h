#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its data, and where its own files (the manual) lie.
//
// Every file kind the program stores (the archive, Archivio_Lavori/, Anagrafica/,
// Documenti_Allegati/, unins000.dll) lives in one data folder, chosen at start in this order:
//  1. the folder named with `--cartella DIR` on the command line, or in ORVALDA_CARTELLA;
//  2. the executable's own folder when it holds the archive or the password file (a copy run
//     from its build folder or from a USB stick keeps everything beside itself);
//  3. the folder saved in the user's settings (INI file, the desktop's place for a user's
//     configuration);
//  4. otherwise the user chooses one at the first start, and the choice is saved.
// An installed copy (nothing of the above beside it) never writes beside its executable.
namespace Cartelle {

// Which rule gave the data folder.
enum class Origine {
    RigaDiComando,
    Ambiente,
    Portatile,
    Impostazioni,
    DaScegliere, // no rule applies: the user must choose
};

struct Scelta
{
    QString cartella; // empty for DaScegliere
    Origine origine = Origine::DaScegliere;
};

// The decision for a process started with `argomenti` (as QCoreApplication::arguments(), the
// program's name first) from the executable's folder `cartellaEseguibile`.
Scelta Decidi(const QStringList &argomenti, const QString &cartellaEseguibile);

// The decision for this process.
Scelta Decidi();

// The folder given with `--cartella DIR` or `--cartella=DIR`; empty when none is given.
QString CartellaDaArgomenti(const QStringList &argomenti);

// True when the folder holds the archive or the password file.
bool HaDati(const QString &cartella);

// The data folder of this run, ending with the directory separator. Set at start with
// UsaCartellaDati; a program that never chose one gets the folder Decidi() gives, or the proposed
// one when the user would have to choose.
QString Dati();

// Joins a name to the data folder.
QString NeiDati(const QString &nome);

// Makes `cartella` the data folder of this run (the settings are left as they are); empty goes
// back to deciding it as Dati() says.
void UsaCartellaDati(const QString &cartella);

// The user's settings file (INI).
QString FileImpostazioni();

// The data folder saved in the user's settings; empty when none is saved.
QString CartellaSalvata();

// Saves `cartella` as the user's data folder, for the next starts; the folder of this run does not
// change. False when the settings cannot be written.
bool SalvaCartellaDati(const QString &cartella);

// The folder proposed at the first start: the user's own data folder for the program.
QString CartellaProposta();

// Why a folder cannot hold the data.
enum class Idoneita {
    Idonea,
    NonCreabile, // missing and cannot be made (a parent is a file, a read-only disk)
    NonLeggibile, // not a folder, or its contents cannot be listed
    NonScrivibile, // a new file cannot be written in it, and it holds no data yet
};

// Makes the folder when it is missing and checks that it can hold the data. A folder that already
// holds the archive or the password file needs only to be readable: a read-only share can still be
// browsed. Nothing is written in it but a probe file, removed at once.
Idoneita Prepara(const QString &cartella);

// The folder of the executable, ending with the directory separator.
QString Programma();

// A file the program ships with (the manual): beside the executable when it is there, else in the
// installed data prefix (<prefix>/share/orvalda beside <prefix>/bin), else beside the executable.
QString FileProgramma(const QString &nome);
QString CercaFileProgramma(const QString &cartellaEseguibile, const QString &nome);

// Tests point the data folder at a temporary one (empty: back to the run's own); the shipped
// program never calls this.
void ImpostaPerProve(const QString &cartella);

} // namespace Cartelle
