// Fuzz target for the stored item drawing, through the whole printing
// pipeline: the input is split into columns, loaded through the drawing row as
// the printing entry loads it, the model is built from them; profile layers
// are loaded and placed at every placement the drawing lists; then the
// dimension levels are collected, the drawing is fitted into a 9 cm box and
// rendered on a recording canvas.
//
// Input: a run of chunks, each one byte naming the column (its value modulo
// 21: 0 to 10 the eleven drawing columns in loading order, 11 to 20 the ten
// profile layers), two bytes of length (little-endian) and that many bytes.
// A drawing column's bytes are records that the target compresses, unless the
// naming byte's high bit is set: then they are the stored (compressed) column
// itself. A later chunk for the same column replaces the earlier one.
//
// Beyond memory and undefined-behaviour faults, the target stops on a second
// message for one drawing (a damaged drawing shows at most one) and on any
// drawing operation outside the drawing's box, or a box that does not start
// at the place the drawing was given.
#include "datalayer/project/ProjectRecordsets.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingFit.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/DrawingRenderer.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/model/ProfilePlacement.h"
#include "drawing/stored/StoredDrawing.h"
#include "drawing/TextFont.h"
#include "platform/os/Compression.h"
#include "platform/os/MessageSink.h"
#include "platform/os/fuzz/FuzzSupport.h"
#include "platform/print/PrintCanvas.h"

#include <QByteArray>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
int messages = 0;

class RecordingCanvas : public platform::PrintCanvas
{
public:
    QList<platform::DrawOp> ops;

protected:
    void addOp(platform::DrawOp op) override { ops.append(std::move(op)); }
};

// A measurement that follows the font size and needs no font files: each
// character half the size wide, each line the size high (twips).
QSizeF ligne(double size, const QString &line)
{
    return QSizeF(double(line.size()) * size * 10, size * 20);
}

// A text as the canvas writes it: its lines (tabs as four blanks, one line
// per line break), the widest, and from the first line's top to the last
// one's foot. The canvas writes each line one of its own line heights under
// the one before, whatever this measure says a line is.
QSizeF mesure(const platform::PrintCanvas &canvas, const QString &text)
{
    const QStringList lines = canvas.writtenLines(text);
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, ligne(canvas.font().size, line).width());
    if (lines.isEmpty())
        return {};
    return QSizeF(widest, double(lines.size() - 1) * canvas.lineHeight() + ligne(canvas.font().size, {}).height());
}

// The corners an operation reaches on the page, and how far past them it may
// go: a text is turned by its angle in whole tenths of a degree, the renderer
// placed it by the exact angle.
QList<QPointF> reach(const platform::DrawOp &op, double &slack)
{
    slack = 1;
    QList<QPointF> points;
    if (const auto *line = std::get_if<platform::LineOp>(&op)) {
        points << line->line.p1() << line->line.p2();
    } else if (const auto *rect = std::get_if<platform::RectOp>(&op)) {
        points << rect->rect.topLeft() << rect->rect.bottomRight();
    } else if (const auto *ellipse = std::get_if<platform::EllipseOp>(&op)) {
        points << ellipse->rect.topLeft() << ellipse->rect.bottomRight();
    } else if (const auto *poly = std::get_if<platform::PolyOp>(&op)) {
        points << QList<QPointF>(poly->points.begin(), poly->points.end());
    } else if (const auto *text = std::get_if<platform::TextOp>(&op)) {
        const QSizeF extent = ligne(text->font.size, text->text); // one written line
        const double a = text->font.angle * M_PI / 1800;
        const QPointF along(extent.width() * std::cos(a), -extent.width() * std::sin(a));
        const QPointF down(extent.height() * std::sin(a), extent.height() * std::cos(a));
        points << text->origin << text->origin + along << text->origin + down << text->origin + along + down;
        slack += 0.001 * (extent.width() + extent.height());
    }
    return points;
}

// The configuration of a dossier's drawing: every layer shown but the glazing
// marks (their texts come from the project database), dimensions with arrows
// and levels.
void configure()
{
    drawing::ResetDrawingConfig();
    drawing::ResetDimensionLevels();
    drawing::ConfigDessin.sDistCote = 3.5f;
    drawing::ConfigDessin.sPoliceTailleCote = 3;
    drawing::ConfigDessin.oTypeSymbole = 3;
    drawing::ConfigDessin.sTailleSymbole = 2;
    drawing::ConfigDessin.bTraitCoupe = true;
    drawing::ConfigDessin.bDessinEnCouleur = true;
    drawing::CalqueVisible[21] = false;
}

