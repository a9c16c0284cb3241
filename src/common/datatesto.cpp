/*
 * Reads and writes day/month/year date texts. A small scanner walks the text from left to right,
 * skipping blanks, and LeggiData asks it in turn for day, separator, month, then optionally
 * separator, year and a trailing separator, before QDate decides whether the date exists.
 */
#include "common/datatesto.h"

namespace {

class Scanner
{
public:
    explicit Scanner(const QString &s) : m_s(s) { }

    void blanks()
    {
        while (m_pos < m_s.size() && m_s.at(m_pos) == u' ')
            ++m_pos;
    }

    // One to four digits after optional blanks.
    bool number(int &value, int &digits)
    {
        blanks();
        value = 0;
        digits = 0;
        // The count stops at four digits: in "12345/6" the day reads 1234, and the fifth digit is
        // then not a separator, so the text is refused.
        while (m_pos < m_s.size() && digits < 4 && m_s.at(m_pos) >= u'0' && m_s.at(m_pos) <= u'9') {
            value = value * 10 + (m_s.at(m_pos).unicode() - u'0');
            ++digits;
            ++m_pos;
        }
        return digits > 0;
    }

    bool separator()
    {
        blanks();
        if (m_pos < m_s.size() && m_s.at(m_pos) == u'/') {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool atEnd()
    {
        blanks();
        return m_pos == m_s.size();
    }

private:
    // A reference, not a copy: the scanner must not outlive the text it was given.
    const QString &m_s;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<QDate> LeggiData(const QString &testo, int annoCorrente)
{
    Scanner sc(testo);
    // The year starts as annoCorrente, so a text with only day and month keeps the current year.
    int day = 0, month = 0, year = annoCorrente, digits = 0;
    if (!sc.number(day, digits) || !sc.separator() || !sc.number(month, digits))
        return std::nullopt;
    if (sc.separator()) {
        if (!sc.number(year, digits))
            return std::nullopt;
        // Worked example with annoCorrente 2024: first is 1974; "74" becomes 74 + 1900 = 1974 and
        // stays; "73" becomes 1973, below 1974, so 2073; "05" becomes 2005. "0074" has four digits
        // and stays 74.
        if (digits <= 2) {
            const int first = annoCorrente - 50;
            year += (first / 100) * 100;
            if (year < first)
                year += 100;
        }
        // Its result is ignored: one trailing "/" after the year is accepted but not required.
        sc.separator();
    }
    // A year of 0 written with three or four digits ends here.
    if (!sc.atEnd() || year < 1)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> LeggiData(const QString &testo)
{
    return LeggiData(testo, QDate::currentDate().year());
}

QString ScriviData(const QDate &d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}
