// Fuzz target of the mini-HTML parser, layout and string routines: any
// text, laid out in any mode, must neither crash nor hang, and the string
// routines must keep their positions consistent.
#include "grid/EsgHTMLE.h"

#include "FuzzSupport.h"
#include "platform/Canvas.h"
#include "platform/ImageList.h"

#include <QImage>
#include <QPainter>

#include <cstdint>

namespace {

// Lays the text out three times on one canvas: mode 0 sets MeasureOnly, mode 2 sets TestAgain and
// mode 1 neither, and each flag bit feeds a request field, so one byte reaches every combination.
void RenderAll(const QString& text, std::uint8_t flags)
{
    // Kept for the whole run: nothing of Qt's is torn down at exit.
    static TImageList* images = new TImageList(16, 16);
    QImage image(160, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.BeginPaint(&painter);
    canvas.Font()->SetName(QStringLiteral("DejaVu Sans"));
    // Bit 0x40 narrows the box to 8 pixels, so wrapping and clipping meet almost no room.
    const TRect rect(2, 2, (flags & 0x40) ? 8 : 150, 46);
    for (int mode = 0; mode < 3; ++mode) {
        TMiniHTMLRequest req;
        req.Images = images;
        req.WordWrap = flags & 1;
        req.KeepColors = flags & 2;
        req.HoverOnly = flags & 4;
        req.BlinkOn = flags & 8;
        req.Printing = flags & 0x10;
        req.PrintScale = 1.0;
        req.ButtonDown = flags & 0x20;
        // Shares bit 0x40 with the narrow box, so FocusAnchor is 1 exactly when the box is narrow.
        req.FocusAnchor = (flags >> 6) & 1;
        req.HoverAnchor = 1;
        // For flags 0x45 the point is (10+5, 4+4) = (15, 8).
        req.PointX = 10 + (flags & 0x3F);
        req.PointY = 4 + (flags >> 4);
        req.MeasureOnly = mode == 0;
        req.TestAgain = mode == 2;
        TMiniHTMLResult res;
        res.ControlID = QStringLiteral("c");
        RenderMiniHTML(&canvas, text, rect, req, res);
        Fuzz::Require(res.Height > 0, "a laid-out text has a height");
        Fuzz::Require(res.AnchorCount >= 0, "anchor count");
    }
    canvas.EndPaint();
}

void TextRoutines(const QString& text)
{
    const QString visible = HTMLVisibleText(text);
    // Every visible position maps to a markup position in front of it.
    const int step = std::max<int>(1, int(visible.size()) / 16);
    // Positions are 1-based, and one past the last visible character counts too; about 16 are
    // sampled, so 40 visible characters give step 2 and n = 1, 3, …, 41.
    for (int n = 1; n <= visible.size() + 1; n += step) {
        const Integer p = HTMLVisibleToMarkupPos(text, n);
        Fuzz::Require(p >= 1 && p <= text.size() + 1, "markup position in range");
        // The markup before p must show exactly n-1 visible characters.
        Fuzz::Require(HTMLVisibleText(text.left(p - 1)).size() == n - 1, "visible characters before the markup position");
    }
    StripHTMLTags(text);
    // Up to two visible characters from a third of the way in; empty when nothing is visible.
    const QString search = visible.mid(visible.size() / 3, 2);
    const QString marked = HighlightHTMLText(text, search, QStringLiteral("e"), false);
    UnhighlightHTMLText(marked, QStringLiteral("e"));
    HTMLUnescape(EscapeHTML(text, true), true);
    if (HasHTMLControl(text)) {
        QString edited = text;
        const QString id = NextHTMLEditControl(text, QString());
        // The value holds &, < and quotes so that setting it must escape them; a control that
        // cannot be set is not checked again.
        if (!id.isEmpty() && SetHTMLControlValue(edited, id, QStringLiteral("v&<\"x\">"))) {
            QString value;
            Fuzz::Require(GetHTMLControlValue(edited, id, value), "control found again");
        }
        ResetHTMLRadios(text);
        GetHTMLControlMaxLen(text, id);
        GetHTMLControlProp(text, id);
    }
}

} // namespace

void Fuzz::TestRoad(std::uint8_t flags, const std::uint8_t* data, std::size_t size)
{
    // Bytes that are not valid UTF-8 still give a text, so every input reaches both checks.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    RenderAll(text, flags);
    TextRoutines(text);
}
