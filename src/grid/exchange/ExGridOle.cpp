// Drag and drop of the string grid: its settings, what a drop does to the
// grid, the feedback while it is the source, and the start of a drag of
// its selection or of a column.

#include "grid/ExGrid.h"

#include <QImage>

#include "grid/ExObjTypes.h"
#include "grid/ExObjLists.h"
#include "grid/ExObjOverlays.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/Messages.h"
#include "platform/StdControls.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "platform/WindowPicture.h"

// Declared here but not called by any of the code that follows.
Integer GridStreamID(const TExStringGrid* Grid);

// ------------------------------------------------------------ settings

void TDragDropSettings::Assign(const TPersistent* Source)
{
    // Copies only from another TDragDropSettings and ignores itself. The backing fields
    // FOleDropTarget and FOleDropRTF are written directly, so Assign registers or revokes no drop
    // target and does not call SetOleDropRTFFlag. FGrid stays as it was.
    const auto* s = dynamic_cast<const TDragDropSettings*>(Source);
    if (s == nullptr || s == this)
        return;
    FOleDropTarget = s->FOleDropTarget;
    FOleDropRTF = s->FOleDropRTF;
    OleDropSource = s->OleDropSource;
    OleAcceptText = s->OleAcceptText;
    OleAcceptFiles = s->OleAcceptFiles;
    OleAcceptURLs = s->OleAcceptURLs;
    OleEntireRows = s->OleEntireRows;
    OleInsertRows = s->OleInsertRows;
    OleAppendRows = s->OleAppendRows;
    OleRemoveRows = s->OleRemoveRows;
    OleCopyAlways = s->OleCopyAlways;
    OleColumnDragDrop = s->OleColumnDragDrop;
    OleColumnsOnly = s->OleColumnsOnly;
    OleColumnReorder = s->OleColumnReorder;
    ShowCells = s->ShowCells;
}

void TDragDropSettings::SetOleDropTarget(bool Value)
{
    // The flag is stored before the early returns, so a grid in design mode, or settings without a
    // grid, still keeps the value.
    FOleDropTarget = Value;
    if (FGrid == nullptr || FGrid->IsDesigning())
        return;
    if (Value) {
        // Registered when the window exists (CreateWnd registers it then).
        if (FGrid->FOleDropTargetAssigned || !FGrid->HandleAllocated())
            return;
        // The drop target object is made once and kept by the grid; later registrations reuse it.
        if (!FGrid->FOleDropTarget)
            FGrid->FOleDropTarget = std::make_unique<TGridDropTarget>(FGrid);
        TGridDropTarget* target = FGrid->FOleDropTarget.get();
        TDragDropSettings* self = this;
        // The callback reads the accept flags from the settings at each event, so a change of
        // OleAcceptText, OleAcceptFiles, OleAcceptURLs or OleColumnDragDrop takes effect on the
        // next drag without registering again. It holds raw pointers to the target and the
        // settings, so both must live as long as the registration.
        FGrid->FOleDropTargetAssigned = RegisterDragDrop(FGrid->Handle(), [target, self](QEvent* Event, TPoint Origin) {
            target->SetAcceptText(self->OleAcceptText);
            target->SetAcceptFiles(self->OleAcceptFiles);
            target->SetAcceptURLs(self->OleAcceptURLs);
            target->SetAcceptCols(self->OleColumnDragDrop);
            return DispatchDragEvent(target, Event, Origin);
        });
    } else if (FGrid->FOleDropTargetAssigned) {
        // Revoked only when FOleDropTargetAssigned records a successful registration.
        RevokeDragDrop(FGrid->Handle());
        FGrid->FOleDropTargetAssigned = false;
    }
}

void TDragDropSettings::SetOleDropRTF(bool Value)
{
    FOleDropRTF = Value;
    // Besides storing the value, it is handed on to SetOleDropRTFFlag.
    SetOleDropRTFFlag(Value);
}

