// Tables of the print document as plain data: the column format (parsed from
// the format text that callers build), the rows kept until the table is laid
// out, and the placing of text lines inside a box, which tables, paragraphs
// and text boxes share.
//
// Format text: one entry per column, separated by "|" and ended by ";": the
// codes of the column, then its width in twips. Codes: "<" left, ">" right,
// "^" centred, "=" justified; "+" vertically centred, "_" at the bottom (top
// otherwise); "!" a vertical rule on the column's right edge; "~" no word
// wrap in the body cells while the text fits the column (a text wider than
// its column wraps within its cell all the same, so that no cell draws over
// its neighbour; a header cell wraps, in a smaller size when one of its words
// is wider than the column). Example: "<3000|>1500|^!~800;".
#pragma once

#include "platform/print/PrintTypes.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace platform {

enum TextAlignment { AlignLeft = 0, AlignRight = 1, AlignCentre = 2, AlignJustify = 3 };
enum VerticalAlignment { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };

struct TableColumn {
    double width = 0;      // twips
    int align = AlignLeft; // TextAlignment
    int valign = AlignTop; // VerticalAlignment
    bool rule = false;     // "!"
    bool noWrap = false;   // "~"
    bool operator==(const TableColumn &) const = default;
};

// Columns of a format text; a width that is not a number counts as 0.
QList<TableColumn> parseTableFormat(const QString &format);

struct TableRow {
    QStringList cells;
    qint32 shade = ColorWhite;
    QHash<int, bool> bold; // explicit bold by 1-based column, set after the row was added
};

// A table as added: its columns, an optional header row and its body rows.
struct TableSegment {
    QList<TableColumn> columns;
    bool hasHeader = false;
    TableRow header;
    QList<TableRow> rows;
    // The rest of a table whose first rows were already laid out: its header
    // row returns only at the top of a new page.
    bool continued = false;
};

// Text operations for `lines` placed in a box of `width` twips whose left
// edge is `x`, the first line's top at `y`, one `lineHeight` apart. `align`
// is a TextAlignment; justified lines spread their words over the width,
// except the last one (unless `justifyLast`: a paragraph placed line by line).
QList<DrawOp> placeLines(const QStringList &lines, double x, double y, double width, double lineHeight, int align,
                         const FontSpec &font, qint32 color, bool justifyLast = false);

} // namespace platform
