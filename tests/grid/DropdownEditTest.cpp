// The dropdown edit and its popup, worked as a user works them: the button,
// Alt+Down/Up, F4, Enter and Esc, a click elsewhere, placement on the
// screen and the reopen rule.
#include "DropdownFixture.h"

#include <QPainter>

#include "platform/StdControls.h"
#include "platform/WindowPos.h"

using TDropDownEdit = TDropDownForm_;

TEST_F(TDropDownEdit, NewEditHasItsSizeButtonAndVersion)
{
    // dd comes from the fixture and is used for the button and sizing checks. fresh only gets form
    // as owner and no SetParent call, so the values read next are those it has straight after
    // construction.
    TExCustomDropDown* dd = AddDropDown();
    auto* fresh = new TExCustomDropDown(form);
    EXPECT_EQ(fresh->Width(), 200);
    EXPECT_EQ(fresh->Height(), 21);
    EXPECT_EQ(fresh->DropDownButtonWidth(), 17);
    EXPECT_EQ(fresh->GetVersionNr(), 16908548);
    // Setting any version string leaves Version unchanged, as the next check shows, so the
    // reported version can't be overwritten this way.
    fresh->SetVersion(QStringLiteral("9.9.9.9"));
    EXPECT_EQ(fresh->Version(), QStringLiteral("1.2.1.4"));
    // The button sits at the right end inside the border.
    dd->HandleNeeded();
    EXPECT_EQ(dd->Button()->Width(), 17);
    // For a 200-wide edit, the 17-wide button spans 179 to 196 and ends four pixels inside the
    // right edge.
    EXPECT_EQ(dd->Button()->Left() + dd->Button()->Width(), dd->Width() - 4);
    // A font taller than the edit raises its height when it is sized.
    dd->Font()->SetSize(20);
    // The call asks for height 21, but the edit takes GetMinHeight for the 20-point font. A
    // requested height below the font's minimum is not kept.
    dd->SetBounds(dd->Left(), dd->Top(), 210, 21);
    EXPECT_EQ(dd->Height(), dd->GetMinHeight());
    EXPECT_GT(dd->Height(), 21);
}

TEST_F(TDropDownEdit, AssignCopiesSettingsButNotTextAndIgnoresOtherSources)
{
    TExCustomDropDown* a = AddDropDown();
    auto* b = new TExCustomDropDown(form);
    a->SetText(QStringLiteral("keep"));
    b->SetDropDownColor(clRed);
    b->SetEditType(etFloat);
    b->SetPrefix(QStringLiteral("$"));
    b->SetDropDownButtonHint(QStringLiteral("open"));
    b->DropDownHeader()->SetCaption(QStringLiteral("head"));
    // Assign takes b's colour, edit type, prefix, button hint and header caption. The WindowText
    // check proves a's own text "keep" survives.
    a->Assign(b);
    EXPECT_EQ(a->DropDownColor(), clRed);
    EXPECT_EQ(a->EditType(), etFloat);
    EXPECT_EQ(a->Prefix(), QStringLiteral("$"));
    EXPECT_EQ(a->DropDownButtonHint(), QStringLiteral("open"));
    EXPECT_EQ(a->DropDownHeader()->Caption(), QStringLiteral("head"));
    EXPECT_EQ(a->WindowText(), QStringLiteral("keep"));
    // A plain TEdit is not a dropdown. Assigning it must neither throw nor change any setting,
    // which the colour still being red confirms.
    TEdit other(nullptr);
    EXPECT_NO_THROW(a->Assign(&other));
    EXPECT_EQ(a->DropDownColor(), clRed);
}

