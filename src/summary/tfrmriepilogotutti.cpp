/*
 * The maximised, modal screen with every worker's summary over an interval set by
 * ImpostaIntervallo before it is shown. Once on screen, a zero-delay timer runs CaricaRiepilogo,
 * which reads the registers under a progress window and closes the screen when the reading was
 * stopped or the archive could not be read. The result stays in m_riepilogo; the model shows
 * indexes into its worker list, rebuilt by AggiornaElenco whenever the reparto or the check box
 * changes, which also refreshes the totals and the column widths. Search, print, export and the
 * calendar all work on that same result and the same shown indexes; a double-click or Enter opens
 * one worker's summary over the same interval.
 */
#include "summary/tfrmriepilogotutti.h"

#include "common/numerotesto.h"
#include "common/trovainlista.h"
#include "export/menuesportazione.h"
#include "print/report.h"
#include "print/stampareport.h"
#include "services/accessibilita.h"
#include "services/dialogoavanzamento.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/pannelloelastico.h"
#include "services/pulsanti.h"
#include "services/sfondo.h"
#include "summary/elencoriepilogotutti.h"
#include "summary/tfrmcalendario.h"
#include "summary/tfrmlimitegiornate.h"
#include "summary/tfrmriepstraordinari.h"
#include "ui_tfrmriepilogotutti.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace Qt::StringLiterals;

// The lines on screen: the workers that the check box and the reparto let through, in the
// summary's order (by name).
class ModelloRiepilogoTutti : public QAbstractTableModel
{
public:
    // Colonne is the count of columns, not a column; Prestazioni and Ore come last, so one
    // comparison aligns both numbers right.
    enum Colonna { Nome, Codice, Reparto, Qualifica, Prestazioni, Ore, Colonne };

    using QAbstractTableModel::QAbstractTableModel;

    // The model keeps a pointer to the summary and indexes into its worker list; the summary must
    // outlive the model's use of it and its list must not change while these indexes are shown.
    void Imposta(const RiepilogoTutti *r, QList<int> righe)
    {
        beginResetModel();
        m_r = r;
        m_righe = std::move(righe);
        endResetModel();
    }

    const QList<int> &Righe() const { return m_righe; }
    // Maps a line on screen to its worker in the summary.
    const LavoratoreRiepilogo &Lavoratore(int riga) const { return m_r->lavoratori.at(m_righe.at(riga)); }

