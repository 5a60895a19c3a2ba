// temporary: writes seed files
#include "GridFuzz.h"
#include "FuzzSupport.h"
#include "grid/ExObj.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include <QDir>
#include <QFile>
// Writes one seed file, the prefix byte followed by the payload bytes, creating the folder first.
static void put(const QString& dir, const QString& name, char prefix, const QByteArray& b) {
    // mkpath also makes any missing parent folders, so each target's nested seed folder needs no
    // earlier setup.
    QDir().mkpath(dir);
    QFile f(dir + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(1, prefix) + b);
}
// Runs at start-up in place of fuzzing: it fills the sample grid with cells holding quotes,
// delimiters, a tab, CR LF, markup and Cyrillic text, then writes seeds for each format under the
// folder named by SEED_OUT.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::StartApplication(argc, argv);
    const QString out = qEnvironmentVariable("SEED_OUT");
    auto g = GridFuzz::Sample();
    g->SetCells(2, 2, "say \"hi\"");
    g->SetCells(3, 1, "a,b;c\td");
    g->SetCells(4, 3, "line1\r\nline2");
    g->SetCells(1, 4, "<b> & </b>");
    g->SetCells(3, 4, QString::fromUtf8("Привет ±5 °C"));
    g->GetCellProperties(2, 1)->SetFontStyle(TFontStyles{fsBold});
    g->GetCellProperties(2, 1)->SetFontName("DejaVu Sans");
    // A bitmap and a radio group give the saved block cell objects to carry, not only text.
    TBitmap* bmp = g->CreateBitmap(3, 3, false, haLeft, vaTop);
    bmp->SetSize(3, 2);
    g->CreateRadio(4, 1, 0, 0)->Add("r1");
    TMemoryStream ms; g->SaveToBinStream(&ms);
    put(out + "/grid/fuzz-grid-cell-block", "file.cells", 0, ms.Bytes());
    put(out + "/grid/fuzz-grid-cell-block", "paste.cells", char(0x1D), ms.Bytes());
    put(out + "/grid/fuzz-grid-cell-block", "drop.cells", 2, ms.Bytes());
    // Only a rectangle of the grid is saved here, so this seed is a partial block.
    TMemoryStream part; g->SaveRectToBinStream(TRect(2, 1, 3, 2), &part);
    put(out + "/grid/fuzz-grid-cell-block", "part.cells", char(0x61), part.Bytes());
    TMemoryStream cl; g->SaveToStream(&cl);
    put(out + "/grid/fuzz-grid-cell-list", "stream.cls", 2, cl.Bytes());
    // A second cell list, saved after multiline cells are turned on.
    g->SetMultilineCells(true);
    TMemoryStream cl2; g->SaveToStream(&cl2);
    put(out + "/grid/fuzz-grid-cell-list", "file.cls", 7, cl2.Bytes());
    const QString xml = Fuzz::Folder().filePath("g.xml");
    g->SaveToXML(xml, "table", "record", nullptr, true);
    put(out + "/grid/fuzz-grid-xml", "table.xml", 0, Fuzz::ReadFile(xml));
    TStringList names; names.Add("first"); names.Add("second"); names.Add("third");
    g->SaveToXML(xml, "list", "rec", &names, false);
    put(out + "/grid/fuzz-grid-xml", "fields.xml", 0x0E, Fuzz::ReadFile(xml));
    const QString csv = Fuzz::Folder().filePath("g.csv");
    g->SaveToCSV(csv);
    put(out + "/grid/fuzz-grid-csv", "grid.csv", 0, Fuzz::ReadFile(csv));
    g->SaveToCSV(csv, true);
    put(out + "/grid/fuzz-grid-csv", "unicode.csv", 0x10, Fuzz::ReadFile(csv));
    // Hiding column 2 gives the saved column states a hidden column.
    g->HideColumn(2);
    put(out + "/grid/fuzz-grid-settings", "states.txt", 0, g->ColumnStatesToString().toUtf8());
    const QString vp = Fuzz::Folder().filePath("v.txt");
    g->SetLook(glKavro);
    g->SaveVisualProps(vp);
    put(out + "/grid/fuzz-grid-settings", "visual.txt", 1, Fuzz::ReadFile(vp));
    // The process ends here, so no fuzz input is run after the seeds are written.
    std::exit(0);
}
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
