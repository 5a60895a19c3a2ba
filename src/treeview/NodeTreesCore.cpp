// The frame of the tree: construction and destruction with their defaults,
// the resources shared by all trees (check image strips drawn here), the
// option sets, the colour set, the scroll bar settings and the assertions.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <mutex>
#include <cstdlib>

#include "platform/Bitmap.h"
#include "platform/DrawText.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/WidgetBridge.h"
#include "treeview/NodeTreesStyleHooks.h"
#include "treeview/NodeTreesClasses.h"
#include "platform/ShapedPopup.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/transfer/NodeTreeDataObject.h"
#include "treeview/transfer/NodeTreeDragImage.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/NodeDrawTree.h"

// ---------------------------------------------------------------- errors

EAssertionFailed::EAssertionFailed(const QString& Msg, const char* Unit, int Line)
    : std::logic_error(QStringLiteral("%1 (%2, line %3)").arg(Msg, QString::fromLatin1(Unit)).arg(Line).toStdString()), FText(Msg)
{
}

void RaiseTreeError(const QString& Msg, Integer HelpContext)
{
    // Always throws, so callers never continue past it.
    throw ENodeTreeError(Msg, HelpContext);
}

void TBaseNodeTree::AssertFailed(const char* Msg, int Line) const
{
    // The unit name is fixed, so every assertion reads as coming from the same place.
    throw EAssertionFailed(QString::fromLatin1(Msg), "NodeTrees", Line);
}

// ---------------------------------------------------------------- check states

namespace {
// Each table is indexed by TCheckState in the order unchecked, unchecked pressed, checked, checked
// pressed, mixed, mixed pressed, then the three disabled states. Pressed and Unpressed switch the
// pressed flag, Enabled turns a disabled state into its normal one, and Toggled turns unchecked
// into checked and checked or mixed into unchecked or checked. Disabled states map to themselves
// in every table except Enabled.
constexpr TCheckState PressedTable[9] = {csUncheckedPressed, csUncheckedPressed, csCheckedPressed, csCheckedPressed, csMixedPressed, csMixedPressed, csUncheckedDisabled, csCheckedDisabled, csMixedDisabled};
constexpr TCheckState UnpressedTable[9] = {csUncheckedNormal, csUncheckedNormal, csCheckedNormal, csCheckedNormal, csMixedNormal, csMixedNormal, csUncheckedDisabled, csCheckedDisabled, csMixedDisabled};
constexpr TCheckState EnabledTable[9] = {csUncheckedNormal, csUncheckedPressed, csCheckedNormal, csCheckedPressed, csMixedNormal, csMixedPressed, csUncheckedNormal, csCheckedNormal, csMixedNormal};
constexpr TCheckState ToggledTable[9] = {csCheckedNormal, csCheckedPressed, csUncheckedNormal, csUncheckedPressed, csCheckedNormal, csCheckedPressed, csUncheckedDisabled, csCheckedDisabled, csMixedDisabled};
} // namespace

bool IsDisabled(TCheckState s) { return s >= csUncheckedDisabled && s <= csMixedDisabled; }
bool IsChecked(TCheckState s) { return s == csCheckedNormal || s == csCheckedPressed || s == csCheckedDisabled; }
// Values past csMixedDisabled are returned unchanged, so the table index stays in bounds.
TCheckState GetPressed(TCheckState s) { return s <= csMixedDisabled ? PressedTable[s] : s; }
TCheckState GetUnpressed(TCheckState s) { return s <= csMixedDisabled ? UnpressedTable[s] : s; }
TCheckState GetEnabled(TCheckState s) { return s <= csMixedDisabled ? EnabledTable[s] : s; }
TCheckState GetToggled(TCheckState s) { return s <= csMixedDisabled ? ToggledTable[s] : s; }

// ---------------------------------------------------------------- shared resources

