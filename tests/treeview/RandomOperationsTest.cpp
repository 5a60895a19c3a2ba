// Random sequences of what a user and the program do to two trees on one
// form: adding, inserting, deleting, moving and copying nodes, copy and
// paste, drags within and between the trees, toggles, edits (with the
// edited node deleted under the editor), clicks with Ctrl and Shift,
// hidden and deleted columns, variable heights, filtering and paints; and
// an owner whose handlers, armed at random, reload the tree, delete the
// event's node or another, add nodes or toggle one inside the tree's own
// events. The seeds start both trees with a few screens of rows; the first
// eighth of them run again on trees with more rows than the position
// cache's worker leaves to the main thread, so that the worker runs beside
// the steps (fewer, as the recount after every step passes over every
// node). The suite as it runs now adds sorts (a comparison, with the
// automatic sorts it brings), handlers on the end of an operation, and rows
// that measure smaller each time they are initialised again, shown at the
// end of the view (so that a walk measuring them shortens the range under
// the offset), and handlers on the measuring and initialising of a row,
// which the tree raises inside its walks; the suites as they stood before
// run the sequences that once failed in them. After every step (and the event loop's turn, in the suite
// of now) each tree is recounted (links, indexes, counts, heights, visible
// rows, range, the offset inside it, the selection array against the
// flags); a failing seed prints the shortest sequence that fails. Freed
// nodes are the class of fault hunted here, so the sanitizer runs take many
// more seeds.

#include <QMimeData>
#include <algorithm>

#include "RandomOps.h"
#include "RunFor.h"
#include "TreeFixture.h"
#include "platform/DragDrop.h"
#include "platform/Streams.h"
#include "treeview/NodeTreesEditLink.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/transfer/NodeTreeDataObject.h"

