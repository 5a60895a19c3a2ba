// TExStringGrid: repaint and resize, the integral-height rule, which scroll
// bars show, the scroll-bar styles, the ranges that saving covers, the used
// cells, two hit tests and the setters of the appearance properties.

#include "grid/ExGrid.h"
#include "grid/features/ExGridPanels.h"

#include <QSet>
#include <cmath>

#include "grid/EsgHTMLE.h"
#include "grid/ExUtil.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/Text.h"

TExStringGrid& TExGridSizing::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridSizing::Grid() const { return static_cast<const TExStringGrid&>(*this); }

void TExGridSizing::CalcFooter(Integer ACol) { DoCalcFooter(ACol); }

void TExGridSizing::F2KeyPressed() {}

TRect TExGridSizing::UsedCells() { return GetUsedCells(); }

Integer TExGridSizing::IncRowCount() { return Grid().RowCount() + 1; }

void TExGridSizing::UpdateXYOffset(Integer X, Integer Y) { Grid().FXYOffset = {X, Y}; }

void TExStringGrid::Invalidate()
{
    // The cell selection switches goEditing by itself; the repaint that the
    // option change asks for is skipped once.
    if (FEditChange) {
        FEditChange = false;
        return;
    }
    TBaseGrid::Invalidate();
    // The footer strip shows cells too.
    if (!HasState(csLoading) && FFooterPanel != nullptr && FFloatingFooter != nullptr && FFloatingFooter->Visible())
        FFooterPanel->Invalidate();
}

void TExStringGrid::Resize()
{
    SynchColumnsWithWidth();
    TBaseGrid::Resize();
    if (OnResize)
        OnResize(this);
    if ((FBackGround->Display == bdGradientHorz || FBackGround->Display == bdGradientVert)
        && FBackGround->ColorTo != clNone)
        Invalidate();
    UpdateScrollBars(false);
    if (IsDesigning())
        Invalidate();
}

void TExStringGrid::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    if (IntegralHeight() && FUpdateCount == 0 && DefaultRowHeight() > 0) {
        const Integer h = VisibleColCount() + FixedCols() < ColCount() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
        const Integer b = BorderStyle() == bsSingle ? 2 : 0;
        AHeight = h + DefaultRowHeight() * ((AHeight - h - b) / DefaultRowHeight()) + 2 * b;
    }
    TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TExStringGrid::SetBorderColor(TColor Value)
{
    if (FBorderColor == Value)
        return;
    FBorderColor = Value;
    Invalidate();
    InvalidateFrame();
}

void TExStringGrid::PaintWindowFrame(TCanvas* ACanvas)
{
    if (FUpdateCount == 0)
        PaintBorder(ACanvas);
}

void TExGridSizing::PaintBorder(TCanvas* ACanvas)
{
    TExStringGrid& G = Grid();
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
    auto path = [ACanvas](Integer L, Integer T, Integer R, Integer B, Integer Start) {
        ACanvas->MoveTo(L, Start);
        ACanvas->LineTo(L, T);
        ACanvas->LineTo(R, T);
        ACanvas->LineTo(R, B);
        ACanvas->LineTo(L, B);
    };
    if (G.FitCellsInGrid()) {
        path(1, 1, W - 2, H - 2, H);
        // The outer pixel takes the parent's colour: the grid looks framed
        // by one line only.
        if (auto* parent = dynamic_cast<TWinControl*>(G.Parent())) {
            pen->SetColor(parent->Color());
            path(0, 0, W - 1, H - 1, H);
        }
    } else if (G.FIsComCtl6) {
        path(0, 0, W - 1, H - 1, H - 1);
    }
}

void TExGridSizing::UpdateScrollBars(bool Force)
{
    TExStringGrid& G = Grid();
    const bool rowsFit = G.VisibleRowCount() + G.FixedRows() >= G.RowCount();
    const bool colsFit = G.VisibleColCount() + G.FixedCols() >= G.ColCount();
    const TScrollBarAlways always = G.ScrollBarAlways();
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
    if (!G.HandleAllocated())
        return;
    if (Value == ssMetro) {
        CreateScrollControls();
        G.SetScrollBars(ssNone);
        // The thin controls take the edges the bars gave back.
        G.Realign();
    } else if (G.vscrlctrl != nullptr || G.hscrlctrl != nullptr) {
        G.FreeScrollControls();
        G.SetScrollBars(ssBoth);
    }
}

void TExGridSizing::SetScrollProportional(bool Value)
{
    TExStringGrid& G = Grid();
    G.FScrollProportional = Value;
    if (Value) {
        G.UpdateProportionalVScroll();
        G.UpdateProportionalHScroll();
    }
}

// ------------------------------------------------------------ save ranges

Integer TExGridSizing::SaveStartCol() const
{
    const TExStringGrid& G = Grid();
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
    const TPoint c = G.ScreenToClient(P);
    G.MouseToCell(c.X, c.Y, ACol, ARow);
}

bool TExGridSizing::IsOnSizingBorder(Integer X, Integer Y) const
{
    const TExStringGrid& G = Grid();
    Integer col = -1, row = -1;
    G.MouseToCell(X, Y, col, row);
    if (col < 0 || row < 0)
        return false;
    const TRect r = G.CellRect(col, row);
    bool result = false;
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
    G.FXYOffset = Value;
    G.Invalidate();
}

void TExStringGrid::SetAutoThemeAdapt(bool Value)
{
    if (FAutoThemeAdapt == Value)
        return;
    FAutoThemeAdapt = Value;
    FSearchFooter->SetAutoThemeAdapt(Value);
    if (Value) {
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
        RepaintRow(0);
        RepaintCol(0);
    }
    if (ActiveRowShow())
        RepaintRow(Value.Bottom);
}
