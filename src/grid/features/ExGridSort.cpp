// TExStringGrid: sorting. The rows to sort are ordered by a stable sort of
// their positions, comparing keys made once per cell (the cell's class,
// number and text as the column's sort style reads them), and are then
// moved in one pass with everything that hangs on a row: every real column
// (hidden ones included) with its cell objects and check states, the row
// height, the sort cross-reference, the disjunct row selection and the
// modified marks. The sort settings object lives here too.

#include "grid/ExGrid.h"
#include "grid/ExGridHiddenSteps.h"
#include "grid/MergedAreas.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "grid/EsgHTMLE.h"
#include "grid/ExGridCellGraphic.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

// The grid's helpers that only this source uses.
struct TExStringGrid::TSortSteps {
    // Rows Left .. Right ordered by Less (stable) and moved in one pass.
    static void SortRows(TExStringGrid& G, Integer Left, Integer Right, TSortRun& Run, bool Indexed);
    // Row Left + i takes what row Left + Order[i] held, with everything
    // that hangs on a row.
    static void ApplyRowOrder(TExStringGrid& G, Integer Left, const std::vector<Integer>& Order);
    // The update lock and floating footer around a sort; Body sorts.
    static void SortFrame(TExStringGrid& G, bool HideFooter, bool Indexed, const std::function<void()>& Body);
    // After an unsort of rows 0 .. N - 1: the hidden rows take their places
    // before sorting among the shown rows.
    static void PlaceHiddenRowsUnsorted(TExStringGrid& G, Integer N);
};

// ------------------------------------------------------------ settings

TSortSettings::TSortSettings(TExStringGrid* AOwner)
    : FGrid(AOwner), FSortUpGlyph(std::make_unique<TBitmap>()), FSortDownGlyph(std::make_unique<TBitmap>()),
      FIndexUpGlyph(std::make_unique<TBitmap>()), FIndexDownGlyph(std::make_unique<TBitmap>())
{
}

TSortSettings::~TSortSettings() = default;

void TSortSettings::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TSortSettings*>(Source);
    if (src == nullptr)
        return;
    Column = src->Column;
    Direction = src->Direction;
    Row = src->Row;
    Show = src->Show;
    IndexShow = src->IndexShow;
    IndexColor = src->IndexColor;
    IndexSortKey = src->IndexSortKey;
    Full = src->Full;
    SingleColumn = src->SingleColumn;
    IgnoreBlanks = src->IgnoreBlanks;
    BlankPos = src->BlankPos;
    AutoFormat = src->AutoFormat;
    NormalCellsOnly = src->NormalCellsOnly;
    FixedCols = src->FixedCols;
    InitSortDirection = src->InitSortDirection;
    UndoSort = src->UndoSort;
    AutoColumnMerge = src->AutoColumnMerge;
    AutoSortForGrouping = src->AutoSortForGrouping;
    HeaderColor = src->HeaderColor;
    HeaderColorTo = src->HeaderColorTo;
    HeaderMirrorColor = src->HeaderMirrorColor;
    HeaderMirrorColorTo = src->HeaderMirrorColorTo;
    FSortUpGlyph->Assign(src->FSortUpGlyph.get());
    FSortDownGlyph->Assign(src->FSortDownGlyph.get());
    FIndexUpGlyph->Assign(src->FIndexUpGlyph.get());
    FIndexDownGlyph->Assign(src->FIndexDownGlyph.get());
}

QString TSortSettings::SaveToString() const
{
    if (IndexShow)
        return QStringLiteral("i;") + FGrid->SortIndexes()->SaveToString();
    return (Direction == sdDescending ? QStringLiteral("d") : QStringLiteral("u")) + QString::number(Column);
}

void TSortSettings::LoadFromString(const QString& S)
{
    if (S.isEmpty())
        return;
    Show = true;
    if (S.size() < 2)
        throw DOzeDidoRivar(QStringLiteral("Invalid sort settings specifier"));
    if (!S.contains(QLatin1String("i;"))) {
        IndexShow = false;
        Direction = S.contains(u'u') ? sdAscending : sdDescending;
        bool ok = false;
        const Integer col = S.mid(1).toInt(&ok);
        if (ok) {
            Column = col;
            FGrid->QSort();
        }
        return;
    }
    IndexShow = true;
    const QString rest = S.mid(2);
    if (!rest.isEmpty()) {
        FGrid->SortIndexes()->LoadFromString(rest);
        FGrid->QSortIndexed();
    }
}

void TSortSettings::RepaintHeader()
{
    if (FGrid != nullptr && FGrid->FixedRows() > 0)
        FGrid->RepaintRow(FGrid->FixedRows() - 1);
}

void TSortSettings::Remove()
{
    Column = -1;
    FGrid->SortIndexes()->Clear();
    RepaintHeader();
}

void TSortSettings::SetShow(bool Value)
{
    if (Show == Value)
        return;
    Show = Value;
    FGrid->Invalidate();
}

void TSortSettings::SetRow(Integer Value)
{
    if (Value >= FGrid->FixedRows())
        throw DOzeDidoRivar(QStringLiteral("Sort row should be smaller than number of fixed rows"));
    Row = Value;
}

namespace {

void StoreColor(TColor& Field, TColor Value, bool& Changed)
{
    Changed = Field != Value;
    Field = Value;
}

} // namespace

void TSortSettings::SetHeaderColor(TColor Value)
{
    bool changed = false;
    StoreColor(HeaderColor, Value, changed);
    if (changed)
        RepaintHeader();
}

void TSortSettings::SetHeaderColorTo(TColor Value)
{
    bool changed = false;
    StoreColor(HeaderColorTo, Value, changed);
    if (changed)
        RepaintHeader();
}

void TSortSettings::SetHeaderMirrorColor(TColor Value)
{
    bool changed = false;
    StoreColor(HeaderMirrorColor, Value, changed);
    if (changed)
        RepaintHeader();
}

void TSortSettings::SetHeaderMirrorColorTo(TColor Value)
{
    bool changed = false;
    StoreColor(HeaderMirrorColorTo, Value, changed);
    if (changed)
        RepaintHeader();
}

void TSortSettings::SetUpGlyph(const TBitmap* Value) { FSortUpGlyph->Assign(Value); }
void TSortSettings::SetDownGlyph(const TBitmap* Value) { FSortDownGlyph->Assign(Value); }
void TSortSettings::SetIndexUpGlyph(const TBitmap* Value) { FIndexUpGlyph->Assign(Value); }
void TSortSettings::SetIndexDownGlyph(const TBitmap* Value) { FIndexDownGlyph->Assign(Value); }

// ------------------------------------------------------------ cell keys

