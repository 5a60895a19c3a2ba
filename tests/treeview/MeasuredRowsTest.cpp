// A tree of variable row heights scrolled to its end whose rows now measure
// smaller than they did (re-initialised after the owner's data changed):
// every walk that measures them shortens the range under the offset. Each
// row of the table takes one of the user's or the program's roads that walk
// the rows (hit test, node at a point, clicks, page and end keys, toggles,
// clearing the selection, painting, a program's walks, sorting, searching,
// editing, copy and paste, a drop) with an owner whose OnScroll handler
// clears the tree, reloads it, deletes a node or adds some. The scroll bars
// and the clamped offset settle, and OnScroll comes, once the road is over:
// no walk finds its nodes changed under it, the counts and heights hold,
// and the offset ends inside the range.

#include <QMimeData>

#include <cctype>
#include <functional>
#include <string>
#include <utility>

#include "Keys.h"
#include "RunFor.h"
#include "TreeFixture.h"
#include "platform/Accessibility.h"
#include "platform/Bitmap.h"
#include "treeview/NodeTreeAccessibility.h"
#include "treeview/NodeTreesEditLink.h"
#include "treeview/header/NodeTreeHeader.h"

namespace {

struct TMeasuredRec {
    Integer Id;
    bool Small;
};

enum TScrollAct { saClear, saReload, saDelete, saAdd, saMove, saSort };

class TShrinkingRows : public ::testing::Test {
public:
    void SetUp() override
    {
        Application->OnException = [this](TObject*, const std::exception& e) { reported.push_back(e.what()); };
        form = std::make_unique<TForm>(nullptr);
        // Room for the whole tree inside the window's frame.
        form->SetBounds(40, 40, 340, 300);
        tree = new TNodeStringTree(form.get());
        tree->SetParent(form.get());
        tree->SetBounds(10, 10, 300, 240);
        tree->SetNodeDataSize(sizeof(TMeasuredRec));
        TCustomNodeTreeOptions* o = tree->TreeOptions();
        o->SetAnimationOptions(0);
        o->SetMiscOptions(o->MiscOptions() | toVariableNodeHeight);
        o->SetPaintOptions(o->PaintOptions() | toShowButtons | toShowRoot);
        o->SetSelectionOptions(o->SelectionOptions() | toMultiSelect);
        tree->OnGetText = [](TBaseNodeTree* t, PDataNode n, TColumnIndex, TNSTTextType, QString& text) {
            // The first rows are words of each script, for the search.
            const Integer id = t->GetNodeData<TMeasuredRec>(n)->Id;
            const auto& words = keys::EveryScript();
            text = id >= 1 && id <= Integer(words.size()) ? words[id - 1].Word : QStringLiteral("Row %1").arg(id);
        };
        tree->OnMeasureItem = [](TBaseNodeTree* t, TCanvas*, PDataNode n, Integer& h) { h = t->GetNodeData<TMeasuredRec>(n)->Small ? 16 : 40; };
        Load();
        form->Show();
        keys::Turn();
        tree->SetFocus();
        keys::Turn();
        // Every row measured at its first height, then the view at the end.
        GrabControl(tree);
        tree->SetOffsetY(-100000);
        keys::Turn();
    }
    void TearDown() override
    {
        form.reset();
        Application->ProcessMessages();
        Application->OnException = nullptr;
    }

    // Thirty top-level rows; the last ten have three children each, collapsed.
    void Load()
    {
        for (Integer i = 0; i < 30; ++i) {
            PDataNode top = Add(nullptr);
            if (i >= 20)
                for (Integer c = 0; c < 3; ++c)
                    Add(top);
        }
    }
    PDataNode Add(PDataNode parent)
    {
        PDataNode n = tree->AddChild(parent);
        if (n)
            tree->GetNodeData<TMeasuredRec>(n)->Id = nextId++;
        return n;
    }
    PDataNode Top(Integer i)
    {
        PDataNode n = tree->GetFirstChild(nullptr);
        while (n && i-- > 0)
            n = n->NextSibling;
        return n;
    }
    // The rows shown at the end (from the top-level row shrinkFrom on, with
    // their children) measure smaller from now on: the owner's data changed
    // and they are initialised again. The rows above keep their heights, so
    // that the rows in view stay in the window until the view settles.
    void Shrink()
    {
        for (PDataNode n = Top(shrinkFrom); n; n = n->NextSibling) {
            for (PDataNode c = n; c; c = c == n ? PDataNode(n->FirstChild) : PDataNode(c->NextSibling))
                tree->GetNodeData<TMeasuredRec>(c)->Small = true;
            tree->ReinitNode(n, true);
        }
    }
    // The owner's handler, once: the focused node (a toggled or clicked
    // parent on the roads that use one) loses its first child or itself,
    // gains a child and a row at the top, sees its first child (or itself)
    // moved to the top, or its children (or the tree) sorted the other way.
    void Act()
    {
        ++scrolled;
        if (acted)
            return;
        acted = true;
        PDataNode target = tree->FocusedNode() ? tree->FocusedNode() : Top(25);
        switch (act) {
        case saClear: tree->Clear(); break;
        case saReload:
            tree->Clear();
            Load();
            break;
        case saDelete:
            if (target)
                tree->DeleteNode(target->FirstChild ? PDataNode(target->FirstChild) : target);
            break;
        case saAdd:
            if (target)
                Add(target);
            tree->InsertNode(Top(0), amInsertBefore);
            break;
        case saMove:
            if (target) {
                moved = target->FirstChild ? PDataNode(target->FirstChild) : target;
                tree->MoveTo(moved, Top(0), amInsertBefore, false);
            }
            break;
        case saSort:
            if (!tree->OnCompareNodes)
                tree->OnCompareNodes = [](TBaseNodeTree* t, PDataNode a, PDataNode b, TColumnIndex, Integer& result) {
                    result = t->GetNodeData<TMeasuredRec>(a)->Id - t->GetNodeData<TMeasuredRec>(b)->Id;
                };
            if (target && target->FirstChild)
                tree->Sort(target, 0, sdDescending, true);
            else
                tree->SortTree(0, sdDescending, true);
            break;
        }
    }
    // No error reached the user, and the tree paints and takes the user's
    // keys afterwards.
    void NothingReportedAndTheTreeGoesOn()
    {
        for (const std::string& e : reported)
            ADD_FAILURE() << "reported: " << e;
        GrabControl(tree);
        keys::Press(VK_UP);
        keys::Press(VK_NEXT);
        keys::Turn();
        GrabControl(tree);
        EXPECT_EQ(TreeFaults(tree), "");
    }
    // The road's aim at a row measures rows: the owner acts on the road's own walks.
    TPoint RowPoint(PDataNode n, THitPositions part = hiOnItemLabel)
    {
        const bool wasAiming = std::exchange(aiming, true);
        const struct Restore {
            bool& Flag;
            bool Was;
            ~Restore() { Flag = Was; }
        } restore{aiming, wasAiming};
        const TRect r = tree->GetDisplayRect(n, NoColumn, false);
        const Integer y = (r.Top + r.Bottom) / 2;
        for (Integer x = 0; x < r.Right; ++x) {
            THitInfo hit;
            tree->GetHitTestInfoAt(x, y, true, hit);
            if (hit.HitNode == n && (hit.HitPositions & part))
                return TPoint(x, y);
        }
        ADD_FAILURE() << "no such part in the row";
        return TPoint(0, y);
    }

