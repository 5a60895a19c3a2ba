// The dropdown edit: construction, properties, label, border and the popup
// and dialog keys. The popup side is in ExDropDownPopup.cpp, the typed value
// in ExDropDownText.cpp, styles in ExDropDownStyle.cpp.
#include "grid/dropdown/ExDropDown.h"

#include "controls/EditWithButton.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ControlCanvas.h"
#include "platform/DrawText.h"
#include "platform/StdControls.h"

namespace {

// The four version parts, each packed into one byte by GetVersionNr, so each must stay within
// 0..255 or it spills into the part above it.
constexpr Integer VersionMajor = 1, VersionMinor = 2, VersionRelease = 1, VersionBuild = 4;

// Walks up from the control's parent, not the control itself, and returns the first form met, or
// nullptr when no form lies above, as for an unparented control.
TCustomForm* NearestForm(const TControl* Control)
{
    for (TWinControl* p = Control->Parent(); p != nullptr; p = p->Parent())
        if (auto* f = dynamic_cast<TCustomForm*>(p))
            return f;
    return nullptr;
}

} // namespace

// ------------------------------------------------------------ construction

TExCustomDropDown::TExCustomDropDown(TComponent* AOwner)
    : TCustomMaskEdit(AOwner), TLabelledControl(this), FWindowCanvas(std::make_unique<TControlCanvas>(this))
{
    FLabel.SetMargin(0);
    // The label is wired when it gets created, so its click and double click reach OnLabelClick
    // and OnLabelDblClick through the virtual DoLabel methods.
    FLabel.OnCreated = [this](TLabel* Label) {
        Label->OnClick = [this](TObject*) { DoLabelClick(); };
        Label->OnDblClick = [this](TObject*) { DoLabelDblClick(); };
    };
    // A multi-line edit window wants Enter and Esc itself.
    FDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    SetBounds(Left(), Top(), 200, 21);
    FButtonWidth = 17;
    // The popup form exists only at run time; in the designer FDropDownForm stays nullptr, which
    // is why each use of it checks for null first.
    if (!HasState(csDesigning))
        CreateDropDownForm();
    // FButton is cleared before CreateDropDownButton runs. Inside a constructor a virtual call
    // runs this class's own version, not a subclass override.
    FButton = nullptr;
    CreateDropDownButton();
    FControlStyle &= ~csSetCaption;
    SetReadOnly(false);
    FDropPosition = dpAuto;
    // SetText is the formatting setter that also records the restore text for a cancelled popup.
    // FOldText is then emptied, so nothing is left to restore at the start.
    SetText(QString());
    FOldText.clear();
    // -1 means the user has not resized the popup; SetDropDownWidth and SetDropDownHeight reset
    // these to -1 as well.
    FUserDropDownWidth = -1;
    FUserDropDownHeight = -1;
    FDropDownEnabled = false;
    FDropDownHeader = std::make_unique<THeaderAppearance>(this);
    // Both the content and the buttons of the header and footer lead to HeaderChanged, which
    // rebuilds the bars only while the popup is open.
    FDropDownHeader->OnChange = [this](TObject*) { HeaderChanged(); };
    FDropDownHeader->OnButtonsChanged = [this](TObject*) { HeaderChanged(); };
    FDropDownFooter = std::make_unique<TFooterAppearance>(this);
    FDropDownFooter->OnChange = [this](TObject*) { FooterChanged(); };
    FDropDownFooter->OnButtonsChanged = [this](TObject*) { FooterChanged(); };
    FButtonAppearance = std::make_unique<TExButtonAppearance>();
    FDefaultHandling = true;
    // The platform checks run once here; DrawBorder reads FIsThemed on every paint.
    FIsWinXP = IsWinXPOrLater();
    FIsThemed = HasComCtl6();
    FCanUndo = true;
    FAutoThousandSeparator = true;
    SetSelectionColorStyle(scOffice2007);
    FFocusDraw = true;
    SetComponentStyle(tsOffice2007Luna);
    // Runs after all settings above are in, so the minimum height and the button's place come from
    // the final font, width and border.
    ResizeControl();
}

