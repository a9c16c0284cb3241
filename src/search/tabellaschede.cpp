/*
 * Turns found cards into an exportable table, with one column per card field under the card's
 * captions and one row per card. For a search list, it reads the whole archive once and decodes
 * the record at each position the list remembers, in list order.
 */
#include "search/tabellaschede.h"

#include "archive/archiviodipendenti.h"
#include "archive/tschedadipendente.h"
#include "search/elencorisultati.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// The card's fields in the order of the record, with the captions of the card; the attachments
// are left out.
struct CampoScheda
{
    // Read from each card with s.*membro, so one list drives both the headers and every row's
    // cells.
    QString TSchedaDipendente::*membro;
    QString intestazione;
    // True for the two dates, which go through CellaData with the current year; every other field
    // becomes a text cell.
    bool data;
};
const QList<CampoScheda> &CampiScheda()
{
    using S = TSchedaDipendente;
    // Built once on first use; its order is the column order of the table.
    static const QList<CampoScheda> campi {
        {&S::Dipendente, u"Cognome e nome"_s, false},
        {&S::Sesso, u"Sesso"_s, false},
        {&S::DataNasc, u"Data nascita"_s, true},
        {&S::Cittadinanza, u"Cittadinanza"_s, false},
        {&S::LuogoNasc, u"Luogo nascita"_s, false},
        {&S::Indirizzo, u"Indirizzo residenza"_s, false},
        {&S::Citta, u"Città"_s, false},
        {&S::Cap, u"CAP"_s, false},
        {&S::Nazione, u"Nazione"_s, false},
        {&S::CodFisc, u"Codice fiscale"_s, false},
        {&S::Civile, u"Stato civile"_s, false},
        {&S::PartitaIva, u"Partita IVA"_s, false},
        {&S::Studio, u"Titolo di studio"_s, false},
        {&S::Lingue, u"Lingue conosciute"_s, false},
        {&S::Email, u"E-mail"_s, false},
        {&S::Tel, u"Tel. casa"_s, false},
        {&S::Cel, u"Tel. cellulare"_s, false},
        {&S::Qualifica, u"Qualifica"_s, false},
        {&S::Reparto, u"Reparto"_s, false},
        {&S::Disponibilita, u"Disponibilità"_s, false},
        {&S::Mansioni, u"Mansioni"_s, false},
        {&S::Iban, u"IBAN"_s, false},
        {&S::DataAss, u"Data assunzione"_s, true},
        {&S::Retribuzione, u"Retribuzione"_s, false},
        {&S::Note, u"Note"_s, false},
    };
    return campi;
}

} // namespace

Tabella TabellaSchede(const QList<TSchedaDipendente> &schede)
{
    Tabella t;
    t.foglio = u"Lavoratori"_s;
    const QList<CampoScheda> &campi = CampiScheda();
    for (const CampoScheda &c : campi)
        t.intestazioni.append(c.intestazione);
    t.righe.reserve(schede.size());
    // Read once, so every row of one table is given the same year.
    const int anno = QDate::currentDate().year();
    for (const TSchedaDipendente &s : schede) {
        QList<Cella> riga;
        riga.reserve(campi.size());
        for (const CampoScheda &c : campi)
            riga.append(c.data ? CellaData(s.*c.membro, anno) : Cella::DiTesto(s.*c.membro));
        t.righe.append(std::move(riga));
    }
    return t;
}

ElencoEsportabile EsportazioneRicerca(const ElencoRisultati &elenco, ArchivioDipendenti &archivio)
{
    ElencoEsportabile e;
    e.nomeFile = u"Ricerca_lavoratori_"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const std::optional<QByteArray> dati = archivio.LeggiTutto();
    // When the archive cannot be read, the export keeps its file name but no table is set.
    if (!dati)
        return e;
    // Rounded down: the bytes of a trailing partial record count as no record.
    const qsizetype schedeInArchivio = dati->size() / ArchivioDipendenti::DimensioneScheda;
    QList<TSchedaDipendente> schede;
    schede.reserve(elenco.Numero());
    for (int i = 0; i < elenco.Numero(); ++i) {
        // Positions start at 1: position 3 is read at offset 2 × DimensioneScheda.
        const int p = elenco.Posizione(i);
        // A record the archive no longer holds (it shrank behind the program's back) has no row.
        if (p < 1 || p > schedeInArchivio)
            continue;
        schede.append(TSchedaDipendente::Decodifica(
            dati->constData() + qsizetype(p - 1) * ArchivioDipendenti::DimensioneScheda));
    }
    e.tabella = TabellaSchede(schede);
    e.tabella->titoloStampa
        = u"Lavoratori trovati in archivio il "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    return e;
}
