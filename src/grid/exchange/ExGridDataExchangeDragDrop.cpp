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

// The grid's helpers that only this source uses.
struct TExStringGrid::TOleSteps {
    // The cells of the drop target's pasted range selected.
    static void OleDropText(TExStringGrid& G, TPoint Pt, const QString& S);
    // Hides the left and down arrows; the up arrow is hidden only when All is set.
    static void HideDropArrows(TExStringGrid& G, bool All);
};

Integer GridStreamID(const TExStringGrid* Grid);

// ------------------------------------------------------------ settings

void TDragDropSettings::Assign(const TPersistent* Source)
{
    // Copies the settings only from another TDragDropSettings; itself or any other type is
    // ignored. FOleDropTarget is assigned directly, so the window's registration does not change
    // here.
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

// The flag is always stored; nothing is registered at design time or without a grid. Registration
// happens at most once and only once the window handle exists, and it reuses the one
// TGridDropTarget. The callback copies the accept settings into the target on each event, so later
// changes to OleAcceptText and the others apply without registering again.
void TDragDropSettings::SetOleDropTarget(bool Value)
{
    FOleDropTarget = Value;
    if (FGrid == nullptr || FGrid->IsDesigning())
        return;
    if (Value) {
        // Registered when the window exists (CreateWnd registers it then).
        if (FGrid->FOleDropTargetAssigned || !FGrid->HandleAllocated())
            return;
        if (!FGrid->FOleDropTarget)
            FGrid->FOleDropTarget = std::make_unique<TGridDropTarget>(FGrid);
        TGridDropTarget* target = FGrid->FOleDropTarget.get();
        TDragDropSettings* self = this;
        FGrid->FOleDropTargetAssigned = RegisterDragDrop(FGrid->Handle(), [target, self](QEvent* Event, TPoint Origin) {
            target->SetAcceptText(self->OleAcceptText);
            target->SetAcceptFiles(self->OleAcceptFiles);
            target->SetAcceptURLs(self->OleAcceptURLs);
            target->SetAcceptCols(self->OleColumnDragDrop);
            return DispatchDragEvent(target, Event, Origin);
        });
    } else if (FGrid->FOleDropTargetAssigned) {
        RevokeDragDrop(FGrid->Handle());
        FGrid->FOleDropTargetAssigned = false;
    }
}

void TDragDropSettings::SetOleDropRTF(bool Value)
{
    FOleDropRTF = Value;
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

// Owns its delays and margins for its whole life; Assign copies into them rather than replacing
// them.
TDragScrollOptions::TDragScrollOptions()
    : FDelays(std::make_unique<TDragScrollDelays>()), FMargins(std::make_unique<TDragScrollMargins>())
{
}

TDragScrollOptions::~TDragScrollOptions() = default;

void TDragScrollOptions::Assign(const TPersistent* Source)
{
    if (const auto* s = dynamic_cast<const TDragScrollOptions*>(Source)) {
        FMargins->Assign(s->FMargins.get());
        FDelays->Assign(s->FDelays.get());
        Active = s->Active;
    }
}

// Records a column dragged from a list box for DropCol. DropCol removes the list item and moves
// that column; an FOleDragCol of -1 means none is pending.
void TExGridDataExchange::OleColumnDragStart(Integer ACol, Integer AIndex, TListBox* AList)
{
    TExStringGrid& G = Grid();
    G.FOleDragCol = ACol;
    G.FOleDragIndex = AIndex;
    G.FOleDragList = AList;
}

void TExStringGrid::TOleSteps::HideDropArrows(TExStringGrid& G, bool All)
{
    for (TArrowWindow* a : {G.ArwL, G.ArwD})
        if (a != nullptr)
            a->SetVisible(false);
    if (All && G.ArwU != nullptr)
        G.ArwU->SetVisible(false);
}

// ----------------------------------------------------------- drop target

namespace {

// Places an arrow child of the grid at a point of the grid's client area
// (kept inside it) and shows it.
void ShowArrow(TArrowWindow* A, TPoint P)
{
    // A null arrow is ignored. The arrow is 10×10, and only its left and top are kept from going
    // negative.
    if (A == nullptr)
        return;
    A->SetBounds(std::max(0, P.X), std::max(0, P.Y), 10, 10);
    A->SetVisible(true);
    A->BringToFront();
}

// The cell under a screen point and, for drops on the space below the last
// row with OleEntireRows and OleAppendRows, the last row with AtEnd.
void DropCell(TExStringGrid* G, TPoint Pt, bool IsColumn, Integer& ACol, Integer& ARow, bool& AtEnd)
{
    // Example: a point below the last row gives ARow < 0 from ScreenToCell. If its client Y is at
    // or below the bottom of the last row's rectangle, the drop goes to the last row at the first
    // non-fixed column, with AtEnd set.
    G->ScreenToCell(Pt, ACol, ARow);
    AtEnd = false;
    const TDragDropSettings* s = G->DragDropSettings();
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
    // If the rows read have an empty last row after at least one other, that row is not counted:
    // three rows whose last is empty give 2. The result is never below 1.
    const std::vector<TClipRow> rows = ClipTextRows(S);
    const Integer n = Integer(rows.size()) - (rows.size() > 1 && rows.back().Empty ? 1 : 0);
    return std::max(n, 1);
}

} // namespace

// Checks whether the point can take the drop and shows the arrows. Rows scroll up over row 0 (or
// within 8 pixels of the top with no fixed rows) and down over the row just past the visible ones.
// Columns scroll only while FTimerTicks is even, and this call makes it odd.
void TGridDropTarget::DragMouseMove(TPoint Pt, bool& Allow, TDropFormats DropFormats)
{
    TExStringGrid* g = FGrid;
    const bool isCol = DropFormats.Contains(dfCol);
    Integer ACol = -1, ARow = -1;
    bool atEnd = false;
    DropCell(g, Pt, isCol, ACol, ARow, atEnd);
    const TPoint cp = g->ScreenToClient(Pt);
    Allow = ACol >= 0 && ARow >= 0;

    if (Allow && !isCol) {
        if ((ARow == 0 && g->TopRow() > g->FixedRows()) || (cp.Y < 8 && g->FixedRows() == 0 && g->TopRow() > 0))
            g->SetTopRow(g->TopRow() - 1);
        else if (ARow == g->TopRow() + g->VisibleRowCount() && g->TopRow() + g->VisibleRowCount() < g->RowCount())
            g->SetTopRow(g->TopRow() + 1);
        if (g->FTimerTicks % 2 == 0) {
            ++g->FTimerTicks;
            if (ACol == 0 && g->LeftCol() > g->FixedCols())
                g->SetLeftCol(g->LeftCol() - 1);
            else if (ACol == g->LeftCol() + g->VisibleColCount() && g->LeftCol() + g->VisibleColCount() < g->ColCount())
                g->SetLeftCol(g->LeftCol() + 1);
        }
    }
    // Text may not land on fixed rows unless the grid's only row is the always-fixed one. A column
    // may land on a header cell right of the fixed columns, or right of the last column, which
    // becomes place ColCount.
    if (!isCol) {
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
        Allow = ARow < g->FixedRows() && ACol >= g->FixedCols();
    }
    // Files and cell blocks are allowed anywhere before OnOleDragOver decides; afterwards a cell
    // is still required, except for files.
    Allow = Allow || DropFormats.Contains(dfFile) || DropFormats.Contains(dfGridCells);
    if (g->OnOleDragOver)
        g->OnOleDragOver(g, ARow, ACol, Allow);
    Allow = Allow && ((ACol >= 0 && ARow >= 0) || DropFormats.Contains(dfFile));

    // A column drop shows a down arrow above and an up arrow below the left edge of the target
    // column, or the last column's right edge when appending.
    if (Allow && isCol) {
        TRect r = ACol < g->ColCount() ? g->CellRect(ACol, ARow) : g->CellRect(g->ColCount() - 1, 0);
        if (ACol >= g->ColCount())
            r.Left = r.Right;
        ShowArrow(g->Arrow(arrDown), TPoint(r.Left - 5, r.Top - 8 + 8));
        ShowArrow(g->Arrow(arrUp), TPoint(r.Left - 5, r.Bottom));
    } else if (Allow && ACol >= 0 && ARow >= 0) {
        // A drop on the always-fixed top row goes to row 1 instead. For AtEnd, the arrow drops one
        // row height to mark the place after the last row.
        if (ARow == 0 && g->FixedRowAlways()) {
            ++ARow;
            atEnd = false;
        }
        TRect r = g->CellRect(g->DragDropSettings()->OleEntireRows ? g->FixedCols() : ACol, ARow);
        if (atEnd)
            r.Top += g->RowHeights(ARow);
        ShowArrow(g->Arrow(arrLeft), TPoint(r.Left - 10, r.Top));
    } else {
        TExStringGrid::TOleSteps::HideDropArrows(*g, true);
    }
}

void TGridDropTarget::DragMouseLeave()
{
    TExStringGrid::TOleSteps::HideDropArrows(*FGrid, true);
}

void TGridDropTarget::DropText(TPoint Pt, const QString& S)
{
    TExStringGrid::TOleSteps::OleDropText(*FGrid, Pt, S);
}

// Finds the drop cell, sizes the text (at least one column, rows from TextRowCount) and lets
// OnOleDrop refuse it. If the text is accepted, it makes room when OleInsertRows is set, pastes,
// and selects the pasted block. For example, 3 rows by 2 columns dropped at column 2, row 5 select
// columns 2–3 and rows 5–7, clipped to the grid.
void TExStringGrid::TOleSteps::OleDropText(TExStringGrid& G, TPoint Pt, const QString& S)
{
    Integer ACol = -1, ARow = -1;
    bool atEnd = false;
    DropCell(&G, Pt, false, ACol, ARow, atEnd);
    TPoint extent;
    GetClipTextExtent(S, extent);
    const Integer C = std::max(1, extent.X), R = TextRowCount(S);
    const bool rowSelect = (G.Options() & goRowSelect) != 0;
    if (rowSelect)
        ACol = G.FDragDropSettings->OleEntireRows ? 0 : G.FixedCols();
    bool allow = true;
    if (G.OnOleDrop)
        G.OnOleDrop(&G, ARow, ACol, S, allow);
    TGridRect pasted = G.Selection();
    if (allow && ACol >= 0 && ARow >= 0) {
        // When the drag's own source block lies at or below the drop row and rows are removed on
        // move, it is shifted down by the inserted rows, so that the later removal hits the
        // original cells.
        if (G.FDropSelection.Left >= 0 && G.FDropSelection.Top >= ARow && G.FDragDropSettings->OleRemoveRows) {
            G.FDropSelection.Top += R;
            G.FDropSelection.Bottom += R;
        }
        if (ARow == 0 && G.FixedRowAlways() && G.RowCount() == 1)
            ++ARow;
        if (G.FDragDropSettings->OleInsertRows) {
            // The rows the drop makes room for and the cells the paste then
            // writes, checked before the grid changes.
            RequireGridExtent(G, std::max<Int64>(G.ColCount(), Int64(ACol) + C), Int64(G.RowCount()) + R + 1,
                              QStringLiteral("The dropped text"));
            const Integer top = G.TopRow();
            if (atEnd) {
                G.SetRowCount(G.RowCount() + R);
                ++ARow;
            } else {
                G.InsertRows(ARow, R);
            }
            // Keeps the view where it was, one row further down when it was past the fixed rows,
            // never past the last row.
            G.SetTopRow(top > G.FixedRows() ? std::min(top + 1, G.RowCount() - 1) : top);
        } else if (atEnd) {
            ++ARow;
        }
        Integer rowsPasted = 0, colsPasted = 0;
        G.PasteTextAt(ACol, ARow, rowsPasted, colsPasted, S);
        ACol = std::max(ACol, G.FixedCols());
        pasted.Left = ACol;
        pasted.Right = std::min(G.ColCount() - 1, rowSelect ? ACol + C - G.FixedCols() : ACol + C - 1);
        pasted.Top = ARow;
        pasted.Bottom = std::min(G.RowCount() - 1, ARow + R - 1);
        G.SetSelection(pasted);
    }
    TOleSteps::HideDropArrows(G, false);
    // Reports the pasted block, or the unchanged selection when the drop was refused or off the
    // cells.
    if (G.OnOleDropped)
        G.OnOleDropped(&G, pasted);
}

// Rewinds the dropped cell block and loads it with its top-left at the cell under the point;
// nothing is loaded off the cells.
void TGridDropTarget::DropStream(TPoint Pt, std::unique_ptr<TMemoryStream> Stream)
{
    Stream->SetPosition(0);
    Integer ACol = -1, ARow = -1;
    FGrid->ScreenToCell(Pt, ACol, ARow);
    if (ACol >= 0 && ARow >= 0)
        FGrid->LoadAtPointFromBinStream(TPoint(ACol, ARow), Stream.get());
    TExStringGrid::TOleSteps::HideDropArrows(*FGrid, false);
    if (FGrid->OnOleDropped)
        FGrid->OnOleDropped(FGrid, FGrid->Selection());
}

// The whole rich text goes into the single cell under the point unless OnOleDrop refuses it.
void TGridDropTarget::DropRTF(TPoint Pt, const QString& S)
{
    Integer ACol = -1, ARow = -1;
    FGrid->ScreenToCell(Pt, ACol, ARow);
    bool allow = true;
    if (FGrid->OnOleDrop)
        FGrid->OnOleDrop(FGrid, ARow, ACol, S, allow);
    if (allow && ACol >= 0 && ARow >= 0)
        FGrid->SetCells(FGrid->RealColIndex(ACol), ARow, S);
    TExStringGrid::TOleSteps::HideDropArrows(*FGrid, false);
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
    TExStringGrid::TOleSteps::HideDropArrows(*FGrid, false);
}

// Only a drop of exactly one file is handled. The type test is a case-insensitive substring match
// anywhere in the name, so ".XLSX" counts as XLS. OnOleDropFile and then OnOleDrop (with row and
// column -1) may each refuse the file before the whole file is loaded.
void TGridDropTarget::DropFiles(TPoint Pt, TStringList* Files)
{
    TExStringGrid::TOleSteps::HideDropArrows(*FGrid, false);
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
    const bool csv = upper.contains(QLatin1String(".CSV"));
    const bool xls = !csv && upper.contains(QLatin1String(".XLS"));
    if (!csv && !xls)
        return;
    if (FGrid->OnOleDrop)
        FGrid->OnOleDrop(FGrid, -1, -1, name, allow);
    if (!allow)
        return;
    if (csv)
        FGrid->LoadFromCSV(name);
    else
        FGrid->LoadFromXLS(name);
}

// A point off the cells moves the column to the end. moveTo turns EnhRowColMove on only for the
// move and caps the target at the last column. A column from a list box leaves that list, is
// unhidden if needed and moved to its place; otherwise, a grid column is reordered only when
// OleColumnReorder is set and its place changes.
void TGridDropTarget::DropCol(TPoint Pt, Integer Col)
{
    TExStringGrid* g = FGrid;
    Integer ACol = -1, ARow = -1;
    g->ScreenToCell(Pt, ACol, ARow);
    if (ACol < 0)
        ACol = g->ColCount();
    TExStringGrid::TOleSteps::HideDropArrows(*g, true);
    auto moveTo = [g](Integer From, Integer To) {
        const bool enh = g->EnhRowColMove();
        g->SetEnhRowColMove(true);
        g->MoveColumn(From, std::min(To, g->ColCount() - 1));
        g->SetEnhRowColMove(enh);
    };
    if (g->FOleDragCol != -1) {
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
        ACol = std::min(ACol, g->ColCount() - 1);
        if (g->RealToDisplCol(Col) != ACol)
            moveTo(g->RealToDisplCol(Col), ACol);
    }
    if (g->OnOleDropCol)
        g->OnOleDropCol(g, ARow, Col, ACol);
}

// ----------------------------------------------------------- drop source

void TGridDropSource::CurrentEffect(Integer Effect)
{
    // Only copy and move are remembered; any other effect leaves the last one in place.
    if (Effect == DROPEFFECT_COPY || Effect == DROPEFFECT_MOVE)
        FLastEffect = Effect;
}

// The picture that follows the mouse is the drag's own (set when the drag
// starts), so that the window system moves it.
void TGridDropSource::QueryDrag() {}

void TGridDropSource::DragFinished()
{
    TExStringGrid::TOleSteps::HideDropArrows(*FGrid, true);
}

// ------------------------------------------------------------ drag start

bool TExGridDataExchange::StartOleDragFromMouse(TShiftState Shift, Integer X, Integer Y)
{
    TExStringGrid& G = Grid();
    Integer ACol = -1, ARow = -1;
    G.MouseToCell(X, Y, ACol, ARow);
    // The button held, as the move reports it (or as the system knows it).
    const bool held = Shift.Contains(ssLeft) || (GetKeyState(VK_LBUTTON) & 0x8000) != 0;

    // A drag starts only from a selection click on a cell, with the button still held, after
    // moving more than 3 pixels on either axis: a click at (100,50) moved to (102,54) starts one.
    // No drag starts while sizing columns or resizing.
    if (!G.FSelectionClick || ACol < 0 || ARow < 0 || !held
        || !(std::abs(G.Clickposx - X) > 3 || std::abs(G.Clickposy - Y) > 3) || !G.FDragDropSettings->OleDropSource
        || G.GridState() == gsColSizing || G.FMouseSelectMode == msResize)
        return false;
    // Cleared so that one press starts at most one drag.
    G.FSelectionClick = false;
    bool allow = true;
    const Integer displCol = ACol;
    ACol = G.RealColIndex(ACol);
    if (G.FDragDropSettings->OleColumnsOnly && ARow >= G.FixedRows())
        allow = false;
    else if (G.OnOleDrag)
        G.OnOleDrag(&G, ARow, ACol, G.Cells(ACol, ARow), allow);
    // When refused, the press goes on as an ordinary mouse selection.
    if (!allow) {
        if (G.FGridState == gsNormal)
            G.FGridState = gsSelecting;
        return false;
    }
    TGridDropSource source(&G);
    if (G.OnOleDragStart)
        G.OnOleDragStart(&G, ARow, ACol);
    G.StartBlockFocus();

    // The picture of the dragged cells.
    if (G.FDragDropSettings->ShowCells) {
        // The picture covers the selection (or the dragged header column's top rows), clipped to
        // the visible cells; the mouse keeps its offset from the top-left cell.
        TGridRect r = G.Selection();
        if (ARow < G.FixedRows() && G.FDragDropSettings->OleColumnDragDrop)
            r = TGridRect{displCol, 0, displCol, std::min(G.RowCount() - 1, G.VisibleRowCount())};
        r.Left = std::max(G.LeftCol(), r.Left);
        r.Right = std::min(r.Right, G.LeftCol() + G.VisibleColCount() - 1);
        r.Top = std::max(G.TopRow(), r.Top);
        r.Bottom = std::min(r.Bottom, G.TopRow() + G.VisibleRowCount() - 1);
        if (r.Left <= r.Right && r.Top <= r.Bottom) {
            // The cells as the grid shows them.
            const TRect a = G.CellRect(r.Left, r.Top), b = G.CellRect(r.Right, r.Bottom);
            const QImage picture = WindowPicture(&G, TRect(a.Left, a.Top, b.Right, b.Bottom));
            const TPoint cp = G.ClientToScreen(TPoint(X, Y));
            const TPoint org = G.ClientToScreen(TPoint(a.Left, a.Top));
            if (!picture.isNull())
                SetNextDragPicture(picture, TPoint(cp.X - org.X, cp.Y - org.Y));
        }
    }

    Integer effect = 0;
    // With OleCopyAlways only copy is offered, so a drop can never remove the source.
    const Integer ok = G.FDragDropSettings->OleCopyAlways ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // A drag from a header row with column drag on is a column drag and ends here, whatever its
    // result.
    if (ARow < G.FixedRows() && ACol >= 0 && G.FDragDropSettings->OleColumnDragDrop) {
        const HRESULT res = StartOleColumnDrag(&source, ACol, ok, effect);
        if (res != DRAGDROP_S_CANCEL && G.OnOleDragStop)
            G.OnOleDragStop(&G, effect);
        TExStringGrid::TOleSteps::HideDropArrows(G, true);
        return true;
    }
    // Holds the source block for the drag; OleDropText shifts it when rows are inserted above it
    // in this grid, and it is reset to -1 afterwards.
    G.FDropSelection = G.Selection();
    std::unique_ptr<TMemoryStream> cells;
    const TGridRect& d = G.FDropSelection;
    if (G.FNavigation->AllowFmtClipboard() && CellBlockFits(d.Left, d.Top, d.Right, d.Bottom)) {
        cells = std::make_unique<TMemoryStream>();
        SaveRectToBinStream(TRect(d.Left, d.Top, d.Right, d.Bottom), cells.get());
    }
    const HRESULT res = StartOleTextDrag(&source, SelectedText(), G.Cells(ACol, ARow), effect, ok, cells.get());
    if (res != DRAGDROP_S_CANCEL) {
        // A move removes the source: whole rows under row selection with OleRemoveRows, the
        // disjunct selection cleared, or otherwise the block's cells cleared.
        if (!G.FDragDropSettings->OleCopyAlways && effect == DROPEFFECT_MOVE) {
            if (G.FDragDropSettings->OleRemoveRows && (G.Options() & goRowSelect) != 0) {
                if (G.FMouseActions->DisjunctRowSelect())
                    G.RemoveSelectedRows();
                else
                    G.DoRemoveRows(G.FDropSelection.Top, G.FDropSelection.Bottom - G.FDropSelection.Top + 1);
            } else if (G.FMouseActions->DisjunctRowSelect()) {
                G.ClearSelection();
            } else {
                G.ClearRect(G.FDropSelection.Left, G.FDropSelection.Top, G.FDropSelection.Right,
                            G.FDropSelection.Bottom);
            }
        }
        if (G.OnOleDragStop)
            G.OnOleDragStop(&G, effect);
    }
    G.FDropSelection = TGridRect{-1, -1, -1, -1};
    return true;
}
