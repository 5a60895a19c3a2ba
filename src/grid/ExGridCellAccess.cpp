// TExStringGrid: cells by real row (hidden rows included) and in their
// original column order, the widths of all real columns, the per-cell look
// kept in each cell's properties, the row-wide colours, and the update lock
// that batches changes without painting.

#include "grid/ExGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "grid/ExUtil.h"
#include "platform/Messages.h"

// The access part is a base of TExStringGrid, so this cast down reaches the grid's own members; it
// holds only while the object really is a TExStringGrid.
TExStringGrid& TExGridCellAccess::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridCellAccess::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// Reads by real row through GetAllCells, so hidden rows are included.
QString TExGridCellAccess::AllWideCells(Integer ACol, Integer ARow) const { return GetAllCells(ACol, ARow); }

// Writes by real row through SetAllCells, with the same repaint rule.
void TExGridCellAccess::SetAllWideCells(Integer ACol, Integer ARow, const QString& Value)
{
    SetAllCells(ACol, ARow, Value);
}

// Displayed columns plus the hidden ones (FNumHidden), i.e. every real column.
Integer TExGridCellAccess::AllColCount() const { const TExStringGrid& G = Grid(); return G.ColCount() + G.FNumHidden; }

// Displayed rows plus hidden rows; real row numbers run from zero to one less than this.
Integer TExGridCellAccess::AllRowCount() const
{
    const TExStringGrid& G = Grid();
    return G.RowCount() + G.NumHiddenRows();
}

// The read-only flag as the grid's GetReadOnly reports it for this cell.
bool TExGridCellAccess::ReadOnly(Integer ACol, Integer ARow) const { return Grid().GetReadOnly(ACol, ARow); }

QString TExGridCellAccess::WideCells(Integer ACol, Integer ARow) const { return Grid().GetCellEx(ACol, ARow); }

void TExGridCellAccess::SetWideCells(Integer ACol, Integer ARow, const QString& Value)
{
    Grid().SetCellEx(ACol, ARow, Value);
}

// The grid's helpers that only this source uses.
struct TExStringGrid::TAccessorSteps {
    // The cell's properties hold nothing but what the cell has without them.
    static bool PropsHoldNothingOwn(TExStringGrid& G, Integer ACol, Integer ARow);
};

// ------------------------------------------------------------ update lock

void TExStringGrid::BeginUpdate()
{
    // Both BeginUpdate and EndUpdate return at once while the grid is not visible, so a pair
    // balances only if visibility stays the same between the two calls.
    if (!Visible())
        return;
    // The counter nests; each call also switches drawing off again while a window handle exists.
    ++FUpdateCount;
    if (HandleAllocated())
        SendMessage(this, WM_SETREDRAW, 0);
}

void TExStringGrid::EndUpdate()
{
    if (!Visible())
        return;
    // Extra EndUpdate calls stop at zero instead of going negative; redraw comes back only when
    // the outermost lock ends and the grid is not being destroyed.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount != 0 || IsDestroying())
        return;
    // The selection-change flag is cleared at the end of the outermost lock.
    FSelChange = false;
    if (HandleAllocated())
        SendMessage(this, WM_SETREDRAW, 1);
    // Drawing was off during the lock, so both the client area and the frame are invalidated to
    // show every batched change.
    Invalidate();
    InvalidateFrame();
}

// True counts one BeginUpdate and false one EndUpdate, so calls must pair like those two.
void TExStringGrid::SetLockUpdate(bool Value)
{
    if (Value)
        BeginUpdate();
    else
        EndUpdate();
}

// ------------------------------------------------------- cells by real row

QString TExGridCellAccess::GetAllCells(Integer ACol, Integer ARow) const
{
    // Negative indices give an empty string. A hidden row is read from its stored string list,
    // where a column past the list's end reads as empty; GetDisplText then turns the raw text into
    // its displayed form.
    const TExStringGrid& G = Grid();
    if (ACol < 0 || ARow < 0)
        return {};
    if (const TStringList* cells = HiddenRowStrings(ARow)) {
        QString text = ACol < cells->Count() ? cells->Strings(ACol) : QString();
        G.GetDisplText(ACol, ARow, text);
        return text;
    }
    // A shown row is mapped from its real number to its displayed number first.
    return G.GetCellEx(ACol, G.DisplRowIndex(ARow));
}

