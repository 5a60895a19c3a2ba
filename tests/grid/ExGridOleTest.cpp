// Drag and drop of grids: cells dragged with the mouse from one grid to
// another (moved or copied, as text and as the grid's cell block), text from
// other programs dropped on a grid, a dropped CSV file, column drops, and
// the arrows that show where a drop lands.
#include "grid/ExGrid.h"

#include "grid/ExObjTypes.h"
#include "grid/ExObjOverlays.h"
#include "grid/esgdd.h"
#include "platform/Clipboard.h"
#include "platform/DragDrop.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"

#include "GridInvariants.h"
#include "Screenshot.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture with one form holding two grids side by side: grid a is the drag source and grid b,
// which also allows editing, is the drop target. The tests route mouse and drag events to them by
// cell centres.
struct TwoGrids {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    // The grids are declared after form, so form.get() already holds the form when these
    // initializers run. Declaration order decides this, not the order of the initializers.
    TExStringGrid* a = new TExStringGrid(form.get());
    TExStringGrid* b = new TExStringGrid(form.get());

    TwoGrids()
    {
        // The 660 by 260 form fits both 300 by 200 grids, placed at x 10 and x 340.
        form->SetBounds(0, 0, 660, 260);
        form->SetCaption(QStringLiteral("Drag and drop"));
        // Both grids get the same 4 columns by 6 rows. goRangeSelect lets a selection span several
        // cells, as TGridRect{1, 1, 2, 2} does later.
        for (TExStringGrid* g : {a, b}) {
            g->SetParent(form.get());
            g->SetColCount(4);
            g->SetRowCount(6);
            g->SetDefaultColWidth(70);
            g->SetOptions(g->Options() | goRangeSelect);
        }
        a->SetBounds(10, 10, 300, 200);
        b->SetBounds(340, 10, 300, 200);
        // Only row 0 and columns 1 to 3 get headers ("A1".."A3", "B1".."B3"). Only grid a gets
        // data, as "column.row", so cell (2, 1) holds "2.1". Tests use b's untouched "B1" to show
        // that a drop changed nothing.
        for (Integer c = 1; c < 4; ++c) {
            a->SetCells(c, 0, QStringLiteral("A%1").arg(c));
            b->SetCells(c, 0, QStringLiteral("B%1").arg(c));
            for (Integer r = 1; r < 6; ++r)
                a->SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
        }
        b->SetOptions(b->Options() | goEditing);  // a drop writes into cells a user may edit
        // Only a may start drags and only b registers as a drop target; the first test asserts
        // exactly this split.
        a->DragDropSettings()->OleDropSource = true;
        b->DragDropSettings()->SetOleDropTarget(true);
        // Tests grab pictures of the form and check whether the arrows are Visible, so the form is
        // shown while the fixture is built.
        form->Show();
    }

    // Centre of a cell in the grid's own coordinates, using integer division. For example, Left 71
    // and Right 141 give X 106.
    static TPoint Middle(TExStringGrid* g, Integer c, Integer r)
    {
        const TRect R = g->CellRect(c, r);
        return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
};

} // namespace

