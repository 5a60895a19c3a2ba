/*
 * Defines setters for the grid's settings objects; each stores a value and sometimes switches
 * related settings or fires a handler. Each Assign copies fields only from a source of its own
 * class and does nothing for any other, fires no handler and leaves the handlers as they are. The
 * boolean lists from the header are expanded again here to copy their fields, so a flag added to a
 * list is copied as well.
 */
#include "ExObjSettings.h"

// ------------------------------------------------------------ TNavigation

void TNavigation::Assign(const TPersistent* Source)
{
    auto* s = dynamic_cast<const TNavigation*>(Source);
    if (!s)
        return;
#define EXOBJ_COPY(Name, Field, Default) Field = s->Field;
    EXOBJ_NAVIGATION_FLAGS(EXOBJ_COPY)
#undef EXOBJ_COPY
    FAdvanceInsert = s->FAdvanceInsert;
    FAdvanceAuto = s->FAdvanceAuto;
    FAdvanceDirection = s->FAdvanceDirection;
    FTabAdvanceDirection = s->FTabAdvanceDirection;
    FInsertPosition = s->FInsertPosition;
    FClipboardPasteAction = s->FClipboardPasteAction;
    FCursorAdvance = s->FCursorAdvance;
    FHomeEndKey = s->FHomeEndKey;
}

void TNavigation::SetAdvanceInsert(bool Value)
{
    // OnChange fires only when the value actually changes.
    if (FAdvanceInsert == Value)
        return;
    FAdvanceInsert = Value;
    if (OnChange)
        OnChange(this);
}

void TNavigation::SetAdvanceAuto(bool Value)
{
    if (FAdvanceAuto == Value)
        return;
    FAdvanceAuto = Value;
    // Turning it off leaves AdvanceOnEnter as it was; no OnChange fires either way.
    if (Value)
        FAdvanceOnEnter = true;
}

