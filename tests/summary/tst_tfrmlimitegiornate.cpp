/*
 * Checks the window that counts each worker's days of work against the limit in its title and
 * marks who is over it or near it. Dati writes the employee archive in one piece and, for each
 * worker, a register of consecutive daily entries ending on Giorno, plus one register whose only
 * entry falls on a day that does not exist. Apri opens the window, waits for its list, clears the
 * messages, then types a day and presses Enter to count again. Tests read the list model by
 * column, the labels, the saved settings, the PDF and the workbook.
 */
#include "archive/archiviodipendenti.h"
#include "export/menuesportazione.h"
#include "print/stampareport.h"
#include "register/registrolavori.h"
#include "register/tfrmlavori_svolti.h"
#include "summary/impostazionilimite.h"
#include "summary/tfrmlimitegiornate.h"
#include "summary/tfrmriepilogotutti.h"
#include "support/ambiente.h"
#include "support/casaprova.h"
#include "support/lettori.h"
#include "support/pdf.h"
#include "support/registroprova.h"
#include "support/risponditorefile.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

// The day every fixture register ends on, and the day Apri types by default.
const QDate Giorno(2025, 12, 31);

// The workers of the fixture: name, codice fiscale, reparto, days of work one after the other
// ending on Giorno (a card with no name has no card). The days left as of Giorno: 0 (over), 15,
// 20, 21, 390, 400 (no register), and one register that cannot be read.
struct Lavoratore
{
    QString nome;
    QString codice;
    QString reparto;
    // Consecutive days ending on Giorno; a negative value means no register file at all.
    int giorni;
};
// Order matters, since tests index the list: Lavoratori[4] has a register but no card, and
// Lavoratori[5] has a card but no register.
const QList<Lavoratore> Lavoratori {
    {u"OLTRE OTTAVIO"_s, u"LTRTTV80A01H501A"_s, u"Sala"_s, 401},
    {u"QUINDICI QUINTO"_s, u"QNDQNT80A01H501B"_s, u"Cucina"_s, 385},
    {u"VENTI VALERIA"_s, u"VNTVLR80A01H501C"_s, u"Sala"_s, 380},
    {u"VENTUNO VITO"_s, u"VNTVTI80A01H501D"_s, u"Cucina"_s, 379},
    {QString(), u"NSSSCH70A01H501Z"_s, QString(), 10},
    {u"ZERO ZENO"_s, u"ZRIZNE80A01H501E"_s, u"Bar"_s, -1},
};
// Has a card but a register that cannot be read; its line comes first in the list.
const QString Illeggibile = u"LLGGBL80A01H501F"_s;

void Scrivi(const QString &percorso, const QByteArray &dati)
{
    // WriteOnly truncates, so each file holds exactly the bytes given.
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

void Dati()
{
    QByteArray archivio;
    for (const Lavoratore &l : Lavoratori) {
        // Only named workers get a card; the nameless one shows as "(nessuna scheda)".
        if (!l.nome.isEmpty()) {
            TSchedaDipendente s;
            s.Dipendente = l.nome;
            s.CodFisc = l.codice;
            s.Reparto = l.reparto;
            archivio += s.Codifica();
        }
        // Lavoratori[5] has -1, so it gets no register: it counts 0 days and has 400 left.
        if (l.giorni < 0)
            continue;
        QByteArray registro;
        // Entry i falls i days before Giorno: 401 entries run from 400 days earlier up to Giorno
        // itself.
        for (int i = 0; i < l.giorni; ++i)
            registro += VoceLavoro(
                Giorno.addDays(-i).toString(u"dd/MM/yyyy"_s), u"Sala"_s, u"4"_s, u"Sede"_s, u"19-23"_s)
                            .Codifica();
        // One write per register, not one save per entry.
        Scrivi(*RegistroLavori::PercorsoPer(l.codice), registro);
    }
    TSchedaDipendente s;
    s.Dipendente = u"ILLEGGIBILE ILARIO"_s;
    s.CodFisc = Illeggibile;
    s.Reparto = u"Sala"_s;
    archivio += s.Codifica();
    // The only entry is dated on a day February lacks.
    Scrivi(*RegistroLavori::PercorsoPer(Illeggibile),
        VoceLavoro(u"31/02/2025"_s, u"Sala"_s, u"4"_s, u"Sede"_s, u"19-23"_s).Codifica());
    // The archive is written last as one buffer, and it includes the unreadable worker's card.
    Scrivi(ArchivioDipendenti::PercorsoPredefinito(), archivio);
}

// Runs `azione` on the modal window of type T as soon as it is shown, then closes it.
template<class T>
class Osservatore
{
public:
    // The timer fires while the modal window is up; the opening click returns once the window is
    // closed.
    explicit Osservatore(std::function<void(T *)> azione = {})
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, azione] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!w)
                return;
            // Stopped first, so an azione that spins the event loop, as one with QTRY_VERIFY does,
            // is not run again.
            m_timer.stop();
            aperto = true;
            if (azione)
                azione(w);
            w->close();
        });
        m_timer.start();
    }
    // False if no modal window of type T showed up.
    bool aperto = false;

