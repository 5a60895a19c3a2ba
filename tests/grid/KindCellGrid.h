#pragma once
// The grid the editing tests type into: a form with a 4 x 4 grid whose cell
// (1, 1), wide enough for an editor's buttons, edits with the kind under
// test.

#include "grid/ExGrid.h"
#include "platform/Form.h"

// Kind is read each time an editor opens; the form owns the grid.
inline TExStringGrid* MakeKindCellGrid(TForm*& Form, const TEditorType& Kind)
{
    Form = new TForm(nullptr);
    Form->SetClientSize(460, 160);
    auto* grid = new TExStringGrid(Form);
    grid->SetParent(Form);
    grid->SetBounds(0, 0, 460, 160);
    grid->SetColCount(4);
    grid->SetRowCount(4);
    grid->SetDefaultColWidth(100);
    grid->SetColWidths(1, 220);
    grid->SetOptions(grid->Options() | goEditing);
    grid->OnGetEditorType = [&Kind](TObject*, Integer ACol, Integer ARow, TEditorType& E) {
        if (ACol == 1 && ARow == 1)
            E = Kind;
    };
    return grid;
}
