// Side and transom codes of a frame member: which side of a frame (or which
// kind of transom) a member is, derived from the angle it is drawn at, and
// the label of each code.
//
// Angles are radians in single precision, as the stored drawings give them;
// the thresholds are the single-precision values of the multiples of pi
// (pi = 3.1415926535), so a member drawn exactly at pi/4 is a bottom member
// and one at exactly 3pi/4 a top member. A frame drawn counter-clockwise from
// its bottom member gets its sides in the order bottom, right, top, left.
//
// Callers: the fabrication and drawing code of Foliopress and Lotcourier.
#pragma once

#include <QString>
#include <QStringList>

namespace datalayer {

// Side codes 1 top, 2 right, 3 bottom, 4 left; transom codes 11 horizontal,
// 12 vertical, 13 angled.
enum CoteMembre { CoteHaut = 1, CoteDroit = 2, CoteBas = 3, CoteGauche = 4 };
enum OrientationTraverse { TraverseHorizontale = 11, TraverseVerticale = 12, TraverseEnAngle = 13 };

// Translated label of a side or transom code; the empty text for another code.
QString fab_CoteLibelle(int cote);
// The short form ("@Haut", "@Hor"...), translated likewise.
QString fab_CoteLibelleCourt(int cote);

int fab_CoteDepuisAngle(float angle);
// Exactly 0 or pi: horizontal; exactly pi/2 or 3pi/2: vertical; else angled.
int fab_OrientationTraverse(float angle);
// The side of a member, or its transom code when the member is a transom
// (its group is the frame's or the sash's transom group, or it is a glazing
// bar profile of the glazing-bar group). Reads the object codes of the start-up.
int fab_PositionMembre(int codeObjet, float angle);

// The keys of the two label routines above.
QStringList memberSideCaptionKeys();

} // namespace datalayer
