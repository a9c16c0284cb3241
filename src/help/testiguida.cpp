/*
 * Holds the help texts as title and text pairs, one function per topic: the program's start, the
 * worker archive with its register, and the hours summary. The text of each topic is a list of
 * paragraphs joined by Paragrafi into one string. guidapdf's Sezione splits that string again on
 * the same separator to make the PDF's paragraphs, so both sides must agree on it. The texts
 * describe how other screens behave (required fields, shortcuts, export menus, what the exported
 * sheet holds). A change to those screens therefore needs the matching sentences here changed too,
 * or the help and the PDF manual describe something the program no longer does.
 */
#include "help/testiguida.h"

#include "access/password.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace TestiGuida {

namespace {

// Paragraphs are separated by an empty line written as CR LF CR LF. Sezione in guidapdf splits on
// exactly this string, so a single line break inside a paragraph stays within it. Changing the
// separator here without changing it there would turn each topic into one long paragraph.
QString Paragrafi(const QStringList &p)
{
    return p.join(u"\r\n\r\n"_s);
}

} // namespace

// The general introduction to both apps, first of the three topics in the PDF manual.
ArgomentoGuida Avvio()
{
    // The paragraph about access builds its text at run time from PasswordPrimoAccesso. The help
    // therefore always names the same first-access password the program checks, and the cover of
    // the PDF shows the same value.
    return {u"Uno sguardo a Orvalda"_s,
        Paragrafi({
            u"Orvalda è il programma pensato per chi si avvale di lavoratori a chiamata o a ore: ne "
            u"tiene l'anagrafica, registra ogni prestazione lavorativa svolta e calcola le ore lavorate "
            u"in qualsiasi periodo. Orvalda è composto da due app integrate tra loro, che si aprono "
            u"dalla schermata iniziale: «Lavoratori e Prestazioni», lo schedario dei lavoratori con il "
            u"registro delle loro prestazioni, e «Riepilogo Ore di Lavoro», che somma le ore lavorate da "
            u"un lavoratore in un intervallo di giorni."_s,

            u"La prima app, «Lavoratori e Prestazioni», è uno schedario elettronico: per ogni lavoratore "
            u"c'è una scheda e da ogni scheda si apre il registro delle prestazioni lavorative che quel "
            u"lavoratore ha svolto."_s,

            u"Ogni scheda raccoglie i dati anagrafici, fiscali e di contatto del lavoratore, il titolo "
            u"di studio e le lingue conosciute, la qualifica, il reparto, le mansioni, la disponibilità, "
            u"la retribuzione, le note e una fotografia. La foto può essere un file JPEG o bitmap: nella "
            u"scheda viene adattata alla cornice di anteprima, mentre l'icona della lente "
            u"d'ingrandimento la mostra nelle sue dimensioni reali."_s,

            u"Lo schedario conserva nel tempo tutta la storia lavorativa dei collaboratori. Dalla scheda "
            u"si può inviare un messaggio di posta elettronica al lavoratore con un clic e controllare "
            u"la correttezza del codice fiscale, della partita IVA e dell'IBAN."_s,

            u"Per inserire una nuova scheda si preme il pulsante Nuovo, si compilano i campi e si preme "
            u"Salva. I campi obbligatori sono cognome e nome, codice fiscale, numero di cellulare, "
            u"qualifica e reparto. Per modificare una scheda la si richiama con le frecce di scorrimento "
            u"dell'archivio oppure con la ricerca, si correggono i dati e si preme di nuovo Salva."_s,

            u"Il pulsante Duplica prepara una nuova scheda con gli stessi dati di quella visualizzata: è "
            u"comodo quando due lavoratori hanno molti dati in comune, perché basta correggere quelli "
            u"diversi e salvare."_s,

            u"La foto del lavoratore può essere scattata direttamente con una webcam collegata al "
            u"computer e importata nella scheda con un clic."_s,

            u"La foto si può vedere a tutto schermo, salvare su disco per ritoccarla con il proprio "
            u"programma di grafica oppure sostituire con un'altra foto in formato JPEG, per esempio "
            u"scattata con una fotocamera digitale, caricandola con il pulsante Carica."_s,

            u"Lo slide show mostra a tutto schermo le foto di tutti i lavoratori, una ogni sei secondi; "
            u"dopo l'ultima ricomincia dalla prima e termina con un clic del mouse."_s,

            u"La ricerca trova le schede in archivio combinando più filtri contemporaneamente, per "
            u"esempio qualifica, reparto e città, e apre nella scheda il lavoratore scelto dall'elenco "
            u"dei risultati."_s,

            u"A ogni lavoratore si possono allegare fino a tre file, come il contratto o un documento di "
            u"identità, ciascuno con una descrizione; il pulsante Apri accanto a ogni allegato lo apre "
            u"con il programma associato."_s,

            u"Con il pulsante Prestazioni si apre il registro delle prestazioni del lavoratore: per "
            u"ciascuna si annotano data, attività svolta, luogo, orario e ore lavorate. L'elenco delle "
            u"prestazioni si può stampare in qualsiasi momento."_s,

            u"Ogni scheda si può vedere in anteprima di stampa e stampare, completa di foto."_s,

            u"La seconda app, «Riepilogo Ore di Lavoro», calcola le ore lavorate da un lavoratore in un "
            u"intervallo di giorni qualsiasi: basta indicare il codice fiscale del lavoratore, la data "
            u"di inizio e la data di fine dell'intervallo."_s,

            u"Il codice fiscale si può digitare oppure importare dallo schedario dei lavoratori con il "
            u"pulsante con la freccia verde, che apre la ricerca."_s,

            u"Il riepilogo elenca tutte le prestazioni che cadono nell'intervallo, con tipo di attività, "
            u"data, luogo, orario e ore, e ne indica il numero e il totale delle ore lavorate."_s,

            u"Anche il riepilogo si può stampare con un clic."_s,

            u"L'accesso a Orvalda è protetto da una password, che si può cambiare in qualsiasi momento "
            u"con il pulsante «Cambia password» della schermata di accesso. La password per il primo "
            u"accesso è "_s
                + PasswordPrimoAccesso()
                + u": conviene sostituirla subito con una password personale. Le lettere della "
                  u"password si possono digitare indifferentemente in maiuscolo o in minuscolo."_s,

            u"Orvalda conserva tutti i suoi archivi nella propria cartella: si può quindi usare anche da "
            u"una chiavetta USB, e per fare una copia di sicurezza di tutti i dati basta copiare "
            u"l'intera cartella di Orvalda."_s,

            u"Per condividere gli archivi tra i computer di una rete locale basta mettere la cartella di "
            u"Orvalda in una cartella condivisa della rete e avviarlo da lì su ciascun "
            u"computer, avendo cura che due persone non modifichino la stessa scheda nello stesso "
            u"momento."_s,

            u"Orvalda è stato pensato per essere semplice da usare fin dal primo giorno: bastano pochi "
            u"clic per tenere in ordine lavoratori, prestazioni e ore di lavoro."_s,
        })};
}

