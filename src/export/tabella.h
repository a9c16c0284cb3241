#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// A list made ready for a spreadsheet: a header and rows of typed cells, so that dates and hours
// reach the spreadsheet as dates and numbers and not as the text of the list's lines.
struct Cella
{
    enum class Tipo : quint8 { Vuota, Testo, Numero, Data };

    Tipo tipo = Tipo::Vuota;
    // Numero: digits after the decimal comma in the value's shortest form (0 for 12, 2 for 7,99).
    quint8 decimali = 0;
    double numero = 0;
    QDate data;
    QString testo;

    static Cella DiTesto(const QString &testo);
    // `decimali` < 0: taken from the value's shortest form.
    static Cella DiNumero(double valore, int decimali = -1);
    static Cella DiData(const QDate &data);

    // The text as the program writes it: a date as "dd/mm/yyyy", a number with "," and at most 15
    // significant digits ("7,5", "12").
    QString Testo() const;
};

// A stored date text as a date cell when it reads as a date that a spreadsheet can hold (from
// 1 March 1900 on); otherwise the text as stored, so that nothing is lost. A year written with two
// digits is placed around `annoCorrente` (asking the clock for every row would cost more than the
// rest of the row).
Cella CellaData(const QString &testo, int annoCorrente);
// A stored hours text as a number cell when it reads as a decimal number; otherwise the text.
Cella CellaNumero(const QString &testo);

struct Tabella
{
    // A value the workbook shows above the list (the summary's worker, interval and totals).
    struct Voce
    {
        enum class Formula { Nessuna, Conta, Somma };

        QString etichetta;
        // The value; for a formula, the value the formula gives on the rows as written.
        Cella valore;
        // Conta counts the filled cells of `colonna` in the rows, Somma adds its numbers up.
        Formula formula = Formula::Nessuna;
        int colonna = -1;
    };

    QString foglio; // name of the worksheet
    QStringList intestazioni;
    QList<QList<Cella>> righe; // each as long as the header
    QList<Voce> testata; // workbook only; a CSV file holds the list alone
    // Workbook only: what the list is (the worker, the interval), in the header of each printed
    // page.
    QString titoloStampa;
    // Columns of counts (workbook only): their numbers are shown without decimals.
    QList<int> colonneIntere;
    // A row of totals right under the rows (workbook only): `etichettaTotali` in the first column
    // and each value in its column `colonna`; a Conta or a Somma there is a formula over the rows,
    // written with the value it gives, so a reader that does not compute formulas shows it too.
    QString etichettaTotali;
    QList<Voce> totali;
    // Workbook only: columns shaded from the header to the totals (the days off of a calendar).
    QList<int> colonneOmbreggiate;
    // Workbook only: columns on the left that stay in view while the sheet scrolls sideways.
    int colonneBloccate = 0;
    // Workbook only: a column whose numbers are each the sum of the columns `prima` to `ultima`
    // of their row, written as a SUM formula with the number as the value it gives.
    struct SommaRiga
    {
        int colonna = -1;
        int prima = 0;
        int ultima = -1;
    };
    SommaRiga sommaRiga;

    int Colonne() const { return int(intestazioni.size()); }
};
