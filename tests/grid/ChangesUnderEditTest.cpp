// An edit is open, with a value typed, when the current cell moves to
// another cell or a cell is written: by code (FocusCell, Selection, Find
// with go-to, a clear, a load, a paste, numbering, a text set), by the
// user elsewhere (keys, clicks slow and quick, the wheel, text dropped from
// another program, the focus leaving the grid) or by an owner's handler
// inside the change's events. Each ends the edit first, the typed value
// kept in the cell it was typed in; the keys that follow (Enter or Escape,
// into whatever has the focus) write into no cell. Every cell is compared
// with a second grid where the edit was committed before the same change.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/dropdown/ExDetailDropDown.h"
#include "grid/editors/GridDropDownEditors.h"
#include "grid/editors/GridSpecialEditors.h"
#include "platform/Form.h"
#include "platform/StdControls.h"
#include "platform/Streams.h"
#include "platform/TestHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Keys.h"
#include "PlainEditLink.h"

namespace {

// The grid has 5 columns and 7 rows. Cell (3, 5) is where moves, clicks and drops go, and Fill
// gives it the text "c3r5" that the Find changes look for.
constexpr Integer kCols = 5, kRows = 7;
constexpr Integer kEditCol = 2, kEditRow = 3;  // the cell under edit
constexpr Integer kOtherCol = 3, kOtherRow = 5;

// Writes every cell, fixed ones included, as prefix, column, "r", row: the prefix "c" at (3, 5)
// gives "c3r5". Each round refills both grids this way, so no change's writes carry into the next
// round.
void Fill(TExStringGrid* G, const QString& Prefix)
{
    G->SetColCount(kCols);
    G->SetRowCount(kRows);
    for (Integer c = 0; c < kCols; ++c)
        for (Integer r = 0; r < kRows; ++r)
            G->SetCells(c, r, QStringLiteral("%1%2r%3").arg(Prefix).arg(c).arg(r));
}

// One editor kind under test, with the text the edited cell holds before the edit and what is
// typed into it.
struct TKind {
    const char* Name;
    TEditorType Kind;
    QString Start;  // the edited cell's text before the edit
    QString Typed;  // typed on it (nothing: opened with F2)
};

// One change made while the edit is open. When Op is null, Twin itself is run on the grid under
// edit, so a change by code is written once. A null Twin means the change writes no cell, and the
// twin is left with only the committed value.
struct TChange {
    const char* Name;
    std::function<void(struct ChangesUnderEdit&)> Op;    // on the grid under edit
    std::function<void(TExStringGrid*)> Twin;            // the same on the committed twin
    bool StaysOpen = false;                              // the change does not reach the edit
    // Done on both grids before the edit opens, and undone after the row.
    std::function<void(TExStringGrid*)> Before = nullptr;
    std::function<void(TExStringGrid*)> Undo = nullptr;
    // A key the open editor may take as its own (its text, not the grid's
    // cells): then the edit stays open and no other cell changes.
    bool EditorMayTake = false;
};

// The grid under edit sits on a form next to a TEdit the focus can move to. A second grid on its
// own form serves as the twin, and a temporary folder holds the files the loads read.
struct ChangesUnderEdit : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    std::unique_ptr<TForm> twinForm;
    TExStringGrid* twin = nullptr;
    TEdit* other = nullptr;  // a control the focus can leave the grid for
    // A Twin lambda only gets the grid, so it reads this flag through the fixture to learn whether
    // the handler wrote a cell.
    bool told = false;       // an owner's handler ran
    // Only the edited cell takes this editor type from OnGetEditorType. Every other cell keeps the
    // type the grid gives it.
    TEditorType kind = edNormal;
    QTemporaryDir dir;
    QString csv, bin, file, xml;