namespace {

// A node's record: its name and what its measured height comes from.
struct TRec {
    Integer Id;
    Integer Tall;
};

// The events an owner's handler may be armed on.
enum TOwnerEvent {
    oeChange, oeStructureChange, oeChecked, oeChecking, oeExpanding, oeExpanded, oeCollapsing, oeCollapsed, oeFocusChanging, oeFocusChanged,
    oeAddToSelection, oeRemoveFromSelection, oeHotChange, oeNodeClick, oeNodeDblClick, oeNewText, oeEditing, oeEdited, oeNodeMoving,
    oeNodeMoved, oeNodeCopying, oeNodeCopied, oeScroll, oeEndOperation, oeMeasureItem, oeInitNode, oeCount
};
// The events of the suite as it stood before (all but the last).
constexpr int EarlierEvents = oeEndOperation;
// What the armed handler does.
enum TOwnerAction { oaReload, oaDeleteItsNode, oaDeleteAnother, oaAdd, oaToggle, oaMove, oaSort, oaHide, oaCount };
// The actions of the suite before handlers moved, sorted and hid nodes.
constexpr int EarlierActions = oaMove;

// Rows each tree starts with and is reloaded to: a few screens, or past the
// 2000 shown rows above which the worker builds the position cache.
constexpr Integer ScreensOfRows = 60;
constexpr Integer PastWorkerThreshold = 2050;

struct TTwoTrees {
    TTwoTrees(Integer Rows, bool Now, bool WalkEvents, bool OwnerMoves)
        : loadedRows(Rows), now(Now), walkEvents(WalkEvents), ownerMoves(OwnerMoves)
    {
        Application->OnException = [this](TObject*, const std::exception& e) { shown.push_back(e.what()); };
        DragSeam::Clear();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 520, 300);
        // Left: three columns, variable heights, multiple selection.
        // Right: no columns, fixed heights, single selection.
        for (int i = 0; i < 2; ++i) {
            auto* t = new TNodeStringTree(form.get());
            t->SetParent(form.get());
            t->SetBounds(10 + 250 * i, 10, 240, 260);
            t->SetNodeDataSize(sizeof(TRec));
            t->SetClipboardFormats({TreeDataFormat});
            TCustomNodeTreeOptions* o = t->TreeOptions();
            o->SetPaintOptions(o->PaintOptions() | toShowDropmark | toShowHorzGridLines | toShowVertGridLines);
            o->SetMiscOptions(o->MiscOptions() | toEditable | toCheckSupport);
            o->SetAutoOptions(o->AutoOptions() | toAutoTristateTracking);
            t->SetIncrementalSearch(isAll);
            t->OnInitNode = [](TBaseNodeTree*, PDataNode, PDataNode n, TDataNodeInitStates&) { n->CheckType = ctTriStateCheckBox; };
            t->OnIncrementalSearch = [](TBaseNodeTree* s, PDataNode n, const QString& text, Integer& result) {
                result = QStringLiteral("n%1").arg(s->GetNodeData<TRec>(n)->Id).startsWith(text, Qt::CaseInsensitive) ? 0 : 1;
            };
            if (i == 0) {
                o->SetSelectionOptions(o->SelectionOptions() | toMultiSelect);
                o->SetMiscOptions(o->MiscOptions() | toVariableNodeHeight);
                for (const char* name : {"Name", "Value", "Unit"}) {
                    TNodeTreeColumn* c = t->Header()->Columns()->Add();
                    c->SetText(QLatin1String(name));
                    c->SetWidth(80);
                }
                t->Header()->SetOptions(t->Header()->Options() | hoVisible);
            }
            t->OnMeasureItem = [](TBaseNodeTree* s, TCanvas*, PDataNode n, Integer& h) { h = 14 + 5 * (s->GetNodeData<TRec>(n)->Tall % 4); };
            if (now) {
                // A row initialised again measures smaller, down to the least height.
                t->OnInitNode = [](TBaseNodeTree* s, PDataNode, PDataNode n, TDataNodeInitStates& states) {
                    n->CheckType = ctTriStateCheckBox;
                    if (states & ivsReInit) {
                        TRec* rec = s->GetNodeData<TRec>(n);
                        rec->Tall = rec->Tall % 4 > 0 ? rec->Tall - 1 : rec->Tall;
                    }
                };
                t->OnCompareNodes = [](TBaseNodeTree* s, PDataNode a, PDataNode b, TColumnIndex, Integer& result) {
                    result = s->GetNodeData<TRec>(a)->Id % 5 - s->GetNodeData<TRec>(b)->Id % 5;
                };
            }
            t->OnGetText = [](TBaseNodeTree* s, PDataNode n, TColumnIndex column, TNSTTextType, QString& text) {
                text = QStringLiteral("N%1.%2").arg(s->GetNodeData<TRec>(n)->Id).arg(column);
            };
            t->OnNewText = [this](TBaseNodeTree* s, PDataNode n, TColumnIndex, const QString& text) {
                s->GetNodeData<TRec>(n)->Tall = Integer(text.size());
                React(s, oeNewText, n);
            };
            t->OnSaveNode = [](TBaseNodeTree* s, PDataNode n, TStream* stream) { stream->WriteBuffer(s->GetNodeData<TRec>(n), sizeof(TRec)); };
            t->OnLoadNode = [](TBaseNodeTree* s, PDataNode n, TStream* stream) { stream->ReadBuffer(s->GetNodeData<TRec>(n), sizeof(TRec)); };
            t->OnDragAllowed = [](TBaseNodeTree*, PDataNode, TColumnIndex, bool& allowed) { allowed = true; };
            t->OnDragOver = [](TBaseNodeTree*, TObject*, TShiftState, TDragState, TPoint, TDropMode, Integer&, bool& accept) { accept = true; };
            t->OnDragDrop = [](TBaseNodeTree* s, TObject*, const QMimeData* data, const TFormatArray&, TShiftState, TPoint, Integer& effect,
                               TDropMode mode) {
                const TNtNodeAttachMode attach = mode == dmAbove ? amInsertBefore : mode == dmBelow ? amInsertAfter : amAddChildLast;
                s->ProcessDrop(data, s->DropTargetNode(), effect, attach);
            };
            HookOwner(t);
            tree[i] = t;
            Load(t);
        }
        form->Show();
        Application->ProcessMessages();
    }

