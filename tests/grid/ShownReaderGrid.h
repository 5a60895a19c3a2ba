#pragma once
// A shown grid of 4 x 5 cells that takes what a user gives it: it may be
// edited, pasted into with the clipboard keys and dropped on; cell (1, 1)
// holds "kept".
#include "grid/ExGrid.h"

#include "platform/Form.h"

#include <memory>

struct TShownReaderGrid {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TExStringGrid* Grid = new TExStringGrid(Form.get());

    TShownReaderGrid()
    {
        Form->SetBounds(0, 0, 400, 300);
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 400, 300);
        Grid->SetColCount(4);
        Grid->SetRowCount(5);
        Grid->SetOptions(Grid->Options() | goEditing);
        Grid->Navigation()->SetAllowClipboardShortCuts(true);
        Grid->DragDropSettings()->SetOleDropTarget(true);
        Grid->SetCells(1, 1, QStringLiteral("kept"));
        Form->Show();
    }

    // The middle of a cell, where a user clicks or drops.
    TPoint Middle(Integer Col, Integer Row) const
    {
        const TRect r = Grid->CellRect(Col, Row);
        return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};
