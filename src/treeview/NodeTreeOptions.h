/*
 * Holds the settings objects a TBaseNodeTree owns: option bit sets, a fixed table of colours and
 * the scroll bar settings. Each object keeps a raw pointer to its tree, given at construction. The
 * option classes form a chain: TCustomStringTreeOptions adds a string option byte and joins the
 * copy between option sets by overriding AssignTo, while the leaf classes only rename ClassName.
 * Setters of plain fields store the value as given, except the scroll increments, which are
 * clamped.
 */
#pragma once
// The option sets, colours and scroll bar options of a tree.

#include "platform/Graphics.h"
#include "treeview/NodeTreeTypes.h"

// Forward declaration only: the classes here hold pointers to the tree and never need its layout.
class TBaseNodeTree;

// The behaviour switches of one tree; every setter reacts on its owner.
class TCustomNodeTreeOptions : public TPersistent {
public:
    // explicit keeps a tree pointer from turning into an options object by implicit conversion.
    explicit TCustomNodeTreeOptions(TBaseNodeTree* AOwner);
    QString ClassName() const override { return QStringLiteral("TCustomNodeTreeOptions"); }
    void Assign(const TPersistent* Source) override;

    TBaseNodeTree* Owner() const { return FOwner; }
    TNtPaintOptions PaintOptions() const { return FPaintOptions; }
    void SetPaintOptions(TNtPaintOptions Value);
    TNtAnimationOptions AnimationOptions() const { return FAnimationOptions; }
    void SetAnimationOptions(TNtAnimationOptions Value) { FAnimationOptions = Value; }
    TNtAutoOptions AutoOptions() const { return FAutoOptions; }
    void SetAutoOptions(TNtAutoOptions Value);
    TNtSelectionOptions SelectionOptions() const { return FSelectionOptions; }
    void SetSelectionOptions(TNtSelectionOptions Value);
    TNtMiscOptions MiscOptions() const { return FMiscOptions; }
    void SetMiscOptions(TNtMiscOptions Value);
    TNtExportMode ExportMode() const { return FExportMode; }
    void SetExportMode(TNtExportMode Value) { FExportMode = Value; }

protected:
    using TPersistent::AssignTo; // beside the copy between option sets
    // Virtual so that a derived option set copies its extra fields too; TCustomStringTreeOptions
    // overrides it for FStringOptions.
    virtual void AssignTo(TCustomNodeTreeOptions* Dest) const;

private:
    // Lets the tree read and write the fields below directly, without going through the setters.
    friend class TBaseNodeTree;
    // Not owned: nothing here deletes it, so the tree must outlive its options.
    TBaseNodeTree* FOwner;
    // Each set starts from its default mask in NodeTreeTypes.h; animation and selection options
    // start empty.
    TNtPaintOptions FPaintOptions = DefaultPaintOptions;
    TNtAnimationOptions FAnimationOptions = 0;
    TNtAutoOptions FAutoOptions = DefaultAutoOptions;
    TNtSelectionOptions FSelectionOptions = 0;
    TNtMiscOptions FMiscOptions = DefaultMiscOptions;
    TNtExportMode FExportMode = emAll;
};

class TNodeTreeOptions : public TCustomNodeTreeOptions {
public:
    using TCustomNodeTreeOptions::TCustomNodeTreeOptions;
    QString ClassName() const override { return QStringLiteral("TNodeTreeOptions"); }
};

class TCustomStringTreeOptions : public TCustomNodeTreeOptions {
public:
    explicit TCustomStringTreeOptions(TBaseNodeTree* AOwner) : TCustomNodeTreeOptions(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TCustomStringTreeOptions"); }
    TNtStringOptions StringOptions() const { return FStringOptions; }
    void SetStringOptions(TNtStringOptions Value);

protected:
    void AssignTo(TCustomNodeTreeOptions* Dest) const override;

private:
    // Starts as 1 | 4 = 5: captions saved and edit changes accepted automatically, with
    // toShowStaticText (2) off.
    TNtStringOptions FStringOptions = toSaveCaptions | toAutoAcceptEditChange;
};

class TStringTreeOptions : public TCustomStringTreeOptions {
public:
    using TCustomStringTreeOptions::TCustomStringTreeOptions;
    QString ClassName() const override { return QStringLiteral("TStringTreeOptions"); }
};

// ---------------------------------------------------------------- colours

class TNtColors : public TPersistent {
public:
    // ColorCount stays last: it equals the number of colours before it (17) and sizes FColors, so
    // a new colour goes in front of it.
    enum Index {
        DisabledColor, DropMarkColor, DropTargetColor, FocusedSelectionColor, GridLineColor, TreeLineColor,
        UnfocusedSelectionColor, BorderColor, HotColor, FocusedSelectionBorderColor, UnfocusedSelectionBorderColor,
        DropTargetBorderColor, SelectionRectangleBlendColor, SelectionRectangleBorderColor, HeaderHotColor,
        SelectionTextColor, UnfocusedColor, ColorCount
    };
    explicit TNtColors(TBaseNodeTree* AOwner);
    QString ClassName() const override { return QStringLiteral("TNtColors"); }
    void Assign(const TPersistent* Source) override;
    // No range check: i must lie below ColorCount.
    TColor GetColor(Index i) const { return FColors[i]; }
    void SetColor(Index i, TColor Value);
    TColor TreeBackgroundColor() const;
    TColor TreeFontColor() const;

private:
    TBaseNodeTree* FOwner;
    TColor FColors[ColorCount];
};

// ---------------------------------------------------------------- scroll bars

enum TScrollBarStyle { sbmRegular, sbm3D };

class TScrollBarOptions : public TPersistent {
public:
    explicit TScrollBarOptions(TBaseNodeTree* AOwner) : FOwner(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TScrollBarOptions"); }
    void Assign(const TPersistent* Source) override;
    bool AlwaysVisible() const { return FAlwaysVisible; }
    void SetAlwaysVisible(bool Value);
    Word HorizontalIncrement() const { return FIncrementX; }
    // std::clamp keeps the step within 1 to 10000, so 0 becomes 1 and 20000 becomes 10000 and a
    // step never stalls at zero.
    void SetHorizontalIncrement(Word Value) { FIncrementX = std::clamp<Word>(Value, 1, 10000); }
    Word VerticalIncrement() const { return FIncrementY; }
    void SetVerticalIncrement(Word Value) { FIncrementY = std::clamp<Word>(Value, 1, 10000); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TScrollBarStyle ScrollBarStyle() const { return FScrollBarStyle; }
    void SetScrollBarStyle(TScrollBarStyle Value) { FScrollBarStyle = Value; }

private:
    // Held, not owned, like the options' owner.
    TBaseNodeTree* FOwner;
    bool FAlwaysVisible = false;
    Word FIncrementX = 20;
    Word FIncrementY = 20;
    TScrollStyle FScrollBars = ssBoth;
    TScrollBarStyle FScrollBarStyle = sbmRegular;
};
