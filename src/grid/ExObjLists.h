#pragma once
// Integer and sort-index lists and the list of controls placed in cells.

#include <QString>

#include <cstdint>
#include <unordered_map>

#include "grid/ExObjTypes.h"
#include "platform/Control.h"
#include "platform/Lists.h"

// A list of integers that belongs to one cell and reports its changes.
class TIntList : public TList {
public:
    TIntList(Integer Col, Integer Row) : FCol(Col), FRow(Row) {}
    QString ClassName() const override { return QStringLiteral("TIntList"); }

    Integer Items(Integer Index) const { return GetInteger(Index); }
    Integer GetInteger(Integer Index) const;
    // Stores the value and fires OnChange.
    void SetInteger(Integer Index, Integer Value);
    // Append and delete fire OnChange; insert and clear do not.
    Integer Add(Integer Value);
    void Delete(Integer Index);
    void Insert(Integer Index, Integer Value);
    // Deletes the first entry equal to Value (firing OnChange); nothing when absent.
    void DeleteValue(Integer Value);
    bool HasValue(Integer Value) const;
    // The entries as decimal numbers joined by ",".
    QString StrValue() const;
    // Clears the list and adds each comma-separated integer; raises
    // EConvertError at a part that is no integer.
    void SetStrValue(const QString& Value);

    Integer Col() const { return FCol; }
    Integer Row() const { return FRow; }
    TImageChangeEvent OnChange;

private:
    void Changed();
    Integer FCol;
    Integer FRow;
};

// The values of an integer list kept beside it, so that whether a value is
// listed is looked up, not searched for, and a value is taken out by
// looking from both ends of the list. Made again from the list whenever the
// list changed since (the program may change the list itself); changes made
// through it keep it in step, unless the list's change handler changes the
// list further.
class TListValueIndex {
public:
    bool Has(const TIntList& List, Integer Value);
    // Appends Value to List.
    void Add(TIntList& List, Integer Value);
    // Takes one entry equal to Value out of List: the first of several, the
    // only one wherever it stands.
    void Delete(TIntList& List, Integer Value);
    void Clear(TIntList& List);

private:
    void Bring(const TIntList& List);
    std::unordered_map<Integer, Integer> FCounts;  // how often each value stands in the list
    std::uint64_t FAt = 0;                         // the list's count of changes it matches
};

// Sort columns: the column index in bits 0 to 30, bit 31 set for descending.
class TSortIndexList : public TIntList {
public:
    TSortIndexList() : TIntList(0, 0) {}
    QString ClassName() const override { return QStringLiteral("TSortIndexList"); }

    void AddIndex(Integer ColumnIndex, bool Ascending);
    // Position of the first entry for the column, -1 when none.
    Integer FindIndex(Integer ColumnIndex) const;
    Integer SortColumns(Integer Index) const;
    void SetSortColumns(Integer Index, Integer Value);
    // True for ascending.
    bool SortDirections(Integer Index) const;
    void SetSortDirections(Integer Index, bool Value);
    void ToggleIndex(Integer ColumnIndex);
    // "u3;d5": direction and column of each entry.
    QString SaveToString() const;
    void LoadFromString(const QString& Value);
};

// A control placed in cell (X, Y); the control is not owned.
class TControlItem : public TObject {
public:
    TControlItem(Integer X, Integer Y, TControl* AObject) : FX(X), FY(Y), FObject(AObject) {}
    QString ClassName() const override { return QStringLiteral("TControlItem"); }
    Integer X() const { return FX; }
    Integer Y() const { return FY; }
    void SetX(Integer Value) { FX = Value; }
    void SetY(Integer Value) { FY = Value; }
    TControl* Object() const { return FObject; }

private:
    Integer FX;
    Integer FY;
    TControl* FObject;
};

// The controls placed in cells; owns its items, not the controls.
class TControlList : public TObjectList {
public:
    TControlList() : TObjectList(true) {}
    ~TControlList() override;
    QString ClassName() const override { return QStringLiteral("TControlList"); }

    void AddControl(Integer X, Integer Y, TControl* AObject);
    // Index of the first item of cell (X, Y), -1 when none.
    Integer ControlIndex(Integer X, Integer Y) const;
    TControlItem* Control(Integer Index) const { return static_cast<TControlItem*>(Items(Index)); }
    void RemoveControl(Integer Index);
    // True when an item's control is a windowed control with that window.
    bool HasHandle(HWND Handle) const;
};
