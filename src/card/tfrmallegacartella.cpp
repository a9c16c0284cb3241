#include "card/tfrmallegacartella.h"

#include "common/testo.h"
#include "services/dialoghifile.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "services/privilegiscrittura.h"
#include "services/sfondo.h"
#include "services/tmisc.h"
#include "ui_tfrmallegacartella.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace {

const QString kDomandaSovrascrittura
    = u"Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
      u"Si vuole sovrascrivere il file esistente?"_s;

const QString kCopiaNonRiuscita
    = u"Attenzione: non è stato possibile copiare il file nella cartella dei documenti allegati.\r\n\r\n"_s;

const QString kNomeNonUsabile
    = u"Attenzione: il nome del file scelto non può essere usato per un documento allegato, perché "
      u"contiene una barra (/ o \\) oppure indica una cartella.\r\n\r\n"
      u"Rinominare il file oppure sceglierne un altro."_s;

QString AvvisoNomeCambiato(const QString &nome)
{
    return u"Il nome del file scelto contiene caratteri che la scheda non può registrare, oppure supera "
           u"i %1 caratteri: il file è stato copiato nella cartella dei documenti allegati con il "
           u"nome\r\n\r\n"
           u"%2"_s.arg(Allegati::LunghezzaMassima)
               .arg(nome);
}

bool TastoInvio(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int tasto = static_cast<const QKeyEvent *>(event)->key();
    return tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
}

QIcon IconaCancella(QSize dimensione, qreal rapporto)
{
    QImage immagine(dimensione * rapporto, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    QSvgRenderer(u":/card/cancellaallegato.svg"_s).render(&pittore);
    pittore.end();
    QPixmap figura = QPixmap::fromImage(std::move(immagine));
    figura.setDevicePixelRatio(rapporto);
    return QIcon(figura);
}

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ui(std::make_unique<Ui::TfrmAllegaCartella>())
{
    m_ui->setupUi(this);
    setFixedSize(634, 534);
    ImpostaSfondoSfumato(this);

    m_file = {m_ui->txtFile01, m_ui->txtFile02, m_ui->txtFile03};
    m_descrizioni = {m_ui->txtDesc01, m_ui->txtDesc02, m_ui->txtDesc03};
    m_cancella = {m_ui->imgCancella01, m_ui->imgCancella02, m_ui->imgCancella03};
    m_sfoglia = {m_ui->btnSfoglia01, m_ui->btnSfoglia02, m_ui->btnSfoglia03};
    m_apri = {m_ui->btnApri01, m_ui->btnApri02, m_ui->btnApri03};

    const QIcon cancella = IconaCancella(m_ui->imgCancella01->iconSize(), devicePixelRatioF());
    for (int k = 0; k < Allegati::NumeroAllegati; ++k) {
        const auto i = size_t(k);
        // Also when the program writes the name, not only when the user does.
        connect(m_file[i], &QLineEdit::textChanged, this, [this, k] { txtFileChange(k); });
        connect(m_cancella[i], &QToolButton::clicked, this, [this, k] { imgCancellaClick(k); });
        connect(m_sfoglia[i], &QPushButton::clicked, this, [this, k] { btnSfogliaClick(k); });
        connect(m_apri[i], &QPushButton::clicked, this, [this, k] { btnApriClick(k); });
        m_cancella[i]->setIcon(cancella);
        m_file[i]->installEventFilter(this);
        m_descrizioni[i]->installEventFilter(this);
    }
    connect(m_ui->btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    connect(m_ui->btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);

    // No button is the dialog's default: Enter in a box moves along the boxes. A focused button
    // takes Enter as a press.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }
    for (QToolButton *b : m_cancella)
        b->installEventFilter(this);
}

TfrmAllegaCartella::~TfrmAllegaCartella() = default;

void TfrmAllegaCartella::ImpostaMarcatore(const QString &marcatore)
{
    m_ui->lblMemory->setText(marcatore);
}

void TfrmAllegaCartella::ImpostaAllegati(const Allegati::Valori &valori)
{
    for (size_t i = 0; i < m_file.size(); ++i) {
        m_file[i]->setText(Trim(valori.file[i]));
        m_descrizioni[i]->setText(Trim(valori.descrizione[i]));
        m_file[i]->setCursorPosition(0);
        m_descrizioni[i]->setCursorPosition(0);
    }
}

Allegati::Valori TfrmAllegaCartella::Valori() const
{
    Allegati::Valori valori;
    for (size_t i = 0; i < m_file.size(); ++i) {
        valori.file[i] = Trim(m_file[i]->text());
        valori.descrizione[i] = Trim(m_descrizioni[i]->text());
    }
    return valori;
}

void TfrmAllegaCartella::reject()
{
    // Closed only by its own buttons: Escape and the window manager's close do nothing.
}

void TfrmAllegaCartella::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        // Centred on the screen, whoever opened it.
        CentraSulloSchermo(this);
        m_ui->btnSfoglia01->setFocus();
    }
    QDialog::showEvent(event);
}

