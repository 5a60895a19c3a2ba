// TExStringGrid: which editor a cell gets when editing starts, what the
// opening and the closing of every special editor share (each kind's own
// steps are in editors/ExGridCellEditorKinds.cpp), the editability tests and
// the shared combo list; and the editor classes themselves (text edit, combo
// box, check box).

#include "grid/ExGridEditors.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGrid.h"
#include "grid/ExGridCellGraphic.h"
#include "grid/dropdown/ExDropDown.h"
#include "grid/editors/ExGridCellEditorKinds.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/Locale.h"
#include "platform/ScopeExit.h"
#include "platform/StdControls.h"
#include "platform/Text.h"


TExStringGrid& TExGridCellEditors::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridCellEditors::Grid() const { return static_cast<const TExStringGrid&>(*this); }

void TExGridCellEditors::HideCellEdit() { TExStringGrid& G = Grid(); FinishCellEdit(G.Col(), G.Row()); }

void TExGridCellEditors::SetComboSelection(Integer Index) { Grid().FComboIdx = Index; }

void TExGridCellEditors::SetSizeWhileTyping(const TSizeWhileTyping* Value) { Grid().FSizeWhileTyping->Assign(Value); }

// The grid's helpers that only this source uses.
struct TExStringGrid::TEditorSteps {
    // The start character of an edit, typed into the editor just opened.
    static void DeliverStartChar(TExStringGrid& G, TWinControl* Editor);
    // An edit is open or opening, ending or not.
    static bool EditUnderWay(const TExStringGrid& G);
    // An edit is open or opening (and not being ended already).
    static bool EditOpen(const TExStringGrid& G);
    // Ends the open edit before its row or column moves, where its cell
    // still is: committed, or cancelled when the cell goes. Its edit-done
    // report goes out at once, while the cell still has its index.
    static void EndEditForMove(TExStringGrid& G, bool Gone) { EndEdit(G, Gone, true); }
    // Ends the open edit before a change that leaves its cell where it is;
    // its report is posted, as an edit the user ends posts it.
    static void EndEdit(TExStringGrid& G, bool Gone, bool TellNow);
    // A date or time editor takes the digits typed into its field that do
    // not complete it yet: they are part of the value on every road out.
    static void TakeTypedDigits(TExStringGrid& G);
};

void TExStringGrid::TEditorSteps::TakeTypedDigits(TExStringGrid& G)
{
    if (!G.EditMode || !DateEditorsAvailable)
        return;
    switch (G.EditControl) {
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit:
        if (G.FEditDate != nullptr)
            G.FEditDate->CommitPending();
        break;
    case edDateTimeEdit:
        if (G.FEditDateTime != nullptr) {
            G.FEditDateTime->CommitPending();
            if (TCustomDateTimePicker* time = G.FEditDateTime->TimePicker())
                time->CommitPending();
        }
        break;
    default: break;
    }
}

// ============================================================ TGridCheckBox

TGridCheckBox::TGridCheckBox(TExStringGrid* AGrid) : TCheckBox(AGrid), FGrid(AGrid) {}

void TGridCheckBox::Toggle()
{
    SetState(State() == cbChecked ? cbUnchecked : cbChecked);
}

void TGridCheckBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        // One toggle per press: the box's own click is not run as well.
        Toggle();
        if (CanFocus() && !Focused())
            SetFocus();
        return;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return;
    case CM_WANTSPECIALKEY: {
        const Word key = Word(Message.WParam);
        if (key == VK_RETURN || key == VK_ESCAPE || (key >= VK_LEFT && key <= VK_DOWN)) {
            Message.Result = 1;
            return;
        }
        break;
    }
    default: break;
    }
    TCheckBox::Dispatch(Message);
}

void TGridCheckBox::KeyDown(Word& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_SPACE:
        Toggle();
        Key = 0;  // one toggle per Space
        return;
    case VK_ESCAPE:
        SetCaption(FGrid->GetCurrentCell());
        [[fallthrough]];
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        const Word key = Key;
        Key = 0;
        FGrid->HideInplaceEdit();
        if (FGrid->CanFocus())
            FGrid->SetFocus();
        if (key == VK_RETURN) {
            if (FGrid->Navigation()->AdvanceOnEnter())
                FGrid->AdvanceToNextCell(FGrid->Col(), FGrid->Row(), true, false, true, true, false);
        } else if (key == VK_UP || key == VK_DOWN) {
            Word move = key;
            FGrid->KeyDown(move, Shift);
        }
        return;
    }
    default:
        TCheckBox::KeyDown(Key, Shift);
    }
}

