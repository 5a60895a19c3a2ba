#pragma once
// What the painting sources share: the state the steps of DrawGridCell hand
// to each other while one cell is drawn, the kinds of cell text and a keeper
// of the canvas pen.

#include "grid/ExGrid.h"
#include "platform/Canvas.h"

// The kinds of cell text that GetTextKind tells apart.
inline constexpr Integer kPlain = 0, kHTML = 1, kRich = 2, kFormula = 3, kWide = 5;

// Saves the canvas pen and restores it when the scope ends.
class TPenKeeper {
public:
    explicit TPenKeeper(TCanvas* Canvas) : FCanvas(Canvas) { FSaved.Assign(Canvas->Pen()); }
    ~TPenKeeper() { FCanvas->Pen()->Assign(&FSaved); }
    TPenKeeper(const TPenKeeper&) = delete;
    TPenKeeper& operator=(const TPenKeeper&) = delete;

private:
    TCanvas* FCanvas;
    TPen FSaved;
};

struct TExStringGrid::TCellPaint {
    Integer ACol = 0;  // display column
    Integer RCol = 0;  // real column
    Integer ARow = 0;
    Integer SelRow = 0;
    TGridDrawState State = 0;
    TAlignment HA = taLeftJustify;
    TVAlignment VA = vtaTop;
    bool WW = true;
    TCellGradientDirection GD = GradientVertical;
    TColor ColorTo = clNone;
    TColor MirrorColor = clNone;
    TColor MirrorColorTo = clNone;
    // The cell's graphic and the room it takes.
    TCellGraphic* Graphic = nullptr;
    Integer GW = 0;
    Integer GH = 0;
    TCellHAlign GHA = haLeft;
    TCellVAlign GVA = vaTop;
    bool ShowText = true;
    bool FixedLook = false;
    // Brush and font colours as DrawGridCell found them.
    TColor BrushColor = clNone;
    TColor FontColor = clNone;
    bool FilterButton = false;
    Integer ScrollPos = 0;
    // The width of the text drawn, for the graphic placed beside it.
    Integer TextWidth = 0;
};
