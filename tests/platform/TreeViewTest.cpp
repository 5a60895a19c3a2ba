// The standard tree view: nodes built before and after the window exists,
// their places in the tree, the selection a click, a key or the code makes
// and where it goes when nodes are deleted.
#include <gtest/gtest.h>

#include <QImage>

#include "RandomOps.h"
#include "Screenshot.h"
#include "platform/Form.h"
#include "platform/TestHooks.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"
#include "platform/TreeView.h"

namespace {

// A network-like tree: a root with two parents, the first with two children.
struct TTree {
    // A form without an owner, living as long as the test's TTree value.
    TForm form{nullptr};
    // Created with new and the form passed to its constructor; nothing in this file deletes it.
    TTreeView* tree;
    TTreeNode *root, *a, *a1, *a2, *b;
    // OnChange and OnClick each append an entry here, in the order they fire, written as "change:"
    // or "click:" followed by the node text, or "-" when no node is selected.
    QStringList events;

    TTree()
    {
        form.SetClientSize(300, 200);
        tree = new TTreeView(&form);
        tree->SetParent(&form);
        tree->SetBounds(0, 0, 300, 200);
        tree->SetReadOnly(true);
        tree->SetRowSelect(true);
        tree->SetShowRoot(false);
        // The node pointer may be null, for example when the selection is cleared.
        tree->OnChange = [this](TObject*, TTreeNode* n) { events << QStringLiteral("change:") + (n ? n->Text() : QStringLiteral("-")); };
        tree->OnClick = [this](TObject*) {
            events << QStringLiteral("click:") + (tree->Selected() ? tree->Selected()->Text() : QStringLiteral("-"));
        };
        root = tree->Items()->Add(nullptr, QStringLiteral("Network"));
        a = tree->Items()->AddChild(root, QStringLiteral("Node A"));
        b = tree->Items()->AddChild(root, QStringLiteral("Node B"));
        // a's children are added after b, yet the top-down order still puts them before b: order
        // follows the tree, not the order of adding.
        a1 = tree->Items()->AddChild(a, QStringLiteral("Var 1"));
        a2 = tree->Items()->AddChild(a, QStringLiteral("Var 2"));
    }
    // A point 20 pixels into the node's row at mid-height, for hit tests and clicks.
    // DisplayRect(false) spans the row, while DisplayRect(true) covers just the text, as the width
    // check after a rename shows.
    TPoint Centre(TTreeNode* n) const
    {
        const TRect r = n->DisplayRect(false);
        return {r.Left + 20, (r.Top + r.Bottom) / 2};
    }
};

} // namespace

TEST(TreeView, NodesKnowTheirPlaceBeforeAnyWindowExists)
{
    TTree t;
    EXPECT_FALSE(t.tree->HandleAllocated());
    EXPECT_EQ(t.tree->Items()->Count(), 5);
    EXPECT_EQ(t.tree->Items()->GetFirstNode(), t.root);
    EXPECT_EQ(t.root->Parent(), nullptr);
    EXPECT_EQ(t.a2->Parent(), t.a);
    EXPECT_EQ(t.b->Index(), 1);
    EXPECT_EQ(t.a2->Level(), 2);
    // Top-down order: a parent before its children, earlier subtrees first.
    const TTreeNode* order[] = {t.root, t.a, t.a1, t.a2, t.b};
    for (Integer i = 0; i < 5; ++i) {
        EXPECT_EQ(t.tree->Items()->Item(i), order[i]) << i;
        EXPECT_EQ(order[i]->AbsoluteIndex(), i);
    }
    // Item past the last index gives null rather than failing.
    EXPECT_EQ(t.tree->Items()->Item(5), nullptr);
    // Insert places the new node before a, among a's siblings, so the new node takes index 0 and a
    // moves to index 1.
    TTreeNode* first = t.tree->Items()->Insert(t.a, QStringLiteral("Node 0"));
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(t.a->Index(), 1);
    // Inserting before a does not change the links among a's own children.
    EXPECT_EQ(t.a1->getNextSibling(), t.a2);
    EXPECT_EQ(t.a1->getPrevSibling(), nullptr);
}

