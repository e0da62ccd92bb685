// Windows metafile builder; see Metafile.h. Coordinates of the picture are
// y-up millimetres; the metafile's are y-down, so each y is flipped. The
// records are written by the suite's metafile writer
// (platform/print/MetafileWriter.h), the one that saves item drawings.
#include "tools/noxinstall/Metafile.h"

#include "platform/print/MetafileWriter.h"

namespace noxinstall {

QByteArray buildMetafile(const MetafilePicture &picture)
{
    const int h = picture.height;
    const platform::PenSpec pen{0x000000, 1, 0};
    const qint32 white = 0xFFFFFF, glass = 0xF0E0C0;
    QList<platform::DrawOp> ops;
    auto rectangles = [&](const QList<QRect> &list, qint32 colour) {
        for (const QRect &r : list)
            ops.append(platform::RectOp{QRectF(r.left(), h - r.bottom() - 1, r.width(), r.height()), pen,
                                        platform::BrushSpec{colour, 0}});
    };
    rectangles(picture.frames, white);
    rectangles(picture.panes, glass);
    for (const QLine &line : picture.lines)
        ops.append(platform::LineOp{QLineF(line.x1(), h - line.y1(), line.x2(), h - line.y2()), pen});
    // 25 units to the inch: one unit is about a millimetre.
    return platform::writeMetafile(ops, QRect(0, 0, picture.width, picture.height), 25);
}

} // namespace noxinstall
