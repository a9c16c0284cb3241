#include "search/elencorisultati.h"

#include "common/cp1252.h"
#include "search/rigarisultato.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Each byte's place in the list order: the order of its character's code once A to Z are folded
// to capitals, equal for the two cases of a letter. Comparing ranks byte by byte orders two lines
// as ConfrontaRighe orders their decoded texts.
const std::array<std::uint8_t, 256> &Ranghi()
{
    static const std::array<std::uint8_t, 256> ranghi = [] {
        std::array<char16_t, 256> peso {};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            char16_t u = Cp1252::Decodifica(&c, 1).at(0).unicode();
            if (u >= u'a' && u <= u'z')
                u = char16_t(u - 32);
            peso[size_t(b)] = u;
        }
        std::array<char16_t, 256> distinti = peso;
        std::sort(distinti.begin(), distinti.end());
        const auto fine = std::unique(distinti.begin(), distinti.end());
        std::array<std::uint8_t, 256> r {};
        for (int b = 0; b < 256; ++b)
            r[size_t(b)]
                = std::uint8_t(std::lower_bound(distinti.begin(), fine, peso[size_t(b)]) - distinti.begin());
        return r;
    }();
    return ranghi;
}

} // namespace

// Where the key's characters lie in a line: the name (26) and, after "  Cel. ", the mobile
// phone (14). What stands between them is the same in every line, so the key orders two lines as
// their first 47 characters do.
constexpr int LunghezzaNome = 26;
constexpr int InizioCel = 33;
constexpr int LunghezzaCel = 14;
static_assert(LunghezzaNome + LunghezzaCel == 5 * 8);

void ElencoRisultati::Aggiungi(const char *record, int posizione)
{
    static_assert(LunghezzaMassimaRiga <= 255);
    if (DimensioneBlocco - m_usatiNelBlocco < 1 + LunghezzaMassimaRiga) {
        m_blocchi.emplace_back(static_cast<char *>(MemoriaGrande::Prendi(DimensioneBlocco)));
        m_riempiti.push_back(0);
        m_righeNelBlocco.push_back(0);
        m_usatiNelBlocco = 0;
    }
    char *riga = m_blocchi.back().get() + m_usatiNelBlocco + 1;
    const int lunghezza = ScriviRigaRisultato(record, riga);
    riga[-1] = char(lunghezza);
    m_usatiNelBlocco += 1 + lunghezza;
    m_riempiti.back() = m_usatiNelBlocco;
    ++m_righeNelBlocco.back();

    const auto &ranghi = Ranghi();
    const auto *byte = reinterpret_cast<const unsigned char *>(riga);
    Voce v {{}, riga, lunghezza, posizione, Numero()};
    for (int i = 0; i < LunghezzaNome + LunghezzaCel; ++i) {
        const int k = i < LunghezzaNome ? i : InizioCel + i - LunghezzaNome;
        std::uint64_t &parola = v.chiave[size_t(i / 8)];
        parola = (parola << 8) | (k < lunghezza ? ranghi[byte[k]] : 0);
    }
    m_voci.push_back(v);
}

void ElencoRisultati::Ordina()
{
    // The position is the last key: lines that compare equal stay in archive order, without the
    // extra memory of a stable sort.
    const auto &ranghi = Ranghi();
    const auto prima = [&](const Voce &a, const Voce &b) {
        if (a.chiave != b.chiave)
            return a.chiave < b.chiave;
        // The same name and phone (or a line too short for the key, padded with rank 0):
        // compare the whole lines.
        const auto *x = reinterpret_cast<const unsigned char *>(a.testo);
        const auto *y = reinterpret_cast<const unsigned char *>(b.testo);
        const int n = std::min(a.lunghezza, b.lunghezza);
        for (int k = 0; k < n; ++k) {
            if (ranghi[x[k]] != ranghi[y[k]])
                return ranghi[x[k]] < ranghi[y[k]];
        }
        if (a.lunghezza != b.lunghezza)
            return a.lunghezza < b.lunghezza;
        return a.posizione < b.posizione;
    };

    // First one counting pass on the first two characters, which puts every line in its group in
    // one move; then each group, small enough to stay in the processor's cache, is sorted alone.
    constexpr int Gruppi = 1 << 16;
    const auto gruppo = [](const Voce &v) { return size_t(v.chiave[0] >> 48); };
    std::vector<size_t> inizio(Gruppi + 1, 0);
    for (const Voce &v : m_voci)
        ++inizio[gruppo(v) + 1];
    for (size_t g = 1; g <= Gruppi; ++g)
        inizio[g] += inizio[g - 1];
    std::vector<size_t> posto(inizio.begin(), inizio.end() - 1);
    std::vector<Voce, MemoriaGrande::Allocatore<Voce>> ordinate(m_voci.size());
    for (const Voce &v : m_voci)
        ordinate[posto[gruppo(v)]++] = v;
    m_voci.swap(ordinate);
    decltype(ordinate)().swap(ordinate); // the old order is not needed any more
    for (size_t g = 0; g < Gruppi; ++g) {
        if (inizio[g + 1] - inizio[g] > 1)
            std::sort(
                m_voci.begin() + qsizetype(inizio[g]), m_voci.begin() + qsizetype(inizio[g + 1]), prima);
    }
    m_inLista.resize(m_voci.size());
    for (int i = 0; i < Numero(); ++i)
        m_inLista[size_t(m_voci[size_t(i)].ordine)] = i;
}

int ElencoRisultati::PrimaCheContiene(const AgoTrova &ago, int primo) const
{
    const int n = Numero();
    const qsizetype m = ago.Byte();
    if (m == 0)
        return -1;
    int trovata = -1;
    int distanza = n; // how far after `primo`, in list order, the best line found so far lies
    int primaDelBlocco = 0; // the order of addition of the block's first line
    for (size_t b = 0; b < m_blocchi.size(); ++b) {
        // The whole block is searched at once; a place found is kept only when it lies inside
        // one line, not across the length byte that separates two.
        const char *inizio = m_blocchi[b].get();
        const char *fine = inizio + m_riempiti[b];
        const char *riga = inizio; // the length byte of the line being looked at
        int aggiunta = primaDelBlocco;
        const char *da = inizio;
        while (const char *h = ago.PrimoIn(da, fine)) {
            while (riga + 1 + static_cast<unsigned char>(*riga) <= h) {
                riga += 1 + static_cast<unsigned char>(*riga);
                ++aggiunta;
            }
            const char *testo = riga + 1;
            const char *fineRiga = testo + static_cast<unsigned char>(*riga);
            if (h < testo || h + m > fineRiga) {
                da = h + 1;
                continue;
            }
            const int i = m_inLista.empty() ? aggiunta : m_inLista[size_t(aggiunta)];
            const int d = (i - primo + n) % n;
            if (d < distanza) {
                distanza = d;
                trovata = i;
                if (d == 0)
                    return i;
            }
            // The rest of this line cannot give another line: on to the next.
            da = fineRiga;
        }
        primaDelBlocco += m_righeNelBlocco[b];
    }
    return trovata;
}

QString ElencoRisultati::Riga(int i) const
{
    const Voce &v = m_voci[size_t(i)];
    return Cp1252::Decodifica(v.testo, v.lunghezza);
}

QStringList ElencoRisultati::Righe() const
{
    QStringList righe;
    righe.reserve(qsizetype(m_voci.size()));
    for (int i = 0; i < Numero(); ++i)
        righe.append(Riga(i));
    return righe;
}
