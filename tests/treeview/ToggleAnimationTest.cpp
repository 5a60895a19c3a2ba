// The toggle animation: which parts of the window move, which way and how
// far, when a node is opened or closed with the keys, in the simple form,
// in the two-area form of the advanced toggle, and with children above
// their parent; and where the tree stands afterwards.

#include <gtest/gtest.h>

#include "TreeFixture.h"

namespace {

// Records what each toggle's animation was to do, and each move it made.
class TRecordingTree : public TNodeStringTree {
public:
    using TNodeStringTree::TNodeStringTree;
    struct TMove {
        TRect Area;
        Integer DY;
    };
    std::vector<TMove> Moves;
    std::vector<TToggleScrollData> Plans;

protected:
    void RunToggleScroll(TToggleScrollData& Data) override
    {
        Plans.push_back(Data);
        TNodeStringTree::RunToggleScroll(Data);
    }
    void MoveToggleArea(const TRect& Area, Integer DY) override
    {
        Moves.push_back({Area, DY});
        TNodeStringTree::MoveToggleArea(Area, DY);
    }
};
using TPlan = TBaseNodeTree::TToggleScrollData;

class TToggleAnimation : public ::testing::Test {
protected:
    static constexpr Integer RowHeight = 18;

    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 320, 260);
        tree = new TRecordingTree(form.get());
        tree->SetParent(form.get());
        tree->SetBounds(10, 10, 300, 240);
        tree->SetAnimationDuration(30);
        TCustomNodeTreeOptions* o = tree->TreeOptions();
        o->SetAutoOptions(o->AutoOptions() | toAutoScrollOnExpand);
        o->SetPaintOptions(toShowButtons | toShowRoot | toShowTreeLines);
        tree->OnGetText = [](TBaseNodeTree* t, PDataNode n, TColumnIndex, TNSTTextType, QString& text) {
            text = QStringLiteral("Node %1.%2").arg(t->GetNodeLevel(n)).arg(n->Index);
        };
        form->Show();
        Application->ProcessMessages();
        tree->SetFocus();
    }
    void TearDown() override { form.reset(); }

    void Options(TNtAnimationOptions Animation, TNtPaintOptions ExtraPaint = 0)
    {
        tree->TreeOptions()->SetAnimationOptions(Animation);
        tree->TreeOptions()->SetPaintOptions(tree->TreeOptions()->PaintOptions() | ExtraPaint);
    }
    // Top-level nodes, node Parent with Children children.
    void Fill(Integer Count, Integer Parent, Integer Children)
    {
        for (Integer i = 0; i < Count; ++i) {
            PDataNode n = tree->AddChild(nullptr);
            if (i == Parent)
                for (Integer c = 0; c < Children; ++c)
                    tree->AddChild(n);
        }
    }
    PDataNode TopLevel(Integer Index)
    {
        PDataNode n = tree->GetFirstChild(nullptr);
        while (Index-- > 0)
            n = n->NextSibling;
        return n;
    }
    // Focuses the node and opens or closes it with the arrow keys.
    void Toggle(PDataNode Node, bool Open)
    {
        tree->SetFocusedNode(Node);
        tree->Moves.clear();
        tree->Plans.clear();
        TestInput::PressKey(tree, Open ? VK_RIGHT : VK_LEFT);
    }
    // The pixels each area of the plan moved in all (negative: up); every
    // move was of one of its areas, in its direction.
    std::pair<Integer, Integer> Moved(const TPlan& Plan)
    {
        Integer total1 = 0, total2 = 0;
        for (const auto& m : tree->Moves) {
            const bool first = m.Area == Plan.Area1 && Plan.Direction1 != TBaseNodeTree::tsdNone;
            EXPECT_TRUE(first || (m.Area == Plan.Area2 && Plan.Direction2 != TBaseNodeTree::tsdNone));
            const TBaseNodeTree::TToggleScrollDirection d = first ? Plan.Direction1 : Plan.Direction2;
            EXPECT_EQ(m.DY < 0, d == TBaseNodeTree::tsdUp);
            (first ? total1 : total2) += m.DY;
        }
        return {total1, total2};
    }
    Integer ClientHeight() const { return tree->ClientHeight(); }
    Integer ClientWidth() const { return tree->ClientWidth(); }

    std::unique_ptr<TForm> form;
    TRecordingTree* tree = nullptr;
};

} // namespace

