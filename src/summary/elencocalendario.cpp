/*
 * Builds the two outputs of a computed calendar: an exportable sheet and a printed report. Both
 * walk the rows in the screen order given by `ordine`, read each day's hours through
 * Calendario::Ore, and shade the days Festivita reports as not working days. Esportazione fills a
 * Tabella whose total column and totals row carry SUM formulas beside the computed values. Stampa
 * loads a print template and takes three sample memos out of it for their styles. It then shrinks
 * the font until the day texts fit and lays out one tall memo per column in the page, the data
 * band and the footer before preparing the report.
 */
#include "summary/elencocalendario.h"

#include "common/datatesto.h"
#include "common/numerotesto.h"
#include "print/stampeelenco.h"
#include "summary/elencoriepilogotutti.h"
#include "summary/festivita.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ElencoCalendario {

namespace {

// Columns before the days in the workbook: name, codice fiscale, reparto.
constexpr int PrimoGiorno = 3;

// Widths of the printed columns in millimetres: 31 days, the name and the total fill the 277 mm
// of a landscape A4 page within its margins.
constexpr double LargoNome = 46;
// With 31 days the grid is 46 + 31 × 6.9 + 16 = 275.9 mm wide, inside the 277 mm.
constexpr double LargoGiorno = 6.9;
constexpr double LargoTotale = 16;

// Background of the columns of days that are not working days on paper.
const QColor Ombra(0xD9, 0xD9, 0xD9);

// Two-digit day and month: 5 March 2026 gives "05/03/2026".
QString Giorno(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

// Fonts measured as the report engine lays them out: 96 dots an inch.
const QPaintDevice *Misura96()
{
    // 3780 dots a metre is 3780 × 0.0254 ≈ 96 dots an inch; the 1×1 image only carries that
    // resolution for QFontMetricsF and is made once, on first use.
    static QImage immagine = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return &immagine;
}

// A memo of `stile` at `x` (mm) in a band or on the page, `larghezza` mm wide.
std::unique_ptr<MemoReport> Colonna(const QString &nome, const StileMemo &stile, double x, double y,
    double larghezza, double altezza, const QStringList &righe)
{
    auto m = std::make_unique<MemoReport>(nome);
    m->Stile() = stile;
    // Only x and the width are in millimetres and scaled by UnitaPerMm; y and the height are
    // already in the report's units, as read from the template.
    m->ImpostaRettangolo(QRectF(x * UnitaPerMm, y, larghezza * UnitaPerMm, altezza));
    m->Memo() = righe;
    return m;
}

// Takes a template's sample memo out of its place and gives back its look.
template<class Contenitore>
StileMemo Prendi(Contenitore &oggetti, const QString &nome, double &y, double &altezza)
{
    const auto it
        = std::find_if(oggetti.begin(), oggetti.end(), [&nome](const auto &o) { return o->Name() == nome; });
    // A missing name, or an object of that name that is not a memo, throws, so the print stops
    // rather than drawing unstyled columns.
    if (it == oggetti.end() || (*it)->tipo() != OggettoReport::Tipo::Memo)
        throw ErroreReport(u"Oggetto \"%1\" non trovato nel modello di stampa."_s.arg(nome));
    const auto &m = static_cast<const MemoReport &>(**it);
    // Style, top and height are copied out before the erase, which leaves only the generated
    // columns in the container.
    StileMemo stile = m.Stile();
    y = m.Rettangolo().top();
    altezza = m.Rettangolo().height();
    oggetti.erase(it);
    return stile;
}

} // namespace

QString IntestazioneGiorno(const QDate &giorno)
{
    return QString::number(giorno.day()) + u' ' + TestiCalendario::Iniziale(giorno);
}

QString Titolo(const Calendario &c, const QString &reparto)
{
    QString titolo = u"Calendario delle ore dal "_s + Giorno(c.inizio) + u" al "_s + Giorno(c.fine);
    if (!reparto.isEmpty())
        titolo += u" - reparto "_s + reparto;
    return titolo;
}

ElencoEsportabile Esportazione(const Calendario &c, const QList<int> &ordine, const QString &reparto)
{
    ElencoEsportabile e;
    // For January 2026 over every reparto the name is "Calendario_2026-01-01_2026-01-31"; a
    // reparto adds "_" and its name, all passed through NomeFileValido.
    e.nomeFile = NomeFileValido(u"Calendario_"_s + c.inizio.toString(u"yyyy-MM-dd"_s) + u'_'
        + c.fine.toString(u"yyyy-MM-dd"_s) + (reparto.isEmpty() ? QString() : u'_' + reparto));
    // An interval that was refused yields only the file name and the warning, with no table.
    if (c.esito != Calendario::Esito::Completo) {
        e.avviso = u"Attenzione: il calendario non può essere esportato perché non è stato calcolato."_s;
        return e;
    }
    const int giorni = c.Giorni();
    // With 31 days the days fill columns 3 to 33 and the total sits in column 34.
    const int colonnaTotale = PrimoGiorno + giorni;

    Tabella t;
    t.foglio = u"Calendario"_s;
    t.titoloStampa = Titolo(c, reparto);
    t.intestazioni = {u"Lavoratore"_s, u"Codice fiscale"_s, u"Reparto"_s};
    for (int g = 0; g < giorni; ++g) {
        t.intestazioni.append(IntestazioneGiorno(c.Giorno(g)));
        if (Festivita::NonLavorativo(c.Giorno(g)))
            t.colonneOmbreggiate.append(PrimoGiorno + g);
    }
    t.intestazioni.append(u"Totale"_s);
    t.colonneBloccate = 2;
    // Each row's total is a sum over the day columns, PrimoGiorno to colonnaTotale - 1, so 3 to 33
    // for 31 days.
    t.sommaRiga = {colonnaTotale, PrimoGiorno, colonnaTotale - 1};

    t.righe.reserve(ordine.size());
    for (int i : ordine) {
        // Indices in `ordine` refer to c.righe, not to the summary's lines.
        const RigaCalendario &riga = c.righe.at(i);
        QList<Cella> celle;
        celle.reserve(colonnaTotale + 1);
        celle.append(Cella::DiTesto(riga.nome));
        celle.append(Cella::DiTesto(riga.codiceFiscale));
        celle.append(Cella::DiTesto(riga.reparto));
        for (int g = 0; g < giorni; ++g) {
            const double ore = c.Ore(i, g);
            // A day with no hours stays an empty cell, as it is on screen.
            celle.append(ore == 0 ? Cella() : Cella::DiNumero(ore));
        }
        // An unreadable register shows the marker text in the total column instead of a number.
        celle.append(riga.illeggibile ? Cella::DiTesto(ElencoRiepilogoTutti::Illeggibile)
                                      : Cella::DiNumero(riga.totale));
        t.righe.append(std::move(celle));
    }

    using Voce = Tabella::Voce;
    // The current year goes to CellaData with each date text.
    const int anno = QDate::currentDate().year();
    t.testata = {
        {u"Dal"_s, CellaData(Giorno(c.inizio), anno), Voce::Formula::Nessuna, -1},
        {u"Al"_s, CellaData(Giorno(c.fine), anno), Voce::Formula::Nessuna, -1},
        {u"Reparto"_s, Cella::DiTesto(reparto.isEmpty() ? u"Tutti"_s : reparto), Voce::Formula::Nessuna, -1},
        {u"Lavoratori"_s, Cella::DiNumero(c.totali.lavoratori, 0), Voce::Formula::Nessuna, -1},
    };
    // The line for unreadable registers appears only when there are some.
    if (c.totali.illeggibili > 0)
        t.testata.append({u"Registri illeggibili (esclusi dai totali)"_s,
            Cella::DiNumero(c.totali.illeggibili, 0), Voce::Formula::Nessuna, -1});
    t.etichettaTotali = u"Totale"_s;
    // The totals the screen shows, which the formulas give again.
    for (int g = 0; g < giorni; ++g)
        t.totali.append(
            {QString(), Cella::DiNumero(c.totaliGiorno.at(g)), Voce::Formula::Somma, PrimoGiorno + g});
    t.totali.append({QString(), Cella::DiNumero(c.totali.ore), Voce::Formula::Somma, colonnaTotale});
    e.tabella = std::move(t);
    return e;
}

Report Stampa(const Calendario &c, const QList<int> &ordine, const QString &reparto, const QDateTime &adesso,
    Avanzamento *avanzamento)
{
    Report report = Report::Carica(u":/print/calendario.json"_s);
    PaginaReport &pagina = *report.Pagine().front();
    report.Richiedi<MemoReport>(u"txtTitolo"_s).SetText(Titolo(c, reparto));
    report.Richiedi<MemoReport>(u"txtPagina"_s).SetText(StampeElenco::PiedeConOra(adesso));
    BandaReport &dati = report.Richiedi<BandaReport>(u"MasterData"_s);
    BandaReport &piede = report.Richiedi<BandaReport>(u"Footer"_s);
    double yTestata = 0, altoTestata = 0, yCella = 0, altoCella = 0, yTotale = 0, altoTotale = 0;
    StileMemo testata = Prendi(pagina.oggetti, u"txtIntestazione"_s, yTestata, altoTestata);
    StileMemo cella = Prendi(dati.oggetti, u"txtCella"_s, yCella, altoCella);
    StileMemo totale = Prendi(piede.oggetti, u"txtTotale"_s, yTotale, altoTotale);
    // A calendar that was not computed prints no day columns, only names and totals.
    const int giorni = c.esito == Calendario::Esito::Completo ? c.Giorni() : 0;

    // The texts of every column: the name, each day, the total; the totals row apart.
    QList<QStringList> colonne(giorni + 2);
    QStringList totali;
    for (QStringList &col : colonne)
        col.reserve(ordine.size());
    for (int i : ordine) {
        const RigaCalendario &riga = c.righe.at(i);
        colonne[0].append(riga.nome);
        for (int g = 0; g < giorni; ++g)
            colonne[g + 1].append(TestiCalendario::Ore(c.Ore(i, g)));
        colonne[giorni + 1].append(riga.illeggibile ? u"illeggibile"_s : ScriviDecimale(riga.totale));
    }
    totali.append(u"Totale"_s);
    for (int g = 0; g < giorni; ++g)
        totali.append(TestiCalendario::Ore(c.totaliGiorno.at(g)));
    totali.append(ScriviDecimale(c.totali.ore));

    // A smaller font only when a day's text would not fit its column.
    double punti = PuntiStampa;
    // Measures bold text at size p at 96 dots an inch against the inner width of a column, its
    // width less both margins. Every day cell and every day total must fit a day column, and the
    // grand total must fit the wider total column.
    const auto entra = [&](double p) {
        QFont f = cella.carattere;
        f.setPointSizeF(p);
        f.setBold(true);
        const QFontMetricsF fm(f, Misura96());
        const double largo = LargoGiorno * UnitaPerMm - 2 * cella.margine;
        const double largoTotale = LargoTotale * UnitaPerMm - 2 * cella.margine;
        for (int g = 1; g <= giorni; ++g) {
            for (const QString &s : colonne.at(g))
                if (fm.horizontalAdvance(s) > largo)
                    return false;
            if (fm.horizontalAdvance(totali.at(g)) > largo)
                return false;
        }
        return fm.horizontalAdvance(totali.constLast()) <= largoTotale;
    };
    // Tries 7, 6.5, 6, 5.5 and stops at 5 even if something is still too wide; all three styles
    // then take the same size.
    while (punti > PuntiMinimi && !entra(punti))
        punti -= 0.5;
    for (StileMemo *s : {&testata, &cella, &totale})
        s->carattere.setPointSizeF(punti);

    // Row pitch from the template's cell style, 12 when it sets none.
    const double passo = cella.passoRiga > 0 ? cella.passoRiga : 12.0;
    // The data band and every column memo are as tall as all rows together: 40 rows at a pitch of
    // 12 make 480.
    const double alto = double(ordine.size()) * passo;
    // Works on a copy, so the base style stays unshaded for the next column.
    const auto ombra = [](StileMemo s, bool festivo) {
        if (festivo)
            s.sfondo = Ombra;
        return s;
    };
    // Only the name columns are aligned left; the other columns keep the template's alignment.
    StileMemo nome = cella;
    nome.allineamento = Qt::AlignLeft | Qt::AlignTop;
    StileMemo testataNome = testata;
    testataNome.allineamento = Qt::AlignLeft | Qt::AlignVCenter;
    StileMemo totaleNome = totale;
    totaleNome.allineamento = Qt::AlignLeft | Qt::AlignVCenter;

    // Every other row lightly shaded, so that the eye keeps its row across 31 columns; the shapes
    // lie under the columns, cut where the rows meet.
    const double larghezzaGriglia = (LargoNome + giorni * LargoGiorno + LargoTotale) * UnitaPerMm;
    // Odd k gives the second, fourth and later rows a band one pitch high, starting k pitches
    // below the first row.
    for (qsizetype k = 1; k < ordine.size(); k += 2) {
        auto riga = std::make_unique<FormaReport>(u"shpRiga"_s);
        riga->riempimento = QColor(0xF0, 0xF0, 0xF0);
        riga->ImpostaRettangolo(QRectF(0, yCella + double(k) * passo, larghezzaGriglia, passo));
        dati.oggetti.push_back(std::move(riga));
    }
    pagina.oggetti.push_back(
        Colonna(u"hdrNome"_s, testataNome, 0, yTestata, LargoNome, altoTestata, {u"Lavoratore"_s}));
    dati.oggetti.push_back(Colonna(u"colNome"_s, nome, 0, yCella, LargoNome, alto, colonne.at(0)));
    piede.oggetti.push_back(
        Colonna(u"totNome"_s, totaleNome, 0, yTotale, LargoNome, altoTotale, {totali.at(0)}));
    // Day columns start at the name column's right edge and move right by one day's width each.
    double x = LargoNome;
    for (int g = 0; g < giorni; ++g) {
        const QDate d = c.Giorno(g);
        const bool festivo = Festivita::NonLavorativo(d);
        // The day number, from 1, gives each generated memo its own name.
        const QString n = QString::number(g + 1);
        pagina.oggetti.push_back(Colonna(u"hdrGiorno"_s + n, ombra(testata, festivo), x, yTestata,
            LargoGiorno, altoTestata, {QString::number(d.day()), TestiCalendario::Iniziale(d)}));
        dati.oggetti.push_back(Colonna(
            u"colGiorno"_s + n, ombra(cella, festivo), x, yCella, LargoGiorno, alto, colonne.at(g + 1)));
        piede.oggetti.push_back(Colonna(u"totGiorno"_s + n, ombra(totale, festivo), x, yTotale, LargoGiorno,
            altoTotale, {totali.at(g + 1)}));
        x += LargoGiorno;
    }
    pagina.oggetti.push_back(
        Colonna(u"hdrTotale"_s, testata, x, yTestata, LargoTotale, altoTestata, {u"Totale"_s}));
    dati.oggetti.push_back(Colonna(u"colTotale"_s, cella, x, yCella, LargoTotale, alto, colonne.constLast()));
    piede.oggetti.push_back(
        Colonna(u"totTotale"_s, totale, x, yTotale, LargoTotale, altoTotale, {totali.constLast()}));
    // Without this the band would keep the template's height and cut off the rows.
    dati.SetHeight(alto);

    QStringList note {
        u"Lavoratori: %1    Lavori svolti: %2    Totale ore di lavoro: %3"_s.arg(c.totali.lavoratori)
            .arg(c.totali.prestazioni)
            .arg(ScriviDecimale(c.totali.ore))};
    if (c.totali.illeggibili > 0)
        note.append(u"Registri illeggibili, esclusi dai totali: %1"_s.arg(c.totali.illeggibili));
    report.Richiedi<MemoReport>(u"txtNote"_s).Memo() = note;

    // `adesso` and `avanzamento` go on to the engine for the layout.
    report.PrepareReport(adesso, avanzamento);
    return report;
}

} // namespace ElencoCalendario
