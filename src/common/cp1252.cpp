#include "common/cp1252.h"

#include <array>

namespace {

// Code points of bytes 0x80 to 0x9F.
// clang-format off
constexpr std::array<char16_t, 32> kAlti = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
// clang-format on

int Diretto(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i) {
        if (kAlti[size_t(i)] == cp)
            return 0x80 + i;
    }
    return -1;
}

// Closest character for a few common ones without a decomposition.
int Simile(char32_t cp)
{
    switch (cp) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2212:
        return '-';
    case 0x2015:
        return 0x97;
    case 0x201B:
        return 0x91;
    case 0x201F:
        return 0x93;
    case 0x2032:
        return '\'';
    case 0x2033:
        return '"';
    case 0x00A0:
        return 0xA0;
    case 0x0131:
        return 'i';
    case 0x0141:
        return 'L';
    case 0x0142:
        return 'l';
    case 0x0110:
        return 'D';
    case 0x0111:
        return 'd';
    case 0x0126:
        return 'H';
    case 0x0127:
        return 'h';
    case 0x0152:
        return 0x8C;
    default:
        break;
    }
    if (cp >= 0x2000 && cp <= 0x200A)
        return ' ';
    // Compatibility and canonical decomposition: keep the base character when it is one
    // character of the page and everything else is a combining mark.
    const QString d = QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_KD);
    int base = -1;
    for (QChar c : d) {
        if (c.isMark())
            continue;
        if (base != -1)
            return -1;
        base = Diretto(c.unicode());
        if (base == -1)
            return -1;
    }
    return base;
}

} // namespace

namespace Cp1252 {

char DaCodice(char32_t cp, Mancante m)
{
    int b = Diretto(cp);
    if (b == -1 && m == Mancante::Somigliante)
        b = Simile(cp);
    return b == -1 ? '?' : char(b);
}

QByteArray Codifica(const QString &testo, Mancante m)
{
    // Text copied from a PDF or a Mac often spells "é" as "e" and a combining accent: composed
    // first, it is the one byte the page has instead of "e?".
    const QString s = testo.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t cp = s.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            ++i;
        }
        // A mark that did not compose belongs to the character before it, which has already been
        // written as its closest one.
        if (m == Mancante::Somigliante && !out.isEmpty() && QChar::isMark(cp))
            continue;
        out.append(DaCodice(cp, m));
    }
    return out;
}

QString Decodifica(const char *data, qsizetype len)
{
    QString out(len, Qt::Uninitialized);
    QChar *p = out.data();
    for (qsizetype i = 0; i < len; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        p[i] = QChar(b >= 0x80 && b <= 0x9F ? kAlti[b - 0x80] : char16_t(b));
    }
    return out;
}

} // namespace Cp1252
