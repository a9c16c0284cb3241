#pragma once

#include "export/elencoesportabile.h"
#include "export/tabella.h"

#include <QList>
#include <QString>

struct TSchedaLavoro;

// Work entries as a spreadsheet table, shared by the register and the summary: one row each with
// date (a real date when it reads as one), activity, place, time text and hours (a number when
// they read as one).
namespace TabellaRegistro {

constexpr int ColonnaData = 0;
constexpr int ColonnaOre = 4;

const QStringList &Intestazioni();
// One entry's row; a year written with two digits is placed around `annoCorrente`.
QList<Cella> Riga(const TSchedaLavoro &voce, int annoCorrente);

} // namespace TabellaRegistro

Tabella TabellaVoci(const QList<TSchedaLavoro> &voci, const QString &foglio);

// The worker register as its screen lists it: every entry with a date, in file order, read afresh
// from the register file at `percorsoRegistro`.
ElencoEsportabile EsportazioneRegistro(const QString &percorsoRegistro, const QString &codiceFiscale);
