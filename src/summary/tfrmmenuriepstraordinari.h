#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLineEdit;

namespace Ui {
class TfrmMenuRiepStraordinari;
}

// The hours summary request: a worker's codice fiscale and an interval of days, checked and turned
// into two date texts before the summary opens. Long-lived: the shell shows and hides it, and every
// time it is shown it starts reset (empty fields, the current year in both years).
class TfrmMenuRiepStraordinari final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMenuRiepStraordinari)

public:
    explicit TfrmMenuRiepStraordinari(QWidget *parent = nullptr);
    ~TfrmMenuRiepStraordinari() override;

signals:
    // The user left the screen ("Esci" or closing the window); the window hides itself.
    void chiusa();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void txtClienteChange();
    void btnCodFiscClick();
    void btnVisualizzaClick();
    void btnVisualizzaMouseDown();
    void VisualizzaRiepilogo();
    void btnRiepilogoTuttiClick();
    // Checks the fields in order (the codice fiscale only when asked) and builds the two date
    // texts; false once the user has been told what is wrong.
    bool ControllaRichiesta(bool conCodiceFiscale);

    bool CampoDataKeyDown(QComboBox *campo, QWidget *successivo, int tasto);
    bool AnnoKeyDown(QWidget *successivo, const QKeyEvent *tasto);
    void CampoDataEnter(QComboBox *campo);
    void CampoDataExit(QComboBox *campo);
    QComboBox *CampoData(QObject *o) const;

    // Hides the waiting notice, shows the warning and puts the focus on the field at fault.
    void Rifiuta(QWidget *campo, const QString &messaggio);

    std::unique_ptr<Ui::TfrmMenuRiepStraordinari> m_ui;
};
