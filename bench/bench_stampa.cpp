// Measures, in one process, interleaved in the same rounds:
//   (a) the search list print: 100,000 result lines put into the list template, laid out and
//       printed to a PDF file through the report engine;
//   (b) the anchor: the same lines, title and footer drawn by a bare QPainter loop into a
//       QPdfWriter with the same pages (same font, line pitch and page breaks).
// and prints the medians with min and max, and the ratio a/b of the medians.
// Run: QT_QPA_PLATFORM=offscreen bench_stampa [rounds]

#include "print/stampeelenco.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int NumeroRighe = 100000;

QString Adatta(const QString &s, int n)
{
    return (s + QString(n, u' ')).left(n);
}

// Result lines as the search writes them: name, mobile, qualification, department, availability.
QStringList Righe()
{
    QRandomGenerator caso(20260316);
    const QStringList cognomi {u"Rossi"_s, u"Bianchi"_s, u"Verdi"_s, u"Esposito"_s, u"Colombo"_s, u"Ricci"_s};
    const QStringList nomi {u"Mario"_s, u"Anna"_s, u"Luca"_s, u"Giulia"_s, u"Paolo"_s, u"Francesca"_s};
    const QStringList qualifiche {u"Operaio"_s, u"Magazziniere"_s, u"Addetto alle pulizie"_s, u"Autista"_s};
    const QStringList reparti {u"Logistica"_s, u"Produzione"_s, u"Servizi generali"_s};
    const QStringList disponibilita {
        u"Sempre"_s, u"Solo mattina"_s, u"Fine settimana e festivi, con preavviso"_s};
    QStringList righe;
    righe.reserve(NumeroRighe);
    for (int i = 0; i < NumeroRighe; ++i) {
        const auto pesca = [&caso](const QStringList &l) { return l.at(caso.bounded(int(l.size()))); };
        righe.append(Adatta(pesca(cognomi) + u' ' + pesca(nomi), 26) + u"  Cel. "_s
            + Adatta(u"3%1"_s.arg(caso.bounded(100000000, 999999999)), 14) + u"  Qual. "_s
            + Adatta(pesca(qualifiche), 24) + u"  Rep. "_s + Adatta(pesca(reparti), 24) + u"  Disp. "_s
            + pesca(disponibilita));
    }
    return righe;
}

double Motore(const QStringList &righe, const QString &file, int *pagine)
{
    QElapsedTimer t;
    t.start();
    const Report r = StampeElenco::Ricerca(righe);
    QPdfWriter w(file);
    r.Stampa(w);
    *pagine = r.PaginePreparate();
    return double(t.nsecsElapsed()) / 1e6;
}

// The same pages by hand: A4 landscape, 10 mm margins, the title on the first page, 12.822 units a
// line, the band's 10 units and the footer after the last line.
double Nudo(const QStringList &righe, const QString &file, int *pagine)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter w(file);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
        QPageLayout::Millimeter));
    QPainter p(&w);
    const double s = w.logicalDpiY() / 96.0;
    const double mm = 3.7795 * s;
    const double altezza = 190 * mm;
    const double passo = 12.822 * s;
    QFont corpo(u"Courier New"_s);
    corpo.setPointSizeF(8);
    corpo.setStyleHint(QFont::Monospace);
    corpo.setKerning(false);
    QFont testata(u"Verdana"_s);
    testata.setPointSizeF(9);
    testata.setBold(true);
    const QColor grigio(0x70, 0x80, 0x90);
    const QRectF titolo(2 * mm, 1 * mm, 273 * mm, 5 * mm);
    p.fillRect(titolo, grigio);
    p.setFont(testata);
    p.setPen(Qt::white);
    p.drawText(titolo, Qt::AlignCenter, u"Riepilogo schede lavoratori in archivio"_s);
    double y = 8 * mm;
    p.setFont(corpo);
    p.setPen(Qt::black);
    const QFontMetricsF fm(corpo, &w);
    const double dentro = (passo - fm.height()) / 2 + fm.ascent();
    const QRectF colonna(3 * mm, 0, 273 * mm, altezza);
    p.setClipRect(colonna);
    int n = 1;
    for (const QString &riga : righe) {
        if (y + passo > altezza) {
            w.newPage();
            ++n;
            y = 0;
            p.setClipRect(colonna);
        }
        p.drawText(QPointF(3 * mm + 2 * s, y + dentro), riga);
        y += passo;
    }
    p.setClipping(false);
    y += 10 * s;
    if (y + 8 * mm > altezza) {
        w.newPage();
        ++n;
        y = 0;
    }
    const QRectF piede(3 * mm, y + 2 * mm, 272 * mm, 5 * mm);
    p.fillRect(piede, grigio);
    testata.setPointSizeF(8);
    p.setFont(testata);
    p.setPen(Qt::white);
    p.drawText(piede, Qt::AlignCenter, StampeElenco::PiedeConOra(QDateTime::currentDateTime()));
    p.end();
    *pagine = n;
    return double(t.nsecsElapsed()) / 1e6;
}

struct Sintesi
{
    double mediana, minimo, massimo;
};

Sintesi Riassumi(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double med = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {med, v.front(), v.back()};
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QStringList righe = Righe();
    std::vector<double> motore, nudo;
    int pagineMotore = 0, pagineNudo = 0;
    // Warm-up of fonts and the PDF engine, not counted.
    Nudo(righe.mid(0, 1000), dir.filePath(u"caldo.pdf"_s), &pagineNudo);
    for (int g = 0; g < giri; ++g) {
        // Alternate which one goes first, so neither always finds the caches warm.
        if (g % 2 == 0) {
            motore.push_back(Motore(righe, dir.filePath(u"motore.pdf"_s), &pagineMotore));
            nudo.push_back(Nudo(righe, dir.filePath(u"nudo.pdf"_s), &pagineNudo));
        } else {
            nudo.push_back(Nudo(righe, dir.filePath(u"nudo.pdf"_s), &pagineNudo));
            motore.push_back(Motore(righe, dir.filePath(u"motore.pdf"_s), &pagineMotore));
        }
        std::printf("giro %d: motore %.0f ms, nudo %.0f ms\n", g + 1, motore.back(), nudo.back());
        std::fflush(stdout);
    }
    const Sintesi a = Riassumi(motore);
    const Sintesi b = Riassumi(nudo);
    std::printf(
        "%d righe, pagine: motore %d, nudo %d, %d giri\n", NumeroRighe, pagineMotore, pagineNudo, giri);
    std::printf("motore: mediana %.0f ms (min %.0f, max %.0f)\n", a.mediana, a.minimo, a.massimo);
    std::printf("nudo:   mediana %.0f ms (min %.0f, max %.0f)\n", b.mediana, b.minimo, b.massimo);
    std::printf("rapporto delle mediane: %.2f\n", a.mediana / b.mediana);
    return pagineMotore == pagineNudo ? 0 : 1;
}
