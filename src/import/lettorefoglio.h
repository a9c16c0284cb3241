#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class Avanzamento;

// Reads the cells of one sheet of an Excel workbook (.xlsx), a LibreOffice spreadsheet (.ods) or a
// CSV file (.csv, .txt), for the imports. Only values are read: the cached value of a formula,
// never the formula; nothing of the file is run or fetched.
//
// A hostile file is refused with one Italian sentence for the user and nothing else happens: a
// file that is not a spreadsheet, a ZIP that expands past the limits, XML carrying a document type
// declaration (its entities are never expanded), too many rows or columns, a cell too long.
// The caller runs it on the user-interface thread; `avanzamento` hears the bytes read and may stop
// the reading (Foglio::annullato).
namespace LettoreFoglio {

struct Valore
{
    enum class Tipo : quint8 { Vuoto, Testo, Numero, Booleano, Data, Ora, DataOra };
    Tipo tipo = Tipo::Vuoto;
    // Numero: the number; Booleano: 0 or 1; Data: the Julian day; Ora: seconds since midnight;
    // DataOra: Julian day * 86400 + seconds.
    double numero = 0;
    QString testo; // Testo only

    static Valore DiTesto(const QString &testo);
    static Valore DiNumero(double numero);
    static Valore DiData(const QDate &data);
    static Valore DiOra(const QTime &ora);

    bool Vuoto() const { return tipo == Tipo::Vuoto || (tipo == Tipo::Testo && testo.isEmpty()); }
    QDate Data() const; // Data and DataOra
    // The value as the program writes it: a date "dd/mm/yyyy", a time "hh:mm" (with ":ss" when
    // the seconds are not zero), a number with the decimal comma and no float noise ("7,33"),
    // a truth value "VERO" or "FALSO".
    QString Testo() const;
};

struct Riga
{
    int numero = 0; // the row's number in the sheet, 1-based, as the spreadsheet shows it
    QList<Valore> celle; // from column A, without the empty cells at the end
};

struct Limiti
{
    // What one part of a workbook (the sheet, the shared texts) may expand to, and the smaller
    // parts (the list of sheets, the styles): reading stops past them whatever the ZIP claims.
    qint64 parte = 1024LL * 1024 * 1024;
    qint64 piccola = 64LL * 1024 * 1024;
    int vociZip = 10000;
    qint64 csv = 256LL * 1024 * 1024;
    int righe = 500000;
    int colonne = 1024;
    int caratteriCella = 32767; // a spreadsheet's own limit for one cell
};

struct Foglio
{
    QString nome;
    QList<Riga> righe; // the rows holding at least one value, in order; empty rows are skipped
    // Set when the file could not be read: why, in one Italian sentence for the user.
    QString errore;
    bool annullato = false;
    bool Letto() const { return errore.isEmpty(); }
};

enum class Formato { Sconosciuto, Xlsx, Ods, Csv };
// From the file's extension.
Formato FormatoDi(const QString &percorso);

// The names of the file's sheets in order (a CSV file has one, its base name); empty, with
// `errore` set, when the file cannot be read.
QStringList Fogli(const QString &percorso, QString *errore, const Limiti &limiti = {});

// The sheet `indice` (0-based) of the file.
Foglio Leggi(
    const QString &percorso, int indice = 0, Avanzamento *avanzamento = nullptr, const Limiti &limiti = {});

// The bytes of a CSV file as text: UTF-8 with or without its byte order mark, UTF-16 with its
// mark, otherwise Windows-1252.
QString DecodificaCsv(const QByteArray &dati);
// The separator of a CSV text: ';', ',' or '\t', the one that splits its first lines alike.
QChar SeparatoreCsv(const QString &testo);

// A sheet's serial day as a date: the 1900 system (where day 60 is the 29 February 1900 that
// never was, and gives an invalid date) or the 1904 one.
QDate DataDaSeriale(qint64 giorno, bool sistema1904);
// Whether a number format shows a date, a time or both: 0 neither, 1 date, 2 time, 3 both.
int TipoFormato(int numFmtId, const QString &codice);

} // namespace LettoreFoglio
