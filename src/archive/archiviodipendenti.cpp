#include "archive/archiviodipendenti.h"

#include "common/cartelle.h"
#include "common/filerecord.h"

#include <algorithm>

using namespace Qt::StringLiterals;

ArchivioDipendenti::ArchivioDipendenti() : m_percorso(PercorsoPredefinito()) { }

ArchivioDipendenti::ArchivioDipendenti(QString percorso) : m_percorso(std::move(percorso)) { }

QString ArchivioDipendenti::PercorsoPredefinito()
{
    return Cartelle::NeiDati(u"Archivio_Dipendenti.pro"_s);
}

std::optional<int> ArchivioDipendenti::NumeroSchede()
{
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Lettura))
        return Fallito<int>(f);
    return f.NumeroRecord();
}

std::optional<TSchedaDipendente> ArchivioDipendenti::LeggiScheda(int p)
{
    FileRecord f(m_percorso, DimensioneScheda);
    QByteArray dati(DimensioneScheda, Qt::Uninitialized);
    if (!f.Apri(FileRecord::Uso::Lettura) || !f.LeggiRecord(p, 1, dati.data()))
        return Fallito<TSchedaDipendente>(f);
    return TSchedaDipendente::Decodifica(dati.constData());
}

bool ArchivioDipendenti::RiscriviScheda(int p, const TSchedaDipendente &scheda)
{
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Scrittura) || !f.Riscrivi(p, scheda.Codifica())) {
        m_errore = f.Errore();
        return false;
    }
    return true;
}

std::optional<int> ArchivioDipendenti::AggiungiScheda(const TSchedaDipendente &scheda)
{
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Scrittura))
        return Fallito<int>(f);
    const std::optional<int> p = f.Aggiungi(scheda.Codifica());
    if (!p)
        return Fallito<int>(f);
    return p;
}

std::optional<QByteArray> ArchivioDipendenti::LeggiTutto()
{
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Lettura))
        return Fallito<QByteArray>(f);
    std::optional<QByteArray> dati = f.LeggiTutti();
    if (!dati)
        return Fallito<QByteArray>(f);
    return dati;
}

bool ArchivioDipendenti::LeggiInSequenza(const Blocco &blocco)
{
    // 64 records (about 210 KB) at a time: few system calls, and a buffer small enough to stay in
    // the processor's cache.
    constexpr int RecordPerBlocco = 64;
    FileRecord f(m_percorso, DimensioneScheda);
    if (!f.Apri(FileRecord::Uso::Lettura)) {
        m_errore = f.Errore();
        return false;
    }
    // Counted once under the lock: no writer can change the file during the pass.
    const std::optional<int> numero = f.NumeroRecord();
    if (!numero) {
        m_errore = f.Errore();
        return false;
    }
    QByteArray buffer(qsizetype(RecordPerBlocco) * DimensioneScheda, Qt::Uninitialized);
    for (int letti = 0; letti < *numero;) {
        const int n = std::min(RecordPerBlocco, *numero - letti);
        if (!f.LeggiRecord(letti + 1, n, buffer.data())) {
            m_errore = f.Errore();
            return false;
        }
        blocco(buffer.constData(), n, letti + 1);
        letti += n;
    }
    return true;
}

template<typename T>
std::optional<T> ArchivioDipendenti::Fallito(const FileRecord &f)
{
    m_errore = f.Errore();
    return std::nullopt;
}
