// TExStringGrid: the left button press, the release, the double click and
// the right button. The press decides what a click means (check boxes,
// cell buttons, radio groups, links, header selections, sizing of fixed
// columns, direct editing) and leaves its state for the movement handling
// and the release, which fire the click events and end the gestures.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGridCellGraphic.h"
#include "grid/ExGridEditors.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/Process.h"

// The grid's helpers that only this source uses.
struct TExStringGrid::TPressSteps {
    // The press on the resizer handle: the selection is copied and a
    // range drag starts from its first cell (Inherited: the platform press).
    static void StartSelectionResize(TExStringGrid& G, Integer X, Integer Y, bool Inherited,
                                     const std::function<void()>& PlatformPress);
    // Each bool step returns true when the press ends there. WMLButtonDown runs them in a fixed
    // order and stops at the first true; the void steps never stop it.
    static bool PressResizerHandle(TExStringGrid& G, TLeftPress& p);
    static bool PressIntercepted(TExStringGrid& G, TLeftPress& p);
    static bool PressBegin(TExStringGrid& G, TLeftPress& p);
    static bool PressFixedBorder(TExStringGrid& G, TLeftPress& p);
    static bool PressSpinNodeRadio(TExStringGrid& G, TLeftPress& p);
    static bool PressOleDragStart(TExStringGrid& G, TLeftPress& p);
    static bool PressCellGraphic(TExStringGrid& G, TLeftPress& p);
    static bool PressMergedOrPast(TExStringGrid& G, TLeftPress& p);
    static bool PressDisjunctLines(TExStringGrid& G, TLeftPress& p);
    static bool PressLinkOrControl(TExStringGrid& G, TLeftPress& p);
    static void PressHeaderSelect(TExStringGrid& G, TLeftPress& p);
    static bool PressCheckBox(TExStringGrid& G, TLeftPress& p);
    static void PressPrepareEdit(TExStringGrid& G, TLeftPress& p);
    static void PressSelectCell(TExStringGrid& G, TLeftPress& p);
    static void PressDirectEdit(TExStringGrid& G, TLeftPress& p);
};

