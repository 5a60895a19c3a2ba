#pragma once
// How the string grid's cells look when painted: fonts, alignment,
// selection colours, check boxes, radio groups, text and graphic sizes, the
// sort indicator and sizing guide lines; a part the grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridCellLook {
public:
    void DrawSortIndicator(TCanvas* Canvas, Integer ACol, Integer X, Integer Y);
    // Xor guide lines: drawing the same line twice removes it.
    void DrawColSizingLine(Integer X);
    void DrawRowSizingLine(Integer Y);
    // The look of a cell: brush, gradient partners, font, alignment, word
    // wrap and the final drawing state (see the definition for the order).
    void GetFontProperties(Integer ACol, Integer RCol, bool Remap, TBrush* ABrush, TFont* AFont,
                           TGridDrawState& AState, Integer ARow);
    static TColor MixSelectionColor(TColor Sel, TColor Cell, bool Mixer, Integer Factor);
    // Size, alignment and text room of the cell's graphic (real column);
    // nullptr when it has none.
    TCellGraphic* GetCellGraphicInfo(Integer ACol, Integer ARow, TCellVAlign& VA, TCellHAlign& HA, bool& ShowText,
                                     Integer& H, Integer& W);
    void DrawCheckBox(TRect R, bool Checked, bool Enabled, bool Grayed, TGridControlStyle Style, bool TriState,
                      TCheckBoxState State);
    void DrawRadioGroup(TCanvas* Canvas, TRect R, Integer Count, Integer Index, bool Horizontal, bool Disabled,
                        TStrings* Items, bool Selected, Integer ACol, Integer ARow, TGridControlStyle Style,
                        double Scale, bool Print);
    static double ClampPercent(double X);
    // The pixel size of a cell's text (real column).
    TPoint GetCellTextSize(Integer ACol, Integer ARow, bool WithButton, bool LimitWidth);
    TPoint CalcCellTextSize(Integer ACol, Integer DisplCol, bool WithButton, bool LimitWidth, Integer ARow);

protected:
    ~TExGridCellLook() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
