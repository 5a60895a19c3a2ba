// TExStringGrid: the translucent focus frame around the edited cell with
// the window hook that keeps it on the cell, the date editors' change
// notification and the quick configuration box shown while the grid is
// designed.

#include "grid/ExGrid.h"

#include "grid/ExUtil.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DateTimePicker.h"
#include "platform/DrawText.h"
#include "platform/Form.h"
#include "platform/LayeredWindow.h"
#include "platform/Menus.h"
#include "platform/Messages.h"
#include "platform/Text.h"
#include "platform/WindowHook.h"
#include "platform/WindowPos.h"

// Grid() static_casts this part to the grid it is a base of, so every member here can reach the
// grid's fields such as FFocusWindow, FLook and FShowDesignHelper directly.
TExStringGrid& TExGridFocusFrame::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridFocusFrame::Grid() const { return static_cast<const TExStringGrid&>(*this); }

namespace {

// The grid whose frame is shown (one for the program).
TExStringGrid* FocusGridNow = nullptr;

// The hook lives from the first grid to the end of the program.
struct TFocusHook {
    HHOOK Hook = nullptr;
    // The hook is set in the constructor of the function-local static below, so it is installed on
    // the first FocusHook() call and removed by the destructor when statics are destroyed at exit.
    TFocusHook() { Hook = SetWindowsHookEx(WH_CALLWNDPROC, &TExStringGrid::FocusWindowHook); }
    ~TFocusHook()
    {
        if (Hook != nullptr)
            UnhookWindowsHookEx(Hook);
    }
};

TFocusHook& FocusHook()
{
    // The first caller is either ShowFocusWindow or the hook procedure itself, which reads Hook
    // from here to pass messages on.
    static TFocusHook hook;
    return hook;
}

constexpr TColor kFocusColor = TColor(0x00FDD397);
constexpr Byte kFocusOpacity = 230;
// Width in pixels of the ring on each side of the cell; each window dimension is the cell's plus 2
// * kFrame + 1.
constexpr Integer kFrame = 4;

constexpr Integer kBoxWidth = 150;

} // namespace

// ------------------------------------------------------------ focus frame

TExStringGrid* TExGridFocusFrame::FocusGrid()
{
    return FocusGridNow;
}

void TExGridFocusFrame::ShowFocusWindow(const TRect& R)
{
    TExStringGrid& G = Grid();
    if (G.FFocusWindow == nullptr)
        return;
    // Makes sure the hook exists before a frame is shown, so later window moves reposition it.
    FocusHook();
    // The window stays hidden while its picture, region and position are replaced, and is shown
    // again only at the end.
    G.FFocusWindow->Hide();
    // A 64 x 20 cell gives W = 64 + 8 + 1 = 73 and H = 20 + 8 + 1 = 29.
    const Integer W = R.Width() + 2 * kFrame + 1;
    const Integer H = R.Height() + 2 * kFrame + 1;
    // The window needs a handle before the alpha mask and window region are applied to it.
    G.FFocusWindow->HandleNeeded();

    // A soft rounded ring in the frame colour.
    TBitmap mask;
    CreateRoundRectMask(&mask, W, H, 3, 5, kFrame);
    TBitmap colour;
    colour.SetPixelFormat(pf24bit);
    colour.SetSize(W, H);
    colour.Canvas()->Pen()->SetColor(kFocusColor);
    colour.Canvas()->Brush()->SetColor(kFocusColor);
    colour.Canvas()->FillRect(TRect(0, 0, W, H));
    TGridAlphaMask alpha;
    alpha.MergeMask(&mask, &colour, kFocusColor);
    alpha.SetOpacity(kFocusOpacity);
    ApplyAlphaMask(G.FFocusWindow, &alpha);

    // Only the ring around the cell is part of the window.
    const TWindowRegion frame =
        CombineRgn(TWindowRegion(TRect(0, 0, W, H)),
                   TWindowRegion(TRect(kFrame, kFrame, kFrame + R.Width(), kFrame + R.Height())), RGN_XOR);
    // The region is the outer rectangle XOR the cell's rectangle, so the cell itself is a hole.
    // For the 73 x 29 example the hole is (4,4)-(68,24), leaving 4 pixels of ring at the left and
    // top and 5 at the right and bottom.
    SetWindowRgn(G.FFocusWindow, frame, true);

    const TPoint p = G.ClientToScreen(TPoint(R.Left, R.Top));
    // Placed kFrame pixels up and left of the cell's screen corner so the ring surrounds it;
    // HWND_TOPMOST keeps it above other windows, and SWP_NOACTIVATE keeps focus in the editor.
    SetWindowPos(G.FFocusWindow, HWND_TOPMOST, p.X - kFrame, p.Y - kFrame, W, H, SWP_NOACTIVATE);
    G.FFocusWindow->Show();
}

