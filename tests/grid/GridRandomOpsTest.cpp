// Random sequences of the grid's row and column operations, as code built on
// the grid and its user make them: inserting, removing, moving and swapping
// rows and columns, hiding and showing them, merging and splitting cells,
// sorting by code and by a header click, unsorting, grouping, filters, and
// an editor open in a cell while it all happens. After every step: every
// merged area lies in the grid with its covered cells, every row shows its
// own cells, no row is lost or doubled, and the grid paints; showing every
// row brings every hidden one back. A failing seed prints its shortest
// sequence of steps.
#include "grid/ExGrid.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/Messages.h"
#include "platform/TestHooks.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "GridInvariants.h"
#include "RandomOps.h"

namespace {

constexpr Integer kRows = 10;  // data rows under one fixed row
constexpr Integer kCols = 5;   // column 0 the rows' labels, column 4 a shared key

struct TOpsGrid {
    std::unique_ptr<TForm> Form;
    TExStringGrid* G = nullptr;
    std::map<QString, int> Labels;  // the rows that must exist, shown or hidden
    Integer NextLabel = 1;
    bool UnHidAll = false;  // the last step showed every row

    // Labels a row "R<n>" and its cells "R<n>.<column>" (the key column a
    // key that several rows share).
    void Label(Integer Row)
    {
        // Each cell's own text, also where a merged area covers it (a text
        // set there would go to the area's base).
        const QString label = QStringLiteral("R%1").arg(NextLabel++);
        G->SetGridCell(0, Row, label);
        // The key goes to the key column, wherever it has moved.
        for (Integer c = 1; c < G->AllColCount(); ++c)
            G->SetGridCell(c, Row, G->GridCells(c, 0) == QStringLiteral("H4") ? QStringLiteral("g%1").arg(NextLabel % 3)
                                                                                : QStringLiteral("%1.%2").arg(label).arg(c));
        ++Labels[label];
    }
};

std::unique_ptr<TOpsGrid> MakeState()
{
    auto s = std::make_unique<TOpsGrid>();
    s->Form = std::make_unique<TForm>(nullptr);
    s->Form->SetClientSize(480, 300);
    s->G = new TExStringGrid(s->Form.get());
    s->G->SetParent(s->Form.get());
    s->G->SetBounds(0, 0, 480, 300);
    s->G->SetColCount(kCols);
    s->G->SetRowCount(kRows + 1);
    s->G->SetDefaultRowHeight(22);
    s->G->SetOptions(s->G->Options() | goEditing);
    s->G->SortSettings()->SetShow(true);
    for (Integer c = 1; c < kCols; ++c)
        s->G->SetCells(c, 0, QStringLiteral("H%1").arg(c));
    for (Integer r = 1; r <= kRows; ++r)
        s->Label(r);
    s->Form->Show();
    s->G->SetFocus();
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

const std::vector<std::string> kOps = {
    "InsertRows", "RemoveRows", "MoveRow",      "MoveRows",     "SwapRows",   "HideRow",  "UnHideRow",
    "UnHideRowsAll", "InsertCol", "RemoveCol",  "HideColumn",   "UnHideColumn", "MoveColumn", "SwapColumns",
    "Merge",      "Split",      "SortByCode",   "SortByHeader", "UnSort",     "Group",    "UnGroup",
    "FilterOn",   "FilterOff",  "OpenEditor",   "CloseEditor",
};

void Apply(TOpsGrid& S, const randomops::Step& Step)
{
    TExStringGrid* G = S.G;
    uint32_t a = Step.Arg;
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
        if (!label.isEmpty() && --S.Labels[label] == 0)
            S.Labels.erase(label);
        break;
    }
    case 2:  // MoveRow
        if (rows > 1)
            G->MoveRow(first + Pick(a, rows), first + Pick(a, rows));
        break;
    case 3:  // MoveRows
        if (rows > 2) {
            const Integer n = 1 + Pick(a, 2), from = first + Pick(a, rows - n + 1);
            G->MoveRows(from, first + Pick(a, rows + 1), n);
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
    case 8:  // InsertCol
        G->InsertCols(1 + Pick(a, G->AllColCount()), 1);
        break;
    case 9:  // RemoveCol
        if (G->AllColCount() > 2)
            G->RemoveCols(1 + Pick(a, G->AllColCount() - 1), 1);
        break;
    case 10:  // HideColumn
        if (G->ColCount() > 2)
            G->HideColumn(1 + Pick(a, G->AllColCount() - 1));
        break;
    case 11:  // UnHideColumn
        if (Pick(a, 3) == 0)
            G->UnHideColumnsAll();
        else
            G->UnHideColumn(1 + Pick(a, G->AllColCount() - 1));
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
                // its new group's key, which only a shared key shows rightly
        if (G->GroupColumn() > 0)
            break;
        for (Integer c = 1; c < G->AllColCount(); ++c)
            if (G->GridCells(c, 0) == QStringLiteral("H4")) {
                G->Group(c);
                break;
            }
        break;
    }
    case 20:  // UnGroup
        G->UnGroup();
        break;
    case 21: {  // FilterOn: the rows whose label ends in some digits
        G->Filter()->Clear();
        TFilterData* f = G->Filter()->Add();
        f->Column = 0;
        QString digits;
        for (QChar d : QStringLiteral("0123456789"))
            if (Pick(a, 2) == 0)
                digits += QStringLiteral("*%1|").arg(d);
        f->Condition = digits.isEmpty() ? QStringLiteral("*1") : digits.chopped(1);
        G->ApplyFilter();
        break;
    }
    case 22:  // FilterOff
        G->RemoveLastFilter();
        break;
    case 23: {  // OpenEditor: a click on a cell, F2, a typed character
        if (rows <= 0 || G->ColCount() < 2)
            break;
        const Integer r = ShownRow(G, a), c = 1 + Pick(a, G->ColCount() - 1);
        TestInput::Click(G, Middle(G, c, r));
        TestInput::KeyDown(G, VK_F2);
        TestInput::KeyUp(G, VK_F2);
        if (G->EditorMode())
            TestInput::TypeText(G->InplaceEditor() ? static_cast<TControl*>(G->InplaceEditor()) : G, QStringLiteral("x"));
        break;
    }
    case 24:  // CloseEditor: Enter or Escape
        if (G->EditorMode()) {
            const Word key = Pick(a, 2) == 0 ? VK_RETURN : VK_ESCAPE;
            TControl* target = G->InplaceEditor() ? static_cast<TControl*>(G->InplaceEditor()) : G;
            TestInput::KeyDown(target, key);
            TestInput::KeyUp(target, key);
        }
        break;
    default:
        break;
    }
}