TEST(ExGridOle, CellsDraggedWithTheMouseMoveIntoAnotherGrid)
{
    TwoGrids t;
    ASSERT_TRUE(t.b->OleDropTargetRegistered());
    ASSERT_FALSE(t.a->OleDropTargetRegistered());
    // Selects columns 1 to 2 and rows 1 to 2, so the cells "1.1", "2.1", "1.2" and "2.2" are
    // dragged.
    t.a->SetSelection(TGridRect{1, 1, 2, 2});
    bool arrowShown = false;
    TDropFormats offered;
    // The queued callback runs when a starts its drag. It receives the offered data and effects,
    // routes enter, move and drop to b at cell (2, 3), and its return value is the effect the drag
    // ends with.
    DragSeam::QueueDrag([&](const QMimeData* Data, Integer OkEffects) {
        // OleCopyAlways is not set here, so both copy and move are offered; the next test sets it
        // and gets copy alone.
        EXPECT_EQ(OkEffects, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        const TPoint at = TwoGrids::Middle(t.b, 2, 3);
        EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, Data));
        EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdMove, at, Data));
        // The formats and the arrow are read inside the callback, because once the drop is done
        // the arrow is hidden again, as checked at the end.
        offered = t.b->OleDropTargetObject()->DropFormats();
        arrowShown = t.b->ArrowWindow(arrLeft)->Visible();
        EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(t.form.get()), QStringLiteral("TExStringGrid-drag-over"))
                         .isEmpty());
        return TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, Data) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    });
    // -1 is never an effect, so any other value proves that OnOleDragStop ran.
    Integer stopped = -1;
    t.a->OnOleDragStop = [&](TObject*, Integer Effect) { stopped = Effect; };
    TGridRect dropped{-1, -1, -1, -1};
    t.b->OnOleDropped = [&](TObject*, TGridRect R) { dropped = R; };

    // Button down, a move of 12 by 6 pixels, then button up. The whole drag has run by the time
    // these calls return, which is why its results can be checked right after.
    const TPoint p = TwoGrids::Middle(t.a, 1, 1);
    TestInput::RoutedMouse(t.a, TestInput::rmDown, p);
    TestInput::RoutedMouse(t.a, TestInput::rmMove, TPoint(p.X + 12, p.Y + 6));
    TestInput::RoutedMouse(t.a, TestInput::rmUp, TPoint(p.X + 12, p.Y + 6));

    EXPECT_TRUE(arrowShown);
    // The dragged cells' picture follows the mouse: two by two cells, each
    // showing its text (dark pixels inside it).
    const QImage picture = LastDragPicture();
    // The picture spans the two dragged columns and two rows; 2 pixels of slack allow for grid
    // lines.
    EXPECT_NEAR(picture.width(), t.a->ColWidths(1) + t.a->ColWidths(2), 2);
    EXPECT_NEAR(picture.height(), t.a->RowHeights(1) + t.a->RowHeights(2), 2);
    // Each cell's rectangle is shifted by the top-left of cell (1, 1) into picture coordinates.
    // The scan stops at the picture's edge, since the picture may be up to 2 pixels smaller.
    const TRect origin = t.a->CellRect(1, 1);
    for (Integer c = 1; c <= 2; ++c)
        for (Integer r = 1; r <= 2; ++r) {
            TRect cell = t.a->CellRect(c, r);
            OffsetRect(cell, -origin.Left, -origin.Top);
            bool text = false;
            for (Integer y = cell.Top; y < std::min(cell.Bottom, Integer(picture.height())) && !text; ++y)
                for (Integer x = cell.Left; x < std::min(cell.Right, Integer(picture.width())) && !text; ++x)
                    text = qGray(picture.pixel(x, y)) < 100;
            EXPECT_TRUE(text) << "no text in the picture of cell " << c << "," << r;
        }
    EXPECT_FALSE(testsupport::SaveScreenshot(picture, QStringLiteral("TExStringGrid-drag-picture")).isEmpty());
    EXPECT_TRUE(offered.Contains(dfText));
    // The block's top-left lands on the drop cell (2, 3): source (1, 1) goes to (2, 3), (2, 1) to
    // (3, 3) and (2, 2) to (3, 4). That gives a dropped rectangle with Left 2 and Bottom 4.
    EXPECT_EQ(t.b->Cells(2, 3), QStringLiteral("1.1"));
    EXPECT_EQ(t.b->Cells(3, 3), QStringLiteral("2.1"));
    EXPECT_EQ(t.b->Cells(3, 4), QStringLiteral("2.2"));
    EXPECT_EQ(dropped.Left, 2);
    EXPECT_EQ(dropped.Bottom, 4);
    // A move empties the dragged cells of the source.
    EXPECT_EQ(stopped, DROPEFFECT_MOVE);
    EXPECT_EQ(t.a->Cells(1, 1), QString());
    EXPECT_EQ(t.a->Cells(2, 2), QString());
    EXPECT_EQ(t.a->Cells(3, 1), QStringLiteral("3.1"));
    EXPECT_FALSE(t.b->ArrowWindow(arrLeft)->Visible());
}

