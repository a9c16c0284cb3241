#include "search/elencorisultati.h"

#include "common/cp1252.h"
#include "search/rigarisultato.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <thread>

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

using namespace RigaCompatta;

// The ranks of a compact line's characters 8 to 25 of the name and of the mobile phone (padded
// with the rank of a blank, as the line is), packed most significant first.
std::array<std::uint64_t, 4> Seguito(const char *compatta)
{
    const auto &ranghi = Ranghi();
    std::array<std::uint8_t, 32> r;
    r.fill(ranghi[' ']);
    const auto *nome = reinterpret_cast<const unsigned char *>(compatta + NumeroValori);
    const int lunghezzaNome = static_cast<unsigned char>(compatta[0]);
    const auto *cel = nome + lunghezzaNome;
    const int lunghezzaCel = std::min(static_cast<int>(static_cast<unsigned char>(compatta[1])), 14);
    for (int k = 8; k < lunghezzaNome; ++k) // the name is never longer than its 26
        r[size_t(k - 8)] = ranghi[nome[k]];
    for (int k = 0; k < lunghezzaCel; ++k)
        r[size_t(18 + k)] = ranghi[cel[k]];
    std::array<std::uint64_t, 4> s {};
    for (size_t w = 0; w < 4; ++w) {
        for (size_t b = 0; b < 8; ++b)
            s[w] = (s[w] << 8) | r[8 * w + b];
    }
    return s;
}

// The order of the whole lines two compact lines stand for (negative, zero or positive): the
// captions between the values are the same in every line, so the lines compare as their values
// fitted to their columns, the last one whole.
int ConfrontaCompatte(const char *a, const char *b)
{
    const auto &ranghi = Ranghi();
    const int spazio = ranghi[' '];
    const auto *x = reinterpret_cast<const unsigned char *>(a + NumeroValori);
    const auto *y = reinterpret_cast<const unsigned char *>(b + NumeroValori);
    for (int v = 0; v < NumeroValori; ++v) {
        const int lx = static_cast<unsigned char>(a[v]);
        const int ly = static_cast<unsigned char>(b[v]);
        const bool ultimo = v + 1 == NumeroValori;
        const int fino = ultimo ? std::min(lx, ly) : Colonne[v];
        for (int k = 0; k < fino; ++k) {
            const int rx = k < lx ? ranghi[x[k]] : spazio;
            const int ry = k < ly ? ranghi[y[k]] : spazio;
            if (rx != ry)
                return rx - ry;
        }
        if (ultimo)
            return lx - ly;
        x += lx;
        y += ly;
    }
    return 0;
}

// Asks the processor to bring the bytes at `p` (a compact line at most) into its cache.
inline void Preleva(const void *p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char *>(p) + 64);
    __builtin_prefetch(static_cast<const char *>(p) + 128);
#else
    (void)p;
#endif
}
constexpr size_t DistanzaPrelievo = 16;

// The captions between the values, A to Z folded as a find text is.
constexpr const char16_t *Didascalie[] = {u"  cel. ", u"  qual. ", u"  rep. ", u"  disp. "};

} // namespace

void ElencoRisultati::Aggiungi(const char *record, int posizione)
{
    if (m_blocchi.empty() || DimensioneBlocco - m_riempiti.back() < LunghezzaMassima) {
        m_blocchi.emplace_back(static_cast<char *>(MemoriaGrande::Prendi(DimensioneBlocco)));
        m_riempiti.push_back(0);
        m_primaDelBlocco.push_back(std::uint32_t(m_inizio.size()));
    }
    char *compatta = m_blocchi.back().get() + m_riempiti.back();
    const int lunghezza = Scrivi(record, compatta);
    m_inizio.push_back(std::uint32_t(m_riempiti.back()));
    m_riempiti.back() += lunghezza;

    // The name is always fitted to 26: its first eight characters exist in every line.
    const auto &ranghi = Ranghi();
    const int lunghezzaNome = static_cast<unsigned char>(compatta[0]);
    const auto *nome = reinterpret_cast<const unsigned char *>(compatta + NumeroValori);
    std::uint64_t chiave = 0;
    for (int k = 0; k < 8; ++k)
        chiave = (chiave << 8) | (k < lunghezzaNome ? ranghi[nome[k]] : ranghi[' ']);
    m_voci.push_back({chiave, posizione, std::uint32_t(m_voci.size())});
}

void ElencoRisultati::Riserva(int numero)
{
    m_voci.reserve(size_t(numero));
    m_inizio.reserve(size_t(numero));
}

void ElencoRisultati::Ordina(int fili)
{
    Voci voci;
    voci.swap(m_voci);
    Ordina({&voci}, {0}, fili);
}

