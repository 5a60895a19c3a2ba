// TExStringGrid: the per-cell decisions that painting and editing ask for:
// colours and fonts, borders, alignment, word wrap, editor kind, fixed,
// editable and password cells, always-visible combo and spin buttons,
// check-box texts, a column's filter values, hints and cursors. Each first
// applies the grid's own settings, then lets the application decide through
// its event; descendants override them.

#include "grid/ExGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "grid/ExUtil.h"
#include "platform/Form.h"
#include "platform/Graphics.h"

// Answers per-cell questions for painting and editing, such as colours, borders, alignment, editor
// kind, editability, fixed cells, check texts and filter values. Most hooks take the cell and an
// in/out value, apply any defaults from the grid's own settings, then pass the value to the
// matching On... event if one is assigned, so the application has the last word. Grid()
// static-casts this part to the owning TExStringGrid, so the object must really be one, and every
// hook reaches the grid's state through it. Events differ in argument order: some take the row
// first, others the column.
TExStringGrid& TExGridAppearance::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridAppearance::Grid() const { return static_cast<const TExStringGrid&>(*this); }

void TExGridAppearance::CanEditCell(Integer ACol, Integer ARow, bool& CanEdit)
{
    TExStringGrid& G = Grid();
    // This event takes the row before the column, unlike the hook's own parameters.
    if (G.OnCanEditCell)
        G.OnCanEditCell(&G, ARow, ACol, CanEdit);
}

void TExGridAppearance::SearchFooterAction(const QString& Value, Integer ACol, Integer ARow, TSearchFooterAction Action)
{
    TExStringGrid& G = Grid();
    if (G.OnSearchFooterAction)
        G.OnSearchFooterAction(&G, Value, ACol, ARow, Action);
}

void TExGridAppearance::ButtonClick(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (G.OnButtonClick)
        G.OnButtonClick(&G, ACol, ARow);
}

void TExGridAppearance::ExpandClick(Integer ACol, Integer ARow, bool Expanded)
{
    TExStringGrid& G = Grid();
    // The event runs before the row height changes, so a handler still sees the old height.
    if (G.OnExpandClick)
        G.OnExpandClick(&G, ACol, ARow, Expanded);
    // A node keeps its expanded height in the angle, its contracted one in the index.
    if (const TCellGraphic* g = G.GetCellGraphic(ACol, ARow); g != nullptr && g->CellType == ctExpand)
        G.SetRowHeights(ARow, Expanded ? g->CellAngle : g->CellIndex);
}

void TExGridAppearance::ComboCloseUp(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (G.OnComboCloseUp)
        G.OnComboCloseUp(&G, ARow, ACol);
}

void TExGridAppearance::ComboDropDown(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (G.OnComboDropDown)
        G.OnComboDropDown(&G, ARow, ACol);
}

void TExGridAppearance::GetCellCursor(Integer ACol, Integer ARow, Integer X, Integer Y)
{
    TExStringGrid& G = Grid();
    // Without a handler the grid's cursor is left untouched.
    if (!G.OnGetCellCursor)
        return;
    // Seeding with the current cursor means a handler that leaves it alone sets the same cursor
    // back.
    TCursor cursor = G.Cursor();
    G.OnGetCellCursor(&G, ACol, ARow, X, Y, cursor);
    G.SetCursor(cursor);
}

void TExGridAppearance::GridHint(Integer ACol, Integer ARow, QString& Hint, QString& WideHint)
{
    TExStringGrid& G = Grid();
    if (G.OnGridHint)
        G.OnGridHint(&G, ARow, ACol, Hint);
    if (G.OnGridWideHint) {
        G.OnGridWideHint(&G, ARow, ACol, WideHint);
        // A non-empty wide hint replaces whatever the plain hint event set, in encoded form; an
        // empty one keeps the plain hint.
        if (!WideHint.isEmpty())
            Hint = EncodeWideCellText(WideHint);
    }
}

