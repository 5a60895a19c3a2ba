// What each mini-HTML tag does to the layout: text styles, fonts and
// colours, line breaks, paragraphs and lists, highlight and marks, images,
// file icons and embedded controls with their hit tests.
#include "EsgHTMLE.h"
#include "EsgHTMLEState.h"
#include "PictureContainer.h"

#include "controls/ExXPVS.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/DrawText.h"
#include "platform/ImageList.h"
#include "platform/Text.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>

#include <array>
#include <cmath>

using namespace minihtml;

// ---------------------------------------------------------------- colours

namespace {

struct TNamedColor {
    const char* Name;
    TColor Color;
};

const std::array<TNamedColor, 16> PlainColors{{
    {"clred", RGB(255, 0, 0)},       {"clblack", RGB(0, 0, 0)},     {"clblue", RGB(0, 0, 255)},
    {"clgreen", RGB(0, 128, 0)},     {"claqua", RGB(0, 255, 255)},  {"clyellow", RGB(255, 255, 0)},
    {"clfuchsia", RGB(255, 0, 255)}, {"clwhite", RGB(255, 255, 255)}, {"cllime", RGB(0, 255, 0)},
    {"clsilver", RGB(192, 192, 192)}, {"clgray", RGB(128, 128, 128)}, {"clolive", RGB(128, 128, 0)},
    {"clnavy", RGB(0, 0, 128)},      {"clpurple", RGB(128, 0, 128)}, {"clteal", RGB(0, 128, 128)},
    {"clmaroon", RGB(128, 0, 0)},
}};

const std::array<TNamedColor, 24> SystemColors{{
    {"clbackground", clBackground},
    {"clactivecaption", clActiveCaption},
    {"clinactivecaption", clInactiveCaption},
    {"clmenu", clMenu},
    {"clwindow", clWindow},
    {"clwindowframe", clWindowFrame},
    {"clmenutext", clMenuText},
    {"clwindowtext", clWindowText},
    {"clcaptiontext", clCaptionText},
    {"clactiveborder", clActiveBorder},
    {"clinactiveborder", clInactiveBorder},
    {"clappworkspace", clAppWorkSpace},
    {"clhighlight", clHighlight},
    {"clhighlighttext", clHighlightText},
    {"clbtnface", clBtnFace},
    {"clbtnshadow", clBtnShadow},
    {"clgraytext", clGrayText},
    {"clbtntext", clBtnText},
    {"clinactivecaptiontext", clInactiveCaptionText},
    {"clbtnhighlight", clBtnHighlight},
    {"cl3ddkshadow", cl3DDkShadow},
    {"cl3dlight", cl3DLight},
    {"clinfotext", clInfoText},
    {"clinfobk", clInfoBk},
}};

// A digit of a hexadecimal colour: characters before "A" count from "0",
// the others from "A" as 10.
int HexDigit(const QString& s, qsizetype i)
{
    // Past the end of the text a missing digit counts as 0, so a short value like "#F" still gives
    // a colour.
    if (i >= s.size())
        return 0;
    const int c = s[i].unicode();
    // ASCII digits sit below "A", so "0" to "9" map to 0 to 9 (48 is "0"), and "A" to "F" map to
    // 10 to 15 (55 is "A" minus 10).
    return c < 'A' ? c - 48 : c - 55;
}

} // namespace

// Looks a lower-case colour name up in the plain table first, then in the system table; an unknown
// name gives black.
TColor HTMLColorByName(const QString& LowerName)
{
    TColor c = RGB(0, 0, 0);
    for (const TNamedColor& n : PlainColors)
        if (LowerName == QLatin1String(n.Name)) {
            c = n.Color;
            break;
        }
    // A black result from the first table, whether "clblack" matched or nothing did, sends the
    // lookup on to the system colours. "clblack" is in neither system entry, so it still ends as
    // black.
    if (c == RGB(0, 0, 0))
        for (const TNamedColor& n : SystemColors)
            if (LowerName == QLatin1String(n.Name))
                return n.Color;
    return c;
}

// Index 0 is taken to be the "#", so the pairs at 1-2, 3-4 and 5-6 are red, green and blue.
// Example: "#ff8000" upper-cased gives r = 16*15+15 = 255, g = 16*8+0 = 128, b = 0.
TColor HTMLHexToColor(const QString& Text)
{
    const QString s = UpperCase(Text);
    // Digits that are no hexadecimal digits give what the rule computes,
    // kept to one byte per component.
    const int r = 16 * HexDigit(s, 1) + HexDigit(s, 2);
    const int g = 16 * HexDigit(s, 3) + HexDigit(s, 4);
    const int b = 16 * HexDigit(s, 5) + HexDigit(s, 6);
    // Masking keeps each component in 0..255 even when a stray character makes a digit negative or
    // larger than 15.
    return RGB(Byte(r & 0xFF), Byte(g & 0xFF), Byte(b & 0xFF));
}

// ---------------------------------------------------------------- pictures and icons

void StretchBitmapToRect(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap)
{
    // A missing canvas, a missing bitmap or an empty bitmap draws nothing.
    if (!Canvas || !Bitmap || Bitmap->Empty())
        return;
    // The canvas's copy mode is saved and put back, so a later draw on the same canvas keeps its
    // own mode.
    const TCopyMode mode = Canvas->CopyMode();
    Canvas->SetCopyMode(cmSrcCopy);
    Canvas->StretchImage(Rect, Bitmap->Image(), TRect(0, 0, Bitmap->Width(), Bitmap->Height()));
    Canvas->SetCopyMode(mode);
}