ElencoRisultati ElencoRisultati::Unisci(std::vector<ElencoRisultati> parti, int fili)
{
    ElencoRisultati e;
    std::vector<Voci *> voci;
    std::vector<std::uint32_t> basi;
    size_t totale = 0;
    for (ElencoRisultati &p : parti)
        totale += p.m_inizio.size();
    e.m_inizio.reserve(totale);
    for (ElencoRisultati &p : parti) {
        const auto base = std::uint32_t(e.m_inizio.size());
        for (size_t b = 0; b < p.m_blocchi.size(); ++b) {
            e.m_blocchi.push_back(std::move(p.m_blocchi[b]));
            e.m_riempiti.push_back(p.m_riempiti[b]);
            e.m_primaDelBlocco.push_back(base + p.m_primaDelBlocco[b]);
        }
        e.m_inizio.insert(e.m_inizio.end(), p.m_inizio.begin(), p.m_inizio.end());
        Indici().swap(p.m_inizio);
        voci.push_back(&p.m_voci);
        basi.push_back(base);
    }
    e.Ordina(voci, basi, fili);
    return e;
}

void ElencoRisultati::Ordina(
    const std::vector<Voci *> &parti, const std::vector<std::uint32_t> &basi, int fili)
{
    // One counting pass on the first two characters puts every line in its group in one move;
    // then each group, small enough to stay in the processor's cache, is sorted alone, the
    // groups shared out among the threads.
    constexpr int Gruppi = 1 << 16;
    const auto gruppo = [](const Voce &v) { return size_t(v.chiave >> 48); };
    std::vector<size_t> inizio(Gruppi + 1, 0);
    size_t totale = 0;
    for (const Voci *p : parti) {
        totale += p->size();
        for (const Voce &v : *p)
            ++inizio[gruppo(v) + 1];
    }
    for (size_t g = 1; g <= Gruppi; ++g)
        inizio[g] += inizio[g - 1];
    {
        std::vector<size_t> posto(inizio.begin(), inizio.end() - 1);
        Voci ordinate(totale);
        for (size_t k = 0; k < parti.size(); ++k) {
            for (const Voce &v : *parti[k])
                ordinate[posto[gruppo(v)]++] = {v.chiave, v.posizione, v.ordine + basi[k]};
            Voci().swap(*parti[k]); // the old order is not needed any more
        }
        m_voci.swap(ordinate);
    }

    // Each group by the eight characters of the key, then by the next 32 ranks of the lines (the
    // rest of the name and the mobile phone), read once each and compared as four numbers; lines
    // equal on those too are compared whole, then by position. The lines of a group were added
    // in order, so they are read front to back, the block they lie in followed along.
    struct Chiave
    {
        std::array<std::uint64_t, 5> parole;
        std::uint32_t indice; // in the group
    };
    const auto ordinaGruppi = [this, &inizio](size_t primo, size_t ultimo) {
        std::vector<Chiave> chiavi;
        std::vector<Voce> copia;
        for (size_t g = primo; g < ultimo; ++g) {
            const auto c = m_voci.begin() + qsizetype(inizio[g]);
            const auto n = size_t(inizio[g + 1] - inizio[g]);
            if (n < 2)
                continue;
            chiavi.resize(n);
            Cursore letta(*this), prelevata(*this);
            for (size_t k = 0; k < n; ++k) {
                // The lines lie far apart: ask for the ones a little ahead while this one is read.
                if (k + DistanzaPrelievo < n)
                    Preleva(prelevata.Compatta(c[qsizetype(k + DistanzaPrelievo)].ordine));
                if (k + 4 * DistanzaPrelievo < n)
                    Preleva(&m_inizio[c[qsizetype(k + 4 * DistanzaPrelievo)].ordine]);
                const std::array<std::uint64_t, 4> seguito = Seguito(letta.Compatta(c[qsizetype(k)].ordine));
                chiavi[k] = {{c[qsizetype(k)].chiave, seguito[0], seguito[1], seguito[2], seguito[3]},
                    std::uint32_t(k)};
            }
            std::sort(chiavi.begin(), chiavi.end(), [&](const Chiave &x, const Chiave &y) {
                for (size_t w = 0; w < x.parole.size(); ++w) {
                    if (x.parole[w] != y.parole[w])
                        return x.parole[w] < y.parole[w];
                }
                const Voce &a = c[qsizetype(x.indice)];
                const Voce &b = c[qsizetype(y.indice)];
                const int d = ConfrontaCompatte(Compatta(a.ordine), Compatta(b.ordine));
                return d != 0 ? d < 0 : a.posizione < b.posizione;
            });
            copia.assign(c, c + qsizetype(n));
            for (size_t k = 0; k < n; ++k)
                c[qsizetype(k)] = copia[chiavi[k].indice];
        }
    };

    fili = std::max(1, std::min(fili, int(totale / 4096) + 1));
    if (fili == 1) {
        ordinaGruppi(0, Gruppi);
    } else {
        // Each thread gets groups holding about as many lines as the others.
        std::vector<size_t> confini {0};
        for (int t = 1; t < fili; ++t) {
            const size_t meta = totale * size_t(t) / size_t(fili);
            confini.push_back(size_t(std::lower_bound(inizio.begin(), inizio.end(), meta) - inizio.begin()));
        }
        confini.push_back(Gruppi);
        std::vector<std::exception_ptr> errori(static_cast<size_t>(fili));
        std::vector<std::thread> altri;
        for (int t = 1; t < fili; ++t) {
            altri.emplace_back([&, t] {
                try {
                    ordinaGruppi(std::min<size_t>(confini[size_t(t)], Gruppi),
                        std::min<size_t>(std::max(confini[size_t(t)], confini[size_t(t) + 1]), Gruppi));
                } catch (...) {
                    errori[size_t(t)] = std::current_exception();
                }
            });
        }
        try {
            ordinaGruppi(0, std::min<size_t>(confini[1], Gruppi));
        } catch (...) {
            errori[0] = std::current_exception();
        }
        for (std::thread &t : altri)
            t.join();
        for (const std::exception_ptr &e : errori) {
            if (e)
                std::rethrow_exception(e);
        }
    }

    m_inLista.resize(m_voci.size());
    for (int i = 0; i < Numero(); ++i)
        m_inLista[m_voci[size_t(i)].ordine] = std::uint32_t(i);
}

