#pragma once

#include "summary/calendario.h"

#include <QDialog>
#include <QFont>
#include <memory>

class MenuEsportazione;
class ModelloCalendario;
class QTableView;

namespace Ui {
class TfrmCalendario;
}

// The month for the payroll consultant: one row a worker, one column a day, the hours of each day,
// the totals of each worker and of each day. Opened from the summary of all workers with its
// computed result and its lines (reparto and the workers without performances as filtered
// there); a month chosen from the list reads the registers again for that month, with the same
// filters. An interval longer than the calendar holds is refused with a message. The worker's
// name and codice fiscale stay in view while the days scroll; a click on the header of the name,
// the reparto or the total sorts; a double-click (or Enter) on a row opens the worker's register.
// Maximised, modal; nothing is written but the exports the user asks for.
class TfrmCalendario final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCalendario)

public:
    explicit TfrmCalendario(QWidget *parent = nullptr);
    ~TfrmCalendario() override;

    // The summary's result and lines (indices into r.lavoratori), its interval and its filters,
    // before showing. Nothing is read again for the summary's own interval.
    void Imposta(const RiepilogoTutti &r, const QList<int> &righe, const QString &inizio, const QString &fine,
        const QString &reparto, bool senzaPrestazioni);

    const Calendario &Risultato() const { return m_calendario; }
    // The rows as listed, in order (indices into Risultato().righe).
    QList<int> Ordine() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Mostra(Calendario calendario, const QString &inizio, const QString &fine);
    void cmbMeseCambiato(int indice);
    void btnStampaClick();
    void ApriRegistro(int riga);
    void IntestazioneCliccata(int colonna);
    void AdattaBloccate();
    void RiempiMesi(const QDate &attorno);

    std::unique_ptr<Ui::TfrmCalendario> m_ui;
    ModelloCalendario *m_modello;
    QTableView *m_bloccate; // the name and codice fiscale, over the left of the grid
    MenuEsportazione *m_esportazione;
    Calendario m_calendario;
    QString m_inizio;
    QString m_fine;
    QString m_reparto;
    bool m_senzaPrestazioni = false;
    int m_colonnaOrdine = 0; // the order of the rows: a column and its direction
    Qt::SortOrder m_verso = Qt::AscendingOrder;
    QString m_avviso; // shown once the window is on screen
    QFont m_carattereTotale;
};
