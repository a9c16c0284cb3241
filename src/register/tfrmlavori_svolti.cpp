/*
 * Runs the worker register dialog over one register file. Each show the program asks for reloads
 * the list from the file that RegistroLavori::PercorsoPer names for the codice fiscale, and keeps
 * that path in the hidden lblFile; every later read, save and export goes through that path. The
 * edit panel replaces the list, and the hidden lblPosizione holds the entry number being edited:
 * empty makes Salva append, a number makes it rewrite that entry. Saves do not refresh the list,
 * so printing and finding work on the lines loaded at show time.
 */
#include "register/tfrmlavori_svolti.h"

#include "common/datatesto.h"
#include "common/tasti.h"
#include "common/testo.h"
#include "common/trovainlista.h"
#include "export/menuesportazione.h"
#include "print/report.h"
#include "print/stampareport.h"
#include "print/stampeelenco.h"
#include "register/registrolavori.h"
#include "register/tabellaregistro.h"
#include "services/accessibilita.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "services/pulsanti.h"
#include "summary/avvisolimite.h"
#include "ui_tfrmlavori_svolti.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// List lines are wider than the list so that the longest entry line can be scrolled into view.
constexpr int kLarghezzaRighe = 1600;

QString Paragrafi(const QString &primo, const QString &secondo)
{
    // Joins two message paragraphs with a blank line between them.
    return primo + u"\n\r\n\r"_s + secondo;
}

bool TastoInvio(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

TfrmLavori_Svolti::TfrmLavori_Svolti(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::TfrmLavori_Svolti>())
{
    m_ui->setupUi(this);
    InvioSoloSulPulsante(this);
    setFixedSize(863, 616);
    ImpostaFormati();

    // The lengths are the widths of the list line's columns (activity 46, date 10, place 28, time
    // 26), none above its field's capacity in the record, so a value typed here shows whole in the
    // list line.
    m_ui->txtData->setMaxLength(10);
    m_ui->txtAttivita->setMaxLength(46);
    m_ui->txtLuogo->setMaxLength(28);
    m_ui->txtOrario->setMaxLength(26);
    m_ui->txtTotOre->setMaxLength(3);
    // The key rule keeps typed letters out; this keeps out pasted and dropped ones too, since the
    // summary adds these hours up. Hours already stored otherwise still show and can be edited.
    m_ui->txtTotOre->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_ui->txtTotOre));

    // The edit panel starts hidden; lblPosizione and lblFile are never shown and only carry state
    // between the handlers.
    m_ui->panCosti->hide();
    m_ui->lblPosizione->hide();
    m_ui->lblFile->hide();

    // The filter sees key presses of the find field and the five entry fields; eventFilter turns
    // Enter there into moving focus.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->txtTrova), static_cast<QWidget *>(m_ui->txtData),
             static_cast<QWidget *>(m_ui->txtAttivita), static_cast<QWidget *>(m_ui->txtLuogo),
             static_cast<QWidget *>(m_ui->txtOrario), static_cast<QWidget *>(m_ui->txtTotOre)})
        w->installEventFilter(this);

    connect(m_ui->btnAggiungi, &QPushButton::clicked, this, &TfrmLavori_Svolti::btnAggiungiClick);
    connect(m_ui->btnModifica, &QPushButton::clicked, this, &TfrmLavori_Svolti::btnModificaClick);
    connect(m_ui->btnSalva, &QPushButton::clicked, this, &TfrmLavori_Svolti::btnSalvaClick);
    connect(m_ui->btnTrova, &QPushButton::clicked, this, &TfrmLavori_Svolti::btnTrovaClick);
    connect(m_ui->btnStampa, &QPushButton::clicked, this, &TfrmLavori_Svolti::btnStampaClick);
    connect(m_ui->impOggi, &QToolButton::clicked, this, &TfrmLavori_Svolti::impOggiClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmLavori_Svolti::btnChiudiClick);
    // Both buttons close the dialog, the only ways out since reject() ignores Escape.
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &TfrmLavori_Svolti::btnChiudiClick);

    Accessibilita::UnaFermata(m_ui->lstRecords);

    // Export and copy of the list, taken from the register file as it is stored.
    MenuEsportazione::Installa(
        m_ui->lstRecords, [this] { return EsportazioneRegistro(m_ui->lblFile->text(), m_codiceFiscale); });
}