TEST(TreeView, DeletingTheSelectionMovesItToASiblingOrTheParentWithoutAnEvent)
{
    TTree t;
    t.tree->SetSelected(t.a1);
    EXPECT_EQ(t.events, QStringList{QStringLiteral("change:Var 1")});
    EXPECT_TRUE(t.a1->Selected());
    t.events.clear();
    // With the selected node deleted, the selection moves to its next sibling.
    t.a1->Delete();
    EXPECT_EQ(t.tree->Selected(), t.a2);  // the next sibling
    t.a2->Delete();
    EXPECT_EQ(t.tree->Selected(), t.a);   // no sibling left: the parent
    t.tree->SetSelected(t.b);
    t.events.clear();
    // b has no next sibling, so the selection falls back to the previous one, a.
    t.b->Delete();
    EXPECT_EQ(t.tree->Selected(), t.a);   // the previous sibling
    // Deleting a subtree that holds the selection.
    TTreeNode* v = t.tree->Items()->AddChild(t.a, QStringLiteral("Var 3"));
    t.tree->SetSelected(v);
    t.events.clear();
    // Deleting an ancestor of the selected node leaves no selection, and because events were
    // cleared just before, the empty list shows no OnChange fired.
    t.root->Delete();
    EXPECT_EQ(t.tree->Selected(), nullptr);
    EXPECT_EQ(t.tree->Items()->Count(), 0);
    EXPECT_TRUE(t.events.isEmpty());
}

TEST(TreeView, WindowMirrorsTheNodesAndAClickSelectsThenClicks)
{
    TTree t;
    // Expand(false) opens the root only, so a stays collapsed when the window first shows.
    t.root->Expand(false);
    t.form.Show();
    ASSERT_TRUE(t.tree->HandleAllocated());
    // Made before the window: shown as built; node A is collapsed, so its
    // variables have no row.
    EXPECT_FALSE(t.a->DisplayRect(false).IsEmpty());
    EXPECT_TRUE(t.a1->DisplayRect(false).IsEmpty());
    EXPECT_EQ(t.tree->GetNodeAt(t.Centre(t.b).X, t.Centre(t.b).Y), t.b);

    // A click on a different row fires OnChange before OnClick.
    TestInput::Click(t.tree, t.Centre(t.b));
    EXPECT_EQ(t.tree->Selected(), t.b);
    EXPECT_EQ(t.events, (QStringList{QStringLiteral("change:Node B"), QStringLiteral("click:Node B")}));

    // Made after the window, in view once its parent is expanded.
    t.a->Expand(false);
    // a3 is added after b but shows above it, because it is a's child and a is now expanded.
    TTreeNode* a3 = t.tree->Items()->AddChild(t.a, QStringLiteral("Var 3"));
    ASSERT_FALSE(a3->DisplayRect(false).IsEmpty());
    EXPECT_LT(a3->DisplayRect(false).Top, t.b->DisplayRect(false).Top);
    t.events.clear();
    TestInput::Click(t.tree, t.Centre(a3));
    EXPECT_EQ(t.events, (QStringList{QStringLiteral("change:Var 3"), QStringLiteral("click:Var 3")}));

    // A click on the same row again only clicks.
    t.events.clear();
    TestInput::Click(t.tree, t.Centre(a3));
    EXPECT_EQ(t.events, QStringList{QStringLiteral("click:Var 3")});

    // The arrow keys walk the rows.
    t.events.clear();
    // Down from a3, the last child of a, goes to b; up returns to a3. Each move fires one
    // OnChange.
    TestInput::PressKey(t.tree, VK_DOWN);
    EXPECT_EQ(t.tree->Selected(), t.b);
    TestInput::PressKey(t.tree, VK_UP);
    EXPECT_EQ(t.tree->Selected(), a3);
    EXPECT_EQ(t.events, (QStringList{QStringLiteral("change:Node B"), QStringLiteral("change:Var 3")}));
}

