// TExStringGrid: construction and destruction, window creation, the end of
// loading, copying from another grid, starting the 500 ms grid timer and
// the owner form's resize handling.

#include "grid/ExGrid.h"
#include "grid/features/ExGridPanels.h"
#include "grid/features/ExGridFilterDropDown.h"

#include "grid/ExGridCellGraphic.h"
#include "grid/ExGridEditors.h"
#include "grid/ExGridHiddenSteps.h"
#include "grid/PictureContainer.h"
#include "platform/BalloonTip.h"
#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/InplaceEdit.h"
#include "platform/Messages.h"

namespace {

// Id passed to SetTimer in CreateWnd on the grid's own window. kGridTimerPeriod is that timer's
// period in milliseconds.
constexpr UINT_PTR kGridTimer = 111;
constexpr UINT kGridTimerPeriod = 500;

// The cursor shown over links in cells (one for the whole program).
TCursor LinkCursor = crDefault;

} // namespace

// The grid's link in its owner form's resize chain. It outlives the grid:
// once the grid is gone it only passes the call on to the handler it kept,
// so a handler chained in after the grid stays safe.
struct TResizeLink {
    // Set while the grid lives. The destructor sets it to nullptr, and from then on the handler
    // forwards only to Kept. Kept holds the form's earlier OnResize, and stays empty when the form
    // had none.
    TExStringGrid* Grid = nullptr;
    TNotifyEvent Kept;
};

// The callable stored in the form's OnResize. Each copy shares ownership of the link, so the link
// lives as long as the form keeps a copy, even after the grid is gone.
class TGridResizeHandler {
public:
    explicit TGridResizeHandler(std::shared_ptr<TResizeLink> Link) : FLink(std::move(Link)) {}
    void operator()(TObject* Sender) const
    {
        // While the grid lives, only FormResize is called here, because FormResize calls Kept
        // itself. Calling Kept here as well would run the form's handler twice.
        if (FLink->Grid != nullptr)
            FLink->Grid->FormResize(Sender);
        else if (FLink->Kept)
            FLink->Kept(Sender);
    }
    // The destructor compares this pointer with its own link to tell whether the form's current
    // OnResize is still this grid's handler.
    const TResizeLink* Link() const { return FLink.get(); }

private:
    std::shared_ptr<TResizeLink> FLink;
};

