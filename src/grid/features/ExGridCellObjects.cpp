// TExStringGrid: the objects a cell carries besides its text (pictures,
// icons, images, progress bars, comments, shapes, ratings, in-cell scroll
// bars, buttons, expand cells, balloons, interfaced cells, error markers):
// adding, creating, querying and removing them.

#include "grid/ExGrid.h"

#include "grid/ExObjLists.h"
#include "grid/ExObjFiles.h"
#include "platform/Bitmap.h"
#include "platform/ImageList.h"
#include "platform/StringList.h"

// Adds, creates, queries and removes the extra objects a cell carries, working on the grid that
// Grid reaches by a static cast, so this code runs only as part of a TExStringGrid. Each Add goes
// through NewGraphic, which gets the cell's graphic from CreateCellGraphic and sets its type and
// alignment. The Add then stores its settings in the graphic's general fields (CellAngle,
// CellIndex, CellErrFrom, CellErrLen, CellBitmapColor, CellIconColor, CellBoolean, CellText),
// whose meaning differs by type. Create methods allocate the object, add it and set CellCreated so
// the graphic's destructor deletes it. Removal goes through RemoveCellGraphicOfType with the type
// to remove; scroll bars and expand cells are read at the cell BaseCell gives.
TExStringGrid& TExGridCellObjects::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridCellObjects::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// True only for a ctBitmap graphic whose slot holds a TBitmap.
bool TExGridCellObjects::HasBitmap(Integer ACol, Integer ARow) { return GetBitmap(ACol, ARow) != nullptr; }

void TExGridCellObjects::RemoveBitmap(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctBitmap);
}

bool TExGridCellObjects::HasPicture(Integer ACol, Integer ARow) { return GetPicture(ACol, ARow) != nullptr; }

void TExGridCellObjects::RemovePicture(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctPicture);
}

void TExGridCellObjects::RemoveFilePicture(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctFilePicture);
}

void TExGridCellObjects::RemoveIcon(Integer ACol, Integer ARow) { Grid().RemoveCellGraphicOfType(ACol, ARow, ctIcon); }

void TExGridCellObjects::RemoveImageIdx(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctImageList);
}

bool TExGridCellObjects::HasDataImage(Integer ACol, Integer ARow) { return HasCellType(ACol, ARow, {ctDataImage}); }

void TExGridCellObjects::RemoveMultiImage(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctImages);
}

void TExGridCellObjects::RemoveRotated(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctRotated);
}

bool TExGridCellObjects::HasProgress(Integer ACol, Integer ARow) { return HasCellType(ACol, ARow, {ctProgress}); }

void TExGridCellObjects::RemoveProgress(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctProgress);
}

void TExGridCellObjects::RemoveExProgress(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctXPProgress);
}

void TExGridCellObjects::RemoveProgressPie(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctProgressPie);
}

void TExGridCellObjects::RemoveRangeIndicator(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctRangeIndicator);
}

void TExGridCellObjects::RemoveComment(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctComment);
}

void TExGridCellObjects::RemoveShape(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctShape);
}

bool TExGridCellObjects::HasRating(Integer ACol, Integer ARow) { return HasCellType(ACol, ARow, {ctRating}); }

void TExGridCellObjects::RemoveRating(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctRating);
}

bool TExGridCellObjects::HasScrollBar(Integer ACol, Integer ARow) { return HasCellType(ACol, ARow, {ctScrollbar}); }

void TExGridCellObjects::RemoveScrollBar(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctScrollbar);
}

bool TExGridCellObjects::HasButton(Integer ACol, Integer ARow)
{
    return HasCellType(ACol, ARow, {ctButton, ctBitButton});
}

void TExGridCellObjects::RemoveBitButton(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctBitButton);
}

bool TExGridCellObjects::HasExpand(Integer ACol, Integer ARow) { return HasCellType(ACol, ARow, {ctExpand}); }

void TExGridCellObjects::RemoveExpand(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctExpand);
}

void TExGridCellObjects::RemoveInterfacedCell(Integer ACol, Integer ARow)
{
    Grid().RemoveCellGraphicOfType(ACol, ARow, ctInterface);
}

// Only type and alignment are set here; every other field is what CreateCellGraphic gives, and
// each Add fills in its own.
TCellGraphic* TExStringGrid::NewGraphic(Integer ACol, Integer ARow, TCellType Kind, TCellHAlign HAl, TCellVAlign VAl)
{
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    g->CellType = Kind;
    g->CellHAlign = HAl;
    g->CellVAlign = VAl;
    return g;
}

