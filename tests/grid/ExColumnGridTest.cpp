// The column grid as the rule tables use it: one item per real column kept
// in step with the column count, moves and hidden columns; headers, widths,
// editor kinds, combo items, check texts and read-only columns answered from
// the columns; a user ticking, typing and picking in the cells.
#include "grid/columns/ExColumnGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "grid/ExGridEditors.h"
#include "grid/PictureContainer.h"
#include "platform/Form.h"
#include "platform/IniFile.h"
#include "platform/Streams.h"
#include "platform/Menus.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"

#include <QFile>
#include <QImage>
#include <QDataStream>
#include <QVariant>
#include <gtest/gtest.h>

#include "BrokenFiles.h"
#include "PlainEditLink.h"
#include "Screenshot.h"

namespace {

// A shown form with an uplink-rule-like column grid: 0 row number, 1 Enable
// (data check box), 2 Mnemonic (text), 3 Type (fixed list), 4 Unit
// (editable list), 5 Note (read-only).
struct RuleTable : ::testing::Test {
    // Both pointers are rebuilt by SetUp for every test; TearDown deletes only the form, and the
    // grid is created with the form as its owner.
    TForm* form = nullptr;
    TExColumnGrid* grid = nullptr;
    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(520, 200);
        // The form is passed as owner and set as parent, so the grid is shown inside the form and
        // TearDown releases it with the form.
        grid = new TExColumnGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 520, 200);
        // The count is set before Columns() is touched, because the loop below reads Items(0) to
        // Items(5) and the grow test shows that items follow the count.
        grid->SetColCount(6);
        grid->SetRowCount(5);
        // OR-ing keeps the grid's other option flags and adds in-place editing, which the typing,
        // ticking and picking tests need.
        grid->SetOptions(grid->Options() | goEditing);
        TGridColumnCollection* cols = grid->Columns();
        // Headers and widths pair up by index; the widths add up to 30+60+120+90+90+110 = 500,
        // inside the 520-pixel client width, so all six columns stay visible for clicks and
        // screenshots.
        const char* const heads[] = {"#", "Enable", "Mnemonic", "Type", "Unit", "Note"};
        const Integer widths[] = {30, 60, 120, 90, 90, 110};
        for (Integer c = 0; c < 6; ++c) {
            cols->Items(c)->SetHeader(QString::fromLatin1(heads[c]));
            cols->Items(c)->SetWidth(widths[c]);
        }
        // The data check box column shows "Y" as ticked; later tests rely on "Y" being its true
        // text and "N" its false text.
        cols->Items(1)->SetEditor(edDataCheckBox);
        cols->Items(1)->SetAlignment(taCenter);
        cols->Items(3)->SetEditor(edComboList);
        // Four entries in this order; the combo test expects Count 4 and FLOAT as the entry one
        // step down from UINT16.
        for (const char* t : {"BOOL", "UINT8", "UINT16", "FLOAT"})
            cols->Items(3)->ComboItems()->Add(QString::fromLatin1(t));
        cols->Items(4)->SetEditor(edComboEdit);
        for (const char* t : {"W", "kW", "MW"})
            cols->Items(4)->ComboItems()->Add(QString::fromLatin1(t));
        // Column 5 is read-only as a column, not cell by cell; the editability and typing tests
        // depend on this.
        cols->Items(5)->SetReadOnly(true);
        // Rows 1 to 4 hold data; row 0 is the fixed header row that the column headers fill.
        for (Integer r = 1; r < 5; ++r) {
            grid->SetCells(0, r, QString::number(r));
            // Odd rows get "Y" and even rows "N", so rows 1 and 3 start ticked and rows 2 and 4
            // unticked.
            grid->SetCells(1, r, r % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
            grid->SetCells(2, r, QStringLiteral("Rule %1").arg(r));
            grid->SetCells(3, r, QStringLiteral("UINT16"));
            grid->SetCells(4, r, QStringLiteral("kW"));
            grid->SetCells(5, r, QStringLiteral("fixed note"));
        }
        // The form is shown and the grid focused so that synthetic clicks and keys reach the grid
        // and GrabControl has something painted to capture.
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { delete form; }
    // Indexes the collection by real column, which differs from the displayed column once columns
    // are hidden or moved.
    TGridColumnItem* Item(Integer i) const { return grid->Columns()->Items(i); }
    // Click target for a cell: the integer midpoint of its rectangle, e.g. Left 30, Right 90, Top
    // 20, Bottom 40 gives (60, 30).
    TPoint Center(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
};

} // namespace

TEST_F(RuleTable, ColumnsComeFromTheItemsAndShowInTheHeaderRow)
{
    EXPECT_EQ(grid->Columns()->Count(), 6);
    // Row 0 is filled from the item headers, so the header cell of column 2 reads "Mnemonic"
    // without any SetCells call.
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("Mnemonic"));
    // The width set on the item is seen both by the grid's column widths and by the item itself.
    EXPECT_EQ(grid->ColWidths(2), 120);
    EXPECT_EQ(Item(2)->Width(), 120);
    // The grid keeps a header string list with one entry per column, in step with the items.
    ASSERT_EQ(grid->ColumnHeaders()->Count(), 6);
    EXPECT_EQ(grid->ColumnHeaders()->Strings(3), QStringLiteral("Type"));
    // The header row carries the titles; the data check boxes are ticked
    // for "Y".
    const QImage shot = GrabControl(form);
    // The image is only saved for inspection; the check itself asks only that the capture is not
    // empty.
    testsupport::SaveScreenshot(shot, QStringLiteral("TExColumnGrid-rule-table"));
    EXPECT_FALSE(shot.isNull());
}

