#include "common/trovainlista.h"

#include "common/cp1252.h"
#include "common/testo.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORVALDA_SSE2 1
#endif

namespace {

inline unsigned char MinuscolaAZ(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

inline char16_t MinuscolaAZ(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Whether the `m` bytes at `p` fold to the already folded `ago`.
inline bool Uguali(const unsigned char *p, const unsigned char *ago, size_t m)
{
    for (size_t k = 0; k < m; ++k) {
        if (MinuscolaAZ(p[k]) != ago[k])
            return false;
    }
    return true;
}

// Where the folded `ago` (m ≥ 1 bytes) first occurs in the n bytes at `h` once they are folded;
// null when it does not.
// The first byte of the text is looked for sixteen bytes at a time: a lower-case letter matches
// both of its cases through one OR with 0x20, which makes no other byte equal to it.
const unsigned char *Cerca(const unsigned char *h, size_t n, const unsigned char *ago, size_t m)
{
    if (m > n)
        return nullptr;
    const size_t ultimo = n - m; // last place where the text can start
    const unsigned char primo = ago[0];
    const bool lettera = primo >= 'a' && primo <= 'z';
    size_t p = 0;
#if defined(ORVALDA_SSE2)
    // The first two bytes of the text are looked for together (the second one place further on),
    // so that few places are left to compare byte by byte. A text of one byte looks for it twice.
    const size_t k = m > 1 ? 1 : 0;
    const unsigned char secondo = ago[k];
    const __m128i cercato = _mm_set1_epi8(static_cast<char>(primo));
    const __m128i piega = _mm_set1_epi8(lettera ? 0x20 : 0);
    const __m128i cercato2 = _mm_set1_epi8(static_cast<char>(secondo));
    const __m128i piega2 = _mm_set1_epi8(secondo >= 'a' && secondo <= 'z' ? 0x20 : 0);
    for (; p + k + 16 <= n && p <= ultimo; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + p));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + p + k));
        const __m128i uno = _mm_cmpeq_epi8(_mm_or_si128(v, piega), cercato);
        const __m128i due = _mm_cmpeq_epi8(_mm_or_si128(v2, piega2), cercato2);
        auto maschera = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(uno, due)));
        while (maschera != 0) {
            const size_t q = p + size_t(std::countr_zero(maschera));
            if (q > ultimo)
                return nullptr;
            if (Uguali(h + q + 1, ago + 1, m - 1))
                return h + q;
            maschera &= maschera - 1;
        }
    }
#endif
    for (; p <= ultimo; ++p) {
        const unsigned char c = lettera ? static_cast<unsigned char>(h[p] | 0x20) : h[p];
        if (c == primo && Uguali(h + p + 1, ago + 1, m - 1))
            return h + p;
    }
    return nullptr;
}

} // namespace

AgoTrova::AgoTrova(const QString &testo) : m_testo(MinuscoleAZ(testo))
{
    m_byte.reserve(size_t(m_testo.size()));
    for (const QChar c : std::as_const(m_testo)) {
        const char16_t u = c.unicode();
        const char b = Cp1252::DaCodice(u, Cp1252::Mancante::Interrogativo);
        // A surrogate or any character the code page lacks is in no stored line.
        if (QChar::isSurrogate(u) || (b == '?' && u != u'?')) {
            m_inCodepage = false;
            break;
        }
        m_byte.push_back(b);
    }
}

bool AgoTrova::In(QStringView riga) const
{
    const qsizetype m = m_testo.size();
    if (m == 0 || riga.size() < m)
        return false;
    const char16_t *ago = reinterpret_cast<const char16_t *>(m_testo.constData());
    const char16_t *h = riga.utf16();
    for (qsizetype p = 0; p + m <= riga.size(); ++p) {
        if (MinuscolaAZ(h[p]) != ago[0])
            continue;
        qsizetype k = 1;
        while (k < m && MinuscolaAZ(h[p + k]) == ago[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool AgoTrova::In(const char *riga, qsizetype lunghezza) const
{
    if (!m_inCodepage || m_byte.empty() || lunghezza <= 0)
        return false;
    return Cerca(reinterpret_cast<const unsigned char *>(riga), size_t(lunghezza),
               reinterpret_cast<const unsigned char *>(m_byte.data()), m_byte.size())
        != nullptr;
}

const char *AgoTrova::PrimoIn(const char *da, const char *a) const
{
    if (!m_inCodepage || m_byte.empty() || a <= da)
        return nullptr;
    return reinterpret_cast<const char *>(Cerca(reinterpret_cast<const unsigned char *>(da), size_t(a - da),
        reinterpret_cast<const unsigned char *>(m_byte.data()), m_byte.size()));
}

int TrovaNelGiro(int numero, int selezionata, const QString &testo, QString &ricordato,
    const std::function<int(const AgoTrova &ago, int primo)> &giro)
{
    if (numero <= 0)
        return -1;
    if (selezionata < 0 || selezionata >= numero)
        selezionata = 0;
    const AgoTrova ago(testo);
    const bool nuovo = ago.Testo() != ricordato;
    ricordato = ago.Testo();
    if (ago.Testo().isEmpty())
        return -1;
    // A new text tests the first line first; the same text again starts after the selected line
    // and tests it last.
    return giro(ago, nuovo ? 0 : (selezionata + 1) % numero);
}

int TrovaInLista(int numero, int selezionata, const QString &testo, QString &ricordato,
    const std::function<bool(const AgoTrova &ago, int riga)> &contiene)
{
    return TrovaNelGiro(numero, selezionata, testo, ricordato, [&](const AgoTrova &ago, int primo) {
        for (int d = 0; d < numero; ++d) {
            const int i = (primo + d) % numero;
            if (contiene(ago, i))
                return i;
        }
        return -1;
    });
}

int TrovaInLista(const QStringList &righe, int selezionata, const QString &testo, QString &ricordato)
{
    return TrovaInLista(int(righe.size()), selezionata, testo, ricordato,
        [&righe](const AgoTrova &ago, int i) { return ago.In(righe.at(i)); });
}
