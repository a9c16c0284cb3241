#pragma once

#include "import/importaprestazioni.h"
#include "import/importaschede.h"
#include "import/lettorefoglio.h"

#include <QDialog>
#include <memory>

class ModelloAnteprima;
class QComboBox;

namespace Ui {
class TfrmImporta;
}

// The import of a spreadsheet, cards or work entries: the sheet is read when the window is shown
// (a progress window offers "Annulla"), every row is listed with its state and reasons, the user
// may send any column to another field or leave it out, and only "Importa" writes, all at once.
// Then the report is shown and can be saved as text. Built afresh by the data dialog for one
// file, shown maximised and modal.
class TfrmImporta final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmImporta)

public:
    enum class Tipo { Schede, Prestazioni };

    TfrmImporta(Tipo tipo, const QString &percorso, QWidget *parent = nullptr);
    ~TfrmImporta() override;

    // Reads the sheet chosen in "Foglio" and lists its rows; runs once the window is shown.
    void Carica();

    // The report of the last "Importa"; empty before.
    QString Rapporto() const { return m_rapporto; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LeggiFoglio(int indice);
    void RiempiColonne();
    void Esamina();
    void AggiornaRiepilogo();
    void cboCampoCambiato(int colonna, int indice);
    void btnImportaClick();
    void btnSalvaRapportoClick();
    bool Comunque() const;
    void Fallito(const QString &motivo);

    std::unique_ptr<Ui::TfrmImporta> m_ui;
    ModelloAnteprima *m_modello;
    Tipo m_tipo;
    QString m_percorso;
    LettoreFoglio::Foglio m_foglio;
    // The header row and the field of each column, as found and as the user changed them.
    int m_rigaIntestazione = -1;
    QStringList m_intestazioni;
    QList<int> m_campi;
    QSet<QString> m_codici;
    ImportaPrestazioni::Archivio m_archivio;
    QList<ImportaSchede::Riga> m_schede;
    QList<ImportaPrestazioni::Riga> m_prestazioni;
    QString m_rapporto;
    bool m_caricato = false;
    bool m_importato = false;
};
