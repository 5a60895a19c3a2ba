// TExStringGrid: check boxes (plain, data, virtual, row and tri-state),
// radio buttons and radio groups in cells: adding, reading, setting,
// toggling and the queries that tell painting and input about them.

#include "grid/ExGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "platform/StringList.h"

// Adds, reads, changes and hit-tests the control graphics a grid cell can carry; the grid derives
// from this part, so Grid() reaches it by a static cast. Each kind keeps its state in its own
// place. Plain check boxes and radio buttons use CellBoolean, and tri-state boxes use
// CellCheckBoxState. Data and virtual boxes compare the cell text with the per-cell check-true
// text, and row boxes use the row selection from column 0. Radio groups keep CellIndex, with their
// options in CellBitmap. The state getters and setters resolve hidden rows through
// TCheckBoxSteps::StateGraphic. A user click runs ClickCheckBox, then DoToggleCheckBox,
// CheckBoxChange, the undo record and finally the click events.
TExStringGrid& TExGridCheckBoxes::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridCheckBoxes::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Returns false when the cell's own descriptor is not one of the five check kinds; no base-cell
// lookup is made.
bool TExGridCheckBoxes::ToggleCheckBox(Integer ACol, Integer ARow) { return DoToggleCheckBox(ACol, ARow, false); }

void TExGridCheckBoxes::RemoveRadioButton(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctRadioButton);
}

bool TExGridCheckBoxes::HasRadioButton(Integer ACol, Integer ARow)
{
    return Grid().HasCellType(ACol, ARow, {ctRadioButton});
}

void TExGridCheckBoxes::RemoveRadio(Integer ACol, Integer ARow) { Grid().RemoveCellGraphicOfType(ACol, ARow, ctRadio); }

bool TExGridCheckBoxes::IsRadio(Integer ACol, Integer ARow) { return Grid().HasCellType(ACol, ARow, {ctRadio}); }

// Only two of the three states can come out, so cbGrayed is never produced here.
TCheckBoxState TExGridCheckBoxes::BoolToCheckBoxState(bool Value) { return Value ? cbChecked : cbUnchecked; }

// The grid's helpers that only this source uses.
struct TExStringGrid::TCheckBoxSteps {
    static TCellVAlign GridCellVAlign(const TExStringGrid& G);
    // Fills Full and Text as side outputs; callers need Full to pick the real-row text setter and
    // the display row to repaint.
    static TCellGraphic* StateGraphic(TExStringGrid& G, Integer ACol, Integer ARow, bool& Full, QString& Text);
    static void WriteCheckText(TExStringGrid& G, Integer ACol, Integer ARow, bool Full, bool State);
};

namespace {

// Radio buttons and radio groups are left out; toggling and hit-testing add ctRadioButton
// themselves where they need it.
bool IsCheckKind(TCellType T)
{
    return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox
           || T == ctTriStateCheckBox;
}

} // namespace

TCellVAlign TExStringGrid::TCheckBoxSteps::GridCellVAlign(const TExStringGrid& G)
{
    // Any grid alignment other than centre or bottom, including top, yields vaTop.
    return G.VAlignment() == vtaCenter ? vaCenter : G.VAlignment() == vtaBottom ? vaBottom : vaTop;
}

bool TExStringGrid::IsNodeRow(Integer ARow)
{
    // Decided by the type of column 0 alone; a node graphic in any other column does not make the
    // row a node row.
    return GetCellType(0, ARow) == ctNode;
}

bool TExStringGrid::IsSummaryRow(Integer ARow)
{
    return GetCellType(0, ARow) == ctSummary;
}

// ------------------------------------------------------------ adding

