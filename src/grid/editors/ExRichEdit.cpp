// TExRichEdit: the grid's rich edit, which edits rich-text cells and
// measures and renders them.

#include "grid/editors/ExRichEdit.h"

#include "grid/ExGrid.h"
#include "grid/ExGridEditors.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

// Adapts the rich edit control to serve the grid as a rich-text cell editor. The three offset
// setters each pair with a test that checks the same exact value, so only an offset set by one of
// them is recognised. KeyDown applies only to the grid's in-place rich editor: Escape cancels the
// edit, and Tab or a one-line Up/Down passes the key back to the grid. Dispatch asks for Tab, ends
// the edit when focus returns to the grid, and routes resize requests to ResizeRequest.
// ResizeRequest records the size asked of the grid's FRichEdit and grows the current row while
// typing.
TExRichEdit::TExRichEdit(TExStringGrid* AGrid) : TRichEdit(AGrid), FGrid(AGrid) {}

void TExRichEdit::SelNormal()
{
    SelAttributes()->SetOffset(0);
}

void TExRichEdit::SelSubscript()
{
    SelAttributes()->SetOffset(-40);
}

void TExRichEdit::SelSuperscript()
{
    SelAttributes()->SetOffset(40);
}

bool TExRichEdit::IsSelNormal()
{
    return SelAttributes()->Offset() == 0;
}

bool TExRichEdit::IsSelSubscript()
{
    // The tests compare exactly, so any offset other than the three set here makes all three tests
    // false.
    return SelAttributes()->Offset() == -40;
}

bool TExRichEdit::IsSelSuperscript()
{
    return SelAttributes()->Offset() == 40;
}

void TExRichEdit::KeyDown(Word& Key, TShiftState Shift)
{
    TRichEdit::KeyDown(Key, Shift);
    // The base handler has already run here, so it is Key as that handler left it that is tested
    // below.
    if (FGrid == nullptr || this != FGrid->FInplaceRichEdit)
        return;
    // Escape cancels: the cell keeps the text it had before the edit.
    if (Key == VK_ESCAPE && FGrid->EditMode) {
        Key = 0;
        FGrid->FCancelEdit = true;
        // FCancelEdit stays true only for the duration of this hide and is cleared right after it,
        // so a later hide commits as usual.
        FGrid->HideInplaceEdit();
        FGrid->FCancelEdit = false;
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        return;
    }
    if (Key == VK_TAB && (FGrid->Options() & goTabs) != 0) {
        // Key is copied before being zeroed so the rich edit drops it while the grid still gets
        // the real key; ShowInplaceEdit then opens the editor on the cell the Tab moved to.
        Word tab = Key;
        Key = 0;
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        FGrid->KeyDown(tab, Shift);
        FGrid->ShowInplaceEdit();
        return;
    }
    // A one-line cell lets Up and Down move to the next row.
    if ((Key == VK_UP || Key == VK_DOWN) && !FGrid->WordWrap() && !FGrid->Multilinecells()) {
        Word move = Key;
        Key = 0;
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        FGrid->KeyDown(move, Shift);
    }
}

void TExRichEdit::ResizeRequest(const TRect& Requested)
{
    if (FGrid == nullptr || FGrid->IsDesigning())
        return;
    if (this == FGrid->FRichEdit) {
        FReqWidth = Requested.Width();
        FReqHeight = Requested.Height();
    }
    // The row grows only for the in-place editor, only when SizeWhileTyping has a height set, and
    // only while FLocked is false.
    if (this != FGrid->FInplaceRichEdit || !FGrid->SizeWhileTyping()->Height() || FLocked)
        return;
    // The row grows with the lines typed, as far as the grid's bottom.
    const Integer h = Requested.Height();
    const Integer row = FGrid->Row();
    const TRect cell = FGrid->CellRect(FGrid->Col(), row);
    // For example, a request 40 high in a row 30 high gives 30 < 45; if the cell's top plus 45
    // fits in the grid, the editor is made 49 high and the row 50. A row already 45 or more high
    // is never shrunk here.
    if (FGrid->RowHeights(row) < h + 5 && cell.Top + h + 5 <= FGrid->Height()) {
        SetBounds(Left(), Top(), Width(), h + 9);
        FGrid->SetRowHeights(row, h + 10);
        if (FGrid->OnEndRowSize)
            FGrid->OnEndRowSize(FGrid, row);
    }
}

void TExRichEdit::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TRichEdit::Dispatch(Message);
        // The base result is kept and only the want-tab flag is added, so Tab reaches KeyDown
        // instead of moving focus.
        Message.Result |= DLGC_WANTTAB;
        return;
    case WM_KILLFOCUS:
        // During a focus change the grid starts itself, the message returns before the base
        // dispatch, so the control does not see this kill-focus at all.
        if (FGrid != nullptr && FGrid->InvokedFocusChange)
            return;
        // The focus back on the grid ends the edit.
        if (FGrid != nullptr && this == FGrid->FInplaceRichEdit
            && FindControl(reinterpret_cast<HWND>(Message.WParam)) == FGrid && !FGrid->FBlockKill && FGrid->EditMode)
            FGrid->HideInplaceEdit();
        break;
    case CN_NOTIFY:
        // EN_REQUESTRESIZE carries a structure whose header comes first, so the same LParam is
        // read as the header and then as the request with its rectangle.
        if (const auto* hdr = reinterpret_cast<const TNMHdr*>(Message.LParam);
            hdr != nullptr && hdr->code == EN_REQUESTRESIZE)
            ResizeRequest(reinterpret_cast<const TReqSize*>(Message.LParam)->rc);
        break;
    default: break;
    }
    TRichEdit::Dispatch(Message);
}
