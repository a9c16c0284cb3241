/*
 * Loads a print template from JSON into pages, bands and objects, lays it out into prepared pages
 * of drawable elements, and paints those pages on any paged device. Carica() builds the model,
 * which callers may adjust (FindObject, ImpostaOrientamento) before PrepareReport() runs one
 * Impaginatore per template page into a fresh list of PaginaPreparata. That list is kept only if
 * layout runs to its end. Stampa() and DisegnaPagina() read only that list, scaling layout units
 * by the device's logical resolution over 96. Avanzamento progress can stop layout or printing
 * between pages.
 */
#include "print/report.h"

#include "common/avanzamento.h"

#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <unordered_map>

using namespace Qt::StringLiterals;

// One drawable item of a prepared page: its kind and rectangle, plus the fields that kind uses.
// Memo lines are already evaluated, wrapped and cut to what fits.
struct Report::Elemento
{
    Elemento(OggettoReport::Tipo t, const QRectF &r) : tipo(t), rettangolo(r) { }

    OggettoReport::Tipo tipo;
    QRectF rettangolo; // units, in the printable area of the page
    // memo
    std::shared_ptr<const StileMemo> stile;
    QStringList righe;
    double primaRiga = 0; // top of the first line's slot
    // Line pitch in units: line k's slot starts at primaRiga + k × passo.
    double passo = 0;
    // picture
    QImage immagine;
    QRectF area; // where the picture goes, fitted into the object
    // picture frame, shape
    QColor riempimento;
    QColor bordo;
    double spessore = 1.0;
};

// One output page: the layout to print it with, and its elements in painting order, where later
// ones paint over earlier ones.
struct Report::PaginaPreparata
{
    QPageLayout impaginazione;
    std::vector<Elemento> elementi;
};

