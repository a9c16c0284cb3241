/*
 * Turns a computed RiepilogoTutti and the indices of the lines on screen into fixed-column text
 * lines, the warning after the list, a printed report and a two-sheet export. Riga and
 * Intestazione both go through Righe, so printed lines and the header line up column by column.
 * Stampa fills the list template's body with them and then adds the totals that r.Totali gives
 * over the same indices. Esportazione builds the "Riepilogo" sheet from those totals. It then
 * decodes every register entry of each listed readable worker through r.Voce to fill the
 * "Prestazioni" sheet.
 */
#include "summary/elencoriepilogotutti.h"

#include "common/datatesto.h"
#include "common/numerotesto.h"
#include "common/testo.h"
#include "print/stampeelenco.h"

#include <QDate>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace ElencoRiepilogoTutti {

namespace {

// Widths of the printed columns.
constexpr int LargoNome = 30;
constexpr int LargoCodice = 16;
constexpr int LargoReparto = 16;
constexpr int LargoQualifica = 16;
constexpr int LargoPrestazioni = 11;
constexpr int LargoOre = 12;

// Cuts a longer text and pads a shorter one with blanks, so the column is exactly `larghezza`
// wide: a 40-character name keeps its first 30.
QString Colonna(const QString &testo, int larghezza)
{
    return testo.left(larghezza).leftJustified(larghezza);
}

// Text columns are cut and left-aligned, while the two number columns are only padded on the left,
// so a number wider than its column widens the line instead of losing digits.
QString Righe(const QString &nome, const QString &codice, const QString &reparto, const QString &qualifica,
    const QString &prestazioni, const QString &ore)
{
    return Colonna(nome, LargoNome) + u"  "_s + Colonna(codice, LargoCodice) + u"  "_s
        + Colonna(reparto, LargoReparto) + u"  "_s + Colonna(qualifica, LargoQualifica) + u"  "_s
        + prestazioni.rightJustified(LargoPrestazioni) + u"  "_s + ore.rightJustified(LargoOre);
}

// A label of the totals, 27 characters with its blanks, as the one-worker summary prints them.
QString Etichetta(const QString &testo)
{
    return testo.leftJustified(27);
}

// A date that reads becomes yyyy-MM-dd so that file names sort by date; a text that does not read
// goes into the name trimmed, as it is.
QString GiornoNelNome(const QString &dataTesto)
{
    const std::optional<QDate> d = LeggiData(dataTesto);
    return d ? d->toString(u"yyyy-MM-dd"_s) : Trim(dataTesto);
}

} // namespace

QString TestoPrestazioni(const LavoratoreRiepilogo &l)
{
    // An unreadable register shows no count, leaving the hours column to carry the mark.
    return l.illeggibile ? QString() : QString::number(l.prestazioni);
}

QString TestoOre(const LavoratoreRiepilogo &l)
{
    return l.illeggibile ? Illeggibile : ScriviDecimale(l.ore);
}

QString Riga(const LavoratoreRiepilogo &l)
{
    // An unreadable line keeps the four text columns and the four two-blank gaps after them
    // (30+16+16+16+8 = 86 characters), then two blanks and the mark right-aligned in 11+2+12 = 25
    // characters, across both number columns.
    if (l.illeggibile)
        return Righe(l.NomeMostrato(), l.codiceFiscale, l.reparto, l.qualifica, QString(), QString())
                   .left(LargoNome + LargoCodice + LargoReparto + LargoQualifica + 8)
            + u"  "_s + Illeggibile.rightJustified(LargoPrestazioni + 2 + LargoOre);
    return Righe(l.NomeMostrato(), l.codiceFiscale, l.reparto, l.qualifica, TestoPrestazioni(l), TestoOre(l));
}

QString Intestazione()
{
    return Righe(
        u"LAVORATORE"_s, u"CODICE FISCALE"_s, u"REPARTO"_s, u"QUALIFICA"_s, u"PRESTAZIONI"_s, u"ORE"_s);
}

// Both ends are trimmed, so blanks padding the date fields do not widen the gaps.
QString TestoIntervallo(const QString &inizio, const QString &fine)
{
    return u"Dal   "_s + Trim(inizio) + u"   al   "_s + Trim(fine);
}