TEST_F(TDropDownEdit, ButtonAltDownAndF4OpenThePopup)
{
    TExCustomDropDown* dd = AddDropDown();
    // Each of the three ways of opening adds one to opened. The three closes (HideDropDown,
    // Alt+Up, the second F4) add one each to closed, giving 3 and 3 at the end.
    Integer opened = 0, closed = 0;
    // This starts true, so the check after Alt+Up proves the close reported cancel as false rather
    // than leaving the start value.
    bool lastCancel = true;
    dd->OnBeforeDropDown = [&](TObject*) { ++opened; };
    dd->OnDropUp = [&](TObject*, bool cancel) {
        ++closed;
        lastCancel = cancel;
    };
    TestInput::Click(dd->Button());
    ASSERT_TRUE(dd->DroppedDown());
    EXPECT_TRUE(dd->DropDownForm()->Visible());
    // Opening moves the fixture's panel into the popup form as its child.
    EXPECT_EQ(panel->Parent(), dd->DropDownForm());
    dd->HideDropDown(false);
    EXPECT_FALSE(dd->DroppedDown());

    // Alt+Down, Alt+Up and F4 are sent to the edit, so it must hold the focus first.
    dd->SetFocus();
    TestInput::PressKey(dd, VK_DOWN, ssAlt);
    EXPECT_TRUE(dd->DroppedDown());
    TestInput::PressKey(dd, VK_UP, ssAlt);
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_FALSE(lastCancel);

    // F4 toggles: the first press opens and the second closes.
    TestInput::PressKey(dd, VK_F4);
    EXPECT_TRUE(dd->DroppedDown());
    TestInput::PressKey(dd, VK_F4);
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(closed, 3);
}

TEST_F(TDropDownEdit, EnterKeepsTheChoiceAndEscRestoresTheOldText)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->SetText(QStringLiteral("old"));
    dd->SetFocus();
    dd->ShowDropDown();
    // The popup's control writes a value while the user chooses.
    dd->SetRawText(QStringLiteral("chosen"));
    // Enter goes to the popup form, not to the edit, with its "\r" character. It closes the popup
    // and keeps the raw text written while it was open.
    TestInput::PressKey(dd->DropDownForm(), VK_RETURN, {}, QStringLiteral("\r"));
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_EQ(dd->Text(), QStringLiteral("chosen"));

    dd->SetText(QStringLiteral("old"));
    dd->ShowDropDown();
    dd->SetRawText(QStringLiteral("chosen"));
    // Esc on the popup closes it and puts back "old", the text the edit had when ShowDropDown was
    // called.
    TestInput::PressKey(dd->DropDownForm(), VK_ESCAPE, {}, QStringLiteral("\x1b"));
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_EQ(dd->Text(), QStringLiteral("old"));
}

TEST_F(TDropDownEdit, ClickElsewhereCancelsOnlyWhereThePopupSaysSo)
{
    // The loop runs once with cancel-on-deactivate set and once without. Each pass builds and
    // deletes its own edit, so the second pass starts fresh.
    for (const bool cancel : {true, false}) {
        TExCustomDropDown* dd = AddDropDown();
        dd->SetText(QStringLiteral("old"));
        dd->DropDownForm()->SetCancelOnDeActivate(cancel);
        dd->ShowDropDown();
        // The popup must hold activation for ClickElsewhere to take it away and trigger the close.
        ActivatePopup(dd);
        dd->SetRawText(QStringLiteral("chosen"));
        ClickElsewhere();
        EXPECT_FALSE(dd->DroppedDown()) << cancel;
        // When cancel is set, losing activation restores "old". Otherwise the raw "chosen" stays
        // as the value.
        EXPECT_EQ(dd->Text(), cancel ? QStringLiteral("old") : QStringLiteral("chosen"));
        delete dd;
    }
}

TEST_F(TDropDownEdit, ButtonClickRightAfterTheClickThatClosedDoesNotReopen)
{
    TExCustomDropDown* dd = AddDropDown();
    TestInput::Click(dd->Button());
    ActivatePopup(dd);
    ASSERT_TRUE(dd->DroppedDown());
    // The click on the button first takes the activation from the popup...
    ClickElsewhere();
    EXPECT_FALSE(dd->DroppedDown());
    // ...and then arrives at the button within 250 ms.
    TestInput::Click(dd->Button());
    EXPECT_FALSE(dd->DroppedDown());
    // Waiting 300 ms passes the window named above, so the next button click opens the popup
    // again.
    RunFor(300);
    TestInput::Click(dd->Button());
    EXPECT_TRUE(dd->DroppedDown());
}