namespace {

// How a cell takes part in a comparison whose style mixes kinds of text
// (the automatic style and the alphanumeric ones): empty cells first, then
// numbers, dates and times, texts and check boxes, each kind among itself
// by its value. A comparison that picked its style from one of the two
// cells alone would not be an order, and rows would land by chance.
enum TKeyClass : quint8 { kcEmpty, kcNumber, kcDate, kcText, kcCheck };

struct TCellKey {
    QString Text;  // what a text comparison reads (upper-cased, stripped ...)
    double Num = 0;
    // A text's first code units as numbers that order as they do, taken
    // while the text is at hand: eight of them (where none is past
    // Latin-1: Narrow) and four; Whole8 and Whole4 tell that they are the
    // whole text.
    quint64 Prefix8 = 0, Prefix4 = 0;
    quint8 Cls = kcText;
    bool Blank = false;  // the cell's text is empty
    bool Narrow = false, Whole8 = false, Whole4 = false;
};

int Sign(double A, double B)
{
    return A < B ? -1 : (A > B ? 1 : 0);
}

int Sign(int V)
{
    return V < 0 ? -1 : (V > 0 ? 1 : 0);
}

// A plain decimal integer (optional minus, up to 18 characters), read
// directly: the sort's common case.
bool PlainInteger(const QString& S, double& Value)
{
    const qsizetype n = S.size();
    if (n == 0 || n > 18)
        return false;
    const QChar* c = S.constData();
    qsizetype i = c[0] == u'-' ? 1 : 0;
    if (i == n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        if (c[i] < u'0' || c[i] > u'9')
            return false;
        v = v * 10 + (c[i].unicode() - u'0');
    }
    Value = c[0] == u'-' ? -double(v) : double(v);
    return true;
}

// Anything but a plain integer goes through the platform's conversion with
// "." as separator.
bool ReadNumber(QString S, const QString& Prefix, const QString& Suffix, bool Financial, bool Thousands,
                double& Value)
{
    if (!Prefix.isEmpty()) {
        const qsizetype p = S.indexOf(Prefix);
        if (p >= 0)
            S.remove(p, Prefix.size());
    }
    if (!Suffix.isEmpty()) {
        const qsizetype p = S.indexOf(Suffix);
        if (p >= 0)
            S.remove(p, Suffix.size());
    }
    if (PlainInteger(S, Value))
        return true;
    if (Financial || Thousands)
        S.remove(LocaleThousandSeparator());
    const QChar dec = LocaleDecimalSeparator();
    if (dec != u'.')
        S.replace(dec, u'.');
    bool ok = false;
    Value = S.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(Value))
        Value = 0;
    return ok;
}

// A separator at position 2 or 3 (1-based, not last) with digits around it.
bool SeparatorAt23(const QString& S, QChar Sep)
{
    for (qsizetype p : {qsizetype(1), qsizetype(2)})
        if (p + 1 < S.size() && S.at(p) == Sep && S.at(p - 1).isDigit() && S.at(p + 1).isDigit())
            return true;
    return false;
}

bool ReadDateTime(const QString& S, double& Value)
{
    TDateTime v = 0;
    if (TryStrToDateTime(S, v) || TryStrToDate(S, v)) {
        Value = v;
        return true;
    }
    return false;
}

bool IsCheckType(TCellType T)
{
    return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox;
}

// Styles whose keys compare by their class first, then within it.
bool ByClass(TSortStyle S)
{
    switch (S) {
    case ssAutomatic:
    case ssAlphaNumeric:
    case ssAlphaNumericNoCase:
    case ssDate:
    case ssDateTime:
    case ssTime:
    case ssShortDateEU:
    case ssShortDateUS:
        return true;
    default:
        return false;
    }
}

// Styles whose keys compare as numbers alone.
bool ByNumber(TSortStyle S)
{
    return S == ssNumeric || S == ssFinancial || S == ssImages || S == ssCheckBox;
}

} // namespace

namespace {

// One row's key in a column, flattened and small (16 bytes) so that the
// merges of a long sort move little: the class, and a number's value or a
// text's first code units as one unsigned number ordered as they are; a
// text longer than that (not Whole) that ties there is read from its cell
// key, by Index.
struct TFlatKey {
    quint64 Key;
    Integer Index;
    quint8 Cls;
    bool Blank;
    bool Whole;
};
static_assert(sizeof(TFlatKey) == 16, "a flat key stays small");

// A double as an unsigned number of the same order (zeros as one).
quint64 OrderedBits(double D)
{
    if (D == 0)
        D = 0;
    quint64 bits = 0;
    std::memcpy(&bits, &D, sizeof bits);
    return (bits & (quint64(1) << 63)) != 0 ? ~bits : bits | (quint64(1) << 63);
}

// The prefixes of a text key (shorter texts padded with zeros; a zero unit
// among the first ones makes the prefix no whole text, as the padding would
// hide it).
void SetPrefixes(TCellKey& K)
{
    const QString& t = K.Text;
    const qsizetype n = t.size();
    K.Prefix8 = K.Prefix4 = 0;
    K.Narrow = true;
    bool zero = false;
    for (qsizetype u = 0; u < 8; ++u) {
        const char16_t c = u < n ? t.at(u).unicode() : 0u;
        zero = zero || (u < n && c == 0);
        K.Narrow = K.Narrow && c <= 0xFF;
        K.Prefix8 = (K.Prefix8 << 8) | (c & 0xFF);
        if (u < 4) {
            K.Prefix4 = (K.Prefix4 << 16) | c;
            if (u == 3)
                K.Whole4 = n <= 4 && !zero;
        }
    }
    K.Whole8 = n <= 8 && !zero;
}

// Ordinal comparison of UTF-16 code units (QString::compare's order).
int CompareUnits(const QChar* A, Integer NA, const QChar* B, Integer NB)
{
    const Integer n = std::min(NA, NB);
    for (Integer i = 0; i < n; ++i)
        if (A[i] != B[i])
            return A[i].unicode() < B[i].unicode() ? -1 : 1;
    return NA < NB ? -1 : (NA > NB ? 1 : 0);
}

// A kept buffer (TSortRoom) lent to one use for its time: a use
// started meanwhile (a sort from a comparison event) finds it taken and
// takes its own; the larger one goes back, emptied (no texts held past the
// sort).
template <class T>
class TLent {
public:
    explicit TLent(std::vector<T>& Home) : FHome(Home), V(std::exchange(Home, {})) {}
    ~TLent()
    {
        if (V.capacity() > FHome.capacity()) {
            V.clear();
            FHome = std::move(V);
        }
    }
    TLent(const TLent&) = delete;
    TLent& operator=(const TLent&) = delete;

private:
    std::vector<T>& FHome;

public:
    std::vector<T> V;
};

// A stable merge sort through a kept buffer (std::stable_sort takes a new
// one on every call): short runs by insertion, merged pairwise first within
// blocks small enough to stay in the processor's cache, then the blocks, so
// that a long sort passes over its whole array only a few times.
template <class T, class TLess>
void StableSort(std::vector<T>& Items, std::vector<T>& KeptBuffer, TLess Less)
{
    const size_t n = Items.size();
    constexpr size_t kRun = 16, kBlock = 4096;
    for (size_t lo = 0; lo < n; lo += kRun) {
        const size_t hi = std::min(lo + kRun, n);
        for (size_t i = lo + 1; i < hi; ++i) {
            T item = Items[i];
            size_t j = i;
            for (; j > lo && Less(item, Items[j - 1]); --j)
                Items[j] = Items[j - 1];
            Items[j] = item;
        }
    }
    if (n <= kRun)
        return;
    TLent<T> buffer(KeptBuffer);
    buffer.V.resize(n);
    auto pass = [&](const T* From, T* To, size_t Lo, size_t Hi, size_t Width) {
        for (size_t lo = Lo; lo < Hi; lo += 2 * Width) {
            const size_t mid = std::min(lo + Width, Hi), hi = std::min(lo + 2 * Width, Hi);
            std::merge(From + lo, From + mid, From + mid, From + hi, To + lo, Less);
        }
    };
    // Every block takes the same passes, so that all end in the same array.
    T* from = Items.data();
    T* to = buffer.V.data();
    size_t width = kRun;
    for (; width < kBlock && width < n; width *= 2)
        std::swap(from, to);
    for (size_t b = 0; b < n; b += kBlock) {
        const size_t e = std::min(b + kBlock, n);
        T* f = Items.data();
        T* t = buffer.V.data();
        for (size_t w = kRun; w < width; w *= 2) {
            pass(f, t, b, e, w);
            std::swap(f, t);
        }
    }
    for (; width < n; width *= 2) {
        pass(from, to, 0, n, width);
        std::swap(from, to);
    }
    if (from != Items.data())
        std::copy(from, from + n, Items.data());
}

} // namespace