TExCustomDropDown::~TExCustomDropDown()
{
    // Destroying sets the destroying state that Notification checks, so removals heard from here
    // on take its short path.
    Destroying();
    FLabel.Free();
    // The popup goes first: hiding it must not reach a half-destroyed edit.
    if (FDropDownForm != nullptr) {
        // OnHide and the popup's back-pointer are cleared before the delete, so hiding or
        // destroying the popup cannot call into this edit while it is being torn down.
        FDropDownForm->OnHide = nullptr;
        FDropDownForm->FExDropDown = nullptr;
        delete FDropDownForm;
        FDropDownForm = nullptr;
    }
    // The button goes after the popup, and the window canvas goes last.
    delete FButton;
    FButton = nullptr;
    FWindowCanvas.reset();
}

Integer TExCustomDropDown::GetVersionNr() const
{
    // Example: 1, 2, 1, 4 packs to 0x01020104.
    return (VersionMajor << 24) | (VersionMinor << 16) | (VersionRelease << 8) | VersionBuild;
}

QString TExCustomDropDown::Version() const
{
    const Integer v = GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4").arg((v >> 24) & 0xFF).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

void TExCustomDropDown::CreateParams(TCreateParams& Params)
{
    TCustomMaskEdit::CreateParams(Params);
    // The edit-rectangle messages in SetEditRect work only on a multi-line edit. WS_CLIPCHILDREN
    // keeps the edit's painting off the button's child window.
    Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
}

void TExCustomDropDown::CreateWnd()
{
    TCustomMaskEdit::CreateWnd();
    // The frame and the layout are applied once the window exists, so the button gets placed in
    // the real client area.
    SetEditFrame(this, FBorderStyle != bsNone);
    ResizeControl();
}

void TExCustomDropDown::DoEnter()
{
    TCustomMaskEdit::DoEnter();
    SetEditRect();
}

void TExCustomDropDown::Loaded()
{
    TCustomMaskEdit::Loaded();
    // FParentFnt records the ParentFont value that was streamed in.
    FParentFnt = ParentFont();
    SetEditRect();
    ResizeControl();
    // After streaming, the button takes over the edit's enabled state, and the label follows both
    // enabled state and parent font.
    if (FButton != nullptr)
        FButton->SetEnabled(Enabled());
    FLabel.FollowEnabled();
    FLabel.FollowParentFont();
}

void TExCustomDropDown::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomMaskEdit::Notification(AComponent, Operation);
    // Only removals matter; other operations end after the base handling.
    if (Operation != opRemove)
        return;
    // References to components that go are dropped even while this edit goes.
    FLabel.Forget(AComponent);
    if (AComponent == FFocusControl)
        FFocusControl = nullptr;
    // While destroying, the pointer is simply dropped. Otherwise SetControl(nullptr) unlinks the
    // free notification and, at run time, calls AttachDropDownControl again.
    if (AComponent == FControl) {
        if (HasState(csDestroying))
            FControl = nullptr;
        else
            SetControl(nullptr);
    }
    // The image list is left alone while this edit is being destroyed.
    if (HasState(csDestroying))
        return;
    if (AComponent == reinterpret_cast<TComponent*>(FImages)) {
        SetImages(nullptr);
        Invalidate();
    }
}

// ------------------------------------------------------------ properties

void TExCustomDropDown::SetDropDownWidth(Integer Value)
{
    // A new width throws away the size the user dragged to, so the setting applies at the next
    // opening. Example: the user left 300, the width goes from 200 to 250, and FUserDropDownWidth
    // becomes -1. Setting the same value keeps 300.
    if (Value != FDropDownWidth)
        FUserDropDownWidth = -1;
    FDropDownWidth = Value;
}

void TExCustomDropDown::SetDropDownHeight(Integer Value)
{
    if (Value != FDropDownHeight)
        FUserDropDownHeight = -1;
    FDropDownHeight = Value;
}

