#include "search/filtriricerca.h"

#include "common/cp1252.h"
#include "common/testo.h"

#include <optional>
#include <string_view>

namespace {

// Record fields tested by the filters, in filter order.
constexpr std::array<int, FiltriRicerca::Numero> kCampi = {
    0,  // Dipendente
    2,  // DataNasc
    3,  // Cittadinanza
    4,  // LuogoNasc
    9,  // CodFisc
    19, // Disponibilita
    17, // Qualifica
    18, // Reparto
    20, // Mansioni
    24  // Note
};

inline char MinuscolaAZ(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// The filter text as stored bytes, or nothing when it holds a character that Windows-1252 cannot
// hold: no record field can contain such a text, so the filter can never score.
std::optional<std::string> InCodepage(const QString &testo)
{
    std::string out;
    out.reserve(size_t(testo.size()));
    for (qsizetype i = 0; i < testo.size(); ++i) {
        char32_t cp = testo.at(i).unicode();
        if (QChar::isSurrogate(cp))
            return std::nullopt;
        const char b = Cp1252::DaCodice(cp, Cp1252::Mancante::Interrogativo);
        if (b == '?' && cp != u'?')
            return std::nullopt;
        out.push_back(MinuscolaAZ(b));
    }
    return out;
}

} // namespace

FiltriRicerca::FiltriRicerca(const std::array<QString, Numero> &testi) : m_testi(testi)
{
    const auto &campi = TSchedaDipendente::Campi();
    for (int i = 0; i < Numero; ++i) {
        const QString &t = m_testi[size_t(i)];
        if (!Trim(t).isEmpty())
            ++m_richiesti;
        if (t.isEmpty())
            continue;
        if (std::optional<std::string> byte = InCodepage(t)) {
            const auto &campo = campi[size_t(kCampi[size_t(i)])];
            m_aghi.push_back({campo.offset, campo.capacita, std::move(*byte)});
        }
    }
}

int FiltriRicerca::CampoDelFiltro(int filtro)
{
    return kCampi[size_t(filtro)];
}

int FiltriRicerca::Corrispondenze(const TSchedaDipendente &scheda) const
{
    int n = 0;
    for (int i = 0; i < Numero; ++i) {
        const QString &t = m_testi[size_t(i)];
        if (!t.isEmpty() && MinuscoleAZ(scheda.campo(kCampi[size_t(i)])).contains(MinuscoleAZ(t)))
            ++n;
    }
    return n;
}

int FiltriRicerca::Corrispondenze(const char *record) const
{
    int n = 0;
    char piegato[256];
    for (const Ago &ago : m_aghi) {
        const char *campo = record + ago.offset;
        int lunghezza = static_cast<unsigned char>(campo[0]);
        if (lunghezza > ago.capacita)
            lunghezza = ago.capacita;
        const char *inizio = campo + 1;
        const char *fine = inizio + lunghezza;
        while (inizio < fine && static_cast<unsigned char>(*inizio) <= 32)
            ++inizio;
        while (fine > inizio && static_cast<unsigned char>(fine[-1]) <= 32)
            --fine;
        const auto len = size_t(fine - inizio);
        if (len < ago.testo.size())
            continue;
        for (size_t k = 0; k < len; ++k)
            piegato[k] = MinuscolaAZ(inizio[k]);
        if (std::string_view(piegato, len).find(ago.testo) != std::string_view::npos)
            ++n;
    }
    return n;
}
