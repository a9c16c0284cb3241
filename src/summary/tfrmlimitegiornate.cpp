/*
 * Counts, for the day typed in the date box, each worker's days of work through
 * CalcolaLimiteGiornate and lists them by reparto, coloured by how near each one is to the limit.
 * The dialog keeps the result in m_limite and sets m_calcolato once a count has completed;
 * ModelloLimiteGiornate shows only a list of indices into that result, together with the threshold
 * and the exemption taken from the controls. Calcola runs once after the first showing, on the
 * button, on Enter in the date box and after a worker's register is closed; AggiornaElenco then
 * rebuilds the lines and the counters. The threshold and exemption are read from
 * ImpostazioniLimite at start and saved on every change. FogliPerRiepilogo makes the same count
 * without a window, for the summary.
 */
#include "summary/tfrmlimitegiornate.h"

#include "common/datatesto.h"
#include "common/testo.h"
#include "common/trovainlista.h"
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
#include "summary/elencolimitegiornate.h"
#include "summary/impostazionilimite.h"
#include "ui_tfrmlimitegiornate.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

// The lines on screen: the workers of the chosen reparto, in the computation's order, marked by
// the settings.
class ModelloLimiteGiornate final : public QAbstractTableModel
{
public:
    // Colonne is the number of columns, which bounds columnCount and the loop in Testo; the order
    // matches the header titles and the widths set in the constructor.
    enum Colonna { Nome, Codice, Reparto, Giornate, Restanti, Superamento, Ultima, Stato, Colonne };

    using QAbstractTableModel::QAbstractTableModel;

    // Keeps a pointer to the result, not the result itself, so the result must outlive the model's
    // use of it; here it is the dialog's m_limite. The reset makes views drop the old lines.
    void Imposta(const LimiteGiornate *r, QList<int> righe, int soglia, bool esente)
    {
        beginResetModel();
        m_r = r;
        m_righe = std::move(righe);
        m_soglia = soglia;
        m_esente = esente;
        endResetModel();
    }

    const QList<int> &Righe() const { return m_righe; }
    // A view row goes through m_righe to the result: with m_righe {5, 1, 9}, row 2 gives
    // lavoratori[9].
    const LavoratoreLimite &Lavoratore(int riga) const { return m_r->lavoratori.at(m_righe.at(riga)); }

    // Worked out on every call from the threshold and exemption passed to Imposta, so a change of
    // settings needs only a new Imposta, not a new count.
    LimiteGiornate::Stato StatoDi(int riga) const
    {
        return LimiteGiornate::StatoDi(Lavoratore(riga), m_soglia, m_esente);
    }

