#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QPrinter;
class QPrintPreviewWidget;
class Report;

// The preview of a prepared report: the pages as they will print, with only printing, zoom, full
// screen and close. The report must outlive the window.
class AnteprimaReport final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnteprimaReport)

public:
    explicit AnteprimaReport(const Report &report, QWidget *parent = nullptr);
    ~AnteprimaReport() override;

private:
    void Disegna(QPrinter *stampante);
    void Stampa();
    void SchermoIntero();

    const Report &m_report;
    std::unique_ptr<QPrinter> m_stampante;
    QPrintPreviewWidget *m_vista;
    QAction *m_schermoIntero;
};
