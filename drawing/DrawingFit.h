// Fitting an item drawing into its box on the page: the fitting state that
// every drawing primitive reads (scale, page origin, unit factors), the output
// control drawing goes to, the fit itself with the bands of the chained
// dimensions, and the conversion of a drawing point to a page position.
//
// Called by ImprimeElevation (ImprimeElevation.h) once per drawing, after the
// model was built and the dimension levels collected; read by the renderer
// (DrawingRenderer.h) and the profile placement. Units: drawing points are
// millimetres of the item (y upwards), page positions are page units of the
// output control (twips on the print document, y downwards), bands and used
// sizes are millimetres on paper.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

namespace platform {
class PrintCanvas;
}

namespace drawing {

// The control every drawing primitive draws on (the print document while a
// dossier is composed); nothing is drawn while it is null.
extern platform::PrintCanvas *ControleSortie;

// Fitting state of the drawing being printed.
extern float EchelleCourante; // mm on paper per mm of the item
extern qint32 OrigineX;       // page position of the drawing point (0, 0)
extern qint32 OrigineY;
extern float MmParUnite; // mm on paper per page unit of the output control
extern float MmParPoint; // mm per font point
struct PairePixels {
    float X = 1, Y = 1;
};
extern PairePixels TwipsParPixelSortie; // page units per device pixel of the output

// The page rectangle the drawing was given (its place and used size): no
// primitive draws outside it. Empty before a fit: nothing is drawn.
extern QRectF CadreDessin;

// The largest box, page units, of a text whose size is on paper: the box the
// fit was given. Such a text larger than that fits at no scale; it is left
// out of the fit and of the drawing alone (DrawingTexts.h). Empty before a
// fit: no text is left out for its size.
extern QSizeF TexteMaxPage;

// Page position of a drawing point, rounded to whole page units; a point that
// is not a finite number, or lies beyond the page units' range, gives false.
bool PointVersPage(float x, float y, qint32 &X, qint32 &Y);

// The same as a point of the page, for the geometry that places texts and
// cuts lines.
bool PointVersPage(float x, float y, QPointF &p);

// True while the drawing goes to a drawing surface saved as a picture file
// (ExporteElevationFichier.h) instead of the print document.
extern bool ModeDessinFichier;

// Millimetres on paper per unit of the drawing surface: a unit is 1.7619
// twips, so that a drawing fills a metafile of some 3,000 units.
inline constexpr float MmParUniteSurface = float(25.4 / 1440 * 1.7619);

// The unit factors of the output control (MmParUnite, MmParPoint,
// TwipsParPixelSortie): the drawing surface's own while ModeDessinFichier is
// set (a font point is then one unit), else the print document's, 25.4 / 1440
// mm per twip without a control.
void DefinitUnitesSortie();

// Unit factors of the output control, then the fit (box in cm). A drawing
// whose extents have no size in either direction, or are not finite, gets
// scale 0, a used size of the box and false: the caller prints the picture
// instead.
bool VsPRT_calculratioimpr(qint32 x, qint32 y, float largeurCm, float hauteurCm, float echelleMax, float &largeurMm,
                           float &hauteurMm);

// The fit proper (box in mm): the largest scale up to `echelleMax` at which the
// visible drawing and the bands of its visible dimension levels fit the box,
// and with them every shown text (but one too large for the box at any
// scale, or a note that gives way to the dimensions), dimension value and
// dimension or cut-mark line (DrawingTexts.h),
// measured in the configured fonts: the model must be styled first. The
// scale shrinks for the texts down to a fifth of the geometry's own; when the
// drawing texts do not all fit together by then, it shrinks on, down to a
// twentieth, for those that each fit beside the drawing and its dimensions,
// and a drawing text that fits neither alone nor beside those kept before it
// is left out (TextesEcartes, said by the renderer). Dimension values are
// never left out for the texts. When even the geometry and its values do
// not fit at a twentieth, the drawing keeps the geometry's own scale and
// its box takes the values and dimensions; the drawing texts beyond it are
// left out (said).
// Whatever lies left of or above the geometry's bands moves
// the drawing right or down, so nothing leaves the box at (x, y). Sets
// EchelleCourante, OrigineX, OrigineY, CadreDessin, TexteMaxPage and
// TextesEcartes and returns the used
// size in mm on paper. Extents of zero width fit by the height, and the
// other way round. Returns false (nothing to draw) when the extents have no
// size at all or are not finite numbers.
bool CalculEchelleCadrage(qint32 x, qint32 y, float largeurMm, float hauteurMm, float echelleMax, float &largeurUtile,
                          float &hauteurUtile);

// The band on paper of one side with `niveaux` visible levels: n x sDistCote
// + sPoliceTailleCote, 0.1 mm without levels.
float BandeCotes(qint32 niveaux);

// Back to the state before any drawing (tests).
void ResetDrawingFit();

} // namespace drawing
