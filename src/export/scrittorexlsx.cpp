/*
 * Writes one or more Tabella objects as an xlsx workbook with libxlsxwriter. ScriviXlsx builds the
 * workbook in a temporary directory through ScriviLibro, which opens it in constant-memory mode.
 * ScriviLibro calls ScriviFoglio once per table with one shared Conteggio, so progress runs over
 * the rows of all sheets. ScriviFoglio first scans the cells for widths and decimals, then writes
 * from top to bottom as constant-memory mode needs: values above the list, header, rows and
 * totals. Scrittore caches one sheet's formats and keeps the first library error. Only a finished
 * workbook is copied to the destination through QSaveFile.
 */
#include "export/scrittorexlsx.h"

#include "common/avanzamento.h"
#include "common/filerecord.h"
#include "common/permessigruppo.h"
#include "export/tabella.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

constexpr double LarghezzaMassima = 60;
// The fill of shaded columns: a light grey that prints as one.
constexpr lxw_color_t ColoreOmbra = 0xD9D9D9;
// Rows between two reports of progress: a report costs a call and a look at the clock.
constexpr qsizetype PassoAvanzamento = 64;

// The rows of the whole workbook as they are written, for the progress.
struct Conteggio
{
    Avanzamento *avanzamento = nullptr;
    // fatte counts the rows of the sheets already finished and totale the rows of every sheet;
    // interrotto tells a stop apart from a library failure when ScriviFoglio returns false.
    qint64 fatte = 0;
    qint64 totale = 0;
    bool interrotto = false;
};

// "A", "B", ... "Z", "AA", ... as a formula names a column.
QString NomeColonna(int c)
{
    QString nome;
    // The 0-based index is counted from 1 in letters: 0 gives A, 25 gives Z and 26 gives AA. For
    // 27 the count is 28, which yields B and then A, so AB.
    for (++c; c > 0; c = (c - 1) / 26)
        nome.prepend(QChar(u'A' + (c - 1) % 26));
    return nome;
}

// "#,##0.00": at least two decimals, more when a value has more.
QByteArray FormatoNumero(int decimali)
{
    return decimali > 0 ? "#,##0." + QByteArray(decimali, '0') : QByteArray("#,##0");
}

// Characters a number takes in that format: digits, thousands points, comma and decimals.
int LarghezzaNumero(double massimo, int decimali)
{
    // Example: 12345.6 with 2 decimals has 5 digits, 1 thousands point, 3 for the comma and
    // decimals and 1 more, so 10. A value under 10, zero included, counts as one digit, which also
    // keeps log10 away from zero.
    const int cifre = massimo < 10 ? 1 : int(std::floor(std::log10(massimo))) + 1;
    return cifre + (cifre - 1) / 3 + (decimali > 0 ? decimali + 1 : 0) + 1;
}

// A cell's text as a spreadsheet holds it: a line break is a line feed, and the other control
// characters, which no cell shows, become blanks (the file format could only carry them as escapes
// that not every reader turns back).
QByteArray TestoCella(const QString &testo)
{
    // Tab and line feed are kept. When no other control character is present, the text is
    // converted as it is.
    const auto controllo = [](QChar c) { return c.unicode() < 32 && c != u'\t' && c != u'\n'; };
    if (std::none_of(testo.begin(), testo.end(), controllo))
        return testo.toUtf8();
    QString t = testo;
    // CRLF becomes a single LF before lone CRs are replaced, otherwise each CRLF would give two
    // line breaks.
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    for (QChar &c : t) {
        if (controllo(c))
            c = u' ';
    }
    return t.toUtf8();
}

class Scrittore
{
public:
    // The plain bold, date and bold date formats are made once per sheet; the bold date is also
    // aligned left.
    Scrittore(lxw_workbook *libro, lxw_worksheet *foglio) : m_libro(libro), m_foglio(foglio)
    {
        m_grassetto = workbook_add_format(libro);
        format_set_bold(m_grassetto);
        m_data = workbook_add_format(libro);
        format_set_num_format(m_data, "dd/mm/yyyy");
        m_dataGrassetto = workbook_add_format(libro);
        format_set_num_format(m_dataGrassetto, "dd/mm/yyyy");
        format_set_bold(m_dataGrassetto);
        format_set_align(m_dataGrassetto, LXW_ALIGN_LEFT);
    }