void TDragScrollDelays::Assign(const TPersistent* Source)
{
    if (const auto* s = dynamic_cast<const TDragScrollDelays*>(Source)) {
        InitialDelay = s->InitialDelay;
        RepeatDelay = s->RepeatDelay;
    }
}

void TDragScrollMargins::Assign(const TPersistent* Source)
{
    if (const auto* s = dynamic_cast<const TDragScrollMargins*>(Source)) {
        TopMargin = s->TopMargin;
        BottomMargin = s->BottomMargin;
        LeftMargin = s->LeftMargin;
        RightMargin = s->RightMargin;
    }
}

TDragScrollOptions::TDragScrollOptions()
    : FDelays(std::make_unique<TDragScrollDelays>()), FMargins(std::make_unique<TDragScrollMargins>())
{
}

TDragScrollOptions::~TDragScrollOptions() = default;

void TDragScrollOptions::Assign(const TPersistent* Source)
{
    if (const auto* s = dynamic_cast<const TDragScrollOptions*>(Source)) {
        // The nested delays and margins are copied into the objects this one owns, so pointers
        // from Delays() and Margins() stay valid after Assign.
        FMargins->Assign(s->FMargins.get());
        FDelays->Assign(s->FDelays.get());
        Active = s->Active;
    }
}

void TExStringGrid::OleColumnDragStart(Integer ACol, Integer AIndex, TListBox* AList)
{
    // Records a pending column drag for DropCol. While FOleDragCol is not -1, a column drop moves
    // that real column and deletes entry AIndex from AList.
    FOleDragCol = ACol;
    FOleDragIndex = AIndex;
    FOleDragList = AList;
}

void TExStringGrid::HideDropArrows(bool All)
{
    // The left and down arrows are always hidden; the up arrow only with All. The drop handlers
    // pass false, so only column drags and DragMouseLeave hide the up arrow.
    for (TArrowWindow* a : {ArwL, ArwD})
        if (a != nullptr)
            a->SetVisible(false);
    if (All && ArwU != nullptr)
        ArwU->SetVisible(false);
}

// ----------------------------------------------------------- drop target

namespace {

// Places an arrow child of the grid at a point of the grid's client area
// (kept inside it) and shows it.
void ShowArrow(TArrowWindow* A, TPoint P)
{
    if (A == nullptr)
        return;
    // Each arrow is a 10 by 10 box. A negative position is clamped to 0, so an arrow placed at
    // r.Left - 10 = -7 for the first column sits at x 0.
    A->SetBounds(std::max(0, P.X), std::max(0, P.Y), 10, 10);
    A->SetVisible(true);
    A->BringToFront();
}

// The cell under a screen point and, for drops on the space below the last
// row with OleEntireRows and OleAppendRows, the last row with AtEnd.
void DropCell(TExStringGrid* G, TPoint Pt, bool IsColumn, Integer& ACol, Integer& ARow, bool& AtEnd)
{
    // When ScreenToCell finds no row, only a cell drop can be placed at the end.
    G->ScreenToCell(Pt, ACol, ARow);
    AtEnd = false;
    const TDragDropSettings* s = G->DragDropSettings();
    // Example: RowCount 10 and a point below the bottom of row 9 give ACol = FixedCols(), ARow = 9
    // and AtEnd true. OleDropText then inserts or pastes after row 9.
    if (ARow < 0 && !IsColumn && s->OleEntireRows && s->OleAppendRows && G->RowCount() > 0) {
        const TPoint c = G->ScreenToClient(Pt);
        const TRect last = G->CellRect(G->LeftCol(), G->RowCount() - 1);
        if (c.Y >= last.Bottom) {
            ACol = G->FixedCols();
            ARow = G->RowCount() - 1;
            AtEnd = true;
        }
    }
}

// Rows of a dropped text, read as a paste reads them: a final line break
// ends the last row.
Integer TextRowCount(const QString& S)
{
    const std::vector<TClipRow> rows = ClipTextRows(S);
    // When the last of several rows is empty (text ending in a line break), it is not counted:
    // three rows with an empty last one give 2. A single row, even an empty one, still counts as
    // 1.
    const Integer n = Integer(rows.size()) - (rows.size() > 1 && rows.back().Empty ? 1 : 0);
    return std::max(n, 1);
}

} // namespace