namespace {

// Tolerance in units for position comparisons, so measures that differ only by rounding compare as
// equal.
constexpr double Eps = 1e-6;

// Layout measures fonts as they are at 96 dots an inch, one unit a dot.
const QPaintDevice *Misura96()
{
    // 3780 dots per metre is about 96 per inch; the image is built once, on first use.
    static QImage immagine = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return &immagine;
}

double PassoDi(const StileMemo &stile)
{
    // An explicit pitch from the template wins; otherwise the font's line spacing at 96 dpi is
    // used.
    if (stile.passoRiga > 0)
        return stile.passoRiga;
    return QFontMetricsF(stile.carattere, Misura96()).lineSpacing();
}

// Replaces each [DATE] or [TIME], in any case and with blanks allowed inside the brackets, by the
// moment as dd/MM/yyyy or HH:mm:ss. Any other bracketed text stays as it is.
QString Valuta(const QString &riga, const QDateTime &momento)
{
    // Lines without a bracket skip the expression entirely.
    if (!riga.contains(u'['))
        return riga;
    static const QRegularExpression espressione(
        u"\\[\\s*(DATE|TIME)\\s*\\]"_s, QRegularExpression::CaseInsensitiveOption);
    QString risultato;
    qsizetype da = 0;
    for (auto it = espressione.globalMatch(riga); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous match and this one.
        risultato += QStringView(riga).mid(da, m.capturedStart() - da);
        const bool data = m.captured(1).compare(u"DATE"_s, Qt::CaseInsensitive) == 0;
        risultato += data ? momento.date().toString(u"dd/MM/yyyy"_s) : momento.time().toString(u"HH:mm:ss"_s);
        da = m.capturedEnd();
    }
    risultato += QStringView(riga).mid(da);
    return risultato;
}

// Breaks one line into lines no wider than `larghezza`, at blanks where it can.
QStringList ACapo(const QString &riga, const QFontMetricsF &fm, double larghezza)
{
    QStringList fuori;
    QString corrente;
    // Splitting at single blanks turns runs of blanks into empty words, so the extra spaces
    // survive rejoining.
    const QStringList parole = riga.split(u' ');
    for (const QString &parola : parole) {
        const QString prova = corrente.isEmpty() ? parola : corrente + u' ' + parola;
        // A word always goes onto an empty line, even one too wide on its own; the loop below then
        // cuts it.
        if (fm.horizontalAdvance(prova) <= larghezza || corrente.isEmpty()) {
            corrente = prova;
        } else {
            fuori.append(corrente);
            corrente = parola;
        }
        // A word wider than the memo is cut where it must be.
        while (corrente.size() > 1 && fm.horizontalAdvance(corrente) > larghezza) {
            qsizetype n = corrente.size() - 1;
            // n never drops below 1, so every cut takes at least one character and the loop ends
            // even when a single character is wider than the memo.
            while (n > 1 && fm.horizontalAdvance(corrente.left(n)) > larghezza)
                --n;
            fuori.append(corrente.left(n));
            corrente = corrente.mid(n);
        }
    }
    // The last line is always added, so an empty input gives one empty line.
    fuori.append(corrente);
    return fuori;
}

struct MemoPronto
{
    std::shared_ptr<const StileMemo> stile;
    QStringList righe; // evaluated and wrapped, only those that fit the memo's height
    double passo = 0;
    double scostamento = 0; // from the memo's top to the first line, by the vertical alignment
};

// Evaluates and wraps a memo's lines, keeps as many as its height holds and computes the block's
// vertical offset.
MemoPronto PreparaMemo(const MemoReport &m, const QDateTime &momento)
{
    MemoPronto p;
    p.stile = std::make_shared<const StileMemo>(m.Stile());
    p.passo = PassoDi(m.Stile());
    QStringList righe;
    // With neither evaluation nor wrapping, the lines are taken exactly as stored.
    if (!m.valutaParentesi && !m.aCapo) {
        righe = m.Memo();
    } else {
        righe.reserve(m.Memo().size());
        const QFontMetricsF fm(m.Stile().carattere, Misura96());
        // The wrapping width is the memo's width less the margin on each side.
        const double larghezza = m.Rettangolo().width() - 2 * m.Stile().margine;
        for (const QString &r : m.Memo()) {
            const QString v = m.valutaParentesi ? Valuta(r, momento) : r;
            if (m.aCapo)
                righe += ACapo(v, fm, larghezza);
            else
                righe.append(v);
        }
    }
    // Lines below the memo's height are not shown.
    const qsizetype stanno = p.passo > 0 ? qsizetype(std::floor((m.Height() + Eps) / p.passo)) : 0;
    if (righe.size() > stanno)
        righe = righe.mid(0, stanno);
    p.righe = std::move(righe);
    const double blocco = double(p.righe.size()) * p.passo;
    const Qt::Alignment v = m.Stile().allineamento & Qt::AlignVertical_Mask;
    // Example: centred, height 50 and three lines of 16 (block 48) give an offset of 1. Offsets
    // never go negative.
    if (v & Qt::AlignVCenter)
        p.scostamento = std::max(0.0, (m.Height() - blocco) / 2);
    else if (v & Qt::AlignBottom)
        p.scostamento = std::max(0.0, m.Height() - blocco);
    return p;
}

// Turns a picture or shape into an element at rectangle r. A picture is fitted inside r with its
// proportions kept and centred: 200×100 in a 100×100 rectangle takes 100×50, with 25 above and
// below.
Report::Elemento ElementoFisso(const OggettoReport &o, const QRectF &r)
{
    Report::Elemento e(o.tipo(), r);
    if (o.tipo() == OggettoReport::Tipo::Immagine) {
        const auto &i = static_cast<const ImmagineReport &>(o);
        e.immagine = i.Picture();
        e.bordo = i.coloreCornice;
        if (!e.immagine.isNull()) {
            QSizeF dim = e.immagine.size();
            dim.scale(r.size(), Qt::KeepAspectRatio);
            e.area = QRectF(r.center() - QPointF(dim.width() / 2, dim.height() / 2), dim);
        }
    } else if (o.tipo() == OggettoReport::Tipo::Forma) {
        const auto &f = static_cast<const FormaReport &>(o);
        e.riempimento = f.riempimento;
        e.bordo = f.coloreBordo;
        e.spessore = f.spessoreBordo;
    }
    return e;
}

// Lays one template page out into prepared pages.
class Impaginatore
{
public:
    // Thrown out of the layout when the progress asks to stop.
    struct Interrotto
    {
    };

    // Appends to the caller's vector, so several template pages fill one prepared list in turn;
    // m_altezza is the printable height in units.
    Impaginatore(const PaginaReport &pagina, const QDateTime &momento,
        std::vector<Report::PaginaPreparata> &fuori, Avanzamento *avanzamento, qint64 stimaPagine)
        : m_pagina(pagina), m_momento(momento), m_fuori(fuori), m_altezza(pagina.AreaStampabile().height()),
          m_avanzamento(avanzamento), m_stimaPagine(stimaPagine)
    {
    }

    // The pages this template page will make, from the heights of its bands: a split band
    // wastes at most a line at each page end, so this is close, and never needs a layout.
    static qint64 StimaPagine(const PaginaReport &pagina)
    {
        // Height left for bands once the fixed area above them is taken away.
        const double altezza = pagina.AreaStampabile().height() - std::max(0.0, pagina.altoBande);
        if (altezza <= Eps)
            return 1;
        double totale = 0;
        for (const auto &banda : pagina.bande) {
            const double h = std::max(0.0, banda->Height());
            // A data band counts once for each data row; negative counts count as none.
            totale += banda->genere == BandaReport::Genere::Dati ? h * std::max(0, banda->righeDati) : h;
        }
        // Example: bands totalling 2500 units on 1000 units of space give ceil(2.5) = 3 pages. A
        // page never counts as fewer than one.
        return std::max<qint64>(1, qint64(std::ceil(totale / altezza - Eps)));
    }

