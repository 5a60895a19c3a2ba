// TExStringGrid: repaint and resize, the integral-height rule, which scroll
// bars show, the scroll-bar styles and the thin scroll controls, the ranges
// that saving covers, the used cells, two hit tests, the setters of the
// appearance properties, the footer row and its calculations, and the search
// bar made and laid out from the SearchFooter settings.

#include "grid/ExGrid.h"
#include "grid/features/ExGridPanels.h"

#include <QSet>
#include <cmath>

#include "grid/EsgHTMLE.h"
#include "grid/ExCheckBox.h"
#include "grid/ExGridButton.h"
#include "grid/ExSearchFooter.h"
#include "grid/ExUtil.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/Text.h"

// Both casts assume that this object is a TExStringGrid; every method below reaches the grid's
// fields and properties through them.
TExStringGrid& TExGridSizing::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridSizing::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Passing -1 for ACol calculates every column of the footer row; any other value calculates only
// that one column.
void TExGridSizing::CalcFooter(Integer ACol) { DoCalcFooter(ACol); }

void TExGridSizing::F2KeyPressed() {}

// Returns the inclusive bounding box of the non-empty cells, or {0, 0, 0, 0} when every cell is
// empty.
TRect TExGridSizing::UsedCells() { return GetUsedCells(); }

// Returns the next row count without changing RowCount: with 10 rows it returns 11.
Integer TExGridSizing::IncRowCount() { return Grid().RowCount() + 1; }

// Unlike SetXYOffset, this stores the offset without asking for a repaint.
void TExGridSizing::UpdateXYOffset(Integer X, Integer Y) { Grid().FXYOffset = {X, Y}; }

void TExStringGrid::Invalidate()
{
    // The cell selection switches goEditing by itself; the repaint that the
    // option change asks for is skipped once.
    if (FEditChange) {
        // The flag is cleared before returning, so only one call is swallowed and the next
        // Invalidate repaints normally.
        FEditChange = false;
        return;
    }
    // The footer panel is repainted only after loading has finished, and only when both the panel
    // and a visible floating footer exist.
    TBaseGrid::Invalidate();
    // The footer strip shows cells too.
    if (!HasState(csLoading) && FFooterPanel != nullptr && FFloatingFooter != nullptr && FFloatingFooter->Visible())
        FFooterPanel->Invalidate();
}

void TExStringGrid::Resize()
{
    // The columns are fitted to the new width before the base class resizes the grid and before
    // OnResize runs.
    SynchColumnsWithWidth();
    TBaseGrid::Resize();
    if (OnResize)
        OnResize(this);
    // A gradient background is spread over the whole client area, so a size change repaints
    // everything. This happens only when the gradient has a second colour.
    if ((FBackGround->Display == bdGradientHorz || FBackGround->Display == bdGradientVert)
        && FBackGround->ColorTo != clNone)
        Invalidate();
    // Force is false here, so a resize can show a bar that is now needed but never hides one.
    UpdateScrollBars(false);
    if (IsDesigning())
        Invalidate();
}

void TExStringGrid::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // The height is snapped to whole rows. This is skipped during updates, and skipped when
    // DefaultRowHeight is 0, which would divide by zero. For example, with row height 20, bsSingle
    // (b=2), all columns fitting (h=0) and AHeight 107: 20*((107-0-2)/20)=100, plus 4, gives 104.
    // With a 17-pixel horizontal bar it gives 17+20*4+4=101.
    if (IntegralHeight() && FUpdateCount == 0 && DefaultRowHeight() > 0) {
        const Integer h = VisibleColCount() + FixedCols() < ColCount() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
        const Integer b = BorderStyle() == bsSingle ? 2 : 0;
        AHeight = h + DefaultRowHeight() * ((AHeight - h - b) / DefaultRowHeight()) + 2 * b;
    }
    TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TExStringGrid::SetBorderColor(TColor Value)
{
    // Setting the same colour again causes no repaint.
    if (FBorderColor == Value)
        return;
    FBorderColor = Value;
    Invalidate();
    // The border is drawn by PaintWindowFrame, so the frame needs its own invalidation besides the
    // client area.
    InvalidateFrame();
}

void TExStringGrid::PaintWindowFrame(TCanvas* ACanvas)
{
    // While updates are pending the frame is left unpainted.
    if (FUpdateCount == 0)
        PaintBorder(ACanvas);
}

