#pragma once

#include "archive/tschedadipendente.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QFrame;
class QLineEdit;
class QProgressBar;
class ModelloRisultati;

namespace Ui {
class TfrmTrovaDipendenti;
}

// The worker search: up to ten filters, the cards found as fixed-column lines in a sorted list, a
// find in that list, and a double-click that hands the chosen card back to whoever opened the
// search.
//
// The opener builds the screen, writes its marker with ImpostaMarcatore(), connects the signal of
// that marker and runs exec():
//   "dipendenti"       (the card's cmdTrova): schedaScelta(position, record), for the card's
//                      MostraScheda;
//   "riepstraordinari" (the summary request's btnCodFisc): codiceFiscaleScelto(codice fiscale).
// With any other marker opening a line only closes the screen. The signals are emitted while the
// screen is still open, just before it closes.
//
// A fixed dialog: Escape and the window manager do not close it, only "Chiudi" and opening a line.
class TfrmTrovaDipendenti final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTrovaDipendenti)

public:
    static QString MarcatoreDipendenti() { return QStringLiteral("dipendenti"); }
    static QString MarcatoreRiepStraordinari() { return QStringLiteral("riepstraordinari"); }

    explicit TfrmTrovaDipendenti(QWidget *parent = nullptr);
    ~TfrmTrovaDipendenti() override;

    // Writes the caller marker into the hidden lblMemory; compared trimmed and exactly.
    void ImpostaMarcatore(const QString &marcatore);
    QString Marcatore() const;

    // The lines of the result list in list order.
    QStringList RigheElenco() const;

    // How long a search runs before its progress bar appears over the wait notice (about half a
    // second); tests shorten it.
    void ImpostaRitardoAvanzamento(int ms) { m_ritardoAvanzamento = ms; }

signals:
    // A line was opened from the card ("dipendenti"): the record read afresh and its position.
    void schedaScelta(int posizione, const TSchedaDipendente &scheda);
    // A line was opened from the summary request ("riepstraordinari"): the record's codice
    // fiscale, trimmed.
    void codiceFiscaleScelto(const QString &codFisc);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btnCercaMouseDown();
    void btnCercaClick();
    void btnTrovaClick();
    void btnStampaClick();
    void lstRecordsDblClick();
    void Chiudi(int risultato);

    std::unique_ptr<Ui::TfrmTrovaDipendenti> m_ui;
    ModelloRisultati *m_modello;
    // The ten filters in counting order, each with its highlight and the field Enter moves to.
    std::array<QLineEdit *, 10> m_filtri {};
    std::array<QFrame *, 10> m_evidenze {};
    QString m_ultimaRicerca;
    // Shown in the wait notice's place while a long search reads the archive.
    QProgressBar *m_avanzamento;
    int m_ritardoAvanzamento = 500;
};
