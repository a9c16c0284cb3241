/*
 * Reads one sheet of an xlsx, ods or csv file, chosen by the file's extension, into rows of typed
 * cell values. The two ZIP formats stream their XML parts through VoceZip, which caps the bytes
 * read, and FlussoXml, which feeds the parser in pieces, refuses document type declarations,
 * reports progress and keeps the first failure as the sheet's error. For xlsx the reader takes the
 * workbook's relationships and sheet list first, then the styles and shared texts that cells refer
 * to, then the chosen sheet. ods walks content.xml table by table, and csv decodes the whole file
 * and guesses its separator. Every reader checks the Limiti and drops all rows when it ends with
 * an error.
 */
#include "import/lettorefoglio.h"

#include "common/avanzamento.h"
#include "common/cp1252.h"
#include "common/datatesto.h"
#include "common/numerotesto.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace LettoreFoglio {

Valore Valore::DiTesto(const QString &testo)
{
    Valore v;
    // Empty text is typed Vuoto, so readers that pass every field through DiTesto store no blank
    // cells.
    v.tipo = testo.isEmpty() ? Tipo::Vuoto : Tipo::Testo;
    v.testo = testo;
    return v;
}

Valore Valore::DiNumero(double numero)
{
    Valore v;
    v.tipo = Tipo::Numero;
    v.numero = numero;
    return v;
}

Valore Valore::DiData(const QDate &data)
{
    Valore v;
    v.tipo = Tipo::Data;
    // A date is kept as its Julian day number in `numero`.
    v.numero = double(data.toJulianDay());
    return v;
}

Valore Valore::DiOra(const QTime &ora)
{
    Valore v;
    v.tipo = Tipo::Ora;
    // Seconds since midnight, with milliseconds dropped.
    v.numero = ora.msecsSinceStartOfDay() / 1000;
    return v;
}

QDate Valore::Data() const
{
    if (tipo == Tipo::Data)
        return QDate::fromJulianDay(qint64(numero));
    // DataOra holds the Julian day times 86400 plus the seconds of the day, so integer division
    // gives the day back.
    if (tipo == Tipo::DataOra)
        return QDate::fromJulianDay(qint64(numero) / 86400);
    return {};
}

namespace {

QString TestoOra(qint64 secondi)
{
    // Hours are not wrapped at 24, so 30 elapsed hours show as "30:00"; seconds appear only when
    // not zero, and 30600 gives "08:30".
    const qint64 h = secondi / 3600, m = secondi / 60 % 60, s = secondi % 60;
    QString t = u"%1:%2"_s.arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
    if (s != 0)
        t += u":%1"_s.arg(s, 2, 10, QChar(u'0'));
    return t;
}

} // namespace

QString Valore::Testo() const
{
    switch (tipo) {
    case Tipo::Vuoto:
        return {};
    case Tipo::Testo:
        return testo;
    case Tipo::Numero:
        return ScriviDecimale(numero);
    case Tipo::Booleano:
        return numero != 0 ? u"VERO"_s : u"FALSO"_s;
    case Tipo::Data:
        return ScriviData(Data());
    case Tipo::Ora:
        return TestoOra(qint64(numero));
    case Tipo::DataOra:
        // The time is what is left after whole days.
        return ScriviData(Data()) + u' ' + TestoOra(qint64(numero) % 86400);
    }
    return {};
}

Formato FormatoDi(const QString &percorso)
{
    // Chosen by extension alone; a file whose content is of another kind then fails later as
    // damaged.
    const QString s = QFileInfo(percorso).suffix().toLower();
    if (s == u"xlsx"_s || s == u"xlsm"_s)
        return Formato::Xlsx;
    if (s == u"ods"_s)
        return Formato::Ods;
    if (s == u"csv"_s || s == u"txt"_s)
        return Formato::Csv;
    return Formato::Sconosciuto;
}

QDate DataDaSeriale(qint64 giorno, bool sistema1904)
{
    // In the 1904 system, day 0 is 1 January 1904.
    if (sistema1904)
        return QDate(1904, 1, 1).addDays(giorno);
    // Day 60 is the 29 February 1900 the first spreadsheets counted by mistake.
    if (giorno == 60)
        return {};
    // Below 60, day 1 is 1 January 1900 (1899-12-31 plus one). From 61 the base moves back a day
    // to skip the missing 29 February, so day 61 is 1 March 1900.
    if (giorno < 60)
        return QDate(1899, 12, 31).addDays(giorno);
    return QDate(1899, 12, 30).addDays(giorno);
}

int TipoFormato(int numFmtId, const QString &codice)
{
    // Fixed ids give 1 for a date, 2 for a time and 3 for both (22). An id under 164 that is not
    // listed, or one without a code, gives 0.
    if ((numFmtId >= 14 && numFmtId <= 17) || (numFmtId >= 27 && numFmtId <= 31)
        || (numFmtId >= 34 && numFmtId <= 36) || (numFmtId >= 50 && numFmtId <= 58))
        return 1;
    if ((numFmtId >= 18 && numFmtId <= 21) || (numFmtId >= 45 && numFmtId <= 47) || numFmtId == 32
        || numFmtId == 33)
        return 2;
    if (numFmtId == 22)
        return 3;
    if (numFmtId < 164 || codice.isEmpty())
        return 0;
    // The first section of a custom code, without its quoted texts, escaped characters and
    // bracketed colours and locales; an elapsed time ([h], [mm]) counts as a time.
    bool data = false, ora = false, minuti = false;
    // Stops at the first ';', so only the first section of the code is looked at.
    for (qsizetype i = 0; i < codice.size(); ++i) {
        const QChar c = codice.at(i);
        if (c == u';')
            break;
        if (c == u'"') {
            // Jumps to the closing quote, and the loop's increment steps past it; an unclosed
            // quote ends the scan.
            i = codice.indexOf(u'"', i + 1);
            if (i < 0)
                break;
            continue;
        }
        // The character after a backslash, underscore or asterisk is taken literally and skipped.
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            const qsizetype fine = codice.indexOf(u']', i);
            if (fine < 0)
                break;
            const QString dentro = codice.mid(i + 1, fine - i - 1).toLower();
            // A bracket holding only h, only m or only s, such as [h] or [mm], is an elapsed time;
            // any other bracket content is ignored.
            if (!dentro.isEmpty() && (dentro.at(0) == u'h' || dentro.at(0) == u'm' || dentro.at(0) == u's')
                && dentro.count(dentro.at(0)) == dentro.size())
                ora = true;
            i = fine;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'd':
        case u'y':
            data = true;
            break;
        case u'h':
        case u's':
            ora = true;
            break;
        // An 'm' is a month beside d or y and minutes beside h or s; which one it is gets settled
        // after the loop.
        case u'm':
            minuti = true;
            break;
        default:
            break;
        }
    }
    if (codice.startsWith(u"general"_s, Qt::CaseInsensitive))
        return 0;
    // So "dd/mm/yyyy" gives 1, "hh:mm" gives 2, "dd/mm/yyyy hh:mm" gives 3, and a lone "mm" gives
    // 1 by this rule.
    if (minuti && !data && !ora)
        data = true; // "mmm yyyy" has a y; a bare "mm" is a month
    return (data ? 1 : 0) | (ora ? 2 : 0);
}

