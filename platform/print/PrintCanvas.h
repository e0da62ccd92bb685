// The drawing state and primitives that the print document and the drawing
// surface share, so that the drawing code writes to either through one
// interface: current position, font, text alignment, pen, brush and text
// colour, lines, rectangles, circles and arcs, polygons and polylines, text at
// the current position, pictures in a rectangle, and text measurement.
//
// Units: positions, sizes and pen widths in twips (y downwards); font sizes in
// points; text angles in tenths of a degree, counterclockwise; arc angles in
// radians, counterclockwise from the right as seen on the page. Colours are
// the suite's stored colour numbers (0x00BBGGRR). Measurements come from the
// font's metrics at 1440 dots per inch and do not depend on the screen.
#pragma once

#include "platform/print/PrintTypes.h"

namespace platform {

class PrintCanvas
{
public:
    virtual ~PrintCanvas() = default;

    // Position.
    double currentX();
    double currentY();
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Font.
    FontSpec font() const { return font_; }
    void setFont(const FontSpec &font);
    QString fontName() const { return font_.name; }
    double fontSize() const { return font_.size; }
    bool fontBold() const { return font_.bold; }
    bool fontItalic() const { return font_.italic; }
    bool fontUnderline() const { return font_.underline; }
    bool fontStrikethru() const { return font_.strikethru; }
    int textAngle() const { return font_.angle; }
    void setFontName(const QString &name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    void setFontStrikethru(bool on);
    void setTextAngle(int tenthsOfDegree);

    // Text alignment of paragraphs, text boxes and table placement:
    // 0 left, 1 centre, 2 right (3 justifies paragraphs and boxes).
    int textAlign() const { return textAlign_; }
    void setTextAlign(int align);

    // Pen, brush and text colour.
    qint32 penColor() const { return pen_.color; }
    double penWidth() const { return pen_.width; }
    int penStyle() const { return pen_.style; }
    void setPenColor(qint32 color);
    void setPenWidth(double twips);
    void setPenStyle(int style);
    qint32 brushColor() const { return brush_.color; }
    int brushStyle() const { return brush_.style; }
    void setBrushColor(qint32 color);
    void setBrushStyle(int style);
    qint32 textColor() const { return textColor_; }
    void setTextColor(qint32 color);

    // Drawing.
    void drawLine(double x1, double y1, double x2, double y2);
    void drawRectangle(double x1, double y1, double x2, double y2);
    // A full circle (pen and brush), or the arc from `start` counterclockwise
    // to `end` (pen only).
    void drawCircle(double cx, double cy, double radius);
    void drawArc(double cx, double cy, double radius, double start, double end);
    void drawPolygon(const QPolygonF &points);
    void drawPolyline(const QPolygonF &points);
    // The text forms: each point its x, a blank and its y; false (nothing
    // drawn) when the text is not such a list.
    bool drawPolygon(const QString &points);
    bool drawPolyline(const QString &points);
    // The picture into the rectangle: alignment 10 keeps its proportions,
    // centred; any other code stretches it.
    void drawPicture(const Picture &picture, double x, double y, double width, double height, int align = 0);
    // Writes a text with its top-left corner at the current position, turned
    // by the text angle: each of its lines (writtenLines) under the one
    // before; the position moves right by its width.
    void writeText(const QString &text);

    // Measurement in the current font of a text as writeText draws it: its
    // widest line, and all its lines.
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;
    // Both at once (the drawings measure every text they place).
    QSizeF textSize(const QString &text) const;
    // The lines a text is drawn and measured as: broken at its line breaks
    // (CR LF, LF or CR), each tab four blanks.
    QStringList writtenLines(const QString &text) const;
    // The height of one line of the current font.
    double lineHeight() const;

    // The device the page units stand for: 600 dots per inch, so that twips
    // per pixel times resolution make the 1440 twips of an inch.
    double twipsPerPixelX() const { return TwipsPerInch / resolution(); }
    double twipsPerPixelY() const { return TwipsPerInch / resolution(); }
    int resolution() const { return 600; }

protected:
    // Called before every operation that reads the position or draws, and
    // before every change of state: lets the document finish pending work
    // with the state it was started with.
    virtual void touch() {}
    // Receives every drawing operation.
    virtual void addOp(DrawOp op) = 0;
    // The font as the device measures and draws it (a surface whose units
    // are not twips scales the size).
    virtual FontSpec deviceFont(const FontSpec &font) const { return font; }

    FontSpec font_;
    int textAlign_ = 0;
    PenSpec pen_;
    BrushSpec brush_;
    qint32 textColor_ = ColorBlack;
    double x_ = 0;
    double y_ = 0;
};

} // namespace platform
