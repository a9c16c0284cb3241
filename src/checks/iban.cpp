#include "checks/iban.h"

#include "common/testo.h"

using namespace Qt::StringLiterals;

QString LettereInNumeri(const QString &testo)
{
    QString r;
    r.reserve(testo.size() * 2);
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            r += QString::number(u - 55);
        else
            r += c;
    }
    return r;
}

int ResiduoIban(const QString &testo)
{
    QString t = MaiuscoleAZ(testo);
    const qsizetype iban = t.indexOf(u"IBAN"_s);
    if (iban >= 0)
        t.remove(iban, 4);
    // Append the first four characters, then drop the first four. A text shorter than four is
    // appended whole and loses its first four characters from the doubled text, so "1" leaves
    // nothing (remainder 0) rather than standing for the number 1.
    t = (t + t.left(4)).mid(4);
    t = LettereInNumeri(t);

    // Digit by digit keeps every intermediate value below 970, so any length is exact.
    int resto = 0;
    for (const QChar c : std::as_const(t)) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return 0;
        resto = (resto * 10 + (u - u'0')) % 97;
    }
    return resto;
}

bool ControllaIban(const QString &testo)
{
    QString t = testo;
    t.remove(QChar(u' '));
    return ResiduoIban(t) == 1;
}
