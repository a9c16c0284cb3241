#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ui {
class TfrmLavori_Svolti;
}

// The work register of one worker: lists the entries of the worker's register file, adds one,
// changes one and finds lines in the list. A fixed dialog, built by its opener for each opening
// and run with exec(); it closes only through its two "Chiudi" buttons (not with Escape).
//
// The opener checks first that the card may open it (ControllaAperturaRegistro) and hands it the
// worker with ImpostaLavoratore() before exec(). The window reads and writes only the register
// file named by the codice fiscale; it gives nothing back to its opener.
class TfrmLavori_Svolti final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmLavori_Svolti)

public:
    explicit TfrmLavori_Svolti(QWidget *parent = nullptr);
    ~TfrmLavori_Svolti() override;

    // The card's name and codice fiscale, trimmed, as they stand on screen (saved or not). They are
    // used when the window is shown: the name for the title, the code to name the register file.
    void ImpostaLavoratore(const QString &nome, const QString &codiceFiscale);

public slots:
    // Escape and the window manager's close do nothing: only the window's own buttons close it.
    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void btnAggiungiClick();
    void btnModificaClick();
    void btnSalvaClick();
    void btnTrovaClick();
    void btnStampaClick();
    void impOggiClick();
    void btnChiudiClick();

    // The lines of the list, in list order, as shown.
    QStringList RigheElenco() const;
    void MostraPannelloModifica();
    void SegnalaErroreAccesso();
    void AvvisaLimite(const QString &avviso);

    std::unique_ptr<Ui::TfrmLavori_Svolti> m_ui;
    QString m_nome;
    QString m_codiceFiscale;
    QString m_ricordato; // the last search text, lower-cased
};
