// Shared drawing state and primitives; each primitive records one drawing
// operation with the style in force.
#include "platform/print/PrintCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

// Keeps the current position, font, pen, brush and text colour, and turns drawing calls into
// operations that carry copies of them. Setters and primitives go through touch() before they
// change or record anything, because a derived canvas may hold waiting work that must be laid out
// with the earlier state. Reading the position does so too, since that work can move it. Measuring
// is const and leaves waiting work alone; it uses deviceFont() as writeText() does, so measured
// and drawn sizes agree.
double PrintCanvas::currentX()
{
    touch();
    return x_;
}

double PrintCanvas::currentY()
{
    touch();
    return y_;
}

void PrintCanvas::setCurrentX(double x)
{
    touch();
    x_ = x;
}

void PrintCanvas::setCurrentY(double y)
{
    touch();
    y_ = y;
}

void PrintCanvas::setFont(const FontSpec &font)
{
    touch();
    font_ = font;
}

void PrintCanvas::setFontName(const QString &name)
{
    touch();
    font_.name = name;
}

void PrintCanvas::setFontSize(double points)
{
    touch();
    font_.size = points;
}

void PrintCanvas::setFontBold(bool on)
{
    touch();
    font_.bold = on;
}

void PrintCanvas::setFontItalic(bool on)
{
    touch();
    font_.italic = on;
}

void PrintCanvas::setFontUnderline(bool on)
{
    touch();
    font_.underline = on;
}

void PrintCanvas::setFontStrikethru(bool on)
{
    touch();
    font_.strikethru = on;
}

void PrintCanvas::setTextAngle(int tenthsOfDegree)
{
    touch();
    font_.angle = tenthsOfDegree;
}

void PrintCanvas::setTextAlign(int align)
{
    touch();
    textAlign_ = align;
}

void PrintCanvas::setPenColor(qint32 color)
{
    touch();
    pen_.color = color;
}

void PrintCanvas::setPenWidth(double twips)
{
    touch();
    pen_.width = twips;
}

void PrintCanvas::setPenStyle(int style)
{
    touch();
    pen_.style = style;
}

void PrintCanvas::setBrushColor(qint32 color)
{
    touch();
    brush_.color = color;
}

void PrintCanvas::setBrushStyle(int style)
{
    touch();
    brush_.style = style;
}

void PrintCanvas::setTextColor(qint32 color)
{
    touch();
    textColor_ = color;
}

void PrintCanvas::drawLine(double x1, double y1, double x2, double y2)
{
    touch();
    addOp(LineOp{QLineF(x1, y1, x2, y2), pen_});
}

void PrintCanvas::drawRectangle(double x1, double y1, double x2, double y2)
{
    touch();
    // The corners may come in any order; normalized() makes width and height positive.
    addOp(RectOp{QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), pen_, brush_});
}

void PrintCanvas::drawCircle(double cx, double cy, double radius)
{
    touch();
    const double r = std::abs(radius);
    addOp(EllipseOp{QRectF(cx - r, cy - r, 2 * r, 2 * r), pen_, brush_});
}

void PrintCanvas::drawArc(double cx, double cy, double radius, double start, double end)
{
    touch();
    const double r = std::abs(radius);
    addOp(EllipseOp{QRectF(cx - r, cy - r, 2 * r, 2 * r), pen_, brush_, true, start, end});
}

void PrintCanvas::drawPolygon(const QPolygonF &points)
{
    touch();
    addOp(PolyOp{points, true, pen_, brush_});
}

void PrintCanvas::drawPolyline(const QPolygonF &points)
{
    touch();
    addOp(PolyOp{points, false, pen_, brush_});
}

bool PrintCanvas::drawPolygon(const QString &points)
{
    const auto parsed = parsePointList(points);
    // The overload called here does the touch(), so a list that does not parse leaves waiting work
    // and the page as they were.
    if (parsed)
        drawPolygon(*parsed);
    return parsed.has_value();
}

bool PrintCanvas::drawPolyline(const QString &points)
{
    const auto parsed = parsePointList(points);
    if (parsed)
        drawPolyline(*parsed);
    return parsed.has_value();
}

void PrintCanvas::drawPicture(const Picture &picture, double x, double y, double width, double height, int align)
{
    touch();
    // A null picture records nothing, though waiting work has been finished by then.
    if (!picture.isNull())
        addOp(PictureOp{picture, QRectF(x, y, width, height), align});
}

void PrintCanvas::writeText(const QString &text)
{
    touch();
    const FontSpec font = deviceFont(font_);
    const QStringList lines = writtenLines(text);
    // Each line under the one before, along the text's own downward direction.
    const double angle = font.angle * std::numbers::pi / 1800, height = fontMetrics(font).height();
    // At angle 0 this is (0, height), straight down the page. At 900 tenths, a quarter turn
    // counterclockwise, the angle is pi / 2 and the step is (height, 0): the text runs up the page
    // and its next line lies to the right.
    const QPointF down(height * std::sin(angle), height * std::cos(angle));
    double widest = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        addOp(TextOp{QPointF(x_, y_) + double(k) * down, lines.at(k), font, textColor_, QRectF()});
        widest = std::max(widest, textAdvance(font, lines.at(k)));
    }
    // The move is horizontal whatever the text angle, and by the widest line, not the last one. y_
    // stays, so a following text starts level with this one's first line.
    x_ += widest;
}

double PrintCanvas::textWidth(const QString &text) const
{
    return textSize(text).width();
}

double PrintCanvas::textHeight(const QString &text) const
{
    return textSize(text).height();
}

QSizeF PrintCanvas::textSize(const QString &text) const
{
    // Drawings measure the same few texts over and over: through the
    // per-font cache of advances.
    const FontSpec font = deviceFont(font_);
    // Width 0 asks for no wrapping: the text breaks at its own line breaks, as in writtenLines().
    const QStringList lines = wrapText(text, font, 0);
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, textAdvance(font, line));
    return {widest, double(lines.size()) * fontMetrics(font).height()};
}

QStringList PrintCanvas::writtenLines(const QString &text) const
{
    return wrapText(text, deviceFont(font_), 0);
}

double PrintCanvas::lineHeight() const
{
    return fontMetrics(deviceFont(font_)).height();
}

} // namespace platform