    // The line's texts one after the other, as "Trova" reads them.
    QString Testo(int riga) const
    {
        QStringList campi;
        // The cells are joined by spaces, so a search can match any column.
        for (int c = 0; c < Colonne; ++c)
            campi.append(Cella(Lavoratore(riga), c));
        return campi.join(u' ');
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat table: no item has children.
        return parent.isValid() ? 0 : int(m_righe.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Colonne;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Guards the row before Lavoratore reads the list with at().
        if (!index.isValid() || index.row() >= m_righe.size())
            return QVariant();
        const LavoratoreRiepilogo &l = Lavoratore(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return Cella(l, index.column());
        case Qt::AccessibleTextRole:
            // A screen reader gets the whole line, not one cell.
            return Testo(index.row());
        case Qt::TextAlignmentRole:
            return index.column() >= Prestazioni ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // An unreadable register marks the whole line red; otherwise the name alone turns grey
            // when the worker has no scheda.
            if (l.illeggibile)
                return QColor(0xB0, 0, 0);
            if (!l.conScheda && index.column() == Nome)
                return QColor(0x60, 0x60, 0x60);
            return QColor(Qt::black);
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers and other roles fall to the base class.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const QStringList titoli {
            u"Lavoratore"_s, u"Codice fiscale"_s, u"Reparto"_s, u"Qualifica"_s, u"Prestazioni"_s, u"Ore"_s};
        // value() gives an empty text for a section out of range.
        return titoli.value(section);
    }

private:
    static QString Cella(const LavoratoreRiepilogo &l, int colonna)
    {
        switch (colonna) {
        case Nome:
            return l.NomeMostrato();
        case Codice:
            return l.codiceFiscale;
        case Reparto:
            return l.reparto;
        case Qualifica:
            return l.qualifica;
        case Prestazioni:
            return ElencoRiepilogoTutti::TestoPrestazioni(l);
        case Ore:
            return ElencoRiepilogoTutti::TestoOre(l);
        default:
            return QString();
        }
    }

    // Null until Imposta; with no lines, data() is never asked for one, so it is not read.
    const RiepilogoTutti *m_r = nullptr;
    QList<int> m_righe;
};

namespace {

// A function-local static: one text for every window of this class during the run, made on first
// use.
QString &Ricordato()
{
    static QString testo;
    return testo;
}

// The first entry of cmbReparto; RepartoScelto reads index 0 or below as no filter.
const QString Tutti = u"Tutti"_s;

// 1 gives "1 lavoratore", 0 or 3 give "0 lavoratori" and "3 lavoratori".
QString Conta(int n, const QString &uno, const QString &molti)
{
    return QString::number(n) + u' ' + (n == 1 ? uno : molti);
}

// The list's delegate. While the columns are sized to their texts it remembers each text's size
// in each column, so that a column of few distinct texts over thousands of lines (the reparto, the
// hours) asks the style once a text: with one font, no icon and no check box, a cell's size
// hint depends on its text alone. Anything else is measured as always.
class DelegatoColonne final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!m_ricorda)
            return QStyledItemDelegate::sizeHint(option, index);
        const QVariant testo = index.data(Qt::DisplayRole);
        // A cell that sets any of these roles is measured as usual, since its size would not
        // depend on the text alone.
        if (testo.typeId() != QMetaType::QString || index.data(Qt::SizeHintRole).isValid()
            || index.data(Qt::FontRole).isValid() || index.data(Qt::DecorationRole).isValid()
            || index.data(Qt::CheckStateRole).isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        // operator[] makes the column's table on first use; the cache is mutable because sizeHint
        // is const.
        QHash<QString, QSize> &colonna = m_misure[index.column()];
        const QString chiave = testo.toString();
        if (const auto trovata = colonna.constFind(chiave); trovata != colonna.cend())
            return *trovata;
        const QSize misura = QStyledItemDelegate::sizeHint(option, index);
        colonna.insert(chiave, misura);
        return misura;
    }

    // Sizes are remembered between Ricorda(true) and Ricorda(false) only, so none outlives a
    // change of font, style or lines.
    void Ricorda(bool ricorda)
    {
        m_ricorda = ricorda;
        m_misure.clear();
    }

private:
    bool m_ricorda = false;
    mutable QHash<int, QHash<QString, QSize>> m_misure;
};

// Each column as wide as its texts, then the rest of the list's width shared out evenly, so that a
// wide window widens every column instead of leaving the last one alone across the screen.
void DimensionaColonne(QTableView *lista)
{
    // Without this delegate the columns are still sized, only without the cache.
    auto *delegato = dynamic_cast<DelegatoColonne *>(lista->itemDelegate());
    if (delegato)
        delegato->Ricorda(true);
    lista->resizeColumnsToContents();
    if (delegato)
        delegato->Ricorda(false);
    // With 6 columns, a viewport of 1000 and 937 used, resto is 63: each column gains 10 and
    // columns 0 to 2 one more. When the texts already fill the width, resto is zero or less and
    // the columns keep their own widths.
    const int colonne = lista->model()->columnCount();
    int usata = 0;
    for (int c = 0; c < colonne; ++c)
        usata += lista->columnWidth(c);
    const int resto = lista->viewport()->width() - usata;
    if (colonne == 0 || resto <= 0)
        return;
    for (int c = 0; c < colonne; ++c)
        lista->setColumnWidth(c, lista->columnWidth(c) + resto / colonne + (c < resto % colonne ? 1 : 0));
}

} // namespace

