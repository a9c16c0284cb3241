/*
 * Writes a backup zip of the data folder to a temporary file, reads it back to check it, and only
 * then gives it the destination's name. Crea lists the folder's files and gives each one a libzip
 * function source (Sorgente). All the sources point to one shared Scrittura, and the file list is
 * added last. libzip pulls the data through Richiama during zip_close, so the reading, hashing and
 * recording of sizes all happen inside that call. Any source's first failure and the user's
 * cancellation are kept in Scrittura, and Crea reports them in place of libzip's own error. The
 * counts of what was written must equal those of the read-back.
 */
#include "backup/copiainterna.h"
#include "common/filenativo.h"
#include "common/layoutdati.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace CopiaSicurezza {

using namespace Interno;

namespace {

// What the sources of one copy share: the files, what was read of each, and how it ended.
struct Scrittura
{
    QList<LayoutDati::Voce> file;
    // These vectors run parallel to file, with the same index; Crea sizes them to the file count
    // after filtering.
    std::vector<QString> sha;
    // Bytes actually handed to libzip for each file, stored when its source closes; the list and
    // the counts report this, not the listed size.
    std::vector<qint64> scritti;
    std::vector<qint64> dimensioneDisco;
    std::vector<qint64> modificato;
    // The cards' codes, from the archive as it was read into the copy.
    QSet<QString> codiciSchede;
    // Holds only the first failure, through Fallisci; Apri checks it so that later files are not
    // read.
    Stato stato = Stato::Riuscito;
    QString motivo;
    QDateTime momento;
    ::Avanzamento *avanzamento = nullptr;
    // Set by Progresso when the progress bar asks to stop; Interrompi and Apri read it.
    bool annullato = false;

    // Only the first failure is kept: later calls leave stato and motivo untouched, so the reason
    // reported is the one for the file that stopped the write.
    void Fallisci(Stato s, const QString &m)
    {
        if (stato == Stato::Riuscito) {
            stato = s;
            motivo = m;
        }
    }
};

// Counts by each file's type and code, using the bytes written and the card codes taken from the
// archive as it was copied.
Conteggi ContaScritti(const Scrittura &s)
{
    Conteggi c;
    for (qsizetype i = 0; i < s.file.size(); ++i)
        Conta(c, s.file[i].tipo, s.file[i].codice, s.scritti[size_t(i)], s.codiciSchede);
    return c;
}

// Builds the indented JSON list. It needs every sha and scritti to be set already, which holds
// because its source is opened after every file source has closed. Numbers go in as double because
// QJsonValue stores numbers that way.
QByteArray Elenco(const Scrittura &s)
{
    const Conteggi c = ContaScritti(s);
    QJsonArray file;
    for (qsizetype i = 0; i < s.file.size(); ++i) {
        const auto k = size_t(i);
        file.append(QJsonObject {{u"nome"_s, s.file[i].nome}, {u"dimensione"_s, double(s.scritti[k])},
            {u"sha256"_s, s.sha[k]}, {u"dimensioneDisco"_s, double(s.dimensioneDisco[k])},
            {u"modificato"_s, double(s.modificato[k])}});
    }
    const QJsonObject radice {{u"formato"_s, FormatoManifesto}, {u"programma"_s, u"Orvalda"_s},
        {u"versione"_s, QStringLiteral(ORVALDA_VERSIONE)}, {u"data"_s, s.momento.toString(Qt::ISODate)},
        {u"conteggi"_s,
            QJsonObject {{u"schede"_s, c.schede}, {u"registri"_s, c.registri},
                {u"prestazioni"_s, c.prestazioni}, {u"foto"_s, c.foto}, {u"documenti"_s, c.documenti},
                {u"byte"_s, double(c.byte)}}},
        {u"file"_s, file}};
    return QJsonDocument(radice).toJson(QJsonDocument::Indented);
}

// A libzip source for one file of the data folder (indice >= 0) or for the list of files (-1).
// The file is read when libzip opens the source, which it does in the order the entries were
// added, so the list, added last, is made from every file's hash.
struct Sorgente
{
    // errore is finalised on ZIP_SOURCE_FREE, or by AggiungiVoce when libzip cannot make the
    // source.
    Sorgente(Scrittura *scrittura, int i) : s(scrittura), indice(i) { zip_error_init(&errore); }

