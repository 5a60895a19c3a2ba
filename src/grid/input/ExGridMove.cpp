// TExStringGrid: the enhanced move of a column or row by its header. While
// the header is dragged, a look-alike of it follows the mouse, two arrows
// mark where it would land, the view scrolls one column or row per movement
// at the edges and the cursor says whether the place is allowed; the
// release moves it. Also the floating picture of a cell range.

#include "grid/ExGrid.h"

#include <algorithm>

#include "grid/EsgHTMLE.h"
#include "grid/features/ExGridFilterDropDown.h"
#include "grid/input/HeaderDragButton.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ExtCtrls.h"
#include "platform/Form.h"
#include "platform/DrawText.h"
#include "platform/Messages.h"

// ------------------------------------------------------------ drag button

THeaderDragButton::THeaderDragButton(TExStringGrid* AGrid) : TCustomControl(AGrid), FGrid(AGrid)
{
    // The button starts hidden and disabled. EnhancedMoveFeedback shows and enables it on the
    // first movement of a drag, and EndEnhancedMove hides and disables it again.
    SetVisible(false);
    SetEnabled(false);
    SetColor(clBtnFace);
}

void THeaderDragButton::SetCaption(const QString& Value)
{
    FCaption = Value;
    // Invalidating makes the next Paint draw the new caption.
    Invalidate();
}