void TExGridCheckBoxes::AddCheckBox(Integer ACol, Integer ARow, bool State, bool Data)
{
    TExStringGrid& G = Grid();
    // Valid cells run from 0 to TotalColCount() - 1 and from 0 to TotalRowCount() - 1; anything
    // else throws before a descriptor is made.
    if (ACol < 0 || ARow < 0 || ACol >= G.TotalColCount() || ARow >= G.TotalRowCount())
        throw DOzeDidoRivar(QStringLiteral("Invalid cell"));
    // The box is placed before the text and follows the grid's vertical text alignment at the
    // moment it is added.
    TCellGraphic* g = G.NewGraphic(ACol, ARow, Data ? ctDataCheckBox : ctCheckBox, haBeforeText,
                                   TExStringGrid::TCheckBoxSteps::GridCellVAlign(G));
    g->CellBoolean = State;
    g->CellAngle = 0;
    g->CellTransparent = true;
    if (Data) {
        // The grid's own texts: a text that already is one of them is kept.
        const QString text = G.Cells(ACol, ARow);
        // State therefore decides only for other texts: a cell already holding CheckTrue stays
        // checked even when State is false, because a data box reads its state from the text.
        if (text != G.CheckTrue() && text != G.CheckFalse())
            G.SetCells(ACol, ARow, State ? G.CheckTrue() : G.CheckFalse());
    }
    G.RepaintRealCell(ACol, ARow);
}

void TExGridCheckBoxes::AddCheckBox(Integer ACol, Integer ARow, TCheckBoxState State)
{
    TExStringGrid& G = Grid();
    if (ACol < 0 || ARow < 0 || ACol >= G.TotalColCount() || ARow >= G.TotalRowCount())
        throw DOzeDidoRivar(QStringLiteral("Invalid cell"));
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // A cell whose lookup yields the grid's shared FCellGraphic gets its own descriptor first, so
    // SetCheckBox is not applied to the shared one.
    if (g == nullptr || g == G.FCellGraphic.get())
        g = G.CreateCellGraphic(ACol, ARow);
    g->SetCheckBox(State, true, haBeforeText, TExStringGrid::TCheckBoxSteps::GridCellVAlign(G));
    G.RepaintRealCell(ACol, ARow);
}

void TExGridCheckBoxes::AddTriStateCheckBoxColumn(Integer ACol, TCheckBoxState State)
{
    TExStringGrid& G = Grid();
    // With CheckAllCheck the fixed rows get boxes too, starting at row 0; otherwise the loop
    // starts at the first non-fixed row and runs over display rows.
    for (Integer r = G.FMouseActions->CheckAllCheck() ? 0 : G.FixedRows(); r < G.RowCount(); ++r)
        AddCheckBox(ACol, r, State);
}

void TExGridCheckBoxes::AddCheckBoxColumn(Integer ACol, bool DefaultState, bool DataCheckBox)
{
    TExStringGrid& G = Grid();
    for (Integer r = G.FMouseActions->CheckAllCheck() ? 0 : G.FixedRows(); r < G.RowCount(); ++r) {
        // Summary rows get no box, and node rows get an unchecked tri-state box whatever
        // DefaultState and DataCheckBox say.
        if (G.IsSummaryRow(r))
            continue;
        if (G.IsNodeRow(r))
            AddCheckBox(ACol, r, cbUnchecked);
        else
            AddCheckBox(ACol, r, DefaultState, DataCheckBox);
    }
}

void TExGridCheckBoxes::RemoveCheckBox(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // Virtual and row check boxes are left in place even though HasCheckBox reports them.
    if (g == nullptr || g == G.FCellGraphic.get()
        || (g->CellType != ctCheckBox && g->CellType != ctDataCheckBox && g->CellType != ctTriStateCheckBox))
        return;
    G.RemoveCellGraphic(ACol, ARow);
}

void TExGridCheckBoxes::RemoveCheckBoxColumn(Integer ACol)
{
    TExStringGrid& G = Grid();
    for (Integer r = G.FMouseActions->CheckAllCheck() ? 0 : G.FixedRows(); r < G.RowCount(); ++r)
        if (!G.IsSummaryRow(r) && HasCheckBox(ACol, r))
            RemoveCheckBox(ACol, r);
}

