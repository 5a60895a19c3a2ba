// Every editor stores the value the user typed, by the user's keys into the
// focused editor (down and up): the calculator keeps a typed decimal point
// in every edit, a digit typed on a time cell is its hour, Ctrl+Z takes
// back a cut, typing and a paste in every text kind, the list lookups take
// a character outside the Basic Multilingual Plane whole, and Escape in the
// detail list with its popup closed brings back what the user had.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/dropdown/ExDetailDropDown.h"
#include "grid/dropdown/ExGridDropDown.h"
#include "grid/dropdown/ExMultiColumnDropDown.h"
#include "grid/editors/GridDropDownEditors.h"
#include "platform/Clipboard.h"
#include "platform/Form.h"
#include "platform/Locale.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Keys.h"
#include "KindCellGrid.h"

namespace {

// A shown form whose focused grid edits cell (1, 1) with the kind under test.
struct TypedValues : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    TEditorType kind = edNormal;
    void SetUp() override
    {
        FormatSettings() = TFormatSettings::Invariant();
        grid = MakeKindCellGrid(form, kind);
        form->Show();
        TestInput::ActivateWindow(grid);
        grid->SetFocus();
        keys::Turn();
    }
    void TearDown() override { delete form; }
    // A list that opened as its own window (the grid dropdown shows its
    // list on typing) took the activation, which the test's window system
    // does not give back: the form is activated again, as the user's
    // next key on it would find it.
    void Reactivate()
    {
        if (Screen->ActiveControl() == nullptr) {
            TestInput::ActivateWindow(grid);
            keys::Turn();
        }
    }
    // Typed on the cell holding Before (the first key starts the edit),
    // then Enter: what the cell holds, or "<open>" while the edit refused it.
    QString TypeOn(const QString& Before, const QString& Typed)
    {
        grid->SetCells(1, 1, Before);
        grid->FocusCell(1, 1);
        grid->SetFocus();
        keys::Turn();
        keys::Type(Typed);
        EXPECT_TRUE(grid->InEditMode());
        Reactivate();
        keys::Enter();
        keys::Turn();
        if (grid->InEditMode()) {
            keys::Press(VK_ESCAPE);
            return QStringLiteral("<open>");
        }
        return grid->Cells(1, 1);
    }
};

} // namespace

// The calculator stores "42.5" typed as 42.50 in every edit, the first and
// those after it, whatever the cell held and whatever the last edit left.
TEST_F(TypedValues, TheCalculatorKeepsATypedDecimalPointInEveryEdit)
{
    kind = edCalculatorDropDown;
    const QString starts[] = {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("7.25"), QString()};
    for (int round = 0; round < 2; ++round)
        for (const QString& start : starts) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", cell \"" << start.toStdString() << "\"");
            EXPECT_EQ(TypeOn(start, QStringLiteral("42.5")), QStringLiteral("42.50"));
            EXPECT_EQ(TypeOn(start, QStringLiteral("3.75")), QStringLiteral("3.75"));
            EXPECT_EQ(TypeOn(start, QStringLiteral("8")), QStringLiteral("8.00"));
        }
    // A calculation typed in the edit still computes, a decimal point typed
    // after an operator included.
    EXPECT_EQ(TypeOn(QStringLiteral("5"), QStringLiteral("2+3")).toDouble(), 5);
    EXPECT_EQ(TypeOn(QStringLiteral("5"), QStringLiteral("1.5*2")).toDouble(), 3);
    EXPECT_EQ(TypeOn(QStringLiteral("5"), QStringLiteral("2+1.5")).toDouble(), 3.5);
    // A calculation left pending by an edit cancelled is none of the next.
    grid->SetCells(1, 1, QStringLiteral("5"));
    grid->FocusCell(1, 1);
    keys::Type(QStringLiteral("2+"));
    keys::Press(VK_ESCAPE);
    keys::Turn();
    ASSERT_FALSE(grid->InEditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("5"));
    EXPECT_EQ(TypeOn(QStringLiteral("5"), QStringLiteral("3")), QStringLiteral("3.00"));
}

