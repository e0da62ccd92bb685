// Order of the placements and conversion of a placed profile; see
// ProfilePlacement.h.
//
// Every step copies the profile record it works on before adding rows: adding
// a row may grow a model table and move its rows.
#include "drawing/model/ProfilePlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/DrawingErrors.h"
#include "drawing/DrawingFit.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"
#include "drawing/model/StoredRows.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/StoredDrawing.h"
#include "drawing/TextFont.h"
#include "platform/print/PrintCanvas.h"

namespace drawing {

namespace {

constexpr int ErrMemoire = 7;    // the model's size limit
constexpr int ErrIndice = 9;     // subscript out of range: a seventh dimension point
constexpr int PointsCoteMax = 6; // points a dimension is built from
constexpr float DeuxPiF = float(DeuxPi), PiF = float(PiDessin), DemiPiF = float(DemiPi),
                TroisDemiPiF = float(TroisDemiPi);

struct Point {
    float x = 0, y = 0;
};
Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}

// A profile point placed in the drawing.
Point T(Point p)
{
    des_TransformPoint(p.x, p.y, ProfilAngle, ProfilMiroir);
    return p;
}

qint32 element(qint16 calque, qint16 nature, Point a, Point b, qint32 couleur, float largeur, qint16 style)
{
    const qint32 n = AjoutePrimaire();
    Primaire &e = TablePrimaires[n];
    e.Nature = nature;
    e.X1 = a.x;
    e.Y1 = a.y;
    e.X2 = b.x;
    e.Y2 = b.y;
    e.Couleur = couleur;
    e.Largeur = largeur;
    e.Style = style;
    e.Calque = calque;
    e.IdPrimaire = 0;
    e.DebutChaine = n;
    e.Lien = 0;
    return n;
}

// The first record of `table` whose owner field `proprietaire` holds `numero`.
template <typename Row, typename Champ>
qint32 premierDe(const DrawingTable<Row> &table, Champ Row::*proprietaire, qint32 numero)
{
    for (qint32 k = 1; k <= table.count; ++k)
        if (table[k].*proprietaire == numero)
            return k;
    return -1;
}

// The kind of a placed dimension: horizontal and vertical exchange at a
// quarter turn and become aligned at any angle that is not a right angle.
qint16 typeCotePlace(qint16 type, float angle)
{
    if (type != 1 && type != 2)
        return type;
    if (angle == 90 || angle == 270)
        return type == 1 ? 2 : 1;
    if (angle == 0 || angle == 180)
        return type;
    return 3;
}

qint32 ajouteTexte(const TexteProfil &t, qint32 idElement, float angle)
{
    const qint32 r = AjouteTexte();
    TexteDessin &row = TableTextes[r];
    row = texteDessin(t, idElement);
    row.Taille = -t.Hauteur; // scales with the drawing
    row.Angle = angle;
    return r;
}

void texte(qint32 n, qint16 calque, Point o)
{
    const qint32 k = premierDe(binTexte, &TexteProfil::Id, n);
    if (k < 1)
        return;
    const TexteProfil t = binTexte[k];
    const float angle = t.Angle + ProfilAngle * float(PiDessin) / 180;
    const qint32 e = element(calque, 12, T(o), T(o), t.Couleur, t.Hauteur, 1);
    const qint32 r = ajouteTexte(t, e, angle);
    TablePrimaires[e].Lien = r;
    if (ProfilAngle == 0 && ProfilMiroir == 0)
        return;
    // The text's size in drawing mm, measured in the font it will be drawn in.
    AppliquePoliceTexte(angle, r);
    const QSizeF taille = MesureTexte(TableTextes[r].Texte.trimmed());
    const float versMm = MmParUnite / (EchelleCourante > 0 ? EchelleCourante : 1);
    qint16 alignement = TableTextes[r].Alignement;
    float angleSortie = 0, dx = 0, dy = 0;
    OrienteTexteProfil(alignement, angleSortie, dx, dy, angle, ProfilMiroir, float(taille.height()) * versMm,
                       float(taille.width()) * versMm);
    Primaire &el = TablePrimaires[e];
    el.X1 += dx;
    el.Y1 -= dy;
    el.X2 = el.X1;
    el.Y2 = el.Y1;
    TableTextes[r].Angle = angleSortie;
    TableTextes[r].Alignement = alignement;
}

void cote(qint32 n, qint16 calque, Point o)
{
    const qint32 k = premierDe(binTexte, &TexteProfil::Id, n);
    if (k < 1)
        return;
    const TexteProfil t = binTexte[k];
    const float angle = t.Angle + ProfilAngle * float(PiDessin) / 180;
    const Point ancre = T(o);
    const qint32 e = element(calque, 21, ancre, ancre, t.Couleur, -t.Hauteur, 0);
    TablePrimaires[e].Lien = ajouteTexte(t, e, angle);
    const qint32 m = premierDe(binCote, &CoteProfil::Id, n);
    if (m < 1)
        return;
    const CoteProfil c = binCote[m];
    const qint32 rang = AjouteCote();
    TablePrimaires[e].DebutChaine = rang;
    CoteDessin &row = TableCotes[rang];
    row = coteDessin(c, e);
    row.TypeCote = typeCotePlace(c.TypeCote, ProfilAngle);
    std::vector<qint32> faits;
    for (qint32 q = 1; q <= binPointCote.count; ++q) {
        if (binPointCote[q].Proprietaire != m)
            continue;
        const PointProfil pt = binPointCote[q];
        const Point p = T(o + Point{pt.Dx, pt.Dy}) - ancre;
        const qint32 r = AjoutePointCote();
        TablePointsCotes[r] = PointCote{p.x, p.y, rang};
        faits.push_back(r);
        if (qint32(faits.size()) > PointsCoteMax) {
            ErreurDessin(QStringLiteral("Erreur TransfertMemPrimaire (Dew18) "), ErrIndice, 21);
            return;
        }
    }
    // A mirrored angle: its arms exchange so that it still opens counterclockwise.
    if (ProfilMiroir == 1 && row.TypeCote == 4 && faits.size() >= 2) {
        std::swap(TablePointsCotes[faits[0]], TablePointsCotes[faits[1]]);
        if (faits.size() >= 4)
            std::swap(TablePointsCotes[faits[2]], TablePointsCotes[faits[3]]);
    }
}

void hachure(qint32 n, qint16 calque, Point o)
{
    const qint32 h = premierDe(binHachure, &HachureProfil::Proprietaire, n);
    if (h < 1)
        return;
    const HachureProfil hh = binHachure[h];
    element(calque, 22, T(o), T(o + Point{hh.Dx, hh.Dy}), hh.Couleur, hh.Largeur, hh.Style);
    // Further lines join the hatch's own points in pairs from odd positions.
    for (qint32 k = 1; k + 1 <= binPointHachure.count; k += 2) {
        const PointProfil a = binPointHachure[k], b = binPointHachure[k + 1];
        if (a.Proprietaire != h || b.Proprietaire != h)
            continue;
        element(calque, 22, T(o + Point{a.Dx, a.Dy}), T(o + Point{b.Dx, b.Dy}), hh.Couleur, hh.Largeur, hh.Style);
    }
}

void arc(qint32 n, qint16 calque, Point o)
{
    const qint32 s = premierDe(binTrait, &TraitProfil::Proprietaire, n);
    if (s < 1)
        return;
    const TraitProfil debut = binTrait[s];
    const TraitProfil fin = s + 1 <= binTrait.count ? binTrait[s + 1] : TraitProfil{};
    const qint32 premier =
        element(calque, 9, T(o), T(o + Point{debut.Dx, debut.Dy}), debut.Couleur, debut.Largeur, debut.Style);
    const qint32 second = element(calque, 10, T(o), T(o + Point{fin.Dx, fin.Dy}), fin.Couleur, fin.Largeur, fin.Style);
    TablePrimaires[second].DebutChaine = premier;
    if (ProfilMiroir == 1) {
        std::swap(TablePrimaires[premier].X2, TablePrimaires[second].X2);
        std::swap(TablePrimaires[premier].Y2, TablePrimaires[second].Y2);
    }
}

// A line (Nature 4) or a circle (Nature 6) from the primary's first segment;
// a primary without one adds nothing rather than a line to the drawing's origin.
void ligne(qint32 n, qint16 calque, Point o, qint16 nature)
{
    const qint32 s = premierDe(binTrait, &TraitProfil::Proprietaire, n);
    if (s < 1)
        return;
    const TraitProfil t = binTrait[s];
    element(calque, nature, T(o), T(o + Point{t.Dx, t.Dy}), t.Couleur, t.Largeur, t.Style);
}

void chaine(qint32 n, qint16 calque, const QString &motif)
{
    const PrimaireProfil p = binPrimaire[n];
    qint32 lien = 0;
    if (!motif.isEmpty()) {
        lien = AjouteRefMotif();
        TableRefMotifs[lien] = RefMotif{TablePrimaires.count + 1, motif};
    }
    const qint32 premier = TablePrimaires.count + 1;
    auto ajoute = [&](qint16 nature, Point a, Point b, qint32 couleur, float largeur, qint16 style) {
        const qint32 e = element(calque, nature, T(a), T(b), couleur, largeur, style);
        TablePrimaires[e].Lien = lien;
        TablePrimaires[e].DebutChaine = premier;
    };
    const Point o{p.X, p.Y};
    Point courant = o, queue{0, 0};
    bool conge = false;
    auto finGroupe = [&] {
        // A closed outline whose last corner is rounded starts where that fillet ends.
        if (conge && premier <= TablePrimaires.count) {
            const Point debut = T(o + queue);
            TablePrimaires[premier].X1 = debut.x;
            TablePrimaires[premier].Y1 = debut.y;
        }
        conge = false;
        queue = {0, 0};
    };
    bool dansGroupe = false;
    for (qint32 s = 1; s <= binTrait.count && binTrait[s].Proprietaire <= n; ++s) {
        const TraitProfil t = binTrait[s];
        if (t.Proprietaire != n) {
            if (dansGroupe)
                finGroupe();
            dansGroupe = false;
            continue;
        }
        dansGroupe = true;
        const Point d{t.Dx, t.Dy};
        const Point coin = courant + d - queue;
        if (t.Conge < 1 || t.Conge > binConge.count) {
            ajoute(p.Type, courant, coin, t.Couleur, t.Largeur, t.Style);
            courant = coin;
            queue = {0, 0};
            conge = false;
            continue;
        }
        const CongeProfil c = binConge[t.Conge];
        const Point centre = coin + Point{c.CentreX, c.CentreY};
        Point debut = coin + Point{c.DebutX, c.DebutY}, fin = coin + Point{c.FinX, c.FinY};
        ajoute(p.Type, courant, debut, t.Couleur, t.Largeur, t.Style);
        const bool miroir = ProfilMiroir == 1;
        if (miroir)
            std::swap(debut, fin);
        const double a1 = calculangDessin(debut.x, centre.x, debut.y, centre.y);
        double a2 = calculangDessin(fin.x, centre.x, fin.y, centre.y);
        if (a1 > a2)
            a2 += DeuxPi;
        if ((a2 - a1 > PiDessin) != miroir)
            std::swap(debut, fin);
        const auto [natureDebut, natureFin] = NaturesConge(p.Type);
        ajoute(natureDebut, centre, debut, c.Couleur, c.Largeur, c.Style);
        ajoute(natureFin, centre, fin, c.Couleur, c.Largeur, c.Style);
        courant = coin + Point{c.FinX, c.FinY};
        queue = {c.FinX, c.FinY};
        conge = true;
    }
    if (dansGroupe)
        finGroupe();
}

struct PoliceSauvee {
    bool active = false;
    platform::FontSpec police;
};

PoliceSauvee sauvePolice()
{
    PoliceSauvee s;
    if (ControleSortie) {
        s.active = true;
        s.police = ControleSortie->font();
        s.police.size = std::round(s.police.size);
    }
    return s;
}

void restaurePolice(const PoliceSauvee &s)
{
    if (s.active && ControleSortie && !(ControleSortie->font() == s.police))
        ControleSortie->setFont(s.police);
}

} // namespace