void TExCustomDropDown::SetDropDownButtonWidth(Integer Value)
{
    // Without a button, even the stored width stays unchanged; an equal value does nothing.
    if (FButton == nullptr || Value == FButtonWidth)
        return;
    FButtonWidth = Value;
    FButton->SetButtonWidth(Value);
    // The layout is redone only once the button has a window; before that, CreateWnd's
    // ResizeControl places it.
    if (FButton->HandleAllocated())
        ResizeControl();
}

void TExCustomDropDown::SetDropDownButtonHint(const QString& Value)
{
    if (Value == FButtonHint)
        return;
    FButtonHint = Value;
    if (FButton != nullptr) {
        FButton->SetHint(Value);
        // The hint shows only when it is non-empty, so an empty string also switches hints off.
        FButton->SetShowHint(!Value.isEmpty());
    }
}

TBitmap* TExCustomDropDown::DropDownButtonGlyph() const
{
    return FButton != nullptr ? FButton->Glyph() : nullptr;
}

void TExCustomDropDown::SetDropDownButtonGlyph(const TBitmap* Value)
{
    if (FButton != nullptr)
        FButton->SetGlyph(Value);
}

void TExCustomDropDown::SetEditorEnabled(bool Value)
{
    FEditorEnabled = Value;
    // Double clicks reach the edit only while the editor is enabled.
    if (Value)
        FControlStyle |= csDoubleClicks;
    else
        FControlStyle &= ~csDoubleClicks;
}

void TExCustomDropDown::SetBorderColor(TColor Value)
{
    if (Value == FBorderColor)
        return;
    FBorderColor = Value;
    Invalidate();
    // The button is repainted too, so it matches the new border colour.
    if (FButton != nullptr)
        FButton->Invalidate();
}

void TExCustomDropDown::SetDisabledBorder(bool Value)
{
    if (Value == FDisabledBorder)
        return;
    FDisabledBorder = Value;
    Invalidate();
}

void TExCustomDropDown::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value;
    SetEditFrame(this, Value != bsNone);
    ResizeControl();
}

void TExCustomDropDown::SetCtl3D(bool Value)
{
    FCtl3D = Value;
    ResizeControl();
}

void TExCustomDropDown::SetFocusControl(TWinControl* Value)
{
    // Relink moves the free notification from the old control to the new one, so Notification can
    // clear FFocusControl when that control goes.
    if (Value != FFocusControl)
        Relink(FFocusControl, Value);
}

void TExCustomDropDown::SetControl(TControl* Value)
{
    if (Value == FControl)
        return;
    Relink(FControl, Value);
    // In the designer the control is only recorded, not attached to the popup.
    if (!HasState(csDesigning))
        AttachDropDownControl();
}

void TExCustomDropDown::HeaderChanged()
{
    // A closed popup is not touched; it is built from the current bars the next time it opens.
    if (FDropDownForm != nullptr && FDroppedDown)
        FDropDownForm->InitializeAndUpdate();
}

void TExCustomDropDown::FooterChanged()
{
    // The footer takes the same rebuild path as the header.
    HeaderChanged();
}

