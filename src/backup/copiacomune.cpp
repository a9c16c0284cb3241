/*
 * Gathers the helpers that the backup's check and restore share. They turn work done into steps of
 * progress, turn system error codes into Italian messages, and compare folder paths after
 * resolving links. They also read record files whole and count what those files hold. CodiciSchede
 * and Conta work as a pair: the card codes pulled from the archive's bytes decide which register
 * files Conta credits. Zip owns a libzip handle and discards it on destruction, so nothing is ever
 * written back to the ZIP.
 */
#include "archive/tschedadipendente.h"
#include "backup/copiainterna.h"
#include "common/campocorto.h"
#include "common/filenativo.h"
#include "common/filerecord.h"
#include "common/layoutdati.h"
#include "register/tschedalavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace CopiaSicurezza::Interno {

bool AvanzaEProsegui(::Avanzamento *avanzamento, double frazione)
{
    // Rounds the fraction to the nearest step of Millesimi and clamps the result to the range from
    // 0 to Millesimi.
    const qint64 n = qBound<qint64>(0, qint64(frazione * double(Millesimi) + 0.5), Millesimi);
    return ::Avanzamento::Passo(avanzamento, n, Millesimi);
}

void Tratto::Avanza(qint64 n, qint64 totale)
{
    // Places n of totale within the stretch from m_da to m_a of the outer progress. With no outer
    // progress or a zero total nothing is reported, and the answer to continue or stop is not used
    // here.
    if (m_dentro && totale > 0)
        AvanzaEProsegui(m_dentro, m_da + (m_a - m_da) * double(n) / double(totale));
}

std::filesystem::path Nativo(const QString &percorso)
{
    return FileRecord::PercorsoNativo(percorso);
}

QString Unisci(const QString &cartella, const QString &nome)
{
    return QDir::cleanPath(cartella + u'/' + nome);
}

QString MotivoSistema(int codice)
{
    switch (codice) {
    case EACCES:
    case EPERM:
        return u"accesso negato"_s;
    case ENOSPC:
        return u"spazio su disco esaurito"_s;
    case EROFS:
        return u"il disco è di sola lettura"_s;
    case ENOENT:
    case ENOTDIR:
        return u"la cartella non esiste"_s;
    case EXDEV:
        return u"non si può spostare su un altro disco"_s;
    case EBUSY:
        return u"il file è in uso"_s;
    case ENAMETOOLONG:
        return u"il nome è troppo lungo"_s;
    default:
        return u"errore di sistema %1"_s.arg(codice);
    }
}

QString MotivoSistema(const std::error_code &ec)
{
    // default_error_condition maps a platform code to its generic errno value, so the switch above
    // serves both forms.
    return MotivoSistema(ec.default_error_condition().value());
}

namespace {

// The absolute path with the links of its existing part resolved, so that two names of one
// folder compare equal; the part that does not exist yet is kept as written.
QString Canonico(const QString &percorso)
{
    // Climbs from the path until it reaches a part that exists, saving the missing names to
    // reattach later. For /a/b/c where only /a exists, resto becomes b, c.
    QString p = QDir::cleanPath(QDir(percorso).absolutePath());
    QStringList resto;
    while (!QFileInfo::exists(p)) {
        const QFileInfo fi(p);
        // At the root, fi.path() equals p, which ends the climb even when nothing on the path
        // exists.
        if (fi.path() == p)
            break;
        resto.prepend(fi.fileName());
        p = fi.path();
    }
    const QString c = QFileInfo(p).canonicalFilePath();
    // canonicalFilePath is empty when it cannot resolve the path; the cleaned path is used
    // instead.
    resto.prepend(c.isEmpty() ? p : c);
    return QDir::cleanPath(resto.join(u'/'));
}

} // namespace

bool DentroODiDati(const QString &percorso, const QString &dati)
{
    const QString p = Canonico(percorso);
    const QString d = Canonico(dati);
#ifdef Q_OS_WIN
    constexpr auto caso = Qt::CaseInsensitive;
#else
    constexpr auto caso = Qt::CaseSensitive;
#endif
    // The trailing slash keeps siblings with longer names out: /dati2 is not taken to be inside
    // /dati.
    return p.compare(d, caso) == 0 || p.startsWith(d + u'/', caso);
}

QString CartellaMancante(const QString &cartella)
{
    return u"La cartella dei dati «%1» non si trova: è stata spostata o rinominata, oppure il disco "
           u"che la contiene non è collegato."_s.arg(QDir::toNativeSeparators(QDir::cleanPath(cartella)));
}

QString Abbrevia(const QString &nome)
{
    // Names longer than 80 characters keep their first 77 characters plus three dots, 80
    // characters in all.
    return nome.size() > 80 ? nome.left(77) + u"..."_s : nome;
}

QString Esadecimale(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex());
}

