// Cell objects: each kind added, created, queried and removed through its
// own members, what the descriptor owns, picture sizes, angles, balloons on
// check boxes, comments, buttons, expand cells and markers; and the look
// settings of in-cell controls and progress bars.
#include "grid/ExGrid.h"

#include "grid/ExGridCellGraphic.h"
#include "platform/Bitmap.h"
#include "platform/ImageList.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

std::unique_ptr<TExStringGrid> NewGrid()
{
    auto g = std::make_unique<TExStringGrid>(nullptr);
    g->SetColCount(5);
    g->SetRowCount(6);
    return g;
}

} // namespace

// A cell holds one descriptor at a time, so adding an icon over a bitmap changes the kind and
// drops the bitmap pointer. A bitmap the caller passed in is only referenced by the cell, so it
// keeps its own size after the descriptor is replaced.
TEST(ExGridCellObjects, AddReplacesTheDescriptorAndOnlyCreatedObjectsAreOwned)
{
    auto g = NewGrid();
    TBitmap mine(8, 6);  // the caller's: must outlive its descriptor untouched
    g->AddBitmap(1, 1, &mine, true, haLeft, vaTop);
    EXPECT_EQ(g->GetBitmap(1, 1), &mine);
    EXPECT_TRUE(g->HasBitmap(1, 1));
    // The icon pointer is null, yet the cell still becomes ctIcon, so the replacement does not
    // depend on the new object.
    g->AddIcon(1, 1, nullptr, haRight, vaCenter);
    EXPECT_EQ(g->GetCellType(1, 1), ctIcon);
    EXPECT_EQ(g->GetBitmap(1, 1), nullptr);
    EXPECT_EQ(mine.Width(), 8);

    // A created bitmap goes with its descriptor; another kind's Remove leaves it.
    TBitmap* made = g->CreateBitmap(2, 2, false, haCenter, vaCenter);
    ASSERT_NE(made, nullptr);
    // RemoveIcon only acts on an icon cell, so on this bitmap cell it does nothing and the same
    // created pointer comes back afterwards.
    g->RemoveIcon(2, 2);
    EXPECT_EQ(g->GetBitmap(2, 2), made);
    g->RemoveBitmap(2, 2);
    EXPECT_EQ(g->GetCellType(2, 2), ctEmpty);
    EXPECT_FALSE(g->HasBitmap(2, 2));
    // Pictures, bit buttons and radio groups made by the grid are freed with
    // the grid (checked under AddressSanitizer).
    g->CreatePicture(3, 1, false, Stretch, 0, haLeft, vaTop);
    g->CreateBitButton(3, 2, 40, 18, QStringLiteral("Go"), haLeft, vaTop);
    g->CreateIcon(3, 3, haLeft, vaTop);
    // CreateRadio returns the group the grid made, so items can be added at once; the group stays
    // in the cell for the grid's destructor to free.
    g->CreateRadio(3, 4, 0, 0)->Add(QStringLiteral("a"));
    EXPECT_TRUE(g->HasPicture(3, 1));
    EXPECT_TRUE(g->HasButton(3, 2));
    // RemoveButton drops the button descriptor, so HasButton turns false while the other created
    // objects stay.
    g->RemoveButton(3, 2);
    EXPECT_FALSE(g->HasButton(3, 2));
}