TEST(ExGridOle, CellBlocksCarryPropertiesAndCopiesKeepTheSource)
{
    TwoGrids t;
    // With the formatted clipboard allowed, the dragged block carries cell properties, so the
    // yellow brush travels with the text.
    t.a->Navigation()->SetAllowFmtClipboard(true);
    // Copy-only drags leave the source cell intact; the callback checks that nothing but
    // DROPEFFECT_COPY is offered.
    t.a->DragDropSettings()->OleCopyAlways = true;
    t.a->GetCellProperties(1, 1)->SetBrushColor(clYellow);
    t.a->SetSelection(TGridRect{1, 1, 1, 1});
    DragSeam::QueueDrag([&](const QMimeData* Data, Integer OkEffects) {
        EXPECT_EQ(OkEffects, DROPEFFECT_COPY);
        const TPoint at = TwoGrids::Middle(t.b, 3, 2);
        TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, Data);
        return TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, Data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    });
    const TPoint p = TwoGrids::Middle(t.a, 1, 1);
    TestInput::RoutedMouse(t.a, TestInput::rmDown, p);
    TestInput::RoutedMouse(t.a, TestInput::rmMove, TPoint(p.X + 10, p.Y));
    TestInput::RoutedMouse(t.a, TestInput::rmUp, TPoint(p.X + 10, p.Y));
    EXPECT_EQ(t.b->Cells(3, 2), QStringLiteral("1.1"));
    EXPECT_EQ(t.b->GetCellProperties(3, 2)->BrushColor(), clYellow);
    EXPECT_EQ(t.a->Cells(1, 1), QStringLiteral("1.1"));
}

TEST(ExGridOle, RefusedOrCancelledDragsChangeNothing)
{
    TwoGrids t;
    t.a->SetSelection(TGridRect{1, 1, 1, 1});
    bool dragged = false;
    // Returning DROPEFFECT_NONE ends the drag as Escape would. OnOleDragStop then does not fire
    // and the source keeps its text.
    DragSeam::QueueDrag([&](const QMimeData*, Integer) {
        dragged = true;
        return DROPEFFECT_NONE;  // Escape
    });
    Integer stopped = -1;
    t.a->OnOleDragStop = [&](TObject*, Integer E) { stopped = E; };
    const TPoint p = TwoGrids::Middle(t.a, 1, 1);
    TestInput::RoutedMouse(t.a, TestInput::rmDown, p);
    TestInput::RoutedMouse(t.a, TestInput::rmMove, TPoint(p.X + 10, p.Y));
    TestInput::RoutedMouse(t.a, TestInput::rmUp, TPoint(p.X + 10, p.Y));
    EXPECT_TRUE(dragged);
    // Zero pending means the queued callback was taken and run.
    EXPECT_EQ(DragSeam::PendingDrags(), 0);
    EXPECT_EQ(stopped, -1);
    EXPECT_EQ(t.a->Cells(1, 1), QStringLiteral("1.1"));

    // OnOleDrag refuses: no drag at all, the queued course stays unrun.
    dragged = false;
    // This callback stays queued, because OnOleDrag refuses before any drag starts; PendingDrags
    // stays 1 when the test ends.
    DragSeam::QueueDrag([&](const QMimeData*, Integer) {
        dragged = true;
        return DROPEFFECT_COPY;
    });
    t.a->OnOleDrag = [](TObject*, Integer, Integer, const QString&, bool& Allow) { Allow = false; };
    TestInput::RoutedMouse(t.a, TestInput::rmDown, p);
    TestInput::RoutedMouse(t.a, TestInput::rmMove, TPoint(p.X + 10, p.Y));
    TestInput::RoutedMouse(t.a, TestInput::rmUp, TPoint(p.X + 10, p.Y));
    EXPECT_FALSE(dragged);
    EXPECT_EQ(DragSeam::PendingDrags(), 1);
}

