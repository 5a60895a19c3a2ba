// TEditLink: the grid's side of an application's own cell editor, and the
// grid's opening of it (see EditLink.h).

#include "grid/editors/EditLink.h"

#include "grid/ExGrid.h"
#include "grid/ExGridEditors.h"
#include "platform/Form.h"
#include "platform/Messages.h"

// The component owner is passed through, so the link's lifetime follows that owner's ownership
// rules.
TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) {}

TEditLink::~TEditLink()
{
    // Puts the control's own window procedure back before the link goes away, because
    // GridWinProc's lambda holds this link and would otherwise outlive it.
    RestoreWinProc();
}

// Clears each stored pointer to a component that is being removed, so later calls such as
// RestoreWinProc, SetFocus or the cell accessors find null instead of a freed object.
void TEditLink::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The saved procedure and the subclass flag belong to that control, so they are dropped with
    // it; RestoreWinProc then has nothing to write back.
    if (AComponent == FSubclassedControl) {
        FSubclassedControl = nullptr;
        FSavedProc = nullptr;
        FSubClassed = false;
    }
    if (AComponent == FPopupForm)
        FPopupForm = nullptr;
    if (AComponent == FOwner)
        FOwner = nullptr;
}

// Runs as the in-place control's window procedure once SetFocus has subclassed it. It answers
// WM_GETDLGCODE itself only when the grid has goTabs. Every other message goes to the saved
// procedure, or to the control's own WndProc when there is none.
void TEditLink::GridWinProc(TMessage& Message)
{
    TWinControl* c = FSubclassedControl;
    // The control keeps the arrows, Tab and characters from the dialog.
    if (Message.Msg == WM_GETDLGCODE && FOwner != nullptr && (FOwner->Options() & goTabs) != 0) {
        Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return;
    }
    if (FSavedProc)
        FSavedProc(Message);
    else if (c != nullptr)
        static_cast<TControl*>(c)->WndProc(Message);
}

// With Value true, the editor control is made visible, enabled and focused. With Value false,
// focus goes back to the grid. In either case an in-place control is subclassed if it is not
// subclassed yet.
void TEditLink::SetFocus(bool Value)
{
    TWinControl* c = GetEditControl();
    if (Value && c != nullptr) {
        if (!c->Visible())
            c->Show();
        if (!c->Enabled())
            c->SetEnabled(true);
    }
    // FSubClassed keeps this to once per opening. A second pass would save the lambda as
    // FSavedProc, and GridWinProc would then call itself without end.
    if (FEditStyle == esInplace && !FSubClassed && c != nullptr) {
        FSubclassedControl = c;
        // Asks to be told when the control is freed, so that Notification can clear
        // FSubclassedControl.
        c->FreeNotification(this);
        FSavedProc = c->WindowProc;
        c->WindowProc = [this](TMessage& M) { GridWinProc(M); };
        FSubClassed = true;
    }
    if (Value) {
        if (c != nullptr && c->CanFocus())
            c->SetFocus();
    } else if (FOwner != nullptr && FOwner->CanFocus()) {
        FOwner->SetFocus();
    }
}

// The control is narrowed by the grid's line width so the cell's right and bottom grid lines stay
// visible. For example, a 100×20 cell with a line width of 1 gives a 99×19 control. Without a
// grid, 1 is used.
void TEditLink::SetRect(TRect R)
{
    if (TWinControl* c = GetEditControl()) {
        const Integer line = FOwner != nullptr ? FOwner->GridLineWidth() : 1;
        c->SetBounds(R.Left, R.Top, R.Width() - line, R.Height() - line);
    }
}

void TEditLink::SetVisible(bool Value)
{
    if (TWinControl* c = GetEditControl())
        c->SetVisible(Value);
}

// A popup editor's parent is its form; an in-place editor's parent is the grid.
TWinControl* TEditLink::GetParent() const
{
    if (FEditStyle == esPopup)
        return FPopupForm;
    return FOwner;
}

// Reads the grid cell at the current row, in the column RealColIndex gives for the grid's current
// column. Without a grid the result is an empty string.
QString TEditLink::GetCellValue() const
{
    if (FOwner == nullptr)
        return {};
    return FOwner->Cells(FOwner->RealColIndex(FOwner->Col()), FOwner->Row());
}

// Writes through SetEditorCellValue at the same cell GetCellValue reads.
void TEditLink::SetCellValue(const QString& S)
{
    if (FOwner != nullptr)
        FOwner->SetEditorCellValue(FOwner->RealColIndex(FOwner->Col()), FOwner->Row(), S);
}

