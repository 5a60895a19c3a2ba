// The grid's side of the editors over the controls inside mini-HTML cells
// and over fixed cells (editors/CellControls.h): opening them on a control
// or a fixed cell and writing their value back when they close.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGridEditors.h"
#include "grid/editors/CellControls.h"
#include "platform/Canvas.h"

// ------------------------------------------------------------ mini-HTML controls

void TExGridCellEditors::StartControlEdit(const QString& HTML, const QString& CtrlType, const QString& CtrlID,
                                     const QString& CtrlValue, TRect CtrlRect, Integer ACol, Integer RealCol,
                                     Integer ARow)
{
    TExStringGrid& G = Grid();
    // The kind is compared upper-cased, so "edit" works as well as "EDIT". EDIT, PASSWORD and MASK
    // share the one edit and COMBO opens the combo. Any other kind returns before any grid state
    // is set.
    const QString type = CtrlType.toUpper();
    const bool edit =
        type == QLatin1String("EDIT") || type == QLatin1String("PASSWORD") || type == QLatin1String("MASK");
    if (!edit && type != QLatin1String("COMBO"))
        return;
    // The real column is kept: EndControlEdit reads and writes the cell through FCtrlXY, and it
    // acts only while FCtrlEditing is set.
    G.FCtrlXY = {RealCol, ARow};
    G.FCtrlID = CtrlID;
    G.FCtrlType = type;
    G.FCtrlEditing = true;
    if (edit) {
        TControlEdit* e = CellControlEdit();
        e->SetBounds(e->Left(), e->Top(), 0, e->Height());
        // The one edit serves every control, so the password character and the mask are set on
        // each open. '*' is used only for PASSWORD, and an empty character or mask clears what the
        // previous control left.
        e->SetPasswordChar(type == QLatin1String("PASSWORD") ? QChar(u'*') : QChar());
        e->SetEditMask(type == QLatin1String("MASK") ? GetHTMLControlProp(HTML, CtrlID) : QString());
        e->OnExit = [this](TObject* Sender) { EndControlEdit(Sender); };
        e->SetText(CtrlValue);
        SetEditFrame(e, false);
        // Placed from the control's rectangle. For CtrlRect left 100, top 40 and width 80, the
        // edit sits at 101, 48 with width 76 and a fixed height of 14.
        e->SetBounds(CtrlRect.Left + 1, CtrlRect.Top + 8, CtrlRect.Width() - 4, 14);
        e->SetMaxLength(GetHTMLControlMaxLen(HTML, CtrlID));
        e->SetParent(&G);
        e->Show();
        e->BringToFront();
        if (e->CanFocus())
            e->SetFocus();
        return;
    }
    TControlCombo* c = CellControlCombo();
    c->SetIsWinXP(G.FIsWinXP);
    c->SetBounds(c->Left(), c->Top(), 0, c->Height());
    // These are defaults that OnControlComboList may change. typed true gives a csDropDown combo
    // that takes free text, and false gives a csDropDownList. The list shows 8 rows unless the
    // handler changes that.
    bool typed = true;
    Integer dropCount = 8;
    c->SetFlat(false);
    c->SetBounds(CtrlRect.Left - 1, CtrlRect.Top + 4, CtrlRect.Width(), c->Height());
    c->OnSelect = [this](TObject* Sender) { ControlComboSelect(Sender); };
    c->SetParent(&G);
    if (G.OnControlComboList)
        G.OnControlComboList(&G, ARow, ACol, CtrlID, type, CtrlValue, c->Items(), typed, dropCount);
    c->SetStyle(typed ? csDropDown : csDropDownList);
    // A value not in the list gives index -1, so no item is selected, but the text below still
    // shows the value.
    c->SetItemIndex(c->Items()->IndexOf(CtrlValue));
    c->SetText(CtrlValue);
    c->SetDropDownCount(dropCount);
    c->OnExit = [this](TObject* Sender) { EndControlEdit(Sender); };
    c->SetMaxLength(GetHTMLControlMaxLen(HTML, CtrlID));
    c->Show();
    c->SetDroppedDown(true);
    if (c->CanFocus())
        c->SetFocus();
}

