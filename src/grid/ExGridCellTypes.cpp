// TExStringGrid: what a cell holds besides its text (its graphic and cell
// type), the size of that graphic, the typed views of the cell text
// (integers, floats, dates, times, form-control values), the display text
// hook, and the column and row header texts.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGridCellGraphic.h"
#include "grid/ExUtil.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/Text.h"

// Gives the string grid's cells a typed layer through Grid(), which casts this part back to the
// TExStringGrid deriving from it. A cell's graphic is a TCellGraphic kept as the graphic object in
// the cell's properties. GetCellGraphic and GetCellType read that graphic; CreateCellGraphic and
// RemoveCellGraphic replace or free it, but never the grid's own shared graphic. In the row check
// box mode, that shared graphic stands in for every cell of column 0 and is refilled on each call.
// The size functions turn a graphic's kind, alignment and neighbouring text into the space it
// needs. The typed getters and setters convert through the cell text, raising DOzeDidoRivar when
// it does not parse.
TExStringGrid& TExGridCellTypes::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridCellTypes::Grid() const { return static_cast<const TExStringGrid&>(*this); }

TCellGraphic* TExGridCellTypes::CellGraphics(Integer ACol, Integer ARow) { return GetCellGraphic(ACol, ARow); }

TCellType TExGridCellTypes::CellTypes(Integer ACol, Integer ARow) { return GetCellType(ACol, ARow); }

// ------------------------------------------------------------ graphics

TCellGraphic* TExGridCellTypes::GetCellGraphic(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // In the row check box mode, column 0 has no stored graphic: the grid's single shared
    // descriptor is refilled here and returned. A caller must use it before the next call
    // overwrites it.
    if (G.FMouseActions->HotmailRowSelect() && ACol == 0) {
        // One graphic serves every row as its row check box.
        TCellGraphic* g = G.FCellGraphic.get();
        g->CellType = ctRowCheckBox;
        g->CellTransparent = G.FControlLook->ControlStyle() == csFlat;
        const Integer normal = G.RowCount() - G.FixedRows();
        if (ARow == 0) {
            const Integer selected = G.FSelectedRows->Count();
            // The header row shows a mixed state (CellAngle 1) when some but not all normal rows
            // are selected, and is checked when all are. With 10 normal rows and 3 selected,
            // CellAngle is 1 and CellBoolean is false.
            g->CellAngle = selected >= 1 && selected < normal ? 1 : 0;
            g->CellBoolean = selected >= normal;
        } else {
            g->CellAngle = 0;
            // Other rows are checked when their real row is selected.
            g->CellBoolean = ARow >= 0 && G.RowSelect(G.RealRowIndex(ARow));
        }
        return g;
    }
    if (ACol < 0 || ARow < 0)
        return nullptr;
    return dynamic_cast<TCellGraphic*>(G.GetGraphicObjectEx(ACol, ARow));
}

TCellGraphic* TExGridCellTypes::LentCellGraphic(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // Answers the shared descriptor only in column 0 of the row check box mode, and nullptr
    // everywhere else.
    if (!G.FMouseActions->HotmailRowSelect() || ACol != 0)
        return nullptr;
    TCellGraphic* g = G.FCellGraphic.get();
    g->CellType = ctRowCheckBox;
    g->CellTransparent = G.FControlLook->ControlStyle() == csFlat;
    g->CellAngle = 0;
    g->CellBoolean = ARow >= 0 && G.RowSelect(ARow);
    return g;
}

TCellType TExGridCellTypes::GetCellType(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // A negative index gives ctEmpty; in this mode, column 0 always reports ctRowCheckBox.
    if (ACol < 0 || ARow < 0)
        return ctEmpty;
    if (G.FMouseActions->HotmailRowSelect() && ACol == 0)
        return ctRowCheckBox;
    const auto* g = dynamic_cast<const TCellGraphic*>(G.GetGraphicObjectEx(ACol, ARow));
    return g != nullptr ? g->CellType : ctEmpty;
}

TCellGraphic* TExGridCellTypes::CreateCellGraphic(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // The slot is emptied before the old graphic is deleted. The shared descriptor and virtual
    // check boxes are not owned by the cell and are left alive.
    if (auto* old = dynamic_cast<TCellGraphic*>(G.GetGraphicObjectEx(ACol, ARow))) {
        G.SetGraphicObjectEx(ACol, ARow, nullptr);
        if (old != G.FCellGraphic.get() && old->CellType != ctVirtCheckBox)
            delete old;
    }
    auto* g = new TCellGraphic();
    G.SetGraphicObjectEx(ACol, ARow, g);
    // Repaints only when hidden columns move the cell to a different display column.
    if (G.FNumHidden > 0 && G.RealToDisplCol(ACol) != ACol)
        G.RepaintCell(G.RealToDisplCol(ACol), ARow);
    return g;
}