bool TExGridCellObjects::HasCellType(Integer ACol, Integer ARow, std::initializer_list<TCellType> Types)
{
    TExStringGrid& G = Grid();
    // Negative indexes are answered false before BaseCell is asked.
    if (ACol < 0 || ARow < 0)
        return false;
    const TPoint b = G.BaseCell(ACol, ARow);
    const TCellGraphic* g = G.GetCellGraphic(b.X, b.Y);
    // The graphic is looked up at the base cell BaseCell returns, not at the given cell, and its
    // type must be one of Types.
    return g != nullptr && std::find(Types.begin(), Types.end(), g->CellType) != Types.end();
}

// ------------------------------------------------------------ pictures

void TExGridCellObjects::AddBitmap(Integer ACol, Integer ARow, TBitmap* ABmp, bool Transparent, TCellHAlign HAl,
                              TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctBitmap, HAl, VAl);
    // The destructor deletes this bitmap only when CellCreated is set, which CreateBitmap does
    // after this call.
    g->SetCellBitmap(ABmp);
    g->CellTransparent = Transparent;
}

TBitmap* TExGridCellObjects::CreateBitmap(Integer ACol, Integer ARow, bool Transparent, TCellHAlign HAl,
                                          TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    auto* bmp = new TBitmap();
    AddBitmap(ACol, ARow, bmp, Transparent, HAl, VAl);
    // CellCreated is set after the Add, on the graphic it just made, so the destructor deletes the
    // new bitmap with it.
    G.GetCellGraphic(ACol, ARow)->CellCreated = true;
    return bmp;
}

TBitmap* TExGridCellObjects::GetBitmap(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // A ctBitmap slot holding some other class gives null.
    return g != nullptr && g->CellType == ctBitmap ? dynamic_cast<TBitmap*>(g->CellBitmap()) : nullptr;
}

void TExGridCellObjects::AddPicture(Integer ACol, Integer ARow, TPicture* APicture, bool Transparent,
                               TStretchMode StretchMode, Integer Padding, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctPicture, HAl, VAl);
    g->SetCellBitmap(APicture);
    g->CellTransparent = Transparent;
    // GetPictureSize reads the stretch mode from CellAngle and the padding from CellIndex.
    g->CellAngle = Integer(StretchMode);
    g->CellIndex = Padding;
}

TPicture* TExGridCellObjects::CreatePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                       Integer Padding, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    auto* picture = new TPicture();
    AddPicture(ACol, ARow, picture, Transparent, StretchMode, Padding, HAl, VAl);
    G.GetCellGraphic(ACol, ARow)->CellCreated = true;
    return picture;
}

TPicture* TExGridCellObjects::GetPicture(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    return g != nullptr && g->CellType == ctPicture ? dynamic_cast<TPicture*>(g->CellBitmap()) : nullptr;
}

void TExGridCellObjects::AddFilePicture(Integer ACol, Integer ARow, TFilePicture* APicture, bool Transparent,
                                   TStretchMode StretchMode, Integer Padding, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctFilePicture, HAl, VAl);
    g->SetCellBitmap(APicture);
    g->CellTransparent = Transparent;
    g->CellAngle = Integer(StretchMode);
    g->CellIndex = Padding;
}

TFilePicture* TExGridCellObjects::CreateFilePicture(Integer ACol, Integer ARow, bool Transparent,
                                               TStretchMode StretchMode, Integer Padding, TCellHAlign HAl,
                                               TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    auto* picture = new TFilePicture();
    AddFilePicture(ACol, ARow, picture, Transparent, StretchMode, Padding, HAl, VAl);
    G.GetCellGraphic(ACol, ARow)->CellCreated = true;
    return picture;
}

TFilePicture* TExGridCellObjects::GetFilePicture(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    return g != nullptr && g->CellType == ctFilePicture ? dynamic_cast<TFilePicture*>(g->CellBitmap()) : nullptr;
}

void TExGridCellObjects::AddIcon(Integer ACol, Integer ARow, TIcon* AIcon, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    // An icon passed in is deleted by the destructor only when CellCreated is set, as CreateIcon
    // does.
    G.NewGraphic(ACol, ARow, ctIcon, HAl, VAl)->SetCellIcon(AIcon);
}

TIcon* TExGridCellObjects::CreateIcon(Integer ACol, Integer ARow, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    auto* icon = new TIcon();
    AddIcon(ACol, ARow, icon, HAl, VAl);
    G.GetCellGraphic(ACol, ARow)->CellCreated = true;
    return icon;
}

// ------------------------------------------------------------ images

