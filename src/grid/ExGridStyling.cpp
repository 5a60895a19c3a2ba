// TExStringGrid: the look presets, the sixteen component styles, colour
// tones, the older colour schemes, following the office suite's theme and
// the application's visual style, and the setters of the selection
// appearance and a few grid switches.

#include "grid/ExGrid.h"

#include <optional>

#include "controls/ButtonColors.h"
#include "controls/EsgCombo.h"
#include "controls/EsgDateTimePicker.h"
#include "grid/ExGridEditors.h"
#include "grid/dropdown/ExDropDown.h"
#include "grid/dropdown/ExTrackBarDropDown.h"
#include "grid/painting/GridGlyphs.h"
#include "platform/Bitmap.h"
#include "platform/InplaceEdit.h"
#include "platform/StdControls.h"

// Both overloads cast this object to the grid, which holds only because TExStringGrid derives from
// TExGridStyling. Every method here reaches the grid's fields through them.
TExStringGrid& TExGridStyling::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridStyling::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// The grid owns the settings object, and the argument's settings are assigned into it. The pointer
// itself is not kept, so Value stays the caller's.
void TExGridStyling::SetSortSettings(const TSortSettings* Value) { Grid().FSortSettings->Assign(Value); }

void TExGridStyling::SetSyncGrid(const TSyncGrid* Value) { Grid().FSyncGrid->Assign(Value); }

void TExGridStyling::SetDragScrollOptions(const TDragScrollOptions* Value) { Grid().FDragScrollOptions->Assign(Value); }

TScrollStyle TExGridStyling::ScrollBarsSetting() const { return Grid().FScrollBars; }

// This setter and the colour setters after it hand the grid's own field and the new value to the
// grid's SetRepaint, rather than writing the field themselves.
void TExGridStyling::SetSelectionColor(TColor Value)
{
    TExStringGrid& G = Grid();
    G.SetRepaint(G.FSelectionColor, Value);
}

void TExGridStyling::SetSelectionColorTo(TColor Value)
{
    TExStringGrid& G = Grid();
    G.SetRepaint(G.FSelectionColorTo, Value);
}

void TExGridStyling::SetSelectionMirrorColor(TColor Value)
{
    TExStringGrid& G = Grid();
    G.SetRepaint(G.FSelectionMirrorColor, Value);
}

void TExGridStyling::SetSelectionMirrorColorTo(TColor Value)
{
    TExStringGrid& G = Grid();
    G.SetRepaint(G.FSelectionMirrorColorTo, Value);
}

void TExGridStyling::SetSelectionTextColor(TColor Value)
{
    TExStringGrid& G = Grid();
    G.SetRepaint(G.FSelectionTextColor, Value);
}

void TExGridStyling::SetActiveCellColor(TColor Value)
{
    TExStringGrid& G = Grid();
    G.SetRepaint(G.FActiveCellColor, Value);
}

void TExGridStyling::SetActiveCellColorTo(TColor Value)
{
    TExStringGrid& G = Grid();
    G.SetRepaint(G.FActiveCellColorTo, Value);
}

void TExGridStyling::SetURLColor(TColor Value) { TExStringGrid& G = Grid(); G.SetRepaint(G.FURLColor, Value); }

// Repaints only on an actual change; passing the current value again does nothing.
void TExGridStyling::SetURLShow(bool Value)
{
    TExStringGrid& G = Grid();
    if (Value != G.FURLShow) {
        G.FURLShow = Value;
        G.Invalidate();
    }
}

void TExGridStyling::SetURLShowInText(bool Value)
{
    TExStringGrid& G = Grid();
    if (Value != G.FURLShowInText) {
        G.FURLShowInText = Value;
        G.Invalidate();
    }
}

// Stored without a change check, but the grid is invalidated only while FURLShow is on.
void TExGridStyling::SetURLFull(bool Value)
{
    TExStringGrid& G = Grid();
    G.FURLFull = Value;
    if (G.FURLShow)
        G.Invalidate();
}

