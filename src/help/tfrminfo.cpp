/*
 * Builds the information screen. It sets the background through ImpostaSfondoSfumato and shows the
 * mail address as the link text. It puts the data folder in a label that can wrap. When the
 * program shows the screen, it centres it and gives the focus to Chiudi. The link and its picture
 * both lead to lnkWebClick, which starts a new mail to the same address the label shows.
 */
#include "help/tfrminfo.h"

#include "common/cartelle.h"
#include "help/schermiinformazioni.h"
#include "services/posizione.h"
#include "services/pulsanti.h"
#include "services/sfondo.h"
#include "services/tmisc.h"
#include "ui_tfrminfo.h"

#include <QDir>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

TfrmInfo::TfrmInfo(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmInfo>())
{
    m_ui->setupUi(this);
    ImpostaSfondoSfumato(this);
    InvioSoloSulPulsante(this);
    RendiFissa(this);
    MettiImmagine(m_ui->imgLogo, u":/help/info_logo.svg"_s);
    MettiImmagine(m_ui->imgEmail, u":/help/info_email.svg"_s);
    m_ui->lnkWeb->setText(QString::fromUtf8(ORVALDA_MAIL_ADDRESS));
    // A long path has no blanks to break at: let it wrap after each separator.
    QString cartella = Cartelle::Dati();
    // Drops the last character of any path longer than one, so "C:\Dati\" becomes "C:\Dati". A
    // one-character path such as "/" is kept whole.
    if (cartella.size() > 1)
        cartella.chop(1);
    // The accessible description takes the path before the zero-width spaces are added, so a
    // screen reader gets it plain.
    m_ui->lblCartellaDati->setAccessibleDescription(cartella);
    // replace changes cartella in place and returns it. After it, each separator is followed by
    // U+200B, which gives the label a break point and leaves nothing visible.
    m_ui->lblCartellaDati->setText(
        cartella.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B)));
    auto *link = new Collegamento(m_ui->lnkWeb, m_ui->imgEmail, this);
    connect(link, &Collegamento::cliccato, this, &TfrmInfo::lnkWebClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // Only on the program's own show, so a spontaneous show, such as a restore, neither moves
        // the window nor takes the focus.
        CentraSulloSchermo(this);
        // The link is reached with Tab; the screen opens on its only button.
        m_ui->btnChiudi->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmInfo::keyPressEvent(QKeyEvent *event)
{
    // Only "Chiudi" closes the screen.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInfo::lnkWebClick()
{
    // The "mailto:" prefix and the address are quoted together as one argument.
    TMisc::Open(u"\"mailto:"_s + QString::fromUtf8(ORVALDA_MAIL_ADDRESS) + u'"');
}
