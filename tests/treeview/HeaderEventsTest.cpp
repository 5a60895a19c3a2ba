// An owner that deletes columns inside the header's events: each row takes
// a road of the mouse or the program that sizes a column (a double click on
// a border, a border dragged, fitting to content, the cursor over a border,
// a click that sorts) and the owner's handler on that road's event clears
// the columns, deletes the column the event names, or deletes the first
// column. The header reads its index again after the event: nothing is
// read past the columns, and no column is sized in place of the one that
// went.

#include <functional>
#include <map>
#include <string>

#include "HeaderFixture.h"
#include "Keys.h"
#include "TreeFixture.h"

namespace {

enum TColumnAct { caClear, caDeleteThat, caDeleteFirst };

class TColumnOwner : public THeaderTreeFixture {
public:
    using THeaderTreeFixture::Border;
    using THeaderTreeFixture::CellCentre;
    using THeaderTreeFixture::columns;
    using THeaderTreeFixture::header;
    using THeaderTreeFixture::Strip;
    using THeaderTreeFixture::tree;

    void SetUp() override
    {
        THeaderTreeFixture::SetUp();
        Application->OnException = [this](TObject*, const std::exception& e) { reported.push_back(e.what()); };
        header->SetOptions(header->Options() | hoDblClickResize | hoHeaderClickAutoSort);
        tree->OnCompareNodes = [](TBaseNodeTree* t, PDataNode a, PDataNode b, TColumnIndex, Integer& result) {
            result = t->GetNodeData<TCellRec>(a)->Value - t->GetNodeData<TCellRec>(b)->Value;
        };
        Fill();
        ShowForm();
    }
    void TearDown() override
    {
        THeaderTreeFixture::TearDown();
        Application->ProcessMessages();
        Application->OnException = nullptr;
    }

    // The owner's handler, once: Column is the column its event names.
    void Act(TColumnIndex Column)
    {
        ++fired;
        if (acted)
            return;
        acted = true;
        switch (act) {
        case caClear: columns->Clear(); break;
        case caDeleteThat:
            if (columns->IsValidColumn(Column))
                delete columns->Items(Column);
            break;
        case caDeleteFirst: delete columns->Items(0); break;
        }
    }
    std::map<QString, Integer> Widths() const
    {
        std::map<QString, Integer> widths;
        for (TColumnIndex i = 0; i < columns->Count(); ++i)
            widths[columns->Items(i)->Text()] = columns->Items(i)->Width();
        return widths;
    }

    TColumnAct act = caClear;
    int fired = 0;
    bool acted = false;
    std::vector<std::string> reported;
};

struct THeaderRoad {
    const char* Name;
    // Hooks the road's event on the owner's handler.
    std::function<void(TColumnOwner&)> Hook;
    std::function<void(TColumnOwner&)> Go;
    // Whether the road sizes the column it works on (fitting does; a drag
    // with the width the mouse gives; a sort does not).
    bool Sizes;
};

const THeaderRoad HeaderRoads[] = {
    {"BorderDoubleClick",
     [](TColumnOwner& f) {
         f.tree->OnColumnWidthDblClickResize = [&f](TNtHeader*, TColumnIndex c, TShiftState, TPoint, bool&) { f.Act(c); };
     },
     [](TColumnOwner& f) { TestInput::DblClick(f.Strip(), f.Border(1)); }, true},
    {"BorderDrag",
     [](TColumnOwner& f) {
         f.tree->OnColumnWidthTracking = [&f](TNtHeader*, TColumnIndex c, TShiftState, TPoint&, TPoint, bool&) { f.Act(c); };
     },
     [](TColumnOwner& f) {
         const TPoint at = f.Border(1);
         TestInput::MouseDown(f.Strip(), mbLeft, at);
         TestInput::MouseMove(f.Strip(), TPoint(at.X + 20, at.Y), ssLeft);
         TestInput::MouseMove(f.Strip(), TPoint(at.X + 40, at.Y), ssLeft);
         TestInput::MouseUp(f.Strip(), mbLeft, TPoint(at.X + 40, at.Y));
     },
     true},
    {"FitToContent",
     [](TColumnOwner& f) {
         f.tree->OnBeforeAutoFitColumn = [&f](TNtHeader*, TColumnIndex c, TSmartAutoFitType&, bool&) { f.Act(c); };
     },
     [](TColumnOwner& f) { f.header->AutoFitColumns(false, smaUseColumnOption, 1, 1); }, true},
    {"CursorOverBorder",
     [](TColumnOwner& f) {
         f.tree->OnCanSplitterResizeColumn = [&f](TNtHeader*, TPoint, TColumnIndex c, bool&) { f.Act(c); };
     },
     [](TColumnOwner& f) { TestInput::MouseMove(f.Strip(), f.Border(1)); }, false},
    {"ClickThatSorts",
     [](TColumnOwner& f) {
         f.tree->OnStartOperation = [&f](TBaseNodeTree*, TNtOperationKind kind) {
             if (kind == okSortTree)
                 f.Act(1);
         };
     },
     [](TColumnOwner& f) { keys::Click(f.Strip(), f.CellCentre(1)); }, false},
};

struct THeaderCase {
    const THeaderRoad* Road;
    TColumnAct Act;
};

class THeaderEventsTest : public TColumnOwner, public ::testing::WithParamInterface<THeaderCase> {};

} // namespace

