#pragma once
// The windows the grid floats over its cells: the arrow that shows where a
// dragged column lands and the glowing focus frame with its alpha mask.

#include <QString>
#include <array>

#include "grid/ExObjTypes.h"
#include "platform/Bitmap.h"
#include "platform/Control.h"
#include "platform/ExtCtrls.h"

// The small arrow that shows where a dragged column will land.
class TArrowWindow : public TPanel {
public:
    // A hidden green arrow window on AOwner (a windowed control).
    TArrowWindow(TWinControl* AOwner, TArrowDirection Direction);
    QString ClassName() const override { return QStringLiteral("TArrowWindow"); }

    TArrowDirection Dir() const { return FDir; }
    // The arrow's outline in window coordinates. arrLeft is the arrow that
    // points to the right and arrRight the one that points to the left.
    const std::array<TPoint, 7>& Arrow() const { return FArrow; }
    static std::array<TPoint, 7> ArrowPoints(TArrowDirection Direction);

protected:
    void CreateParams(TCreateParams& Params) override;
    // The arrow in the window's colour; this platform has no window regions,
    // so the rest of the window shows the owner's colour.
    void Paint() override;

private:
    TArrowDirection FDir;
    std::array<TPoint, 7> FArrow;
};

// ============================================================ focus glow pieces

// The hidden tool window behind the grid's glowing focus frame.
class TGridFocusWindow : public TCustomControl {
public:
    explicit TGridFocusWindow(TComponent* AOwner);
    QString ClassName() const override { return QStringLiteral("TGridFocusWindow"); }

protected:
    void CreateParams(TCreateParams& Params) override;
};

// A 32-bit bitmap with premultiplied alpha and an overall opacity.
class TGridAlphaMask : public TBitmap {
public:
    TGridAlphaMask();
    QString ClassName() const override { return QStringLiteral("TGridAlphaMask"); }
    // From another alpha mask: its opacity and pixels; from any other graphic
    // as a bitmap copies it. The result is 32-bit either way.
    void Assign(const TPersistent* Source) override;
    // Takes Bitmap's size; each pixel gets alpha from Mask's red byte and
    // Bitmap's colour premultiplied by it. Nothing unless Bitmap is 24-bit.
    void MergeMask(TBitmap* Mask, TBitmap* Bitmap, TColor Color);

    Byte Opacity() const { return FOpacity; }
    void SetOpacity(Byte Value) { FOpacity = Value; }

private:
    Byte FOpacity = 255;
};

// Makes the window layered and shows the mask's premultiplied pixels in
// it at the mask's opacity; nothing for an empty mask.
void ApplyAlphaMask(TWinControl* Window, TGridAlphaMask* Mask);

// A 24-bit black bitmap with a white rounded rectangle (filled with PenWidth
// below 1, else outlined), blurred by BlurRadius when above 0.
void CreateRoundRectMask(TBitmap* Bitmap, Integer Width, Integer Height, Integer BlurRadius, Integer CornerSize,
                         Integer PenWidth);
// Gaussian blur of a 24-bit bitmap; raises for any other.
void BlurBitmap(TBitmap* Bitmap, Integer Radius);
