#pragma once

#include <QDialog>
#include <QFont>
#include <memory>

class ModelloRiepilogo;

namespace Ui {
class TfrmRiepStraordinari;
}

// The hours summary of one worker over an interval of days: the entry lines, their number and the
// total of hours, with a find in the list. Built afresh by the summary request for each summary and
// shown modally; the computation runs once, when the window is shown.
class TfrmRiepStraordinari final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRiepStraordinari)

public:
    explicit TfrmRiepStraordinari(QWidget *parent = nullptr);
    ~TfrmRiepStraordinari() override;

    // What the request hands over before the window is shown: the codice fiscale and the two date
    // texts of the interval (the start not later than the end).
    void ImpostaRichiesta(const QString &codiceFiscale, const QString &dataInizio, const QString &dataFine);

    // Reads the register and fills the screen; runs when the window is shown.
    void CaricaRiepilogo();

    // The search text remembered by "Trova" across every summary window of this run.
    static QString TestoRicordato();
    // Forgets it, as at the start of a run.
    static void DimenticaTestoRicordato();

signals:
    // The window closed; the request hides its waiting notice.
    void chiusa();

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnTrovaClick();
    void btnStampaClick();
    int RigaSelezionata() const;
    void Seleziona(int riga);

    std::unique_ptr<Ui::TfrmRiepStraordinari> m_ui;
    ModelloRiepilogo *m_righe;
    QString m_codiceFiscale;
    QString m_dataInizio;
    QString m_dataFine;
    QFont m_carattereTotale; // the total's designed font, before any fitting
    bool m_caricato = false;
    bool m_chiusa = false;
};
