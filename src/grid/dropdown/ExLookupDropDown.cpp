/*
 * Shared lookup-dropdown behaviour: a cache of lookup lines built from the LookupItemCount and
 * LookupLine that subclasses supply, completion of typed text against that cache, keyboard and
 * wheel stepping of the chosen item, sizing of the popup and its list grid, and header, line and
 * selection colours for each component style. Change completes the text by filling in the rest of
 * the first matching line and selecting the added tail. The index it records is applied only when
 * the key is released, in KeyUp through FinishCompletion. FWorkMode, set in KeyDown, decides
 * whether the next Change may complete, and FCompleting keeps the text Change sets from completing
 * again. Subclasses fit the shared code to their list through ListGrid, GetItemCount,
 * HeightMargin, KeptInList and StylesOffice2010.
 */
#include "grid/dropdown/ExLookupDropDown.h"

#include <utility>

#include "grid/dropdown/ListStep.h"

#include <cmath>

#include "platform/DrawGrid.h"
#include "platform/Graphics.h"
#include "platform/StringList.h"
#include "platform/Text.h"

TExLookupDropDown::TExLookupDropDown(TComponent* AOwner)
    : TExCustomDropDown(AOwner), FHeaderFont(std::make_unique<TFont>()), FLookupItems(std::make_unique<TStringList>())
{
    // The base constructor applied the default style before this class existed.
    SetComponentStyle(tsOffice2007Luna);
    FColumnSizing = false;
    FLookupColumn = 0;
    // These run after the Luna style at 331, so these header colours replace the ones its row set.
    FHeaderColorTo = 0x808080;
    FHeaderColor = 0xFFFFFF;
    FHeaderHeight = 25;
    FLineColor = 0xC0C0C0;
    SetDropDownColor(0xFFFFFF);
    SetDropDownHeight(200);
    FItemIndex = -1;
    FOldItemIndex = -1;
    FWorkMode = true;
    FMatchCase = false;
    FMatchStart = true;
    FItemChange = false;
    FDropDownAutoWidth = true;
    // scOffice2007 sets FLineColor and FFixedLineColor again inside SetSelectionColorStyle, so
    // those are the line colours in use after construction.
    SetSelectionColorStyle(scOffice2007);
    FSelectionTextColor = 0;
    FColumnSizeWithDropDown = true;
    FDropDownRowHeight = 22;
}

TExLookupDropDown::~TExLookupDropDown() = default;

void TExLookupDropDown::SetHeaderFont(const TFont* Value)
{
    FHeaderFont->Assign(Value);
}

void TExLookupDropDown::Loaded()
{
    TExCustomDropDown::Loaded();
    UpdateLookupItems();
}

// ------------------------------------------------------------ lookup

void TExLookupDropDown::UpdateLookupItems()
{
    const Integer n = LookupItemCount();
    // With a negative lookup column or no items, the old cache is left as it was rather than
    // cleared.
    if (FLookupColumn < 0 || n == 0)
        return;
    FLookupItems->Clear();
    for (Integer i = 0; i < n; ++i)
        FLookupItems->Add(LookupLine(i));
}

bool TExLookupDropDown::LookupInItems(const QString& Value, QString& Full, Integer& Index) const
{
    // Takes the first item whose lookup line starts with Value, compared upper-cased unless
    // FCaseSensitive, and reads LookupLine rather than the cache. An empty Value matches item 0.
    // Example: lines "Apple" and "Banana" with Value "ba" give Full "Banana" and Index 1.
    Full.clear();
    Index = -1;
    const QString v = FCaseSensitive ? Value : AnsiUpperCase(Value);
    for (Integer i = 0; i < LookupItemCount(); ++i) {
        // An item without a lookup line reads as an empty text.
        const QString line = LookupLine(i);
        if ((FCaseSensitive ? line : AnsiUpperCase(line)).startsWith(v)) {
            Full = line;
            Index = i;
            return true;
        }
    }
    return false;
}

Integer TExLookupDropDown::LookupIndexOfText() const
{
    // Gives -1 when the current text is not a cached line; Return and Escape in KeyDown rely on
    // this.
    return FLookupItems->IndexOf(GetText());
}

