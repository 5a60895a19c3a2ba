// TExStringGrid: balloon tips. The tip window exists while Balloon.Enable
// is on; each time it is about to show it asks the grid for the text of
// the cell under the mouse. A refused entry shows its warning balloon on
// the editor.

#include "grid/ExGrid.h"

#include "grid/EsgHTMLE.h"
#include "grid/ExGridEditors.h"
#include "platform/BalloonTip.h"
#include "platform/InplaceEdit.h"

namespace {

// Caps on balloon title and text length. A longer string is cut to three fewer characters and an
// ellipsis is added, so a 3000-character cell shows 2045 characters followed by "...".
constexpr Integer MaxBalloonText = 2048;
constexpr Integer MaxBalloonTitle = 100;

} // namespace

void TExStringGrid::BalloonInit()
{
    // The tip covers the grid's window, so it waits for one (CreateWnd
    // calls again).
    if (FBalloonSettings->Init || !HandleAllocated())
        return;
    // Set before the tip is built, so any later call, including the one made when the window is
    // created again, keeps the existing tip.
    FBalloonSettings->Init = true;
    FBalloonTip = std::make_unique<TBalloonTip>(this);
    FBalloonTip->SetTitle(3, QStringLiteral("ToolTipText"));
    FBalloonTip->OnNeedText = [this](TPoint P, QString& Title, QString& Text, Integer& Icon) {
        BalloonText(P, Title, Text, Icon);
    };
    // A delay setting of -1 leaves that delay of the tip as it was created.
    if (FBalloonSettings->InitialDelay != -1)
        FBalloonTip->SetInitialDelay(FBalloonSettings->InitialDelay);
    if (FBalloonSettings->ReshowDelay != -1)
        FBalloonTip->SetReshowDelay(FBalloonSettings->ReshowDelay);
    if (FBalloonSettings->AutoHideDelay != -1)
        FBalloonTip->SetAutoHideDelay(FBalloonSettings->AutoHideDelay);
    // Transparency is turned into opacity. For example, a Transparency of 55 gives alpha 200, and
    // 0 or less leaves the alpha untouched.
    if (FBalloonSettings->Transparency > 0)
        FBalloonTip->SetAlpha(Byte(255 - FBalloonSettings->Transparency));
}

void TExStringGrid::BalloonDone()
{
    // Only a tip built by BalloonInit is released. Init is cleared either way, so the next enable
    // builds a fresh tip.
    if (FBalloonSettings->Init)
        FBalloonTip.reset();
    FBalloonSettings->Init = false;
}

void TExStringGrid::BalloonEnableChanged()
{
    // While the grid is loading, enabling or disabling the balloon builds and destroys nothing.
    if (HasState(csLoading))
        return;
    if (FBalloonSettings->Enable())
        BalloonInit();
    else
        BalloonDone();
}