TEST_F(RuleTable, GrowingTheCountRepeatsTheLastColumnAndShrinkingFreesIt)
{
    // Column 5 is given settings of both kinds: those a grown column inherits (editor, check text,
    // read-only) and those it does not (colour, font, combo items).
    Item(5)->SetEditor(edDataCheckBox);
    Item(5)->SetCheckTrue(QStringLiteral("1"));
    Item(5)->SetColor(clYellow);
    Item(5)->Font()->SetSize(14);
    Item(5)->ComboItems()->Add(QStringLiteral("only mine"));
    // Growing from 6 to 8 adds items 6 and 7, modelled on the last column as the checks below
    // show.
    grid->SetColCount(8);
    ASSERT_EQ(grid->Columns()->Count(), 8);
    for (Integer i : {6, 7}) {
        EXPECT_EQ(Item(i)->Editor(), edDataCheckBox);
        EXPECT_EQ(Item(i)->CheckTrue(), QStringLiteral("1"));
        // Column 5's false text was never set, yet the new columns carry "N".
        EXPECT_EQ(Item(i)->CheckFalse(), QStringLiteral("N"));
        EXPECT_TRUE(Item(i)->ReadOnly());
        // The header and the combo items stay per column, so new columns start blank.
        EXPECT_TRUE(Item(i)->Header().isEmpty());
        EXPECT_EQ(Item(i)->ComboItems()->Count(), 0);
        EXPECT_EQ(Item(i)->Color(), grid->Color());           // the grid's, not column 5's
        EXPECT_EQ(Item(i)->Font()->Size(), grid->Font()->Size());
    }
    // Shrinking the count back removes items 6 and 7 as well, keeping one item per column.
    grid->SetColCount(6);
    EXPECT_EQ(grid->Columns()->Count(), 6);
    // An item added to the collection makes a column of the grid.
    grid->Columns()->Add();
    // The link works both ways: adding an item raises ColCount from 6 to 7.
    EXPECT_EQ(grid->ColCount(), 7);
}

TEST_F(RuleTable, HeadersAndDisplayNames)
{
    // Only column 3 gets a name, so the two display names below show both formats.
    Item(3)->SetName(QStringLiteral("type"));
    // An unnamed column shows "Column <index>"; a named one shows "Col <index>: <name>".
    EXPECT_EQ(Item(2)->GetDisplayName(), QStringLiteral("Column 2"));
    EXPECT_EQ(Item(3)->GetDisplayName(), QStringLiteral("Col 3: type"));
    EXPECT_EQ(grid->GetColumnByName(QStringLiteral("type")), Item(3));
    // Lookup by name is case-sensitive: "Type" is column 3's header, not its name, and finds
    // nothing.
    EXPECT_EQ(grid->GetColumnByName(QStringLiteral("Type")), nullptr);
    EXPECT_EQ(grid->GetVersionString(), QStringLiteral("3.1.3.1 Aug, 2012"));

    // Writing the header list of the grid writes the items' headers back.
    TStringList heads;
    for (const char* t : {"n", "on", "name", "kind", "unit", "text"})
        heads.Add(QString::fromLatin1(t));
    // Assigning a whole list writes each string back to the item of the same index and then into
    // row 0.
    grid->ColumnHeaders()->Assign(&heads);
    EXPECT_EQ(Item(3)->Header(), QStringLiteral("kind"));
    EXPECT_EQ(grid->Cells(3, 0), QStringLiteral("kind"));

    // Every header written rewrites row 0 from the list, also a header cell
    // written directly since.
    grid->SetCells(4, 0, QStringLiteral("stale"));
    Item(1)->SetHeader(QStringLiteral("on"));
    // Setting any header rebuilds all of row 0 from the list, so column 1's change puts "unit"
    // back over the stale text in column 4.
    EXPECT_EQ(grid->Cells(4, 0), QStringLiteral("unit"));
    Item(1)->SetHeader(QStringLiteral("enabled"));
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("enabled"));
    EXPECT_EQ(grid->ColumnHeaders()->Strings(1), QStringLiteral("enabled"));

    // Without a fixed row a header changes no cell but still rebuilds the list.
    grid->SetFixedRows(0);
    grid->SetCells(2, 0, QStringLiteral("data"));
    Item(2)->SetHeader(QStringLiteral("Label"));
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("data"));
    EXPECT_EQ(grid->ColumnHeaders()->Strings(2), QStringLiteral("Label"));
}

// Headers written in a batch of column changes (a language change) reach
// the header list and row 0 together when the batch ends.
TEST_F(RuleTable, HeadersWrittenInABatchReachTheListAndRowZeroAtItsEnd)
{
    // A complete set of new headers, as a language switch would bring.
    const char* const heads[] = {"N", "Aktiv", "Name", "Typ", "Einheit", "Notiz"};
    // The stale cell shows that the end of the batch rewrites every header cell, not only the
    // changed ones.
    grid->SetCells(5, 0, QStringLiteral("stale"));
    // Between BeginUpdate and EndUpdate the header writes are collected; the checks after
    // EndUpdate expect the list and row 0 to hold all six new titles together.
    grid->Columns()->BeginUpdate();
    for (Integer c = 0; c < 6; ++c)
        Item(c)->SetHeader(QString::fromLatin1(heads[c]));
    grid->Columns()->EndUpdate();
    ASSERT_EQ(grid->ColumnHeaders()->Count(), 6);
    for (Integer c = 0; c < 6; ++c) {
        EXPECT_EQ(grid->ColumnHeaders()->Strings(c), QString::fromLatin1(heads[c])) << c;
        EXPECT_EQ(grid->Cells(c, 0), QString::fromLatin1(heads[c])) << c;
    }
    // Outside a batch a header still reaches the list at once.
    Item(2)->SetHeader(QStringLiteral("Bezeichnung"));
    EXPECT_EQ(grid->ColumnHeaders()->Strings(2), QStringLiteral("Bezeichnung"));
}

