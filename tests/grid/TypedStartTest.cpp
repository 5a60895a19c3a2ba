// A character typed on a cell starts its edit, whatever the script it
// belongs to: every editor kind takes the whole character, in place of the
// cell's text as a Latin-1 one does, and what follows is typed after it.
// The keys go to the focused control as a user's do, down and up.
#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/ExUtil.h"
#include "grid/editors/EditLink.h"
#include "grid/editors/ExRichEdit.h"
#include "grid/editors/GridDropDownEditors.h"
#include "grid/editors/GridSpecialEditors.h"
#include "platform/Form.h"
#include "platform/Locale.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Keys.h"
#include "KindCellGrid.h"
#include "PlainEditLink.h"
#include "QtPrint.h"

namespace {

// A shown form whose focused grid has cell (1, 1) of the kind under test.
// The list editors offer a word of every script; what the application's
// OnKeyPress hears is kept.
struct TypedStart : ::testing::Test {
    TForm* form = nullptr;
    TExStringGrid* grid = nullptr;
    TEditorType kind = edNormal;
    std::vector<QChar> heard;
    void SetUp() override
    {
        grid = MakeKindCellGrid(form, kind);
        grid->SetDefaultRowHeight(24);
        grid->OnGetEditorProp = [this](TObject*, Integer, Integer, TEditLink*) {
            QStringList items{QStringLiteral("Alpha")};
            for (const keys::TScriptWord& w : keys::EveryScript())
                items << w.Word;
            switch (kind) {
            case edComboEdit:
            case edComboList:
                grid->ClearComboString();
                for (const QString& t : items)
                    grid->AddComboString(t);
                break;
            case edUnitEditBtn:
            case edNumericUnitEditBtn:
            case edFloatUnitEditBtn:
                grid->BtnUnitEdit()->Units()->Clear();
                grid->BtnUnitEdit()->Units()->Add(QStringLiteral("kW"));
                break;
            case edSpinEdit: grid->SpinEdit()->SetMaxValue(1000); break;
            case edDetailDropDown:
                if (grid->DetailPickerDropDown()->Items()->Count() == 0)
                    for (const QString& t : items)
                        grid->DetailPickerDropDown()->Items()->Add()->SetCaption(t);
                break;
            default: break;
            }
        };
        grid->OnGetEditMask = [this](TObject*, Integer, Integer, QString& Value) {
            if (kind == edMaskEditBtn)
                Value = QStringLiteral("000;1;_");
        };
        grid->OnKeyPress = [this](TObject*, QChar& Key) { heard.push_back(Key); };
        grid->SetEditLink(new TPlainEditLink(form));
        form->Show();
        TestInput::ActivateWindow(grid);
        grid->SetFocus();
        keys::Turn();
    }
    void TearDown() override
    {
        delete form;
        FormatSettings() = TFormatSettings::Invariant();
    }
    TPoint Center(Integer c, Integer r) const
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    // The text a cell shows: a rich-text cell's without its formats.
    QString Shown()
    {
        if (kind != edRichEdit)
            return grid->Cells(1, 1);
        grid->CellToRich(1, 1, grid->RichEdit());
        return grid->RichEdit()->Text();
    }
    // Types Typed on cell (1, 1) holding Before, with the grid focused, and
    // ends the edit as the kind ends it: what the cell then holds.
    QString TypeOn(const QString& Before, const QString& Typed)
    {
        grid->SetCells(1, 1, Before);
        grid->FocusCell(1, 1);
        grid->SetFocus();
        keys::Turn();
        heard.clear();
        keys::Type(Typed);
        EXPECT_TRUE(grid->InEditMode());
        if (kind == edRichEdit)
            keys::Click(grid, Center(2, 2));  // Enter is a line of its own there
        else if (kind == edButton)
            keys::Press(VK_DOWN);  // the push button clicks on Enter
        else
            keys::Enter();
        keys::Turn();
        // (A kind whose value the word is not may refuse it and stay open.)
        const bool left = !grid->InEditMode();
        grid->HideInplaceEdit();
        return left ? Shown() : QStringLiteral("<refused> ") + Shown();
    }
};

// The word with its first character (one or two units) in Latin-1 instead.
QString WithLatinStart(const QString& Word)
{
    const qsizetype first = Word.front().isHighSurrogate() ? 2 : 1;
    return QStringLiteral("é") + Word.mid(first);
}

} // namespace