namespace {

// A colour the style leaves as it is.
constexpr TColor Keep = TColor(0x2FFFFFFF);

// One row of the style table. For each colour, Keep means SetStyle leaves the grid's current
// value. Look, when present, replaces the grid's look; tsWhidbey and tsCustom leave it as is.
struct TStyleRow {
    TKavroStyle Style;
    std::optional<TGridLook> Look;
    TColor From, To, MirrorFrom, MirrorTo;  // the grid's header gradient
    TColor Active, ActiveTo;
    TColor Selection, SelectionText;
    TColor GridLine, FixedLine;
    TColor Footer, FooterTo;  // FooterTo Keep in tsOffice2007Silver: the grid's MirrorTo
    // The control look keeps the header gradient (else it ends as clNone).
    bool LookKeepsGradient;
};

// Sixteen rows, one per style. SetStyle finds a row by its Style field, so the order here carries
// no meaning. Only tsCustom and tsTerminal keep every colour except the selection pair. Only the
// tsOffice2003 Blue, Silver and Olive rows, plus tsOffice2007Luna, tsOffice2007Obsidian and
// tsOffice2007Silver, have LookKeepsGradient set.
const TStyleRow Styles[] = {
    {tsOffice2003Blue, glXP, TColor(0xFCE1CB), TColor(0xE0A57D), clNone, clNone, TColor(0x94E6FB), TColor(0x1595EE),
     TColor(0x94E6FB), clBlack, clSilver, clGray, TColor(0xFCE1CB), clNone, true},
    {tsOffice2003Silver, glXP, TColor(0xECE2E1), TColor(0xB39698), clNone, clNone, TColor(0x94E6FB), TColor(0x1595EE),
     TColor(0x94E6FB), clBlack, clSilver, clGray, TColor(0xECE2E1), clNone, true},
    {tsOffice2003Olive, glXP, TColor(0xCFF0EA), TColor(0x8CC0B1), clNone, clNone, TColor(0x94E6FB), TColor(0x1595EE),
     TColor(0x94E6FB), clBlack, clSilver, clGray, TColor(0xCFF0EA), clNone, true},
    {tsOffice2003Classic, glXP, clWhite, TColor(0xCCD4D8), clNone, clNone, TColor(0xD8D5D4), TColor(0xD8D5D4),
     clHighlight, clHighlightText, clSilver, clGray, clWhite, clNone, false},
    {tsOffice2007Luna, glOffice2007, TColor(0xFBF9F6), TColor(0xE8DBD2), clNone, clNone, TColor(0x9DD8F9),
     TColor(0x5EC1F1), TColor(0x5EC1F1), clBlack, TColor(0xF1EDEB), TColor(0xD1BBA4), TColor(0xFBF9F6), clNone, true},
    {tsOffice2007Obsidian, glOffice2007, TColor(0xF7F7F7), TColor(0xDEDEDE), clNone, clNone, TColor(0x9DD8F9),
     TColor(0x5EC1F1), TColor(0x5EC1F1), clBlack, TColor(0xE5D7D0), clGray, TColor(0xF7F7F7), clNone, true},
    {tsWindowsXP, glXP, clBtnFace, clBtnFace, clNone, clNone, clBtnFace, clBtnFace, clHighlight, clHighlightText,
     clSilver, clGray, clBtnFace, clNone, false},
    {tsWhidbey, std::nullopt, clWhite, clBtnFace, clNone, clNone, TColor(0x94E6FB), TColor(0x1595EE), clHighlight,
     clHighlightText, clSilver, clGray, clWhite, clNone, false},
    {tsCustom, std::nullopt, Keep, Keep, Keep, Keep, Keep, Keep, clHighlight, clHighlightText, Keep, Keep, Keep, Keep,
     false},
    {tsOffice2007Silver, glOffice2007, TColor(0xF3F3F1), TColor(0xCAC9C8), Keep, Keep, TColor(0x99CCFF),
     TColor(0x699CFF), TColor(0x95C7F5), clBlack, TColor(0xE5D7D0), clGray, TColor(0xF3F3F1), Keep, true},
    {tsWindowsVista, glVista, clWhite, clWhite, TColor(0xFAF8F7), TColor(0xF4F2F1), TColor(0xFDF8F1), TColor(0xFCEFD5),
     TColor(0xEACAB6), clBlack, TColor(0xECECF0), TColor(0xD4D2D1), clWhite, TColor(0xF4F2F1), false},
    {tsWindows7, glWin7, TColor(0xFDFCFA), TColor(0xFAF0E6), TColor(0xF4E6DC), TColor(0xF7E9DD), TColor(0xFCEBDC),
     TColor(0xFCDBC1), TColor(0xEACAB6), clBlack, TColor(0xECECF0), TColor(0xD4D2D1), TColor(0xFDFCFA),
     TColor(0xF7E9DD), false},
    {tsTerminal, glStandard, Keep, Keep, Keep, Keep, Keep, Keep, clHighlight, clHighlightText, Keep, Keep, Keep, Keep,
     false},
    {tsOffice2010Blue, glOffice2007, TColor(0xF5E7DA), TColor(0xF5E7DA), TColor(0xF5E7DA), TColor(0xF5E7DA),
     TColor(0x5BD5FF), TColor(0x71EFFF), TColor(0xFFDBB7), clBlack, clSilver, TColor(0xC7B0A0), TColor(0xF5E7DA),
     TColor(0xF5E7DA), false},
    {tsOffice2010Silver, glOffice2007, TColor(0xE8E3DF), TColor(0xE8E3DF), TColor(0xE8E3DF), TColor(0xE8E3DF),
     TColor(0x5BD5FF), TColor(0x71EFFF), TColor(0xFFDBB7), clBlack, clSilver, TColor(0xBAB5B1), TColor(0xE8E3DF),
     TColor(0xE8E3DF), false},
    {tsOffice2010Black, glOffice2007, TColor(0x6A6A6A), TColor(0x6A6A6A), TColor(0x6A6A6A), TColor(0x6A6A6A),
     TColor(0x5BD5FF), TColor(0x71EFFF), TColor(0xFFDBB7), clBlack, clSilver, TColor(0x444444), TColor(0x6A6A6A),
     TColor(0x6A6A6A), false},
};

// Calls the setter only for a real colour. A Keep value skips the call, so the grid's current
// colour survives the style change.
void SetIfKept(TColor Value, const std::function<void(TColor)>& Set)
{
    if (Value != Keep)
        Set(Value);
}

// The control look's hover and pressed header gradients.
struct TStateColors {
    TColor From, To, MirrorFrom, MirrorTo, Border;
};

// SetHover and SetDown write the five colours of one header state into the control look, in the
// order TStateColors declares them.
void SetHover(TControlLook* L, const TStateColors& C)
{
    L->SetFixedGradientHoverFrom(C.From);
    L->SetFixedGradientHoverTo(C.To);
    L->SetFixedGradientHoverMirrorFrom(C.MirrorFrom);
    L->SetFixedGradientHoverMirrorTo(C.MirrorTo);
    L->SetFixedGradientHoverBorder(C.Border);
}

void SetDown(TControlLook* L, const TStateColors& C)
{
    L->SetFixedGradientDownFrom(C.From);
    L->SetFixedGradientDownTo(C.To);
    L->SetFixedGradientDownMirrorFrom(C.MirrorFrom);
    L->SetFixedGradientDownMirrorTo(C.MirrorTo);
    L->SetFixedGradientDownBorder(C.Border);
}

// Writes the four header colours straight into the sort settings' fields. SetStyle clears all four
// to clNone before a style may set them again.
void SetSortHeader(TSortSettings* S, TColor Color, TColor ColorTo, TColor Mirror, TColor MirrorTo)
{
    S->HeaderColor = Color;
    S->HeaderColorTo = ColorTo;
    S->HeaderMirrorColor = Mirror;
    S->HeaderMirrorColorTo = MirrorTo;
}

} // namespace