    // The owner's handlers: each asks React, which acts only while a
    // handler is armed on that event of that tree.
    void HookOwner(TNodeStringTree* t)
    {
        t->OnChange = [this](TBaseNodeTree* s, PDataNode n) { React(s, oeChange, n); };
        t->OnStructureChange = [this](TBaseNodeTree* s, PDataNode n, TChangeReason) { React(s, oeStructureChange, n); };
        t->OnChecked = [this](TBaseNodeTree* s, PDataNode n) { React(s, oeChecked, n); };
        t->OnChecking = [this](TBaseNodeTree* s, PDataNode n, TCheckState&, bool&) { React(s, oeChecking, n); };
        t->OnExpanding = [this](TBaseNodeTree* s, PDataNode n, bool&) { React(s, oeExpanding, n); };
        t->OnExpanded = [this](TBaseNodeTree* s, PDataNode n) { React(s, oeExpanded, n); };
        t->OnCollapsing = [this](TBaseNodeTree* s, PDataNode n, bool&) { React(s, oeCollapsing, n); };
        t->OnCollapsed = [this](TBaseNodeTree* s, PDataNode n) { React(s, oeCollapsed, n); };
        t->OnFocusChanging = [this](TBaseNodeTree* s, PDataNode, PDataNode n, TColumnIndex, TColumnIndex, bool&) { React(s, oeFocusChanging, n); };
        t->OnFocusChanged = [this](TBaseNodeTree* s, PDataNode n, TColumnIndex) { React(s, oeFocusChanged, n); };
        t->OnAddToSelection = [this](TBaseNodeTree* s, PDataNode n) { React(s, oeAddToSelection, n); };
        t->OnRemoveFromSelection = [this](TBaseNodeTree* s, PDataNode n) { React(s, oeRemoveFromSelection, n); };
        t->OnHotChange = [this](TBaseNodeTree* s, PDataNode, PDataNode n) { React(s, oeHotChange, n); };
        t->OnNodeClick = [this](TBaseNodeTree* s, const THitInfo& hit) { React(s, oeNodeClick, hit.HitNode); };
        t->OnNodeDblClick = [this](TBaseNodeTree* s, const THitInfo& hit) { React(s, oeNodeDblClick, hit.HitNode); };
        t->OnEditing = [this](TBaseNodeTree* s, PDataNode n, TColumnIndex, bool&) { React(s, oeEditing, n); };
        t->OnEdited = [this](TBaseNodeTree* s, PDataNode n, TColumnIndex) { React(s, oeEdited, n); };
        t->OnNodeMoving = [this](TBaseNodeTree* s, PDataNode n, PDataNode target, bool&) { React(s, oeNodeMoving, (n->Index & 1) ? target : n); };
        t->OnNodeMoved = [this](TBaseNodeTree* s, PDataNode n) { React(s, oeNodeMoved, n); };
        t->OnNodeCopying = [this](TBaseNodeTree* s, PDataNode n, PDataNode target, bool&) { React(s, oeNodeCopying, (n->Index & 1) ? target : n); };
        t->OnNodeCopied = [this](TBaseNodeTree* s, PDataNode n) { React(s, oeNodeCopied, n); };
        t->OnScroll = [this](TBaseNodeTree* s, Integer, Integer) { React(s, oeScroll, nullptr); };
        t->OnEndOperation = [this](TBaseNodeTree* s, TNtOperationKind) { React(s, oeEndOperation, nullptr); };
        // Raised inside the tree's walks, on the row the walk holds.
        t->OnMeasureItem = [this, measure = t->OnMeasureItem](TBaseNodeTree* s, TCanvas* c, PDataNode n, Integer& h) {
            measure(s, c, n, h);
            React(s, oeMeasureItem, n);
        };
        if (t->OnInitNode)
            t->OnInitNode = [this, init = t->OnInitNode](TBaseNodeTree* s, PDataNode p, PDataNode n, TDataNodeInitStates& states) {
                init(s, p, n, states);
                React(s, oeInitNode, n);
            };
    }

    // Arms a handler of tree t (or none) on one event, for a few actions.
    struct TArmed {
        TBaseNodeTree* Tree = nullptr;
        TOwnerEvent Event = oeCount;
        TOwnerAction Action = oaCount;
        int Left = 0;  // actions left
        uint32_t Arg = 0;
    };
    void React(TBaseNodeTree* t, TOwnerEvent event, PDataNode node)
    {
        if (armed.Tree != t || armed.Event != event || armed.Left <= 0)
            return;
        --armed.Left;
        const uint32_t arg = armed.Arg = armed.Arg * 1103515245u + 12345u;
        switch (armed.Action) {
        case oaReload:
            t->Clear();
            Load(t, Integer(arg % 3) == 0 ? 20 : loadedRows);
            break;
        case oaDeleteItsNode:
            // A move's or copy's target may stand in the other tree.
            if (node && node != TBaseNodeTree::TreeFromNode(node)->RootNode())
                TBaseNodeTree::TreeFromNode(node)->DeleteNode(node);
            break;
        case oaDeleteAnother:
            if (PDataNode n = Pick(t, arg >> 4))
                t->DeleteNode(n);
            break;
        case oaAdd: Add(t, (arg & 16) ? Pick(t, arg >> 5) : nullptr, arg); break;
        case oaToggle:
            if (PDataNode n = Pick(t, arg >> 4))
                t->ToggleNode(n);
            break;
        case oaMove: {
            PDataNode source = Pick(t, arg >> 4);
            PDataNode target = Pick(t, arg >> 12);
            // A move into its own subtree is refused with an error: not
            // the road looked at here.
            if (source && target && target != source && !t->HasAsParent(target, source))
                t->MoveTo(source, target, TNtNodeAttachMode(1 + (arg >> 20) % 4), false);
            break;
        }
        case oaSort:
            if (PDataNode n = Pick(t, arg >> 4))
                t->Sort(n->ChildCount > 0 ? n : nullptr, NoColumn, (arg >> 3) & 1 ? sdDescending : sdAscending);
            break;
        case oaHide:
            if (PDataNode n = Pick(t, arg >> 4)) {
                if (arg & 8)
                    t->SetFiltered(n, !(n->States & vsFiltered));
                else
                    t->SetVisible(n, !(n->States & vsVisible));
            }
            break;
        case oaCount: break;
        }
    }

