// "Dati e copie di sicurezza" as a user meets it: the launcher's icon, the folder and what it
// holds, a copy, losing the data and restoring it, a damaged copy refused, the automatic copy at
// exit and the archive check's report saved as text.

#include "app/tfrmavvio.h"
#include "archive/tschedadipendente.h"
#include "backup/copiauscita.h"
#include "backup/impostazionicopia.h"
#include "backup/tfrmdati.h"
#include "common/filerecord.h"
#include "register/tschedalavoro.h"
#include "support/ambiente.h"
#include "support/modale.h"
#include "support/risponditorefile.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

QByteArray Leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QMap<QString, QByteArray> Contenuto(const QString &cartella)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        m.insert(QDir(cartella).relativeFilePath(p), Leggi(p));
    }
    return m;
}

// A data folder as a user leaves it: two cards with photos, a register, a document, the password.
void Popola(const QString &dati)
{
    TSchedaDipendente a, b;
    a.Dipendente = u"Rossi Mario"_s;
    a.CodFisc = u"RSSMRA80A01H501U"_s;
    a.File01 = u"contratto.pdf"_s;
    b.Dipendente = u"Bianchi Anna"_s;
    b.CodFisc = u"BNCNNA85M41F205X"_s;
    Scrivi(dati + u"/Archivio_Dipendenti.pro"_s, a.Codifica() + b.Codifica());
    TSchedaLavoro v;
    v.Data = u"02/02/2026"_s;
    v.Attivita = u"Facchinaggio"_s;
    v.TotOre = u"8"_s;
    Scrivi(dati + u"/Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s, v.Codifica().repeated(3));
    Scrivi(dati + u"/Anagrafica/Scheda_Dipendente_1.jpg"_s, QByteArray(3000, 'a'));
    Scrivi(dati + u"/Anagrafica/Scheda_Dipendente_2.jpg"_s, QByteArray(3000, 'b'));
    Scrivi(dati + u"/Documenti_Allegati/contratto.pdf"_s, "%PDF-1.4");
    Scrivi(dati + u"/unins000.dll"_s, "[Accesso]\nValore=0A1B2C\n");
}

// The data folder "Orvalda" inside a temporary folder of its own, so that the sibling folders a
// restore makes stay inside it too.
struct Cartella
{
    QTemporaryDir radice;
    QString cartella = radice.filePath(u"Orvalda"_s);
    Cartella()
    {
        QDir().mkpath(cartella);
        Cartelle::ImpostaPerProve(cartella);
    }
    QString percorso(const QString &nome) const { return cartella + u'/' + nome; }
};

class TstTfrmDati : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The automatic copy's settings go to a temporary folder, never to the user's.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_impostazioni.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_impostazioni.path()));
    }

    void init() { QFile::remove(m_impostazioni.filePath(u"Orvalda/Orvalda.ini"_s)); }

    // One more small icon in the launcher's top band, beside the information icon, overlapping
    // nothing; it opens the dialog centred on the launcher.
    void launcherIconOpensTheDialog()
    {
        AmbienteProva amb;
        Cartella dati;
        TfrmAvvio avvio;
        avvio.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avvio));
        auto *icona = avvio.findChild<QToolButton *>(u"imgDati"_s);
        QVERIFY(icona);
        QCOMPARE(icona->toolTip(), u"Dati e copie di sicurezza"_s);
        QCOMPARE(icona->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!icona->icon().isNull());
        const QRect banda = avvio.findChild<QWidget *>(u"shpTop"_s)->geometry();
        QVERIFY(banda.contains(icona->geometry()));
        QCOMPARE(icona->geometry().size(), avvio.findChild<QToolButton *>(u"imgInfo"_s)->size());
        const auto altri = icona->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (const QWidget *w : altri) {
            if (w != icona && !w->objectName().startsWith(u"shp"_s))
                QVERIFY2(!w->geometry().intersects(icona->geometry()), qPrintable(w->objectName()));
        }

        QString titolo;
        QPoint centro;
        const bool aperta = SuModale([&] { QTest::mouseClick(icona, Qt::LeftButton); },
            [&](QWidget *m) {
                titolo = m->windowTitle();
                centro = m->frameGeometry().center();
                QTest::keyClick(m, Qt::Key_Escape); // does not close it
                QVERIFY(m->isVisible());
                QTest::mouseClick(m->findChild<QPushButton *>(u"btnChiudi"_s), Qt::LeftButton);
            });
        QVERIFY(aperta);
        QCOMPARE(titolo, u" Orvalda - Dati e copie di sicurezza"_s);
        QVERIFY2((centro - avvio.frameGeometry().center()).manhattanLength() <= 2,
            qPrintable(u"%1,%2"_s.arg(centro.x()).arg(centro.y())));
    }

    void showsTheFolderAndWhatItHolds()
    {
        AmbienteProva amb;
        Cartella dati;
        Popola(dati.cartella);
        // A register of a code of no card and of no codice fiscale's form is skipped by every
        // other screen: it is not counted here either.
        Scrivi(dati.percorso(u"Archivio_Lavori/Lavori_Dipendente_CF_PROVA.pro"_s), QByteArray());
        TfrmDati w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *cartella = w.findChild<QLabel *>(u"lblCartella"_s);
        auto *contenuto = w.findChild<QLabel *>(u"lblContenuto"_s);
        QCOMPARE(cartella->text(), Cartelle::Dati());
        QCOMPARE(contenuto->text(),
            u"Schede: 2     Registri delle prestazioni: 1     Prestazioni: 3\n"
            u"Foto: 2     Documenti allegati: 1     Dimensione totale: 12,9 KB"_s);
        // A screen reader hears the values, not only the labels' names.
        QCOMPARE(cartella->accessibleDescription(), cartella->text());
        QCOMPARE(contenuto->accessibleDescription(), contenuto->text());
        SalvaSchermata(&w, u"dati"_s);
    }

    // The data folder can be changed for the next start: a folder that cannot be made is refused
    // with its name, a good one is saved in the settings; this run keeps its folder.
    void changeDataFolder()
    {
        AmbienteProva amb;
        Cartella dati;
        RisponditoreFile risposte;
        TfrmDati w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *cambia = w.findChild<QPushButton *>(u"btnCambiaCartella"_s);
        QVERIFY(cambia);

        QTemporaryDir altrove;
        const QString file = altrove.filePath(u"un-file"_s);
        Scrivi(file, "x");
        const QString impossibile = file + u"/Orvalda"_s;
        risposte.risposte = {impossibile};
        QTest::mouseClick(cambia, Qt::LeftButton);
        QCOMPARE(risposte.richieste.size(), 1);
        QCOMPARE(risposte.richieste[0].tipo, DialoghiFile::Tipo::Cartella);
        QCOMPARE(amb.messaggi.size(), 1);
        QCOMPARE(amb.messaggi[0].first, Messaggi::Tipo::Avviso);
        QCOMPARE(amb.messaggi[0].second,
            u"La cartella\r\n%1\r\nnon esiste e non può essere creata."_s.arg(
                QDir::toNativeSeparators(impossibile)));
        QVERIFY(Cartelle::CartellaSalvata().isEmpty());

        amb.messaggi.clear();
        const QString condivisa = altrove.filePath(u"condivisa/Orvalda"_s);
        risposte.risposte = {condivisa};
        QTest::mouseClick(cambia, Qt::LeftButton);
        QCOMPARE(amb.messaggi.size(), 1);
        QCOMPARE(amb.messaggi[0].first, Messaggi::Tipo::Semplice);
        QVERIFY2(amb.messaggi[0].second.contains(QDir::toNativeSeparators(condivisa)),
            qPrintable(amb.messaggi[0].second));
        QCOMPARE(QDir::cleanPath(Cartelle::CartellaSalvata()), QDir::cleanPath(condivisa));
        QVERIFY(QFileInfo(condivisa).isDir());
        // This run goes on with its own folder.
        QCOMPARE(w.findChild<QLabel *>(u"lblCartella"_s)->text(), QDir::toNativeSeparators(Cartelle::Dati()));
        QCOMPARE(QDir::cleanPath(Cartelle::Dati()), QDir::cleanPath(dati.cartella));

        // Choosing the folder in use changes nothing and says nothing.
        amb.messaggi.clear();
        risposte.risposte = {dati.cartella};
        QTest::mouseClick(cambia, Qt::LeftButton);
        QVERIFY(amb.messaggi.isEmpty());
        QCOMPARE(QDir::cleanPath(Cartelle::CartellaSalvata()), QDir::cleanPath(condivisa));
    }

    // Make a copy, lose the data folder, restore the copy: everything is back, the password too.
    void copyLoseAndRestore()
    {
        AmbienteProva amb;
        Cartella dati;
        RisponditoreFile risposte;
        Popola(dati.cartella);
        const QMap<QString, QByteArray> prima = Contenuto(dati.cartella);
        QTemporaryDir documenti;
        const QString zip = documenti.filePath(u"copia.zip"_s);
        TfrmDati w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        risposte.risposte = {zip};
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnCreaCopia"_s), Qt::LeftButton);
        QCOMPARE(risposte.richieste.size(), 1);
        QCOMPARE(risposte.richieste[0].nomeProposto,
            u"Orvalda-copia-%1.zip"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
        QCOMPARE(risposte.richieste[0].tipo, DialoghiFile::Tipo::Salva);
        QCOMPARE(amb.ultimoMessaggio().first, Messaggi::Tipo::Semplice);
        QVERIFY2(
            amb.ultimoMessaggio().second.startsWith(u"Copia di sicurezza creata e controllata:\r\n"_s + zip),
            qPrintable(amb.ultimoMessaggio().second));
        QVERIFY(QFileInfo(zip).isFile());

        // The whole data folder is lost.
        QVERIFY(QDir(dati.cartella).removeRecursively());
        w.AggiornaContenuto();
        QVERIFY(w.findChild<QLabel *>(u"lblContenuto"_s)->text().startsWith(u"Schede: 0 "_s));

        risposte.risposte = {zip};
        amb.messaggi.clear();
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnRipristina"_s), Qt::LeftButton);
        QCOMPARE(amb.messaggi.size(), 2);
        QCOMPARE(amb.messaggi[0].first, Messaggi::Tipo::Conferma);
        QVERIFY2(amb.messaggi[0].second.contains(
                     u"schede: 2\r\nregistri delle prestazioni: 1\r\nprestazioni: 3\r\n"
                     u"foto: 2\r\ndocumenti allegati: 1"_s),
            qPrintable(amb.messaggi[0].second));
        // The copy holds the password file: the question says what the password will be.
        QVERIFY2(amb.messaggi[0].second.contains(
                     u"La copia contiene anche il file della password: dopo il ripristino la password di "
                     u"accesso sarà quella che valeva quando la copia è stata creata."_s),
            qPrintable(amb.messaggi[0].second));
        QCOMPARE(amb.messaggi[1].first, Messaggi::Tipo::Semplice);
        QVERIFY(amb.messaggi[1].second.startsWith(u"Ripristino completato."_s));
        QCOMPARE(Contenuto(dati.cartella), prima);
        QVERIFY(w.findChild<QLabel *>(u"lblContenuto"_s)->text().startsWith(u"Schede: 2 "_s));
    }

    void restoreRefusedOrDeclined_data()
    {
        QTest::addColumn<bool>("danneggiata");
        QTest::newRow("damaged copy") << true;
        QTest::newRow("question answered No") << false;
    }
    // A damaged copy is refused with its reason before any question; answering No to a sound
    // copy's question changes nothing either.
    void restoreRefusedOrDeclined()
    {
        QFETCH(bool, danneggiata);
        AmbienteProva amb;
        Cartella dati;
        RisponditoreFile risposte;
        Popola(dati.cartella);
        QTemporaryDir documenti;
        const QString zip = documenti.filePath(u"copia.zip"_s);
        TfrmDati w;
        risposte.risposte = {zip};
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnCreaCopia"_s), Qt::LeftButton);
        QVERIFY(QFileInfo(zip).isFile());
        if (danneggiata) {
            QByteArray b = Leggi(zip);
            b[90] = char(b[90] ^ 0x55);
            Scrivi(zip, b);
        }
        Scrivi(dati.percorso(u"Documenti_Allegati/dopo.pdf"_s), "dopo");
        const QMap<QString, QByteArray> prima = Contenuto(QFileInfo(dati.cartella).absolutePath());
        amb.messaggi.clear();
        amb.risposteConferma = {false};
        risposte.risposte = {zip};
        QTest::mouseClick(w.findChild<QPushButton *>(u"btnRipristina"_s), Qt::LeftButton);
        QCOMPARE(amb.messaggi.size(), 1);
        if (danneggiata) {
            QCOMPARE(amb.messaggi[0].first, Messaggi::Tipo::Errore);
            QVERIFY2(amb.messaggi[0].second.startsWith(
                         u"La copia non può essere ripristinata: nulla è stato cambiato.\r\n\r\n"_s)
                    && amb.messaggi[0].second.contains(u"danneggiat"_s),
                qPrintable(amb.messaggi[0].second));
        } else {
            QCOMPARE(amb.messaggi[0].first, Messaggi::Tipo::Conferma);
        }
        QCOMPARE(Contenuto(QFileInfo(dati.cartella).absolutePath()), prima);
    }

    // Ticking the box proposes a folder and keeps the choice; leaving the program then makes a
    // copy there, and another only once something changed.
    void automaticCopyAtExit()
    {
        AmbienteProva amb;
        Cartella dati;
        Popola(dati.cartella);
        QTemporaryDir copie;
        {
            TfrmDati w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto *casella = w.findChild<QCheckBox *>(u"chkCopiaUscita"_s);
            auto *cartella = w.findChild<QLineEdit *>(u"txtCartellaCopie"_s);
            QVERIFY(!casella->isChecked());
            casella->setFocus();
            QTest::keyClick(casella, Qt::Key_Space);
            QVERIFY(casella->isChecked());
            QVERIFY(cartella->text().endsWith(u"Copie di Orvalda"_s));
            cartella->clear();
            QTest::keyClicks(cartella, copie.path());
            QTest::keyClick(cartella, Qt::Key_Return);
        }
        CopiaAllUscita(nullptr);
        QStringList fatte = QDir(copie.path()).entryList(QDir::Files);
        QCOMPARE(fatte.size(), 1);
        QVERIFY(fatte[0].startsWith(u"Orvalda-copia-"_s));
        QTest::qWait(1100); // the next copy's name carries the next second
        CopiaAllUscita(nullptr);
        QCOMPARE(QDir(copie.path()).entryList(QDir::Files).size(), 1);
        Scrivi(dati.percorso(u"Documenti_Allegati/nuovo.pdf"_s), "nuovo");
        CopiaAllUscita(nullptr);
        QCOMPARE(QDir(copie.path()).entryList(QDir::Files).size(), 2);
        QVERIFY(amb.messaggi.isEmpty());

        // Reopened, the dialog shows the choice kept.
        TfrmDati w;
        QVERIFY(w.findChild<QCheckBox *>(u"chkCopiaUscita"_s)->isChecked());
        QCOMPARE(
            w.findChild<QLineEdit *>(u"txtCartellaCopie"_s)->text(), QDir::toNativeSeparators(copie.path()));
    }

    // A copies folder inside the data folder is refused by name; the one saved before stays.
    void copiesFolderInsideTheDataRefused()
    {
        AmbienteProva amb;
        Cartella dati;
        Popola(dati.cartella);
        TfrmDati w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *cartella = w.findChild<QLineEdit *>(u"txtCartellaCopie"_s);
        cartella->setFocus();
        const QString dentro = QDir::toNativeSeparators(dati.percorso(u"Documenti_Allegati/copie"_s));
        QTest::keyClicks(cartella, dentro);
        QTest::keyClick(cartella, Qt::Key_Return);
        QCOMPARE(amb.messaggi.size(), 1);
        QCOMPARE(amb.messaggi[0].first, Messaggi::Tipo::Avviso);
        QVERIFY2(amb.messaggi[0].second.startsWith(
                     u"La cartella delle copie «%1» è la cartella dei dati"_s.arg(dentro)),
            qPrintable(amb.messaggi[0].second));
        QVERIFY(cartella->text().isEmpty());
        QVERIFY(ImpostazioniCopia::Leggi().cartella.isEmpty());
    }

    // Leaving with the data folder gone warns, wholly in Italian and naming the folder; the copies
    // already made stay.
    void automaticCopyWithTheDataFolderGone()
    {
        AmbienteProva amb;
        Cartella dati;
        Popola(dati.cartella);
        QTemporaryDir copie;
        ImpostazioniCopia i;
        i.allUscita = true;
        i.cartella = copie.path();
        QVERIFY(i.Salva());
        CopiaAllUscita(nullptr);
        const QStringList fatte = QDir(copie.path()).entryList(QDir::Files);
        QCOMPARE(fatte.size(), 1);
        QVERIFY(QDir().rename(dati.cartella, dati.cartella + u"-spostata"_s));
        CopiaAllUscita(nullptr);
        QCOMPARE(QDir(copie.path()).entryList(QDir::Files), fatte);
        QCOMPARE(amb.messaggi.size(), 1);
        QCOMPARE(amb.messaggi[0].first, Messaggi::Tipo::Avviso);
        QCOMPARE(amb.messaggi[0].second,
            u"La copia di sicurezza automatica non è stata creata.\r\n\r\nLa cartella dei dati «%1» non si "
            u"trova: è stata spostata o rinominata, oppure il disco che la contiene non è collegato."_s.arg(
                QDir::toNativeSeparators(Cartelle::Dati().chopped(1))));
    }

    void noAutomaticCopyUnlessAsked()
    {
        AmbienteProva amb;
        Cartella dati;
        Popola(dati.cartella);
        QTemporaryDir copie;
        QSettings s(QSettings::IniFormat, QSettings::UserScope, u"Orvalda"_s, u"Orvalda"_s);
        s.setValue(u"CopiaAutomatica/AllUscita"_s, false);
        s.setValue(u"CopiaAutomatica/Cartella"_s, copie.path());
        s.sync();
        CopiaAllUscita(nullptr);
        QVERIFY(QDir(copie.path()).isEmpty());
    }

    // The check's report shows a torn tail planted in a register, and is saved as text.
    void reportShownAndSaved()
    {
        AmbienteProva amb;
        Cartella dati;
        RisponditoreFile risposte;
        Popola(dati.cartella);
        QFile registro(dati.percorso(u"Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s));
        QVERIFY(registro.open(QIODevice::Append));
        registro.write("monco");
        registro.close();
        QTemporaryDir documenti;
        const QString testo = documenti.filePath(u"verifica.txt"_s);
        risposte.risposte = {testo};
        TfrmDati w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QString mostrato;
        QVERIFY(
            SuModale([&] { QTest::mouseClick(w.findChild<QPushButton *>(u"btnVerifica"_s), Qt::LeftButton); },
                [&](QWidget *m) {
                    mostrato = m->findChild<QPlainTextEdit *>(u"txtRapporto"_s)->toPlainText();
                    SalvaSchermata(m, u"verifica"_s);
                    QTest::mouseClick(m->findChild<QPushButton *>(u"btnSalva"_s), Qt::LeftButton);
                    QTest::mouseClick(m->findChild<QPushButton *>(u"btnChiudi"_s), Qt::LeftButton);
                }));
        QVERIFY2(
            mostrato.contains(u"- Registro RSSMRA80A01H501U: dopo l'ultima prestazione intera ci sono 5 byte "
                              u"di una prestazione incompleta."_s),
            qPrintable(mostrato));
        QCOMPARE(Leggi(testo), "\xEF\xBB\xBF" + mostrato.replace(u'\n', u"\r\n"_s).toUtf8());
        QVERIFY(amb.messaggi.isEmpty());
    }

private:
    QTemporaryDir m_impostazioni;
};

} // namespace

int main(int argc, char **argv)
{
    const auto schermo = SchermoDaPortatile();
    QApplication app(argc, argv);
    TstTfrmDati t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_tfrmdati.moc"
