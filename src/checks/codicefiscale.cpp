/*
 * Computes the check character of a codice fiscale from two 43-entry tables, one for odd and one
 * for even positions, each read at the character minus '0'. It also picks which check a codice
 * fiscale field's text should open.
 */
#include "checks/codicefiscale.h"

#include <array>

namespace {

constexpr char16_t kPrimo = u'0';
constexpr char16_t kUltimo = u'Z';
constexpr std::size_t kVoci = kUltimo - kPrimo + 1; // 43

// Indexed by code - '0': the digits, the seven signs ":;<=>?@" (0), then A to Z.
// clang-format off
constexpr std::array<int, kVoci> kDispari = {
    1,  0,  5,  7,  9,  13, 15, 17, 19, 21,                                          // 0-9
    0,  0,  0,  0,  0,  0,  0,                                                       // :;<=>?@
    1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, // A-V
    22, 25, 24, 23};                                                                 // W-Z
// clang-format on

// clang-format off
constexpr std::array<int, kVoci> kPari = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9,                                                      // 0-9
    0, 0, 0, 0, 0, 0, 0,                                                               // :;<=>?@
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, // A-W
    23, 24, 25};                                                                     // X-Z
// clang-format on

static_assert(kDispari[u'A' - kPrimo] == 1 && kDispari[u'Z' - kPrimo] == 23);
static_assert(kPari[u'A' - kPrimo] == 0 && kPari[u'Z' - kPrimo] == 25);

} // namespace

std::optional<bool> ControllaCodiceFiscale(const QString &codice)
{
    // The length is tested before any character, so a 15- or 17-character text gives no answer
    // rather than false.
    if (codice.size() != 16)
        return std::nullopt;

    int somma = 0;
    for (qsizetype i = 0; i < 15; ++i) {
        const char16_t c = codice.at(i).unicode();
        // Anything below '0' or above 'Z' would read outside the tables, so it gives false at
        // once. The seven signs between '9' and 'A' pass and add 0.
        if (c < kPrimo || c > kUltimo)
            return false;
        // Position i + 1 counted from 1: index 0, 2, ... are the odd positions.
        somma += (i % 2 == 0 ? kDispari : kPari)[c - kPrimo];
    }
    // Example: a sum of 53 gives 53 % 26 = 1, so the expected character is 'B'. The 16th character
    // is compared as it stands, so a lower-case 'b' fails.
    const char16_t attesa = char16_t(u'A' + somma % 26);
    return codice.at(15).unicode() == attesa;
}

ControlloDaCodFisc ScegliControlloDaCodFisc(const QString &testo)
{
    if (testo.isEmpty())
        return ControlloDaCodFisc::CodiceFiscale;
    // Only ASCII 0 to 9 count as digits here, so one letter, blank or sign anywhere sends the text
    // to the codice fiscale check.
    for (const QChar c : testo) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return ControlloDaCodFisc::CodiceFiscale;
    }
    return ControlloDaCodFisc::PartitaIva;
}
