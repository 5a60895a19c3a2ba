#pragma once
#include <QString>

#include "platform/Control.h"

class TExStringGrid;

// The look-alike of a header cell that follows a column or row dragged by
// its header (the grid's MoveButton).
class THeaderDragButton : public TCustomControl {
public:
    explicit THeaderDragButton(TExStringGrid* AGrid);
    QString ClassName() const override { return QStringLiteral("THeaderDragButton"); }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { FFlat = Value; }

protected:
    void Paint() override;

private:
    TExStringGrid* FGrid;
    QString FCaption;
    bool FFlat = false;
};
