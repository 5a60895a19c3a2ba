// The header's columns: each column's properties and their side effects,
// the display order (the position map), navigation and geometry queries,
// assignment, comparison and the columns block of the header stream.

#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "platform/Bitmap.h"
#include "platform/Streams.h"
#include "treeview/NodeTreesPrivate.h"
#include "treeview/header/NodeTreeHeader.h"
#include "treeview/header/NodeTreeHeaderStream.h"

namespace {
using nodetreeheader::ReadInt;
using nodetreeheader::ReadOrdinal;
using nodetreeheader::ReadPixels;
using nodetreeheader::WriteInt;

QString ReadUtf16(TStream* Stream)
{
    // Reads a unit count and then that many little-endian UTF-16 code units, two bytes each.
    // Example: count 2 followed by bytes 41 00 42 00 reads "AB".
    const Integer n = nodetreeheader::ReadLength(Stream, 2);
    QByteArray bytes(qsizetype(n) * 2, Qt::Uninitialized);
    if (n > 0)
        Stream->ReadBuffer(bytes.data(), bytes.size());
    QString s(n, Qt::Uninitialized);
    for (Integer i = 0; i < n; ++i)
        s[i] = QChar(char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)));
    return s;
}

// Writes the unit count and then each unit low byte first, which is the layout ReadUtf16 expects.
// An empty string writes only the count.
void WriteUtf16(TStream* Stream, const QString& S)
{
    WriteInt(Stream, Integer(S.size()));
    QByteArray bytes(S.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char16_t c = S[i].unicode();
        bytes[2 * i] = char(c & 0xFF);
        bytes[2 * i + 1] = char(c >> 8);
    }
    if (!bytes.isEmpty())
        Stream->WriteBuffer(bytes);
}

bool VisibleFixed(const TNodeTreeColumn* c)
{
    // A column counts as fixed for layout only while it is also visible.
    return (c->Options() & (coVisible | coFixed)) == (coVisible | coFixed);
}
} // namespace

// ---------------------------------------------------------------- one column

TNodeTreeColumn::TNodeTreeColumn(TCollection* Collection) : TCollectionItem(Collection)
{
    // Only a column created inside a columns collection takes that collection's default width, and
    // a position of Count()-1, never below 0.
    if (auto* owner = dynamic_cast<TNodeTreeColumns*>(Collection)) {
        FWidth = owner->FDefaultWidth;
        FLastWidth = owner->FDefaultWidth;
        FPosition = TColumnPosition(std::max(owner->Count() - 1, 0));
        // The colour and reading order follow the tree.
        if (TBaseNodeTree* tree = owner->FHeader->Treeview()) {
            FBiDiMode = tree->BiDiMode();
            FColor = tree->Color();
        }
    }
}

TNodeTreeColumn::~TNodeTreeColumn()
{
    TNodeTreeColumns* owner = Owner();
    // While the collection clears or is destroyed, FClearing is set and the per-column bookkeeping
    // is skipped. Clear resets the tracked indexes itself.
    if (owner == nullptr || owner->FClearing)
        return;
    // FRemoved counts deletions, so code that runs handlers (GetMaxColumnWidth) can see that a
    // column vanished.
    ++owner->FRemoved;
    TNtHeader* header = owner->FHeader;
    TBaseNodeTree* tree = header->Treeview();
    const TColumnIndex index = Index();
    if (!tree->FDestroying)
        tree->CancelEditNode();
    // A drag of a header cell ends: the indexes it holds would name the
    // columns that take their places.
    if ((header->FStates & (hsDragging | hsDragPending)) && !tree->FDestroying) {
        if (header->FStates & hsDragging)
            header->EndColumnDrag();
        header->FStates &= ~(hsDragging | hsDragPending);
        owner->FDropTarget = NoColumn;
        owner->FDownIndex = NoColumn;
        header->Invalidate();
    }
    // In the position map and every tracked index, an index equal to the removed one becomes
    // NoColumn (the map loses that entry) and greater ones drop by one.
    owner->RemapPositions(index);
    owner->AdjustRemovedIndex(index, owner->FHoverIndex);
    owner->AdjustRemovedIndex(index, owner->FDownIndex);
    owner->AdjustRemovedIndex(index, owner->FTrackIndex);
    owner->AdjustRemovedIndex(index, owner->FClickIndex);
    owner->AdjustRemovedIndex(index, header->FAutoSizeIndex);
    owner->AdjustRemovedIndex(index, header->FSortColumn);
    // A removed main column passes the role to index 0 when Count() is above one, and otherwise to
    // NoColumn. A main column after the removed one shifts down one.
    if (header->FMainColumn == index)
        header->FMainColumn = owner->Count() > 1 ? 0 : NoColumn;
    else if (header->FMainColumn > index)
        --header->FMainColumn;
}

TNodeTreeColumns* TNodeTreeColumn::Owner() const
{
    return static_cast<TNodeTreeColumns*>(Collection());
}

TNtHeader* TNodeTreeColumn::Header() const
{
    return Owner() ? Owner()->FHeader : nullptr;
}

