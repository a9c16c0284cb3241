/*
 * Builds the summary of every worker over an interval of days. LeggiSchedeERegistri reads the
 * employee archive into cards keyed by codice fiscale on a second thread, while ElencaNomi lists
 * the register folder. Registri then keeps the names whose code is recognised or belongs to a
 * card. CalcolaRiepilogoTutti streams each register through PassaggioRegistri: the voci callback
 * copies the selected entries into the blocks of RiepilogoTutti::dati, and the chiudi callback
 * closes one line per register. It then adds a line for each card that has no register and sorts
 * the lines; Totali and Illeggibili work over those lines afterwards.
 */
#include "summary/riepilogotutti.h"

#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/campocorto.h"
#include "common/filerecord.h"
#include "common/layoutdati.h"
#include "register/registrolavori.h"
#include "summary/passoriepilogo.h"
#include "summary/riepilogo.h"
#include "summary/sommacompensata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <future>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Where one field lies inside a fixed-size card record: its byte offset, and the room
// CampoCorto::Leggi may read there.
struct CampoScheda
{
    int offset = 0;
    int capacita = 0;
};

// Finds a member of TSchedaDipendente in the Campi table by comparing pointers to members. It is
// called only with members listed there, so the loop has no failing exit and ends in
// Q_UNREACHABLE.
CampoScheda CampoDi(QString TSchedaDipendente::*membro)
{
    for (const TSchedaDipendente::Campo &c : TSchedaDipendente::Campi()) {
        if (c.membro == membro)
            return {c.offset, c.capacita};
    }
    Q_UNREACHABLE();
}

} // namespace