void TGridCheckBox::KeyPress(QChar& Key)
{
    // Space toggled the box at its key-down already.
    if (Key == QChar(u' '))
        Key = QChar(0);
    TCheckBox::KeyPress(Key);
}

void TGridCheckBox::DoExit()
{
    TCheckBox::DoExit();
    if (!FGrid->FBlockKill && FGrid->EditMode && FGrid->EditControl == edCheckBox)
        FGrid->HideInplaceEdit();
}

// ============================================================ the grid's side

bool TExGridCellEditors::IsTextEditor(TEditorType Kind)
{
    switch (Kind) {
    case edNormal:
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edCapital:
    case edMixedCase:
    case edPassword:
    case edLowerCase:
    case edUpperCase:
    case edValidChars:
    case edPositiveFloat:
        return true;
    default:
        return false;
    }
}

TInplaceEdit* TExStringGrid::CreateEditor()
{
    return new TExInplaceEdit(this);
}

TExInplaceEdit* TExGridCellEditors::GetNormalEdit() const
{
    const TExStringGrid& G = Grid();
    return dynamic_cast<TExInplaceEdit*>(G.InplaceEditor());
}

QString TExStringGrid::GetEditText(Integer ACol, Integer ARow)
{
    const TPoint b = BaseCell(RealColIndex(ACol), ARow);
    FNoEditChange = true;
    // A right-aligned cell edits right-aligned.
    if (TExInplaceEdit* ed = GetNormalEdit())
        ed->SetVAlign(CalcCellAlignment(b.X, b.Y).first == taRightJustify);
    QString text = GetGridCell(b.X, b.Y);
    if (!EditWithTags())
        text = StripHTMLTags(text);
    return text;
}

void TExStringGrid::SetEditText(Integer ACol, Integer ARow, const QString& Value)
{
    const TEditWrites own(*this);
    const TPoint b = BaseCell(RealColIndex(ACol), ARow);
    // A cancelled edit leaves the text the cell had before it.
    SetCells(b.X, b.Y, FCancelEdit ? FCellCache : KeptEditText(b, Value));
}

QString TExStringGrid::KeptEditText(const TPoint& Base, const QString& Value) const
{
    if (!EditMode || EditWithTags() || Value == FCellCache)
        return Value;
    const TPoint edited = BaseCell(RealColIndex(Col()), Row());
    if (Base.X != edited.X || Base.Y != edited.Y)
        return Value;
    return Value == StripHTMLTags(FCellCache) ? FCellCache : Value;
}

bool TExStringGrid::CanEditShow()
{
    if (FValidating)
        return false;
    // No cell is current (every row or column shown is gone): no editor
    // opens, and the grid keeps no editor mode for a cell that comes later.
    if (Col() >= ColCount() || Row() >= RowCount()) {
        FEditorMode = false;
        return false;
    }
    bool answer = TBaseGrid::CanEditShow();
    if (IsDesigning())
        return answer;
    // The platform grid asks more than once while it opens an editor: a
    // special editor that is open keeps the normal edit hidden.
    if (EditMode && !IsTextEditor(EditControl))
        return false;
    const TPoint b = BaseCell(RealColIndex(Col()), Row());
    if (answer && !EditMode && IsControlCell(b.X, b.Y))
        return false;
    if (answer && !EditMode) {
        // Validation compares with the text the cell has as editing begins.
        StoreOldCellState(Col(), Row());
        FNoEditChange = true;
        FCellCache = GetGridCell(b.X, b.Y);
        EditControl = DefaultEditor();
        GetCellEditor(b.X, b.Y, EditControl);
        if (EditControl == edNone)
            return false;
        EditMode = true;
        ArmEditGate();
        if (IsTextEditor(EditControl)) {
            FShowEditProcess = true;
        } else {
            ShowCellEditor(RealToDisplCol(b.X), b.Y);
            FEntered = true;
            answer = false;
        }
    }
    if (answer) {
        FEntered = true;
        FEditing = true;
    }
    if (EditMode)
        ShowFocusFrameForEdit();
    return answer;
}

