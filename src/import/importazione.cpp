/*
 * Holds the steps the two sheet imports share: reducing headings to keys, choosing the header row,
 * reading the header cells, and turning cell text into checked field values. A caller first finds
 * the header with TrovaIntestazione, passing its own heading-to-field function, and takes the
 * headings with Intestazioni. Then, for each row, it joins the cells of each field with Unisci,
 * using TestoData for date fields, and passes the result through ControllaTesto, which records any
 * problem in the row's Esito.
 */
#include "import/importazione.h"

#include "common/cp1252.h"
#include "common/datatesto.h"
#include "common/testo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Importazione {

QString Chiave(const QString &intestazione)
{
    // NFKD splits an accented letter into its base letter and a mark; the mark is neither letter
    // nor number and is dropped, so "Città:" gives "citta".
    const QString scomposto = intestazione.normalized(QString::NormalizationForm_KD);
    QString k;
    k.reserve(scomposto.size());
    for (const QChar c : scomposto) {
        if (c.isLetterOrNumber())
            k += c.toLower();
    }
    return k;
}

int TrovaIntestazione(const LettoreFoglio::Foglio &foglio, const std::function<int(const QString &)> &campo)
{
    int migliore = -1;
    // The count starts at 1 and only a strictly larger count wins, so a row needs two recognised
    // headings, and the earliest of equally good rows is kept.
    int riconosciute = 1;
    for (int i = 0; i < foglio.righe.size(); ++i) {
        // Rows are compared by their number in the sheet, not their index, so the search stops
        // after sheet row 10 even when blank rows were left out of the list.
        if (foglio.righe.at(i).numero > 10)
            break;
        int n = 0;
        for (const LettoreFoglio::Valore &v : foglio.righe.at(i).celle) {
            // Only text cells count; a number or a date in the header row never names a field.
            if (v.tipo == LettoreFoglio::Valore::Tipo::Testo && campo(v.testo) >= 0)
                ++n;
        }
        if (n > riconosciute) {
            riconosciute = n;
            migliore = i;
        }
    }
    return migliore;
}

QString SenzaIntestazione(const QStringList &esempi)
{
    return u"Nelle prime 10 righe del foglio non c'è una riga di intestazione: il programma cerca una riga "
           u"con i nomi delle colonne (per esempio %1)."_s.arg(esempi.join(u", "_s));
}

QStringList Intestazioni(const LettoreFoglio::Foglio &foglio, int rigaIntestazione)
{
    // The width is that of the widest row in the whole sheet, so every column a data row uses has
    // a heading slot, empty where the header row is shorter.
    qsizetype colonne = 0;
    for (const LettoreFoglio::Riga &r : foglio.righe)
        colonne = std::max(colonne, r.celle.size());
    QStringList t;
    const LettoreFoglio::Riga *intestazione
        = rigaIntestazione >= 0 ? &foglio.righe.at(rigaIntestazione) : nullptr;
    for (qsizetype c = 0; c < colonne; ++c)
        t.append(intestazione && c < intestazione->celle.size() ? Trim(intestazione->celle.at(c).Testo())
                                                                : QString());
    return t;
}

QString TestoStato(Stato s)
{
    switch (s) {
    case Stato::DaImportare:
        return u"da importare"_s;
    case Stato::Avviso:
        return u"avviso"_s;
    case Stato::Duplicato:
        return u"già presente"_s;
    case Stato::Errore:
        return u"errore"_s;
    }
    return {};
}

QString ControllaTesto(const QString &valore, int capacita, const QString &nome, Esito &esito)
{
    // Printable ASCII, the common case, needs neither composing nor a look at the code page.
    if (std::all_of(
            valore.begin(), valore.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() < 0x80; })) {
        // Here the QChar count equals the stored character count. A tab or a line break is under
        // 32, so it takes the longer path below.
        if (valore.size() > capacita)
            esito.errori.append(u"«%1» è lungo %2 caratteri: il campo ne contiene al massimo %3"_s.arg(nome)
                                    .arg(valore.size())
                                    .arg(capacita));
        return valore;
    }
    // Stored as the card stores it: one character a byte, composed.
    QString v = valore.normalized(QString::NormalizationForm_C);
    bool aCapo = false;
    // Breaks and tabs become blanks instead of errors; one warning names the field however many
    // there were.
    for (QChar &c : v) {
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            c = u' ';
            aCapo = true;
        }
    }
    if (aCapo)
        esito.avvisi.append(u"«%1»: gli a capo sono diventati spazi"_s.arg(nome));
    QStringList mancanti;
    for (qsizetype i = 0; i < v.size(); ++i) {
        char32_t cp = v.at(i).unicode();
        // A well-formed surrogate pair is checked as the single code point it encodes.
        if (v.at(i).isHighSurrogate() && i + 1 < v.size() && v.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(v.at(i), v.at(i + 1));
            ++i;
        }
        // A character without a code-page byte comes back as '?', so a real question mark is
        // excluded first; each missing character is listed once, in order of first appearance.
        if (cp != U'?' && Cp1252::DaCodice(cp, Cp1252::Mancante::Interrogativo) == '?') {
            const QString c = QString::fromUcs4(&cp, 1);
            if (!mancanti.contains(c))
                mancanti.append(c);
        }
    }
    if (!mancanti.isEmpty())
        esito.errori.append(u"«%1» contiene %2 «%3», che l'archivio non può contenere"_s.arg(
            nome, mancanti.size() == 1 ? u"il carattere"_s : u"i caratteri"_s, mancanti.join(u"», «"_s)));
    // Characters, counted as the field counts them: a pair of surrogates is one.
    const qsizetype lunghezza = v.toUcs4().size();
    // For example, "e" followed by a combining accent has already been composed into one
    // character, so it counts once.
    if (lunghezza > capacita)
        esito.errori.append(
            u"«%1» è lungo %2 caratteri: il campo ne contiene al massimo %3"_s.arg(nome).arg(lunghezza).arg(
                capacita));
    return v;
}

QString TestoData(const LettoreFoglio::Valore &v)
{
    using Tipo = LettoreFoglio::Valore::Tipo;
    // A date-time cell keeps only its date.
    if (v.tipo == Tipo::Data || v.tipo == Tipo::DataOra)
        return ScriviData(v.Data());
    // Numbers and other types give an empty text, so the caller falls back to the cell's own text.
    if (v.tipo != Tipo::Testo)
        return {};
    const std::optional<QDate> d = LeggiData(Trim(v.testo));
    return d ? ScriviData(*d) : QString();
}

QString Unisci(const LettoreFoglio::Riga &riga, const QList<int> &colonne,
    const std::function<QString(const LettoreFoglio::Valore &)> &testo)
{
    QString r;
    for (const int c : colonne) {
        // A row shorter than a mapped column simply lacks that cell.
        if (c >= riga.celle.size())
            continue;
        const QString t = Trim(testo(riga.celle.at(c)));
        if (t.isEmpty())
            continue;
        // A blank goes only between non-empty parts, so "A", "" and "B" give "A B".
        if (!r.isEmpty())
            r += u' ';
        r += t;
    }
    return r;
}

} // namespace Importazione
