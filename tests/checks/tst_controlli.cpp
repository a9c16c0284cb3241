#include "checks/codicefiscale.h"
#include "checks/iban.h"
#include "checks/partitaiva.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// -1: refused (no result), 0: not valid, 1: valid.
int Esito(const std::optional<bool> &r)
{
    return r ? int(*r) : -1;
}

} // namespace

class TstControlli : public QObject
{
    Q_OBJECT

private slots:
    void codiceFiscale_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("esito");

        // Odd positions 1, 3, ... 15 hold A or 0 (1 each), even ones A or 0 (0 each): 8 -> I.
        QTest::newRow("AAAAAA00A00A000I") << u"AAAAAA00A00A000I"_s << 1;
        QTest::newRow("AAAAAA00A00A000X") << u"AAAAAA00A00A000X"_s << 0;

        // Made-up people; sums from the odd and even tables, letter = 'A' + sum % 26.
        // Bianchi Laura, 1 Jan 1990, Roma (H501): 83 % 26 = 5 -> F.
        QTest::newRow("woman Roma") << u"BNCLRA90A41H501F"_s << 1;
        QTest::newRow("woman Roma, wrong letter") << u"BNCLRA90A41H501G"_s << 0;
        // Verdi Giuseppe, 12 Aug 1975, Milano (F205): 127 % 26 = 23 -> X.
        QTest::newRow("man Milano") << u"VRDGPP75M12F205X"_s << 1;
        // Ferri Anna, 15 May 2002, Torino (L219): 139 % 26 = 9 -> J.
        QTest::newRow("woman Torino") << u"FRRNNA02E55L219J"_s << 1;
        // Costa Luca, 3 Nov 1968, Genova (D969): 166 % 26 = 10 -> K.
        QTest::newRow("man Genova") << u"CSTLCU68S03D969K"_s << 1;
        // Esposito Stefania, 30 Oct 1999, Palermo (G273): 145 % 26 = 15 -> P.
        QTest::newRow("woman Palermo") << u"ESPSFN99R70G273P"_s << 1;
        // The Roma code with the 0 of H501 written as L (a second person with the same data):
        // the L counts 11 in its even position instead of 0, 94 % 26 = 16 -> Q.
        QTest::newRow("omocode") << u"BNCLRA90A41H5L1Q"_s << 1;
        // Only the check letter matters: digits where letters belong still pass.
        // Eight odd zeros, 1 each: 8 -> I. Eight odd Z (23) and seven even Z (25): 359 -> V.
        QTest::newRow("digits everywhere") << u"000000000000000I"_s << 1;
        QTest::newRow("letters everywhere") << u"ZZZZZZZZZZZZZZZV"_s << 1;
        // Every letter from K on in an odd and in an even position:
        // K2 L11 M18 N13 O11 P15 Q6 R17 S12 T19 U16 V21 W22 X23 Y24 = 230 -> W;
        // L4 K10 N20 M12 P3 O14 R8 Q16 T14 S18 V10 U20 X25 W22 Z23 = 219 -> L.
        QTest::newRow("K to Y") << u"KLMNOPQRSTUVWXYW"_s << 1;
        QTest::newRow("L to Z") << u"LKNMPORQTSVUXWZL"_s << 1;
        // B to J and 1 to 9 trade places: the same 116 -> M either way.
        QTest::newRow("B to J first") << u"BCDEFGHIJ123456M"_s << 1;
        QTest::newRow("1 to 9 first") << u"123456789BCDEFGM"_s << 1;

        // The seven signs between 9 and A count 0 in both tables: an even-position 0 (worth 0)
        // may become a sign with the same verdict; an odd-position 0 (worth 1) drops the sum to 7.
        QTest::newRow("sign in even position") << u"AAAAAA0:A00A000I"_s << 1;
        QTest::newRow("sign in odd position") << u"AAAAAA:0A00A000H"_s << 1;
        QTest::newRow("sign in odd position, old letter") << u"AAAAAA:0A00A000I"_s << 0;
        QTest::newRow("all signs") << u"@?>=<;:@?>=<;:@A"_s << 1;

