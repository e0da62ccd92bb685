// Building the drawing model from the source tables; see ModelBuilder.h.
//
// Every step copies the source record it works on before adding rows: adding
// a row may grow a table and move its rows. Arithmetic is in single precision,
// as the stored coordinates are.
#include "drawing/model/ModelBuilder.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "drawing/DrawingErrors.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/model/ProfilePlacement.h"
#include "drawing/model/StoredRows.h"
#include "drawing/stored/StoredDrawing.h"

namespace drawing {

namespace {

// Turns the stored primaries, in table order, into rows of the model tables, then places the
// profile sections after them. Each transfer routine finds its detail records through the
// primary's Reference, returns before adding anything when a required one is missing, and adds
// elements through ajouteElement, whose default links it then overwrites where needed. Tables
// refer to each other by row index, so a link is often written as count + 1 just before the row it
// names is added. ModeleTropGrand, thrown by an add, unwinds to the two public functions, which
// report it and keep the rows already added.
constexpr int ErrMemoire = 7; // out of memory: the model's size limit

struct Vecteur {
    float x = 0, y = 0;
};
Vecteur operator+(Vecteur a, Vecteur b)
{
    return {a.x + b.x, a.y + b.y};
}
Vecteur operator-(Vecteur a, Vecteur b)
{
    return {a.x - b.x, a.y - b.y};
}

// What every element of one primary shares.
struct Origine {
    qint16 calque = 0;
    qint32 id = 0;
};

// Both links start as the element's own index; a caller whose element belongs to a text, a motif
// or a longer chain must replace them. The reference to the new row holds only until the next add.
qint32 ajouteElement(const Origine &o, qint16 nature, Vecteur p1, Vecteur p2, qint32 couleur, float largeur,
                     qint16 style)
{
    const qint32 n = AjoutePrimaire();
    Primaire &e = TablePrimaires[n];
    e.Nature = nature;
    e.X1 = p1.x;
    e.Y1 = p1.y;
    e.X2 = p2.x;
    e.Y2 = p2.y;
    e.Couleur = couleur;
    e.Largeur = largeur;
    e.Style = style;
    e.Calque = o.calque;
    e.IdPrimaire = o.id;
    e.Lien = n;
    e.DebutChaine = n;
    return n;
}

// The segment record after `j` whatever its chain: the zero record that ends
// the table when `j` is the last one.
TraitBin traitSuivant(qint32 j)
{
    // Compared with the highest index and not the count, because the row just past the count can
    // be read and holds zeros.
    return j + 1 <= BinTraits.highestIndex() ? BinTraits[j + 1] : TraitBin{};
}

// Adds the text row of text record `k` for element `element`.
void ajouteTexte(qint32 k, qint32 element)
{
    const TexteBin t = BinTextes[k];
    const qint32 n = AjouteTexte();
    TableTextes[n] = texteDessin(t, element);
}

void transfertArc(const PrimaireBin &p, const Origine &o)
{
    const qint32 j = IndexTrait(p.Reference);
    if (j < 1)
        return;
    const TraitBin debut = BinTraits[j], fin = traitSuivant(j);
    const Vecteur centre{p.X, p.Y};
    // The stored offsets are relative to the centre: centre (100, 50) with offsets (10, 0) and (0,
    // 10) gives the rows (100, 50)/(110, 50) and (100, 50)/(100, 60). When no record follows, the
    // zero record puts the arc's end on the centre.
    const qint32 premier = ajouteElement(o, p.Type, centre, centre + Vecteur{debut.Dx, debut.Dy}, debut.Couleur,
                                         debut.Largeur, debut.Style);
    const qint32 second =
        ajouteElement(o, 10, centre, centre + Vecteur{fin.Dx, fin.Dy}, fin.Couleur, fin.Largeur, fin.Style);
    // The first row keeps its own index in both links, so the two halves of the arc are tied
    // through the first one.
    TablePrimaires[second].Lien = premier;
    TablePrimaires[second].DebutChaine = premier;
}

void transfertTexte(const PrimaireBin &p, const Origine &o)
{
    const qint32 k = IndexTexte(p.Reference);
    if (k < 1)
        return;
    const TexteBin &t = BinTextes[k];
    const Vecteur point{p.X, p.Y};
    // Stored types 11 and 12 both become nature 11. The line width field carries the text height
    // here and the style carries the alignment.
    const qint32 n = ajouteElement(o, 11, point, point, t.Couleur, t.Hauteur, t.Alignement);
    // ajouteTexte adds exactly one text row, so the row it will fill is the present count + 1. No
    // other text may be added in between.
    TablePrimaires[n].Lien = TableTextes.count + 1;
    ajouteTexte(k, n);
}

// A dimension needs both its text and its dimension record: without either it
// is left out, so that its element never names another dimension's row.
void transfertCote(const PrimaireBin &p, const Origine &o)
{
    const qint32 k = IndexTexte(p.Reference);
    const qint32 m = IndexCote(p.Reference);
    if (k < 1 || m < 1)
        return;
    const CoteBin c = BinCotes[m];
    const Vecteur point{p.X, p.Y};
    const qint32 n = ajouteElement(o, 21, point, point, BinTextes[k].Couleur, c.Epaisseur, 0);
    // Both links are set before their rows exist; the text row and the dimension row added next
    // must be the very next ones in their tables.
    TablePrimaires[n].Lien = TableTextes.count + 1;
    TablePrimaires[n].DebutChaine = TableCotes.count + 1;
    ajouteTexte(k, n);

    const qint32 cote = AjouteCote();
    TableCotes[cote] = coteDessin(c, n);

    qint32 q = IndexPointCote(c.IdPoints);
    // A dimension without points stays in the model with its text and its dimension row.
    if (q < 1)
        return;
    // The points of one dimension are a run of neighbouring rows with the same IdPoints; the copy
    // ends at the first other id. Each copied row takes the model's dimension row as IdCote, which
    // IndexPointCoteDessin searches for.
    for (; q <= BinPointsCotes.count && BinPointsCotes[q].IdPoints == c.IdPoints; ++q) {
        const PointBin pt = BinPointsCotes[q];
        const qint32 r = AjoutePointCote();
        TablePointsCotes[r] = PointCote{pt.X, pt.Y, cote};
    }
}

// Lines between the hatch's points taken in pairs; a last point without a
// partner of its own hatch draws nothing (never a line to another hatch's point).
void transfertHachure(const PrimaireBin &p, const Origine &o)
{
    const qint32 h = IndexHachure(p.Reference);
    if (h < 1)
        return;
    const HachureBin hachure = BinHachures[h];
    qint32 q = IndexPointHachure(hachure.IdPoints);
    if (q < 1)
        return;
    const Vecteur point{p.X, p.Y};
    do {
        // The bound on q + 1 is tested before that row is read. With points of one hatch in rows 5
        // to 9 and another hatch from row 10, lines join 5-6 and 7-8, then q = 9 stops here
        // because row 10 has another id.
        if (BinPointsHachures[q].IdPoints != hachure.IdPoints || q + 1 > BinPointsHachures.count ||
            BinPointsHachures[q + 1].IdPoints != hachure.IdPoints)
            break;
        const PointBin a = BinPointsHachures[q], b = BinPointsHachures[q + 1];
        ajouteElement(o, 22, point + Vecteur{a.X, a.Y}, point + Vecteur{b.X, b.Y}, hachure.Couleur, hachure.Largeur,
                      hachure.Style);
        q += 2;
    } while (q < BinPointsHachures.count);
}

void transfertCoupe(const PrimaireBin &p, const Origine &o)
{
    const qint32 k = IndexTexte(p.Reference);
    const qint32 j = IndexTrait(p.Reference);
    if (k < 1 || j < 1)
        return;
    const TexteBin &t = BinTextes[k];
    const qint32 couleur = t.Couleur;
    const qint16 alignement = t.Alignement;
    const TraitBin trait = BinTraits[j];
    const Vecteur point{p.X, p.Y};
    const qint32 ligne =
        ajouteElement(o, 55, point, point + Vecteur{trait.Dx, trait.Dy}, couleur, trait.Largeur, alignement);
    // Only the line names the text row; its DebutChaine stays its own index.
    TablePrimaires[ligne].Lien = TableTextes.count + 1;
    ajouteTexte(k, ligne);
    // The mark is taken from the record right after the line's, and is left out when the line's
    // record is the last used one.
    if (j + 1 <= BinTraits.count) {
        const TraitBin marque = BinTraits[j + 1];
        const qint32 n =
            ajouteElement(o, 56, point, point + Vecteur{marque.Dx, marque.Dy}, couleur, marque.Largeur, alignement);
        // The default link, the element's own index, would read as a text row number, so it is
        // cleared; DebutChaine leads back to the line.
        TablePrimaires[n].Lien = 0;
        TablePrimaires[n].DebutChaine = ligne;
    }
}

void chaine(qint32 index)
{
    const PrimaireBin p = BinPrimaires[index];
    const qint32 j = IndexTrait(p.Reference);
    if (j < 1)
        return;
    const Origine o{p.Calque, p.Id};
    qint32 lien = 0;
    const qint32 g = IndexMotif(p.Reference);
    if (g >= 1) {
        const QString nom = BinMotifs[g].Nom;
        lien = AjouteRefMotif();
        // No element is added between this row and the chain, so count + 1 is the same number as
        // `premier` below.
        TableRefMotifs[lien] = RefMotif{TablePrimaires.count + 1, nom};
    }
    const qint32 premier = TablePrimaires.count + 1;
    auto element = [&](qint16 nature, Vecteur a, Vecteur b, qint32 couleur, float largeur, qint16 style) {
        const qint32 n = ajouteElement(o, nature, a, b, couleur, largeur, style);
        TablePrimaires[n].Lien = lien;
        TablePrimaires[n].DebutChaine = premier;
    };

    // `courant` is where the next segment starts; `queue` is the offset from the last corner to
    // that start, zero after a sharp corner.
    Vecteur courant{p.X, p.Y}, queue{0, 0};
    bool conge = false;
    for (qint32 s = j; s <= BinTraits.count && BinTraits[s].IdChaine == p.Reference; ++s) {
        const TraitBin t = BinTraits[s];
        const Vecteur d{t.Dx, t.Dy};
        const qint32 u = t.IdConge != 0 ? IndexConge(t.IdConge) : -1;
        if (u < 1) {
            // A fillet id without its record is a sharp corner.
            BinTraits[s].IdConge = 0;
            const Vecteur fin = courant + d - queue;
            element(p.Type, courant, fin, t.Couleur, t.Largeur, t.Style);
            courant = fin;
            queue = {0, 0};
            conge = false;
            continue;
        }
        const CongeBin c = BinConges[u];
        // Stored offsets run from corner to corner, so the part already used by the previous
        // fillet is taken off. From (0, 0) with offset (100, 0) the corner is (100, 0); a fillet
        // ending at (0, 10) from it leaves courant at (100, 10), and a next offset (0, 50) gives
        // 10 + 50 - 10, the corner (100, 50).
        const Vecteur coin = courant + d - queue;
        const Vecteur debut = coin + Vecteur{c.DebutX, c.DebutY};
        const Vecteur fin = coin + Vecteur{c.FinX, c.FinY};
        const Vecteur centre = coin + Vecteur{c.CentreX, c.CentreY};
        element(p.Type, courant, debut, t.Couleur, t.Largeur, t.Style);
        // Counterclockwise through the shorter way, both directions in [0, 2 pi).
        const double a1 = calculangDessin(debut.x, centre.x, debut.y, centre.y);
        double a2 = calculangDessin(fin.x, centre.x, fin.y, centre.y);
        if (a1 > a2)
            a2 += DeuxPi;
        // A start at 3 pi / 2 and an end at 0 become a2 = 2 pi and a sweep of pi / 2, so the start
        // comes first. A sweep above pi means the fillet turns clockwise, and its two ends are
        // exchanged.
        const bool direct = !(a2 - a1 > PiDessin);
        const auto [natureDebut, natureFin] = NaturesConge(p.Type);
        element(natureDebut, centre, direct ? debut : fin, c.Couleur, c.Largeur, c.Style);
        element(natureFin, centre, direct ? fin : debut, c.Couleur, c.Largeur, c.Style);
        // The path goes on from the stored fillet end even when the two arc rows were exchanged.
        courant = coin + Vecteur{c.FinX, c.FinY};
        queue = {c.FinX, c.FinY};
        conge = true;
    }
    // A closed outline whose last corner is rounded starts where that fillet ends.
    if (conge && premier <= TablePrimaires.count) {
        TablePrimaires[premier].X1 += queue.x;
        TablePrimaires[premier].Y1 += queue.y;
    }
}

// The profile sections listed in BinDessins, in key order; a placement asks
// the library again whenever its (id, name) differs from the previous one.
void placeProfils()
{
    if (BinDessins.count < 1)
        return;
    TrieDessins();
    std::optional<std::pair<qint32, QString>> derniere;
    bool charge = false;
    for (qint32 k = 1; k <= BinDessins.count; ++k) {
        const DessinBin d = BinDessins[k];
        if (!(d.Echelle > 0) || !calqueValide(d.Calque))
            continue;
        ProfilPointAccroche = 0;
        const std::pair<qint32, QString> cle{d.IdProfil, d.NomProfil};
        // An empty `derniere` differs from the first key, so the first usable placement loads. A
        // failed load is remembered too: following placements with the same key are skipped
        // without asking again.
        if (derniere != cle) {
            derniere = cle;
            charge = des_ChargeProfil(d.IdProfil, d.NomProfil);
        }
        if (!charge)
            continue;
        // Row 1 and the Profil variables are the input of RegenererProfil, so they are set before
        // the call. The row exists because InitTablesDessin gives the table a highest index of 10.
        TablePlacements.count = 1;
        TablePlacements[1] = PointPlacement{d.X, d.Y};
        ProfilAngle = d.Rotation;
        ProfilEchelle = d.Echelle;
        // Only the magnitude is passed on: -1 and 1 both give 1.
        ProfilMiroir = qint16(std::abs(int(d.Miroir)));
        RegenererProfil(d.Calque);
        TablePlacements.count = 0;
    }
}

} // namespace

void PolyligneBdVersPrimaire(qint32 index)
{
    if (!BinPrimaires.contains(index))
        return;
    try {
        chaine(index);
    } catch (const ModeleTropGrand &) {
        ErreurDessin(QStringLiteral("Erreur PolyligneBdVersPrimaire (Ruv19) "), ErrMemoire, 4);
    }
}

void TransfertPrimairesElevation()
{
    try {
        for (qint32 i = 1; i <= BinPrimaires.count; ++i) {
            // A chain that reaches the limit is caught inside PolyligneBdVersPrimaire, so this
            // test is what ends the loop at the next primary once the element table is full.
            if (TablePrimaires.count >= MaxElementsModele)
                throw ModeleTropGrand{};
            const PrimaireBin p = BinPrimaires[i];
            if (!calqueValide(p.Calque))
                continue;
            const Origine o{p.Calque, p.Id};
            switch (p.Type) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 32:
            case 40:
            case 42:
                // Circles take the chain's path as well: the primary's point is the centre, and a
                // single record's offset gives the point on the circle.
                PolyligneBdVersPrimaire(i);
                break;
            case 7:
            case 8:
            case 9:
                transfertArc(p, o);
                break;
            case 11:
            case 12:
                transfertTexte(p, o);
                break;
            case 21:
                transfertCote(p, o);
                break;
            case 22:
                transfertHachure(p, o);
                break;
            case 55:
                transfertCoupe(p, o);
                break;
            default:
                break;
            }
        }
        placeProfils();
    } catch (const ModeleTropGrand &) {
        ErreurDessin(QStringLiteral("Erreur TransfertPrimairesElevation "), ErrMemoire, 1);
    }
}

} // namespace drawing
