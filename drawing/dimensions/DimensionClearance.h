// What a dimension value must stay clear of on the page, and the gaps cut for
// values in the lines of dimensions.
//
// A value's box may rest on a line along one of its edges, but no end symbol
// of any dimension may reach into it, and no line may cross it but its own
// dimension's line or arc, which is cut at its edges (as it is for a value
// in its gap). The placement of values (DimensionValuePlacement.h) tests its
// candidates with these; the renderer cuts a dimension's lines at its own
// value's box with TraitHorsBoites and closes the gap of a value that moved
// away (FermeTrou). Page units of the output control (y downwards); outlines are
// convex: text boxes, arrowheads, slashes (two points), dots (their square).
#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace drawing {

struct CoteDessin;
struct GeometrieCote;

// How deep, in page units, an outline must reach into a box to count: a line
// or box that only touches an edge (within rounding) stays clear.
inline constexpr double ToleranceContact = 1;

// The clear space, in page units, that a value keeps from the ink of every
// other dimension and from the notes, and that a note keeps from the ink of
// the dimensions: one point on paper, so that the reader sees it at print
// size. Lines count with half their pen's width besides.
double EspaceEncre();

// Pushes a convex outline out by d on every side (each edge moves d along
// its outward normal; the corners follow). An outline of fewer than three
// corners is left as it is.
void Elargit(std::span<QPointF> contour, double d);
QPolygonF Elargi(QPolygonF contour, double d);

// The box of an outline that is an upright rectangle with some area (most
// texts): its edge normals are then the axes themselves, and two such
// outlines overlap as their boxes do. Nothing for any other outline.
std::optional<QRectF> RectangleDroit(std::span<const QPointF> contour);

// A convex outline made ready for many tests against it (a value's box at
// one candidate place): its edges' outward unit normals, computed once. It
// views the points it is given, which must outlive it.
class ContourConvexe
{
public:
    explicit ContourConvexe(std::span<const QPointF> contour);
    ContourConvexe(const ContourConvexe &) = delete;
    ContourConvexe &operator=(const ContourConvexe &) = delete;
    // Whether it and outline `autre` overlap (ContoursSeChevauchent).
    bool chevauche(std::span<const QPointF> autre) const;
    // The same against an outline made ready once for many tests (an end
    // symbol, met by every place tried for the values near it).
    bool chevauche(const ContourConvexe &autre) const;
    // Whether segment l runs through it (TraitTraverse).
    bool estTraversePar(const QLineF &l) const;
    // The range of t in [t0, t1] where a + t (b - a) lies inside it, shrunk
    // by ToleranceContact; false when none.
    bool dedans(QPointF a, QPointF b, double &t0, double &t1) const;

private:
    // Works the edges' normals out, once.
    void prepare() const;
    struct Arete {
        double qx, qy, nx, ny; // a corner and its edge's normal (left unset until worked out)
    };
    std::span<const QPointF> coins_;
    mutable std::array<Arete, 8> aretes_;
    mutable std::vector<Arete> plus_; // an outline of more corners
    mutable std::span<Arete> vue_{aretes_};
    mutable size_t nAretes_ = 0;
    mutable bool prepare_ = false;
    std::optional<QRectF> droit_; // an upright rectangle's, for the quick test
};

// Whether two convex outlines overlap by more than ToleranceContact.
bool ContoursSeChevauchent(const QPolygonF &a, const QPolygonF &b);
bool ContoursSeChevauchent(std::span<const QPointF> a, std::span<const QPointF> b);

// Whether segment l runs through the box (deeper than ToleranceContact).
bool TraitTraverse(const QLineF &l, const QPolygonF &boite);
bool TraitTraverse(const QLineF &l, std::span<const QPointF> boite);

// The pieces of segment l that lie outside every box (convex outlines); the
// segment whole when it crosses none.
std::vector<QLineF> TraitHorsBoites(const QLineF &l, const std::vector<QPolygonF> &boites);

// The piece of segment l from its start to where it enters the box (its
// first piece outside it, as TraitHorsBoites gives it for that one box):
// the segment whole when it does not enter it, nothing when it starts in it.
std::optional<QLineF> TraitAvantBoite(const QLineF &l, const ContourConvexe &boite);

// On the page: the outlines of a geometry's end symbols (code 2 items, with
// the dimension row's size and type), and its lines (code 1 items).
std::vector<QPolygonF> SymbolesPage(const GeometrieCote &g, const CoteDessin &cote);
std::vector<QLineF> TraitsPage(const GeometrieCote &g);

// A leader's shoulder: in a dimension drawn as a leader to its value (no
// arc, and not a line between two end symbols), the last of its lines,
// which runs to where the value was built. Its item index, 0 when none. A
// value moved elsewhere with a leader of its own takes the leader from the
// shoulder's start, and the shoulder is left out, so that the leader ends
// at the value.
qint32 EpauleRenvoi(const GeometrieCote &g);

// Closes the gap a dimension left in its line or arc for its value (the
// geometry's `trou`): the two pieces become one.
void FermeTrou(GeometrieCote &g);

} // namespace drawing
