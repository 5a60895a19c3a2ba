#pragma once
// A string tree on a shown form, configured as the M-Bus scan window
// configures its trees, with a small record per node that names it.

#include <QImage>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"
#include "treeview/NodeStringTree.h"

// Recounts everything the tree keeps incrementally and says what differs
// (empty when all holds): links, indexes, child and subtree counts, subtree
// heights, the visible rows, the vertical range and, outside an update, the
// selection array against the nodes' flags. The walk keeps its levels on a
// stack of its own, so that a tree of any depth is checked.
inline std::string TreeFaults(TBaseNodeTree* t)
{
    struct TLevel {
        PDataNode Node;
        bool Shown;  // the node's rows would show: its parents are expanded and visible
        PDataNode Prev = nullptr;
        PDataNode Next;  // the child to visit next
        Cardinal Count = 1, Children = 0, Index = 0, Height = 0;
    };
    std::string faults;
    auto fault = [&](const std::string& what, long long have, long long want) {
        if (faults.size() < 2000)
            faults += what + ": " + std::to_string(have) + " where " + std::to_string(want) + " is right\n";
    };
    Cardinal visibleRows = 0, flagged = 0, nodeNumber = 0;
    // The nodes the tree names outside its links (the focused node, the
    // selection's entries), sorted by address, and which of them the walk met.
    struct TProbe : TBaseNodeTree {
        static const TNodeArray& Of(const TBaseNodeTree* T) { return T->*(&TProbe::FSelection); }
    };
    const TNodeArray& selection = TProbe::Of(t);
    std::vector<PDataNode> named(selection.begin(), selection.end());
    if (t->FocusedNode())
        named.push_back(t->FocusedNode());
    std::sort(named.begin(), named.end());
    std::vector<char> met(named.size(), 0);
    auto nodeFault = [&](const char* what, long long have, long long want) {
        fault("node " + std::to_string(nodeNumber) + " " + what, have, want);
    };
    PDataNode root = t->RootNode();
    std::vector<TLevel> stack;
    stack.push_back({root, true, nullptr, root->FirstChild, 1, 0, 0, root->NodeHeight});
    while (!stack.empty()) {
        TLevel& level = stack.back();
        if (PDataNode c = level.Next) {
            ++nodeNumber;
            if (!named.empty()) {
                const auto it = std::lower_bound(named.begin(), named.end(), c);
                for (auto m = it; m != named.end() && *m == c; ++m)
                    met[std::size_t(m - named.begin())] = 1;
            }
            if (c->States & vsSelected)
                ++flagged;
            if (c->Parent != level.Node)
                nodeFault("parent link", 0, 1);
            if (c->PrevSibling != level.Prev)
                nodeFault("previous sibling link", 0, 1);
            if (c->Index != level.Index)
                nodeFault("index", c->Index, level.Index);
            ++level.Index;
            const bool childShown = level.Shown && (level.Node->States & vsExpanded) && (c->States & vsVisible);
            if (childShown && t->IsEffectivelyVisible(c))
                ++visibleRows;
            level.Next = c->NextSibling;
            level.Prev = c;
            ++level.Children;
            const Cardinal own = t->IsEffectivelyFiltered(c) ? 0 : c->NodeHeight;
            stack.push_back({c, childShown, nullptr, c->FirstChild, 1, 0, 0, own});
            continue;
        }
        // All children seen: the node's own figures, then its parent's share.
        const TLevel done = level;
        stack.pop_back();
        auto at = [&](const char* what) { return std::string(done.Node == root ? "root " : "a node's ") + what; };
        if (done.Node->LastChild != done.Prev)
            fault(at("last child link"), 0, 1);
        if (done.Node->ChildCount != done.Children)
            fault(at("child count"), done.Node->ChildCount, done.Children);
        if (done.Node->TotalCount != done.Count)
            fault(at("total count"), done.Node->TotalCount, done.Count);
        if (done.Node != root && done.Node->TotalHeight != done.Height)
            fault(at("total height"), done.Node->TotalHeight, done.Height);
        if (!stack.empty()) {
            TLevel& parent = stack.back();
            parent.Count += done.Count;
            if ((parent.Node->States & vsExpanded) && (done.Node->States & vsVisible))
                parent.Height += done.Node->TotalHeight;
        }
    }
    auto inTree = [&](PDataNode n) {
        const auto it = std::lower_bound(named.begin(), named.end(), n);
        return it != named.end() && *it == n && met[std::size_t(it - named.begin())];
    };
    if (t->VisibleCount() != visibleRows)
        fault("visible rows", t->VisibleCount(), visibleRows);
    const Integer range = Integer(t->RootNode()->TotalHeight) - Integer(t->RootNode()->NodeHeight) + Integer(t->BottomSpace());
    if (Integer(t->RangeY()) != range)
        fault("vertical range", t->RangeY(), range);
    if (t->FocusedNode() && !inTree(t->FocusedNode()))
        fault("focused node in the tree", 0, 1);
    if (t->UpdateCount() == 0) {
        // The array, sorted by address, holds each selected node once and
        // nothing else.
        if (Integer(selection.size()) != t->SelectedCount())
            fault("selection array length", Integer(selection.size()), t->SelectedCount());
        if (Cardinal(t->SelectedCount()) != flagged)
            fault("selected count", t->SelectedCount(), flagged);
        for (std::size_t i = 0; i < selection.size(); ++i) {
            const PDataNode n = selection[i];
            if (!inTree(n))
                fault("selection entry " + std::to_string(i) + " a node of the tree", 0, 1);
            else if (!(n->States & vsSelected))
                fault("selection entry " + std::to_string(i) + " flagged selected", 0, 1);
            if (i > 0 && !(std::less<PDataNode>()(selection[i - 1], n)))
                fault("selection entry " + std::to_string(i) + " above the one before", 0, 1);
        }
    }
    return faults;
}

