#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfrmAvvio;
}

// The launcher: the two working environments of the program, the maker's web line and the way
// out. Long-lived; the shell shows the chosen environment and hides the launcher.
class TfrmAvvio final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAvvio)

public:
    explicit TfrmAvvio(QWidget *parent = nullptr);
    ~TfrmAvvio() override;

    // The maker's web address, a setting of the build.
    static QString IndirizzoWeb();

signals:
    // "Lavoratori e Prestazioni" was chosen (its picture or its name).
    void apriLavoratori();
    // "Riepilogo Ore di Lavoro" was chosen (its picture or its name).
    void apriRiepilogo();
    // The exit picture, or the window closed in any way: the program ends.
    void chiusa();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void imgSitoClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgDatiClick();

    std::unique_ptr<Ui::TfrmAvvio> m_ui;
};