void TExGridAppearance::GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    TExStringGrid& G = Grid();
    if (G.FActiveCellShow) {
        // ACol is a real column, so it is converted to its display position before being compared
        // with FixedCols and Col.
        const Integer d = G.RealToDisplCol(ACol);
        // This highlights the last fixed column's cell in the current row and the last fixed row's
        // cell in the current column. For example, with FixedCols 1 and Row 5, the cell at display
        // column 0, row 5 gets the active font and colour.
        if ((ARow == G.Row() && d == G.FixedCols() - 1 && G.FixedCols() > 0)
            || (d == G.Col() && ARow == G.FixedRows() - 1 && G.FixedRows() > 0)) {
            AFont->Assign(G.FActiveCellFont.get());
            ABrush->SetColor(G.FActiveCellColor);
        }
    }
    // The properties' brush colour is used only for the listed cell types, and clNone means none
    // is set. The properties' font applies to every type.
    if (const TCellProperties* p = G.PropsOf(ACol, ARow)) {
        switch (G.GetCellType(ACol, ARow)) {
        case ctIcon:
        case ctNone:
        case ctImageList:
        case ctEmpty:
        case ctImages:
        case ctComment:
            if (p->BrushColor() != clNone)
                ABrush->SetColor(p->BrushColor());
            break;
        default:
            break;
        }
        p->ApplyFont(AFont);
    }
    // The event runs last, so it can override both the active-cell and the property colours.
    if (G.OnGetCellColor)
        G.OnGetCellColor(&G, ARow, ACol, AState, ABrush, AFont);
}

void TExGridAppearance::GetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush,
                                          TFont* AFont)
{
    TExStringGrid& G = Grid();
    if (G.OnGetCellPrintColor)
        G.OnGetCellPrintColor(&G, ARow, ACol, AState, ABrush, AFont);
}

void TExGridAppearance::GetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders)
{
    TExStringGrid& G = Grid();
    // Node and summary rows come with the grouping features; plain rows
    // only go to the event.
    if (G.OnGetCellBorder)
        G.OnGetCellBorder(&G, ARow, ACol, APen, Borders);
}

void TExGridAppearance::GetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders)
{
    TExStringGrid& G = Grid();
    if (G.OnGetCellPrintBorder)
        G.OnGetCellPrintBorder(&G, ARow, ACol, APen, Borders);
}

void TExGridAppearance::GetAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    TExStringGrid& G = Grid();
    // With HotmailRowSelect on, column 0 is centred before the event can change it.
    if (ACol == 0 && G.FMouseActions->HotmailRowSelect())
        HAlign = taCenter;
    if (G.OnGetAlignment)
        G.OnGetAlignment(&G, ARow, ACol, HAlign, VAlign);
}

void TExGridAppearance::GetFormat(Integer ACol, TSortStyle& AStyle, QString& Prefix, QString& Suffix)
{
    TExStringGrid& G = Grid();
    if (G.OnGetFormat)
        G.OnGetFormat(&G, ACol, AStyle, Prefix, Suffix);
}

void TExGridAppearance::AskEditorType(Integer ACol, Integer ARow, TEditorType& AEditor)
{
    TExStringGrid& G = Grid();
    if (G.OnGetEditorType)
        G.OnGetEditorType(&G, ACol, ARow, AEditor);
}

// Two hooks: the column grid overrides the second, and callers use each.
void TExGridAppearance::GetCellEditorType(Integer ACol, Integer ARow, TEditorType& AEditor)
{
    AskEditorType(ACol, ARow, AEditor);
}

void TExGridAppearance::GetCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor)
{
    AskEditorType(ACol, ARow, AEditor);
}

bool TExGridAppearance::IsEditorNone(Integer ACol, Integer ARow)
{
    // Without a handler the answer is false and nothing is asked.
    if (!Grid().OnGetEditorType)
        return false;
    // Seeding with edNormal means a handler that sets nothing gives false.
    TEditorType kind = edNormal;
    AskEditorType(ACol, ARow, kind);
    return kind == edNone;
}