// Places the loaded profile at every placement of the drawing, as the model
// builder does with a profile found in the library.
void placeProfiles()
{
    for (qint32 k = 1; k <= drawing::BinDessins.count; ++k) {
        const drawing::DessinBin d = drawing::BinDessins[k];
        if (!(d.Echelle > 0) || d.Calque < 0 || d.Calque >= drawing::NbCalques)
            continue;
        drawing::TablePlacements.count = 1;
        drawing::TablePlacements[1] = drawing::PointPlacement{d.X, d.Y};
        drawing::ProfilAngle = d.Rotation;
        drawing::ProfilEchelle = d.Echelle;
        drawing::ProfilMiroir = qint16(std::abs(int(d.Miroir)));
        drawing::ProfilPointAccroche = 0;
        drawing::RegenererProfil(d.Calque);
        drawing::TablePlacements.count = 0;
    }
}

// Fits and renders the model; aborts on an operation outside the drawing's box.
void render()
{
    RecordingCanvas canvas;
    drawing::ControleSortie = &canvas;
    drawing::DefinitUnitesSortie();
    drawing::DefinitMesureTexte(mesure);
    drawing::CollecteNiveauxCotes();
    constexpr qint32 x = 1440, y = 2880;
    float width = 0, height = 0;
    if (drawing::CalculEchelleCadrage(x, y, 90, 90, 1, width, height)) {
        const QRectF box = drawing::CadreDessin;
        if (box.left() != x || box.top() != y)
            std::abort();
        drawing::DessineElevation();
        for (const platform::DrawOp &op : canvas.ops) {
            double slack = 1;
            const QList<QPointF> points = reach(op, slack);
            const QRectF allowed = box.adjusted(-slack, -slack, slack, slack);
            for (const QPointF &p : points)
                if (!allowed.contains(p))
                    std::abort();
        }
    }
    drawing::DefinitMesureTexte({});
    drawing::ResetDrawingFit();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts and text metrics need the application, offscreen.
    fuzzsupport::startGuiApplication(argc, argv);
    platform::setMessageSink([](const platform::Message &) {
        ++messages;
        return platform::AnswerOk;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr int drawingColumns = int(std::size(drawing::ColonnesDessin));
    constexpr int profileLayers = int(std::size(drawing::ColonnesProfil));
    QStringList names;
    for (const char *column : drawing::ColonnesDessin)
        names << QString::fromLatin1(column);
    QVariantList row(drawingColumns);
    QList<QByteArray> layers(profileLayers);

    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t tag = data[at];
        const size_t length = std::min<size_t>(size - at - 3, size_t(data[at + 1]) | size_t(data[at + 2]) << 8);
        const QByteArray bytes(reinterpret_cast<const char *>(data + at + 3), qsizetype(length));
        at += 3 + length;
        const int column = (tag & 0x7f) % (drawingColumns + profileLayers);
        if (column < drawingColumns)
            row[column] = (tag & 0x80) ? bytes : platform::compressBlock(bytes);
        else
            layers[column - drawingColumns] = bytes;
    }

    messages = 0;
    drawing::VideTablesBin();
    drawing::InitTablesDessin();
    datalayer::RsDessinAssocie = platform::Recordset::fromRows(names, {row});
    for (void (*loader)() :
         {drawing::ChargeBinGroupes, drawing::ChargeBinDessins, drawing::ChargeBinPrimaires, drawing::ChargeBinConges,
          drawing::ChargeBinTraits, drawing::ChargeBinTextes, drawing::ChargeBinMotifs, drawing::ChargeBinCotes,
          drawing::ChargeBinPointsCotes, drawing::ChargeBinHachures, drawing::ChargeBinPointsHachures})
        loader();
    configure();
    drawing::TransfertPrimairesElevation();
    for (int k = 0; k < profileLayers; ++k)
        drawing::chargeCoucheProfil(QString::fromLatin1(drawing::ColonnesProfil[k]), layers[k]);
    if (messages > 1)
        std::abort();
    placeProfiles();
    render();

    datalayer::RsDessinAssocie.reset();
    drawing::VideTablesBin();
    drawing::InitTablesDessin();
    drawing::des_ResetProfil();
    return 0;
}