void RelayEditChange(TExStringGrid* Grid, const QString& Text)
{
    if (Grid != nullptr && Grid->OnEditChange)
        Grid->OnEditChange(Grid, Grid->Col(), Grid->Row(), Text);
}

void TExStringGrid::TEditorSteps::DeliverStartChar(TExStringGrid& G, TWinControl* Editor)
{
    if (G.FStartEditChar.isEmpty() || Editor == nullptr)
        return;
    const QString ch = G.FStartEditChar;
    G.FStartEditChar.clear();
    if (auto* combo = dynamic_cast<TGridCombo*>(Editor))
        combo->TypeChar(ch);
    else
        TypeCharacter(Editor, ch);
}

// ---- the steps every special editor kind shares

void TExGridCellEditors::TEditorKind::TOpening::Show(TWinControl* Editor) const
{
    // Read right to left, the editor is laid out as its mirror image too:
    // its buttons at the left.
    Editor->SetMirroredClient(G.MirroredClient());
    Editor->Show();
    Editor->SetEnabled(true);
    Editor->SetColor(EditorColor);
}

void TExGridCellEditors::TEditorKind::TOpening::Focus(TWinControl* Editor) const
{
    if (Editor->CanFocus())
        Editor->SetFocus();
}

void TExGridCellEditors::TEditorKind::TOpening::ShowAndFocus(TWinControl* Editor) const
{
    Show(Editor);
    Focus(Editor);
}

void TExGridCellEditors::TEditorKind::TOpening::TakeStartChar(TWinControl* Editor) const
{
    G.FNoEditChange = false;
    TExStringGrid::TEditorSteps::DeliverStartChar(G, Editor);
}

void TExGridCellEditors::TEditorKind::TOpening::OpenedWith(TWinControl* Editor, bool TakesStartChar)
{
    G.EditMode = true;
    Opened = true;
    G.EditCtrl = Editor;
    if (TakesStartChar)
        TakeStartChar(Editor);
}

void TExGridCellEditors::TEditorKind::TClosing::SetCell(const QString& Value) const
{
    Editors.SetEditorCellValue(RealCol, Row, Value);
}

void TExGridCellEditors::TEditorKind::TClosing::Close(TWinControl* Editor) const
{
    if (Editor == nullptr)
        return;
    Editor->SetEnabled(false);
    Editor->Hide();
}

void TExGridCellEditors::TEditorKind::TClosing::CloseOpen(TWinControl* Editor) const
{
    if (!G.EditMode)
        return;
    G.EditMode = false;
    if (Editor == nullptr)
        return;
    if (Write)
        SetCell(Editor->Text());
    Editor->Hide();
    Editor->SetEnabled(false);
}

void TExGridCellEditors::ShowCellEditor(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    G.ArmEditGate();
    const TExStringGrid::TEditWrites loading(G);
    G.FEditing = true;
    G.FSpecialEditor = true;
    G.FEditActive = true;
    TRect r = G.CellRect(ACol, ARow);
    const Integer w = r.Right - r.Left - 1;
    const Integer h = r.Bottom - r.Top - 1;
    const Integer rc = G.RealColIndex(ACol);
    // The editor takes the colour and font the cell paints in.
    TGridDrawState state = 0;
    TBrush brush;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment alignment = taLeftJustify;
    TVAlignment valignment = vtaTop;
    bool wordWrap = false;
    TCellGradientDirection dir = GradientVertical;
    TFont font;
    font.Assign(G.Font());
    G.GetVisualProperties(ACol, G.Row(), state, false, false, true, &brush, colorTo, mirror, mirrorTo, &font, alignment,
                        valignment, wordWrap, dir);
    const TColor editorColor = brush.Color();
    G.EditCtrl = nullptr;
    if (G.EditControl != edCustom)
        G.FLastValidation = true;
    const QString editText = G.GetEditText(ACol, ARow);
    G.FNoEditChange = true;
    TEditorKind::TOpening opening{G, *this, r, w, h, rc, ARow, editText, editorColor, &font};
    if (const TEditorKind* kind = TEditorKind::Of(G.EditControl))
        kind->Open(opening);
    if (!opening.Opened) {
        // Nothing opened (a data check box, a custom cell without a link, a
        // date cell without the date editors): the cell is not in edit, so
        // that the next key or click starts afresh.
        G.EditMode = false;
        G.FEditing = false;
        G.FSpecialEditor = false;
        G.FEditActive = false;
    }
    G.FNoEditChange = false;
    G.FStartEditChar.clear();
}

