// The push button's own pictures: the glyph strips of the preset kinds (a
// normal and a disabled 18-pixel cell each, on an olive background that is
// left out when drawn) and the popup arrow. Drawn here in a few classic
// colours, without smoothing, for the screen's pixel ratio (a screen scaled
// to twice the size gets pictures of twice the pixels, as sharp as the text).

#include <algorithm>
#include <functional>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "controls/FxButton.h"
#include "platform/Bitmap.h"

namespace {

const QColor Background(128, 128, 0);
const QColor Green(0, 128, 0);
const QColor Red(192, 0, 0);
const QColor Blue(0, 0, 192);
const QColor Navy(0, 0, 128);
const QColor Grey(128, 128, 128);

using TCellPainter = std::function<void(QPainter&)>;

QPen Stroke(const QColor& c, int width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void Check(QPainter& p, int dx, const QColor& c)
{
    p.setPen(Stroke(c, 3));
    p.drawPolyline(QPolygon({QPoint(dx + 3, 9), QPoint(dx + 7, 13), QPoint(dx + 14, 5)}));
}

void Cross(QPainter& p, const QColor& c)
{
    p.setPen(Stroke(c, 3));
    p.drawLine(4, 4, 13, 13);
    p.drawLine(13, 4, 4, 13);
}

// An image of width x height pixels for the screen's pixel ratio, filled.
QImage For_Screen(int width, int height, const QColor& fill)
{
    const double ratio = ScreenPixelRatio();
    QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

// A strip of two cells: the picture, then the same picture greyed and
// embossed (its shadow one pixel of the cell's size down and right).
QImage Strip(int height, const TCellPainter& paint)
{
    QImage cell = For_Screen(18, height, Background);
    {
        QPainter p(&cell);
        p.setRenderHint(QPainter::Antialiasing, false);
        paint(p);
    }
    const int w = cell.width(), h = cell.height();
    const int shift = std::max(1, qRound(cell.devicePixelRatio()));
    QImage strip = For_Screen(36, height, Background);
    const QRgb bg = Background.rgb();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb px = cell.pixel(x, y);
            strip.setPixel(x, y, px);
            if (px == bg)
                continue;
            strip.setPixel(w + x, y, Grey.rgb());
            if (x + shift < w && y + shift < h && cell.pixel(x + shift, y + shift) == bg)
                strip.setPixel(w + x + shift, y + shift, qRgb(255, 255, 255));
        }
    // The disabled cell's shadow may not cover a grey pixel set before it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cell.pixel(x, y) != bg)
                strip.setPixel(w + x, y, Grey.rgb());
    return strip;
}

QImage KindStrip(const QString& name)
{
    if (name == QLatin1String("LBOK"))
        return Strip(18, [](QPainter& p) { Check(p, 0, Green); });
    if (name == QLatin1String("LBYES"))
        return Strip(18, [](QPainter& p) {
            Check(p, 0, Green);
            p.setPen(Stroke(Green, 1));
            p.drawLine(3, 15, 14, 15);
        });
    if (name == QLatin1String("LBCANCEL"))
        return Strip(18, [](QPainter& p) { Cross(p, Red); });
    if (name == QLatin1String("LBNO"))
        return Strip(18, [](QPainter& p) {
            p.setPen(Stroke(Red, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(3, 3, 11, 11);
            p.drawLine(5, 12, 12, 5);
        });
    if (name == QLatin1String("LBABORT"))
        return Strip(18, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Red);
            p.drawPolygon(QPolygon({QPoint(6, 2), QPoint(11, 2), QPoint(15, 6), QPoint(15, 11), QPoint(11, 15), QPoint(6, 15),
                                    QPoint(2, 11), QPoint(2, 6)}));
            p.setBrush(QColor(255, 255, 255));
            p.drawRect(5, 8, 8, 2);
        });
    if (name == QLatin1String("LBHELP"))
        return Strip(18, [](QPainter& p) {
            p.setPen(Stroke(Blue, 2));
            p.drawArc(5, 2, 8, 7, 180 * 16, -270 * 16);
            p.drawLine(9, 9, 9, 11);
            p.setPen(Qt::NoPen);
            p.setBrush(Blue);
            p.drawRect(8, 13, 3, 3);
        });
    if (name == QLatin1String("LBCLOSE"))
        return Strip(18, [](QPainter& p) {
            // A door ajar.
            p.setPen(Stroke(Navy, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(4, 2, 9, 13);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(128, 64, 0));
            p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(10, 5), QPoint(10, 16), QPoint(5, 15)}));
            p.setBrush(QColor(255, 255, 0));
            p.drawRect(8, 9, 1, 2);
        });
    if (name == QLatin1String("LBRETRY"))
        return Strip(18, [](QPainter& p) {
            p.setPen(Stroke(Green, 2));
            p.setBrush(Qt::NoBrush);
            p.drawArc(3, 3, 11, 11, 60 * 16, 270 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(Green);
            p.drawPolygon(QPolygon({QPoint(10, 1), QPoint(15, 4), QPoint(10, 7)}));
        });
    if (name == QLatin1String("LBIGNORE"))
        return Strip(18, [](QPainter& p) {
            // An arrow passing over a bar.
            p.setPen(Stroke(Navy, 2));
            p.drawLine(8, 7, 8, 15);
            p.setPen(Stroke(Blue, 2));
            p.setBrush(Qt::NoBrush);
            p.drawArc(2, 4, 12, 10, 180 * 16, -150 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(Blue);
            p.drawPolygon(QPolygon({QPoint(12, 6), QPoint(16, 9), QPoint(12, 11)}));
        });
    if (name == QLatin1String("LBALL"))
        return Strip(19, [](QPainter& p) {
            Check(p, -2, Green);
            p.translate(0, 3);
            Check(p, 2, Green);
        });
    return {};
}

} // namespace

std::unique_ptr<TBitmap> LoadFxButtonBitmap(const QString& Name)
{
    auto bmp = std::make_unique<TBitmap>();
    if (Name == QLatin1String("LBARROW")) {
        // A small black triangle pointing down on white: rows of 5, 3 and 1
        // pixels.
        QImage arrow = For_Screen(5, 3, QColor(255, 255, 255));
        {
            QPainter p(&arrow);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0));
            p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(5, 0), QPointF(2.5, 3)}));
        }
        bmp->SetImage(arrow);
        return bmp;
    }
    const QImage strip = KindStrip(Name);
    if (!strip.isNull())
        bmp->SetImage(strip);
    return bmp;
}
