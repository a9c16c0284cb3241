#include "archive/archiviodipendenti.h"

#include "common/cartelle.h"
#include "common/filerecord.h"

#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

ArchivioDipendenti::ArchivioDipendenti() : m_percorso(PercorsoPredefinito()) { }

ArchivioDipendenti::ArchivioDipendenti(QString percorso) : m_percorso(std::move(percorso)) { }

QString ArchivioDipendenti::PercorsoPredefinito()
{
    return Cartelle::NelProgramma(u"Archivio_Dipendenti.pro"_s);
}

std::optional<int> ArchivioDipendenti::NumeroSchede()
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return std::nullopt;
    return int(f.size() / DimensioneScheda);
}

std::optional<TSchedaDipendente> ArchivioDipendenti::LeggiScheda(int p)
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return std::nullopt;
    if (p < 1 || p > f.size() / DimensioneScheda) {
        m_errore = u"posizione %1 fuori dall'archivio"_s.arg(p);
        return std::nullopt;
    }
    if (!f.seek(qint64(p - 1) * DimensioneScheda)) {
        m_errore = f.errorString();
        return std::nullopt;
    }
    const QByteArray dati = f.read(DimensioneScheda);
    if (dati.size() != DimensioneScheda) {
        m_errore = f.errorString();
        return std::nullopt;
    }
    return TSchedaDipendente::Decodifica(dati.constData());
}

bool ArchivioDipendenti::RiscriviScheda(int p, const TSchedaDipendente &scheda)
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return false;
    if (p < 1 || p > f.size() / DimensioneScheda) {
        m_errore = u"posizione %1 fuori dall'archivio"_s.arg(p);
        return false;
    }
    return ScriviRecord(f, qint64(p - 1) * DimensioneScheda, scheda.Codifica(), m_errore);
}

std::optional<int> ArchivioDipendenti::AggiungiScheda(const TSchedaDipendente &scheda)
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return std::nullopt;
    const int numero = int(f.size() / DimensioneScheda);
    if (!ScriviRecord(f, qint64(numero) * DimensioneScheda, scheda.Codifica(), m_errore))
        return std::nullopt;
    return numero + 1;
}

std::optional<QByteArray> ArchivioDipendenti::LeggiTutto()
{
    QFile f(m_percorso);
    if (!ApriFileRecord(f, m_errore))
        return std::nullopt;
    return LeggiRecordInteri(f, DimensioneScheda, m_errore);
}

bool ArchivioDipendenti::LeggiInSequenza(const Blocco &blocco)
{
    // 64 records (about 210 KB) at a time: few system calls, and a buffer small enough to stay in
    // the processor's cache.
    constexpr int RecordPerBlocco = 64;
    QFile f(m_percorso);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_errore = f.errorString();
        return false;
    }
    const int numero = int(f.size() / DimensioneScheda);
    QByteArray buffer(qsizetype(RecordPerBlocco) * DimensioneScheda, Qt::Uninitialized);
    for (int letti = 0; letti < numero;) {
        const int n = std::min(RecordPerBlocco, numero - letti);
        const qint64 attesi = qint64(n) * DimensioneScheda;
        qint64 presi = 0;
        while (presi < attesi) {
            const qint64 r = f.read(buffer.data() + presi, attesi - presi);
            if (r <= 0) {
                m_errore = r < 0 ? f.errorString() : u"archivio accorciato durante la lettura"_s;
                return false;
            }
            presi += r;
        }
        blocco(buffer.constData(), n, letti + 1);
        letti += n;
    }
    return true;
}