    void Esegui()
    {
        // This also fires when the fixed area above the bands fills the whole page.
        if (m_altezza - m_inizio <= Eps || m_pagina.AreaStampabile().width() <= Eps)
            throw ErroreReport(u"I margini della pagina non lasciano spazio per la stampa."_s);
        NuovaPagina();
        // prima is this template page's first output page. A title band is placed only while
        // layout is still on it, so a title after a band that spilled over is dropped.
        const size_t prima = m_fuori.size() - 1;
        for (const auto &banda : m_pagina.bande) {
            switch (banda->genere) {
            case BandaReport::Genere::Titolo:
                if (m_fuori.size() - 1 == prima)
                    Colloca(*banda);
                break;
            case BandaReport::Genere::Dati:
                // A data band is placed righeDati times; zero or a negative count places none.
                for (int i = 0; i < banda->righeDati; ++i)
                    Colloca(*banda);
                break;
            case BandaReport::Genere::Piede:
                Colloca(*banda);
                break;
            }
        }
    }

private:
    void NuovaPagina()
    {
        // The page before is complete: report it, and stop here if asked to.
        if (m_avanzamento && !m_fuori.empty()) {
            const qint64 fatte = qint64(m_fuori.size());
            // The total is at least one above the pages done, so progress never reads full while
            // layout goes on: 5 done with an estimate of 4 reports 5 of 6.
            if (!Avanzamento::Passo(m_avanzamento, fatte, std::max(fatte + 1, m_stimaPagine)))
                throw Interrotto {};
        }
        // Every new page gets the template page's own objects again at their fixed positions, with
        // memo texts re-evaluated for the same moment.
        m_fuori.push_back({m_pagina.Impaginazione(), {}});
        m_y = m_inizio;
        for (const auto &o : m_pagina.oggetti) {
            if (o->tipo() == OggettoReport::Tipo::Memo) {
                const auto &m = static_cast<const MemoReport &>(*o);
                const MemoPronto p = PreparaMemo(m, m_momento);
                Report::Elemento e(OggettoReport::Tipo::Memo, m.Rettangolo());
                e.stile = p.stile;
                e.righe = p.righe;
                e.passo = p.passo;
                e.primaRiga = m.Rettangolo().top() + p.scostamento;
                m_fuori.back().elementi.push_back(std::move(e));
            } else {
                m_fuori.back().elementi.push_back(ElementoFisso(*o, o->Rettangolo()));
            }
        }
    }

    void Colloca(const BandaReport &banda)
    {
        // Memo layouts are made once per placement, so every piece of a split band uses the same
        // lines.
        std::unordered_map<const OggettoReport *, MemoPronto> memo;
        for (const auto &o : banda.oggetti)
            if (o->tipo() == OggettoReport::Tipo::Memo)
                memo.emplace(o.get(), PreparaMemo(static_cast<const MemoReport &>(*o), m_momento));

        const double alta = std::max(0.0, banda.Height());
        double da = 0;
        for (;;) {
            const double resto = alta - da;
            const double libero = m_altezza - m_y;
            // Example: a band 120 high with 150 free goes on whole, and m_y advances by 120.
            if (resto <= libero + Eps) {
                Emetti(banda, memo, da, alta);
                m_y += resto;
                return;
            }
            if (!banda.divisibile) {
                // An unsplittable band that does not fit starts a new page, unless it already
                // stands at the top of one, where another page would not help.
                if (m_y > m_inizio + Eps) {
                    NuovaPagina();
                    continue;
                }
                // Taller than a page and not to be split: it is cut off at the page's end.
                Emetti(banda, memo, da, alta);
                m_y += resto;
                return;
            }
            // A splittable band is cut as low as the free space allows, then moved up so no object
            // is cut.
            double taglio = Taglio(banda, memo, da + libero);
            // No cut below da means nothing of the rest fits here. A page already holding
            // something gives way to a new one; at a page's top, the cut falls at the page end so
            // layout still moves on.
            if (taglio <= da + Eps) {
                if (m_y > m_inizio + Eps) {
                    NuovaPagina();
                    continue;
                }
                taglio = da + libero;
            }
            Emetti(banda, memo, da, taglio);
            // The rest of the band goes on from the top of a new page.
            da = taglio;
            NuovaPagina();
        }
    }

