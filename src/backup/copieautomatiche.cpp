#include "backup/copiainterna.h"
#include "common/layoutdati.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace CopiaSicurezza {

using namespace Interno;

bool CartellaCopieAmmessa(const QString &cartellaCopie, const QString &cartella)
{
    return !DentroODiDati(cartellaCopie, cartella);
}

QString CartellaCopieNonAmmessa(const QString &cartellaCopie)
{
    return u"La cartella delle copie «%1» è la cartella dei dati o una cartella al suo interno: "
           u"ogni copia conterrebbe tutte le precedenti. Scegliere una cartella fuori dalla cartella "
           u"dei dati."_s.arg(QDir::toNativeSeparators(cartellaCopie));
}

Esito CopiaAutomatica(const QString &cartella, const QString &cartellaCopie, const QDateTime &momento,
    ::Avanzamento *avanzamento)
{
    Esito esito;
    if (!QFileInfo(cartella).isDir()) {
        esito.motivo = CartellaMancante(cartella);
        return esito;
    }
    if (!CartellaCopieAmmessa(cartellaCopie, cartella)) {
        esito.motivo = CartellaCopieNonAmmessa(cartellaCopie);
        return esito;
    }
    if (!QDir().mkpath(cartellaCopie)) {
        esito.motivo = u"Impossibile creare la cartella delle copie «%1»."_s.arg(
            QDir::toNativeSeparators(cartellaCopie));
        return esito;
    }
    static const QRegularExpression nomeCopia(u"^Orvalda-copia-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.zip$"_s);
    auto copie = [&] {
        QStringList l;
        const QStringList tutti = QDir(cartellaCopie).entryList(QDir::Files, QDir::Name);
        for (const QString &n : tutti) {
            if (nomeCopia.match(n).hasMatch())
                l.append(n);
        }
        return l;
    };
    const QStringList esistenti = copie();
    const QList<LayoutDati::Voce> ora = LayoutDati::Elenca(cartella);
    // The newest copy whose list of files reads.
    for (auto it = esistenti.crbegin(); it != esistenti.crend(); ++it) {
        int codice = 0;
        Zip archivio(Unisci(cartellaCopie, *it), ZIP_RDONLY, &codice);
        QString motivo;
        const auto m = archivio.za ? LeggiElenco(archivio.za, {}, &motivo) : std::nullopt;
        if (!m)
            continue;
        // A folder emptied behind the program's back (a lost disk, a wrong folder) must not
        // push out the copies that still hold the data.
        if (ora.isEmpty() && !m->file.isEmpty()) {
            esito.motivo = u"La cartella dei dati «%1» non contiene nessun file di Orvalda, mentre "
                           u"l'ultima copia automatica ne contiene: non è stata creata nessuna copia e "
                           u"nessuna copia precedente è stata eliminata."_s.arg(
                               QDir::toNativeSeparators(QDir::cleanPath(cartella)));
            return esito;
        }
        // Compare what the folder holds with the copy's list: names, sizes on disk, the moments
        // they were last changed, and the bytes of the record files, which a save rewrites in
        // place keeping their size (and, on a disk that keeps coarse times, their moment).
        bool uguale = ora.size() == m->file.size();
        for (const LayoutDati::Voce &f : ora) {
            const auto v = m->file.constFind(f.nome);
            if (!uguale || v == m->file.cend() || v->dimensioneDisco != f.dimensione
                || v->modificato != f.modificato) {
                uguale = false;
                break;
            }
            if (DiRecord(f.tipo)) {
                const LetturaRecord r = LeggiRecord(f.percorso, f.tipo);
                if (!r.dati
                    || Esadecimale(QCryptographicHash::hash(*r.dati, QCryptographicHash::Sha256)) != v->sha) {
                    uguale = false;
                    break;
                }
            }
        }
        if (uguale) {
            esito.stato = Stato::NienteDaFare;
            return esito;
        }
        break;
    }
    esito = Crea(cartella,
        Unisci(cartellaCopie, u"Orvalda-copia-%1.zip"_s.arg(momento.toString(u"yyyy-MM-dd-HHmmss"_s))),
        momento, avanzamento);
    if (esito.stato != Stato::Riuscito)
        return esito;
    const QStringList dopo = copie();
    for (qsizetype i = 0; i + CopieAutomaticheTenute < dopo.size(); ++i)
        QFile::remove(Unisci(cartellaCopie, dopo[i]));
    return esito;
}

} // namespace CopiaSicurezza