void TNavigation::SetAdvanceDirection(TAdvanceDirection Value)
{
    if (FAdvanceDirection == Value)
        return;
    FAdvanceDirection = Value;
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------- TMouseActions

TMouseActions::TMouseActions(TComponent*) : FFixedComboValues(std::make_unique<TStringList>()) {}

TMouseActions::~TMouseActions() = default;

void TMouseActions::Assign(const TPersistent* Source)
{
    auto* s = dynamic_cast<const TMouseActions*>(Source);
    if (!s)
        return;
#define EXOBJ_COPY(Name, Field, Default) Field = s->Field;
    EXOBJ_MOUSE_FLAGS(EXOBJ_COPY)
#undef EXOBJ_COPY
    FHotmailRowSelect = s->FHotmailRowSelect;
    FEditOnDblClickOnly = s->FEditOnDblClickOnly;
    FDisjunctRowSelect = s->FDisjunctRowSelect;
    FDisjunctColSelect = s->FDisjunctColSelect;
    FDisjunctCellSelect = s->FDisjunctCellSelect;
    FWheelAction = s->FWheelAction;
    FWheelIncrement = s->FWheelIncrement;
    FFixedRowsEdit = s->FFixedRowsEdit;
    FFixedColsEdit = s->FFixedColsEdit;
    FFixedRowsEditor = s->FFixedRowsEditor;
    FFixedColsEditor = s->FFixedColsEditor;
    // Copies the lines into this object's own list, so the two objects never share one list.
    FFixedComboValues->Assign(s->FFixedComboValues.get());
}

void TMouseActions::SetHotmailRowSelect(bool Value)
{
    // OnInvalidate fires on every call, even when the value is unchanged; turning the option off
    // leaves DisjunctRowSelect and CheckAllCheck on.
    FHotmailRowSelect = Value;
    if (Value) {
        FDisjunctRowSelect = true;
        FCheckAllCheck = true;
    }
    if (OnInvalidate)
        OnInvalidate(this);
}

void TMouseActions::SetEditOnDblClickOnly(bool Value)
{
    FEditOnDblClickOnly = Value;
    if (Value && OnDisableEdit)
        OnDisableEdit(this);
}

bool TMouseActions::IsDesigning()
{
    // When no handler is set, the settings count as run time.
    bool designing = false;
    if (OnIsDesigning)
        OnIsDesigning(this, designing);
    return designing;
}

void TMouseActions::SetDisjunct(bool& Field, bool Value)
{
    Field = Value;
    // Turning off, or turning on outside design time, touches only this flag, so at run time two
    // or all three flags may be on together.
    if (!Value || !IsDesigning())
        return;
    for (bool* other : {&FDisjunctRowSelect, &FDisjunctColSelect, &FDisjunctCellSelect})
        if (other != &Field)
            *other = false;
}

void TMouseActions::SetDisjunctRowSelect(bool Value) { SetDisjunct(FDisjunctRowSelect, Value); }
void TMouseActions::SetDisjunctColSelect(bool Value) { SetDisjunct(FDisjunctColSelect, Value); }
void TMouseActions::SetDisjunctCellSelect(bool Value) { SetDisjunct(FDisjunctCellSelect, Value); }

void TMouseActions::SetWheelAction(TWheelAction Value)
{
    if (FWheelAction == Value)
        return;
    FWheelAction = Value;
    if (OnChange)
        OnChange(this);
}

void TMouseActions::SetFixedComboValues(const TStrings* Value)
{
    FFixedComboValues->Assign(Value);
}

// -------------------------------------------------------------- TSyncGrid

void TSyncGrid::Assign(const TPersistent* Source)
{
    auto* s = dynamic_cast<const TSyncGrid*>(Source);
    if (!s)
        return;
    // Goes through SetGrid, so a source whose grid is this object's owner leaves the current grid
    // in place.
    SetGrid(s->FGrid);
    FScrollVertical = s->FScrollVertical;
    FScrollHorizontal = s->FScrollHorizontal;
    FSelectionColumn = s->FSelectionColumn;
    FSelectionRow = s->FSelectionRow;
    FMoveColumn = s->FMoveColumn;
    FMoveRow = s->FMoveRow;
}

void TSyncGrid::SetGrid(TStringGrid* Value)
{
    // nullptr is accepted and clears the link.
    if (Value != FOwner)
        FGrid = Value;
}

// ----------------------------------------------------------------- TBands

void TBands::Assign(const TPersistent* Source)
{
    auto* s = dynamic_cast<const TBands*>(Source);
    if (!s)
        return;
    FActive = s->FActive;
    FPrimaryColor = s->FPrimaryColor;
    FPrimaryLength = s->FPrimaryLength;
    FSecondaryColor = s->FSecondaryColor;
    FSecondaryLength = s->FSecondaryLength;
    FPrint = s->FPrint;
    // The total is recomputed rather than copied, so it stays equal to the two lengths.
    FTotalLength = FPrimaryLength + FSecondaryLength;
}

void TBands::ChangedWhenActive()
{
    if (FActive && OnChange)
        OnChange(this);
}

void TBands::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    // Fires when switching on and when switching off; the colour and length setters fire only
    // while active.
    if (OnChange)
        OnChange(this);
}

void TBands::SetPrimaryColor(TColor Value)
{
    if (FPrimaryColor == Value)
        return;
    FPrimaryColor = Value;
    ChangedWhenActive();
}

void TBands::SetSecondaryColor(TColor Value)
{
    if (FSecondaryColor == Value)
        return;
    FSecondaryColor = Value;
    ChangedWhenActive();
}

void TBands::SetPrimaryLength(Integer Value)
{
    if (FPrimaryLength == Value)
        return;
    FPrimaryLength = Value;
    // Lengths 2 and 3 give a total of 5.
    FTotalLength = FPrimaryLength + FSecondaryLength;
    ChangedWhenActive();
}

void TBands::SetSecondaryLength(Integer Value)
{
    if (FSecondaryLength == Value)
        return;
    FSecondaryLength = Value;
    FTotalLength = FPrimaryLength + FSecondaryLength;
    ChangedWhenActive();
}

// ----------------------------------------------------------- TFocusHelper

void TFocusHelper::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TFocusHelper*>(Source))
        FEnabled = s->FEnabled;
}
