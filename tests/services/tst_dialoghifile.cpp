#include "services/dialoghifile.h"
#include "support/ambiente.h"
#include "support/tastiera.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

DialoghiFile::Richiesta ApriImmagine(const QString &cartella)
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Apri;
    r.titolo = u"Selezionare un file di immagine in formato Jpeg o Bitmap."_s;
    r.tipiFile = {{u"Immagine JPEG (*.jpg; *.jpeg)"_s, {u"*.jpg"_s, u"*.jpeg"_s}},
        {u"Immagine Bitmap (*.bmp)"_s, {u"*.bmp"_s}}};
    r.cartella = cartella;
    r.estensioniApertura = {u"jpg"_s, u"jpeg"_s, u"bmp"_s};
    return r;
}

DialoghiFile::Richiesta SalvaJpeg(const QString &cartella)
{
    DialoghiFile::Richiesta r;
    r.tipo = DialoghiFile::Tipo::Salva;
    r.titolo = u"Selezionare la cartella in cui si desidera salvare il file Jpeg."_s;
    r.tipiFile = {{u"File Jpeg (*.jpg)"_s, {u"*.jpg"_s}}};
    r.nomeProposto = u"Foto.jpg"_s;
    r.cartella = cartella;
    r.suffissoPredefinito = u"jpg"_s;
    return r;
}

} // namespace

// The real Qt file dialog (the offscreen platform has no native one) and what Mostra does after
// it: the default extension and the overwrite question.
class TstDialoghiFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AmbienteProva> m_amb;

    void Scrivi(const QString &nome, const QByteArray &contenuto = "x")
    {
        QFile f(m_amb->percorso(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }

    // Runs Mostra and hands each real dialog it shows, in turn, to the next step.
    QString Dialoghi(const DialoghiFile::Richiesta &r, QList<std::function<void(QFileDialog *)>> passi)
    {
        const qsizetype quanti = passi.size();
        int visti = 0;
        QTimer attesa;
        attesa.setInterval(20);
        connect(&attesa, &QTimer::timeout, &attesa, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible() || passi.isEmpty())
                return;
            ++visti;
            auto passo = passi.takeFirst();
            passo(dlg);
            // A step that left the dialog open (a failed check) closes it, so the test ends.
            if (dlg->isVisible())
                dlg->reject();
        });
        attesa.start();
        const QString scelto = DialoghiFile::Mostra(nullptr, r);
        attesa.stop();
        if (visti != quanti)
            qWarning("dialogs shown: %d, expected %d", visti, int(quanti));
        m_esattiDialoghi = visti == quanti;
        return scelto;
    }
    bool m_esattiDialoghi = false;

    static QSet<QString> NomiElencati(QFileDialog *dlg)
    {
        auto *lista = dlg->findChild<QListView *>(u"listView"_s);
        QSet<QString> nomi;
        if (!lista)
            return nomi;
        const QAbstractItemModel *m = lista->model();
        const QModelIndex radice = lista->rootIndex();
        for (int r = 0; r < m->rowCount(radice); ++r)
            nomi.insert(m->index(r, 0, radice).data().toString());
        return nomi;
    }

    static QStringList TipiMostrati(QFileDialog *dlg)
    {
        QStringList tipi;
        if (auto *combo = dlg->findChild<QComboBox *>(u"fileTypeCombo"_s))
            for (int i = 0; i < combo->count(); ++i)
                tipi.append(combo->itemText(i));
        return tipi;
    }

    static void Nome(QFileDialog *dlg, const QString &nome)
    {
        auto *campo = dlg->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(campo);
        // Typing drops a selected file in favour of the typed name only in the focused box, as
        // it is when a person types.
        dlg->activateWindow();
        campo->setFocus();
        QTRY_VERIFY(campo->hasFocus());
        campo->clear();
        ::Digita(campo, nome);
        QTest::keyClick(campo, Qt::Key_Return);
    }