    Scrittura *s;
    int indice;
    QByteArray dati; // a record file or the list, whole
    // Bytes handed to libzip so far; Apri resets it, so a reopened source starts from the
    // beginning.
    qint64 posizione = 0;
    // A photo or a document, read as it stands; a link is never followed.
    std::unique_ptr<FileNativo::File> file;
    // Size measured at open; reading stops there even if the file grows during the copy.
    qint64 dimensione = 0;
    QCryptographicHash hash {QCryptographicHash::Sha256};
    zip_error_t errore;
};

// Stores the code for libzip's later ZIP_SOURCE_ERROR query and returns -1, which libzip takes as
// failure.
zip_int64_t Errore(Sorgente *g, int codice)
{
    zip_error_set(&g->errore, codice, 0);
    return -1;
}

// Resetting the position and the hash first means a second open of the same source hashes the data
// from scratch.
zip_int64_t Apri(Sorgente *g)
{
    Scrittura &s = *g->s;
    g->posizione = 0;
    g->hash.reset();
    // Once one source has failed or the user has cancelled, every later open fails at once and
    // libzip stops without reading more files.
    if (s.stato != Stato::Riuscito || s.annullato)
        return Errore(g, ZIP_ER_CANCELLED);
    // The list is built here and not earlier, because only by now have the hashes and sizes of all
    // the files been stored.
    if (g->indice < 0) {
        g->dati = Elenco(s);
        return 0;
    }
    const LayoutDati::Voce &f = s.file[g->indice];
    const auto i = size_t(g->indice);
    // Record files are read whole into dati and hashed in one go. A read that reports occupato
    // becomes Stato::Occupato, so the dialog shows the in-use message.
    if (DiRecord(f.tipo)) {
        LetturaRecord r = LeggiRecord(f.percorso, f.tipo);
        if (!r.dati) {
            s.Fallisci(r.occupato ? Stato::Occupato : Stato::Fallito,
                r.occupato ? u"Impossibile leggere «%1»: è in uso da un altro computer."_s.arg(f.nome)
                           : u"Impossibile leggere «%1»."_s.arg(f.nome));
            return Errore(g, ZIP_ER_READ);
        }
        g->dati = std::move(*r.dati);
        // Card codes come from the very bytes going into the copy, so the counts match this copy
        // even if the archive changes afterwards.
        if (f.tipo == Tipo::Archivio)
            s.codiciSchede = CodiciSchede(g->dati);
        s.dimensioneDisco[i] = r.dimensione;
        s.modificato[i] = r.modificato;
        g->hash.addData(g->dati);
        return 0;
    }
    // Photos and documents are only opened here; Leggi streams them and feeds the hash as the
    // bytes pass.
    g->file = std::make_unique<FileNativo::File>();
    // A negative size counts as a failure to open; the size is assigned inside the condition.
    if (!g->file->ApriSenzaLink(Nativo(f.percorso), false) || (g->dimensione = g->file->Dimensione()) < 0) {
        s.Fallisci(Stato::Fallito, u"Impossibile leggere «%1»."_s.arg(f.nome));
        return Errore(g, ZIP_ER_OPEN);
    }
    const QFileInfo fi(f.percorso);
    s.dimensioneDisco[i] = g->dimensione;
    s.modificato[i] = fi.lastModified().toMSecsSinceEpoch();
    return 0;
}

// Hands out at most len bytes and never goes past dimensione or the end of dati; returning 0 tells
// libzip the data is over. Example: dimensione 10, posizione 8, len 4 gives n = 2, and the next
// call gives 0.
zip_int64_t Leggi(Sorgente *g, void *data, zip_uint64_t len)
{
    if (g->file) {
        const qint64 n = std::min(qint64(len), g->dimensione - g->posizione);
        if (n > 0 && !g->file->Leggi(g->posizione, data, size_t(n))) {
            g->s->Fallisci(Stato::Fallito, u"Impossibile leggere «%1»."_s.arg(g->s->file[g->indice].nome));
            return Errore(g, ZIP_ER_READ);
        }
        // Plain files are hashed here chunk by chunk; record files were hashed whole in Apri.
        g->hash.addData(QByteArrayView(static_cast<const char *>(data), n));
        g->posizione += n;
        return n;
    }
    const qint64 n = std::min(qint64(len), g->dati.size() - g->posizione);
    memcpy(data, g->dati.constData() + g->posizione, size_t(n));
    g->posizione += n;
    return n;
}

// The callback libzip calls for every operation on a source; stato is the Sorgente made in
// AggiungiVoce.
zip_int64_t Richiama(void *stato, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *g = static_cast<Sorgente *>(stato);
    Scrittura &s = *g->s;
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        // Every entry gets the copy's moment as its time, not the file's own modification time.
        st->mtime = time_t(s.momento.toSecsSinceEpoch());
        st->valid |= ZIP_STAT_MTIME;
        // Plain files keep their listed size; record files and the list are known only when
        // read, and libzip then writes the sizes it got.
        if (g->indice >= 0 && !DiRecord(s.file[g->indice].tipo)) {
            st->size = zip_uint64_t(s.file[g->indice].dimensione);
            st->valid |= ZIP_STAT_SIZE;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
        return Apri(g);
    case ZIP_SOURCE_READ:
        return Leggi(g, data, len);
    case ZIP_SOURCE_CLOSE:
        // Only file sources store a hash and a written size; the list's source (indice -1) has no
        // slot.
        if (g->indice >= 0) {
            const auto i = size_t(g->indice);
            s.sha[i] = Esadecimale(g->hash.result());
            // Plain files report how far they were streamed; record files report the size of the
            // buffer they were given whole.
            s.scritti[i] = g->file ? g->posizione : g->dati.size();
        }
        g->file.reset();
        g->dati.clear();
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&g->errore, data, len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&g->errore);
        // After zip_file_add succeeds, libzip owns the source and frees the Sorgente here.
        delete g;
        return 0;
    default:
        return Errore(g, ZIP_ER_OPNOTSUPP);
    }
}

