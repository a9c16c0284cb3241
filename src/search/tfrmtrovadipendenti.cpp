#include "search/tfrmtrovadipendenti.h"

#include "archive/archiviodipendenti.h"
#include "common/avanzamento.h"
#include "common/testo.h"
#include "common/trovainlista.h"
#include "export/menuesportazione.h"
#include "print/report.h"
#include "print/stampareport.h"
#include "print/stampeelenco.h"
#include "search/filtriricerca.h"
#include "search/modellorisultati.h"
#include "search/ricercaschede.h"
#include "search/tabellaschede.h"
#include "services/accessibilita.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "services/pulsanti.h"
#include "services/sfondo.h"
#include "ui_tfrmtrovadipendenti.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

bool TastoInvio(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int tasto = static_cast<QKeyEvent *>(event)->key();
    return tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
}

// The search's progress on a bar that appears once the pass has run for `ritardoMs`. The pass
// holds the event loop, so the bar is painted at once; the pass calls at most every 50 ms.
class BarraRicerca final : public Avanzamento
{
public:
    BarraRicerca(QProgressBar *barra, int ritardoMs) : m_barra(barra), m_ritardoMs(ritardoMs)
    {
        m_orologio.start();
    }

    void Avanza(qint64 n, qint64 totale) override
    {
        if (m_orologio.elapsed() < m_ritardoMs || totale <= 0)
            return;
        // Record counts are ints: the bar takes them as they are.
        m_barra->setRange(0, int(totale));
        m_barra->setValue(int(n));
        if (m_barra->isHidden()) {
            m_barra->raise();
            m_barra->show();
        }
        m_barra->repaint();
    }

    bool Annullato() const override { return false; }

private:
    QProgressBar *m_barra;
    int m_ritardoMs;
    QElapsedTimer m_orologio;
};

} // namespace

TfrmTrovaDipendenti::TfrmTrovaDipendenti(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::TfrmTrovaDipendenti>()), m_modello(new ModelloRisultati(this))
{
    m_ui->setupUi(this);
    // Over the wait notice, which stays as it is beneath.
    m_avanzamento = new QProgressBar(m_ui->lblAttendere->parentWidget());
    m_avanzamento->setObjectName(u"barAvanzamento"_s);
    m_avanzamento->setGeometry(m_ui->lblAttendere->geometry());
    m_avanzamento->setAlignment(Qt::AlignCenter);
    m_avanzamento->setFormat(u"Lettura delle schede: %v di %m"_s);
    m_avanzamento->setAccessibleName(m_ui->lblAttendere->text());
    m_avanzamento->hide();
    ImpostaSfondoSfumato(this);
    InvioSoloSulPulsante(this);
    setFixedSize(862, 560);
    ImpostaFormati();

    m_filtri = {m_ui->txtDipendente, m_ui->txtDataNasc, m_ui->txtCittadinanza, m_ui->txtLuogoNasc,
        m_ui->txtCodFisc, m_ui->txtDisponibilita, m_ui->txtQualifica, m_ui->txtReparto, m_ui->txtMansioni,
        m_ui->txtNote};
    m_evidenze = {m_ui->effCampo01, m_ui->effCampo02, m_ui->effCampo09, m_ui->effCampo10, m_ui->effCampo05,
        m_ui->effCampo06, m_ui->effCampo07, m_ui->effCampo08, m_ui->effCampo03, m_ui->effCampo04};
    for (QLineEdit *filtro : m_filtri)
        filtro->installEventFilter(this);

    QListView *lista = m_ui->lstRecords;
    lista->setModel(m_modello);
    // Every line has the same height and width: the view lays out a whole archive at once.
    lista->setUniformItemSizes(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lista->viewport()->installEventFilter(this);
    lista->installEventFilter(this);
    Accessibilita::UnaFermata(lista);

    // No button is the dialog's default: Enter belongs to the field chains. A focused button
    // takes Enter as a press.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->installEventFilter(this);
    m_ui->txtTrova->installEventFilter(this);

    connect(m_ui->btnCerca, &QPushButton::clicked, this, &TfrmTrovaDipendenti::btnCercaClick);
    connect(m_ui->btnTrova, &QPushButton::clicked, this, &TfrmTrovaDipendenti::btnTrovaClick);
    connect(m_ui->btnStampa, &QPushButton::clicked, this, &TfrmTrovaDipendenti::btnStampaClick);
    connect(m_ui->btnAnnulla, &QPushButton::clicked, this, [this] { Chiudi(QDialog::Rejected); });
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, [this] { Chiudi(QDialog::Rejected); });

    // Export and copy of the list, taken from the records at the positions the lines remember.
    MenuEsportazione::Installa(lista, [this] {
        ArchivioDipendenti archivio;
        return EsportazioneRicerca(m_modello->Elenco(), archivio);
    });
}

TfrmTrovaDipendenti::~TfrmTrovaDipendenti() = default;

void TfrmTrovaDipendenti::ImpostaMarcatore(const QString &marcatore)
{
    m_ui->lblMemory->setText(marcatore);
}

QString TfrmTrovaDipendenti::Marcatore() const
{
    return m_ui->lblMemory->text();
}

QStringList TfrmTrovaDipendenti::RigheElenco() const
{
    return m_modello->Elenco().Righe();
}

void TfrmTrovaDipendenti::btnStampaClick()
{
    // The whole list in list order, without the count line; the screen stays as it is.
    try {
        StampaReport::PreparaEStampa(this, [this](Avanzamento *avanzamento) {
            return StampeElenco::Ricerca(RigheElenco(), QDateTime::currentDateTime(), avanzamento);
        });
    } catch (const ErroreReport &e) {
        Messaggi::Semplice(this, e.Testo());
    }
}