void TExGridCellEditors::EndControlEdit(TObject* Sender)
{
    TExStringGrid& G = Grid();
    // No control edit is open. A second exit, such as one raised while the control is hidden
    // below, does nothing.
    if (!G.FCtrlEditing)
        return;
    const bool combo = G.FCtrlType == QLatin1String("COMBO");
    TWinControl* control = combo ? static_cast<TWinControl*>(G.FComboControl) : G.FEditControl;
    // The focus leaves the control of the previous edit only once the next
    // one takes it: that late exit must not end the edit just opened.
    if ((Sender == G.FEditControl || Sender == G.FComboControl) && Sender != control)
        return;
    // Cleared before the cell is written and the control hidden, so any exit those steps raise
    // returns at the check above.
    G.FCtrlEditing = false;
    const QString value = combo ? G.FComboControl->Text() : G.FEditControl->Text();
    QString cell = G.Cells(G.FCtrlXY.X, G.FCtrlXY.Y);
    // The value is set into a copy of the cell's HTML. The cell is written back only when
    // SetHTMLControlValue returns true.
    if (SetHTMLControlValue(cell, G.FCtrlID, value))
        G.SetCells(G.FCtrlXY.X, G.FCtrlXY.Y, cell);
    if (combo)
        G.FComboControl->SetDroppedDown(false);
    // Keys typed next go to the grid, not into the hidden control.
    const bool hadFocus = control->Focused();
    control->Hide();
    if (hadFocus && G.CanFocus())
        G.SetFocus();
    if (G.OnControlEditDone)
        G.OnControlEditDone(&G, G.FCtrlXY.Y, G.FCtrlXY.X, G.FCtrlID, G.FCtrlType, value);
    G.FCtrlType.clear();
}

void TExGridCellEditors::ControlComboSelect(TObject*)
{
    TExStringGrid& G = Grid();
    if (!G.OnControlComboSelect)
        return;
    const Integer i = G.FComboControl->ItemIndex();
    // Typed text that is not in the list leaves ItemIndex at -1, so the handler gets -1 and an
    // empty item.
    const QString item =
        i >= 0 && i < G.FComboControl->Items()->Count() ? G.FComboControl->Items()->Strings(i) : QString();
    G.OnControlComboSelect(&G, G.FCtrlXY.Y, G.FCtrlXY.X, i, G.FCtrlID, item);
}

void TExGridCellEditors::EditHTMLControl(Integer ACol, Integer ARow, const QString& ControlID)
{
    TExStringGrid& G = Grid();
    const QString text = G.Cells(ACol, ARow);
    // The result is the next editable control after ControlID. An empty result means there is no
    // further one, and focus goes back to the grid.
    const QString id = NextHTMLEditControl(text, ControlID);
    if (id.isEmpty()) {
        if (G.CanFocus())
            G.SetFocus();
        return;
    }
    // ACol is a real column, but CellRect needs the displayed one. The rectangle is then moved by
    // the grid's XYOffset plus one pixel, and past the checkbox when the cell has one.
    TRect r = G.CellRect(G.RealToDisplCol(ACol), ARow);
    r.Left += G.XYOffset().X + 1;
    r.Top += G.XYOffset().Y + 1;
    if (G.HasCheckBox(ACol, ARow))
        r.Left += G.ControlLook()->CheckSize();
    // The HTML is laid out again on the grid's canvas with the grid's font and images. hit carries
    // the wanted ID in, and the control's kind, value and rectangle come back in it.
    TMiniHTMLRequest req;
    req.TestAgain = true;
    req.Images = G.GridImages();
    req.PictureContainer = G.PictureContainer();
    req.PictureCache = G.ImageCache();
    req.AnchorColor = G.URLColor();
    TMiniHTMLResult hit;
    hit.ControlID = id;
    G.Canvas()->Font()->Assign(G.Font());
    RenderMiniHTML(G.Canvas(), text, r, req, hit);
    // No edit opens unless the layout returned that same control with a non-empty rectangle.
    if (hit.ControlID != id || hit.ControlRect.IsEmpty())
        return;
    StartControlEdit(text, hit.ControlType, hit.ControlID, hit.ControlValue, hit.ControlRect, ACol, ACol, ARow);
}

