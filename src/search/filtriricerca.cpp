#include "search/filtriricerca.h"

#include "common/cp1252.h"
#include "common/testo.h"

#include <optional>

namespace {

// Record fields tested by the filters, in filter order.
constexpr std::array<int, FiltriRicerca::Numero> kCampi = {
    0, // Dipendente
    2, // DataNasc
    3, // Cittadinanza
    4, // LuogoNasc
    9, // CodFisc
    19, // Disponibilita
    17, // Qualifica
    18, // Reparto
    20, // Mansioni
    24 // Note
};

inline char MinuscolaAZ(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

inline unsigned char MinuscolaAZ(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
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
        // Composed as the archive stores it: "e" and a combining accent is the one letter "é".
        QString &t = m_testi[size_t(i)];
        t = t.normalized(QString::NormalizationForm_C);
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

bool FiltriRicerca::Contiene(const char *record, const Ago &ago)
{
    const char *campo = record + ago.offset;
    int lunghezza = static_cast<unsigned char>(campo[0]);
    if (lunghezza > ago.capacita)
        lunghezza = ago.capacita;
    const auto *inizio = reinterpret_cast<const unsigned char *>(campo + 1);
    const unsigned char *fine = inizio + lunghezza;
    while (inizio < fine && *inizio <= 32)
        ++inizio;
    while (fine > inizio && fine[-1] <= 32)
        --fine;
    const auto m = qsizetype(ago.testo.size());
    if (fine - inizio < m)
        return false;
    const unsigned char *ultimo = fine - m; // last place where the text can start
    const auto primo = static_cast<unsigned char>(ago.testo[0]);
    for (const unsigned char *p = inizio; p <= ultimo; ++p) {
        if (MinuscolaAZ(*p) != primo)
            continue;
        qsizetype k = 1;
        while (k < m && MinuscolaAZ(p[k]) == static_cast<unsigned char>(ago.testo[size_t(k)]))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

int FiltriRicerca::Corrispondenze(const char *record) const
{
    int n = 0;
    for (const Ago &ago : m_aghi)
        n += Contiene(record, ago) ? 1 : 0;
    return n;
}

bool FiltriRicerca::Soddisfa(const char *record) const
{
    // Stops as soon as the answer is known.
    int trovati = 0;
    auto restanti = int(m_aghi.size());
    if (trovati >= m_richiesti)
        return true;
    for (const Ago &ago : m_aghi) {
        --restanti;
        if (Contiene(record, ago)) {
            if (++trovati >= m_richiesti)
                return true;
        } else if (trovati + restanti < m_richiesti) {
            return false;
        }
    }
    return false;
}