    lxw_format *Numero(int decimali, bool grassetto, bool ombra = false)
    {
        // Each combination of decimals, bold and shade gets one format, made on first use and then
        // reused. The key is decimals times 4, plus 1 for bold and 2 for shade: 2 decimals in bold
        // is 9, and 11 when shaded.
        lxw_format *&f = m_numeri[decimali * 4 + (grassetto ? 1 : 0) + (ombra ? 2 : 0)];
        if (!f) {
            f = workbook_add_format(m_libro);
            format_set_num_format(f, FormatoNumero(decimali).constData());
            if (grassetto)
                format_set_bold(f);
            if (ombra)
                Ombreggia(f);
        }
        return f;
    }
    lxw_format *Grassetto() const { return m_grassetto; }
    // Text of a shaded column, bold or not.
    lxw_format *TestoOmbra(bool grassetto)
    {
        lxw_format *&f = m_testiOmbra[grassetto ? 1 : 0];
        if (!f) {
            f = workbook_add_format(m_libro);
            if (grassetto)
                format_set_bold(f);
            Ombreggia(f);
        }
        return f;
    }
    // A blank cell carries only a format, so a shaded column shows its fill where it has no value.
    void Vuota(int riga, int colonna, lxw_format *formato)
    {
        Esito(worksheet_write_blank(m_foglio, lxw_row_t(riga), lxw_col_t(colonna), formato));
    }

    // `formatoTesto`, when given, takes the place of the plain or bold text format.
    void Scrivi(int riga, int colonna, const Cella &cella, lxw_format *formatoNumero, bool grassetto = false,
        lxw_format *formatoTesto = nullptr)
    {
        const auto r = lxw_row_t(riga);
        const auto c = lxw_col_t(colonna);
        switch (cella.tipo) {
        case Cella::Tipo::Testo:
            if (!formatoTesto && grassetto)
                formatoTesto = m_grassetto;
            // An empty text writes no cell at all.
            if (!cella.testo.isEmpty())
                Esito(worksheet_write_string(
                    m_foglio, r, c, TestoCella(cella.testo).constData(), formatoTesto));
            break;
        case Cella::Tipo::Numero:
            Esito(worksheet_write_number(m_foglio, r, c, cella.numero, formatoNumero));
            break;
        case Cella::Tipo::Data: {
            // Dates are written at midnight with a date format; formatoNumero is not used for
            // them.
            lxw_datetime d {cella.data.year(), cella.data.month(), cella.data.day(), 0, 0, 0.0};
            Esito(worksheet_write_datetime(m_foglio, r, c, &d, grassetto ? m_dataGrassetto : m_data));
            break;
        }
        case Cella::Tipo::Vuota:
            break;
        }
    }

    // The result valore is stored with the formula, so a reader that does not recalculate still
    // shows the number.
    void Formula(int riga, int colonna, const QString &formula, double valore, lxw_format *formato)
    {
        Esito(worksheet_write_formula_num(
            m_foglio, lxw_row_t(riga), lxw_col_t(colonna), formula.toUtf8().constData(), formato, valore));
    }

    // Only the first error is kept, so the reason reported is the earliest failure.
    void Esito(lxw_error e)
    {
        if (e != LXW_NO_ERROR && m_errore == LXW_NO_ERROR)
            m_errore = e;
    }
    lxw_error Errore() const { return m_errore; }

private:
    static void Ombreggia(lxw_format *f)
    {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, ColoreOmbra);
    }

    lxw_workbook *m_libro;
    lxw_worksheet *m_foglio;
    lxw_format *m_grassetto;
    lxw_format *m_data;
    lxw_format *m_dataGrassetto;
    QMap<int, lxw_format *> m_numeri;
    lxw_format *m_testiOmbra[2] = {nullptr, nullptr};
    lxw_error m_errore = LXW_NO_ERROR;
};

