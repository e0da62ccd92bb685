// Demo item drawings and profile sections; see ItemDrawing.h. An item is drawn
// as the main application would, through the suite's writer of stored
// drawings: frame and sash contours (layer 3), glazing with rounded corners
// and a solid motif (layer 10), a door panel hatch, handles, opening marks,
// overall and chained dimensions on their levels (layers 1 and 2) and, by
// the item's kind, the other dimension kinds where they mean something, hole
// numbers (7), glazing marks (21, texts holding the structure number), a
// round vent with its diameter where the shape has one, a section cut (6), a
// thermal line (22), a fabrication note (9) and the frame profiles placed
// enlarged below the elevation.
#include "tools/noxinstall/ItemDrawing.h"

#include "drawing/stored/ProfileSectionWriter.h"
#include "drawing/stored/StoredDrawingWriter.h"
#include "platform/os/Compression.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace noxinstall {

namespace {

using drawing::CongeDeclare;
using drawing::SegmentDeclare;

constexpr qint32 kBlack = 0x000000;
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kGlass = 0xF0E0C0; // OLE colour 0x00BBGGRR: light blue
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kGrey = 0x808080;
constexpr float kPen = 0.1f;

enum Layer : qint16 {
    kFrameDimensions = 1,
    kLeafDimensions = 2,
    kOutline = 3,
    kSectionCut = 6,
    kHoleNumbers = 7,
    kFabrication = 9,
    kFillings = 10,
    kGlazingMarks = 21,
    kThermal = 22,
};

// The dimensions a drawer puts inside an item, by its kind, so that each
// kind stands where it means something and none crowds another: a fixed
// frame gets its glazing's width, height and diagonal; a window of one leaf
// the handle's radius and height and the glazing's corner radius; a window
// of two leaves the glazing's corner angle, the first handle's radius and a
// note on the second glazing; a door a note on its glazing. Sizes are the
// item's millimetres; symbols and values are on paper.
struct Leaf {
    QRectF glass; // y upwards: top() is the glazing's lowest edge
    QPointF handle;
    bool hingeLeft = true;
};

void dimensionNotes(drawing::StoredDrawingWriter &d, const ItemShape &shape, const QList<Leaf> &leaves, double bottom,
                    double cornerRadius, double handleRadius)
{
    d.plume = {kBlack, kPen, 0};
    d.styleCote.tailleSymbole = 2;
    d.styleCote.positionTexte = 1;
    const Leaf &first = leaves.first();
    const QRectF glass = first.glass;
    if (shape.leaves == 0) {
        // Horizontal and vertical: the glazing's width near its top edge and
        // its height near its right edge; aligned: its diagonal.
        d.cote(1, kOutline, {glass.left(), glass.bottom() - 90}, {{0, 90}, {glass.width(), 90}});
        d.cote(2, kOutline, {glass.right() - 120, glass.top()}, {{120, 0}, {120, glass.height()}});
        d.cote(3, kOutline, glass.center(), {glass.topLeft() - glass.center(), glass.bottomRight() - glass.center()});
    } else if (shape.door) {
        d.cote(7, kOutline, glass.center(), {{glass.width() / 2 + 60, 60}, {glass.width() / 2 + 120, 60}},
               QStringLiteral("Vitrage 4/16/4"), 2.5f);
    } else if (shape.leaves == 1) {
        // The handle's radius with a leader into the glazing, the handle's
        // height above the leaf's bottom, and the radius of the glazing's
        // upper corner on the hinge side.
        const QPointF handle = first.handle;
        const double side = first.hingeLeft ? -1 : 1;
        d.cote(5, kOutline, handle, {{side * handleRadius, 0}, {side * 120, 120}, {side * 200, 120}});
        d.cote(9, kOutline, handle, {{0, bottom - handle.y()}});
        const QPointF centre(glass.left() + cornerRadius, glass.bottom() - cornerRadius);
        d.cote(6, kOutline, centre, {QPointF(-cornerRadius, cornerRadius) / std::sqrt(2.0)});
    } else {
        // The glazing's lower corner on the hinge side, the handle of the
        // first leaf with both symbols and its leader, a note on the second
        // leaf's glazing.
        d.cote(4, kOutline, glass.topLeft(), {{300, 0}, {0, 300}, {220, 0}, {0, 220}});
        const QPointF handle = first.handle;
        d.cote(8, kOutline, handle, {{0, -handleRadius}, {-120, -120}, {-200, -120}});
        const QRectF second = leaves.at(1).glass;
        d.cote(7, kOutline, second.center() + QPointF(0, second.height() / 4), {{40, 60}, {80, 60}},
               QStringLiteral("Vitrage 4/16/4"), 2.5f);
    }
    d.styleCote = {};
}

QByteArray stored(const QByteArray &plain)
{
    return platform::compressBlock(plain);
}

} // namespace

