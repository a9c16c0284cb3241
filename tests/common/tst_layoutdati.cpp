// The data folder's layout: the names it makes, the names it reads back, and a folder listed by
// kind.

#include "common/layoutdati.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using LayoutDati::Tipo;

// Registers the two optional types with Qt's meta-type system, as the tests compare std::optional
// results.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Creates the file's parent folders first, so nested layout paths can be written at once. A
// failing QVERIFY or QCOMPARE here records the failure and leaves only this helper; the calling
// test goes on.
void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

class TstLayoutDati : public QObject
{
    Q_OBJECT

private slots:
    void tipoDelNome_data()
    {
        QTest::addColumn<QString>("nome");
        // An int column cannot hold an empty optional, so -1 stands for a name TipoDelNome
        // rejects; the kinds themselves are compared as their int values.
        QTest::addColumn<int>("tipo"); // -1: no name of the layout
        const int no = -1;
        QTest::newRow("archivio") << u"Archivio_Dipendenti.pro"_s << int(Tipo::Archivio);
        QTest::newRow("password") << u"unins000.dll"_s << int(Tipo::Password);
        QTest::newRow("registro") << u"Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro"_s
                                  << int(Tipo::Registro);
        QTest::newRow("registro d'altro codice")
            << u"Archivio_Lavori/Lavori_Dipendente_CF_PROVA.pro"_s << int(Tipo::Registro);
        // The code after CF_ must be non-empty and may hold neither a space nor a colon.
        QTest::newRow("registro senza codice") << u"Archivio_Lavori/Lavori_Dipendente_CF_.pro"_s << no;
        QTest::newRow("registro, codice con spazio")
            << u"Archivio_Lavori/Lavori_Dipendente_CF_ AB.pro"_s << no;
        QTest::newRow("registro, codice con :") << u"Archivio_Lavori/Lavori_Dipendente_CF_A:B.pro"_s << no;
        // A name with the .ripristino suffix is not one of the layout's kinds, for the archive and
        // for a register alike.
        QTest::newRow("giornale") << u"Archivio_Dipendenti.pro.ripristino"_s << no;
        QTest::newRow("giornale di registro")
            << u"Archivio_Lavori/Lavori_Dipendente_CF_RSSMRA80A01H501U.pro.ripristino"_s << no;
        // Photo positions run from 1 to 999999999: ten digits, zero and a leading zero are all
        // rejected.
        QTest::newRow("foto 1") << u"Anagrafica/Scheda_Dipendente_1.jpg"_s << int(Tipo::Foto);
        QTest::newRow("foto 999999999") << u"Anagrafica/Scheda_Dipendente_999999999.jpg"_s << int(Tipo::Foto);
        QTest::newRow("foto 1000000000") << u"Anagrafica/Scheda_Dipendente_1000000000.jpg"_s << no;
        QTest::newRow("foto 0") << u"Anagrafica/Scheda_Dipendente_0.jpg"_s << no;
        QTest::newRow("foto 01") << u"Anagrafica/Scheda_Dipendente_01.jpg"_s << no;
        QTest::newRow("foto d'altro nome") << u"Anagrafica/ritratto.jpg"_s << no;
        // A document name may hold spaces and non-ASCII letters but must sit directly in
        // Documenti_Allegati, with no separator, backslash or line break, and may not be ..
        // itself.
        QTest::newRow("documento") << u"Documenti_Allegati/contratto è.pdf"_s << int(Tipo::Documento);
        QTest::newRow("documento in sottocartella") << u"Documenti_Allegati/a/b.pdf"_s << no;
        QTest::newRow("documento ..") << u"Documenti_Allegati/.."_s << no;
        QTest::newRow("documento con \\") << u"Documenti_Allegati/a\\b.pdf"_s << no;
        QTest::newRow("documento con a capo") << u"Documenti_Allegati/a\nb.pdf"_s << no;
        // Neither a bare folder, a leading slash, nor a name outside the layout's folders has a
        // kind.
        QTest::newRow("cartella") << u"Documenti_Allegati/"_s << no;
        QTest::newRow("assoluto") << u"/Archivio_Dipendenti.pro"_s << no;
        QTest::newRow("altro") << u"Guida.pdf"_s << no;
    }
    void tipoDelNome()
    {
        QFETCH(QString, nome);
        QFETCH(int, tipo);
        const auto t = LayoutDati::TipoDelNome(nome);
        // TipoDelNome returns an optional kind; an empty one maps to -1 to match the column.
        QCOMPARE(t ? int(*t) : -1, tipo);
    }

