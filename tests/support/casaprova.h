#pragma once

// A user's home of the test's own: HOME and the desktop's configuration and data folders point
// into a temporary folder, and no data folder comes from the environment, so that a test never
// reads or writes the real user's settings.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

class CasaProva
{
public:
    CasaProva()
    {
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(filePath(QStringLiteral("dati-utente"))));
        qunsetenv("ORVALDA_CARTELLA");
    }
    CasaProva(const CasaProva &) = delete;
    CasaProva &operator=(const CasaProva &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &nome) const { return m_dir.filePath(nome); }

private:
    QTemporaryDir m_dir;
};
