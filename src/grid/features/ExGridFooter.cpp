// The floating footer: its settings, its strip (TFooterPanel) and the
// grid's layout of the band below its cells.

#include "grid/ExGrid.h"

#include <QRegularExpression>

#include "grid/EsgHTMLE.h"
#include "grid/features/ExGridPanels.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Messages.h"

// ============================================================ settings

void TFloatingFooter::Assign(const TPersistent* Source)
{
    // Copies only from another TFloatingFooter; any other source is ignored. The height and the
    // border colour are not copied.
    const auto* src = dynamic_cast<const TFloatingFooter*>(Source);
    if (src == nullptr)
        return;
    CalculateHiddenRows = src->CalculateHiddenRows;
    FColor = src->FColor;
    FColumn = src->FColumn;
    FCustomTemplate = src->FCustomTemplate;
    FFooterStyle = src->FFooterStyle;
    // Setters are used so that the grid's strip and the panel follow the copied values.
    SetVisible(src->FVisible);
    SetShowHint(src->FShowHint);
    Invalidate();
}

void TFloatingFooter::Invalidate()
{
    if (FGrid != nullptr && FGrid->FooterPanel() != nullptr)
        FGrid->FooterPanel()->Invalidate();
}

// The strip gets one pixel less than the height, so SetHeight(21) sets the strip to 20. A value of
// zero or less is stored but leaves the strip unchanged.
void TFloatingFooter::SetHeight(Integer Value)
{
    FHeight = Value;
    if (Value > 0 && FGrid != nullptr)
        FGrid->SetFooterStripHeight(Value - 1);
}

void TFloatingFooter::FollowRowHeight(Integer Value)
{
    // Unlike SetHeight, the strip gets the full value, and only while the footer is visible.
    FHeight = Value;
    if (FVisible && FGrid != nullptr)
        FGrid->SetFooterStripHeight(Value);
}

void TFloatingFooter::SetVisible(bool Value)
{
    FVisible = Value;
    if (FGrid == nullptr)
        return;
    // In the fsFixedLastRow style, the grid's last row becomes a fixed footer hidden from the
    // cells, and the strip paints it instead.
    const bool lastRow = Value && FFooterStyle == fsFixedLastRow;
    // A hidden footer's strip gets height 0.
    FGrid->ShowFooterStrip(Value, Value ? FHeight - 1 : 0);
    FGrid->SetFixedFooters(lastRow ? 1 : 0);
    FGrid->SetHideLastRow(lastRow);
    FGrid->Invalidate();
}

void TFloatingFooter::SetColor(TColor Value)
{
    FColor = Value;
    Invalidate();
}

void TFloatingFooter::SetBorderColor(TColor Value)
{
    if (FBorderColor == Value)
        return;
    FBorderColor = Value;
    Invalidate();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle Value)
{
    FFooterStyle = Value;
    if (FGrid == nullptr)
        return;
    // Applies the same last-row rule as SetVisible, so the style and the visibility can be set in
    // either order.
    const bool lastRow = FVisible && Value == fsFixedLastRow;
    FGrid->SetHideLastRow(lastRow);
    FGrid->SetFixedFooters(lastRow ? 1 : 0);
    FGrid->Invalidate();
    Invalidate();
}

void TFloatingFooter::SetColumn(Integer Value)
{
    FColumn = Value;
    Invalidate();
}

void TFloatingFooter::SetCustomTemplate(const QString& Value)
{
    FCustomTemplate = Value;
    Invalidate();
}

void TFloatingFooter::SetShowHint(bool Value)
{
    FShowHint = Value;
    if (FGrid != nullptr && FGrid->FooterPanel() != nullptr)
        FGrid->FooterPanel()->SetShowHint(Value);
}

TColumnCalcType TFloatingFooter::ColumnCalc(Integer ACol) const
{
    // The calculation type lives in the cell properties of the grid's last row; acNONE is returned
    // when there is no grid, no rows, or no properties.
    if (FGrid == nullptr || FGrid->RowCount() == 0 || !FGrid->HasCellProperties(ACol, FGrid->RowCount() - 1))
        return acNONE;
    return FGrid->GetCellProperties(ACol, FGrid->RowCount() - 1)->CalcType();
}

void TFloatingFooter::SetColumnCalc(Integer ACol, TColumnCalcType Value)
{
    if (FGrid == nullptr || FGrid->RowCount() == 0)
        return;
    FGrid->GetCellProperties(ACol, FGrid->RowCount() - 1)->SetCalcType(Value);
    // The column's footer value is recalculated as soon as the type changes.
    FGrid->RecalcFooterColumn(ACol);
}