void TExGridAppearance::IsFixedCell(Integer ACol, Integer ARow, bool& IsFixed)
{
    TExStringGrid& G = Grid();
    // A true passed in stays true: this hook only ever marks cells fixed, never unfixed.
    if (IsFixed)
        return;
    // When FixedRowAlways holds and RowCount equals FFixedRowsMin, every cell counts as fixed, not
    // only those in the fixed rows; the same holds for columns.
    IsFixed = (G.FixedRowAlways() && G.RowCount() == G.FFixedRowsMin)
              || (G.FixedColAlways() && G.ColCount() == G.FFixedColsMin) || ACol < G.FixedCols()
              || ARow < G.FixedRows();
    if (!IsFixed && G.OnIsFixedCell)
        G.OnIsFixedCell(&G, ARow, ACol, IsFixed);
}

void TExGridAppearance::DoCanEditCell(Integer ACol, Integer ARow, bool& CanEdit)
{
    TExStringGrid& G = Grid();
    // Merged cells are judged by their base cell, so every check below uses b.
    const TPoint b = G.BaseCell(ACol, ARow);
    // Properties can only take editing away: they are consulted just when CanEdit is already true.
    if (G.HasCellProperties(b.X, b.Y) && CanEdit) {
        CanEdit = !GetReadOnly(b.X, b.Y);
        // With goEditing off, editing still stays possible if FEditDisable or RangeSelectAndEdit
        // is set.
        if ((G.Options() & goEditing) == 0 && !G.FEditDisable && !G.FMouseActions->RangeSelectAndEdit())
            CanEdit = false;
    }
    // A base column at or past TotalColCount is always editable, and the event is not asked.
    if (b.X < G.TotalColCount())
        CanEditCell(b.X, b.Y, CanEdit);
    else
        CanEdit = true;
}

void TExGridAppearance::IsPasswordCell(Integer ACol, Integer ARow, bool& IsPassword)
{
    TExStringGrid& G = Grid();
    if (G.OnIsPasswordCell)
        G.OnIsPasswordCell(&G, ARow, ACol, IsPassword);
}

void TExGridAppearance::GetCellWordWrap(Integer ACol, Integer ARow, bool& WordWrap)
{
    TExStringGrid& G = Grid();
    if (G.OnGetWordWrap)
        G.OnGetWordWrap(&G, ACol, ARow, WordWrap);
}

bool TExGridAppearance::HasComboBox(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // A handler decides outright, even when DropDownAlwaysVisible is off.
    if (G.OnHasComboBox) {
        bool has = false;
        G.OnHasComboBox(&G, ACol, ARow, has);
        return has;
    }
    if (!G.FControlLook->DropDownAlwaysVisible())
        return false;
    // The grid's DefaultEditor seeds the kind, which GetCellEditor and its overrides may change.
    TEditorType kind = G.DefaultEditor();
    GetCellEditor(ACol, ARow, kind);
    return kind == edComboEdit || kind == edComboList;
}

bool TExGridAppearance::HasSpinEdit(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // Fixed cells never report spin buttons, even when a handler is assigned.
    if (ACol < G.FixedCols() || ARow < G.FixedRows())
        return false;
    if (G.OnHasSpinEdit) {
        bool has = false;
        G.OnHasSpinEdit(&G, ACol, ARow, has);
        return has;
    }
    if (!G.FControlLook->SpinButtonsAlwaysVisible())
        return false;
    TEditorType kind = G.DefaultEditor();
    // This hook asks GetCellEditorType, while HasComboBox asks GetCellEditor; overriding one
    // changes only that path.
    GetCellEditorType(ACol, ARow, kind);
    return kind == edSpinEdit || kind == edFloatSpinEdit || kind == edTimeSpinEdit || kind == edDateSpinEdit;
}

