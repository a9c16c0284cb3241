/*
 * Turns the rows of a read sheet into new cards for the archive. Mappa finds the header row and
 * matches each column to one of the 25 card fields, by caption or by a usual other heading.
 * Esamina then builds one card per non-empty row. It normalises and checks each value and records
 * errors, warnings and duplicates in the row's Esito, against the set of codes already in the
 * archive that CodiciInArchivio reads. DaScrivere decides from each row's state which cards go in,
 * Importa appends them with a single archive call, and Rapporto turns the rows and the result into
 * the text report.
 */
#include "import/importaschede.h"

#include "archive/archiviodipendenti.h"
#include "checks/codicefiscale.h"
#include "checks/iban.h"
#include "checks/partitaiva.h"
#include "common/avanzamento.h"
#include "common/campocorto.h"
#include "common/datatesto.h"
#include "common/filerecord.h"
#include "common/testo.h"
#include "register/registrolavori.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;
using Importazione::Stato;

namespace ImportaSchede {

namespace {

// Indices into Didascalie for the fields this file treats specially; each value must stay equal to
// the position of its caption there (CodFisc 9 is "Codice fiscale:", DataAss 22 is "Data
// assunzione:").
enum Campo {
    Dipendente = 0,
    Sesso = 1,
    DataNasc = 2,
    CodFisc = 9,
    PartitaIva = 11,
    Cel = 16,
    Qualifica = 17,
    Reparto = 18,
    Iban = 21,
    DataAss = 22
};

// The usual other headings of each field, beside its caption.
const QHash<QString, int> &Sinonimi()
{
    // Built once, on the first call. Entry i of `altri` holds the extra headings of field i, so
    // the list must keep exactly NumeroCampi entries in caption order; the empty entry is the
    // field with no other heading.
    static const QHash<QString, int> tabella = [] {
        const QList<QStringList> altri {
            {u"Nome e cognome"_s, u"Cognome nome"_s, u"Nome cognome"_s, u"Cognome"_s, u"Nome"_s,
                u"Dipendente"_s, u"Lavoratore"_s, u"Nominativo"_s},
            {u"Genere"_s, u"M/F"_s},
            {u"Data di nascita"_s, u"Nato il"_s, u"Nata il"_s, u"Nato/a il"_s, u"Data nasc."_s, u"Nascita"_s},
            {u"Nazionalità"_s},
            {u"Luogo di nascita"_s, u"Nato a"_s, u"Nata a"_s, u"Nato/a a"_s, u"Comune di nascita"_s},
            {u"Indirizzo"_s, u"Indirizzo di residenza"_s, u"Residenza"_s, u"Via"_s},
            {u"Comune"_s, u"Località"_s, u"Comune di residenza"_s},
            {u"Codice postale"_s, u"C.A.P."_s},
            {u"Paese"_s, u"Stato"_s},
            {u"CF"_s, u"C.F."_s, u"Cod. fiscale"_s, u"Cod. fisc."_s, u"Codice fisc."_s},
            {u"Stato civ."_s},
            {u"P. IVA"_s, u"P.IVA"_s, u"Partita I.V.A."_s, u"Part. IVA"_s},
            {u"Titolo studio"_s, u"Studio"_s, u"Istruzione"_s},
            {u"Lingue"_s},
            {u"Email"_s, u"Mail"_s, u"Posta elettronica"_s, u"Indirizzo e-mail"_s},
            {u"Telefono"_s, u"Tel."_s, u"Telefono casa"_s, u"Telefono fisso"_s, u"Tel. fisso"_s},
            {u"Cellulare"_s, u"Cell."_s, u"Cel."_s, u"Telefono cellulare"_s, u"Tel. cell."_s, u"Mobile"_s},
            {u"Inquadramento"_s},
            {u"Settore"_s, u"Ufficio"_s},
            {},
            {u"Mansione"_s, u"Compiti"_s},
            {u"Codice IBAN"_s, u"Conto corrente"_s},
            {u"Data di assunzione"_s, u"Assunto il"_s, u"Assunta il"_s, u"Assunto/a il"_s, u"Assunzione"_s},
            {u"Paga"_s, u"Compenso"_s, u"Stipendio"_s, u"Paga oraria"_s},
            {u"Nota"_s, u"Annotazioni"_s, u"Osservazioni"_s},
        };
        QHash<QString, int> t;
        // Captions and other headings are both stored by their Chiave, so matching ignores case,
        // accents, blanks and punctuation; a key given twice ends up with the later field.
        for (int i = 0; i < NumeroCampi; ++i) {
            t.insert(Importazione::Chiave(Didascalie().at(i)), i);
            for (const QString &a : altri.at(i))
                t.insert(Importazione::Chiave(a), i);
        }
        return t;
    }();
    return tabella;
}

// Blanks, dots, hyphens and slashes out of a field the card keeps as digits only; false when
// anything else is left.
bool SoloCifre(QString &v, const QString &nome, Importazione::Esito &esito)
{
    // The first pass drops control characters, blanks and the separators people type inside
    // numbers; the second rejects the value if anything but a digit is left.
    QString c;
    for (const QChar ch : v) {
        if (ch.unicode() <= 32 || ch == u'.' || ch == u'-' || ch == u'/')
            continue;
        c += ch;
    }
    for (const QChar ch : c) {
        if (ch < u'0' || ch > u'9') {
            esito.errori.append(u"«%1» «%2»: il campo contiene solo cifre"_s.arg(nome, v));
            return false;
        }
    }
    // Only a value that really changed gets a warning, so "333 123.45.67" is stored as
    // "3331234567" and the row says so.
    if (c != v) {
        esito.avvisi.append(u"«%1» «%2» salvato come %3 (il campo contiene solo cifre)"_s.arg(nome, v, c));
        v = c;
    }
    return true;
}

} // namespace

const QStringList &Didascalie()
{
    static const QStringList d {u"Cognome e nome:"_s, u"Sesso:"_s, u"Data nascita:"_s, u"Cittadinanza:"_s,
        u"Luogo nascita:"_s, u"Indirizzo residenza:"_s, u"Città:"_s, u"CAP:"_s, u"Nazione:"_s,
        u"Codice fiscale:"_s, u"Stato civile:"_s, u"Partita IVA:"_s, u"Titolo di studio:"_s,
        u"Lingue conosciute:"_s, u"E-mail:"_s, u"Tel. casa:"_s, u"Tel. cellulare:"_s, u"Qualifica:"_s,
        u"Reparto:"_s, u"Disponibilità:"_s, u"Mansioni:"_s, u"IBAN:"_s, u"Data assunzione:"_s,
        u"Retribuzione:"_s, u"Note:"_s};
    return d;
}

QString NomeCampo(int campo)
{
    // Names in messages are the captions less their final colon, so "Codice fiscale:" gives
    // "Codice fiscale".
    QString n = Didascalie().at(campo);
    n.chop(1);
    return n;
}

int CampoPerIntestazione(const QString &intestazione)
{
    // -1 for a heading that matches no caption or other heading, so its column is left out.
    return Sinonimi().value(Importazione::Chiave(intestazione), -1);
}

Mappatura Mappa(const LettoreFoglio::Foglio &foglio)
{
    Mappatura m;
    // Without a header row the headings are still listed, all empty, and every column maps to -1,
    // so Esamina reads nothing; the error names the headings that were looked for.
    m.rigaIntestazione = Importazione::TrovaIntestazione(foglio, CampoPerIntestazione);
    if (m.rigaIntestazione < 0)
        m.errore = Importazione::SenzaIntestazione({u"«Cognome e nome»"_s, u"«Codice fiscale»"_s,
            u"«Cellulare»"_s, u"«Qualifica»"_s, u"«Reparto»"_s});
    m.intestazioni = Importazione::Intestazioni(foglio, m.rigaIntestazione);
    for (const QString &t : std::as_const(m.intestazioni))
        m.campi.append(m.rigaIntestazione >= 0 ? CampoPerIntestazione(t) : -1);
    return m;
}

QList<Riga> Esamina(
    const LettoreFoglio::Foglio &foglio, const Mappatura &mappatura, const QSet<QString> &codici)
{
    // colonne[f] lists the columns mapped to field f, in column order; several columns may feed
    // one field, and Unisci joins them.
    QList<QList<int>> colonne(NumeroCampi);
    for (int c = 0; c < mappatura.campi.size(); ++c) {
        if (mappatura.campi.at(c) >= 0 && mappatura.campi.at(c) < NumeroCampi)
            colonne[mappatura.campi.at(c)].append(c);
    }
    // A surname and a name in two columns make "Cognome e nome" in that order.
    std::stable_sort(colonne[Dipendente].begin(), colonne[Dipendente].end(), [&](int a, int b) {
        const auto cognome = [&](int c) {
            return c < mappatura.intestazioni.size()
                && Importazione::Chiave(mappatura.intestazioni.at(c)).startsWith(u"cognome"_s);
        };
        // Only moves columns whose heading starts with "cognome" ahead; stable_sort keeps every
        // other column in sheet order, so a "Nome" column before a "Cognome" column still gives
        // surname then name.
        return cognome(a) && !cognome(b);
    });
    const auto testo = [](const LettoreFoglio::Valore &v) { return v.Testo(); };
    // Date fields take the cell as a date text when it reads as one, so a date cell and a typed
    // date store alike; otherwise the raw text goes on to the checks.
    const auto data = [](const LettoreFoglio::Valore &v) {
        const QString d = Importazione::TestoData(v);
        return d.isEmpty() ? v.Testo() : d;
    };
    // The row number where each codice fiscale was first met, used to flag later rows with the
    // same code.
    QHash<QString, int> nelFile;
    QList<Riga> righe;
    righe.reserve(foglio.righe.size());
    // Starts right under the header, or at the first row when none was found.
    for (qsizetype i = mappatura.rigaIntestazione + 1; i < foglio.righe.size(); ++i) {
        const LettoreFoglio::Riga &sorgente = foglio.righe.at(i);
        Riga r;
        r.esito.riga = sorgente.numero;
        Importazione::Esito &e = r.esito;
        bool qualcosa = false;
        for (int f = 0; f < NumeroCampi; ++f) {
            const bool eData = f == DataNasc || f == DataAss;
            QString v = Importazione::Unisci(sorgente, colonne.at(f), eData ? data : testo);
            // An empty field stays unset; only the required-field test below can complain about
            // it.
            if (v.isEmpty())
                continue;
            qualcosa = true;
            const QString nome = NomeCampo(f);
            // These fields are kept in upper case, the same form as the archive codes that
            // CodiciInArchivio reads, so the duplicate tests compare like with like.
            if (f == Sesso || f == CodFisc || f == Iban)
                v = MaiuscoleAZ(v);
            // A phone or VAT number with other characters is left out, so the field stays empty; a
            // bad Cel therefore also ends in a "manca" error.
            if ((f == PartitaIva || f == Cel) && !SoloCifre(v, nome, e))
                continue;
            // A date that does not read is kept as written, with only a warning.
            if (eData && !LeggiData(v))
                e.avvisi.append(u"«%1» «%2» non è una data: salvata come scritta"_s.arg(nome, v));
            // The capacity comes from the card's field table, so a value too long for its slot
            // becomes an error instead of being cut.
            r.scheda.campo(f)
                = Importazione::ControllaTesto(v, TSchedaDipendente::Campi()[size_t(f)].capacita, nome, e);
        }
        // A row with every field empty gives no Riga at all, so blank lines do not appear in the
        // report.
        if (!qualcosa)
            continue;
        // The five fields a card cannot do without; each missing one is a separate error.
        for (const int f : {int(Dipendente), int(CodFisc), int(Cel), int(Qualifica), int(Reparto)}) {
            if (r.scheda.campo(f).isEmpty())
                e.errori.append(u"manca «%1»"_s.arg(NomeCampo(f)));
        }
        const QString &cf = r.scheda.CodFisc;
        if (!cf.isEmpty()) {
            const bool cifre
                = std::all_of(cf.begin(), cf.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            // An 11-digit code is checked as a partita IVA; any other code must be 16 characters
            // and pass ControllaCodiceFiscale, whose empty answer counts as a failure. All of
            // these are only warnings, so the card can still go in.
            if (cifre && cf.size() == 11) {
                if (!ControllaPartitaIva(cf))
                    e.avvisi.append(u"il codice fiscale %1 (una partita IVA) è errato"_s.arg(cf));
            } else if (cf.size() != 16) {
                e.avvisi.append(u"il codice fiscale %1 non è di 16 caratteri"_s.arg(cf));
            } else if (!ControllaCodiceFiscale(cf).value_or(false)) {
                e.avvisi.append(
                    u"il codice fiscale %1 è errato (il carattere di controllo non torna)"_s.arg(cf));
            }
            if (!RegistroLavori::NomeAmmesso(cf))
                e.avvisi.append(
                    u"il codice fiscale %1 non può dare il nome al registro delle prestazioni"_s.arg(cf));
            // Matches against the archive and against earlier rows of the file both make the row
            // Duplicato, which goes in only when the user asks for it.
            if (codici.contains(cf))
                e.duplicati.append(u"codice fiscale %1 già in archivio"_s.arg(cf));
            // Only the first row with a code is remembered, so every repeat points back to that
            // row.
            const auto gia = nelFile.constFind(cf);
            if (gia != nelFile.cend())
                e.duplicati.append(u"codice fiscale %1 già alla riga %2 del file"_s.arg(cf).arg(*gia));
            else
                nelFile.insert(cf, r.esito.riga);
        }
        if (!r.scheda.Iban.isEmpty()) {
            // A length other than 27 is reported without running ControllaIban.
            if (r.scheda.Iban.size() != 27)
                e.avvisi.append(u"l'IBAN %1 non è di 27 caratteri"_s.arg(r.scheda.Iban));
            else if (!ControllaIban(r.scheda.Iban))
                e.avvisi.append(u"l'IBAN %1 è errato"_s.arg(r.scheda.Iban));
        }
        if (!r.scheda.PartitaIva.isEmpty() && !ControllaPartitaIva(r.scheda.PartitaIva))
            e.avvisi.append(u"la partita IVA %1 è errata"_s.arg(r.scheda.PartitaIva));
        // Chiudi derives the state from the lists: errors outrank duplicates, and duplicates
        // outrank warnings.
        e.Chiudi();
        righe.append(std::move(r));
    }
    return righe;
}

std::optional<QSet<QString>> CodiciInArchivio(ArchivioDipendenti &archivio)
{
    QSet<QString> codici;
    // Takes the code straight out of each raw record at the field's offset, without building
    // cards.
    const int offset = TSchedaDipendente::Campi()[CodFisc].offset;
    const int capacita = TSchedaDipendente::Campi()[CodFisc].capacita;
    // The callback gets `numero` records laid end to end, each TSchedaDipendente::Dimensione
    // bytes; its third argument is not used.
    const bool letto = archivio.LeggiInSequenza([&](const char *dati, int numero, int) {
        for (int i = 0; i < numero; ++i) {
            const QString cf = MaiuscoleAZ(
                CampoCorto::Leggi(dati + qsizetype(i) * TSchedaDipendente::Dimensione + offset, capacita));
            // Cards with an empty code add nothing, so an empty code never counts as a duplicate.
            if (!cf.isEmpty())
                codici.insert(cf);
        }
    });
    // A failed read gives no set at all, so the caller cannot mistake it for an archive with no
    // codes.
    if (!letto)
        return std::nullopt;
    return codici;
}

bool DaScrivere(const Riga &riga, bool importaComunque)
{
    // Duplicato rows go in only with importaComunque; Errore rows never do.
    switch (riga.esito.stato) {
    case Stato::DaImportare:
    case Stato::Avviso:
        return true;
    case Stato::Duplicato:
        return importaComunque;
    case Stato::Errore:
        return false;
    }
    // Reached only by a value outside the four states.
    return false;
}

Risultato Importa(
    ArchivioDipendenti &archivio, const QList<Riga> &righe, bool importaComunque, Avanzamento *avanzamento)
{
    Risultato r;
    QList<TSchedaDipendente> schede;
    for (const Riga &riga : righe) {
        if (DaScrivere(riga, importaComunque))
            schede.append(riga.scheda);
    }
    // Nothing to write counts as success with zero cards, and Rapporto then says that no row was
    // to be imported.
    if (schede.isEmpty()) {
        r.riuscito = true;
        return r;
    }
    // One call for all cards; it returns the position of the first card, or nothing on failure or
    // cancellation.
    const std::optional<int> prima = archivio.AggiungiSchede(schede, avanzamento);
    if (!prima) {
        // A cancellation is told apart by asking the progress object. A lock held elsewhere
        // (FileRecord::UltimoErroreOccupato) is told apart from any other write error. Each
        // message says the archive is unchanged.
        r.annullato = avanzamento && avanzamento->Annullato();
        r.errore = r.annullato ? u"Importazione annullata: l'archivio è rimasto com'era."_s
            : FileRecord::UltimoErroreOccupato()
            ? u"L'archivio è in uso da un altro computer: attendere qualche istante e riprovare. "
              u"L'archivio è rimasto com'era."_s
            : u"Non è stato possibile scrivere nell'archivio (%1): l'archivio è rimasto com'era."_s.arg(
                archivio.Errore());
        return r;
    }
    r.riuscito = true;
    r.aggiunte = int(schede.size());
    // prima and aggiunte together give the positions that Rapporto prints.
    r.prima = *prima;
    return r;
}

QString Rapporto(const QString &file, const QList<Riga> &righe, bool importaComunque, const Risultato &r)
{
    QStringList t;
    t << u"Importazione delle schede dal file: %1"_s.arg(file);
    // A failed import lists no rows, since nothing was written; the error is the only line after
    // the file name.
    if (!r.riuscito) {
        t << u"Nessuna scheda è stata aggiunta. %1"_s.arg(r.errore);
        return t.join(u"\r\n"_s) + u"\r\n"_s;
    }
    if (r.aggiunte == 0) {
        t << u"Nessuna scheda è stata aggiunta: nessuna riga del file era da importare."_s;
    } else {
        // One card names its position; more cards give a range, so prima 5 with aggiunte 3 gives
        // "da 5 a 7".
        t << (r.aggiunte == 1 ? u"Schede aggiunte: 1 (posizione %1)"_s.arg(r.prima)
                              : u"Schede aggiunte: %1 (posizioni da %2 a %3)"_s.arg(r.aggiunte)
                                    .arg(r.prima)
                                    .arg(r.prima + r.aggiunte - 1));
    }
    QStringList saltate, avvisi;
    for (const Riga &riga : righe) {
        const Importazione::Esito &e = riga.esito;
        // Rows are judged again with the same DaScrivere, so the skipped list matches exactly what
        // Importa left out. Rows that went in are listed only when they carried warnings or
        // duplicate notes.
        if (!DaScrivere(riga, importaComunque))
            saltate << u"riga %1 (%2): %3"_s.arg(e.riga).arg(e.TestoStato(), e.Motivi().join(u"; "_s));
        else if (!e.avvisi.isEmpty() || !e.duplicati.isEmpty())
            avvisi << u"riga %1: %2"_s.arg(e.riga).arg(e.Motivi().join(u"; "_s));
    }
    t << u"Righe saltate: %1"_s.arg(saltate.size());
    if (!saltate.isEmpty())
        t << QString() << u"Righe saltate e perché:"_s << saltate;
    if (!avvisi.isEmpty())
        t << QString() << u"Avvisi sulle schede aggiunte:"_s << avvisi;
    return t.join(u"\r\n"_s) + u"\r\n"_s;
}

} // namespace ImportaSchede