TBaseNodeTree* TNodeTreeColumn::Tree() const
{
    return Owner() ? Owner()->FHeader->Treeview() : nullptr;
}

bool TNodeTreeColumn::TreeLoading() const
{
    TBaseNodeTree* tree = Tree();
    return tree != nullptr && tree->HasState(csLoading);
}

QString TNodeTreeColumn::GetDisplayName() const
{
    // Any character above code 255 makes the name the generic "Column n" with the column's index.
    // Otherwise the text itself is the name.
    const QString text = GetText();
    for (QChar c : text)
        if (c.unicode() > 255)
            return QStringLiteral("Column %1").arg(Index());
    return text;
}

Integer TNodeTreeColumn::GetLeft() const
{
    TBaseNodeTree* tree = Tree();
    // Visible fixed columns do not scroll. Any other column is shifted by the tree's effective
    // horizontal offset. Example: FLeft 300 with offset 120 gives 180.
    if (VisibleFixed(this) || tree == nullptr)
        return FLeft;
    return FLeft - tree->FEffectiveOffsetX;
}

TRect TNodeTreeColumn::GetRect() const
{
    TBaseNodeTree* tree = Tree();
    // The header strip rectangle is narrowed to the column from the unscrolled FLeft. Without a
    // tree it starts from an empty rectangle.
    TRect r = tree ? tree->FHeaderRect : TRect();
    r.Left += FLeft;
    r.Right = r.Left + FWidth;
    return r;
}

void TNodeTreeColumn::GetColumnSpan(Integer& Left, Integer& Right) const
{
    // The span is unscrolled, from FLeft to FLeft plus the width.
    Left = FLeft;
    Right = FLeft + FWidth;
}

TAlignment TNodeTreeColumn::GetCaptionAlignment() const
{
    // The caption uses its own alignment only while coUseCaptionAlignment is set, and otherwise
    // the cell alignment.
    return (FOptions & coUseCaptionAlignment) ? FCaptionAlignment : FAlignment;
}

void TNodeTreeColumn::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Notify();
    if (TBaseNodeTree* tree = Tree())
        tree->Invalidate();
}

void TNodeTreeColumn::SetBiDiMode(TBiDiMode Value)
{
    if (Value == FBiDiMode)
        return;
    FBiDiMode = Value;
    // An explicit value drops coParentBidiMode, so the tree's reading order no longer overwrites
    // it.
    FOptions &= ~coParentBidiMode;
    Notify();
    if (TBaseNodeTree* tree = Tree())
        tree->Invalidate();
}

void TNodeTreeColumn::SetCaptionAlignment(TAlignment Value)
{
    // Setting any value turns on coUseCaptionAlignment, so an equal value is still stored when the
    // flag was off. Only the header cell repaints.
    if ((FOptions & coUseCaptionAlignment) && Value == FCaptionAlignment)
        return;
    FCaptionAlignment = Value;
    FOptions |= coUseCaptionAlignment;
    if (TNtHeader* h = Header())
        h->Invalidate(this);
}

void TNodeTreeColumn::SetCheckBox(bool Value)
{
    if (Value == FCheckBox)
        return;
    FCheckBox = Value;
    Notify();
}

void TNodeTreeColumn::SetCheckState(TCheckState Value)
{
    if (Value == FCheckState)
        return;
    FCheckState = Value;
    Notify();
}

void TNodeTreeColumn::SetCheckType(TCheckType Value)
{
    if (Value == FCheckType)
        return;
    FCheckType = Value;
    Notify();
}

void TNodeTreeColumn::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    // An explicit colour drops coParentColor, so the tree's colour no longer overwrites it.
    FOptions &= ~coParentColor;
    Notify();
    if (TBaseNodeTree* tree = Tree())
        tree->Invalidate();
}

void TNodeTreeColumn::SetImageIndex(Integer Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    Notify();
}

void TNodeTreeColumn::SetLayout(TNtHeaderColumnLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    Notify();
}

void TNodeTreeColumn::SetSpacing(Integer Value)
{
    if (Value == FSpacing)
        return;
    FSpacing = Value;
    Notify();
}

void TNodeTreeColumn::SetStyle(TNodeTreeColumnStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Notify();
}

void TNodeTreeColumn::SetMargin(Integer Value)
{
    // A negative margin is replaced by 4.
    if (Value < 0)
        Value = 4;
    if (Value == FMargin)
        return;
    FMargin = Value;
    Notify();
}

void TNodeTreeColumn::SetMaxWidth(Integer Value)
{
    // The maximum is never below the minimum. SetWidth then re-clamps the current width to the new
    // range.
    FMaxWidth = std::max(Value, FMinWidth);
    SetWidth(FWidth);
}

void TNodeTreeColumn::SetMinWidth(Integer Value)
{
    // The minimum is kept within 0 and the current maximum, and the width is re-clamped.
    if (Value < 0)
        Value = 0;
    FMinWidth = std::min(Value, FMaxWidth);
    SetWidth(FWidth);
}

void TNodeTreeColumn::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    // FCaptionText is cleared with every text change.
    FCaptionText.clear();
    Notify();
}