// ------------------------------------------------------------------ look presets

QString TExGridStyling::GridLookToString(TGridLook Value)
{
    // The array is indexed by Value, so its order has to follow TGridLook's. glCustom is answered
    // with an empty string before any indexing.
    static const char* const names[] = {"glStandard", "glSoft",     "glClassic", "glKavro",      "glXP",
                                        "glListView", "glVista",    "glWin7",    "glOffice2007"};
    return Value == glCustom ? QString() : QString::fromLatin1(names[Value]);
}

// Same indexing as GridLookToString, but yields the caption instead of the identifier; glCustom
// again gives an empty string.
QString TExGridStyling::GridLookToCaption(TGridLook Value)
{
    static const char* const names[] = {"Standard", "Soft",          "Classic",   "Kavro",     "Windows XP",
                                        "ListView", "Windows Vista", "Windows 7", "Office2007"};
    return Value == glCustom ? QString() : QString::fromLatin1(names[Value]);
}

// Choosing the look already in place returns at once, so none of ApplyLook's border, scroll and
// colour resets happen.
void TExGridStyling::SetLook(TGridLook Value)
{
    TExStringGrid& G = Grid();
    if (Value == G.FLook)
        return;
    G.ApplyLook(Value);
}

// While the grid is loading, the colour preset of the simple looks and the footer update are
// skipped. The scroll, border and repaint steps at the end run in every case, glCustom included.
void TExStringGrid::ApplyLook(TGridLook Value)
{
    FLook = Value;
    const bool loading = HasState(csLoading);
    // Any named look first clears the header gradients of both control look and grid (mirror
    // halves included) and the sort header colour, so the previous look's colours don't carry
    // over. glCustom keeps them.
    if (Value != glCustom) {
        FControlLook->SetFixedGradientMirrorFrom(clNone);
        FControlLook->SetFixedGradientMirrorTo(clNone);
        FControlLook->SetFixedGradientFrom(clNone);
        FControlLook->SetFixedGradientTo(clNone);
        SetKavroGradientFrom(clNone);
        SetKavroGradientTo(clNone);
        SetKavroGradientMirrorFrom(clNone);
        SetKavroGradientMirrorTo(clNone);
        FSortSettings->HeaderColor = clNone;
    }
    switch (Value) {
    case glVista:
    case glWin7:
    case glOffice2007: {
        // The three modern looks delegate to a component style: glVista to tsWindowsVista, glWin7
        // to tsWindows7, glOffice2007 to tsOffice2007Luna.
        const TKavroStyle style = Value == glVista  ? tsWindowsVista
                                  : Value == glWin7 ? tsWindows7
                                                    : tsOffice2007Luna;
        SetStyle(style);
        // SetStyle does not record the style, so FStyle is written here, just as SetComponentStyle
        // does.
        FStyle = style;
        // Set after SetStyle, because SetStyle first resets the selection style to ssDefault.
        SetSelectionStyle(Value == glVista ? ssVista : Value == glWin7 ? ssWin7 : ssOffice2007);
        break;
    }
    case glCustom:
        break;
    default: {
        // Editors are restyled only at run time; in the designer they are left alone.
        if (!IsDesigning())
            SetEditorsStyle(tsWindowsXP);
        SetSelectionStyle(ssDefault);
        // While loading, only the editors and the selection style change here. The colour preset
        // below is skipped, but the steps after the switch still run.
        if (loading)
            break;
        // glStandard, glSoft and glClassic get a flat button-face header. glKavro, glXP and
        // glListView get a white-to-button-face gradient, which the glKavro and glXP branch below
        // writes again.
        const bool plain = Value == glStandard || Value == glSoft || Value == glClassic;
        if (plain) {
            SetFixedColor(clBtnFace);
            FControlLook->SetFixedGradientFrom(clBtnFace);
            FControlLook->SetFixedGradientTo(clNone);
        } else {
            FControlLook->SetFixedGradientFrom(clWhite);
            FControlLook->SetFixedGradientTo(clBtnFace);
        }
        SetGridFixedLineColor(clGray);
        FControlLook->SetFixedGradientMirrorFrom(clNone);
        FControlLook->SetFixedGradientMirrorTo(clNone);
        SetKavroGradientMirrorFrom(clNone);
        SetKavroGradientMirrorTo(clNone);
        SetGridLineColor(clSilver);
        // Only glKavro and glXP take this colour set. glListView and the three plain looks fall to
        // the else branch, which leaves SelectionColorTo unchanged.
        if (Value == glKavro || Value == glXP) {
            SetActiveCellColor(TColor(0xEACAB6));
            SetActiveCellColorTo(clNone);
            SetSelectionColor(TColor(0xEACAB6));
            SetSelectionColorTo(clNone);
            SetSelectionTextColor(clBlack);
            // The search footer takes the grid's gradient colours as they stand at this point of
            // ApplyLook.
            FSearchFooter->SetColor(KavroGradientFrom());
            FSearchFooter->SetColorTo(KavroGradientTo());
            FControlLook->SetFixedGradientFrom(clWhite);
            // Example: glKavro ends with a white-to-silver header, glXP with white-to-button-face.
            FControlLook->SetFixedGradientTo(Value == glXP ? clBtnFace : clSilver);
            // Hover and pressed gradients get new stops, but the control look's current border
            // colours are passed back in, so only the four gradient stops change.
            SetHover(FControlLook.get(), {TColor(0xCFD0D1), TColor(0xBEC6C8), TColor(0xBEC6C8), TColor(0xABBCBF),
                                          FControlLook->FixedGradientHoverBorder()});
            SetDown(FControlLook.get(), {TColor(0x868788), TColor(0x737C7E), TColor(0x737C7E), TColor(0x627376),
                                         FControlLook->FixedGradientDownBorder()});
        } else {
            SetActiveCellColor(clGray);
            SetActiveCellColorTo(clNone);
            SetSelectionColor(clHighlight);
            SetSelectionTextColor(clHighlightText);
            FSearchFooter->SetColor(clBtnFace);
            FSearchFooter->SetColorTo(clBtnFace);
        }
        break;
    }
    }
    SetScrollType(ssNormal);
    SetBorderStyle(bsSingle);
    SetBorderColor(TColor(0xB99D7F));
    Invalidate();
    InvalidateFrame();
    // UpdateFooter is skipped while the csLoading state is set.
    if (!loading)
        UpdateFooter();
}

