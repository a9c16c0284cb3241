#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Dati e copie di sicurezza", opened from the launcher: the data folder and what it holds, a
// copy made by hand, a restore, the automatic copy at exit and the archive check. A fixed dialog,
// centred on the launcher, closed by its own "Chiudi" only.
class TfrmDati : public QDialog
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

    QLabel *m_lblCartella;
    QLabel *m_lblContenuto;
    QPushButton *m_btnCambiaCartella;
    QPushButton *m_btnCreaCopia;
    QPushButton *m_btnRipristina;
    QPushButton *m_btnVerifica;
    QCheckBox *m_chkCopiaUscita;
    QLineEdit *m_txtCartellaCopie;
    QPushButton *m_btnSfogliaCopie;
    QPushButton *m_btnChiudi;
};
