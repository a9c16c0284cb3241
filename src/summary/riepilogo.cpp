#include "summary/riepilogo.h"

#include "common/campocorto.h"
#include "common/datatesto.h"
#include "common/numerotesto.h"
#include "register/registrolavori.h"
#include "summary/passoriepilogo.h"

#include <QDate>
#include <QHash>
#include <cmath>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int Dimensione = TSchedaLavoro::Dimensione;

// A day as a number that orders like the date: yyyymmdd.
int Giorno(const QDate &d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

} // namespace

LettoreVoci::LettoreVoci() : m_date(std::make_unique<LettoreDate>()) { }

LettoreVoci::~LettoreVoci() = default;

QString Riepilogo::Riga(int i) const
{
    return RigaLavoro(TSchedaLavoro::Decodifica(Voce(i)));
}

int Riepilogo::ScriviRiga(int i, char *dest) const
{
    return ScriviRigaLavoro(Voce(i), dest);
}

QStringList Riepilogo::Righe() const
{
    QStringList righe;
    righe.reserve(Trovate());
    for (int i = 0; i < Trovate(); ++i)
        righe.append(Riga(i));
    return righe;
}

QString Riepilogo::TotaleTesto() const
{
    return esito == Esito::Completo ? ScriviDecimale(totale) : u"0"_s;
}

QString Riepilogo::AvvisoVoce() const
{
    if (esito != Esito::VoceIlleggibile)
        return QString();
    return u"Attenzione: la prestazione n. %1 del registro non può essere letta "
           u"(data \"%2\", attività \"%3\", totale ore \"%4\")."_s.arg(numeroVoce)
               .arg(dataVoce, attivitaVoce, oreVoce)
        + u"\n\r\n\r"_s
        + u"Il riepilogo si è fermato a questa prestazione: l'elenco non è completo e il totale delle ore "
          u"non è stato calcolato."_s;
}

namespace {

// The interval as two day numbers, or nothing when either end is not a date.
std::optional<std::pair<int, int>> Intervallo(const QString &inizio, const QString &fine)
{
    const int annoCorrente = QDate::currentDate().year();
    const std::optional<QDate> dal = LeggiData(inizio, annoCorrente);
    const std::optional<QDate> al = LeggiData(fine, annoCorrente);
    if (!dal || !al)
        return std::nullopt;
    return std::pair {Giorno(*dal), Giorno(*al)};
}

// A register is read in two halves at once when each half holds at least this many entries (and
// the computer has a second core): below that, starting a thread costs more than it saves.
constexpr int VociMinimePerParte = 16384;

// The second half of a long register, summarised on a thread of its own. Its own piece of memory,
// away from what the first half writes: two cores writing to one cache line would take turns.
struct SecondaMeta
{
    Riepilogo esito;
    DatiVoci dati;
    std::vector<double> ore;
    std::optional<PassoRiepilogo> passo;
};

// One pass through `registro` with the interval as day numbers.
Riepilogo Leggi(RegistroLavori &registro, std::pair<int, int> giorni)
{
    Riepilogo r;
    // The register goes through a small buffer once, front to back; only the selected entries
    // are kept. The second half of a long register is summarised at the same time into its own
    // list, with its hours set aside: they are added after the first half's, in file order, so
    // the total is the very sum of a pass in sequence.
    std::optional<PassoRiepilogo> prima;
    std::unique_ptr<SecondaMeta> seconda;
    const auto dividi = [&](int totale, int massimo) {
        const int parti = totale >= 2 * VociMinimePerParte && massimo >= 2 ? 2 : 1;
        const int primaMeta = RegistroLavori::InizioParte(1, parti, totale) - 1;
        // Room for every entry of a part, taken up only as entries are kept: the lists grow
        // without being moved.
        r.dati.reserve(size_t(primaMeta) * Dimensione);
        prima.emplace(r, r.dati, giorni);
        if (parti == 2) {
            seconda = std::make_unique<SecondaMeta>();
            seconda->dati.reserve(size_t(totale - primaMeta) * Dimensione);
            seconda->ore.reserve(size_t(totale - primaMeta));
            seconda->passo.emplace(seconda->esito, seconda->dati, giorni);
            seconda->passo->ConsegnaOre(&seconda->ore);
        }
        return parti;
    };
    const auto blocco = [&](int parte, const char *voci, int numero, int primaVoce) {
        return (parte == 0 ? *prima : *seconda->passo).Prendi(voci, numero, primaVoce);
    };
    if (!registro.LeggiInParti(dividi, blocco)) {
        r = Riepilogo();
        r.esito = Riepilogo::Esito::RegistroInaccessibile;
        return r;
    }
    // When the pass stopped in the first half, nothing after that entry belongs to it.
    if (seconda && r.esito == Riepilogo::Esito::Completo) {
        SommaCompensata &somma = prima->Somma();
        for (double ore : seconda->ore)
            somma.Aggiungi(ore);
        r.datiSeguito = std::move(seconda->dati);
        const Riepilogo &s = seconda->esito;
        if (s.esito != Riepilogo::Esito::Completo) {
            r.esito = s.esito;
            r.numeroVoce = s.numeroVoce;
            r.dataVoce = s.dataVoce;
            r.attivitaVoce = s.attivitaVoce;
            r.oreVoce = s.oreVoce;
        }
    }
    prima->Concludi();
    return r;
}

} // namespace

Riepilogo CalcolaRiepilogo(const QString &codiceFiscale, const QString &inizio, const QString &fine)
{
    Riepilogo r;
    const std::optional<QString> percorso = RegistroLavori::PercorsoPer(codiceFiscale);
    if (!percorso) {
        r.esito = Riepilogo::Esito::RegistroInaccessibile;
        return r;
    }
    RegistroLavori registro(*percorso);
    const std::optional<std::pair<int, int>> giorni = Intervallo(inizio, fine);
    if (!giorni) {
        // The register is still opened, and created when missing, as for any summary.
        r.esito = registro.Apri() ? Riepilogo::Esito::IntervalloNonValido
                                  : Riepilogo::Esito::RegistroInaccessibile;
        return r;
    }
    return Leggi(registro, *giorni);
}

std::optional<std::pair<int, int>> GiorniIntervallo(const QString &inizio, const QString &fine)
{
    return Intervallo(inizio, fine);
}

Riepilogo CalcolaRiepilogoFile(const QString &percorso, std::pair<int, int> giorni)
{
    RegistroLavori registro(percorso);
    return Leggi(registro, giorni);
}

Riepilogo CalcolaRiepilogo(const QByteArray &voci, const QString &inizio, const QString &fine)
{
    Riepilogo r;
    const std::optional<std::pair<int, int>> giorni = Intervallo(inizio, fine);
    if (!giorni) {
        r.esito = Riepilogo::Esito::IntervalloNonValido;
        return r;
    }
    PassoRiepilogo calcolo(r, r.dati, *giorni);
    calcolo.Prendi(voci.constData(), int(voci.size() / Dimensione), 1);
    calcolo.Concludi();
    return r;
}
