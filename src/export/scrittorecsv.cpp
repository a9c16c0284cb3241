#include "export/scrittorecsv.h"

#include "export/tabella.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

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
    for (int c = 0; c < colonne; ++c) {
        if (c > 0)
            riga += u';';
        if (c < celle.size())
            riga += Campo(celle.at(c));
    }
    riga += u"\r\n"_s;
}

} // namespace

QByteArray TestoCsv(const Tabella &tabella)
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
    for (const QList<Cella> &celle : tabella.righe) {
        riga.clear();
        AggiungiRiga(riga, celle, colonne);
        out += riga.toUtf8();
    }
    return out;
}

bool ScriviCsv(const Tabella &tabella, const QString &percorso, QString *errore)
{
    const QByteArray testo = TestoCsv(tabella);
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit()) {
        if (errore)
            *errore = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