TEST_F(RuleTable, HiddenColumnsKeepTheirItemsAndWidths)
{
    // Hiding removes the column from the display, 6 down to 5, but keeps its item, so the
    // collection still has 6.
    grid->HideColumn(2);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->Columns()->Count(), 6);
    EXPECT_EQ(Item(2)->Width(), 120);
    // A hidden column's width can still be changed through its item, and changing it does not
    // unhide the column.
    Item(2)->SetWidth(70);
    EXPECT_EQ(grid->ColCount(), 5);                // still hidden
    // Displayed indexes shift past a hidden column: displayed 2 is now Type, width 90.
    EXPECT_EQ(grid->ColWidths(2), 90);             // displayed column 2 is Type
    // The windows reach every real column with ColCount + NumHiddenColumns.
    grid->SetColCount(grid->ColCount());
    EXPECT_EQ(grid->Columns()->Count(), 6);
    grid->UnHideColumn(2);
    // Unhiding shows the width set while hidden, 70, and the column's cell text unchanged.
    EXPECT_EQ(grid->ColWidths(2), 70);
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("Rule 1"));
}

TEST_F(RuleTable, HooksTakeTheRealColumnBehindADisplayedOne)
{
    // Mask, length and the fixed flag go on real column 4 (Unit); after the hide below it is
    // displayed as 3.
    Item(4)->SetEditMask(QStringLiteral("999"));
    Item(4)->SetEditLength(3);
    Item(4)->SetFixed(true);
    grid->HideColumn(2);
    bool fixed = false;
    // IsFixedCell reports through its bool out parameter and is asked with displayed indexes.
    grid->IsFixedCell(3, 1, fixed);  // displayed 3 is real column 4
    EXPECT_TRUE(fixed);
    // The editability test asks the same column even when the event allows editing.
    grid->OnCanEditCell = [](TObject*, Integer, Integer, bool& CanEdit) { CanEdit = true; };
    EXPECT_FALSE(grid->IsCellEditable(3, 1));
    EXPECT_TRUE(grid->IsCellEditable(2, 1));
    // The mask of displayed 3 comes from real column 4.
    EXPECT_EQ(grid->GetEditMask(3, 1), QStringLiteral("999"));
    // The grid's own mask wins when set.
    grid->SetEditMask(QStringLiteral("AA"));
    EXPECT_EQ(grid->GetEditMask(3, 1), QStringLiteral("AA"));
}

TEST_F(RuleTable, CheckTextsOfTheColumnWinInNormalCellsOnly)
{
    // The event's answer is "X" for every cell.
    grid->OnGetCheckTrue = [](TObject*, Integer, Integer, QString& Value) { Value = QStringLiteral("X"); };
    QString v;
    // In a normal cell of a check box column the column's "Y" takes precedence over the event.
    grid->GetCheckTrue(1, 2, v);
    EXPECT_EQ(v, QStringLiteral("Y"));
    // In the header row the column text does not apply, so the event's "X" is used.
    grid->GetCheckTrue(1, 0, v);
    EXPECT_EQ(v, QStringLiteral("X"));
    // "X" is not this column's true text, so the cell counts as unchecked even though the event
    // calls "X" true.
    grid->SetCells(1, 2, QStringLiteral("X"));
    TCheckBoxState state = cbChecked;
    // The bool result says the cell is a check box; the state comes back through the out
    // parameter.
    ASSERT_TRUE(grid->GetCheckBoxState(1, 2, state));
    EXPECT_EQ(state, cbUnchecked);
    grid->SetCells(1, 2, QStringLiteral("Y"));
    ASSERT_TRUE(grid->GetCheckBoxState(1, 2, state));
    EXPECT_EQ(state, cbChecked);
}

TEST_F(RuleTable, DataCheckBoxColumnCellsReportACheckBoxUnlessTheyHoldAnotherGraphic)
{
    // Every normal cell of the data check box column reports ctDataCheckBox without having a
    // graphic of its own.
    EXPECT_EQ(grid->GetCellType(1, 2), ctDataCheckBox);
    EXPECT_EQ(grid->GetCellType(1, 0), ctEmpty);  // the header keeps its own type
    EXPECT_EQ(grid->GetCellType(2, 2), ctEmpty);
    // The column's cells share one graphic of type ctVirtCheckBox, so rows 2 and 3 return the same
    // pointer.
    TCellGraphic* shared = grid->GetCellGraphic(1, 2);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->CellType, ctVirtCheckBox);
    EXPECT_EQ(grid->GetCellGraphic(1, 3), shared);
    // A graphic made for one cell takes precedence over the column's check box type for that cell
    // only.
    grid->CreateCellGraphic(1, 3)->CellType = ctPicture;
    EXPECT_EQ(grid->GetCellType(1, 3), ctPicture);
    EXPECT_TRUE(grid->RemoveCellGraphic(1, 3));
    // Removing the cell's own graphic returns the cell to the column's check box type.
    EXPECT_EQ(grid->GetCellType(1, 3), ctDataCheckBox);
}

