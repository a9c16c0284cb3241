#include "summary/passoriepilogo.h"

#include "common/campocorto.h"
#include "common/datatesto.h"
#include "common/numerotesto.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int Dimensione = TSchedaLavoro::Dimensione;

// Where the fields the summary reads lie in an entry.
struct Campo
{
    int offset;
    int capacita;
};
Campo CampoDi(QString TSchedaLavoro::*membro)
{
    for (const TSchedaLavoro::Campo &c : TSchedaLavoro::Campi()) {
        if (c.membro == membro)
            return {c.offset, c.capacita};
    }
    Q_UNREACHABLE();
}
const Campo CampoData = CampoDi(&TSchedaLavoro::Data);
const Campo CampoAttivita = CampoDi(&TSchedaLavoro::Attivita);
const Campo CampoOre = CampoDi(&TSchedaLavoro::TotOre);

// A day as a number that orders like the date: yyyymmdd.
int Giorno(const QDate &d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

bool Cifra(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the day exists in the Gregorian calendar (year 1 on): the check of QDate, kept inline
// because it runs for every entry.
bool Esiste(int anno, int mese, int giorno)
{
    static constexpr int Giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (anno < 1 || mese < 1 || mese > 12 || giorno < 1)
        return false;
    if (giorno <= Giorni[mese - 1])
        return true;
    return mese == 2 && giorno == 29 && ((anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0);
}

constexpr int Inesistente = -1;
constexpr int AltraForma = -2;

// For a text of that simple form: the day number, or Inesistente when no such day exists;
// AltraForma for any other text. (Plain ints: this runs for every entry of the register.)
int Semplice(const char *c)
{
    const int n = static_cast<unsigned char>(c[0]);
    if (n == 10) {
        // "dd/mm/yyyy", the form the program writes
        if (!(Cifra(c[1]) && Cifra(c[2]) && c[3] == '/' && Cifra(c[4]) && Cifra(c[5]) && c[6] == '/'
                && Cifra(c[7]) && Cifra(c[8]) && Cifra(c[9]) && Cifra(c[10])))
            return AltraForma;
        const int g = (c[1] - '0') * 10 + (c[2] - '0');
        const int m = (c[4] - '0') * 10 + (c[5] - '0');
        const int a = (c[7] - '0') * 1000 + (c[8] - '0') * 100 + (c[9] - '0') * 10 + (c[10] - '0');
        return Esiste(a, m, g) ? a * 10000 + m * 100 + g : Inesistente;
    }
    if (n < 8 || n > 9)
        return AltraForma;
    const char *p = c + 1;
    const char *fine = p + n;
    auto numero = [&p, fine](int minimo, int massimo) -> int {
        int valore = 0, cifre = 0;
        while (p < fine && Cifra(*p) && cifre < massimo) {
            valore = valore * 10 + (*p++ - '0');
            ++cifre;
        }
        return cifre >= minimo ? valore : -1;
    };
    const int g = numero(1, 2);
    if (g < 0 || p == fine || *p++ != '/')
        return AltraForma;
    const int m = numero(1, 2);
    if (m < 0 || p == fine || *p++ != '/')
        return AltraForma;
    const int a = numero(4, 4);
    if (a < 0 || p != fine)
        return AltraForma;
    if (!Esiste(a, m, g))
        return Inesistente;
    return a * 10000 + m * 100 + g;
}

} // namespace

LettoreDate::LettoreDate() : m_posti(std::make_unique<Posto[]>(size_t(1) << BitPosti))
{
    // Every place starts out holding the answer for its own key, eleven zero bytes.
    static constexpr char Zeri[11] {};
    const Chiave k = ChiaveDi(Zeri);
    const Posto vuoto {k.a, k.b, Calcola(Zeri)};
    std::fill_n(m_posti.get(), size_t(1) << BitPosti, vuoto);
}

int LettoreDate::Nuovo(const char *campo, const Chiave &k, Posto &p)
{
    p.a = k.a;
    p.b = k.b;
    p.giorno = Calcola(campo);
    return p.giorno;
}

int LettoreDate::Calcola(const char *campo)
{
    const char *c = campo;
    if (const int giorno = Semplice(c); giorno != AltraForma)
        return giorno;
    // The key is the length and the text; the bytes after the text carry no meaning.
    Chiave k {};
    const int n = qMin(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(CampoData.capacita));
    auto *byte = reinterpret_cast<unsigned char *>(&k);
    byte[0] = static_cast<unsigned char>(n);
    std::memcpy(byte + 1, c + 1, size_t(n));
    auto it = m_lette.constFind(k);
    if (it == m_lette.constEnd()) {
        if (m_annoCorrente == 0)
            m_annoCorrente = QDate::currentDate().year();
        const std::optional<QDate> d = LeggiData(CampoCorto::Leggi(c, CampoData.capacita), m_annoCorrente);
        it = m_lette.insert(k, d ? Giorno(*d) : Inesistente);
    }
    return *it;
}

// Digits with at most one
// "," are read straight from the bytes: the digits as a whole number divided by a power of ten
// give the same double as reading the text; any other text is read as a decimal number.
bool OreVoce(const char *campo, double &ore)
{
    const char *c = campo;
    const int n = static_cast<unsigned char>(c[0]);
    if (n >= 1 && n <= 15) {
        qint64 cifre = 0;
        int decimali = -1;
        int contate = 0;
        int i = 1;
        for (; i <= n; ++i) {
            if (Cifra(c[i])) {
                cifre = cifre * 10 + (c[i] - '0');
                ++contate;
                if (decimali >= 0)
                    ++decimali;
            } else if (c[i] == ',' && decimali < 0) {
                decimali = 0;
            } else {
                break;
            }
        }
        if (i > n && contate > 0) {
            static constexpr double Potenze[]
                = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
            ore = decimali > 0 ? double(cifre) / Potenze[decimali] : double(cifre);
            return true;
        }
    }
    const std::optional<double> letto = LeggiDecimale(CampoCorto::Leggi(c, CampoOre.capacita));
    if (letto)
        ore = *letto;
    return letto.has_value();
}

PassoRiepilogo::PassoRiepilogo(
    Riepilogo &esito, DatiVoci &dati, std::pair<int, int> giorni, LettoreDate *date)
    : m_r(esito), m_dati(dati), m_primo(giorni.first), m_ultimo(giorni.second),
      m_propria(date ? nullptr : std::make_unique<LettoreDate>()), m_date(date ? *date : *m_propria)
{
    // Every place starts out holding the answer for its own key, eight zero bytes.
    static constexpr char Zeri[1 + 28] {};
    OreNote vuota {0, 0, false};
    vuota.lette = OreVoce(Zeri, vuota.ore);
    std::fill(std::begin(m_ore), std::end(m_ore), vuota);
}

bool PassoRiepilogo::Prendi(const char *voci, int numero, int prima)
{
    const char *const fine = voci + qsizetype(numero) * Dimensione;
    const char *corsa = nullptr; // the first of the selected entries not kept yet
    for (const char *voce = voci; voce < fine; voce += Dimensione) {
        const int giorno = m_date.Leggi(voce + CampoData.offset);
        if (giorno < m_primo || giorno > m_ultimo) {
            if (corsa) {
                Tieni(corsa, voce);
                corsa = nullptr;
            }
            if (giorno < 0) [[unlikely]]
                return Illeggibile(voce, prima + int((voce - voci) / Dimensione));
            continue;
        }
        if (!corsa)
            corsa = voce;
        // The hours of an entry outside the interval are never read.
        double ore;
        if (!Ore(voce + CampoOre.offset, ore)) [[unlikely]] {
            // The entry's own line stays, the last one, when only its hours could not be read.
            Tieni(corsa, voce + Dimensione);
            return Illeggibile(voce, prima + int((voce - voci) / Dimensione));
        }
        if (m_oreScelte)
            m_oreScelte->push_back(ore);
        else
            m_somma.Aggiungi(ore);
    }
    if (corsa)
        Tieni(corsa, fine);
    return true;
}

void PassoRiepilogo::Concludi()
{
    if (m_r.esito == Riepilogo::Esito::Completo)
        m_r.totale = m_somma.Valore();
}

void PassoRiepilogo::Tieni(const char *da, const char *a)
{
    // Grown without zeroing (room is reserved ahead), then copied into at once.
    const size_t prima = m_dati.size();
    m_dati.resize(prima + size_t(a - da));
    std::memcpy(m_dati.data() + prima, da, size_t(a - da));
    m_selezionate += (a - da) / Dimensione;
}

bool PassoRiepilogo::Illeggibile(const char *voce, int numero)
{
    m_r.esito = Riepilogo::Esito::VoceIlleggibile;
    m_r.numeroVoce = numero;
    m_r.dataVoce = CampoCorto::Leggi(voce + CampoData.offset, CampoData.capacita);
    m_r.attivitaVoce = CampoCorto::Leggi(voce + CampoAttivita.offset, CampoAttivita.capacita);
    m_r.oreVoce = CampoCorto::Leggi(voce + CampoOre.offset, CampoOre.capacita);
    return false;
}

int LettoreVoci::Giorno(const char *voce)
{
    return m_date->Leggi(voce + CampoData.offset);
}

bool LettoreVoci::Ore(const char *voce, double &ore)
{
    return OreVoce(voce + CampoOre.offset, ore);
}
