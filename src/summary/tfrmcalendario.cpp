/*
 * Shows the hours of the selected workers day by day as a grid, with one column per day, a totals
 * column and a totals row. Imposta computes a Calendario from a RiepilogoTutti and hands it to
 * ModelloCalendario, which keeps only an order of indices over the calendar's rows. A second
 * QTableView over the same model and selection keeps the name and code columns frozen at the left.
 * Choosing a month recalculates the summary behind a progress dialog. Header clicks sort through
 * the model, double-click or Enter opens a worker's register, and export and print follow the
 * order on screen.
 */
#include "summary/tfrmcalendario.h"

#include "common/numerotesto.h"
#include "export/menuesportazione.h"
#include "print/report.h"
#include "print/stampareport.h"
#include "register/tfrmlavori_svolti.h"
#include "services/accessibilita.h"
#include "services/dialogoavanzamento.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/pulsanti.h"
#include "services/sfondo.h"
#include "summary/elencocalendario.h"
#include "summary/elencoriepilogotutti.h"
#include "summary/festivita.h"
#include "ui_tfrmcalendario.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

// The rows of the calendar in the order chosen by the user, then the row of totals, always last.
class ModelloCalendario : public QAbstractTableModel
{
public:
    // Three fixed columns, then one per day from PrimoGiorno, then the total at PrimoGiorno +
    // Giorni(). For example, a 30-day interval gives day columns 3 to 32 and the total at 33.
    enum Colonna { Nome, Codice, Reparto, PrimoGiorno };

    using QAbstractTableModel::QAbstractTableModel;

    // Points the model at a calendar it does not delete, and resets the order to the calendar's
    // own row order. A calendar that is not valid gives no rows.
    void Imposta(const Calendario *c)
    {
        beginResetModel();
        m_c = c;
        m_ordine.clear();
        const qsizetype righe = Valido() ? c->righe.size() : 0;
        m_ordine.reserve(righe);
        for (int i = 0; i < righe; ++i)
            m_ordine.append(i);
        endResetModel();
    }

    // Only a Completo calendar is shown; any other outcome leaves the model with no rows and no
    // columns.
    bool Valido() const { return m_c && m_c->esito == Calendario::Esito::Completo; }
    int Giorni() const { return Valido() ? m_c->Giorni() : 0; }
    int ColonnaTotale() const { return PrimoGiorno + Giorni(); }
    const QList<int> &Ordine() const { return m_ordine; }
    // The row of the calendar shown on line `riga`; -1 for the totals.
    int Riga(int riga) const { return riga >= 0 && riga < m_ordine.size() ? m_ordine.at(riga) : -1; }

    // Only the name, reparto and total columns sort; codes and days do not.
    static bool Ordinabile(int colonna, int totale)
    {
        return colonna == Nome || colonna == Reparto || colonna == totale;
    }