private:
    QTimer m_timer;
};

} // namespace

// m_casa, m_amb and the data files are built by init for every test; m_w is made by Apri or by a
// test itself.
class TstTfrmLimiteGiornate : public QObject
{
    Q_OBJECT

    std::unique_ptr<CasaProva> m_casa;
    std::unique_ptr<AmbienteProva> m_amb;
    std::unique_ptr<TfrmLimiteGiornate> m_w;

    template<class T>
    T *c(const char *nome) const
    {
        // qFatal ends the whole run, not just the current test, naming the missing control.
        T *w = m_w->findChild<T *>(QLatin1String(nome));
        if (!w)
            qFatal("control %s missing", nome);
        return w;
    }
    QTableView *lista() const { return c<QTableView>("lstLavoratori"); }
    QString Testo(const char *etichetta) const { return c<QLabel>(etichetta)->text(); }
    QString Cella(int riga, int colonna) const
    {
        // A row of -1 yields an invalid index and so an empty string.
        return lista()->model()->index(riga, colonna).data().toString();
    }
    QStringList Codici() const
    {
        // Column 1 holds the code, which tests use to find lines whatever the order.
        QStringList codici;
        for (int r = 0; r < lista()->model()->rowCount(); ++r)
            codici.append(Cella(r, 1));
        return codici;
    }
    // -1 when the code is not listed, as after a reparto filter.
    int RigaDi(const QString &codice) const { return int(Codici().indexOf(codice)); }
    // Column 7 is the state text, such as "vicino al limite", "oltre il limite", "(registro
    // illeggibile)" or empty.
    QString Stato(const QString &codice) const { return Cella(RigaDi(codice), 7); }
    bool Colorata(const QString &codice) const
    {
        // Marked lines carry a background on column 0.
        return lista()->model()->index(RigaDi(codice), 0).data(Qt::BackgroundRole).isValid();
    }

    // Opens the screen, types the day and presses Enter; the message of the unreadable register
    // is taken off the record.
    void Apri(const QString &data = u"31/12/25"_s)
    {
        // The default day has a two-digit year; the field shows it expanded to four digits
        // afterwards.
        m_w = std::make_unique<TfrmLimiteGiornate>();
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        // The list is filled when the window opens, before any day is typed.
        QTRY_VERIFY(lista()->model()->rowCount() > 0);
        m_amb->messaggi.clear();
        auto *campo = c<QLineEdit>("txtData");
        campo->setFocus();
        // Selected so the typed day replaces the text instead of adding to it.
        campo->selectAll();
        Digita(campo, data);
        // Enter counts again for the typed day, and that count repeats the unreadable register's
        // message.
        QTest::keyClick(campo, Qt::Key_Return);
    }

private slots:
    void init()
    {
        m_casa = std::make_unique<CasaProva>();
        m_amb = std::make_unique<AmbienteProva>();
        // The remembered Trova text is static, so it is forgotten before each test.
        TfrmLimiteGiornate::DimenticaTestoRicordato();
        Dati();
    }

    void cleanup()
    {
        StampaReport::ImpostaPerProve({});
        m_w.reset();
        m_amb.reset();
        m_casa.reset();
    }

