// Model rows of stored texts and dimensions; see StoredRows.h.
#include "drawing/model/StoredRows.h"

namespace drawing {

// Copies a stored text or dimension record field by field into a model row, under the element
// number the caller passes. The record's own Id is left behind and Hauteur becomes Taille
// unscaled; both functions return a fresh row and touch no shared table.
TexteDessin texteDessin(const TexteBin &t, qint32 element)
{
    TexteDessin row;
    row.IdElement = element;
    row.Couleur = t.Couleur;
    row.Taille = t.Hauteur;
    row.Angle = t.Angle;
    row.Gras = t.Gras;
    row.Souligne = t.Souligne;
    row.Italique = t.Italique;
    row.Barre = t.Barre;
    row.Alignement = t.Alignement;
    row.Police = t.Police;
    row.Texte = t.Texte;
    return row;
}

CoteDessin coteDessin(const CoteBin &c, qint32 element)
{
    CoteDessin row;
    // Neither c.Id nor c.IdPoints is carried over.
    row.IdElement = element;
    row.Couleur = c.Couleur;
    row.TailleSymbole = c.TailleSymbole;
    row.LongueurRappel = c.LongueurRappel;
    row.Epaisseur = c.Epaisseur;
    row.PositionTexte = c.PositionTexte;
    row.TypeSymbole = c.TypeSymbole;
    row.TypeCote = c.TypeCote;
    row.TraitRappel = c.TraitRappel;
    row.AfficheUnite = c.AfficheUnite;
    row.GardeTexte = c.GardeTexte;
    row.TexteAuPoint = c.TexteAuPoint;
    return row;
}

} // namespace drawing
