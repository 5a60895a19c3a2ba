// The string grid's settings files: column sizes saved on destruction and
// loaded on window creation, column positions, the column-states text, the
// visual properties and the print settings.
#include "grid/ExGrid.h"

#include "platform/Form.h"
#include "platform/IniFile.h"
#include "platform/Streams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "BrokenFiles.h"
#include "QtPrint.h"

namespace {

// The temporary directory and everything in it go when a Folder is destroyed; Path gives a file
// name inside it.
struct Folder {
    QTemporaryDir Dir;
    QString Path(const char* Name) const { return Dir.filePath(QLatin1String(Name)); }
};

// Key, section and location together; the store does nothing without all of them, as the test on a
// missing section shows.
void UseIni(TExStringGrid& G, const QString& File)
{
    G.ColumnSize()->SetKey(File);
    G.ColumnSize()->SetSection("Main");
    G.ColumnSize()->SetLocation(clIniFile);
}

} // namespace

TEST(GridSettings, ColumnSizesSavedOnDestroyAndLoadedOnWindowCreation)
{
    Folder f;
    // The inner block makes the grid's destruction at its closing brace the moment the sizes are
    // written.
    const QString ini = f.Path("grid.ini");
    {
        TExStringGrid g(nullptr);
        g.SetColCount(3);
        g.SetDefaultColWidth(64);
        g.SetColWidths(1, 90);
        UseIni(g, ini);
        g.ColumnSize()->SetSave(true);
    }
    TIniFile file(ini);
    // One "ColN" key per column; columns never resized are written with the default width of 64.
    EXPECT_EQ(file.ReadInteger("Main", "Col0", -1), 64);
    EXPECT_EQ(file.ReadInteger("Main", "Col1", -1), 90);
    EXPECT_EQ(file.ReadInteger("Main", "Col2", -1), 64);

    TForm form(nullptr);
    auto* g = new TExStringGrid(&form);
    g->SetColCount(3);
    UseIni(*g, ini);
    g->ColumnSize()->SetSave(true);
    g->SetParent(&form);
    form.Show();  // the window is made: sizes loaded
    EXPECT_EQ(g->ColWidths(1), 90);
    // Creating the window also starts the grid's timer, so its id is no longer 0.
    EXPECT_NE(g->GridTimerID(), 0);
    // Saving is turned off so that destroying the grid with the form does not write the file
    // again.
    g->ColumnSize()->SetSave(false);
}

TEST(GridSettings, ColumnSizesNeedKeyAndSection)
{
    Folder f;
    TExStringGrid g(nullptr);
    g.ColumnSize()->SetLocation(clIniFile);
    g.ColumnSize()->SetKey(f.Path("none.ini"));
    // The key and location are set but no section, so nothing is written and the file is never
    // made.
    g.SaveColSizes();  // no section: nothing
    EXPECT_FALSE(QFile::exists(f.Path("none.ini")));
}