void TExGridCellObjects::AddImageIdx(Integer ACol, Integer ARow, Integer Idx, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    // Without the grid's image list nothing is added, and the cell keeps what it had.
    if (G.FGridImages == nullptr)
        return;
    G.NewGraphic(ACol, ARow, ctImageList, HAl, VAl)->CellIndex = Idx;
}

bool TExGridCellObjects::GetImageIdx(Integer ACol, Integer ARow, Integer& Idx)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // Without an image list the answer is false even for a ctImageList cell, and Idx is left
    // unchanged.
    if (G.FGridImages == nullptr || g == nullptr || g->CellType != ctImageList)
        return false;
    Idx = g->CellIndex;
    return true;
}

void TExGridCellObjects::SetImageIdx(Integer ACol, Integer ARow, Integer Idx)
{
    TExStringGrid& G = Grid();
    if (TCellGraphic* g = G.GetCellGraphic(ACol, ARow); g != nullptr && g->CellType == ctImageList)
        g->CellIndex = Idx;
}

void TExGridCellObjects::AddDataImage(Integer ACol, Integer ARow, Integer Idx, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    if (G.FGridImages == nullptr)
        return;
    G.NewGraphic(ACol, ARow, ctDataImage, HAl, VAl)->CellIndex = Idx;
    // An empty cell gets the index as its text; a cell with text keeps it.
    if (G.Cells(ACol, ARow).isEmpty())
        G.SetCells(ACol, ARow, QString::number(Idx));
}

void TExGridCellObjects::RemoveDataImage(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // The text is cleared only when a data image was actually removed; RemoveCellGraphicOfType's
    // result tells.
    if (G.RemoveCellGraphicOfType(ACol, ARow, ctDataImage))
        G.SetCells(ACol, ARow, QString());
}

void TExGridCellObjects::AddMultiImage(Integer ACol, Integer ARow, Integer Dir, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    if (G.FGridImages == nullptr)
        return;
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctImages, HAl, VAl);
    // The index list sits in the bitmap slot, and the ctImages destructor always deletes it; its
    // changes repaint the cell the list was made for.
    auto* list = new TIntList(ACol, ARow);
    list->OnChange = [this](TObject*, Integer Col, Integer Row) { Grid().RepaintRealCell(Col, Row); };
    g->SetCellBitmap(list);
    // CellBoolean is true only for direction 0.
    g->CellBoolean = Dir == 0;
}

// ------------------------------------------------------------ rotated text

namespace {

Integer NormalizedAngle(Integer Angle)
{
    // Brings an angle into 0..360: -90 gives 270, -360 gives 0, 720 gives 360, and 360 stays 360.
    while (Angle < 0)
        Angle += 360;
    while (Angle > 360)
        Angle -= 360;
    return Angle;
}

} // namespace

void TExGridCellObjects::AddRotated(Integer ACol, Integer ARow, SmallInt AAngle, const QString& Text)
{
    TExStringGrid& G = Grid();
    // Rotated text is always aligned left and top, and Text replaces the cell's text.
    G.NewGraphic(ACol, ARow, ctRotated, haLeft, vaTop)->CellAngle = NormalizedAngle(AAngle);
    G.SetCells(ACol, ARow, Text);
}

bool TExGridCellObjects::IsRotated(Integer ACol, Integer ARow, Integer& AAngle)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr || g->CellType != ctRotated)
        return false;
    AAngle = g->CellAngle;
    return true;
}

void TExGridCellObjects::SetRotated(Integer ACol, Integer ARow, SmallInt AAngle)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // GetCellGraphic can hand back the grid's own FCellGraphic instead of one of this cell's; that
    // one is left untouched and the cell gets its own graphic.
    if (g == nullptr || g == G.FCellGraphic.get())
        g = G.CreateCellGraphic(ACol, ARow);
    // An existing graphic of any type becomes ctRotated and keeps its other fields.
    g->CellType = ctRotated;
    g->CellAngle = NormalizedAngle(AAngle);
    G.RepaintRealCell(ACol, ARow);
}

// ------------------------------------------------------------ progress

void TExGridCellObjects::AddProgress(Integer ACol, Integer ARow, TColor BarColor, TColor RestColor)
{
    TExStringGrid& G = Grid();
    // AddProgress is the formatted form with no text colours, no format and a 0..100 range;
    // clearing CellBoolean afterwards marks it as the plain kind.
    AddProgressFormatted(ACol, ARow, BarColor, clNone, RestColor, clNone, QString(), 0, 100);
    G.GetCellGraphic(ACol, ARow)->CellBoolean = false;
}