namespace {

// The high bit of GetKeyState is set while the key is held down.
bool KeyHeld(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

// The one flag of the keys held now: Alt, else Shift, else Ctrl.
TShiftState PressShift()
{
    if (KeyHeld(VK_MENU))
        return TShiftState(ssAlt);
    if (KeyHeld(VK_SHIFT))
        return TShiftState(ssShift);
    if (KeyHeld(VK_CONTROL))
        return TShiftState(ssCtrl);
    return TShiftState();
}

} // namespace

// ------------------------------------------------------------------ press

// What a left press knows as its steps go: the point (moved onto the base
// cell of a merged cell), the displayed cell and what the steps learn of it.
struct TExStringGrid::TLeftPress {
    // X and Y start as the pressed point. PressMergedOrPast may move them into a merged cell's
    // base cell, while At keeps the original point.
    explicit TLeftPress(TMessage& M) : Msg(M), At(PointFromLParam(M.LParam)), X(At.X), Y(At.Y) {}
    // A reference to the message being handled, so it is valid only for the duration of
    // WMLButtonDown.
    TMessage& Msg;
    const TPoint At;  // the point as pressed
    Integer X, Y;
    // First the cell under the point; PressBegin replaces it with the displayed base cell.
    Integer ACol = -1, ARow = -1;
    Integer OrigCol = -1, OrigRow = -1;  // the cell under the point before the base cell
    // Set in WMLButtonDown after PressFixedBorder; the earlier steps do not read it.
    Integer RealCol = -1;
    // The selection before the press. Shift with disjunct rows extends from its top-left corner.
    TGridRect SelOld{};
    TShiftState Shift;
    TRect CellR{};
    Integer OldLeft = 0, OldTop = 0;
    // FixedClick means the cell lies in the fixed rows or columns. DeclaredFixed means IsFixed
    // reports the cell fixed although it lies outside them.
    bool Valid = false, FixedClick = false, IsFixed = false, DeclaredFixed = false;
    // CanEdit comes from PressCheckBox; OnCurrent and RangeEditOff come from PressPrepareEdit.
    // Later steps read all three.
    bool CanEdit = false, IsCombo = false, OnCurrent = false, RangeEditOff = false;
    std::function<void()> Platform;  // the platform grid's own press at X, Y
};

void TExStringGrid::WMLButtonDown(TMessage& Msg)
{
    TLeftPress p(Msg);
    // Writes the current X and Y back into LParam, so the platform grid sees a point already moved
    // onto a base cell. The lambda captures p by reference.
    p.Platform = [this, &p] {
        p.Msg.LParam = PointToLParam({p.X, p.Y});
        TBaseGrid::WndProc(p.Msg);
    };

    // Reset for each press. The release reads these flags to decide what the gesture was.
    FDoOnClick = true;
    FMouseDownMove = true;
    FMouseKeepDown = true;
    FSpinUpClick = false;
    FSpinDnClick = false;
    MouseToCell(p.X, p.Y, p.ACol, p.ARow);
    // Taken before any step changes the selection.
    p.SelOld = Selection();

    // Resizer handle, interception, begin and fixed-border sizing run in this order. Each may end
    // the press before any cell logic.
    if (TPressSteps::PressResizerHandle(*this, p) || TPressSteps::PressIntercepted(*this, p)
        || TPressSteps::PressBegin(*this, p) || TPressSteps::PressFixedBorder(*this, p))
        return;
    // Read after PressBegin, so it applies to the base cell.
    p.IsFixed = IsFixed(p.ACol, p.ARow);
    if (p.FixedClick || p.IsFixed)
        HideInplaceEdit();
    // Reported as fixed by IsFixed although it lies outside the fixed rows and columns. Such a
    // cell only reports its click below.
    p.DeclaredFixed = p.IsFixed && !p.FixedClick;
    p.RealCol = DisplToRealCol(p.ACol);

    if (TPressSteps::PressSpinNodeRadio(*this, p) || TPressSteps::PressOleDragStart(*this, p)
        || TPressSteps::PressCellGraphic(*this, p) || TPressSteps::PressMergedOrPast(*this, p)
        || TPressSteps::PressDisjunctLines(*this, p) || TPressSteps::PressLinkOrControl(*this, p))
        return;
    // Runs for every press that gets this far, since it also records the header move state used by
    // a later drag.
    TPressSteps::PressHeaderSelect(*this, p);
    if (TPressSteps::PressCheckBox(*this, p))
        return;
    TPressSteps::PressPrepareEdit(*this, p);
    // A declared fixed cell gets OnClickCell but is never selected or edited.
    if (p.DeclaredFixed) {
        // The floating footer's fixed last row takes no click.
        if (!(p.ARow == RowCount() - 1 && FFloatingFooter->Visible()
              && FFloatingFooter->FooterStyle() == fsFixedLastRow)
            && OnClickCell)
            OnClickCell(this, p.ARow, p.ACol);
        return;
    }
    TPressSteps::PressSelectCell(*this, p);
    TPressSteps::PressDirectEdit(*this, p);
}

// The selection resizer's handle: the drag that follows resizes the
// selection and the release fills it with the copied cells.
bool TExStringGrid::TPressSteps::PressResizerHandle(TExStringGrid& G, TLeftPress& p)
{
    // The handle counts only with the resizer on and a selection rectangle drawn. At is tested,
    // not the moved point.
    if (!(G.SelectionResizer() && G.SelectionRectangle() && G.OnSelectionResizer(p.At.X, p.At.Y)))
        return false;
    // The platform press runs only when neither editing nor range editing is on.
    TPressSteps::StartSelectionResize(
        G, p.X, p.Y, (G.Options() & goEditing) == 0 && !G.FMouseActions->RangeSelectAndEdit(), p.Platform);
    // Result 1 marks the press as handled.
    p.Msg.Result = 1;
    return true;
}

// What may stop a press before it reaches a cell: the program refusing the
// click, the cell selector and the resize mode.
bool TExStringGrid::TPressSteps::PressIntercepted(TExStringGrid& G, TLeftPress& p)
{
    // A press outside a selection of several cells ends range editing.
    const TGridRect& o = p.SelOld;
    if ((G.Options() & goEditing) != 0 && G.FMouseActions->RangeSelectAndEdit()
        && !(o.Left <= p.ACol && p.ACol < o.Right && o.Top <= p.ARow && p.ARow < o.Bottom))
        G.SetOptions(G.Options() & ~TGridOptions(goEditing));

    // OnCanClickCell receives the row before the column. A refusal ends the press without the
    // platform grid.
    bool allow = true;
    if (G.OnCanClickCell)
        G.OnCanClickCell(&G, p.ARow, p.ACol, allow);
    if (!allow)
        return true;
    // The cell under the pointer before the base-cell move. Link clicks and direct editing use it.
    p.OrigCol = p.ACol;
    p.OrigRow = p.ARow;

    // In cell selector mode the press only selects through CellSelectorClick.
    if (G.FCellSelectorMode) {
        G.CellSelectorClick(p.ACol, p.ARow);
        return true;
    }
    // In resize mode every press starts a selection resize.
    if (G.FMouseSelectMode == msResize) {
        TPressSteps::StartSelectionResize(G, p.X, p.Y, (G.Options() & goEditing) == 0, p.Platform);
        return true;
    }
    return false;
}

// The state a press starts from and the cell it records for sizing and
// moving; a press beside the cells ends here. Else the press moves to the
// displayed base cell of a merged cell.
bool TExStringGrid::TPressSteps::PressBegin(TExStringGrid& G, TLeftPress& p)
{
    // The values as pressed, before the move onto the base cell below.
    const Integer X = p.X, Y = p.Y, ACol = p.ACol, ARow = p.ARow;
    p.Shift = PressShift();
    p.Valid = ACol >= 0 && ARow >= 0;
    // A plain press on a non-fixed cell clears the disjunct list. Ctrl keeps it.
    if (G.FMouseActions->DisjunctCellSelect() && !p.Shift.Contains(ssCtrl) && p.Valid && !G.IsFixed(ACol, ARow)) {
        G.FSelectedCells->Clear();
        G.Invalidate();
    }

    // Clears the incremental search and the pending move and push state from any earlier gesture.
    G.SearchInc.clear();
    G.FMoveColInd = G.FMoveRowInd = -1;
    G.FSelectionClick = false;
    G.FPushedCellButton = {-1, -1};
    p.OldLeft = G.LeftCol();
    p.OldTop = G.TopRow();
    G.FOldTopRow = p.OldTop;
    G.FOldKeepLeftCol = p.OldLeft;

    // Colclicked and Rowclicked are read 5 px to the left and 4 px higher, so a press just past a
    // border lands on the column or row before it. Row 0 shifts only X, and column 0 shifts only
    // Y.
    if (ARow == 0)
        G.MouseToCell(X - 5, Y, G.Colclicked, G.Rowclicked);
    else if (ACol == 0)
        G.MouseToCell(X, Y - 4, G.Colclicked, G.Rowclicked);
    else
        G.MouseToCell(X - 5, Y - 4, G.Colclicked, G.Rowclicked);
    // In the list-view look, a hot fixed cell is repainted.
    if (G.FLook == glListView && G.FHotFixedCell.X >= 0 && G.FHotFixedCell.Y >= 0
        && (G.FHotFixedCell.X < G.FixedCols() || G.FHotFixedCell.Y < G.FixedRows()))
        G.RepaintCell(G.FHotFixedCell.X, G.FHotFixedCell.Y);
    // The sizes at the press. A later sizing compares against them.
    if (G.Colclicked >= 0 && G.Rowclicked >= 0) {
        G.Colclickedsize = G.ColWidths(G.Colclicked);
        G.Rowclickedsize = G.RowHeights(G.Rowclicked);
    }
    // Clickposx and Clickposy keep the unmoved press point.
    G.Clickposx = X;
    G.Clickposy = Y;

    p.FixedClick = p.Valid && (ARow < G.FixedRows() || ACol < G.FixedCols());
    // A press beside the cells hides the editor. It reaches the platform grid only when no fixed
    // row is kept always.
    if (!p.Valid) {
        G.HideInplaceEdit();
        if (!G.FixedRowAlways())
            p.Platform();
        return true;
    }

    // ACol and ARow become the displayed base cell, and CellR becomes that cell's rectangle.
    const TPoint b = G.BaseCell(G.RealColIndex(ACol), ARow);
    p.ACol = G.RealToDisplCol(b.X);
    p.ARow = b.Y;
    p.CellR = G.CellRect(p.ACol, p.ARow);
    if (G.FMouseActions->CaretPositioning())
        G.LButFlg = true;
    return false;
}

// Sizing a fixed column or row by its border.
bool TExStringGrid::TPressSteps::PressFixedBorder(TExStringGrid& G, TLeftPress& p)
{
    // FSizeFixed is set before the press. The press draws the sizing line and records the border
    // index, and the release sets the width from it.
    if (G.FSizeFixed) {
        G.FSizingFixed = true;
        G.FSizeFixedX = p.X;
        G.DrawColSizingLine(p.X);
        // The index is recorded only outside design time.
        if (const Integer i = G.FixedBorderAt(true, p.X); i >= 0 && !G.IsDesigning())
            G.FSizingFixedCol = i;
        return true;
    }
    if (G.FSizeFixedR) {
        G.FSizingFixedR = true;
        G.FSizeFixedY = p.Y;
        G.DrawRowSizingLine(p.Y);
        if (const Integer i = G.FixedBorderAt(false, p.Y); i >= 0 && !G.IsDesigning())
            G.FSizingFixedRow = i;
        return true;
    }
    return false;
}

// Spin buttons, node buttons, radio groups and the node column of a grid
// with nodes (which only reports the click); none at design time.
bool TExStringGrid::TPressSteps::PressSpinNodeRadio(TExStringGrid& G, TLeftPress& p)
{
    // At design time the press goes on to the later steps instead.
    if (G.IsDesigning())
        return false;
    const Integer X = p.X, Y = p.Y, ACol = p.ACol, ARow = p.ARow, realCol = p.RealCol;
    const TRect& cellR = p.CellR;
    // With always-visible spin buttons, a press in the right 18 px picks a spin button by cell
    // half. In a cell from 100 to 120, Y 111 is the lower half and means down. The press
    // continues.
    if (G.ControlLook()->SpinButtonsAlwaysVisible() && G.HasSpinEdit(realCol, ARow) && X > cellR.Right - 18) {
        if (Y > cellR.Top + (cellR.Bottom - cellR.Top) / 2)
            G.FSpinDnClick = true;
        else
            G.FSpinUpClick = true;
    }
    if (G.PressNodeGlyph(ACol, ARow, X, Y))
        return true;
    // A radio group reacts when the cell may be edited, or when RadioAlwaysActive is set. The
    // press takes the focus and ends.
    if (G.IsRadio(realCol, ARow) && (G.IsEditable(ACol, ARow) || G.ControlLook()->RadioAlwaysActive)) {
        G.HideInplaceEdit();
        G.RadioClickAt(realCol, ARow, X - cellR.Left, Y - cellR.Top);
        if (G.CanFocus())
            G.SetFocus();
        return true;
    }
    // The node column only reports the press through OnMouseDown and OnClickCell. This applies
    // when rows are not selected by mouse and row sizing is off.
    if (ACol == 0 && ARow >= G.FixedRows() && G.FNumNodes > 0 && !G.FMouseActions->RowSelect()
        && (G.Options() & goRowSizing) == 0) {
        if (G.OnMouseDown)
            G.OnMouseDown(&G, mbLeft, PressShift(), X, Y);
        if (G.OnClickCell)
            G.OnClickCell(&G, ARow, ACol);
        return true;
    }
    return false;
}

// A press on the selection that may become an OLE drag: the movement
// handling starts the drag (StartOleDragFromMouse).
bool TExStringGrid::TPressSteps::PressOleDragStart(TExStringGrid& G, TLeftPress& p)
{
    const Integer X = p.X, ACol = p.ACol, ARow = p.ARow, realCol = p.RealCol;
    const TRect& cellR = p.CellR;
    // A press on a selected cell with editing off, or on a header row when enhanced moves are off,
    // may start an OLE drag. Buttons, check boxes, fixed columns and a press within 4 px of a
    // column border while column sizing is on are excluded.
    if (!((G.IsSelected(ACol, ARow) || (ARow < G.FixedRows() && !G.EnhRowColMove())) && (G.Options() & goEditing) == 0
          && !G.HasButton(realCol, ARow) && !G.HasCheckBox(realCol, ARow) && G.FDragDropSettings->OleDropSource
          && !((G.FMouseActions->ColSelect() || G.FMouseActions->AllSelect()) && ARow < G.FixedRows())
          && ACol >= G.FixedCols()
          && !((X - cellR.Left < 4 || cellR.Right - X < 4) && (G.Options() & goColSizing) != 0)))
        return false;
    if (G.CanFocus())
        G.SetFocus();
    if (G.OnMouseDown)
        G.OnMouseDown(&G, mbLeft, p.Shift, X, p.Y);
    // If no drag starts, the release turns this flag into a plain selection of the released cell.
    G.FSelectionClick = true;
    if (G.OnClickCell)
        G.OnClickCell(&G, ARow, ACol);
    return true;
}

// Rating stars take the value under the point; cell buttons and expand
// glyphs are held until the release.
bool TExStringGrid::TPressSteps::PressCellGraphic(TExStringGrid& G, TLeftPress& p)
{
    const Integer ACol = p.ACol, ARow = p.ARow, realCol = p.RealCol;
    if (G.HasRating(realCol, ARow) && G.IsEditable(ACol, ARow)) {
        G.HideInplaceEdit();
        // Each 9 px adds half a point, truncated. A press 40 px into the cell gives Integer(4.44)
        // / 2, which is 2.0.
        const double v = Integer((p.X - p.CellR.Left) / 9.0) / 2.0;
        if (G.RatingChange(realCol, ARow, v)) {
            G.SetFloats(realCol, ARow, v);
            G.RepaintCell(ACol, ARow);
        }
        // The press ends here even when RatingChange refused the value.
        return true;
    }

    // Selects a non-fixed cell under FForceSel even when the press misses the graphic. A miss
    // returns false, so the later steps still run.
    auto pushAt = [&](bool has, const TRect& r, bool button) {
        if (!has)
            return false;
        G.HideInplaceEdit();
        if (!p.IsFixed) {
            G.FForceSel = true;
            G.SelectCell(ACol, ARow);
            G.FForceSel = false;
        }
        if (!PtInRect(r, p.At))
            return false;
        // Only a button gets the pushed look; an expand glyph does not.
        if (button)
            G.PushButton(ACol, ARow, true);
        // FPushedCellButton and the mouse capture make the release come back here. WMLButtonUp
        // fires the click there.
        G.FPushedCellButton = {ACol, ARow};
        G.SetMouseCapture(true);
        if (G.OnClickCell)
            G.OnClickCell(&G, ARow, ACol);
        return true;
    };
    // Buttons are tested before expand glyphs. Each rectangle is computed only when the cell has
    // that graphic.
    if (pushAt(G.HasButton(realCol, ARow), G.HasButton(realCol, ARow) ? G.GetButtonRect(ACol, ARow) : TRect{}, true))
        return true;
    return pushAt(G.HasExpand(realCol, ARow), G.HasExpand(realCol, ARow) ? G.GetExpandRect(ACol, ARow) : TRect{},
                  false);
}

// A press on the covered part of a merged cell lands on its base cell; one
// past the last cell is the platform grid's. Records where in the clicked
// cell the press lies.
bool TExStringGrid::TPressSteps::PressMergedOrPast(TExStringGrid& G, TLeftPress& p)
{
    // For a merged, non-fixed cell with no OnMouseDown handler, the point moves 2 px inside the
    // base cell, so the platform press selects the base cell.
    if (G.IsMergedCell(p.RealCol, p.ARow) && !p.IsFixed && !G.OnMouseDown) {
        p.X = p.CellR.Left + 2;
        p.Y = p.CellR.Top + 2;
    }
    // A cell beyond the grid's counts belongs to the platform grid alone.
    if (p.ACol >= G.ColCount() || p.ARow >= G.RowCount()) {
        p.Platform();
        return true;
    }
    // The offsets are negative inside the cell. A press at X 195 in a cell whose Right is 200
    // gives Clickposdx -5.
    const TRect r = G.Colclicked != -1 && G.Rowclicked != -1 ? G.CellRect(G.Colclicked, G.Rowclicked) : TRect{};
    G.Clickposdx = G.Clickposx - r.Right;
    G.Clickposdy = G.Clickposy - r.Bottom;
    return false;
}

// Disjunct row and column selection; Shift with disjunct rows ends the press.
bool TExStringGrid::TPressSteps::PressDisjunctLines(TExStringGrid& G, TLeftPress& p)
{
    const Integer ACol = p.ACol, ARow = p.ARow;
    // Column 0 under the hotmail row selection is left to the check box step.
    if (G.FMouseActions->DisjunctRowSelect() && ARow >= G.FixedRows()
        && !(ACol == 0 && G.FMouseActions->HotmailRowSelect())) {
        // Shift runs the platform press, then selects from the pressed cell back to the old
        // top-left corner, and ends the press.
        if (KeyHeld(VK_SHIFT)) {
            p.Platform();
            G.SetSelectionEx({ACol, ARow, p.SelOld.Left, p.SelOld.Top});
            return true;
        }
        // Ctrl, or DisjunctRowSelectNoCtrl, on a row that is already marked sets FDeselectState,
        // so the release unmarks that row.
        if (KeyHeld(VK_CONTROL) || G.FMouseActions->DisjunctRowSelectNoCtrl()) {
            const Integer r = G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(ARow) : ARow;
            if (G.RowSelect(r))
                G.FDeselectState = true;
        } else {
            // A plain press clears the marked rows unless Alt is held.
            G.FMouseDown = true;
            if (!KeyHeld(VK_MENU))
                G.ClearRowSelect();
        }
    }
    // Disjunct columns follow the same rules as disjunct rows, but without the Shift, Alt and
    // no-Ctrl cases.
    if (G.FMouseActions->DisjunctColSelect() && ACol >= G.FixedCols()) {
        if (KeyHeld(VK_CONTROL)) {
            if (G.ColSelect(ACol))
                G.FDeselectState = true;
        } else {
            G.FMouseDown = true;
            G.ClearColSelect();
        }
    }
    return false;
}

// Links and form controls of mini-HTML cells, URLs in plain cells.
bool TExStringGrid::TPressSteps::PressLinkOrControl(TExStringGrid& G, TLeftPress& p)
{
    const Integer ACol = p.ACol, ARow = p.ARow, realCol = p.RealCol, origCol = p.OrigCol, origRow = p.OrigRow;
    QString s = G.Cells(realCol, ARow);
    // Text of kind 1 is hit-tested as mini HTML. With URLShow on, other text counts as a link only
    // when the whole text is a URL.
    const Integer kind = GetTextKind(s, G.EnableHTML());
    if (!(G.URLShow() || kind == 1))
        return false;
    QString anchor;
    TMiniHTMLResult hit;
    if (kind != 1 && IsURL(s))
        anchor = s;
    if (kind == 1) {
        // The hit test uses the same insets the text is drawn with, so the control and link
        // rectangles line up. The check box width is added when the cell has one.
        TRect r = p.CellR;
        r.Right -= G.XYOffset().X;
        r.Left += G.XYOffset().X + 1;
        r.Top += G.XYOffset().Y + 1;
        if (G.HasCheckBox(realCol, ARow))
            r.Left += G.ControlLook()->CheckSize();
        if (G.HitTestMiniHTML(s, r, p.At, hit))
            anchor = hit.AnchorUnderPoint;
    }
    if (!anchor.isEmpty()) {
        bool autoHandle = true;
        // The original cell decides whether controls may be edited. EditDisable also allows it.
        bool canEdit =
            ((G.Options() & goEditing) != 0 || G.FEditDisable) && !G.ReadOnly(G.RealColIndex(origCol), origRow);
        if (!hit.ControlID.isEmpty())
            G.CanEditCell(G.RealColIndex(origCol), origRow, canEdit);
        if (!hit.ControlID.isEmpty() && canEdit) {
            // One control edit at a time: the open one ends first.
            if (G.FCtrlEditing) {
                G.EndControlEdit(&G);
                // Reread, because ending the previous control edit may have changed the text.
                s = G.Cells(realCol, ARow);
            }
            // A button control stays drawn as pressed until the release clears FCtrlDown.
            if (hit.ControlType == QLatin1String("BUTTON")) {
                G.FCtrlXY = {realCol, ARow};
                G.FCtrlDown = true;
                G.RepaintCell(ACol, ARow);
            } else if (hit.ControlType == QLatin1String("CHECK")) {
                // A check control flips the value: TRUE, in any case, becomes FALSE, and anything
                // else becomes TRUE.
                SetHTMLControlValue(s, hit.ControlID,
                                    hit.ControlValue.toUpper() == QLatin1String("TRUE") ? QStringLiteral("FALSE")
                                                                                        : QStringLiteral("TRUE"));
                G.SetCells(realCol, ARow, s);
            } else if (hit.ControlType == QLatin1String("RADIO")) {
                // A radio control clears every radio in the text before setting its own.
                s = ResetHTMLRadios(s);
                SetHTMLControlValue(s, hit.ControlID, QStringLiteral("TRUE"));
                G.SetCells(realCol, ARow, s);
            }
            if (G.OnControlClick)
                G.OnControlClick(&G, ARow, ACol, hit.ControlID, hit.ControlType, hit.ControlValue);
            G.StartControlEdit(s, hit.ControlType, hit.ControlID, hit.ControlValue, hit.ControlRect, ACol, realCol,
                             ARow);
            // A control click never opens the anchor.
            autoHandle = false;
        } else if (G.OnAnchorClick) {
            // OnAnchorClick may clear autoHandle to stop the default action.
            G.OnAnchorClick(&G, ARow, ACol, anchor, autoHandle);
        }
        // A control that may not be edited is no link: nothing to open.
        if (autoHandle && hit.ControlID.isEmpty()) {
            const Integer at = anchor.toUpper().indexOf(QLatin1String("CELL://"));
            if (at >= 0) {
                Integer c = 0, r = 0;
                if (ParseRCReference(anchor.mid(at + 7), c, r) && c >= 0 && r >= 0 && c < G.ColCount()
                    && r < G.RowCount())
                    G.MoveColRow(c, r, true, true);
            } else {
                ShellOpen(anchor);
            }
        }
        return true;
    }
    // A press on a control cell that hit no control reports the original cell and selects the base
    // cell without an editor.
    if (kind == 1 && s.toUpper().contains(QLatin1String("<CONTROL"))) {
        if (G.OnClickCell)
            G.OnClickCell(&G, origRow, origCol);
        G.HideInplaceEdit();
        G.SetSelectionEx({ACol, ARow, ACol, ARow});
        return true;
    }
    return false;
}

// Whole rows, columns or the grid selected from the fixed cells, and the
// line a drag by its header would move.
void TExStringGrid::TPressSteps::PressHeaderSelect(TExStringGrid& G, TLeftPress& p)
{
    const Integer ACol = p.ACol, ARow = p.ARow;
    // Cleared for each press. A header press sets it below.
    G.Movecell = -1;
    // The top-left corner selects every non-fixed cell, with AdjustAllSelection shaping the
    // rectangle.
    if (ACol < G.FixedCols() && ARow < G.FixedRows() && G.FMouseActions->AllSelect()
        && (G.Options() & goRangeSelect) != 0 && G.FMouseSelectMode == msAll) {
        if (G.CanFocus())
            G.SetFocus();
        G.HideSelection();
        TGridRect r{G.FixedCols(), G.FixedRows(), G.ColCount() - 1, G.RowCount() - 1};
        G.AdjustAllSelection(r);
        G.SetSelectionEx(r);
        G.FSelHidden = false;
        G.DoExit();
    }
    // A fixed column selects whole rows. Shift extends to the old selection's top, and
    // FMouseSelectStart anchors a following drag.
    if (ACol < G.FixedCols() && ARow >= G.FixedRows() && G.FMouseActions->RowSelect() && G.FMouseSelectMode == msRow) {
        const TGridRect s0 = G.Selection();
        if (G.EditMode && G.CanFocus())
            G.SetFocus();
        G.HideSelection();
        if (G.FMouseActions->DisjunctCellSelect())
            G.FSelectedCells->Clear();
        G.SetSelectionEx(KeyHeld(VK_SHIFT) ? TGridRect{G.FixedCols(), ARow, G.ColCount() - 1, s0.Top}
                                         : TGridRect{G.FixedCols(), ARow, G.ColCount() - 1, ARow});
        G.FSelHidden = false;
        G.DoExit();
        G.FMouseSelectStart = ARow;
        // A row indicator in column 0 is repainted.
        if (G.FRowIndicator && !G.FRowIndicator->Empty())
            G.RepaintCol(0);
    }
    // A fixed row selects whole columns. Shift extends from the pressed column to the far side of
    // the old selection.
    if (ACol >= G.FixedCols() && ARow < G.FixedRows() && G.FMouseActions->ColSelect()
        && (G.Options() & goRangeSelect) != 0 && G.FMouseSelectMode == msColumn) {
        const TGridRect s0 = G.Selection();
        if (G.CanFocus())
            G.SetFocus();
        G.HideSelection();
        if (G.FMouseActions->DisjunctCellSelect())
            G.FSelectedCells->Clear();
        TGridRect r{ACol, G.FixedRows(), ACol, G.RowCount() - 1};
        if (KeyHeld(VK_SHIFT))
            r = ACol < s0.Left ? TGridRect{ACol, G.FixedRows(), s0.Right, G.RowCount() - 1}
                               : TGridRect{s0.Left, G.FixedRows(), ACol, G.RowCount() - 1};
        G.SetSelectionEx(r);
        G.FSelHidden = false;
        G.DoExit();
        G.FMouseSelectStart = ACol;
    }

    // For a header drag, Movecell holds a column index from a fixed row, or a row index from a
    // fixed column.
    if (ACol >= G.FixedCols() && ARow < G.FixedRows())
        G.Movecell = ACol;
    if (ACol < G.FixedCols() && ARow >= G.FixedRows())
        G.Movecell = ARow;
    // The press offset inside the cell. The drag of a moved column or row keeps it.
    G.MoveOfsX = p.X - p.CellR.Left;
    G.MoveOfsY = p.Y - p.CellR.Top;
}

// Check boxes and radio buttons; then a cell whose editor kind is a data
// check box but that carries no check box graphic flips its text the same
// way. Learns whether the cell may be edited.
bool TExStringGrid::TPressSteps::PressCheckBox(TExStringGrid& G, TLeftPress& p)
{
    const Integer X = p.X, Y = p.Y, ACol = p.ACol, ARow = p.ARow, realCol = p.RealCol;
    // Starts from the editing option or range editing, and DoCanEditCell may change it. Later
    // steps reuse this value.
    p.CanEdit = (G.Options() & goEditing) != 0 || G.FMouseActions->RangeSelectAndEdit();
    G.DoCanEditCell(realCol, ARow, p.CanEdit);
    const bool isRB = G.HasRadioButton(realCol, ARow);
    // A press inside the check box reacts when the cell may be edited, when CheckAlwaysActive is
    // set, or in column 0 with hotmail row selection.
    if (ACol < G.ColCount() && ARow < G.RowCount()
        && (p.CanEdit || G.ControlLook()->CheckAlwaysActive || (ACol == 0 && G.FMouseActions->HotmailRowSelect()))
        && (G.HasCheckBox(realCol, ARow) || isRB) && G.IsInCheckBox(realCol, ARow, X, Y)) {
        G.HideInplaceEdit();
        if (G.CanFocus())
            G.SetFocus();
        const Integer realRow = G.RealRowIndex(ARow);
        if (isRB) {
            G.DoSelectRadioButton(realCol, ARow, true);
            if (G.OnRadioButtonClick)
                G.OnRadioButtonClick(&G, realCol, ARow);
        } else {
            G.DoToggleCheckBox(realCol, ARow, true);
        }
        // With ShowModified on, the row is marked as modified, and column 0 repaints to show it.
        if (G.FShowModified->Enabled()) {
            G.SetRowModified(ARow, true);
            G.RepaintCell(0, ARow);
        }
        // In column 0 the hotmail check box also selects the row and toggles its mark. An unmarked
        // current row has its selection hidden.
        if (ACol == 0 && G.FMouseActions->HotmailRowSelect()) {
            G.SetSelectionEx({G.FixedCols(), ARow, G.ColCount() - 1, ARow});
            G.SetRowSelect(realRow, !G.RowSelect(realRow));
            if (realRow != ARow)
                G.RepaintCell(0, ARow);
            if (G.Row() == ARow && !G.RowSelect(realRow)) {
                G.HideSelection();
                G.FSelHidden = false;
            }
        }
        // Read after the toggle, so state is the box's new value.
        bool state = false;
        G.GetCheckBoxState(realCol, realRow, state);
        // The cursor moves to the box's cell unless AlwaysEdit is on or the cell is fixed.
        if (!G.FNavigation->AlwaysEdit() && !p.FixedClick && !p.DeclaredFixed)
            G.MoveColRow(ACol, ARow, true, true);
        G.CheckBoxClick(ACol, ARow, BoolToCheckBoxState(state));
        if (G.HideFocusRect())
            G.RepaintCell(ACol, ARow);
        // A header check box with CheckAllCheck copies its state to every row from FixedRows to
        // RowCount - 1, footers included. Under hotmail selection the state goes to the row marks
        // instead.
        if (ARow < G.FixedRows() && G.FMouseActions->CheckAllCheck()) {
            for (Integer r = G.FixedRows(); r < G.RowCount(); ++r) {
                if (G.FMouseActions->HotmailRowSelect())
                    G.SetRowSelect(G.RealRowIndex(r), state);
                else
                    G.SetCheckBoxState(G.RealColIndex(ACol), G.RealRowIndex(r), state);
            }
            G.Invalidate();
        }
        if (G.OnMouseDown)
            G.OnMouseDown(&G, mbLeft, KeysToShiftState(0) | PressShift(), X, Y);
        G.Click();
        return true;
    }

    // A cell with no check box graphic whose editor is a data check box toggles its value on the
    // press.
    if (!p.FixedClick && !p.DeclaredFixed && p.CanEdit && !G.HasCheckBox(realCol, ARow)) {
        TEditorType kind = G.DefaultEditor();
        G.GetCellEditor(realCol, ARow, kind);
        if (kind == edDataCheckBox && G.IsEditable(ACol, ARow)) {
            G.HideInplaceEdit();
            if (G.CanFocus())
                G.SetFocus();
            if (!G.FNavigation->AlwaysEdit())
                G.MoveColRow(ACol, ARow, true, true);
            G.ToggleDataCheckBox(realCol, ARow);
            G.Click();
            return true;
        }
    }
    return false;
}

// Direct editing (or an always shown dropdown) takes the focus from the
// press; range editing ends on a press off the single current cell.
void TExStringGrid::TPressSteps::PressPrepareEdit(TExStringGrid& G, TLeftPress& p)
{
    const Integer ACol = p.ACol, ARow = p.ARow, realCol = p.RealCol;
    const bool normal = !p.FixedClick;
    // An always-visible dropdown counts only on a normal cell whose column has a combo box.
    p.IsCombo = normal && G.ControlLook()->DropDownAlwaysVisible() && G.HasComboBox(realCol, ARow);
    // Direct editing, or an always-visible dropdown, hides the open editor and takes the focus
    // before the platform press.
    if (normal && (p.CanEdit || (G.FMouseActions->EditOnDblClickOnly() && p.IsCombo))
        && (G.FMouseActions->DirectEdit() || (G.ControlLook()->DropDownAlwaysVisible() && p.IsCombo))) {
        if (G.FMouseActions->EditOnDblClickOnly() && p.IsCombo)
            G.SetEditActive(false);
        G.HideInplaceEdit();
        if (G.CanFocus())
            G.SetFocus();
    }

    const TPoint base = G.BaseCell(realCol, ARow);
    const TGridRect sel = G.Selection();
    // True only when the press is inside the cell and the selection is that single base cell.
    p.OnCurrent = PtInRect(G.CellRect(ACol, ARow), TPoint(p.X, p.Y)) && sel.Left == sel.Right && sel.Top == sel.Bottom
                  && sel.Left == G.RealToDisplCol(base.X) && sel.Top == base.Y;
    // A press off the current cell, on a cell that may not be edited, turns range editing off and
    // sets RangeEditOff.
    if (!p.OnCurrent && G.FMouseActions->RangeSelectAndEdit() && !p.IsFixed && !p.CanEdit) {
        p.RangeEditOff = true;
        G.SetOptions(G.Options() & ~TGridOptions(goEditing));
    }
}

// The platform grid selects the cell (keeping the left column where rows
// are selected whole), then the click is reported.
void TExStringGrid::TPressSteps::PressSelectCell(TExStringGrid& G, TLeftPress& p)
{
    const Integer ACol = p.ACol, ARow = p.ARow, oldLeft = p.OldLeft, oldTop = p.OldTop;
    // AlwaysEdit is off only during the platform press. It is restored afterwards, even when the
    // press throws.
    const bool savedAE = G.FNavigation->AlwaysEdit();
    // The cell just past the visible rows or columns, or the left column of a scrolled grid.
    const bool atEdge = ARow == G.TopRow() + G.VisibleRowCount() || ACol == G.LeftCol() + G.VisibleColCount()
                        || (ACol == G.LeftCol() && G.LeftCol() > G.FixedCols());
    const bool keepLeft = (G.Options() & goRowSelect) != 0 && G.FNavigation->KeepHorizScroll();
    if (keepLeft)
        G.BeginUpdate();
    try {
        if (!G.FSelHidden) {
            G.FNavigation->SetAlwaysEdit(false);
            p.Platform();
            G.FNavigation->SetAlwaysEdit(savedAE);
        }
        // With NoAutoRangeScroll, a press at the edge leaves the selecting state, so the platform
        // grid does not go on selecting from it.
        if (G.GridState() == gsSelecting && atEdge && G.FMouseActions->NoAutoRangeScroll())
            G.FGridState = gsNormal;
        // With NoScrollOnPartialRow, a press that scrolled the grid restores the old top row
        // through the base setter and sends a button release.
        if (G.TopRow() != oldTop && G.FMouseActions->NoScrollOnPartialRow()) {
            G.TCustomGrid::SetTopRow(oldTop);
            SendMessage(&G, WM_LBUTTONUP, 0, 0);
        }
    } catch (...) {
        G.FNavigation->SetAlwaysEdit(savedAE);
        if (keepLeft) {
            G.SetLeftCol(oldLeft);
            G.EndUpdate();
        }
        throw;
    }
    if (keepLeft) {
        G.SetLeftCol(oldLeft);
        G.EndUpdate();
    }

    // A press on a header border starts sizing and is no click.
    const TRect& cellR = p.CellR;
    // A press within 4 px of a border in a fixed row while column sizing is on starts sizing and
    // fires no OnClickCell.
    if (!((p.X - cellR.Left < 4 || cellR.Right - p.X < 4) && (G.Options() & goColSizing) != 0 && ARow < G.FixedRows()))
        if (G.OnClickCell)
            G.OnClickCell(&G, ARow, ACol);

    // With OnCellValidate, the cell becomes not-entered and its state is stored for the
    // validation.
    if (G.OnCellValidate) {
        G.FEntered = false;
        G.StoreOldCellState(G.Col(), G.Row());
    }
    // A merged cell opens its editor when the press is on the current cell or direct editing is
    // on.
    if (G.IsMergedCell(p.RealCol, ARow) && !p.IsFixed && (p.OnCurrent || G.FMouseActions->DirectEdit()) && p.CanEdit)
        G.ShowInplaceEdit();
}

// Direct editing opens the editor with the press (not on a cell border).
// A press that ended range editing leaves the grid selecting.
void TExStringGrid::TPressSteps::PressDirectEdit(TExStringGrid& G, TLeftPress& p)
{
    const Integer X = p.X, ACol = p.ACol, ARow = p.ARow, origCol = p.OrigCol, origRow = p.OrigRow;
    const TRect r = G.CellRect(ACol, ARow);
    // A press within 4 px of a cell border returns at once. This also skips the gsSelecting state
    // that RangeEditOff would set.
    if (X - r.Left < 4 || r.Right - X < 4)
        return;
    if (!p.FixedClick && (p.CanEdit || (G.FMouseActions->EditOnDblClickOnly() && p.IsCombo))
        && (G.FMouseActions->DirectEdit() || (G.ControlLook()->DropDownAlwaysVisible() && p.IsCombo))
        && !G.IsControlCell(p.RealCol, ARow)) {
        // When only a double click edits, a combo cell switches editing on and takes the focus.
        if (G.FMouseActions->EditOnDblClickOnly() && p.IsCombo && (G.Options() & goEditing) == 0) {
            G.SetOptions(G.Options() | goEditing);
            if (G.CanFocus())
                G.SetFocus();
        }
        bool ok = true;
        // The three changing events share ok, so any one of them can stop the editor.
        if (G.Row() != ARow && G.OnRowChanging)
            G.OnRowChanging(&G, G.Row(), ARow, ok);
        if (G.Col() != ACol && G.OnColChanging)
            G.OnColChanging(&G, G.Col(), ACol, ok);
        if ((G.Row() != ARow || G.Col() != ACol) && G.OnCellChanging)
            G.OnCellChanging(&G, G.Row(), G.Col(), ARow, ACol, ok);
        if (ok) {
            const Integer oc = G.RealColIndex(origCol);
            // The original cell is used when it is a base cell; otherwise the pressed base cell is
            // used.
            const TGridCoord t = G.IsBaseCell(oc, origRow) ? TGridCoord{origCol, origRow} : TGridCoord{ACol, ARow};
            G.SetSelectionEx({t.X, t.Y, t.X, t.Y});
            G.StoreOldCellState(t.X, t.Y);
            G.ShowEditor();
        }
    }
    if (p.RangeEditOff)
        G.FGridState = gsSelecting;
}

void TExStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    Integer ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // In range editing, a press on the current cell that may be edited opens the editor. A Shift
    // press elsewhere ends editing.
    if (Button == mbLeft && FMouseActions->RangeSelectAndEdit() && !FMouseActions->EditOnDblClickOnly()) {
        if (Col() == ACol && Row() == ARow && (Options() & goEditing) == 0 && IsEditable(ACol, ARow)) {
            SetOptions(Options() | goEditing);
            TBaseGrid::MouseDown(Button, Shift, X, Y);
            ShowInplaceEdit();
            return;
        }
        if ((Col() != ACol || Row() != ARow) && (Options() & goEditing) != 0 && Shift.Contains(ssShift)) {
            SetOptions(Options() & ~TGridOptions(goEditing));
            TBaseGrid::MouseDown(Button, Shift, X, Y);
            return;
        }
    }
    // A press on a fixed cell's dropdown button is handled there, and the platform grid does not
    // see it.
    if (ACol >= 0 && ARow >= 0 && FixedDropDownPress(ACol, ARow, X))
        return;
    if (ACol >= 0 && ARow >= 0 && IsHoverFixedCell(ACol, ARow) && ControlLook()->FixedGradientDownTo() != clNone
        && ARow == FixedRows() - 1)
        RepaintCell(ACol, ARow);
    // FEditStart is set only while the platform grid handles the press.
    FEditStart = true;
    TBaseGrid::MouseDown(Button, Shift, X, Y);
    FEditStart = false;
    ValidatePressedEdit();
    if (Shift.Contains(ssShift) && SelectionRectangle())
        RepaintRect(TRect{Selection().Left, Selection().Top, Selection().Right, Selection().Bottom});
    // Editing a fixed cell by a left or right press, as MouseActions says.
    if (ACol >= 0 && ARow >= 0 && (ACol < FixedCols() || ARow < FixedRows())) {
        // With sizing on, only a press more than 4 px from the borders edits a fixed cell. A left
        // press in a fixed row returns even when it edits nothing.
        TRect inner = CellRect(ACol, ARow);
        InflateRect(inner, -4, -4);
        const bool inside = X >= inner.Left && X < inner.Right && Y >= inner.Top && Y < inner.Bottom;
        const TGridFixedCellEdit rows = FMouseActions->FixedRowsEdit(), cols = FMouseActions->FixedColsEdit();
        if (rows == fceLeftClick && Button == mbLeft && ARow < FixedRows()) {
            if ((Options() & goColSizing) == 0 || inside)
                StartFixedCellEdit(ACol, ARow);
            return;
        }
        if (cols == fceLeftClick && Button == mbLeft && ACol < FixedCols()) {
            if ((Options() & goRowSizing) == 0 || inside)
                StartFixedCellEdit(ACol, ARow);
            return;
        }
        if ((rows == fceRightClick && Button == mbRight && ARow < FixedRows())
            || (cols == fceRightClick && Button == mbRight && ACol < FixedCols())) {
            StartFixedCellEdit(ACol, ARow);
            return;
        }
    }
    // A synchronised grid gets the same column and row, without clamping.
    if (FSyncGrid->Grid() != nullptr) {
        if (FSyncGrid->SelectionColumn())
            FSyncGrid->Grid()->SetCol(Col());
        if (FSyncGrid->SelectionRow())
            FSyncGrid->Grid()->SetRow(Row());
    }
}