void TExStringGrid::CloseEditorOnExit(const std::function<void()>& Close)
{
    const bool pressed = FEditStart && FEditing && !FValidating;
    Close();
    if (pressed) {
        FEditing = true;
        FPressValidates = true;
    }
}

void TExStringGrid::ValidatePressedEdit()
{
    if (!FPressValidates)
        return;
    FPressValidates = false;
    if (FEditing && !EditMode && !FValidating)
        ValidateCell(GetGridCell(RealColIndex(FOldCol), FOldRow));
}

void TExGridCellEditors::FinishCellEdit(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (G.IsDestroying())
        return;
    const TExStringGrid::TEditWrites own(G);
    G.FSpecialEditor = false;
    G.FBlockKill = true;
    const Integer rc = G.RealColIndex(ACol);
    G.FStartEditChar.clear();
    if (!G.FCancelEdit)
        TExStringGrid::TEditorSteps::TakeTypedDigits(G);
    // A cancelled edit leaves the cell as it was before the edit, also when
    // a refused value was put back into it meanwhile; so does an editor
    // whose text is no value of its cell's kind, which says so.
    const bool holds = G.FCancelEdit || !G.EditMode || G.EditorHoldsValue();
    if (!holds)
        G.RefuseEditorText();
    const bool write = !G.FCancelEdit && holds;
    G.FCancelEdit = false;
    // An editor closed while it holds the focus hands it to the grid, as the
    // text editor does: the next key goes to the grid, not to a hidden editor.
    TCustomForm* form = G.GetParentForm();
    TWinControl* holder = form != nullptr ? form->FocusHolder() : nullptr;
    const bool focused = holder != nullptr && holder != &G && G.ContainsControl(holder);
    if (!write && G.EditMode && G.GetGridCell(rc, ARow) != G.FCellCache)
        SetEditorCellValue(rc, ARow, G.FCellCache);
    const bool untouched = G.EditorLeftUntouched();
    TEditorKind::TClosing closing{G, *this, rc, ARow, write, untouched};
    if (const TEditorKind* kind = TEditorKind::Of(G.EditControl))
        kind->Close(closing);
    else
        G.EditMode = false;
    if (G.EditControl != edNormal && G.FEditActive) {
        // The edit is over: the application hears of it once the editor is gone.
        if (G.OnEditingDone)
            G.OnEditingDone(&G);
        G.EditMode = false;
        G.PostEditDone(rc, ARow);
    }
    G.EditCtrl = nullptr;
    G.FBlockKill = false;
    G.FEditActive = false;
    if (focused && G.CanFocus())
        G.SetFocus();
}

void TExGridCellEditors::HideInplaceEdit()
{
    TExStringGrid& G = Grid();
    if (!G.EditMode && !G.FEditing)
        return;
    const TExStringGrid::TEditWrites own(G);
    if (!IsTextEditor(G.EditControl)) {
        // The platform grid leaves its editor mode as well: the next Enter
        // on the grid opens an editor instead of closing the one now gone.
        G.HideEditor();
        FinishCellEdit(G.Col(), G.Row());
    } else {
        G.HideEditor();  // told through EditClosed
        G.EditMode = false;
    }
    G.EditMode = false;
    G.FEditing = false;
    G.FShowEditProcess = false;
    G.HideFocusWindow();
}

void TExGridCellEditors::CancelInplaceEdit()
{
    // The gate's own cancel: any editor kind, the cell as it was.
    Grid().EndEditBeforeChange(true);
}