// At most two paragraphs are built. The first lists the unreadable registers by displayed name and
// codice fiscale, in the order of r.lavoratori. The second lists the skipped file names.
// "Attenzione: " is put before the second only when it stands alone, so the message opens with it
// once.
QString AvvisoRegistri(const RiepilogoTutti &r)
{
    QStringList paragrafi;
    const QList<int> illeggibili = r.Illeggibili();
    if (!illeggibili.isEmpty()) {
        // Each text is given exactly the arguments it has.
        QString testo = illeggibili.size() == 1
            ? u"Attenzione: 1 registro delle prestazioni non può essere letto: il lavoratore è segnato "
              u"nell'elenco con \"%1\" ed è escluso dai totali:"_s.arg(Illeggibile)
            : u"Attenzione: %1 registri delle prestazioni non possono essere letti: i lavoratori sono "
              u"segnati nell'elenco con \"%2\" e sono esclusi dai totali:"_s.arg(
                  QString::number(illeggibili.size()), Illeggibile);
        for (int i : illeggibili) {
            const LavoratoreRiepilogo &l = r.lavoratori.at(i);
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
        if (paragrafi.isEmpty())
            testo.prepend(u"Attenzione: "_s);
        paragrafi.append(testo);
    }
    // With neither paragraph the join is an empty QString, which is what tells the caller there is
    // nothing to say.
    return paragrafi.join(u"\n\r\n\r"_s);
}

// The title and footer go into named memos of the list template. The body is one list of text
// lines: the header, dashes as long as the header, one Riga per index, then the closing block with
// labels padded to 27 characters. The totals come from r.Totali(righe), so they cover only the
// listed lines. PrepareReport runs after every field is set.
Report Stampa(const RiepilogoTutti &r, const QList<int> &righe, const QString &inizio, const QString &fine,
    const QString &reparto, const QDateTime &adesso, Avanzamento *avanzamento)
{
    Report report = StampeElenco::ModelloElenco(false);
    QString titolo
        = u"Riepilogo prestazioni di tutti i lavoratori dal "_s + Trim(inizio) + u" al "_s + Trim(fine);
    if (!reparto.isEmpty())
        titolo += u" - reparto "_s + reparto;
    report.Richiedi<MemoReport>(u"txtTitolo"_s).SetText(titolo);
    report.Richiedi<MemoReport>(u"txtPagina"_s).SetText(StampeElenco::PiedeConOra(adesso));

    const TotaliRiepilogo t = r.Totali(righe);
    QStringList corpo;
    // Room for one line per index plus the fixed lines around them.
    corpo.reserve(righe.size() + 10);
    corpo.append(Intestazione());
    corpo.append(QString(Intestazione().size(), u'-'));
    for (int i : righe)
        corpo.append(Riga(r.lavoratori.at(i)));
    corpo.append(u"- - - - - - - - - - - - - - - -"_s);
    corpo.append(Etichetta(u"INTERVALLO SELEZIONATO:"_s) + TestoIntervallo(inizio, fine));
    corpo.append(Etichetta(u"REPARTO:"_s) + (reparto.isEmpty() ? u"Tutti"_s : reparto));
    corpo.append(Etichetta(u"TOTALE LAVORATORI:"_s) + QString::number(t.lavoratori));
    corpo.append(Etichetta(u"TOTALE LAVORI SVOLTI:"_s) + QString::number(t.prestazioni));
    corpo.append(Etichetta(u"TOTALE ORE DI LAVORO:"_s) + ScriviDecimale(t.ore));
    // The unreadable count is printed only when some listed register did not read.
    if (t.illeggibili > 0)
        corpo.append(Etichetta(u"REGISTRI ILLEGGIBILI:"_s) + QString::number(t.illeggibili)
            + u" (esclusi dai totali)"_s);
    StampeElenco::RiempiCorpo(report, corpo);
    report.PrepareReport(adesso, avanzamento);
    return report;
}

ElencoEsportabile Esportazione(const RiepilogoTutti &r, const QList<int> &righe, const QString &inizio,
    const QString &fine, const QString &reparto)
{
    ElencoEsportabile e;
    // The name carries both days and, when the list is filtered, the reparto; NomeFileValido then
    // makes the text usable as a file name.
    e.nomeFile = NomeFileValido(u"Riepilogo_tutti_"_s + GiornoNelNome(inizio) + u'_' + GiornoNelNome(fine)
        + (reparto.isEmpty() ? QString() : u'_' + reparto));
    // The current year is handed to LeggiData and CellaData together with each date text.
    const int anno = QDate::currentDate().year();
    const TotaliRiepilogo t = r.Totali(righe);

    // The hours and the counts as numbers; an unreadable register says so where its hours would
    // be, so that no sum counts it.
    constexpr int ColonnaPrestazioni = 4;
    constexpr int ColonnaOre = 5;
    Tabella riepilogo;
    riepilogo.foglio = u"Riepilogo"_s;
    riepilogo.intestazioni
        = {u"Lavoratore"_s, u"Codice fiscale"_s, u"Reparto"_s, u"Qualifica"_s, u"Prestazioni"_s, u"Ore"_s};
    riepilogo.colonneIntere = {ColonnaPrestazioni};
    riepilogo.righe.reserve(righe.size());
    for (int i : righe) {
        const LavoratoreRiepilogo &l = r.lavoratori.at(i);
        // An unreadable register leaves the count cell empty and puts the mark text in the hours
        // cell, so neither SUM formula takes anything from it.
        riepilogo.righe.append(
            {Cella::DiTesto(l.NomeMostrato()), Cella::DiTesto(l.codiceFiscale), Cella::DiTesto(l.reparto),
                Cella::DiTesto(l.qualifica), l.illeggibile ? Cella() : Cella::DiNumero(l.prestazioni, 0),
                l.illeggibile ? Cella::DiTesto(Illeggibile) : Cella::DiNumero(l.ore)});
    }
    using Voce = Tabella::Voce;
    // These header entries carry Formula::Nessuna and no column (-1); only the totals below name a
    // column to sum.
    riepilogo.testata = {
        {u"Dal"_s, CellaData(inizio, anno), Voce::Formula::Nessuna, -1},
        {u"Al"_s, CellaData(fine, anno), Voce::Formula::Nessuna, -1},
        {u"Reparto"_s, Cella::DiTesto(reparto.isEmpty() ? u"Tutti"_s : reparto), Voce::Formula::Nessuna, -1},
        {u"Lavoratori"_s, Cella::DiNumero(t.lavoratori, 0), Voce::Formula::Nessuna, -1},
    };
    if (t.illeggibili > 0)
        riepilogo.testata.append({u"Registri illeggibili (esclusi dai totali)"_s,
            Cella::DiNumero(t.illeggibili, 0), Voce::Formula::Nessuna, -1});
    riepilogo.etichettaTotali = u"Totale"_s;
    // The totals the screen shows, which the formulas give again on the rows.
    riepilogo.totali = {
        {QString(), Cella::DiNumero(t.prestazioni, 0), Voce::Formula::Somma, ColonnaPrestazioni},
        {QString(), Cella::DiNumero(t.ore), Voce::Formula::Somma, ColonnaOre},
    };

    // Every performance of the listed workers, worker by worker in the list's order (by name), each
    // worker's by date; the same day keeps the order of the register.
    Tabella prestazioni;
    prestazioni.foglio = u"Prestazioni"_s;
    prestazioni.intestazioni
        = {u"Lavoratore"_s, u"Codice fiscale"_s, u"Data"_s, u"Attività"_s, u"Luogo"_s, u"Orario"_s, u"Ore"_s};
    prestazioni.righe.reserve(t.prestazioni);
    // Only readable lines with at least one performance get rows, since an unreadable register has
    // no entries to decode.
    QList<LavoratoreRiepilogo> ordinati;
    for (int i : righe) {
        const LavoratoreRiepilogo &l = r.lavoratori.at(i);
        if (!l.illeggibile && l.prestazioni > 0)
            ordinati.append(l);
    }
    // Workers with a scheda come first, then the rest, each group by name without regard to case.
    // stable_sort keeps the list's order among equal names.
    std::stable_sort(
        ordinati.begin(), ordinati.end(), [](const LavoratoreRiepilogo &a, const LavoratoreRiepilogo &b) {
            if (a.conScheda != b.conScheda)
                return a.conScheda;
            return a.nome.compare(b.nome, Qt::CaseInsensitive) < 0;
        });
    for (const LavoratoreRiepilogo &l : ordinati) {
        struct VoceDatata
        {
            TSchedaLavoro scheda;
            QDate data;
        };
        QList<VoceDatata> voci;
        voci.reserve(l.prestazioni);
        // Entries come from r.Voce(l, k) for k from 0 up to the worker's count, each decoded into
        // a TSchedaLavoro. A date that does not read becomes an invalid QDate, which Qt orders
        // before every valid date, so such entries open the worker's rows.
        for (int k = 0; k < l.prestazioni; ++k) {
            TSchedaLavoro s = TSchedaLavoro::Decodifica(r.Voce(l, k));
            const QDate d = LeggiData(s.Data, anno).value_or(QDate());
            voci.append({std::move(s), d});
        }
        std::stable_sort(voci.begin(), voci.end(),
            [](const VoceDatata &a, const VoceDatata &b) { return a.data < b.data; });
        // The name and code cells are built once per worker and copied into each of that worker's
        // rows.
        const Cella nome = Cella::DiTesto(l.NomeMostrato());
        const Cella codice = Cella::DiTesto(l.codiceFiscale);
        for (const VoceDatata &v : voci)
            prestazioni.righe.append({nome, codice, CellaData(v.scheda.Data, anno),
                Cella::DiTesto(v.scheda.Attivita), Cella::DiTesto(v.scheda.Luogo),
                Cella::DiTesto(v.scheda.Orario), CellaNumero(v.scheda.TotOre)});
    }

    e.tabella = std::move(riepilogo);
    e.altriFogli = {std::move(prestazioni)};
    return e;
}

} // namespace ElencoRiepilogoTutti