void TNodeTreeColumn::SetWidth(Integer Value)
{
    TNodeTreeColumns* owner = Owner();
    TNtHeader* header = owner ? owner->FHeader : nullptr;
    TBaseNodeTree* tree = header ? header->Treeview() : nullptr;
    // While the header scales, the value is taken without any limits.
    if (header && !(header->FStates & hsScaling)) {
        // A visible fixed column is also bounded by the fixed area. Limits for the whole fixed
        // area are shifted onto this column by adding its width and subtracting the fixed total f.
        if (VisibleFixed(this) && tree) {
            const Integer cw = tree->ClientWidth();
            const Integer f = owner->GetVisibleFixedWidth();
            Integer sumMax = 0, sumMin = 0;
            for (Integer i = 0; i < owner->Count(); ++i) {
                const TNodeTreeColumn* c = owner->Items(i);
                if (VisibleFixed(c)) {
                    sumMax += c->FMaxWidth;
                    sumMin += c->FMinWidth;
                }
            }
            const Integer minP = header->FFixedAreaConstraints->MinWidthPercent();
            const Integer maxP = header->FFixedAreaConstraints->MaxWidthPercent();
            // Example: sumMax 400, FWidth 100 and f 250 with no minimum percent gives upper = 400
            // + 100 - 250 = 250. The column can grow until the fixed columns reach their summed
            // maxima.
            Integer upper = ((minP > 0 && sumMax < cw * minP / 100) ? cw * minP / 100 : sumMax) + FWidth - f;
            upper = std::min(upper, FMaxWidth);
            Integer lower = ((maxP > 0 && cw * maxP / 100 < sumMin) ? cw * maxP / 100 : sumMin) + FWidth - f;
            lower = std::max(lower, FMinWidth);
            Value = std::max(Value, lower);
            if (Value >= upper)
                Value = upper;
            // A minimum percent keeps the fixed area at least that share of the client width, and
            // a maximum percent keeps it at most that share. Example: client 1000, maxP 30, f 250
            // and FWidth 100 cap the value at 300 + 100 - 250 = 150.
            if (minP > 0)
                Value = std::max(Value, cw * minP / 100 + FWidth - f);
            if (maxP > 0)
                Value = std::min(Value, cw * maxP / 100 + FWidth - f);
        } else {
            Value = std::min(std::max(Value, FMinWidth), FMaxWidth);
        }
    }
    if (Value == FWidth)
        return;
    // FLastWidth keeps the width from before this change, for RestoreLastWidth.
    FLastWidth = FWidth;
    // The bonus mark survives only while ResizeColumns applies its widths.
    if (!header || !(header->FStates & hsResizing))
        FBonusPixel = false;
    // Under hoAutoResize the auto-size column's value is not stored. FitAutoSizeColumn below works
    // out its width from the other columns.
    const bool isAutoSize = header && (header->FOptions & hoAutoResize) && Index() == header->FAutoSizeIndex;
    if (!isAutoSize) {
        FWidth = Value;
        if (owner)
            owner->RecomputeLayout(false);
    }
    // Outside loading and batch updates, the auto-size column is refitted and the tree reacts to
    // the change.
    if (owner && tree && !tree->HasState(csLoading) && owner->UpdateCount() == 0) {
        if (header->FOptions & hoAutoResize)
            owner->FitAutoSizeColumn(Index());
        tree->DoColumnResize(Index());
    }
}

void TNodeTreeColumn::SetOptions(TNtColumnOptions Value)
{
    if (Value == FOptions)
        return;
    // The changed bits each way. Example: old coVisible|coFixed and new coVisible gives removed =
    // coFixed and added = 0.
    const TNtColumnOptions added = Value & ~FOptions;
    const TNtColumnOptions removed = FOptions & ~Value;
    FOptions = Value;
    // Turning on a follow-parent flag pulls the tree's value at once. Turning on coAutoSpring
    // drops any carried fractional pixel.
    if (added & coParentBidiMode)
        ParentBiDiModeChanged();
    if (added & coParentColor)
        ParentColorChanged();
    if (added & coAutoSpring)
        FSpringRest = 0;
    TNtHeader* header = Header();
    // A change of coFixed on a visible column makes the header re-apply the fixed area
    // constraints.
    if (((added | removed) & coFixed) && (FOptions & coVisible) && header)
        header->ApplyFixedAreaConstraints();
    Notify();
    TBaseNodeTree* tree = Tree();
    // The tree repaints only for a visibility change or a newly followed colour, outside loading
    // and batch updates, with a window. A visibility change also refreshes the scroll bar.
    if (tree && !tree->HasState(csLoading) && (((added | removed) & coVisible) || (added & coParentColor)) && tree->UpdateCount() == 0 &&
        tree->HandleAllocated()) {
        tree->Invalidate();
        if ((added | removed) & coVisible)
            tree->UpdateHorizontalScrollBar(false);
    }
}

