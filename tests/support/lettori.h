#pragma once

// Reads exported files back the way a consultant's programs would: the workbook with openpyxl,
// the CSV file with Python's csv module. Each reader prints JSON, handed back here.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Lettori {

// Runs the system's Python (the one with openpyxl) on `script` with `argomenti`; the JSON the
// script prints, or an object with "errore" when it failed.
inline QJsonObject Python(const QString &script, const QStringList &argomenti)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList {QStringLiteral("-c"), script} + argomenti);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QJsonObject {{QStringLiteral("errore"), QString::fromUtf8(p.readAllStandardError())}};
    QJsonParseError e {};
    const QJsonDocument d = QJsonDocument::fromJson(p.readAllStandardOutput(), &e);
    if (e.error != QJsonParseError::NoError)
        return QJsonObject {{QStringLiteral("errore"), e.errorString()}};
    return d.object();
}

// One worksheet of a workbook (the first unless told): every cell as {"t": "date" | "number" | "text" |
// "formula", "v": value (a date as yyyy-mm-dd), "c": cached value of a formula, "f": number format, "b":
// bold}, or null for an empty cell; the sheet's name, frozen cell, filter range and column widths.
inline QJsonObject LeggiXlsx(const QString &percorso, int foglio = 0)
{
    static const QString script = QString::fromUtf8(R"PY(
import json, sys, datetime, openpyxl
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
cached = openpyxl.load_workbook(path, data_only=True)
ws = wb.worksheets[int(sys.argv[2])]
wc = cached.worksheets[int(sys.argv[2])]
rows = []
for r in range(1, ws.max_row + 1):
    row = []
    for c in range(1, ws.max_column + 1):
        cell = ws.cell(r, c)
        v = cell.value
        if v is None:
            row.append(None)
            continue
        d = {"f": cell.number_format, "b": bool(cell.font and cell.font.b)}
        if cell.data_type == "f":
            d["t"] = "formula"; d["v"] = v; d["c"] = wc.cell(r, c).value
        elif cell.is_date:
            d["t"] = "date"; d["v"] = v.date().isoformat() if isinstance(v, datetime.datetime) else v.isoformat()
        elif isinstance(v, (int, float)) and not isinstance(v, bool):
            d["t"] = "number"; d["v"] = v
        else:
            d["t"] = "text"; d["v"] = str(v)
        row.append(d)
    rows.append(row)
widths = {}
for k, dim in ws.column_dimensions.items():
    widths[k] = dim.width
page = {"orientation": ws.page_setup.orientation, "fitToPage": bool(ws.sheet_properties.pageSetUpPr
         and ws.sheet_properties.pageSetUpPr.fitToPage), "fitToWidth": 1 if ws.page_setup.fitToWidth is None else int(ws.page_setup.fitToWidth),
        "fitToHeight": 1 if ws.page_setup.fitToHeight is None else int(ws.page_setup.fitToHeight), "titleRows": ws.print_title_rows,
        "header": ws.oddHeader.center.text, "footer": ws.oddFooter.center.text}
print(json.dumps({"sheets": wb.sheetnames, "rows": rows, "freeze": ws.freeze_panes,
                  "filter": ws.auto_filter.ref, "widths": widths, "page": page}))
)PY");
    return Python(script, {percorso, QString::number(foglio)});
}

// A CSV file read as Excel with Italian settings would: "bom" tells whether it starts with the
// UTF-8 byte order mark, "crlf" whether every record ends with CR LF, "rows" holds the fields.
// "sum" is the exact decimal sum of the last column's numbers (decimal comma), as text.
inline QJsonObject LeggiCsv(const QString &percorso)
{
    static const QString script = QString::fromUtf8(R"PY(
import csv, json, sys, io
from decimal import Decimal, InvalidOperation
raw = open(sys.argv[1], "rb").read()
bom = raw.startswith(b"\xef\xbb\xbf")
text = raw.decode("utf-8-sig")
rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";", quotechar='"'))
# Every record ends with CR LF: rebuilding the file from its parsed rows with CR LF gives it back.
buf = io.StringIO(newline="")
csv.writer(buf, delimiter=";", quotechar='"', lineterminator="\r\n", quoting=csv.QUOTE_MINIMAL).writerows(rows)
crlf = buf.getvalue() == text
total = Decimal(0)
for r in rows[1:]:
    try:
        total += Decimal(r[-1].replace(",", "."))
    except (InvalidOperation, IndexError):
        pass
print(json.dumps({"bom": bom, "crlf": crlf, "rows": rows, "sum": str(total)}))
)PY");
    return Python(script, {percorso});
}

} // namespace Lettori