void TExLookupDropDown::Change()
{
    // Cleared before the base Change, so a pending completion is dropped unless this call makes a
    // new one.
    FItemChange = false;
    TExCustomDropDown::Change();
    // Only typing completes: a text set by code is taken as it is (an edit
    // window has its caret at the start then).
    if (HasState(csDesigning) || !FWorkMode || FCompleting || !TypedChange())
        return;
    const QString text = GetText();
    SetModified(!text.isEmpty());
    const Integer plen = Integer(Prefix().size());
    // The typed part ends at the caret, measured without the prefix and clamped to the text;
    // anything after the caret, such as an earlier completion tail, is not part of the key.
    const Integer caret = std::clamp(SelStart() - plen, 0, Integer(text.size()));
    const QString typed = text.left(caret);
    const QString key = FMatchCase ? typed : AnsiUpperCase(typed);
    if (FLookupItems->Count() == 0)
        return;
    // Guards the SetText calls below, which cause Change to run again.
    FCompleting = true;
    bool matched = false;
    for (Integer i = 0; i < FLookupItems->Count() && !key.isEmpty(); ++i) {
        const QString entry = FLookupItems->Strings(i);
        if (!(FMatchCase ? entry : AnsiUpperCase(entry)).startsWith(key))
            continue;
        // Keeps the letters as typed and appends the rest of the entry, at most 255 units.
        // Example: typed "ba" and entry "Banana" give "banana".
        const QString completed = typed + entry.mid(key.size(), 255);
        SetText(completed);
        // FItemIdx and FItemSel are kept for FinishCompletion, which applies them when the key is
        // released.
        FItemIndex = i;
        FItemIdx = i;
        FItemSel = Integer(key.size());
        FItemChange = true;
        // Selects the appended tail, so the next typed character replaces it; both positions
        // include the prefix length.
        Perform(EM_SETSEL, WPARAM(plen + completed.size()), LPARAM(plen + key.size()));
        matched = true;
        break;
    }
    // With no match, the text is cut back to the typed part and the caret is put at its end. With
    // the caret at the start the key is empty, so nothing is searched and the text is left as it
    // is.
    if (!matched && !typed.isEmpty()) {
        SetText(typed);
        Perform(EM_SETSEL, WPARAM(plen + typed.size()), LPARAM(plen + typed.size()));
    }
    FCompleting = false;
    SetModified(!GetText().isEmpty());
}

// ------------------------------------------------------------ keys

void TExLookupDropDown::KeyDown(Word& Key, TShiftState Shift)
{
    // Without a lookup column or items, the key goes straight to the base class.
    if (FLookupColumn < 0 || LookupItemCount() == 0) {
        TExCustomDropDown::KeyDown(Key, Shift);
        return;
    }
    // These keys turn completion off for the Change they cause; any other key turns it back on.
    if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE) {
        FWorkMode = false;
    } else if (Key == VK_RETURN) {
        // Return takes an item only when the text equals a cached line exactly, and then runs
        // Change.
        const Integer i = LookupIndexOfText();
        if (i >= 0) {
            SetText(FLookupItems->Strings(i));
            SetItemIndex(i);
            Change();
        }
        // With ReturnIsTab, Return is swallowed and a Tab key-down is posted in its place;
        // KeyPress and KeyUp skip the Return to match.
        if (ReturnIsTab()) {
            PostMessage(this, CN_KEYDOWN, VK_TAB);
            Key = 0;
        }
    } else {
        FWorkMode = true;
    }
    TExCustomDropDown::KeyDown(Key, Shift);
    // After Escape the chosen item follows the text again, becoming -1 when the text is not a
    // cached line.
    if (Key == VK_ESCAPE)
        SetItemIndex(LookupIndexOfText());
}

void TExLookupDropDown::KeyPress(QChar& Key)
{
    if (Key == u'\r' && ReturnIsTab()) {
        Key = QChar(0);
        return;
    }
    TExCustomDropDown::KeyPress(Key);
}

void TExLookupDropDown::KeyUp(Word& Key, TShiftState Shift)
{
    if (!(Key == VK_RETURN && ReturnIsTab()))
        TExCustomDropDown::KeyUp(Key, Shift);
    // Runs on every key release and applies any completion made during this key's Change.
    FinishCompletion();
}

void TExLookupDropDown::FinishCompletion()
{
    if (!FItemChange)
        return;
    // SetItemIndex may move the selection, so it is set again afterwards. Example: no prefix and
    // "ba" completed to "banana" give FItemSel 2, so units 2 to 6 end up selected.
    SetItemIndex(FItemIdx);
    const Integer plen = Integer(Prefix().size());
    Perform(EM_SETSEL, WPARAM(plen + FItemSel), LPARAM(plen + GetText().size()));
    FItemChange = false;
}

