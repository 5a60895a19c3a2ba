#pragma once
// Column sizes and positions, column states, visual properties and print
// settings kept in files, a part the string grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridSettingsFiles {
public:
    void SaveColSizes();
    void LoadColSizes();
    virtual void SaveColPositions();
    virtual void LoadColPositions();
    QString ColumnStatesToString();
    void StringToColumnStates(const QString& Value);
    // Raise "Cannot Create " / "Cannot open file " + FileName when the file
    // cannot be written or read.
    void SaveVisualProps(const QString& FileName);
    void LoadVisualProps(const QString& FileName);
    void SavePrintSettings(const QString& Key, const QString& Section);
    void LoadPrintSettings(const QString& Key, const QString& Section);

protected:
    ~TExGridSettingsFiles() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
