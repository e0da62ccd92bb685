// Writing the drawn cross-section of one profile: shapes declared in a few
// lines become the ten compressed layer columns (and the thumbnail) of a
// Tbl_Dessins_Profils row (ProfileLibrary.h). Used by the tests and by the
// installation builder's profile library.
//
// Primaries are numbered 1, 2, ... in declaration order and the other layers
// name them by that number. Points are profile millimetres; the text height
// is in profile millimetres too (it scales with the placed drawing).
#pragma once

#include <QByteArray>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

#include "drawing/stored/RecordWriter.h"
#include "drawing/stored/StoredDrawingWriter.h"

namespace drawing {

class ProfileSectionWriter
{
public:
    Plume plume;
    StyleTexte styleTexte;
    StyleCote styleCote;

    // A chain of `type` (2, 3, 32, 42) from `origine`, corner to corner, with
    // its fillets; a motif name fills it. Returns the primary's number.
    qint16 contour(qint16 type, QPointF origine, const QList<SegmentDeclare> &segments, const QString &motif = {});
    // A line (type 1) from `depuis` along `vecteur`.
    qint16 ligne(QPointF depuis, QPointF vecteur);
    qint16 texte(QPointF ancre, const QString &texte, float hauteur, float angle = 0, qint16 alignement = 0);
    // A dimension (type 21); points are offsets from `ancre`.
    qint16 cote(qint16 typeCote, QPointF ancre, const QList<QPointF> &points, const QString &texte = {},
                float hauteurTexte = 2.5f);
    // A hatch (type 22): its first line from `origine` to `origine + premiere`,
    // then lines between the further points in pairs (offsets from `origine`).
    qint16 hachure(QPointF origine, QPointF premiere, const QList<QPointF> &points = {});
    void pointAccroche(QPointF point);
    // A line of the thumbnail, in its whole units (half-height 30).
    void vignette(const QLineF &ligne);

    // The ten layers and "binDessinIma", uncompressed or as stored (a null
    // array for a layer without records).
    static QList<QString> colonnes();
    QByteArray octets(const QString &colonne) const;
    QByteArray colonneStockee(const QString &colonne) const;

private:
    qint16 primaire(QPointF point, qint16 type);
    void trait(qint16 primaire, QPointF vecteur, qint16 conge);
    void enregistreTexte(qint16 primaire, const QString &texte, float hauteur, float angle, qint16 alignement);

    QMap<QString, RecordWriter> m_couches;
    qint16 m_primaires = 0, m_conges = 0, m_cotes = 0, m_hachures = 0;
};

} // namespace drawing