void TExStringGrid::EditClosed(Integer ACol, Integer ARow)
{
    TBaseGrid::EditClosed(ACol, ARow);
    PostEditDone(RealColIndex(ACol), ARow);
}

void TExStringGrid::RowsAboutToMove(Integer From, Integer GoneFrom, Integer Gone)
{
    if (!TEditorSteps::EditOpen(*this))
        return;
    // Rows moving inside the merged area of the edited cell change the
    // area, and with it the cell the edit writes.
    const Integer row = Row();
    if (FullCell(RealColIndex(Col()), row).Bottom < From)
        return;
    TEditorSteps::EndEditForMove(*this, row >= GoneFrom && row - GoneFrom < Gone);
}

void TExStringGrid::ColumnsAboutToMove(Integer From, Integer GoneFrom, Integer Gone)
{
    if (!TEditorSteps::EditOpen(*this))
        return;
    const Integer col = RealColIndex(Col());
    if (FullCell(col, Row()).Right < From)
        return;
    TEditorSteps::EndEditForMove(*this, col >= GoneFrom && col - GoneFrom < Gone);
}

void TExStringGrid::CellsAboutToChange(const TRect& Area, bool Gone)
{
    if (!TEditorSteps::EditOpen(*this))
        return;
    // The cell under edit, and the base of its area, which the edit writes.
    const Integer col = RealColIndex(Col()), row = Row();
    const TPoint base = BaseCell(col, row);
    auto inside = [&Area](Integer C, Integer R) {
        return C >= Area.Left && C <= Area.Right && R >= Area.Top && R <= Area.Bottom;
    };
    if (inside(col, row) || inside(base.X, base.Y))
        TEditorSteps::EndEditForMove(*this, Gone);
}

void TExStringGrid::CellsAboutToChange()
{
    if (TEditorSteps::EditOpen(*this))
        TEditorSteps::EndEditForMove(*this, false);
}

bool TExStringGrid::TEditorSteps::EditUnderWay(const TExStringGrid& G)
{
    return (G.EditMode || G.FEditing || G.EditorMode()) && !G.IsDestroying();
}

bool TExStringGrid::TEditorSteps::EditOpen(const TExStringGrid& G)
{
    return EditUnderWay(G) && !G.FLinesMoving && !G.FEditEnding;
}

bool TExStringGrid::EditedCell(Integer& StoredCol, Integer& StoredRow) const
{
    if (IsDestroying())
        return false;
    // The platform's editor mode alone (left on where no editor opened) is
    // no edit; a text editor still placed is one, on its own cell.
    Integer col = Col(), row = Row();
    if (!(EditMode || FEditing)) {
        if (FInplaceCol < 0)
            return false;
        col = FInplaceCol;
        row = FInplaceRow;
    }
    // No cell is current (the selection is hidden): the edit writes none
    // that a write could reach, and still ends when the current cell moves.
    StoredCol = StoredRow = -1;
    if (col < ColCount() && row < RowCount()) {
        const TPoint b = BaseCell(RealColIndex(col), row);
        StoredCol = b.X;
        StoredRow = b.Y;
    }
    return true;
}

void TExStringGrid::EndEditBeforeChange(bool Gone)
{
    if (TEditorSteps::EditOpen(*this))
        TEditorSteps::EndEdit(*this, Gone, false);
    // The platform's editor, should it still stand.
    TBaseGrid::EndEditBeforeChange(Gone);
}

void TExStringGrid::TEditorSteps::EndEdit(TExStringGrid& G, bool Gone, bool TellNow)
{
    const auto ending = ScopedValue(G.FEditEnding, true);
    const auto moving = ScopedValue(G.FLinesMoving, TellNow || G.FLinesMoving);
    // A list the editor has down closes first, giving the focus back to the
    // editor, which hands it to the grid as it closes.
    if (auto* combo = dynamic_cast<TCustomComboBox*>(G.EditCtrl); combo != nullptr && combo->DroppedDown())
        combo->SetDroppedDown(false);
    else if (auto* dd = dynamic_cast<TExCustomDropDown*>(G.EditCtrl); dd != nullptr && dd->DroppedDown())
        dd->HideDropDown(true);
    if (Gone) {
        // The cell goes: the edit is cancelled, the cell left as it was.
        if (IsTextEditor(G.EditControl)) {
            if (TExInplaceEdit* ed = G.GetNormalEdit(); ed != nullptr && G.EditorMode())
                ed->SetText(G.FCellCache);
        } else {
            G.FCancelEdit = true;
        }
    }
    G.HideInplaceEdit();
    G.FCancelEdit = false;
}

