// An edit is open, with a value typed, when the current cell moves to
// another cell or a cell is written: by code (FocusCell, Selection, Find
// with go-to, a clear, a load, a paste, numbering, a text set) or by the
// user elsewhere (a right click, text dropped from another program). Each
// ends the edit first, the typed value kept in the cell it was typed in;
// the keys that follow (Enter or Escape, into whatever has the focus)
// write into no cell. Every cell is compared with a second grid where the
// edit was committed before the same change.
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

constexpr Integer kCols = 5, kRows = 7;
constexpr Integer kEditCol = 2, kEditRow = 3;  // the cell under edit
constexpr Integer kOtherCol = 3, kOtherRow = 5;

void Fill(TExStringGrid* G, const QString& Prefix)
{
    G->SetColCount(kCols);
    G->SetRowCount(kRows);
    for (Integer c = 0; c < kCols; ++c)
        for (Integer r = 0; r < kRows; ++r)
            G->SetCells(c, r, QStringLiteral("%1%2r%3").arg(Prefix).arg(c).arg(r));
}

struct TKind {
    const char* Name;
    TEditorType Kind;
    QString Start;  // the edited cell's text before the edit
    QString Typed;  // typed on it (nothing: opened with F2)
};

struct TChange {
    const char* Name;
    std::function<void(struct ChangesUnderEdit&)> Op;    // on the grid under edit
    std::function<void(TExStringGrid*)> Twin;            // the same on the committed twin
    bool StaysOpen = false;                              // the change does not reach the edit
};

struct ChangesUnderEdit : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    std::unique_ptr<TForm> twinForm;
    TExStringGrid* twin = nullptr;
    TEditorType kind = edNormal;
    QTemporaryDir dir;
    QString csv, bin, file;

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
        grid->MouseActions()->SetSelectOnRightClick(true);
        grid->OnRightClickCell = [](TObject*, Integer, Integer) {};
        grid->DragDropSettings()->SetOleDropTarget(true);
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
        form->Show();
        TestInput::ActivateWindow(grid);
        keys::Turn();
    }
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
        {"detail", edDetailDropDown, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"grid dropdown", edGridDropDown, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"multi-column grid dropdown", edExGridDropDown, QStringLiteral("c2r3"), QStringLiteral("Alpha")},
        {"colour picker", edColorPickerDropDown, QStringLiteral("c2r3"), QString()},
    };
    const QString block = QStringLiteral("A\tB\r\nC\tD");
    const TChange changes[] = {
        // The current cell moved by code and by the user.
        {"FocusCell", [](ChangesUnderEdit& t) { t.grid->FocusCell(kOtherCol, kOtherRow); }, nullptr},
        {"Selection", [](ChangesUnderEdit& t) { t.grid->SetSelection({1, 4, kOtherCol, kOtherRow}); }, nullptr},
        {"Col", [](ChangesUnderEdit& t) { t.grid->SetCol(kOtherCol); }, nullptr},
        {"Row", [](ChangesUnderEdit& t) { t.grid->SetRow(kOtherRow); }, nullptr},
        {"GotoCell", [](ChangesUnderEdit& t) { t.grid->GotoCell(kOtherCol, kOtherRow); }, nullptr},
        {"MoveToCell", [](ChangesUnderEdit& t) { t.grid->MoveToCell(kOtherCol, kOtherRow); }, nullptr},
        {"EditCell of another cell", [](ChangesUnderEdit& t) { t.grid->EditCell(kOtherCol, kOtherRow); }, nullptr},
        {"HideSelection", [](ChangesUnderEdit& t) { t.grid->HideSelection(); }, nullptr},
        {"Find with go-to",
         [](ChangesUnderEdit& t) {
             const TPoint at = t.grid->Find({-1, -1}, QStringLiteral("c3r5"), FindParam(fnAutoGoto));
             EXPECT_EQ(at, TPoint(kOtherCol, kOtherRow));
         },
         nullptr},
        {"a right click on another cell",
         [](ChangesUnderEdit& t) { keys::Click(t.grid, t.Centre(kOtherCol, kOtherRow), mbRight); }, nullptr},
        {"text dropped on another cell", [](ChangesUnderEdit& t) { t.Drop(kOtherCol, kOtherRow, "DROP"); },
         [](TExStringGrid* g) {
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
    };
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
                ASSERT_FALSE(grid->InEditMode());
                const QString committed = grid->Cells(kEditCol, kEditRow);

                Fill(grid, QStringLiteral("c"));
                grid->SetCells(kEditCol, kEditRow, k.Start);
                OpenAndType(k);
                if (ch.Op)
                    ch.Op(*this);
                else
                    ch.Twin(grid);
                keys::Turn();
                if (!ch.StaysOpen) {
                    EXPECT_FALSE(grid->InEditMode() && grid->Col() == kEditCol && grid->Row() == kEditRow);
                }
                Finish(finish);

                Fill(twin, QStringLiteral("c"));
                twin->SetCells(kEditCol, kEditRow,
                               ch.StaysOpen && finish == VK_ESCAPE ? k.Start : committed);
                if (ch.Twin)
                    ch.Twin(twin);
                EXPECT_EQ(Differences(grid, twin), "");
            }
}

// An editor whose list is down when its cell is written, by code or from
// inside an event (as an application's handler reloading its rows does,
// the event arriving while the list is down): the list closes with the
// edit and the grid has the keys.
TEST_F(ChangesUnderEdit, AnOpenListClosesWithTheEditAWriteEnds)
{
    for (const bool inEvent : {false, true}) {
        SCOPED_TRACE(inEvent ? "written inside an event" : "written by code");
        kind = edComboList;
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
        auto reload = [this] {
            for (Integer r = 1; r < grid->RowCount(); ++r)
                for (Integer c = 1; c < grid->ColCount(); ++c)
                    grid->SetCells(c, r, grid->GridCells(c, r));
        };
        keys::Down(VK_DOWN, ssAlt);
        ASSERT_TRUE(combo->DroppedDown());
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
        keys::Press(VK_DOWN);
        EXPECT_EQ(grid->Row(), kEditRow + 1);
    }
}

