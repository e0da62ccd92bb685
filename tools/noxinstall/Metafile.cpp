// Windows metafile builder; see Metafile.h. Coordinates of the picture are
// y-up millimetres; the metafile's are y-down, so each y is flipped.
#include "tools/noxinstall/Metafile.h"

#include "tools/noxinstall/Records.h"

#include <QLine>

namespace noxinstall {

namespace {

enum : quint16 {
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetBkMode = 0x0102,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kSelectObject = 0x012D,
    kRectangle = 0x041B,
    kPolyline = 0x0325,
    kDeleteObject = 0x01F0,
    kEof = 0x0000,
};

// One record: size in 16-bit words, function, parameters.
void record(Records &out, quint16 function, const QList<qint16> &parameters, int *largest)
{
    const int words = 3 + int(parameters.size());
    *largest = qMax(*largest, words);
    out.l(words).u(function);
    for (qint16 value : parameters)
        out.i(value);
}

qint16 lo(quint32 value)
{
    return qint16(value & 0xFFFF);
}

qint16 hi(quint32 value)
{
    return qint16(value >> 16);
}

} // namespace

QByteArray buildMetafile(const MetafilePicture &picture)
{
    const int h = picture.height;
    auto flip = [h](int y) { return qint16(h - y); };
    Records body;
    int largest = 3;
    record(body, kSetWindowOrg, {0, 0}, &largest);
    record(body, kSetWindowExt, {qint16(picture.height), qint16(picture.width)}, &largest);
    record(body, kSetBkMode, {1}, &largest); // transparent
    const quint32 black = 0x000000, white = 0xFFFFFF, glass = 0xF0E0C0;
    record(body, kCreatePen, {0, 1, 0, lo(black), hi(black)}, &largest); // object 0
    record(body, kCreateBrush, {0, lo(white), hi(white), 0}, &largest);  // object 1
    record(body, kCreateBrush, {0, lo(glass), hi(glass), 0}, &largest);  // object 2
    record(body, kSelectObject, {0}, &largest);
    auto rectangles = [&](const QList<QRect> &list, qint16 brush) {
        record(body, kSelectObject, {brush}, &largest);
        for (const QRect &r : list)
            record(body, kRectangle, {flip(r.top()), qint16(r.right() + 1), flip(r.bottom() + 1), qint16(r.left())},
                   &largest);
    };
    rectangles(picture.frames, 1);
    rectangles(picture.panes, 2);
    for (const QLine &line : picture.lines)
        record(body, kPolyline, {2, qint16(line.x1()), flip(line.y1()), qint16(line.x2()), flip(line.y2())}, &largest);
    for (qint16 object : {0, 1, 2})
        record(body, kDeleteObject, {object}, &largest);
    record(body, kEof, {}, &largest);

    // Placeable header: key, handle, bounding box, units per inch (25: one
    // unit is about a millimetre), reserved, and the XOR of the ten words
    // before the checksum.
    Records placeable;
    placeable.l(qint32(0x9AC6CDD7)).i(0).i(0).i(0).i(qint16(picture.width)).i(qint16(picture.height)).i(25).l(0);
    quint16 checksum = 0;
    for (int k = 0; k < 10; ++k)
        checksum ^= quint16(uchar(placeable.bytes().at(2 * k)) | (uchar(placeable.bytes().at(2 * k + 1)) << 8));
    placeable.u(checksum);

    Records header;
    const int totalWords = 9 + body.size() / 2;
    header.u(1).u(9).u(0x0300).l(totalWords).u(3).l(largest).u(0);
    return placeable.bytes() + header.bytes() + body.bytes();
}

} // namespace noxinstall
