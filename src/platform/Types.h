/*
 * Defines the value types the layer builds on: fixed-width integer aliases, points, sizes and
 * half-open rectangles with free functions that test or change them in place, colours packed as
 * integers, and a bit set of input flags. Each is a constexpr value type with memberwise equality,
 * so it can be copied, compared and computed at compile time.
 */
#pragma once
// Basic value types shared by the whole platform layer and everything above
// it: integer aliases, points, sizes, rectangles, colours and input states.

#include <cstdint>
#include <algorithm>

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Byte = std::uint8_t;
using Word = std::uint16_t;
using LongWord = std::uint32_t;
using SmallInt = std::int16_t;
using ShortInt = std::int8_t;

struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(Integer x, Integer y) : X(x), Y(y) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    Integer cx = 0;
    Integer cy = 0;
    constexpr TSize() = default;
    constexpr TSize(Integer w, Integer h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom are exclusive, as everywhere in the layer.
struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(Integer l, Integer t, Integer r, Integer b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(TPoint tl, TPoint br) : Left(tl.X), Top(tl.Y), Right(br.X), Bottom(br.Y) {}
    // Not clamped, so Right < Left gives a negative width; IsEmpty treats that case as empty as
    // well.
    constexpr Integer Width() const { return Right - Left; }
    constexpr Integer Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Half-open: Rect(0,0,10,10) contains (9,9) but not (10,0) or (0,10).
    constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(Integer x, Integer y) { return {x, y}; }
constexpr TRect Rect(Integer l, Integer t, Integer r, Integer b) { return {l, t, r, b}; }
// Turns a size into the exclusive corner: Bounds(2,3,10,5) gives (2,3,12,8).
constexpr TRect Bounds(Integer l, Integer t, Integer w, Integer h) { return {l, t, l + w, t + h}; }
constexpr bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }
constexpr bool IsRectEmpty(const TRect& r) { return r.IsEmpty(); }
constexpr bool EqualRect(const TRect& a, const TRect& b) { return a == b; }
// Moves each edge outward, so the width grows by 2*dx; a negative dx or dy shrinks the rectangle.
constexpr void InflateRect(TRect& r, Integer dx, Integer dy) { r.Left -= dx; r.Top -= dy; r.Right += dx; r.Bottom += dy; }
constexpr void OffsetRect(TRect& r, Integer dx, Integer dy) { r.Left += dx; r.Right += dx; r.Top += dy; r.Bottom += dy; }
// Right-to-left layout within a width: the pixel column X lands on column
// Width - 1 - X and a rectangle [Left, Right) on [Width - Right, Width - Left)
// (x becoming Width - x). Applying either twice gives back what it took.
constexpr Integer MirroredX(Integer Width, Integer X) { return Width - 1 - X; }
// With Width 100, [10,30) becomes [70,90), and MirroredX maps its first column, 10, to 89, the
// last column of the new range.
constexpr TRect MirroredRect(Integer Width, const TRect& r) { return {Width - r.Right, r.Top, Width - r.Left, r.Bottom}; }
// Sets dst to the overlap of a and b; returns false (dst emptied) when they do not overlap.
constexpr bool IntersectRect(TRect& dst, const TRect& a, const TRect& b)
{
    // The overlap is the larger of the two near edges and the smaller of the two far edges:
    // (0,0,10,10) and (5,5,20,20) give (5,5,10,10).
    dst = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    // Rectangles that only touch, such as [0,10) and [10,20), give Left == Right and so count as
    // no overlap.
    if (dst.IsEmpty()) { dst = {}; return false; }
    return true;
}
// Sets dst to the smallest rectangle holding a and b (empty ones ignored).
constexpr bool UnionRect(TRect& dst, const TRect& a, const TRect& b)
{
    // When a is empty, dst is b even if b is empty too, so the result is empty only when both
    // inputs are.
    if (a.IsEmpty()) dst = b;
    else if (b.IsEmpty()) dst = a;
    else dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
    // False only when both inputs were empty.
    return !dst.IsEmpty();
}

// Colours are 0x00BBGGRR; values with the high byte 0xFF name a system colour
// (its index in the low byte), resolved by ColorToRGB.
using TColor = std::int32_t;

// Red goes in the low byte: RGB(0x12,0x34,0x56) is 0x563412.
constexpr TColor RGB(Byte r, Byte g, Byte b) { return TColor(r | (g << 8) | (b << 16)); }
// These ignore the high byte, so on a system colour GetRValue gives its index.
constexpr Byte GetRValue(TColor c) { return Byte(c & 0xFF); }
constexpr Byte GetGValue(TColor c) { return Byte((c >> 8) & 0xFF); }
constexpr Byte GetBValue(TColor c) { return Byte((c >> 16) & 0xFF); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

// The cast puts 0xFF in the sign byte of a 32-bit signed value, so this and every system colour
// below are negative.
constexpr TColor clSystemColor = TColor(0xFF000000);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

// Their high bytes are neither 0 nor 0xFF, so neither reads as a plain RGB value or as a system
// colour.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// Keyboard and mouse state carried with input events.
enum TShiftStateFlag : Word {
    // Each flag is a single bit, so any combination fits in the one Word of a TShiftState.
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};

// A set of TShiftStateFlag values: s.Contains(ssCtrl), s | ssShift.
class TShiftState {
public:
    constexpr TShiftState() = default;
    // Not explicit, so a single flag can be passed wherever a set is expected.
    constexpr TShiftState(TShiftStateFlag f) : bits_(f) {}
    // Takes any Word as it is, including bits that no flag names.
    static constexpr TShiftState FromBits(Word b) { TShiftState s; s.bits_ = b; return s; }
    // True when any bit of f is set, which for a single flag means membership.
    constexpr bool Contains(TShiftStateFlag f) const { return (bits_ & f) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr Word Bits() const { return bits_; }
    constexpr TShiftState& operator|=(TShiftState o) { bits_ |= o.bits_; return *this; }
    // Clears the bits of o: (ssShift | ssCtrl) - ssCtrl leaves ssShift.
    constexpr TShiftState& operator-=(TShiftState o) { bits_ &= Word(~o.bits_); return *this; }
    friend constexpr TShiftState operator|(TShiftState a, TShiftState b) { a |= b; return a; }
    friend constexpr TShiftState operator-(TShiftState a, TShiftState b) { a -= b; return a; }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;
private:
    Word bits_ = 0;
};
// Without this, two unscoped enum values would combine to an int, which does not convert to a
// TShiftState; this keeps ssShift | ssCtrl a set.
constexpr TShiftState operator|(TShiftStateFlag a, TShiftStateFlag b) { return TShiftState(a) | TShiftState(b); }

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