    void SetUp() override
    {
        form = new TForm(nullptr);
        form->SetClientSize(520, 260);
        grid = new TExStringGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 520, 260);
        grid->SetDefaultColWidth(96);
        grid->SetOptions(grid->Options() | goEditing);
        grid->OnGetEditorType = [this](TObject*, Integer ACol, Integer ARow, TEditorType& E) {
            if (ACol == kEditCol && ARow == kEditRow)
                E = kind;
        };
        // Prepares the editor for each kind. The combo gets "Alpha", the spin editor's maximum of
        // 1000 lets 42 be typed, and the detail list gets its one item only while it has none,
        // since its items stay from round to round.
        grid->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
            switch (kind) {
            case edComboEdit:
                grid->ClearComboString();
                grid->AddComboString(QStringLiteral("Alpha"));
                break;
            case edSpinEdit: grid->SpinEdit()->SetMaxValue(1000); break;
            case edDetailDropDown:
                if (grid->DetailPickerDropDown()->Items()->Count() == 0)
                    grid->DetailPickerDropDown()->Items()->Add()->SetCaption(QStringLiteral("Alpha"));
                break;
            default: break;
            }
        };
        grid->SetEditLink(new TPlainEditLink(form));
        // Right clicks select the cell they land on, which lets a right click on another cell move
        // the current cell.
        grid->MouseActions()->SetSelectOnRightClick(true);
        grid->OnRightClickCell = [](TObject*, Integer, Integer) {};
        // Accepting drops lets the text Drop routes through the window system reach the grid.
        grid->DragDropSettings()->SetOleDropTarget(true);
        other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(0, 262, 100, 24);
        // The TEdit stands at y 262, below the grid's 260 pixels, so the client height grows to
        // 290 to hold it.
        form->SetClientSize(520, 290);
        twinForm = std::make_unique<TForm>(nullptr);
        twin = new TExStringGrid(twinForm.get());
        twin->SetParent(twinForm.get());
        twin->SetOptions(twin->Options() | goEditing);
        // The files the loads read: other texts than the grid's.
        TExStringGrid source(nullptr);
        Fill(&source, QStringLiteral("f"));
        csv = dir.filePath(QStringLiteral("cells.csv"));
        bin = dir.filePath(QStringLiteral("cells.bin"));
        file = dir.filePath(QStringLiteral("cells.cel"));
        source.SaveToCSV(csv);
        source.SaveToBinFile(bin);
        source.SaveToFile(file);
        xml = dir.filePath(QStringLiteral("cells.xml"));
        source.SaveToXML(xml, QStringLiteral("list"), QStringLiteral("rec"), nullptr, true);
        form->Show();
        TestInput::ActivateWindow(grid);
        keys::Turn();
    }
    // The twin form goes first. The form under edit owns the grid and the TEdit, so deleting it
    // removes them too.
    void TearDown() override
    {
        twinForm.reset();
        delete form;
    }
    TPoint Centre(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    // A point on the check box of the cell, on the button of the node row.
    TPoint CheckBoxAt(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        const Integer y = (rc.Top + rc.Bottom) / 2;
        for (Integer x = rc.Left; x < rc.Right; ++x)
            if (grid->IsInCheckBox(c, r, x, y))
                return {x + 2, y};
        ADD_FAILURE() << "no check box";
        return Centre(c, r);
    }
    // Does the same for the node button of the row, searching along column 0.
    TPoint NodeButtonAt(Integer r) const
    {
        const TRect rc = grid->CellRect(0, r);
        for (Integer x = rc.Left; x < rc.Right; ++x)
            if (grid->IsOnNodeGlyph(r, x))
                return {x + 2, (rc.Top + rc.Bottom) / 2};
        ADD_FAILURE() << "no node button";
        return Centre(0, r);
    }
    // Text dropped from another program at the cell (through the window
    // system's drag, as the user drops it).
    void Drop(Integer c, Integer r, const QString& Text)
    {
        QMimeData mime;
        mime.setText(Text);
        ASSERT_TRUE(TestInput::RoutedDrag(grid, TestInput::rdEnter, Centre(c, r), &mime));
        ASSERT_TRUE(TestInput::RoutedDrag(grid, TestInput::rdMove, Centre(c, r), &mime));
        ASSERT_TRUE(TestInput::RoutedDrag(grid, TestInput::rdDrop, Centre(c, r), &mime));
    }
    // Opens the edit of the kind on its cell by the user's keys and types
    // the kind's text.
    void OpenAndType(const TKind& K)
    {
        grid->SetFocus();
        grid->FocusCell(kEditCol, kEditRow);
        keys::Turn();
        if (K.Typed.isEmpty())
            keys::Press(VK_F2);
        else
            keys::Type(K.Typed);
        keys::Turn();
        ASSERT_TRUE(grid->InEditMode());
        ASSERT_NE(Screen->ActiveControl(), grid);
    }
    // Enter or Escape where the focus is; an editor that then opens (Enter
    // on the grid) closes again with Escape.
    void Finish(Word Key)
    {
        if (Key == VK_RETURN)
            keys::Enter();
        else
            keys::Press(VK_ESCAPE);
        keys::Turn();
        for (int i = 0; i < 2 && grid->InEditMode(); ++i) {
            keys::Press(VK_ESCAPE);
            keys::Turn();
        }
    }
};