// Builds every settings object and hooks most of their change events to a repaint or refresh of
// the grid, then gives the grid its starting layout. Nothing here depends on a window handle; the
// timer, scroll controls and balloons wait for CreateWnd.
TExStringGrid::TExStringGrid(TComponent* AOwner) : TBaseGrid(AOwner)
{
    FControlStyle |= csAcceptsControls;
    const bool designing = IsDesigning();

    // Settings objects.
    cf = std::make_unique<TFont>();
    FFocusHelper = std::make_unique<TFocusHelper>(this);
    FSearchFooter = std::make_unique<TSearchFooter>(this, designing);
    FFloatingFooter = std::make_unique<TFloatingFooter>(this);
    FPrintSettings = std::make_unique<TPrintSettings>(this);
    FSortSettings = std::make_unique<TSortSettings>(this);
    FCellNode = std::make_unique<TCellNode>(this);
    FControlLook = std::make_unique<TControlLook>(this);
    // The hovered and pressed header colours start as the look's, not black.
    SetKavroGradientHoverFrom(FControlLook->FixedGradientHoverFrom());
    SetKavroGradientHoverTo(FControlLook->FixedGradientHoverTo());
    SetKavroGradientHoverBorder(FControlLook->FixedGradientHoverBorder());
    SetKavroGradientDownFrom(FControlLook->FixedGradientDownFrom());
    SetKavroGradientDownTo(FControlLook->FixedGradientDownTo());
    SetKavroGradientDownBorder(FControlLook->FixedGradientDownBorder());
    FProgressAppearance = std::make_unique<TGridProgressAppearance>();
    // A change of the progress appearance only repaints; nothing is recalculated.
    FProgressAppearance->OnChange = [this](TObject*) { Invalidate(); };
    FNavigation = std::make_unique<TNavigation>();
    FHTMLSettings = std::make_unique<THTMLSettings>();
    FDragDropSettings = std::make_unique<TDragDropSettings>(this);
    FDragScrollOptions = std::make_unique<TDragScrollOptions>();
    // All four bounds set to -1 mean there is no drop selection yet.
    FDropSelection = TGridRect{-1, -1, -1, -1};
    FNavigation->OnChange = [this](TObject* Sender) { NavigationChanged(Sender); };
    FColumnSize = std::make_unique<TColumnSize>(this);
    FBands = std::make_unique<TBands>();
    FBands->OnChange = [this](TObject*) { Invalidate(); };
    FMouseActions = std::make_unique<TMouseActions>(this);
    FMouseActions->OnChange = [this](TObject* Sender) { MouseActionsChanged(Sender); };
    FMouseActions->OnIsDesigning = [this](TObject*, bool& Designing) { Designing = IsDesigning(); };
    FMouseActions->OnInvalidate = [this](TObject* Sender) { RefreshGrid(Sender); };
    FGrouping = std::make_unique<TGrouping>();
    FColumnHeaders = std::make_unique<TStringList>();
    // While FPuttingColumnHeader is set, edits of the list leave the header cells alone. Otherwise
    // ColumnHeadersChanging runs first and ShowColumnHeaders follows.
    FColumnHeaders->OnChange = [this](TObject*) {
        if (FPuttingColumnHeader)
            return;
        ColumnHeadersChanging();
        ShowColumnHeaders();
    };
    FImageCache = std::make_unique<THTMLPictureCache>();

    // Loaded fills this list with each column's width at load time.
    FOrigColSizes = std::make_unique<TIntList>(-1, -1);
    FFixedFont = std::make_unique<TFont>();
    FFixedFont->SetName(QStringLiteral("Tahoma"));
    FFixedFont->SetStyle(fsBold);
    FFixedFont->OnChange = [this](TObject*) { Invalidate(); };
    FActiveCellFont = std::make_unique<TFont>();
    FActiveCellFont->SetStyle(fsBold);
    if (designing)
        FActiveCellFont->SetName(QStringLiteral("Tahoma"));
    FActiveCellFont->OnChange = [this](TObject*) { Invalidate(); };
    FRowHeaders = std::make_unique<TStringList>();
    FRowHeaders->OnChange = [this](TObject*) { ShowRowHeaders(); };
    Sortlist = std::make_unique<TStringList>();
    FLookupItems = std::make_unique<TStringList>();
    FRowSelect = std::make_unique<TRowMarkList>();
    FColSelect = std::make_unique<TList>();
    FSortIndexes = std::make_unique<TSortIndexList>();
    FSortRowXRef = std::make_unique<TRowIntList>();
    FUnSortRowXRef = std::make_unique<TIntList>(0, 0);
    FMergedColumns = std::make_unique<TIntList>(0, 0);
    FMergedColumns->OnChange = [this](TObject*, Integer, Integer) { Invalidate(); };
    FSelectedCells = std::make_unique<TIntList>(0, 0);
    FSelectedRows = std::make_unique<TIntList>(0, 0);
    FModifiedRows = std::make_unique<TRowIntList>();
    FEnabledRows = std::make_unique<TRowIntList>();
    FRowIndicator = std::make_unique<TBitmap>();
    FBackGround = std::make_unique<TBackGround>(this);
    FShowModified = std::make_unique<TShowModified>();
    // The marks for modified rows are drawn in column 0, so only that column is repainted.
    FShowModified->OnChange = [this](TObject*) { RepaintCol(0); };
    FControlList = std::make_unique<TControlList>();
    FSyncGrid = std::make_unique<TSyncGrid>(this);

    // Size and the hidden-row store.
    SetColCount(5);
    SetFixedCols(1);
    SetFixedRows(1);
    SetRowCount(10);
    SetBounds(Left(), Top(), 400, 250);
    FGridItems = std::make_unique<THiddenRecords>();
    FBalloonSettings = std::make_unique<TBalloonSettings>();
    FBalloonSettings->OnEnableChange = [this](TObject*) { BalloonEnableChanged(); };

    // Chain in front of the owner form's resize handler.
    if (auto* form = dynamic_cast<TCustomForm*>(AOwner); form != nullptr && !designing) {
        FResizeLink = std::make_shared<TResizeLink>();
        FResizeLink->Grid = this;
        if (form->OnResize) {
            FResizeLink->Kept = form->OnResize;
            ResizeAssigned_ = true;
        }
        form->OnResize = TGridResizeHandler(FResizeLink);
        PrevSizeX_ = form->Width();
        PrevSizeY_ = form->Height();
    }

    // Every column starts visible and none is counted as hidden.
    FVisibleCol.fill(true);
    FNumHidden = 0;
    // The row height is set on the base grid directly. The floating footer and the fixed row
    // height then take the same value of 22.
    TCustomGrid::SetDefaultRowHeight(22);
    FFloatingFooter->FollowRowHeight(DefaultRowHeight());
    FFixedRowHeight = DefaultRowHeight();
    FLook = glXP;
    SetKavroGradientFrom(clWhite);
    SetKavroGradientTo(ColorToRGB(clBtnFace));

    FIsWinXP = IsWinXPOrLater();
    FIsWin7 = FIsWinXP;
    FIsComCtl6 = HasComCtl6();
    FBorderColor = FIsWinXP ? TColor(0xB99D7F) : clGray;
    FScrollType = ssNormal;
    FScrollColor = clNone;
    FScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    // FIsWinVista is true when HasGetLocaleInfoEx reports that call available.
    FIsWinVista = HasGetLocaleInfoEx();

    FNotifierList = std::make_unique<TList>();
    FColumnOrder = std::make_unique<TIntList>(0, 0);
    FCellGraphic = std::make_unique<TCellGraphic>();
    FIgnoreColumns = std::make_unique<TIntList>(-1, -1);
    FFilterList = std::make_unique<TStringList>();
    // The filter list stays sorted, and adding a string that is already present leaves a single
    // entry.
    FFilterList->SetDuplicates(dupIgnore);
    FFilterList->SetSorted(true);
    FFilter = std::make_unique<TFilter>(this);
    FFilterDropDown = std::make_unique<TFilterDropDown>();
    FFilterDropDown->OnChange = [this](TObject*) { Invalidate(); };
    FOldLeftCol = LeftCol();
    FOldTopRow = TopRow();

    // The combo and check-box editors exist from the start, hidden and disabled.
    EditCombo = new TGridCombo(this);
    EditCombo->SetParent(this);
    EditCombo->SetVisible(false);
    EditCombo->SetEnabled(false);
    EditCombo->SetIsWinXP(FIsWinXP);
    EditCombo->SetIsVista(FIsWinVista && FIsComCtl6);
    EditCheck = new TGridCheckBox(this);
    EditCheck->SetParent(this);
    EditCheck->SetVisible(false);
    EditCheck->SetEnabled(false);
    CreateSpecialEditors();

    // The footer strip along the bottom edge, of no height until shown; the
    // search bar below it is made when first shown (MakeSearchPanel).
    FFooterPanel = new TFooterPanel(this);
    FFooterPanel->SetParent(this);
    FSearchFooter->OnChange = [this](TObject*) { UpdateSearchPanel(); };

    // The focus window exists only at run time. Arrow() creates arrow windows only while
    // FArrowsWanted is set, so at design time none is ever made.
    if (!designing) {
        FFocusWindow = new TGridFocusWindow(this);
        FArrowsWanted = true;
    }
    // LinkCursor is shared by the whole program, and every grid constructed sets it to
    // crHandPoint.
    LinkCursor = crHandPoint;
}

