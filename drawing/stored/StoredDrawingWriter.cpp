// Writing a stored item drawing from declared shapes; see StoredDrawingWriter.h.
#include "drawing/stored/StoredDrawingWriter.h"

#include <cmath>

#include "drawing/stored/RecordLayout.h"
#include "drawing/stored/StoredDrawing.h"
#include "platform/os/Compression.h"

namespace drawing {

namespace {

// The fillet of radius r at a right-angled corner of a rectangle walked
// counterclockwise, for the segment arriving along `arrivee` and leaving along
// `depart` (unit vectors).
CongeDeclare congeDroit(QPointF arrivee, QPointF depart, double r)
{
    // With arrivee (1, 0), depart (0, 1) and r = 5, debut is (-5, 0), fin is (0, 5) and centre is
    // (-5, 5). All three are offsets from the corner, which is itself (0, 0) here.
    const QPointF debut = -arrivee * r, fin = depart * r;
    return {debut, fin, debut + fin};
}

} // namespace

// The reference is to the live column, so records appended through it mix with those of the shape
// methods. A name not used before creates an empty column rather than failing.
RecordWriter &StoredDrawingWriter::enregistrements(const QString &colonne)
{
    return m_colonnes[colonne];
}

QByteArray StoredDrawingWriter::octets(const QString &colonne) const
{
    // value() returns a default writer for an absent column, so reading neither creates an entry
    // nor needs a non-const map.
    return m_colonnes.value(colonne).bytes();
}

QByteArray StoredDrawingWriter::colonneStockee(const QString &colonne) const
{
    const QByteArray plain = octets(colonne);
    // A column never touched and one created but left without bytes both end here as the null
    // array, and compressBlock is not called for them.
    return plain.isEmpty() ? QByteArray() : platform::compressBlock(plain);
}

// Starts a shape: the id returned here ties its detail records to it, so this runs before they are
// written.
qint32 StoredDrawingWriter::primaire(qint16 type, qint16 calque, QPointF point)
{
    // Incrementing first makes the first id 1. The counter is shared by the shapes of this writer,
    // whatever their type.
    const qint32 id = ++m_primaires;
    ecrireEnregistrement<EnrPrimaire>(m_colonnes[QStringLiteral("BinPrimaires")],
                                      PrimaireBin{id, id, float(point.x()), float(point.y()), type, calque});
    return id;
}

// The style comes from styleTexte but the colour from plume, so changing the pen also recolours
// later texts.
void StoredDrawingWriter::enregistreTexte(qint32 id, const QString &texte, float hauteur, float angle,
                                          qint16 alignement)
{
    const StyleTexte &s = styleTexte;
    ecrireEnregistrement<EnrTexte>(m_colonnes[QStringLiteral("BinTextes")],
                                   TexteBin{id, plume.couleur, hauteur, angle, s.gras, s.souligne, s.italique, s.barre,
                                            alignement, s.police, texte});
}

// A conge of 0 means the segment has no fillet; fillet numbers start at 1, so 0 never collides
// with one.
void StoredDrawingWriter::enregistreTrait(qint32 chaine, qint32 conge, QPointF vecteur)
{
    ecrireEnregistrement<EnrTrait>(
        m_colonnes[QStringLiteral("BinTraits")],
        TraitBin{chaine, conge, plume.couleur, float(vecteur.x()), float(vecteur.y()), plume.largeur, plume.style});
}

qint32 StoredDrawingWriter::chaine(qint16 type, qint16 calque, QPointF origine, const QList<SegmentDeclare> &segments,
                                   const QString &motif)
{
    // The primary is written even when segments is empty.
    const qint32 id = primaire(type, calque, origine);
    for (const SegmentDeclare &s : segments) {
        // Declared inside the loop so that a segment without a fillet does not inherit the
        // previous one's number.
        qint32 conge = 0;
        if (s.conge) {
            // Fillets are numbered across the whole drawing, not per chain: a second rounded
            // rectangle gets 5 to 8.
            conge = ++m_conges;
            const CongeDeclare &c = *s.conge;
            ecrireEnregistrement<EnrConge>(m_colonnes[QStringLiteral("BinConges")],
                                           CongeBin{conge, plume.couleur, float(c.debut.x()), float(c.debut.y()),
                                                    float(c.fin.x()), float(c.fin.y()), float(c.centre.x()),
                                                    float(c.centre.y()), plume.largeur, plume.style});
        }
        // The vector stays corner to corner even with a fillet; it is not shortened by the radius.
        enregistreTrait(id, conge, s.vecteur);
    }
    if (!motif.isEmpty())
        ecrireEnregistrement<EnrMotif>(m_colonnes[QStringLiteral("BinMotifs")], MotifBin{id, motif});
    return id;
}

qint32 StoredDrawingWriter::polyligne(qint16 type, qint16 calque, const QList<QPointF> &points, const QString &motif)
{
    QList<SegmentDeclare> segments;
    // Points (0, 0), (10, 0), (10, 5) give the vectors (10, 0) and (0, 5). With fewer than two
    // points there are no segments.
    for (qsizetype k = 1; k < points.size(); ++k)
        segments.append({points.at(k) - points.at(k - 1), std::nullopt});
    // value(0) yields (0, 0) for an empty list, where at(0) would be out of range.
    return chaine(type, calque, points.value(0), segments, motif);
}

qint32 StoredDrawingWriter::rectangle(qint16 type, qint16 calque, const QRectF &r, float rayon, const QString &motif)
{
    // Right, up, left, down: counterclockwise with y upwards, as congeDroit expects. A 100 by 50
    // rectangle gives (100, 0), (0, 50), (-100, 0), (0, -50), which sum to zero and close the
    // chain.
    const QList<QPointF> directions = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const QList<double> longueurs = {r.width(), r.height(), r.width(), r.height()};
    QList<SegmentDeclare> segments;
    for (int k = 0; k < 4; ++k) {
        SegmentDeclare s{directions.at(k) * longueurs.at(k), std::nullopt};
        // The fillet sits at the end of side k, between it and the next side; the modulo pairs the
        // last side with the first.
        if (rayon > 0)
            s.conge = congeDroit(directions.at(k), directions.at((k + 1) % 4), rayon);
        segments.append(s);
    }
    // With y upwards and a positive height, topLeft() has the smallest y, hence the lower left
    // corner.
    return chaine(type, calque, r.topLeft(), segments, motif);
}

qint32 StoredDrawingWriter::cercle(qint16 calque, QPointF centre, float rayon)
{
    // The single segment is not a side but the radius, laid along x.
    return chaine(6, calque, centre, {{QPointF(rayon, 0), std::nullopt}});
}

qint32 StoredDrawingWriter::arc(qint16 calque, QPointF centre, float rayon, double debut, double fin)
{
    const qint32 id = primaire(9, calque, centre);
    // Both vectors start at the centre instead of following each other as in a chain. Radius 10
    // from 0 to a quarter turn gives (10, 0), then (0, 10); the order tells start from end.
    enregistreTrait(id, 0, QPointF(rayon * std::cos(debut), rayon * std::sin(debut)));
    enregistreTrait(id, 0, QPointF(rayon * std::cos(fin), rayon * std::sin(fin)));
    return id;
}

qint32 StoredDrawingWriter::texte(qint16 calque, QPointF ancre, const QString &texte, float hauteur, float angle,
                                  qint16 alignement)
{
    const qint32 id = primaire(11, calque, ancre);
    enregistreTexte(id, texte, hauteur, angle, alignement);
    return id;
}

qint32 StoredDrawingWriter::cote(qint16 typeCote, qint16 calque, QPointF ancre, const QList<QPointF> &points,
                                 const QString &texte, float hauteurTexte)
{
    const qint32 id = primaire(21, calque, ancre);
    // The text record is written even when texte is empty.
    enregistreTexte(id, texte, hauteurTexte, 0, 0);
    const StyleCote &s = styleCote;
    ecrireEnregistrement<EnrCote>(m_colonnes[QStringLiteral("BinCotes")],
                                  CoteBin{id, id, plume.couleur, s.tailleSymbole, s.longueurRappel, plume.largeur,
                                          s.positionTexte, s.typeSymbole, typeCote, s.traitRappel, s.afficheUnite,
                                          s.gardeTexte, s.texteAuPoint});
    // The points carry no rank of their own, so their order in the column is the caller's order.
    for (const QPointF &p : points)
        ecrireEnregistrement<EnrPoint>(m_colonnes[QStringLiteral("BinPointsCotes")],
                                       PointBin{float(p.x()), float(p.y()), id});
    return id;
}

qint32 StoredDrawingWriter::hachure(qint16 calque, QPointF origine, const QList<QPointF> &points)
{
    const qint32 id = primaire(22, calque, origine);
    ecrireEnregistrement<EnrHachure>(m_colonnes[QStringLiteral("BinHachures")],
                                     HachureBin{id, id, plume.couleur, plume.largeur, plume.style});
    for (const QPointF &p : points)
        ecrireEnregistrement<EnrPoint>(m_colonnes[QStringLiteral("BinPointsHachures")],
                                       PointBin{float(p.x()), float(p.y()), id});
    return id;
}

qint32 StoredDrawingWriter::coupe(qint16 calque, QPointF depuis, QPointF ligne, QPointF marque, const QString &lettre,
                                  float hauteurTexte)
{
    const qint32 id = primaire(55, calque, depuis);
    // The cut line and the mark are the same kind of record under one id; only this order
    // distinguishes them.
    enregistreTrait(id, 0, ligne);
    enregistreTrait(id, 0, marque);
    enregistreTexte(id, lettre, hauteurTexte, 0, 0);
    return id;
}

// Takes no id from primaire(), so placing a profile leaves the numbering of the shapes unchanged.
void StoredDrawingWriter::placement(qint32 idProfil, const QString &nom, QPointF point, float rotation, float echelle,
                                    qint16 miroir, qint16 calque)
{
    ecrireEnregistrement<EnrDessin>(
        m_colonnes[QStringLiteral("BinDessins")],
        DessinBin{idProfil, float(point.x()), float(point.y()), rotation, echelle, miroir, calque, nom});
}

} // namespace drawing
