// Windows metafile writer; see MetafileWriter.h.
#include "platform/print/MetafileWriter.h"

#include "platform/os/TextDecoding.h"
#include "platform/print/WmfRecords.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using namespace wmfrecord;

// Brush codes of the suite (PrintTypes.h) to a metafile's hatch index.
constexpr int HachuresWindows[] = {0, 1, 3, 2, 4, 5}; // styles 2 to 7

// Rounds to a whole unit and holds it to the 16-bit range, so 40000 becomes 32767 instead of
// wrapping to a negative coordinate.
qint16 mot(double v)
{
    // True for NaN alone, which clamping would let through to an undefined conversion.
    if (!(v == v))
        return 0;
    return qint16(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// One record: its size in words, its function and its parameter words.
class Enregistrements
{
public:
    // The size counts its own two words and the function word, so a record with one parameter is 4
    // words long. The largest size is kept along the way for the metafile header.
    void ajoute(quint16 fonction, const QList<qint16> &parametres)
    {
        const quint32 mots = 3 + quint32(parametres.size());
        plusGrand = std::max(plusGrand, mots);
        u32(mots);
        u16(fonction);
        for (qint16 p : parametres)
            u16(quint16(p));
    }
    // Appends without counting towards a record, which lets the two file headers be built with the
    // same class.
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        octets.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        octets.append(b, 4);
    }

    QByteArray octets;
    // Three words is the smallest record, one with no parameters such as the end of file.
    quint32 plusGrand = 3;
};

// Low word first, top byte dropped: 0x123456 gives 0x3456, then 0x12.
QList<qint16> couleur(qint32 c)
{
    const quint32 v = quint32(c) & 0xFFFFFF;
    return {qint16(v & 0xFFFF), qint16(v >> 16)};
}

// Pen, brush and font objects take the lowest free slots; every operation
// deletes its own, so at most three live at once.
constexpr int ObjetsMax = 3;

class Ecrivain
{
public:
    Enregistrements r;

    // An unknown style becomes 0, a solid line. The zero after the width is the unused half of a
    // point. Returns the slot to pass to choisit() and later to libere().
    int plume(const PenSpec &p)
    {
        const int style = p.style >= 0 && p.style <= 5 ? p.style : 0;
        r.ajoute(CreatePenIndirect, QList<qint16>{qint16(style), mot(p.width), 0} + couleur(p.color));
        return cree();
    }
    // Style 1 is hollow, 2 to 7 are hatched through the table and the rest are solid: style 4
    // takes entry 2, hatch 3.
    int brosse(const BrushSpec &b)
    {
        int style = 0, hachure = 0;
        if (b.style == 1) {
            style = 1; // hollow
        } else if (b.style >= 2 && b.style <= 7) {
            style = 2;
            hachure = HachuresWindows[b.style - 2];
        }
        r.ajoute(CreateBrushIndirect, QList<qint16>{qint16(style)} + couleur(b.color) + QList<qint16>{qint16(hachure)});
        return cree();
    }
    int police(const FontSpec &f)
    {
        // A negative height asks for the height of the characters rather than of their cell. The
        // angle is given twice, for the line of text and for its characters.
        QList<qint16> p{mot(-f.size * TwipsPerPoint), 0, qint16(f.angle), qint16(f.angle), qint16(f.bold ? 700 : 400)};
        // Italic and underline, strikeout and character set (ANSI),
        // output and clip precision, quality and pitch and family.
        p << qint16((f.italic ? 1 : 0) | (f.underline ? 1 : 0) << 8) << qint16(f.strikethru ? 1 : 0) << 0 << 0;
        // The face name has 32 bytes at most with its terminator, and fills whole words: a name of
        // 5 bytes takes 6, one of 6 bytes takes 8.
        QByteArray nom = encodeWindows1252(f.name).left(31);
        nom.append('\0');
        if (nom.size() % 2)
            nom.append('\0');
        for (qsizetype k = 0; k < nom.size(); k += 2)
            p << qint16(quint8(nom[k]) | quint8(nom[k + 1]) << 8);
        r.ajoute(CreateFontIndirect, p);
        return cree();
    }
    void choisit(int objet) { r.ajoute(SelectObject, {qint16(objet)}); }
    // Marks the slots free along with the delete records, so that the next cree() agrees with the
    // player's table.
    void libere(std::initializer_list<int> objets)
    {
        for (int o : objets) {
            r.ajoute(DeleteObject, {qint16(o)});
            libres[size_t(o)] = true;
        }
    }
    // The count goes first and is capped like the loop, so that it matches the points written and
    // fits a signed word.
    static QList<qint16> points(const QPolygonF &pts)
    {
        QList<qint16> p{qint16(std::min<qsizetype>(pts.size(), 16000))};
        for (qsizetype k = 0; k < pts.size() && k < 16000; ++k)
            p << mot(pts[k].x()) << mot(pts[k].y());
        return p;
    }
    // Metafile records hold their parameters in reverse order, hence bottom, right, top, left.
    static QList<qint16> boite(const QRectF &b)
    {
        return {mot(b.bottom()), mot(b.right()), mot(b.top()), mot(b.left())};
    }

    void ecrit(const DrawOp &op)
    {
        if (const auto *l = std::get_if<LineOp>(&op)) {
            const int p = plume(l->pen);
            choisit(p);
            r.ajoute(Polyline, points(QPolygonF({l->line.p1(), l->line.p2()})));
            libere({p});
        } else if (const auto *rect = std::get_if<RectOp>(&op)) {
            figure(rect->pen, rect->brush, Rectangle, boite(rect->rect));
        } else if (const auto *e = std::get_if<EllipseOp>(&op)) {
            if (!e->arc) {
                figure(e->pen, e->brush, Ellipse, boite(e->rect));
                return;
            }
            const QPointF c = e->rect.center();
            const double a = e->rect.width() / 2, b = e->rect.height() / 2;
            // Angles are in radians and turn counter-clockwise; y grows downwards, hence the
            // minus. In a box from 0 to 100, angle 0 gives (100, 50) and a quarter turn gives (50,
            // 0).
            const QPointF debut = c + QPointF(a * std::cos(e->start), -b * std::sin(e->start));
            const QPointF fin = c + QPointF(a * std::cos(e->end), -b * std::sin(e->end));
            const int p = plume(e->pen);
            choisit(p);
            // Reverse order again: the end point, the start point, then the box.
            r.ajoute(Arc, QList<qint16>{mot(fin.y()), mot(fin.x()), mot(debut.y()), mot(debut.x())} + boite(e->rect));
            libere({p});
        } else if (const auto *poly = std::get_if<PolyOp>(&op)) {
            if (poly->closed)
                figure(poly->pen, poly->brush, Polygon, points(poly->points));
            else
                figure(poly->pen, BrushSpec{ColorWhite, 1}, Polyline, points(poly->points));
        } else if (const auto *f = std::get_if<FillOp>(&op)) {
            // Pen style 5 draws no outline, so the rectangle is filled without a border.
            figure(PenSpec{f->color, 1, 5}, BrushSpec{f->color, 0}, Rectangle, boite(f->rect));
        } else if (const auto *t = std::get_if<TextOp>(&op)) {
            texte(*t);
        }
    }

private:
    // Mirrors the player's object table. A creation record carries no slot number, as the player
    // takes the lowest free slot, so cree() must be called once for each such record, in the same
    // order.
    std::array<bool, ObjetsMax> libres{true, true, true};

    int cree()
    {
        for (int k = 0; k < ObjetsMax; ++k) {
            if (libres[size_t(k)]) {
                libres[size_t(k)] = false;
                return k;
            }
        }
        Q_ASSERT(false); // every operation frees what it creates
        return 0;
    }

    void figure(const PenSpec &pen, const BrushSpec &brush, quint16 fonction, const QList<qint16> &parametres)
    {
        // The pen is created before the brush, which gives them slots 0 and 1 when all are free.
        const int p = plume(pen), b = brosse(brush);
        choisit(p);
        choisit(b);
        r.ajoute(fonction, parametres);
        libere({p, b});
    }

    // An empty text leaves before the font is created, so there is no slot to give back. The cut
    // at 8000 bytes keeps the length within its signed word.
    void texte(const TextOp &t)
    {
        const QByteArray octets = encodeWindows1252(t.text).left(8000);
        if (octets.isEmpty())
            return;
        const int f = police(t.font);
        choisit(f);
        r.ajoute(SetTextColor, couleur(t.color));
        // Options of 0 mean that no clipping rectangle follows the length.
        QList<qint16> p{mot(t.origin.y()), mot(t.origin.x()), qint16(octets.size()), 0};
        // An odd length is padded with a zero byte but keeps its true count: 3 characters are
        // written as count 3 and two words.
        for (qsizetype k = 0; k < octets.size(); k += 2)
            p << qint16(quint8(octets[k]) | (k + 1 < octets.size() ? quint8(octets[k + 1]) : 0) << 8);
        r.ajoute(ExtTextOut, p);
        libere({f});
    }
};

} // namespace