TEST(TreeView, WindowFollowsTextsDeletionsAndClearing)
{
    TTree t;
    // Expanding before Show means every row already exists when the window is made.
    t.tree->FullExpand();
    t.form.Show();
    t.a->SetText(QStringLiteral("Node A renamed"));
    const TRect ra = t.a->DisplayRect(true);
    // The renamed text is longer than "Node B", so its text rectangle is wider.
    EXPECT_GT(ra.Width(), t.b->DisplayRect(true).Width());

    TestInput::Click(t.tree, t.Centre(t.a1));
    ASSERT_EQ(t.tree->Selected(), t.a1);
    // The deleted node held the selection; the window's current row follows to the next sibling.
    t.a1->Delete();
    // The window's current row is the node the control now names.
    EXPECT_EQ(t.tree->Selected(), t.a2);
    t.events.clear();
    // Up from a2 goes to a, and the event carries a's new text.
    TestInput::PressKey(t.tree, VK_UP);
    EXPECT_EQ(t.tree->Selected(), t.a);
    EXPECT_EQ(t.events, QStringList{QStringLiteral("change:Node A renamed")});

    const QImage img = GrabControl(t.tree);
    // The test expects a non-empty result from saving the screenshot.
    EXPECT_FALSE(testsupport::SaveScreenshot(img, QStringLiteral("TTreeView-expanded")).isEmpty());

    // Clearing drops every node and the selection.
    t.tree->Items()->Clear();
    EXPECT_EQ(t.tree->Selected(), nullptr);
    EXPECT_EQ(t.tree->Items()->Count(), 0);
    // A node added after Clear gets a row, and a hit test at its centre finds it.
    TTreeNode* again = t.tree->Items()->Add(nullptr, QStringLiteral("Again"));
    EXPECT_FALSE(again->DisplayRect(false).IsEmpty());
    EXPECT_EQ(t.tree->GetNodeAt(t.Centre(again).X, t.Centre(again).Y), again);
}

TEST(TreeView, WindowMadeAgainShowsTheSameNodesAndSelection)
{
    TTree t;
    t.tree->FullExpand();
    t.tree->SetSelected(t.a2);
    t.form.Show();
    EXPECT_FALSE(t.a2->DisplayRect(false).IsEmpty());
    // The window is built again; the nodes, their expansion and the selection must carry over.
    t.tree->RecreateWnd();
    t.tree->HandleNeeded();
    EXPECT_EQ(t.tree->Selected(), t.a2);
    t.events.clear();
    // Down from a2, the last child of a, goes to b.
    TestInput::PressKey(t.tree, VK_DOWN);
    EXPECT_EQ(t.tree->Selected(), t.b);
    EXPECT_EQ(t.events, QStringList{QStringLiteral("change:Node B")});
}