TEST_F(TDropDownEdit, RefusedOpeningLeavesThePopupClosed)
{
    TExCustomDropDown* dd = AddDropDown();
    bool before = false;
    dd->OnBeforeDropDown = [&](TObject*) { before = true; };
    // Clearing accept refuses the opening. OnBeforeDropDown has still run before this handler.
    dd->OnDropDown = [](TObject*, bool& accept) { accept = false; };
    dd->ShowDropDown();
    EXPECT_TRUE(before);
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_FALSE(dd->DropDownForm()->Visible());
    // Disabled or read-only edits do not open at all.
    dd->OnDropDown = nullptr;
    // The refusing handler is cleared first, so read-only alone is what keeps the popup closed
    // here.
    dd->SetReadOnly(true);
    dd->ShowDropDown();
    EXPECT_FALSE(dd->DroppedDown());
}

TEST_F(TDropDownEdit, PopupOpensBelowOrAboveByPositionAndRoom)
{
    TExCustomDropDown* dd = AddDropDown();
    const TRect work = WorkAreaFromPoint({10, 10});
    const Integer screenH = work.Bottom;
    // Each case gives the requested side, the form's top on screen and whether the popup should
    // open below the edit.
    struct Case {
        TDropPosition pos;
        Integer formTop;
        bool below;
    } cases[] = {
        {dpAuto, 100, true},
        {dpAuto, screenH - 150, false},  // 100 px left below the edit, 150 needed
        {dpUp, 300, false},
        // The side asked for has no room: the side with more room.
        {dpDown, screenH - 150, false},
        {dpUp, 60, true},
    };
    for (const Case& c : cases) {
        // Moving the form moves the edit on screen. Every case uses the same 150-high popup.
        SetWindowPos(form, nullptr, 100, c.formTop, 460, 300, 0);
        dd->SetDropPosition(c.pos);
        dd->SetDropDownHeight(150);
        // p is the edit's top-left corner in screen coordinates, read before opening.
        const TPoint p = form->ClientToScreen({dd->Left(), dd->Top()});
        dd->ShowDropDown();
        TDropDownForm* f = dd->DropDownForm();
        EXPECT_EQ(f->Left(), p.X) << c.pos;
        // Below, the popup's top overlaps the edit's bottom line by one pixel. Above, its bottom
        // meets the edit's top. For example, with p.Y 300 and height 21, below gives top 320 and
        // above gives top 150.
        EXPECT_EQ(f->Top(), c.below ? p.Y + dd->Height() - 1 : p.Y - 150) << c.pos << " " << c.formTop;
        dd->HideDropDown(false);
    }
    // Taller than the room on either side: on the larger side, held within
    // the work area.
    for (TDropPosition pos : {dpAuto, dpDown, dpUp}) {
        // The form sits near the middle of the screen, so neither side has room for a popup 40
        // pixels shorter than the work area.
        SetWindowPos(form, nullptr, 100, screenH / 2 - 40, 460, 300, 0);
        dd->SetDropPosition(pos);
        dd->SetDropDownHeight(work.Height() - 40);
        dd->ShowDropDown();
        TDropDownForm* f = dd->DropDownForm();
        EXPECT_GE(f->Top(), work.Top) << pos;
        EXPECT_LE(f->Top() + f->Height(), work.Bottom) << pos;
        dd->HideDropDown(false);
    }
}

TEST_F(TDropDownEdit, PopupIsMovedLeftToEndAtTheWorkArea)
{
    // The edit sits at the form's client left, so its screen left is the left of the form's client
    // area.
    TExCustomDropDown* dd = AddDropDown(0, 20);
    const TRect work = WorkAreaFromPoint({10, 10});
    dd->SetDropDownWidth(300);
    // The form starts 150 pixels before the work area's right edge. A 300-wide popup would overrun
    // it, so it is shifted left until its right edge meets work.Right.
    SetWindowPos(form, nullptr, work.Right - 150, 100, 460, 300, 0);
    dd->ShowDropDown();
    EXPECT_EQ(dd->DropDownForm()->Left() + dd->DropDownForm()->Width(), work.Right);
    dd->HideDropDown(false);
    // A popup that starts beyond the work area stays where it is.
    SetWindowPos(form, nullptr, work.Right + 10, 100, 460, 300, 0);
    const TPoint p = form->ClientToScreen({dd->Left(), dd->Top()});
    dd->ShowDropDown();
    EXPECT_EQ(dd->DropDownForm()->Left(), p.X);
}