namespace {

// One set of image lists serves every tree in the process.
struct TSharedResources {
    std::unique_ptr<TCustomImageList> Lists[9];  // by TCheckImageKind, ckCustom unused
    std::unique_ptr<TCustomImageList> Utility;
};

// Raised by the first tree built. Its move from 0 to 1 decides which call builds the lists.
std::atomic<Integer> SharedResourcesCount{0};
TTreeCriticalSection ImageLoadingLock;
TSharedResources* Shared = nullptr;

// Each look chooses the frame and ink colours and the tick shape in DrawStripImage. slFlat also
// drops the inner shade lines of the boxes.
enum TStripLook { slLightCheck, slDarkCheck, slLightTick, slDarkTick, slFlat, slXP };

// One 16 x 16 image of a check strip: kind 0 empty, then radio unchecked,
// radio checked, box unchecked, box checked, box mixed, push button; each
// in the states normal, hot, pressed, disabled.
void DrawStripImage(QPainter& p, int index, TStripLook look)
{
    // Image 0 stays transparent. It is the empty image.
    if (index == 0)
        return;
    // Example: index 14 gives group 13 / 4 = 3, a checked box, and state 13 % 4 = 1, hot. This
    // matches GetCheckImage's 13 + 1.
    const int group = (index - 1) / 4;  // 0 radio off, 1 radio on, 2 box off, 3 box on, 4 mixed, 5 button
    const int state = (index - 1) % 4;  // normal, hot, pressed, disabled
    const bool dark = look == slDarkCheck || look == slDarkTick;
    const bool flat = look == slFlat;
    QColor frame = dark ? QColor(0x40, 0x40, 0x40) : QColor(0x1C, 0x51, 0x80);
    if (look == slXP)
        frame = QColor(0x21, 0xA1, 0x21);
    QColor face = state == 2 ? QColor(0xBC, 0xBC, 0xBC) : state == 1 ? QColor(0xFF, 0xF0, 0xCF) : QColor(Qt::white);
    QColor ink = dark ? QColor(Qt::black) : QColor(0x21, 0xA1, 0x21);
    // A disabled image overrides all three colours, whatever the look.
    if (state == 3) {
        frame = QColor(0xA0, 0xA0, 0xA0);
        face = QColor(0xF0, 0xF0, 0xF0);
        ink = QColor(0xA0, 0xA0, 0xA0);
    }
    // Only the round radio images are antialiased, so box edges stay on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, group < 2);
    if (group < 2) {
        p.setPen(frame);
        p.setBrush(face);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        if (group == 1) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        }
        return;
    }
    // Button images draw raised edges that swap sides when pressed, so the face looks pushed in.
    if (group == 5) {
        p.fillRect(1, 1, 14, 14, state == 2 ? QColor(0xA0, 0xA0, 0xA0) : QColor(0xE0, 0xE0, 0xE0));
        p.setPen(state == 2 ? QColor(0x40, 0x40, 0x40) : QColor(Qt::white));
        p.drawLine(1, 1, 14, 1);
        p.drawLine(1, 1, 1, 14);
        p.setPen(state == 2 ? QColor(Qt::white) : QColor(0x40, 0x40, 0x40));
        p.drawLine(1, 14, 14, 14);
        p.drawLine(14, 1, 14, 14);
        return;
    }
    p.setPen(frame);
    p.setBrush(face);
    p.drawRect(2, 2, flat ? 11 : 11, 11);
    // Flat and disabled boxes get no inner shade lines.
    if (!flat && state != 3) {
        p.setPen(QColor(0xD0, 0xD0, 0xD0));
        p.drawLine(3, 12, 12, 12);
        p.drawLine(12, 3, 12, 12);
    }
    if (group == 3) {
        p.setPen(QPen(ink, 2));
        // The tick looks draw a longer tick from (4,8) to (12,4). The check looks draw a shorter
        // one.
        if (look == slLightTick || look == slDarkTick) {
            p.drawLine(4, 8, 7, 11);
            p.drawLine(7, 11, 12, 4);
        } else {
            p.drawLine(5, 7, 7, 10);
            p.drawLine(7, 10, 11, 5);
        }
    } else if (group == 4) {
        p.fillRect(5, 5, 6, 6, ink);
    }
}