    std::unique_ptr<TForm> form;
    TNodeStringTree* tree = nullptr;
    Integer nextId = 1;
    Integer shrinkFrom = 24;
    TScrollAct act = saClear;
    int scrolled = 0;
    bool acted = false;
    bool aiming = false;
    PDataNode moved = nullptr;
    std::vector<std::string> reported;
};

struct TMeasuredRoad {
    std::string Name;
    // The view the road starts from, taken before the rows shrink.
    std::function<void(TShrinkingRows&)> Prepare;
    std::function<void(TShrinkingRows&)> Go;
    // Whether the road measures rows into a range shorter than the offset
    // (else the offset may stay, and OnScroll need not come).
    bool Shortens = true;
};

void FocusNearTheEnd(TShrinkingRows& f)
{
    PDataNode n = f.Top(27);
    f.tree->SetFocusedNode(n);
    f.tree->SetSelected(n, true);
}
void ExpandNearTheEnd(TShrinkingRows& f)
{
    FocusNearTheEnd(f);
    f.tree->SetExpanded(f.Top(27), true);
    f.tree->SetOffsetY(-100000);
}
// The last row expanded, in view at the end, and only it shrinking: its
// button stays where the user sees it.
void ExpandTheLast(TShrinkingRows& f)
{
    PDataNode n = f.Top(29);
    f.tree->SetFocusedNode(n);
    f.tree->SetExpanded(n, true);
    f.tree->SetOffsetY(-100000);
    f.shrinkFrom = 29;
}
void SelectRowsFarApart(TShrinkingRows& f)
{
    for (Integer i : {3, 16, 29})
        f.tree->SetSelected(f.Top(i), true);
}
// Check boxes on the rows, the last one focused and the only one shrinking,
// so that its box stays under the user's click.
void CheckBoxesAtTheEnd(TShrinkingRows& f)
{
    TCustomNodeTreeOptions* o = f.tree->TreeOptions();
    o->SetMiscOptions(o->MiscOptions() | toCheckSupport);
    for (PDataNode n = f.Top(0); n; n = n->NextSibling)
        f.tree->SetCheckType(n, ctCheckBox);
    f.tree->SetFocusedNode(f.Top(29));
    f.tree->SetOffsetY(-100000);
    f.shrinkFrom = 29;
}
void EditableNearTheEnd(TShrinkingRows& f)
{
    TCustomNodeTreeOptions* o = f.tree->TreeOptions();
    o->SetMiscOptions(o->MiscOptions() | toEditable);
    FocusNearTheEnd(f);
}
// Nodes written to the clipboard and read back as the owner stores them.
void CopyableNearTheEnd(TShrinkingRows& f)
{
    f.tree->OnSaveNode = [](TBaseNodeTree* t, PDataNode n, TStream* s) { s->WriteBuffer(t->GetNodeData<TMeasuredRec>(n), sizeof(TMeasuredRec)); };
    f.tree->OnLoadNode = [](TBaseNodeTree* t, PDataNode n, TStream* s) { s->ReadBuffer(t->GetNodeData<TMeasuredRec>(n), sizeof(TMeasuredRec)); };
    FocusNearTheEnd(f);
}
// Text of another program dragged over the rows and dropped on the one
// under the mouse.
void DropTargetNearTheEnd(TShrinkingRows& f)
{
    f.tree->OnDragOver = [](TBaseNodeTree*, TObject*, TShiftState, TDragState, TPoint, TDropMode, Integer&, bool& accept) { accept = true; };
    f.tree->OnDragDrop = [](TBaseNodeTree*, TObject*, const QMimeData*, const TFormatArray&, TShiftState, TPoint, Integer&, TDropMode) {};
    FocusNearTheEnd(f);
}
void SortedById(TShrinkingRows& f)
{
    f.tree->OnCompareNodes = [](TBaseNodeTree* t, PDataNode a, PDataNode b, TColumnIndex, Integer& result) {
        result = t->GetNodeData<TMeasuredRec>(a)->Id - t->GetNodeData<TMeasuredRec>(b)->Id;
    };
    FocusNearTheEnd(f);
}
// A point of a row shown near the bottom of the window.
TPoint RowNearTheBottom(TShrinkingRows& f)
{
    return TPoint(40, f.tree->ClientHeight() - 20);
}
// A program's walk that reads each row's height as it passes it.
template <class First, class Next> void WalkHeights(TShrinkingRows& f, First first, Next next)
{
    Cardinal total = 0;
    for (PDataNode n = first(); n; n = next(n))
        total += f.tree->NodeHeight(n);
    EXPECT_GT(total, 0u);
}

std::vector<TMeasuredRoad> MeasuredRoads()
{
    std::vector<TMeasuredRoad> roads = {
        {"HitTest", FocusNearTheEnd,
         [](TShrinkingRows& f) {
             THitInfo hit;
             f.tree->GetHitTestInfoAt(40, f.tree->ClientHeight() - 20, true, hit);
         }},
        {"GetNodeAt", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->GetNodeAt(40, f.tree->ClientHeight() - 20); }},
        {"GetDisplayRect", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->GetDisplayRect(f.Top(29), NoColumn, false); }},
        {"TopNode", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->TopNode(); }},
        {"BottomNode", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->BottomNode(); }},
        {"SetTopNode", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->SetTopNode(f.Top(28)); }},
        {"ScrollIntoViewLast", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->ScrollIntoView(f.Top(29), false); }},
        {"ScrollIntoViewCentred", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->ScrollIntoView(f.Top(26), true); }},
        {"ClearSelection", SelectRowsFarApart, [](TShrinkingRows& f) { f.tree->ClearSelection(); }},
        {"SelectAll", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->SelectAll(true); }},
        {"IterateSubtree", FocusNearTheEnd,
         [](TShrinkingRows& f) {
             Cardinal total = 0;
             f.tree->IterateSubtree(
                 nullptr, [&total](TBaseNodeTree* t, PDataNode n, void*, bool&) { total += t->NodeHeight(n); }, nullptr);
             EXPECT_GT(total, 0u);
         }},
        {"GetNextWalk", FocusNearTheEnd,
         [](TShrinkingRows& f) { WalkHeights(f, [&f] { return f.tree->GetFirst(); }, [&f](PDataNode n) { return f.tree->GetNext(n); }); }},
        {"GetNextVisibleWalk", FocusNearTheEnd,
         [](TShrinkingRows& f) {
             WalkHeights(f, [&f] { return f.tree->GetFirstVisible(); }, [&f](PDataNode n) { return f.tree->GetNextVisible(n); });
         }},
        {"GetPreviousVisibleWalk", FocusNearTheEnd,
         [](TShrinkingRows& f) {
             WalkHeights(f, [&f] { return f.tree->GetLastVisible(); }, [&f](PDataNode n) { return f.tree->GetPreviousVisible(n); });
         }},
        {"Click", FocusNearTheEnd, [](TShrinkingRows& f) { keys::Click(f.tree, RowNearTheBottom(f)); }},
        {"QuickClick", FocusNearTheEnd, [](TShrinkingRows& f) { keys::QuickClick(f.tree, RowNearTheBottom(f)); }},
        {"DoubleClick", FocusNearTheEnd, [](TShrinkingRows& f) { keys::DoubleClick(f.tree, RowNearTheBottom(f)); }},
        {"QuickDoubleClick", FocusNearTheEnd, [](TShrinkingRows& f) { keys::DoubleClick(f.tree, RowNearTheBottom(f), true); }},
        {"Wheel", FocusNearTheEnd, [](TShrinkingRows& f) { TestInput::Wheel(f.tree, 120, RowNearTheBottom(f)); }},
        {"PageUp", FocusNearTheEnd, [](TShrinkingRows&) { keys::Press(VK_PRIOR); }},
        {"PageDown", FocusNearTheEnd, [](TShrinkingRows&) { keys::Press(VK_NEXT); }},
        {"Home", FocusNearTheEnd, [](TShrinkingRows&) { keys::Press(VK_HOME); }},
        {"End", FocusNearTheEnd, [](TShrinkingRows&) { keys::Press(VK_END); }},
        {"Up", FocusNearTheEnd, [](TShrinkingRows&) { keys::Press(VK_UP); }},
        {"Down", FocusNearTheEnd, [](TShrinkingRows&) { keys::Press(VK_DOWN); }},
        {"ExpandByKey", FocusNearTheEnd, [](TShrinkingRows&) { keys::Press(VK_RIGHT); }},
        {"CollapseByKey", ExpandNearTheEnd, [](TShrinkingRows&) { keys::Press(VK_LEFT); }},
        {"ExpandByButton", FocusNearTheEnd, [](TShrinkingRows& f) { keys::Click(f.tree, f.RowPoint(f.Top(27), hiOnItemButton)); }},
        {"ExpandByQuickButton", FocusNearTheEnd,
         [](TShrinkingRows& f) { keys::QuickClick(f.tree, f.RowPoint(f.Top(27), hiOnItemButton)); }},
        {"CollapseByButton", ExpandTheLast, [](TShrinkingRows& f) { keys::Click(f.tree, f.RowPoint(f.Top(29), hiOnItemButton)); }},
        {"CollapseByQuickButton", ExpandTheLast,
         [](TShrinkingRows& f) { keys::QuickClick(f.tree, f.RowPoint(f.Top(29), hiOnItemButton)); }},
        {"ExpandByCode", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->ToggleNode(f.Top(27)); }},
        {"CollapseByCode", ExpandNearTheEnd, [](TShrinkingRows& f) { f.tree->SetExpanded(f.Top(27), false); }},
        {"FullExpand", FocusNearTheEnd, [](TShrinkingRows& f) { f.tree->FullExpand(f.Top(29)); }},
        {"FullCollapse", ExpandNearTheEnd, [](TShrinkingRows& f) { f.tree->FullCollapse(); }},
        {"CheckBoxClick", CheckBoxesAtTheEnd, [](TShrinkingRows& f) { keys::Click(f.tree, f.RowPoint(f.Top(29), hiOnItemCheckbox)); }},
        {"CheckBoxQuickClick", CheckBoxesAtTheEnd,
         [](TShrinkingRows& f) { keys::QuickClick(f.tree, f.RowPoint(f.Top(29), hiOnItemCheckbox)); }},
        {"CheckBySpace", CheckBoxesAtTheEnd, [](TShrinkingRows&) { keys::Press(VK_SPACE, {}, QStringLiteral(" ")); }},
        {"SortTree", SortedById, [](TShrinkingRows& f) { f.tree->SortTree(NoColumn, sdDescending); }},
        {"Sort", SortedById, [](TShrinkingRows& f) { f.tree->Sort(nullptr, NoColumn, sdDescending); }},
        {"EditEndedByEnter", EditableNearTheEnd,
         [](TShrinkingRows&) {
             keys::Press(VK_F2);
             keys::Type(QStringLiteral("Pump"));
             keys::Enter();
         }},
        {"EditEndedByClick", EditableNearTheEnd,
         [](TShrinkingRows& f) {
             keys::Press(VK_F2);
             keys::Type(QStringLiteral("Pump"));
             keys::Click(f.tree, RowNearTheBottom(f));
         }},
        {"EditEndedByQuickClick", EditableNearTheEnd,
         [](TShrinkingRows& f) {
             keys::Press(VK_F2);
             keys::Type(QStringLiteral("Pump"));
             keys::QuickClick(f.tree, RowNearTheBottom(f));
         }},
        {"CopyPaste", CopyableNearTheEnd,
         [](TShrinkingRows&) {
             keys::Press('C', TShiftState(ssCtrl));
             keys::Press('V', TShiftState(ssCtrl));
         },
         false},
        {"Drop", DropTargetNearTheEnd,
         [](TShrinkingRows& f) {
             QMimeData text;
             text.setText(QStringLiteral("Pump"));
             const TPoint p = RowNearTheBottom(f);
             TestInput::RoutedDrag(f.tree, TestInput::rdEnter, p, &text);
             TestInput::RoutedDrag(f.tree, TestInput::rdMove, p, &text);
             TestInput::RoutedDrag(f.tree, TestInput::rdDrop, p, &text);
         }},
        {"AccessibleReads", FocusNearTheEnd,
         [](TShrinkingRows& f) {
             // A screen reader asks for the item under a point near the
             // bottom and where each item lies.
             const std::shared_ptr<IAccessible> reader = TNtTreeAccessibleProvider().CreateIAccessible(f.tree);
             EXPECT_GE(reader->HitTest(f.tree->ClientToScreen(RowNearTheBottom(f))), 0) << "the point lies in the window";
             for (Integer child = 1; child <= reader->ChildCount(); ++child)
                 reader->Location(child);
             reader->Disconnect();
         }},
        {"Paint", FocusNearTheEnd, [](TShrinkingRows& f) { GrabControl(f.tree); }},
        {"PaintTree", FocusNearTheEnd,
         [](TShrinkingRows& f) {
             TBitmap target(f.tree->ClientWidth(), f.tree->ClientHeight());
             const TRect inView(0, -f.tree->OffsetY(), f.tree->ClientWidth(), f.tree->ClientHeight() - f.tree->OffsetY());
             f.tree->PaintTree(target.Canvas(), inView, TPoint(0, 0), poBackground | poDrawSelection);
         }},
    };
    // Incremental search, typed in each script: the row found is the first
    // one, far above the view.
    for (const keys::TScriptWord& w : keys::EveryScript()) {
        std::string name = "Search";
        for (const char* c = w.Script; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        roads.push_back({name,
                         [](TShrinkingRows& f) {
                             f.tree->SetIncrementalSearch(isAll);
                             FocusNearTheEnd(f);
                         },
                         [word = w.Word](TShrinkingRows&) { keys::Type(word); }});
    }
    return roads;
}

