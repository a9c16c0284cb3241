#pragma once

#include "export/elencoesportabile.h"
#include "export/tabella.h"

#include <QList>

class ArchivioDipendenti;
class ElencoRisultati;
struct TSchedaDipendente;

// Found cards, one row each with every field of the card but the attachments; the two dates are
// real dates when they read as dates.
Tabella TabellaSchede(const QList<TSchedaDipendente> &schede);

// The cards of a search list, read from the archive at the positions the list remembers.
ElencoEsportabile EsportazioneRicerca(const ElencoRisultati &elenco, ArchivioDipendenti &archivio);