// The lists are made with their size, and their images drawn the first
// time one is needed (a tree painting its check boxes or its header glyphs):
// many trees are made without ever showing one.
void FillStripList(TCustomImageList* list, TStripLook look)
{
    // Cut from one strip of 25 squares, as the strip resources are laid out.
    QImage strip(25 * 16, 16, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // Each image is drawn in its own 16-pixel cell. save and restore stop the translations from
    // adding up.
    for (int i = 0; i < 25; ++i) {
        p.save();
        p.translate(i * 16, 0);
        DrawStripImage(p, i, look);
        p.restore();
    }
    p.end();
    TBitmap bmp;
    bmp.SetImage(strip);
    // The 400-pixel strip added to a 16-wide list becomes 25 images, so cell i is image i.
    list->Add(&bmp, nullptr);
}

// The strip's images are drawn when a tree first paints one of them.
void DeferStripImages(TCustomImageList* List, TStripLook Look)
{
    // The look is captured by value, so the fill can run at any later time.
    List->SetDeferredImages([Look](TCustomImageList* l) { FillStripList(l, Look); });
}

std::unique_ptr<TCustomImageList> MakeStripList(TStripLook look)
{
    auto list = std::make_unique<TImageList>(16, 16);
    DeferStripImages(list.get(), look);
    return list;
}

void FillUtilityList(TCustomImageList* list)
{
    // Nine cells are made but only images 0 to 4 are drawn. The rest stay transparent.
    QImage strip(9 * 16, 16, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // Images 0 and 1: the header's drop marks, a bar with an arrow head
    // pointing at the left or right edge of the target column.
    const QColor mark(0, 0, 0);
    p.fillRect(0 * 16 + 1, 1, 2, 14, mark);
    p.fillRect(1 * 16 + 13, 1, 2, 14, mark);
    // Example for image 0: column x = 3 spans rows 4 to 11, and column x = 6 spans rows 7 to 8.
    // The head narrows away from the bar.
    for (int i = 0; i < 4; ++i) {
        p.fillRect(0 * 16 + 3 + i, 4 + i, 1, 8 - 2 * i, mark);
        p.fillRect(1 * 16 + 12 - i, 4 + i, 1, 8 - 2 * i, mark);
    }
    // Images 2 and 3: the sort glyphs, a triangle down (descending) and up
    // (ascending), drawn in the button shadow colour.
    const QColor glyph(128, 128, 128);
    // Image 2 narrows downward from an 8-pixel row at y = 6. Image 3 narrows upward from an
    // 8-pixel row at y = 9.
    for (int i = 0; i < 4; ++i) {
        p.fillRect(2 * 16 + 4 + i, 6 + i, 8 - 2 * i, 1, glyph);
        p.fillRect(3 * 16 + 4 + i, 9 - i, 8 - 2 * i, 1, glyph);
    }
    // Image 4: the ellipsis drawn on push-button check images.
    p.fillRect(4 * 16 + 4, 10, 2, 2, Qt::black);
    p.fillRect(4 * 16 + 7, 10, 2, 2, Qt::black);
    p.fillRect(4 * 16 + 10, 10, 2, 2, Qt::black);
    p.end();
    TBitmap bmp;
    bmp.SetImage(strip);
    list->Add(&bmp, nullptr);
}

std::unique_ptr<TCustomImageList> MakeUtilityList()
{
    auto list = std::make_unique<TImageList>(16, 16);
    list->SetDeferredImages(FillUtilityList);
    return list;
}

// The platform's own check controls, in the layout of the strips.
void FillSystemCheckImages(TCustomImageList* list, bool Flat, TCustomImageList* ButtonSource)
{
    // The cell size comes from the list, which is sized from system metrics, not from the 16-pixel
    // strips.
    const Integer w = list->Width();
    const Integer h = list->Height();
    TBitmap work(w, h);
    // Every cell is first filled red, and AddMasked treats red as transparent, so only what the
    // system draws stays visible.
    auto refill = [&] {
        work.Canvas()->Brush()->SetColor(clRed);
        work.Canvas()->FillRect(TRect(0, 0, w, h));
    };
    // This blank cell becomes image 0, matching the strips' empty image.
    refill();
    list->AddMasked(&work, clRed);
    // Loop index i becomes image i + 1. Indexes 0 to 7 are radios, 8 to 15 boxes and 16 to 19
    // three-state boxes, each group cycling normal, hot, pushed and inactive. Example: i = 13 is a
    // checked hot box, image 14.
    for (int i = 0; i < 20; ++i) {
        refill();
        Cardinal state = i < 8 ? DFCS_BUTTONRADIO : i < 16 ? DFCS_BUTTONCHECK : DFCS_BUTTON3STATE;
        static const Cardinal modes[4] = {0, DFCS_HOT, DFCS_PUSHED, DFCS_INACTIVE};
        state |= modes[i % 4];
        if ((i >= 4 && i <= 7) || (i >= 12 && i <= 19))
            state |= DFCS_CHECKED;
        if (Flat)
            state |= DFCS_FLAT;
        TRect r(0, 0, w, h);
        DrawFrameControl(work.Canvas(), r, DFC_BUTTON, state);
        list->AddMasked(&work, clRed);
    }
    // The button images are copied from the 16-pixel source, centred. Example: a 20-pixel cell
    // uses an offset of 2.
    for (int i = 21; i <= 24; ++i) {
        refill();
        ButtonSource->Draw(work.Canvas(), (w - 16) / 2, (h - 16) / 2, i);
        list->AddMasked(&work, clRed);
    }
}

void DeferSystemCheckImages(TCustomImageList* List, bool Flat, TCustomImageList* ButtonSource)
{
    List->SetDeferredImages([Flat, ButtonSource](TCustomImageList* l) { FillSystemCheckImages(l, Flat, ButtonSource); });
}

std::unique_ptr<TCustomImageList> BuildSystemCheckImages(bool Flat, TCustomImageList* ButtonSource)
{
    // Sized from the system's menu check mark metrics, so these images follow the system size.
    auto list = std::make_unique<TImageList>(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
    list->SetBkColor(clWhite);
    DeferSystemCheckImages(list.get(), Flat, ButtonSource);
    return list;
}

void ReleaseSharedResources()
{
    // The count is not reset here, so the lists are not built again later.
    if (SharedResourcesCount.load() == 0 || Shared == nullptr)
        return;
    delete Shared;
    // After this, Prepared() is false and CheckImageList returns nullptr.
    Shared = nullptr;
}

} // namespace

namespace NodeTreesShared {

void PrepareSharedResources()
{
    // Fast path once the lists have been built.
    if (SharedResourcesCount.load() > 0)
        return;
    // Only the call that moves the count from 0 to 1 goes on to build the lists.
    if (SharedResourcesCount.fetch_add(1) + 1 != 1)
        return;
    ImageLoadingLock.Enter();
    struct Leave {
        ~Leave() { ImageLoadingLock.Leave(); }
    } leave;
    Shared = new TSharedResources;
    Shared->Lists[ckLightCheck] = MakeStripList(slLightCheck);
    Shared->Lists[ckDarkCheck] = MakeStripList(slDarkCheck);
    Shared->Lists[ckLightTick] = MakeStripList(slLightTick);
    Shared->Lists[ckDarkTick] = MakeStripList(slDarkTick);
    Shared->Lists[ckFlat] = MakeStripList(slFlat);
    Shared->Lists[ckXP] = MakeStripList(slXP);
    Shared->Utility = MakeUtilityList();
    // The system lists come after the dark and flat strips, because their button images are drawn
    // from those strips.
    Shared->Lists[ckSystemDefault] = BuildSystemCheckImages(false, Shared->Lists[ckDarkCheck].get());
    Shared->Lists[ckSystemFlat] = BuildSystemCheckImages(true, Shared->Lists[ckFlat].get());
    RegisterNodeTreeStyleHooks();
    // The lists live until the application object goes.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QObject::destroyed, [] { ReleaseSharedResources(); });
}

bool Prepared()
{
    return Shared != nullptr;
}

TCustomImageList* CheckImageList(TCheckImageKind Kind)
{
    // ckCustom has no shared list, and the tree falls back to its custom images.
    if (Shared == nullptr || Kind == ckCustom)
        return nullptr;
    return Shared->Lists[Kind].get();
}

TCustomImageList* UtilityImages()
{
    return Shared ? Shared->Utility.get() : nullptr;
}

void ReloadColourMappedImages()
{
    if (Shared == nullptr)
        return;
    ImageLoadingLock.Enter();
    struct Leave {
        ~Leave() { ImageLoadingLock.Leave(); }
    } leave;
    // Only the deferred fills are re-armed. The images are redrawn the next time a tree needs
    // them.
    DeferStripImages(Shared->Lists[ckLightCheck].get(), slLightCheck);
    DeferStripImages(Shared->Lists[ckDarkCheck].get(), slDarkCheck);
    DeferStripImages(Shared->Lists[ckLightTick].get(), slLightTick);
    DeferStripImages(Shared->Lists[ckDarkTick].get(), slDarkTick);
    DeferStripImages(Shared->Lists[ckFlat].get(), slFlat);
    Shared->Utility->SetDeferredImages(FillUtilityList);
    // The system's check images are drawn from the strips reloaded above.
    DeferSystemCheckImages(Shared->Lists[ckSystemDefault].get(), false, Shared->Lists[ckDarkCheck].get());
    DeferSystemCheckImages(Shared->Lists[ckSystemFlat].get(), true, Shared->Lists[ckFlat].get());
}

} // namespace NodeTreesShared

// ---------------------------------------------------------------- construction

TBaseNodeTree::TBaseNodeTree(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Must run before FCheckImages is taken from the shared lists below.
    NodeTreesShared::PrepareSharedResources();
    FControlStyle = (FControlStyle & ~Cardinal(csSetCaption)) | csCaptureMouse | csOpaque | csReplicatable;
    // Only the size is defaulted, to 200 by 100. The position is kept.
    SetBounds(Left(), Top(), 200, 100);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    FScrollBarOptions = std::make_unique<TScrollBarOptions>(this);
    FPlusBM = std::make_unique<TBitmap>();
    FHotPlusBM = std::make_unique<TBitmap>();
    FMinusBM = std::make_unique<TBitmap>();
    FHotMinusBM = std::make_unique<TBitmap>();
    FSelectedHotPlusBM = std::make_unique<TBitmap>();
    FSelectedHotMinusBM = std::make_unique<TBitmap>();
    // Inside the constructor, this virtual call and GetOptionsClass below resolve to
    // TBaseNodeTree's own versions, as C++ requires. ReplaceOptions can swap in a derived class's
    // option set later.
    FHeader.reset(GetHeaderClass());
    FCheckImages = NodeTreesShared::CheckImageList(ckSystemDefault);
    FImageChangeLink = std::make_unique<TChangeLink>();
    FStateChangeLink = std::make_unique<TChangeLink>();
    FCustomCheckChangeLink = std::make_unique<TChangeLink>();
    // All three links repaint the tree when their list changes.
    for (TChangeLink* link : {FImageChangeLink.get(), FStateChangeLink.get(), FCustomCheckChangeLink.get()})
        link->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
    FBackground = std::make_unique<TPicture>();
    FColors = std::make_unique<TNtColors>(this);
    FClipboardFormats = std::make_unique<TClipboardFormats>(this);
    FDragImage = std::make_unique<TNtDragImage>(this);
    FDragImage->SetFade(true);
    FDragImage->SetTransparency(200);
    FSingletonNodeArray.resize(1);
    FOptions.reset(GetOptionsClass());
    FDottedBrush = std::make_unique<TLineBrush>();
    FRowBuffer = std::make_unique<TRowBuffer>();
    InitRootNode();
    BuildPaintResources(true, true);
    // Trees in design mode take no worker-thread reference. The destructor mirrors this check.
    if (!HasState(csDesigning))
        NodeTreesWorker::AddThreadReference(this);
}

TBaseNodeTree::~TBaseNodeTree()
{
    // Stops ImageListChange from repainting while the tree is being torn down.
    FDestroying = true;
    FLive.reset();
    Destroying();
    DisconnectAccessible();
    // The drag manager is shared and may outlive the tree, so it is told its owner is gone.
    if (auto manager = std::dynamic_pointer_cast<TNtDragManager>(FDragManager))
        manager->OwnerGone();
    DetachDataObjects();
    StopCacheValidation();
    // Read-only is lifted before the nodes are cleared, as Loaded also does around rebuilding
    // nodes.
    FOptions->FMiscOptions &= ~toReadOnly;
    if (!HasState(csDesigning))
        NodeTreesWorker::ReleaseThreadReference(this);
    EndWheelPanning();
    Clear();
    // Each list is unlinked so it never calls back into the freed tree.
    if (FImages)
        FImages->UnRegisterChanges(FImageChangeLink.get());
    if (FStateImages)
        FStateImages->UnRegisterChanges(FStateChangeLink.get());
    if (FCustomCheckImages)
        FCustomCheckImages->UnRegisterChanges(FCustomCheckChangeLink.get());
    FRowBuffer->Release();
    if (HandleAllocated())
        DestroyHandle();
    if (FRoot)
        ForgetIndexRepair(FRoot);
    FRoot = nullptr;  // its block goes with the node pool
}

void TBaseNodeTree::AfterConstruction()
{
    TCustomControl::AfterConstruction();
    // A root is made only if none exists yet.
    if (FRoot == nullptr)
        InitRootNode();
}

TCustomNodeTreeOptions* TBaseNodeTree::GetOptionsClass()
{
    return new TCustomNodeTreeOptions(this);
}

void TBaseNodeTree::ReplaceOptions()
{
    // The option sets are copied field by field, not through setters, so the swap triggers no
    // repaints or selection changes.
    std::unique_ptr<TCustomNodeTreeOptions> fresh(GetOptionsClass());
    fresh->FPaintOptions = FOptions->FPaintOptions;
    fresh->FAnimationOptions = FOptions->FAnimationOptions;
    fresh->FAutoOptions = FOptions->FAutoOptions;
    fresh->FSelectionOptions = FOptions->FSelectionOptions;
    fresh->FMiscOptions = FOptions->FMiscOptions;
    fresh->FExportMode = FOptions->FExportMode;
    FOptions = std::move(fresh);
    ForgetHeldAppend();
}

TNtHeader* TBaseNodeTree::GetHeaderClass()
{
    return new TNtHeader(this);
}

TCustomImageList* TBaseNodeTree::GetCheckImageListFor(TCheckImageKind Kind)
{
    return NodeTreesShared::CheckImageList(Kind);
}

TBaseNodeTree* TBaseNodeTree::TreeFromNode(PDataNode Node)
{
    // Walks up the parents to the root, which is the only node whose NextSibling points to itself,
    // then asks the node pool for the tree that owns that root.
    if (Node == nullptr)
        throw EAssertionFailed(QStringLiteral("Node must not be nil."), "NodeTrees", __LINE__);
    while (Node->NextSibling != Node)
        Node = Node->Parent;
    return static_cast<TBaseNodeTree*>(TNodePool::OwnerOfRoot(Node));
}

bool TBaseNodeTree::IsMainThread() const
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object, every thread counts as the main one.
    return app == nullptr || QThread::currentThread() == app->thread();
}

bool TBaseNodeTree::ReadOnly() const
{
    return (FOptions->FMiscOptions & toReadOnly) != 0;
}

void TBaseNodeTree::ImageListChange(TObject*)
{
    if (!FDestroying)
        Invalidate();
}

void TBaseNodeTree::SetTreeOptions(const TCustomNodeTreeOptions* Value)
{
    FOptions->Assign(Value);
}

void TBaseNodeTree::SetColors(const TNtColors* Value)
{
    FColors->Assign(Value);
}

void TBaseNodeTree::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    // The same link is moved from the old list to the new one, so only the current list repaints
    // the tree.
    if (FImages)
        FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages = Value;
    if (FImages)
        FImages->RegisterChanges(FImageChangeLink.get());
    if (!HasState(csLoading))
        Invalidate();
}

