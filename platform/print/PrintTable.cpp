// Table format parsing and the placing of text lines in a box.
#include "platform/print/PrintTable.h"

namespace platform {
namespace {

// Cuts the text at each "|" and reads an entry in two steps: leading codes set fields of the
// column, then whatever follows them is taken as the width.
QList<TableColumn> parseFormat(const QString &format)
{
    QString text = format.trimmed();
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    QList<TableColumn> columns;
    // Splitting an empty text would yield one empty entry, hence a column of width 0, instead of
    // no columns.
    if (text.isEmpty())
        return columns;
    // Empty entries are kept so that later columns keep their position: "<100||>200" gives three
    // columns, the middle one of width 0.
    for (const QString &entry : text.split(QLatin1Char('|'))) {
        TableColumn c;
        qsizetype i = 0;
        // Codes may come in any order, and the last of several alignments wins. The first other
        // character, even a space, ends them.
        for (; i < entry.size(); ++i) {
            const QChar code = entry[i];
            if (code == QLatin1Char('<'))
                c.align = AlignLeft;
            else if (code == QLatin1Char('>'))
                c.align = AlignRight;
            else if (code == QLatin1Char('^'))
                c.align = AlignCentre;
            else if (code == QLatin1Char('='))
                c.align = AlignJustify;
            else if (code == QLatin1Char('+'))
                c.valign = AlignMiddle;
            else if (code == QLatin1Char('_'))
                c.valign = AlignBottom;
            else if (code == QLatin1Char('!'))
                c.rule = true;
            else if (code == QLatin1Char('~'))
                c.noWrap = true;
            else
                break;
        }
        bool ok = false;
        const double width = entry.mid(i).trimmed().toDouble(&ok);
        c.width = ok && width > 0 ? width : 0;
        columns << c;
    }
    return columns;
}

} // namespace

QList<TableColumn> parseTableFormat(const QString &format)
{
    // A table's rows repeat the format text of its first row: each text is
    // parsed once.
    thread_local QHash<QString, QList<TableColumn>> parsed;
    const auto it = parsed.constFind(format);
    if (it != parsed.cend())
        return *it;
    // Callers hold their own copy of the list, so emptying the cache does not disturb them.
    if (parsed.size() >= 1024)
        parsed.clear();
    return *parsed.insert(format, parseFormat(format));
}

QList<DrawOp> placeLines(const QStringList &lines, double x, double y, double width, double lineHeight, int align,
                         const FontSpec &font, qint32 color, bool justifyLast)
{
    const QFontMetricsF &fm = fontMetrics(font);
    QList<DrawOp> ops;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Counted from the index, so an empty line draws nothing but still takes up its height.
        const double top = y + i * lineHeight;
        if (line.isEmpty())
            continue;
        // A left-aligned line needs no measuring (most lines of a dossier).
        if (align == AlignLeft) {
            ops << TextOp{QPointF(x, top), line, font, color, QRectF()};
            continue;
        }
        const double w = textAdvance(font, line);
        const QStringList words =
            align == AlignJustify ? line.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
        // Two words at least, or the gap below would divide by zero. Lines failing these tests are
        // placed at the left edge.
        if (align == AlignJustify && (justifyLast || i + 1 < lines.size()) && words.size() > 1 && w < width) {
            double used = 0;
            for (const QString &word : words)
                used += fm.horizontalAdvance(word);
            // Words of 600, 900 and 700 in a width of 3000 leave gaps of 400: they start at 0,
            // 1000 and 2300 from x, and the last ends at 3000.
            const double gap = (width - used) / (words.size() - 1);
            double wx = x;
            for (const QString &word : words) {
                ops << TextOp{QPointF(wx, top), word, font, color, QRectF()};
                wx += fm.horizontalAdvance(word) + gap;
            }
            continue;
        }
        // A line wider than the box starts left of x when right-aligned or centred: 1200 in 1000
        // starts 200 or 100 before it.
        double lx = x;
        if (align == AlignRight)
            lx = x + width - w;
        else if (align == AlignCentre)
            lx = x + (width - w) / 2;
        ops << TextOp{QPointF(lx, top), line, font, color, QRectF()};
    }
    return ops;
}

} // namespace platform
