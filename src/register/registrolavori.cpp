/*
 * Works on a worker's register, a file of fixed-size entries named after the codice fiscale in the
 * registers folder. The static helpers build or check the path. Each instance method opens its own
 * FileRecord on m_percorso for a single read or write, and stores the failure text in m_errore.
 * Reads come whole, in blocks for a sequential pass, or split into parts that run on several
 * threads, each part through its own opening.
 */
#include "register/registrolavori.h"

#include "common/cartelle.h"
#include "common/filerecord.h"
#include "common/layoutdati.h"
#include "common/sostituzione.h"
#include "common/testo.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

QString RegistroLavori::Cartella()
{
    return Cartelle::NeiDati(LayoutDati::CartellaRegistri()) + QDir::separator();
}

bool RegistroLavori::NomeAmmesso(const QString &codice)
{
    return LayoutDati::CodiceNominabile(codice);
}

// Returns nullopt when the trimmed code cannot name a file or the folder cannot be created, giving
// the reason through errore. errore may be null.
std::optional<QString> RegistroLavori::PercorsoPer(const QString &codiceFiscale, QString *errore)
{
    const QString codice = Trim(codiceFiscale);
    if (!NomeAmmesso(codice)) {
        if (errore)
            *errore = u"il codice fiscale \"%1\" non può dare il nome a un file"_s.arg(codice);
        return std::nullopt;
    }
    const QString cartella = Cartella();
    // The folder reaches the disk before the first entry is confirmed in it.
    if (!Sostituzione::CreaCartella(cartella)) {
        if (errore)
            *errore = u"impossibile creare la cartella %1"_s.arg(cartella);
        return std::nullopt;
    }
    return cartella + LayoutDati::NomeRegistro(codice);
}

// Unlike PercorsoPer, this creates nothing and gives no reason: nullopt for a code that cannot
// name a file, or when no regular file is at the path.
std::optional<QString> RegistroLavori::PercorsoEsistente(const QString &codiceFiscale)
{
    const QString codice = Trim(codiceFiscale);
    if (!NomeAmmesso(codice))
        return std::nullopt;
    const QString percorso = Cartella() + LayoutDati::NomeRegistro(codice);
    if (!QFileInfo(percorso).isFile())
        return std::nullopt;
    return percorso;
}

RegistroLavori::RegistroLavori(QString percorso) : m_percorso(std::move(percorso)) { }

// Only tests that the file opens for reading; no opening is kept in the object.
bool RegistroLavori::Apri()
{
    FileRecord f(m_percorso, DimensioneVoce);
    if (!f.Apri(FileRecord::Uso::Lettura)) {
        m_errore = f.Errore();
        return false;
    }
    return true;
}

std::optional<int> RegistroLavori::ApriEConta(FileRecord &f)
{
    std::optional<int> numero;
    if (f.Apri(FileRecord::Uso::Lettura))
        numero = f.NumeroRecord();
    // m_errore is set whether the opening failed or NumeroRecord gave no count.
    if (!numero)
        m_errore = f.Errore();
    return numero;
}

std::optional<int> RegistroLavori::NumeroVoci()
{
    FileRecord f(m_percorso, DimensioneVoce);
    return ApriEConta(f);
}

std::optional<QList<RegistroLavori::Voce>> RegistroLavori::LeggiTutte()
{
    const std::optional<QByteArray> dati = LeggiDati();
    if (!dati)
        return std::nullopt;
    QList<Voce> voci;
    // Entry numbers are 1-based: the record at byte offset 2 × DimensioneVoce gets number 3.
    voci.reserve(dati->size() / DimensioneVoce);
    for (qsizetype i = 0; i < dati->size(); i += DimensioneVoce)
        voci.append({int(i / DimensioneVoce) + 1, TSchedaLavoro::Decodifica(dati->constData() + i)});
    return voci;
}

std::optional<QByteArray> RegistroLavori::LeggiDati()
{
    FileRecord f(m_percorso, DimensioneVoce);
    std::optional<QByteArray> dati;
    if (f.Apri(FileRecord::Uso::Lettura))
        dati = f.LeggiTutti();
    if (!dati)
        m_errore = f.Errore();
    return dati;
}

bool RegistroLavori::LeggiInSequenza(const Blocco &blocco)
{
    // Some 64 kB at a time: few system calls, and the bytes are still in the cache when they are
    // looked at. The shared lock is held for the whole pass.
    constexpr int VociPerBlocco = 440;
    FileRecord f(m_percorso, DimensioneVoce);
    const std::optional<int> numero = ApriEConta(f);
    if (!numero)
        return false;
    // One buffer is reused for every block. For example, 1000 entries are read as 440, 440 and
    // 120, starting at entries 1, 441 and 881.
    QByteArray buffer(qsizetype(VociPerBlocco) * DimensioneVoce, Qt::Uninitialized);
    for (int lette = 0; lette < *numero;) {
        const int n = std::min(VociPerBlocco, *numero - lette);
        if (!f.LeggiRecord(lette + 1, n, buffer.data())) {
            m_errore = f.Errore();
            return false;
        }
        // A false from the callback ends the pass early but still returns true, leaving m_errore
        // untouched.
        if (!blocco(buffer.constData(), n, lette + 1, *numero))
            return true;
        lette += n;
    }
    return true;
}