// ============================================================ the strip

TFooterPanel::TFooterPanel(TComponent* AOwner) : TCustomControl(AOwner), FGrid(dynamic_cast<TExStringGrid*>(AOwner))
{
    // FGrid is null when the owner is not a TExStringGrid. The panel starts hidden and zero high
    // until CreateWnd sizes it.
    SetBounds(0, 0, 100, 0);
    SetVisible(false);
    SetTabStop(false);
}

void TFooterPanel::CreateWnd()
{
    TCustomControl::CreateWnd();
    if (FGrid == nullptr)
        return;
    TFloatingFooter* ff = FGrid->FloatingFooter();
    // Takes the footer's height once the window exists, or 0 when the footer is hidden.
    SetBounds(Left(), Top(), Width(), ff->Visible() ? ff->Height() : 0);
    if (FGrid->OnCreatedFloatingFooter)
        FGrid->OnCreatedFloatingFooter(FGrid);
}

// Lays out fixed columns first, then the columns from LeftCol on, matching the grid's horizontal
// scroll. Example: fixed column 0 of width 20 and LeftCol 3 of width 50 give [0, 20] and [20, 70].
template <class F> void TFooterPanel::ForEachColumn(F&& Each) const
{
    Integer x = 0;
    const Integer h = ClientHeight();
    auto one = [&](Integer c) {
        const Integer w = FGrid->ColWidths(c);
        Each(c, TRect{x, 0, x + w, h});
        x += w;
    };
    for (Integer c = 0; c < FGrid->FixedCols(); ++c)
        one(c);
    for (Integer c = std::max(FGrid->LeftCol(), FGrid->FixedCols()); c < FGrid->ColCount(); ++c)
        one(c);
}

TRect TFooterPanel::Placed(const TRect& R) const
{
    // Example: with a client width of 300, the rectangle from 0 to 20 becomes 280 to 300.
    if (FGrid == nullptr || !FGrid->UseRightToLeftReading())
        return R;
    const Integer w = ClientWidth();
    return {w - R.Right, R.Top, w - R.Left, R.Bottom};
}

Integer TFooterPanel::PaintedWidth() const
{
    Integer total = 0;
    // The right edge of the last column, including columns past the client edge.
    ForEachColumn([&](Integer, const TRect& R) { total = R.Right; });
    return total;
}

Integer TFooterPanel::ColumnAt(Integer X) const
{
    if (FGrid == nullptr)
        return -1;
    if (FGrid->UseRightToLeftReading())
        X = ClientWidth() - X;
    Integer found = -1, sum = 0;
    bool more = true;
    // Picks the column whose rectangle holds X, with its left edge excluded and its right edge
    // included. Example with widths 20 and 50: X 20 gives column 0 and X 25 gives column 3; X 0
    // gives -1.
    ForEachColumn([&](Integer c, const TRect& R) {
        if (!more)
            return;
        if (sum < X) {
            sum = R.Right;
            found = c;
        } else {
            more = false;
        }
    });
    // Right of the last column there is none.
    return sum < X ? -1 : found;
}

QString TFooterPanel::ExpandTemplate(const QString& Template) const
{
    if (FGrid == nullptr)
        return Template;
    static const QRegularExpression placeholder(QStringLiteral("<#([^>]*)>"));
    QString out;
    qsizetype from = 0;
    // Each <#n> becomes Cells(n, Row()). A non-numeric n, a column out of range, or no current row
    // removes the placeholder. Example: "Sum: <#2>" becomes "Sum: " followed by cell 2 of the
    // current row.
    for (auto it = placeholder.globalMatch(Template); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += Template.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        bool ok = false;
        const Integer c = m.captured(1).toInt(&ok);
        if (ok && c >= 0 && c < FGrid->TotalColCount() && FGrid->Row() >= 0 && FGrid->Row() < FGrid->RowCount())
            out += FGrid->Cells(c, FGrid->Row());
    }
    out += Template.mid(from);
    return out;
}