// Image index cells depend on SetGridImages. With no list attached the add is ignored and the cell
// stays empty. Once a list is set, any index is stored with no range check against the list.
TEST(ExGridCellObjects, ImagesNeedTheGridImageList)
{
    auto g = NewGrid();
    g->AddImageIdx(1, 1, 3, haLeft, vaTop);
    Integer idx = -1;
    EXPECT_FALSE(g->GetImageIdx(1, 1, idx));
    EXPECT_EQ(g->GetCellType(1, 1), ctEmpty);
    TImageList images;
    g->SetGridImages(&images);
    g->AddImageIdx(1, 1, 42, haLeft, vaTop);  // out of the list's range, kept all the same
    ASSERT_TRUE(g->GetImageIdx(1, 1, idx));
    EXPECT_EQ(idx, 42);
    // SetImageIdx changes the index of an existing image cell in place, so 42 becomes 7.
    g->SetImageIdx(1, 1, 7);
    g->GetImageIdx(1, 1, idx);
    EXPECT_EQ(idx, 7);
    // A data image writes its index as the text of an empty cell and clears it when removed.
    g->AddDataImage(2, 1, 4, haLeft, vaTop);
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("4"));
    EXPECT_TRUE(g->HasDataImage(2, 1));
    g->RemoveDataImage(2, 1);
    EXPECT_TRUE(g->Cells(2, 1).isEmpty());
    // The local image list is destroyed before the grid, because it was declared later, so it is
    // detached here so that the grid holds no pointer to it at teardown.
    g->SetGridImages(nullptr);
}

TEST(ExGridCellObjects, PictureSizeByStretchMode)
{
    TPicture big, small;
    TBitmap b200(200, 200), b40(40, 20);
    big.SetGraphic(&b200);
    small.SetGraphic(&b40);
    // GetPictureSize takes the cell's width and height and writes back the drawn size, chosen by
    // the stretch mode. In a 100 x 50 cell, the 200 x 200 picture keeps its aspect at 50 x 50,
    // since the height limits it. Shrink and Stretch fill the cell, and noStretch keeps 200 x 200.
    // The 40 x 20 picture already fits, so the shrink modes leave it alone, while
    // StretchWithAspectRatio scales it by 2.5.
    const std::vector<std::tuple<TPicture*, TStretchMode, Integer, Integer>> cases{
        {&big, StretchWithAspectRatio, 50, 50}, {&big, ShrinkWithAspectRatio, 50, 50},
        {&big, Shrink, 100, 50},                {&big, noStretch, 200, 200},
        {&big, Stretch, 100, 50},               {&small, ShrinkWithAspectRatio, 40, 20},
        {&small, Shrink, 40, 20},               {&small, StretchWithAspectRatio, 100, 50}};
    for (const auto& [picture, mode, w, h] : cases) {
        // A fresh descriptor per case, so no setting from the previous mode carries over.
        TCellGraphic g;
        g.CellType = ctPicture;
        g.SetCellBitmap(picture);
        // For a picture cell, CellAngle holds the stretch mode rather than an angle.
        g.CellAngle = mode;
        Integer W = 100, H = 50;
        g.GetPictureSize(W, H);
        // The mode is streamed as an int so that a failing case can be told apart.
        EXPECT_EQ(TPoint(W, H), TPoint(w, h)) << int(mode);
    }
    // Padding comes off the cell first; other kinds leave the size alone.
    TCellGraphic padded;
    padded.CellType = ctPicture;
    padded.SetCellBitmap(&big);
    padded.CellAngle = Stretch;
    // For a picture, CellIndex is padding. 10 comes off both width and height, so the 100 x 50
    // cell becomes 90 x 40 before Stretch fills it.
    padded.CellIndex = 10;
    Integer W = 100, H = 50;
    padded.GetPictureSize(W, H);
    EXPECT_EQ(TPoint(W, H), TPoint(90, 40));
    TCellGraphic other;
    // A bitmap descriptor with no picture set, which GetPictureSize leaves at the cell size.
    other.CellType = ctBitmap;
    W = 100;
    H = 50;
    other.GetPictureSize(W, H);
    EXPECT_EQ(TPoint(W, H), TPoint(100, 50));
}

TEST(ExGridCellObjects, RotationAnglesAreKeptWithin0To360)
{
    auto g = NewGrid();
    // Angles outside the range are wrapped by whole turns, and 360 itself is kept rather than
    // turned into 0. For example, -90 + 360 = 270, -450 + 720 = 270, and 720 ends at 360.
    const std::vector<std::pair<SmallInt, Integer>> cases{{-90, 270}, {720, 360}, {360, 360}, {45, 45}, {-450, 270}};
    for (const auto& [in, out] : cases) {
        // Each call replaces the previous rotated descriptor of the same cell, so only the latest
        // angle is read back.
        g->AddRotated(1, 1, in, QStringLiteral("turned"));
        Integer angle = -1;
        ASSERT_TRUE(g->IsRotated(1, 1, angle));
        EXPECT_EQ(angle, out) << in;
    }
    // The text given to AddRotated becomes the cell's own text.
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("turned"));
    g->AddComment(2, 2, QStringLiteral("note"));
    g->SetRotated(2, 2, 90);  // any kind becomes a rotated cell
    Integer angle = 0;
    EXPECT_TRUE(g->IsRotated(2, 2, angle));
    EXPECT_EQ(angle, 90);
}

