#include "card/allegati.h"

#include "common/cartelle.h"
#include "common/cp1252.h"
#include "common/layoutdati.h"
#include "common/sostituzione.h"
#include "common/testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Allegati {

QString Cartella()
{
    return Cartelle::NeiDati(LayoutDati::CartellaDocumenti()) + QDir::separator();
}

bool NomeSemplice(const QString &nome)
{
    return LayoutDati::NomeSemplice(nome);
}

QString Percorso(const QString &nome)
{
    const QString n = Trim(nome);
    return NomeSemplice(n) ? Cartella() + n : QString();
}

namespace {

// The extension with its dot, when the name has a short one after some other text.
qsizetype InizioEstensione(const QString &nome)
{
    constexpr qsizetype kEstensioneMassima = 16;
    const qsizetype punto = nome.lastIndexOf(u'.');
    return punto > 0 && nome.size() - punto <= kEstensioneMassima ? punto : nome.size();
}

// `base` cut so that base + coda fits in a record.
QString Accorcia(const QString &base, const QString &coda)
{
    return base.left(qMax<qsizetype>(0, LunghezzaMassima - coda.size())) + coda;
}

} // namespace

QString NomeRegistrabile(const QString &nome)
{
    const QString n = Trim(nome).normalized(QString::NormalizationForm_C);
    QString fatto;
    fatto.reserve(n.size());
    bool sostituito = false;
    for (qsizetype i = 0; i < n.size(); ++i) {
        char32_t cp = n.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < n.size() && n.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(n.at(i), n.at(i + 1));
            ++i;
        }
        if (cp == u'?' || Cp1252::DaCodice(cp, Cp1252::Mancante::Interrogativo) != '?') {
            fatto.append(QChar(char16_t(cp)));
            sostituito = false;
            continue;
        }
        // A mark left after a character already replaced went with it.
        if (sostituito && QChar::isMark(cp))
            continue;
        sostituito = true;
        const char simile = Cp1252::DaCodice(cp, Cp1252::Mancante::Somigliante);
        // A look-alike must not bring in a separator or a character that no system allows.
        const bool vietato = simile == '?' || static_cast<unsigned char>(simile) < 32
            || QByteArrayView("<>:\"/\\|*").contains(simile);
        fatto.append(vietato ? u'_' : Cp1252::Decodifica(&simile, 1).at(0));
    }
    fatto = Trim(fatto);
    if (fatto.size() <= LunghezzaMassima)
        return fatto;
    const qsizetype e = InizioEstensione(fatto);
    return Accorcia(fatto.left(e), fatto.mid(e));
}

QString NomeLibero(const QString &nome)
{
    if (!QFileInfo::exists(Cartella() + nome))
        return nome;
    const qsizetype e = InizioEstensione(nome);
    const QString base = nome.left(e);
    const QString estensione = nome.mid(e);
    for (int i = 2;; ++i) {
        const QString prova = Accorcia(base, u" (%1)"_s.arg(i) + estensione);
        if (!QFileInfo::exists(Cartella() + prova))
            return prova;
    }
}

bool Copia(const QString &origine, const QString &nome)
{
    const QString destinazione = Percorso(nome);
    if (destinazione.isEmpty() || !Sostituzione::CreaCartella(Cartella()))
        return false;
    // Choosing a file that is already the attachment itself leaves it as it is.
    const QFileInfo da(origine);
    const QFileInfo a(destinazione);
    if (a.exists() && da.canonicalFilePath() == a.canonicalFilePath())
        return da.isFile();

    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly))
        return false;
    // Replaced whole and durably.
    Sostituzione copia(destinazione);
    if (!copia.Apri())
        return false;
    // In pieces: an attachment may be a large scan.
    QByteArray blocco;
    constexpr qint64 kBlocco = 1 << 20;
    for (;;) {
        blocco = sorgente.read(kBlocco);
        if (blocco.isEmpty())
            break;
        if (!copia.Scrivi(blocco))
            return false;
    }
    if (sorgente.error() != QFileDevice::NoError || !sorgente.atEnd())
        return false;
    return copia.Conferma();
}

} // namespace Allegati
