#include "card/tfrmdipendenti.h"

#include "archive/archiviodipendenti.h"
#include "card/tfrmallegacartella.h"
#include "checks/apricontrolli.h"
#include "common/tasti.h"
#include "common/testo.h"
#include "help/testiguida.h"
#include "help/tfrmguida.h"
#include "photo/aperturawebcam.h"
#include "photo/dialoghifoto.h"
#include "photo/fotoscheda.h"
#include "photo/tfrmslideshow_dipendenti.h"
#include "photo/tfrmzoom.h"
#include "print/tfrmanteprimadipendenti.h"
#include "print/tfrmstampadipendenti.h"
#include "register/aperturaregistro.h"
#include "register/tfrmlavori_svolti.h"
#include "search/tfrmtrovadipendenti.h"
#include "services/accessibilita.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/privilegiscrittura.h"
#include "services/pulsanti.h"
#include "services/tmisc.h"
#include "ui_tfrmdipendenti.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSvgRenderer>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kNessunaScheda = u"L'archivio non contiene nessuna scheda."_s;

// Draws one of the card's pictures at the given size. The SVG is rendered here rather than through
// Qt's image and icon plugins, which would be looked up and loaded at start just for this.
QPixmap Figura(const QString &nome, QSize dimensione, qreal rapporto)
{
    QImage immagine(dimensione * rapporto, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QSvgRenderer svg(u":/card/%1.svg"_s.arg(nome));
    QPainter pittore(&immagine);
    svg.render(&pittore);
    pittore.end();
    QPixmap figura = QPixmap::fromImage(std::move(immagine));
    figura.setDevicePixelRatio(rapporto);
    return figura;
}

bool SoloCifre(const QLineEdit *campo)
{
    const QString nome = campo->objectName();
    return nome == u"txtCel"_s || nome == u"txtPartitaIva"_s;
}

} // namespace

