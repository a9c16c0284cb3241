#pragma once

#include "common/filenativo.h"

#include <QByteArray>
#include <QString>
#include <chrono>

// Replaces a whole file (the password file, a photo, an attachment): the new content goes to a
// temporary file beside it, which is put on disk and renamed over the file, and then the folder
// is put on disk too. A power cut at any moment leaves the former content or the new one, and
// once Conferma() returns true the new one stays. A temporary file that an earlier save left
// behind (a power cut, a stopped program) is removed by the next save of the same file.
//
// Not thread-safe. Errore() gives the reason of a failure (for logs and tests).
class Sostituzione
{
public:
    explicit Sostituzione(QString percorso);
    // Removes the temporary file of a save that was not confirmed.
    ~Sostituzione();
    Sostituzione(const Sostituzione &) = delete;
    Sostituzione &operator=(const Sostituzione &) = delete;

    // Creates the temporary file; the folder must exist (CreaCartella).
    bool Apri();
    bool Scrivi(const char *dati, qint64 n);
    bool Scrivi(const QByteArray &dati) { return Scrivi(dati.constData(), dati.size()); }
    // Puts the new content in the file's place, durably.
    bool Conferma();
    void Annulla();

    const QString &Errore() const { return m_errore; }

    // Makes a folder and whatever is missing above it; each folder made is put on disk in its
    // parent, so that a file saved in it cannot vanish with it.
    static bool CreaCartella(const QString &cartella);
    // A leftover temporary file younger than this may be another computer's save in progress.
    static constexpr std::chrono::minutes EtaAbbandono {10};
    // The names of the temporary files of `percorso` start with this.
    static QString PrefissoTemporaneo(const QString &percorso);

private:
    void RimuoviAbbandonati();

    QString m_percorso;
    QString m_temporaneo;
    FileNativo::File m_file;
    qint64 m_scritti = 0;
    QString m_errore;
};