// Writes one worksheet of `libro`; false when the sheet cannot be added or the progress stops the
// writing (then `conteggio.interrotto`), with the library's errors of its cells kept in `esito`.
bool ScriviFoglio(
    lxw_workbook *libro, const Tabella &t, lxw_error &esito, QString *errore, Conteggio &conteggio)
{
    // A sheet name is cut to 31 characters, and an empty one becomes Foglio1. The library returns
    // null for a name it rejects, such as one already used in the workbook.
    QString nomeFoglio = t.foglio.left(31);
    if (nomeFoglio.isEmpty())
        nomeFoglio = u"Foglio1"_s;
    lxw_worksheet *foglio = workbook_add_worksheet(libro, nomeFoglio.toUtf8().constData());
    if (!foglio) {
        if (errore)
            *errore = u"the worksheet could not be added"_s;
        return false;
    }
    Scrittore s(libro, foglio);
    const int colonne = t.Colonne();

    // What each column holds, for its width and its number format.
    QList<int> larghezza(colonne, 0);
    // Numbers default to two decimals and columns in colonneIntere start at zero, but a cell with
    // more decimals raises either.
    QList<int> decimali(colonne, 2);
    QList<double> massimo(colonne, 0);
    QList<bool> numeri(colonne, false);
    for (int c = 0; c < colonne; ++c) {
        // A width starts at the header's length plus one and grows with the longest text; a date
        // needs 10 characters for dd/mm/yyyy.
        larghezza[c] = int(t.intestazioni.at(c).size()) + 1;
        if (t.colonneIntere.contains(c))
            decimali[c] = 0;
    }
    for (const QList<Cella> &riga : t.righe) {
        for (int c = 0; c < colonne && c < riga.size(); ++c) {
            const Cella &cella = riga.at(c);
            switch (cella.tipo) {
            case Cella::Tipo::Testo:
                larghezza[c] = std::max(larghezza[c], int(cella.testo.size()));
                break;
            case Cella::Tipo::Numero:
                numeri[c] = true;
                decimali[c] = std::max<int>(decimali[c], cella.decimali);
                massimo[c] = std::max(massimo[c], std::abs(cella.numero));
                break;
            case Cella::Tipo::Data:
                larghezza[c] = std::max(larghezza[c], 10);
                break;
            case Cella::Tipo::Vuota:
                break;
            }
        }
    }
    // Values above the list sit in columns 0 and 1, so their labels widen the first column and
    // their texts the second. A sum shown there, like each total below, also counts toward its
    // column's largest number.
    for (const Tabella::Voce &v : t.testata) {
        larghezza[0] = std::max(larghezza[0], int(v.etichetta.size()) + 1);
        if (colonne > 1 && v.valore.tipo == Cella::Tipo::Testo)
            larghezza[1] = std::max(larghezza[1], int(v.valore.testo.size()) + 1);
        if (v.formula == Tabella::Voce::Formula::Somma && v.colonna >= 0 && v.colonna < colonne)
            massimo[v.colonna] = std::max(massimo[v.colonna], std::abs(v.valore.numero));
    }
    for (const Tabella::Voce &v : t.totali) {
        if (v.colonna >= 0 && v.colonna < colonne && v.valore.tipo == Cella::Tipo::Numero)
            massimo[v.colonna] = std::max(massimo[v.colonna], std::abs(v.valore.numero));
    }
    if (!t.totali.isEmpty())
        larghezza[0] = std::max(larghezza[0], int(t.etichettaTotali.size()) + 1);
    for (int c = 0; c < colonne; ++c) {
        if (numeri[c])
            larghezza[c] = std::max(larghezza[c], LarghezzaNumero(massimo[c], decimali[c]));
        // Example: the header Importo gives 8 and values up to 12345.6 with two decimals need 10,
        // so the width is 12. No column is set wider than 60.
        s.Esito(worksheet_set_column(
            foglio, lxw_col_t(c), lxw_col_t(c), std::min(LarghezzaMassima, larghezza[c] + 2.0), nullptr));
    }

    // The values above the list, then an empty row, then the header.
    const int rigaIntestazione = t.testata.isEmpty() ? 0 : int(t.testata.size()) + 1;
    // With three values above the list, they fill rows 0 to 2, row 3 stays empty, the header is
    // row 4 and data start at row 5. Without such values the header is row 0.
    const int primaRiga = rigaIntestazione + 1;
    // With no rows, the range still covers one row, so it never ends above its start. With 100
    // rows from row 5 the last is 104, and a sum over column C reads =SUM(C6:C105).
    const int ultimaRiga = primaRiga + std::max<int>(int(t.righe.size()), 1) - 1;
    for (int i = 0; i < t.testata.size(); ++i) {
        const Tabella::Voce &v = t.testata.at(i);
        s.Scrivi(i, 0, Cella::DiTesto(v.etichetta), nullptr, true);
        // A value without a formula, or one pointing outside the table, is written as it is in
        // column 1, bold.
        if (v.formula == Tabella::Voce::Formula::Nessuna || v.colonna < 0 || v.colonna >= colonne) {
            s.Scrivi(i, 1, v.valore, s.Numero(v.valore.decimali, true), true);
            continue;
        }
        // Spreadsheet rows are 1-based.
        const QString intervallo = NomeColonna(v.colonna) + QString::number(primaRiga + 1) + u':'
            + NomeColonna(v.colonna) + QString::number(ultimaRiga + 1);
        // COUNTA counts filled cells, so its result takes a format without decimals.
        if (v.formula == Tabella::Voce::Formula::Somma)
            s.Formula(
                i, 1, u"=SUM("_s + intervallo + u')', v.valore.numero, s.Numero(decimali[v.colonna], true));
        else
            s.Formula(i, 1, u"=COUNTA("_s + intervallo + u')', v.valore.numero, s.Numero(0, true));
    }
    QList<bool> ombra(colonne, false);
    // Indices outside the table are ignored.
    for (int c : t.colonneOmbreggiate) {
        if (c >= 0 && c < colonne)
            ombra[c] = true;
    }
    for (int c = 0; c < colonne; ++c)
        s.Scrivi(rigaIntestazione, c, Cella::DiTesto(t.intestazioni.at(c)), nullptr, true,
            ombra[c] ? s.TestoOmbra(true) : nullptr);
    // Freezing at primaRiga keeps the values above, the header and the first colonneBloccate
    // columns in view; that count is held between 0 and the number of columns.
    worksheet_freeze_panes(
        foglio, lxw_row_t(primaRiga), lxw_col_t(std::clamp(t.colonneBloccate, 0, colonne)));

    // On paper: a long list runs down the pages, never across them.
    worksheet_set_landscape(foglio);
    worksheet_set_paper(foglio, 9); // A4
    worksheet_fit_to_pages(foglio, 1, 0);
    // The header row is printed again at the top of each page.
    s.Esito(worksheet_repeat_rows(foglio, lxw_row_t(rigaIntestazione), lxw_row_t(rigaIntestazione)));
    if (!t.titoloStampa.isEmpty()) {
        // "&" starts a code in a page header, which holds at most 255 characters: the title is
        // cut first, so that even doubled it fits.
        QString titolo = t.titoloStampa.left(120);
        // 120 characters doubled give at most 240, plus the two of &C, within the 255.
        titolo.replace(u'&', u"&&"_s);
        s.Esito(worksheet_set_header(foglio, (u"&C"_s + titolo).toUtf8().constData()));
    }
    s.Esito(worksheet_set_footer(foglio, "&CPagina &P di &N"));
    // The filter spans the header and the data rows, not the totals: rigaIntestazione plus the row
    // count is the last data row.
    if (colonne > 0)
        s.Esito(worksheet_autofilter(foglio, lxw_row_t(rigaIntestazione), 0,
            lxw_row_t(rigaIntestazione + t.righe.size()), lxw_col_t(colonne - 1)));

    QList<lxw_format *> formatiNumero(colonne);
    for (int c = 0; c < colonne; ++c)
        formatiNumero[c] = s.Numero(decimali[c], false, ombra[c]);
    const Tabella::SommaRiga &somma = t.sommaRiga;
    // The per-row sum is used only when its target and both ends lie inside the table and the ends
    // are in order.
    const bool conSomma = somma.colonna >= 0 && somma.colonna < colonne && somma.prima >= 0
        && somma.prima <= somma.ultima && somma.ultima < colonne;
    // Only the row number changes between rows, so the fixed parts are built once. With columns 2
    // to 4, 0-based row 5 gets =SUM(C6:E6).
    const QString sommaDa = conSomma ? u"=SUM("_s + NomeColonna(somma.prima) : QString();
    const QString sommaA = conSomma ? u':' + NomeColonna(somma.ultima) : QString();
    for (qsizetype r = 0; r < t.righe.size(); ++r) {
        // Progress is asked every 64 rows, counted over all sheets. A stop marks the count and
        // leaves the rest of the sheet unwritten.
        if (r % PassoAvanzamento == 0
            && !Avanzamento::Passo(conteggio.avanzamento, conteggio.fatte + r, conteggio.totale)) {
            conteggio.interrotto = true;
            return false;
        }
        const QList<Cella> &riga = t.righe.at(r);
        const int n = primaRiga + int(r);
        for (int c = 0; c < colonne && c < riga.size(); ++c) {
            const Cella &cella = riga.at(c);
            // Only numeric cells of the target column become a formula, cached with the cell's own
            // number.
            if (conSomma && c == somma.colonna && cella.tipo == Cella::Tipo::Numero) {
                const QString numero = QString::number(n + 1);
                s.Formula(n, c, sommaDa + numero + sommaA + numero + u')', cella.numero, formatiNumero[c]);
            } else if (ombra[c]
                && (cella.tipo == Cella::Tipo::Vuota
                    || (cella.tipo == Cella::Tipo::Testo && cella.testo.isEmpty()))) {
                // Scrivi writes nothing for such a cell, so it is written as a blank with the
                // column's format to keep the fill.
                s.Vuota(n, c, formatiNumero[c]);
            } else {
                s.Scrivi(n, c, cella, formatiNumero[c], false, ombra[c] ? s.TestoOmbra(false) : nullptr);
            }
        }
    }

    if (!t.totali.isEmpty()) {
        // The totals sit directly below the last data row, with no gap.
        const int rigaTotali = primaRiga + int(t.righe.size());
        if (!t.etichettaTotali.isEmpty())
            s.Scrivi(rigaTotali, 0, Cella::DiTesto(t.etichettaTotali), nullptr, true);
        for (const Tabella::Voce &v : t.totali) {
            if (v.colonna < 0 || v.colonna >= colonne)
                continue;
            // Sums take their column's decimals; counts and plain values take none.
            const int d = v.formula == Tabella::Voce::Formula::Somma ? decimali[v.colonna] : 0;
            lxw_format *formato = s.Numero(d, true, ombra[v.colonna]);
            // With no rows, the range would run from primaRiga+1 down to primaRiga, so the value
            // is written as it is instead.
            if (v.formula == Tabella::Voce::Formula::Nessuna || t.righe.isEmpty()) {
                s.Scrivi(rigaTotali, v.colonna, v.valore, formato, true,
                    ombra[v.colonna] ? s.TestoOmbra(true) : nullptr);
                continue;
            }
            // rigaTotali read as a 1-based number is the last data row: with data in rows 5 to 104
            // it is 105, giving C6:C105.
            const QString intervallo = NomeColonna(v.colonna) + QString::number(primaRiga + 1) + u':'
                + NomeColonna(v.colonna) + QString::number(rigaTotali);
            const QString funzione = v.formula == Tabella::Voce::Formula::Somma ? u"=SUM("_s : u"=COUNTA("_s;
            s.Formula(rigaTotali, v.colonna, funzione + intervallo + u')', v.valore.numero, formato);
        }
    }

    // This sheet's rows count as done for the next sheet's progress. Its first library error is
    // kept only when an earlier sheet had none.
    conteggio.fatte += t.righe.size();
    if (esito == LXW_NO_ERROR)
        esito = s.Errore();
    return true;
}