// A balloon added to a check box is stored with the check box, not as its own kind. HasBalloon,
// which looks at the kind, stays false, while IsBalloon still finds the title, text and icon.
TEST(ExGridCellObjects, BalloonRidesOnACheckBox)
{
    auto g = NewGrid();
    g->AddCheckBox(1, 1, false, true);
    g->AddBalloon(1, 1, QStringLiteral("Title"), QStringLiteral("Text"), biWarning);
    EXPECT_FALSE(g->HasBalloon(1, 1));
    QString title, text;
    TBalloonIcon icon = biNone;
    ASSERT_TRUE(g->IsBalloon(1, 1, title, text, icon));
    EXPECT_EQ(title, QStringLiteral("Title"));
    EXPECT_EQ(text, QStringLiteral("Text"));
    EXPECT_EQ(icon, biWarning);
    // The box was added unchecked, so toggling returns true and leaves it checked; the balloon
    // does not disturb the check state.
    EXPECT_TRUE(g->ToggleCheckBox(1, 1));
    EXPECT_TRUE(g->IsChecked(1, 1));
    // Removing the balloon keeps the check box descriptor in place.
    g->RemoveBalloon(1, 1);
    EXPECT_FALSE(g->IsBalloon(1, 1, title, text, icon));
    EXPECT_TRUE(g->HasCheckBox(1, 1));
    // On an empty cell it is a balloon of its own; on a button it is dropped.
    g->AddBalloon(2, 1, QStringLiteral("T"), QStringLiteral("X"), biInfo);
    EXPECT_TRUE(g->HasBalloon(2, 1));
    g->AddButton(3, 1, 70, 18, QStringLiteral("B"), haLeft, vaTop);
    g->AddBalloon(3, 1, QStringLiteral("T"), QStringLiteral("X"), biInfo);
    EXPECT_FALSE(g->IsBalloon(3, 1, title, text, icon));
    // A balloon left on a check box is freed with it.
    g->AddCheckBox(4, 1, true, false);
    g->AddBalloon(4, 1, QStringLiteral("T"), QStringLiteral("X"), biError);
}