void TNodeTreeColumn::SetPosition(TColumnPosition Value)
{
    // While the tree loads, the value is only stored in the field and the position map is left
    // alone.
    if (TreeLoading()) {
        FPosition = Value;
        return;
    }
    TNodeTreeColumns* owner = Owner();
    if (owner == nullptr)
        return;
    // A position beyond the last is moved to the last.
    if (Integer(Value) >= owner->Count())
        Value = TColumnPosition(std::max(owner->Count() - 1, 0));
    if (Value == FPosition)
        return;
    // The map is sized to the column count before the column is moved in it.
    owner->SyncPositionArray();
    TBaseNodeTree* tree = Tree();
    tree->CancelEditNode();
    owner->MovePosition(this, Value);
    Notify();
    if (owner->UpdateCount() == 0 && tree->HandleAllocated()) {
        owner->FHeader->Invalidate(this);
        tree->Invalidate();
    }
    // The column joins the fixed or scrolling part it now borders on.
    const Integer n = ((FOptions & coFixed) && FPosition > 0) ? Integer(FPosition) - 1 : Integer(FPosition) + 1;
    if (n >= 0 && n < owner->Count()) {
        const TNodeTreeColumn* neighbour = owner->Items(owner->FPositionToIndex[size_t(n)]);
        if (neighbour->FOptions & coFixed)
            SetOptions(FOptions | coFixed);
        else
            SetOptions(FOptions & ~coFixed);
    }
}

void TNodeTreeColumn::ParentBiDiModeChanged()
{
    TBaseNodeTree* tree = Tree();
    if ((FOptions & coParentBidiMode) && tree && tree->BiDiMode() != FBiDiMode) {
        FBiDiMode = tree->BiDiMode();
        Notify();
    }
}

void TNodeTreeColumn::ParentColorChanged()
{
    TBaseNodeTree* tree = Tree();
    if ((FOptions & coParentColor) && tree && tree->Color() != FColor) {
        FColor = tree->Color();
        Notify();
    }
}

void TNodeTreeColumn::RestoreLastWidth()
{
    // The old width goes through AnimatedResize, so it is clamped to the current limits.
    if (TNodeTreeColumns* owner = Owner())
        owner->AnimatedResize(Index(), FLastWidth);
}

void TNodeTreeColumn::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TNodeTreeColumn*>(Source);
    if (src == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Options are emptied during the copy, so SetWidth clamps only to min/max. Any flag a setter
    // adds (SetCaptionAlignment) is dropped when the saved options come back. SetOptions then
    // applies the source options with their side effects.
    const TNtColumnOptions saved = FOptions;
    FOptions = 0;
    SetBiDiMode(src->FBiDiMode);
    SetImageIndex(src->FImageIndex);
    SetLayout(src->FLayout);
    SetMargin(src->FMargin);
    SetMaxWidth(src->FMaxWidth);
    SetMinWidth(src->FMinWidth);
    SetPosition(src->FPosition);
    SetSpacing(src->FSpacing);
    SetStyle(src->FStyle);
    SetText(src->GetText());
    FHint = src->FHint;
    SetWidth(src->FWidth);
    SetAlignment(src->FAlignment);
    SetCaptionAlignment(src->GetCaptionAlignment());
    SetColor(src->FColor);
    FTag = src->FTag;
    FOptions = saved;
    SetOptions(src->FOptions);
    Notify();
}

bool TNodeTreeColumn::Equals(const TNodeTreeColumn* Other) const
{
    // Every stored property is compared, position and width included. The caption alignment
    // compared is the effective one.
    return Other != nullptr && FBiDiMode == Other->FBiDiMode && FImageIndex == Other->FImageIndex && FLayout == Other->FLayout &&
           FMargin == Other->FMargin && FMaxWidth == Other->FMaxWidth && FMinWidth == Other->FMinWidth && FPosition == Other->FPosition &&
           FSpacing == Other->FSpacing && FStyle == Other->FStyle && GetText() == Other->GetText() && FHint == Other->FHint &&
           FWidth == Other->FWidth && FAlignment == Other->FAlignment && GetCaptionAlignment() == Other->GetCaptionAlignment() &&
           FColor == Other->FColor && FTag == Other->FTag && FOptions == Other->FOptions;
}

void TNodeTreeColumn::LoadFromStream(TStream* Stream, Integer Version)
{
    // Fields are read in the order SaveToStream writes them. Version decides which trailing fields
    // exist and how the option bits are read.
    SetText(ReadUtf16(Stream));
    FHint = ReadUtf16(Stream);
    SetWidth(ReadPixels(Stream));
    SetMinWidth(ReadPixels(Stream));
    SetMaxWidth(ReadPixels(Stream));
    SetStyle(ReadOrdinal(Stream, vsOwnerDraw));
    SetImageIndex(ReadInt(Stream));
    SetLayout(ReadOrdinal(Stream, blGlyphBottom));
    SetMargin(ReadPixels(Stream));
    SetSpacing(ReadPixels(Stream));
    SetBiDiMode(ReadOrdinal(Stream, bdRightToLeftReadingOnly));
    const Integer v = ReadInt(Stream);
    // Version 3 and later keep 16 option bits, and version 2 keeps 8. Example for older records:
    // 0x35 keeps its low nibble 5 and moves 3 up to 0x60, giving 0x65.
    if (Version >= 3)
        SetOptions(TNtColumnOptions(v & 0xFFFF));
    else if (Version == 2)
        SetOptions(TNtColumnOptions(v & 0xFF));
    else
        // Older records lack coParentColor: the bits above it move up one.
        SetOptions(TNtColumnOptions(((v & 0x0F) | ((v >> 4) << 5)) & 0xFF));
    // Tag and alignment exist from version 1 and colour from version 2. Caption alignment exists
    // from version 6, and only when the options just read carry coUseCaptionAlignment.
    if (Version > 0) {
        FTag = ReadInt(Stream);
        SetAlignment(ReadOrdinal(Stream, taCenter));
    }
    if (Version > 1)
        SetColor(TColor(ReadInt(Stream)));
    if (Version > 5 && (FOptions & coUseCaptionAlignment))
        SetCaptionAlignment(ReadOrdinal(Stream, taCenter));
}

