// Demo item drawings and profile sections; see ItemDrawing.h. An item is drawn
// as the main application would: frame and sash contours (layer 3), glazing
// with rounded corners and a solid motif (layer 10), a door panel hatch, opening
// marks, overall and leaf dimensions (layers 1 and 2), hole numbers (7),
// glazing marks (21, texts holding the structure number), a section cut (6), a thermal line (22), a fabrication
// note (9) and the frame profiles placed below the elevation.
#include "tools/noxinstall/ItemDrawing.h"

#include "platform/Compression.h"
#include "tools/noxinstall/Records.h"

#include <QPointF>

namespace noxinstall {

namespace {

constexpr qint32 kBlack = 0x000000;
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kGlass = 0xF0E0C0; // OLE colour 0x00BBGGRR: light blue
constexpr qint32 kRed = 0x0000FF;
constexpr float kPen = 0.1f;

enum PrimaryType : qint16 {
    kLine = 1,
    kText = 11,
    kDimension = 21,
    kHatch = 22,
    kContour = 32,
    kSectionCut = 55,
};

// A fillet at the end of a segment, as offsets from the corner it replaces.
struct Fillet {
    QPointF start, end, centre;
};

class ItemBuilder
{
public:
    // A segment chain: primary at `origin`, one vector per segment, optional
    // fillet per segment (same length as `vectors` or empty) and motif.
    void chain(qint16 type, qint16 layer, QPointF origin, const QList<QPointF> &vectors, qint32 colour,
               const QString &motif = QString(), const QList<Fillet> &fillets = {})
    {
        const int id = primary(type, layer, origin);
        for (int k = 0; k < vectors.size(); ++k) {
            int filletId = 0;
            if (!fillets.isEmpty()) {
                filletId = ++m_fillets;
                const Fillet &f = fillets.at(k);
                conges.l(filletId).l(colour).f(f.start.x()).f(f.start.y()).f(f.end.x()).f(f.end.y());
                conges.f(f.centre.x()).f(f.centre.y()).reserved(4).f(kPen).i(0).reserved(2);
            }
            traits.l(id).l(filletId).l(colour).f(vectors.at(k).x()).f(vectors.at(k).y()).f(kPen).i(0);
        }
        if (!motif.isEmpty())
            motifs.l(id).reserved(4).t(motif, 32);
    }

    void text(qint16 layer, QPointF at, const QString &value, float height, qint16 alignment = 0)
    {
        textRecord(primary(kText, layer, at), value, height, alignment);
    }

    // A dimension: anchor O and point offsets from it; the text shows the
    // measured value.
    void dimension(qint16 kind, qint16 layer, QPointF anchor, const QList<QPointF> &offsets)
    {
        const int id = primary(kDimension, layer, anchor);
        textRecord(id, QString(), 3.0f, 0);
        cotes.l(id).reserved(4).l(id).l(kBlack).f(3.0f).f(2.0f).f(kPen).i(0).i(5).i(kind).i(1).i(0).i(0).i(0);
        for (const QPointF &p : offsets)
            pointsCotes.f(p.x()).f(p.y()).l(id);
    }

    // A hatch: lines between pairs of points (offsets from `origin`).
    void hatch(qint16 layer, QPointF origin, const QList<QPointF> &points)
    {
        const int id = primary(kHatch, layer, origin);
        hachures.l(id).l(id).l(kBlack).f(kPen).reserved(16).i(0);
        for (const QPointF &p : points)
            pointsHachures.f(p.x()).f(p.y()).l(id);
    }

    // A section cut: the cut line, then the mark's stroke, with its letter.
    void sectionCut(qint16 layer, QPointF from, QPointF line, QPointF mark, const QString &letter)
    {
        const int id = primary(kSectionCut, layer, from);
        traits.l(id).l(0).l(kRed).f(line.x()).f(line.y()).f(0.35f).i(0);
        traits.l(id).l(0).l(kRed).f(mark.x()).f(mark.y()).f(0.35f).i(0);
        textRecord(id, letter, 4.0f, 0);
    }

    void placement(int profileId, const QString &name, QPointF at, float rotation, qint16 layer)
    {
        dessins.reserved(8).l(profileId).f(at.x()).f(at.y()).f(rotation).f(1.0f).reserved(4).i(0).i(layer).t(name, 32);
    }