void TExStringGrid::RadioClickAt(Integer ACol, Integer ARow, Integer DX, Integer DY)
{
    TCanvas* canvas = Canvas();
    // Gives the canvas the cell's font, so the item widths and heights measured below match the
    // drawing.
    GetCellColor(ACol, ARow, TGridDrawState(), canvas->Brush(), canvas->Font());
    const TPoint b = BaseCell(ACol, ARow);
    TCellGraphic* g = GetCellGraphic(b.X, b.Y);
    const Integer dcol = RealToDisplCol(b.X);
    if (g == nullptr)
        return;
    if (!IsFixed(dcol, b.Y)) {
        SetCol(dcol);
        SetRow(b.Y);
    }
    const TGridControlStyle style = ControlLook()->ControlStyle();
    // Control styles from csWinXP up draw 16 px radios; older styles use RadioSize.
    const Integer radioSize = style >= csWinXP ? 16 : ControlLook()->RadioSize();
    TStrings* options = GetRadioStrings(b.X, b.Y);
    if (options == nullptr)
        return;
    // CellBoolean lays the items out across, each text width plus radioSize wide; otherwise they
    // go down, each itemH high. With itemH 16, DY 20 hits item 1, since 16 < 20 < 32.
    Integer prev = 0, sum = 0, hit = -1;
    const Integer itemH = std::max(radioSize, canvas->TextHeight(QStringLiteral("gh")));
    for (Integer i = 0; i < options->Count() && hit < 0; ++i) {
        if (g->CellBoolean) {
            sum += canvas->TextWidth(options->Strings(i)) + radioSize;
            if (prev < DX && DX < sum)
                hit = i;
        } else {
            sum += itemH;
            if (prev < DY && DY < sum)
                hit = i;
        }
        prev = sum;
    }
    // A point exactly on a boundary, or past the last item, selects nothing.
    if (hit < 0)
        return;
    // With CellIndex -1 the cell text becomes the option text; otherwise the option index is
    // stored in the graphic.
    if (g->CellIndex == -1)
        SetCells(b.X, b.Y, options->Strings(hit));
    else
        g->CellIndex = hit;
    SetCells(b.X, b.Y, Cells(b.X, b.Y));
    // The radio index is stored for any hit, and OnRadioClick reports the display column.
    SetRadioIdx(b.X, b.Y, hit);
    if (OnRadioClick)
        OnRadioClick(this, dcol, b.Y, hit);
}