// Reads the archive's records in sequence and skips any whose codice fiscale is empty.
// QHash::insert overwrites, so a later card with the same code replaces an earlier one. A missing
// archive file gives an empty map and an empty list, not nullopt; only a failed read gives
// nullopt.
std::optional<std::pair<QHash<QString, DatiScheda>, QStringList>> LeggiSchede()
{
    QHash<QString, DatiScheda> schede;
    QSet<QString> reparti;
    ArchivioDipendenti archivio;
    if (QFileInfo::exists(archivio.Percorso())) {
        // The field positions are looked up once, outside the per-batch callback.
        const CampoScheda nome = CampoDi(&TSchedaDipendente::Dipendente);
        const CampoScheda codice = CampoDi(&TSchedaDipendente::CodFisc);
        const CampoScheda reparto = CampoDi(&TSchedaDipendente::Reparto);
        const CampoScheda qualifica = CampoDi(&TSchedaDipendente::Qualifica);
        const bool letto = archivio.LeggiInSequenza([&](const char *dati, int numero, int) {
            for (int i = 0; i < numero; ++i) {
                // Records arrive in batches of `numero`. Record i starts i * DimensioneScheda
                // bytes in, and i is widened to qsizetype before the multiplication.
                const char *s = dati + qsizetype(i) * ArchivioDipendenti::DimensioneScheda;
                const QString cf = CampoCorto::Leggi(s + codice.offset, codice.capacita);
                if (cf.isEmpty())
                    continue;
                DatiScheda d {CampoCorto::Leggi(s + nome.offset, nome.capacita),
                    CampoCorto::Leggi(s + reparto.offset, reparto.capacita),
                    CampoCorto::Leggi(s + qualifica.offset, qualifica.capacita)};
                // Empty reparti are left out, and the set keeps each reparto once.
                if (!d.reparto.isEmpty())
                    reparti.insert(d.reparto);
                schede.insert(cf, std::move(d));
            }
        });
        if (!letto)
            return std::nullopt;
    }
    QStringList elenco(reparti.cbegin(), reparti.cend());
    // Orders without regard to case, with exact comparison as the tie-break. Names such as
    // "Magazzino" and "magazzino" therefore get a fixed order instead of following QSet's
    // iteration order.
    std::sort(elenco.begin(), elenco.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return std::pair {std::move(schede), std::move(elenco)};
}

namespace {

// The register folder listed: the names of a register's shape, and the registers with a journal
// beside them. Nothing here needs the cards.
struct NomiCartella
{
    std::shared_ptr<FileNativo::Cartella> cartella;
    std::vector<FileNativo::Cartella::Voce> voci;
    QList<std::pair<QString, size_t>> nomi; // a name and its place in `voci`
    QSet<QString> giornali;
};

// Lists the register folder once and splits the names into journals and candidate registers. If
// the folder cannot be opened or listed, the result holds the folder object but no names, so the
// later pass reads nothing.
NomiCartella ElencaNomi()
{
    NomiCartella r;
    r.cartella = std::make_shared<FileNativo::Cartella>();
    FileNativo::Cartella &aperta = *r.cartella;
    if (!aperta.Apri(FileRecord::PercorsoNativo(RegistroLavori::Cartella())))
        return r;
    std::optional<std::vector<FileNativo::Cartella::Voce>> voci = aperta.Elenca();
    if (!voci)
        return r;
    r.voci = std::move(*voci);
    // The shape of a register's name, and of a journal's beside a file.
    const QString modello = LayoutDati::NomeRegistro(u"*"_s);
    const QString prefisso = modello.left(modello.indexOf(u'*'));
    const QString suffisso = modello.mid(modello.indexOf(u'*') + 1);
    // The journal suffix is what PercorsoGiornale adds to an empty path. A name ending with it is
    // recorded under the name of the file it belongs to, found by chopping that suffix off.
    const QString coda = FileRecord::PercorsoGiornale(QString());
    r.nomi.reserve(qsizetype(r.voci.size()));
    for (size_t i = 0; i < r.voci.size(); ++i) {
        const FileNativo::Nome &n = r.voci[i].nome;
#if defined(Q_OS_WIN)
        // Native names are wide strings on Windows and bytes elsewhere; the bytes are decoded with
        // QFile's file-name encoding.
        const QString nome = QString::fromStdWString(n);
#else
        const QString nome = QFile::decodeName(QByteArray::fromRawData(n.data(), qsizetype(n.size())));
#endif
        if (nome.endsWith(coda))
            r.giornali.insert(nome.chopped(coda.size()));
        else if (nome.size() >= prefisso.size() + suffisso.size() && nome.startsWith(prefisso)
            && nome.endsWith(suffisso))
            r.nomi.append({nome, i});
    }
    return r;
}

// The registers among the names listed: a name whose code has neither form of
// FormaCodiceRegistro is a register only when a card has that code.
RegistriCartella Registri(NomiCartella &&elenco, const QHash<QString, DatiScheda> &perCodice)
{
    RegistriCartella r;
    r.cartella = std::move(elenco.cartella);
    const QString cartella = RegistroLavori::Cartella();
    r.registri.reserve(size_t(elenco.nomi.size()));
    for (const auto &[nome, i] : std::as_const(elenco.nomi)) {
        const std::optional<QString> trovato = LayoutDati::CodiceDelRegistro(nome);
        if (!trovato || !LayoutDati::RegistroRiconosciuto(*trovato, perCodice.contains(*trovato))) {
            r.nomiNonValidi.append(nome);
            continue;
        }
        using Tipo = FileNativo::Cartella::Tipo;
        const FileNativo::Cartella::Voce &v = elenco.voci[i];
        // A link, or an entry of unknown type in the listing, is looked up once more with links
        // followed. It counts as a file only if it resolves to one.
        const bool file = v.tipo == Tipo::File
            || ((v.tipo == Tipo::Link || v.tipo == Tipo::Sconosciuto)
                && r.cartella->TipoDi(v.nome, true) == Tipo::File);
        r.registri.push_back({v.nome, cartella + nome, file, elenco.giornali.contains(nome)});
        // codici stays parallel to registri: entry i of one belongs to entry i of the other, and
        // chiudi relies on this.
        r.codici.append(*trovato);
    }
    std::sort(r.nomiNonValidi.begin(), r.nomiNonValidi.end());
    return r;
}

} // namespace

RegistriCartella ElencaRegistri(const QHash<QString, DatiScheda> &perCodice)
{
    return Registri(ElencaNomi(), perCodice);
}

std::optional<SchedeERegistri> LeggiSchedeERegistri()
{
    // The archive is read on a thread of its own while the folder is listed.
    auto schede = std::async(std::launch::async, [] { return LeggiSchede(); });
    // While this listing runs, LeggiSchede runs on its own thread (launch::async). get() waits for
    // it; if the archive read fails, the listing is simply dropped.
    NomiCartella nomi = ElencaNomi();
    auto lette = schede.get();
    if (!lette)
        return std::nullopt;
    SchedeERegistri r;
    r.perCodice = std::move(lette->first);
    r.reparti = std::move(lette->second);
    // Registri needs the cards, so it can run only after both reads have finished.
    r.registri = Registri(std::move(nomi), r.perCodice);
    return r;
}

QString LavoratoreRiepilogo::NomeMostrato() const
{
    return conScheda ? nome : u"(nessuna scheda)"_s;
}

// Adds up the lines at the given indices, which must be valid for lavoratori. Unreadable lines
// only raise illeggibili. Hours go through SommaCompensata, so many small values add up without
// drift.
TotaliRiepilogo RiepilogoTutti::Totali(const QList<int> &righe) const
{
    TotaliRiepilogo t;
    SommaCompensata ore;
    for (int i : righe) {
        const LavoratoreRiepilogo &l = lavoratori.at(i);
        if (l.illeggibile) {
            ++t.illeggibili;
            continue;
        }
        ++t.lavoratori;
        t.prestazioni += l.prestazioni;
        ore.Aggiungi(l.ore);
    }
    t.ore = ore.Valore();
    return t;
}

QList<int> RiepilogoTutti::Illeggibili() const
{
    QList<int> righe;
    for (int i = 0; i < lavoratori.size(); ++i) {
        if (lavoratori.at(i).illeggibile)
            righe.append(i);
    }
    return righe;
}

bool FormaCodiceRegistro(const QString &codice)
{
    return LayoutDati::FormaCodice(codice);
}

RiepilogoTutti CalcolaRiepilogoTutti(const QString &inizio, const QString &fine, Avanzamento *avanzamento)
{
    RiepilogoTutti r;
    // The interval is checked before any file is touched.
    const std::optional<std::pair<int, int>> giorni = GiorniIntervallo(inizio, fine);
    if (!giorni) {
        r.esito = RiepilogoTutti::Esito::IntervalloNonValido;
        return r;
    }
    std::optional<SchedeERegistri> lette = LeggiSchedeERegistri();
    if (!lette) {
        r.esito = RiepilogoTutti::Esito::ArchivioInaccessibile;
        return r;
    }
    r.reparti = std::move(lette->reparti);
    const QHash<QString, DatiScheda> &perCodice = lette->perCodice;
    RegistriCartella &elenco = lette->registri;
    r.nomiNonValidi = std::move(elenco.nomiNonValidi);
    const int registri = int(elenco.registri.size());

    // Each register's selected entries go straight into a block with room for all of its
    // entries; a block is reserved large and taken up only as entries are kept.
    constexpr size_t ByteBlocco = size_t(64) << 20;
    // Room for one line per register plus one per card, the most lines the result can have.
    r.lavoratori.reserve(registri + perCodice.size());
    QSet<QString> conRegistro;
    conRegistro.reserve(registri);
    std::optional<Riepilogo> esito;
    std::optional<PassoRiepilogo> passo;
    LettoreDate date; // one for every register: workers share most dates
    // Called with each batch of entries of the current register. `prima` is the 1-based number of
    // the batch's first entry, so prima == 1 marks the start of a new register, when its full
    // count `totale` is known.
    const auto voci = [&](int, const char *dati, int numero, int prima, int totale) {
        if (prima == 1) {
            const size_t servono = size_t(totale) * TSchedaLavoro::Dimensione;
            // A new block is opened only when the last one cannot take every entry of this
            // register. No block is ever reallocated once entries are in it, and each worker's
            // entries stay together in one block, as Voce assumes.
            if (r.dati.empty() || r.dati.back().capacity() - r.dati.back().size() < servono) {
                r.dati.emplace_back().reserve(std::max(ByteBlocco, servono));
            }
            esito.emplace();
            // A fresh Riepilogo and PassoRiepilogo for each register, writing into the last block.
            passo.emplace(*esito, r.dati.back(), *giorni, &date);
        }
        return passo->Prendi(dati, numero, prima);
    };
    // Called once per register after its entries, with the register's index in elenco and whether
    // the file was read. It builds the line and clears the per-register state.
    const auto chiudi = [&](int i, bool letto) {
        LavoratoreRiepilogo l;
        l.codiceFiscale = elenco.codici.at(i);
        // The line points at the last block, where this register's entries were written.
        l.blocco = r.dati.empty() ? 0 : int(r.dati.size()) - 1;
        if (!passo) {
            // No entry at all: an empty register, or one that could not be read.
            l.primaVoce = r.dati.empty() ? 0 : qsizetype(r.dati.back().size() / TSchedaLavoro::Dimensione);
            l.illeggibile = !letto;
        } else {
            passo->Concludi();
            const qsizetype trovate = passo->Selezionate();
            // The kept entries are the last `trovate` of the block. For example, a block holding
            // 500 entries after this register, 20 of them selected here, gives primaVoce 480.
            l.primaVoce = qsizetype(r.dati.back().size() / TSchedaLavoro::Dimensione) - trovate;
            if (letto && esito->esito == Riepilogo::Esito::Completo) {
                l.prestazioni = int(trovate);
                l.ore = esito->totale;
            } else {
                // Nothing of an unreadable register is listed: its entries kept so far go.
                r.dati.back().resize(r.dati.back().size() - size_t(trovate) * TSchedaLavoro::Dimensione);
                l.primaVoce = qsizetype(r.dati.back().size() / TSchedaLavoro::Dimensione);
                l.illeggibile = true;
            }
        }
        // Clearing passo makes the next register, or a register with no entries at all, start from
        // the !passo case.
        passo.reset();
        esito.reset();
        // Done here, while the next registers are still being read.
        ConScheda(l, perCodice);
        conRegistro.insert(l.codiceFiscale);
        r.lavoratori.append(std::move(l));
    };
    // When the pass stops, everything gathered is discarded and a fresh object carries only the
    // Interrotto outcome.
    if (!PassaggioRegistri::Leggi(*elenco.cartella, elenco.registri, avanzamento, voci, chiudi)) {
        RiepilogoTutti interrotto;
        interrotto.esito = RiepilogoTutti::Esito::Interrotto;
        return interrotto;
    }
    // Each card whose code had no register gets a line with zero entries, pointing at the end of
    // the last block.
    for (auto s = perCodice.cbegin(); s != perCodice.cend(); ++s) {
        if (!conRegistro.contains(s.key())) {
            LavoratoreRiepilogo l;
            l.codiceFiscale = s.key();
            l.blocco = r.dati.empty() ? 0 : int(r.dati.size()) - 1;
            l.primaVoce = r.dati.empty() ? 0 : qsizetype(r.dati.back().size() / TSchedaLavoro::Dimensione);
            ConScheda(l, perCodice);
            r.lavoratori.append(std::move(l));
        }
    }
    // Lines with a card come first, then by name ignoring case, then by code. stable_sort keeps
    // the register order among lines with equal keys.
    std::stable_sort(r.lavoratori.begin(), r.lavoratori.end(),
        [](const LavoratoreRiepilogo &a, const LavoratoreRiepilogo &b) {
            if (a.conScheda != b.conScheda)
                return a.conScheda;
            if (const int c = a.nome.compare(b.nome, Qt::CaseInsensitive); c != 0)
                return c < 0;
            return a.codiceFiscale < b.codiceFiscale;
        });
    return r;
}
