// TExStringGrid: how a cell looks before it is painted, printed, exported
// or edited. The sources override each other in this order: the grid's
// defaults, the cell's own properties, banding, the fixed-cell colours, the
// per-cell colour hook and its event, the gradient event, then selection.

#include "grid/ExGrid.h"

#include <cmath>

#include "grid/ExGridCellGraphic.h"
#include "grid/ExUtil.h"
#include "platform/Graphics.h"

// The results go into the reference parameters and into the brush and font objects. Printing picks
// the print fonts and the print colour hook, and it turns off every selection colour. Flag lets
// selection colours apply. MapColumn means ACol is a display column. WordWrap, ColorTo and
// GradientDirection keep the caller's values unless the cell has its own properties or the
// word-wrap hook changes them.
void TExStringGrid::GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& State, bool Printing, bool Flag,
                                        bool MapColumn, TBrush* ABrush, TColor& ColorTo, TColor& MirrorColor,
                                        TColor& MirrorColorTo, TFont* AFont, TAlignment& Alignment,
                                        TVAlignment& VAlignment, bool& WordWrap,
                                        TCellGradientDirection& GradientDirection)
{
    const bool print = Printing, select = Flag;
    // Cell properties, cell types and the hooks are looked up by the real column rc. The
    // fixed-right test and the range selection use the display column dc.
    const Integer rc = MapColumn ? RealColIndex(ACol) : ACol;
    const Integer dc = MapColumn ? ACol : DisplColIndex(ACol);
    const bool persistent = FMouseActions->DisjunctRowSelect() && FMouseActions->RowSelectPersistent();
    // With persistent disjunct row selection or enabled rows in use, the row's selection and
    // enabled state are looked up by its real row index.
    const Integer selRow = persistent || FUseEnabledRows ? RealRowIndex(ARow) : ARow;
    // The print fonts are used only when printing with UseDisplayFont off. Otherwise paper gets
    // the screen fonts.
    const bool printFont = print && !FPrintSettings->UseDisplayFont;

    // 1. Font.
    if (ACol >= FixedCols() && ARow >= FixedRows())
        AFont->Assign(printFont ? FPrintSettings->Font() : Font());
    else
        AFont->Assign(printFont ? FPrintSettings->FixedFont() : FFixedFont.get());

    // 2.-3. Colours start unset; the cell's own properties come first.
    ABrush->SetColor(clNone);
    ColorTo = clNone;
    MirrorColor = clNone;
    MirrorColorTo = clNone;
    bool keepCellColor = false;
    // Cells without properties keep clNone here and get their colour in step 5.
    if (const TCellProperties* p = PropsOf(rc, ARow)) {
        const TCellType type = GetCellType(rc, ARow);
        // For these types, a clNone property colour leaves the brush unset, so the grid colour and
        // banding still apply. A set colour raises keepCellColor, which stops the fixed-cell
        // colours of step 6 from replacing it. Other types copy the property colour as it is, even
        // clNone.
        if (type == ctNone || type == ctRotated || type == ctEmpty) {
            if (p->BrushColor() != clNone) {
                ABrush->SetColor(p->BrushColor());
                keepCellColor = true;
            }
        } else {
            ABrush->SetColor(p->BrushColor());
        }
        p->ApplyFont(AFont);
        WordWrap = p->WordWrap();
        ColorTo = p->BrushColorTo();
        GradientDirection = p->GradientDirection();
    }
    // 4.
    if ((State & gdSelected) != 0)
        GradientDirection = GradientVertical;
    // 5. Grid colour, bands, fixed parts.
    if (ABrush->Color() == clNone) {
        // On screen, bands show whenever they are active. On paper they show only when
        // FBands->Print() is set. The TotalLength check keeps the modulo from dividing by zero.
        // For example, with PrimaryLength 2, TotalLength 3 and one fixed row, rows 1 and 2 get the
        // primary colour, row 3 the secondary colour, and row 4 the primary colour again.
        ABrush->SetColor(Color());
        if (FBands->Active() && (print == FBands->Print() || !print) && ACol >= FixedCols()
            && ACol < ColCount() + FNumHidden - FFixedRightCols && ARow >= FixedRows()
            && ARow < RowCount() - FFixedFooters && FBands->TotalLength() > 0)
            ABrush->SetColor((ARow - FixedRows()) % FBands->TotalLength() < FBands->PrimaryLength()
                                 ? FBands->PrimaryColor()
                                 : FBands->SecondaryColor());
        // This runs after banding, so fixed columns, fixed rows, fixed right columns (by display
        // index) and footers always get FixedColor over a band colour.
        if (ACol < FixedCols() || ARow < FixedRows() || dc >= ColCount() - FFixedRightCols
            || ARow >= RowCount() - FFixedFooters)
            ABrush->SetColor(FixedColor());
    }
    // 6. Fixed cells.
    const bool fixed = IsFixed(dc, ARow) || ACol < FixedCols() || ARow < FixedRows();
    // When printing, this is skipped so that the print fonts chosen in step 1 stay.
    if (fixed && !print && !keepCellColor) {
        ABrush->SetColor(FixedColor());
        AFont->Assign(FFixedFont.get());
        State |= gdFixed;
    }
    // Unlike the step above, this also runs when printing. It applies to every look at or after
    // glKavro in the enum's order.
    if (fixed && !keepCellColor && FLook >= glKavro) {
        ABrush->SetColor(KavroGradientFrom());
        ColorTo = KavroGradientTo();
        MirrorColor = KavroGradientMirrorFrom();
        MirrorColorTo = KavroGradientMirrorTo();
    }
    // 7.-8. Hooks and events.
    if (print)
        GetCellPrintColor(rc, ARow, State, ABrush, AFont);
    else
        GetCellColor(rc, ARow, State, ABrush, AFont);
    // The brush colour is passed to the handler through a local copy and written back afterwards,
    // so the handler can replace it.
    if (OnGetCellGradient) {
        TColor color = ABrush->Color();
        OnGetCellGradient(this, ARow, rc, color, ColorTo, MirrorColor, MirrorColorTo, GradientDirection);
        ABrush->SetColor(color);
    }
    // 9.
    const TColor cellBrush = ABrush->Color();
    // These values are taken before any selection colouring, so that step 13 can give the current
    // cell back its own colours.
    const TColor cellFont = AFont->Color();

    // With Mix set and a brush that differs from the grid colour, the selection colour is blended
    // with the cell's colour. A cell on the plain grid colour gets the pure selection colour. The
    // gradient and mirror colours are always replaced by the selection's, even when those are
    // clNone.
    const auto applySelection = [&](bool Mix) {
        // An unset selection colour is never painted: the cell keeps its own.
        const TColor brush = ABrush->Color();
        if (FSelectionColor != clNone)
            ABrush->SetColor(!Mix || brush == Color()
                                 ? FSelectionColor
                                 : MixSelectionColor(FSelectionColor, brush, SelectionColorMixer(),
                                                     FSelectionColorMixerFactor));
        ColorTo = FSelectionColorTo;
        MirrorColor = FSelectionMirrorColor;
        MirrorColorTo = FSelectionMirrorColorTo;
        if (FSelectionTextColor != clNone)
            AFont->SetColor(FSelectionTextColor);
    };
    // Printing, fixed cells and a hidden selection never take the disjunct row or column selection
    // colours.
    const bool selectable = select && !print && ShowSelection() && !fixed && ACol >= FixedCols() && ARow >= FixedRows();
    // 10. Disjunct row selection.
    if (selectable && FMouseActions->DisjunctRowSelect()) {
        const bool in = RowSelect(selRow);
        // While the mouse is down, the current row does not show its listed state. A row that is
        // not listed but already arrives marked selected stays selected during the drag. The State
        // is set to gdSelected alone, which drops any other flags it carried.
        if ((!(FMouseDown && ARow == Row()) && in) || (FMouseDown && !in && (State & gdSelected) != 0)) {
            State = gdSelected;
            applySelection(false);
        } else {
            // Rows that are not listed lose the grid's own selected flag, so only the disjunct
            // list shows as selected.
            State &= ~TGridDrawState(gdSelected);
        }
    }
    // 11. Disjunct column selection.
    if (selectable && FMouseActions->DisjunctColSelect()) {
        // Columns use the same rule as rows, except that an unlisted column keeps the State it
        // came with.
        const bool in = ColSelect(ACol);
        if ((!(FMouseDown && ACol == Col()) && in) || (FMouseDown && !in && (State & gdSelected) != 0)) {
            State = gdSelected;
            applySelection(false);
        }
    }
    // 12. Normal selection.
    const bool isSelected = Selection().Contains(dc, ARow);
    // The range selection colours a cell only when neither disjunct row nor disjunct column mode
    // is on. During a mouse drag, a cell already marked selected by the steps above is also
    // coloured again here, now with blending.
    if ((select && !print && ShowSelection() && !fixed && isSelected && !FMouseActions->DisjunctRowSelect()
         && !FMouseActions->DisjunctColSelect())
        || ((State & gdSelected) != 0 && FMouseDown && ShowSelection())) {
        applySelection(true);
        State |= gdSelected;
    }
    // 13. Disjunct cell selection.
    if (FMouseActions->DisjunctCellSelect() && ShowSelection()) {
        // Listed cells are looked up by ACol as passed. An unlisted current cell loses its
        // selection look and gets back the colours saved before selection.
        if (CellListed(ACol, ARow)) {
            applySelection(true);
            State |= gdSelected;
        } else if (dc == Col() && ARow == Row()) {
            State &= ~TGridDrawState(gdSelected);
            ABrush->SetColor(cellBrush);
            AFont->SetColor(cellFont);
        }
    }
    // 14. Disabled rows and grid.
    if (UseDisabledFont()) {
        // This runs after selection, so the disabled font colour wins over the selection text
        // colour.
        if (FUseEnabledRows && !RowEnabled(selRow))
            AFont->SetColor(DisabledFontColor());
        if (!Enabled())
            AFont->SetColor(DisabledFontColor());
    }
    // 15. Rows of a disjunct selection other than the current one.
    if (isSelected && ARow != Row() && FMouseActions->DisjunctRowSelect() && FSelectionColorTo == clNone)
        ABrush->SetColor(ColorBrighten(ABrush->Color(), 7));
    // 16.
    GetCellWordWrap(rc, ARow, WordWrap);
    // The word-wrap hook gets the last say on wrapping. Alignment comes from CalcCellAlignment,
    // which ignores the alignment gathered in earlier steps.
    std::tie(Alignment, VAlignment) = CalcCellAlignment(rc, ARow);
}

