// Random sequences of the grid's row and column operations, as code built on
// the grid and its user make them: inserting, removing, moving and swapping
// rows and columns, hiding and showing them, merging and splitting cells,
// sorting by code and by a header click, unsorting, grouping, filters (one
// that hides every row too), the search bar's highlight and Find next, the
// fixed counts, the Insert key, copying and pasting cell blocks, a wheel
// turn, and a text or list editor open in a cell while it all happens;
// under an open edit, the current cell moved by code (FocusCell, Find with
// go-to) and by the user (a right click slow or quick, text dropped on a
// cell), cells cleared and loaded by code, an application handler that
// reloads every row's text as each edit ends or the current cell moves,
// and the focus leaving the grid (after Shift+Tab from the editor); and
// rows shown while grouped (every
// filter removed, every node contracted or expanded, a click on a node's
// button).
// After every step: every cell of every row, shown or hidden, holds the
// text the row had there (each column known by its header), changed only
// by what was typed into it or pasted over it, kept outside the grid (the
// grouping column's too: each row gets its own back when the grid is
// ungrouped, a row new since then its group's); every merged area lies in
// the grid with its covered cells; the HTML export writes a whole table;
// an open editor stands on a row that is there; the focus is on a control
// that shows; the grid paints; no box was shown; showing every row brings
// every hidden one back. A failing seed prints its shortest sequence of
// steps.
#include "grid/ExGrid.h"

#include "grid/features/ExGridPanels.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/Messages.h"
#include "platform/StdControls.h"
#include "platform/TestHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMimeData>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "GridInvariants.h"
#include "Keys.h"
#include "RandomOps.h"

namespace {

constexpr Integer kRows = 10;  // data rows under one fixed row
constexpr Integer kCols = 5;   // column 0 the rows' labels, "H4" a key several rows share
const QString kKey = QStringLiteral("H4");

// An edit open in a cell (known by its row's label and its column's
// header): the cell may hold what it held or one of the texts the editor
// can give it, until the edit is over.
struct TEditWatch {
    bool Open = false;
    QString Label, Header, Orig;
    std::set<QString> Taken;
};

struct TOpsGrid {
    std::unique_ptr<TForm> Form;
    TExStringGrid* G = nullptr;
    TEdit* Other = nullptr;  // a control the focus can leave the grid for
    std::map<QString, int> Labels;  // the rows that must exist, shown or hidden
    // The text each row holds in each column, by the row's label and the
    // column's header (column 0 aside); a cell not named holds nothing.
    std::map<QString, std::map<QString, QString>> Texts;
    std::set<QString> Headers;  // the columns the grid has, by header
    Integer NextLabel = 1;
    Integer NextHeader = kCols;
    bool UnHidAll = false;  // the last step showed every row
    TEditWatch Edit;
    bool ListEditor = false;  // the editor opened next is a list
    // Grouped by the key: each row's own key while the column is out (the
    // texts an edit open as it was grouped could leave there); the rows
    // labelled since have none (they take their group's).
    bool Grouped = false;
    std::map<QString, std::set<QString>> KeysAtGroup;
    std::set<QString> HeaderTexts;
    // The block last copied: its texts, row by row.
    std::vector<std::vector<QString>> Clip;

