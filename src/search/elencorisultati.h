#pragma once

#include "common/memoriagrande.h"
#include "common/trovainlista.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The lines of the cards a search found, each with the position of the record it was built from,
// in list order once sorted. Lines stay in their Windows-1252 form until one is asked for, so
// listing a whole archive builds no strings: a view only decodes the lines it shows.
class ElencoRisultati
{
public:
    // Adds the result line of a stored record (TSchedaDipendente::Dimensione bytes at `record`).
    void Aggiungi(const char *record, int posizione);

    // Sorts the lines in list order (ConfrontaRighe); lines that compare equal are all kept, in
    // order of position.
    void Ordina();

    int Numero() const { return int(m_voci.size()); }
    QString Riga(int i) const;
    // Line i as stored, in Windows-1252, one byte a character; valid while the list lives.
    const char *Testo(int i) const { return m_voci[size_t(i)].testo; }
    int Lunghezza(int i) const { return m_voci[size_t(i)].lunghezza; }
    int Posizione(int i) const { return m_voci[size_t(i)].posizione; }
    // The first line holding `ago` in list order from `primo` round to `primo` - 1, or -1 (the
    // round of TrovaNelGiro). The lines are gone through as they lie in memory, not in list
    // order, so that a large list is read straight through.
    int PrimaCheContiene(const AgoTrova &ago, int primo) const;
    QStringList Righe() const;

private:
    struct Voce
    {
        // The sort ranks of the characters the order depends on first (the name and the mobile
        // phone; the text between them is the same in every line), most significant first: two
        // lines almost never tie on all of them, so most comparisons end here.
        std::array<std::uint64_t, 5> chiave;
        const char *testo;
        int lunghezza;
        int posizione;
        int ordine; // the order in which the line was added
    };

    struct Libera
    {
        void operator()(char *p) const noexcept { MemoriaGrande::Rendi(p, DimensioneBlocco); }
    };

    // Lines are written into blocks that never move, so growing the list copies no text.
    static constexpr int DimensioneBlocco = 2 << 20;
    std::vector<std::unique_ptr<char[], Libera>> m_blocchi;
    int m_usatiNelBlocco = DimensioneBlocco;
    // The bytes written in each block: every line is stored after a byte that holds its length.
    std::vector<int> m_riempiti;
    std::vector<int> m_righeNelBlocco;
    std::vector<Voce, MemoriaGrande::Allocatore<Voce>> m_voci;
    // For each line in the order it was added, its place in the list (empty until sorted).
    std::vector<int, MemoriaGrande::Allocatore<int>> m_inLista;
};