bool TExStringGrid::OnSelectionResizer(Integer X, Integer Y) const
{
    const TGridRect sel = Selection();
    // The handle shows only with the selection's last cell in view.
    if (!CellInView(sel.Right, sel.Bottom))
        return false;
    TRect R = CellRect(sel.Right, sel.Bottom);
    // Read right to left the corner is the bottom left one on screen: the
    // mirrored layout turns this rectangle there.
    R.Top = R.Bottom - 6;
    // The handle is the last cell's 6×6 px bottom-right corner. In a cell ending at 200, 150 it
    // spans 194 to 200 and 144 to 150.
    R.Left = R.Right - 6;
    return PtInRect(R, TPoint(X, Y));
}

void TExStringGrid::TPressSteps::StartSelectionResize(TExStringGrid& G, Integer X, Integer Y, bool Inherited,
                                                      const std::function<void()>& PlatformPress)
{
    // FDropSelection keeps the original selection, and its cells go to the clipboard. At the
    // release they are pasted into the resized selection.
    G.FDropSelection = G.Selection();
    G.CopySelectionToClipboard();
    G.FMouseResize = true;
    // Saved before the platform press, which may change the selection.
    const TGridRect sel = G.Selection();
    if (Inherited)
        PlatformPress();
    // The press leaves the selection as it was, and the drag spans from
    // its first cell to the mouse: the handle moves the far corner only,
    // however the selection was made.
    G.SetSelection(sel);
    G.SetCol(sel.Left);
    G.SetRow(sel.Top);
    G.StartSelecting();
    // An immediate move extends the drag from the first cell to the pointer.
    G.MouseMove(TShiftState(), X, Y);
}

