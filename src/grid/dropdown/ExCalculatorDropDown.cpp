// The calculator dropdown: the button items and their appearance, the
// button panel and the calculator that runs in the edit.
#include "grid/dropdown/ExCalculatorDropDown.h"

#include <cmath>

#include "controls/ETXPVS.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/ImageList.h"
#include "platform/Locale.h"
#include "platform/StdControls.h"
#include "platform/Text.h"

// ------------------------------------------------------------ TButtonItem

TButtonItem::TButtonItem(TCollection* Collection) : TCollectionItem(Collection), FImage(std::make_unique<TPicture>())
{
}

TButtonItem::~TButtonItem() = default;

// Copies the picture's content into the item's own TPicture through Assign; the item keeps
// ownership of FImage.
void TButtonItem::SetImage(const TPicture* Value)
{
    FImage->Assign(Value);
}

void TButtonItem::SetRect(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
}

// Copies caption, colours, tag, image and name from another TButtonItem; the item's layout
// rectangle is left as it is, since ArrangeButtons sets it. Any other source type goes to the base
// class Assign.
void TButtonItem::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TButtonItem*>(Source);
    if (s == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    FCaption = s->FCaption;
    FCaptionColor = s->FCaptionColor;
    FTag = s->FTag;
    FImageIndex = s->FImageIndex;
    FImage->Assign(s->FImage.get());
    FEnabled = s->FEnabled;
    FName = s->FName;
}

// The factory lambda makes TCollection create a TButtonItem for every Add, so BuildButtons gets
// typed items back.
TButtonItems::TButtonItems(TPersistent* AOwner)
    : TCollection([](TCollection* c) { return new TButtonItem(c); }), FOwner(AOwner)
{
}

// ------------------------------------------------------------ TButtonAppearance

TButtonAppearance::TButtonAppearance()
    : FColor(RGB(95, 145, 154)), FColorTo(RGB(112, 161, 176)), FColorHot(RGB(28, 111, 159)),
      FColorHotTo(RGB(68, 194, 213)), FColorDown(RGB(8, 47, 75)), FColorDownTo(RGB(20, 181, 173)),
      FBorderColorChecked(RGB(0, 0, 255)), FColorChecked(AdjustColor(RGB(225, 240, 245), -10, -10, 0)),
      FColorCheckedTo(AdjustColor(RGB(178, 210, 249), -10, -10, 0)), FColorDisabled(AdjustColor(clWhite, -5, -5, -5)),
      FColorDisabledTo(AdjustColor(clWhite, -5, -5, -5)), FSpecialTextColor(RGB(128, 0, 0)),
      FGlowColorHot(RGB(68, 194, 213)), FGlowColorDown(RGB(68, 194, 213)), FFont(std::make_unique<TFont>())
{
    // Default caption font: size 10, bold.
    FFont->SetSize(10);
    FFont->SetStyle(TFontStyles{fsBold});
}

TButtonAppearance::~TButtonAppearance() = default;

void TButtonAppearance::SetFont(const TFont* Value)
{
    FFont->Assign(Value);
}

// A source that is not a TButtonAppearance is ignored without effect. After copying, Changed
// raises OnChange, which a standalone TCustomButtonPanel turns into a repaint.
void TButtonAppearance::Assign(const TPersistent* Source)
{
    const auto* s = dynamic_cast<const TButtonAppearance*>(Source);
    if (s == nullptr)
        return;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FColorDown = s->FColorDown;
    FColorDownTo = s->FColorDownTo;
    FBorderColor = s->FBorderColor;
    FBorderColorHot = s->FBorderColorHot;
    FBorderColorDown = s->FBorderColorDown;
    FBorderColorChecked = s->FBorderColorChecked;
    FColorChecked = s->FColorChecked;
    FColorCheckedTo = s->FColorCheckedTo;
    FColorDisabled = s->FColorDisabled;
    FColorDisabledTo = s->FColorDisabledTo;
    FTextColor = s->FTextColor;
    FSpecialTextColor = s->FSpecialTextColor;
    FShineColor = s->FShineColor;
    FGlowColorHot = s->FGlowColorHot;
    FGlowColorDown = s->FGlowColorDown;
    FFont->Assign(s->FFont.get());
    Changed();
}

// ------------------------------------------------------------ TCustomButtonPanel

