// An owner that refreshes its tree inside the tree's own events: each row
// hooks one event, makes the user's road that raises it, and the handler
// either reloads the whole tree (Clear and fill again) or deletes the node
// the event names. Whatever the handler did, the step that raised the event
// goes on only with nodes that still exist: the tree stays whole, paints,
// and takes the next key.

#include <functional>
#include <string>

#include "HeaderFixture.h"
#include "Keys.h"
#include "TreeFixture.h"
#include "platform/DragDrop.h"
#include "platform/Menus.h"
#include "platform/Streams.h"
#include "treeview/NodeTreesEditLink.h"
#include "treeview/transfer/NodeTreeDataObject.h"

namespace {

enum TRefreshAct { actReload, actDelete };

// The `using` lines make the base fixture's members public, so that free functions such as FocusB
// and the row lambdas, which get only a TOwnerTree&, can reach tree, a, b, c and Add.
class TOwnerTree : public THeaderTreeFixture {
public:
    using THeaderTreeFixture::Add;
    using THeaderTreeFixture::a;
    using THeaderTreeFixture::b;
    using THeaderTreeFixture::c;
    using THeaderTreeFixture::tree;

    // Each row of Rows runs once with each of these two acts: AllCases pairs every row with
    // actReload and with actDelete.
    void SetUp() override
    {
        // The base runs first because every step below works on tree and on the base's Add and
        // Fill.
        THeaderTreeFixture::SetUp();
        // An exception reported through the application's handler is stored in reported, and the
        // test turns each stored message into a failure. A handler that throws inside an event
        // therefore fails the case.
        Application->OnException = [this](TObject*, const std::exception& e) { reported.push_back(e.what()); };
        // Drops any drag still queued from an earlier test, so the only callback is the one
        // DragBOntoC queues.
        DragSeam::Clear();
        TCustomNodeTreeOptions* o = tree->TreeOptions();
        // Clears every animation flag, so an expand or collapse is not drawn out over animation
        // while the road goes on.
        o->SetAnimationOptions(0);
        // With tri-state tracking, a click on a parent's box also checks or unchecks its children.
        // The ChildOfTriState rows rely on this to raise OnChecking and OnChecked for a child.
        o->SetAutoOptions(o->AutoOptions() | toAutoTristateTracking);
        // Editable serves the F2 and edit rows, check support the check box rows, and
        // toggle-on-double-click the DblClick rows.
        o->SetMiscOptions(o->MiscOptions() | toEditable | toCheckSupport | toToggleOnDblClick);
        // Hot tracking serves the OnHotChange rows. Shown buttons, with the root shown, give
        // top-level rows the button that Part looks for with hiOnItemButton.
        o->SetPaintOptions(o->PaintOptions() | toHotTrack | toShowButtons | toShowRoot);
        // Multi-select is needed by the Shift-click, Ctrl-click and Ctrl+A roads of the selection
        // rows.
        o->SetSelectionOptions(o->SelectionOptions() | toMultiSelect);
        // isAll turns on the incremental search that OnIncrementalSearch_Type drives with typed
        // keys.
        tree->SetIncrementalSearch(isAll);
        // Drags and copies carry nodes in TreeDataFormat only, so the drop is read back through
        // OnSaveNode and OnLoadNode below.
        tree->SetClipboardFormats({TreeDataFormat});
        // Writes the node's whole TCellRec. OnLoadNode reads back exactly sizeof(TCellRec) bytes,
        // so a moved or copied node keeps its record.
        tree->OnSaveNode = [](TBaseNodeTree* t, PDataNode n, TStream* stream) { stream->WriteBuffer(t->GetNodeData<TCellRec>(n), sizeof(TCellRec)); };
        tree->OnLoadNode = [](TBaseNodeTree* t, PDataNode n, TStream* stream) { stream->ReadBuffer(t->GetNodeData<TCellRec>(n), sizeof(TCellRec)); };
        tree->OnIncrementalSearch = [](TBaseNodeTree* t, PDataNode n, const QString& text, Integer& result) {
            // Answers 0 (match) when "Item <Id>" starts with the typed text, ignoring case, else
            // 1. For example, typing "it" against Id 12 gives "Item 12", a match, so 0.
            result = QStringLiteral("Item %1").arg(t->GetNodeData<TCellRec>(n)->Id).startsWith(text, Qt::CaseInsensitive) ? 0 : 1;
        };
        // Every node may be dragged and every place accepts it, so the drag roads depend only on
        // where the drop lands.
        tree->OnDragAllowed = [](TBaseNodeTree*, PDataNode, TColumnIndex, bool& allowed) { allowed = true; };
        tree->OnDragOver = [](TBaseNodeTree*, TObject*, TShiftState, TDragState, TPoint, TDropMode, Integer&, bool& accept) { accept = true; };
        tree->OnDragDrop = [](TBaseNodeTree* s, TObject*, const QMimeData* data, const TFormatArray&, TShiftState, TPoint, Integer& effect,
                              TDropMode mode) {
            // Maps the drop mode to the attach mode: above gives insert-before, below gives
            // insert-after, and anything else (such as onto the node) gives add-as-last-child of
            // DropTargetNode.
            s->ProcessDrop(data, s->DropTargetNode(), effect, mode == dmAbove ? amInsertBefore : mode == dmBelow ? amInsertAfter : amAddChildLast);
        };
        // The tree is loaded, shown, focused and given a keys::Turn before any row's Prepare runs,
        // so each road starts from a painted, focused tree.
        Load();
        ShowForm();
        tree->SetFocus();
        keys::Turn();
    }
    void TearDown() override
    {
        // The base is torn down first. ProcessMessages then delivers what is still pending while
        // OnException can record it.
        THeaderTreeFixture::TearDown();
        Application->ProcessMessages();
        // The handler captures this, so it is cleared before the fixture is destroyed and cannot
        // be called on a dead fixture.
        Application->OnException = nullptr;
        DragSeam::Clear();
    }

