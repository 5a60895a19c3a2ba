/*
 * Declares the grid's option groups as persistent objects: keyboard and clipboard navigation,
 * mouse actions, a grid to follow, alternating bands and a focus helper. Most boolean options come
 * from two X-macro lists. Each list is expanded once with EXOBJ_FLAG_PROPERTY into a getter,
 * setter and field inside its class, and again in Assign to copy the fields. Options with side
 * effects have setters written out by hand. Handlers are public fields, called only from setters
 * and never from Assign.
 */
#pragma once
// The grid's keyboard, mouse, synchronised-grid, band and focus settings.

#include <QString>
#include <memory>

#include "grid/ExObjTypes.h"
#include "platform/Object.h"
#include "platform/StringList.h"
#include "platform/Types.h"

// Only pointers to these types are used, so forward declarations are enough.
class TComponent;
class TStringGrid;

// Boolean settings that only store their value: name, field and value at
// creation.
#define EXOBJ_NAVIGATION_FLAGS(X)                                 \
    X(AdvanceOnEnterLoop, FAdvanceOnEnterLoop, true)              \
    X(AdvanceAutoEdit, FAdvanceAutoEdit, true)                    \
    X(AdvanceSkipReadOnlyCells, FAdvanceSkipReadOnlyCells, true)  \
    X(AllowCtrlEnter, FAllowCtrlEnter, true)                      \
    X(AllowClipboardRowGrow, FAllowClipboardRowGrow, true)        \
    X(AllowClipboardColGrow, FAllowClipboardColGrow, true)        \
    X(EditSelectAll, FEditSelectAll, true)                        \
    X(ComboGetUpDown, FComboGetUpDown, true)                      \
    X(CursorWalkAlwaysEdit, FCursorWalkAlwaysEdit, true)          \
    X(LeftRightRowSelect, FLeftRightRowSelect, true)              \
    X(CopyHTMLTagsToClipboard, FCopyHTMLTagsToClipboard, true)    \
    X(SkipFixedCells, FSkipFixedCells, true)                      \
    X(SkipDisabledRows, FSkipDisabledRows, true)                  \
    X(AllowInsertRow, FAllowInsertRow, false)                     \
    X(AllowDeleteRow, FAllowDeleteRow, false)                     \
    X(AlwaysEdit, FAlwaysEdit, false)                             \
    X(AdvanceOnEnter, FAdvanceOnEnter, false)                     \
    X(AutoGotoWhenSorted, FAutoGotoWhenSorted, false)             \
    X(AutoGotoIncremental, FAutoGotoIncremental, false)           \
    X(AutoComboDropSize, FAutoComboDropSize, false)               \
    X(AllowClipboardShortCuts, FAllowClipboardShortCuts, false)   \
    X(AllowSmartClipboard, FAllowSmartClipboard, false)           \
    X(AllowRTFClipboard, FAllowRTFClipboard, false)               \
    X(AllowFmtClipboard, FAllowFmtClipboard, false)               \
    X(AllowClipboardAlways, FAllowClipboardAlways, false)         \
    X(AppendOnArrowDown, FAppendOnArrowDown, false)               \
    X(CursorWalkEditor, FCursorWalkEditor, false)                 \
    X(CursorMoveRows, FCursorMoveRows, false)                     \
    X(MoveRowOnSort, FMoveRowOnSort, false)                       \
    X(KeepScrollOnSort, FKeepScrollOnSort, false)                 \
    X(MoveScrollOnly, FMoveScrollOnly, false)                     \
    X(ImproveMaskSel, FImproveMaskSel, false)                     \
    X(KeepHorizScroll, FKeepHorizScroll, false)                   \
    X(LineFeedOnEnter, FLineFeedOnEnter, false)                   \
    X(TabToNextAtEnd, FTabToNextAtEnd, false)

