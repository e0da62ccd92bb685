// Writing a profile's cross-section layers; see ProfileSectionWriter.h.
#include "drawing/stored/ProfileSectionWriter.h"

#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/RecordLayout.h"
#include "platform/os/Compression.h"

namespace drawing {

// Builds a profile's layers by appending fixed-size records to one RecordWriter per column. A
// shape first writes its primary, then the records that name it by the number just returned; the
// counters must advance once per record, since these numbers are the records' positions when the
// profile is loaded. Colour, width and styles are taken from the public plume and style members at
// each call, so they must be set before the shape. octets and colonneStockee give what has been
// written so far.
QList<QString> ProfileSectionWriter::colonnes()
{
    QList<QString> noms;
    for (const char *nom : ColonnesProfil)
        noms.append(QString::fromLatin1(nom));
    noms.append(QStringLiteral("binDessinIma"));
    return noms;
}

QByteArray ProfileSectionWriter::octets(const QString &colonne) const
{
    // value() returns a default writer for a column never written, without adding it to the map.
    return m_couches.value(colonne).bytes();
}

QByteArray ProfileSectionWriter::colonneStockee(const QString &colonne) const
{
    const QByteArray plain = octets(colonne);
    return plain.isEmpty() ? QByteArray() : platform::compressBlock(plain);
}

qint16 ProfileSectionWriter::primaire(QPointF point, qint16 type)
{
    ecrireEnregistrement<EnrPrimaireProfil>(m_couches[QStringLiteral("binPrimaire")],
                                            PrimaireProfil{float(point.x()), float(point.y()), type});
    return ++m_primaires;
}

void ProfileSectionWriter::trait(qint16 primaire, QPointF vecteur, qint16 conge)
{
    // Filled by position in the order of TraitProfil's members; reordering that struct would shift
    // the values.
    ecrireEnregistrement<EnrTraitProfil>(m_couches[QStringLiteral("binTrait")],
                                         TraitProfil{plume.couleur, float(vecteur.x()), float(vecteur.y()),
                                                     plume.largeur, primaire, plume.style, conge});
}

void ProfileSectionWriter::enregistreTexte(qint16 primaire, const QString &texte, float hauteur, float angle,
                                           qint16 alignement)
{
    const StyleTexte &s = styleTexte;
    ecrireEnregistrement<EnrTexteProfil>(m_couches[QStringLiteral("binTexte")],
                                         TexteProfil{primaire, plume.couleur, hauteur, angle, s.gras, s.souligne,
                                                     s.italique, s.barre, alignement, s.police, texte});
}

qint16 ProfileSectionWriter::contour(qint16 type, QPointF origine, const QList<SegmentDeclare> &segments,
                                     const QString &motif)
{
    const qint16 n = primaire(origine, type);
    for (const SegmentDeclare &s : segments) {
        qint16 conge = 0;
        if (s.conge) {
            // Fillets are numbered across all contours: after a first contour with two, the next
            // one's first fillet is 3. A segment without a fillet keeps 0.
            conge = ++m_conges;
            const CongeDeclare &c = *s.conge;
            // The leading 0 is not stored, as the layout has no id; the segment carries the
            // fillet's number instead.
            ecrireEnregistrement<EnrCongeProfil>(m_couches[QStringLiteral("binConge")],
                                                 CongeProfil{0, plume.couleur, float(c.debut.x()), float(c.debut.y()),
                                                             float(c.fin.x()), float(c.fin.y()), float(c.centre.x()),
                                                             float(c.centre.y()), plume.largeur, plume.style});
        }
        trait(n, s.vecteur, conge);
    }
    if (!motif.isEmpty())
        ecrireEnregistrement<EnrMotifProfil>(m_couches[QStringLiteral("binMotif")], MotifProfil{n, motif});
    return n;
}

qint16 ProfileSectionWriter::ligne(QPointF depuis, QPointF vecteur)
{
    const qint16 n = primaire(depuis, 1);
    trait(n, vecteur, 0);
    return n;
}

qint16 ProfileSectionWriter::texte(QPointF ancre, const QString &texte, float hauteur, float angle, qint16 alignement)
{
    const qint16 n = primaire(ancre, 11);
    enregistreTexte(n, texte, hauteur, angle, alignement);
    return n;
}

qint16 ProfileSectionWriter::cote(qint16 typeCote, QPointF ancre, const QList<QPointF> &points, const QString &texte,
                                  float hauteurTexte)
{
    const qint16 n = primaire(ancre, 21);
    // The text record is written even when texte is empty, and belongs to the dimension's own
    // primary rather than to one of type 11.
    enregistreTexte(n, texte, hauteurTexte, 0, 0);
    const StyleCote &s = styleCote;
    ecrireEnregistrement<EnrCoteProfil>(m_couches[QStringLiteral("binCote")],
                                        CoteProfil{n, 0, plume.couleur, s.tailleSymbole, s.longueurRappel,
                                                   plume.largeur, s.positionTexte, s.typeSymbole, typeCote,
                                                   s.traitRappel, s.afficheUnite, s.gardeTexte, s.texteAuPoint});
    // Points name the dimension by its place in binCote, not by its primary: a first dimension
    // declared as third primary returns 3 while its points carry 1.
    const qint16 cote = ++m_cotes;
    for (const QPointF &p : points)
        ecrireEnregistrement<EnrPointProfil>(m_couches[QStringLiteral("binPointCote")],
                                             PointProfil{cote, float(p.x()), float(p.y())});
    return n;
}

qint16 ProfileSectionWriter::hachure(QPointF origine, QPointF premiere, const QList<QPointF> &points)
{
    const qint16 n = primaire(origine, 22);
    ecrireEnregistrement<EnrHachureProfil>(
        m_couches[QStringLiteral("binHachure")],
        HachureProfil{n, plume.couleur, plume.largeur, float(premiere.x()), float(premiere.y()), plume.style});
    // Hatches have their own count, so the points of the first hatch carry 1 whatever dimensions
    // came before.
    const qint16 hachure = ++m_hachures;
    for (const QPointF &p : points)
        ecrireEnregistrement<EnrPointProfil>(m_couches[QStringLiteral("binPointHachure")],
                                             PointProfil{hachure, float(p.x()), float(p.y())});
    return n;
}

void ProfileSectionWriter::pointAccroche(QPointF point)
{
    // No number is returned: the first hook point declared is 1, the value ProfilPointAccroche
    // needs to select it.
    ecrireEnregistrement<EnrPointAccroche>(m_couches[QStringLiteral("binPointAccroche")],
                                           PointAccroche{float(point.x()), float(point.y())});
}

void ProfileSectionWriter::vignette(const QLineF &ligne)
{
    // Line ends are rounded to whole units, 10.6 to 11, and must fit a qint16.
    ecrireEnregistrement<EnrVignette>(m_couches[QStringLiteral("binDessinIma")],
                                      LigneVignette{1, qint16(qRound(ligne.x1())), qint16(qRound(ligne.y1())),
                                                    qint16(qRound(ligne.x2())), qint16(qRound(ligne.y2()))});
}

} // namespace drawing