TEST(ExGridCellObjects, CommentsButtonsScrollBarsExpandsAndMarkers)
{
    auto g = NewGrid();
    // The colour set here becomes the colour of comments added without their own, as cell (2, 1)
    // shows below.
    g->ControlLook()->SetCommentColor(clBlue);
    g->AddButton(1, 1, 70, 18, QStringLiteral("Press"), haLeft, vaTop);
    // AddButton packs its size into CellIndex, with the height in the high word and the width in
    // the low word: 18 << 16 | 70 is 0x00120046.
    EXPECT_EQ(g->GetCellGraphic(1, 1)->CellIndex, 0x00120046);
    // SetComment does not replace a button; the cell keeps ctButton.
    g->SetComment(1, 1, QStringLiteral("no"));
    EXPECT_EQ(g->GetCellType(1, 1), ctButton);
    g->SetComment(2, 1, QStringLiteral("yes"));
    EXPECT_EQ(g->GetComment(2, 1), QStringLiteral("yes"));
    // A comment cell keeps its colour in CellIndex.
    EXPECT_EQ(TColor(g->GetCellGraphic(2, 1)->CellIndex), clBlue);
    g->AddColorComment(2, 2, QStringLiteral("c"), clGreen);
    EXPECT_EQ(TColor(g->GetCellGraphic(2, 2)->CellIndex), clGreen);
    // RemoveAllComments clears comment cells only, so the button at (1, 1) survives.
    g->RemoveAllComments();
    EXPECT_TRUE(g->GetComment(2, 1).isEmpty());
    EXPECT_EQ(g->GetCellType(1, 1), ctButton);

    EXPECT_EQ(g->GetButtonText(1, 1), QStringLiteral("Press"));
    g->SetButtonText(1, 1, QStringLiteral("Go"));
    EXPECT_EQ(g->GetButtonText(1, 1), QStringLiteral("Go"));
    // CellValue holds the button's offset inside the cell, with the top in the high word and the
    // left in the low word. Here it is 3 down and 5 across, so with the 70 x 18 size the rectangle
    // runs from Left + 5 to Left + 75 and from Top + 3 to Top + 21.
    g->GetCellGraphic(1, 1)->CellValue = (3 << 16) | 5;  // where the painting put it
    const TRect cell = g->CellRect(1, 1), button = g->GetButtonRect(1, 1);
    EXPECT_EQ(button, TRect(cell.Left + 5, cell.Top + 3, cell.Left + 75, cell.Top + 21));
    // A cell without a button gives an empty rectangle.
    EXPECT_EQ(g->GetButtonRect(1, 2), TRect());

    // Without a scroll bar, both ends of the range and the position read -1.
    EXPECT_EQ(g->GetScrollProp(3, 3), (TScrollProp{-1, -1}));
    EXPECT_EQ(g->GetScrollPosition(3, 3), -1);
    g->AddScrollBar(3, 3, false);
    // A new scroll bar starts with the range 0 to 100.
    EXPECT_EQ(g->GetScrollProp(3, 3), (TScrollProp{0, 100}));
    g->SetScrollProp(3, 3, {10, 40});
    g->SetScrollPosition(3, 3, 12);
    EXPECT_EQ(g->GetScrollProp(3, 3), (TScrollProp{10, 40}));
    EXPECT_EQ(g->GetScrollPosition(3, 3), 12);

    // Taken before AddExpand, so the collapsed height can be compared with the row as it was.
    const Integer h = g->RowHeights(4);
    g->AddExpand(1, 4, 80);
    EXPECT_FALSE(g->GetExpandState(1, 4));
    EXPECT_TRUE(g->ToggleExpand(1, 4));
    // Expanded, the height is the 80 given to AddExpand; collapsed, it is the row's earlier
    // height.
    EXPECT_EQ(g->GetExpandHeight(1, 4, true), 80);
    EXPECT_EQ(g->GetExpandHeight(1, 4, false), h);
    // A cell with no expand gives the default row height even when asked for the expanded one.
    EXPECT_EQ(g->GetExpandHeight(2, 4, true), g->DefaultRowHeight());
    const TRect er = g->GetExpandRect(1, 4), c4 = g->CellRect(1, 4);
    // The toggle box sits 2 pixels inside the cell's top right corner and is 11 pixels square.
    EXPECT_EQ(er, TRect(c4.Right - 13, c4.Top + 2, c4.Right - 2, c4.Top + 13));
    // ToggleExpand returns false on a cell with no expand.
    EXPECT_FALSE(g->ToggleExpand(2, 4));

    Integer from = -1, len = -1;
    // With no marker, both outputs come back 0, overwriting the -1 start values.
    g->GetMarker(4, 4, from, len);
    EXPECT_EQ(TPoint(from, len), TPoint(0, 0));
    g->AddMarker(4, 4, 2, 3);
    g->GetMarker(4, 4, from, len);
    EXPECT_EQ(TPoint(from, len), TPoint(2, 3));
    // A marker on an empty cell leaves the kind ctEmpty.
    EXPECT_EQ(g->GetCellType(4, 4), ctEmpty);
    g->AddMarker(1, 1, 1, 1);  // a button keeps its kind and carries the marker
    g->RemoveAllMarkers();
    EXPECT_EQ(g->GetCellType(1, 1), ctButton);
    g->GetMarker(1, 1, from, len);
    EXPECT_EQ(TPoint(from, len), TPoint(0, 0));
    // The descriptor made only for the marker on (4, 4) is deleted by RemoveAllMarkers, while the
    // button's descriptor just loses its marker.
    EXPECT_EQ(g->GetCellGraphic(4, 4), nullptr);
}