void TExCustomDropDown::Assign(const TPersistent* Source)
{
    // A source that is not a dropdown is ignored without error.
    const auto* s = dynamic_cast<const TExCustomDropDown*>(Source);
    if (s == nullptr)
        return;
    FFocusDraw = s->FFocusDraw;
    FForceShadow = s->FForceShadow;
    FDropDownEnabled = s->FDropDownEnabled;
    SetDropDownColor(s->FDropDownColor);
    FDropDownColorTo = s->FDropDownColorTo;
    FDropDownGradient = s->FDropDownGradient;
    FDropDownBorderColor = s->FDropDownBorderColor;
    FDropDownBorderWidth = s->FDropDownBorderWidth;
    FDropDownShadow = s->FDropDownShadow;
    // Setters are used where they have side effects: a different width or height resets the
    // user-resized size to -1.
    SetDropDownWidth(s->FDropDownWidth);
    SetDropDownHeight(s->FDropDownHeight);
    FDropDownSizeable = s->FDropDownSizeable;
    FEditType = s->FEditType;
    FReturnIsTab = s->FReturnIsTab;
    FLengthLimit = s->FLengthLimit;
    FPrecision = s->FPrecision;
    FPrefix = s->FPrefix;
    FSuffix = s->FSuffix;
    FDefaultHandling = s->FDefaultHandling;
    FCanUndo = s->FCanUndo;
    FExcelStyleDecimalSeparator = s->FExcelStyleDecimalSeparator;
    FValidChars = s->FValidChars;
    FSigned = s->FSigned;
    FAutoThousandSeparator = s->FAutoThousandSeparator;
    FButtonAppearance->Assign(s->FButtonAppearance.get());
    FDropDownHeader->Assign(s->FDropDownHeader.get());
    FDropDownFooter->Assign(s->FDropDownFooter.get());
    SetDropPosition(s->FDropPosition);
    FFlat = s->FFlat;
    // Does nothing when this edit has no button, and otherwise re-lays out the edit.
    SetDropDownButtonWidth(s->FButtonWidth);
    SetDropDownButtonHint(s->FButtonHint);
    FEditorEnabled = s->FEditorEnabled;
    // The glyph and caption are copied only when both edits have buttons.
    if (FButton != nullptr && s->FButton != nullptr) {
        FButton->SetGlyph(s->FButton->Glyph());
        FButton->SetButtonCaption(s->FButton->ButtonCaption());
    }
    FEtched = s->FEtched;
    FImages = s->FImages;
    FSelectionColorStyle = s->FSelectionColorStyle;
    FSelectionColor = s->FSelectionColor;
    FSelectionColorTo = s->FSelectionColorTo;
}

// ------------------------------------------------------------ size and layout

Integer TExCustomDropDown::GetMinHeight() const
{
    Integer h = 0, system = 0;
    EditTextHeights(Font(), h, system);
    // Example: a text height of 13 and a system height of 16 give 13 + 13/4 = 16.
    return h + std::min(h, system) / 4;
}

void TExCustomDropDown::SetEditRect()
{
    // Without a window handle there is no edit rectangle to set, so the call is a no-op.
    if (!HandleAllocated())
        return;
    TRect r;
    Perform(EM_GETRECT, 0, LPARAM(&r));
    r.Bottom = ClientHeight() + 1;
    // Room is left for the button plus 3 pixels. Example: client width 196 with a 17-pixel button
    // gives a right edge of 176.
    r.Right = ClientWidth() - FButtonWidth - 3;
    if (FBorderStyle != bsNone) {
        r.Top = 1;
        r.Left = 1;
    } else {
        r.Top = 3;
        r.Left = 2;
    }
    // FEditRect is stored before the extra pixel for non-Ctl3D, so GetEditRect never includes that
    // shift.
    FEditRect = r;
    if (!FCtl3D)
        ++r.Left;
    // EM_SETRECTNP sets the formatting rectangle without redrawing the edit.
    Perform(EM_SETRECTNP, 0, LPARAM(&r));
}

void TExCustomDropDown::ResizeControl()
{
    // FResizing is set around the button move, so a ResizeControl reached from inside that move
    // returns at once.
    if (FResizing)
        return;
    const Integer minHeight = GetMinHeight();
    // A control shorter than the minimum only gets its height raised here. The button is placed on
    // a later call at the new height, such as the WM_SIZE branch in Dispatch.
    if (Height() < minHeight) {
        SetHeight(minHeight);
        Invalidate();
        return;
    }
    if (FButton != nullptr) {
        FResizing = true;
        // Example: Ctl3D with a single border, not flat, gives d = 4 and c = 0. At width 200 and a
        // 17-pixel button, the button goes to left 179, top 0, height Height() - 4. A flat edit
        // uses d = 3 and top 2.
        const Integer d = FFlat ? 3 : (FBorderStyle == bsNone ? 2 : 4);
        const Integer c = FCtl3D ? 0 : 2;
        if (FCtl3D && FBorderStyle == bsSingle)
            FButton->SetBounds(Width() - FButtonWidth - d - c, FFlat ? 2 : 0, FButtonWidth, Height() - d);
        else
            FButton->SetBounds(Width() - FButtonWidth - c, 1, FButtonWidth, Height() - 2);
        FResizing = false;
        SetEditRect();
    }
    Invalidate();
}

