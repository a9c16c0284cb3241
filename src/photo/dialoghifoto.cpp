/*
 * Builds the file-dialog requests for loading and saving a card photo, and runs the whole save
 * action. SalvaSuDisco passes RichiestaSalva to DialoghiFile::Mostra, hands the chosen path to
 * Esporta, and warns the user only when writing fails.
 */
#include "photo/dialoghifoto.h"

#include "photo/fotoscheda.h"
#include "services/messaggi.h"

using namespace Qt::StringLiterals;

namespace FotoScheda {

DialoghiFile::Richiesta RichiestaCarica()
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Apri;
    r.titolo = u"Selezionare un file di immagine in formato Jpeg o Bitmap."_s;
    r.tipiFile = {
        {u"Immagine JPEG (*.jpg; *.jpeg)"_s, {u"*.jpg"_s, u"*.jpeg"_s}},
        {u"Immagine Bitmap (*.bmp)"_s, {u"*.bmp"_s}},
    };
    // Extensions accepted when opening, matching the two filters above.
    r.estensioniApertura = {u"jpg"_s, u"jpeg"_s, u"bmp"_s};
    return r;
}

DialoghiFile::Richiesta RichiestaSalva()
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Salva;
    r.titolo = u"Selezionare la cartella in cui si desidera salvare il file Jpeg."_s;
    r.tipiFile = {{u"File Jpeg (*.jpg)"_s, {u"*.jpg"_s}}};
    r.nomeProposto = u"Foto.jpg"_s;
    r.suffissoPredefinito = u"jpg"_s;
    r.chiediSovrascrittura = true;
    return r;
}

EsitoSalvataggio SalvaSuDisco(QWidget *parent, const QImage &foto)
{
    const QString percorso = DialoghiFile::Mostra(parent, RichiestaSalva());
    // An empty path means the user cancelled the dialog, so no warning is shown.
    if (percorso.isEmpty())
        return EsitoSalvataggio::Annullato;
    if (Esporta(percorso, foto))
        return EsitoSalvataggio::Salvato;
    // The caller's picture is not touched, so the caller can offer the save again.
    Messaggi::Avviso(parent, AvvisoEsportazioneFallita());
    return EsitoSalvataggio::NonRiuscito;
}

} // namespace FotoScheda
