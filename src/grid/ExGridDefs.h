#pragma once
// The small types of the string grid that its users name without needing
// the grid itself: the enumerations of its properties, the column limits,
// the find options, its error, its change listeners and the range of an
// in-cell scroll bar.

#include <QString>
#include <array>
#include <stdexcept>

#include "grid/ExObjTypes.h"

// Columns from this real index on always count as shown.
constexpr Integer MAX_COLUMNS = 512;
using TBoolArray = std::array<bool, MAX_COLUMNS + 1>;
using TWidthArray = std::array<SmallInt, MAX_COLUMNS + 1>;

enum TXPColorScheme { xpNone, xpBlue, xpGreen, xpGray, vistaAero };
enum TGridLook { glStandard, glSoft, glClassic, glKavro, glXP, glListView, glVista, glWin7, glOffice2007, glCustom };
enum TScrollType { ssNormal, ssFlat, ssEncarta, ssMetro };
enum TScrollHintType { shNone, shVertical, shHorizontal, shBoth };
enum THintShowLargeTextPos { hpCell, hpMouse };
enum THoverFixedCells { hfNone, hfAll, hfFixedRows, hfFixedColumns };
enum TIntelliPan { ipVertical, ipHorizontal, ipBoth, ipNone };
enum TScrollBarAlways { saNone, saVert, saHorz, saBoth };
enum TInvalidEntryIcon { ieNone, ieInfo, ieWarning, ieError };
enum TMouseSelectMode { msNormal, msColumn, msRow, msAll, msURL, msResize };
enum TFilterDropDownColumns { fdNormal, fdAll };
enum TClipOperation { coNone, coCut, coCopy };
enum TSearchFooterAction { saFindFirst, saFindPrevious, saFindNext };
// The options of a find, a set of bits (FindParam).
enum TFindParameter {
    fnMatchCase, fnMatchFull, fnMatchRegular, fnDirectionLeftRight, fnMatchStart, fnFindInCurrentRow,
    fnFindInCurrentCol, fnIncludeFixed, fnAutoGoto, fnIgnoreHTMLTags, fnBackward, fnIncludeHiddenColumns,
    fnFindInPresetCol, fnFindInPresetRow, fnSelectedCells, fnIncludeHiddenRows,
};
using TFindParameters = Cardinal;
constexpr TFindParameters FindParam(TFindParameter P) { return 1u << Cardinal(P); }
// States an export, import or print run reports through ExportNotification.
enum TExportState { esExportStart, esExportNewRow, esExportNextRow, esExportSelRow, esExportDone, esExportFail };
// TDragState is the platform's (platform/Control.h).
enum TDragScrollDirections : Cardinal { dsdUp = 1u << 0, dsdDown = 1u << 1, dsdLeft = 1u << 2, dsdRight = 1u << 3 };
using TDragScrollDirection = Cardinal;
// A set of TCellBorder values, one bit each.
using TCellBorders = Cardinal;
constexpr TCellBorders CellBorderBit(TCellBorder B) { return 1u << Cardinal(B); }

// The grid's own error: an operation handed a cell or index outside the grid.
class DOzeDidoRivar : public std::runtime_error {
public:
    explicit DOzeDidoRivar(const QString& Msg) : std::runtime_error(Msg.toStdString()), FMessage(Msg) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// Follows the grid's cell changes; applications derive from it.
class TGridChangeNotifier : public TComponent {
public:
    explicit TGridChangeNotifier(TComponent* AOwner) : TComponent(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TGridChangeNotifier"); }
    virtual void CellsChanged(TRect R) {}
};

// The one listener told of every move of the current cell.
class ITExStringGridSelect {
public:
    virtual ~ITExStringGridSelect() = default;
    virtual void CellSelect(Integer ACol, Integer ARow) = 0;
};

// The page size and range of an in-cell scroll bar.
struct TScrollProp {
    Integer PageSize = 0;
    Integer Range = 0;
    bool operator==(const TScrollProp&) const = default;
};
