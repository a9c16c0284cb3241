/*
 * Checks how the data folder is chosen at start through CartellaDatiAllAvvio. A saved folder or
 * one given in ORVALDA_CARTELLA is used without asking; otherwise a dialog opens. Each test runs
 * in a fresh CasaProva home with Cartelle reset, and a registrar collects the raised messages into
 * m_messaggi. Avvia runs the choice under SuModale, which passes the opened dialog to a callback
 * so that clicks can be made while it is modal. After a choice, the tests check the saved folder,
 * that the store unins000.dll in it holds the first-access password, and which files exist.
 */
#include "access/password.h"
#include "app/cartelladati.h"
#include "common/cartelle.h"
#include "services/messaggi.h"
#include "support/ambiente.h"
#include "support/casaprova.h"
#include "support/modale.h"
#include "support/risponditorefile.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The data folder chosen at start, as a user meets it: the first-start dialog, the folder saved
// for the next start, and the message for a folder that cannot be used.
class TstCartellaDati : public QObject
{
    Q_OBJECT

    std::unique_ptr<CasaProva> m_casa;
    // The raised messages, in order, each with its type; cleared in init.
    QList<QPair<Messaggi::Tipo, QString>> m_messaggi;

    // A path inside the temporary home.
    QString Percorso(const QString &nome) const { return m_casa->filePath(nome); }

    // Runs the start-up choice; `passi` gets the dialog when it opens (it stays null otherwise).
    std::optional<QString> Avvia(bool &dialogo, const std::function<void(QWidget *)> &passi = {})
    {
        // Stays nullopt when the user leaves. dialogo takes SuModale's result and is true only
        // when a dialog opened.
        std::optional<QString> esito;
        dialogo = SuModale([&] { esito = CartellaDatiAllAvvio(); },
            [&](QWidget *w) {
                SalvaSchermata(w, u"DialogoCartellaDati"_s);
                if (passi)
                    passi(w);
            });
        return esito;
    }

    static void Clic(QWidget *w, const char *nome)
    {
        // The lookup uses QAbstractButton, so it finds both push buttons and radio buttons. A
        // failed lookup fails the test and returns only from this helper.
        auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(nome));
        QVERIFY2(b, nome);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    static bool PasswordIniziale(const QString &cartella)
    {
        // True only when the store inside the folder holds the first-access password, that is, for
        // a folder the start-up choice filled itself.
        return LeggiPassword(QDir(cartella).filePath(u"unins000.dll"_s)) == PasswordPrimoAccesso();
    }

private slots:
    void init()
    {
        m_casa = std::make_unique<CasaProva>();
        QVERIFY(m_casa->isValid());
        // Empty strings reset the test paths and the data folder, so no state is carried over from
        // the previous test.
        Cartelle::ImpostaPerProve(QString());
        Cartelle::UsaCartellaDati(QString());
        m_messaggi.clear();
        Messaggi::ImpostaRegistratore([this](Messaggi::Tipo tipo, const QString &testo) {
            m_messaggi.append({tipo, testo});
            return true;
        });
    }

    void cleanup()
    {
        // The registrar and the environment variable are cleared, so that neither carries into the
        // next test.
        Messaggi::ImpostaRegistratore({});
        qunsetenv("ORVALDA_CARTELLA");
        // Nothing is ever written beside the executable of a copy that holds no data there.
        QVERIFY(!QFileInfo::exists(Cartelle::Programma() + u"unins000.dll"_s));
    }

    void savedFolderIsUsedWithoutAsking()
    {
        // The saved folder does not exist yet; the start must create it without opening the
        // dialog.
        const QString ufficio = Percorso(u"rete/ufficio"_s);
        QVERIFY(Cartelle::SalvaCartellaDati(ufficio));
        bool dialogo = true;
        QCOMPARE(Avvia(dialogo), ufficio);
        QVERIFY(!dialogo);
        QVERIFY(m_messaggi.isEmpty());
        // A new folder gets the first-access password, and is where the files go.
        QVERIFY(PasswordIniziale(ufficio));
        QCOMPARE(Cartelle::NeiDati(u"Archivio_Dipendenti.pro"_s),
            QDir::toNativeSeparators(ufficio + u"/Archivio_Dipendenti.pro"_s));
    }

    void existingPasswordIsKept()
    {
        const QString ufficio = Percorso(u"ufficio"_s);
        QDir().mkpath(ufficio);
        // A password already stored in the folder must survive the start unchanged.
        QVERIFY(ScriviPassword(QDir(ufficio).filePath(u"unins000.dll"_s), u"SEGRETA"_s));
        qputenv("ORVALDA_CARTELLA", QFile::encodeName(ufficio));
        bool dialogo = true;
        QCOMPARE(Avvia(dialogo), ufficio);
        QVERIFY(!dialogo);
        QCOMPARE(LeggiPassword(QDir(ufficio).filePath(u"unins000.dll"_s)), u"SEGRETA"_s);
        // A folder given for this run is not remembered.
        QCOMPARE(Cartelle::CartellaSalvata(), QString());
    }

