// TExColumnGrid: its columns written to and read from a stream, and the
// order in which the user arranged its columns kept in an INI file.
//
// Column stream: "ACG1", a 32-bit little-endian payload length, then the
// payload in Qt's data-stream format: the item count and, per item, its
// published settings as (name, value) pairs ending with an empty name.

#include "grid/columns/ExColumnGrid.h"

#include "platform/Graphics.h"
#include "platform/IniFile.h"
#include "platform/StringList.h"
#include "platform/Streams.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QVariant>

#include <limits>

namespace {

// Written at the start of every column stream and compared on load; a stream that does not open
// with these four bytes is refused before its length is read.
const char kSignature[4] = {'A', 'C', 'G', '1'};

// Copies a string list line by line into the form in which LINES_PROP settings are written.
QStringList LinesOf(const TStrings* List)
{
    QStringList lines;
    for (Integer i = 0; i < List->Count(); ++i)
        lines << List->Strings(i);
    return lines;
}

// Replaces the lines inside one BeginUpdate/EndUpdate bracket, so listeners see one change rather
// than one per line; an empty Lines leaves the list empty.
void SetLines(TStrings* List, const QStringList& Lines)
{
    List->BeginUpdate();
    List->Clear();
    for (const QString& l : Lines)
        List->Add(l);
    List->EndUpdate();
}

// Packs a style set into an int with one bit per style, the bit position being the style's
// enumeration value; only the four styles listed are packed.
int StyleBits(TFontStyles S)
{
    int bits = 0;
    for (TFontStyle f : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (S.Contains(f))
            bits |= 1 << f;
    return bits;
}

// Inverse of StyleBits: bits that belong to none of the four listed styles are ignored.
TFontStyles StyleOf(int Bits)
{
    TFontStyles s;
    for (TFontStyle f : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (Bits & (1 << f))
            s |= f;
    return s;
}

// A font as a four-entry list of name, size, colour as int and style bits; SetFontValue reads the
// entries back in this order.
QVariant FontValue(const TFont* F)
{
    return QVariantList{F->Name(), F->Size(), int(F->Color()), StyleBits(F->Style())};
}

// The one error every value check raises; LoadColumnsFromStream catches it around a setter and
// rethrows it naming the column and property.
[[noreturn]] void InvalidValue()
{
    throw EReadError(QStringLiteral("Invalid property value"));
}

// The integer a value holds, refused unless it is one in Lo .. Hi.
int IntIn(const QVariant& V, Int64 Lo, Int64 Hi)
{
    // The type must be Int exactly: Int 5 passes a 0 .. 15 check, while Int 16 or the String "5"
    // is refused.
    if (V.typeId() != QMetaType::Int || V.toInt() < Lo || V.toInt() > Hi)
        InvalidValue();
    return V.toInt();
}

// Only an exact Bool passes; an Int 1 is refused.
bool BoolOf(const QVariant& V)
{
    if (V.typeId() != QMetaType::Bool)
        InvalidValue();
    return V.toBool();
}

QString StringOf(const QVariant& V)
{
    if (V.typeId() != QMetaType::QString)
        InvalidValue();
    return V.toString();
}

QStringList LinesOf(const QVariant& V)
{
    if (V.typeId() != QMetaType::QStringList)
        InvalidValue();
    return V.toStringList();
}

// A list value of Count entries.
QVariantList ListOf(const QVariant& V, qsizetype Count)
{
    // Type is checked before size, and the size must match exactly: a font value of 3 or 5 entries
    // is refused, neither padded nor cut.
    if (V.typeId() != QMetaType::QVariantList)
        InvalidValue();
    QVariantList l = V.toList();
    if (l.size() != Count)
        InvalidValue();
    return l;
}

// Pixel sizes of columns and their limits, as the grid keeps them.
constexpr Int64 MaxPixels = 32767;
// With -AnyInt - 1 .. AnyInt a range covers every qint32, so for such settings only the Int type
// is really checked.
constexpr Int64 AnyInt = std::numeric_limits<qint32>::max();
// Font sizes in points (negative: in pixels).
constexpr Int64 MaxFontSize = 1000;

// All four entries are checked before the font is touched, so a refused value leaves it as it was;
// a size of -12 means 12 pixels.
void SetFontValue(TFont* F, const QVariant& V)
{
    const QVariantList l = ListOf(V, 4);
    if (l[0].typeId() != QMetaType::QString)
        InvalidValue();
    const int size = IntIn(l[1], -MaxFontSize, MaxFontSize);
    const int color = IntIn(l[2], -AnyInt - 1, AnyInt);
    const int style = IntIn(l[3], 0, 15);
    F->SetName(l[0].toString());
    F->SetSize(size);
    F->SetColor(TColor(color));
    F->SetStyle(StyleOf(style));
}

// Colour, width and style as a three-entry list, read back by SetPenValue in that order.
QVariant PenValue(const TPen* P)
{
    return QVariantList{int(P->Color()), P->Width(), int(P->Style())};
}

// Width is held to 0 .. MaxPixels and style to psSolid .. psInsideFrame, all checked before the
// pen changes.
void SetPenValue(TPen* P, const QVariant& V)
{
    const QVariantList l = ListOf(V, 3);
    const int color = IntIn(l[0], -AnyInt - 1, AnyInt);
    const int width = IntIn(l[1], 0, MaxPixels);
    const int style = IntIn(l[2], psSolid, psInsideFrame);
    P->SetColor(TColor(color));
    P->SetWidth(width);
    P->SetStyle(TPenStyle(style));
}

// One value of a column stream, in Qt's data-stream form of a variant: only
// the kinds the writer writes, every count checked against the bytes left
// before anything is made for it, lists of values one level deep.
QVariant ReadValue(QDataStream& In, bool Nested = false)
{
    // Any failed read turns into EReadError instead of leaving a zeroed value in place.
    const auto check = [&In] {
        if (In.status() != QDataStream::Ok)
            throw EReadError(QStringLiteral("Stream read error"));
    };
    // Refuses a count when even the smallest encoding of that many elements would not fit in the
    // bytes left: 1000 strings need at least 4000 bytes, so with 100 left nothing is allocated.
    // The product is taken in 64 bits so a count near 2^32 cannot wrap.
    const auto count = [&In, &check](qint64 MinItemSize) {
        quint32 n = 0;
        In >> n;
        check();
        if (qint64(n) * MinItemSize > In.device()->bytesAvailable())
            throw EReadError(QStringLiteral("Stream read error"));
        return qsizetype(n);
    };
    // Each variant opens with a 32-bit type id and a one-byte null flag; the flag is read to keep
    // the stream aligned, and its value is not used.
    quint32 type = 0;
    qint8 isNull = 0;
    In >> type >> isNull;
    check();
    QVariant value;
    switch (type) {
    case QMetaType::Bool: {
        bool b = false;
        In >> b;
        value = b;
        break;
    }
    case QMetaType::Int: {
        qint32 i = 0;
        In >> i;
        value = int(i);
        break;
    }
    case QMetaType::QString: {
        QString text;
        In >> text;
        value = text;
        break;
    }
    case QMetaType::QStringList: {
        // A string takes at least its 4-byte length prefix, hence 4 per line.
        const qsizetype n = count(4);
        QStringList lines;
        for (qsizetype i = 0; i < n; ++i) {
            QString line;
            In >> line;
            check();
            lines << line;
        }
        value = lines;
        break;
    }
    case QMetaType::QVariantList: {
        // A list inside a list is refused, which limits the recursion to one level.
        if (Nested)
            InvalidValue();
        // Each element is a variant with at least a 4-byte type and a 1-byte null flag, hence 5.
        const qsizetype n = count(5);
        QVariantList list;
        for (qsizetype i = 0; i < n; ++i)
            list << ReadValue(In, true);
        value = list;
        break;
    }
    default:
        // Any type the writer does not produce is refused.
        InvalidValue();
    }
    // Catches a short Bool, Int or String read, which the cases above do not check themselves.
    check();
    return value;
}

// One published setting: how it is written and read back.
struct TColumnProperty {
    // The name written in the stream and matched exactly on load.
    const char* Name;
    std::function<QVariant(const TGridColumnItem*)> Get;
    // Checks the value's type and range and throws EReadError before changing the item when they
    // are wrong.
    std::function<void(TGridColumnItem*, const QVariant&)> Set;
    // Written only when this answers true (default: always).
    std::function<bool(const TGridColumnItem*)> Stored;
};

// An integer or enumeration setting: a stored value outside Lo .. Hi is refused.
#define INT_PROP(N, Type, Lo, Hi)                                                                   \
    TColumnProperty{#N, [](const TGridColumnItem* I) { return QVariant(int(I->N())); },              \
                    [](TGridColumnItem* I, const QVariant& V) { I->Set##N(Type(IntIn(V, Lo, Hi))); }, {}}
// A Bool setting, always written.
#define BOOL_PROP(N)                                                                           \
    TColumnProperty{#N, [](const TGridColumnItem* I) { return QVariant(I->N()); },              \
                    [](TGridColumnItem* I, const QVariant& V) { I->Set##N(BoolOf(V)); }, {}}
// Written only when non-empty, so on load an absent string leaves what Add gave the item.
#define STR_PROP(N)                                                                            \
    TColumnProperty{#N, [](const TGridColumnItem* I) { return QVariant(I->N()); },              \
                    [](TGridColumnItem* I, const QVariant& V) { I->Set##N(StringOf(V)); },      \
                    [](const TGridColumnItem* I) { return !I->N().isEmpty(); }}
// Written only when the list has lines; reading replaces the item's list.
#define LINES_PROP(N)                                                                           \
    TColumnProperty{#N, [](const TGridColumnItem* I) { return QVariant(LinesOf(I->N())); },      \
                    [](TGridColumnItem* I, const QVariant& V) { SetLines(I->N(), LinesOf(V)); }, \
                    [](const TGridColumnItem* I) { return I->N()->Count() > 0; }}
// Always written, as FontValue's four-entry list.
#define FONT_PROP(N)                                                                      \
    TColumnProperty{#N, [](const TGridColumnItem* I) { return FontValue(I->N()); },        \
                    [](TGridColumnItem* I, const QVariant& V) { SetFontValue(I->N(), V); }, {}}
// Always written, as PenValue's three-entry list.
#define PEN_PROP(N)                                                                       \
    TColumnProperty{#N, [](const TGridColumnItem* I) { return PenValue(I->N()); },         \
                    [](TGridColumnItem* I, const QVariant& V) { SetPenValue(I->N(), V); }, {}}

// In the order of declaration; Width and Header act on the grid as they are read.
const std::vector<TColumnProperty>& ColumnProperties()
{
    // Built once on first use. The writer walks it in this order; the reader looks names up in it,
    // so a stream may list properties in any order and they are applied as they come.
    static const std::vector<TColumnProperty> props = {
        INT_PROP(AutoMinSize, Integer, 0, MaxPixels),
        INT_PROP(AutoMaxSize, Integer, 0, MaxPixels),
        INT_PROP(Alignment, TAlignment, taLeftJustify, taCenter),
        INT_PROP(Borders, TCellBorders, 0, 15),
        PEN_PROP(BorderPen),
        STR_PROP(CheckFalse),
        STR_PROP(CheckTrue),
        INT_PROP(Color, TColor, -AnyInt - 1, AnyInt),
        INT_PROP(ColumnPopupType, TColumnPopupType, cpFixedCellsRClick, cpAllCellsLClick),
        LINES_PROP(ComboItems),
        INT_PROP(DropDownCount, Integer, 0, MaxPixels),
        INT_PROP(EditLength, Integer, 0, AnyInt),
        STR_PROP(EditMask),
        INT_PROP(Editor, TEditorType, edNormal, edMaskEditBtn),
        LINES_PROP(Filter),
        BOOL_PROP(FilterCaseSensitive),
        BOOL_PROP(Fixed),
        STR_PROP(FloatFormat),
        FONT_PROP(Font),
        STR_PROP(Header),
        INT_PROP(HeaderAlignment, TAlignment, taLeftJustify, taCenter),
        FONT_PROP(HeaderFont),
        INT_PROP(MinSize, Integer, 0, MaxPixels),
        INT_PROP(MaxSize, Integer, 0, MaxPixels),
        STR_PROP(Name),
        BOOL_PROP(Password),
        TColumnProperty{"PrintBorderCustom", [](const TGridColumnItem* I) { return QVariant(I->PrintBorderCustom()); },
                        [](TGridColumnItem* I, const QVariant& V) { I->SetPrintBorderCustom(BoolOf(V)); },
                        [](const TGridColumnItem* I) { return !I->PrintBorderCustom(); }},
        INT_PROP(PrintBorders, TCellBorders, 0, 15),
        PEN_PROP(PrintBorderPen),
        INT_PROP(PrintColor, TColor, -AnyInt - 1, AnyInt),
        TColumnProperty{"PrintFontCustom", [](const TGridColumnItem* I) { return QVariant(I->PrintFontCustom()); },
                        [](TGridColumnItem* I, const QVariant& V) { I->SetPrintFontCustom(BoolOf(V)); },
                        [](const TGridColumnItem* I) { return !I->PrintFontCustom(); }},
        FONT_PROP(PrintFont),
        BOOL_PROP(ReadOnly),
        BOOL_PROP(ShowBands),
        INT_PROP(SortStyle, TSortStyle, ssAutomatic, ssAlphaNumericNoCase),
        STR_PROP(SortPrefix),
        STR_PROP(SortSuffix),
        INT_PROP(SpinMax, Integer, -AnyInt - 1, AnyInt),
        INT_PROP(SpinMin, Integer, -AnyInt - 1, AnyInt),
        INT_PROP(SpinStep, Integer, -AnyInt - 1, AnyInt),
        INT_PROP(Tag, Integer, -AnyInt - 1, AnyInt),
        INT_PROP(Width, Integer, 0, MaxPixels),
    };
    return props;
}

#undef INT_PROP
#undef BOOL_PROP
#undef STR_PROP
#undef LINES_PROP
#undef FONT_PROP
#undef PEN_PROP

} // namespace

// ============================================================ TExColumnGridIO

TExColumnGridIO::TExColumnGridIO(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TGridColumnCollection>(dynamic_cast<TExColumnGrid*>(AOwner)))
{
}

TExColumnGridIO::~TExColumnGridIO() = default;

// ============================================================ column streams

void TExColumnGrid::SaveColumnsToStream(TStream* st)
{
    // Columns are copied into a separate collection owned by this grid, so items still read live
    // widths through Grid(); FNoRecursiveUpdate keeps the copy from resizing or repainting the
    // grid.
    TExColumnGridIO carrier(this);
    carrier.Items()->FNoRecursiveUpdate = true;
    carrier.Items()->Assign(FColumnCollection.get());

    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // A fixed data-stream version keeps counts, strings and variants encoded alike for writer and
    // reader.
    out.setVersion(QDataStream::Qt_6_0);
    // Written as qint32 to match the reader, which accepts 0 .. MAX_COLUMNS + 1.
    out << qint32(carrier.Items()->Count());
    for (Integer i = 0; i < carrier.Items()->Count(); ++i) {
        const TGridColumnItem* item = carrier.Items()->Items(i);
        // A property with no Stored test is always written, the others only when the test passes.
        for (const TColumnProperty& p : ColumnProperties())
            if (!p.Stored || p.Stored(item))
                out << QString::fromLatin1(p.Name) << p.Get(item);
        // An empty name ends the item's pairs; no property name is empty, so it cannot clash.
        out << QString();
    }
    const quint32 n = quint32(payload.size());
    // Length goes out byte by byte, little-endian on any host: a 300-byte payload (0x12C) gives 2C
    // 01 00 00.
    const char length[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
    st->WriteBuffer(kSignature, 4);
    st->WriteBuffer(length, 4);
    st->WriteBuffer(payload);
}

void TExColumnGrid::LoadColumnsFromStream(TStream* st)
{
    // Set before anything can throw; the Reset guard clears it on every exit, normal or by
    // exception.
    FColumnCollection->FNoRecursiveUpdate = true;
    struct Reset {
        TGridColumnCollection* C;
        ~Reset() { C->FNoRecursiveUpdate = false; }
    } reset{FColumnCollection.get()};

    char head[8];
    st->ReadBuffer(head, 8);
    if (QByteArray(head, 4) != QByteArray(kSignature, 4))
        throw EReadError(QStringLiteral("Invalid stream format"));
    // Bytes are taken as unsigned, so a high byte such as 0x80 does not sign-extend into the
    // length.
    const quint32 n = quint32(uchar(head[4])) | quint32(uchar(head[5])) << 8 | quint32(uchar(head[6])) << 16
                      | quint32(uchar(head[7])) << 24;
    // A length beyond what is left in the stream is refused before the buffer is allocated.
    if (Int64(n) > st->Size() - st->Position())
        throw EReadError(QStringLiteral("Stream read error"));
    // The payload is read whole, so bytesAvailable in ReadValue counts only payload bytes left.
    QByteArray payload(qsizetype(n), '\0');
    st->ReadBuffer(payload.data(), payload.size());

    // Items are read into a separate collection and copied into the grid's columns only after the
    // whole payload parses; Width and Header still reach the grid as they are read, since the
    // carrier's items find this grid through Grid().
    TExColumnGridIO carrier(this);
    carrier.Items()->FNoRecursiveUpdate = true;
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    qint32 count = 0;
    in >> count;
    // A negative or oversized count is refused before any item is made.
    if (count < 0 || count > MAX_COLUMNS + 1)
        throw EReadError(QStringLiteral("Invalid stream format"));
    for (qint32 i = 0; i < count; ++i) {
        // Add gives each item after the first the visual settings of the one before, so settings
        // absent from the stream follow the previous column.
        TGridColumnItem* item = carrier.Items()->Add();
        for (;;) {
            QString name;
            in >> name;
            if (in.status() != QDataStream::Ok)
                throw EReadError(QStringLiteral("Stream read error"));
            if (name.isEmpty())
                break;
            const QVariant value = ReadValue(in);
            const auto& props = ColumnProperties();
            // Linear search by exact name against the Latin-1 view of each table entry.
            const auto it = std::find_if(props.begin(), props.end(),
                                         [&](const TColumnProperty& p) { return name == QLatin1String(p.Name); });
            if (it == props.end())
                throw EReadError(QStringLiteral("Error reading %1.%2: Property does not exist")
                                     .arg(item->GetDisplayName(), name));
            // Only errors from the setter are reworded with the column's display name; errors from
            // ReadValue above pass through unchanged.
            try {
                it->Set(item, value);
            } catch (const EReadError&) {
                throw EReadError(QStringLiteral("Error reading %1.%2: Invalid property value").arg(item->GetDisplayName(), name));
            }
        }
    }
    // The grid's columns are replaced in one step from the fully read carrier.
    FColumnCollection->Assign(carrier.Items());
    Invalidate();
}

// ------------------------------------------------------------ column positions

void TExColumnGrid::SaveColumnPositions(const QString& Key, const QString& Section)
{
    TIniFile ini(Key);
    std::vector<Integer> positions;
    for (Integer i = 0; i < FColumnCollection->Count(); ++i)
        positions.push_back(FColumnCollection->Items(i)->DefIdx());
    // One integer per column, its DefIdx, under numbered keys built from the prefix CP.
    ini.WriteIntegers(Section, NumberedKeys(QStringLiteral("CP"), FColumnCollection->Count()), positions);
}

void TExColumnGrid::LoadColumnPositions(const QString& Key, const QString& Section)
{
    TIniFile ini(Key);
    const Integer count = FColumnCollection->Count();
    std::vector<Integer> positions;
    std::vector<bool> seen(size_t(count), false);
    // A missing key comes back as -1, which the check below refuses.
    const std::vector<Integer> read = ini.ReadIntegers(Section, NumberedKeys(QStringLiteral("CP"), count), std::vector<Integer>(size_t(count), -1));
    // Only a permutation of 0 .. count - 1 passes: with 3 columns, 2,0,1 passes, while 2,0,2 stops
    // at the third value because 2 was already seen.
    for (Integer i = 0; i < count; ++i) {
        const Integer v = read[size_t(i)];
        // A missing key, or values that are no arrangement of the columns,
        // leave the columns as they are.
        if (v < 0 || v >= count || seen[size_t(v)])
            return;
        seen[size_t(v)] = true;
        positions.push_back(v);
    }
    // Columns return to the default order first. Item positions[j] then gets target j, so
    // ResetOrganization moves it to place j: with 2,0,1, item 2 gets 0, item 0 gets 1 and item 1
    // gets 2.
    ResetColumnOrder();
    for (Integer j = 0; j < count; ++j)
        FColumnCollection->Items(positions[size_t(j)])->SetDefIdx(j);
    FColumnCollection->ResetOrganization();
    // After the moves each item takes back the saved value for its new place, so a later
    // SaveColumnPositions writes the same list.
    for (Integer i = 0; i < count; ++i)
        FColumnCollection->Items(i)->SetDefIdx(positions[size_t(i)]);
}

void TExColumnGrid::SaveColPositions()
{
    // Only clIniFile sends positions to the INI file named in ColumnSize; every other location is
    // left to the string grid.
    if (ColumnSize()->Location() == clIniFile)
        SaveColumnPositions(ColumnSize()->Key(), ColumnSize()->Section());
    else
        TExStringGrid::SaveColPositions();
}

void TExColumnGrid::LoadColPositions()
{
    if (ColumnSize()->Location() == clIniFile)
        LoadColumnPositions(ColumnSize()->Key(), ColumnSize()->Section());
    else
        TExStringGrid::LoadColPositions();
}