bool TExGridCellTypes::RemoveCellGraphic(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    auto* g = dynamic_cast<TCellGraphic*>(G.GetGraphicObjectEx(ACol, ARow));
    if (g == nullptr)
        return false;
    G.SetGraphicObjectEx(ACol, ARow, nullptr);
    // Row check boxes are not deleted either, since they may be the shared descriptor lent to
    // column 0.
    if (g != G.FCellGraphic.get() && g->CellType != ctVirtCheckBox && g->CellType != ctRowCheckBox)
        delete g;
    // No repaint while the grid is being destroyed.
    if (!G.IsDestroying())
        G.RepaintCell(G.RealToDisplCol(ACol), ARow);
    return true;
}

bool TExGridCellTypes::RemoveCellGraphicOfType(Integer ACol, Integer ARow, TCellType CellType)
{
    // Checks the type first, so a graphic of any other kind stays.
    return GetCellType(ACol, ARow) == CellType && RemoveCellGraphic(ACol, ARow);
}

TPoint TExGridCellTypes::GetCellGraphicSize(Integer ACol, Integer ARow)
{
    return CalcCellGraphicSize(ACol, ARow, 0);
}

namespace {

// The size of a picture object a cell holds (a graphic or a picture).
TPoint GraphicObjectSize(const TObject* Object)
{
    if (const auto* graphic = dynamic_cast<const TGraphic*>(Object))
        return {graphic->Width(), graphic->Height()};
    if (const auto* picture = dynamic_cast<const TPicture*>(Object))
        return {picture->Width(), picture->Height()};
    return {0, 0};
}

// A radio group's choices side by side (CellBoolean) or one under another,
// each line at least MinLine high.
TPoint RadioGroupSize(TCanvas* Canvas, const TCellGraphic* G, Integer MinLine)
{
    TPoint size{0, 0};
    const auto* choices = dynamic_cast<const TStrings*>(G->CellBitmap());
    if (choices == nullptr)
        return size;
    // The height of one text line in the canvas's current font.
    const Integer lineHeight = Canvas->TextHeight(QStringLiteral("gh"));
    if (G->CellBoolean) {
        // Side by side, each choice takes its text width plus 12, so choices 30 and 40 wide give
        // 94.
        for (Integer i = 0; i < choices->Count(); ++i)
            size.X += Canvas->TextWidth(choices->Strings(i)) + 12;
        size.Y = lineHeight;
    } else {
        size.X = 12;
        for (Integer i = 0; i < choices->Count(); ++i)
            size.X = std::max(size.X, Canvas->TextWidth(choices->Strings(i)) + 12);
        // One under another, each line takes at least MinLine.
        size.Y = std::max(MinLine, lineHeight) * choices->Count();
    }
    return size;
}

} // namespace