    // Sorts by rearranging m_ordine only, leaving the calendar's rows untouched. Every ordering
    // falls back to perNome on ties, so the result is complete.
    void Ordina(int colonna, Qt::SortOrder verso)
    {
        if (!Valido())
            return;
        const QList<RigaCalendario> &righe = m_c->righe;
        // Lines with a card first, then by name ignoring case, then by codice fiscale.
        const auto perNome = [&righe](int a, int b) {
            const RigaCalendario &x = righe.at(a);
            const RigaCalendario &y = righe.at(b);
            if (x.conScheda != y.conScheda)
                return x.conScheda;
            if (const int c = x.nome.compare(y.nome, Qt::CaseInsensitive); c != 0)
                return c < 0;
            return x.codiceFiscale < y.codiceFiscale;
        };
        std::function<bool(int, int)> prima;
        if (colonna == Reparto) {
            prima = [&righe, perNome](int a, int b) {
                const int c = righe.at(a).reparto.compare(righe.at(b).reparto, Qt::CaseInsensitive);
                return c != 0 ? c < 0 : perNome(a, b);
            };
        } else if (colonna == ColonnaTotale()) {
            // An unreadable register counts less than no hours at all.
            prima = [&righe, perNome](int a, int b) {
                const RigaCalendario &x = righe.at(a);
                const RigaCalendario &y = righe.at(b);
                // Using -1 puts unreadable lines below every real total, zero included, in
                // ascending order.
                const double ox = x.illeggibile ? -1 : x.totale;
                const double oy = y.illeggibile ? -1 : y.totale;
                return ox != oy ? ox < oy : perNome(a, b);
            };
        } else {
            prima = perNome;
        }
        // The columns keep their widths: only the rows move, and the current cell moves with its row.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // The persistent indexes (current cell, selection) are remembered by calendar row before
        // the sort, then moved to where each row now lies. The totals row (-1) stays on the last
        // line, m_ordine.size().
        const QModelIndexList vecchi = persistentIndexList();
        QList<int> righeVecchie;
        for (const QModelIndex &i : vecchi)
            righeVecchie.append(Riga(i.row()));
        // Descending order swaps the comparator's arguments instead of reversing the list, so
        // stable_sort still gets a strict ordering over all rows.
        if (verso == Qt::AscendingOrder)
            std::stable_sort(m_ordine.begin(), m_ordine.end(), prima);
        else
            std::stable_sort(
                m_ordine.begin(), m_ordine.end(), [&prima](int a, int b) { return prima(b, a); });
        QModelIndexList nuovi;
        for (qsizetype k = 0; k < vecchi.size(); ++k) {
            const int r = righeVecchie.at(k);
            const int riga = r < 0 ? int(m_ordine.size()) : int(m_ordine.indexOf(r));
            nuovi.append(index(riga, vecchi.at(k).column()));
        }
        changePersistentIndexList(vecchi, nuovi);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // One line more than the rows, for the totals.
        return parent.isValid() || !Valido() ? 0 : int(m_ordine.size()) + 1;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !Valido() ? 0 : ColonnaTotale() + 1;
    }

    // The text of a shown line. The line after the rows is the totals row: "Totale" under the
    // name, each day's total, and the overall hours in the total column.
    QString Testo(int riga, int colonna) const
    {
        const int r = Riga(riga);
        if (r < 0) {
            if (colonna == Nome)
                return u"Totale"_s;
            if (colonna >= PrimoGiorno && colonna < ColonnaTotale())
                return TestiCalendario::Ore(m_c->totaliGiorno.at(colonna - PrimoGiorno));
            if (colonna == ColonnaTotale())
                return ScriviDecimale(m_c->totali.ore);
            return QString();
        }
        const RigaCalendario &l = m_c->righe.at(r);
        switch (colonna) {
        case Nome:
            return l.nome;
        case Codice:
            return l.codiceFiscale;
        case Reparto:
            return l.reparto;
        default:
            break;
        }
        if (colonna == ColonnaTotale())
            return l.illeggibile ? ElencoRiepilogoTutti::Illeggibile : ScriviDecimale(l.totale);
        // A day cell asks the calendar for row r's hours on day index colonna - PrimoGiorno.
        return TestiCalendario::Ore(m_c->Ore(r, colonna - PrimoGiorno));
    }