void TExStringGrid::BalloonText(TPoint ClientPos, QString& Title, QString& Text, Integer& Icon)
{
    // Cleared first so that every early return hands back empty text.
    Text.clear();
    if (!FBalloonSettings->Enable() || FBalloonTip == nullptr)
        return;
    Integer c = -1, r = -1;
    MouseToCell(ClientPos.X, ClientPos.Y, c, r);
    const bool inside = c >= 0 && r >= 0 && c < ColCount() && r < RowCount();
    Integer real = -1;
    QString text;
    if (inside) {
        // Resolves the hovered cell to its base cell, so every cell of a merged area shows the
        // same text and counts as one position.
        const TPoint base = BaseCell(RealColIndex(c), r);
        real = base.X;
        r = base.Y;
        c = RealToDisplCol(real);
        text = GetGridCell(real, r);
        if (EnableHTML() && text.contains(QLatin1Char('<')))
            text = StripHTMLTags(text);
    }
    // Leading carriage returns, line feeds and tabs are skipped, and the remaining tabs become
    // spaces. For example, "\r\n\tA\tB" becomes "A B".
    Integer from = 0;
    while (from < text.size()
           && (text[from] == QLatin1Char('\r') || text[from] == QLatin1Char('\n') || text[from] == QLatin1Char('\t')))
        ++from;
    text = text.mid(from);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (text.size() > MaxBalloonText)
        text = text.left(MaxBalloonText - 3) + QStringLiteral("...");
    // Defaults to icon 1 and no title. IsBalloon may override both only for a cell inside the
    // grid. OnCellBalloon gets the last word at any position, with column -1 off the grid.
    Icon = 1;
    Title.clear();
    if (inside) {
        TBalloonIcon icon = biInfo;
        if (IsBalloon(real, r, Title, text, icon))
            Icon = Integer(icon);
    }
    if (OnCellBalloon)
        OnCellBalloon(this, real, r, Title, text, Icon);
    // Stored in displayed coordinates so that PopBalloonOffCell can compare it directly with the
    // result of HoverBaseCell.
    FLastBalloonPos = {c, r};
    // An empty title is replaced by a single space instead of being left empty.
    if (Title.isEmpty())
        Title = QStringLiteral(" ");
    else if (Title.size() > MaxBalloonTitle)
        Title = Title.left(MaxBalloonTitle - 3) + QStringLiteral("...");
    Text = text;
    FBalloonTip->SetMaxTipWidth(300);
    if (FBalloonSettings->TextColor != clNone)
        FBalloonTip->SetTextColor(FBalloonSettings->TextColor);
    if (FBalloonSettings->BackgroundColor != clNone)
        FBalloonTip->SetBackgroundColor(FBalloonSettings->BackgroundColor);
}

TPoint TExStringGrid::HoverBaseCell(Integer ACol, Integer ARow, bool Valid) const
{
    if (!Valid)
        return {ACol, ARow};
    // Uses the same base-cell resolution as BalloonText, so moving within one merged area keeps
    // the same position.
    const TPoint b = BaseCell(RealColIndex(ACol), ARow);
    return {RealToDisplCol(b.X), b.Y};
}

void TExStringGrid::PopBalloonOffCell(Integer ACol, Integer ARow, bool Valid)
{
    // Nothing is popped while no balloon position is recorded. After a pop the position is reset
    // to -1, so each balloon pops only once.
    if (!FBalloonSettings->Enable() || FBalloonTip == nullptr || FLastBalloonPos.X < 0 || FLastBalloonPos.Y < 0)
        return;
    const TPoint b = HoverBaseCell(ACol, ARow, Valid);
    if (b.X != FLastBalloonPos.X || b.Y != FLastBalloonPos.Y) {
        FBalloonTip->Pop();
        FLastBalloonPos = {-1, -1};
    }
}

void TExStringGrid::ShowInvalidEntryBalloon()
{
    if (InvalidEntryText().isEmpty() && InvalidEntryTitle().isEmpty())
        return;
    // The text editor when one is open; else the active editor control.
    TWinControl* target = nullptr;
    // Chooses where the warning points: the open text editor first, then a visible editor control,
    // then a visible combo, and otherwise the inplace editor.
    if (IsTextEditor(EditControl) && EditorMode())
        target = InplaceEditor();
    else if (EditCtrl != nullptr && EditCtrl->Visible())
        target = EditCtrl;
    else if (EditCombo != nullptr && EditCombo->Visible())
        target = EditCombo;
    else
        target = InplaceEditor();
    if (target == nullptr || !target->Visible())
        return;
    if (FEntryBalloon == nullptr)
        FEntryBalloon = std::make_unique<TBalloonTip>(nullptr);
    // The balloon is anchored 8 pixels in from the editor's left edge and 2 pixels above its
    // bottom, converted to screen coordinates. It is created on first use and reused afterwards.
    const TPoint spot = target->ClientToScreen({8, target->Height() - 2});
    FEntryBalloon->ShowAt(spot, InvalidEntryTitle(), InvalidEntryText(), Integer(InvalidEntryIcon()));
}