void TExCustomDropDown::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The label is moved only once it has a parent to be placed in.
    if (FLabel.Label() != nullptr && FLabel.Label()->Parent() != nullptr)
        FLabel.Update();
}

// ------------------------------------------------------------ label

void TExCustomDropDown::SetParent(TWinControl* AParent)
{
    TCustomMaskEdit::SetParent(AParent);
    FLabel.FollowParent();
}

void TExCustomDropDown::DoLabelClick()
{
    if (OnLabelClick)
        OnLabelClick(this);
}

void TExCustomDropDown::DoLabelDblClick()
{
    if (OnLabelDblClick)
        OnLabelDblClick(this);
}

// ------------------------------------------------------------ border

bool TExCustomDropDown::IsHot() const
{
    // In the designer the edit is never hot.
    if (HasState(csDesigning))
        return false;
    return FMouseInControl || Screen->ActiveControl() == this;
}

bool TExCustomDropDown::IsButtonFocused() const
{
    // In the designer the button shows focused whenever it is enabled.
    if (HasState(csDesigning))
        return Enabled();
    return IsHot();
}

void TExCustomDropDown::RepaintBorder()
{
    // An enabled, non-flat edit without border colours has nothing to redraw, so this returns
    // before the button's focus look is updated as well.
    if (Enabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone)
        return;
    // The frame lies over the edit's own face: drawn while the edit paints.
    if (FPainting)
        DrawBorder(FWindowCanvas.get());
    else
        Invalidate();
    if (FButton != nullptr && FButton->SpeedButton() != nullptr)
        FButton->SpeedButton()->SetFocused(IsButtonFocused());
}

void TExCustomDropDown::DrawBorder(TCanvas* Canvas)
{
    if (HasState(csDesigning))
        return;
    TRect r(0, 0, Width(), Height());
    auto frame = [Canvas](const TRect& R, TColor Color) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(Color);
        Canvas->FrameRect(R);
    };
    // A disabled edit under themes with DisabledBorder gets a fixed-colour frame instead of any
    // other border.
    if (!Enabled() && FIsThemed && FDisabledBorder) {
        frame(r, 0xC0C0C0);
        return;
    }
    const bool focused = Focused();
    // BorderColor is used unless the edit is focused and a focus colour is set. With only
    // FocusBorderColor set, an unfocused edit gets no frame at all.
    if (FBorderColor != clNone && (!focused || FFocusBorderColor == clNone)) {
        frame(r, FBorderColor);
        return;
    }
    if (FFocusBorderColor != clNone) {
        if (focused)
            frame(r, FFocusBorderColor);
        return;
    }
    // With no colours set, a hot edit gets a sunken edge, and BF_ADJUST shrinks r so the frame
    // lands inside it. Otherwise two nested frames in the parent's colour cover the two-pixel
    // edge.
    const bool hot = IsHot();
    const TColor c = hot ? clBtnFace : (Parent() != nullptr ? Parent()->Color() : clBtnFace);
    if (hot) {
        DrawEdge(Canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        frame(r, c);
    } else {
        frame(r, c);
        InflateRect(r, -1, -1);
        frame(r, c);
    }
}

TCanvas* TExCustomDropDown::PaintCanvas() const
{
    return FPainting ? FWindowCanvas.get() : nullptr;
}