TfrmRiepilogoTutti::TfrmRiepilogoTutti(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmRiepilogoTutti>())
{
    m_ui->setupUi(this);
    InvioSoloSulPulsante(this);
    ImpostaFormati();
    // A normal window with title, system menu, minimise, maximise and close, though the class is a
    // dialog.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    ImpostaSfondoSfumato(this);
    // Kept and passed to every MostraTotale call for the total's label.
    m_carattereTotale = m_ui->lblTotOre->font();
    m_ui->lblLavoratori->setAccessibleName(u"Numero di lavoratori"_s);
    m_ui->lblTrovate->setAccessibleName(u"Numero di lavori svolti"_s);

    // Parented to the dialog, which owns it.
    m_righe = new ModelloRiepilogoTutti(this);
    QTableView *lista = m_ui->lstLavoratori;
    lista->setModel(m_righe);
    lista->setItemDelegate(new DelegatoColonne(lista));
    lista->verticalHeader()->hide();
    lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep a fixed height of the font's height plus 8, so thousands of lines are never
    // measured one by one.
    lista->verticalHeader()->setDefaultSectionSize(QFontMetrics(lista->font()).height() + 8);
    QHeaderView *testata = lista->horizontalHeader();
    testata->setHighlightSections(false);
    // The list is watched for Enter and its viewport for resizes.
    lista->installEventFilter(this);
    lista->viewport()->installEventFilter(this);
    Accessibilita::UnaFermata(lista);
    RendiElastico(m_ui->panContainer, lista);

    // "Tutti" stays first; the reparti of the summary are appended after reading.
    m_ui->cmbReparto->addItem(Tutti);
    m_ui->lblIlleggibili->hide();

    connect(m_ui->cmbReparto, &QComboBox::currentIndexChanged, this, &TfrmRiepilogoTutti::AggiornaElenco);
    connect(m_ui->chkSenzaPrestazioni, &QCheckBox::toggled, this, &TfrmRiepilogoTutti::AggiornaElenco);
    connect(m_ui->btnTrova, &QPushButton::clicked, this, &TfrmRiepilogoTutti::btnTrovaClick);
    connect(m_ui->btnStampa, &QPushButton::clicked, this, &TfrmRiepilogoTutti::btnStampaClick);
    connect(m_ui->btnEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->btnCalendario, &QPushButton::clicked, this, [this] {
        // Only a fully read summary opens the calendar.
        if (m_riepilogo.esito != RiepilogoTutti::Esito::Completo)
            return;
        TfrmCalendario calendario(this);
        calendario.Imposta(m_riepilogo, m_righe->Righe(), m_dataInizio, m_dataFine, RepartoScelto(),
            m_ui->chkSenzaPrestazioni->isChecked());
        calendario.exec();
    });
    // The limit window is built afresh and runs on its own reading.
    connect(m_ui->btnLimite, &QPushButton::clicked, this, [this] {
        TfrmLimiteGiornate limite(this);
        limite.exec();
    });
    connect(lista, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &indice) { ApriLavoratore(indice.row()); });

    MenuEsportazione::Installa(lista, [this] {
        // Asked at export time; before a complete reading only a warning comes back.
        if (!m_caricato || m_riepilogo.esito != RiepilogoTutti::Esito::Completo) {
            ElencoEsportabile e;
            e.avviso = u"Attenzione: il riepilogo non può essere esportato perché non è stato calcolato."_s;
            return e;
        }
        ElencoEsportabile e = ElencoRiepilogoTutti::Esportazione(
            m_riepilogo, m_righe->Righe(), m_dataInizio, m_dataFine, RepartoScelto());
        // The reparto is taken now, while the worksheet of the limit is worked out later, as of
        // the end date, only when asked for.
        e.fogliDaCalcolare = [this, reparto = RepartoScelto()] {
            return TfrmLimiteGiornate::FogliPerRiepilogo(this, m_dataFine, reparto);
        };
        return e;
    });
}

TfrmRiepilogoTutti::~TfrmRiepilogoTutti() = default;

// Must be called before the window is shown, since CaricaRiepilogo reads these texts.
void TfrmRiepilogoTutti::ImpostaIntervallo(const QString &dataInizio, const QString &dataFine)
{
    m_dataInizio = dataInizio;
    m_dataFine = dataFine;
}

