// Conversions of the print style records to Qt, the renderer of drawing
// operations, and the two small text helpers that layout shares.
#include "platform/print/PrintTypes.h"

#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

QColor colorFromLong(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 longFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QFont qFont(const FontSpec &spec)
{
    QFont font(spec.name.trimmed().isEmpty() ? QStringLiteral("Arial") : spec.name.trimmed());
    font.setPixelSize(qMax(1, qRound(qBound(0.05, spec.size, 32000.0) * TwipsPerPoint)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikethru);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

struct FontEntry {
    FontSpec spec;
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    QHash<QString, double> advances;
    // Texts broken into lines, by width and text: a page's long cells and
    // paragraphs come back item after item.
    QHash<std::pair<double, QString>, QStringList> wrapped;
    // Texts shaped for painting, by text, for devices of one resolution: the
    // glyphs and their places from the baseline; no glyphs: drawn as text.
    QHash<QString, QGlyphRun> glyphRuns;
    int glyphDpi = 0;
    quint64 used = 0; // when the font was last asked for
};

// Layout asks for a handful of fonts over and over: a short list compared
// field by field answers without building a key each time. Drawings bring
// fonts of their own scale, item after item; when the list is full, the
// font used longest ago leaves it, so that the fonts of the tables keep the
// widths they have measured.
FontEntry &fontEntry(const FontSpec &spec)
{
    static std::vector<std::unique_ptr<FontEntry>> cache;
    static std::size_t last = 0;
    static quint64 clock = 0;
    const auto same = [&spec](const FontSpec &f) {
        return f.size == spec.size && f.bold == spec.bold && f.italic == spec.italic &&
               f.underline == spec.underline && f.strikethru == spec.strikethru && f.name == spec.name;
    };
    if (last < cache.size() && same(cache[last]->spec)) {
        cache[last]->used = ++clock;
        return *cache[last];
    }
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (same(cache[i]->spec)) {
            last = i;
            cache[i]->used = ++clock;
            return *cache[i];
        }
    }
    const QFont font = qFont(spec);
    auto entry =
        std::make_unique<FontEntry>(FontEntry{spec, font, std::make_unique<QFontMetricsF>(font), {}, {}, {}, 0, 0});
    entry->used = ++clock;
    if (cache.size() >= 64) {
        last = std::size_t(std::min_element(cache.begin(), cache.end(), [](const auto &a, const auto &b) {
                               return a->used < b->used;
                           }) -
                           cache.begin());
        cache[last] = std::move(entry);
    } else {
        cache.push_back(std::move(entry));
        last = cache.size() - 1;
    }
    return *cache[last];
}

} // namespace

const QFontMetricsF &fontMetrics(const FontSpec &spec)
{
    return *fontEntry(spec).metrics;
}

double textAdvance(const FontSpec &spec, const QString &text)
{
    FontEntry &entry = fontEntry(spec);
    const auto it = entry.advances.constFind(text);
    if (it != entry.advances.cend())
        return it.value();
    if (entry.advances.size() >= 8192)
        entry.advances.clear();
    const double advance = entry.metrics->horizontalAdvance(text);
    entry.advances.insert(text, advance);
    return advance;
}

Qt::PenStyle qPenStyle(int style)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    return style >= 0 && style <= 5 ? styles[style] : Qt::SolidLine;
}

QPen qPen(const PenSpec &spec)
{
    QPen pen(colorFromLong(spec.color));
    pen.setStyle(qPenStyle(spec.style));
    pen.setWidthF(qMax(1.0, spec.width));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QBrush qBrush(const BrushSpec &spec)
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                            Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    if (spec.style < 0 || spec.style > 7)
        return Qt::NoBrush;
    return QBrush(colorFromLong(spec.color), styles[spec.style]);
}

