#pragma once

#include "services/dialoghifile.h"

#include <QImage>

class QWidget;

// The card's two photo dialogs, shared with the screens that load or save a photo the card's
// way (the webcam's "Salva foto su disco" uses the same save dialog and the same warning).
namespace FotoScheda {

// dlgFile: a JPEG or bitmap picture to load.
DialoghiFile::Richiesta RichiestaCarica();

// dlgSalvaFile: the JPEG file to write, "Foto.jpg" proposed, ".jpg" added to a name typed
// without an extension, overwriting only after the question.
DialoghiFile::Richiesta RichiestaSalva();

enum class EsitoSalvataggio { Annullato, Salvato, NonRiuscito };

// The whole "save the photo to disk" action: asks for the file with RichiestaSalva() and writes
// the picture there. When writing fails the user is warned with AvvisoEsportazioneFallita(); the
// picture itself is never touched, so the caller keeps showing it.
EsitoSalvataggio SalvaSuDisco(QWidget *parent, const QImage &foto);

} // namespace FotoScheda
