/*
 * Builds the three list prints on one template. ModelloElenco loads it, and each print sets its
 * title and, for two of them, a footer with date and time. It then appends its closing lines to
 * the caller's list. RiempiCorpo puts every line into the single body memo and sizes the memo and
 * its band from the line count. PrepareReport then lays the pages out with the given time and
 * progress.
 */
#include "print/stampeelenco.h"

#include "common/testo.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace StampeElenco {

Report ModelloElenco(bool valutaParentesi)
{
    Report r = Report::Carica(u":/print/elenco.json"_s);
    // With false, bracket evaluation is turned off on the title, body and footer memos alike.
    if (!valutaParentesi) {
        for (const QString &nome : {u"txtTitolo"_s, u"txtRiepilogo"_s, u"txtPagina"_s})
            r.Richiedi<MemoReport>(nome).valutaParentesi = false;
    }
    return r;
}

void RiempiCorpo(Report &report, const QStringList &righe)
{
    MemoReport &corpo = report.Richiedi<MemoReport>(u"txtRiepilogo"_s);
    corpo.Memo().clear();
    corpo.Memo().reserve(righe.size());
    for (const QString &riga : righe)
        corpo.Memo().append(riga);
    // The heights follow the line count. For example, 10 lines give a memo 128.22 units high and a
    // band of 138.22.
    corpo.SetHeight(double(corpo.Memo().size()) * AltezzaRiga);
    report.Richiedi<BandaReport>(u"MasterData"_s).SetHeight(corpo.Height() + MargineBanda);
}

QString PiedeConOra(const QDateTime &adesso)
{
    // The long format without its time zone: hours, minutes and seconds.
    QString formato = QLocale::system().timeFormat(QLocale::LongFormat);
    // Removes a whole-word run of "t" (the zone token) together with the spaces before it, so
    // "HH:mm:ss t" becomes "HH:mm:ss". The pattern is static, so it is compiled once.
    static const QRegularExpression zona(u"\\s*\\bt+\\b"_s);
    formato.remove(zona);
    if (!formato.contains(u's'))
        formato = u"HH:mm:ss"_s;
    // The date is always dd/MM/yyyy; only the time follows the system locale.
    return u"Stampa eseguita in data "_s + adesso.date().toString(u"dd/MM/yyyy"_s) + u" alle ore "_s
        + QLocale::system().toString(adesso.time(), formato.trimmed());
}

Report Registro(const QString &nome, const QStringList &righe, const QString &totale, const QDateTime &adesso,
    Avanzamento *avanzamento)
{
    // Loaded with evaluation on so the footer keeps it. Registro never sets txtPagina, so the
    // template's own footer text prints.
    Report r = ModelloElenco(true);
    // The lines are the user's own text: only the footer's [DATE] is meant to be evaluated.
    r.Richiedi<MemoReport>(u"txtTitolo"_s).valutaParentesi = false;
    r.Richiedi<MemoReport>(u"txtRiepilogo"_s).valutaParentesi = false;
    r.Richiedi<MemoReport>(u"txtTitolo"_s).SetText(u"Registro prestazioni lavorative di "_s + Trim(nome));
    QStringList corpo = righe;
    corpo.append(u"--------------------------"_s);
    corpo.append(u"TOTALE PRESTAZIONI:    "_s + Trim(totale));
    RiempiCorpo(r, corpo);
    r.PrepareReport(adesso, avanzamento);
    return r;
}

Report Riepilogo(const QString &codiceFiscale, const QStringList &righe, const QString &intervallo,
    const QString &totaleOre, const QDateTime &adesso, Avanzamento *avanzamento)
{
    Report r = ModelloElenco(false);
    r.Richiedi<MemoReport>(u"txtTitolo"_s)
        .SetText(u"Riepilogo prestazioni del lavoratore con C.F. "_s + Trim(codiceFiscale));
    r.Richiedi<MemoReport>(u"txtPagina"_s).SetText(PiedeConOra(adesso));
    QStringList corpo = righe;
    corpo.append(u"- - - - - - - - - - - - - - - -"_s);
    corpo.append(u"INTERVALLO SELEZIONATO:    "_s + Trim(intervallo));
    // The count is that of the caller's lines, taken before the four closing lines are appended.
    corpo.append(u"TOTALE LAVORI SVOLTI:      "_s + QString::number(righe.size()));
    corpo.append(u"TOTALE ORE DI LAVORO:      "_s + Trim(totaleOre));
    RiempiCorpo(r, corpo);
    r.PrepareReport(adesso, avanzamento);
    return r;
}

Report Ricerca(const QStringList &righe, const QDateTime &adesso, Avanzamento *avanzamento)
{
    Report r = ModelloElenco(false);
    r.Richiedi<MemoReport>(u"txtTitolo"_s).SetText(u"Riepilogo schede lavoratori in archivio"_s);
    r.Richiedi<MemoReport>(u"txtPagina"_s).SetText(PiedeConOra(adesso));
    RiempiCorpo(r, righe);
    r.PrepareReport(adesso, avanzamento);
    return r;
}

} // namespace StampeElenco
