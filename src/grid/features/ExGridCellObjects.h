/*
 * Declares a plain base class for the string grid's per-cell objects. Each public call names a
 * cell by column and row, and deals with one kind of object there: it adds, creates, reads, tests,
 * changes or removes it. The three RemoveAll methods take no cell. The class declares no fields,
 * and its only other members are the private Grid() pair returning TExStringGrid. Queries come in
 * three shapes: most Get methods return the value, Has methods return bool, and Is methods and
 * GetImageIdx return bool while passing the value back through reference arguments. The four
 * virtual methods at the end are the points a derived class can override.
 */
#pragma once
// The objects a cell can show besides its text (pictures, icons, progress
// bars, comments, shapes, buttons, scroll bars, ...), a part the string
// grid derives from. Each Add gives the cell (real column, display row) a
// fresh descriptor; objects handed in stay the caller's. Each Create makes
// the object, which the descriptor owns, and returns it. Each Remove acts
// only on its own kind. The image kinds do nothing without GridImages.

#include <QString>
#include <initializer_list>

#include "grid/ExGridDefs.h"
#include "grid/ExGridCellGraphic.h"

// A forward declaration is enough here because TExStringGrid appears only as a reference return
// type of Grid().
class TExStringGrid;

class TExGridCellObjects {
public:
    // ABmp stays the caller's, so the caller remains responsible for freeing it after adding it to
    // a cell.
    void AddBitmap(Integer ACol, Integer ARow, TBitmap* ABmp, bool Transparent, TCellHAlign HAl, TCellVAlign VAl);
    // Unlike AddBitmap, this takes no object; the returned bitmap belongs to the cell's
    // descriptor, so the caller must not delete it.
    TBitmap* CreateBitmap(Integer ACol, Integer ARow, bool Transparent, TCellHAlign HAl, TCellVAlign VAl);
    TBitmap* GetBitmap(Integer ACol, Integer ARow);
    bool HasBitmap(Integer ACol, Integer ARow);
    void RemoveBitmap(Integer ACol, Integer ARow);
    void AddPicture(Integer ACol, Integer ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode,
                    Integer Padding, TCellHAlign HAl, TCellVAlign VAl);
    TPicture* CreatePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode, Integer Padding,
                            TCellHAlign HAl, TCellVAlign VAl);
    TPicture* GetPicture(Integer ACol, Integer ARow);
    bool HasPicture(Integer ACol, Integer ARow);
    void RemovePicture(Integer ACol, Integer ARow);
    void AddFilePicture(Integer ACol, Integer ARow, TFilePicture* APicture, bool Transparent,
                        TStretchMode StretchMode, Integer Padding, TCellHAlign HAl, TCellVAlign VAl);
    TFilePicture* CreateFilePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                    Integer Padding, TCellHAlign HAl, TCellVAlign VAl);
    TFilePicture* GetFilePicture(Integer ACol, Integer ARow);
    void RemoveFilePicture(Integer ACol, Integer ARow);
    void AddIcon(Integer ACol, Integer ARow, TIcon* AIcon, TCellHAlign HAl, TCellVAlign VAl);
    TIcon* CreateIcon(Integer ACol, Integer ARow, TCellHAlign HAl, TCellVAlign VAl);
    void RemoveIcon(Integer ACol, Integer ARow);
    void AddImageIdx(Integer ACol, Integer ARow, Integer Idx, TCellHAlign HAl, TCellVAlign VAl);
    // The index comes back through Idx and the bool is the only sign of whether one was found, so
    // check the result before using Idx.
    bool GetImageIdx(Integer ACol, Integer ARow, Integer& Idx);
    void SetImageIdx(Integer ACol, Integer ARow, Integer Idx);
    void RemoveImageIdx(Integer ACol, Integer ARow);
    void AddDataImage(Integer ACol, Integer ARow, Integer Idx, TCellHAlign HAl, TCellVAlign VAl);
    bool HasDataImage(Integer ACol, Integer ARow);
    void RemoveDataImage(Integer ACol, Integer ARow);
    void AddMultiImage(Integer ACol, Integer ARow, Integer Dir, TCellHAlign HAl, TCellVAlign VAl);
    void RemoveMultiImage(Integer ACol, Integer ARow);
    // Angles are kept in 0 .. 360.
    void AddRotated(Integer ACol, Integer ARow, SmallInt AAngle, const QString& Text);
    // Tests and fetches in one call: the bool answers whether the cell is rotated and AAngle
    // carries the angle.
    bool IsRotated(Integer ACol, Integer ARow, Integer& AAngle);
    void SetRotated(Integer ACol, Integer ARow, SmallInt AAngle);
    void RemoveRotated(Integer ACol, Integer ARow);
    void AddProgress(Integer ACol, Integer ARow, TColor BarColor, TColor RestColor);
    void AddProgressEx(Integer ACol, Integer ARow, TColor BarColor, TColor BarTextColor, TColor RestColor,
                       TColor RestTextColor);
    void AddProgressFormatted(Integer ACol, Integer ARow, TColor BarColor, TColor BarTextColor, TColor RestColor,
                              TColor RestTextColor, const QString& Fmt, Integer Min, Integer Max);
    bool HasProgress(Integer ACol, Integer ARow);
    void RemoveProgress(Integer ACol, Integer ARow);
    void AddExProgress(Integer ACol, Integer ARow, Integer Min, Integer Max);
    void RemoveExProgress(Integer ACol, Integer ARow);
    void AddProgressPie(Integer ACol, Integer ARow, TColor Color, Integer Value);
    void SetProgressPie(Integer ACol, Integer ARow, Integer Value);
    void RemoveProgressPie(Integer ACol, Integer ARow);
    void AddRangeIndicator(Integer ACol, Integer ARow, Integer Range, TColor NegColor, TColor PosColor,
                           bool ShowValue);
    void RemoveRangeIndicator(Integer ACol, Integer ARow);
    void AddComment(Integer ACol, Integer ARow, const QString& Comment);
    void AddColorComment(Integer ACol, Integer ARow, const QString& Comment, TColor Color);
    // Tests and fetches in one call: the bool answers the test and the text comes back through
    // Comment, whereas GetComment below returns only the text.
    bool IsComment(Integer ACol, Integer ARow, QString& Comment);
    QString GetComment(Integer ACol, Integer ARow);
    void SetComment(Integer ACol, Integer ARow, const QString& Comment);
    void RemoveComment(Integer ACol, Integer ARow);
    void RemoveAllComments();
    void AddShape(Integer ACol, Integer ARow, TCellShape Shape, TColor FillColor, TColor PenColor, TCellHAlign HAl,
                  TCellVAlign VAl);
    TColor GetShapeColor(Integer ACol, Integer ARow);
    void SetShapeColor(Integer ACol, Integer ARow, TColor FillColor);
    void RemoveShape(Integer ACol, Integer ARow);
    void AddRating(Integer ACol, Integer ARow, Integer Scale, TColor FillColor, TColor EmptyColor);
    bool HasRating(Integer ACol, Integer ARow);
    void RemoveRating(Integer ACol, Integer ARow);
    void AddScrollBar(Integer ACol, Integer ARow, bool AutoRange);
    bool HasScrollBar(Integer ACol, Integer ARow);
    bool HasAutoRangeScrollBar(Integer ACol, Integer ARow);
    Integer GetScrollPosition(Integer ACol, Integer ARow);
    void SetScrollPosition(Integer ACol, Integer ARow, Integer Pos);
    TScrollProp GetScrollProp(Integer ACol, Integer ARow);
    void SetScrollProp(Integer ACol, Integer ARow, TScrollProp Prop);
    void RemoveScrollBar(Integer ACol, Integer ARow);
    void AddButton(Integer ACol, Integer ARow, Integer BWidth, Integer BHeight, const QString& Caption,
                   TCellHAlign HAl, TCellVAlign VAl);
    void AddBitButton(Integer ACol, Integer ARow, Integer BWidth, Integer BHeight, const QString& Caption,
                      TBitmap* Glyph, TCellHAlign HAl, TCellVAlign VAl);
    TBitmap* CreateBitButton(Integer ACol, Integer ARow, Integer BWidth, Integer BHeight, const QString& Caption,
                             TCellHAlign HAl, TCellVAlign VAl);
    bool HasButton(Integer ACol, Integer ARow);
    // Display column.
    QString GetButtonText(Integer ACol, Integer ARow);
    void SetButtonText(Integer ACol, Integer ARow, const QString& Caption);
    void PushButton(Integer ACol, Integer ARow, bool Pushed);
    TRect GetButtonRect(Integer ACol, Integer ARow);
    void RemoveButton(Integer ACol, Integer ARow);
    void RemoveBitButton(Integer ACol, Integer ARow);
    void RemoveAllButtons();
    void AddExpand(Integer ACol, Integer ARow, Integer ExpandedHeight);
    bool HasExpand(Integer ACol, Integer ARow);
    bool ToggleExpand(Integer ACol, Integer ARow);
    bool GetExpandState(Integer ACol, Integer ARow);
    // The caller picks which state's height to ask for through Expanded, so the answer does not
    // depend on the cell's current state. To get the height for the state the cell is in now, pass
    // the result of GetExpandState.
    Integer GetExpandHeight(Integer ACol, Integer ARow, bool Expanded);
    TRect GetExpandRect(Integer ACol, Integer ARow);
    void RemoveExpand(Integer ACol, Integer ARow);
    void AddBalloon(Integer ACol, Integer ARow, const QString& Title, const QString& Text, TBalloonIcon Icon);
    bool HasBalloon(Integer ACol, Integer ARow);
    // All three of Title, Text and Icon come back through references, and the bool answers the
    // test.
    bool IsBalloon(Integer ACol, Integer ARow, QString& Title, QString& Text, TBalloonIcon& Icon);
    void RemoveBalloon(Integer ACol, Integer ARow);
    void AddInterfacedCell(Integer ACol, Integer ARow, ICellDraw* AObject);
    ICellDraw* GetInterfacedCell(Integer ACol, Integer ARow);
    void RemoveInterfacedCell(Integer ACol, Integer ARow);
    void AddMarker(Integer ACol, Integer ARow, Integer ErrPos, Integer ErrLen);
    // Returns nothing, so the call itself gives no sign of whether the cell has a marker; ErrPos
    // and ErrLen are the only results.
    void GetMarker(Integer ACol, Integer ARow, Integer& ErrPos, Integer& ErrLen);
    void RemoveMarker(Integer ACol, Integer ARow);
    void RemoveAllMarkers();
    // Whether the graphic of the base cell is of one of the kinds.
    bool HasCellType(Integer ACol, Integer ARow, std::initializer_list<TCellType> Types);
    // Virtual, so a class deriving from the grid can override it; the answer is passed back
    // through CanInsert rather than returned.
    virtual void CanInsertRow(Integer ARow, bool& CanInsert);
    // Unlike the other hooks, this one returns bool and takes the value as a double.
    virtual bool RatingChange(Integer ACol, Integer ARow, double Value);
    virtual void ColorSelect(Integer ACol, Integer ARow, TColor Color, const QString& ColorText);
    virtual void ImageSelect(Integer ACol, Integer ARow, Integer ItemIndex);

protected:
    // Protected and non-virtual, so this base cannot be destroyed on its own, and a pointer to it
    // must not be passed to delete; only the deriving grid's destructor ends it.
    ~TExGridCellObjects() = default;

private:
    // Both a const and a non-const overload exist, although every public method here is non-const.
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
