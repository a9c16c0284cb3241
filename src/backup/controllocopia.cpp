/*
 * Checks a backup ZIP against the manifest stored inside it. LeggiElenco reads the manifest into
 * an ElencoCopia and refuses it when its format is unknown or newer, when it lists too many files,
 * or when any entry has a malformed size or SHA-256, an unsafe or foreign name, or a duplicate
 * name. Percorri then walks every entry of the ZIP and checks its name, file type, encryption and
 * size against the manifest. It streams each entry's bytes through a CRC, an optional SHA-256 and
 * an optional writer callback, then tallies what it read. ControllaCopia opens the ZIP read-only
 * with consistency checks and chains the two steps; Controlla is its public form, with the SHA-256
 * check always on.
 */
#include "backup/copiainterna.h"
#include "common/layoutdati.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <vector>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace CopiaSicurezza {

namespace Interno {

namespace {

// Reads one entry whole in 64 KiB chunks and gives up as soon as the total would pass massimo, so
// an entry cannot fill memory. A negative result from zip_fread also yields nothing.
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
    if (n < 0)
        return std::nullopt;
    return b;
}

QString ControllaNome(const QString &nome)
{
    // Refuses names that start with a slash or a backslash, and drive-letter forms such as a
    // letter followed by a colon.
    if (nome.startsWith(u'/') || nome.startsWith(u'\\')
        || (nome.size() >= 2 && nome[1] == u':' && nome[0].isLetter()))
        return u"La copia contiene un file con percorso assoluto: «%1»."_s.arg(Abbrevia(nome));
    // The name is split on both separators, so a .. is found behind either one: a/../b and a\..\b
    // are both refused.
    const QStringList parti = nome.split(QRegularExpression(u"[/\\\\]"_s));
    if (parti.contains(u".."_s))
        return u"La copia contiene un file che esce dalla cartella dei dati: «%1»."_s.arg(Abbrevia(nome));
    // A name that LayoutDati does not recognize as one of the program's data files is refused,
    // even when the path itself stays inside the folder.
    if (!LayoutDati::TipoDelNome(nome))
        return u"La copia contiene un file che non fa parte dei dati di Orvalda: «%1»."_s.arg(Abbrevia(nome));
    return {};
}

} // namespace

std::optional<ElencoCopia> LeggiElenco(zip_t *za, const Limiti &limiti, QString *motivo)
{
    // ZIP_FL_ENC_RAW matches the stored name bytes as they are, without converting their encoding.
    const zip_int64_t idx = zip_name_locate(za, NomeManifesto, ZIP_FL_ENC_RAW);
    if (idx < 0) {
        *motivo = u"Il file non è una copia di sicurezza di Orvalda: manca l'elenco dei file (%1)."_s.arg(
            QLatin1StringView(NomeManifesto));
        return std::nullopt;
    }
    // The manifest's size is capped by limiti.manifesto before any parsing.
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
    ElencoCopia m;
    // A missing or non-numeric formato reads as 0, and the check below refuses it.
    m.formato = radice.value(u"formato"_s).toInt(0);
    m.versione = radice.value(u"versione"_s).toString();
    m.data = QDateTime::fromString(radice.value(u"data"_s).toString(), Qt::ISODate);
    if (m.formato < 1) {
        *motivo = u"L'elenco dei file della copia non si legge."_s;
        return std::nullopt;
    }
    // A format newer than FormatoManifesto is refused, and the message names the version recorded
    // in the manifest.
    if (m.formato > FormatoManifesto) {
        *motivo = u"La copia è stata creata da una versione più recente di Orvalda (%1) e non può essere "
                  u"ripristinata da questa."_s.arg(m.versione);
        return std::nullopt;
    }
    static const QRegularExpression esa(u"^[0-9a-f]{64}$"_s);
    const QJsonArray file = radice.value(u"file"_s).toArray();
    // The number of entries is checked before any of them is parsed.
    if (file.size() > limiti.voci) {
        *motivo = u"La copia elenca troppi file."_s;
        return std::nullopt;
    }
    for (const QJsonValue &v : file) {
        const QJsonObject o = v.toObject();
        const QString nome = o.value(u"nome"_s).toString();
        // The size is read as a double and becomes -1 when it is absent.
        const double d = o.value(u"dimensione"_s).toDouble(-1);
        VoceElenco vm;
        vm.sha = o.value(u"sha256"_s).toString();
        vm.dimensione = qint64(d);
        vm.dimensioneDisco = qint64(o.value(u"dimensioneDisco"_s).toDouble(-1));
        vm.modificato = qint64(o.value(u"modificato"_s).toDouble(0));
        // d must be a whole number from 0 to 2^53, the range in which a double still holds every
        // integer exactly. A size of 1.5 fails because qint64 truncates it to 1, and 1 differs
        // from 1.5. The SHA-256 must be exactly 64 lowercase hex digits.
        if (nome.isEmpty() || d < 0 || d > 9007199254740992.0 || double(vm.dimensione) != d
            || !esa.match(vm.sha).hasMatch()) {
            *motivo = u"L'elenco dei file della copia non si legge."_s;
            return std::nullopt;
        }
        if (const QString m2 = ControllaNome(nome); !m2.isEmpty()) {
            *motivo = m2;
            return std::nullopt;
        }
        // Duplicates are refused, so m.file and m.ordine each hold every name exactly once.
        if (m.file.contains(nome)) {
            *motivo = u"La copia elenca due volte il file «%1»."_s.arg(Abbrevia(nome));
            return std::nullopt;
        }
        m.file.insert(nome, vm);
        // ordine keeps the manifest's order, which Percorri uses to report missing files.
        m.ordine.append(nome);
    }
    return m;
}

