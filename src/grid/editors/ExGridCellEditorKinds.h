#pragma once
// The special editors' kinds, each with its two halves side by side: how its
// editor opens on a cell (placed, filled, shown and focused) and how it
// closes (its value written back, hidden). ShowCellEditor and FinishCellEdit
// (ExGridCellEditors.cpp) do what every kind shares around them, and hold the
// steps the kinds share; a new kind is one entry of the table in
// ExGridCellEditorKinds.cpp.

#include <QString>
#include <vector>

#include "grid/ExGrid.h"
#include "platform/Types.h"

class TFont;
class TWinControl;

class TExGridCellEditors::TEditorKind {
public:
    // What an opening has to hand: the cell (real column), its rectangle and
    // the editor's size in it, the cell's text, the colour and font the cell
    // paints in; and whether an editor opened.
    struct TOpening {
        TExStringGrid& G;
        TExGridCellEditors& Editors;
        TRect R;
        Integer W, H;
        Integer RealCol, Row;
        QString EditText;
        TColor EditorColor;
        TFont* Font;
        bool Opened = false;

        // Shown, enabled and coloured, then focused: the end of every
        // editor's opening (some set their value between the two).
        void Show(TWinControl* Editor) const;
        void Focus(TWinControl* Editor) const;
        void ShowAndFocus(TWinControl* Editor) const;
        // The character that started the edit typed into the editor, whose
        // changes the grid hears from now on.
        void TakeStartChar(TWinControl* Editor) const;
        // The editor is open: the grid is in edit with it, and a text editor
        // takes the character that started the edit.
        void OpenedWith(TWinControl* Editor, bool TakesStartChar);
    };

    // What a closing has to hand: the cell (real column), whether the
    // editor's value goes back into it, and whether the user left a date or
    // time editor as it opened.
    struct TClosing {
        TExStringGrid& G;
        TExGridCellEditors& Editors;
        Integer RealCol, Row;
        bool Write;
        bool Untouched;

        void SetCell(const QString& Value) const;
        // Disabled and hidden; an editor not made yet was never open.
        void Close(TWinControl* Editor) const;
        // The combo and edit-button editors end only an open edit: the value
        // written, then hidden before disabled.
        void CloseOpen(TWinControl* Editor) const;
    };

    // The kinds that share the entry's editor.
    std::vector<TEditorType> Kinds;
    void (*Open)(TOpening& O);
    void (*Close)(TClosing& C);

    // The entry of a kind; null for the kinds that open no special editor
    // (the text edit's kinds, edNone, edDataCheckBox).
    static const TEditorKind* Of(TEditorType Kind);
};