// The grid defaults come first. Then AutoNumAlign right-justifies cells whose text, or whose
// formula result, reads as a number. Then the cell's property alignment applies, and the
// GetAlignment hook has the last word.
std::pair<TAlignment, TVAlignment> TExStringGrid::CalcCellAlignment(Integer ACol, Integer ARow)
{
    TAlignment ha = DefaultAlignment();
    TVAlignment va = VAlignment();
    bool formula = false;
    if (AutoNumAlign()) {
        QString text = Cells(ACol, ARow);
        // A cell such as "=A1+1" is judged by its computed text. If that text is "3", the cell
        // becomes right-justified.
        formula = text.startsWith(QLatin1Char('='));
        // Text that starts with the two-character prefix and has '=' at index 3 is also judged by
        // its formula text. It does not set formula, though, so its property alignment still
        // applies.
        const bool wideFormula = text.size() >= 4 && text.startsWith(QLatin1String("|\\")) && text.at(3) == u'=';
        if (formula || wideFormula)
            text = GetFormulaCellText(ACol, ARow);
        if (IsNumberText(text))
            ha = taRightJustify;
    }
    // A plain '=' formula keeps the number alignment over its properties. With AutoNumAlign off,
    // formula stays false and the properties always apply.
    if (!formula)
        if (const TCellProperties* p = PropsOf(ACol, ARow))
            ha = p->Alignment();
    GetAlignment(ACol, ARow, ha, va);
    return {ha, va};
}
