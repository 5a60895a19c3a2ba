// What a page scroll paints: the captions of the rows scrolled in, measured
// once and drawn from that measuring, show the painter's own pixels for
// their texts however the text, font or nodes change; the frame around the
// client window keeps its sunken border and face beside the bars.

#include <QFontMetrics>
#include <QPainter>

#include "HeaderFixture.h"
#include "Screenshot.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/GraphicsQt.h"
#include "platform/Messages.h"
#include "platform/ScrollFrame.h"

namespace {

// Captions that a second shaping could draw differently: kerning, right to
// left (alone, after a mark, among left-to-right text), combining marks, a
// tab, blanks at both ends.
const QString kCaptions[] = {
    QStringLiteral("Node 1234"),
    QStringLiteral("AVAWAY To"),
    QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"),
    QString::fromUtf8("\u200F mark first"),
    QString::fromUtf8("abc \u05E9\u05DC\u05D5\u05DD 123"),
    QString::fromUtf8("e\u0301\u0323 a\u0308"),
    QStringLiteral("tab\there"),
    QStringLiteral("  blanks  "),
};
constexpr int kCaptionKinds = int(std::size(kCaptions));
constexpr int kRows = 60;

void Pump()
{
    for (int i = 0; i < 3; ++i)
        Application->ProcessMessages();
}

// A tree of kRows top-level nodes on a form of its own. The painter's own
// tree draws each caption itself with QPainter::drawText in the tree's font
// and colour where the tree draws a plain line: the picture the other one
// must show.
struct TCaptionTree {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TNodeStringTree* Tree = new TNodeStringTree(Form.get());
    std::vector<QString> Texts;

    explicit TCaptionTree(bool PaintersOwn)
    {
        Form->SetBounds(0, 0, 320, 260);
        Tree->SetParent(Form.get());
        Tree->SetBounds(10, 10, 300, 240);
        Tree->OnGetText = [this](TBaseNodeTree*, PDataNode n, TColumnIndex, TNSTTextType type, QString& text) {
            if (type == ttNormal)
                text = Texts[n->Index];
        };
        if (PaintersOwn)
            Tree->OnDrawText = [](TBaseNodeTree*, TCanvas* c, PDataNode, TColumnIndex, const QString& text, const TRect& r, bool& defaultDraw) {
                QPainter* p = c->Painter();
                const QFontMetrics fm(c->QtFont());
                p->setFont(c->QtFont());
                p->setPen(ToQColor(c->Font()->Color()));
                p->drawText(r.Left, r.Top + (r.Height() - fm.height()) / 2 + fm.ascent(), text);
                defaultDraw = false;
            };
        for (int i = 0; i < kRows; ++i) {
            Texts.push_back(kCaptions[i % kCaptionKinds] + QStringLiteral(" %1").arg(i));
            Tree->AddChild(nullptr);
        }
        Form->Show();
        Pump();
    }
    QImage Grab() { return GrabControl(Tree); }
};

} // namespace