void TBaseNodeTree::SetStateImages(TCustomImageList* Value)
{
    if (Value == FStateImages)
        return;
    if (FStateImages)
        FStateImages->UnRegisterChanges(FStateChangeLink.get());
    FStateImages = Value;
    if (FStateImages)
        FStateImages->RegisterChanges(FStateChangeLink.get());
    // Unlike SetImages, this repaints only when a window exists.
    if (HandleAllocated() && !HasState(csLoading))
        Invalidate();
}

void TBaseNodeTree::SetBorderStyle(TBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    LayoutWindow();
    UpdateScrollBars(true);
}

void TBaseNodeTree::SetBiDiMode(TBiDiMode Value)
{
    if (Value == FBiDiMode)
        return;
    FBiDiMode = Value;
    // Example: right-to-left with FRangeX 500, FOffsetX -100 and a client width of 300 gives 500 -
    // 100 - 300 = 100. Left-to-right gives 100 too. A negative result is clamped to 0.
    const Integer eff = UseRightToLeftReading() ? Integer(FRangeX) + FOffsetX - ClientWidth() : -FOffsetX;
    FEffectiveOffsetX = std::max(eff, 0);
    // The vertical bar changes sides.
    LayoutWindow();
    Invalidate();
}

void TBaseNodeTree::Assign(const TPersistent* Source)
{
    auto* src = dynamic_cast<const TBaseNodeTree*>(Source);
    // A source that is not a tree, or a read-only target, is handled by the base class.
    if (src == nullptr || ReadOnly()) {
        TCustomControl::Assign(Source);
        return;
    }
    SetAlign(src->Align());
    SetAnchors(src->Anchors());
    FAutoScrollDelay = src->FAutoScrollDelay;
    FAutoScrollInterval = src->FAutoScrollInterval;
    SetBorderStyle(src->FBorderStyle);
    FChangeDelay = src->FChangeDelay;
    SetCheckImageKind(src->FCheckImageKind);
    SetColor(src->Color());
    FColors->Assign(src->FColors.get());
    SetDefaultNodeHeight(src->FDefaultNodeHeight);
    SetEnabled(src->Enabled());
    SetFont(src->Font());
    SetImages(src->FImages);
    SetIndent(src->FIndent);
    SetMargin(src->FMargin);
    SetNodeAlignment(src->FNodeAlignment);
    // The node data size and options are applied before the root count, so the new root nodes are
    // built with them.
    SetNodeDataSize(src->FNodeDataSize);
    FOptions->Assign(src->FOptions.get());
    SetRootNodeCount(src->RootNodeCount());
    FScrollBarOptions->Assign(src->FScrollBarOptions.get());
    SetShowHint(src->ShowHint());
    SetStateImages(src->FStateImages);
    SetTabStop(src->TabStop());
    SetVisible(src->Visible());
    SetSelectionCurveRadius(src->FSelectionCurveRadius);
    FSelectionBlendFactor = src->FSelectionBlendFactor;
    SetEmptyListMessage(src->FEmptyListMessage);
}

