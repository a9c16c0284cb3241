/*
 * Shows one worker's hours summary over an interval. The constructor builds a maximized window
 * whose one-column table draws a ModelloRiepilogo in a fixed-pitch font, and wires the buttons,
 * the help and the export menu. ImpostaRichiesta must come before the window is shown, because the
 * first showEvent runs CaricaRiepilogo once; that computes the summary, hands it to the model and
 * fills the total, interval and count labels. Trova and Stampa then read the model's Riepilogo,
 * and the search text lives in one function-local static shared by every window of this class.
 * Closing empties the model and emits chiusa once.
 */
#include "summary/tfrmriepstraordinari.h"

#include "common/testo.h"
#include "common/trovainlista.h"
#include "export/menuesportazione.h"
#include "help/testiguida.h"
#include "help/tfrmguida.h"
#include "print/report.h"
#include "print/stampareport.h"
#include "print/stampeelenco.h"
#include "register/tschedalavoro.h"
#include "services/accessibilita.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/pulsanti.h"
#include "services/sfondo.h"
#include "summary/esportazioneriepilogo.h"
#include "summary/riepilogo.h"
#include "ui_tfrmriepstraordinari.h"

#include <QAbstractListModel>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <array>

using namespace Qt::StringLiterals;

// The entry lines of a summary in a fixed-pitch font, black. A line is built only when the list
// shows it.
class ModelloRiepilogo : public QAbstractListModel
{
public:
    // The font is copied here and returned for every row through FontRole, so each line uses the
    // same fixed-pitch font as the view.
    ModelloRiepilogo(const QFont &carattere, QObject *parent)
        : QAbstractListModel(parent), m_carattere(carattere)
    {
    }

    // Takes the summary by value and moves it in; the reset tells attached views to drop every
    // index and row count, so no old row is asked for after the swap.
    void Imposta(Riepilogo r)
    {
        beginResetModel();
        m_riepilogo = std::move(r);
        endResetModel();
    }

    const Riepilogo &Dati() const { return m_riepilogo; }

    // Views ask for the index of many rows at a time: answer without the general checks of the
    // base class.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override
    {
        // Only rows below Trovate() in column 0 at the top level exist; with 3 entries, index(3)
        // or index(0, 1) gives an invalid index.
        if (row < 0 || row >= m_riepilogo.Trovate() || column != 0 || parent.isValid())
            return QModelIndex();
        return createIndex(row, column);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent has no children, which keeps the model a flat list.
        return parent.isValid() ? 0 : m_riepilogo.Trovate();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The row is checked again so that an index past Trovate() gives an empty value instead of
        // reaching Riga.
        if (!index.isValid() || index.row() >= m_riepilogo.Trovate())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // The same text serves the screen and screen readers; Riga builds it only when the
            // view asks for that row.
            return m_riepilogo.Riga(index.row());
        case Qt::FontRole:
            return m_carattere;
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        default:
            return QVariant();
        }
    }

private:
    QFont m_carattere;
    Riepilogo m_riepilogo;
};

namespace {

// One string, created on the first call and shared by every TfrmRiepStraordinari in the process;
// it is passed to TrovaInLista by reference, and DimenticaTestoRicordato clears it.
QString &Ricordato()
{
    static QString testo;
    return testo;
}

} // namespace