namespace {

// One row of the button table: Tag is the code CalcButtonClick switches on, and Special gives the
// caption the dark red colour in BuildButtons and SpecialTextColor in DrawButton.
struct TCalcButton {
    const char* Caption;
    const char* Name;
    Integer Tag;
    bool Special;
};

// The calculator's buttons in collection order.
const TCalcButton CalcButtons[] = {
    {"", "BTN_ON", 30, false},      {"Back", "BTN_BACK", 31, true}, {"CE", "BTN_CE", 32, true},
    {"C", "BTN_C", 16, true},       {"MC", "BTN_MC", 33, true},     {"MR", "BTN_MR", 34, true},
    {"MS", "BTN_MS", 35, true},     {"M+", "BTN_M+", 36, true},     {"0", "BTN_0", 0, false},
    {"1", "BTN_1", 1, false},       {"4", "BTN_4", 4, false},       {"7", "BTN_7", 7, false},
    {"8", "BTN_8", 8, false},       {"5", "BTN_5", 5, false},       {"2", "BTN_2", 2, false},
    {"+/-", "BTN_+/-", 14, false},  {".", "BTN_.", 15, false},      {"3", "BTN_3", 3, false},
    {"6", "BTN_6", 6, false},       {"9", "BTN_9", 9, false},       {"/", "BTN_/", 13, true},
    {"*", "BTN_*", 12, true},       {"-", "BTN_-", 11, true},       {"+", "BTN_+", 10, true},
    {"=", "BTN_=", 17, true},       {"1/x", "BTN_1/x", 38, false},  {"%", "BTN_%", 18, false},
    {"sqrt", "BTN_sqrt", 37, true},
};

// Grid places (column 0-5 of x0..x5, row 1-4 of y1..y4) of buttons 4-27.
struct TCalcPlace {
    // Index is the position in CalcButtons, and so in the panel's collection; Column and Row pick
    // entries of the x and y arrays in ArrangeButtons.
    Integer Index, Column, Row;
};
// Items 0-3 (blank, Back, CE, C) are absent here because ArrangeButtons places them in row 0 with
// their own widths.
const TCalcPlace CalcPlaces[] = {
    {4, 0, 1},  {11, 1, 1}, {12, 2, 1}, {19, 3, 1}, {20, 4, 1}, {27, 5, 1},  // MC 7 8 9 / sqrt
    {5, 0, 2},  {10, 1, 2}, {13, 2, 2}, {18, 3, 2}, {21, 4, 2}, {26, 5, 2},  // MR 4 5 6 * %
    {6, 0, 3},  {9, 1, 3},  {14, 2, 3}, {17, 3, 3}, {22, 4, 3}, {25, 5, 3},  // MS 1 2 3 - 1/x
    {7, 0, 4},  {8, 1, 4},  {15, 2, 4}, {16, 3, 4}, {23, 4, 4}, {24, 5, 4},  // M+ 0 +/- . + =
};

} // namespace

// The panel owns its items and appearance; FExDropDown stays null when the panel stands alone and
// is set by the dropdown that hosts it.
TCustomButtonPanel::TCustomButtonPanel(TComponent* AOwner)
    : TCustomControl(AOwner), FButtons(std::make_unique<TButtonItems>(this)),
      FButtonAppearance(std::make_unique<TButtonAppearance>())
{
    FButtonAppearance->OnChange = [this](TObject*) {
        // Inside a dropdown the popup is refreshed when it opens.
        if (FExDropDown == nullptr)
            Invalidate();
    };
    // Each hot or down change repaints the whole client, so drawing goes through an off-screen
    // buffer first.
    SetDoubleBuffered(true);
}

// The OnChange lambda captures this; clearing it keeps FButtonAppearance from calling back into
// the panel while the members are being destroyed.
TCustomButtonPanel::~TCustomButtonPanel()
{
    FButtonAppearance->OnChange = nullptr;
}

// Changing the type re-lays the buttons; ArrangeButtons does nothing unless the type is
// plCalculator and the collection holds the full calculator set.
void TCustomButtonPanel::SetButtonPanelType(TButtonPanelType Value)
{
    if (Value == FButtonPanelType)
        return;
    FButtonPanelType = Value;
    ArrangeButtons();
}

void TCustomButtonPanel::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    FImages = Value;
    ArrangeButtons();
}

// Registers for free notification so that Notification clears FEdit when the edit is destroyed;
// the old edit is unregistered first.
void TCustomButtonPanel::SetEdit(TCustomEdit* Value)
{
    if (FEdit != nullptr)
        FEdit->RemoveFreeNotification(this);
    FEdit = Value;
    if (FEdit != nullptr)
        FEdit->FreeNotification(this);
}

// On removal of the edit or the image list, the matching pointer is cleared so that later painting
// and sizing never use a destroyed object.
void TCustomButtonPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FEdit)
        FEdit = nullptr;
    if (AComponent == reinterpret_cast<TComponent*>(FImages))
        FImages = nullptr;
}

// A standalone panel builds its buttons once streaming ends; a panel inside the dropdown is built
// by TExCalculatorDropdown::CreateDropDownForm.
void TCustomButtonPanel::Loaded()
{
    TCustomControl::Loaded();
    if (FExDropDown == nullptr)
        BuildButtons();
}

// The button area is the client rectangle shrunk by FOffSetX on left and right and FOffSetY on top
// and bottom; e.g. a 230-wide client with FOffSetX 4 gives 222.
void TCustomButtonPanel::GetButtonArea(TRect& Rect) const
{
    Rect = ClientRect();
    InflateRect(Rect, -FOffSetX, -FOffSetY);
}

// The item's own picture wins over the image list; the list counts only with a non-negative
// ImageIndex; with neither, the size is 0 x 0.
TSize TCustomButtonPanel::ImageSize(const TButtonItem* Item) const
{
    if (!Item->Image()->Empty())
        return {Item->Image()->Width(), Item->Image()->Height()};
    if (FImages != nullptr && Item->ImageIndex() >= 0)
        return {FImages->Width(), FImages->Height()};
    return {0, 0};
}

