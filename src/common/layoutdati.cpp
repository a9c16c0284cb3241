/*
 * Makes and parses the names of the data folder's files, and lists the files found there. Each
 * name is built from one prefix and extension constant, and its parser checks against that same
 * constant, so a name written here is read back as the same code or position. Tipizza classifies
 * one listed entry through TipoDelNome. Elenca looks up the archive and password files, then reads
 * the three subfolders, and with `estranei` also reads the top folder.
 */
#include "common/layoutdati.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace LayoutDati {

namespace {

// Each constant is used both to build a name and to recognise one, so changing one changes both in
// step.
const QString kArchivio = u"Archivio_Dipendenti.pro"_s;
const QString kPassword = u"unins000.dll"_s;
const QString kRegistri = u"Archivio_Lavori"_s;
const QString kFoto = u"Anagrafica"_s;
const QString kDocumenti = u"Documenti_Allegati"_s;
const QString kPrefissoRegistro = u"Lavori_Dipendente_CF_"_s;
const QString kEstensioneRegistro = u".pro"_s;
const QString kPrefissoFoto = u"Scheda_Dipendente_"_s;
const QString kEstensioneFoto = u".jpg"_s;

bool Cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString Unisci(const QString &cartella, const QString &nome)
{
    return QDir::cleanPath(cartella + u'/' + nome);
}

// Every entry gets its name, absolute path, size and time, but a type only when its name parses
// and it is a regular file that is not a link. Callers build `nome` from fi.fileName(), so the
// dereferences below repeat a parse TipoDelNome has already accepted.
Voce Tipizza(const QString &nome, const QFileInfo &fi)
{
    Voce v;
    v.nome = nome;
    v.percorso = fi.absoluteFilePath();
    v.dimensione = fi.size();
    v.modificato = fi.lastModified().toMSecsSinceEpoch();
    const auto tipo = TipoDelNome(nome);
    if (!tipo || fi.isSymLink() || !fi.isFile())
        return v;
    v.tipo = *tipo;
    const QString file = fi.fileName();
    if (v.tipo == Tipo::Registro)
        v.codice = *CodiceDelRegistro(file);
    else if (v.tipo == Tipo::Foto)
        v.posizione = *PosizioneDellaFoto(file);
    return v;
}

} // namespace

QString Archivio()
{
    return kArchivio;
}
QString Password()
{
    return kPassword;
}
QString CartellaRegistri()
{
    return kRegistri;
}
QString CartellaFoto()
{
    return kFoto;
}
QString CartellaDocumenti()
{
    return kDocumenti;
}

QString NomeRegistro(const QString &codice)
{
    return kPrefissoRegistro + codice + kEstensioneRegistro;
}

bool CodiceNominabile(const QString &codice)
{
    // Control characters (a NUL would end the name early) and what Windows forbids in a name.
    return std::none_of(codice.begin(), codice.end(),
        [](QChar c) { return c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c); });
}

std::optional<QString> CodiceDelRegistro(const QString &nomeFile)
{
    if (!nomeFile.startsWith(kPrefissoRegistro) || !nomeFile.endsWith(kEstensioneRegistro))
        return std::nullopt;
    // The code sits between prefix and extension, so "Lavori_Dipendente_CF_.pro" gives n = 0 and
    // is refused.
    const qsizetype n = nomeFile.size() - kPrefissoRegistro.size() - kEstensioneRegistro.size();
    if (n <= 0)
        return std::nullopt;
    const QString codice = nomeFile.mid(kPrefissoRegistro.size(), n);
    // A code with a blank at either end is refused, for example " RSSMRA80A01H501U".
    if (codice.trimmed() != codice || !CodiceNominabile(codice))
        return std::nullopt;
    return codice;
}

bool FormaCodice(const QString &codice)
{
    // Letters must be upper case, so a lower-case codice fiscale has no recognised form.
    if (codice.size() == 11)
        return std::all_of(codice.begin(), codice.end(), Cifra);
    if (codice.size() == 16)
        return std::all_of(
            codice.begin(), codice.end(), [](QChar c) { return Cifra(c) || (c >= u'A' && c <= u'Z'); });
    return false;
}