QString TExLookupDropDown::TypedCharacter(QChar Unit)
{
    // Each call clears the held high half. A high surrogate is held and gives an empty string. A
    // low surrogate pairs with the held half, or gives an empty string when there is none. Any
    // other unit stands alone and drops a held half.
    const QChar high = std::exchange(FHighHalf, QChar());
    if (Unit.isHighSurrogate()) {
        FHighHalf = Unit;
        return {};
    }
    if (Unit.isLowSurrogate())
        return high.isNull() ? QString() : QString(high) + Unit;
    return QString(Unit);
}

void TExLookupDropDown::LookupBackspace()
{
    // With no selection, the last character of the lookup entry is removed and the caret moves to
    // the end. Otherwise the selected window text is removed and the caret goes to the end of what
    // is left.
    if (SelLength() == 0) {
        // A character outside the Basic Multilingual Plane goes whole.
        const qsizetype n = FLookupEntry.size();
        FLookupEntry.chop(n >= 2 && FLookupEntry[n - 1].isLowSurrogate() && FLookupEntry[n - 2].isHighSurrogate() ? 2 : 1);
        SetText(FLookupEntry);
        SetSelStart(Integer(Prefix().size() + GetText().size()));
    } else {
        QString t = WindowText();
        t.remove(SelStart(), SelLength());
        SetRawText(t);
        SetSelStart(Integer(t.size()));
    }
}

bool TExLookupDropDown::KeptInList(Word Key, TShiftState Shift) const
{
    // Page and arrow keys without Alt stay with the list; ControlKeyDown and ControlKeyUp pass
    // only the other keys to the base class.
    return (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN) && !Shift.Contains(ssAlt);
}

void TExLookupDropDown::ControlKeyDown(Word& Key, TShiftState Shift)
{
    if (!KeptInList(Key, Shift))
        TExCustomDropDown::ControlKeyDown(Key, Shift);
}

void TExLookupDropDown::ControlKeyUp(Word& Key, TShiftState Shift)
{
    if (!KeptInList(Key, Shift))
        TExCustomDropDown::ControlKeyUp(Key, Shift);
}

void TExLookupDropDown::HandleMouseWheelDown()
{
    TExCustomDropDown::HandleMouseWheelDown();
    // The wheel over the edit steps the chosen item once per notch, after the base handling.
    SelectNext();
}

void TExLookupDropDown::HandleMouseWheelUp()
{
    TExCustomDropDown::HandleMouseWheelUp();
    SelectPrevious();
}

// The wheel over the open list scrolls the list (which does not choose);
// the item changes only when the list has no say.
void TExLookupDropDown::DropDownFormMouseWheelDown(TShiftState Shift, TPoint MousePos, bool& Handled)
{
    if (ListGrid() == nullptr || !ListGrid()->Visible())
        TExCustomDropDown::DropDownFormMouseWheelDown(Shift, MousePos, Handled);
}

void TExLookupDropDown::DropDownFormMouseWheelUp(TShiftState Shift, TPoint MousePos, bool& Handled)
{
    if (ListGrid() == nullptr || !ListGrid()->Visible())
        TExCustomDropDown::DropDownFormMouseWheelUp(Shift, MousePos, Handled);
}

// ------------------------------------------------------------ navigation

void TExLookupDropDown::SelectFirst()
{
    // StepChoice works out each step from the chosen index and the item count.
    StepChoice(*this, FItemIndex, GetItemCount(), TListStep::First);
}

void TExLookupDropDown::SelectLast()
{
    StepChoice(*this, FItemIndex, GetItemCount(), TListStep::Last);
}

void TExLookupDropDown::SelectNext()
{
    StepChoice(*this, FItemIndex, GetItemCount(), TListStep::Next);
}

void TExLookupDropDown::SelectPrevious()
{
    StepChoice(*this, FItemIndex, GetItemCount(), TListStep::Previous);
}

void TExLookupDropDown::SelectNextPage()
{
    const Integer n = GetItemCount();
    if (n == 0)
        return;
    // A page is ten items, clamped to the last item; with nothing chosen it goes to the first.
    // Example: index 95 of 100 goes to 99.
    SetItemIndex(FItemIndex < 0 ? 0 : std::min(FItemIndex + 10, n - 1));
}