// Takes the widest and tallest image and caption separately over all items, so they may come from
// different buttons. Example, ilCaptionLeft, image 16x16, caption 30x14, FButtonOffSetX 3,
// FButtonOffSetY 2, FCaptionGap 4: Width 6+16+4+30 = 56, Height max(16,14)+4 = 20.
void TCustomButtonPanel::GetMaxButtonSize(Integer& Width, Integer& Height)
{
    TSize image{0, 0}, caption{0, 0};
    TCanvas* c = Canvas();
    // Captions are measured with the control's Font, not the appearance font that DrawButton uses.
    c->Font()->Assign(Font());
    for (Integer i = 0; i < FButtons->Count(); ++i) {
        const TButtonItem* b = FButtons->Items(i);
        const TSize s = ImageSize(b);
        image.cx = std::max(image.cx, s.cx);
        image.cy = std::max(image.cy, s.cy);
        if (!b->Caption().isEmpty()) {
            const TSize t = GetTextSize(c, b->Caption());
            caption.cx = std::max(caption.cx, t.cx);
            caption.cy = std::max(caption.cy, t.cy);
        }
    }
    // The gap counts only when both an image and a caption exist.
    const Integer gap = image.cx > 0 && caption.cx > 0 ? FCaptionGap : 0;
    if (FButtonLayout == ilCaptionLeft || FButtonLayout == ilCaptionRight) {
        Width = 2 * FButtonOffSetX + image.cx + gap + caption.cx;
        Height = std::max(image.cy, caption.cy) + 2 * FButtonOffSetY;
    } else {
        Width = std::max(image.cx, caption.cx) + 2 * FButtonOffSetX;
        Height = 2 * FButtonOffSetY + image.cy + (image.cy > 0 && caption.cy > 0 ? FCaptionGap : 0) + caption.cy;
    }
}

void TCustomButtonPanel::ClearButtons()
{
    FButtons->Clear();
}

// BuildButtons fills only an empty collection, so clearing first is what makes this a full
// rebuild.
void TCustomButtonPanel::ResetButtons()
{
    ClearButtons();
    BuildButtons();
}

// Adds the 28 calculator items only when the collection is empty and the type is plCalculator;
// existing items are kept. Layout runs in every case.
void TCustomButtonPanel::BuildButtons()
{
    if (FButtons->Count() == 0 && FButtonPanelType == plCalculator) {
        for (const TCalcButton& c : CalcButtons) {
            TButtonItem* b = FButtons->Add();
            b->SetCaption(QString::fromUtf8(c.Caption));
            b->SetName(QString::fromUtf8(c.Name));
            b->SetTag(c.Tag);
            b->SetSpecial(c.Special);
            if (c.Special)
                b->SetCaptionColor(RGB(128, 0, 0));
        }
    }
    ArrangeButtons();
}

void TCustomButtonPanel::ArrangeButtons()
{
    // CalcPlaces indexes items up to 27, so the layout needs all 28 items of CalcButtons to be
    // present.
    if (FButtons->Count() < Integer(std::size(CalcButtons)) || FButtonPanelType != plCalculator)
        return;
    TRect a;
    GetButtonArea(a);
    constexpr Integer S = 4;
    // Six columns share the width left after two gaps of S; e.g. a 222 x 150 area gives W =
    // (222-8)/6 = 35 and H = (150-4)/5 = 29.
    const Integer W = (a.Right - a.Left - 2 * S) / 6;
    const Integer H = (a.Bottom - a.Top - S) / 5;
    // Only the top row is split from the rest by S; rows 2-4 start one pixel early so neighbouring
    // keys share a border line. With the numbers above: 0, 33, 62, 91, 120.
    const Integer y[5] = {a.Top, a.Top + H + S, a.Top + 2 * H + S - 1, a.Top + 3 * H + S - 2, a.Top + 4 * H + S - 3};
    Integer x[6];
    // Gaps of S separate the memory column, the digit block and the operator block; inside a block
    // keys overlap by one pixel. With W 35: 0, 39, 73, 107, 146, 180.
    x[0] = a.Left;
    x[1] = x[0] + W + S;
    x[2] = x[1] + W - 1;
    x[3] = x[2] + W - 1;
    x[4] = x[3] + W + S;
    x[5] = x[4] + W - 1;
    for (const TCalcPlace& p : CalcPlaces)
        FButtons->Items(p.Index)->SetRect(x[p.Column], y[p.Row], W, H);
    // The top row: the empty button, then Back, CE and C sharing the rest.
    const Integer right = x[5] + W;
    // Back, CE and C share the span from column 1 to the right edge of column 5, less two gaps;
    // with the numbers above right is 215 and w2 = (215-39-8)/3 = 56.
    const Integer w2 = (right - x[1] - 2 * S) / 3;
    FButtons->Items(0)->SetRect(x[0], y[0], W, H);
    FButtons->Items(1)->SetRect(x[1], y[0], w2, H);
    FButtons->Items(2)->SetRect(x[1] + w2 + S, y[0], w2, H);
    const Integer cLeft = x[1] + 2 * (w2 + S);
    // C takes whatever remains up to right, so the integer-division remainder never leaves its
    // right edge short of column 5.
    FButtons->Items(3)->SetRect(cLeft, y[0], right - cLeft, H);
    Invalidate();
}

// Any valid index repaints the whole control; -1, used for no button, is ignored.
void TCustomButtonPanel::InvalidateButton(Integer Index)
{
    if (!ValidIndex(Index))
        return;
    Invalidate();
}

void TCustomButtonPanel::DoButtonClick(Integer Index)
{
    if (OnButtonClick)
        OnButtonClick(this, Index);
}

// Returns the first hit in collection order with half-open rectangles, so a pixel shared by two
// overlapping keys belongs to the lower index; -1 when no item is hit.
Integer TCustomButtonPanel::ButtonAtPoint(Integer X, Integer Y) const
{
    for (Integer i = 0; i < FButtons->Count(); ++i) {
        const TRect r = FButtons->Items(i)->Rect();
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom)
            return i;
    }
    return -1;
}

// -1 clears the hot button; a disabled target is refused so it never shows hot. Both the old and
// new buttons are repainted.
void TCustomButtonPanel::SetButtonHot(Integer Index)
{
    if (Index == FButtonHot || (ValidIndex(Index) && !FButtons->Items(Index)->Enabled()))
        return;
    const Integer old = FButtonHot;
    FButtonHot = Index;
    InvalidateButton(old);
    InvalidateButton(Index);
}