void TfrmTrovaDipendenti::reject()
{
    // Closed only by its own buttons: Escape and the window manager's close do nothing.
}

void TfrmTrovaDipendenti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window system shows the screen again when the program comes back from being
    // minimized; that is no new opening and must not lose the selection or the find text.
    if (event->spontaneous())
        return;
    CentraSulloSchermo(this);
    m_ultimaRicerca.clear();
    if (m_modello->rowCount() > 0)
        m_ui->lstRecords->setCurrentIndex(m_modello->index(0));
    m_ui->txtTrova->clear();
    if (!m_ui->panAvvio->isHidden())
        m_ui->txtDipendente->setFocus();
}

bool TfrmTrovaDipendenti::eventFilter(QObject *watched, QEvent *event)
{
    for (size_t i = 0; i < m_filtri.size(); ++i) {
        if (watched != m_filtri[i])
            continue;
        if (event->type() == QEvent::FocusIn)
            m_evidenze[i]->show();
        else if (event->type() == QEvent::FocusOut)
            m_evidenze[i]->hide();
        else if (TastoInvio(event)) {
            m_filtri[(i + 1) % m_filtri.size()]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

    if (watched == m_ui->btnCerca && event->type() == QEvent::MouseButtonPress) {
        btnCercaMouseDown();
    } else if (auto *pulsante = qobject_cast<QPushButton *>(watched); pulsante && TastoInvio(event)) {
        pulsante->click();
        return true;
    } else if (watched == m_ui->txtTrova && TastoInvio(event)) {
        m_ui->btnTrova->setFocus(Qt::OtherFocusReason);
        return true;
    } else if (watched == m_ui->lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lstRecordsDblClick();
        return true;
    } else if (watched == m_ui->lstRecords && TastoInvio(event)) {
        // From the keyboard, Enter opens the selected line as a double-click does.
        lstRecordsDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmTrovaDipendenti::btnCercaMouseDown()
{
    m_ui->lblAttendere->show();
    // The search holds the event loop: paint the notice now.
    m_ui->lblAttendere->repaint();
}

void TfrmTrovaDipendenti::btnCercaClick()
{
    std::array<QString, FiltriRicerca::Numero> testi;
    for (size_t i = 0; i < testi.size(); ++i)
        testi[i] = m_filtri[i]->text();
    const FiltriRicerca filtri(testi);
    m_ui->lblConta->setText(QString::number(filtri.NumeroRichiesti()));

    m_modello->Svuota();
    ArchivioDipendenti archivio;
    BarraRicerca barra(m_avanzamento, m_ritardoAvanzamento);
    std::optional<ElencoRisultati> elenco = CercaSchede(archivio, filtri, &barra);
    m_avanzamento->hide();
    if (!elenco) {
        Messaggi::Semplice(this, Messaggi::ErroreAccessoArchivio());
        return;
    }
    m_modello->Imposta(std::move(*elenco));
    m_ui->lblTrovate->setText(
        u"Il presente riepilogo contiene "_s + QString::number(m_modello->rowCount()) + u" schede"_s);

    m_ui->panContainer->show();
    m_ui->panAvvio->hide();
    m_ui->txtTrova->clear();
    m_ui->txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmTrovaDipendenti::btnTrovaClick()
{
    QListView *lista = m_ui->lstRecords;
    if (m_modello->rowCount() == 0) {
        Messaggi::Semplice(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        return;
    }
    QModelIndex selezionata = lista->selectionModel()->selectedIndexes().value(0);
    if (!selezionata.isValid()) {
        selezionata = m_modello->index(0);
        lista->setCurrentIndex(selezionata);
    }
    // Tested on the lines as stored: a press builds no text per line.
    const ElencoRisultati &elenco = m_modello->Elenco();
    const int trovata
        = TrovaNelGiro(elenco.Numero(), selezionata.row(), m_ui->txtTrova->text(), m_ultimaRicerca,
            [&elenco](const AgoTrova &ago, int primo) { return elenco.PrimaCheContiene(ago, primo); });
    if (trovata >= 0) {
        const QModelIndex indice = m_modello->index(trovata);
        lista->setCurrentIndex(indice);
        lista->scrollTo(indice);
    }
}

void TfrmTrovaDipendenti::lstRecordsDblClick()
{
    const QModelIndex selezionata = m_ui->lstRecords->selectionModel()->selectedIndexes().value(0);
    const QString marcatore = Trim(m_ui->lblMemory->text());
    const bool perScheda = marcatore == MarcatoreDipendenti();
    const bool perRiepilogo = marcatore == MarcatoreRiepStraordinari();
    if (selezionata.isValid() && (perScheda || perRiepilogo)) {
        const ElencoRisultati &elenco = m_modello->Elenco();
        ArchivioDipendenti archivio;
        // Any failure ends silently: the screen closes and the caller gets nothing.
        if (std::optional<SchedaRitrovata> r
            = RitrovaScheda(archivio, elenco.Posizione(selezionata.row()), elenco.Riga(selezionata.row()))) {
            if (perScheda)
                emit schedaScelta(r->posizione, r->scheda);
            else
                emit codiceFiscaleScelto(Trim(r->scheda.CodFisc));
        }
    }
    Chiudi(QDialog::Accepted);
}

void TfrmTrovaDipendenti::Chiudi(int risultato)
{
    m_modello->Svuota();
    m_ui->lblAttendere->hide();
    done(risultato);
}