void TExGridAppearance::GetCheckTrue(Integer ACol, Integer ARow, QString& Value)
{
    TExStringGrid& G = Grid();
    // The grid-wide text is the default, which the handler may change per cell.
    Value = G.CheckTrue();
    if (G.OnGetCheckTrue)
        G.OnGetCheckTrue(&G, ACol, ARow, Value);
}

void TExGridAppearance::GetCheckFalse(Integer ACol, Integer ARow, QString& Value)
{
    TExStringGrid& G = Grid();
    Value = G.CheckFalse();
    if (G.OnGetCheckFalse)
        G.OnGetCheckFalse(&G, ACol, ARow, Value);
}

bool TExGridAppearance::GetColumnFilter(Integer ACol)
{
    TExStringGrid& G = Grid();
    // The shared list is cleared on every call, so it only ever holds the asked column's values.
    G.FFilterList->Clear();
    // Fixed columns are auto-filled only when FilterDropDownColumns is fdAll.
    if (G.FFilterDropDownAuto && (ACol >= G.FixedCols() || G.FilterDropDownColumns() == fdAll)) {
        G.FFilterList->SetSorted(true);
        // Sorted with dupIgnore, repeated values are kept once and in order.
        G.FFilterList->SetDuplicates(dupIgnore);
        // A value with a blank filters as a quoted phrase.
        auto add = [this](const QString& Text) {
            if (Text.contains(QLatin1Char(' ')))
                Grid().FFilterList->Add(Text + QLatin1Char('=') + QLatin1Char('"') + Text + QLatin1Char('"'));
            else
                Grid().FFilterList->Add(Text);
        };
        // This covers the rows between the fixed rows and the footers: with RowCount 10, FixedRows
        // 1 and FixedFooters 1, rows 1 to 8.
        for (Integer r = G.FixedRows(); r <= G.RowCount() - G.FixedFooters() - 1; ++r)
            add(G.Cells(ACol, r).trimmed());
        if (!G.FilterIncremental())
            for (Integer i = 0; i < G.FGridItems->Count(); ++i) {
                const TStringList* cells = G.FGridItems->ItemsAs<TGridItem>(i)->Items();
                add(ACol < cells->Count() ? cells->Strings(ACol) : QString());
            }
        // Sorting is switched off first, so the clear entry can be inserted at index 0 ahead of
        // the sorted values.
        G.FFilterList->SetSorted(false);
        if (!G.FilterDropDownClear().isEmpty())
            G.FFilterList->Insert(0, G.FilterDropDownClear());
    }
    // The handler may edit the list even when auto-fill was skipped.
    if (G.OnGetColumnFilter)
        G.OnGetColumnFilter(&G, ACol, G.FFilterList.get());
    // The result is true whenever at least one entry remains.
    return G.FFilterList->Count() > 0;
}

bool TExGridAppearance::GetReadOnly(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    const TCellProperties* p = G.PropsOf(ACol, ARow);
    return p != nullptr && p->ReadOnly();
}

TFont* TExGridAppearance::GetCellFont(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellProperties* p = G.PropsOf(ACol, ARow);
    // A cell without properties gets the grid's own font object, not a copy.
    if (p == nullptr)
        return G.Font();
    // cf is reset from the grid font on every call. An empty name, size 0 or clNone keeps the
    // grid's value, while the style is always replaced. The pointer returned is the shared cf, so
    // the next call changes what it points to.
    G.cf->Assign(G.Font());
    if (!p->FontName().isEmpty())
        G.cf->SetName(p->FontName());
    if (p->FontSize() != 0)
        G.cf->SetSize(p->FontSize());
    G.cf->SetStyle(p->FontStyle());
    if (p->FontColor() != clNone)
        G.cf->SetColor(p->FontColor());
    return G.cf.get();
}

TCustomForm* TExGridAppearance::FindParentForm(TControl* Control)
{
    // The search starts with Control itself and climbs through its parents, giving nullptr if no
    // form is found.
    for (TControl* c = Control; c != nullptr; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c))
            return form;
    return nullptr;
}