// Same three-part entries as the navigation list; the third value is what a new TMouseActions
// starts with.
#define EXOBJ_MOUSE_FLAGS(X)                                     \
    X(AutoSizeColOnDblClick, FAutoSizeColOnDblClick, true)       \
    X(PreciseNodeClick, FPreciseNodeClick, true)                 \
    X(AllColumnSize, FAllColumnSize, false)                      \
    X(AllRowSize, FAllRowSize, false)                            \
    X(AllSelect, FAllSelect, false)                              \
    X(CaretPositioning, FCaretPositioning, false)                \
    X(CheckAllCheck, FCheckAllCheck, false)                      \
    X(ColSelect, FColSelect, false)                              \
    X(DirectComboClose, FDirectComboClose, false)                \
    X(DirectComboDrop, FDirectComboDrop, false)                  \
    X(DirectDateClose, FDirectDateClose, false)                  \
    X(DirectDateDrop, FDirectDateDrop, false)                    \
    X(DirectEdit, FDirectEdit, false)                            \
    X(DisjunctRowSelectNoCtrl, FDisjunctRowSelectNoCtrl, false)  \
    X(MoveRowOnNodeClick, FMoveRowOnNodeClick, false)            \
    X(NoAutoRangeScroll, FNoAutoRangeScroll, false)              \
    X(NodeAllExpandContract, FNodeAllExpandContract, false)      \
    X(NoScrollOnPartialRow, FNoScrollOnPartialRow, false)        \
    X(PreciseCheckBoxCheck, FPreciseCheckBoxCheck, false)        \
    X(RangeSelectAndEdit, FRangeSelectAndEdit, false)            \
    X(RowSelect, FRowSelect, false)                              \
    X(RowSelectPersistent, FRowSelectPersistent, false)          \
    X(SelectOnRightClick, FSelectOnRightClick, false)            \
    X(SizeFixedCol, FSizeFixedCol, false)                        \
    X(SizeFixedRow, FSizeFixedRow, false)

// Each entry gives a getter, a setter that only stores and fires nothing, and a field set to its
// default. The expansion ends in private, so anything declared after it is private until the next
// access label.
#define EXOBJ_FLAG_PROPERTY(Name, Field, Default)        \
public:                                                  \
    bool Name() const { return Field; }                  \
    void Set##Name(bool Value) { Field = Value; }        \
private:                                                 \
    bool Field = Default;

// Keyboard and clipboard behaviour.
class TNavigation : public TPersistent {
public:
    TNavigation() = default;
    QString ClassName() const override { return QStringLiteral("TNavigation"); }
    // Copies from a TNavigation only; any other source is ignored without error.
    void Assign(const TPersistent* Source) override;

    // SetAdvanceInsert fires OnChange when the value changes.
    bool AdvanceInsert() const { return FAdvanceInsert; }
    void SetAdvanceInsert(bool Value);
    // True also turns AdvanceOnEnter on.
    bool AdvanceAuto() const { return FAdvanceAuto; }
    void SetAdvanceAuto(bool Value);
    TAdvanceDirection AdvanceDirection() const { return FAdvanceDirection; }
    // Fires OnChange when the value changes; the tab direction below only stores its value.
    void SetAdvanceDirection(TAdvanceDirection Value);
    TAdvanceDirection TabAdvanceDirection() const { return FTabAdvanceDirection; }
    void SetTabAdvanceDirection(TAdvanceDirection Value) { FTabAdvanceDirection = Value; }
    TInsertPosition InsertPosition() const { return FInsertPosition; }
    void SetInsertPosition(TInsertPosition Value) { FInsertPosition = Value; }
    TClipboardPasteAction ClipboardPasteAction() const { return FClipboardPasteAction; }
    void SetClipboardPasteAction(TClipboardPasteAction Value) { FClipboardPasteAction = Value; }
    TCursorAdvance CursorAdvance() const { return FCursorAdvance; }
    void SetCursorAdvance(TCursorAdvance Value) { FCursorAdvance = Value; }
    THomeEndAction HomeEndKey() const { return FHomeEndKey; }
    void SetHomeEndKey(THomeEndAction Value) { FHomeEndKey = Value; }

    // Fired only by SetAdvanceInsert and SetAdvanceDirection; the flag setters and the other plain
    // setters leave it alone.
    TNotifyEvent OnChange;

