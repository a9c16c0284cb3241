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
    return RigaLavoro(TSchedaLavoro::Decodifica(dati.data() + qsizetype(i) * Dimensione));
}

int Riepilogo::ScriviRiga(int i, char *dest) const
{
    return ScriviRigaLavoro(dati.data() + qsizetype(i) * Dimensione, dest);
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

// One pass through `registro` with the interval as day numbers.
Riepilogo Leggi(RegistroLavori &registro, std::pair<int, int> giorni)
{
    Riepilogo r;
    // The register goes through a small buffer once, front to back; only the selected entries
    // are kept.
    PassoRiepilogo calcolo(r, r.dati, giorni);
    if (!registro.LeggiInSequenza([&calcolo, &r](const char *voci, int numero, int prima, int totale) {
            // Room for every entry of the file, taken up only as entries are kept: the list grows
            // without being moved.
            if (prima == 1)
                r.dati.reserve(size_t(totale) * Dimensione);
            return calcolo.Prendi(voci, numero, prima);
        })) {
        r = Riepilogo();
        r.esito = Riepilogo::Esito::RegistroInaccessibile;
        return r;
    }
    calcolo.Concludi();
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