void TExCustomDropDown::PaintFocusedText()
{
    // The highlighted value is painted only for a non-editable, focused edit at run time with
    // FocusDraw on.
    if (FEditorEnabled || !Focused() || HasState(csDesigning) || !FFocusDraw)
        return;
    if (!FPainting) {
        Invalidate();
        return;
    }
    TCanvas* c = FWindowCanvas.get();
    // The box leaves the button's width free on the right; the text then gets a 2-pixel inset on
    // the left and 3 on the right.
    TRect r(2, 2, Width() - FButtonWidth - 1, Height() - 2);
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clHighlight);
    c->Rectangle(r);
    r.Left += 2;
    r.Right -= 3;
    c->Font()->Assign(Font());
    c->Font()->SetColor(clHighlightText);
    c->Brush()->SetStyle(bsClear);
    DrawText(c, GetText(), r, DT_SINGLELINE | DT_VCENTER);
}

// ------------------------------------------------------------ messages

void TExCustomDropDown::WndProc(TMessage& Message)
{
    TCustomMaskEdit::WndProc(Message);
    // Changing read-only repaints the button, since the button's look can depend on that state.
    if (Message.Msg == EM_SETREADONLY && FButton != nullptr)
        FButton->Invalidate();
}

void TExCustomDropDown::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomMaskEdit::KeyDown(Key, Shift);
    // Alt+Up or Alt+Down opens a closed popup and closes an open one, keeping the choice.
    if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
        if (FDroppedDown)
            DoHideDropDown(false);
        else
            DoShowDropDown();
    }
}

void TExCustomDropDown::KeyPress(QChar& Key)
{
    TCustomMaskEdit::KeyPress(Key);
    // Enter is cleared after the base KeyPress has run, so it types nothing into the multi-line
    // window.
    if (Key == u'\r')
        Key = QChar(0);
}

bool TExCustomDropDown::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    const bool handled = TCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
    // A dropdown the user has not focused keeps its value under the wheel:
    // the turn goes on as an unhandled one does.
    if (!Focused())
        return handled;
    // A negative delta is a turn toward the user, handled as wheel down.
    if (WheelDelta < 0)
        HandleMouseWheelDown();
    else
        HandleMouseWheelUp();
    return handled;
}

void TExCustomDropDown::CMWantSpecialKey(TMessage& Message)
{
    TCustomForm* form = NearestForm(this);
    // Without a form the message is left as it came, not even dispatched.
    if (form == nullptr)
        return;
    const Word key = Word(Message.WParam);
    // With undo on and no key preview, Esc reselects the value, clears the modified flag and
    // zeroes WParam before the base handling. With DefaultHandling on, it also posts Esc to the
    // parent.
    if (key == VK_ESCAPE && FCanUndo && !form->KeyPreview()) {
        SelectAll();
        SetModified(false);
        Message.WParam = 0;
        Message.Result = 0;
        if (Parent() != nullptr && FDefaultHandling) {
            PostMessage(Parent(), WM_KEYDOWN, VK_ESCAPE);
            PostMessage(Parent(), WM_KEYUP, VK_ESCAPE);
        }
    }
    // Enter goes on to the parent only while the parent itself has the focus.
    if (key == VK_RETURN && FDefaultHandling && !form->KeyPreview() && Parent() != nullptr && Parent()->Focused()) {
        PostMessage(Parent(), WM_KEYDOWN, VK_RETURN);
        PostMessage(Parent(), WM_KEYUP, VK_RETURN);
    }
    TCustomMaskEdit::Dispatch(Message);
    // Result 1 keeps Esc in the edit while the popup is open, so the popup closes instead of the
    // dialog.
    if (key == VK_ESCAPE && FDroppedDown)
        Message.Result = 1;
}

void TExCustomDropDown::WMSetFocus(TMessage& Message)
{
    // While loading, the focus message is not even dispatched.
    if (HasState(csLoading))
        return;
    TCustomMaskEdit::Dispatch(Message);
    if (FEditorEnabled) {
        // FOldString holds the text as it was when the focus came.
        FOldString = GetText();
        if (AutoSelect())
            SelectAll();
        else if (FEditType == etFloat || FEditType == etMoney)
            SelectBeforeDecimal();
    } else {
        Invalidate();
    }
}