// ------------------------------------------------------------ queries

bool TExGridCheckBoxes::HasCheckBox(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    return G.HasCellType(ACol, ARow, {ctCheckBox, ctDataCheckBox, ctVirtCheckBox, ctRowCheckBox, ctTriStateCheckBox});
}

bool TExGridCheckBoxes::HasDataCheckBox(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // Plain and tri-state boxes are not counted, because their state is not kept in the cell text.
    return G.HasCellType(ACol, ARow, {ctDataCheckBox, ctVirtCheckBox, ctRowCheckBox});
}

bool TExGridCheckBoxes::IsControlCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (ACol < 0 || ARow < 0)
        return false;
    // The type is read at BaseCell's result, not at the given cell; negative coordinates return
    // false before that lookup.
    const TPoint b = G.BaseCell(ACol, ARow);
    switch (G.GetCellType(b.X, b.Y)) {
    case ctCheckBox:
    case ctDataCheckBox:
    case ctRadio:
    case ctButton:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRadioButton:
    case ctTriStateCheckBox:
        return true;
    default:
        return false;
    }
}

bool TExGridCheckBoxes::HasDataGraphic(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (ACol < 0 || ARow < 0)
        return false;
    const TPoint b = G.BaseCell(ACol, ARow);
    const TCellType t = G.GetCellType(b.X, b.Y);
    // ctDataImage counts here as well, so this is wider than HasDataCheckBox.
    return t == ctDataCheckBox || t == ctDataImage || t == ctVirtCheckBox || t == ctRowCheckBox;
}

bool TExGridCheckBoxes::IsChecked(Integer ACol, Integer ARow)
{
    bool state = false;
    // A missing or unreadable box reads false, and so does a grayed tri-state box.
    return GetCheckBoxState(ACol, ARow, state) && state;
}

// ------------------------------------------------------------ state

// The descriptor that holds a check box's state (ARow real while rows are
// hidden): Full tells that it came from the full store, Text is its cell text.
TCellGraphic* TExStringGrid::TCheckBoxSteps::StateGraphic(TExStringGrid& G, Integer ACol, Integer ARow, bool& Full,
                                                          QString& Text)
{
    Full = false;
    // A negative row takes the plain display path even while rows are hidden.
    if (G.NumHiddenRows() > 0 && ARow >= 0) {
        // ARow is a real row: its own descriptor or the one lent to it, and
        // its text, from the row itself, hidden or shown.
        Full = true;
        Text = G.GetCellsEx(ACol, ARow);
        // A negative FindHiddenRow result means the real row is shown, so its descriptor is looked
        // up at its display index.
        const Integer item = G.FindHiddenRow(ARow);
        if (item < 0)
            return G.GetCellGraphic(ACol, G.DisplRowIndex(ARow));
        const TStringList* cells = G.FGridItems->ItemsAs<TGridItem>(item)->Items();
        // A hidden row keeps one properties object per column in its stored cell list; a column
        // beyond that list, or one without a graphic, falls back to the descriptor lent to the
        // real row.
        if (ACol >= 0 && ACol < cells->Count())
            if (const auto* props = dynamic_cast<const TCellProperties*>(cells->Objects(ACol)))
                if (auto* g = dynamic_cast<TCellGraphic*>(props->GraphicObject()))
                    return g;
        return G.LentCellGraphic(ACol, ARow);
    }
    Text = G.Cells(ACol, ARow);
    return G.GetCellGraphic(ACol, ARow);
}

void TExStringGrid::TCheckBoxSteps::WriteCheckText(TExStringGrid& G, Integer ACol, Integer ARow, bool Full, bool State)
{
    QString text;
    // The texts are per cell, so two columns can use different true and false words.
    if (State)
        G.GetCheckTrue(ACol, ARow, text);
    else
        G.GetCheckFalse(ACol, ARow, text);
    // Full means ARow is a real row, which the Ex setter takes; otherwise ARow is a display row.
    if (Full)
        G.SetCellsEx(ACol, ARow, text);
    else
        G.SetCells(ACol, ARow, text);
}

