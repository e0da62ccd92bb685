// The kinds of dimension; see DimensionKinds.h. Each function appends the
// dimension's extension lines, end symbols and dimension line or arc in that
// order, then the place of its text.
#include "drawing/dimensions/DimensionKinds.h"

#include "drawing/DrawingErrors.h"
#include "drawing/DrawingFit.h"
#include "drawing/TextFont.h"
#include "drawing/dimensions/DimensionValue.h"
#include "drawing/model/DrawingModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drawing {

namespace {

PointDessin plus(PointDessin a, PointDessin b)
{
    return {a.x + b.x, a.y + b.y};
}
PointDessin moins(PointDessin a, PointDessin b)
{
    return {a.x - b.x, a.y - b.y};
}
PointDessin fois(double k, PointDessin a)
{
    return {float(k * a.x), float(k * a.y)};
}
PointDessin direction(double angle)
{
    return {float(std::cos(angle)), float(std::sin(angle))};
}
PointDessin milieu(PointDessin a, PointDessin b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}
double distance(PointDessin a, PointDessin b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}
// Direction of b seen from a.
double angleVers(PointDessin a, PointDessin b)
{
    return calculangDessin(b.x, a.x, b.y, a.y);
}

// The text's box centred on `centre`, and the first and last of the points
// where a line or a circle crosses its edges.
struct CoupesBoite {
    float x0, y0, x1, y1;
    bool aA = false, aB = false;
    PointDessin A, B;

    CoupesBoite(PointDessin centre, float w, float h)
        : x0(centre.x - w / 2), y0(centre.y - h / 2), x1(centre.x + w / 2), y1(centre.y + h / 2)
    {}
    // Edges in the order left, bottom, top, right.
    std::array<std::pair<PointDessin, PointDessin>, 4> bords() const
    {
        return {{{{x0, y0}, {x0, y1}}, {{x0, y0}, {x1, y0}}, {{x0, y1}, {x1, y1}}, {{x1, y0}, {x1, y1}}}};
    }
    void compte(PointDessin p)
    {
        if (!PointDansSegment(p.x, p.y, x0 - 0.1f, y0 - 0.1f, x1 + 0.1f, y1 + 0.1f))
            return;
        if (!aA) {
            A = p;
            aA = true;
        } else {
            B = p;
            aB = true;
        }
    }
    // Two distinct cut points: a box reduced to a point cuts nothing.
    bool deux() const { return aA && aB && std::hypot(double(A.x) - B.x, double(A.y) - B.y) > 0.01; }
};

void bordEnPointsTravail(const std::pair<PointDessin, PointDessin> &bord)
{
    PointsX[1] = bord.first.x;
    PointsY[1] = bord.first.y;
    PointsX[2] = bord.second.x;
    PointsY[2] = bord.second.y;
}

// Kinds 1 and 2: the dimension line between P1 and P2 (on one horizontal or
// vertical), cut for a centred text, and the text's place.
void ligneEtTexte(ConstructionCote &c, PointDessin P1, PointDessin P2, bool horizontale)
{
    const float g = c.g, w2 = c.w / 2, h = c.h;
    const PointDessin m = milieu(P1, P2);
    const PointDessin debut = horizontale ? PointDessin{P1.x + g, P1.y} : PointDessin{P1.x, P1.y + g};
    const PointDessin fin = horizontale ? PointDessin{P2.x - g, P2.y} : PointDessin{P2.x, P2.y - g};
    const double angle = horizontale ? 0 : DemiPi;
    if (c.auPoint()) {
        c.trait(debut, fin);
        c.texteEn(c.Pn, 0);
        return;
    }
    if (ValeurHorsSymboles(c, P1, P2, angle))
        return;
    switch (c.position()) {
    case 0:
        c.geo.trou = c.geo.nbItems + 1;
        if (horizontale) {
            c.trait(debut, {m.x - w2, P2.y});
            c.trait({m.x + w2, P1.y}, fin);
            c.texteEn({m.x - w2, m.y - h / 2}, angle);
        } else {
            c.trait(debut, {P2.x, m.y - w2});
            c.trait({P1.x, m.y + w2}, fin);
            c.texteEn({m.x + h / 2, m.y - w2}, angle);
        }
        break;
    case 1:
        c.trait(debut, fin);
        c.texteEn(horizontale ? PointDessin{m.x - w2, m.y} : PointDessin{m.x, m.y - w2}, angle);
        break;
    case 2:
        c.trait(debut, fin);
        c.texteEn(horizontale ? PointDessin{m.x - w2, m.y - h} : PointDessin{m.x + h, m.y - w2}, angle);
        break;
    default:
        c.sansTexte();
        break;
    }
}

} // namespace