void TNodeTreeColumn::SaveToStream(TStream* Stream) const
{
    WriteUtf16(Stream, GetText());
    WriteUtf16(Stream, FHint);
    // Every versioned field is written unconditionally: thirteen integers after the two strings.
    // Caption alignment follows only under the same flag test the reader uses.
    for (Integer v : {FWidth, FMinWidth, FMaxWidth, Integer(FStyle), FImageIndex, Integer(FLayout), FMargin, FSpacing, Integer(FBiDiMode),
                      Integer(FOptions), Integer(FTag), Integer(FAlignment), Integer(FColor)})
        WriteInt(Stream, v);
    if (FOptions & coUseCaptionAlignment)
        WriteInt(Stream, Integer(FCaptionAlignment));
}

// ---------------------------------------------------------------- the collection

TNodeTreeColumns::TNodeTreeColumns(TNtHeader* AOwner)
    : TCollection([](TCollection* c) { return new TNodeTreeColumn(c); }), FHeader(AOwner), FHeaderBitmap(std::make_unique<TBitmap>())
{
}

TNodeTreeColumns::~TNodeTreeColumns()
{
    delete FColumnPopupMenu;
    FColumnPopupMenu = nullptr;
    // Any column destroyed after this point skips its bookkeeping in the column destructor.
    FClearing = true;
}

void TNodeTreeColumns::Clear()
{
    // One increment of FRemoved stands for the whole clear. FClearing makes each column's
    // destructor skip its index updates, and the tracked indexes are reset here instead.
    ++FRemoved;
    FClearing = true;
    TBaseNodeTree* tree = FHeader->Treeview();
    if (!tree->FDestroying)
        tree->CancelEditNode();
    FHoverIndex = FDownIndex = FTrackIndex = FClickIndex = NoColumn;
    FCheckBoxHit = false;
    // The auto-size, main and sort indexes are kept while the header loads.
    if (!(FHeader->FStates & hsLoading)) {
        FHeader->FAutoSizeIndex = NoColumn;
        FHeader->FMainColumn = NoColumn;
        FHeader->FSortColumn = NoColumn;
    }
    if (!tree->HasState(csLoading))
        tree->FFocusedColumn = NoColumn;
    // FClearing is reset whether or not the base clear throws.
    try {
        TCollection::Clear();
    } catch (...) {
        FClearing = false;
        throw;
    }
    FClearing = false;
}

void TNodeTreeColumns::Assign(const TPersistent* Source)
{
    // The base copies the items. The source's position map is then taken over as is, and the
    // layout is forced.
    TCollection::Assign(Source);
    if (const auto* src = dynamic_cast<const TNodeTreeColumns*>(Source)) {
        FPositionToIndex = src->FPositionToIndex;
        FNeedPositionsFix = false;
        RecomputeLayout(true);
    }
}

bool TNodeTreeColumns::Equals(const TNodeTreeColumns* Other) const
{
    // Columns are compared by index, after the counts and position maps match.
    if (Other == nullptr || Other->Count() != Count() || Other->FPositionToIndex != FPositionToIndex)
        return false;
    for (Integer i = 0; i < Count(); ++i)
        if (!Items(i)->Equals(Other->Items(i)))
            return false;
    return true;
}

void TNodeTreeColumns::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TBaseNodeTree* tree = FHeader->Treeview();
    // A column being extracted or deleted stops being the focused column, except while the tree
    // loads.
    if ((Action == cnExtracting || Action == cnDeleting) && !tree->HasState(csLoading) && tree->FFocusedColumn == Item->Index())
        tree->FFocusedColumn = NoColumn;
}

