#pragma once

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
    };

    // Lines are written into blocks that never move, so growing the list copies no text.
    static constexpr int DimensioneBlocco = 1 << 20;
    std::vector<std::unique_ptr<char[]>> m_blocchi;
    int m_usatiNelBlocco = DimensioneBlocco;
    std::vector<Voce> m_voci;
};
