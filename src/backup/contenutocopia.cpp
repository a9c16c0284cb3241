/*
 * Tallies what a data folder holds, in the same Conteggi a backup check produces, and proposes the
 * name of a new backup file.
 */
#include "backup/copiainterna.h"
#include "common/filerecord.h"
#include "common/layoutdati.h"

using namespace Qt::StringLiterals;

namespace CopiaSicurezza {

using namespace Interno;

std::optional<Conteggi> Contenuto(const QString &cartella)
{
    Conteggi c;
    QSet<QString> codici;
    for (const LayoutDati::Voce &f : LayoutDati::Elenca(cartella)) {
        // Registers listed before the archive are counted with the codes gathered so far, which is
        // an empty set at first.
        if (f.tipo == Tipo::Archivio) {
            // The cards' codes tell which registers are workers' registers.
            const LetturaRecord r = LeggiRecord(f.percorso, f.tipo);
            if (!r.dati)
                return std::nullopt;
            codici = CodiciSchede(*r.dati);
            Conta(c, f.tipo, f.codice, r.dati->size(), codici);
        } else if (DiRecord(f.tipo)) {
            FileRecord r(f.percorso, DimensioneRecord(f.tipo));
            if (!r.Apri(FileRecord::Uso::Lettura))
                return std::nullopt;
            const auto n = r.NumeroRecord();
            if (!n)
                return std::nullopt;
            const std::int64_t d = r.Nativo().Dimensione();
            // When the file is overlapped by a journal, or its size on disk is unknown, the size
            // counted is records × record size rather than the bytes on disk.
            Conta(c, f.tipo, f.codice,
                r.Sovrapposto() || d < 0 ? qint64(*n) * DimensioneRecord(f.tipo) : qint64(d), codici);
        } else {
            Conta(c, f.tipo, f.codice, f.dimensione, codici);
        }
    }
    return c;
}

QString NomeProposto(const QDate &giorno)
{
    // The day is written as year-month-day, so the proposed names sort by date.
    return u"Orvalda-copia-%1.zip"_s.arg(giorno.toString(u"yyyy-MM-dd"_s));
}

} // namespace CopiaSicurezza