        // Characters outside "0" to "Z" have no value: not valid, whatever the letter.
        for (const QChar c : u" -/[\u00C8\u00E0a~"_s) {
            for (int pos : {0, 7, 14}) {
                QString codice = u"AAAAAA00A00A000I"_s;
                codice[pos] = c;
                for (char16_t l = u'A'; l <= u'Z'; ++l) {
                    codice[15] = QChar(l);
                    if (l == u'A' || l == u'I' || l == u'Z')
                        QTest::addRow("U+%04X at %d, letter %c", c.unicode(), pos + 1, char(l))
                            << codice << 0;
                }
            }
        }
        QTest::newRow("lower-case check letter") << u"AAAAAA00A00A000i"_s << 0;
        QTest::newRow("lower-case code") << u"bnclra90a41h501f"_s << 0;
        QTest::newRow("digit as check character") << u"AAAAAA00A00A0008"_s << 0;

        // Any other length: refused without a result.
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("15") << u"AAAAAA00A00A000"_s << -1;
        QTest::newRow("17") << u"AAAAAA00A00A000II"_s << -1;
        QTest::newRow("16 with trailing blank") << u"AAAAAA00A00A000I "_s << -1;
    }

    void codiceFiscale()
    {
        QFETCH(QString, codice);
        QFETCH(int, esito);
        QCOMPARE(Esito(ControllaCodiceFiscale(codice)), esito);
    }

    // A digit among the first fifteen and the letter of the same rank count alike in both tables.
    void codiceFiscaleStessoRango_data()
    {
        QTest::addColumn<QString>("codice");
        for (const QString &c : {u"AAAAAA00A00A000I"_s, u"BNCLRA90A41H501F"_s, u"VRDGPP75M12F205X"_s,
                 u"ESPSFN99R70G273P"_s, u"BNCLRA90A41H501G"_s})
            QTest::newRow(qPrintable(c)) << c;
    }

    void codiceFiscaleStessoRango()
    {
        QFETCH(QString, codice);
        const std::optional<bool> prima = ControllaCodiceFiscale(codice);
        QVERIFY(prima);
        int sostituiti = 0;
        for (qsizetype i = 0; i < 15; ++i) {
            const char16_t u = codice.at(i).unicode();
            if (u < u'0' || u > u'9')
                continue;
            QString altro = codice;
            altro[i] = QChar(char16_t(u'A' + (u - u'0')));
            QCOMPARE(ControllaCodiceFiscale(altro), prima);
            ++sostituiti;
        }
        QVERIFY(sostituiti > 0);
    }

    void scegliControllo_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("partitaIva");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("eleven digits") << u"12345670017"_s << true;
        QTest::newRow("one digit") << u"7"_s << true;
        QTest::newRow("sixteen digits") << u"1234567890123456"_s << true;
        QTest::newRow("codice fiscale") << u"BNCLRA90A41H501F"_s << false;
        QTest::newRow("digits and a letter") << u"1234567001A"_s << false;
        QTest::newRow("digits and a blank") << u"12345 70017"_s << false;
        QTest::newRow("arabic-indic digits") << u"\u0661\u0662\u0663"_s << false;
    }

    void scegliControllo()
    {
        QFETCH(QString, testo);
        QFETCH(bool, partitaIva);
        QCOMPARE(ScegliControlloDaCodFisc(testo) == ControlloDaCodFisc::PartitaIva, partitaIva);
    }

    void lettereInNumeri_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("IT60X") << u"IT60X"_s << u"18296033"_s;
        QTest::newRow("A and Z") << u"AZ"_s << u"1035"_s;
        QTest::newRow("every letter")
            << u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s << u"1011121314151617181920212223242526272829303132333435"_s;
        QTest::newRow("lower case kept") << u"it60x"_s << u"it60x"_s;
        QTest::newRow("others kept") << u"È-1 @["_s << u"È-1 @["_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void lettereInNumeri()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        QCOMPARE(LettereInNumeri(testo), atteso);
    }

    void residuoIban_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("resto");

        QTest::newRow("valid") << u"IT60X0542811101000000123456"_s << 1;
        QTest::newRow("neighbour") << u"IT60X0542811101000000123457"_s << 28;
        QTest::newRow("lower case") << u"it60x0542811101000000123456"_s << 1;
        QTest::newRow("IBAN in front") << u"IBANIT60X0542811101000000123456"_s << 1;
        QTest::newRow("IBAN inside") << u"IT60X054281110100000IBAN0123456"_s << 1;
        QTest::newRow("iban lower case") << u"ibanIT60X0542811101000000123456"_s << 1;
        // Only the first IBAN goes; the second turns into digits.
        QTest::newRow("IBAN twice") << u"IBANIBANIT60X0542811101000000123456"_s << 36;
        // Check digits computed as 98 - (BBAN + "IT00" as a number) % 97.
        QTest::newRow("computed IT 1") << u"IT25O0306909606100000012345"_s << 1;
        QTest::newRow("computed IT 2") << u"IT18S0200801664000100234567"_s << 1;
        QTest::newRow("computed IT 3") << u"IT97U0503411701000000001234"_s << 1;
        // Other countries: the published examples of the standard's registry.
        QTest::newRow("GB") << u"GB82WEST12345698765432"_s << 1;
        QTest::newRow("DE") << u"DE89370400440532013000"_s << 1;
        QTest::newRow("MT, 31 characters") << u"MT84MALT011000012345MTLCAST001S"_s << 1;
        // Short texts are appended whole, then the first four characters of the doubled text go:
        // "IT6" -> "IT6IT6" -> "T6" -> 296 = 3 * 97 + 5; "1" -> "11" -> nothing left.
        QTest::newRow("three characters") << u"IT6"_s << 5;
        QTest::newRow("one digit") << u"1"_s << 0;
        QTest::newRow("IBAN and one digit") << u"IBAN1"_s << 0;
        QTest::newRow("IBAN and 001") << u"IBAN001"_s << 1;
        QTest::newRow("forty nines") << QString(40, u'9') << 90;

        // Not a number once the letters are replaced: 0.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("IBAN only") << u"IBAN"_s << 0;
        QTest::newRow("blank inside") << u"IT60 X0542811101000000123456"_s << 0;
        QTest::newRow("hyphen") << u"IT60-X0542811101000000123456"_s << 0;
        QTest::newRow("accented") << u"IT60È0542811101000000123456"_s << 0;
        QTest::newRow("sign") << u"IT60+0542811101000000123456"_s << 0;
        QTest::newRow("arabic-indic digit") << u"IT60X054281110100000012345\u0666"_s << 0;
    }

    void residuoIban()
    {
        QFETCH(QString, testo);
        QFETCH(int, resto);
        QCOMPARE(ResiduoIban(testo), resto);
    }

    void controllaIban_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valido");
        QTest::newRow("valid") << u"IT60X0542811101000000123456"_s << true;
        QTest::newRow("neighbour") << u"IT60X0542811101000000123457"_s << false;
        QTest::newRow("printed in groups") << u"IT60 X054 2811 1010 0000 0123 456"_s << true;
        QTest::newRow("with IBAN and blanks") << u"IBAN IT60 X054 2811 1010 0000 0123 456"_s << true;
        QTest::newRow("blanks at the ends") << u"  IT60X0542811101000000123456  "_s << true;
        QTest::newRow("27 with a blank, last digit lost") << u"IT60 X054281110100000012345"_s << false;
        QTest::newRow("lower case") << u"it25o0306909606100000012345"_s << true;
        QTest::newRow("tab is not a blank") << u"IT60\tX0542811101000000123456"_s << false;
        QTest::newRow("hyphens") << u"IT60-X054-2811-1010-0000-0123-456"_s << false;
        QTest::newRow("swapped digits") << u"IT60X0542811101000000123465"_s << false;
        QTest::newRow("empty") << QString() << false;
        // 27 characters that leave only "1" once the blanks and "IBAN" are gone: not an IBAN.
        QTest::newRow("IBAN, blanks and 1") << u"IBAN"_s + QString(22, u' ') + u"1"_s << false;
    }

    void controllaIban()
    {
        QFETCH(QString, testo);
        QFETCH(bool, valido);
        QCOMPARE(ControllaIban(testo), valido);
    }

    void partitaIva_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("ufficio");

        // 1+2+3+4+5+6+7 with the even ones doubled: 1+4+3+8+5+(1+2)+7 = 33 -> 7.
        QTest::newRow("12345670017") << u"12345670017"_s << true << u"Torino"_s;
        QTest::newRow("12345671205") << u"12345671205"_s << true << u"Bologna 2"_s;
        QTest::newRow("12345670018") << u"12345670018"_s << false << u"Torino"_s;
        QTest::newRow("12345678903") << u"12345678903"_s << true << QString();
        QTest::newRow("00000000000") << u"00000000000"_s << true << QString();
        // Computed here: sum of the first ten (even positions doubled, digits added), check digit
        // = (10 - sum % 10) % 10.
        QTest::newRow("Roma 1, sum 33") << u"01234560587"_s << true << u"Roma 1"_s;
        QTest::newRow("Monza, sum 45") << u"09876540965"_s << true << u"Monza (Milano 2)"_s;
        QTest::newRow("120, sum 38") << u"13579241202"_s << true << u"Bologna 2"_s;
        QTest::newRow("Napoli 1, sum 36") << u"07654320634"_s << true << u"Napoli 1"_s;
        QTest::newRow("103, sum 32") << u"02468131038"_s << true << QString();
        QTest::newRow("Napoli 1, wrong digit") << u"07654320635"_s << false << u"Napoli 1"_s;
        QTest::newRow("Napoli 1, swapped digits") << u"07653420634"_s << false << u"Napoli 1"_s;

        QTest::newRow("ten digits") << u"1234567001"_s << false << QString();
        QTest::newRow("twelve digits") << u"123456700170"_s << false << QString();
        // The office code is read from any text, valid or not.
        QTest::newRow("letter") << u"1234567001A"_s << false << u"Torino"_s;
        QTest::newRow("blank") << u"1234567001 "_s << false << u"Torino"_s;
        QTest::newRow("arabic-indic digit") << u"1234567001\u0667"_s << false << u"Torino"_s;
        QTest::newRow("empty") << QString() << false << QString();
    }

    void partitaIva()
    {
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QFETCH(QString, ufficio);
        QCOMPARE(ControllaPartitaIva(numero), valido);
        if (numero.size() == 11)
            QCOMPARE(NomeUfficioIva(CodiceUfficioIva(numero)), ufficio);
    }

    void nomeUfficio_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("nome");
        QTest::newRow("001") << u"001"_s << u"Torino"_s;
        QTest::newRow("010") << u"010"_s << u"Genova 1"_s;
        QTest::newRow("021") << u"021"_s << u"Bolzano"_s;
        QTest::newRow("040") << u"040"_s << u"Forlì"_s;
        QTest::newRow("058") << u"058"_s << u"Roma 1"_s;
        QTest::newRow("066") << u"066"_s << u"Aquila"_s;
        QTest::newRow("080") << u"080"_s << u"Reggio Calabria"_s;
        QTest::newRow("092") << u"092"_s << u"Cagliari"_s;
        QTest::newRow("096") << u"096"_s << u"Monza (Milano 2)"_s;
        QTest::newRow("097") << u"097"_s << u"Prato (Firenze 2)"_s;
        QTest::newRow("099") << u"099"_s << u"Chiavari (Genova 2)"_s;
        QTest::newRow("101") << u"101"_s << u"Bologna 2"_s;
        QTest::newRow("102") << u"102"_s << u"Napoli 2"_s;
        QTest::newRow("120") << u"120"_s << u"Bologna 2"_s;
        QTest::newRow("121") << u"121"_s << u"Napoli 2"_s;
        for (const QString &c : {u"000"_s, u"103"_s, u"119"_s, u"122"_s, u"999"_s, u"1"_s, u"01"_s, u" 01"_s,
                 u"+01"_s, u"0001"_s, u"abc"_s, QString()})
            QTest::newRow(qPrintable(u"no entry '"_s + c + u"'"_s)) << c << QString();
    }

    void nomeUfficio()
    {
        QFETCH(QString, codice);
        QFETCH(QString, nome);
        QCOMPARE(NomeUfficioIva(codice), nome);
    }

    // Exactly 104 of the thousand codes have a name: 001 to 102 (all different) and 120, 121.
    void tabellaUffici()
    {
        QSet<QString> nomi;
        int voci = 0;
        for (int n = 0; n < 1000; ++n) {
            const QString codice = QString::number(n).rightJustified(3, u'0');
            const QString nome = NomeUfficioIva(codice);
            const bool attesa = (n >= 1 && n <= 102) || n == 120 || n == 121;
            QVERIFY2(nome.isEmpty() != attesa, qPrintable(codice));
            if (nome.isEmpty())
                continue;
            ++voci;
            if (n <= 102)
                nomi.insert(nome);
        }
        QCOMPARE(voci, 104);
        QCOMPARE(nomi.size(), 102);
    }
};

QTEST_GUILESS_MAIN(TstControlli)
#include "tst_controlli.moc"
