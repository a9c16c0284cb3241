#pragma once

// Spreadsheets made for the import tests the way a user's programs make them: workbooks by
// openpyxl, and workbooks or .ods files whose XML is written here by hand (Python's zipfile packs
// them), for the cases openpyxl never writes (cached values of formulas, inline texts, a DTD).

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace FogliProva {

// Runs Python on `script` with a JSON argument; empty on success, else what went wrong.
inline QString Python(const QString &script, const QJsonObject &argomento)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), script,
            QString::fromUtf8(QJsonDocument(argomento).toJson(QJsonDocument::Compact))});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" (python)");
    return {};
}

// A workbook written by openpyxl. `fogli` is an array of {"nome", "righe"}; each cell of a row is
// null, a number, a boolean, a text, or an object {"data": "yyyy-mm-dd"}, {"dataora":
// "yyyy-mm-ddThh:mm:ss"}, {"ora": "hh:mm:ss"}, {"formato": code, "numero": n}.
inline QString Openpyxl(const QString &percorso, const QJsonArray &fogli, bool sistema1904 = false)
{
    static const QString script = QString::fromUtf8(R"PY(
import json, sys, datetime, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
a = json.loads(sys.argv[1])
wb = openpyxl.Workbook()
if a["s1904"]:
    wb.epoch = CALENDAR_MAC_1904
wb.remove(wb.active)
for f in a["fogli"]:
    ws = wb.create_sheet(f["nome"])
    for r, riga in enumerate(f["righe"], start=1):
        for c, v in enumerate(riga, start=1):
            if v is None:
                continue
            cell = ws.cell(r, c)
            if isinstance(v, dict):
                if "data" in v:
                    cell.value = datetime.date.fromisoformat(v["data"])
                    cell.number_format = v.get("formato", "dd/mm/yyyy")
                elif "dataora" in v:
                    cell.value = datetime.datetime.fromisoformat(v["dataora"])
                elif "ora" in v:
                    cell.value = datetime.time.fromisoformat(v["ora"])
                else:
                    cell.value = v["numero"]
                    cell.number_format = v["formato"]
            else:
                cell.value = v
wb.save(a["percorso"])
)PY");
    return Python(script,
        {{QStringLiteral("percorso"), percorso}, {QStringLiteral("fogli"), fogli},
            {QStringLiteral("s1904"), sistema1904}});
}

// A ZIP of the given parts ({"nome": text}) in order, deflated, except "mimetype" which is stored
// first as an .ods wants it. `ripeti` repeats a part's text that many times (big files cheaply).
inline QString Zip(const QString &percorso, const QJsonArray &parti)
{
    static const QString script = QString::fromUtf8(R"PY(
import json, sys, zipfile
a = json.loads(sys.argv[1])
with zipfile.ZipFile(a["percorso"], "w", zipfile.ZIP_DEFLATED) as z:
    for p in a["parti"]:
        testo = p.get("prima", "") + p["testo"] * p.get("ripeti", 1) + p.get("dopo", "")
        if p["nome"] == "mimetype":
            z.writestr(zipfile.ZipInfo("mimetype"), testo, compress_type=zipfile.ZIP_STORED)
        else:
            z.writestr(p["nome"], testo)
)PY");
    return Python(script, {{QStringLiteral("percorso"), percorso}, {QStringLiteral("parti"), parti}});
}

inline QJsonObject Parte(const QString &nome, const QString &testo)
{
    return {{QStringLiteral("nome"), nome}, {QStringLiteral("testo"), testo}};
}

// The parts of a minimal workbook around one sheet's XML (`sheetData` inner rows), with optional
// shared texts and styles.
inline QJsonArray ParteXlsx(const QString &righe, const QString &testiCondivisi = {},
    const QString &stili = {}, bool sistema1904 = false, const QString &primaDelFoglio = {})
{
    const QString rel = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId3\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "</Relationships>");
    const QString wb = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<workbookPr%1/><sheets><sheet name=\"Foglio1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
                           .arg(sistema1904 ? QStringLiteral(" date1904=\"1\"") : QString());
    QJsonArray parti {Parte(QStringLiteral("xl/workbook.xml"), wb),
        Parte(QStringLiteral("xl/_rels/workbook.xml.rels"), rel),
        Parte(QStringLiteral("xl/worksheets/sheet1.xml"),
            primaDelFoglio
                + QStringLiteral(
                    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                    "<sheetData>%1</sheetData></worksheet>")
                      .arg(righe))};
    if (!testiCondivisi.isEmpty())
        parti.append(Parte(QStringLiteral("xl/sharedStrings.xml"),
            QStringLiteral(
                "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">%1</sst>")
                .arg(testiCondivisi)));
    if (!stili.isEmpty())
        parti.append(Parte(QStringLiteral("xl/styles.xml"),
            QStringLiteral(
                "<styleSheet "
                "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">%1</styleSheet>")
                .arg(stili)));
    return parti;
}

// The parts of an .ods around the inner XML of office:spreadsheet (its tables).
inline QJsonArray ParteOds(const QString &tabelle)
{
    const QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet>%1</office:spreadsheet></office:body></office:document-content>")
                                .arg(tabelle);
    return {
        Parte(QStringLiteral("mimetype"), QStringLiteral("application/vnd.oasis.opendocument.spreadsheet")),
        Parte(QStringLiteral("content.xml"), content)};
}

} // namespace FogliProva
