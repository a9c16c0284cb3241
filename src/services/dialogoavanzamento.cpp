#include "services/dialogoavanzamento.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int AttesaPredefinita = 500;

int &Attesa()
{
    static int attesa = AttesaPredefinita;
    return attesa;
}

} // namespace

// What the paced steps reach: the dialog itself, built when it is first needed.
class DialogoAvanzamento::Vista final : public Avanzamento
{
public:
    Vista(QWidget *parent, const QString &formato, bool annullabile)
        : m_parent(parent), m_formato(formato), m_annullabile(annullabile)
    {
        m_orologio.start();
    }

    void Avanza(qint64 n, qint64 totale) override
    {
        if (m_annullato)
            return;
        if (!m_dialogo) {
            if (m_orologio.elapsed() < Attesa())
                return;
            Crea();
        }
        // The bar counts in ints: a large total is scaled down.
        const qint64 scala = std::max<qint64>(1, (totale + 999999) / 1000000);
        const int massimo = int(std::max<qint64>(1, totale / scala));
        if (m_dialogo->maximum() != massimo)
            m_dialogo->setMaximum(massimo);
        m_dialogo->setLabelText(Testo(n, totale));
        m_dialogo->setValue(int(std::clamp<qint64>(n / scala, 0, massimo)));
        if (m_dialogo->isHidden())
            m_dialogo->show();
        QCoreApplication::processEvents();
        m_annullato = m_annullabile && m_dialogo && m_dialogo->wasCanceled();
    }

    bool Annullato() const override { return m_annullato; }

    void Chiudi()
    {
        if (m_dialogo)
            m_dialogo->hide();
    }

    ~Vista() override { delete m_dialogo; }

private:
    QString Testo(qint64 n, qint64 totale) const
    {
        if (!m_formato.contains(u"%1"_s))
            return m_formato;
        QString t = m_formato;
        t.replace(u"%1"_s, QString::number(n));
        t.replace(u"%2"_s, QString::number(totale));
        return t;
    }

    void Crea()
    {
        m_dialogo = new QProgressDialog(m_parent);
        m_dialogo->setObjectName(u"dlgAvanzamento"_s);
        m_dialogo->setWindowTitle(u" Orvalda"_s);
        m_dialogo->setWindowModality(Qt::ApplicationModal);
        // Shown and hidden here, never by the dialog's own clock or at the end of the range.
        m_dialogo->setMinimumDuration(std::numeric_limits<int>::max());
        m_dialogo->setAutoReset(false);
        m_dialogo->setAutoClose(false);
        if (m_annullabile)
            m_dialogo->setCancelButtonText(u"Annulla"_s);
        else
            m_dialogo->setCancelButton(nullptr);
        // Escape or the window's close stop the work like "Annulla".
        QObject::connect(m_dialogo, &QDialog::rejected, m_dialogo, &QProgressDialog::cancel);
        m_dialogo->setMinimumWidth(360);
        m_dialogo->setRange(0, 1);
        m_dialogo->setValue(0);
    }

    QPointer<QWidget> m_parent;
    QString m_formato;
    bool m_annullabile;
    bool m_annullato = false;
    QElapsedTimer m_orologio;
    // Deleted with the Vista; a parent that goes first takes it along, hence the guard.
    QPointer<QProgressDialog> m_dialogo;
};

DialogoAvanzamento::DialogoAvanzamento(QWidget *parent, const QString &formato, bool annullabile)
    : m_vista(std::make_unique<Vista>(parent, formato, annullabile)), m_cadenza(m_vista.get())
{
}

DialogoAvanzamento::~DialogoAvanzamento() = default;

void DialogoAvanzamento::Avanza(qint64 n, qint64 totale)
{
    m_cadenza.Avanza(n, totale);
}

bool DialogoAvanzamento::Annullato() const
{
    return m_cadenza.Annullato();
}

void DialogoAvanzamento::Chiudi()
{
    m_vista->Chiudi();
}

void DialogoAvanzamento::ImpostaAttesaPerProve(int millisecondi)
{
    Attesa() = millisecondi < 0 ? AttesaPredefinita : millisecondi;
}