// Writes the workbook at `percorso` (a new file); false with the library's reason on failure.
bool ScriviLibro(const QList<Tabella> &fogli, const QByteArray &percorso, QByteArray cartellaTemporanea,
    QString *errore, Avanzamento *avanzamento)
{
    Conteggio conteggio;
    conteggio.avanzamento = avanzamento;
    for (const Tabella &t : fogli)
        conteggio.totale += t.righe.size();
    lxw_workbook_options opzioni {};
    // Rows go straight to a temporary file as they are written: a list of many thousand rows
    // does not sit in memory twice.
    opzioni.constant_memory = LXW_TRUE;
    // The library's temporary files go into the caller's temporary directory. The byte array, a
    // parameter of this function, outlives the workbook that points into it.
    opzioni.tmpdir = cartellaTemporanea.data();
    lxw_workbook *libro = workbook_new_opt(percorso.constData(), &opzioni);
    if (!libro) {
        if (errore)
            *errore = u"the workbook could not be created"_s;
        return false;
    }
    lxw_error e = LXW_NO_ERROR;
    for (const Tabella &t : fogli) {
        // A stop frees the workbook without writing it. Any other failure still closes it, writing
        // an incomplete file in the temporary directory that ScriviXlsx never copies.
        if (!ScriviFoglio(libro, t, e, errore, conteggio)) {
            if (conteggio.interrotto) {
                // Nothing of a stopped workbook is worth writing out.
                lxw_workbook_free(libro);
                if (errore)
                    *errore = u"stopped by the user"_s;
            } else {
                workbook_close(libro);
            }
            return false;
        }
    }
    // A last report at the full count; a stop here still discards the workbook.
    if (!Avanzamento::Passo(avanzamento, conteggio.totale, conteggio.totale)) {
        lxw_workbook_free(libro);
        if (errore)
            *errore = u"stopped by the user"_s;
        return false;
    }
    // Closing writes the file and frees the workbook. Its error counts only when no cell failed
    // earlier.
    const lxw_error chiusura = workbook_close(libro);
    if (e == LXW_NO_ERROR)
        e = chiusura;
    if (e != LXW_NO_ERROR) {
        if (errore)
            *errore = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}

} // namespace

