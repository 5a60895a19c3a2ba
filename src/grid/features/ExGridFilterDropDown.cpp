// The filter dropdown: its settings and lists and the popup form; and the
// dropdown button of the grid's fixed cells.

#include "grid/features/ExGridFilterDropDown.h"

#include <algorithm>

#include "grid/ExGrid.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Menus.h"
#include "platform/Messages.h"

// ------------------------------------------------------------ settings

TFilterDropDown::TFilterDropDown()
    : FFont(std::make_unique<TFont>()), FGlyph(std::make_unique<TBitmap>()), FGlyphActive(std::make_unique<TBitmap>())
{
}

TFilterDropDown::~TFilterDropDown() = default;

void TFilterDropDown::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TFilterDropDown*>(Source);
    // A source of any other type is ignored without error.
    if (src == nullptr)
        return;
    Color = src->Color;
    ColumnWidth = src->ColumnWidth;
    // The font and glyphs are copied into this object's own instances, and OnChange is not raised
    // by Assign.
    FFont->Assign(src->FFont.get());
    Height = src->Height;
    Width = src->Width;
    FGlyph->Assign(src->FGlyph.get());
    FGlyphActive->Assign(src->FGlyphActive.get());
}

void TFilterDropDown::SetFont(const TFont* Value)
{
    // Unlike the glyph setters, this raises no OnChange.
    FFont->Assign(Value);
}

void TFilterDropDown::SetGlyph(const TBitmap* Value)
{
    FGlyph->Assign(Value);
    if (OnChange)
        OnChange(this);
}

void TFilterDropDown::SetGlyphActive(const TBitmap* Value)
{
    FGlyphActive->Assign(Value);
    if (OnChange)
        OnChange(this);
}

// ------------------------------------------------------------ lists

namespace {

// The list is closed: the grid's dropdown column goes back to none.
void CloseDropDown(TWinControl* List)
{
    List->SetVisible(false);
    // An owner that is not a TExStringGrid only hides the list.
    if (auto* grid = dynamic_cast<TExStringGrid*>(List->Owner()))
        grid->SetFilterCol(-1);
}

} // namespace

TDropList::TDropList(TComponent* AOwner) : TListBox(AOwner)
{
    // The list stays hidden with zero bounds until the grid places and shows it.
    SetVisible(false);
    SetBounds(0, 0, 0, 0);
}

void TDropList::KeyPress(QChar& Key)
{
    TListBox::KeyPress(Key);
    // Enter hides the list and reports the item but keeps the grid's filter column; Escape, in
    // KeyDown, goes through CloseDropDown and resets it.
    if (Key == QChar(13)) {
        SetVisible(false);
        if (OnSelect)
            OnSelect(this, ItemIndex());
    }
}

void TDropList::KeyDown(Word& Key, TShiftState Shift)
{
    TListBox::KeyDown(Key, Shift);
    if (Key == VK_RETURN) {
        Key = 0;
        SetVisible(false);
        if (OnSelect)
            OnSelect(this, ItemIndex());
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        CloseDropDown(this);
    }
}

void TDropList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TListBox::MouseUp(Button, Shift, X, Y);
    // A list already hidden by a key press ignores the release.
    if (!Visible())
        return;
    const Integer i = ItemAtPos({X, Y}, true);
    if (i >= 0 && i != ItemIndex())
        SetItemIndex(i);
    SetVisible(false);
    if (OnSelect)
        OnSelect(this, ItemIndex());
}

void TDropList::DoExit()
{
    TListBox::DoExit();
    // A list hidden by a selection keeps the filter column; only a list still open when focus
    // leaves resets it.
    if (Visible())
        CloseDropDown(this);
}

TDropCheckList::TDropCheckList(TComponent* AOwner) : TCheckListBox(AOwner)
{
    SetVisible(false);
    SetBounds(0, 0, 0, 0);
    OnClickCheck = [this](TObject*) {
        // Each check click reports OnSelect with -1 and leaves the list open; Enter and Escape
        // both close it through CloseDropDown.
        if (OnSelect)
            OnSelect(this, -1);
    };
}

void TDropCheckList::KeyDown(Word& Key, TShiftState Shift)
{
    TCheckListBox::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE || Key == VK_RETURN) {
        Key = 0;
        CloseDropDown(this);
    }
}

void TDropCheckList::DoExit()
{
    TCheckListBox::DoExit();
    if (Visible())
        CloseDropDown(this);
}

TNoActiveForm::TNoActiveForm(TComponent* AOwner) : TForm(AOwner)
{
    // A borderless form that stays on top and is set not to take activation.
    SetBorderStyle(bsNone);
    SetNoActivate(true);
    SetStayOnTop(true);
}

// ------------------------------------------------------------ fixed dropdown button

bool TExStringGrid::CanShowFixedDropDown(Integer ACol)
{
    // Showing is allowed unless a handler clears allow.
    bool allow = true;
    if (OnCanShowFixedDropDown)
        OnCanShowFixedDropDown(this, ACol, allow);
    return allow;
}

bool TExStringGrid::FixedDropDownPress(Integer ACol, Integer ARow, Integer X)
{
    const TRect r = CellRect(ACol, ARow);
    // The hit zone is strictly between 16 pixels and m pixels from the right edge. For example,
    // with Right 100 and column sizing on, X from 85 to 97 hits.
    const Integer m = (Options() & goColSizing) != 0 ? 2 : 0;
    if (!(r.Right - 16 < X && X < r.Right - m && IsHoverFixedCell(ACol, ARow) && FControlLook->FixedDropDownButton))
        return false;
    // FDropDownDown is set even when the call then returns false for lack of a menu and handler.
    FDropDownDown = true;
    bool keep = false;
    if (FFixedDropDownMenu == nullptr && !OnFixedDropDownClick)
        return false;
    FNoMouseLeave = true;
    TPopupMenu* menu = FFixedDropDownMenu;
    if (menu != nullptr)
        menu->SetTag(ACol);
    if (OnFixedDropDownClick)
        OnFixedDropDownClick(this, ACol, ARow, menu, keep);
    if (menu != nullptr) {
        FMouseDownMove = false;
        // The hover fields are set before Popup and cleared after it, each time followed by a
        // repaint of the fixed cell.
        FHoverFixedX = ACol;
        FHoverFixedY = ARow;
        RepaintCell(ACol, ARow);
        // The menu opens at the cell's bottom edge, 16 pixels left of its right edge, in screen
        // coordinates.
        const TPoint p = ClientToScreen({r.Right - 16, r.Bottom});
        menu->Popup(p.X, p.Y);
        FHoverFixedX = -1;
        FHoverFixedY = -1;
        RepaintCell(ACol, ARow);
    }
    // FNoMouseLeave stays true during the call and afterwards keeps the handler's keep choice.
    FNoMouseLeave = keep;
    return true;
}
