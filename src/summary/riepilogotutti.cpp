#include "summary/riepilogotutti.h"

#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/campocorto.h"
#include "common/layoutdati.h"
#include "register/registrolavori.h"
#include "summary/riepilogo.h"
#include "summary/sommacompensata.h"

#include <QDir>
#include <QDirIterator>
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
    // Names only: each file is read later, in turn. Folders and pipes under a register's name are
    // listed too, so that they are reported.
    RegistriCartella r;
    QDirIterator it(RegistroLavori::Cartella(), QStringList {LayoutDati::NomeRegistro(u"*"_s)},
        QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString nome = info.fileName();
        const std::optional<QString> trovato = LayoutDati::CodiceDelRegistro(nome);
        if (!trovato || !LayoutDati::RegistroRiconosciuto(*trovato, perCodice.contains(*trovato))) {
            r.nomiNonValidi.append(nome);
            continue;
        }
        const QString &codice = *trovato;
        r.registri.append({codice, info.filePath(), info.isFile() ? info.size() : 0, info.isFile()});
        r.byteTotali += r.registri.constLast().dimensione;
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
    const QList<FileRegistro> &registri = elenco.registri;
    const qint64 byteTotali = elenco.byteTotali;
    r.nomiNonValidi = std::move(elenco.nomiNonValidi);

    // Room for every entry of every register, taken up only as entries are kept: the selected
    // entries are copied in once and never moved.
    r.dati.reserve(size_t(byteTotali));
    QSet<QString> conRegistro;
    for (int i = 0; i < registri.size(); ++i) {
        if (!Avanzamento::Passo(avanzamento, i, registri.size())) {
            RiepilogoTutti interrotto;
            interrotto.esito = RiepilogoTutti::Esito::Interrotto;
            return interrotto;
        }
        const FileRegistro &f = registri.at(i);
        Riepilogo uno;
        if (f.file)
            uno = CalcolaRiepilogoFile(f.percorso, *giorni);
        else
            uno.esito = Riepilogo::Esito::RegistroInaccessibile;
        LavoratoreRiepilogo l;
        l.codiceFiscale = f.codice;
        if (uno.esito == Riepilogo::Esito::Completo) {
            l.primaVoce = qsizetype(r.dati.size() / TSchedaLavoro::Dimensione);
            l.prestazioni = uno.Trovate();
            l.ore = uno.totale;
            r.dati.insert(r.dati.end(), uno.dati.begin(), uno.dati.end());
        } else {
            l.illeggibile = true;
        }
        conRegistro.insert(f.codice);
        r.lavoratori.append(std::move(l));
    }
    if (!Avanzamento::Passo(avanzamento, registri.size(), registri.size())) {
        RiepilogoTutti interrotto;
        interrotto.esito = RiepilogoTutti::Esito::Interrotto;
        return interrotto;
    }
    for (auto s = perCodice.cbegin(); s != perCodice.cend(); ++s) {
        if (!conRegistro.contains(s.key())) {
            LavoratoreRiepilogo l;
            l.codiceFiscale = s.key();
            l.primaVoce = qsizetype(r.dati.size() / TSchedaLavoro::Dimensione);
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
