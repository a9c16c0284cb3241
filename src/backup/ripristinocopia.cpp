#include "backup/copiainterna.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "common/layoutdati.h"
#include "common/permessigruppo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>
#include <cerrno>
#include <memory>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace CopiaSicurezza {

using namespace Interno;

namespace {

// Whether a pass through the copy stopped the restore; the state and reason go to `esito`.
bool Interrotto(const Percorso &p, Esito &esito)
{
    switch (p.fine) {
    case Percorso::Fine::Completo:
        return false;
    case Percorso::Fine::Annullato:
        esito.stato = Stato::Annullato;
        return true;
    case Percorso::Fine::Rifiutato:
        esito.stato = Stato::Fallito;
        esito.motivo = p.motivo;
        return true;
    }
    return true;
}

// What the copy put in the data folder gets the rights the folder's own saves give: in a folder
// shared by a group, every file and folder stays writable by the group, whatever the umask was
// when the copy was unpacked. A folder before what it holds, links never followed.
void AdattaPermessi(const std::filesystem::path &percorso)
{
    PermessiGruppo::Adatta(percorso);
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(percorso, ec)))
        return;
    for (std::filesystem::recursive_directory_iterator it(percorso, ec), fine; !ec && it != fine;
         it.increment(ec))
        PermessiGruppo::Adatta(it->path());
}

// Moves a file or a folder to a name that must not exist yet.
bool Sposta(const QString &da, const QString &a, QString *errore = nullptr)
{
    if (FileNativo::Rinomina(Nativo(da), Nativo(a), false))
        return true;
    if (errore)
        *errore = MotivoSistema(errno);
    return false;
}

} // namespace

Esito Ripristina(const QString &zip, const QString &cartella, const QDateTime &momento,
    ::Avanzamento *avanzamento, const Limiti &limiti)
{
    Esito esito;
    const QString dati = QDir::cleanPath(cartella);
    const QString madre = QFileInfo(dati).absolutePath();
    const QString marca = momento.toString(u"yyyy-MM-dd-HHmmss"_s);

    int codice = 0;
    Zip archivio(zip, ZIP_RDONLY | ZIP_CHECKCONS, &codice);
    if (!archivio.za) {
        esito.motivo = MotivoApertura(codice);
        return esito;
    }
    const auto m = LeggiElenco(archivio.za, limiti, &esito.motivo);
    if (!m)
        return esito;
    qint64 totale = 0;
    for (const VoceElenco &v : m->file)
        totale += v.dimensione;
    const QStorageInfo disco(madre);
    if (disco.isValid() && disco.bytesAvailable() >= 0 && disco.bytesAvailable() < totale) {
        esito.motivo = u"Non c'è spazio su disco per ripristinare la copia."_s;
        return esito;
    }

    // Check the copy and write it out beside the data folder in one pass; the folder itself is not
    // touched until every entry has passed, and a refused copy takes its staging folder with it.
    const QString appoggio = Unisci(madre, u"Orvalda-ripristino-in-corso-"_s + marca);
    QDir(appoggio).removeRecursively();
    if (!QDir().mkpath(appoggio)) {
        esito.motivo = u"Impossibile creare la cartella «%1»."_s.arg(QDir::toNativeSeparators(appoggio));
        return esito;
    }
    auto pulisci = qScopeGuard([&] { QDir(appoggio).removeRecursively(); });
    for (const QString &sotto :
        {LayoutDati::CartellaRegistri(), LayoutDati::CartellaFoto(), LayoutDati::CartellaDocumenti()}) {
        if (!QDir().mkpath(Unisci(appoggio, sotto))) {
            esito.motivo = u"Impossibile creare la cartella «%1»."_s.arg(QDir::toNativeSeparators(appoggio));
            return esito;
        }
    }
    QFile uscita;
    QString corrente;
    const Scrivi scrivi = [&](const QString &nome, const char *d, qint64 n) {
        if (nome != corrente) {
            if (uscita.isOpen() && !uscita.flush())
                return false;
            uscita.close();
            corrente = nome;
            uscita.setFileName(Unisci(appoggio, nome));
            if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
        }
        return uscita.write(d, n) == n;
    };
    // Files of no bytes are never handed to `scrivi`.
    for (auto it = m->file.cbegin(); it != m->file.cend(); ++it) {
        QFile vuoto(Unisci(appoggio, it.key()));
        if (it->dimensione == 0 && !vuoto.open(QIODevice::WriteOnly)) {
            esito.motivo = u"Impossibile scrivere «%1»."_s.arg(Abbrevia(it.key()));
            return esito;
        }
    }
    const Percorso scrittura = Percorri(archivio.za, *m, avanzamento, 0, kRipristinoScritto, scrivi, limiti);
    if (Interrotto(scrittura, esito))
        return esito;
    esito.conteggi = scrittura.conteggi;
    const bool scritto = !uscita.isOpen() || uscita.flush();
    uscita.close();
    if (!scritto) {
        esito.motivo = u"Impossibile scrivere «%1»."_s.arg(Abbrevia(corrente));
        return esito;
    }
    if (!AvanzaEProsegui(avanzamento, kRipristinoScritto)) {
        esito.stato = Stato::Annullato;
        return esito;
    }

    // From here on, no save of another computer: the exclusive lock of every record file, each
    // held open, so a folder of thousands of registers needs more open files than the usual
    // soft limit.
#ifdef Q_OS_UNIX
    if (rlimit limite {}; getrlimit(RLIMIT_NOFILE, &limite) == 0 && limite.rlim_cur < limite.rlim_max) {
        limite.rlim_cur = limite.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limite);
    }
