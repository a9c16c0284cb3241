/*
 * The launcher window. Its constructor builds the form, sets the background and the web line, and
 * connects each picture or button. Some go to a signal the shell handles: opening the workers,
 * opening the summary, or closing. The others go to a local handler that opens the help, a modal
 * dialog or the web address. Closing the window in any way emits chiusa.
 */
#include "app/tfrmavvio.h"

#include "backup/tfrmdati.h"
#include "help/testiguida.h"
#include "help/tfrmguida.h"
#include "help/tfrminfo.h"
#include "help/tfrmsplash.h"
#include "services/formati.h"
#include "services/sfondo.h"
#include "services/tmisc.h"
#include "ui_tfrmavvio.h"

#include <QCloseEvent>
#include <QUrl>

using namespace Qt::StringLiterals;

TfrmAvvio::TfrmAvvio(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::TfrmAvvio>())
{
    m_ui->setupUi(this);
    ImpostaFormati();

    ImpostaSfondoSfumato(this);

    // The web line shows the address the build is configured with.
    const QString indirizzo = IndirizzoWeb();
    const QString host = QUrl(indirizzo).host();
    // An address Qt can read a host from shows only that host; otherwise the whole address text is
    // shown.
    m_ui->imgSito->setText(TfrmSplash::RigaCopyright() + u" - "_s + (host.isEmpty() ? indirizzo : host));
    m_ui->imgSito->setAccessibleDescription(indirizzo);

    // The picture and the name of each environment emit the same signal.
    connect(m_ui->imgApp01, &QToolButton::clicked, this, &TfrmAvvio::apriLavoratori);
    connect(m_ui->btnApp01, &QToolButton::clicked, this, &TfrmAvvio::apriLavoratori);
    connect(m_ui->imgApp02, &QToolButton::clicked, this, &TfrmAvvio::apriRiepilogo);
    connect(m_ui->btnApp02, &QToolButton::clicked, this, &TfrmAvvio::apriRiepilogo);
    connect(m_ui->imgSito, &QToolButton::clicked, this, &TfrmAvvio::imgSitoClick);
    connect(m_ui->imgGuida, &QToolButton::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(m_ui->imgInfo, &QToolButton::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(m_ui->imgCopyright, &QToolButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(m_ui->imgDati, &QToolButton::clicked, this, &TfrmAvvio::imgDatiClick);
    // Esci goes through close(), so closeEvent still emits chiusa.
    connect(m_ui->imgEsci, &QToolButton::clicked, this, &QWidget::close);
}

TfrmAvvio::~TfrmAvvio() = default;

QString TfrmAvvio::IndirizzoWeb()
{
    return QStringLiteral(ORVALDA_WEB_ADDRESS);
}

void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    // The close is always accepted; ending the program is left to the shell.
    event->accept();
    emit chiusa();
}

void TfrmAvvio::imgSitoClick()
{
    // The whole address is opened, not only the host shown on the line.
    TMisc::Open(IndirizzoWeb());
}

void TfrmAvvio::imgGuidaClick()
{
    TfrmGuida::Mostra(this, TestiGuida::Avvio());
}

void TfrmAvvio::imgInfoClick()
{
    // Info, splash and data dialogs are local and modal: exec() blocks until each is closed, and
    // each is destroyed when its handler returns.
    TfrmInfo info(this);
    info.exec();
}

void TfrmAvvio::imgCopyrightClick()
{
    TfrmSplash splash(this);
    splash.exec();
}

void TfrmAvvio::imgDatiClick()
{
    TfrmDati dati(this);
    dati.exec();
}