    // The navigation list expands here, giving public getters and setters and private fields.
    EXOBJ_NAVIGATION_FLAGS(EXOBJ_FLAG_PROPERTY)

private:
    // Hand-written fields for options that are not plain flags or whose setters do more than
    // store; Assign copies each one.
    bool FAdvanceInsert = false;
    bool FAdvanceAuto = false;
    TAdvanceDirection FAdvanceDirection = adLeftRight;
    TAdvanceDirection FTabAdvanceDirection = adLeftRight;
    TInsertPosition FInsertPosition = pInsertBefore;
    TClipboardPasteAction FClipboardPasteAction = paReplace;
    TCursorAdvance FCursorAdvance = caDefault;
    THomeEndAction FHomeEndKey = heFirstLastColumn;
};

// Mouse options; a few setters switch related flags or call the handlers declared below.
class TMouseActions : public TPersistent {
public:
    // AOwner is not kept; the constructor creates the empty FixedComboValues list.
    explicit TMouseActions(TComponent* AOwner);
    ~TMouseActions() override;
    QString ClassName() const override { return QStringLiteral("TMouseActions"); }
    // Copies from a TMouseActions only, taking the combo values by their lines.
    void Assign(const TPersistent* Source) override;

    // True also turns DisjunctRowSelect and CheckAllCheck on; then OnInvalidate.
    bool HotmailRowSelect() const { return FHotmailRowSelect; }
    void SetHotmailRowSelect(bool Value);
    // True fires OnDisableEdit.
    bool EditOnDblClickOnly() const { return FEditOnDblClickOnly; }
    void SetEditOnDblClickOnly(bool Value);
    // At design time, turning one on turns the other two off.
    bool DisjunctRowSelect() const { return FDisjunctRowSelect; }
    void SetDisjunctRowSelect(bool Value);
    bool DisjunctColSelect() const { return FDisjunctColSelect; }
    void SetDisjunctColSelect(bool Value);
    bool DisjunctCellSelect() const { return FDisjunctCellSelect; }
    void SetDisjunctCellSelect(bool Value);
    // SetWheelAction fires OnChange when the value changes.
    TWheelAction WheelAction() const { return FWheelAction; }
    void SetWheelAction(TWheelAction Value);
    Integer WheelIncrement() const { return FWheelIncrement; }
    // Stored as given; starts at 0.
    void SetWheelIncrement(Integer Value) { FWheelIncrement = Value; }
    TGridFixedCellEdit FixedRowsEdit() const { return FFixedRowsEdit; }
    void SetFixedRowsEdit(TGridFixedCellEdit Value) { FFixedRowsEdit = Value; }
    TGridFixedCellEdit FixedColsEdit() const { return FFixedColsEdit; }
    void SetFixedColsEdit(TGridFixedCellEdit Value) { FFixedColsEdit = Value; }
    TGridFixedCellEditor FixedRowsEditor() const { return FFixedRowsEditor; }
    void SetFixedRowsEditor(TGridFixedCellEditor Value) { FFixedRowsEditor = Value; }
    TGridFixedCellEditor FixedColsEditor() const { return FFixedColsEditor; }
    void SetFixedColsEditor(TGridFixedCellEditor Value) { FFixedColsEditor = Value; }
    // The list lives as long as this object and can be changed through this pointer; Assign and
    // SetFixedComboValues replace its lines.
    TStringList* FixedComboValues() const { return FFixedComboValues.get(); }
    void SetFixedComboValues(const TStrings* Value);

    // Fired only by SetWheelAction.
    TNotifyEvent OnChange;
    // Fired by SetHotmailRowSelect on every call.
    TNotifyEvent OnInvalidate;
    // The handler reports design time by writing true into the bool it is given, which starts
    // false.
    TIsDesigningEvent OnIsDesigning;
    // Fired when EditOnDblClickOnly is set to true; setting it to false fires nothing.
    TNotifyEvent OnDisableEdit;

    EXOBJ_MOUSE_FLAGS(EXOBJ_FLAG_PROPERTY)

private:
    // False when OnIsDesigning is unset.
    bool IsDesigning();
    // Turns Value's flag on and, at design time, the other two off.
    void SetDisjunct(bool& Field, bool Value);

