#pragma once
// TInplaceEdit: the masked edit a grid lays over its current cell. The grid
// makes it (CreateEditor), fills it from the cell (UpdateContents: edit
// mask, text and length limit through the grid's hooks), places it on the
// cell (Move, then BoundsChanged) and takes its text back on every change.
// Keys that leave the text go to the grid: Tab, Escape, Page Up and Down,
// Up and Down, and Home, End, Left and Right at the text's edges unless a
// descendant keeps those (LeavesAtEdge).

#include "platform/MaskEdit.h"

class TCustomGrid;

class TInplaceEdit : public TCustomMaskEdit {
public:
    explicit TInplaceEdit(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TInplaceEdit"); }

    // The grid the editor belongs to (its owner).
    TCustomGrid* Grid() const { return FGrid; }
    // Puts the editor on Loc (the grid's client coordinates) and shows it.
    void Move(const TRect& Loc);
    // True when the editor already lies on Rect.
    bool PosEqual(const TRect& Rect) const;
    // Loads the edit mask, the text and the length limit of the grid's
    // current cell.
    virtual void UpdateContents();
    // Value in place of the whole text, put there as the window's own typing
    // puts a character: one step that its undo takes back (a paste). An edit
    // with a mask takes it as SetText does.
    void ReplaceText(const QString& Value);
    // Value in place of the selected text, as typing puts it there: one
    // step that the undo takes back (a cut, a delete). An edit with a mask
    // takes it as SetSelText does.
    void ReplaceSelection(const QString& Value);

protected:
    // Called after Move placed the editor.
    virtual void BoundsChanged();
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    // A typed character goes into the text at once, not after its key's
    // handling is over: what the editor does after a character, and the
    // cell, which follows the editor, see the text with it.
    void DefaultHandler(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void Change() override;
    // True when Key (Home, End, Left or Right, Ctrl held or not) at the
    // text's edge goes to the grid. A descendant that decides itself when
    // the caret keys leave the cell answers false: the keys then only move
    // the caret.
    virtual bool LeavesAtEdge(Word Key, TShiftState Shift) const;

private:
    // The caret stands at the start (end) of the text, or all of it is selected.
    bool AtStart() const;
    bool AtEnd() const;

    TCustomGrid* FGrid;
};