    bool Festivo(int colonna) const
    {
        // Only day columns can be holidays; Festivita::NonLavorativo decides for the date.
        return colonna >= PrimoGiorno && colonna < ColonnaTotale()
            && Festivita::NonLavorativo(m_c->Giorno(colonna - PrimoGiorno));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // row == m_ordine.size() is the totals row, which still has data.
        if (!index.isValid() || !Valido() || index.row() > m_ordine.size())
            return QVariant();
        const int r = Riga(index.row());
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return Testo(index.row(), c);
        // Screen readers hear the weekday and day number with the hours, or "nessuna ora" when the
        // cell is empty.
        case Qt::AccessibleTextRole: {
            const QString testo = Testo(index.row(), c);
            if (c < PrimoGiorno || c >= ColonnaTotale())
                return testo;
            const QString giorno
                = QLocale(QLocale::Italian).toString(m_c->Giorno(c - PrimoGiorno), u"dddd d"_s);
            return giorno + u": "_s + (testo.isEmpty() ? u"nessuna ora"_s : testo + u" ore"_s);
        }
        case Qt::TextAlignmentRole:
            return c >= PrimoGiorno ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                    : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        // The totals row has a background of its own; among the other rows, only non-working days
        // are shaded.
        case Qt::BackgroundRole:
            if (r < 0)
                return QColor(0xF0, 0xE6, 0xC8);
            if (Festivo(c))
                return QColor(0xD9, 0xD9, 0xD9);
            return QVariant();
        case Qt::FontRole:
            if (r < 0 || c == ColonnaTotale()) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return QVariant();
        case Qt::ForegroundRole:
            // An unreadable register colours its whole row. A line without a card colours only its
            // name.
            if (r >= 0 && m_c->righe.at(r).illeggibile)
                return QColor(0xB0, 0, 0);
            if (r >= 0 && !m_c->righe.at(r).conScheda && c == Nome)
                return QColor(0x60, 0x60, 0x60);
            return QColor(Qt::black);
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers, and any header of an empty model, fall back to the default.
        if (orientation != Qt::Horizontal || !Valido())
            return QAbstractTableModel::headerData(section, orientation, role);
        const bool giorno = section >= PrimoGiorno && section < ColonnaTotale();
        const QDate d = giorno ? m_c->Giorno(section - PrimoGiorno) : QDate();
        switch (role) {
        case Qt::DisplayRole:
            if (giorno)
                return QString::number(d.day()) + u'\n' + TestiCalendario::Iniziale(d);
            if (section == ColonnaTotale())
                return u"Totale"_s;
            return QStringList {u"Lavoratore"_s, u"Codice fiscale"_s, u"Reparto"_s}.value(section);
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            // Headers that are not days reuse their display text as tooltip and accessible text.
            if (!giorno)
                return headerData(section, orientation, Qt::DisplayRole);
            return QLocale(QLocale::Italian).toString(d, u"dddd d MMMM yyyy"_s)
                + (Festivita::Nazionale(d) ? u", festivo"_s : QString());
        case Qt::BackgroundRole:
            return Festivo(section) ? QVariant(QColor(0xC8, 0xC8, 0xC8)) : QVariant();
        case Qt::InitialSortOrderRole:
            // The most hours first.
            return section == ColonnaTotale() ? QVariant(int(Qt::DescendingOrder)) : QVariant();
        case Qt::ForegroundRole:
            return giorno && Festivita::Nazionale(d) ? QVariant(QColor(0xB0, 0, 0)) : QVariant();
        default:
            return QVariant();
        }
    }

private:
    // Set by Mostra to the dialog's own m_calendario.
    const Calendario *m_c = nullptr;
    // The calendar row shown on each line, in display order.
    QList<int> m_ordine;
};

