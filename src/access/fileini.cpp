#include "access/fileini.h"

#include <QList>

namespace FileIni {

namespace {

struct Riga
{
    qsizetype inizio; // first byte of the line
    qsizetype fine; // one past its last byte, line ending excluded
};

QList<Riga> Righe(const QByteArray &testo)
{
    QList<Riga> righe;
    qsizetype inizio = 0;
    while (inizio < testo.size()) {
        qsizetype a = testo.indexOf('\n', inizio);
        const qsizetype dopo = a < 0 ? testo.size() : a + 1;
        if (a < 0)
            a = testo.size();
        if (a > inizio && testo.at(a - 1) == '\r')
            --a;
        righe.append({inizio, a});
        inizio = dopo;
    }
    return righe;
}

QByteArray Spazi(const QByteArray &b)
{
    qsizetype i = 0;
    qsizetype j = b.size();
    while (i < j && (b.at(i) == ' ' || b.at(i) == '\t'))
        ++i;
    while (j > i && (b.at(j - 1) == ' ' || b.at(j - 1) == '\t'))
        --j;
    return b.mid(i, j - i);
}

bool Uguali(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a section line "[name]", or an empty optional for any other line.
std::optional<QByteArray> NomeSezione(const QByteArray &riga)
{
    const QByteArray r = Spazi(riga);
    if (!r.startsWith('['))
        return std::nullopt;
    const qsizetype chiusa = r.indexOf(']');
    if (chiusa < 0)
        return std::nullopt;
    return Spazi(r.mid(1, chiusa - 1));
}

// Where the key's line is, or where a new key line goes, and whether the section exists.
struct Posto
{
    bool sezioneTrovata = false;
    qsizetype rigaChiave = -1; // index of the key's line
    qsizetype dopoSezione = -1; // index of the line after the last non-blank line of the section
};

Posto Cerca(
    const QByteArray &testo, const QList<Riga> &righe, const QByteArray &sezione, const QByteArray &chiave)
{
    Posto p;
    bool dentro = false;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const QByteArray riga = testo.mid(righe[i].inizio, righe[i].fine - righe[i].inizio);
        if (const auto nome = NomeSezione(riga)) {
            if (dentro)
                break; // only the first section of that name counts
            dentro = Uguali(*nome, sezione);
            if (dentro) {
                p.sezioneTrovata = true;
                p.dopoSezione = i + 1;
            }
            continue;
        }
        if (!dentro)
            continue;
        if (!Spazi(riga).isEmpty())
            p.dopoSezione = i + 1;
        const qsizetype uguale = riga.indexOf('=');
        if (uguale >= 0 && Uguali(Spazi(riga.left(uguale)), chiave)) {
            p.rigaChiave = i;
            break;
        }
    }
    return p;
}

QByteArray FineRiga(const QByteArray &testo)
{
    const qsizetype a = testo.indexOf('\n');
    if (a > 0 && testo.at(a - 1) == '\r')
        return QByteArrayLiteral("\r\n");
    if (a >= 0)
        return QByteArrayLiteral("\n");
    return QByteArrayLiteral("\r\n");
}

} // namespace

std::optional<QByteArray> Leggi(const QByteArray &testo, const QByteArray &sezione, const QByteArray &chiave)
{
    const QList<Riga> righe = Righe(testo);
    const Posto p = Cerca(testo, righe, sezione, chiave);
    if (p.rigaChiave < 0)
        return std::nullopt;
    const Riga &r = righe[p.rigaChiave];
    const QByteArray riga = testo.mid(r.inizio, r.fine - r.inizio);
    QByteArray valore = Spazi(riga.mid(riga.indexOf('=') + 1));
    const bool virgolette = valore.size() >= 2 && (valore.front() == '"' || valore.front() == '\'');
    if (virgolette && valore.back() == valore.front())
        valore = valore.mid(1, valore.size() - 2);
    return valore;
}

QByteArray Imposta(
    const QByteArray &testo, const QByteArray &sezione, const QByteArray &chiave, const QByteArray &valore)
{
    const QList<Riga> righe = Righe(testo);
    const Posto p = Cerca(testo, righe, sezione, chiave);
    const QByteArray a_capo = FineRiga(testo);
    const QByteArray rigaChiave = chiave + '=' + valore;

    if (p.rigaChiave >= 0) {
        const Riga &r = righe[p.rigaChiave];
        QByteArray nuovo = testo;
        nuovo.replace(r.inizio, r.fine - r.inizio, rigaChiave);
        return nuovo;
    }

    if (p.sezioneTrovata) {
        // After the section's last non-blank line, so a blank line before the next section stays.
        const qsizetype dove = p.dopoSezione < righe.size() ? righe[p.dopoSezione].inizio : testo.size();
        QByteArray inserto = rigaChiave + a_capo;
        QByteArray nuovo = testo;
        if (dove == testo.size() && !testo.isEmpty() && !testo.endsWith('\n'))
            inserto.prepend(a_capo);
        nuovo.insert(dove, inserto);
        return nuovo;
    }

    QByteArray nuovo = testo;
    if (!nuovo.isEmpty() && !nuovo.endsWith('\n'))
        nuovo += a_capo;
    nuovo += '[' + sezione + ']' + a_capo + rigaChiave + a_capo;
    return nuovo;
}

} // namespace FileIni
