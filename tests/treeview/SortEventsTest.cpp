// An owner that changes its tree inside the events of a sort: each row of
// the table takes one road that sorts (the program's SortTree and Sort, a
// click on a header cell, the automatic sorts of an added node, of an
// expanded node and of the end of an update), and the owner's handler on
// one of the sort's events (its operation's start and end, a comparison)
// reloads the tree, deletes a node or adds some. The sort goes on only
// with nodes that still exist, the counts and heights hold, the range and
// the scroll bars follow what the owner left, and the tree paints and takes
// the user's keys.

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "HeaderFixture.h"
#include "Keys.h"
#include "TreeFixture.h"

namespace {

// seLaterEnd: the end of a sort after the road's first, as a tree sort
// ends the sort of each node's children it walks into.
enum TSortEvent { seStart, seEnd, seCompare, seLaterEnd };
// stDeleteExpanded: every expanded top-level node goes (the one a tree
// sort walks into among them).
enum TSortAct { stReload, stDelete, stAdd, stDeleteExpanded };

class TSortingOwner : public THeaderTreeFixture {
public:
    using THeaderTreeFixture::CellCentre;
    using THeaderTreeFixture::Strip;
    using THeaderTreeFixture::tree;

    void SetUp() override
    {
        THeaderTreeFixture::SetUp();
        Application->OnException = [this](TObject*, const std::exception& e) { reported.push_back(e.what()); };
        TCustomNodeTreeOptions* o = tree->TreeOptions();
        o->SetAnimationOptions(0);
        o->SetPaintOptions(o->PaintOptions() | toShowButtons | toShowRoot);
        header->SetOptions(header->Options() | hoHeaderClickAutoSort);
        tree->OnCompareNodes = [this](TBaseNodeTree* t, PDataNode n1, PDataNode n2, TColumnIndex, Integer& result) {
            result = t->GetNodeData<TCellRec>(n1)->Value - t->GetNodeData<TCellRec>(n2)->Value;
            Heard(seCompare);
        };
        tree->OnStartOperation = [this](TBaseNodeTree*, TNtOperationKind kind) {
            if (kind == okSortNode || kind == okSortTree)
                Heard(seStart);
        };
        tree->OnEndOperation = [this](TBaseNodeTree*, TNtOperationKind kind) {
            if (kind == okSortNode || kind == okSortTree)
                Heard(endsHeard++ == 0 ? seEnd : seLaterEnd);
        };
        Load();
        ShowForm();
        tree->SetFocus();
        keys::Turn();
    }
    void TearDown() override
    {
        THeaderTreeFixture::TearDown();
        Application->ProcessMessages();
        Application->OnException = nullptr;
    }

    // Twenty top-level rows in an order their values do not keep, the first
    // ten with three children each, the first five of those expanded: more
    // rows than the window shows.
    void Load()
    {
        tree->BeginUpdate();
        for (Integer i = 0; i < 20; ++i) {
            PDataNode top = Add(nullptr, 100 + i, (i * 7) % 20);
            if (i < 10)
                for (Integer c = 0; c < 3; ++c)
                    Add(top, 1000 + i * 10 + c, (c * 5) % 3);
            if (i < 5)
                tree->SetExpanded(top, true);
        }
        tree->EndUpdate();
    }
    // AddChild hands back no node when the owner's handlers in its sort
    // freed the new one.
    PDataNode Add(PDataNode parent, Integer id, Integer value)
    {
        PDataNode n = tree->AddChild(parent);
        if (n)
            *tree->GetNodeData<TCellRec>(n) = TCellRec{id, value};
        return n;
    }
    void Heard(TSortEvent e)
    {
        if (!armed || e != event)
            return;
        ++fired;
        armed = false;
        switch (act) {
        case stReload:
            // As a program refills a list: top-level rows only, in one update.
            tree->Clear();
            tree->BeginUpdate();
            for (Integer i = 0; i < 30; ++i)
                Add(nullptr, 200 + i, (i * 11) % 30);
            tree->EndUpdate();
            break;
        case stDelete:
            if (PDataNode n = tree->GetFirst())
                tree->DeleteNode(n->FirstChild ? PDataNode(n->FirstChild) : n);
            if (PDataNode n = tree->GetFirst())
                tree->DeleteNode(n);
            break;
        case stDeleteExpanded:
            for (PDataNode n = tree->GetFirst(); n;) {
                PDataNode next = n->NextSibling;
                if (n->States & vsExpanded)
                    tree->DeleteNode(n);
                n = next;
            }
            break;
        case stAdd:
            if (PDataNode n = tree->GetFirst())
                Add(n, 5000 + fired, 1);
            Add(nullptr, 6000 + fired, 3);
            break;
        }
    }

    bool armed = false;
    TSortEvent event = seEnd;
    TSortAct act = stReload;
    int fired = 0;
    int endsHeard = 0;
    std::vector<std::string> reported;
};

struct TSortRoad {
    const char* Name;
    std::function<void(TSortingOwner&)> Go;
};

// A collapsed top-level node with children.
PDataNode CollapsedParent(TSortingOwner& f)
{
    for (PDataNode n = f.tree->GetFirst(); n; n = n->NextSibling)
        if (n->ChildCount > 0 && !(n->States & vsExpanded))
            return n;
    return nullptr;
}

const TSortRoad SortRoads[] = {
    {"SortTree", [](TSortingOwner& f) { f.tree->SortTree(NoColumn, sdDescending); }},
    {"SortTopLevel", [](TSortingOwner& f) { f.tree->Sort(nullptr, NoColumn, sdDescending); }},
    {"HeaderClick", [](TSortingOwner& f) { keys::Click(f.Strip(), f.CellCentre(1)); }},
    {"AddChild", [](TSortingOwner& f) { f.Add(nullptr, 7000, 4); }},
    {"Expand", [](TSortingOwner& f) { f.tree->ToggleNode(CollapsedParent(f)); }},
    {"ExpandByKey",
     [](TSortingOwner& f) {
         f.tree->SetFocusedNode(CollapsedParent(f));
         keys::Press(VK_RIGHT);
     }},
    {"EndUpdate",
     [](TSortingOwner& f) {
         f.tree->BeginUpdate();
         f.Add(nullptr, 7001, 2);
         f.tree->EndUpdate();
     }},
};

struct TSortCase {
    const TSortRoad* Road;
    TSortEvent Event;
    TSortAct Act;
};

class TSortEventsTest : public TSortingOwner, public ::testing::WithParamInterface<TSortCase> {};

} // namespace