void TExGridCellObjects::AddProgressEx(Integer ACol, Integer ARow, TColor BarColor, TColor BarTextColor,
                                       TColor RestColor, TColor RestTextColor)
{
    AddProgressFormatted(ACol, ARow, BarColor, BarTextColor, RestColor, RestTextColor, QString(), 0, 100);
}

void TExGridCellObjects::AddProgressFormatted(Integer ACol, Integer ARow, TColor BarColor, TColor BarTextColor,
                                         TColor RestColor, TColor RestTextColor, const QString& Fmt, Integer Min,
                                         Integer Max)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctProgress, haLeft, vaTop);
    // The bar colour is stored in CellBitmapColor, the rest colour in CellIconColor, the two text
    // colours in CellIndex and CellAngle, and the range Min..Max in CellErrFrom..CellErrLen.
    g->CellBitmapColor = BarColor;
    g->CellIconColor = RestColor;
    g->CellIndex = Integer(BarTextColor);
    g->CellAngle = Integer(RestTextColor);
    g->CellBoolean = true;
    g->CellText = Fmt;
    g->CellErrFrom = Min;
    g->CellErrLen = Max;
    // Right alignment is set only when AutoNumAlign is on and the cell has properties.
    if (G.AutoNumAlign())
        if (TCellProperties* p = G.GetCellProperties(ACol, ARow))
            p->SetAlignment(taRightJustify);
}

void TExGridCellObjects::AddExProgress(Integer ACol, Integer ARow, Integer Min, Integer Max)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctXPProgress, haLeft, vaTop);
    // The range goes in CellErrFrom..CellErrLen, as for the other progress bar; CellBoolean and
    // CellText are cleared.
    g->CellErrFrom = Min;
    g->CellErrLen = Max;
    g->CellBoolean = false;
    g->CellText.clear();
    if (G.AutoNumAlign())
        if (TCellProperties* p = G.GetCellProperties(ACol, ARow))
            p->SetAlignment(taRightJustify);
}

void TExGridCellObjects::AddProgressPie(Integer ACol, Integer ARow, TColor Color, Integer Value)
{
    TExStringGrid& G = Grid();
    // The pie is placed before the text, and its value is kept in CellAngle.
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctProgressPie, haBeforeText, vaTop);
    g->CellBitmapColor = Color;
    g->CellAngle = Value;
}

void TExGridCellObjects::SetProgressPie(Integer ACol, Integer ARow, Integer Value)
{
    TExStringGrid& G = Grid();
    // Only a ctProgressPie cell changes and is repainted; any other cell is left as it is.
    if (TCellGraphic* g = G.GetCellGraphic(ACol, ARow); g != nullptr && g->CellType == ctProgressPie) {
        g->CellAngle = Value;
        G.RepaintRealCell(ACol, ARow);
    }
}

void TExGridCellObjects::AddRangeIndicator(Integer ACol, Integer ARow, Integer Range, TColor NegColor, TColor PosColor,
                                      bool ShowValue)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctRangeIndicator, haLeft, vaTop);
    // Range goes in CellIndex, the negative and positive colours in CellBitmapColor and
    // CellIconColor, and whether to show the value in CellBoolean.
    g->CellIndex = Range;
    g->CellBitmapColor = NegColor;
    g->CellIconColor = PosColor;
    g->CellBoolean = ShowValue;
}

// ------------------------------------------------------------ comments

void TExGridCellObjects::AddComment(Integer ACol, Integer ARow, const QString& Comment)
{
    TExStringGrid& G = Grid();
    // The colour comes from the grid's control look.
    AddColorComment(ACol, ARow, Comment, G.FControlLook->CommentColor());
}

void TExGridCellObjects::AddColorComment(Integer ACol, Integer ARow, const QString& Comment, TColor Color)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctComment, haLeft, vaTop);
    g->CellText = Comment;
    // The comment's colour is kept in CellIndex.
    g->CellIndex = Integer(Color);
}

bool TExGridCellObjects::IsComment(Integer ACol, Integer ARow, QString& Comment)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr || g->CellType != ctComment)
        return false;
    Comment = g->CellText;
    return true;
}

QString TExGridCellObjects::GetComment(Integer ACol, Integer ARow)
{
    QString comment;
    // A cell without a comment gives an empty text.
    IsComment(ACol, ARow, comment);
    return comment;
}

void TExGridCellObjects::SetComment(Integer ACol, Integer ARow, const QString& Comment)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // A cell without a graphic gets a new comment; a cell with a graphic of another type is left
    // unchanged.
    if (g == nullptr) {
        AddComment(ACol, ARow, Comment);
    } else if (g->CellType == ctComment) {
        g->CellText = Comment;
        G.RepaintRealCell(ACol, ARow);
    }
}

