#include "search/rigarisultato.h"

#include "common/campocorto.h"
#include "common/testo.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString Adatta(const QString &valore, int n)
{
    QString t = Trim(valore);
    if (t.size() >= n)
        return t.left(n);
    return t + QString(n - t.size(), u' ');
}

int ScriviTesto(const char *testo, char *dest)
{
    const size_t len = std::strlen(testo);
    std::memcpy(dest, testo, len);
    return int(len);
}

inline char16_t Maiuscola(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

} // namespace

QString RigaRisultato(const TSchedaDipendente &s)
{
    return Adatta(s.Dipendente, 26) + u"  Cel. "_s + Adatta(s.Cel, 14) + u"  Qual. "_s
        + Adatta(s.Qualifica, 24) + u"  Rep. "_s + Adatta(s.Reparto, 24) + u"  Disp. "_s
        + Trim(s.Disponibilita);
}

int ScriviRigaRisultato(const char *record, char *dest)
{
    const auto &campi = TSchedaDipendente::Campi();
    const auto campo = [&](int i) { return record + campi[size_t(i)].offset; };
    const auto capacita = [&](int i) { return campi[size_t(i)].capacita; };
    // Field indices: Dipendente 0, Cel 16, Qualifica 17, Reparto 18, Disponibilita 19.
    int n = 0;
    n += CampoCorto::ScriviColonna(campo(0), capacita(0), 26, dest + n);
    n += ScriviTesto("  Cel. ", dest + n);
    n += CampoCorto::ScriviColonna(campo(16), capacita(16), 14, dest + n);
    n += ScriviTesto("  Qual. ", dest + n);
    n += CampoCorto::ScriviColonna(campo(17), capacita(17), 24, dest + n);
    n += ScriviTesto("  Rep. ", dest + n);
    n += CampoCorto::ScriviColonna(campo(18), capacita(18), 24, dest + n);
    n += ScriviTesto("  Disp. ", dest + n);
    n += CampoCorto::ScriviColonna(campo(19), capacita(19), 0, dest + n);
    return n;
}

int ConfrontaRighe(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = Maiuscola(a[i].unicode());
        const char16_t y = Maiuscola(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