    // The day typed, the order by days left, the columns, the marks and what a screen reader hears.
    void elencoOrdineEColori()
    {
        Apri();
        QVERIFY(m_w->windowState() & Qt::WindowMaximized);
        // The offscreen screen is smaller than the window's design: the picture at its size.
        m_w->setWindowState(Qt::WindowNoState);
        // A fixed size keeps the screenshot the same on any screen.
        m_w->resize(1016, 713);
        SalvaSchermata(m_w.get(), u"limite_giornate"_s);
        QCOMPARE(m_w->windowTitle(), u"Orvalda - Limite di 400 giornate di lavoro in tre anni"_s);
        QCOMPARE(c<QLineEdit>("txtData")->text(), u"31/12/2025"_s);
        QCOMPARE(Testo("titData"), u"31/12/2025"_s);
        // The unreadable line comes first, then lines by days left: 0, 15, 20, 21, 390, 400.
        QCOMPARE(Codici(),
            QStringList({Illeggibile, Lavoratori[0].codice, Lavoratori[1].codice, Lavoratori[2].codice,
                Lavoratori[3].codice, Lavoratori[4].codice, Lavoratori[5].codice}));
        // The unreadable register was told once, by name, when the days were counted.
        QCOMPARE(m_amb->messaggi.size(), 1);
        QCOMPARE(m_amb->messaggi.first().first, Tipo::Avviso);
        QVERIFY(m_amb->messaggi.first().second.contains(u"ILLEGGIBILE ILARIO (C.F. "_s + Illeggibile + u')'));

        const auto riga = [this](int r) {
            QStringList celle;
            for (int col = 0; col < 8; ++col)
                celle.append(Cella(r, col));
            return celle;
        };
        // For an unreadable register only name, code, reparto and the state are filled.
        QCOMPARE(riga(0),
            QStringList({u"ILLEGGIBILE ILARIO"_s, Illeggibile, u"Sala"_s, QString(), QString(), QString(),
                QString(), u"(registro illeggibile)"_s}));
        // 401 days ending on 31/12/2025: the 401st, the last, passed the limit.
        QCOMPARE(riga(1),
            QStringList({u"OLTRE OTTAVIO"_s, Lavoratori[0].codice, u"Sala"_s, u"401"_s, u"0"_s,
                u"31/12/2025"_s, u"31/12/2025"_s, u"oltre il limite"_s}));
        // 385 days leave 400 - 385 = 15, within the threshold of 20: near the limit, with no date
        // in column 5.
        QCOMPARE(riga(2).mid(3),
            QStringList({u"385"_s, u"15"_s, QString(), u"31/12/2025"_s, u"vicino al limite"_s}));
        QCOMPARE(Stato(Lavoratori[2].codice), u"vicino al limite"_s);
        // 379 days leave 21, one over the threshold: no state.
        QCOMPARE(Stato(Lavoratori[3].codice), QString());
        // 10 days leave 390; the code stands in for the missing card name.
        QCOMPARE(riga(5),
            QStringList({u"(nessuna scheda)"_s, Lavoratori[4].codice, QString(), u"10"_s, u"390"_s, QString(),
                u"31/12/2025"_s, QString()}));
        // No register: 0 days and the full 400 left, with no dates.
        QCOMPARE(riga(6).mid(3), QStringList({u"0"_s, u"400"_s, QString(), QString(), QString()}));

        QVERIFY(Colorata(Lavoratori[0].codice));
        QVERIFY(Colorata(Lavoratori[2].codice));
        QVERIFY(!Colorata(Lavoratori[3].codice));
        // Over and near are told apart by different backgrounds.
        QVERIFY(lista()->model()->index(1, 0).data(Qt::BackgroundRole)
            != lista()->model()->index(2, 0).data(Qt::BackgroundRole));
        // The days cell's accessible text ends with the state, so it is heard without reaching
        // column 7.
        QVERIFY(lista()
                    ->model()
                    ->index(2, 3)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(u"vicino al limite"_s));
        QCOMPARE(Testo("lblLavoratori"), u"7 lavoratori"_s);
        QCOMPARE(Testo("lblSuperati"), u"1 oltre il limite"_s);
        // Two near: 15 and 20 left, both within 20.
        QCOMPARE(Testo("lblVicini"), u"2 vicini al limite (restano 20 giornate o meno)"_s);
        QCOMPARE(c<QLabel>("lblVicini")->accessibleDescription(), Testo("lblVicini"));
        QVERIFY(c<QLabel>("lblIlleggibili")->isVisible());

        // A day a year earlier: the windows move with it.
        Apri(u"31/12/2024"_s);
        QCOMPARE(Testo("titData"), u"31/12/2024"_s);
        // 401 days ending on Giorno start 400 days before it; 365 of them fall in 2025, leaving
        // 401 - 365 = 36 by the end of 2024, while column 5 already shows the day the limit is
        // passed.
        QCOMPARE(Cella(RigaDi(Lavoratori[0].codice), 3), u"36"_s);
        QCOMPARE(Cella(RigaDi(Lavoratori[0].codice), 5), u"31/12/2025"_s);
        // Lavoratori[4]'s 10 days all fall in 2025: 0 counted and no date in column 6.
        QCOMPARE(Cella(RigaDi(Lavoratori[4].codice), 3), u"0"_s);
        QCOMPARE(Cella(RigaDi(Lavoratori[4].codice), 6), QString());

        // The reparto filter.
        auto *reparto = c<QComboBox>("cmbReparto");
        // Sala, Cucina and Bar are the cards' reparti; the combo has one entry more.
        QCOMPARE(reparto->count(), 4);
        reparto->setCurrentText(u"Cucina"_s);
        // Setting the text filters at once, down to the two Cucina workers.
        QCOMPARE(Codici(), QStringList({Lavoratori[1].codice, Lavoratori[3].codice}));
    }