TEST(GridSettings, ColumnPositionsRoundTripThroughTheStore)
{
    // Qt's test mode moves the standard locations away from the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    Folder f;
    // A key of this run's own in the per-user store, removed at the end.
    const QString key = QStringLiteral("Arvinto\\Test-") + QFileInfo(f.Dir.path()).fileName();
    // The registry location is kept in this INI file, which the end of the test checks and cleans.
    const QString store = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                              .filePath(QStringLiteral("Arvinto-registry.ini"));
    for (const TColumnSizeLocation location : {clIniFile, clRegistry}) {
        TExStringGrid g(nullptr);
        g.SetColCount(4);
        for (Integer c = 0; c < 4; ++c)
            g.SetCells(c, 1, QString::number(c));
        g.ColumnSize()->SetKey(location == clIniFile ? f.Path("pos.ini") : key);
        g.ColumnSize()->SetSection("Pos");
        g.ColumnSize()->SetLocation(location);
        g.LoadColPositions();  // no Pos0 yet: nothing changes
        EXPECT_EQ(g.Cells(0, 1), QStringLiteral("0"));

        // Position n holds the column first at order[n].
        for (Integer c : {2, 0, 3, 1})
            g.ColumnOrder()->Add(c);
        g.SaveColPositions();

        TExStringGrid h(nullptr);
        h.SetColCount(4);
        for (Integer c = 0; c < 4; ++c)
            h.SetCells(c, 1, QString::number(c));
        // Copies key, section and location, so h reads what g has just written.
        h.ColumnSize()->Assign(g.ColumnSize());
        // Hidden before the load, to show that the load leaves it hidden.
        h.HideColumn(3);
        h.LoadColPositions();
        EXPECT_EQ(h.ColumnOrder()->StrValue(), QStringLiteral("2,0,3,1"));
        EXPECT_TRUE(h.IsHiddenColumn(3));  // hidden columns stay hidden
        h.UnHideColumnsAll();
        QString row;
        for (Integer c = 0; c < 4; ++c)
            row += h.Cells(c, 1);
        // With column 3 shown again, the cells read in position order give the old columns 2, 0,
        // 3, 1.
        EXPECT_EQ(row, QStringLiteral("2031"));
    }
    // Only the registry run writes here; its section is erased so the store keeps nothing from
    // this run.
    EXPECT_TRUE(TIniFile(store).SectionExists(key + QStringLiteral("\\Pos")));
    TIniFile(store).EraseSection(key + QStringLiteral("\\Pos"));
}

TEST(GridSettings, ColumnStatesText)
{
    TExStringGrid g(nullptr);
    g.SetColCount(3);
    g.SetDefaultColWidth(64);
    // Four parts split by "#": the column count, the widths, the positions and a visible flag per
    // column.
    EXPECT_EQ(g.ColumnStatesToString(), QStringLiteral("3#64,64,64#0,1,2#1,1,1"));

    g.SetColCount(4);
    g.SetColWidths(2, 80);
    g.HideColumn(1);
    const QString text = g.ColumnStatesToString();
    const QStringList parts = text.split(u'#');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("4"));
    // The count covers the hidden column too, and its flag reads 0.
    EXPECT_EQ(parts[3], QStringLiteral("1,0,1,1"));

    TExStringGrid h(nullptr);
    // Three columns shown from a count of four, since one is hidden.
    h.StringToColumnStates(text);
    EXPECT_TRUE(h.IsHiddenColumn(1));
    EXPECT_EQ(h.ColCount(), 3);
    EXPECT_EQ(h.ColWidths(1), 80);  // real column 2 shown second
    h.StringToColumnStates("no states");  // no "#": nothing
    EXPECT_EQ(h.ColCount(), 3);
}

TEST(GridSettings, AColumnStatesTextIsCheckedWholeBeforeAnythingChanges)
{
    TExStringGrid g(nullptr);
    g.SetColCount(4);
    g.SetDefaultColWidth(64);
    g.SetColWidths(2, 80);
    g.HideColumn(1);
    const QString before = g.ColumnStatesToString();
    // Each text below is refused whole: the call throws and the states text read afterwards is
    // exactly the one before.
    const char* refused[] = {
        "2000000000#64#0#1",           // a count its lists do not bear out
        "-3#64,64,64#0,1,2#1,1,1",     // no columns left
        "0###",
        "x#64#0#1",
        "3#64,wide,64#0,1,2#1,1,1",    // a bad width after a good count
        "3#64,64,64#0,1,x#1,1,1",      // a bad position after good widths
        "3#64,-5,64#0,1,2#1,1,1",
        "3#64,64,64#0,7,2#1,1,1",      // a position beyond the count
        "3#64,64,99999#0,1,2#1,1,1",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(g.StringToColumnStates(QString::fromLatin1(text)), EConvertError);
        EXPECT_EQ(g.ColumnStatesToString(), before);
        EXPECT_TRUE(g.IsHiddenColumn(1));
    }
    // A count up to the grid's own columns needs no list to bear it out.
    g.StringToColumnStates(QStringLiteral("3###"));
    // A count of 3 with empty lists leaves three columns shown and unhides column 1.
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.NumHiddenColumns(), 0);
}

