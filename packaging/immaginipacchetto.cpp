// Build step of the package: the menu icon at the sizes the desktop asks for, drawn from the
// program's own picture, and a picture of the employee card for the software centres, taken from
// the real screen with a sample worker on it.
//
//   orvalda_immagini_pacchetto icona <picture.svg> <size> <out.png>
//   orvalda_immagini_pacchetto scheda <out.png>

#include "archive/tschedadipendente.h"
#include "card/tfrmdipendenti.h"
#include "common/cartelle.h"
#include "services/formati.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

bool Icona(const QString &svg, int lato, const QString &uscita)
{
    QSvgRenderer disegno(svg);
    if (!disegno.isValid())
        return false;
    QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    disegno.render(&p);
    p.end();
    return immagine.save(uscita, "PNG");
}

bool Scheda(const QString &uscita)
{
    // The card reads nothing from disk for a record put on it, but it must not look at a real
    // data folder either.
    QTemporaryDir dati;
    Cartelle::ImpostaPerProve(dati.path());

    TSchedaDipendente s;
    s.Dipendente = u"ROSSI MARIA"_s;
    s.Sesso = u"F"_s;
    s.DataNasc = u"12/03/1985"_s;
    s.Cittadinanza = u"Italiana"_s;
    s.LuogoNasc = u"Bologna"_s;
    s.Indirizzo = u"Via Indipendenza, 21"_s;
    s.Citta = u"Bologna"_s;
    s.Cap = u"40121"_s;
    s.Nazione = u"Italia"_s;
    s.CodFisc = u"RSSMRA85C52A944U"_s;
    s.Civile = u"Coniugata"_s;
    s.Studio = u"Diploma di ragioneria"_s;
    s.Lingue = u"Inglese, francese"_s;
    s.Email = u"m.rossi@example.it"_s;
    s.Tel = u"051 1234567"_s;
    s.Cel = u"333 1234567"_s;
    s.Qualifica = u"Addetta alla sala"_s;
    s.Reparto = u"Ristorazione"_s;
    s.Disponibilita = u"Fine settimana e serali"_s;
    s.Mansioni = u"Servizio ai tavoli, banco bar"_s;
    s.Iban = u"IT60X0542811101000000123456"_s;
    s.DataAss = u"01/06/2024"_s;
    s.Retribuzione = u"12,50 euro all'ora"_s;
    s.Note = u"Automunita"_s;

    TfrmDipendenti scheda;
    scheda.setWindowState(Qt::WindowNoState);
    scheda.show();
    scheda.resize(1016, 713);
    scheda.MostraScheda(1, s);
    QCoreApplication::processEvents();
    const QImage immagine = scheda.grab().toImage();
    Cartelle::ImpostaPerProve(QString());
    return immagine.save(uscita, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ImpostaFormati();
    QTextStream err(stderr);
    const QStringList a = QCoreApplication::arguments();
    bool fatto = false;
    if (a.size() == 5 && a.at(1) == u"icona"_s)
        fatto = Icona(a.at(2), a.at(3).toInt(), a.at(4));
    else if (a.size() == 3 && a.at(1) == u"scheda"_s)
        fatto = Scheda(a.at(2));
    else {
        err << "usage: orvalda_immagini_pacchetto icona <svg> <size> <out.png> | scheda <out.png>\n";
        return 2;
    }
    if (!fatto)
        err << "cannot write " << a.constLast() << '\n';
    return fatto ? 0 : 1;
}