    // The line's texts one after the other, as "Trova" reads them and a screen reader tells them.
    QString Testo(int riga) const
    {
        // Empty cells are skipped, so no double spaces appear between the texts.
        QStringList campi;
        for (int c = 0; c < Colonne; ++c) {
            const QString testo = Cella(riga, c);
            if (!testo.isEmpty())
                campi.append(testo);
        }
        return campi.join(u' ');
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_righe.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Colonne;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows past the list give no data.
        if (!index.isValid() || index.row() >= m_righe.size())
            return QVariant();
        const int riga = index.row();
        switch (role) {
        case Qt::DisplayRole:
            return Cella(riga, index.column());
        case Qt::AccessibleTextRole:
            return Testo(riga);
        case Qt::TextAlignmentRole:
            return index.column() == Giornate || index.column() == Restanti
                ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Lines over the limit get a light red background, lines near it light yellow, and the
            // rest the view's own background.
            switch (StatoDi(riga)) {
            case LimiteGiornate::Stato::Superato:
                return QColor(0xF6, 0xC4, 0xC0);
            case LimiteGiornate::Stato::Vicino:
                return QColor(0xFF, 0xE7, 0x9C);
            case LimiteGiornate::Stato::Nessuno:
                break;
            }
            return QVariant();
        case Qt::ForegroundRole:
            // Dark red goes on the whole line for an unreadable register or a worker over the
            // limit, and it takes precedence over the grey used for the name of a worker without a
            // card.
            if (Lavoratore(riga).illeggibile || StatoDi(riga) == LimiteGiornate::Stato::Superato)
                return QColor(0xA0, 0, 0);
            if (!Lavoratore(riga).conScheda && index.column() == Nome)
                return QColor(0x60, 0x60, 0x60);
            return QColor(Qt::black);
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal display text is answered here; every other role goes to the base
        // class.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const QStringList titoli {u"Lavoratore"_s, u"Codice fiscale"_s, u"Reparto"_s,
            u"Giornate in 3 anni"_s, u"Restanti"_s, u"Superato il"_s, u"Ultima giornata"_s, u"Stato"_s};
        // value() gives an empty string for a section outside the list.
        return titoli.value(section);
    }

private:
    QString Cella(int riga, int colonna) const
    {
        const LavoratoreLimite &l = Lavoratore(riga);
        switch (colonna) {
        case Nome:
            return l.NomeMostrato();
        case Codice:
            return l.codiceFiscale;
        case Reparto:
            return l.reparto;
        case Giornate:
            return ElencoLimiteGiornate::TestoGiornate(l);
        case Restanti:
            return ElencoLimiteGiornate::TestoRestanti(l);
        case Superamento:
            return ElencoLimiteGiornate::TestoSuperamento(l);
        case Ultima:
            return ElencoLimiteGiornate::TestoUltima(l);
        case Stato:
            // An unreadable register shows its own text in place of the state.
            return l.illeggibile ? ElencoLimiteGiornate::Illeggibile
                                 : ElencoLimiteGiornate::TestoStato(StatoDi(riga));
        default:
            return QString();
        }
    }

    const LimiteGiornate *m_r = nullptr;
    QList<int> m_righe;
    // This threshold applies until the first Imposta.
    int m_soglia = ImpostazioniLimite::SogliaPredefinita;
    bool m_esente = false;
};

namespace {

// A function-local static, so the text is one for the whole program: it is shared by every
// instance of the screen and lasts between openings. TestoRicordato and DimenticaTestoRicordato
// read and clear it, and the search receives it by reference.
QString &Ricordato()
{
    static QString testo;
    return testo;
}

// The first entry of the reparto list; index 0 stands for no filter.
const QString Tutti = u"Tutti"_s;

// Conta(1, "lavoratore", "lavoratori") gives "1 lavoratore", and Conta(3, ...) gives "3
// lavoratori"; zero takes the plural.
QString Conta(qsizetype n, const QString &uno, const QString &molti)
{
    return QString::number(n) + u' ' + (n == 1 ? uno : molti);
}

} // namespace