// Every editor kind, each word of every script typed on a cell that holds a
// text: the first character starts the edit and is part of what the cell
// then holds, the application hears it, and the rest follows it. Kinds that
// take text hold the word; the others do with it what they do with a Latin-1
// letter in its place.
TEST_F(TypedStart, EveryKindStartsWithTheWholeCharacterOfEveryScript)
{
    const auto same = [](const QString& w) { return w; };
    // The kinds that take the word as text, and what they make of it.
    const std::map<TEditorType, std::function<QString(const QString&)>> takes = {
        {edNormal, same},
        {edPassword, same},
        {edCapital, [](const QString& w) { return w.toUpper(); }},
        {edUpperCase, [](const QString& w) { return w.toUpper(); }},
        {edLowerCase, [](const QString& w) { return w.toLower(); }},
        {edMixedCase, [](const QString& w) { return ToMixedCase(w); }},
        {edComboEdit, same},
        {edComboList, same},  // the item the word starts
        {edEditBtn, same},
        {edUnitEditBtn, [](const QString& w) { return w + QStringLiteral("kW"); }},
        {edRichEdit, same},
        {edCustom, same},
        {edMemoDropDown, same},
        {edDetailDropDown, same},
        {edGridDropDown, same},
        {edExGridDropDown, same},
    };
    // Digits after the word, for the kinds that take numbers.
    const std::map<TEditorType, QString> tails = {
        {edNumeric, "42"},          {edPositiveNumeric, "42"},    {edFloat, "42"},
        {edPositiveFloat, "42"},    {edSpinEdit, "42"},           {edFloatSpinEdit, "42"},
        {edNumericEditBtn, "42"},   {edFloatEditBtn, "42"},       {edMaskEditBtn, "42"},
        {edCalculatorDropDown, "42"}, {edTrackbarDropDown, "4"},  {edNumericUnitEditBtn, "42"},
        {edFloatUnitEditBtn, "42"},
    };
    // Kinds that open no editor, and the pickers of colours and images,
    // which take no typing.
    const std::vector<TEditorType> none = {edNone, edDataCheckBox, edColorPickerDropDown, edImagePickerDropDown};
    for (int k = edNormal; k <= edMaskEditBtn; ++k) {
        kind = TEditorType(k);
        if (std::find(none.begin(), none.end(), kind) != none.end())
            continue;
        const auto tail = tails.find(kind);
        const QString digits = tail != tails.end() ? tail->second : QString();
        const QString before = kind == edUnitEditBtn          ? QStringLiteral("5kW")
                               : kind == edTimePickerDropDown ? QStringLiteral("10:15:00")
                                                              : QStringLiteral("Alpha");
        for (const keys::TScriptWord& w : keys::EveryScript()) {
            SCOPED_TRACE(testing::Message() << "kind " << k << ", " << w.Script);
            const QString got = TypeOn(before, w.Word + digits);
            ASSERT_FALSE(heard.empty());
            EXPECT_EQ(heard.front(), w.Word.front());
            if (const auto t = takes.find(kind); t != takes.end()) {
                EXPECT_EQ(got, t->second(w.Word));
            } else {
                // Over the text again: as a Latin-1 letter in its place does.
                const QString latin = TypeOn(before, WithLatinStart(w.Word) + digits);
                EXPECT_EQ(got, latin);
            }
        }
    }
}

// The dropdown editors keep a character outside the Basic Multilingual Plane
// whole, typed into the open editor: Backspace and the caret keys take it
// as one.
TEST_F(TypedStart, DropdownEditorsKeepACharacterBeyondTheBasicPlaneWhole)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (TEditorType k : {edMemoDropDown, edDetailDropDown}) {
        SCOPED_TRACE(k);
        kind = k;
        grid->SetCells(1, 1, QStringLiteral("ab"));
        grid->FocusCell(1, 1);
        keys::Enter();
        ASSERT_TRUE(grid->InEditMode());
        keys::Press(VK_END);
        keys::Type(smile + smile);
        keys::Press(VK_BACK);
        keys::Press(VK_LEFT);
        keys::Press(VK_RIGHT);
        keys::Type(QStringLiteral("c"));
        keys::Enter();
        keys::Turn();
        EXPECT_FALSE(grid->InEditMode());
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("ab") + smile + QStringLiteral("c"));
    }
}

// A digit typed on a date or time cell goes into the first field of the
// picker's format, whatever the kind and wherever the edit before left the
// picker.
TEST_F(TypedStart, ADigitStartsEveryDateAndTimePickerInItsFirstField)
{
    TFormatSettings& f = FormatSettings();
    f.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    f.DateSeparator = u'/';
    f.LongTimeFormat = QStringLiteral("hh:nn:ss");
    f.ShortTimeFormat = QStringLiteral("hh:nn");
    f.TimeSeparator = u':';
    const TDateTime value = EncodeDate(2024, 3, 19) + EncodeTime(20, 15, 30, 0);
    // The first field is the day or the hour: the digit 1 makes it 1.
    const struct {
        const char* name;
        TEditorType kind;
        QString format;
        TDateTime typed;
    } pickers[] = {
        {"date", edDateEdit, f.ShortDateFormat, EncodeDate(2024, 3, 1)},
        {"date-up-down", edDateEditUpDown, f.ShortDateFormat, EncodeDate(2024, 3, 1)},
        {"time", edTimeEdit, f.LongTimeFormat, EncodeTime(1, 15, 30, 0)},
        {"date-and-time", edDateTimeEdit, f.ShortDateFormat + " " + f.ShortTimeFormat,
         EncodeDate(2024, 3, 1) + EncodeTime(20, 15, 0, 0)},
    };
    for (const auto& p : pickers)
        for (int right : {0, 2}) {
            SCOPED_TRACE(testing::Message() << p.name << ", left in field " << right);
            kind = p.kind;
            grid->SetCells(1, 1, FormatDateTime(p.format, value));
            grid->FocusCell(1, 1);
            // An edit before, left with Escape in another field.
            keys::Enter();
            ASSERT_TRUE(grid->InEditMode());
            for (int i = 0; i < right; ++i)
                keys::Press(VK_RIGHT);
            keys::Press(VK_ESCAPE);
            keys::Turn();
            ASSERT_FALSE(grid->InEditMode());
            keys::Type(QStringLiteral("1"));
            ASSERT_TRUE(grid->InEditMode());
            keys::Enter();
            keys::Turn();
            grid->HideInplaceEdit();
            EXPECT_EQ(grid->Cells(1, 1), FormatDateTime(p.format, p.typed));
        }
}