    // The lowest place at or above `c` where the band can be cut without cutting a line of a memo
    // or any other object in two.
    static double Taglio(
        const BandaReport &banda, const std::unordered_map<const OggettoReport *, MemoPronto> &memo, double c)
    {
        // Repeats until no object straddles c, because raising c can make it cross an object that
        // lay above the old cut.
        for (bool cambiato = true; cambiato;) {
            cambiato = false;
            for (const auto &o : banda.oggetti) {
                const QRectF r = o->Rettangolo();
                // Objects wholly above or below c, or touching it within Eps, do not stop the cut.
                if (!(r.top() < c - Eps && r.bottom() > c + Eps))
                    continue;
                // Any object other than a memo moves the cut to its top.
                double nuovo = r.top();
                if (const auto it = memo.find(o.get()); it != memo.end()) {
                    const MemoPronto &p = it->second;
                    const double base = r.top() + p.scostamento;
                    // A memo whose lines all end above c can be cut through its empty lower part.
                    if (p.passo <= 0 || base + double(p.righe.size()) * p.passo <= c + Eps)
                        continue;
                    // Otherwise the cut moves to the top of the line slot holding c: base 100,
                    // pitch 16 and c at 140 give k = 2 and a cut at 132.
                    const double k = std::max(0.0, std::floor((c - base + Eps) / p.passo));
                    nuovo = base + k * p.passo;
                }
                if (nuovo < c - Eps) {
                    c = nuovo;
                    cambiato = true;
                }
            }
        }
        return c;
    }

    // Puts the part of the band from `da` to `a` (band coordinates) on the current page at m_y.
    void Emetti(const BandaReport &banda, const std::unordered_map<const OggettoReport *, MemoPronto> &memo,
        double da, double a)
    {
        auto &elementi = m_fuori.back().elementi;
        // Maps band coordinates to page ones, so band position da lands at m_y.
        const double spostamento = m_y - da;
        for (const auto &o : banda.oggetti) {
            const QRectF r = o->Rettangolo();
            if (const auto it = memo.find(o.get()); it != memo.end()) {
                // A memo is clipped to the slice, so a split memo gives one element per page.
                const double sopra = std::max(r.top(), da);
                const double sotto = std::min(r.bottom(), a);
                if (sotto - sopra <= Eps)
                    continue;
                const MemoPronto &p = it->second;
                Report::Elemento e(OggettoReport::Tipo::Memo,
                    QRectF(r.left(), sopra + spostamento, r.width(), sotto - sopra));
                e.stile = p.stile;
                e.passo = p.passo;
                if (p.passo > 0 && !p.righe.isEmpty()) {
                    const double base = r.top() + p.scostamento;
                    const qsizetype primo
                        = std::max<qsizetype>(0, qsizetype(std::ceil((da - Eps - base) / p.passo)));
                    const qsizetype fine = std::min<qsizetype>(
                        p.righe.size(), qsizetype(std::floor((a + Eps - base) / p.passo)));
                    if (fine > primo) {
                        e.righe = p.righe.mid(primo, fine - primo);
                        e.primaRiga = base + double(primo) * p.passo + spostamento;
                    }
                }
                elementi.push_back(std::move(e));
            } else if ((r.top() >= da - Eps || da <= Eps) && r.top() < a - Eps) {
                elementi.push_back(ElementoFisso(*o, r.translated(0, spostamento)));
            }
        }
    }

