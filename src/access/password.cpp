/*
 * Scrambles the password with a 16-bit key stream, writes it as hexadecimal in one INI key, and
 * reads it back. It goes through FileIni, so every other line of the file survives a write.
 * Encoding and decoding walk the same key sequence: each byte is XORed with the key's high byte,
 * and the key then advances from the scrambled byte, so both directions stay in step.
 */
#include "access/password.h"

#include "access/fileini.h"
#include "common/cartelle.h"
#include "common/layoutdati.h"
#include "common/sostituzione.h"
#include "common/testo.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Sezione = QByteArrayLiteral("Accesso");
const QByteArray Chiave = QByteArrayLiteral("Valore");

quint16 Avanza(quint16 key, quint8 c, const ChiavePassword &k)
{
    // Sums and products wrap at 16 bits; the arithmetic is done in unsigned int to avoid the
    // promotion of quint16 to a signed int, whose products could overflow.
    const unsigned int somma = (unsigned(c) + key) & 0xFFFFu;
    // For example, key 0x0100 and c 0x41 give somma 0x0141, and the next key is that times the
    // multiplier plus the addend, kept to its low 16 bits.
    return quint16((somma * k.moltiplicatore + k.addendo) & 0xFFFFu);
}

int Cifra(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

ChiavePassword ChiavePassword::Installata()
{
    return {ORVALDA_PASSWORD_START_KEY, ORVALDA_PASSWORD_MULTIPLIER, ORVALDA_PASSWORD_ADDEND};
}

bool PasswordMemorizzabile(const QString &testo)
{
    if (testo.size() > LunghezzaMassimaPassword)
        return false;
    for (const QChar c : testo) {
        if (c.unicode() > 255)
            return false;
    }
    return true;
}

QString CodificaPassword(const QString &testo, ChiavePassword chiave)
{
    static constexpr char16_t Esa[] = u"0123456789ABCDEF";
    const qsizetype n = qMin<qsizetype>(testo.size(), LunghezzaMassimaPassword);
    QString risultato;
    risultato.reserve(2 * n);
    quint16 key = chiave.inizio;
    for (qsizetype i = 0; i < n; ++i) {
        // Only the low 8 bits of each code are taken; PasswordMemorizzabile is how callers avoid
        // storing a changed character.
        const quint8 p = quint8(testo.at(i).unicode() & 0xFF);
        const quint8 c = p ^ quint8(key >> 8);
        risultato.append(QChar(Esa[c >> 4]));
        risultato.append(QChar(Esa[c & 0xF]));
        key = Avanza(key, c, chiave);
    }
    return risultato;
}

std::optional<QString> DecodificaPassword(const QString &esadecimale, ChiavePassword chiave)
{
    // Halving drops an odd last digit, and more than 510 digits are read as only 255 characters.
    const qsizetype n = qMin<qsizetype>(esadecimale.size() / 2, LunghezzaMassimaPassword);
    QString risultato;
    risultato.reserve(n);
    quint16 key = chiave.inizio;
    for (qsizetype i = 0; i < n; ++i) {
        const int alta = Cifra(esadecimale.at(2 * i));
        const int bassa = Cifra(esadecimale.at(2 * i + 1));
        if (alta < 0 || bassa < 0)
            return std::nullopt;
        const quint8 c = quint8(alta * 16 + bassa);
        risultato.append(QChar(char16_t(c ^ quint8(key >> 8))));
        key = Avanza(key, c, chiave);
    }
    return risultato;
}

QString PercorsoFilePassword()
{
    return Cartelle::NeiDati(LayoutDati::Password());
}

std::optional<QString> LeggiPassword()
{
    return LeggiPassword(PercorsoFilePassword());
}

std::optional<QString> LeggiPassword(const QString &percorsoFile)
{
    QFile f(percorsoFile);
    // A missing file reads as the empty password, while an unreadable one gives the empty
    // optional, so callers can tell the two apart.
    if (!f.exists())
        return QString();
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray testo = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    f.close();

    // A missing section or key becomes empty text, which decodes to the empty password.
    const QByteArray valore = FileIni::Leggi(testo, Sezione, Chiave).value_or(QByteArray());
    const auto chiaro = DecodificaPassword(QString::fromLatin1(valore));
    if (!chiaro)
        return std::nullopt;
    return Trim(*chiaro);
}

bool ScriviPassword(const QString &nuova)
{
    return ScriviPassword(PercorsoFilePassword(), nuova);
}

bool ScriviPassword(const QString &percorsoFile, const QString &nuova)
{
    if (!PasswordMemorizzabile(nuova))
        return false;

    // Stays empty when the file does not exist, so Imposta creates the section and key from
    // nothing.
    QByteArray testo;
    {
        QFile f(percorsoFile);
        if (f.exists()) {
            // A file that cannot be read cannot be rewritten without losing its other lines, and
            // a read-only file is left as its owner marked it.
            if (!QFileInfo(percorsoFile).isWritable() || !f.open(QIODevice::ReadOnly))
                return false;
            testo = f.readAll();
            if (f.error() != QFileDevice::NoError)
                return false;
        }
    }

    const QByteArray valore = Trim(CodificaPassword(nuova)).toLatin1();
    // Replaced whole and durably: a power cut never brings the old password back once saved.
    Sostituzione out(percorsoFile);
    // Conferma runs only after opening and writing have both succeeded.
    return out.Apri() && out.Scrivi(FileIni::Imposta(testo, Sezione, Chiave, valore)) && out.Conferma();
}

QString PasswordPrimoAccesso()
{
    // Normalised as the change-password screen normalises the typed old password, so a fresh
    // installation's file matches what the user types.
    return Trim(MaiuscoleAZ(QString::fromUtf8(ORVALDA_FIRST_PASSWORD)));
}