TfrmLimiteGiornate::TfrmLimiteGiornate(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmLimiteGiornate>())
{
    m_ui->setupUi(this);
    InvioSoloSulPulsante(this);
    ImpostaFormati();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    ImpostaSfondoSfumato(this);
    m_ui->lblLavoratori->setAccessibleName(u"Numero di lavoratori"_s);
    m_ui->lblSuperati->setAccessibleName(u"Lavoratori oltre il limite"_s);
    m_ui->lblVicini->setAccessibleName(u"Lavoratori vicini al limite"_s);
    // The date starts as today.
    m_ui->txtData->setText(ScriviData(QDate::currentDate()));

    const ImpostazioniLimite impostazioni = ImpostazioniLimite::Leggi();
    // The range is set before the value so the stored threshold is not clamped to the spin box's
    // default range. Both values are set before the connections below, so loading them neither
    // saves them back nor updates the list.
    m_ui->spnSoglia->setRange(0, ImpostazioniLimite::SogliaMassima);
    m_ui->spnSoglia->setValue(impostazioni.soglia);
    m_ui->chkEsente->setChecked(impostazioni.esente);

    m_righe = new ModelloLimiteGiornate(this);
    QTableView *lista = m_ui->lstLavoratori;
    lista->setModel(m_righe);
    lista->verticalHeader()->hide();
    lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height: the font's height plus 8 pixels.
    lista->verticalHeader()->setDefaultSectionSize(QFontMetrics(lista->font()).height() + 8);
    QHeaderView *testata = lista->horizontalHeader();
    testata->setHighlightSections(false);
    // Widths for the first seven columns; the last column, Stato, stretches to fill.
    const QList<int> larghezze {150, 155, 80, 120, 68, 98, 112};
    for (int c = 0; c < larghezze.size(); ++c)
        lista->setColumnWidth(c, larghezze.at(c));
    testata->setStretchLastSection(true);
    // Both filters are for Enter, handled in eventFilter.
    lista->installEventFilter(this);
    m_ui->txtData->installEventFilter(this);

    // Until a count has completed, the list of reparti holds only "Tutti".
    m_ui->cmbReparto->addItem(Tutti);
    m_ui->lblIlleggibili->hide();

    connect(m_ui->btnCalcola, &QPushButton::clicked, this, &TfrmLimiteGiornate::Calcola);
    connect(m_ui->cmbReparto, &QComboBox::currentIndexChanged, this, &TfrmLimiteGiornate::AggiornaElenco);
    connect(m_ui->spnSoglia, &QSpinBox::valueChanged, this, &TfrmLimiteGiornate::ImpostazioniCambiate);
    connect(m_ui->chkEsente, &QCheckBox::toggled, this, &TfrmLimiteGiornate::ImpostazioniCambiate);
    connect(m_ui->btnTrova, &QPushButton::clicked, this, &TfrmLimiteGiornate::btnTrovaClick);
    connect(m_ui->btnStampa, &QPushButton::clicked, this, &TfrmLimiteGiornate::btnStampaClick);
    connect(m_ui->btnEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(lista, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &indice) { ApriRegistro(indice.row()); });

    // Before any count, the export gives only a warning; after one, it uses the same lines,
    // threshold, exemption and reparto that are on screen.
    MenuEsportazione::Installa(lista, [this] {
        if (!m_calcolato) {
            ElencoEsportabile e;
            e.avviso = u"Attenzione: l'elenco non può essere esportato perché le giornate non sono state "
                       u"contate."_s;
            return e;
        }
        return ElencoLimiteGiornate::Esportazione(m_limite, m_righe->Righe(), m_ui->spnSoglia->value(),
            m_ui->chkEsente->isChecked(), RepartoScelto());
    });
    // With m_calcolato still false, this shows an empty list and zero counts.
    AggiornaElenco();
}

TfrmLimiteGiornate::~TfrmLimiteGiornate() = default;

void TfrmLimiteGiornate::ImpostaData(const QDate &data)
{
    m_ui->txtData->setText(ScriviData(data));
}

// Uses the stored settings, not any window's controls. An unreadable date gives an empty list (no
// sheet), while an interrupted read or an inaccessible archive gives nullopt, so the caller can
// tell "nothing to add" from "stop".
std::optional<QList<Tabella>> TfrmLimiteGiornate::FogliPerRiepilogo(
    QWidget *parent, const QString &fine, const QString &reparto)
{
    const std::optional<QDate> data = LeggiData(fine);
    if (!data)
        return QList<Tabella>();
    LimiteGiornate limite;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        DialogoAvanzamento avanzamento(parent, u"Limite 400 giornate, lettura registri: %1 di %2"_s);
        limite = CalcolaLimiteGiornate(*data, &avanzamento);
    }
    QApplication::restoreOverrideCursor();
    switch (limite.esito) {
    case LimiteGiornate::Esito::Completo:
        break;
    case LimiteGiornate::Esito::Interrotto:
        return std::nullopt;
    case LimiteGiornate::Esito::ArchivioInaccessibile:
        Messaggi::Semplice(parent, u"Attenzione: il file di archivio non risulta accessibile."_s);
        return std::nullopt;
    }
    const ImpostazioniLimite impostazioni = ImpostazioniLimite::Leggi();
    return QList<Tabella> {ElencoLimiteGiornate::Foglio(limite, ElencoLimiteGiornate::Righe(limite, reparto),
        impostazioni.soglia, impostazioni.esente, reparto)};
}

