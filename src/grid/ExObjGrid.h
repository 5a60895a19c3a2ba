#pragma once

#include <QString>

#include "platform/DrawGrid.h"

// The platform's string grid as the base of the grid library's grids.
class TObjStringGrid : public TStringGrid {
public:
    explicit TObjStringGrid(TComponent* AOwner) : TStringGrid(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TObjStringGrid"); }
};
