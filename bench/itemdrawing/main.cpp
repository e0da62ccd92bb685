// bench_itemdrawing: builds an item drawing of about 1,000 model elements
// (arched frames with a rounded glazing, filleted outlines with solid and
// hatched fills, circles, arcs, hatch lines, texts at several angles), then
// prints the milliseconds that fitting and rendering it into a 9 cm box adds
// to writing one empty PDF page, the best of the runs. The last page drawn is
// kept as a PDF to look at.
//
//   bench_itemdrawing [output.pdf] [runs]
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingFit.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/DrawingRenderer.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/stored/StoredDrawing.h"
#include "drawing/stored/StoredDrawingWriter.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/PrintOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace drawing;

namespace {

// An arched window of width w: frame lines with a half-circle head, a glazing
// whose two top corners are rounded into a half circle, a sill hatch, texts.
void fenetreCintree(StoredDrawingWriter &d, double x, double w)
{
    const double h = 1.5 * w, r = w / 2;
    d.plume = {0, 0.3f, 0};
    d.polyligne(1, 3, {{x, h - r}, {x, 0}, {x + w, 0}, {x + w, h - r}});
    d.arc(3, {x + r, h - r}, float(r), 0, 3.1415926535);
    const double g = 60, gw = w - 2 * g, gr = gw / 2;
    d.plume = {0xF0E0C0, 0.1f, 0};
    d.chaine(32, 10, {x + g, g},
             {{{gw, 0}, std::nullopt},
              {{0, h - 2 * g}, CongeDeclare{{0, -gr}, {-gr, 0}, {-gr, -gr}}},
              {{-gw, 0}, CongeDeclare{{gr, 0}, {0, -gr}, {gr, -gr}}},
              {{0, -(h - 2 * g)}, std::nullopt}},
             QStringLiteral("1"));
    d.plume = {0, 0.1f, 0};
    d.hachure(10, {x, -40}, {{0, 0}, {40, 40}, {40, 0}, {80, 40}, {80, 0}, {120, 40}});
    d.texte(3, {x + r, h / 3}, QStringLiteral("Cintre %1").arg(int(w)), 3, 0, 2);
    d.texte(3, {x + 20, h / 2}, QStringLiteral("Montant"), 2.5f, 1.5707963f, 0);
    d.texte(3, {x + w - 20, 40}, QStringLiteral("Pente"), 2.5f, 0.5f, 1);
    d.texte(3, {x + r, 20}, QStringLiteral("Renvers"), -40, 3.1415926f, 2);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString sortie = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath("itemdrawing.pdf");
    const int runs = argc > 2 ? std::atoi(argv[2]) : 30;

    StoredDrawingWriter d;
    for (int k = 0; k < 6; ++k)
        fenetreCintree(d, k * 900.0, 600 + 40 * k);
    for (int k = 0; k < 48; ++k) {
        const double x = (k % 10) * 540, y = -400 - (k / 10) * 300;
        d.plume = {0x404040, 0.1f, k % 3 == 0 ? qint16(1) : qint16(0)};
        d.rectangle(32, 3, QRectF(x, y, 400, 200), 20, k % 2 ? QStringLiteral("1") : QStringLiteral("6"));
        d.cercle(3, {x + 200, y + 100}, 40);
        d.arc(3, {x + 200, y + 100}, 70, 0.4, 2.8);
        d.hachure(10, {x, y}, {{0, 0}, {100, 200}, {100, 0}, {200, 200}, {200, 0}, {300, 200}});
        d.texte(3, {x + 10, y + 10}, QStringLiteral("Profil %1").arg(k), 2, float(k % 8) * 0.785398f, k % 7);
    }
    VideTablesBin();
    InitTablesDessin();
    for (const char *column : ColonnesDessin)
        chargeColonne(QString::fromLatin1(column), d.octets(QString::fromLatin1(column)));
    TransfertPrimairesElevation();
    ConfigDessin.bDessinEnCouleur = true;
    ConfigDessin.bRemEnCouleur = true;

    auto page = [&](bool avecDessin) {
        platform::PrintDocument doc;
        doc.startDoc();
        if (avecDessin) {
            ControleSortie = &doc;
            float w = 0, h = 0;
            VsPRT_calculratioimpr(int(doc.marginLeft()), int(doc.currentY()), 9, 9, 1, w, h);
            DessineElevation();
            ControleSortie = nullptr;
        }
        doc.endDoc();
        QString erreur;
        if (!platform::writePdf(doc, sortie, {}, &erreur)) {
            std::fprintf(stderr, "%s\n", qPrintable(erreur));
            std::exit(1);
        }
    };
    QElapsedTimer timer;
    qint64 vide = -1, plein = -1;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        page(false);
        const qint64 a = timer.nsecsElapsed();
        timer.start();
        page(true);
        const qint64 b = timer.nsecsElapsed();
        vide = vide < 0 ? a : std::min(vide, a);
        plein = plein < 0 ? b : std::min(plein, b);
    }
    std::printf("elements %d, texts %d\n", TablePrimaires.count, TableTextes.count);
    std::printf("empty page: %.3f ms; page with the drawing: %.3f ms; the drawing adds %.3f ms (best of %d)\n",
                vide / 1e6, plein / 1e6, (plein - vide) / 1e6, runs);
    std::printf("last page: %s\n", qPrintable(sortie));
    return 0;
}
