/*
 * Provides the shared body of the card's print and preview dialogs: a fixed-size window with a
 * gradient background and a decoration, holding the card data and photo given by ImpostaScheda().
 * On the first program-driven show it centres on the card and picks the picture to print, either
 * the given photo or a default drawn from an SVG. The print button fills the template through
 * StampaScheda, hands it to the subclass's Esegui() and then closes the dialog, whatever the
 * outcome.
 */
#include "print/dialogoscheda.h"

#include "print/report.h"
#include "print/stampascheda.h"
#include "services/formati.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "ui_dialogoscheda.h"

#include <QLinearGradient>
#include <QPainter>
#include <QShowEvent>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace {

// Renders an SVG resource over the whole of a transparent image of the given size, so the drawing
// is scaled to that size.
QPixmap Figura(const QString &risorsa, QSize dimensione)
{
    QImage immagine(dimensione, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QSvgRenderer disegno(risorsa);
    QPainter p(&immagine);
    disegno.render(&p);
    p.end();
    return QPixmap::fromImage(std::move(immagine));
}

} // namespace

DialogoScheda::DialogoScheda(
    QWidget *parent, const QString &titolo, const QString &testoPulsante, const QString &decorazione)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ui(std::make_unique<Ui::DialogoScheda>())
{
    ImpostaFormati();
    m_ui->setupUi(this);
    setFixedSize(364, 287);
    setWindowTitle(titolo);
    m_ui->btnStampa->setText(testoPulsante);
    m_ui->btnStampa->setAccessibleName(testoPulsante);
    m_ui->btnAnnulla->setAccessibleName(u"Annulla"_s);

    QLinearGradient sfondo(0, 0, 0, 1);
    // ObjectMode makes 0 to 1 span the window's own height, so the gradient runs from top to
    // bottom at any size.
    sfondo.setCoordinateMode(QGradient::ObjectMode);
    sfondo.setColorAt(0, QColor(0x42, 0x7A, 0xA8));
    sfondo.setColorAt(1, Qt::white);
    QPalette p = palette();
    p.setBrush(QPalette::Window, sfondo);
    setPalette(p);
    setAutoFillBackground(true);

    m_ui->imgDecorazione->setPixmap(Figura(decorazione, m_ui->imgDecorazione->size() * 2));
    m_ui->imgTemp->setPixmap(Figura(u":/print/foto_assente.svg"_s, QSize(800, 600)));
    // imgTemp only stores the default picture, which FormShow() reads back from it; imgLogo holds
    // the chosen picture and stays hidden too.
    m_ui->imgLogo->hide();
    m_ui->imgTemp->hide();

    connect(m_ui->btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnStampa, &QPushButton::clicked, this, &DialogoScheda::btnStampaClick);
}

DialogoScheda::~DialogoScheda() = default;

void DialogoScheda::ImpostaScheda(const TSchedaDipendente &scheda, const QImage &foto)
{
    m_scheda = scheda;
    m_foto = foto;
}

void DialogoScheda::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the show the program asks for centres the dialog and chooses the picture; window-system
    // shows change neither.
    if (event->spontaneous())
        return;
    if (const QWidget *scheda = parentWidget())
        CentraSulChiamante(this, scheda);
    FormShow();
}

void DialogoScheda::FormShow()
{
    // A null photo means the card has none, so the 800×600 default is used; FotoDaStampare()
    // returns whichever was chosen.
    m_logo = m_foto.isNull() ? m_ui->imgTemp->pixmap().toImage() : m_foto;
    m_ui->imgLogo->setPixmap(QPixmap::fromImage(m_logo));
}

void DialogoScheda::btnStampaClick()
{
    try {
        Report report = StampaScheda::Modello();
        StampaScheda::Riempi(report, m_scheda, m_logo);
        Esegui(report);
    } catch (const std::exception &) {
        Messaggi::Avviso(this, TestoErrore());
    }
    // Esegui()'s result does not change the outcome: the dialog is accepted after a print, a
    // give-up or a failure alike, with any warning shown first.
    accept();
}