TEST_P(THeaderEventsTest, TheIndexIsReadAgainAfterTheEvent)
{
    const THeaderCase c = GetParam();
    act = c.Act;
    const std::map<QString, Integer> before = Widths();
    c.Road->Hook(*this);
    c.Road->Go(*this);
    keys::Turn();
    EXPECT_GE(fired, 1) << "the road raised no such event";
    for (const std::string& e : reported)
        ADD_FAILURE() << "reported: " << e;
    const std::map<QString, Integer> after = Widths();
    switch (c.Act) {
    case caClear: EXPECT_EQ(columns->Count(), 0); break;
    case caDeleteThat:
        // "Value" went: "Unit", which took its index, keeps its width, and so does "Name".
        EXPECT_EQ(after.count(QStringLiteral("Value")), 0u);
        EXPECT_EQ(after.at(QStringLiteral("Name")), before.at(QStringLiteral("Name")));
        EXPECT_EQ(after.at(QStringLiteral("Unit")), before.at(QStringLiteral("Unit")));
        break;
    case caDeleteFirst:
        // "Name" went: the road goes on with "Value" where it sizes it, and leaves "Unit".
        EXPECT_EQ(after.count(QStringLiteral("Name")), 0u);
        EXPECT_EQ(after.at(QStringLiteral("Unit")), before.at(QStringLiteral("Unit")));
        if (c.Road->Sizes)
            EXPECT_NE(after.at(QStringLiteral("Value")), before.at(QStringLiteral("Value")));
        else
            EXPECT_EQ(after.at(QStringLiteral("Value")), before.at(QStringLiteral("Value")));
        break;
    }
    EXPECT_EQ(TreeFaults(tree), "");
    // The header and the tree go on with the user's mouse.
    TestInput::MouseMove(Strip(), TPoint(5, header->Height() / 2));
    keys::Click(tree, TPoint(30, 10));
    GrabControl(tree);
    EXPECT_EQ(header->States() & hsTrackingStates, 0);
}

namespace {
std::vector<THeaderCase> HeaderCases()
{
    std::vector<THeaderCase> cases;
    for (const THeaderRoad& road : HeaderRoads)
        for (TColumnAct a : {caClear, caDeleteThat, caDeleteFirst})
            cases.push_back({&road, a});
    return cases;
}
const char* ColumnActName(TColumnAct a)
{
    return a == caClear ? "Clear" : a == caDeleteThat ? "DeleteThatColumn" : "DeleteTheFirst";
}
} // namespace

INSTANTIATE_TEST_SUITE_P(EveryHeaderRoad, THeaderEventsTest, ::testing::ValuesIn(HeaderCases()),
                         [](const auto& info) { return std::string(info.param.Road->Name) + "_" + ColumnActName(info.param.Act); });