// Reads every ZIP entry once, in index order, and stops at the first problem. da and a place the
// bytes read within that stretch of the overall progress.
Percorso Percorri(zip_t *za, const ElencoCopia &m, ::Avanzamento *avanzamento, double da, double a,
    const Scrivi &scrivi, const Limiti &limiti, bool impronte)
{
    Percorso esito;
    const auto rifiuta = [&esito](const QString &motivo) {
        esito.fine = Percorso::Fine::Rifiutato;
        esito.motivo = motivo;
        return esito;
    };
    const zip_int64_t numero = zip_get_num_entries(za, 0);
    // One more than limiti.voci is allowed, for the manifest entry itself, which the loop skips.
    if (numero < 0 || numero > limiti.voci + 1)
        return rifiuta(u"La copia contiene troppi file."_s);
    QSet<QString> visti;
    qint64 totale = 0;
    // The sum of the manifest's sizes is the denominator of the progress.
    for (const VoceElenco &v : m.file)
        totale += v.dimensione;
    qint64 fatti = 0;
    // Counted once every entry is read: a register counts by the codes of the cards.
    QList<std::pair<QString, qint64>> letti;
    QByteArray archivio;
    std::vector<char> buf(static_cast<size_t>(kBlocco));
    for (zip_int64_t i = 0; i < numero; ++i) {
        const auto ui = zip_uint64_t(i);
        const char *grezzo = zip_get_name(za, ui, 0);
        if (!grezzo)
            return rifiuta(u"La copia è danneggiata: un nome di file non si legge."_s);
        const QString nome = QString::fromUtf8(grezzo);
        if (nome == QLatin1StringView(NomeManifesto))
            continue;
        // visti catches a name stored twice in the ZIP; after the loop it also shows which
        // manifest files the ZIP lacks.
        if (visti.contains(nome))
            return rifiuta(u"La copia contiene due volte il file «%1»."_s.arg(Abbrevia(nome)));
        visti.insert(nome);
        if (const QString motivo = ControllaNome(nome); !motivo.isEmpty())
            return rifiuta(motivo);
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(za, ui, 0, &sistema, &attributi) == 0
            && sistema == ZIP_OPSYS_UNIX) {
            // For entries made on Unix, the high 16 bits of the external attributes hold the file
            // mode. Only an unset type or a regular file passes, so symbolic links, folders and
            // device files are refused.
            const zip_uint32_t modo = (attributi >> 16) & 0170000;
            if (modo != 0 && modo != 0100000)
                return rifiuta(
                    u"La copia contiene un collegamento o un file speciale: «%1»."_s.arg(Abbrevia(nome)));
        }
        const auto vm = m.file.constFind(nome);
        if (vm == m.file.cend())
            return rifiuta(
                u"La copia contiene un file che non è nel suo elenco: «%1»."_s.arg(Abbrevia(nome)));
        zip_stat_t st;
        if (zip_stat_index(za, ui, 0, &st) != 0)
            return rifiuta(u"La copia è danneggiata: «%1» non si legge."_s.arg(Abbrevia(nome)));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return rifiuta(u"La copia contiene un file cifrato: «%1»."_s.arg(Abbrevia(nome)));
        // The size declared in the ZIP must equal the manifest's before a single byte is expanded.
        if (!(st.valid & ZIP_STAT_SIZE) || qint64(st.size) != vm->dimensione)
            return rifiuta(
                u"La dimensione di «%1» nella copia non è quella del suo elenco."_s.arg(Abbrevia(nome)));
        // The archive's bytes are kept in memory to collect the card codes that decide which
        // registers are counted.
        const bool diArchivio = nome == LayoutDati::Archivio();
        zip_file_t *zf = zip_fopen_index(za, ui, 0);
        if (!zf)
            return rifiuta(u"La copia è danneggiata: «%1» non si legge."_s.arg(Abbrevia(nome)));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // crc32 called with a null buffer returns zlib's starting value.
        uLong crc = crc32(0, nullptr, 0);
        qint64 espansi = 0;
        zip_int64_t n = 0;
        std::optional<QString> rifiuto;
        while ((n = zip_fread(zf, buf.data(), zip_uint64_t(buf.size()))) > 0) {
            espansi += n;
            // Expanding past the size the list promised, in total over the blocks read: stop at
            // once (a ZIP bomb).
            if (espansi > vm->dimensione) {
                rifiuto = u"«%1» nella copia si espande oltre la sua dimensione: la copia è danneggiata o "
                          u"costruita ad arte."_s.arg(Abbrevia(nome));
                break;
            }
            if (impronte)
                hash.addData(QByteArrayView(buf.data(), qsizetype(n)));
            crc = crc32(crc, reinterpret_cast<const Bytef *>(buf.data()), uInt(n));
            if (diArchivio)
                archivio.append(buf.data(), qsizetype(n));
            if (scrivi && !scrivi(nome, buf.data(), n)) {
                rifiuto = u"Impossibile scrivere «%1»."_s.arg(Abbrevia(nome));
                break;
            }
            fatti += n;
            // Progress is placed within [da, a]: with da 0.5, a 1 and half the bytes done, the
            // fraction is 0.75. A false answer ends the walk as Annullato, with no counts filled
            // in.
            if (totale > 0 && !AvanzaEProsegui(avanzamento, da + (a - da) * double(fatti) / double(totale))) {
                zip_fclose(zf);
                esito.fine = Percorso::Fine::Annullato;
                return esito;
            }
        }
        // The entry is closed before any verdict, so no return path below leaves it open.
        zip_fclose(zf);
        if (rifiuto)
            return rifiuta(*rifiuto);
        // A negative result from zip_fread is a read error; the message reports it as a failed CRC
        // check.
        if (n < 0)
            return rifiuta(u"La copia è danneggiata: «%1» non si legge (controllo CRC non superato)."_s.arg(
                Abbrevia(nome)));
        // Expanding to more bytes than promised was caught inside the loop; fewer bytes than
        // promised is caught here.
        if (espansi != vm->dimensione)
            return rifiuta(
                u"La dimensione di «%1» nella copia non è quella del suo elenco."_s.arg(Abbrevia(nome)));
        // The CRC is compared only when the ZIP declares one.
        if ((st.valid & ZIP_STAT_CRC) && st.crc != zip_uint32_t(crc))
            return rifiuta(
                u"La copia è danneggiata: «%1» non supera il controllo CRC."_s.arg(Abbrevia(nome)));
        if (impronte && Esadecimale(hash.result()) != vm->sha)
            return rifiuta(u"La copia è danneggiata: «%1» non corrisponde alla sua impronta SHA-256."_s.arg(
                Abbrevia(nome)));
        letti.append({nome, espansi});
    }
    // Any manifest name never seen among the entries means the copy lacks that file.
    for (const QString &nome : m.ordine) {
        if (!visti.contains(nome))
            return rifiuta(u"Nella copia manca il file «%1» del suo elenco."_s.arg(Abbrevia(nome)));
    }
    // The codes come from the archive entry; a copy without an archive entry gives an empty set.
    const QSet<QString> codici = CodiciSchede(archivio);
    for (const auto &[nome, dimensione] : std::as_const(letti)) {
        // Every name stored in letti passed ControllaNome, which refuses names unknown to
        // TipoDelNome, so this dereference always finds a type.
        const Tipo tipo = *LayoutDati::TipoDelNome(nome);
        // A register's code is taken from the part of its name after the first slash.
        const QString codice = tipo == Tipo::Registro
            ? *LayoutDati::CodiceDelRegistro(nome.mid(nome.indexOf(u'/') + 1))
            : QString();
        Conta(esito.conteggi, tipo, codice, dimensione, codici);
    }
    return esito;
}