void TGridDropTarget::DragMouseMove(TPoint Pt, bool& Allow, TDropFormats DropFormats)
{
    TExStringGrid* g = FGrid;
    const bool isCol = DropFormats.Contains(dfCol);
    Integer ACol = -1, ARow = -1;
    bool atEnd = false;
    DropCell(g, Pt, isCol, ACol, ARow, atEnd);
    const TPoint cp = g->ScreenToClient(Pt);
    // A drop is allowed at first only over a cell.
    Allow = ACol >= 0 && ARow >= 0;

    if (Allow && !isCol) {
        // Auto-scroll while dragging cells. Hovering over row 0 of a grid scrolled past its fixed
        // rows, or within 8 pixels of the top of a grid without fixed rows, scrolls up one row.
        // Hovering over the row just past the visible ones scrolls down one, when more rows exist.
        if ((ARow == 0 && g->TopRow() > g->FixedRows()) || (cp.Y < 8 && g->FixedRows() == 0 && g->TopRow() > 0))
            g->SetTopRow(g->TopRow() - 1);
        else if (ARow == g->TopRow() + g->VisibleRowCount() && g->TopRow() + g->VisibleRowCount() < g->RowCount())
            g->SetTopRow(g->TopRow() + 1);
        // Horizontal scrolling happens only while FTimerTicks is even. The increment makes it odd,
        // so the next move does not scroll sideways.
        if (g->FTimerTicks % 2 == 0) {
            ++g->FTimerTicks;
            if (ACol == 0 && g->LeftCol() > g->FixedCols())
                g->SetLeftCol(g->LeftCol() - 1);
            else if (ACol == g->LeftCol() + g->VisibleColCount() && g->LeftCol() + g->VisibleColCount() < g->ColCount())
                g->SetLeftCol(g->LeftCol() + 1);
        }
    }
    if (!isCol) {
        // Cell drops onto fixed rows are refused, except in a grid whose only row is the fixed row
        // kept by FixedRowAlways.
        if (Allow && ARow < g->FixedRows() && !(g->RowCount() == 1 && g->FixedRowAlways()))
            Allow = false;
    } else if (ACol < 0 || ARow < 0) {
        if (g->ColCount() > 0) {
            // Right of the last column: a new last place.
            const TRect last = g->CellRect(g->ColCount() - 1, 0);
            if (cp.X >= last.Right && cp.Y >= 0) {
                Allow = true;
                ACol = g->ColCount();
                ARow = 0;
            }
        }
    } else {
        // Over a cell, a column may land only on a fixed-row cell of a non-fixed column.
        Allow = ARow < g->FixedRows() && ACol >= g->FixedCols();
    }
    // File and grid-cell drops are allowed here wherever they are. OnOleDragOver may still change
    // Allow; after it, a drop needs a cell unless it carries files.
    Allow = Allow || DropFormats.Contains(dfFile) || DropFormats.Contains(dfGridCells);
    if (g->OnOleDragOver)
        g->OnOleDragOver(g, ARow, ACol, Allow);
    Allow = Allow && ((ACol >= 0 && ARow >= 0) || DropFormats.Contains(dfFile));

    if (Allow && isCol) {
        // The column arrows mark the left edge of the target column, or the right edge of the last
        // column when appending: the down arrow above, the up arrow below.
        TRect r = ACol < g->ColCount() ? g->CellRect(ACol, ARow) : g->CellRect(g->ColCount() - 1, 0);
        if (ACol >= g->ColCount())
            r.Left = r.Right;
        ShowArrow(g->Arrow(arrDown), TPoint(r.Left - 5, r.Top - 8 + 8));
        ShowArrow(g->Arrow(arrUp), TPoint(r.Left - 5, r.Bottom));
    } else if (Allow && ACol >= 0 && ARow >= 0) {
        if (ARow == 0 && g->FixedRowAlways()) {
            // With FixedRowAlways, a drop on row 0 goes to row 1 and is no longer an end drop.
            ++ARow;
            atEnd = false;
        }
        // With OleEntireRows the arrow sits at the first non-fixed column. For an end drop it
        // moves down by the last row's height, to that row's bottom edge.
        TRect r = g->CellRect(g->DragDropSettings()->OleEntireRows ? g->FixedCols() : ACol, ARow);
        if (atEnd)
            r.Top += g->RowHeights(ARow);
        ShowArrow(g->Arrow(arrLeft), TPoint(r.Left - 10, r.Top));
    } else {
        g->HideDropArrows(true);
    }
}

