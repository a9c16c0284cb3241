#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asked once, at the first start of an installed copy: where to keep the data. The user's own
// data folder is proposed; another folder (a shared drive, so that every PC of an office uses the
// same card file) is typed or chosen with the folder dialog.
class DialogoCartellaDati : public QDialog
{
    Q_OBJECT

public:
    explicit DialogoCartellaDati(const QString &proposta, QWidget *parent = nullptr);
    ~DialogoCartellaDati() override;
    Q_DISABLE_COPY_MOVE(DialogoCartellaDati)

    // The chosen folder, once the dialog has been accepted.
    QString Cartella() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnSfogliaClick();
    void btnOKClick();
    void AggiornaAbilitazioni();

    QString m_proposta;
    QRadioButton *m_optUtente;
    QRadioButton *m_optAltra;
    QLineEdit *m_txtCartella;
    QPushButton *m_btnSfoglia;
};

// The message that names a folder the data cannot be kept in, and why.
QString TestoCartellaNonUtilizzabile(const QString &cartella, const QString &motivo);

// Decides the data folder at start (see Cartelle), asking the user with DialogoCartellaDati
// when no rule gives one or when the folder given cannot be used (after a message that names it).
// A folder chosen in the dialog is saved in the user's settings. A folder without a password file
// gets the first-access one. Returns the folder now in use, or nothing when the user leaves the
// dialog with "Esci".
std::optional<QString> CartellaDatiAllAvvio();
