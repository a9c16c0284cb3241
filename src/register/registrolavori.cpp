#include "register/registrolavori.h"

#include "common/cartelle.h"
#include "common/filerecord.h"
#include "common/testo.h"

#include <QDir>
#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

QString RegistroLavori::Cartella()
{
    return Cartelle::NelProgramma(u"Archivio_Lavori"_s) + QDir::separator();
}

std::optional<QString> RegistroLavori::PercorsoPer(const QString &codiceFiscale, QString *errore)
{
    const QString codice = Trim(codiceFiscale);
    if (codice.contains(u'\\') || codice.contains(u'/') || codice.contains(u':')) {
        if (errore)
            *errore = u"il codice fiscale \"%1\" non può dare il nome a un file"_s.arg(codice);
        return std::nullopt;
    }
    const QString cartella = Cartella();
    if (!QDir().mkpath(cartella)) {
        if (errore)
            *errore = u"impossibile creare la cartella %1"_s.arg(cartella);
        return std::nullopt;
    }
    return cartella + u"Lavori_Dipendente_CF_"_s + codice + u".pro"_s;
}

RegistroLavori::RegistroLavori(QString percorso) : m_percorso(std::move(percorso)) { }

bool RegistroLavori::Apri()
{
    QFile f(m_percorso);
    return ApriFileRecord(f, m_errore);
}

std::optional<int> RegistroLavori::NumeroVoci()
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return std::nullopt;
    return int(f.size() / DimensioneVoce);
}

std::optional<QList<RegistroLavori::Voce>> RegistroLavori::LeggiTutte()
{
    const std::optional<QByteArray> dati = LeggiDati();
    if (!dati)
        return std::nullopt;
    QList<Voce> voci;
    voci.reserve(dati->size() / DimensioneVoce);
    for (qsizetype i = 0; i < dati->size(); i += DimensioneVoce)
        voci.append({int(i / DimensioneVoce) + 1, TSchedaLavoro::Decodifica(dati->constData() + i)});
    return voci;
}

std::optional<QByteArray> RegistroLavori::LeggiDati()
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return std::nullopt;
    return LeggiRecordInteri(f, DimensioneVoce, m_errore);
}

bool RegistroLavori::LeggiInSequenza(const Blocco &blocco)
{
    // Some 64 kB at a time: few system calls, and the bytes are still in the cache when they are
    // looked at.
    constexpr int VociPerBlocco = 440;
    QFile f(m_percorso);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_errore = f.errorString();
        return false;
    }
    const int numero = int(f.size() / DimensioneVoce);
    QByteArray buffer(qsizetype(VociPerBlocco) * DimensioneVoce, Qt::Uninitialized);
    for (int lette = 0; lette < numero;) {
        const int n = std::min(VociPerBlocco, numero - lette);
        const qint64 attesi = qint64(n) * DimensioneVoce;
        qint64 presi = 0;
        while (presi < attesi) {
            const qint64 r = f.read(buffer.data() + presi, attesi - presi);
            if (r <= 0) {
                m_errore = r < 0 ? f.errorString() : u"registro accorciato durante la lettura"_s;
                return false;
            }
            presi += r;
        }
        if (!blocco(buffer.constData(), n, lette + 1, numero))
            return true;
        lette += n;
    }
    return true;
}

std::optional<int> RegistroLavori::Aggiungi(const TSchedaLavoro &scheda)
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return std::nullopt;
    const int numero = int(f.size() / DimensioneVoce);
    if (!ScriviRecord(f, qint64(numero) * DimensioneVoce, scheda.Codifica(), m_errore))
        return std::nullopt;
    return numero + 1;
}

bool RegistroLavori::Riscrivi(int n, const TSchedaLavoro &scheda)
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return false;
    if (n < 1 || n > f.size() / DimensioneVoce) {
        m_errore = u"la voce %1 non è nel registro"_s.arg(n);
        return false;
    }
    return ScriviRecord(f, qint64(n - 1) * DimensioneVoce, scheda.Codifica(), m_errore);
}
