/*
 * Builds the tab-separated text that Copia puts on the clipboard, and makes file names that
 * Windows accepts.
 */
#include "export/elencoesportabile.h"

using namespace Qt::StringLiterals;

QString TestoCopia(const Tabella &tabella, const QList<int> &righe)
{
    const auto campo = [](QString t) {
        for (QChar &c : t) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        }
        return t;
    };
    const auto riga = [&](const QList<Cella> &celle) {
        QStringList campi;
        campi.reserve(celle.size());
        for (const Cella &c : celle)
            campi.append(campo(c.Testo()));
        return campi.join(u'\t');
    };
    QStringList linee;
    QStringList intestazione;
    for (const QString &t : tabella.intestazioni)
        intestazione.append(campo(t));
    linee.append(intestazione.join(u'\t'));
    // An empty list means every row. Indices out of range are skipped, and the given order and any
    // duplicates are kept.
    if (righe.isEmpty()) {
        for (const QList<Cella> &r : tabella.righe)
            linee.append(riga(r));
    } else {
        for (const int i : righe) {
            if (i >= 0 && i < tabella.righe.size())
                linee.append(riga(tabella.righe.at(i)));
        }
    }
    // The last line ends with a line feed too.
    return linee.join(u'\n') + u'\n';
}

QString NomeFileValido(const QString &nome)
{
    QString n = nome;
    for (QChar &c : n) {
        // Control characters below 32 are replaced as well as the nine characters Windows
        // reserves.
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            c = u'_';
    }
    return n;
}
