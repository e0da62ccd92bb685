// Every text the renderer prints for the fitted drawing, with its place and
// its box on the page: the drawing's texts (Natures 11 and 12, anchored by
// their alignment code), the dimensions' values and the section-cut marks'
// two labels. One list serves the fit, which makes room for these boxes so
// that no shown text is lost at the box's edges, and the renderer, which
// prints them where the list says. Left out are only a text too large for
// the box at any scale, a drawing text the fit could not keep beside the
// others (TextesEcartes) and a note that would hide a dimension (below);
// never a dimension value.
//
// Values come before the drawing's texts (notes). The values are placed in
// the drawing's order clear of the texts, of one another and of the
// dimensions' end symbols (DimensionValuePlacement.h); a value that has no
// legible place beside the notes is placed again as if they were not there,
// the others keeping theirs. Then each note, on its white box, must leave
// every dimension's lines, arcs, leaders, end symbols and values visible, a
// point clear of their ink (EspaceEncre, DimensionClearance.h; a line as
// wide as its pen), and keep as much from every text kept before it: a
// note that would not is drawn smaller, a tenth of its size at a time down
// to the values' least size (TailleValeurMin), anchored as stored; failing
// that, it steps aside by at most its size, so that it still reads beside
// its point (a sash mark on an angle's arc), a mark of an opening (a hole
// number, a glazing mark, a filling reference) crossing no line of the item
// that its stored place does not, so that it stays in its leaf, off the
// mullion; one that still would is left out (`cede`) and said. No value
// ever gives way to a note.
//
// Reads the model, the configuration's layer switches and the fit state
// (DrawingFit.h); measures texts in the output control's font (AppliquePoliceTexte
// changes that font, the callers restore it). Units: page units of the
// output control (y downwards).
#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace drawing {

struct TexteImprime {
    qint32 element = 0;     // the element that prints it
    qint32 rangTexte = 0;   // row of TableTextes giving its font
    QString texte;          // as printed (trimmed)
    double angle = 0;       // radians, counterclockwise
    QPointF origine;        // page position of its upper left corner
    QPolygonF boite;        // its four corners on the page
    bool fondBlanc = false; // drawn on a white box (the drawing's texts)
    bool valeurCote = false;
    bool deplace = false; // a value placed elsewhere than its dimension built it
    QLineF renvoi;        // a value's leader from its box to its dimension line; null when none
    QLineF jambe;         // a moved leader note's level leg, moved with its text; null when none
    // A value printed smaller for want of a legible place at its size: the
    // factor of its font size (DimensionValuePlacement.h).
    double reduction = 1;
    // A value with no legible place near its own dimension: not printed, and
    // said by the renderer (DimensionValuePlacement.h).
    bool illisible = false;
    // A drawing text that, even at the least size, would hide a dimension's
    // line, symbol or value or overprint another text: left out and said
    // (SignaleNotesOmises).
    bool cede = false;
};

// The texts of the shown elements, in the drawing's order. A text whose size
// is on paper and whose box is larger than the fit's box (TexteMaxPage,
// DrawingFit.h) is left out, into `omis` when given: it fits at no scale,
// and the others keep theirs. So is a drawing text the fit left out
// (TextesEcartes): the values are placed as they are printed, without it.
std::vector<TexteImprime> TextesImprimes(std::vector<TexteImprime> *omis = nullptr);

// While one lives, TextesImprimes gives again the list of its last call when
// the fit state is the same (scale and texts left out; a list made at
// another origin is moved with it) instead of placing every value anew: the
// fit's last measure and the drawing then share one placement, the dearest
// step of a drawing's texts.
// The caller keeps one around the fit and the drawing of one item, between
// which the model and the configuration do not change; at its end the list
// is dropped, so the next item never sees it.
class MemoireTextes
{
public:
    MemoireTextes();
    ~MemoireTextes();
    MemoireTextes(const MemoireTextes &) = delete;
    MemoireTextes &operator=(const MemoireTextes &) = delete;
};

// The drawing texts (Natures 11 and 12, by element) that the fit leaves out
// because they do not fit the box beside the drawing at its fitted scale;
// set by the fit, empty before it.
extern std::vector<qint32> TextesEcartes;

// The shown drawing texts that cannot be drawn at all: their angle, size or
// place is not a finite number. Their trimmed texts, in the drawing's order.
std::vector<QString> TextesIndessinables();

// Says, once a drawing each with the item's name, the stored texts the drawing
// leaves out for a reason of their own: the notes in `omis` that gave way to
// the dimensions (`cede`, taken out of `omis`, which keeps the texts left out
// for want of room), and the shown leader notes (dimension kind 7) whose
// construction builds nothing (an elbow not strictly between the arrow's
// point and the end in x). Called by the renderer after the drawing.
void SignaleNotesOmises(std::vector<TexteImprime> &omis);

// The page box of what is printed beyond the geometry's extents: these texts
// with their leaders and legs, and the lines, arcs and end symbols of shown
// dimensions and cut marks.
// Nothing when there is none.
std::optional<QRectF> EncombrementTextesEtCotes(const std::vector<TexteImprime> &textes);

} // namespace drawing
