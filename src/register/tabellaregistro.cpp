/*
 * Turns work entries into an export table: TabellaVoci builds one row per entry through
 * TabellaRegistro::Riga under the five fixed headings, and EsportazioneRegistro reads the register
 * file afresh with RegistroLavori::LeggiTutte, keeps only entries whose trimmed date is not empty,
 * and titles the table with the codice fiscale.
 */
#include "register/tabellaregistro.h"

#include "common/testo.h"
#include "register/registrolavori.h"
#include "register/tschedalavoro.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace TabellaRegistro {

const QStringList &Intestazioni()
{
    static const QStringList t {u"Data"_s, u"Attività"_s, u"Luogo"_s, u"Orario"_s, u"Ore"_s};
    return t;
}

QList<Cella> Riga(const TSchedaLavoro &v, int anno)
{
    return {CellaData(v.Data, anno), Cella::DiTesto(v.Attivita), Cella::DiTesto(v.Luogo),
        Cella::DiTesto(v.Orario), CellaNumero(v.TotOre)};
}

} // namespace TabellaRegistro

Tabella TabellaVoci(const QList<TSchedaLavoro> &voci, const QString &foglio)
{
    Tabella t;
    t.foglio = foglio;
    t.intestazioni = TabellaRegistro::Intestazioni();
    t.righe.reserve(voci.size());
    // The current year is read once for the whole table, so every row places its two-digit years
    // around the same year.
    const int anno = QDate::currentDate().year();
    for (const TSchedaLavoro &v : voci)
        t.righe.append(TabellaRegistro::Riga(v, anno));
    return t;
}

ElencoEsportabile EsportazioneRegistro(const QString &percorsoRegistro, const QString &codiceFiscale)
{
    ElencoEsportabile e;
    e.nomeFile = NomeFileValido(u"Registro_"_s + Trim(codiceFiscale));
    // A blank path or a failed read returns the export with its file name only and no table set.
    if (Trim(percorsoRegistro).isEmpty())
        return e;
    RegistroLavori registro(percorsoRegistro);
    const std::optional<QList<RegistroLavori::Voce>> voci = registro.LeggiTutte();
    if (!voci)
        return e;
    QList<TSchedaLavoro> elencate;
    elencate.reserve(voci->size());
    for (const RegistroLavori::Voce &v : *voci) {
        // The register screen does not list an entry without a date.
        if (!Trim(v.scheda.Data).isEmpty())
            elencate.append(v.scheda);
    }
    e.tabella = TabellaVoci(elencate, u"Registro"_s);
    e.tabella->titoloStampa = u"Registro prestazioni del lavoratore "_s + Trim(codiceFiscale);
    return e;
}