void TExLookupDropDown::SelectPreviousPage()
{
    if (GetItemCount() == 0)
        return;
    // Example: 15 goes to 5, while 7 or -1 goes to 0.
    SetItemIndex(FItemIndex >= 0 && FItemIndex - 10 >= 0 ? FItemIndex - 10 : 0);
}

// ------------------------------------------------------------ popup size

void TExLookupDropDown::AdjustDropDownHeight(Integer& Height)
{
    // Trims the height to whole list rows below the header and bars, then adds HeightMargin.
    // Example: no bars, header 25, rows 22 and height 200 give (200-25-2)/22 = 7 rows, so 25+154+6
    // = 185 with the grid dropdown's margin of 6.
    Integer bars = 0;
    if (DropDownHeader()->Visible())
        bars += DropDownHeader()->Height();
    if (DropDownFooter()->Visible())
        bars += DropDownFooter()->Height();
    const Integer rows = (Height - bars - FHeaderHeight - 2) / FDropDownRowHeight;
    Height = bars + FHeaderHeight + rows * FDropDownRowHeight + HeightMargin();
}

Integer ListFullWidth(const TStringGrid* g)
{
    // The width that shows every column: all column widths, two for a border, and a scroll bar's
    // width when not every row is visible.
    Integer w = 0;
    for (Integer c = 0; c < g->ColCount(); ++c)
        w += g->ColWidths(c);
    w += 2 * (g->BorderStyle() == bsNone ? 0 : 1);
    if (g->VisibleRowCount() + g->FixedRows() != g->RowCount())
        w += GetSystemMetrics(SM_CXVSCROLL);
    return w;
}

void TExLookupDropDown::UpdateDropDownSize()
{
    TExCustomDropDown::UpdateDropDownSize();
    TStringGrid* g = ListGrid();
    if (!FDropDownAutoWidth || DropDownForm() == nullptr || g == nullptr)
        return;
    // The grid is unaligned while its width is set and the form is sized from it, then it fills
    // the form again; while aligned to the client, its width would follow the form instead.
    g->SetAlign(alNone);
    g->SetWidth(ListFullWidth(g));
    DropDownForm()->SetWidth(g->Width() + 2 * DropDownBorderWidth());
    g->SetAlign(alClient);
}

void TExLookupDropDown::DropDownFormSizing()
{
    TExCustomDropDown::DropDownFormSizing();
    SizeColumnsToDropDown();
}

void TExLookupDropDown::SizeColumnsToDropDown()
{
    TStringGrid* g = ListGrid();
    if (!FColumnSizeWithDropDown || g == nullptr)
        return;
    // Only a vertical scroll bar is used, because the columns are scaled to fit the width.
    g->SetScrollBars(ssVertical);
    if (g->ColCount() == 0)
        return;
    // Starting at one makes the scaled widths add up to slightly less than the available width.
    Integer total = 1;
    for (Integer c = 0; c < g->ColCount(); ++c)
        total += g->ColWidths(c);
    Integer avail = DropDownForm()->Width();
    if (g->VisibleRowCount() < g->RowCount() - g->FixedRows())
        avail -= GetSystemMetrics(SM_CXVSCROLL);
    const double ratio = double(avail) / total;
    double err = 0;
    std::vector<Integer> widths;
    for (Integer c = 0; c < g->ColCount(); ++c)
        widths.push_back(g->ColWidths(c));
    for (Integer c = 0; c < g->ColCount(); ++c) {
        const double exact = ratio * widths[size_t(c)];
        // Ties go to the even neighbour.
        const Integer w = Integer(std::nearbyint(exact));
        // The rounding error is carried across columns, and a pixel is added once it passes one.
        // Example: widths 100 and 50 with 301 available give a ratio of 301/151; column 0 is
        // 199.34, giving 199, and column 1 is 99.67, giving 100, leaving a carried error near 0.
        err += exact - w;
        if (err > 1) {
            err -= 1;
            g->SetColWidths(c, w + 1);
        } else {
            g->SetColWidths(c, w);
        }
    }
}

// ------------------------------------------------------------ styles

void TExLookupDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    // Only these styles change the line colours; any other style keeps the current ones.
    if (Value == scOffice2007) {
        FLineColor = 0xF1EDEB;
        FFixedLineColor = 0xD1BBA4;
    } else if (Value == scWindowsVista || Value == scWindows7) {
        FLineColor = 0xECECF0;
        FFixedLineColor = 0xD4D2D1;
    }
    TExCustomDropDown::SetSelectionColorStyle(Value);
}

void TExLookupDropDown::SetComponentStyle(TKavroStyle AStyle)
{
    // The base style is applied first; the table and the switch then set this class's header, line
    // and selection colours over it.
    TExCustomDropDown::SetComponentStyle(AStyle);
    // A value outside the table's colours that marks a header font colour to leave unchanged.
    constexpr TColor Keep = TColor(0x7FFFFFFF);
    struct TRow {
        TKavroStyle Style;
        TColor Header, HeaderTo, Font;
        Integer Scs;
        TColor Lines;
    };
    // Header gradient, header font colour, selection colour style and the
    // line colour of the styles with their own selection look.
    static const TRow Rows[] = {
        {tsOffice2003Blue, 0xD68759, 0x933803, 0xFFFFFF, 1, 0x962D00},
        {tsOffice2003Silver, 0xBDA4A5, 0x957475, Keep, 1, 0x947C7C},
        {tsOffice2003Olive, 0x82C0AF, 0x447A63, Keep, 1, 0x588060},
        {tsOffice2003Classic, 0x808080, 0x808080, Keep, 1, 0x808080},
        {tsOffice2007Luna, 0xFFEFE3, 0xFFD2AF, 0x723708, 1, 0xFFD2AF},
        {tsOffice2007Obsidian, 0xF2F1F0, 0xC9C2BD, 0x433C37, 1, 0x5C534C},
        {tsWhidbey, 0xEBEEEF, 0x7E9898, 0xFFFFFF, 1, 0x962D00},
        {tsOffice2007Silver, 0xF8F7F6, 0xE8E0DB, 0x8B4215, 1, 0x74706F},
        {tsWindowsVista, 0xFFFDF9, 0xFFFAF0, 0, 2, 0xFCF2DA},
        {tsWindows7, 0xFDFBFA, 0xFDF3EB, 0, 3, 0xFBD6B8},
    };
    for (const TRow& r : Rows) {
        if (r.Style != AStyle)
            continue;
        FHeaderColor = r.Header;
        FHeaderColorTo = r.HeaderTo;
        if (r.Font != Keep)
            FHeaderFont->SetColor(r.Font);
        // The Scs number is cast to the selection colour style. That call sets line colours for
        // some styles, so the table's line colour is written after it and wins.
        SetSelectionColorStyle(TSelectionColorStyle(r.Scs));
        FLineColor = FFixedLineColor = r.Lines;
        FSelectionTextColor = 0;
        return;
    }
    // Styles not in the table: XP and Terminal get button-face headers and the system highlight.
    // The Office 2010 styles are applied only when StylesOffice2010 allows it, which the grid
    // dropdown does not. Any other style keeps only what the base style set.
    switch (AStyle) {
    case tsWindowsXP:
    case tsTerminal:
        FHeaderColor = FHeaderColorTo = clBtnFace;
        FHeaderFont->SetColor(0);
        SetSelectionColorStyle(scCustom);
        if (AStyle == tsWindowsXP) {
            FLineColor = 0xC0C0C0;
            FFixedLineColor = 0;
        } else {
            FLineColor = FFixedLineColor = 0x808080;
        }
        FSelectionTextColor = clHighlightText;
        SetSelectionColor(clHighlight);
        SetSelectionColorTo(clHighlight);
        break;
    case tsOffice2010Blue:
    case tsOffice2010Silver:
    case tsOffice2010Black:
        if (!StylesOffice2010())
            break;
        FHeaderColor = AStyle == tsOffice2010Blue ? 0xEDDBCD : AStyle == tsOffice2010Silver ? 0xEDE9E5 : 0x828282;
        FHeaderColorTo = clNone;
        FHeaderFont->SetColor(AStyle == tsOffice2010Black ? 0xD7D7D6 : 0x5B391E);
        SetSelectionColorStyle(scCustom);
        FLineColor = FFixedLineColor = 0xEEDDCF;
        FSelectionTextColor = 0;
        SetSelectionColor(0x6CD0FF);
        SetSelectionColorTo(0x6CD0FF);
        break;
    default: break;
    }
}
