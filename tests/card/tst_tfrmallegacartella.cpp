/*
 * Drives the attachments screen TfrmAllegaCartella on its own and as opened from the employee card
 * TfrmDipendenti, copying real files into a real attachments folder. An AmbienteProva supplies the
 * paths and records the messages shown and the files opened, while a RisponditoreFile answers the
 * file dialog from a queue and records each request. DalCartellino waits for the modal screen
 * opened by the card's button and hands it to a test body, which must close it. Cards are added
 * straight to the archive, loaded with cmdPrimo, and checked through the card's six labels or read
 * back from the archive after cmdSalva.
 */
#include "archive/archiviodipendenti.h"
#include "card/allegati.h"
#include "card/tfrmallegacartella.h"
#include "card/tfrmdipendenti.h"
#include "services/dialoghifile.h"
#include "support/ambiente.h"
#include "support/privilegi.h"
#include "support/risponditorefile.h"
#include "support/tastiera.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// Compared literally, including its "\r\n" line breaks, against the confirmation recorded by the
// environment.
const QString kDomanda
    = u"Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\n"
      u"Si vuole sovrascrivere il file esistente?"_s;
// The warning expected when a copy fails, with the text of PrivilegiCartellaDati appended after
// the blank line.
QString CopiaNonRiuscita()
{
    return u"Attenzione: non è stato possibile copiare il file nella cartella dei documenti allegati.\r\n\r\n"_s
        + PrivilegiCartellaDati();
}

TSchedaDipendente Lavoratore(int n)
{
    // Only the fields needed for a storable card; n makes name and fiscal code differ, e.g. n = 2
    // gives "Lavoratore 2" and "RSSMRA80A01H502U".
    TSchedaDipendente s;
    s.Dipendente = u"Lavoratore %1"_s.arg(n);
    s.CodFisc = u"RSSMRA80A01H50%1U"_s.arg(n);
    s.Cel = u"3331234567"_s;
    s.Qualifica = u"Cuoco"_s;
    s.Reparto = u"Cucina"_s;
    return s;
}

QString Slot(const char *prefisso, int k)
{
    // Builds the two-digit control names, e.g. Slot("txtFile", 3) gives "txtFile03"; valid only
    // for k from 0 to 9.
    return QString::fromLatin1(prefisso) + u"0%1"_s.arg(k);
}

} // namespace

// The attachments screen alone and opened from the card, with real files copied into a real
// attachments folder; the file dialog is answered by the test.
class TstTfrmAllegaCartella : public QObject
{
    Q_OBJECT

private:
    // Test environment whose percorso resolves paths and whose messaggi, aperti and
    // risposteConferma the tests read or set.
    std::unique_ptr<AmbienteProva> m_amb;
    std::unique_ptr<TfrmDipendenti> m_card;
    // Queued answers in risposte feed the file dialog; richieste records every dialog the screen
    // asked for.
    std::optional<RisponditoreFile> m_file;

    static QLineEdit *Campo(QWidget *w, const QString &nome) { return Trova<QLineEdit>(w, nome); }
    template<typename T = QWidget>
    static T *Trova(QWidget *w, const QString &nome)
    {
        // A missing control calls qFatal, which stops the whole run, not only the current test.
        T *c = w->findChild<T *>(nome);
        if (!c)
            qFatal("missing control %s", qPrintable(nome));
        return c;
    }
    static void Clic(QWidget *w, const QString &nome)
    {
        QTest::mouseClick(Trova<QAbstractButton>(w, nome), Qt::LeftButton);
    }

    QString Cartella() const { return m_amb->percorso(u"Documenti_Allegati"_s); }
    // The path a chosen file is expected to have once copied, e.g. Allegato("a.pdf") is the folder
    // followed by "/a.pdf".
    QString Allegato(const QString &nome) const { return Cartella() + u'/' + nome; }
    QString Archivio() const { return m_amb->percorso(u"Archivio_Dipendenti.pro"_s); }