void TGridDropTarget::DragMouseLeave()
{
    FGrid->HideDropArrows(true);
}

void TGridDropTarget::DropText(TPoint Pt, const QString& S)
{
    FGrid->OleDropText(Pt, S);
}

void TExStringGrid::OleDropText(TPoint Pt, const QString& S)
{
    Integer ACol = -1, ARow = -1;
    bool atEnd = false;
    DropCell(this, Pt, false, ACol, ARow, atEnd);
    TPoint extent;
    GetClipTextExtent(S, extent);
    // C is the widest row of the text in columns, at least 1. R is the row count from
    // TextRowCount.
    const Integer C = std::max(1, extent.X), R = TextRowCount(S);
    const bool rowSelect = (Options() & goRowSelect) != 0;
    if (rowSelect)
        ACol = FDragDropSettings->OleEntireRows ? 0 : FixedCols();
    bool allow = true;
    if (OnOleDrop)
        OnOleDrop(this, ARow, ACol, S, allow);
    // Defaults to the current selection, so OnOleDropped receives that when the drop is refused or
    // misses every cell.
    TGridRect pasted = Selection();
    if (allow && ACol >= 0 && ARow >= 0) {
        // When the drop comes from this grid's own drag (FDropSelection set by
        // StartOleDragFromMouse) and lands at or above the dragged rows, those rows are shifted
        // down by R. The later removal then hits them. Example: rows 5 to 6 dragged and 3 rows
        // dropped at row 2 make the removal take rows 8 to 9.
        if (FDropSelection.Left >= 0 && FDropSelection.Top >= ARow && FDragDropSettings->OleRemoveRows) {
            FDropSelection.Top += R;
            FDropSelection.Bottom += R;
        }
        if (ARow == 0 && FixedRowAlways() && RowCount() == 1)
            ++ARow;
        // With OleInsertRows, R empty rows are made first: appended for an end drop (the paste
        // then starts after the old last row) or inserted at ARow. The top row is kept, or moved
        // one further when it was past the fixed rows.
        if (FDragDropSettings->OleInsertRows) {
            const Integer top = TopRow();
            if (atEnd) {
                SetRowCount(RowCount() + R);
                ++ARow;
            } else {
                InsertRows(ARow, R);
            }
            SetTopRow(top > FixedRows() ? std::min(top + 1, RowCount() - 1) : top);
        } else if (atEnd) {
            ++ARow;
        }
        Integer rowsPasted = 0, colsPasted = 0;
        PasteTextAt(ACol, ARow, rowsPasted, colsPasted, S);
        // Example: C = 3 dropped at column 2 selects columns 2 to 4, clamped to the last column.
        // With row select the right edge is ACol + C - FixedCols(); FixedCols 1, ACol 1 and C 3
        // give 3. The rows are ARow to ARow + R - 1, clamped to the last row.
        ACol = std::max(ACol, FixedCols());
        pasted.Left = ACol;
        pasted.Right = std::min(ColCount() - 1, rowSelect ? ACol + C - FixedCols() : ACol + C - 1);
        pasted.Top = ARow;
        pasted.Bottom = std::min(RowCount() - 1, ARow + R - 1);
        SetSelection(pasted);
    }
    HideDropArrows(false);
    if (OnOleDropped)
        OnOleDropped(this, pasted);
}

