// Measures, in one process, interleaved in the same rounds, a list print through the report
// engine against a bare QPainter loop that draws the same pages:
//   riepilogo (the default): the hours summary of --righe entries (20,000) laid out and printed
//       the way the summary screen prints it: the filled template prepared, then printed on a
//       QPrinter set up as the print dialog leaves it when "print to file" (PDF) is chosen;
//   ricerca (--ricerca): the search list of --righe result lines (100,000) printed to a
//       QPdfWriter.
//   riepilogo, schermo: the whole of "Stampa riepilogo" on the summary screen over a register of
//       as many entries, the question answered and the print dialog answered with a PDF file, its
//       progress dialog included.
// The anchor draws the same title, lines, page breaks and footer by hand into a QPdfWriter with
// the same page, font and line pitch. Prints the medians with min and max and the ratios.
// Run: bench_stampa [--righe N] [--giri R] [--ricerca]

#include "common/cartelle.h"
#include "giri.h"
#include "print/stampareport.h"
#include "print/stampeelenco.h"
#include "register/registrolavori.h"
#include "register/tschedalavoro.h"
#include "services/messaggi.h"
#include "summary/tfrmriepstraordinari.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString CodiceFiscale = u"RSSMRA80A01H501U"_s;

QString Adatta(const QString &s, int n)
{
    return (s + QString(n, u' ')).left(n);
}

// Result lines as the search writes them: name, mobile, qualification, department, availability.
QStringList RigheRicerca(int numero)
{
    QRandomGenerator caso(20260316);
    const QStringList cognomi {u"Rossi"_s, u"Bianchi"_s, u"Verdi"_s, u"Esposito"_s, u"Colombo"_s, u"Ricci"_s};
    const QStringList nomi {u"Mario"_s, u"Anna"_s, u"Luca"_s, u"Giulia"_s, u"Paolo"_s, u"Francesca"_s};
    const QStringList qualifiche {u"Operaio"_s, u"Magazziniere"_s, u"Addetto alle pulizie"_s, u"Autista"_s};
    const QStringList reparti {u"Logistica"_s, u"Produzione"_s, u"Servizi generali"_s};
    const QStringList disponibilita {
        u"Sempre"_s, u"Solo mattina"_s, u"Fine settimana e festivi, con preavviso"_s};
    QStringList righe;
    righe.reserve(numero);
    for (int i = 0; i < numero; ++i) {
        const auto pesca = [&caso](const QStringList &l) { return l.at(caso.bounded(int(l.size()))); };
        righe.append(Adatta(pesca(cognomi) + u' ' + pesca(nomi), 26) + u"  Cel. "_s
            + Adatta(u"3%1"_s.arg(caso.bounded(100000000, 999999999)), 14) + u"  Qual. "_s
            + Adatta(pesca(qualifiche), 24) + u"  Rep. "_s + Adatta(pesca(reparti), 24) + u"  Disp. "_s
            + pesca(disponibilita));
    }
    return righe;
}

// The entries of the summary's register, all in 2023.
QList<TSchedaLavoro> Voci(int numero)
{
    QRandomGenerator caso(20250301);
    const QDate primo(2023, 1, 1);
    const QStringList attivita {u"Montaggio ponteggi"_s, u"Facchinaggio"_s, u"Pulizia uffici"_s,
        u"Assistenza sala congressi"_s, u"Inventario di magazzino"_s};
    const QStringList luoghi {u"Cantiere di via Roma"_s, u"Porto, banchina 4"_s, u"Sede centrale"_s};
    QList<TSchedaLavoro> voci;
    voci.reserve(numero);
    for (int i = 0; i < numero; ++i) {
        TSchedaLavoro s;
        s.Data = primo.addDays(caso.bounded(365)).toString(u"dd/MM/yyyy"_s);
        s.Attivita = attivita.at(caso.bounded(int(attivita.size())));
        s.Luogo = luoghi.at(caso.bounded(int(luoghi.size())));
        s.Orario = u"08:00 - 12:00"_s;
        s.TotOre = caso.bounded(8) == 0 ? u"4,5"_s : QString::number(caso.bounded(1, 13));
        voci.append(s);
    }
    return voci;
}

// Entry lines as the summary lists them.
QStringList RigheRiepilogo(const QList<TSchedaLavoro> &voci)
{
    QStringList righe;
    righe.reserve(voci.size());
    for (const TSchedaLavoro &s : voci)
        righe.append(RigaLavoro(s));
    return righe;
}