    // a (children 11, 12), b, c (children 31, 32), then ten more: more rows
    // than the window shows.
    void Load()
    {
        // Fill comes from the base fixture; the two Add calls then put 31 and 32 under c.
        Fill();
        Add(c, 31, 1);
        Add(c, 32, 2);
        // Ten top-level nodes with ids 4 to 13, added after c, so the rows run past the window's
        // height.
        for (Integer i = 0; i < 10; ++i)
            Add(nullptr, 4 + i, i);
        // Parents are tri-state boxes over plain ones, all checked.
        for (PDataNode n = tree->GetFirst(); n; n = tree->GetNext(n)) {
            // Any node with at least one child gets a tri-state box; each other node gets a plain
            // box. For example, c, with 31 and 32 under it, is tri-state.
            n->CheckType = n->ChildCount > 0 ? ctTriStateCheckBox : ctCheckBox;
            n->CheckState = csCheckedNormal;
        }
    }

    // What the owner's handler does, once: the event's node (or, for an
    // event without one, the focused node) is deleted, or the tree reloaded.
    void Act(PDataNode Node)
    {
        // fired counts every raise of the hooked event, including raises caused by the reload or
        // delete itself. The test only requires at least one.
        ++fired;
        if (acted)
            return;
        // acted is set before the tree is touched, so any raise that Clear, Load or DeleteNode
        // causes returns at the guard instead of acting again.
        acted = true;
        if (act == actReload) {
            tree->Clear();
            Load();
            return;
        }
        // Events with no node, and those that name the hidden root, fall back to the focused node
        // and then to the first node. On an empty tree nothing is deleted, yet acted stays set.
        if (Node == nullptr || Node == tree->RootNode())
            Node = tree->FocusedNode();
        if (Node == nullptr)
            Node = tree->GetFirst();
        if (Node != nullptr)
            tree->DeleteNode(Node);
    }

    // Points of a shown node's row: its text, its expand button, its check box.
    TPoint Label(PDataNode n)
    {
        const TRect r = tree->GetDisplayRect(n, 0, true);
        // Point 6 pixels inside the left edge of the rect GetDisplayRect returns for column 0 with
        // its last argument true, at that rect's vertical middle.
        return TPoint(r.Left + 6, (r.Top + r.Bottom) / 2);
    }
    TPoint Part(PDataNode n, THitPositions part)
    {
        const TRect r = tree->GetDisplayRect(n, 0, false);
        const Integer y = (r.Top + r.Bottom) / 2;
        // Hit-tests each pixel of the row's middle line from the left. It returns the first x
        // whose hit names n and whose positions include part, so the point lies on that part of
        // n's row, not another's.
        for (Integer x = 0; x < r.Right; ++x) {
            THitInfo hit;
            tree->GetHitTestInfoAt(x, y, true, hit);
            if (hit.HitNode == n && (hit.HitPositions & part))
                return TPoint(x, y);
        }
        // If no pixel carries the part, the failure is recorded and (0, y) is returned, so the
        // road still runs and the case goes on.
        ADD_FAILURE() << "no such part in the row";
        return TPoint(0, y);
    }
    void Click(TPoint p, TShiftState shift = {})
    {
        // keys::Turn is run after the press and again after the release, so the tree handles each
        // before the next input or the road's end.
        TestInput::PressFocus(tree, p);
        TestInput::MouseDown(tree, mbLeft, p, shift);
        keys::Turn();
        TestInput::MouseUp(tree, mbLeft, p, shift);
        keys::Turn();
    }
    // Drags b onto c's text: Shift moves, Ctrl copies.
    void DragBOntoC(TShiftState shift)
    {
        const TPoint to = Label(c);
        // The callback, queued before the press, receives the drag's data and allowed effects. It
        // routes enter, move and drop at c's text with the same shift, and returns the drop's
        // effect.
        DragSeam::QueueDrag([this, to, shift](QMimeData* data, Integer allowed) {
            TestInput::RoutedDragEffect(tree, TestInput::rdEnter, to, data, allowed, shift);
            TestInput::RoutedDragEffect(tree, TestInput::rdMove, to, data, allowed, shift);
            return TestInput::RoutedDragEffect(tree, TestInput::rdDrop, to, data, allowed, shift);
        });
        const TPoint from = Label(b);
        TestInput::MouseDown(tree, mbLeft, from);
        // The move is 20 pixels right and 3 down from b's text, and the release happens at that
        // same moved point.
        TestInput::MouseMove(tree, TPoint(from.X + 20, from.Y + 3));
        TestInput::MouseUp(tree, mbLeft, TPoint(from.X + 20, from.Y + 3));
        // Clearing afterwards drops the queued callback if the press and move started no drag.
        DragSeam::Clear();
        keys::Turn();
    }
    void Edit(Word endKey, const QString& typed = QString())
    {
        // F2 opens the editor. With endKey 0 the editor stays open, so the road ends the edit
        // itself, for example with a click on c.
        keys::Press(VK_F2);
        if (!typed.isEmpty())
            keys::Type(typed);
        if (endKey != 0)
            keys::Press(endKey);
    }

