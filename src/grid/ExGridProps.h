/*
 * Declares TExGridStoredProps, a class built entirely from two macros. Each macro emits a getter
 * and a protected field whose default is a member initializer, so every value holds from
 * construction without any constructor. EXGRID_PROPERTY also emits a public Set<Name> that only
 * assigns. EXGRID_GETTER emits no setter, so those fields can be written only by code with
 * protected access, such as a class deriving from this one. Both macros are undefined at the end,
 * so files that include this header do not see them.
 */
#pragma once
// The string grid's stored-only properties: each keeps a value the grid
// and its users read; none acts on the grid when set. A record of its own
// (TExGridStoredProps, one of the grid's bases), so that the class lists
// what it does and this file what it only remembers.

#include <QString>

#include "grid/ExGridDefs.h"
#include "grid/ExGridHelpers.h"
#include "platform/Types.h"

// A property that only stores its value: Name() and SetName(), field Field.
#define EXGRID_PROPERTY(Type, Name, Field, Default)            \
public:                                                        \
    Type Name() const { return Field; }                        \
    void Set##Name(const Type& Value) { Field = Value; }       \
protected:                                                     \
    Type Field = Default;
// The same with a setter of the grid's own (declared with the concern it serves).
#define EXGRID_GETTER(Type, Name, Field, Default)              \
public:                                                        \
    Type Name() const { return Field; }                        \
protected:                                                     \
    Type Field = Default;