// The returned size is always the unscaled 16 or 32, whether or not anything is drawn, so
// measuring and drawing lay out the same width.
TSize DrawSystemIcon(TCanvas* Canvas, Integer X, Integer Y, double Scale, bool Printing, bool Draw, bool Large,
                     const QString& Path)
{
    const Integer size = Large ? 32 : 16;
    if (!Canvas || !Draw)
        return {size, size};
    // A whole number names one of the desktop's stock icons; any other path
    // shows the icon of its file, or of its kind when it does not exist.
    QAbstractFileIconProvider provider;
    QIcon icon;
    Integer index = 0;
    if (minihtml::ReadInteger(Path, index)) {
        // Only numbers inside the provider's stock icon range are used; any other number leaves
        // the icon null, and nothing is drawn.
        if (index >= QAbstractFileIconProvider::Computer && index <= QAbstractFileIconProvider::File)
            icon = provider.icon(QAbstractFileIconProvider::IconType(index));
    } else if (!Path.isEmpty()) {
        icon = provider.icon(QFileInfo(Path));
    }
    if (icon.isNull())
        return {size, size};
    const QImage image = icon.pixmap(size, size).toImage();
    if (image.isNull())
        return {size, size};
    TRect dest = Bounds(X, Y, size, size);
    // When printing, only the target rectangle is scaled by Scale. For example, a 16-pixel icon at
    // scale 4 covers 64 device pixels, while the layout still counts 16.
    if (Printing)
        dest = TRect(X, Y, X + Integer(std::lround(size * Scale)), Y + Integer(std::lround(size * Scale)));
    Canvas->StretchImage(dest, image, TRect(0, 0, image.width(), image.height()));
    return {size, size};
}

// ---------------------------------------------------------------- tag handlers

