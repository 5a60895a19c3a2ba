#pragma once
// What a cell of the editor kinds the editing tests type into needs before
// its editor opens: a combo's one item, a spin edit's range wide enough for
// the numbers typed.

#include "grid/ExGrid.h"
#include "grid/editors/GridSpecialEditors.h"

// Kind is read each time an editor opens.
inline void Give_Editor_Props(TExStringGrid* Grid, const TEditorType& Kind, const QString& ComboItem)
{
    Grid->OnGetEditorProp = [Grid, &Kind, ComboItem](TObject*, Integer, Integer, TEditLink*) {
        if (Kind == edComboEdit) {
            Grid->ClearComboString();
            Grid->AddComboString(ComboItem);
        } else if (Kind == edSpinEdit) {
            Grid->SpinEdit()->SetMaxValue(1000);
        }
    };
}
