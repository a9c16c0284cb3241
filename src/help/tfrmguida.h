#pragma once

#include "help/testiguida.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmGuida;
}

// The help viewer: shows the topic its caller hands to it and opens the PDF manual "Guida.pdf"
// from the program's folder. Built afresh by each caller and shown modally.
class TfrmGuida final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGuida(QWidget *parent = nullptr);
    ~TfrmGuida() override;
    Q_DISABLE_COPY_MOVE(TfrmGuida)

    // Until a title is set the viewer shows "Argomento della guida.".
    void ImpostaTitolo(const QString &titolo);
    void ImpostaTesto(const QString &testo);

    // Builds a viewer over parent, shows the topic modally and destroys the viewer when it closes.
    static void Mostra(QWidget *parent, const ArgomentoGuida &argomento);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void lnkWebClick();

    std::unique_ptr<Ui::TfrmGuida> m_ui;
};
