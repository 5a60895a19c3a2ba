// TExStringGrid: layout kept outside the form. Column widths and order in
// an INI file or in the per-user store that stands for the registry, the
// one-line column-states text, the visual properties as key=value lines and
// the print settings in an INI file.

#include "grid/ExGrid.h"
#include "grid/exchange/ExchangeUtil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <map>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Streams.h"
#include "platform/Text.h"

// As in the selection part, these casts hold only because the grid derives from this part.
TExStringGrid& TExGridSettingsFiles::Grid() { return static_cast<TExStringGrid&>(*this); }
const TExStringGrid& TExGridSettingsFiles::Grid() const { return static_cast<const TExStringGrid&>(*this); }

// The grid's helpers that only this source uses.
struct TExStringGrid::TColumnOrderSteps {
    // A nested class of the grid has member access, so this helper can fill FColumnOrder.
    // LoadColPositions and StringToColumnStates both call it.
    static void ReadColumnOrder(TExStringGrid& G, const std::vector<Integer>& Values, Integer Total);
};

namespace {

// ------------------------------------------------------------------ stores

// The per-user store standing for the registry: one INI file, the key and
// its subkey joined into the section name.
QString RegistryFile()
{
    // mkpath creates the configuration folder on first use, so the INI file can be written there.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("Arvinto-registry.ini"));
}

// The opened INI file and the section its entries go under. The file is owned here and released
// with the struct.
struct TColumnStore {
    std::unique_ptr<TIniFile> Ini;
    QString Section;
};

// The store of a column-size or column-position operation; none when Key or
// Section is empty or the grid is being designed.
bool OpenStore(const TColumnSize* Size, bool Designing, TColumnStore& Store)
{
    // Every load and save of column sizes or positions returns early when this fails, leaving
    // widths and order as they were.
    if (Size->Key().isEmpty() || Size->Section().isEmpty() || Designing)
        return false;
    // With clIniFile, Key is the INI file's path and Section is used as is. Otherwise one per-user
    // file holds all grids, and Key "A" with Section "B" becomes section "A\B".
    if (Size->Location() == clIniFile) {
        Store.Ini = std::make_unique<TIniFile>(Size->Key());
        Store.Section = Size->Section();
    } else {
        Store.Ini = std::make_unique<TIniFile>(RegistryFile());
        Store.Section = Size->Key() + u'\\' + Size->Section();
    }
    return true;
}

Integer StrToInt(const QString& S)
{
    bool ok = false;
    const QString t = S.trimmed();
    // After trimming, accepts a decimal number or '$' followed by hex digits: " $1F " gives 31,
    // "42" gives 42. Any other text throws EConvertError.
    const Integer v = t.startsWith(u'$') ? Integer(t.mid(1).toUInt(&ok, 16)) : t.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
    return v;
}

// ------------------------------------------------------------------ colours

struct TColorName {
    TColor Color;
    const char* Name;
};

// Colours with a name are written by name. When two entries share a value, the first one found is
// written.
constexpr TColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"}, {clNavy, "clNavy"},
    {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"}, {clSilver, "clSilver"}, {clRed, "clRed"},
    {clLime, "clLime"}, {clYellow, "clYellow"}, {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"},
    {clWhite, "clWhite"}, {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"}, {clMenuText, "clMenuText"},
    {clNone, "clNone"}, {clScrollBar, "clScrollBar"}, {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
};

QString ColorToString(TColor Color)
{
    for (const TColorName& n : kColorNames)
        if (n.Color == Color)
            return QLatin1String(n.Name);
    // A colour without a name is written as '$' and eight uppercase hex digits, e.g. 0x00FF8000
    // gives "$00FF8000", which StringToColor reads back through StrToInt.
    return u'$' + QStringLiteral("%1").arg(quint32(Color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& S)
{
    // An empty value yields clNone, so a colour key missing from a visual-properties file sets
    // clNone rather than keeping the colour.
    if (S.isEmpty())
        return clNone;
    // Names match case-insensitively, so "CLRED" reads as clRed.
    for (const TColorName& n : kColorNames)
        if (S.compare(QLatin1String(n.Name), Qt::CaseInsensitive) == 0)
            return n.Color;
    return TColor(StrToInt(S));
}

QString BoolToString(bool B)
{
    return B ? QStringLiteral("true") : QStringLiteral("false");
}

QString StyleToString(TFontStyles Style)
{
    // Written as a comma list of the set flags, in a fixed order; no style gives an empty text.
    QStringList parts;
    if (Style.Contains(fsBold))
        parts << QStringLiteral("fsBold");
    if (Style.Contains(fsItalic))
        parts << QStringLiteral("fsItalic");
    if (Style.Contains(fsUnderline))
        parts << QStringLiteral("fsUnderline");
    if (Style.Contains(fsStrikeOut))
        parts << QStringLiteral("fsStrikeOut");
    return parts.join(u',');
}

TFontStyles StringToStyle(const QString& S)
{
    TFontStyles style;
    // Each flag name is searched anywhere in the text, so order and separators do not matter:
    // "fsItalic,fsBold" and "fsBold fsItalic" both give bold italic.
    if (S.contains(QStringLiteral("fsBold")))
        style |= fsBold;
    if (S.contains(QStringLiteral("fsItalic")))
        style |= fsItalic;
    if (S.contains(QStringLiteral("fsUnderline")))
        style |= fsUnderline;
    if (S.contains(QStringLiteral("fsStrikeOut")))
        style |= fsStrikeOut;
    return style;
}

Integer StyleToBits(TFontStyles Style)
{
    // The print settings store the style as bits: bold 1, italic 2, underline 4, strike-out 8, so
    // bold underline is 5.
    return (Style.Contains(fsBold) ? 1 : 0) | (Style.Contains(fsItalic) ? 2 : 0)
           | (Style.Contains(fsUnderline) ? 4 : 0) | (Style.Contains(fsStrikeOut) ? 8 : 0);
}

TFontStyles BitsToStyle(Integer Bits)
{
    TFontStyles style;
    // Bits above 8 are ignored, so 21 reads as bold underline.
    if (Bits & 1)
        style |= fsBold;
    if (Bits & 2)
        style |= fsItalic;
    if (Bits & 4)
        style |= fsUnderline;
    if (Bits & 8)
        style |= fsStrikeOut;
    return style;
}

// One line of the visual-properties file: how to write and apply it.
struct TVisualProp {
    // The key is also the name on the file's line. Get renders the current value as text and Set
    // parses and applies one, so saving and loading share one table and one key list.
    QString Key;
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
};

using TVisualProps = std::vector<TVisualProp>;

void AddColor(TVisualProps& P, const QString& Key, std::function<TColor()> Get, std::function<void(TColor)> Set)
{
    P.push_back({Key, [Get] { return ColorToString(Get()); }, [Set](const QString& V) { Set(StringToColor(V)); }});
}

void AddBool(TVisualProps& P, const QString& Key, std::function<bool()> Get, std::function<void(bool)> Set)
{
    // Only "true" in any letter case reads as true. Anything else, including a missing value,
    // gives false.
    P.push_back({Key, [Get] { return BoolToString(Get()); },
                 [Set](const QString& V) { Set(V.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0); }});
}

void AddInt(TVisualProps& P, const QString& Key, std::function<Integer()> Get, std::function<void(Integer)> Set)
{
    // A malformed or missing value throws through StrToInt before Set is reached.
    P.push_back({Key, [Get] { return QString::number(Get()); }, [Set](const QString& V) { Set(StrToInt(V)); }});
}

// A size in pixels (or a font size in points): beyond what a screen shows
// it is no valid value, as a malformed integer is not.
void AddSize(TVisualProps& P, const QString& Key, Integer Max, std::function<Integer()> Get,
             std::function<void(Integer)> Set)
{
    P.push_back({Key, [Get] { return QString::number(Get()); }, [Set, Max](const QString& V) {
                     const Integer v = StrToInt(V);
                     // Bounds are symmetric. With Max 100, the values -100 to 100 pass, while 101
                     // throws EConvertError quoting at most 64 characters of the value.
                     if (v < -Max || v > Max)
                         throw EConvertError(QStringLiteral("'%1' is not a valid size").arg(V.left(64)));
                     Set(v);
                 }});
}

void AddFont(TVisualProps& P, const QString& Prefix, TFont* Font)
{
    // Each font takes four lines: Prefix.Color, Prefix.Style, Prefix.Size and Prefix.Name, in that
    // order.
    AddColor(P, Prefix + QStringLiteral(".Color"), [Font] { return Font->Color(); },
             [Font](TColor C) { Font->SetColor(C); });
    P.push_back({Prefix + QStringLiteral(".Style"), [Font] { return StyleToString(Font->Style()); },
                 [Font](const QString& V) { Font->SetStyle(StringToStyle(V)); }});
    AddSize(P, Prefix + QStringLiteral(".Size"), Max_File_Font_Size, [Font] { return Font->Size(); },
            [Font](Integer S) { Font->SetSize(S); });
    P.push_back({Prefix + QStringLiteral(".Name"), [Font] { return Font->Name(); },
                 [Font](const QString& V) { Font->SetName(V); }});
}

// An enumeration by identifier; an unknown or empty one leaves it unchanged.
template <class E>
void AddEnum(TVisualProps& P, const QString& Key, QStringList Names, std::function<E()> Get,
             std::function<void(E)> Set)
{
    P.push_back({Key,
                 [Get, Names] {
                     const Integer i = Integer(Get());
                     // The enumerator's value is the index into Names, so the names must follow
                     // the declaration order. A value past the list writes an empty identifier.
                     return i >= 0 && i < Names.size() ? Names[i] : QString();
                 },
                 [Set, Names](const QString& V) {
                     // An empty value never matches, so an empty name in the list (as for the last
                     // Look) is never applied when read.
                     for (Integer i = 0; i < Names.size(); ++i)
                         if (!V.isEmpty() && V.compare(Names[i], Qt::CaseInsensitive) == 0) {
                             Set(E(i));
                             return;
                         }
                 }});
}

} // namespace

// ------------------------------------------------------------ column sizes

void TExGridSettingsFiles::SaveColSizes()
{
    TExStringGrid& G = Grid();
    TColumnStore store;
    if (!OpenStore(G.FColumnSize.get(), G.IsDesigning(), store))
        return;
    std::vector<Integer> widths;
    for (Integer n = 0; n < G.ColCount(); ++n)
        widths.push_back(G.ColWidths(n));
    // One key per column, numbered through NumberedKeys with the prefix "Col", and all columns are
    // written, hidden or not.
    store.Ini->WriteIntegers(store.Section, NumberedKeys(QStringLiteral("Col"), G.ColCount()), widths);
}

void TExGridSettingsFiles::LoadColSizes()
{
    TExStringGrid& G = Grid();
    TColumnStore store;
    if (!OpenStore(G.FColumnSize.get(), G.IsDesigning(), store))
        return;
    std::vector<Integer> widths;
    for (Integer n = 0; n < G.ColCount(); ++n)
        widths.push_back(G.ColWidths(n));
    // The current widths serve as defaults, so a column without a key keeps its width.
    widths = store.Ini->ReadIntegers(store.Section, NumberedKeys(QStringLiteral("Col"), G.ColCount()), widths);
    // A width beyond what a screen shows is taken as no entry.
    for (Integer n = 0; n < G.ColCount() && n < Integer(widths.size()); ++n) {
        const Integer w = widths[std::size_t(n)];
        // Equal widths are skipped, and a negative value is treated like an oversized one.
        if (w != G.ColWidths(n) && w >= 0 && w <= Max_Screen_Extent)
            G.SetColWidths(n, w);
    }
}

// Fills the order list with the inverse of Values: for every column p, the
// position at which p occurs.
void TExStringGrid::TColumnOrderSteps::ReadColumnOrder(TExStringGrid& G, const std::vector<Integer>& Values,
                                                       Integer Total)
{
    // The list is emptied first, so columns missing from Values get no entry at all.
    G.FColumnOrder->Clear();
    // Where each column first occurs, found in one pass over the values.
    std::vector<Integer> at(std::size_t(std::max<Integer>(Total, 0)), -1);
    for (std::size_t i = 0; i < Values.size(); ++i)
        if (Values[i] >= 0 && Values[i] < Total && at[std::size_t(Values[i])] < 0)
            at[std::size_t(Values[i])] = Integer(i);
    // Values {2, 0, 1} with Total 3 give at = {1, 2, 0}, so the order list receives 1, 2, 0.
    for (Integer i : at)
        if (i >= 0)
            G.FColumnOrder->Add(i);
}

void TExGridSettingsFiles::SaveColPositions()
{
    TExStringGrid& G = Grid();
    TColumnStore store;
    if (!OpenStore(G.FColumnSize.get(), G.IsDesigning(), store))
        return;
    std::vector<Integer> order;
    // The order list is saved as it stands, one Pos key per entry, so its length may differ from
    // the column count.
    for (Integer n = 0; n < G.FColumnOrder->Count(); ++n)
        order.push_back(G.FColumnOrder->Items(n));
    store.Ini->WriteIntegers(store.Section, NumberedKeys(QStringLiteral("Pos"), G.FColumnOrder->Count()), order);
}

void TExGridSettingsFiles::LoadColPositions()
{
    TExStringGrid& G = Grid();
    TColumnStore store;
    if (!OpenStore(G.FColumnSize.get(), G.IsDesigning(), store))
        return;
    const Integer total = G.TotalColCount();
    // Pos0 is read even for no column: without it nothing changes.
    const Integer keys = std::max<Integer>(total, 1);
    // Keys that are missing read as -1.
    const std::vector<Integer> read = store.Ini->ReadIntegers(store.Section, NumberedKeys(QStringLiteral("Pos"), keys),
                                                              std::vector<Integer>(std::size_t(keys), -1));
    // A missing Pos0 means nothing was saved, and the order stays untouched.
    if (read.empty() || read[0] == -1)
        return;
    std::vector<Integer> values;
    // Only the first total keys are used, and -1 entries are dropped so the rest close up: {1, -1,
    // 0} gives {1, 0}.
    for (Integer n = 0; n < total; ++n)
        if (read[std::size_t(n)] != -1)
            values.push_back(read[std::size_t(n)]);
    // ResetColumnOrder runs while the order list holds the inverse of the stored values.
    TExStringGrid::TColumnOrderSteps::ReadColumnOrder(G, values, total);
    // Hidden columns are recorded before ResetColumnOrder and hidden again right after it.
    std::vector<Integer> hidden;
    for (Integer c = 0; c < total; ++c)
        if (G.IsHiddenColumn(c))
            hidden.push_back(c);
    G.ResetColumnOrder();
    for (Integer c : hidden)
        G.HideColumn(c);
    // The order list ends up holding the stored values themselves, which is what SaveColPositions
    // writes back.
    G.FColumnOrder->Clear();
    for (Integer v : values)
        G.FColumnOrder->Add(v);
}

// ------------------------------------------------------------ column states

QString TExGridSettingsFiles::ColumnStatesToString()
{
    TExStringGrid& G = Grid();
    // The format is count#widths#order#visible. For example, "3#64,64,80#0,1,2#1,1,0" is three
    // columns with the last hidden.
    const Integer total = G.TotalColCount();
    QStringList widths, order, visible;
    for (Integer c = 0; c < total; ++c) {
        // Columns from ColCount up to the total count have no width of their own, so the default
        // width is written.
        widths << QString::number(c < G.ColCount() ? G.ColWidths(c) : G.DefaultColWidth());
        order << QString::number(
            G.FColumnOrder->Count() > 0 ? (c < G.FColumnOrder->Count() ? G.FColumnOrder->Items(c) : c) : c);
        visible << (G.IsHiddenColumn(c) ? QStringLiteral("0") : QStringLiteral("1"));
    }
    return QString::number(total) + u'#' + widths.join(u',') + u'#' + order.join(u',') + u'#' + visible.join(u',');
}

void TExGridSettingsFiles::StringToColumnStates(const QString& Value)
{
    TExStringGrid& G = Grid();
    // A text without '#' is ignored silently, unlike a malformed one, which throws.
    if (!Value.contains(u'#'))
        return;
    const QStringList parts = Value.split(u'#');
    // Parts that are missing read as empty texts.
    const auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    const auto numbers = [](const QString& S) {
        std::vector<Integer> v;
        // Each entry goes through StrToInt, so one bad number throws before anything has changed.
        if (!S.isEmpty())
            for (const QString& x : S.split(u','))
                v.push_back(StrToInt(x));
        return v;
    };
    const auto refuse = [&](const QString& What) {
        throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(Value.left(64), What));
    };

    // The whole text is read and checked before anything changes: a text
    // that does not hold column states leaves the grid as it was.
    const Integer total = StrToInt(part(0));
    const std::vector<Integer> widths = numbers(part(1));
    const std::vector<Integer> positions = numbers(part(2));
    const QStringList shown = part(3).isEmpty() ? QStringList() : part(3).split(u',');
    // A count the text's own lists do not bear out (beyond the columns the
    // grid has) would make a grid of columns nobody asked for.
    const qsizetype listed = std::max({widths.size(), positions.size(), size_t(shown.size())});
    // A grid of 5 columns given "8#..." with at most 3 entries per list is refused, since 8 >
    // max(5, 3). A count of 6 passes when one of its lists has 6 entries.
    if (total < 1 || total > std::max<qsizetype>(G.TotalColCount(), listed))
        refuse(QStringLiteral("column count"));
    for (Integer w : widths)
        if (w < 0 || w > Max_Screen_Extent)
            refuse(QStringLiteral("column width"));
    for (Integer p : positions)
        if (p < -1 || p >= total)
            refuse(QStringLiteral("column position"));

    // From here on the grid changes: order cleared, all columns shown, and the column count set to
    // the stored total.
    G.FColumnOrder->Clear();
    G.UnHideColumnsAll();
    G.SetColCount(total);

    if (!positions.empty()) {
        std::vector<Integer> values;
        for (Integer v : positions)
            if (v != -1 && Integer(values.size()) < G.ColCount())
                values.push_back(v);
        TExStringGrid::TColumnOrderSteps::ReadColumnOrder(G, values, G.ColCount());
        // ResetColumnOrder runs only when the inverse produced at least one entry.
        if (G.FColumnOrder->Count() > 0)
            G.ResetColumnOrder();
        G.FColumnOrder->Clear();
        for (Integer v : values)
            G.FColumnOrder->Add(v);
    }

    // The list is walked from the last column down. Only an entry that is exactly "0" after
    // trimming hides its column; any other text leaves it shown.
    for (Integer c = Integer(shown.size()) - 1; c >= 0; --c)
        if (shown[c].trimmed() == QStringLiteral("0"))
            G.HideColumn(c);

    const bool stretch = G.FColumnSize->Stretch();
    // Stretching is switched off while widths are set. The default width first takes the stretch
    // column's present width, and that column is the last one when StretchColumn is negative.
    if (stretch) {
        G.FColumnSize->SetStretch(false);
        const Integer sc = G.FColumnSize->StretchColumn() < 0 ? G.ColCount() - 1 : G.FColumnSize->StretchColumn();
        if (sc >= 0 && sc < G.ColCount())
            G.SetDefaultColWidth(G.ColWidths(sc));
    }
    // Surplus widths are ignored, and columns past the width list keep the width they had.
    for (Integer c = 0; c < G.ColCount() && c < Integer(widths.size()); ++c)
        G.SetColWidths(c, widths[size_t(c)]);
    // The stretch flag returns to what it was, after all widths are in place.
    G.FColumnSize->SetStretch(stretch);
}

// --------------------------------------------------------- visual properties

namespace {

// The table is built fresh on each call, and its order is the order of lines in the saved file.
// The lambdas keep raw pointers to the grid and its sub-objects, so the table is only usable while
// the grid lives.
TVisualProps VisualProps(TExStringGrid* G)
{
    TVisualProps P;
    AddColor(P, "Color", [G] { return G->Color(); }, [G](TColor C) { G->SetColor(C); });
    AddColor(P, "HintColor", [G] { return G->HintColor(); }, [G](TColor C) { G->SetHintColor(C); });
    AddColor(P, "SelectionColor", [G] { return G->SelectionColor(); }, [G](TColor C) { G->SetSelectionColor(C); });
    AddColor(P, "SelectionColorTo", [G] { return G->SelectionColorTo(); },
             [G](TColor C) { G->SetSelectionColorTo(C); });
    AddColor(P, "SelectionMirrorColor", [G] { return G->SelectionMirrorColor(); },
             [G](TColor C) { G->SetSelectionMirrorColor(C); });
    AddColor(P, "SelectionMirrorColorTo", [G] { return G->SelectionMirrorColorTo(); },
             [G](TColor C) { G->SetSelectionMirrorColorTo(C); });
    AddColor(P, "SelectionTextColor", [G] { return G->SelectionTextColor(); },
             [G](TColor C) { G->SetSelectionTextColor(C); });
    AddColor(P, "URLColor", [G] { return G->URLColor(); }, [G](TColor C) { G->SetURLColor(C); });
    AddBool(P, "URLShow", [G] { return G->URLShow(); }, [G](bool B) { G->SetURLShow(B); });
    AddBool(P, "URLShowInText", [G] { return G->URLShowInText(); }, [G](bool B) { G->SetURLShowInText(B); });
    AddColor(P, "ScrollColor", [G] { return G->ScrollColor(); }, [G](TColor C) { G->SetScrollColor(C); });
    AddColor(P, "ActiveRowColor", [G] { return G->ActiveRowColor(); }, [G](TColor C) { G->SetActiveRowColor(C); });
    AddBool(P, "ActiveRowShow", [G] { return G->ActiveRowShow(); }, [G](bool B) { G->SetActiveRowShow(B); });
    AddBool(P, "ActiveCellShow", [G] { return G->ActiveCellShow(); }, [G](bool B) { G->SetActiveCellShow(B); });
    // Font entries are added through AddFont and carry a font-size bound rather than a
    // screen-extent bound.
    AddFont(P, "Font", G->Font());
    AddColor(P, "ActiveCellColor", [G] { return G->ActiveCellColor(); },
             [G](TColor C) { G->SetActiveCellColor(C); });
    AddColor(P, "ActiveCellColorTo", [G] { return G->ActiveCellColorTo(); },
             [G](TColor C) { G->SetActiveCellColorTo(C); });
    AddFont(P, "ActiveCellFont", G->ActiveCellFont());
    AddFont(P, "FixedFont", G->FixedFont());
    TBalloonSettings* balloon = G->Balloon();
    AddColor(P, "Balloon.BackgroundColor", [balloon] { return balloon->BackgroundColor; },
             [balloon](TColor C) { balloon->BackgroundColor = C; });
    AddColor(P, "Balloon.TextColor", [balloon] { return balloon->TextColor; },
             [balloon](TColor C) { balloon->TextColor = C; });
    AddInt(P, "Balloon.Transparency", [balloon] { return Integer(balloon->Transparency); },
           [balloon](Integer V) { balloon->Transparency = Byte(V); });
    TBands* bands = G->Bands();
    AddColor(P, "Bands.PrimaryColor", [bands] { return bands->PrimaryColor(); },
             [bands](TColor C) { bands->SetPrimaryColor(C); });
    AddColor(P, "Bands.SecondaryColor", [bands] { return bands->SecondaryColor(); },
             [bands](TColor C) { bands->SetSecondaryColor(C); });
    AddBool(P, "Bands.Active", [bands] { return bands->Active(); }, [bands](bool B) { bands->SetActive(B); });
    TSortSettings* sort = G->SortSettings();
    AddColor(P, "SortSettings.IndexColor", [sort] { return sort->IndexColor; },
             [sort](TColor C) { sort->IndexColor = C; });
    TFloatingFooter* footer = G->FloatingFooter();
    AddColor(P, "FloatingFooter.Color", [footer] { return footer->Color(); },
             [footer](TColor C) { footer->SetColor(C); });
    TControlLook* look = G->ControlLook();
    // Check and radio sizes, line widths and background offsets are bounded by Max_Screen_Extent
    // through AddSize.
    AddSize(P, "ControlLook.CheckSize", Max_Screen_Extent, [look] { return look->CheckSize(); },
            [look](Integer V) { look->SetCheckSize(V); });
    AddColor(P, "ControlLook.Color", [look] { return look->Color(); }, [look](TColor C) { look->SetColor(C); });
    AddColor(P, "ControlLook.CommentColor", [look] { return look->CommentColor(); },
             [look](TColor C) { look->SetCommentColor(C); });
    // The identifiers follow the enumeration's order, so a style's value indexes its name.
    AddEnum<TGridControlStyle>(
        P, "ControlLook.ControlStyle",
        {"csClassic", "csFlat", "csWinXP", "csBorland", "csKavro", "csGlyph", "csTheme"},
        [look] { return look->ControlStyle(); }, [look](TGridControlStyle S) { look->SetControlStyle(S); });
    AddColor(P, "ControlLook.FixedGradientFrom", [look] { return look->FixedGradientFrom(); },
             [look](TColor C) { look->SetFixedGradientFrom(C); });
    AddColor(P, "ControlLook.FixedGradientTo", [look] { return look->FixedGradientTo(); },
             [look](TColor C) { look->SetFixedGradientTo(C); });
    AddSize(P, "ControlLook.RadioSize", Max_Screen_Extent, [look] { return look->RadioSize(); },
            [look](Integer V) { look->SetRadioSize(V); });
    AddBool(P, "ControlLook.FlatButton", [look] { return look->FlatButton(); },
            [look](bool B) { look->SetFlatButton(B); });
    AddColor(P, "ControlLook.ProgressBorderColor", [look] { return look->ProgressBorderColor; },
             [look](TColor C) { look->ProgressBorderColor = C; });
    AddBool(P, "ControlLook.ProgressXP", [look] { return look->ProgressXP(); },
            [look](bool B) { look->SetProgressXP(B); });
    // glCustom is written as an empty identifier.
    AddEnum<TGridLook>(P, "Look",
                       {"glStandard", "glSoft", "glClassic", "glKavro", "glXP", "glListView", "glVista", "glWin7",
                        "glOffice2007", ""},
                       [G] { return G->Look(); }, [G](TGridLook L) { G->SetLook(L); });
    TSearchFooter* search = G->SearchFooter();
    AddColor(P, "SearchFooter.Color", [search] { return search->Color(); },
             [search](TColor C) { search->SetColor(C); });
    AddColor(P, "SearchFooter.ColorTo", [search] { return search->ColorTo(); },
             [search](TColor C) { search->SetColorTo(C); });
    TGrouping* gr = G->Grouping();
    AddColor(P, "Grouping.HeaderColor", [gr] { return gr->HeaderColor; }, [gr](TColor C) { gr->HeaderColor = C; });
    AddColor(P, "Grouping.HeaderColorTo", [gr] { return gr->HeaderColorTo; },
             [gr](TColor C) { gr->HeaderColorTo = C; });
    AddColor(P, "Grouping.HeaderTextColor", [gr] { return gr->HeaderTextColor; },
             [gr](TColor C) { gr->HeaderTextColor = C; });
    AddBool(P, "Grouping.HeaderUnderline", [gr] { return gr->HeaderUnderline; },
            [gr](bool B) { gr->HeaderUnderline = B; });
    AddColor(P, "Grouping.HeaderLineColor", [gr] { return gr->HeaderLineColor; },
             [gr](TColor C) { gr->HeaderLineColor = C; });
    AddSize(P, "Grouping.HeaderLineWidth", Max_Screen_Extent, [gr] { return gr->HeaderLineWidth; },
            [gr](Integer V) { gr->HeaderLineWidth = V; });
    AddColor(P, "Grouping.SummaryColor", [gr] { return gr->SummaryColor; }, [gr](TColor C) { gr->SummaryColor = C; });
    AddColor(P, "Grouping.SummaryColorTo", [gr] { return gr->SummaryColorTo; },
             [gr](TColor C) { gr->SummaryColorTo = C; });
    AddColor(P, "Grouping.SummaryTextColor", [gr] { return gr->SummaryTextColor; },
             [gr](TColor C) { gr->SummaryTextColor = C; });
    AddBool(P, "Grouping.SummaryLine", [gr] { return gr->SummaryLine; }, [gr](bool B) { gr->SummaryLine = B; });
    AddColor(P, "Grouping.SummaryLineColor", [gr] { return gr->SummaryLineColor; },
             [gr](TColor C) { gr->SummaryLineColor = C; });
    AddSize(P, "Grouping.SummaryLineWidth", Max_Screen_Extent, [gr] { return gr->SummaryLineWidth; },
            [gr](Integer V) { gr->SummaryLineWidth = V; });
    AddColor(P, "GridLineColor", [G] { return G->GridLineColor(); }, [G](TColor C) { G->SetGridLineColor(C); });
    AddColor(P, "GridFixedLineColor", [G] { return G->GridFixedLineColor(); },
             [G](TColor C) { G->SetGridFixedLineColor(C); });
    TBackGround* bg = G->BackGround();
    AddSize(P, "BackGround.Top", Max_Screen_Extent, [bg] { return bg->Top; }, [bg](Integer V) { bg->Top = V; });
    AddSize(P, "BackGround.Left", Max_Screen_Extent, [bg] { return bg->Left; }, [bg](Integer V) { bg->Left = V; });
    AddEnum<TBackGroundDisplay>(P, "BackGround.Display", {"bdTile", "bdFixed", "bdGradientHorz", "bdGradientVert"},
                                [bg] { return bg->Display; }, [bg](TBackGroundDisplay D) { bg->Display = D; });
    AddEnum<TBackGroundCells>(P, "BackGround.Cells", {"bcNormal", "bcFixed", "bcAll"}, [bg] { return bg->Cells; },
                              [bg](TBackGroundCells C) { bg->Cells = C; });
    AddColor(P, "BackGround.Color", [bg] { return bg->Color; }, [bg](TColor C) { bg->Color = C; });
    AddColor(P, "BackGround.ColorTo", [bg] { return bg->ColorTo; }, [bg](TColor C) { bg->ColorTo = C; });
    return P;
}

} // namespace

void TExGridSettingsFiles::SaveVisualProps(const QString& FileName)
{
    TExStringGrid& G = Grid();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any old file in place.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EStreamError(QStringLiteral("Cannot Create ") + FileName);
    QString text;
    for (const TVisualProp& p : VisualProps(&G))
        text += p.Key + u'=' + p.Get() + QStringLiteral("\r\n");
    // The 8-bit code page, or UTF-8 with its byte-order mark for a text
    // (a font name) the code page cannot hold.
    file.write(EncodeText(text, FitsAnsi(text) ? TTextEncoding::ANSI : TTextEncoding::UTF8, true));
    if (!file.commit())
        throw EStreamError(QStringLiteral("Cannot Create ") + FileName);
}

void TExGridSettingsFiles::LoadVisualProps(const QString& FileName)
{
    TExStringGrid& G = Grid();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Cannot open file ") + FileName);
    // The whole file is decoded at once and split on LF or CR LF.
    const QStringList lines = DecodeText(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    file.close();
    // A missing key reads as an empty value.
    const auto value = [&lines](const QString& Key) {
        for (const QString& line : lines) {
            // A line is split at its first '=', so values may contain '='. Lines without one are
            // skipped, and for a repeated key the first line wins.
            const qsizetype eq = line.indexOf(u'=');
            if (eq >= 0 && line.left(eq).compare(Key, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1);
        }
        return QString();
    };
    // The look goes first: it brings its preset of colours, and the file's
    // own colours must win over them.
    const TVisualProps props = VisualProps(&G);
    const QString look = QStringLiteral("Look");
    const auto apply = [&](const auto& Value) {
        for (const TVisualProp& p : props)
            if (p.Key == look)
                p.Set(Value(p));
        for (const TVisualProp& p : props)
            if (p.Key != look)
                p.Set(Value(p));
    };
    // A value the grid refuses leaves the look as it was before the file.
    std::map<QString, QString> was;
    // The snapshot of every property is taken before anything is applied.
    for (const TVisualProp& p : props)
        was[p.Key] = p.Get();
    try {
        // A key missing from the file reads as empty, so an Int or Size entry without a line
        // throws, and the whole file is then rolled back.
        apply([&](const TVisualProp& p) { return value(p.Key); });
    } catch (...) {
        // The restore runs in the same look-first order, then rethrows the original exception.
        apply([&](const TVisualProp& p) { return was[p.Key]; });
        throw;
    }
}

// ------------------------------------------------------------ print settings

void TExGridSettingsFiles::SavePrintSettings(const QString& Key, const QString& Section)
{
    TExStringGrid& G = Grid();
    TIniFile ini(Key);
    const TPrintSettings* ps = G.FPrintSettings.get();
    // Booleans are stored as Y or N. Enumerations and colours are stored as plain integers.
    const auto yn = [](bool B) { return B ? QStringLiteral("Y") : QStringLiteral("N"); };
    const auto wi = [&](const char* K, Integer V) { ini.WriteInteger(Section, QLatin1String(K), V); };
    const auto ws = [&](const char* K, const QString& V) { ini.WriteString(Section, QLatin1String(K), V); };
    wi("ColumnSpacing", ps->ColumnSpacing);
    wi("RowSpacing", ps->RowSpacing);
    wi("TitleSpacing", ps->TitleSpacing);
    wi("FixedHeight", ps->FixedHeight);
    wi("FixedWidth", ps->FixedWidth);
    ws("Centered", yn(ps->Centered));
    ws("NoAutoSize", yn(ps->NoAutoSize));
    ws("UseFixedHeight", yn(ps->UseFixedHeight));
    ws("UseFixedWidth", yn(ps->UseFixedWidth));
    ws("RepeatFixedRows", yn(ps->RepeatFixedRows));
    ws("RepeatFixedCols", yn(ps->RepeatFixedCols));
    ws("UseDisplFont", yn(ps->UseDisplayFont));
    ws("UseDefOrientation", yn(ps->UseDefaultOrientation));
    wi("Borders", ps->Borders);
    wi("BorderColor", ps->BorderColor);
    wi("BorderStyle", ps->BorderStyle);
    wi("Date", ps->Date);
    wi("PageNr", ps->PageNr);
    wi("Title", ps->Title);
    wi("Time", ps->Time);
    ws("DateFormat", ps->DateFormat);
    ws("TitleText", ps->TitleText);
    wi("FooterSize", ps->FooterSize);
    wi("HeaderSize", ps->HeaderSize);
    wi("LeftSize", ps->LeftSize);
    wi("RightSize", ps->RightSize);
    wi("FitToPage", ps->FitToPage);
    // Each font takes four keys, Prefix followed by Name, Size, Style and Color, with the style
    // stored as bits.
    const auto font = [&](const char* Prefix, const TFont* F) {
        const QString p = QLatin1String(Prefix);
        ini.WriteString(Section, p + QStringLiteral("Name"), F->Name());
        ini.WriteInteger(Section, p + QStringLiteral("Size"), F->Size());
        ini.WriteInteger(Section, p + QStringLiteral("Style"), StyleToBits(F->Style()));
        ini.WriteInteger(Section, p + QStringLiteral("Color"), F->Color());
    };
    font("Font", ps->Font());
    font("HeaderFont", ps->HeaderFont());
    font("FooterFont", ps->FooterFont());
    ws("PageNumSep", ps->PageNumSep);
    ws("PageSuffix", ps->PageSuffix);
    ws("PagePrefix", ps->PagePrefix);
    wi("Orientation", ps->Orientation);
    QStringList lines;
    for (Integer i = 0; i < ps->TitleLines()->Count(); ++i)
        lines << ps->TitleLines()->Strings(i);
    // Title lines are joined with the two characters backslash and n, and LoadPrintSettings splits
    // them on the same pair.
    ws("TitleLines", lines.join(QStringLiteral("\\n")));
    ws("PrintGraphics", yn(ps->PrintGraphics));
}

void TExGridSettingsFiles::LoadPrintSettings(const QString& Key, const QString& Section)
{
    TExStringGrid& G = Grid();
    const TIniFile ini(Key);
    TPrintSettings* ps = G.FPrintSettings.get();
    const auto ri = [&](const char* K, Integer D) { return ini.ReadInteger(Section, QLatin1String(K), D); };
    // Sizes and spacings: one beyond what a screen shows keeps the default.
    const auto size = [&](const char* K, Integer D) {
        const Integer v = ri(K, D);
        // ScreenExtentAllowed decides. A value it refuses is replaced by the default, not by the
        // present setting.
        return ScreenExtentAllowed(v) ? v : D;
    };
    const auto rs = [&](const char* K, const QString& D) { return ini.ReadString(Section, QLatin1String(K), D); };
    // Only an exact "Y" reads as true, so "y" or "yes" gives false.
    const auto yn = [&](const char* K, const char* D) { return rs(K, QLatin1String(D)) == QStringLiteral("Y"); };
    ps->ColumnSpacing = size("ColumnSpacing", 20);
    ps->RowSpacing = size("RowSpacing", 20);
    ps->TitleSpacing = size("TitleSpacing", 20);
    ps->FixedHeight = size("FixedHeight", 0);
    ps->FixedWidth = size("FixedWidth", 0);
    ps->Centered = yn("Centered", "Y");
    ps->NoAutoSize = yn("NoAutoSize", "N");
    ps->UseFixedHeight = yn("UseFixedHeight", "N");
    ps->UseFixedWidth = yn("UseFixedWidth", "N");
    ps->RepeatFixedRows = yn("RepeatFixedRows", "N");
    ps->RepeatFixedCols = yn("RepeatFixedCols", "N");
    ps->UseDisplayFont = yn("UseDisplFont", "N");
    ps->UseDefaultOrientation = yn("UseDefOrientation", "N");
    // An out-of-range Borders value keeps the present setting rather than the default, as do
    // BorderStyle, FitToPage and Orientation below.
    if (const Integer v = ri("Borders", 0); v >= 0 && v <= 8)
        ps->Borders = TPrintBorders(v);
    ps->BorderColor = ri("BorderColor", 0);
    if (const Integer v = ri("BorderStyle", 0); v >= 0 && v <= 6)
        ps->BorderStyle = TPenStyle(v);
    const auto position = [&](const char* K) {
        const Integer v = ri(K, 0);
        // A print position outside 1 to 6 becomes ppNone.
        return v >= 1 && v <= 6 ? TPrintPosition(v) : ppNone;
    };
    ps->Date = position("Date");
    ps->PageNr = position("PageNr");
    ps->Title = position("Title");
    ps->Time = position("Time");
    ps->DateFormat = rs("DateFormat", QString());
    ps->TitleText = rs("TitleText", QString());
    ps->FooterSize = size("FooterSize", 100);
    ps->HeaderSize = size("HeaderSize", 100);
    ps->LeftSize = size("LeftSize", 100);
    ps->RightSize = size("RightSize", 100);
    if (const Integer v = ri("FitToPage", 0); v >= 0 && v <= 4)
        ps->FitToPage = TFitToPage(v);
    const auto font = [&](const char* Prefix, TFont* F) {
        const QString p = QLatin1String(Prefix);
        F->SetName(ini.ReadString(Section, p + QStringLiteral("Name"), QStringLiteral("Arial")));
        const Integer size = ini.ReadInteger(Section, p + QStringLiteral("Size"), 10);
        // A size outside the font bound falls back to 10 points.
        F->SetSize(size >= -Max_File_Font_Size && size <= Max_File_Font_Size ? size : 10);
        // The stored style bits are added to the present style.
        F->SetStyle(F->Style() | BitsToStyle(ini.ReadInteger(Section, p + QStringLiteral("Style"), 0)));
        F->SetColor(ini.ReadInteger(Section, p + QStringLiteral("Color"), 0));
    };
    font("Font", ps->Font());
    font("HeaderFont", ps->HeaderFont());
    font("FooterFont", ps->FooterFont());
    ps->PageNumSep = rs("PageNumSep", QString());
    ps->PageSuffix = rs("PageSuffix", QString());
    ps->PagePrefix = rs("PagePrefix", QString());
    if (const Integer v = ri("Orientation", 0); v == 0 || v == 1)
        ps->Orientation = TPrinterOrientation(v);
    // The title lines are emptied first, so a missing or empty entry leaves no title lines.
    ps->TitleLines()->Clear();
    const QString title = rs("TitleLines", QString());
    if (!title.isEmpty())
        for (const QString& line : title.split(QStringLiteral("\\n")))
            ps->TitleLines()->Add(line);
    ps->PrintGraphics = yn("PrintGraphics", "N");
}
