/*
 * Implements the program's own trimming and ASCII-only case folding; each function returns a new
 * string and leaves its argument unchanged.
 */
#include "common/testo.h"

QString Trim(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 32)
        --end;
    // When there is nothing to cut, the input is returned as it is, with no new string built.
    if (begin == 0 && end == s.size())
        return s;
    return s.mid(begin, end - begin);
}

QString MaiuscoleAZ(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - 32));
    }
    return r;
}

QString MinuscoleAZ(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return r;
}