TPoint TExGridCellTypes::CalcCellGraphicSize(Integer ACol, Integer ARow, Integer FreeHeight)
{
    TExStringGrid& G = Grid();
    TPoint size{0, 0};
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (g == nullptr)
        return size;
    // With text in the cell, the graphic's width counts only when it sits before or after the
    // text. Its height counts only when it sits above or under the text (icons always count their
    // height).
    const bool withText = !G.Cells(ACol, ARow).isEmpty();
    const bool beside = g->CellHAlign == haBeforeText || g->CellHAlign == haAfterText;
    const bool over = g->CellVAlign == vaUnderText || g->CellVAlign == vaAboveText;
    const Integer dc = G.RealToDisplCol(ACol);
    TCanvas* canvas = G.Canvas();
    bool widthTaken = false;
    switch (g->CellType) {
    case ctIcon: {
        const TPoint s = GraphicObjectSize(g->CellIcon());
        size = {beside || !withText ? s.X : 0, s.Y};
        break;
    }
    case ctBitmap: {
        const TPoint s = GraphicObjectSize(g->CellBitmap());
        size = {beside || !withText ? s.X : 0, over || !withText ? s.Y : 0};
        break;
    }
    case ctImageList:
    case ctDataImage:
        if (G.FGridImages != nullptr) {
            size.X = beside || !withText ? G.FGridImages->Width() : 0;
            size.Y = over || !withText ? G.FGridImages->Height() : 0;
        }
        break;
    case ctPicture:
    case ctFilePicture: {
        // Fitted as the cell paints it, inside the text margins.
        const TPoint cell = G.CellSize(dc, ARow);
        // The cell size minus the text margins, one pixel, and the FreeHeight the caller keeps for
        // other content.
        Integer w = cell.X - G.XYOffset().X - 1, h = cell.Y - G.XYOffset().Y - FreeHeight - 1;
        g->GetPictureSize(w, h);
        size = {std::max(w, 0), std::max(h, 0)};
        break;
    }
    case ctButton:
    case ctBitButton: {
        // Buttons pack their width in the low 16 bits of CellIndex and their height in the high
        // 16. For example, 0x00140050 gives 80 x 20.
        size.X = g->CellIndex & 0xFFFF;
        size.Y = (g->CellIndex >> 16) & 0xFFFF;
        // The caption in the grid's font, the canvas's own font kept.
        auto captionWidth = [&] {
            TFont kept;
            kept.Assign(canvas->Font());
            canvas->SetFont(G.Font());
            const Integer w = canvas->TextWidth(g->CellText) + 4;
            canvas->SetFont(&kept);
            return w;
        };
        if (withText) {
            if (g->CellHAlign == haCenter || over)
                size.X = 0;
            else if (g->CellHAlign == haFull) {
                size.X = captionWidth();
                widthTaken = true;
            }
            if (!over)
                size.Y = 0;
        } else if (g->CellHAlign == haFull) {
            size.X = captionWidth();
            widthTaken = true;
        }
        break;
    }
    case ctInterface: {
        const TPoint cell = G.CellSize(dc, ARow);
        const ICellDraw* i = g->CellInterface();
        // The object's own size is used only when both dimensions are non-zero; otherwise the
        // graphic fills the cell.
        const bool reported = i != nullptr && i->Width() != 0 && i->Height() != 0;
        size = reported ? TPoint{i->Width(), i->Height()} : cell;
        break;
    }
    case ctProgressPie:
        size = {20, 20};
        break;
    case ctRadioButton:
        size = {G.FControlLook->RadioSize(), G.FControlLook->RadioSize()};
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox:
        size = {G.FControlLook->CheckSize(), G.FControlLook->CheckSize()};
        break;
    case ctRadio:
        size = RadioGroupSize(canvas, g, 16);
        break;
    case ctRating:
        // Each rating unit is 18 pixels wide, so CellAngle 5 gives 90 x 16. The width is kept even
        // for haFull.
        size = {g->CellAngle * 18, 16};
        widthTaken = true;
        break;
    case ctImages:
        if (const auto* list = dynamic_cast<const TIntList*>(g->CellBitmap()); list != nullptr && G.FGridImages) {
            const Integer iw = G.FGridImages->Width(), ih = G.FGridImages->Height();
            // CellBoolean lays the list's images in a row; otherwise they are stacked in a column.
            size = g->CellBoolean ? TPoint{list->Count() * iw, ih} : TPoint{iw, list->Count() * ih};
        }
        break;
    default:
        break;
    }
    const TRect r = G.CellRect(dc, ARow);
    // Full alignment takes the cell rectangle's size. Width is taken only when no case above has
    // set its own (button captions, ratings).
    if (g->CellVAlign == vaFull)
        size.Y = r.Height();
    if (g->CellHAlign == haFull && !widthTaken)
        size.X = r.Width();
    return size;
}