void TBaseNodeTree::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
}

// A root count read from a form file becomes real nodes.
void TBaseNodeTree::Loaded()
{
    TCustomControl::Loaded();
    // The header's part, as if updating: columns and sizes come into force.
    ++FUpdateCount;
    FHeader->ValidateMainColumn();
    FHeader->Columns()->RebuildPositionIndex();
    if (FOptions->FAutoOptions & toAutoBidiColumnOrdering)
        FHeader->Columns()->ResetPositionOrder(UseRightToLeftAlignment());
    if (FHeader->States() & hsNeedScaling)
        FHeader->ApplyFixedAreaConstraints();
    else
        FHeader->UpdateHeaderFrame();
    if (FHeader->Options() & hoAutoResize)
        FHeader->Columns()->FitAutoSizeColumn(NoColumn, true);
    LowerUpdateCount();
    // FRoot->ChildCount holds only the number read from the form. It is zeroed so SetChildCount
    // builds that many nodes from none, with read-only lifted during the rebuild and restored
    // after it.
    if (HasTreeState(tsNeedRootCountUpdate) && FRoot->ChildCount > 0) {
        DoStateChange(0, tsNeedRootCountUpdate);
        const bool readOnly = ReadOnly();
        FOptions->FMiscOptions &= ~toReadOnly;
        ForgetHeldAppend();
        const Cardinal count = FRoot->ChildCount;
        FRoot->ChildCount = 0;
        BeginUpdate();
        SetChildCount(FRoot, count);
        EndUpdate();
        if (readOnly)
            FOptions->FMiscOptions |= toReadOnly;
        ForgetHeldAppend();
    }
}