    // Rows top-level nodes, in one update as a program fills its list.
    void Load(TBaseNodeTree* t) { Load(t, loadedRows); }
    void Load(TBaseNodeTree* t, Integer Rows)
    {
        t->BeginUpdate();
        for (Integer i = 0; i < Rows; ++i)
            Add(t, nullptr, uint32_t(i * 7919));
        t->EndUpdate();
    }
    ~TTwoTrees()
    {
        form.reset();
        Application->ProcessMessages();
        Application->OnException = nullptr;
        DragSeam::Clear();
    }

    // A node added under parent (when it is still in the tree), or none
    // when the owner's handler deleted it as it was added.
    PDataNode Add(TBaseNodeTree* t, PDataNode parent, uint32_t arg)
    {
        PDataNode n = t->AddChild(parent != nullptr && InTree(t, parent) ? parent : nullptr);
        // Filled after AddChild, as the program does: the first measure
        // saw a blank record.
        if (n != nullptr)
            *t->GetNodeData<TRec>(n) = TRec{nextId++, Integer(arg % 7)};
        return n;
    }
    static std::vector<PDataNode> Nodes(TBaseNodeTree* t)
    {
        std::vector<PDataNode> all;
        for (PDataNode n = t->GetFirstNoInit(); n; n = t->GetNextNoInit(n))
            all.push_back(n);
        return all;
    }
    static std::vector<PDataNode> Shown(TBaseNodeTree* t)
    {
        std::vector<PDataNode> rows;
        for (PDataNode n = t->GetFirstVisible(); n; n = t->GetNextVisible(n))
            rows.push_back(n);
        return rows;
    }
    static bool InTree(TBaseNodeTree* t, PDataNode n)
    {
        for (PDataNode run = t->GetFirstNoInit(); run; run = t->GetNextNoInit(run))
            if (run == n)
                return true;
        return false;
    }
    // A node of t picked by arg, or none (the root) for an empty tree.
    static PDataNode Pick(TBaseNodeTree* t, uint32_t arg)
    {
        const std::vector<PDataNode> all = Nodes(t);
        return all.empty() ? nullptr : all[arg % all.size()];
    }
    // A point on a shown node's text, in the main column.
    static TPoint OnLabel(TBaseNodeTree* t, PDataNode n)
    {
        const TRect r = t->GetDisplayRect(n, t->Header()->MainColumn(), true);
        return TPoint(std::min(r.Left + 4, t->ClientWidth() - 2), (r.Top + r.Bottom) / 2);
    }

    const Integer loadedRows;
    // The suite as it runs now, or as it stood before; and whether the owner's
    // handlers are armed on the events raised inside walks too.
    const bool now;
    const bool walkEvents;
    // Whether they move, sort and hide nodes too.
    const bool ownerMoves;
    std::unique_ptr<TForm> form;
    TNodeStringTree* tree[2] = {};
    Integer nextId = 1;
    std::vector<std::string> shown;  // exceptions the application reported
    TArmed armed;
};

enum TOp {
    opAdd, opAddGroup, opInsert, opDelete, opChildCount, opMove, opCopy, opCopyPaste, opDrag, opToggle,
    opEdit, opClick, opColumns, opHeights, opVisible, opPaint, opUpdate, opSelect, opFilter, opOwner, opKeys, opWorker,
    // The suite as it runs now.
    opShrink, opSort, opCount
};
constexpr int EarlierOps = opShrink;

void Structural(TTwoTrees& s, TBaseNodeTree* t, uint32_t arg);