StoredDrawing itemDrawing(const ItemShape &shape)
{
    drawing::StoredDrawingWriter d;
    const double w = shape.width, h = shape.height;
    const double frame = 70, sash = 78, bead = 22, radius = 5, handleRadius = 12;
    d.plume = {kWhite, kPen, 0};
    d.rectangle(32, kOutline, QRectF(0, 0, w, h), 0, QStringLiteral("1 Cadre"));
    const int leaves = qMax(shape.leaves, 1);
    const double bottom = shape.door ? 0 : frame;
    const double leafWidth = (w - 2 * frame) / leaves;
    QList<double> leafEdges{0, frame};
    QList<Leaf> leafList;
    for (int leaf = 0; leaf < leaves; ++leaf) {
        const double x = frame + leaf * leafWidth;
        const double inset = shape.leaves == 0 ? 0 : sash;
        if (shape.leaves > 0) {
            d.plume = {kWhite, kPen, 0};
            d.rectangle(32, kOutline, QRectF(x, bottom, leafWidth, h - frame - bottom), 0, QStringLiteral("1"));
        }
        const double gx = x + inset - bead, gy = bottom + inset - bead;
        const double gw = leafWidth - 2 * (inset - bead), gh = h - frame - bottom - 2 * (inset - bead);
        const double glassHeight = shape.door ? gh / 2 : gh;
        const double glassY = shape.door ? gy + gh / 2 : gy;
        const QRectF glass(gx, glassY, gw, glassHeight);
        d.plume = {kGlass, kPen, 0};
        d.rectangle(32, kFillings, glass, float(radius), QStringLiteral("1"));
        if (shape.door) {
            d.plume = {kBlack, kPen, 0};
            d.hachure(kFillings, {gx, gy},
                      {{0, 0}, {gw / 2, gh / 2}, {gw / 2, 0}, {gw, gh / 2}, {0, gh / 4}, {gw / 4, gh / 2}});
        }
        const bool hingeLeft = leaf % 2 == 0;
        const double hx = hingeLeft ? x : x + leafWidth, ox = hingeLeft ? x + leafWidth : x;
        const double top = h - frame, middle = (bottom + top) / 2;
        const QPointF handle(ox + (hingeLeft ? -sash / 2 : sash / 2), middle);
        if (shape.leaves > 0) {
            // Opening mark (dashed): from the bottom and top corners of the
            // opening side to the middle of the hinge side; the handle.
            d.plume = {kBlack, kPen, 1};
            d.polyligne(1, kOutline, {{ox, bottom}, {hx, middle}, {ox, top}});
            d.plume = {kGrey, kPen, 0};
            d.cercle(kOutline, handle, float(handleRadius));
        }
        d.plume = {kBlack, kPen, 0};
        d.texte(kHoleNumbers, {x + leafWidth / 2, bottom + 150}, QString::number(leaf + 1), 3.0f, 0, 2);
        // Glazing mark: the structure number, replaced by its mark value.
        d.texte(kGlazingMarks, {x + leafWidth / 2, glassY + glassHeight / 2}, QString::number(leaf + 2), 3.0f, 0, 2);
        leafList.append({glass, handle, hingeLeft});
        leafEdges.append(x + leafWidth);
    }
    dimensionNotes(d, shape, leafList, bottom, radius, handleRadius);
    if (shape.vent > 0) {
        // A round vent in the upper part of the first glazing, dimensioned
        // by its diameter across its centre.
        const QRectF glass = leafList.first().glass;
        const double r = shape.vent / 2.0;
        const QPointF centre(glass.center().x(), glass.bottom() - r - 80);
        d.plume = {kGrey, kPen, 0};
        d.cercle(kFillings, centre, float(r));
        d.plume = {kBlack, kPen, 0};
        d.styleCote.tailleSymbole = 2;
        d.cote(9, kOutline, centre - QPointF(r, 0), {{2 * r, 0}});
        d.styleCote = {};
    }
    leafEdges.append(w);
    d.plume = {kBlack, kPen, 0};
    d.texte(kOutline, {0, h + 60}, QStringLiteral("%1 x %2").arg(shape.width).arg(shape.height), -50.0f);
    // Overall dimensions on levels of their own: the width below the chain
    // of members, the height on the first level at the left.
    d.cote(11, kFrameDimensions, {0, 0}, {{0, 1}, {w, 1}, {2, 0}, {0, 1}});
    d.cote(12, kFrameDimensions, {0, 0}, {{1, 0}, {1, h}, {1, 0}, {1, 1}});
    // Chained dimensions on level 1: the frame members and leaves at the
    // bottom, the sill, opening and head at the right.
    for (qsizetype k = 1; k < leafEdges.size(); ++k)
        d.cote(11, kLeafDimensions, {leafEdges.at(k - 1), 0},
               {{0, 1}, {leafEdges.at(k) - leafEdges.at(k - 1), 1}, {1, 0}, {0, 1}});
    const QList<double> rows{0, bottom, h - frame, h};
    for (qsizetype k = 1; k < rows.size(); ++k)
        if (rows.at(k) > rows.at(k - 1))
            d.cote(12, kLeafDimensions, {w, rows.at(k - 1)},
                   {{-1, 0}, {-1, rows.at(k) - rows.at(k - 1)}, {1, 0}, {-1, -1}});
    d.plume = {kRed, 0.35f, 0};
    // The cut passes above the middle, where the height's value stands.
    d.coupe(kSectionCut, {-40, h * 0.7}, {w + 80, 0}, {0, -30}, QStringLiteral("A"));
    d.polyligne(1, kThermal, {{frame / 2, frame / 2}, {w - frame / 2, frame / 2}});
    d.plume = {kBlack, kPen, 0};
    d.texte(kFabrication, {w, h + 60}, QStringLiteral("Fab OK"), 2.5f, 0, 1);
    // The sections of the frame, the sash and the bead, drawn enlarged below
    // the elevation as a detail (scale 2.5), the frame's also mirrored.
    const double below = -500 - 2.5 * 60;
    d.placement(101, QStringLiteral("DOR70"), {0, below}, 0, 2.5f, 0, kOutline);
    if (shape.leaves > 0)
        d.placement(102, QStringLiteral("OUV78"), {250, below}, 0, 2.5f, 0, kOutline);
    d.placement(103, QStringLiteral("PAR22"), {520, below}, 90, 2.5f, 0, kOutline);
    d.placement(101, QStringLiteral("DOR70"), {std::max(w, 780.0), below}, 0, 2.5f, 1, kOutline);

    StoredDrawing out;
    for (const char *column : {"BinDessins", "BinPrimaires", "BinConges", "BinTraits", "BinTextes", "BinMotifs",
                               "BinCotes", "BinPointsCotes", "BinHachures", "BinPointsHachures"}) {
        out.columns.append(QString::fromLatin1(column));
        out.values.append(stored(d.octets(QString::fromLatin1(column))));
    }
    return out;
}