// The records are built first, because the header that precedes them needs their total size and
// the largest of them.
QByteArray writeMetafile(const QList<DrawOp> &ops, const QRect &frame, int unitsPerInch)
{
    Ecrivain e;
    // Vertical value before horizontal, here and in the extent.
    e.r.ajoute(SetWindowOrg, {mot(frame.top()), mot(frame.left())});
    e.r.ajoute(SetWindowExt, {mot(frame.height()), mot(frame.width())});
    e.r.ajoute(SetBkMode, {1});    // transparent
    e.r.ajoute(SetTextAlign, {0}); // top left, no update of the position
    for (const DrawOp &op : ops)
        e.ecrit(op);
    e.r.ajoute(EndOfFile, {});

    // Placeable header: key, handle, bounding box, units per inch, reserved,
    // and the XOR of its ten words before the checksum.
    Enregistrements tete;
    tete.u32(0x9AC6CDD7);
    // QRect's right() is left + width - 1, so 1 is added to reach the edge: a frame 100 wide from
    // 0 gives 99, then 100.
    for (qint16 v : {qint16(0), mot(frame.left()), mot(frame.top()), mot(frame.right() + 1), mot(frame.bottom() + 1),
                     qint16(std::clamp(unitsPerInch, 1, 32767))})
        tete.u16(quint16(v));
    tete.u32(0);
    quint16 somme = 0;
    for (int k = 0; k < 10; ++k)
        somme ^= qFromLittleEndian<quint16>(tete.octets.constData() + 2 * k);
    tete.u16(somme);

    // Metafile header: type (memory), header words, version, size in words,
    // objects, largest record, no parameters.
    Enregistrements entete;
    entete.u16(1);
    entete.u16(9);
    entete.u16(0x0300);
    // Counts this header's 9 words and the records, not the placeable header. Without operations
    // the records take 5 + 5 + 4 + 4 + 3 = 21 words, so 30 is written.
    entete.u32(9 + quint32(e.r.octets.size() / 2));
    entete.u16(ObjetsMax);
    entete.u32(e.r.plusGrand);
    entete.u16(0);
    return tete.octets + entete.octets + e.r.octets;
}

} // namespace platform