void TNodeTreeColumns::Update(TCollectionItem* Item)
{
    TBaseNodeTree* tree = FHeader->Treeview();
    if (tree->FDestroying)
        return;
    // The map is sized to the count first. While loading, FNeedPositionsFix blocks RecomputeLayout
    // until RebuildPositionIndex clears it.
    SyncPositionArray();
    if (tree->HasState(csLoading))
        FNeedPositionsFix = true;
    else
        RecomputeLayout(false);
    // The first column added becomes the main column when none is set.
    if (Count() > 0 && FHeader->FMainColumn < 0) {
        FHeader->FMainColumn = 0;
        // The focus moves into the tree column that the columns now have.
        if (tree->FFocusedColumn < 0 && !tree->HasState(csLoading))
            tree->FFocusedColumn = 0;
    }
    // A focused column beyond the collection points at nothing now.
    if (tree->FFocusedColumn >= Count())
        tree->FFocusedColumn = Count() > 0 ? FHeader->FMainColumn : NoColumn;
    if (tree->HasState(csLoading) || (FHeader->FStates & hsLoading))
        return;
    if (FHeader->FOptions & hoAutoResize)
        FitAutoSizeColumn();
    // An update of one item repaints only its header cell. A collection-wide update also refreshes
    // the scroll bar, the header and the tree.
    if (Item != nullptr) {
        FHeader->Invalidate(static_cast<TNodeTreeColumn*>(Item));
    } else if (tree->HandleAllocated()) {
        tree->UpdateHorizontalScrollBar(false);
        FHeader->Invalidate();
        tree->Invalidate();
    }
}

// ---------------------------------------------------------------- position map

void TNodeTreeColumns::SyncPositionArray()
{
    const size_t count = size_t(Count());
    const size_t old = FPositionToIndex.size();
    if (old == count)
        return;
    // Growing gives each new position its own index. Shrinking keeps the first entries and lowers
    // any index out of range until all fit. Example: {3,0,1,2} at count 3 becomes {3,0,1}, then
    // {2,0,1}.
    FPositionToIndex.resize(count);
    for (size_t p = old; p < count; ++p)
        FPositionToIndex[p] = TColumnIndex(p);
    if (count < old) {
        bool again = true;
        while (again) {
            again = false;
            for (TColumnIndex& i : FPositionToIndex)
                if (i >= TColumnIndex(count)) {
                    --i;
                    again = true;
                }
        }
    }
}

void TNodeTreeColumns::MovePosition(TNodeTreeColumn* Column, TColumnPosition To)
{
    const TColumnIndex index = Column->Index();
    auto it = std::find(FPositionToIndex.begin(), FPositionToIndex.end(), index);
    if (it == FPositionToIndex.end())
        return;
    // The index is taken out and reinserted at To, and a To beyond the end appends it. Example:
    // moving index 0 in {0,1,2,3} to position 2 gives {1,2,0,3}.
    FPositionToIndex.erase(it);
    FPositionToIndex.insert(FPositionToIndex.begin() + std::min<size_t>(To, FPositionToIndex.size()), index);
    RecomputeLayout(false);
}

void TNodeTreeColumns::RemapPositions(TColumnIndex Removed)
{
    // Example: removing index 1 from {2,1,0,3} gives {2,0,3}, then {1,0,2}.
    auto it = std::find(FPositionToIndex.begin(), FPositionToIndex.end(), Removed);
    if (it != FPositionToIndex.end())
        FPositionToIndex.erase(it);
    for (TColumnIndex& i : FPositionToIndex)
        if (i > Removed)
            --i;
}

void TNodeTreeColumns::AdjustRemovedIndex(TColumnIndex Removed, TColumnIndex& Index) const
{
    if (Index == Removed)
        Index = NoColumn;
    else if (Index > Removed)
        --Index;
}

void TNodeTreeColumns::RebuildPositionIndex()
{
    // The map is rebuilt from each column's stored FPosition. A position outside the map is
    // ignored, and the entry it would fill keeps its previous index.
    SyncPositionArray();
    for (Integer i = 0; i < Count(); ++i) {
        const TColumnPosition p = Items(i)->FPosition;
        if (p < FPositionToIndex.size())
            FPositionToIndex[p] = i;
    }
    FNeedPositionsFix = false;
    RecomputeLayout(true);
}

void TNodeTreeColumns::ResetPositionOrder(bool Reverse)
{
    SyncPositionArray();
    const Integer n = Count();
    for (Integer p = 0; p < n; ++p)
        FPositionToIndex[size_t(p)] = Reverse ? n - 1 - p : p;
    RecomputeLayout(true);
}

void TNodeTreeColumns::RecomputeLayout(bool Force)
{
    TBaseNodeTree* tree = FHeader->Treeview();
    // Skipped while the tree is destroyed, while positions await FNeedPositionsFix, and inside a
    // batch update unless forced.
    if (tree->FDestroying || FNeedPositionsFix || (!Force && UpdateCount() > 0))
        return;
    Integer sum = 0;
    // Renumbers each column's FPosition and sets its FLeft to the sum of visible widths before it.
    // Example: widths 100 (visible), 80 (hidden) and 50 give lefts 0, 100 and 100.
    for (size_t p = 0; p < FPositionToIndex.size(); ++p) {
        TNodeTreeColumn* c = Items(FPositionToIndex[p]);
        c->FPosition = TColumnPosition(p);
        c->FLeft = sum;
        if (c->FOptions & coVisible)
            sum += c->FWidth;
    }
    tree->UpdateHorizontalScrollBar(false);
}

// ---------------------------------------------------------------- queries

TColumnIndex TNodeTreeColumns::GetFirstColumn() const
{
    return FPositionToIndex.empty() ? ColumnNotFound : FPositionToIndex[0];
}

