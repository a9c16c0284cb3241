#pragma once

#include "archive/archiviodipendenti.h"
#include "archive/tschedadipendente.h"
#include "search/elencorisultati.h"
#include "search/filtriricerca.h"

#include <QString>
#include <optional>

class Avanzamento;

// Reads the archive once (creating it empty when it is missing) and lists the line of every record that
// satisfies the filters, in list order. Nothing when the archive cannot be created, opened or read;
// archivio.Errore() then tells why.
//
// `fili` threads (0: one for each core) read and test their own ranges of the archive under one shared
// lock held for the whole pass, and sort the lines together; the lines and their order do not depend on
// how many. `avanzamento`, if any, hears the records done from the calling thread at most every 50 ms.
std::optional<ElencoRisultati> CercaSchede(ArchivioDipendenti &archivio, const FiltriRicerca &filtri,
    Avanzamento *avanzamento = nullptr, int fili = 0);

struct SchedaRitrovata
{
    int posizione;
    TSchedaDipendente scheda;
};

// The record a listed line stands for, read afresh. The line remembers the position of its record:
// when that record still gives the same line (both trimmed, case counts), it is the one. When it
// does not (the archive changed behind the search), every record is read again and the last one
// whose line equals `riga` is taken. Nothing when no record gives that line or the archive cannot
// be read.
std::optional<SchedaRitrovata> RitrovaScheda(
    ArchivioDipendenti &archivio, int posizione, const QString &riga);