// Returns "" when both grids match. Otherwise it lists differing counts and each differing cell
// as, for example, (2,3) "Alpha" not "code", scanning up to the larger row and column count of the
// two.
std::string Differences(TExStringGrid* Got, TExStringGrid* Want)
{
    std::string out;
    if (Got->ColCount() != Want->ColCount() || Got->RowCount() != Want->RowCount())
        out += "counts " + std::to_string(Got->ColCount()) + "x" + std::to_string(Got->RowCount()) + "; ";
    for (Integer r = 0; r < std::max(Got->RowCount(), Want->RowCount()); ++r)
        for (Integer c = 0; c < std::max(Got->ColCount(), Want->ColCount()); ++c)
            if (Got->Cells(c, r) != Want->Cells(c, r))
                out += "(" + std::to_string(c) + "," + std::to_string(r) + ") \"" + Got->Cells(c, r).toStdString()
                       + "\" not \"" + Want->Cells(c, r).toStdString() + "\"; ";
    return out;
}

} // namespace

// Runs every kind against every change and both finish keys. Each round first learns the committed
// value with Enter, then reopens the same edit, makes the change and finishes. The twin then gets
// the committed value, the same Before and the same Twin, and every cell must match.
TEST_F(ChangesUnderEdit, EveryChangeEndsTheEditFirstAndNoKeyWritesElsewhere)
{
    const TKind kinds[] = {
        {"plain", edNormal, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"combo-edit", edComboEdit, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"edit-button", edEditBtn, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"memo", edMemoDropDown, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"spin", edSpinEdit, QStringLiteral("5"), QStringLiteral("42")},
        {"custom", edCustom, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"calculator", edCalculatorDropDown, QStringLiteral("5"), QStringLiteral("42")},
        {"track bar", edTrackbarDropDown, QStringLiteral("2"), QStringLiteral("4")},
        {"time picker", edTimePickerDropDown, QStringLiteral("10:15:30"), QStringLiteral("4")},
        // One key: the list's search is a series of keys within half a second.
        {"detail", edDetailDropDown, QStringLiteral("c2r3"), QStringLiteral("A")},
        {"grid dropdown", edGridDropDown, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"multi-column grid dropdown", edExGridDropDown, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"colour picker", edColorPickerDropDown, QStringLiteral("c2r3"), QString()},
    };
    // Pasted at (1, 2), this two by two block covers (1, 2) to (2, 3), so it writes the edited
    // cell too.
    const QString block = QStringLiteral("A\tB\r\nC\tD");
    // A key that moves the current cell, or the caret in an editor that
    // takes it.
    auto caretKey = [](const char* Name, Word Key, TShiftState Shift) {
        return TChange{Name, [Key, Shift](ChangesUnderEdit&) { keys::Press(Key, Shift); }, nullptr, false, nullptr,
                       nullptr, true};
    };
    const TChange changes[] = {
        // The current cell moved by code and by the user.
        {"FocusCell", [](ChangesUnderEdit& t) { t.grid->FocusCell(kOtherCol, kOtherRow); }, nullptr},
        {"Selection", [](ChangesUnderEdit& t) { t.grid->SetSelection({1, 4, kOtherCol, kOtherRow}); }, nullptr},
        {"Col", [](ChangesUnderEdit& t) { t.grid->SetCol(kOtherCol); }, nullptr},
        {"Row", [](ChangesUnderEdit& t) { t.grid->SetRow(kOtherRow); }, nullptr},
        {"GotoCell", [](ChangesUnderEdit& t) { t.grid->GotoCell(kOtherCol, kOtherRow); }, nullptr},
        {"MoveToCell", [](ChangesUnderEdit& t) { t.grid->MoveToCell(kOtherCol, kOtherRow); }, nullptr},
        {"EditCell of another cell", [](ChangesUnderEdit& t) { t.grid->EditCell(kOtherCol, kOtherRow); }, nullptr},
        {"HideSelection", [](ChangesUnderEdit& t) { t.grid->HideSelection(); }, nullptr, false, nullptr,
         [](TExStringGrid* g) { g->UnHideSelection(); }},
        {"Find with go-to",
         [](ChangesUnderEdit& t) {
             // The search starts before the first cell, and "c3r5" is held only by the other cell,
             // so going to it moves the current cell there.
             const TPoint at = t.grid->Find({-1, -1}, QStringLiteral("c3r5"), FindParam(fnAutoGoto));
             EXPECT_EQ(at, TPoint(kOtherCol, kOtherRow));
         },
         nullptr},
        {"a right click on another cell",
         [](ChangesUnderEdit& t) { keys::Click(t.grid, t.Centre(kOtherCol, kOtherRow), mbRight); }, nullptr},
        {"text dropped on another cell", [](ChangesUnderEdit& t) { t.Drop(kOtherCol, kOtherRow, "DROP"); },
         [](TExStringGrid* g) {
             // On the twin the drop is replayed as a paste of the same text at the same cell.
             Integer rows = 0, cols = 0;
             g->PasteTextAt(kOtherCol, kOtherRow, rows, cols, QStringLiteral("DROP"));
         }},
        // Cells written by code.
        {"SetCells of the edited cell", nullptr, [](TExStringGrid* g) { g->SetCells(kEditCol, kEditRow, "code"); }},
        {"SetCells of another cell", nullptr, [](TExStringGrid* g) { g->SetCells(kOtherCol, kOtherRow, "code"); },
         true},
        {"a row's list", nullptr, [](TExStringGrid* g) { g->Rows(kEditRow)->Put(kEditCol, "code"); }},
        {"SetInts", nullptr, [](TExStringGrid* g) { g->SetInts(kEditCol, kEditRow, 7); }},
        {"SwapCells", nullptr, [](TExStringGrid* g) { g->SwapCells({kEditCol, kEditRow}, {4, 6}); }},
        {"ClearNormalCells", nullptr, [](TExStringGrid* g) { g->ClearNormalCells(); }},
        {"Clear", nullptr, [](TExStringGrid* g) { g->Clear(); }},
        {"ClearRows", nullptr, [](TExStringGrid* g) { g->ClearRows(kEditRow, 1); }},
        {"ClearCols", nullptr, [](TExStringGrid* g) { g->ClearCols(kEditCol, 1); }},
        {"ClearRect", nullptr, [](TExStringGrid* g) { g->ClearRect(1, 2, 3, 4); }},
        {"LoadFromCSV", nullptr, [this](TExStringGrid* g) { g->LoadFromCSV(csv); }},
        {"LoadFromBinFile", nullptr, [this](TExStringGrid* g) { g->LoadFromBinFile(bin); }},
        {"LoadFromFile", nullptr, [this](TExStringGrid* g) { g->LoadFromFile(file); }},
        {"PasteTextAt", nullptr,
         [block](TExStringGrid* g) {
             Integer rows = 0, cols = 0;
             g->PasteTextAt(1, 2, rows, cols, block);
         }},
        {"AutoNumberCol", nullptr, [](TExStringGrid* g) { g->AutoNumberCol(kEditCol); }},
        {"TextFill", nullptr, [](TExStringGrid* g) { g->TextFill(false, "fill"); }},
        // Cells written from their own text.
        {"TrimColumn", nullptr, [](TExStringGrid* g) { g->TrimColumn(kEditCol); }},
        {"HilightInGrid", nullptr, [](TExStringGrid* g) { g->HilightInGrid("c", false, false); }},
        {"MergeCols", nullptr, [](TExStringGrid* g) { g->MergeCols(1, kEditCol, "+"); }},
        {"CutToClipboard", nullptr, [](TExStringGrid* g) { g->CutToClipboard(); }},
        // The user's keys and clicks.
        {"Tab", [](ChangesUnderEdit&) { keys::Press(VK_TAB); }, nullptr},
        {"Shift+Tab, then a click on another control",
         [](ChangesUnderEdit& t) {
             keys::Press(VK_TAB, ssShift);
             keys::Click(t.other);
         },
         nullptr},
        {"Shift+Tab, then a quick click on another control",
         [](ChangesUnderEdit& t) {
             keys::Press(VK_TAB, ssShift);
             keys::QuickClick(t.other);
         },
         nullptr},
        caretKey("Up", VK_UP, {}),
        caretKey("Down", VK_DOWN, {}),
        caretKey("Left", VK_LEFT, {}),
        caretKey("Right", VK_RIGHT, {}),
        caretKey("Home", VK_HOME, {}),
        caretKey("End", VK_END, {}),
        caretKey("Page Up", VK_PRIOR, {}),
        caretKey("Page Down", VK_NEXT, {}),
        caretKey("Ctrl+Home", VK_HOME, ssCtrl),
        caretKey("Ctrl+End", VK_END, ssCtrl),
        {"a click on another cell", [](ChangesUnderEdit& t) { keys::Click(t.grid, t.Centre(kOtherCol, kOtherRow)); },
         nullptr},
        {"a quick click on another cell",
         [](ChangesUnderEdit& t) { keys::QuickClick(t.grid, t.Centre(kOtherCol, kOtherRow)); }, nullptr},
        {"a quick right click on another cell",
         [](ChangesUnderEdit& t) { keys::QuickClick(t.grid, t.Centre(kOtherCol, kOtherRow), mbRight); }, nullptr},
        {"a click on a fixed cell", [](ChangesUnderEdit& t) { keys::Click(t.grid, t.Centre(kOtherCol, 0)); }, nullptr},
        {"a quick click on a fixed cell",
         [](ChangesUnderEdit& t) { keys::QuickClick(t.grid, t.Centre(kOtherCol, 0)); }, nullptr},
        {"the wheel", [](ChangesUnderEdit& t) { TestInput::Wheel(t.grid, -120, t.Centre(kOtherCol, kOtherRow)); },
         nullptr},
        {"a click on another cell's check box",
         [](ChangesUnderEdit& t) { keys::Click(t.grid, t.CheckBoxAt(kOtherCol, kOtherRow)); },
         [](TExStringGrid* g) { g->ToggleCheckBox(kOtherCol, kOtherRow); }, false,
         [](TExStringGrid* g) { g->AddCheckBox(kOtherCol, kOtherRow, false, false); },
         [](TExStringGrid* g) { g->RemoveCheckBox(kOtherCol, kOtherRow); }},
        {"a click on a node's button", [](ChangesUnderEdit& t) { keys::Click(t.grid, t.NodeButtonAt(kOtherRow)); },
         [](TExStringGrid* g) { g->ContractNode(kOtherRow); }, false,
         [](TExStringGrid* g) { g->AddNode(kOtherRow, 2); }, [](TExStringGrid* g) { g->RemoveAllNodes(); }},
        {"a quick click on another cell's check box",
         [](ChangesUnderEdit& t) { keys::QuickClick(t.grid, t.CheckBoxAt(kOtherCol, kOtherRow)); },
         [](TExStringGrid* g) { g->ToggleCheckBox(kOtherCol, kOtherRow); }, false,
         [](TExStringGrid* g) { g->AddCheckBox(kOtherCol, kOtherRow, false, false); },
         [](TExStringGrid* g) { g->RemoveCheckBox(kOtherCol, kOtherRow); }},
        {"a quick click on a node's button",
         [](ChangesUnderEdit& t) { keys::QuickClick(t.grid, t.NodeButtonAt(kOtherRow)); },
         [](TExStringGrid* g) { g->ContractNode(kOtherRow); }, false,
         [](TExStringGrid* g) { g->AddNode(kOtherRow, 2); }, [](TExStringGrid* g) { g->RemoveAllNodes(); }},
        {"a double click on another cell",
         [](ChangesUnderEdit& t) { keys::DoubleClick(t.grid, t.Centre(kOtherCol, kOtherRow)); }, nullptr},
        {"a quick double click on another cell",
         [](ChangesUnderEdit& t) { keys::DoubleClick(t.grid, t.Centre(kOtherCol, kOtherRow), true); }, nullptr},
        // Clipboard keys go to the editor that takes them, else to the grid.
        {"Ctrl+V", [](ChangesUnderEdit&) { keys::Paste(QStringLiteral("P")); },
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->PasteFromClipboard();
         },
         false, nullptr, nullptr, true},
        {"Shift+Insert",
         [](ChangesUnderEdit&) {
             QGuiApplication::clipboard()->setText(QStringLiteral("P"));
             keys::Press(VK_INSERT, ssShift);
         },
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->PasteFromClipboard();
         },
         false, nullptr, nullptr, true},
        {"Ctrl+X", [](ChangesUnderEdit&) { keys::Press('X', ssCtrl); },
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->CutSelectionToClipboard();
         },
         false, nullptr, nullptr, true},
        {"Delete", [](ChangesUnderEdit&) { keys::Press(VK_DELETE); },
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->ClearSelection();
         },
         false, nullptr, nullptr, true},
        {"Find next",
         [](ChangesUnderEdit& t) {
             // "c3r" matches several cells, so FindNext moves the current cell on from the first
             // match.
             t.grid->Find({-1, -1}, QStringLiteral("c3r"), FindParam(fnAutoGoto));
             t.grid->FindNext();
         },
         nullptr},
        // Cells written, selected or moved by code, and rows the grid adds.
        {"SetCellsEx", nullptr, [](TExStringGrid* g) { g->SetCellsEx(kEditCol, kEditRow, "code"); }},
        {"SetAllCells", nullptr, [](TExStringGrid* g) { g->SetAllCells(kEditCol, kEditRow, "code"); }},
        {"ClearAll", nullptr, [](TExStringGrid* g) { g->ClearAll(); }},
        {"ClearNormalRows", nullptr, [](TExStringGrid* g) { g->ClearNormalRows(kEditRow, 1); }},
        {"ClearNormalCols", nullptr, [](TExStringGrid* g) { g->ClearNormalCols(kEditCol, 1); }},
        {"ClearSelection", nullptr,
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->ClearSelection();
         }},
        {"TrimRow", nullptr, [](TExStringGrid* g) { g->TrimRow(kEditRow); }},
        {"TrimAll", nullptr, [](TExStringGrid* g) { g->TrimAll(); }},
        {"MarkInGrid", nullptr, [](TExStringGrid* g) { g->MarkInGrid("c", false, false); }},
        {"UnMarkInGrid", nullptr, [](TExStringGrid* g) { g->UnMarkInGrid(false); }, false,
         [](TExStringGrid* g) { g->MarkInGrid("c", false, false); }},
        {"UnHilightInGrid", nullptr, [](TExStringGrid* g) { g->UnHilightInGrid(false); }, false,
         [](TExStringGrid* g) { g->HilightInGrid("c", false, false); }},
        {"LinearFill", nullptr, [](TExStringGrid* g) { g->LinearFill(false); }},
        {"FormatFill", nullptr, [](TExStringGrid* g) { g->FormatFill(false, "x"); }},
        {"LoadFromStream", nullptr,
         [](TExStringGrid* g) {
             // The stream is rewound after the save, so the load reads from its first byte.
             TMemoryStream m;
             TExStringGrid source(nullptr);
             Fill(&source, QStringLiteral("s"));
             source.SaveToStream(&m);
             m.Seek(0, soBeginning);
             g->LoadFromStream(&m);
         }},
        {"LoadFromBinStream", nullptr,
         [this](TExStringGrid* g) {
             TMemoryStream m;
             m.LoadFromFile(bin);
             g->LoadFromBinStream(&m);
         }},
        {"LoadAtPointFromBinStream", nullptr,
         [this](TExStringGrid* g) {
             TMemoryStream m;
             m.LoadFromFile(bin);
             g->LoadAtPointFromBinStream({1, 1}, &m);
         }},
        {"LoadFromCSVStream", nullptr,
         [this](TExStringGrid* g) {
             TMemoryStream m;
             m.LoadFromFile(csv);
             g->LoadFromCSVStream(&m);
         }},
        {"InsertFromCSV", nullptr, [this](TExStringGrid* g) { g->InsertFromCSV(csv); }, true},
        {"LoadFromXML", nullptr, [this](TExStringGrid* g) { g->LoadFromXML(xml); }},
        {"PasteFromClipboard", nullptr,
         [](TExStringGrid* g) {
             // Pastes a block of three columns and four rows from the current cell.
             QGuiApplication::clipboard()->setText(QStringLiteral("A\tB\tC\r\nD\tE\tF\r\nG\tH\tI\r\nJ\tK\tL"));
             g->PasteFromClipboard();
         }},
        {"PasteSelectionFromClipboard", nullptr,
         [](TExStringGrid* g) {
             QGuiApplication::clipboard()->setText(QStringLiteral("P"));
             g->FocusCell(kEditCol, kEditRow);
             g->PasteSelectionFromClipboard();
         }},
        {"PasteFromClipboardAt", nullptr,
         [](TExStringGrid* g) {
             QGuiApplication::clipboard()->setText(QStringLiteral("P"));
             Integer rows = 0, cols = 0;
             g->PasteFromClipboardAt(kEditCol, kEditRow, rows, cols);
         }},
        {"PasteCellValue", nullptr, [](TExStringGrid* g) { g->PasteCellValue(kEditCol, kEditRow, "P"); }},
        {"SetSelectionAsText", nullptr,
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->SetSelectionAsText("P");
         }},
        {"CutSelectionToClipboard", nullptr,
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->CutSelectionToClipboard();
         }},
        {"AssignCells", nullptr,
         [](TExStringGrid* g) {
             TExStringGrid source(nullptr);
             Fill(&source, QStringLiteral("a"));
             g->AssignCells(&source);
         }},
        {"SelectRange", [](ChangesUnderEdit& t) { t.grid->SelectRange(1, kOtherCol, 4, kOtherRow); }, nullptr},
        {"SelectRows", [](ChangesUnderEdit& t) { t.grid->SelectRows(kOtherRow, 1); }, nullptr},
        {"SetSelectionEx", [](ChangesUnderEdit& t) { t.grid->SetSelectionEx({1, 4, kOtherCol, kOtherRow}); }, nullptr},
        {"SetRowEx", [](ChangesUnderEdit& t) { t.grid->SetRowEx(kOtherRow); }, nullptr},
        {"AddRow", nullptr, [](TExStringGrid* g) { g->AddRow(); }, true},
        // Owners' handlers that write or move again inside the change's events.
        {"OnSelectCell writes the edited cell",
         [](ChangesUnderEdit& t) {
             // The handler clears itself first, so it runs only once: its own write cannot call it
             // again, and later rounds are not affected. Undo clears it as well in case the click
             // never called it.
             t.grid->OnSelectCell = [&t](TObject*, Integer, Integer, bool&) {
                 t.grid->OnSelectCell = nullptr;
                 t.grid->SetCells(kEditCol, kEditRow, "event");
             };
             keys::Click(t.grid, t.Centre(kOtherCol, kOtherRow));
         },
         [](TExStringGrid* g) { g->SetCells(kEditCol, kEditRow, "event"); }, false, nullptr,
         [](TExStringGrid* g) { g->OnSelectCell = nullptr; }},
        {"OnSelectCell moves on",
         [](ChangesUnderEdit& t) {
             t.grid->OnSelectCell = [&t](TObject*, Integer, Integer, bool&) {
                 t.grid->OnSelectCell = nullptr;
                 t.grid->FocusCell(4, 6);
             };
             keys::Click(t.grid, t.Centre(kOtherCol, kOtherRow));
         },
         nullptr, false, nullptr, [](TExStringGrid* g) { g->OnSelectCell = nullptr; }},
        // (Told of the special editors' edits; the text editor's are told
        // through OnEditCellDone.)
        {"OnEditingDone writes the edited cell",
         [](ChangesUnderEdit& t) {
             // The flag is reset for each round. The expectation holds that only the special
             // editors report through OnEditingDone, and the twin's write is replayed only when
             // the handler ran.
             t.told = false;
             t.grid->OnEditingDone = [&t](TObject*) {
                 t.grid->OnEditingDone = nullptr;
                 t.told = true;
                 t.grid->SetCells(kEditCol, kEditRow, "event");
             };
             t.grid->FocusCell(kOtherCol, kOtherRow);
             keys::Turn();
             EXPECT_EQ(t.told, t.kind != edNormal);
         },
         [this](TExStringGrid* g) {
             if (told)
                 g->SetCells(kEditCol, kEditRow, "event");
         },
         false, nullptr,
         [](TExStringGrid* g) { g->OnEditingDone = nullptr; }},
        {"OnEditingDone moves on",
         [](ChangesUnderEdit& t) {
             t.grid->OnEditingDone = [&t](TObject*) {
                 t.grid->OnEditingDone = nullptr;
                 t.grid->FocusCell(4, 6);
             };
             t.grid->FocusCell(kOtherCol, kOtherRow);
         },
         nullptr, false, nullptr, [](TExStringGrid* g) { g->OnEditingDone = nullptr; }},
        {"OnCellValidate moves on",
         [](ChangesUnderEdit& t) {
             t.grid->OnCellValidate = [&t](TObject*, Integer, Integer, QString&, bool&) {
                 t.grid->OnCellValidate = nullptr;
                 t.grid->FocusCell(4, 6);
             };
             keys::Click(t.grid, t.Centre(kOtherCol, kOtherRow));
         },
         nullptr, false, nullptr, [](TExStringGrid* g) { g->OnCellValidate = nullptr; }},
        // Typing writes the cell as it goes: a handler of that write moves on.
        {"OnSetEditText moves on",
         [](ChangesUnderEdit& t) {
             // Typing "x" writes the cell, and the handler of that write moves the current cell
             // away. The twin gets the committed text with "x" appended. The editor may also keep
             // the key, in which case the grid's own text is copied.
             t.grid->OnSetEditText = [&t](TObject*, Integer, Integer, const QString&) {
                 t.grid->OnSetEditText = nullptr;
                 t.grid->FocusCell(kOtherCol, kOtherRow);
             };
             keys::Type(QStringLiteral("x"));
         },
         [](TExStringGrid* g) { g->SetCells(kEditCol, kEditRow, g->Cells(kEditCol, kEditRow) + "x"); }, false, nullptr,
         [](TExStringGrid* g) { g->OnSetEditText = nullptr; }, true},
        {"ContractNode over the edited row", nullptr, [](TExStringGrid* g) { g->ContractNode(2); }, false,
         [](TExStringGrid* g) { g->AddNode(2, 3); }, [](TExStringGrid* g) { g->RemoveAllNodes(); }},
        {"RemoveSelectedRows", nullptr,
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->RemoveSelectedRows();
         }},
        {"HideSelectedRows", nullptr,
         [](TExStringGrid* g) {
             g->FocusCell(kEditCol, kEditRow);
             g->HideSelectedRows();
         },
         false, nullptr, [](TExStringGrid* g) { g->UnHideRowsAll(); }},
        {"OnEditCellDone writes the edited cell",
         [](ChangesUnderEdit& t) {
             t.grid->OnEditCellDone = [&t](TObject*, Integer, Integer) {
                 t.grid->OnEditCellDone = nullptr;
                 t.grid->SetCells(kEditCol, kEditRow, "event");
             };
             t.grid->FocusCell(kOtherCol, kOtherRow);
             keys::Turn();
         },
         [](TExStringGrid* g) { g->SetCells(kEditCol, kEditRow, "event"); }, false, nullptr,
         [](TExStringGrid* g) { g->OnEditCellDone = nullptr; }},
    };
    // The loops cover every kind, every change and both finish keys.
    for (const TKind& k : kinds)
        for (const TChange& ch : changes)
            for (const Word finish : {Word(VK_RETURN), Word(VK_ESCAPE)}) {
                SCOPED_TRACE(std::string(k.Name) + ", " + ch.Name + (finish == VK_RETURN ? ", Enter" : ", Escape"));
                kind = k.Kind;
                // What the edit commits, seen once with Enter.
                Fill(grid, QStringLiteral("c"));
                grid->SetCells(kEditCol, kEditRow, k.Start);
                OpenAndType(k);
                keys::Enter();
                keys::Turn();
                // If Enter does not close the edit, the committed value is unknown, so the whole
                // test stops here.
                ASSERT_FALSE(grid->InEditMode());
                const QString committed = grid->Cells(kEditCol, kEditRow);

                Fill(grid, QStringLiteral("c"));
                grid->SetCells(kEditCol, kEditRow, k.Start);
                if (ch.Before)
                    ch.Before(grid);
                OpenAndType(k);
                // A change without Op runs its Twin on the grid under edit.
                if (ch.Op)
                    ch.Op(*this);
                else
                    ch.Twin(grid);
                keys::Turn();
                // The edit counts as open only while edit mode stays on the edited cell. An editor
                // opened again on another cell does not count.
                const bool open = grid->InEditMode() && grid->Col() == kEditCol && grid->Row() == kEditRow;
                const bool taken = ch.EditorMayTake && open;
                if (!ch.StaysOpen && !taken) {
                    EXPECT_FALSE(open);
                }
                Finish(finish);

                Fill(twin, QStringLiteral("c"));
                // When the change leaves the edit open and Escape finishes, that cancel keeps the
                // start text, so the twin starts from it instead of the committed value.
                twin->SetCells(kEditCol, kEditRow, ch.StaysOpen && finish == VK_ESCAPE ? k.Start : committed);
                if (ch.Before)
                    ch.Before(twin);
                // A key the editor took is not replayed. The grid's result for the edited cell is
                // copied instead.
                if (ch.Twin && !taken)
                    ch.Twin(twin);
                if (taken)
                    twin->SetCells(kEditCol, kEditRow, grid->Cells(kEditCol, kEditRow));
                EXPECT_EQ(Differences(grid, twin), "");
                // Undo on both grids removes check boxes, nodes, handlers and hidden rows or
                // selections, so the next round starts bare.
                if (ch.Undo) {
                    ch.Undo(grid);
                    ch.Undo(twin);
                }
            }
}