namespace {

const QString kNonFoglio = u"Il file non è un foglio di calcolo che il programma sa leggere: "
                           u"sono ammessi file Excel (.xlsx), LibreOffice (.ods) e CSV (.csv)."_s;

QString Danneggiato(const QString &tipo)
{
    return u"Il file non è %1: forse è danneggiato, o ha l'estensione di un altro tipo di file."_s.arg(tipo);
}

QString TroppoGrande()
{
    return u"Il file si espande oltre i limiti ammessi (forse è un file costruito per bloccare il "
           u"programma): "
           u"non può essere letto."_s;
}

QString Dtd()
{
    return u"Il file contiene una dichiarazione di tipo di documento (DTD) o entità XML, che un foglio di "
           u"calcolo non usa: per sicurezza non viene letto."_s;
}

QString TroppeRighe(const Limiti &l)
{
    return u"Il foglio ha più di %1 righe: dividerlo in più file e importarli uno alla volta."_s.arg(
        QLocale(QLocale::Italian).toString(l.righe));
}

QString TroppeColonne(const Limiti &l)
{
    return u"Il foglio ha più di %1 colonne: non può essere importato."_s.arg(l.colonne);
}

QString NomeColonna(int c)
{
    QString s;
    // Column letters from a 0-based index, in base 26 with no zero digit: 0 gives A, 25 gives Z
    // and 26 gives AA.
    for (++c; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

QString CellaLunga(const Limiti &l, int riga, int colonna)
{
    // Row 0 marks a text not tied to one cell, such as an xlsx shared text.
    if (riga <= 0)
        return u"Un testo del file contiene più di %1 caratteri, più di quanti ne tenga un foglio di "
               u"calcolo: "
               u"il file non può essere importato."_s.arg(
                   QLocale(QLocale::Italian).toString(l.caratteriCella));
    return u"La cella %1%2 contiene più di %3 caratteri, più di quanti ne tenga un foglio di calcolo: "
           u"il file non può essere importato."_s.arg(NomeColonna(colonna))
               .arg(riga)
               .arg(QLocale(QLocale::Italian).toString(l.caratteriCella));
}

QString Annullata()
{
    return u"Lettura annullata."_s;
}

// ---- ZIP ----------------------------------------------------------------------------------

struct ChiudiZip
{
    // zip_discard closes the archive without writing anything back.
    void operator()(zip_t *z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ChiudiZip>;

struct ChiudiVoce
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// One part of a workbook read in pieces, never past `massimo` bytes whatever the ZIP claims.
class VoceZip
{
public:
    // A missing entry leaves Trovata false. A declared size over `massimo` sets Troppo without
    // opening. Only otherwise is the entry opened.
    VoceZip(zip_t *za, const QString &nome, qint64 massimo) : m_massimo(massimo)
    {
        const QByteArray n = nome.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(za, n.constData(), 0, &st) != 0)
            return;
        m_trovata = true;
        if ((st.valid & ZIP_STAT_SIZE) && qint64(st.size) > massimo) {
            m_troppo = true;
            return;
        }
        // Totale stays 0 when the archive gives no size, and progress then uses the bytes read as
        // the total.
        if (st.valid & ZIP_STAT_SIZE)
            m_totale = qint64(st.size);
        m_file.reset(zip_fopen(za, n.constData(), 0));
    }

    bool Trovata() const { return m_trovata; }
    bool Aperta() const { return m_file != nullptr; }
    bool Troppo() const { return m_troppo; }
    bool Errore() const { return m_errore; }
    qint64 Letti() const { return m_letti; }
    qint64 Totale() const { return m_totale; }

    // The next piece; empty at the end or on a failure (Troppo, Errore).
    QByteArray Pezzo()
    {
        if (!m_file || m_troppo || m_errore)
            return {};
        // Reads at most 256 KiB at a time into a buffer that is then shrunk to what arrived.
        QByteArray b(256 * 1024, Qt::Uninitialized);
        const zip_int64_t n = zip_fread(m_file.get(), b.data(), zip_uint64_t(b.size()));
        if (n < 0) {
            m_errore = true;
            return {};
        }
        m_letti += n;
        // The running count is checked after each piece, so a size the ZIP understates still
        // cannot make the read grow past `massimo`.
        if (m_letti > m_massimo) {
            m_troppo = true;
            return {};
        }
        // A read of 0 bytes returns an empty piece, which callers take as the end.
        b.truncate(qsizetype(n));
        return b;
    }

private:
    std::unique_ptr<zip_file_t, ChiudiVoce> m_file;
    qint64 m_massimo;
    qint64 m_letti = 0;
    qint64 m_totale = 0;
    bool m_trovata = false;
    bool m_troppo = false;
    bool m_errore = false;
};

// The XML of one part, fed in pieces. Prossimo() answers false at the end of the document or at
// the first failure, which Errore() then tells; a document type declaration is a failure.
class FlussoXml
{
public:
    FlussoXml(VoceZip &voce, QString nonValido, const Limiti &limiti, Avanzamento *avanzamento)
        : m_voce(voce), m_nonValido(std::move(nonValido)), m_limiti(limiti), m_avanzamento(avanzamento)
    {
        // Namespace processing fills namespaceUri, which the ods reader and the xlsx sheet-id
        // lookup rely on.
        x.setNamespaceProcessing(true);
    }

    QXmlStreamReader x;

    bool Prossimo()
    {
        // An error is final: once it is set, every later call answers false.
        if (!m_errore.isEmpty())
            return false;
        for (;;) {
            const QXmlStreamReader::TokenType t = x.readNext();
            // Any document type declaration or entity reference stops the read.
            if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) {
                m_errore = Dtd();
                return false;
            }
            if (t == QXmlStreamReader::EndDocument)
                return false;
            if (t != QXmlStreamReader::Invalid)
                return true;
            // Only running out of data can be recovered from, and only while the entry may still
            // hold more. Any other parse error, or running out after the end, makes the part
            // invalid.
            if (x.error() != QXmlStreamReader::PrematureEndOfDocumentError || m_finito) {
                m_errore = m_nonValido;
                return false;
            }
            const QByteArray b = m_voce.Pezzo();
            if (m_voce.Troppo()) {
                m_errore = TroppoGrande();
                return false;
            }
            if (m_voce.Errore()) {
                m_errore = m_nonValido;
                return false;
            }
            // Progress goes out once per piece. The total is the declared size, or the bytes read
            // when the size is unknown or exceeded. A false answer means cancellation.
            if (m_avanzamento
                && !Avanzamento::Passo(
                    m_avanzamento, m_voce.Letti(), std::max(m_voce.Totale(), m_voce.Letti()))) {
                m_errore = Annullata();
                m_annullato = true;
                return false;
            }
            // An empty piece marks the end. If the document is still incomplete, the next readNext
            // fails for lack of data and, with m_finito set, the part is judged invalid.
            if (b.isEmpty())
                m_finito = true;
            else
                x.addData(b);
        }
    }

    // The text of the current element and of the elements inside it, stopping at its end;
    // `conta` tells which inner elements count (false skips their text).
    template<typename Filtro>
    bool TestoDentro(QString &testo, int riga, int colonna, Filtro conta)
    {
        // profondita counts the elements open from the current one. escluso is the depth of the
        // first element that `conta` refused, and text is ignored until that element closes.
        int profondita = 1;
        int escluso = 0;
        while (Prossimo()) {
            if (x.isStartElement()) {
                ++profondita;
                if (escluso == 0 && !conta(x.name()))
                    escluso = profondita;
            } else if (x.isEndElement()) {
                if (escluso == profondita)
                    escluso = 0;
                if (--profondita == 0)
                    return true;
            } else if (x.isCharacters() && escluso == 0) {
                testo += x.text();
                // Checked after each append; riga and colonna serve only the message.
                if (testo.size() > m_limiti.caratteriCella) {
                    Fallisci(CellaLunga(m_limiti, riga, colonna));
                    return false;
                }
            }
        }
        // Running out of tokens before the closing tag means a truncated part, unless another
        // error was recorded first.
        if (m_errore.isEmpty())
            m_errore = m_nonValido;
        return false;
    }

    // Skips to the end of the current element.
    bool Salta()
    {
        int profondita = 1;
        while (Prossimo()) {
            if (x.isStartElement())
                ++profondita;
            else if (x.isEndElement() && --profondita == 0)
                return true;
        }
        if (m_errore.isEmpty())
            m_errore = m_nonValido;
        return false;
    }

    void Fallisci(const QString &motivo)
    {
        // The first failure wins, so a later and vaguer error cannot hide its cause.
        if (m_errore.isEmpty())
            m_errore = motivo;
    }
    const QString &Errore() const { return m_errore; }
    bool Annullato() const { return m_annullato; }

private:
    VoceZip &m_voce;
    QString m_nonValido;
    const Limiti &m_limiti;
    Avanzamento *m_avanzamento;
    QString m_errore;
    bool m_finito = false;
    bool m_annullato = false;
};

Zip ApriZip(const QString &percorso, const Limiti &limiti, const QString &tipo, QString &errore)
{
    int codice = 0;
    // ZIP_CHECKCONS asks libzip for consistency checks on opening. The three codes that mean the
    // file could not be reached get their own message; any other code means the file is not a
    // valid ZIP of this type.
    zip_t *za = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codice);
    if (!za) {
        errore = codice == ZIP_ER_NOENT || codice == ZIP_ER_OPEN || codice == ZIP_ER_READ
            ? u"Il file non può essere aperto: verificare che esista e di avere il permesso di leggerlo."_s
            : Danneggiato(tipo);
        return {};
    }
    Zip z(za);
    // An entry count above vociZip is treated like an oversized file.
    if (zip_get_num_entries(za, 0) > limiti.vociZip) {
        errore = TroppoGrande();
        return {};
    }
    return z;
}

QStringView Attributo(const QXmlStreamReader &x, QStringView nome)
{
    // Matches the local name in any namespace; the first attribute with that name wins.
    for (const QXmlStreamAttribute &a : x.attributes()) {
        if (a.name() == nome)
            return a.value();
    }
    return {};
}

QStringView Attributo(const QXmlStreamReader &x, QStringView spazio, QStringView nome)
{
    for (const QXmlStreamAttribute &a : x.attributes()) {
        if (a.name() == nome && a.namespaceUri() == spazio)
            return a.value();
    }
    return {};
}

// ---- xlsx ---------------------------------------------------------------------------------

const QString kTipoExcel = u"una cartella di lavoro Excel valida"_s;

struct Cartella
{
    // nomi and parti run in parallel, one pair per sheet in workbook order; the shared-text and
    // style parts stay empty when the workbook names none.
    QStringList nomi;
    QStringList parti; // the sheet's part in the ZIP, for each name
    QString testiCondivisi;
    QString stili;
    bool sistema1904 = false;
};

QString Parte(const QString &obiettivo)
{
    // A target starting with '/' is relative to the ZIP root; any other target is relative to xl/.
    if (obiettivo.startsWith(u'/'))
        return obiettivo.mid(1);
    QString p = u"xl/"_s + obiettivo;
    // "../" inside xl/ (rare) is resolved by hand; libzip looks names up as they are.
    while (p.contains(u"/../"_s)) {
        // Each "/../" removes the folder before it, so "xl/worksheets/../sheet1.xml" becomes
        // "xl/sheet1.xml".
        const qsizetype i = p.indexOf(u"/../"_s);
        const qsizetype j = p.lastIndexOf(u'/', i - 1);
        p = p.left(j < 0 ? 0 : j + 1) + p.mid(i + 4);
    }
    return p;
}

bool LeggiCartella(zip_t *za, Cartella &c, const Limiti &limiti, QString &errore)
{
    // Maps each relationship id to its part. It is filled before workbook.xml is read, because
    // each sheet names its part only by id.
    QHash<QString, QString> relazioni;
    {
        // The inner scope closes this entry and its reader before the next entry is opened.
        VoceZip voce(za, u"xl/_rels/workbook.xml.rels"_s, limiti.piccola);
        if (!voce.Aperta()) {
            errore = voce.Troppo() ? TroppoGrande() : Danneggiato(kTipoExcel);
            return false;
        }
        FlussoXml f(voce, Danneggiato(kTipoExcel), limiti, nullptr);
        while (f.Prossimo()) {
            if (f.x.isStartElement() && f.x.name() == u"Relationship") {
                const QString id = Attributo(f.x, u"Id").toString();
                const QString tipo = Attributo(f.x, u"Type").toString();
                const QString obiettivo = Attributo(f.x, u"Target").toString();
                relazioni.insert(id, Parte(obiettivo));
                // Shared texts and styles are found by how the relationship type ends, whatever
                // their part is called.
                if (tipo.endsWith(u"/sharedStrings"_s))
                    c.testiCondivisi = Parte(obiettivo);
                else if (tipo.endsWith(u"/styles"_s))
                    c.stili = Parte(obiettivo);
            }
        }
        if (!f.Errore().isEmpty()) {
            errore = f.Errore();
            return false;
        }
    }
    VoceZip voce(za, u"xl/workbook.xml"_s, limiti.piccola);
    if (!voce.Aperta()) {
        errore = voce.Troppo() ? TroppoGrande() : Danneggiato(kTipoExcel);
        return false;
    }
    FlussoXml f(voce, Danneggiato(kTipoExcel), limiti, nullptr);
    while (f.Prossimo()) {
        if (!f.x.isStartElement())
            continue;
        if (f.x.name() == u"workbookPr") {
            const QStringView d = Attributo(f.x, u"date1904");
            // The 1904 flag changes how every date serial of the sheet is converted.
            c.sistema1904 = d == u"1" || d == u"true";
        } else if (f.x.name() == u"sheet") {
            // The relationship's id, whichever namespace (transitional or strict) names it.
            QString id;
            for (const QXmlStreamAttribute &a : f.x.attributes()) {
                if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                    id = a.value().toString();
            }
            // A sheet id without a relationship marks the whole workbook as damaged.
            if (!relazioni.contains(id)) {
                errore = Danneggiato(kTipoExcel);
                return false;
            }
            c.nomi.append(Attributo(f.x, u"name").toString());
            c.parti.append(relazioni.value(id));
        }
    }
    if (!f.Errore().isEmpty()) {
        errore = f.Errore();
        return false;
    }
    if (c.nomi.isEmpty()) {
        errore = u"La cartella di lavoro non contiene fogli."_s;
        return false;
    }
    return true;
}

bool LeggiTestiCondivisi(zip_t *za, const QString &parte, QStringList &testi, const Limiti &limiti,
    QString &errore, Avanzamento *avanzamento)
{
    // A workbook without shared texts is accepted; any cell that then refers to one fails as
    // damaged.
    if (parte.isEmpty())
        return true;
    VoceZip voce(za, parte, limiti.parte);
    if (!voce.Trovata())
        return true;
    if (!voce.Aperta()) {
        errore = voce.Troppo() ? TroppoGrande() : Danneggiato(kTipoExcel);
        return false;
    }
    FlussoXml f(voce, Danneggiato(kTipoExcel), limiti, avanzamento);
    while (f.Prossimo()) {
        // Each si is one entry, and its position in `testi` is the index that cells of type s
        // give.
        if (f.x.isStartElement() && f.x.name() == u"si") {
            QString t;
            // Phonetic runs (rPh) are a reading aid, not the text.
            if (!f.TestoDentro(t, 0, 0, [](QStringView n) { return n != u"rPh"; }))
                break;
            testi.append(t);
        }
    }
    errore = f.Errore();
    return errore.isEmpty();
}

// For each cell style, whether its number format shows a date or a time (TipoFormato).
bool LeggiStili(zip_t *za, const QString &parte, QList<quint8> &tipi, const Limiti &limiti, QString &errore)
{
    if (parte.isEmpty())
        return true;
    VoceZip voce(za, parte, limiti.piccola);
    if (!voce.Trovata())
        return true;
    if (!voce.Aperta()) {
        errore = voce.Troppo() ? TroppoGrande() : Danneggiato(kTipoExcel);
        return false;
    }
    FlussoXml f(voce, Danneggiato(kTipoExcel), limiti, nullptr);
    // Maps numFmtId to custom code, using the numFmt elements met before each xf. An xf's position
    // in `tipi` is the style index `s` that cells carry.
    QHash<int, QString> codici;
    bool inCellXfs = false;
    while (f.Prossimo()) {
        if (f.x.isStartElement()) {
            if (f.x.name() == u"numFmt") {
                codici.insert(Attributo(f.x, u"numFmtId").toInt(), Attributo(f.x, u"formatCode").toString());
            } else if (f.x.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && f.x.name() == u"xf") {
                const int id = Attributo(f.x, u"numFmtId").toInt();
                tipi.append(quint8(TipoFormato(id, codici.value(id))));
            }
        } else if (f.x.isEndElement() && f.x.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    errore = f.Errore();
    return errore.isEmpty();
}

// "AB12" -> column 27 (0-based) and row 12; false when the reference does not read.
bool Riferimento(QStringView r, int &colonna, int &riga)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < r.size() && r.at(i) >= u'A' && r.at(i) <= u'Z') {
        c = c * 26 + (r.at(i).unicode() - u'A' + 1);
        // Column letters must be upper case. The bounds on letters and digits stop an overlong
        // reference from overflowing before the real limits are checked.
        if (c > 1 << 20)
            return false;
        ++i;
    }
    if (i == 0)
        return false;
    qint64 n = 0;
    const qsizetype cifre = i;
    while (i < r.size() && r.at(i) >= u'0' && r.at(i) <= u'9') {
        n = n * 10 + (r.at(i).unicode() - u'0');
        if (n > 1 << 24)
            return false;
        ++i;
    }
    // Fails when no digits follow the letters or when anything follows the digits.
    if (i != r.size() || i == cifre)
        return false;
    colonna = int(c - 1);
    riga = int(n);
    return true;
}

Valore NumeroConStile(double numero, int tipo, bool sistema1904)
{
    // Only a finite, non-negative number within range that carries a date or time style is
    // converted; anything else stays a number.
    if (tipo == 0 || !std::isfinite(numero) || numero < 0 || numero > 2958465.0)
        return Valore::DiNumero(numero);
    const qint64 giorno = qint64(std::floor(numero));
    // The fraction of a day is rounded to whole seconds, and a round-up to 86400 carries into the
    // next day, so 1.9999999 gives day 2, second 0.
    const qint64 secondi = qint64(std::llround((numero - double(giorno)) * 86400.0));
    const qint64 g = giorno + secondi / 86400;
    const qint64 s = secondi % 86400;
    // A time style drops the day, so 0.5 and 45000.5 both give 12:00.
    if (tipo == 2) {
        Valore v;
        v.tipo = Valore::Tipo::Ora;
        v.numero = double(s);
        return v;
    }
    // A serial of 0 or below has no date in the 1900 system and stays a number.
    if (g < 1 && !sistema1904)
        return Valore::DiNumero(numero);
    const QDate d = DataDaSeriale(g, sistema1904);
    // DataDaSeriale gives no date only for serial 60, which is kept as the text of the day it was
    // counted as.
    if (!d.isValid())
        return Valore::DiTesto(u"29/02/1900"_s);
    // A date style, or a date-time style at midnight, gives a plain date; 45000.5 under a
    // date-time style gives a DataOra.
    if (tipo == 1 || s == 0)
        return Valore::DiData(d);
    Valore v;
    v.tipo = Valore::Tipo::DataOra;
    v.numero = double(d.toJulianDay() * 86400 + s);
    return v;
}

void Metti(Riga &riga, int colonna, Valore v)
{
    // Values that report Vuoto are never stored, so a row's celle ends at its last stored cell.
    if (v.Vuoto())
        return;
    // Gaps before the column are filled with default values.
    while (riga.celle.size() < colonna)
        riga.celle.append(Valore());
    if (riga.celle.size() == colonna)
        riga.celle.append(std::move(v));
    else
        riga.celle[colonna] = std::move(v);
}

Foglio LeggiXlsx(const QString &percorso, int indice, Avanzamento *avanzamento, const Limiti &limiti)
{
    Foglio foglio;
    Zip z = ApriZip(percorso, limiti, kTipoExcel, foglio.errore);
    if (!z)
        return foglio;
    Cartella c;
    if (!LeggiCartella(z.get(), c, limiti, foglio.errore))
        return foglio;
    if (indice < 0 || indice >= c.nomi.size()) {
        foglio.errore = u"Il foglio scelto non esiste nella cartella di lavoro."_s;
        return foglio;
    }
    foglio.nome = c.nomi.at(indice);
    QStringList testi;
    QList<quint8> stili;
    // Styles come before shared texts, and both before the sheet, because cells need both tables.
    // A cancellation during the shared texts is recognised by its message.
    if (!LeggiStili(z.get(), c.stili, stili, limiti, foglio.errore)
        || !LeggiTestiCondivisi(z.get(), c.testiCondivisi, testi, limiti, foglio.errore, avanzamento)) {
        foglio.annullato = foglio.errore == Annullata();
        return foglio;
    }

    VoceZip voce(z.get(), c.parti.at(indice), limiti.parte);
    if (!voce.Aperta()) {
        foglio.errore = voce.Troppo() ? TroppoGrande() : Danneggiato(kTipoExcel);
        return foglio;
    }
    FlussoXml f(voce, Danneggiato(kTipoExcel), limiti, avanzamento);
    Riga riga;
    int numeroRiga = 0;
    int colonna = -1;
    bool inDati = false;
    while (f.Prossimo()) {
        QXmlStreamReader &x = f.x;
        if (x.isEndElement()) {
            if (x.name() == u"sheetData")
                inDati = false;
            // A row is kept at its end tag, and only if a cell was stored; the row limit is
            // checked before each append.
            if (inDati && x.name() == u"row" && !riga.celle.isEmpty()) {
                if (foglio.righe.size() >= limiti.righe) {
                    f.Fallisci(TroppeRighe(limiti));
                    break;
                }
                foglio.righe.append(std::move(riga));
                riga = Riga();
            }
            continue;
        }
        if (!x.isStartElement())
            continue;
        const QStringView nome = x.name();
        if (nome == u"sheetData") {
            inDati = true;
        } else if (inDati && nome == u"row") {
            const int r = Attributo(x, u"r").toInt();
            // The r attribute is used when it moves forward, otherwise the next number, so row
            // numbers only grow even when r is missing.
            numeroRiga = r > numeroRiga ? r : numeroRiga + 1;
            riga = Riga();
            riga.numero = numeroRiga;
            colonna = -1;
        } else if (inDati && nome == u"c") {
            // Without a reference, the cell goes in the column after the previous one.
            int col = colonna + 1, rr = numeroRiga;
            const QStringView ref = Attributo(x, u"r");
            if (!ref.isEmpty() && !Riferimento(ref, col, rr)) {
                f.Fallisci(Danneggiato(kTipoExcel));
                break;
            }
            colonna = col;
            if (colonna >= limiti.colonne) {
                f.Fallisci(TroppeColonne(limiti));
                break;
            }
            const QString tipo = Attributo(x, u"t").toString();
            const int stile = Attributo(x, u"s").toInt();
            // The value, the inline text, and the formula (whose text is not wanted).
            QString v, inLinea;
            bool haInLinea = false;
            int profondita = 1;
            // Reads the cell's children. v and is are collected, and anything else, such as a
            // formula, is skipped whole. TestoDentro and Salta consume their element's end, so
            // only the cell's own end lowers profondita.
            while (profondita > 0 && f.Prossimo()) {
                if (x.isStartElement()) {
                    if (x.name() == u"v") {
                        if (!f.TestoDentro(v, numeroRiga, colonna, [](QStringView) { return true; }))
                            break;
                    } else if (x.name() == u"is") {
                        haInLinea = true;
                        if (!f.TestoDentro(
                                inLinea, numeroRiga, colonna, [](QStringView n) { return n != u"rPh"; }))
                            break;
                    } else if (!f.Salta()) {
                        break;
                    }
                } else if (x.isEndElement()) {
                    --profondita;
                }
            }
            if (!f.Errore().isEmpty())
                break;
            Valore valore;
            // t="s" is an index into the shared texts; a value out of range or not a number marks
            // the file as damaged.
            if (tipo == u"s") {
                bool ok = false;
                const int i = v.toInt(&ok);
                if (!ok || i < 0 || i >= testi.size()) {
                    f.Fallisci(Danneggiato(kTipoExcel));
                    break;
                }
                valore = Valore::DiTesto(testi.at(i));
            } else if (tipo == u"inlineStr" || haInLinea) {
                valore = Valore::DiTesto(inLinea);
            } else if (tipo == u"str" || tipo == u"e") {
                valore = Valore::DiTesto(v);
            } else if (tipo == u"b") {
                valore.tipo = Valore::Tipo::Booleano;
                // Any text other than "1" is false.
                valore.numero = v.trimmed() == u"1"_s ? 1 : 0;
            } else if (tipo == u"d") {
                // t="d" holds an ISO date or date-time. Only the date is kept, and text that does
                // not parse stays as text.
                const QDateTime dt = QDateTime::fromString(v, Qt::ISODate);
                const QDate d = dt.isValid() ? dt.date() : QDate::fromString(v, Qt::ISODate);
                valore = d.isValid() ? Valore::DiData(d) : Valore::DiTesto(v);
            } else if (!v.isEmpty()) {
                bool ok = false;
                const double n = v.toDouble(&ok);
                if (!ok) {
                    f.Fallisci(Danneggiato(kTipoExcel));
                    break;
                }
                valore = NumeroConStile(
                    n, stile >= 0 && stile < stili.size() ? stili.at(stile) : 0, c.sistema1904);
            }
            Metti(riga, colonna, std::move(valore));
        }
    }
    foglio.errore = f.Errore();
    foglio.annullato = f.Annullato();
    // Any error, cancellation included, discards the rows read so far.
    if (!foglio.Letto())
        foglio.righe.clear();
    return foglio;
}

// ---- ods ----------------------------------------------------------------------------------

const QString kTable = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0"_s;
const QString kOffice = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0"_s;
const QString kText = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0"_s;
const QString kTipoOds = u"un foglio di calcolo LibreOffice valido"_s;

// "PT08H30M00S" -> seconds.
std::optional<qint64> Durata(QStringView d)
{
    // Only the time part of an ISO duration is read: "PT08H30M00S" gives 8×3600 + 30×60 = 30600.
    // Hours and minutes drop their fractions, while seconds are rounded.
    if (!d.startsWith(u"PT"))
        return std::nullopt;
    qint64 totale = 0;
    double numero = 0;
    QString cifre;
    for (qsizetype i = 2; i < d.size(); ++i) {
        const QChar c = d.at(i);
        if (c.isDigit() || c == u'.') {
            cifre += c;
            continue;
        }
        // A unit letter with no digits before it, or any letter other than H, M and S, makes the
        // text unreadable.
        bool ok = false;
        numero = cifre.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        cifre.clear();
        if (c == u'H')
            totale += qint64(numero) * 3600;
        else if (c == u'M')
            totale += qint64(numero) * 60;
        else if (c == u'S')
            totale += qint64(std::llround(numero));
        else
            return std::nullopt;
    }
    return totale;
}

// The text of a text:p, with its spaces (text:s), tabs and line breaks.
bool TestoParagrafo(FlussoXml &f, QString &testo, int riga, int colonna, const Limiti &limiti)
{
    QXmlStreamReader &x = f.x;
    int profondita = 1;
    while (f.Prossimo()) {
        if (x.isStartElement()) {
            ++profondita;
            if (x.namespaceUri() == kText) {
                if (x.name() == u"s") {
                    // text:s stands for c spaces, at least one. The limit is checked before the
                    // spaces are made, so a huge c cannot build a huge string.
                    const int n = std::max(1, Attributo(x, kText, u"c").toInt());
                    if (testo.size() + n > limiti.caratteriCella) {
                        f.Fallisci(CellaLunga(limiti, riga, colonna));
                        return false;
                    }
                    testo += QString(n, u' ');
                } else if (x.name() == u"tab") {
                    testo += u'\t';
                } else if (x.name() == u"line-break") {
                    testo += u'\n';
                }
            }
            // office:annotation is a comment attached to the cell. Salta consumes its end, so the
            // depth raised above is taken back here.
            if (x.namespaceUri() == kOffice && x.name() == u"annotation") {
                if (!f.Salta())
                    return false;
                --profondita;
            }
        } else if (x.isEndElement()) {
            if (--profondita == 0)
                return true;
        } else if (x.isCharacters()) {
            testo += x.text();
        }
        if (testo.size() > limiti.caratteriCella) {
            f.Fallisci(CellaLunga(limiti, riga, colonna));
            return false;
        }
    }
    return false;
}

std::optional<Valore> CellaOds(FlussoXml &f, int riga, int colonna, const Limiti &limiti)
{
    QXmlStreamReader &x = f.x;
    // The typed value lives in attributes of the cell's start tag, read before the loop moves the
    // reader on.
    const QString tipo = Attributo(x, kOffice, u"value-type").toString();
    const QString valore = Attributo(x, kOffice, u"value").toString();
    const QString data = Attributo(x, kOffice, u"date-value").toString();
    const QString ora = Attributo(x, kOffice, u"time-value").toString();
    const QString vero = Attributo(x, kOffice, u"boolean-value").toString();
    QString testo;
    bool primo = true;
    int profondita = 1;
    while (profondita > 0 && f.Prossimo()) {
        if (x.isStartElement()) {
            if (x.namespaceUri() == kText && x.name() == u"p") {
                // Several text:p paragraphs are joined by line breaks.
                if (!primo)
                    testo += u'\n';
                primo = false;
                if (!TestoParagrafo(f, testo, riga, colonna, limiti))
                    return std::nullopt;
            } else if (!f.Salta()) {
                return std::nullopt;
            }
        } else if (x.isEndElement()) {
            --profondita;
        }
    }
    if (!f.Errore().isEmpty())
        return std::nullopt;
    // Number types use office:value, with the shown text as the fallback when it does not parse.
    if (tipo == u"float"_s || tipo == u"percentage"_s || tipo == u"currency"_s) {
        bool ok = false;
        const double n = valore.toDouble(&ok);
        return ok ? Valore::DiNumero(n) : Valore::DiTesto(testo);
    }
    if (tipo == u"date"_s) {
        const QDateTime dt = QDateTime::fromString(data, Qt::ISODate);
        // A date-value longer than a plain date, whose time is not midnight, becomes DataOra;
        // otherwise its first 10 characters are read as a date.
        if (data.size() > 10 && dt.isValid() && dt.time() != QTime(0, 0)) {
            Valore v;
            v.tipo = Valore::Tipo::DataOra;
            v.numero = double(dt.date().toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000);
            return v;
        }
        const QDate d = QDate::fromString(data.left(10), Qt::ISODate);
        return d.isValid() ? Valore::DiData(d) : Valore::DiTesto(testo);
    }
    if (tipo == u"time"_s) {
        const std::optional<qint64> s = Durata(ora);
        if (!s)
            return Valore::DiTesto(testo);
        Valore v;
        v.tipo = Valore::Tipo::Ora;
        // Durations of a day or more keep only the time of day.
        v.numero = double(*s % 86400);
        return v;
    }
    if (tipo == u"boolean"_s) {
        Valore v;
        v.tipo = Valore::Tipo::Booleano;
        v.numero = vero == u"true"_s ? 1 : 0;
        return v;
    }
    // A string cell, or one with no type, gives its shown text.
    return Valore::DiTesto(testo);
}

// Reads content.xml: the names of the tables, and the rows of table `indice` (none when < 0).
Foglio LeggiOdsIn(
    const QString &percorso, int indice, QStringList *nomi, Avanzamento *avanzamento, const Limiti &limiti)
{
    Foglio foglio;
    Zip z = ApriZip(percorso, limiti, kTipoOds, foglio.errore);
    if (!z)
        return foglio;
    VoceZip voce(z.get(), u"content.xml"_s, limiti.parte);
    if (!voce.Aperta()) {
        foglio.errore = voce.Troppo() ? TroppoGrande() : Danneggiato(kTipoOds);
        return foglio;
    }
    FlussoXml f(voce, Danneggiato(kTipoOds), limiti, avanzamento);
    QXmlStreamReader &x = f.x;
    int tabella = -1;
    bool trovata = false;
    int numeroRiga = 0;
    while (f.Prossimo()) {
        if (!x.isStartElement() || x.namespaceUri() != kTable || x.name() != u"table")
            continue;
        // Every table:table raises the index, whether or not it is the one wanted.
        ++tabella;
        const QString nome = Attributo(x, kTable, u"name").toString();
        if (nomi)
            nomi->append(nome);
        // Other tables are skipped whole; with `nomi` the walk still lists every name.
        if (tabella != indice) {
            if (!f.Salta())
                break;
            continue;
        }
        trovata = true;
        foglio.nome = nome;
        // Rows and cells, with their repeats; empty rows and the empty tail of a row are never
        // made, so the millions of blank rows a sheet declares cost nothing.
        int profondita = 1;
        while (profondita > 0 && f.Prossimo()) {
            if (x.isEndElement()) {
                --profondita;
                continue;
            }
            if (!x.isStartElement())
                continue;
            // Row containers raise the depth so that their rows are read as if they were direct
            // children; anything else is skipped.
            if (x.namespaceUri() != kTable || x.name() != u"table-row") {
                // Column definitions, header-row groups and the like hold rows too.
                if (x.namespaceUri() == kTable
                    && (x.name() == u"table-header-rows" || x.name() == u"table-rows"
                        || x.name() == u"table-row-group")) {
                    ++profondita;
                } else if (!f.Salta()) {
                    break;
                }
                continue;
            }
            // A missing or zero repeat counts as one row.
            const qint64 ripetizioni = std::max(1, Attributo(x, kTable, u"number-rows-repeated").toInt());
            Riga riga;
            riga.numero = numeroRiga + 1;
            int colonna = 0;
            bool fine = false;
            // The first end tag met is the row's own, since CellaOds and Salta consume each child
            // whole.
            while (!fine && f.Prossimo()) {
                if (x.isEndElement()) {
                    fine = true;
                    continue;
                }
                if (!x.isStartElement())
                    continue;
                if (x.namespaceUri() != kTable
                    || (x.name() != u"table-cell" && x.name() != u"covered-table-cell")) {
                    if (!f.Salta())
                        break;
                    continue;
                }
                const qint64 rip = std::max(1, Attributo(x, kTable, u"number-columns-repeated").toInt());
                const std::optional<Valore> v = CellaOds(f, riga.numero, colonna, limiti);
                if (!v)
                    break;
                if (!v->Vuoto()) {
                    // Empty cells only advance the column. A repeated value is copied into each
                    // column it covers, after the column limit is checked.
                    if (colonna + rip > limiti.colonne) {
                        f.Fallisci(TroppeColonne(limiti));
                        break;
                    }
                    for (qint64 k = 0; k < rip; ++k)
                        Metti(riga, int(colonna + k), *v);
                }
                // The column is clamped so that repeats cannot overflow an int.
                colonna = int(std::min<qint64>(colonna + rip, 1 << 24));
            }
            if (!f.Errore().isEmpty())
                break;
            if (!riga.celle.isEmpty()) {
                // Repeats are checked against the row limit before any copy is made.
                if (foglio.righe.size() + ripetizioni > limiti.righe) {
                    f.Fallisci(TroppeRighe(limiti));
                    break;
                }
                // Each copy gets its own number, so a row repeated 3 times after row 4 gives rows
                // 5, 6 and 7.
                for (qint64 k = 0; k < ripetizioni; ++k) {
                    riga.numero = int(numeroRiga + 1 + k);
                    foglio.righe.append(riga);
                }
            }
            // Empty rows, repeated or not, still advance the numbering; the clamp keeps the sum
            // inside an int.
            numeroRiga = int(std::min<qint64>(numeroRiga + ripetizioni, 1 << 30));
        }
        // When only one table is wanted, reading stops after it.
        if (!nomi)
            break;
    }
    foglio.errore = f.Errore();
    foglio.annullato = f.Annullato();
    // A clean read that never reached table `indice` is an error, worded by whether the file had
    // any table at all.
    if (foglio.Letto() && indice >= 0 && !trovata)
        foglio.errore
            = tabella < 0 ? u"Il file non contiene fogli."_s : u"Il foglio scelto non esiste nel file."_s;
    if (!foglio.Letto())
        foglio.righe.clear();
    return foglio;
}

// ---- csv ----------------------------------------------------------------------------------

// Fields of a CSV text; a quote opens a field that may hold the separator and line breaks, and
// two quotes inside it stand for one.
class AnalizzatoreCsv
{
public:
    // Keeps a reference to `testo`, which must outlive the analyser.
    AnalizzatoreCsv(const QString &testo, QChar separatore) : m_t(testo), m_sep(separatore) { }

    bool Fine() const { return m_i >= m_t.size(); }

    // The next record; false (with `troppo` set) on a field longer than `massimo`.
    bool Record(QStringList &campi, qsizetype massimo, bool &troppo)
    {
        campi.clear();
        QString campo;
        bool virgolette = false;
        bool inizioCampo = true;
        while (m_i < m_t.size()) {
            const QChar c = m_t.at(m_i++);
            if (virgolette) {
                if (c == u'"') {
                    // Inside quotes, a doubled quote is one quote and a single quote closes the
                    // quoted part; separators and line breaks there are plain characters.
                    if (m_i < m_t.size() && m_t.at(m_i) == u'"') {
                        campo += u'"';
                        ++m_i;
                    } else {
                        virgolette = false;
                    }
                } else {
                    campo += c;
                }
            } else if (c == u'"' && inizioCampo) {
                virgolette = true;
                inizioCampo = false;
                continue;
            } else if (c == m_sep) {
                campi.append(campo);
                campo.clear();
                inizioCampo = true;
                continue;
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && m_i < m_t.size() && m_t.at(m_i) == u'\n')
                    ++m_i;
                campi.append(campo);
                return true;
            } else {
                campo += c;
            }
            inizioCampo = false;
            // Checked after each character, so the field stops one character past `massimo`.
            if (campo.size() > massimo) {
                troppo = true;
                return false;
            }
        }
        // The end of the text closes the last record. A text ending in a line break yields no
        // empty extra record, because Fine is already true.
        campi.append(campo);
        return true;
    }

private:
    const QString &m_t;
    QChar m_sep;
    qsizetype m_i = 0;
};

// A text the export protected from being taken for a formula gets its own form back.
QString SenzaApostrofo(const QString &s)
{
    // Only an apostrophe followed by a character a formula may start with is removed, so "'=1+1"
    // gives "=1+1" while "'abc" stays as it is.
    if (s.size() >= 2 && s.at(0) == u'\'' && QStringView(u"=+-@\t\r").contains(s.at(1)))
        return s.mid(1);
    return s;
}

Foglio LeggiCsv(const QString &percorso, Avanzamento *avanzamento, const Limiti &limiti)
{
    Foglio foglio;
    foglio.nome = QFileInfo(percorso).completeBaseName();
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        foglio.errore
            = u"Il file non può essere aperto: verificare che esista e di avere il permesso di leggerlo."_s;
        return foglio;
    }
    // The size is checked before reading, and the read asks for one byte more than allowed, so a
    // file that grew in between is still caught.
    if (file.size() > limiti.csv) {
        foglio.errore
            = u"Il file CSV è più grande di %1 MB: dividerlo in più file e importarli uno alla volta."_s.arg(
                limiti.csv / (1024 * 1024));
        return foglio;
    }
    const QByteArray dati = file.read(limiti.csv + 1);
    if (dati.size() > limiti.csv) {
        foglio.errore = TroppoGrande();
        return foglio;
    }
    // NUL bytes mean the file is not text, unless it starts with a two-byte UTF-16 mark.
    if (dati.contains('\0') && !dati.startsWith("\xFF\xFE") && !dati.startsWith("\xFE\xFF")) {
        foglio.errore = kNonFoglio;
        return foglio;
    }
    const QString testo = DecodificaCsv(dati);
    // The separator is guessed once from the decoded text and then used for every record.
    AnalizzatoreCsv a(testo, SeparatoreCsv(testo));
    QStringList campi;
    int numero = 0;
    while (!a.Fine()) {
        bool troppo = false;
        if (!a.Record(campi, limiti.caratteriCella, troppo)) {
            // campi holds the fields completed before the long one, so its size is the 0-based
            // column of the failing cell.
            foglio.errore = CellaLunga(limiti, numero + 1, int(campi.size()));
            break;
        }
        // Every record takes a number, blank ones too, so the numbers follow the records of the
        // file.
        ++numero;
        if (campi.size() > limiti.colonne) {
            foglio.errore = TroppeColonne(limiti);
            break;
        }
        Riga riga;
        riga.numero = numero;
        for (int c = 0; c < campi.size(); ++c)
            Metti(riga, c, Valore::DiTesto(SenzaApostrofo(campi.at(c))));
        // A record with nothing stored is dropped.
        if (riga.celle.isEmpty())
            continue;
        if (foglio.righe.size() >= limiti.righe) {
            foglio.errore = TroppeRighe(limiti);
            break;
        }
        foglio.righe.append(std::move(riga));
        // Progress goes out every 1024 records, with no known total.
        if ((numero & 1023) == 0 && !Avanzamento::Passo(avanzamento, numero, numero + 1)) {
            foglio.errore = Annullata();
            foglio.annullato = true;
            break;
        }
    }
    if (!foglio.Letto())
        foglio.righe.clear();
    return foglio;
}

} // namespace