bool Rinomina(const QString &da, const QString &a, QString *errore)
{
    std::error_code ec;
    // The error_code form of std::filesystem::rename reports a failure instead of throwing, and
    // replaces an existing target file.
    std::filesystem::rename(Nativo(da), Nativo(a), ec);
    if (ec && errore)
        *errore = MotivoSistema(ec);
    return !ec;
}

void Sincronizza(const QString &percorso)
{
    FileNativo::File f;
    // A file that does not open is simply not synced, and nothing reports it.
    if (f.Apri(Nativo(percorso), true, false))
        f.Sincronizza();
}

int DimensioneRecord(Tipo t)
{
    return t == Tipo::Archivio ? TSchedaDipendente::Dimensione : TSchedaLavoro::Dimensione;
}

bool DiRecord(Tipo t)
{
    return t == Tipo::Archivio || t == Tipo::Registro;
}

QSet<QString> CodiciSchede(QByteArrayView archivio)
{
    // Looks up the offset and capacity of CodFisc in the field table, so its position is never
    // written twice.
    int offset = 0;
    int capacita = 0;
    for (const TSchedaDipendente::Campo &c : TSchedaDipendente::Campi()) {
        if (c.membro == &TSchedaDipendente::CodFisc) {
            offset = c.offset;
            capacita = c.capacita;
        }
    }
    QSet<QString> codici;
    // Only whole records are scanned; a partial record at the end is skipped.
    for (qsizetype p = 0; p + TSchedaDipendente::Dimensione <= archivio.size();
         p += TSchedaDipendente::Dimensione) {
        const QString cf = CampoCorto::Leggi(archivio.data() + p + offset, capacita);
        if (!cf.isEmpty())
            codici.insert(cf);
    }
    return codici;
}

void Conta(Conteggi &c, Tipo t, const QString &codice, qint64 dimensione, const QSet<QString> &codiciSchede)
{
    c.byte += dimensione;
    switch (t) {
    case Tipo::Archivio:
        // For example, 10000 bytes of archive give 2 cards and one incomplete mark, since 10000 −
        // 6712 leaves 3288 bytes over.
        c.schede += int(dimensione / TSchedaDipendente::Dimensione);
        c.incompleti += dimensione % TSchedaDipendente::Dimensione != 0 ? 1 : 0;
        break;
    case Tipo::Registro:
        // Every register's bytes count toward byte. Only registers that RegistroRiconosciuto
        // accepts add to registri and prestazioni, while an incomplete tail is marked either way.
        if (LayoutDati::RegistroRiconosciuto(codice, codiciSchede.contains(codice))) {
            ++c.registri;
            c.prestazioni += int(dimensione / TSchedaLavoro::Dimensione);
        }
        c.incompleti += dimensione % TSchedaLavoro::Dimensione != 0 ? 1 : 0;
        break;
    case Tipo::Foto:
        ++c.foto;
        break;
    case Tipo::Documento:
        ++c.documenti;
        break;
    case Tipo::Password:
        c.password = true;
        break;
    case Tipo::Estraneo:
        break;
    }
}

LetturaRecord LeggiRecord(const QString &percorso, Tipo tipo)
{
    LetturaRecord r;
    FileRecord f(percorso, DimensioneRecord(tipo));
    if (!f.Apri(FileRecord::Uso::Lettura)) {
        // When the file does not open, only occupato is set and dati stays empty.
        r.occupato = f.Occupato();
        return r;
    }
    const QFileInfo fi(percorso);
    r.modificato = fi.lastModified().toMSecsSinceEpoch();
    r.dimensione = f.Nativo().Dimensione();
    if (f.Sovrapposto() || r.dimensione < 0) {
        // A journal that could not be played back into a read-only file: only the records show
        // the file as its last save left it.
        r.dati = f.LeggiTutti();
    } else {
        // Otherwise the raw bytes on disk are read from offset 0, including any partial last
        // record.
        QByteArray b(qsizetype(r.dimensione), Qt::Uninitialized);
        if (f.Nativo().Leggi(0, b.data(), size_t(b.size())))
            r.dati = std::move(b);
    }
    return r;
}

Zip::Zip(const QString &percorso, int modo, int *codice)
{
    const QByteArray z = QFile::encodeName(percorso);
    za = zip_open(z.constData(), modo, codice);
}

Zip::~Zip()
{
    // zip_discard closes the archive without writing any change back to it.
    if (za)
        zip_discard(za);
}

QString MotivoApertura(int codice)
{
    // Only a missing file and an opening error count as a file that will not open; every other
    // code is reported as a damaged ZIP.
    if (codice == ZIP_ER_NOENT || codice == ZIP_ER_OPEN)
        return u"Il file della copia non si apre."_s;
    return u"Il file non è una copia di sicurezza leggibile: l'archivio ZIP è danneggiato."_s;
}

} // namespace CopiaSicurezza::Interno
