// Writing a stored item drawing: shapes declared in a few lines become the
// eleven compressed columns of a tbl_DessinAssocie row (StoredDrawing.h).
// Used by the tests and by the installation builder's demo items.
//
// Each declared shape is one primary with the next id (1, 2, ...); its detail
// records (segments, text, dimension, hatch, motif) carry that id too. Points
// are millimetres of the real item, x to the right, y upwards; angles are
// radians counterclockwise. The pen, text and dimension styles in force when a
// shape is declared go into its records.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

#include "drawing/stored/RecordWriter.h"

namespace drawing {

// Pen of lines, fillets and hatches (and colour of texts).
struct Plume {
    qint32 couleur = 0;   // OLE colour 0x00BBGGRR
    float largeur = 0.1f; // mm on paper
    qint16 style = 0;     // 0 solid
};

struct StyleTexte {
    QString police = QStringLiteral("Arial");
    bool gras = false, souligne = false, italique = false, barre = false;
};

struct StyleCote {
    float tailleSymbole = 3, longueurRappel = 2;
    qint16 positionTexte = 0, typeSymbole = 5, traitRappel = 1, afficheUnite = 0, texteAuPoint = 0;
    qint16 gardeTexte = 0; // -1: the stored text is shown instead of the measured value
};

// A fillet replacing the corner at a segment's end, as offsets from that corner.
struct CongeDeclare {
    QPointF debut, fin, centre;
};
// One segment of a chain: its vector from corner to corner.
struct SegmentDeclare {
    QPointF vecteur;
    std::optional<CongeDeclare> conge;
};

class StoredDrawingWriter
{
public:
    Plume plume;
    StyleTexte styleTexte;
    StyleCote styleCote;

    // A segment chain of `type` (1 to 6, 32, 40, 42) from `origine`, corner to
    // corner; a motif name fills it. Returns the primary's id.
    qint32 chaine(qint16 type, qint16 calque, QPointF origine, const QList<SegmentDeclare> &segments,
                  const QString &motif = {});
    // A chain through absolute points (no fillets).
    qint32 polyligne(qint16 type, qint16 calque, const QList<QPointF> &points, const QString &motif = {});
    // A closed rectangle chain, every corner rounded by `rayon` when above 0;
    // it starts at the rectangle's lower left corner.
    qint32 rectangle(qint16 type, qint16 calque, const QRectF &r, float rayon = 0, const QString &motif = {});
    // A circle (type 6).
    qint32 cercle(qint16 calque, QPointF centre, float rayon);
    // An arc (type 9) counterclockwise from angle `debut` to `fin`.
    qint32 arc(qint16 calque, QPointF centre, float rayon, double debut, double fin);
    // A text (type 11); `hauteur` mm on paper, negative for item mm.
    qint32 texte(qint16 calque, QPointF ancre, const QString &texte, float hauteur, float angle = 0,
                 qint16 alignement = 0);
    // A dimension (type 21) of `typeCote` anchored at `ancre`, with its points
    // as offsets from the anchor and its stored text.
    qint32 cote(qint16 typeCote, qint16 calque, QPointF ancre, const QList<QPointF> &points, const QString &texte = {},
                float hauteurTexte = 3);
    // A hatch (type 22): lines between its points taken in pairs, offsets from
    // `origine`.
    qint32 hachure(qint16 calque, QPointF origine, const QList<QPointF> &points);
    // A section cut (type 55): the cut line from `depuis`, the mark's stroke
    // (both vectors from `depuis`) and the mark's letter.
    qint32 coupe(qint16 calque, QPointF depuis, QPointF ligne, QPointF marque, const QString &lettre,
                 float hauteurTexte = 4);
    // A profile section placed at `point`.
    void placement(qint32 idProfil, const QString &nom, QPointF point, float rotation = 0, float echelle = 1,
                   qint16 miroir = 0, qint16 calque = 3);

    // The records of one column as written, for tests that add or damage
    // records by hand; `colonne` is one of ColonnesDessin.
    RecordWriter &enregistrements(const QString &colonne);
    // A column's bytes, uncompressed.
    QByteArray octets(const QString &colonne) const;
    // A column as stored: compressed, or a null array when it holds no record.
    QByteArray colonneStockee(const QString &colonne) const;

private:
    qint32 primaire(qint16 type, qint16 calque, QPointF point);
    void enregistreTexte(qint32 id, const QString &texte, float hauteur, float angle, qint16 alignement);
    void enregistreTrait(qint32 chaine, qint32 conge, QPointF vecteur);

    QMap<QString, RecordWriter> m_colonnes;
    qint32 m_primaires = 0;
    qint32 m_conges = 0;
};

} // namespace drawing
