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
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct CampoScheda
{
    int offset = 0;
    int capacita = 0;
};

CampoScheda CampoDi(QString TSchedaDipendente::*membro)
{
    for (const TSchedaDipendente::Campo &c : TSchedaDipendente::Campi()) {
        if (c.membro == membro)
            return {c.offset, c.capacita};
    }
    Q_UNREACHABLE();
}

} // namespace

std::optional<std::pair<QHash<QString, DatiScheda>, QStringList>> LeggiSchede()
{
    QHash<QString, DatiScheda> schede;
    QSet<QString> reparti;
    ArchivioDipendenti archivio;
    if (QFileInfo::exists(archivio.Percorso())) {
        const CampoScheda nome = CampoDi(&TSchedaDipendente::Dipendente);
        const CampoScheda codice = CampoDi(&TSchedaDipendente::CodFisc);
        const CampoScheda reparto = CampoDi(&TSchedaDipendente::Reparto);
        const CampoScheda qualifica = CampoDi(&TSchedaDipendente::Qualifica);
        const bool letto = archivio.LeggiInSequenza([&](const char *dati, int numero, int) {
            for (int i = 0; i < numero; ++i) {
                const char *s = dati + qsizetype(i) * ArchivioDipendenti::DimensioneScheda;
                const QString cf = CampoCorto::Leggi(s + codice.offset, codice.capacita);
                if (cf.isEmpty())
                    continue;
                DatiScheda d {CampoCorto::Leggi(s + nome.offset, nome.capacita),
                    CampoCorto::Leggi(s + reparto.offset, reparto.capacita),
                    CampoCorto::Leggi(s + qualifica.offset, qualifica.capacita)};
                if (!d.reparto.isEmpty())
                    reparti.insert(d.reparto);
                schede.insert(cf, std::move(d));
            }
        });
        if (!letto)
            return std::nullopt;
    }
    QStringList elenco(reparti.cbegin(), reparti.cend());
    std::sort(elenco.begin(), elenco.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return std::pair {std::move(schede), std::move(elenco)};
}

RegistriCartella ElencaRegistri(const QHash<QString, DatiScheda> &perCodice)
{
    // Names only, in one listing: each file is read later, in turn. Folders and pipes under a
    // register's name are listed too, so that they are reported.
    RegistriCartella r;
    r.cartella = std::make_shared<FileNativo::Cartella>();
    FileNativo::Cartella &aperta = *r.cartella;
    const QString cartella = RegistroLavori::Cartella();
    if (!aperta.Apri(FileRecord::PercorsoNativo(cartella)))
        return r;
    const std::optional<std::vector<FileNativo::Cartella::Voce>> voci = aperta.Elenca();
    if (!voci)
        return r;
    // The shape of a register's name, and of a journal's beside a file.
    const QString modello = LayoutDati::NomeRegistro(u"*"_s);
    const QString prefisso = modello.left(modello.indexOf(u'*'));
    const QString suffisso = modello.mid(modello.indexOf(u'*') + 1);
    const QString coda = FileRecord::PercorsoGiornale(QString());
    QSet<QString> giornali;
    QList<std::pair<QString, const FileNativo::Cartella::Voce *>> nomi;
    nomi.reserve(qsizetype(voci->size()));
    for (const FileNativo::Cartella::Voce &v : *voci) {
#if defined(Q_OS_WIN)
        const QString nome = QString::fromStdWString(v.nome);
#else
        const QString nome
            = QFile::decodeName(QByteArray::fromRawData(v.nome.data(), qsizetype(v.nome.size())));
#endif
        if (nome.endsWith(coda))
            giornali.insert(nome.chopped(coda.size()));
        else if (nome.size() >= prefisso.size() + suffisso.size() && nome.startsWith(prefisso)
            && nome.endsWith(suffisso))
            nomi.append({nome, &v});
    }
    r.registri.reserve(size_t(nomi.size()));
    for (const auto &[nome, v] : std::as_const(nomi)) {
        const std::optional<QString> trovato = LayoutDati::CodiceDelRegistro(nome);
        if (!trovato || !LayoutDati::RegistroRiconosciuto(*trovato, perCodice.contains(*trovato))) {
            r.nomiNonValidi.append(nome);
            continue;
        }
        using Tipo = FileNativo::Cartella::Tipo;
        const bool file = v->tipo == Tipo::File
            || ((v->tipo == Tipo::Link || v->tipo == Tipo::Sconosciuto)
                && aperta.TipoDi(v->nome, true) == Tipo::File);
        r.registri.push_back({v->nome, cartella + nome, file, giornali.contains(nome)});
        r.codici.append(*trovato);
    }
    std::sort(r.nomiNonValidi.begin(), r.nomiNonValidi.end());
    return r;
}

QString LavoratoreRiepilogo::NomeMostrato() const
{
    return conScheda ? nome : u"(nessuna scheda)"_s;
}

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
    auto schede = LeggiSchede();
    if (!schede) {
        r.esito = RiepilogoTutti::Esito::ArchivioInaccessibile;
        return r;
    }
    r.reparti = std::move(schede->second);
    const QHash<QString, DatiScheda> &perCodice = schede->first;

    RegistriCartella elenco = ElencaRegistri(perCodice);
    r.nomiNonValidi = std::move(elenco.nomiNonValidi);
    const int registri = int(elenco.registri.size());

    // Each register's selected entries go straight into a block with room for all of its
    // entries; a block is reserved large and taken up only as entries are kept.
    constexpr size_t ByteBlocco = size_t(64) << 20;
    r.lavoratori.reserve(registri + perCodice.size());
    QSet<QString> conRegistro;
    conRegistro.reserve(registri);
    std::optional<Riepilogo> esito;
    std::optional<PassoRiepilogo> passo;
    const auto voci = [&](int, const char *dati, int numero, int prima, int totale) {
        if (prima == 1) {
            const size_t servono = size_t(totale) * TSchedaLavoro::Dimensione;
            if (r.dati.empty() || r.dati.back().capacity() - r.dati.back().size() < servono) {
                r.dati.emplace_back().reserve(std::max(ByteBlocco, servono));
            }
            esito.emplace();
            passo.emplace(*esito, r.dati.back(), *giorni);
        }
        return passo->Prendi(dati, numero, prima);
    };
    const auto chiudi = [&](int i, bool letto) {
        LavoratoreRiepilogo l;
        l.codiceFiscale = elenco.codici.at(i);
        l.blocco = r.dati.empty() ? 0 : int(r.dati.size()) - 1;
        if (!passo) {
            // No entry at all: an empty register, or one that could not be read.
            l.primaVoce = r.dati.empty() ? 0 : qsizetype(r.dati.back().size() / TSchedaLavoro::Dimensione);
            l.illeggibile = !letto;
        } else {
            passo->Concludi();
            const qsizetype trovate = passo->Selezionate();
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
        passo.reset();
        esito.reset();
        conRegistro.insert(l.codiceFiscale);
        r.lavoratori.append(std::move(l));
    };
    if (!PassaggioRegistri::Leggi(*elenco.cartella, elenco.registri, avanzamento, voci, chiudi)) {
        RiepilogoTutti interrotto;
        interrotto.esito = RiepilogoTutti::Esito::Interrotto;
        return interrotto;
    }
    for (auto s = perCodice.cbegin(); s != perCodice.cend(); ++s) {
        if (!conRegistro.contains(s.key())) {
            LavoratoreRiepilogo l;
            l.codiceFiscale = s.key();
            l.blocco = r.dati.empty() ? 0 : int(r.dati.size()) - 1;
            l.primaVoce = r.dati.empty() ? 0 : qsizetype(r.dati.back().size() / TSchedaLavoro::Dimensione);
            r.lavoratori.append(std::move(l));
        }
    }
    for (LavoratoreRiepilogo &l : r.lavoratori) {
        const auto s = perCodice.constFind(l.codiceFiscale);
        if (s != perCodice.cend()) {
            l.conScheda = true;
            l.nome = s->nome;
            l.reparto = s->reparto;
            l.qualifica = s->qualifica;
        }
    }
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