    // The names made and the names read back are one rule.
    void nomiFattiERiletti()
    {
        // Each code, of any shape, goes through NomeRegistro and back through CodiceDelRegistro
        // unchanged.
        for (const QString &codice : {u"RSSMRA80A01H501U"_s, u"01234567890"_s, u"PROVA"_s}) {
            const QString nome = LayoutDati::NomeRegistro(codice);
            QCOMPARE(nome, u"Lavori_Dipendente_CF_"_s + codice + u".pro"_s);
            QCOMPARE(LayoutDati::CodiceDelRegistro(nome), std::optional<QString>(codice));
        }
        // Positions 9 and 10 cross the one-to-two-digit boundary, checking the number is written
        // without padding.
        for (int posizione : {1, 9, 10, 12345}) {
            const QString nome = LayoutDati::NomeFoto(QString::number(posizione));
            QCOMPARE(nome, u"Scheda_Dipendente_%1.jpg"_s.arg(posizione));
            QCOMPARE(LayoutDati::PosizioneDellaFoto(nome), std::optional<int>(posizione));
        }
        // The test expects the spaces around the number to be dropped.
        QCOMPARE(LayoutDati::NomeFoto(u" 7 "_s), u"Scheda_Dipendente_7.jpg"_s);
    }

    // The one rule of a worker's register: what the summary of every worker accepts.
    void registroRiconosciuto_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("diUnaScheda");
        QTest::addColumn<bool>("riconosciuto");
        // Only a 16-character uppercase code or 11 digits pass on their own; one character more or
        // less, or lowercase, fails.
        QTest::newRow("codice fiscale") << u"RSSMRA80A01H501U"_s << false << true;
        QTest::newRow("partita IVA") << u"01234567890"_s << false << true;
        QTest::newRow("10 cifre") << u"0123456789"_s << false << false;
        QTest::newRow("12 cifre") << u"012345678901"_s << false << false;
        QTest::newRow("15 caratteri") << u"RSSMRA80A01H501"_s << false << false;
        QTest::newRow("17 caratteri") << u"RSSMRA80A01H501UA"_s << false << false;
        QTest::newRow("minuscole") << u"rssmra80a01h501u"_s << false << false;
        // Any other code, such as PROVA, is accepted only when diUnaScheda is true.
        QTest::newRow("PROVA, nessuna scheda") << u"PROVA"_s << false << false;
        QTest::newRow("PROVA, di una scheda") << u"PROVA"_s << true << true;
    }
    void registroRiconosciuto()
    {
        QFETCH(QString, codice);
        QFETCH(bool, diUnaScheda);
        QFETCH(bool, riconosciuto);
        QCOMPARE(LayoutDati::RegistroRiconosciuto(codice, diUnaScheda), riconosciuto);
    }

    void nomeSemplice_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("semplice");
        QTest::newRow("nome") << u"contratto.pdf"_s << true;
        // A null QString is expected to be rejected, as are the names . and .., while ... is
        // accepted.
        QTest::newRow("vuoto") << QString() << false;
        QTest::newRow(".") << u"."_s << false;
        QTest::newRow("..") << u".."_s << false;
        QTest::newRow("...") << u"..."_s << true;
        QTest::newRow("/") << u"a/b"_s << false;
        QTest::newRow("\\") << u"a\\b"_s << false;
        // Characters with code 0 and 31 make a name not simple; a space does not. Length 255 is
        // the most accepted.
        QTest::newRow("NUL") << u"a"_s + QChar(0) + u"b"_s << false;
        QTest::newRow("codice 31") << u"a"_s + QChar(31) + u"b"_s << false;
        QTest::newRow("spazio") << u"a b"_s << true;
        QTest::newRow("255 caratteri") << QString(255, u'a') << true;
        QTest::newRow("256 caratteri") << QString(256, u'a') << false;
    }
    void nomeSemplice()
    {
        QFETCH(QString, nome);
        QFETCH(bool, semplice);
        QCOMPARE(LayoutDati::NomeSemplice(nome), semplice);
    }

    // A folder listed by kind: the files of the layout in their order, with codes and positions;
    // links, folders and other names only as strays.
    void elenco()
    {
        QTemporaryDir d;
        const QString c = d.path();
        Scrivi(c + u"/Archivio_Dipendenti.pro"_s, "a");
        Scrivi(c + u"/unins000.dll"_s, "p");
        Scrivi(c + u"/Archivio_Lavori/Lavori_Dipendente_CF_PROVA.pro"_s, "r");
        // A register with an empty code sits where a register would, yet is expected only among
        // the strays.
        Scrivi(c + u"/Archivio_Lavori/Lavori_Dipendente_CF_.pro"_s, "r");
        Scrivi(c + u"/Anagrafica/Scheda_Dipendente_12.jpg"_s, "f");
        Scrivi(c + u"/Documenti_Allegati/b.pdf"_s, "d");
        Scrivi(c + u"/fuori.pdf"_s, "x");
        // a.pdf has a valid document name but is a symbolic link to a file outside the layout, so
        // it is expected among the strays, as is the sotto subfolder.
        QVERIFY(QFile::link(c + u"/fuori.pdf"_s, c + u"/Documenti_Allegati/a.pdf"_s));
        QVERIFY(QDir().mkpath(c + u"/Documenti_Allegati/sotto"_s));

        QStringList nomi;
        // Each entry becomes "nome tipo codice posizione"; an empty code leaves two spaces, e.g.
        // "unins000.dll 1  0", with 0 as the position where none applies.
        for (const LayoutDati::Voce &v : LayoutDati::Elenca(c))
            nomi.append(u"%1 %2 %3 %4"_s.arg(v.nome).arg(int(v.tipo)).arg(v.codice).arg(v.posizione));
        // Without the second argument Elenca leaves out strays; entries come in kind order,
        // archive 0, password 1, register 2, photo 3, document 4.
        QCOMPARE(nomi,
            (QStringList {u"Archivio_Dipendenti.pro 0  0"_s, u"unins000.dll 1  0"_s,
                u"Archivio_Lavori/Lavori_Dipendente_CF_PROVA.pro 2 PROVA 0"_s,
                u"Anagrafica/Scheda_Dipendente_12.jpg 3  12"_s, u"Documenti_Allegati/b.pdf 4  0"_s}));

        QStringList estranei;
        // With true, strays are listed too; only those are kept here.
        for (const LayoutDati::Voce &v : LayoutDati::Elenca(c, true)) {
            if (v.tipo == Tipo::Estraneo)
                estranei.append(v.nome);
        }
        // Sorted because the test does not fix the order in which strays are listed.
        estranei.sort();
        QCOMPARE(estranei,
            (QStringList {u"Archivio_Lavori/Lavori_Dipendente_CF_.pro"_s, u"Documenti_Allegati/a.pdf"_s,
                u"Documenti_Allegati/sotto"_s, u"fuori.pdf"_s}));
    }
};

} // namespace

QTEST_GUILESS_MAIN(TstLayoutDati)
#include "tst_layoutdati.moc"
