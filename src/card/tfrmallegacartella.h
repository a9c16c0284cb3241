#pragma once

#include "card/allegati.h"

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace Ui {
class TfrmAllegaCartella;
}

// The attachments of one card: three slots, each with the bare name of a file in the attachments
// folder and a description. "Sfoglia..." copies a chosen file into the folder at once (the copy
// stays whatever the user does next); "Apri" hands the attached file to the desktop.
//
// The opener builds the screen, writes its marker with ImpostaMarcatore() and the card's values
// with ImpostaAllegati(), connects allegatiApplicati and runs exec(). Only with the marker
// "dipendenti" does "Applica e chiudi" hand the six values back and close; "Annulla" closes
// without handing anything back.
//
// A fixed dialog: Escape and the window manager do not close it, only its two buttons.
class TfrmAllegaCartella final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAllegaCartella)

public:
    static QString MarcatoreDipendenti() { return QStringLiteral("dipendenti"); }

    explicit TfrmAllegaCartella(QWidget *parent = nullptr);
    ~TfrmAllegaCartella() override;

    // Writes the caller marker into the hidden lblMemory; compared trimmed and exactly.
    void ImpostaMarcatore(const QString &marcatore);

    // Writes the card's names and descriptions, trimmed, into the six boxes. A name that is not a
    // bare file name is shown as it is, but cannot be opened.
    void ImpostaAllegati(const Allegati::Valori &valori);
    // The six boxes as they stand, trimmed.
    Allegati::Valori Valori() const;

signals:
    // "Applica e chiudi" with the marker "dipendenti": the six values, trimmed, emitted just
    // before the screen closes.
    void allegatiApplicati(const Allegati::Valori &valori);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtFileChange(int k);
    void imgCancellaClick(int k);
    void btnSfogliaClick(int k);
    void btnApriClick(int k);
    void btnApplicaClick();
    void btnAnnullaClick();

    std::unique_ptr<Ui::TfrmAllegaCartella> m_ui;
    std::array<QLineEdit *, Allegati::NumeroAllegati> m_file {};
    std::array<QLineEdit *, Allegati::NumeroAllegati> m_descrizioni {};
    std::array<QToolButton *, Allegati::NumeroAllegati> m_cancella {};
    std::array<QPushButton *, Allegati::NumeroAllegati> m_sfoglia {};
    std::array<QPushButton *, Allegati::NumeroAllegati> m_apri {};
};
