#pragma once

#include "common/memoriagrande.h"
#include "common/trovainlista.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// The lines of the cards a search found, each with the position of the record it was built from,
// in list order once sorted. A line is kept in its compact form (RigaCompatta: the five values in
// Windows-1252, without the blanks and captions every line shares) and rebuilt when it is asked
// for, so that a list of a whole archive holds about a hundred bytes a card and builds no strings:
// a view only decodes the lines it shows.
class ElencoRisultati
{
public:
    ElencoRisultati() = default;
    ElencoRisultati(ElencoRisultati &&) noexcept = default;
    ElencoRisultati &operator=(ElencoRisultati &&) noexcept = default;
    ElencoRisultati(const ElencoRisultati &) = delete;
    ElencoRisultati &operator=(const ElencoRisultati &) = delete;

    // Adds the result line of a stored record (TSchedaDipendente::Dimensione bytes at `record`).
    void Aggiungi(const char *record, int posizione);

    // Room for `numero` lines, when their number is known before they are added.
    void Riserva(int numero);

    // Sorts the lines in list order (ConfrontaRighe); lines that compare equal are all kept, in
    // order of position. `fili` threads share the work; the order does not depend on how many.
    void Ordina(int fili = 1);

    // One sorted list of the lists filled by several threads, each from its own range of the
    // archive, the ranges in order: the same lines in the same order as one list filled with
    // every record in turn and sorted. The parts are used up.
    static ElencoRisultati Unisci(std::vector<ElencoRisultati> parti, int fili);

    int Numero() const { return int(m_voci.size()); }
    QString Riga(int i) const;
    // Line i in Windows-1252, one byte a character, at `dest` (room for LunghezzaMassimaRiga
    // bytes); returns its length.
    int ScriviRiga(int i, char *dest) const;
    int Posizione(int i) const { return m_voci[size_t(i)].posizione; }
    // The first line holding `ago` in list order from `primo` round to `primo` - 1, or -1 (the
    // round of TrovaNelGiro). The lines are gone through as they lie in memory, not in list
    // order, so that a large list is read straight through.
    int PrimaCheContiene(const AgoTrova &ago, int primo) const;
    QStringList Righe() const;

private:
    struct Voce
    {
        // The sort ranks of the line's first eight characters, most significant first.
        std::uint64_t chiave;
        std::int32_t posizione;
        std::uint32_t ordine; // the order in which the line was added
    };
    using Voci = std::vector<Voce, MemoriaGrande::Allocatore<Voce>>;
    using Indici = std::vector<std::uint32_t, MemoriaGrande::Allocatore<std::uint32_t>>;

    struct Libera
    {
        void operator()(char *p) const noexcept { MemoriaGrande::Rendi(p, DimensioneBlocco); }
    };

    const char *Compatta(std::uint32_t ordine) const;
    // Finds the compact lines of a run of lines in order of addition, following the blocks
    // along instead of looking each one up.
    class Cursore
    {
    public:
        explicit Cursore(const ElencoRisultati &elenco) : m_elenco(elenco) { }
        const char *Compatta(std::uint32_t ordine)
        {
            const auto &prime = m_elenco.m_primaDelBlocco;
            while (m_blocco + 1 < prime.size() && prime[m_blocco + 1] <= ordine)
                ++m_blocco;
            return m_elenco.m_blocchi[m_blocco].get() + m_elenco.m_inizio[ordine];
        }

    private:
        const ElencoRisultati &m_elenco;
        size_t m_blocco = 0;
    };
    // Puts the lines of `parti` (their orders shifted by `basi`) in list order into m_voci.
    void Ordina(const std::vector<Voci *> &parti, const std::vector<std::uint32_t> &basi, int fili);

    // Lines are written into blocks that never move, so growing the list copies no text.
    static constexpr int DimensioneBlocco = 2 << 20;
    std::vector<std::unique_ptr<char[], Libera>> m_blocchi;
    // The bytes written in each block, and the order of addition of its first line.
    std::vector<int> m_riempiti;
    std::vector<std::uint32_t> m_primaDelBlocco;
    // For each line in the order it was added, where it starts in its block.
    Indici m_inizio;
    Voci m_voci;
    // For each line in the order it was added, its place in the list (empty until sorted).
    Indici m_inLista;
};
