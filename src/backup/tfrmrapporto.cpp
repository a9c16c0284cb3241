#include "backup/tfrmrapporto.h"

#include "services/dialoghifile.h"
#include "services/messaggi.h"
#include "services/posizione.h"

#include <QDate>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmRapporto::TfrmRapporto(const QString &testo, QWidget *parent)
    : QDialog(parent), m_testo(testo), m_txtRapporto(new QPlainTextEdit(this)),
      m_btnSalva(new QPushButton(u"Salva come testo..."_s, this)),
      m_btnChiudi(new QPushButton(u"Chiudi"_s, this))
{
    setObjectName(u"TfrmRapporto"_s);
    setWindowTitle(u" Orvalda - Verifica archivio"_s);
    resize(760, 520);
    m_txtRapporto->setObjectName(u"txtRapporto"_s);
    m_txtRapporto->setReadOnly(true);
    m_txtRapporto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_txtRapporto->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_txtRapporto->setPlainText(testo);
    m_txtRapporto->setAccessibleName(u"Rapporto della verifica"_s);
    m_btnSalva->setObjectName(u"btnSalva"_s);
    m_btnChiudi->setObjectName(u"btnChiudi"_s);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_btnSalva);
    pulsanti->addWidget(m_btnChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_txtRapporto);
    layout->addLayout(pulsanti);

    connect(m_btnSalva, &QPushButton::clicked, this, &TfrmRapporto::btnSalvaClick);
    connect(m_btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmRapporto::~TfrmRapporto() = default;

void TfrmRapporto::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        CentraSulChiamante(this, parentWidget());
        m_btnChiudi->setFocus();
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
    QSaveFile f(percorso);
    QString testo = m_testo;
    // Read on Windows too: lines end with CR LF, and a BOM says UTF-8.
    testo.replace(u'\n', u"\r\n"_s);
    if (!f.open(QIODevice::WriteOnly) || f.write("\xEF\xBB\xBF") != 3 || f.write(testo.toUtf8()) < 0
        || !f.commit())
        Messaggi::Errore(
            this, u"Impossibile salvare il rapporto in «%1»."_s.arg(QDir::toNativeSeparators(percorso)));
}
