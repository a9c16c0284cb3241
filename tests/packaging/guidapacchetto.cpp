// Loaded into the installed orvalda by the package test (QT_QPA_GENERIC_PLUGINS=orvaldaguida),
// this drives the real program as a user does, through the names of its controls: it answers
// the first-start dialog with the proposed folder, logs in, opens the card file and then either
// saves a new card (ORVALDA_GUIDA=salva), shows the first card of the archive (leggi) or opens the
// webcam screen (webcam). What it saw goes to the file ORVALDA_GUIDA_ESITO, one line; then the
// program is ended.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QWidget *Visibile(const QString &nome)
{
    const QWidgetList finestre = QApplication::topLevelWidgets();
    for (QWidget *w : finestre) {
        if (w->isVisible() && w->objectName() == nome)
            return w;
    }
    return nullptr;
}

class Guida : public QObject
{
public:
    Guida()
    {
        m_compito = qEnvironmentVariable("ORVALDA_GUIDA");
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &Guida::Passo);
        m_timer.start();
        // A program that never reaches the expected screen fails the test instead of hanging it.
        QTimer::singleShot(
            40000, this, [this] { Fine(u"tempo scaduto al passo "_s + QString::number(m_passo)); });
    }

private:
    void Fine(const QString &esito)
    {
        m_timer.stop();
        QFile f(qEnvironmentVariable("ORVALDA_GUIDA_ESITO"));
        if (f.open(QIODevice::WriteOnly))
            f.write(esito.toUtf8() + '\n');
        f.close();
        if (QWidget *modale = QApplication::activeModalWidget())
            modale->close();
        QCoreApplication::exit(0);
    }

    static void Scrivi(QWidget *w, const char *campo, const QString &testo)
    {
        if (auto *e = w->findChild<QLineEdit *>(QString::fromLatin1(campo)))
            e->setText(testo);
    }

    static bool Premi(QWidget *w, const char *pulsante)
    {
        auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(pulsante));
        if (!b)
            return false;
        // Queued: a click that opens a modal box must not run inside this timer's own slot, or the
        // timer could not fire again until the box closes.
        QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    }

    void Passo()
    {
        // The first-start dialog: take the proposed folder.
        if (QWidget *d = Visibile(u"DialogoCartellaDati"_s)) {
            Premi(d, "btnOK");
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            const QString testo = box->text();
            box->done(QMessageBox::Ok);
            if (m_passo == 3) {
                QWidget *scheda = Visibile(u"TfrmDipendenti"_s);
                const QString posizione
                    = scheda ? scheda->findChild<QLabel *>(u"lblPosizione"_s)->text() : QString();
                Fine(u"salvata;"_s + posizione + u';' + testo);
            } else {
                Fine(u"messaggio;"_s + testo);
            }
            return;
        }
        if (m_passo == 0) {
            if (QWidget *login = Visibile(u"TfrmPassword"_s)) {
                Scrivi(login, "txtPassword", qEnvironmentVariable("ORVALDA_GUIDA_PASSWORD"));
                Premi(login, "cmdOK");
                m_passo = 1;
            }
        } else if (m_passo == 1) {
            if (QWidget *avvio = Visibile(u"TfrmAvvio"_s)) {
                Premi(avvio, "btnApp01");
                m_passo = 2;
            }
        } else if (m_passo == 2) {
            QWidget *scheda = Visibile(u"TfrmDipendenti"_s);
            if (!scheda)
                return;
            if (m_compito == u"webcam"_s) {
                // The webcam screen comes from a module of its own, loaded when it first opens.
                m_passo = 5;
                Premi(scheda, "btnWebcam");
            } else if (m_compito == u"salva"_s) {
                Scrivi(scheda, "txtDipendente", u"ROSSI MARIA"_s);
                Scrivi(scheda, "txtCodFisc", u"RSSMRA85C52A944U"_s);
                Scrivi(scheda, "txtCel", u"333 1234567"_s);
                Scrivi(scheda, "txtQualifica", u"Addetta alla sala"_s);
                Scrivi(scheda, "txtReparto", u"Ristorazione"_s);
                m_passo = 3;
                // Its "saved" box comes back through the step above, inside the save's own loop.
                Premi(scheda, "cmdSalva");
            } else {
                Premi(scheda, "cmdPrimo");
                m_passo = 4;
            }
        } else if (m_passo == 5) {
            if (QWidget *modale = QApplication::activeModalWidget())
                Fine(u"webcam;"_s + modale->objectName() + u';' + modale->windowTitle());
        } else if (m_passo == 4) {
            if (QWidget *scheda = Visibile(u"TfrmDipendenti"_s)) {
                Fine(u"letta;"_s + scheda->findChild<QLabel *>(u"lblPosizione"_s)->text() + u';'
                    + scheda->findChild<QLineEdit *>(u"txtDipendente"_s)->text());
            }
        }
    }

    QTimer m_timer;
    QString m_compito;
    int m_passo = 0;
};

class PluginGuida : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "guidapacchetto.json")

public:
    QObject *create(const QString &, const QString &) override { return new Guida; }
};

} // namespace

#include "guidapacchetto.moc"