bool TExGridCheckBoxes::GetCheckBoxState(Integer ACol, Integer ARow, bool& State)
{
    TExStringGrid& G = Grid();
    bool full = false;
    QString text;
    const TCellGraphic* g = TExStringGrid::TCheckBoxSteps::StateGraphic(G, ACol, ARow, full, text);
    if (g == nullptr)
        return false;
    switch (g->CellType) {
    case ctCheckBox:
        State = g->CellBoolean;
        return true;
    case ctDataCheckBox:
    case ctVirtCheckBox: {
        QString yes;
        G.GetCheckTrue(ACol, ARow, yes);
        // Any other text, including an empty one or the false text, reads as unchecked.
        State = text == yes;
        return true;
    }
    case ctTriStateCheckBox:
        // Read by the same rule as the tri-state form: checked is checked.
        State = g->CellCheckBoxState == cbChecked;
        return true;
    case ctRowCheckBox:
        // Row check boxes answer only in column 0, where their state is whether the row is
        // selected; a negative row reads unselected.
        if (ACol != 0)
            return false;
        State = ARow >= 0 && G.RowSelect(ARow);
        return true;
    default:
        // Radio buttons and radio groups return false here.
        return false;
    }
}

bool TExGridCheckBoxes::GetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState& State)
{
    TExStringGrid& G = Grid();
    bool full = false;
    QString text;
    const TCellGraphic* g = TExStringGrid::TCheckBoxSteps::StateGraphic(G, ACol, ARow, full, text);
    if (g == nullptr)
        return false;
    // Only tri-state boxes can report cbGrayed; every other kind goes through the bool getter, so
    // StateGraphic runs a second time.
    if (g->CellType == ctTriStateCheckBox) {
        State = g->CellCheckBoxState;
        return true;
    }
    bool checked = false;
    if (!GetCheckBoxState(ACol, ARow, checked))
        return false;
    State = BoolToCheckBoxState(checked);
    return true;
}

bool TExGridCheckBoxes::SetCheckBoxState(Integer ACol, Integer ARow, bool State)
{
    TExStringGrid& G = Grid();
    bool full = false;
    QString text;
    TCellGraphic* g = TExStringGrid::TCheckBoxSteps::StateGraphic(G, ACol, ARow, full, text);
    if (g == nullptr)
        return false;
    // When the descriptor came from the full store, ARow is real, so the repaint needs the display
    // row.
    const Integer shown = full ? G.DisplRowIndex(ARow) : ARow;
    switch (g->CellType) {
    case ctCheckBox:
        g->CellBoolean = State;
        G.RepaintRealCell(ACol, shown);
        return true;
    case ctDataCheckBox:
    case ctVirtCheckBox:
        TExStringGrid::TCheckBoxSteps::WriteCheckText(G, ACol, ARow, full, State);
        G.RepaintRealCell(ACol, shown);
        return true;
    case ctRowCheckBox:
        if (ACol != 0)
            return false;
        // The row selection is set without a repaint here.
        G.SetRowSelect(ARow, State);
        return true;
    // Tri-state boxes also fall here and return false; only the TCheckBoxState overload sets them.
    default:
        return false;
    }
}

bool TExGridCheckBoxes::SetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState State)
{
    TExStringGrid& G = Grid();
    bool full = false;
    QString text;
    TCellGraphic* g = TExStringGrid::TCheckBoxSteps::StateGraphic(G, ACol, ARow, full, text);
    // Any other kind returns false, so plain boxes cannot be set through this overload.
    if (g == nullptr || g->CellType != ctTriStateCheckBox)
        return false;
    g->CellCheckBoxState = State;
    G.RepaintRealCell(ACol, full ? G.DisplRowIndex(ARow) : ARow);
    return true;
}