TEST(ExGridCellObjects, ShapesRatingsAndProgress)
{
    auto g = NewGrid();
    // A cell without a shape reads clNone.
    EXPECT_EQ(g->GetShapeColor(1, 1), clNone);
    g->AddShape(1, 1, csCircle, clRed, clBlack, haCenter, vaCenter);
    EXPECT_EQ(g->GetShapeColor(1, 1), clRed);
    g->SetShapeColor(1, 1, clLime);
    EXPECT_EQ(g->GetShapeColor(1, 1), clLime);
    g->AddRating(2, 1, 5, clYellow, clSilver);
    EXPECT_TRUE(g->HasRating(2, 1));
    // Set before AddProgress so that the new progress cell gets right-justified alignment, checked
    // below.
    g->SetAutoNumAlign(true);
    g->AddProgress(3, 1, clGreen, clWhite);
    EXPECT_TRUE(g->HasProgress(3, 1));
    const TCellGraphic* p = g->GetCellGraphic(3, 1);
    // A plain progress bar keeps 0 and 100 in CellErrFrom and CellErrLen, and CellBoolean false
    // marks it as not formatted.
    EXPECT_EQ(TPoint(p->CellErrFrom, p->CellErrLen), TPoint(0, 100));
    EXPECT_FALSE(p->CellBoolean);
    EXPECT_EQ(g->CellProperties(3, 1)->Alignment(), taRightJustify);
    g->AddProgressFormatted(3, 2, clGreen, clBlack, clWhite, clBlack, QStringLiteral("%d kW"), 10, 50);
    p = g->GetCellGraphic(3, 2);
    // The formatted variant sets CellBoolean and keeps its format string in CellText.
    EXPECT_TRUE(p->CellBoolean);
    EXPECT_EQ(p->CellText, QStringLiteral("%d kW"));
    bool allow = false;
    // RatingChange runs OnRatingChange and returns its Allow, so 2.5 is accepted and 4 is refused.
    g->OnRatingChange = [](TObject*, Integer, Integer, double V, bool& Allow) { Allow = V < 3; };
    EXPECT_TRUE(g->RatingChange(2, 1, 2.5));
    EXPECT_FALSE(g->RatingChange(2, 1, 4));
    (void)allow;
}

TEST(ControlLook, FixedGradientsReachTheGridAsSpecified)
{
    auto g = NewGrid();
    TControlLook* look = g->ControlLook();
    // Initial values; the hovered and pressed colours are the grid's too.
    EXPECT_EQ(look->FixedGradientHoverFrom(), clGray);
    EXPECT_EQ(look->FixedGradientHoverTo(), clWhite);
    // The grid's own hover start and pressed end match the look's initial colours.
    EXPECT_EQ(g->KavroGradientHoverFrom(), clGray);
    EXPECT_EQ(g->KavroGradientDownTo(), clSilver);
    EXPECT_EQ(look->CheckSize(), 15);
    EXPECT_EQ(look->RadioSize(), 10);
    EXPECT_EQ(look->ControlStyle(), csTheme);
    EXPECT_EQ(look->DropDownCount, 8);

    look->SetFixedGradientFrom(TColor(0x00112233));
    EXPECT_EQ(g->KavroGradientFrom(), TColor(0x00112233));
    // clNone is stored in the look but not passed on, so the grid keeps the last real colour.
    look->SetFixedGradientFrom(clNone);  // keeps the grid's colour
    EXPECT_EQ(look->FixedGradientFrom(), clNone);
    EXPECT_EQ(g->KavroGradientFrom(), TColor(0x00112233));
    look->SetFixedGradientTo(clBtnFace);  // handed over as RGB
    EXPECT_EQ(g->KavroGradientTo(), ColorToRGB(clBtnFace));
    look->SetFixedGradientMirrorFrom(clRed);
    EXPECT_EQ(g->KavroGradientMirrorFrom(), clRed);
    look->SetFixedGradientMirrorFrom(clNone);  // mirror colours are cleared too
    EXPECT_EQ(g->KavroGradientMirrorFrom(), clNone);
    // A clNone hover border leaves the grid with clSilver.
    look->SetFixedGradientHoverBorder(clNone);
    EXPECT_EQ(g->KavroGradientHoverBorder(), clSilver);

    // Assign copies values without touching the grid.
    TControlLook other(nullptr);
    other.SetFixedGradientDownFrom(clGray);
    other.SetFixedGradientDownTo(clSilver);
    other.SetControlStyle(csWinXP);
    other.SetCheckSize(13);
    other.SetFlatButton(true);
    look->SetFixedGradientDownFrom(clBlue);
    // Assign copies the gradients, style and check size into look, yet the grid keeps the clBlue
    // set just before.
    look->Assign(&other);
    EXPECT_EQ(look->FixedGradientDownFrom(), clGray);
    EXPECT_EQ(look->FixedGradientDownTo(), clSilver);
    EXPECT_EQ(g->KavroGradientDownFrom(), clBlue);
    EXPECT_EQ(look->ControlStyle(), csWinXP);
    EXPECT_EQ(look->CheckSize(), 13);
    EXPECT_FALSE(look->FlatButton());  // not copied
}

