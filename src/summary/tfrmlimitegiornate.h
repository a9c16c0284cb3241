#pragma once

#include "export/tabella.h"
#include "summary/limitegiornate.h"

#include <QDate>
#include <QDialog>
#include <memory>
#include <optional>

class ModelloLimiteGiornate;

namespace Ui {
class TfrmLimiteGiornate;
}

// The days of work of every worker in the three years up to a day, against the limit of 400 of
// on-call work: one line per codice fiscale with the days counted, the days left, the day the
// limit was passed and the last day of work, the lines near or over the limit marked. The warning
// threshold and the exempt sector are the user's settings, saved as soon as they change. Built
// afresh by its opener, shown modally; every register is read once for each day asked, with a
// progress window that offers to stop. Nothing is written but the settings.
class TfrmLimiteGiornate final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmLimiteGiornate)

public:
    explicit TfrmLimiteGiornate(QWidget *parent = nullptr);
    ~TfrmLimiteGiornate() override;

    // The day of the counts when the window is shown (today unless set).
    void ImpostaData(const QDate &data);

    // Reads the archive and the registers for the day in txtData and fills the list; runs once the
    // window is shown, and again for "Calcola" or Enter in the date.
    void Calcola();

    // The worksheet of the limit as of the date text `fine` for the workers of `reparto` (every
    // reparto when empty), for the workbook of the summary of all workers: the registers are read
    // with a progress window over `parent`. Nothing when the user stopped the reading or the
    // archive could not be read (said in a message).
    static std::optional<QList<Tabella>> FogliPerRiepilogo(
        QWidget *parent, const QString &fine, const QString &reparto);

    // The search text remembered by "Trova" across every window of this kind during the run.
    static QString TestoRicordato();
    static void DimenticaTestoRicordato();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AggiornaElenco();
    void ImpostazioniCambiate();
    void btnTrovaClick();
    void btnStampaClick();
    void ApriRegistro(int riga);
    void ApriLavoratoreCorrente();
    // The day the list on screen was counted for.
    QString TestoGiornoCalcolato() const;
    int RigaSelezionata() const;
    void Seleziona(int riga);
    QString RepartoScelto() const;

    std::unique_ptr<Ui::TfrmLimiteGiornate> m_ui;
    ModelloLimiteGiornate *m_righe;
    LimiteGiornate m_limite;
    bool m_calcolato = false;
    bool m_mostrato = false;
};
