// A print canvas that keeps every drawing operation it receives, for the
// fit, renderer and placement tests; and a fixed text measurement (100 twips
// a character, 200 high) so that text boxes do not depend on the fonts.
#pragma once

#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingFit.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/TextFont.h"
#include "platform/print/PrintCanvas.h"

#include <QList>

namespace drawingtest {

class RecordingCanvas : public platform::PrintCanvas
{
public:
    QList<platform::DrawOp> ops;

protected:
    void addOp(platform::DrawOp op) override { ops.append(std::move(op)); }
};

// A model and configuration reset, the canvas as output with the fixed
// measurement; undone on destruction.
struct DrawingOnCanvas {
    RecordingCanvas canvas;
    DrawingOnCanvas()
    {
        drawing::ResetDrawingConfig();
        drawing::ResetDimensionLevels();
        drawing::ResetDrawingFit();
        drawing::InitTablesDessin();
        drawing::ConfigDessin.bDessinEnCouleur = true;
        drawing::ControleSortie = &canvas;
        drawing::DefinitUnitesSortie();
        drawing::DefinitMesureTexte(
            [](const platform::PrintCanvas &, const QString &t) { return QSizeF(100.0 * t.size(), 200); });
    }
    ~DrawingOnCanvas()
    {
        drawing::DefinitMesureTexte({});
        drawing::ResetDrawingFit();
        drawing::InitTablesDessin();
    }
};

} // namespace drawingtest