void TrieDessins()
{
    const qint32 n = BinDessins.count;
    if (n < 2)
        return;
    struct Cle {
        QString texte;
        DessinBin dessin;
    };
    std::vector<Cle> cles;
    cles.reserve(size_t(n));
    for (qint32 k = 1; k <= n; ++k)
        cles.push_back({QString::number(BinDessins[k].IdProfil) + BinDessins[k].NomProfil, BinDessins[k]});
    // Character by character by code: "12PVC 70" comes before "3ALU".
    std::stable_sort(cles.begin(), cles.end(), [](const Cle &a, const Cle &b) { return a.texte < b.texte; });
    for (qint32 k = 1; k <= n; ++k)
        BinDessins[k] = cles[size_t(k - 1)].dessin;
}

void TransfertPolyligne(qint32 numero, qint16 calque, const QString &motif)
{
    if (!binPrimaire.contains(numero))
        return;
    try {
        chaine(numero, calque, motif);
    } catch (const ModeleTropGrand &) {
        ErreurDessin(QStringLiteral("Erreur TransfertPolyligne (Dew18) "), ErrMemoire, 3);
    }
}

void TransfertMemPrimaire(qint32 numero, qint16 calque)
{
    if (!binPrimaire.contains(numero))
        return;
    const PoliceSauvee police = sauvePolice();
    const PrimaireProfil p = binPrimaire[numero];
    const Point o{p.X, p.Y};
    try {
        switch (p.Type) {
        case 1:
        case 4:
            ligne(numero, calque, o, 4);
            break;
        case 5:
        case 6:
            ligne(numero, calque, o, 6);
            break;
        case 2:
        case 3:
            TransfertPolyligne(numero, calque, QString());
            break;
        case 7:
        case 8:
        case 9:
            arc(numero, calque, o);
            break;
        case 11:
            texte(numero, calque, o);
            break;
        case 21:
            cote(numero, calque, o);
            break;
        case 22:
            hachure(numero, calque, o);
            break;
        case 32:
        case 42: {
            const qint32 m = premierDe(binMotif, &MotifProfil::Id, numero);
            if (m >= 1)
                TransfertPolyligne(numero, calque, binMotif[m].Nom);
            break;
        }
        default:
            break;
        }
    } catch (const ModeleTropGrand &) {
        ErreurDessin(QStringLiteral("Erreur TransfertMemPrimaire (Dew18) "), ErrMemoire, 2);
    }
    restaurePolice(police);
}