// The cell is written by real row; a repaint follows only for a shown row whose column currently
// stands at another displayed position.
void TExGridCellAccess::SetAllCells(Integer ACol, Integer ARow, const QString& Value)
{
    TExStringGrid& G = Grid();
    G.SetCellsEx(ACol, ARow, Value);
    if (HiddenRowStrings(ARow) == nullptr && G.DisplColIndex(ACol) != ACol)
        G.RepaintCell(G.DisplColIndex(ACol), G.DisplRowIndex(ARow));
}

// The raw stored text, without display conversion; hidden rows outside the list's range give an
// empty string.
QString TExGridCellAccess::AllGridCells(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    if (const TStringList* cells = HiddenRowStrings(ARow))
        return ACol >= 0 && ACol < cells->Count() ? cells->Strings(ACol) : QString();
    return G.GetGridCell(ACol, G.DisplRowIndex(ARow));
}

// Writes to a hidden row beyond its string list are dropped; the list is not extended here, unlike
// in SetAllObjects.
void TExGridCellAccess::SetAllGridCells(Integer ACol, Integer ARow, const QString& Value)
{
    TExStringGrid& G = Grid();
    if (TStringList* cells = HiddenRowStrings(ARow)) {
        if (ACol >= 0 && ACol < cells->Count())
            cells->SetStrings(ACol, Value);
        return;
    }
    G.SetGridCell(ACol, G.DisplRowIndex(ARow), Value);
    if (G.DisplColIndex(ACol) != ACol)
        G.RepaintCell(G.DisplColIndex(ACol), G.DisplRowIndex(ARow));
}

// Gives back the raw object slot, which may hold the cell's TCellProperties rather than the user
// object.
TObject* TExGridCellAccess::GetAllGridObjects(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    if (const TStringList* cells = HiddenRowStrings(ARow))
        return ACol >= 0 && ACol < cells->Count() ? cells->Objects(ACol) : nullptr;
    return G.GetGridObject(ACol, G.DisplRowIndex(ARow));
}

// Shown rows go through Objects; for a hidden row the user object is taken out of the cell's
// properties when the slot holds them, else the slot is returned as it is.
TObject* TExGridCellAccess::AllObjects(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    if (HiddenRowStrings(ARow) == nullptr)
        return G.Objects(ACol, G.DisplRowIndex(ARow));
    TObject* slot = GetAllGridObjects(ACol, ARow);
    if (const auto* props = dynamic_cast<const TCellProperties*>(slot))
        return props->CellObject();
    return slot;
}

// For a hidden row the string list is padded with empty strings up to the column: with Count 2 and
// ACol 4, three strings are added so that index 4 exists.
void TExGridCellAccess::SetAllObjects(Integer ACol, Integer ARow, TObject* Value)
{
    TExStringGrid& G = Grid();
    TStringList* cells = HiddenRowStrings(ARow);
    if (cells == nullptr) {
        G.SetObjects(ACol, G.DisplRowIndex(ARow), Value);
        return;
    }
    while (cells->Count() <= ACol)
        cells->Add(QString());
    // The object is kept as the user object of the cell's properties, so
    // that it is found where Objects looks once the row is shown again.
    auto* props = dynamic_cast<TCellProperties*>(cells->Objects(ACol));
    if (props == nullptr) {
        // New properties are made for the real row, and FHasCellProps tells the grid that cell
        // properties are now in use.
        props = new TCellProperties(&G, ACol, ARow);
        cells->SetObjects(ACol, props);
        G.FHasCellProps = true;
    }
    props->SetCellObject(Value);
}

// FindHiddenRow gives the index of the row's item in FGridItems, or a negative value for a shown
// row; a null result is the test every accessor here uses to tell shown rows from hidden ones.
TStringList* TExGridCellAccess::HiddenRowStrings(Integer ARow) const
{
    const TExStringGrid& G = Grid();
    const Integer item = G.FindHiddenRow(ARow);
    return item >= 0 ? G.FGridItems->ItemsAs<TGridItem>(item)->Items() : nullptr;
}

// ColumnPosition maps the column's original number to where it stands now; the row is used as
// given.
QString TExGridCellAccess::OriginalCells(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return G.Cells(G.ColumnPosition(ACol), ARow);
}