// Undoes SetFocus's subclassing. The saved procedure goes back, the free notification is dropped,
// and the control is hidden only when it has a window handle. The flag is cleared in every style,
// so the next SetFocus subclasses again.
void TEditLink::RestoreWinProc()
{
    if (FEditStyle == esInplace && FSubclassedControl != nullptr) {
        FSubclassedControl->WindowProc = FSavedProc;
        FSavedProc = nullptr;
        FSubclassedControl->RemoveFreeNotification(this);
        if (FSubclassedControl->HandleAllocated())
            FSubclassedControl->Hide();
        FSubclassedControl = nullptr;
    }
    FSubClassed = false;
}

// The editor's value reaches the cell before the grid hides its in-place edit, so the close cannot
// lose it. Unsubclassing comes last.
void TEditLink::HideEditor()
{
    SetCellValue(GetEditorValue());
    if (FOwner != nullptr)
        FOwner->HideInplaceEdit();
    RestoreWinProc();
}

void TEditLink::EditExit(TObject*)
{
    // The focus leaves a control the grid closed already (its value is in
    // the cell), or moves while a refused value is put back: neither ends
    // an edit, nor writes the control's text.
    TWinControl* control = GetEditControl();
    if (FOwner != nullptr
        && (FOwner->FValidating || (FEditStyle == esInplace && control != nullptr && !control->Visible())))
        return;
    // The grid decides how the close happens and is given HideEditor to do it. Without a grid,
    // HideEditor runs directly.
    if (FOwner != nullptr)
        FOwner->CloseEditorOnExit([this] { HideEditor(); });
    else
        HideEditor();
    // For a popup, the editor is destroyed and its form hidden only after the value has been
    // written above.
    if (FEditStyle == esPopup && FPopupForm != nullptr) {
        DestroyEditor();
        FPopupForm->Hide();
    }
}

// Runs when the popup form is deactivated; ShowEditLink sets this handler. The grid's normal
// in-place edit first takes the editor's text.
void TEditLink::FormExit(TObject* Sender)
{
    if (FOwner == nullptr)
        return;
    if (TExInplaceEdit* ed = FOwner->GetNormalEdit())
        ed->SetText(GetEditorValue());
    // While FocusGrid is moving focus, only the cell is written and the edit stays open. Any other
    // deactivation ends the edit through EditExit.
    if (FForcedExit) {
        SetCellValue(GetEditorValue());
    } else {
        EditExit(Sender);
        FOwner->InvokedFocusChange = true;
    }
}

// FForcedExit is true only while the grid takes focus. A FormExit that runs during that change
// therefore writes the cell without closing the editor.
void TEditLink::FocusGrid()
{
    if (FOwner == nullptr)
        return;
    FForcedExit = true;
    if (FOwner->CanFocus())
        FOwner->SetFocus();
    FForcedExit = false;
}

// Decides whether a key ends the edit. If it does, the value is validated, the cell is finished,
// and the key then cancels, advances, moves by arrow or returns focus to the grid.
void TEditLink::EditKeyDown(TObject*, Word& Key, TShiftState Shift)
{
    TExStringGrid* g = FOwner;
    if (g == nullptr)
        return;
    // The keys that end an edit are any Alt combination, Tab, Return, Escape, Page Up, Page Down,
    // End and the four arrows.
    bool leaves = Shift.Contains(ssAlt) || Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR
                  || Key == VK_NEXT || Key == VK_END || (Key >= VK_LEFT && Key <= VK_DOWN);
    // Each FWant flag keeps its keys in the editor. For example, with FWantKeyUpDown set, Up stays
    // with the control and the method returns at once.
    if ((FWantKeyUpDown && (Key == VK_UP || Key == VK_DOWN)) || (FWantKeyLeftRight && (Key == VK_LEFT || Key == VK_RIGHT))
        || (FWantKeyHomeEnd && (Key == VK_HOME || Key == VK_END)) || (FWantKeyPriorNext && (Key == VK_PRIOR || Key == VK_NEXT))
        || (FWantKeyReturn && Key == VK_RETURN) || (FWantKeyEscape && Key == VK_ESCAPE) || (FWantTabs && Key == VK_TAB))
        leaves = false;
    if (!leaves)
        return;
    // The value is validated while the edit is still open (closing it ends
    // the edit the validation belongs to): a refused value stays in the
    // editor as the handler gave it back, for the user to correct.
    if (Key != VK_ESCAPE && !g->CommitEditorText(GetEditControl(), GetEditorValue())) {
        // The text the validation handler left in FNewCellText replaces the editor's value, and
        // the key is swallowed.
        SetEditorValue(g->FNewCellText);
        if (TWinControl* c = GetEditControl(); c != nullptr && c->CanFocus())
            c->SetFocus();
        g->FLastValidation = true;
        Key = 0;
        return;
    }
    // Only when TabToNextAtEnd is set does Tab finish this cell and move. The F2 posted to the
    // grid opens the next cell's editor after the current key handling ends. Otherwise Tab is
    // swallowed and handled like the other leaving keys below.
    if (Key == VK_TAB) {
        if (g->Navigation()->TabToNextAtEnd()) {
            FocusGrid();
            g->FinishCellEdit(g->Col(), g->Row());
            // Moved onto a cell that edits: its editor opens there.
            if (g->TabToNextCell(Shift.Contains(ssShift)) && !g->IsControlCell(g->RealColIndex(g->Col()), g->Row())) {
                PostMessage(g, WM_KEYDOWN, VK_F2, 0);
                Key = 0;
                return;
            }
        }
        Key = 0;
    }
    // Escape puts the cached cell text back into the editor. FCancelEdit is true only for the one
    // FinishCellEdit call below.
    if (Key == VK_ESCAPE)
        SetEditorValue(g->FCellCache);
    FocusGrid();
    g->FCancelEdit = Key == VK_ESCAPE;
    g->FinishCellEdit(g->Col(), g->Row());
    g->FCancelEdit = false;
    // A popup editor also needs EditExit, which destroys it and hides its form.
    if (FEditStyle == esPopup)
        EditExit(this);
    g->EditMode = false;
    g->SelectCell(g->Col(), g->Row());
    // Return after a passed validation goes on to the next cell; whether Shift is up is passed as
    // one of AdvanceToNextCell's flags.
    if (Key == VK_RETURN && g->FLastValidation) {
        g->AdvanceToNextCell(g->Col(), g->Row(), false, false, !Shift.Contains(ssShift), false, false);
        Key = 0;
    } else if (!g->FLastValidation) {
        // A refused value: the editor opens again on the same cell.
        g->EditMode = true;
        g->ShowCellEditor(g->Col(), g->Row());
        Key = 0;
    } else {
        if (Key == VK_ESCAPE)
            Key = 0;
        // An arrow is handed to the grid's KeyDown as a copy, so the grid moves its selection, and
        // the editor's own key is then swallowed.
        if (Key >= VK_LEFT && Key <= VK_DOWN) {
            Word move = Key;
            g->KeyDown(move, Shift);
            Key = 0;
        }
        // The editor control is disabled, so it takes no further input once the grid has focus.
        if (TWinControl* c = GetEditControl())
            c->SetEnabled(false);
        FocusGrid();
    }
    // Reset for the next key, whichever branch ran.
    g->FLastValidation = true;
}