TfrmLavori_Svolti::~TfrmLavori_Svolti() = default;

void TfrmLavori_Svolti::ImpostaLavoratore(const QString &nome, const QString &codiceFiscale)
{
    m_nome = Trim(nome);
    m_codiceFiscale = Trim(codiceFiscale);
}

void TfrmLavori_Svolti::reject() { }

void TfrmLavori_Svolti::done(int r)
{
    // Every close goes through done(), so the list is emptied on any exit before exec() returns.
    m_ui->lstRecords->clear();
    QDialog::done(r);
}

void TfrmLavori_Svolti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; it must not reload the list, which would drop the selection and the remembered
    // search.
    if (event->spontaneous())
        return;
    CentraSulloSchermo(this);
    FormShow();
}

void TfrmLavori_Svolti::FormShow()
{
    // Each showing starts with no remembered search text.
    m_ricordato.clear();
    m_ui->txtTrova->clear();
    Accessibilita::MostraTesto(m_ui->lblTotale, u"0"_s);
    m_ui->lblTitolo->setText(u"Registro prestazioni lavorative di "_s + m_nome);

    QListWidget *lista = m_ui->lstRecords;
    lista->clear();
    bool letto = false;
    // PercorsoPer also creates the register folder; when it returns nothing (a code that cannot
    // name a file, or a folder that cannot be made), lblFile is not set and the load counts as
    // failed.
    if (const auto percorso = RegistroLavori::PercorsoPer(m_codiceFiscale)) {
        m_ui->lblFile->setText(*percorso);
        RegistroLavori registro(*percorso);
        if (const auto voci = registro.LeggiTutte()) {
            // Each line is the font height plus 4 pixels tall and kLarghezzaRighe wide, so the
            // list scrolls sideways to the end of long lines.
            const int altezza = lista->fontMetrics().height() + 4;
            for (const RegistroLavori::Voce &v : *voci) {
                // An entry without a date is not a performance anyone registered here.
                if (Trim(v.scheda.Data).isEmpty())
                    continue;
                auto *riga = new QListWidgetItem(RigaLavoro(v.scheda), lista);
                riga->setForeground(Qt::black);
                riga->setSizeHint(QSize(kLarghezzaRighe, altezza));
            }
            // Set even when every entry was skipped: a readable register with no dated entries is
            // simply empty.
            letto = true;
        }
    }
    // The total counts the listed lines, so dateless entries are left out.
    Accessibilita::MostraTesto(m_ui->lblTotale, QString::number(lista->count()));
    lista->clearSelection();
    m_ui->txtTrova->setFocus(Qt::OtherFocusReason);

    // An unreadable register must not pass for an empty one. The box waits until the window is
    // on screen, so that the user sees which window it belongs to.
    if (!letto)
        QTimer::singleShot(0, this, &TfrmLavori_Svolti::SegnalaErroreAccesso);
}

void TfrmLavori_Svolti::SegnalaErroreAccesso()
{
    Messaggi::Errore(this, Messaggi::ErroreAccessoArchivio());
}

void TfrmLavori_Svolti::MostraPannelloModifica()
{
    m_ui->panCosti->show();
    // The panel takes the list container's place; no method of this dialog shows the container
    // again.
    m_ui->panContainer->hide();
    m_ui->txtData->setFocus(Qt::OtherFocusReason);
}

void TfrmLavori_Svolti::btnAggiungiClick()
{
    m_ui->txtData->clear();
    m_ui->txtAttivita->clear();
    m_ui->txtLuogo->clear();
    m_ui->txtOrario->clear();
    m_ui->txtTotOre->clear();
    // Clearing the position is what makes the next Salva append a new entry rather than rewrite
    // the one edited before.
    m_ui->lblPosizione->clear();
    MostraPannelloModifica();
}