void TCustomButtonPanel::SetButtonDown(Integer Index)
{
    if (Index == FButtonDown || (ValidIndex(Index) && !FButtons->Items(Index)->Enabled()))
        return;
    const Integer old = FButtonDown;
    FButtonDown = Index;
    InvalidateButton(old);
    InvalidateButton(Index);
}

// Only an enabled button under the cursor becomes down; a press elsewhere leaves FButtonDown as it
// is.
void TCustomButtonPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    const Integer i = ButtonAtPoint(X, Y);
    if (i >= 0 && FButtons->Items(i)->Enabled())
        SetButtonDown(i);
}

// A disabled button under the cursor is treated as none, clearing the hot state.
void TCustomButtonPanel::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const Integer i = ButtonAtPoint(X, Y);
    SetButtonHot(i >= 0 && FButtons->Items(i)->Enabled() ? i : -1);
}

// The down state is cleared before the click handler runs, so the handler sees no pressed button.
void TCustomButtonPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FButtonDown < 0)
        return;
    const Integer pressed = FButtonDown;
    SetButtonDown(-1);
    // A press released over another button is no click.
    if (ButtonAtPoint(X, Y) == pressed)
        DoButtonClick(pressed);
}

// The base class handles the message first; a resize then re-lays the buttons, and a mouse-leave
// addressed to this control (LParam equal to this) clears the hot button.
void TCustomButtonPanel::Dispatch(TMessage& Message)
{
    TCustomControl::Dispatch(Message);
    if (Message.Msg == WM_SIZE)
        ArrangeButtons();
    else if (Message.Msg == CM_MOUSELEAVE && Message.LParam == LPARAM(this))
        SetButtonHot(-1);
}

// Only the standalone panel gets a black frame. The hot button is drawn last so its border lies
// over the one-pixel overlap with its neighbours.
void TCustomButtonPanel::Paint()
{
    TCustomControl::Paint();
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    if (FExDropDown == nullptr) {
        c->Brush()->SetStyle(bsClear);
        c->Pen()->SetColor(clBlack);
        c->Rectangle(ClientRect());
    }
    for (Integer i = 0; i < FButtons->Count(); ++i)
        if (i != FButtonHot)
            DrawButton(i, c);
    if (FButtonHot >= 0)
        DrawButton(FButtonHot, c);
}

// Draws one button: background fill, themed push-button frame when a theme is open, then image and
// caption placed by FButtonLayout inside the rect shrunk by the button offsets.
void TCustomButtonPanel::DrawButton(Integer Index, TCanvas* Canvas)
{
    if (!ValidIndex(Index) || Canvas == nullptr)
        return;
    const TButtonItem* b = FButtons->Items(Index);
    const TRect r = b->Rect();
    // A rect whose right edge is at or left of zero is not drawn.
    if (r.Right <= 0)
        return;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(r);
    TThemeServices& ts = ETXPVS();
    // The theme is opened only when the theme API entry was loaded and a window handle exists;
    // without it the button gets only the flat fill. State priority is disabled, then pressed,
    // then hot.
    HTHEME theme = ts.OpenThemeData != nullptr && HandleAllocated() ? ts.OpenThemeData(Handle(), QStringLiteral("button")) : nullptr;
    if (theme != nullptr) {
        Integer state = PBS_NORMAL;
        if (!Enabled() || !b->Enabled())
            state = PBS_DISABLED;
        else if (Index == FButtonDown)
            state = PBS_PRESSED;
        else if (Index == FButtonHot)
            state = PBS_HOT;
        ts.DrawThemeBackground(theme, Canvas, BP_PUSHBUTTON, state, &r, nullptr);
        ts.CloseThemeData(theme);
    }
    TRect content = r;
    InflateRect(content, -FButtonOffSetX, -FButtonOffSetY);
    Canvas->Font()->Assign(FButtonAppearance->Font());
    // Special items use SpecialTextColor; the item's own CaptionColor is not read here.
    Canvas->Font()->SetColor(b->Special() ? FButtonAppearance->SpecialTextColor() : FButtonAppearance->TextColor());
    Canvas->Brush()->SetStyle(bsClear);

    // As in ImageSize, an item's picture takes precedence over the image list.
    TGraphic* picture = !b->Image()->Empty() ? b->Image()->Graphic() : nullptr;
    const bool listImage = picture == nullptr && FImages != nullptr && b->ImageIndex() >= 0;
    const TSize image = ImageSize(b);
    auto drawImage = [&](Integer X, Integer Y) {
        if (picture != nullptr)
            Canvas->Draw(X, Y, picture);
        else if (listImage)
            FImages->Draw(Canvas, X, Y, b->ImageIndex(), b->Enabled());
    };
    const bool hasImage = picture != nullptr || listImage;
    const QString& caption = b->Caption();
    const TSize text = caption.isEmpty() ? TSize{0, 0} : GetTextSize(Canvas, caption);
    const Cardinal line = DT_SINGLELINE | DT_VCENTER;
    // midY and midX centre the image in the content rectangle on each axis.
    const Integer midY = content.Top + (content.Height() - image.cy) / 2;
    const Integer midX = content.Left + (content.Width() - image.cx) / 2;
    switch (FButtonLayout) {
    // Caption left: the text fills the content minus the image width, and the image follows the
    // measured text plus FCaptionGap; without an image the text is centred.
    case ilCaptionLeft: {
        TRect t = content;
        t.Right -= image.cx;
        DrawText(Canvas, caption, t, line | (hasImage ? 0 : DT_CENTER));
        if (hasImage)
            drawImage(content.Left + text.cx + FCaptionGap, midY);
        break;
    }
    // Caption right: the image sits at the left edge and the text starts after it plus the gap.
    case ilCaptionRight: {
        TRect t = content;
        if (hasImage) {
            drawImage(content.Left, midY);
            t.Left += image.cx + FCaptionGap;
        }
        DrawText(Canvas, caption, t, line | (hasImage ? 0 : DT_CENTER));
        break;
    }
    // Caption top: text in the part above the image height, image below the text height plus gap,
    // or centred vertically when there is no caption.
    case ilCaptionTop: {
        TRect t = content;
        t.Bottom -= image.cy;
        DrawText(Canvas, caption, t, line | DT_CENTER);
        if (hasImage)
            drawImage(midX, caption.isEmpty() ? midY : content.Top + text.cy + FCaptionGap);
        break;
    }
    // Caption bottom: image at the top (centred when there is no caption), text below the image
    // height plus the gap.
    case ilCaptionBottom: {
        if (hasImage)
            drawImage(midX, caption.isEmpty() ? midY : content.Top);
        TRect t = content;
        t.Top += image.cy + FCaptionGap;
        DrawText(Canvas, caption, t, line | DT_CENTER);
        break;
    }
    }
}