void TFooterPanel::PaintLastRow(TCanvas* C, Integer Total)
{
    const Integer last = FGrid->RowCount() - 1;
    ForEachColumn([&](Integer c, TRect R) {
        const Integer real = FGrid->RealColIndex(c);
        // Cells covered by a merge are skipped; the base cell paints over them.
        if (!FGrid->IsBaseCell(real, last))
            return;
        // A merged footer cell spans its columns.
        const TPoint span = FGrid->CellSpan(real, last);
        // Widens the rectangle by the widths of the next span.X columns.
        for (Integer k = 1; k <= span.X && c + k < FGrid->ColCount(); ++k)
            R.Right += FGrid->ColWidths(c + k);
        R = Placed(R);
        if (c >= FGrid->FixedCols()) {
            if (FGrid->OnGetCellColor) {
                // The brush is preset to clNone, so a handler that leaves it untouched causes no
                // fill.
                C->Brush()->SetColor(clNone);
                FGrid->OnGetCellColor(FGrid, last, real, gdFixed, C->Brush(), C->Font());
                if (C->Brush()->Color() != clNone)
                    C->FillRect(R);
            }
            const TColor cell = FGrid->Colors(real, last);
            if (cell != clNone) {
                C->Brush()->SetColor(cell);
                C->FillRect(R);
            }
            // For normal columns, OnFooterPaint replaces the default painting; fixed columns are
            // always painted by the grid.
            if (FGrid->OnFooterPaint) {
                FGrid->OnFooterPaint(this, c, C, R);
                return;
            }
        }
        FGrid->PaintCellAt(C, c, last, R, gdFixed);
    });
    (void)Total;
}

void TFooterPanel::PaintFramed(TCanvas* C, Integer Total)
{
    const Integer H = ClientHeight();
    const TRect frame = Placed({0, 0, Total, H});
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FGrid->FloatingFooter()->Color());
    C->FillRect(frame);
    // Gray bottom and right edges with white top and left edges give the box a raised look.
    C->Pen()->SetColor(clGray);
    C->MoveTo(frame.Left, frame.Bottom - 1);
    C->LineTo(frame.Right - 1, frame.Bottom - 1);
    C->LineTo(frame.Right - 1, frame.Top - 1);
    C->Pen()->SetColor(clWhite);
    C->MoveTo(frame.Left, frame.Bottom - 1);
    C->LineTo(frame.Left, frame.Top);
    C->LineTo(frame.Right - 1, frame.Top);
    const TRect inner{frame.Left + 1, frame.Top + 1, frame.Right - 1, frame.Bottom - 1};
    TFloatingFooter* ff = FGrid->FloatingFooter();
    if (ff->FooterStyle() == fsColumnPreview) {
        const Integer col = ff->Column();
        // Column preview paints the chosen column's cell for the current row, and nothing when the
        // column or the row is out of range.
        if (col < 0 || col >= FGrid->ColCount() || FGrid->Row() < 0 || FGrid->Row() >= FGrid->RowCount())
            return;
        if (FGrid->OnFooterPaint) {
            FGrid->OnFooterPaint(this, col, C, inner);
            return;
        }
        FGrid->PaintCellAt(C, col, FGrid->Row(), inner, 0);
        return;
    }
    // fsCustomPreview: the template over the current row, as mini-HTML.
    const QString text = FGrid->IsDesigning() ? ff->CustomTemplate() : ExpandTemplate(ff->CustomTemplate());
    C->Font()->Assign(FGrid->Font());
    C->Brush()->SetStyle(bsClear);
    TMiniHTMLRequest req;
    req.Images = FGrid->GridImages();
    req.AnchorColor = FGrid->URLColor();
    req.PictureContainer = FGrid->PictureContainer();
    req.PictureCache = FGrid->ImageCache();
    TMiniHTMLResult result;
    // The text is inset 2 pixels on each side and 1 pixel at the top.
    TRect tr{inner.Left + 2, inner.Top + 1, inner.Right - 2, inner.Bottom};
    RenderMiniHTML(C, text, tr, req, result);
    C->Brush()->SetStyle(bsSolid);
}

void TFooterPanel::Paint()
{
    TCanvas* C = Canvas();
    const TRect client = ClientRect();
    if (FGrid == nullptr) {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(client);
        return;
    }
    TFloatingFooter* ff = FGrid->FloatingFooter();
    const Integer total = PaintedWidth();
    // In fsCustomPaint the grid only clears the strip; the content comes from OnFooterPaint.
    if (ff->FooterStyle() == fsCustomPaint) {
        C->Brush()->SetColor(FGrid->Color());
        C->FillRect(client);
        if (FGrid->OnFooterPaint)
            FGrid->OnFooterPaint(this, ff->Column(), C, client);
    } else {
        // Beyond the columns, the grid's own colour.
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(FGrid->Color());
        C->FillRect(client);
        if (ff->FooterStyle() == fsFixedLastRow) {
            C->Brush()->SetColor(ff->Color());
            C->FillRect(Placed({0, 0, total, client.Bottom}));
            PaintLastRow(C, total);
        } else {
            PaintFramed(C, total);
        }
    }
    // The border is a one-pixel line across the top, only as wide as the painted columns.
    if (ff->BorderColor() != clNone) {
        C->Pen()->SetColor(ff->BorderColor());
        const TRect line = Placed({0, 0, total, 1});
        C->MoveTo(line.Left, 0);
        C->LineTo(line.Right, 0);
    }
}

void TFooterPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (FGrid == nullptr)
        return;
    if (FGrid->OnClick)
        FGrid->OnClick(FGrid);
    // The column is -1 when the click falls outside every column; the row passed is always the
    // grid's last row.
    if (FGrid->OnClickCell)
        FGrid->OnClickCell(FGrid, FGrid->RowCount() - 1, ColumnAt(X));
}

void TFooterPanel::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Cancels a showing hint when the mouse reaches another column, so the next hint is asked for
    // that column.
    if (FGrid != nullptr && FGrid->FloatingFooter()->ShowHint() && ColumnAt(X) != FLastHintX
        && Application != nullptr)
        Application->CancelHint();
}

void TFooterPanel::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_HINTSHOW && FGrid != nullptr) {
        auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
        const Integer col = info != nullptr ? ColumnAt(info->CursorPos.X) : -1;
        QString hint;
        if (FGrid->OnGridHint && col >= 0)
            FGrid->OnGridHint(FGrid, FGrid->RowCount() - 1, col, hint);
        const bool show = FGrid->FloatingFooter()->ShowHint() && !hint.isEmpty();
        FLastHintX = show ? col : -1;
        if (info != nullptr) {
            info->HintStr = show ? hint : QString();
            // The hint stays while the mouse stays over that column.
            info->CursorRect = ClientRect();
        }
        // Result 0 lets the hint show; 1 suppresses it when there is no hint text or hints are
        // off.
        Message.Result = show ? 0 : 1;
        return;
    }
    if (Message.Msg == CM_MOUSELEAVE)
        FLastHintX = -1;
    TCustomControl::Dispatch(Message);
}

// ============================================================ the grid's side

void TExStringGrid::SetBiDiMode(TBiDiMode Value)
{
    if (FBiDiMode == Value)
        return;
    FBiDiMode = Value;
    // Read right to left, the grid is laid out as its mirror image.
    SetMirroredClient(UseRightToLeftReading());
    if (FFooterPanel != nullptr)
        FFooterPanel->Invalidate();
    // The search bar re-places its controls for the new reading order, but only once its window
    // exists.
    if (FSearchPanel != nullptr && FSearchPanel->HandleAllocated())
        FSearchPanel->PlaceControls();
    Invalidate();
}

void TExStringGrid::UpdateBottomReserve()
{
    // The cells end above the footer strip and the search bar, so that no
    // row is ever hidden behind them.
    const Integer strip = FFooterPanel != nullptr && FFooterPanel->Visible() ? FFooterPanel->Height() : 0;
    // The bar counts only while the search footer is visible.
    const Integer bar = FSearchPanel != nullptr && FSearchFooter->Visible() ? SearchBarHeight : 0;
    // Realign runs only when the reserve changes; the layout below runs on every call.
    if (strip + bar != BottomReserve()) {
        SetBottomReserve(strip + bar);
        // Controls aligned to the cells' edges follow them.
        Realign();
    }
    // The reserved band lies just below ClientHeight, as tall as the reserve.
    LayoutBottomReserve(BottomReserve() > 0 ? TRect{0, ClientHeight(), ClientWidth(), ClientHeight() + BottomReserve()}
                                            : TRect{});
}

void TExStringGrid::LayoutBottomReserve(const TRect& R)
{
    // The footer strip right below the cells, the search bar under it.
    Integer top = R.Top;
    if (FFooterPanel != nullptr && FFooterPanel->Visible()) {
        FFooterPanel->SetBounds(R.Left, top, R.Width(), FFooterPanel->Height());
        top += FFooterPanel->Height();
    }
    if (FSearchPanel == nullptr)
        return;
    // A hidden search bar, or an empty band, gets zero height instead of being hidden.
    if (FSearchFooter->Visible() && !R.IsEmpty()) {
        FSearchPanel->SetBounds(R.Left, top, R.Width(), SearchBarHeight);
        FSearchPanel->BringToFront();
    } else {
        FSearchPanel->SetBounds(FSearchPanel->Left(), FSearchPanel->Top(), FSearchPanel->Width(), 0);
    }
}
