/*
 * Drives the work-register window TfrmLavori_Svolti through its controls as a user would, with
 * mouse clicks and key presses, and checks what it shows, the messages it raises and the bytes it
 * leaves in the worker's register file. Each test gets a fresh AmbienteProva, whose messaggi
 * collects the window's messages as (type, text) pairs. Registers are prepared beforehand with
 * RegistroLavori, then Apri() opens the window the way the worker card does. Controls are looked
 * up by object name, and entries are 149 bytes, so offsets such as 149 + 120 address the hours of
 * entry 2.
 */
#include "register/registrolavori.h"
#include "register/tfrmlavori_svolti.h"
#include "support/ambiente.h"
#include "support/privilegi.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// A code accepted by PercorsoPer, so it always names a register file; some tests pass it and the
// name with blanks around them to show the window trims them.
const QString kCodice = u"RSSMRA80A01H501U"_s;
const QString kNome = u"Bartolomeo Giangiacomo Della Valle Sant'Agostino"_s;

// Place and schedule are fixed, so entries differ by date, activity and hours; an empty date gives
// an entry the list does not show.
TSchedaLavoro Voce(const QString &data, const QString &attivita, const QString &ore = u"8"_s)
{
    TSchedaLavoro s;
    s.Data = data;
    s.Attivita = attivita;
    s.Luogo = u"Cantiere Via Roma"_s;
    s.Orario = u"8:00 - 12:00"_s;
    s.TotOre = ore;
    return s;
}

QByteArray Contenuto(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text expected whenever the register cannot be reached, read or written: a fixed warning, a
// blank line written as \n\r\n\r, then the folder-permission text.
QString Accesso()
{
    return u"Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"_s
        + PrivilegiCartellaDati();
}

} // namespace

class TstLavoriSvolti : public QObject
{
    Q_OBJECT

private:
    std::optional<AmbienteProva> m_env;
    std::unique_ptr<TfrmLavori_Svolti> m_dlg;

    // A missing control stops the whole run through qFatal instead of returning null.
    template<typename T>
    T *c(const char *nome)
    {
        T *w = m_dlg->findChild<T *>(QString::fromLatin1(nome));
        if (!w)
            qFatal("missing control %s", nome);
        return w;
    }
    QListWidget *lista() { return c<QListWidget>("lstRecords"); }

    // kCodice is accepted, so the optional is engaged; the call also creates the Archivio_Lavori
    // folder.
    QString Percorso() { return *RegistroLavori::PercorsoPer(kCodice); }

    // Writes the entries through RegistroLavori before the window opens, so the window finds them
    // on disk; each Aggiungi must succeed.
    void Registro(const QList<TSchedaLavoro> &voci)
    {
        RegistroLavori r(Percorso());
        QVERIFY(r.Apri());
        for (const TSchedaLavoro &v : voci)
            QVERIFY(r.Aggiungi(v));
    }