// ------------------------------------------------------------ TExCalculatorDropdown

namespace {

// Only ASCII 0-9 count; other Unicode digits do not.
bool IsDigitChar(QChar C)
{
    return C >= u'0' && C <= u'9';
}

} // namespace

TExCalculatorDropdown::TExCalculatorDropdown(TComponent* AOwner)
    : TExCustomDropDown(AOwner), FCalcButtonAppearance(std::make_unique<TButtonAppearance>())
{
    // The base constructor made the popup and applied the default style
    // before this class existed.
    if (!HasState(csDesigning))
        CreateDropDownForm();
    // FPrevop -1 means no pending operator; FDecim 0 means whole-number entry; FCalcClosed stays
    // true until the popup first opens; FMVal is the memory register.
    SetComponentStyle(tsOffice2007Luna);
    SetDropDownColor(clWhite);
    SetDropDownWidth(230);
    DropDownHeader()->SetVisible(false);
    DropDownFooter()->SetVisible(false);
    SetEditType(etFloat);
    FPrevop = -1;
    // The base constructor already applied a style before FCalcButtonAppearance existed, so
    // SetComponentStyle is run again here to copy the style's colours into the calculator
    // appearance.
    SetPrecision(2);
    FDecim = 0;
    FCalcClosed = true;
    FMVal = 0;
}

TExCalculatorDropdown::~TExCalculatorDropdown() = default;

// The panel is created once and reused; the control link and the click handler are set on every
// call, so each click goes to CalcButtonClick.
void TExCalculatorDropdown::CreateDropDownForm()
{
    TExCustomDropDown::CreateDropDownForm();
    if (FExButtonPanel == nullptr) {
        FExButtonPanel = new TCustomButtonPanel(this);
        FExButtonPanel->SetParent(DropDownForm());
        FExButtonPanel->SetExDropDown(this);
        FExButtonPanel->SetHeight(150);
        FExButtonPanel->BuildButtons();
    }
    SetControl(FExButtonPanel);
    FExButtonPanel->OnButtonClick = [this](TObject*, Integer Index) { CalcButtonClick(Index); };
}

// Each opening hands the style-derived appearance and the dropdown colour to the panel and re-lays
// it. FNewval true makes the next digit start a fresh number.
void TExCalculatorDropdown::DoBeforeDropDown()
{
    TExCustomDropDown::DoBeforeDropDown();
    DropDownForm()->SetCancelOnDeActivate(false);
    if (FExButtonPanel != nullptr) {
        FExButtonPanel->SetButtonAppearance(FCalcButtonAppearance.get());
        FExButtonPanel->SetColor(DropDownColor());
        FExButtonPanel->ArrangeButtons();
    }
    FNewval = true;
    FDecim = 0;
    FCalcClosed = false;
}

// Maps the edit's button appearance onto the calculator appearance; checked colours borrow the
// disabled and hot colours. The null check covers the call made by the base constructor.
void TExCalculatorDropdown::SetComponentStyle(TKavroStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    if (!FCalcButtonAppearance)
        return;
    const TExButtonAppearance* b = ButtonAppearance();
    TButtonAppearance* a = FCalcButtonAppearance.get();
    a->SetBorderColor(b->BorderColor());
    a->SetBorderColorHot(b->BorderColorHot());
    a->SetBorderColorDown(b->BorderColorDown());
    a->SetColor(b->Color());
    a->SetColorTo(b->ColorTo());
    a->SetColorDown(b->ColorDown());
    a->SetColorDownTo(b->ColorDownTo());
    a->SetColorHot(b->ColorHot());
    a->SetColorHotTo(b->ColorHotTo());
    a->SetColorDisabled(b->ColorDisabled());
    a->SetColorDisabledTo(b->ColorDisabledTo());
    a->SetBorderColorChecked(b->BorderColorDisabled());
    a->SetColorChecked(b->ColorDisabledTo());
    a->SetColorCheckedTo(b->ColorHotTo());
    // The three 2010 styles glow in the hot colour; the others use the fixed cyan for down and
    // ColorDownTo for hot.
    if (AStyle == tsOffice2010Blue || AStyle == tsOffice2010Silver || AStyle == tsOffice2010Black) {
        a->SetGlowColorHot(b->ColorHot());
        a->SetGlowColorDown(b->ColorHot());
    } else {
        a->SetGlowColorDown(RGB(68, 194, 213));
        a->SetGlowColorHot(b->ColorDownTo());
    }
}