TEST_F(TDropDownEdit, PopupSizeFollowsControlBarsAndLimits)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->DropDownHeader()->SetVisible(true);
    dd->DropDownFooter()->SetVisible(true);
    dd->ShowDropDown();
    TDropDownForm* f = dd->DropDownForm();
    // The expected height is two one-pixel borders, a 22-pixel header, a 22-pixel footer and 100
    // for the content, which is 146 in all.
    EXPECT_EQ(f->Width(), 150);
    EXPECT_EQ(f->Height(), 2 * 1 + 22 + 22 + 100);
    dd->HideDropDown(false);
    // Never smaller than 80 x 50.
    panel->SetBounds(0, 0, 20, 5);
    dd->DropDownHeader()->SetVisible(false);
    dd->DropDownFooter()->SetVisible(false);
    dd->SetDropDownWidth(1);
    dd->SetDropDownHeight(1);
    dd->ShowDropDown();
    EXPECT_EQ(f->Width(), 80);
    EXPECT_EQ(f->Height(), 50);
}

TEST_F(TDropDownEdit, NotEditableEditIgnoresTypingAndOpensOnAClick)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->SetText(QStringLiteral("abc"));
    // With the editor disabled, typed characters and Delete leave "abc" as it was. The click at
    // (30, 10) falls inside the text area, not on the button, and still opens the popup.
    dd->SetEditorEnabled(false);
    dd->SetFocus();
    TestInput::TypeText(dd, QStringLiteral("x"));
    TestInput::PressKey(dd, VK_DELETE);
    EXPECT_EQ(dd->Text(), QStringLiteral("abc"));
    TestInput::Click(dd, {30, 10});
    EXPECT_TRUE(dd->DroppedDown());
    // Esc cancels the open popup.
    TestInput::PressKey(dd, VK_ESCAPE);
    EXPECT_FALSE(dd->DroppedDown());
}

TEST_F(TDropDownEdit, LabelGoesBesideTheEdit)
{
    TExCustomDropDown* dd = AddDropDown(150, 100);
    // With a margin of 4 and lpRightCenter, the label starts at 150 + 200 + 4 = 354.
    dd->SetLabelMargin(4);
    dd->SetLabelCaption(QStringLiteral("Caption"));
    ASSERT_NE(dd->Label(), nullptr);
    EXPECT_EQ(dd->Label()->Parent(), form);
    EXPECT_EQ(dd->Label()->Top(), 100);
    EXPECT_LT(dd->Label()->Left() + dd->Label()->Width(), 150);
    // A label taller than the edit, centred at its right: its top above the edit's.
    dd->SetParentFont(false);
    dd->LabelFont()->SetSize(30);
    dd->SetLabelPosition(lpRightCenter);
    EXPECT_EQ(dd->Label()->Left(), 150 + 200 + 4);
    // Centring uses integer division. For example, a 21-high edit with a 45-high label gives 100 +
    // (-24)/2 = 88.
    EXPECT_EQ(dd->Label()->Top(), 100 + (dd->Height() - dd->Label()->Height()) / 2);
    EXPECT_LT(dd->Label()->Top(), 100);
    dd->SetLabelPosition(lpTopRight);
    // lpTopRight lines the label's right edge up with the edit's right edge at 350.
    EXPECT_EQ(dd->Label()->Left(), 150 + 200 - dd->Label()->Width());
}

TEST_F(TDropDownEdit, BorderColourFramesTheEdit)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->SetBorderColor(clRed);
    // The left edge at (0, 10), the top row at x 100 and the bottom row at x 100 must all be the
    // border colour.
    const QImage img = GrabControl(dd);
    EXPECT_EQ(PixelAt(img, 0, 10), clRed);
    EXPECT_EQ(PixelAt(img, 100, 0), clRed);
    EXPECT_EQ(PixelAt(img, 100, dd->Height() - 1), clRed);
}