    // "Trova" goes from line to line holding the text, the state's words included.
    void trova()
    {
        Apri();
        // The unreadable register was told when the days were counted.
        m_amb->messaggi.clear();
        auto *trova = c<QLineEdit>("txtTrova");
        Digita(trova, u"vicino"_s);
        // The first match is Quindici's "vicino al limite" in column 7; Oltre's state does not
        // contain the word.
        QTest::mouseClick(c<QPushButton>("btnTrova"), Qt::LeftButton);
        QCOMPARE(Cella(lista()->currentIndex().row(), 1), Lavoratori[1].codice);
        QTest::mouseClick(c<QPushButton>("btnTrova"), Qt::LeftButton);
        QCOMPARE(Cella(lista()->currentIndex().row(), 1), Lavoratori[2].codice);
        // A third press wraps from the last match back to the first.
        QTest::mouseClick(c<QPushButton>("btnTrova"), Qt::LeftButton);
        QCOMPARE(Cella(lista()->currentIndex().row(), 1), Lavoratori[1].codice);
        // The searched text outlives the window, static in TfrmLimiteGiornate.
        QCOMPARE(TfrmLimiteGiornate::TestoRicordato(), u"vicino"_s);
        // Wrapping round shows no message.
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    void dataNonValida()
    {
        // February has no 31st, so the day is refused.
        Apri(u"31/02/2025"_s);
        QCOMPARE(m_amb->messaggi,
            (QList<QPair<Tipo, QString>> {{Tipo::Semplice,
                u"Attenzione: la data 31/02/2025 non è riconosciuta.\n\r\n\rPer contare le giornate di "
                u"lavoro è "
                u"necessario indicare una data valida nel formato gg/mm/aaaa."_s}}));
        // The focus returns to the day field for a new try.
        QCOMPARE(QApplication::focusWidget(), c<QLineEdit>("txtData"));
        // The list keeps the 7 lines counted when the window opened.
        QCOMPARE(lista()->model()->rowCount(), 7);
    }

    // The threshold and the exempt box mark the lines at once and are kept for the next window.
    void sogliaEEsenzione()
    {
        Apri();
        auto *soglia = c<QSpinBox>("spnSoglia");
        // 20 is the threshold a fresh settings file gives.
        QCOMPARE(soglia->value(), 20);
        // At 15, Venti's 20 left is no longer near, while Quindici's 15 still is: the bound is
        // inclusive.
        soglia->setValue(15);
        QCOMPARE(Stato(Lavoratori[2].codice), QString());
        QVERIFY(!Colorata(Lavoratori[2].codice));
        QCOMPARE(Stato(Lavoratori[1].codice), u"vicino al limite"_s);
        QCOMPARE(Testo("lblVicini"), u"1 vicino al limite (restano 15 giornate o meno)"_s);
        // Stored as soon as it changes.
        QCOMPARE(ImpostazioniLimite::Leggi().soglia, 15);

        // Exempt: no line is marked or coloured, Oltre's included.
        c<QCheckBox>("chkEsente")->click();
        for (const Lavoratore &l : Lavoratori) {
            QCOMPARE(Stato(l.codice), QString());
            QVERIFY(!Colorata(l.codice));
        }
        QVERIFY(c<QLabel>("lblEsente")->isVisible());
        QVERIFY(!c<QLabel>("lblVicini")->isVisible());
        // Still counted.
        QCOMPARE(Cella(RigaDi(Lavoratori[0].codice), 3), u"401"_s);
        QVERIFY(ImpostazioniLimite::Leggi().esente);
        m_w->setWindowState(Qt::WindowNoState);
        m_w->resize(1016, 713);
        SalvaSchermata(m_w.get(), u"limite_giornate_esente"_s);

        // A new window reads back the threshold and the exempt box; assigning m_w also destroys
        // the old window.
        m_w = std::make_unique<TfrmLimiteGiornate>();
        QCOMPARE(c<QSpinBox>("spnSoglia")->value(), 15);
        QVERIFY(c<QCheckBox>("chkEsente")->isChecked());
        // The threshold lives under LimiteGiornate/Soglia in the ini file of
        // Cartelle::FileImpostazioni.
        const QSettings ini(Cartelle::FileImpostazioni(), QSettings::IniFormat);
        QCOMPARE(ini.value(u"LimiteGiornate/Soglia"_s).toInt(), 15);
    }

    // Double-click and Enter open the worker's register; the counts are made again afterwards.
    void registroDelLavoratore()
    {
        Apri();
        const int riga = RigaDi(Lavoratori[3].codice);
        QString titolo;
        int righe = -1;
        {
            Osservatore<TfrmLavori_Svolti> oss([&](TfrmLavori_Svolti *r) {
                titolo = r->findChild<QLabel *>(u"lblTitolo"_s)->text();
                // lstRecords holds one item per entry: Ventuno's 379 days.
                righe = r->findChild<QListWidget *>(u"lstRecords"_s)->count();
                // The register closes only through its own buttons.
                r->findChild<QPushButton *>(u"btnChiudi"_s)->click();
            });
            const QRect rettangolo = lista()->visualRect(lista()->model()->index(riga, 0));
            QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, rettangolo.center());
            // A single click comes first, as a real double-click delivers a press and release
            // before it.
            QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, rettangolo.center());
            QVERIFY(oss.aperto);
        }
        QCOMPARE(titolo, u"Registro prestazioni lavorative di VENTUNO VITO"_s);
        QCOMPARE(righe, 379);

