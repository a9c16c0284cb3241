#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class Avanzamento;
class QPainter;
class QPagedPaintDevice;

// A small report engine: a template of named pages, bands, memos, pictures and shapes, read from
// a template file, filled by name, laid out into pages by PrepareReport and painted on any
// QPainter. Sizes are in units of 1/96 inch; the template files give them in millimetres.
//
// Failures (a template that cannot be read, a missing object, a device that refuses to print)
// throw ErroreReport, whose text is meant for the user.

constexpr double UnitaPerMm = 3.7795;

class ErroreReport : public std::runtime_error
{
public:
    explicit ErroreReport(const QString &testo);
    QString Testo() const { return m_testo; }

private:
    QString m_testo;
};

class OggettoReport
{
public:
    enum class Tipo { Pagina, Banda, Memo, Immagine, Forma };

    OggettoReport(Tipo tipo, const QString &nome) : m_tipo(tipo), m_nome(nome) { }
    virtual ~OggettoReport();
    OggettoReport(const OggettoReport &) = delete;
    OggettoReport &operator=(const OggettoReport &) = delete;

    Tipo tipo() const { return m_tipo; }
    const QString &Name() const { return m_nome; }

    // Place and size within the band, or within the printable area for objects of a page.
    QRectF Rettangolo() const { return m_rettangolo; }
    void ImpostaRettangolo(const QRectF &r) { m_rettangolo = r; }
    double Height() const { return m_rettangolo.height(); }
    void SetHeight(double altezza) { m_rettangolo.setHeight(altezza); }

private:
    Tipo m_tipo;
    QString m_nome;
    QRectF m_rettangolo;
};

// How a memo looks; shared by a memo and the pieces of it laid out on pages.
struct StileMemo
{
    QFont carattere;
    QColor colore = Qt::black;
    QColor sfondo; // invalid: transparent
    QColor coloreCornice; // invalid: no frame
    double spessoreCornice = 1.0;
    Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignTop;
    double margine = 2.0; // inner space left and right
    double passoRiga = 0.0; // distance between lines; 0 takes the font's own
};

class MemoReport final : public OggettoReport
{
public:
    static constexpr Tipo TipoOggetto = Tipo::Memo;
    explicit MemoReport(const QString &nome) : OggettoReport(TipoOggetto, nome) { }

    // The whole text, lines joined by "\r\n"; setting it replaces every line.
    QString Text() const;
    void SetText(const QString &testo);
    // The lines, to empty and append to.
    QStringList &Memo() { return m_righe; }
    const QStringList &Memo() const { return m_righe; }

    StileMemo &Stile() { return m_stile; }
    const StileMemo &Stile() const { return m_stile; }
    bool aCapo = false; // word wrap
    bool valutaParentesi = false; // [DATE] and the like are evaluated when the report is prepared

private:
    StileMemo m_stile;
    QStringList m_righe;
};

class ImmagineReport final : public OggettoReport
{
public:
    static constexpr Tipo TipoOggetto = Tipo::Immagine;
    explicit ImmagineReport(const QString &nome) : OggettoReport(TipoOggetto, nome) { }

    // Copies the picture; it is drawn scaled to fit the object, proportions kept, centred.
    void SetPicture(const QImage &immagine) { m_immagine = immagine; }
    const QImage &Picture() const { return m_immagine; }
    QColor coloreCornice; // invalid: no frame

private:
    QImage m_immagine;
};

class FormaReport final : public OggettoReport
{
public:
    static constexpr Tipo TipoOggetto = Tipo::Forma;
    explicit FormaReport(const QString &nome) : OggettoReport(TipoOggetto, nome) { }
    QColor riempimento; // invalid: none
    QColor coloreBordo; // invalid: none
    double spessoreBordo = 1.0;
};

class BandaReport final : public OggettoReport
{
public:
    static constexpr Tipo TipoOggetto = Tipo::Banda;
    enum class Genere { Titolo, Dati, Piede };

    BandaReport(const QString &nome, Genere genere) : OggettoReport(TipoOggetto, nome), genere(genere) { }

    Genere genere;
    bool divisibile = false; // may split across pages
    int righeDati = 1; // times a data band is printed
    std::vector<std::unique_ptr<OggettoReport>> oggetti;
};