// An editor whose list is down when its cell is written, by code or from
// inside an event (as an application's handler reloading its rows does,
// the event arriving while the list is down): the list closes with the
// edit and the grid has the keys.
TEST_F(ChangesUnderEdit, AnOpenListClosesWithTheEditAWriteEnds)
{
    // The same write is made once directly and once from a zero-delay timer that fires while the
    // list is down.
    for (const bool inEvent : {false, true}) {
        SCOPED_TRACE(inEvent ? "written inside an event" : "written by code");
        kind = edComboList;
        // This handler replaces the fixture's one for the rest of this test and gives the list its
        // two entries.
        grid->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
            grid->ClearComboString();
            grid->AddComboString(QStringLiteral("c2r3"));
            grid->AddComboString(QStringLiteral("L2"));
        };
        Fill(grid, QStringLiteral("c"));
        grid->SetFocus();
        grid->FocusCell(kEditCol, kEditRow);
        keys::Press(VK_F2);
        ASSERT_TRUE(grid->InEditMode());
        TWinControl* editor = Screen->ActiveControl();
        auto* combo = dynamic_cast<TCustomComboBox*>(editor);
        ASSERT_NE(combo, nullptr);
        // Writes every non-fixed cell back with its own GridCells text, the edited cell among
        // them, as a handler reloading rows would.
        auto reload = [this] {
            for (Integer r = 1; r < grid->RowCount(); ++r)
                for (Integer c = 1; c < grid->ColCount(); ++c)
                    grid->SetCells(c, r, grid->GridCells(c, r));
        };
        // Only the key's down is sent here. The up at the end completes the Alt+Down that opened
        // the list.
        keys::Down(VK_DOWN, ssAlt);
        ASSERT_TRUE(combo->DroppedDown());
        // The timer is tied to guard, so Qt drops the callback if guard is destroyed before the
        // event loop runs it.
        QObject guard;
        if (inEvent)
            QTimer::singleShot(0, &guard, reload);
        else
            reload();
        keys::Turn();
        // The list shown at the key's down and closed before the test's
        // window system activated it leaves the activation on the hidden
        // list, where a user's window system does not: the form is
        // activated again, as the user's next click on it would do.
        if (QApplication::activeWindow() != nullptr && !QApplication::activeWindow()->isVisible())
            TestInput::ActivateWindow(grid);
        keys::Up(VK_DOWN, ssAlt);
        keys::Turn();
        EXPECT_FALSE(grid->InEditMode());
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_FALSE(editor->Visible());
        EXPECT_EQ(Screen->ActiveControl(), grid);
        // Down moving the current cell to row 4 shows that the grid, and no leftover editor, took
        // the key.
        keys::Press(VK_DOWN);
        EXPECT_EQ(grid->Row(), kEditRow + 1);
    }
}