void TExCustomDropDown::PopupKey(Word Key)
{
    if (Key == VK_RETURN)
        DoHideDropDown(false);
    else if (Key == VK_ESCAPE)
        DoHideDropDown(true);
    else if (Key == VK_F4) {
        // F4 checks whether the popup form is visible rather than FDroppedDown.
        if (FDropDownForm != nullptr && FDropDownForm->Visible())
            DoHideDropDown(false);
        else
            DoShowDropDown();
    }
}

void TExCustomDropDown::KeyDownMessage(TMessage& Message)
{
    if (HasState(csDesigning))
        return;
    Word key = Word(Message.WParam);
    // The flag lets the character rules tell the keypad's decimal key from other keys.
    if (key == VK_DECIMAL)
        FKeypadDecimal = true;
    // A negative GetKeyState means the key is down, here Alt.
    if (GetKeyState(VK_MENU) < 0 && (key == VK_UP || key == VK_DOWN)) {
        // The toggle is the whole of this key.
        if (FDroppedDown)
            DoHideDropDown(false);
        else
            DoShowDropDown();
        return;
    }
    // A non-editable edit only acts on popup keys, and a read-only one not even on those. Enter
    // and Esc still reach the base handling.
    if (!FEditorEnabled) {
        if (!Enabled())
            return;
        if (!ReadOnly())
            PopupKey(key);
        if (key == VK_RETURN || key == VK_ESCAPE)
            TCustomMaskEdit::Dispatch(Message);
        return;
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Ctrl+Tab and Ctrl+Enter skip the value rules and go straight to the base handling.
    if (ctrl && (key == VK_TAB || key == VK_RETURN)) {
        TCustomMaskEdit::Dispatch(Message);
        return;
    }
    bool turnedToTab = false;
    // With ReturnIsTab, Enter becomes Tab in the message, and turnedToTab keeps the rewritten key
    // from reaching PopupKey at the end.
    if (key == VK_RETURN && FReturnIsTab) {
        key = VK_TAB;
        Message.WParam = VK_TAB;
        turnedToTab = true;
        // The Tab goes the way a typed one goes: to the form's focus walk.
        if (Visible())
            PostMessage(this, CN_KEYDOWN, VK_TAB);
    }
    // When ValueKeyRules returns false, the key is consumed.
    if (!ValueKeyRules(Message))
        return;
    // The key is read again, since the value rules may have rewritten WParam.
    key = Word(Message.WParam);
    TCustomMaskEdit::Dispatch(Message);
    if (key == VK_DELETE && FEditType == etMoney)
        FormatMoney();
    // Keeps the caret out of the prefix. Example: with prefix "$ " (size 2), a SelStart of 1 is
    // moved to 2.
    if (!FPrefix.isEmpty() && SelStart() < FPrefix.size())
        SetSelStart(Integer(FPrefix.size()));
    if (!turnedToTab)
        PopupKey(key);
}

void TExCustomDropDown::CharMessage(TMessage& Message)
{
    // A non-editable edit swallows every character by zeroing it.
    if (!FEditorEnabled) {
        Message.WParam = 0;
        return;
    }
    const QChar ch(char16_t(Message.WParam));
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Ctrl+Enter is consumed: nothing is typed, and Result 1 marks it handled.
    if (ch == u'\r' && ctrl) {
        Message.WParam = 0;
        Message.Result = 1;
        return;
    }
    if (ch == u'\r') {
        // OnKeyPress gets a copy, so a change it makes to the key has no effect here.
        QChar copy = ch;
        if (OnKeyPress)
            OnKeyPress(this, copy);
        Message.WParam = 0;
        // With DefaultHandling off, Enter goes to the parent as a key down. A key-preview form
        // gets the message dispatched instead of a posted key up.
        if (!FDefaultHandling && Parent() != nullptr) {
            PostMessage(Parent(), WM_KEYDOWN, VK_RETURN);
            TCustomForm* form = NearestForm(this);
            if (form != nullptr && form->KeyPreview())
                TCustomMaskEdit::Dispatch(Message);
            else
                PostMessage(Parent(), WM_KEYUP, VK_RETURN);
        }
        return;
    }
    // 0x1B is the Esc character, handled like Enter: posted to the parent unless the form previews
    // keys.
    if (ch == QChar(0x1B)) {
        if (!FDefaultHandling && Parent() != nullptr) {
            TCustomForm* form = NearestForm(this);
            if (form != nullptr && form->KeyPreview()) {
                TCustomMaskEdit::Dispatch(Message);
                return;
            }
            PostMessage(Parent(), WM_KEYDOWN, VK_ESCAPE);
            PostMessage(Parent(), WM_KEYUP, VK_ESCAPE);
        }
        // Esc types nothing; without undo the edit's own handling gets it.
        if (!FCanUndo)
            TCustomMaskEdit::Dispatch(Message);
        return;
    }
    // The control characters 3, 22 and 24 (Ctrl+C, Ctrl+V, Ctrl+X) skip the value rules and go to
    // the base handling.
    if (ch == QChar(3) || ch == QChar(22) || ch == QChar(24)) {
        TCustomMaskEdit::Dispatch(Message);
        return;
    }
    ValueCharRules(Message);
}

void TExCustomDropDown::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CHAR: CharMessage(Message); return;
    case WM_KEYDOWN: KeyDownMessage(Message); return;
    case WM_SIZE:
        TCustomMaskEdit::Dispatch(Message);
        // The base sizing runs first, so the button is placed in the new size.
        ResizeControl();
        return;
    case WM_CUT: CutMessage(Message); return;
    case WM_COPY: CopyMessage(Message); return;
    case WM_PASTE: PasteMessage(Message); return;
    case WM_KILLFOCUS: KillFocusMessage(Message); return;
    case WM_LBUTTONDOWN: LeftButtonDown(Message); return;
    case WM_LBUTTONUP: LeftButtonUp(Message); return;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(Message); return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case CM_VISIBLECHANGED:
        TCustomMaskEdit::Dispatch(Message);
        // The label follows visibility only when it has a caption.
        if (!FLabel.Caption().isEmpty())
            FLabel.FollowVisible();
        return;
    case CM_ENABLEDCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        if (FButton != nullptr)
            FButton->SetEnabled(Enabled());
        return;
    case CM_ENTER:
        // On entry the value is selected unless the mouse button is down, so a click's caret
        // placement is not overwritten.
        if (AutoSelect() && !(ControlState() & csLButtonDown))
            SelectAll();
        TCustomMaskEdit::Dispatch(Message);
        RepaintBorder();
        return;
    case CM_EXIT:
        TCustomMaskEdit::Dispatch(Message);
        RepaintBorder();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TCustomMaskEdit::Dispatch(Message);
        // Only enter and leave messages about this edit itself count, and the border is redrawn
        // only when the hot state really changes.
        if (Enabled() && Message.LParam == LPARAM(this)) {
            const bool inside = Message.Msg == CM_MOUSEENTER;
            if (inside != FMouseInControl) {
                FMouseInControl = inside;
                RepaintBorder();
            }
        }
        return;
    case CM_FONTCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        SetEditRect();
        return;
    case CM_PARENTFONTCHANGED:
        TCustomMaskEdit::Dispatch(Message);
        FLabel.FollowParentFont();
        return;
    case WM_PAINT:
        TCustomMaskEdit::Dispatch(Message);
        // The base paint ends first. FPainting then lets PaintFocusedText and RepaintBorder draw
        // straight onto the window canvas instead of invalidating, which would repaint without
        // end. The border condition matches the early return in RepaintBorder.
        FWindowCanvas->EndDrawNow();
        FPainting = true;
        PaintFocusedText();
        if (FBorderColor != clNone || FFocusBorderColor != clNone || (!Enabled() && FDisabledBorder))
            RepaintBorder();
        FPainting = false;
        return;
    default:
        TCustomMaskEdit::Dispatch(Message);
        return;
    }
}
