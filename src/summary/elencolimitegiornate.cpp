/*
 * Produces the printed list and the exported sheet of each worker's days of work counted against
 * the limit, from a computed LimiteGiornate and a chosen set of its lines. Righe picks the lines
 * of a reparto. Stampa writes them as fixed-width text lines into a list template, and Foglio
 * gives the same columns as typed cells; both end with the counts Conta makes of workers over or
 * near the limit and of unreadable registers. The Testo functions for single fields give empty
 * text for an unreadable register, so no figure shows for it. LimiteGiornate::StatoDi decides over
 * or near, with the threshold and exemption passed in.
 */
#include "summary/elencolimitegiornate.h"

#include "common/testo.h"
#include "print/stampeelenco.h"

using namespace Qt::StringLiterals;

namespace ElencoLimiteGiornate {

namespace {

// Widths of the printed columns.
constexpr int LargoNome = 28;
// Widths are counts of characters in the printed text lines; columns are parted by two spaces.
constexpr int LargoCodice = 16;
constexpr int LargoReparto = 14;
constexpr int LargoGiornate = 9;
constexpr int LargoRestanti = 8;
constexpr int LargoData = 10;

QString Colonna(const QString &testo, int larghezza)
{
    // Longer text is cut and shorter padded: a 30-character name keeps its first 28.
    return testo.left(larghezza).leftJustified(larghezza);
}

QString Riga(const QString &nome, const QString &codice, const QString &reparto, const QString &giornate,
    const QString &restanti, const QString &superamento, const QString &ultima, const QString &stato)
{
    // Numbers are padded on the left and never cut; the fixed columns and the seven gaps take 95 +
    // 14 = 109 characters, so the state starts at column 109.
    return Colonna(nome, LargoNome) + u"  "_s + Colonna(codice, LargoCodice) + u"  "_s
        + Colonna(reparto, LargoReparto) + u"  "_s + giornate.rightJustified(LargoGiornate) + u"  "_s
        + restanti.rightJustified(LargoRestanti) + u"  "_s + Colonna(superamento, LargoData) + u"  "_s
        + Colonna(ultima, LargoData) + u"  "_s + stato;
}

QString Etichetta(const QString &testo)
{
    // Pads every label to 27 characters so the values of the summary lines line up.
    return testo.leftJustified(27);
}

QString Data(int giorno)
{
    // A day number of 0 or less means none and gives an empty text.
    return giorno > 0 ? Giornate::AData(giorno).toString(u"dd/MM/yyyy"_s) : QString();
}

Cella CellaGiorno(int giorno)
{
    // Same rule as Data, as a date cell or an empty one.
    return giorno > 0 ? Cella::DiData(Giornate::AData(giorno)) : Cella();
}

struct Contati
{
    int superati = 0;
    int vicini = 0;
    int illeggibili = 0;
};

Contati Conta(const LimiteGiornate &r, const QList<int> &righe, int soglia, bool esente)
{
    Contati c;
    for (int i : righe) {
        const LavoratoreLimite &l = r.lavoratori.at(i);
        // An unreadable worker is counted here and still goes through StatoDi, whose answer alone
        // decides the other two counts.
        if (l.illeggibile)
            ++c.illeggibili;
        switch (LimiteGiornate::StatoDi(l, soglia, esente)) {
        case LimiteGiornate::Stato::Superato:
            ++c.superati;
            break;
        case LimiteGiornate::Stato::Vicino:
            ++c.vicini;
            break;
        case LimiteGiornate::Stato::Nessuno:
            break;
        }
    }
    return c;
}

} // namespace

QString TestoGiornate(const LavoratoreLimite &l)
{
    return l.illeggibile ? QString() : QString::number(l.conto.giornate);
}

QString TestoRestanti(const LavoratoreLimite &l)
{
    return l.illeggibile ? QString() : QString::number(l.conto.Restanti());
}

QString TestoSuperamento(const LavoratoreLimite &l)
{
    return l.illeggibile ? QString() : Data(l.conto.primoSuperamento);
}

QString TestoUltima(const LavoratoreLimite &l)
{
    return l.illeggibile ? QString() : Data(l.conto.ultima);
}

QString TestoStato(LimiteGiornate::Stato stato)
{
    switch (stato) {
    case LimiteGiornate::Stato::Superato:
        return u"oltre il limite"_s;
    case LimiteGiornate::Stato::Vicino:
        return u"vicino al limite"_s;
    case LimiteGiornate::Stato::Nessuno:
        break;
    }
    // Nessuno gives no text, so the state column stays blank.
    return QString();
}

QString TestoGiorno(const LimiteGiornate &r)
{
    return Data(r.giorno);
}

// Up to two paragraphs, unreadable registers first, then ignored file names; empty text when there
// is nothing to report.
QString AvvisoRegistri(const LimiteGiornate &r)
{
    QStringList paragrafi;
    const QList<int> illeggibili = r.Illeggibili();
    if (!illeggibili.isEmpty()) {
        // The singular and plural texts differ in wording, not only in the number.
        QString testo = illeggibili.size() == 1
            ? u"Attenzione: 1 registro delle prestazioni non può essere letto: il lavoratore è segnato "
              u"nell'elenco con \"%1\" e le sue giornate di lavoro non sono contate:"_s.arg(Illeggibile)
            : u"Attenzione: %1 registri delle prestazioni non possono essere letti: i lavoratori sono "
              u"segnati nell'elenco con \"%2\" e le loro giornate di lavoro non sono contate:"_s
                  .arg(illeggibili.size())
                  .arg(Illeggibile);
        for (int i : illeggibili) {
            const LavoratoreLimite &l = r.lavoratori.at(i);
            testo += u"\n"_s + l.NomeMostrato() + u" (C.F. "_s + l.codiceFiscale + u')';
        }
        paragrafi.append(testo);
    }
    if (!r.nomiNonValidi.isEmpty()) {
        QString testo = r.nomiNonValidi.size() == 1
            ? u"1 file della cartella Archivio_Lavori non ha per nome un codice fiscale ed è stato "
              u"ignorato:"_s
            : u"%1 file della cartella Archivio_Lavori non hanno per nome un codice fiscale e sono stati "
              u"ignorati:"_s.arg(r.nomiNonValidi.size());
        for (const QString &nome : r.nomiNonValidi)
            testo += u"\n"_s + nome;
        // "Attenzione: " opens the message once, on whichever paragraph comes first.
        if (paragrafi.isEmpty())
            testo.prepend(u"Attenzione: "_s);
        paragrafi.append(testo);
    }
    // The same paragraph separator as the other messages of the summaries.
    return paragrafi.join(u"\n\r\n\r"_s);
}

QList<int> Righe(const LimiteGiornate &r, const QString &reparto)
{
    QList<int> righe;
    for (int i = 0; i < r.lavoratori.size(); ++i) {
        // No filter on performances here: every worker of the reparto is listed.
        if (reparto.isEmpty() || r.lavoratori.at(i).reparto == reparto)
            righe.append(i);
    }
    return righe;
}

Report Stampa(const LimiteGiornate &r, const QList<int> &righe, int soglia, bool esente,
    const QString &reparto, const QDateTime &adesso, Avanzamento *avanzamento)
{
    Report report = StampeElenco::ModelloElenco(false);
    QString titolo
        = u"Limite di %1 giornate di lavoro in tre anni al "_s.arg(Giornate::Limite) + TestoGiorno(r);
    if (!reparto.isEmpty())
        titolo += u" - reparto "_s + reparto;
    report.Richiedi<MemoReport>(u"txtTitolo"_s).SetText(titolo);
    report.Richiedi<MemoReport>(u"txtPagina"_s).SetText(StampeElenco::PiedeConOra(adesso));

    const QString intestazione = Riga(u"LAVORATORE"_s, u"CODICE FISCALE"_s, u"REPARTO"_s, u"GIORNATE"_s,
        u"RESTANO"_s, u"SUPERATO"_s, u"ULTIMA"_s, u"STATO"_s);
    QStringList corpo;
    corpo.reserve(righe.size() + 10);
    corpo.append(intestazione);
    // A dashed line as long as the header line.
    corpo.append(QString(intestazione.size(), u'-'));
    for (int i : righe) {
        const LavoratoreLimite &l = r.lavoratori.at(i);
        // trimmed removes the padding left at the end of a line when its last columns are empty.
        corpo.append(Riga(l.NomeMostrato(), l.codiceFiscale, l.reparto, TestoGiornate(l), TestoRestanti(l),
            TestoSuperamento(l), TestoUltima(l),
            l.illeggibile ? Illeggibile : TestoStato(LimiteGiornate::StatoDi(l, soglia, esente)))
                         .trimmed());
    }
    const Contati c = Conta(r, righe, soglia, esente);
    corpo.append(u"- - - - - - - - - - - - - - - -"_s);
    corpo.append(
        Etichetta(u"GIORNATE CONTATE FINO AL:"_s) + TestoGiorno(r) + u" (nei tre anni precedenti)"_s);
    corpo.append(Etichetta(u"REPARTO:"_s) + (reparto.isEmpty() ? u"Tutti"_s : reparto));
    corpo.append(Etichetta(u"TOTALE LAVORATORI:"_s) + QString::number(righe.size()));
    // In an exempt sector the over and near counts are replaced by a single line.
    if (esente) {
        corpo.append(Etichetta(u"SETTORE ESENTE:"_s) + u"nessun lavoratore è segnalato"_s);
    } else {
        corpo.append(Etichetta(u"OLTRE IL LIMITE:"_s) + QString::number(c.superati));
        corpo.append(Etichetta(u"VICINI AL LIMITE:"_s) + QString::number(c.vicini) + u" (restano "_s
            + QString::number(soglia) + u" giornate o meno)"_s);
    }
    // The count of unreadable registers is added only when there is at least one.
    if (c.illeggibili > 0)
        corpo.append(
            Etichetta(u"REGISTRI ILLEGGIBILI:"_s) + QString::number(c.illeggibili) + u" (non contati)"_s);
    StampeElenco::RiempiCorpo(report, corpo);
    report.PrepareReport(adesso, avanzamento);
    return report;
}

Tabella Foglio(
    const LimiteGiornate &r, const QList<int> &righe, int soglia, bool esente, const QString &reparto)
{
    Tabella t;
    t.foglio = u"Limite 400 giornate"_s;
    t.titoloStampa
        = u"Limite di %1 giornate di lavoro in tre anni al "_s.arg(Giornate::Limite) + TestoGiorno(r);
    t.intestazioni = {u"Lavoratore"_s, u"Codice fiscale"_s, u"Reparto"_s, u"Giornate nei tre anni"_s,
        u"Giornate restanti"_s, u"Limite superato il"_s, u"Ultima giornata"_s, u"Stato"_s};
    // The days and days remaining columns, 3 and 4, are whole numbers.
    t.colonneIntere = {3, 4};
    t.righe.reserve(righe.size());
    for (int i : righe) {
        const LavoratoreLimite &l = r.lavoratori.at(i);
        // An unreadable worker gets its name, code and reparto, blank figures and the marker in
        // the state column.
        if (l.illeggibile) {
            t.righe.append({Cella::DiTesto(l.NomeMostrato()), Cella::DiTesto(l.codiceFiscale),
                Cella::DiTesto(l.reparto), Cella(), Cella(), Cella(), Cella(), Cella::DiTesto(Illeggibile)});
            continue;
        }
        const QString stato = TestoStato(LimiteGiornate::StatoDi(l, soglia, esente));
        // A state with no text becomes an empty cell rather than an empty text.
        t.righe.append({Cella::DiTesto(l.NomeMostrato()), Cella::DiTesto(l.codiceFiscale),
            Cella::DiTesto(l.reparto), Cella::DiNumero(l.conto.giornate, 0),
            Cella::DiNumero(l.conto.Restanti(), 0), CellaGiorno(l.conto.primoSuperamento),
            CellaGiorno(l.conto.ultima), stato.isEmpty() ? Cella() : Cella::DiTesto(stato)});
    }
    const Contati c = Conta(r, righe, soglia, esente);
    using Voce = Tabella::Voce;
    t.testata = {
        {u"Giornate contate fino al"_s, CellaGiorno(r.giorno), Voce::Formula::Nessuna, -1},
        {u"Reparto"_s, Cella::DiTesto(reparto.isEmpty() ? u"Tutti"_s : reparto), Voce::Formula::Nessuna, -1},
        {u"Lavoratori"_s, Cella::DiNumero(double(righe.size()), 0), Voce::Formula::Nessuna, -1},
    };
    if (esente) {
        t.testata.append({u"Settore esente"_s, Cella::DiTesto(u"nessun lavoratore è segnalato"_s),
            Voce::Formula::Nessuna, -1});
    } else {
        t.testata.append({u"Oltre il limite"_s, Cella::DiNumero(c.superati, 0), Voce::Formula::Nessuna, -1});
        t.testata.append({u"Vicini al limite (restano %1 giornate o meno)"_s.arg(soglia),
            Cella::DiNumero(c.vicini, 0), Voce::Formula::Nessuna, -1});
    }
    if (c.illeggibili > 0)
        t.testata.append({u"Registri illeggibili (non contati)"_s, Cella::DiNumero(c.illeggibili, 0),
            Voce::Formula::Nessuna, -1});
    return t;
}

ElencoEsportabile Esportazione(
    const LimiteGiornate &r, const QList<int> &righe, int soglia, bool esente, const QString &reparto)
{
    ElencoEsportabile e;
    const QDate giorno = Giornate::AData(r.giorno);
    // The name carries the counting day as yyyy-MM-dd and, when filtered, "_" and the reparto,
    // passed through NomeFileValido.
    e.nomeFile = NomeFileValido(u"Limite_400_giornate_"_s + giorno.toString(u"yyyy-MM-dd"_s)
        + (reparto.isEmpty() ? QString() : u'_' + reparto));
    e.tabella = Foglio(r, righe, soglia, esente, reparto);
    return e;
}

} // namespace ElencoLimiteGiornate