TColumnIndex TNodeTreeColumns::GetNextColumn(TColumnIndex Column) const
{
    if (!IsValidColumn(Column))
        return ColumnNotFound;
    // The next column is found through the column's FPosition. Past the last position, or for an
    // invalid column, the result is ColumnNotFound.
    const TColumnPosition p = Items(Column)->FPosition + 1;
    return p < FPositionToIndex.size() ? FPositionToIndex[p] : ColumnNotFound;
}

TColumnIndex TNodeTreeColumns::GetPreviousColumn(TColumnIndex Column) const
{
    if (!IsValidColumn(Column))
        return ColumnNotFound;
    const TColumnPosition p = Items(Column)->FPosition;
    return p > 0 && p - 1 < FPositionToIndex.size() ? FPositionToIndex[p - 1] : ColumnNotFound;
}

namespace {
bool Qualifies(const TNodeTreeColumn* c, bool ConsiderAllowFocus)
{
    // A column qualifies when visible, and also needs coAllowFocus when ConsiderAllowFocus is set.
    return (c->Options() & coVisible) && (!ConsiderAllowFocus || (c->Options() & coAllowFocus));
}
} // namespace

TColumnIndex TNodeTreeColumns::GetFirstVisibleColumn(bool ConsiderAllowFocus) const
{
    for (TColumnIndex i : FPositionToIndex)
        if (Qualifies(Items(i), ConsiderAllowFocus))
            return i;
    return ColumnNotFound;
}

TColumnIndex TNodeTreeColumns::GetLastVisibleColumn(bool ConsiderAllowFocus) const
{
    for (auto it = FPositionToIndex.rbegin(); it != FPositionToIndex.rend(); ++it)
        if (Qualifies(Items(*it), ConsiderAllowFocus))
            return *it;
    return ColumnNotFound;
}

TColumnIndex TNodeTreeColumns::GetNextVisibleColumn(TColumnIndex Column, bool ConsiderAllowFocus) const
{
    TColumnIndex c = Column;
    // Steps along display positions until a column qualifies or the result is negative.
    do
        c = GetNextColumn(c);
    while (c >= 0 && !Qualifies(Items(c), ConsiderAllowFocus));
    return c;
}

TColumnIndex TNodeTreeColumns::GetPreviousVisibleColumn(TColumnIndex Column, bool ConsiderAllowFocus) const
{
    TColumnIndex c = Column;
    do
        c = GetPreviousColumn(c);
    while (c >= 0 && !Qualifies(Items(c), ConsiderAllowFocus));
    return c;
}

std::vector<TNodeTreeColumn*> TNodeTreeColumns::GetVisibleColumns() const
{
    std::vector<TNodeTreeColumn*> result;
    for (TColumnIndex i : FPositionToIndex)
        if (Items(i)->FOptions & coVisible)
            result.push_back(Items(i));
    return result;
}

Integer TNodeTreeColumns::GetVisibleFixedWidth() const
{
    Integer w = 0;
    // Summed in index order over visible fixed columns, wherever they stand.
    for (Integer i = 0; i < Count(); ++i)
        if (VisibleFixed(Items(i)))
            w += Items(i)->FWidth;
    return w;
}

Integer TNodeTreeColumns::GetScrollWidth() const
{
    Integer sum = 0, n = 0;
    for (Integer i = 0; i < Count(); ++i) {
        const TNodeTreeColumn* c = Items(i);
        if ((c->FOptions & coVisible) && !(c->FOptions & coFixed)) {
            sum += c->FWidth;
            ++n;
        }
    }
    // Average width of the visible scrolling columns, rounded to nearest. With none, the tree's
    // indent is used. Example: 100, 150 and 151 give 401/3 = 133.67, so 134.
    if (n == 0)
        return Integer(FHeader->Treeview()->Indent());
    return Integer(std::nearbyint(double(sum) / n));
}

Integer TNodeTreeColumns::TotalWidth() const
{
    // The right edge of the last visible column in display order, or 0 when none is visible.
    for (auto it = FPositionToIndex.rbegin(); it != FPositionToIndex.rend(); ++it) {
        const TNodeTreeColumn* c = Items(*it);
        if (c->FOptions & coVisible)
            return c->FLeft + c->FWidth;
    }
    return 0;
}

TColumnIndex TNodeTreeColumns::ColumnFromPosition(TColumnPosition PositionIndex) const
{
    // Positions outside the map give ColumnNone.
    return PositionIndex < FPositionToIndex.size() ? FPositionToIndex[PositionIndex] : ColumnNone;
}

TColumnIndex TNodeTreeColumns::ColumnFromPosition(TPoint P, bool Relative) const
{
    TBaseNodeTree* tree = FHeader->Treeview();
    // Points left of or above the client, or below the tree's height, hit no column. Only X
    // chooses the column.
    if (P.X < 0 || P.Y < 0 || P.Y > tree->Height())
        return ColumnNotFound;
    Integer left = 0, right = 0;
    return GetColumnAtX(P.X, left, Relative, right);
}