// Writes "0" into an empty edit first, so reading the value has that side effect. Thousand
// separators are removed before TextToFloat.
long double TExCalculatorDropdown::Value()
{
    if (GetText().isEmpty())
        SetText(QStringLiteral("0"));
    QString t = GetText();
    t.remove(FormatSettings().ThousandSeparator);
    return TextToFloat(t);
}

// %g keeps six significant digits; e.g. 1234567 becomes "1.23457e+06".
void TExCalculatorDropdown::SetValue(long double Value)
{
    SetText(Format(QStringLiteral("%g"), {double(Value)}));
}

// Switching between etMoney and etFloat and then setting the float value again reformats the text
// in the new style.
void TExCalculatorDropdown::SetShowThousandSeparator(bool Value)
{
    if (Value == FShowThousandSeparator)
        return;
    FShowThousandSeparator = Value;
    SetEditType(Value ? etMoney : etFloat);
    SetFloatValue(GetFloatValue());
}

// False when no popup form exists, so KeyPress treats that case by FCalcClosed alone.
bool TExCalculatorDropdown::PopupHidden() const
{
    return DropDownForm() != nullptr && !DropDownForm()->Visible();
}

// A MaxLength of 0 means no limit.
bool TExCalculatorDropdown::DisplayFull() const
{
    return MaxLength() > 0 && Integer(Display().size()) >= MaxLength();
}

// Thousand separators and outer spaces are dropped and the local decimal separator becomes '.'.
// Where the separator is not '.', a '.' makes the text invalid. Example with ',' and ' ': "1
// 234,5" reads as 1234.5. Infinity and NaN fail.
bool TExCalculatorDropdown::ParseDisplay(long double& X) const
{
    const TFormatSettings& f = FormatSettings();
    QString t = Display();
    t.remove(f.ThousandSeparator);
    t = t.trimmed();
    bool ok = !t.isEmpty() && (f.DecimalSeparator == u'.' || !t.contains(u'.'));
    if (ok) {
        t.replace(f.DecimalSeparator, u'.');
        X = t.toDouble(&ok);
        ok = ok && std::isfinite(double(X));
    }
    return ok;
}

// On failure the display shows "Error"; callers then leave their state unchanged.
bool TExCalculatorDropdown::ReadDisplay(long double& X)
{
    const bool ok = ParseDisplay(X);
    if (!ok)
        SetDisplay(QStringLiteral("Error"));
    return ok;
}

// An unreadable display is left alone instead of being replaced by "Error".
void TExCalculatorDropdown::CompleteValue()
{
    long double x = 0;
    if (ParseDisplay(x))
        CalcEquals();
}

// A non-finite result shows "Error" and returns false; a finite one goes through SetFloatValue,
// which formats it for the edit.
bool TExCalculatorDropdown::Show(long double X)
{
    if (!std::isfinite(double(X))) {
        SetDisplay(QStringLiteral("Error"));
        return false;
    }
    SetFloatValue(double(X));
    return true;
}

// Applies the pending operator to the accumulator and the display. Empty or "Error" counts as 0.
// Returns false only when the display cannot be read; a division by zero shows "Error", zeroes the
// accumulator and still returns true. Example: FPrevval 12, FPrevop 3, display 4 gives 3.
bool TExCalculatorDropdown::DoCalc()
{
    if (Display().isEmpty() || Display() == QLatin1String("Error"))
        SetDisplay(QStringLiteral("0"));
    long double x = 0;
    if (!ReadDisplay(x))
        return false;
    switch (FPrevop) {
    case 0: FPrevval += x; break;
    case 1: FPrevval *= x; break;
    case 2: FPrevval -= x; break;
    case 3:
        if (x == 0) {
            FPrevval = 0;
            SetDisplay(QStringLiteral("Error"));
            return true;
        }
        FPrevval /= x;
        break;
    default: FPrevval = x; break;
    }
    // An overflow ends like a division by zero.
    if (!Show(FPrevval)) {
        FPrevval = 0;
        return true;
    }
    // The next digit replaces the shown result instead of extending it.
    FNewval = true;
    return true;
}

void TExCalculatorDropdown::CalcOperator(Integer Op)
{
    // A display that is no number cancels the operation it was meant for.
    if (DoCalc())
        FPrevop = Op;
}

// Operator codes are 0 add, 1 multiply, 2 subtract, 3 divide, as DoCalc's switch reads them.
void TExCalculatorDropdown::CalcAdd()
{
    CalcOperator(0);
}

void TExCalculatorDropdown::CalcSubtract()
{
    CalcOperator(2);
}

void TExCalculatorDropdown::CalcMultiply()
{
    CalcOperator(1);
}

void TExCalculatorDropdown::CalcDivide()
{
    CalcOperator(3);
}

// Ends the chain: the pending operator is dropped and the shown result becomes the accumulator.
// Example: 2 + 3 = shows 5; a second = only reloads 5, without repeating + 3.
void TExCalculatorDropdown::CalcEquals()
{
    if (!DoCalc())
        return;
    if (Display().isEmpty())
        SetDisplay(QStringLiteral("0"));
    FPrevop = -1;
    long double x = 0;
    // After an "Error" display the accumulator keeps what DoCalc left there.
    if (Display() != QLatin1String("Error") && ReadDisplay(x))
        FPrevval = x;
}

