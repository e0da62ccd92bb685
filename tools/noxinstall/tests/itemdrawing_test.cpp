// The demo's item drawings and profile sections read back through the
// drawing loaders: every shape of item builds a model with the elements a
// joinery item has, every dimension kind appears somewhere, angles are drawn
// as one arc, and no message is shown.
#include "tools/noxinstall/ItemDrawing.h"

#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/DrawingFit.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/StoredDrawing.h"
#include "platform/os/Compression.h"
#include "platform/os/MessageSink.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace noxinstall;

namespace {

// An empty column stays empty, and one that does not unpack becomes empty too, so damaged data
// shows up below as missing elements.
QByteArray plain(const QByteArray &stored)
{
    return stored.isEmpty() ? QByteArray() : platform::uncompressBlock(stored).value_or(QByteArray());
}

} // namespace

TEST(ItemDrawing, everyDemoShapeBuildsAJoineryModel)
{
    QStringList messages;
    // The sink answers OK at once, so a message cannot stop the test, and keeps the text for the
    // check at the end. It refers to the local list, which is why it is taken out before the test
    // returns.
    platform::setMessageSink([&](const platform::Message &m) {
        messages << m.text;
        return platform::AnswerOk;
    });
    // Two leaves, one leaf, none, and a door with one leaf: the checks on natures 6 and 22 depend
    // on these differences.
    const ItemShape shapes[] = {{QStringLiteral("F1"), 1200, 1350, 2, false},
                                {QStringLiteral("F2"), 800, 1000, 1, false},
                                {QStringLiteral("Fixe"), 800, 600, 0, false},
                                {QStringLiteral("Porte"), 1000, 2150, 1, true}};
    QSet<qint16> kinds;
    for (const ItemShape &shape : shapes) {
        const StoredDrawing stored = itemDrawing(shape);
        // The loaders fill tables shared by the whole program. They are emptied and set up again
        // for each shape, then every column is loaded, and only then are the primaries transferred
        // to TablePrimaires.
        drawing::VideTablesBin();
        drawing::InitTablesDessin();
        for (qsizetype k = 0; k < stored.columns.size(); ++k)
            ASSERT_TRUE(drawing::chargeColonne(stored.columns.at(k), plain(stored.values.at(k))));
        drawing::TransfertPrimairesElevation();
        QSet<qint16> natures;
        // The drawing tables count from 1, so the last element is at count itself.
        for (qint32 k = 1; k <= drawing::TablePrimaires.count; ++k)
            natures.insert(drawing::TablePrimaires[k].Nature);
        for (qint16 nature : {32, 33, 34, 11, 21, 55, 56, 1})
            EXPECT_TRUE(natures.contains(nature)) << qPrintable(shape.name) << " nature " << nature;
        // Checked both ways: nature 6 must be present in the shapes with leaves and absent from
        // Fixe.
        EXPECT_EQ(natures.contains(6), shape.leaves > 0) << qPrintable(shape.name);
        EXPECT_EQ(natures.contains(22), shape.door) << qPrintable(shape.name);
        EXPECT_GE(drawing::BinDessins.count, 3);
        for (qint32 k = 1; k <= drawing::TableCotes.count; ++k)
            kinds.insert(drawing::TableCotes[k].TypeCote);
        // Each angle is drawn as one arc over its angle at the scale of a
        // dossier's drawing (regression: symbol gaps as large as the radius
        // turned it into two near-full circles).
        drawing::EchelleCourante = 0.04f;
        for (qint32 i = 1; i <= drawing::TablePrimaires.count; ++i) {
            const drawing::Primaire &e = drawing::TablePrimaires[i];
            if (e.Nature != 21 || drawing::TableCotes[e.DebutChaine].TypeCote != 4)
                continue;
            drawing::GeometrieCote g;
            ASSERT_TRUE(drawing::TraceMemCote(i, g));
            double sweep = 0;
            for (qint32 j = 1; j + 3 <= g.nbItems; j += 2) {
                // For an arc, point j is the centre, j + 1 the start and j + 3 the end, hence the
                // loop's limit of j + 3.
                if (g.codes[size_t(j)] != 3)
                    continue;
                const double a1 =
                    std::atan2(g.ys[size_t(j) + 1] - g.ys[size_t(j)], g.xs[size_t(j) + 1] - g.xs[size_t(j)]);
                const double a2 =
                    std::atan2(g.ys[size_t(j) + 3] - g.ys[size_t(j)], g.xs[size_t(j) + 3] - g.xs[size_t(j)]);
                // The difference of two atan2 results may be negative, and fmod keeps the sign, so
                // 4 pi is added first. From 3.0 to -3.0: -6 + 12.566 = 6.566, less 6.283 gives a
                // sweep of 0.283.
                sweep += std::fmod(a2 - a1 + 4 * M_PI, 2 * M_PI);
            }
            EXPECT_GT(sweep, 0) << qPrintable(shape.name);
            // The sum over all arcs of the symbol stays within a quarter turn, with a small margin
            // for rounding.
            EXPECT_LE(sweep, M_PI / 2 + 1e-3) << qPrintable(shape.name);
        }
        // The scale is shared as well; the next shape is loaded at 1 again.
        drawing::EchelleCourante = 1;
    }
    // Collected over all four shapes, as no single one must show every kind. The sets must be
    // equal, so an unexpected kind such as 10 fails too.
    EXPECT_EQ(kinds, (QSet<qint16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    platform::setMessageSink({});
}

TEST(ItemDrawing, profileSectionsLoadTheirLayers)
{
    for (const ProfileSection &section : profileSections()) {
        // Nothing is emptied between two sections, so the exact counts below also show that
        // loading a layer replaces what the section before left in it.
        for (qsizetype k = 0; k < section.columns.size(); ++k)
            drawing::chargeCoucheProfil(section.columns.at(k), plain(section.values.at(k)));
        EXPECT_EQ(drawing::binPrimaire.count, 4) << qPrintable(section.name);
        EXPECT_EQ(drawing::binConge.count, 1);
        EXPECT_EQ(drawing::binTexte[1].Texte, section.name);
        EXPECT_EQ(drawing::binMotif.count, 1);
        EXPECT_EQ(drawing::binPointCote.count, 2);
    }
}
