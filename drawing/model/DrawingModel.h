// The drawing model: the in-memory form of one item's drawing that the
// configuration restyles, the fitting measures and the renderer draws. A flat
// list of elements (TablePrimaires) with four side tables for texts,
// dimensions, dimension points and fill motifs, plus the insertion point of
// the profile section being placed.
//
// Built by ModelBuilder.h from the source tables of StoredDrawing.h (and by
// the profile placement for placed sections); emptied by InitTablesDessin.
// Coordinates are millimetres of the real item, x to the right, y upwards.
// Rows are numbered from 1; an index of 0 names no row. Every link field
// (Lien, DebutChaine, IdElement, IdCote, PremierElement) is an index into a
// table of this file; readers check it with `contains` before use.
//
// Natures of an element (X1,Y1 / X2,Y2):
//   1-4 segment; 5, 6 circle (centre / a point on it); 7-9 first row of an
//   arc, counterclockwise (centre / start), 10 its second row (centre / end);
//   11 text anchor, 12 text anchor of a placed profile; 21 dimension anchor
//   (its points are offsets from X1,Y1); 22 hatch line; 32, 42 contour
//   segment, 33/34 and 43/44 the two rows of a contour fillet; 40 segment of
//   a type 40 chain; 55 section-cut line, 56 second row of its mark; 0 fillet
//   rows of chains of other types (not drawn).
#pragma once

#include <QString>
#include <utility>

#include "drawing/model/DrawingTable.h"

namespace drawing {

// One element of TablePrimaires.
struct Primaire {
    qint32 Lien = 0;        // text row (11, 12, 21, 55), motif row (chains) or 0
    qint32 Couleur = 0;     // OLE colour; negative: a system colour
    qint32 DebutChaine = 0; // chain's first element; dimension row (21); own index or pair's first row
    float X1 = 0, Y1 = 0;
    float X2 = 0, Y2 = 0;
    float Largeur = 0;     // line width, mm on paper; text height for 11 and 12
    qint32 IdPrimaire = 0; // stored primary that produced it; 0 for placed profiles
    qint16 Nature = 0;
    qint16 Calque = 0; // layer, always 0 to 22 in a built model
    qint16 Style = 0;  // pen style; alignment for 11, 55, 56; 1 for 12; 0 for 21
};

// One row of TableTextes.
struct TexteDessin {
    qint32 IdElement = 0; // the element whose Lien names this row
    qint32 Couleur = 0;
    float Taille = 0; // > 0 mm on paper; < 0 its absolute value in drawing mm
    float Angle = 0;  // radians counterclockwise
    quint8 Gras = 0, Souligne = 0, Italique = 0, Barre = 0;
    qint16 Alignement = 0;
    QString Police; // at most 32 characters, without leading and trailing spaces
    QString Texte;  // at most 256 characters, without leading and trailing spaces
};

// One row of TableCotes.
struct CoteDessin {
    qint32 IdElement = 0; // the Nature 21 element
    qint32 Couleur = 0;
    float TailleSymbole = 0, LongueurRappel = 0, Epaisseur = 0; // mm
    qint16 PositionTexte = 0, TypeSymbole = 0, TypeCote = 0, TraitRappel = 0, AfficheUnite = 0, GardeTexte = 0,
           TexteAuPoint = 0;
};

// One row of TablePointsCotes: a dimension's points are its rows in table order.
struct PointCote {
    float X = 0, Y = 0; // offsets from the dimension element's X1, Y1
    qint32 IdCote = 0;  // the TableCotes row
};

// One row of TableRefMotifs.
struct RefMotif {
    qint32 PremierElement = 0; // first element of the chain it fills
    QString NomMotif;          // at most 32 characters
};

// Row 1 of TablePlacements: the insertion point of the profile being placed.
struct PointPlacement {
    float X = 0, Y = 0;
};

// Initial highest indices: 1000, 25, 25, 100, 100, 10.
extern DrawingTable<Primaire> TablePrimaires;
extern DrawingTable<TexteDessin> TableTextes;
extern DrawingTable<CoteDessin> TableCotes;
extern DrawingTable<PointCote> TablePointsCotes;
extern DrawingTable<RefMotif> TableRefMotifs;
extern DrawingTable<PointPlacement> TablePlacements;

// The most elements a model takes; a drawing that would need more is cut
// there (see ModelBuilder.h).
inline constexpr qint32 MaxElementsModele = 250'000;

// Re-creates the six model tables empty with their initial sizes.
void InitTablesDessin();

// Growth of TablePrimaires: when the highest index is below count + 4 it
// becomes count + 1000. Called after the count was raised.
void AgranditTablePrimaires();

// Adding rows: each raises its table's count, grows the table by its rule and
// returns the new row's index. The element's layer and everything else are
// left at zero for the caller to fill. Throws ModeleTropGrand when the model
// would pass MaxElementsModele rows in one table.
struct ModeleTropGrand {
};
qint32 AjoutePrimaire();
qint32 AjouteTexte();
qint32 AjouteCote();
qint32 AjoutePointCote();
qint32 AjouteRefMotif();

// The first TablePointsCotes row whose IdCote equals `idCote`, -1 when none.
qint32 IndexPointCoteDessin(qint32 idCote);

// The natures of a fillet's two arc rows in a chain of type `type` (stored
// chains and placed profiles alike): 33/34 and 43/44 for contours, 8/10 for a
// type 2 chain, 0/0 (not drawn) for the others.
std::pair<qint16, qint16> NaturesConge(qint16 type);

// True for the natures of a contour's rows: its segments and its fillets'
// arcs. A contour's chain number is the row it starts at, which another
// element's link may equal (a dimension's is its TableCotes row): only
// contour rows belong to a contour's chain.
inline bool RangDeContour(qint16 nature)
{
    return nature == 32 || nature == 33 || nature == 34 || nature == 42 || nature == 43 || nature == 44;
}

// True for a layer number the configuration knows (0 to 22).
inline bool calqueValide(qint32 calque)
{
    return calque >= 0 && calque <= 22;
}

} // namespace drawing
