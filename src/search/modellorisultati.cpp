/*
 * Serves the sorted result list to a Qt list view: the row count, each line's decoded text, one
 * fixed font, a black foreground and one size hint shared by every row. Imposta replaces the whole
 * list between beginResetModel and endResetModel, so views drop their rows before the old list
 * goes away.
 */
#include "search/modellorisultati.h"

#include "search/rigarisultato.h"

#include <QBrush>
#include <QFontMetrics>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The width every line gets at least; more when the font needs it for the longest line.
constexpr int LarghezzaVoce = 1600;
} // namespace

ModelloRisultati::ModelloRisultati(QObject *parent)
    : QAbstractListModel(parent), m_carattere(u"Courier New"_s, 12)
{
    m_carattere.setStyleHint(QFont::TypeWriter);
    const QFontMetrics fm(m_carattere);
    // An 'M' is among the widest characters, so LunghezzaMassimaRiga of them plus an 8-pixel
    // margin fits the longest line; the result never falls below 1600.
    const int larghezza
        = std::max(LarghezzaVoce, fm.horizontalAdvance(QString(LunghezzaMassimaRiga, u'M')) + 8);
    m_dimensioneVoce = QSize(larghezza, fm.height() + 4);
}

ModelloRisultati::~ModelloRisultati() = default;

void ModelloRisultati::Imposta(ElencoRisultati elenco)
{
    beginResetModel();
    m_elenco = std::move(elenco);
    endResetModel();
}

void ModelloRisultati::Svuota()
{
    Imposta(ElencoRisultati());
}

int ModelloRisultati::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_elenco.Numero();
}

QVariant ModelloRisultati::data(const QModelIndex &index, int role) const
{
    // Rows past the end of the list get an empty value instead of reading outside it.
    if (!index.isValid() || index.row() >= m_elenco.Numero())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_elenco.Riga(index.row());
    case Qt::FontRole:
        return m_carattere;
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case Qt::SizeHintRole:
        return m_dimensioneVoce;
    default:
        return {};
    }
}
