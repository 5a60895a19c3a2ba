/*
 * Declares the value sets that grid properties take, plus two callback types: one reports a cell's
 * column and row, the other hands back a design-time flag by reference. Members without explicit
 * values are numbered from 0 in declaration order. Four of the enums store as int:
 * TCellGradientDirection, TVAlignment, TEditorType and the unscoped rest default to an
 * implementation-chosen type.
 */
#pragma once
// The enumerations of the grids' properties and the events of their small
// objects.

#include <functional>

#include "platform/Object.h"
#include "platform/Types.h"

// Four sides of a cell; cbTop is 0 and cbBottom is 3.
enum TCellBorder { cbTop, cbLeft, cbRight, cbBottom };
// The int base fixes the size whatever compiler builds it, as for TVAlignment and TEditorType.
enum TCellGradientDirection : int { GradientVertical, GradientHorizontal };
enum TVAlignment : int { vtaTop, vtaCenter, vtaBottom };
enum TArrowDirection { arrUp, arrDown, arrLeft, arrRight };
enum TSearchDirection { sdTopBottom, sdLeftRight };
enum THomeEndAction { heFirstLastColumn, heFirstLastRow, heFirstLastCell };
enum TClipboardPasteAction { paReplace, paInsert };
enum TAdvanceDirection { adLeftRight, adTopBottom, adLeftRightInRow, adTopBottomInCol };
enum TInsertPosition { pInsertBefore, pInsertAfter };
enum TCursorAdvance { caDefault, caSnake, caLoop };
enum TGridFixedCellEdit { fceNone, fceDblClick, fceLeftClick, fceRightClick };
enum TGridFixedCellEditor { fceEdit, fceComboEdit, fceComboList };
enum TWheelAction { waMoveSelection, waScroll };

// Each style's number is its position in the list, starting with ssAutomatic at 0, so inserting a
// member mid-list renumbers every later style; the trailing comma lets new styles be appended.
enum TSortStyle {
    ssAutomatic, ssAlphabetic, ssNumeric, ssDate, ssAlphaNoCase, ssAlphaCase, ssShortDateEU, ssShortDateUS,
    ssCustom, ssFinancial, ssAnsiAlphaCase, ssAnsiAlphaNoCase, ssRaw, ssHTML, ssImages, ssCheckBox,
    ssDateTime, ssTime, ssAlphaNumeric, ssAlphaNumericNoCase,
};

// The in-place editor of a cell. A fixed type: files and streams may name
// any number, and an unknown kind gets the plain edit.
enum TEditorType : int {
    // edNormal is 0 and every later kind takes the next number in line, so stored numbers keep
    // their meaning only while this order stays; adding kinds at the end, after edMaskEditBtn,
    // leaves existing numbers intact.
    edNormal, edSpinEdit, edComboEdit, edComboList, edEditBtn, edCheckBox, edDateEdit, edDateEditUpDown,
    edTimeEdit, edButton, edDataCheckBox, edNumeric, edPositiveNumeric, edFloat, edCapital, edMixedCase,
    edPassword, edUnitEditBtn, edLowerCase, edUpperCase, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit,
    edNumericEditBtn, edFloatEditBtn, edCustom, edRichEdit, edNone, edDateTimeEdit, edValidChars,
    edTrackbarDropDown, edMemoDropDown, edCalculatorDropDown, edTimePickerDropDown, edDetailDropDown,
    edGridDropDown, edColorPickerDropDown, edImagePickerDropDown, edExGridDropDown, edPositiveFloat,
    edNumericUnitEditBtn, edFloatUnitEditBtn, edMaskEditBtn,
};

using TImageChangeEvent = std::function<void(TObject* Sender, Integer Acol, Integer Arow)>;
using TIsDesigningEvent = std::function<void(TObject* Sender, bool& IsDesigning)>;
