// Random sequences of what a user and the program do to two trees on one
// form: adding, inserting, deleting, moving and copying nodes, copy and
// paste, drags within and between the trees, toggles, edits (with the
// edited node deleted under the editor), clicks with Ctrl and Shift,
// hidden and deleted columns, variable heights and paints. After every
// step each tree is recounted (links, indexes, counts, heights, visible
// rows, range, the selection array against the flags); a failing seed
// prints the shortest sequence that fails. Freed nodes are the class of
// fault hunted here, so the sanitizer run takes many more seeds.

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

struct TTwoTrees {
    TTwoTrees()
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
            o->SetMiscOptions(o->MiscOptions() | toEditable);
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
            t->OnGetText = [](TBaseNodeTree* s, PDataNode n, TColumnIndex column, TNSTTextType, QString& text) {
                text = QStringLiteral("N%1.%2").arg(s->GetNodeData<TRec>(n)->Id).arg(column);
            };
            t->OnNewText = [](TBaseNodeTree* s, PDataNode n, TColumnIndex, const QString& text) { s->GetNodeData<TRec>(n)->Tall = Integer(text.size()); };
            t->OnSaveNode = [](TBaseNodeTree* s, PDataNode n, TStream* stream) { stream->WriteBuffer(s->GetNodeData<TRec>(n), sizeof(TRec)); };
            t->OnLoadNode = [](TBaseNodeTree* s, PDataNode n, TStream* stream) { stream->ReadBuffer(s->GetNodeData<TRec>(n), sizeof(TRec)); };
            t->OnDragAllowed = [](TBaseNodeTree*, PDataNode, TColumnIndex, bool& allowed) { allowed = true; };
            t->OnDragOver = [](TBaseNodeTree*, TObject*, TShiftState, TDragState, TPoint, TDropMode, Integer&, bool& accept) { accept = true; };
            t->OnDragDrop = [](TBaseNodeTree* s, TObject*, const QMimeData* data, const TFormatArray&, TShiftState, TPoint, Integer& effect,
                               TDropMode mode) {
                const TNtNodeAttachMode attach = mode == dmAbove ? amInsertBefore : mode == dmBelow ? amInsertAfter : amAddChildLast;
                s->ProcessDrop(data, s->DropTargetNode(), effect, attach);
            };
            tree[i] = t;
        }
        form->Show();
        Application->ProcessMessages();
    }
    ~TTwoTrees()
    {
        form.reset();
        Application->ProcessMessages();
        Application->OnException = nullptr;
        DragSeam::Clear();
    }

    PDataNode Add(TBaseNodeTree* t, PDataNode parent, uint32_t arg)
    {
        PDataNode n = t->AddChild(parent);
        // Filled after AddChild, as the program does: the first measure
        // saw a blank record.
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

    std::unique_ptr<TForm> form;
    TNodeStringTree* tree[2] = {};
    Integer nextId = 1;
    std::vector<std::string> shown;  // exceptions the application reported
};

enum TOp {
    opAdd, opAddGroup, opInsert, opDelete, opChildCount, opMove, opCopy, opCopyPaste, opDrag, opToggle,
    opEdit, opClick, opColumns, opHeights, opVisible, opPaint, opUpdate, opSelect, opCount
};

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
        PDataNode source = s.Pick(t, a);
        if (!source)
            break;
        t->ClearSelection();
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
        if (!t->EditNode(node, t->Header()->MainColumn()))
            break;
        auto* link = dynamic_cast<TStringEditLink*>(t->EditLink());
        if (link == nullptr || link->Edit() == nullptr)
            break;
        TestInput::TypeText(link->Edit(), QStringLiteral("Abc").left(1 + (a >> 8) % 3));
        switch ((a >> 10) % 4) {
        case 1: t->DeleteNode(node); break;
        case 2:
            t->BeginUpdate();
            t->DeleteNode(node->Parent != t->RootNode() ? node->Parent : node);
            t->EndUpdate();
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
    for (int i = 0; i < 2; ++i) {
        TNodeStringTree* t = s.tree[i];
        const std::string f = TreeFaults(t);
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

randomops::Suite<TTwoTrees> TwoTreeSuite()
{
    randomops::Suite<TTwoTrees> suite;
    suite.OpNames = {"add", "add-group", "insert", "delete", "child-count", "move", "copy", "copy-paste", "drag",
                     "toggle", "edit", "click", "columns", "heights", "visible", "paint", "update", "select"};
    suite.Make = [] { return std::make_unique<TTwoTrees>(); };
    suite.Apply = Apply;
    suite.Check = Check;
    return suite;
}

} // namespace

TEST(TreeRandomOperations, EveryStepLeavesBothTreesWhole)
{
    const std::string fault = randomops::Run(TwoTreeSuite(), 1, randomops::SeedCount(20), 400);
    EXPECT_TRUE(fault.empty()) << fault;
}
