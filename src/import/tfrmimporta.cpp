/*
 * Runs the import dialog: it reads one sheet of a spreadsheet, lets the user choose which field of
 * a worker record (schede) or of a register entry (prestazioni) each column fills, and previews
 * every row with its state before writing. The first show queues Carica. Carica lists the sheets
 * and calls LeggiFoglio, which reads the sheet, takes the automatic mapping and reads once what is
 * already stored so that duplicates can be found. RiempiColonne then builds one field combo per
 * column, and Esamina recomputes every row into ModelloAnteprima. Changing a combo or the checkbox
 * recomputes the preview and summary, and btnImportaClick writes once and then locks the dialog.
 */
#include "import/tfrmimporta.h"

#include "archive/archiviodipendenti.h"
#include "services/accessibilita.h"
#include "services/dialoghifile.h"
#include "services/dialogoavanzamento.h"
#include "services/messaggi.h"
#include "ui_tfrmimporta.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;
using Importazione::Stato;

// The rows of the preview: the row's number, its state, its reasons and the values as they would
// be stored, one column for each field that a column of the sheet fills.
class ModelloAnteprima final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces all three lists inside one reset so the view drops every cached row; the lists must
    // run parallel, with one entry of `valori` per row of `esiti`, each holding one value per name
    // in `campi`, as Esamina builds them.
    void Imposta(QStringList campi, QList<Importazione::Esito> esiti, QList<QStringList> valori)
    {
        beginResetModel();
        m_campi = std::move(campi);
        m_esiti = std::move(esiti);
        m_valori = std::move(valori);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_esiti.size());
    }
    // Three fixed columns (number, state, reasons) plus one per used field: two mapped fields give
    // five columns.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(3 + m_campi.size());
    }

    // Column 0 is the sheet row number, 1 the state text and 2 the reasons joined by "; ". From
    // column 3 on, the index is shifted by three into the row's values, so column 4 shows the
    // second used field.
    QString Cella(int riga, int colonna) const
    {
        const Importazione::Esito &e = m_esiti.at(riga);
        switch (colonna) {
        case 0:
            return QString::number(e.riga);
        case 1:
            return e.TestoStato();
        case 2:
            return e.Motivi().join(u"; "_s);
        default:
            return m_valori.at(riga).at(colonna - 3);
        }
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_esiti.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return Cella(index.row(), index.column());
        // A screen reader gets the whole row as "header: value" pairs, e.g. "Riga: 12, Stato: …,
        // Motivi: …", one for every column.
        case Qt::AccessibleTextRole: {
            QStringList t;
            for (int c = 0; c < columnCount(); ++c)
                t.append(headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() + u": "_s
                    + Cella(index.row(), c));
            return t.join(u", "_s);
        }
        // Rows to import keep the view's own background, while the other states get a light tint;
        // the final return covers a value outside the four cases.
        case Qt::BackgroundRole:
            switch (m_esiti.at(index.row()).stato) {
            case Stato::Errore:
                return QColor(255, 214, 214);
            case Stato::Avviso:
                return QColor(255, 243, 196);
            case Stato::Duplicato:
                return QColor(228, 228, 228);
            case Stato::DaImportare:
                return {};
            }
            return {};
        // Only tinted rows get black text, so it stays readable on the light backgrounds above
        // even when the palette's text colour is light.
        case Qt::ForegroundRole:
            return m_esiti.at(index.row()).stato == Stato::DaImportare ? QVariant()
                                                                       : QVariant(QColor(Qt::black));
        case Qt::TextAlignmentRole:
            return index.column() == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        if (section == 0)
            return u"Riga"_s;
        if (section == 1)
            return u"Stato"_s;
        if (section == 2)
            return u"Motivi"_s;
        // value() yields an empty string for a section past the field names instead of failing.
        return m_campi.value(section - 3);
    }

private:
    QStringList m_campi;
    QList<Importazione::Esito> m_esiti;
    QList<QStringList> m_valori;
};

