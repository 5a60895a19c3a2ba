// Formatted text, edges, frame controls, focus rectangles and gradients,
// checked on the pixels that matter; one sheet of them is saved as a screenshot.
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/GraphicsQt.h"

#include "ChildRun.h"
#include "Screenshot.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// An RGB32 image filled with a background colour, a QPainter begun on it, and a TCanvas that
// paints through that painter. Tests draw with canvas and then read image back as TColor values.
struct ImageCanvas {
    QImage image;
    QPainter painter;
    TCanvas canvas;
    // The painter begins only after the image has been filled, and the canvas begins painting on
    // it. Each test then starts from the DejaVu Sans font and a bsClear brush unless it sets its
    // own.
    explicit ImageCanvas(int w, int h, QColor bg = Qt::white) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(bg);
        painter.begin(&image);
        canvas.BeginPaint(&painter);
        canvas.Font()->SetName("DejaVu Sans");
        canvas.Brush()->SetStyle(bsClear);
    }
    // Goes through FromQColor, so a pixel compares directly with TColor constants such as clWhite
    // or a GetSysColor result.
    TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }
    // Bounds of the pixels in r that differ from bg (empty when none).
    TRect Ink(const TRect& r, TColor bg = clWhite) const
    {
        // Starts inverted, with Left at r.Right and Right at r.Left, so the first differing pixel
        // takes over every side. For example, ink at x=3 and x=5 on the single row of r=(0,0,10,1)
        // yields (3,0,6,1).
        TRect b(r.Right, r.Bottom, r.Left, r.Top);
        bool any = false;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (At(x, y) != bg) {
                    any = true;
                    b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1), std::max(b.Bottom, y + 1)};
                }
        // A default TRect when no pixel differs, which the tests check with IsEmpty.
        return any ? b : TRect();
    }
    TRect Whole() const { return {0, 0, image.width(), image.height()}; }
};

// Adds DT_CALCRECT to the flags and returns r as DrawText leaves it, so a test reads the measured
// rectangle without drawing anything.
TRect Calc(TCanvas& c, const QString& text, TRect r, Cardinal flags)
{
    DrawText(&c, text, r, flags | DT_CALCRECT);
    return r;
}

} // namespace

// Each case starts from a rectangle at (5,7) with zero height and expects the left and top to stay
// put. Only the width and height follow the text; even an empty string takes one line's height.
TEST(DrawText, CalcRectMeasuresLinesPrefixesAndTabs)
{
    ImageCanvas c(10, 10);
    TCanvas& k = c.canvas;
    // "Xg" has both a capital and a descender, so its height stands for a full line.
    const int lineH = k.TextHeight("Xg");
    const int w = k.TextWidth("File");

    struct Case { QString text; Cardinal flags; int width; int height; };
    const Case cases[] = {
        {"File", DT_SINGLELINE, w, lineH},
        {"&File", DT_SINGLELINE, w, lineH},                          // the mark takes no room
        {"&File", DT_SINGLELINE | DT_NOPREFIX, k.TextWidth("&File"), lineH},
        {"A&&B", 0, k.TextWidth("A&B"), lineH},
        {"File\nFile\r\nFile", 0, w, 3 * lineH},
        {"File\nFile", DT_SINGLELINE, k.TextWidth("FileFile"), lineH}, // line ends do not break
        {"", 0, 0, lineH},
    };
    for (const Case& cs : cases) {
        const TRect r = Calc(k, cs.text, Rect(5, 7, 500, 7), cs.flags);
        EXPECT_EQ(r.Left, 5) << cs.text.toStdString();
        EXPECT_EQ(r.Top, 7) << cs.text.toStdString();
        EXPECT_EQ(r.Width(), cs.width) << cs.text.toStdString();
        EXPECT_EQ(r.Height(), cs.height) << cs.text.toStdString();
    }
    // Tabs expand to stops of eight average characters only when asked.
    const int tabbed = Calc(k, "a\tb", Rect(0, 0, 500, 0), DT_EXPANDTABS).Width();
    EXPECT_GE(tabbed, 8 * QFontMetrics(k.QtFont()).averageCharWidth());
    EXPECT_EQ(Calc(k, "a\tb", Rect(0, 0, 500, 0), 0).Width(), k.TextWidth("ab"));
    // The return value is the height.
    TRect r(0, 0, 500, 0);
    // The call returns the text's height as well as filling the rectangle, here two lines.
    EXPECT_EQ(DrawText(&k, "one\ntwo", r, DT_CALCRECT), 2 * lineH);
}