TEST(TreeView, ItemsShowTheirPicturesAndTheLookTheCustomDrawGivesThem)
{
    TTree t;
    // Two pictures: a red and a green square.
    TImageList images(16, 16);
    // Index 0 is the red square and index 1 is the green one.
    for (TColor color : {clRed, clLime}) {
        TBitmap bitmap(16, 16);
        bitmap.Canvas()->Brush()->SetColor(color);
        bitmap.Canvas()->FillRect(TRect{0, 0, 16, 16});
        images.Add(&bitmap, nullptr);
    }
    t.tree->SetImages(&images);
    t.a->SetImageIndex(0);
    t.a->SetSelectedIndex(0);
    t.b->SetImageIndex(1);
    // b is green when unselected and red when selected.
    t.b->SetSelectedIndex(0);
    t.a1->SetImageIndex(7);  // none such: no picture
    QStringList drawn;
    // The handler records each drawn node's text, with "*" added when the state includes
    // cdsSelected. It paints b's text blue and turns off default drawing for a2.
    t.tree->OnCustomDrawItem = [&](TTreeView* Sender, TTreeNode* Node, TCustomDrawState State, bool& DefaultDraw) {
        drawn << Node->Text() + ((State & cdsSelected) ? "*" : "");
        if (Node == t.b)
            Sender->Canvas()->Font()->SetColor(clBlue);
        if (Node == t.a2)
            DefaultDraw = false;  // drawn by nobody: an empty row
    };
    t.tree->FullExpand();
    t.form.Show();
    // Counts pixels in the node's row that exactly equal the colour. A whole 16 by 16 square has
    // 256 pixels; the checks ask for more than 100.
    const auto count = [&](const QImage& shot, TTreeNode* n, QColor color) {
        const TRect r = n->DisplayRect(false);
        Integer found = 0;
        for (Integer y = r.Top; y < r.Bottom; ++y)
            for (Integer x = r.Left; x < r.Right; ++x)
                found += shot.pixelColor(x, y) == color;
        return found;
    };
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    QImage shot = GrabControl(t.tree);
    EXPECT_GT(count(shot, t.a, red), 100);
    EXPECT_GT(count(shot, t.b, green), 100);
    // Blue appears only through the font colour the handler set for b, so a's row must have none.
    EXPECT_GT(count(shot, t.b, blue), 5);
    EXPECT_EQ(count(shot, t.a, blue), 0);
    // Index 7 lies past the two pictures, so a1's row holds neither colour.
    EXPECT_EQ(count(shot, t.a1, red) + count(shot, t.a1, green), 0);
    EXPECT_TRUE(drawn.contains("Node B"));
    // Var 2 was left to its handler, which drew nothing: no text there.
    const TRect r2 = t.a2->DisplayRect(false);
    // The background is sampled 2 pixels in from the right end of the row, at mid-height, where no
    // picture or text reaches.
    const QColor background = shot.pixelColor(r2.Right - 2, (r2.Top + r2.Bottom) / 2);
    Integer other = 0;
    for (Integer x = r2.Left; x < r2.Right; ++x)
        other += shot.pixelColor(x, (r2.Top + r2.Bottom) / 2) != background;
    EXPECT_LT(other, 20);  // at most the branch lines
    EXPECT_FALSE(testsupport::SaveScreenshot(shot, QStringLiteral("TTreeView-images")).isEmpty());

    // Selected, node B shows its selected picture, and the handler hears it.
    drawn.clear();
    // Selecting b switches it to its selected picture, red, and the handler sees the selected
    // state.
    TestInput::Click(t.tree, t.Centre(t.b));
    shot = GrabControl(t.tree);
    EXPECT_GT(count(shot, t.b, red), 100);
    EXPECT_EQ(count(shot, t.b, green), 0);
    EXPECT_TRUE(drawn.contains("Node B*"));

    // Taking the list away leaves the rows without pictures.
    t.tree->SetImages(nullptr);
    shot = GrabControl(t.tree);
    EXPECT_EQ(count(shot, t.a, red), 0);
}