// Sizes the graphic for a given area and scale. Unlike CalcCellGraphicSize, the text margins and
// the full alignments are not applied.
TPoint TExGridCellTypes::CalcCellGraphicSizeAt(Integer ACol, Integer ARow, Integer Width, Integer Height, double Scale)
{
    TExStringGrid& G = Grid();
    TPoint size{0, 0};
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (g == nullptr)
        return size;
    const bool withText = !G.Cells(ACol, ARow).isEmpty();
    const bool beside = g->CellHAlign == haBeforeText || g->CellHAlign == haAfterText;
    const Integer dc = G.RealToDisplCol(ACol);
    switch (g->CellType) {
    case ctBitmap: size = GraphicObjectSize(g->CellBitmap()); break;
    case ctIcon: size = GraphicObjectSize(g->CellIcon()); break;
    case ctImageList:
        if (G.FGridImages != nullptr)
            size = {beside || !withText ? G.FGridImages->Width() : 0, G.FGridImages->Height()};
        break;
    case ctDataImage:
        if (G.FGridImages != nullptr)
            size = {G.FGridImages->Width(), G.FGridImages->Height()};
        break;
    case ctNode:
    case ctProgressPie: size = {20, 20}; break;
    case ctRadio:
        size = RadioGroupSize(G.Canvas(), g, 0);
        break;
    case ctPicture:
    case ctFilePicture: {
        Integer w = Width, h = Height;
        g->GetPictureSize(w, h);
        // A non-positive scale counts as 1. A fitted 200 x 100 picture at scale 2 reports 100 x
        // 50.
        const double scale = Scale > 0 ? Scale : 1.0;
        size = {Integer(std::lround(w / scale)), Integer(std::lround(h / scale))};
        break;
    }
    case ctProgress:
    case ctXPProgress: size = {G.ColWidths(dc), G.RowHeights(ARow)}; break;
    case ctButton:
    case ctBitButton: size = {g->CellIndex & 0xFFFF, (g->CellIndex >> 16) & 0xFFFF}; break;
    case ctInterface: {
        const TRect r = G.CellRect(dc, ARow);
        const ICellDraw* i = g->CellInterface();
        size.X = i != nullptr && i->Width() != 0 ? i->Width() : r.Width();
        size.Y = i != nullptr && i->Height() != 0 ? i->Height() : r.Height();
        break;
    }
    case ctShape: {
        const Integer side = G.RowHeights(ARow) - 2 * G.XYOffset().Y;
        size = {side, side};
        break;
    }
    case ctRadioButton: size = {G.FControlLook->RadioSize(), G.FControlLook->RadioSize()}; break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox: size = {G.FControlLook->CheckSize(), G.FControlLook->CheckSize()}; break;
    default: break;
    }
    return size;
}

Integer TExGridCellTypes::GetCellImageKey(Integer ACol, Integer ARow)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (g == nullptr)
        return -1;
    // The picture's and the icon's identity: equal pictures sort together.
    switch (g->CellType) {
    // The pointer is masked to a non-negative integer, so cells sharing one picture object get
    // equal keys.
    case ctBitmap: return Integer(reinterpret_cast<std::uintptr_t>(g->CellBitmap()) & 0x7FFFFFFF);
    case ctIcon: return Integer(reinterpret_cast<std::uintptr_t>(g->CellIcon()) & 0x7FFFFFFF);
    case ctImageList: return g->CellIndex;
    default: return -1;
    }
}

Integer TExStringGrid::GetNodeIndent(Integer ARow)
{
    if (!HasNodes() || ARow < 0 || !HasCellProperties(0, ARow))
        return 0;
    // The indent grows with the node level held in column 0's properties; level 2 with an indent
    // of 12 gives 24.
    return PropsOf(0, ARow)->NodeLevel() * NodeIndent();
}

bool TExGridCellTypes::IsSortIndicatorCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    Integer row = ARow;
    // A merged cell counts as its last row, so the indicator row can fall inside a merged header.
    // More than one normal row is also required.
    if (G.IsMergedCell(ACol, ARow))
        row += G.CellSpan(ACol, ARow).Y;
    return row == G.FSortSettings->Row && G.FSortSettings->Show && G.RowCount() > G.FixedRows() + 1;
}

// ------------------------------------------------------------ typed access

QString TExStringGrid::StrippedCell(Integer ACol, Integer ARow) const
{
    return StripHTMLTags(Cells(ACol, ARow));
}

namespace {

Integer ToInteger(const QString& Text)
{
    const QString s = Text.trimmed();
    // An empty text or a lone minus reads as 0 instead of raising.
    if (s.isEmpty() || s == QLatin1String("-"))
        return 0;
    bool ok = false;
    const Integer v = s.toInt(&ok);
    if (!ok)
        throw DOzeDidoRivar(QStringLiteral("Cell does not contain integer value"));
    return v;
}

double ToFloat(const QString& Text)
{
    // Unlike ToInteger, only the number extracted from the text is converted.
    const QString s = ExtractNumber(Text);
    if (s.isEmpty() || s == QLatin1String("-"))
        return 0;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        throw DOzeDidoRivar(QStringLiteral("Cell does not contain a float value"));
    return v;
}

} // namespace

Integer TExGridCellTypes::Ints(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // The text is converted after its HTML tags are stripped.
    return ToInteger(G.StrippedCell(ACol, ARow));
}