QList<ProfileSection> profileSections()
{
    struct Shape {
        int id;
        const char *name;
        QList<QPointF> outline; // vectors from the origin, closing the contour
        const char *motif;
    };
    const QList<Shape> shapes = {
        {101, "DOR70", {{70, 0}, {0, 40}, {-20, 0}, {0, 20}, {-50, 0}, {0, -60}}, "5"},
        {102, "OUV78", {{78, 0}, {0, 55}, {-58, 0}, {0, 15}, {-20, 0}, {0, -70}}, "6"},
        {103, "PAR22", {{22, 0}, {0, 18}, {-22, 0}, {0, -18}}, "1"},
    };
    QList<ProfileSection> sections;
    for (const Shape &shape : shapes) {
        drawing::ProfileSectionWriter p;
        p.plume = {kBlack, kPen, 0};
        // Primary 1: the section's contour, rounded at its second corner.
        QList<SegmentDeclare> segments;
        for (qsizetype k = 0; k < shape.outline.size(); ++k) {
            SegmentDeclare s{shape.outline.at(k), std::nullopt};
            if (k == 1)
                s.conge = CongeDeclare{{0, -3}, {-3, 0}, {-3, -3}};
            segments.append(s);
        }
        p.contour(32, {0, 0}, segments, QString::fromLatin1(shape.motif));
        // The profile's name, its width and a hatch line across it. Placed
        // texts keep their height in the item's millimetres: a name readable
        // beside an item drawn at 1:25 is some 45 mm high; the width's line
        // ends on small dots.
        p.styleTexte.gras = true;
        p.texte({0, -45}, QString::fromLatin1(shape.name), 45);
        p.styleTexte.gras = false;
        const double width = shape.outline.first().x();
        p.styleCote.typeSymbole = 1;
        p.styleCote.tailleSymbole = 1;
        p.styleCote.positionTexte = 1;
        p.cote(1, {0, -10}, {{0, 10}, {width, 10}}, {}, 40);
        p.hachure({2, 2}, {10, 10}, {{10, 2}, {18, 10}});
        p.pointAccroche({0, 0});
        p.vignette(QLineF(0, 0, 30, 0));
        p.vignette(QLineF(30, 0, 30, 30));
        ProfileSection section{shape.id, QString::fromLatin1(shape.name), {}, {}};
        for (const QString &column : drawing::ProfileSectionWriter::colonnes()) {
            section.columns.append(column);
            section.values.append(stored(p.octets(column)));
        }
        sections.append(section);
    }
    return sections;
}

} // namespace noxinstall