    Records primaires, traits, conges, textes, motifs, cotes, pointsCotes, hachures, pointsHachures, dessins;

private:
    int primary(qint16 type, qint16 layer, QPointF at)
    {
        const int id = ++m_primaries;
        primaires.l(id).l(id).f(at.x()).f(at.y()).i(type).i(layer);
        return id;
    }

    void textRecord(int id, const QString &value, float height, qint16 alignment)
    {
        textes.l(id).reserved(4).l(kBlack).f(height).f(0.0f).b(false).b(false).b(false).b(false).i(alignment);
        textes.t(QStringLiteral("Arial"), 32).t(value, 256);
    }

    int m_primaries = 0;
    int m_fillets = 0;
};

QList<QPointF> rectangle(double w, double h)
{
    return {{w, 0}, {0, h}, {-w, 0}, {0, -h}};
}

QByteArray stored(const Records &records)
{
    return platform::compressBlock(records.bytes());
}

} // namespace

StoredDrawing itemDrawing(const ItemShape &shape)
{
    ItemBuilder d;
    const double w = shape.width, h = shape.height;
    const double frame = 70, sash = 78, bead = 22, radius = 5;
    d.chain(kContour, 3, {0, 0}, rectangle(w, h), kWhite, QStringLiteral("1 Cadre"));
    const int leaves = qMax(shape.leaves, 1);
    const double bottom = shape.door ? 0 : frame;
    const double leafWidth = (w - 2 * frame) / leaves;
    for (int leaf = 0; leaf < leaves; ++leaf) {
        const double x = frame + leaf * leafWidth;
        const double inset = shape.leaves == 0 ? 0 : sash;
        if (shape.leaves > 0)
            d.chain(kContour, 3, {x, bottom}, rectangle(leafWidth, h - frame - bottom), kWhite, QStringLiteral("1"));
        // Glazing: rounded corners, the chain starting just after the
        // bottom-left corner so that the last fillet closes it.
        const double gx = x + inset - bead, gy = bottom + inset - bead;
        const double gw = leafWidth - 2 * (inset - bead), gh = h - frame - bottom - 2 * (inset - bead);
        const double r = radius;
        const double glassHeight = shape.door ? gh / 2 : gh;
        const double glassY = shape.door ? gy + gh / 2 : gy;
        d.chain(kContour, 10, {gx + r, glassY}, {{gw - r, 0}, {0, glassHeight}, {-gw, 0}, {0, -glassHeight}}, kGlass,
                QStringLiteral("1"),
                {{{-r, 0}, {0, r}, {-r, r}},
                 {{0, -r}, {-r, 0}, {-r, -r}},
                 {{r, 0}, {0, -r}, {r, -r}},
                 {{0, r}, {r, 0}, {r, r}}});
        if (shape.door)
            d.hatch(10, {gx, gy}, {{0, 0}, {gw / 2, gh / 2}, {gw / 2, 0}, {gw, gh / 2}, {0, gh / 4}, {gw / 4, gh / 2}});
        if (shape.leaves > 0) {
            // Opening mark: from the bottom and top corners of the opening
            // side to the middle of the hinge side.
            const bool hingeLeft = leaf % 2 == 0;
            const double hx = hingeLeft ? x : x + leafWidth, ox = hingeLeft ? x + leafWidth : x;
            const double top = h - frame, middle = (bottom + top) / 2;
            d.chain(kLine, 3, {ox, bottom}, {{hx - ox, middle - bottom}, {ox - hx, top - middle}}, kBlack);
        }
        d.text(7, {x + leafWidth / 2, bottom + 40}, QString::number(leaf + 1), 3.0f);
        // Glazing mark: the structure number, replaced by its mark value.
        d.text(21, {x + leafWidth / 2, glassY + glassHeight / 2}, QString::number(leaf + 2), 3.0f);
    }
    d.text(3, {0, h + 60}, QStringLiteral("%1 x %2").arg(shape.width).arg(shape.height), 5.0f);
    d.dimension(1, 1, {0, -120}, {{0, 120}, {w, 120}});
    d.dimension(2, 1, {-120, 0}, {{120, 0}, {120, h}});
    if (leaves > 1)
        d.dimension(1, 2, {0, -60}, {{frame, 60}, {frame + leafWidth, 60}});
    d.sectionCut(6, {-40, h / 2}, {w + 80, 0}, {0, -30}, QStringLiteral("A"));
    d.chain(kLine, 22, {frame / 2, frame / 2}, {{w - frame, 0}}, kRed);
    d.text(9, {w, h + 60}, QStringLiteral("Fab OK"), 2.5f);
    d.placement(101, QStringLiteral("DOR70"), {0, -400}, 0, 3);
    if (shape.leaves > 0)
        d.placement(102, QStringLiteral("OUV78"), {150, -400}, 0, 3);
    d.placement(103, QStringLiteral("PAR22"), {320, -400}, 90, 3);

    StoredDrawing out;
    out.columns = {QStringLiteral("BinDessins"),       QStringLiteral("BinPrimaires"),   QStringLiteral("BinConges"),
                   QStringLiteral("BinTraits"),        QStringLiteral("BinTextes"),      QStringLiteral("BinMotifs"),
                   QStringLiteral("BinCotes"),         QStringLiteral("BinPointsCotes"), QStringLiteral("BinHachures"),
                   QStringLiteral("BinPointsHachures")};
    out.values = {stored(d.dessins),  stored(d.primaires),     stored(d.conges), stored(d.traits),
                  stored(d.textes),   stored(d.motifs),        stored(d.cotes),  stored(d.pointsCotes),
                  stored(d.hachures), stored(d.pointsHachures)};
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
        Records primaire, accroche, trait, conge, texte, cote, pointCote, hachure, pointHachure, motif, vignette;
        // Primary 1: the section's contour, rounded at its second corner.
        primaire.f(0).f(0).i(kContour).reserved(2);
        for (int k = 0; k < shape.outline.size(); ++k) {
            const QPointF v = shape.outline.at(k);
            trait.l(kBlack).f(v.x()).f(v.y()).f(kPen).i(1).i(0).i(k == 1 ? 1 : 0);
        }
        conge.f(0).f(-3).f(-3).f(0).f(-3).f(-3).reserved(4).f(kPen).l(kBlack).i(0).reserved(2);
        motif.l(1).t(QString::fromLatin1(shape.motif), 32);
        // Primary 2: the profile's name.
        primaire.f(5).f(-8).i(kText).reserved(2);
        texte.l(2).l(kBlack).f(3).f(0).b(true).b(false).b(false).b(false).i(0).t(QStringLiteral("Arial"), 32);
        texte.t(QString::fromLatin1(shape.name), 256);
        // Primary 3: the section's width.
        const double width = shape.outline.first().x();
        primaire.f(0).f(-15).i(kDimension).reserved(2);
        cote.l(3).l(kBlack).reserved(4).f(2).f(1).f(kPen).i(0).i(5).i(1).i(1).i(0).i(0).i(0);
        pointCote.l(1).f(0).f(15).l(1).f(float(width)).f(15);
        // Primary 4: a hatch line across the section.
        primaire.f(2).f(2).i(kHatch).reserved(2);
        hachure.l(4).l(kBlack).f(kPen).f(10).f(10).reserved(8).i(0);
        pointHachure.l(1).f(10).f(2).l(1).f(18).f(10);
        accroche.f(0).f(0).reserved(2);
        vignette.i(1).i(0).i(0).i(30).i(0).i(1).i(30).i(0).i(30).i(30);
        sections.append(
            {shape.id,
             QString::fromLatin1(shape.name),
             {QStringLiteral("binPrimaire"), QStringLiteral("binPointAccroche"), QStringLiteral("binTrait"),
              QStringLiteral("binConge"), QStringLiteral("binTexte"), QStringLiteral("binCote"),
              QStringLiteral("binPointCote"), QStringLiteral("binHachure"), QStringLiteral("binPointHachure"),
              QStringLiteral("binMotif"), QStringLiteral("binDessinIma")},
             {stored(primaire), stored(accroche), stored(trait), stored(conge), stored(texte), stored(cote),
              stored(pointCote), stored(hachure), stored(pointHachure), stored(motif), stored(vignette)}});
    }
    return sections;
}

} // namespace noxinstall