// The checkbox means something different per type: for schede it also writes codes already in the
// archive or repeated in the file, and for prestazioni it also writes codes that no scheda
// carries.
TfrmImporta::TfrmImporta(Tipo tipo, const QString &percorso, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmImporta>()), m_modello(new ModelloAnteprima(this)),
      m_tipo(tipo), m_percorso(percorso)
{
    m_ui->setupUi(this);
    setObjectName(u"TfrmImporta"_s);
    const bool schede = m_tipo == Tipo::Schede;
    setWindowTitle(
        schede ? u" Orvalda - Importazione delle schede"_s : u" Orvalda - Importazione delle prestazioni"_s);
    m_ui->lblTitolo->setText(schede ? u"Importazione delle schede dei lavoratori"_s
                                    : u"Importazione delle prestazioni nei registri"_s);
    m_ui->chkComunque->setText(schede
            ? u"importa comunque (anche le schede il cui codice fiscale è già in archivio o più volte nel file)"_s
            : u"importa anche senza scheda (le prestazioni di un codice fiscale che nessuna scheda porta)"_s);
    m_ui->lblFile->setText(u"File: "_s + QDir::toNativeSeparators(m_percorso));
    m_ui->lblFile->setAccessibleName(u"File"_s);
    m_ui->cboFoglio->setAccessibleName(u"Foglio"_s);
    m_ui->tblColonne->setAccessibleName(u"Colonne del foglio e campi in cui vanno"_s);
    m_ui->tblAnteprima->setAccessibleName(u"Anteprima"_s);
    m_ui->lblRiepilogo->setAccessibleName(u"Riepilogo"_s);
    m_ui->txtRapporto->setAccessibleName(u"Rapporto"_s);
    m_ui->btnImporta->setAccessibleName(u"Importa"_s);
    m_ui->btnSalvaRapporto->setAccessibleName(u"Salva rapporto"_s);
    m_ui->btnChiudi->setAccessibleName(u"Chiudi"_s);
    // Stays disabled until AggiornaRiepilogo finds at least one row to write.
    m_ui->btnImporta->setEnabled(false);

    // One row per sheet column: its letter, its header text and a combo of the field it fills.
    m_ui->tblColonne->setColumnCount(3);
    m_ui->tblColonne->setHorizontalHeaderLabels({u"Colonna"_s, u"Intestazione"_s, u"Campo"_s});
    m_ui->tblColonne->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_ui->tblAnteprima->setModel(m_modello);
    m_ui->tblAnteprima->horizontalHeader()->setDefaultSectionSize(130);
    m_ui->splDivisore->setStretchFactor(1, 1);
    m_ui->splDivisore->setSizes({400, 800});

    // activated fires only on a user's choice, so filling the combo in Carica reads nothing by
    // itself; Carica calls LeggiFoglio(0) directly.
    connect(m_ui->cboFoglio, &QComboBox::activated, this, &TfrmImporta::LeggiFoglio);
    connect(m_ui->chkComunque, &QCheckBox::toggled, this, &TfrmImporta::AggiornaRiepilogo);
    connect(m_ui->btnImporta, &QPushButton::clicked, this, &TfrmImporta::btnImportaClick);
    connect(m_ui->btnSalvaRapporto, &QPushButton::clicked, this, &TfrmImporta::btnSalvaRapportoClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    setWindowState(Qt::WindowMaximized);
}

TfrmImporta::~TfrmImporta() = default;

// The read is queued on a zero timer so the dialog is painted before the possibly long read and
// its progress dialog; m_caricato keeps a second show from reloading.
void TfrmImporta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_caricato) {
        m_caricato = true;
        QTimer::singleShot(0, this, &TfrmImporta::Carica);
    }
}

void TfrmImporta::Carica()
{
    // Set here too, so a direct call also stops a later show from loading the file again.
    m_caricato = true;
    QString errore;
    const QStringList fogli = LettoreFoglio::Fogli(m_percorso, &errore);
    if (!errore.isEmpty()) {
        Fallito(errore);
        return;
    }
    m_ui->cboFoglio->clear();
    m_ui->cboFoglio->addItems(fogli);
    // A single sheet (always the case for CSV) leaves nothing to choose.
    m_ui->cboFoglio->setEnabled(fogli.size() > 1);
    LeggiFoglio(0);
}