QString TfrmLimiteGiornate::TestoRicordato()
{
    return Ricordato();
}

void TfrmLimiteGiornate::DimenticaTestoRicordato()
{
    Ricordato().clear();
}

void TfrmLimiteGiornate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The guard keeps a later showing, such as restoring from minimised, from counting again.
    if (!m_mostrato) {
        m_mostrato = true;
        // Once the window is on screen, so that the progress window has something to stand on.
        QTimer::singleShot(0, this, [this] {
            // Nothing is done if a count has already completed by the time the timer fires.
            if (!m_calcolato)
                Calcola();
        });
    }
}

QString TfrmLimiteGiornate::RepartoScelto() const
{
    // Index 0 ("Tutti") or -1 (an empty list) gives an empty string, which means every reparto.
    return m_ui->cmbReparto->currentIndex() <= 0 ? QString() : m_ui->cmbReparto->currentText();
}

void TfrmLimiteGiornate::Calcola()
{
    const QString testo = Trim(m_ui->txtData->text());
    const std::optional<QDate> data = LeggiData(testo);
    if (!data) {
        Messaggi::Semplice(this,
            u"Attenzione: la data "_s + testo + u" non è riconosciuta."_s + u"\n\r\n\r"_s
                + u"Per contare le giornate di lavoro è necessario indicare una data valida nel formato "
                  u"gg/mm/aaaa."_s);
        m_ui->txtData->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The selected worker is remembered by codice fiscale, because row numbers change with a new
    // count.
    const QString codiceScelto
        = RigaSelezionata() >= 0 ? m_righe->Lavoratore(RigaSelezionata()).codiceFiscale : QString();

    LimiteGiornate nuovo;
    // The busy cursor leaves "Annulla" of the progress dialog clickable.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        DialogoAvanzamento avanzamento(this, u"Lettura registri: %1 di %2"_s);
        nuovo = CalcolaLimiteGiornate(*data, &avanzamento);
    }
    QApplication::restoreOverrideCursor();

    // On failure, m_limite and m_calcolato are left untouched, so the previous list stays valid.
    if (nuovo.esito != LimiteGiornate::Esito::Completo) {
        Messaggi::Semplice(this,
            nuovo.esito == LimiteGiornate::Esito::Interrotto
                ? u"Lettura dei registri interrotta: le giornate di lavoro non sono state contate."_s
                : u"Attenzione: il file di archivio non risulta accessibile."_s);
        // What was on screen stays, with the day it was counted for.
        if (m_calcolato)
            m_ui->txtData->setText(TestoGiornoCalcolato());
        return;
    }

    m_limite = std::move(nuovo);
    m_calcolato = true;
    // The box is rewritten with the day that was actually counted, in the text TestoGiorno makes
    // for it.
    m_ui->txtData->setText(ElencoLimiteGiornate::TestoGiorno(m_limite));
    Accessibilita::MostraTesto(m_ui->titData, ElencoLimiteGiornate::TestoGiorno(m_limite));
    {
        const QString reparto = RepartoScelto();
        // Blocking the signals keeps clear and addItems from calling AggiornaElenco on each
        // change; it is called once below. The previous reparto is chosen again if it is still
        // listed; otherwise findText's -1 becomes 0, "Tutti".
        const QSignalBlocker blocco(m_ui->cmbReparto);
        m_ui->cmbReparto->clear();
        m_ui->cmbReparto->addItem(Tutti);
        m_ui->cmbReparto->addItems(m_limite.reparti);
        m_ui->cmbReparto->setCurrentIndex(std::max(0, int(m_ui->cmbReparto->findText(reparto))));
    }
    AggiornaElenco();
    // Every line with the remembered code is selected in turn, and since Seleziona clears first,
    // the last match stays; an empty code selects nothing.
    for (int i = 0; i < m_righe->rowCount(); ++i) {
        if (!codiceScelto.isEmpty() && m_righe->Lavoratore(i).codiceFiscale == codiceScelto)
            Seleziona(i);
    }

    // The warning about the registers comes after the new list is on screen.
    const QString avviso = ElencoLimiteGiornate::AvvisoRegistri(m_limite);
    if (!avviso.isEmpty())
        Messaggi::Avviso(this, avviso);
}