void TExGridSizing::PaintBorder(TCanvas* ACanvas)
{
    TExStringGrid& G = Grid();
    // Only these looks get the coloured border; every other look leaves the frame as the base grid
    // draws it.
    switch (G.FLook) {
    case glSoft: case glKavro: case glXP: case glListView: case glVista: case glWin7: case glOffice2007: break;
    default: return;
    }
    if (G.BorderStyle() == bsNone || G.FBorderColor == clNone || G.Flat())
        return;
    const Integer W = G.Width(), H = G.Height();
    TPen* pen = ACanvas->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(G.FBorderColor);
    // Each call draws the left edge upward from (L, Start), then the top, the right and the bottom
    // edges, ending at the left side again.
    auto path = [ACanvas](Integer L, Integer T, Integer R, Integer B, Integer Start) {
        ACanvas->MoveTo(L, Start);
        ACanvas->LineTo(L, T);
        ACanvas->LineTo(R, T);
        ACanvas->LineTo(R, B);
        ACanvas->LineTo(L, B);
    };
    if (G.FitCellsInGrid()) {
        // The inner rectangle, one pixel in, is drawn in the border colour.
        path(1, 1, W - 2, H - 2, H);
        // The outer pixel takes the parent's colour: the grid looks framed
        // by one line only.
        if (auto* parent = dynamic_cast<TWinControl*>(G.Parent())) {
            pen->SetColor(parent->Color());
            path(0, 0, W - 1, H - 1, H);
        }
    } else if (G.FIsComCtl6) {
        // With the ComCtl6 flag, a single rectangle is drawn on the outermost pixels.
        path(0, 0, W - 1, H - 1, H - 1);
    }
}

void TExGridSizing::UpdateScrollBars(bool Force)
{
    TExStringGrid& G = Grid();
    // A direction fits when its visible plus fixed lines cover the count: 10 visible rows plus 1
    // fixed row fit a grid of 11 rows.
    const bool rowsFit = G.VisibleRowCount() + G.FixedRows() >= G.RowCount();
    const bool colsFit = G.VisibleColCount() + G.FixedCols() >= G.ColCount();
    const TScrollBarAlways always = G.ScrollBarAlways();
    // In always mode, a bar that is not needed stays visible but disabled, and only in the
    // direction the mode names. saVert keeps the vertical bar and hides the horizontal one.
    if (always != saNone) {
        if (rowsFit) {
            G.FVertBarVisible = always == saVert || always == saBoth;
            G.FVertBarEnabled = false;
        } else {
            G.FVertBarVisible = true;
            G.FVertBarEnabled = true;
        }
        if (colsFit) {
            G.FHorzBarVisible = always == saHorz || always == saBoth;
            G.FHorzBarEnabled = false;
        } else {
            G.FHorzBarVisible = true;
            G.FHorzBarEnabled = true;
        }
    } else {
        // Without always mode, an overflowing direction shows an enabled bar. A fitting direction
        // hides its bar only when Force is set, and its Enabled flag is left as it was.
        if (!rowsFit) {
            G.FVertBarVisible = true;
            G.FVertBarEnabled = true;
        } else if (Force) {
            G.FVertBarVisible = false;
        }
        if (!colsFit) {
            G.FHorzBarVisible = true;
            G.FHorzBarEnabled = true;
        } else if (Force) {
            G.FHorzBarVisible = false;
        }
    }
}

void TExGridSizing::SetScrollBarAlways(TScrollBarAlways Value)
{
    TExStringGrid& G = Grid();
    G.FScrollBarAlways = Value;
    // Force is true so that a bar no longer kept by the new mode is hidden at once.
    UpdateScrollBars(true);
}

void TExGridSizing::SetScrollType(TScrollType Value)
{
    TExStringGrid& G = Grid();
    // Flat and Encarta bars are a facility of one platform; here they draw
    // the platform's scroll bars. Metro draws the grid's own thin ones.
    if (G.FScrollType == Value)
        return;
    G.FScrollType = Value;
    // Without a window handle, only the value is stored.
    if (!G.HandleAllocated())
        return;
    if (Value == ssMetro) {
        CreateScrollControls();
        // Metro turns the native bars off and uses the two thin controls instead.
        G.SetScrollBars(ssNone);
        // The thin controls take the edges the bars gave back.
        G.Realign();
    } else if (G.vscrlctrl != nullptr || G.hscrlctrl != nullptr) {
        // Leaving Metro frees the thin controls only if one exists, and then restores both native
        // bars.
        G.FreeScrollControls();
        G.SetScrollBars(ssBoth);
    }
}

