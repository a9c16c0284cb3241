#include "help/tfrmsplash.h"

#include "help/schermiinformazioni.h"
#include "services/posizione.h"
#include "services/pulsanti.h"
#include "services/tmisc.h"
#include "ui_tfrmsplash.h"

#include <QKeyEvent>
#include <QShowEvent>

using namespace Qt::StringLiterals;

TfrmSplash::TfrmSplash(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmSplash>())
{
    m_ui->setupUi(this);
    InvioSoloSulPulsante(this);
    RendiFissa(this);
    setWindowTitle(u" Orvalda - "_s + RigaCopyright());
    MettiImmagine(m_ui->imgLogo, u":/help/splash_logo.svg"_s);
    MettiImmagine(m_ui->imgWeb, u":/help/splash_web.svg"_s);
    m_ui->imgLogo->setAccessibleDescription(RigaCopyright());
    m_ui->lnkWeb->setText(QString::fromUtf8(ORVALDA_WEB_ADDRESS));
    auto *link = new Collegamento(m_ui->lnkWeb, m_ui->imgWeb, this);
    connect(link, &Collegamento::cliccato, this, &TfrmSplash::lnkWebClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmSplash::~TfrmSplash() = default;

QString TfrmSplash::RigaCopyright()
{
    return u"Copyright © Orvalda - Tutti i diritti riservati"_s;
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // The dialog is placed relative to the caller, and only on the program's own show, not on
        // a spontaneous one.
        CentraSulChiamante(this, parentWidget());
        // The link is reached with Tab; the screen opens on its only button.
        m_ui->btnChiudi->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmSplash::keyPressEvent(QKeyEvent *event)
{
    // Only "Chiudi" closes the screen.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSplash::lnkWebClick()
{
    // Unlike the PDF path and the mail link of the other two dialogs, the address is handed over
    // with no quotes around it.
    TMisc::Open(QString::fromUtf8(ORVALDA_WEB_ADDRESS));
}
