// Writing a profile's cross-section layers; see ProfileSectionWriter.h.
#include "drawing/stored/ProfileSectionWriter.h"

#include "drawing/stored/ProfileLibrary.h"
#include "platform/os/Compression.h"

namespace drawing {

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
    return m_couches.value(colonne).bytes();
}

QByteArray ProfileSectionWriter::colonneStockee(const QString &colonne) const
{
    const QByteArray plain = octets(colonne);
    return plain.isEmpty() ? QByteArray() : platform::compressBlock(plain);
}

qint16 ProfileSectionWriter::primaire(QPointF point, qint16 type)
{
    m_couches[QStringLiteral("binPrimaire")].f(float(point.x())).f(float(point.y())).i(type).reserved(2);
    return ++m_primaires;
}

qint16 ProfileSectionWriter::contour(qint16 type, QPointF origine, const QList<SegmentDeclare> &segments,
                                     const QString &motif)
{
    const qint16 n = primaire(origine, type);
    for (const SegmentDeclare &s : segments) {
        qint16 conge = 0;
        if (s.conge) {
            conge = ++m_conges;
            const CongeDeclare &c = *s.conge;
            m_couches[QStringLiteral("binConge")]
                .f(float(c.debut.x()))
                .f(float(c.debut.y()))
                .f(float(c.fin.x()))
                .f(float(c.fin.y()))
                .f(float(c.centre.x()))
                .f(float(c.centre.y()))
                .reserved(4)
                .f(plume.largeur)
                .l(plume.couleur)
                .i(plume.style)
                .reserved(2);
        }
        m_couches[QStringLiteral("binTrait")]
            .l(plume.couleur)
            .f(float(s.vecteur.x()))
            .f(float(s.vecteur.y()))
            .f(plume.largeur)
            .i(n)
            .i(plume.style)
            .i(conge);
    }
    if (!motif.isEmpty())
        m_couches[QStringLiteral("binMotif")].l(n).t(motif, 32);
    return n;
}

qint16 ProfileSectionWriter::ligne(QPointF depuis, QPointF vecteur)
{
    const qint16 n = primaire(depuis, 1);
    m_couches[QStringLiteral("binTrait")]
        .l(plume.couleur)
        .f(float(vecteur.x()))
        .f(float(vecteur.y()))
        .f(plume.largeur)
        .i(n)
        .i(plume.style)
        .i(0);
    return n;
}

qint16 ProfileSectionWriter::texte(QPointF ancre, const QString &texte, float hauteur, float angle, qint16 alignement)
{
    const qint16 n = primaire(ancre, 11);
    const StyleTexte &s = styleTexte;
    m_couches[QStringLiteral("binTexte")]
        .l(n)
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
    return n;
}

qint16 ProfileSectionWriter::cote(qint16 typeCote, QPointF ancre, const QList<QPointF> &points, const QString &texte,
                                  float hauteurTexte)
{
    const qint16 n = primaire(ancre, 21);
    const StyleTexte &t = styleTexte;
    m_couches[QStringLiteral("binTexte")]
        .l(n)
        .l(plume.couleur)
        .f(hauteurTexte)
        .f(0)
        .b(t.gras)
        .b(t.souligne)
        .b(t.italique)
        .b(t.barre)
        .i(0)
        .t(t.police, 32)
        .t(texte, 256);
    const StyleCote &s = styleCote;
    m_couches[QStringLiteral("binCote")]
        .l(n)
        .l(plume.couleur)
        .reserved(4)
        .f(s.tailleSymbole)
        .f(s.longueurRappel)
        .f(plume.largeur)
        .i(s.positionTexte)
        .i(s.typeSymbole)
        .i(typeCote)
        .i(s.traitRappel)
        .i(s.afficheUnite)
        .i(s.texteAuPoint)
        .i(s.gardeTexte);
    const qint16 cote = ++m_cotes;
    for (const QPointF &p : points)
        m_couches[QStringLiteral("binPointCote")].l(cote).f(float(p.x())).f(float(p.y()));
    return n;
}

qint16 ProfileSectionWriter::hachure(QPointF origine, QPointF premiere, const QList<QPointF> &points)
{
    const qint16 n = primaire(origine, 22);
    m_couches[QStringLiteral("binHachure")]
        .l(n)
        .l(plume.couleur)
        .f(plume.largeur)
        .f(float(premiere.x()))
        .f(float(premiere.y()))
        .reserved(8)
        .i(plume.style);
    const qint16 hachure = ++m_hachures;
    for (const QPointF &p : points)
        m_couches[QStringLiteral("binPointHachure")].l(hachure).f(float(p.x())).f(float(p.y()));
    return n;
}

void ProfileSectionWriter::pointAccroche(QPointF point)
{
    m_couches[QStringLiteral("binPointAccroche")].f(float(point.x())).f(float(point.y())).reserved(2);
}

void ProfileSectionWriter::vignette(const QLineF &ligne)
{
    m_couches[QStringLiteral("binDessinIma")]
        .i(1)
        .i(qint16(qRound(ligne.x1())))
        .i(qint16(qRound(ligne.y1())))
        .i(qint16(qRound(ligne.x2())))
        .i(qint16(qRound(ligne.y2())));
}

} // namespace drawing
