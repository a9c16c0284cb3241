/*
 * Runs the help viewer. The constructor places the pictures and connects the link's cliccato
 * signal to opening the PDF manual. Mostra fills the title and text of a viewer held on its own
 * stack and runs it modally. showEvent centres the window only when the program itself shows it.
 */
#include "help/tfrmguida.h"

#include "common/cartelle.h"
#include "help/schermiinformazioni.h"
#include "services/posizione.h"
#include "services/pulsanti.h"
#include "services/tmisc.h"
#include "ui_tfrmguida.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

TfrmGuida::TfrmGuida(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmGuida>())
{
    m_ui->setupUi(this);
    InvioSoloSulPulsante(this);
    RendiFissa(this);
    m_ui->txtGuida->document()->setDocumentMargin(8);
    MettiImmagine(m_ui->imgLogo, u":/help/guida_logo.svg"_s);
    MettiImmagine(m_ui->imgPDF, u":/help/guida_pdf.svg"_s);
    // The link object is parented to the dialog, so Qt deletes it with the viewer. Its cliccato
    // signal is the only route to lnkWebClick.
    auto *link = new Collegamento(m_ui->lnkWeb, m_ui->imgPDF, this);
    connect(link, &Collegamento::cliccato, this, &TfrmGuida::lnkWebClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmGuida::~TfrmGuida() = default;

void TfrmGuida::ImpostaTitolo(const QString &titolo)
{
    m_ui->lblTitolo->setText(titolo);
}

void TfrmGuida::ImpostaTesto(const QString &testo)
{
    m_ui->txtGuida->setPlainText(testo);
}

void TfrmGuida::Mostra(QWidget *parent, const ArgomentoGuida &argomento)
{
    TfrmGuida guida(parent);
    guida.ImpostaTitolo(argomento.titolo);
    guida.ImpostaTesto(argomento.testo);
    guida.exec();
}

void TfrmGuida::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when the window is restored.
    // Re-centring only on the program's own show keeps any position the user has moved the viewer
    // to.
    if (!event->spontaneous())
        CentraSulloSchermo(this);
}

void TfrmGuida::keyPressEvent(QKeyEvent *event)
{
    // Only "Chiudi" closes the viewer.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmGuida::lnkWebClick()
{
    // The path goes to TMisc::Open wrapped in double quotes, the same way the mail link of the
    // information screen is quoted.
    TMisc::Open(u'"' + Cartelle::FileProgramma(u"Guida.pdf"_s) + u'"');
}