void TExGridCellAccess::SetOriginalCells(Integer ACol, Integer ARow, const QString& Value)
{
    TExStringGrid& G = Grid();
    G.SetCells(G.ColumnPosition(ACol), ARow, Value);
}

// The cell's text as StrippedCell gives it.
QString TExGridCellAccess::StrippedCells(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return G.StrippedCell(ACol, ARow);
}

// Counts carriage returns plus one: an empty cell gives 1, and "a\rb\rc" gives 3; a CR-LF pair
// counts once.
Integer TExGridCellAccess::LinesInCell(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return Integer(G.Cells(ACol, ARow).count(u'\r')) + 1;
}

// ------------------------------------------------------------ column widths

Integer TExGridCellAccess::AllColWidths(Integer ACol) const
{
    // Columns 0 through MAX_COLUMNS inclusive are accepted, others throw. A hidden column, or one
    // whose displayed index lies past ColCount, reports its stored width; any other reports the
    // live width.
    const TExStringGrid& G = Grid();
    if (ACol < 0 || ACol > MAX_COLUMNS)
        throw DOzeDidoRivar(QStringLiteral("Invalid column %1 accessed").arg(ACol));
    const Integer d = G.RealToDisplCol(ACol);
    if (G.IsHiddenColumn(ACol) || d >= G.ColCount())
        return G.FAllColWidths[size_t(ACol)];
    return G.ColWidths(d);
}

void TExGridCellAccess::SetAllColWidths(Integer ACol, Integer Value)
{
    TExStringGrid& G = Grid();
    if (ACol < 0 || ACol > MAX_COLUMNS)
        throw DOzeDidoRivar(QStringLiteral("Invalid column %1 accessed").arg(ACol));
    // The stored copy is clamped to the SmallInt range (40000 is stored as 32767), while a shown
    // column receives Value unclamped.
    G.FAllColWidths[size_t(ACol)] = SmallInt(std::clamp<Integer>(Value, -32768, 32767));
    const Integer d = G.RealToDisplCol(ACol);
    if (!G.IsHiddenColumn(ACol) && d < G.ColCount())
        G.SetColWidths(d, Value);
}

// ------------------------------------------------------------ per-cell look

namespace {

// Reads a value of the cell's properties, or the default without any.
template <class T, class Fn> T PropOr(const TCellProperties* Props, T Default, Fn Get)
{
    // Readers never create properties: a cell without any yields the given default.
    return Props != nullptr ? Get(Props) : Default;
}

} // namespace

// clNone while the cell has no properties.
TColor TExGridCellAccess::Colors(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return PropOr(G.PropsOf(ACol, ARow), clNone, [](const TCellProperties* p) { return p->BrushColor(); });
}

void TExGridCellAccess::SetColors(Integer ACol, Integer ARow, TColor Value)
{
    TExStringGrid& G = Grid();
    // The properties repaint their cell (held back while updates are locked).
    G.GetCellProperties(ACol, ARow)->SetBrushColor(Value);
}

TColor TExGridCellAccess::ColorsTo(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return PropOr(G.PropsOf(ACol, ARow), clNone, [](const TCellProperties* p) { return p->BrushColorTo(); });
}

void TExGridCellAccess::SetColorsTo(Integer ACol, Integer ARow, TColor Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetBrushColorTo(Value);
}

TCellGradientDirection TExGridCellAccess::Gradients(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return PropOr(G.PropsOf(ACol, ARow), GradientVertical,
                  [](const TCellProperties* p) { return p->GradientDirection(); });
}

// The repaint uses the displayed column and the row exactly as passed.
void TExGridCellAccess::SetGradients(Integer ACol, Integer ARow, TCellGradientDirection Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetGradientDirection(Value);
    G.RepaintCell(G.DisplColIndex(ACol), ARow);
}

TColor TExGridCellAccess::FontColors(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return PropOr(G.PropsOf(ACol, ARow), clNone, [](const TCellProperties* p) { return p->FontColor(); });
}

void TExGridCellAccess::SetFontColors(Integer ACol, Integer ARow, TColor Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetFontColor(Value);
    G.RepaintCell(G.DisplColIndex(ACol), ARow);
}