namespace {

// The room a sort needs in proportion to its rows, kept from one sort to the
// next: a long table's keys and orders take megabytes, and room taken afresh
// is paid for page by page. One for every grid (grids live on the program's
// main thread); each use borrows its buffer (TLent).
struct TSortRoom {
    std::vector<TCellKey> Keys;
    std::vector<TFlatKey> Flat, FlatMerge;
    std::vector<TCellKey> RunKeys;
    std::vector<Integer> Order, OrderMerge, Where, Old;
};
TSortRoom SortRoom;

} // namespace

// The keys of one column over the rows being sorted, made when first
// needed; a column compared only to break a few ties is read cell by cell.
struct TExStringGrid::TSortRun {
    struct TColumn {
        Integer Col = 0;
        TSortStyle Style = ssAutomatic;
        QString Prefix, Suffix;
        bool Ignored = false;
        bool Built = false;
        Integer Uses = 0;
        TLent<TCellKey> Keys;

        explicit TColumn(std::vector<TCellKey>& KeptKeys) : Keys(KeptKeys) {}
    };

    TExStringGrid* G;
    Integer Base = 0;
    Integer Count = 0;
    std::vector<std::unique_ptr<TColumn>> Cols;

    TSortRun(TExStringGrid* Grid, Integer First, Integer N) : G(Grid), Base(First), Count(N) {}

    TColumn& Column(Integer C)
    {
        if (size_t(C) >= Cols.size())
            Cols.resize(size_t(C) + 1);
        std::unique_ptr<TColumn>& col = Cols[size_t(C)];
        if (!col) {
            col = std::make_unique<TColumn>(SortRoom.Keys);
            col->Col = C;
            col->Ignored = G->IsIgnoredColumn(C);
            const TSortSettings* s = G->FSortSettings.get();
            col->Style = s->AutoFormat ? ssAutomatic : (s->IgnoreCase ? ssAlphaNoCase : ssAlphabetic);
            G->GetFormat(C, col->Style, col->Prefix, col->Suffix);
        }
        return *col;
    }

    QString CellText(Integer C, Integer R) const
    {
        return G->FSortSettings->SortOnVirtualCells ? G->Cells(C, R) : G->GridCells(C, R);
    }

    void MakeKey(const TColumn& Col, Integer R, TCellKey& K) const
    {
        MakeKeyOf(Col, R, K);
        if (K.Cls == kcText)
            SetPrefixes(K);
    }

    void MakeKeyOf(const TColumn& Col, Integer R, TCellKey& K) const
    {
        const Integer c = Col.Col;
        const bool noCase = G->FSortSettings->IgnoreCase;
        QString s = CellText(c, R);
        K.Blank = s.isEmpty();
        switch (Col.Style) {
        case ssAutomatic:
        case ssAlphaNumeric:
        case ssAlphaNumericNoCase: {
            if (Col.Style == ssAutomatic && IsCheckType(G->GetCellType(c, R))) {
                bool state = false;
                G->GetCheckBoxState(c, R, state);
                K.Cls = kcCheck;
                K.Num = state ? 1 : 0;
                return;
            }
            if (Col.Prefix.isEmpty() && Col.Suffix.isEmpty() && PlainInteger(s, K.Num)) {
                K.Cls = kcNumber;
                return;
            }
            const Integer kind = NumericTextKind(s);
            if (kind == 0 || kind == 1 || kind == 5) {
                K.Cls = kcNumber;
                ReadNumber(s, Col.Prefix, Col.Suffix, false, true, K.Num);
                return;
            }
            if (K.Blank) {
                K.Cls = kcEmpty;
                return;
            }
            if (Col.Style == ssAutomatic) {
                const QChar dateSep = LocaleDateSeparator(), timeSep = LocaleTimeSeparator();
                TDateTime v = 0;
                if (SeparatorAt23(s, dateSep) && ReadDateTime(s, K.Num)) {
                    K.Cls = kcDate;
                    return;
                }
                if (!SeparatorAt23(s, dateSep) && SeparatorAt23(s, timeSep) && TryStrToTime(s, v)) {
                    K.Cls = kcDate;
                    K.Num = v;
                    return;
                }
            }
            K.Cls = kcText;
            const bool upper = Col.Style == ssAlphaNumericNoCase || (Col.Style == ssAutomatic && noCase);
            K.Text = upper ? s.toUpper() : std::move(s);
            return;
        }
        case ssAlphabetic:
        case ssAlphaCase:
        case ssAnsiAlphaCase:
        case ssCustom:
            K.Text = std::move(s);
            return;
        case ssAlphaNoCase:
        case ssAnsiAlphaNoCase:
            K.Text = s.toUpper();
            return;
        case ssHTML:
            K.Text = StripHTMLTags(s);
            return;
        case ssNumeric:
        case ssFinancial:
            K.Cls = kcNumber;
            ReadNumber(s, Col.Prefix, Col.Suffix, Col.Style == ssFinancial, false, K.Num);
            return;
        case ssDate:
        case ssDateTime:
            K.Cls = !K.Blank && ReadDateTime(s, K.Num) ? kcDate : kcEmpty;
            return;
        case ssTime: {
            TDateTime v = 0;
            K.Cls = !K.Blank && TryStrToTime(s, v) ? kcDate : kcEmpty;
            K.Num = v;
            return;
        }
        case ssShortDateEU:
        case ssShortDateUS: {
            TDateTime v = 0;
            try {
                v = Col.Style == ssShortDateEU ? ParseDateDMY(s) : ParseDateMDY(s);
            } catch (const std::exception&) {
                v = 0;
            }
            K.Cls = v != 0 ? kcDate : kcEmpty;
            K.Num = v;
            return;
        }
        case ssImages: {
            K.Cls = kcNumber;
            K.Num = -1;
            if (TCellGraphic* g = G->GetCellGraphic(c, R)) {
                if (g->CellType == ctImageList || g->CellType == ctDataImage)
                    K.Num = g->CellIndex;
                else if (g->CellType == ctBitmap || g->CellType == ctIcon)
                    K.Num = double(reinterpret_cast<quintptr>(g->CellType == ctBitmap ? g->CellBitmap()
                                                                                      : g->CellIcon()));
            }
            return;
        }
        case ssCheckBox: {
            bool state = false;
            G->GetCheckBoxState(c, R, state);
            K.Cls = kcNumber;
            K.Num = state ? 1 : 0;
            return;
        }
        case ssRaw:
            return;
        }
    }