QString TfrmRiepilogoTutti::TestoRicordato()
{
    return Ricordato();
}

void TfrmRiepilogoTutti::DimenticaTestoRicordato()
{
    Ricordato().clear();
}

void TfrmRiepilogoTutti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_caricato) {
        // Once the window is on screen, so that the progress window has something to stand on.
        QTimer::singleShot(0, this, [this] {
            // Checked again in the timer, since several show events can queue several timers
            // before the first runs.
            if (!m_caricato)
                CaricaRiepilogo();
        });
    }
}

QString TfrmRiepilogoTutti::RepartoScelto() const
{
    // An empty text means every reparto.
    return m_ui->cmbReparto->currentIndex() <= 0 ? QString() : m_ui->cmbReparto->currentText();
}

void TfrmRiepilogoTutti::CaricaRiepilogo()
{
    // Set before reading, so a failed reading is not tried again when the window is shown again.
    m_caricato = true;
    Accessibilita::MostraTesto(
        m_ui->titIntervallo, ElencoRiepilogoTutti::TestoIntervallo(m_dataInizio, m_dataFine));

    // The busy cursor leaves "Annulla" of the progress dialog clickable.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        // The scope ends the progress window before the cursor comes back and any message is
        // shown.
        DialogoAvanzamento avanzamento(this, u"Lettura registri: %1 di %2"_s);
        m_riepilogo = CalcolaRiepilogoTutti(m_dataInizio, m_dataFine, &avanzamento);
    }
    QApplication::restoreOverrideCursor();

    // Every outcome but a complete reading ends in a message and the screen closing; an invalid
    // interval gets the archive message too.
    switch (m_riepilogo.esito) {
    case RiepilogoTutti::Esito::Completo:
        break;
    case RiepilogoTutti::Esito::Interrotto:
        Messaggi::Semplice(this,
            u"Lettura dei registri interrotta: il riepilogo di tutti i lavoratori non è stato calcolato."_s);
        close();
        return;
    case RiepilogoTutti::Esito::ArchivioInaccessibile:
    case RiepilogoTutti::Esito::IntervalloNonValido:
        Messaggi::Semplice(this, u"Attenzione: il file di archivio non risulta accessibile."_s);
        close();
        return;
    }

    {
        // Blocking the signals keeps AggiornaElenco from running while the items go in; it runs
        // once, right after.
        const QSignalBlocker blocco(m_ui->cmbReparto);
        m_ui->cmbReparto->addItems(m_riepilogo.reparti);
    }
    AggiornaElenco();
    m_ui->txtTrova->setFocus();

    // Registers that gave trouble are reported after the list is on screen.
    const QString avviso = ElencoRiepilogoTutti::AvvisoRegistri(m_riepilogo);
    if (!avviso.isEmpty())
        Messaggi::Avviso(this, avviso);
}

void TfrmRiepilogoTutti::AggiornaElenco()
{
    const QString reparto = RepartoScelto();
    const bool tutti = m_ui->chkSenzaPrestazioni->isChecked();
    QList<int> righe;
    for (int i = 0; i < m_riepilogo.lavoratori.size(); ++i) {
        const LavoratoreRiepilogo &l = m_riepilogo.lavoratori.at(i);
        if (!reparto.isEmpty() && l.reparto != reparto)
            continue;
        // Unless the box is checked, workers with no prestazioni are left out; unreadable ones
        // always stay, so they can be seen.
        if (!tutti && !l.illeggibile && l.prestazioni == 0)
            continue;
        righe.append(i);
    }
    // The totals cover the shown lines only and are taken before the list is moved into the model.
    const TotaliRiepilogo t = m_riepilogo.Totali(righe);
    m_righe->Imposta(&m_riepilogo, std::move(righe));
    DimensionaColonne(m_ui->lstLavoratori);

    Accessibilita::MostraTesto(m_ui->lblLavoratori, Conta(t.lavoratori, u"lavoratore"_s, u"lavoratori"_s));
    Accessibilita::MostraTesto(m_ui->lblTrovate, QString::number(t.prestazioni) + u" lavori svolti"_s);
    Accessibilita::MostraTotale(m_ui->lblTotOre, ScriviDecimale(t.ore), m_carattereTotale);
    m_ui->lblIlleggibili->setVisible(t.illeggibili > 0);
    m_ui->lblIlleggibili->setText(t.illeggibili == 1
            ? u"1 registro illeggibile, escluso dai totali"_s
            : u"%1 registri illeggibili, esclusi dai totali"_s.arg(t.illeggibili));
}