// The topic of the worker archive and its register. It repeats some of the introduction's points
// in more detail: the five required fields, what Duplica leaves out, and the export menu of the
// search list.
ArgomentoGuida Dipendenti()
{
    // The shortcuts named here (right click, the Menu key, Maiusc+F10, Ctrl+E) and the menu
    // entries «Esporta in Excel...», «Esporta in CSV...» and «Copia» are quoted by name. They must
    // match the captions the lists actually show.
    return {u"App Lavoratori e Prestazioni"_s,
        Paragrafi({
            u"L'app Lavoratori e Prestazioni di Orvalda è lo schedario dei lavoratori a chiamata o a "
            u"ore: una scheda per ogni lavoratore, con i suoi dati e la sua foto, e il registro delle "
            u"prestazioni che ha svolto."_s,

            u"Lo schedario conserva tutta la storia lavorativa di ogni collaboratore, dall'assunzione in "
            u"poi. Dalla scheda si può inviare un messaggio di posta elettronica al lavoratore e "
            u"controllare la correttezza del codice fiscale, della partita IVA e dell'IBAN con i "
            u"pulsanti accanto ai campi."_s,

            u"Per inserire una nuova scheda si preme Nuovo, si compilano i campi e si preme Salva. Sono "
            u"obbligatori cinque campi: cognome e nome, codice fiscale, numero di cellulare, qualifica e "
            u"reparto. Per modificare una scheda la si richiama con le frecce di scorrimento o con la "
            u"ricerca, si correggono i dati e si preme Salva."_s,

            u"Il pulsante Duplica prepara una nuova scheda con gli stessi dati di quella visualizzata, "
            u"da correggere e salvare: utile quando più lavoratori hanno molti dati in comune. Foto e "
            u"allegati non vengono copiati."_s,

            u"Con il pulsante della webcam si scatta la foto del lavoratore con una webcam collegata al "
            u"computer e la si importa nella scheda."_s,

            u"Il pulsante con la lente d'ingrandimento mostra la foto nelle sue dimensioni reali. La "
            u"foto si può salvare su disco in formato JPEG, per ritoccarla con un programma di grafica, "
            u"e si può caricare con il pulsante Carica una foto scattata con una fotocamera digitale. La "
            u"foto entra nell'archivio quando si salva la scheda."_s,

            u"Lo slide show mostra a tutto schermo le foto di tutti i lavoratori, una ogni sei secondi; "
            u"dopo l'ultima ricomincia dalla prima. Un clic del mouse lo chiude."_s,

            u"La ricerca trova le schede combinando più filtri contemporaneamente, per esempio cognome, "
            u"qualifica e città; un doppio clic su un risultato lo apre nella scheda. L'elenco dei "
            u"lavoratori trovati, con tutti i dati delle schede, si può salvare come foglio di Excel o "
            u"file CSV con le voci «Esporta in Excel...» ed «Esporta in CSV...» del menu che si apre con "
            u"il tasto destro del mouse sull'elenco (oppure con il tasto Menu o con Maiusc+F10); la voce "
            u"«Copia» copia le righe selezionate, o tutte, da incollare in un foglio di calcolo, e Ctrl+E "
            u"esporta subito in Excel."_s,

            u"A ogni lavoratore si possono allegare fino a tre file, ciascuno con una descrizione, come "
            u"il contratto o un documento di identità; il pulsante Apri accanto a ogni allegato lo apre "
            u"con il programma associato."_s,

            u"Il pulsante Prestazioni apre il registro del lavoratore di una scheda già salvata: per "
            u"ogni prestazione si annotano data, attività, luogo, orario e ore lavorate. Il riepilogo "
            u"delle prestazioni registrate si può stampare, e con il tasto destro del mouse sull'elenco "
            u"(o con Ctrl+E) si salva come foglio di Excel o file CSV, con le date e le ore pronte per "
            u"essere sommate, filtrate e ordinate dal consulente del lavoro."_s,

            u"La scheda si può vedere in anteprima di stampa e stampare, completa di foto, con i "
            u"pulsanti Anteprima e Stampa."_s,
        })};
}

