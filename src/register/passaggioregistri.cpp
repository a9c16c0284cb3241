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
// Entries are handed over in pieces of this many (about a megabyte): a large register in several.
constexpr int VociPerPezzo = 7000;
// How much the reader may be ahead of the caller.
constexpr qsizetype ByteInAnticipo = qsizetype(8) << 20;
constexpr int PezziInAnticipo = 64;
// Many empty registers still make a piece of their own now and then.
constexpr int TrattiPerPezzo = 1024;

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

// What a piece holds of one register: `numero` entries from entry `prima` of `totale`, next in
// the piece's bytes; or the register's end, and whether it was read.
struct Tratto
{
    int registro = 0;
    int numero = 0;
    int prima = 0;
    int totale = 0;
    bool fine = false;
    bool letto = true;
};

// Entries of one or more registers as read, in the order of the list: small registers go many
// to a piece, so that handing over costs next to nothing beside a register's opening.
struct Pezzo
{
    Buffer voci;
    int numero = 0; // entries in `voci`
    std::vector<Tratto> tratti;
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

    // A piece taken is given back, to be filled again.
    void Rendi(Pezzo &&pezzo)
    {
        std::lock_guard lock(m_mutex);
        if (m_liberi.size() < 8)
            m_liberi.push_back(std::move(pezzo));
    }

    Pezzo Libero()
    {
        std::lock_guard lock(m_mutex);
        if (m_liberi.empty())
            return {};
        Pezzo p = std::move(m_liberi.back());
        m_liberi.pop_back();
        p.numero = 0;
        p.tratti.clear();
        return p;
    }

    void Ferma()
    {
        std::lock_guard lock(m_mutex);
        m_fermo = true;
        m_spazio.notify_all();
    }

private:
    static qsizetype Byte(const Pezzo &p) { return qsizetype(p.numero) * Dimensione; }

    std::mutex m_mutex;
    std::condition_variable m_pronto;
    std::condition_variable m_spazio;
    std::deque<Pezzo> m_pezzi;
    std::vector<Pezzo> m_liberi;
    qsizetype m_byte = 0;
    bool m_fermo = false;
};

// The reader's side: every register in turn, each opened, read whole under its lock and closed,
// its entries and its end put into the piece being filled; a full piece is handed over, and the
// last one at the end of the list.
void Leggitore(
    const FileNativo::Cartella &cartella, const std::vector<RegistroDaLeggere> &registri, Coda &coda)
{
    Pezzo pezzo = coda.Libero();
    pezzo.voci.Riserva(size_t(VociPerPezzo) * Dimensione);
    const auto consegna = [&] {
        if (!coda.Metti(std::move(pezzo)))
            return false;
        pezzo = coda.Libero();
        pezzo.voci.Riserva(size_t(VociPerPezzo) * Dimensione);
        return true;
    };
    for (int i = 0; i < int(registri.size()); ++i) {
        const RegistroDaLeggere &r = registri[size_t(i)];
        std::optional<int> totale;
        FileRecord f(r.percorso, Dimensione);
        // Only a regular file is opened (see RegistroDaLeggere::file).
        if (r.file && f.ApriInCartella(cartella, r.nome, r.giornale))
            totale = f.NumeroRecord();
        bool letto = totale.has_value();
        for (int fatte = 0; letto && fatte < *totale;) {
            if (pezzo.numero == VociPerPezzo && !consegna())
                return;
            const int n = std::min(VociPerPezzo - pezzo.numero, *totale - fatte);
            if (!f.LeggiRecord(fatte + 1, n, pezzo.voci.dati.get() + size_t(pezzo.numero) * Dimensione)) {
                letto = false;
                break;
            }
            pezzo.tratti.push_back({i, n, fatte + 1, *totale, false, true});
            pezzo.numero += n;
            fatte += n;
        }
        f.Chiudi();
        pezzo.tratti.push_back({i, 0, 0, 0, true, letto});
        if ((pezzo.numero == VociPerPezzo || int(pezzo.tratti.size()) >= TrattiPerPezzo) && !consegna())
            return;
    }
    if (!pezzo.tratti.empty())
        coda.Metti(std::move(pezzo));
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
    int finiti = 0;
    // Progress before each register, as it is begun.
    bool iniziato = false;
    while (completo && finiti < n) {
        Pezzo p = coda.Prendi();
        const char *dati = p.voci.dati.get();
        for (const Tratto &t : p.tratti) {
            if (!iniziato) {
                if (!Avanzamento::Passo(avanzamento, finiti, n)) {
                    completo = false;
                    break;
                }
                iniziato = true;
            }
            if (t.fine) {
                fine(t.registro, t.letto);
                ++finiti;
                iniziato = false;
                continue;
            }
            if (t.registro != saltaFino && !voci(t.registro, dati, t.numero, t.prima, t.totale))
                saltaFino = t.registro;
            dati += size_t(t.numero) * Dimensione;
        }
        coda.Rendi(std::move(p));
    }
    coda.Ferma();
    leggitore.join();
    return completo && Avanzamento::Passo(avanzamento, n, n);
}

} // namespace PassaggioRegistri
