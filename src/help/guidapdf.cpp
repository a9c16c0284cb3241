/*
 * Writes the manual as one HTML string printed into a PDF. The string holds a style sheet, a cover
 * with title, subtitle, note and first-access password, and one section per help topic. Sezione
 * rebuilds a topic's paragraphs by splitting its text on the blank line (CR LF CR LF) that
 * TestiGuida places between them. The HTML goes through QTextDocument, and QTextDocument::print
 * draws it into a QPdfWriter set on a file opened beforehand.
 */
#include "help/guidapdf.h"

#include "access/password.h"
#include "help/testiguida.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

QString Sezione(const ArgomentoGuida &a, bool nuovaPagina)
{
    // The page break comes before the heading, so a topic always starts at the top of a page.
    QString html = nuovaPagina ? u"<h1 style=\"page-break-before: always\">"_s : u"<h1>"_s;
    html += a.titolo.toHtmlEscaped() + u"</h1>"_s;
    // Title and paragraphs are HTML-escaped, so "<" or "&" in the texts show as written.
    // SkipEmptyParts drops the empty pieces that doubled separators would leave.
    const QStringList paragrafi = a.testo.split(u"\r\n\r\n"_s, Qt::SkipEmptyParts);
    for (const QString &p : paragrafi)
        html += u"<p>"_s + p.toHtmlEscaped() + u"</p>"_s;
    return html;
}

} // namespace

bool ScriviGuidaPdf(const QString &percorso)
{
    QString html = uR"(<html><head><style>
h1 { font-family: Arial; font-size: 17pt; color: #B0102C; margin-top: 6pt; margin-bottom: 10pt; }
p { font-family: Verdana; font-size: 10.5pt; line-height: 135%; margin-bottom: 8pt; text-align: justify; }
.titolo { font-family: Arial; font-size: 40pt; font-weight: bold; color: #1F3F66; }
.sottotitolo { font-family: Verdana; font-size: 18pt; color: #4A6580; margin-bottom: 300px; }
.nota { font-family: Verdana; font-size: 11pt; color: #24364A; }
</style></head><body>)"_s;

    // The title stands a third of the way down the cover.
    html += u"<p style=\"font-size: 120pt\">&nbsp;</p>"_s
            u"<p class=\"titolo\" align=\"center\">Orvalda</p>"_s
            u"<p class=\"sottotitolo\" align=\"center\">Guida all'utilizzo del software</p>"_s;
    html += u"<p class=\"nota\" align=\"center\">Lavoratori a chiamata e a ore: schede, prestazioni e "_s
            u"ore di lavoro.</p>"_s;
    html += u"<p class=\"nota\" align=\"center\">Password per il primo accesso: <b>"_s
        + PasswordPrimoAccesso().toHtmlEscaped() + u"</b></p>"_s;

    const ArgomentoGuida argomenti[]
        = {TestiGuida::Avvio(), TestiGuida::Dipendenti(), TestiGuida::Riepilogo()};
    // Every topic is passed true, so the cover stays alone on its page.
    for (const ArgomentoGuida &a : argomenti)
        html += Sezione(a, true);
    html += u"</body></html>"_s;

    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    {
        // Kept in its own block so the writer and the document are gone before the file is closed
        // and its error is checked.
        QPdfWriter pdf(&file);
        pdf.setTitle(u"Orvalda - Guida all'utilizzo del software"_s);
        pdf.setCreator(u"Orvalda"_s);
        // A4 portrait with no page margins of its own, with document margins of 0 as well; print()
        // supplies the margins.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setResolution(300);

        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setHtml(html);
        // print() lays the text out on the page with margins of 2 cm and numbers the pages.
        doc.print(&pdf);
    }
    file.close();
    // Any write error the file recorded, during printing or on closing, makes the answer false.
    return file.error() == QFileDevice::NoError;
}