QString DecodificaCsv(const QByteArray &dati)
{
    // Three leading bytes are dropped and the rest is read as UTF-8; a two-byte mark selects
    // UTF-16 in the byte order it shows.
    if (dati.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(dati.constData() + 3, dati.size() - 3);
    if (dati.startsWith("\xFF\xFE") || dati.startsWith("\xFE\xFF")) {
        QStringDecoder d(dati.at(0) == '\xFF' ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d(QByteArrayView(dati.constData() + 2, dati.size() - 2));
    }
    // Without a mark, the text is tried as UTF-8 and, on any invalid sequence, read as
    // Windows-1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8(dati);
    if (!utf8.hasError())
        return t;
    return Cp1252::Decodifica(dati);
}

QChar SeparatoreCsv(const QString &testo)
{
    // Counts of each candidate outside quotes on each of the first lines.
    const QChar candidati[3] = {u';', u'\t', u','};
    // One triple of counts per line, for at most the first 20 lines. Quotes switch counting off,
    // so separators inside quoted fields are ignored.
    QList<std::array<int, 3>> righe;
    std::array<int, 3> conta {0, 0, 0};
    bool virgolette = false;
    for (qsizetype i = 0; i < testo.size() && righe.size() < 20; ++i) {
        const QChar c = testo.at(i);
        if (c == u'"') {
            virgolette = !virgolette;
        } else if (!virgolette && (c == u'\n' || c == u'\r')) {
            if (c == u'\r' && i + 1 < testo.size() && testo.at(i + 1) == u'\n')
                ++i;
            righe.append(conta);
            conta = {0, 0, 0};
        } else if (!virgolette) {
            for (int k = 0; k < 3; ++k)
                conta[size_t(k)] += c == candidati[k] ? 1 : 0;
        }
    }
    // A last line without a line break counts if it holds a candidate; an empty or one-line text
    // still yields one entry.
    if (conta != std::array<int, 3> {0, 0, 0} || righe.isEmpty())
        righe.append(conta);
    int migliore = 0;
    int punti = -1;
    // The winner is the candidate present on the first line that has that same count on the most
    // lines, ties going to the earlier of ';', tab and ','. The first line "a,b;c" followed by
    // "d,e;f" gives two lines each to ',' and ';', and ';' wins. A first line with no candidate
    // gives ';'.
    for (int k = 0; k < 3; ++k) {
        const int primo = righe.first()[size_t(k)];
        if (primo == 0)
            continue;
        int uguali = 0;
        for (const auto &r : righe)
            uguali += r[size_t(k)] == primo ? 1 : 0;
        if (uguali > punti) {
            punti = uguali;
            migliore = k;
        }
    }
    return candidati[migliore];
}

QStringList Fogli(const QString &percorso, QString *errore, const Limiti &limiti)
{
    QString e;
    QStringList nomi;
    // Lists sheet names without keeping cells; for ods this walks all of content.xml with indice
    // -1. Any error leaves the list empty.
    switch (FormatoDi(percorso)) {
    case Formato::Xlsx: {
        Zip z = ApriZip(percorso, limiti, kTipoExcel, e);
        Cartella c;
        if (z && LeggiCartella(z.get(), c, limiti, e))
            nomi = c.nomi;
        break;
    }
    case Formato::Ods: {
        const Foglio f = LeggiOdsIn(percorso, -1, &nomi, nullptr, limiti);
        e = f.errore;
        if (e.isEmpty() && nomi.isEmpty())
            e = u"Il file non contiene fogli."_s;
        break;
    }
    case Formato::Csv:
        // A CSV has one sheet, named after the file; only existence and read permission are
        // checked here.
        if (QFileInfo(percorso).isFile() && QFileInfo(percorso).isReadable())
            nomi.append(QFileInfo(percorso).completeBaseName());
        else
            e = u"Il file non può essere aperto: verificare che esista e di avere il permesso di leggerlo."_s;
        break;
    case Formato::Sconosciuto:
        e = kNonFoglio;
        break;
    }
    if (!e.isEmpty())
        nomi.clear();
    if (errore)
        *errore = e;
    return nomi;
}

Foglio Leggi(const QString &percorso, int indice, Avanzamento *avanzamento, const Limiti &limiti)
{
    // The sheet is chosen by index; csv ignores the index.
    switch (FormatoDi(percorso)) {
    case Formato::Xlsx:
        return LeggiXlsx(percorso, indice, avanzamento, limiti);
    case Formato::Ods:
        return LeggiOdsIn(percorso, indice, nullptr, avanzamento, limiti);
    case Formato::Csv:
        return LeggiCsv(percorso, avanzamento, limiti);
    case Formato::Sconosciuto:
        break;
    }
    Foglio f;
    f.errore = kNonFoglio;
    return f;
}

} // namespace LettoreFoglio
