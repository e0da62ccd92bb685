// The metafile player: header checks and the record walk in `load`, then one
// interpreter that runs twice: once without a painter when loading (to check
// every record's parameters and find the extent of what it draws) and once
// with the painter at each `play`. Parameters are 16-bit little-endian words;
// points are stored y before x in most records.
//
// Nothing a record asks for costs more than its bytes and the target can
// hold: bitmap rectangles are clipped to the decoded bitmap and to what the
// painter shows before any pixel is copied, object slots are taken as they
// are used rather than as the header announces, a clip region keeps at most
// a bounded number of rectangles, and states saved are bounded in number.
#include "platform/print/WmfPlayer.h"

#include "platform/print/DibImage.h"
#include "platform/print/PrintTypes.h"
#include "platform/print/RasterOps.h"
#include "platform/print/WindowsCharset.h"
#include "platform/print/WmfRecords.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QtEndian>
#include <cmath>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

namespace platform {
namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr int MaxSavedStates = 1000;
// Clip regions are kept to this many rectangles: an exclusion that would
// make one more complex is dropped (more is drawn, nothing is lost), a
// region record with more is taken as its bounding rectangle.
constexpr int MaxClipRects = 1024;
// QPainter refuses wider pens (painter units).
constexpr double MaxPenWidth = 32767;
// Clip coordinates, in painter units, are kept inside this range.
constexpr double MaxClipCoordinate = 1 << 28;

using namespace wmfrecord;

struct WPen {
    int style = 0;
    int width = 0;
    QColor color = Qt::black;
};
struct WBrush {
    int style = 0; // 0 solid, 1 hollow, 2 hatched, others drawn hollow
    QColor color = Qt::white;
    int hatch = 0;
};
struct WFont {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    int charset = 0; // Windows character set of its texts
    QString face;
};
// A region in logical units, as rectangles whose right and bottom edges
// are outside.
struct WRegion {
    QList<QRect> rects;
};
struct WOther {
};
using WObject = std::variant<std::monostate, WPen, WBrush, WFont, WRegion, WOther>;

struct DcState {
    WPen pen;
    WBrush brush;
    WFont font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    int bkMode = 2; // 1 transparent, 2 opaque
    int textAlign = 0;
    int polyFill = 1; // 1 alternate, 2 winding
    int rop2 = 13;    // copy the pen
    // In painter units (whole units: twips on a page, pixels on an image);
    // none is the whole target.
    std::optional<QRegion> clip;
    QPointF windowOrg;
    QSizeF windowExt;
    bool hasWindowExt = false;
    QPointF position;
};

struct Record {
    quint16 func;
    qsizetype at;   // first parameter byte
    qsizetype size; // parameter bytes
};

QColor colorRef(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

struct WmfPlayer::Impl {
    QByteArray data;
    std::vector<Record> records;
    int objectSlots = 0;
    bool placeable = false;
    QRectF box;   // placeable bounding box
    int inch = 0; // placeable units per inch
    QRectF frame; // logical rectangle stretched over the target
    QString error;
    bool loaded = false;
};

namespace {

// Runs the records; without a painter it only checks and measures.
class Interpreter
{
public:
    Interpreter(const WmfPlayer::Impl &m, QPainter *painter, const QRectF &target)
        : m(m), painter(painter), target(target), rasterOps(painter && drawsRasterOps(*painter))
    {
        if (painter && painter->hasClipping())
            baseClip = painter->clipPath();
    }

    bool run()
    {
        for (const Record &r : m.records) {
            rec = &r;
            if (!step())
                return false;
        }
        return true;
    }

    QString error;
    QRectF extent;
    std::optional<QRectF> firstWindow;

private:
    const WmfPlayer::Impl &m;
    QPainter *painter;
    QRectF target;
    const bool rasterOps;                 // the engine draws QPainter's raster modes
    std::optional<QPainterPath> baseClip; // the painter's own clip
    bool clipChanged = false;             // dc.clip not yet given to the painter
    const Record *rec = nullptr;
    DcState dc;
    std::vector<DcState> saved;
    std::vector<WObject> objects; // grows up to the header's count as objects are created

    // --- parameter access -------------------------------------------------
    bool need(qint64 words)
    {
        if (words >= 0 && words * 2 <= rec->size)
            return true;
        return fail(QStringLiteral("record 0x%1 at byte %2 is shorter than its parameters")
                        .arg(rec->func, 4, 16, QLatin1Char('0'))
                        .arg(rec->at - 6));
    }
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }
    quint16 u16(qint64 word) const { return qFromLittleEndian<quint16>(m.data.constData() + rec->at + word * 2); }
    qint16 s16(qint64 word) const { return qint16(u16(word)); }
    quint32 u32(qint64 word) const { return qFromLittleEndian<quint32>(m.data.constData() + rec->at + word * 2); }
    QByteArrayView bytes(qint64 word, qint64 count) const
    {
        return QByteArrayView(m.data.constData() + rec->at + word * 2, count);
    }

    // --- coordinates -------------------------------------------------------
    QRectF window() const
    {
        if (dc.hasWindowExt && dc.windowExt.width() != 0 && dc.windowExt.height() != 0)
            return QRectF(dc.windowOrg, dc.windowExt);
        return m.frame;
    }
    QPointF map(double x, double y)
    {
        extent |= QRectF(x, y, 0.001, 0.001);
        const QRectF w = window();
        if (!painter || w.width() == 0 || w.height() == 0)
            return {x, y};
        return {target.x() + (x - w.x()) * target.width() / w.width(),
                target.y() + (y - w.y()) * target.height() / w.height()};
    }
    double scaleX() const
    {
        const QRectF w = window();
        return w.width() ? target.width() / w.width() : 1;
    }
    double scaleY() const
    {
        const QRectF w = window();
        return w.height() ? target.height() / w.height() : 1;
    }
    QRectF mapRect(double left, double top, double right, double bottom)
    {
        return QRectF(map(left, top), map(right, bottom)).normalized();
    }

    // --- painter state -----------------------------------------------------
    // Pens and brushes go through the binary raster operation: as a
    // composition mode where the engine has them, else as the colour it
    // gives over white paper (none where it leaves the paper as it is).
    std::optional<QColor> ropColor(const QColor &color) const
    {
        if (rasterOps)
            return color;
        const auto c = RasterOp::fromBinary(dc.rop2).overPaper(color.rgb(), 0);
        return c ? std::optional<QColor>(QColor(*c)) : std::nullopt;
    }
    // Device pixels per painter unit.
    double deviceScale() const { return std::sqrt(std::abs(painter->combinedTransform().determinant())); }
    void usePen()
    {
        flushClip();
        painter->setCompositionMode(rasterOps ? *RasterOp::fromBinary(dc.rop2).composition()
                                              : QPainter::CompositionMode_SourceOver);
        const std::optional<QColor> color = ropColor(dc.pen.color);
        int style = dc.pen.style & 0xF;
        if (style >= 1 && style <= 4 && dc.pen.width > 1)
            style = 0; // a styled pen wider than one unit is drawn solid
        if (!color || style == 5) {
            painter->setPen(Qt::NoPen);
            return;
        }
        QPen pen(*color);
        pen.setStyle(qPenStyle(style));
        const double w = dc.pen.width * (std::abs(scaleX()) + std::abs(scaleY())) / 2;
        // A pen never thinner than a device pixel: a cosmetic pen of width 0
        // is one pixel on any device, and a hairline in PDF.
        if (w * deviceScale() < 1) {
            pen.setCosmetic(true);
            pen.setWidthF(0);
        } else {
            pen.setWidthF(qMin(w, MaxPenWidth));
        }
        painter->setPen(pen);
    }
    QBrush brush(const QColor &color) const
    {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        if (dc.brush.style == 0)
            return color;
        if (dc.brush.style == 2 && dc.brush.hatch >= 0 && dc.brush.hatch < 6)
            return QBrush(color, hatches[dc.brush.hatch]);
        return Qt::NoBrush;
    }
    void useBrush()
    {
        const std::optional<QColor> color = ropColor(dc.brush.color);
        painter->setBrush(color ? brush(*color) : QBrush(Qt::NoBrush));
    }
    Qt::FillRule fillRule() const { return dc.polyFill == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

    // --- records -----------------------------------------------------------
    bool step()
    {
        switch (rec->func) {
        case SaveDC:
            if (saved.size() < size_t(MaxSavedStates))
                saved.push_back(dc);
            return true;
        case RestoreDC:
            return restore();
        case SetBkMode:
            if (!need(1))
                return false;
            dc.bkMode = u16(0);
            return true;
        case SetPolyFillMode:
            if (!need(1))
                return false;
            dc.polyFill = u16(0);
            return true;
        case SetTextAlign:
            if (!need(1))
                return false;
            dc.textAlign = u16(0);
            return true;
        case SetROP2:
            if (!need(1))
                return false;
            dc.rop2 = u16(0);
            return true;
        case IntersectClipRect:
        case ExcludeClipRect:
            return clipRect();
        case SelectClipRegion:
            if (!need(1))
                return false;
            selectClip(u16(0));
            return true;
        case SetBkColor:
        case SetTextColor:
            if (!need(2))
                return false;
            (rec->func == SetBkColor ? dc.bkColor : dc.textColor) = colorRef(u32(0));
            return true;
        case SetWindowOrg:
            if (!need(2))
                return false;
            dc.windowOrg = QPointF(s16(1), s16(0));
            return true;
        case OffsetWindowOrg:
            if (!need(2))
                return false;
            dc.windowOrg += QPointF(s16(1), s16(0));
            return true;
        case SetWindowExt:
            if (!need(2))
                return false;
            dc.windowExt = QSizeF(s16(1), s16(0));
            dc.hasWindowExt = true;
            if (!firstWindow && s16(0) && s16(1))
                firstWindow = QRectF(dc.windowOrg, dc.windowExt);
            return true;
        case ScaleWindowExt:
            if (!need(4))
                return false;
            if (dc.hasWindowExt && s16(0) && s16(2))
                dc.windowExt = QSizeF(dc.windowExt.width() * s16(3) / s16(2), dc.windowExt.height() * s16(1) / s16(0));
            return true;
        case CreatePenIndirect:
            if (!need(5))
                return false;
            return create(WPen{u16(0), s16(1), colorRef(u32(3))});
        case CreateBrushIndirect:
            if (!need(4))
                return false;
            return create(WBrush{u16(0), colorRef(u32(1)), u16(3)});
        case CreateFontIndirect:
            return createFont();
        case CreatePalette:
            return create(WOther{});
        case CreateRegion:
            return create(region());
        case CreatePatternBrush:
        case DibCreatePatternBrush:
            return create(WBrush{1, Qt::white, 0});
        case SelectObject:
            return select();
        case DeleteObject:
            if (!need(1))
                return false;
            if (u16(0) < objects.size())
                objects[u16(0)] = std::monostate{};
            return true;
        case MoveTo:
            if (!need(2))
                return false;
            dc.position = QPointF(s16(1), s16(0));
            map(dc.position.x(), dc.position.y());
            return true;
        case LineTo:
            return lineTo();
        case Polyline:
        case Polygon:
            return poly();
        case PolyPolygon:
            return polyPolygon();
        case Rectangle:
        case Ellipse:
            return box(0);
        case RoundRect:
            return box(2);
        case Arc:
        case Pie:
        case Chord:
            return arc();
        case SetPixel:
            return pixel();
        case TextOut:
            return textOut();
        case ExtTextOut:
            return extTextOut();
        case PatBlt:
            return patBlt();
        case DibBitBlt:
        case DibStretchBlt:
        case StretchDib:
            return bitmap();
        default:
            return true; // no drawing of ours: skipped by its length
        }
    }

    bool restore()
    {
        if (!need(1))
            return false;
        const int n = s16(0);
        const qsizetype depth = qsizetype(saved.size());
        const qsizetype level = n < 0 ? depth + n : n - 1; // index of the state restored
        if (level >= 0 && level < depth) {
            dc = saved[size_t(level)];
            saved.resize(size_t(level));
            applyClip();
        }
        return true;
    }

    bool create(const WObject &object)
    {
        for (auto &slot : objects) {
            if (std::holds_alternative<std::monostate>(slot)) {
                slot = object;
                return true;
            }
        }
        if (objects.size() < size_t(m.objectSlots)) {
            objects.push_back(object);
            return true;
        }
        return fail(QStringLiteral("more objects than the header declares (%1)").arg(m.objectSlots));
    }

    bool createFont()
    {
        if (!need(9))
            return false;
        WFont f;
        f.height = s16(0);
        f.escapement = s16(2);
        f.weight = s16(4);
        const QByteArrayView flags = bytes(5, 3);
        f.italic = flags[0] != 0;
        f.underline = flags[1] != 0;
        f.strikeout = flags[2] != 0;
        f.charset = uchar(bytes(6, 2)[1]);
        QByteArrayView face = bytes(9, qMin<qsizetype>(32, rec->size - 18));
        const qsizetype nul = face.indexOf('\0');
        f.face = decodeCharset(nul >= 0 ? face.first(nul) : face, f.charset);
        return create(f);
    }

    // A region record: a header of 11 words with the bounding rectangle at
    // word 7, then scans (count of x coordinates, top, bottom, pairs of left
    // and right, count again). A region that does not fit its record is kept
    // as an object that is no region (selecting it clips nothing) rather
    // than refusing the file.
    WObject region()
    {
        if (rec->size < 22)
            return WOther{};
        const qint64 scans = u16(5);
        WRegion r;
        qint64 word = 11;
        for (qint64 i = 0; i < scans && r.rects.size() <= MaxClipRects; ++i) {
            if ((word + 3) * 2 > rec->size)
                return WOther{};
            const qint64 xs = u16(word), top = s16(word + 1), bottom = s16(word + 2);
            if ((word + 4 + xs) * 2 > rec->size)
                return WOther{};
            for (qint64 k = 0; k + 1 < xs; k += 2)
                r.rects << QRect(QPoint(s16(word + 3 + k), top), QPoint(s16(word + 4 + k), bottom));
            word += 4 + xs;
        }
        if (scans == 0 || r.rects.size() > MaxClipRects)
            r.rects = {QRect(QPoint(s16(7), s16(8)), QPoint(s16(9), s16(10)))};
        return r;
    }

    bool select()
    {
        if (!need(1))
            return false;
        const quint16 i = u16(0);
        if (i >= objects.size())
            return true; // a stock object or a stale index: nothing to select
        if (auto *p = std::get_if<WPen>(&objects[i]))
            dc.pen = *p;
        else if (auto *b = std::get_if<WBrush>(&objects[i]))
            dc.brush = *b;
        else if (auto *f = std::get_if<WFont>(&objects[i]))
            dc.font = *f;
        else if (std::holds_alternative<WRegion>(objects[i]))
            selectClip(i); // selecting a region makes it the clip
        return true;
    }

    // --- clipping ----------------------------------------------------------
    // A logical rectangle (right and bottom outside) in whole painter units.
    QRect clipRectOf(double left, double top, double right, double bottom)
    {
        const QRectF r = mapRect(left, top, right, bottom);
        const auto c = [](double v) { return qRound(qBound(-MaxClipCoordinate, v, MaxClipCoordinate)); };
        return QRect(QPoint(c(r.left()), c(r.top())), QPoint(c(r.right()) - 1, c(r.bottom()) - 1));
    }
    static QRegion everything()
    {
        const int edge = int(MaxClipCoordinate);
        return QRegion(-edge, -edge, 2 * edge, 2 * edge);
    }
    // Clip changes reach the painter only before something is drawn: a run
    // of clipping records costs one change of the painter's clip.
    void applyClip() { clipChanged = true; }
    void flushClip()
    {
        if (!clipChanged)
            return;
        clipChanged = false;
        // Replaced, never intersected with what the painter had: an engine
        // keeps a disabled clip and would intersect with that.
        if (baseClip) {
            painter->setClipPath(*baseClip, Qt::ReplaceClip);
            if (dc.clip)
                painter->setClipRegion(*dc.clip, Qt::IntersectClip);
        } else if (dc.clip) {
            painter->setClipRegion(*dc.clip, Qt::ReplaceClip);
        } else {
            painter->setClipping(false);
        }
    }
    // IntersectClipRect and ExcludeClipRect: bottom, right, top, left.
    bool clipRect()
    {
        if (!need(4))
            return false;
        const QRect r = clipRectOf(s16(3), s16(2), s16(1), s16(0));
        if (!painter)
            return true;
        const QRegion current = dc.clip.value_or(everything());
        const QRegion next = rec->func == IntersectClipRect ? current.intersected(r) : current.subtracted(r);
        if (next.rectCount() > MaxClipRects)
            return true;
        dc.clip = next;
        applyClip();
        return true;
    }
    // A region object becomes the clip; any other index restores the whole
    // target.
    void selectClip(quint16 index)
    {
        if (!painter)
            return;
        const auto *region = index < objects.size() ? std::get_if<WRegion>(&objects[index]) : nullptr;
        if (!region) {
            dc.clip.reset();
        } else {
            QRegion clip;
            for (const QRect &r : region->rects)
                clip += clipRectOf(r.left(), r.top(), r.right(), r.bottom());
            dc.clip = clip;
        }
        applyClip();
    }

    bool lineTo()
    {
        if (!need(2))
            return false;
        const QPointF to(s16(1), s16(0));
        const QPointF a = map(dc.position.x(), dc.position.y()), b = map(to.x(), to.y());
        dc.position = to;
        if (painter) {
            usePen();
            painter->drawLine(a, b);
        }
        return true;
    }

    bool readPoints(qint64 word, qint64 count, QPolygonF *points)
    {
        if (count < 0 || !need(word + 2 * count))
            return count < 0 ? fail(QStringLiteral("negative point count")) : false;
        points->reserve(points->size() + count);
        for (qint64 i = 0; i < count; ++i)
            *points << map(s16(word + 2 * i), s16(word + 2 * i + 1));
        return true;
    }

    bool poly()
    {
        if (!need(1))
            return false;
        QPolygonF points;
        if (!readPoints(1, s16(0), &points))
            return false;
        if (painter) {
            usePen();
            if (rec->func == Polyline) {
                painter->drawPolyline(points);
            } else {
                useBrush();
                painter->drawPolygon(points, fillRule());
            }
        }
        return true;
    }

    bool polyPolygon()
    {
        if (!need(1))
            return false;
        const qint64 polys = u16(0);
        if (!need(1 + polys))
            return false;
        QPainterPath path;
        path.setFillRule(fillRule());
        qint64 word = 1 + polys;
        for (qint64 i = 0; i < polys; ++i) {
            QPolygonF points;
            if (!readPoints(word, u16(1 + i), &points))
                return false;
            word += 2 * qint64(u16(1 + i));
            path.addPolygon(points);
            path.closeSubpath();
        }
        if (painter) {
            usePen();
            useBrush();
            painter->drawPath(path);
        }
        return true;
    }

    // Rectangle and ellipse (bottom, right, top, left), rounded rectangle
    // (corner height and width first).
    bool box(int skip)
    {
        if (!need(skip + 4))
            return false;
        const QRectF r = mapRect(s16(skip + 3), s16(skip + 2), s16(skip + 1), s16(skip));
        if (!painter)
            return true;
        usePen();
        useBrush();
        if (rec->func == Ellipse)
            painter->drawEllipse(r);
        else if (rec->func == RoundRect)
            painter->drawRoundedRect(r, std::abs(s16(1) * scaleX()) / 2, std::abs(s16(0) * scaleY()) / 2);
        else
            painter->drawRect(r);
        return true;
    }

    // Arcs run counterclockwise in device space from the start radial to the
    // end radial; equal radials give the whole ellipse.
    bool arc()
    {
        if (!need(8))
            return false;
        const QPointF end = map(s16(1), s16(0)), start = map(s16(3), s16(2));
        const QRectF r = mapRect(s16(7), s16(6), s16(5), s16(4));
        if (!painter)
            return true;
        const QPointF c = r.center();
        const double a = r.width() / 2, b = r.height() / 2;
        const double t0 = std::atan2(-(start.y() - c.y()), start.x() - c.x());
        double t1 = std::atan2(-(end.y() - c.y()), end.x() - c.x());
        while (t1 <= t0)
            t1 += 2 * M_PI;
        const int n = qMax(8, int((t1 - t0) / (2 * M_PI) * 96));
        QPolygonF points;
        for (int i = 0; i <= n; ++i) {
            const double t = t0 + (t1 - t0) * i / n;
            points << QPointF(c.x() + a * std::cos(t), c.y() - b * std::sin(t));
        }
        usePen();
        if (rec->func == Arc) {
            painter->drawPolyline(points);
            return true;
        }
        if (rec->func == Pie)
            points << c;
        useBrush();
        painter->drawPolygon(points);
        return true;
    }

    bool pixel()
    {
        if (!need(4))
            return false;
        const QPointF p = map(s16(3), s16(2));
        if (painter) {
            flushClip();
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter->fillRect(QRectF(p, QSizeF(std::abs(scaleX()), std::abs(scaleY()))), colorRef(u32(0)));
        }
        return true;
    }

    bool textOut()
    {
        if (!need(1))
            return false;
        const qint64 count = u16(0), words = (count + 1) / 2;
        if (!need(3 + words))
            return false;
        text(QPointF(s16(2 + words), s16(1 + words)), bytes(1, count), {});
        return true;
    }

    // y, x, count, options, [rectangle], text, [a distance per byte].
    bool extTextOut()
    {
        if (!need(4))
            return false;
        const QPointF at(s16(1), s16(0));
        const qint64 count = u16(2), options = u16(3);
        qint64 word = 4;
        std::optional<QRectF> opaque;
        if (options & 0x0006) { // opaque or clipped: a rectangle follows
            if (!need(8))
                return false;
            if (options & 0x0002)
                opaque = mapRect(s16(4), s16(5), s16(6), s16(7));
            word = 8;
        }
        const qint64 textWords = (count + 1) / 2;
        if (!need(word + textWords))
            return false;
        QList<int> dx;
        if (rec->size >= (word + textWords + count) * 2) {
            dx.reserve(count);
            for (qint64 i = 0; i < count; ++i)
                dx << s16(word + textWords + i);
        }
        if (painter && opaque) {
            flushClip();
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter->fillRect(*opaque, dc.bkColor);
        }
        text(at, bytes(word, count), dx);
        return true;
    }

    // Text in the font's character set; `dx`, when given, holds the distance
    // (logical units) from each byte's character to the next.
    void text(QPointF at, QByteArrayView bytes, const QList<int> &dx)
    {
        if (dc.textAlign & 1) // update current position
            at = dc.position;
        const QPointF p = map(at.x(), at.y());
        if (!painter || bytes.isEmpty())
            return;
        QList<int> unitBytes;
        const QString s = decodeCharset(bytes, dc.font.charset, dx.isEmpty() ? nullptr : &unitBytes);
        if (s.isEmpty())
            return;
        QFont font(dc.font.face.isEmpty() ? QStringLiteral("Arial") : dc.font.face);
        font.setPixelSize(100);
        font.setBold(dc.font.weight >= 600);
        font.setItalic(dc.font.italic);
        font.setUnderline(dc.font.underline);
        font.setStrikeOut(dc.font.strikeout);
        const QFontMetricsF fm(font);
        // A negative height is the characters' height, a positive one the
        // cell's (characters and internal leading).
        const double wanted = std::abs((dc.font.height ? dc.font.height : 12) * scaleY());
        const double scale = dc.font.height > 0 ? wanted / fm.height() : wanted / 100;
        // Where each character starts (font units), and the whole width:
        // from the spacing array when there is one, else the font's own.
        QList<double> starts;
        double w = 0;
        if (!dx.isEmpty()) {
            const double unit = std::abs(scaleX()) / scale;
            qsizetype byte = 0;
            starts.reserve(s.size());
            for (int n : unitBytes) {
                starts << w;
                for (int k = 0; k < n && byte < dx.size(); ++k)
                    w += dx[byte++] * unit;
            }
        } else {
            w = fm.horizontalAdvance(s);
        }
        double x = 0, y = fm.ascent();
        if ((dc.textAlign & 6) == 6)
            x = -w / 2;
        else if (dc.textAlign & 2)
            x = -w;
        if ((dc.textAlign & 24) == 24)
            y = 0;
        else if (dc.textAlign & 8)
            y = -fm.descent();
        flushClip();
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->translate(p);
        painter->rotate(-dc.font.escapement / 10.0);
        painter->scale(scale, scale);
        painter->setFont(font);
        if (dc.bkMode == 2)
            painter->fillRect(QRectF(x, y - fm.ascent(), w, fm.height()), dc.bkColor);
        painter->setPen(dc.textColor);
        if (starts.isEmpty()) {
            painter->drawText(QPointF(x, y), s);
        } else {
            // Each character at its place; a character's further units (a
            // surrogate pair's second half) go with it.
            for (qsizetype i = 0; i < s.size();) {
                qsizetype n = 1;
                while (i + n < s.size() && unitBytes[i + n] == 0)
                    ++n;
                painter->drawText(QPointF(x + starts[i], y), s.mid(i, n));
                i += n;
            }
        }
        painter->restore();
        if (dc.textAlign & 1)
            dc.position.rx() += w * scale / scaleX();
    }

    bool patBlt()
    {
        if (!need(6))
            return false;
        const RasterOp op = RasterOp::fromTernary(u32(0));
        const QRectF r = QRectF(map(s16(5), s16(4)), map(s16(5) + s16(3), s16(4) + s16(2))).normalized();
        if (painter)
            fill(op, r);
        return true;
    }

    // Raster operations without a source bitmap: the brush (nothing for a
    // hollow one), the destination, black or white.
    void fill(RasterOp op, const QRectF &r)
    {
        if (op.usesSource() || (op.usesPattern() && dc.brush.style == 1))
            return;
        flushClip();
        const QBrush pattern = brush(dc.brush.color);
        if (rasterOps) {
            painter->setCompositionMode(*op.composition());
            painter->fillRect(r, op.usesPattern() ? pattern : QBrush(Qt::black));
        } else if (op.index == 0xF0) { // the brush as it is, hatches included
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter->fillRect(r, pattern);
        } else if (const auto c = op.overPaper(dc.brush.color.rgb(), 0)) {
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter->fillRect(r, QColor(*c));
        }
    }

    bool bitmap()
    {
        // Parameter words by record kind: raster operation, [colour usage],
        // source size and origin, destination size and origin, bitmap.
        const qint64 words = rec->size / 2;
        const bool stretch = rec->func != DibBitBlt;
        const qint64 withoutBitmap = stretch ? 11 : 9;
        if (rec->func != StretchDib && words == withoutBitmap) {
            if (!need(withoutBitmap))
                return false;
            const qint64 o = stretch ? 7 : 5; // destination height, width, y, x
            const QRectF r =
                QRectF(map(s16(o + 3), s16(o + 2)), map(s16(o + 3) + s16(o + 1), s16(o + 2) + s16(o))).normalized();
            if (painter)
                fill(RasterOp::fromTernary(u32(0)), r);
            return true;
        }
        const bool usage = rec->func == StretchDib;
        const qint64 o = usage ? 3 : 2; // first word after the raster operation (and colour usage)
        const qint64 fixed = stretch ? o + 8 : o + 6;
        if (!need(fixed))
            return false;
        const RasterOp op = RasterOp::fromTernary(u32(0));
        qint64 srcH, srcW, ySrc, xSrc, dstH, dstW, yDst, xDst;
        if (stretch) {
            srcH = s16(o), srcW = s16(o + 1), ySrc = s16(o + 2), xSrc = s16(o + 3);
            dstH = s16(o + 4), dstW = s16(o + 5), yDst = s16(o + 6), xDst = s16(o + 7);
        } else {
            ySrc = s16(o), xSrc = s16(o + 1), dstH = srcH = s16(o + 2), dstW = srcW = s16(o + 3);
            yDst = s16(o + 4), xDst = s16(o + 5);
        }
        const QByteArrayView dib = bytes(fixed, rec->size - fixed * 2);
        QImage image;
        QString why;
        const DibStatus status = decodeDib(dib, usage && u16(2) == 1, painter ? &image : nullptr, &why);
        if (status == DibStatus::Malformed)
            return fail(QStringLiteral("bitmap record at byte %1: %2").arg(rec->at - 6).arg(why));
        const QPointF a = map(xDst, yDst), b = map(xDst + dstW, yDst + dstH);
        if (!painter || status != DibStatus::Ok)
            return true;
        if (!op.usesSource()) {
            fill(op, QRectF(a, b).normalized());
            return true;
        }
        // Source rows count from the bottom of a bottom-up bitmap.
        const QRect source(int(xSrc), int(image.height() - ySrc - std::abs(srcH)), int(std::abs(srcW)),
                           int(std::abs(srcH)));
        blit(image, source, a, b, op);
        return true;
    }

    // What the painter shows, in its own units; nothing when every place may
    // be seen (a recording device).
    std::optional<QRectF> visibleArea() const
    {
        const QPaintDevice *device = painter->device();
        if (!device || device->devType() == QInternal::Picture || device->width() <= 0 || device->height() <= 0)
            return std::nullopt;
        bool invertible = false;
        const QTransform toPainter = painter->combinedTransform().inverted(&invertible);
        if (!invertible)
            return QRectF();
        QRectF area = toPainter.mapRect(QRectF(0, 0, device->width(), device->height()));
        if (painter->hasClipping())
            area &= painter->clipBoundingRect();
        return area;
    }

    // Draws `source` (bitmap pixels, possibly reaching outside it) stretched
    // from corner `a` to corner `b` (painter units; mirrored when `b` lies
    // left of or above `a`). Only the pixels that both exist and are seen are
    // copied, so the cost is bounded by the bitmap and the target whatever
    // the rectangles say.
    void blit(const QImage &image, const QRect &source, QPointF a, QPointF b, RasterOp op)
    {
        flushClip();
        const QRectF dst = QRectF(a, b).normalized();
        const bool flipX = b.x() < a.x(), flipY = b.y() < a.y();
        QRect part = source & image.rect();
        if (part.isEmpty() || dst.isEmpty())
            return;
        // Where source pixels `s` land.
        const auto destinationOf = [&](const QRect &s) {
            const double x0 = double(s.left() - source.left()) / source.width();
            const double x1 = double(s.right() + 1 - source.left()) / source.width();
            const double y0 = double(s.top() - source.top()) / source.height();
            const double y1 = double(s.bottom() + 1 - source.top()) / source.height();
            const double l = flipX ? 1 - x1 : x0, r = flipX ? 1 - x0 : x1;
            const double t = flipY ? 1 - y1 : y0, btm = flipY ? 1 - y0 : y1;
            return QRectF(QPointF(dst.left() + l * dst.width(), dst.top() + t * dst.height()),
                          QPointF(dst.left() + r * dst.width(), dst.top() + btm * dst.height()));
        };
        QRectF shown = destinationOf(part);
        if (const std::optional<QRectF> visible = visibleArea()) {
            const QRectF seen = shown & *visible;
            if (seen.isEmpty())
                return;
            // The source pixels behind what is seen, whole pixels outward.
            double l = (seen.left() - shown.left()) / shown.width(), r = (seen.right() - shown.left()) / shown.width();
            double t = (seen.top() - shown.top()) / shown.height(),
                   btm = (seen.bottom() - shown.top()) / shown.height();
            if (flipX)
                std::tie(l, r) = std::pair(1 - r, 1 - l);
            if (flipY)
                std::tie(t, btm) = std::pair(1 - btm, 1 - t);
            const int left = part.left() + int(std::floor(l * part.width()));
            const int right = part.left() + int(std::ceil(r * part.width())) - 1;
            const int top = part.top() + int(std::floor(t * part.height()));
            const int bottom = part.top() + int(std::ceil(btm * part.height())) - 1;
            part &= QRect(QPoint(left, top), QPoint(right, bottom));
            if (part.isEmpty())
                return;
            shown = destinationOf(part);
        }
        QImage piece = part == image.rect() ? image : image.copy(part);
        if (flipX || flipY)
            piece = piece.mirrored(flipX, flipY);
        const std::optional<QPainter::CompositionMode> mode = op.composition();
        if (rasterOps && mode) {
            painter->setCompositionMode(*mode);
        } else {
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (op.index != 0xCC)
                piece = op.overPaper(dc.brush.color.rgb(), piece);
        }
        painter->drawImage(shown, piece);
    }
};

} // namespace

WmfPlayer::WmfPlayer() : d(std::make_unique<Impl>()) {}
WmfPlayer::~WmfPlayer() = default;

bool WmfPlayer::looksLikeMetafile(const QByteArray &data)
{
    if (data.size() >= 4 && qFromLittleEndian<quint32>(data.constData()) == PlaceableKey)
        return true;
    if (data.size() < 18)
        return false;
    const quint16 type = qFromLittleEndian<quint16>(data.constData());
    const quint16 headerWords = qFromLittleEndian<quint16>(data.constData() + 2);
    return (type == 1 || type == 2) && headerWords == 9;
}

bool WmfPlayer::load(const QByteArray &data)
{
    *d = Impl{};
    d->data = data;
    auto refuse = [this](const QString &why) {
        d->error = why;
        d->records.clear();
        return false;
    };
    const char *p = data.constData();
    qsizetype at = 0;
    if (data.size() >= 4 && qFromLittleEndian<quint32>(p) == PlaceableKey) {
        if (data.size() < 22)
            return refuse(QStringLiteral("placeable header truncated"));
        const auto s = [&](int off) { return qFromLittleEndian<qint16>(p + off); };
        d->placeable = true;
        d->box = QRectF(QPointF(s(6), s(8)), QPointF(s(10), s(12)));
        d->inch = qFromLittleEndian<quint16>(p + 14);
        if (d->inch == 0)
            return refuse(QStringLiteral("placeable header gives 0 units per inch"));
        at = 22;
    }
    if (data.size() - at < 18)
        return refuse(QStringLiteral("metafile header truncated"));
    const quint16 type = qFromLittleEndian<quint16>(p + at);
    const quint16 headerWords = qFromLittleEndian<quint16>(p + at + 2);
    if ((type != 1 && type != 2) || headerWords != 9)
        return refuse(QStringLiteral("not a metafile header"));
    d->objectSlots = qFromLittleEndian<quint16>(p + at + 10);
    at += 18;

    while (at < data.size()) {
        if (data.size() - at < 6)
            return refuse(QStringLiteral("record at byte %1 truncated").arg(at));
        const quint32 words = qFromLittleEndian<quint32>(p + at);
        const quint16 func = qFromLittleEndian<quint16>(p + at + 4);
        if (words < 3)
            return refuse(QStringLiteral("record at byte %1 has size %2").arg(at).arg(words));
        if (qint64(words) * 2 > data.size() - at)
            return refuse(QStringLiteral("record at byte %1 runs past the end of the data").arg(at));
        if (func == EndOfFile)
            break;
        d->records.push_back({func, at + 6, qsizetype(words) * 2 - 6});
        at += qsizetype(words) * 2;
    }

    Interpreter check(*d, nullptr, {});
    if (!check.run())
        return refuse(check.error);
    if (d->placeable && d->box.width() != 0 && d->box.height() != 0)
        d->frame = d->box;
    else if (check.firstWindow)
        d->frame = *check.firstWindow;
    else if (check.extent.isValid())
        d->frame = check.extent;
    else
        d->frame = QRectF(0, 0, 1, 1);
    d->loaded = true;
    return true;
}

QString WmfPlayer::error() const
{
    return d->error;
}

bool WmfPlayer::isPlaceable() const
{
    return d->placeable;
}

QRectF WmfPlayer::logicalFrame() const
{
    return d->frame;
}

QSizeF WmfPlayer::naturalSize() const
{
    if (!d->loaded)
        return {};
    if (d->placeable)
        return QSizeF(std::abs(d->box.width()), std::abs(d->box.height())) * 1440.0 / d->inch;
    return QSizeF(std::abs(d->frame.width()), std::abs(d->frame.height())) * 15.0;
}

void WmfPlayer::play(QPainter &painter, const QRectF &target) const
{
    if (!d->loaded)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    Interpreter run(*d, &painter, target);
    run.run();
    painter.restore();
}

} // namespace platform