// StoredProperties lists, in a fixed order, the names of properties whose values differ from their
// stored defaults.
TEST(ControlLook, SavedFormCarriesWhatDiffersFromTheStoredDefaults)
{
    TControlLook look(nullptr);
    // The hover and pressed gradients start the reverse of their stored
    // defaults: a new look carries those four and nothing else.
    EXPECT_EQ(look.StoredProperties(),
              (QStringList{QStringLiteral("FixedGradientHoverFrom"), QStringLiteral("FixedGradientHoverTo"),
                           QStringLiteral("FixedGradientDownFrom"), QStringLiteral("FixedGradientDownTo")}));
    // Setting the four gradients to their stored defaults empties the list.
    look.SetFixedGradientHoverFrom(clWhite);
    look.SetFixedGradientHoverTo(clGray);
    look.SetFixedGradientDownFrom(clSilver);
    look.SetFixedGradientDownTo(clGray);
    EXPECT_TRUE(look.StoredProperties().isEmpty());
    look.SetCheckSize(13);
    look.SetControlStyle(csWinXP);
    // ProgressBorderColor is a plain field, yet it is listed once it differs; setting a glyph
    // lists CheckedGlyph too.
    look.ProgressBorderColor = clRed;
    TBitmap glyph(4, 4);
    look.SetCheckedGlyph(&glyph);
    EXPECT_EQ(look.StoredProperties(),
              (QStringList{QStringLiteral("CheckSize"), QStringLiteral("ControlStyle"),
                           QStringLiteral("ProgressBorderColor"), QStringLiteral("CheckedGlyph")}));
}

// OnChange fires only when a setter changes a value, while Assign fires it on every call, even
// when assigning an object to itself.
TEST(ControlLook, ProgressAppearanceFiresOnRealChangesAndOnAssign)
{
    TGridProgressAppearance a, b;
    Integer changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(a.Level1Perc(), 70);
    EXPECT_EQ(a.Level2Perc(), 90);
    EXPECT_EQ(a.CompleteColor(), clRed);
    EXPECT_EQ(a.UnCompleteColor(), clNone);
    EXPECT_TRUE(a.ShowPercentage());
    // 70 is already the value, so no event is raised.
    a.SetLevel1Perc(70);
    EXPECT_EQ(changes, 0);
    a.SetLevel1Perc(60);
    EXPECT_EQ(changes, 1);
    b.SetSteps(4);
    // Assign copies b's settings: Steps 4, and b's default Level1Perc of 70 replaces the 60.
    a.Assign(&b);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(a.Steps(), 4);
    EXPECT_EQ(a.Level1Perc(), 70);
    a.Assign(&a);
    EXPECT_EQ(changes, 3);
}
