#pragma once

#include "export/elencoesportabile.h"

#include <QString>

struct Riepilogo;

// The entries of a summary, with the worker's codice fiscale, the interval, the number of entries
// and the total of hours above them (the last two as formulas over the rows). A summary that did
// not complete exports nothing: the avviso says why.
ElencoEsportabile EsportazioneRiepilogo(
    const Riepilogo &riepilogo, const QString &codiceFiscale, const QString &inizio, const QString &fine);
