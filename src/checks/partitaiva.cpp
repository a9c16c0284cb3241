/*
 * Checks the check digit of a partita IVA with a Luhn-style sum and maps the office code in its
 * 8th to 10th characters to an office name. The names sit in a 102-entry table; codes 120 and 121
 * are read at the slots of codes 101 and 102.
 */
#include "checks/partitaiva.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Offices "001" to "102" in code order; "120" and "121" repeat "101" and "102".
// clang-format off
constexpr std::array<const char16_t *, 102> kUffici = {
    u"Torino", u"Vercelli", u"Novara", u"Cuneo", u"Asti",
    u"Alessandria", u"Aosta", u"Imperia", u"Savona", u"Genova 1",
    u"La Spezia", u"Varese", u"Como", u"Sondrio", u"Milano 1",
    u"Bergamo", u"Brescia 1", u"Pavia", u"Cremona", u"Mantova",
    u"Bolzano", u"Trento", u"Verona", u"Vicenza", u"Belluno",
    u"Treviso", u"Venezia", u"Padova", u"Rovigo", u"Udine",
    u"Gorizia", u"Trieste", u"Piacenza", u"Parma", u"Reggio Emilia",
    u"Modena", u"Bologna 1", u"Ferrara", u"Ravenna", u"Forlì",
    u"Pesaro", u"Ancona", u"Macerata", u"Ascoli Piceno", u"Massa Carrara",
    u"Lucca", u"Pistoia", u"Firenze 1", u"Livorno", u"Pisa",
    u"Arezzo", u"Siena", u"Grosseto", u"Perugia", u"Terni",
    u"Viterbo", u"Rieti", u"Roma 1", u"Latina", u"Frosinone",
    u"Caserta", u"Benevento", u"Napoli 1", u"Avellino", u"Salerno",
    u"Aquila", u"Teramo", u"Pescara", u"Chieti", u"Campobasso",
    u"Foggia", u"Bari", u"Taranto", u"Brindisi", u"Lecce",
    u"Potenza", u"Matera", u"Cosenza", u"Catanzaro", u"Reggio Calabria",
    u"Trapani", u"Palermo", u"Messina", u"Agrigento", u"Caltanissetta",
    u"Enna", u"Catania", u"Ragusa", u"Siracusa", u"Sassari",
    u"Nuoro", u"Cagliari", u"Pordenone", u"Isernia", u"Oristano",
    u"Monza (Milano 2)", u"Prato (Firenze 2)", u"Brescia 2", u"Chiavari (Genova 2)", u"Roma 2",
    u"Bologna 2", u"Napoli 2",
};
// clang-format on

static_assert(kUffici[101] != nullptr, "one name for each code from 001 to 102");

// Only ASCII 0 to 9 pass, so digits from other scripts are rejected.
bool Cifra(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

bool ControllaPartitaIva(const QString &numero)
{
    // Length and characters are tested before the sum, so every character read below is known to
    // be an ASCII digit.
    if (numero.size() != 11)
        return false;
    for (const QChar c : numero) {
        if (!Cifra(c))
            return false;
    }

    int somma = 0;
    // Worked example "12345678903": the odd positions give 1+3+5+7+9 = 25. The even positions
    // double to 4, 8, 12, 16 and 0, whose digit sums are 4+8+3+7+0 = 22. The total is 47, r = 7,
    // and the check digit is 10 - 7 = 3, which matches.
    for (qsizetype i = 0; i < 10; ++i) {
        const int d = numero.at(i).unicode() - u'0';
        if (i % 2 == 0) { // positions 1, 3, ... 9
            somma += d;
        } else {
            const int doppio = 2 * d;
            somma += doppio / 10 + doppio % 10;
        }
    }
    const int r = somma % 10;
    // A remainder of 0 gives 0 and not 10, so the check digit is always a single digit.
    const int controllo = r == 0 ? 0 : 10 - r;
    return numero.at(10).unicode() - u'0' == controllo;
}

QString CodiceUfficioIva(const QString &numero)
{
    // No length test: a text shorter than 10 characters gives fewer than three characters, or the
    // empty text, and NomeUfficioIva finds no entry for it.
    return numero.mid(7, 3);
}

QString NomeUfficioIva(const QString &codice)
{
    // Exact three-digit texts only: "1", " 01" or "+01" have no entry.
    if (codice.size() != 3 || !Cifra(codice.at(0)) || !Cifra(codice.at(1)) || !Cifra(codice.at(2)))
        return QString();
    const int n = codice.toInt();
    if (n >= 1 && n <= 102)
        return QString::fromUtf16(kUffici[std::size_t(n - 1)]);
    // Code 120 reads index 100, which is the entry of code 101, and code 121 reads index 101, the
    // entry of code 102.
    if (n == 120 || n == 121)
        return QString::fromUtf16(kUffici[std::size_t(n - 120 + 100)]);
    return QString();
}