void Apply(TTwoTrees& s, const randomops::Step& step)
{
    const uint32_t arg = step.Arg;
    TBaseNodeTree* t = s.tree[arg & 1];
    TBaseNodeTree* other = s.tree[(arg >> 1) & 1];
    const uint32_t a = arg >> 2;
    switch (TOp(step.Op)) {
    case opAdd: s.Add(t, a % 3 == 0 ? nullptr : s.Pick(t, a), a); break;
    case opAddGroup: {
        const bool batched = a & 1;
        if (batched)
            t->BeginUpdate();
        PDataNode top = s.Add(t, (a & 2) ? s.Pick(t, a >> 2) : nullptr, a);
        PDataNode mid = s.Add(t, top, a >> 3);
        s.Add(t, mid, a >> 4);
        s.Add(t, top, a >> 5);
        if (batched)
            t->EndUpdate();
        break;
    }
    case opInsert:
        if (PDataNode n = t->InsertNode(s.Pick(t, a), TNtNodeAttachMode(1 + (a >> 8) % 4)))
            *t->GetNodeData<TRec>(n) = TRec{s.nextId++, Integer(a % 5)};
        break;
    case opDelete:
        if (a % 23 == 0)
            t->Clear();
        else if (PDataNode n = s.Pick(t, a))
            t->DeleteNode(n);
        break;
    case opChildCount:
        if (PDataNode n = s.Pick(t, a)) {
            const Cardinal now = n->ChildCount;
            t->SetChildCount(n, (a >> 8) % 3 == 0 ? now + 1 : now > 0 ? now - 1 : 0);
        }
        break;
    case opMove:
    case opCopy: {
        PDataNode source = s.Pick(t, a);
        PDataNode target = s.Pick(other, a >> 8);
        if (!source || !target)
            break;
        const TNtNodeAttachMode mode = TNtNodeAttachMode(1 + (a >> 16) % 4);
        if (step.Op == opMove) {
            if (other == t && (target == source || t->HasAsParent(target, source)))
                break;  // refused with an error: not the road looked at here
            t->MoveTo(source, target, mode, false);
        } else {
            t->CopyTo(source, target, mode, false);
        }
        break;
    }
    case opCopyPaste: {
        // Picked after the selection's events: the owner may have reloaded.
        t->ClearSelection();
        PDataNode source = s.Pick(t, a);
        if (!source)
            break;
        t->SetSelected(source, true);
        t->Perform(WM_COPY);
        if (PDataNode at = s.Pick(other, a >> 8))
            other->SetFocusedNode(at);
        other->Perform(WM_PASTE);
        break;
    }
    case opDrag: {
        const std::vector<PDataNode> rows = TTwoTrees::Shown(t);
        if (rows.empty())
            break;
        PDataNode dragged = rows[a % rows.size()];
        const std::vector<PDataNode> targets = TTwoTrees::Shown(other);
        TPoint at(other->ClientWidth() / 2, other->ClientHeight() - 4);  // below every row: nowhere
        if (!targets.empty() && (a >> 8) % 4 != 0) {
            PDataNode onto = targets[(a >> 10) % targets.size()];
            const TRect r = other->GetDisplayRect(onto, NoColumn, false);
            const Integer dy[3] = {1, r.Height() / 2, r.Height() - 2};
            at = TPoint(TTwoTrees::OnLabel(other, onto).X, r.Top + dy[(a >> 12) % 3]);
        }
        const TShiftState keys[3] = {TShiftState(), TShiftState(ssShift), TShiftState(ssCtrl)};
        const TShiftState shift = keys[(a >> 14) % 3];
        DragSeam::QueueDrag([other, at, shift](QMimeData* data, Integer allowed) {
            TestInput::RoutedDragEffect(other, TestInput::rdEnter, at, data, allowed, shift);
            TestInput::RoutedDragEffect(other, TestInput::rdMove, at, data, allowed, shift);
            return TestInput::RoutedDragEffect(other, TestInput::rdDrop, at, data, allowed, shift);
        });
        const TPoint p = TTwoTrees::OnLabel(t, dragged);
        TestInput::MouseDown(t, mbLeft, p);
        TestInput::MouseMove(t, TPoint(p.X + 20, p.Y + 3));
        TestInput::MouseUp(t, mbLeft, TPoint(p.X + 20, p.Y + 3));
        DragSeam::Clear();
        break;
    }
    case opToggle:
        if (a % 5 == 0)
            (a & 32) ? t->FullExpand() : t->FullCollapse();
        else if (PDataNode n = s.Pick(t, a))
            t->ToggleNode(n);
        break;
    case opEdit: {
        const std::vector<PDataNode> rows = TTwoTrees::Shown(t);
        if (rows.empty())
            break;
        PDataNode node = rows[a % rows.size()];
        t->SetFocus();
        // The focus's own events may have reloaded the tree.
        if (!TTwoTrees::InTree(t, node))
            break;
        if (!t->EditNode(node, t->Header()->MainColumn()))
            break;
        auto* link = dynamic_cast<TStringEditLink*>(t->EditLink());
        if (link == nullptr || link->Edit() == nullptr)
            break;
        TestInput::TypeText(link->Edit(), QStringLiteral("Abc").left(1 + (a >> 8) % 3));
        // The owner's handlers may have deleted the node meanwhile.
        if (!TTwoTrees::InTree(t, node))
            node = nullptr;
        switch ((a >> 10) % 4) {
        case 1:
            if (node)
                t->DeleteNode(node);
            break;
        case 2:
            if (node) {
                t->BeginUpdate();
                t->DeleteNode(node->Parent != t->RootNode() ? node->Parent : node);
                t->EndUpdate();
            }
            break;
        case 3: Structural(s, t, a >> 12); break;  // anything else meanwhile
        default: break;
        }
        // The user's next key goes to whatever has the focus now.
        const Word key = (a >> 14) & 1 ? VK_TAB : VK_RETURN;
        if (TWinControl* focused = s.form->ActiveControl()) {
            TestInput::KeyDown(focused, key);
            TestInput::KeyUp(focused, key);
        }
        break;
    }
    case opClick: {
        const std::vector<PDataNode> rows = TTwoTrees::Shown(t);
        if (rows.empty())
            break;
        const TShiftState keys[3] = {TShiftState(), TShiftState(ssCtrl), TShiftState(ssShift)};
        const TPoint p = TTwoTrees::OnLabel(t, rows[a % rows.size()]);
        const TShiftState shift = keys[(a >> 8) % 3];
        TestInput::MouseDown(t, mbLeft, p, shift);
        Application->ProcessMessages();
        TestInput::MouseUp(t, mbLeft, p, shift);
        Application->ProcessMessages();
        break;
    }
    case opColumns: {
        TNodeTreeColumns* columns = t->Header()->Columns();
        const Integer count = columns->Count();
        const uint32_t what = a % 4;
        if (count == 0 || what == 3) {
            if (count < 4) {
                TNodeTreeColumn* c = columns->Add();
                c->SetText(QStringLiteral("More"));
                c->SetWidth(60 + Integer(a % 40));
            }
        } else if (what == 2) {
            delete columns->Items(TColumnIndex((a >> 4) % Cardinal(count)));
        } else {
            TNodeTreeColumn* c = columns->Items(TColumnIndex((a >> 4) % Cardinal(count)));
            c->SetOptions(c->Options() ^ coVisible);
        }
        break;
    }
    case opHeights:
        if (PDataNode n = s.Pick(t, a)) {
            if (t->TreeOptions()->MiscOptions() & toVariableNodeHeight) {
                t->GetNodeData<TRec>(n)->Tall = Integer(a >> 8);
                t->ReinitNode(n, (a >> 12) & 1);
            } else {
                t->SetNodeHeight(n, 10 + (a >> 8) % 20);
            }
        }
        break;
    case opVisible:
        if (PDataNode n = s.Pick(t, a))
            t->SetVisible(n, !(n->States & vsVisible));
        break;
    case opPaint:
        t->SetOffsetY(-Integer((a >> 4) % std::max<Cardinal>(1, t->RangeY())));
        GrabControl(t);
        GrabControl(other);
        break;
    case opUpdate:
        t->BeginUpdate();
        for (uint32_t i = 0; i < 3; ++i)
            Structural(s, t, a >> (4 * i));
        t->EndUpdate();
        break;
    case opSelect:
        switch (a % 4) {
        case 0: t->SelectAll(false); break;
        case 1: t->ClearSelection(); break;
        default:
            if (PDataNode n = s.Pick(t, a >> 2))
                t->SetSelected(n, !t->Selected(n));
            break;
        }
        break;
    case opFilter:
        if (a % 7 == 0) {
            TCustomNodeTreeOptions* o = t->TreeOptions();
            o->SetPaintOptions(o->PaintOptions() ^ toShowFilteredNodes);
        } else if (PDataNode n = s.Pick(t, a >> 3)) {
            t->SetFiltered(n, !(n->States & vsFiltered));
        }
        break;
    case opOwner: {
        // Arms a handler on one event of tree t, or disarms it (past the events).
        const int events = !s.now ? EarlierEvents : s.walkEvents ? int(oeCount) : int(oeMeasureItem);
        const int event = int(a % uint32_t(events + 2));
        const uint32_t actions = s.ownerMoves ? oaCount : EarlierActions;
        s.armed = {t, event < events ? TOwnerEvent(event) : oeCount, TOwnerAction((a >> 5) % actions), 1 + int((a >> 8) % 3), a >> 10};
        break;
    }
    case opKeys: {
        // What a user types on the tree: arrows with Shift, Space on a check
        // box, + and -, F2 and Enter, a letter of the incremental search.
        const Word keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_SPACE, 0xBB, 0xBD, VK_F2, VK_NEXT, 'N'};
        const Word key = keys[a % 10];
        const TShiftState shift = (a & 1024) ? TShiftState(ssShift) : TShiftState();
        t->SetFocus();
        const QString text = key == VK_SPACE ? QStringLiteral(" ") : key == 'N' ? QStringLiteral("n") : QString();
        TestInput::KeyDown(t, key, shift, text);
        Application->ProcessMessages();
        if (TWinControl* focused = s.form->ActiveControl())
            TestInput::KeyUp(focused, key, shift);
        if (t->IsEditing()) {
            if (TWinControl* focused = s.form->ActiveControl())
                TestInput::PressKey(focused, VK_RETURN);
        }
        break;
    }
    case opWorker:
        // Time for the worker: the main thread answers its calls.
        for (uint32_t i = 0; i < 1 + a % 4; ++i)
            Application->ProcessMessages();
        break;
    case opShrink: {
        // The view at the end, and the rows there (with their children)
        // initialised again: they measure smaller when a walk next meets them.
        t->SetOffsetY(-Integer(t->RangeY()));
        const std::vector<PDataNode> rows = TTwoTrees::Shown(t);
        const std::size_t from = rows.size() > 12 ? rows.size() - 12 + a % 6 : 0;
        for (std::size_t i = from; i < rows.size(); ++i)
            if (TTwoTrees::InTree(t, rows[i]))
                t->ReinitNode(rows[i], (a >> 4) & 1);
        break;
    }
    case opSort:
        switch (a % 4) {
        case 0: t->SortTree(t->Header()->Columns()->Count() > 0 ? 0 : NoColumn, (a >> 2) & 1 ? sdDescending : sdAscending); break;
        case 1:
            if (PDataNode n = s.Pick(t, a >> 2))
                t->Sort(n->ChildCount > 0 ? n : nullptr, NoColumn, (a >> 3) & 1 ? sdDescending : sdAscending);
            break;
        case 2: {
            // A click on a header cell that sorts by its column.
            TNtHeader* header = t->Header();
            if (header->Columns()->Count() > 0 && header->WindowControl()) {
                header->SetOptions(header->Options() | hoHeaderClickAutoSort);
                const TNodeTreeColumn* c = header->Columns()->Items(TColumnIndex((a >> 2) % Cardinal(header->Columns()->Count())));
                if (c->Options() & coVisible) {
                    const TPoint p(c->Left() + c->Width() / 2, header->Height() / 2);
                    TestInput::MouseDown(header->WindowControl(), mbLeft, p);
                    TestInput::MouseUp(header->WindowControl(), mbLeft, p);
                }
            }
            break;
        }
        default: (a >> 2) & 1 ? t->FullExpand() : t->FullCollapse(); break;
        }
        break;
    case opCount: break;
    }
}