bool TfrmAllegaCartella::eventFilter(QObject *watched, QEvent *event)
{
    if (!TastoInvio(event))
        return QDialog::eventFilter(watched, event);
    if (auto *pulsante = qobject_cast<QAbstractButton *>(watched)) {
        pulsante->click();
        return true;
    }
    // Enter moves from a name to its description, and from each description to the next one,
    // the last to "Applica e chiudi".
    for (size_t i = 0; i < m_file.size(); ++i) {
        if (watched == m_file[i]) {
            m_descrizioni[i]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == m_descrizioni[i]) {
            if (i + 1 < m_descrizioni.size())
                m_descrizioni[i + 1]->setFocus(Qt::TabFocusReason);
            else
                m_ui->btnApplica->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAllegaCartella::txtFileChange(int k)
{
    // A name that would lead out of the attachments folder is never opened.
    m_apri[size_t(k)]->setEnabled(Allegati::NomeSemplice(Trim(m_file[size_t(k)]->text())));
}

void TfrmAllegaCartella::imgCancellaClick(int k)
{
    // Only the name goes: the description stays, and so does the file in the folder.
    m_file[size_t(k)]->clear();
}

void TfrmAllegaCartella::btnSfogliaClick(int k)
{
    DialoghiFile::Richiesta richiesta;
    richiesta.tipo = DialoghiFile::Tipo::Apri;
    richiesta.titolo = u"Selezionare il file da allegare:"_s;
    richiesta.tipiFile = {{u"Tutti i file (*.*)"_s, {u"*"_s}}};
    const QString scelto = DialoghiFile::Mostra(this, richiesta);
    if (scelto.isEmpty())
        return;

    QLineEdit *casella = m_file[size_t(k)];
    const QString precedente = casella->text();
    const QString scelta = Trim(QFileInfo(scelto).fileName());
    if (!Allegati::NomeSemplice(scelta)) {
        Messaggi::Avviso(this, kNomeNonUsabile);
        return;
    }
    // The record keeps names in Windows-1252 and up to 250 characters: a name it cannot keep
    // whole is changed into one it can, so that the saved card still leads to the file.
    QString nome = Allegati::NomeRegistrabile(scelta);
    const bool cambiato = nome != scelta.normalized(QString::NormalizationForm_C);
    const auto stessoFile = [&scelto](const QString &n) {
        const QFileInfo esistente(Allegati::Percorso(n));
        // The file chosen from inside the folder is already the attachment: nothing to replace.
        return esistente.exists() && esistente.canonicalFilePath() == QFileInfo(scelto).canonicalFilePath();
    };
    if (cambiato && !stessoFile(nome))
        nome = Allegati::NomeLibero(nome);
    casella->setText(nome);
    casella->setCursorPosition(0);

    if (!cambiato && QFileInfo::exists(Allegati::Percorso(nome)) && !stessoFile(nome)
        && !Messaggi::Conferma(this, kDomandaSovrascrittura))
        return;
    if (!Allegati::Copia(scelto, nome)) {
        // The card must not name a file that is not in the folder.
        casella->setText(precedente);
        casella->setCursorPosition(0);
        Messaggi::Avviso(this, kCopiaNonRiuscita + Messaggi::PrivilegiScrittura());
        return;
    }
    if (cambiato)
        Messaggi::Informazione(this, AvvisoNomeCambiato(nome));
}

void TfrmAllegaCartella::btnApriClick(int k)
{
    const QString percorso = Allegati::Percorso(m_file[size_t(k)]->text());
    if (percorso.isEmpty())
        return;
    TMisc::Open(u"\""_s + percorso + u"\""_s);
}

void TfrmAllegaCartella::btnApplicaClick()
{
    if (Trim(m_ui->lblMemory->text()) != MarcatoreDipendenti())
        return;
    emit allegatiApplicati(Valori());
    done(QDialog::Accepted);
}

void TfrmAllegaCartella::btnAnnullaClick()
{
    done(QDialog::Rejected);
}