bool TExGridCheckBoxes::DoToggleCheckBox(Integer ACol, Integer ARow, bool CheckCanEdit)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr || !IsCheckKind(g->CellType))
        return false;
    // Edit permission is asked only when the caller wants it and CheckAlwaysActive is off; canEdit
    // starts true, so a handler that leaves it unchanged allows the toggle.
    if (CheckCanEdit && !G.FControlLook->CheckAlwaysActive) {
        bool canEdit = true;
        G.DoCanEditCell(ACol, ARow, canEdit);
        if (!canEdit)
            return false;
    }
    bool newState = false;
    switch (g->CellType) {
    case ctCheckBox:
        g->CellBoolean = !g->CellBoolean;
        newState = g->CellBoolean;
        break;
    case ctTriStateCheckBox: {
        TCheckBoxState next;
        // With AutoCheckGroup set, node rows toggle between two states, and grayed goes to
        // checked. Other rows cycle through three: unchecked to grayed, grayed to checked, checked
        // to unchecked.
        if (G.FGrouping->AutoCheckGroup && G.IsNodeRow(ARow))
            next = g->CellCheckBoxState == cbChecked ? cbUnchecked : cbChecked;
        else
            next = g->CellCheckBoxState == cbUnchecked ? cbGrayed
                   : g->CellCheckBoxState == cbGrayed  ? cbChecked
                                                       : cbUnchecked;
        g->CellCheckBoxState = next;
        // Grayed counts as false for the event and the undo record.
        newState = next == cbChecked;
        break;
    }
    default: {
        // Data, virtual and row check boxes: the text decides.
        QString yes, no;
        G.GetCheckTrue(ACol, ARow, yes);
        G.GetCheckFalse(ACol, ARow, no);
        // Any text other than the true text becomes true; an empty cell therefore becomes checked.
        // Row check boxes also take this branch, so their toggle writes text rather than the row
        // selection.
        newState = G.Cells(ACol, ARow) != yes;
        G.SetCells(ACol, ARow, newState ? yes : no);
        break;
    }
    }
    G.RepaintRealCell(ACol, ARow);
    CheckBoxChange(ACol, ARow, newState);
    // The texts are chosen from newState alone, for every kind. For example, a tri-state step from
    // unchecked to grayed has newState false, so it is registered with no first and yes second.
    if (G.UndoRedo() != nullptr) {
        // Recorded by the new state: a data check box keeps it in its text.
        QString yes, no;
        G.GetCheckTrue(ACol, ARow, yes);
        G.GetCheckFalse(ACol, ARow, no);
        if (newState)
            G.UndoRedo()->RegisterChange(ACol, ARow, yes, no);
        else
            G.UndoRedo()->RegisterChange(ACol, ARow, no, yes);
    }
    return true;
}

bool TExGridCheckBoxes::ChangeCheckBoxState(Integer ACol, Integer ARow, bool State)
{
    TExStringGrid& G = Grid();
    // ARow arrives as a display row; real is what StateGraphic and the row selection need, while
    // events and repaints keep the display row.
    const Integer real = G.NumHiddenRows() > 0 ? G.RealRowIndex(ARow) : ARow;
    bool full = false;
    QString text;
    TCellGraphic* g = TExStringGrid::TCheckBoxSteps::StateGraphic(G, ACol, real, full, text);
    if (g == nullptr)
        return false;
    switch (g->CellType) {
    case ctCheckBox:
        // The event fires and the repaint happens only when the value actually changes.
        if (g->CellBoolean != State) {
            g->CellBoolean = State;
            CheckBoxChange(ACol, ARow, State);
            G.RepaintRealCell(ACol, ARow);
        }
        return true;
    case ctDataCheckBox:
    case ctVirtCheckBox: {
        QString yes;
        G.GetCheckTrue(ACol, ARow, yes);
        const bool was = text == yes;
        // Data and virtual boxes always rewrite their text and repaint, but the change event fires
        // only when the old text differed from the new state.
        TExStringGrid::TCheckBoxSteps::WriteCheckText(G, ACol, full ? real : ARow, full, State);
        G.RepaintRealCell(ACol, ARow);
        if (was != State)
            CheckBoxChange(ACol, ARow, State);
        return true;
    }
    case ctRowCheckBox:
        if (ACol != 0)
            return false;
        if (G.RowSelect(real) != State) {
            G.SetRowSelect(real, State);
            CheckBoxChange(ACol, ARow, State);
        }
        return true;
    // Tri-state boxes fall here and return false, so CheckAll and UnCheckAll skip them.
    default:
        return false;
    }
}

