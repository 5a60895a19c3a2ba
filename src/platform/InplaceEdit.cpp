/*
 * Connects a grid's in-place editor to its grid. The grid loads a cell into the editor through
 * UpdateContents and places it with Move. Every text change then flows back through Change to the
 * grid's UpdateText. The grid's FLoadingEditor flag, set only while UpdateContents runs, keeps
 * that loading from echoing back into the cell. KeyDown and KeyPress divide keys between the
 * editor's own caret and text handling and the grid's navigation. DefaultHandler puts printable
 * characters into the underlying Qt widget at once.
 */
#include "platform/InplaceEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/DrawGrid.h"
#include "platform/WidgetBridge.h"

// FGrid is nullptr when the owner is not a grid. Every method here that reaches the grid checks it
// first.
TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner), FGrid(dynamic_cast<TCustomGrid*>(AOwner))
{
    // Enter and Escape end or cancel the edit rather than reaching the
    // form's default and cancel buttons.
    FDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    SetTabStop(false);
    SetVisible(false);
    SetAutoSelect(false);
    FFramed = false;
}

void TInplaceEdit::CreateWnd()
{
    TCustomMaskEdit::CreateWnd();
    // Only a single-line widget loses its frame here; a multi-line widget fails the cast and keeps
    // its own.
    if (auto* w = dynamic_cast<QLineEdit*>(TWidgetBridge::Widget(this)))
        w->setFrame(false);
}

void TInplaceEdit::Move(const TRect& Loc)
{
    SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
    BoundsChanged();
    if (!Visible())
        SetVisible(true);
}

bool TInplaceEdit::PosEqual(const TRect& Rect) const
{
    return BoundsRect() == Rect;
}

void TInplaceEdit::BoundsChanged()
{
}

void TInplaceEdit::UpdateContents()
{
    if (FGrid == nullptr)
        return;
    // Raised around the loads, so the Change that each SetText fires does not write half-loaded
    // text back into the cell through UpdateText.
    FGrid->FLoadingEditor = true;
    const Integer col = FGrid->Col(), row = FGrid->Row();
    // Emptied before the new mask is set, so the mask meets an empty text rather than the previous
    // cell's.
    SetText(QString());
    SetEditMask(FGrid->GetEditMask(col, row));
    SetText(FGrid->GetEditText(col, row));
    SetMaxLength(FGrid->GetEditLimit());
    FGrid->FLoadingEditor = false;
}

void TInplaceEdit::Change()
{
    TCustomMaskEdit::Change();
    // The cell follows the editor while it is open.
    if (FGrid != nullptr && !FGrid->FLoadingEditor)
        FGrid->UpdateText();
}

void TInplaceEdit::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = FDlgCode;
        // Tab is asked for only when the grid's goTabs option lets Tab move between cells;
        // otherwise the form keeps it.
        if (FGrid != nullptr && (FGrid->Options() & goTabs))
            Message.Result |= DLGC_WANTTAB;
        return;
    }
    TCustomMaskEdit::Dispatch(Message);
}

void TInplaceEdit::DefaultHandler(TMessage& Message)
{
    // WParam is taken as one UTF-16 unit. Characters that are not printable, such as Backspace or
    // Enter, fall through to the base handler unchanged.
    const QChar ch(char16_t(Message.WParam));
    if (Message.Msg == WM_CHAR && !ReadOnly() && ch.isPrint()) {
        // The window's own typing (selection replaced, length limit, undo),
        // run now; the key is then not typed again after its handling.
        QWidget* w = TWidgetBridge::Widget(this);
        if (auto* line = dynamic_cast<QLineEdit*>(w)) {
            line->insert(QString(ch));
            return;
        }
        if (auto* lines = dynamic_cast<QPlainTextEdit*>(w)) {
            lines->insertPlainText(QString(ch));
            return;
        }
    }
    TCustomMaskEdit::DefaultHandler(Message);
}

