#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The archive check's report: the text, read-only, with "Salva come testo..." and "Chiudi".
class TfrmRapporto : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRapporto)

public:
    explicit TfrmRapporto(const QString &testo, QWidget *parent = nullptr);
    ~TfrmRapporto() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnSalvaClick();

    QString m_testo;
    QPlainTextEdit *m_txtRapporto;
    QPushButton *m_btnSalva;
    QPushButton *m_btnChiudi;
};
