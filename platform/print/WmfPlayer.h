// A bounded player of Windows metafiles (the company logo "Logo.WMF" and the
// pictures stored with items), drawing onto a QPainter.
//
// `load` reads the placeable and standard headers, walks every record and
// checks each against its own length and the buffer: a record shorter than
// its parameters, one that runs past the end of the data, a bitmap whose bits
// do not fit its record or more objects than the header declares make the
// whole file refused, with a reason; nothing is ever read outside the buffer.
// Record kinds that carry no drawing (palettes, escapes) and those of no use
// here are skipped by their length. Playing costs at most what the file's
// bytes and the target hold, whatever sizes the records announce.
//
// Drawn: pens (a styled pen wider than one unit solid, none thinner than a
// device pixel), brushes (solid, hollow, hatched), fonts, object selection
// and deletion, saved and restored states, window origin and extent, lines,
// polylines, polygons (also several at once), rectangles (also rounded),
// ellipses, arcs, pies and chords, single pixels, text (both text records,
// in the font's character set, with alignment, escapement, an opaque
// background and per-character spacing), clipping (intersected and excluded
// rectangles, selected regions), raster operations (of bitmap and pattern
// records, and SetROP2 for pens and brushes; see RasterOps.h), pattern fills,
// and device-independent bitmaps (1, 4, 8, 16, 24 and 32 bits, uncompressed
// or with bit fields; compressed ones are skipped).
//
// The metafile's window (or, for a placeable file without one, its bounding
// box; else the extent of what it draws) is stretched over the target
// rectangle given to `play`.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace platform {

class WmfPlayer
{
public:
    WmfPlayer();
    ~WmfPlayer();
    WmfPlayer(const WmfPlayer &) = delete;
    WmfPlayer &operator=(const WmfPlayer &) = delete;

    // True when the bytes begin like a metafile (placeable key or a standard
    // header), before any checking.
    static bool looksLikeMetafile(const QByteArray &data);

    // Reads and checks the whole metafile; false (with `error`) when malformed.
    bool load(const QByteArray &data);
    QString error() const;

    bool isPlaceable() const;
    // The logical rectangle that is stretched over the target.
    QRectF logicalFrame() const;
    // Size on paper, in twips.
    QSizeF naturalSize() const;

    // Draws the loaded metafile over `target` (painter units); nothing when
    // nothing was loaded.
    void play(QPainter &painter, const QRectF &target) const;

    struct Impl; // the loaded file, opaque

private:
    std::unique_ptr<Impl> d;
};

} // namespace platform
