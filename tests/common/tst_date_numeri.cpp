/*
 * Table-driven checks of LeggiData, ScriviData, LeggiDecimale and ScriviDecimale, which convert
 * dates written day/month/year and numbers written with a decimal comma. Each _data slot lists
 * inputs with their expected results, and the slot of the same name runs the function once per row
 * and compares. A date row with an invalid QDate, or a decimal row with ok false, expects an empty
 * optional.
 */
#include "common/datatesto.h"
#include "common/numerotesto.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstDateNumeri : public QObject
{
    Q_OBJECT

private slots:
    void dates_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QDate>("attesa"); // invalid: refused

        // The plain, one-digit and blanks rows show that fields may have one or two digits and
        // that spaces around fields and slashes are ignored.
        QTest::newRow("plain") << u"15/03/2024"_s << QDate(2024, 3, 15);
        QTest::newRow("one digit") << u"1/2/2024"_s << QDate(2024, 2, 1);
        QTest::newRow("blanks") << u"  1 / 2 /  2024  "_s << QDate(2024, 2, 1);
        // A single slash after a full date is accepted. A second slash, or a slash after the month
        // when no year follows, makes the whole input refused.
        QTest::newRow("trailing slash") << u"01/02/2024/"_s << QDate(2024, 2, 1);
        // With no year, the reference year passed to LeggiData is used, which is 2026 in dates().
        QTest::newRow("year omitted") << u"07/08"_s << QDate(2026, 8, 7);
        QTest::newRow("year omitted, slash") << u"07/08/"_s << QDate();
        QTest::newRow("two slashes after") << u"07/08/2024//"_s << QDate();
        // Years of one or two digits fall in a hundred-year window around the reference year. With
        // 2026, 76 gives 1976 and 75 gives 2075, so 26 is 2026 and 5 is 2005. Years of three or
        // four digits are taken as written, so 0024 is year 24, and year 0 is refused.
        QTest::newRow("window low end") << u"1/1/76"_s << QDate(1976, 1, 1);
        QTest::newRow("window below") << u"1/1/75"_s << QDate(2075, 1, 1);
        QTest::newRow("window 26") << u"1/1/26"_s << QDate(2026, 1, 1);
        QTest::newRow("one digit year") << u"1/1/5"_s << QDate(2005, 1, 1);
        QTest::newRow("three digit year") << u"1/1/999"_s << QDate(999, 1, 1);
        QTest::newRow("four digit 0024") << u"1/1/0024"_s << QDate(24, 1, 1);
        QTest::newRow("year 0000") << u"1/1/0000"_s << QDate();
        QTest::newRow("five digit year") << u"1/1/20245"_s << QDate();
        // The rows follow the Gregorian rule: 2000 is a leap year, but 1900 and 2100 are not.
        QTest::newRow("29 feb leap") << u"29/02/2024"_s << QDate(2024, 2, 29);
        QTest::newRow("29 feb 2023") << u"29/02/2023"_s << QDate();
        QTest::newRow("29 feb 2000") << u"29/02/2000"_s << QDate(2000, 2, 29);
        QTest::newRow("29 feb 1900") << u"29/02/1900"_s << QDate();
        QTest::newRow("29 feb 2100") << u"29/02/2100"_s << QDate();
        QTest::newRow("31 april") << u"31/04/2024"_s << QDate();
        QTest::newRow("31 feb") << u"31/02/2024"_s << QDate();
        QTest::newRow("month 13") << u"01/13/2024"_s << QDate();
        QTest::newRow("day 0") << u"00/01/2024"_s << QDate();
        // Only slashes separate the fields. A dash, letters, a sign, a lone day or any trailing
        // text makes the whole input refused.
        QTest::newRow("dash") << u"01-02-2024"_s << QDate();
        QTest::newRow("letters") << u"1/feb/2024"_s << QDate();
        QTest::newRow("empty") << QString() << QDate();
        QTest::newRow("day only") << u"12"_s << QDate();
        QTest::newRow("sign") << u"+1/2/2024"_s << QDate();
        QTest::newRow("text after") << u"1/2/2024 x"_s << QDate();
    }

    void dates()
    {
        QFETCH(QString, testo);
        QFETCH(QDate, attesa);
        // 2026 is the reference year that the window and year-omitted rows are worked out from.
        const std::optional<QDate> d = LeggiData(testo, 2026);
        if (attesa.isValid()) {
            QVERIFY(d.has_value());
            QCOMPARE(*d, attesa);
        } else {
            // When an input that should be refused is accepted, the failure message shows the date
            // it was read as, in ISO form.
            QVERIFY2(!d.has_value(), qPrintable(d ? d->toString(Qt::ISODate) : QString()));
        }
    }

    void writeDate()
    {
        QCOMPARE(ScriviData(QDate(2024, 3, 5)), u"05/03/2024"_s);
        // Day and month are padded to two digits and the year to four, so year 999 comes out as
        // 0999.
        QCOMPARE(ScriviData(QDate(999, 12, 31)), u"31/12/0999"_s);
    }

    void readDecimal_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valore");
        QTest::newRow("whole") << u"12"_s << true << 12.0;
        // The comma is the only decimal separator and a dot is refused. A comma with no digits
        // before it and an exponent with a capital E are both accepted.
        QTest::newRow("comma") << u"7,5"_s << true << 7.5;
        QTest::newRow("blanks") << u" 8 "_s << true << 8.0;
        QTest::newRow("zero") << u"0"_s << true << 0.0;
        QTest::newRow("negative") << u"-2,25"_s << true << -2.25;
        QTest::newRow("leading comma") << u",5"_s << true << 0.5;
        QTest::newRow("exponent") << u"1,5E2"_s << true << 150.0;
        QTest::newRow("dot refused") << u"7.5"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("letters") << u"otto"_s << false << 0.0;
        QTest::newRow("two commas") << u"1,2,3"_s << false << 0.0;
    }

    void readDecimal()
    {
        QFETCH(QString, testo);
        QFETCH(bool, ok);
        QFETCH(double, valore);
        const std::optional<double> v = LeggiDecimale(testo);
        QCOMPARE(v.has_value(), ok);
        // The value is compared only when a result is expected, because an empty optional holds no
        // value to read.
        if (ok)
            QCOMPARE(*v, valore);
    }

    void writeDecimal_data()
    {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("testo");
        QTest::newRow("whole") << 12.0 << u"12"_s;
        QTest::newRow("half") << 9.5 << u"9,5"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        // Output is rounded to 15 significant digits, so 0.1 + 0.2 prints as 0,3 and
        // 1234567890123456789 as 1234567890123460000. Exponent form is never used: small values
        // are written out with leading zeros, and whole values get no comma.
        QTest::newRow("tenth sum") << (0.1 + 0.2) << u"0,3"_s;
        QTest::newRow("large") << 123456.0 << u"123456"_s;
        QTest::newRow("negative") << -1.25 << u"-1,25"_s;
        QTest::newRow("ten to the fifteenth") << 1e15 << u"1000000000000000"_s;
        QTest::newRow("large, rounded to 15 digits") << 1234567890123456789.0 << u"1234567890123460000"_s;
        QTest::newRow("large negative") << -2.5e16 << u"-25000000000000000"_s;
        QTest::newRow("small") << 0.00001 << u"0,00001"_s;
        QTest::newRow("small, 15 digits") << 1.23456789012345e-7 << u"0,000000123456789012345"_s;
        QTest::newRow("small negative") << -0.0000625 << u"-0,0000625"_s;
        QTest::newRow("just below one ten-thousandth") << 0.0000999 << u"0,0000999"_s;
        QTest::newRow("rounds up to a whole") << 9.9999999999999999 << u"10"_s;
    }

    void writeDecimal()
    {
        QFETCH(double, valore);
        QFETCH(QString, testo);
        QCOMPARE(ScriviDecimale(valore), testo);
    }
};

QTEST_GUILESS_MAIN(TstDateNumeri)
#include "tst_date_numeri.moc"
