// The profile library's drawing helpers outside the item drawing: the
// thumbnail of a profile section in a picture box (its "binDessinIma" lines),
// and an arc drawn in device pixels that falls back to a polyline when the
// circle is too large for the device. No program of the suite calls them;
// they serve a parameter form that shows a profile beside its list.
#pragma once

#include <QColor>
#include <QPainter>
#include <QString>

#include "framework/forms/PictureBox.h"

namespace drawing {

// Clears the picture box and sets its coordinate system: origin at the
// centre, y upwards, 30 units from the centre to the nearer edges.
void des_PrepareVignette(framework::PictureBox &picture);

// Draws the thumbnail of profile (id, name) turned by `angle` degrees and
// mirrored when `miroir` is not 0. False when the library is not open, the
// profile is not in it or has no thumbnail; true once drawn (also when the
// thumbnail holds no line).
bool des_DrawVignette(framework::PictureBox &picture, qint32 idProfil, const QString &nom, float angle, qint16 miroir);

// The arc of centre c from s counterclockwise to e (drawing units), on a
// device whose pixel is `echelle` units, with the drawing's origin at pixel
// (origineX, origineY), in `couleur`.
void des_DrawArc(QPainter &painter, float cx, float cy, float sx, float sy, float ex, float ey, float echelle,
                 float origineX, float origineY, const QColor &couleur);

// Device pixel of a drawing value: origin + value / scale (x), origin - value /
// scale (y), the origin taken as a whole number, rounded half to even.
qint32 des_VersPixelX(float echelle, qint32 origine, float valeur);
qint32 des_VersPixelY(float echelle, qint32 origine, float valeur);

} // namespace drawing
