// The profile section library: the drawn cross-sections of the profiles, kept
// once in the profile drawing database "DESnox.mdb" (one row of
// Tbl_Dessins_Profils per profile, keyed by profile id and name, ten drawing
// layers as compressed long-binary columns), the loading of one profile's
// layers, and the point transform that places a loaded profile in the item's
// drawing.
//
// The printing entry opens the library (des_OpenDB) before building a drawing
// model and closes it after; the model builder seeks the profile of each
// placement and loads it (des_LoadProfil); the profile placement converts the
// loaded layers with des_TransformPoint under the placement state below.
//
// In a profile, primaries are numbered by their position in binPrimaire
// (1, 2, ...) and the other layers name their owner by that number (a
// dimension point or hatch point names its binCote / binHachure record).
// Offsets are millimetres from the owner's point in the profile's own axes.
// Layers are damaged like stored drawings can be: a layer that does not
// uncompress is empty, a trailing part record is dropped.
#pragma once

#include <QByteArray>
#include <QString>

#include "drawing/model/DrawingTable.h"
#include "drawing/stored/StoredDrawing.h"
#include "platform/db/JetDatabase.h"
#include "platform/db/Recordset.h"

namespace drawing {

// Each layer's record struct is followed by its layout (RecordLayout.h). The
// texts, dimensions, fillets and motifs carry the same fields as those of a
// stored drawing and share its structs; only their layouts differ, and their
// Id holds the owning primary's number.

// binPrimaire, 12 bytes.
struct PrimaireProfil {
    float X = 0, Y = 0;
    qint16 Type = 0;
};
struct EnrPrimaireProfil {
    static constexpr int taille = 12;
    template <typename V, typename R> static void champs(V &v, R &p) { v.f(p.X), v.f(p.Y), v.i(p.Type), v.reserved(2); }
};

// binPointAccroche, 10 bytes: a hook point.
struct PointAccroche {
    float X = 0, Y = 0;
};
struct EnrPointAccroche {
    static constexpr int taille = 10;
    template <typename V, typename R> static void champs(V &v, R &p) { v.f(p.X), v.f(p.Y), v.reserved(2); }
};

// binTrait, 22 bytes.
struct TraitProfil {
    qint32 Couleur = 0;
    float Dx = 0, Dy = 0;
    float Largeur = 0;
    qint16 Proprietaire = 0; // the primary's number
    qint16 Style = 0;
    qint16 Conge = 0; // binConge record at the segment's end, 0 for a sharp corner
};
struct EnrTraitProfil {
    static constexpr int taille = 22;
    template <typename V, typename R> static void champs(V &v, R &t)
    {
        v.l(t.Couleur), v.f(t.Dx), v.f(t.Dy), v.f(t.Largeur), v.i(t.Proprietaire), v.i(t.Style), v.i(t.Conge);
    }
};

// binConge, 40 bytes: offsets from the corner the fillet replaces; no id (the
// segment names its fillet by record number).
using CongeProfil = CongeBin;
struct EnrCongeProfil {
    static constexpr int taille = 40;
    template <typename V, typename R> static void champs(V &v, R &c)
    {
        v.f(c.DebutX), v.f(c.DebutY), v.f(c.FinX), v.f(c.FinY), v.f(c.CentreX), v.f(c.CentreY), v.reserved(4),
            v.f(c.Largeur), v.l(c.Couleur), v.i(c.Style), v.reserved(2);
    }
};

// binTexte, 310 bytes. The height is in profile mm: it always scales with the
// drawing once placed; the angle is in the profile's axes.
using TexteProfil = TexteBin;
struct EnrTexteProfil {
    static constexpr int taille = 310;
    template <typename V, typename R> static void champs(V &v, R &t)
    {
        v.l(t.Id), v.l(t.Couleur), v.f(t.Hauteur), v.f(t.Angle), v.b(t.Gras), v.b(t.Souligne), v.b(t.Italique),
            v.b(t.Barre), v.i(t.Alignement), v.t(t.Police, 32), v.t(t.Texte, 256);
    }
};

// binCote, 38 bytes; IdPoints is not stored (a dimension's points name its
// binCote record number).
using CoteProfil = CoteBin;
struct EnrCoteProfil {
    static constexpr int taille = 38;
    template <typename V, typename R> static void champs(V &v, R &c)
    {
        v.l(c.Id), v.l(c.Couleur), v.reserved(4), v.f(c.TailleSymbole), v.f(c.LongueurRappel), v.f(c.Epaisseur),
            v.i(c.PositionTexte), v.i(c.TypeSymbole), v.i(c.TypeCote), v.i(c.TraitRappel), v.i(c.AfficheUnite),
            v.i(c.TexteAuPoint), v.i(c.GardeTexte);
    }
};

// binPointCote and binPointHachure, 12 bytes.
struct PointProfil {
    qint32 Proprietaire = 0; // binCote / binHachure record number
    float Dx = 0, Dy = 0;    // from the owner's primary point
};
struct EnrPointProfil {
    static constexpr int taille = 12;
    template <typename V, typename R> static void champs(V &v, R &p) { v.l(p.Proprietaire), v.f(p.Dx), v.f(p.Dy); }
};

// binHachure, 30 bytes.
struct HachureProfil {
    qint32 Proprietaire = 0;
    qint32 Couleur = 0;
    float Largeur = 0;
    float Dx = 0, Dy = 0; // far end of the hatch's first line
    qint16 Style = 0;
};
struct EnrHachureProfil {
    static constexpr int taille = 30;
    template <typename V, typename R> static void champs(V &v, R &h)
    {
        v.l(h.Proprietaire), v.l(h.Couleur), v.f(h.Largeur), v.f(h.Dx), v.f(h.Dy), v.reserved(8), v.i(h.Style);
    }
};

// binMotif, 36 bytes.
using MotifProfil = MotifBin;
struct EnrMotifProfil {
    static constexpr int taille = 36;
    template <typename V, typename R> static void champs(V &v, R &m) { v.l(m.Id), v.t(m.Nom, 32); }
};

// binDessinIma, 10 bytes: one line of the profile's thumbnail, in its whole
// units; nature 1 is drawn, 0 is skipped.
struct LigneVignette {
    qint16 Nature = 0;
    qint16 X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
struct EnrVignette {
    static constexpr int taille = 10;
    template <typename V, typename R> static void champs(V &v, R &l)
    {
        v.i(l.Nature), v.i(l.X1), v.i(l.Y1), v.i(l.X2), v.i(l.Y2);
    }
};

// Record sizes in bytes.
inline constexpr int TaillePrimaireProfil = EnrPrimaireProfil::taille, TaillePointAccroche = EnrPointAccroche::taille,
                     TailleTraitProfil = EnrTraitProfil::taille, TailleCongeProfil = EnrCongeProfil::taille,
                     TailleTexteProfil = EnrTexteProfil::taille, TailleCoteProfil = EnrCoteProfil::taille,
                     TaillePointProfil = EnrPointProfil::taille, TailleHachureProfil = EnrHachureProfil::taille,
                     TailleMotifProfil = EnrMotifProfil::taille, TailleVignette = EnrVignette::taille;

// The ten layers of the loaded profile (highest index at creation: binTrait
// 50, binConge 50, binPrimaire 300, binPointAccroche 150, the others 10).
extern DrawingTable<PrimaireProfil> binPrimaire;
extern DrawingTable<PointAccroche> binPointAccroche;
extern DrawingTable<TraitProfil> binTrait;
extern DrawingTable<CongeProfil> binConge;
extern DrawingTable<TexteProfil> binTexte;
extern DrawingTable<CoteProfil> binCote;
extern DrawingTable<PointProfil> binPointCote;
extern DrawingTable<HachureProfil> binHachure;
extern DrawingTable<PointProfil> binPointHachure;
extern DrawingTable<MotifProfil> binMotif;

// Placement state, set by the model builder for each placement, read by the
// transform: the insertion point is TablePlacements row 1 (DrawingModel.h).
extern float ProfilAngle;          // degrees counterclockwise
extern float ProfilEchelle;        // its absolute value scales
extern qint16 ProfilMiroir;        // 1: mirrored
extern qint16 ProfilPointAccroche; // hook point subtracted first, 0 for none
extern bool BaseProfilsOuverte;    // true while the library is open

// The library and its table-type recordsets while open.
extern platform::DatabasePtr g_DbDes;
extern platform::RecordsetPtr RsDessinsProfils; // Tbl_Dessins_Profils, index "PrimaryKey"

// Opens "DESnox.mdb" in CheminLocal when set, else in the data folder,
// read-only unless the program code is 3; does nothing when already open. A
// library that cannot be opened shows the database-open error with its path
// and ends the program.
void des_OpenDB();
// Closes the library when open, unless a GardeBibliothequeProfils holds it.
void des_CloseDB();

// While one lives, the library stays open from the first drawing that opens
// it to the end of the scope, instead of being opened and closed, its tables
// read again, for every drawing (a program printing many items' drawings).
class GardeBibliothequeProfils
{
public:
    GardeBibliothequeProfils();
    ~GardeBibliothequeProfils(); // closes the library when the last one ends
    GardeBibliothequeProfils(const GardeBibliothequeProfils &) = delete;
    GardeBibliothequeProfils &operator=(const GardeBibliothequeProfils &) = delete;
};

// Empties the ten layers; the hook point row 0 is (0, 0).
void des_ResetProfil();
// Empties the layers and loads them from the current row of
// RsDessinsProfils. `nom` is the profile's name (kept for the caller).
void des_LoadProfil(const QString &nom);
// Positions RsDessinsProfils on (id, name); false when the library is closed
// or holds no such row.
bool des_SeekProfil(qint32 idProfil, const QString &nom);
// des_SeekProfil then des_LoadProfil (the layers emptied when it is false),
// for the drawings' profile placements: the layers' uncompressed bytes of a
// profile read whole are kept while the library stays open, and loaded from
// there the next time, without moving RsDessinsProfils (a project's items
// place the same few profiles over and over).
bool des_ChargeProfil(qint32 idProfil, const QString &nom);

// The ten layer loaders, each from the current row of RsDessinsProfils.
void des_LoadPrimaire();
void des_LoadPointAccroche();
void des_LoadTrait();
void des_LoadConge();
void des_LoadTexte();
void des_LoadCote();
void des_LoadPointCote();
void des_LoadHachure();
void des_LoadPointHachure();
void des_LoadMotif();

// The ten layer columns in loading order, and the loading of one layer from
// its uncompressed bytes (the layer is emptied first); false for another name.
inline constexpr const char *ColonnesProfil[10] = {"binPrimaire",     "binTrait", "binConge",     "binPointAccroche",
                                                   "binTexte",        "binCote",  "binPointCote", "binHachure",
                                                   "binPointHachure", "binMotif"};
bool chargeCoucheProfil(const QString &colonne, const QByteArray &octets);

// Profile point to drawing point: minus the hook point, turned and mirrored
// (des_RotatePoint), scaled by |ProfilEchelle|, plus the insertion point,
// taken to two decimals (halves to the even hundredth).
void des_TransformPoint(float &x, float &y, float angle, qint16 miroir);
// Turns by `angle` degrees (exact for quarter turns) and mirrors about the
// vertical when `miroir` is 1, taken to two decimals.
void des_RotatePoint(float &x, float &y, float angle, qint16 miroir);
void des_Swap(float &a, float &b);

// Direction from (x1, y1) to (x2, y2) in [0, 2 pi), snapped to 0, pi / 2, pi
// and 3 pi / 2 within 0.001.
double des_Angle(float x1, float x2, float y1, float y2);

// Forgets the library, the layers and the placement state (tests).
void resetProfileLibrary();

} // namespace drawing