// ---------------------------------------------------------------- release

void TExStringGrid::WMLButtonUp(TMessage& Msg)
{
    const TPoint pt = PointFromLParam(Msg.LParam);
    const Integer X = pt.X, Y = pt.Y;
    // The release after a border double click only ends it: the sizing the
    // double click's press began is dropped, the auto-size stays.
    if (FDblClk) {
        FDblClk = false;
        CancelTracking();
        TBaseGrid::WndProc(Msg);
        return;
    }
    // Clears the gesture state the press set, before any release logic runs.
    ColMoveFlg = false;
    ColSizeFlg = false;
    FMouseDown = false;
    FMouseKeepDown = false;
    FMouseSelectMode = msNormal;
    // An HTML button control is redrawn as released.
    if (FCtrlDown) {
        FCtrlDown = false;
        RepaintCell(RealToDisplCol(FCtrlXY.X), FCtrlXY.Y);
    }
    FMouseDownMove = false;
    if (FLook == glListView) {
        RepaintRow(0);
        if (FixedCols() > 0)
            RepaintCol(0);
    }
    FMouseSelectStart = -1;

    // The new width is the release X minus the widths of the columns before the sized column. With
    // widths 30 and 40 and column 2 sized, a release at X 120 gives 50.
    if (FSizingFixed) {
        FSizeFixed = false;
        FSizingFixed = false;
        DrawColSizingLine(FSizeFixedX);
        Integer w = X;
        for (Integer i = 0; i < FSizingFixedCol; ++i)
            w -= ColWidths(i);
        SetColWidths(FSizingFixedCol, std::max(w, 0));
        if (OnEndColumnSize)
            OnEndColumnSize(this, FSizingFixedCol);
        // After OnUpdateColumnSize, the width is set to w again if the column no longer has it.
        if (OnUpdateColumnSize) {
            OnUpdateColumnSize(this, FSizingFixedCol, w);
            if (ColWidths(FSizingFixedCol) != w)
                SetColWidths(FSizingFixedCol, std::max(w, 0));
        }
    }
    if (FSizingFixedR) {
        FSizeFixedR = false;
        FSizingFixedR = false;
        DrawRowSizingLine(FSizeFixedY);
        // Row heights are set the same way, from Y and the heights of the rows above.
        Integer h = Y;
        for (Integer i = 0; i < FSizingFixedRow; ++i)
            h -= RowHeights(i);
        SetRowHeights(FSizingFixedRow, std::max(h, 0));
        if (OnEndRowSize)
            OnEndRowSize(this, FSizingFixedRow);
    }
    if (FFixedCellPushed) {
        FFixedCellPushed = false;
        RepaintRect(FPushedFixedCell);
    }

    Integer ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    const bool valid = ACol >= 0 && ARow >= 0;

    // A held cell button is released here. The click fires only when the release is inside the
    // base cell's button or expand rectangle. For fixed cells that act as buttons, it fires
    // anywhere.
    if (FPushedCellButton.X != -1) {
        const TPoint p = FPushedCellButton;
        // With NoDisabledButtonLook, a button counts as enabled; otherwise the released cell must
        // be editable.
        bool enabled = (Options() & goEditing) != 0;
        if (valid && !ControlLook()->NoDisabledButtonLook())
            enabled = IsCellEditable(ACol, ARow);
        if (enabled || ControlLook()->NoDisabledButtonLook() || p.X < FixedCols() || p.Y < FixedRows()) {
            const Integer pr = RealColIndex(p.X);
            if (HasButton(pr, p.Y))
                PushButton(p.X, p.Y, false);
            if (valid) {
                const TPoint b = BaseCell(RealColIndex(ACol), ARow);
                const Integer bc = RealToDisplCol(b.X);
                const bool fixedButton = (FixedAsButtons() && p.X < FixedCols()) || p.Y < FixedRows();
                if ((HasButton(b.X, b.Y) && PtInRect(GetButtonRect(bc, b.Y), TPoint(X, Y))) || fixedButton)
                    ButtonClick(p.X, p.Y);
                if (HasExpand(b.X, b.Y) && (PtInRect(GetExpandRect(bc, b.Y), TPoint(X, Y)) || fixedButton))
                    ExpandClick(p.X, p.Y, ToggleExpand(p.X, p.Y));
            }
        }
        // The capture taken by the press is always released here.
        FPushedCellButton = {-1, -1};
        SetMouseCapture(false);
    }

    if ((IsDesigning() || HintShowSizing()) && FScrollHintShow)
        ReleaseScrollHint();

    // A release on a button or expand glyph ends here, before OnClick, sorting and the platform
    // grid.
    if (valid) {
        const Integer rc = RealColIndex(ACol);
        if ((HasButton(rc, ARow) && PtInRect(GetButtonRect(ACol, ARow), TPoint(X, Y)))
            || (HasExpand(rc, ARow) && PtInRect(GetExpandRect(ACol, ARow), TPoint(X, Y))))
            return;
    }

    const bool sizingRelease = ARow < FixedRows() && ACol >= 0 && (Options() & goColSizing) != 0
                               && IsOnSizingBorder(X, Y);
    // OnClick fires only for fixed cells pressed in this gesture, and not for a release on a
    // sizing border.
    if (OnClick && FDoOnClick && !sizingRelease && (ARow < FixedRows() || ACol < FixedCols()))
        OnClick(this);
    FDoOnClick = false;

    if (FGridState == gsSelecting) {
        FGridState = gsNormal;
        Click();
    }

    // An OLE press that started no drag selects the released cell, or its row under goRowSelect.
    // Ctrl, or DisjunctRowSelectNoCtrl, toggles the row mark instead.
    if (FSelectionClick) {
        FSelectionClick = false;
        if (ARow >= FixedRows() && ACol >= FixedCols()) {
            const bool oleRows = FMouseActions->DisjunctRowSelect();
            if (oleRows && (KeyHeld(VK_CONTROL) || FMouseActions->DisjunctRowSelectNoCtrl())) {
                SetRowSelect(ARow, !RowSelect(ARow));
                if (OnMouseUp)
                    OnMouseUp(this, mbLeft, TShiftState(ssCtrl), X, Y);
                return;
            }
            if (oleRows)
                ClearRowSelect();
            if ((Options() & goRowSelect) != 0)
                SetSelectionEx({FixedCols(), ARow, ColCount() - 1, ARow});
            else
                SetSelectionEx({ACol, ARow, ACol, ARow});
        }
    }

    if (FMouseActions->DisjunctRowSelect() && ACol >= 0) {
        if (!(ACol == 0 && FMouseActions->HotmailRowSelect()))
            SelectionToRowSelect(false);
        // FDeselectState from the press unmarks the pressed row. The real row index is used when
        // marks persist.
        if (ARow >= FixedRows() && ARow < RowCount() - FixedFooters() && FDeselectState) {
            SetRowSelect(FMouseActions->RowSelectPersistent() ? RealRowIndex(ARow) : ARow, false);
            FSelChange = false;
            if (FMouseActions->HotmailRowSelect())
                RepaintCell(0, 0);
        }
        FDeselectState = false;
    }
    if (FMouseActions->DisjunctColSelect() && ACol >= FixedCols()) {
        SelectionToColSelect(false);
        if (FDeselectState)
            SetColSelect(ACol, false);
        FDeselectState = false;
    }

    // The end of a column or row dragged by its header.
    const bool moveDone = EndEnhancedMove(ACol, ARow);

    TBaseGrid::WndProc(Msg);
    if (FGridState == gsSelecting)
        CancelTracking();

    // The end of a resizer drag: the copied cells fill the new selection.
    if (FMouseResize) {
        const TGridRect now = Selection();
        if (OnSelectionResize)
            OnSelectionResize(this, FDropSelection, now);
        FEditDisable = true;
        PasteSelectionFromClipboard();
        FMouseResize = false;
        FEditDisable = false;
        if (OnSelectionResized)
            OnSelectionResized(this, FDropSelection, Selection());
    }

    // Column moves, sizing, a release beside the cells, or a fixed column that does not sort end
    // the release here.
    if (ColMoveFlg || ColSizeFlg || !valid || (ACol < FixedCols() && !FSortSettings->FixedCols))
        return;
    // Release events of check boxes and radio groups.
    {
        const Integer rc = RealColIndex(ACol);
        bool state = false;
        if (OnCheckBoxMouseUp && HasCheckBox(rc, ARow) && GetCheckBoxState(rc, ARow, state))
            OnCheckBoxMouseUp(this, rc, ARow, state);
        Integer idx = -1;
        if (OnRadioMouseUp && IsRadio(rc, ARow) && GetRadioIdx(rc, ARow, idx))
            OnRadioMouseUp(this, ACol, ARow, idx);
    }
    // A release on a header border, a fixed dropdown button or a filter
    // glyph never sorts.
    const TRect r = CellRect(ACol, ARow);
    // Within 4 px of either border of a row-0 cell, when column sizing is on.
    if (ARow == 0 && (Options() & goColSizing) != 0 && (std::abs(X - r.Left) < 4 || std::abs(X - r.Right) < 4))
        return;
    const Integer rc = RealColIndex(ACol);
    // The fixed dropdown and filter glyphs take the right 16 px of the cell.
    if (ControlLook()->FixedDropDownButton && CanShowFixedDropDown(rc) && X > r.Right - 16)
        return;
    if (X > r.Right - 16 && ARow == FFilterRow && GetColumnFilter(rc))
        return;
    HeaderClickSort(X, Y, ACol, ARow, moveDone);
}

void TExStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // At design time the release goes to the platform grid and the design helper only.
    if (IsDesigning()) {
        TBaseGrid::MouseUp(Button, Shift, X, Y);
        DesignHelperClick(X, Y);
        return;
    }
    const TGridRect b0 = Selection();
    Integer ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // A release over a filter glyph opens the column's filter dropdown;
    // any other closes an open one.
    if (!OpenFilterDropDown(ACol, ARow, X, Y))
        CloseFilterDropDown();
    FDropDownDown = false;

    // A sizing dropped outside the grid changes nothing.
    if ((X > Width() && GridState() == gsColSizing) || (Y > Height() && GridState() == gsRowSizing)) {
        CancelTracking();
        return;
    }

    // A left release lists cells. Shift lists the released cell as it is, Ctrl toggles the base
    // cell, and a plain release replaces the list with the base cell.
    if (FMouseActions->DisjunctCellSelect() && Button == mbLeft && ACol >= 0 && ARow >= 0) {
        const TPoint bc = BaseCell(RealColIndex(ACol), ARow);
        const TPoint b{RealToDisplCol(bc.X), bc.Y};
        if (!IsFixed(b.X, b.Y)) {
            bool canSelect = true;
            if (OnSelectCell)
                OnSelectCell(this, b.X, b.Y, canSelect);
            if (!canSelect)
                return;
            if (KeyHeld(VK_SHIFT)) {
                ListCell(ACol, ARow);
            } else if (KeyHeld(VK_CONTROL)) {
                if (!UnlistCell(b.X, b.Y))
                    ListCell(b.X, b.Y);
            } else {
                ClearListedCells();
                ListCell(b.X, b.Y);
            }
        } else if (!KeyHeld(VK_CONTROL) && !IsFixed(ACol, ARow)) {
            FSelectedCells->Clear();
            Invalidate();
        }
        // A selection of several cells is added to the list in full.
        const TGridRect s = Selection();
        if (s.Left != s.Right || s.Top != s.Bottom) {
            for (Integer c = s.Left; c <= s.Right; ++c)
                for (Integer r = s.Top; r <= s.Bottom; ++r)
                    if (!(c == b.X && r == b.Y))
                        ListCell(c, r);
            RepaintListedCells();
        }
        RepaintCell(ACol, ARow);
    }

    // A right release while columns are moving ends here.
    if (GridState() == gsColMoving && Button == mbRight)
        return;

    // The platform's sizing ends here: note the sized column or row for the
    // end-of-sizing events of the width and height change handling.
    if (Button == mbLeft && GridState() == gsColSizing && FSizingIndex >= 0 && FSizingIndex < ColCount()) {
        ColSized = true;
        Colclicked = FSizingIndex;
    } else if (Button == mbLeft && GridState() == gsRowSizing && FSizingIndex >= 0 && FSizingIndex < RowCount()) {
        Rowsized = true;
        Rowclicked = FSizingIndex;
    }
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    // The flags last only for the platform release.
    ColSized = false;
    Rowsized = false;
    if (ACol >= 0 && ARow >= 0 && IsHoverFixedCell(ACol, ARow) && ControlLook()->FixedGradientDownTo() != clNone
        && ARow == FixedRows() - 1)
        RepaintCell(ACol, ARow);
    const TGridRect s = Selection();
    // Reports the selection change once the whole release is done.
    if (!(s == b0))
        SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
}