TFontStyles TExGridCellAccess::FontStyles(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return PropOr(G.PropsOf(ACol, ARow), TFontStyles(), [](const TCellProperties* p) { return p->FontStyle(); });
}

void TExGridCellAccess::SetFontStyles(Integer ACol, Integer ARow, TFontStyles Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetFontStyle(Value);
    G.RepaintCell(G.DisplColIndex(ACol), ARow);
}

Integer TExGridCellAccess::FontSizes(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return PropOr(G.PropsOf(ACol, ARow), Integer(0), [](const TCellProperties* p) { return p->FontSize(); });
}

void TExGridCellAccess::SetFontSizes(Integer ACol, Integer ARow, Integer Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetFontSize(Value);
    G.RepaintCell(G.DisplColIndex(ACol), ARow);
}

QString TExGridCellAccess::FontNames(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return PropOr(G.PropsOf(ACol, ARow), QString(), [](const TCellProperties* p) { return p->FontName(); });
}

void TExGridCellAccess::SetFontNames(Integer ACol, Integer ARow, const QString& Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetFontName(Value);
    G.RepaintCell(G.DisplColIndex(ACol), ARow);
}

// Copies name, size, style and colour in one go; unlike the single-attribute setters, the repaint
// is skipped while an update lock is held.
void TExGridCellAccess::SetFonts(Integer ACol, Integer ARow, const TFont* AFont)
{
    TExStringGrid& G = Grid();
    TCellProperties* p = G.GetCellProperties(ACol, ARow);
    p->SetFontName(AFont->Name());
    p->SetFontSize(AFont->Size());
    p->SetFontStyle(AFont->Style());
    p->SetFontColor(AFont->Color());
    if (G.FUpdateCount == 0)
        G.RepaintCell(G.DisplColIndex(ACol), ARow);
}

TAlignment TExGridCellAccess::Alignments(Integer ACol, Integer ARow) const
{
    const TExStringGrid& G = Grid();
    return PropOr(G.PropsOf(ACol, ARow), taLeftJustify, [](const TCellProperties* p) { return p->Alignment(); });
}

void TExGridCellAccess::SetAlignments(Integer ACol, Integer ARow, TAlignment Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetAlignment(Value);
    G.RepaintCell(G.DisplColIndex(ACol), ARow);
}

void TExGridCellAccess::SetReadOnly(Integer ACol, Integer ARow, bool Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetReadOnly(Value);
    G.RepaintCell(G.DisplColIndex(ACol), ARow);
}

// Unlike the other readers, this one goes through GetCellProperties rather than PropsOf, even just
// to read.
bool TExGridCellAccess::WordWraps(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    return G.GetCellProperties(ACol, ARow)->WordWrap();
}

void TExGridCellAccess::SetWordWraps(Integer ACol, Integer ARow, bool Value)
{
    TExStringGrid& G = Grid();
    G.GetCellProperties(ACol, ARow)->SetWordWrap(Value);
}

// ------------------------------------------------------------ row colours

// A colour given back (clNone) takes only that colour from the row: the
// cells keep their read-only flags, merged areas, graphics and looks; a
// properties object left holding nothing of its own is freed, so that its
// cell is as if it never had one.