void TExGridCheckBoxes::CheckAll(Integer ACol)
{
    TExStringGrid& G = Grid();
    // Unlike the column adders, this starts at the first non-fixed row whatever CheckAllCheck
    // says; rows without a box simply return false.
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        ChangeCheckBoxState(ACol, r, true);
    // When FNumHidden is non-zero, the whole column is repainted once more at its display index;
    // UnCheckAll does not do this.
    if (G.FNumHidden > 0)
        G.RepaintCol(G.DisplColIndex(ACol));
}

void TExGridCheckBoxes::UnCheckAll(Integer ACol)
{
    TExStringGrid& G = Grid();
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        ChangeCheckBoxState(ACol, r, false);
}

void TExGridCheckBoxes::CheckBoxChange(Integer ACol, Integer ARow, bool State)
{
    TExStringGrid& G = Grid();
    if (G.OnCheckBoxChange)
        G.OnCheckBoxChange(&G, ACol, ARow, State);
}

void TExStringGrid::CheckBoxClick(Integer ACol, Integer ARow, TCheckBoxState State)
{
    if (OnCheckBoxClick)
        OnCheckBoxClick(this, ACol, ARow, State == cbChecked);
    if (OnCheckBoxClickState)
        OnCheckBoxClickState(this, ACol, ARow, State);
}

bool TExStringGrid::ClickCheckBox(Integer ACol, Integer ARow)
{
    // ACol is a display column, and the toggle and the read take the real one. The click events
    // still get the display column and row.
    const Integer rc = RealColIndex(ACol);
    if (!DoToggleCheckBox(rc, ARow, true))
        return false;
    // Stays cbUnchecked if the state cannot be read after the toggle.
    TCheckBoxState state = cbUnchecked;
    GetCheckBoxState(rc, NumHiddenRows() > 0 ? RealRowIndex(ARow) : ARow, state);
    CheckBoxClick(ACol, ARow, state);
    return true;
}

bool TExGridCheckBoxes::IsInCheckBox(Integer ACol, Integer ARow, Integer X, Integer Y)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr
        || !(IsCheckKind(g->CellType) || g->CellType == ctRadioButton))
        return false;
    // Without precise checking, any point in a cell holding a check box or a radio button counts
    // as a hit.
    if (!G.FMouseActions->PreciseCheckBoxCheck())
        return true;
    // The box is S pixels square with a 2-pixel margin from the cell edges. For example, with a
    // centred cell from Top 10 to Bottom 30 and S 16, top is 10 + (20 - 16) / 2 = 12, and rows 12
    // to 27 hit.
    const Integer S = G.FControlLook->CheckSize();
    // ACol is a real column here, so the rectangle is taken at its display index.
    const TRect R = G.CellRect(G.DisplColIndex(ACol), ARow);
    Integer top = 0;
    switch (g->CellVAlign) {
    case vaTop:
        top = R.Top + 2;
        break;
    case vaBottom:
        top = R.Bottom - S - 2;
        break;
    case vaCenter:
        top = R.Top + (R.Bottom - R.Top - S) / 2;
        break;
    default:
        break;
    }
    Integer left = R.Left + 2;
    switch (G.CalcCellAlignment(ACol, ARow).first) {
    case taRightJustify:
        left = R.Right - S - 2;
        // A right-aligned box sits before the text, so it moves left by the text width; a centred
        // box ignores the text.
        if (!G.Cells(ACol, ARow).isEmpty())
            left -= G.GetCellTextSize(ACol, ARow, false, false).X;
        break;
    case taCenter:
        left = R.Left + (R.Right - R.Left - S) / 2;
        break;
    default:
        break;
    }
    // The bounds are half-open: X equal to left + S is outside.
    return X >= left && X < left + S && Y >= top && Y < top + S;
}

