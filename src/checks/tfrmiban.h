#pragma once

#include "checks/dialogocontrollo.h"

#include <memory>

namespace Ui {
class TfrmIban;
}

// Tells the user whether an IBAN passes the mod-97 test. It stores nothing and hands nothing back:
// the opener writes the IBAN with ImpostaIban() before exec().
class TfrmIban final : public DialogoControllo
{
    Q_OBJECT

public:
    explicit TfrmIban(QWidget *parent = nullptr);
    ~TfrmIban() override;
    Q_DISABLE_COPY_MOVE(TfrmIban)

    // Writes the text into txtIban as it is (cut to the field's 27 characters).
    void ImpostaIban(const QString &testo);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void FormCreate();
    void txtIbanTyping();
    bool txtIbanKeyDown(const QKeyEvent *e);
    void btnControllaClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmIban> m_ui;
};