// Clears the way to importing, shows the reason in the summary label and also in a warning box.
void TfrmImporta::Fallito(const QString &motivo)
{
    m_ui->btnImporta->setEnabled(false);
    Accessibilita::MostraTesto(m_ui->lblRiepilogo, motivo);
    Messaggi::Avviso(this, u"Attenzione: "_s + motivo);
}

// Everything from the previous sheet is cleared first, so any failure below leaves an empty
// preview and m_rigaIntestazione at -1, which makes AggiornaRiepilogo do nothing and keeps Import
// disabled.
void TfrmImporta::LeggiFoglio(int indice)
{
    m_schede.clear();
    m_prestazioni.clear();
    m_campi.clear();
    m_intestazioni.clear();
    m_rigaIntestazione = -1;
    m_modello->Imposta({}, {}, {});
    m_ui->tblColonne->setRowCount(0);
    {
        // The scope destroys the progress dialog before any message box opens.
        DialogoAvanzamento avanzamento(this, u"Lettura del file in corso..."_s);
        m_foglio = LettoreFoglio::Leggi(m_percorso, indice, &avanzamento);
        avanzamento.Chiudi();
    }
    if (!m_foglio.Letto()) {
        // A read the user cancelled is only noted in the label, with no warning box.
        if (m_foglio.annullato)
            Accessibilita::MostraTesto(m_ui->lblRiepilogo, m_foglio.errore);
        else
            Fallito(m_foglio.errore);
        return;
    }
    QString errore;
    if (m_tipo == Tipo::Schede) {
        const ImportaSchede::Mappatura m = ImportaSchede::Mappa(m_foglio);
        m_rigaIntestazione = m.rigaIntestazione;
        m_intestazioni = m.intestazioni;
        m_campi = m.campi;
        errore = m.errore;
    } else {
        const ImportaPrestazioni::Mappatura m = ImportaPrestazioni::Mappa(m_foglio);
        m_rigaIntestazione = m.rigaIntestazione;
        m_intestazioni = m.intestazioni;
        m_campi = m.campi;
        errore = m.errore;
    }
    if (!errore.isEmpty()) {
        Fallito(errore);
        return;
    }
    // What is already there, read once: the duplicates are found against it.
    if (m_tipo == Tipo::Schede) {
        ArchivioDipendenti archivio;
        const std::optional<QSet<QString>> codici = ImportaSchede::CodiciInArchivio(archivio);
        if (!codici) {
            m_ui->btnImporta->setEnabled(false);
            Messaggi::Errore(this, Messaggi::ErroreAccessoArchivio());
            return;
        }
        m_codici = *codici;
    } else {
        // For prestazioni, a mapping is tried per column with only that column on field 0, the
        // codice fiscale (Esamina puts r.codiceFiscale first in `tutti`). The archive is thus read
        // for every code any column could hold, and remapping later needs no new read: a sheet of
        // 3 columns makes 3 calls to Codici.
        ImportaPrestazioni::Mappatura m;
        m.rigaIntestazione = m_rigaIntestazione;
        m.campi = m_campi;
        // Every code any column could give: the mapping may change.
        QSet<QString> codici;
        for (int c = 0; c < m_campi.size(); ++c) {
            ImportaPrestazioni::Mappatura una = m;
            una.campi = QList<int>(m_campi.size(), -1);
            una.campi[c] = 0;
            codici.unite(ImportaPrestazioni::Codici(m_foglio, una));
        }
        const std::optional<ImportaPrestazioni::Archivio> a
            = ImportaPrestazioni::LeggiArchivio(codici, &errore);
        if (!a) {
            m_ui->btnImporta->setEnabled(false);
            Messaggi::Errore(this, Messaggi::ErroreAccessoArchivio());
            return;
        }
        m_archivio = *a;
    }
    // RiempiColonne needs m_campi and m_intestazioni, and Esamina needs m_codici or m_archivio, so
    // both come last.
    RiempiColonne();
    Esamina();
    m_ui->tblAnteprima->setFocus();
}