TEST(DrawText, WordBreakWrapsBetweenWordsAndEditControlBreaksLongWords)
{
    ImageCanvas c(10, 10);
    TCanvas& k = c.canvas;
    const int lineH = k.TextHeight("Xg");
    const QString text = "alpha beta gamma delta";
    // The two-pixel slack keeps rounding from pushing either half of the text onto a third line.
    const int limit = std::max(k.TextWidth("alpha beta"), k.TextWidth("gamma delta")) + 2;
    const TRect r = Calc(k, text, Rect(0, 0, limit, 0), DT_WORDBREAK);
    EXPECT_EQ(r.Height(), 2 * lineH);
    EXPECT_LE(r.Width(), limit);
    // The measured width is that of the wider wrapped line, not the limit it was wrapped to.
    EXPECT_EQ(r.Width(), std::max(k.TextWidth("alpha beta"), k.TextWidth("gamma delta")));
    // Without word break the text stays on one line.
    EXPECT_EQ(Calc(k, text, Rect(0, 0, limit, 0), 0).Height(), lineH);
    // A word wider than the rectangle: kept whole (the rectangle widens) or,
    // like an edit control, broken between characters.
    const QString longWord = "abcdefghijklmnopqrstuvwxyz";
    const int narrow = k.TextWidth("abcdefgh");
    // Plain word break never splits a word, so the rectangle grows to the whole word's width on a
    // single line.
    const TRect whole = Calc(k, longWord, Rect(0, 0, narrow, 0), DT_WORDBREAK);
    EXPECT_EQ(whole.Width(), k.TextWidth(longWord));
    EXPECT_EQ(whole.Height(), lineH);
    // With DT_EDITCONTROL the 26 letters are cut into pieces no wider than eight letters' worth,
    // which needs at least three lines.
    const TRect broken = Calc(k, longWord, Rect(0, 0, narrow, 0), DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_LE(broken.Width(), narrow);
    EXPECT_GE(broken.Height(), 3 * lineH);
}

namespace {

// The lines of a greedy word wrap of Text into Width, measured as the
// drawing measures a line (its shaping): whole words while the line fits; a
// word wider than Width alone on its line, or with Break cut after the
// longest start that fits (one character at least).
QStringList GreedyLines(const QString& Text, const QFont& Font, int Width, bool Break)
{
    // Widths come from TShapedLine, the same shaping the drawing uses. A line that yields no
    // shaping counts as zero wide.
    auto width = [&](const QString& s) {
        const auto shaped = TShapedLine::Shape(s, Font, Qt::LeftToRight);
        return shaped ? shaped->Width() : 0;
    };
    // Used only to cut inside a word that is too wide. Everywhere else widths are shaped.
    const QFontMetrics fm(Font);
    QStringList lines;
    int start = 0;
    const int n = int(Text.size());
    // Trailing blanks are dropped, so the scan never looks for a word end after the last letter.
    // For "ab  ", n is 4 and lastWordEnd is 2.
    int lastWordEnd = n;
    while (lastWordEnd > 0 && Text[lastWordEnd - 1] == u' ')
        --lastWordEnd;
    while (start < n) {
        int end = -1, firstWordEnd = -1;
        // Tries each word end after start, shortest line first. Each candidate line runs from
        // start, so it keeps any blanks between its words and any blanks at the very start of the
        // text.
        for (int k = start + 1; k <= lastWordEnd; ++k) {
            // k ends a word: a letter before it, a blank or the end at it.
            if (Text[k - 1] == u' ' || (k < n && Text[k] != u' '))
                continue;
            // Remembers the first word end even when that word does not fit, as the fallback line.
            if (firstWordEnd < 0)
                firstWordEnd = k;
            // Stops at the first candidate that overflows, so end holds the longest run of whole
            // words that fits.
            if (width(Text.mid(start, k - start)) > Width)
                break;
            end = k;
        }
        // No word end remains, only blanks, so no further line is added.
        if (firstWordEnd < 0)
            break;
        // Not even one word fits. Without Break the word stands alone on its line; with Break it
        // is cut after its longest fitting start.
        if (end < 0) {
            end = firstWordEnd;
            if (Break) {
                // Always takes at least one character, so each pass makes progress even when Width
                // is narrower than a letter (the width-2 case gives one letter per line).
                end = start + 1;
                while (end < firstWordEnd && fm.horizontalAdvance(Text.mid(start, end + 1 - start)) <= Width)
                    ++end;
            }
        }
        // The line ends at the last letter. The blanks after it are skipped before the next line,
        // so they belong to neither line.
        lines << Text.mid(start, end - start);
        start = end;
        while (start < n && Text[start] == u' ')
            ++start;
    }
    return lines;
}

} // namespace

TEST(DrawText, WrappedLinesAreTheGreedyBreaksOfAnyLengthOfText)
{
    // Words of 1 to 9 letters, as many as make Length characters.
    auto words = [](int Length, int Blanks) {
        // Word k has 1 + k%9 copies of the letter 'a' + k%26. Word 0 is "a", word 1 is "bb", and
        // so on. Every seventh word (k%7 == 0) gets Blanks extra blanks after it. The text stops
        // at the first word that reaches Length, so it may run a word past it.
        QString s;
        for (int k = 0; s.size() < Length; ++k) {
            s += QString(1 + k % 9, QChar(u'a' + k % 26));
            s += QString(1 + (k % 7 == 0 ? Blanks : 0), u' ');
        }
        return s;
    };
    struct Case {
        const char* name;
        QString text;
        int width;
        Cardinal flags;
    };
    // Built once and shared by the last two cases, measured at two widths.
    const QString tall = words(3000, 0);
    const Case cases[] = {
        {"words", words(120, 0), 100, DT_WORDBREAK},
        {"runs of blanks", words(120, 4), 100, DT_WORDBREAK},
        {"leading blanks", "      " + words(60, 0), 60, DT_WORDBREAK},
        {"a long word kept whole", "ab " + QString(60, u'w') + " cd ef", 100, DT_WORDBREAK},
        {"a long word broken", "ab " + QString(60, u'w') + " cd ef", 100, DT_WORDBREAK | DT_EDITCONTROL},
        {"one long word broken", QString(300, u'x'), 100, DT_WORDBREAK | DT_EDITCONTROL},
        {"narrower than a letter", "ab cd", 2, DT_WORDBREAK | DT_EDITCONTROL},
        {"3,000 characters", tall, 140, DT_WORDBREAK},
        {"3,000 characters wide", tall, 1000, DT_WORDBREAK | DT_EDITCONTROL},
    };
    for (const Case& cs : cases) {
        // A fresh white canvas for every case, so the whole-image comparison only sees this case's
        // text.
        ImageCanvas c(1010, 1000);
        TCanvas& k = c.canvas;
        k.Font()->SetHeight(-13);
        const QFont font = k.QtFont();
        const QFontMetrics fm(font);
        // The reference breaks are cut inside words only when the case's flags include
        // DT_EDITCONTROL.
        const QStringList lines = GreedyLines(cs.text, font, cs.width, cs.flags & DT_EDITCONTROL);
        // Requiring more than one line makes sure every case actually wraps.
        ASSERT_GT(lines.size(), 1) << cs.name;
        // Measured: a line for each break, as wide as the widest.
        const TRect calc = Calc(k, cs.text, Rect(0, 0, cs.width, 0), cs.flags | DT_NOPREFIX);
        int widest = 0;
        for (const QString& l : lines)
            widest = std::max(widest, TShapedLine::Shape(l, font, Qt::LeftToRight)->Width());
        // The height is one font-metrics line per break, and the width is that of the widest
        // shaped line.
        EXPECT_EQ(calc.Height(), int(lines.size()) * fm.height()) << cs.name;
        EXPECT_EQ(calc.Width(), widest) << cs.name;
        // Drawn: the pixels of those lines as the painter draws them, as far
        // as the box reaches.
        const TRect box(3, 2, 3 + cs.width, 998);
        TRect r = box;
        // DT_NOCLIP, so text wider than the box is drawn in full, just as the reference painter
        // draws it.
        DrawText(&k, cs.text, r, cs.flags | DT_NOPREFIX | DT_NOCLIP);
        QImage want(c.image.size(), QImage::Format_RGB32);
        want.fill(Qt::white);
        QPainter p(&want);
        p.setFont(font);
        p.setPen(Qt::black);
        // Stops at the first line whose top reaches the image's height of 1000, since nothing
        // after that can show.
        for (int i = 0; i < lines.size() && i * fm.height() < 1000; ++i)
            p.drawText(box.Left, box.Top + i * fm.height() + fm.ascent(), lines[i]);
        p.end();
        // Compares the whole image, so any stray or missing pixel anywhere fails the case.
        EXPECT_TRUE(c.image == want) << cs.name << ": the pixels differ from the greedy lines";
    }
}

TEST(DrawText, WrappedLinesUnderlineTheirOwnAccelerators)
{
    ImageCanvas c(200, 60);
    TCanvas& k = c.canvas;
    const QFontMetrics fm(k.QtFont());
    // "ab cd" fits, "ab cd ef" does not: the marks of a, c and e fall on two
    // lines.
    const int width = k.TextWidth("ab cd") + 2;
    ASSERT_GT(k.TextWidth("ab cd ef"), width);
    TRect r(0, 0, width, 60);
    DrawText(&k, "&ab &cd &ef", r, DT_WORDBREAK);
    // The underline row sits below the baseline (the ascent) by the font's underline position. The
    // second line's row is one font height lower.
    const int under = fm.ascent() + fm.underlinePos();
    auto inkIn = [&](int y, int x1, int x2) { return !c.Ink(Rect(x1, y, x2, y + 1)).IsEmpty(); };
    // On line one only the 'a' and the 'c' are underlined. The gap over "b " between them stays
    // clear.
    EXPECT_TRUE(inkIn(under, 0, k.TextWidth("a")));
    EXPECT_FALSE(inkIn(under, k.TextWidth("a") + 1, k.TextWidth("ab ")));
    EXPECT_TRUE(inkIn(under, k.TextWidth("ab "), k.TextWidth("ab c")));
    // On line two only the 'e' is underlined, so each line underlines its own marked letter.
    EXPECT_TRUE(inkIn(fm.height() + under, 0, k.TextWidth("e")));
    EXPECT_FALSE(inkIn(fm.height() + under, k.TextWidth("e") + 1, width));
}

TEST(DrawText, EndEllipsisCutsToTheRectangle)
{
    ImageCanvas c(200, 30);
    TCanvas& k = c.canvas;
    const QString text = "A rather long caption text";
    // Roughly eleven characters fit, so the full caption must be cut.
    const int limit = k.TextWidth("A rather lo");
    const TRect r = Calc(k, text, Rect(0, 0, limit, 0), DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(r.Width(), limit);
    // The cut keeps more than just the dots, so some of the caption survives.
    EXPECT_GT(r.Width(), k.TextWidth("...")) << "some of the text is kept";
    // Text that fits is left alone.
    EXPECT_EQ(Calc(k, "short", Rect(0, 0, 200, 0), DT_SINGLELINE | DT_END_ELLIPSIS).Width(), k.TextWidth("short"));

    // Drawn: nothing beyond the rectangle, and the three dots at its end.
    TRect box(10, 5, 10 + limit, 25);
    // No clipping, so any ink past box.Right would have to come from the text itself rather than
    // be hidden.
    DrawText(&k, text, box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    const TRect ink = c.Ink(c.Whole());
    EXPECT_LE(ink.Right, box.Right);
    // The ink ends within two dots' width (plus two pixels) of the right edge, so the dots reach
    // the end of the box.
    EXPECT_GT(ink.Right, box.Right - k.TextWidth("..") - 2);
}

TEST(DrawText, AlignmentPlacesTheTextInItsRectangle)
{
    ImageCanvas c(300, 40);
    TCanvas& k = c.canvas;
    const int w = k.TextWidth("Mid");
    const int lineH = k.TextHeight("Mid");
    struct Case { Cardinal flags; int left; };
    // Expected left edges across 300 pixels. For example, with w = 30 the centred text starts at
    // (300 - 30) / 2 = 135.
    const Case cases[] = {{DT_LEFT, 0}, {DT_CENTER, (300 - w) / 2}, {DT_RIGHT, 300 - w}};
    for (const Case& cs : cases) {
        // Each alignment is drawn on a cleared image, so Ink sees only that one word.
        c.image.fill(Qt::white);
        TRect r(0, 0, 300, 40);
        const Integer h = DrawText(&k, "Mid", r, cs.flags | DT_SINGLELINE | DT_VCENTER);
        const TRect ink = c.Ink(c.Whole());
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_NEAR(ink.Left, cs.left, 2) << cs.flags;
        EXPECT_NEAR(ink.Right, cs.left + w, 2) << cs.flags;
        // Vertically centred: the return value is the offset of the text's bottom.
        EXPECT_EQ(h, (40 - lineH) / 2 + lineH);
        EXPECT_GE(ink.Top, (40 - lineH) / 2);
        EXPECT_LE(ink.Bottom, (40 - lineH) / 2 + lineH);
    }
    c.image.fill(Qt::white);
    TRect r(0, 0, 300, 40);
    // DT_BOTTOM puts the ink in the last line's height of the box.
    DrawText(&k, "Low", r, DT_SINGLELINE | DT_BOTTOM);
    EXPECT_GE(c.Ink(c.Whole()).Top, 40 - lineH);
    // Vertical placement needs a single line: a multi-line text starts at the top.
    c.image.fill(Qt::white);
    // The same rectangle without DT_SINGLELINE, so DT_VCENTER has no effect and the ink stays in
    // the first line.
    DrawText(&k, "Top", r, DT_VCENTER);
    EXPECT_LT(c.Ink(c.Whole()).Top, lineH);
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip)
{
    ImageCanvas c(300, 30);
    TCanvas& k = c.canvas;
    TRect r(10, 5, 40, 25);
    DrawText(&k, "Much wider than thirty pixels", r, DT_SINGLELINE);
    TRect ink = c.Ink(c.Whole());
    EXPECT_GE(ink.Left, 10);
    EXPECT_LE(ink.Right, 40);
    // The text reaches past x=35, so it was drawn and cut at the edge rather than left out.
    EXPECT_GT(ink.Right, 35);
    c.image.fill(Qt::white);
    DrawText(&k, "Much wider than thirty pixels", r, DT_SINGLELINE | DT_NOCLIP);
    // Without clipping the same text runs on well past the 30-pixel box.
    EXPECT_GT(c.Ink(c.Whole()).Right, 100);
}

TEST(DrawText, AcceleratorIsUnderlinedUnlessHidden)
{
    ImageCanvas c(100, 30);
    TCanvas& k = c.canvas;
    const QFontMetrics fm(k.QtFont());
    // The underline row: the baseline plus the font's underline position.
    const int lineY = fm.ascent() + fm.underlinePos();
    TRect r(0, 0, 100, 30);
    DrawText(&k, "x&n", r, DT_SINGLELINE);
    const int yLeft = k.TextWidth("x");
    const int yRight = k.TextWidth("xn");
    const TRect under = c.Ink(Rect(0, lineY, 100, lineY + 1));
    ASSERT_FALSE(under.IsEmpty());
    // The underline covers exactly the 'n' after the mark, from the width of "x" to the width of
    // "xn".
    EXPECT_EQ(under.Left, yLeft);
    EXPECT_EQ(under.Right, yRight);
    c.image.fill(Qt::white);
    // With DT_HIDEPREFIX that row carries no ink, so the mark is consumed but not shown.
    DrawText(&k, "x&n", r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_TRUE(c.Ink(Rect(0, lineY, 100, lineY + 1)).IsEmpty());
}

TEST(DrawText, OpaqueBackgroundFillsTheTextCell)
{
    ImageCanvas c(100, 30);
    TCanvas& k = c.canvas;
    // Yellow brush colour; the test expects it to fill the cell behind the text.
    k.Brush()->SetColor(clYellow);
    TRect r(10, 0, 100, 30);
    DrawText(&k, "Cell", r, 0);
    // The cell's top-left and bottom-right pixels are yellow. One pixel past the text's width, the
    // image is still white, so the fill is limited to the text rather than the whole rectangle.
    EXPECT_EQ(c.At(10, 0), clYellow);
    EXPECT_EQ(c.At(10 + k.TextWidth("Cell") - 1, k.TextHeight("Cell") - 1), clYellow);
    EXPECT_EQ(c.At(10 + k.TextWidth("Cell") + 1, 2), clWhite);
}

// A line the painter lays out itself (one with a tab) is drawn in the
// canvas's font whatever font the painter was left with.
TEST(DrawText, TabbedLinesTakeTheCanvasFont)
{
    ImageCanvas fresh(200, 60), used(200, 60);
    // Leaves the painter of the second canvas set to a large bold serif font before DrawText runs.
    used.painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 30, QFont::Bold));
    for (ImageCanvas* c : {&fresh, &used}) {
        // Both canvases get the same 13-pixel font, so any difference between the images can only
        // come from the painter's leftover font.
        c->canvas.Font()->SetHeight(-13);
        TRect r(4, 4, 196, 56);
        // DT_EXPANDTABS with a tab in the text gives the painter-laid-out line that the comment
        // above describes.
        DrawText(&c->canvas, "R1\tC2", r, DT_EXPANDTABS | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    }
    const TRect ink = fresh.Ink(fresh.Whole());
    EXPECT_FALSE(ink.IsEmpty());
    // The fresh ink is no taller than one line of the canvas font, a bound the 30-point font would
    // exceed.
    EXPECT_LE(ink.Height(), fresh.canvas.TextHeight("Xg"));
    EXPECT_EQ(used.image, fresh.image);
}

// Each line that DrawText lays out draws the very pixels the painter draws
// for that line's text on its own: shaped once, measured and drawn alike.
TEST(DrawText, LaidOutLinesDrawThePaintersOwnPixels)
{
    const TRect box(3, 2, 103, 62);
    struct Case {
        const char* name;
        QString text;
        Cardinal flags;
        QStringList lines;  // as the box breaks them
        TFontStyles style;
        bool opaque;
    };
    // The flag set shared by the grid-like cases: wrapping, edit-control breaks, tabs and no
    // accelerator marks.
    const Cardinal cell = DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX;
    // Each case lists the lines the box is expected to break the text into. "trailing blanks"
    // keeps its blanks, so right alignment leaves their width empty at the right edge.
    const Case cases[] = {
        {"grid cell", "R12345C7", cell, {"R12345C7"}, {}, false},
        {"wrapped", "alpha beta gamma delta", DT_WORDBREAK, {"alpha beta", "gamma delta"}, {}, false},
        {"wrapped centred", "alpha beta gamma delta", DT_WORDBREAK | DT_CENTER, {"alpha beta", "gamma delta"}, {}, false},
        {"right, opaque", "Right", cell | DT_RIGHT, {"Right"}, {}, true},
        {"trailing blanks", "ab   ", DT_SINGLELINE | DT_RIGHT, {"ab   "}, {}, false},
        {"underlined link", "www.x.org", cell, {"www.x.org"}, {fsUnderline}, false},
        {"right to left", QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"), cell | DT_RTLREADING | DT_RIGHT,
         {QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD")}, {}, false},
        {"kerned", "AVAWAY To", DT_WORDBREAK | DT_CENTER, {"AVAWAY To"}, {fsItalic}, false},
        {"overhanging end", "Leaf", cell | DT_RIGHT, {"Leaf"}, {fsItalic}, false},
    };
    for (const Case& cs : cases) {
        ImageCanvas c(110, 70);
        TCanvas& k = c.canvas;
        k.Font()->SetStyle(cs.style);
        k.Font()->SetHeight(-13);
        // The solid yellow brush is matched below by a yellow cell under each reference line.
        if (cs.opaque) {
            k.Brush()->SetStyle(bsSolid);
            k.Brush()->SetColor(clYellow);
        }
        TRect r = box;
        DrawText(&k, cs.text, r, cs.flags);

        QImage want(110, 70, QImage::Format_RGB32);
        want.fill(Qt::white);
        QPainter p(&want);
        const QFont font = k.QtFont();
        const QFontMetrics fm(font);
        p.setFont(font);
        p.setPen(Qt::black);
        // No DT_NOCLIP in these cases, so the reference is clipped to the box too. Italic overhang
        // past the box's edge is cut on both sides alike.
        p.setClipRect(QRect(box.Left, box.Top, box.Width(), box.Height()));
        // The reference painter reads right to left only when the case sets DT_RTLREADING.
        p.setLayoutDirection((cs.flags & DT_RTLREADING) ? Qt::RightToLeft : Qt::LeftToRight);
        for (int i = 0; i < cs.lines.size(); ++i) {
            const int w = fm.horizontalAdvance(cs.lines[i]);
            // The line's start for its alignment, using the painter's advance. For example, a
            // 41-pixel line centred in the 100-pixel box starts at 3 + (100 - 41) / 2 = 32.
            const int x = (cs.flags & DT_CENTER) ? box.Left + (box.Width() - w) / 2
                          : (cs.flags & DT_RIGHT) ? box.Right - w
                                                  : box.Left;
            // Lines stack one font height apart from the box's top. The text is drawn at its
            // baseline, fm.ascent() lower.
            const int y = box.Top + i * fm.height();
            if (cs.opaque)
                p.fillRect(QRect(x, y, w, fm.height()), Qt::yellow);
            p.drawText(x, y + fm.ascent(), cs.lines[i]);
        }
        p.end();
        EXPECT_TRUE(c.image == want) << cs.name << ": the pixels differ from the painter's";
        // Rules out a pass in which both images are simply blank.
        EXPECT_FALSE(c.Ink(c.Whole()).IsEmpty()) << cs.name;
    }
}

TEST(DrawEdge, RingsColoursSidesAndAdjust)
{
    const TColor light = GetSysColor(COLOR_3DLIGHT), white = GetSysColor(COLOR_BTNHIGHLIGHT);
    const TColor shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    // Magenta background, so a pixel DrawEdge leaves untouched shows as RGB(255, 0, 255).
    ImageCanvas c(20, 20, Qt::magenta);
    TRect r(0, 0, 20, 20);
    // EDGE_RAISED draws two rings and BF_ADJUST shrinks r by both of them: (0,0,20,20) becomes
    // (2,2,18,18).
    DrawEdge(&c.canvas, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_EQ(r, Rect(2, 2, 18, 18));
    // The outer ring is light at the top left and dark at the bottom right; the inner ring is
    // white and shadow.
    EXPECT_EQ(c.At(0, 0), light);
    EXPECT_EQ(c.At(1, 1), white);
    EXPECT_EQ(c.At(19, 19), dark);
    EXPECT_EQ(c.At(19, 0), dark);  // the dark side owns the corners
    EXPECT_EQ(c.At(0, 19), dark);
    EXPECT_EQ(c.At(18, 18), shadow);
    // BF_MIDDLE fills the inside with the button face colour.
    EXPECT_EQ(c.At(10, 10), GetSysColor(COLOR_BTNFACE));

    c.image.fill(Qt::magenta);
    r = Rect(0, 0, 20, 20);
    // Sunken swaps the rings' colours. Shadow and dark are now at the top; white and light at the
    // bottom.
    DrawEdge(&c.canvas, r, EDGE_SUNKEN, BF_RECT);
    EXPECT_EQ(r, Rect(0, 0, 20, 20)); // no BF_ADJUST
    EXPECT_EQ(c.At(5, 0), shadow);
    EXPECT_EQ(c.At(5, 1), dark);
    EXPECT_EQ(c.At(5, 19), white);
    EXPECT_EQ(c.At(5, 18), light);
    EXPECT_EQ(c.At(10, 10), RGB(255, 0, 255)); // no middle

    // Only the named sides.
    c.image.fill(Qt::magenta);
    r = Rect(0, 0, 20, 20);
    // A single raised inner ring on the right and bottom only. Each adjusts its own side by one
    // pixel, giving (0,0,19,19), while the left and top keep the magenta.
    DrawEdge(&c.canvas, r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM | BF_ADJUST);
    EXPECT_EQ(r, Rect(0, 0, 19, 19));
    EXPECT_EQ(c.At(19, 5), shadow);
    EXPECT_EQ(c.At(0, 5), RGB(255, 0, 255));
    EXPECT_EQ(c.At(5, 0), RGB(255, 0, 255));
}

namespace {

// The colour at the box's corner, the colour at (3,3) taken as the inside, whether any pixel in
// the 9-by-9 interior differs from it, and the colour of the last such pixel in row order.
struct BoxLook { TColor frame; TColor back; bool ink; TColor inkColor; };

BoxLook CheckBoxLook(Cardinal state)
{
    ImageCanvas c(13, 13, Qt::magenta);
    TRect r(0, 0, 13, 13);
    EXPECT_TRUE(DrawFrameControl(&c.canvas, r, DFC_BUTTON, state));
    // inkColor stays clNone when the interior is all one colour.
    BoxLook look{c.At(0, 0), c.At(3, 3), false, clNone};
    // Scans the interior from (2,2) to (10,10), inside the frame.
    for (int y = 2; y < 11; ++y)
        for (int x = 2; x < 11; ++x)
            if (c.At(x, y) != look.back) {
                look.ink = true;
                look.inkColor = c.At(x, y);
            }
    return look;
}

} // namespace

// For each state: the inside colour, and whether a mark is drawn and in what colour. Pushed and
// inactive boxes turn the inside to the button face colour; inactive and grey marks are drawn in
// shadow.
TEST(DrawFrameControl, CheckBoxInEachState)
{
    const TColor window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
    const TColor shadow = GetSysColor(COLOR_BTNSHADOW), text = GetSysColor(COLOR_WINDOWTEXT);
    struct Case { const char* name; Cardinal state; TColor back; bool ink; TColor inkColor; };
    const Case cases[] = {
        {"unchecked", DFCS_BUTTONCHECK, window, false, clNone},
        {"checked", DFCS_BUTTONCHECK | DFCS_CHECKED, window, true, text},
        {"grey", DFCS_BUTTON3STATE | DFCS_CHECKED, face, true, shadow},
        {"pushed", DFCS_BUTTONCHECK | DFCS_PUSHED, face, false, clNone},
        {"inactive checked", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, face, true, shadow},
        {"flat checked", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT, window, true, text},
    };
    for (const Case& cs : cases) {
        const BoxLook look = CheckBoxLook(cs.state);
        // Every state keeps the shadow-coloured frame at the corner.
        EXPECT_EQ(look.frame, shadow) << cs.name;
        EXPECT_EQ(look.back, cs.back) << cs.name;
        EXPECT_EQ(look.ink, cs.ink) << cs.name;
        // The mark's colour is only checked for states that draw one.
        if (cs.ink) {
            EXPECT_EQ(look.inkColor, cs.inkColor) << cs.name;
        }
    }
}

TEST(DrawFrameControl, RadioButtonsArrowsAndUnknownKinds)
{
    ImageCanvas c(13, 13, Qt::magenta);
    TRect r(0, 0, 13, 13);
    EXPECT_TRUE(DrawFrameControl(&c.canvas, r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED));
    EXPECT_EQ(c.At(6, 6), GetSysColor(COLOR_WINDOWTEXT));
    // The radio button is round, so its corner pixel keeps the magenta background.
    EXPECT_EQ(c.At(0, 0), RGB(255, 0, 255)); // round: the corners stay
    // (3,6) lies inside the circle but left of the central dot, so it shows the window colour.
    EXPECT_EQ(c.At(3, 6), GetSysColor(COLOR_WINDOW));
    c.image.fill(Qt::magenta);
    DrawFrameControl(&c.canvas, r, DFC_BUTTON, DFCS_BUTTONRADIO);
    EXPECT_EQ(c.At(6, 6), GetSysColor(COLOR_WINDOW));

    ImageCanvas a(16, 16, Qt::magenta);
    TRect ar(0, 0, 16, 16);
    // With DFCS_ADJUSTRECT the combo-box arrow button shrinks ar by its two-pixel edge, giving
    // (2,2,14,14).
    EXPECT_TRUE(DrawFrameControl(&a.canvas, ar, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_ADJUSTRECT));
    EXPECT_EQ(ar, Rect(2, 2, 14, 14));
    EXPECT_EQ(a.At(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(a.At(8, 8), GetSysColor(COLOR_BTNTEXT)); // the arrow
    EXPECT_EQ(a.At(3, 3), GetSysColor(COLOR_BTNFACE));
    // Down arrow points down: wider at its top than at its bottom.
    const TRect ink = a.Ink(Rect(3, 3, 13, 13), GetSysColor(COLOR_BTNFACE));
    int topRun = 0, bottomRun = 0;
    // Counts arrow-coloured pixels across the full width in the arrow's top and bottom rows.
    for (int x = 0; x < 16; ++x) {
        topRun += a.At(x, ink.Top) == GetSysColor(COLOR_BTNTEXT);
        bottomRun += a.At(x, ink.Bottom - 1) == GetSysColor(COLOR_BTNTEXT);
    }
    EXPECT_GT(topRun, bottomRun);

    TRect pr(0, 0, 16, 16);
    // A pushed push button puts shadow on its top-left corner.
    EXPECT_TRUE(DrawFrameControl(&a.canvas, pr, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    EXPECT_EQ(a.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    // An unknown kind, and a scroll state the test expects to be refused, both return false.
    EXPECT_FALSE(DrawFrameControl(&a.canvas, pr, 99, 0));
    EXPECT_FALSE(DrawFrameControl(&a.canvas, pr, DFC_SCROLL, 0x40));
}

TEST(DrawFocusRect, DottedAndUndoneBySecondCall)
{
    ImageCanvas c(20, 20);
    const QImage before = c.image.copy();
    // Dots alternate along the edge from the corner: (2,2) is black and (3,2) white.
    DrawFocusRect(&c.canvas, Rect(2, 2, 12, 10));
    EXPECT_EQ(c.At(2, 2), clBlack);
    EXPECT_EQ(c.At(3, 2), clWhite);
    EXPECT_EQ(c.At(4, 2), clBlack);
    // The right and bottom are exclusive, so the last pixel of the frame is (11,9).
    EXPECT_EQ(c.At(11, 9), clBlack);
    EXPECT_EQ(c.At(6, 6), clWhite);
    // Only the outline is drawn; the inside stays white.
    EXPECT_EQ(c.Ink(c.Whole()), Rect(2, 2, 12, 10));
    // The same call again restores the image exactly, as the test expects.
    DrawFocusRect(&c.canvas, Rect(2, 2, 12, 10));
    EXPECT_EQ(c.image, before);
}

// A frame or a gradient over a rectangle far larger than the canvas (a
// column 2^30 pixels wide) draws the part the canvas shows, at once: the
// frame's edges shown are dotted as on a frame of any size, and a second
// frame undoes the first. Run in a child bounded to 20 s.
TEST(DrawFocusRect, ARectangleFarLargerThanTheCanvasDrawsItsShownPart)
{
    const char* const mark = "ARVINTO_LARGE_FRAME_CHILD";
    // Without the mark, the parent sets it in a copy of the environment, runs the child with a
    // 20000 ms bound, and returns. When In_Child sees the mark, the body runs here.
    if (!testsupport::In_Child(mark)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(mark), QStringLiteral("1"));
        testsupport::Run_In_Child(env, 20000);
        return;
    }
    ImageCanvas c(40, 30);
    const QImage before = c.image.copy();
    // 2^30, a coordinate far beyond the 40-by-30 canvas.
    const Integer far = 1 << 30;
    DrawFocusRect(&c.canvas, Rect(5, 4, far, far));
    EXPECT_EQ(c.At(5, 4), clBlack);
    EXPECT_EQ(c.At(6, 4), clWhite);
    // The dots run from the corner at (5,4). x=39 is 34 pixels along, an even step, so it is
    // black.
    EXPECT_EQ(c.At(39, 4), clBlack);
    // Down the left edge, y=28 is 24 steps from the corner (black) and y=29 is 25 steps (white).
    EXPECT_EQ(c.At(5, 29), clWhite);
    EXPECT_EQ(c.At(5, 28), clBlack);
    // Only the top edge from x=5 to 39 and the left edge show. The bottom bound is 29 because the
    // dot at y=29 is white.
    EXPECT_EQ(c.Ink(c.Whole()), Rect(5, 4, 40, 29));
    DrawFocusRect(&c.canvas, Rect(5, 4, far, far));
    EXPECT_EQ(c.image, before);
    // The right and bottom edges of a frame from far up and left, dotted
    // from its own corner.
    DrawFocusRect(&c.canvas, Rect(-far, -far, 20, 15));
    // Only the right edge at x=19 and the bottom edge at y=14 show. The bounds start at row 1
    // because x=19 is white in row 0.
    EXPECT_EQ(c.Ink(c.Whole()), Rect(0, 1, 20, 15));
    EXPECT_EQ(c.At(19, 1), clBlack);
    EXPECT_EQ(c.At(19, 2), clWhite);
    GradientFillCanvas(&c.canvas, clRed, clBlue, Rect(0, 0, far, 10), gdHorizontal);
    // The canvas shows just the first 40 of 2^30 columns, so at x=39 the gradient is still its
    // first colour.
    EXPECT_EQ(c.At(39, 5), clRed);
    GradientFillCanvas(&c.canvas, clRed, clBlue, Rect(-far, 10, 40, 20), gdHorizontal);
    // Here the canvas holds the last 40 columns, so x=39 takes the second colour.
    EXPECT_EQ(c.At(39, 15), clBlue);
}

TEST(Gradient, EndsTakeTheTwoColours)
{
    ImageCanvas c(50, 20);
    GradientFillCanvas(&c.canvas, clRed, clBlue, Rect(0, 0, 50, 10), gdHorizontal);
    EXPECT_EQ(c.At(0, 5), clRed);
    EXPECT_EQ(c.At(49, 5), clBlue);
    const TColor mid = c.At(25, 5);
    // Halfway along, both red and blue are above 100, so the colours are blended, not a sharp
    // switch.
    EXPECT_GT(GetRValue(mid), 100);
    EXPECT_GT(GetBValue(mid), 100);
    // The rectangle's bottom is exclusive, so row 10 is untouched.
    EXPECT_EQ(c.At(25, 10), clWhite);
    GradientFillCanvas(&c.canvas, clBtnFace, clBlack, Rect(0, 10, 50, 20), gdVertical);
    // clBtnFace resolves to the system button face colour at the top row.
    EXPECT_EQ(c.At(7, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(c.At(7, 19), clBlack);
    // A vertical gradient is the same colour along any row.
    EXPECT_EQ(c.At(0, 14), c.At(49, 14));
}

TEST(GraphicsSheet, Screenshot)
{
    // A grey background, so the white and window-coloured parts of the controls stand out.
    ImageCanvas c(420, 260, QColor(212, 208, 200));
    TCanvas& k = c.canvas;
    k.Font()->SetColor(clBlack);
    // Eight boxes 50 pixels apart, each with its label centred below it in a 50-pixel-wide
    // rectangle.
    const struct { const char* label; Cardinal state; } boxes[] = {
        {"off", DFCS_BUTTONCHECK},
        {"on", DFCS_BUTTONCHECK | DFCS_CHECKED},
        {"grey", DFCS_BUTTON3STATE | DFCS_CHECKED},
        {"pushed", DFCS_BUTTONCHECK | DFCS_PUSHED},
        {"inactive", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
        {"flat", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT},
        {"radio", DFCS_BUTTONRADIO},
        {"radio on", DFCS_BUTTONRADIO | DFCS_CHECKED},
    };
    int x = 10;
    for (const auto& b : boxes) {
        TRect r(x, 10, x + 13, 23);
        DrawFrameControl(&k, r, DFC_BUTTON, b.state);
        TRect t(x - 5, 26, x + 45, 40);
        DrawText(&k, b.label, t, DT_SINGLELINE);
        x += 50;
    }
    x = 10;
    // Six edge styles in 50-by-30 rectangles, 65 pixels apart.
    const struct { Cardinal edge, flags; } edges[] = {
        {EDGE_RAISED, BF_RECT | BF_MIDDLE}, {EDGE_SUNKEN, BF_RECT}, {EDGE_ETCHED, BF_RECT},
        {BDR_RAISEDINNER, BF_RECT}, {BDR_SUNKENOUTER, BF_RECT}, {EDGE_RAISED, BF_RECT | BF_FLAT},
    };
    for (const auto& e : edges) {
        TRect r(x, 50, x + 50, 80);
        DrawEdge(&k, r, e.edge, e.flags);
        x += 65;
    }
    x = 10;
    // Each arrow kind is drawn active and then inactive 20 pixels to its right.
    for (Cardinal kind : {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT, DFCS_SCROLLCOMBOBOX}) {
        TRect r(x, 90, x + 16, 106);
        DrawFrameControl(&k, r, DFC_SCROLL, kind);
        TRect r2(x + 20, 90, x + 36, 106);
        DrawFrameControl(&k, r2, DFC_SCROLL, kind | DFCS_INACTIVE);
        x += 45;
    }
    TRect push(240, 88, 320, 110);
    DrawFrameControl(&k, push, DFC_BUTTON, DFCS_BUTTONPUSH);
    TRect pushed(330, 88, 410, 110);
    DrawFrameControl(&k, pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    // The label is drawn on the unpushed button, with its accelerator underlined.
    DrawText(&k, "&Push", push, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // A focus frame four pixels inside the pushed button.
    DrawFocusRect(&k, Rect(334, 92, 406, 106));

    GradientFillCanvas(&k, clWhite, clNavy, Rect(10, 118, 200, 138), gdHorizontal);
    GradientFillCanvas(&k, clYellow, clRed, Rect(210, 118, 410, 138), gdVertical);

    const struct { Cardinal flags; const char* text; } aligns[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, "left top"},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centre"},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "right bottom"},
        {DT_SINGLELINE | DT_END_ELLIPSIS, "an ellipsis cuts this long text"},
        {DT_WORDBREAK | DT_CENTER, "word break wraps these words"},
    };
    x = 10;
    // Each box is filled with the window colour, then the brush is set to bsClear so the text
    // leaves the fill alone. The colour is restored before the next box's FillRect.
    k.Brush()->SetColor(clWindow);
    for (const auto& a : aligns) {
        TRect r(x, 148, x + 75, 198);
        k.FillRect(r);
        k.Brush()->SetStyle(bsClear);
        DrawText(&k, a.text, r, a.flags);
        k.Brush()->SetColor(clWindow);
        x += 80;
    }
    k.Brush()->SetStyle(bsClear);
    k.Font()->SetStyle({fsBold});
    k.TextOut(10, 210, "Bold");
    k.Font()->SetStyle({fsItalic, fsUnderline});
    k.TextOut(60, 210, "Italic underlined");
    k.Font()->SetStyle({});
    k.Pen()->SetColor(clMaroon);
    k.Brush()->SetColor(clSkyBlue);
    k.RoundRect(200, 205, 260, 250, 10, 10);
    k.Ellipse(270, 205, 320, 250);
    k.Polygon({Point(330, 250), Point(355, 205), Point(380, 250)});
    // Painting is ended on both the canvas and the painter before the image is saved and read.
    k.EndPaint();
    c.painter.end();
    // SaveScreenshot must return a non-empty result for each image.
    EXPECT_FALSE(testsupport::SaveScreenshot(c.image, "Graphics-primitives").isEmpty());
    // The small controls four times as large, to check them pixel by pixel.
    const QImage controls = c.image.copy(0, 0, 420, 112);
    EXPECT_FALSE(testsupport::SaveScreenshot(controls.scaled(controls.size() * 4), "Graphics-primitives-zoomed").isEmpty());

    const TColor window = ColorToRGB(clWindow);
    // The unticked box is empty inside, the ticked one is not.
    EXPECT_TRUE(c.Ink(TRect(13, 13, 20, 20), window).IsEmpty());
    EXPECT_FALSE(c.Ink(TRect(63, 13, 70, 20), window).IsEmpty());
    // The gradients run from their first colour to their second.
    auto near = [&](int x, int y, TColor want) {
        const TColor got = c.At(x, y);
        const TColor w = ColorToRGB(want);
        return std::abs(GetRValue(got) - GetRValue(w)) < 24 && std::abs(GetGValue(got) - GetGValue(w)) < 24
               && std::abs(GetBValue(got) - GetBValue(w)) < 24;
    };
    // Pixels near each gradient's two ends: x=11 and 198 of the run from 10 to 200, and y=119 and
    // 137 of the run from 118 to 138.
    EXPECT_TRUE(near(11, 128, clWhite));
    EXPECT_TRUE(near(198, 128, clNavy));
    EXPECT_TRUE(near(300, 119, clYellow));
    EXPECT_TRUE(near(300, 137, clRed));
    // Each text stands where its flags put it in its box.
    const auto box = [](int i) { return TRect(10 + 80 * i, 148, 85 + 80 * i, 198); };
    const TRect leftTop = c.Ink(box(0), window), centre = c.Ink(box(1), window);
    const TRect rightBottom = c.Ink(box(2), window), ellipsis = c.Ink(box(3), window);
    const TRect wrapped = c.Ink(box(4), window);
    EXPECT_LE(leftTop.Left, box(0).Left + 2);
    EXPECT_LE(leftTop.Top, box(0).Top + 4);
    EXPECT_LE(leftTop.Bottom, box(0).Top + 16);
    EXPECT_LT(leftTop.Right, box(0).Right - 10);
    // Compares doubled centres (sums of opposite sides), so 6 means within three pixels of the
    // box's centre.
    EXPECT_LE(std::abs((centre.Left + centre.Right) - (box(1).Left + box(1).Right)), 6);
    EXPECT_LE(std::abs((centre.Top + centre.Bottom) - (box(1).Top + box(1).Bottom)), 6);
    EXPECT_GE(rightBottom.Right, box(2).Right - 2);
    EXPECT_GE(rightBottom.Bottom, box(2).Bottom - 5);
    EXPECT_GE(rightBottom.Top, box(2).Bottom - 16);
    EXPECT_LE(ellipsis.Right, box(3).Right);
    // The ellipsis text stays on one line, less than 16 pixels high.
    EXPECT_LT(ellipsis.Height(), 16);
    // Taller than 20 pixels, so the wrapped text takes two lines.
    EXPECT_GT(wrapped.Height(), 20);  // two lines
}