// Each getter returns its type by value, so a QString or TPoint read from here is a copy: changing
// it leaves the stored field as it was. Class members start out private, and each macro switches
// to public for its accessors and back to protected for its field. After the last entry, the class
// is left in protected, so the next member added below it would be protected unless it names its
// access.
class TExGridStoredProps {
    // Entries made with EXGRID_GETTER, like this one, show only their getter in this class. A
    // default that contains a comma must be wrapped in parentheses, as XYOffset's (TPoint{2, 2})
    // is, or the preprocessor splits it into two macro arguments and the expansion fails.
    EXGRID_GETTER(bool, AutoSize, FAutoSize, false)
    EXGRID_PROPERTY(bool, AutoNumAlign, FAutoNumAlign, false)
    EXGRID_PROPERTY(bool, EnhTextSize, FEnhTextSize, false)
    EXGRID_PROPERTY(bool, EditWithTags, FEditWithTags, false)
    EXGRID_PROPERTY(bool, OemConvert, FOemConvert, false)
    EXGRID_PROPERTY(bool, Lookup, FLookup, false)
    EXGRID_PROPERTY(bool, LookupCaseSensitive, FLookupCaseSensitive, false)
    EXGRID_PROPERTY(bool, LookupHistory, FLookupHistory, false)
    EXGRID_PROPERTY(bool, EnhRowColMove, FEnhRowColMove, true)
    EXGRID_PROPERTY(bool, SizeWithForm, FSizeWithForm, false)
    EXGRID_PROPERTY(bool, MultilineCells, FMultilineCells, false)
    EXGRID_PROPERTY(TColor, HintColor, FHintColor, clInfoBk)
    EXGRID_PROPERTY(bool, HintShowCells, FHintShowCells, false)
    EXGRID_PROPERTY(bool, HintShowLargeText, FHintShowLargeText, false)
    EXGRID_PROPERTY(THintShowLargeTextPos, HintShowLargeTextPos, FHintShowLargeTextPos, hpCell)
    EXGRID_PROPERTY(bool, HintShowSizing, FHintShowSizing, false)
    EXGRID_PROPERTY(bool, FastPrint, FFastPrint, false)
    EXGRID_GETTER(bool, ScrollProportional, FScrollProportional, false)
    EXGRID_GETTER(bool, SelectionColorMixer, FSelectionColorMixer, false)
    EXGRID_GETTER(bool, SelectionRectangle, FSelectionRectangle, false)
    EXGRID_PROPERTY(bool, SelectionRTFKeep, FSelectionRTFKeep, false)
    EXGRID_GETTER(TVAlignment, VAlignment, FVAlignment, vtaTop)
    EXGRID_PROPERTY(bool, URLUnderlineOnHover, FURLUnderlineOnHover, false)
    EXGRID_PROPERTY(bool, URLEdit, FURLEdit, false)
    EXGRID_PROPERTY(TIntelliPan, IntelliPan, FIntelliPan, ipVertical)
    EXGRID_PROPERTY(bool, IntelliZoom, FIntelliZoom, true)
    EXGRID_PROPERTY(bool, ScrollSynch, FScrollSynch, false)
    EXGRID_PROPERTY(TScrollHintType, ScrollHints, FScrollHints, shNone)
    EXGRID_PROPERTY(bool, FixedAsButtons, FFixedAsButtons, false)
    EXGRID_PROPERTY(bool, HideFocusRect, FHideFocusRect, false)
    EXGRID_PROPERTY(bool, FixedRowAlways, FFixedRowAlways, false)
    EXGRID_PROPERTY(bool, FixedColAlways, FFixedColAlways, false)
    EXGRID_GETTER(Integer, FixedFooters, FFixedFooters, 0)
    EXGRID_GETTER(Integer, FixedRightCols, FFixedRightCols, 0)
    EXGRID_PROPERTY(QChar, Delimiter, FDelimiter, QChar(0))
    EXGRID_PROPERTY(bool, NoDefaultDraw, FNoDefaultDraw, false)
    EXGRID_PROPERTY(QChar, PasswordChar, FPasswordChar, QChar(u'*'))
    EXGRID_PROPERTY(bool, JavaCSV, FJavaCSV, false)
    EXGRID_PROPERTY(QString, CheckTrue, FCheckTrue, QStringLiteral("Y"))
    EXGRID_PROPERTY(QString, CheckFalse, FCheckFalse, QStringLiteral("N"))
    EXGRID_PROPERTY(QString, EditMask, FEditMask, QString())
    EXGRID_PROPERTY(bool, EnableHTML, FEnableHTML, true)
    EXGRID_PROPERTY(bool, EnableWheel, FEnableWheel, true)
    EXGRID_GETTER(bool, Flat, FFlat, false)
    EXGRID_PROPERTY(bool, AnchorHint, FAnchorHint, false)
    EXGRID_PROPERTY(bool, SaveFixedCells, FSaveFixedCells, true)
    EXGRID_PROPERTY(bool, SaveFixedCols, FSaveFixedCols, false)
    EXGRID_PROPERTY(bool, SaveFixedRows, FSaveFixedRows, false)
    EXGRID_PROPERTY(bool, LoadFirstRow, FLoadFirstRow, true)
    EXGRID_PROPERTY(bool, SaveHiddenCells, FSaveHiddenCells, false)
    EXGRID_PROPERTY(bool, SaveVirtCells, FSaveVirtCells, true)
    EXGRID_PROPERTY(bool, SaveWithHTML, FSaveWithHTML, true)
    EXGRID_PROPERTY(bool, SaveWithRTF, FSaveWithRTF, false)
    EXGRID_PROPERTY(bool, ExcelStyleDecimalSeparator, FExcelStyleDecimalSeparator, false)
    EXGRID_PROPERTY(bool, Hovering, FHovering, false)
    EXGRID_PROPERTY(THoverFixedCells, HoverFixedCells, FHoverFixedCells, hfNone)
    EXGRID_PROPERTY(QString, FloatFormat, FFloatFormat, QStringLiteral("%.2f"))
    EXGRID_PROPERTY(bool, PrinterDriverFix, FPrinterDriverFix, false)
    EXGRID_PROPERTY(bool, ExcelClipboardFormat, FExcelClipboardFormat, false)
    EXGRID_GETTER(Integer, MaxEditLength, FMaxEditLength, 0)
    EXGRID_PROPERTY(Integer, MaxComboLength, FMaxComboLength, 0)
    EXGRID_PROPERTY(bool, FilterNormalCellsOnly, FFilterNormalCellsOnly, true)
    EXGRID_PROPERTY(bool, AutoFilterUpdate, FAutoFilterUpdate, true)
    EXGRID_GETTER(TPoint, XYOffset, FXYOffset, (TPoint{2, 2}))
    EXGRID_PROPERTY(bool, XYOffsetTopLeftOnly, FXYOffsetTopLeftOnly, false)
    EXGRID_PROPERTY(bool, QuoteEmptyCells, FQuoteEmptyCells, true)
    EXGRID_GETTER(bool, AutoThemeAdapt, FAutoThemeAdapt, false)
    EXGRID_PROPERTY(bool, AlwaysQuotes, FAlwaysQuotes, false)
    EXGRID_PROPERTY(TColor, SelectionRectangleColor, FSelectionRectangleColor, clBlack)
    EXGRID_PROPERTY(bool, IntegralHeight, FIntegralHeight, false)
    EXGRID_PROPERTY(bool, ClearTextOnly, FClearTextOnly, false)
    EXGRID_PROPERTY(bool, HTMLHint, FHTMLHint, false)
    EXGRID_PROPERTY(bool, AlwaysValidate, FAlwaysValidate, false)
    EXGRID_PROPERTY(bool, EnableBlink, FEnableBlink, false)
    EXGRID_PROPERTY(bool, SizeGrowOnly, FSizeGrowOnly, false)
    EXGRID_GETTER(bool, SelectionResizer, FSelectionResizer, false)
    EXGRID_PROPERTY(Integer, MaxColWidth, FMaxColWidth, 0)
    EXGRID_PROPERTY(Integer, MinRowHeight, FMinRowHeight, 0)
    EXGRID_PROPERTY(Integer, MinColWidth, FMinColWidth, 0)
    EXGRID_PROPERTY(Integer, MaxRowHeight, FMaxRowHeight, 0)
    EXGRID_PROPERTY(TColor, KavroGradientFrom, FKavroGradientFrom, clWhite)
    EXGRID_PROPERTY(TColor, KavroGradientTo, FKavroGradientTo, clNone)
    EXGRID_PROPERTY(TColor, KavroGradientMirrorFrom, FKavroGradientMirrorFrom, clNone)
    EXGRID_PROPERTY(TColor, KavroGradientMirrorTo, FKavroGradientMirrorTo, clNone)
    EXGRID_PROPERTY(TColor, KavroGradientHoverFrom, FKavroGradientHoverFrom, 0)
    EXGRID_PROPERTY(TColor, KavroGradientHoverTo, FKavroGradientHoverTo, 0)
    EXGRID_PROPERTY(TColor, KavroGradientHoverMirrorFrom, FKavroGradientHoverMirrorFrom, 0)
    EXGRID_PROPERTY(TColor, KavroGradientHoverMirrorTo, FKavroGradientHoverMirrorTo, 0)
    EXGRID_PROPERTY(TColor, KavroGradientHoverBorder, FKavroGradientHoverBorder, 0)
    EXGRID_PROPERTY(TColor, KavroGradientDownFrom, FKavroGradientDownFrom, 0)
    EXGRID_PROPERTY(TColor, KavroGradientDownTo, FKavroGradientDownTo, 0)
    EXGRID_PROPERTY(TColor, KavroGradientDownMirrorFrom, FKavroGradientDownMirrorFrom, 0)
    EXGRID_PROPERTY(TColor, KavroGradientDownMirrorTo, FKavroGradientDownMirrorTo, 0)
    EXGRID_PROPERTY(TColor, KavroGradientDownBorder, FKavroGradientDownBorder, 0)
    // Also names the application's hint window class: the grid's HTML
    // hint window while on, the platform's plain one while off.
    EXGRID_GETTER(bool, UseHTMLHints, FUseHTMLHints, false)
    EXGRID_PROPERTY(bool, ShowNullDates, FShowNullDates, true)
    EXGRID_PROPERTY(TSortDirection, AutoNumberDirection, FAutoNumberDirection, sdAscending)
    EXGRID_PROPERTY(Integer, AutoNumberOffset, FAutoNumberOffset, 0)
    EXGRID_PROPERTY(Integer, AutoNumberStart, FAutoNumberStart, 0)
    EXGRID_PROPERTY(TEditorType, DefaultEditor, FDefaultEditor, edNormal)
    EXGRID_GETTER(TAlignment, DefaultAlignment, FDefaultAlignment, taLeftJustify)
    EXGRID_PROPERTY(TColor, DisabledFontColor, FDisabledFontColor, clSilver)
    EXGRID_GETTER(TScrollBarAlways, ScrollBarAlways, FScrollBarAlways, saNone)
    EXGRID_PROPERTY(Integer, FindCol, FFindCol, 0)
    EXGRID_PROPERTY(Integer, FindRow, FFindRow, 0)
    EXGRID_PROPERTY(bool, NoImageAndText, FNoImageAndText, false)
    EXGRID_PROPERTY(bool, UseDisabledFont, FUseDisabledFont, true)
    EXGRID_PROPERTY(bool, Modified, FModified, false)
    EXGRID_PROPERTY(QString, XMLEncoding, FXMLEncoding, QStringLiteral("ISO-8859-1"))
    EXGRID_PROPERTY(bool, FilterDropDownCheck, FFilterDropDownCheck, false)
    EXGRID_PROPERTY(TFilterDropDownColumns, FilterDropDownColumns, FFilterDropDownColumns, fdNormal)
    EXGRID_PROPERTY(bool, FilterIncremental, FFilterIncremental, false)
    EXGRID_PROPERTY(QString, FilterDropDownClear, FFilterDropDownClear, QStringLiteral("(All)"))
    EXGRID_PROPERTY(QString, InvalidEntryTitle, FInvalidEntryTitle, QString())
    EXGRID_PROPERTY(QString, InvalidEntryText, FInvalidEntryText, QString())
    EXGRID_PROPERTY(TInvalidEntryIcon, InvalidEntryIcon, FInvalidEntryIcon, ieWarning)
    EXGRID_GETTER(bool, ShowDesignHelper, FShowDesignHelper, true)
    EXGRID_PROPERTY(bool, IsPrintPreview, FIsPrintPreview, false)
    EXGRID_PROPERTY(QString, ValidChars, FValidChars, QString())
    EXGRID_PROPERTY(bool, UseInternalHintClass, FUseInternalHintClass, true)
    EXGRID_PROPERTY(bool, FitCellsInGrid, FFitCellsInGrid, true)
    EXGRID_GETTER(bool, ShowSelection, FShowSelection, true)
    EXGRID_GETTER(bool, SpreadSheet, FSpreadSheet, false)
    EXGRID_PROPERTY(QString, OriginalCellValue, FOriginalCellValue, QString())
    EXGRID_PROPERTY(bool, EditActive, FEditActive, false)
    EXGRID_PROPERTY(bool, FindBusy, FFindBusy, false)
    EXGRID_PROPERTY(Integer, ZoomFactor, FZoomFactor, 0)
    EXGRID_PROPERTY(Integer, PrintPageWidth, FPrintPageWidth, 0)
    EXGRID_PROPERTY(Integer, PrintColStart, FPrintColStart, 0)
    EXGRID_PROPERTY(Integer, PrintColEnd, FPrintColEnd, 0)
    EXGRID_PROPERTY(Integer, PrintNrOfPages, FPrintNrOfPages, 0)
};

#undef EXGRID_PROPERTY
#undef EXGRID_GETTER