TExStringGrid::~TExStringGrid()
{
    // Marks the component as destroying first. FormResize and CreateWnd check IsDestroying and do
    // nothing during the teardown below.
    TComponent::Destroying();
    ForgetFocusFrame();
    BalloonDone();
    FEntryBalloon.reset();
    // Drop registration is revoked only while a window handle exists.
    if (FOleDropTargetAssigned && HandleAllocated())
        RevokeDragDrop(Handle());
    if (FResizeLink) {
        // Give the form its handler back when ours is still the one it calls;
        // otherwise our link only passes calls on from now on.
        auto* form = dynamic_cast<TCustomForm*>(Owner());
        // If the form itself is being destroyed, nothing is restored and only the link's Grid is
        // cleared. The kept handler goes back only when OnResize still holds a TGridResizeHandler
        // on this same link. If another handler was chained in after the grid, it stays in place
        // and the link forwards to Kept.
        if (form != nullptr && !form->HasState(csDestroying)) {
            const auto* handler = form->OnResize.target<TGridResizeHandler>();
            if (handler != nullptr && handler->Link() == FResizeLink.get())
                form->OnResize = FResizeLink->Kept;
        }
        // From now on, any copy of the handler the form still holds calls only Kept.
        FResizeLink->Grid = nullptr;
    }
    // Column sizes are saved before the hidden columns are put back below.
    if (FColumnSize->Save())
        SaveColSizes();
    SetClearTextOnly(false);
    SetSaveHiddenCells(false);
    Integer R = RowCount();
    Integer C = ColCount();
    // Hidden columns are restored so that ColCount covers them, and C is read again afterwards.
    UnHideColumnsAll();
    C = ColCount();
    // R and C are widened to the largest counts seen only when no rows are hidden and no nodes
    // exist. Both are then capped to what the grid holds. Example: R 10, FMaxRowCount 50 and
    // HeldRowCount 20 give R = 20.
    if (NumHiddenRows() == 0 && FNumNodes == 0) {
        R = std::max(R, FMaxRowCount);
        C = std::max(C, FMaxColCount);
    }
    // The properties of the cells: only the cells the grid holds can have
    // any, walked row by row, so that a grid of many empty rows or columns
    // is freed at the cost of what it holds.
    R = std::min(R, HeldRowCount());
    C = std::min(C, HeldColCount());
    // The walk is skipped when FHasCellProps is false. Each object is detached before it is freed;
    // with FNilObjects set, it is only detached.
    if (R > 0 && C > 0 && FHasCellProps)
        for (Integer r = 0; r < R; ++r)
            for (Integer c = 0; c < C; ++c)
                if (auto* props = dynamic_cast<TCellProperties*>(GetGridObject(c, r))) {
                    SetGridObject(c, r, nullptr);
                    if (!FNilObjects)
                        FreePropertiesObject(props);
                }
    // Hidden rows carry their cells' properties with them.
    for (Integer i = 0; i < FGridItems->Count(); ++i) {
        TStringList* cells = FGridItems->ItemsAs<TGridItem>(i)->Items();
        for (Integer c = 0; c < cells->Count(); ++c) {
            FreePropertiesObject(dynamic_cast<TCellProperties*>(cells->Objects(c)));
            cells->SetObjects(c, nullptr);
        }
    }
    // At design time, the cursor goes back to the one Loaded recorded.
    if (HasState(csDesigning))
        SetCursor(FOldCursor);
}