private slots:
    void init() { m_amb = std::make_unique<AmbienteProva>(); }
    void cleanup() { m_amb.reset(); }

    // The user reads the descriptions as written; the patterns behind them show JPEG files of
    // either extension, whatever their case, and nothing else.
    void openShowsDescriptionsAndMatchingFiles()
    {
        for (const char *nome : {"a.jpg", "b.jpeg", "FOTO.JPG", "c.bmp", "d.png", "e.jpg.txt"})
            Scrivi(QString::fromLatin1(nome));
        QStringList tipi;
        QSet<QString> jpeg;
        QSet<QString> bitmap;
        const QString scelto = Dialoghi(ApriImmagine(m_amb->cartella()), {[&](QFileDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), u"Selezionare un file di immagine in formato Jpeg o Bitmap."_s);
            tipi = TipiMostrati(dlg);
            QTRY_COMPARE(NomiElencati(dlg), (QSet<QString> {u"a.jpg"_s, u"b.jpeg"_s, u"FOTO.JPG"_s}));
            jpeg = NomiElencati(dlg);
            auto *combo = dlg->findChild<QComboBox *>(u"fileTypeCombo"_s);
            combo->setCurrentIndex(1);
            emit combo->activated(1);
            QTRY_COMPARE(NomiElencati(dlg), QSet<QString> {u"c.bmp"_s});
            bitmap = NomiElencati(dlg);
            combo->setCurrentIndex(0);
            emit combo->activated(0);
            Nome(dlg, u"b.jpeg"_s);
        }});
        QVERIFY(m_esattiDialoghi);
        QCOMPARE(tipi, (QStringList {u"Immagine JPEG (*.jpg; *.jpeg)"_s, u"Immagine Bitmap (*.bmp)"_s}));
        QCOMPARE(jpeg.size(), 3);
        QCOMPARE(bitmap.size(), 1);
        QCOMPARE(scelto, m_amb->percorso(u"b.jpeg"_s));
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // A dialog that names no folder opens where the last choice was made, at first in the
    // user's home folder, never in the folder the program was started from.
    void opensWhereTheLastChoiceWas()
    {
        QVERIFY(QDir(m_amb->cartella()).mkpath(u"foto"_s));
        Scrivi(u"foto/a.jpg"_s);
        DialoghiFile::Richiesta r = ApriImmagine(m_amb->percorso(u"foto"_s));
        QString scelto = Dialoghi(r, {[](QFileDialog *dlg) { Nome(dlg, u"a.jpg"_s); }});
        QCOMPARE(scelto, m_amb->percorso(u"foto/a.jpg"_s));
        QString aperta;
        scelto = Dialoghi(SalvaJpeg(QString()), {[&](QFileDialog *dlg) {
            aperta = dlg->directory().absolutePath();
            dlg->reject();
        }});
        QVERIFY(m_esattiDialoghi);
        QCOMPARE(aperta, m_amb->percorso(u"foto"_s));

        // That folder gone: the home folder.
        m_amb.reset();
        m_amb = std::make_unique<AmbienteProva>();
        Dialoghi(SalvaJpeg(QString()), {[&](QFileDialog *dlg) {
            aperta = dlg->directory().absolutePath();
            dlg->reject();
        }});
        QCOMPARE(aperta, QDir::homePath());
    }

    void cancelGivesNothing()
    {
        const QString scelto
            = Dialoghi(SalvaJpeg(m_amb->cartella()), {[](QFileDialog *dlg) { dlg->reject(); }});
        QVERIFY(m_esattiDialoghi);
        QCOMPARE(scelto, QString());
    }

    // A name typed without an extension opens the first of jpg, jpeg and bmp that exists; a name
    // with a dot, or a file of the very name, is taken as typed.
    void openTriesTheExtensions_data()
    {
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("jpg first") << QStringList {u"r.jpg"_s, u"r.jpeg"_s, u"r.bmp"_s} << u"r"_s
                                   << u"r.jpg"_s;
        QTest::newRow("then jpeg") << QStringList {u"r.jpeg"_s, u"r.bmp"_s} << u"r"_s << u"r.jpeg"_s;
        QTest::newRow("then bmp") << QStringList {u"r.bmp"_s} << u"r"_s << u"r.bmp"_s;
        QTest::newRow("the name itself") << QStringList {u"r"_s, u"r.jpg"_s} << u"r"_s << u"r"_s;
        QTest::newRow("with a dot") << QStringList {u"r.v2.jpg"_s, u"r.v2"_s} << u"r.v2"_s << u"r.v2"_s;
    }
    void openTriesTheExtensions()
    {
        QFETCH(QStringList, presenti);
        QFETCH(QString, digitato);
        QFETCH(QString, atteso);
        for (const QString &n : presenti)
            Scrivi(n);
        const QString scelto = Dialoghi(ApriImmagine(m_amb->cartella()), {[&](QFileDialog *dlg) {
            // Every file shown, so that no pattern decides for the name.
            dlg->setNameFilter(u"*"_s);
            Nome(dlg, digitato);
        }});
        QVERIFY(m_esattiDialoghi);
        QCOMPARE(scelto, m_amb->percorso(atteso));

        // The same through an answerer, as a native dialog hands back the typed name.
        DialoghiFile::ImpostaRisponditore(
            [&](const DialoghiFile::Richiesta &) { return m_amb->percorso(digitato); });
        const QString risposto = DialoghiFile::Mostra(nullptr, ApriImmagine(m_amb->cartella()));
        DialoghiFile::ImpostaRisponditore({});
        QCOMPARE(risposto, m_amb->percorso(atteso));
    }

    // The save dialog proposes its name and shows its one type; a name typed without an
    // extension gets ".jpg", one with an extension keeps it.
    void saveNameAndExtension_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("proposed") << QString() << u"Foto.jpg"_s;
        QTest::newRow("no extension") << u"ritratto"_s << u"ritratto.jpg"_s;
        QTest::newRow("own extension") << u"ritratto.jpeg"_s << u"ritratto.jpeg"_s;
        QTest::newRow("accented") << u"Niccolò"_s << u"Niccolò.jpg"_s;
    }
    void saveNameAndExtension()
    {
        QFETCH(QString, digitato);
        QFETCH(QString, atteso);
        QString proposto;
        QStringList tipi;
        const QString scelto = Dialoghi(SalvaJpeg(m_amb->cartella()), {[&](QFileDialog *dlg) {
            QCOMPARE(
                dlg->windowTitle(), u"Selezionare la cartella in cui si desidera salvare il file Jpeg."_s);
            tipi = TipiMostrati(dlg);
            proposto = dlg->findChild<QLineEdit *>(u"fileNameEdit"_s)->text();
            if (digitato.isEmpty())
                QTest::keyClick(dlg->findChild<QLineEdit *>(u"fileNameEdit"_s), Qt::Key_Return);
            else
                Nome(dlg, digitato);
        }});
        QVERIFY(m_esattiDialoghi);
        QCOMPARE(proposto, u"Foto.jpg"_s);
        QCOMPARE(tipi, QStringList {u"File Jpeg (*.jpg)"_s});
        QCOMPARE(scelto, m_amb->percorso(atteso));
        QVERIFY(m_amb->messaggi.isEmpty());
    }

    // An existing file is replaced only after Sì; No brings the dialog back with the same name,
    // where the user can choose another or give up.
    void overwriteQuestion()
    {
        Scrivi(u"Foto.jpg"_s);
        Scrivi(u"altra.jpg"_s);
        const QString domanda
            = u"Attenzione: il file \"Foto.jpg\" esiste già.\r\n\r\nSi vuole sovrascrivere il file esistente?"_s;
        QCOMPARE(DialoghiFile::DomandaSovrascrittura(m_amb->percorso(u"Foto.jpg"_s)), domanda);

        // No, then a new name.
        m_amb->risposteConferma = {false};
        QString ripropostoNome;
        QString scelto = Dialoghi(SalvaJpeg(m_amb->cartella()),
            {[](QFileDialog *dlg) {
                 QTest::keyClick(dlg->findChild<QLineEdit *>(u"fileNameEdit"_s), Qt::Key_Return);
             },
                [&](QFileDialog *dlg) {
                    ripropostoNome = dlg->findChild<QLineEdit *>(u"fileNameEdit"_s)->text();
                    // As a person would, type once the folder is listed: the dialog selects the
                    // proposed file when it appears, and a selection outranks typed text.
                    QTRY_VERIFY(NomiElencati(dlg).contains(u"Foto.jpg"_s));
                    Nome(dlg, u"nuova"_s);
                }});
        QVERIFY(m_esattiDialoghi);
        QCOMPARE(ripropostoNome, u"Foto.jpg"_s);
        QCOMPARE(scelto, m_amb->percorso(u"nuova.jpg"_s));
        QCOMPARE(m_amb->messaggi, (QList<QPair<Tipo, QString>> {{Tipo::Conferma, domanda}}));

        // No, then Annulla.
        m_amb->messaggi.clear();
        m_amb->risposteConferma = {false};
        scelto = Dialoghi(SalvaJpeg(m_amb->cartella()),
            {[](QFileDialog *dlg) {
                 QTest::keyClick(dlg->findChild<QLineEdit *>(u"fileNameEdit"_s), Qt::Key_Return);
             },
                [](QFileDialog *dlg) { dlg->reject(); }});
        QVERIFY(m_esattiDialoghi);
        QCOMPARE(scelto, QString());
        QCOMPARE(m_amb->messaggi.size(), 1);

        // Sì. The name typed without extension is the existing "altra.jpg".
        m_amb->messaggi.clear();
        m_amb->risposteConferma = {true};
        scelto = Dialoghi(SalvaJpeg(m_amb->cartella()), {[](QFileDialog *dlg) { Nome(dlg, u"altra"_s); }});
        QVERIFY(m_esattiDialoghi);
        QCOMPARE(scelto, m_amb->percorso(u"altra.jpg"_s));
        QCOMPARE(m_amb->messaggi,
            (QList<QPair<Tipo, QString>> {{Tipo::Conferma,
                u"Attenzione: il file \"altra.jpg\" esiste già.\r\n\r\nSi vuole sovrascrivere il file esistente?"_s}}));
    }

    // An answerer stands in for the dialog only: the extension and the question still follow.
    void answererGetsTheRequest()
    {
        Scrivi(u"presente.jpg"_s);
        QList<DialoghiFile::Richiesta> viste;
        QStringList risposte = {m_amb->percorso(u"presente"_s), m_amb->percorso(u"libero"_s)};
        DialoghiFile::ImpostaRisponditore([&](const DialoghiFile::Richiesta &r) {
            viste.append(r);
            return risposte.takeFirst();
        });
        m_amb->risposteConferma = {false};
        const QString scelto = DialoghiFile::Mostra(nullptr, SalvaJpeg(m_amb->cartella()));
        DialoghiFile::ImpostaRisponditore({});
        QCOMPARE(scelto, m_amb->percorso(u"libero.jpg"_s));
        QCOMPARE(viste.size(), 2);
        QCOMPARE(viste[0].nomeProposto, u"Foto.jpg"_s);
        QCOMPARE(viste[1].nomeProposto, u"presente.jpg"_s);
        QCOMPARE(QDir(viste[1].cartella), QDir(m_amb->cartella()));
        QCOMPARE(m_amb->messaggi.size(), 1);
    }
};

QTEST_MAIN(TstDialoghiFile)
#include "tst_dialoghifile.moc"