TfrmRiepStraordinari::TfrmRiepStraordinari(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmRiepStraordinari>())
{
    m_ui->setupUi(this);
    InvioSoloSulPulsante(this);
    ImpostaFormati();
    // Replaces the dialog's flags with those of an ordinary top-level window, so it gets minimize,
    // maximize and close buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    ImpostaSfondoSfumato(this);
    // Kept before any fitting, so each MostraTotale call starts from the designed font rather than
    // from a shrunk one.
    m_carattereTotale = m_ui->lblTotCosti->font();

    QFont carattere(u"Courier New"_s, 12);
    // If Courier New is missing, the hint lets Qt pick another fixed-pitch font, so the columns
    // inside each line still align.
    carattere.setStyleHint(QFont::Monospace);
    m_righe = new ModelloRiepilogo(carattere, this);
    // A one-column table drawn as a list: lines of one fixed height, so that the view lays out
    // tens of thousands of lines at once without asking for each of them; each line is 1600
    // pixels wide and long lines scroll sideways.
    QTableView *lista = m_ui->lstRecords;
    lista->setFont(carattere);
    lista->setModel(m_righe);
    lista->horizontalHeader()->hide();
    lista->verticalHeader()->hide();
    lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each line is the font's height plus 2 pixels; with Fixed mode the view finds the position of
    // any row without measuring the rows before it.
    lista->verticalHeader()->setDefaultSectionSize(QFontMetrics(carattere).height() + 2);
    lista->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lista->setColumnWidth(0, 1600);
    Accessibilita::UnaFermata(lista);

    connect(m_ui->btnTrova, &QPushButton::clicked, this, &TfrmRiepStraordinari::btnTrovaClick);
    connect(m_ui->btnEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->btnStampa, &QPushButton::clicked, this, &TfrmRiepStraordinari::btnStampaClick);
    connect(m_ui->imgGuida, &QToolButton::clicked, this,
        [this] { TfrmGuida::Mostra(this, TestiGuida::Riepilogo()); });

    // Export and copy of the list, taken from the entries the summary selected.
    MenuEsportazione::Installa(lista, [this] {
        // Evaluated at each export, so it reads the model's data and the request fields as they
        // are at that moment.
        return EsportazioneRiepilogo(m_righe->Dati(), Trim(m_codiceFiscale), m_dataInizio, m_dataFine);
    });
}

TfrmRiepStraordinari::~TfrmRiepStraordinari() = default;

void TfrmRiepStraordinari::ImpostaRichiesta(
    const QString &codiceFiscale, const QString &dataInizio, const QString &dataFine)
{
    // Only stored here; nothing is read until the window is first shown.
    m_codiceFiscale = codiceFiscale;
    m_dataInizio = dataInizio;
    m_dataFine = dataFine;
}

QString TfrmRiepStraordinari::TestoRicordato()
{
    return Ricordato();
}

void TfrmRiepStraordinari::DimenticaTestoRicordato()
{
    Ricordato().clear();
}

void TfrmRiepStraordinari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag makes the load run on the first show only, so a later show, such as after a restore
    // from minimized, keeps the lines on screen.
    if (!m_caricato) {
        m_caricato = true;
        CaricaRiepilogo();
    }
}

void TfrmRiepStraordinari::CaricaRiepilogo()
{
    // The trimmed code is what CalcolaRiepilogo receives; a blank code titles the window with
    // dashes.
    const QString codice = Trim(m_codiceFiscale);
    m_ui->titTipologia->setText(codice.isEmpty() ? u"- - -"_s : codice);

    Riepilogo r = CalcolaRiepilogo(codice, m_dataInizio, m_dataFine);
    Accessibilita::MostraTotale(m_ui->lblTotCosti, r.TotaleTesto(), m_carattereTotale);
    // The outcome, count and warning are copied out first, because r is moved into the model on
    // the next step.
    const Riepilogo::Esito esito = r.esito;
    const int trovate = r.Trovate();
    const QString avvisoVoce = r.AvvisoVoce();
    m_righe->Imposta(std::move(r));
    // On any outcome but Completo, the lines and total found so far stay, but the interval, count
    // and focus are not set; only two of the outcomes raise a message.
    if (esito != Riepilogo::Esito::Completo) {
        // What was listed stays; the interval and the count keep their first texts.
        if (esito == Riepilogo::Esito::VoceIlleggibile) {
            // A zero-delay timer opens the message after showEvent has returned, above the window
            // that is now visible.
            QTimer::singleShot(0, this, [this, avvisoVoce] { Messaggi::Avviso(this, avvisoVoce); });
        } else if (esito == Riepilogo::Esito::RegistroInaccessibile) {
            QTimer::singleShot(0, this, [this] {
                Messaggi::Semplice(this, u"Attenzione: il file di archivio non risulta accessibile."_s);
            });
        }
        return;
    }
    Accessibilita::MostraTesto(
        m_ui->lblIntervallo, u"Dal   "_s + Trim(m_dataInizio) + u"   al   "_s + Trim(m_dataFine));
    m_ui->txtTrova->setFocus();
    Accessibilita::MostraTesto(m_ui->lblTrovate, QString::number(trovate) + u" lavori svolti"_s);
}

