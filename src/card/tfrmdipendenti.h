#pragma once

#include "archive/tschedadipendente.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

namespace Ui {
class TfrmDipendenti;
}
class QLabel;
class QLineEdit;

// The employee card: one worker of the archive at a time, with its photo. A long-lived screen,
// only shown and hidden; each time it is shown it starts blank. The position label ties the card
// on screen to a record of the archive ("" for a card not yet saved) and to its photo file.
//
// Other screens read the card through the getters below and put a record on it with
// MostraScheda(); none of them touches its widgets.
class TfrmDipendenti final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDipendenti)

public:
    explicit TfrmDipendenti(QWidget *parent = nullptr);
    ~TfrmDipendenti() override;

    // Puts the record at `posizione` (1-based) on the card: its 31 texts trimmed, the position
    // in the label, then its photo, or the placeholder when it has none. Nothing is asked about
    // what was typed before.
    void MostraScheda(int posizione, const TSchedaDipendente &scheda);

    // The card as it stands on screen, saved or not: the 25 fields and the six attachment values,
    // each trimmed, in record order.
    TSchedaDipendente Scheda() const;
    // The position of the card in the archive, trimmed; empty for a card not yet saved.
    QString Posizione() const;
    // The picture in the photo area at its own size (the placeholder when the card has none).
    QImage Foto() const;

signals:
    // The user left the card (its exit button or closing the window); the card hides.
    void chiusa();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int NumeroCampi = 25;
    static constexpr int NumeroAllegati = 6;

    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdEsciClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void btnEmailClick();
    void btnFocusClick();
    void btnLavoriClick();
    void cmdTrovaClick();
    void cmdStampaClick();
    void cmdAnteprimaClick();
    void btnCodFiscClick();
    void btnIbanClick();
    void btnPartitaIvaClick();
    void cmdFileClick();
    void btnCaricaFotoClick();
    void btnSalvaFotoClick();
    void btnCancFotoClick();
    void btnZoomFotoClick();
    void cmdSlideshowClick();
    void btnWebcamClick();

    void PulisciScheda();
    void CaricaFotoScheda();
    bool SalvaFotoScheda();
    void MostraFoto(const QImage &foto);
    void MostraSegnaposto();

    // Browsing: the number of records, or the record at p put on the card; both show the access
    // error and give up when the archive fails.
    std::optional<int> ContaSchede();
    void MostraDaArchivio(int p);
    void ErroreArchivio();

    bool FiltraTasto(QLineEdit *campo, int indice, QEvent *event);
    static void Normalizza(QLineEdit *campo, bool maiuscole);

    void PreparaSuggerimenti();

    std::unique_ptr<Ui::TfrmDipendenti> m_ui;
    // The 25 fields and the six hidden attachment labels, in record order.
    std::array<QLineEdit *, NumeroCampi> m_campi {};
    std::array<QLabel *, NumeroAllegati> m_allegati {};
    // The picture on the card at its own size; the photo area shows it scaled to fit.
    QImage m_foto;
    // The card shows the photo file of m_posizioneFoto as it was read (or the placeholder for a
    // file it could not read), untouched since.
    bool m_fotoComeInArchivio = false;
    QString m_posizioneFoto;
};