bool ScriviXlsx(const Tabella &tabella, const QString &percorso, QString *errore, Avanzamento *avanzamento)
{
    // One table becomes a workbook of one sheet.
    return ScriviXlsx(QList<Tabella> {tabella}, percorso, errore, avanzamento);
}

bool ScriviXlsx(
    const QList<Tabella> &fogli, const QString &percorso, QString *errore, Avanzamento *avanzamento)
{
    // The workbook is built in a fresh temporary directory, deleted with its contents when this
    // function returns.
    QTemporaryDir temporanea;
    if (!temporanea.isValid()) {
        if (errore)
            *errore = temporanea.errorString();
        return false;
    }
    const QString libro = temporanea.filePath(u"elenco.xlsx"_s);
    // Paths reach the C library in the local encoding of file names.
    if (!ScriviLibro(
            fogli, QFile::encodeName(libro), QFile::encodeName(temporanea.path()), errore, avanzamento))
        return false;

    QFile fatto(libro);
    QSaveFile file(percorso);
    if (!fatto.open(QIODevice::ReadOnly)) {
        if (errore)
            *errore = fatto.errorString();
        return false;
    }
    // The whole file is read back, and a read shorter than the file counts as a failure. QSaveFile
    // replaces the destination only on commit, and cancelWriting discards a partial copy.
    const QByteArray dati = fatto.readAll();
    if (dati.size() != fatto.size() || !file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size()
        || !file.commit()) {
        if (errore)
            *errore = file.errorString();
        file.cancelWriting();
        return false;
    }
    // In an office's shared folder the colleagues may replace it too.
    PermessiGruppo::Adatta(FileRecord::PercorsoNativo(percorso));
    return true;
}