void TfrmImporta::RiempiColonne()
{
    const QStringList campi = m_tipo == Tipo::Schede ? [] {
        QStringList n;
        for (int i = 0; i < ImportaSchede::NumeroCampi; ++i)
            n.append(ImportaSchede::NomeCampo(i));
        return n;
    }()
                                                     : ImportaPrestazioni::NomiCampi();
    QTableWidget *t = m_ui->tblColonne;
    // m_campi holds, per sheet column, a field index or -1 for a column not imported.
    t->setRowCount(int(m_campi.size()));
    for (int c = 0; c < m_campi.size(); ++c) {
        QString lettera;
        // Bijective base-26 letters: for c = 27, n = 28 gives 'B' (27 % 26 = 1), then n = 1 gives
        // 'A', so "AB".
        for (int n = c + 1; n > 0; n = (n - 1) / 26)
            lettera.prepend(QChar(u'A' + (n - 1) % 26));
        auto *colonna = new QTableWidgetItem(lettera);
        colonna->setFlags(Qt::ItemIsEnabled);
        t->setItem(c, 0, colonna);
        auto *intestazione = new QTableWidgetItem(m_intestazioni.value(c));
        intestazione->setFlags(Qt::ItemIsEnabled);
        t->setItem(c, 1, intestazione);
        auto *campo = new QComboBox(t);
        campo->setObjectName(u"cboCampo%1"_s.arg(c));
        campo->setAccessibleName(u"Campo della colonna %1 (%2)"_s.arg(lettera, m_intestazioni.value(c)));
        campo->addItem(u"(non importare)"_s);
        campo->addItems(campi);
        // Item 0 is "(non importare)", so field f sits at item f + 1 and -1 lands on item 0.
        campo->setCurrentIndex(m_campi.at(c) + 1);
        // Each lambda captures its own column index, so every combo reports which column changed.
        connect(campo, &QComboBox::currentIndexChanged, this, [this, c](int i) { cboCampoCambiato(c, i); });
        t->setCellWidget(c, 2, campo);
    }
    t->resizeColumnToContents(1);
}

void TfrmImporta::cboCampoCambiato(int colonna, int indice)
{
    if (colonna < 0 || colonna >= m_campi.size())
        return;
    // Item 0 becomes -1, the unmapped marker; the whole sheet is then examined again with the new
    // mapping.
    m_campi[colonna] = indice - 1;
    Esamina();
}

void TfrmImporta::Esamina()
{
    QStringList nomi;
    QList<int> usati;
    const int numero = m_tipo == Tipo::Schede ? ImportaSchede::NumeroCampi : ImportaPrestazioni::NumeroCampi;
    // Used fields are gathered in field order, not column order, and a field mapped by two columns
    // appears once.
    for (int f = 0; f < numero; ++f) {
        if (m_campi.contains(f)) {
            usati.append(f);
            nomi.append(
                m_tipo == Tipo::Schede ? ImportaSchede::NomeCampo(f) : ImportaPrestazioni::NomiCampi().at(f));
        }
    }
    QList<Importazione::Esito> esiti;
    QList<QStringList> valori;
    if (m_tipo == Tipo::Schede) {
        ImportaSchede::Mappatura m;
        m.rigaIntestazione = m_rigaIntestazione;
        m.intestazioni = m_intestazioni;
        m.campi = m_campi;
        m_schede = ImportaSchede::Esamina(m_foglio, m, m_codici);
        for (const ImportaSchede::Riga &r : std::as_const(m_schede)) {
            esiti.append(r.esito);
            QStringList v;
            // Each row keeps only the used fields, in the same order as `nomi`, so the preview
            // columns line up with the headers.
            for (const int f : std::as_const(usati))
                v.append(r.scheda.campo(f));
            valori.append(v);
        }
    } else {
        ImportaPrestazioni::Mappatura m;
        m.rigaIntestazione = m_rigaIntestazione;
        m.intestazioni = m_intestazioni;
        m.campi = m_campi;
        m_prestazioni = ImportaPrestazioni::Esamina(m_foglio, m, m_archivio);
        for (const ImportaPrestazioni::Riga &r : std::as_const(m_prestazioni)) {
            esiti.append(r.esito);
            // Indexed by field number through `tutti.at(f)`, so this list must follow the field
            // order of ImportaPrestazioni.
            const QStringList tutti {
                r.codiceFiscale, r.voce.Data, r.voce.Attivita, r.voce.Luogo, r.voce.Orario, r.voce.TotOre};
            QStringList v;
            for (const int f : std::as_const(usati))
                v.append(tutti.at(f));
            valori.append(v);
        }
    }
    m_modello->Imposta(nomi, esiti, valori);
    // The values as wide as the first rows need (a few hundred rows are measured, not all).
    m_ui->tblAnteprima->horizontalHeader()->setResizeContentsPrecision(200);
    m_ui->tblAnteprima->resizeColumnsToContents();
    // Reasons are capped at 360 pixels and values at 260, so one long text cannot push the other
    // columns off screen.
    m_ui->tblAnteprima->setColumnWidth(2, std::min(m_ui->tblAnteprima->columnWidth(2), 360));
    for (int c = 3; c < m_modello->columnCount(); ++c)
        m_ui->tblAnteprima->setColumnWidth(c, std::min(m_ui->tblAnteprima->columnWidth(c), 260));
    AggiornaRiepilogo();
}

