/*
 * Makes, checks and restores backup copies of the data folder as ZIP files that carry a JSON list
 * of their files. Crea lists the folder's known files and hands each to libzip as a callback
 * source, which reads and hashes the file when libzip writes it. The list is added last, so it is
 * built from every hash, and the whole copy is read back before it takes its final name. Controlla
 * and Ripristina open a copy, read its list with LeggiManifesto and pass every entry through
 * Percorri, which checks names, types, sizes, CRCs and hashes. Ripristina then writes the files
 * out beside the data folder, locks every record file and swaps the folders by renames, undoing
 * them on failure; CopiaAutomatica skips a copy when the folder matches the newest copy's list and
 * keeps only the latest copies.
 */
#include "backup/copiasicurezza.h"

#include "archive/tschedadipendente.h"
#include "common/avanzamento.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "register/registrolavori.h"
#include "register/tschedalavoro.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStorageInfo>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>
#include <zip.h>
#include <zlib.h>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace CopiaSicurezza {

namespace {

// Reports the share `frazione` (0 to 1) of the whole work; false once the work is to stop.
bool Avanti(::Avanzamento *avanzamento, double frazione)
{
    // Rounds the share to the nearest of Millesimi steps and clamps it, so a share below 0 reports
    // 0 and one above 1 reports Millesimi.
    const qint64 n = qBound<qint64>(0, qint64(frazione * double(Millesimi) + 0.5), Millesimi);
    return ::Avanzamento::Passo(avanzamento, n, Millesimi);
}

// A stretch of the whole work, from the share `da` to `a`: the progress of a step that reports
// as if it were the whole.
class Tratto final : public ::Avanzamento
{
public:
    Tratto(::Avanzamento *dentro, double da, double a) : m_dentro(dentro), m_da(da), m_a(a) { }
    // Maps the step's own n of totale onto the stretch: with da 0.7 and a 1.0, n 50 of 100 reports
    // 0.7 + 0.3 × 0.5 = 0.85 of the whole. A totale of 0 or no inner progress reports nothing, and
    // the step learns of a stop through Annullato.
    void Avanza(qint64 n, qint64 totale) override
    {
        if (m_dentro && totale > 0)
            Avanti(m_dentro, m_da + (m_a - m_da) * double(n) / double(totale));
    }
    // Cancellation is read from the inner progress; with none, the stretch is never cancelled.
    bool Annullato() const override { return m_dentro && m_dentro->Annullato(); }

private:
    ::Avanzamento *m_dentro;
    double m_da;
    double m_a;
};

const QString kArchivio = u"Archivio_Dipendenti.pro"_s;
const QString kPassword = u"unins000.dll"_s;
const QString kLavori = u"Archivio_Lavori"_s;
const QString kFoto = u"Anagrafica"_s;
const QString kDocumenti = u"Documenti_Allegati"_s;
const QString kPrefissoRegistro = u"Lavori_Dipendente_CF_"_s;
// Size of each read in Percorri, 256 KiB.
constexpr qint64 kBlocco = 256 * 1024;

// A file of the data folder as found by a listing.
struct File
{
    QString nome; // relative, '/' separated
    Tipo tipo;
    QString percorso;
    // The size at listing time; for record files the copy stores the size seen under the lock
    // instead, and CopiaAutomatica compares that stored size with this one.
    qint64 dimensione = 0; // on disk when listed
    qint64 modificato = 0; // ms since the epoch
};

std::filesystem::path Nativo(const QString &percorso)
{
    return FileRecord::PercorsoNativo(percorso);
}

QString Unisci(const QString &cartella, const QString &nome)
{
    // cleanPath collapses doubled separators and '.' or '..' parts of the joined path.
    return QDir::cleanPath(cartella + u'/' + nome);
}

// A name that stays inside one folder: not empty, not "." or "..", no separator or control character.
bool NomeSemplice(const QString &n)
{
    // Names over 255 characters are refused, and any separator fails the loop below, so 'a/b' or
    // 'x\y' can never reach a deeper folder.
    if (n.isEmpty() || n == u"."_s || n == u".."_s || n.size() > 255)
        return false;
    for (QChar c : n) {
        if (c.unicode() < 32 || c == u'/' || c == u'\\' || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

int DimensioneRecord(Tipo t)
{
    // Any type other than Archivio gets the work-record size; every caller here passes only a type
    // that DiRecord accepts.
    return t == Tipo::Archivio ? TSchedaDipendente::Dimensione : TSchedaLavoro::Dimensione;
}

bool DiRecord(Tipo t)
{
    // Record files are read whole under the FileRecord lock and hashed in memory; every other type
    // is streamed from disk.
    return t == Tipo::Archivio || t == Tipo::Registro;
}

void Aggiungi(QList<File> &elenco, const QFileInfo &fi, const QString &nome)
{
    const auto tipo = TipoDelNome(nome);
    // Names outside the layout, links and anything that is not a regular file are left out, so a
    // link never brings outside data into a copy.
    if (!tipo || fi.isSymLink() || !fi.isFile())
        return;
    elenco.append({nome, *tipo, fi.absoluteFilePath(), fi.size(), fi.lastModified().toMSecsSinceEpoch()});
}

// The files of the known layout in `cartella`, in a fixed order: archive, password, registers,
// photos, documents, each folder by name.
QList<File> Elenca(const QString &cartella)
{
    QList<File> elenco;
    // A missing file or subfolder simply adds nothing to the list.
    for (const QString &nome : {kArchivio, kPassword})
        Aggiungi(elenco, QFileInfo(Unisci(cartella, nome)), nome);
    for (const QString &sotto : {kLavori, kFoto, kDocumenti}) {
        const QDir d(Unisci(cartella, sotto));
        const QFileInfoList voci
            = d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &fi : voci)
            Aggiungi(elenco, fi, sotto + u'/' + fi.fileName());
    }
    return elenco;
}

void Conta(Conteggi &c, Tipo t, qint64 dimensione)
{
    // Bytes count for every type, the password file included, though that file adds to no other
    // tally.
    c.byte += dimensione;
    switch (t) {
    case Tipo::Archivio:
        // Only whole records count: a size of two and a half records adds 2 cards.
        c.schede += int(dimensione / TSchedaDipendente::Dimensione);
        break;
    case Tipo::Registro:
        ++c.registri;
        c.prestazioni += int(dimensione / TSchedaLavoro::Dimensione);
        break;
    case Tipo::Foto:
        ++c.foto;
        break;
    case Tipo::Documento:
        ++c.documenti;
        break;
    case Tipo::Password:
        break;
    }
}

QString Abbrevia(const QString &nome)
{
    // A 100-character name becomes its first 77 characters plus "...", 80 in all; names of 80 or
    // fewer characters stay as they are.
    return nome.size() > 80 ? nome.left(77) + u"..."_s : nome;
}

QString Esadecimale(const QByteArray &b)
{
    // Lowercase hex, the form that LeggiManifesto's pattern requires.
    return QString::fromLatin1(b.toHex());
}

// The whole records of a record file, read under its shared lock, with the moment it was last
// changed as seen under that lock.
struct LetturaRecord
{
    std::optional<QByteArray> dati;
    qint64 modificato = 0;
    qint64 dimensione = 0;
    bool occupato = false;
    QString errore;
};

LetturaRecord LeggiRecord(const QString &percorso, Tipo tipo)
{
    LetturaRecord r;
    // On a failed open, occupato separates a lock held elsewhere from other errors, and dati stays
    // empty.
    FileRecord f(percorso, DimensioneRecord(tipo));
    if (!f.Apri(FileRecord::Uso::Lettura)) {
        r.occupato = f.Occupato();
        r.errore = f.Errore();
        return r;
    }
    // Time and size are taken after the lock is held, so they describe the same state as the bytes
    // read.
    const QFileInfo fi(percorso);
    r.modificato = fi.lastModified().toMSecsSinceEpoch();
    r.dimensione = f.Nativo().Dimensione();
    r.dati = f.LeggiTutti();
    if (!r.dati)
        r.errore = f.Errore();
    return r;
}

// ---- Writing ----------------------------------------------------------------------------------

// What the sources of one copy share: the files, what was read of each, and how it ended.
struct Scrittura
{
    QList<File> file;
    // Each vector runs parallel to file and is indexed the same way; Crea sizes them all before
    // libzip opens any source.
    std::vector<QString> sha;
    std::vector<qint64> scritti;
    std::vector<qint64> dimensioneDisco;
    std::vector<qint64> modificato;
    std::vector<bool> letto;
    Stato stato = Stato::Riuscito;
    QString motivo;
    QDateTime momento;
    ::Avanzamento *avanzamento = nullptr;
    // Set by Progresso when the caller stops the work; Interrompi then tells libzip to stop, and
    // every later open fails.
    bool annullato = false;

    // Keeps only the first failure, so the reason reported is the one that stopped the copy and
    // not a later one it caused.
    void Fallisci(Stato s, const QString &m)
    {
        if (stato == Stato::Riuscito) {
            stato = s;
            motivo = m;
        }
    }
};

QByteArray Manifesto(const Scrittura &s, Conteggi *conteggi)
{
    // Counts are taken from the bytes each source actually read, not from the listed sizes, so
    // they match what the read-back counts.
    Conteggi c;
    QJsonArray file;
    for (qsizetype i = 0; i < s.file.size(); ++i) {
        Conta(c, s.file[i].tipo, s.scritti[size_t(i)]);
        // Sizes go out as JSON doubles; LeggiManifesto refuses any size above 2^53, where doubles
        // stop holding every integer exactly.
        file.append(QJsonObject {{u"nome"_s, s.file[i].nome}, {u"dimensione"_s, double(s.scritti[size_t(i)])},
            {u"sha256"_s, s.sha[size_t(i)]}, {u"dimensioneDisco"_s, double(s.dimensioneDisco[size_t(i)])},
            {u"modificato"_s, double(s.modificato[size_t(i)])}});
    }
    // Crea calls this again after zip_close only to get these counts.
    if (conteggi)
        *conteggi = c;
    const QJsonObject radice {{u"formato"_s, FormatoManifesto}, {u"programma"_s, u"Orvalda"_s},
        {u"versione"_s, QStringLiteral(ORVALDA_VERSIONE)}, {u"data"_s, s.momento.toString(Qt::ISODate)},
        {u"conteggi"_s,
            QJsonObject {{u"schede"_s, c.schede}, {u"registri"_s, c.registri},
                {u"prestazioni"_s, c.prestazioni}, {u"foto"_s, c.foto}, {u"documenti"_s, c.documenti},
                {u"byte"_s, double(c.byte)}}},
        {u"file"_s, file}};
    return QJsonDocument(radice).toJson(QJsonDocument::Indented);
}

// A libzip source for one file of the data folder (indice >= 0) or for the manifest (-1). The
// file is read when libzip opens the source, which it does in the order the entries were added,
// so the manifest, added last, is made from every file's hash.
struct Sorgente
{
    Scrittura *s;
    // Index into Scrittura::file, or -1 for the list.
    int indice;
    // The whole content of a record file or of the list, served from posizione; plain files are
    // read through file instead.
    QByteArray dati;
    qint64 posizione = 0;
    std::unique_ptr<QFile> file;
    QCryptographicHash hash {QCryptographicHash::Sha256};
    // Bytes streamed from a plain file, stored as its written size on close.
    qint64 letti = 0;
    // The error handed back to libzip through ZIP_SOURCE_ERROR.
    zip_error_t errore;
};

// Stores the libzip code and returns -1, the failure value that every source command here uses.
zip_int64_t Errore(Sorgente *g, int codice)
{
    zip_error_set(&g->errore, codice, 0);
    return -1;
}

zip_int64_t Richiama(void *stato, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    // libzip calls this during zip_close with the Sorgente made in AggiungiVoce, which this
    // callback owns and frees on ZIP_SOURCE_FREE.
    auto *g = static_cast<Sorgente *>(stato);
    Scrittura &s = *g->s;
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        // Only these commands are offered; any other reaches the default branch and fails with
        // ZIP_ER_OPNOTSUPP.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        // Every entry carries the copy's moment as its time, not the file's own time.
        st->mtime = time_t(s.momento.toSecsSinceEpoch());
        st->valid |= ZIP_STAT_MTIME;
        // Plain files keep their listed size; record files and the manifest are known only when
        // read, and libzip then writes the sizes it got.
        if (g->indice >= 0 && !DiRecord(s.file[g->indice].tipo)) {
            st->size = zip_uint64_t(s.file[g->indice].dimensione);
            st->valid |= ZIP_STAT_SIZE;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN: {
        // Each open starts afresh, with position and counts at zero and a new hash.
        g->posizione = 0;
        g->letti = 0;
        g->hash.reset();
        // Once one file has failed or the work was cancelled, every later source refuses to open,
        // so libzip stops instead of reading the rest.
        if (s.stato != Stato::Riuscito || s.annullato)
            return Errore(g, ZIP_ER_CANCELLED);
        if (g->indice < 0) {
            // Built now, at open, from the hashes of every file already closed, which requires the
            // list to be added after every file.
            g->dati = Manifesto(s, nullptr);
            return 0;
        }
        const File &f = s.file[g->indice];
        const auto i = size_t(g->indice);
        if (DiRecord(f.tipo)) {
            // A record file is read whole under its lock and hashed at once; its size and time
            // come from that read, not from the listing.
            LetturaRecord r = LeggiRecord(f.percorso, f.tipo);
            if (!r.dati) {
                // A lock held elsewhere gives Stato::Occupato; any other failure gives
                // Stato::Fallito.
                s.Fallisci(r.occupato ? Stato::Occupato : Stato::Fallito,
                    u"Impossibile leggere «%1»: %2"_s.arg(f.nome, r.errore));
                return Errore(g, ZIP_ER_READ);
            }
            g->dati = *r.dati;
            s.dimensioneDisco[i] = r.dimensione;
            s.modificato[i] = r.modificato;
            g->hash.addData(g->dati);
            return 0;
        }
        g->file = std::make_unique<QFile>(f.percorso);
        if (!g->file->open(QIODevice::ReadOnly)) {
            s.Fallisci(Stato::Fallito, u"Impossibile leggere «%1»: %2"_s.arg(f.nome, g->file->errorString()));
            return Errore(g, ZIP_ER_OPEN);
        }
        // Plain files take their size and time after opening; scritti later holds what was
        // actually read, which can differ if the file changes meanwhile.
        const QFileInfo fi(f.percorso);
        s.dimensioneDisco[i] = fi.size();
        s.modificato[i] = fi.lastModified().toMSecsSinceEpoch();
        return 0;
    }
    case ZIP_SOURCE_READ: {
        if (g->file) {
            // Plain files are hashed as they stream, so the hash covers exactly the bytes that
            // libzip compresses.
            const qint64 n = g->file->read(static_cast<char *>(data), qint64(len));
            if (n < 0) {
                s.Fallisci(Stato::Fallito, u"Impossibile leggere «%1»."_s.arg(s.file[g->indice].nome));
                return Errore(g, ZIP_ER_READ);
            }
            g->hash.addData(QByteArrayView(static_cast<const char *>(data), n));
            g->letti += n;
            return n;
        }
        // Buffered data returns up to len bytes, and returns 0 once posizione reaches the end,
        // which ends the entry.
        const qint64 n = std::min(qint64(len), g->dati.size() - g->posizione);
        memcpy(data, g->dati.constData() + g->posizione, size_t(n));
        g->posizione += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (g->indice >= 0) {
            const auto i = size_t(g->indice);
            // The hash and byte count are stored only on close; Manifesto, called when the list
            // opens, reads them from there.
            s.sha[i] = Esadecimale(g->hash.result());
            s.scritti[i] = g->file ? g->letti : g->dati.size();
            s.letto[i] = true;
        }
        // Releases the closed source's file and bytes, so it holds neither after its entry is
        // written.
        g->file.reset();
        g->dati.clear();
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&g->errore, data, len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&g->errore);
        // The Sorgente is freed here and nowhere else once libzip holds the source.
        delete g;
        return 0;
    default:
        return Errore(g, ZIP_ER_OPNOTSUPP);
    }
}

void Progresso(zip_t *, double frazione, void *stato)
{
    auto *s = static_cast<Scrittura *>(stato);
    // Writing fills the first 70% of the progress; a refusal to go on marks the copy cancelled.
    if (!Avanti(s->avanzamento, frazione * 0.7))
        s->annullato = true;
}

int Interrompi(zip_t *, void *stato)
{
    // A nonzero return asks libzip to stop writing.
    return static_cast<Scrittura *>(stato)->annullato ? 1 : 0;
}

bool AggiungiVoce(zip_t *za, Scrittura &s, int indice, const QString &nome, bool comprimi)
{
    // Allocated here; ownership passes to the source once zip_source_function_create succeeds.
    auto *g
        = new Sorgente {&s, indice, {}, 0, nullptr, QCryptographicHash(QCryptographicHash::Sha256), 0, {}};
    zip_error_init(&g->errore);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t *src = zip_source_function_create(Richiama, g, &err);
    zip_error_fini(&err);
    // Creation failed, so no source owns g, and it is freed here.
    if (!src) {
        zip_error_fini(&g->errore);
        delete g;
        return false;
    }
    const QByteArray n = nome.toUtf8();
    // ZIP_FL_OVERWRITE replaces an entry of the same name instead of failing.
    const zip_int64_t idx = zip_file_add(za, n.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (idx < 0) {
        // zip_source_free sends ZIP_SOURCE_FREE to Richiama, which deletes g.
        zip_source_free(src);
        return false;
    }
    const auto i = zip_uint64_t(idx);
    // Every entry except photos is deflated at level 6; photos are stored as they are.
    zip_set_file_compression(za, i, comprimi ? ZIP_CM_DEFLATE : ZIP_CM_STORE, comprimi ? 6 : 0);
    // Marks each entry a regular Unix file with mode 0644, a file type that Percorri's mode test
    // lets through.
    zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, zip_uint32_t(0100644) << 16);
    return true;
}

void Sincronizza(const QString &percorso)
{
    // A file that cannot be opened is left alone without any report.
    FileNativo::File f;
    if (f.Apri(Nativo(percorso), true, false))
        f.Sincronizza();
}

bool Rinomina(const QString &da, const QString &a, QString *errore = nullptr)
{
    std::string motivo;
    // On failure, the system's reason is handed back as text when errore is given.
    if (FileNativo::Rinomina(Nativo(da), Nativo(a), true, &motivo))
        return true;
    if (errore)
        *errore = QString::fromLocal8Bit(motivo.c_str());
    return false;
}

// ---- Reading ----------------------------------------------------------------------------------

struct Zip
{
    zip_t *za = nullptr;
    // zip_discard closes without writing, so opening a copy never changes it.
    ~Zip()
    {
        if (za)
            zip_discard(za);
    }
};

struct VoceManifesto
{
    qint64 dimensione = 0;
    QString sha;
    qint64 dimensioneDisco = -1;
    qint64 modificato = 0;
};

struct Manifesto_
{
    int formato = 0;
    QDateTime data;
    QString versione;
    QHash<QString, VoceManifesto> file;
    QStringList ordine;
};

// Reads an entry whole in 64 KiB blocks and gives up as soon as it would pass massimo bytes; a
// failed open, an overrun or a read error all give nothing.
std::optional<QByteArray> LeggiVoce(zip_t *za, zip_uint64_t i, qint64 massimo)
{
    zip_file_t *zf = zip_fopen_index(za, i, 0);
    if (!zf)
        return std::nullopt;
    QByteArray b;
    char buf[65536];
    zip_int64_t n;
    while ((n = zip_fread(zf, buf, sizeof buf)) > 0) {
        if (b.size() + n > massimo) {
            zip_fclose(zf);
            return std::nullopt;
        }
        b.append(buf, qsizetype(n));
    }
    zip_fclose(zf);
    // A negative zip_fread, which ends the loop, is a read error.
    if (n < 0)
        return std::nullopt;
    return b;
}

QString ControllaNome(const QString &nome)
{
    // A leading slash or backslash, or a drive letter such as "C:", is refused.
    if (nome.startsWith(u'/') || nome.startsWith(u'\\')
        || (nome.size() >= 2 && nome[1] == u':' && nome[0].isLetter()))
        return u"La copia contiene un file con percorso assoluto: «%1»."_s.arg(Abbrevia(nome));
    // Both separators are split, so ".." is caught in either form.
    const QStringList parti = nome.split(QRegularExpression(u"[/\\\\]"_s));
    if (parti.contains(u".."_s))
        return u"La copia contiene un file che esce dalla cartella dei dati: «%1»."_s.arg(Abbrevia(nome));
    // Last, the name must fit the layout that TipoDelNome accepts.
    if (!TipoDelNome(nome))
        return u"La copia contiene un file che non fa parte dei dati di Orvalda: «%1»."_s.arg(Abbrevia(nome));
    return {};
}

std::optional<Manifesto_> LeggiManifesto(zip_t *za, const Limiti &limiti, QString *motivo)
{
    // motivo must not be null: every refusal writes to it.
    const zip_int64_t idx = zip_name_locate(za, NomeManifesto, ZIP_FL_ENC_RAW);
    if (idx < 0) {
        *motivo = u"Il file non è una copia di sicurezza di Orvalda: manca l'elenco dei file (%1)."_s.arg(
            QLatin1StringView(NomeManifesto));
        return std::nullopt;
    }
    // The list is read only up to limiti.manifesto bytes.
    const auto letto = LeggiVoce(za, zip_uint64_t(idx), limiti.manifesto);
    if (!letto) {
        *motivo = u"L'elenco dei file della copia è danneggiato o troppo grande."_s;
        return std::nullopt;
    }
    QJsonParseError errore;
    const QJsonDocument doc = QJsonDocument::fromJson(*letto, &errore);
    if (!doc.isObject()) {
        *motivo = u"L'elenco dei file della copia non si legge."_s;
        return std::nullopt;
    }
    const QJsonObject radice = doc.object();
    Manifesto_ m;
    // A missing or non-numeric formato reads as 0 and is refused below.
    m.formato = radice.value(u"formato"_s).toInt(0);
    m.versione = radice.value(u"versione"_s).toString();
    m.data = QDateTime::fromString(radice.value(u"data"_s).toString(), Qt::ISODate);
    if (m.formato < 1) {
        *motivo = u"L'elenco dei file della copia non si legge."_s;
        return std::nullopt;
    }
    // A list of a newer format is refused, naming the version it records.
    if (m.formato > FormatoManifesto) {
        *motivo = u"La copia è stata creata da una versione più recente di Orvalda (%1) e non può essere "
                  u"ripristinata da questa."_s.arg(m.versione);
        return std::nullopt;
    }
    static const QRegularExpression esa(u"^[0-9a-f]{64}$"_s);
    const QJsonArray file = radice.value(u"file"_s).toArray();
    if (file.size() > limiti.voci) {
        *motivo = u"La copia elenca troppi file."_s;
        return std::nullopt;
    }
    for (const QJsonValue &v : file) {
        const QJsonObject o = v.toObject();
        const QString nome = o.value(u"nome"_s).toString();
        // dimensione defaults to -1, so a missing or non-numeric size fails the test below.
        const double d = o.value(u"dimensione"_s).toDouble(-1);
        VoceManifesto vm;
        vm.sha = o.value(u"sha256"_s).toString();
        vm.dimensione = qint64(d);
        vm.dimensioneDisco = qint64(o.value(u"dimensioneDisco"_s).toDouble(-1));
        // dimensioneDisco and modificato are not checked here; only CopiaAutomatica compares them.
        vm.modificato = qint64(o.value(u"modificato"_s).toDouble(0));
        // The size must be a whole number from 0 to 2^53: 10.5 fails because qint64 truncates it
        // to 10, which no longer equals it. The hash must be 64 lowercase hex digits, and a value
        // that is not an object gives an empty name, which is refused.
        if (nome.isEmpty() || d < 0 || d > 9007199254740992.0 || double(vm.dimensione) != d
            || !esa.match(vm.sha).hasMatch()) {
            *motivo = u"L'elenco dei file della copia non si legge."_s;
            return std::nullopt;
        }
        if (const QString m2 = ControllaNome(nome); !m2.isEmpty()) {
            *motivo = m2;
            return std::nullopt;
        }
        if (m.file.contains(nome)) {
            *motivo = u"La copia elenca due volte il file «%1»."_s.arg(Abbrevia(nome));
            return std::nullopt;
        }
        m.file.insert(nome, vm);
        // ordine keeps the list's order; Percorri uses it to find files that the ZIP lacks.
        m.ordine.append(nome);
    }
    return m;
}

// Goes through every entry of an open copy, checking it and handing its bytes, in blocks, to
// `scrivi` (which may be empty); returns the reason for refusing it, or nothing.
using Scrivi = std::function<bool(const QString &nome, const char *dati, qint64 n)>;

// `impronte` false skips the SHA-256 (the read-back of a copy just written, whose hashes were taken
// from the very bytes compressed: the CRCs show that they read back).
std::optional<QString> Percorri(zip_t *za, const Manifesto_ &m, ::Avanzamento *avanzamento, double da,
    double a, const Scrivi &scrivi, Conteggi *conteggi, const Limiti &limiti, bool impronte = true)
{
    // One entry beyond limiti.voci is allowed, for the list itself.
    const zip_int64_t numero = zip_get_num_entries(za, 0);
    if (numero < 0 || numero > limiti.voci + 1)
        return u"La copia contiene troppi file."_s;
    QSet<QString> visti;
    // The progress total is the sum of the listed sizes, so every block moves from da toward a in
    // proportion to bytes across all entries.
    qint64 totale = 0;
    for (const VoceManifesto &v : m.file)
        totale += v.dimensione;
    qint64 fatti = 0;
    Conteggi c;
    std::vector<char> buf(static_cast<size_t>(kBlocco));
    for (zip_int64_t i = 0; i < numero; ++i) {
        const auto ui = zip_uint64_t(i);
        const char *grezzo = zip_get_name(za, ui, 0);
        if (!grezzo)
            return u"La copia è danneggiata: un nome di file non si legge."_s;
        const QString nome = QString::fromUtf8(grezzo);
        // The list was already read by LeggiManifesto; here it is neither counted nor checked.
        if (nome == QLatin1StringView(NomeManifesto))
            continue;
        // Duplicate names in the ZIP's directory are refused before anything is read.
        if (visti.contains(nome))
            return u"La copia contiene due volte il file «%1»."_s.arg(Abbrevia(nome));
        visti.insert(nome);
        if (const QString motivo = ControllaNome(nome); !motivo.isEmpty())
            return motivo;
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(za, ui, 0, &sistema, &attributi) == 0
            && sistema == ZIP_OPSYS_UNIX) {
            // Only the file-type bits of the Unix mode are kept: 0 (no type) and 0100000 (regular
            // file) pass, while 0120000, a link, is refused. Entries marked for other systems skip
            // this test.
            const zip_uint32_t modo = (attributi >> 16) & 0170000;
            if (modo != 0 && modo != 0100000)
                return u"La copia contiene un collegamento o un file speciale: «%1»."_s.arg(Abbrevia(nome));
        }
        const auto vm = m.file.constFind(nome);
        if (vm == m.file.cend())
            return u"La copia contiene un file che non è nel suo elenco: «%1»."_s.arg(Abbrevia(nome));
        zip_stat_t st;
        if (zip_stat_index(za, ui, 0, &st) != 0)
            return u"La copia è danneggiata: «%1» non si legge."_s.arg(Abbrevia(nome));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return u"La copia contiene un file cifrato: «%1»."_s.arg(Abbrevia(nome));
        // The size libzip reports must equal the listed size before reading, and the read checks
        // it again.
        if (!(st.valid & ZIP_STAT_SIZE) || qint64(st.size) != vm->dimensione)
            return u"La dimensione di «%1» nella copia non è quella del suo elenco."_s.arg(Abbrevia(nome));
        zip_file_t *zf = zip_fopen_index(za, ui, 0);
        if (!zf)
            return u"La copia è danneggiata: «%1» non si legge."_s.arg(Abbrevia(nome));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // CRC-32 of the bytes read, compared below with the CRC stored in the ZIP.
        uLong crc = crc32(0, nullptr, 0);
        qint64 letti = 0;
        zip_int64_t n = 0;
        std::optional<QString> rifiuto;
        while ((n = zip_fread(zf, buf.data(), zip_uint64_t(buf.size()))) > 0) {
            letti += n;
            // Expanding past the size the manifest promised: stop at once (a ZIP bomb).
            if (letti > vm->dimensione) {
                rifiuto = u"«%1» nella copia si espande oltre la sua dimensione: la copia è danneggiata o "
                          u"costruita ad arte."_s.arg(Abbrevia(nome));
                break;
            }
            if (impronte)
                hash.addData(QByteArrayView(buf.data(), qsizetype(n)));
            crc = crc32(crc, reinterpret_cast<const Bytef *>(buf.data()), uInt(n));
            // scrivi gets each block before it is counted; a false return stops the pass with a
            // refusal.
            if (scrivi && !scrivi(nome, buf.data(), n)) {
                rifiuto = u"Impossibile scrivere «%1»."_s.arg(Abbrevia(nome));
                break;
            }
            fatti += n;
            // A cancellation returns an empty string, not nothing, and callers tell it from a
            // refusal by its emptiness. A list whose sizes are all 0 reports no progress.
            if (totale > 0 && !Avanti(avanzamento, da + (a - da) * double(fatti) / double(totale))) {
                zip_fclose(zf);
                return QString();
            }
        }
        zip_fclose(zf);
        if (rifiuto)
            return rifiuto;
        // Checked after the loop, since a negative zip_fread ends it without setting a refusal.
        if (n < 0)
            return u"La copia è danneggiata: «%1» non si legge (controllo CRC non superato)."_s.arg(
                Abbrevia(nome));
        // A file shorter than listed is caught here; a longer one was already caught inside the
        // loop.
        if (letti != vm->dimensione)
            return u"La dimensione di «%1» nella copia non è quella del suo elenco."_s.arg(Abbrevia(nome));
        if ((st.valid & ZIP_STAT_CRC) && st.crc != zip_uint32_t(crc))
            return u"La copia è danneggiata: «%1» non supera il controllo CRC."_s.arg(Abbrevia(nome));
        // When impronte is false the hash is never computed, and this test is skipped.
        if (impronte && Esadecimale(hash.result()) != vm->sha)
            return u"La copia è danneggiata: «%1» non corrisponde alla sua impronta SHA-256."_s.arg(
                Abbrevia(nome));
        // TipoDelNome cannot fail here, because ControllaNome already refused any name it rejects.
        Conta(c, *TipoDelNome(nome), letti);
    }
    // Every listed file must have been seen; unlisted entries were refused earlier, so the ZIP and
    // the list hold the same names.
    for (const QString &nome : m.ordine) {
        if (!visti.contains(nome))
            return u"Nella copia manca il file «%1» del suo elenco."_s.arg(Abbrevia(nome));
    }
    // Counts are handed out only when the whole pass succeeded.
    if (conteggi)
        *conteggi = c;
    return std::nullopt;
}

QString MotivoApertura(int codice)
{
    // A missing or unopenable file gets one message; any other libzip code is treated as a damaged
    // archive.
    if (codice == ZIP_ER_NOENT || codice == ZIP_ER_OPEN)
        return u"Il file della copia non si apre."_s;
    return u"Il file non è una copia di sicurezza leggibile: l'archivio ZIP è danneggiato."_s;
}

// True when the progress says the work is to stop.
bool Annullato(::Avanzamento *a, double f)
{
    return !Avanti(a, f);
}

} // namespace

namespace {
// Declared ahead because Crea, which is defined before it, calls it.
Controllo ControllaCopia(const QString &zip, ::Avanzamento *avanzamento, const Limiti &limiti, bool impronte);
} // namespace

// Gives the type of a relative name, or nothing for a name outside the layout: either of the two
// top-level files, or one level under the three subfolders.
std::optional<Tipo> TipoDelNome(const QString &nome)
{
    if (nome == kArchivio)
        return Tipo::Archivio;
    if (nome == kPassword)
        return Tipo::Password;
    // A name with no '/' that is neither top-level file is outside the layout.
    const qsizetype barra = nome.indexOf(u'/');
    if (barra < 0)
        return std::nullopt;
    const QString cartella = nome.left(barra);
    const QString resto = nome.mid(barra + 1);
    // A further '/' in the rest fails NomeSemplice, so "Documenti_Allegati/a/b" is refused.
    if (!NomeSemplice(resto))
        return std::nullopt;
    if (cartella == kLavori) {
        if (!resto.startsWith(kPrefissoRegistro) || !resto.endsWith(u".pro"_s))
            return std::nullopt;
        // The code is what lies between the prefix and ".pro": for "Lavori_Dipendente_CF_X.pro" it
        // is "X", the length less the prefix's length and 4.
        const QString codice
            = resto.mid(kPrefissoRegistro.size(), resto.size() - kPrefissoRegistro.size() - 4);
        // Codes that are empty, padded with spaces or rejected by RegistroLavori::NomeAmmesso are
        // refused.
        if (codice.isEmpty() || codice.trimmed() != codice || !RegistroLavori::NomeAmmesso(codice))
            return std::nullopt;
        return Tipo::Registro;
    }
    if (cartella == kFoto) {
        // Takes 1 to 9 digits: "Scheda_Dipendente_12.jpg" passes, while a 10-digit number or
        // ".JPG" does not.
        static const QRegularExpression foto(u"^Scheda_Dipendente_[0-9]{1,9}\\.jpg$"_s);
        return foto.match(resto).hasMatch() ? std::optional(Tipo::Foto) : std::nullopt;
    }
    // Any simple name is accepted for documents.
    if (cartella == kDocumenti)
        return Tipo::Documento;
    return std::nullopt;
}

// Any record file that cannot be opened or counted gives nothing, rather than partial counts.
std::optional<Conteggi> Contenuto(const QString &cartella)
{
    Conteggi c;
    for (const File &f : Elenca(cartella)) {
        if (DiRecord(f.tipo)) {
            FileRecord r(f.percorso, DimensioneRecord(f.tipo));
            if (!r.Apri(FileRecord::Uso::Lettura))
                return std::nullopt;
            const auto n = r.NumeroRecord();
            if (!n)
                return std::nullopt;
            // Record files count only whole records, so a partial last record adds no bytes here.
            Conta(c, f.tipo, qint64(*n) * DimensioneRecord(f.tipo));
        } else {
            Conta(c, f.tipo, f.dimensione);
        }
    }
    return c;
}

QString NomeProposto(const QDate &giorno)
{
    return u"Orvalda-copia-%1.zip"_s.arg(giorno.toString(u"yyyy-MM-dd"_s));
}

Esito Crea(const QString &cartella, const QString &destinazione, const QDateTime &momento,
    ::Avanzamento *avanzamento)
{
    Esito esito;
    Scrittura s;
    s.file = Elenca(cartella);
    s.momento = momento;
    s.avanzamento = avanzamento;
    // Each vector has one slot per file before libzip opens any source, since Richiama writes into
    // them by index.
    const auto n = size_t(s.file.size());
    s.sha.resize(n);
    s.scritti.assign(n, 0);
    s.dimensioneDisco.assign(n, 0);
    s.modificato.assign(n, 0);
    s.letto.assign(n, false);

    // Written under a temporary name, so destinazione gets only a complete, checked copy; a
    // leftover from an earlier attempt is removed first.
    const QString temporaneo = destinazione + u".parziale"_s;
    QFile::remove(temporaneo);
    int codice = 0;
    const QByteArray t = QFile::encodeName(temporaneo);
    // Opening reads no file; the reads happen inside zip_close below.
    zip_t *za = zip_open(t.constData(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
    if (!za) {
        esito.motivo
            = u"Impossibile creare il file della copia «%1»."_s.arg(QDir::toNativeSeparators(destinazione));
        return esito;
    }
    bool ok = true;
    for (qsizetype i = 0; ok && i < s.file.size(); ++i)
        ok = AggiungiVoce(za, s, int(i), s.file[i].nome, s.file[i].tipo != Tipo::Foto);
    ok = ok && AggiungiVoce(za, s, -1, QString::fromLatin1(NomeManifesto), true);
    // Progress is reported every 0.1% of the writing.
    zip_register_progress_callback_with_state(za, 0.001, Progresso, nullptr, &s);
    zip_register_cancel_callback_with_state(za, Interrompi, nullptr, &s);
    // zip_close runs every source in turn and writes the archive, so all the sources' failures
    // surface here.
    if (!ok || zip_close(za) != 0) {
        // libzip's message is taken before zip_discard frees za.
        const QString errore = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        QFile::remove(temporaneo);
        // Reasons are chosen in order: a cancellation first, then a source's own failure, then
        // libzip's error.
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
    Conteggi scritti;
    // The list is rebuilt only to get the counts of the bytes written.
    Manifesto(s, &scritti);

    // Read back what was written before it takes the copy's name.
    Tratto lettura(avanzamento, 0.7, 1.0);
    // The read-back skips SHA-256 and uses default Limiti; when there is a progress, it fills 70%
    // to 100%.
    const Controllo c = ControllaCopia(temporaneo, avanzamento ? &lettura : nullptr, {}, false);
    // The counts must match as well, so a file lost or resized between writing and reading is
    // caught.
    if (!c.valida || c.conteggi != scritti) {
        QFile::remove(temporaneo);
        // An invalid result with no reason is a cancellation during the read-back.
        if (!c.valida && c.motivo.isEmpty()) {
            esito.stato = Stato::Annullato;
            return esito;
        }
        esito.motivo = u"La copia scritta non si rilegge correttamente: %1"_s.arg(c.motivo);
        return esito;
    }
    // The copy is flushed to disk before it takes its final name.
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

namespace {
// Opens with ZIP_CHECKCONS, so libzip also checks the archive's structure; any failing step leaves
// valida false with its reason.
Controllo ControllaCopia(const QString &zip, ::Avanzamento *avanzamento, const Limiti &limiti, bool impronte)
{
    Controllo c;
    int codice = 0;
    const QByteArray z = QFile::encodeName(zip);
    Zip archivio {zip_open(z.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codice)};
    if (!archivio.za) {
        c.motivo = MotivoApertura(codice);
        return c;
    }
    const auto m = LeggiManifesto(archivio.za, limiti, &c.motivo);
    if (!m)
        return c;
    // A whole pass from 0 to 1 of the progress that writes nothing.
    const auto rifiuto = Percorri(archivio.za, *m, avanzamento, 0, 1, {}, &c.conteggi, limiti, impronte);
    if (rifiuto) {
        c.motivo = *rifiuto; // empty when stopped by the caller
        return c;
    }
    c.valida = true;
    c.data = m->data;
    c.versione = m->versione;
    return c;
}
} // namespace

Controllo Controlla(const QString &zip, ::Avanzamento *avanzamento, const Limiti &limiti)
{
    return ControllaCopia(zip, avanzamento, limiti, true);
}

Esito Ripristina(const QString &zip, const QString &cartella, const QDateTime &momento,
    ::Avanzamento *avanzamento, const Limiti &limiti)
{
    Esito esito;
    // madre, the parent of the data folder, holds the written-out folder and the old-data folder
    // and is where free space is checked; marca stamps their names.
    const QString dati = QDir::cleanPath(cartella);
    const QString madre = QFileInfo(dati).absolutePath();
    const QString marca = momento.toString(u"yyyy-MM-dd-HHmmss"_s);

    int codice = 0;
    const QByteArray z = QFile::encodeName(zip);
    Zip archivio {zip_open(z.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codice)};
    if (!archivio.za) {
        esito.motivo = MotivoApertura(codice);
        return esito;
    }
    const auto m = LeggiManifesto(archivio.za, limiti, &esito.motivo);
    if (!m)
        return esito;
    // First pass: the whole copy is checked, hashes included, in the first half of the progress,
    // before anything is written; esito.conteggi comes from this pass.
    if (auto r = Percorri(archivio.za, *m, avanzamento, 0, 0.5, {}, &esito.conteggi, limiti)) {
        esito.motivo = *r;
        // An empty reason is a cancellation.
        if (r->isEmpty())
            esito.stato = Stato::Annullato;
        return esito;
    }
    qint64 totale = 0;
    for (const VoceManifesto &v : m->file)
        totale += v.dimensione;
    const QStorageInfo disco(madre);
    // An invalid volume or unknown free space skips this test; the space needed is the sum of the
    // listed sizes.
    if (disco.isValid() && disco.bytesAvailable() >= 0 && disco.bytesAvailable() < totale) {
        esito.motivo = u"Non c'è spazio su disco per ripristinare la copia."_s;
        return esito;
    }

    // Write the copy out beside the data folder first; the folder itself is not touched yet.
    const QString appoggio = Unisci(madre, u"Orvalda-ripristino-in-corso-"_s + marca);
    // A leftover folder of the same name is cleared first.
    QDir(appoggio).removeRecursively();
    if (!QDir().mkpath(appoggio)) {
        esito.motivo = u"Impossibile creare la cartella «%1»."_s.arg(QDir::toNativeSeparators(appoggio));
        return esito;
    }
    // On every return from here on, the written-out folder is removed; after success it holds only
    // what was not moved into the data folder.
    auto pulisci = qScopeGuard([&] { QDir(appoggio).removeRecursively(); });
    // All three subfolders are made because QFile does not create folders; they are later placed
    // in the data folder even when empty.
    for (const QString &sotto : {kLavori, kFoto, kDocumenti}) {
        if (!QDir().mkpath(Unisci(appoggio, sotto))) {
            esito.motivo = u"Impossibile creare la cartella «%1»."_s.arg(QDir::toNativeSeparators(appoggio));
            return esito;
        }
    }
    QFile uscita;
    QString corrente;
    // The blocks of one entry come in a row; a new name flushes and closes the previous file, then
    // opens the next one, truncated.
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
        // Opening for writing creates the empty file, which closes when vuoto goes out of scope.
        QFile vuoto(Unisci(appoggio, it.key()));
        if (it->dimensione == 0 && !vuoto.open(QIODevice::WriteOnly)) {
            esito.motivo = u"Impossibile scrivere «%1»."_s.arg(Abbrevia(it.key()));
            return esito;
        }
    }
    // Second pass: writes while checking again, hashes included, from 50% to 95%; a refusal here
    // leaves the data folder untouched.
    if (auto r = Percorri(archivio.za, *m, avanzamento, 0.5, 0.95, scrivi, nullptr, limiti)) {
        esito.motivo = *r;
        if (r->isEmpty())
            esito.stato = Stato::Annullato;
        return esito;
    }
    // The last file is still open after the pass, so its flush is checked before closing.
    const bool scritto = !uscita.isOpen() || uscita.flush();
    uscita.close();
    if (!scritto) {
        esito.motivo = u"Impossibile scrivere «%1»."_s.arg(Abbrevia(corrente));
        return esito;
    }
    // Last point at which the work can be cancelled, since nothing has moved yet.
    if (Annullato(avanzamento, 0.95)) {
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
    // Each FileRecord stays open, holding its exclusive lock, until blocchi is cleared at the end;
    // every return before then releases them all.
    std::vector<std::unique_ptr<FileRecord>> blocchi;
    for (const File &f : Elenca(dati)) {
        if (!DiRecord(f.tipo))
            continue;
        auto r = std::make_unique<FileRecord>(f.percorso, DimensioneRecord(f.tipo));
        // A single record file held elsewhere stops the restore with Stato::Occupato before
        // anything has moved.
        if (!r->Apri(FileRecord::Uso::Scrittura)) {
            if (r->Occupato()) {
                esito.stato = Stato::Occupato;
                esito.motivo
                    = u"L'archivio è in uso da un altro computer: attendere qualche istante e riprovare."_s;
            } else {
                esito.motivo = u"Impossibile accedere a «%1»: %2"_s.arg(f.nome, r->Errore());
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
    // A name already taken gets a counter: "-2", then "-3", and so on.
    for (int k = 2; QFileInfo::exists(precedente); ++k)
        precedente = Unisci(madre, u"Orvalda-prima-del-ripristino-%1-%2"_s.arg(marca).arg(k));
    if (!QDir().mkpath(precedente)) {
        esito.motivo = u"Impossibile creare la cartella «%1»."_s.arg(QDir::toNativeSeparators(precedente));
        return esito;
    }
    // The archive's journal moves out with the old data, but no journal is placed from the copy.
    const QStringList spostabili {
        kArchivio, FileRecord::PercorsoGiornale(kArchivio), kPassword, kLavori, kFoto, kDocumenti};
    QStringList spostati, posati;
    // Undoes in reverse: the copy's items go back to the written-out folder, the old items return
    // to the data folder, and rmdir removes the old-data folder only if it is then empty.
    auto annulla = [&] {
        for (const QString &n : std::as_const(posati))
            Rinomina(Unisci(dati, n), Unisci(appoggio, n));
        for (const QString &n : std::as_const(spostati))
            Rinomina(Unisci(precedente, n), Unisci(dati, n));
        QDir().rmdir(precedente);
    };
    QString errore;
    // The copy's archive takes the place of the current one in one step, last, so that a save
    // opening it meanwhile finds the one held by this restore's lock, never a missing name it
    // would make afresh and the copy would then replace.
    const bool archivioNuovo = QFileInfo::exists(Unisci(appoggio, kArchivio));
    for (const QString &n : spostabili) {
        const QFileInfo fi(Unisci(dati, n));
        // Missing names are skipped while broken links are still moved; the current archive stays
        // in place when the copy has one, to be replaced at the end.
        if ((!fi.exists() && !fi.isSymLink()) || (n == kArchivio && archivioNuovo))
            continue;
        if (!Rinomina(fi.absoluteFilePath(), Unisci(precedente, n), &errore)) {
            annulla();
            esito.motivo = u"Impossibile spostare «%1»: %2"_s.arg(n, errore);
            return esito;
        }
        spostati.append(n);
    }
    // The three subfolders always exist in the written-out folder; the password file exists there
    // only if the copy has one.
    for (const QString &n : {kPassword, kLavori, kFoto, kDocumenti}) {
        const QFileInfo fi(Unisci(appoggio, n));
        if (!fi.exists())
            continue;
        if (!Rinomina(fi.absoluteFilePath(), Unisci(dati, n), &errore)) {
            annulla();
            esito.motivo = u"Impossibile mettere al suo posto «%1»: %2"_s.arg(n, errore);
            return esito;
        }
        posati.append(n);
    }
    if (archivioNuovo) {
        std::string motivo;
        // Sostituisci puts the copy's archive in place and moves the current one into the old-data
        // folder in one call.
        if (!FileNativo::Sostituisci(Nativo(Unisci(appoggio, kArchivio)), Nativo(Unisci(dati, kArchivio)),
                Nativo(Unisci(precedente, kArchivio)), &motivo)) {
            annulla();
            esito.motivo = u"Impossibile mettere al suo posto «%1»: %2"_s.arg(
                kArchivio, QString::fromLocal8Bit(motivo.c_str()));
            return esito;
        }
    }
    // Every lock is released only once everything is in place.
    blocchi.clear();
    Avanti(avanzamento, 1.0);
    esito.stato = Stato::Riuscito;
    // On success, the result points to the folder that holds the data as it was before.
    esito.percorso = precedente;
    return esito;
}

Esito CopiaAutomatica(const QString &cartella, const QString &cartellaCopie, const QDateTime &momento,
    ::Avanzamento *avanzamento)
{
    Esito esito;
    if (!QDir().mkpath(cartellaCopie)) {
        esito.motivo = u"Impossibile creare la cartella delle copie «%1»."_s.arg(
            QDir::toNativeSeparators(cartellaCopie));
        return esito;
    }
    // Only names of this stamped form count as automatic copies; sorted by name they are also
    // sorted by time, so the last one is the newest.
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
    if (!esistenti.isEmpty()) {
        // Compare what the folder holds with the newest copy's list: names, sizes on disk and
        // the moments they were last changed.
        int codice = 0;
        const QByteArray z = QFile::encodeName(Unisci(cartellaCopie, esistenti.last()));
        // Opened without ZIP_CHECKCONS and read with default Limiti, since only the list is
        // needed.
        Zip archivio {zip_open(z.constData(), ZIP_RDONLY, &codice)};
        QString motivo;
        // An unreadable newest copy does not stop the work; a new copy is made instead.
        const auto m = archivio.za ? LeggiManifesto(archivio.za, {}, &motivo) : std::nullopt;
        if (m) {
            const QList<File> ora = Elenca(cartella);
            // Needs the same count of files and, for each, the same size on disk and time of last
            // change; contents are not compared.
            bool uguale = ora.size() == m->file.size();
            for (const File &f : ora) {
                const auto v = m->file.constFind(f.nome);
                if (!uguale || v == m->file.cend() || v->dimensioneDisco != f.dimensione
                    || v->modificato != f.modificato) {
                    uguale = false;
                    break;
                }
            }
            if (uguale) {
                esito.stato = Stato::NienteDaFare;
                return esito;
            }
        }
    }
    // The name carries the time to the second, so it fits nomeCopia.
    esito = Crea(cartella,
        Unisci(cartellaCopie, u"Orvalda-copia-%1.zip"_s.arg(momento.toString(u"yyyy-MM-dd-HHmmss"_s))),
        momento, avanzamento);
    if (esito.stato != Stato::Riuscito)
        return esito;
    const QStringList dopo = copie();
    // Deletes the oldest until CopieAutomaticheTenute remain: with that many plus two copies, the
    // first two names go.
    for (qsizetype i = 0; i + CopieAutomaticheTenute < dopo.size(); ++i)
        QFile::remove(Unisci(cartellaCopie, dopo[i]));
    return esito;
}

} // namespace CopiaSicurezza