// A change the program makes between a user's steps.
void Structural(TTwoTrees& s, TBaseNodeTree* t, uint32_t arg)
{
    PDataNode n = s.Pick(t, arg >> 2);
    switch (arg % 4) {
    case 0: s.Add(t, n, arg); break;
    case 1:
        if (n)
            t->DeleteNode(n);
        break;
    case 2:
        if (n)
            t->ToggleNode(n);
        break;
    default:
        if (n)
            t->SetSelected(n, !t->Selected(n));
        break;
    }
}

std::string Check(TTwoTrees& s)
{
    std::string faults;
    // The event loop turns between the user's steps: what a step left to
    // settle (a view its walks measured smaller) is settled then.
    if (s.now)
        for (int turn = 0; turn < 4; ++turn)
            Application->ProcessMessages();
    for (int i = 0; i < 2; ++i) {
        TNodeStringTree* t = s.tree[i];
        std::string f = TreeFaults(t);
        // The worker's walk measures the rows of a large tree on its own
        // time: the offset follows once it has done, which a step does not wait for.
        const bool workerWalks = t->VisibleCount() > 2000 && !t->HasTreeState(tsUseCache);
        if (s.now && t->UpdateCount() == 0 && !workerWalks) {
            const Integer lowest = std::min<Integer>(0, t->ClientHeight() - Integer(t->RangeY()));
            if (t->OffsetY() < lowest || t->OffsetY() > 0)
                f += "offset " + std::to_string(t->OffsetY()) + " outside " + std::to_string(lowest) + " .. 0\n";
        }
        if (!f.empty())
            faults += std::string(i ? "right" : "left") + " tree:\n" + f;
        // An edit works on a node of its tree.
        if (auto* link = dynamic_cast<TStringEditLink*>(t->EditLink())) {
            const std::vector<PDataNode> all = TTwoTrees::Nodes(t);
            if (std::find(all.begin(), all.end(), link->Node()) == all.end())
                faults += "an edit of a node not in its tree\n";
        }
    }
    for (const std::string& e : s.shown)
        faults += "reported: " + e + "\n";
    return faults;
}

