#pragma once
// Node rows of the string grid, a part the grid derives from. A node row
// carries a ctNode graphic in column 0 (CellBoolean: the node is
// contracted; CellIndex: its span of real rows, itself included, 0 for up
// to the next node; CellErrFrom: the rows added under it) and covers the
// rows of its span, which contracting hides. Rows marked (real) take real
// rows, the others displayed ones.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridNodes {
public:
    void SetCellNode(const TCellNode* Value);
    Integer NodeIndent() const;
    void SetNodeIndent(Integer Value);
    void AddNode(Integer ARow, Integer Span);  // real
    void RemoveNode(Integer ARow);             // real
    void RemoveAllNodes();
    bool IsNode(Integer ARow);
    bool IsSummary(Integer ARow);
    // True for a contracted node.
    bool GetNodeState(Integer ARow);
    // True contracts, false expands a node whose state differs.
    void SetNodeState(Integer ARow, bool Value);
    Integer GetNodeLevel(Integer ARow);
    Integer GetNodeSpan(Integer ARow);
    void SetNodeSpan(Integer ARow, Integer Span);
    void UpdateNodeSpan(Integer ARow, Integer Delta);
    Integer GetSubNodeCount(Integer ARow);
    void UpdateSubNodeCount(Integer ARow, Integer Delta);
    void ExpandNode(Integer ARow);    // real
    void ContractNode(Integer ARow);  // real
    void ExpandAll();
    void ContractAll();
    Integer GetParentRow(Integer ARow);
    void InsertChildRow(Integer ARow, Integer InsertAt);  // real
    void RemoveChildRow(Integer ARow);                    // real
    void InsertNormalRow(Integer ARow);                   // real
    void RemoveNormalRow(Integer ARow);
    // 0 for a node row; 1 where the tree line ends; 2 inside a span.
    Integer GetNodeSpanType(Integer ARow);
    bool IsOnNodeGlyph(Integer ARow, Integer X);
    void MarkSummaryRow(Integer ARow);  // real
    // The displayed row after the span of node row ARow.
    Integer NodeSpanEnd(Integer ARow);

protected:
    ~TExGridNodes() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