    // Opens the window as the card does and waits until it has the focus.
    void Apri(const QString &codice = kCodice)
    {
        // A fresh window every time; the name gets blanks around it, and lblTitolo must still show
        // it trimmed.
        m_dlg = std::make_unique<TfrmLavori_Svolti>();
        m_dlg->ImpostaLavoratore(u"  "_s + kNome + u" "_s, codice);
        m_dlg->show();
        QApplication::setActiveWindow(m_dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
        // Processes pending events so anything the window queues while opening has run before the
        // test checks it.
        QCoreApplication::processEvents();
    }

    void Clic(const char *pulsante) { QTest::mouseClick(c<QAbstractButton>(pulsante), Qt::LeftButton); }

    void Digita(const char *campo, const QString &testo)
    {
        // Selecting all first makes the typed text replace the field's content instead of adding
        // to it.
        auto *e = c<QLineEdit>(campo);
        e->setFocus();
        e->selectAll();
        ::Digita(e, testo);
    }

    // Selects a list line as a user does, with a click.
    void Seleziona(int riga)
    {
        QListWidget *l = lista();
        const QRect r = l->visualItemRect(l->item(riga));
        // x = 20 falls inside the line near its left edge; clicking the viewport sets the
        // selection and current row as a user's click does.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(20, r.center().y()));
    }

    void CompilaCampi(const QString &data, const QString &attivita, const QString &luogo,
        const QString &orario, const QString &ore)
    {
        // Typed one after the other, moving on with Enter as a user does.
        auto *data_ = c<QLineEdit>("txtData");
        data_->setFocus();
        ::Digita(data_, data);
        // Each Enter must move the focus to the next field, since the following text goes to
        // whatever field has the focus; a broken chain puts text in the wrong field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ::Digita(QApplication::focusWidget(), attivita);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ::Digita(QApplication::focusWidget(), luogo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ::Digita(QApplication::focusWidget(), orario);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ::Digita(QApplication::focusWidget(), ore);
    }

private slots:
    // A new environment per test, so messages and files from one test do not carry into the next.
    void init() { m_env.emplace(); }

    void cleanup()
    {
        // The window is destroyed before the environment it was opened in.
        m_dlg.reset();
        m_env.reset();
    }

    void designedWindow()
    {
        Apri();
        QCOMPARE(m_dlg->windowTitle(), u" Registro prestazioni lavorative"_s);
        // Fixed size: minimum equals maximum, and the title bar has no close, minimise or maximise
        // button.
        QCOMPARE(m_dlg->size(), QSize(863, 616));
        QCOMPARE(m_dlg->minimumSize(), m_dlg->maximumSize());
        const Qt::WindowFlags f = m_dlg->windowFlags();
        QVERIFY(f & Qt::CustomizeWindowHint);
        QVERIFY(
            !(f & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // The window opens on the list panel; the edit panel panCosti and the position and file
        // labels are hidden.
        QVERIFY(c<QWidget>("panContainer")->isVisible());
        QVERIFY(!c<QWidget>("panCosti")->isVisible());
        QVERIFY(!c<QLabel>("lblPosizione")->isVisible());
        QVERIFY(!c<QLabel>("lblFile")->isVisible());

        QCOMPARE(c<QLabel>("lblRigo01")->text(),
            u"Immettere una o più parole consecutive presenti nella scheda in "
            u"elenco da cercare e premere il pulsante Trova."_s);
        QCOMPARE(c<QLabel>("lblRigo03")->text(),
            u"Per modificare una scheda in elenco, selezionarla con un clic e "
            u"premere il pulsante Modifica attività."_s);
        QCOMPARE(c<QPushButton>("btnTrova")->text(), u"Trova"_s);
        QCOMPARE(c<QPushButton>("btnChiudi")->text(), u"Chiudi"_s);
        QCOMPARE(c<QPushButton>("btnAggiungi")->text(), u"Aggiungi attività"_s);
        QCOMPARE(c<QPushButton>("btnModifica")->text(), u"Modifica attività"_s);
        QCOMPARE(c<QPushButton>("btnStampa")->text(), u"Stampa riepilogo"_s);
        QVERIFY(c<QPushButton>("btnStampa")->isEnabled());
        QCOMPARE(
            c<QLabel>("titIstruzioni")->text(), u"Immettere i dati nei campi sottostanti e premere Salva."_s);
        QCOMPARE(c<QPushButton>("btnSalva")->text(), u"Salva"_s);
        QCOMPARE(c<QPushButton>("cmdClose")->text(), u"Chiudi"_s);
        QVERIFY(!c<QLabel>("imgTotale")->pixmap().isNull());
        QVERIFY(!c<QToolButton>("impOggi")->icon().isNull());

        // Edit limits are narrower than the stored fields (activity 50, schedule and hours 28):
        // activity 46 and schedule 26 match the list's column widths, and hours allow three
        // digits.
        const QList<QPair<const char *, int>> campi
            = {{"txtData", 10}, {"txtAttivita", 46}, {"txtLuogo", 28}, {"txtOrario", 26}, {"txtTotOre", 3}};
        for (const auto &[nome, lunghezza] : campi) {
            auto *e = c<QLineEdit>(nome);
            QCOMPARE(e->maxLength(), lunghezza);
            QCOMPARE(e->font().family(), u"Verdana"_s);
            QCOMPARE(e->font().pointSize(), 12);
            QVERIFY(e->font().bold());
            QVERIFY(!e->accessibleName().isEmpty());
        }
        QCOMPARE(c<QLineEdit>("txtData")->accessibleName(), u"Data:"_s);
        QCOMPARE(c<QLineEdit>("txtAttivita")->accessibleName(), u"Attività svolta:"_s);
        QCOMPARE(c<QLineEdit>("txtTotOre")->accessibleName(), u"Totale ore:"_s);
        QCOMPARE(lista()->font().family(), u"Courier New"_s);
        QCOMPARE(lista()->font().pointSize(), 12);
        QCOMPARE(lista()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(lista()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void shownWithTheRegister()
    {
        // The middle entry has no date and is left out of the list, so three entries give two
        // lines and a total of 2.
        Registro({Voce(u"03/02/2025"_s, u"Pulizia uffici"_s), Voce(QString(), u"Senza data"_s),
            Voce(u"4/2/25"_s, u"Trasloco archivio"_s, u"12"_s)});
        // Blanks around the code still open the register of kCodice.
        Apri(u" "_s + kCodice + u"  "_s);
        QCOMPARE(c<QLabel>("lblTitolo")->text(), u"Registro prestazioni lavorative di "_s + kNome);
        QCOMPARE(c<QLabel>("lblFile")->text(), Percorso());
        QCOMPARE(lista()->count(), 2);
        QCOMPARE(lista()->item(0)->text(), RigaLavoro(Voce(u"03/02/2025"_s, u"Pulizia uffici"_s)));
        QCOMPARE(lista()->item(1)->text(), RigaLavoro(Voce(u"4/2/25"_s, u"Trasloco archivio"_s, u"12"_s)));
        // Every line is 1600 pixels wide, wider than the list, which gives the horizontal scroll
        // bar a range.
        QCOMPARE(lista()->item(1)->sizeHint().width(), 1600);
        QVERIFY(lista()->horizontalScrollBar()->maximum() > 0); // long lines scroll sideways
        QCOMPARE(c<QLabel>("lblTotale")->text(), u"2"_s);
        QVERIFY(lista()->selectedItems().isEmpty());
        // Opening leaves nothing selected and puts the focus in the search field.
        QCOMPARE(QApplication::focusWidget(), c<QLineEdit>("txtTrova"));
        QVERIFY(m_env->messaggi.isEmpty());
        SalvaSchermata(m_dlg.get(), u"registro_elenco"_s);
    }

    void workerWithoutRegister()
    {
        Apri();
        QCOMPARE(lista()->count(), 0);
        QCOMPARE(c<QLabel>("lblTotale")->text(), u"0"_s);
        // Opening for a worker with no register creates an empty file and raises no message.
        QVERIFY(QFileInfo::exists(Percorso()));
        QCOMPARE(QFileInfo(Percorso()).size(), 0);
        QVERIFY(m_env->messaggi.isEmpty());
    }

    void unreadableRegisterIsReported()
    {
        // A code with a slash names no file: nothing is created and the user is told.
        Apri(u"RSS/MRA80A01H50"_s);
        // QTRY_COMPARE waits, because the message may come after the window has opened.
        QTRY_COMPARE(m_env->messaggi.size(), 1);
        QCOMPARE(m_env->ultimoMessaggio(), qMakePair(Tipo::Errore, Accesso()));
        QCOMPARE(lista()->count(), 0);
        QCOMPARE(c<QLabel>("lblTotale")->text(), u"0"_s);
        // A refused code creates nothing in the environment's folder, not even the register
        // folder.
        QCOMPARE(QDir(m_env->cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // A register that cannot be opened (a folder stands in its place).
        m_dlg.reset();
        m_env->messaggi.clear();
        QVERIFY(QDir().mkpath(Percorso()));
        Apri();
        QTRY_COMPARE(m_env->messaggi.size(), 1);
        QCOMPARE(m_env->ultimoMessaggio(), qMakePair(Tipo::Errore, Accesso()));
    }

    void addAndSaveTwice()
    {
        Registro({Voce(u"01/02/2025"_s, u"Inventario"_s)});
        Apri();
        Clic("btnAggiungi");
        QVERIFY(c<QWidget>("panCosti")->isVisible());
        QVERIFY(!c<QWidget>("panContainer")->isVisible());
        // Aggiungi swaps the panels and puts the focus in the date field.
        QCOMPARE(QApplication::focusWidget(), c<QLineEdit>("txtData"));

        CompilaCampi(
            u"10/02/2025"_s, u"Consegna merci € e colli"_s, u"Deposito Sud"_s, u"14:00 - 18:00"_s, u"4"_s);
        SalvaSchermata(m_dlg.get(), u"registro_modifica"_s);
        Clic("btnSalva");
        QCOMPARE(m_env->messaggi,
            (QList<QPair<Tipo, QString>> {
                {Tipo::Informazione, u"La scheda corrente è stata inserita in archivio."_s}}));
        // The position label gives the new entry's number: after one existing entry, 2.
        QCOMPARE(c<QLabel>("lblPosizione")->text(), u"2"_s);
        QByteArray dati = Contenuto(Percorso());
        QCOMPARE(dati.size(), 2 * 149);
        // The activity of entry 2 starts at 149 + 11: length 24 (0x18), then the text, with €
        // stored as its single code-page byte.
        QCOMPARE(dati.mid(149 + 11, 25),
            QByteArray("\x18"
                       "Consegna merci \x80 e colli"));

        // The same entry again: rewritten in place, the file does not grow.
        Digita("txtTotOre", u"5"_s);
        // A second save rewrites the entry saved before instead of appending another, because the
        // window keeps that entry's number.
        Clic("btnSalva");
        QCOMPARE(m_env->ultimoMessaggio(),
            qMakePair(Tipo::Informazione,
                u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s));
        dati = Contenuto(Percorso());
        QCOMPARE(dati.size(), 2 * 149);
        // Hours of entry 2 at 149 + 120: length 1, then "5".
        QCOMPARE(dati.mid(149 + 120, 2),
            QByteArray("\x01"
                       "5"));
        QCOMPARE(dati.left(149), Voce(u"01/02/2025"_s, u"Inventario"_s).Codifica());
        QVERIFY(c<QWidget>("panCosti")->isVisible()); // the edit panel stays
        QCOMPARE(lista()->count(), 1); // and the list is not rebuilt
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("attivita");
        QTest::addColumn<QString>("luogo");
        QTest::addColumn<QString>("orario");
        QTest::addColumn<QString>("ore");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("fuoco");
        const int avviso = int(Tipo::Avviso);
        // The date is checked first: with every field empty, only the date message appears. A
        // blank date gives an Avviso; a date that cannot be read, or does not exist such as
        // 31/02/2025, gives a Semplice message quoting the text.
        QTest::newRow("no date")
            << u"   "_s << QString() << QString() << QString() << QString() << avviso
            << u"Attenzione: per salvare la scheda è necessario indicare la data in cui la "
               u"prestazione è stata svolta."_s
            << u"txtData"_s;
        QTest::newRow("31 February") << u"31/02/2025"_s << u"a"_s << u"b"_s << u"c"_s << u"1"_s
                                     << int(Tipo::Semplice)
                                     << u"Attenzione: la data 31/02/2025 non è riconosciuta.\n\r\n\rPer "
                                        u"poter salvare la scheda è necessario "
                                        u"indicare una data valida nel formato gg/mm/aaaa."_s
                                     << u"txtData"_s;
        QTest::newRow("not a date")
            << u"ieri"_s << QString() << QString() << QString() << QString() << int(Tipo::Semplice)
            << u"Attenzione: la data ieri non è riconosciuta.\n\r\n\rPer poter salvare la "
               u"scheda è necessario indicare una data valida nel formato gg/mm/aaaa."_s
            << u"txtData"_s;
        // "1/3" passes as a date, so checking moves on to the activity, where a lone blank counts
        // as missing.
        QTest::newRow("no activity")
            << u"1/3"_s << u" "_s << u"b"_s << u"c"_s << u"1"_s << avviso
            << u"Attenzione: per salvare la scheda è necessario indicare la tipologia di "
               u"prestazione svolta."_s
            << u"txtAttivita"_s;
        QTest::newRow("no place")
            << u"1/3"_s << u"a"_s << QString() << u"c"_s << u"1"_s << avviso
            << u"Attenzione: per salvare la scheda è necessario indicare il luogo in cui la "
               u"prestazione è stata svolta."_s
            << u"txtLuogo"_s;
        QTest::newRow("no time")
            << u"1/3"_s << u"a"_s << u"b"_s << QString() << u"1"_s << avviso
            << u"Attenzione: per salvare la scheda è necessario indicare l'orario in cui la "
               u"prestazione è stata svolta."_s
            << u"txtOrario"_s;
        QTest::newRow("no hours")
            << u"1/3"_s << u"a"_s << u"b"_s << u"c"_s << QString() << avviso
            << u"Attenzione: per salvare la scheda è necessario indicare la durata totale in "
               u"ore della prestazione svolta."_s
            << u"txtTotOre"_s;
    }

    void saveChecks()
    {
        QFETCH(QString, data);
        QFETCH(QString, attivita);
        QFETCH(QString, luogo);
        QFETCH(QString, orario);
        QFETCH(QString, ore);
        QFETCH(int, tipo);
        QFETCH(QString, testo);
        QFETCH(QString, fuoco);
        Apri();
        Clic("btnAggiungi");
        CompilaCampi(data, attivita, luogo, orario, ore);
        Clic("btnSalva");
        // Exactly one message, and the focus goes to the field that needs correcting.
        QCOMPARE(m_env->messaggi, (QList<QPair<Tipo, QString>> {{Tipo(tipo), testo}}));
        QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
        // Nothing is written: the file created on opening stays empty and no entry number appears.
        QCOMPARE(QFileInfo(Percorso()).size(), 0);
        QVERIFY(c<QLabel>("lblPosizione")->text().isEmpty());
    }

    void dateStoredAsTyped()
    {
        Apri();
        Clic("btnAggiungi");
        CompilaCampi(u" 1/3/25 "_s, u"Potatura siepi"_s, u"Villa Ada"_s, u"mattina"_s, u"3"_s);
        Clic("btnSalva");
        QCOMPARE(m_env->ultimoMessaggio().first, Tipo::Informazione);
        // The date is trimmed but not reformatted: "1/3/25", not a normalised dd/mm/yyyy.
        const auto voci = RegistroLavori(Percorso()).LeggiTutte();
        QCOMPARE(voci->size(), 1);
        TSchedaLavoro attesa;
        attesa.Data = u"1/3/25"_s;
        attesa.Attivita = u"Potatura siepi"_s;
        attesa.Luogo = u"Villa Ada"_s;
        attesa.Orario = u"mattina"_s;
        attesa.TotOre = u"3"_s;
        QCOMPARE(voci->at(0).scheda, attesa);
        // Length byte 6, then the six characters as typed.
        QCOMPARE(Contenuto(Percorso()).left(7),
            QByteArray("\x06"
                       "1/3/25"));
    }

    void modifyEditsTheLaterOfEqualEntries()
    {
        const TSchedaLavoro uguale = Voce(u"05/03/2025"_s, u"Vendemmia"_s, u"6"_s);
        // Entries 1 and 3 are equal, so their two list lines are identical.
        Registro({uguale, Voce(u"06/03/2025"_s, u"Imbottigliamento"_s), uguale});
        const QByteArray prima = Contenuto(Percorso());
        Apri();
        QCOMPARE(lista()->count(), 3);
        Seleziona(0);
        QCOMPARE(lista()->selectedItems().size(), 1);
        Clic("btnModifica");
        QVERIFY(c<QWidget>("panCosti")->isVisible());
        QCOMPARE(QApplication::focusWidget(), c<QLineEdit>("txtData"));
        QCOMPARE(c<QLabel>("lblPosizione")->text(), u"3"_s);
        QCOMPARE(c<QLineEdit>("txtData")->text(), u"05/03/2025"_s);
        QCOMPARE(c<QLineEdit>("txtAttivita")->text(), u"Vendemmia"_s);
        QCOMPARE(c<QLineEdit>("txtLuogo")->text(), u"Cantiere Via Roma"_s);
        QCOMPARE(c<QLineEdit>("txtOrario")->text(), u"8:00 - 12:00"_s);
        QCOMPARE(c<QLineEdit>("txtTotOre")->text(), u"6"_s);

        Digita("txtTotOre", u"7"_s);
        Clic("btnSalva");
        QCOMPARE(m_env->ultimoMessaggio().second,
            u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s);
        const QByteArray dopo = Contenuto(Percorso());
        // Entries 1 and 2 are untouched; only the hours of entry 3, at 298 + 120, change.
        QCOMPARE(dopo.left(298), prima.left(298));
        QCOMPARE(dopo.mid(298 + 120, 2),
            QByteArray("\x01"
                       "7"));
    }

    void modifyMessages()
    {
        Apri();
        // With an empty list, Modifica only gives information.
        Clic("btnModifica");
        QCOMPARE(m_env->ultimoMessaggio(),
            qMakePair(
                Tipo::Informazione, u"Modifica non applicabile: la lista non contiene nessuna voce."_s));

        m_dlg.reset();
        Registro({Voce(u"01/01/2025"_s, u"Uno"_s), Voce(u"02/01/2025"_s, u"Due"_s)});
        Apri();
        Clic("btnModifica");
        QCOMPARE(m_env->ultimoMessaggio(),
            qMakePair(Tipo::Avviso,
                u"Attenzione: selezionare una voce dall'elenco prima di premere il "
                u"pulsante di modifica."_s));
        QVERIFY(c<QWidget>("panContainer")->isVisible());

        // The entry changed behind the window: nothing to edit, and the user is told.
        QVERIFY(RegistroLavori(Percorso()).Riscrivi(2, Voce(u"02/01/2025"_s, u"Cambiata altrove"_s)));
        Seleziona(1);
        m_env->messaggi.clear();
        Clic("btnModifica");
        QCOMPARE(m_env->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Errore, Accesso()}}));
        QVERIFY(c<QWidget>("panContainer")->isVisible());
        QVERIFY(!c<QWidget>("panCosti")->isVisible());
        QVERIFY(m_dlg->isVisible());

        // The register cannot be read any more.
        QVERIFY(QFile::remove(Percorso()));
        QVERIFY(QDir().mkpath(Percorso()));
        m_env->messaggi.clear();
        Clic("btnModifica");
        QCOMPARE(m_env->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Errore, Accesso()}}));
        QVERIFY(m_dlg->isVisible());
    }

    void saveFailureWarns()
    {
        Registro({Voce(u"01/01/2025"_s, u"Uno"_s), Voce(u"02/01/2025"_s, u"Due"_s)});
        Apri();
        Seleziona(1);
        Clic("btnModifica");
        QCOMPARE(c<QLabel>("lblPosizione")->text(), u"2"_s);
        // The register shrank behind the window: entry 2 is gone and must not be written past the end.
        QVERIFY(QFile::resize(Percorso(), 149));
        // Saving entry 2 into a one-entry file is refused: an Avviso with the access text, the
        // file keeps its 149 bytes and the edit panel stays open.
        Clic("btnSalva");
        QCOMPARE(m_env->ultimoMessaggio(), qMakePair(Tipo::Avviso, Accesso()));
        QCOMPARE(QFileInfo(Percorso()).size(), 149);
        QVERIFY(c<QWidget>("panCosti")->isVisible());
    }

    void enterOnTheListPressesNoButton()
    {
        Registro({Voce(u"01/01/2025"_s, u"Alfa"_s), Voce(u"02/01/2025"_s, u"Beta"_s)});
        Apri();
        ::Digita(c<QLineEdit>("txtTrova"), u"beta"_s);
        // The click makes the list the focus widget, so the keys below go to the list.
        Seleziona(0);
        QCOMPARE(QApplication::focusWidget(), lista());
        // Neither Return nor keypad Enter presses a button or moves the selection.
        QTest::keyClick(lista(), Qt::Key_Return);
        QTest::keyClick(lista(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(lista()->currentRow(), 0);
        QVERIFY(lista()->isVisible());
        QVERIFY(m_env->messaggi.isEmpty());
        VerificaUnaFermata(lista());
    }

    void findInList()
    {
        Registro({Voce(u"01/01/2025"_s, u"Alfa"_s), Voce(u"02/01/2025"_s, u"Scarico CAMION"_s),
            Voce(u"03/01/2025"_s, u"Beta"_s), Voce(u"04/01/2025"_s, u"Città alta"_s),
            Voce(u"05/01/2025"_s, u"Camion in ritardo"_s)});
        Apri();
        auto *trova = c<QLineEdit>("txtTrova");
        ::Digita(trova, u"CAMION"_s);
        // Enter moves to "Trova" without pressing it; Enter there presses it.
        QTest::keyClick(trova, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c<QPushButton>("btnTrova"));
        QVERIFY(lista()->selectedItems().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lista()->currentRow(), 1);
        Clic("btnTrova");
        QCOMPARE(lista()->currentRow(), 4);
        Clic("btnTrova");
        QCOMPARE(lista()->currentRow(), 1);
        QCOMPARE(lista()->selectedItems().size(), 1);

        // Nothing matches: the selection stays.
        trova->clear();
        ::Digita(trova, u"zucchero"_s);
        Clic("btnTrova");
        QCOMPARE(lista()->selectedItems(), QList<QListWidgetItem *> {lista()->item(1)});

        // Accented capitals keep their case.
        trova->clear();
        ::Digita(trova, u"CITTÀ"_s);
        Clic("btnTrova");
        QCOMPARE(lista()->currentRow(), 1);
        trova->clear();
        ::Digita(trova, u"CITTà"_s);
        Clic("btnTrova");
        QCOMPARE(lista()->currentRow(), 3);
        QVERIFY(m_env->messaggi.isEmpty());
    }

    void findWithoutSelectionSelectsTheFirstLine()
    {
        Registro({Voce(u"01/01/2025"_s, u"Alfa"_s), Voce(u"02/01/2025"_s, u"Beta"_s)});
        Apri();
        ::Digita(c<QLineEdit>("txtTrova"), u"nessuna"_s);
        Clic("btnTrova");
        QCOMPARE(lista()->selectedItems(), QList<QListWidgetItem *> {lista()->item(0)});
    }

    void findOnEmptyList()
    {
        Apri();
        ::Digita(c<QLineEdit>("txtTrova"), u"x"_s);
        Clic("btnTrova");
        // Searching an empty list gives a Semplice message and nothing else.
        QCOMPARE(m_env->messaggi,
            (QList<QPair<Tipo, QString>> {
                {Tipo::Semplice, u"Ricerca non applicabile: la lista non contiene nessuna voce."_s}}));
    }

    void enterChainAndHoursKeys()
    {
        Apri();
        Clic("btnAggiungi");
        // Return and Enter alternate through the five fields, and Enter in the hours wraps back to
        // the date.
        const QStringList giro
            = {u"txtData"_s, u"txtAttivita"_s, u"txtLuogo"_s, u"txtOrario"_s, u"txtTotOre"_s, u"txtData"_s};
        for (int i = 0; i + 1 < giro.size(); ++i) {
            QCOMPARE(QApplication::focusWidget()->objectName(), giro.at(i));
            QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Enter : Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), giro.last());

        auto *ore = c<QLineEdit>("txtTotOre");
        ore->setFocus();
        ::Digita(ore, u"1a,2. -x3"_s);
        // Only digits are kept from typed text.
        QCOMPARE(ore->text(), u"123"_s);
        QTest::keyClick(ore, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ore); // Tab is swallowed too
        QApplication::clipboard()->setText(u"ab"_s);
        // Pasting "ab" adds nothing; Left then Backspace deletes the 2, giving "13".
        QTest::keyClick(ore, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(ore, Qt::Key_Left);
        QTest::keyClick(ore, Qt::Key_Backspace);
        QCOMPARE(ore->text(), u"13"_s);
        QTest::keyClick(ore, Qt::Key_Right);
        // Backspace at the end leaves "1"; of the typed 999, only two digits fit the
        // three-character limit.
        QTest::keyClick(ore, Qt::Key_Backspace);
        ::Digita(ore, u"999"_s);
        QCOMPARE(ore->text(), u"199"_s);
        ore->clear();
        ::Digita(ore, u"9999"_s);
        QCOMPARE(ore->text(), u"999"_s);

        // Pasting from the context menu, or dropping text, brings no letters in either.
        ore->setText(u"1"_s);
        ore->end(false);
        QApplication::clipboard()->setText(u"a,"_s);
        // A paste holding any non-digit is refused whole, not filtered, so "1" stays.
        ore->paste();
        QCOMPARE(ore->text(), u"1"_s);
        QApplication::clipboard()->setText(u"25"_s);
        ore->paste();
        QCOMPARE(ore->text(), u"125"_s);
        // Hours stored with a comma elsewhere, as "Modifica attività" puts them in, stay editable.
        ore->setText(u"7,5"_s);
        ore->end(false);
        // Existing text with a comma can still be edited: the two backspaces remove "5" and ",".
        QTest::keyClick(ore, Qt::Key_Backspace);
        QTest::keyClick(ore, Qt::Key_Backspace);
        QCOMPARE(ore->text(), u"7"_s);
    }

    void fieldColours()
    {
        Apri();
        Clic("btnAggiungi");
        auto *data = c<QLineEdit>("txtData");
        auto *luogo = c<QLineEdit>("txtLuogo");
        const auto fondo
            = [](QLineEdit *e) { return e->grab().toImage().pixelColor(e->width() - 3, e->height() / 2); };
        const auto bordo = [](QLineEdit *e) { return e->grab().toImage().pixelColor(e->width() / 2, 0); };
        QCOMPARE(QApplication::focusWidget(), data);
        // The focused field is yellow and the others keep the pale background; both have the same
        // border, and the background follows the focus when it moves.
        QCOMPARE(fondo(data), QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(fondo(luogo), QColor(0xF0, 0xF8, 0xFF));
        QCOMPARE(bordo(data), QColor(0x87, 0xCE, 0xEB));
        QCOMPARE(bordo(luogo), QColor(0x87, 0xCE, 0xEB));
        luogo->setFocus();
        QCOMPARE(fondo(data), QColor(0xF0, 0xF8, 0xFF));
        QCOMPARE(fondo(luogo), QColor(0xFF, 0xFF, 0x00));
    }

    void todayPicture()
    {
        Apri();
        Clic("btnAggiungi");
        Digita("txtData", u"1/1"_s);
        Clic("impOggi");
        // impOggi replaces whatever was typed with today's date in dd/MM/yyyy.
        QCOMPARE(c<QLineEdit>("txtData")->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    }

    void closedOnlyByItsButtons()
    {
        Registro({Voce(u"01/01/2025"_s, u"Uno"_s)});
        Apri();
        QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
        QVERIFY(m_dlg->isVisible());
        // close() is refused and Escape is ignored; only btnChiudi and cmdClose hide the window.
        QVERIFY(!m_dlg->close());
        QVERIFY(m_dlg->isVisible());
        Clic("btnChiudi");
        QVERIFY(!m_dlg->isVisible());
        // Closing with btnChiudi also empties the list.
        QCOMPARE(lista()->count(), 0);

        m_dlg.reset();
        Apri();
        Clic("btnAggiungi");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(m_dlg->isVisible());
        // From the edit panel too, Escape does nothing and cmdClose closes the window.
        Clic("cmdClose");
        QVERIFY(!m_dlg->isVisible());
    }

    void modalRunAsTheCardDoes()
    {
        // exec() returns once "Chiudi" is pressed; the next opening starts afresh.
        for (int volta = 0; volta < 2; ++volta) {
            TfrmLavori_Svolti dlg;
            dlg.ImpostaLavoratore(kNome, kCodice);
            bool visto = false;
            // The zero-delay timer fires inside exec()'s event loop, while the dialog is the
            // active modal widget; it checks that the list panel is showing, then clicks a close
            // button so exec() returns.
            QTimer::singleShot(0, &dlg, [&] {
                auto *aperta = qobject_cast<TfrmLavori_Svolti *>(QApplication::activeModalWidget());
                visto = aperta == &dlg && dlg.findChild<QWidget *>(u"panContainer"_s)->isVisible()
                    && !dlg.findChild<QWidget *>(u"panCosti"_s)->isVisible();
                // The first run closes from the edit panel with cmdClose, the second from the list
                // panel with btnChiudi.
                if (volta == 0) {
                    QTest::mouseClick(dlg.findChild<QPushButton *>(u"btnAggiungi"_s), Qt::LeftButton);
                    QTest::mouseClick(dlg.findChild<QPushButton *>(u"cmdClose"_s), Qt::LeftButton);
                } else {
                    QTest::mouseClick(dlg.findChild<QPushButton *>(u"btnChiudi"_s), Qt::LeftButton);
                }
            });
            dlg.exec();
            // visto stays false unless the timer ran while the dialog was modal and on its list
            // panel.
            QVERIFY(visto);
        }
    }
};

// A full QApplication is needed for widgets, focus and the clipboard.
QTEST_MAIN(TstLavoriSvolti)
#include "tst_tfrmlavori_svolti.moc"