    // Labels a row "R<n>" and its cells "R<n>.<header>" (the key column a
    // key that several rows share, the odd columns with characters that
    // mini-HTML escapes).
    void Label(Integer Row)
    {
        // Each cell's own text, also where a merged area covers it (a text
        // set there would go to the area's base).
        const QString label = QStringLiteral("R%1").arg(NextLabel++);
        G->SetGridCell(0, Row, label);
        auto& texts = Texts[label];
        for (Integer c = 1; c < G->AllColCount(); ++c) {
            const QString h = G->GridCells(c, 0);
            const bool odd = !h.isEmpty() && h.back().digitValue() % 2 == 1;
            const QString t = h == kKey ? QStringLiteral("g%1").arg(NextLabel % 3)
                              : odd     ? QStringLiteral("%1.%2 & >").arg(label, h)
                                        : QStringLiteral("%1.%2").arg(label, h);
            G->SetGridCell(c, Row, t);
            texts[h] = t;
        }
        ++Labels[label];
    }
};

bool Editing(TExStringGrid* G) { return G->EditorMode() || G->InEditMode(); }

// The edit watched is over (or another one begins): the text its cell
// holds now is the row's, when it is one the edit could give (else the
// check tells).
void SettleEdit(TOpsGrid& S, bool Over = false)
{
    TEditWatch& e = S.Edit;
    if (!e.Open || (Editing(S.G) && !Over))
        return;
    e.Open = false;
    for (Integer r = 0; r < S.G->AllRowCount(); ++r)
        if (S.G->AllGridCells(0, r) == e.Label)
            for (Integer c = 1; c < S.G->AllColCount(); ++c)
                if (S.G->GridCells(c, 0) == e.Header) {
                    const QString t = S.G->AllGridCells(c, r);
                    if (t == e.Orig || e.Taken.count(t) > 0)
                        S.Texts[e.Label][e.Header] = t;
                }
}

std::unique_ptr<TOpsGrid> MakeState()
{
    auto s = std::make_unique<TOpsGrid>();
    s->Form = std::make_unique<TForm>(nullptr);
    s->Form->SetClientSize(480, 330);
    TExStringGrid* g = s->G = new TExStringGrid(s->Form.get());
    g->SetParent(s->Form.get());
    g->SetBounds(0, 0, 480, 300);
    s->Other = new TEdit(s->Form.get());
    s->Other->SetParent(s->Form.get());
    s->Other->SetBounds(0, 304, 100, 24);
    g->SetColCount(kCols);
    g->SetRowCount(kRows + 1);
    g->SetDefaultRowHeight(22);
    g->SetOptions(g->Options() | goEditing);
    g->SortSettings()->SetShow(true);
    g->Navigation()->SetAllowInsertRow(true);
    g->Navigation()->SetAllowClipboardShortCuts(true);
    g->Navigation()->SetAllowFmtClipboard(true);
    for (Integer c = 1; c < kCols; ++c) {
        g->SetCells(c, 0, QStringLiteral("H%1").arg(c));
        s->Headers.insert(QStringLiteral("H%1").arg(c));
    }
    for (Integer r = 1; r <= kRows; ++r)
        s->Label(r);
    // The list editor: two items to choose from.
    TOpsGrid* st = s.get();
    g->OnGetEditorType = [st](TObject*, Integer, Integer, TEditorType& E) {
        if (st->ListEditor)
            E = edComboList;
    };
    g->OnGetEditorProp = [g](TObject*, Integer, Integer, TEditLink*) {
        g->ClearComboString();
        g->AddComboString(QStringLiteral("L1"));
        g->AddComboString(QStringLiteral("L2"));
    };
    s->Form->Show();
    TestInput::ActivateWindow(g);
    g->SetFocus();
    return s;
}

// Data rows from the first one to the last.
Integer DataRows(TExStringGrid* G) { return G->RowCount() - G->FixedRows(); }

Integer Pick(uint32_t& Arg, Integer Count)
{
    if (Count <= 0)
        return 0;
    const Integer v = Integer(Arg % uint32_t(Count));
    Arg /= uint32_t(Count);
    return v;
}

TPoint Middle(TExStringGrid* G, Integer C, Integer R)
{
    const TRect r = G->CellRect(C, R);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// A data row on screen, scrolled into view for the mouse.
Integer ShownRow(TExStringGrid* G, uint32_t& Arg)
{
    const Integer r = G->FixedRows() + Pick(Arg, DataRows(G));
    G->SetTopRow(std::max(G->FixedRows(), r));
    return r;
}

// The key pressed where the focus is.
void Press(Word Key, TShiftState Shift = {}, const QString& Text = QString())
{
    if (TWinControl* target = Screen->ActiveControl()) {
        TestInput::KeyDown(target, Key, Shift, Text);
        QCoreApplication::processEvents();
        if (TWinControl* now = Screen->ActiveControl())
            TestInput::KeyUp(now, Key, Shift);
    }
}

// Opens an editor by the user's road (a click, F2) on a cell of a data row
// and watches its cell; a text editor gets a character typed, a list
// editor its list dropped.
void OpenEditor(TOpsGrid& S, uint32_t& A, bool List)
{
    TExStringGrid* G = S.G;
    if (DataRows(G) <= 0 || G->ColCount() < 2 || G->FixedCols() >= G->ColCount())
        return;
    const Integer r = ShownRow(G, A), c = G->FixedCols() + Pick(A, G->ColCount() - G->FixedCols());
    S.ListEditor = List;
    TestInput::Click(G, Middle(G, c, r));
    if (!Editing(G))
        Press(VK_F2);
    S.ListEditor = false;
    if (!Editing(G))
        return;
    const TPoint b = G->BaseCell(G->RealColIndex(G->Col()), G->Row());
    TEditWatch& e = S.Edit;
    const QString label = G->GridCells(0, b.Y), header = G->GridCells(b.X, 0);
    if (!e.Open || e.Label != label || e.Header != header) {
        // A new edit (the click ended the one before): its cell holds what
        // it held before.
        SettleEdit(S, true);
        e = {true, label, header, G->GridCells(b.X, b.Y), {}};
    }
    if (List) {
        Press(VK_DOWN, TShiftState(ssAlt));
        e.Taken.insert({QStringLiteral("L1"), QStringLiteral("L2"), QString()});
    } else {
        TWinControl* ed = Screen->ActiveControl();
        if (ed != nullptr && ed != G)
            TestInput::TypeText(ed, QStringLiteral("x"));
        if (ed != nullptr)
            e.Taken.insert(ed->Text());
    }
    if (b.Y < G->FixedRows()) {
        // An area over the header: the edit would rename a column.
        Press(VK_ESCAPE);
        e.Open = false;
    } else if (e.Label.isEmpty()) {
        e.Open = false;  // a group's header row: no row's text
    }
}

// The search bar shown with a text in its box.
TSearchPanel* SearchBar(TExStringGrid* G, uint32_t& A)
{
    static const QString texts[] = {QStringLiteral("R1"), QStringLiteral(".H2"), QStringLiteral("& >"),
                                    QStringLiteral("g1"), QStringLiteral("3.H")};
    G->SearchFooter()->SetVisible(true);
    TSearchPanel* p = G->SearchPanel();
    if (p->Edit()->Text().isEmpty() || Pick(A, 2) == 0) {
        p->Edit()->SetFocus();
        p->Edit()->SetText(QString());
        TestInput::TypeText(p->Edit(), texts[Pick(A, 5)]);
    }
    return p;
}

const std::vector<std::string> kOps = {
    "InsertRows",   "RemoveRows",   "MoveRow",    "MoveRows",     "SwapRows",      "HideRow",
    "UnHideRow",    "UnHideRowsAll", "InsertCol",  "RemoveCol",    "HideColumn",    "UnHideColumn",
    "MoveColumn",   "SwapColumns",  "Merge",      "Split",        "SortByCode",    "SortByHeader",
    "UnSort",       "Group",        "UnGroup",    "FilterOn",     "FilterOff",     "OpenEditor",
    "CloseEditor",  "HighlightOn",  "HighlightOff", "FindNext",   "FixedUnderEdit", "FilterAll",
    "InsertKey",    "Copy",         "Paste",      "OpenListEditor", "HideAllColumns", "Wheel",
    "FilterRow",
};

// ---- the steps under an open edit
// The current cell moved, cells cleared or written by code, while an edit
// may be open: the edit ends first where it was typed (a step throws when
// it did not), and the rows' texts follow what the step wrote.

const std::vector<std::string> kEditOps = {
    "FocusCellByCode", "FindGoto", "RightClick", "DropText", "ClearByCode", "LoadByCode", "ReloadHandler",
    "FocusLeaves",
};

// The row label and column header of the base of the current cell.
std::pair<QString, QString> CurrentKey(TExStringGrid* G)
{
    if (G->Col() >= G->ColCount() || G->Row() >= G->RowCount())
        return {};
    const TPoint b = G->BaseCell(G->RealColIndex(G->Col()), G->Row());
    return {G->GridCells(0, b.Y), G->GridCells(b.X, 0)};
}

// The watched edit, open before the step, is still open after it only in
// the cell that is current (a move by code never takes an editor along),
// and not in a cell the step wrote.
void ExpectEditEnded(TOpsGrid& S, bool WasOpen, const QString& Label, const QString& Header, bool Written)
{
    if (!WasOpen || !Editing(S.G))
        return;
    const auto [label, header] = CurrentKey(S.G);
    if (Written || label != Label || header != Header)
        throw std::runtime_error("an edit open in row " + Label.toStdString() + ", column " + Header.toStdString()
                                 + " stayed open after the step");
}

// A block of shown data cells (display rows, displayed columns past column
// 0) with no merged cell in it, holding the current cell when it can;
// false when there is none.
bool DataBlock(TExStringGrid* G, uint32_t& A, TGridRect& R)
{
    const Integer first = G->FixedRows(), rows = DataRows(G), cols = G->ColCount() - 1;
    if (rows <= 0 || cols <= 0 || G->FixedCols() != 1)
        return false;
    const Integer w = 1 + Pick(A, std::min<Integer>(3, cols)), h = 1 + Pick(A, std::min<Integer>(3, rows));
    Integer c = 1 + Pick(A, cols - w + 1), r = first + Pick(A, rows - h + 1);
    if (Pick(A, 2) == 0 && G->Col() >= 1 && G->Col() < G->ColCount() && G->Row() >= first && G->Row() < G->RowCount()) {
        c = std::clamp(G->Col() - Pick(A, w), Integer(1), G->ColCount() - w);
        r = std::clamp(G->Row() - Pick(A, h), first, G->RowCount() - h);
    }
    R = {c, r, c + w - 1, r + h - 1};
    for (Integer y = R.Top; y <= R.Bottom; ++y)
        for (Integer x = R.Left; x <= R.Right; ++x)
            if (G->IsMergedCell(G->RealColIndex(x), y) || G->GridCells(0, y).isEmpty())
                return false;
    return true;
}

// The application's reload: every shown cell written again with the text
// it holds, inside the event that calls it (an edit open in one of them
// ends, its cell keeping the text the reload found there).
void ReloadRows(TOpsGrid& S)
{
    TExStringGrid* G = S.G;
    for (Integer r = G->FixedRows(); r < G->RowCount(); ++r)
        for (Integer c = 1; c < G->AllColCount() && r < G->RowCount(); ++c)
            if (!G->IsMergedNonBaseCell(c, r))
                G->SetCells(c, r, G->GridCells(c, r));
}

void ApplyEditStep(TOpsGrid& S, int Op, uint32_t a)
{
    TExStringGrid* G = S.G;
    const Integer first = G->FixedRows(), rows = DataRows(G);
    // The watched edit before the step (closed since, it is settled first).
    SettleEdit(S);
    const bool open = S.Edit.Open && Editing(G);
    const QString eLabel = S.Edit.Label, eHeader = S.Edit.Header;
    bool wroteEdited = false;
    auto note = [&](const QString& Label, const QString& Header, const QString& Text) {
        if (Label.isEmpty())
            return;
        if (open && Label == eLabel && Header == eHeader)
            wroteEdited = true;
        S.Texts[Label][Header] = Text;
    };
    switch (Op) {
    case 0: {  // FocusCellByCode: any data cell
        if (rows <= 0 || G->FixedCols() >= G->ColCount())
            return;
        G->FocusCell(G->FixedCols() + Pick(a, G->ColCount() - G->FixedCols()), first + Pick(a, rows));
        break;
    }
    case 1: {  // FindGoto: the text of some shown cell, the grid going to it
        if (rows <= 0 || G->ColCount() < 2)
            return;
        const QString text = G->Cells(1 + Pick(a, G->ColCount() - 1), first + Pick(a, rows));
        if (text.isEmpty())
            return;
        G->Find(TPoint(-1, -1), text, FindParam(fnAutoGoto));
        break;
    }
    case 2: {  // RightClick: on a shown data cell, with or without the handler
        if (rows <= 0 || G->FixedCols() >= G->ColCount())
            return;
        G->MouseActions()->SetSelectOnRightClick(true);
        if (Pick(a, 2) == 0)
            G->OnRightClickCell = [](TObject*, Integer, Integer) {};
        else
            G->OnRightClickCell = nullptr;
        const Integer r = ShownRow(G, a), c = G->FixedCols() + Pick(a, G->ColCount() - G->FixedCols());
        const TRect rc = G->CellRect(c, r);
        if (rc.IsEmpty())
            return;
        if (Pick(a, 2) == 0)
            keys::Click(G, Middle(G, c, r), mbRight);
        else
            keys::QuickClick(G, Middle(G, c, r), mbRight);
        G->OnRightClickCell = nullptr;
        return;  // a click may open an editor on the cell it makes current
    }
    case 3: {  // DropText: text from another program dropped on a data cell
        if (rows <= 0 || G->FixedCols() >= G->ColCount())
            return;
        G->DragDropSettings()->SetOleDropTarget(true);
        const Integer r0 = ShownRow(G, a), c0 = G->FixedCols() + Pick(a, G->ColCount() - G->FixedCols());
        const TRect rc = G->CellRect(c0, r0);
        if (rc.IsEmpty())
            return;
        const TPoint at = Middle(G, c0, r0);
        Integer c = -1, r = -1;
        G->MouseToCell(at.X, at.Y, c, r);
        if (c < G->FixedCols() || r < first || G->IsMergedCell(G->RealColIndex(c), r) || G->GridCells(0, r).isEmpty())
            return;
        // Dropped on the open editor, the text goes into the edit (as the
        // window system hands the drop to the control under the point).
        if (Editing(G) && c == G->Col() && r == G->Row())
            return;
        const QString text = QStringLiteral("drop%1").arg(S.NextLabel++);
        QMimeData mime;
        mime.setText(text);
        if (!TestInput::RoutedDrag(G, TestInput::rdEnter, at, &mime)
            || !TestInput::RoutedDrag(G, TestInput::rdDrop, at, &mime))
            return;
        note(G->GridCells(0, r), G->GridCells(G->RealColIndex(c), 0), text);
        break;
    }
    case 4: {  // ClearByCode: a block, the normal cells of rows or columns, or all of them
        if (G->FixedCols() != 1 || rows <= 0)
            return;
        const Integer how = Pick(a, 4);
        TGridRect R;
        if (how == 3) {
            R = {1, first, G->ColCount() - 1, G->RowCount() - 1};
        } else if (!DataBlock(G, a, R)) {
            return;
        }
        const Integer c1 = G->RealColIndex(R.Left), c2 = G->RealColIndex(R.Right);
        if (how == 0 && G->NumHiddenColumns() == 0) {
            G->ClearRect(c1, R.Top, c2, R.Bottom);
        } else if (how == 1) {
            G->ClearNormalRows(R.Top, R.Bottom - R.Top + 1);
            R.Left = 1;
            R.Right = G->ColCount() - 1;
        } else if (how == 2 && G->NumHiddenColumns() == 0) {
            G->ClearNormalCols(c1, c2 - c1 + 1);
            R.Top = first;
            R.Bottom = G->RowCount() - 1;
        } else if (how == 3) {
            G->ClearNormalCells();
        } else {
            return;
        }
        // Every real column of the rows, hidden ones too, for whole rows.
        const bool wholeRows = how == 1 || how == 3;
        for (Integer y = R.Top; y <= R.Bottom; ++y) {
            const QString label = G->GridCells(0, y);
            if (wholeRows) {
                for (Integer x = 1; x < G->AllColCount(); ++x)
                    note(label, G->GridCells(x, 0), QString());
            } else {
                for (Integer x = R.Left; x <= R.Right; ++x)
                    note(label, G->GridCells(G->RealColIndex(x), 0), QString());
            }
        }
        break;
    }
    case 5: {  // LoadByCode: new texts pasted into a block by code
        TGridRect R;
        if (G->NumHiddenColumns() > 0 || !DataBlock(G, a, R))
            return;
        QString block;
        std::vector<std::vector<QString>> texts;
        for (Integer y = R.Top; y <= R.Bottom; ++y) {
            texts.emplace_back();
            for (Integer x = R.Left; x <= R.Right; ++x) {
                texts.back().push_back(QStringLiteral("load%1").arg(S.NextLabel++));
                block += texts.back().back() + (x < R.Right ? QStringLiteral("\t") : QString());
            }
            if (y < R.Bottom)
                block += QStringLiteral("\r\n");
        }
        Integer rowsPasted = 0, colsPasted = 0;
        G->PasteTextAt(R.Left, R.Top, rowsPasted, colsPasted, block);
        for (Integer y = R.Top; y <= R.Bottom; ++y)
            for (Integer x = R.Left; x <= R.Right; ++x)
                note(G->GridCells(0, y), G->GridCells(x, 0), texts[size_t(y - R.Top)][size_t(x - R.Left)]);
        break;
    }
    case 6:  // ReloadHandler: the application reloads its rows as each edit ends or the current cell moves, or stops
        G->OnEditCellDone = nullptr;
        G->OnSelectCell = nullptr;
        if (const Integer at = Pick(a, 3); at == 0)
            G->OnEditCellDone = [&S](TObject*, Integer, Integer) { ReloadRows(S); };
        else if (at == 1)
            G->OnSelectCell = [&S](TObject*, Integer, Integer, bool&) { ReloadRows(S); };
        return;
    case 7:  // FocusLeaves: Shift+Tab from an open editor to the grid, the focus to another control, back
        if (Editing(G) && Screen->ActiveControl() != G)
            Press(VK_TAB, TShiftState(ssShift));
        keys::Click(S.Other);
        if (Editing(G))
            throw std::runtime_error("an edit stayed open with the focus on another control");
        keys::Click(G);
        return;
    default: return;
    }
    ExpectEditEnded(S, open, eLabel, eHeader, wroteEdited);
    // An edit written over by the step is over: its cell holds what the
    // step wrote.
    if (wroteEdited)
        S.Edit.Open = false;
}

// A list shown at a key's down and closed (an edit ended under it) before
// the test's window system activated it leaves the activation on the
// hidden list, where a user's window system does not: the form is
// activated again, as the user's next click on it would do.
void RecoverActivation(TOpsGrid& S)
{
    if (QApplication::activeWindow() != nullptr && !QApplication::activeWindow()->isVisible())
        TestInput::ActivateWindow(S.G);
}

// Steps that show rows while the grid may be grouped: every filter
// removed, every node contracted or expanded, a click (slow or quick) on
// the button of a node shown.
const std::vector<std::string> kShowOps = {"RemoveAllFilters", "ContractAll", "ExpandAll", "NodeClick", "CollectCells"};

void ApplyShow(TOpsGrid& S, size_t Op, uint32_t A)
{
    TExStringGrid* G = S.G;
    switch (Op) {
    case 0:
        G->RemoveAllFilters();
        break;
    case 1:
        G->ContractAll();
        break;
    case 2:
        G->ExpandAll();
        break;
    case 3: {
        std::vector<Integer> nodes;
        for (Integer r = G->FixedRows(); r < G->RowCount(); ++r)
            if (G->IsNode(r))
                nodes.push_back(r);
        if (nodes.empty() || G->IsHiddenColumn(0) || G->ColCount() < 2)
            break;
        const Integer r = nodes[size_t(Pick(A, Integer(nodes.size())))];
        G->SetTopRow(std::max(G->FixedRows(), r));
        const TRect cell = G->CellRect(0, r);
        // On the button, indented by the node's level.
        const TPoint at(cell.Left + (std::max(G->GetNodeLevel(r), 1) - 1) * G->NodeIndent() + 10,
                        (cell.Top + cell.Bottom) / 2);
        if (Pick(A, 2) == 0)
            keys::Click(G, at);
        else
            keys::QuickClick(G, at);
        break;
    }
    case 4: {  // CollectCells: the disjunct cell mode on, a cell taken or let go by click, Ctrl, Shift or code
        if (DataRows(G) <= 0 || G->ColCount() < 2 || G->FixedCols() >= G->ColCount() || Editing(G))
            break;
        G->MouseActions()->SetDisjunctCellSelect(true);
        const Integer r = ShownRow(G, A), c = G->FixedCols() + Pick(A, G->ColCount() - G->FixedCols());
        const Word held[] = {0, VK_CONTROL, VK_SHIFT};
        const TShiftState shifts[] = {TShiftState(), TShiftState(ssCtrl), TShiftState(ssShift)};
        const Integer how = Pick(A, 4);
        if (how == 3) {
            G->SetSelectedCells(c, r, Pick(A, 2) == 0);
            break;
        }
        if (held[how] != 0)
            TestInput::KeyDown(G, held[how], shifts[how]);
        if (how == 0 && Pick(A, 2) == 0)
            keys::Click(G, Middle(G, c, r));  // slow: a turn of the event loop between press and release
        else
            TestInput::Click(G, Middle(G, c, r), mbLeft, shifts[how]);
        if (held[how] != 0)
            TestInput::KeyUp(G, held[how], shifts[how]);
        break;
    }
    default:
        break;
    }
}

// A filter of the rows whose label ends in some digits.
void LabelFilter(TExStringGrid* G, uint32_t& A)
{
    G->Filter()->Clear();
    TFilterData* f = G->Filter()->Add();
    f->Column = 0;
    QString digits;
    for (QChar d : QStringLiteral("0123456789"))
        if (Pick(A, 2) == 0)
            digits += QStringLiteral("*%1|").arg(d);
    f->Condition = digits.isEmpty() ? QStringLiteral("*1") : digits.chopped(1);
}

void Apply(TOpsGrid& S, const randomops::Step& Step)
{
    TExStringGrid* G = S.G;
    uint32_t a = Step.Arg;
    if (size_t(Step.Op) >= kOps.size() + kEditOps.size()) {
        S.UnHidAll = false;
        ApplyShow(S, size_t(Step.Op) - kOps.size() - kEditOps.size(), a);
        return;
    }
    const Integer rows = DataRows(G);
    const Integer first = G->FixedRows();
    S.UnHidAll = false;
    switch (Step.Op) {
    case 0: {  // InsertRows
        const Integer at = first + Pick(a, rows + 1), n = 1 + Pick(a, 2);
        G->InsertRows(at, n);
        for (Integer r = at; r < at + n && r < G->RowCount(); ++r)
            S.Label(r);
        break;
    }
    case 1: {  // RemoveRows
        if (rows <= 0)
            break;
        const Integer at = first + Pick(a, rows);
        const QString label = G->GridCells(0, at);
        G->RemoveRows(at, 1);
        if (!label.isEmpty() && --S.Labels[label] == 0) {
            S.Labels.erase(label);
            S.Texts.erase(label);
        }
        break;
    }
    case 2:  // MoveRow
        if (rows > 1)
            G->MoveRow(first + Pick(a, rows), first + Pick(a, rows));
        break;
    case 3:  // MoveRows, from any place to any other, the end included
        if (rows > 2) {
            const Integer n = 1 + Pick(a, 3), from = first + Pick(a, std::max(1, rows - n + 1));
            G->MoveRows(from, first + Pick(a, rows + 1), std::min(n, rows));
        }
        break;
    case 4:  // SwapRows
        if (rows > 1)
            G->SwapRows(first + Pick(a, rows), first + Pick(a, rows));
        break;
    case 5:  // HideRow
        if (rows > 0)
            G->HideRow(G->RealRowIndex(first + Pick(a, rows)));
        break;
    case 6:  // UnHideRow
        if (G->NumHiddenRows() > 0) {
            std::vector<Integer> hidden;
            for (Integer r = 0; r < G->AllRowCount(); ++r)
                if (G->IsHiddenRow(r))
                    hidden.push_back(r);
            if (!hidden.empty())
                G->UnHideRow(hidden[size_t(Pick(a, Integer(hidden.size())))]);
        }
        break;
    case 7:  // UnHideRowsAll
        G->UnHideRowsAll();
        S.UnHidAll = true;
        break;
    case 8: {  // InsertCol, named by a new header
        const Integer at = 1 + Pick(a, G->AllColCount());
        const Integer before = G->AllColCount();
        G->InsertCols(at, 1);
        if (G->AllColCount() > before) {
            const QString h = QStringLiteral("H%1").arg(S.NextHeader++);
            G->SetGridCell(at, 0, h);
            S.Headers.insert(h);
        }
        break;
    }
    case 9: {  // RemoveCol: its cells go from every row
        if (G->AllColCount() <= 2)
            break;
        const Integer c = 1 + Pick(a, G->AllColCount() - 1);
        const QString h = G->GridCells(c, 0);
        const Integer before = G->AllColCount();
        G->RemoveCols(c, 1);
        if (G->AllColCount() < before) {
            S.Headers.erase(h);
            for (auto& [label, texts] : S.Texts)
                texts.erase(h);
        }
        break;
    }
    case 10:  // HideColumn
        if (G->ColCount() > 2)
            G->HideColumn(1 + Pick(a, G->AllColCount() - 1));
        break;
    case 11:  // UnHideColumn
        if (Pick(a, 3) == 0)
            G->UnHideColumnsAll();
        else
            G->UnHideColumn(Pick(a, G->AllColCount()));
        break;
    case 12:  // MoveColumn
        if (G->ColCount() > 2)
            G->MoveColumn(1 + Pick(a, G->ColCount() - 1), 1 + Pick(a, G->ColCount() - 1));
        break;
    case 13:  // SwapColumns
        if (G->ColCount() > 2)
            G->SwapColumns(1 + Pick(a, G->ColCount() - 1), 1 + Pick(a, G->ColCount() - 1));
        break;
    case 14: {  // Merge, where no area is yet (column 0 keeps the labels)
        if (rows <= 0 || G->AllColCount() < 2)
            break;
        const Integer c = 1 + Pick(a, G->AllColCount() - 1), r = Pick(a, G->RowCount());
        const Integer w = std::min(1 + Pick(a, 3), G->AllColCount() - c);
        const Integer h = std::min(1 + Pick(a, 3), G->RowCount() - r);
        for (Integer i = c; i < c + w; ++i)
            for (Integer j = r; j < r + h; ++j)
                if (G->IsMergedCell(i, j))
                    return;
        if (w * h > 1)
            G->MergeCells(c, r, w, h);
        break;
    }
    case 15: {  // Split
        const Integer c = Pick(a, G->AllColCount()), r = Pick(a, G->RowCount());
        if (G->IsMergedCell(c, r))
            G->SplitCells(c, r);
        break;
    }
    case 16:  // SortByCode
        G->Sort(Pick(a, G->AllColCount()), Pick(a, 2) == 0 ? sdAscending : sdDescending);
        break;
    case 17: {  // SortByHeader
        if (G->FixedRows() < 1 || G->ColCount() < 2)
            break;
        G->SetTopRow(std::min(G->RowCount() - 1, std::max(G->FixedRows(), G->TopRow())));
        TestInput::Click(G, Middle(G, 1 + Pick(a, G->ColCount() - 1), 0));
        break;
    }
    case 18:  // UnSort
        G->QUnSort();
        break;
    case 19: {  // Group, by the key column: a row moved while grouped takes
                // its new group's key; a row hidden throughout keeps its own
        if (G->GroupColumn() > 0)
            break;
        for (Integer c = 1; c < G->AllColCount(); ++c)
            if (G->GridCells(c, 0) == kKey) {
                G->Group(c);
                break;
            }
        if (G->GroupColumn() <= 0)
            break;
        S.Grouped = true;
        S.Headers.erase(kKey);
        S.KeysAtGroup.clear();
        for (auto& [label, texts] : S.Texts) {
            S.KeysAtGroup[label] = {texts[kKey]};
            texts.erase(kKey);
        }
        // An edit open in a key ended as the grid was grouped.
        if (const TEditWatch& e = S.Edit; e.Open && e.Header == kKey) {
            S.KeysAtGroup[e.Label].insert(e.Taken.begin(), e.Taken.end());
            S.Edit.Open = false;
        }
        break;
    }
    case 20: {  // UnGroup
        // The values of the groups: the texts of the rows without a label.
        S.HeaderTexts.clear();
        for (Integer r = 1; r < G->AllRowCount(); ++r)
            if (G->AllGridCells(0, r).isEmpty())
                for (Integer c = 1; c < G->AllColCount(); ++c)
                    S.HeaderTexts.insert(G->AllGridCells(c, r));
        G->UnGroup();
        if (!S.Grouped || G->GroupColumn() > 0)
            break;
        S.Grouped = false;
        S.Headers.insert(kKey);
        Integer key = -1;
        for (Integer c = 1; c < G->AllColCount(); ++c)
            if (G->GridCells(c, 0) == kKey)
                key = c;
        // Each row its own key; a row labelled while grouped, the value of
        // a group (the header it stood under, which only the grid knows).
        std::set<QString> values{QString()};
        for (const auto& [label, k] : S.KeysAtGroup)
            values.insert(k.begin(), k.end());
        for (const QString& h : S.HeaderTexts)
            values.insert(h);
        for (Integer r = 1; r < G->AllRowCount(); ++r) {
            const QString label = G->AllGridCells(0, r);
            if (label.isEmpty())
                continue;
            const auto own = S.KeysAtGroup.find(label);
            const QString got = G->AllGridCells(key, r);
            const bool fits = own != S.KeysAtGroup.end() ? own->second.count(got) > 0 : values.count(got) > 0;
            S.Texts[label][kKey] = fits ? got
                                   : own != S.KeysAtGroup.end() ? *own->second.begin()
                                                                : QStringLiteral("(no group's value)");
        }
        break;
    }
    case 21:  // FilterOn: the rows whose label ends in some digits
        LabelFilter(G, a);
        G->ApplyFilter();
        break;
    case 22:  // FilterOff
        G->RemoveLastFilter();
        break;
    case 23:  // OpenEditor: a click on a cell, F2, a typed character
        OpenEditor(S, a, false);
        break;
    case 24:  // CloseEditor: Enter or Escape where the focus is
        if (Editing(G))
            Press(Pick(a, 2) == 0 ? VK_RETURN : VK_ESCAPE);
        else if (Pick(a, 2) == 0)
            Press(VK_RETURN);  // on the grid: opens an editor, or moves on
        break;
    case 25: {  // HighlightOn: the search bar's highlight of its text
        TSearchPanel* p = SearchBar(G, a);
        if (!p->HighlightDown() && p->HiliteButton()->Enabled())
            TestInput::Click(p->HiliteButton());
        break;
    }
    case 26:  // HighlightOff: the button, or the bar closed
        if (G->SearchFooter()->Visible()) {
            TSearchPanel* p = G->SearchPanel();
            if (p->HighlightDown() && Pick(a, 2) == 0)
                TestInput::Click(p->HiliteButton());
            else
                TestInput::Click(p->ExitButton());
        }
        break;
    case 27: {  // FindNext: the bar's button, an edit open or not
        TSearchPanel* p = SearchBar(G, a);
        if (p->ForwardButton()->Enabled())
            TestInput::Click(p->ForwardButton());
        break;
    }
    case 28:  // FixedUnderEdit: a fixed row or column more and back
        if (Pick(a, 2) == 0 && G->FixedRows() == 1 && G->RowCount() > 2) {
            G->SetFixedRows(2);
            G->SetFixedRows(1);
        } else if (G->FixedCols() == 1 && G->ColCount() > 2) {
            G->SetFixedCols(2);
            G->SetFixedCols(1);
        }
        break;
    case 29: {  // FilterAll: a filter no row passes
        G->Filter()->Clear();
        TFilterData* f = G->Filter()->Add();
        f->Column = 0;
        f->Condition = QStringLiteral("zzz");
        G->ApplyFilter();
        break;
    }
    case 30: {  // InsertKey: the rows it makes get labels
        if (Editing(G) || rows <= 0 || G->FixedCols() >= G->ColCount())
            break;
        G->FocusCell(G->FixedCols(), ShownRow(G, a));
        G->SetFocus();
        Press(VK_INSERT);
        for (Integer r = first; r < G->RowCount(); ++r) {
            bool empty = !G->IsNode(r);
            for (Integer c = 0; c < G->AllColCount() && empty; ++c)
                empty = G->GridCells(c, r).isEmpty();
            if (empty)
                S.Label(r);
        }
        break;
    }
    case 31: {  // Copy: a block of cells with Ctrl+C, areas at its corners taken whole
        if (Editing(G) || G->NumHiddenColumns() > 0 || rows <= 0 || G->ColCount() < 2)
            break;
        const Integer w = 1 + Pick(a, std::min<Integer>(3, G->ColCount() - 1));
        const Integer h = 1 + Pick(a, std::min<Integer>(3, rows));
        const Integer c = 1 + Pick(a, G->ColCount() - w), r = first + Pick(a, rows - h + 1);
        G->SetFocus();
        G->SetSelectionEx(TGridRect{c, r, c + w - 1, r + h - 1});
        Press('C', TShiftState(ssCtrl));
        const TGridRect s = G->Selection();
        S.Clip.clear();
        for (Integer y = s.Top; y <= s.Bottom; ++y) {
            S.Clip.emplace_back();
            for (Integer x = s.Left; x <= s.Right; ++x)
                S.Clip.back().push_back(G->Cells(x, y));
        }
        break;
    }
    case 32: {  // Paste: the block copied, at a cell where it fits
        if (Editing(G) || G->NumHiddenColumns() > 0 || S.Clip.empty())
            break;
        const Integer h = Integer(S.Clip.size()), w = Integer(S.Clip[0].size());
        if (G->ColCount() - 1 < w || rows < h)
            break;
        const Integer c = 1 + Pick(a, G->ColCount() - w), r = first + Pick(a, rows - h + 1);
        if (G->BaseCell(c, r).Y < first)
            break;  // the block would go over the header
        G->SetFocus();
        G->FocusCell(c, r);
        Press('V', TShiftState(ssCtrl));
        // The block lands at the selection (taken to the base of an area
        // under its first cell): the rows there hold its texts now.
        const TGridRect s = G->Selection();
        for (Integer y = 0; y < h && s.Top + y < G->RowCount(); ++y) {
            const QString label = G->GridCells(0, s.Top + y);
            if (label.isEmpty())
                continue;
            for (Integer x = 0; x < w && s.Left + x < G->AllColCount(); ++x)
                S.Texts[label][G->GridCells(s.Left + x, 0)] = S.Clip[size_t(y)][size_t(x)];
        }
        break;
    }
    case 33:  // OpenListEditor: a list editor with its list dropped
        OpenEditor(S, a, true);
        break;
    case 34:  // HideAllColumns: every column that can go
        G->HideColumns(0, G->AllColCount() - 1);
        break;
    case 35:  // Wheel: a turn over the grid, either way
        TestInput::Wheel(G, Pick(a, 2) == 0 ? 120 : -120);
        break;
    case 36:  // FilterRow: one shown row put to such a filter by code
        if (rows > 0) {
            LabelFilter(G, a);
            G->FilterRow(first + Pick(a, rows));
        }
        break;
    default:
        ApplyEditStep(S, Step.Op - int(kOps.size()), a);
        break;
    }
}

std::string Check(TOpsGrid& S)
{
    TExStringGrid* G = S.G;
    // A box shown by the step (a failing paint, an error).
    if (!DialogSeam::Shown().empty())
        return "a box: " + DialogSeam::Shown().front().Text.toStdString();
    if (std::string f = gridcheck::MergeFaults(G); !f.empty())
        return f;
    if (std::string f = gridcheck::HtmlFaults(G); !f.empty())
        return f;
    if (Editing(G) && (G->Row() < G->FixedRows() || G->Row() >= G->RowCount()))
        return "an editor open on row " + std::to_string(G->Row()) + " of " + std::to_string(G->RowCount());
    const TWinControl* focus = Screen->ActiveControl();
    if (focus == nullptr || !focus->Visible())
        return "the focus is on no control that shows";
    // The rows, shown and hidden, each once.
    std::map<QString, int> labels;
    for (Integer r = 1; r < G->AllRowCount(); ++r)
        if (const QString l = G->AllGridCells(0, r); !l.isEmpty())
            ++labels[l];
    if (labels != S.Labels) {
        std::string lost, extra;
        for (const auto& [l, n] : S.Labels)
            if (labels[l] < n)
                lost += " " + l.toStdString();
        for (const auto& [l, n] : labels)
            if (S.Labels.count(l) == 0 || S.Labels.at(l) < n)
                extra += " " + l.toStdString();
        return "rows lost:" + lost + "; rows doubled or unknown:" + extra;
    }
    // The columns, each once, by header.
    std::set<QString> headers;
    for (Integer c = 1; c < G->AllColCount(); ++c)
        if (!headers.insert(G->GridCells(c, 0)).second)
            return "two columns headed " + G->GridCells(c, 0).toStdString();
    if (headers != S.Headers) {
        std::string h1, h2;
        for (const QString& h : headers) h1 += " " + h.toStdString();
        for (const QString& h : S.Headers) h2 += " " + h.toStdString();
        return "the columns are not those there were:" + h1 + " /" + h2;
    }
    // Every cell's own text.
    SettleEdit(S);
    for (Integer r = 1; r < G->AllRowCount(); ++r) {
        const QString label = G->AllGridCells(0, r);
        if (label.isEmpty())
            continue;
        const auto& texts = S.Texts[label];
        for (Integer c = 1; c < G->AllColCount(); ++c) {
            const QString h = G->GridCells(c, 0), t = G->AllGridCells(c, r);
            const auto it = texts.find(h);
            const QString want = it != texts.end() ? it->second : QString();
            const TEditWatch& e = S.Edit;
            if (t == want || (e.Open && e.Label == label && e.Header == h && e.Taken.count(t) > 0))
                continue;
            return "row " + label.toStdString() + " holds \"" + t.toStdString() + "\" in column " + h.toStdString()
                   + " (" + std::to_string(c) + "), not \"" + want.toStdString() + "\"";
        }
    }
    // The disjunct cell list: each cell once, and each answers as listed.
    if (G->MouseActions()->DisjunctCellSelect()) {
        std::set<std::pair<Integer, Integer>> listed;
        for (Integer i = 0; i < G->SelectedCellsCount(); ++i) {
            const TGridCoord c = G->SelectedCell(i);
            if (!listed.insert({c.X, c.Y}).second)
                return "cell " + std::to_string(c.X) + "," + std::to_string(c.Y) + " listed twice";
            if (!G->SelectedCells(c.X, c.Y))
                return "listed cell " + std::to_string(c.X) + "," + std::to_string(c.Y) + " answers as not selected";
        }
    }
    if (S.UnHidAll && G->NumHiddenRows() > 0)
        return "UnHideRowsAll left " + std::to_string(G->NumHiddenRows()) + " rows hidden";
    // A paint that fails shows its error in a box.
    GrabControl(G);
    if (!DialogSeam::Shown().empty())
        return "painting: " + DialogSeam::Shown().front().Text.toStdString();
    return {};
}

} // namespace

TEST(GridRandomOps, EveryCellKeepsItsTextThroughAnyOperations)
{
    randomops::Suite<TOpsGrid> suite;
    suite.OpNames = kOps;
    suite.OpNames.insert(suite.OpNames.end(), kEditOps.begin(), kEditOps.end());
    suite.OpNames.insert(suite.OpNames.end(), kShowOps.begin(), kShowOps.end());
    suite.Make = [] {
        DialogSeam::Clear();
        return MakeState();
    };
    suite.Apply = [](TOpsGrid& S, const randomops::Step& Step) {
        DialogSeam::Clear();
        Apply(S, Step);
        RecoverActivation(S);
    };
    suite.Check = Check;
    // A box shown by a failing step is the check's to report, not a fault
    // of its own.
    DialogSeam::SetUnansweredHandler([](const TShownDialog&) {});
    const std::string fault =
        randomops::Run(suite, 1, randomops::SeedCount(24), 60);
    DialogSeam::SetUnansweredHandler([](const TShownDialog& d) {
        ADD_FAILURE() << "A dialog nobody answered: " << d.Text.toStdString();
    });
    EXPECT_EQ(fault, "");
}