        // A day added meanwhile counts when the register is closed.
        RegistraVoci(
            Lavoratori[1].codice, {VoceLavoro(u"01/01/2023"_s, u"Sala"_s, u"4"_s, u"Sede"_s, u"19-23"_s)});
        // Lavoratori[4] has no card, so its register title ends with the code.
        lista()->setCurrentIndex(lista()->model()->index(RigaDi(Lavoratori[4].codice), 0));
        lista()->setFocus();
        {
            Osservatore<TfrmLavori_Svolti> oss([&](TfrmLavori_Svolti *r) {
                titolo = r->findChild<QLabel *>(u"lblTitolo"_s)->text();
                r->findChild<QPushButton *>(u"btnChiudi"_s)->click();
            });
            QTest::keyClick(lista(), Qt::Key_Return);
            QVERIFY(oss.aperto);
        }
        QCOMPARE(titolo, u"Registro prestazioni lavorative di "_s + Lavoratori[4].codice);
        // Quindici's new entry falls inside the counting window ending on Giorno, so 385 becomes
        // 386.
        QCOMPARE(Cella(RigaDi(Lavoratori[1].codice), 3), u"386"_s);
        // The line opened stays selected.
        QCOMPARE(Cella(lista()->currentIndex().row(), 1), Lavoratori[4].codice);
    }

    // The print, read back from the PDF: the day in the title, a line per worker with its state.
    void stampa()
    {
        Apri();
        const QString pdf = m_amb->percorso(u"limite.pdf"_s);
        // The hook gives the PDF path, so the print goes to a file the test can read.
        StampaReport::ImpostaPerProve([pdf] { return std::optional<QString>(pdf); });
        QTest::mouseClick(c<QPushButton>("btnStampa"), Qt::LeftButton);
        QCOMPARE(m_amb->ultimoMessaggio(),
            (QPair<Tipo, QString>(Tipo::Conferma, u"Si vuole stampare il presente elenco?"_s)));
        QStringList righe;
        for (const QString &p : Pdf::Pagine(pdf))
            righe += Pdf::Righe(p);
        QVERIFY(!righe.isEmpty());
        QCOMPARE(righe.first().simplified(), u"Limite di 400 giornate di lavoro in tre anni al 31/12/2025"_s);
        const auto riga = [&righe](const QString &inizio) {
            for (const QString &r : righe) {
                if (r.simplified().startsWith(inizio))
                    return r.simplified();
            }
            return QString();
        };
        // Worked line: 401 days, 0 left, the two dates, then the state.
        QCOMPARE(riga(u"OLTRE OTTAVIO"_s),
            u"OLTRE OTTAVIO "_s + Lavoratori[0].codice
                + u" Sala 401 0 31/12/2025 31/12/2025 oltre il limite"_s);
        QCOMPARE(riga(u"QUINDICI QUINTO"_s),
            u"QUINDICI QUINTO "_s + Lavoratori[1].codice + u" Cucina 385 15 31/12/2025 vicino al limite"_s);
        // 21 left is not near: no state and no date in column 5.
        QCOMPARE(riga(u"VENTUNO VITO"_s),
            u"VENTUNO VITO "_s + Lavoratori[3].codice + u" Cucina 379 21 31/12/2025"_s);
        // The unreadable line prints name, code, reparto and state only.
        QCOMPARE(riga(u"ILLEGGIBILE ILARIO"_s),
            u"ILLEGGIBILE ILARIO "_s + Illeggibile + u" Sala (registro illeggibile)"_s);
        QCOMPARE(riga(u"OLTRE IL LIMITE:"_s), u"OLTRE IL LIMITE: 1"_s);
        // The print repeats the labels' counts and the threshold.
        QCOMPARE(riga(u"VICINI AL LIMITE:"_s), u"VICINI AL LIMITE: 2 (restano 20 giornate o meno)"_s);
        QVERIFY(!riga(u"Stampa eseguita in data"_s).isEmpty());
    }

    // The workbook: days as numbers, dates as dates.
    void cartellaDiLavoro()
    {
        Apri();
        const QString xlsx = m_amb->percorso(u"limite.xlsx"_s);
        RisponditoreFile file;
        file.risposte = {xlsx};
        // Export is called straight on the list's MenuEsportazione, skipping the menu.
        lista()->findChild<MenuEsportazione *>()->Esporta(MenuEsportazione::Formato::Excel);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Informazione);

        const QJsonObject foglio = Lettori::LeggiXlsx(xlsx, 0);
        QVERIFY2(!foglio.contains(u"errore"_s), qPrintable(foglio.value(u"errore"_s).toString()));
        QCOMPARE(foglio.value(u"sheets"_s).toArray(), QJsonArray({u"Limite 400 giornate"_s}));
        const QJsonArray righe = foglio.value(u"rows"_s).toArray();
        int oltre = -1;
        // Finds Oltre's row and checks on the way that the counting day is stored as a date cell.
        for (int r = 0; r < righe.size(); ++r) {
            const QJsonValue prima = righe.at(r).toArray().at(0);
            if (prima.isObject() && prima.toObject().value(u"v"_s).toString() == u"OLTRE OTTAVIO"_s)
                oltre = r;
            if (prima.isObject()
                && prima.toObject().value(u"v"_s).toString() == u"Giornate contate fino al"_s) {
                QCOMPARE(righe.at(r).toArray().at(1).toObject().value(u"t"_s).toString(), u"date"_s);
                QCOMPARE(righe.at(r).toArray().at(1).toObject().value(u"v"_s).toString(), u"2025-12-31"_s);
            }
        }
        // The row must be found and must not be row 0.
        QVERIFY(oltre > 0);
        const QJsonArray r = righe.at(oltre).toArray();
        // The days are a number cell, not text; date cells read back as ISO strings.
        QCOMPARE(r.at(3).toObject().value(u"t"_s).toString(), u"number"_s);
        QVERIFY(r.at(3).toObject().value(u"v"_s).toDouble() == 401);
        QVERIFY(r.at(4).toObject().value(u"v"_s).toDouble() == 0);
        QCOMPARE(r.at(5).toObject().value(u"t"_s).toString(), u"date"_s);
        QCOMPARE(r.at(5).toObject().value(u"v"_s).toString(), u"2025-12-31"_s);
        QCOMPARE(r.at(6).toObject().value(u"v"_s).toString(), u"2025-12-31"_s);
        QCOMPARE(r.at(7).toObject().value(u"v"_s).toString(), u"oltre il limite"_s);
    }

    // The button of the summary of all workers opens the screen, and its workbook gets a third
    // sheet as of the interval's end.
    void dalRiepilogoDiTutti()
    {
        TfrmRiepilogoTutti tutti;
        // December 2024: the interval ends a year before Giorno.
        tutti.ImpostaIntervallo(u"01/12/2024"_s, u"31/12/2024"_s);
        tutti.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tutti));
        QTRY_VERIFY(tutti.findChild<QTableView *>(u"lstLavoratori"_s)->model()->rowCount() > 0);
        // The opening's messages are dropped, so the export's information is the last one.
        m_amb->messaggi.clear();
        QString giorno;
        int righe = 0;
        {
            Osservatore<TfrmLimiteGiornate> oss([&](TfrmLimiteGiornate *w) {
                // The window's list may still be empty when it turns modal, so the action waits
                // for lines; the timer is already stopped.
                QTRY_VERIFY(w->findChild<QTableView *>(u"lstLavoratori"_s)->model()->rowCount() > 0);
                giorno = w->findChild<QLabel *>(u"titData"_s)->text();
                righe = w->findChild<QTableView *>(u"lstLavoratori"_s)->model()->rowCount();
            });
            QTest::mouseClick(tutti.findChild<QPushButton *>(u"btnLimite"_s), Qt::LeftButton);
            QVERIFY(oss.aperto);
        }
        // Opened from the summary, the window counts as of today, not as of the interval's end.
        QCOMPARE(giorno, QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        QCOMPARE(righe, 7);

        const QString xlsx = m_amb->percorso(u"dicembre.xlsx"_s);
        RisponditoreFile file;
        file.risposte = {xlsx};
        tutti.findChild<QTableView *>(u"lstLavoratori"_s)
            ->findChild<MenuEsportazione *>()
            ->Esporta(MenuEsportazione::Formato::Excel);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Informazione);
        // Index 2 is the third sheet.
        const QJsonObject terzo = Lettori::LeggiXlsx(xlsx, 2);
        QVERIFY2(!terzo.contains(u"errore"_s), qPrintable(terzo.value(u"errore"_s).toString()));
        QCOMPARE(terzo.value(u"sheets"_s).toArray(),
            QJsonArray({u"Riepilogo"_s, u"Prestazioni"_s, u"Limite 400 giornate"_s}));
        bool trovato = false;
        for (const QJsonValue &riga : terzo.value(u"rows"_s).toArray()) {
            const QJsonArray r = riga.toArray();
            if (r.at(0).toObject().value(u"v"_s).toString() == u"OLTRE OTTAVIO"_s) {
                trovato = true;
                // As of 31/12/2024: 36 days of the 401, which passed the limit later.
                QVERIFY(r.at(3).toObject().value(u"v"_s).toDouble() == 36);
                // Column 5 shows the day Oltre passes the limit.
                QCOMPARE(r.at(5).toObject().value(u"v"_s).toString(), u"2025-12-31"_s);
            }
        }
        QVERIFY(trovato);
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(TstTfrmLimiteGiornate)
#include "tst_tfrmlimitegiornate.moc"