TEST_F(TDropDownEdit, OpenPopupWithHeaderAndFooterShowsBothBars)
{
    TExCustomDropDown* dd = AddDropDown();
    dd->DropDownHeader()->SetCaption(QStringLiteral("<b>Header</b> caption"));
    dd->DropDownFooter()->SetCaption(QStringLiteral("Footer"));
    dd->DropDownFooter()->Buttons()->Add()->SetCaption(QStringLiteral("OK"));
    dd->SetText(QStringLiteral("value"));
    dd->SetDropDownBorderColor(clBlue);
    dd->ShowDropDown();
    TDropDownForm* f = dd->DropDownForm();
    ASSERT_NE(f->Header(), nullptr);
    ASSERT_NE(f->Footer(), nullptr);
    // The header starts below the one-pixel top border and the footer ends one pixel above the
    // bottom. The panel starts right under the header.
    EXPECT_EQ(f->Header()->Top(), 1);
    EXPECT_EQ(f->Footer()->Top() + f->Footer()->Height(), f->Height() - 1);
    EXPECT_EQ(panel->Top(), f->Header()->Top() + f->Header()->Height());
    const QImage popup = GrabControl(f);
    // The border line, and the header's gradient in the Office 2007 Luna
    // colours: from $FFEFE3 at its top toward $FFD2AF at its bottom.
    EXPECT_EQ(PixelAt(popup, 0, 30), clBlue);
    // The header is sampled at x 75 near its top (y 3) and near its bottom (y 20). The channels
    // are compared within 8.
    const TColor top = PixelAt(popup, 75, 3), bottom = PixelAt(popup, 75, 20);
    EXPECT_NEAR(GetRValue(top), 0xE3, 8);
    EXPECT_NEAR(GetGValue(top), 0xEF, 8);
    EXPECT_NEAR(GetRValue(bottom), 0xAF, 8);
    EXPECT_NEAR(GetGValue(bottom), 0xD2, 8);
    EXPECT_GT(GetRValue(top), GetRValue(bottom));
    // The shot draws the form, then the popup one pixel up into the edit's bottom line, where it
    // opens below. The save must return a non-empty result.
    QImage shot(460, 300, QImage::Format_RGB32);
    shot.fill(Qt::white);
    {
        QPainter p(&shot);
        p.drawImage(0, 0, GrabControl(form));
        p.drawImage(dd->Left(), dd->Top() + dd->Height() - 1, popup);
    }
    EXPECT_FALSE(testsupport::SaveScreenshot(shot, QStringLiteral("TExCustomDropDown-open-header-footer")).isEmpty());
}

TEST_F(TDropDownEdit, EscUndoesTypingUnlessTheFormPreviewsKeys)
{
    // The same steps run with the form's key preview off and then on.
    for (const bool preview : {false, true}) {
        TExCustomDropDown* dd = AddDropDown();
        form->SetKeyPreview(preview);
        // formKey records the last key the form's OnKeyDown handler saw.
        Word formKey = 0;
        form->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { formKey = Key; };
        dd->SetText(QStringLiteral("abc"));
        dd->SetFocus();
        // The caret goes to the end of "abc", so typing "d" makes "abcd" and marks the edit
        // modified.
        dd->SetSelStart(3);
        TestInput::TypeText(dd, QStringLiteral("d"));
        ASSERT_TRUE(dd->IsModified());
        TestInput::PressKey(dd, VK_ESCAPE, {}, QStringLiteral("\x1b"));
        Application->ProcessMessages();
        // Undo selects the value and clears the modified state; the form
        // hears Esc either way.
        EXPECT_EQ(dd->IsModified(), preview) << preview;
        // Without preview, Esc clears the modified flag and selects all 4 characters. With
        // preview, the edit stays modified with no selection.
        EXPECT_EQ(dd->SelLength(), preview ? 0 : 4) << preview;
        EXPECT_EQ(formKey, VK_ESCAPE) << preview;
        form->OnKeyDown = nullptr;
        delete dd;
    }
}

namespace {

// A concrete editor's hooks: what it loads before opening, how it trims the
// popup and what the wheel does.
class THookedDropDown : public TExCustomDropDown {
public:
    using TExCustomDropDown::TExCustomDropDown;
    // These counters are read by the test below.
    Integer Loads = 0, WheelDown = 0, WheelUp = 0;

protected:
    // Each opening is counted before the base class runs its own step.
    void DoBeforeDropDown() override
    {
        ++Loads;
        TExCustomDropDown::DoBeforeDropDown();
    }
    // The height is cut down to a multiple of 20, so 75 becomes 75 - 15 = 60.
    void AdjustDropDownHeight(Integer& Height) override { Height -= Height % 20; }
    void HandleMouseWheelDown() override { ++WheelDown; }
    void HandleMouseWheelUp() override { ++WheelUp; }
};

} // namespace