// Maps libzip's fraction from 0 to 1 onto the range 0 to kQuotaScrittura of the bar; the rest of
// the bar is left for the read-back.
void Progresso(zip_t *, double frazione, void *stato)
{
    auto *s = static_cast<Scrittura *>(stato);
    if (!AvanzaEProsegui(s->avanzamento, frazione * kQuotaScrittura))
        s->annullato = true;
}

// Returning 1 makes libzip abandon zip_close once annullato is set.
int Interrompi(zip_t *, void *stato)
{
    return static_cast<Scrittura *>(stato)->annullato ? 1 : 0;
}

// When libzip cannot make the source, g is deleted here. When zip_file_add fails, zip_source_free
// sends FREE, which deletes g through Richiama.
bool AggiungiVoce(zip_t *za, Scrittura &s, int indice, const QString &nome, bool comprimi)
{
    auto *g = new Sorgente(&s, indice);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t *src = zip_source_function_create(Richiama, g, &err);
    zip_error_fini(&err);
    if (!src) {
        zip_error_fini(&g->errore);
        delete g;
        return false;
    }
    const QByteArray n = nome.toUtf8();
    const zip_int64_t idx = zip_file_add(za, n.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (idx < 0) {
        zip_source_free(src);
        return false;
    }
    const auto i = zip_uint64_t(idx);
    // Crea passes false only for photos, which are stored as they are; every other entry is
    // deflated at level 6.
    zip_set_file_compression(za, i, comprimi ? ZIP_CM_DEFLATE : ZIP_CM_STORE, comprimi ? 6 : 0);
    // Marks each entry as a regular Unix file with mode 0644, placed in the upper 16 bits as zip
    // requires.
    zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, zip_uint32_t(0100644) << 16);
    return true;
}

// Why libzip could not write a copy, in Italian.
QString MotivoZip(zip_t *za)
{
    // A system error code is preferred when there is one; otherwise a few libzip codes get their
    // own wording.
    zip_error_t *e = zip_get_error(za);
    if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
        return MotivoSistema(zip_error_code_system(e));
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_TMPOPEN:
        return u"impossibile creare un file nella cartella"_s;
    case ZIP_ER_MEMORY:
        return u"memoria insufficiente"_s;
    default:
        return u"errore di scrittura"_s;
    }
}

} // namespace