void TExGridSizing::SetScrollProportional(bool Value)
{
    TExStringGrid& G = Grid();
    G.FScrollProportional = Value;
    // Turning the option off stores the flag only; the scroll state is not recalculated.
    if (Value) {
        G.UpdateProportionalVScroll();
        G.UpdateProportionalHScroll();
    }
}

void TExGridSizing::CreateScrollControls()
{
    TExStringGrid& G = Grid();
    // Each thin control is made only when absent, so repeated calls add nothing. Each is parented
    // to the grid, 6 pixels thick and docked right or bottom.
    if (G.vscrlctrl == nullptr) {
        G.vscrlctrl = new TScrollControl(&G);
        G.vscrlctrl->SetDirection(sdVertical);
        G.vscrlctrl->SetDoubleBuffered(true);
        G.vscrlctrl->SetParent(&G);
        G.vscrlctrl->SetWidth(6);
        G.vscrlctrl->SetAlign(alRight);
        G.vscrlctrl->SetVisible(true);
    }
    if (G.hscrlctrl == nullptr) {
        G.hscrlctrl = new TScrollControl(&G);
        G.hscrlctrl->SetDirection(sdHorizontal);
        G.hscrlctrl->SetDoubleBuffered(true);
        G.hscrlctrl->SetParent(&G);
        G.hscrlctrl->SetHeight(6);
        G.hscrlctrl->SetAlign(alBottom);
        G.hscrlctrl->SetVisible(true);
    }
}

// ------------------------------------------------------------ save ranges

Integer TExGridSizing::SaveStartCol() const
{
    const TExStringGrid& G = Grid();
    // Either flag includes the fixed columns. For example, with 10 columns, 1 fixed column and 2
    // fixed right columns, the range is 1..7 with a count of 7; with a flag set it is 0..9 with a
    // count of 10.
    return G.SaveFixedCells() || G.SaveFixedCols() ? 0 : G.FixedCols();
}

Integer TExGridSizing::SaveEndCol() const
{
    const TExStringGrid& G = Grid();
    return G.SaveFixedCells() || G.SaveFixedCols() ? G.ColCount() - 1 : G.ColCount() - G.FixedRightCols() - 1;
}

Integer TExGridSizing::SaveColCount() const
{
    const TExStringGrid& G = Grid();
    return G.SaveFixedCells() || G.SaveFixedCols() ? G.ColCount() : G.ColCount() - G.FixedCols() - G.FixedRightCols();
}

Integer TExGridSizing::SaveStartRow() const
{
    const TExStringGrid& G = Grid();
    return G.SaveFixedCells() || G.SaveFixedRows() ? 0 : G.FixedRows();
}

Integer TExGridSizing::SaveEndRow() const
{
    const TExStringGrid& G = Grid();
    // Footers are counted like fixed rows. With 20 rows, 1 fixed row and 1 fixed footer, the range
    // is 1..18 with a count of 18; with a flag set it is 0..19.
    return G.SaveFixedCells() || G.SaveFixedRows() ? G.RowCount() - 1 : G.RowCount() - G.FixedFooters() - 1;
}

Integer TExGridSizing::SaveRowCount() const
{
    const TExStringGrid& G = Grid();
    return G.SaveFixedCells() || G.SaveFixedRows() ? G.RowCount() : G.RowCount() - G.FixedRows() - G.FixedFooters();
}

TRect TExGridSizing::GetUsedCells()
{
    TExStringGrid& G = Grid();
    Integer left = -1, top = -1, right = -1, bottom = -1;
    // Every cell is scanned, fixed ones too. Left and top use -1 to mean not yet found. For
    // example, filled cells (2,3) and (5,1) give left 2, top 1, right 5, bottom 3.
    for (Integer r = 0; r < G.RowCount(); ++r)
        for (Integer c = 0; c < G.ColCount(); ++c) {
            if (G.Cells(c, r).isEmpty())
                continue;
            left = left < 0 ? c : std::min(left, c);
            top = top < 0 ? r : std::min(top, r);
            right = std::max(right, c);
            bottom = std::max(bottom, r);
        }
    if (left < 0)
        return {0, 0, 0, 0};
    return {left, top, right, bottom};
}

// ------------------------------------------------------------ hit tests

void TExGridSizing::ScreenToCell(TPoint P, Integer& ACol, Integer& ARow) const
{
    const TExStringGrid& G = Grid();
    // P is in screen coordinates; it is converted to client coordinates before the cell lookup.
    const TPoint c = G.ScreenToClient(P);
    G.MouseToCell(c.X, c.Y, ACol, ARow);
}