void TExGridFocusFrame::MoveFocusWindow()
{
    TExStringGrid& G = Grid();
    // Does nothing until ShowFocusWindow has created the handle; the hook calls this on every
    // window move, so this check keeps early calls harmless.
    if (G.FFocusWindow == nullptr || !G.FFocusWindow->HandleAllocated())
        return;
    // Position and size come from the current Col/Row, not a stored rectangle, using the same size
    // formula as ShowFocusWindow; the mask and region are not rebuilt here.
    const TRect r = G.CellRect(G.Col(), G.Row());
    const TPoint p = G.ClientToScreen(TPoint(r.Left, r.Top));
    SetWindowPos(G.FFocusWindow, HWND_TOPMOST, p.X - kFrame, p.Y - kFrame, r.Width() + 2 * kFrame + 1,
                 r.Height() + 2 * kFrame + 1, SWP_NOACTIVATE);
    G.FFocusWindow->Invalidate();
}

void TExGridFocusFrame::HideFocusWindow()
{
    TExStringGrid& G = Grid();
    // Releasing the program-wide slot first stops the hook from moving this grid's frame back into
    // view.
    G.ForgetFocusFrame();
    if (G.FFocusWindow != nullptr)
        G.FFocusWindow->Hide();
}

void TExStringGrid::ShowFocusFrameForEdit()
{
    if (!FFocusHelper->Enabled() || FFocusWindow == nullptr || IsDesigning())
        return;
    // The platform grid asks more than once while an editor opens.
    if (FocusGridNow == this && FFocusWindow->Visible()) {
        MoveFocusWindow();
        return;
    }
    // Takes the single program-wide slot; a frame another grid showed is not hidden here, but the
    // hook now moves only this grid's frame.
    FocusGridNow = this;
    ShowFocusWindow(CellRect(Col(), Row()));
}

void TExStringGrid::ForgetFocusFrame()
{
    // Clears the slot only when this grid owns it, so one grid hiding its frame cannot stop
    // another grid's frame from tracking.
    if (FocusGridNow == this)
        FocusGridNow = nullptr;
}

LRESULT TExGridFocusFrame::FocusWindowHook(int Code, WPARAM wParam, LPARAM lParam)
{
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Any WM_WINDOWPOSCHANGING or WM_WINDOWPOSCHANGED the hook sees, for any window, re-places the
    // current frame.
    if (Code == HC_ACTION && cwp != nullptr
        && (cwp->message == WM_WINDOWPOSCHANGING || cwp->message == WM_WINDOWPOSCHANGED) && FocusGridNow != nullptr)
        FocusGridNow->MoveFocusWindow();
    // Every message is passed along the hook chain, whether or not it moved the frame.
    return CallNextHookEx(FocusHook().Hook, Code, wParam, lParam);
}

// ------------------------------------------------------------ notifications

void TExStringGrid::WMNotify(TMessage& Msg)
{
    const auto* hdr = reinterpret_cast<const TNMHdr*>(Msg.LParam);
    // Only DTN_DATETIMECHANGE with a handler set is handled; every message still reaches the base
    // WndProc afterwards.
    if (hdr != nullptr && hdr->code == DTN_DATETIMECHANGE && OnDateTimeChange) {
        const TSystemTime& st = reinterpret_cast<const TNMDateTimeChange*>(Msg.LParam)->st;
        // A picker without a value (or a broken one) reports the date-time 0.
        TDateTime value = 0;
        TDateTime date = 0, time = 0;
        // A zero year, month or day, or parts that fail to encode, leave value 0. For a negative
        // date the time is subtracted so the fraction keeps its sign: date -1 with time 0.5 gives
        // -1.5.
        if (st.wYear != 0 && st.wMonth != 0 && st.wDay != 0 && TryEncodeDate(st.wYear, st.wMonth, st.wDay, date)
            && TryEncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds, time))
            value = date < 0 ? date - time : date + time;
        // Reports the grid's current cell as the cell whose date changed.
        OnDateTimeChange(this, Col(), Row(), value);
    }
    TBaseGrid::WndProc(Msg);
}

// ------------------------------------------------------------ design-time box