void THeaderDragButton::Paint()
{
    TCanvas* c = Canvas();
    const TRect r = ClientRect();
    // Drawn as the grid draws its corner cell, then the caption.
    if (FGrid != nullptr && FGrid->ColCount() > 0 && FGrid->RowCount() > 0)
        FGrid->PaintCellAt(c, 0, 0, r, gdFixed);
    else {
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(r);
    }
    c->Pen()->SetColor(clGray);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(r);
    c->SetBkMode(TRANSPARENT);
    if (FGrid != nullptr)
        c->Font()->Assign(FGrid->FixedFont());
    TRect tr = r;
    // A caption that contains "</" is rendered as mini-HTML with the grid's images, inside a
    // 2-pixel inset. Any other caption is centred on one line and cut with an ellipsis.
    if (FCaption.contains(QLatin1String("</"))) {
        InflateRect(tr, -2, -2);
        TMiniHTMLRequest request;
        request.Images = FGrid != nullptr ? FGrid->GridImages() : nullptr;
        TMiniHTMLResult result;
        RenderMiniHTML(c, FCaption, tr, request, result);
    } else {
        DrawText(c, FCaption, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    // Restores the solid brush that the outline and the transparent text replaced with bsClear.
    c->Brush()->SetStyle(bsSolid);
}

// ------------------------------------------------------------ feedback

THeaderDragButton* TExStringGrid::MoveButton()
{
    // The button is created on the first request and kept in FMoveButton, so later drags reuse it.
    if (FMoveButton == nullptr)
        FMoveButton = new THeaderDragButton(this);
    return FMoveButton;
}

void TExStringGrid::StartBlockFocus()
{
    if (OnStartBlockFocus)
        OnStartBlockFocus(this);
}

void TExStringGrid::EndBlockFocus()
{
    if (OnEndBlockFocus)
        OnEndBlockFocus(this);
}

// Called for each mouse movement while the grid is in gsColMoving or gsRowMoving. The
// OnColumnMoving and OnRowMoving handlers may clear allow. The result only reaches the screen
// cursor, and EndEnhancedMove reads that cursor to decide whether to move.
void TExStringGrid::EnhancedMoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow)
{
    bool allow = true;
    StartBlockFocus();
    const bool cols = GridState() == gsColMoving;
    THeaderDragButton* button = MoveButton();
    if (button->Parent() != this)
        button->SetParent(this);
    // The column caption is row 0 of the real column behind display column Movecell. Rows use
    // column 0 of Movecell with no mapping. When Movecell is fixed or the index is negative, the
    // button keeps its previous size.
    if (cols && Movecell >= FixedCols() && ARow >= 0) {
        button->SetCaption(Cells(DisplToRealCol(Movecell), 0));
        button->SetBounds(button->Left(), button->Top(), ColWidths(Movecell), RowHeights(ARow));
        button->Invalidate();
    } else if (!cols && Movecell >= FixedRows() && ACol >= 0) {
        button->SetCaption(Cells(0, Movecell));
        button->SetBounds(button->Left(), button->Top(), ColWidths(ACol), RowHeights(Movecell));
        button->Invalidate();
    }
    // The dragged header keeps the offset at which it was grabbed.
    button->SetBounds(X - MoveOfsX, Y - MoveOfsY, button->Width(), button->Height());

    if (cols) {
        const Integer t = FMoveColInd;
        // The arrows are shown only for a non-fixed column that lies within VisibleColCount of
        // LeftCol.
        const bool show = FixedCols() <= t && t - LeftCol() < VisibleColCount();
        TArrowWindow* up = Arrow(arrUp);
        TArrowWindow* down = Arrow(arrDown);
        if (FixedCols() <= t && ACol >= 0) {
            const TRect r = CellRect(t, 0);
            // When moving left (t < Movecell), the arrows sit 5 pixels left of the target's left
            // edge; otherwise they sit 5 pixels left of its right edge. Example: Left 200, width
            // 64, moving right gives x = 259.
            const Integer x = t < Movecell ? r.Left - 5 : r.Left + ColWidths(t) - 5;
            up->SetBounds(x, r.Bottom, up->Width(), up->Height());
            // The down arrow goes 8 pixels above the cell and is clamped at the top of the grid.
            down->SetBounds(x, std::max(0, r.Top - 8), down->Width(), down->Height());
        }
        up->SetVisible(show);
        down->SetVisible(show);
        if (show) {
            up->BringToFront();
            down->BringToFront();
        }
        FMoveColInd = ACol;
        FMoveRowInd = 0;
        if (OnColumnMoving)
            OnColumnMoving(this, FMoveColInd, allow);
    } else {
        const Integer t = FMoveRowInd;
        // When the target is the last row and the floating footer is shown as a fixed last row,
        // the row arrows are left exactly as they were: not moved, shown or hidden.
        const bool footer = FFloatingFooter->Visible() && FFloatingFooter->FooterStyle() == fsFixedLastRow
                            && t == RowCount() - 1;
        if (!footer) {
            const bool show = FixedRows() <= t && t - TopRow() < VisibleRowCount();
            TArrowWindow* left = Arrow(arrLeft);
            TArrowWindow* right = Arrow(arrRight);
            // Unlike the column arrows, the row arrows are repositioned only when they are shown.
            if (show && ARow >= 0) {
                const TRect r = CellRect(0, t);
                const Integer y = t < Movecell ? r.Top - 5 : r.Top + RowHeights(t) - 5;
                left->SetBounds(std::max(0, r.Left - 10), y, left->Width(), left->Height());
                right->SetBounds(r.Right, y, right->Width(), right->Height());
            }
            left->SetVisible(show);
            right->SetVisible(show);
            if (show) {
                left->BringToFront();
                right->BringToFront();
            }
        }
        FMoveColInd = 0;
        FMoveRowInd = ARow;
        if (OnRowMoving)
            OnRowMoving(this, FMoveRowInd, allow);
    }

    // One column or row per movement at the edges.
    if (cols && VisibleColCount() < ColCount()) {
        Integer fixedWidth = 0;
        for (Integer c = 0; c < FixedCols(); ++c)
            fixedWidth += ColWidths(c);
        if (X < fixedWidth && LeftCol() > FixedCols()) {
            SetLeftCol(LeftCol() - 1);
            Invalidate();
        } else if (X > Width() && LeftCol() + VisibleColCount() < ColCount()) {
            SetLeftCol(LeftCol() + 1);
            Invalidate();
        }
    } else if (!cols && VisibleRowCount() < RowCount()) {
        Integer fixedHeight = 0;
        for (Integer r = 0; r < FixedRows(); ++r)
            fixedHeight += RowHeights(r);
        // The same rule applies vertically, using the fixed rows' total height and the grid's
        // height.
        if (Y < fixedHeight && TopRow() > FixedRows()) {
            SetTopRow(TopRow() - 1);
            Invalidate();
        } else if (Y > Height() && TopRow() + VisibleRowCount() < RowCount()) {
            SetTopRow(TopRow() + 1);
            Invalidate();
        }
    }
    if (!button->Visible()) {
        button->SetVisible(true);
        button->BringToFront();
    }
    if (!button->Enabled())
        button->SetEnabled(true);
    // The cursor carries the verdict to EndEnhancedMove.
    Screen->SetCursor(allow ? crDrag : crNoDrop);
}

bool TExStringGrid::EndEnhancedMove(Integer ACol, Integer ARow)
{
    // The cursor is read before it is reset, and it also proves that a feedback drag is running.
    // The function returns false and changes nothing unless the cursor is crDrag or crNoDrop, the
    // grid is moving a column or row, and EnhRowColMove is on.
    const TCursor c = Screen->Cursor();
    if (!((c == crDrag || c == crNoDrop) && (GridState() == gsColMoving || GridState() == gsRowMoving)
          && EnhRowColMove()))
        return false;
    const bool cols = GridState() == gsColMoving;
    THeaderDragButton* button = MoveButton();
    button->SetEnabled(false);
    button->SetVisible(false);
    if (MoveForm != nullptr) {
        delete MoveForm;
        // Nulling the pointer after delete keeps a second call from deleting the form again.
        MoveForm = nullptr;
    }
    EndBlockFocus();
    Screen->SetCursor(crDefault);
    // The platform's own move ends here: the grid moves the line itself.
    CancelTracking();
    // After a refused drop nothing moves; only the header row or column is repainted. A move
    // happens only to a non-fixed target inside the grid that differs from Movecell.
    if (c == crNoDrop) {
        if (Movecell >= 0) {
            if (cols)
                RepaintRow(0);
            else
                RepaintCol(0);
        }
    } else if (cols && Movecell >= 0 && ACol >= FixedCols() && ACol != Movecell && ACol < ColCount()) {
        MoveColumn(Movecell, ACol);
    } else if (!cols && Movecell >= 0 && ARow >= FixedRows() && ARow != Movecell && ARow < RowCount()) {
        MoveRow(Movecell, ARow);
    }
    // The state is set back to normal directly, because CancelTracking has ended the platform's
    // move.
    FGridState = gsNormal;
    Invalidate();
    return true;
}

// ------------------------------------------------------------ floating picture

TForm* TExStringGrid::SelectionToForm(const TGridRect& ARect)
{
    // The range's cells painted as the grid paints them, one bitmap pixel
    // per screen pixel, with the cells' lines.
    TRect r1 = TCustomGrid::CellRect(ARect.Left, ARect.Top);
    TRect r2 = TCustomGrid::CellRect(ARect.Right, ARect.Bottom);
    // The corners may be given in any order; after these swaps, r1 holds the upper-left cell's
    // rectangle.
    if (r2.Left < r1.Left)
        std::swap(r1, r2);
    if (r2.Bottom < r1.Bottom) {
        std::swap(r1.Top, r2.Top);
        std::swap(r1.Bottom, r2.Bottom);
    }
    const Integer left = r1.Left, top = r1.Top;
    // The size runs from r1's left and top edges to the farthest right and bottom edges, plus one,
    // with a minimum of 1. Example: cells at 0..63 and 64..127 give w = 128.
    const Integer w = std::max(1, std::max(r1.Right, r2.Right) - left + 1);
    const Integer h = std::max(1, std::max(r1.Bottom, r2.Bottom) - top + 1);
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetWidth(w);
    bmp->SetHeight(h);
    TCanvas* c = bmp->Canvas();
    // The background is filled with the grid line colour, so the gaps between cell rectangles show
    // as lines.
    c->Brush()->SetColor(GridLineColor());
    c->FillRect(TRect(0, 0, w, h));
    const Integer c0 = std::min(ARect.Left, ARect.Right), c1 = std::max(ARect.Left, ARect.Right);
    const Integer rr0 = std::min(ARect.Top, ARect.Bottom), rr1 = std::max(ARect.Top, ARect.Bottom);
    // The loops stop at the grid's bounds, and cells whose CellRect is empty are skipped. Each
    // cell is shifted so that the range's top-left corner lands at bitmap (0,0).
    for (Integer row = rr0; row <= rr1 && row < RowCount(); ++row)
        for (Integer col = c0; col <= c1 && col < ColCount(); ++col) {
            const TRect cr = TCustomGrid::CellRect(col, row);
            if (cr.IsEmpty())
                continue;
            const TGridDrawState state = col < FixedCols() || row < FixedRows() ? TGridDrawState(gdFixed) : 0;
            PaintCell(c, col, row, TRect(cr.Left - left, cr.Top - top, cr.Right - left, cr.Bottom - top), state);
        }
    c->Pen()->SetColor(GridFixedLineColor());
    // A fixed-colour edge line is drawn only when the range starts at column 0 or row 0 and the
    // grid has fixed columns or rows with the given option flag.
    if (ARect.Left == 0 && FixedCols() > 0 && (Options() & goFixedHorzLine) != 0) {
        c->MoveTo(0, 0);
        c->LineTo(0, h);
    }
    if (ARect.Top == 0 && FixedRows() > 0 && (Options() & goFixedVertLine) != 0) {
        c->MoveTo(0, 0);
        c->LineTo(w, 0);
    }
    // The caller receives the form, drawn at alpha 192 of 255, with a client area the size of the
    // bitmap. The unique_ptr releases bmp when the function returns.
    auto* form = new TNoActiveForm(this);
    form->SetAlphaBlend(true);
    form->SetAlphaBlendValue(192);
    form->SetClientSize(w, h);
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetAlign(alClient);
    image->Picture()->Assign(bmp.get());
    return form;
}