// Crea runs in this order: list the files, add the sources, close the zip (which is when all
// reading happens), read the result back, then rename it.
Esito Crea(const QString &cartella, const QString &destinazione, const QDateTime &momento,
    ::Avanzamento *avanzamento)
{
    Esito esito;
    if (!QFileInfo(cartella).isDir()) {
        esito.motivo = CartellaMancante(cartella);
        return esito;
    }
    // The zip is built under this name, so the destination never holds a half-written copy.
    const QString temporaneo = destinazione + u".parziale"_s;
    Scrittura s;
    s.file = LayoutDati::Elenca(cartella);
    // A copy never takes the place of a file of the data (the archive, a document...), and a
    // copy written among the documents leaves its own temporary file out. Only a file of the
    // same name can be either, so only those are resolved.
    const QString nome = QFileInfo(destinazione).fileName();
    const QString nomeTemporaneo = QFileInfo(temporaneo).fileName();
    for (const LayoutDati::Voce &f : std::as_const(s.file)) {
        if (QFileInfo(f.percorso).fileName() == nome && DentroODiDati(f.percorso, destinazione)) {
            esito.motivo = u"La copia non può prendere il posto di «%1», che è un file dei dati."_s.arg(
                QDir::toNativeSeparators(destinazione));
            return esito;
        }
    }
    // The temporary file itself can appear in the list, for example when the destination is among
    // the documents; it is dropped here.
    s.file.removeIf([&](const LayoutDati::Voce &f) {
        return QFileInfo(f.percorso).fileName() == nomeTemporaneo && DentroODiDati(f.percorso, temporaneo);
    });
    s.momento = momento;
    s.avanzamento = avanzamento;
    // The vectors are sized after the filtering, so each index matches s.file.
    const auto n = size_t(s.file.size());
    s.sha.resize(n);
    s.scritti.assign(n, 0);
    s.dimensioneDisco.assign(n, 0);
    s.modificato.assign(n, 0);

    // A leftover temporary file from an earlier run is removed first.
    QFile::remove(temporaneo);
    int codice = 0;
    const QByteArray t = QFile::encodeName(temporaneo);
    zip_t *za = zip_open(t.constData(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
    if (!za) {
        esito.motivo
            = u"Impossibile creare il file della copia «%1»."_s.arg(QDir::toNativeSeparators(destinazione));
        return esito;
    }
    bool ok = true;
    // Adding stops at the first entry that fails.
    for (qsizetype i = 0; ok && i < s.file.size(); ++i)
        ok = AggiungiVoce(za, s, int(i), s.file[i].nome, s.file[i].tipo != Tipo::Foto);
    // The list is added last, so libzip opens it after every file has been read and closed.
    ok = ok && AggiungiVoce(za, s, -1, QString::fromLatin1(NomeManifesto), true);
    // Both callbacks must be in place before zip_close, because that is where all the reading and
    // writing take place.
    zip_register_progress_callback_with_state(za, 0.001, Progresso, nullptr, &s);
    zip_register_cancel_callback_with_state(za, Interrompi, nullptr, &s);
    // The reason is chosen in this order: cancellation, then the first failure from a source, then
    // libzip's own error.
    if (!ok || zip_close(za) != 0) {
        // The error is read before zip_discard frees the archive.
        const QString errore = MotivoZip(za);
        zip_discard(za);
        QFile::remove(temporaneo);
        if (s.annullato) {
            esito.stato = Stato::Annullato;
        } else if (s.stato != Stato::Riuscito) {
            esito.stato = s.stato;
            esito.motivo = s.motivo;
        } else {
            esito.motivo = u"Impossibile scrivere la copia «%1»: %2"_s.arg(
                QDir::toNativeSeparators(destinazione), errore);
        }
        return esito;
    }
    // Kept to compare with the read-back and to report when the copy succeeds.
    const Conteggi scritti = ContaScritti(s);

    // Read back what was written before it takes the copy's name.
    Tratto lettura(avanzamento, kQuotaScrittura, 1.0);
    // When there is a bar, the read-back fills it from kQuotaScrittura to 1.0.
    const Controllo c = ControllaCopia(temporaneo, avanzamento ? &lettura : nullptr, {}, false);
    if (c.annullato) {
        QFile::remove(temporaneo);
        esito.stato = Stato::Annullato;
        return esito;
    }
    // A zip that reads back as valid is still rejected if its counts differ from those written.
    if (!c.valida || c.conteggi != scritti) {
        QFile::remove(temporaneo);
        esito.motivo = u"La copia scritta non si rilegge correttamente: %1"_s.arg(c.motivo);
        return esito;
    }
    Sincronizza(temporaneo);
    QString errore;
    if (!Rinomina(temporaneo, destinazione, &errore)) {
        QFile::remove(temporaneo);
        esito.motivo = u"Impossibile dare alla copia il nome «%1»: %2"_s.arg(
            QDir::toNativeSeparators(destinazione), errore);
        return esito;
    }
    esito.stato = Stato::Riuscito;
    esito.conteggi = scritti;
    esito.percorso = destinazione;
    return esito;
}

} // namespace CopiaSicurezza