void TExGridCellTypes::SetInts(Integer ACol, Integer ARow, Integer Value)
{
    TExStringGrid& G = Grid();
    G.SetCells(ACol, ARow, QString::number(Value));
    // With hidden columns, the cell at its display position is repainted as well.
    if (G.FNumHidden > 0)
        G.RepaintCell(G.RealToDisplCol(ACol), ARow);
}

Integer TExGridCellTypes::AllInts(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // Reads by real row and without stripping tags.
    return ToInteger(G.AllCells(ACol, ARow));
}

void TExGridCellTypes::SetAllInts(Integer ACol, Integer ARow, Integer Value)
{
    TExStringGrid& G = Grid();
    G.SetCellsEx(ACol, ARow, QString::number(Value));
}

double TExGridCellTypes::Floats(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    return ToFloat(G.StrippedCell(ACol, ARow));
}

void TExGridCellTypes::SetFloats(Integer ACol, Integer ARow, double Value)
{
    TExStringGrid& G = Grid();
    QString fmt = G.FloatFormat();
    // GetFloatFormat may set the format for this one cell; here it answers the grid's FloatFormat.
    GetFloatFormat(ACol, ARow, fmt);
    G.SetCells(ACol, ARow, Format(fmt, {Value}));
}

double TExGridCellTypes::AllFloats(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    return ToFloat(G.AllCells(ACol, ARow));
}

void TExGridCellTypes::SetAllFloats(Integer ACol, Integer ARow, double Value)
{
    TExStringGrid& G = Grid();
    G.SetCellsEx(ACol, ARow, Format(G.FloatFormat(), {Value}));
}

void TExGridCellTypes::GetFloatFormat(Integer ACol, Integer ARow, QString& Format)
{
    TExStringGrid& G = Grid();
    Format = G.FloatFormat();
}

TDateTime TExGridCellTypes::Dates(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    return StrToDate(G.Cells(ACol, ARow));
}

void TExGridCellTypes::SetDates(Integer ACol, Integer ARow, TDateTime Value)
{
    TExStringGrid& G = Grid();
    // A zero or negative date writes an empty text unless ShowNullDates is set.
    if (Value > 0 || G.ShowNullDates())
        G.SetCells(ACol, ARow, DateToStr(Value));
    else
        G.SetCells(ACol, ARow, QString());
}

TDateTime TExGridCellTypes::Times(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    return StrToTime(G.Cells(ACol, ARow));
}

void TExGridCellTypes::SetTimes(Integer ACol, Integer ARow, TDateTime Value)
{
    TExStringGrid& G = Grid();
    G.SetCells(ACol, ARow, TimeToStr(Value));
}

QString TExGridCellTypes::CtrlVal(Integer ACol, Integer ARow, const QString& ID)
{
    TExStringGrid& G = Grid();
    QString value;
    // An ID the text does not contain gives an empty string.
    if (!GetHTMLControlValue(G.Cells(ACol, ARow), ID, value))
        return {};
    return value;
}

void TExGridCellTypes::SetCtrlVal(Integer ACol, Integer ARow, const QString& ID, const QString& Value)
{
    TExStringGrid& G = Grid();
    // The cell is written from its text: an edit open in it ends first.
    G.CellsAboutToChange(TRect{ACol, ARow, ACol, ARow});
    QString text = G.Cells(ACol, ARow);
    // The cell is written only when the control was found and set, so an unknown ID leaves the
    // text and hooks untouched.
    if (SetHTMLControlValue(text, ID, Value))
        G.SetCells(ACol, ARow, text);
}

