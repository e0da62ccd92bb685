// The stored vector drawing of an item: the eleven long-binary columns of its
// tbl_DessinAssocie row (drawing type 4), each a plain run of fixed-size
// little-endian records once uncompressed, loaded into one source table per
// column, and the lookups by id over those tables.
//
// The printing entry positions datalayer::RsDessinAssocie on the item's row,
// then calls VideTablesBin, InitTablesDessin (DrawingModel.h), the eleven
// Charge* loaders and the model build (ModelBuilder.h); after drawing it
// empties the tables again. Tests and the fuzz target load columns from bytes
// with chargeColonne*.
//
// Stored columns come from another program and may be damaged: a column that
// does not uncompress loads nothing (one message per drawing, DrawingErrors.h)
// and makes the printing entries fall back to the item's stored picture; a
// trailing part record is dropped and said; nothing is read past a column's end.
// Coordinates are millimetres of the real item, x to the right, y upwards;
// angles radians counterclockwise. Texts are read from the Windows ANSI code
// page without their leading and trailing spaces.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "drawing/model/DrawingTable.h"

namespace drawing {

// Each record struct is followed by its layout: its size and its fields in
// stored order, read and written through RecordLayout.h.

// BinPrimaires, 20 bytes: one object of the drawing. `Reference` names its
// detail records by type: the BinTraits chain, the BinTextes text, the
// BinCotes dimension, the BinHachures hatch, the BinMotifs motif.
struct PrimaireBin {
    qint32 Id = 0;
    qint32 Reference = 0;
    float X = 0, Y = 0; // reference point
    qint16 Type = 0;
    qint16 Calque = 0; // layer, 0 to 22
};
struct EnrPrimaire {
    static constexpr int taille = 20;
    template <typename V, typename R> static void champs(V &v, R &p)
    {
        v.l(p.Id), v.l(p.Reference), v.f(p.X), v.f(p.Y), v.i(p.Type), v.i(p.Calque);
    }
};

// BinTraits, 26 bytes: one segment of a chain (the run of consecutive records
// carrying the chain id).
struct TraitBin {
    qint32 IdChaine = 0;
    qint32 IdConge = 0;   // fillet at the segment's end, 0 for a sharp corner
    qint32 Couleur = 0;   // OLE colour
    float Dx = 0, Dy = 0; // from the start corner to the end corner
    float Largeur = 0;    // line width, mm on paper
    qint16 Style = 0;     // pen style, 0 solid
};
struct EnrTrait {
    static constexpr int taille = 26;
    template <typename V, typename R> static void champs(V &v, R &t)
    {
        v.l(t.IdChaine), v.l(t.IdConge), v.l(t.Couleur), v.f(t.Dx), v.f(t.Dy), v.f(t.Largeur), v.i(t.Style);
    }
};

// BinConges, 44 bytes: the arc replacing the corner at a segment's end; its
// points are offsets from that corner.
struct CongeBin {
    qint32 Id = 0;
    qint32 Couleur = 0;
    float DebutX = 0, DebutY = 0;
    float FinX = 0, FinY = 0;
    float CentreX = 0, CentreY = 0;
    float Largeur = 0;
    qint16 Style = 0;
};
struct EnrConge {
    static constexpr int taille = 44;
    template <typename V, typename R> static void champs(V &v, R &c)
    {
        v.l(c.Id), v.l(c.Couleur), v.f(c.DebutX), v.f(c.DebutY), v.f(c.FinX), v.f(c.FinY), v.f(c.CentreX),
            v.f(c.CentreY), v.reserved(4), v.f(c.Largeur), v.i(c.Style), v.reserved(2);
    }
};

// BinTextes, 314 bytes: texts of text primaries, dimensions and cut marks.
struct TexteBin {
    qint32 Id = 0;
    qint32 Couleur = 0;
    float Hauteur = 0; // > 0 mm on paper; < 0 its absolute value in item mm
    float Angle = 0;
    quint8 Gras = 0, Souligne = 0, Italique = 0, Barre = 0; // 0 false, other true
    qint16 Alignement = 0;
    QString Police; // at most 32 characters
    QString Texte;  // at most 256 characters
};
struct EnrTexte {
    static constexpr int taille = 314;
    template <typename V, typename R> static void champs(V &v, R &t)
    {
        v.l(t.Id), v.reserved(4), v.l(t.Couleur), v.f(t.Hauteur), v.f(t.Angle), v.b(t.Gras), v.b(t.Souligne),
            v.b(t.Italique), v.b(t.Barre), v.i(t.Alignement), v.t(t.Police, 32), v.t(t.Texte, 256);
    }
};

// BinCotes, 42 bytes: dimensions; Id is shared with the dimension's text.
struct CoteBin {
    qint32 Id = 0;
    qint32 IdPoints = 0; // the BinPointsCotes points id
    qint32 Couleur = 0;
    float TailleSymbole = 0, LongueurRappel = 0, Epaisseur = 0;
    qint16 PositionTexte = 0, TypeSymbole = 0, TypeCote = 0, TraitRappel = 0, AfficheUnite = 0;
    qint16 GardeTexte = 0; // -1: the stored text is shown unchanged
    qint16 TexteAuPoint = 0;
};
struct EnrCote {
    static constexpr int taille = 42;
    template <typename V, typename R> static void champs(V &v, R &c)
    {
        v.l(c.Id), v.reserved(4), v.l(c.IdPoints), v.l(c.Couleur), v.f(c.TailleSymbole), v.f(c.LongueurRappel),
            v.f(c.Epaisseur), v.i(c.PositionTexte), v.i(c.TypeSymbole), v.i(c.TypeCote), v.i(c.TraitRappel),
            v.i(c.AfficheUnite), v.i(c.GardeTexte), v.i(c.TexteAuPoint);
    }
};

// BinPointsCotes and BinPointsHachures, 12 bytes: offsets from the owning
// primary's point; an owner's points are the run carrying its points id.
struct PointBin {
    float X = 0, Y = 0;
    qint32 IdPoints = 0;
};
struct EnrPoint {
    static constexpr int taille = 12;
    template <typename V, typename R> static void champs(V &v, R &p) { v.f(p.X), v.f(p.Y), v.l(p.IdPoints); }
};

// BinHachures, 34 bytes: a hatch, drawn between pairs of its points.
struct HachureBin {
    qint32 Id = 0;
    qint32 IdPoints = 0;
    qint32 Couleur = 0;
    float Largeur = 0;
    qint16 Style = 0;
};
struct EnrHachure {
    static constexpr int taille = 34;
    template <typename V, typename R> static void champs(V &v, R &h)
    {
        v.l(h.Id), v.l(h.IdPoints), v.l(h.Couleur), v.f(h.Largeur), v.reserved(16), v.i(h.Style);
    }
};

// BinMotifs, 40 bytes: the fill motif of the chain whose id it carries.
struct MotifBin {
    qint32 Id = 0;
    QString Nom; // at most 32 characters
};
struct EnrMotif {
    static constexpr int taille = 40;
    template <typename V, typename R> static void champs(V &v, R &m) { v.l(m.Id), v.reserved(4), v.t(m.Nom, 32); }
};

// BinDessins, 68 bytes: a profile section placed in the drawing.
struct DessinBin {
    qint32 IdProfil = 0;
    float X = 0, Y = 0; // insertion point
    float Rotation = 0; // degrees counterclockwise
    float Echelle = 0;  // 0 or negative: not drawn
    qint16 Miroir = 0;  // mirrored when its absolute value is 1
    qint16 Calque = 0;  // layer of every element of the placed section
    QString NomProfil;  // at most 32 characters
};
struct EnrDessin {
    static constexpr int taille = 68;
    template <typename V, typename R> static void champs(V &v, R &d)
    {
        v.reserved(8), v.l(d.IdProfil), v.f(d.X), v.f(d.Y), v.f(d.Rotation), v.f(d.Echelle), v.reserved(4),
            v.i(d.Miroir), v.i(d.Calque), v.t(d.NomProfil, 32);
    }
};

// BinGroupes, 29 bytes: loaded and read by no step.
struct GroupeBin {
    std::array<char, 29> Octets{};
};
struct EnrGroupe {
    static constexpr int taille = 29;
    template <typename V, typename R> static void champs(V &v, R &g)
    {
        for (auto &octet : g.Octets)
            v.b(octet);
    }
};

// Record sizes in bytes.
inline constexpr int TailleGroupe = EnrGroupe::taille, TailleDessin = EnrDessin::taille,
                     TaillePrimaire = EnrPrimaire::taille, TailleConge = EnrConge::taille,
                     TailleTrait = EnrTrait::taille, TailleTexte = EnrTexte::taille, TailleMotif = EnrMotif::taille,
                     TailleCote = EnrCote::taille, TaillePoint = EnrPoint::taille, TailleHachure = EnrHachure::taille;

// The source tables (highest index at creation: BinConges 100, BinCotes 50,
// BinDessins 50, BinGroupes 5, BinMotifs 100, BinPointsCotes 400,
// BinHachures 10, BinPointsHachures 50, BinPrimaires 200, BinTextes 50,
// BinTraits 500).
extern DrawingTable<GroupeBin> BinGroupes;
extern DrawingTable<DessinBin> BinDessins;
extern DrawingTable<PrimaireBin> BinPrimaires;
extern DrawingTable<CongeBin> BinConges;
extern DrawingTable<TraitBin> BinTraits;
extern DrawingTable<TexteBin> BinTextes;
extern DrawingTable<MotifBin> BinMotifs;
extern DrawingTable<CoteBin> BinCotes;
extern DrawingTable<PointBin> BinPointsCotes;
extern DrawingTable<HachureBin> BinHachures;
extern DrawingTable<PointBin> BinPointsHachures;

// Empties the eleven source tables to their initial sizes, and opens a new
// drawing for the one-message rule of DrawingErrors.h.
void VideTablesBin();

// Each loads the column of its name from the current row of
// datalayer::RsDessinAssocie (uncompressing) into its source table; a missing,
// empty, null or unreadable column leaves the table empty. A column that ends
// in a part record loads its whole records and says so (DrawingErrors.h).
void ChargeBinGroupes();
void ChargeBinDessins();
void ChargeBinPrimaires();
void ChargeBinConges();
void ChargeBinTraits();
void ChargeBinTextes();
void ChargeBinMotifs();
void ChargeBinCotes();
void ChargeBinPointsCotes();
void ChargeBinHachures();
void ChargeBinPointsHachures();

// Whether a column loaded from the drawing row since VideTablesBin did not
// uncompress: the drawing is damaged, and the item's stored picture stands in
// for it.
bool ColonneDessinIllisible();

// The eleven columns by name, in loading order, and the loading of one column
// from its uncompressed bytes (the table is emptied first). False for a name
// that is not one of the eleven.
inline constexpr const char *ColonnesDessin[11] = {"BinGroupes",     "BinDessins",  "BinPrimaires",     "BinConges",
                                                   "BinTraits",      "BinTextes",   "BinMotifs",        "BinCotes",
                                                   "BinPointsCotes", "BinHachures", "BinPointsHachures"};
bool chargeColonne(const QString &colonne, const QByteArray &octets);

// Lookups by id: the index (1 to count) of the first record whose id field
// equals `id`, -1 when none does.
qint32 IndexTexte(qint32 id);        // BinTextes, id
qint32 IndexCote(qint32 id);         // BinCotes, id
qint32 IndexTrait(qint32 id);        // BinTraits, chain id
qint32 IndexConge(qint32 id);        // BinConges, id
qint32 IndexHachure(qint32 id);      // BinHachures, id
qint32 IndexMotif(qint32 id);        // BinMotifs, id
qint32 IndexPointCote(qint32 id);    // BinPointsCotes, points id
qint32 IndexPointHachure(qint32 id); // BinPointsHachures, points id

} // namespace drawing