// ------------------------------------------------------------------ component styles

void TExGridStyling::SetComponentStyle(TKavroStyle AStyle)
{
    TExStringGrid& G = Grid();
    G.FStyle = AStyle;
    SetStyle(AStyle);
    if (!G.IsDesigning())
        SetEditorsStyle(AStyle);
    // Metro scrolling, which SetColorTones turns on, survives only tsCustom. Example: after
    // SetColorTones, choosing tsWindows7 sets ssNormal again.
    if (AStyle != tsCustom && G.FScrollType == ssMetro)
        G.SetScrollType(ssNormal);
}

void TExGridStyling::SetEditorsStyle(TKavroStyle AStyle)
{
    TExStringGrid& G = Grid();
    // The dropdown editors the grid made so far; the track bar's keeps its own look.
    for (Integer i = 0; i < G.ComponentCount(); ++i) {
        auto* dropdown = dynamic_cast<TExCustomDropDown*>(G.Components(i));
        if (dropdown != nullptr && dynamic_cast<TExTrackBarDropDown*>(dropdown) == nullptr)
            dropdown->SetComponentStyle(AStyle);
    }
}

// Works in three passes. First it resets selection colours, selection style, sort header and
// control look. Then it copies the table row's colours into the grid. Last it adds per-style
// hover, pressed and sort colours and settles the header gradient.
void TExGridStyling::SetStyle(TKavroStyle AStyle)
{
    TExStringGrid& G = Grid();
    SetSelectionColor(clHighlight);
    SetSelectionColorTo(clNone);
    SetSelectionTextColor(clHighlightText);
    G.SetSelectionStyle(ssDefault);
    SetSortHeader(G.FSortSettings.get(), clNone, clNone, clNone, clNone);
    G.FControlLook->Init();

    const TStyleRow* row = nullptr;
    // Scans the whole table without stopping, so with duplicate Style entries the last row would
    // win.
    for (const TStyleRow& r : Styles)
        if (r.Style == AStyle)
            row = &r;
    // A style missing from the table returns after the reset, without the Invalidate at the end.
    if (row == nullptr)
        return;
    if (row->Look)
        G.FLook = *row->Look;
    // Read before the row may write the mirror colour. tsOffice2007Silver uses it for the footer's
    // end colour below.
    const TColor mirrorToBefore = G.KavroGradientMirrorTo();
    SetIfKept(row->From, [this](TColor c) { Grid().SetKavroGradientFrom(c); });
    SetIfKept(row->To, [this](TColor c) { Grid().SetKavroGradientTo(c); });
    SetIfKept(row->MirrorFrom, [this](TColor c) { Grid().SetKavroGradientMirrorFrom(c); });
    SetIfKept(row->MirrorTo, [this](TColor c) { Grid().SetKavroGradientMirrorTo(c); });
    SetIfKept(row->Active, [this](TColor c) { SetActiveCellColor(c); });
    SetIfKept(row->ActiveTo, [this](TColor c) { SetActiveCellColorTo(c); });
    // The three tsOffice2003 colour rows write the fields directly, bypassing SetRepaint; the
    // Invalidate at the end covers them. SelectionColorTo takes 0x1595EE, the same value as these
    // rows' ActiveTo.
    if (AStyle == tsOffice2003Blue || AStyle == tsOffice2003Silver || AStyle == tsOffice2003Olive) {
        // These three write the selection straight into the fields.
        G.FSelectionColor = row->Selection;
        G.FSelectionColorTo = TColor(0x1595EE);
        G.FSelectionTextColor = row->SelectionText;
    } else {
        // Selection and SelectionText are never Keep in the table, so every found row sets them.
        // SelectionColorTo stays the clNone written at the start.
        SetSelectionColor(row->Selection);
        SetSelectionTextColor(row->SelectionText);
    }
    SetIfKept(row->GridLine, [this](TColor c) { Grid().SetGridLineColor(c); });
    SetIfKept(row->FixedLine, [this](TColor c) { Grid().SetGridFixedLineColor(c); });
    SetIfKept(row->Footer, [this](TColor c) { Grid().FSearchFooter->SetColor(c); });
    // FooterTo is handled by hand. A real colour is set directly. A Keep in tsOffice2007Silver
    // copies the mirror end colour read before the row was applied. tsCustom and tsTerminal leave
    // the footer's end colour alone.
    if (row->FooterTo != Keep)
        G.FSearchFooter->SetColorTo(row->FooterTo);
    else if (AStyle == tsOffice2007Silver)
        G.FSearchFooter->SetColorTo(mirrorToBefore);

    TControlLook* L = G.FControlLook.get();
    // Read after the row was applied, so these hold the style's gradient, or the grid's earlier
    // colours where the row said Keep.
    const TColor from = G.KavroGradientFrom(), to = G.KavroGradientTo();
    const TColor mfrom = G.KavroGradientMirrorFrom(), mto = G.KavroGradientMirrorTo();
    switch (AStyle) {
    case tsOffice2007Luna:
        SetHover(L, {TColor(0xE4E2DF), TColor(0xDBD3CD), TColor(0xDBD3CD), TColor(0xD2C5BC), TColor(0xB79F87)});
        SetDown(L, {TColor(0xE4C19D), TColor(0xE4C19D), TColor(0xE4C19D), TColor(0xE4C19D), TColor(0xE4C19D)});
        if (G.FLook == glOffice2007)
            G.SetSelectionStyle(ssOffice2007);
        break;
    case tsWindowsVista: {
        const TStateColors hover{TColor(0xFFF7E3), TColor(0xFFF7E3), TColor(0xFFEDBD), TColor(0xFBE7B7),
                                 TColor(0xE3C993)};
        // Vista puts the same hover colours on the grid and on the control look.
        G.SetKavroGradientHoverFrom(hover.From);
        G.SetKavroGradientHoverTo(hover.To);
        G.SetKavroGradientHoverMirrorFrom(hover.MirrorFrom);
        G.SetKavroGradientHoverMirrorTo(hover.MirrorTo);
        G.SetKavroGradientHoverBorder(hover.Border);
        // The grid's mirror gradient is handed to the control look only in the Vista, Windows 7
        // and office 2010 styles.
        L->SetFixedGradientMirrorFrom(mfrom);
        L->SetFixedGradientMirrorTo(mto);
        SetHover(L, hover);
        SetDown(L, {TColor(0xF9E4BC), TColor(0xF9E4BC), TColor(0xF7D68D), TColor(0xF5D18A), TColor(0xAE904F)});
        SetSortHeader(G.FSortSettings.get(), TColor(0xFCF9F2), TColor(0xFCF9F2), TColor(0xF9F1E1), TColor(0xF6ECD8));
        G.SetSelectionStyle(ssVista);
        break;
    }
    case tsWindows7:
        G.SetKavroGradientHoverFrom(TColor(0xFDF8F3));
        G.SetKavroGradientHoverTo(TColor(0xF9F3EF));
        G.SetKavroGradientHoverMirrorFrom(clNone);
        G.SetKavroGradientHoverMirrorTo(clNone);
        G.SetKavroGradientHoverBorder(TColor(0xEEE8E3));
        L->SetFixedGradientMirrorFrom(mfrom);
        L->SetFixedGradientMirrorTo(mto);
        // The hover border is read back from the control look as Init left it, so only the four
        // gradient stops change.
        SetHover(L, {TColor(0xFEFBF8), TColor(0xFAF2ED), TColor(0xF4E4D7), TColor(0xE8D2C1),
                     L->FixedGradientHoverBorder()});
        SetDown(L, {TColor(0xF1E8DD), TColor(0xF1E4D8), TColor(0xECDBCF), TColor(0xEDDCCF), TColor(0xD5BCAA)});
        SetSortHeader(G.FSortSettings.get(), TColor(0xFCF9F2), TColor(0xFCF9F2), TColor(0xF9F1E1), TColor(0xF6ECD8));
        G.SetSelectionStyle(ssWin7);
        break;
    case tsOffice2010Blue:
    case tsOffice2010Silver:
    case tsOffice2010Black: {
        // The 2010 styles clear the grid's own hover gradient and border entirely.
        G.SetKavroGradientHoverFrom(clNone);
        G.SetKavroGradientHoverTo(clNone);
        G.SetKavroGradientHoverMirrorFrom(clNone);
        G.SetKavroGradientHoverMirrorTo(clNone);
        G.SetKavroGradientHoverBorder(clNone);
        L->SetFixedGradientMirrorFrom(mfrom);
        L->SetFixedGradientMirrorTo(mto);
        SetHover(L, {TColor(0x6BDFFF), TColor(0xAFEFFF), TColor(0xAFEFFF), TColor(0xE6FCFF), TColor(0x3ABFE8)});
        SetDown(L, {TColor(0x5BD5FF), TColor(0x64E0FF), TColor(0x64E0FF), TColor(0x71EFFF), TColor(0x308AC2)});
        // One flat sort-header colour per variant, used for all four stops.
        const TColor header = AStyle == tsOffice2010Blue     ? TColor(0xD6CEC7)
                              : AStyle == tsOffice2010Silver ? TColor(0xAAAAAA)
                                                             : TColor(0xBABABA);
        SetSortHeader(G.FSortSettings.get(), header, header, header, header);
        G.SetSelectionStyle(ssDefault);
        break;
    }
    // Other styles, such as the office 2003 ones, tsOffice2007Obsidian and tsOffice2007Silver,
    // keep hover and pressed colours as they stand after Init.
    default:
        break;
    }
    // tsCustom and tsTerminal skip this block, so the control look's header gradient stays as Init
    // left it and the grid keeps its colours.
    if (AStyle != tsCustom && AStyle != tsTerminal) {
        // The control look passes the header gradient to the grid; it keeps
        // it only in the office 2003 and 2007 styles.
        L->SetFixedGradientFrom(from);
        L->SetFixedGradientTo(to);
        // Example: tsWindowsXP has LookKeepsGradient false, so its control look ends with clNone
        // at both ends, while the grid still gets button-face to button-face.
        if (!row->LookKeepsGradient) {
            L->SetFixedGradientFrom(clNone);
            L->SetFixedGradientTo(clNone);
        }
        // The grid's gradient is written again after the control look changes, so it ends with the
        // style's colours whatever the control look passed on.
        G.SetKavroGradientFrom(from);
        G.SetKavroGradientTo(to);
    }
    G.Invalidate();
}