void TExGridCellObjects::RemoveAllComments()
{
    TExStringGrid& G = Grid();
    // Visits every cell with a column below ColCount and a row below RowCount; RemoveComment
    // removes only ctComment graphics.
    for (Integer c = 0; c < G.ColCount(); ++c)
        for (Integer r = 0; r < G.RowCount(); ++r)
            RemoveComment(c, r);
}

// ------------------------------------------------------------ shapes, ratings

void TExGridCellObjects::AddShape(Integer ACol, Integer ARow, TCellShape Shape, TColor FillColor, TColor PenColor,
                             TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctShape, HAl, VAl);
    // The shape goes in CellAngle, the fill colour in CellIndex and the pen colour in
    // CellBitmapColor.
    g->CellAngle = Integer(Shape);
    g->CellIndex = Integer(FillColor);
    g->CellBitmapColor = PenColor;
}

TColor TExGridCellObjects::GetShapeColor(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // Any cell other than a shape gives clNone.
    return g != nullptr && g->CellType == ctShape ? TColor(g->CellIndex) : clNone;
}

void TExGridCellObjects::SetShapeColor(Integer ACol, Integer ARow, TColor FillColor)
{
    TExStringGrid& G = Grid();
    if (TCellGraphic* g = G.GetCellGraphic(ACol, ARow); g != nullptr && g->CellType == ctShape) {
        g->CellIndex = Integer(FillColor);
        G.RepaintRealCell(ACol, ARow);
    }
}

void TExGridCellObjects::AddRating(Integer ACol, Integer ARow, Integer Scale, TColor FillColor, TColor EmptyColor)
{
    TExStringGrid& G = Grid();
    // A rating spans the whole cell width; the scale goes in CellAngle, the filled colour in
    // CellIndex and the empty colour in CellBitmapColor.
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctRating, haFull, vaTop);
    g->CellAngle = Scale;
    g->CellIndex = Integer(FillColor);
    g->CellBitmapColor = EmptyColor;
}

// ------------------------------------------------------------ in-cell scroll bars

void TExGridCellObjects::AddScrollBar(Integer ACol, Integer ARow, bool AutoRange)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctScrollbar, haLeft, vaTop);
    // A new bar has page size 0 in CellAngle, range 100 in CellErrFrom and position 0 in
    // CellIndex; CellBoolean marks auto range.
    g->CellAngle = 0;
    g->CellErrFrom = 100;
    g->CellIndex = 0;
    g->CellBoolean = AutoRange;
    // An auto-range bar has its range computed by the grid at once.
    if (AutoRange)
        G.UpdateAutoRangeScrollBar(ACol, ARow);
}

bool TExGridCellObjects::HasAutoRangeScrollBar(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (!HasScrollBar(ACol, ARow))
        return false;
    const TPoint b = G.BaseCell(ACol, ARow);
    // HasScrollBar has already found a graphic at the same base cell, so the dereference has an
    // object behind it.
    return G.GetCellGraphic(b.X, b.Y)->CellBoolean;
}

Integer TExGridCellObjects::GetScrollPosition(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // -1 tells the caller the cell has no scroll bar.
    if (!HasScrollBar(ACol, ARow))
        return -1;
    const TPoint b = G.BaseCell(ACol, ARow);
    return G.GetCellGraphic(b.X, b.Y)->CellIndex;
}

void TExGridCellObjects::SetScrollPosition(Integer ACol, Integer ARow, Integer Pos)
{
    TExStringGrid& G = Grid();
    if (!HasScrollBar(ACol, ARow))
        return;
    const TPoint b = G.BaseCell(ACol, ARow);
    G.GetCellGraphic(b.X, b.Y)->CellIndex = Pos;
    G.RepaintRealCell(ACol, ARow);
}

TScrollProp TExGridCellObjects::GetScrollProp(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // {-1, -1} stands for no scroll bar.
    if (!HasScrollBar(ACol, ARow))
        return {-1, -1};
    const TPoint b = G.BaseCell(ACol, ARow);
    const TCellGraphic* g = G.GetCellGraphic(b.X, b.Y);
    return {g->CellAngle, g->CellErrFrom};
}

void TExGridCellObjects::SetScrollProp(Integer ACol, Integer ARow, TScrollProp Prop)
{
    TExStringGrid& G = Grid();
    if (!HasScrollBar(ACol, ARow))
        return;
    const TPoint b = G.BaseCell(ACol, ARow);
    TCellGraphic* g = G.GetCellGraphic(b.X, b.Y);
    // PageSize goes in CellAngle and Range in CellErrFrom, the fields GetScrollProp reads.
    g->CellAngle = Prop.PageSize;
    g->CellErrFrom = Prop.Range;
}