    void Build(TColumn& Col)
    {
        Col.Keys.V.resize(size_t(Count));
        for (Integer i = 0; i < Count; ++i)
            MakeKey(Col, Base + i, Col.Keys.V[size_t(i)]);
        Col.Built = true;
    }

    // Ascending sign of Row1's key against Row2's, blanks not yet placed.
    Integer CompareKeys(const TColumn& Col, const TCellKey& A, const TCellKey& B, Integer R1, Integer R2) const
    {
        if (ByClass(Col.Style)) {
            if (A.Cls != B.Cls)
                return A.Cls < B.Cls ? -1 : 1;
            if (A.Cls == kcText)
                return Sign(QString::compare(A.Text, B.Text));
            return A.Cls == kcEmpty ? 0 : Sign(A.Num, B.Num);
        }
        if (ByNumber(Col.Style))
            return Sign(A.Num, B.Num);
        switch (Col.Style) {
        case ssAnsiAlphaCase:
        case ssAnsiAlphaNoCase:
            return Sign(QString::localeAwareCompare(A.Text, B.Text));
        case ssCustom: {
            Integer res = 0;
            if (G->OnCustomCompare)
                G->OnCustomCompare(G, A.Text, B.Text, res);
            return res;
        }
        case ssRaw: {
            Integer res = 0;
            if (G->OnRawCompare)
                G->OnRawCompare(G, Col.Col, R1, R2, res);
            return res;
        }
        default:
            return Sign(QString::compare(A.Text, B.Text));
        }
    }

    Integer CompareCells(Integer C, Integer R1, TSortDirection Dir, Integer R2)
    {
        ++G->Compares;
        TColumn& col = Column(C);
        Integer res = 0;
        bool blank1 = false, blank2 = false;
        const bool inRun = R1 >= Base && R2 >= Base && R1 < Base + Count && R2 < Base + Count;
        if (inRun && !col.Built && ++col.Uses > 32)
            Build(col);
        if (inRun && col.Built) {
            const TCellKey& a = col.Keys.V[size_t(R1 - Base)];
            const TCellKey& b = col.Keys.V[size_t(R2 - Base)];
            res = CompareKeys(col, a, b, R1, R2);
            blank1 = a.Blank;
            blank2 = b.Blank;
        } else {
            TCellKey a, b;
            MakeKey(col, R1, a);
            MakeKey(col, R2, b);
            res = CompareKeys(col, a, b, R1, R2);
            blank1 = a.Blank;
            blank2 = b.Blank;
        }
        const TSortSettings* s = G->FSortSettings.get();
        if (s->IgnoreBlanks && blank1 != blank2) {
            const Integer first = s->BlankPos == blFirst ? -1 : 1;
            res = blank1 ? first : -first;
            if (Dir == sdDescending)
                res = -res;
        }
        return res;
    }

    Integer LastColumn() const { return G->ColCount() + G->NumHiddenColumns() - 1; }

    // The rows ordered by flat keys of the sort column (Order: positions
    // from Base); false for the styles that need the general comparison.
    bool SortByKeys(std::vector<Integer>& Order);
    // Whether a column's keys order by their flat keys alone.
    static bool Flat(const TColumn& Col)
    {
        return !Col.Ignored && Col.Style != ssAnsiAlphaCase && Col.Style != ssAnsiAlphaNoCase && Col.Style != ssCustom
               && Col.Style != ssRaw;
    }
    // Orders the N positions at Rows by column C and, where they tie (with
    // Full), by the columns after it, as CompareRows orders them: each
    // column's flat keys sorted in one run, the runs of equal keys then by
    // the next column, so that no comparison reads a cell of its own.
    void SortPositions(Integer C, Integer* Rows, size_t N);
    // Orders them by the flat keys of one column; the runs of equal keys
    // (start and length) where Ties asks for them.
    std::vector<std::pair<size_t, size_t>> SortFlat(TColumn& Col, Integer* Rows, size_t N, bool Ties);

    Integer CompareRows(Integer C, Integer R1, Integer R2)
    {
        const bool full = G->FSortSettings->Full && !G->FSortSettings->SingleColumn;
        for (Integer c = C; c <= LastColumn(); ++c) {
            const Integer res = Column(c).Ignored ? 0 : CompareCells(c, R1, G->FSortSettings->Direction, R2);
            if (res != 0 || !full)
                return res;
        }
        return 0;
    }

    Integer CompareRowsIndexed(Integer I, Integer R1, Integer R2)
    {
        const TSortIndexList* list = G->FSortIndexes.get();
        for (Integer i = I; i < list->Count(); ++i) {
            const Integer c = list->SortColumns(i);
            const bool ascending = list->SortDirections(i);
            Integer res = Column(c).Ignored ? 0 : CompareCells(c, R1, ascending ? sdAscending : sdDescending, R2);
            if (!ascending)
                res = -res;
            if (res != 0 || !G->FSortSettings->Full)
                return res;
        }
        return 0;
    }
};

// ------------------------------------------------------------ comparisons

Integer TExStringGrid::CompareCells(Integer ACol, Integer Row1, TSortDirection Direction, Integer Row2)
{
    TSortRun run(this, 0, 0);
    return run.CompareCells(ACol, Row1, Direction, Row2);
}

Integer TExStringGrid::CompareRows(Integer ACol, Integer Row1, Integer Row2)
{
    TSortRun run(this, 0, 0);
    return run.CompareRows(ACol, Row1, Row2);
}

Integer TExStringGrid::CompareRowsIndexed(Integer I, Integer Row1, Integer Row2)
{
    TSortRun run(this, 0, 0);
    return run.CompareRowsIndexed(I, Row1, Row2);
}