    void firstStartProposesTheUsersFolder()
    {
        // With nothing saved and no variable set, the dialog proposes this folder under the home,
        // and OK accepts it.
        const QString proposta = Percorso(u"dati-utente/Orvalda"_s);
        bool dialogo = false;
        const auto esito = Avvia(dialogo, [&](QWidget *w) {
            QCOMPARE(w->windowTitle(), u" Orvalda - Cartella dei dati"_s);
            QVERIFY(w->findChild<QRadioButton *>(u"optCartellaUtente"_s)->isChecked());
            QCOMPARE(
                w->findChild<QLabel *>(u"lblCartellaUtente"_s)->text(), QDir::toNativeSeparators(proposta));
            QVERIFY(!w->findChild<QLineEdit *>(u"txtCartella"_s)->isEnabled());
            // Escape does not leave the program behind the user's back.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            Clic(w, "btnOK");
        });
        QVERIFY(dialogo);
        QCOMPARE(esito, proposta);
        QCOMPARE(Cartelle::CartellaSalvata(), proposta);
        QVERIFY(PasswordIniziale(proposta));
        // Dati returns the folder in native form with a trailing separator.
        QCOMPARE(Cartelle::Dati(), QDir::toNativeSeparators(proposta) + QDir::separator());
    }

    void sharedFolderChosenWithTheFolderDialog()
    {
        const QString condivisa = Percorso(u"condivisa"_s);
        QDir().mkpath(condivisa);
        RisponditoreFile risponditore;
        // condivisa is queued as the answer to the next file dialog, and each request is recorded
        // in richieste.
        risponditore.risposte = {condivisa};
        bool dialogo = false;
        const auto esito = Avvia(dialogo, [&](QWidget *w) {
            Clic(w, "optAltraCartella");
            QVERIFY(w->findChild<QLineEdit *>(u"txtCartella"_s)->isEnabled());
            Clic(w, "btnSfoglia");
            QCOMPARE(risponditore.richieste.size(), 1);
            QCOMPARE(risponditore.richieste.constFirst().tipo, DialoghiFile::Tipo::Cartella);
            QCOMPARE(
                w->findChild<QLineEdit *>(u"txtCartella"_s)->text(), QDir::toNativeSeparators(condivisa));
            Clic(w, "btnOK");
        });
        QVERIFY(dialogo);
        QCOMPARE(esito, condivisa);
        QCOMPARE(Cartelle::CartellaSalvata(), condivisa);
        QVERIFY(PasswordIniziale(condivisa));
        // The proposed folder was not made.
        QVERIFY(!QFileInfo::exists(Percorso(u"dati-utente/Orvalda"_s)));
    }

    void anotherFolderMustBeNamed()
    {
        bool dialogo = false;
        const auto esito = Avvia(dialogo, [&](QWidget *w) {
            Clic(w, "optAltraCartella");
            // OK with "other folder" chosen and the field empty raises a warning and keeps the
            // dialog open; Esci then gives nullopt.
            Clic(w, "btnOK");
            QCOMPARE(m_messaggi.size(), 1);
            QCOMPARE(m_messaggi.constFirst().first, Messaggi::Tipo::Avviso);
            QCOMPARE(m_messaggi.constFirst().second,
                u"Attenzione: indicare la cartella in cui conservare i dati."_s);
            QVERIFY(w->isVisible());
            Clic(w, "btnEsci");
        });
        QVERIFY(dialogo);
        QCOMPARE(esito, std::nullopt);
    }

    void leavingTheDialogLeavesNothingBehind()
    {
        bool dialogo = false;
        // Leaving writes no settings file and makes no proposed folder.
        QCOMPARE(Avvia(dialogo, [](QWidget *w) { Clic(w, "btnEsci"); }), std::nullopt);
        QVERIFY(dialogo);
        QVERIFY(!QFileInfo::exists(Cartelle::FileImpostazioni()));
        QVERIFY(!QFileInfo::exists(Percorso(u"dati-utente"_s)));
    }

    // A folder that cannot be used is named in a message, then the dialog asks again; what the user
    // chooses there is saved for the next start.
    void unusableFolderIsNamedAndAskedAgain_data()
    {
        QTest::addColumn<QString>("come");
        QTest::newRow("saved") << u"salvata"_s;
        QTest::newRow("environment") << u"ambiente"_s;
    }

    void unusableFolderIsNamedAndAskedAgain()
    {
        QFETCH(QString, come);
        // A plain file named un-file makes un-file/dati impossible to create. Both rows must give
        // the same message, raised before the dialog opens, as the count of 1 inside the callback
        // shows.
        QFile file(Percorso(u"un-file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString guasta = Percorso(u"un-file/dati"_s);
        if (come == u"salvata"_s)
            QVERIFY(Cartelle::SalvaCartellaDati(guasta));
        else
            qputenv("ORVALDA_CARTELLA", QFile::encodeName(guasta));
        bool dialogo = false;
        const auto esito = Avvia(dialogo, [&](QWidget *w) {
            QCOMPARE(m_messaggi.size(), 1);
            Clic(w, "btnOK");
        });
        QVERIFY(dialogo);
        // OK on the proposed folder adds no message, and that folder replaces the unusable one as
        // the saved one.
        QCOMPARE(m_messaggi.size(), 1);
        QCOMPARE(m_messaggi.constFirst().first, Messaggi::Tipo::Avviso);
        QCOMPARE(m_messaggi.constFirst().second,
            u"Attenzione: i dati non possono essere conservati nella cartella\r\n\r\n"_s
                + QDir::toNativeSeparators(guasta)
                + u"\r\n\r\nLa cartella non esiste e non può essere creata.\r\n\r\nScegliere un'altra cartella."_s);
        const QString proposta = Percorso(u"dati-utente/Orvalda"_s);
        QCOMPARE(esito, proposta);
        QCOMPARE(Cartelle::CartellaSalvata(), proposta);
    }
};

int main(int argc, char *argv[])
{
    // The application name is set before qExec runs any test.
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orvalda"_s);
    TstCartellaDati t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_cartelladati.moc"
