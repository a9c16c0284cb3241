#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every notice and question of the program goes through here, as a modal box that blocks the
// handler until it is answered.
namespace Messaggi {

enum class Tipo {
    Avviso, // warning icon, OK and Annulla
    Errore, // error icon, OK and Annulla
    Informazione, // information icon, OK and Annulla
    Conferma, // question icon, Sì and No
    Semplice // no icon, OK
};

void Avviso(QWidget *parent, const QString &testo);
void Errore(QWidget *parent, const QString &testo);
void Informazione(QWidget *parent, const QString &testo);
// True when the user answers Sì.
bool Conferma(QWidget *parent, const QString &testo);
void Semplice(QWidget *parent, const QString &testo);

// The access-error text shared by the card, the search and the slideshow. When the last record
// file operation failed because another computer held the file, it says so in one more line;
// when a save could not make its journal beside the file, it says that the folder must be
// writable.
QString ErroreAccessoArchivio();

// Shows, once the current work is done, a warning for each journal of a stopped save that did
// not belong to its file and was not played back (FileRecord::ImpostaAvvisoGiornale). Called
// once at start.
void AvvisaGiornaliEstranei();
QString TestoGiornaleEstraneo(const QString &percorso, const QString &messoDaParte);

// Tests replace the boxes with a recorder: it gets the kind and the exact text and returns the
// answer to a question (true for Sì). An empty function restores the real boxes.
using Registratore = std::function<bool(Tipo, const QString &)>;
void ImpostaRegistratore(Registratore r);

} // namespace Messaggi