bool ScriviRegistro(const QList<TSchedaLavoro> &voci)
{
    const auto percorso = RegistroLavori::PercorsoPer(CodiceFiscale);
    if (!percorso)
        return false;
    QByteArray dati;
    for (const TSchedaLavoro &s : voci)
        dati += s.Codifica();
    QFile f(*percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// "Stampa riepilogo" pressed on the screen, from the press to the file written.
double Schermo(TfrmRiepStraordinari &schermata, const QString &file)
{
    QFile::remove(file);
    auto *pulsante = schermata.findChild<QPushButton *>(u"btnStampa"_s);
    const double ms = Banco::Tempo([&] { pulsante->click(); });
    if (!QFile::exists(file))
        qFatal("the screen printed nothing");
    return ms;
}

// The summary print as the summary screen makes it: the template filled and prepared, then the
// pages printed on the printer the print dialog hands back for "print to file".
double Riepilogo(const QStringList &righe, const QString &file, int *pagine)
{
    return Banco::Tempo([&] {
        const Report r = StampeElenco::Riepilogo(
            CodiceFiscale, righe, u"Dal   01/01/2023   al   31/12/2023"_s, u"12345,5"_s);
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setDocName(r.NomeReport());
        stampante.setPageLayout(r.Impaginazione());
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(file);
        r.Stampa(stampante, stampante.supportsMultipleCopies() ? 1 : stampante.copyCount());
        *pagine = r.PaginePreparate();
    });
}

double Ricerca(const QStringList &righe, const QString &file, int *pagine)
{
    return Banco::Tempo([&] {
        const Report r = StampeElenco::Ricerca(righe);
        QPdfWriter w(file);
        r.Stampa(w);
        *pagine = r.PaginePreparate();
    });
}

// The same pages by hand: A4 landscape, 10 mm margins, the title on the first page, 12.822 units a
// line, the band's 10 units and the footer after the last line.
double Nudo(const QString &titolo, const QStringList &righe, const QString &file, int *pagine)
{
    return Banco::Tempo([&] {
        QPdfWriter w(file);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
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
        const QRectF riquadro(2 * mm, 1 * mm, 273 * mm, 5 * mm);
        p.fillRect(riquadro, grigio);
        p.setFont(testata);
        p.setPen(Qt::white);
        p.drawText(riquadro, Qt::AlignCenter, titolo);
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
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool ricerca = Banco::Bandiera(argc, argv, "ricerca");
    const int numero = int(Banco::Opzione(argc, argv, "righe", ricerca ? 100000 : 20000));
    const int giri = int(Banco::Opzione(argc, argv, "giri", 5));
    QTemporaryDir dir;
    int pagineMotore = 0, pagineNudo = 0;
    Banco::Giri g;
    // Outlive the cases, which run after this block.
    QStringList righe;
    QStringList tutte;
    std::unique_ptr<TfrmRiepStraordinari> schermata;
    if (ricerca) {
        righe = RigheRicerca(numero);
        g.Aggiungi(
            "ricerca, motore (PDF)", [&] { return Ricerca(righe, dir.filePath(u"m.pdf"_s), &pagineMotore); });
        g.Aggiungi("ricerca, ciclo nudo", [&] {
            return Nudo(
                u"Riepilogo schede lavoratori in archivio"_s, righe, dir.filePath(u"n.pdf"_s), &pagineNudo);
        });
    } else {
        const QList<TSchedaLavoro> voci = Voci(numero);
        righe = RigheRiepilogo(voci);
        // The bare loop prints the summary's own closing lines too.
        tutte = righe;
        tutte << u"- - - - - - - - - - - - - - - -"_s
              << u"INTERVALLO SELEZIONATO:    Dal   01/01/2023   al   31/12/2023"_s
              << u"TOTALE LAVORI SVOLTI:      %1"_s.arg(numero) << u"TOTALE ORE DI LAVORO:      12345,5"_s;
        g.Aggiungi("riepilogo, motore (QPrinter PDF)",
            [&] { return Riepilogo(righe, dir.filePath(u"m.pdf"_s), &pagineMotore); });
        g.Aggiungi("riepilogo, ciclo nudo", [&] {
            return Nudo(u"Riepilogo prestazioni del lavoratore con C.F. "_s + CodiceFiscale, tutte,
                dir.filePath(u"n.pdf"_s), &pagineNudo);
        });
        // The screen over a register of the same entries; its question answered Sì and its print
        // dialog answered with a PDF file.
        Cartelle::ImpostaPerProve(dir.path());
        if (!ScriviRegistro(voci))
            qFatal("cannot write the register");
        Messaggi::ImpostaRegistratore([](Messaggi::Tipo, const QString &) { return true; });
        const QString pdf = dir.filePath(u"s.pdf"_s);
        StampaReport::ImpostaPerProve([pdf]() -> std::optional<QString> { return pdf; });
        schermata = std::make_unique<TfrmRiepStraordinari>();
        schermata->ImpostaRichiesta(CodiceFiscale, u"01/01/2023"_s, u"31/12/2023"_s);
        schermata->resize(1016, 713);
        schermata->show();
        QCoreApplication::processEvents();
        g.Aggiungi("riepilogo, schermo (Stampa)", [&, pdf] { return Schermo(*schermata, pdf); });
    }
    g.Esegui(giri);
    std::printf("%d righe, pagine: motore %d, ciclo nudo %d\n", numero, pagineMotore, pagineNudo);
    g.Stampa();
    g.Rapporto("motore / ciclo nudo", ricerca ? "ricerca, motore (PDF)" : "riepilogo, motore (QPrinter PDF)",
        ricerca ? "ricerca, ciclo nudo" : "riepilogo, ciclo nudo", "<= 1.5");
    if (!ricerca)
        g.Rapporto("schermo / ciclo nudo", "riepilogo, schermo (Stampa)", "riepilogo, ciclo nudo", "<= 1.5");
    schermata.reset();
    StampaReport::ImpostaPerProve({});
    Messaggi::ImpostaRegistratore({});
    Cartelle::ImpostaPerProve(QString());
    return pagineMotore == pagineNudo ? 0 : 1;
}