namespace {

// The tag's text from character From (0-based) up to the character before
// its first ">", or to the end when it has none.
QString TagText(const QString& text, qsizetype from)
{
    // The ">" is searched from the start of the whole text, not from `from`. Example: "<FONT
    // COLOR=red>" with from 5 gives " COLOR=red".
    const qsizetype gt = text.indexOf(QLatin1Char('>'));
    if (gt < 0)
        return text.mid(from);
    return gt > from ? text.mid(from, gt - from) : QString();
}

// The value written after the first Letter (either case): the quoted value
// when quotes follow, else the rest after an "=".
QString ValueAfterLetter(const QString& tag, QChar letter)
{
    const qsizetype i = tag.indexOf(letter, 0, Qt::CaseInsensitive);
    if (i < 0)
        return {};
    const QString rest = tag.mid(i + 1);
    // Two quotes in the rest mean a quoted value; with fewer, the trimmed rest with a leading "="
    // removed is the value, e.g. "x=20" after "x" gives "20".
    if (rest.count(QLatin1Char('"')) >= 2)
        return QuotedValueFrom(rest, 0);
    QString v = rest.trimmed();
    if (v.startsWith(QLatin1Char('=')))
        v = v.mid(1);
    return v.trimmed();
}

// A value starting with "#" is read as hexadecimal; any other value is read as a colour name,
// lower-cased to match the tables.
TColor MarkupColor(const QString& value)
{
    if (value.startsWith(QLatin1Char('#')))
        return HTMLHexToColor(value);
    return HTMLColorByName(value.toLower());
}

void SetStyle(TCanvas* c, TFontStyle style, bool on)
{
    const TFontStyles s = c->Font()->Style();
    // Adds the style to the current set, or removes it from that set, so the font's other styles
    // stay as they are.
    c->Font()->SetStyle(on ? s | style : s - style);
}

Integer GhHeight(TCanvas* c)
{
    // The pixel height of the current font, measured on a string with both a tall letter and a
    // letter that hangs below the line.
    return c->TextHeight(QStringLiteral("gh"));
}

// The picture an image source names: a container's picture for a plain
// name, a cached picture (loaded now when it is new) for an address.
THTMLPicture* FindMarkupPicture(TCallState& s, const QString& source)
{
    const TMiniHTMLRequest& req = *s.Req;
    THTMLPicture* picture = nullptr;
    // A source with no ":" is a container name; a source with "://" goes to the cache. A source
    // with ":" but no "://", such as a drive path, finds no picture. The two tests never both
    // pass, since "://" contains ":".
    if (!source.contains(QLatin1Char(':')) && req.PictureContainer)
        picture = req.PictureContainer->FindPicture(source);
    if (source.contains(QLatin1String("://")) && req.PictureCache)
        picture = req.PictureCache->PictureFor(source);
    return picture;
}

bool Usable(const THTMLPicture* p)
{
    // Empty or zero-sized pictures are refused here, so the aspect-ratio divisions in Image never
    // divide by zero.
    return p && !p->Empty() && p->Width() > 0 && p->Height() > 0;
}

// Tiles a picture over the rectangle from its top-left corner. The tile is
// cut to the rectangle, so that a picture larger than the rectangle costs
// what the rectangle shows.
void TilePicture(TCanvas* c, const TRect& r, THTMLPicture* picture)
{
    const Integer pw = picture->Width(), ph = picture->Height();
    // An empty or inverted rectangle has nothing to fill.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    TBitmap tile;
    tile.SetPixelFormat(pf32bit);
    // Example: a 500x400 picture over a 120x30 rectangle gives a 120x30 tile.
    tile.SetSize(std::min(pw, r.Width()), std::min(ph, r.Height()));
    tile.Canvas()->Draw(0, 0, picture);
    TBrush* brush = c->Brush();
    const TPoint origin = c->BrushOrg();
    // The brush origin is moved to the rectangle's corner so the first tile starts there and not
    // at the canvas origin. The old origin is put back afterwards.
    c->SetBrushOrg(r.TopLeft());
    brush->SetBitmap(&tile);
    c->FillRect(r);
    // The brush lets go of the tile before the tile goes out of scope at the end of the function.
    brush->SetBitmap(nullptr);
    c->SetBrushOrg(origin);
}

void Body(TCallState& s, TLineState& ln, const QString& text)
{
    // The body background is only painted while drawing; it takes no room in the layout.
    if (ln.Measuring)
        return;
    TCanvas* c = s.Canvas;
    const QString tag = TagText(text, 5);
    const QString upper = UpperCase(tag);
    QString value;
    // Per the rule stated in Image, the name is matched in the upper-case copy and the value keeps
    // its case, so a picture path still names its file.
    if (FindAttribute(upper, tag, QStringLiteral("BACKGROUND"), value)) {
        THTMLPicture* picture = FindMarkupPicture(s, value);
        if (Usable(picture))
            TilePicture(c, s.LayoutRect, picture);
    }
    // This value is read from the upper-case copy, which is why the tests look for "CL" and "#". A
    // value holding both is set twice, and the hex colour wins.
    if (FindAttribute(upper, upper, QStringLiteral("BGCOLOR"), value)) {
        if (value.contains(QLatin1String("CL")))
            c->Brush()->SetColor(HTMLColorByName(value.toLower()));
        if (value.contains(QLatin1Char('#')))
            c->Brush()->SetColor(HTMLHexToColor(value));
        // The chosen colour, or none, is kept as the font background that CloseFont puts back.
        s.FontBackground = BrushColorOrNone(c);
        const TColor pen = c->Pen()->Color();
        // The pen takes the brush colour so the filled rectangle has no border of another colour;
        // the old pen is put back.
        c->Pen()->SetColor(c->Brush()->Color());
        c->Rectangle(s.LayoutRect);
        c->Pen()->SetColor(pen);
    }
}

void Font(TCallState& s, TLineState& ln, const QString& text)
{
    // A tag with no ">" is ignored completely.
    if (!text.contains(QLatin1Char('>')))
        return;
    TCanvas* c = s.Canvas;
    const bool drawing = !ln.Measuring;
    const QString tag = TagText(text, 5);
    const QString upper = UpperCase(tag);
    QString value;
    if (FindAttribute(upper, tag, QStringLiteral("FACE"), value) && !value.isEmpty())
        c->Font()->SetName(value);
    // The leading blank keeps " COLOR" from matching inside "BGCOLOR". With KeepColors set,
    // neither colour attribute changes anything.
    if (!s.Req->KeepColors && FindAttribute(upper, upper, QStringLiteral(" COLOR"), value))
        c->Font()->SetColor(MarkupColor(value));
    if (drawing && !s.Req->KeepColors && FindAttribute(upper, upper, QStringLiteral("BGCOLOR"), value)) {
        // The brush colour from before the change is kept, so CloseFont can put it back. An empty
        // value keeps the current brush.
        s.FontBackground = BrushColorOrNone(c);
        if (!value.isEmpty())
            c->Brush()->SetColor(MarkupColor(value));
    }
    const qsizetype size = upper.indexOf(QLatin1String("SIZE"));
    if (size >= 0) {
        QString rest = upper.mid(size + 4);
        const qsizetype eq = rest.indexOf(QLatin1Char('='));
        if (eq >= 0)
            rest = rest.mid(eq + 1);
        const qsizetype quote = rest.indexOf(QLatin1Char('"'));
        if (quote >= 0)
            rest = rest.mid(quote + 1);
        const Integer n = LeadingInteger(rest);
        static constexpr Integer HtmlSizes[] = {8, 10, 12, 14, 16};
        // Sizes 1 to 5 follow the HTML steps (e.g. SIZE="3" gives 12 points). Any other number is
        // taken as points, kept within plus or minus MaxFontSize.
        const Integer points = n >= 1 && n <= 5 ? HtmlSizes[n - 1] : std::clamp(n, -MaxFontSize, MaxFontSize);
        c->Font()->SetSize(points);
    }
}

void CloseFont(TCallState& s, TLineState& ln)
{
    TCanvas* c = s.Canvas;
    // Name and height come back from the default font whether measuring or drawing, so both passes
    // measure the same text.
    c->Font()->SetName(s.DefaultFont->Name());
    c->Font()->SetHeight(s.DefaultFont->Height());
    // Colours are only touched while drawing, matching Font, which sets the background only then.
    if (!ln.Measuring && !s.Req->KeepColors) {
        c->Font()->SetColor(s.DefaultFont->Color());
        SetBrushColorOrClear(c, s.FontBackground);
    }
}

void Highlight(TCallState& s, TLineState& ln)
{
    if (ln.Measuring)
        return;
    TCanvas* c = s.Canvas;
    // Only one colour pair is kept, and CloseHighlight restores that pair.
    s.HighlightKeptText = c->Font()->Color();
    s.HighlightKeptBrush = BrushColorOrNone(c);
    c->Brush()->SetColor(MiniHTMLHighlightBackground());
    c->Font()->SetColor(MiniHTMLHighlightTextColor());
}

void CloseHighlight(TCallState& s, TLineState& ln)
{
    if (ln.Measuring)
        return;
    s.Canvas->Font()->SetColor(s.HighlightKeptText);
    SetBrushColorOrClear(s.Canvas, s.HighlightKeptBrush);
}

void Rule(TCallState& s, TLineState& ln)
{
    // A rule always ends the line, in both passes. The line itself is drawn only when drawing.
    ln.LineEnd = true;
    if (ln.Measuring)
        return;
    TCanvas* c = s.Canvas;
    const TColor pen = c->Pen()->Color();
    c->Pen()->SetColor(RGB(0, 0, 0));
    // The rule runs one pixel under the text, from the line's left bound A to its right bound C,
    // in black; the pen colour is restored after.
    c->MoveTo(ln.A, ln.TextRect.Bottom + 1);
    c->LineTo(ln.C, ln.TextRect.Bottom + 1);
    c->Pen()->SetColor(pen);
}

void IndentPosition(TCallState& s, TLineState& ln, const QString& text)
{
    Integer n = 0;
    // The skipped characters are "<" and the tag letter; the number comes after an "x". A tag with
    // no readable number does nothing.
    if (!ReadInteger(ValueAfterLetter(TagText(text, 2), QLatin1Char('x')), n))
        return;
    n = ClampSize(n);
    // The position only moves forward. If the text already runs past n, the tag has no effect, so
    // it never draws over earlier text.
    if (ln.RunningWidth < n) {
        ln.RunningWidth = n;
        ln.TextRect.Left = s.LayoutRect.Left + n;
    }
}

// Hit test and fit of an image or control of the laid-out size.
void PlaceBox(TCallState& s, TLineState& ln, Integer width, Integer height, bool fits)
{
    if (fits) {
        // A blank before an image or control is no trailing blank.
        ln.TrailingBlankWidth = 0;
        ln.RunningWidth += width;
        ln.TextRect.Left += width;
        ln.LineHeight = std::max(ln.LineHeight, height);
    } else {
        // A box that does not fit ends the line, so it can be placed on the next one.
        ln.LineFull = true;
    }
}

bool BoxFits(const TLineState& ln, Integer width)
{
    // A box fails only when it overflows the room left and is narrower than the whole line.
    // Example with A=0 and C=100: running 80 plus width 30 fails, but width 150 fits, since it
    // would fit on no line.
    return !(ln.RunningWidth + width > ln.C - ln.A && width < ln.C - ln.A);
}

void Image(TCallState& s, TLineState& ln, const QString& text)
{
    const TMiniHTMLRequest& req = *s.Req;
    TCanvas* c = s.Canvas;
    const bool drawing = !ln.Measuring;
    // Each image tag gets a number in order of appearance. That lets a hover found in one call
    // pick the ALT source of the same image in the next.
    ++s.ImageCounter;
    // Names are matched in upper case; the values keep their case, so that
    // file paths still name their files.
    const QString tag = TagText(text, 2);
    const QString upper = UpperCase(tag);
    QString source;
    FindAttribute(upper, tag, QStringLiteral("SRC"), source);
    QString alt;
    if (FindAttribute(upper, tag, QStringLiteral("ALT"), alt) && s.HoveredImage == s.ImageCounter)
        source = alt;
    QString value;
    // A missing WIDTH or HEIGHT counts as 0, which means "use the picture's own size".
    const Integer width = FindAttribute(upper, tag, QStringLiteral("WIDTH"), value) ? ClampSize(LeadingInteger(value)) : 0;
    const Integer height = FindAttribute(upper, tag, QStringLiteral("HEIGHT"), value) ? ClampSize(LeadingInteger(value)) : 0;
    // Reset so a source that finds nothing takes no room and cannot be hit.
    s.ControlWidth = s.ControlLayoutHeight = 0;
    const QString upperSource = UpperCase(source);
    const Integer left = ln.TextRect.Left;
    const Integer top = ln.TextRect.Top;

    if (upperSource.contains(QLatin1String("IDX:"))) {
        // The digits are read from position 4, just after an "IDX:" prefix at the start of the
        // source.
        const Integer index = LeadingInteger(source.mid(4));
        TCustomImageList* images = req.Images;
        if (images && index >= 0 && index < images->Count()) {
            // Layout sizes are scaled from 96 dpi to the screen. Example: a 16-pixel list at 144
            // dpi takes 16*144/96 = 24 pixels.
            s.ControlWidth = MulDiv(images->Width(), ScreenPixelsPerInch, 96);
            s.ControlLayoutHeight = MulDiv(images->Height(), ScreenPixelsPerInch, 96);
            if (drawing && !req.Printing) {
                images->Draw(c, left, top, index, true);
            } else if (drawing) {
                TBitmap bitmap;
                images->GetBitmap(index, &bitmap);
                StretchBitmapToRect(c, TRect(left, top, left + Integer(std::lround(images->Width() * req.PrintScale)),
                                             top + Integer(std::lround(images->Height() * req.PrintScale))),
                                    &bitmap);
            }
        }
    } else if (upperSource.contains(QLatin1String("SSYS:")) || upperSource.contains(QLatin1String("LSYS:"))) {
        const bool large = upperSource.contains(QLatin1String("LSYS:"));
        // The path after the five-character prefix is handed on; "LSYS:" asks for the 32-pixel
        // icon, otherwise the icon is 16 pixels.
        const TSize size = DrawSystemIcon(c, left, top, req.PrintScale, req.Printing, drawing, large, source.mid(5));
        s.ControlWidth = MulDiv(size.cx, ScreenPixelsPerInch, 96);
        s.ControlLayoutHeight = MulDiv(size.cy, ScreenPixelsPerInch, 96);
    } else if (THTMLPicture* picture = FindMarkupPicture(s, source); Usable(picture)) {
        Integer w = picture->Width();
        Integer h = picture->Height();
        if (width > 0 && height > 0) {
            w = width;
            h = height;
        } else if (width > 0) {
            w = width;
            // Only a width is given, so the height keeps the aspect ratio. Example: a 200x100
            // picture with WIDTH=50 gets height 100*50/200 = 25.
            h = ClampSize(Integer(std::lround(double(picture->Height()) * width / picture->Width())));
        } else if (height > 0) {
            w = ClampSize(Integer(std::lround(double(picture->Width()) * height / picture->Height())));
            h = height;
        }
        const bool sized = width > 0 || height > 0;
        if (drawing && sized) {
            picture->SetStretch(true);
            c->StretchDraw(TRect(left, top, left + w, top + h), picture);
        } else if (drawing) {
            if (picture->FrameCount() > 1) {
                // An animation's frames cover parts of its area: clear the
                // whole area before the current frame.
                const TColor pen = c->Pen()->Color();
                const TColor brush = BrushColorOrNone(c);
                c->Pen()->SetColor(s.StartBrushColor);
                c->Brush()->SetColor(s.StartBrushColor);
                c->Rectangle(left, top, left + picture->MaxWidth(), top + picture->MaxHeight());
                c->Pen()->SetColor(pen);
                SetBrushColorOrClear(c, brush);
            }
            // Each frame is drawn at its own offset inside the animation's area.
            c->Draw(left + picture->FrameXPos(), top + picture->FrameYPos(), picture);
        }
        // An unsized picture takes its largest frame size, so an animation keeps one box for all
        // frames.
        s.ControlWidth = MulDiv(sized ? w : picture->MaxWidth(), ScreenPixelsPerInch, 96);
        s.ControlLayoutHeight = MulDiv(sized ? h : picture->MaxHeight(), ScreenPixelsPerInch, 96);
    }

    const Integer iw = s.ControlWidth;
    const Integer ih = s.ControlLayoutHeight;
    const Integer x = req.PointX - ln.A;
    // Strict bounds leave the box's edges out. Only images inside an anchor are hit, and the hit
    // reports that anchor and marks the image as hovered.
    if (ln.RunningWidth < x && x < ln.RunningWidth + iw && top < req.PointY && req.PointY < top + ih && s.InAnchor) {
        ln.ImageOrControlHit = true;
        s.Res->AnchorUnderPoint = s.AnchorRef;
        s.Res->AnchorTitle = s.AnchorTitle;
        s.HoveredImage = s.ImageCounter;
    }
    // The hit test runs before PlaceBox, while RunningWidth is still the box's left edge.
    PlaceBox(s, ln, iw, ih, BoxFits(ln, iw));

    if (upper.contains(QLatin1String("ALIGN"))) {
        // Only quoted values count. TOP lifts the text by the line height minus the text height;
        // MIDDLE lifts it by half of that.
        if (upper.contains(QLatin1String("\"TOP")))
            ln.Raise = ln.LineHeight - GhHeight(c);
        else if (upper.contains(QLatin1String("\"MIDDLE")))
            ln.Raise = (ln.LineHeight - GhHeight(c)) / 2;
    }
}

void ListItem(TCallState& s, TLineState& ln)
{
    // A second list item on one line only marks the line full, so the item starts on the next
    // line.
    if (ln.OneListItem) {
        ln.LineFull = true;
        return;
    }
    ln.OneListItem = true;
    // Both positions move by ListLevel*12 in total. At level 2, for example, the width grows by
    // 24, the bullet is drawn 12 in and the text starts 24 in.
    ln.RunningWidth += s.ListLevel * 12;
    ln.TextRect.Left += (s.ListLevel - 1) * 12;
    if (!ln.Measuring) {
        // The bullet of odd levels, a ring on even ones.
        TRect r = ln.TextRect;
        DrawText(s.Canvas, s.ListLevel % 2 != 0 ? QStringLiteral("\u2022") : QStringLiteral("o"), r, 0);
    }
    ln.TextRect.Left += 12;
}

void Paragraph(TCallState& s, TLineState& ln, const QString& text)
{
    if (!text.contains(QLatin1Char('>')))
        return;
    TCanvas* c = s.Canvas;
    // Tag names and values are both read upper-cased here, so alignment words match in any case.
    const QString upper = UpperCase(TagText(text, 2));
    QString value;
    if (FindAttribute(upper, upper, QStringLiteral("ALIGN"), value)) {
        // The tests are not exclusive; in a value holding several words, the later test wins.
        if (value.contains(QLatin1String("RIGHT")))
            s.Alignment = taRightAlign;
        if (value.contains(QLatin1String("LEFT")))
            s.Alignment = taLeftAlign;
        if (value.contains(QLatin1String("CENTER")))
            s.Alignment = taCenterAlign;
    }
    if (FindAttribute(upper, upper, QStringLiteral("INDENT"), value))
        s.Indent = ClampSize(LeadingInteger(value));
    if (FindAttribute(upper, upper, QStringLiteral("BGCOLOR"), value) && !ln.Measuring && !s.Req->KeepColors) {
        // An empty value clears the brush and paints no rectangle, which leaves the paragraph
        // transparent.
        const TColor color = value.isEmpty() ? clNone : MarkupColor(value);
        s.ParBackground = true;
        // The brush from before the paragraph is kept for CloseParagraph.
        s.ParColor = BrushColorOrNone(c);
        SetBrushColorOrClear(c, color);
        const TColor pen = c->Pen()->Color();
        c->Pen()->SetColor(color);
        if (color != clNone)
            c->Rectangle(s.LayoutRect.Left, ln.B, s.LayoutRect.Right, ln.D);
        c->Pen()->SetColor(pen);
    }
}

void CloseParagraph(TCallState& s, TLineState& ln)
{
    // Closing a paragraph always ends the line. The brush is restored only if the opening tag
    // painted a background.
    ln.LineEnd = true;
    if (ln.Measuring || !s.ParBackground)
        return;
    SetBrushColorOrClear(s.Canvas, s.ParColor);
    s.ParBackground = false;
}

// The rotated font stays on the canvas until the closing tag; rotations do
// not nest, so one remembered orientation suffices.
void SelectRotatedFont(TCallState& s, Integer angle)
{
    TFont* f = s.Canvas->Font();
    s.RotationKept = f->Orientation();
    s.Rotated = true;
    // The angle is taken in degrees and set in tenths of a degree. The 64-bit product cannot
    // overflow before it is kept within plus or minus 36000; e.g. 90 gives 900.
    f->SetOrientation(Integer(std::clamp<Int64>(Int64(angle) * 10, -36000, 36000)));
}

void RestoreRotatedFont(TCallState& s)
{
    // A closing tag with no open rotation changes nothing.
    if (!s.Rotated)
        return;
    s.Canvas->Font()->SetOrientation(s.RotationKept);
    s.Rotated = false;
}

// ---- embedded controls

// A control's part through the theme when the call is themed, else as the
// platform's frame control.
void DrawControlPart(TCallState& s, const TRect& whole, const char* themeClass, Integer part, Integer themeState,
                     Cardinal kind, Cardinal frameState)
{
    // Sizes come from the text: a box far larger than the canvas is drawn
    // only as far as it can show (and a little beyond, so that its edges
    // stay off the canvas), or the theme would paint all of it.
    TRect box = whole;
    TRect clip = s.Canvas->ClipRect();
    // A clip with no area means no known visible region, and the box is then used whole.
    if (clip.Right > clip.Left && clip.Bottom > clip.Top) {
        InflateRect(clip, 16, 16);
        box.Left = std::max(box.Left, clip.Left);
        box.Top = std::max(box.Top, clip.Top);
        box.Right = std::min(box.Right, clip.Right);
        box.Bottom = std::min(box.Bottom, clip.Bottom);
        // A box wholly outside the widened clip draws nothing, by either path.
        if (box.Right <= box.Left || box.Bottom <= box.Top)
            return;
    }
    TThemeServices& ts = ExXPVS();
    // The theme is used only if all three theme functions exist and the theme opens. Otherwise the
    // frame control draws the part.
    if (s.Themed && ts.OpenThemeData && ts.DrawThemeBackground && ts.CloseThemeData) {
        if (HTHEME theme = ts.OpenThemeData(s.Req->Window, QString::fromLatin1(themeClass))) {
            ts.DrawThemeBackground(theme, s.Canvas, part, themeState, &box, nullptr);
            ts.CloseThemeData(theme);
            return;
        }
    }
    TRect r = box;
    DrawFrameControl(s.Canvas, r, kind, frameState);
}

void Control(TCallState& s, TLineState& ln, const QString& text)
{
    const TMiniHTMLRequest& req = *s.Req;
    TCanvas* c = s.Canvas;
    // Eight characters are skipped before the attributes are parsed.
    const TControlTagAttrs a = ParseControlTag(TagText(text, 8));
    s.ControlHeight = 25;
    if (!a.Height.isEmpty()) {
        Integer h = 0;
        // A HEIGHT that is not a whole number falls back to 25.
        s.ControlHeight = ReadInteger(a.Height, h) ? ClampSize(h) : 25;
    }
    // A control without WIDTH is skipped: it is neither drawn nor placed, and it cannot be hit.
    if (a.Width.isEmpty())
        return;
    // A width that is no whole number counts by its leading digits, for the
    // layout as for the drawing.
    const Integer w = ClampSize(LeadingInteger(a.Width));
    s.ControlWidth = w;
    // Text controls take the text height plus 10; the checks below set other heights for buttons,
    // combos, checks and radios.
    s.ControlLayoutHeight = GhHeight(c) + 10;
    const bool check = a.Type == QLatin1String("CHECK");
    const bool radio = a.Type == QLatin1String("RADIO");
    ln.LineHeight = check || radio ? 16 : 23;
    if (s.ControlHeight > 25)
        ln.LineHeight = s.ControlHeight - 2;

    if (!ln.Measuring) {
        const Integer left = ln.TextRect.Left;
        const Integer bottom = ln.TextRect.Bottom;
        const bool on = UpperCase(a.Value) == QLatin1String("TRUE");
        const TColor penColor = c->Pen()->Color();
        c->Pen()->SetColor(s.Themed ? RGB(127, 157, 185) : RGB(128, 128, 128));
        // The point is "hot" inside the box shifted 2 pixels up and left. It only picks the hover
        // look; the hit test below uses its own bounds.
        const bool hot = left - 2 < req.PointX && req.PointX < s.ControlWidth + left - 2
                         && bottom - s.ControlLayoutHeight - 2 < req.PointY && req.PointY < bottom - 2;
        const Cardinal valueFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (a.Type == QLatin1String("EDIT") || a.Type == QLatin1String("PASSWORD") || a.Type == QLatin1String("MASK")
            || a.Type == QLatin1String("COMBO")) {
            const TColor brush = BrushColorOrNone(c);
            c->Brush()->SetColor(RGB(255, 255, 255));
            // The white field runs from 4 pixels below the line's top to 2 pixels below its
            // bottom.
            c->Rectangle(left, bottom - ln.LineHeight + 4, left + w, bottom + 2);
            c->Brush()->SetStyle(bsClear);
            const bool combo = a.Type == QLatin1String("COMBO");
            // A combo leaves 18 pixels on the right for its drop-down button.
            TRect r = combo ? TRect(left + 4, bottom - ln.LineHeight + 4, left + w - 18, bottom)
                            : TRect(left + 2, bottom - ln.LineHeight + 4, left + w, bottom);
            // A password shows one "*" for each character of its value.
            const QString shown = a.Type == QLatin1String("PASSWORD") ? QString(a.Value.size(), QLatin1Char('*')) : a.Value;
            DrawText(c, shown, r, valueFormat);
            if (combo) {
                const TRect button(left + w - 18, bottom - ln.LineHeight + 5, left + w - 1, bottom + 1);
                DrawControlPart(s, button, "combobox", CP_DROPDOWNBUTTON, hot ? CBXS_HOT : CBXS_NORMAL, DFC_SCROLL,
                                DFCS_SCROLLCOMBOBOX);
            }
            SetBrushColorOrClear(c, brush);
        } else if (check || radio) {
            s.ControlWidth = s.ControlLayoutHeight = 16;
            const TColor brush = BrushColorOrNone(c);
            c->Brush()->SetStyle(bsClear);
            const TRect box = check ? TRect(left + 2, bottom - 15, left + 15, bottom) : TRect(left + 2, bottom - 14, left + 14, bottom);
            DrawControlPart(s, box, "button", check ? BP_CHECKBOX : BP_RADIOBUTTON, on ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL,
                            DFC_BUTTON, (check ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO) | (on ? DFCS_CHECKED : 0));
            SetBrushColorOrClear(c, brush);
        } else if (a.Type == QLatin1String("BUTTON")) {
            s.ControlLayoutHeight = 24;
            const TColor brush = BrushColorOrNone(c);
            c->Brush()->SetStyle(bsClear);
            TRect box(left + 2, bottom - s.ControlHeight, left + w - 2, bottom);
            // The themed button shows pressed whenever the request says the button is down. The
            // frame control shows it pushed only when the point is also over it.
            DrawControlPart(s, box, "button", BP_PUSHBUTTON, req.ButtonDown ? PBS_PRESSED : hot ? PBS_HOT : PBS_NORMAL, DFC_BUTTON,
                            DFCS_BUTTONPUSH | (hot && req.ButtonDown ? DFCS_PUSHED : 0));
            InflateRect(box, -2, -2);
            DrawText(c, a.Value, box, DT_CENTER | valueFormat);
            SetBrushColorOrClear(c, brush);
        }
        c->Pen()->SetColor(penColor);
    }

    // These sizes are set again outside the drawing branch, so a measuring pass gets the same box
    // as a drawing pass.
    if (a.Type == QLatin1String("BUTTON") || a.Type == QLatin1String("COMBO"))
        s.ControlLayoutHeight = 25;
    if (check || radio)
        s.ControlWidth = s.ControlLayoutHeight = 16;

    const Integer cw = s.ControlWidth;
    const Integer ch = s.ControlLayoutHeight;
    const Integer x = req.PointX - ln.A;
    const Integer top = ln.TextRect.Top;
    const bool pointOn = ln.RunningWidth < x && x < ln.RunningWidth + cw && top < req.PointY && req.PointY < top + ch;
    // A repeated test can find a control by its ID, even with the point elsewhere, as long as the
    // ID matches the one already in the result.
    const bool asked = req.TestAgain && !a.ID.isEmpty() && a.ID == s.Res->ControlID;
    if (pointOn || asked) {
        ln.ImageOrControlHit = true;
        s.Res->AnchorUnderPoint = QStringLiteral("ctrl");
        // The rectangle is in canvas coordinates: line start A plus the box's running offset.
        s.Res->ControlRect = TRect(ln.A + ln.RunningWidth, top, ln.A + ln.RunningWidth + cw, top + ch);
        s.Res->ControlValue = a.Value;
        s.Res->ControlID = a.ID;
        s.Res->ControlType = a.Type;
    }
    // As in Image, the box is placed only after the hit test has used its left edge.
    PlaceBox(s, ln, cw, ch, BoxFits(ln, cw));
}

} // namespace

