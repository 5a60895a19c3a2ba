#pragma once
// A cell graphic whose object counts its own destruction: a test that frees
// a grid sees whether the grid freed the cell's properties (and with them
// the graphic), in any build, not only under the leak checker.

#include "grid/ExGridCellGraphic.h"

#include "platform/Object.h"

class TCountedObject : public TObject {
public:
    explicit TCountedObject(int& Destroyed) : FDestroyed(Destroyed) {}
    ~TCountedObject() override { ++FDestroyed; }
    QString ClassName() const override { return QStringLiteral("TCountedObject"); }

private:
    int& FDestroyed;
};

// A bitmap cell graphic that owns a counted object.
inline TCellGraphic* CountedGraphic(int& Destroyed)
{
    auto* g = new TCellGraphic;
    g->CellType = ctBitmap;
    g->CellCreated = true;
    g->SetCellBitmap(new TCountedObject(Destroyed));
    return g;
}