class PaginaReport final : public OggettoReport
{
public:
    static constexpr Tipo TipoOggetto = Tipo::Pagina;
    explicit PaginaReport(const QString &nome) : OggettoReport(TipoOggetto, nome) { }

    QPageSize formato = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    QMarginsF margini {10, 10, 10, 10}; // millimetres
    // Bands in printing order: the title on the first page only, data bands, and footers after
    // the data band before them.
    std::vector<std::unique_ptr<BandaReport>> bande;
    // Objects standing at fixed places on every page.
    std::vector<std::unique_ptr<OggettoReport>> oggetti;
    // Where the bands begin on every page, in units from the top of the printable area: the room
    // above is kept for fixed objects such as a header repeated on each page.
    double altoBande = 0;

    QPageLayout Impaginazione() const;
    // Printable width and height in units.
    QSizeF AreaStampabile() const;
};

class Report
{
public:
    Report();
    ~Report();
    Report(Report &&) noexcept;
    Report &operator=(Report &&) noexcept;

    // Reads a template file (a resource or a file on disk).
    static Report Carica(const QString &percorso);

    QString NomeReport() const { return m_nome; }
    void ImpostaNomeReport(const QString &nome) { m_nome = nome; }
    std::vector<std::unique_ptr<PaginaReport>> &Pagine() { return m_pagine; }

    // The first object of that name, letter case ignored; null when there is none.
    OggettoReport *FindObject(const QString &nome) const;
    // The same, of one kind: null when missing or of another kind.
    template<class T>
    T *FindObject(const QString &nome) const
    {
        OggettoReport *o = FindObject(nome);
        return o && o->tipo() == T::TipoOggetto ? static_cast<T *>(o) : nullptr;
    }
    // The same, throwing ErroreReport when missing or of another kind.
    template<class T>
    T &Richiedi(const QString &nome) const
    {
        if (T *o = FindObject<T>(nome))
            return *o;
        OggettoMancante(nome);
    }

    // Sets the orientation of every page of the template.
    void ImpostaOrientamento(QPageLayout::Orientation orientamento);

    // Lays the pages out from the template as it stands, dropping any earlier result. `momento`
    // is the date that [DATE] prints. The pages laid out are reported to `avanzamento` as they
    // go, page n of a total estimated from the heights of the bands (the last report gives the
    // exact count); once it answers Annullato the work stops, nothing stays prepared and the
    // answer is false.
    bool PrepareReport(
        const QDateTime &momento = QDateTime::currentDateTime(), Avanzamento *avanzamento = nullptr);
    int PaginePreparate() const;
    QPageLayout Impaginazione(int pagina = 0) const;

    // Paints one prepared page; the painter's origin is the top left corner of the printable
    // area and its device's resolution gives the scale.
    void DisegnaPagina(QPainter &pittore, int pagina) const;
    // Paints every prepared page on a printer or PDF writer, `copie` times over; throws
    // ErroreReport when the device refuses.
    void Stampa(QPagedPaintDevice &dispositivo, int copie = 1) const;
    // The same with the pages of `ordine` (0-based indexes), in that order. Each page painted is
    // reported to `avanzamento` (page n of the pages times the copies); once it answers
    // Annullato no further page is begun, `interrompi` is called while the painter is still
    // active (a printer can drop the job there) and the answer is false. The device then holds
    // a part of the document: the caller throws it away.
    bool Stampa(QPagedPaintDevice &dispositivo, int copie, const QList<int> &ordine,
        Avanzamento *avanzamento = nullptr, const std::function<void()> &interrompi = {}) const;

    // The pages to print as a print dialog asks for them: from page `da` to page `a` (counted
    // from 1, both 0 for all pages, kept within the `pagine` pages there are), last page first
    // when `ultimaPerPrima`. 0-based indexes, in printing order.
    static QList<int> OrdinePagine(int pagine, int da, int a, bool ultimaPerPrima);

    struct Elemento;
    struct PaginaPreparata;

private:
    [[noreturn]] static void OggettoMancante(const QString &nome);

    QString m_nome;
    std::vector<std::unique_ptr<PaginaReport>> m_pagine;
    std::vector<PaginaPreparata> m_preparate;
};