// Maps a colour scheme onto the grid's header gradient, search footer, active cell and
// control-look gradient. It changes neither the look nor FStyle.
void TExGridStyling::SetTheme(TXPColorScheme Scheme)
{
    TExStringGrid& G = Grid();
    // Defaults used by xpNone and by any scheme value the switch does not list.
    TColor from = clWhite, to = clBtnFace, mfrom = clNone, mto = clNone, footer = clWhite, footerTo = TColor(0xFFD9B3);
    switch (Scheme) {
    case xpBlue: from = TColor(0xFCE1CB), to = TColor(0xE0A57D); break;
    case xpGreen: from = TColor(0xCFF0EA), to = TColor(0x8CC0B1); break;
    case xpGray: from = TColor(0xECE2E1), to = TColor(0xB39698); break;
    case vistaAero:
        from = clWhite, to = clWhite, mfrom = TColor(0xFAF8F7), mto = TColor(0xF4F2F1);
        // vistaAero's footer takes the same pair of colours that xpGray uses for its header, not
        // vistaAero's own header colours.
        footer = TColor(0xECE2E1), footerTo = TColor(0xB39698);
        break;
    case xpNone: break;
    }
    // The three coloured XP schemes use the header gradient for the footer too. The xpBlue pair
    // equals the tsOffice2003Blue row, xpGreen the tsOffice2003Olive row, and xpGray the
    // tsOffice2003Silver row.
    if (Scheme == xpBlue || Scheme == xpGreen || Scheme == xpGray)
        footer = from, footerTo = to;
    G.SetKavroGradientFrom(from);
    G.SetKavroGradientTo(to);
    G.SetKavroGradientMirrorFrom(mfrom);
    G.SetKavroGradientMirrorTo(mto);
    G.FSearchFooter->SetColor(footer);
    G.FSearchFooter->SetColorTo(footerTo);
    // xpNone leaves the control look without a header gradient; every other scheme copies the
    // grid's gradient into it.
    if (Scheme == xpNone) {
        SetActiveCellColor(clWhite);
        SetActiveCellColorTo(TColor(0xFFD9B3));
        G.FControlLook->SetFixedGradientFrom(clNone);
        G.FControlLook->SetFixedGradientTo(clNone);
    } else {
        SetActiveCellColor(TColor(0x94E6FB));
        SetActiveCellColorTo(TColor(0x1595EE));
        G.FControlLook->SetFixedGradientFrom(from);
        G.FControlLook->SetFixedGradientTo(to);
    }
    G.Invalidate();
}