TEST(ExGridOle, TextFromOtherProgramsAndRefusedDrops)
{
    TwoGrids t;
    QMimeData mime;
    // Tabs split columns and CR LF splits rows, giving a 2 by 2 block at (1, 2): "x" at (1, 2),
    // "y" at (2, 2), "z" at (1, 3) and "ß" at (2, 3). The selection then covers exactly that
    // block.
    mime.setText(QString::fromUtf8("x\ty\r\nz\tß"));
    const TPoint at = TwoGrids::Middle(t.b, 1, 2);
    // Not on the fixed row.
    EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, &mime));
    // Over fixed row 0 the move is refused; back over a normal cell it is accepted again.
    EXPECT_FALSE(TestInput::RoutedDrag(t.b, TestInput::rdMove, TwoGrids::Middle(t.b, 1, 0), &mime));
    EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdMove, at, &mime));
    EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, &mime));
    EXPECT_EQ(t.b->Cells(1, 2), QStringLiteral("x"));
    EXPECT_EQ(t.b->Cells(2, 3), QString::fromUtf8("ß"));
    EXPECT_EQ(t.b->Selection().Right, 2);
    EXPECT_EQ(t.b->Selection().Bottom, 3);

    bool droppedFired = false;
    // OnOleDrop refuses, so the cell keeps "x", yet OnOleDropped still fires.
    t.b->OnOleDrop = [](TObject*, Integer, Integer, const QString&, bool& Allow) { Allow = false; };
    t.b->OnOleDropped = [&](TObject*, TGridRect) { droppedFired = true; };
    QMimeData other;
    other.setText(QStringLiteral("nope"));
    TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, &other);
    TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, &other);
    EXPECT_EQ(t.b->Cells(1, 2), QStringLiteral("x"));
    EXPECT_TRUE(droppedFired);

    // With inserted rows the text gets rows of its own.
    t.b->OnOleDrop = nullptr;
    // With inserted rows, the two CR LF-ended lines become two new rows at row 1: 6 rows grow to
    // 8, and the earlier "x" moves from row 2 to row 4.
    t.b->DragDropSettings()->OleInsertRows = true;
    QMimeData two;
    two.setText(QStringLiteral("r1\r\nr2\r\n"));
    TestInput::RoutedDrag(t.b, TestInput::rdEnter, TwoGrids::Middle(t.b, 1, 1), &two);
    TestInput::RoutedDrag(t.b, TestInput::rdDrop, TwoGrids::Middle(t.b, 1, 1), &two);
    EXPECT_EQ(t.b->RowCount(), 8);
    EXPECT_EQ(t.b->Cells(1, 1), QStringLiteral("r1"));
    EXPECT_EQ(t.b->Cells(1, 2), QStringLiteral("r2"));
    EXPECT_EQ(t.b->Cells(1, 4), QStringLiteral("x"));  // moved down by the two new rows
}

TEST(ExGridOle, ADroppedCsvFileIsLoadedUnlessRefused)
{
    TwoGrids t;
    QTemporaryDir dir;
    // Despite the mixed-case extension, the last drop shows that the file is read as CSV.
    const QString file = dir.filePath(QStringLiteral("Drop.Csv"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("h1;h2\r\nv1;v2\r\n");
    }
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(file)});
    const TPoint at = TwoGrids::Middle(t.b, 1, 1);
    QString asked;
    // OnOleDropFile gets the full path and refuses, so header "B1" stays.
    t.b->OnOleDropFile = [&](TObject*, Integer, Integer, const QString& Name, bool& Allow) {
        asked = Name;
        Allow = false;
    };
    TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, &one);
    TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, &one);
    EXPECT_EQ(asked, file);
    EXPECT_EQ(t.b->Cells(1, 0), QStringLiteral("B1"));

    t.b->OnOleDropFile = nullptr;
    QMimeData two;
    // Two files in one drop load nothing.
    two.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
    TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, &two);
    TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, &two);
    EXPECT_EQ(t.b->Cells(1, 0), QStringLiteral("B1"));  // two files: nothing

    // An accepted file loads the whole grid from (0, 0), whatever cell it was dropped on: "h1"
    // lands at (0, 0) and "v2" at (1, 1).
    TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, &one);
    TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, &one);
    EXPECT_EQ(t.b->Cells(0, 0), QStringLiteral("h1"));
    EXPECT_EQ(t.b->Cells(1, 1), QStringLiteral("v2"));
}