QString TExGridCellTypes::Version() const
{
    const TExStringGrid& G = Grid();
    const Cardinal v = G.GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

Integer TExGridCellTypes::GetPrintColWidth(Integer ACol) const
{
    const TExStringGrid& G = Grid();
    // Checked against MAX_COLUMNS before indexing the per-column width array.
    if (ACol < 0 || ACol >= MAX_COLUMNS)
        throw DOzeDidoRivar(QStringLiteral("Columns is not in valid range"));
    return G.MaxWidths[size_t(ACol)];
}

Integer TExGridCellTypes::GetPrintColOffset(Integer ACol) const
{
    const TExStringGrid& G = Grid();
    if (ACol < 0 || ACol >= MAX_COLUMNS)
        throw DOzeDidoRivar(QStringLiteral("Columns is not in valid range"));
    return G.Indents[size_t(ACol)];
}

// ------------------------------------------------------------ display text

void TExStringGrid::GetDisplText(Integer ACol, Integer ARow, QString& Value) const
{
    TBaseGrid::GetDisplText(ACol, ARow, Value);
    // A group header shows the number of its data rows.
    if (ACol == 1 && FNumNodes > 0 && FGrouping->ShowGroupCount)
        if (const TCellProperties* p = PropsOf(0, ARow))
            if (const auto* g = dynamic_cast<const TCellGraphic*>(p->GraphicObject());
                g != nullptr && g->CellType == ctNode) {
                // For example, CellIndex 8 and CellErrFrom 2 add " (5)" to the header text.
                const Integer n = g->CellIndex - g->CellErrFrom - 1;
                QString count = QStringLiteral(" (%1)").arg(n);
                if (!FGrouping->GroupCountFormat.isEmpty()) {
                    try {
                        // The format receives the count as its single argument.
                        count = Format(FGrouping->GroupCountFormat, {n});
                    } catch (const std::exception&) {
                        // A format that does not take the count shows the plain form.
                    }
                }
                Value += count;
            }
    if (URLShowInText()) {
        static const char* const prefixes[] = {"HTTP://", "WWW.",    "MAILTO:", "HTTPS://",
                                               "NNTP://", "FILE://", "FTP://"};
        // Only the first prefix found in the text is linked, whether or not the linking succeeds.
        for (const char* prefix : prefixes) {
            const QString p = QString::fromLatin1(prefix);
            if (Value.contains(p, Qt::CaseInsensitive)) {
                QString linked;
                if (LinkURLInText(Value, p, linked))
                    Value = linked;
                break;
            }
        }
    }
}

// ------------------------------------------------------------ headers

void TExGridCellTypes::SetColumnHeaders(const TStrings* Value)
{
    TExStringGrid& G = Grid();
    G.FColumnHeaders->Assign(Value);
    // Row 0 is emptied first, so columns beyond the new list lose their old headers.
    if (G.FixedRows() > 0)
        ClearColumnHeaders();
    ShowColumnHeaders();
}

void TExGridCellTypes::SetRowHeaders(const TStrings* Value)
{
    TExStringGrid& G = Grid();
    G.FRowHeaders->Assign(Value);
    // Row 0's old texts are cleared only at design time.
    if (G.IsDesigning() && G.FixedCols() > 0)
        ClearRowHeaders();
    ShowRowHeaders();
}

void TExStringGrid::PutColumnHeader(Integer Index, const QString& Text)
{
    // An index outside the header list is ignored.
    if (Index < 0 || Index >= FColumnHeaders->Count())
        return;
    // FPuttingColumnHeader is true only while the list entry is written.
    FPuttingColumnHeader = true;
    FColumnHeaders->Put(Index, Text);
    FPuttingColumnHeader = false;
    // The header row shows the text with its "\n" turned into line breaks, and only for a column
    // that exists.
    if (FixedRows() > 0 && Index < TotalColCount())
        SetCells(Index, 0, BackslashNToCR(Text));
}

void TExGridCellTypes::ClearColumnHeaders()
{
    TExStringGrid& G = Grid();
    // The count covers the header cells of TotalColCount columns.
    if (G.RowCount() > 0)
        for (Integer c = 0; c < G.TotalColCount(); ++c)
            G.SetCells(c, 0, QString());
}

void TExGridCellTypes::ShowColumnHeaders()
{
    TExStringGrid& G = Grid();
    if (G.FixedRows() <= 0)
        return;
    // Stops at whichever runs out first, the list or the columns.
    for (Integer i = 0; i < G.FColumnHeaders->Count() && i < G.TotalColCount(); ++i)
        G.SetCells(i, 0, BackslashNToCR(G.FColumnHeaders->Strings(i)));
}

void TExGridCellTypes::ClearRowHeaders()
{
    TExStringGrid& G = Grid();
    // Column 0 of every row is emptied, fixed rows included.
    if (G.ColCount() > 0)
        for (Integer r = 0; r < G.RowCount(); ++r)
            G.SetCells(0, r, QString());
}

void TExGridCellTypes::ShowRowHeaders()
{
    TExStringGrid& G = Grid();
    if (G.FixedCols() <= 0)
        return;
    // Row i takes header i; rows beyond the list keep their text.
    for (Integer i = 0; i < G.FRowHeaders->Count() && i < G.RowCount(); ++i)
        G.SetCells(0, i, BackslashNToCR(G.FRowHeaders->Strings(i)));
}
