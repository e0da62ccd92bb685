// Plain data of a composed print page: the style records (font, pen, brush)
// and the drawing operations that the print document and the drawing surface
// keep, plus the conversions to Qt that the renderer and the layout share.
//
// Units: every position, size and pen width is in twips (1440 to the inch,
// y downwards); font sizes are in points; text angles in tenths of a degree,
// counterclockwise. Colours are the suite's stored colour numbers (red in the
// low byte, blue in the third: 0x00BBGGRR), so values read from the databases
// pass through unchanged.
#pragma once

#include "platform/print/Picture.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <optional>
#include <variant>

class QPainter;

namespace platform {

inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double TwipsPerPoint = 20.0;
inline constexpr qint32 ColorWhite = 0xFFFFFF;
inline constexpr qint32 ColorBlack = 0;

// A stored colour number to a Qt colour, and back.
QColor colorFromLong(qint32 value);
qint32 longFromColor(const QColor &color);

struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    int angle = 0; // tenths of a degree, counterclockwise
    bool operator==(const FontSpec &) const = default;
};

inline size_t qHash(const FontSpec &f, size_t seed = 0)
{
    return qHashMulti(seed, f.name, f.size, f.bold, f.italic, f.underline, f.strikethru, f.angle);
}

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
struct PenSpec {
    qint32 color = ColorBlack;
    double width = 1; // twips
    int style = 0;
    bool operator==(const PenSpec &) const = default;
};

// Brush styles: 0 solid, 1 transparent, 2 horizontal lines, 3 vertical lines,
// 4 upward diagonals, 5 downward diagonals, 6 cross, 7 diagonal cross.
struct BrushSpec {
    qint32 color = ColorWhite;
    int style = 0;
    bool operator==(const BrushSpec &) const = default;
};

// The Qt font of a spec, sized in twips (pixel size = points x 20), so that it
// measures and draws the same on every device painted in twips.
QFont qFont(const FontSpec &spec);
// Metrics of a spec in twips (cached: layout measures the same fonts often).
const QFontMetricsF &fontMetrics(const FontSpec &spec);
// The advance of a text in a spec's font, in twips: the metrics' own figure,
// remembered per font (layout measures the same cell texts page after page).
double textAdvance(const FontSpec &spec, const QString &text);
QPen qPen(const PenSpec &pen);
// Pen style codes (shared with metafiles' pens) to Qt.
Qt::PenStyle qPenStyle(int style);
QBrush qBrush(const BrushSpec &brush);

// One line of text whose top-left corner is `origin`, turned about it by the
// font's angle; with a `clip` rectangle (page units), only what falls inside
// it is drawn (a line taller than the page body stops at the body's bottom).
struct TextOp {
    QPointF origin;
    QString text;
    FontSpec font;
    qint32 color = ColorBlack;
    QRectF clip; // empty: not clipped
};
struct LineOp {
    QLineF line;
    PenSpec pen;
};
struct RectOp {
    QRectF rect;
    PenSpec pen;
    BrushSpec brush;
};
// A full ellipse, or, with `arc`, the arc from `start` counterclockwise to
// `end` (radians, 0 pointing right, as seen on the page), never filled.
struct EllipseOp {
    QRectF rect;
    PenSpec pen;
    BrushSpec brush;
    bool arc = false;
    double start = 0;
    double end = 0;
};
struct PolyOp {
    QPolygonF points;
    bool closed = true;
    PenSpec pen;
    BrushSpec brush;
};
struct FillOp {
    QRectF rect;
    qint32 color = ColorWhite;
};
struct PictureOp {
    Picture picture;
    QRectF rect;
    int align = 0;
};
using DrawOp = std::variant<TextOp, LineOp, RectOp, EllipseOp, PolyOp, FillOp, PictureOp>;

} // namespace platform

// Every alternative holds only relocatable members (Qt containers and strings,
// a shared pointer, plain numbers): a page's growing list of operations then
// moves its storage as bytes instead of moving each operation.
Q_DECLARE_TYPEINFO(platform::DrawOp, Q_RELOCATABLE_TYPE);

namespace platform {

// Draws operations on a painter whose user space is in twips.
void renderOps(QPainter &painter, const QList<DrawOp> &ops);

// The point nearest `origin` on the grid of 1/64 unit on which Qt places
// glyphs. A text whose origin lies on it is drawn straight on the page's
// system; one off it needs a system of its own, which a PDF engine writes
// out with the whole graphics state before and after the text.
QPointF onGlyphGrid(const QPointF &origin);

// Reads the page-coordinate text that polygons and polylines take: each point
// its x, a blank and its y, points separated by blanks or by " ,". Nothing
// when the text holds anything else or an odd number of values.
std::optional<QPolygonF> parsePointList(const QString &text);

// Breaks a text into lines no wider than `width` twips in the given font:
// at line breaks (CR LF, LF or CR), then between words, and inside a word
// that is wider than the line on its own, never inside a number (its sign,
// digits and the separators between them) that fits a line by itself. An
// empty text gives one empty line.
QStringList wrapText(const QString &text, const FontSpec &font, double width);
// The advance in twips of the text's widest number of two characters or
// more, which wrapText keeps whole; 0 when there is none.
double widestNumber(const QString &text, const FontSpec &font);

} // namespace platform
