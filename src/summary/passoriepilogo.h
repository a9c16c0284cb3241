#pragma once

#include "summary/riepilogo.h"
#include "summary/sommacompensata.h"

#include <QHash>
#include <QtGlobal>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// The date of an entry as a day number (yyyymmdd), read from the field's bytes. Most dates are
// stored as day/month/year with one or two digits for day and month and four for the year, and
// are read straight from the bytes; any other text goes through the full reading of date texts,
// once for each different text. What a field's eleven bytes gave is remembered in a small table
// indexed by the bytes, so that a register of dates in no order reads each date text about once.
// Keep one reader for a pass (or for many registers read one after the other).
class LettoreDate
{
public:
    LettoreDate();
    Q_DISABLE_COPY_MOVE(LettoreDate)

    // The day number, or a negative number when the text is not a date. `campo` is the stored
    // date field (its length byte first, 11 bytes).
    int Leggi(const char *campo)
    {
        const Chiave k = ChiaveDi(campo);
        Posto &p = m_posti[Indice(k)];
        if (p.a == k.a && p.b == k.b) [[likely]]
            return p.giorno;
        return Nuovo(campo, k, p);
    }

private:
    // The field's eleven bytes: bytes 0-7 and 7-10.
    struct Chiave
    {
        quint64 a;
        quint32 b;
        friend bool operator==(const Chiave &x, const Chiave &y) { return x.a == y.a && x.b == y.b; }
        friend size_t qHash(const Chiave &k, size_t seed = 0) { return qHashMulti(seed, k.a, k.b); }
    };
    struct Posto
    {
        quint64 a;
        quint32 b;
        qint32 giorno;
    };
    static constexpr int BitPosti = 13;

    static Chiave ChiaveDi(const char *campo)
    {
        Chiave k;
        std::memcpy(&k.a, campo, sizeof k.a);
        std::memcpy(&k.b, campo + 7, sizeof k.b);
        return k;
    }
    static size_t Indice(const Chiave &k)
    {
        return size_t(((k.a ^ (quint64(k.b) << 29)) * 0x9E3779B97F4A7C15ull) >> (64 - BitPosti));
    }
    int Nuovo(const char *campo, const Chiave &k, Posto &p);
    int Calcola(const char *campo);

    std::unique_ptr<Posto[]> m_posti;
    // Two-digit years are read against the current year, looked up the first time one is met.
    int m_annoCorrente = 0;
    // Texts of other forms, each read once.
    QHash<Chiave, int> m_lette;
};

// The hours of a stored entry's hours field into `ore`; false when they are not a number.
bool OreVoce(const char *campo, double &ore);

// One register summarised over an interval of days: the entries are taken in file order, a block
// at a time, and the bytes of the selected ones are appended to `dati`, which may already hold
// other registers' entries. What the pass found (an unreadable entry, the total) goes to `esito`,
// whose own `dati` is not touched unless it is the buffer given.
//
// Dates and short hours texts are looked up by their bytes in small tables (a register repeats
// a few hundred different texts), runs of selected entries are kept with one copy each, and the
// hours are read and added only for selected entries. The hours of the selected entries can be
// handed out instead of added (`oreScelte`), for a pass split in parts whose sums must still be
// made in file order.
class PassoRiepilogo
{
public:
    // `date` is the date reader to use, for a caller that goes through many registers; without
    // one the pass has its own.
    PassoRiepilogo(Riepilogo &esito, DatiVoci &dati, std::pair<int, int> giorni, LettoreDate *date = nullptr);
    Q_DISABLE_COPY_MOVE(PassoRiepilogo)

    // From here on the hours of the selected entries are appended to `ore`, in file order, and
    // not added up (the total stays 0).
    void ConsegnaOre(std::vector<double> *ore) { m_oreScelte = ore; }

    // Takes `numero` whole entries at `voci`, the first being entry `prima` (1-based). False once
    // an entry could not be read: the pass has stopped there.
    bool Prendi(const char *voci, int numero, int prima);
    // Sets the total, when the pass completed.
    void Concludi();
    // The number of entries selected so far.
    qsizetype Selezionate() const { return m_selezionate; }
    // The sum so far, to be carried on by another part's hours.
    SommaCompensata &Somma() { return m_somma; }

private:
    // Hours texts of up to seven bytes, by their length byte and text (8 bytes).
    struct OreNote
    {
        quint64 chiave;
        double ore;
        bool lette;
    };
    static constexpr int BitOre = 6;

    bool Ore(const char *campo, double &ore)
    {
        if (static_cast<unsigned char>(campo[0]) > 7) [[unlikely]]
            return OreVoce(campo, ore);
        quint64 k;
        std::memcpy(&k, campo, sizeof k);
        OreNote &n = m_ore[size_t((k * 0x9E3779B97F4A7C15ull) >> (64 - BitOre))];
        if (n.chiave != k) [[unlikely]] {
            n.chiave = k;
            n.lette = OreVoce(campo, n.ore);
        }
        ore = n.ore;
        return n.lette;
    }
    void Tieni(const char *da, const char *a);
    bool Illeggibile(const char *voce, int numero);

    Riepilogo &m_r;
    DatiVoci &m_dati;
    int m_primo;
    int m_ultimo;
    qsizetype m_selezionate = 0;
    SommaCompensata m_somma;
    std::vector<double> *m_oreScelte = nullptr;
    std::unique_ptr<LettoreDate> m_propria;
    LettoreDate &m_date;
    OreNote m_ore[size_t(1) << BitOre];
};