// ------------------------------------------------------------ radio buttons

void TExGridCheckBoxes::AddRadioButton(Integer ACol, Integer ARow, bool State)
{
    TExStringGrid& G = Grid();
    if (ACol < 0 || ARow < 0 || ACol >= G.TotalColCount() || ARow >= G.TotalRowCount())
        throw DOzeDidoRivar(QStringLiteral("Invalid cell"));
    TCellGraphic* g =
        G.NewGraphic(ACol, ARow, ctRadioButton, haBeforeText, TExStringGrid::TCheckBoxSteps::GridCellVAlign(G));
    g->CellBoolean = State;
    g->CellAngle = 0;
    g->CellTransparent = true;
    G.RepaintRealCell(ACol, ARow);
}

bool TExGridCheckBoxes::IsRadioButtonChecked(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // HasRadioButton and the BaseCell lookup make a cell in the same area answer with its base
    // cell's button.
    if (!HasRadioButton(ACol, ARow))
        return false;
    const TPoint b = G.BaseCell(ACol, ARow);
    return G.GetCellGraphic(b.X, b.Y)->CellBoolean;
}

bool TExGridCheckBoxes::SetRadioButtonState(Integer ACol, Integer ARow, bool State)
{
    TExStringGrid& G = Grid();
    if (!HasRadioButton(ACol, ARow))
        return false;
    const TPoint b = G.BaseCell(ACol, ARow);
    TCellGraphic* g = G.GetCellGraphic(b.X, b.Y);
    // Only a real change repaints, but the result is true whenever a button is there.
    if (g->CellBoolean != State) {
        g->CellBoolean = State;
        G.RepaintRealCell(b.X, b.Y);
    }
    return true;
}

void TExGridCheckBoxes::AddRadioButtonColumn(Integer ACol)
{
    TExStringGrid& G = Grid();
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        AddRadioButton(ACol, r, false);
}

void TExGridCheckBoxes::RemoveRadioButtonColumn(Integer ACol)
{
    TExStringGrid& G = Grid();
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        if (HasRadioButton(ACol, r))
            RemoveRadioButton(ACol, r);
}

void TExGridCheckBoxes::SetRadioButtonColumnIndex(Integer ACol, Integer Index)
{
    TExStringGrid& G = Grid();
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        SetRadioButtonState(ACol, r, r == Index);
}

Integer TExGridCheckBoxes::GetRadioButtonColumnIndex(Integer ACol)
{
    TExStringGrid& G = Grid();
    // Returns the first checked non-fixed row, or -1 when none is checked.
    for (Integer r = G.FixedRows(); r < G.RowCount(); ++r)
        if (IsRadioButtonChecked(ACol, r))
            return r;
    return -1;
}

bool TExGridCheckBoxes::DoSelectRadioButton(Integer ACol, Integer ARow, bool CheckCanEdit)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr || g->CellType != ctRadioButton)
        return false;
    // This uses CheckAlwaysActive, the same switch as check boxes, not RadioAlwaysActive.
    if (CheckCanEdit && !G.FControlLook->CheckAlwaysActive) {
        bool canEdit = true;
        G.DoCanEditCell(ACol, ARow, canEdit);
        if (!canEdit)
            return false;
    }
    // Selecting a button that is already on changes nothing and still returns true; no change
    // event is raised either way.
    if (!g->CellBoolean) {
        g->CellBoolean = true;
        G.RepaintRealCell(ACol, ARow);
        // Clearing covers every display row from 0, fixed rows included, so at most one button in
        // the column stays on after a selection.
        for (Integer r = 0; r < G.RowCount(); ++r) {
            if (r == ARow)
                continue;
            TCellGraphic* other = G.GetCellGraphic(ACol, r);
            if (other != nullptr && other->CellType == ctRadioButton && other->CellBoolean) {
                other->CellBoolean = false;
                G.RepaintRealCell(ACol, r);
            }
        }
    }
    return true;
}

