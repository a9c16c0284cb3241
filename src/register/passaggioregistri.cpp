#include "register/passaggioregistri.h"

#include "common/avanzamento.h"
#include "common/filerecord.h"
#include "register/tschedalavoro.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace PassaggioRegistri {

namespace {

constexpr int Dimensione = TSchedaLavoro::Dimensione;
// A large register is handed over in pieces of this many entries (about a megabyte).
constexpr int VociPerPezzo = 7000;
// How much the reader may be ahead of the caller.
constexpr qsizetype ByteInAnticipo = qsizetype(8) << 20;
constexpr int PezziInAnticipo = 512;

// Room for the bytes of a piece, reused from piece to piece without being cleared.
struct Buffer
{
    std::unique_ptr<char[]> dati;
    size_t capacita = 0;

    void Riserva(size_t byte)
    {
        if (byte > capacita) {
            dati = std::make_unique_for_overwrite<char[]>(byte);
            capacita = byte;
        }
    }
};

// One piece of a register as read, or its end.
struct Pezzo
{
    int registro = 0;
    Buffer voci;
    int numero = 0;
    int prima = 0;
    int totale = 0;
    bool fine = false;
    bool letto = true;
};

// The pieces read and not yet taken, in the order of the list, and the buffers given back.
class Coda
{
public:
    // Waits for room; false once the caller has stopped.
    bool Metti(Pezzo &&p)
    {
        std::unique_lock lock(m_mutex);
        m_spazio.wait(lock, [&] {
            return m_fermo || m_pezzi.empty()
                || (m_byte + Byte(p) <= ByteInAnticipo && int(m_pezzi.size()) < PezziInAnticipo);
        });
        if (m_fermo)
            return false;
        m_byte += Byte(p);
        m_pezzi.push_back(std::move(p));
        m_pronto.notify_one();
        return true;
    }

    Pezzo Prendi()
    {
        std::unique_lock lock(m_mutex);
        m_pronto.wait(lock, [&] { return !m_pezzi.empty(); });
        Pezzo p = std::move(m_pezzi.front());
        m_pezzi.pop_front();
        m_byte -= Byte(p);
        m_spazio.notify_one();
        return p;
    }

    void Rendi(Buffer &&buffer)
    {
        std::lock_guard lock(m_mutex);
        if (m_liberi.size() < 8)
            m_liberi.push_back(std::move(buffer));
    }

    Buffer Libero()
    {
        std::lock_guard lock(m_mutex);
        if (m_liberi.empty())
            return {};
        Buffer b = std::move(m_liberi.back());
        m_liberi.pop_back();
        return b;
    }

    void Ferma()
    {
        std::lock_guard lock(m_mutex);
        m_fermo = true;
        m_spazio.notify_all();
    }

    bool Fermo()
    {
        std::lock_guard lock(m_mutex);
        return m_fermo;
    }

private:
    static qsizetype Byte(const Pezzo &p) { return qsizetype(p.numero) * Dimensione; }

    std::mutex m_mutex;
    std::condition_variable m_pronto;
    std::condition_variable m_spazio;
    std::deque<Pezzo> m_pezzi;
    std::vector<Buffer> m_liberi;
    qsizetype m_byte = 0;
    bool m_fermo = false;
};

// The reader's side: every register in turn, each opened, read whole under its lock and closed.
void Leggitore(
    const FileNativo::Cartella &cartella, const std::vector<RegistroDaLeggere> &registri, Coda &coda)
{
    for (int i = 0; i < int(registri.size()); ++i) {
        const RegistroDaLeggere &r = registri[size_t(i)];
        auto fine = [&](bool letto) { return coda.Metti(Pezzo {i, {}, 0, 0, 0, true, letto}); };
        if (!r.file) {
            if (!fine(false))
                return;
            continue;
        }
        FileRecord f(r.percorso, Dimensione);
        std::optional<int> totale;
        if (f.ApriInCartella(cartella, r.nome, r.giornale))
            totale = f.NumeroRecord();
        bool letto = totale.has_value();
        for (int fatte = 0; letto && fatte < *totale;) {
            const int n = std::min(VociPerPezzo, *totale - fatte);
            Buffer buffer = coda.Libero();
            buffer.Riserva(size_t(n) * Dimensione);
            if (!f.LeggiRecord(fatte + 1, n, buffer.dati.get())) {
                letto = false;
                break;
            }
            if (!coda.Metti(Pezzo {i, std::move(buffer), n, fatte + 1, *totale, false, true}))
                return;
            fatte += n;
        }
        f.Chiudi();
        if (!fine(letto))
            return;
    }
}

} // namespace

bool Leggi(const FileNativo::Cartella &cartella, const std::vector<RegistroDaLeggere> &registri,
    Avanzamento *avanzamento, const Voci &voci, const Fine &fine)
{
    const int n = int(registri.size());
    Coda coda;
    std::thread leggitore(Leggitore, std::cref(cartella), std::cref(registri), std::ref(coda));
    bool completo = true;
    int saltaFino = -1; // the register whose remaining entries the caller declined
    for (int i = 0; i < n;) {
        if (!Avanzamento::Passo(avanzamento, i, n)) {
            completo = false;
            break;
        }
        for (;;) {
            Pezzo p = coda.Prendi();
            if (p.fine) {
                fine(p.registro, p.letto);
                break;
            }
            if (p.registro != saltaFino && !voci(p.registro, p.voci.dati.get(), p.numero, p.prima, p.totale))
                saltaFino = p.registro;
            coda.Rendi(std::move(p.voci));
        }
        ++i;
    }
    coda.Ferma();
    leggitore.join();
    return completo && Avanzamento::Passo(avanzamento, n, n);
}

} // namespace PassaggioRegistri
