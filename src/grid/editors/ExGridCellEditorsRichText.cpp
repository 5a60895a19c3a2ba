// The grid's rich-text cells: the conversions between a cell's RTF source
// and a rich edit, and the rendering of a cell.

#include "grid/ExGrid.h"

#include "grid/ExGridEditors.h"
#include "grid/editors/ExRichEdit.h"
#include "platform/Canvas.h"

// Loads the cell's RTF source into the rich edit. An empty cell clears the edit instead of going
// through SetRichText, and a null edit is left untouched.
void TExGridCellEditors::CellToRich(Integer ACol, Integer ARow, TRichEdit* RichEdit)
{
    TExStringGrid& G = Grid();
    if (RichEdit == nullptr)
        return;
    // The cell's source as it is: every character, whatever its code.
    const QString source = G.Cells(ACol, ARow);
    if (source.isEmpty())
        RichEdit->Clear();
    else
        RichEdit->SetRichText(source);
}

QString TExGridCellEditors::RichToString(TRichEdit* RichEdit)
{
    TExStringGrid& G = Grid();
    // While the grid is being destroyed the editor is not read; the result is then an empty
    // string, as it is for a null editor.
    if (G.IsDestroying() || RichEdit == nullptr)
        return {};
    return RichEdit->RichText();
}

void TExGridCellEditors::RichToCell(Integer ACol, Integer ARow, TRichEdit* RichEdit)
{
    TExStringGrid& G = Grid();
    // The empty string that RichToString returns for a destroying grid or a null editor is written
    // into the cell as well.
    G.SetCells(ACol, ARow, RichToString(RichEdit));
}

void TExGridCellEditors::DrawRichCell(Integer ACol, Integer ARow, TRect R, TCanvas* Canvas)
{
    TExStringGrid& G = Grid();
    if (G.IsDesigning() || Canvas == nullptr)
        return;
    TExRichEdit* re = RichEdit();
    CellToRich(ACol, ARow, re);
    const Integer dc = G.RealToDisplCol(ACol);
    // The focused cell is drawn unselected unless goDrawFocusSelected is set.
    const bool focusedCell =
        ARow == G.Row() && dc == G.Col() && G.Focused() && (G.Options() & goDrawFocusSelected) == 0;
    const TGridRect sel = G.Selection();
    const bool inSelection = dc >= sel.Left && dc <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom;
    const bool disjunctRows = G.FMouseActions->DisjunctRowSelect();
    bool selected = inSelection && !focusedCell && !disjunctRows;
    // With disjunct row selection the selection rectangle no longer counts and the row's own flag
    // decides. A persistent selection is looked up by real row index, otherwise by the displayed
    // row.
    if (disjunctRows && G.RowSelect(G.FMouseActions->RowSelectPersistent() ? G.RealRowIndex(ARow) : ARow))
        selected = true;
    if (G.FMouseActions->DisjunctColSelect() && G.ColSelect(dc))
        selected = true;
    // Only an MM_TEXT canvas gets the selection text colour. SelectionRTFKeep or a clNone colour
    // keeps the RTF's own colours.
    if (selected && !G.SelectionRTFKeep() && Canvas->MapMode() == MM_TEXT && G.SelectionTextColor() != clNone) {
        re->SelectAll();
        re->SelAttributes()->SetColor(G.SelectionTextColor());
    }
    // The text keeps the cell's margins, in the canvas's units.
    const Integer mx = G.XYOffset().X * Canvas->DeviceDPIX() / 96, my = G.XYOffset().Y * Canvas->DeviceDPIY() / 96;
    const TPoint tl = Canvas->LPtoDP({R.Left, R.Top});
    const TPoint br = Canvas->LPtoDP({R.Right, R.Bottom});
    // min and max put the converted corners back in order, because a mapping mode with an upward y
    // axis swaps top and bottom.
    const TRect device{std::min(tl.X, br.X) + mx, std::min(tl.Y, br.Y) + my, std::max(tl.X, br.X) - mx,
                       std::max(tl.Y, br.Y) - my};
    const Integer mode = Canvas->MapMode();
    // FormatRange gets device coordinates, so the canvas is switched to MM_TEXT for the call and
    // its own mode is restored afterwards.
    Canvas->SetMapMode(MM_TEXT);
    re->FormatRange(Canvas, device);
    Canvas->SetMapMode(mode);
}