TfrmDipendenti::TfrmDipendenti(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmDipendenti>())
{
    ImpostaFormati();
    m_ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);

    m_campi
        = {m_ui->txtDipendente, m_ui->txtSesso, m_ui->txtDataNasc, m_ui->txtCittadinanza, m_ui->txtLuogoNasc,
            m_ui->txtIndirizzo, m_ui->txtCitta, m_ui->txtCap, m_ui->txtNazione, m_ui->txtCodFisc,
            m_ui->txtCivile, m_ui->txtPartitaIva, m_ui->txtStudio, m_ui->txtLingue, m_ui->txtEmail,
            m_ui->txtTel, m_ui->txtCel, m_ui->txtQualifica, m_ui->txtReparto, m_ui->txtDisponibilita,
            m_ui->txtMansioni, m_ui->txtIban, m_ui->txtDataAss, m_ui->txtRetribuzione, m_ui->txtNote};
    m_allegati = {
        m_ui->lblFile01, m_ui->lblFile02, m_ui->lblFile03, m_ui->lblDesc01, m_ui->lblDesc02, m_ui->lblDesc03};

    // Each field's length limit is its capacity in the record.
    const auto &capacita = TSchedaDipendente::Campi();
    for (int i = 0; i < NumeroCampi; ++i) {
        m_campi[size_t(i)]->setMaxLength(capacita[size_t(i)].capacita);
        m_campi[size_t(i)]->installEventFilter(this);
    }

    for (QLineEdit *campo : {m_ui->txtSesso, m_ui->txtCodFisc, m_ui->txtIban})
        connect(campo, &QLineEdit::textEdited, this, [campo] { Normalizza(campo, true); });
    connect(m_ui->txtEmail, &QLineEdit::textEdited, this, [this] { Normalizza(m_ui->txtEmail, false); });

    connect(m_ui->cmdNuovo, &QToolButton::clicked, this, &TfrmDipendenti::cmdNuovoClick);
    connect(m_ui->cmdDuplica, &QToolButton::clicked, this, &TfrmDipendenti::cmdDuplicaClick);
    connect(m_ui->cmdSalva, &QToolButton::clicked, this, &TfrmDipendenti::cmdSalvaClick);
    connect(m_ui->cmdEsci, &QToolButton::clicked, this, &TfrmDipendenti::cmdEsciClick);
    connect(m_ui->cmdPrimo, &QToolButton::clicked, this, &TfrmDipendenti::cmdPrimoClick);
    connect(m_ui->cmdIndietro, &QToolButton::clicked, this, &TfrmDipendenti::cmdIndietroClick);
    connect(m_ui->cmdAvanti, &QToolButton::clicked, this, &TfrmDipendenti::cmdAvantiClick);
    connect(m_ui->cmdUltimo, &QToolButton::clicked, this, &TfrmDipendenti::cmdUltimoClick);
    connect(m_ui->btnEmail, &QToolButton::clicked, this, &TfrmDipendenti::btnEmailClick);
    PuntoDiAppoggio(m_ui->btnFocus);
    connect(m_ui->btnFocus, &QPushButton::clicked, this, &TfrmDipendenti::btnFocusClick);
    connect(m_ui->btnLavori, &QToolButton::clicked, this, &TfrmDipendenti::btnLavoriClick);
    connect(m_ui->cmdTrova, &QToolButton::clicked, this, &TfrmDipendenti::cmdTrovaClick);
    connect(m_ui->cmdStampa, &QToolButton::clicked, this, &TfrmDipendenti::cmdStampaClick);
    connect(m_ui->cmdAnteprima, &QToolButton::clicked, this, &TfrmDipendenti::cmdAnteprimaClick);
    connect(m_ui->cmdGuida, &QToolButton::clicked, this,
        [this] { TfrmGuida::Mostra(this, TestiGuida::Dipendenti()); });
    connect(m_ui->btnCodFisc, &QToolButton::clicked, this, &TfrmDipendenti::btnCodFiscClick);
    connect(m_ui->btnIban, &QToolButton::clicked, this, &TfrmDipendenti::btnIbanClick);
    connect(m_ui->btnPartitaIva, &QToolButton::clicked, this, &TfrmDipendenti::btnPartitaIvaClick);
    connect(m_ui->cmdFile, &QToolButton::clicked, this, &TfrmDipendenti::cmdFileClick);
    connect(m_ui->btnCaricaFoto, &QToolButton::clicked, this, &TfrmDipendenti::btnCaricaFotoClick);
    connect(m_ui->btnSalvaFoto, &QToolButton::clicked, this, &TfrmDipendenti::btnSalvaFotoClick);
    connect(m_ui->btnCancFoto, &QToolButton::clicked, this, &TfrmDipendenti::btnCancFotoClick);
    connect(m_ui->btnZoomFoto, &QToolButton::clicked, this, &TfrmDipendenti::btnZoomFotoClick);
    connect(m_ui->cmdSlideshow, &QToolButton::clicked, this, &TfrmDipendenti::cmdSlideshowClick);
    connect(m_ui->btnWebcam, &QToolButton::clicked, this, &TfrmDipendenti::btnWebcamClick);

    const qreal rapporto = devicePixelRatioF();
    const std::pair<QToolButton *, QString> figure[] = {
        {m_ui->cmdNuovo, u"nuovo"_s},
        {m_ui->cmdDuplica, u"duplica"_s},
        {m_ui->cmdSalva, u"salva"_s},
        {m_ui->cmdTrova, u"trova"_s},
        {m_ui->cmdFile, u"file"_s},
        {m_ui->cmdAnteprima, u"anteprima"_s},
        {m_ui->cmdStampa, u"stampa"_s},
        {m_ui->cmdPrimo, u"primo"_s},
        {m_ui->cmdIndietro, u"indietro"_s},
        {m_ui->cmdAvanti, u"avanti"_s},
        {m_ui->cmdUltimo, u"ultimo"_s},
        {m_ui->cmdSlideshow, u"slideshow"_s},
        {m_ui->cmdGuida, u"guida"_s},
        {m_ui->cmdEsci, u"esci"_s},
        {m_ui->btnCaricaFoto, u"caricafoto"_s},
        {m_ui->btnWebcam, u"webcam"_s},
        {m_ui->btnSalvaFoto, u"salvafoto"_s},
        {m_ui->btnCancFoto, u"cancfoto"_s},
        {m_ui->btnZoomFoto, u"zoomfoto"_s},
        {m_ui->btnCodFisc, u"controlla"_s},
        {m_ui->btnPartitaIva, u"controlla"_s},
        {m_ui->btnIban, u"controlla"_s},
        {m_ui->btnEmail, u"email"_s},
        {m_ui->btnLavori, u"lavori"_s},
    };
    for (const auto &[pulsante, nome] : figure)
        pulsante->setIcon(QIcon(Figura(nome, pulsante->iconSize(), rapporto)));
    m_ui->imgTitolo->setPixmap(Figura(u"titolo"_s, m_ui->imgTitolo->size(), rapporto));
    // The placeholder is also what a card without a photo writes as its photo file: one pixel a
    // point, whatever the screen.
    m_ui->imgBianco->setPixmap(Figura(u"segnaposto"_s, m_ui->imgBianco->size(), 1.0));

    PreparaSuggerimenti();
    MostraSegnaposto();
}

