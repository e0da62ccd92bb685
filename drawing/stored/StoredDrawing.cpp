// The eleven record formats of a stored item drawing, their loading into the
// source tables and the lookups by id; see StoredDrawing.h.
//
// The lookups answer "the first record with this id" through a map built once
// per loaded table, so that a drawing of many primaries does not search its
// tables once per primary.
#include "drawing/stored/StoredDrawing.h"

#include <QHash>
#include <iterator>

#include "datalayer/project/ProjectRecordsets.h"
#include "drawing/DrawingErrors.h"
#include "drawing/stored/RecordReader.h"

namespace drawing {

DrawingTable<GroupeBin> BinGroupes;
DrawingTable<DessinBin> BinDessins;
DrawingTable<PrimaireBin> BinPrimaires;
DrawingTable<CongeBin> BinConges;
DrawingTable<TraitBin> BinTraits;
DrawingTable<TexteBin> BinTextes;
DrawingTable<MotifBin> BinMotifs;
DrawingTable<CoteBin> BinCotes;
DrawingTable<PointBin> BinPointsCotes;
DrawingTable<HachureBin> BinHachures;
DrawingTable<PointBin> BinPointsHachures;

namespace {

constexpr qint32 PasCroissance = 100;

// Raised by every loading of a source table: the lookup maps built before it
// are stale.
quint64 generation = 1;

// The first index of each id of one table, valid for one generation.
struct IndexParId {
    QHash<qint32, qint32> premier;
    quint64 generation = 0;
};

IndexParId idxTextes, idxCotes, idxTraits, idxConges, idxHachures, idxMotifs, idxPointsCotes, idxPointsHachures;

template <typename Row, typename Key>
qint32 chercher(IndexParId &index, const DrawingTable<Row> &table, qint32 id, Key cle)
{
    if (index.generation != generation) {
        index.premier.clear();
        index.premier.reserve(table.count);
        for (qint32 k = 1; k <= table.count; ++k) {
            const qint32 id = cle(table[k]);
            if (!index.premier.contains(id))
                index.premier.insert(id, k);
        }
        index.generation = generation;
    }
    return index.premier.value(id, -1);
}

void lirePoint(const RecordReader &r, PointBin &p)
{
    p.X = r.f(0);
    p.Y = r.f(4);
    p.IdPoints = r.l(8);
}

const ChargeurColonne Colonnes[] = {
    {"BinGroupes",
     [](const QByteArray &o) {
         chargeEnregistrements(BinGroupes, 5, PasCroissance, o, TailleGroupe, [](const RecordReader &r, GroupeBin &g) {
             for (int k = 0; k < TailleGroupe; ++k)
                 g.Octets[size_t(k)] = char(r.b(k));
         });
     }},
    {"BinDessins",
     [](const QByteArray &o) {
         chargeEnregistrements(BinDessins, 50, PasCroissance, o, TailleDessin, [](const RecordReader &r, DessinBin &d) {
             d.IdProfil = r.l(8);
             d.X = r.f(12);
             d.Y = r.f(16);
             d.Rotation = r.f(20);
             d.Echelle = r.f(24);
             d.Miroir = r.i(32);
             d.Calque = r.i(34);
             d.NomProfil = r.t(36, 32);
         });
     }},
    {"BinPrimaires",
     [](const QByteArray &o) {
         chargeEnregistrements(BinPrimaires, 200, PasCroissance, o, TaillePrimaire,
                               [](const RecordReader &r, PrimaireBin &p) {
                                   p.Id = r.l(0);
                                   p.Reference = r.l(4);
                                   p.X = r.f(8);
                                   p.Y = r.f(12);
                                   p.Type = r.i(16);
                                   p.Calque = r.i(18);
                               });
     }},
    {"BinConges",
     [](const QByteArray &o) {
         chargeEnregistrements(BinConges, 100, PasCroissance, o, TailleConge, [](const RecordReader &r, CongeBin &c) {
             c.Id = r.l(0);
             c.Couleur = r.l(4);
             c.DebutX = r.f(8);
             c.DebutY = r.f(12);
             c.FinX = r.f(16);
             c.FinY = r.f(20);
             c.CentreX = r.f(24);
             c.CentreY = r.f(28);
             c.Largeur = r.f(36);
             c.Style = r.i(40);
         });
     }},
    {"BinTraits",
     [](const QByteArray &o) {
         chargeEnregistrements(BinTraits, 500, PasCroissance, o, TailleTrait, [](const RecordReader &r, TraitBin &t) {
             t.IdChaine = r.l(0);
             t.IdConge = r.l(4);
             t.Couleur = r.l(8);
             t.Dx = r.f(12);
             t.Dy = r.f(16);
             t.Largeur = r.f(20);
             t.Style = r.i(24);
         });
     }},
    {"BinTextes",
     [](const QByteArray &o) {
         chargeEnregistrements(BinTextes, 50, PasCroissance, o, TailleTexte, [](const RecordReader &r, TexteBin &t) {
             t.Id = r.l(0);
             t.Couleur = r.l(8);
             t.Hauteur = r.f(12);
             t.Angle = r.f(16);
             t.Gras = r.b(20);
             t.Souligne = r.b(21);
             t.Italique = r.b(22);
             t.Barre = r.b(23);
             t.Alignement = r.i(24);
             t.Police = r.t(26, 32);
             t.Texte = r.t(58, 256);
         });
     }},
    {"BinMotifs",
     [](const QByteArray &o) {
         chargeEnregistrements(BinMotifs, 100, PasCroissance, o, TailleMotif, [](const RecordReader &r, MotifBin &m) {
             m.Id = r.l(0);
             m.Nom = r.t(8, 32);
         });
     }},
    {"BinCotes",
     [](const QByteArray &o) {
         chargeEnregistrements(BinCotes, 50, PasCroissance, o, TailleCote, [](const RecordReader &r, CoteBin &c) {
             c.Id = r.l(0);
             c.IdPoints = r.l(8);
             c.Couleur = r.l(12);
             c.TailleSymbole = r.f(16);
             c.LongueurRappel = r.f(20);
             c.Epaisseur = r.f(24);
             c.PositionTexte = r.i(28);
             c.TypeSymbole = r.i(30);
             c.TypeCote = r.i(32);
             c.TraitRappel = r.i(34);
             c.AfficheUnite = r.i(36);
             c.GardeTexte = r.i(38);
             c.TexteAuPoint = r.i(40);
         });
     }},
    {"BinPointsCotes",
     [](const QByteArray &o) { chargeEnregistrements(BinPointsCotes, 400, PasCroissance, o, TaillePoint, lirePoint); }},
    {"BinHachures",
     [](const QByteArray &o) {
         chargeEnregistrements(BinHachures, 10, PasCroissance, o, TailleHachure,
                               [](const RecordReader &r, HachureBin &h) {
                                   h.Id = r.l(0);
                                   h.IdPoints = r.l(4);
                                   h.Couleur = r.l(8);
                                   h.Largeur = r.f(12);
                                   h.Style = r.i(32);
                               });
     }},
    {"BinPointsHachures",
     [](const QByteArray &o) {
         chargeEnregistrements(BinPointsHachures, 50, PasCroissance, o, TaillePoint, lirePoint);
     }},
};

// Record size of each column of Colonnes, in the same order.
constexpr int TaillesColonnes[] = {TailleGroupe, TailleDessin, TaillePrimaire, TailleConge,   TailleTrait, TailleTexte,
                                   TailleMotif,  TailleCote,   TaillePoint,    TailleHachure, TaillePoint};
static_assert(std::size(TaillesColonnes) == std::size(Colonnes));

// A column of the drawing loaded since VideTablesBin did not uncompress.
bool colonneIllisible = false;

// Loads one column; the lookup maps built before are stale from now on.
void charger(const ChargeurColonne &c, const QByteArray &octets)
{
    c.charger(octets);
    ++generation;
}

// A column read from the drawing row. Its whole records load; a trailing part
// record cannot be read and is said, since the drawing then lacks an element.
void chargerDepuisLigne(const char *nom)
{
    const QString colonne = QString::fromLatin1(nom);
    const ChargeurColonne *c = chargeurNomme(Colonnes, colonne);
    const int taille = TaillesColonnes[c - Colonnes];
    const QByteArray octets =
        lireColonneDessin(datalayer::RsDessinAssocie, colonne, QStringLiteral("Charge") + colonne, &colonneIllisible);
    if (const qsizetype reste = octets.size() % taille)
        AnomalieDessin(QStringLiteral("Dessin endommagé : la colonne %1 finit par un enregistrement incomplet "
                                      "(%2 octets sur %3), qui n'est pas dessiné")
                           .arg(colonne)
                           .arg(reste)
                           .arg(taille));
    charger(*c, octets);
}

} // namespace

void VideTablesBin()
{
    for (const ChargeurColonne &c : Colonnes)
        charger(c, QByteArray());
    colonneIllisible = false;
    RazErreursDessin();
}

bool ColonneDessinIllisible()
{
    return colonneIllisible;
}

bool chargeColonne(const QString &colonne, const QByteArray &octets)
{
    const ChargeurColonne *c = chargeurNomme(Colonnes, colonne);
    if (!c)
        return false;
    charger(*c, octets);
    return true;
}

void ChargeBinGroupes()
{
    chargerDepuisLigne("BinGroupes");
}
void ChargeBinDessins()
{
    chargerDepuisLigne("BinDessins");
}
void ChargeBinPrimaires()
{
    chargerDepuisLigne("BinPrimaires");
}
void ChargeBinConges()
{
    chargerDepuisLigne("BinConges");
}
void ChargeBinTraits()
{
    chargerDepuisLigne("BinTraits");
}
void ChargeBinTextes()
{
    chargerDepuisLigne("BinTextes");
}
void ChargeBinMotifs()
{
    chargerDepuisLigne("BinMotifs");
}
void ChargeBinCotes()
{
    chargerDepuisLigne("BinCotes");
}
void ChargeBinPointsCotes()
{
    chargerDepuisLigne("BinPointsCotes");
}
void ChargeBinHachures()
{
    chargerDepuisLigne("BinHachures");
}
void ChargeBinPointsHachures()
{
    chargerDepuisLigne("BinPointsHachures");
}

qint32 IndexTexte(qint32 id)
{
    return chercher(idxTextes, BinTextes, id, [](const TexteBin &t) { return t.Id; });
}
qint32 IndexCote(qint32 id)
{
    return chercher(idxCotes, BinCotes, id, [](const CoteBin &c) { return c.Id; });
}
qint32 IndexTrait(qint32 id)
{
    return chercher(idxTraits, BinTraits, id, [](const TraitBin &t) { return t.IdChaine; });
}
qint32 IndexConge(qint32 id)
{
    return chercher(idxConges, BinConges, id, [](const CongeBin &c) { return c.Id; });
}
qint32 IndexHachure(qint32 id)
{
    return chercher(idxHachures, BinHachures, id, [](const HachureBin &h) { return h.Id; });
}
qint32 IndexMotif(qint32 id)
{
    return chercher(idxMotifs, BinMotifs, id, [](const MotifBin &m) { return m.Id; });
}
qint32 IndexPointCote(qint32 id)
{
    return chercher(idxPointsCotes, BinPointsCotes, id, [](const PointBin &p) { return p.IdPoints; });
}
qint32 IndexPointHachure(qint32 id)
{
    return chercher(idxPointsHachures, BinPointsHachures, id, [](const PointBin &p) { return p.IdPoints; });
}

} // namespace drawing
