/*
 * Builds the export of one worker's summary: a file name from the codice fiscale and the two days,
 * then, only when the summary completed, one sheet with a row per entry found. Each entry comes
 * from r.Voce(i), is decoded by TSchedaLavoro::Decodifica and laid out by TabellaRegistro::Riga
 * under TabellaRegistro::Intestazioni, so the columns match the register table.
 */
#include "summary/esportazioneriepilogo.h"

#include "common/datatesto.h"
#include "common/testo.h"
#include "register/tabellaregistro.h"
#include "register/tschedalavoro.h"
#include "summary/riepilogo.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// yyyy-MM-dd for a date that reads, so that names sort by date; otherwise the trimmed text.
QString GiornoNelNome(const QString &dataTesto)
{
    const std::optional<QDate> d = LeggiData(dataTesto);
    return d ? d->toString(u"yyyy-MM-dd"_s) : Trim(dataTesto);
}

} // namespace

ElencoEsportabile EsportazioneRiepilogo(
    const Riepilogo &r, const QString &codiceFiscale, const QString &inizio, const QString &fine)
{
    ElencoEsportabile e;
    const QString codice = Trim(codiceFiscale);
    e.nomeFile = NomeFileValido(
        u"Riepilogo_"_s + codice + u'_' + GiornoNelNome(inizio) + u'_' + GiornoNelNome(fine));
    // Every outcome but Completo returns with only the file name and the avviso, without a table.
    // VoceIlleggibile also gives the number of the entry where the summary stopped.
    switch (r.esito) {
    case Riepilogo::Esito::Completo:
        break;
    case Riepilogo::Esito::VoceIlleggibile:
        e.avviso = u"Attenzione: il riepilogo non può essere esportato perché si è fermato alla "
                   u"prestazione n. %1 del registro, che non può essere letta: l'elenco non è completo "
                   u"e il totale delle ore non è stato calcolato."_s.arg(r.numeroVoce);
        return e;
    case Riepilogo::Esito::RegistroInaccessibile:
        e.avviso = u"Attenzione: il riepilogo non può essere esportato perché il registro delle "
                   u"prestazioni del lavoratore non è stato letto."_s;
        return e;
    case Riepilogo::Esito::IntervalloNonValido:
        e.avviso = u"Attenzione: il riepilogo non può essere esportato perché le date dell'intervallo "
                   u"non sono valide."_s;
        return e;
    }

    Tabella t;
    t.foglio = u"Riepilogo"_s;
    t.titoloStampa
        = u"Riepilogo prestazioni del lavoratore %1 dal %2 al %3"_s.arg(codice, Trim(inizio), Trim(fine));
    t.intestazioni = TabellaRegistro::Intestazioni();
    t.righe.reserve(r.Trovate());
    // The current year goes with each date text to TabellaRegistro::Riga and CellaData.
    const int anno = QDate::currentDate().year();
    for (int i = 0; i < r.Trovate(); ++i)
        t.righe.append(TabellaRegistro::Riga(TSchedaLavoro::Decodifica(r.Voce(i)), anno));

    using Voce = Tabella::Voce;
    // The count and the hours each carry the value already computed, plus a formula kind with the
    // register table's column it runs over.
    t.testata = {
        {u"Codice fiscale"_s, Cella::DiTesto(codice), Voce::Formula::Nessuna, -1},
        {u"Dal"_s, CellaData(inizio, anno), Voce::Formula::Nessuna, -1},
        {u"Al"_s, CellaData(fine, anno), Voce::Formula::Nessuna, -1},
        {u"Numero prestazioni"_s, Cella::DiNumero(double(t.righe.size())), Voce::Formula::Conta,
            TabellaRegistro::ColonnaData},
        // The total the screen shows, which the formula gives again on the rows.
        {u"Totale ore"_s, Cella::DiNumero(r.totale), Voce::Formula::Somma, TabellaRegistro::ColonnaOre},
    };
    e.tabella = std::move(t);
    return e;
}