struct TMeasuredCase {
    TMeasuredRoad Road;
    TScrollAct Act;
};

const char* ScrollActName(TScrollAct a)
{
    switch (a) {
    case saClear: return "Clear";
    case saReload: return "Reload";
    case saDelete: return "Delete";
    case saAdd: return "Add";
    case saMove: return "Move";
    case saSort: return "Sort";
    }
    return "?";
}

void PrintTo(const TMeasuredCase& c, std::ostream* os)
{
    *os << c.Road.Name << " with " << ScrollActName(c.Act);
}

class TMeasuredRowsTest : public TShrinkingRows, public ::testing::WithParamInterface<TMeasuredCase> {};

} // namespace

TEST_P(TMeasuredRowsTest, OnScrollComesOnceTheRoadIsOver)
{
    const TMeasuredCase c = GetParam();
    act = c.Act;
    c.Road.Prepare(*this);
    keys::Turn();
    ASSERT_LT(tree->OffsetY(), 0) << "the view starts scrolled";
    Shrink();
    // Whatever the handler meets, no walk of the tree runs on.
    bool insideWalk = false;
    tree->OnScroll = [this, &insideWalk](TBaseNodeTree* t, Integer, Integer) {
        insideWalk = insideWalk || t->HasTreeState(tsPainting);
        Act();
    };
    const Integer offsetBefore = tree->OffsetY();
    c.Road.Go(*this);
    keys::Turn();
    if (c.Road.Shortens || tree->OffsetY() != offsetBefore)
        EXPECT_GE(scrolled, 1) << "the offset was clamped without OnScroll";
    EXPECT_FALSE(insideWalk) << "OnScroll came while the tree painted";
    EXPECT_EQ(TreeFaults(tree), "");
    const Integer lowest = std::min<Integer>(0, tree->ClientHeight() - Integer(tree->RangeY()));
    EXPECT_GE(tree->OffsetY(), lowest) << "the offset lies below the end of the range";
    EXPECT_LE(tree->OffsetY(), 0);
    tree->OnScroll = nullptr;
    NothingReportedAndTheTreeGoesOn();
}