TEST_F(RuleTable, ReadOnlyColumnsAndCellsAreNotEditableUnlessTheEventSaysSo)
{
    // Column 5 is read-only as a column; column 2 is open.
    EXPECT_FALSE(grid->IsCellEditable(5, 2));
    EXPECT_TRUE(grid->IsCellEditable(2, 2));
    // A single cell can be made read-only inside an open column.
    grid->SetReadOnly(2, 2, true);
    EXPECT_FALSE(grid->IsCellEditable(2, 2));
    // The event passes the row before the column, so ARow 2 and ACol 5 match cell (5, 2); it only
    // ever sets CanEdit true.
    grid->OnCanEditCell = [](TObject*, Integer ARow, Integer ACol, bool& CanEdit) {
        if (ACol == 5 && ARow == 2)
            CanEdit = true;
    };
    // Only the cell the event names opens; (5, 3) in the same column stays closed.
    EXPECT_TRUE(grid->IsCellEditable(5, 2));
    EXPECT_FALSE(grid->IsCellEditable(5, 3));
    // Typing into the read-only column changes nothing.
    TestInput::Click(grid, Center(5, 3));
    TestInput::TypeText(grid, QStringLiteral("x"));
    EXPECT_EQ(grid->Cells(5, 3), QStringLiteral("fixed note"));
}

TEST_F(RuleTable, ComboColumnsHaveAComboBoxWhateverTheLook)
{
    // With the drop-down button not always visible, the combo editor kinds still count as having a
    // combo box.
    grid->ControlLook()->SetDropDownAlwaysVisible(false);
    EXPECT_TRUE(grid->HasComboBox(3, 2));
    EXPECT_TRUE(grid->HasComboBox(4, 2));
    EXPECT_FALSE(grid->HasComboBox(2, 2));
    // Header cells never report a combo box, even in a combo column.
    EXPECT_FALSE(grid->HasComboBox(3, 0));
    // Once set, the event decides in both directions: it turns on text column 2 and turns off
    // combo column 3.
    grid->OnHasComboBox = [](TObject*, Integer ACol, Integer, bool& Has) { Has = ACol == 2; };
    EXPECT_TRUE(grid->HasComboBox(2, 2));
    EXPECT_FALSE(grid->HasComboBox(3, 2));
}

TEST_F(RuleTable, FloatFormatsComeFromTheColumn)
{
    grid->SetCells(2, 1, QStringLiteral("2.5"));
    // With no format on the column, the text is shown as entered.
    EXPECT_EQ(grid->GetFormattedCell(2, 1), QStringLiteral("2.5"));  // grid's "%.2f" is not used
    Item(2)->SetFloatFormat(QStringLiteral("%.3f"));
    // With the column's "%.3f", 2.5 is shown as "2.500".
    EXPECT_EQ(grid->GetFormattedCell(2, 1), QStringLiteral("2.500"));
    grid->SetCells(2, 2, QStringLiteral("1e3"));
    // "1e3" is not formatted, so exponent text is not treated as a float here.
    EXPECT_EQ(grid->GetFormattedCell(2, 2), QStringLiteral("1e3"));
    // The event can change the format and the float decision: row 1 gets "%.1f", and every other
    // row stops being formatted.
    grid->OnGetFloatFormat = [](TObject*, Integer, Integer ARow, bool& IsFloat, QString& Fmt) {
        if (ARow == 1)
            Fmt = QStringLiteral("%.1f");
        IsFloat = IsFloat && ARow == 1;
    };
    // "%.1f" on 2.5 gives "2.5", the same text as before.
    EXPECT_EQ(grid->GetFormattedCell(2, 1), QStringLiteral("2.5"));
    grid->SetCells(2, 1, QStringLiteral("7"));
    // "%.1f" on 7 gives "7.0", which shows the event's format is being applied.
    EXPECT_EQ(grid->GetFormattedCell(2, 1), QStringLiteral("7.0"));
    // Asking a cell's editor kind leaves the column's format in the grid.
    TEditorType kind = edNormal;
    // Asking for the editor kind of a column-2 cell leaves column 2's format in the grid's own
    // FloatFormat.
    grid->GetCellEditor(2, 3, kind);
    EXPECT_EQ(grid->FloatFormat(), QStringLiteral("%.3f"));
    QString fmt;
    // Column 3 has no format, so the grid's value is used, which is now "%.3f" because of the call
    // above.
    grid->GetFloatFormat(3, 1, fmt);
    EXPECT_EQ(fmt, QStringLiteral("%.3f"));  // the grid's, the column has none
}

TEST_F(RuleTable, MovingAColumnCarriesItsItem)
{
    Integer from = -1, to = -1;
    // Records the indexes the move event reports, to check them against the MoveColumn arguments.
    grid->OnAfterColumnMoved = [&](TObject*, Integer F, Integer T) {
        from = F;
        to = T;
    };
    // Records the current order as the default one; ResetOrganization below returns to it.
    grid->Columns()->SetOrganization();  // as loading the form does
    // Moving 2 to 5 shifts the columns after it one place left: Type to 2, Unit to 3, Note to 4,
    // Mnemonic to 5.
    grid->MoveColumn(2, 5);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 5);
    EXPECT_EQ(Item(5)->Header(), QStringLiteral("Mnemonic"));
    EXPECT_EQ(Item(2)->Header(), QStringLiteral("Type"));
    EXPECT_EQ(Item(2)->Editor(), edComboList);
    // Read-only travels with Note's item, now at index 4.
    EXPECT_TRUE(Item(4)->ReadOnly());
    EXPECT_EQ(grid->Cells(5, 0), QStringLiteral("Mnemonic"));
    // The cell data moves with its column: row 1's "Rule 1" is now under column 5.
    EXPECT_EQ(grid->Cells(5, 1), QStringLiteral("Rule 1"));
    EXPECT_EQ(grid->Columns()->Count(), 6);

    // The default order brings it back.
    grid->Columns()->ResetOrganization();
    EXPECT_EQ(Item(2)->Header(), QStringLiteral("Mnemonic"));
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("Rule 1"));
    EXPECT_EQ(grid->Cells(5, 0), QStringLiteral("Note"));
}

