// Profile thumbnails and device-pixel arcs; see ProfileThumbnail.h.
#include "drawing/stored/ProfileThumbnail.h"

#include <QPalette>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/RecordLayout.h"
#include "framework/data/DatabaseUtilities.h"

namespace drawing {

namespace {

// A whole device pixel, halves to even, kept within the device's range.
qint32 pixel(double value)
{
    // Both range tests are written negated so that NaN, for which every comparison is false, is
    // caught here and becomes the minimum instead of reaching an undefined conversion.
    if (!(value > -2147483648.0))
        return std::numeric_limits<qint32>::min();
    if (!(value < 2147483647.0))
        return std::numeric_limits<qint32>::max();
    return qint32(std::nearbyint(value));
}

// The picture box's mapping from its units to its pixels (see des_PrepareVignette).
QTransform repereVignette(const framework::PictureBox &picture)
{
    const double w = picture.scaleWidth(), h = picture.scaleHeight();
    double b = 30, a = 30;
    // The longer side gets more units so that both axes keep one scale. A 200 by 100 box gives b =
    // 60 and a = 30, hence 200/120 = 100/60 pixels per unit, with the origin at pixel (100, 50).
    if (w > h && h > 0)
        b = 30 * w / h;
    else if (h > w && w > 0)
        a = 30 * h / w;
    // (-b, a) at the top left, (b, -a) at the bottom right.
    return QTransform(w / (2 * b), 0, 0, -h / (2 * a), w / 2, h / 2);
}

} // namespace

// `echelle` is units per pixel, so it divides: value 10 at scale 0.5 from origin 100 gives pixel
// 120, and 80 in des_VersPixelY, whose axis runs downwards.
qint32 des_VersPixelX(float echelle, qint32 origine, float valeur)
{
    return pixel(double(origine) + double(valeur) / double(echelle));
}

qint32 des_VersPixelY(float echelle, qint32 origine, float valeur)
{
    return pixel(double(origine) - double(valeur) / double(echelle));
}

void des_PrepareVignette(framework::PictureBox &picture)
{
    picture.clear();
}

bool des_DrawVignette(framework::PictureBox &picture, qint32 idProfil, const QString &nom, float angle, qint16 miroir)
{
    // Cleared before the tests, so a false return leaves an empty box and not the previous
    // profile's thumbnail.
    des_PrepareVignette(picture);
    if (!BaseProfilsOuverte || !framework::dv_TableNonVide(RsDessinsProfils) ||
        !des_SeekProfil(idProfil, nom.trimmed()))
        return false;
    const platform::Field field = RsDessinsProfils->field(QStringLiteral("binDessinIma"));
    if (field.actualSize() <= 0)
        return false;
    picture.clear();
    const QByteArray lignes =
        lireColonneDessin(RsDessinsProfils, QStringLiteral("binDessinIma"), QStringLiteral("des_DrawVignette"));
    // Also reached when the column does not uncompress; lireColonneDessin has then reported it,
    // and the result is still true.
    if (lignes.isEmpty())
        return true;
    QPainter painter(&picture.canvas());
    painter.setTransform(repereVignette(picture));
    // Width 0 is a cosmetic pen: lines stay one pixel wide whatever scale the transform applies.
    painter.setPen(QPen(QPalette().color(QPalette::WindowText), 0));
    const qint16 sens = miroir != 0 ? 1 : 0;
    // The bound requires a whole record, so a trailing part record is dropped and the reader stays
    // inside the bytes.
    for (qsizetype at = 0; at + TailleVignette <= lignes.size(); at += TailleVignette) {
        LigneVignette ligne;
        lireEnregistrement<EnrVignette>(RecordReader(lignes.constData() + at, TailleVignette), ligne);
        if (ligne.Nature == 0)
            continue;
        float x1 = ligne.X1, y1 = ligne.Y1, x2 = ligne.X2, y2 = ligne.Y2;
        des_RotatePoint(x1, y1, angle, sens);
        des_RotatePoint(x2, y2, angle, sens);
        if (ligne.Nature == 1)
            painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    // The painter must release the canvas before the box is asked to repaint.
    painter.end();
    picture.update();
    return true;
}

// The radius comes from s alone; e only gives the end angle. Each exit must restore the painter
// saved here.
void des_DrawArc(QPainter &painter, float cx, float cy, float sx, float sy, float ex, float ey, float echelle,
                 float origineX, float origineY, const QColor &couleur)
{
    const qint32 ox = pixel(origineX), oy = pixel(origineY);
    const double r = std::hypot(double(sx - cx), double(sy - cy));
    const QPoint debut(des_VersPixelX(echelle, ox, sx), des_VersPixelY(echelle, oy, sy));
    const QPoint fin(des_VersPixelX(echelle, ox, ex), des_VersPixelY(echelle, oy, ey));
    painter.save();
    painter.setPen(QPen(couleur, 0));
    // Compared after rounding to pixels, so an arc whose ends share a pixel, a full circle
    // included, is drawn as one point.
    if (debut == fin) {
        painter.drawPoint(debut);
        painter.restore();
        return;
    }
    const QPoint coin1(des_VersPixelX(echelle, ox, float(cx - r)), des_VersPixelY(echelle, oy, float(cy + r)));
    const QPoint coin2(des_VersPixelX(echelle, ox, float(cx + r)), des_VersPixelY(echelle, oy, float(cy - r)));
    const double u0 = des_Angle(cx, sx, cy, sy), v0 = des_Angle(cx, ex, cy, ey);
    // Subtracted as doubles because clamped pixels can lie further apart than a qint32 holds.
    if (std::abs(double(coin2.x()) - coin1.x()) <= 32767 && std::abs(double(coin2.y()) - coin1.y()) <= 32767) {
        // Qt's angles run counterclockwise as seen, like the drawing's.
        double balayage = v0 - u0;
        // Keeps the sweep counterclockwise: from 350 to 10 degrees, -340 becomes 20.
        if (balayage <= 0)
            balayage += 2 * M_PI;
        // Qt takes sixteenths of a degree, so a quarter turn is 1440.
        painter.drawArc(QRect(coin1, coin2), int(std::lround(u0 * 180 / M_PI * 16)),
                        int(std::lround(balayage * 180 / M_PI * 16)));
        painter.restore();
        return;
    }
    // Too large for the device's arc: a polyline of steps of about two pixels.
    double u = u0;
    // Puts the start a turn back, below the end; otherwise the rising loop would add no point.
    if (u > v0)
        u -= 6.28318;
    // At most 65,536 steps, whatever the radius.
    const double pas = std::max(2 * std::atan(2 * double(echelle) / r), (v0 - u) / 65536);
    QPolygon points;
    auto ajoute = [&](double a) {
        points.append(QPoint(des_VersPixelX(echelle, ox, float(cx + r * std::cos(a))),
                             des_VersPixelY(echelle, oy, float(cy + r * std::sin(a)))));
    };
    // A zero step would never end the loop.
    if (pas > 0)
        for (double a = u; a <= v0; a += pas)
            ajoute(a);
    // The loop can stop short of the end angle, so the end is added explicitly.
    ajoute(v0);
    painter.drawPolyline(points);
    painter.restore();
}

} // namespace drawing