// The suite as it runs now (Now), or as it stood before: its operations,
// events and handlers, so that a sequence found then replays as it was.
randomops::Suite<TTwoTrees> TwoTreeSuite(Integer Rows, bool Now = true, bool WalkEvents = true, bool OwnerMoves = true)
{
    randomops::Suite<TTwoTrees> suite;
    suite.OpNames = {"add", "add-group", "insert", "delete", "child-count", "move", "copy", "copy-paste", "drag", "toggle", "edit",
                     "click", "columns", "heights", "visible", "paint", "update", "select", "filter", "owner", "keys", "worker"};
    if (Now)
        suite.OpNames.insert(suite.OpNames.end(), {"shrink", "sort"});
    suite.Make = [Rows, Now, WalkEvents, OwnerMoves] { return std::make_unique<TTwoTrees>(Rows, Now, WalkEvents, OwnerMoves); };
    suite.Apply = Apply;
    suite.Check = Check;
    return suite;
}

} // namespace

TEST(TreeRandomOperations, EveryStepLeavesBothTreesWhole)
{
    const int seeds = randomops::SeedCount(20);
    const std::string fault = randomops::Run(TwoTreeSuite(ScreensOfRows), 1, seeds, 400);
    EXPECT_TRUE(fault.empty()) << fault;
    // The first eighth of the sequences again, on trees the worker caches.
    const std::string cached = randomops::Run(TwoTreeSuite(PastWorkerThreshold), 1, std::max(1, seeds / 8), 400);
    EXPECT_TRUE(cached.empty()) << "trees past the worker's threshold, " << cached;
}