TEST_F(RuleTable, ColumnSizeLimits)
{
    // Manual sizing is held between 40 and 200; automatic sizing has its own cap of 100.
    Item(2)->SetMinSize(40);
    Item(2)->SetMaxSize(200);
    Item(2)->SetAutoMaxSize(100);
    struct Case {
        bool Auto;
        Integer In, Out;
    } cases[] = {{false, 10, 40}, {false, 300, 200}, {false, 90, 90}, {true, 300, 100}, {true, 10, 10}};
    for (const Case& k : cases) {
        Integer w = k.In;
        // Both calls adjust w in place, so the loop reads the clamped width from the same
        // variable.
        if (k.Auto)
            grid->UpdateAutoColumnSize(2, w);
        else
            grid->UpdateColumnSize(2, w);
        EXPECT_EQ(w, k.Out) << k.In << (k.Auto ? " auto" : "");
    }
}

TEST_F(RuleTable, ColumnLooksPaintTheCells)
{
    // Column colour on column 2, a fixed column at 3, and a cell colour on (2, 3) to test which
    // one wins.
    Item(2)->SetColor(clYellow);
    Item(3)->SetFixed(true);
    grid->SetColors(2, 3, clLime);
    const QImage shot = GrabControl(grid);
    testsupport::SaveScreenshot(shot, QStringLiteral("TExColumnGrid-column-colours"));
    // Samples three pixels in from the bottom-right corner, away from the text and the grid lines.
    auto pixelNear = [&](Integer c, Integer r) {
        const TRect rc = grid->CellRect(c, r);
        return shot.pixelColor(rc.Right - 3, rc.Bottom - 3);
    };
    EXPECT_EQ(pixelNear(2, 1), QColor(255, 255, 0));
    EXPECT_EQ(pixelNear(2, 3), QColor(0, 255, 0));  // the cell's own colour wins
    const TColor fixed = ColorToRGB(grid->FixedColor());
    // TColor keeps red in the low byte, green in the next and blue in the third, so the bytes are
    // unpacked in that order into a QColor.
    EXPECT_EQ(pixelNear(3, 1), QColor(fixed & 0xFF, (fixed >> 8) & 0xFF, (fixed >> 16) & 0xFF));
}

TEST_F(RuleTable, UserTicksTypesAndPicks)
{
    std::vector<std::tuple<Integer, Integer, bool>> clicks;
    // Each handler records its reports, so both the count and the arguments can be checked.
    grid->OnCheckBoxClick = [&](TObject*, Integer c, Integer r, bool s) { clicks.emplace_back(c, r, s); };
    std::vector<std::pair<Integer, QString>> combo;
    grid->OnComboChange = [&](TObject*, Integer c, Integer, Integer, const QString& s) { combo.emplace_back(c, s); };
    std::vector<std::pair<Integer, Integer>> done;
    grid->OnEditCellDone = [&](TObject*, Integer c, Integer r) { done.emplace_back(c, r); };

    // A click on a data check box flips its text.
    TestInput::Click(grid, Center(1, 1));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("N"));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_tuple(1, 1, false));

    // Typing into the text column.
    TestInput::Click(grid, Center(2, 2));
    TestInput::TypeText(grid, QStringLiteral("Meter"));
    ASSERT_NE(grid->GetNormalEdit(), nullptr);
    TestInput::PressKey(grid->GetNormalEdit(), VK_RETURN);
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("Meter"));

    // Picking from the list column: its own items, one change report.
    TestInput::Click(grid, Center(3, 3));
    // F2 opens the combo on the selected cell (3, 3); the combo must show column 3's own four
    // items and the current "UINT16".
    TestInput::PressKey(grid, VK_F2);
    TGridCombo* box = grid->Combobox();
    ASSERT_TRUE(box->Visible());
    EXPECT_EQ(box->Items()->Count(), 4);
    EXPECT_EQ(box->Text(), QStringLiteral("UINT16"));
    testsupport::SaveScreenshot(GrabControl(form), QStringLiteral("TExColumnGrid-combo-list-open"));
    // One step down from UINT16 is FLOAT, the last entry, and it gives exactly one change report.
    TestInput::PressKey(box, VK_DOWN);
    ASSERT_EQ(combo.size(), 1u);
    EXPECT_EQ(combo[0], std::make_pair(3, QStringLiteral("FLOAT")));
    TestInput::PressKey(box, VK_RETURN);
    EXPECT_EQ(grid->Cells(3, 3), QStringLiteral("FLOAT"));
    // The completion report is checked only after pending messages have been processed.
    Application->ProcessMessages();
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), std::make_pair(3, 3));
}