    const PaginaReport &m_pagina;
    QDateTime m_momento;
    std::vector<Report::PaginaPreparata> &m_fuori;
    double m_altezza;
    // m_pagina is declared before this member, so it is already set when this initialiser reads
    // it.
    double m_inizio = std::max(0.0, m_pagina.altoBande); // where the bands begin on a page
    double m_y = 0;
    Avanzamento *m_avanzamento;
    qint64 m_stimaPagine; // the pages estimated for the whole report
};

// ---- reading a template file ----------------------------------------------------------------

QColor Colore(const QJsonValue &v)
{
    // Anything but a string, or a name that does not parse, gives an invalid colour, and painting
    // skips invalid fills and frames.
    if (!v.isString())
        return QColor();
    return QColor::fromString(v.toString());
}

// Template lengths are in millimetres and are converted to layout units here; a missing key counts
// as `altrimenti` millimetres.
double Mm(const QJsonObject &o, const QString &chiave, double altrimenti = 0)
{
    return o.value(chiave).toDouble(altrimenti) * UnitaPerMm;
}

QRectF RettangoloDa(const QJsonObject &o)
{
    return QRectF(Mm(o, u"x"_s), Mm(o, u"y"_s), Mm(o, u"larghezza"_s), Mm(o, u"altezza"_s));
}

// Builds a memo, picture or shape from its JSON object; any other tipo throws, naming the object.
std::unique_ptr<OggettoReport> OggettoDa(const QJsonObject &o)
{
    const QString tipo = o.value(u"tipo"_s).toString();
    const QString nome = o.value(u"nome"_s).toString();
    std::unique_ptr<OggettoReport> fuori;
    if (tipo == u"memo"_s) {
        auto m = std::make_unique<MemoReport>(nome);
        StileMemo &s = m->Stile();
        // The default font is Arial at 10 points, not bold.
        const QString famiglia = o.value(u"carattere"_s).toString(u"Arial"_s);
        s.carattere = QFont(famiglia);
        s.carattere.setPointSizeF(o.value(u"punti"_s).toDouble(10));
        s.carattere.setBold(o.value(u"grassetto"_s).toBool());
        // Courier New must keep its columns wherever it is missing; the others only need a face of
        // the same kind.
        if (famiglia.contains(u"Courier"_s, Qt::CaseInsensitive)) {
            s.carattere.setStyleHint(QFont::Monospace);
            s.carattere.setFixedPitch(true);
            s.carattere.setKerning(false);
        } else {
            s.carattere.setStyleHint(QFont::SansSerif);
        }
        // An invalid text colour leaves the style's own colour in place.
        if (const QColor c = Colore(o.value(u"colore"_s)); c.isValid())
            s.colore = c;
        s.sfondo = Colore(o.value(u"sfondo"_s));
        s.coloreCornice = Colore(o.value(u"cornice"_s));
        s.spessoreCornice = Mm(o, u"spessoreCornice"_s, 0.26);
        s.margine = Mm(o, u"margine"_s, 0.53);
        // passoRigaUnita is already in layout units; 0 leaves the pitch to the font.
        s.passoRiga = o.value(u"passoRigaUnita"_s).toDouble(0);
        const QString oriz = o.value(u"allineamento"_s).toString();
        const QString vert = o.value(u"verticale"_s).toString();
        // Missing or unknown alignments fall back to left and top.
        s.allineamento = (oriz == u"centro"_s          ? Qt::AlignHCenter
                                 : oriz == u"destra"_s ? Qt::AlignRight
                                                       : Qt::AlignLeft)
            | (vert == u"centro"_s       ? Qt::AlignVCenter
                    : vert == u"basso"_s ? Qt::AlignBottom
                                         : Qt::AlignTop);
        m->aCapo = o.value(u"aCapo"_s).toBool();
        m->valutaParentesi = o.value(u"valutaParentesi"_s).toBool();
        m->SetText(o.value(u"testo"_s).toString());
        fuori = std::move(m);
    } else if (tipo == u"immagine"_s) {
        // The template gives a picture only its frame colour and rectangle.
        auto i = std::make_unique<ImmagineReport>(nome);
        i->coloreCornice = Colore(o.value(u"cornice"_s));
        fuori = std::move(i);
    } else if (tipo == u"forma"_s) {
        auto f = std::make_unique<FormaReport>(nome);
        f->riempimento = Colore(o.value(u"riempimento"_s));
        f->coloreBordo = Colore(o.value(u"bordo"_s));
        f->spessoreBordo = Mm(o, u"spessoreBordo"_s, 0.26);
        fuori = std::move(f);
    } else {
        throw ErroreReport(u"Modello di stampa non valido: oggetto \"%1\" di tipo sconosciuto."_s.arg(nome));
    }
    fuori->ImpostaRettangolo(RettangoloDa(o));
    return fuori;
}

} // namespace

// The message is kept both as the what() text and as the original QString.
ErroreReport::ErroreReport(const QString &testo) : std::runtime_error(testo.toStdString()), m_testo(testo) { }

OggettoReport::~OggettoReport() = default;

QString MemoReport::Text() const
{
    // Lines are joined with CR LF, the form SetText() splits again.
    return m_righe.join(u"\r\n"_s);
}

void MemoReport::SetText(const QString &testo)
{
    // All four line-end forms separate lines. CR LF and LF CR come first in the alternation, so
    // each counts as one break rather than two.
    static const QRegularExpression fineRiga(u"\r\n|\n\r|\n|\r"_s);
    // An empty text gives no lines at all, not one empty line.
    m_righe = testo.isEmpty() ? QStringList() : testo.split(fineRiga);
}

QPageLayout PaginaReport::Impaginazione() const
{
    return QPageLayout(formato, orientamento, margini, QPageLayout::Millimeter);
}

QSizeF PaginaReport::AreaStampabile() const
{
    // Example: A4 portrait with 10 mm margins all round leaves 190×277 mm, then converted to
    // units.
    QSizeF mm = formato.size(QPageSize::Millimeter);
    if (orientamento == QPageLayout::Landscape)
        mm.transpose();
    return QSizeF((mm.width() - margini.left() - margini.right()) * UnitaPerMm,
        (mm.height() - margini.top() - margini.bottom()) * UnitaPerMm);
}