// ------------------------------------------------------------ moving rows

namespace {

// A merged area whose cells would land apart is split before rows move, so
// that every cell keeps its own text: one that spans rows that move, or whose
// row moves while some of its columns stay (the sort column alone moves, or
// column 0 keeps its cells). Without an order every row of the range may
// move: a sort splits such areas before it compares, so that it orders the
// texts the rows show afterwards.
void SplitTornMerges(TExStringGrid& G, const TSortSettings* S, Integer Left, Integer N,
                     const std::vector<Integer>* Order)
{
    if (G.MergeCount() <= 0 || N <= 0)
        return;
    const bool keepCol0 = !S->SingleColumn && S->NormalCellsOnly && G.FixedCols() > 0;
    auto moves = [&](Integer Col) { return S->SingleColumn ? Col == S->Column : !(keepCol0 && Col == 0); };
    for (const TMergeArea& a : MergesIn(&G, true, Left, Left + N - 1)) {
        bool rowMoves = Order == nullptr;
        for (Integer r = std::max(a.Row, Left); r < std::min(a.Row + a.Rows, Left + N) && !rowMoves; ++r)
            rowMoves = (*Order)[size_t(r - Left)] != r - Left;
        Integer colsMoving = 0;
        for (Integer c = a.Col; c < a.Col + a.Cols; ++c)
            colsMoving += moves(c) ? 1 : 0;
        if (rowMoves && colsMoving > 0 && (a.Rows > 1 || colsMoving < a.Cols))
            G.SplitCells(a.Col, a.Row);
    }
}


} // namespace


void TExStringGrid::TSortSteps::ApplyRowOrder(TExStringGrid& G, Integer Left, const std::vector<Integer>& Order)
{
    const Integer n = Integer(Order.size());
    Integer moved = 0;
    for (Integer i = 0; i < n; ++i)
        if (Order[size_t(i)] != i)
            ++moved;
    if (moved == 0)
        return;
    G.Swaps += moved;
    // Where the row that stood at Left + i has gone.
    TLent<Integer> keptWhere(SortRoom.Where);
    std::vector<Integer>& where = keptWhere.V;
    where.resize(Order.size());
    for (Integer i = 0; i < n; ++i)
        where[size_t(Order[size_t(i)])] = i;
    if (G.SortRow >= Left && G.SortRow < Left + n)
        G.SortRow = Left + where[size_t(G.SortRow - Left)];

    auto permuteInts = [&](auto* L, Integer First) {
        if (L == nullptr || First < 0 || First + n > L->Count())
            return;
        TLent<Integer> kept(SortRoom.Old);
        std::vector<Integer>& old = kept.V;
        old.resize(Order.size());
        for (Integer i = 0; i < n; ++i)
            old[size_t(i)] = L->Items(First + i);
        for (Integer i = 0; i < n; ++i)
            L->SetItems(First + i, old[size_t(Order[size_t(i)])]);
    };
    permuteInts(G.FSortRowXRef.get(), Left);

    const TSortSettings* s = G.FSortSettings.get();
    SplitTornMerges(G, s, Left, n, &Order);
    if (s->SingleColumn) {
        // Only the sort column's cells travel.
        const Integer c = s->Column;
        std::vector<QString> texts(Order.size());
        std::vector<TObject*> objects(Order.size());
        for (Integer i = 0; i < n; ++i) {
            texts[size_t(i)] = G.GetGridCell(c, Left + Order[size_t(i)]);
            objects[size_t(i)] = G.GetGridObject(c, Left + Order[size_t(i)]);
        }
        for (Integer i = 0; i < n; ++i) {
            G.SetGridCell(c, Left + i, texts[size_t(i)]);
            G.SetGridObject(c, Left + i, objects[size_t(i)]);
        }
        G.Invalidate();
        return;
    }

    // Column 0 keeps its cells with NormalCellsOnly.
    const bool keepCol0 = s->NormalCellsOnly && G.FixedCols() > 0;
    std::vector<QString> col0Texts;
    std::vector<TObject*> col0Objects;
    if (keepCol0) {
        for (Integer i = 0; i < n; ++i) {
            col0Texts.push_back(G.GetGridCell(0, Left + i));
            col0Objects.push_back(G.GetGridObject(0, Left + i));
        }
    }
    G.PermuteRows(Left, Order);
    if (keepCol0)
        for (Integer i = 0; i < n; ++i) {
            G.SetGridCell(0, Left + i, col0Texts[size_t(i)]);
            G.SetGridObject(0, Left + i, col0Objects[size_t(i)]);
        }
    // A hidden row (a contracted node's child, a filtered row) stays after
    // the shown row it followed, so that expanding shows it there again.
    if (G.NumHiddenRows() > 0) {
        struct THidden {
            TGridItem* Item;
            Integer Anchor;  // the shown row before it, -1 for none
        };
        // The records stand in order of their real rows already.
        std::vector<THidden> hidden;
        hidden.reserve(size_t(G.NumHiddenRows()));
        for (Integer k = 0; k < G.NumHiddenRows(); ++k) {
            TGridItem* item = G.FGridItems->ItemsAs<TGridItem>(k);
            Integer a = item->Idx() - k - 1;
            if (a >= Left && a < Left + n)
                a = Left + where[size_t(a - Left)];
            hidden.push_back({item, a});
        }
        std::stable_sort(hidden.begin(), hidden.end(),
                         [](const THidden& a, const THidden& b) { return a.Anchor < b.Anchor; });
        std::vector<std::pair<TGridItem*, Integer>> placed;
        placed.reserve(hidden.size());
        for (size_t k = 0; k < hidden.size(); ++k)
            placed.emplace_back(hidden[k].Item, hidden[k].Anchor + 1 + Integer(k));
        G.FGridItems->Replace(placed);
    }

    // The disjunct row selection follows its rows when the cursor does.
    if (G.FMouseActions->DisjunctRowSelect() && G.FNavigation->MoveRowOnSort()) {
        std::vector<void*> flags(Order.size(), nullptr);
        auto index = [&](Integer r) { return G.NumHiddenRows() > 0 ? G.RealRowIndex(r) : r; };
        for (Integer i = 0; i < n; ++i) {
            const Integer r = index(Left + Order[size_t(i)]);
            flags[size_t(i)] = r < G.FRowSelect->Count() ? G.FRowSelect->Items(r) : nullptr;
        }
        for (Integer i = 0; i < n; ++i) {
            const Integer r = index(Left + i);
            if (r >= G.FRowSelect->Count())
                G.FRowSelect->SetCount(r + 1);
            G.FRowSelect->SetItems(r, flags[size_t(i)]);
        }
    }
    if (G.FShowModified->Enabled() && G.FModifiedRows->Count() > Left) {
        while (G.FModifiedRows->Count() < Left + n)
            G.FModifiedRows->Add(0);
        permuteInts(G.FModifiedRows.get(), Left);
    }
}