TEST_F(RuleTable, WhatTheGridAndItsColumnsPointAtIsLetGoWhenFreed)
{
    // Each thing the grid or a column points at, freed while the grid lives:
    // owned by the grid's form, or by nothing.
    enum TKind { GridLink, Pictures, ColumnLink, ColumnMenu };
    // Four kinds times two owners makes eight runs, each freeing one object while the grid is
    // still alive.
    for (TKind kind : {GridLink, Pictures, ColumnLink, ColumnMenu})
        for (bool formOwns : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (formOwns ? ", the form owns it" : ", nothing owns it"));
            // With the form as owner the object is deleted by hand before the form; with no owner
            // the delete below is the object's only release.
            TComponent* owner = formOwns ? form : nullptr;
            TComponent* thing = nullptr;
            switch (kind) {
            case GridLink: {
                auto* link = new TPlainEditLink(owner);
                grid->SetEditLink(link);
                thing = link;
                break;
            }
            case Pictures: {
                auto* pictures = new TPictureContainer(owner);
                grid->SetPictureContainer(pictures);
                thing = pictures;
                break;
            }
            case ColumnLink: {
                auto* link = new TPlainEditLink(owner);
                Item(2)->SetEditLink(link);
                thing = link;
                break;
            }
            case ColumnMenu: {
                auto* menu = new TPopupMenu(owner);
                Item(2)->SetColumnPopup(menu);
                thing = menu;
                break;
            }
            }
            // After the delete, the grid or the column must drop its reference; all four getters
            // are checked because objects from earlier runs were freed as well.
            delete thing;
            EXPECT_EQ(grid->EditLink(), nullptr);
            EXPECT_EQ(grid->PictureContainer(), nullptr);
            EXPECT_EQ(Item(2)->EditLink(), nullptr);
            EXPECT_EQ(Item(2)->ColumnPopup(), nullptr);
            // The grid goes on as the user uses it.
            TestInput::Click(grid, Center(2, 1));
            TestInput::TypeText(grid, QStringLiteral("ok"));
            ASSERT_NE(grid->GetNormalEdit(), nullptr);
            TestInput::PressKey(grid->GetNormalEdit(), VK_RETURN);
            EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("ok"));
            // Clearing the cell gives each run the same starting state.
            grid->SetCells(2, 1, QString());
        }
}

TEST_F(RuleTable, ColumnPopupOpensForItsClick)
{
    // The menu lives on the stack; the item refers to it but does not own it.
    TPopupMenu menu(nullptr);
    Item(2)->SetColumnPopup(&menu);
    // Opens only on a right click in a normal cell.
    Item(2)->SetColumnPopupType(cpNormalCellsRClick);
    Integer popCol = -1;
    grid->OnColumnPopup = [&](TObject*, Integer c, Integer, TPopupMenu* m) {
        popCol = c;
        EXPECT_EQ(m, &menu);
    };
    // PopupSeam records what would have been shown, so the checks need no real popup; it is
    // cleared before and after.
    PopupSeam::Clear();
    TestInput::Click(grid, Center(2, 2), mbLeft);
    EXPECT_EQ(PopupSeam::LastShown(), nullptr);
    // A header click does not match this popup type, so nothing is shown, though OnColumnPopup is
    // still called with the column.
    TestInput::Click(grid, Center(2, 0), mbRight);  // a header: not this type
    EXPECT_EQ(PopupSeam::LastShown(), nullptr);
    EXPECT_EQ(popCol, 2);                            // the event is told anyway
    TestInput::Click(grid, Center(2, 2), mbRight);
    EXPECT_EQ(PopupSeam::LastShown(), &menu);
    const TRect rc = grid->CellRect(2, 2);
    // The popup is placed at the cell's bottom-left corner, converted to screen coordinates.
    EXPECT_EQ(PopupSeam::LastPoint(), grid->ClientToScreen({rc.Left, rc.Bottom}));
    PopupSeam::Clear();
}

TEST_F(RuleTable, ColumnFilterEntriesOfferTheirDisplayPartAndApplyTheirCondition)
{
    // With no filter entries the column offers no filter.
    EXPECT_FALSE(grid->GetColumnFilter(2));
    // Each entry is "display=condition"; only the part before '=' goes into FilterList.
    for (const char* e : {"Short=<5", "Rules=Rule*"})
        Item(2)->Filter()->Add(QString::fromLatin1(e));
    ASSERT_TRUE(grid->GetColumnFilter(2));
    ASSERT_EQ(grid->FilterList()->Count(), 2);
    EXPECT_EQ(grid->FilterList()->Strings(1), QStringLiteral("Rules"));
    // Display on makes the selected name replace the header; update off keeps the filter from
    // being applied at once.
    grid->SetAutoFilterDisplay(true);
    grid->SetAutoFilterUpdate(false);
    QString told;
    // The event gets the chosen name and can edit the condition; appending "1" shows that its edit
    // is what gets stored.
    grid->OnFilterSelect = [&](TObject*, Integer, Integer, const QString& Name, QString& Cond) {
        told = Name;
        Cond += QStringLiteral("1");
    };
    // The filter column is set first, then entry 1 ("Rules") is selected.
    grid->SetFilterCol(2);
    grid->FilterSelect(1);
    EXPECT_EQ(told, QStringLiteral("Rules"));
    EXPECT_EQ(Item(2)->Header(), QStringLiteral("Rules"));
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("Rules"));
    ASSERT_NE(grid->Filter()->ColumnItem(2), nullptr);
    // The stored condition is the entry's "Rule*" plus the event's "1".
    EXPECT_EQ(grid->Filter()->ColumnItem(2)->Condition, QStringLiteral("Rule*1"));
    // Selecting resets the filter column to -1.
    EXPECT_EQ(grid->FilterCol(), -1);
}