TEST(TScrollPaint, RowsScrolledInDrawTheirCaptionsAsThePainterDoes)
{
    TCaptionTree shaped(false), painters(true);
    auto both = [&](const std::function<void(TCaptionTree&)>& step) {
        step(shaped);
        step(painters);
        Pump();
    };
    // Each grabbed with its window active (the tree focused once clicked).
    auto grab = [](TCaptionTree& t) {
        TestInput::ActivateWindow(t.Tree);
        Pump();
        return t.Grab();
    };
    auto same = [&](const char* when) {
        const QImage a = grab(shaped), b = grab(painters);
        EXPECT_FALSE(a.isNull()) << when;
        EXPECT_TRUE(a == b) << when << ": the captions differ from the painter's";
        return a;
    };
    same("first shown");

    // The user selects the top row and pages down twice: the rows come in
    // measured while the tree scrolls, the focused one in the selection's
    // colours.
    both([](TCaptionTree& t) {
        TestInput::Click(t.Tree, TPoint(60, 5));
        TestInput::PressKey(t.Tree, VK_NEXT);
        TestInput::PressKey(t.Tree, VK_NEXT);
    });
    ASSERT_NE(shaped.Tree->OffsetY(), 0);
    const QImage paged = same("after two pages down");
    testsupport::SaveScreenshot(paged, QStringLiteral("TNodeStringTree-captions-paged"));

    // A caption's text changes behind the tree's back; the next paint shows
    // the new text, not the one measured.
    PDataNode top = shaped.Tree->GetNodeAt(5, 5);
    ASSERT_NE(top, nullptr);
    Cardinal row = top->Index;
    while (!shaped.Texts[row].startsWith(QLatin1String("Node")))
        ++row;
    both([row](TCaptionTree& t) {
        t.Texts[row] = QStringLiteral("Renamed");
        t.Tree->Invalidate();
    });
    EXPECT_FALSE(same("a caption renamed") == paged) << "the renamed caption shows";

    // Another font: every caption is measured and drawn in it.
    both([](TCaptionTree& t) { t.Tree->Font()->SetHeight(-15); });
    same("a larger font");

    // Nodes freed and added again take the freed records: each new one shows
    // its own caption.
    both([](TCaptionTree& t) {
        const Integer top = t.Tree->OffsetY();
        t.Tree->Clear();
        for (int i = 0; i < kRows; ++i) {
            t.Texts[i] = kCaptions[(i + 3) % kCaptionKinds] + QStringLiteral(" new %1").arg(i);
            t.Tree->AddChild(nullptr);
        }
        t.Tree->SetOffsetY(top);
    });
    same("nodes made again");
}

class TFramePaint : public THeaderTreeFixture {
protected:
    // The form's picture with the tree wider than its window (both bars),
    // read left to right or right to left (the vertical bar at the left).
    QImage Shown(bool RightToLeft)
    {
        form->SetBounds(0, 0, 440, 300);
        for (int i = 0; i < 40; ++i)
            Add(nullptr, i, i);
        columns->Items(0)->SetWidth(500);
        if (RightToLeft)
            tree->SetBiDiMode(bdRightToLeft);
        ShowForm();
        Pump();
        return GrabControl(form.get());
    }
};

// The sunken border's rings in the frame around the client window (the top
// and left in the shadows, the bottom and right and the corners they share
// in the lights) and the face in the corner between the bars, with a header
// above the rows and with the vertical bar at either side.
TEST_F(TFramePaint, TheFrameKeepsItsRingsBesideTheBarsAndTheClient)
{
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        if (rightToLeft) {
            TearDown();
            SetUp();
        }
        const QImage img = Shown(rightToLeft);
        const int l = tree->Left(), t = tree->Top(), r = l + tree->Width(), b = t + tree->Height();
        const int midY = (t + b) / 2, midX = (l + r) / 2, bar = TScrollFrame::BarExtent();
        const struct {
            int X, Y;
            TColor Colour;
            const char* What;
        } points[] = {
            {l, midY, clBtnShadow, "outer left"},
            {l + 1, midY, cl3DDkShadow, "inner left"},
            {r - 1, midY, clBtnHighlight, "outer right"},
            {r - 2, midY, cl3DLight, "inner right"},
            {midX, t, clBtnShadow, "outer top"},
            {midX, t + 1, cl3DDkShadow, "inner top"},
            {midX, b - 1, clBtnHighlight, "outer bottom"},
            {midX, b - 2, cl3DLight, "inner bottom"},
            {l, b - 1, clBtnHighlight, "bottom-left corner"},
            {r - 1, t, clBtnHighlight, "top-right corner"},
            {l + 1, b - 2, cl3DLight, "inner bottom-left corner"},
            {r - 2, t + 1, cl3DLight, "inner top-right corner"},
            {rightToLeft ? l + 2 + bar / 2 : r - 3 - bar / 2, b - 3 - bar / 2, clBtnFace, "the corner between the bars"},
        };
        for (const auto& pt : points)
            EXPECT_EQ(img.pixel(pt.X, pt.Y) & 0xFFFFFF, ToQColor(ColorToRGB(pt.Colour)).rgb() & 0xFFFFFF) << pt.What;
        testsupport::SaveScreenshot(img, rightToLeft ? QStringLiteral("TNodeStringTree-frame-right-to-left") : QStringLiteral("TNodeStringTree-frame"));
    }
}