namespace {

// For example, Conta(1, ...) gives "1 lavoratore" and Conta(3, ...) gives "3 lavoratori".
QString Conta(int n, const QString &uno, const QString &molti)
{
    return QString::number(n) + u' ' + (n == 1 ? uno : molti);
}

QString Data(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

} // namespace

// Builds the grid, the frozen overlay and the connections. The model stays empty until Imposta
// gives it a calendar.
TfrmCalendario::TfrmCalendario(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmCalendario>())
{
    m_ui->setupUi(this);
    InvioSoloSulPulsante(this);
    ImpostaFormati();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    ImpostaSfondoSfumato(this);
    // The label's own font is kept so MostraTotale can start from it every time.
    m_carattereTotale = m_ui->lblTotOre->font();
    m_ui->lblIlleggibili->hide();

    m_modello = new ModelloCalendario(this);
    QTableView *tabella = m_ui->tblCalendario;
    tabella->setModel(m_modello);
    tabella->setTabKeyNavigation(false);
    tabella->verticalHeader()->hide();
    tabella->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed row height, shared with the frozen view, so the rows of the two views line up
    // while scrolling.
    tabella->verticalHeader()->setDefaultSectionSize(QFontMetrics(tabella->font()).height() + 8);
    tabella->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *testata = tabella->horizontalHeader();
    testata->setHighlightSections(false);
    testata->setSectionsClickable(true);
    testata->setSortIndicatorShown(true);
    testata->setSectionResizeMode(QHeaderView::Fixed);
    testata->setMinimumSectionSize(20);
    // The filter catches resizes, to refit the frozen view, and the Enter key.
    tabella->installEventFilter(this);

    // The classic frozen columns: a second view of the same model over the left of the grid,
    // showing only the name and the code, scrolled up and down with it.
    m_bloccate = new QTableView(tabella);
    m_bloccate->setObjectName(u"tblBloccate"_s);
    m_bloccate->setAccessibleName(u"Lavoratori del calendario"_s);
    m_bloccate->setModel(m_modello);
    // Sharing the selection model keeps the current cell and the selection the same in both views.
    m_bloccate->setSelectionModel(tabella->selectionModel());
    m_bloccate->setFocusPolicy(Qt::NoFocus);
    m_bloccate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bloccate->setSelectionMode(QAbstractItemView::SingleSelection);
    m_bloccate->verticalHeader()->hide();
    m_bloccate->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_bloccate->verticalHeader()->setDefaultSectionSize(tabella->verticalHeader()->defaultSectionSize());
    m_bloccate->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_bloccate->horizontalHeader()->setHighlightSections(false);
    m_bloccate->horizontalHeader()->setSortIndicatorShown(true);
    m_bloccate->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bloccate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bloccate->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_bloccate->setStyleSheet(u"QTableView { border: none; background-color: white; "
                              u"border-right: 2px solid #708090; }"_s);
    m_bloccate->setContextMenuPolicy(Qt::CustomContextMenu);
    // The frozen view is a child of the grid laid over its viewport; stackUnder keeps the viewport
    // beneath it.
    tabella->viewport()->stackUnder(m_bloccate);
    // The two vertical scroll bars set each other. setValue with an unchanged value emits nothing,
    // so this does not loop.
    connect(tabella->verticalScrollBar(), &QAbstractSlider::valueChanged, m_bloccate->verticalScrollBar(),
        &QAbstractSlider::setValue);
    connect(m_bloccate->verticalScrollBar(), &QAbstractSlider::valueChanged, tabella->verticalScrollBar(),
        &QAbstractSlider::setValue);
    // A cell reached with the arrows is never left under the frozen columns.
    connect(tabella->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this, tabella](const QModelIndex &attuale) {
            if (!attuale.isValid() || attuale.column() <= ModelloCalendario::Codice)
                return;
            // The covered width is the sum of the name and code columns. A cell starting inside it
            // scrolls the grid back by the overlap: a cell at x 300 with 390 pixels covered
            // scrolls back 90.
            const int coperta = tabella->columnWidth(ModelloCalendario::Nome)
                + tabella->columnWidth(ModelloCalendario::Codice);
            const QRect r = tabella->visualRect(attuale);
            if (r.left() < coperta)
                tabella->horizontalScrollBar()->setValue(
                    tabella->horizontalScrollBar()->value() - (coperta - r.left()));
        });

    connect(testata, &QHeaderView::sectionClicked, this, &TfrmCalendario::IntestazioneCliccata);
    connect(m_bloccate->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &TfrmCalendario::IntestazioneCliccata);
    // Both views show the same lines, so a double-click in either opens that line's register.
    for (QTableView *vista : {tabella, m_bloccate})
        connect(vista, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &indice) { ApriRegistro(indice.row()); });

    // Export takes the calendar in the order currently on screen, with the reparto filter.
    m_esportazione = MenuEsportazione::Installa(
        tabella, [this] { return ElencoCalendario::Esportazione(m_calendario, Ordine(), m_reparto); });
    // The frozen view offers the grid's export menu too; the menu deletes itself when closed.
    connect(m_bloccate, &QWidget::customContextMenuRequested, this, [this](const QPoint &punto) {
        QMenu *menu = m_esportazione->CreaMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_bloccate->viewport()->mapToGlobal(punto));
    });
    connect(m_ui->btnEsportaExcel, &QPushButton::clicked, this,
        [this] { m_esportazione->Esporta(MenuEsportazione::Formato::Excel); });
    connect(m_ui->btnEsportaCsv, &QPushButton::clicked, this,
        [this] { m_esportazione->Esporta(MenuEsportazione::Formato::Csv); });
    connect(m_ui->btnStampa, &QPushButton::clicked, this, &TfrmCalendario::btnStampaClick);
    connect(m_ui->btnEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->cmbMese, &QComboBox::activated, this, &TfrmCalendario::cmbMeseCambiato);
}