TEST(ColumnItem, CopiesFollowTheirTables)
{
    // A grid with no owner and no form: copying items needs no shown control.
    TExColumnGrid grid(nullptr);
    grid.SetColCount(3);
    TGridColumnItem* src = grid.Columns()->Items(1);
    src->SetHeader(QStringLiteral("Head"));
    src->SetName(QStringLiteral("n"));
    src->SetTag(7);
    src->SetColor(clRed);
    src->SetEditor(edComboEdit);
    src->SetReadOnly(true);
    src->SetColumnPopupType(cpAllCellsLClick);
    src->SetPrintFontCustom(false);
    src->ComboItems()->Add(QStringLiteral("a"));
    src->Filter()->Add(QStringLiteral("f"));

    TGridColumnItem* full = grid.Columns()->Items(2);
    // A full Assign copies header, name, tag, colour and combo items, but not the popup type or
    // the print-font flag, which stay at their initial values.
    full->Assign(src);
    EXPECT_EQ(full->Header(), QStringLiteral("Head"));
    EXPECT_EQ(full->Name(), QStringLiteral("n"));
    EXPECT_EQ(full->Tag(), 7);
    EXPECT_EQ(full->Color(), clRed);
    EXPECT_EQ(full->ComboItems()->Count(), 1);
    EXPECT_EQ(full->ColumnPopupType(), cpFixedCellsRClick);  // not copied
    EXPECT_TRUE(full->PrintFontCustom());

    TGridColumnItem* look = grid.Columns()->Items(0);
    // AssignVisuals copies the editor, read-only and filter, and not the header, colour or combo
    // items.
    look->AssignVisuals(src);
    EXPECT_EQ(look->Editor(), edComboEdit);
    EXPECT_TRUE(look->ReadOnly());
    EXPECT_EQ(look->Filter()->Count(), 1);
    EXPECT_TRUE(look->Header().isEmpty());
    EXPECT_EQ(look->Color(), grid.Color());
    EXPECT_EQ(look->ComboItems()->Count(), 0);

    // Other sources are ignored.
    TFont font;
    // Assigning a font is not a column source and is ignored; the earlier editor is still there.
    look->Assign(&font);
    EXPECT_EQ(look->Editor(), edComboEdit);
}

TEST_F(RuleTable, ColumnsRoundTripThroughAStream)
{
    // Changes to properties the stream does not carry, so they can be seen coming back at their
    // initial values.
    Item(3)->SetColumnPopupType(cpAllCellsLClick);
    Item(3)->SetPrintFontCustom(false);
    Item(2)->Font()->SetStyle(fsItalic);
    TMemoryStream st;
    grid->SaveColumnsToStream(&st);

    TExColumnGrid other(nullptr);
    // The target has six columns to start with; loading replaces their settings from the stream.
    other.SetColCount(6);
    // Rewinds after the save, which leaves the position at the end.
    st.SetPosition(0);
    other.LoadColumnsFromStream(&st);
    TGridColumnCollection* cols = other.Columns();
    ASSERT_EQ(cols->Count(), 6);
    EXPECT_EQ(cols->Items(2)->Header(), QStringLiteral("Mnemonic"));
    EXPECT_EQ(other.Cells(2, 0), QStringLiteral("Mnemonic"));
    EXPECT_EQ(cols->Items(2)->Width(), 120);
    EXPECT_EQ(other.ColWidths(2), 120);
    EXPECT_TRUE(cols->Items(2)->Font()->Style().Contains(fsItalic));
    EXPECT_EQ(cols->Items(1)->Editor(), edDataCheckBox);
    EXPECT_EQ(cols->Items(1)->CheckTrue(), QStringLiteral("Y"));
    EXPECT_EQ(cols->Items(3)->ComboItems()->Count(), 4);
    EXPECT_TRUE(cols->Items(5)->ReadOnly());
    // Not carried by the collection copy: back at their initial values.
    EXPECT_EQ(cols->Items(3)->ColumnPopupType(), cpFixedCellsRClick);
    EXPECT_TRUE(cols->Items(3)->PrintFontCustom());
    // Column 4's default index is back at 0 after loading.
    EXPECT_EQ(cols->Items(4)->DefIdx(), 0);

    // A stream that holds no columns raises and leaves the items alone.
    TMemoryStream junk;
    // Eight bytes with no column frame.
    junk.WriteBuffer("nonsense", 8);
    junk.SetPosition(0);
    EXPECT_THROW(other.LoadColumnsFromStream(&junk), EReadError);
    TMemoryStream cut;
    // The saved stream without its last 10 bytes, so the frame is broken partway through.
    cut.WriteBuffer(static_cast<const char*>(st.Memory()), st.Size() - 10);
    cut.SetPosition(0);
    EXPECT_THROW(other.LoadColumnsFromStream(&cut), EReadError);
    // After both failed loads the loaded items, e.g. column 3's four combo entries, are unchanged.
    EXPECT_EQ(cols->Items(3)->ComboItems()->Count(), 4);
}

namespace {
// A column stream of one column holding the given (name, value) pairs, as
// the writer frames it; Raw is written after the value of the last pair.
void ColumnStream(TStream* St, const std::vector<std::pair<QString, QVariant>>& Pairs, const QByteArray& Raw = {})
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // A fixed data stream version keeps the bytes the same across runs.
    out.setVersion(QDataStream::Qt_6_0);
    // Column count of the frame: one column.
    out << qint32(1);
    for (const auto& [name, value] : Pairs)
        out << name << value;
    payload += Raw;
    // An empty name closes the pair list; when Raw is given the raw bytes take its place.
    if (Raw.isEmpty())
        out << QString();
    const quint32 n = quint32(payload.size());
    // Payload length as four bytes, low byte first: a 300-byte payload (0x12C) becomes 2C 01 00
    // 00.
    const char length[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
    // Frame: the four-byte tag, then the length, then the payload.
    St->WriteBuffer("ACG1", 4);
    St->WriteBuffer(length, 4);
    St->WriteBuffer(payload);
    // Rewinds so the loader reads the frame from the start.
    St->SetPosition(0);
}
} // namespace

TEST_F(RuleTable, EmptyTruncatedAndRandomColumnStreamsAreRefused)
{
    TGridColumnCollection* cols = grid->Columns();
    TMemoryStream intact;
    grid->SaveColumnsToStream(&intact);
    const Integer before = cols->Count();
    const QString header = cols->Items(1)->Header();
    // Each broken variant of an intact save must throw EReadError and leave the count and the
    // headers as they were.
    for (const TBrokenFile& b : BrokenFiles(intact.Bytes())) {
        SCOPED_TRACE(b.Name);
        TMemoryStream st;
        st.WriteBuffer(b.Bytes);
        st.SetPosition(0);
        EXPECT_THROW(grid->LoadColumnsFromStream(&st), EReadError);
        EXPECT_EQ(cols->Count(), before);
        EXPECT_EQ(cols->Items(1)->Header(), header);
    }
}