TEST(GridSettings, VisualPropertiesRoundTrip)
{
    Folder f;
    const QString file = f.Path("look.txt");
    TExStringGrid g(nullptr);
    // The look first: it brings its own preset of colours.
    g.SetLook(glOffice2007);
    // A colour without a name is written in hex as "$00123456"; named ones such as clRed are
    // written by name.
    g.SetColor(TColor(0x123456));
    g.SetSelectionColor(clRed);
    g.SetURLShow(true);
    g.Font()->SetSize(13);
    g.Font()->SetStyle(TFontStyles{fsBold, fsItalic});
    g.FixedFont()->SetName("DejaVu Sans");
    g.ControlLook()->SetFixedGradientFrom(TColor(0x00ABCDEF));
    g.ControlLook()->SetFixedGradientTo(clBtnFace);
    g.ControlLook()->SetControlStyle(csFlat);
    g.Bands()->SetActive(true);
    g.BackGround()->Display = bdGradientVert;
    g.Grouping()->HeaderLineWidth = 5;
    g.Balloon()->Transparency = 40;
    g.SaveVisualProps(file);

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(raw.readAll());
    // One "Name=value" line per property, ended by a carriage return and line feed.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Color=$00123456\r\nHintColor=clInfoBk\r\nSelectionColor=clRed")));
    EXPECT_TRUE(text.contains(QStringLiteral("Font.Style=fsBold,fsItalic")));
    EXPECT_TRUE(text.contains(QStringLiteral("Look=glOffice2007")));

    TExStringGrid h(nullptr);
    h.LoadVisualProps(file);
    EXPECT_EQ(h.Color(), TColor(0x123456));
    EXPECT_EQ(h.SelectionColor(), clRed);
    EXPECT_TRUE(h.URLShow());
    EXPECT_EQ(h.Font()->Size(), 13);
    EXPECT_EQ(h.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(h.FixedFont()->Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(h.ControlLook()->FixedGradientFrom(), TColor(0x00ABCDEF));
    EXPECT_EQ(h.ControlLook()->FixedGradientTo(), clBtnFace);
    EXPECT_EQ(h.ControlLook()->ControlStyle(), csFlat);
    EXPECT_EQ(h.Look(), glOffice2007);
    EXPECT_TRUE(h.Bands()->Active());
    EXPECT_EQ(h.BackGround()->Display, bdGradientVert);
    EXPECT_EQ(h.Grouping()->HeaderLineWidth, 5);
    EXPECT_EQ(h.Balloon()->Transparency, 40);
    // Everything written reads back the same.
    h.SaveVisualProps(f.Path("again.txt"));
    QFile again(f.Path("again.txt"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(again.readAll()), text);
}

// Font names outside the 8-bit code page keep their characters: the file
// is then UTF-8 with a byte-order mark (any reader of UTF-8 reads it), and
// reads back whole; a file in the code page stays one.
TEST(GridSettings, VisualPropertiesKeepAnyUnicodeFontName)
{
    Folder f;
    const QString file = f.Path("look.txt");
    TExStringGrid g(nullptr);
    g.Font()->SetName(QStringLiteral("宋体"));
    g.FixedFont()->SetName(QStringLiteral("Ærial ©"));
    g.SaveVisualProps(file);
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    raw.close();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The text after the three-byte mark decodes as UTF-8.
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFont.Name=宋体\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFixedFont.Name=Ærial ©\r\n")));
    TExStringGrid h(nullptr);
    h.LoadVisualProps(file);
    EXPECT_EQ(h.Font()->Name(), QStringLiteral("宋体"));
    EXPECT_EQ(h.FixedFont()->Name(), QStringLiteral("Ærial ©"));

    // In the code page: one byte per character, no mark.
    g.Font()->SetName(QStringLiteral("Ærial"));
    g.SaveVisualProps(file);
    // The file was closed above and is opened again to read the new save.
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray ansi = raw.readAll();
    EXPECT_FALSE(ansi.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(ansi.contains("\r\nFont.Name=\xC6rial\r\n"));
    h.LoadVisualProps(file);
    EXPECT_EQ(h.Font()->Name(), QStringLiteral("Ærial"));
}

TEST(GridSettings, VisualPropertiesErrors)
{
    Folder f;
    TExStringGrid g(nullptr);
    // A missing file and a folder that does not exist both fail with a stream error.
    EXPECT_THROW(g.LoadVisualProps(f.Path("missing.txt")), EStreamError);
    EXPECT_THROW(g.SaveVisualProps(f.Path("no/such/folder/look.txt")), EStreamError);

    // Without its Font.Size line the load stops there with a conversion
    // error, and the lines before it are taken back: the look is as it was.
    const QString file = f.Path("nosize.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Color=clRed\r\nURLShow=TRUE\r\nFont.Color=clBlue\r\nFont.Name=Other\r\n");
    out.close();
    // The values before the load, to show that the failed load puts them back.
    const TColor color = g.Color(), fontColor = g.Font()->Color();
    const bool urlShow = g.URLShow();
    EXPECT_THROW(g.LoadVisualProps(file), EConvertError);
    EXPECT_EQ(g.Color(), color);
    EXPECT_EQ(g.URLShow(), urlShow);
    EXPECT_EQ(g.Font()->Color(), fontColor);
    EXPECT_NE(g.Font()->Name(), QStringLiteral("Other"));
}

TEST(GridSettings, EmptyTruncatedAndRandomSettingsLeaveAUsableGrid)
{
    Folder f;
    TExStringGrid source(nullptr);
    source.SetColCount(4);
    source.SetColWidths(2, 80);
    source.HideColumn(1);
    const QString states = source.ColumnStatesToString();
    const QString look = f.Path("look.txt");
    source.SaveVisualProps(look);
    QFile intact(look);
    ASSERT_TRUE(intact.open(QIODevice::ReadOnly));
    const QByteArray lookBytes = intact.readAll();
    intact.close();

    // A column-states text is taken whole or not at all.
    for (const TBrokenFile& b : BrokenFiles(states.toLatin1())) {
        SCOPED_TRACE(b.Name);
        TExStringGrid g(nullptr);
        g.SetColCount(5);
        const QString before = g.ColumnStatesToString();
        try {
            g.StringToColumnStates(QString::fromLatin1(b.Bytes));
            EXPECT_GE(g.ColCount(), 1);
        } catch (const EConvertError&) {
            EXPECT_EQ(g.ColumnStatesToString(), before);
        }
    }
    // A visual-properties file stops at its first unreadable line with the
    // conversion error.
    for (const TBrokenFile& b : BrokenFiles(lookBytes)) {
        SCOPED_TRACE(b.Name);
        const QString file = f.Path("broken.txt");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(b.Bytes);
        out.close();
        TExStringGrid g(nullptr);
        EXPECT_THROW(g.LoadVisualProps(file), EConvertError);
        g.SetColCount(3);
        g.SetCells(1, 1, QStringLiteral("x"));
        EXPECT_EQ(g.Cells(1, 1), QStringLiteral("x"));
    }
}

TEST(GridSettings, PrintSettings)
{
    Folder f;
    const QString ini = f.Path("print.ini");
    TExStringGrid g(nullptr);
    // No file yet, so each setting keeps its default, checked below.
    g.LoadPrintSettings(ini, "Print");  // nothing there: the defaults
    const TPrintSettings* ps = g.PrintSettings();
    EXPECT_TRUE(ps->Centered);
    EXPECT_EQ(ps->ColumnSpacing, 20);
    EXPECT_EQ(ps->RowSpacing, 20);
    EXPECT_EQ(ps->TitleSpacing, 20);
    EXPECT_EQ(ps->LeftSize, 100);
    EXPECT_EQ(ps->FooterSize, 100);
    EXPECT_EQ(ps->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(ps->HeaderFont()->Size(), 10);

    TPrintSettings* w = g.PrintSettings();
    w->Borders = pbAround;
    w->Date = ppBottomRight;
    w->Orientation = poLandscape;
    w->TitleLines()->Add("first");
    w->TitleLines()->Add("second");
    w->Font()->SetStyle(fsItalic);
    w->RepeatFixedRows = true;
    g.SavePrintSettings(ini, "Print");
    // The title lines are joined with a literal backslash-n into one value, and true is written as
    // "Y".
    EXPECT_EQ(TIniFile(ini).ReadString("Print", "TitleLines", ""), QStringLiteral("first\\nsecond"));
    EXPECT_EQ(TIniFile(ini).ReadString("Print", "RepeatFixedRows", ""), QStringLiteral("Y"));

    TExStringGrid h(nullptr);
    // Written into the file after saving; since 9 is out of range, the fresh grid keeps its
    // default of fpNever.
    TIniFile(ini).WriteInteger("Print", "FitToPage", 9);  // out of range: unchanged
    h.LoadPrintSettings(ini, "Print");
    const TPrintSettings* r = h.PrintSettings();
    EXPECT_EQ(r->Borders, pbAround);
    EXPECT_EQ(r->Date, ppBottomRight);
    EXPECT_EQ(r->Orientation, poLandscape);
    EXPECT_EQ(r->FitToPage, fpNever);
    EXPECT_TRUE(r->RepeatFixedRows);
    EXPECT_EQ(r->TitleLines()->Count(), 2);
    EXPECT_EQ(r->TitleLines()->Strings(1), QStringLiteral("second"));
    EXPECT_TRUE(r->Font()->Style().Contains(fsItalic));
}

// A size read from a file beyond what a screen shows (2^30 pixels, as a
// broken or hostile file may hold) is not taken, on every road a file sets
// one: the column-size store keeps the width the column has, the other
// readers refuse the file or keep their default; a size within it is taken.
TEST(GridSettings, SizesBeyondWhatAScreenShowsAreNotTakenFromFiles)
{
    Folder f;
    // 2^30, the bound named above, written as text into each file.
    const QString huge = QString::number(1 << 30);
    auto fresh = [] {
        auto g = std::make_unique<TExStringGrid>(nullptr);
        g->SetColCount(3);
        g->SetDefaultColWidth(64);
        return g;
    };
    {
        SCOPED_TRACE("column-size store");
        const QString ini = f.Path("sizes.ini");
        TIniFile(ini).WriteString("Main", "Col0", huge);
        // A negative width is not taken either; the 300 after it is, so the rest of the section is
        // still read.
        TIniFile(ini).WriteInteger("Main", "Col1", -5);
        TIniFile(ini).WriteInteger("Main", "Col2", 300);
        auto g = fresh();
        UseIni(*g, ini);
        g->LoadColSizes();
        EXPECT_EQ(g->ColWidths(0), 64);
        EXPECT_EQ(g->ColWidths(1), 64);
        EXPECT_EQ(g->ColWidths(2), 300);
    }
    {
        SCOPED_TRACE("column states");
        auto g = fresh();
        EXPECT_THROW(g->StringToColumnStates(QStringLiteral("3#%1,64,64#0,1,2#1,1,1").arg(huge)), EConvertError);
        EXPECT_EQ(g->ColWidths(0), 64);
    }
    for (const char* line : {"ControlLook.CheckSize", "Font.Size", "Grouping.HeaderLineWidth", "BackGround.Left"}) {
        SCOPED_TRACE(line);
        auto g = fresh();
        const QString file = f.Path("look.txt");
        g->SaveVisualProps(file);
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(in.readAll());
        in.close();
        const QString key = QLatin1String(line) + u'=';
        // Searching for "\n" plus the key matches it only at a line start, so "Font.Size=" is not
        // found inside "FixedFont.Size="; adding 1 skips the line feed, and a miss gives 0.
        const qsizetype at = text.indexOf(QStringLiteral("\n") + key) + 1;
        ASSERT_GT(at, 0);
        // Replaces only the value, from after "=" up to the carriage return that ends the line.
        text.replace(at + key.size(), text.indexOf(u'\r', at) - at - key.size(), huge);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in.write(text.toLatin1());
        in.close();
        // Taken before the load, to show that a refused file leaves these values as they were.
        const Integer check = g->ControlLook()->CheckSize(), size = g->Font()->Size();
        EXPECT_THROW(g->LoadVisualProps(file), EConvertError);
        EXPECT_EQ(g->ControlLook()->CheckSize(), check);
        EXPECT_EQ(g->Font()->Size(), size);
    }
    {
        SCOPED_TRACE("print settings");
        const QString ini = f.Path("print.ini");
        TIniFile(ini).WriteString("Print", "ColumnSpacing", huge);
        TIniFile(ini).WriteString("Print", "LeftSize", huge);
        TIniFile(ini).WriteString("Print", "FontSize", huge);
        TIniFile(ini).WriteInteger("Print", "RowSpacing", 30);
        auto g = fresh();
        g->LoadPrintSettings(ini, "Print");
        EXPECT_EQ(g->PrintSettings()->ColumnSpacing, 20);
        EXPECT_EQ(g->PrintSettings()->LeftSize, 100);
        EXPECT_EQ(g->PrintSettings()->Font()->Size(), 10);
        // The 30 is taken, so the file was read and only the oversized values were passed over.
        EXPECT_EQ(g->PrintSettings()->RowSpacing, 30);
    }
    {
        SCOPED_TRACE("cell list");
        const QString file = f.Path("cells.txt");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // A header line, then "cw column,width" lines and cell lines; the huge width is skipped
        // while the width of 90 and the cell text are still loaded.
        out.write(QStringLiteral("3,1\r\ncw 0,%1\r\ncw 1,90\r\n0,0,a\r\n").arg(huge).toLatin1());
        out.close();
        auto g = fresh();
        g->LoadFromFile(file);
        EXPECT_EQ(g->ColWidths(0), 64);
        EXPECT_EQ(g->ColWidths(1), 90);
        EXPECT_EQ(g->Cells(0, 0), QStringLiteral("a"));
    }
    {
        SCOPED_TRACE("cell block");
        auto source = fresh();
        // 32767 lies within the bound and makes the round trip through the binary block.
        source->SetColWidths(1, 32767);
        TMemoryStream ms;
        source->SaveToBinStream(&ms);
        auto g = fresh();
        ms.SetPosition(0);
        g->LoadFromBinStream(&ms);
        EXPECT_EQ(g->ColWidths(1), 32767);
        // The widths are a text of 16-bit characters in the block.
        const auto wide = [](const QString& T) {
            // The string's UTF-16 code units as raw bytes in host order, the form the widths take
            // inside the block.
            return QByteArray(reinterpret_cast<const char*>(T.utf16()), T.size() * 2);
        };
        QByteArray bytes = ms.Bytes();
        ASSERT_TRUE(bytes.contains(wide(QStringLiteral("32767"))));
        // The same width rewritten as 99999; loading it fails with a read error and the fresh grid
        // keeps its width of 64.
        bytes.replace(wide(QStringLiteral("32767")), wide(QStringLiteral("99999")));
        TMemoryStream broken;
        broken.WriteBuffer(bytes);
        broken.SetPosition(0);
        auto h = fresh();
        EXPECT_THROW(h->LoadFromBinStream(&broken), EReadError);
        EXPECT_EQ(h->ColWidths(1), 64);
    }
}