// ------------------------------------------------------------ buttons

void TExGridCellObjects::AddButton(Integer ACol, Integer ARow, Integer BWidth, Integer BHeight, const QString& Caption,
                              TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctButton, HAl, VAl);
    // The height goes in the high 16 bits and the width in the low 16, so an 80x24 button stores
    // 24 * 65536 + 80 = 1572944.
    g->CellIndex = Integer((Cardinal(BHeight) << 16) | (Cardinal(BWidth) & 0xFFFF));
    g->CellText = Caption;
}

void TExGridCellObjects::AddBitButton(Integer ACol, Integer ARow, Integer BWidth, Integer BHeight,
                                      const QString& Caption, TBitmap* Glyph, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    AddButton(ACol, ARow, BWidth, BHeight, Caption, HAl, VAl);
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // The plain button just added is turned into a bit button, and the glyph goes in the bitmap
    // slot.
    g->CellType = ctBitButton;
    g->SetCellBitmap(Glyph);
}

TBitmap* TExGridCellObjects::CreateBitButton(Integer ACol, Integer ARow, Integer BWidth, Integer BHeight,
                                        const QString& Caption, TCellHAlign HAl, TCellVAlign VAl)
{
    TExStringGrid& G = Grid();
    auto* glyph = new TBitmap();
    AddBitButton(ACol, ARow, BWidth, BHeight, Caption, glyph, HAl, VAl);
    // The glyph is deleted with the graphic only because CellCreated is set here.
    G.GetCellGraphic(ACol, ARow)->CellCreated = true;
    return glyph;
}

QString TExGridCellObjects::GetButtonText(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // ACol is a displayed column, mapped with RealColIndex; the text of a graphic of any type is
    // returned.
    const TCellGraphic* g = G.GetCellGraphic(G.RealColIndex(ACol), ARow);
    return g != nullptr ? g->CellText : QString();
}

void TExGridCellObjects::SetButtonText(Integer ACol, Integer ARow, const QString& Caption)
{
    TExStringGrid& G = Grid();
    if (TCellGraphic* g = G.GetCellGraphic(G.RealColIndex(ACol), ARow)) {
        g->CellText = Caption;
        // The repaint takes the displayed column as given.
        G.RepaintCell(ACol, ARow);
    }
}

void TExGridCellObjects::PushButton(Integer ACol, Integer ARow, bool Pushed)
{
    TExStringGrid& G = Grid();
    // Any graphic except a ctNode takes the pushed state in CellBoolean.
    if (TCellGraphic* g = G.GetCellGraphic(G.RealColIndex(ACol), ARow); g != nullptr && g->CellType != ctNode) {
        g->CellBoolean = Pushed;
        G.RepaintCell(ACol, ARow);
    }
}

TRect TExGridCellObjects::GetButtonRect(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(G.RealColIndex(ACol), ARow);
    // A cell without a graphic gives an empty rectangle.
    if (g == nullptr)
        return {};
    const TRect r = G.CellRect(ACol, ARow);
    // CellValue, rounded, holds the button's offset in the cell, x in the low 16 bits and y in the
    // high 16. A value of 327685 (5 * 65536 + 5) puts the button 5 right of and 5 below the cell's
    // corner.
    const Cardinal p = Cardinal(std::lround(g->CellValue));
    TRect result;
    result.Left = r.Left + Integer(p & 0xFFFF);
    result.Top = r.Top + Integer(p >> 16);
    result.Right = result.Left + Integer(Cardinal(g->CellIndex) & 0xFFFF);
    result.Bottom = result.Top + Integer(Cardinal(g->CellIndex) >> 16);
    // Full alignment makes the button span the cell's whole height or width, whatever size is
    // stored.
    if (g->CellVAlign == vaFull) {
        result.Top = r.Top;
        result.Bottom = r.Bottom;
    }
    if (g->CellHAlign == haFull) {
        result.Left = r.Left;
        result.Right = r.Right;
    }
    return result;
}

void TExGridCellObjects::RemoveButton(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    // Only one of the two kinds is tried again: a plain button first, a bit button when that
    // removed nothing.
    if (!G.RemoveCellGraphicOfType(ACol, ARow, ctButton))
        G.RemoveCellGraphicOfType(ACol, ARow, ctBitButton);
}

void TExGridCellObjects::RemoveAllButtons()
{
    TExStringGrid& G = Grid();
    for (Integer c = 0; c < G.ColCount(); ++c)
        for (Integer r = 0; r < G.RowCount(); ++r)
            RemoveButton(c, r);
}