TEST(ExGridOle, ColumnsDroppedOnTheHeaderMoveThere)
{
    TwoGrids t;
    // Both settings are needed for the outcome below, where b's own column 1, header "B1" and its
    // "one" texts, ends up at column 3.
    t.b->DragDropSettings()->OleColumnDragDrop = true;
    t.b->DragDropSettings()->OleColumnReorder = true;
    for (Integer r = 1; r < 6; ++r)
        t.b->SetCells(1, r, QStringLiteral("one"));
    TSourceDataObject column(QString(), QString(), 1, nullptr);
    const std::unique_ptr<QMimeData> mime = column.ToMimeData();
    // Over a normal row a column is refused, over the header taken.
    EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdEnter, TwoGrids::Middle(t.b, 3, 2), mime.get()));
    EXPECT_FALSE(TestInput::RoutedDrag(t.b, TestInput::rdMove, TwoGrids::Middle(t.b, 3, 2), mime.get()));
    EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdMove, TwoGrids::Middle(t.b, 3, 0), mime.get()));
    // The down arrow marks the header position where the column will go.
    EXPECT_TRUE(t.b->ArrowWindow(arrDown)->Visible());
    Integer target = -1;
    t.b->OnOleDropCol = [&](TObject*, Integer, Integer, Integer DropCol) { target = DropCol; };
    TestInput::RoutedDrag(t.b, TestInput::rdDrop, TwoGrids::Middle(t.b, 3, 0), mime.get());
    EXPECT_EQ(target, 3);
    EXPECT_EQ(t.b->Cells(3, 0), QStringLiteral("B1"));
    EXPECT_EQ(t.b->Cells(3, 2), QStringLiteral("one"));
    EXPECT_FALSE(t.b->ArrowWindow(arrDown)->Visible());
}

// The drop arrows are made when first shown, in the colour the grid was
// given before, and take a colour given afterwards too.
TEST(ExGridOle, DropArrowsTakeTheGridsArrowColour)
{
    TwoGrids t;
    t.b->DragDropSettings()->OleColumnDragDrop = true;
    // The default arrow colour is pure green. Red is set before any arrow exists.
    EXPECT_EQ(t.b->ArrowColor(), RGB(0, 255, 0));
    t.b->SetArrowColor(clRed);
    EXPECT_EQ(t.b->ArrowColor(), clRed);
    t.form->Show();
    TSourceDataObject column(QString(), QString(), 1, nullptr);
    const std::unique_ptr<QMimeData> mime = column.ToMimeData();
    EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdEnter, TwoGrids::Middle(t.b, 3, 2), mime.get()));
    // The first move over the header creates the arrows, and they take red at creation.
    EXPECT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdMove, TwoGrids::Middle(t.b, 3, 0), mime.get()));
    TArrowWindow* down = t.b->ArrowWindow(arrDown);
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(down->Visible());
    EXPECT_EQ(down->Color(), clRed);
    // A colour set later reaches arrows that already exist, both the down and the up arrow.
    t.b->SetArrowColor(clBlue);
    EXPECT_EQ(down->Color(), clBlue);
    EXPECT_EQ(t.b->ArrowWindow(arrUp)->Color(), clBlue);
    // Leaving ends the drag over b.
    TestInput::RoutedDrag(t.b, TestInput::rdLeave, TwoGrids::Middle(t.b, 3, 0), mime.get());
}