// Order matters. SetLook(glClassic) runs first because ApplyLook resets scrolling to normal and
// the border to single, and the metro scrolling and bsNone border set below must come after it.
void TExGridStyling::SetColorTones(const TColorTones& ATones)
{
    TExStringGrid& G = Grid();
    G.FTones = ATones;
    // When the look is already glClassic this call does nothing, so that preset is not reapplied.
    SetLook(glClassic);
    SetFlat(true);
    G.SetScrollType(ssMetro);
    G.SetFixedColor(ATones.Foreground.BrushColor);
    G.FFixedFont->SetColor(ATones.Foreground.TextColor);
    G.FFixedFont->SetName(DefaultUIFontName());
    G.Font()->SetName(DefaultUIFontName());
    G.SetColor(ATones.Background.BrushColor);
    G.Font()->SetColor(ATones.Background.TextColor);
    SetSelectionColor(ATones.Selected.BrushColor);
    SetSelectionTextColor(ATones.Selected.TextColor);
    SetSelectionColorTo(clNone);
    G.SetGridLineColor(TColor(0xE6E6E6));
    // The fixed-line colour is derived from the foreground brush by ColorBrighten with -20.
    G.SetGridFixedLineColor(ColorBrighten(ATones.Foreground.BrushColor, -20));
    G.SetBorderStyle(bsNone);
    G.FControlLook->SetControlStyle(csGlyph);
    G.FControlLook->SetCheckedGlyph(GridGlyph(QStringLiteral("metrocheckon")));
    G.FControlLook->SetUnCheckedGlyph(GridGlyph(QStringLiteral("metrocheckoff")));
    G.FControlLook->SetRadioOffGlyph(GridGlyph(QStringLiteral("metroradiooff")));
    G.FControlLook->SetRadioOnGlyph(GridGlyph(QStringLiteral("metroradioon")));
    // Editors are tinted only at run time. A dropdown takes the whole tone set and skips the other
    // checks. Any other component is tested against each of the three remaining types in turn, so
    // one object can match more than one.
    if (!G.IsDesigning()) {
        for (Integer i = 0; i < G.ComponentCount(); ++i) {
            TComponent* c = G.Components(i);
            if (auto* dropdown = dynamic_cast<TExCustomDropDown*>(c)) {
                dropdown->SetColorTones(ATones);
                continue;
            }
            // The button-carrying editors: combo, spin, edit with button, date picker.
            if (auto* b = dynamic_cast<TButtonColors*>(c)) {
                b->SetButtonColor(ATones.Background.BrushColor);
                b->SetButtonColorHot(ATones.Hover.BrushColor);
                b->SetButtonColorDown(ATones.Selected.BrushColor);
                b->SetButtonBorderColor(ATones.Background.BorderColor);
            }
            if (auto* combo = dynamic_cast<TEsgCustomCombo*>(c)) {
                // The combo border takes the grid's Color(), read after SetColor above gave it the
                // background brush.
                combo->SetBorderColor(G.Color());
                combo->SetFlat(true);
            }
            if (auto* picker = dynamic_cast<TFlatDateTimePicker*>(c)) {
                picker->SetBorderColor(ATones.Background.BrushColor);
                picker->SetMetroStyle(true);
            }
        }
    }
    G.FControlLook->SetFlatButton(true);
    G.FFloatingFooter->SetColor(ATones.Foreground.BrushColor);
    G.FSearchFooter->SetColor(ATones.Foreground.BrushColor);
    G.FSearchFooter->SetColorTo(ATones.Foreground.BrushColor);
    G.Invalidate();
}