bool TfrmImporta::Comunque() const
{
    return m_ui->chkComunque->isChecked();
}

void TfrmImporta::AggiornaRiepilogo()
{
    // Nothing is mapped yet, or the last read failed.
    if (m_rigaIntestazione < 0)
        return;
    // Indexed by the state's integer value; the four counts are summed below to give the total
    // rows.
    int conta[4] = {0, 0, 0, 0};
    int daScrivere = 0;
    if (m_tipo == Tipo::Schede) {
        for (const ImportaSchede::Riga &r : std::as_const(m_schede)) {
            ++conta[int(r.esito.stato)];
            // The checkbox changes only which rows are written, so a toggle recounts here without
            // examining the sheet again.
            daScrivere += ImportaSchede::DaScrivere(r, Comunque()) ? 1 : 0;
        }
    } else {
        for (const ImportaPrestazioni::Riga &r : std::as_const(m_prestazioni)) {
            ++conta[int(r.esito.stato)];
            daScrivere += ImportaPrestazioni::DaScrivere(r, Comunque()) ? 1 : 0;
        }
    }
    const int righe = conta[0] + conta[1] + conta[2] + conta[3];
    Accessibilita::MostraTesto(m_ui->lblRiepilogo,
        u"Righe: %1 · da importare: %2 · con avvisi: %3 · %4 %5 · con errori: %6 · %7 %8"_s.arg(righe)
            .arg(conta[int(Stato::DaImportare)])
            .arg(conta[int(Stato::Avviso)])
            .arg(m_tipo == Tipo::Schede ? u"già presenti:"_s : u"già presenti o senza scheda:"_s)
            .arg(conta[int(Stato::Duplicato)])
            .arg(conta[int(Stato::Errore)])
            .arg(m_tipo == Tipo::Schede ? u"schede da aggiungere:"_s : u"prestazioni da aggiungere:"_s)
            .arg(daScrivere));
    // Importing stays off once done, even if the checkbox later changes the count.
    m_ui->btnImporta->setEnabled(daScrivere > 0 && !m_importato);
}