std::string Check(TOpsGrid& S)
{
    TExStringGrid* G = S.G;
    if (std::string f = gridcheck::MergeFaults(G); !f.empty())
        return f;
    if (std::string f = gridcheck::RowFaults(G); !f.empty())
        return f;
    std::map<QString, int> labels;
    for (Integer r = 0; r < G->AllRowCount(); ++r)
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
    if (S.UnHidAll && G->NumHiddenRows() > 0)
        return "UnHideRowsAll left " + std::to_string(G->NumHiddenRows()) + " rows hidden";
    // A paint that fails shows its error in a box.
    DialogSeam::Clear();
    GrabControl(G);
    if (!DialogSeam::Shown().empty())
        return "painting: " + DialogSeam::Shown().front().Text.toStdString();
    return {};
}

} // namespace

TEST(GridRandomOps, EveryRowKeepsItsCellsThroughAnyOperations)
{
    randomops::Suite<TOpsGrid> suite;
    suite.OpNames = kOps;
    suite.Make = MakeState;
    suite.Apply = Apply;
    suite.Check = Check;
    // A box shown by a failing step is the check's to report, not a fault
    // of its own.
    DialogSeam::SetUnansweredHandler([](const TShownDialog&) {});
    const std::string fault = randomops::Run(suite, 1, randomops::SeedCount(24), 60);
    DialogSeam::SetUnansweredHandler([](const TShownDialog& d) {
        ADD_FAILURE() << "A dialog nobody answered: " << d.Text.toStdString();
    });
    EXPECT_EQ(fault, "");
}