// The topic of the hours summary, last in the PDF manual.
ArgomentoGuida Riepilogo()
{
    // The sentence on the Excel sheet describes what EsportazioneRiepilogo writes above the rows:
    // the codice fiscale, the interval, the number of entries and the total of hours as a formula
    // over the rows. Changing that export means changing the sentence.
    return {u"App Riepilogo Ore di Lavoro"_s,
        Paragrafi({
            u"L'app Riepilogo Ore di Lavoro di Orvalda calcola le ore lavorate da un lavoratore in un "
            u"intervallo di giorni a scelta: una settimana, un mese o un periodo qualsiasi, anche di più "
            u"anni."_s,

            u"Il lavoratore si indica con il suo codice fiscale, che si può digitare oppure importare "
            u"dallo schedario dei lavoratori con il pulsante con la freccia verde della schermata di "
            u"richiesta; l'intervallo si indica con la data di inizio e la data di fine."_s,

            u"Il riepilogo elenca tutte le prestazioni registrate nell'intervallo, ciascuna con tipo di "
            u"attività, data, luogo, orario e ore lavorate, e riporta il numero delle prestazioni e il "
            u"totale delle ore."_s,

            u"Con il pulsante «Stampa riepilogo» il riepilogo si stampa così come appare sullo "
            u"schermo. Per consegnarlo al consulente del lavoro si apre con il tasto destro del mouse "
            u"sull'elenco (oppure con il tasto Menu o con Maiusc+F10) il menu con «Esporta in Excel...», "
            u"«Esporta in CSV...» e «Copia»; Ctrl+E esporta subito in Excel. Il foglio di Excel riporta "
            u"anche il codice fiscale, l'intervallo, il numero delle prestazioni e il totale delle ore, "
            u"calcolato con una formula che resta giusta anche se il foglio viene modificato; il file "
            u"CSV si apre con un doppio clic in Excel o in LibreOffice."_s,
        })};
}

} // namespace TestiGuida