TfrmDipendenti::~TfrmDipendenti() = default;

void TfrmDipendenti::MostraScheda(int posizione, const TSchedaDipendente &scheda)
{
    for (int i = 0; i < NumeroCampi; ++i) {
        m_campi[size_t(i)]->setText(Trim(scheda.campo(i)));
        // Show a long text from its beginning.
        m_campi[size_t(i)]->setCursorPosition(0);
    }
    for (int i = 0; i < NumeroAllegati; ++i)
        m_allegati[size_t(i)]->setText(Trim(scheda.campo(NumeroCampi + i)));
    Accessibilita::MostraTesto(m_ui->lblPosizione, QString::number(posizione));
    CaricaFotoScheda();
}

TSchedaDipendente TfrmDipendenti::Scheda() const
{
    TSchedaDipendente scheda;
    for (int i = 0; i < NumeroCampi; ++i)
        scheda.campo(i) = Trim(m_campi[size_t(i)]->text());
    for (int i = 0; i < NumeroAllegati; ++i)
        scheda.campo(NumeroCampi + i) = Trim(m_allegati[size_t(i)]->text());
    return scheda;
}

QString TfrmDipendenti::Posizione() const
{
    return Trim(m_ui->lblPosizione->text());
}

QImage TfrmDipendenti::Foto() const
{
    return m_foto;
}

void TfrmDipendenti::showEvent(QShowEvent *event)
{
    // Shown by the program (opened from the launcher): a blank card. A window restored by the
    // window system, or the end of a modal screen, is not a new start.
    if (!event->spontaneous())
        PulisciScheda();
    QWidget::showEvent(event);
}

void TfrmDipendenti::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (isVisible())
        emit chiusa();
}

void TfrmDipendenti::cmdEsciClick()
{
    close();
}