void TBaseNodeTree::DoEnter()
{
    TCustomControl::DoEnter();
    EnsureNodeSelected();
}

// Only a timer that runs is stopped: pending reports stop theirs often.
void TBaseNodeTree::KillTreeTimer(UINT_PTR Id)
{
    // Each timer Id owns one bit of FRunningTimers, so Ids must stay below 32. Example: Id 3 is
    // bit 8.
    const Cardinal bit = 1u << Id;
    if (!(FRunningTimers & bit))
        return;
    FRunningTimers &= ~bit;
    if (HandleAllocated())
        KillTimer(Handle(), Id);
}

void TBaseNodeTree::SetTreeTimer(UINT_PTR Id, Cardinal Interval)
{
    ForgetHeldAppend();
    // The bit is set only when the system accepted the timer.
    if (HandleAllocated() && SetTimer(Handle(), Id, Interval) != 0)
        FRunningTimers |= 1u << Id;
}

TNtAnimationPace::TNtAnimationPace(Cardinal ASteps, Cardinal Duration)
    : Steps(ASteps), RemainingTime(Integer(Duration))
{
    // At least one step per millisecond. Example: 200 steps over 100 ms give StepSize 2 and
    // NumberOfSteps 100.
    StepSize = Duration == 0 ? 1 : Integer(std::lround(std::max(double(Steps) / double(Duration), 1.0)));
    NumberOfSteps = Integer(Steps) / StepSize;
}

void TNtAnimationPace::StepTook(Integer Elapsed)
{
    // A step that overran all the remaining time ends the animation.
    if (Elapsed > RemainingTime) {
        RemainingTime = 0;
        NumberOfSteps = 0;
    } else {
        RemainingTime -= Elapsed;
        --NumberOfSteps;
    }
    // The step size grows until every remaining step has at least 1 ms. Example: after a 5 ms step
    // with 200 steps over 100 ms, 95 ms remain for 99 steps, so StepSize becomes 3, NumberOfSteps
    // becomes 95 / 3 = 31, and Step becomes 200 - 31 = 169.
    while (NumberOfSteps > 0 && RemainingTime / NumberOfSteps < 1) {
        ++StepSize;
        NumberOfSteps = RemainingTime / StepSize;
    }
    Step = Integer(Steps) - NumberOfSteps;
}

// Calls Callback about Steps times spread over Duration milliseconds; the
// last call is (0, 0).
bool TBaseNodeTree::Animate(Cardinal Steps, Cardinal Duration, const TNtAnimationCallback& Callback, void* Data)
{
    // Animations never nest, and a zero duration does nothing and returns false.
    if (HasTreeState(tsInAnimation) || Duration == 0)
        return false;
    DoStateChange(tsInAnimation);
    struct Leave {
        TBaseNodeTree* T;
        // Clears both states even when Callback throws.
        ~Leave() { T->DoStateChange(0, tsCancelHintAnimation | tsInAnimation); }
    } leave{this};
    QElapsedTimer clock;
    clock.start();
    TNtAnimationPace pace(Steps, Duration);
    const auto terminating = [] { return Application != nullptr && Application->Terminated(); };
    // Stops when the pace runs out, when the application is terminating, or when Callback returns
    // false.
    while (pace.Running() && !terminating()) {
        const qint64 start = clock.elapsed();
        const qint64 next = start + pace.Interval();
        if (!Callback(pace.Step, pace.StepSize, Data))
            break;
        // Spins until this step's interval has passed.
        while (clock.elapsed() < next) {
        }
        pace.StepTook(Integer(clock.elapsed() - start));
    }
    // The closing (0, 0) call is skipped when the application is terminating.
    if (!terminating())
        Callback(0, 0, Data);
    return true;
}

// ---------------------------------------------------------------- options

TCustomNodeTreeOptions::TCustomNodeTreeOptions(TBaseNodeTree* AOwner) : FOwner(AOwner) {}

void TCustomNodeTreeOptions::Assign(const TPersistent* Source)
{
    if (auto* src = dynamic_cast<const TCustomNodeTreeOptions*>(Source)) {
        // Goes through the source's virtual AssignTo, so derived option sets also copy their own
        // fields.
        src->AssignTo(this);
        return;
    }
    TPersistent::Assign(Source);
}