#endif
    std::vector<std::unique_ptr<FileRecord>> blocchi;
    for (const LayoutDati::Voce &f : LayoutDati::Elenca(dati)) {
        if (!DiRecord(f.tipo))
            continue;
        auto r = std::make_unique<FileRecord>(f.percorso, DimensioneRecord(f.tipo));
        if (!r->Apri(FileRecord::Uso::Scrittura)) {
            if (r->Occupato()) {
                esito.stato = Stato::Occupato;
                esito.motivo
                    = u"L'archivio è in uso da un altro computer: attendere qualche istante e riprovare."_s;
            } else {
                esito.motivo = u"Impossibile accedere a «%1»."_s.arg(f.nome);
            }
            return esito;
        }
        blocchi.push_back(std::move(r));
    }

    // The data folder itself may be gone (a lost or deleted folder): the copy makes it again.
    if (!QDir().mkpath(dati)) {
        esito.motivo = u"Impossibile creare la cartella dei dati «%1»."_s.arg(QDir::toNativeSeparators(dati));
        return esito;
    }
    QString precedente = Unisci(madre, u"Orvalda-prima-del-ripristino-"_s + marca);
    for (int k = 2; QFileInfo::exists(precedente); ++k)
        precedente = Unisci(madre, u"Orvalda-prima-del-ripristino-%1-%2"_s.arg(marca).arg(k));
    if (!QDir().mkpath(precedente)) {
        esito.motivo = u"Impossibile creare la cartella «%1»."_s.arg(QDir::toNativeSeparators(precedente));
        return esito;
    }
    const QStringList posabili {LayoutDati::Archivio(), LayoutDati::Password(),
        LayoutDati::CartellaRegistri(), LayoutDati::CartellaFoto(), LayoutDati::CartellaDocumenti()};
    QStringList spostabili = posabili;
    spostabili.insert(1, FileRecord::PercorsoGiornale(LayoutDati::Archivio()));
    // Every move is a rename that never replaces a name: whatever fails half-way is undone,
    // last move first, and the folder is left as it was.
    QStringList spostati, posati;
    auto annulla = [&] {
        for (auto n = posati.crbegin(); n != posati.crend(); ++n)
            Sposta(Unisci(dati, *n), Unisci(appoggio, *n));
        for (auto n = spostati.crbegin(); n != spostati.crend(); ++n)
            Sposta(Unisci(precedente, *n), Unisci(dati, *n));
        QDir().rmdir(precedente);
    };
    QString errore;
    // The copy's archive takes the place of the current one in one step, last, so that a save
    // opening it meanwhile finds the one held by this restore's lock, never a missing name it
    // would make afresh and the copy would then replace.
    const QString nomeArchivio = LayoutDati::Archivio();
    const bool archivioNuovo = QFileInfo::exists(Unisci(appoggio, nomeArchivio));
    for (const QString &n : spostabili) {
        const QFileInfo fi(Unisci(dati, n));
        if ((!fi.exists() && !fi.isSymLink()) || (n == nomeArchivio && archivioNuovo))
            continue;
        if (!Sposta(fi.absoluteFilePath(), Unisci(precedente, n), &errore)) {
            annulla();
            esito.motivo = u"Impossibile spostare «%1»: %2"_s.arg(n, errore);
            return esito;
        }
        spostati.append(n);
    }
    for (const QString &n : posabili) {
        const QFileInfo fi(Unisci(appoggio, n));
        if (!fi.exists() || n == nomeArchivio)
            continue;
        if (!Sposta(fi.absoluteFilePath(), Unisci(dati, n), &errore)) {
            annulla();
            esito.motivo = u"Impossibile mettere al suo posto «%1»: %2"_s.arg(n, errore);
            return esito;
        }
        posati.append(n);
    }
    if (archivioNuovo) {
        std::string motivo;
        if (!FileNativo::Sostituisci(Nativo(Unisci(appoggio, nomeArchivio)),
                Nativo(Unisci(dati, nomeArchivio)), Nativo(Unisci(precedente, nomeArchivio)), &motivo)) {
            annulla();
            esito.motivo = u"Impossibile mettere al suo posto «%1»: %2"_s.arg(
                nomeArchivio, QString::fromLocal8Bit(motivo.c_str()));
            return esito;
        }
    }
    for (const QString &n : std::as_const(posati))
        AdattaPermessi(Nativo(Unisci(dati, n)));
    if (archivioNuovo)
        AdattaPermessi(Nativo(Unisci(dati, nomeArchivio)));
    FileNativo::SincronizzaCartella(Nativo(dati));
    FileNativo::SincronizzaCartella(Nativo(madre));
    blocchi.clear();
    AvanzaEProsegui(avanzamento, 1.0);
    esito.stato = Stato::Riuscito;
    esito.percorso = precedente;
    return esito;
}

} // namespace CopiaSicurezza