// ----------------------------------------------------------- double click

void TExStringGrid::WMLButtonDblClk(TMessage& Msg)
{
    const TPoint pt = PointFromLParam(Msg.LParam);
    const Integer X = pt.X, Y = pt.Y;
    Integer ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // Range editing forces selection during the double click, except on control cells. Every exit
    // clears FForceSel.
    if (FMouseActions->RangeSelectAndEdit() && !(ACol >= 0 && ARow >= 0 && IsControlCell(RealColIndex(ACol), ARow)))
        FForceSel = true;
    // Beside the cells, a grid that keeps its fixed row leaves the double click to the platform
    // grid. Otherwise it is treated as row 0 of the last column.
    if (ACol == -1) {
        if (FixedRowAlways()) {
            FForceSel = false;
            TBaseGrid::WndProc(Msg);
            return;
        }
        ACol = ColCount() - 1;
        ARow = 0;
    }

    // A double click on a header border sizes the column to its contents.
    if (ARow >= 0 && ARow < FixedRows() && (Options() & goColSizing) != 0
        && FMouseActions->AutoSizeColOnDblClick()) {
        const TRect r = CellRect(ACol, ARow);
        auto sizeCol = [&](Integer c) {
            // FDblClk makes the release that follows only end the gesture.
            FDblClk = true;
            bool allow = true;
            if (OnColumnSize)
                OnColumnSize(this, c, allow);
            if (allow) {
                AutoSizeCol(c, 0);
                if (OnEndColumnSize)
                    OnEndColumnSize(this, c);
            }
            FForceSel = false;
            TBaseGrid::WndProc(Msg);
        };
        // The left border sizes the previous column when that column is not fixed. Otherwise the
        // right border is tried next.
        if (std::abs(X - r.Left) < 4) {
            FDblClk = true;
            if (ACol - 1 >= FixedCols()) {
                sizeCol(ACol - 1);
                return;
            }
        }
        if (std::abs(X - r.Right) < 4 && ACol >= FixedCols()) {
            sizeCol(ACol);
            return;
        }
    }

    const Integer realCol = DisplToRealCol(ACol);
    // A double click on a button or expand glyph does nothing, and the platform grid does not see
    // it.
    if (ARow >= 0
        && ((HasButton(realCol, ARow) && PtInRect(GetButtonRect(ACol, ARow), TPoint(X, Y)))
            || (HasExpand(realCol, ARow) && PtInRect(GetExpandRect(ACol, ARow), TPoint(X, Y))))) {
        FForceSel = false;
        return;
    }
    if (ARow >= 0 && IsControlCell(realCol, ARow)) {
        FForceSel = false;
        TBaseGrid::WndProc(Msg);
        return;
    }
    // The cell is read again after the platform grid handled the double click, and OnDblClickCell
    // reports that cell.
    TBaseGrid::WndProc(Msg);
    Integer hitCol = -1, hitRow = -1;
    MouseToCell(X, Y, hitCol, hitRow);
    if (OnDblClickCell)
        OnDblClickCell(this, hitRow, hitCol);
    if (hitCol >= 0 && hitRow >= 0
        && ((hitRow < FixedRows() && FMouseActions->FixedRowsEdit() == fceDblClick)
            || (hitCol < FixedCols() && FMouseActions->FixedColsEdit() == fceDblClick)))
        StartFixedCellEdit(hitCol, hitRow);

    // The editor opens only when the cell may be edited with range editing on for that one test.
    // FOldCol and FOldRow are set to the cell.
    if (FMouseActions->EditOnDblClickOnly()) {
        const bool was = FMouseActions->RangeSelectAndEdit();
        FMouseActions->SetRangeSelectAndEdit(true);
        if (ACol >= 0 && ARow >= 0 && IsEditable(ACol, ARow)) {
            SetOptions(Options() | goEditing);
            FOldCol = ACol;
            FOldRow = ARow;
            ShowInplaceEdit();
        }
        FMouseActions->SetRangeSelectAndEdit(was);
    }
    // A press is fed to MouseDown 4 px inside the base cell, past the border margin, so its
    // range-editing path opens the editor.
    if (ACol >= 0 && ARow >= 0 && FMouseActions->RangeSelectAndEdit() && IsEditable(ACol, ARow)
        && !FMouseActions->EditOnDblClickOnly()) {
        SetOptions(Options() | goEditing);
        const TPoint b = BaseCell(realCol, ARow);
        const TRect r = CellRect(RealToDisplCol(b.X), b.Y);
        MouseDown(mbLeft, TShiftState(), r.Left + 4, r.Top + 4);
    }
    FForceSel = false;
}