void TExGridCellEditors::ShowInplaceEdit()
{
    TExStringGrid& G = Grid();
    const TPoint b = G.BaseCell(G.RealColIndex(G.Col()), G.Row());
    if (G.IsControlCell(b.X, b.Y))
        return;
    G.FEditText = G.GetGridCell(b.X, b.Y);
    G.ShowEditor();
}

void TExGridCellEditors::ShowCellEdit()
{
    TExStringGrid& G = Grid();
    Word key = VK_F2;
    G.KeyDown(key, TShiftState());
}

bool TExGridCellEditors::IsEditable(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const bool on = (G.Options() & goEditing) != 0 || G.FMouseActions->RangeSelectAndEdit() || G.FEditDisable;
    return on && IsCellEditable(ACol, ARow);
}

bool TExGridCellEditors::IsCellEditable(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    Integer c = ACol, r = ARow;
    if (G.IsMergedNonBaseCell(G.RealColIndex(ACol), ARow)) {
        const TPoint b = G.BaseCell(G.RealColIndex(ACol), ARow);
        c = G.RealToDisplCol(b.X);
        r = b.Y;
    }
    bool allow = true;
    G.DoCanEditCell(G.RealColIndex(c), r, allow);
    bool fixed = false;
    G.IsFixedCell(c, r, fixed);  // the fixed-cell question takes a displayed column
    return allow && !fixed;
}

bool TExStringGrid::IsFixed(Integer ACol, Integer ARow)
{
    const TPoint b = BaseCell(RealColIndex(ACol), ARow);
    const Integer c = RealToDisplCol(b.X);
    if (b.Y >= RowCount() - FixedFooters())
        return true;
    if (c >= ColCount() - FixedRightCols() && c <= ColCount() - 1)
        return true;
    bool fixed = false;
    IsFixedCell(c, b.Y, fixed);
    return fixed;
}

bool TExGridCellEditors::CellIsPassword(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    bool password = false;
    G.IsPasswordCell(ACol, ARow, password);
    return password;
}

void TExGridCellEditors::SetEditedCellText(const QString& Value)
{
    TExStringGrid& G = Grid();
    const TExStringGrid::TEditWrites own(G);
    G.SetCurrentCell(Value);
}

void TExGridCellEditors::SetEditorCellValue(Integer ACol, Integer ARow, const QString& Value)
{
    TExStringGrid& G = Grid();
    const TExStringGrid::TEditWrites own(G);
    const QString text = G.KeptEditText(G.BaseCell(ACol, ARow), Value);
    G.SetEditText(G.RealToDisplCol(ACol), ARow, text);
    G.SetCells(ACol, ARow, text);
}

void TExGridCellEditors::RestoreCellFromCache()
{
    TExStringGrid& G = Grid();
    const TExStringGrid::TEditWrites own(G);
    const Integer rc = G.RealColIndex(G.Col());
    G.SetCells(rc, G.Row(), G.FCellCache);
    G.SetCells(rc, G.Row(), G.Cells(rc, G.Row()));
}

bool TExGridCellEditors::EditorWantsTab() const
{
    const TExStringGrid& G = Grid();
    return (G.Options() & goTabs) != 0;
}

void TExGridCellEditors::GetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink)
{
    TExStringGrid& G = Grid();
    if (G.OnGetEditorProp)
        G.OnGetEditorProp(&G, ACol, ARow, AEditLink);
    if (G.OnGetEditorPropInt)
        G.OnGetEditorPropInt(&G, ACol, ARow);
}

// ------------------------------------------------------------ the combo list

void TExGridCellEditors::ClearComboString()
{
    TExStringGrid& G = Grid();
    G.EditCombo->Items()->Clear();
}

void TExGridCellEditors::AddComboString(const QString& S)
{
    TExStringGrid& G = Grid();
    G.EditCombo->Items()->Add(S);
}