// A plan as the tests write it: areas, directions and amounts.
static void ExpectPlan(const TPlan& Plan, TRect Area1, TBaseNodeTree::TToggleScrollDirection Direction1, Integer Amount1,
                       TRect Area2 = TRect(), TBaseNodeTree::TToggleScrollDirection Direction2 = TBaseNodeTree::tsdNone, Integer Amount2 = 0)
{
    EXPECT_EQ(Plan.Area1, Area1);
    EXPECT_EQ(Plan.Direction1, Direction1);
    EXPECT_EQ(Plan.Amount1, Amount1);
    EXPECT_EQ(Plan.Direction2, Direction2);
    if (Direction2 != TBaseNodeTree::tsdNone) {
        EXPECT_EQ(Plan.Area2, Area2);
        EXPECT_EQ(Plan.Amount2, Amount2);
    }
}

TEST_F(TToggleAnimation, ASimpleToggleMovesTheRowsBelowTheNode)
{
    Options(toAnimatedToggle);
    Fill(5, 1, 3);
    PDataNode node = TopLevel(1);
    const TRect below(0, 2 * RowHeight, ClientWidth(), ClientHeight());
    Toggle(node, true);
    ASSERT_TRUE(tree->Expanded(node));
    ASSERT_EQ(tree->Plans.size(), 1u);
    ExpectPlan(tree->Plans[0], below, TBaseNodeTree::tsdDown, 3 * RowHeight);
    // The steps move the rows down by at most the children's height (the
    // pace may end early: the tree is painted whole afterwards).
    const auto [down, none] = Moved(tree->Plans[0]);
    EXPECT_GT(down, 0);
    EXPECT_LE(down, 3 * RowHeight);
    EXPECT_EQ(none, 0);

    // Closing moves the same rows back up.
    Toggle(node, false);
    ASSERT_FALSE(tree->Expanded(node));
    ASSERT_EQ(tree->Plans.size(), 1u);
    ExpectPlan(tree->Plans[0], below, TBaseNodeTree::tsdUp, 3 * RowHeight);
    EXPECT_LT(Moved(tree->Plans[0]).first, 0);

    // Without the option, or inside an update, nothing moves.
    Options(0);
    Toggle(node, true);
    EXPECT_TRUE(tree->Plans.empty());
    EXPECT_TRUE(tree->Moves.empty());
    Options(toAnimatedToggle);
    tree->BeginUpdate();
    tree->ToggleNode(node);
    tree->EndUpdate();
    EXPECT_TRUE(tree->Plans.empty());
}

