// Model elements written straight into the drawing tables for the tests of
// dimensions and texts on a recording canvas: lines, a rectangle, dimensions
// styled as the demo's, and chains of them. Header-only, as DrawingFixture.h.
#pragma once

#include "drawing/model/DrawingModel.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace drawingtest {

// An element of `nature` from (x1, y1) to (x2, y2), drawing mm.
inline qint32 element(qint16 nature, float x1, float y1, float x2, float y2, qint16 calque = 3, qint32 couleur = 0)
{
    using namespace drawing;
    const qint32 n = AjoutePrimaire();
    TablePrimaires[n] = Primaire{n, couleur, n, x1, y1, x2, y2, 0.1f, 1, nature, calque, 0};
    return n;
}

inline void rectangle(float x0, float y0, float x1, float y1)
{
    element(1, x0, y0, x1, y0);
    element(1, x1, y0, x1, y1);
    element(1, x1, y1, x0, y1);
    element(1, x0, y1, x0, y0);
}

// A dimension as the demo's configuration styles it: outlined arrowheads of
// 3 mm, the value in a gap of the line, extension lines of 2 drawing mm.
// A kept text replaces the measured value.
inline qint32 cote(qint16 kind, QPointF O, const QList<QPointF> &offsets, qint16 calque = 3, const QString &garde = {},
                   qint32 couleur = 0)
{
    using namespace drawing;
    const qint32 i = element(21, float(O.x()), float(O.y()), float(O.x()), float(O.y()), calque, couleur);
    Primaire &e = TablePrimaires[i];
    e.DebutChaine = AjouteCote();
    TableCotes[e.DebutChaine] = CoteDessin{i, 0, 3, 2, 0.1f, 0, 5, kind, -1, 0, qint16(garde.isEmpty() ? 0 : -1), 0};
    e.Lien = AjouteTexte();
    TableTextes[e.Lien] = TexteDessin{i, 0, 3, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial"), garde};
    for (const QPointF &p : offsets) {
        const qint32 k = AjoutePointCote();
        TablePointsCotes[k] = {float(p.x()), float(p.y()), e.DebutChaine};
    }
    return i;
}

// A chain of pieces along the item's lower edge (y = 0) from x0, on a level.
inline void chaineBas(double x0, const QList<double> &pieces, int niveau, qint16 calque, qint32 couleur = 0)
{
    for (double l : pieces) {
        cote(11, {x0, 0}, {{0, 1}, {l, 1}, {double(niveau), 0}, {0, 1}}, calque, {}, couleur);
        x0 += l;
    }
}

} // namespace drawingtest