void TExStringGrid::FormResize(TObject* Sender)
{
    if (IsDesigning() || IsDestroying())
        return;
    if (auto* form = dynamic_cast<TCustomForm*>(Sender)) {
        if (SizeWithForm()) {
            // The grid grows or shrinks by the form's change since the last call. Example: grid
            // 400x250, form 800x600 resized to 900x550 gives 500x200. A result that is not
            // positive leaves the grid as it is, but the form size is still recorded.
            const Integer w = Width() + form->Width() - PrevSizeX_;
            const Integer h = Height() + form->Height() - PrevSizeY_;
            if (w > 0 && h > 0)
                SetBounds(Left(), Top(), w, h);
        }
        PrevSizeX_ = form->Width();
        PrevSizeY_ = form->Height();
    }
    // The form's own handler runs after the grid has resized, and only if the form had one at
    // construction. A std::exception it throws is swallowed.
    if (ResizeAssigned_ && FResizeLink && FResizeLink->Kept) {
        try {
            FResizeLink->Kept(Sender);
        } catch (const std::exception&) {
            // the form's own handler must not stop the grid's resizing
        }
    }
    // The stretch column takes what the other columns leave of the width.
    if (FColumnSize->Stretch() && ColCount() > 0) {
        // A stretch column index out of range means the last column. Example: widths 64, 80, 100
        // and 50 with ClientWidth 400 and stretch column 3 give others = 244, so column 3 becomes
        // 156. When the other columns already fill the width, nothing changes.
        const Integer sc = FColumnSize->StretchColumn() < 0 || FColumnSize->StretchColumn() >= ColCount()
                               ? ColCount() - 1
                               : FColumnSize->StretchColumn();
        Integer others = 0;
        for (Integer c = 0; c < ColCount(); ++c)
            if (c != sc)
                others += ColWidths(c);
        if (ClientWidth() - others > 0)
            SetColWidths(sc, ClientWidth() - others);
    }
}