    bool FHotmailRowSelect = false;
    bool FEditOnDblClickOnly = false;
    bool FDisjunctRowSelect = false;
    bool FDisjunctColSelect = false;
    bool FDisjunctCellSelect = false;
    // Start values; Assign copies each one, and the combo list by its content.
    TWheelAction FWheelAction = waMoveSelection;
    Integer FWheelIncrement = 0;
    TGridFixedCellEdit FFixedRowsEdit = fceNone;
    TGridFixedCellEdit FFixedColsEdit = fceNone;
    TGridFixedCellEditor FFixedRowsEditor = fceEdit;
    TGridFixedCellEditor FFixedColsEditor = fceEdit;
    // Set in the constructor; nothing here resets it.
    std::unique_ptr<TStringList> FFixedComboValues;
};

#undef EXOBJ_FLAG_PROPERTY

// A second grid that follows this one.
class TSyncGrid : public TPersistent {
public:
    // The owner is kept only so SetGrid can refuse it.
    explicit TSyncGrid(TStringGrid* AOwner) : FOwner(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TSyncGrid"); }
    void Assign(const TPersistent* Source) override;

    // nullptr until a grid is set.
    TStringGrid* Grid() const { return FGrid; }
    // Any grid but the owner itself.
    void SetGrid(TStringGrid* Value);
    // The six flags below only store their value and start false.
    bool ScrollVertical() const { return FScrollVertical; }
    void SetScrollVertical(bool Value) { FScrollVertical = Value; }
    bool ScrollHorizontal() const { return FScrollHorizontal; }
    void SetScrollHorizontal(bool Value) { FScrollHorizontal = Value; }
    bool SelectionColumn() const { return FSelectionColumn; }
    void SetSelectionColumn(bool Value) { FSelectionColumn = Value; }
    bool SelectionRow() const { return FSelectionRow; }
    void SetSelectionRow(bool Value) { FSelectionRow = Value; }
    bool MoveColumn() const { return FMoveColumn; }
    void SetMoveColumn(bool Value) { FMoveColumn = Value; }
    bool MoveRow() const { return FMoveRow; }
    void SetMoveRow(bool Value) { FMoveRow = Value; }

private:
    // Only compared with, never deleted here.
    TStringGrid* FOwner;
    TStringGrid* FGrid = nullptr;
    // Assign copies all six flags along with the grid.
    bool FScrollVertical = false, FScrollHorizontal = false;
    bool FSelectionColumn = false, FSelectionRow = false;
    bool FMoveColumn = false, FMoveRow = false;
};

// Alternating row colours.
class TBands : public TPersistent {
public:
    TBands() = default;
    QString ClassName() const override { return QStringLiteral("TBands"); }
    void Assign(const TPersistent* Source) override;

    // SetActive fires OnChange when the value changes, in either direction.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TColor PrimaryColor() const { return FPrimaryColor; }
    // The colour and length setters fire OnChange only for a change made while Active.
    void SetPrimaryColor(TColor Value);
    Integer PrimaryLength() const { return FPrimaryLength; }
    void SetPrimaryLength(Integer Value);
    TColor SecondaryColor() const { return FSecondaryColor; }
    void SetSecondaryColor(TColor Value);
    Integer SecondaryLength() const { return FSecondaryLength; }
    void SetSecondaryLength(Integer Value);
    bool Print() const { return FPrint; }
    void SetPrint(bool Value) { FPrint = Value; }
    // Kept equal to PrimaryLength + SecondaryLength by both length setters and by Assign; 2 for
    // the default lengths of 1 and 1.
    Integer TotalLength() const { return FTotalLength; }

    TNotifyEvent OnChange;

private:
    // Fires OnChange only while Active.
    void ChangedWhenActive();
    bool FActive = false;
    TColor FPrimaryColor = clInfoBk;
    Integer FPrimaryLength = 1;
    TColor FSecondaryColor = clWindow;
    Integer FSecondaryLength = 1;
    bool FPrint = false;
    // Starts at 2 to match the two default lengths of 1.
    Integer FTotalLength = 2;
};

// Holds one switch, Enabled, which only stores its value.
class TFocusHelper : public TPersistent {
public:
    // AOwner is not kept.
    explicit TFocusHelper(TComponent* AOwner) {}
    QString ClassName() const override { return QStringLiteral("TFocusHelper"); }
    // Copies Enabled from a TFocusHelper; any other source is ignored.
    void Assign(const TPersistent* Source) override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }

private:
    bool FEnabled = false;
};