TEST_F(RuleTable, ColumnStreamValuesOutsideTheirRangeAreRefused)
{
    TGridColumnCollection* cols = grid->Columns();
    const Integer before = cols->Count();
    const TEditorType editor = cols->Items(0)->Editor();
    // A list that claims more entries than the stream holds: its count, in
    // the data stream's form of a string list variant (type 11, not null).
    QByteArray hugeList;
    QDataStream raw(&hugeList, QIODevice::WriteOnly);
    // Only the count is written and no elements follow, so the count alone goes past the bytes in
    // the stream.
    raw << QString::fromLatin1("ComboItems") << quint32(QMetaType::QStringList) << qint8(0) << quint32(0x7FFFFFFF);
    const struct {
        const char* name;
        std::vector<std::pair<QString, QVariant>> pairs;
        QByteArray raw;
    } cases[] = {
        {"editor 999", {{"Editor", 999}}, {}},
        {"negative editor", {{"Editor", -1}}, {}},
        {"sort style 77", {{"SortStyle", 77}}, {}},
        {"negative width", {{"Width", -5}}, {}},
        {"width beyond the grid's", {{"Width", 100000}}, {}},
        {"alignment 3", {{"Alignment", 3}}, {}},
        {"editor as text", {{"Editor", QStringLiteral("edNormal")}}, {}},
        {"header as a number", {{"Header", 7}}, {}},
        {"pen style 12", {{"BorderPen", QVariantList{0, 1, 12}}}, {}},
        {"font of three parts", {{"Font", QVariantList{QStringLiteral("Arial"), 10, 0}}}, {}},
        {"font of 50000 points", {{"Font", QVariantList{QStringLiteral("Arial"), 50000, 0, 0}}}, {}},
        {"a list of two billion lines", {}, hugeList},
        {"a kind the writer never writes", {{"Tag", QVariant(2.5)}}, {}},
    };
    // Each bad value must throw before anything is applied, so both the column count and column
    // 0's editor are unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream st;
        ColumnStream(&st, c.pairs, c.raw);
        EXPECT_THROW(grid->LoadColumnsFromStream(&st), EReadError);
        EXPECT_EQ(cols->Count(), before);
        EXPECT_EQ(cols->Items(0)->Editor(), editor);
    }
    // The same frame with values in range loads.
    TMemoryStream good;
    // The same frame with values in range loads and replaces the collection with its single
    // column.
    ColumnStream(&good, {{"Editor", int(edComboList)}, {"Width", 40}, {"Header", QStringLiteral("One")}});
    grid->LoadColumnsFromStream(&good);
    ASSERT_EQ(cols->Count(), 1);
    EXPECT_EQ(cols->Items(0)->Editor(), edComboList);
    EXPECT_EQ(cols->Items(0)->Header(), QStringLiteral("One"));
}

TEST_F(RuleTable, ColumnPositionsSurviveInAnIniFile)
{
    // Built under the build directory; the file is removed first so an earlier run's keys cannot
    // be read.
    const QString ini = QStringLiteral(TEST_BUILD_DIR "/colgrid-positions.ini");
    QFile::remove(ini);
    // The order is recorded before the move, so the positions saved below compare against it.
    grid->Columns()->SetOrganization();
    grid->SetColCount(3);
    // Moving 0 to 2 gives the order 1, 2, 0; key CPn holds the default index of displayed column
    // n.
    grid->MoveColumn(0, 2);
    grid->ColumnSize()->SetLocation(clIniFile);
    grid->ColumnSize()->SetKey(ini);
    grid->ColumnSize()->SetSection(QStringLiteral("Uplink"));
    grid->SaveColPositions();
    TIniFile file(ini);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Uplink"), QStringLiteral("CP0"), -1), 1);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Uplink"), QStringLiteral("CP1"), -1), 2);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("Uplink"), QStringLiteral("CP2"), -1), 0);

    TExColumnGrid fresh(nullptr);
    fresh.SetColCount(3);
    for (Integer c = 0; c < 3; ++c)
        fresh.Columns()->Items(c)->SetHeader(QStringLiteral("h%1").arg(c));
    // The fresh grid records its own default order before loading the positions.
    fresh.Columns()->SetOrganization();
    fresh.LoadColumnPositions(ini, QStringLiteral("Uplink"));
    // After loading, displayed 2 is the column that was 0 (header h0), and its default index stays
    // 0.
    EXPECT_EQ(fresh.Cells(2, 0), QStringLiteral("h0"));
    EXPECT_EQ(fresh.Cells(0, 0), QStringLiteral("h1"));
    EXPECT_EQ(fresh.Columns()->Items(2)->DefIdx(), 0);

    // A section that lacks a key changes nothing.
    TExColumnGrid other(nullptr);
    other.SetColCount(3);
    for (Integer c = 0; c < 3; ++c)
        other.Columns()->Items(c)->SetHeader(QStringLiteral("h%1").arg(c));
    // With CP1 missing the section is incomplete, and the load changes no column.
    file.DeleteKey(QStringLiteral("Uplink"), QStringLiteral("CP1"));
    other.LoadColumnPositions(ini, QStringLiteral("Uplink"));
    EXPECT_EQ(other.Cells(0, 0), QStringLiteral("h0"));
    QFile::remove(ini);
}