void TGridDropTarget::DropStream(TPoint Pt, std::unique_ptr<TMemoryStream> Stream)
{
    // Rewound so that loading reads the cells from the stream's beginning.
    Stream->SetPosition(0);
    Integer ACol = -1, ARow = -1;
    FGrid->ScreenToCell(Pt, ACol, ARow);
    if (ACol >= 0 && ARow >= 0)
        FGrid->LoadAtPointFromBinStream(TPoint(ACol, ARow), Stream.get());
    FGrid->HideDropArrows(false);
    if (FGrid->OnOleDropped)
        FGrid->OnOleDropped(FGrid, FGrid->Selection());
}

void TGridDropTarget::DropRTF(TPoint Pt, const QString& S)
{
    Integer ACol = -1, ARow = -1;
    FGrid->ScreenToCell(Pt, ACol, ARow);
    bool allow = true;
    if (FGrid->OnOleDrop)
        FGrid->OnOleDrop(FGrid, ARow, ACol, S, allow);
    if (allow && ACol >= 0 && ARow >= 0)
        FGrid->SetCells(FGrid->RealColIndex(ACol), ARow, S);
    FGrid->HideDropArrows(false);
}

void TGridDropTarget::DropURL(TPoint Pt, const QString& S)
{
    Integer ACol = -1, ARow = -1;
    FGrid->ScreenToCell(Pt, ACol, ARow);
    bool allow = true;
    if (FGrid->OnOleDropURL)
        FGrid->OnOleDropURL(FGrid, ARow, ACol, S, allow);
    if (allow && ACol >= 0 && ARow >= 0)
        FGrid->SetCells(FGrid->RealColIndex(ACol), ARow, S);
    FGrid->HideDropArrows(false);
}

void TGridDropTarget::DropFiles(TPoint Pt, TStringList* Files)
{
    // The arrows are hidden first, so every early return below leaves them hidden. Only a drop of
    // exactly one file is handled.
    FGrid->HideDropArrows(false);
    if (Files == nullptr || Files->Count() != 1)
        return;
    const QString name = Files->Strings(0);
    Integer ACol = -1, ARow = -1;
    FGrid->ScreenToCell(Pt, ACol, ARow);
    bool allow = true;
    if (FGrid->OnOleDropFile)
        FGrid->OnOleDropFile(FGrid, ARow, ACol, name, allow);
    if (!allow)
        return;
    const QString upper = name.toUpper();
    // The extensions are matched anywhere in the upper-cased name, so ".xlsx" counts as XLS, and a
    // name holding both counts as CSV.
    const bool csv = upper.contains(QLatin1String(".CSV"));
    const bool xls = !csv && upper.contains(QLatin1String(".XLS"));
    if (!csv && !xls)
        return;
    // OnOleDrop is asked a second time, with row and column -1 and the file name, before the file
    // loads into the grid.
    if (FGrid->OnOleDrop)
        FGrid->OnOleDrop(FGrid, -1, -1, name, allow);
    if (!allow)
        return;
    if (csv)
        FGrid->LoadFromCSV(name);
    else
        FGrid->LoadFromXLS(name);
}