// ------------------------------------------------------------ fixed cells

void TExGridCellEditors::FixedEdit(Integer ACol, Integer ARow, TGridFixedCellEditor& AEditor, TStrings* Values)
{
    TExStringGrid& G = Grid();
    if (G.OnFixedEdit)
        G.OnFixedEdit(&G, ACol, ARow, AEditor, Values);
}

void TExGridCellEditors::FixedEditChange(TObject*)
{
    TExStringGrid& G = Grid();
    // The column passed is the displayed column stored by StartFixedCellEdit. The text comes from
    // the edit while it is visible, and otherwise from the combo.
    if (G.OnEditChange)
        G.OnEditChange(&G, G.FFixedColEdit, G.FFixedRowEdit,
                     G.EditTrans != nullptr && G.EditTrans->Visible() ? G.EditTrans->Text() : FixedCellCombo()->Text());
}

void TExGridCellEditors::StartFixedCellEdit(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // An open fixed-cell edit or combo must stop first. When StopEdit returns false, the new edit
    // does not start.
    if (G.EditTrans != nullptr && G.EditTrans->Visible() && !G.EditTrans->StopEdit())
        return;
    if (G.ComboTrans != nullptr && G.ComboTrans->Visible() && !G.ComboTrans->StopEdit())
        return;
    bool canEdit = true;
    if (G.OnCanEditCell)
        G.OnCanEditCell(&G, ARow, ACol, canEdit);
    if (!canEdit)
        return;
    G.FFixedColEdit = ACol;
    G.FFixedRowEdit = ARow;
    // Column 0 is the fixed column, whose cells take FixedColsEditor. Any other column is a fixed
    // row: for example, cell (2, 0) takes FixedRowsEditor.
    TGridFixedCellEditor kind = ACol == 0 ? G.FMouseActions->FixedColsEditor() : G.FMouseActions->FixedRowsEditor();
    // FixedCellCombo makes the combo if needed, so ComboTrans exists before its items go to
    // FixedEdit. The items are loaded with the default values first, and the handler may then
    // change them and the kind.
    FixedCellCombo()->Items()->Assign(G.FMouseActions->FixedComboValues());
    FixedEdit(ACol, ARow, kind, G.ComboTrans->Items());
    TRect r = G.CellRect(ACol, ARow);
    InflateRect(r, -1, -1);
    // ACol is displayed, so CellRect takes it, while Cells and the editor's column take the real
    // index c.
    const Integer c = G.RealColIndex(ACol);
    if (kind == fceEdit) {
        FixedCellEdit()->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        G.EditTrans->OnChange = [this](TObject* Sender) { FixedEditChange(Sender); };
        G.EditTrans->SetText(G.Cells(c, ARow));
        G.EditTrans->SetCol(c);
        G.EditTrans->SetRow(ARow);
        G.EditTrans->Show();
        if (G.EditTrans->CanFocus())
            G.EditTrans->SetFocus();
        return;
    }
    G.ComboTrans->SetBounds(r.Left - 1, r.Top - 1, r.Width() + 1, r.Height());
    G.ComboTrans->SetStyle(kind == fceComboEdit ? csDropDown : csDropDownList);
    G.ComboTrans->OnChange = [this](TObject* Sender) { FixedEditChange(Sender); };
    G.ComboTrans->SetItemIndex(G.ComboTrans->Items()->IndexOf(G.Cells(c, ARow)));
    G.ComboTrans->SetText(G.Cells(c, ARow));
    G.ComboTrans->SetCol(c);
    G.ComboTrans->SetRow(ARow);
    G.ComboTrans->Show();
    if (G.ComboTrans->CanFocus())
        G.ComboTrans->SetFocus();
}