// ============================================================ the grid's side

bool TExStringGrid::ShowEditLink(Integer ACol, Integer ARow, TRect R, const QString& EditText, TColor EditorColor,
                                 TFont* AFont)
{
    // Binds the grid's one edit link to the cell and creates its editor. For a popup the editor
    // goes on a borderless, stay-on-top form; for an in-place editor it goes on the grid, in the
    // cell rectangle.
    TEditLink* link = FEditLink;
    link->SetGrid(this);
    link->SetEditCell({ACol, ARow});
    const bool popup = link->EditStyle() == esPopup;
    if (popup) {
        if (link->AutoPopupWidth())
            link->SetPopupWidth(R.Width());
        // The form is made once per link and then reused. Before it is made, any component already
        // named "gridform" under Application is deleted.
        if (link->PopupForm() == nullptr) {
            // One "gridform" at a time in the application.
            if (Application != nullptr)
                delete Application->FindComponent(QStringLiteral("gridform"));
            auto* form = new TForm(Application);
            form->SetName(QStringLiteral("gridform"));
            link->SetPopupForm(form);
            form->FreeNotification(link);
        }
        TForm* form = link->PopupForm();
        TPoint at{link->PopupLeft(), link->PopupTop()};
        // A PopupLeft or PopupTop of -1 places the form at the cell's top-left corner, converted
        // to screen coordinates.
        if (at.X == -1 || at.Y == -1)
            at = ClientToScreen({R.Left, R.Top});
        form->SetBounds(at.X, at.Y, 0, 0);
        form->OnDeactivate = [link](TObject* Sender) { link->FormExit(Sender); };
        form->SetFormStyle(fsStayOnTop);
        form->SetBorderStyle(bsNone);
        form->Show();
        // The form takes the popup's size only after Show; the client size is then set so the
        // editor can fill it from 0,0.
        form->SetBounds(at.X, at.Y, link->PopupWidth(), link->PopupHeight());
        form->SetClientSize(link->PopupWidth(), link->PopupHeight());
        link->CreateEditor(form);
        link->SetRect({0, 0, link->PopupWidth(), link->PopupHeight()});
    } else {
        link->CreateEditor(this);
        link->SetRect(R);
    }
    link->SetVisible(true);
    link->SetCellProps(EditorColor, AFont);
    link->SetProperties();
    GetEditorProp(ACol, ARow, link);
    link->SetEditorValue(EditText);
    // The character that started the edit is restored after the focus change, so the TakeStartChar
    // call that follows ShowEditLink still finds it.
    const QString start = FStartEditChar;
    link->SetFocus(true);
    FStartEditChar = start;
    FEditActive = true;
    // Always true; the edCustom opening stores it in O.Opened.
    return true;
}
