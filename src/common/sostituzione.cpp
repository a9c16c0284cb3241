/*
 * Carries out a Sostituzione save. Apri removes old leftovers and creates a temporary file with a
 * random name beside the target. Scrivi appends at a running offset, and Conferma syncs the
 * temporary, renames it over the target and syncs the folder. Annulla or the destructor remove a
 * temporary that was never confirmed. The calls go Apri, any number of Scrivi, then Conferma, and
 * m_temporaneo is non-empty only while a temporary file exists.
 */
#include "common/sostituzione.h"

#include "common/filerecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLettereCaso = 6;

// Whether the part after the prefix is exactly six ASCII letters or digits, the shape Apri gives;
// other files that share the prefix are left alone.
bool FineCasuale(QStringView resto)
{
    if (resto.size() != kLettereCaso)
        return false;
    for (const QChar c : resto) {
        if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

} // namespace

Sostituzione::Sostituzione(QString percorso) : m_percorso(std::move(percorso)) { }

Sostituzione::~Sostituzione()
{
    Annulla();
}

QString Sostituzione::PrefissoTemporaneo(const QString &percorso)
{
    // The temporary name must fit where the file's own name fits (255 bytes on most systems): a
    // long name is shortened, keeping whole characters.
    static constexpr qsizetype kMassimo = 255;
    const QString coda = u".salvataggio-"_s;
    const QFileInfo info(percorso);
    QString nome = info.fileName();
    // The length is counted in the file system's encoding, where an accented letter can take two
    // bytes. A low surrogate is chopped together with its high one, so character pairs stay whole.
    while (!nome.isEmpty() && QFile::encodeName(nome).size() + coda.size() + kLettereCaso > kMassimo)
        nome.chop(nome.size() >= 2 && nome.at(nome.size() - 1).isLowSurrogate() ? 2 : 1);
    if (nome.size() == info.fileName().size())
        return percorso + coda;
    return percorso.left(percorso.size() - info.fileName().size()) + nome + coda;
}

bool Sostituzione::CreaCartella(const QString &cartella)
{
    QString pulita = QDir::cleanPath(QDir(cartella).absolutePath());
    return FileNativo::CreaCartelle(FileRecord::PercorsoNativo(pulita));
}

void Sostituzione::RimuoviAbbandonati()
{
    const QFileInfo file(m_percorso);
    const QString prefisso = QFileInfo(PrefissoTemporaneo(m_percorso)).fileName();
    const QDir cartella = file.absoluteDir();
    const auto limite = QDateTime::currentDateTimeUtc().addSecs(
        -std::chrono::duration_cast<std::chrono::seconds>(EtaAbbandono).count());
    bool rimossi = false;
    const QStringList nomi = cartella.entryList({prefisso + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nome : nomi) {
        if (!FineCasuale(QStringView(nome).mid(prefisso.size())))
            continue;
        const QFileInfo info(cartella.filePath(nome));
        // Links and anything that is not a file are skipped, and so is any file modified within
        // the last EtaAbbandono.
        if (info.isSymLink() || !info.isFile() || info.lastModified().toUTC() > limite)
            continue;
        rimossi |= FileNativo::Rimuovi(FileRecord::PercorsoNativo(info.filePath()));
    }
    // The folder is synced only when something was removed, so that the removals last.
    if (rimossi)
        FileNativo::SincronizzaCartella(FileRecord::PercorsoNativo(cartella.absolutePath()));
}

bool Sostituzione::Apri()
{
    Annulla();
    m_errore.clear();
    RimuoviAbbandonati();
    const QString prefisso = PrefissoTemporaneo(m_percorso);
    static constexpr char16_t kCaratteri[]
        = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Up to 100 random names are tried. A failure that leaves no file under the name is not a name
    // clash, so there is no point in trying again.
    for (int giro = 0; giro < 100; ++giro) {
        QString nome = prefisso;
        for (int i = 0; i < kLettereCaso; ++i)
            nome += QChar(kCaratteri[QRandomGenerator::global()->bounded(62)]);
        if (m_file.CreaNuovo(FileRecord::PercorsoNativo(nome))) {
            m_temporaneo = nome;
            m_scritti = 0;
            // The new file keeps the permissions the owner gave the old one.
            const QFileInfo vecchio(m_percorso);
            if (vecchio.exists())
                QFile::setPermissions(m_temporaneo, QFile::permissions(m_percorso));
            return true;
        }
        if (!FileNativo::Esiste(FileRecord::PercorsoNativo(nome)))
            break;
    }
    m_errore = QString::fromLocal8Bit(m_file.Errore());
    return false;
}

bool Sostituzione::Scrivi(const char *dati, qint64 n)
{
    if (m_temporaneo.isEmpty()) {
        m_errore = u"file temporaneo non aperto"_s;
        return false;
    }
    // Each write goes at m_scritti, the count of bytes written so far, so the chunks follow one
    // another.
    if (!m_file.Scrivi(m_scritti, dati, std::size_t(n))) {
        m_errore = QString::fromLocal8Bit(m_file.Errore());
        return false;
    }
    m_scritti += n;
    return true;
}

bool Sostituzione::Conferma()
{
    if (m_temporaneo.isEmpty()) {
        m_errore = u"file temporaneo non aperto"_s;
        return false;
    }
    // The content must be on disk before the rename, or a power cut could leave the file's name
    // pointing to incomplete data.
    if (!m_file.Sincronizza()) {
        m_errore = QString::fromLocal8Bit(m_file.Errore());
        Annulla();
        return false;
    }
    m_file.Chiudi();
    if (!FileNativo::Rinomina(
            FileRecord::PercorsoNativo(m_temporaneo), FileRecord::PercorsoNativo(m_percorso), true)) {
        m_errore = u"impossibile sostituire %1"_s.arg(m_percorso);
        Annulla();
        return false;
    }
    // Cleared right after the rename, because the temporary is now the file itself and Annulla
    // must not remove it.
    m_temporaneo.clear();
    // The folder sync makes the rename itself durable. When it fails, the error is reported even
    // though the new content is already in place.
    if (!FileNativo::SincronizzaCartella(FileRecord::PercorsoNativo(QFileInfo(m_percorso).absolutePath()))) {
        m_errore = u"impossibile salvare su disco la cartella di %1"_s.arg(m_percorso);
        return false;
    }
    return true;
}

void Sostituzione::Annulla()
{
    // Closes the file first, even when there is no temporary, so that neither the destructor nor
    // Apri leaves a descriptor open.
    m_file.Chiudi();
    if (m_temporaneo.isEmpty())
        return;
    FileNativo::Rimuovi(FileRecord::PercorsoNativo(m_temporaneo));
    m_temporaneo.clear();
}