namespace {

// The box's font, on a canvas of its own so that measuring outside a paint
// leaves the grid's canvas alone.
struct TBoxFont {
    TBitmap Bitmap;
    TCanvas* C;
    TBoxFont() : C(nullptr)
    {
        // The 1 x 1 bitmap exists only to own a canvas carrying the box's font for measuring.
        Bitmap.SetSize(1, 1);
        C = Bitmap.Canvas();
        C->Font()->SetName(QStringLiteral("Tahoma"));
        C->Font()->SetSize(8);
        C->Font()->SetStyle({});
    }
};

} // namespace

TRect TExStringGrid::DesignHelperRect(Integer& LH)
{
    TBoxFont box;
    // The box is 150 wide and 4 * LH + 18 tall at the client's bottom-right corner; with LH = 13
    // that is 70 pixels.
    LH = box.C->TextHeight(QStringLiteral("gh"));
    const TRect cr = ClientRect();
    return TRect(cr.Right - kBoxWidth, cr.Bottom - (4 * LH + 18), cr.Right, cr.Bottom);
}

Integer TExGridFocusFrame::DesignHelperHitTest(Integer X, Integer Y)
{
    TExStringGrid& G = Grid();
    Integer LH = 0;
    // Called only to fill LH; the rectangle is discarded and its top is recomputed with the same
    // formula as T0.
    G.DesignHelperRect(LH);
    TBoxFont box;
    TCanvas* c = box.C;
    const Integer Rt = G.ClientRect().Right;
    const Integer T0 = G.ClientRect().Bottom - (4 * LH + 18);
    // LS is the line step. Line k (1 to 3) is hit between T0 + k * LS + 4 and T0 + (k + 1) * LS +
    // 4; with LH = 13, "Allow edit" spans 19 to 34 below T0.
    const Integer LS = LH + 2;
    const QString look = QStringLiteral("Set look: ") + G.GridLookToCaption(G.FLook);
    Integer hit = -1;
    // The close cross is the rightmost 16 pixels of the top 16 rows. All comparisons are strict,
    // so edge pixels hit nothing.
    if (X > Rt - 16 && Y > T0 && Y < T0 + 16)
        hit = 4;
    // Rt - 132 equals box.Left + 18, so the hit area runs from the box's left edge to roughly the
    // end of the caption painted at Left + 22.
    if (X > Rt - kBoxWidth && X < Rt - 132 + c->TextWidth(QStringLiteral("Allow edit")) && Y > T0 + LS + 4
        && Y < T0 + 2 * LS + 4)
        hit = 1;
    if (X > Rt - kBoxWidth && X < Rt - 132 + c->TextWidth(QStringLiteral("Column numbers")) && Y > T0 + 2 * LS + 4
        && Y < T0 + 3 * LS + 4)
        hit = 2;
    if (X > Rt - kBoxWidth && X < Rt - kBoxWidth + c->TextWidth(look) && Y > T0 + 3 * LS + 4 && Y < T0 + 4 * LS + 4)
        hit = 3;
    // The last matching test wins; -1 means none.
    return hit;
}

namespace {

// The box's close button: a small dark cross.
void DrawCloseCross(TCanvas* C, Integer X, Integer Y)
{
    C->Pen()->SetColor(TColor(0x00404040));
    C->Pen()->SetWidth(2);
    C->MoveTo(X + 3, Y + 3);
    C->LineTo(X + 11, Y + 11);
    C->MoveTo(X + 11, Y + 3);
    C->LineTo(X + 3, Y + 11);
    // The pen width goes back to 1 because the grid's own canvas is reused for the rest of the
    // box.
    C->Pen()->SetWidth(1);
}

} // namespace

