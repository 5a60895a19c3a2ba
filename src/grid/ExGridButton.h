#pragma once
// The speed button of the grid's search bar and its action link.

#include <QString>
#include <memory>

#include "grid/ExButtonStyle.h"
#include "platform/ActnList.h"
#include "platform/Bitmap.h"
#include "platform/Buttons.h"
#include "platform/Control.h"

class TCanvas;
class TPopupMenu;

// The control message that asks the grid's buttons to take the look of the
// current theme again (the platform's WM_THEMECHANGED does the same).
constexpr Cardinal CM_THEMEADAPT = 45109;

// Where the glyph stands beside the caption.
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Fills R top to bottom in Steps bands from colour A to colour B, then frames
// R in Frame unless that is clNone.
void DrawGridButtonGradient(TCanvas* Canvas, TColor A, TColor B, Integer Steps, const TRect& R, TColor Frame);

class TExGridButton;

// The link of a TExGridButton to its action: the caption while it is the
// action's, the checked state (Down) of a grouped button that allows all
// up while it is the action's, and the group index while equal.
class TExGridButtonActionLink : public TControlActionLink {
public:
    explicit TExGridButtonActionLink(TExGridButton* Client);
    QString ClassName() const override { return QStringLiteral("TExGridButtonActionLink"); }
    bool IsCheckedLinked() const override;
    bool IsGroupIndexLinked() const override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(Integer Value) override;

private:
    TExGridButton* FButton;
};

// The speed button of the grid's search bar: flat faces in colour gradients
// (or a themed or classic push button), optional rounded corners, a drop-down
// part, glyphs per state with a grey shadow while hot, grouping, check style
// and colour looks.
class TExGridButton : public TGraphicControl {
public:
    explicit TExGridButton(TComponent* AOwner);
    ~TExGridButton() override;
    QString ClassName() const override { return QStringLiteral("TExGridButton"); }

    void Click() override;
    // Colours of look 0 .. 6; any other number changes nothing.
    void SetLook(Integer Value);

    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    TColor ColorHot() const { return FColorHot; }
    void SetColorHot(TColor Value);
    TColor ColorHotTo() const { return FColorHotTo; }
    void SetColorHotTo(TColor Value);
    TColor ColorDown() const { return FColorDown; }
    void SetColorDown(TColor Value);
    TColor ColorDownTo() const { return FColorDownTo; }
    void SetColorDownTo(TColor Value);
    TColor ColorChecked() const { return FColorChecked; }
    void SetColorChecked(TColor Value);
    TColor ColorCheckedTo() const { return FColorCheckedTo; }
    void SetColorCheckedTo(TColor Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    TColor BorderDownColor() const { return FBorderDownColor; }
    void SetBorderDownColor(TColor Value);
    TColor BorderHotColor() const { return FBorderHotColor; }
    void SetBorderHotColor(TColor Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Rounded() const { return FRounded; }
    void SetRounded(bool Value);
    TExGridButtonStyle Style() const { return FStyle; }
    void SetStyle(TExGridButtonStyle Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // The bitmaps are copied; their bottom-left pixel's colour is transparent.
    TBitmap* Glyph() const { return FGlyph.get(); }
    // Also derives the disabled glyph while GlyphDisabled is empty.
    void SetGlyph(const TBitmap* Value);
    TBitmap* GlyphHot() const { return FGlyphHot.get(); }
    void SetGlyphHot(const TBitmap* Value);
    TBitmap* GlyphDown() const { return FGlyphDown.get(); }
    void SetGlyphDown(const TBitmap* Value);
    TBitmap* GlyphDisabled() const { return FGlyphDisabled.get(); }
    void SetGlyphDisabled(const TBitmap* Value);
    // The grey silhouette drawn under the glyph while hot.
    TBitmap* GlyphShade() const { return FGlyphShade.get(); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    // -1 centres glyph and caption.
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    // -1 spreads glyph and caption.
    Integer Spacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    bool Shaded() const { return FShaded; }
    // Derives the shadow glyph (outside loading).
    void SetShaded(bool Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool DropDownButton() const { return FDropDownButton; }
    void SetDropDownButton(bool Value);
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value);
    bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
    void SetAutoThemeAdapt(bool Value);
    bool AutoXPStyle() const { return FAutoXPStyle; }
    void SetAutoXPStyle(bool Value);
    // The width that shows the glyph and the caption whole in the button's
    // font, borders and margins left and right included.
    Integer FitWidth();

    TButtonState State() const { return FState; }
    // True while the mouse is over the button (it draws hot).
    bool MouseInControl() const { return FMouseInControl; }

    TNotifyEvent OnDropDown;

    // A linked action's checked state and group index set Down and
    // GroupIndex (TExGridButtonActionLink).
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    std::unique_ptr<TControlActionLink> CreateActionLink() override;

private:
    bool Designing() const { return HasState(csDesigning); }
    bool Hot() const;
    void SetColorField(TColor& Field, TColor Value);
    void SetFlag(bool& Field, bool Value);
    // Tells the other buttons of the group about this one.
    void UpdateExclusive();
    // Hot exactly when the button is under the point (client coordinates).
    void UpdateTracking(TPoint Pos);
    void UpdateTracking();
    void ThemeAdapt();
    void BuildShade();
    void PaintFace(TRect& R);
    void DrawGlyphAndCaption(TRect R, TPoint Offset, TButtonState State);

    TColor FColorTo = clNone;
    TColor FColorHot = RGB(199, 199, 202);
    TColor FColorHotTo = clNone;
    TColor FColorDown = RGB(210, 211, 216);
    TColor FColorDownTo = clNone;
    TColor FColorChecked = RGB(128, 128, 128);
    TColor FColorCheckedTo = clNone;
    TColor FBorderColor = clNone;
    TColor FBorderDownColor = clNone;
    TColor FBorderHotColor = clNone;
    bool FFlat = true;
    bool FRounded = false;
    TExGridButtonStyle FStyle = tasButton;
    bool FDown = false;
    Integer FGroupIndex = 0;
    bool FAllowAllUp = false;
    std::unique_ptr<TBitmap> FGlyph, FGlyphHot, FGlyphDown, FGlyphDisabled, FGlyphShade;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    Integer FMargin = -1;
    Integer FSpacing = 4;
    bool FShaded = true;
    bool FShowCaption = true;
    bool FDropDownButton = false;
    TPopupMenu* FDropDownMenu = nullptr;
    bool FAutoThemeAdapt = false;
    bool FAutoXPStyle = false;
    TButtonState FState = bsUp;
    bool FMouseInControl = false;
    bool FDragging = false;
    bool FIsComCtl6 = false;
    Integer FLook = 0;
};