void TfrmRiepStraordinari::btnStampaClick()
{
    // An empty summary is refused before the confirmation is asked.
    if (m_righe->rowCount() == 0) {
        Messaggi::Avviso(
            this, u"Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."_s);
        return;
    }
    if (!Messaggi::Conferma(this, u"Si vuole stampare il presente riepilogo?"_s))
        return;
    try {
        // PreparaEStampa calls the builder with a progress object; the report takes the texts the
        // labels show now, so the print matches the screen, and a failure comes back as
        // ErroreReport, shown as a plain message.
        StampaReport::PreparaEStampa(this, [this](Avanzamento *avanzamento) {
            return StampeElenco::Riepilogo(m_ui->titTipologia->text(), m_righe->Dati().Righe(),
                m_ui->lblIntervallo->text(), m_ui->lblTotCosti->text(), QDateTime::currentDateTime(),
                avanzamento);
        });
    } catch (const ErroreReport &e) {
        Messaggi::Semplice(this, e.Testo());
    }
}

int TfrmRiepStraordinari::RigaSelezionata() const
{
    const QModelIndexList scelte = m_ui->lstRecords->selectionModel()->selectedRows();
    // Only the first selected row counts; -1 means nothing is selected.
    return scelte.isEmpty() ? -1 : scelte.constFirst().row();
}

void TfrmRiepStraordinari::Seleziona(int riga)
{
    // setCurrentIndex moves the focus row, select replaces any selection and scrollTo brings the
    // row into view.
    const QModelIndex indice = m_righe->index(riga);
    m_ui->lstRecords->setCurrentIndex(indice);
    m_ui->lstRecords->selectionModel()->select(indice, QItemSelectionModel::ClearAndSelect);
    m_ui->lstRecords->scrollTo(indice);
}

void TfrmRiepStraordinari::btnTrovaClick()
{
    const Riepilogo &r = m_righe->Dati();
    if (r.Trovate() == 0) {
        Messaggi::Semplice(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        return;
    }
    int selezionata = RigaSelezionata();
    // With nothing selected, the search starts from row 0, which is also selected so that the
    // start point shows.
    if (selezionata < 0) {
        selezionata = 0;
        Seleziona(0);
    }
    // Each line is written into one reused buffer and tested as bytes: a press builds no text.
    std::array<char, LunghezzaMassimaRigaLavoro> riga {};
    // ScriviRiga writes line i into the one buffer, sized by LunghezzaMassimaRigaLavoro, and
    // AgoTrova::In gets the buffer start and what ScriviRiga returns, so no QString is made for
    // each line.
    const int trovata = TrovaInLista(r.Trovate(), selezionata, m_ui->txtTrova->text(), Ricordato(),
        [&r, &riga](
            const AgoTrova &ago, int i) { return ago.In(riga.data(), r.ScriviRiga(i, riga.data())); });
    // A negative result means no match; the selection then stays where it was.
    if (trovata >= 0)
        Seleziona(trovata);
}

void TfrmRiepStraordinari::keyPressEvent(QKeyEvent *event)
{
    // Only "Esci" and the window's close button close the summary.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key without passing it on keeps QDialog from rejecting the window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmRiepStraordinari::done(int r)
{
    // done can be reached more than once; the flag empties the model and emits chiusa only the
    // first time, while the base done runs every time.
    if (!m_chiusa) {
        m_chiusa = true;
        // Swapping in an empty summary frees the lines as soon as the window closes, before the
        // dialog itself is destroyed.
        m_righe->Imposta({});
        emit chiusa();
    }
    QDialog::done(r);
}