// Shows x percent of the accumulator and leaves the pending operator in place, so 200 + 15 % gives
// 30 and a following = gives 230.
void TExCalculatorDropdown::CalcPercent()
{
    if (Display().isEmpty() || Display() == QLatin1String("Error"))
        SetDisplay(QStringLiteral("0"));
    long double x = 0;
    if (!ReadDisplay(x))
        return;
    const long double r = FPrevval * x / 100;
    if (!std::isfinite(double(r))) {
        SetDisplay(QStringLiteral("Error"));
        return;
    }
    SetDisplay(Format(QStringLiteral("%g"), {double(r)}));
}

// Acts on the clicked item's Tag: 0-9 digits, 10-13 operators, 14 sign, 15 decimal point, 16 C, 17
// =, 18 %, 30 blank, 31 Back, 32 CE, 33-36 MC/MR/MS/M+, 37 sqrt, 38 1/x.
void TExCalculatorDropdown::CalcButtonClick(Integer Index)
{
    if (FExButtonPanel == nullptr || Index < 0 || Index >= FExButtonPanel->Buttons()->Count())
        return;
    BeforeCalculate();
    const Integer t = FExButtonPanel->Buttons()->Items(Index)->Tag();
    // Operators, sign, C, = and % end decimal entry, so the next digits go back to the whole part.
    if ((t >= 10 && t <= 14) || (t >= 16 && t <= 18))
        FDecim = 0;
    // Digits, sign and decimal point are refused once the display reaches MaxLength.
    if (t <= 9 || t == 14 || t == 15) {
        if (DisplayFull())
            return;
    }
    if (t >= 0 && t <= 9) {
        const long double v = GetFloatValue();
        // A zero display without decimals, or a fresh number, is replaced by the digit. In decimal
        // mode the digit is added at the current place: display 3, FDecim 10, press 4 gives 3.4
        // and FDecim 100; press 5 gives 3.45. Otherwise 12 then 5 gives 125.
        if ((v == 0 && FDecim == 0) || FNewval) {
            SetDisplay(IntToStr(t));
            FNewval = false;
        } else if (FDecim > 0) {
            Show(v + (long double)t / FDecim);
            FDecim *= 10;
        } else {
            Show(v * 10 + t);
        }
    }
    long double x = 0;
    switch (t) {
    case 10: CalcAdd(); break;
    case 11: CalcSubtract(); break;
    case 12: CalcMultiply(); break;
    case 13: CalcDivide(); break;
    case 17: CalcEquals(); break;
    case 18: CalcPercent(); break;
    // Toggles the sign in the text itself: "-5" becomes "5" and "5" becomes "-5".
    case 14: {
        QString s = Display();
        if (s.contains(u'-'))
            s.remove(0, 1);
        else
            s.prepend(u'-');
        SetDisplay(s);
        break;
    }
    // Enters decimal mode with the first decimal place. On a fresh number the display becomes "0",
    // so a following 5 gives 0 + 5/10 = 0.5.
    case 15: {
        const QChar dec = FormatSettings().DecimalSeparator;
        if (!Display().contains(dec))
            SetDisplay(Display() + dec);
        FDecim = 10;
        if (FNewval)
            SetDisplay(QStringLiteral("0"));
        FNewval = false;
        break;
    }
    // C, the blank top-left key and CE all clear the display, the accumulator and the pending
    // operator.
    case 16:
    case 30:
    case 32:
        SetDisplay(QStringLiteral("0"));
        FPrevval = 0;
        FPrevop = -1;
        break;
    // Back works only with no operator pending: the value is formatted with FloatToStr and its
    // last character dropped, e.g. 123 becomes "12".
    case 31:
        if (FPrevop == -1) {
            QString s = FloatToStr(GetFloatValue());
            s.chop(1);
            SetDisplay(s);
        }
        break;
    case 33: FMVal = 0; break;
    case 34: Show(FMVal); break;
    // MS and M+ read the display; an unreadable one shows "Error" and memory is unchanged.
    case 35:
        if (ReadDisplay(x))
            FMVal = x;
        break;
    case 36:
        if (ReadDisplay(x))
            FMVal += x;
        break;
    case 37: {
        // A negative value shows "Error"; otherwise the square root is shown through Show.
        const double v = GetFloatValue();
        if (v < 0)
            SetDisplay(QStringLiteral("Error"));
        else
            Show(std::sqrt(v));
        break;
    }
    case 38: {
        // Zero shows "Error" instead of dividing.
        const double v = GetFloatValue();
        if (v == 0)
            SetDisplay(QStringLiteral("Error"));
        else
            Show(1 / (long double)v);
        break;
    }
    default: break;
    }
    // Every click on a valid index marks the edit modified, including ones that changed nothing.
    SetModified(true);
}