// ------------------------------------------------------------ expand cells

void TExGridCellObjects::AddExpand(Integer ACol, Integer ARow, Integer ExpandedHeight)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.NewGraphic(ACol, ARow, ctExpand, haLeft, vaTop);
    // The expanded height goes in CellAngle and the collapsed height, the row's height now, in
    // CellIndex; the cell starts collapsed.
    g->CellAngle = ExpandedHeight;
    g->CellIndex = G.RowHeights(ARow);
    g->CellVar = {true, false, 0};
}

bool TExGridCellObjects::ToggleExpand(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (!HasExpand(ACol, ARow))
        return false;
    const TPoint b = G.BaseCell(ACol, ARow);
    TCellGraphic* g = G.GetCellGraphic(b.X, b.Y);
    // Returns the new state: true when the cell is now expanded.
    g->CellVar.Assigned = true;
    g->CellVar.Bool = !g->CellVar.Bool;
    return g->CellVar.Bool;
}

bool TExGridCellObjects::GetExpandState(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    if (!HasExpand(ACol, ARow))
        return false;
    const TPoint b = G.BaseCell(ACol, ARow);
    return G.GetCellGraphic(b.X, b.Y)->CellVar.Bool;
}

Integer TExGridCellObjects::GetExpandHeight(Integer ACol, Integer ARow, bool Expanded)
{
    TExStringGrid& G = Grid();
    // A cell with no expand graphic gives the grid's default row height.
    if (!HasExpand(ACol, ARow))
        return G.DefaultRowHeight();
    const TPoint b = G.BaseCell(ACol, ARow);
    const TCellGraphic* g = G.GetCellGraphic(b.X, b.Y);
    return Expanded ? g->CellAngle : g->CellIndex;
}

TRect TExGridCellObjects::GetExpandRect(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr || g->CellType != ctExpand)
        return {};
    // The expand box is 11 pixels square, 2 in from the top right corner: a cell with right 100
    // and top 20 gives 87, 22, 98, 33.
    const TRect r = G.CellRect(G.RealToDisplCol(ACol), ARow);
    return {r.Right - 13, r.Top + 2, r.Right - 2, r.Top + 13};
}

// ------------------------------------------------------------ balloons

void TExGridCellObjects::AddBalloon(Integer ACol, Integer ARow, const QString& Title, const QString& Text,
                               TBalloonIcon Icon)
{
    TExStringGrid& G = Grid();
    auto lines = std::make_unique<TStringList>();
    lines->Add(Title);
    lines->Add(Text);
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // A cell with no graphic gets a standalone balloon, whose list the ctBalloon destructor always
    // deletes.
    if (g == nullptr) {
        g = G.NewGraphic(ACol, ARow, ctBalloon, haLeft, vaTop);
        g->SetCellBitmap(lines.release());
        g->CellIndex = Integer(Icon);
        return;
    }
    // On a check box or radio button the list goes in the bitmap slot and CellAngle 1 marks it as
    // owned; an earlier list is deleted first. On any other type nothing is stored, and the
    // unique_ptr frees the list.
    if (g->CellType == ctCheckBox || g->CellType == ctDataCheckBox || g->CellType == ctRadioButton) {
        if (g->CellAngle == 1)
            delete g->CellBitmap();
        g->CellAngle = 1;
        g->SetCellBitmap(lines.release());
        g->CellIndex = Integer(Icon);
    }
}

bool TExGridCellObjects::HasBalloon(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    return g != nullptr && g->CellType == ctBalloon;
}

bool TExGridCellObjects::IsBalloon(Integer ACol, Integer ARow, QString& Title, QString& Text, TBalloonIcon& Icon)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr)
        return false;
    // A check box or radio button carries a balloon only while CellAngle is 1.
    const bool carrier = (g->CellType == ctCheckBox || g->CellType == ctDataCheckBox || g->CellType == ctRadioButton)
                         && g->CellAngle == 1;
    if (g->CellType != ctBalloon && !carrier)
        return false;
    const auto* lines = dynamic_cast<const TStringList*>(g->CellBitmap());
    if (lines == nullptr)
        return false;
    // The title is the list's first line and the text its second; a missing line gives an empty
    // text.
    Title = lines->Count() > 0 ? lines->Strings(0) : QString();
    Text = lines->Count() > 1 ? lines->Strings(1) : QString();
    Icon = TBalloonIcon(g->CellIndex);
    return true;
}