bool ConstructionCote::rappel() const
{
    return cote.TraitRappel != 0;
}
bool ConstructionCote::auPoint() const
{
    return cote.TexteAuPoint != 0;
}
int ConstructionCote::position() const
{
    return cote.PositionTexte;
}

namespace {
void verifie(const ConstructionCote &c, std::initializer_list<PointDessin> points)
{
    for (const PointDessin &p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw FauteCote{ErrDepassement, c.ligne};
}
void ajoute(GeometrieCote &geo, PointDessin p, qint32 code)
{
    geo.xs.push_back(p.x);
    geo.ys.push_back(p.y);
    geo.codes.push_back(code);
}
} // namespace

void ConstructionCote::trait(PointDessin a, PointDessin b)
{
    verifie(*this, {a, b});
    ajoute(geo, a, 1);
    ajoute(geo, b, 1);
    geo.nbItems += 2;
}

void ConstructionCote::symbole(PointDessin p, PointDessin q)
{
    verifie(*this, {p, q});
    symboles.push_back(qint32(geo.xs.size()));
    ajoute(geo, p, 2);
    ajoute(geo, q, 2);
    geo.nbItems += 2;
}

void ConstructionCote::arc(PointDessin c, PointDessin s, PointDessin fin)
{
    verifie(*this, {c, s, fin});
    ajoute(geo, c, 3);
    ajoute(geo, s, 3);
    ajoute(geo, c, 4);
    ajoute(geo, fin, 4);
    geo.nbItems += 4;
}

void ConstructionCote::texteEn(PointDessin p, double angle)
{
    verifie(*this, {p});
    ajoute(geo, p, 0);
    geo.angle = angle;
}

void ConstructionCote::sansTexte()
{
    geo.texte.clear();
}

void ConstructionCote::regleTexte(double valeur, const QString &prefixe)
{
    if (cote.GardeTexte != -1) {
        // An angle is shown in degrees, always with its sign, which tells it
        // from a length wherever it stands: the divisor and the unit label
        // are those of lengths.
        const bool angulaire = typeCote == 4;
        bool ok = false;
        const QString v = angulaire ? FormateValeurCote(float(valeur), {}, false, 1, 1, &ok) + QStringLiteral("°")
                                    : FormateValeurCote(float(valeur), LibelleUniteCotes, cote.AfficheUnite != 0,
                                                        DiviseurCotes, 1, &ok);
        if (!ok)
            throw FauteCote{!angulaire && DiviseurCotes == 0 ? ErrDivisionParZero : ErrDepassement, ligne};
        geo.texte = prefixe + v;
    }
    mesureTexte();
}

void ConstructionCote::mesureTexte()
{
    w = h = 0;
    if (geo.texte.isEmpty() || !AppliquePoliceTexte(0, lien))
        return;
    const QSizeF t = MesureTexte(geo.texte);
    w = float(t.width() * MmParUnite / EchelleCourante);
    h = float(t.height() * MmParUnite / EchelleCourante);
    if (!std::isfinite(w) || !std::isfinite(h))
        throw FauteCote{ErrDepassement, ligne};
}

namespace {

float produit(PointDessin a, PointDessin b)
{
    return a.x * b.x + a.y * b.y;
}

// How far an end symbol reaches from its point along the line: in all, and
// towards the other end (arrowheads of types 4, 6 and 8 stand outside).
float longueurSymbole(const ConstructionCote &c)
{
    const float t = std::abs(c.cote.TailleSymbole / EchelleCourante);
    switch (c.cote.TypeSymbole) {
    case 1:
        return t / 3 * float(std::sqrt(2.0));
    case 2:
        return t / 3;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return std::isfinite(t) ? t : 0;
    default:
        return 0;
    }
}
float longueurInterieure(const ConstructionCote &c)
{
    const int type = c.cote.TypeSymbole;
    return type == 4 || type == 6 || type == 8 ? 0 : longueurSymbole(c);
}
bool flecheInterieure(const ConstructionCote &c)
{
    const int type = c.cote.TypeSymbole;
    return type == 3 || type == 5 || type == 7;
}

} // namespace

bool ValeurHorsSymboles(ConstructionCote &c, PointDessin A, PointDessin B, double angleTexte, bool dAbordA)
{
    const int position = c.position();
    if (c.w <= 0 || position < 0 || position > 2)
        return false;
    const double L = distance(A, B);
    if (!(L > 0))
        return false;
    const PointDessin d = fois(1 / L, moins(B, A));
    const PointDessin b = direction(angleTexte), u{-b.y, b.x};
    // The room the value takes along the line, and the clear margin a
    // reader needs between it and a symbol: a quarter of its height.
    const float le = std::abs(produit(d, b)) * c.w + std::abs(produit(d, u)) * c.h;
    const float marge = c.h / 4;
    const float interieur = longueurInterieure(c), longueur = longueurSymbole(c);
    if (le + 2 * marge <= L - 2 * interieur)
        return false;
    if (flecheInterieure(c) && L - 2 * interieur < marge) {
        // Turned outwards: each arrowhead points in from beyond its end, on
        // the line continued under it.
        for (qint32 k : c.symboles) {
            const size_t p = size_t(k), q = size_t(k) + 1;
            if (q < c.geo.xs.size()) {
                c.geo.xs[q] = 2 * c.geo.xs[p] - c.geo.xs[q];
                c.geo.ys[q] = 2 * c.geo.ys[p] - c.geo.ys[q];
            }
        }
        c.trait(moins(A, fois(longueur, d)), plus(B, fois(longueur, d)));
    } else {
        c.trait(plus(A, fois(c.g, d)), moins(B, fois(c.g, d)));
    }
    // Beside an extension line: past whatever symbol stands there (its own
    // or a neighbour's in a chain), centred on the line continued, or resting
    // on it (position 1) or hanging under it (position 2) when the value
    // runs along the line.
    const bool leLong = std::abs(produit(d, b)) > 0.99f;
    const float travers = !leLong ? 0 : position == 1 ? c.h / 2 : position == 2 ? -c.h / 2 : 0;
    auto place = [&](PointDessin bout, float sens) {
        const PointDessin centre = plus(plus(bout, fois(sens * (longueur + marge + le / 2), d)), fois(travers, u));
        return moins(centre, plus(fois(c.w / 2, b), fois(c.h / 2, u)));
    };
    const PointDessin enB = place(B, 1), enA = place(A, -1);
    c.texteEn(dAbordA ? enA : enB, angleTexte);
    c.geo.autresPlaces = {dAbordA ? enB : enA};
    return true;
}

void CoteHorizontale(ConstructionCote &c)
{
    c.ligne = 10;
    PointDessin P1 = c.P[1], P2 = c.P[2];
    if (P1.x > P2.x)
        std::swap(P1, P2);
    if (c.rappel()) {
        float e = c.e;
        if (P1.y > c.O.y)
            e = -std::abs(e);
        c.trait(P1, {P1.x, c.O.y + e});
        c.trait(P2, {P2.x, c.O.y + e});
    }
    c.geo.finRappels = c.geo.nbItems + 1;
    P1.y = P2.y = c.O.y;
    c.symbole(P1, P2);
    c.symbole(P2, P1);
    c.ligne = 11;
    c.regleTexte(std::abs(double(P2.x) - P1.x));
    c.ligne = 12;
    ligneEtTexte(c, P1, P2, true);
}

void CoteVerticale(ConstructionCote &c)
{
    c.ligne = 20;
    PointDessin P1 = c.P[1], P2 = c.P[2];
    if (c.rappel()) {
        float e = c.e;
        if (c.O.x < P1.x)
            e = -std::abs(e);
        c.trait(P1, {c.O.x + e, P1.y});
        c.trait(P2, {c.O.x + e, P2.y});
    }
    c.geo.finRappels = c.geo.nbItems + 1;
    if (P1.y > P2.y)
        std::swap(P1, P2);
    P1.x = P2.x = c.O.x;
    c.symbole(P1, P2);
    c.symbole(P2, P1);
    c.ligne = 21;
    c.regleTexte(std::abs(double(P2.y) - P1.y));
    c.ligne = 22;
    ligneEtTexte(c, P1, P2, false);
}

void CoteAlignee(ConstructionCote &c)
{
    c.ligne = 30;
    PointDessin P1 = c.P[1], P2 = c.P[2];
    const double sens = angleVers(P1, P2);
    if (sens > DemiPi && sens < TroisDemiPi)
        std::swap(P1, P2);
    PointsX[1] = P1.x, PointsY[1] = P1.y;
    PointsX[2] = P2.x, PointsY[2] = P2.y;
    PointsX[3] = c.O.x, PointsY[3] = c.O.y;
    PointDessin L1, L2;
    ParalleParPoint(L1.x, L1.y, L2.x, L2.y);
    c.ligne = 31;
    float pente = 0, ordonnee = 0;
    double theta = 0;
    EquationDroite(L1.x, L1.y, L2.x, L2.y, pente, ordonnee, theta);
    double phi = angleVers(L1, L2);
    if (P1.y > pente * P1.x + ordonnee)
        phi += PiDessin;
    if (c.rappel()) {
        const PointDessin v = fois(c.e, direction(phi + DemiPi));
        c.trait(P1, plus(L1, v));
        c.trait(P2, plus(L2, v));
    }
    c.geo.finRappels = c.geo.nbItems + 1;
    c.symbole(L1, L2);
    c.symbole(L2, L1);
    c.ligne = 32;
    c.regleTexte(distance(L1, L2));
    c.ligne = 33;
    const PointDessin d = direction(theta), u = {-d.y, d.x};
    const PointDessin A = plus(L1, fois(c.g, d)), B = moins(L2, fois(c.g, d)), m = milieu(L1, L2);
    const PointDessin debutTexte = moins(m, fois(c.w / 2, d));
    if (c.auPoint()) {
        c.trait(A, B);
        c.texteEn(c.Pn, 0);
        return;
    }
    if (ValeurHorsSymboles(c, L1, L2, theta))
        return;
    switch (c.position()) {
    case 0:
        c.geo.trou = c.geo.nbItems + 1;
        c.trait(A, debutTexte);
        c.trait(plus(m, fois(c.w / 2, d)), B);
        c.texteEn(moins(debutTexte, fois(c.h / 2, u)), theta);
        break;
    case 1:
        c.trait(A, B);
        c.texteEn(debutTexte, theta);
        break;
    case 2:
        c.trait(A, B);
        c.texteEn(moins(debutTexte, fois(2 * c.h, u)), theta);
        break;
    default:
        c.sansTexte();
        break;
    }
}

void CoteAngulaire(ConstructionCote &c)
{
    c.ligne = 40;
    const PointDessin O = c.O, P3 = c.P[3], P4 = c.P[4];
    const double a3 = angleVers(O, P3);
    double a4 = angleVers(O, P4);
    const double r = distance(O, P3);
    if (c.rappel()) {
        if (std::abs(c.P[1].x - P3.x) > 0.5f || std::abs(c.P[1].y - P3.y) > 0.5f)
            c.trait(c.P[1], plus(P3, fois(c.e, direction(a3))));
        if (std::abs(c.P[2].x - P4.x) > 0.5f || std::abs(c.P[2].y - P4.y) > 0.5f)
            c.trait(c.P[2], plus(P4, fois(c.e, direction(a4))));
    }
    c.geo.finRappels = c.geo.nbItems + 1;
    c.symbole(P3, plus(P3, fois(100, direction(a3 + DemiPi))));
    c.symbole(P4, plus(P4, fois(100, direction(a4 - DemiPi))));
    if (a3 > a4)
        a4 += DeuxPi;
    const double balayage = a4 - a3;
    PointDessin S = plus(P3, fois(c.g, direction(a3 + DemiPi)));
    PointDessin E = plus(P4, fois(c.g, direction(a4 - DemiPi)));
    // Each gap turns the arc's end by atan(g / r) towards the other: when the
    // two would meet or pass each other, the arc would run the wrong way
    // round almost a whole turn; it spans the angle without its gaps then.
    if (2 * std::atan2(double(c.g), r) >= balayage) {
        S = P3;
        E = P4;
    }
    c.ligne = 41;
    c.regleTexte(balayage * 180 / PiDessin);
    c.ligne = 42;
    if (c.auPoint()) {
        c.arc(O, S, E);
        c.texteEn(c.Pn, 0);
        return;
    }
    const double thetaM = a3 + balayage / 2;
    const PointDessin m = plus(O, fois(r, direction(thetaM)));
    CoupesBoite boite(m, c.w, c.h);
    const float R = float(distance(S, O));
    for (const auto &bord : boite.bords()) {
        bordEnPointsTravail(bord);
        bool aucune = false, tangente = false;
        const int fautes = NbErreursDessin();
        interdroitecercle(O.x, O.y, R, aucune, tangente);
        if (aucune || NbErreursDessin() != fautes)
            continue;
        const PointDessin p1{PointsX[1], PointsY[1]}, p2{PointsX[2], PointsY[2]};
        boite.compte(p1);
        if (!tangente)
            boite.compte(p2);
    }
    c.ligne = 43;
    if (boite.deux()) {
        double aA = angleVers(O, boite.A), aB = angleVers(O, boite.B);
        if (AngleNormalise(aA - a3) > AngleNormalise(aB - a3))
            std::swap(aA, aB);
        c.geo.trou = c.geo.nbItems + 1;
        c.arc(O, S, plus(O, fois(R, direction(aA))));
        c.arc(O, plus(O, fois(R, direction(aB))), E);
    } else {
        // The text does not cross the arc twice: nothing to leave a gap for.
        c.arc(O, S, E);
    }
    c.texteEn({m.x - c.w / 2, m.y - c.h / 2}, 0);
}

void CoteRayonLigne(ConstructionCote &c)
{
    c.ligne = 60;
    const PointDessin O = c.O, P1 = c.P[1];
    // The gaps are taken towards the other end, whichever side of O P1 lies.
    const PointDessin d = direction(angleVers(O, P1));
    c.symbole(P1, O);
    c.symbole(O, P1);
    c.ligne = 61;
    c.regleTexte(distance(P1, O), c.typeCote == 9 ? QStringLiteral("D ") : QStringLiteral("R "));
    c.ligne = 62;
    const PointDessin m = milieu(O, P1), Op = plus(O, fois(c.g, d)), P1p = moins(P1, fois(c.g, d));
    if (c.auPoint()) {
        c.trait(Op, P1p);
        c.texteEn(c.Pn, 0);
        return;
    }
    // A radius's value too long for its line goes towards the centre, where
    // the arc leaves room; a distance's beyond its end.
    if (ValeurHorsSymboles(c, O, P1, 0, c.typeCote == 6))
        return;
    CoupesBoite boite(m, c.w, c.h);
    for (const auto &bord : boite.bords()) {
        bordEnPointsTravail(bord);
        PointsX[3] = Op.x, PointsY[3] = Op.y;
        PointsX[4] = P1p.x, PointsY[4] = P1p.y;
        bool paralleles = false, axes = false;
        const int fautes = NbErreursDessin();
        inter2droite(paralleles, axes);
        if (paralleles || NbErreursDessin() != fautes)
            continue;
        boite.compte({PointsX[1], PointsY[1]});
    }
    c.ligne = 63;
    if (boite.deux()) {
        c.geo.trou = c.geo.nbItems + 1;
        if (distance(Op, boite.B) > distance(Op, boite.A)) {
            c.trait(Op, boite.A);
            c.trait(P1p, boite.B);
        } else {
            c.trait(P1p, boite.A);
            c.trait(Op, boite.B);
        }
    } else {
        c.trait(Op, P1p);
    }
    c.texteEn({m.x - c.w / 2, m.y - c.h / 2}, 0);
}

void CoteRayonRappel(ConstructionCote &c)
{
    c.ligne = 50;
    const PointDessin O = c.O, P1 = c.P[1], P2 = c.P[2], P3 = c.P[3];
    const bool deuxSymboles = c.typeCote == 8;
    c.regleTexte(distance(P1, O), QStringLiteral("R "));
    c.ligne = 51;
    if (deuxSymboles)
        c.trait(O, P1);
    c.trait(O, P2);
    float x = P3.x;
    if (c.position() == 1)
        x = P2.x < P3.x ? P3.x + c.e + c.w : P3.x - c.e - c.w;
    c.trait(P2, {x, P2.y});
    c.symbole(P1, O);
    if (deuxSymboles)
        c.symbole(O, P1);
    float y = P2.y;
    if (deuxSymboles ? c.position() != 1 : c.position() == 0)
        y -= c.h / 2;
    c.texteEn({P2.x > P3.x ? P3.x - c.w - 5 : P3.x + 5, y}, 0);
}

void CoteNote(ConstructionCote &c)
{
    c.ligne = 70;
    const PointDessin O = c.O, P1 = c.P[1], P2 = c.P[2];
    if (!(P1.x > std::min(O.x, P2.x) && P1.x < std::max(O.x, P2.x)))
        return;
    c.mesureTexte();
    c.ligne = 71;
    c.trait(plus(O, fois(c.g, direction(angleVers(O, P1)))), P1);
    float x = P2.x;
    if (c.position() == 1)
        x = P2.x > O.x ? P2.x + c.e + c.w : P2.x - c.e - c.w;
    c.trait(P1, {x, P1.y});
    c.symbole(O, P1);
    float y = P1.y;
    if (c.position() == 0)
        y -= c.h / 2;
    c.texteEn({P2.x > O.x ? P2.x + c.e : P2.x - c.e - c.w, y}, 0);
}

} // namespace drawing
