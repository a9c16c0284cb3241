#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// The progress of long work: a print's pages, an export's rows, a pass over an archive. The work
// reports its steps through Avanza and asks Annullato between steps; once that answers true it
// stops and leaves nothing half-made behind. The core knows only this interface: the screens
// implement it with a progress dialog or bar, the tests with a counter.
class Avanzamento
{
public:
    virtual ~Avanzamento() = default;

    // `n` of `totale` steps are done (0 <= n <= totale). Called by the thread that does the work.
    virtual void Avanza(qint64 n, qint64 totale) = 0;
    // Whether the work is to stop.
    virtual bool Annullato() const = 0;

    // For work that takes an optional progress: reports the step and answers whether to go on.
    static bool Passo(Avanzamento *avanzamento, qint64 n, qint64 totale)
    {
        if (!avanzamento)
            return true;
        avanzamento->Avanza(n, totale);
        return !avanzamento->Annullato();
    }
};

// Hands on to `dentro` at most one step every `intervalloMs` milliseconds, and always the first
// and the last step, so that work can report every step without slowing down for a screen that
// redraws at its own pace. Annullato is asked of `dentro` at the same pace and remembered between.
class AvanzamentoCadenzato final : public Avanzamento
{
public:
    explicit AvanzamentoCadenzato(Avanzamento *dentro, int intervalloMs = 50);

    void Avanza(qint64 n, qint64 totale) override;
    bool Annullato() const override { return m_annullato; }

private:
    Avanzamento *m_dentro;
    qint64 m_intervalloNs;
    qint64 m_prossimo = 0;
    bool m_primo = true;
    bool m_annullato = false;
    QElapsedTimer m_orologio;
};
