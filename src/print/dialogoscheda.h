#pragma once

#include "archive/tschedadipendente.h"

#include <QDialog>
#include <QImage>
#include <memory>

class Report;

namespace Ui {
class DialogoScheda;
}

// What the print and the preview dialogs of the employee card share: the card's texts and photo
// as the card shows them, the template filled from them, and the warning when it fails. Each
// dialog is built fresh by the card, run with exec() and destroyed.
class DialogoScheda : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogoScheda)

public:
    ~DialogoScheda() override;

    // The card's 25 texts and its photo as they stand on screen, saved or not. An empty photo
    // prints the dialog's own default picture.
    void ImpostaScheda(const TSchedaDipendente &scheda, const QImage &foto);

    // The picture that will be printed (after the dialog is shown).
    QImage FotoDaStampare() const { return m_logo; }

protected:
    DialogoScheda(
        QWidget *parent, const QString &titolo, const QString &testoPulsante, const QString &decorazione);

    void showEvent(QShowEvent *event) override;

    // Prints or previews the prepared report; false when the user gave up (nothing printed).
    // Throws on failure.
    virtual bool Esegui(const Report &report) = 0;
    // The warning shown when filling or output fails.
    virtual QString TestoErrore() const = 0;

private:
    void FormShow();
    void btnStampaClick();

    std::unique_ptr<Ui::DialogoScheda> m_ui;
    TSchedaDipendente m_scheda;
    QImage m_foto;
    QImage m_logo;
};
