// The mini-HTML renderer: text preparation, the line loop with its two
// passes (measure, then draw or test), text segments with word wrap,
// alignment, anchors with their hit test and the focus rectangle.
#include "EsgHTMLE.h"
#include "EsgHTMLEState.h"
#include "ExStyleIF.h"

#include "controls/ExXPVS.h"

#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/Text.h"

#include <QLocale>

#include <array>
#include <cstring>

using namespace minihtml;

namespace {

// Colours of the highlight tag, one pair for the whole program.
TColor HighlightBackground = clHighlight;
// The two colours are shared by every call; SetMiniHTMLHighlightColors changes them for all of
// them.
TColor HighlightText = clHighlightText;

// Right-to-left system languages decide how a reading order maps to text flags.
bool MiddleEastLocale()
{
    // Only under a right-to-left system language can the request's BiDiMode add DT_RIGHT or
    // DT_RTLREADING to the format.
    return QLocale::system().textDirection() == Qt::RightToLeft;
}

struct TEntity {
    const char* Pattern;
    const char16_t* Replacement;
};

// Entities replaced before layout; "&nbsp;", "&lt;" and "&gt;" wait for
// their segment, so that they never read as markup.
const std::array<TEntity, 9> LayoutEntities{{
    {"&amp;", u"&&"},
    {"&quot;", u"\""},
    {"&sect;", u"\u00A7"},
    {"&permil;", u"\u2030"},
    {"&reg;", u"\u00AE"},
    {"&copy;", u"\u00A9"},
    {"&para;", u"\u00B6"},
    {"&trade;", u"\u2122"},
    {"&euro;", u"\u20AC"},
}};

// This is a case-insensitive compare at position i. It is false when the pattern would run past
// the end of the text, so "&am" at the very end matches nothing.
bool MatchesAt(const QString& text, qsizetype i, QLatin1String pattern)
{
    return i >= 0 && i + pattern.size() <= text.size()
           && QStringView(text).mid(i, pattern.size()).compare(pattern, Qt::CaseInsensitive) == 0;
}

// Replaces every entity of the table (any case) until none is left. The
// entities never overlap and what replaces one never reaches back before
// it, so one walk from the front does it: only the second "&" of "&&" may
// start another entity with what follows, and is read again.
void ReplaceLayoutEntities(QString& text)
{
    // Works on a copy, because a "&&" replacement writes its second "&" back into the input to be
    // read again. For example, "&amp;x" becomes "&&x": the first "&" goes out, the ";" turns into
    // "&", and that "&" is then copied because no entity starts there.
    QString work = text;
    QString out;
    out.reserve(work.size());
    qsizetype i = 0;
    while (i < work.size()) {
        const TEntity* hit = nullptr;
        if (work[i] == QLatin1Char('&'))
            for (const TEntity& e : LayoutEntities)
                if (MatchesAt(work, i, QLatin1String(e.Pattern))) {
                    hit = &e;
                    break;
                }
        if (hit == nullptr) {
            out += work[i++];
            continue;
        }
        const qsizetype length = qsizetype(std::strlen(hit->Pattern));
        const QString replacement = QString::fromUtf16(hit->Replacement);
        if (replacement.endsWith(QLatin1Char('&'))) {
            out += QStringView(replacement).chopped(1);
            i += length - 1;
            work[i] = QLatin1Char('&');
        } else {
            out += replacement;
            i += length;
        }
    }
    text = out;
}

// Text preparation before layout.
QString PrepareText(const QString& input)
{
    // Entities go first, so a replaced "&quot;" can no longer be mistaken for part of a tag.
    QString text = input;
    if (text.contains(QLatin1Char('&')))
        ReplaceLayoutEntities(text);
    // "<#name>" shows as "#name".
    for (qsizetype i = text.indexOf(QLatin1String("<#")); i >= 0; i = text.indexOf(QLatin1String("<#"), i)) {
        // Removing "<" leaves i on "#", and the search goes on from there. Only the first ">"
        // after it is removed, so "<#a>" shows as "#a".
        text.remove(i, 1);
        const qsizetype gt = text.indexOf(QLatin1Char('>'), i);
        if (gt >= 0)
            text.remove(gt, 1);
    }
    // Each "\r" becomes a line-break tag and every "\n" is dropped, so "\r\n" gives one break.
    text.replace(QLatin1Char('\r'), QLatin1String("<BR>"));
    text.remove(QLatin1Char('\n'));
    return text;
}

Integer SaturatedAdd(Integer a, Integer b)
{
    // Adds in 64 bits and clamps to the Integer range. For example, the largest Integer plus 1
    // stays the largest Integer, so line positions never wrap around.
    return Integer(std::clamp<Int64>(Int64(a) + b, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

// Measures one segment with the call's format; returns its width.
Integer MeasureSegment(TCallState& s, const QString& segment, TRect r)
{
    // DT_CALCRECT only sizes the rectangle, which is a local copy; nothing is drawn.
    DrawText(s.Canvas, segment, r, s.Format | DT_CALCRECT);
    return r.Right - r.Left;
}

// Draws a segment at the bottom of its rectangle; under a rotation tag the
// text runs along the rotated base line from the same corner.
void DrawSegment(TCallState& s, const QString& segment, TRect r)
{
    TCanvas* canvas = s.Canvas;
    if (canvas->Font()->Orientation() == 0) {
        DrawText(canvas, segment, r, s.Format);
        return;
    }
    QString shown;
    for (qsizetype i = 0; i < segment.size(); ++i) {
        // Under rotation, TextOut gets the text without prefix handling, so each "&" is dropped
        // and the character after it is kept, as DrawText does without DT_NOPREFIX. "&&" thus
        // shows as one "&", and a lone "&" at the end is dropped.
        if (segment[i] == QLatin1Char('&') && ++i >= segment.size())
            break;
        shown += segment[i];
    }
    canvas->TextOut(r.Left, r.Bottom - canvas->TextHeight(shown), shown);
}

// The red zigzag under a marked segment, from the text's left to its right.
void DrawErrorMark(TCanvas* canvas, Integer left, Integer right, Integer bottom)
{
    canvas->Pen()->SetColor(RGB(255, 0, 0));
    canvas->Pen()->SetWidth(1);
    // x starts on an even pixel and steps 2 at a time, while the y offset switches between +1 and
    // -1 below bottom. For example, left 5 starts at x 4 with phase 2 and goes next to (6, bottom
    // - 1). The phase is tied to x mod 4, so marks that touch line up.
    Integer x = (left / 2) * 2;
    Integer phase = x % 4 == 0 ? 2 : 0;
    canvas->MoveTo(x, bottom + phase - 1);
    while (x < right) {
        phase = 2 - phase;
        canvas->LineTo(x + 2, bottom + phase - 1);
        x += 2;
    }
}

// Handles one text segment of the line. Returns false when the segment
// does not fit and stays in the text for the next line.
void LayoutSegment(TCallState& s, TLineState& ln, QString& text, QString& lineText)
{
    const TMiniHTMLRequest& req = *s.Req;
    TCanvas* canvas = s.Canvas;
    // The segment runs to the next tag, or through the next blank with word
    // wrap, whichever comes first: the walk is no longer than the segment.
    qsizetype end = 0;
    bool tag = false;
    for (; end < text.size(); ++end) {
        const QChar c = text[end];
        if (c == QLatin1Char('<')) {
            tag = true;
            break;
        }
        if (c == QLatin1Char(' ') && req.WordWrap)
            break;
    }
    QString segment;
    if (end == text.size())
        segment = text;
    else
        segment = text.left(tag ? end : end + 1);
    const qsizetype written = segment.size();
    // An empty segment, when the text starts with a tag, leaves the text for DrawMiniHTML to
    // handle.
    if (written == 0)
        return;
    segment = ReplaceEntitiesOfSegment(segment);

    const Integer h = canvas->TextHeight(segment);
    // Sub- and superscript move the line by a quarter of the text height, keeping the largest such
    // shift on the line.
    if (ln.Subscript)
        ln.Drop = std::max(ln.Drop, h / 4);
    if (ln.Superscript)
        ln.Rise = std::max(ln.Rise, h / 4);
    ln.LineHeight = std::max(ln.LineHeight, h);

    // Hidden text is taken off the front and added to PlainText only; it takes no room on the
    // line.
    if (s.Hidden) {
        s.Res->PlainText += segment;
        text.remove(0, written);
        return;
    }

    Integer width = 0;
    if (ln.Measuring) {
        // In the measuring pass every segment is sized in the full line box. The point hits the
        // anchor when its distance from the line's left edge (or its right edge, right-to-left)
        // falls inside this segment's run. For example, a running width of 30 after a segment 10
        // wide takes points 20..30.
        ln.TextRect = TRect(ln.A, ln.B, ln.C, ln.D);
        width = MeasureSegment(s, segment, ln.TextRect);
        ln.RunningWidth = SaturatedAdd(ln.RunningWidth, width);
        const Integer q = s.RightToLeft ? ln.C - req.PointX - ln.TextRect.Left : req.PointX - ln.TextRect.Left;
        if (ln.RunningWidth - width <= q && q <= ln.RunningWidth && s.InAnchor) {
            ln.AnchorTextHit = true;
            if (req.PointY > ln.B) {
                s.Res->AnchorUnderPoint = s.AnchorRef;
                s.Res->AnchorTitle = s.AnchorTitle;
                s.HoverPending = true;
            }
        }
    } else {
        TRect& tr = ln.TextRect;
        // The base line is the line bottom, moved up for superscript, down for subscript and up by
        // Raise.
        tr.Bottom = ln.D;
        if (ln.Superscript)
            tr.Bottom -= ln.Rise;
        if (ln.Subscript)
            tr.Bottom += ln.Drop;
        tr.Bottom -= ln.Raise;
        // The shadow is drawn first, offset and in the shadow colour, so the text lands on top;
        // the rect and the font colour are put back.
        if (s.Shadow) {
            const TColor textColor = canvas->Font()->Color();
            OffsetRect(tr, req.ShadowOffset, req.ShadowOffset);
            canvas->Font()->SetColor(req.ShadowColor);
            DrawSegment(s, segment, tr);
            OffsetRect(tr, -req.ShadowOffset, -req.ShadowOffset);
            canvas->Font()->SetColor(textColor);
        }
        const Integer keptRight = tr.Right;
        DrawSegment(s, segment, tr);
        // The segment is measured again to find where it ends. Left-to-right, the next segment
        // starts there; right-to-left, the right edge moves left by the segment's width.
        TRect measured = tr;
        DrawText(canvas, segment, measured, s.Format | DT_CALCRECT);
        width = measured.Right - measured.Left;
        tr.Right = measured.Right;
        if (s.InAnchor && s.AnchorCounter - 1 == req.FocusAnchor)
            s.Res->FocusedAnchorRef = s.AnchorRef;
        if (s.ErrorMark)
            DrawErrorMark(canvas, tr.Left, tr.Right, ln.D);
        if (s.RightToLeft) {
            tr.Right = keptRight - tr.Right + tr.Left;
        } else {
            tr.Left = tr.Right;
            tr.Right = ln.C;
        }
        tr.Bottom = ln.D;
        tr.Top = ln.B;
    }

    const Integer available = ln.C - ln.A;
    // A segment fits while the running width stays below the line width, or when it is wider than
    // the whole line on its own.
    bool fits = available > ln.RunningWidth || available <= width;
    // No break inside a word that a tag interrupts.
    if (!fits && !ln.LineWords.isEmpty() && !ln.LineWords.endsWith(QLatin1Char(' ')))
        fits = true;
    ln.LineWords += segment;
    if (fits || !req.WordWrap) {
        // A segment that waits for the next line is kept there, not twice.
        s.Res->PlainText += segment;
        lineText += QStringView(text).left(written);
        if (ln.Measuring && !fits && ln.LineWords == segment)
            text.clear();
        else
            text.remove(0, written);
        ln.TrailingBlankWidth =
            segment.size() >= written && segment[written - 1] == QLatin1Char(' ') ? canvas->TextWidth(QStringLiteral(" ")) : 0;
    } else {
        // A segment that does not fit stays in the text, and its width is taken back off the line,
        // so the next line starts with it.
        ln.LineEnd = true;
        ln.RunningWidth -= width;
    }
}

// Lays out, measures or draws one line from the front of Text and takes
// it off; returns the part of the text (text and tags as written) it took.
QString DrawMiniHTML(TCallState& s, QString& text, const TRect& r, bool measuring, TLineState& ln)
{
    TCanvas* canvas = s.Canvas;
    QString lineText;
    ln.LineWords.clear();
    ln.Measuring = measuring;
    // A, B, C and D are the line's left, top, right and bottom. The bottom rises by the subscript
    // drop that the measuring pass left in ln, so dropped text stays inside the line box.
    ln.A = r.Left;
    ln.B = r.Top;
    ln.C = r.Right;
    ln.D = r.Bottom - ln.Drop;
    ln.RunningWidth = 0;
    ln.TrailingBlankWidth = 0;
    ln.LineEnd = ln.LineFull = ln.OneListItem = false;
    ln.AnchorTextHit = ln.ImageOrControlHit = false;
    // Sub- and superscript belong to the text they were opened for: each
    // pass starts without them, as the line did.
    ln.Superscript = ln.Subscript = false;
    ln.TextRect = TRect(ln.A, ln.B, ln.C, ln.D);

    // A paragraph background is filled across the whole layout width before any text, so the text
    // is drawn over it.
    if (s.ParBackground && !measuring) {
        const TColor pen = canvas->Pen()->Color();
        canvas->Pen()->SetColor(canvas->Brush()->Color());
        canvas->Rectangle(s.LayoutRect.Left, ln.B, s.LayoutRect.Right, ln.B + ln.LineHeight);
        canvas->Pen()->SetColor(pen);
    }

    while (!text.isEmpty() && !ln.LineEnd && !ln.LineFull) {
        LayoutSegment(s, ln, text, lineText);

        // A "<" with at most one character after it can't be a tag and ends the text.
        if (text.startsWith(QLatin1Char('<')) && text.size() <= 2)
            text.clear();
        if (ln.LineEnd || !text.startsWith(QLatin1Char('<')) || text.size() < 3)
            continue;

        // The tag is named by the letter after "<" or "</", with ASCII upper-cased, and HandleTag
        // acts on it. The tag text up to ">" then goes into the line text, so the drawing pass
        // replays the same tags.
        const bool closing = text[1] == QLatin1Char('/') && text.size() > 3;
        QChar name = closing ? text[2] : text[1];
        if (name.unicode() >= 'a' && name.unicode() <= 'z')
            name = QChar(name.unicode() - 'a' + 'A');
        HandleTag(s, ln, text, closing, name);

        if (ln.LineFull)
            break;
        const qsizetype gt = text.indexOf(QLatin1Char('>'));
        if (gt < 0) {
            text.clear();
        } else {
            lineText += QStringView(text).left(gt + 1);
            text.remove(0, gt + 1);
        }
    }

    // A blank at the end of the line does not count towards its width or towards the result width.
    ln.RunningWidth -= ln.TrailingBlankWidth;
    s.Res->Width = std::max(s.Res->Width, ln.RunningWidth);
    if (s.AnchorCounter - 1 == s.Req->FocusAnchor && s.InAnchor && !measuring) {
        // The focused anchor goes on to the next line.
        TRect& f = s.FocusRect;
        f.Right = ln.TextRect.Left;
        f.Bottom = ln.TextRect.Bottom;
        f.Left -= 1;
        f.Right += 1;
        DrawFocusRect(canvas, f);
        f.Left = ln.A + 1;
        f.Top = f.Bottom;
    }
    return lineText;
}

} // namespace

// ---------------------------------------------------------------- anchors

namespace minihtml {

TColor BrushColorOrNone(const TCanvas* canvas)
{
    // A clear brush maps to clNone; SetBrushColorOrClear maps clNone back to a clear brush, so the
    // pair restores either state.
    return canvas->Brush()->Style() == bsClear ? clNone : canvas->Brush()->Color();
}

void SetBrushColorOrClear(TCanvas* canvas, TColor color)
{
    if (color == clNone)
        canvas->Brush()->SetStyle(bsClear);
    else
        canvas->Brush()->SetColor(color);
}

void OpenAnchor(TCallState& s, TLineState& ln, const QString& text)
{
    const TMiniHTMLRequest& req = *s.Req;
    TCanvas* canvas = s.Canvas;
    const bool drawing = !ln.Measuring;
    // FocusAnchor is tested before the count goes up, so FocusAnchor 0 is the first anchor.
    // HoverAnchor is tested after, so HoverAnchor 1 is the first anchor.
    if (s.AnchorCounter == req.FocusAnchor && drawing) {
        s.FocusRect.Left = ln.TextRect.Left;
        s.FocusRect.Top = ln.TextRect.Top;
    }
    ++s.AnchorCounter;
    const bool hovered = req.HoverAnchor == s.AnchorCounter;
    if ((!req.HoverOnly || hovered) && drawing) {
        canvas->Font()->SetStyle(canvas->Font()->Style() | fsUnderline);
        if (req.HoverBackground != clNone) {
            s.AnchorKeptBrush = BrushColorOrNone(canvas);
            canvas->Brush()->SetColor(req.HoverBackground);
        }
        if (req.HoverTextColor != clNone) {
            s.AnchorKeptText = canvas->Font()->Color();
            canvas->Font()->SetColor(req.HoverTextColor);
        }
    }
    // The anchor colour applies unless the request keeps colours, or a hover text colour is
    // already in use for this anchor.
    if (!(req.KeepColors || (req.HoverTextColor != clNone && hovered && req.HoverOnly)))
        canvas->Font()->SetColor(req.AnchorColor);

    const qsizetype gt = text.indexOf(QLatin1Char('>'));
    // The tag text is taken after "<" and its letter. HREF and TITLE are searched in an upper-case
    // copy, and the quoted values are read from the original tag at the same position, so their
    // case is kept.
    const QString tag = gt < 0 ? text.mid(2) : text.mid(2, gt - 2);
    const QString upper = UpperCase(tag);
    const qsizetype href = upper.indexOf(QLatin1String("HREF"));
    if (href >= 0) {
        s.AnchorRef = QuotedValueFrom(tag, href);
        s.InAnchor = true;
    }
    const qsizetype title = upper.indexOf(QLatin1String("TITLE"));
    if (title >= 0)
        s.AnchorTitle = QuotedValueFrom(tag, title);
    // The hover box starts at the text's current x on this line.
    s.HoverStart = TPoint(ln.A + ln.RunningWidth, ln.B);
}

void CloseAnchor(TCallState& s, TLineState& ln)
{
    const TMiniHTMLRequest& req = *s.Req;
    TCanvas* canvas = s.Canvas;
    const bool drawing = !ln.Measuring;
    if ((!req.HoverOnly || req.HoverAnchor == s.AnchorCounter) && drawing) {
        canvas->Font()->SetStyle(canvas->Font()->Style() - fsUnderline);
        if (req.HoverBackground != clNone)
            SetBrushColorOrClear(canvas, s.AnchorKeptBrush);
        if (req.HoverTextColor != clNone)
            canvas->Font()->SetColor(s.AnchorKeptText);
    }
    // Unless colours are kept, the text goes back to the colour of the call's starting font.
    if (!req.KeepColors)
        canvas->Font()->SetColor(s.DefaultFont->Color());
    s.InAnchor = false;
    if (s.HoverPending) {
        // An anchor that began on an earlier line is reported from this line's left.
        if (s.HoverStart.Y != ln.B)
            s.HoverStart = TPoint(ln.A, ln.B);
        // The hovered anchor's box runs from its start to the current x, down to the line bottom.
        s.Res->HoveredAnchorRect = TRect(s.HoverStart.X, s.HoverStart.Y, ln.A + ln.RunningWidth, ln.D);
        s.Res->HoveredAnchor = s.AnchorCounter;
        s.HoverPending = false;
    }
    if (s.AnchorCounter - 1 == req.FocusAnchor) {
        TRect& f = s.FocusRect;
        f.Right = ln.TextRect.Left;
        // The focus box is one "gh" text height tall above the base line and is widened by a pixel
        // on each side; it is drawn only in the drawing pass.
        f.Bottom = ln.TextRect.Bottom - ln.Raise;
        f.Top = f.Bottom - canvas->TextHeight(QStringLiteral("gh"));
        f.Left -= 1;
        f.Right += 1;
        if (drawing)
            DrawFocusRect(canvas, f);
    }
}

} // namespace minihtml

// ---------------------------------------------------------------- entry

void SetMiniHTMLHighlightColors(TColor Background, TColor TextColor)
{
    HighlightBackground = Background;
    HighlightText = TextColor;
}

TColor MiniHTMLHighlightBackground()
{
    return HighlightBackground;
}

TColor MiniHTMLHighlightTextColor()
{
    return HighlightText;
}

bool RenderMiniHTML(TCanvas* Canvas, const QString& Text, const TRect& Rect, const TMiniHTMLRequest& Request,
                    TMiniHTMLResult& Result)
{
    // Without a canvas, nothing is drawn and the result is left as it was.
    if (!Canvas)
        return false;
    TCallState s;
    s.Canvas = Canvas;
    s.Req = &Request;
    s.Res = &Result;
    s.LayoutRect = Rect;

    // What the call changes on the canvas and gives back at its end.
    const TColor penColor = Canvas->Pen()->Color();
    const Integer penWidth = Canvas->Pen()->Width();
    const TColor brushColor = Canvas->Brush()->Color();
    const TBrushStyle brushStyle = Canvas->Brush()->Style();
    s.StartBrushColor = brushColor;
    s.DefaultFont = std::make_unique<TFont>();
    s.DefaultFont->Assign(Canvas->Font());
    // There are two fonts, one per pass. Each carries the font changes that tags made on earlier
    // lines over to the next line of its own pass.
    TFont measureFont;
    measureFont.Assign(Canvas->Font());
    TFont drawFont;
    drawFont.Assign(Canvas->Font());
    Canvas->Brush()->SetColor(clNone);
    s.HighlightKeptText = Canvas->Font()->Color();

    s.Themed = IsWinXPOrLater() && ThemeActive(ExXPVS());

    Result.ControlRect = TRect(0, 0, 0, 0);
    Result.ControlType.clear();
    Result.ControlValue.clear();
    // With TestAgain, the control found by an earlier call is kept.
    if (!Request.TestAgain)
        Result.ControlID.clear();
    bool hit = false;

    TRect work = Rect;
    // Text starts one pixel inside the left edge.
    work.Left += 1;

    Result.Width = Result.Height = Result.AnchorCount = 0;
    Result.HoveredAnchor = -1;
    Result.PlainText.clear();
    Result.FocusedAnchorRef.clear();
    Result.AnchorTitle.clear();

    Canvas->SetBkMode(TRANSPARENT);

    s.Format = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;
    // With a right-to-left BiDiMode the format gets DT_RIGHT, because the format holds neither
    // DT_RIGHT nor DT_CENTER at this point. Any mode other than left-to-right adds right-to-left
    // reading.
    if (MiddleEastLocale()) {
        if (Request.BiDiMode == bdRightToLeft) {
            if (s.Format & DT_RIGHT)
                s.Format &= ~DT_RIGHT;
            else if (!(s.Format & DT_CENTER))
                s.Format |= DT_RIGHT;
        }
        if (Request.BiDiMode != bdLeftToRight)
            s.Format |= DT_RTLREADING;
    }
    // Without word wrap, text that is too long for a line ends in an ellipsis.
    if (!Request.WordWrap)
        s.Format |= DT_END_ELLIPSIS;
    s.RightToLeft = s.Format & DT_RTLREADING;

    QString text = PrepareText(Text);
    const QString gh = QStringLiteral("gh");

    while (!text.isEmpty()) {
        Canvas->Font()->Assign(&measureFont);
        // Anchor state, counters and list level are saved before the measuring pass and put back
        // after it, so the drawing pass sees the line start just as the measuring pass did.
        const bool inAnchor = s.InAnchor;
        const QString anchorRef = s.AnchorRef;
        const QString anchorTitle = s.AnchorTitle;
        TLineState ln;
        ln.LineHeight = Canvas->TextHeight(gh);
        const Integer stopHeight = ln.LineHeight;
        const Integer anchorCounter = s.AnchorCounter;
        const Integer listLevel = s.ListLevel;
        const Integer imageCounter = s.ImageCounter;

        const qsizetype before = text.size();
        QString lineText = DrawMiniHTML(s, text, work, true, ln);
        // If the measuring pass took nothing from the text, the loop would never end, so it stops.
        if (text.size() == before) {
            // A line that takes nothing would come back forever.
            break;
        }

        s.InAnchor = inAnchor;
        s.AnchorRef = anchorRef;
        s.AnchorTitle = anchorTitle;
        measureFont.Assign(Canvas->Font());

        TRect line = work;
        const Integer lineWidth = ln.RunningWidth;
        if (s.Alignment == taRightAlign) {
            if (work.Right - lineWidth > work.Left)
                line.Left = work.Right - lineWidth;
        } else if (s.Alignment == taCenterAlign) {
            if (work.Right - work.Left - lineWidth > 0)
                line.Left = work.Left + (work.Right - work.Left - lineWidth) / 2;
        }
        line.Left = SaturatedAdd(line.Left, s.Indent);
        // The line box is as tall as the line plus its subscript drop and superscript rise.
        line.Bottom = SaturatedAdd(line.Top, SaturatedAdd(ln.LineHeight, SaturatedAdd(ln.Drop, ln.Rise)));

        if (!Request.MeasureOnly) {
            s.AnchorCounter = anchorCounter;
            s.ListLevel = listLevel;
            s.ImageCounter = imageCounter;
            Canvas->Font()->Assign(&drawFont);
            // The drawing pass replays only the text that the measuring pass took. With TestAgain
            // it runs as a measuring pass, so it tests hits instead of drawing.
            DrawMiniHTML(s, lineText, line, Request.TestAgain, ln);
            const Integer ghHeight = Canvas->TextHeight(gh);
            // An anchor counts as hit only when the point is also within one text height above the
            // line's base line; an image or control hit counts as it is.
            if ((ln.AnchorTextHit && Request.PointY > line.Bottom - ln.Raise - ghHeight
                 && Request.PointY < line.Bottom - ln.Raise)
                || ln.ImageOrControlHit)
                hit = true;
            drawFont.Assign(Canvas->Font());
        }

        const Integer advance = SaturatedAdd(ln.LineHeight, SaturatedAdd(ln.Drop, ln.Rise));
        work.Top = SaturatedAdd(work.Top, advance);
        Result.Height = SaturatedAdd(Result.Height, advance);
        // When not only measuring, layout stops once a line of the starting height would no longer
        // fit above the bottom of the box.
        if (!Request.MeasureOnly && SaturatedAdd(stopHeight, work.Top) > work.Bottom)
            break;
    }

    Result.AnchorCount = s.AnchorCounter;
    // Empty text still reports the height of one line of the starting font.
    if (Result.Height == 0)
        Result.Height = Canvas->TextHeight(gh);

    // The pen, brush and font that the call found on the canvas are put back.
    Canvas->Pen()->SetColor(penColor);
    Canvas->Pen()->SetWidth(penWidth);
    Canvas->Brush()->SetColor(brushColor);
    Canvas->Brush()->SetStyle(brushStyle);
    Canvas->Font()->Assign(s.DefaultFont.get());
    Canvas->SetBkMode(TRANSPARENT);
    return hit;
}