void TExGridCellObjects::RemoveBalloon(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr)
        return;
    // The list is deleted and the slot and CellAngle reset, so the destructor does not delete it
    // again.
    if ((g->CellType == ctCheckBox || g->CellType == ctDataCheckBox || g->CellType == ctRadioButton)
        && g->CellAngle == 1) {
        delete g->CellBitmap();
        g->SetCellBitmap(nullptr);
        g->CellAngle = 0;
    } else if (g->CellType == ctBalloon) {
        // A standalone balloon removes the whole graphic; any other type is left as it is.
        G.RemoveCellGraphic(ACol, ARow);
    }
}

// ------------------------------------------------------------ interfaced cells

void TExGridCellObjects::AddInterfacedCell(Integer ACol, Integer ARow, ICellDraw* AObject)
{
    TExStringGrid& G = Grid();
    // ctInterface is not among the types the graphic's destructor deletes.
    G.NewGraphic(ACol, ARow, ctInterface, haLeft, vaTop)->SetCellInterface(AObject);
}

ICellDraw* TExGridCellObjects::GetInterfacedCell(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    return g != nullptr && g->CellType == ctInterface ? g->CellInterface() : nullptr;
}

// ------------------------------------------------------------ error markers

void TExGridCellObjects::AddMarker(Integer ACol, Integer ARow, Integer ErrPos, Integer ErrLen)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    // A marker goes on the cell's existing graphic of any type; only a cell without its own
    // graphic gets a ctEmpty one.
    if (g == nullptr || g == G.FCellGraphic.get())
        g = G.NewGraphic(ACol, ARow, ctEmpty, haLeft, vaTop);
    g->CellErrFrom = ErrPos;
    g->CellErrLen = ErrLen;
    G.RepaintRealCell(ACol, ARow);
}

void TExGridCellObjects::GetMarker(Integer ACol, Integer ARow, Integer& ErrPos, Integer& ErrLen)
{
    TExStringGrid& G = Grid();
    // A cell with no graphic gives 0 and 0; any graphic gives its CellErrFrom and CellErrLen.
    ErrPos = 0;
    ErrLen = 0;
    if (const TCellGraphic* g = G.GetCellGraphic(ACol, ARow)) {
        ErrPos = g->CellErrFrom;
        ErrLen = g->CellErrLen;
    }
}

void TExGridCellObjects::RemoveMarker(Integer ACol, Integer ARow)
{
    TExStringGrid& G = Grid();
    TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
    if (g == nullptr)
        return;
    // A graphic that exists only for the marker is removed whole; on any other type only the
    // marker's fields are cleared.
    if (g->CellType == ctEmpty) {
        G.RemoveCellGraphic(ACol, ARow);
    } else {
        g->CellErrFrom = 0;
        g->CellErrLen = 0;
        G.RepaintRealCell(ACol, ARow);
    }
}

void TExGridCellObjects::RemoveAllMarkers()
{
    TExStringGrid& G = Grid();
    // Visits every cell with a column below ColCount and a row below RowCount.
    for (Integer c = 0; c < G.ColCount(); ++c)
        for (Integer r = 0; r < G.RowCount(); ++r)
            RemoveMarker(c, r);
}

// ------------------------------------------------------------ event relays

void TExGridCellObjects::CanInsertRow(Integer ARow, bool& CanInsert)
{
    TExStringGrid& G = Grid();
    // Without a handler, CanInsert keeps the value the caller passed.
    if (G.OnCanInsertRow)
        G.OnCanInsertRow(&G, ARow, CanInsert);
}

bool TExGridCellObjects::RatingChange(Integer ACol, Integer ARow, double Value)
{
    TExStringGrid& G = Grid();
    // The change is allowed unless a handler clears it.
    bool allow = true;
    if (G.OnRatingChange)
        G.OnRatingChange(&G, ACol, ARow, Value, allow);
    return allow;
}

void TExGridCellObjects::ColorSelect(Integer ACol, Integer ARow, TColor Color, const QString& ColorText)
{
    TExStringGrid& G = Grid();
    if (G.OnColorSelect)
        G.OnColorSelect(&G, ACol, ARow, Color, ColorText);
}

void TExGridCellObjects::ImageSelect(Integer ACol, Integer ARow, Integer ItemIndex)
{
    TExStringGrid& G = Grid();
    if (G.OnImageSelect)
        G.OnImageSelect(&G, ACol, ARow, ItemIndex);
}

void TExStringGrid::RepaintRealCell(Integer ACol, Integer ARow)
{
    // Nothing is repainted while the grid is being destroyed; the real column is mapped to its
    // displayed one first.
    if (!IsDestroying())
        RepaintCell(RealToDisplCol(ACol), ARow);
}