// Runs only at run time, and applies a style only when the detected theme differs from the last
// one recorded.
void TExGridStyling::ApplyOfficeTheme()
{
    TExStringGrid& G = Grid();
    if (G.IsDesigning())
        return;
    const TOfficeTheme theme = DetectSystemStyle();
    if (theme == G.FOldOfficeTheme)
        return;
    // otUnknown is still recorded, so a repeat of it returns early without touching the style.
    if (theme != otUnknown)
        SetComponentStyle(ComponentStyleFor(theme));
    G.FOldOfficeTheme = theme;
}

void TExGridStyling::ApplyVCLStyle()
{
    TExStringGrid& G = Grid();
    // The application draws with the platform's own style: no visual style
    // (skin) with colours of its own is ever active here.
    G.FUseVCLStyles = false;
}

// ------------------------------------------------------------------ setters

void TExGridStyling::SetSelectionColorMixerFactor(Integer Value)
{
    TExStringGrid& G = Grid();
    // The comparison uses the raw value before clamping. So 150 passes it even when 100 is stored,
    // is stored as 100 again and repaints again; -5 becomes 0.
    if (Value == G.FSelectionColorMixerFactor)
        return;
    G.FSelectionColorMixerFactor = std::clamp<Integer>(Value, 0, 100);
    G.Invalidate();
}