    // Set by the test from the case before Prepare, so the hooked handler reads it when it first
    // fires.
    TRefreshAct act = actReload;
    // A node two collapsed levels down, for the roads that open its path.
    PDataNode deep = nullptr;
    // Raises seen. The test expects at least 1, to show the road reached the event.
    int fired = 0;
    // True once Act has reloaded or deleted. After that, further raises only count.
    bool acted = false;
    // Messages of exceptions caught by Application->OnException, each reported as a failure.
    std::vector<std::string> reported;
};

// One event and one road that raises it. Name feeds the test name, so each row needs a unique name
// of letters, digits and underscores.
struct TRefreshRow {
    const char* Name;
    // Brings the tree to where the road starts (before the handler is hooked).
    std::function<void(TOwnerTree&)> Prepare;
    // Hooks the event: its handler calls Act with the event's node.
    std::function<void(TOwnerTree&)> Hook;
    // The user's steps (or tree calls) that should raise the hooked event at least once.
    std::function<void(TOwnerTree&)> Road;
};

void Nothing(TOwnerTree&) {}
void FocusB(TOwnerTree& f)
{
    // Focus and selection on b give Space, F2 and arrow keys a node to work on.
    f.tree->SetFocusedNode(f.b);
    f.tree->SetSelected(f.b, true);
}
void FocusA(TOwnerTree& f)
{
    f.tree->SetFocusedNode(f.a);
    f.tree->SetSelected(f.a, true);
}
void ExpandA(TOwnerTree& f)
{
    // Shows a's children, so a click on a's tri-state box reaches them.
    f.tree->SetExpanded(f.a, true);
}
void FocusAChild(TOwnerTree& f)
{
    // a is expanded first, so its first child is shown when it takes the focus.
    ExpandA(f);
    f.tree->SetFocusedNode(f.a->FirstChild);
}

// A child of c that no walk has initialised or measured yet, on rows of
// variable height for the measuring rows.
void NewChildOfC(TOwnerTree& f)
{
    // Added in Prepare, before Hook, so no handler runs when the node is created.
    f.Add(f.c, 33, 3);
}
// A child of a's first child: a and that child collapsed.
void DeepUnderA(TOwnerTree& f)
{
    // deep sits below a's first child. Rows that reach it must expand both a and that child.
    f.deep = f.Add(f.a->FirstChild, 111, 1);
}
void FocusADeepUnderA(TOwnerTree& f)
{
    DeepUnderA(f);
    FocusA(f);
}
// On a child's expansion, the handler acts on the parent above it.
void ActOnParentExpanded(TOwnerTree& f)
{
    f.tree->OnExpanded = [&f](TBaseNodeTree* t, PDataNode n) {
        // GetNodeLevel(n) > 0 skips a itself. When the walk expands a's child, the handler acts on
        // a, the node the walk started from.
        if (t->GetNodeLevel(n) > 0)
            f.Act(n->Parent);
    };
}
void MeasuredChildOfC(TOwnerTree& f)
{
    // With variable node heights, the tree asks OnMeasureItem for the new child's height.
    f.tree->TreeOptions()->SetMiscOptions(f.tree->TreeOptions()->MiscOptions() | toVariableNodeHeight);
    NewChildOfC(f);
}
void ActOnInit(TOwnerTree& f)
{
    // Acts on the node being initialised, which is the third parameter; the second PDataNode
    // parameter is not used.
    f.tree->OnInitNode = [&f](TBaseNodeTree*, PDataNode, PDataNode n, TDataNodeInitStates&) { f.Act(n); };
}
void ActOnMeasure(TOwnerTree& f)
{
    f.tree->OnMeasureItem = [&f](TBaseNodeTree*, TCanvas*, PDataNode n, Integer& h) {
        // The height is set before Act, so the measure has its answer even if Act deletes n or
        // reloads the tree.
        h = 18;
        f.Act(n);
    };
}

// A node event's handler: Act on its node.
template <class TEvent>
std::function<void(TOwnerTree&)> OnNode(TEvent TNodeTreeEvents::*Event)
{
    // Returns a Hook that assigns, through the member pointer, a handler with the signature the
    // event type needs. Each handler passes the event's node to Act.
    return [Event](TOwnerTree& f) {
        // if constexpr picks one assignment per event type. sizeof(TEvent) == 0 depends on TEvent,
        // so the static_assert fails only when OnNode is instantiated with another kind of event.
        if constexpr (std::is_same_v<TEvent, TNtChangeEvent> || std::is_same_v<TEvent, TNtSelectionEvent>)
            f.tree->*Event = [&f](TBaseNodeTree*, PDataNode n) { f.Act(n); };
        else if constexpr (std::is_same_v<TEvent, TNtChangingEvent>)
            f.tree->*Event = [&f](TBaseNodeTree*, PDataNode n, bool&) { f.Act(n); };
        else if constexpr (std::is_same_v<TEvent, TNtNodeClickEvent>)
            f.tree->*Event = [&f](TBaseNodeTree*, const THitInfo& hit) { f.Act(hit.HitNode); };
        else
            static_assert(sizeof(TEvent) == 0, "an event of another kind");
    };
}

const TRefreshRow Rows[] = {
    {"OnChange_Click", Nothing, OnNode(&TNodeTreeEvents::OnChange), [](TOwnerTree& f) { f.Click(f.Label(f.b)); }},
    {"OnStructureChange_Drop", Nothing,
     [](TOwnerTree& f) { f.tree->OnStructureChange = [&f](TBaseNodeTree*, PDataNode n, TChangeReason) { f.Act(n); }; },
     [](TOwnerTree& f) { f.DragBOntoC(ssShift); }},
    {"OnChecking_Click", Nothing,
     [](TOwnerTree& f) { f.tree->OnChecking = [&f](TBaseNodeTree*, PDataNode n, TCheckState&, bool&) { f.Act(n); }; },
     [](TOwnerTree& f) { f.Click(f.Part(f.b, hiOnItemCheckbox)); }},
    {"OnChecking_Space", FocusB,
     [](TOwnerTree& f) { f.tree->OnChecking = [&f](TBaseNodeTree*, PDataNode n, TCheckState&, bool&) { f.Act(n); }; },
     [](TOwnerTree&) { keys::Press(VK_SPACE, {}, QStringLiteral(" ")); }},
    {"OnChecking_ChildOfTriState", ExpandA,
     [](TOwnerTree& f) {
         f.tree->OnChecking = [&f](TBaseNodeTree*, PDataNode n, TCheckState&, bool&) {
             // Level 0 is a itself, so only a's children, reached through tri-state tracking,
             // trigger Act.
             if (f.tree->GetNodeLevel(n) > 0)
                 f.Act(n);
         };
     },
     [](TOwnerTree& f) { f.Click(f.Part(f.a, hiOnItemCheckbox)); }},
    {"OnChecked_Click", Nothing, OnNode(&TNodeTreeEvents::OnChecked), [](TOwnerTree& f) { f.Click(f.Part(f.b, hiOnItemCheckbox)); }},
    {"OnChecked_SpaceTriState", FocusA, OnNode(&TNodeTreeEvents::OnChecked),
     [](TOwnerTree&) { keys::Press(VK_SPACE, {}, QStringLiteral(" ")); }},
    {"OnChecked_ChildOfTriState", ExpandA,
     [](TOwnerTree& f) {
         f.tree->OnChecked = [&f](TBaseNodeTree*, PDataNode n) {
             // As in OnChecking_ChildOfTriState, only the children checked along with a act.
             if (f.tree->GetNodeLevel(n) > 0)
                 f.Act(n);
         };
     },
     [](TOwnerTree& f) { f.Click(f.Part(f.a, hiOnItemCheckbox)); }},
    {"OnExpanding_Button", Nothing, OnNode(&TNodeTreeEvents::OnExpanding), [](TOwnerTree& f) { f.Click(f.Part(f.a, hiOnItemButton)); }},
    {"OnExpanding_DblClick", Nothing, OnNode(&TNodeTreeEvents::OnExpanding), [](TOwnerTree& f) { TestInput::DblClick(f.tree, f.Label(f.a)); }},
    {"OnExpanding_Key", FocusA, OnNode(&TNodeTreeEvents::OnExpanding), [](TOwnerTree&) { keys::Press(VK_RIGHT); }},
    {"OnExpanding_FullExpand", FocusA, OnNode(&TNodeTreeEvents::OnExpanding), [](TOwnerTree&) { keys::Press(0xBB, ssCtrl | ssShift); }},
    {"OnStartOperation_FullExpand", FocusA,
     [](TOwnerTree& f) {
         f.tree->OnStartOperation = [&f](TBaseNodeTree*, TNtOperationKind kind) {
             // Only okExpand operations act. With nullptr, Act deletes the focused node, which
             // FocusA set to a.
             if (kind == okExpand)
                 f.Act(nullptr);
         };
     },
     [](TOwnerTree& f) { f.tree->FullExpand(f.a); }},
    {"OnCollapsing_FullCollapse",
     [](TOwnerTree& f) {
         // Everything is expanded and a is focused, so the Ctrl+Shift key press has an open
         // subtree under a to collapse.
         f.tree->FullExpand();
         FocusA(f);
     },
     OnNode(&TNodeTreeEvents::OnCollapsing), [](TOwnerTree&) { keys::Press(0xBD, ssCtrl | ssShift); }},
    {"OnExpanding_IntoViewForEdit", FocusAChild, OnNode(&TNodeTreeEvents::OnExpanding),
     [](TOwnerTree& f) {
         // a is already expanded by FocusAChild, so the click on its button collapses it; F2 then
         // edits the focused node.
         f.Click(f.Part(f.a, hiOnItemButton));
         f.Edit(VK_RETURN);
     }},
    {"OnExpanded_Button", Nothing, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree& f) { f.Click(f.Part(f.a, hiOnItemButton)); }},
    {"OnExpanded_DblClick", Nothing, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree& f) { TestInput::DblClick(f.tree, f.Label(f.a)); }},
    {"OnCollapsing_Button", ExpandA, OnNode(&TNodeTreeEvents::OnCollapsing), [](TOwnerTree& f) { f.Click(f.Part(f.a, hiOnItemButton)); }},
    {"OnCollapsing_DblClick", ExpandA, OnNode(&TNodeTreeEvents::OnCollapsing),
     [](TOwnerTree& f) { TestInput::DblClick(f.tree, f.Label(f.a)); }},
    {"OnCollapsing_Key",
     [](TOwnerTree& f) {
         // a must be expanded and focused for Left to have an open node to collapse.
         ExpandA(f);
         FocusA(f);
     }, OnNode(&TNodeTreeEvents::OnCollapsing),
     [](TOwnerTree&) { keys::Press(VK_LEFT); }},
    {"OnCollapsed_Button", ExpandA, OnNode(&TNodeTreeEvents::OnCollapsed), [](TOwnerTree& f) { f.Click(f.Part(f.a, hiOnItemButton)); }},
    {"OnFocusChanging_Click", FocusA,
     [](TOwnerTree& f) {
         // Acts on the new node, the third parameter: b, which the click moves the focus to.
         f.tree->OnFocusChanging = [&f](TBaseNodeTree*, PDataNode, PDataNode n, TColumnIndex, TColumnIndex, bool&) { f.Act(n); };
     },
     [](TOwnerTree& f) { f.Click(f.Label(f.b)); }},
    {"OnFocusChanging_OldNode", FocusA,
     [](TOwnerTree& f) {
         // Acts on the old node, the second parameter: a, which Down leaves.
         f.tree->OnFocusChanging = [&f](TBaseNodeTree*, PDataNode old, PDataNode, TColumnIndex, TColumnIndex, bool&) { f.Act(old); };
     },
     [](TOwnerTree&) { keys::Press(VK_DOWN); }},
    {"OnFocusChanging_Key", FocusA,
     [](TOwnerTree& f) {
         f.tree->OnFocusChanging = [&f](TBaseNodeTree*, PDataNode, PDataNode n, TColumnIndex, TColumnIndex, bool&) { f.Act(n); };
     },
     [](TOwnerTree&) { keys::Press(VK_DOWN, ssShift); }},
    {"OnFocusChanged_Click", FocusA,
     [](TOwnerTree& f) { f.tree->OnFocusChanged = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex) { f.Act(n); }; },
     [](TOwnerTree& f) { f.Click(f.Label(f.b)); }},
    {"OnFocusChanged_Key", FocusA,
     [](TOwnerTree& f) { f.tree->OnFocusChanged = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex) { f.Act(n); }; },
     [](TOwnerTree&) { keys::Press(VK_DOWN, ssShift); }},
    {"OnAddToSelection_Click", Nothing, OnNode(&TNodeTreeEvents::OnAddToSelection), [](TOwnerTree& f) { f.Click(f.Label(f.b)); }},
    {"OnAddToSelection_ShiftClick", FocusA, OnNode(&TNodeTreeEvents::OnAddToSelection),
     [](TOwnerTree& f) { f.Click(f.Label(f.c), ssShift); }},
    {"OnAddToSelection_SelectAll", Nothing, OnNode(&TNodeTreeEvents::OnAddToSelection), [](TOwnerTree&) { keys::Press('A', ssCtrl); }},
    {"OnRemoveFromSelection_Click", FocusA, OnNode(&TNodeTreeEvents::OnRemoveFromSelection),
     [](TOwnerTree& f) { f.Click(f.Label(f.b)); }},
    {"OnRemoveFromSelection_CtrlClick", FocusA, OnNode(&TNodeTreeEvents::OnRemoveFromSelection),
     [](TOwnerTree& f) { f.Click(f.Label(f.a), ssCtrl); }},
    {"OnHotChange_Move", Nothing,
     [](TOwnerTree& f) { f.tree->OnHotChange = [&f](TBaseNodeTree*, PDataNode, PDataNode n) { f.Act(n); }; },
     [](TOwnerTree& f) {
         // b is made hot first, so the move onto c changes the hot node from b to c.
         TestInput::MouseMove(f.tree, f.Label(f.b));
         TestInput::MouseMove(f.tree, f.Label(f.c));
     }},
    {"OnHotChange_Leave", [](TOwnerTree& f) { TestInput::MouseMove(f.tree, f.Label(f.b)); },
     [](TOwnerTree& f) { f.tree->OnHotChange = [&f](TBaseNodeTree*, PDataNode old, PDataNode) { f.Act(old); }; },
     [](TOwnerTree& f) { TestInput::MouseLeave(f.tree); }},
    {"OnIncrementalSearch_Type", FocusA,
     [](TOwnerTree& f) { f.tree->OnIncrementalSearch = [&f](TBaseNodeTree*, PDataNode n, const QString&, Integer& r) {
             // Every node is answered 1, which is no match under the fixture's own search handler,
             // and each answer acts.
             r = 1;
             f.Act(n);
         }; },
     [](TOwnerTree&) { keys::Type(QStringLiteral("it")); }},
    {"OnNodeClick_Click", Nothing, OnNode(&TNodeTreeEvents::OnNodeClick), [](TOwnerTree& f) { f.Click(f.Label(f.b)); }},
    {"OnNodeDblClick_DblClick", Nothing, OnNode(&TNodeTreeEvents::OnNodeDblClick),
     [](TOwnerTree& f) { TestInput::DblClick(f.tree, f.Label(f.a)); }},
    {"OnNodeDblClick_OnCheckBox", Nothing, OnNode(&TNodeTreeEvents::OnNodeDblClick),
     [](TOwnerTree& f) { TestInput::DblClick(f.tree, f.Part(f.a, hiOnItemCheckbox)); }},
    {"OnNewText_Enter", FocusB,
     [](TOwnerTree& f) { f.tree->OnNewText = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex, const QString&) { f.Act(n); }; },
     [](TOwnerTree& f) { f.Edit(VK_RETURN, QStringLiteral("Pump")); }},
    {"OnNewText_Tab", FocusB,
     [](TOwnerTree& f) { f.tree->OnNewText = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex, const QString&) { f.Act(n); }; },
     [](TOwnerTree& f) { f.Edit(VK_TAB, QStringLiteral("Pump")); }},
    {"OnNewText_ClickElsewhere", FocusB,
     [](TOwnerTree& f) { f.tree->OnNewText = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex, const QString&) { f.Act(n); }; },
     [](TOwnerTree& f) {
         // endKey 0 keeps the editor open, so the click on c is what ends the edit.
         f.Edit(0, QStringLiteral("Pump"));
         f.Click(f.Label(f.c));
     }},
    {"OnNewText_QuickClickElsewhere", FocusB,
     [](TOwnerTree& f) { f.tree->OnNewText = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex, const QString&) { f.Act(n); }; },
     [](TOwnerTree& f) {
         f.Edit(0, QStringLiteral("Pump"));
         keys::QuickClick(f.tree, f.Label(f.c));
     }},
    {"OnEditing_F2", FocusB,
     [](TOwnerTree& f) { f.tree->OnEditing = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex, bool&) { f.Act(n); }; },
     [](TOwnerTree& f) { f.Edit(VK_RETURN); }},
    {"OnCreateEditor_F2", FocusB,
     [](TOwnerTree& f) { f.tree->OnCreateEditor = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex, PNtEditLink&) { f.Act(n); }; },
     [](TOwnerTree& f) { f.Edit(VK_RETURN); }},
    {"OnEdited_Enter", FocusB,
     [](TOwnerTree& f) { f.tree->OnEdited = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex) { f.Act(n); }; },
     [](TOwnerTree& f) { f.Edit(VK_RETURN, QStringLiteral("Pump")); }},
    {"OnEdited_ClickElsewhere", FocusB,
     [](TOwnerTree& f) { f.tree->OnEdited = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex) { f.Act(n); }; },
     [](TOwnerTree& f) {
         f.Edit(0, QStringLiteral("Pump"));
         f.Click(f.Label(f.c));
     }},
    {"OnEdited_QuickClickElsewhere", FocusB,
     [](TOwnerTree& f) { f.tree->OnEdited = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex) { f.Act(n); }; },
     [](TOwnerTree& f) {
         f.Edit(0, QStringLiteral("Pump"));
         keys::QuickClick(f.tree, f.Label(f.c));
     }},
    {"OnEditCancelled_Escape", FocusB,
     [](TOwnerTree& f) { f.tree->OnEditCancelled = [&f](TBaseNodeTree*, TColumnIndex) { f.Act(nullptr); }; },
     [](TOwnerTree& f) { f.Edit(VK_ESCAPE, QStringLiteral("Pump")); }},
    {"OnNodeMoving_Source", Nothing,
     [](TOwnerTree& f) { f.tree->OnNodeMoving = [&f](TBaseNodeTree*, PDataNode n, PDataNode, bool&) { f.Act(n); }; },
     [](TOwnerTree& f) { f.DragBOntoC(ssShift); }},
    {"OnNodeMoving_Target", Nothing,
     [](TOwnerTree& f) { f.tree->OnNodeMoving = [&f](TBaseNodeTree*, PDataNode, PDataNode target, bool&) { f.Act(target); }; },
     [](TOwnerTree& f) { f.DragBOntoC(ssShift); }},
    {"OnNodeMoved_Drop", Nothing, OnNode(&TNodeTreeEvents::OnNodeMoved), [](TOwnerTree& f) { f.DragBOntoC(ssShift); }},
    {"OnNodeCopying_Target", Nothing,
     [](TOwnerTree& f) { f.tree->OnNodeCopying = [&f](TBaseNodeTree*, PDataNode, PDataNode target, bool&) { f.Act(target); }; },
     [](TOwnerTree& f) { f.DragBOntoC(ssCtrl); }},
    {"OnNodeCopying_Copy", Nothing,
     [](TOwnerTree& f) { f.tree->OnNodeCopying = [&f](TBaseNodeTree*, PDataNode n, PDataNode, bool&) { f.Act(n); }; },
     [](TOwnerTree& f) { f.DragBOntoC(ssCtrl); }},
    {"OnNodeCopied_Drop", Nothing, OnNode(&TNodeTreeEvents::OnNodeCopied), [](TOwnerTree& f) { f.DragBOntoC(ssCtrl); }},
    {"OnDragAllowed_Press", Nothing,
     [](TOwnerTree& f) { f.tree->OnDragAllowed = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex, bool&) { f.Act(n); }; },
     [](TOwnerTree& f) { f.Click(f.Label(f.b)); }},
    {"OnScroll_Wheel", FocusA, [](TOwnerTree& f) { f.tree->OnScroll = [&f](TBaseNodeTree*, Integer, Integer) { f.Act(nullptr); }; },
     [](TOwnerTree& f) { TestInput::Wheel(f.tree, -120, f.Label(f.b)); }},
    {"OnKeyAction_Down", FocusA,
     [](TOwnerTree& f) { f.tree->OnKeyAction = [&f](TBaseNodeTree*, Word&, TShiftState&, bool&) { f.Act(nullptr); }; },
     [](TOwnerTree&) { keys::Press(VK_DOWN); }},
    {"OnColumnClick_Click", Nothing,
     [](TOwnerTree& f) { f.tree->OnColumnClick = [&f](TBaseNodeTree*, TColumnIndex, TShiftState) { f.Act(nullptr); }; },
     [](TOwnerTree& f) { f.Click(f.Label(f.b)); }},
    {"OnGetPopupMenu_RightClick", Nothing,
     [](TOwnerTree& f) {
         // Right-clicks a if it has a first child, else b.
         f.tree->OnGetPopupMenu = [&f](TBaseNodeTree*, PDataNode n, TColumnIndex, TPoint, bool&, TPopupMenu*&) { f.Act(n); };
     },
     [](TOwnerTree& f) { keys::Click(f.tree, f.Label(f.a->FirstChild ? f.a : f.b), mbRight); }},
    // Events the tree raises inside a walk that holds its nodes: what the
    // handler deletes goes once the step is over.
    {"OnInitNode_Expand", NewChildOfC, ActOnInit,
     [](TOwnerTree& f) { f.Click(f.Part(f.c, hiOnItemButton)); }},
    {"OnInitNode_QuickExpand", NewChildOfC, ActOnInit,
     [](TOwnerTree& f) { keys::QuickClick(f.tree, f.Part(f.c, hiOnItemButton)); }},
    {"OnInitChildren_Expand",
     [](TOwnerTree& f) {
         // Node 40 is marked as having children without any being added, so expanding it asks
         // OnInitChildren for them. The handler answers 2 before acting.
         PDataNode lazy = f.Add(nullptr, 40, 0);
         f.tree->SetHasChildren(lazy, true);
     },
     [](TOwnerTree& f) {
         f.tree->OnInitChildren = [&f](TBaseNodeTree*, PDataNode n, Cardinal& count) {
             count = 2;
             f.Act(n);
         };
     },
     [](TOwnerTree& f) { f.tree->FullExpand(); }},
    {"OnMeasureItem_Expand",
     MeasuredChildOfC, ActOnMeasure,
     [](TOwnerTree& f) { f.Click(f.Part(f.c, hiOnItemButton)); }},
    {"OnMeasureItem_QuickExpand",
     MeasuredChildOfC, ActOnMeasure,
     [](TOwnerTree& f) { keys::QuickClick(f.tree, f.Part(f.c, hiOnItemButton)); }},
    {"OnGetText_Paint", Nothing,
     [](TOwnerTree& f) {
         // The handler found at hook time is copied into the lambda and called first, so s is
         // filled before Act runs.
         f.tree->OnGetText = [&f, text = f.tree->OnGetText](TBaseNodeTree* t, PDataNode n, TColumnIndex c, TNSTTextType ty, QString& s) {
             text(t, n, c, ty, s);
             f.Act(n);
         };
     },
     [](TOwnerTree& f) {
         // Invalidate marks the tree for painting before GrabControl takes its image, so the grab
         // goes through the rows' text.
         f.tree->Invalidate();
         GrabControl(f.tree);
     }},
    {"OnGetText_Down", FocusA,
     [](TOwnerTree& f) {
         // Same wrapping as OnGetText_Paint, but the text is asked for during the Down key's work.
         f.tree->OnGetText = [&f, text = f.tree->OnGetText](TBaseNodeTree* t, PDataNode n, TColumnIndex c, TNSTTextType ty, QString& s) {
             text(t, n, c, ty, s);
             f.Act(n);
         };
     },
     [](TOwnerTree&) { keys::Press(VK_DOWN); }},
    {"OnPaintText_Paint", Nothing,
     [](TOwnerTree& f) { f.tree->OnPaintText = [&f](TBaseNodeTree*, TCanvas*, PDataNode n, TColumnIndex, TNSTTextType) { f.Act(n); }; },
     [](TOwnerTree& f) {
         f.tree->Invalidate();
         GrabControl(f.tree);
     }},
    {"OnBeforeCellPaint_Paint", Nothing,
     [](TOwnerTree& f) {
         // Acts on each cell's node before it is painted, during the same forced paint.
         f.tree->OnBeforeCellPaint = [&f](TBaseNodeTree*, TCanvas*, PDataNode n, TColumnIndex, TNtCellPaintMode, TRect, TRect&) { f.Act(n); };
     },
     [](TOwnerTree& f) {
         f.tree->Invalidate();
         GrabControl(f.tree);
     }},
    {"OnFreeNode_Delete", Nothing, [](TOwnerTree& f) { f.tree->OnFreeNode = [&f](TBaseNodeTree*, PDataNode n) { f.Act(n); }; },
     [](TOwnerTree& f) { f.tree->DeleteNode(f.b); }},
    // The roads that expand every parent of a node on the way to it.
    {"OnExpanded_TopNode", DeepUnderA, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree& f) { f.tree->SetTopNode(f.deep); }},
    {"OnExpanded_BottomNode", DeepUnderA, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree& f) { f.tree->SetBottomNode(f.deep); }},
    {"OnExpanded_VisiblePath", DeepUnderA, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree& f) { f.tree->SetVisiblePath(f.deep, true); }},
    {"OnExpanded_FullyVisible", DeepUnderA, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree& f) { f.tree->SetFullyVisible(f.deep, true); }},
    {"OnExpanded_IntoView", DeepUnderA, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree& f) { f.tree->ScrollIntoView(f.deep, true); }},
    {"OnExpanded_Focus", DeepUnderA, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree& f) { f.tree->SetFocusedNode(f.deep); }},
    // The walks that expand (or collapse) every node below one, by key: the
    // handler deletes the node just toggled or the parent above it, which
    // the walk started from.
    {"OnExpanded_FullExpandKey", FocusADeepUnderA, OnNode(&TNodeTreeEvents::OnExpanded),
     [](TOwnerTree&) { keys::Press(0xBB, ssCtrl | ssShift); }},
    {"OnExpanded_Multiply", FocusADeepUnderA, OnNode(&TNodeTreeEvents::OnExpanded), [](TOwnerTree&) { keys::Press(VK_MULTIPLY); }},
    {"OnExpanded_MultiplyDeletesParent", FocusADeepUnderA, ActOnParentExpanded, [](TOwnerTree&) { keys::Press(VK_MULTIPLY); }},
    {"OnExpanded_FullExpandKeyDeletesParent", FocusADeepUnderA, ActOnParentExpanded,
     [](TOwnerTree&) { keys::Press(0xBB, ssCtrl | ssShift); }},
    {"OnCollapsed_Divide",
     [](TOwnerTree& f) {
         // deep is added first, so FullExpand opens every node down to it before Divide.
         FocusADeepUnderA(f);
         f.tree->FullExpand();
     },
     OnNode(&TNodeTreeEvents::OnCollapsed), [](TOwnerTree&) { keys::Press(VK_DIVIDE); }},
};