TColumnIndex TNodeTreeColumns::GetColumnAtX(Integer X, Integer& Left, bool Relative, Integer& Right) const
{
    TBaseNodeTree* tree = FHeader->Treeview();
    Integer start = 0;
    // With Relative, an X at or beyond the fixed width is matched against edges shifted by the
    // horizontal offset. Example with no offset: columns of 100 and 200 and X 150 give the second
    // column, Left 100 and Right 300.
    if (Relative && X >= GetVisibleFixedWidth())
        start = -tree->FEffectiveOffsetX;
    for (TColumnIndex i : FPositionToIndex) {
        const TNodeTreeColumn* c = Items(i);
        if (!(c->FOptions & coVisible))
            continue;
        Left = start;
        start += c->FWidth;
        if (X < start) {
            Right = start;
            return i;
        }
    }
    return ColumnNotFound;
}

void TNodeTreeColumns::GetColumnBounds(TColumnIndex Column, Integer& Left, Integer& Right) const
{
    // No column or an invalid column spans the whole client width. Otherwise the scrolled left
    // edge comes from GetLeft.
    if (Column < 0 || !IsValidColumn(Column)) {
        Left = 0;
        Right = FHeader->Treeview()->ClientWidth();
        return;
    }
    Left = Items(Column)->GetLeft();
    Right = Left + Items(Column)->FWidth;
}

// ---------------------------------------------------------------- stream

void TNodeTreeColumns::LoadFromStream(TStream* Stream, Integer Version)
{
    // Clears first, then reads the count, each column record and the position map, all inside a
    // batch update.
    Clear();
    const Integer n = ReadInt(Stream);
    if (n > 0) {
        BeginUpdate();
        try {
            for (Integer i = 0; i < n; ++i)
                Add()->LoadFromStream(Stream, Version);
            SyncPositionArray();
            for (Integer p = 0; p < n; ++p) {
                const Integer index = ReadInt(Stream);
                // An index outside 0..n-1 aborts the read with EReadError. The catch below
                // restores reading order and rethrows.
                if (index < 0 || index >= n)
                    throw EReadError(QStringLiteral("Stream read error"));
                FPositionToIndex[size_t(p)] = index;
            }
        } catch (...) {
            // Whatever was read stays, in reading order.
            ResetPositionOrder(false);
            EndUpdate();
            throw;
        }
        // A map that is no permutation would lose columns: fall back to reading order.
        std::vector<TColumnIndex> check = FPositionToIndex;
        // Example: {2,0,2} sorts to {0,2,2}, which differs at place 1, so reading order is used.
        std::sort(check.begin(), check.end());
        for (Integer i = 0; i < n; ++i)
            if (check[size_t(i)] != i) {
                ResetPositionOrder(false);
                break;
            }
        EndUpdate();
        RecomputeLayout(true);
    }
    // The default width is present from version 5 on and is read even when the count is 0.
    if (Version > 4)
        FDefaultWidth = ReadInt(Stream);
}

void TNodeTreeColumns::SaveToStream(TStream* Stream) const
{
    // Writes the count, each record in index order, the position map only when there are columns,
    // and then the default width always.
    WriteInt(Stream, Count());
    if (Count() > 0) {
        for (Integer i = 0; i < Count(); ++i)
            Items(i)->SaveToStream(Stream);
        for (TColumnIndex i : FPositionToIndex)
            WriteInt(Stream, i);
    }
    WriteInt(Stream, FDefaultWidth);
}

// ---------------------------------------------------------------- the tree's column services

void TBaseNodeTree::InvalidateColumn(TColumnIndex Column)
{
    TNodeTreeColumns* columns = FHeader->Columns();
    // No repaint inside a batch update, before the window exists, or for an invalid column.
    // Otherwise only the column's scrolled horizontal span of the client area repaints.
    if (FUpdateCount != 0 || !HandleAllocated() || !columns->IsValidColumn(Column))
        return;
    TRect r = ClientRect();
    columns->GetColumnBounds(Column, r.Left, r.Right);
    InvalidateRectangle(r);
}

void TBaseNodeTree::GetCellSpan(TColumnIndex Column, Integer& Left, Integer& Right) const
{
    const TNodeTreeColumns* columns = FHeader->Columns();
    // Without a valid column the span runs from 0 to the larger of ClientWidth() and FRangeX. With
    // one, it is the column's unscrolled span.
    if (Column < 0 || !columns->IsValidColumn(Column)) {
        Left = 0;
        Right = std::max<Integer>(ClientWidth(), Integer(FRangeX));
        return;
    }
    columns->Items(Column)->GetColumnSpan(Left, Right);
}

void TBaseNodeTree::ToggleColumnCheckState(TColumnIndex Column)
{
    TNodeTreeColumns* columns = FHeader->Columns();
    // Invalid columns are ignored. Otherwise the header check state advances through
    // DetermineNextCheckState for the column's check type.
    if (!columns->IsValidColumn(Column))
        return;
    TNodeTreeColumn* c = columns->Items(Column);
    c->SetCheckState(DetermineNextCheckState(c->CheckType(), c->CheckState()));
}
