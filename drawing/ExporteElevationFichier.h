// Saving one item's drawing to a picture file: the same drawing as the
// dossier prints (ImprimeElevation.h), drawn on a drawing surface and saved
// as a Windows metafile by the suite's metafile writer
// (platform/print/MetafileWriter.h); an item without a vector drawing gets a copy
// of its stored picture (binWMF of tbl_Elevation) instead.
//
// The surface's unit is 1.7619 twips (DrawingFit.h: MmParUniteSurface), so
// a 9 cm drawing is some 2,900 units wide, well inside a metafile's 16-bit
// coordinates; the metafile's header gives its size on paper. No program of
// the suite calls it; it serves whoever needs an item's drawing as a file.
//
// Units: box in cm; used sizes mm on paper. Failures (a file that cannot be
// replaced or written) are shown through the message sink and give false.
#pragma once

#include <QString>
#include <QtGlobal>

namespace drawing {

// Saves the drawing of item `numeroRepere` of project `idProjet` to `chemin`,
// replacing a file there. A configuration id of 0 becomes 1, a zero box side
// takes the configuration's box, a zero scale its default scale (both written
// back); the scale is a ceiling. The used size is the drawing's, or for a
// copied picture 10 x the box width (90 mm when it is below 3 or above 15
// cm), 0 when the item has no picture either (no file is written then).
bool ExporteElevationFichier(qint32 idProjet, qint32 numeroRepere, qint32 &idConfig, float largeurCm, float hauteurCm,
                             float &echelle, float &largeurUtile, float &hauteurUtile, const QString &chemin);

} // namespace drawing