void TGridDropTarget::DropCol(TPoint Pt, Integer Col)
{
    TExStringGrid* g = FGrid;
    Integer ACol = -1, ARow = -1;
    g->ScreenToCell(Pt, ACol, ARow);
    // A drop outside any cell targets column ColCount(); moveTo clamps it to the last column.
    if (ACol < 0)
        ACol = g->ColCount();
    g->HideDropArrows(true);
    auto moveTo = [g](Integer From, Integer To) {
        // EnhRowColMove is switched on only for the move, and its earlier value is restored.
        const bool enh = g->EnhRowColMove();
        g->SetEnhRowColMove(true);
        g->MoveColumn(From, std::min(To, g->ColCount() - 1));
        g->SetEnhRowColMove(enh);
    };
    if (g->FOleDragCol != -1) {
        // A column dragged from a list: its list entry is deleted, and its position in ColumnOrder
        // is found and unhidden if hidden. When no entry matches, position 0 is moved.
        if (g->FOleDragList != nullptr && g->FOleDragIndex >= 0 && g->FOleDragIndex < g->FOleDragList->Items()->Count())
            g->FOleDragList->Items()->Delete(g->FOleDragIndex);
        Integer p = 0;
        const TIntList* order = g->ColumnOrder();
        for (Integer i = 0; order != nullptr && i < order->Count(); ++i)
            if (order->Items(i) == g->FOleDragCol) {
                p = i;
                if (g->IsHiddenColumn(p))
                    g->UnHideColumn(p);
                break;
            }
        moveTo(g->RealToDisplCol(p), ACol);
        g->FOleDragCol = -1;
    } else if (g->DragDropSettings()->OleColumnReorder) {
        // A reorder within the grid: Col is the dragged real column, moved only when its displayed
        // position differs from the target.
        ACol = std::min(ACol, g->ColCount() - 1);
        if (g->RealToDisplCol(Col) != ACol)
            moveTo(g->RealToDisplCol(Col), ACol);
    }
    // The handler gets the row, the real source column and the displayed target column.
    if (g->OnOleDropCol)
        g->OnOleDropCol(g, ARow, Col, ACol);
}

// ----------------------------------------------------------- drop source

void TGridDropSource::CurrentEffect(Integer Effect)
{
    // Only copy and move are kept, so an effect such as none leaves the last one reported.
    if (Effect == DROPEFFECT_COPY || Effect == DROPEFFECT_MOVE)
        FLastEffect = Effect;
}

// The picture that follows the mouse is the drag's own (set when the drag
// starts), so that the window system moves it.
void TGridDropSource::QueryDrag() {}

void TGridDropSource::DragFinished()
{
    FGrid->HideDropArrows(true);
}

// ------------------------------------------------------------ drag start

