// The loading of the eleven columns of a stored item drawing into the source
// tables (record layouts in StoredDrawing.h) and the lookups by id; see StoredDrawing.h.
//
// The lookups answer "the first record with this id" through a map built once
// per loaded table, so that a drawing of many primaries does not search its
// tables once per primary.
#include "drawing/stored/StoredDrawing.h"

#include <QHash>
#include <iterator>

#include "datalayer/project/ProjectRecordsets.h"
#include "drawing/DrawingErrors.h"
#include "drawing/stored/RecordLayout.h"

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

const ChargeurColonne Colonnes[] = {
    {"BinGroupes", [](const QByteArray &o) { chargeEnregistrements<EnrGroupe>(BinGroupes, 5, PasCroissance, o); }},
    {"BinDessins", [](const QByteArray &o) { chargeEnregistrements<EnrDessin>(BinDessins, 50, PasCroissance, o); }},
    {"BinPrimaires",
     [](const QByteArray &o) { chargeEnregistrements<EnrPrimaire>(BinPrimaires, 200, PasCroissance, o); }},
    {"BinConges", [](const QByteArray &o) { chargeEnregistrements<EnrConge>(BinConges, 100, PasCroissance, o); }},
    {"BinTraits", [](const QByteArray &o) { chargeEnregistrements<EnrTrait>(BinTraits, 500, PasCroissance, o); }},
    {"BinTextes", [](const QByteArray &o) { chargeEnregistrements<EnrTexte>(BinTextes, 50, PasCroissance, o); }},
    {"BinMotifs", [](const QByteArray &o) { chargeEnregistrements<EnrMotif>(BinMotifs, 100, PasCroissance, o); }},
    {"BinCotes", [](const QByteArray &o) { chargeEnregistrements<EnrCote>(BinCotes, 50, PasCroissance, o); }},
    {"BinPointsCotes",
     [](const QByteArray &o) { chargeEnregistrements<EnrPoint>(BinPointsCotes, 400, PasCroissance, o); }},
    {"BinHachures", [](const QByteArray &o) { chargeEnregistrements<EnrHachure>(BinHachures, 10, PasCroissance, o); }},
    {"BinPointsHachures",
     [](const QByteArray &o) { chargeEnregistrements<EnrPoint>(BinPointsHachures, 50, PasCroissance, o); }},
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