inline void CheckInvariants(TBaseNodeTree* t)
{
    EXPECT_EQ(TreeFaults(t), "");
}

// A picture of one colour tiled under the tree's rows.
inline void ShowBackgroundPicture(TBaseNodeTree* tree, QRgb colour)
{
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(colour);
    TBitmap bmp;
    bmp.SetImage(pic);
    TPicture picture;
    picture.SetGraphic(&bmp);
    tree->SetBackground(&picture);
    tree->TreeOptions()->SetPaintOptions(tree->TreeOptions()->PaintOptions() | toShowBackground);
}

// Pixels darker than light grey in r: lines, frames, marks and text.
inline Integer InkIn(const QImage& img, const QRect& r)
{
    Integer n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 200)
                ++n;
    return n;
}

// The scan window's node record: 8 bytes.
struct TMyRec {
    Integer Id;
    Integer Kind;
};

class TTreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 320, 260);
        tree = new TNodeStringTree(form.get());
        tree->SetParent(form.get());
        tree->SetBounds(10, 10, 300, 240);
    }
    void TearDown() override
    {
        form.reset();
    }

    // The scan window's option sets.
    void ConfigureAsScanWindow()
    {
        TCustomNodeTreeOptions* o = tree->TreeOptions();
        o->SetAnimationOptions(0);
        o->SetAutoOptions(toAutoDropExpand | toAutoTristateTracking);
        o->SetMiscOptions(toCheckSupport | toFullRepaintOnResize | toInitOnSave | toToggleOnDblClick | toWheelPanning);
        o->SetPaintOptions(toShowButtons | toShowRoot | toShowTreeLines | toThemeAware | toUseBlendedImages);
        o->SetSelectionOptions(toMultiSelect | toCenterScrollIntoView);
        tree->SetNodeDataSize(sizeof(TMyRec));
        tree->OnGetText = [this](TBaseNodeTree* t, PDataNode n, TColumnIndex, TNSTTextType type, QString& text) {
            if (type != ttNormal)
                return;
            auto* rec = t->GetNodeData<TMyRec>(n);
            text = QStringLiteral("%1 %2").arg(QLatin1String(rec->Kind == 0 ? "Slave" : rec->Kind == 1 ? "Record" : "Value")).arg(rec->Id);
            ++getTextCalls;
        };
        tree->OnInitNode = [this](TBaseNodeTree* t, PDataNode, PDataNode n, TDataNodeInitStates&) {
            n->CheckType = checkType;
            n->CheckState = csCheckedNormal;
            ++initCalls;
        };
        tree->OnFreeNode = [this](TBaseNodeTree*, PDataNode) { ++freeCalls; };
    }

    // Adds a node with its record filled, as the scan window does.
    PDataNode Add(PDataNode parent, Integer id)
    {
        PDataNode n = tree->AddChild(parent);
        auto* rec = tree->GetNodeData<TMyRec>(n);
        rec->Id = id;
        rec->Kind = Integer(tree->GetNodeLevel(n));
        return n;
    }

    // Two slaves, each with two records of two values.
    void FillThreeLevels()
    {
        for (int s = 0; s < 2; ++s) {
            PDataNode slave = Add(nullptr, s);
            for (int r = 0; r < 2; ++r) {
                PDataNode rec = Add(slave, s * 10 + r);
                for (int v = 0; v < 2; ++v)
                    Add(rec, s * 100 + r * 10 + v);
            }
        }
    }

    void ShowForm()
    {
        form->Show();
        Application->ProcessMessages();
    }

    QImage Grab() { return GrabControl(tree); }

    std::unique_ptr<TForm> form;
    TNodeStringTree* tree = nullptr;
    TCheckType checkType = ctCheckBox;
    int getTextCalls = 0;
    int initCalls = 0;
    int freeCalls = 0;
};