TfrmCalendario::~TfrmCalendario() = default;

QList<int> TfrmCalendario::Ordine() const
{
    return m_modello->Ordine();
}

// m_reparto and m_senzaPrestazioni are kept so that a newly chosen month filters its summary the
// same way. A too-long interval gives an invalid calendar and a warning, shown once the window is
// up, asking for a month.
void TfrmCalendario::Imposta(const RiepilogoTutti &r, const QList<int> &righe, const QString &inizio,
    const QString &fine, const QString &reparto, bool senzaPrestazioni)
{
    m_reparto = reparto;
    m_senzaPrestazioni = senzaPrestazioni;
    Accessibilita::MostraTesto(m_ui->lblReparto, u"Reparto: "_s + (reparto.isEmpty() ? u"Tutti"_s : reparto));
    Calendario c = CalcolaCalendario(r, righe, inizio, fine);
    // The month list covers the year before the interval's start, that year and the year after, or
    // today's year when the start is not a valid date.
    RiempiMesi(c.inizio.isValid() ? c.inizio : QDate::currentDate());
    if (c.esito == Calendario::Esito::IntervalloTroppoLungo) {
        m_avviso = TestiCalendario::AvvisoTroppoLungo(inizio, fine);
        m_ui->cmbMese->setPlaceholderText(u"Scegliere un mese"_s);
    }
    Mostra(std::move(c), inizio, fine);
}

void TfrmCalendario::RiempiMesi(const QDate &attorno)
{
    // Signals are blocked so that filling the list does not start a recalculation. Index -1 leaves
    // no month chosen.
    const QSignalBlocker blocco(m_ui->cmbMese);
    m_ui->cmbMese->clear();
    for (int anno = attorno.year() - 1; anno <= attorno.year() + 1; ++anno) {
        for (int mese = 1; mese <= 12; ++mese)
            m_ui->cmbMese->addItem(TestiCalendario::Mese(anno, mese));
    }
    m_ui->cmbMese->setCurrentIndex(-1);
}

// Replaces the shown calendar: the model is reset onto the new m_calendario, then the month
// choice, widths, sort indicator and labels follow. The indicator returns to names ascending
// because Imposta reset the order as well.
void TfrmCalendario::Mostra(Calendario calendario, const QString &inizio, const QString &fine)
{
    m_calendario = std::move(calendario);
    m_inizio = inizio;
    m_fine = fine;
    m_modello->Imposta(&m_calendario);
    const bool valido = m_modello->Valido();

    // The month of the list that is exactly this interval, if any.
    {
        const QSignalBlocker blocco(m_ui->cmbMese);
        int indice = -1;
        if (valido) {
            const QString nome
                = TestiCalendario::Mese(m_calendario.inizio.year(), m_calendario.inizio.month());
            const auto mese = TestiCalendario::IntervalloMese(nome);
            // A month is selected only when the interval is exactly that whole month; any other
            // interval leaves the list blank.
            if (mese && mese->first == m_calendario.inizio && mese->second == m_calendario.fine)
                indice = m_ui->cmbMese->findText(nome);
        }
        m_ui->cmbMese->setCurrentIndex(indice);
    }

    QTableView *tabella = m_ui->tblCalendario;
    const int totale = m_modello->ColonnaTotale();
    if (valido) {
        tabella->setColumnWidth(ModelloCalendario::Nome, 230);
        tabella->setColumnWidth(ModelloCalendario::Codice, 160);
        tabella->setColumnWidth(ModelloCalendario::Reparto, 110);
        // Day columns are as wide as "00,00" plus a margin.
        const int largo = QFontMetrics(tabella->font()).horizontalAdvance(u"00,00"_s) + 12;
        for (int c = ModelloCalendario::PrimoGiorno; c < totale; ++c)
            tabella->setColumnWidth(c, largo);
        tabella->setColumnWidth(totale, 90);
    }
    m_colonnaOrdine = ModelloCalendario::Nome;
    m_verso = Qt::AscendingOrder;
    for (QHeaderView *h : {tabella->horizontalHeader(), m_bloccate->horizontalHeader()})
        h->setSortIndicator(m_colonnaOrdine, m_verso);

    Accessibilita::MostraTesto(m_ui->titIntervallo, ElencoRiepilogoTutti::TestoIntervallo(inizio, fine));
    const TotaliRiepilogo &t = m_calendario.totali;
    Accessibilita::MostraTesto(
        m_ui->lblLavoratori, valido ? Conta(t.lavoratori, u"lavoratore"_s, u"lavoratori"_s) : QString());
    Accessibilita::MostraTotale(m_ui->lblTotOre, valido ? ScriviDecimale(t.ore) : u"0"_s, m_carattereTotale);
    m_ui->lblIlleggibili->setVisible(valido && t.illeggibili > 0);
    // Singular for one register, plural otherwise.
    m_ui->lblIlleggibili->setText(t.illeggibili == 1
            ? u"1 registro illeggibile, escluso dai totali"_s
            : u"%1 registri illeggibili, esclusi dai totali"_s.arg(t.illeggibili));
    // The frozen columns take the new widths.
    AdattaBloccate();
}

