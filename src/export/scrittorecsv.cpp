/*
 * Turns a Tabella into CSV bytes in memory and, for ScriviCsv, writes them to a file. Componi
 * emits the header and then each row through AggiungiRiga, which passes every cell through Campo,
 * and prefixes a UTF-8 byte order mark. Progress is asked every 64 rows and once at the end, and a
 * stop yields no text. ScriviCsv opens the destination only after the whole text exists.
 */
#include "export/scrittorecsv.h"

#include "common/avanzamento.h"
#include "common/filerecord.h"
#include "common/permessigruppo.h"
#include "export/tabella.h"

#include <QSaveFile>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Only text cells get the apostrophe, so a negative number stays a number. Quoting is applied to
// the prefixed result: the text -5 "a" becomes '-5 "a" and then "'-5 ""a""".
QString Campo(const Cella &cella)
{
    QString t = cella.Testo();
    if (cella.tipo == Cella::Tipo::Testo && !t.isEmpty()) {
        const QChar primo = t.front();
        if (primo == u'=' || primo == u'+' || primo == u'-' || primo == u'@' || primo == u'\t'
            || primo == u'\r')
            t.prepend(u'\'');
    }
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r')) {
        t.replace(u"\""_s, u"\"\""_s);
        t = u'"' + t + u'"';
    }
    return t;
}

void AggiungiRiga(QString &riga, const QList<Cella> &celle, int colonne)
{
    // Rows are padded or cut to the header's column count. With 3 columns and cells a and b, the
    // line is a;b; followed by CRLF.
    for (int c = 0; c < colonne; ++c) {
        if (c > 0)
            riga += u';';
        if (c < celle.size())
            riga += Campo(celle.at(c));
    }
    riga += u"\r\n"_s;
}

// Rows between two reports of progress: a report costs a call and a look at the clock.
constexpr qsizetype PassoAvanzamento = 64;

// The text, or nothing when the progress stopped it.
std::optional<QByteArray> Componi(const Tabella &tabella, Avanzamento *avanzamento)
{
    const int colonne = tabella.Colonne();
    QByteArray out("\xEF\xBB\xBF");
    QString riga;
    QList<Cella> intestazione;
    for (const QString &t : tabella.intestazioni)
        intestazione.append(Cella::DiTesto(t));
    AggiungiRiga(riga, intestazione, colonne);
    out += riga.toUtf8();
    out.reserve(out.size() + tabella.righe.size() * (riga.size() + 16));
    const qsizetype totale = tabella.righe.size();
    for (qsizetype r = 0; r < totale; ++r) {
        if (r % PassoAvanzamento == 0 && !Avanzamento::Passo(avanzamento, r, totale))
            return std::nullopt;
        riga.clear();
        AggiungiRiga(riga, tabella.righe.at(r), colonne);
        out += riga.toUtf8();
    }
    // The last report at totale of totale lets the progress reach its end, and a stop there still
    // discards the text.
    if (!Avanzamento::Passo(avanzamento, totale, totale))
        return std::nullopt;
    return out;
}

} // namespace

QByteArray TestoCsv(const Tabella &tabella)
{
    // No progress object is passed, so the composition here is not stopped by one.
    return *Componi(tabella, nullptr);
}

bool ScriviCsv(const Tabella &tabella, const QString &percorso, QString *errore, Avanzamento *avanzamento)
{
    const std::optional<QByteArray> composto = Componi(tabella, avanzamento);
    if (!composto) {
        if (errore)
            *errore = u"stopped by the user"_s;
        return false;
    }
    const QByteArray &testo = *composto;
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit()) {
        if (errore)
            *errore = file.errorString();
        file.cancelWriting();
        return false;
    }
    // In an office's shared folder the colleagues may replace it too.
    PermessiGruppo::Adatta(FileRecord::PercorsoNativo(percorso));
    return true;
}
