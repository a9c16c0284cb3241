#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmDati;
}

// "Dati e copie di sicurezza", opened from the launcher: the data folder and what it holds, a
// copy made by hand, a restore, the automatic copy at exit and the archive check. A fixed dialog,
// centred on the launcher, closed by its own "Chiudi" only.
class TfrmDati final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDati)

public:
    explicit TfrmDati(QWidget *parent = nullptr);
    ~TfrmDati() override;

    // Reads again what the data folder holds.
    void AggiornaContenuto();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnCambiaCartellaClick();
    void btnCreaCopiaClick();
    void btnRipristinaClick();
    void btnVerificaClick();
    void btnSfogliaCopieClick();
    void chkCopiaUscitaClick(bool attiva);
    void SalvaImpostazioni();

    std::unique_ptr<Ui::TfrmDati> m_ui;
};