// A node near the bottom of the window whose children do not fit below it:
// the advanced toggle moves the node and everything above it up while the
// rows below it move down, so that the children come into view; the simple
// one only pushes the rows below it out of the window.
TEST_F(TToggleAnimation, TheAdvancedToggleMovesTwoAreasTheirOwnWays)
{
    Fill(20, 10, 10);
    PDataNode node = TopLevel(10);
    const Integer rowTop = 10 * RowHeight;
    const Integer heightDelta = 10 * RowHeight;
    ASSERT_GT(rowTop + RowHeight + heightDelta, ClientHeight()) << "the children do not fit below the node";

    Options(toAnimatedToggle | toAdvancedAnimatedToggle);
    Toggle(node, true);
    ASSERT_EQ(tree->Plans.size(), 1u);
    const Integer split = rowTop + RowHeight + 1;
    const Integer amount1 = std::min(heightDelta - (ClientHeight() - split), split - RowHeight);
    const Integer amount2 = ClientHeight() - split;
    ExpectPlan(tree->Plans[0], TRect(0, 0, ClientWidth(), split), TBaseNodeTree::tsdUp, amount1,
               TRect(0, split, ClientWidth(), ClientHeight()), TBaseNodeTree::tsdDown, amount2);
    // Both areas move in the same steps, the second by the ratio of the amounts.
    const auto [up, down] = Moved(tree->Plans[0]);
    ASSERT_LT(up, 0);
    EXPECT_GT(down, 0);
    EXPECT_NEAR(double(down) / double(-up), double(amount2) / double(amount1), 0.1);
    // Afterwards the node's last child is in view at the bottom.
    const TRect last = tree->GetDisplayRect(tree->GetLastChild(node), NoColumn, false);
    EXPECT_LE(last.Bottom, ClientHeight());
    EXPECT_GT(last.Bottom, ClientHeight() - RowHeight);

    Toggle(node, false);
    tree->SetOffsetY(0);
    Options(toAnimatedToggle);
    Toggle(node, true);
    ASSERT_EQ(tree->Plans.size(), 1u);
    ExpectPlan(tree->Plans[0], TRect(0, rowTop + RowHeight, ClientWidth(), ClientHeight()), TBaseNodeTree::tsdDown,
               ClientHeight() - rowTop - RowHeight);
}

// Closing the last node of a tree scrolled to its end: the end would come up
// into the window, so the advanced toggle moves everything down instead.
TEST_F(TToggleAnimation, ClosingAtTheEndOfAScrolledTreeMovesTheRowsDown)
{
    Fill(30, 29, 10);
    PDataNode node = TopLevel(29);
    tree->SetExpanded(node, true);
    tree->SetOffsetY(-Integer(tree->RangeY()));
    const Integer offset = tree->OffsetY();
    const Integer range = Integer(tree->RangeY());
    ASSERT_EQ(range + offset, ClientHeight());
    const Integer heightDelta = -10 * RowHeight;
    const TRect row = tree->GetDisplayRect(node, NoColumn, false);

    Options(toAnimatedToggle | toAdvancedAnimatedToggle);
    Toggle(node, false);
    ASSERT_EQ(tree->Plans.size(), 1u);
    const Integer amount = std::min(ClientHeight() - range - offset - heightDelta, -offset);
    ExpectPlan(tree->Plans[0], TRect(0, 0, ClientWidth(), std::min(ClientHeight(), row.Bottom + amount)), TBaseNodeTree::tsdDown, amount);
    EXPECT_GT(Moved(tree->Plans[0]).first, 0);
    EXPECT_EQ(tree->GetDisplayRect(node, NoColumn, false).Bottom, ClientHeight()) << "the node ends the window";

    // The simple toggle pulls the rows below the node up instead.
    tree->SetExpanded(node, true);
    tree->SetOffsetY(-Integer(tree->RangeY()));
    Options(toAnimatedToggle);
    Toggle(node, false);
    ASSERT_EQ(tree->Plans.size(), 1u);
    EXPECT_EQ(tree->Plans[0].Direction1, TBaseNodeTree::tsdUp);
    EXPECT_EQ(tree->Plans[0].Area1.Top, row.Bottom);
}

// Children shown above their parent: opening a node moves the rows above
// it up (simple form), and the node keeps its place on the screen.
TEST_F(TToggleAnimation, WithChildrenAboveTheRowsAboveTheNodeMoveUp)
{
    Options(toAnimatedToggle, toChildrenAbove);
    Fill(20, 4, 2);
    PDataNode node = TopLevel(4);
    const Integer rowTop = 4 * RowHeight;
    Toggle(node, true);
    ASSERT_EQ(tree->Plans.size(), 1u);
    ExpectPlan(tree->Plans[0], TRect(0, 0, ClientWidth(), rowTop), TBaseNodeTree::tsdUp, 2 * RowHeight);
    EXPECT_LT(Moved(tree->Plans[0]).first, 0);
    EXPECT_EQ(tree->GetDisplayRect(node, NoColumn, false).Top, rowTop);
    EXPECT_EQ(tree->OffsetY(), -2 * RowHeight) << "the children above it scrolled in over the rows before";
}
