/*
 * Declares a tree that hands node painting, node width and cell content margins to handlers the
 * owner sets as std::function members, each given the tree as Sender. TNodeDrawTree adds only its
 * own options class on top of TCustomNodeDrawTree.
 */
#pragma once
// The draw tree: a tree that leaves each cell's content to its owner.

#include "treeview/BaseNodeTree.h"

using TNtDrawNodeEvent = std::function<void(TBaseNodeTree* Sender, const TNtPaintInfo& PaintInfo)>;
using TNtGetNodeWidthEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* HintCanvas, PDataNode Node, TColumnIndex Column, Integer& NodeWidth)>;
using TNtGetCellContentMarginEvent = std::function<void(TBaseNodeTree* Sender, TCanvas* HintCanvas, PDataNode Node, TColumnIndex Column,
                                                        TNtCellContentMarginType CellContentMarginType, TPoint& CellContentMargin)>;

class TCustomNodeDrawTree : public TBaseNodeTree {
public:
    explicit TCustomNodeDrawTree(TComponent* AOwner) : TBaseNodeTree(AOwner) {}
    // Stops cache validation before this level's members are destroyed. InterruptCacheValidation
    // runs only when validation has not been stopped yet or the worker still holds a request for
    // this tree.
    ~TCustomNodeDrawTree() override { StopCacheValidation(); }
    QString ClassName() const override { return QStringLiteral("TCustomNodeDrawTree"); }
    Integer GetNodeWidth(PDataNode Node, TColumnIndex Column, TCanvas* Canvas = nullptr) override;
    // An empty std::function here means no handler is set.
    TNtDrawNodeEvent OnDrawNode;
    TNtGetNodeWidthEvent OnGetNodeWidth;
    // The draw tree's content margin: (0, 0) unless this answers otherwise.
    TNtGetCellContentMarginEvent OnGetCellContentMargin;

protected:
    void PaintNodeContent(TNtPaintInfo& PaintInfo) override;
    TPoint DoGetCellContentMargin(PDataNode Node, TColumnIndex Column, TNtCellContentMarginType CellContentMarginType = ccmtAllSides,
                                  TCanvas* Canvas = nullptr) override;
};

class TNodeDrawTree : public TCustomNodeDrawTree {
public:
    explicit TNodeDrawTree(TComponent* AOwner) : TCustomNodeDrawTree(AOwner) { ReplaceOptions(); }
    // Repeated at each level, since each destructor runs before its base's destructor.
    ~TNodeDrawTree() override { StopCacheValidation(); }
    QString ClassName() const override { return QStringLiteral("TNodeDrawTree"); }

protected:
    TCustomNodeTreeOptions* GetOptionsClass() override;
};