TEST_P(TSortEventsTest, TheSortGoesOnWithWhatTheOwnerLeft)
{
    const TSortCase c = GetParam();
    event = c.Event;
    act = c.Act;
    endsHeard = 0;
    armed = true;
    c.Road->Go(*this);
    keys::Turn();
    EXPECT_EQ(fired, 1) << "the road raised no such event";
    EXPECT_EQ(TreeFaults(tree), "");
    // The bars and the offset follow the range the owner left.
    EXPECT_EQ(tree->VertScrollBarShown(), tree->ClientHeight() < Integer(tree->RangeY()));
    EXPECT_GE(tree->OffsetY(), std::min<Integer>(0, tree->ClientHeight() - Integer(tree->RangeY())));
    for (const std::string& e : reported)
        ADD_FAILURE() << "reported: " << e;
    GrabControl(tree);
    keys::Press(VK_END);
    keys::Press(VK_UP, ssShift);
    keys::Turn();
    GrabControl(tree);
    EXPECT_EQ(TreeFaults(tree), "");
}

namespace {
std::vector<TSortCase> SortCases()
{
    std::vector<TSortCase> cases;
    for (const TSortRoad& road : SortRoads)
        for (TSortEvent e : {seStart, seEnd, seCompare})
            for (TSortAct a : {stReload, stDelete, stAdd})
                cases.push_back({&road, e, a});
    // A tree sort walks on into the children of what it sorted.
    for (TSortAct a : {stReload, stDeleteExpanded, stAdd})
        cases.push_back({&SortRoads[0], seLaterEnd, a});
    return cases;
}
const char* SortEventName(TSortEvent e)
{
    return e == seStart ? "OnStartOperation" : e == seEnd ? "OnEndOperation" : e == seLaterEnd ? "OnLaterEndOperation" : "OnCompareNodes";
}
const char* SortActName(TSortAct a)
{
    return a == stReload ? "Reload" : a == stDelete ? "Delete" : a == stDeleteExpanded ? "DeleteExpanded" : "Add";
}
} // namespace

INSTANTIATE_TEST_SUITE_P(EverySortRoad, TSortEventsTest, ::testing::ValuesIn(SortCases()), [](const auto& info) {
    return std::string(info.param.Road->Name) + "_" + SortEventName(info.param.Event) + "_" + SortActName(info.param.Act);
});

// AddChild with automatic sorting, the owner filling each node's key after
// the call as programs do: after every add the children stand where a
// stable sort of all of them would put them (the new one by its key not
// yet filled), in either direction, also with deletions and moves between
// the adds and with keys that repeat, and over a run long enough that the
// kept order spans many of its blocks.
TEST(TAutoSortedAppends, EachAddLeavesTheOrderAStableSortGives)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 320, 260);
    auto* tree = new TNodeStringTree(&form);
    tree->SetParent(&form);
    tree->SetBounds(10, 10, 300, 240);
    tree->SetNodeDataSize(sizeof(Integer));
    auto key = [tree](PDataNode n) { return *tree->GetNodeData<Integer>(n); };
    tree->OnCompareNodes = [&](TBaseNodeTree*, PDataNode a, PDataNode b, TColumnIndex, Integer& result) { result = key(a) - key(b); };
    form.Show();
    const struct {
        TSortDirection Direction;
        int Steps;
        bool Deletions;
    } runs[] = {{sdAscending, 400, true}, {sdDescending, 400, true}, {sdAscending, 1500, false}};
    for (const auto& run : runs) {
        const TSortDirection direction = run.Direction;
        tree->Clear();
        tree->Header()->SetSortDirection(direction);
        std::mt19937 rng(direction == sdAscending ? 7 : 11);
        std::vector<PDataNode> model;
        for (int step = 0; step < run.Steps; ++step) {
            if (run.Deletions && step % 37 == 36 && model.size() > 2) {
                // A deletion between the adds: the kept order is given up.
                PDataNode gone = model[rng() % model.size()];
                model.erase(std::find(model.begin(), model.end(), gone));
                tree->DeleteNode(gone);
                continue;
            }
            PDataNode n = tree->AddChild(nullptr);
            ASSERT_NE(n, nullptr);
            model.push_back(n);
            std::stable_sort(model.begin(), model.end(), [&](PDataNode a, PDataNode b) {
                return direction == sdAscending ? key(a) < key(b) : key(a) > key(b);
            });
            std::vector<PDataNode> order;
            for (PDataNode c = tree->GetFirstChild(nullptr); c; c = c->NextSibling)
                order.push_back(c);
            ASSERT_EQ(order, model) << "after add " << step;
            *tree->GetNodeData<Integer>(n) = Integer(1 + rng() % (run.Deletions ? 40 : 1000));
        }
        EXPECT_EQ(TreeFaults(tree), "");
    }
}