void TExGridFocusFrame::PaintDesignHelper()
{
    TExStringGrid& G = Grid();
    if (!G.IsDesigning() || !G.ShowDesignHelper())
        return;
    Integer LH = 0;
    const TRect box = G.DesignHelperRect(LH);
    TCanvas* c = G.Canvas();
    // Copying the font from a fresh TBoxFont gives painting the same font that hit testing
    // measures with.
    c->Font()->Assign(TBoxFont().C->Font());
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clInfoBk);
    c->Pen()->SetColor(clGray);
    c->Rectangle(box);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(TColor(0x00800000));
    auto line = [&](Integer Hit, Integer X, Integer Y, const QString& Text) {
        // The title (Hit 0) is always underlined; each other line is underlined when
        // FLastDesignChoice, set by CMDesignHitTest, names it.
        c->Font()->SetStyle(Hit == 0 || Hit == G.FLastDesignChoice ? TFontStyles(fsUnderline) : TFontStyles());
        c->TextOut(X, Y, Text);
    };
    line(0, box.Left + 4, box.Top + 4, QStringLiteral("Quick config [v") + G.Version() + QStringLiteral("]"));
    DrawCloseCross(c, box.Right - 16, box.Top + 2);
    G.DrawCheckBox(TRect(box.Left + 4, box.Top + LH + 4, box.Left + 20, box.Top + LH + 20),
                 (G.Options() & goEditing) != 0, true, false, csWinXP, false,
                 (G.Options() & goEditing) != 0 ? cbChecked : cbUnchecked);
    // The brush is set back to clear after each check box so the caption that follows is drawn
    // without a background.
    c->Brush()->SetStyle(bsClear);
    line(1, box.Left + 22, box.Top + LH + 6, QStringLiteral("Allow edit"));
    G.DrawCheckBox(TRect(box.Left + 4, box.Top + 2 * LH + 6, box.Left + 20, box.Top + 2 * LH + 22), G.FShowColNrs, true,
                 false, csWinXP, false, G.FShowColNrs ? cbChecked : cbUnchecked);
    c->Brush()->SetStyle(bsClear);
    line(2, box.Left + 22, box.Top + 2 * LH + 8, QStringLiteral("Column numbers"));
    line(3, box.Left + 4, box.Top + 3 * LH + 10, QStringLiteral("Set look: ") + G.GridLookToCaption(G.FLook));
    // The font style and brush are restored for the grid's later painting.
    c->Font()->SetStyle({});
    c->Brush()->SetStyle(bsSolid);
}

void TExStringGrid::CMDesignHitTest(TMessage& Msg)
{
    TBaseGrid::WndProc(Msg);
    if (!IsDesigning() || !ShowDesignHelper())
        return;
    const TPoint p = PointFromLParam(Msg.LParam);
    const Integer hit = DesignHelperHitTest(p.X, p.Y);
    // Repaints only when the hovered line changes, so the underline follows the mouse.
    if (hit != FLastDesignChoice)
        Invalidate();
    FLastDesignChoice = hit;
    if (hit >= 1 && hit <= 4)
        Msg.Result = 1;
}

void TExGridFocusFrame::DesignHelperClick(Integer X, Integer Y)
{
    TExStringGrid& G = Grid();
    if (!G.IsDesigning() || !G.ShowDesignHelper())
        return;
    const Integer hit = DesignHelperHitTest(X, Y);
    switch (hit) {
    case 1:
        // XOR toggles goEditing and leaves the other options unchanged.
        G.SetOptions(G.Options() ^ TGridOptions(goEditing));
        G.Invalidate();
        break;
    case 2:
        G.FShowColNrs = !G.FShowColNrs;
        G.Invalidate();
        break;
    case 3: {
        static const struct {
            const char* Caption;
            TGridLook Look;
        } looks[] = {{"Standard", glStandard},  {"Soft", glSoft},          {"Classic", glClassic},
                     {"Kavro", glKavro},        {"ListView", glListView},  {"Office 2007", glOffice2007},
                     {"Windows XP", glXP},      {"Windows Vista", glVista}, {"Windows 7", glWin7}};
        TPopupMenu menu(nullptr);
        for (const auto& l : looks) {
            auto* item = new TMenuItem(&menu);
            item->SetCaption(QString::fromLatin1(l.Caption));
            // Menu commands start at 1 (Look + 1), so a result outside the accepted range changes
            // nothing.
            item->SetCommand(Integer(l.Look) + 1);
            item->SetChecked(l.Look == G.FLook);
            menu.Items()->Add(item);
        }
        const TPoint p = G.ClientToScreen(TPoint(X, Y));
        const Integer chosen = menu.Track(p.X, p.Y);
        // Only commands 1 to glOffice2007 + 1 are turned back into a look; any other result leaves
        // FLook as it was.
        if (chosen >= 1 && chosen <= Integer(glOffice2007) + 1)
            G.SetLook(TGridLook(chosen - 1));
        G.Invalidate();
        break;
    }
    case 4:
        // Closing returns at once, skipping the form-width nudge below.
        SetShowDesignHelper(false);
        return;
    default:
        return;
    }
    // The designer notices a change of the form's size.
    if (TCustomForm* form = G.GetParentForm()) {
        // Narrowing then widening by one pixel leaves the form's width unchanged.
        form->SetWidth(form->Width() - 1);
        form->SetWidth(form->Width() + 1);
    }
}

void TExGridFocusFrame::SetShowDesignHelper(bool Value)
{
    TExStringGrid& G = Grid();
    // Writing an equal value neither stores nor repaints.
    if (G.FShowDesignHelper == Value)
        return;
    G.FShowDesignHelper = Value;
    G.Invalidate();
}