struct TRefreshCase {
    // Points into Rows, which lives for the whole run, so the pointer stays valid for every case.
    const TRefreshRow* Row;
    TRefreshAct Act;
};

// gtest calls PrintTo to show the case's parameter, printing the row's name and the act.
void PrintTo(const TRefreshCase& c, std::ostream* os)
{
    *os << c.Row->Name << (c.Act == actReload ? ", reload" : ", delete its node");
}

// Each case is a fresh TOwnerTree fixture, so SetUp reloads the tree and resets fired, acted and
// deep.
class TOwnerRefreshTest : public TOwnerTree, public ::testing::WithParamInterface<TRefreshCase> {};

} // namespace

TEST_P(TOwnerRefreshTest, TheStepGoesOnOnlyWithNodesThatStillExist)
{
    const TRefreshCase c = GetParam();
    TOwnerTree& f = *this;
    // act is set before Prepare. Prepare runs with no handler hooked, so its own events neither
    // count nor act.
    f.act = c.Act;
    c.Row->Prepare(f);
    // Prepare's work settles before Hook, so the handler sees only the road's raises.
    keys::Turn();
    c.Row->Hook(f);
    c.Row->Road(f);
    // Delivers work the road left queued, so handlers raised late still run before the checks.
    Application->ProcessMessages();
    EXPECT_GE(f.fired, 1) << "the road did not raise the event";
    EXPECT_TRUE(f.acted);
    EXPECT_EQ(TreeFaults(f.tree), "");
    // Each exception message caught during the road fails the case separately.
    for (const std::string& e : f.reported)
        ADD_FAILURE() << "reported: " << e;
    // The tree paints and goes on with the user's keys.
    GrabControl(f.tree);
    // After the act, the tree must still take focus, keys, a mouse move and a second paint without
    // new faults.
    f.tree->SetFocus();
    keys::Press(VK_DOWN);
    keys::Press(VK_UP, ssShift);
    TestInput::MouseMove(f.tree, TPoint(30, 30));
    GrabControl(f.tree);
    EXPECT_EQ(TreeFaults(f.tree), "");
}

namespace {
std::vector<TRefreshCase> AllCases()
{
    // Two cases per row, one for each act. For example, 3 rows would give 6 cases.
    std::vector<TRefreshCase> cases;
    for (const TRefreshRow& row : Rows)
        for (TRefreshAct act : {actReload, actDelete})
            cases.push_back({&row, act});
    return cases;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(EveryEvent, TOwnerRefreshTest, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    // Joins the row's name and the act, for example OnChange_Click_Reload or
    // OnChange_Click_DeleteItsNode.
    return std::string(info.param.Row->Name) + (info.param.Act == actReload ? "_Reload" : "_DeleteItsNode");
});