// Random additions, insertions and deletions, with the window shown or not:
// after each, every node knows its place among its siblings and in the
// tree, and the shown window lists the nodes top-down in that order.
TEST(TreeView, NodesKeepTheirPlacesThroughRandomChanges)
{
    struct TState {
        TForm form{nullptr};
        TTreeView* tree = nullptr;
        // Lists every node top-down. Top-level nodes are reached through next-sibling links; below
        // each one a stack is used, with children pushed last to first so Item(0) is popped first.
        // For a parent P with children c0 and c1, the stack gets c1 then c0, so the list is P, c0,
        // c1, matching AbsoluteIndex order.
        std::vector<TTreeNode*> Nodes() const
        {
            std::vector<TTreeNode*> all;
            for (TTreeNode* n = tree->Items()->GetFirstNode(); n != nullptr; n = n->getNextSibling()) {
                std::vector<TTreeNode*> stack{n};
                while (!stack.empty()) {
                    TTreeNode* m = stack.back();
                    stack.pop_back();
                    all.push_back(m);
                    for (Integer i = m->Count() - 1; i >= 0; --i)
                        stack.push_back(m->Item(i));
                }
            }
            return all;
        }
        // Picks a node by Arg modulo the node count; an empty tree gives null.
        TTreeNode* Pick(uint32_t Arg) const
        {
            const std::vector<TTreeNode*> all = Nodes();
            return all.empty() ? nullptr : all[Arg % all.size()];
        }
    };
    // Counts states as they are made: even-numbered ones are shown and odd-numbered ones never get
    // a window, so both paths are tested.
    int shown = 0;
    randomops::Suite<TState> suite;
    // The names are in the order of the switch cases 0 to 6 in Apply.
    suite.OpNames = {"AddChild", "AddTop", "Insert", "Delete", "DeleteChildren", "Clear", "Select"};
    suite.Make = [&shown] {
        auto s = std::make_unique<TState>();
        // 2000 pixels high, so many rows fit before the window's foot.
        s->form.SetClientSize(300, 2000);
        s->tree = new TTreeView(&s->form);
        s->tree->SetParent(&s->form);
        s->tree->SetBounds(0, 0, 300, 2000);
        if (shown++ % 2 == 0)
            s->form.Show();
        return s;
    };
    suite.Apply = [](TState& s, const randomops::Step& step) {
        TTreeNodes* items = s.tree->Items();
        TTreeNode* n = s.Pick(step.Arg);
        const QString text = QStringLiteral("n%1").arg(step.Arg % 1000);
        switch (step.Op) {
        case 0: items->AddChild(n, text); break;
        case 1: items->Add(nullptr, text); break;
        case 2: items->Insert(n, text); break;
        // Deleting only when Arg is divisible by 3, child deletion when divisible by 5, and
        // clearing when divisible by 20 makes removals rarer than additions, so the trees grow.
        case 3: if (n != nullptr && step.Arg % 3 == 0) n->Delete(); break;
        case 4: if (n != nullptr && step.Arg % 5 == 0) n->DeleteChildren(); break;
        case 5: if (step.Arg % 20 == 0) items->Clear(); break;
        case 6: s.tree->SetSelected(n); break;
        }
    };
    suite.Check = [](TState& s) -> std::string {
        const std::vector<TTreeNode*> all = s.Nodes();
        // The control's count must match the nodes reachable by the walk.
        if (s.tree->Items()->Count() != Integer(all.size()))
            return "the count differs from the nodes";
        for (size_t k = 0; k < all.size(); ++k) {
            TTreeNode* n = all[k];
            TTreeNode* p = n->Parent();
            const Integer i = n->Index();
            // A top-level node is checked against TopCount and TopItem, since it has no parent.
            const Integer siblings = p != nullptr ? p->Count() : s.tree->Items()->TopCount();
            if (i < 0 || i >= siblings || (p != nullptr ? p->Item(i) : s.tree->Items()->TopItem(i)) != n)
                return "node " + n->Text().toStdString() + " is not at its index";
            // A next sibling must exist exactly when the node is not last, and a previous sibling
            // exactly when its index is above 0.
            if ((i + 1 < siblings) != (n->getNextSibling() != nullptr) || (i > 0) != (n->getPrevSibling() != nullptr))
                return "node " + n->Text().toStdString() + " has the wrong siblings";
            // The position in the top-down walk must equal AbsoluteIndex and be reachable through
            // Items()->Item.
            if (n->AbsoluteIndex() != Integer(k) || s.tree->Items()->Item(Integer(k)) != n)
                return "node " + n->Text().toStdString() + " is not at its place in the tree";
        }
        if (s.tree->HandleAllocated()) {
            // Every node is expanded so each one has a row, letting the walk order be compared
            // with the row order.
            s.tree->FullExpand();
            Integer top = -1;
            for (TTreeNode* n : all) {
                const TRect r = n->DisplayRect(false);
                if (r.IsEmpty())
                    break;  // past the window's foot
                // Row tops must strictly increase in walk order, and a hit test 30 pixels into
                // each row must find that node.
                if (r.Top <= top || s.tree->GetNodeAt(r.Left + 30, (r.Top + r.Bottom) / 2) != n)
                    return "the window lists " + n->Text().toStdString() + " out of order";
                top = r.Top;
            }
        }
        return {};
    };
    // Check returns a non-empty message for any broken rule; the test expects an empty result from
    // Run.
    EXPECT_EQ(randomops::Run(suite, 1, randomops::SeedCount(12), 60), "");
}
