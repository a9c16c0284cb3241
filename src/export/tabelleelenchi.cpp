/*
 * Turns the program's lists into typed spreadsheet tables: a worker's register, a summary of hours
 * and the cards found by a search. Each Esportazione function reads the records again from where
 * they are stored (the register file, the summary's raw bytes, the archive) and builds the rows
 * through RigaVoce or the CampiScheda table. The result is an ElencoEsportabile holding the table,
 * or no table and a reason. The current year is read once per table and passed to CellaData for
 * two-digit years. TestoCopia and NomeFileValido work on any table or name.
 */
#include "export/tabelleelenchi.h"

#include "archive/archiviodipendenti.h"
#include "archive/tschedadipendente.h"
#include "common/datatesto.h"
#include "common/testo.h"
#include "register/registrolavori.h"
#include "search/elencorisultati.h"
#include "summary/riepilogo.h"

using namespace Qt::StringLiterals;

namespace {

// The five captions shared by the register and the summary, built once on first use. ColonnaData
// and ColonnaOre index into this list, so reordering the captions means changing those constants
// too.
const QStringList &IntestazioniVoci()
{
    static const QStringList t {u"Data"_s, u"Attività"_s, u"Luogo"_s, u"Orario"_s, u"Ore"_s};
    return t;
}
// Columns the summary's formulas point at: Conta counts the filled cells of column 0 (dates),
// Somma adds up column 4 (hours).
constexpr int ColonnaData = 0;
constexpr int ColonnaOre = 4;

// Cells in the order of IntestazioniVoci. The date becomes a date cell only when it reads as a
// date from 1 March 1900 on, and the hours become a number only when they read as a finite
// decimal; otherwise both keep the stored text. Activity, place and time are always text.
QList<Cella> RigaVoce(const TSchedaLavoro &v, int anno)
{
    return {CellaData(v.Data, anno), Cella::DiTesto(v.Attivita), Cella::DiTesto(v.Luogo),
        Cella::DiTesto(v.Orario), CellaNumero(v.TotOre)};
}

// The card's fields in the order of the record, with the captions of the card; the attachments
// are left out.
struct CampoScheda
{
    // Pointer to a text field of the card, read as s.*membro in TabellaSchede; `data` sends the
    // field through CellaData instead of keeping it as text.
    QString TSchedaDipendente::*membro;
    QString intestazione;
    bool data;
};
// The order of this list is the column order of the Lavoratori sheet, 25 columns. Both the header
// and every row are built from it, so each row is as long as the header.
const QList<CampoScheda> &CampiScheda()
{
    using S = TSchedaDipendente;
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

// Date part of a proposed file name. A text that reads as a date gives yyyy-MM-dd, so names sort
// by day. Any other text is kept trimmed, and NomeFileValido later turns its slashes into "_".
QString GiornoNelNome(const QString &dataTesto)
{
    const std::optional<QDate> d = LeggiData(dataTesto);
    return d ? d->toString(u"yyyy-MM-dd"_s) : Trim(dataTesto);
}

} // namespace

// The clock is asked once here rather than once per row; every row places two-digit years around
// the same year.
Tabella TabellaVoci(const QList<TSchedaLavoro> &voci, const QString &foglio)
{
    Tabella t;
    t.foglio = foglio;
    t.intestazioni = IntestazioniVoci();
    t.righe.reserve(voci.size());
    const int anno = QDate::currentDate().year();
    for (const TSchedaLavoro &v : voci)
        t.righe.append(RigaVoce(v, anno));
    return t;
}

// The file name is set first, so the caller has a name to propose even when no table follows. An
// empty path or a register that cannot be read gives no table and an empty avviso.
ElencoEsportabile EsportazioneRegistro(const QString &percorsoRegistro, const QString &codiceFiscale)
{
    ElencoEsportabile e;
    e.nomeFile = NomeFileValido(u"Registro_"_s + Trim(codiceFiscale));
    if (Trim(percorsoRegistro).isEmpty())
        return e;
    RegistroLavori registro(percorsoRegistro);
    // nullopt means the register could not be read; exporting a partial list is avoided by
    // returning with no table.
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
    return e;
}

// The name is built before the outcome is checked, so it exists in every case. Only Completo goes
// on to build a table; each other outcome returns at once, with an avviso and no table.
ElencoEsportabile EsportazioneRiepilogo(
    const Riepilogo &r, const QString &codiceFiscale, const QString &inizio, const QString &fine)
{
    ElencoEsportabile e;
    const QString codice = Trim(codiceFiscale);
    e.nomeFile = NomeFileValido(
        u"Riepilogo_"_s + codice + u'_' + GiornoNelNome(inizio) + u'_' + GiornoNelNome(fine));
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
    t.intestazioni = IntestazioniVoci();
    // Relies on r.dati holding Trovate() records back to back, each TSchedaLavoro::Dimensione
    // bytes long: entry i starts at i * Dimensione, so the third entry (i = 2) starts at 2 *
    // Dimensione.
    t.righe.reserve(r.Trovate());
    const int anno = QDate::currentDate().year();
    for (int i = 0; i < r.Trovate(); ++i)
        t.righe.append(RigaVoce(
            TSchedaLavoro::Decodifica(r.dati.data() + qsizetype(i) * TSchedaLavoro::Dimensione), anno));

    using Voce = Tabella::Voce;
    // The count's value is the number of rows, which is what Conta gives because every row has a
    // date cell. The total keeps r.totale, the figure the screen showed, rather than being added
    // up again here.
    t.testata = {
        {u"Codice fiscale"_s, Cella::DiTesto(codice), Voce::Formula::Nessuna, -1},
        {u"Dal"_s, CellaData(inizio, anno), Voce::Formula::Nessuna, -1},
        {u"Al"_s, CellaData(fine, anno), Voce::Formula::Nessuna, -1},
        {u"Numero prestazioni"_s, Cella::DiNumero(double(t.righe.size())), Voce::Formula::Conta, ColonnaData},
        // The total the screen shows, which the formula gives again on the rows.
        {u"Totale ore"_s, Cella::DiNumero(r.totale), Voce::Formula::Somma, ColonnaOre},
    };
    e.tabella = std::move(t);
    return e;
}

// The header is one caption per CampiScheda entry; each card gives one row with its fields in the
// same order.
Tabella TabellaSchede(const QList<TSchedaDipendente> &schede)
{
    Tabella t;
    t.foglio = u"Lavoratori"_s;
    const QList<CampoScheda> &campi = CampiScheda();
    for (const CampoScheda &c : campi)
        t.intestazioni.append(c.intestazione);
    t.righe.reserve(schede.size());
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
    // Named after today's date, set before the archive is read, so a failed read still leaves a
    // name and an empty avviso.
    e.nomeFile = u"Ricerca_lavoratori_"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const std::optional<QByteArray> dati = archivio.LeggiTutto();
    if (!dati)
        return e;
    // Integer division: trailing bytes that do not fill a whole record are not counted. For
    // example, two and a half records' worth of bytes gives 2, so position 3 is skipped.
    const qsizetype schedeInArchivio = dati->size() / ArchivioDipendenti::DimensioneScheda;
    QList<TSchedaDipendente> schede;
    schede.reserve(elenco.Numero());
    for (int i = 0; i < elenco.Numero(); ++i) {
        const int p = elenco.Posizione(i);
        // A record the archive no longer holds (it shrank behind the program's back) has no row.
        if (p < 1 || p > schedeInArchivio)
            continue;
        // Positions are counted from 1, so position p starts (p - 1) * DimensioneScheda bytes into
        // the archive.
        schede.append(TSchedaDipendente::Decodifica(
            dati->constData() + qsizetype(p - 1) * ArchivioDipendenti::DimensioneScheda));
    }
    e.tabella = TabellaSchede(schede);
    return e;
}

// Builds one line per row: each cell is written as Cella::Testo gives it, and fields are joined by
// tabs.
QString TestoCopia(const Tabella &tabella, const QList<int> &righe)
{
    // Tabs, CR and LF inside a field become blanks, so a pasted field never spills into the next
    // cell or line.
    const auto campo = [](QString t) {
        for (QChar &c : t) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        }
        return t;
    };
    const auto riga = [&](const QList<Cella> &celle) {
        QStringList campi;
        campi.reserve(celle.size());
        for (const Cella &c : celle)
            campi.append(campo(c.Testo()));
        return campi.join(u'\t');
    };
    QStringList linee;
    QStringList intestazione;
    for (const QString &t : tabella.intestazioni)
        intestazione.append(campo(t));
    // The header is always the first line, even when no row follows.
    linee.append(intestazione.join(u'\t'));
    if (righe.isEmpty()) {
        for (const QList<Cella> &r : tabella.righe)
            linee.append(riga(r));
    } else {
        // Rows follow the order of `righe`. Indices outside the table are dropped, and a repeated
        // index gives a repeated line.
        for (const int i : righe) {
            if (i >= 0 && i < tabella.righe.size())
                linee.append(riga(tabella.righe.at(i)));
        }
    }
    // Every line ends with a line feed, the last one too: a header and two rows give three lines,
    // each ending in a line feed.
    return linee.join(u'\n') + u'\n';
}

// Replacement is character for character, so the length never changes: "a/b:c" becomes "a_b_c".
// Characters below 32 (control characters) are replaced as well as the nine listed ones.
QString NomeFileValido(const QString &nome)
{
    QString n = nome;
    for (QChar &c : n) {
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            c = u'_';
    }
    return n;
}