// A block dropped from elsewhere whose merged cell claims to reach millions
// of columns past the grid (a fuzz input): it lands whole, with its
// colours, sizes and texts, the window shows it; the area, whose cells are
// not there, is split, and its cell takes a click like any other.
TEST(ExGridOle, DroppedBlockWithAFarReachingMergedCellLandsWhole)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/grid/drop-far-merged-span.cells"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray block = file.readAll();
    // Eight bytes precede the block, and the first four hold its size, low byte first. For
    // example, a 300-byte block (0x12C) gives 0x2C, 0x01, 0, 0; the other four bytes stay zero.
    QByteArray medium(8, '\0');  // the byte count, then the block, as a grid's drag carries it
    for (int i = 0; i < 4; ++i)
        medium[i] = char((block.size() >> (8 * i)) & 0xFF);
    QMimeData mime;
    // Offered under the grid's own cell-block format, as a grid's drag carries it.
    mime.setData(ClipboardFormatMime(QStringLiteral("TExStringGrid Cells")), medium + block);

    TwoGrids t;
    const TPoint at = TwoGrids::Middle(t.b, 1, 1);
    ASSERT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, &mime));
    ASSERT_TRUE(TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, &mime));
    // A whole grid's block: the grid takes its size, widths and heights,
    // and its cells land from the cell dropped on.
    EXPECT_EQ(t.b->ColCount(), 5);
    EXPECT_EQ(t.b->RowCount(), 5);
    EXPECT_EQ(t.b->ColWidths(2), 77);
    EXPECT_EQ(t.b->RowHeights(3), 30);
    EXPECT_EQ(t.b->Cells(1, 1), QStringLiteral("0.0"));
    EXPECT_EQ(t.b->Cells(3, 2), QStringLiteral("2.1"));
    EXPECT_EQ(t.b->Cells(4, 4), QStringLiteral("3.3"));
    EXPECT_EQ(t.b->GetCellProperties(3, 2)->BrushColor(), clRed);
    // The far-reaching merge is split, leaving (2, 4) unmerged. An empty string from MergeFaults
    // means no merge faults were found.
    EXPECT_FALSE(t.b->IsMergedCell(2, 4));
    EXPECT_EQ(gridcheck::MergeFaults(t.b), "");
    const QImage shot = GrabControl(t.b);
    const TRect red = t.b->CellRect(3, 2);
    // A pixel 3 pixels inside the red cell must be pure red, which shows that the window draws the
    // dropped colour.
    EXPECT_EQ(shot.pixelColor(red.Left + 3, red.Top + 3), QColor(Qt::red));
    EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(t.form.get()), QStringLiteral("TExStringGrid-dropped-far-merged-block"))
                     .isEmpty());
    // A click on the merged cell selects it.
    TestInput::Click(t.b, TwoGrids::Middle(t.b, 2, 4));
    EXPECT_EQ(t.b->Row(), 4);
}