// ------------------------------------------------------------ radio groups

void TExGridCheckBoxes::AddRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio, TStrings* Options)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctRadio, haLeft, vaTop);
    // The radio group descriptor reuses fields. CellAngle holds the option count, CellBoolean
    // holds whether DirRadio is non-zero, CellIndex holds the chosen index, and CellBitmap holds
    // the option list. No bounds check or repaint is made here.
    g->CellAngle = Options != nullptr ? Options->Count() : 0;
    g->CellBoolean = DirRadio != 0;
    g->CellIndex = IdxRadio;
    g->SetCellBitmap(Options);
}

TStrings* TExGridCheckBoxes::CreateRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio)
{
    TExStringGrid& G = Grid();
    // The list starts empty and is returned for the caller to fill. CellAngle is reset to 0, and
    // CellCreated is set on the descriptor.
    auto* options = new TStringList();
    AddRadio(ACol, ARow, DirRadio, IdxRadio, options);
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    g->CellAngle = 0;
    g->CellCreated = true;
    return options;
}

bool TExGridCheckBoxes::GetRadioIdx(Integer ACol, Integer ARow, Integer& IdxRadio)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr)
        return false;
    // IdxRadio is written for any graphic kind, but the result is true only for a radio group.
    IdxRadio = g->CellIndex;
    return g->CellType == ctRadio;
}

bool TExGridCheckBoxes::SetRadioIdx(Integer ACol, Integer ARow, Integer IdxRadio)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr || g->CellType != ctRadio)
        return false;
    g->CellIndex = IdxRadio;
    // An index of -1 also clears the cell text, since the shown option lives in the text.
    if (IdxRadio == -1)
        G.SetCells(ACol, ARow, QString());
    G.RepaintRealCell(ACol, ARow);
    return true;
}

TStrings* TExGridCheckBoxes::GetRadioStrings(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (!IsRadio(ACol, ARow))
        return nullptr;
    const TPoint b = G.BaseCell(ACol, ARow);
    // Yields null when the stored object is not a TStrings.
    return dynamic_cast<TStrings*>(G.GetCellGraphic(b.X, b.Y)->CellBitmap());
}

void TExGridCheckBoxes::AdvanceRadio(Integer ACol, Integer ARow, bool CheckCanEdit)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr || g->CellType != ctRadio)
        return;
    // Edit permission here depends on RadioAlwaysActive.
    if (CheckCanEdit && !G.FControlLook->RadioAlwaysActive) {
        bool canEdit = true;
        G.DoCanEditCell(ACol, ARow, canEdit);
        if (!canEdit)
            return;
    }
    const auto* options = dynamic_cast<const TStrings*>(g->CellBitmap());
    const Integer count = options != nullptr ? options->Count() : 0;
    if (count == 0)
        return;
    // With a valid CellIndex the next option follows it. Otherwise the cell text is looked up, and
    // a text not in the list gives IndexOf -1, which means option 0. With three options, index 2
    // gives 3, which wraps to 0.
    Integer next = g->CellIndex >= 0 ? g->CellIndex + 1 : options->IndexOf(G.Cells(ACol, ARow)) + 1;
    if (next >= count)
        next = 0;
    // A CellIndex below -1 is left unchanged, so that cell keeps following its text alone.
    if (g->CellIndex >= -1)
        g->CellIndex = next;
    g->CellVar = {true, false, next};
    G.SetCells(ACol, ARow, options->Strings(next));
    G.RepaintRealCell(ACol, ARow);
}
