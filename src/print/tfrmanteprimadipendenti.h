#pragma once

#include "print/dialogoscheda.h"

// " Anteprima di stampa": shows the employee card in the print preview.
class TfrmAnteprimaDipendenti final : public DialogoScheda
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAnteprimaDipendenti)

public:
    explicit TfrmAnteprimaDipendenti(QWidget *parent = nullptr);
    ~TfrmAnteprimaDipendenti() override;

protected:
    bool Esegui(const Report &report) override;
    QString TestoErrore() const override;
};