Report::Report() = default;
Report::~Report() = default;
Report::Report(Report &&) noexcept = default;
Report &Report::operator=(Report &&) noexcept = default;

// Reads and parses the whole file. A missing file, bad JSON, a non-object root and a template
// without pages each throw an ErroreReport that names the path.
Report Report::Carica(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        throw ErroreReport(u"Impossibile leggere il modello di stampa \"%1\"."_s.arg(percorso));
    QJsonParseError errore {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &errore);
    if (errore.error != QJsonParseError::NoError || !doc.isObject())
        throw ErroreReport(u"Modello di stampa \"%1\" non valido: %2."_s.arg(percorso, errore.errorString()));

    Report r;
    const QJsonObject radice = doc.object();
    r.m_nome = radice.value(u"nome"_s).toString();
    const QJsonArray pagine = radice.value(u"pagine"_s).toArray();
    for (const QJsonValue &vp : pagine) {
        const QJsonObject op = vp.toObject();
        auto pagina = std::make_unique<PaginaReport>(op.value(u"nome"_s).toString());
        // Sizes other than A3 and Letter, a missing one included, become A4; any orientation but
        // orizzontale is portrait.
        const QString formato = op.value(u"formato"_s).toString(u"A4"_s);
        pagina->formato = QPageSize(formato == u"A3"_s ? QPageSize::A3
                : formato == u"Letter"_s               ? QPageSize::Letter
                                                       : QPageSize::A4);
        pagina->orientamento = op.value(u"orientamento"_s).toString() == u"orizzontale"_s
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;
        const QJsonArray m = op.value(u"margini"_s).toArray();
        // Margins are taken only when all four are given, in millimetres, in QMarginsF's order:
        // left, top, right, bottom.
        if (m.size() == 4)
            pagina->margini = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
        const QSizeF area = pagina->AreaStampabile();
        // The page object's rectangle is its printable area, starting at 0,0.
        pagina->ImpostaRettangolo(QRectF(QPointF(0, 0), area));
        for (const QJsonValue &vb : op.value(u"bande"_s).toArray()) {
            const QJsonObject ob = vb.toObject();
            const QString genere = ob.value(u"genere"_s).toString();
            auto banda = std::make_unique<BandaReport>(ob.value(u"nome"_s).toString(),
                genere == u"titolo"_s      ? BandaReport::Genere::Titolo
                    : genere == u"piede"_s ? BandaReport::Genere::Piede
                                           : BandaReport::Genere::Dati);
            // A band always spans the full printable width; only its top and height come from the
            // file.
            banda->ImpostaRettangolo(QRectF(0, Mm(ob, u"alto"_s), area.width(), Mm(ob, u"altezza"_s)));
            banda->divisibile = ob.value(u"divisibile"_s).toBool();
            // A band without a row count places once.
            banda->righeDati = ob.value(u"righe"_s).toInt(1);
            for (const QJsonValue &vo : ob.value(u"oggetti"_s).toArray())
                banda->oggetti.push_back(OggettoDa(vo.toObject()));
            pagina->bande.push_back(std::move(banda));
        }
        pagina->altoBande = Mm(op, u"altoBande"_s);
        for (const QJsonValue &vo : op.value(u"oggetti"_s).toArray())
            pagina->oggetti.push_back(OggettoDa(vo.toObject()));
        r.m_pagine.push_back(std::move(pagina));
    }
    if (r.m_pagine.empty())
        throw ErroreReport(u"Il modello di stampa \"%1\" non ha pagine."_s.arg(percorso));
    return r;
}

// Searches each page in turn: the page itself, then each band and its objects, then the page's own
// objects. The first name equal apart from case wins, so of duplicate names the earliest in that
// order is found.
OggettoReport *Report::FindObject(const QString &nome) const
{
    const auto uguale
        = [&nome](const OggettoReport &o) { return o.Name().compare(nome, Qt::CaseInsensitive) == 0; };
    for (const auto &p : m_pagine) {
        if (uguale(*p))
            return p.get();
        for (const auto &b : p->bande) {
            if (uguale(*b))
                return b.get();
            for (const auto &o : b->oggetti)
                if (uguale(*o))
                    return o.get();
        }
        for (const auto &o : p->oggetti)
            if (uguale(*o))
                return o.get();
    }
    return nullptr;
}

void Report::OggettoMancante(const QString &nome)
{
    throw ErroreReport(u"Oggetto \"%1\" non trovato nel modello di stampa."_s.arg(nome));
}

// Sets every page to the given orientation and resizes the page and band rectangles to the new
// printable width; objects keep their positions.
void Report::ImpostaOrientamento(QPageLayout::Orientation orientamento)
{
    for (auto &p : m_pagine) {
        p->orientamento = orientamento;
        const QSizeF area = p->AreaStampabile();
        p->ImpostaRettangolo(QRectF(QPointF(0, 0), area));
        for (auto &b : p->bande)
            b->ImpostaRettangolo(QRectF(b->Rettangolo().topLeft(), QSizeF(area.width(), b->Height())));
    }
}

