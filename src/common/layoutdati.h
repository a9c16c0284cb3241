#pragma once

#include <QList>
#include <QString>
#include <optional>

// The layout of the data folder, known here and nowhere else:
//
//   Archivio_Dipendenti.pro                                   the cards
//   unins000.dll                                              the password file
//   Archivio_Lavori/Lavori_Dipendente_CF_<codice fiscale>.pro a worker's register
//   Anagrafica/Scheda_Dipendente_<position>.jpg               a card's photo
//   Documenti_Allegati/<bare file name>                       an attached document
//
// Every part of the program that makes one of these names, or reads one back from a folder or a
// copy, asks here, so that a card, its register, the summary, the backups and the archive check
// agree on which file is what.
namespace LayoutDati {

QString Archivio();
QString Password();
QString CartellaRegistri();
QString CartellaFoto();
QString CartellaDocumenti();

// The file name of the register of a trimmed code (case kept).
QString NomeRegistro(const QString &codice);

// True when a code can name a register file on every system the folder may be shared with: no
// control character (code below 32) and none of < > : " / \ | ? *.
bool CodiceNominabile(const QString &codice);

// The code of a file name of a register's shape: the prefix, a code that is not empty, has no
// blank at either end and can name a file, then ".pro". Nothing for any other name.
std::optional<QString> CodiceDelRegistro(const QString &nomeFile);

// Whether a code has the form of a codice fiscale (16 letters A-Z and digits) or of a partita IVA
// (11 digits).
bool FormaCodice(const QString &codice);

// Whether the register of `codice` is a worker's register: a code of that form, or the code of a
// card (`diUnaScheda`), whatever its form. The summary of every worker, the archive check and the
// counts of the data dialog and of the backups count by this one rule. (Every register is copied
// and restored, counted or not: a backup loses nothing.)
bool RegistroRiconosciuto(const QString &codice, bool diUnaScheda);

// The photo file name of a position's text (trimmed).
QString NomeFoto(const QString &posizione);

// The position of a photo file name as the program writes it (no leading zero, 1 to 999999999);
// nothing for any other name.
std::optional<int> PosizioneDellaFoto(const QString &nomeFile);

// A bare file name, the only kind of attachment name that is opened, written or copied: not
// empty, not "." or "..", at most 255 characters, no folder separator of any platform (a record
// may come from the other one) and no control character.
bool NomeSemplice(const QString &nome);

enum class Tipo { Archivio, Password, Registro, Foto, Documento, Estraneo };

struct Voce
{
    QString nome; // relative to the data folder, '/' separated
    Tipo tipo = Tipo::Estraneo;
    QString percorso; // absolute
    QString codice; // a register's code
    int posizione = 0; // a photo's position
    qint64 dimensione = 0;
    qint64 modificato = 0; // ms since the epoch
};

// The kind of a relative name ('/' separated) of the layout; nothing for any other name, for
// absolute names, names with "..", backslashes or control characters.
std::optional<Tipo> TipoDelNome(const QString &nome);

// The files of the layout in `cartella`, in a fixed order: archive, password, registers, photos,
// documents, each folder by name. Only regular files: a symbolic link is never one of them (its
// target may lie anywhere). With `estranei` the other entries of the folder and of its three
// subfolders follow as Estraneo (links, folders and names of no kind).
QList<Voce> Elenca(const QString &cartella, bool estranei = false);

} // namespace LayoutDati