int TfrmRiepilogoTutti::RigaSelezionata() const
{
    const QModelIndexList scelte = m_ui->lstLavoratori->selectionModel()->selectedRows();
    // The first selected line, or -1 when none is.
    return scelte.isEmpty() ? -1 : scelte.constFirst().row();
}

void TfrmRiepilogoTutti::Seleziona(int riga)
{
    const QModelIndex indice = m_righe->index(riga, 0);
    m_ui->lstLavoratori->setCurrentIndex(indice);
    // The whole line is selected and scrolled into view, and it becomes the current index for
    // Enter.
    m_ui->lstLavoratori->selectionModel()->select(
        indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_ui->lstLavoratori->scrollTo(indice);
}

void TfrmRiepilogoTutti::btnTrovaClick()
{
    const int numero = m_righe->rowCount();
    if (numero == 0) {
        Messaggi::Semplice(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        return;
    }
    int selezionata = RigaSelezionata();
    // With nothing selected, the search starts from the first line, which is selected too.
    if (selezionata < 0) {
        selezionata = 0;
        Seleziona(0);
    }
    // Gets the typed text and the text remembered across windows; a negative result leaves the
    // selection where it was.
    const int trovata = TrovaInLista(numero, selezionata, m_ui->txtTrova->text(), Ricordato(),
        [this](const AgoTrova &ago, int i) { return ago.In(m_righe->Testo(i)); });
    if (trovata >= 0)
        Seleziona(trovata);
}

void TfrmRiepilogoTutti::btnStampaClick()
{
    if (m_righe->rowCount() == 0) {
        Messaggi::Avviso(
            this, u"Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."_s);
        return;
    }
    if (!Messaggi::Conferma(this, u"Si vuole stampare il presente riepilogo?"_s))
        return;
    try {
        // The report is built inside PreparaEStampa with its progress object; an ErroreReport is
        // shown as a message.
        StampaReport::PreparaEStampa(this, [this](Avanzamento *avanzamento) {
            return ElencoRiepilogoTutti::Stampa(m_riepilogo, m_righe->Righe(), m_dataInizio, m_dataFine,
                RepartoScelto(), QDateTime::currentDateTime(), avanzamento);
        });
    } catch (const ErroreReport &e) {
        Messaggi::Semplice(this, e.Testo());
    }
}

void TfrmRiepilogoTutti::ApriLavoratore(int riga)
{
    // Also covers the -1 sent by Enter when no line is current.
    if (riga < 0 || riga >= m_righe->rowCount())
        return;
    TfrmRiepStraordinari riepilogo(this);
    riepilogo.ImpostaRichiesta(m_righe->Lavoratore(riga).codiceFiscale, m_dataInizio, m_dataFine);
    riepilogo.exec();
}

bool TfrmRiepilogoTutti::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a line does what its double-click does.
    if (watched == m_ui->lstLavoratori && event->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(event)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            ApriLavoratore(m_ui->lstLavoratori->currentIndex().isValid()
                    ? m_ui->lstLavoratori->currentIndex().row()
                    : -1);
            return true;
        }
    }
    // A resize spreads the free width across the columns again.
    if (watched == m_ui->lstLavoratori->viewport() && event->type() == QEvent::Resize)
        DimensionaColonne(m_ui->lstLavoratori);
    return QDialog::eventFilter(watched, event);
}

void TfrmRiepilogoTutti::keyPressEvent(QKeyEvent *event)
{
    // Only "Esci" and the window's close button close the screen.
    if (event->key() == Qt::Key_Escape) {
        // Escape is consumed so that the dialog does not close on it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
