#pragma once

#include "summary/riepilogotutti.h"

#include <QDialog>
#include <QFont>
#include <memory>

class ModelloRiepilogoTutti;

namespace Ui {
class TfrmRiepilogoTutti;
}

// The hours of every worker over an interval of days: one line per codice fiscale with the number
// of performances and the hours, the totals, a filter on the reparto, a find in the list, the
// print and the export. Built afresh by the summary request, shown modally; the registers are
// read once, when the window is shown, with a progress window that offers to stop. Nothing is
// written.
class TfrmRiepilogoTutti final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepilogoTutti)

public:
    explicit TfrmRiepilogoTutti(QWidget *parent = nullptr);
    ~TfrmRiepilogoTutti() override;

    // The two date texts of the interval (the start not later than the end), before showing.
    void ImpostaIntervallo(const QString &dataInizio, const QString &dataFine);

    // Reads the archive and the registers and fills the screen; runs once the window is shown.
    void CaricaRiepilogo();

    // The search text remembered by "Trova" across every window of this kind during the run.
    static QString TestoRicordato();
    static void DimenticaTestoRicordato();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AggiornaElenco();
    void btnTrovaClick();
    void btnStampaClick();
    void ApriLavoratore(int riga);
    int RigaSelezionata() const;
    void Seleziona(int riga);
    // The reparto chosen in the filter; empty for "Tutti".
    QString RepartoScelto() const;

    std::unique_ptr<Ui::TfrmRiepilogoTutti> m_ui;
    ModelloRiepilogoTutti *m_righe;
    RiepilogoTutti m_riepilogo;
    QString m_dataInizio;
    QString m_dataFine;
    QFont m_carattereTotale;
    bool m_caricato = false;
};
