/*
 * Checks ControllaAperturaRegistro and AvvisoAperturaRegistro row by row: each row gives a card's
 * position, name and tax code, the outcome expected and the warning text for that outcome. The
 * rows show that the checks run in a fixed order. A blank position wins over anything missing, and
 * a missing name wins over a missing code. Text made only of spaces or tabs counts as empty.
 */
#include "register/aperturaregistro.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstAperturaRegistro : public QObject
{
    Q_OBJECT

private slots:
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<EsitoAperturaRegistro>("esito");
        QTest::addColumn<QString>("avviso");
        const QString salvare
            = u"Attenzione: la registrazione delle prestazioni lavorative può avvenire soltanto "
              u"dopo aver salvato la scheda del lavoratore."_s;
        const QString nome
            = u"Attenzione: per registrare le prestazioni lavorative è necessario indicare il nome "
              u"del lavoratore."_s;
        const QString codice
            = u"Attenzione: per registrare le prestazioni lavorative è necessario indicare il "
              u"codice fiscale del lavoratore."_s;
        using E = EsitoAperturaRegistro;
        // The position is checked first: unset or only spaces gives SchedaNonSalvata whether the
        // name and code are filled in or both missing.
        QTest::newRow("unsaved card with name and code")
            << QString() << u"Rossi Mario"_s << u"RSSMRA80A01H501U"_s << E::SchedaNonSalvata << salvare;
        QTest::newRow("blank position")
            << u"  "_s << QString() << QString() << E::SchedaNonSalvata << salvare;
        QTest::newRow("name emptied after saving")
            << u"3"_s << u" \t"_s << u"RSSMRA80A01H501U"_s << E::NomeMancante << nome;
        QTest::newRow("no name, no code") << u"3"_s << QString() << QString() << E::NomeMancante << nome;
        QTest::newRow("no code") << u"3"_s << u"Rossi Mario"_s << u"   "_s << E::CodiceFiscaleMancante
                                 << codice;
        // Only with all three fields non-blank is the outcome Consentita, and then no warning text
        // is expected.
        QTest::newRow("all there") << u"3"_s << u"Rossi Mario"_s << u"RSSMRA80A01H501U"_s << E::Consentita
                                   << QString();
    }

    void checksInOrder()
    {
        QFETCH(QString, posizione);
        QFETCH(QString, nome);
        QFETCH(QString, codice);
        QFETCH(EsitoAperturaRegistro, esito);
        QFETCH(QString, avviso);
        // The warning is taken from the outcome actually returned, so the two compares test the
        // check and the mapping to text separately.
        const EsitoAperturaRegistro trovato = ControllaAperturaRegistro(posizione, nome, codice);
        QCOMPARE(trovato, esito);
        QCOMPARE(AvvisoAperturaRegistro(trovato), avviso);
    }
};

QTEST_GUILESS_MAIN(TstAperturaRegistro)
#include "tst_aperturaregistro.moc"
