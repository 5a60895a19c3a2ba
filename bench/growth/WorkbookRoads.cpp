// The grid's workbook exchange through the office suite: writing n rows of
// 10 cells to a new workbook and reading such a workbook back, reading one
// whose autofilter hides every other row, one of two cells far apart, and
// writing the rows as a table of a new word-processor document. Each call
// opens and closes a workbook in the office suite, which is most of a small
// exchange's cost; the office suite's own CPU time is counted.

#include "Growth.h"

#include <algorithm>

#include <QFileInfo>
#include <QProcess>

#include "grid/ExGrid.h"

namespace growth {

namespace {

constexpr Integer Fields = 10;

// Writes a workbook as a spreadsheet program stores one (written here by
// hand, so that rows far apart cost nothing to make): Rows rows below a
// heading of a name, a number and a kind, an autofilter on the kind that
// hides the odd rows when Filtered; and, when Far is not empty, a text in
// that cell besides.
void WriteWorkbook(const QString& File, Integer Rows, bool Filtered, const QString& Far = {})
{
    static const char* script = R"(
import sys, zipfile
path, rows, filtered, far = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1", sys.argv[4]
main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
pkg = "http://schemas.openxmlformats.org/package/2006/relationships"
def text(ref, t):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, t)
out = ['<row r="1">' + text("A1", "Name") + text("B1", "Value") + text("C1", "Kind") + '</row>']
for i in range(1, rows + 1):
    r = i + 1
    hidden = ' hidden="1"' if filtered and i % 2 else ''
    out.append('<row r="%d"%s>%s<c r="B%d"><v>%s</v></c>%s</row>'
               % (r, hidden, text("A%d" % r, "row%d" % i), r, i + 0.5, text("C%d" % r, "odd" if i % 2 else "even")))
if far:
    digits = far.lstrip("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
    out.append('<row r="%s">%s</row>' % (digits, text(far, "far")))
last = rows + 1
sheet = '<worksheet xmlns="%s"><sheetData>%s</sheetData>' % (main, "".join(out))
if filtered:
    sheet += ('<autoFilter ref="A1:C%d"><filterColumn colId="2"><filters><filter val="even"/></filters>'
              '</filterColumn></autoFilter>' % last)
sheet += '</worksheet>'
names = ('<definedNames><definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">Sheet1!$A$1:$C$%d'
         '</definedName></definedNames>' % last) if filtered else ''
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '</Types>')
    z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
               'Target="xl/workbook.xml"/></Relationships>' % (pkg, rel))
    z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" '
               'r:id="rId1"/></sheets>%s</workbook>' % (main, rel, names))
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
               'Type="%s/worksheet" Target="worksheets/sheet1.xml"/></Relationships>' % (pkg, rel))
    z.writestr("xl/worksheets/sheet1.xml", sheet)
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), File,
                                                 QString::number(Rows), Filtered ? QStringLiteral("1") : QStringLiteral("0"), Far});
    Require(p.waitForFinished(120000) && p.exitCode() == 0 && QFileInfo::exists(File), "workbook", "the workbook is made");
}

const bool workbook = Register({"workbook-read", 100, 20, std::min(1 << 16, MaxTallRead(Fields)), [](Integer n) {
    const QString file = Folder() + QStringLiteral("/read%1.xlsx").arg(n);
    if (!QFileInfo::exists(file))
        FilledGrid(n, Fields)->SaveToXLS(file);
    auto g = NewGrid();
    return TStep([g, file, n] {
        g->LoadFromXLS(file);
        Require(g->RowCount() >= n && g->Cells(Fields - 1, g->RowCount() - 1) == Field(n - 1, Fields - 1), "workbook-read",
                "the last cell read is in place");
    });
}}) && Register({"workbook-write", 100, 20, 1 << 16, [](Integer n) {
    auto g = FilledGrid(n, Fields);
    const QString file = Folder() + QStringLiteral("/write.xlsx");
    return TStep([g, file] {
        g->SaveToXLS(file);
        Require(QFileInfo(file).size() > 0, "workbook-write", "the workbook is written");
    });
}}) && Register({"workbook-read-filtered", 100, 20, std::min(1 << 15, MaxTallRead(Fields)), [](Integer n) {
    const QString file = Folder() + QStringLiteral("/filtered%1.xlsx").arg(n);
    if (!QFileInfo::exists(file))
        WriteWorkbook(file, n, true);
    auto g = NewGrid();
    return TStep([g, file, n] {
        g->LoadFromXLS(file);
        Require(g->RowCount() == n + 1 && !g->Cells(1, 1).isEmpty() && !g->Cells(1, n).isEmpty(), "workbook-read-filtered",
                "the hidden rows' numbers are read too");
    });
}}) && Register({"workbook-read-far-cell", 256, 256, 1 << 16, [](Integer n) {
    // Column XFD of row n: 16,384 x n cells asked for.
    const QString file = Folder() + QStringLiteral("/far%1.xlsx").arg(n);
    if (!QFileInfo::exists(file))
        WriteWorkbook(file, 1, false, QStringLiteral("XFD%1").arg(n));
    auto g = NewGrid();
    return TStep([g, file, n] {
        bool read = true;
        try {
            g->LoadFromXLS(file);
        } catch (const DOzeDidoRivar&) {
            read = false;
        }
        Require(read ? g->RowCount() == n && g->ColCount() == 16384 : g->RowCount() != n, "workbook-read-far-cell",
                "the workbook is read whole or refused");
    });
}}) && Register({"document-write", 20, 4, 1 << 12, [](Integer n) {
    auto g = FilledGrid(n, Fields);
    const QString file = Folder() + QStringLiteral("/write.docx");
    return TStep([g, file] {
        g->SaveToDOC(file);
        Require(QFileInfo(file).size() > 0, "document-write", "the document is written");
    });
}});

} // namespace

} // namespace growth