namespace {
std::vector<TMeasuredCase> MeasuredCases()
{
    std::vector<TMeasuredCase> cases;
    for (const TMeasuredRoad& road : MeasuredRoads())
        for (TScrollAct a : {saClear, saReload, saDelete, saAdd, saMove, saSort})
            cases.push_back({road, a});
    return cases;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(EveryRoad, TMeasuredRowsTest, ::testing::ValuesIn(MeasuredCases()),
                         [](const auto& info) { return info.param.Road.Name + "_" + ScrollActName(info.param.Act); });

// The owner changes the tree from inside the measurement itself (its
// OnMeasureItem, asked as the road's walk passes a shrinking row): a node it
// deletes, or the tree it clears or reloads, goes once the road is over, so
// that no walk runs on with a freed node.
TEST_P(TMeasuredRowsTest, WhatTheOwnerDeletesWhileARowIsMeasuredGoesOnceTheRoadIsOver)
{
    const TMeasuredCase c = GetParam();
    act = c.Act;
    c.Road.Prepare(*this);
    keys::Turn();
    Shrink();
    const auto measure = tree->OnMeasureItem;
    tree->OnMeasureItem = [this, measure](TBaseNodeTree* t, TCanvas* canvas, PDataNode n, Integer& h) {
        measure(t, canvas, n, h);
        if (!aiming && t->GetNodeData<TMeasuredRec>(n)->Small)
            Act();
    };
    c.Road.Go(*this);
    keys::Turn();
    if (!acted)
        GTEST_SKIP() << "the road's own walks measure no shrinking row (only its aim at the row does)";
    EXPECT_EQ(TreeFaults(tree), "");
    if (c.Act == saClear)
        EXPECT_EQ(tree->RootNode()->ChildCount, 0u) << "the cleared tree kept nodes";
    if (c.Act == saReload)
        EXPECT_EQ(tree->RootNode()->ChildCount, 30u) << "the reloaded tree is not the new load";
    if (c.Act == saMove)
        EXPECT_EQ(tree->GetFirst(), moved) << "the moved node is not at the top";
    tree->OnMeasureItem = measure;
    NothingReportedAndTheTreeGoesOn();
}

// The other roads into a deletion, called by the owner from inside the
// measurement, on a hit test, a click, Page Up and a paint: each waits for
// the road's end like DeleteNode does.
TEST_F(TShrinkingRows, EveryDeletionRoadFromInsideAMeasurementWaitsForTheRoadsEnd)
{
    const std::pair<const char*, std::function<void(TBaseNodeTree*, PDataNode)>> deletions[] = {
        {"SetChildCount 0", [](TBaseNodeTree* t, PDataNode) { t->SetChildCount(nullptr, 0); }},
        {"DeleteChildren", [](TBaseNodeTree* t, PDataNode n) { t->DeleteChildren(n->Parent == t->RootNode() ? nullptr : n->Parent); }},
        {"ResetNode", [](TBaseNodeTree* t, PDataNode n) { t->ResetNode(n->Parent == t->RootNode() ? n : n->Parent); }},
        {"SetHasChildren false", [](TBaseNodeTree* t, PDataNode n) { t->SetHasChildren(n->Parent == t->RootNode() ? n : n->Parent, false); }},
        {"DeleteSelectedNodes", [](TBaseNodeTree* t, PDataNode n) {
             t->SetSelected(n, true);
             t->DeleteSelectedNodes();
         }},
        // A row hidden or filtered leaves the rows the walk counts as a deletion does.
        {"SetVisible false", [](TBaseNodeTree* t, PDataNode n) { t->SetVisible(n, false); }},
        {"SetFiltered true", [](TBaseNodeTree* t, PDataNode n) { t->SetFiltered(n->PrevSibling ? PDataNode(n->PrevSibling) : n, true); }},
    };
    const std::pair<const char*, std::function<void(TShrinkingRows&)>> roads[] = {
        {"GetNodeAt", [](TShrinkingRows& f) { f.tree->GetNodeAt(40, f.tree->ClientHeight() - 20); }},
        {"Page Up", [](TShrinkingRows&) { keys::Press(VK_PRIOR); }},
        {"Paint", [](TShrinkingRows& f) { GrabControl(f.tree); }},
    };
    const auto measure = tree->OnMeasureItem;
    for (const auto& [deletion, remove] : deletions)
        for (const auto& [roadName, road] : roads) {
            SCOPED_TRACE(std::string(deletion) + " on " + roadName);
            tree->OnMeasureItem = measure;
            tree->Clear();
            Load();
            tree->SetOffsetY(-100000);
            keys::Turn();
            PDataNode last = Top(27);
            tree->SetFocusedNode(last);
            tree->SetExpanded(Top(29), true);
            tree->SetOffsetY(-100000);
            keys::Turn();
            Shrink();
            acted = false;
            tree->OnMeasureItem = [this, measure, remove = remove](TBaseNodeTree* t, TCanvas* canvas, PDataNode n, Integer& h) {
                measure(t, canvas, n, h);
                if (!acted && t->GetNodeData<TMeasuredRec>(n)->Small) {
                    acted = true;
                    remove(t, n);
                }
            };
            road(*this);
            keys::Turn();
            EXPECT_TRUE(acted) << "the road measured no shrinking row";
            EXPECT_EQ(TreeFaults(tree), "");
        }
    tree->OnMeasureItem = measure;
    NothingReportedAndTheTreeGoesOn();
}

// A sort or a move asked for by the owner while a parent's children are
// measured for their expanding: the walk counts the children in their
// order, so the change waits for the road's end, and is made then.
TEST_F(TShrinkingRows, WhatTheOwnerSortsOrMovesWhileChildrenAreMeasuredIsDoneOnceTheRoadIsOver)
{
    // Each change hands back the row it moved to the top, the parent whose
    // children it sorted the other way, or the row it hid or filtered.
    enum TKind { Moves, Sorts, SortsOutsideAnUpdate, Hides };
    struct TChange {
        const char* Name;
        TKind Kind;
        std::function<PDataNode(TBaseNodeTree*, PDataNode)> Make;
    };
    const auto autoSort = [](TBaseNodeTree* t, bool on) {
        t->Header()->SetSortDirection(sdDescending);
        TCustomNodeTreeOptions* o = t->TreeOptions();
        o->SetAutoOptions(on ? o->AutoOptions() | toAutoSort : o->AutoOptions() & ~toAutoSort);
    };
    // With automatic sorting, an append or insertion sorts the parent (now,
    // or as the road's update ends), and an expansion the expanded node.
    // Where the owner turns it off again at once, the toggle does not sort
    // and measure the children again, and an update does not sort at its end.
    const TChange changes[] = {
        {"Sort the parent", Sorts, [](TBaseNodeTree* t, PDataNode n) { t->Sort(n->Parent, 0, sdDescending, true); return PDataNode(n->Parent); }},
        {"SortTree", Sorts, [](TBaseNodeTree* t, PDataNode n) { t->SortTree(0, sdDescending, true); return PDataNode(n->Parent); }},
        {"AddChild sorted in", Sorts, [autoSort](TBaseNodeTree* t, PDataNode n) {
             autoSort(t, true);
             t->AddChild(n->Parent);
             return PDataNode(n->Parent);
         }},
        {"AddChild sorted in, then sorting off", SortsOutsideAnUpdate, [autoSort](TBaseNodeTree* t, PDataNode n) {
             autoSort(t, true);
             t->AddChild(n->Parent);
             autoSort(t, false);
             return PDataNode(n->Parent);
         }},
        {"InsertNode sorted in, then sorting off", SortsOutsideAnUpdate, [autoSort](TBaseNodeTree* t, PDataNode n) {
             autoSort(t, true);
             t->InsertNode(n, amInsertAfter);
             autoSort(t, false);
             return PDataNode(n->Parent);
         }},
        {"SetChildCount sorted in, then sorting off", SortsOutsideAnUpdate, [autoSort](TBaseNodeTree* t, PDataNode n) {
             autoSort(t, true);
             t->SetChildCount(n->Parent, n->Parent->ChildCount + 1);
             autoSort(t, false);
             return PDataNode(n->Parent);
         }},
        {"Expand the next parent sorted", Sorts, [autoSort](TBaseNodeTree* t, PDataNode n) {
             autoSort(t, true);
             t->SetExpanded(n->Parent->NextSibling, true);
             return PDataNode(n->Parent->NextSibling);
         }},
        {"Hide the row before", Hides, [](TBaseNodeTree* t, PDataNode n) {
             t->SetVisible(n->PrevSibling, false);
             return PDataNode(n->PrevSibling);
         }},
        {"Filter the row before", Hides, [](TBaseNodeTree* t, PDataNode n) {
             t->SetFiltered(n->PrevSibling, true);
             return PDataNode(n->PrevSibling);
         }},
        {"Filter the row itself", Hides, [](TBaseNodeTree* t, PDataNode n) {
             t->SetFiltered(n, true);
             return n;
         }},
        {"Move the row to the top", Moves, [](TBaseNodeTree* t, PDataNode n) { t->MoveTo(n, t->GetFirst(), amInsertBefore, false); return n; }},
        {"Move the next row to the top", Moves, [](TBaseNodeTree* t, PDataNode n) {
             PDataNode next = n->NextSibling ? PDataNode(n->NextSibling) : PDataNode(n->PrevSibling);
             t->MoveTo(next, t->GetFirst(), amInsertBefore, false);
             return next;
         }},
    };
    // Each road, and whether it runs in an update of the tree.
    struct TRoad {
        const char* Name;
        bool InAnUpdate;
        std::function<void(TShrinkingRows&, PDataNode)> Go;
    };
    const TRoad roads[] = {
        {"FullExpand", true, [](TShrinkingRows& f, PDataNode) { f.tree->FullExpand(); }},
        {"SetExpanded", false, [](TShrinkingRows& f, PDataNode p) { f.tree->SetExpanded(p, true); }},
        {"Right", false, [](TShrinkingRows& f, PDataNode p) {
             f.tree->SetFocusedNode(p);
             keys::Press(VK_RIGHT);
         }},
    };
    const auto measure = tree->OnMeasureItem;
    TCustomNodeTreeOptions* o = tree->TreeOptions();
    tree->OnCompareNodes = [](TBaseNodeTree* t, PDataNode a, PDataNode b, TColumnIndex, Integer& result) {
        result = t->GetNodeData<TMeasuredRec>(a)->Id - t->GetNodeData<TMeasuredRec>(b)->Id;
    };
    for (const TChange& change : changes)
        for (const TRoad& road : roads) {
            SCOPED_TRACE(std::string(change.Name) + " on " + road.Name);
            tree->OnMeasureItem = measure;
            // Sorted only where the owner asks (no sort as an update ends).
            o->SetAutoOptions(o->AutoOptions() & ~toAutoSort);
            tree->Clear();
            Load();
            keys::Turn();
            PDataNode parent = Top(22);
            // Its children measure anew as it expands.
            for (PDataNode n = Top(20); n; n = n->NextSibling)
                tree->ReinitNode(n, true);
            PDataNode changed = nullptr;
            acted = false;
            // A row is hidden once the walk has counted the one before it.
            const bool second = change.Kind == Hides;
            tree->OnMeasureItem = [&, measure, parent, second, make = change.Make](TBaseNodeTree* t, TCanvas* canvas, PDataNode n, Integer& h) {
                measure(t, canvas, n, h);
                if (!acted && n->Parent == parent && (!second || n->PrevSibling)) {
                    acted = true;
                    changed = make(t, n);
                }
            };
            road.Go(*this, parent);
            keys::Turn();
            EXPECT_TRUE(acted) << "the road measured no child";
            EXPECT_EQ(TreeFaults(tree), "");
            EXPECT_TRUE(parent->States & vsExpanded);
            if (change.Kind == Hides) {
                EXPECT_FALSE(tree->IsEffectivelyVisible(changed)) << "the row is still shown";
            } else if (change.Kind == Moves) {
                EXPECT_EQ(tree->GetFirst(), changed) << "the row was not moved";
            } else if (change.Kind == Sorts || !road.InAnUpdate) {
                // Sorted the other way: each row's id falls below the one before.
                EXPECT_TRUE(changed->States & vsExpanded);
                for (PDataNode c = changed->FirstChild; c && c->NextSibling; c = c->NextSibling)
                    EXPECT_GT(tree->GetNodeData<TMeasuredRec>(c)->Id, tree->GetNodeData<TMeasuredRec>(c->NextSibling)->Id) << "not sorted";
            }
        }
    tree->OnMeasureItem = measure;
    NothingReportedAndTheTreeGoesOn();
}

// An edit open on a row below rows that measure again: every road that
// places the editor measures the rows above it first, and the owner's
// OnMeasureItem may end the edit there (a row added, the edit ended or
// cancelled, the focus moved), delete the edited node, clear the tree, or
// do nothing.
// The editor is placed only for an edit that is still open after the
// measuring. The roads that begin an edit (F2, code, the delay after a
// click or a quick click on the focused label) measure the rows on the way
// to the row first. An edit that goes on keeps its editor over its row
// when the view settles to the shorter rows, and as the user types.
TEST_F(TShrinkingRows, TheEditorIsPlacedOnlyForAnEditTheMeasuringLeftOpen)
{
    const std::pair<const char*, std::function<void(TShrinkingRows&)>> acts[] = {
        {"Nothing", [](TShrinkingRows&) {}},
        {"AddChild", [](TShrinkingRows& f) { f.Add(nullptr); }},
        {"EndEditNode", [](TShrinkingRows& f) { f.tree->EndEditNode(); }},
        {"CancelEditNode", [](TShrinkingRows& f) { f.tree->CancelEditNode(); }},
        {"FocusAnother", [](TShrinkingRows& f) { f.tree->SetFocusedNode(f.Top(0)); }},
        {"DeleteTheEdited", [](TShrinkingRows& f) {
             if (PDataNode n = f.tree->FocusedNode())
                 f.tree->DeleteNode(n);
         }},
        {"Clear", [](TShrinkingRows& f) { f.tree->Clear(); }},
    };
    enum TStart { EditFirst, EditOnTheRoad, ClickedFirst };
    struct TEditRoad {
        const char* Name;
        TStart Start;
        std::function<void(TShrinkingRows&)> Go;
    };
    // A click arms the edit; the rows measure again before its delay ends.
    const auto clickLabel = [](TShrinkingRows& f, bool quick) {
        const TPoint p = f.RowPoint(f.Top(27));
        quick ? keys::QuickClick(f.tree, p) : keys::Click(f.tree, p);
    };
    const TEditRoad roads[] = {
        {"SetNodeHeight", EditFirst, [](TShrinkingRows& f) { f.tree->SetNodeHeight(f.Top(0), 30); }},
        {"ColumnWidth", EditFirst, [](TShrinkingRows& f) { f.tree->Header()->Columns()->Items(0)->SetWidth(220); }},
        {"Paint", EditFirst, [](TShrinkingRows& f) { GrabControl(f.tree); }},
        {"Wheel", EditFirst, [](TShrinkingRows& f) { TestInput::Wheel(f.tree, 120, TPoint(40, 40)); }},
        // Scrolled where the client's windows do not move with the rows.
        {"ScrollInAnUpdate", EditFirst,
         [](TShrinkingRows& f) {
             f.tree->BeginUpdate();
             f.tree->SetOffsetY(f.tree->OffsetY() + 50);
             f.tree->EndUpdate();
         }},
        {"F2", EditOnTheRoad, [](TShrinkingRows&) { keys::Press(VK_F2); }},
        {"EditNode", EditOnTheRoad, [](TShrinkingRows& f) { f.tree->EditNode(f.Top(27), 0); }},
        {"ClickOnTheLabel", ClickedFirst, [clickLabel](TShrinkingRows& f) { clickLabel(f, false); }},
        {"QuickClickOnTheLabel", ClickedFirst, [clickLabel](TShrinkingRows& f) { clickLabel(f, true); }},
    };
    TCustomNodeTreeOptions* o = tree->TreeOptions();
    o->SetMiscOptions(o->MiscOptions() | toEditable | toEditOnClick);
    tree->SetEditDelay(20);
    // A column, so that its width places the editor too.
    tree->Header()->Columns()->Add()->SetWidth(260);
    tree->Header()->SetOptions(tree->Header()->Options() | hoVisible);
    const auto measure = tree->OnMeasureItem;
    for (const TEditRoad& road : roads)
        for (const auto& [actName, actOn] : acts) {
            SCOPED_TRACE(std::string(road.Name) + ", the owner's " + actName);
            tree->OnMeasureItem = measure;
            tree->CancelEditNode();
            tree->Clear();
            Load();
            tree->SetOffsetY(-100000);
            keys::Turn();
            tree->SetFocus();
            FocusNearTheEnd(*this);
            keys::Turn();
            if (road.Start == EditFirst)
                ASSERT_TRUE(tree->EditNode(Top(27), 0));
            if (road.Start == ClickedFirst) {
                road.Go(*this);
                ASSERT_TRUE(tree->HasTreeState(tsEditPending)) << "the click armed no edit";
            }
            // Rows above the edited one measure again from now on.
            shrinkFrom = 20;
            Shrink();
            bool acted = false, whileEditing = false;
            tree->OnMeasureItem = [&, measure, act = actOn](TBaseNodeTree* t, TCanvas* canvas, PDataNode n, Integer& h) {
                measure(t, canvas, n, h);
                if (acted || aiming || !t->GetNodeData<TMeasuredRec>(n)->Small)
                    return;
                acted = true;
                whileEditing = t->IsEditing();
                act(*this);
            };
            if (road.Start == ClickedFirst)
                RunFor(60);
            else
                road.Go(*this);
            keys::Turn();
            EXPECT_TRUE(acted) << "the road measured no row again";
            if (road.Start == EditFirst) {
                EXPECT_TRUE(whileEditing) << "the measuring came after the edit ended";
            }
            EXPECT_EQ(TreeFaults(tree), "");
            if (!tree->IsEditing())
                continue;
            // The edit went on: its editor stands over the focused row, and
            // stays there as the user types.
            auto* link = dynamic_cast<TStringEditLink*>(tree->EditLink());
            ASSERT_NE(link, nullptr);
            ASSERT_NE(link->Edit(), nullptr);
            ASSERT_NE(tree->FocusedNode(), nullptr);
            for (const QString& typed : {QString(), QStringLiteral("P")}) {
                if (!typed.isEmpty())
                    TestInput::TypeText(link->Edit(), typed);
                const TRect row = tree->GetDisplayRect(tree->FocusedNode(), 0, false);
                const QRect shown = TWidgetBridge::Widget(link->Edit())->geometry();
                EXPECT_LT(shown.top(), row.Bottom) << "typed: " << typed.toStdString();
                EXPECT_GT(shown.bottom(), row.Top) << "typed: " << typed.toStdString();
                EXPECT_EQ(link->GetBounds().Top, shown.top()) << "the editor's place is not where it stands";
            }
        }
    tree->OnMeasureItem = measure;
    tree->CancelEditNode();
    keys::Turn();
    NothingReportedAndTheTreeGoesOn();
}

// Where the view scrolls without moving the client's windows (inside an
// update, or over a background picture, which is drawn again whole), the
// open editor is placed over its row again; where the windows move with
// the rows (the wheel, the offset by code), it moves along.
TEST_F(TShrinkingRows, AnOpenEditorStaysOverItsRowWhateverTheScrollMoves)
{
    TCustomNodeTreeOptions* o = tree->TreeOptions();
    o->SetMiscOptions(o->MiscOptions() | toEditable);
    const std::pair<const char*, std::function<void(TShrinkingRows&)>> scrolls[] = {
        {"Wheel", [](TShrinkingRows& f) { TestInput::Wheel(f.tree, 120, TPoint(40, 40)); }},
        {"SetOffsetY", [](TShrinkingRows& f) { f.tree->SetOffsetY(f.tree->OffsetY() + 50); }},
        {"InAnUpdate", [](TShrinkingRows& f) {
             f.tree->BeginUpdate();
             f.tree->SetOffsetY(f.tree->OffsetY() + 50);
             f.tree->EndUpdate();
         }},
        {"OverABackground", [](TShrinkingRows& f) {
             ShowBackgroundPicture(f.tree, qRgb(250, 200, 0));
             f.tree->SetOffsetY(f.tree->OffsetY() + 50);
         }},
    };
    for (const auto& [name, scroll] : scrolls) {
        SCOPED_TRACE(name);
        tree->SetOffsetY(-100000);
        keys::Turn();
        ASSERT_TRUE(tree->EditNode(Top(27), NoColumn));
        keys::Turn();
        const Integer before = tree->OffsetY();
        scroll(*this);
        keys::Turn();
        ASSERT_NE(tree->OffsetY(), before) << "the view did not scroll";
        ASSERT_TRUE(tree->IsEditing());
        auto* link = dynamic_cast<TStringEditLink*>(tree->EditLink());
        ASSERT_NE(link, nullptr);
        const TRect row = tree->GetDisplayRect(Top(27), NoColumn, false);
        const QRect shown = TWidgetBridge::Widget(link->Edit())->geometry();
        EXPECT_EQ(shown.top(), row.Top);
        EXPECT_EQ(link->GetBounds().Top, shown.top()) << "the editor's place is not where it stands";
        tree->CancelEditNode();
    }
    NothingReportedAndTheTreeGoesOn();
}

// The worker's call after it builds the cache of row positions places the
// editor too, measuring the rows up to the edited one from the cache's
// entry: a row initialised again meanwhile raises the owner's measuring
// there, which may end the edit (a row added) or delete the edited node.
TEST_F(TShrinkingRows, TheWorkersCallPlacesTheEditorOnlyForAnEditLeftOpen)
{
    TCustomNodeTreeOptions* o = tree->TreeOptions();
    o->SetMiscOptions(o->MiscOptions() | toEditable);
    const auto measure = tree->OnMeasureItem;
    const std::pair<const char*, std::function<void(TShrinkingRows&)>> acts[] = {
        {"AddChild", [](TShrinkingRows& f) { f.Add(nullptr); }},
        {"DeleteTheEdited", [](TShrinkingRows& f) { f.tree->DeleteNode(f.tree->FocusedNode()); }},
    };
    for (const auto& [actName, act] : acts) {
        SCOPED_TRACE(actName);
        tree->OnMeasureItem = measure;
        tree->Clear();
        // Past the rows from which a worker caches the positions.
        tree->BeginUpdate();
        for (Integer i = 0; i < 2100; ++i)
            Add(nullptr);
        tree->EndUpdate();
        keys::Turn();
        ASSERT_TRUE(RunUntil([this] { return tree->HasTreeState(tsUseCache); })) << "no cache was built";
        PDataNode edited = Top(1990);
        tree->SetFocusedNode(edited);
        keys::Turn();
        ASSERT_TRUE(tree->EditNode(edited, NoColumn));
        keys::Turn();
        // As the worker's cache is taken into use, a row far above the
        // edited one is initialised again: the call placing the editor
        // after it measures that row from the cache's first entry.
        PDataNode early = Top(100);
        bool reinitialised = false, acted = false;
        tree->OnStateChange = [&](TBaseNodeTree* t, TNodeTreeStates enter, TNodeTreeStates) {
            if (!reinitialised && (enter & tsUseCache)) {
                reinitialised = true;
                t->ReinitNode(early, false);
            }
        };
        tree->OnMeasureItem = [&, act = act](TBaseNodeTree* t, TCanvas* canvas, PDataNode n, Integer& h) {
            measure(t, canvas, n, h);
            if (reinitialised && !acted && n == early) {
                acted = true;
                act(*this);
            }
        };
        tree->InvalidatePositionCache();
        tree->RequestCacheValidation();
        EXPECT_TRUE(RunUntil([&] { return acted; })) << "the row was not measured again";
        tree->OnStateChange = nullptr;
        keys::Turn();
        EXPECT_FALSE(tree->IsEditing());
        EXPECT_EQ(TreeFaults(tree), "");
    }
    tree->OnMeasureItem = measure;
    NothingReportedAndTheTreeGoesOn();
}