bool Report::PrepareReport(const QDateTime &momento, Avanzamento *avanzamento)
{
    // Clearing first means a stop, or an ErroreReport thrown by layout, leaves no prepared pages.
    m_preparate.clear();
    std::vector<PaginaPreparata> pagine;
    // All template pages are estimated before any layout, so progress runs over the whole report.
    qint64 stima = 0;
    for (const auto &p : m_pagine)
        stima += Impaginatore::StimaPagine(*p);
    try {
        for (const auto &p : m_pagine)
            Impaginatore(*p, momento, pagine, avanzamento, stima).Esegui();
    } catch (const Impaginatore::Interrotto &) {
        return false;
    }
    // The last page, with the exact count.
    const qint64 fatte = qint64(pagine.size());
    if (!Avanzamento::Passo(avanzamento, fatte, fatte))
        return false;
    m_preparate = std::move(pagine);
    return true;
}

int Report::PaginePreparate() const
{
    return int(m_preparate.size());
}

// An out-of-range page falls back to the first template page's layout, or to a default layout when
// there is no template page.
QPageLayout Report::Impaginazione(int pagina) const
{
    if (pagina >= 0 && size_t(pagina) < m_preparate.size())
        return m_preparate[size_t(pagina)].impaginazione;
    return m_pagine.empty() ? QPageLayout() : m_pagine.front()->Impaginazione();
}