TEST_F(TDropDownEdit, ConcreteEditorsHookOpeningAndWheel)
{
    // The edit is built by hand here because the hooks live in the subclass.
    auto* dd = new THookedDropDown(form);
    dd->SetParent(form);
    dd->SetBounds(20, 20, 200, 21);
    dd->SetDropDownHeight(75);
    dd->ShowDropDown();
    EXPECT_EQ(dd->Loads, 1);
    EXPECT_EQ(dd->DropDownForm()->Height(), 60);
    dd->HideDropDown(false);
    // Unfocused, the dropdown keeps its value under the wheel.
    auto* other = AddDropDown(20, 60);
    // The window is activated and another edit takes the focus, so dd is unfocused when the wheel
    // reaches it.
    TestInput::ActivateWindow(form);
    other->SetFocus();
    TestInput::Wheel(dd, 120);
    EXPECT_EQ(dd->WheelUp, 0);
    dd->SetFocus();
    ASSERT_TRUE(dd->Focused());
    dd->ShowDropDown();
    // Once dd is focused and open, a negative delta on the popup counts as wheel down and a
    // positive delta on the edit as wheel up, one each.
    TestInput::Wheel(dd->DropDownForm(), -120);
    TestInput::Wheel(dd, 120);
    EXPECT_EQ(dd->WheelDown, 1);
    EXPECT_EQ(dd->WheelUp, 1);
}

TEST_F(TDropDownEdit, EditsInTheirLooks)
{
    TExCustomDropDown* plain = AddDropDown(20, 20);
    plain->SetText(QStringLiteral("plain"));
    TExCustomDropDown* money = AddDropDown(20, 60);
    money->SetEditType(etMoney);
    money->SetPrecision(2);
    money->SetPrefix(QStringLiteral("$ "));
    money->SetText(QStringLiteral("1234567.5"));
    // The money type with precision 2 groups thousands with commas, pads to two decimals and puts
    // the prefix in front.
    EXPECT_EQ(money->WindowText(), QStringLiteral("$ 1,234,567.50"));
    TExCustomDropDown* toned = AddDropDown(20, 100);
    TColorTones tones;
    tones.Background.BrushColor = RGB(255, 230, 180);
    tones.Background.BorderColor = RGB(200, 120, 0);
    toned->SetColorTones(tones);
    toned->SetText(QStringLiteral("colour tones"));
    TExCustomDropDown* chosen = AddDropDown(20, 140);
    chosen->SetEditorEnabled(false);
    chosen->SetText(QStringLiteral("chosen in the popup"));
    chosen->SetFocus();
    // img is grabbed once all four edits are set up. It is only used for the saved screenshot.
    const QImage img = GrabControl(form);
    // The focused non-editable value is shown highlighted.
    EXPECT_EQ(PixelAt(GrabControl(chosen), 170, 10), ColorToRGB(clHighlight));
    // The toned button keeps a visible arrow.
    EXPECT_EQ(PixelAt(GrabControl(toned->Button()), 8, 8), clBlack);
    EXPECT_FALSE(testsupport::SaveScreenshot(img, QStringLiteral("TExCustomDropDown-looks")).isEmpty());
}

TEST_F(TDropDownEdit, EnterMovesOnLikeTabWhenAsked)
{
    TExCustomDropDown* first = AddDropDown(20, 20);
    TExCustomDropDown* second = AddDropDown(20, 60);
    // Only first has ReturnIsTab set, so Enter moves on from first but stays in second.
    first->SetReturnIsTab(true);
    first->SetFocus();
    TestInput::PressKey(first, VK_RETURN, {}, QStringLiteral("\r"));
    // Pending messages are run so the focus change caused by Enter has taken place before the
    // check.
    Application->ProcessMessages();
    EXPECT_TRUE(second->Focused());
    // Without it Enter stays in the edit.
    TestInput::PressKey(second, VK_RETURN, {}, QStringLiteral("\r"));
    Application->ProcessMessages();
    EXPECT_TRUE(second->Focused());
}