void RegenererProfil(qint16 calque)
{
    if (!(ProfilEchelle > 0))
        return;
    for (qint32 n = 1; n <= binPrimaire.count; ++n) {
        if (TablePrimaires.count >= MaxElementsModele) {
            ErreurDessin(QStringLiteral("Erreur RegenererProfil "), ErrMemoire, 1);
            return;
        }
        TransfertMemPrimaire(n, calque);
    }
}

void OrienteTexteProfil(qint16 &alignement, float &angleSortie, float &dx, float &dy, float angle, qint16 miroir,
                        float hauteur, float largeur)
{
    if (!std::isfinite(angle))
        return;
    float e = angle;
    if (e < 0)
        e += DeuxPiF;
    // A turn of more than one revolution reads like the same angle less turns.
    if (e > DeuxPiF || e < 0)
        e = float(AngleNormalise(e));
    const bool m = miroir != 0;
    auto bascule = [&] {
        if (alignement == 0)
            alignement = 1;
        else if (alignement == 1)
            alignement = 0;
    };
    if (e == 0 || e == DeuxPiF) {
        if (!m) {
            angleSortie = DeuxPiF - e;
            dx = 0;
            dy = hauteur;
        } else {
            bascule();
            angleSortie = e;
        }
    } else if (e == PiF) {
        angleSortie = 0;
        dx = m ? 0 : -largeur;
        dy = hauteur;
    } else if (e == DemiPiF) {
        angleSortie = DemiPiF;
        if (m)
            dx = hauteur;
    } else if (e == TroisDemiPiF) {
        bascule();
        angleSortie = DemiPiF;
        dx = m ? 0 : hauteur;
        if (m)
            dy = 0;
    } else if (e < DemiPiF || e > TroisDemiPiF) {
        if (!m) {
            angleSortie = e;
            dx = 0;
            dy = 0;
        } else {
            bascule();
            angleSortie = -e;
        }
    } else {
        if (!m) {
            bascule();
            angleSortie = e + PiF;
            dx = -hauteur * std::sin(e);
            dy = -hauteur * std::cos(e);
        } else {
            angleSortie = PiF - e;
            dx = hauteur * std::sin(e);
            dy = -hauteur * std::cos(e);
        }
    }
}

} // namespace drawing