const char *ElencoRisultati::Compatta(std::uint32_t ordine) const
{
    const auto b = size_t(std::upper_bound(m_primaDelBlocco.begin(), m_primaDelBlocco.end(), ordine)
        - m_primaDelBlocco.begin() - 1);
    return m_blocchi[b].get() + m_inizio[ordine];
}

int ElencoRisultati::ScriviRiga(int i, char *dest) const
{
    return Espandi(Compatta(m_voci[size_t(i)].ordine), dest);
}

int ElencoRisultati::PrimaCheContiene(const AgoTrova &ago, int primo) const
{
    const int n = Numero();
    if (ago.Byte() == 0 || n == 0)
        return -1;
    // A line holds the text only where its values and captions hold it. A piece of the text
    // without a blank cannot reach past a value (a caption starts and ends with a blank), so it
    // lies inside one value or one caption: for the longest piece that is in no caption, only the
    // lines with a value holding it can hold the text, and those are found straight in the
    // compact lines. A text whose every piece is in a caption is tested on every line.
    QString pezzo;
    for (const QString &p : ago.Testo().split(u' ')) {
        if (p.size() <= pezzo.size())
            continue;
        const AgoTrova prova(p);
        if (std::none_of(std::begin(Didascalie), std::end(Didascalie),
                [&](const char16_t *d) { return prova.In(QStringView(d)); }))
            pezzo = p;
    }
    const AgoTrova ricerca(pezzo);
    const bool ovunque = pezzo.isEmpty();
    const bool intero = pezzo.size() == ago.Testo().size();
    const qsizetype m = ricerca.Byte();

    std::array<char, LunghezzaMassimaRiga> riga {};
    int trovata = -1;
    int distanza = n; // how far after `primo`, in list order, the best line found so far lies
    // Keeps the line added `ordine`-th, which holds the text, when it is the nearest yet; true
    // when it is `primo` itself.
    const auto vicina = [&](std::uint32_t ordine) {
        const int i = m_inLista.empty() ? int(ordine) : int(m_inLista[ordine]);
        const int d = (i - primo + n) % n;
        if (d < distanza) {
            distanza = d;
            trovata = i;
        }
        return d == 0;
    };

    for (size_t b = 0; b < m_blocchi.size(); ++b) {
        const char *inizio = m_blocchi[b].get();
        const char *fine = inizio + m_riempiti[b];
        const char *compatta = inizio; // the line being looked at
        std::uint32_t ordine = m_primaDelBlocco[b];
        if (ovunque) {
            for (; compatta < fine; compatta += Lunghezza(compatta), ++ordine) {
                if (ago.In(riga.data(), Espandi(compatta, riga.data())) && vicina(ordine))
                    return trovata;
            }
            continue;
        }
        // The whole block is searched at once; a place found counts only inside one value.
        const char *da = inizio;
        while (const char *h = ricerca.PrimoIn(da, fine)) {
            while (compatta + Lunghezza(compatta) <= h) {
                compatta += Lunghezza(compatta);
                ++ordine;
            }
            const char *valore = compatta + NumeroValori;
            const char *fineValore = valore;
            for (int v = 0; v < NumeroValori && fineValore <= h; ++v) {
                valore = fineValore;
                fineValore = valore + static_cast<unsigned char>(compatta[v]);
            }
            if (h < valore || h + m > fineValore) {
                da = h + 1;
                continue;
            }
            if ((intero || ago.In(riga.data(), Espandi(compatta, riga.data()))) && vicina(ordine))
                return trovata;
            // The rest of this line cannot give another line: on to the next.
            da = compatta + Lunghezza(compatta);
        }
    }
    return trovata;
}

QString ElencoRisultati::Riga(int i) const
{
    std::array<char, LunghezzaMassimaRiga> riga {};
    return Cp1252::Decodifica(riga.data(), ScriviRiga(i, riga.data()));
}

QStringList ElencoRisultati::Righe() const
{
    QStringList righe;
    righe.reserve(qsizetype(m_voci.size()));
    for (int i = 0; i < Numero(); ++i)
        righe.append(Riga(i));
    return righe;
}
