#pragma once

#include "search/elencorisultati.h"

#include <QAbstractListModel>
#include <QFont>
#include <QSize>

// The lines of the search's result list for its view. Lines are decoded only when the view asks
// for them, so a list of the whole archive is set in one step and costs nothing until it is drawn.
// Every line is drawn in Courier New 12, black, whatever the style says, and is wide enough for
// the longest line so that long lines scroll sideways.
class ModelloRisultati final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelloRisultati)

public:
    explicit ModelloRisultati(QObject *parent = nullptr);
    ~ModelloRisultati() override;

    void Imposta(ElencoRisultati elenco);
    void Svuota();
    const ElencoRisultati &Elenco() const { return m_elenco; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    ElencoRisultati m_elenco;
    QFont m_carattere;
    QSize m_dimensioneVoce;
};