void TExGridStyling::SetSelectionColorMixer(bool Value)
{
    TExStringGrid& G = Grid();
    // This and the next two setters repaint only on an actual change.
    if (Value == G.FSelectionColorMixer)
        return;
    G.FSelectionColorMixer = Value;
    G.Invalidate();
}

void TExGridStyling::SetSelectionRectangle(bool Value)
{
    TExStringGrid& G = Grid();
    if (Value == G.FSelectionRectangle)
        return;
    G.FSelectionRectangle = Value;
    G.Invalidate();
}

void TExGridStyling::SetSelectionResizer(bool Value)
{
    TExStringGrid& G = Grid();
    if (Value == G.FSelectionResizer)
        return;
    G.FSelectionResizer = Value;
    G.Invalidate();
}

void TExGridStyling::SetShowSelection(bool Value)
{
    TExStringGrid& G = Grid();
    if (Value == G.FShowSelection)
        return;
    // Keeps the grid's flag and its ShowSel setting in step before repainting.
    G.FShowSelection = Value;
    G.SetShowSel(Value);
    G.Invalidate();
}

void TExGridStyling::SetVAlignment(TVAlignment Value)
{
    TExStringGrid& G = Grid();
    G.FVAlignment = Value;
    // vtaCenter maps to DT_VCENTER, vtaBottom to DT_BOTTOM, and any other value to 0. The value is
    // stored even inside an update, but no repaint happens while FUpdateCount is above zero.
    G.FVAlign = Value == vtaCenter ? DT_VCENTER : Value == vtaBottom ? DT_BOTTOM : 0;
    if (G.FUpdateCount == 0)
        G.Invalidate();
}

void TExGridStyling::SetFlat(bool Value)
{
    TExStringGrid& G = Grid();
    // Stored without a change check; during loading neither the client area nor the frame is
    // invalidated.
    G.FFlat = Value;
    if (!G.HasState(csLoading)) {
        G.Invalidate();
        G.InvalidateFrame();
    }
}

void TExGridStyling::SetAutoSize(bool Value)
{
    TExStringGrid& G = Grid();
    G.FAutoSize = Value;
    // Turning it off only clears the flag, and columns keep their widths. Sizing does not run
    // during loading.
    if (Value && !G.HasState(csLoading))
        G.AutoSizeColumns(false, 10);
}

void TExGridStyling::SetMaxEditLength(Integer Value)
{
    TExStringGrid& G = Grid();
    G.FMaxEditLength = Value;
    // The limit reaches the in-place editor only when one exists and is a TCustomEdit; otherwise
    // only the field changes.
    if (auto* edit = dynamic_cast<TCustomEdit*>(G.InplaceEditor()))
        edit->SetMaxLength(Value);
}

void TExGridStyling::SetSpreadSheet(bool Value)
{
    TExStringGrid& G = Grid();
    G.FSpreadSheet = Value;
    SetSelectionRectangle(true);
    SetSelectionResizer(true);
    G.FNavigation->SetAllowSmartClipboard(true);
    // The flags are OR-ed into the current options, so options already set stay set.
    G.SetOptions(G.Options() | goRangeSelect | goEditing);
    G.FMouseActions->SetRangeSelectAndEdit(true);
}