// Copies the name and code widths from the grid, hides the other columns, and sizes the overlay to
// those two columns plus its 2-pixel border. It is hidden when the model has no columns.
void TfrmCalendario::AdattaBloccate()
{
    QTableView *tabella = m_ui->tblCalendario;
    const int colonne = m_modello->columnCount();
    for (int c = 0; c < colonne; ++c) {
        m_bloccate->setColumnHidden(c, c > ModelloCalendario::Codice);
        if (c <= ModelloCalendario::Codice)
            m_bloccate->setColumnWidth(c, tabella->columnWidth(c));
    }
    const int largo = colonne > ModelloCalendario::Codice
        ? tabella->columnWidth(ModelloCalendario::Nome) + tabella->columnWidth(ModelloCalendario::Codice)
        : 0;
    m_bloccate->horizontalHeader()->setFixedHeight(tabella->horizontalHeader()->height());
    m_bloccate->setVisible(largo > 0);
    // Placed inside the grid's frame, as tall as the header and viewport together.
    m_bloccate->setGeometry(tabella->frameWidth(), tabella->frameWidth(), largo + 2,
        tabella->viewport()->height() + tabella->horizontalHeader()->height());
    // Brought to the grid's scroll position, for example after a reset.
    m_bloccate->verticalScrollBar()->setValue(tabella->verticalScrollBar()->value());
}

void TfrmCalendario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    AdattaBloccate();
    if (!m_avviso.isEmpty()) {
        // The warning is posted to run after the window is shown. m_avviso is emptied first, so a
        // later show does not repeat it.
        QTimer::singleShot(0, this, [this] {
            const QString avviso = std::exchange(m_avviso, QString());
            if (!avviso.isEmpty())
                Messaggi::Avviso(this, avviso);
            m_ui->cmbMese->setFocus();
        });
    } else {
        m_ui->tblCalendario->setFocus();
    }
}

// Recalculates only when the chosen month differs from the interval shown. The progress dialog is
// destroyed before the cursor is restored and before any message appears.
void TfrmCalendario::cmbMeseCambiato(int indice)
{
    const auto mese = TestiCalendario::IntervalloMese(m_ui->cmbMese->itemText(indice));
    if (!mese)
        return;
    const QString inizio = Data(mese->first);
    const QString fine = Data(mese->second);
    if (m_modello->Valido() && mese->first == m_calendario.inizio && mese->second == m_calendario.fine)
        return;

    // The busy cursor leaves "Annulla" of the progress dialog clickable.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    RiepilogoTutti r;
    {
        DialogoAvanzamento avanzamento(this, u"Lettura registri: %1 di %2"_s);
        r = CalcolaRiepilogoTutti(inizio, fine, &avanzamento);
    }
    QApplication::restoreOverrideCursor();
    switch (r.esito) {
    case RiepilogoTutti::Esito::Completo:
        break;
    case RiepilogoTutti::Esito::Interrotto:
        Messaggi::Semplice(this, u"Lettura dei registri interrotta: il calendario non è stato calcolato."_s);
        // On a stop or a failure, the previous calendar is shown again, which also puts the month
        // list back to the interval still shown.
        Mostra(m_calendario, m_inizio, m_fine);
        return;
    case RiepilogoTutti::Esito::ArchivioInaccessibile:
    case RiepilogoTutti::Esito::IntervalloNonValido:
        Messaggi::Semplice(this, u"Attenzione: il file di archivio non risulta accessibile."_s);
        Mostra(m_calendario, m_inizio, m_fine);
        return;
    }
    Mostra(
        CalcolaCalendario(r, RigheRiepilogo(r, m_reparto, m_senzaPrestazioni), inizio, fine), inizio, fine);
    // Any warning built from the summary's registers comes after the new grid is shown.
    const QString avviso = ElencoRiepilogoTutti::AvvisoRegistri(r);
    if (!avviso.isEmpty())
        Messaggi::Avviso(this, avviso);
}