void TExCalculatorDropdown::KeyPress(QChar& Key)
{
    // A typed character runs this once, ahead of the edit's rules (Dispatch).
    if (FKeyPressDone)
        return;
    // While the popup is closed or hidden, operator keys typed into the edit drive the calculator
    // directly.
    const TFormatSettings& f = FormatSettings();
    if (FCalcClosed || PopupHidden()) {
        switch (Key.unicode()) {
        case u'\r':
        case u'=': CalcEquals(); break;
        case u'%': CalcPercent(); break;
        case u'*': CalcMultiply(); break;
        case u'+': CalcAdd(); break;
        case u'-': CalcSubtract(); break;
        case u'/': CalcDivide(); break;
        case u'C':
        case u'c':
            SetDisplay(QStringLiteral("0"));
            FNewval = true;
            FPrevop = -1;
            break;
        default: break;
        }
    }
    // Only digits, the decimal separator, backspace and '-' go on to the edit; any other key is
    // zeroed so the base class ignores it.
    if (!IsDigitChar(Key) && Key != f.DecimalSeparator && Key != u'\b' && Key != u'-')
        Key = QChar(0);
    // The caret goes just after the first display character, counting the prefix text.
    const Integer caret = Integer(Prefix().size()) + 1;
    // A digit on "0" or on a fresh number replaces the whole display, with the caret after it.
    if ((Display() == QLatin1String("0") || FNewval) && IsDigitChar(Key)) {
        SetDisplay(QString(Key));
        Key = QChar(0);
        SetSelStart(caret);
        SetSelLength(0);
        FNewval = false;
        return;
    }
    // Backspace on a one-character display leaves "0" instead of an empty edit.
    if (Display().size() == 1 && Key == u'\b') {
        SetDisplay(QStringLiteral("0"));
        Key = QChar(0);
        SetSelStart(caret);
        SetSelLength(0);
        return;
    }
    if (Key == f.DecimalSeparator && Display().contains(f.DecimalSeparator)) {
        const Integer sep = Integer(Prefix().size() + Display().indexOf(f.DecimalSeparator));
        // When the selection covers the existing separator, the typed one replaces it and the key
        // passes to the base class.
        const bool replaced = SelLength() > 0 && SelStart() <= sep && SelStart() + SelLength() > sep;
        if (!replaced) {
            // Typed where the display already holds one (a digit typed on
            // a fresh number shows it formatted): the caret goes past it,
            // the decimals selected for the digits typed next.
            if (SelStart() <= sep) {
                SetSelStart(sep + 1);
                SetSelLength(Integer(Prefix().size() + Display().size()) - sep - 1);
            }
            Key = QChar(0);
        }
    }
    if (Key == f.ThousandSeparator)
        Key = QChar(0);
    TExCustomDropDown::KeyPress(Key);
}

// Loads Text as the number being entered: no pending operator, accumulator zero, and FNewval false
// so typed digits extend it.
void TExCalculatorDropdown::StartValue(const QString& Text)
{
    FNewval = false;
    FDecim = 0;
    FPrevop = -1;
    FPrevval = 0;
    SetText(Text);
}

void TExCalculatorDropdown::Dispatch(TMessage& Message)
{
    // FKeyPressDone marks the forwarded message so the base class's own call of KeyPress returns
    // at once and the calculator rules run only once per character.
    if (Message.Msg == WM_CHAR && !FKeyPressDone) {
        // The calculator's keys come before the edit's own character rules.
        QChar key(char16_t(Message.WParam));
        KeyPress(key);
        // A key zeroed by KeyPress is swallowed; otherwise the possibly changed character is
        // passed on.
        if (key.isNull())
            return;
        Message.WParam = key.unicode();
        FKeyPressDone = true;
        TExCustomDropDown::Dispatch(Message);
        FKeyPressDone = false;
        return;
    }
    TExCustomDropDown::Dispatch(Message);
    // After Delete has emptied the edit or it shows "Error", the display is reset to "0".
    if (Message.Msg == WM_KEYDOWN && Word(Message.WParam) == VK_DELETE && Enabled() &&
        (Display().isEmpty() || Display() == QLatin1String("Error")))
        SetDisplay(QStringLiteral("0"));
}

// Handles keys typed while the popup has focus: operators, =, % and C drive the calculator; Enter
// computes and closes with false, Escape closes with true.
void TExCalculatorDropdown::DropDownFormKeyPress(QChar& Key)
{
    // Backspace already took the last character away on its key-down.
    if (Key != u'\b')
        TExCustomDropDown::DropDownFormKeyPress(Key);
    BeforeCalculate();
    const QChar dec = FormatSettings().DecimalSeparator;
    // A decimal separator is appended once; a second one is ignored.
    if (Key == dec && !Display().contains(dec))
        SetDisplay(Display() + dec);
    // Digits are refused once the display reaches MaxLength.
    if (IsDigitChar(Key) && DisplayFull())
        return;
    switch (Key.unicode()) {
    case u'-': CalcSubtract(); break;
    case u'*': CalcMultiply(); break;
    case u'+': CalcAdd(); break;
    case u'/': CalcDivide(); break;
    case u'=': CalcEquals(); break;
    case u'%': CalcPercent(); break;
    case u'\r':
        CalcEquals();
        DoHideDropDown(false);
        break;
    case 27: DoHideDropDown(true); break;
    // C clears the display, accumulator and pending operator and makes the next digit start fresh.
    case u'C':
    case u'c':
        SetDisplay(QStringLiteral("0"));
        FPrevval = 0;
        FNewval = true;
        FPrevop = -1;
        break;
    default:
        if (IsDigitChar(Key))
            FNewval = false;
        break;
    }
}

// Tab and F4 close the popup with false. Backspace drops the last character here on key-down,
// which is why DropDownFormKeyPress skips '\b'; e.g. "7" leaves an empty text, shown as "0".
void TExCalculatorDropdown::DropDownFormKeyDown(Word& Key, TShiftState Shift)
{
    TExCustomDropDown::DropDownFormKeyDown(Key, Shift);
    if (Key == VK_TAB || Key == VK_F4) {
        DoHideDropDown(false);
    } else if (Key == VK_BACK) {
        QString s = Display();
        s.chop(1);
        SetDisplay(s.isEmpty() || s == QLatin1String("Error") ? QStringLiteral("0") : s);
    }
}