bool TExStringGrid::TAccessorSteps::PropsHoldNothingOwn(TExStringGrid& G, Integer ACol, Integer ARow)
{
    // No properties means nothing to free, so false. Anything beyond the look, such as objects, a
    // control, read-only, merging, borders, brush style, calculation, node level or editor, keeps
    // the properties.
    TCellProperties* p = G.PropsOf(ACol, ARow);
    if (p == nullptr)
        return false;
    if (p->GraphicObject() != nullptr || p->CellObject() != nullptr || p->CalcObject() != nullptr
        || p->Control() != nullptr || p->ReadOnly() || !p->IsBaseCell() || p->CellSpanX() != -1 || p->CellSpanY() != -1
        || p->BorderWidth() != 0 || p->BorderColor() != 0 || p->BrushStyle() != bsSolid || p->CalcType() != acNONE
        || p->NodeLevel() != 0 || p->Editor() != edNormal)
        return false;
    // The looks against those of the same cell without properties.
    G.SetGridObject(ACol, ARow, nullptr);
    // The cell's properties are detached for a moment so that CreateCellProperties builds what the
    // cell would get without them; they are put back before comparing, and the temporary copy is
    // deleted afterwards.
    TCellProperties* fresh = G.CreateCellProperties(ACol, ARow);
    G.SetGridObject(ACol, ARow, p);
    // A colour counts as unset when it is clNone or equals the default.
    auto unsetOr = [](TColor Own, TColor Default) { return Own == clNone || Own == Default; };
    // An empty font name, size 0 and an empty style also count as unset, just like matching the
    // defaults.
    const bool plain = p->Alignment() == fresh->Alignment() && p->VAlignment() == fresh->VAlignment()
                       && p->WordWrap() == fresh->WordWrap() && p->GradientDirection() == fresh->GradientDirection()
                       && (p->FontName().isEmpty() || p->FontName() == fresh->FontName())
                       && (p->FontSize() == 0 || p->FontSize() == fresh->FontSize())
                       && (p->FontStyle().Empty() || p->FontStyle() == fresh->FontStyle())
                       && unsetOr(p->FontColor(), fresh->FontColor())
                       && unsetOr(p->BrushColor(), fresh->BrushColor())
                       && unsetOr(p->BrushColorTo(), fresh->BrushColorTo());
    delete fresh;
    return plain;
}

// Runs from the first non-fixed column through every real column, hidden ones included. Setting a
// colour goes through GetCellProperties for every cell; clearing touches only cells that already
// have properties and frees those left holding nothing. The row is repainted once at the end.
void TExGridCellAccess::SetRowColor(Integer ARow, TColor Value)
{
    TExStringGrid& G = Grid();
    for (Integer c = G.FixedCols(); c < AllColCount(); ++c) {
        if (Value != clNone) {
            G.GetCellProperties(c, ARow)->SetBrushColor(Value);
        } else if (TCellProperties* p = G.PropsOf(c, ARow)) {
            p->SetBrushColor(clNone);
            if (TExStringGrid::TAccessorSteps::PropsHoldNothingOwn(G, c, ARow))
                G.FreeCellProperties(c, ARow);
        }
    }
    G.RepaintRow(ARow);
}

// The same steps as SetRowColor, applied to the second gradient colour.
void TExGridCellAccess::SetRowColorTo(Integer ARow, TColor Value)
{
    TExStringGrid& G = Grid();
    for (Integer c = G.FixedCols(); c < AllColCount(); ++c) {
        if (Value != clNone) {
            G.GetCellProperties(c, ARow)->SetBrushColorTo(Value);
        } else if (TCellProperties* p = G.PropsOf(c, ARow)) {
            p->SetBrushColorTo(clNone);
            if (TExStringGrid::TAccessorSteps::PropsHoldNothingOwn(G, c, ARow))
                G.FreeCellProperties(c, ARow);
        }
    }
    G.RepaintRow(ARow);
}

// Clearing skips cells whose brush colour is set, so a cell with a colour of its own keeps its
// font colour too.
void TExGridCellAccess::SetRowFontColor(Integer ARow, TColor Value)
{
    TExStringGrid& G = Grid();
    for (Integer c = G.FixedCols(); c < AllColCount(); ++c) {
        if (Value != clNone) {
            G.GetCellProperties(c, ARow)->SetFontColor(Value);
        } else if (TCellProperties* p = G.PropsOf(c, ARow); p != nullptr && Colors(c, ARow) == clNone) {
            // (A cell with a colour of its own keeps its font colour too.)
            p->SetFontColor(clNone);
            if (TExStringGrid::TAccessorSteps::PropsHoldNothingOwn(G, c, ARow))
                G.FreeCellProperties(c, ARow);
        }
    }
    G.RepaintRow(ARow);
}

// ------------------------------------------------------------ small settings

void TExGridCellAccess::SetGridCursor(TCursor Value)
{
    // FOldCursor is set to the same value, so the cursor kept for later matches the new one.
    TExStringGrid& G = Grid();
    G.SetCursor(Value);
    G.FOldCursor = Value;
}

// Setting the current bounds again makes the grid re-apply its sizing under the new
// integral-height setting.
void TExGridCellAccess::SetIntegralHeightEx(bool Value)
{
    TExStringGrid& G = Grid();
    G.SetIntegralHeight(Value);
    G.SetBounds(G.Left(), G.Top(), G.Width(), G.Height());
}
