#pragma once

#include "print/dialogoscheda.h"

// " Stampa documento": prints the employee card through the print dialog.
class TfrmStampaDipendenti final : public DialogoScheda
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStampaDipendenti)

public:
    explicit TfrmStampaDipendenti(QWidget *parent = nullptr);
    ~TfrmStampaDipendenti() override;

protected:
    bool Esegui(const Report &report) override;
    QString TestoErrore() const override;
};
