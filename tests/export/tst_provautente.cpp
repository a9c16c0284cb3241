// A summary of one worker over a month, asked for and exported the way a person does it: the
// request filled in and "Visualizza riepilogo" pressed, Ctrl+E on the summary, the name typed into
// the real save dialog, the real message box answered; then the menu key, "Esporta in CSV...", the
// dialog and the box again. The two files are read back by openpyxl and Python's csv module and
// must show the dates, the hours and the total of the screen. Runs offscreen with the suite; under
// Xvfb with QT_QPA_PLATFORM=xcb (and ORVALDA_GRAB_DIR for pictures of each step) it is the same
// trial on a real window system.

#include "common/cartelle.h"
#include "summary/tfrmmenuriepstraordinari.h"
#include "summary/tfrmriepstraordinari.h"
#include "support/ambiente.h"
#include "support/lettori.h"
#include "support/registroprova.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString CF = u"BNCLRA85M41F205Z"_s;

TSchedaLavoro Voce(const QString &data, const QString &attivita, const QString &ore)
{
    return VoceLavoro(data, attivita, ore, u"Magazzino di Sesto San Giovanni"_s, u"8:00 - 12:00"_s);
}

} // namespace

class TstProvaUtente : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QTimer m_guida;
    int m_passo = 0; // 0: summary to export to Excel, 1: to CSV, 2: to close, 3: done
    bool m_inCorso = false;
    QString m_totaleSchermo;
    QStringList m_nomiProposti;
    QStringList m_messaggi;
    int m_foto = 0;
    QPointer<QWidget> m_visto; // the dialog or box already answered

    void Foto(QWidget *w, const QString &nome) { SalvaSchermata(w, u"prova-%1-"_s.arg(++m_foto) + nome); }

    // One look at the screen: whatever is in front gets its answer.
    void Passo()
    {
        QWidget *davanti = QApplication::activeModalWidget();
        if (auto *dialogo = qobject_cast<QFileDialog *>(davanti)) {
            auto *nome = dialogo->findChild<QLineEdit *>(u"fileNameEdit"_s);
            if (!nome || !dialogo->isVisible() || m_visto == dialogo)
                return;
            m_visto = dialogo;
            // The proposed name is kept; the person goes to the folder and presses Enter.
            m_nomiProposti.append(nome->text());
            dialogo->setDirectory(m_dir.path());
            nome->setText(m_nomiProposti.constLast());
            Foto(dialogo, u"salva"_s);
            QTest::keyClick(nome, Qt::Key_Return);
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(davanti)) {
            if (!box->isVisible() || m_visto == box)
                return;
            m_visto = box;
            m_messaggi.append(box->text());
            Foto(box, u"messaggio"_s);
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        auto *riepilogo = qobject_cast<TfrmRiepStraordinari *>(davanti);
        if (!riepilogo || m_inCorso || !riepilogo->isVisible())
            return;
        m_inCorso = true;
        // Acted on from outside this timer's own call, which Qt does not enter again while the
        // dialogs the action opens are running.
        QTimer::singleShot(0, riepilogo, [this, riepilogo] {
            auto *lista = riepilogo->findChild<QTableView *>(u"lstRecords"_s);
            if (m_passo == 0) {
                m_totaleSchermo = riepilogo->findChild<QLabel *>(u"lblTotCosti"_s)->text();
                Foto(riepilogo, u"riepilogo"_s);
                m_passo = 1;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
            } else if (m_passo == 1) {
                lista->setFocus();
                m_passo = 2;
                QTest::keyClick(lista, Qt::Key_Menu);
                if (auto *menu = lista->findChild<QMenu *>(u"mnuEsportazione"_s); menu && menu->isVisible()) {
                    Foto(riepilogo, u"menu"_s);
                    QTest::keyClick(menu, Qt::Key_Down);
                    QTest::keyClick(menu, Qt::Key_Down);
                    QTest::keyClick(menu, Qt::Key_Return);
                }
            } else if (m_passo == 2) {
                m_passo = 3;
                QTest::mouseClick(riepilogo->findChild<QPushButton *>(u"btnEsci"_s), Qt::LeftButton);
            }
            m_inCorso = false;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Cartelle::ImpostaPerProve(m_dir.path());
        RegistraVoci(CF,
            {Voce(u"28/02/2025"_s, u"Inventario"_s, u"6"_s), Voce(u"03/03/2025"_s, u"Facchinaggio"_s, u"8"_s),
                Voce(u"4/3/2025"_s, u"Carico e scarico merci"_s, u"7,5"_s),
                Voce(u"17/03/2025"_s, u"Pulizia magazzino"_s, u"4"_s),
                Voce(u"31/03/2025"_s, u"Inventario"_s, u"0,1"_s),
                Voce(u"01/04/2025"_s, u"Facchinaggio"_s, u"8"_s)});
    }
    void cleanupTestCase() { Cartelle::ImpostaPerProve(QString()); }

    void summaryOfAMonthToExcelAndCsv()
    {
        TfrmMenuRiepStraordinari richiesta;
        richiesta.show();
        // A bare X server has no window manager to activate the window.
        QVERIFY(QTest::qWaitForWindowExposed(&richiesta));
        richiesta.activateWindow();
        QApplication::setActiveWindow(&richiesta);
        auto *cliente = richiesta.findChild<QLineEdit *>(u"txtCliente"_s);
        QTest::keyClicks(cliente, CF.toLower());
        richiesta.findChild<QComboBox *>(u"txtGiornoInizio"_s)->setCurrentText(u"01"_s);
        richiesta.findChild<QComboBox *>(u"txtMeseInizio"_s)->setCurrentText(u"Marzo"_s);
        richiesta.findChild<QComboBox *>(u"txtGiornoFine"_s)->setCurrentText(u"31"_s);
        richiesta.findChild<QComboBox *>(u"txtMeseFine"_s)->setCurrentText(u"Marzo"_s);
        auto *anno = richiesta.findChild<QLineEdit *>(u"txtAnnoInizio"_s);
        anno->clear();
        QTest::keyClicks(anno, u"2025"_s);
        anno = richiesta.findChild<QLineEdit *>(u"txtAnnoFine"_s);
        anno->clear();
        QTest::keyClicks(anno, u"2025"_s);
        Foto(&richiesta, u"richiesta"_s);

        m_guida.setInterval(50);
        connect(&m_guida, &QTimer::timeout, this, &TstProvaUtente::Passo);
        m_guida.start();
        QTest::mouseClick(richiesta.findChild<QPushButton *>(u"btnVisualizza"_s), Qt::LeftButton);
        m_guida.stop();

        QCOMPARE(m_passo, 3);
        QCOMPARE(m_totaleSchermo, u"19,6"_s);
        const QString base = u"Riepilogo_"_s + CF + u"_2025-03-01_2025-03-31"_s;
        QCOMPARE(m_nomiProposti, (QStringList {base + u".xlsx"_s, base + u".csv"_s}));
        QCOMPARE(m_messaggi.size(), 2);
        QVERIFY(m_messaggi.at(0).contains(base + u".xlsx"_s));

        const QJsonObject x = Lettori::LeggiXlsx(m_dir.filePath(base + u".xlsx"_s));
        QVERIFY2(!x.contains(u"errore"_s), qPrintable(x[u"errore"_s].toString()));
        const QJsonArray righe = x[u"rows"_s].toArray();
        QCOMPARE(righe.size(), 11);
        QStringList date;
        QList<double> ore;
        for (int i = 7; i < righe.size(); ++i) {
            date.append(righe.at(i).toArray().at(0).toObject()[u"v"_s].toString());
            ore.append(righe.at(i).toArray().at(4).toObject()[u"v"_s].toDouble());
        }
        QCOMPARE(date, (QStringList {u"2025-03-03"_s, u"2025-03-04"_s, u"2025-03-17"_s, u"2025-03-31"_s}));
        QCOMPARE(ore, (QList<double> {8, 7.5, 4, 0.1}));
        const QJsonObject totale = righe.at(4).toArray().at(1).toObject();
        QCOMPARE(totale[u"v"_s].toString(), u"=SUM(E8:E11)"_s);
        QCOMPARE(QString::number(totale[u"c"_s].toDouble()).replace(u'.', u','), m_totaleSchermo);

        const QJsonObject c = Lettori::LeggiCsv(m_dir.filePath(base + u".csv"_s));
        QVERIFY2(!c.contains(u"errore"_s), qPrintable(c[u"errore"_s].toString()));
        QCOMPARE(c[u"rows"_s].toArray().size(), 5);
        QCOMPARE(c[u"rows"_s].toArray().at(2).toArray().at(0).toString(), u"04/03/2025"_s);
        QCOMPARE(c[u"sum"_s].toString().replace(u'.', u','), m_totaleSchermo);
    }
};

QTEST_MAIN(TstProvaUtente)
#include "tst_provautente.moc"