bool RegistroRiconosciuto(const QString &codice, bool diUnaScheda)
{
    return diUnaScheda || FormaCodice(codice);
}

QString NomeFoto(const QString &posizione)
{
    return kPrefissoFoto + posizione.trimmed() + kEstensioneFoto;
}

std::optional<int> PosizioneDellaFoto(const QString &nomeFile)
{
    if (!nomeFile.startsWith(kPrefissoFoto) || !nomeFile.endsWith(kEstensioneFoto))
        return std::nullopt;
    const QStringView cifre
        = QStringView(nomeFile).mid(kPrefissoFoto.size(), nomeFile.size() - kPrefissoFoto.size() - 4);
    // At most nine digits keeps toInt() within int range, since 999999999 is the largest value.
    if (cifre.isEmpty() || cifre.size() > 9 || cifre.front() == u'0'
        || !std::all_of(cifre.begin(), cifre.end(), Cifra))
        return std::nullopt;
    return cifre.toInt();
}

bool NomeSemplice(const QString &nome)
{
    // 255 characters is taken as the longest name allowed.
    if (nome.isEmpty() || nome == u"."_s || nome == u".."_s || nome.size() > 255)
        return false;
    return std::none_of(
        nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 32 || c == u'/' || c == u'\\'; });
}

std::optional<Tipo> TipoDelNome(const QString &nome)
{
    if (nome == kArchivio)
        return Tipo::Archivio;
    if (nome == kPassword)
        return Tipo::Password;
    // Names are split at the first slash only, so "Archivio_Lavori/a/b" fails because its rest
    // still holds a slash. "/x" gives an empty folder name and fails too.
    const qsizetype barra = nome.indexOf(u'/');
    if (barra < 0)
        return std::nullopt;
    const QString cartella = nome.left(barra);
    const QString resto = nome.mid(barra + 1);
    if (!NomeSemplice(resto))
        return std::nullopt;
    if (cartella == kRegistri)
        return CodiceDelRegistro(resto) ? std::optional(Tipo::Registro) : std::nullopt;
    if (cartella == kFoto)
        return PosizioneDellaFoto(resto) ? std::optional(Tipo::Foto) : std::nullopt;
    // Any bare name counts as a document, whatever its extension.
    if (cartella == kDocumenti)
        return Tipo::Documento;
    return std::nullopt;
}

QList<Voce> Elenca(const QString &cartella, bool estranei)
{
    QList<Voce> elenco;
    QList<Voce> altri;
    auto aggiungi = [&](const QString &nome, const QFileInfo &fi) {
        Voce v = Tipizza(nome, fi);
        if (v.tipo != Tipo::Estraneo)
            elenco.append(std::move(v));
        else if (estranei)
            altri.append(std::move(v));
    };
    // QFileInfo::exists() is false for a link whose target is missing, so isSymLink() is also
    // checked to keep such links in the list; Tipizza then leaves them Estraneo.
    for (const QString &nome : {kArchivio, kPassword}) {
        const QFileInfo fi(Unisci(cartella, nome));
        if (fi.exists() || fi.isSymLink())
            aggiungi(nome, fi);
    }
    for (const QString &sotto : {kRegistri, kFoto, kDocumenti}) {
        const QDir d(Unisci(cartella, sotto));
        // Hidden and system entries are included so nothing in the folder goes unlisted. A missing
        // subfolder simply gives no entries.
        const QFileInfoList voci = d.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &fi : voci)
            aggiungi(sotto + u'/' + fi.fileName(), fi);
    }
    if (estranei) {
        const QFileInfoList voci = QDir(cartella).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &fi : voci) {
            const QString nome = fi.fileName();
            // The three folder names are skipped only when they are real folders, so a file or a
            // link with one of those names is listed as foreign.
            if (nome != kArchivio && nome != kPassword
                && !((nome == kRegistri || nome == kFoto || nome == kDocumenti) && fi.isDir()
                    && !fi.isSymLink()))
                altri.append(Tipizza(nome, fi));
        }
    }
    // Foreign entries always come after the recognised ones, whatever their names.
    elenco.append(altri);
    return elenco;
}

} // namespace LayoutDati
