// Raster operations for the metafile player; see RasterOps.h.
#include "platform/print/RasterOps.h"

#include <QPaintEngine>

namespace platform {

RasterOp RasterOp::fromBinary(int rop2)
{
    if (rop2 < 1 || rop2 > 16)
        rop2 = 13; // copy the pen
    // The binary table holds bit 2p + d; the ternary index repeats it for
    // both source bits.
    const int table = rop2 - 1;
    quint8 index = 0;
    for (int k = 0; k < 8; ++k) {
        const int p = k >> 2, d = k & 1;
        if ((table >> (2 * p + d)) & 1)
            index |= quint8(1 << k);
    }
    return {index};
}

quint8 RasterOp::apply(quint8 p, quint8 s, quint8 d) const
{
    quint8 out = 0;
    for (int k = 0; k < 8; ++k) {
        if (!((index >> k) & 1))
            continue;
        const quint8 pm = (k & 4) ? p : quint8(~p);
        const quint8 sm = (k & 2) ? s : quint8(~s);
        const quint8 dm = (k & 1) ? d : quint8(~d);
        out |= pm & sm & dm;
    }
    return out;
}

QRgb RasterOp::apply(QRgb p, QRgb s, QRgb d) const
{
    return qRgb(apply(quint8(qRed(p)), quint8(qRed(s)), quint8(qRed(d))),
                apply(quint8(qGreen(p)), quint8(qGreen(s)), quint8(qGreen(d))),
                apply(quint8(qBlue(p)), quint8(qBlue(s)), quint8(qBlue(d))));
}

std::optional<QPainter::CompositionMode> RasterOp::composition() const
{
    int table; // bit 2x + d for the drawn operand x
    if (!usesPattern())
        table = index & 0x0F;
    else if (!usesSource())
        table = (index & 0x03) | ((index >> 2) & 0x0C);
    else
        return std::nullopt;
    using M = QPainter::CompositionMode;
    static const M modes[16] = {
        M::RasterOp_ClearDestination,        M::RasterOp_NotSourceAndNotDestination,
        M::RasterOp_NotSourceAndDestination, M::RasterOp_NotSource,
        M::RasterOp_SourceAndNotDestination, M::RasterOp_NotDestination,
        M::RasterOp_SourceXorDestination,    M::RasterOp_NotSourceOrNotDestination,
        M::RasterOp_SourceAndDestination,    M::RasterOp_NotSourceXorDestination,
        M::CompositionMode_Destination,      M::RasterOp_NotSourceOrDestination,
        M::CompositionMode_SourceOver,       M::RasterOp_SourceOrNotDestination,
        M::RasterOp_SourceOrDestination,     M::RasterOp_SetDestination,
    };
    return modes[table];
}

std::optional<QRgb> RasterOp::overPaper(QRgb p, QRgb s) const
{
    const QRgb onBlack = apply(p, s, qRgb(0, 0, 0));
    const QRgb onWhite = apply(p, s, qRgb(255, 255, 255));
    if ((onBlack & 0xFFFFFF) == 0 && (onWhite & 0xFFFFFF) == 0xFFFFFF)
        return std::nullopt; // every bit stays as it is
    return onWhite;
}

QImage RasterOp::overPaper(QRgb p, const QImage &source) const
{
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    QRgb lastIn = 0, lastOut = 0;
    bool cached = false;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (!cached || line[x] != lastIn) {
                lastIn = line[x];
                lastOut = overPaper(p, lastIn).value_or(0); // transparent black
                cached = true;
            }
            line[x] = lastOut;
        }
    }
    return out;
}

bool drawsRasterOps(const QPainter &painter)
{
    // The PDF engine claims the feature but writes every mode as a plain
    // copy, and a recorded picture may be replayed on such an engine (a
    // print preview is): only engines that draw pixels are trusted with it.
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->hasFeature(QPaintEngine::RasterOpModes) &&
           (engine->type() == QPaintEngine::Raster || engine->type() == QPaintEngine::OpenGL2);
}

} // namespace platform