void TfrmCalendario::IntestazioneCliccata(int colonna)
{
    // The column count depends on the current calendar, so the total column is read here.
    const int totale = m_modello->ColonnaTotale();
    QHeaderView *testata = m_ui->tblCalendario->horizontalHeader();
    QHeaderView *bloccata = m_bloccate->horizontalHeader();
    if (!m_modello->Valido() || !ModelloCalendario::Ordinabile(colonna, totale)) {
        // A day is not an order: the indicator goes back where it was.
        for (QHeaderView *h : {testata, bloccata})
            h->setSortIndicator(m_colonnaOrdine, m_verso);
        return;
    }
    // A second click on the same header turns the order round; a first one starts with the
    // names and the reparti from A, the totals from the most hours.
    if (colonna == m_colonnaOrdine)
        m_verso = m_verso == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_verso = colonna == totale ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The model is sorted first, then both headers show the same indicator.
    m_colonnaOrdine = colonna;
    m_modello->Ordina(colonna, m_verso);
    for (QHeaderView *h : {testata, bloccata})
        h->setSortIndicator(m_colonnaOrdine, m_verso);
}

void TfrmCalendario::btnStampaClick()
{
    // There is nothing to print without a valid calendar that has at least one row.
    if (!m_modello->Valido() || m_calendario.righe.isEmpty()) {
        Messaggi::Avviso(
            this, u"Operazione di stampa non applicabile: il calendario non contiene nessuna voce."_s);
        return;
    }
    if (!Messaggi::Conferma(this, u"Si vuole stampare il presente calendario?"_s))
        return;
    try {
        // The report follows the order on screen and is stamped with the current time. A report
        // error is shown as a message and goes no further.
        StampaReport::PreparaEStampa(this, [this](Avanzamento *avanzamento) {
            return ElencoCalendario::Stampa(
                m_calendario, Ordine(), m_reparto, QDateTime::currentDateTime(), avanzamento);
        });
    } catch (const ErroreReport &e) {
        Messaggi::Semplice(this, e.Testo());
    }
}

void TfrmCalendario::ApriRegistro(int riga)
{
    // Maps the line to a calendar row. The totals row and lines out of range give -1 and open
    // nothing.
    const int r = m_modello->Riga(riga);
    if (!m_modello->Valido() || r < 0)
        return;
    const RigaCalendario &l = m_calendario.righe.at(r);
    // The register dialog is modal and runs until it is closed.
    TfrmLavori_Svolti registro(this);
    registro.ImpostaLavoratore(l.nome, l.codiceFiscale);
    registro.exec();
}

bool TfrmCalendario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->tblCalendario) {
        // Refitting is deferred until after the resize, when the grid's header and viewport have
        // their new sizes.
        if (event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, &TfrmCalendario::AdattaBloccate);
        // Enter on a row does what its double-click does.
        if (event->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent *>(event)->key();
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                const QModelIndex attuale = m_ui->tblCalendario->currentIndex();
                ApriRegistro(attuale.isValid() ? attuale.row() : -1);
                // Enter is consumed even on the totals row, so it never reaches the dialog's
                // buttons.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCalendario::keyPressEvent(QKeyEvent *event)
{
    // Only "Esci" and the window's close button close the screen.
    if (event->key() == Qt::Key_Escape) {
        // Accepted and dropped, so QDialog does not close the window on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