// Paints one prepared page in element order, scaling units by logical dpi over 96: on a 600 dpi
// printer one unit is 6.25 device pixels. Out-of-range pages paint nothing.
void Report::DisegnaPagina(QPainter &pittore, int pagina) const
{
    if (pagina < 0 || size_t(pagina) >= m_preparate.size())
        return;
    const QPaintDevice *dispositivo = pittore.device();
    const double sx = dispositivo->logicalDpiX() / 96.0;
    const double sy = dispositivo->logicalDpiY() / 96.0;
    const auto aDispositivo = [sx, sy](const QRectF &r) {
        return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
    };
    const auto cornice = [&](const QRectF &r, const QColor &colore, double spessore) {
        if (!colore.isValid())
            return;
        // The pen is at least one device pixel wide, and the rectangle is inset by half of it so
        // the line stays inside the object.
        const double w = std::max(1.0, spessore * sy);
        pittore.setPen(QPen(colore, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        pittore.setBrush(Qt::NoBrush);
        pittore.drawRect(aDispositivo(r).adjusted(w / 2, w / 2, -w / 2, -w / 2));
    };

    for (const Elemento &e : m_preparate[size_t(pagina)].elementi) {
        switch (e.tipo) {
        case OggettoReport::Tipo::Forma:
            if (e.riempimento.isValid())
                pittore.fillRect(aDispositivo(e.rettangolo), e.riempimento);
            cornice(e.rettangolo, e.bordo, e.spessore);
            break;
        case OggettoReport::Tipo::Immagine:
            if (!e.immagine.isNull() && !e.area.isEmpty()) {
                const QRectF dove = aDispositivo(e.area);
                // More than 300 dots an inch adds nothing on paper but size.
                const double fattore = std::min(1.0, 300.0 / (96.0 * sy));
                const QSize pixel = (dove.size() * fattore).toSize().expandedTo(QSize(1, 1));
                const QImage scalata = e.immagine.size() == pixel
                    ? e.immagine
                    : e.immagine.scaled(pixel, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                // scaled() gives a null image when the result cannot be allocated.
                if (scalata.isNull())
                    throw ErroreReport(u"L'immagine è troppo grande per essere stampata."_s);
                pittore.drawImage(dove, scalata);
            }
            // Picture frames always use 0.26 mm, whatever the template says.
            cornice(e.rettangolo, e.bordo, 0.26 * UnitaPerMm);
            break;
        case OggettoReport::Tipo::Memo: {
            const StileMemo &s = *e.stile;
            const QRectF r = aDispositivo(e.rettangolo);
            if (s.sfondo.isValid())
                pittore.fillRect(r, s.sfondo);
            cornice(e.rettangolo, s.coloreCornice, s.spessoreCornice);
            if (e.righe.isEmpty())
                break;
            pittore.save();
            // Clipping keeps text inside the memo, including a piece of a memo split across pages.
            pittore.setClipRect(r);
            pittore.setFont(s.carattere);
            pittore.setPen(s.colore);
            // Metrics come from the painting device so glyph widths match output, while the slot
            // pitch stays the 96-dpi one, scaled.
            const QFontMetricsF fm(s.carattere, pittore.device());
            const double sinistra = r.left() + s.margine * sx;
            const double larghezza = r.width() - 2 * s.margine * sx;
            const double passo = e.passo * sy;
            // Places the baseline so the font's height sits centred in the slot: slot 100, height
            // 80 and ascent 60 give 10 + 60 = 70 below the slot's top.
            const double dentro = (passo - fm.height()) / 2 + fm.ascent();
            const Qt::Alignment h = s.allineamento & Qt::AlignHorizontal_Mask;
            double y = e.primaRiga * sy + dentro;
            for (const QString &riga : e.righe) {
                double x = sinistra;
                if (h & (Qt::AlignHCenter | Qt::AlignRight)) {
                    const double w = fm.horizontalAdvance(riga);
                    x += (h & Qt::AlignRight) ? larghezza - w : (larghezza - w) / 2;
                }
                pittore.drawText(QPointF(x, y), riga);
                y += passo;
            }
            pittore.restore();
            break;
        }
        // Pages and bands have nothing of their own to paint.
        case OggettoReport::Tipo::Pagina:
        case OggettoReport::Tipo::Banda:
            break;
        }
    }
}

// Turns a 1-based range into 0-based indices. da and a both 0 mean all pages, and a of 0 means up
// to the end: 10 pages with da 3, reversed, give 9 down to 2. da beyond a gives an empty list.
QList<int> Report::OrdinePagine(int pagine, int da, int a, bool ultimaPerPrima)
{
    int prima = 1;
    int ultima = pagine;
    if (da > 0 || a > 0) {
        prima = std::max(1, da);
        ultima = std::min(pagine, a > 0 ? a : pagine);
    }
    QList<int> ordine;
    for (int p = prima; p <= ultima; ++p)
        ordine.append(p - 1);
    if (ultimaPerPrima)
        std::reverse(ordine.begin(), ordine.end());
    return ordine;
}

void Report::Stampa(QPagedPaintDevice &dispositivo, int copie) const
{
    (void)Stampa(dispositivo, copie, OrdinePagine(int(m_preparate.size()), 0, 0, false));
}

// Prints the chosen pages copies times, at least once, collated: the whole selection, then again.
// Out-of-range indices are dropped. Progress is asked before each page; a stop calls interrompi,
// ends the painter and returns false.
bool Report::Stampa(QPagedPaintDevice &dispositivo, int copie, const QList<int> &ordine,
    Avanzamento *avanzamento, const std::function<void()> &interrompi) const
{
    if (m_preparate.empty())
        throw ErroreReport(u"Il report non è stato preparato."_s);
    QList<int> pagine;
    for (const int i : ordine) {
        if (i >= 0 && size_t(i) < m_preparate.size())
            pagine.append(i);
    }
    if (pagine.isEmpty())
        throw ErroreReport(u"Stampa non riuscita: nessuna pagina da stampare nell'intervallo scelto."_s);
    // The device takes the first page's layout before begin(), which opens that page.
    QPageLayout attuale = m_preparate[size_t(pagine.front())].impaginazione;
    dispositivo.setPageLayout(attuale);
    QPainter pittore;
    if (!pittore.begin(&dispositivo))
        throw ErroreReport(
            u"Stampa non riuscita: la stampante o il file di destinazione non è accessibile."_s);
    bool prima = true;
    // Example: 3 pages and 2 copies make 6 steps.
    const qint64 totale = qint64(pagine.size()) * std::max(1, copie);
    qint64 fatte = 0;
    for (int c = 0; c < std::max(1, copie); ++c) {
        for (const int i : pagine) {
            const PaginaPreparata &pagina = m_preparate[size_t(i)];
            if (!Avanzamento::Passo(avanzamento, fatte, totale)) {
                if (interrompi)
                    interrompi();
                pittore.end();
                return false;
            }
            if (!prima) {
                // A different layout is set before newPage(), so the new page opens with it.
                if (!(pagina.impaginazione == attuale)) {
                    attuale = pagina.impaginazione;
                    dispositivo.setPageLayout(attuale);
                }
                if (!dispositivo.newPage()) {
                    pittore.end();
                    throw ErroreReport(u"Stampa non riuscita: la stampante ha rifiutato una pagina."_s);
                }
            }
            prima = false;
            DisegnaPagina(pittore, i);
            ++fatte;
        }
    }
    // Every page is painted; the last report comes before the document is closed, which can take
    // a moment of its own.
    if (!Avanzamento::Passo(avanzamento, fatte, totale)) {
        if (interrompi)
            interrompi();
        pittore.end();
        return false;
    }
    // end() completes the document; false from it means the output was not finished.
    if (!pittore.end())
        throw ErroreReport(u"Stampa non riuscita: il documento non è stato completato."_s);
    return true;
}