void TfrmImporta::btnImportaClick()
{
    const QString nomeFile = QFileInfo(m_percorso).fileName();
    if (m_tipo == Tipo::Schede) {
        // The same predicate as the summary, so the confirmation states the number the label
        // showed.
        const qsizetype n = std::count_if(m_schede.cbegin(), m_schede.cend(),
            [this](const ImportaSchede::Riga &r) { return ImportaSchede::DaScrivere(r, Comunque()); });
        if (!Messaggi::Conferma(this, u"Aggiungere all'archivio %1 nuove schede?"_s.arg(n)))
            return;
        ArchivioDipendenti archivio;
        ImportaSchede::Risultato r;
        {
            DialogoAvanzamento avanzamento(this, u"Importazione: scheda %1 di %2"_s);
            r = ImportaSchede::Importa(archivio, m_schede, Comunque(), &avanzamento);
            avanzamento.Chiudi();
        }
        m_rapporto = ImportaSchede::Rapporto(nomeFile, m_schede, Comunque(), r);
        // A cancelled import builds the report but neither shows it nor sets m_importato, so
        // Import stays available.
        if (r.annullato) {
            // Nothing was written: the user may import again.
            Messaggi::Informazione(this, r.errore);
            return;
        }
        // The text box gets plain line feeds, while m_rapporto keeps its own line ends for the
        // saved file.
        m_ui->txtRapporto->setPlainText(QString(m_rapporto).replace(u"\r\n"_s, u"\n"_s));
        m_ui->txtRapporto->setVisible(true);
        m_ui->btnSalvaRapporto->setEnabled(true);
        // The report is shown before returning so the user sees why, and m_importato stays false.
        if (!r.riuscito) {
            // The archive is as it was: the user may try again.
            Messaggi::Avviso(this, u"Attenzione: nessuna scheda è stata aggiunta. "_s + r.errore);
            return;
        }
        Messaggi::Informazione(this, u"Schede aggiunte all'archivio: %1."_s.arg(r.aggiunte));
    } else {
        const qsizetype n = std::count_if(
            m_prestazioni.cbegin(), m_prestazioni.cend(), [this](const ImportaPrestazioni::Riga &r) {
                return ImportaPrestazioni::DaScrivere(r, Comunque());
            });
        if (!Messaggi::Conferma(this, u"Aggiungere ai registri %1 nuove prestazioni?"_s.arg(n)))
            return;
        ImportaPrestazioni::Risultato r;
        {
            DialogoAvanzamento avanzamento(this, u"Importazione: registro %1 di %2"_s);
            r = ImportaPrestazioni::Importa(m_prestazioni, Comunque(), &avanzamento);
            avanzamento.Chiudi();
        }
        m_rapporto = ImportaPrestazioni::Rapporto(nomeFile, m_prestazioni, Comunque(), r);
        // Prestazioni have no early return: some registers may be written even when others fail,
        // so the dialog locks below in either case.
        if (r.Riuscito())
            Messaggi::Informazione(this, u"Prestazioni aggiunte ai registri: %1."_s.arg(r.Scritte()));
        else
            Messaggi::Avviso(this,
                u"Attenzione: alcuni registri non sono stati scritti; il rapporto dice quali. "
                u"Prestazioni aggiunte negli altri registri: %1."_s.arg(r.Scritte()));
    }
    m_ui->txtRapporto->setPlainText(QString(m_rapporto).replace(u"\r\n"_s, u"\n"_s));
    m_ui->txtRapporto->setVisible(true);
    m_ui->btnSalvaRapporto->setEnabled(true);
    // Done once: importing again would add the same rows twice.
    m_importato = true;
    // Every control that could change the rows or the mapping is disabled, leaving only saving the
    // report and closing.
    m_ui->btnImporta->setEnabled(false);
    m_ui->cboFoglio->setEnabled(false);
    m_ui->tblColonne->setEnabled(false);
    m_ui->chkComunque->setEnabled(false);
    m_ui->btnSalvaRapporto->setFocus();
}

void TfrmImporta::btnSalvaRapportoClick()
{
    DialoghiFile::Richiesta richiesta;
    richiesta.tipo = DialoghiFile::Tipo::Salva;
    richiesta.titolo = u"Salva il rapporto dell'importazione"_s;
    richiesta.tipiFile = {{u"File di testo (*.txt)"_s, {u"*.txt"_s}}};
    // Proposes a name built from the imported file's base name, e.g. "Rapporto importazione
    // dipendenti.txt".
    richiesta.nomeProposto = u"Rapporto importazione %1.txt"_s.arg(QFileInfo(m_percorso).completeBaseName());
    richiesta.suffissoPredefinito = u"txt"_s;
    const QString percorso = DialoghiFile::Mostra(this, richiesta);
    if (percorso.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile f(percorso);
    // UTF-8 with its mark, so that every editor on Windows shows the accents.
    if (!f.open(QIODevice::WriteOnly) || f.write("\xEF\xBB\xBF") != 3 || f.write(m_rapporto.toUtf8()) < 0
        || !f.commit()) {
        // Any step failing (open, the three mark bytes, the text, the commit) ends here with the
        // file's own error text.
        Messaggi::Avviso(this,
            u"Attenzione: il rapporto non può essere salvato in %1 (%2)."_s.arg(
                QDir::toNativeSeparators(percorso), f.errorString()));
        return;
    }
    Messaggi::Informazione(this, u"Il rapporto è stato salvato."_s);
}
