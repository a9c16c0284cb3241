/*
 * Keeps the automatic copy's two settings under the CopiaAutomatica group of the program's INI
 * settings file, and proposes where copies go by default.
 */
#include "backup/impostazionicopia.h"

#include "common/cartelle.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

ImpostazioniCopia ImpostazioniCopia::Leggi()
{
    QSettings s(Cartelle::FileImpostazioni(), QSettings::IniFormat);
    ImpostazioniCopia i;
    i.allUscita = s.value(u"CopiaAutomatica/AllUscita"_s, false).toBool();
    i.cartella = s.value(u"CopiaAutomatica/Cartella"_s).toString();
    return i;
}

bool ImpostazioniCopia::Salva() const
{
    QSettings s(Cartelle::FileImpostazioni(), QSettings::IniFormat);
    s.setValue(u"CopiaAutomatica/AllUscita"_s, allUscita);
    s.setValue(u"CopiaAutomatica/Cartella"_s, cartella);
    // Syncing before reading status() makes a failed write show in the returned value.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString ImpostazioniCopia::CartellaProposta()
{
    // An empty documents location falls back to the home folder.
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::toNativeSeparators(
        QDir(documenti.isEmpty() ? QDir::homePath() : documenti).filePath(u"Copie di Orvalda"_s));
}
