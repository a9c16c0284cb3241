#pragma once

#include "summary/riepilogo.h"
#include "summary/sommacompensata.h"

#include <QHash>
#include <QtGlobal>
#include <utility>

// The date of an entry as a day number (yyyymmdd), read from the field's bytes. Most dates are
// stored as day/month/year with one or two digits for day and month and four for the year, and
// are read straight from the bytes; any other text goes through the full reading of date texts,
// once for each different text. Keep one reader for a pass.
class LettoreDate
{
public:
    // The day number, or a negative number when the text is not a date. `campo` is the stored
    // date field (its length byte first).
    int Leggi(const char *campo);

private:
    struct Chiave
    {
        quint64 a;
        quint32 b;
        friend bool operator==(const Chiave &x, const Chiave &y) { return x.a == y.a && x.b == y.b; }
        friend size_t qHash(const Chiave &k, size_t seed = 0) { return qHashMulti(seed, k.a, k.b); }
    };
    static_assert(sizeof(Chiave) >= 11);

    // Two-digit years are read against the current year, looked up the first time one is met.
    int m_annoCorrente = 0;
    QHash<Chiave, int> m_lette;
};

// The hours of a stored entry's hours field into `ore`; false when they are not a number.
bool OreVoce(const char *campo, double &ore);

// One register summarised over an interval of days: the entries are taken in file order, a block
// at a time, and the bytes of the selected ones are appended to `dati`, which may already hold
// other registers' entries. What the pass found (an unreadable entry, the total) goes to `esito`,
// whose own `dati` is not touched unless it is the buffer given.
//
// A register holds long runs of equal dates and of equal hours, so a date or an hours field is
// read only when its bytes differ from the field before it; runs of selected entries are kept
// with one copy each, and the hours are added only for selected entries (adding 0 leaves the
// compensated sum as it is).
class PassoRiepilogo
{
public:
    PassoRiepilogo(Riepilogo &esito, DatiVoci &dati, std::pair<int, int> giorni);
    Q_DISABLE_COPY_MOVE(PassoRiepilogo)

    // Takes `numero` whole entries at `voci`, the first being entry `prima` (1-based). False once
    // an entry could not be read: the pass has stopped there.
    bool Prendi(const char *voci, int numero, int prima);
    // Sets the total, when the pass completed.
    void Concludi();
    // The number of entries selected so far.
    qsizetype Selezionate() const { return m_selezionate; }

private:
    void Tieni(const char *da, const char *a);
    bool Illeggibile(const char *voce, int numero);

    Riepilogo &m_r;
    DatiVoci &m_dati;
    int m_primo;
    int m_ultimo;
    qsizetype m_selezionate = 0;
    SommaCompensata m_somma;
    LettoreDate m_date;

    // The last date and hours fields read, byte for byte (length and capacity), and what they gave.
    bool m_haData = false;
    char m_data[1 + 10] {};
    int m_giorno = 0;
    bool m_scelta = false;
    bool m_haOre = false;
    char m_oreTesto[1 + 28] {};
    double m_ore = 0;
    bool m_oreLette = false;
};