void TExStringGrid::CreateWnd()
{
    if (IsDestroying())
        return;
    TBaseGrid::CreateWnd();
    // A new window takes drops again when the grid is a drop target.
    FOleDropTargetAssigned = false;
    if (FDragDropSettings->OleDropTarget())
        FDragDropSettings->SetOleDropTarget(true);
    // Without a parent, the grid gets no scroll controls, balloons, saved sizes or timer here.
    if (Parent() == nullptr)
        return;
    // With the Metro scroll type, the grid's own scroll controls replace the standard scroll bars.
    if (!IsDesigning() && FScrollType == ssMetro) {
        CreateScrollControls();
        SetScrollBars(ssNone);
        Realign();
    }
    if (!IsDesigning() && FBalloonSettings->Enable())
        BalloonInit();
    if (FColumnSize->Save())
        LoadColSizes();
    // The timer fires on the grid's window every kGridTimerPeriod milliseconds, and its id is kept
    // in FGridTimerID.
    FGridTimerID = Integer(SetTimer(Handle(), kGridTimer, kGridTimerPeriod));
    // The Tahoma default applies only at design time, before loading has finished.
    if (IsDesigning() && !FLoaded)
        Font()->SetName(QStringLiteral("Tahoma"));
    wheelscrl = WheelScrollLines();
    wheelmsg = WM_MOUSEWHEEL;
    wheelpan = false;
}

void TExStringGrid::Loaded()
{
    TBaseGrid::Loaded();
    FOldCursor = Cursor();
    // Headers streamed in before loading are shown now by firing each list's OnChange by hand.
    if (FColumnHeaders->Count() > 0)
        FColumnHeaders->OnChange(FColumnHeaders.get());
    if (FRowHeaders->Count() > 0)
        FRowHeaders->OnChange(FRowHeaders.get());
    if (FLook == glKavro)
        ApplyLook(glKavro);
    if (FColumnSize->Save())
        LoadColSizes();
    // The fixed counts read at load time become the minimums, and the default row height becomes
    // the minimum row height.
    FFixedRowsMin = FixedRows();
    FFixedColsMin = FixedCols();
    SetMinRowHeight(DefaultRowHeight());
    SetMinColWidth(10);
    FMaxRowCount = RowCount();
    FLoaded = true;
    // goAlwaysShowEditor is moved into the navigation's AlwaysEdit and cleared from Options, so
    // the base grid no longer acts on it.
    if ((Options() & goAlwaysShowEditor) != 0) {
        FNavigation->SetAlwaysEdit(true);
        SetOptions(Options() & ~TGridOptions(goAlwaysShowEditor));
    }
    // At run time, the theme style falls back to classic when FIsWinXP is false.
    if (FControlLook->ControlStyle() == csTheme && !FIsWinXP && !IsDesigning())
        FControlLook->SetControlStyle(csClassic);
    FSearchFooter->SetAutoThemeAdapt(AutoThemeAdapt());
    if (AutoThemeAdapt() && !IsDesigning()) {
        ApplyOfficeTheme();
        // The window is registered with the theme notifier only after the Office theme has been
        // applied once.
        GetThemeNotifier(this)->RegisterWindow(Handle());
    }
    // The initial column sizes and order.
    FOrigColSizes->Clear();
    for (Integer c = 0; c < ColCount(); ++c)
        FOrigColSizes->Add(ColWidths(c));
    // The width those sizes go with, for columns synchronised with it.
    FOldSize = Width();
    SetColumnOrder();
    if (FBalloonSettings->Enable())
        BalloonInit();
    ApplyVCLStyle();
}

// The grid-wide EditMask is the default, and OnGetEditMask may replace it per cell.
QString TExStringGrid::GetEditMask(Integer ACol, Integer ARow)
{
    QString value = EditMask();
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, value);
    return value;
}

TArrowWindow* TExStringGrid::ArrowWindow(TArrowDirection Dir) const
{
    // Arrow may create the window, so this const accessor casts const away to call it.
    return const_cast<TExStringGrid*>(this)->Arrow(Dir);
}

TArrowWindow* TExStringGrid::Arrow(TArrowDirection Dir)
{
    // A reference to the matching field, so a newly made window is stored there. Any direction
    // other than up, down or left resolves to ArwR.
    TArrowWindow*& slot = Dir == arrUp ? ArwU : Dir == arrDown ? ArwD : Dir == arrLeft ? ArwL : ArwR;
    // A window is made on the first request only, and only while FArrowsWanted is set; otherwise
    // the result is nullptr.
    if (slot == nullptr && FArrowsWanted) {
        slot = new TArrowWindow(this, Dir);
        slot->SetColor(FArrowColor);
    }
    return slot;
}

