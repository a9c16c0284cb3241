/*
 * Shows the text of a finished archive check and lets it be saved as a text file. The constructor
 * keeps its own copy of the text in m_testo, and saving writes that copy rather than whatever the
 * text box holds.
 */
#include "backup/tfrmrapporto.h"

#include "services/dialoghifile.h"
#include "services/messaggi.h"
#include "services/posizione.h"
#include "ui_tfrmrapporto.h"

#include <QDate>
#include <QDir>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>

using namespace Qt::StringLiterals;

TfrmRapporto::TfrmRapporto(const QString &testo, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmRapporto>()), m_testo(testo)
{
    m_ui->setupUi(this);
    m_ui->txtRapporto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ui->txtRapporto->setPlainText(testo);

    connect(m_ui->btnSalva, &QPushButton::clicked, this, &TfrmRapporto::btnSalvaClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmRapporto::~TfrmRapporto() = default;

void TfrmRapporto::showEvent(QShowEvent *event)
{
    // Only a show that the program asks for centres the dialog on its parent and moves focus to
    // Chiudi. A spontaneous show from the window system, such as restoring the window, leaves
    // position and focus alone.
    if (!event->spontaneous()) {
        CentraSulChiamante(this, parentWidget());
        m_ui->btnChiudi->setFocus();
    }
    QDialog::showEvent(event);
}

void TfrmRapporto::btnSalvaClick()
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Salva;
    r.titolo = u"Salva il rapporto della verifica"_s;
    r.tipiFile = {{u"File di testo (*.txt)"_s, {u"*.txt"_s}}};
    r.nomeProposto = u"Verifica-archivio-%1.txt"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    r.suffissoPredefinito = u"txt"_s;
    const QString percorso = DialoghiFile::Mostra(this, r);
    if (percorso.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces percorso only on commit, so a failed save
    // leaves any earlier file of that name whole.
    QSaveFile f(percorso);
    QString testo = m_testo;
    // Read on Windows too: lines end with CR LF, and a BOM says UTF-8.
    testo.replace(u'\n', u"\r\n"_s);
    // The checks stop at the first failure, and commit is never reached after a failed open or
    // write. All three BOM bytes must be written. Every failure gives the same message naming the
    // file.
    if (!f.open(QIODevice::WriteOnly) || f.write("\xEF\xBB\xBF") != 3 || f.write(testo.toUtf8()) < 0
        || !f.commit())
        Messaggi::Errore(
            this, u"Impossibile salvare il rapporto in «%1»."_s.arg(QDir::toNativeSeparators(percorso)));
}
