// Printing one item's drawing: the entry through which the dossier's item
// sheet draws an item at a place on the page, in a box, under a drawing
// configuration.
//
// It loads the item's stored vector drawing (tbl_DessinAssocie, drawing type
// 4), builds the model with its placed profile sections, fits it into the box
// with the bands of its chained dimensions and renders it on ControleSortie
// (DrawingFit.h), which the caller sets to the print document. An item without
// a stored drawing, with nothing on a layer other than 0, or whose drawing has
// no size at all, or whose stored drawing is damaged or spreads far beyond the
// item (said), gets its stored picture (binWMF of tbl_Elevation) in a square
// instead; without a picture nothing is drawn. Messages about the drawing name
// the item, also those about texts that cannot be drawn. The caller moves its
// layout on by the used size.
//
// Units: x, y page units (twips); box in cm; used sizes mm on paper. Database
// failures (configuration, mark values) pass to the caller as
// platform::DbException.
#pragma once

#include <QtGlobal>

namespace drawing {

// The configuration used when the caller gives none.
inline constexpr qint32 ConfigDessinParDefaut = 4;

// Prints (or, with `mesureSeulement`, only measures) the drawing of item
// `numeroRepere` of project `idProjet`. A configuration id of 0 becomes 4, a
// zero box side takes the configuration's box, a zero scale its default scale
// (1 / sEchelle, 1 when that is 0); the id and scale are written back. The
// scale is a ceiling: a small drawing is not blown up past it. Measuring an
// item without a drawing negates the scale, so the caller can tell.
void ImprimeElevation(qint32 idProjet, qint32 numeroRepere, qint32 &idConfig, qint32 x, qint32 y, float largeurCm,
                      float hauteurCm, float &echelle, float &largeurUtile, float &hauteurUtile, bool mesureSeulement);

// The configuration an item drawing is drawn under, loaded: `idConfig` 0
// becomes `parDefaut`; a zero box side takes the configuration's box and a
// zero scale its default scale (1 / sEchelle, 1 when that is 0).
void ChoisitConfigElevation(qint32 &idConfig, qint32 parDefaut, float &largeurCm, float &hauteurCm, float &echelle);

// Loads the positioned item's drawing, styles it with the loaded configuration
// and fits it into the box at (x, y) on ControleSortie, whose units are set
// first. False when the drawing has nothing to show, no size, or extents no
// item could have (said): its stored picture then stands in. The used sizes are mm on paper.
bool ChargeEtCadreElevation(qint32 idProjet, qint32 numeroRepere, qint32 x, qint32 y, float largeurCm,
                            float hauteurCm, float echelle, float &largeurUtile, float &hauteurUtile);

// Loads the drawing of the positioned RsDessinAssocie row into emptied tables
// and builds its model, profile sections placed (the profile library is left
// open for the caller to close).
void ChargeDessinElevation();
// Whether the built model has anything on a layer other than 0 and every
// column of the drawing could be read: a drawing without, or a damaged one,
// is printed as the item's stored picture.
bool DessinElevationPresent();

// Names the item in every message of the drawing routines while it lives
// (DrawingErrors.h): its number and its name.
class RepereNomme
{
public:
    RepereNomme(qint32 idProjet, qint32 numeroRepere);
    ~RepereNomme();
    RepereNomme(const RepereNomme &) = delete;
    RepereNomme &operator=(const RepereNomme &) = delete;
};

// The item's stored picture at (x, y) in a square of the box width (9 cm when
// it is below 3 or above 15 cm); returns the square's side in mm, also when
// the item has no picture.
float ImprimeImageElevation(qint32 idProjet, qint32 numeroRepere, qint32 x, qint32 y, float largeurCm);

} // namespace drawing