QString TfrmLimiteGiornate::TestoGiornoCalcolato() const
{
    return ElencoLimiteGiornate::TestoGiorno(m_limite);
}

void TfrmLimiteGiornate::ImpostazioniCambiate()
{
    // The list is updated before saving, so if the save fails the new settings still apply on
    // screen until the window closes.
    ImpostazioniLimite i;
    i.soglia = m_ui->spnSoglia->value();
    i.esente = m_ui->chkEsente->isChecked();
    AggiornaElenco();
    if (!i.Salva())
        Messaggi::Avviso(this,
            u"Attenzione: le impostazioni del limite di 400 giornate non possono essere salvate: valgono "
            u"fino alla chiusura di questa finestra."_s);
}

void TfrmLimiteGiornate::AggiornaElenco()
{
    const int soglia = m_ui->spnSoglia->value();
    const bool esente = m_ui->chkEsente->isChecked();
    // Before the first count, the list is empty.
    const QList<int> righe
        = m_calcolato ? ElencoLimiteGiornate::Righe(m_limite, RepartoScelto()) : QList<int>();
    m_righe->Imposta(&m_limite, righe, soglia, esente);

    int superati = 0;
    int vicini = 0;
    int illeggibili = 0;
    // A line with an unreadable register is also counted by state, so it can appear in two
    // counters.
    for (int i = 0; i < m_righe->rowCount(); ++i) {
        if (m_righe->Lavoratore(i).illeggibile)
            ++illeggibili;
        if (m_righe->StatoDi(i) == LimiteGiornate::Stato::Superato)
            ++superati;
        else if (m_righe->StatoDi(i) == LimiteGiornate::Stato::Vicino)
            ++vicini;
    }
    Accessibilita::MostraTesto(m_ui->lblLavoratori, Conta(righe.size(), u"lavoratore"_s, u"lavoratori"_s));
    // With the exemption set, the over-limit and near-limit labels are hidden and lblEsente is
    // shown; the counts are still worked out.
    m_ui->lblSuperati->setVisible(!esente);
    m_ui->lblVicini->setVisible(!esente);
    m_ui->lblEsente->setVisible(esente);
    Accessibilita::MostraTesto(m_ui->lblSuperati, QString::number(superati) + u" oltre il limite"_s);
    // With threshold 20 and 2 lines near the limit, the text reads "2 vicini al limite (restano 20
    // giornate o meno)".
    Accessibilita::MostraTesto(m_ui->lblVicini,
        Conta(vicini, u"vicino al limite"_s, u"vicini al limite"_s) + u" (restano "_s
            + QString::number(soglia) + u" giornate o meno)"_s);
    m_ui->lblIlleggibili->setVisible(illeggibili > 0);
    m_ui->lblIlleggibili->setText(illeggibili == 1
            ? u"1 registro illeggibile, non contato"_s
            : u"%1 registri illeggibili, non contati"_s.arg(illeggibili));
}

int TfrmLimiteGiornate::RigaSelezionata() const
{
    // The first selected row, or -1 when nothing is selected.
    const QModelIndexList scelte = m_ui->lstLavoratori->selectionModel()->selectedRows();
    return scelte.isEmpty() ? -1 : scelte.constFirst().row();
}