bool TExGridSizing::IsOnSizingBorder(Integer X, Integer Y) const
{
    const TExStringGrid& G = Grid();
    Integer col = -1, row = -1;
    G.MouseToCell(X, Y, col, row);
    // A point outside every cell is never on a sizing border.
    if (col < 0 || row < 0)
        return false;
    const TRect r = G.CellRect(col, row);
    bool result = false;
    // Rows up to and including index FixedRows test the cell's left and right edges within 4
    // pixels. If the row test further down also applies, its result replaces this one.
    if (row <= G.FixedRows() && (G.Options() & goColSizing) != 0)
        result = std::abs(X - r.Left) < 4 || std::abs(X - r.Right) < 4;
    if (col <= G.FixedCols() && (G.Options() & goRowSizing) != 0)
        result = std::abs(Y - r.Top) < 4 || std::abs(Y - r.Bottom) < 4;
    return result;
}

// ------------------------------------------------------------ appearance setters

void TExGridSizing::SetHighlightColor(TColor Value)
{
    TExStringGrid& G = Grid();
    if (G.FHighlightColor == Value)
        return;
    G.FHighlightColor = Value;
    // Both highlight colours are passed together, so the mini HTML renderer always gets the
    // current pair.
    SetMiniHTMLHighlightColors(G.FHighlightColor, G.FHighLightTextColor);
    G.Invalidate();
}

void TExGridSizing::SetHighlightTextColor(TColor Value)
{
    TExStringGrid& G = Grid();
    if (G.FHighLightTextColor == Value)
        return;
    G.FHighLightTextColor = Value;
    SetMiniHTMLHighlightColors(G.FHighlightColor, G.FHighLightTextColor);
    G.Invalidate();
}

void TExGridSizing::SetXYOffset(const TPoint& Value)
{
    TExStringGrid& G = Grid();
    // There is no equality check, so every call repaints the grid.
    G.FXYOffset = Value;
    G.Invalidate();
}

void TExStringGrid::SetAutoThemeAdapt(bool Value)
{
    if (FAutoThemeAdapt == Value)
        return;
    FAutoThemeAdapt = Value;
    // The search footer follows the setting even when no window exists yet.
    FSearchFooter->SetAutoThemeAdapt(Value);
    if (Value) {
        // The Office theme is applied only when adapting is switched on; switching it off keeps
        // the current colours.
        ApplyOfficeTheme();
        Invalidate();
    }
    // A window of a running program follows the theme's later changes.
    if (IsDesigning() || !HandleAllocated() || HasState(csLoading))
        return;
    TThemeNotifier* notifier = GetThemeNotifier(this);
    if (Value)
        notifier->RegisterWindow(Handle());
    else
        notifier->UnRegisterWindow(Handle());
}

void TExStringGrid::SetSelectionEx(const TGridRect& Value)
{
    SetSelection(Value);
    if (FActiveCellShow) {
        // With the active cell shown, row 0 and column 0 are repainted so that they follow the new
        // selection.
        RepaintRow(0);
        RepaintCol(0);
    }
    // The repainted row is the selection's bottom row.
    if (ActiveRowShow())
        RepaintRow(Value.Bottom);
}

// ------------------------------------------------------------ footer

void TExGridSizing::SetFloatingFooterVisible(bool Value)
{
    TExStringGrid& G = Grid();
    // Only visibility changes here; no footer values are recalculated.
    G.FFloatingFooter->SetVisible(Value);
}

void TExGridSizing::ShowFooterStrip(bool Show, Integer StripHeight)
{
    TExStringGrid& G = Grid();
    // Without a footer panel the call does nothing.
    if (G.FFooterPanel == nullptr)
        return;
    G.FFooterPanel->SetVisible(Show);
    SetFooterStripHeight(StripHeight);
}

void TExGridSizing::SetFooterStripHeight(Integer StripHeight)
{
    TExStringGrid& G = Grid();
    if (G.FFooterPanel == nullptr)
        return;
    // A negative height is clamped to 0, which collapses the strip.
    StripHeight = std::max<Integer>(StripHeight, 0);
    G.FFooterPanel->SetBounds(G.FFooterPanel->Left(), G.FFooterPanel->Top(), G.FFooterPanel->Width(), StripHeight);
    // The bottom reserve is recomputed after the strip height changes.
    G.UpdateBottomReserve();
}