bool RegistroLavori::LeggiInParti(const Parti &parti, const BloccoParte &blocco)
{
    // The lock taken here stays held until every part is read.
    FileRecord f(m_percorso, DimensioneVoce);
    const std::optional<int> numero = ApriEConta(f);
    if (!numero)
        return false;
    // Other openings would stop at a journal this one had to leave in place: one part then.
    const int massimo = f.GiornaleRimasto() ? 1 : std::max(1, QThread::idealThreadCount());
    // The caller's choice is clamped to 1..massimo. Asking for 0 parts gives 1; asking for 20 with
    // a maximum of 8 gives 8.
    const int quante = std::clamp(parti(*numero, massimo), 1, massimo);

    std::vector<QString> errori(static_cast<size_t>(quante));
    std::vector<std::exception_ptr> eccezioni(size_t(quante), nullptr);
    // Holds quante until some callback returns false, then drops to the smallest such k. Each part
    // checks it before every block and stops once a lower part has ended. For example, with 4
    // parts, if part 1 stops, parts 2 and 3 quit at their next block while part 0 runs on.
    std::atomic<int> finitaPrima {quante}; // the first part that ended early
    // Reads part k through `file`, opened and locked.
    const auto leggi = [&](int k, FileRecord &file) {
        QByteArray buffer(qsizetype(VociPerParteBlocco) * DimensioneVoce, Qt::Uninitialized);
        const int ultima = InizioParte(k + 1, quante, *numero);
        for (int prima = InizioParte(k, quante, *numero); prima < ultima;) {
            if (finitaPrima.load(std::memory_order_relaxed) < k)
                return;
            const int n = std::min(VociPerParteBlocco, ultima - prima);
            if (!file.LeggiRecord(prima, n, buffer.data())) {
                errori[size_t(k)] = file.Errore();
                return;
            }
            if (!blocco(k, buffer.constData(), n, prima)) {
                int finita = finitaPrima.load();
                // Lowers the value only toward a smaller k. On failure compare_exchange_weak
                // reloads finita, so when two parts stop at once the smaller index is kept.
                while (k < finita && !finitaPrima.compare_exchange_weak(finita, k)) { }
                return;
            }
            prima += n;
        }
    };
    // The first part reads through this opening; the others through their own.
    const auto parte = [&](int k) {
        try {
            if (k == 0) {
                leggi(0, f);
                return;
            }
            // Each further part opens the file itself, and its count must match the one taken
            // under the first opening.
            FileRecord suo(m_percorso, DimensioneVoce);
            if (!suo.Apri(FileRecord::Uso::Lettura))
                errori[size_t(k)] = suo.Errore();
            else if (suo.NumeroRecord() != numero)
                // Not the file held here (it was replaced behind the program's back).
                errori[size_t(k)] = u"il registro è cambiato durante la lettura"_s;
            else
                leggi(k, suo);
        } catch (...) {
            eccezioni[size_t(k)] = std::current_exception();
        }
    };
    std::vector<std::thread> fili;
    std::vector<int> qui; // parts no thread could be started for, read here afterwards
    for (int k = 1; k < quante; ++k) {
        try {
            fili.emplace_back(parte, k);
        } catch (const std::system_error &) {
            // A part whose thread cannot be created is queued and read on this thread after part
            // 0, so every part is read either way.
            qui.push_back(k);
        }
    }
    parte(0);
    for (int k : qui)
        parte(k);
    for (std::thread &t : fili)
        t.join();
    // Exceptions are checked only after every thread is joined. The one from the lowest part is
    // rethrown, and error texts matter only when no exception was thrown.
    for (const std::exception_ptr &e : eccezioni) {
        if (e)
            std::rethrow_exception(e);
    }
    // Checked in part order: the first non-empty text becomes m_errore.
    for (const QString &e : errori) {
        if (!e.isEmpty()) {
            m_errore = e;
            return false;
        }
    }
    return true;
}

std::optional<int> RegistroLavori::Aggiungi(const TSchedaLavoro &scheda)
{
    FileRecord f(m_percorso, DimensioneVoce);
    std::optional<int> numero;
    if (f.Apri(FileRecord::Uso::Scrittura))
        numero = f.Aggiungi(scheda.Codifica());
    if (!numero)
        m_errore = f.Errore();
    return numero;
}

std::optional<int> RegistroLavori::AggiungiVoci(const QList<TSchedaLavoro> &voci)
{
    QByteArray dati;
    // All entries are encoded into one buffer, so AggiungiMolti appends them in a single call
    // through a single opening.
    dati.reserve(qsizetype(voci.size()) * DimensioneVoce);
    for (const TSchedaLavoro &v : voci)
        dati += v.Codifica();
    FileRecord f(m_percorso, DimensioneVoce);
    std::optional<int> numero;
    if (f.Apri(FileRecord::Uso::Scrittura))
        numero = f.AggiungiMolti(dati);
    if (!numero)
        m_errore = f.Errore();
    return numero;
}

bool RegistroLavori::Riscrivi(int n, const TSchedaLavoro &scheda)
{
    FileRecord f(m_percorso, DimensioneVoce);
    // The || short-circuits, so Riscrivi runs only on an opened file. m_errore then takes the text
    // of whichever step failed.
    if (!f.Apri(FileRecord::Uso::Scrittura) || !f.Riscrivi(n, scheda.Codifica())) {
        m_errore = f.Errore();
        return false;
    }
    return true;
}
