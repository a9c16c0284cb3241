/*
 * Drives the work-register window through its buttons and fields to check the warning about the
 * limit on days of work in three years. Each test saves the limit settings and writes a register
 * of consecutive days for one tax code before it creates the window. It then adds an entry, types
 * the fields, presses save, and compares the messages that AmbienteProva recorded and the number
 * of entries on disk.
 */
#include "register/registrolavori.h"
#include "register/tfrmlavori_svolti.h"
#include "summary/impostazionilimite.h"
#include "support/ambiente.h"
#include "support/casaprova.h"
#include "support/registroprova.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

const QString Codice = u"RSSMRA80A01H501U"_s;
const QString Inserita = u"La scheda corrente è stata inserita in archivio."_s;
const QString Modificata = u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s;

// `giorni` days of work one after the other from 1 January 2024, written in one piece.
void Registro(int giorni)
{
    // Every entry is built in memory and goes out in one write, and the byte-count compare fails
    // the test if the file comes out short. Registro(3), for example, writes 01/01/2024,
    // 02/01/2024 and 03/01/2024.
    QByteArray dati;
    for (int i = 0; i < giorni; ++i)
        dati += VoceLavoro(
            QDate(2024, 1, 1).addDays(i).toString(u"dd/MM/yyyy"_s), u"Sala"_s, u"4"_s, u"Sede"_s, u"19-23"_s)
                    .Codifica();
    // PercorsoPer gives an optional; QVERIFY ends the test here if there is no path for Codice.
    const auto percorso = RegistroLavori::PercorsoPer(Codice);
    QVERIFY(percorso);
    QFile f(*percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

qint64 Voci()
{
    // The count is the file size divided by the fixed entry size, on the same path that Registro
    // wrote.
    return QFileInfo(*RegistroLavori::PercorsoPer(Codice)).size() / RegistroLavori::DimensioneVoce;
}

} // namespace

class TstAvvisoLimite : public QObject
{
    Q_OBJECT

private slots:
    void salvataggio_data()
    {
        QTest::addColumn<int>("giorni");
        QTest::addColumn<bool>("esente");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("ore");
        QTest::addColumn<QString>("avviso");

        // 379 days already in the register plus this one makes 380, and 400 - 380 leaves 20. The
        // date typed as 1/3/25 comes back as 01/03/2025.
        const QString ventesima
            = u"Attenzione: con questa prestazione il lavoratore arriva a 380 giornate di lavoro "
              u"nei tre anni fino al 01/03/2025: ne restano 20 prima del limite di 400."_s;
        // 378 + 1 = 379 says nothing while the 380th warns, so with default settings the warning
        // starts when 20 days remain.
        QTest::newRow("the 379th says nothing") << 378 << false << u"01/03/2025"_s << u"4"_s << QString();
        QTest::newRow("the 380th warns") << 379 << false << u"1/3/25"_s << u"4"_s << ventesima;
        QTest::newRow("exempt: nothing said") << 379 << true << u"01/03/2025"_s << u"4"_s << QString();
        // An entry of 0 hours is still saved, since the count still rises, but it adds no day of
        // work and so brings no warning.
        QTest::newRow("0 hours is no day of work") << 379 << false << u"01/03/2025"_s << u"0"_s << QString();
        // 390 days from 1 January 2024 already include 05/01/2024, so the new entry adds no new
        // day.
        QTest::newRow("a day already worked") << 390 << false << u"05/01/2024"_s << u"2"_s << QString();
        // 400 + 1 = 401 is over the limit. The message has two paragraphs, separated by
        // "\n\r\n\r", and both give the date of the 401st day.
        QTest::newRow("the 401st") << 400 << false << u"01/03/2025"_s << u"4"_s
                                   << u"Attenzione: con questa prestazione il lavoratore supera il limite di "
                                      u"400 giornate di lavoro nei "
                                      u"tre anni: il 01/03/2025 arriva a 401 giornate di lavoro nei tre anni "
                                      u"fino a quel giorno.\n\r\n\r"
                                      u"Superato il limite, il rapporto di lavoro intermittente si trasforma "
                                      u"per legge in un rapporto di "
                                      u"lavoro a tempo pieno e indeterminato dal 01/03/2025."_s;
    }

    // The save goes as always; the warning comes after its message, and only when the save made
    // a day of work that brings the worker to the threshold.
    void salvataggio()
    {
        QFETCH(int, giorni);
        QFETCH(bool, esente);
        QFETCH(QString, data);
        QFETCH(QString, ore);
        QFETCH(QString, avviso);

        CasaProva casa;
        AmbienteProva amb;
        ImpostazioniLimite impostazioni;
        impostazioni.esente = esente;
        QVERIFY(impostazioni.Salva());
        Registro(giorni);

        TfrmLavori_Svolti w;
        w.ImpostaLavoratore(u"ROSSI MARIO"_s, Codice);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Add opens a new entry, whose fields are then found by object name and typed into.
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnAggiungi"_s), Qt::LeftButton);
        const QList<QPair<const char *, QString>> campi {{"txtData", data}, {"txtAttivita", u"Sala"_s},
            {"txtLuogo", u"Sede"_s}, {"txtOrario", u"19-23"_s}, {"txtTotOre", ore}};
        for (const auto &[nome, testo] : campi)
            Digita(w.findChild<QLineEdit *>(QLatin1String(nome)), testo);
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnSalva"_s), Qt::LeftButton);

        // The save confirmation always comes first, and a warning, when there is one, follows it.
        QList<QPair<Tipo, QString>> attesi {{Tipo::Informazione, Inserita}};
        if (!avviso.isEmpty())
            attesi.append({Tipo::Avviso, avviso});
        QCOMPARE(amb.messaggi, attesi);
        QCOMPARE(Voci(), giorni + 1);

        // Saved again, the same entry is rewritten: no new day, nothing more said.
        amb.messaggi.clear();
        // A second save of the same entry gives Modificata and leaves the count at giorni + 1.
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnSalva"_s), Qt::LeftButton);
        QCOMPARE(amb.messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Informazione, Modificata}}));
        QCOMPARE(Voci(), giorni + 1);
    }

    // The threshold comes from the settings.
    void sogliaDalleImpostazioni()
    {
        CasaProva casa;
        AmbienteProva amb;
        ImpostazioniLimite impostazioni;
        // With soglia at 30: 369 + 1 = 370 days, and 400 - 370 = 30 remain, exactly the threshold,
        // so the warning appears. The limit itself stays 400.
        impostazioni.soglia = 30;
        QVERIFY(impostazioni.Salva());
        Registro(369);

        TfrmLavori_Svolti w;
        w.ImpostaLavoratore(u"ROSSI MARIO"_s, Codice);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnAggiungi"_s), Qt::LeftButton);
        const QList<QPair<const char *, QString>> campi {{"txtData", u"02/03/2025"_s},
            {"txtAttivita", u"Sala"_s}, {"txtLuogo", u"Sede"_s}, {"txtOrario", u"19-23"_s},
            {"txtTotOre", u"4"_s}};
        for (const auto &[nome, testo] : campi)
            Digita(w.findChild<QLineEdit *>(QLatin1String(nome)), testo);
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnSalva"_s), Qt::LeftButton);
        // The two messages are the save confirmation and then the warning.
        QCOMPARE(amb.messaggi.size(), 2);
        QCOMPARE(amb.messaggi.at(1).second,
            u"Attenzione: con questa prestazione il lavoratore arriva a 370 giornate di lavoro nei tre anni "
            u"fino "
            u"al 02/03/2025: ne restano 30 prima del limite di 400."_s);
    }
};

QTEST_MAIN(TstAvvisoLimite)
#include "tst_avvisolimite.moc"
