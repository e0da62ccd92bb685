// Writing a stored item drawing from declared shapes; see StoredDrawingWriter.h.
#include "drawing/stored/StoredDrawingWriter.h"

#include <cmath>

#include "drawing/stored/StoredDrawing.h"
#include "platform/os/Compression.h"

namespace drawing {

namespace {

// The fillet of radius r at a right-angled corner of a rectangle walked
// counterclockwise, for the segment arriving along `arrivee` and leaving along
// `depart` (unit vectors).
CongeDeclare congeDroit(QPointF arrivee, QPointF depart, double r)
{
    const QPointF debut = -arrivee * r, fin = depart * r;
    return {debut, fin, debut + fin};
}

} // namespace

RecordWriter &StoredDrawingWriter::enregistrements(const QString &colonne)
{
    return m_colonnes[colonne];
}

QByteArray StoredDrawingWriter::octets(const QString &colonne) const
{
    return m_colonnes.value(colonne).bytes();
}

QByteArray StoredDrawingWriter::colonneStockee(const QString &colonne) const
{
    const QByteArray plain = octets(colonne);
    return plain.isEmpty() ? QByteArray() : platform::compressBlock(plain);
}

qint32 StoredDrawingWriter::primaire(qint16 type, qint16 calque, QPointF point)
{
    const qint32 id = ++m_primaires;
    m_colonnes[QStringLiteral("BinPrimaires")].l(id).l(id).f(float(point.x())).f(float(point.y())).i(type).i(calque);
    return id;
}

void StoredDrawingWriter::enregistreTexte(qint32 id, const QString &texte, float hauteur, float angle,
                                          qint16 alignement)
{
    const StyleTexte &s = styleTexte;
    m_colonnes[QStringLiteral("BinTextes")]
        .l(id)
        .reserved(4)
        .l(plume.couleur)
        .f(hauteur)
        .f(angle)
        .b(s.gras)
        .b(s.souligne)
        .b(s.italique)
        .b(s.barre)
        .i(alignement)
        .t(s.police, 32)
        .t(texte, 256);
}

void StoredDrawingWriter::enregistreTrait(qint32 chaine, qint32 conge, QPointF vecteur)
{
    m_colonnes[QStringLiteral("BinTraits")]
        .l(chaine)
        .l(conge)
        .l(plume.couleur)
        .f(float(vecteur.x()))
        .f(float(vecteur.y()))
        .f(plume.largeur)
        .i(plume.style);
}

qint32 StoredDrawingWriter::chaine(qint16 type, qint16 calque, QPointF origine, const QList<SegmentDeclare> &segments,
                                   const QString &motif)
{
    const qint32 id = primaire(type, calque, origine);
    for (const SegmentDeclare &s : segments) {
        qint32 conge = 0;
        if (s.conge) {
            conge = ++m_conges;
            const CongeDeclare &c = *s.conge;
            m_colonnes[QStringLiteral("BinConges")]
                .l(conge)
                .l(plume.couleur)
                .f(float(c.debut.x()))
                .f(float(c.debut.y()))
                .f(float(c.fin.x()))
                .f(float(c.fin.y()))
                .f(float(c.centre.x()))
                .f(float(c.centre.y()))
                .reserved(4)
                .f(plume.largeur)
                .i(plume.style)
                .reserved(2);
        }
        enregistreTrait(id, conge, s.vecteur);
    }
    if (!motif.isEmpty())
        m_colonnes[QStringLiteral("BinMotifs")].l(id).reserved(4).t(motif, 32);
    return id;
}

qint32 StoredDrawingWriter::polyligne(qint16 type, qint16 calque, const QList<QPointF> &points, const QString &motif)
{
    QList<SegmentDeclare> segments;
    for (qsizetype k = 1; k < points.size(); ++k)
        segments.append({points.at(k) - points.at(k - 1), std::nullopt});
    return chaine(type, calque, points.value(0), segments, motif);
}

qint32 StoredDrawingWriter::rectangle(qint16 type, qint16 calque, const QRectF &r, float rayon, const QString &motif)
{
    const QList<QPointF> directions = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const QList<double> longueurs = {r.width(), r.height(), r.width(), r.height()};
    QList<SegmentDeclare> segments;
    for (int k = 0; k < 4; ++k) {
        SegmentDeclare s{directions.at(k) * longueurs.at(k), std::nullopt};
        if (rayon > 0)
            s.conge = congeDroit(directions.at(k), directions.at((k + 1) % 4), rayon);
        segments.append(s);
    }
    return chaine(type, calque, r.topLeft(), segments, motif);
}

qint32 StoredDrawingWriter::cercle(qint16 calque, QPointF centre, float rayon)
{
    return chaine(6, calque, centre, {{QPointF(rayon, 0), std::nullopt}});
}

qint32 StoredDrawingWriter::arc(qint16 calque, QPointF centre, float rayon, double debut, double fin)
{
    const qint32 id = primaire(9, calque, centre);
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
    enregistreTexte(id, texte, hauteurTexte, 0, 0);
    const StyleCote &s = styleCote;
    m_colonnes[QStringLiteral("BinCotes")]
        .l(id)
        .reserved(4)
        .l(id)
        .l(plume.couleur)
        .f(s.tailleSymbole)
        .f(s.longueurRappel)
        .f(plume.largeur)
        .i(s.positionTexte)
        .i(s.typeSymbole)
        .i(typeCote)
        .i(s.traitRappel)
        .i(s.afficheUnite)
        .i(s.gardeTexte)
        .i(s.texteAuPoint);
    for (const QPointF &p : points)
        m_colonnes[QStringLiteral("BinPointsCotes")].f(float(p.x())).f(float(p.y())).l(id);
    return id;
}

qint32 StoredDrawingWriter::hachure(qint16 calque, QPointF origine, const QList<QPointF> &points)
{
    const qint32 id = primaire(22, calque, origine);
    m_colonnes[QStringLiteral("BinHachures")].l(id).l(id).l(plume.couleur).f(plume.largeur).reserved(16).i(plume.style);
    for (const QPointF &p : points)
        m_colonnes[QStringLiteral("BinPointsHachures")].f(float(p.x())).f(float(p.y())).l(id);
    return id;
}

qint32 StoredDrawingWriter::coupe(qint16 calque, QPointF depuis, QPointF ligne, QPointF marque, const QString &lettre,
                                  float hauteurTexte)
{
    const qint32 id = primaire(55, calque, depuis);
    enregistreTrait(id, 0, ligne);
    enregistreTrait(id, 0, marque);
    enregistreTexte(id, lettre, hauteurTexte, 0, 0);
    return id;
}

void StoredDrawingWriter::placement(qint32 idProfil, const QString &nom, QPointF point, float rotation, float echelle,
                                    qint16 miroir, qint16 calque)
{
    m_colonnes[QStringLiteral("BinDessins")]
        .reserved(8)
        .l(idProfil)
        .f(float(point.x()))
        .f(float(point.y()))
        .f(rotation)
        .f(echelle)
        .reserved(4)
        .i(miroir)
        .i(calque)
        .t(nom, 32);
}

} // namespace drawing