namespace minihtml {

void HandleTag(TCallState& s, TLineState& ln, const QString& text, bool closing, QChar name)
{
    TCanvas* c = s.Canvas;
    const bool drawing = !ln.Measuring;
    // Past the end of the text this gives a null character, so a short tag matches no branch.
    auto upperAt = [&](qsizetype i) { return i < text.size() ? text[i].toUpper() : QChar(); };

    if (closing) {
        switch (name.unicode()) {
        case 'A': CloseAnchor(s, ln); break;
        case 'B':
            // For a closing tag the fourth character is ">" only in the one-letter form. A longer
            // B tag restores the default font colour instead of bold.
            if (text.size() > 3 && text[3] == QLatin1Char('>'))
                SetStyle(c, fsBold, false);
            else
                c->Font()->SetColor(s.DefaultFont->Color());
            break;
        case 'E':
            if (drawing)
                s.ErrorMark = false;
            break;
        case 'F': CloseFont(s, ln); break;
        case 'H': CloseHighlight(s, ln); break;
        case 'I': SetStyle(c, fsItalic, false); break;
        case 'L': ln.LineEnd = true; break;
        case 'P': CloseParagraph(s, ln); break;
        case 'R': RestoreRotatedFont(s); break;
        case 'S':
            // The fourth character tells the closing S tags apart: "U" ends raised or lowered
            // text, "H" ends the shadow, anything else ends strike-out.
            if (upperAt(3) == QLatin1Char('U')) {
                ln.Subscript = ln.Superscript = false;
            } else if (upperAt(3) == QLatin1Char('H')) {
                s.Shadow = false;
            } else {
                SetStyle(c, fsStrikeOut, false);
            }
            break;
        case 'U':
            // A one-letter closing U tag ends underline, as does a closing tag met when no list is
            // open. Any other closing U tag leaves one list level.
            if (upperAt(3) == QLatin1Char('>') || s.ListLevel <= 0)
                SetStyle(c, fsUnderline, false);
            else
                --s.ListLevel;
            break;
        case 'Z': s.Hidden = false; break;
        default: break;
        }
        return;
    }

    // Opening tags are told apart by their third character, upper-cased.
    const QChar third = upperAt(2);
    switch (name.unicode()) {
    case 'A': OpenAnchor(s, ln, text); break;
    case 'B':
        if (third == QLatin1Char('>')) {
            SetStyle(c, fsBold, true);
        } else if (third == QLatin1Char('R')) {
            ln.LineEnd = true;
            // A line break also puts a carriage return into the plain text of the result.
            s.Res->PlainText += QLatin1Char('\r');
        } else if (third == QLatin1Char('L')) {
            // While the blink is off, the text takes the starting brush colour, which hides it
            // against the background.
            if (!s.Req->BlinkOn)
                c->Font()->SetColor(s.StartBrushColor);
        } else if (third == QLatin1Char('O')) {
            Body(s, ln, text);
        }
        break;
    case 'C': Control(s, ln, text); break;
    case 'E':
        // The error mark is only switched while drawing, like its closing tag.
        if (drawing)
            s.ErrorMark = true;
        break;
    case 'F': Font(s, ln, text); break;
    case 'H':
        if (third == QLatin1Char('I'))
            Highlight(s, ln);
        else if (third == QLatin1Char('R'))
            Rule(s, ln);
        break;
    case 'I':
        if (third == QLatin1Char('>'))
            SetStyle(c, fsItalic, true);
        else if (third == QLatin1Char('N'))
            IndentPosition(s, ln, text);
        else if (third == QLatin1Char('M'))
            Image(s, ln, text);
        break;
    case 'L': ListItem(s, ln); break;
    case 'P': Paragraph(s, ln, text); break;
    // The angle is read as the leading number after the first "a" in the tag's text.
    case 'R': SelectRotatedFont(s, LeadingInteger(ValueAfterLetter(TagText(text, 2), QLatin1Char('a')))); break;
    case 'S':
        if (third == QLatin1Char('>'))
            SetStyle(c, fsStrikeOut, true);
        else if (third == QLatin1Char('H'))
            s.Shadow = true;
        else if (text.startsWith(QLatin1String("<SUB>"), Qt::CaseInsensitive))
            ln.Subscript = true;
        else if (text.startsWith(QLatin1String("<SUP>"), Qt::CaseInsensitive))
            ln.Superscript = true;
        break;
    case 'U':
        if (third == QLatin1Char('>')) {
            SetStyle(c, fsUnderline, true);
        } else {
            // Any longer opening U tag opens a list level and ends the current line.
            ++s.ListLevel;
            ln.LineEnd = true;
        }
        break;
    case 'Z': s.Hidden = true; break;
    default: break;
    }
}

} // namespace minihtml