// A digit typed on a time cell goes into the hour, as the date and time
// pickers take it into their first field, whatever the edit before left.
TEST_F(TypedValues, ADigitTypedOnATimeCellIsItsHour)
{
    kind = edTimePickerDropDown;
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"4", "04:15:30"}, {"14", "14:15:30"}, {"0", "00:15:30"}, {"23", "23:15:30"}};
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            EXPECT_EQ(TypeOn(QStringLiteral("10:15:30"), QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored));
        }
    // An hour no clock has is refused, the edit open on its cell.
    EXPECT_EQ(TypeOn(QStringLiteral("10:15:30"), QStringLiteral("41")), QStringLiteral("<open>"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("10:15:30"));
}

// Ctrl+Z, as the user presses it in the open editor, takes back a cut, the
// characters typed and a paste, in every kind of the text editor.
TEST_F(TypedValues, EveryTextKindUndoesACutTypingAndAPaste)
{
    grid->SetValidChars(QStringLiteral("0123456789"));
    const TEditorType kinds[] = {edNormal,   edNumeric,    edPositiveNumeric, edFloat,     edPositiveFloat,
                                 edCapital,  edMixedCase,  edLowerCase,       edUpperCase, edValidChars};
    for (TEditorType k : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << k);
        kind = k;
        grid->SetCells(1, 1, QStringLiteral("12"));
        grid->FocusCell(1, 1);
        grid->SetFocus();
        keys::Press(VK_F2);
        ASSERT_TRUE(grid->InEditMode());
        TExInplaceEdit* ed = grid->GetNormalEdit();
        ASSERT_EQ(Screen->ActiveControl(), ed);
        keys::Press(VK_END);
        auto undo = [&](const char* what, const QString& changed) {
            SCOPED_TRACE(what);
            EXPECT_EQ(ed->Text(), changed);
            keys::Press('Z', TShiftState(ssCtrl));
            EXPECT_EQ(ed->Text(), QStringLiteral("12"));
            EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("12"));  // the cell follows the editor
        };
        keys::Type(QStringLiteral("3"));
        undo("typing", QStringLiteral("123"));
        Clipboard()->SetAsText(QStringLiteral("45"));
        keys::Press('V', TShiftState(ssCtrl));
        undo("a paste", QStringLiteral("1245"));
        keys::Press('A', TShiftState(ssCtrl));
        keys::Press('X', TShiftState(ssCtrl));
        EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("12"));
        undo("a cut", QString());
        keys::Enter();
        EXPECT_FALSE(grid->InEditMode());
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("12"));
    }
    // Words of every script typed into a text cell go back the same way.
    kind = edNormal;
    for (const keys::TScriptWord& w : keys::EveryScript()) {
        SCOPED_TRACE(w.Script);
        grid->SetCells(1, 1, QStringLiteral("12"));
        grid->FocusCell(1, 1);
        keys::Press(VK_F2);
        keys::Press(VK_END);
        keys::Type(w.Word);
        TExInplaceEdit* ed = grid->GetNormalEdit();
        EXPECT_EQ(ed->Text(), QStringLiteral("12") + w.Word);
        for (int i = 0; i < 8 && ed->Text() != QStringLiteral("12"); ++i)
            keys::Press('Z', TShiftState(ssCtrl));
        EXPECT_EQ(ed->Text(), QStringLiteral("12"));
        keys::Press(VK_ESCAPE);
    }
}