// A block reaching past the 65,536 rows a cell block numbers: saved to a
// file it is refused before any file is made; copied with Ctrl+C or dragged
// it travels as text only, and arrives whole. A block ending on the last
// row a cell block numbers still travels as one and reads back.
TEST(ExGridOle, EveryRoadThatWritesACellBlockPastItsRowsKeepsTheCellsWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each road pairs a label with a way to carry the selection from a to b.
    const struct {
        const char* what;
        // Carries rows Bottom - 1 and Bottom of t.a to t.b. Answers the row
        // of t.b where the second arrives (-1 when the road refused the
        // block) and whether it went as a cell block.
        std::function<std::pair<Integer, bool>(TwoGrids&, Integer Bottom)> road;
    } roads[] = {
        {"saved to a file",
         [&](TwoGrids& t, Integer Bottom) {
             // A refused save must throw EWriteError and leave no file; -1 then tells the loop to
             // skip the cell checks.
             const QString path = dir.filePath(QStringLiteral("block%1.bin").arg(Bottom));
             try {
                 t.a->SaveToBinFile(path);
             } catch (const EWriteError&) {
                 EXPECT_FALSE(QFile::exists(path)) << "a refused block leaves no file";
                 return std::pair{-1, false};
             }
             // Loading the whole file puts the rows back at their own places, so the road answers
             // Bottom.
             t.b->LoadFromBinFile(path);
             return std::pair{Bottom, true};
         }},
        {"Ctrl+C",
         [](TwoGrids& t, Integer) {
             // The clipboard is primed with other text so that a copy that wrote nothing cannot
             // pass unseen.
             Clipboard()->SetAsText(QStringLiteral("before"));
             t.a->Navigation()->SetAllowClipboardShortCuts(true);
             t.a->SetFocus();
             TestInput::KeyDown(t.a, 'C', TShiftState(ssCtrl));
             TestInput::KeyUp(t.a, 'C', TShiftState(ssCtrl));
             const bool block = Clipboard()->HasFormat(QStringLiteral("TExStringGrid Cells"));
             // Pasting at (2, 3) puts "far 1" at (2, 3) and "far 2" at (3, 4), so the road answers
             // row 4.
             t.b->SetSelection(TGridRect{2, 3, 2, 3});
             t.b->PasteSelectionFromClipboard();
             return std::pair{4, block};
         }},
        {"a drag",
         [](TwoGrids& t, Integer Bottom) {
             bool block = false;
             DragSeam::QueueDrag([&](const QMimeData* Data, Integer) {
                 const TPoint at = TwoGrids::Middle(t.b, 2, 3);
                 TestInput::RoutedDrag(t.b, TestInput::rdEnter, at, Data);
                 // Whether the grid's cell-block format was offered is read on enter, before the
                 // drop consumes the data.
                 block = t.b->OleDropTargetObject()->DropFormats().Contains(dfGridCells);
                 return TestInput::RoutedDrag(t.b, TestInput::rdDrop, at, Data) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
             });
             const TPoint p = TwoGrids::Middle(t.a, 1, Bottom - 1);
             TestInput::RoutedMouse(t.a, TestInput::rmDown, p);
             TestInput::RoutedMouse(t.a, TestInput::rmMove, TPoint(p.X + 12, p.Y + 6));
             TestInput::RoutedMouse(t.a, TestInput::rmUp, TPoint(p.X + 12, p.Y + 6));
             return std::pair{4, block};
         }},
    };
    // 0xFFFF (65,535) is the last row a cell block numbers, and 0xFFFF + 3 lies past it. Each road
    // runs for both.
    for (const Integer bottom : {0xFFFF, 0xFFFF + 3})
        for (const auto& r : roads) {
            SCOPED_TRACE(testing::Message() << r.what << ", the block ending on row " << bottom);
            TwoGrids t;
            t.a->Navigation()->SetAllowFmtClipboard(true);
            t.b->Navigation()->SetAllowFmtClipboard(true);
            t.a->DragDropSettings()->OleCopyAlways = true;
            // Bottom becomes the last row; "far 1" sits at (1, bottom - 1) and "far 2" at (2,
            // bottom), both inside the selection.
            t.a->SetRowCount(bottom + 1);
            t.a->SetCells(1, bottom - 1, QStringLiteral("far 1"));
            t.a->SetCells(2, bottom, QStringLiteral("far 2"));
            // Scrolling brings the selected rows into view, so the drag road's mouse points fall
            // on them.
            t.a->SetTopRow(bottom - 3);
            t.a->SetSelection(TGridRect{1, bottom - 1, 2, bottom});
            const auto [row, block] = r.road(t, bottom);
            // A cell block may travel only when its last row fits; past that, text alone travels,
            // or a file save is refused with a road answer of (-1, false).
            const bool fits = bottom <= 0xFFFF;
            EXPECT_EQ(block, fits);
            if (row < 0)
                continue;
            // A road answering Bottom kept the source places, with columns 1 and 2. Answering 4
            // means the paste at (2, 3), with columns 2 and 3, so with row 4 the check reads (2,
            // 3) and (3, 4).
            const Integer col = row == bottom ? 2 : 3;
            EXPECT_EQ(t.b->Cells(col - 1, row - 1), QStringLiteral("far 1"));
            EXPECT_EQ(t.b->Cells(col, row), QStringLiteral("far 2"));
            EXPECT_EQ(t.a->Cells(2, bottom), QStringLiteral("far 2")) << "the source keeps its cells";
        }
}