void TfrmLavori_Svolti::btnModificaClick()
{
    QListWidget *lista = m_ui->lstRecords;
    if (lista->count() == 0) {
        Messaggi::Informazione(this, u"Modifica non applicabile: la lista non contiene nessuna voce."_s);
        return;
    }
    const QList<QListWidgetItem *> scelte = lista->selectedItems();
    if (scelte.isEmpty()) {
        Messaggi::Avviso(this,
            u"Attenzione: selezionare una voce dall'elenco prima di premere il "
            u"pulsante di modifica."_s);
        return;
    }
    // The selection is matched back to the file by its trimmed line text, since list rows skip
    // dateless entries and so do not line up with entry numbers.
    const QString cercata = Trim(scelte.first()->text());

    // The file is read afresh, as another copy of the program sharing the folder may have written
    // it since the list was loaded.
    RegistroLavori registro(m_ui->lblFile->text());
    const auto voci = registro.LeggiTutte();
    if (!voci) {
        SegnalaErroreAccesso();
        return;
    }
    // Equal lines: the last of them in the file is the one changed.
    const RegistroLavori::Voce *trovata = nullptr;
    for (const RegistroLavori::Voce &v : *voci) {
        if (Trim(RigaLavoro(v.scheda)) == cercata)
            trovata = &v;
    }
    if (!trovata) {
        // The file changed behind the window: there is no entry left to change.
        SegnalaErroreAccesso();
        return;
    }
    m_ui->txtData->setText(trovata->scheda.Data);
    m_ui->txtAttivita->setText(trovata->scheda.Attivita);
    m_ui->txtLuogo->setText(trovata->scheda.Luogo);
    m_ui->txtOrario->setText(trovata->scheda.Orario);
    m_ui->txtTotOre->setText(trovata->scheda.TotOre);
    // The entry number in lblPosizione makes the next Salva rewrite this entry in place.
    m_ui->lblPosizione->setText(QString::number(trovata->numero));
    MostraPannelloModifica();
}

void TfrmLavori_Svolti::btnSalvaClick()
{
    const QString data = Trim(m_ui->txtData->text());
    const auto avviso = [this](QLineEdit *campo, const QString &testo) {
        Messaggi::Avviso(this, testo);
        campo->setFocus(Qt::OtherFocusReason);
    };
    if (data.isEmpty()) {
        avviso(m_ui->txtData,
            u"Attenzione: per salvare la scheda è necessario indicare la data in cui la "
            u"prestazione è stata svolta."_s);
        return;
    }
    // The date must be one LeggiData accepts, yet it is stored as typed and trimmed, not
    // rewritten.
    if (!LeggiData(data)) {
        Messaggi::Semplice(this,
            Paragrafi(u"Attenzione: la data "_s + data + u" non è riconosciuta."_s,
                u"Per poter salvare la scheda è necessario indicare una data "
                u"valida nel formato gg/mm/aaaa."_s));
        m_ui->txtData->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Trim(m_ui->txtAttivita->text()).isEmpty()) {
        avviso(m_ui->txtAttivita,
            u"Attenzione: per salvare la scheda è necessario indicare la tipologia di "
            u"prestazione svolta."_s);
        return;
    }
    if (Trim(m_ui->txtLuogo->text()).isEmpty()) {
        avviso(m_ui->txtLuogo,
            u"Attenzione: per salvare la scheda è necessario indicare il luogo in cui la "
            u"prestazione è stata svolta."_s);
        return;
    }
    if (Trim(m_ui->txtOrario->text()).isEmpty()) {
        avviso(m_ui->txtOrario,
            u"Attenzione: per salvare la scheda è necessario indicare l'orario in cui la "
            u"prestazione è stata svolta."_s);
        return;
    }
    if (Trim(m_ui->txtTotOre->text()).isEmpty()) {
        avviso(m_ui->txtTotOre,
            u"Attenzione: per salvare la scheda è necessario indicare la durata totale "
            u"in ore della prestazione svolta."_s);
        return;
    }

    TSchedaLavoro scheda;
    scheda.Data = data;
    scheda.Attivita = Trim(m_ui->txtAttivita->text());
    scheda.Luogo = Trim(m_ui->txtLuogo->text());
    scheda.Orario = Trim(m_ui->txtOrario->text());
    scheda.TotOre = Trim(m_ui->txtTotOre->text());

    RegistroLavori registro(m_ui->lblFile->text());
    // The days of work before the save, to tell whether it brings the worker near the limit.
    const AvvisoLimite limite(m_ui->lblFile->text());
    // A number here comes from Modifica or from an earlier append; text that does not parse, or a
    // rewrite RegistroLavori refuses (an entry past the end), falls through to the access error
    // below.
    const QString posizione = Trim(m_ui->lblPosizione->text());
    if (!posizione.isEmpty()) {
        bool numero = false;
        const int n = posizione.toInt(&numero);
        if (numero && registro.Riscrivi(n, scheda)) {
            Messaggi::Informazione(this,
                u"Le modifiche apportate alla scheda corrente sono state salvate in "
                u"archivio."_s);
            AvvisaLimite(limite.DopoSalvataggio(scheda.Data));
            return;
        }
    } else if (const auto n = registro.Aggiungi(scheda)) {
        // From now on "Salva" rewrites this same entry.
        m_ui->lblPosizione->setText(QString::number(*n));
        Messaggi::Informazione(this, u"La scheda corrente è stata inserita in archivio."_s);
        AvvisaLimite(limite.DopoSalvataggio(scheda.Data));
        return;
    }
    // Every failed write ends here; the fields keep their text, so the save can be tried again.
    Messaggi::Avviso(this, Messaggi::ErroreAccessoArchivio());
}