void TCustomNodeTreeOptions::AssignTo(TCustomNodeTreeOptions* Dest) const
{
    // The setters are used, so each change takes effect on Dest's owner.
    Dest->SetPaintOptions(FPaintOptions);
    Dest->SetAnimationOptions(FAnimationOptions);
    Dest->SetAutoOptions(FAutoOptions);
    Dest->SetSelectionOptions(FSelectionOptions);
    Dest->SetMiscOptions(FMiscOptions);
}

void TCustomNodeTreeOptions::SetAutoOptions(TNtAutoOptions Value)
{
    if (Value == FAutoOptions)
        return;
    const TNtAutoOptions changed = Value ^ FAutoOptions;
    FAutoOptions = Value;
    // Of the auto options, only toAutoSpanColumns changes how rows look, so only it repaints.
    if ((changed & toAutoSpanColumns) && !FOwner->HasState(csLoading) && FOwner->HandleAllocated())
        FOwner->Invalidate();
}

void TCustomNodeTreeOptions::SetSelectionOptions(TNtSelectionOptions Value)
{
    if (Value == FSelectionOptions)
        return;
    const TNtSelectionOptions toBeSet = Value & ~FSelectionOptions;
    const TNtSelectionOptions toBeCleared = FSelectionOptions & ~Value;
    FSelectionOptions = Value;
    FOwner->ForgetHeldAppend();
    // Turning multi-select on or off, or adding a level or sibling constraint, clears the current
    // selection.
    if (((toBeSet | toBeCleared) & toMultiSelect) || (toBeSet & (toLevelSelectConstraint | toSiblingSelectConstraint)))
        FOwner->ClearSelection();
    if ((toBeCleared & toExtendedFocus) && FOwner->FFocusedColumn > 0 && FOwner->HandleAllocated()) {
        FOwner->FFocusedColumn = FOwner->FHeader->MainColumn();
        FOwner->Invalidate();
    }
    // Without extended focus, the focus is always kept on the main column.
    if (!(Value & toExtendedFocus))
        FOwner->FFocusedColumn = FOwner->FHeader->MainColumn();
}

void TCustomNodeTreeOptions::SetMiscOptions(TNtMiscOptions Value)
{
    if (Value == FMiscOptions)
        return;
    const TNtMiscOptions toBeSet = Value & ~FMiscOptions;
    const TNtMiscOptions changed = Value ^ FMiscOptions;
    // The worker reads the options as it walks the rows: it stops first.
    FOwner->StopCacheValidation();
    FMiscOptions = Value;
    FOwner->ForgetHeldAppend();
    if (FOwner->HasState(csLoading) || !FOwner->HandleAllocated())
        return;
    if (changed & toCheckSupport)
        FOwner->Invalidate();
    if (FOwner->HasState(csDesigning))
        return;
    if (changed & toFullRepaintOnResize)
        FOwner->RecreateWnd();
    if (changed & toAcceptOLEDrop)
        FOwner->UpdateDropTargetRegistration();
    // Turning on variable node height reinitializes the nodes inside an update. The catch balances
    // EndUpdate before rethrowing.
    if (toBeSet & toVariableNodeHeight) {
        FOwner->BeginUpdate();
        try {
            FOwner->ReinitNode(nullptr, true);
        } catch (...) {
            FOwner->EndUpdate();
            throw;
        }
        FOwner->EndUpdate();
    }
}

void TCustomNodeTreeOptions::SetPaintOptions(TNtPaintOptions Value)
{
    if (Value == FPaintOptions)
        return;
    TNtPaintOptions toBeSet = Value & ~FPaintOptions;
    const TNtPaintOptions toBeCleared = FPaintOptions & ~Value;
    // The worker reads the options as it walks the rows: it stops first.
    FOwner->StopCacheValidation();
    FPaintOptions = Value;
    // A fixed indent always brings toShowRoot with it.
    if (toBeSet & toFixedIndent) {
        FPaintOptions |= toShowRoot;
        toBeSet |= toShowRoot;
    }
    TBaseNodeTree* t = FOwner;
    const bool hasWindow = t->HandleAllocated();
    // Toggling whether filtered nodes show moves each filtered node in or out of the visible count
    // and total height. Example: showing a filtered node 18 pixels high adds 18 to the heights up
    // its branch.
    if (!t->HasState(csLoading) && ((toBeSet | toBeCleared) & toShowFilteredNodes)) {
        if (hasWindow)
            t->BeginUpdate();
        t->StopCacheValidation();
        for (PDataNode n = t->GetFirstNoInit(); n; n = t->GetNextNoInit(n)) {
            if (!(n->States & vsFiltered))
                continue;
            const bool showing = (toBeSet & toShowFilteredNodes) != 0;
            if (t->FullyVisible(n)) {
                if (showing)
                    ++t->FVisibleCount;
                else
                    --t->FVisibleCount;
            }
            t->PropagateTotalHeight(n, showing ? Integer(n->NodeHeight) : -Integer(n->NodeHeight), true);
        }
        if (hasWindow)
            t->EndUpdate();
    }
    if (!hasWindow || t->HasState(csLoading))
        return;
    // Theme changes rebuild the paint resources.
    if ((toBeSet | toBeCleared) & (toThemeAware | toUseExplorerTheme))
        t->BuildPaintResources(true, false);
    // Placing children above parents changes every row position, so the position cache is rebuilt
    // when not updating.
    if ((toBeSet | toBeCleared) & toChildrenAbove) {
        t->InvalidatePositionCache();
        if (t->FUpdateCount == 0)
            t->RequestCacheValidation();
    }
    t->Invalidate();
}

