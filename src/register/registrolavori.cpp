#include "register/registrolavori.h"

#include "common/cartelle.h"
#include "common/scritturasicura.h"
#include "common/testo.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

bool Apri(QFile &f, QString &errore)
{
    if (f.open(QIODevice::ReadWrite))
        return true;
    errore = f.errorString();
    return false;
}

// Closes after a write and reports a failure of the close itself.
bool Chiudi(QFile &f, QString &errore)
{
    f.close();
    if (f.error() == QFileDevice::NoError)
        return true;
    errore = f.errorString();
    return false;
}

} // namespace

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

RegistroLavori::RegistroLavori(QString percorso) : m_percorso(std::move(percorso)) {}

bool RegistroLavori::Apri()
{
    QFile f(m_percorso);
    return ::Apri(f, m_errore);
}

std::optional<int> RegistroLavori::NumeroVoci()
{
    QFile f(m_percorso);
    if (!::Apri(f, m_errore))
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
    if (!::Apri(f, m_errore))
        return std::nullopt;
    const qint64 utili = (f.size() / DimensioneVoce) * DimensioneVoce;
    QByteArray dati = f.read(utili);
    if (dati.size() != utili) {
        m_errore = f.errorString();
        return std::nullopt;
    }
    return dati;
}

std::optional<int> RegistroLavori::Aggiungi(const TSchedaLavoro &scheda)
{
    QFile f(m_percorso);
    if (!::Apri(f, m_errore))
        return std::nullopt;
    const int numero = int(f.size() / DimensioneVoce);
    const QByteArray dati = scheda.Codifica();
    if (!f.seek(qint64(numero) * DimensioneVoce) || f.write(dati) != dati.size() || !SalvaSuDisco(f)) {
        m_errore = f.errorString();
        return std::nullopt;
    }
    if (!Chiudi(f, m_errore))
        return std::nullopt;
    return numero + 1;
}

bool RegistroLavori::Riscrivi(int n, const TSchedaLavoro &scheda)
{
    QFile f(m_percorso);
    if (!::Apri(f, m_errore))
        return false;
    if (n < 1 || n > f.size() / DimensioneVoce) {
        m_errore = u"la voce %1 non è nel registro"_s.arg(n);
        return false;
    }
    const QByteArray dati = scheda.Codifica();
    if (!f.seek(qint64(n - 1) * DimensioneVoce) || f.write(dati) != dati.size() || !SalvaSuDisco(f)) {
        m_errore = f.errorString();
        return false;
    }
    return Chiudi(f, m_errore);
}