void TExGridCellEditors::AddComboStringObject(const QString& S, TObject* AObject)
{
    TExStringGrid& G = Grid();
    G.EditCombo->Items()->AddObject(S, AObject);
}

bool TExGridCellEditors::RemoveComboString(const QString& S)
{
    TExStringGrid& G = Grid();
    const Integer i = G.EditCombo->Items()->IndexOf(S);
    if (i < 0)
        return false;
    G.EditCombo->Items()->Delete(i);
    return true;
}

bool TExGridCellEditors::SetComboSelectionString(const QString& S)
{
    TExStringGrid& G = Grid();
    G.FComboIdx = G.EditCombo->Items()->IndexOf(S);
    return G.FComboIdx >= 0;
}

Integer TExGridCellEditors::GetComboCount() const
{
    const TExStringGrid& G = Grid();
    return G.EditCombo->Items()->Count();
}

Integer TExGridCellEditors::GetComboIndex(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    GetEditorProp(ACol, ARow, nullptr);
    return G.EditCombo->Items()->IndexOf(G.Cells(ACol, ARow));
}

void TExGridCellEditors::SetComboIndex(Integer ACol, Integer ARow, Integer Index)
{
    TExStringGrid& G = Grid();
    GetEditorProp(ACol, ARow, nullptr);
    if (Index >= 0 && Index < G.EditCombo->Items()->Count())
        G.SetCells(ACol, ARow, G.EditCombo->Items()->Strings(Index));
}

// ------------------------------------------------------------ data check boxes

void TExStringGrid::ToggleDataCheckBox(Integer ACol, Integer ARow)
{
    QString yes, no;
    GetCheckTrue(ACol, ARow, yes);
    GetCheckFalse(ACol, ARow, no);
    const bool checked = Cells(ACol, ARow) != yes;
    SetCells(ACol, ARow, checked ? yes : no);
    RepaintCell(RealToDisplCol(ACol), ARow);
    CheckBoxClick(ACol, ARow, BoolToCheckBoxState(checked));
}

// ------------------------------------------------------------ ending an edit by key

bool TExStringGrid::HasCellValidation() const
{
    return (Options() & goTabs) != 0 || OnCellValidate || OnCellValidateWide;
}

void TExStringGrid::DoneInplaceEdit(Word Key, TShiftState Shift)
{
    FBlockFocus = true;
    FEditing = false;
    HideInplaceEdit();
    if (FNavigation->AppendOnArrowDown() && Key == VK_DOWN && IsLastDataRow())
        AutoAppendRow();
    if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) {
        Word key = Key;
        KeyDown(key, Shift);
    }
    const bool always = FNavigation->AlwaysEdit();
    FNavigation->SetAlwaysEdit(false);
    if (CanFocus())
        SetFocus();
    if (Key == VK_RETURN)
        AdvanceToNextCell(Col(), Row(), false, false, true, false, false);
    FNavigation->SetAlwaysEdit(always);
    FBlockFocus = false;
}

void TExStringGrid::CursorWalkOut(bool Right, const QString& EditorText)
{
    // Read right to left the columns run the other way on screen, as the
    // grid's own arrows take them.
    const bool Forward = Right != MirroredClient();
    const Integer col = Col(), row = Row();
    const Integer span = std::max(0, CellSpan(RealColIndex(col), row).X);
    const Integer target = Forward ? col + span + 1 : col - 1;
    const bool inside = Forward ? col < ColCount() - FixedRightCols() - 1 : col > FixedCols();
    if (inside && IsControlCell(RealColIndex(target), row)) {
        if (ValidateCell(EditorText)) {
            HideInplaceEdit();
            SetCol(target);
        }
        return;
    }
    if (!ValidateCell(EditorText))
        return;
    if (CanFocus())
        SetFocus();
    HideInplaceEdit();
    const TAdvanceDirection dir = FNavigation->AdvanceDirection();
    FNavigation->SetAdvanceDirection(adLeftRight);
    AdvanceToNextCell(col, row, false, false, Forward, false, true);
    FNavigation->SetAdvanceDirection(dir);
    if (FNavigation->CursorWalkAlwaysEdit())
        ShowInplaceEdit();
}