void TExStringGrid::TSortSteps::SortRows(TExStringGrid& G, Integer Left, Integer Right, TSortRun& Run, bool Indexed)
{
    if (Right <= Left)
        return;
    const Integer n = Right - Left + 1;
    SplitTornMerges(G, G.FSortSettings.get(), Left, n, nullptr);
    TLent<Integer> kept(SortRoom.Order);
    std::vector<Integer>& order = kept.V;
    order.resize(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (Indexed) {
        StableSort(order, SortRoom.OrderMerge, [&](Integer a, Integer b) {
            return Run.CompareRowsIndexed(0, Left + a, Left + b) < 0;
        });
    } else if (!Run.SortByKeys(order)) {
        const Integer dir = G.FSortSettings->Direction == sdAscending ? 1 : -1;
        const Integer col = G.FSortSettings->Column;
        StableSort(order, SortRoom.OrderMerge, [&](Integer a, Integer b) {
            return dir * Run.CompareRows(col, Left + a, Left + b) < 0;
        });
    }
    TSortSteps::ApplyRowOrder(G, Left, order);
}

// The sort column's keys sorted as flat values, with the following columns
// asked only on ties: the same order as the general comparison, for every
// style whose comparison reads the keys alone.
bool TExStringGrid::TSortRun::SortByKeys(std::vector<Integer>& Order)
{
    const Integer col = G->FSortSettings->Column;
    if (col < 0 || col > LastColumn() || !Flat(Column(col)))
        return false;
    SortPositions(col, Order.data(), Order.size());
    return true;
}

void TExStringGrid::TSortRun::SortPositions(Integer C, Integer* Rows, size_t N)
{
    const TSortSettings* s = G->FSortSettings.get();
    const bool full = s->Full && !s->SingleColumn;
    // Columns that always compare equal leave the order to the next one.
    while (full && C < LastColumn() && Column(C).Ignored)
        ++C;
    if (N < 2 || Column(C).Ignored)
        return;
    TColumn& col = Column(C);
    if (!Flat(col) || N <= 8) {
        // A few rows, or a comparison of the locale's or the application's:
        // the general one, which reads the following columns itself.
        std::vector<Integer> rows(Rows, Rows + N), merge;
        const Integer dir = s->Direction == sdDescending ? -1 : 1;
        StableSort(rows, merge, [&](Integer a, Integer b) { return dir * CompareRows(C, Base + a, Base + b) < 0; });
        std::copy(rows.begin(), rows.end(), Rows);
        return;
    }
    // The runs of equal keys go on by the next column, once the keys of this
    // one are given back.
    const std::vector<std::pair<size_t, size_t>> ties = SortFlat(col, Rows, N, full && C < LastColumn());
    for (const auto& [start, n] : ties)
        SortPositions(C + 1, Rows + start, n);
}

std::vector<std::pair<size_t, size_t>> TExStringGrid::TSortRun::SortFlat(TColumn& Col, Integer* Rows, size_t N,
                                                                          bool Ties)
{
    const TSortSettings* s = G->FSortSettings.get();
    // The cell keys: the column's own when it has them all, else made for
    // these rows alone (a column asked only to break ties).
    TLent<TCellKey> runKeys(SortRoom.RunKeys);
    const bool own = Col.Built || N == size_t(Count);
    if (own && !Col.Built)
        Build(Col);
    if (!own) {
        runKeys.V.resize(N);
        for (size_t i = 0; i < N; ++i)
            MakeKey(Col, Base + Rows[i], runKeys.V[i]);
    }
    auto cellKey = [&](const TFlatKey& K) -> const TCellKey& {
        return own ? Col.Keys.V[size_t(K.Index)] : runKeys.V[size_t(K.Index)];
    };
    const bool byClass = ByClass(Col.Style);
    // Numbers compare as numbers whatever their class in the plain styles.
    const bool numeric = ByNumber(Col.Style);
    TLent<TFlatKey> flat(SortRoom.Flat);
    std::vector<TFlatKey>& keys = flat.V;
    keys.resize(N);
    // Eight code units of every text where all are narrow, else four.
    bool narrow = true;
    for (size_t i = 0; i < N; ++i) {
        TFlatKey& f = keys[i];
        f.Index = own ? Rows[i] : Integer(i);
        const TCellKey& k = cellKey(f);
        f.Cls = byClass ? k.Cls : (numeric ? quint8(kcNumber) : quint8(kcText));
        f.Blank = k.Blank;
        f.Whole = true;
        if (f.Cls == kcText)
            narrow = narrow && k.Narrow;
        else
            f.Key = f.Cls == kcEmpty ? 0 : OrderedBits(k.Num);
    }
    for (TFlatKey& f : keys)
        if (f.Cls == kcText) {
            const TCellKey& k = cellKey(f);
            f.Key = narrow ? k.Prefix8 : k.Prefix4;
            f.Whole = narrow ? k.Whole8 : k.Whole4;
        }
    const bool ignoreBlanks = s->IgnoreBlanks;
    const bool blanksFirst = s->BlankPos == blFirst;
    const bool descending = s->Direction == sdDescending;
    // Where a comes in the order against b: blanks placed by BlankPos stand
    // first or last in both directions.
    auto order = [&](const TFlatKey& a, const TFlatKey& b) {
        if (ignoreBlanks && a.Blank != b.Blank)
            return a.Blank == blanksFirst ? -1 : 1;
        int res = 0;
        if (a.Cls != b.Cls) {
            res = a.Cls < b.Cls ? -1 : 1;
        } else if (a.Key != b.Key) {
            res = a.Key < b.Key ? -1 : 1;
        } else if (a.Cls == kcText && !(a.Whole && b.Whole)) {
            const QString& ta = cellKey(a).Text;
            const QString& tb = cellKey(b).Text;
            res = CompareUnits(ta.constData(), Integer(ta.size()), tb.constData(), Integer(tb.size()));
        }
        return descending ? -res : res;
    };
    Integer compares = 0;
    StableSort(keys, SortRoom.FlatMerge, [&](const TFlatKey& a, const TFlatKey& b) {
        ++compares;
        return order(a, b) < 0;
    });
    G->Compares += compares;
    std::vector<std::pair<size_t, size_t>> ties;
    for (size_t i = 0, start = 0; Ties && i <= N; ++i)
        if (i == N || (i > 0 && order(keys[i - 1], keys[i]) != 0)) {
            if (i - start > 1)
                ties.emplace_back(start, i - start);
            start = i;
        }
    std::vector<Integer> sorted(N);
    for (size_t i = 0; i < N; ++i)
        sorted[i] = own ? keys[i].Index : Rows[size_t(keys[i].Index)];
    std::copy(sorted.begin(), sorted.end(), Rows);
    return ties;
}

void TExStringGrid::TSortSteps::SortFrame(TExStringGrid& G, bool HideFooter, bool Indexed,
                                          const std::function<void()>& Body)
{
    G.RowsAboutToMove(G.FixedRows());
    const Integer oldTop = G.TopRow();
    G.BeginUpdate();
    const bool footer = G.FFloatingFooter->Visible();
    if (HideFooter && footer)
        G.FFloatingFooter->SetVisibleFlag(false);
    const Integer savedRow = G.Row();
    G.SortRow = savedRow;
    const bool entered = G.FEntered;
    try {
        Body();
    } catch (...) {
        G.FFloatingFooter->SetVisibleFlag(footer);
        G.EndUpdate();
        throw;
    }
    if (!G.FMouseActions->DisjunctRowSelect() || Indexed) {
        const Integer target = G.FNavigation->MoveRowOnSort() ? G.SortRow : savedRow;
        if (target != G.Row() && target >= G.FixedRows() && target < G.RowCount())
            G.MoveColRow(G.Col(), target, true, false);
    }
    G.FEntered = entered;
    if (!Indexed && !G.FNavigation->MoveRowOnSort() && G.OnRowChanged)
        G.OnRowChanged(&G, savedRow, G.Row());
    if (G.FNavigation->KeepScrollOnSort() && oldTop < G.RowCount())
        G.TCustomGrid::SetTopRow(oldTop);
    G.FFloatingFooter->SetVisibleFlag(footer);
    G.EndUpdate();
    G.Invalidate();
}

// ------------------------------------------------------------ operations

void TExStringGrid::Sort(Integer Column, TSortDirection Direction)
{
    FSortSettings->Column = Column;
    FSortSettings->Direction = Direction;
    QSort();
}

void TExStringGrid::SortByColumn(Integer Col)
{
    if (RowCount() <= 1)
        return;
    FSortSettings->Column = Col;
    QSort();
}

void TExStringGrid::InitSortXRef()
{
    FSortRowXRef->Clear();
    for (Integer i = 0; i < RowCount(); ++i)
        FSortRowXRef->Add(i);
}

void TExStringGrid::QSort()
{
    if (FSortSettings->Column < 0)
        return;
    if (FSortRowXRef->Count() != RowCount())
        InitSortXRef();
    FSortIndexes->Clear();
    TSortSteps::SortFrame(*this, true, false, [this] {
        const Integer first = FixedRows(), last = RowCount() - FixedFooters() - 1;
        TSortRun run(this, first, std::max(0, last - first + 1));
        TSortSteps::SortRows(*this, first, last, run, false);
    });
}

void TExStringGrid::QSortIndexed()
{
    if (FSortRowXRef->Count() != RowCount())
        InitSortXRef();
    if (FSortIndexes->Count() == 0)
        throw DOzeDidoRivar(QStringLiteral("No indexes specified for indexed sort"));
    TSortSteps::SortFrame(*this, true, true, [this] {
        const Integer first = FixedRows(), last = RowCount() - FixedFooters() - 1;
        TSortRun run(this, first, std::max(0, last - first + 1));
        TSortSteps::SortRows(*this, first, last, run, true);
    });
}

void TExStringGrid::QuickSort(Integer Col, Integer Left, Integer Right)
{
    Left = std::max(Left, 0);
    Right = std::min(Right, RowCount() - 1);
    if (Right <= Left)
        return;
    const Integer saved = FSortSettings->Column;
    FSortSettings->Column = Col;
    try {
        TSortRun run(this, Left, Right - Left + 1);
        TSortSteps::SortRows(*this, Left, Right, run, false);
    } catch (...) {
        FSortSettings->Column = saved;
        throw;
    }
    FSortSettings->Column = saved;
}

void TExStringGrid::QuickSortIndexed(Integer Left, Integer Right)
{
    Left = std::max(Left, 0);
    Right = std::min(Right, RowCount() - 1);
    if (Right <= Left)
        return;
    TSortRun run(this, Left, Right - Left + 1);
    TSortSteps::SortRows(*this, Left, Right, run, true);
}

namespace {

// The rows of every expanded node of the deepest node level, as ranges of
// the rows below the node up to the end of its span.
template <class Grid>
std::vector<std::pair<Integer, Integer>> DeepestNodeSpans(Grid* G)
{
    Integer deepest = 0;
    for (Integer r = G->FixedRows(); r < G->RowCount(); ++r)
        if (G->IsNode(r))
            deepest = std::max(deepest, G->GetNodeLevel(r));
    std::vector<std::pair<Integer, Integer>> spans;
    for (Integer r = G->FixedRows(); r < G->RowCount(); ++r) {
        if (!G->IsNode(r) || G->GetNodeLevel(r) != deepest || G->GetNodeState(r))
            continue;
        const Integer end = G->NodeSpanEnd(r);
        if (end - r > 2)
            spans.emplace_back(r + 1, std::min(end, G->RowCount() - G->FixedFooters()) - 1);
    }
    return spans;
}

} // namespace

void TExStringGrid::QSortGroup()
{
    if (FSortSettings->Column < 0)
        return;
    if (FSortRowXRef->Count() != RowCount())
        InitSortXRef();
    TSortSteps::SortFrame(*this, false, false, [this] {
        for (const auto& [first, last] : DeepestNodeSpans(this))
            QuickSort(FSortSettings->Column, first, last);
    });
}

void TExStringGrid::QSortGroupIndexed()
{
    if (FSortRowXRef->Count() != RowCount())
        InitSortXRef();
    if (FSortIndexes->Count() == 0)
        throw DOzeDidoRivar(QStringLiteral("No indexes specified for indexed sort"));
    TSortSteps::SortFrame(*this, false, true, [this] {
        for (const auto& [first, last] : DeepestNodeSpans(this))
            QuickSortIndexed(first, last);
    });
}

void TExStringGrid::QUnSort()
{
    const Integer n = std::min(FSortRowXRef->Count(), RowCount());
    if (n == 0)
        return;
    RowsAboutToMove(0);
    FUnSortRowXRef->Clear();
    for (Integer i = 0; i < n; ++i)
        FUnSortRowXRef->Add(FSortRowXRef->Items(i));
    BeginUpdate();
    try {
            TLent<Integer> kept(SortRoom.Order);
        std::vector<Integer>& order = kept.V;
        order.resize(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        StableSort(order, SortRoom.OrderMerge,
                   [this](Integer a, Integer b) { return FUnSortRowXRef->Items(a) < FUnSortRowXRef->Items(b); });
        const Integer savedRow = Row();
        SortRow = savedRow;
        TSortSteps::ApplyRowOrder(*this, 0, order);
        TSortSteps::PlaceHiddenRowsUnsorted(*this, n);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    Invalidate();
}

void TExStringGrid::TSortSteps::PlaceHiddenRowsUnsorted(TExStringGrid& G, Integer N)
{
    // A hidden row that kept its place before sorting goes back there among
    // the shown rows, which now stand in that order (rows 0 .. N - 1); one
    // without such a place stays after the shown row it follows.
    if (G.NumHiddenRows() == 0)
        return;
    std::vector<Integer> shown;
    for (Integer d = 0; d < G.RowCount(); ++d)
        shown.push_back(d < N ? G.FSortRowXRef->Items(d) : std::numeric_limits<Integer>::max());
    struct TPlace {
        TGridItem* Item;
        Integer Before;  // shown rows before it
        Integer Key;
    };
    std::vector<TPlace> places;
    for (Integer i = 0; i < G.NumHiddenRows(); ++i) {
        auto* it = G.FGridItems->ItemsAs<TGridItem>(i);
        const Integer now = G.DisplRowIndex(it->Idx());
        if (it->SortEntry() >= 0) {
            const Integer before =
                Integer(std::upper_bound(shown.begin(), shown.begin() + std::min<Integer>(N, Integer(shown.size())),
                                         it->SortEntry())
                        - shown.begin());
            places.push_back({it, before, it->SortEntry()});
        } else {
            places.push_back({it, std::min(now, G.RowCount()), std::numeric_limits<Integer>::max()});
        }
    }
    std::stable_sort(places.begin(), places.end(), [](const TPlace& A, const TPlace& B) {
        return A.Before != B.Before ? A.Before < B.Before : A.Key < B.Key;
    });
    std::vector<std::pair<TGridItem*, Integer>> placed;
    placed.reserve(places.size());
    for (size_t k = 0; k < places.size(); ++k)
        placed.emplace_back(places[k].Item, places[k].Before + Integer(k));
    G.FGridItems->Replace(placed);
}

bool TExStringGrid::SortLine(Integer Col, Integer Row1, Integer Row2)
{
    const Integer dir = FSortSettings->Direction == sdAscending ? 1 : -1;
    if (CompareRows(Col, Row1, Row2) != dir)
        return false;
    SortSwapRows(Row1, Row2);
    return true;
}

void TExStringGrid::SortSwapRows(Integer ARow1, Integer ARow2)
{
    if (ARow1 == ARow2)
        return;
    const Integer lo = std::min(ARow1, ARow2), hi = std::max(ARow1, ARow2);
    std::vector<Integer> order(static_cast<size_t>(hi - lo + 1));
    std::iota(order.begin(), order.end(), 0);
    std::swap(order.front(), order.back());
    // Only the two rows change places (one swap); the rows between keep theirs.
    TSortSteps::ApplyRowOrder(*this, lo, order);
    --Swaps;
}

Integer TExStringGrid::SortedRowIndex(Integer ARow) const
{
    const Integer r = ARow >= 0 && ARow < FSortRowXRef->Count() ? FSortRowXRef->Items(ARow) : ARow;
    return RealRowIndex(r);
}

Integer TExStringGrid::UnSortedRowIndex(Integer ARow) const
{
    if (FSortRowXRef->Count() == 0)
        return ARow;
    for (Integer p = 0; p < FSortRowXRef->Count(); ++p)
        if (FSortRowXRef->Items(p) == ARow)
            return p;
    return FSortRowXRef->Count();
}

QString TExStringGrid::UnSortedCells(Integer ACol, Integer ARow) const
{
    if (FSortRowXRef->Count() == 0 || ARow >= FSortRowXRef->Count())
        return Cells(ACol, ARow);
    for (Integer p = 0; p < FSortRowXRef->Count(); ++p)
        if (FSortRowXRef->Items(p) == ARow)
            return Cells(ACol, p);
    return Cells(ACol, ARow);
}

void TExStringGrid::ClickSort(Integer ACol)
{
    if (OnClickSort)
        OnClickSort(this, ACol);
}

// ------------------------------------------------------------ header click

void TExStringGrid::HeaderClickSort(Integer X, Integer Y, Integer ACol, Integer ARow, bool MoveDone)
{
    TSortSettings* s = FSortSettings.get();
    const Integer realCol = DisplToRealCol(ACol);
    Integer downCol = -1, downRow = -1;
    MouseToCell(Clickposx, Clickposy, downCol, downRow);
    if (!(s->Row == ARow && ARow == downRow && FixedRows() > 0 && !IsInCheckBox(realCol, ARow, X, Y) && s->Show
          && !MoveDone && RowCount() > 2))
        return;
    bool canSort = !IsIgnoredColumn(realCol);
    if (OnCanSort)
        OnCanSort(this, realCol, canSort);
    if (!canSort) {
        RepaintCell(ACol, s->Row);
        return;
    }
    HideInplaceEdit();
    if (FSortRowXRef->Count() != RowCount())
        InitSortXRef();
    if (s->AutoColumnMerge)
        SplitAllColumnCells();
    const Integer oldLeft = LeftCol();
    const bool keep = FNavigation->KeepHorizScroll() && (Options() & goRowSelect) != 0;
    auto restore = [&] {
        if (keep) {
            SetLeftCol(oldLeft);
            EndUpdate();
        }
    };
    if (s->IndexShow) {
        const bool key = (GetKeyState(s->IndexSortKey == ikShift ? VK_SHIFT : VK_CONTROL) & 0x8000) != 0;
        const bool initAscending = s->InitSortDirection == sdAscending;
        if (key) {
            if (FSortIndexes->FindIndex(realCol) < 0)
                FSortIndexes->AddIndex(realCol, initAscending);
            else
                FSortIndexes->ToggleIndex(realCol);
        } else if (FSortIndexes->Count() == 1 && FSortIndexes->SortColumns(0) == realCol) {
            FSortIndexes->ToggleIndex(realCol);
        } else {
            FSortIndexes->Clear();
            FSortIndexes->AddIndex(realCol, initAscending);
        }
        if (keep)
            BeginUpdate();
        SortTime = Cardinal(GetTickCount());
        try {
            if (FNumNodes > 0)
                QSortGroupIndexed();
            else
                QSortIndexed();
        } catch (...) {
            restore();
            throw;
        }
        s->Column = FSortIndexes->Count() > 0 ? FSortIndexes->SortColumns(0) : -1;
        SortTime = Cardinal(GetTickCount()) - SortTime;
        restore();
    } else {
        bool undo = false;
        if (s->Column == realCol) {
            undo = s->Direction != s->InitSortDirection && s->UndoSort;
            s->ToggleDirection();
        } else {
            s->Direction = s->InitSortDirection;
            s->Column = realCol;
        }
        SortTime = Cardinal(GetTickCount());
        if (keep)
            BeginUpdate();
        try {
            if (FNumNodes > 0)
                QSortGroup();
            else if (undo) {
                QUnSort();
                s->Column = -1;
            } else
                QSort();
        } catch (...) {
            restore();
            throw;
        }
        restore();
        SortTime = Cardinal(GetTickCount()) - SortTime;
    }
    if (s->AutoColumnMerge)
        RemergeColumnCells();
    if (FControlList->Count() > 0)
        CellControlsUpdate(true);
    ClickSort(s->Column);
}