void TfrmDipendenti::MostraFoto(const QImage &foto)
{
    m_foto = foto;
    m_fotoComeInArchivio = false;
    const qreal rapporto = m_ui->imgFoto->devicePixelRatioF();
    QPixmap vista = QPixmap::fromImage(
        foto.scaled(m_ui->imgFoto->size() * rapporto, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    vista.setDevicePixelRatio(rapporto);
    m_ui->imgFoto->setPixmap(vista);
}

void TfrmDipendenti::MostraSegnaposto()
{
    MostraFoto(m_ui->imgBianco->pixmap().toImage());
}

void TfrmDipendenti::CaricaFotoScheda()
{
    if (const auto foto = FotoScheda::Leggi(Posizione()))
        MostraFoto(*foto);
    else
        MostraSegnaposto();
    // What the card shows stands for the stored file: the photo itself (perhaps scaled down), or
    // the placeholder for a file it could not read. Either way the file is the better copy.
    m_fotoComeInArchivio = QFileInfo::exists(FotoScheda::Percorso(Posizione()));
    m_posizioneFoto = Posizione();
}

bool TfrmDipendenti::SalvaFotoScheda()
{
    // A photo left as it was read is not written again: rewriting would store a scaled copy, or
    // the placeholder over a photo the card could not read.
    // A file gone since (removed behind the program's back) is written again from the card.
    if (m_fotoComeInArchivio && Posizione() == m_posizioneFoto
        && QFileInfo(FotoScheda::Percorso(Posizione())).isFile())
        return true;
    if (!FotoScheda::Scrivi(Posizione(), m_foto))
        return false;
    m_fotoComeInArchivio = false;
    return true;
}

// A new picture reaches the photo file only when the card is saved.
void TfrmDipendenti::btnCaricaFotoClick()
{
    const QString percorso = DialoghiFile::Mostra(this, FotoScheda::RichiestaCarica());
    if (percorso.isEmpty())
        return;
    // A camera's photo stored on its side shows upright, and is saved so. A picture that does not
    // decode whole is not taken: the next save would store its grey remainder.
    if (const auto foto = FotoScheda::LeggiImmagine(percorso, true))
        MostraFoto(*foto);
    else
        MostraSegnaposto();
}

void TfrmDipendenti::btnSalvaFotoClick()
{
    // A failed export warns and leaves the picture on the card, so a later save cannot put the
    // placeholder over the real photo.
    FotoScheda::SalvaSuDisco(this, m_foto);
}

void TfrmDipendenti::btnCancFotoClick()
{
    MostraSegnaposto();
}

// Both dialogs print the card as it stands on screen, saved or not, with its current photo.
void TfrmDipendenti::cmdStampaClick()
{
    TfrmStampaDipendenti dialogo(this);
    dialogo.ImpostaScheda(Scheda(), Foto());
    dialogo.exec();
}

void TfrmDipendenti::cmdAnteprimaClick()
{
    TfrmAnteprimaDipendenti dialogo(this);
    dialogo.ImpostaScheda(Scheda(), Foto());
    dialogo.exec();
}

void TfrmDipendenti::ErroreArchivio()
{
    Messaggi::Errore(this, Messaggi::ErroreAccessoArchivio());
}

std::optional<int> TfrmDipendenti::ContaSchede()
{
    ArchivioDipendenti archivio;
    const auto numero = archivio.NumeroSchede();
    if (!numero)
        ErroreArchivio();
    return numero;
}

void TfrmDipendenti::MostraDaArchivio(int p)
{
    ArchivioDipendenti archivio;
    const auto scheda = archivio.LeggiScheda(p);
    if (!scheda) {
        ErroreArchivio();
        return;
    }
    MostraScheda(p, *scheda);
}

void TfrmDipendenti::cmdPrimoClick()
{
    const auto n = ContaSchede();
    if (!n)
        return;
    if (*n == 0)
        Messaggi::Informazione(this, kNessunaScheda);
    else
        MostraDaArchivio(1);
}

void TfrmDipendenti::cmdUltimoClick()
{
    const auto n = ContaSchede();
    if (!n)
        return;
    if (*n == 0)
        Messaggi::Informazione(this, kNessunaScheda);
    else
        MostraDaArchivio(*n);
}

void TfrmDipendenti::cmdAvantiClick()
{
    // A blank card counts as position 0, so that "next" shows the first record. The 0 is never
    // written into the label, so no failure can leave it there for a save to find.
    const int p = Posizione().toInt();
    const auto n = ContaSchede();
    if (!n)
        return;
    if (*n == 0) {
        Accessibilita::MostraTesto(m_ui->lblPosizione, QString());
        Messaggi::Informazione(this, kNessunaScheda);
    } else if (p < *n) {
        MostraDaArchivio(p + 1);
    }
}

void TfrmDipendenti::cmdIndietroClick()
{
    const QString posizione = Posizione();
    if (posizione == u"1"_s)
        return;
    const auto n = ContaSchede();
    if (!n)
        return;
    if (*n == 0) {
        Messaggi::Informazione(this, kNessunaScheda);
    } else if (posizione.isEmpty()) {
        MostraDaArchivio(1);
    } else {
        // Past the end only when the archive shrank behind the program's back: go to its last
        // record instead of reading beyond it.
        MostraDaArchivio(std::clamp(posizione.toInt() - 1, 1, *n));
    }
}

void TfrmDipendenti::PulisciScheda()
{
    for (QLineEdit *campo : m_campi)
        campo->clear();
    for (QLabel *allegato : m_allegati)
        allegato->clear();
    MostraSegnaposto();
    Accessibilita::MostraTesto(m_ui->lblPosizione, QString());
    m_ui->txtDipendente->setFocus();
}

void TfrmDipendenti::cmdNuovoClick()
{
    PulisciScheda();
}

void TfrmDipendenti::btnFocusClick()
{
    m_ui->txtDipendente->setText(Trim(m_ui->txtDipendente->text()));
}

void TfrmDipendenti::cmdSalvaClick()
{
    // Takes the focus off the field being typed in, as the user would by clicking away.
    m_ui->btnFocus->setFocus();

    const std::pair<QLineEdit *, QString> obbligatori[] = {
        {m_ui->txtDipendente,
            u"Attenzione: per salvare la scheda è necessario indicare cognome e nome del lavoratore."_s},
        {m_ui->txtCodFisc,
            u"Attenzione: per salvare la scheda è necessario indicare il codice fiscale del lavoratore."_s},
        {m_ui->txtCel,
            u"Attenzione: per salvare la scheda è necessario indicare il numero di cellulare dal lavoratore."_s},
        {m_ui->txtQualifica,
            u"Attenzione: per salvare la scheda è necessario indicare la qualifica dal lavoratore."_s},
        {m_ui->txtReparto,
            u"Attenzione: per salvare la scheda è necessario indicare il reparto dal lavoratore."_s},
    };
    for (const auto &[campo, avviso] : obbligatori) {
        if (Trim(campo->text()).isEmpty()) {
            Messaggi::Avviso(this, avviso);
            campo->setFocus();
            return;
        }
    }

    const TSchedaDipendente scheda = Scheda();
    const QString posizione = Posizione();
    const bool riscrittura = !posizione.isEmpty();
    ArchivioDipendenti archivio;
    if (riscrittura) {
        bool numero = false;
        const int p = posizione.toInt(&numero);
        if (!numero || !archivio.RiscriviScheda(p, scheda)) {
            ErroreArchivio();
            return;
        }
        Accessibilita::MostraTesto(m_ui->lblPosizione, QString::number(p));
    } else {
        const auto p = archivio.AggiungiScheda(scheda);
        if (!p) {
            ErroreArchivio();
            return;
        }
        Accessibilita::MostraTesto(m_ui->lblPosizione, QString::number(*p));
    }

    // The record is saved whatever happens to its photo. A photo that cannot be written stays on
    // the card, so the user can save again once the folder is writable, instead of losing it to
    // the placeholder.
    if (!SalvaFotoScheda()) {
        Messaggi::Avviso(this,
            u"Attenzione: la scheda è stata salvata in archivio, ma non è stato possibile "
            u"scrivere il file della foto.\n\r\n\r"_s
                + Messaggi::PrivilegiScrittura().chopped(1) + u", quindi salvare di nuovo."_s);
    }
    Messaggi::Informazione(this,
        riscrittura ? u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s
                    : u"La scheda corrente è stata inserita in archivio."_s);
}

void TfrmDipendenti::cmdDuplicaClick()
{
    if (Posizione().isEmpty()) {
        Messaggi::Avviso(this,
            u"Attenzione: la duplicazione di una scheda può avvenire soltanto dopo "
            u"che questa è stata inserita in archivio."_s);
        return;
    }
    for (QLabel *allegato : m_allegati)
        allegato->clear();
    Accessibilita::MostraTesto(m_ui->lblPosizione, QString());
    MostraSegnaposto();
    m_ui->txtDipendente->setFocus();
    Messaggi::Informazione(this,
        u"E' ora possibile apportare le proprie modifiche alla scheda corrente."
        u"\n\r\n\rAl termine premere Salva per inserire la scheda in archivio."_s);
}

void TfrmDipendenti::btnEmailClick()
{
    TMisc::Open(u"\"mailto:"_s + Trim(m_ui->txtEmail->text()) + u"\""_s);
}

void TfrmDipendenti::Normalizza(QLineEdit *campo, bool maiuscole)
{
    const QString testo = campo->text();
    QString nuovo = Trim(testo);
    if (maiuscole)
        nuovo = MaiuscoleAZ(nuovo);
    if (nuovo == testo)
        return;
    // Keep the cursor where it was among the characters that stay.
    qsizetype iniziali = 0;
    while (!nuovo.isEmpty() && iniziali < testo.size() && testo.at(iniziali).unicode() <= 32)
        ++iniziali;
    const qsizetype cursore = std::clamp<qsizetype>(campo->cursorPosition() - iniziali, 0, nuovo.size());
    campo->setText(nuovo);
    campo->setCursorPosition(int(cursore));
}

bool TfrmDipendenti::FiltraTasto(QLineEdit *campo, int indice, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *tasto = static_cast<QKeyEvent *>(event);
    // Enter moves along the fields in record order, from the last back to the first.
    if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
        m_campi[size_t((indice + 1) % NumeroCampi)]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!SoloCifre(campo))
        return false;
    // Tab still moves between fields, so the card can be used from the keyboard alone.
    if (tasto->key() == Qt::Key_Tab || tasto->key() == Qt::Key_Backtab)
        return false;
    return !TastoSoloCifre(tasto);
}

void TfrmDipendenti::btnLavoriClick()
{
    const QString nome = Trim(m_ui->txtDipendente->text());
    const QString codiceFiscale = Trim(m_ui->txtCodFisc->text());
    const EsitoAperturaRegistro esito = ControllaAperturaRegistro(Posizione(), nome, codiceFiscale);
    if (esito != EsitoAperturaRegistro::Consentita) {
        Messaggi::Avviso(this, AvvisoAperturaRegistro(esito));
        if (esito == EsitoAperturaRegistro::NomeMancante)
            m_ui->txtDipendente->setFocus();
        else if (esito == EsitoAperturaRegistro::CodiceFiscaleMancante)
            m_ui->txtCodFisc->setFocus();
        return;
    }
    TfrmLavori_Svolti registro(this);
    registro.ImpostaLavoratore(nome, codiceFiscale);
    registro.exec();
}

void TfrmDipendenti::cmdTrovaClick()
{
    TfrmTrovaDipendenti trova(this);
    trova.ImpostaMarcatore(TfrmTrovaDipendenti::MarcatoreDipendenti());
    connect(&trova, &TfrmTrovaDipendenti::schedaScelta, this, &TfrmDipendenti::MostraScheda);
    trova.exec();
}

void TfrmDipendenti::btnCodFiscClick()
{
    ApriControlloCodFisc(this, m_ui->txtCodFisc->text());
}

void TfrmDipendenti::btnIbanClick()
{
    ApriControlloIban(this, m_ui->txtIban->text());
}

void TfrmDipendenti::btnPartitaIvaClick()
{
    ApriControlloPartitaIva(this, m_ui->txtPartitaIva->text());
}

void TfrmDipendenti::cmdFileClick()
{
    // The six hidden labels hold the three names, then the three descriptions.
    constexpr auto kSlot = size_t(Allegati::NumeroAllegati);
    Allegati::Valori valori;
    for (size_t i = 0; i < kSlot; ++i) {
        valori.file[i] = Trim(m_allegati[i]->text());
        valori.descrizione[i] = Trim(m_allegati[kSlot + i]->text());
    }
    TfrmAllegaCartella allega(this);
    allega.ImpostaMarcatore(TfrmAllegaCartella::MarcatoreDipendenti());
    allega.ImpostaAllegati(valori);
    // Only "Applica e chiudi" changes the card; the archive changes when the card is saved.
    connect(&allega, &TfrmAllegaCartella::allegatiApplicati, this, [this](const Allegati::Valori &v) {
        for (size_t i = 0; i < kSlot; ++i) {
            m_allegati[i]->setText(v.file[i]);
            m_allegati[kSlot + i]->setText(v.descrizione[i]);
        }
    });
    allega.exec();
}

void TfrmDipendenti::btnZoomFotoClick()
{
    TfrmZoom zoom(this);
    zoom.ImpostaFoto(m_foto);
    zoom.exec();
}

void TfrmDipendenti::cmdSlideshowClick()
{
    TfrmSlideshow_Dipendenti slideshow(this);
    slideshow.exec();
}

void TfrmDipendenti::btnWebcamClick()
{
    // Like a picture loaded from a file, it reaches the photo file when the card is next saved.
    AperturaWebcam::Apri(this, [this](const QImage &foto) { MostraFoto(foto); });
}

void TfrmDipendenti::PreparaSuggerimenti()
{
    // Buttons write their hint (their status tip) on entering; the background empties the line
    // whenever the mouse moves over it, which also covers coming back to it from a button.
    const auto pulsanti = m_ui->panContainer->findChildren<QToolButton *>();
    for (QToolButton *pulsante : pulsanti)
        pulsante->installEventFilter(this);
    const QList<QWidget *> sfondo = {this, m_ui->panContainer, m_ui->shpContainer, m_ui->shpNuovo,
        m_ui->shpStampa, m_ui->shpAnteprima, m_ui->shpRecord, m_ui->shpRiepiloghi, m_ui->shpEsci,
        m_ui->shpSezione01, m_ui->shpSfondo, m_ui->shpFoto, m_ui->imgFoto, m_ui->bkgPulsantiFoto};
    for (QWidget *w : sfondo) {
        w->setMouseTracking(true);
        w->setProperty("sfondo", true);
        w->installEventFilter(this);
    }
}

bool TfrmDipendenti::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < NumeroCampi; ++i) {
        if (watched == m_campi[size_t(i)])
            return FiltraTasto(m_campi[size_t(i)], i, event);
    }
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::Enter && tipo != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    if (auto *pulsante = qobject_cast<QToolButton *>(watched)) {
        if (tipo == QEvent::Enter)
            Accessibilita::MostraTesto(m_ui->panInfo, pulsante->statusTip());
    } else if (tipo == QEvent::MouseMove && watched->property("sfondo").toBool()) {
        // Only a move: an enter alone also comes when the card appears under a pointer at rest.
        // A move the control under the mouse leaves unused reaches its parents too: only the
        // element the mouse is really over empties the line.
        auto *w = static_cast<QWidget *>(watched);
        if (!w->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
            Accessibilita::MostraTesto(m_ui->panInfo, QString());
    }
    return QWidget::eventFilter(watched, event);
}