// Sequences that once failed, replayed as they were found in the suite as
// it stood then: a toggle whose scrolling raised an owner's handler that
// freed the toggled node (802); an edit asked for a node the focus's own
// events had freed (6746); a toggle whose measuring of the rows above
// raised OnScroll, whose handler added a child before the toggle counted
// it in (21548); a walk measuring rows that raised OnScroll, whose handler
// reloaded the tree under it (21735). And in the suite with sorts, before
// the handlers on events raised inside walks, on trees the worker caches:
// the worker's walk measured a row smaller and took
// its cache into use before the view was settled to the shorter range, so
// that the event loop's turn could end with the offset below it (28275; it
// depends on when the worker runs, and fails only now and then without that).
// And with the handlers on events raised inside walks, before they moved,
// sorted and hid nodes too: an owner that reloads
// while an append measures its new rows began and ended its update inside
// the count the append raised, which left the scroll bars held after it and
// the offset below the shorter range (327, 877, 1056, 1883). And with
// handlers that move, sort and hide nodes too: a sort asked for while a full
// expansion measured a parent's children, which counted them in the order
// the sort changed under it (641); a move whose own moving event had a
// handler move its target inside the moved node, which ended in the error
// of a move into itself, one the owner never asked for (5870); a node
// filtered by a handler of its own measuring, whose height the measure then
// put into the totals once more as the filter went (15187); rows hidden by
// a handler while a full expansion measured their parent's children, which
// it had counted already (27504).
TEST(TreeRandomOperations, SequencesThatOnceFailedHold)
{
    const randomops::Suite<TTwoTrees> suite = TwoTreeSuite(ScreensOfRows, false);
    for (uint32_t seed : {802u, 6746u, 21548u, 21735u}) {
        const auto steps = randomops::Steps(seed, int(suite.OpNames.size()), 400);
        EXPECT_EQ(randomops::Replay(suite, steps, nullptr, false), "") << seed;
    }
    const randomops::Suite<TTwoTrees> walks = TwoTreeSuite(ScreensOfRows, true, true, false);
    for (uint32_t seed : {327u, 877u, 1056u, 1883u}) {
        const auto steps = randomops::Steps(seed, int(walks.OpNames.size()), 400);
        EXPECT_EQ(randomops::Replay(walks, steps, nullptr, false), "") << seed;
    }
    const randomops::Suite<TTwoTrees> moves = TwoTreeSuite(ScreensOfRows);
    for (uint32_t seed : {641u, 5870u, 15187u, 16941u, 27504u}) {
        const auto steps = randomops::Steps(seed, int(moves.OpNames.size()), 400);
        EXPECT_EQ(randomops::Replay(moves, steps, nullptr, false), "") << seed;
    }
    const randomops::Suite<TTwoTrees> cached = TwoTreeSuite(PastWorkerThreshold, true, false, false);
    for (uint32_t seed : {28275u}) {
        const auto steps = randomops::Steps(seed, int(cached.OpNames.size()), 400);
        EXPECT_EQ(randomops::Replay(cached, steps, nullptr, false), "") << seed;
    }
}

