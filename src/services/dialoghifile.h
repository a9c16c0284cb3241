#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The program's file-open and file-save dialogs. The shipped program shows Qt's file dialog (the
// desktop's native one where it has one, in Italian through Qt's translations); tests install an
// answerer that sees the request and returns the chosen path.
//
// Cartella chooses an existing folder (or one made in the dialog); the file types are not used.
//
// A save goes on after the dialog, the same for the real dialog and for an answerer: a name
// without an extension gets suffissoPredefinito, and an existing file is only replaced after the
// user answers Sì to DomandaSovrascrittura() (a Messaggi question); No shows the dialog again.
namespace DialoghiFile {

enum class Tipo { Apri, Salva, Cartella };

// One file type of a dialog: the description the user reads ("Immagine Bitmap (*.bmp)") and the
// patterns it shows ({"*.bmp"}). The description is shown as written, whatever its punctuation.
struct TipoFile
{
    QString descrizione;
    QStringList modelli;
};

struct Richiesta
{
    Tipo tipo = Tipo::Apri;
    QString titolo;
    QList<TipoFile> tipiFile;
    // Save: the file name proposed in the name box.
    QString nomeProposto;
    // Folder the dialog opens in; empty opens the real dialog where the last one was left (the
    // user's home folder at first).
    QString cartella;
    // Save: added to a name typed without an extension (without the dot, e.g. "jpg").
    QString suffissoPredefinito;
    // Open: extensions tried in this order (without the dot, e.g. {"jpg", "jpeg", "bmp"}) when a
    // name typed without any dot names no file.
    QStringList estensioniApertura;
    // Save: ask before overwriting an existing file (see above).
    bool chiediSovrascrittura = true;
};

// Shows the dialog modally over parent and returns the chosen path, or an empty string when the
// user cancels.
QString Mostra(QWidget *parent, const Richiesta &richiesta);

// The question asked before a save replaces an existing file.
QString DomandaSovrascrittura(const QString &percorso);

// Tests answer the dialogs: the answerer gets each request and returns the path (empty = cancel).
// An empty function restores the real dialogs.
using Risponditore = std::function<QString(const Richiesta &)>;
void ImpostaRisponditore(Risponditore r);

} // namespace DialoghiFile
