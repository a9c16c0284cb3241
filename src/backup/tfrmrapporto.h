#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmRapporto;
}

// The archive check's report: the text, read-only, with "Salva come testo..." and "Chiudi".
class TfrmRapporto final : public QDialog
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

    std::unique_ptr<Ui::TfrmRapporto> m_ui;
    QString m_testo;
};