    QString Sorgente(
        const QString &nome, const QByteArray &contenuto, const QString &sottocartella = u"origine"_s)
    {
        // Creates the subfolder first; passing "Documenti_Allegati" puts the file straight into
        // the attachments folder, as if already attached.
        QDir(m_amb->cartella()).mkpath(sottocartella);
        const QString p = m_amb->percorso(sottocartella + u'/' + nome);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(p));
        f.write(contenuto);
        return p;
    }
    static QByteArray Contenuto(const QString &percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Clicks the card's "Allega file" and hands the screen to `agisci`, which must close it.
    void DalCartellino(const std::function<void(TfrmAllegaCartella *)> &agisci)
    {
        bool vista = false;
        QTimer attesa;
        attesa.setInterval(10);
        // The timer fires inside that modal loop every 10 ms; ticks before the screen is active
        // return without doing anything.
        connect(&attesa, &QTimer::timeout, &attesa, [&] {
            auto *schermata = qobject_cast<TfrmAllegaCartella *>(QApplication::activeModalWidget());
            if (!schermata)
                return;
            // Stopped before agisci runs, so the body runs once even if it spins its own event
            // loops.
            attesa.stop();
            vista = true;
            agisci(schermata);
            // A failed check leaves it open: close it so the test ends.
            if (schermata->isVisible())
                Clic(schermata, u"btnAnnulla"_s);
        });
        attesa.start();
        Clic(m_card.get(), u"cmdFile"_s);
        // vista proves the screen appeared; no active modal widget afterwards proves it was
        // closed.
        QVERIFY(vista);
        QVERIFY(!QApplication::activeModalWidget());
    }

    QStringList Etichette() const
    {
        // Order is the three file labels then the three description labels, so at(0) is the file
        // of slot 1 and at(4) the description of slot 2.
        QStringList testi;
        for (const char *n : {"lblFile01", "lblFile02", "lblFile03", "lblDesc01", "lblDesc02", "lblDesc03"})
            testi.append(Trova<QLabel>(m_card.get(), QString::fromLatin1(n))->text());
        return testi;
    }

    void Salva() { Clic(m_card.get(), u"cmdSalva"_s); }

private slots:
    void init()
    {
        // Created environment, dialog answerer, then card; cleanup destroys them in the reverse
        // order, card first.
        m_amb = std::make_unique<AmbienteProva>();
        m_file.emplace();
        m_card = std::make_unique<TfrmDipendenti>();
        m_card->resize(1016, 713);
        m_card->show();
        // Waits until the card is on screen so the simulated clicks reach it.
        QVERIFY(QTest::qWaitForWindowExposed(m_card.get()));
    }

    void cleanup()
    {
        m_card.reset();
        m_file.reset();
        m_amb.reset();
    }

    // The designed state of a fresh screen: caption, size, the three slots, "Apri" disabled.
    void designedState()
    {
        TfrmAllegaCartella s;
        // The expected caption begins with a space.
        QCOMPARE(s.windowTitle(), u" Allega file"_s);
        QCOMPARE(s.size(), QSize(634, 534));
        // Equal minimum and maximum sizes mean the screen cannot be resized.
        QCOMPARE(s.minimumSize(), s.maximumSize());
        QVERIFY(!(s.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(s.windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Ordinals for the accessible names, e.g. slot 2 expects "Nome 2° file allegato:".
        const QStringList numeri = {u"1°"_s, u"2°"_s, u"3°"_s};
        int yPrecedente = -1;
        for (int k = 1; k <= 3; ++k) {
            QLineEdit *file = Campo(&s, Slot("txtFile", k));
            QLineEdit *desc = Campo(&s, Slot("txtDesc", k));
            QVERIFY(file->isReadOnly());
            QVERIFY(file->font().bold());
            QVERIFY(!desc->isReadOnly());
            QVERIFY(desc->font().bold());
            QCOMPARE(desc->font().pointSize(), 12);
            QCOMPARE(file->accessibleName(), u"Nome %1 file allegato:"_s.arg(numeri[k - 1]));
            QCOMPARE(desc->accessibleName(), u"Descrizione %1 file allegato:"_s.arg(numeri[k - 1]));
            // The captions are the boxes' buddies.
            for (QLineEdit *e : {file, desc}) {
                QLabel *didascalia = nullptr;
                // When several labels name the same buddy, the last one found is the one checked.
                for (QLabel *l : s.findChildren<QLabel *>())
                    if (l->buddy() == e)
                        didascalia = l;
                QVERIFY(didascalia);
                QCOMPARE(didascalia->text(), e->accessibleName());
            }
            QCOMPARE(Trova<QPushButton>(&s, Slot("btnSfoglia", k))->text(), u"Sfoglia..."_s);
            QCOMPARE(Trova<QPushButton>(&s, Slot("btnApri", k))->text(), u"Apri"_s);
            QVERIFY(!Trova<QPushButton>(&s, Slot("btnApri", k))->isEnabled());
            auto *cancella = Trova<QToolButton>(&s, Slot("imgCancella", k));
            QVERIFY(!cancella->icon().isNull());
            QVERIFY(!cancella->accessibleName().isEmpty());
            // Slots from top to bottom.
            const int y = file->mapTo(&s, QPoint()).y();
            QVERIFY(y > yPrecedente);
            yPrecedente = y;
        }
        QCOMPARE(Trova<QPushButton>(&s, u"btnApplica"_s)->text(), u"Applica e chiudi"_s);
        QCOMPARE(Trova<QPushButton>(&s, u"btnAnnulla"_s)->text(), u"Annulla"_s);
        auto *memoria = Trova<QLabel>(&s, u"lblMemory"_s);
        // The label keeps its design text and stays hidden; applyGuardedByTheMarker uses that same
        // text as a marker the screen must reject.
        QCOMPARE(memoria->text(), u"lblMemory"_s);
        QVERIFY(memoria->isHidden());
    }

    // "Apri" follows its name box, also when the program writes it.
    void openEnabledByName_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("attivo");
        QTest::newRow("name") << u"contratto.pdf"_s << true;
        // Blank after trimming counts as no name, so "Apri" stays disabled.
        QTest::newRow("spaces only") << u"   "_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("name with spaces around") << u"  carta d'identità.jpg "_s << true;
    }
    void openEnabledByName()
    {
        QFETCH(QString, nome);
        QFETCH(bool, attivo);
        TfrmAllegaCartella s;
        // Set by code, not typed, so "Apri" must follow the text change itself.
        Campo(&s, u"txtFile03"_s)->setText(nome);
        QCOMPARE(Trova<QPushButton>(&s, u"btnApri03"_s)->isEnabled(), attivo);
        Campo(&s, u"txtFile03"_s)->setText(u"x"_s);
        // The remove button must empty the name and disable "Apri" again.
        Clic(&s, u"imgCancella03"_s);
        QCOMPARE(Campo(&s, u"txtFile03"_s)->text(), QString());
        QVERIFY(!Trova<QPushButton>(&s, u"btnApri03"_s)->isEnabled());
    }

    // A card stored with one attachment in slot 2: the screen shows it there, ready to open
    // with the desktop's program, and the other slots empty.
    void cardWithOnlySlotTwo()
    {
        TSchedaDipendente scheda = Lavoratore(1);
        scheda.File02 = u"contratto firmato.pdf"_s;
        scheda.Desc02 = u"Contratto di lavoro"_s;
        // Stored straight in the archive; cmdPrimo then loads this first record into the card.
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(scheda));
        Clic(m_card.get(), u"cmdPrimo"_s);
        DalCartellino([&](TfrmAllegaCartella *s) {
            QCOMPARE(Campo(s, u"txtFile02"_s)->text(), u"contratto firmato.pdf"_s);
            QCOMPARE(Campo(s, u"txtDesc02"_s)->text(), u"Contratto di lavoro"_s);
            for (int k : {1, 3}) {
                QCOMPARE(Campo(s, Slot("txtFile", k))->text(), QString());
                QCOMPARE(Campo(s, Slot("txtDesc", k))->text(), QString());
                QVERIFY(!Trova<QPushButton>(s, Slot("btnApri", k))->isEnabled());
            }
            QVERIFY(Trova<QPushButton>(s, u"btnApri02"_s)->isEnabled());
            Clic(s, u"btnApri02"_s);
            // Exactly one open request, carrying the attachment's native path inside double
            // quotes.
            QCOMPARE(m_amb->aperti,
                QStringList {
                    u"\""_s + QDir::toNativeSeparators(Allegato(u"contratto firmato.pdf"_s)) + u"\""_s});
            SalvaSchermata(s, u"tfrmallegacartella_slot2"_s);
            Clic(s, u"btnAnnulla"_s);
        });
    }

    // "Sfoglia..." copies the chosen file into the folder, made when missing, under its bare name.
    void browseCopiesIntoTheFolder()
    {
        // The folder does not exist yet, so the copy must create it.
        QVERIFY(!QFileInfo::exists(Cartella()));
        // 3 × 1024 × 1024 + 17 = 3,145,745 bytes, large enough that copying only part of the file
        // would fail the comparison.
        const QByteArray dati(3 * 1024 * 1024 + 17, 'z');
        m_file->risposte = {Sorgente(u"Carta d'identità.pdf"_s, dati)};
        DalCartellino([&](TfrmAllegaCartella *s) {
            Clic(s, u"btnSfoglia01"_s);
            // One dialog request, of the open kind, with this title and a single filter.
            QCOMPARE(m_file->richieste.size(), 1);
            const DialoghiFile::Richiesta &r = m_file->richieste.constFirst();
            QCOMPARE(r.tipo, DialoghiFile::Tipo::Apri);
            QCOMPARE(r.titolo, u"Selezionare il file da allegare:"_s);
            QCOMPARE(r.tipiFile.size(), 1);
            QCOMPARE(r.tipiFile[0].descrizione, u"Tutti i file (*.*)"_s);
            // Every file, also one without a dot in its name.
            QCOMPARE(r.tipiFile[0].modelli, QStringList {u"*"_s});
            QCOMPARE(Campo(s, u"txtFile01"_s)->text(), u"Carta d'identità.pdf"_s);
            QVERIFY(Trova<QPushButton>(s, u"btnApri01"_s)->isEnabled());
            Digita(Campo(s, u"txtDesc01"_s), u"Documento d'identità"_s);
            Clic(s, u"btnApplica"_s);
        });
        QCOMPARE(Contenuto(Allegato(u"Carta d'identità.pdf"_s)), dati);
        // The source file keeps its content, so the file is copied, not moved.
        QCOMPARE(Contenuto(m_amb->percorso(u"origine/Carta d'identità.pdf"_s)), dati);
        QCOMPARE(Etichette(),
            (QStringList {u"Carta d'identità.pdf"_s, QString(), QString(), u"Documento d'identità"_s,
                QString(), QString()}));
        // A plain copy asks nothing and warns of nothing.
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // A file of the same name already in the folder: Sì replaces it, No keeps it; the box shows
    // the chosen name either way.
    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("risposta");
        QTest::newRow("Sì") << true;
        QTest::newRow("No") << false;
    }
    void overwriteQuestion()
    {
        QFETCH(bool, risposta);
        // Puts a file of the same name in the folder before the screen opens.
        QVERIFY(QDir().mkpath(Cartella()));
        QFile vecchio(Allegato(u"contratto.pdf"_s));
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("contratto di un altro lavoratore");
        vecchio.close();
        m_file->risposte = {Sorgente(u"contratto.pdf"_s, "contratto nuovo")};
        // The answer the environment gives to the overwrite confirmation.
        m_amb->risposteConferma = {risposta};
        DalCartellino([&](TfrmAllegaCartella *s) {
            Clic(s, u"btnSfoglia02"_s);
            // Exactly one message, the confirmation, and no other.
            QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Conferma, kDomanda}}));
            QCOMPARE(Campo(s, u"txtFile02"_s)->text(), u"contratto.pdf"_s);
            Clic(s, u"btnApplica"_s);
        });
        // Sì must replace the content; No must leave the other worker's file as it was.
        QCOMPARE(Contenuto(Allegato(u"contratto.pdf"_s)),
            risposta ? QByteArray("contratto nuovo") : QByteArray("contratto di un altro lavoratore"));
        QCOMPARE(Etichette().at(1), u"contratto.pdf"_s);
    }

    // Choosing the attachment itself, from inside the folder, asks nothing and keeps the file.
    void choosingTheAttachmentItself()
    {
        // The chosen file is already the attachment, so source and destination are the same path.
        const QString proprio = Sorgente(u"busta paga.pdf"_s, "busta", u"Documenti_Allegati"_s);
        m_file->risposte = {proprio};
        DalCartellino([&](TfrmAllegaCartella *s) {
            Clic(s, u"btnSfoglia03"_s);
            QCOMPARE(Campo(s, u"txtFile03"_s)->text(), u"busta paga.pdf"_s);
            Clic(s, u"btnApplica"_s);
        });
        QVERIFY(m_amb->messaggi.isEmpty());
        // The file keeps its content after the screen applies.
        QCOMPARE(Contenuto(proprio), QByteArray("busta"));
        QCOMPARE(Etichette().at(2), u"busta paga.pdf"_s);
    }

    // A copy that cannot be made is reported and the box keeps the name it had.
    void failedCopy_data()
    {
        QTest::addColumn<QString>("sorgente");
        QTest::newRow("folder cannot be made") << u"ok"_s;
        QTest::newRow("source gone") << u"sparito"_s;
    }
    void failedCopy()
    {
        QFETCH(QString, sorgente);
        TSchedaDipendente scheda = Lavoratore(1);
        scheda.File01 = u"vecchio.pdf"_s;
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(scheda));
        Clic(m_card.get(), u"cmdPrimo"_s);
        // "ok" row: the source exists, but the folder cannot be made; "sparito" row: the chosen
        // path was never written, so the source is missing.
        if (sorgente == u"ok"_s) {
            // A file standing where the folder should be: refused even to root.
            QFile blocco(Cartella());
            // Opening for writing creates a plain file at the folder's path.
            QVERIFY(blocco.open(QIODevice::WriteOnly));
            m_file->risposte = {Sorgente(u"nuovo.pdf"_s, "nuovo")};
        } else {
            m_file->risposte = {m_amb->percorso(u"origine/nuovo.pdf"_s)};
        }
        DalCartellino([&](TfrmAllegaCartella *s) {
            Clic(s, u"btnSfoglia01"_s);
            // Exactly one warning, with the CopiaNonRiuscita text.
            QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Avviso, CopiaNonRiuscita()}}));
            // The box keeps the name the card had before.
            QCOMPARE(Campo(s, u"txtFile01"_s)->text(), u"vecchio.pdf"_s);
            Clic(s, u"btnApplica"_s);
        });
        QCOMPARE(Etichette().at(0), u"vecchio.pdf"_s);
        QVERIFY(!QFileInfo::exists(Allegato(u"nuovo.pdf"_s)));
    }

    // "Annulla" leaves the card as it was; the file already copied stays in the folder.
    void cancelKeepsTheCard()
    {
        TSchedaDipendente scheda = Lavoratore(1);
        scheda.File01 = u"a.pdf"_s;
        scheda.Desc01 = u"Prima"_s;
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(scheda));
        Clic(m_card.get(), u"cmdPrimo"_s);
        // The labels as loaded, to compare after "Annulla".
        const QStringList prima = Etichette();
        m_file->risposte = {Sorgente(u"b.pdf"_s, "b")};
        DalCartellino([&](TfrmAllegaCartella *s) {
            Clic(s, u"btnSfoglia01"_s);
            Digita(Campo(s, u"txtDesc01"_s), u" cambiata"_s);
            Clic(s, u"btnAnnulla"_s);
        });
        // The card's labels are untouched, though the copy was made and the description typed.
        QCOMPARE(Etichette(), prima);
        // The file copied before "Annulla" stays in the folder.
        QCOMPARE(Contenuto(Allegato(u"b.pdf"_s)), QByteArray("b"));
        Salva();
        // The saved record still holds the old name; it is the only record added.
        QCOMPARE(ArchivioDipendenti(Archivio()).LeggiScheda(1)->File01, u"a.pdf"_s);
    }

    // Emptying a name and applying stores an empty name with the old description once the card
    // is saved; the file stays. Descriptions longer than a record field are stored cut to it.
    void applyThenSave()
    {
        TSchedaDipendente scheda = Lavoratore(1);
        scheda.File01 = u"a.pdf"_s;
        scheda.Desc01 = u"Documento a"_s;
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(scheda));
        // The attachment exists in the folder, so the test can check that clearing its name leaves
        // the file.
        const QString a = Sorgente(u"a.pdf"_s, "a", u"Documenti_Allegati"_s);
        Clic(m_card.get(), u"cmdPrimo"_s);
        // 240 'd' + 20 marked characters + 40 'e' = 300; the 250-character cut falls inside the
        // marked part, right after '9'.
        const QString lunga = QString(240, u'd') + u"0123456789ABCDEFGHIJ"_s + QString(40, u'e');
        QCOMPARE(lunga.size(), 300);
        DalCartellino([&](TfrmAllegaCartella *s) {
            // Clearing the name must leave the description of the same slot.
            Clic(s, u"imgCancella01"_s);
            QCOMPARE(Campo(s, u"txtDesc01"_s)->text(), u"Documento a"_s);
            QVERIFY(!Trova<QPushButton>(s, u"btnApri01"_s)->isEnabled());
            // No length limit on the screen itself.
            Campo(s, u"txtDesc03"_s)->setFocus();
            Digita(Campo(s, u"txtDesc03"_s), lunga);
            QCOMPARE(Campo(s, u"txtDesc03"_s)->text(), lunga);
            Clic(s, u"btnApplica"_s);
        });
        QCOMPARE(
            Etichette(), (QStringList {QString(), QString(), QString(), u"Documento a"_s, QString(), lunga}));
        Salva();
        const auto letta = ArchivioDipendenti(Archivio()).LeggiScheda(1);
        QVERIFY(letta);
        QCOMPARE(letta->File01, QString());
        QCOMPARE(letta->Desc01, u"Documento a"_s);
        // Stored cut to its first 250 characters, ending at "…0123456789".
        QCOMPARE(letta->Desc03, lunga.left(250));
        QCOMPARE(Contenuto(a), QByteArray("a"));
    }

    // Values applied but never saved are gone when the card is left.
    void appliedValuesLostWithoutSave()
    {
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(Lavoratore(1)));
        Clic(m_card.get(), u"cmdPrimo"_s);
        DalCartellino([&](TfrmAllegaCartella *s) {
            Digita(Campo(s, u"txtDesc02"_s), u"Mai salvata"_s);
            Clic(s, u"btnApplica"_s);
        });
        // The applied description reaches the card's label for slot 2.
        QCOMPARE(Etichette().at(4), u"Mai salvata"_s);
        // Loading the record again from the archive discards the values that were applied but not
        // saved.
        Clic(m_card.get(), u"cmdPrimo"_s);
        QCOMPARE(Etichette().at(4), QString());
    }

    // Without the card's marker "Applica e chiudi" neither hands anything back nor closes; nor
    // do Escape and the window's close request close the screen.
    void applyGuardedByTheMarker_data()
    {
        QTest::addColumn<QString>("marcatore");
        QTest::addColumn<bool>("applica");
        QTest::newRow("card") << u"dipendenti"_s << true;
        // Spaces around the card's marker are ignored; case is not, as the row "other case" shows.
        QTest::newRow("card, spaces around") << u" dipendenti "_s << true;
        QTest::newRow("design text") << u"lblMemory"_s << false;
        QTest::newRow("other caller") << u"riepstraordinari"_s << false;
        QTest::newRow("other case") << u"Dipendenti"_s << false;
    }
    void applyGuardedByTheMarker()
    {
        QFETCH(QString, marcatore);
        QFETCH(bool, applica);
        // Opened directly with the card as parent, not through the card's button.
        TfrmAllegaCartella s(m_card.get());
        s.ImpostaMarcatore(marcatore);
        // The name " a.pdf " must come back trimmed, while "A" comes back unchanged, as the
        // expected values below show.
        s.ImpostaAllegati({{u" a.pdf "_s, QString(), QString()}, {u"A"_s, QString(), QString()}});
        int applicati = 0;
        Allegati::Valori ricevuti;
        connect(&s, &TfrmAllegaCartella::allegatiApplicati, this, [&](const Allegati::Valori &v) {
            ++applicati;
            ricevuti = v;
        });
        bool chiusa = false;
        // finished is emitted when the dialog closes, so chiusa records any close.
        connect(&s, &QDialog::finished, this, [&] { chiusa = true; });
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // Escape and close() are both tried; the screen must stay open for every marker.
        QTest::keyClick(&s, Qt::Key_Escape);
        s.close();
        QVERIFY(s.isVisible());
        Clic(&s, u"btnApplica"_s);
        // With a rejected marker the signal is never emitted and the screen stays open.
        QCOMPARE(applicati, applica ? 1 : 0);
        QCOMPARE(chiusa, applica);
        if (applica)
            QCOMPARE(ricevuti,
                (Allegati::Valori {{u"a.pdf"_s, QString(), QString()}, {u"A"_s, QString(), QString()}}));
    }

    // A record naming a file outside the attachments folder: the name is shown as it is but never
    // opened, and choosing a new file writes only into the folder.
    void hostileNameNeitherOpenedNorWritten_data()
    {
        QTest::addColumn<QString>("nome");
        // Each row names a path outside the folder or the folder itself, in Windows or Unix form.
        QTest::newRow("backslash parent") << u"..\\x"_s;
        QTest::newRow("slash parent") << u"../x"_s;
        QTest::newRow("absolute") << u"/etc/passwd"_s;
        QTest::newRow("parent itself") << u".."_s;
        QTest::newRow("folder itself") << u"."_s;
        QTest::newRow("windows absolute") << u"C:\\Windows\\win.ini"_s;
    }
    void hostileNameNeitherOpenedNorWritten()
    {
        QFETCH(QString, nome);
        // Such a name resolves to no path, and a copy under it is refused.
        QCOMPARE(Allegati::Percorso(nome), QString());
        QVERIFY(!Allegati::Copia(Sorgente(u"x"_s, "x"), nome));

        TSchedaDipendente scheda = Lavoratore(1);
        scheda.File01 = nome;
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(scheda));
        Clic(m_card.get(), u"cmdPrimo"_s);
        m_file->risposte = {Sorgente(u"innocuo.txt"_s, "innocuo")};
        DalCartellino([&](TfrmAllegaCartella *s) {
            QCOMPARE(Campo(s, u"txtFile01"_s)->text(), nome);
            auto *apri = Trova<QPushButton>(s, u"btnApri01"_s);
            // "Apri" stays disabled for such a name, and the direct click and Return below must
            // open nothing either.
            QVERIFY(!apri->isEnabled());
            apri->click();
            QTest::keyClick(apri, Qt::Key_Return);
            QVERIFY(m_amb->aperti.isEmpty());
            // Choosing a new file replaces the name, and the copy goes into the folder.
            Clic(s, u"btnSfoglia01"_s);
            QCOMPARE(Campo(s, u"txtFile01"_s)->text(), u"innocuo.txt"_s);
            Clic(s, u"btnApplica"_s);
        });
        QVERIFY(m_amb->aperti.isEmpty());
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(Contenuto(Allegato(u"innocuo.txt"_s)), QByteArray("innocuo"));
        // Nothing but the copy was written beside the program or in the folder.
        QCOMPARE(QDir(Cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList {u"innocuo.txt"_s});
        // "../x" resolved from inside the folder would land at this path, one level above it.
        QVERIFY(!QFileInfo::exists(m_amb->percorso(u"x"_s)));
        QCOMPARE(Etichette().at(0), u"innocuo.txt"_s);
    }

    // A file whose name the record cannot keep whole (characters outside Windows-1252, more than
    // 250 characters) is copied under a name it can keep, a number added when that name is taken,
    // and the user is told the name; the card saved and read again opens the copied file.
    void nameTheRecordCannotKeep_data()
    {
        QTest::addColumn<QString>("scelto");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<bool>("occupato");
        // Each letter outside Windows-1252 becomes '_': "документ" has 8 letters, hence 8
        // underscores.
        QTest::newRow("Cyrillic") << u"документ.txt"_s << u"________.txt"_s << false;
        QTest::newRow("Romanian") << u"Contract semnat ș ț.pdf"_s << u"Contract semnat s t.pdf"_s << false;
        // "Ł" and "ź" change but "ó", which Windows-1252 has, is kept.
        QTest::newRow("Polish") << u"Umowa Łódź.pdf"_s << u"Umowa Lódz.pdf"_s << false;
        QTest::newRow("255 characters")
            << QString(251, u'a') + u".txt"_s << QString(246, u'a') + u".txt"_s << false;
        // The changed name is taken, so " (2)" is added before the extension.
        QTest::newRow("changed name taken") << u"документ.txt"_s << u"________ (2).txt"_s << true;
        QTest::newRow("250 characters, kept")
            << QString(246, u'b') + u".txt"_s << QString(246, u'b') + u".txt"_s << false;
    }
    void nameTheRecordCannotKeep()
    {
        QFETCH(QString, scelto);
        QFETCH(QString, atteso);
        QFETCH(bool, occupato);
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(Lavoratore(1)));
        Clic(m_card.get(), u"cmdPrimo"_s);
        if (occupato)
            Sorgente(u"________.txt"_s, "di un altro", u"Documenti_Allegati"_s);
        // Content tied to the chosen name, so the copy can be told apart from the other file.
        const QByteArray dati = "contenuto di " + scelto.toUtf8();
        m_file->risposte = {Sorgente(scelto, dati)};
        DalCartellino([&](TfrmAllegaCartella *s) {
            Clic(s, u"btnSfoglia01"_s);
            QCOMPARE(Campo(s, u"txtFile01"_s)->text(), atteso);
            Clic(s, u"btnApplica"_s);
        });
        // Whatever the case, the name kept fits 250 characters.
        QVERIFY(atteso.size() <= 250);
        if (atteso == scelto) {
            QVERIFY(m_amb->messaggi.isEmpty());
        } else {
            // A changed name is reported once, as information ending with the new name after a
            // blank line.
            QCOMPARE(m_amb->messaggi.size(), 1);
            QCOMPARE(m_amb->messaggi[0].first, Tipo::Informazione);
            QVERIFY(m_amb->messaggi[0].second.endsWith(u"\r\n\r\n"_s + atteso));
        }
        Salva();
        // The record stores the changed name, not the chosen one.
        QCOMPARE(ArchivioDipendenti(Archivio()).LeggiScheda(1)->File01, atteso);
        // Reselects the record before reopening the screen, so the name checked below is the one
        // read back after saving.
        Clic(m_card.get(), u"cmdUltimo"_s);
        Clic(m_card.get(), u"cmdPrimo"_s);
        DalCartellino([&](TfrmAllegaCartella *s) {
            QCOMPARE(Campo(s, u"txtFile01"_s)->text(), atteso);
            Clic(s, u"btnApri01"_s);
            Clic(s, u"btnAnnulla"_s);
        });
        // Opening uses the changed name, and the copy holds the chosen file's content.
        QCOMPARE(m_amb->aperti, QStringList {u"\""_s + QDir::toNativeSeparators(Allegato(atteso)) + u"\""_s});
        QCOMPARE(Contenuto(Allegato(atteso)), dati);
        if (occupato)
            QCOMPARE(Contenuto(Allegato(u"________.txt"_s)), QByteArray("di un altro"));
    }

    // A chosen file whose name holds a backslash (a legal name on Linux) cannot be an attachment:
    // the user is told so, and the box and the folder stay as they were.
    void unusableNameRefused()
    {
        TSchedaDipendente scheda = Lavoratore(1);
        scheda.File01 = u"vecchio.pdf"_s;
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(scheda));
        Clic(m_card.get(), u"cmdPrimo"_s);
        // A backslash is a legal character in a Linux file name, so the source can be created.
        m_file->risposte = {Sorgente(u"a\\b.pdf"_s, "ab")};
        DalCartellino([&](TfrmAllegaCartella *s) {
            Clic(s, u"btnSfoglia01"_s);
            QCOMPARE(Campo(s, u"txtFile01"_s)->text(), u"vecchio.pdf"_s);
            Clic(s, u"btnApplica"_s);
        });
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->messaggi[0].first, Tipo::Avviso);
        // Reported as a warning starting with this text.
        QVERIFY(m_amb->messaggi[0].second.startsWith(
            u"Attenzione: il nome del file scelto non può essere usato per un documento allegato"_s));
        // Nothing was copied: the folder is either absent or empty.
        QVERIFY(!QFileInfo::exists(Cartella()) || QDir(Cartella()).isEmpty());
        QCOMPARE(Etichette().at(0), u"vecchio.pdf"_s);
    }

    // Enter moves from a name to its description, along the descriptions and then to "Applica e
    // chiudi"; on a focused button it presses it.
    void keyboard()
    {
        QVERIFY(ArchivioDipendenti(Archivio()).AggiungiScheda(Lavoratore(1)));
        Clic(m_card.get(), u"cmdPrimo"_s);
        DalCartellino([&](TfrmAllegaCartella *s) {
            // Activating the window lets focus events arrive; QTRY_COMPARE waits until the first
            // browse button holds the focus.
            s->activateWindow();
            QTRY_COMPARE(QApplication::focusWidget(), Trova(s, u"btnSfoglia01"_s));
            Campo(s, u"txtFile01"_s)->setFocus();
            // Return on a name box moves to the description of the same slot.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Trova(s, u"txtDesc01"_s));
            Digita(QApplication::focusWidget(), u"uno"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Trova(s, u"txtDesc02"_s));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Trova(s, u"txtDesc03"_s));
            QVERIFY(s->isVisible());
            // Return on the last description reaches "Applica e chiudi" without closing the
            // screen.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Trova(s, u"btnApplica"_s));
            QVERIFY(s->isVisible());
            // Tab follows the slots: name, remove, browse, (open, disabled), description.
            Campo(s, u"txtFile02"_s)->setFocus();
            // Tab skips "btnApri02", disabled because slot 2 has no name.
            const char *ordine[] = {"imgCancella02", "btnSfoglia02", "txtDesc02", "txtFile03"};
            for (const char *n : ordine) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(n));
            }
            // An empty answer stands for a cancelled dialog; Return on the focused browse button
            // must still open it once.
            m_file->risposte = {QString()};
            Trova(s, u"btnSfoglia02"_s)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(m_file->richieste.size(), 1);
            Trova(s, u"btnApplica"_s)->setFocus();
            // Return on the focused "Applica e chiudi" applies and closes, so the typed "uno"
            // reaches at(3), the description of slot 1.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(Etichette().at(3), u"uno"_s);
    }

    // Two cards attaching different files of the same name share one file: the confirmed second
    // copy is what both open.
    void twoCardsShareOneName()
    {
        ArchivioDipendenti archivio(Archivio());
        QVERIFY(archivio.AggiungiScheda(Lavoratore(1)));
        QVERIFY(archivio.AggiungiScheda(Lavoratore(2)));
        for (int p : {1, 2}) {
            // The first pass attaches to card 1, the second to card 2 through cmdUltimo.
            Clic(m_card.get(), p == 1 ? u"cmdPrimo"_s : u"cmdUltimo"_s);
            m_file->risposte
                = {Sorgente(u"foto.pdf"_s, QByteArray("di ") + QByteArray::number(p), u"da%1"_s.arg(p))};
            DalCartellino([&](TfrmAllegaCartella *s) {
                Clic(s, u"btnSfoglia01"_s);
                Clic(s, u"btnApplica"_s);
            });
            Salva();
        }
        // Only the second copy finds the name taken, so the question is asked once.
        QCOMPARE(m_amb->messaggi.count({Tipo::Conferma, kDomanda}), 1);
        // No answer is queued here, and the expected "di 2" shows that the second copy replaced
        // the first.
        QCOMPARE(Contenuto(Allegato(u"foto.pdf"_s)), QByteArray("di 2"));
        Clic(m_card.get(), u"cmdPrimo"_s);
        DalCartellino([&](TfrmAllegaCartella *s) {
            Clic(s, u"btnApri01"_s);
            Clic(s, u"btnAnnulla"_s);
        });
        // Card 1 opens the same shared file, now holding card 2's content.
        QCOMPARE(m_amb->aperti,
            QStringList {u"\""_s + QDir::toNativeSeparators(Allegato(u"foto.pdf"_s)) + u"\""_s});
    }
};

// QTEST_MAIN, unlike the GUI-less main of the photo test, runs with a full QApplication, which
// these widgets need.
QTEST_MAIN(TstTfrmAllegaCartella)
#include "tst_tfrmallegacartella.moc"
