#pragma once
// Scroll bars, the footer row, the search bar, save ranges, hit tests,
// offsets and the border of the string grid, a part the grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridSizing {
public:
    void UpdateScrollBars(bool Force);
    // Whether a scroll bar is shown and enabled as UpdateScrollBars left it.
    void SetScrollType(TScrollType Value);
    void SetScrollBarAlways(TScrollBarAlways Value);
    void SetScrollProportional(bool Value);
    void UpdateFooter();
    virtual void CalcFooter(Integer ACol);
    virtual void DoCalcFooter(Integer ACol);
    // FloatingFooter()->SetVisible: shows or hides the footer strip below
    // the rows; in the fixed-last-row style the last row is painted only in
    // the strip.
    void SetFloatingFooterVisible(bool Value);
    // The strip's window (TFooterPanel): shown or hidden at a height; the
    // cells end above it.
    void ShowFooterStrip(bool Show, Integer StripHeight);
    void SetFooterStripHeight(Integer StripHeight);
    // The search bar (TSearchPanel), made when first shown or asked for.
    TSearchPanel* SearchPanel();
    // Lays the SearchFooter settings onto the search bar.
    void UpdateSearchPanel();
    // The thin scroll controls of ScrollType ssMetro (nullptr otherwise).
    void CreateScrollControls();
    virtual void F2KeyPressed();
    Integer SaveStartCol() const;
    Integer SaveStartRow() const;
    Integer SaveEndCol() const;
    Integer SaveEndRow() const;
    Integer SaveColCount() const;
    Integer SaveRowCount() const;
    virtual TRect GetUsedCells();
    TRect UsedCells();
    void ScreenToCell(TPoint P, Integer& ACol, Integer& ARow) const;
    bool IsOnSizingBorder(Integer X, Integer Y) const;
    virtual Integer IncRowCount();
    void SetHighlightColor(TColor Value);
    void SetHighlightTextColor(TColor Value);
    void SetXYOffset(const TPoint& Value);
    void UpdateXYOffset(Integer X, Integer Y);
    // The one-pixel frame in BorderColor that the gradient looks draw over
    // the window's edge (not flat, not borderless, colour set).
    void PaintBorder(TCanvas* ACanvas);

protected:
    ~TExGridSizing() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
