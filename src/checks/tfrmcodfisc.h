#pragma once

#include "checks/dialogocontrollo.h"

#include <memory>

namespace Ui {
class TfrmCodFisc;
}

// Tells the user whether the check character of a codice fiscale is right. It stores nothing and
// hands nothing back: the opener writes the code with ImpostaCodiceFiscale() before exec().
class TfrmCodFisc final : public DialogoControllo
{
    Q_OBJECT

public:
    explicit TfrmCodFisc(QWidget *parent = nullptr);
    ~TfrmCodFisc() override;
    Q_DISABLE_COPY_MOVE(TfrmCodFisc)

    // Writes the text into txtCodFisc as it is (cut to the field's 16 characters).
    void ImpostaCodiceFiscale(const QString &testo);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void FormCreate();
    void txtCodFiscTyping();
    bool txtCodFiscKeyDown(const QKeyEvent *e);
    void btnControllaClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmCodFisc> m_ui;
};