void TExStringGrid::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TExStringGrid*>(Source);
    // A source that is not a TExStringGrid leaves this grid unchanged.
    if (src == nullptr)
        return;
    Font()->Assign(src->Font());
    SetActiveCellColor(src->FActiveCellColor);
    SetActiveCellColorTo(src->FActiveCellColorTo);
    FActiveCellFont->Assign(src->FActiveCellFont.get());
    SetActiveCellShow(src->FActiveCellShow);
    SetActiveRowShow(src->ActiveRowShow());
    SetAlign(src->Align());
    FFilterDropDown->Assign(src->FFilterDropDown.get());
    SetAnchorHint(src->AnchorHint());
    SetAutoNumAlign(src->AutoNumAlign());
    SetAutoSize(src->AutoSize());
    SetAutoThemeAdapt(src->AutoThemeAdapt());
    SetAutoFilterUpdate(src->AutoFilterUpdate());
    FMouseActions->Assign(src->FMouseActions.get());
    FNavigation->Assign(src->FNavigation.get());
    FGrouping->Assign(src->FGrouping.get());
    FSearchFooter->Assign(src->FSearchFooter.get());
    FPrintSettings->Assign(src->FPrintSettings.get());
    FFilter->Assign(src->FFilter.get());
    FHTMLSettings->Assign(src->FHTMLSettings.get());
    FBands->Assign(src->FBands.get());
    FCellNode->Assign(src->FCellNode.get());
    FSortSettings->Assign(src->FSortSettings.get());
    FDragScrollOptions->Assign(src->FDragScrollOptions.get());
    FDragDropSettings->Assign(src->FDragDropSettings.get());
    FProgressAppearance->Assign(src->FProgressAppearance.get());
    FColumnSize->Assign(src->FColumnSize.get());
    FSyncGrid->Assign(src->FSyncGrid.get());
    FFocusHelper->Assign(src->FFocusHelper.get());
    SetFixedRowAlways(src->FixedRowAlways());
    // Counts are set before the width and height loops, which run over this grid's new ColCount
    // and RowCount.
    SetColCount(src->ColCount());
    SetRowCount(src->RowCount());
    SetFixedRows(src->FixedRows());
    SetFixedCols(src->FixedCols());
    SetDefaultColWidth(src->DefaultColWidth());
    TCustomGrid::SetDefaultRowHeight(src->DefaultRowHeight());
    FFixedRowHeight = src->FFixedRowHeight;
    SetInvalidEntryTitle(src->InvalidEntryTitle());
    SetInvalidEntryIcon(src->InvalidEntryIcon());
    SetInvalidEntryText(src->InvalidEntryText());
    SetOptions(src->Options());
    for (Integer c = 0; c < ColCount(); ++c)
        SetColWidths(c, src->ColWidths(c));
    // Assigning the list fires the OnChange hooked in the constructor, so the headers are shown
    // unless FPuttingColumnHeader is set.
    FColumnHeaders->Assign(src->FColumnHeaders.get());
    for (Integer r = 0; r < RowCount(); ++r)
        SetRowHeights(r, src->RowHeights(r));
    SetScrollProportional(src->ScrollProportional());
    SetScrollSynch(src->ScrollSynch());
    SetScrollWidth(src->ScrollWidth());
    SetScrollHints(src->ScrollHints());
    SetScrollBarAlways(src->ScrollBarAlways());
    SetScrollBars(src->ScrollBars());
    SetScrollColor(src->ScrollColor());
    SetScrollType(src->ScrollType());
    SetScrollWidth(src->ScrollWidth());
    // The cell texts are copied last, once both grids have the same size.
    AssignCells(Source);
}

void TExStringGrid::AssignCells(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TExStringGrid*>(Source);
    if (src == nullptr)
        return;
    // The cells as the source shows them: its displayed columns.
    const Integer cols = std::min(src->ColCount(), ColCount());
    const Integer rows = std::min(src->RowCount(), RowCount());
    for (Integer r = 0; r < rows; ++r)
        for (Integer c = 0; c < cols; ++c)
            SetCells(RealColIndex(c), r, src->Cells(src->RealColIndex(c), r));
}