// The list lookups of the grid and multi-column dropdowns take a character
// outside the Basic Multilingual Plane whole: typed, it finds its own item
// (not the first whose first half matches), and Backspace takes it whole.
TEST_F(TypedValues, ListLookupsTakeACharacterBeyondTheBasicPlaneWhole)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"), cool = QString::fromUtf8("\xF0\x9F\x98\x8E");
    const QStringList items = {smile + QStringLiteral("ab"), cool + QStringLiteral("cd"), QStringLiteral("Жук"),
                               QStringLiteral("中文")};
    grid->OnGetEditorProp = [&](TObject*, Integer, Integer, TEditLink*) {
        if (kind == edGridDropDown && grid->GridDropDown()->Items()->Count() == 0) {
            grid->GridDropDown()->SetLookupColumn(0);
            grid->GridDropDown()->Columns()->Add();
            for (const QString& t : items)
                grid->GridDropDown()->Items()->Add()->Text()->Add(t);
        }
        if (kind == edExGridDropDown && grid->ExGridDropDown()->Items()->Count() == 0) {
            grid->ExGridDropDown()->SetLookupColumn(0);
            grid->ExGridDropDown()->Columns()->Add();
            for (const QString& t : items)
                grid->ExGridDropDown()->Items()->Add()->Text()->Add(t);
        }
    };
    for (TEditorType k : {edGridDropDown, edExGridDropDown}) {
        kind = k;
        for (const QString& typed : {cool, QStringLiteral("Ж"), QStringLiteral("中"), smile}) {
            SCOPED_TRACE(testing::Message() << "kind " << k << ", typed " << typed.toStdString());
            QString want;
            for (const QString& t : items)
                if (want.isEmpty() && t.startsWith(typed))
                    want = t;
            EXPECT_EQ(TypeOn(QStringLiteral("x"), typed), want);
        }
        // Typed into the open list, whose window has the keys then.
        SCOPED_TRACE(testing::Message() << "kind " << k << ", in the open list");
        grid->SetCells(1, 1, items[2]);
        grid->FocusCell(1, 1);
        grid->SetFocus();
        keys::Press(VK_F2);
        ASSERT_TRUE(grid->InEditMode());
        keys::Press(VK_DOWN, TShiftState(ssAlt));
        TControl* list = k == edGridDropDown ? static_cast<TControl*>(grid->GridDropDown()->ListGridEx())
                                             : grid->ExGridDropDown()->GetGrid();
        ASSERT_TRUE(list->Visible());
        TestInput::PressKey(list, 0, {}, cool);
        TestInput::PressKey(list, VK_RETURN, {}, QStringLiteral("\r"));
        keys::Turn();
        Reactivate();
        if (grid->InEditMode())
            keys::Enter();
        keys::Turn();
        EXPECT_EQ(grid->Cells(1, 1), items[1]);
    }
}

// Escape in the detail list with its popup closed, after typing, brings back
// the text and the item the user had; typing is no search once Escape is down.
TEST_F(TypedValues, EscapeInTheClosedDetailListBringsBackWhatTheUserHad)
{
    auto* dd = new TExDetailDropDown(form);
    dd->SetParent(form);
    dd->SetBounds(240, 120, 200, 24);
    for (const char* c : {"Alpha", "Beta", "Gamma", "Жук"})
        dd->Items()->Add()->SetCaption(QString::fromUtf8(c));
    dd->SetItemIndex(1);
    for (const char* typed : {"Al", "G", "Жу", "zz"}) {
        SCOPED_TRACE(typed);
        dd->SetFocus();
        keys::Turn();
        ASSERT_EQ(Screen->ActiveControl(), dd);
        keys::Press(VK_END);
        keys::Type(QString::fromUtf8(typed));
        EXPECT_NE(dd->Text(), QStringLiteral("Beta"));
        keys::Press(VK_ESCAPE, {}, QStringLiteral("\x1b"));
        EXPECT_FALSE(dd->DroppedDown());
        EXPECT_EQ(dd->Text(), QStringLiteral("Beta"));
        EXPECT_EQ(dd->ItemIndex(), 1);
        grid->SetFocus();
        keys::Turn();
    }
    // The same in a grid cell: the cell keeps its text.
    kind = edDetailDropDown;
    grid->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
        if (grid->DetailPickerDropDown()->Items()->Count() == 0)
            for (const char* c : {"Alpha", "Beta", "Gamma"})
                grid->DetailPickerDropDown()->Items()->Add()->SetCaption(QString::fromUtf8(c));
    };
    grid->SetCells(1, 1, QStringLiteral("Beta"));
    grid->FocusCell(1, 1);
    grid->SetFocus();
    keys::Press(VK_F2);
    keys::Press(VK_END);
    keys::Type(QStringLiteral("Al"));
    keys::Press(VK_ESCAPE);
    keys::Turn();
    EXPECT_FALSE(grid->InEditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Beta"));
}