void TCustomStringTreeOptions::SetStringOptions(TNtStringOptions Value)
{
    if (Value == FStringOptions)
        return;
    FStringOptions = Value;
    if (!Owner()->HasState(csLoading) && Owner()->HandleAllocated())
        Owner()->Invalidate();
}

void TCustomStringTreeOptions::AssignTo(TCustomNodeTreeOptions* Dest) const
{
    // String options are copied only to a string option set, and the base fields are copied after
    // them.
    if (auto* d = dynamic_cast<TCustomStringTreeOptions*>(Dest))
        d->SetStringOptions(FStringOptions);
    TCustomNodeTreeOptions::AssignTo(Dest);
}

// ---------------------------------------------------------------- colours

TNtColors::TNtColors(TBaseNodeTree* AOwner) : FOwner(AOwner)
{
    // Each entry defaults to a system colour, so the tree follows the system scheme until it is
    // set.
    FColors[DisabledColor] = clBtnShadow;
    FColors[DropMarkColor] = clHighlight;
    FColors[DropTargetColor] = clHighlight;
    FColors[FocusedSelectionColor] = clHighlight;
    FColors[GridLineColor] = clBtnFace;
    FColors[TreeLineColor] = clBtnShadow;
    FColors[UnfocusedSelectionColor] = clBtnFace;
    FColors[BorderColor] = clBtnFace;
    FColors[HotColor] = clWindowText;
    FColors[FocusedSelectionBorderColor] = clHighlight;
    FColors[UnfocusedSelectionBorderColor] = clBtnFace;
    FColors[DropTargetBorderColor] = clHighlight;
    FColors[SelectionRectangleBlendColor] = clHighlight;
    FColors[SelectionRectangleBorderColor] = clHighlight;
    FColors[HeaderHotColor] = clBtnShadow;
    FColors[SelectionTextColor] = clHighlightText;
    FColors[UnfocusedColor] = clBtnFace;
}

void TNtColors::Assign(const TPersistent* Source)
{
    auto* src = dynamic_cast<const TNtColors*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // The whole array is copied in one step, with one repaint when not updating.
    std::copy(std::begin(src->FColors), std::end(src->FColors), std::begin(FColors));
    if (FOwner->UpdateCount() == 0)
        FOwner->Invalidate();
}

void TNtColors::SetColor(Index i, TColor Value)
{
    if (FColors[i] == Value)
        return;
    FColors[i] = Value;
    if (FOwner->HasState(csLoading) || !FOwner->HandleAllocated())
        return;
    // The tree line colour is also baked into the paint resources, which must be rebuilt.
    if (i == TreeLineColor)
        FOwner->BuildPaintResources(true, false);
    FOwner->Invalidate();
}

TColor TNtColors::TreeBackgroundColor() const
{
    // Not stored in FColors: these follow the control's own colour and font.
    return FOwner->Color();
}

TColor TNtColors::TreeFontColor() const
{
    return FOwner->Font()->Color();
}

// ---------------------------------------------------------------- scroll bar options

void TScrollBarOptions::Assign(const TPersistent* Source)
{
    auto* src = dynamic_cast<const TScrollBarOptions*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // The setters update the bars. The increments and style are copied as plain values.
    SetAlwaysVisible(src->FAlwaysVisible);
    FIncrementX = src->FIncrementX;
    SetScrollBars(src->FScrollBars);
    FScrollBarStyle = src->FScrollBarStyle;
    FIncrementY = src->FIncrementY;
}

void TScrollBarOptions::SetAlwaysVisible(bool Value)
{
    if (Value == FAlwaysVisible)
        return;
    FAlwaysVisible = Value;
    // The bars are updated only when a window exists and the tree is not loading.
    if (!FOwner->HasState(csLoading) && FOwner->HandleAllocated())
        FOwner->UpdateScrollBars(true);
}

void TScrollBarOptions::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    if (!FOwner->HasState(csLoading) && FOwner->HandleAllocated())
        FOwner->UpdateScrollBars(true);
}

// ---------------------------------------------------------------- draw tree

TCustomNodeTreeOptions* TNodeDrawTree::GetOptionsClass()
{
    // Draw trees use the full TNodeTreeOptions set.
    return new TNodeTreeOptions(this);
}

Integer TCustomNodeDrawTree::GetNodeWidth(PDataNode Node, TColumnIndex Column, TCanvas* Canvas)
{
    // Defaults to the text margin on both sides, for example 2 × 4 = 8, and OnGetNodeWidth may
    // replace it. Without a given canvas, the tree's own canvas is used.
    Integer width = 2 * FTextMargin;
    if (OnGetNodeWidth)
        OnGetNodeWidth(this, Canvas ? Canvas : this->Canvas(), Node, Column, width);
    return width;
}

TPoint TCustomNodeDrawTree::DoGetCellContentMargin(PDataNode Node, TColumnIndex Column, TNtCellContentMarginType CellContentMarginType,
                                                   TCanvas* Canvas)
{
    // Without a handler the margin is (0, 0).
    TPoint margin(0, 0);
    if (OnGetCellContentMargin)
        OnGetCellContentMargin(this, Canvas ? Canvas : this->Canvas(), Node, Column, CellContentMarginType, margin);
    return margin;
}

void TCustomNodeDrawTree::PaintNodeContent(TNtPaintInfo& PaintInfo)
{
    // Draw trees paint no content of their own. Without OnDrawNode the cell stays empty.
    if (OnDrawNode)
        OnDrawNode(this, PaintInfo);
}