bool TExStringGrid::StartOleDragFromMouse(TShiftState Shift, Integer X, Integer Y)
{
    Integer ACol = -1, ARow = -1;
    MouseToCell(X, Y, ACol, ARow);
    // The button held, as the move reports it (or as the system knows it).
    const bool held = Shift.Contains(ssLeft) || (GetKeyState(VK_LBUTTON) & 0x8000) != 0;

    // A drag starts only after a click on the selection, over a cell, with the left button held, a
    // move of more than 3 pixels from the click, OleDropSource set and no resizing. A click at
    // (100,50) followed by a move to (103,52) starts nothing; a move to (104,50) does.
    if (!FSelectionClick || ACol < 0 || ARow < 0 || !held
        || !(std::abs(Clickposx - X) > 3 || std::abs(Clickposy - Y) > 3) || !FDragDropSettings->OleDropSource
        || GridState() == gsColSizing || FMouseSelectMode == msResize)
        return false;
    // Cleared so that one click starts at most one drag.
    FSelectionClick = false;
    bool allow = true;
    const Integer displCol = ACol;
    // Handlers and Cells get the real column; displCol keeps the displayed one for the picture.
    ACol = RealColIndex(ACol);
    // With OleColumnsOnly, drags start only from fixed rows.
    if (FDragDropSettings->OleColumnsOnly && ARow >= FixedRows())
        allow = false;
    else if (OnOleDrag)
        OnOleDrag(this, ARow, ACol, Cells(ACol, ARow), allow);
    if (!allow) {
        // A refused drag carries on as a mouse selection.
        if (FGridState == gsNormal)
            FGridState = gsSelecting;
        return false;
    }
    TGridDropSource source(this);
    if (OnOleDragStart)
        OnOleDragStart(this, ARow, ACol);
    StartBlockFocus();

    // The picture of the dragged cells.
    if (FDragDropSettings->ShowCells) {
        TGridRect r = Selection();
        // A header drag with OleColumnDragDrop pictures that column from row 0 down to row
        // min(RowCount() - 1, VisibleRowCount()).
        if (ARow < FixedRows() && FDragDropSettings->OleColumnDragDrop)
            r = TGridRect{displCol, 0, displCol, std::min(RowCount() - 1, VisibleRowCount())};
        // The picture is clipped to the visible cells; when none are left, the drag has no
        // picture.
        r.Left = std::max(LeftCol(), r.Left);
        r.Right = std::min(r.Right, LeftCol() + VisibleColCount() - 1);
        r.Top = std::max(TopRow(), r.Top);
        r.Bottom = std::min(r.Bottom, TopRow() + VisibleRowCount() - 1);
        if (r.Left <= r.Right && r.Top <= r.Bottom) {
            // The cells as the grid shows them.
            const TRect a = CellRect(r.Left, r.Top), b = CellRect(r.Right, r.Bottom);
            const QImage picture = WindowPicture(this, TRect(a.Left, a.Top, b.Right, b.Bottom));
            // The hotspot is the mouse position relative to the picture's top-left corner, so the
            // picture keeps its place under the cursor. A mouse at (120,40) over a corner at
            // (100,20) gives (20,20).
            const TPoint cp = ClientToScreen(TPoint(X, Y));
            const TPoint org = ClientToScreen(TPoint(a.Left, a.Top));
            if (!picture.isNull())
                SetNextDragPicture(picture, TPoint(cp.X - org.X, cp.Y - org.Y));
        }
    }

    Integer effect = 0;
    // OleCopyAlways offers only copy; otherwise copy or move.
    const Integer ok = FDragDropSettings->OleCopyAlways ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // A column drag returns at once, so the cell removal below never runs for it. OnOleDragStop
    // fires unless the drag was cancelled.
    if (ARow < FixedRows() && ACol >= 0 && FDragDropSettings->OleColumnDragDrop) {
        const HRESULT res = StartOleColumnDrag(&source, ACol, ok, effect);
        if (res != DRAGDROP_S_CANCEL && OnOleDragStop)
            OnOleDragStop(this, effect);
        HideDropArrows(true);
        return true;
    }
    // Recorded so that a drop on this same grid can shift it (see OleDropText) and a move removes
    // the right cells.
    FDropSelection = Selection();
    std::unique_ptr<TMemoryStream> cells;
    // The binary copy of the cells goes with the drag only when AllowFmtClipboard allows it.
    if (FNavigation->AllowFmtClipboard()) {
        cells = std::make_unique<TMemoryStream>();
        SaveRectToBinStream(TRect(FDropSelection.Left, FDropSelection.Top, FDropSelection.Right, FDropSelection.Bottom),
                            cells.get());
    }
    const HRESULT res = StartOleTextDrag(&source, SelectedText(), Cells(ACol, ARow), effect, ok, cells.get());
    if (res != DRAGDROP_S_CANCEL) {
        // After a move, OleRemoveRows with row select removes the dragged rows: the disjunct
        // selected rows or the block. Without it, the selection or the rectangle is cleared.
        if (!FDragDropSettings->OleCopyAlways && effect == DROPEFFECT_MOVE) {
            if (FDragDropSettings->OleRemoveRows && (Options() & goRowSelect) != 0) {
                if (FMouseActions->DisjunctRowSelect())
                    RemoveSelectedRows();
                else
                    DoRemoveRows(FDropSelection.Top, FDropSelection.Bottom - FDropSelection.Top + 1);
            } else if (FMouseActions->DisjunctRowSelect()) {
                ClearSelection();
            } else {
                ClearRect(FDropSelection.Left, FDropSelection.Top, FDropSelection.Right, FDropSelection.Bottom);
            }
        }
        if (OnOleDragStop)
            OnOleDragStop(this, effect);
    }
    // Reset to -1 so that later drops from elsewhere shift nothing.
    FDropSelection = TGridRect{-1, -1, -1, -1};
    return true;
}
