// Windows raster operations (the ternary ones of bitmap records and the
// binary ones of SetROP2) as QPainter can draw them. Used by the metafile
// player.
//
// A raster operation is held as the 8-bit index of a ternary operation: bit
// 4p + 2s + d is the result for pattern bit p, source bit s and destination
// bit d, applied to every bit of the three colours. Where the result depends
// on only one drawn operand (the source, or the pattern) and the destination,
// it is one of QPainter's sixteen raster composition modes; engines without
// those modes (PDF, printers) get the approximation `overPaper`: a pixel the
// operation leaves unchanged is transparent, one whose result does not depend
// on the destination is that result, any other is its result over white
// paper. That approximation is exact for what metafiles use raster
// operations for: transparent images (a mask ORed, then the image ANDed) and
// plain copies.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <optional>

namespace platform {

struct RasterOp {
    quint8 index = 0xCC; // ternary operation index; 0xCC copies the source

    // From the 32-bit code of a bitmap record (its index is bits 16 to 23).
    static RasterOp fromTernary(quint32 code) { return {quint8((code >> 16) & 0xFF)}; }
    // From a SetROP2 code (1 to 16; anything else copies the pen); the pen
    // and brush are the pattern.
    static RasterOp fromBinary(int rop2);

    bool usesSource() const { return ((index >> 2) & 0x33) != (index & 0x33); }
    bool usesPattern() const { return (index >> 4) != (index & 0x0F); }
    bool usesDestination() const { return ((index >> 1) & 0x55) != (index & 0x55); }

    // The result for one 8-bit channel of each operand, bit by bit.
    quint8 apply(quint8 p, quint8 s, quint8 d) const;
    // Whole colours (alpha ignored, result opaque).
    QRgb apply(QRgb p, QRgb s, QRgb d) const;

    // QPainter's mode drawing the operand that matters (the source when the
    // pattern does not matter, else the pattern when the source does not)
    // with this operation; nothing when both matter.
    std::optional<QPainter::CompositionMode> composition() const;

    // The approximation for engines without raster modes: a colour (pattern
    // `p`, source `s`) drawn over white paper, or nothing where the
    // destination stays as it is.
    std::optional<QRgb> overPaper(QRgb p, QRgb s) const;
    // `source` (any format) with each pixel replaced by `overPaper`, as an
    // image with alpha.
    QImage overPaper(QRgb p, const QImage &source) const;
};

// True when `painter`'s engine draws QPainter's raster composition modes
// (raster and OpenGL engines; not PDF, printers or recorded pictures).
bool drawsRasterOps(const QPainter &painter);

} // namespace platform