void TfrmLavori_Svolti::AvvisaLimite(const QString &avviso)
{
    if (!avviso.isEmpty())
        Messaggi::Avviso(this, avviso);
}

void TfrmLavori_Svolti::btnTrovaClick()
{
    QListWidget *lista = m_ui->lstRecords;
    if (lista->count() == 0) {
        Messaggi::Semplice(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        return;
    }
    const QList<QListWidgetItem *> scelte = lista->selectedItems();
    int selezionata = scelte.isEmpty() ? -1 : lista->row(scelte.first());
    // With nothing selected the search starts from the first row, which is made current too.
    if (selezionata < 0) {
        selezionata = 0;
        lista->setCurrentRow(0);
    }
    // Each item's own text is tested as it is: a press copies no line.
    const int trovata = TrovaInLista(lista->count(), selezionata, m_ui->txtTrova->text(), m_ricordato,
        [lista](const AgoTrova &ago, int i) { return ago.In(lista->item(i)->text()); });
    // A negative result means no match, and the current row stays where it is.
    if (trovata >= 0) {
        lista->setCurrentRow(trovata);
        lista->scrollToItem(lista->item(trovata));
    }
}

QStringList TfrmLavori_Svolti::RigheElenco() const
{
    QStringList righe;
    const QListWidget *lista = m_ui->lstRecords;
    righe.reserve(lista->count());
    for (int i = 0; i < lista->count(); ++i)
        righe.append(lista->item(i)->text());
    return righe;
}

void TfrmLavori_Svolti::btnStampaClick()
{
    // The list as loaded when the window was shown, empty or not; no question is asked.
    try {
        StampaReport::PreparaEStampa(this, [this](Avanzamento *avanzamento) {
            return StampeElenco::Registro(
                m_nome, RigheElenco(), m_ui->lblTotale->text(), QDateTime::currentDateTime(), avanzamento);
        });
    } catch (const ErroreReport &e) {
        // A report failure arrives as ErroreReport and is shown as a plain message.
        Messaggi::Semplice(this, e.Testo());
    }
}

void TfrmLavori_Svolti::impOggiClick()
{
    // Fills in today's date in the form ScriviData writes.
    m_ui->txtData->setText(ScriviData(QDate::currentDate()));
}

void TfrmLavori_Svolti::btnChiudiClick()
{
    done(QDialog::Rejected);
}

bool TfrmLavori_Svolti::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes on to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *k = static_cast<QKeyEvent *>(event);

    // In the find field Enter only moves focus to the find button and is consumed; every other key
    // reaches the field unchanged.
    if (watched == m_ui->txtTrova) {
        if (TastoInvio(k)) {
            m_ui->btnTrova->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }

    // Enter walks the five fields round and round.
    QWidget *prossimo = nullptr;
    if (watched == m_ui->txtData)
        prossimo = m_ui->txtAttivita;
    else if (watched == m_ui->txtAttivita)
        prossimo = m_ui->txtLuogo;
    else if (watched == m_ui->txtLuogo)
        prossimo = m_ui->txtOrario;
    else if (watched == m_ui->txtOrario)
        prossimo = m_ui->txtTotOre;
    else if (watched == m_ui->txtTotOre)
        prossimo = m_ui->txtData;
    else
        return QDialog::eventFilter(watched, event);

    // Enter is consumed after moving focus, so neither the field nor the dialog sees it, and no
    // default button is pressed.
    if (TastoInvio(k)) {
        prossimo->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == m_ui->txtTotOre)
        return !TastoSoloCifre(k); // the hours take whole numbers only
    return false;
}