void TfrmLimiteGiornate::Seleziona(int riga)
{
    const QModelIndex indice = m_righe->index(riga, 0);
    m_ui->lstLavoratori->setCurrentIndex(indice);
    // Rows selects the whole line, and ClearAndSelect drops any earlier selection.
    m_ui->lstLavoratori->selectionModel()->select(
        indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_ui->lstLavoratori->scrollTo(indice);
}

void TfrmLimiteGiornate::btnTrovaClick()
{
    const int numero = m_righe->rowCount();
    if (numero == 0) {
        Messaggi::Semplice(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        return;
    }
    int selezionata = RigaSelezionata();
    // With nothing selected, the search starts from row 0, which is selected first.
    if (selezionata < 0) {
        selezionata = 0;
        Seleziona(0);
    }
    // TrovaInLista gets the row count, the start row, the typed text and the remembered text, and
    // matches against each line's joined cell texts; a negative result leaves the selection as it
    // is.
    const int trovata = TrovaInLista(numero, selezionata, m_ui->txtTrova->text(), Ricordato(),
        [this](const AgoTrova &ago, int i) { return ago.In(m_righe->Testo(i)); });
    if (trovata >= 0)
        Seleziona(trovata);
}

void TfrmLimiteGiornate::btnStampaClick()
{
    if (m_righe->rowCount() == 0) {
        Messaggi::Avviso(
            this, u"Operazione di stampa non applicabile: l'elenco non contiene nessuna voce."_s);
        return;
    }
    if (!Messaggi::Conferma(this, u"Si vuole stampare il presente elenco?"_s))
        return;
    // A report error is shown as a message rather than passed on.
    try {
        StampaReport::PreparaEStampa(this, [this](Avanzamento *avanzamento) {
            // The print uses the lines and settings on screen, stamped with the time of printing.
            return ElencoLimiteGiornate::Stampa(m_limite, m_righe->Righe(), m_ui->spnSoglia->value(),
                m_ui->chkEsente->isChecked(), RepartoScelto(), QDateTime::currentDateTime(), avanzamento);
        });
    } catch (const ErroreReport &e) {
        Messaggi::Semplice(this, e.Testo());
    }
}

void TfrmLimiteGiornate::ApriRegistro(int riga)
{
    // Out-of-range rows are ignored, including the -1 from ApriLavoratoreCorrente.
    if (riga < 0 || riga >= m_righe->rowCount())
        return;
    // Copied so it does not refer into m_limite, which the recount below replaces.
    const LavoratoreLimite l = m_righe->Lavoratore(riga);
    {
        // The register dialog is modal and is destroyed at the end of the block, before the
        // recount.
        TfrmLavori_Svolti registro(this);
        // A worker without a name is shown by codice fiscale.
        registro.ImpostaLavoratore(l.nome.isEmpty() ? l.codiceFiscale : l.nome, l.codiceFiscale);
        registro.exec();
    }
    // The register may have changed: the counts are made again for the same day.
    Calcola();
}

bool TfrmLimiteGiornate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(event)->key();
        const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
        // Enter on a line does what its double-click does.
        if (invio && watched == m_ui->lstLavoratori) {
            ApriLavoratoreCorrente();
            return true;
        }
        // Enter in the date box counts again and goes no further, so it does not reach a default
        // button.
        if (invio && watched == m_ui->txtData) {
            Calcola();
            return true;
        }
    }
    // Every other event goes on to QDialog as usual.
    return QDialog::eventFilter(watched, event);
}

void TfrmLimiteGiornate::ApriLavoratoreCorrente()
{
    const QModelIndex corrente = m_ui->lstLavoratori->currentIndex();
    // With no current line, -1 is passed and nothing opens.
    ApriRegistro(corrente.isValid() ? corrente.row() : -1);
}

void TfrmLimiteGiornate::keyPressEvent(QKeyEvent *event)
{
    // Only "Esci" and the window's close button close the screen.
    if (event->key() == Qt::Key_Escape) {
        // Escape is accepted and dropped, so QDialog's own handling, which would reject the
        // dialog, never runs.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