Controllo ControllaCopia(const QString &zip, ::Avanzamento *avanzamento, const Limiti &limiti, bool impronte)
{
    Controllo c;
    int codice = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency on opening. A failure leaves za
    // null and fills codice with the reason.
    Zip archivio(zip, ZIP_RDONLY | ZIP_CHECKCONS, &codice);
    if (!archivio.za) {
        c.motivo = MotivoApertura(codice);
        return c;
    }
    const auto m = LeggiElenco(archivio.za, limiti, &c.motivo);
    if (!m)
        return c;
    // The walk covers progress from 0 to 1 and writes nothing, because no writer is given.
    const Percorso p = Percorri(archivio.za, *m, avanzamento, 0, 1, {}, limiti, impronte);
    switch (p.fine) {
    case Percorso::Fine::Annullato:
        c.annullato = true;
        return c;
    case Percorso::Fine::Rifiutato:
        c.motivo = p.motivo;
        return c;
    case Percorso::Fine::Completo:
        break;
    }
    // Only a complete walk marks the copy valid and fills in its counts, date and version.
    c.valida = true;
    c.conteggi = p.conteggi;
    c.data = m->data;
    c.versione = m->versione;
    return c;
}

} // namespace Interno

Controllo Controlla(const QString &zip, ::Avanzamento *avanzamento, const Limiti &limiti)
{
    // The public check always verifies each file's SHA-256.
    return Interno::ControllaCopia(zip, avanzamento, limiti, true);
}

} // namespace CopiaSicurezza
