/*
 * Chooses and prepares the data folder, and finds the program's own files. Decidi tries the
 * command line, then ORVALDA_CARTELLA, then the executable's folder when it already holds data,
 * then the saved setting. Dati decides once, caches the answer in Usata, and falls back to
 * CartellaProposta when nothing is chosen. ImpostaPerProve sets Sostituta, which overrides all of
 * this.
 */
#include "common/cartelle.h"

#include "common/layoutdati.h"
#include "common/sostituzione.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

const QString kOpzione = u"--cartella"_s;
const QString kChiave = u"Dati/Cartella"_s;

QString &Sostituta()
{
    static QString s;
    return s;
}

QString &Usata()
{
    static QString s;
    return s;
}

QString ConSeparatore(const QString &cartella)
{
    QString p = QDir::toNativeSeparators(QDir::cleanPath(cartella));
    // A trailing native separator is always added, so NeiDati can append a file name directly.
    if (!p.endsWith(QDir::separator()))
        p.append(QDir::separator());
    return p;
}

QString Assoluta(const QString &cartella)
{
    return QDir::cleanPath(QDir(cartella).absolutePath());
}

} // namespace

namespace Cartelle {

QString CartellaDaArgomenti(const QStringList &argomenti)
{
    // Index 0, the program name, is skipped, and the first match wins. "--cartella X" and
    // "--cartella=X" both give "X". A final "--cartella" with no value is passed over.
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const QString &a = argomenti.at(i);
        if (a == kOpzione && i + 1 < argomenti.size())
            return argomenti.at(i + 1);
        if (a.startsWith(kOpzione + u'='))
            return a.mid(kOpzione.size() + 1);
    }
    return {};
}

bool HaDati(const QString &cartella)
{
    const QDir d(cartella);
    return QFileInfo::exists(d.filePath(LayoutDati::Archivio()))
        || QFileInfo::exists(d.filePath(LayoutDati::Password()));
}

// Every folder returned is made absolute; CartellaSalvata already returns an absolute path. An
// empty Scelta means no source named a folder.
Scelta Decidi(const QStringList &argomenti, const QString &cartellaEseguibile)
{
    const QString daRiga = CartellaDaArgomenti(argomenti);
    if (!daRiga.isEmpty())
        return {Assoluta(daRiga), Origine::RigaDiComando};
    const QString daAmbiente = qEnvironmentVariable("ORVALDA_CARTELLA");
    if (!daAmbiente.isEmpty())
        return {Assoluta(daAmbiente), Origine::Ambiente};
    if (HaDati(cartellaEseguibile))
        return {Assoluta(cartellaEseguibile), Origine::Portatile};
    const QString salvata = CartellaSalvata();
    if (!salvata.isEmpty())
        return {salvata, Origine::Impostazioni};
    return {};
}

Scelta Decidi()
{
    return Decidi(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
}

QString Dati()
{
    if (!Sostituta().isEmpty())
        return ConSeparatore(Sostituta());
    // Decided only on the first call. Later calls reuse Usata until UsaCartellaDati changes it, so
    // a later change to the arguments or environment has no effect.
    if (Usata().isEmpty()) {
        const Cartelle::Scelta s = Decidi();
        Usata() = s.cartella.isEmpty() ? CartellaProposta() : s.cartella;
    }
    return ConSeparatore(Usata());
}

QString NeiDati(const QString &nome)
{
    return Dati() + nome;
}

void UsaCartellaDati(const QString &cartella)
{
    // An empty argument clears the cache, so the next Dati() decides again.
    Usata() = cartella.isEmpty() ? QString() : Assoluta(cartella);
}

QString FileImpostazioni()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/Orvalda/Orvalda.ini"_s;
}

QString CartellaSalvata()
{
    const QSettings impostazioni(FileImpostazioni(), QSettings::IniFormat);
    const QString c = impostazioni.value(kChiave).toString().trimmed();
    return c.isEmpty() ? QString() : Assoluta(c);
}

bool SalvaCartellaDati(const QString &cartella)
{
    QSettings impostazioni(FileImpostazioni(), QSettings::IniFormat);
    impostazioni.setValue(kChiave, QDir::toNativeSeparators(Assoluta(cartella)));
    impostazioni.sync();
    return impostazioni.status() == QSettings::NoError;
}

QString CartellaProposta()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Idoneita Prepara(const QString &cartella)
{
    const QFileInfo info(cartella);
    if (!info.exists() && !Sostituzione::CreaCartella(cartella))
        return Idoneita::NonCreabile;
    const QDir d(cartella);
    // A fresh QFileInfo is used because info was taken before the folder may have been created.
    if (!QFileInfo(cartella).isDir() || !d.isReadable())
        return Idoneita::NonLeggibile;
    // A folder that already holds the archive or the password file counts as suitable without a
    // write test.
    if (HaDati(cartella))
        return Idoneita::Idonea;
    // The test file is removed when prova is destroyed, so the check leaves nothing behind.
    QTemporaryFile prova(d.filePath(u".orvalda-prova-XXXXXX"_s));
    if (!prova.open())
        return Idoneita::NonScrivibile;
    return Idoneita::Idonea;
}

QString Programma()
{
    return ConSeparatore(QCoreApplication::applicationDirPath());
}

// The file next to the executable wins, then ../share/orvalda. If neither exists, the path next to
// the executable is returned anyway, so the caller always gets a path to report.
QString CercaFileProgramma(const QString &cartellaEseguibile, const QString &nome)
{
    const QDir eseguibile(cartellaEseguibile);
    const QString accanto = eseguibile.filePath(nome);
    if (QFileInfo::exists(accanto))
        return QDir::toNativeSeparators(QDir::cleanPath(accanto));
    const QString installato = eseguibile.filePath(u"../share/orvalda/"_s + nome);
    if (QFileInfo::exists(installato))
        return QDir::toNativeSeparators(QDir::cleanPath(installato));
    return QDir::toNativeSeparators(QDir::cleanPath(accanto));
}

QString FileProgramma(const QString &nome)
{
    return CercaFileProgramma(QCoreApplication::applicationDirPath(), nome);
}

void ImpostaPerProve(const QString &cartella)
{
    Sostituta() = cartella;
}

} // namespace Cartelle