void TExGridSizing::UpdateFooter()
{
    TExStringGrid& G = Grid();
    if (G.FFloatingFooter->Visible() && !G.HasState(csLoading))
        G.FFloatingFooter->Invalidate();
}

// The extremes as the column statistics find them
// (exchange/ExGridDataExchangeStats.cpp).
double ColumnExtreme(TExStringGrid* G, Integer ACol, Integer FromRow, Integer ToRow, bool Min, bool FirstRaises,
                     const std::function<bool(Integer, bool, std::unique_ptr<TIntList>&)>& Counts,
                     const std::function<void(Integer&, Integer&, bool&)>& Range);

void TExGridSizing::DoCalcFooter(Integer ACol)
{
    TExStringGrid& G = Grid();
    // Values are calculated only for a visible footer that has the fixed-last-row style and
    // calculation enabled.
    if (!G.FFloatingFooter->Visible() || G.FFloatingFooter->FooterStyle() != fsFixedLastRow
        || !G.FFloatingFooter->EnableCalculation)
        return;
    const Integer F = G.RowCount() - 1;
    // For example, with 12 rows, 1 fixed row and 3 hidden rows: F=11, from=1, to=13, and COUNT
    // gives 12-1-1+3=13.
    const Integer H = G.FFloatingFooter->CalculateHiddenRows ? G.NumHiddenRows() : 0;
    // The data rows, the hidden ones counted in real rows; never the footer
    // row itself.
    const Integer from = G.FixedRows(), to = G.RowCount() - 2 + H;
    const Integer c1 = ACol == -1 ? 0 : ACol, c2 = ACol == -1 ? G.TotalColCount() - 1 : ACol;
    // FFooterRealRows is true only during a calculation that includes hidden rows. The Reset guard
    // sets it back to false on every exit, an exception included.
    G.FFooterRealRows = H > 0;
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{G.FFooterRealRows};
    for (Integer c = c1; c <= c2; ++c) {
        // Only cells with their own properties are calculated; their CalcType picks the formula.
        if (!G.HasCellProperties(c, F))
            continue;
        switch (G.PropsOf(c, F)->CalcType()) {
        case acSUM: G.SetFloats(c, F, G.ColumnSum(c, from, to)); break;
        case acAVG: G.SetFloats(c, F, G.ColumnAvg(c, from, to)); break;
        // COUNT counts data rows, whether or not their cells are empty.
        case acCOUNT: G.SetInts(c, F, G.RowCount() - G.FixedRows() - 1 + H); break;
        case acMIN:
        case acMAX: {
            // Texts are passed over, the first row's too: a footer does not
            // fail on the data it sums up.
            const bool min = G.PropsOf(c, F)->CalcType() == acMIN;
            // FirstRaises is false. The callbacks give ColumnExtreme the grid's per-row counts and
            // its statistics range.
            G.SetFloats(
                c, F,
                ColumnExtreme(
                    &G, c, from, to, min, false,
                    [&](Integer r, bool real, std::unique_ptr<TIntList>& h) { return G.StatRowCounts(c, r, real, h); },
                    [this](Integer& f, Integer& t, bool& real) { Grid().StatRange(f, t, real); }));
            break;
        }
        case acDISTINCT: G.SetFloats(c, F, G.ColumnDistinct(c, from, to)); break;
        case acSTDDEV:
            // A column with a text has no deviation: the footer shows none.
            try {
                // Only DOzeDidoRivar is caught, and it leaves the cell empty; any other exception
                // from ColumnStdDev goes up to the caller.
                G.SetFloats(c, F, G.ColumnStdDev(c, from, to));
            } catch (const DOzeDidoRivar&) {
                G.SetCells(c, F, QString());
            }
            break;
        case acCUSTOM: {
            // The value starts empty, so without a handler the footer cell is cleared. The grid's
            // OnFooterCalc wins over the footer's OnCalcFooter.
            QString value;
            if (G.OnFooterCalc)
                G.OnFooterCalc(&G, c, value, G.RowCount() - 1 + H);
            else if (G.FFloatingFooter->OnCalcFooter)
                G.FFloatingFooter->OnCalcFooter(&G, c, value, G.RowCount() - 1 + H);
            G.SetCells(c, F, value);
            break;
        }
        default: break;
        }
    }
}

// ------------------------------------------------------------ search bar

