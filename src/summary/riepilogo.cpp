#include "summary/riepilogo.h"

#include "common/datatesto.h"
#include "common/numerotesto.h"
#include "register/registrolavori.h"

#include <QDate>
#include <QHash>

#include <optional>

using namespace Qt::StringLiterals;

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

Riepilogo CalcolaRiepilogo(const QString &codiceFiscale, const QString &inizio, const QString &fine)
{
    Riepilogo r;
    const std::optional<QString> percorso = RegistroLavori::PercorsoPer(codiceFiscale);
    if (!percorso) {
        r.esito = Riepilogo::Esito::RegistroInaccessibile;
        return r;
    }
    RegistroLavori registro(*percorso);
    const auto voci = registro.LeggiTutte();
    if (!voci) {
        r.esito = Riepilogo::Esito::RegistroInaccessibile;
        return r;
    }

    const int annoCorrente = QDate::currentDate().year();
    const std::optional<QDate> dal = LeggiData(inizio, annoCorrente);
    const std::optional<QDate> al = LeggiData(fine, annoCorrente);
    if (!dal || !al) {
        r.esito = Riepilogo::Esito::IntervalloNonValido;
        return r;
    }

    // A register holds many entries of the same day: read each date text once.
    QHash<QString, std::optional<QDate>> date;
    for (const RegistroLavori::Voce &voce : *voci) {
        const TSchedaLavoro &s = voce.scheda;
        auto it = date.constFind(s.Data);
        if (it == date.constEnd())
            it = date.insert(s.Data, LeggiData(s.Data, annoCorrente));
        const std::optional<QDate> &data = *it;
        std::optional<double> ore;
        if (data && (*data < *dal || *data > *al))
            continue;
        if (data) {
            r.righe.append(RigaLavoro(s));
            ore = LeggiDecimale(s.TotOre);
        }
        if (!data || !ore) {
            r.esito = Riepilogo::Esito::VoceIlleggibile;
            r.numeroVoce = voce.numero;
            r.dataVoce = s.Data;
            r.attivitaVoce = s.Attivita;
            r.oreVoce = s.TotOre;
            return r;
        }
        r.totale += *ore;
    }
    return r;
}