void TInplaceEdit::ReplaceText(const QString& Value)
{
    QWidget* w = TWidgetBridge::Widget(this);
    auto* line = dynamic_cast<QLineEdit*>(w);
    // The direct insert is kept to unmasked, writable single-line widgets; a masked or read-only
    // editor falls back to SetText.
    if (line != nullptr && EditMask().isEmpty() && !ReadOnly()) {
        line->selectAll();
        line->insert(Value);
        return;
    }
    if (auto* lines = dynamic_cast<QPlainTextEdit*>(w); lines != nullptr && !ReadOnly()) {
        // The window shows each CR LF of the text as one line break.
        QString shown = Value;
        // CR LF is replaced before lone CR, so "a\r\nb\rc" becomes "a\nb\nc" rather than showing
        // two breaks for the pair.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(u'\r', u'\n');
        lines->selectAll();
        lines->insertPlainText(shown);
        return;
    }
    SetText(Value);
}

void TInplaceEdit::ReplaceSelection(const QString& Value)
{
    QWidget* w = TWidgetBridge::Widget(this);
    auto* line = dynamic_cast<QLineEdit*>(w);
    if (line != nullptr && EditMask().isEmpty() && !ReadOnly()) {
        line->insert(Value);
        return;
    }
    if (auto* lines = dynamic_cast<QPlainTextEdit*>(w); lines != nullptr && !ReadOnly()) {
        lines->insertPlainText(Value);
        return;
    }
    SetSelText(Value);
}

bool TInplaceEdit::AtStart() const
{
    const Integer len = Integer(Text().size());
    // Example: in "abc" with everything selected (SelStart 0, SelLength 3), both AtStart and AtEnd
    // are true. In an empty text only the caret test can succeed.
    return (SelStart() == 0 && SelLength() == 0) || (len > 0 && SelLength() == len);
}

bool TInplaceEdit::AtEnd() const
{
    const Integer len = Integer(Text().size());
    return (SelStart() >= len && SelLength() == 0) || (len > 0 && SelLength() == len);
}

bool TInplaceEdit::LeavesAtEdge(Word Key, TShiftState Shift) const
{
    // With Ctrl held, Home, End, Left and Right always go to the grid, wherever the caret stands.
    if (Shift.Contains(ssCtrl))
        return true;
    return Key == VK_LEFT || Key == VK_HOME ? AtStart() : AtEnd();
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomMaskEdit::KeyDown(Key, Shift);
    // A base handler that zeroed Key has consumed it, and the grid does not see it.
    if (Key == 0 || FGrid == nullptr)
        return;
    bool toGrid = false;
    switch (Key) {
    case VK_ESCAPE:
        FGrid->CancelEdit();
        Key = 0;
        return;
    case VK_UP:
        // A multi-line editor walks its own lines first.
        toGrid = !MultiLine() || LineFromChar(SelStart()) == 0;
        break;
    case VK_DOWN:
        // Down leaves only from the last line, taken as the line of the position just past the
        // last character.
        toGrid = !MultiLine() || LineFromChar(SelStart()) >= LineFromChar(Integer(Text().size()));
        break;
    case VK_PRIOR:
    case VK_NEXT:
        toGrid = true;
        break;
    case VK_TAB: toGrid = !Shift.Contains(ssAlt); break;
    case VK_LEFT:
    case VK_HOME:
    case VK_RIGHT:
    case VK_END: toGrid = LeavesAtEdge(Key, Shift); break;
    default: break;
    }
    if (toGrid) {
        FGrid->KeyDown(Key, Shift);
        // Zeroed after the grid has handled it, so the widget does not also act on the same key.
        Key = 0;
    }
}

void TInplaceEdit::KeyPress(QChar& Key)
{
    // In a multi-line editor Enter with Ctrl or Shift (and a line feed) adds
    // a line; plain Enter stays the grid's.
    const char16_t k = Key.unicode();
    const TShiftState shift = KeyDataToShiftState();
    if (MultiLine() && (k == u'\n' || (k == u'\r' && (shift.Contains(ssCtrl) || shift.Contains(ssShift))))) {
        Key = QChar(u'\n');
        TCustomMaskEdit::KeyPress(Key);
        return;
    }
    if (FGrid != nullptr) {
        FGrid->KeyPress(Key);
        const char16_t c = Key.unicode();
        // c is read after the grid's KeyPress, which may change Key. Printable characters and
        // Backspace (8) are dropped when the grid forbids modifying or the cell refuses the key.
        if ((c >= 32 || c == 8) && (!FGrid->FCanEditModify || !FGrid->CanEditAcceptKey(Key)))
            Key = QChar(0);
        // Control characters that move or end the edit are never typed.
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == 27)
            Key = QChar(0);
    }
    if (Key.unicode() != 0)
        TCustomMaskEdit::KeyPress(Key);
}