TSearchPanel* TExGridSizing::SearchPanel()
{
    TExStringGrid& G = Grid();
    // The panel is made on first use, but not while the grid is being destroyed, so the result can
    // be null. Settings that went stale while no panel existed are applied once it is made.
    if (G.FSearchPanel == nullptr && !G.IsDestroying()) {
        G.MakeSearchPanel();
        if (G.FSearchPanelStale)
            UpdateSearchPanel();
    }
    return G.FSearchPanel;
}

void TExGridSizing::UpdateSearchPanel()
{
    TExStringGrid& G = Grid();
    // Nothing happens while loading or while being destroyed.
    if (G.HasState(csLoading) || G.IsDestroying())
        return;
    TSearchFooter* sf = G.FSearchFooter.get();
    if (G.FSearchPanel == nullptr) {
        // While there is no panel and the bar is hidden, no panel is made. The settings are marked
        // stale, a forced highlight is removed and the bottom reserve is updated.
        if (!sf->Visible()) {
            // Most grids never show the bar: it takes these settings when made.
            G.FSearchPanelStale = true;
            if (sf->AlwaysHighLight())
                G.FooterUnHighlight();
            G.UpdateBottomReserve();
            return;
        }
        G.MakeSearchPanel();
    }
    G.FSearchPanelStale = false;
    TSearchPanel* p = G.FSearchPanel;
    // The highlighting is removed when the highlight button was down on a visible panel but the
    // bar is now hidden, and also whenever AlwaysHighLight is set.
    if ((p->HiliteButton()->Down() && p->Visible() && !sf->Visible()) || sf->AlwaysHighLight())
        G.FooterUnHighlight();
    if (p->HiliteButton()->Down() && !sf->Visible())
        p->HiliteButton()->SetDown(false);
    p->SetColor(sf->Color());
    p->SetColorTo(sf->ColorTo());
    p->SetVisible(sf->Visible());

    p->FindNextCaption = sf->FindNextCaption();
    p->FindPrevCaption = sf->FindPrevCaption();
    p->MatchCaseCaption = sf->MatchCaseCaption();
    p->HighLightCaption = sf->HighLightCaption();
    p->ForwardButton()->SetCaption(sf->FindNextCaption());
    p->BackwardButton()->SetCaption(sf->FindPrevCaption());
    p->MatchCase()->SetCaption(sf->MatchCaseCaption());
    p->HiliteButton()->SetCaption(sf->HighLightCaption());
    p->HintFindNext = sf->HintFindNext();
    p->HintFindPrev = sf->HintFindPrev();
    p->HintClose = sf->HintClose();
    p->HintHighlight = sf->HintHighlight();
    p->SetFont(sf->Font());

    // AutoThemeAdapt overrides the control style and makes the buttons flat. Any style other than
    // the three handled ones leaves the buttons as they are.
    TExGridButton* captioned[] = {p->ForwardButton(), p->BackwardButton(), p->HiliteButton()};
    for (TExGridButton* b : captioned) {
        if (G.AutoThemeAdapt()) {
            b->SetAutoThemeAdapt(true);
            b->SetFlat(true);
            continue;
        }
        switch (G.FControlLook->ControlStyle()) {
        case csFlat:
            b->SetFlat(true);
            break;
        case csWinXP:
        case csTheme:
            b->SetAutoXPStyle(true);
            b->SetFlat(false);
            break;
        case csClassic:
            b->SetAutoXPStyle(false);
            b->SetFlat(false);
            break;
        default:
            break;
        }
    }

    // The close button and the check box get visibility only; the three captioned buttons were
    // styled above.
    p->HiliteButton()->SetVisible(sf->ShowHighLight());
    p->ExitButton()->SetVisible(sf->ShowClose());
    p->MatchCase()->SetVisible(sf->ShowMatchCase());
    p->MatchCase()->SetTransparent(true);
    p->BackwardButton()->SetVisible(sf->ShowFindPrev());
    p->ForwardButton()->SetVisible(sf->ShowFindNext());

    p->ShowHints();

    TExCheckBox* mc = p->MatchCase();
    // A hidden control gets height 0, so PlaceControls gives it no room. Because of this, the
    // heights must be set before PlaceControls runs.
    auto height = [](TControl* C, Integer H) { C->SetHeight(C->Visible() ? H : 0); };
    height(mc, 18);
    height(p->ForwardButton(), 23);
    height(p->BackwardButton(), 23);
    height(p->HiliteButton(), 23);
    p->PlaceControls();

    // The bar lies below the cells (not over the last rows), so that the
    // current and the last row stay in view without scrolling.
    G.UpdateBottomReserve();
}
