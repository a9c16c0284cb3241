#include "summary/tfrmriepstraordinari.h"

#include "app/formati.h"
#include "app/messaggi.h"
#include "common/testo.h"
#include "common/trovainlista.h"
#include "summary/riepilogo.h"
#include "ui_tfrmriepstraordinari.h"

#include <QFont>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QStringListModel>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Lines of a fixed-pitch font, each 1600 pixels wide so that long lines scroll sideways.
class ModelloRighe : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        switch (role) {
        case Qt::SizeHintRole:
            return QSize(1600, m_altezza);
        case Qt::FontRole:
            return m_carattere;
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        default:
            return QStringListModel::data(index, role);
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QStringListModel::flags(index) & ~Qt::ItemIsEditable & ~Qt::ItemIsDragEnabled;
    }

    void ImpostaCarattere(const QFont &f, int altezza)
    {
        m_carattere = f;
        m_altezza = altezza;
    }

private:
    QFont m_carattere;
    int m_altezza = 20;
};

QString &Ricordato()
{
    static QString testo;
    return testo;
}

} // namespace

TfrmRiepStraordinari::TfrmRiepStraordinari(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmRiepStraordinari>())
{
    m_ui->setupUi(this);
    ImpostaFormati();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    QLinearGradient sfondo(0, 0, 0, 1);
    sfondo.setCoordinateMode(QGradient::ObjectMode);
    sfondo.setColorAt(0, QColor(70, 130, 180));
    sfondo.setColorAt(1, Qt::white);
    QPalette p = palette();
    p.setBrush(QPalette::Window, sfondo);
    setPalette(p);
    setAutoFillBackground(true);

    auto *modello = new ModelloRighe(this);
    QFont carattere(u"Courier New"_s, 12);
    carattere.setStyleHint(QFont::Monospace);
    modello->ImpostaCarattere(carattere, QFontMetrics(carattere).height() + 2);
    m_righe = modello;
    m_ui->lstRecords->setFont(carattere);
    m_ui->lstRecords->setModel(m_righe);
    m_ui->lstRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->lstRecords->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(m_ui->btnTrova, &QPushButton::clicked, this, &TfrmRiepStraordinari::btnTrovaClick);
    connect(m_ui->btnEsci, &QPushButton::clicked, this, &QWidget::close);
}

TfrmRiepStraordinari::~TfrmRiepStraordinari() = default;

void TfrmRiepStraordinari::ImpostaRichiesta(const QString &codiceFiscale, const QString &dataInizio,
                                            const QString &dataFine)
{
    m_codiceFiscale = codiceFiscale;
    m_dataInizio = dataInizio;
    m_dataFine = dataFine;
}

QString TfrmRiepStraordinari::TestoRicordato()
{
    return Ricordato();
}

void TfrmRiepStraordinari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_caricato) {
        m_caricato = true;
        CaricaRiepilogo();
    }
}

void TfrmRiepStraordinari::CaricaRiepilogo()
{
    const QString codice = Trim(m_codiceFiscale);
    m_ui->titTipologia->setText(codice.isEmpty() ? u"- - -"_s : codice);

    const Riepilogo r = CalcolaRiepilogo(codice, m_dataInizio, m_dataFine);
    m_righe->setStringList(r.righe);
    m_ui->lblTotCosti->setText(r.TotaleTesto());
    if (r.esito != Riepilogo::Esito::Completo) {
        // What was listed stays; the interval and the count keep their first texts.
        if (r.esito == Riepilogo::Esito::VoceIlleggibile) {
            const QString avviso = r.AvvisoVoce();
            QTimer::singleShot(0, this, [this, avviso] { Messaggi::Avviso(this, avviso); });
        } else if (r.esito == Riepilogo::Esito::RegistroInaccessibile) {
            QTimer::singleShot(0, this, [this] {
                Messaggi::Semplice(this, u"Attenzione: il file di archivio non risulta accessibile."_s);
            });
        }
        return;
    }
    m_ui->lblIntervallo->setText(u"Dal   "_s + Trim(m_dataInizio) + u"   al   "_s + Trim(m_dataFine));
    m_ui->txtTrova->setFocus();
    m_ui->lblTrovate->setText(QString::number(r.Trovate()) + u" lavori svolti"_s);
}

int TfrmRiepStraordinari::RigaSelezionata() const
{
    const QModelIndexList scelte = m_ui->lstRecords->selectionModel()->selectedRows();
    return scelte.isEmpty() ? -1 : scelte.constFirst().row();
}

void TfrmRiepStraordinari::Seleziona(int riga)
{
    const QModelIndex indice = m_righe->index(riga);
    m_ui->lstRecords->setCurrentIndex(indice);
    m_ui->lstRecords->selectionModel()->select(indice, QItemSelectionModel::ClearAndSelect);
    m_ui->lstRecords->scrollTo(indice);
}

void TfrmRiepStraordinari::btnTrovaClick()
{
    const QStringList righe = m_righe->stringList();
    if (righe.isEmpty()) {
        Messaggi::Semplice(this, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        return;
    }
    int selezionata = RigaSelezionata();
    if (selezionata < 0) {
        selezionata = 0;
        Seleziona(0);
    }
    const int trovata = TrovaInLista(righe, selezionata, m_ui->txtTrova->text(), Ricordato());
    if (trovata >= 0)
        Seleziona(trovata);
}

void TfrmRiepStraordinari::keyPressEvent(QKeyEvent *event)
{
    // Only "Esci" and the window's close button close the summary.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmRiepStraordinari::done(int r)
{
    if (!m_chiusa) {
        m_chiusa = true;
        m_righe->setStringList({});
        emit chiusa();
    }
    QDialog::done(r);
}
