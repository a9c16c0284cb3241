/*
 * Turns the employee archive into a Tabella for the spreadsheet writers. TabellaSchede reads the
 * archive in blocks through LeggiInSequenza and decodes each card into one row. Esporta builds
 * that table with the current year and hands it to the CSV or the XLSX writer, chosen by the
 * path's extension.
 */
#include "import/esportaschede.h"

#include "archive/archiviodipendenti.h"
#include "common/datatesto.h"
#include "export/scrittorecsv.h"
#include "export/scrittorexlsx.h"
#include "import/importaschede.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace EsportaSchede {

std::optional<Tabella> TabellaSchede(ArchivioDipendenti &archivio, int annoCorrente, QString *errore)
{
    Tabella t;
    t.foglio = u"Schede"_s;
    t.intestazioni << u"Posizione"_s << ImportaSchede::Didascalie();
    t.colonneIntere << 0;
    // Each call brings `numero` records packed back to back, plus `prima`, the position of the
    // first one. A card's position is prima + i, so the third record of a block starting at 40 is
    // 42.
    const bool letto = archivio.LeggiInSequenza([&](const char *dati, int numero, int prima) {
        for (int i = 0; i < numero; ++i) {
            const TSchedaDipendente s
                = TSchedaDipendente::Decodifica(dati + qsizetype(i) * TSchedaDipendente::Dimensione);
            QList<Cella> riga;
            riga.reserve(ImportaSchede::NumeroCampi + 1);
            riga.append(Cella::DiNumero(prima + i, 0));
            for (int f = 0; f < ImportaSchede::NumeroCampi; ++f) {
                const QString &v = s.campo(f);
                // Only a date already in the program's form, so that it comes back the same.
                const bool data = f == 2 || f == 22;
                const std::optional<QDate> d = data ? LeggiData(v, annoCorrente) : std::nullopt;
                riga.append(d && ScriviData(*d) == v ? CellaData(v, annoCorrente) : Cella::DiTesto(v));
            }
            t.righe.append(std::move(riga));
        }
    });
    // When reading fails partway, the rows gathered so far are dropped. Only the archive's error
    // goes back.
    if (!letto) {
        if (errore)
            *errore = archivio.Errore();
        return std::nullopt;
    }
    return t;
}

bool Esporta(ArchivioDipendenti &archivio, const QString &percorso, QString *errore, Avanzamento *avanzamento)
{
    // The year is read once and used for every date in the table.
    const std::optional<Tabella> t = TabellaSchede(archivio, QDate::currentDate().year(), errore);
    if (!t)
        return false;
    // Only the extension decides the format, without regard to case. "Schede.CSV" gives CSV; any
    // other extension, or none, gives a workbook.
    if (QFileInfo(percorso).suffix().compare(u"csv"_s, Qt::CaseInsensitive) == 0)
        return ScriviCsv(*t, percorso, errore, avanzamento);
    return ScriviXlsx(*t, percorso, errore, avanzamento);
}

} // namespace EsportaSchede