namespace {

void drawPicture(QPainter &painter, const PictureOp &op)
{
    QRectF target = op.rect.normalized();
    const QSizeF natural = op.picture.naturalSize();
    // Code 10: the picture keeps its proportions, centred in the rectangle.
    if (op.align == 10 && natural.width() > 0 && natural.height() > 0) {
        const QSizeF fitted = natural.scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    painter.save();
    op.picture.draw(painter, target);
    painter.restore();
}

// Texts shaped once for painting. A page repeats its captions, units and
// figures over and over, and drawing a text shapes it again each time;
// drawing its glyphs puts them where drawing the text would (Qt places both
// at the truncated sum of the origin and each glyph's offset). Only texts
// that shape as one run of one font on one line are kept: left-to-right
// scripts without control characters, neither underlined nor struck out
// (their lines are drawn with the text); the others are drawn as text.
bool shapesAsOneRun(const FontSpec &spec, const QString &text)
{
    if (spec.underline || spec.strikethru || text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x0590)
            return false;
    return true;
}

const QGlyphRun &glyphsOf(FontEntry &entry, const QString &text, QPaintDevice *device)
{
    const int dpi = device ? device->logicalDpiX() : 0;
    if (entry.glyphDpi != dpi || entry.glyphRuns.size() >= 8192) {
        entry.glyphRuns.clear();
        entry.glyphDpi = dpi;
    }
    const auto it = entry.glyphRuns.constFind(text);
    if (it != entry.glyphRuns.cend())
        return it.value();
    QGlyphRun glyphs;
    if (shapesAsOneRun(entry.spec, text)) {
        QTextLayout layout(text, entry.font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = line.isValid() && line.textLength() == text.size() ? layout.glyphRuns() : QList<QGlyphRun>();
        if (runs.size() == 1) {
            glyphs = runs.first();
            QList<QPointF> places = glyphs.positions();
            for (QPointF &p : places)
                p.ry() -= line.ascent();
            glyphs.setPositions(places);
        }
    }
    return *entry.glyphRuns.insert(text, glyphs);
}

// A text's origin split in two: the part on the grid of 1/64 of a unit on
// which Qt places glyphs (truncating), and the rest, below 1/64. Drawn at
// (0, ascent) in a system moved to its origin, a text's glyphs land at the
// origin plus their truncated offsets; drawn at the grid part plus (0,
// ascent) in a system moved by the rest only, they land on the same device
// positions, since truncation leaves a whole number of 1/64 units alone.
// That holds for origins not above or left of the page (truncation goes
// towards zero); others are not split.
struct GridOrigin {
    QPointF grid;
    QPointF rest;
};

std::optional<GridOrigin> splitOnGrid(const QPointF &origin)
{
    if (origin.x() < 0 || origin.y() < 0)
        return std::nullopt;
    const QPointF grid(std::floor(origin.x() * 64) / 64, std::floor(origin.y() * 64) / 64);
    return GridOrigin{grid, origin - grid};
}

} // namespace

QPointF onGlyphGrid(const QPointF &origin)
{
    return {std::round(origin.x() * 64) / 64, std::round(origin.y() * 64) / 64};
}

// Texts are most of a page's operations. One that is neither clipped nor
// turned is drawn straight on the painter's state: no save and restore
// around it (each restore makes a PDF engine write the graphics state
// again), the font set only when it changes, the pen only when the colour
// does, and the system moved only by the part of its origin below Qt's grid
// (above), which the texts of one row or column share. Every other
// operation is drawn in the caller's system and sets the pen and brush it
// draws with itself; a picture, and the caller after the last operation,
// get back the pen, font and system that the texts replaced, so that they
// see the state they would have seen had each text restored it.
void renderOps(QPainter &painter, const QList<DrawOp> &ops)
{
    QPen outerPen = painter.pen();
    const QFont outerFont = painter.font();
    const QTransform outerSystem = painter.worldTransform();
    FontSpec textFont;     // the font a lean text left on the painter,
    bool leanFont = false; // when there is one
    qint32 textColor = 0;
    bool textPen = false; // the painter's pen is a lean text's
    QPointF moved;        // how far lean texts moved the caller's system
    // Glyph runs and moved systems are drawn as texts are by the PDF engine
    // (the pages of the dossier, and of printers, which print through it);
    // other engines place them in their own ways.
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    const auto backToOuterSystem = [&] {
        if (moved.x() != 0 || moved.y() != 0)
            painter.setWorldTransform(outerSystem);
        moved = QPointF();
    };
    const auto leaveText = [&] {
        backToOuterSystem();
        if (textPen)
            painter.setPen(outerPen);
        if (leanFont)
            painter.setFont(outerFont);
        textPen = false;
        leanFont = false;
    };
    // The pen and the brush last set for a shape, as described, while the
    // painter still has them: the lines, rectangles and polygons of a page
    // come in runs of one pen, which is then made and compared once.
    PenSpec shapedPen;
    BrushSpec shapedBrush;
    bool penShaped = false, brushShaped = false;
    const auto shapePen = [&](const PenSpec &spec) {
        backToOuterSystem();
        if (!textPen && penShaped && shapedPen == spec)
            return;
        outerPen = qPen(spec);
        painter.setPen(outerPen);
        shapedPen = spec;
        penShaped = true;
        textPen = false;
    };
    const auto shapeBrush = [&](const BrushSpec &spec) {
        if (brushShaped && shapedBrush == spec)
            return;
        painter.setBrush(qBrush(spec));
        shapedBrush = spec;
        brushShaped = true;
    };
    for (const DrawOp &op : ops) {
        if (const auto *t = std::get_if<TextOp>(&op)) {
            FontEntry &entry = fontEntry(t->font);
            std::optional<GridOrigin> at =
                t->clip.isEmpty() && !t->font.angle ? splitOnGrid(t->origin) : std::nullopt;
            // Elsewhere than in a PDF, only texts on the grid are drawn straight,
            // as texts.
            if (at && !pdf && (at->rest.x() != 0 || at->rest.y() != 0))
                at.reset();
            if (at) {
                if (at->rest.x() != moved.x() || at->rest.y() != moved.y()) {
                    painter.setWorldTransform(QTransform::fromTranslate(at->rest.x(), at->rest.y()) * outerSystem);
                    moved = at->rest;
                }
                if (!leanFont || !(t->font == textFont)) {
                    painter.setFont(entry.font);
                    textFont = t->font;
                    leanFont = true;
                }
                const QPointF baseline = at->grid + QPointF(0, entry.metrics->ascent());
                const QGlyphRun *glyphs = pdf ? &glyphsOf(entry, t->text, painter.device()) : nullptr;
                if (glyphs && glyphs->isEmpty())
                    glyphs = nullptr; // drawn as text
                // Glyphs take only their colour from the pen: a solid pen of
                // that colour left by a line serves as it is, which spares
                // the PDF engine writing a pen before and after the text.
                const QPen &pen = painter.pen();
                const bool penServes = glyphs && pen.style() == Qt::SolidLine &&
                                       pen.brush().style() == Qt::SolidPattern &&
                                       pen.color() == colorFromLong(t->color);
                if (!penServes && (!textPen || textColor != t->color)) {
                    painter.setPen(colorFromLong(t->color));
                    textColor = t->color;
                    textPen = true;
                }
                if (glyphs)
                    painter.drawGlyphRun(baseline, *glyphs);
                else
                    painter.drawText(baseline, t->text);
                continue;
            }
            backToOuterSystem();
            painter.save(); // gives back the lean state, if any, as it found it
            if (!t->clip.isEmpty())
                painter.setClipRect(t->clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            painter.setFont(entry.font);
            painter.setPen(colorFromLong(t->color));
            painter.translate(t->origin);
            if (t->font.angle)
                painter.rotate(-t->font.angle / 10.0);
            painter.drawText(QPointF(0, entry.metrics->ascent()), t->text);
            painter.restore();
        } else if (const auto *l = std::get_if<LineOp>(&op)) {
            shapePen(l->pen);
            painter.drawLine(l->line);
        } else if (const auto *r = std::get_if<RectOp>(&op)) {
            shapePen(r->pen);
            shapeBrush(r->brush);
            painter.drawRect(r->rect);
        } else if (const auto *e = std::get_if<EllipseOp>(&op)) {
            shapePen(e->pen);
            if (!e->arc) {
                shapeBrush(e->brush);
                painter.drawEllipse(e->rect);
                continue;
            }
            double sweep = (e->end - e->start) * 180 / M_PI;
            while (sweep <= 0)
                sweep += 360;
            while (sweep > 360)
                sweep -= 360;
            QPainterPath path;
            path.arcMoveTo(e->rect, e->start * 180 / M_PI);
            path.arcTo(e->rect, e->start * 180 / M_PI, sweep);
            painter.setBrush(Qt::NoBrush);
            brushShaped = false;
            painter.drawPath(path);
        } else if (const auto *p = std::get_if<PolyOp>(&op)) {
            shapePen(p->pen);
            if (p->closed) {
                shapeBrush(p->brush);
                painter.drawPolygon(p->points);
            } else {
                painter.drawPolyline(p->points);
            }
        } else if (const auto *f = std::get_if<FillOp>(&op)) {
            backToOuterSystem();
            painter.fillRect(f->rect, colorFromLong(f->color));
        } else if (const auto *pic = std::get_if<PictureOp>(&op)) {
            leaveText();
            drawPicture(painter, *pic);
        }
    }
    leaveText();
}

std::optional<QPolygonF> parsePointList(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList parts = plain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() % 2)
        return std::nullopt;
    QPolygonF points;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        bool okX = false, okY = false;
        const double x = parts[i].toDouble(&okX), y = parts[i + 1].toDouble(&okY);
        if (!okX || !okY)
            return std::nullopt;
        points << QPointF(x, y);
    }
    return points;
}

namespace {

// Characters that join the digits of one number ("1,234.50", "1 234,50").
bool numberJoiner(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('\'') || c == QChar(0x00A0) ||
           c == QChar(0x202F);
}

// Where the piece of `word` that starts at `i` ends: a number (its sign,
// digits and the separators between its digits) is one piece, every other
// character a piece alone.
qsizetype pieceEnd(const QString &word, qsizetype i)
{
    const bool signedNumber = (word[i] == QLatin1Char('-') || word[i] == QLatin1Char('+')) && i + 1 < word.size() &&
                              word[i + 1].isDigit();
    qsizetype end = i + 1;
    if (signedNumber || word[i].isDigit()) {
        while (end < word.size() &&
               (word[end].isDigit() || (numberJoiner(word[end]) && end + 1 < word.size() && word[end + 1].isDigit())))
            ++end;
    }
    return end;
}

// A word as the pieces a line may end between: each number whole, every
// other character alone.
QStringList unbreakablePieces(const QString &word)
{
    QStringList pieces;
    for (qsizetype i = 0; i < word.size();) {
        const qsizetype end = pieceEnd(word, i);
        pieces << word.mid(i, end - i);
        i = end;
    }
    return pieces;
}

// A text broken into the lines that fit `width` (see wrapText).
QStringList wrapLines(const QString &text, const FontSpec &font, double width)
{
    QString plain = text;
    plain.replace(QLatin1Char('\t'), QStringLiteral("    "));
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A line is measured whole, as it will be drawn; but measuring every
    // candidate line afresh costs the square of its words. The width of the
    // line so far plus that of " word" (cached: words recur) is the line's
    // width but for the kerning of the pair at each junction, a small part of
    // the font's height. Only a candidate whose sum falls within that
    // uncertainty of the limit is measured whole, so every line breaks where
    // measuring each candidate whole would break it.
    const double parJonction = 0.25 * fontMetrics(font).height();
    QStringList lines;
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        if (width <= 0 || textAdvance(font, paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QString current;
        bool first = true;
        double estime = 0; // the line so far: measured whole, or a sum
        int jonctions = 0; // junctions summed since it was last measured whole
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            bool tient;
            double largeur;
            if (first) {
                largeur = textAdvance(font, word);
                tient = largeur <= width;
                jonctions = 0;
            } else {
                largeur = estime + textAdvance(font, QLatin1Char(' ') + word);
                const double doute = parJonction * (jonctions + 1);
                if (largeur + doute <= width || largeur - doute > width) {
                    tient = largeur <= width;
                    ++jonctions;
                } else {
                    largeur = textAdvance(font, current + QLatin1Char(' ') + word);
                    tient = largeur <= width;
                    jonctions = 0;
                }
            }
            if (tient) {
                current = first ? word : current + QLatin1Char(' ') + word;
                estime = largeur;
                first = false;
                continue;
            }
            if (!first)
                lines << current;
            current.clear();
            first = false;
            // A word wider than the line is cut where it stops fitting, but
            // not inside a number, unless the number alone is wider.
            const QFontMetricsF &fm = fontMetrics(font);
            for (const QString &piece : unbreakablePieces(word)) {
                if (!current.isEmpty() && fm.horizontalAdvance(current + piece) > width) {
                    lines << current;
                    current.clear();
                }
                if (piece.size() == 1 || fm.horizontalAdvance(piece) <= width) {
                    current += piece;
                    continue;
                }
                for (QChar c : piece) {
                    if (!current.isEmpty() && fm.horizontalAdvance(current + c) > width) {
                        lines << current;
                        current.clear();
                    }
                    current += c;
                }
            }
            estime = current.isEmpty() ? 0 : textAdvance(font, current);
            jonctions = 0;
        }
        lines << current;
    }
    return lines;
}

} // namespace

double widestNumber(const QString &text, const FontSpec &font)
{
    // Called for every cell: only the numbers are cut out and measured.
    double widest = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = pieceEnd(text, i);
        if (end - i > 1)
            widest = qMax(widest, textAdvance(font, text.mid(i, end - i)));
        i = end;
    }
    return widest;
}

QStringList wrapText(const QString &text, const FontSpec &font, double width)
{
    // Most texts are one line that fits: no copy, no split. Widths come from
    // the per-font cache (the same cell texts and word runs recur page
    // after page), and are the metrics' own figures for the whole run, so
    // lines break where they would if each were measured afresh.
    const auto special = [](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    if (std::none_of(text.cbegin(), text.cend(), special) && (width <= 0 || textAdvance(font, text) <= width))
        return {text};
    FontEntry &entry = fontEntry(font);
    const std::pair<double, QString> key(width, text);
    if (const auto it = entry.wrapped.constFind(key); it != entry.wrapped.cend())
        return it.value();
    if (entry.wrapped.size() >= 2048)
        entry.wrapped.clear();
    return *entry.wrapped.insert(key, wrapLines(text, font, width));
}

} // namespace platform
