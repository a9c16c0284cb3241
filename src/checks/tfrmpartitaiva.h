#pragma once

#include "checks/dialogocontrollo.h"

#include <memory>

namespace Ui {
class TfrmPartitaIva;
}

// Tells the user whether the check digit of a partita IVA is right and, when it is, which VAT
// office issued the number. It stores nothing and hands nothing back: the opener writes the number
// with ImpostaPartitaIva() before exec(). Only the keyboard is limited to digits; the text the
// opener writes in is taken as it is.
class TfrmPartitaIva final : public DialogoControllo
{
    Q_OBJECT

public:
    explicit TfrmPartitaIva(QWidget *parent = nullptr);
    ~TfrmPartitaIva() override;
    Q_DISABLE_COPY_MOVE(TfrmPartitaIva)

    // Writes the text into txtPartitaIva as it is (cut to the field's 11 characters).
    void ImpostaPartitaIva(const QString &testo);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void FormCreate();
    bool txtPartitaIvaKeyDown(const QKeyEvent *e);
    void btnControllaClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmPartitaIva> m_ui;
};
