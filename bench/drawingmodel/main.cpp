// bench_drawingmodel: writes an item drawing of 1,000 primaries (filleted
// outlines, polylines, circles, arcs, texts, dimensions with their points,
// hatches, section cuts), loads its eleven columns as the printing entry
// does, and prints the milliseconds of loading the columns and of building
// the model, each the best of the runs.
//
//   bench_drawingmodel [primaries] [runs]
#include "drawing/model/DrawingModel.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/stored/StoredDrawing.h"
#include "drawing/stored/StoredDrawingWriter.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace drawing;

// Builds the columns once in memory, then loads and builds them again on every run, so all runs
// work on the same bytes. Loading fills shared tables that the model builder then reads, which is
// why the two steps keep their order inside a run. Each step is timed apart and its smallest time
// kept.
int main(int argc, char **argv)
{
    const int primaries = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 50;
    StoredDrawingWriter w;
    // The bound is on the primaries stored so far (bytes divided by the size of one), not on k,
    // which counts figures and picks their kind and place: k = 23 gives x = 450, y = 150 and a
    // section cut.
    for (int k = 0; w.enregistrements(QStringLiteral("BinPrimaires")).size() / TaillePrimaire < primaries; ++k) {
        const double x = (k % 20) * 150, y = (k / 20) * 150;
        switch (k % 8) {
        case 0:
            w.rectangle(32, 3, QRectF(x, y, 120, 100), 8, QStringLiteral("1"));
            break;
        case 1:
            w.polyligne(2, 3, {{x, y}, {x + 50, y + 20}, {x + 100, y}, {x + 120, y + 90}, {x, y + 100}});
            break;
        case 2:
            w.cercle(3, {x + 60, y + 50}, 12);
            break;
        case 3:
            w.arc(3, {x + 60, y + 50}, 40, 0.3, 2.5);
            break;
        case 4:
            w.texte(7, {x, y}, QStringLiteral("Texte %1").arg(k), -20, 0.1f, 2);
            break;
        case 5:
            w.cote(1, 1, {x, y - 20}, {{0, 20}, {120, 20}, {0, 0}, {120, 0}});
            break;
        case 6:
            w.hachure(10, {x, y}, {{0, 0}, {60, 60}, {60, 0}, {120, 60}, {0, 30}, {30, 60}});
            break;
        default:
            w.coupe(6, {x, y + 50}, {140, 0}, {0, -20}, QStringLiteral("B"));
            break;
        }
    }
    // Taken out before any timing, in the order of ColonnesDessin, so the same index later pairs a
    // name with its bytes.
    QList<QByteArray> columns;
    for (const char *column : ColonnesDessin)
        columns.append(w.octets(QString::fromLatin1(column)));

    // -1 means no run has been timed yet; the first time replaces it whatever its size.
    qint64 bestLoad = -1, bestBuild = -1;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        // The tables outlive a run, so emptying and preparing them is repeated here and counts in
        // the loading time.
        VideTablesBin();
        InitTablesDessin();
        for (int k = 0; k < int(std::size(ColonnesDessin)); ++k)
            chargeColonne(QString::fromLatin1(ColonnesDessin[k]), columns.at(k));
        const qint64 load = timer.nsecsElapsed();
        timer.start();
        TransfertPrimairesElevation();
        const qint64 build = timer.nsecsElapsed();
        bestLoad = bestLoad < 0 ? load : std::min(bestLoad, load);
        bestBuild = bestBuild < 0 ? build : std::min(bestBuild, build);
    }
    // These counts are read from the tables as the last run left them.
    std::printf("primaries %d, elements %d, texts %d, dimensions %d, dimension points %d\n", BinPrimaires.count,
                TablePrimaires.count, TableTextes.count, TableCotes.count, TablePointsCotes.count);
    std::printf("loading the columns: %.3f ms; building the model: %.3f ms (best of %d)\n", bestLoad / 1e6,
                bestBuild / 1e6, runs);
    return 0;
}