// ------------------------------------------------------------ right button

void TExStringGrid::WMRButtonDown(TMessage& Msg)
{
    const TPoint pt = PointFromLParam(Msg.LParam);
    // The platform grid handles the press before the selection logic below.
    TBaseGrid::WndProc(Msg);
    Integer ACol = -1, ARow = -1;
    MouseToCell(pt.X, pt.Y, ACol, ARow);
    const bool valid = ACol >= 0 && ARow >= 0;
    auto isSelected = [&](Integer c, Integer r) {
        if (FMouseActions->DisjunctCellSelect())
            return CellListed(c, r);
        return Selection().Contains(c, r);
    };
    // SelectOnRightClick selects a non-fixed cell, unless it is already listed under disjunct cell
    // selection.
    if (FMouseActions->SelectOnRightClick() && valid && !IsFixed(ACol, ARow)
        && !(FMouseActions->DisjunctCellSelect() && isSelected(ACol, ARow))) {
        if (!IsControlCell(RealColIndex(ACol), ARow)) {
            // Without OnRightClickCell, a left press and release are fed in; with it, the cell
            // only gets the focus.
            if (!OnRightClickCell) {
                MouseDown(mbLeft, TShiftState(), pt.X, pt.Y);
                MouseUp(mbLeft, TShiftState(), pt.X, pt.Y);
            } else {
                FocusCell(ACol, ARow);
            }
        }
        // On a selected cell only OnSelectCell is asked; otherwise the cursor moves to the base
        // cell, keeping the horizontal scroll when KeepHorizScroll is set.
        if (isSelected(ACol, ARow)) {
            bool canSelect = true;
            if (OnSelectCell)
                OnSelectCell(this, ACol, ARow, canSelect);
        } else {
            const Integer oldLeft = LeftCol();
            const bool keep = FNavigation->KeepHorizScroll();
            if (keep)
                BeginUpdate();
            const TPoint b = BaseCell(RealColIndex(ACol), ARow);
            MoveColRow(RealToDisplCol(b.X), b.Y, true, true);
            if (keep) {
                SetLeftCol(oldLeft);
                EndUpdate();
            }
        }
        // Ctrl toggles the row mark. With several rows marked and a popup menu, a marked row keeps
        // the marks; otherwise only the clicked row is marked.
        if (FMouseActions->DisjunctRowSelect()) {
            if (KeyHeld(VK_CONTROL) || FMouseActions->DisjunctRowSelectNoCtrl()) {
                SetRowSelect(ARow, !RowSelect(ARow));
            } else if (RowSelectCount() > 1 && PopupMenu() != nullptr) {
                if (!RowSelect(ARow)) {
                    ClearRowSelect();
                    SetRowSelect(ARow, true);
                }
            } else {
                ClearRowSelect();
                SetRowSelect(ARow, true);
            }
        }
    }
    if (OnRightClickCell)
        OnRightClickCell(this, ARow, ACol);
    // With URL editing on, a right click on a URL cell opens its editor.
    if (valid && URLShow() && URLEdit() && IsURL(Cells(DisplToRealCol(ACol), ARow))) {
        MoveColRow(ACol, ARow, true, true);
        ShowEditor();
    }
}

void TExStringGrid::WMRButtonUp(TMessage& Msg)
{
    // A right release during a column or row move is swallowed.
    if ((GridState() == gsColMoving || GridState() == gsRowMoving) && EnhRowColMove()) {
        Msg.Result = 0;
        return;
    }
    TBaseGrid::WndProc(Msg);
}
