// Profile section library: rotation and transform of profile points, the ten
// layers read back from the writer field by field, opening the library in the
// data folder, and the model build asking it for each placement.
#include "drawing/model/DrawingModel.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/ProfileSectionWriter.h"
#include "drawing/stored/ProfileThumbnail.h"
#include "drawing/stored/StoredDrawingWriter.h"
#include "drawing/tests/support/DrawingFixture.h"

#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/schema/Schema.h"
#include "datalayer/startup/Folders.h"
#include "framework/StartupState.h"
#include "platform/os/ProgramEnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace drawing;
using drawingtest::MessageRecorder;

namespace {

// A data folder holding "DESnox.mdb" with the given profiles (a profile
// added again replaces the one of its key).
class LibraryTest : public ::testing::Test
{
protected:
    // Points the program at a fresh temporary folder before a test opens anything. The path needs
    // its trailing slash because it is set as a prefix for file names. The library state is
    // global, so it is reset here and again in TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        datalayer::CheminData = dir.path() + QLatin1Char('/');
        framework::CodeProgramme = 13;
        resetProfileLibrary();
    }
    void TearDown() override
    {
        // The reset comes while the folder still exists: dir is removed with the fixture object,
        // which happens after TearDown.
        resetProfileLibrary();
        datalayer::CheminData.clear();
        // A test's hook may capture its local variables by reference, so it must not outlive the
        // test.
        platform::setEndHook({});
    }

    // Creates the database on first use, then stores one row through a connection of its own. This
    // lets a test change the file while the library under test holds it open.
    void addProfile(qint32 id, const QString &name, const ProfileSectionWriter &section)
    {
        const QString path = dir.filePath(QStringLiteral("DESnox.mdb"));
        if (!QFile::exists(path)) {
            QString error;
            ASSERT_TRUE(schema::createDatabase(schema::Kind::Dessins, path, &error)) << qPrintable(error);
        }
        {
            // The inner block matters: the database handle and the query must be destroyed before
            // removeDatabase is called, or Qt warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("profiles"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QStringList columns = ProfileSectionWriter::colonnes();
            QSqlQuery insert(db);
            // The column list supplies the names, the number of placeholders and the order of the
            // bound values, so the three stay in step. The id and the name take the first two
            // placeholders.
            ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT OR REPLACE INTO Tbl_Dessins_Profils (IdProfil, tNomProfil, ") +
                                       columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?") +
                                       QStringLiteral(", ?").repeated(columns.size()) + QLatin1Char(')')));
            insert.addBindValue(id);
            insert.addBindValue(name);
            for (const QString &column : columns)
                insert.addBindValue(section.colonneStockee(column));
            ASSERT_TRUE(insert.exec()) << qPrintable(insert.lastError().text());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("profiles"));
    }

    QTemporaryDir dir;
};

// Makes a section of separate lines, each adding one primary and one stroke. The tests use the
// number as a signature: a binPrimaire.count of 5 tells them which profile or which revision was
// loaded.
ProfileSectionWriter sectionOf(int primaries)
{
    ProfileSectionWriter s;
    for (int k = 0; k < primaries; ++k)
        s.ligne({double(k), 0}, {0, 10});
    return s;
}

} // namespace

TEST(ProfileLibrary, rotationTurnsQuarterTurnsExactlyThenMirrorsAndKeepsTwoDecimals)
{
    const struct Case {
        float x, y, angle;
        qint16 mirror;
        float rx, ry;
    } cases[] = {
        {10, 0, 90, 0, 0, 10},   {10, 0, -90, 0, 0, -10},      {10, 0, 450, 0, 0, 10},      {10, 0, 720, 0, 10, 0},
        {10, 0, 180, 0, -10, 0}, {10, 5, 270, 0, 5, -10},      {10, 5, 0, 1, -10, 5},       {10, 5, 0, 2, 10, 5},
        {10, 0, 90, 1, 0, 10},   {10, 0, 45, 0, 7.07f, 7.07f}, {1.125f, 0, 0, 0, 1.12f, 0}, {1.625f, 0, 0, 0, 1.62f, 0},
    };
    for (const Case &c : cases) {
        float x = c.x, y = c.y;
        des_RotatePoint(x, y, c.angle, c.mirror);
        EXPECT_FLOAT_EQ(x, c.rx) << c.x << ',' << c.y << " by " << c.angle << " mirror " << c.mirror;
        EXPECT_FLOAT_EQ(y, c.ry) << c.x << ',' << c.y << " by " << c.angle << " mirror " << c.mirror;
    }
    float a = 1, b = 2;
    des_Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(ProfileLibrary, transformSubtractsTheHookTurnsScalesByTheAbsoluteScaleAndMovesToTheInsertionPoint)
{
    resetProfileLibrary();
    InitTablesDessin();
    TablePlacements.count = 1;
    TablePlacements[1] = {100, 50};
    // The sign of the scale is ignored: 1.25 * 2 + 100 = 102.5. Using -2 as it stands would give
    // 97.5.
    ProfilEchelle = -2;
    float x = 1.25f, y = 0;
    des_TransformPoint(x, y, 0, 0);
    EXPECT_FLOAT_EQ(x, 102.5f);
    EXPECT_FLOAT_EQ(y, 50);

    ProfileSectionWriter s;
    s.pointAccroche({1, 1});
    // The layer is decoded straight from the writer's bytes, so this test needs no database. Hooks
    // are numbered from 1.
    chargeCoucheProfil(QStringLiteral("binPointAccroche"), s.octets(QStringLiteral("binPointAccroche")));
    ProfilPointAccroche = 1;
    ProfilEchelle = 1;
    // Subtracting the hook (1, 1) leaves (10, 0) for the turn, and adding the insertion point
    // (100, 50) to the turned point gives (100, 60).
    x = 11, y = 1;
    des_TransformPoint(x, y, 90, 1); // (10, 0) turned to (0, 10), mirrored to (-0, 10)
    EXPECT_FLOAT_EQ(x, 100);
    EXPECT_FLOAT_EQ(y, 60);
    // A hook number past the layer subtracts nothing.
    ProfilPointAccroche = 500;
    x = 1, y = 1;
    des_TransformPoint(x, y, 0, 0);
    // 1 + 100; had the hook (1, 1) still been subtracted, the result would be 100.
    EXPECT_FLOAT_EQ(x, 101);
    resetProfileLibrary();
}

// The direction runs from the first point to the second, with both x values passed before the y
// values. A rise of 0.5 over 1000 is a slope of 0.0005 and must give exactly the axis; unsnapped
// it would be off by 0.0005 radian, far beyond the tolerance.
TEST(ProfileLibrary, directionsSnapToTheAxesWithinAThousandth)
{
    const struct {
        float x1, x2, y1, y2;
        double angle;
    } cases[] = {
        {0, 0, 0, 1, M_PI / 2}, {0, 0, 1, 0, 3 * M_PI / 2},  {0, 1, 0, 0, 0},       {1, 0, 0, 0, M_PI},
        {0, 1, 0, 1, M_PI / 4}, {0, 1, 0, -1, 7 * M_PI / 4}, {0, 1000, 0, 0.5f, 0}, {0, -1000, 0, 0.5f, M_PI},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(des_Angle(c.x1, c.x2, c.y1, c.y2), c.angle, 1e-9) << c.x2 << ',' << c.y2;
}

// One section is written with every kind of element, then each layer is loaded by itself and
// compared. The elements become primaries in the order of the calls: contour 1, text 2, dimension
// 3, hatch 4. The other layers refer back to these numbers, so reordering the calls changes the
// expected ids.
TEST(ProfileLibrary, everyLayerReadsBackFieldByField)
{
    ProfileSectionWriter s;
    // The pen applies to what is written after it, which is why its width 0.3 turns up again in
    // the stroke, the fillet and the dimension.
    s.plume = {0x445566, 0.3f, 1};
    s.contour(
        32, {0, 0},
        {{{70, 0}, std::nullopt}, {{0, 40}, CongeDeclare{{0, -3}, {-3, 0}, {-3, -3}}}, {{-70, -40}, std::nullopt}},
        QStringLiteral("5"));
    s.styleTexte.italique = true;
    s.texte({5, -8}, QString::fromUtf8("Dormant à 70"), 3, 0.5f, 2);
    s.styleCote.gardeTexte = -1;
    s.styleCote.texteAuPoint = 1;
    s.cote(1, {0, -15}, {{0, 15}, {70, 15}});
    s.hachure({2, 2}, {10, 10}, {{10, 2}, {18, 10}});
    s.pointAccroche({35, 0});
    for (const QString &column : ProfileSectionWriter::colonnes())
        chargeCoucheProfil(column, s.octets(column));

    ASSERT_EQ(binPrimaire.count, 4);
    EXPECT_FLOAT_EQ(binPrimaire[2].X, 5);
    EXPECT_FLOAT_EQ(binPrimaire[2].Y, -8);
    EXPECT_EQ(binPrimaire[2].Type, 11);
    ASSERT_EQ(binTrait.count, 3);
    // Stroke 2 is the one declared with a fillet; its Conge value 1 is the index of that fillet in
    // binConge.
    const TraitProfil &t = binTrait[2];
    EXPECT_EQ(t.Couleur, 0x445566);
    EXPECT_FLOAT_EQ(t.Dy, 40);
    EXPECT_FLOAT_EQ(t.Largeur, 0.3f);
    EXPECT_EQ(t.Proprietaire, 1);
    EXPECT_EQ(t.Style, 1);
    EXPECT_EQ(t.Conge, 1);
    ASSERT_EQ(binConge.count, 1);
    const CongeProfil &c = binConge[1];
    EXPECT_FLOAT_EQ(c.DebutY, -3);
    EXPECT_FLOAT_EQ(c.FinX, -3);
    EXPECT_FLOAT_EQ(c.CentreX, -3);
    EXPECT_FLOAT_EQ(c.CentreY, -3);
    EXPECT_FLOAT_EQ(c.Largeur, 0.3f);
    EXPECT_EQ(c.Couleur, 0x445566);
    EXPECT_EQ(c.Style, 1);
    ASSERT_EQ(binTexte.count, 2);
    const TexteProfil &x = binTexte[1];
    EXPECT_EQ(x.Id, 2);
    EXPECT_FLOAT_EQ(x.Hauteur, 3);
    EXPECT_FLOAT_EQ(x.Angle, 0.5f);
    EXPECT_EQ(x.Italique, 1);
    EXPECT_EQ(x.Gras, 0);
    EXPECT_EQ(x.Alignement, 2);
    EXPECT_EQ(x.Police, QStringLiteral("Arial"));
    EXPECT_EQ(x.Texte, QString::fromUtf8("Dormant à 70"));
    ASSERT_EQ(binCote.count, 1);
    const CoteProfil &d = binCote[1];
    EXPECT_EQ(d.Id, 3);
    EXPECT_EQ(d.TypeCote, 1);
    EXPECT_EQ(d.GardeTexte, -1);
    EXPECT_EQ(d.TexteAuPoint, 1);
    EXPECT_FLOAT_EQ(d.Epaisseur, 0.3f);
    ASSERT_EQ(binPointCote.count, 2);
    // The owner here is the dimension's index in binCote, 1, and not its primary number, which is
    // 3.
    EXPECT_EQ(binPointCote[2].Proprietaire, 1);
    EXPECT_FLOAT_EQ(binPointCote[2].Dx, 70);
    EXPECT_FLOAT_EQ(binPointCote[2].Dy, 15);
    ASSERT_EQ(binHachure.count, 1);
    EXPECT_EQ(binHachure[1].Proprietaire, 4);
    EXPECT_FLOAT_EQ(binHachure[1].Dx, 10);
    EXPECT_EQ(binHachure[1].Style, 1);
    ASSERT_EQ(binPointHachure.count, 2);
    EXPECT_FLOAT_EQ(binPointHachure[2].Dx, 18);
    ASSERT_EQ(binMotif.count, 1);
    EXPECT_EQ(binMotif[1].Id, 1);
    EXPECT_EQ(binMotif[1].Nom, QStringLiteral("5"));
    ASSERT_EQ(binPointAccroche.count, 1);
    EXPECT_FLOAT_EQ(binPointAccroche[1].X, 35);

    // 301 primaries: the 300th grows the layer to 400.
    const ProfileSectionWriter big = sectionOf(301);
    chargeCoucheProfil(QStringLiteral("binPrimaire"), big.octets(QStringLiteral("binPrimaire")));
    EXPECT_EQ(binPrimaire.count, 301);
    // count is the number of entries in use, while highestIndex is the allocated size. A reset
    // must bring back both, otherwise a large profile would leave its size to the next one.
    EXPECT_EQ(binPrimaire.highestIndex(), 400);
    des_ResetProfil();
    EXPECT_EQ(binPrimaire.count, 0);
    EXPECT_EQ(binPrimaire.highestIndex(), 300);
    EXPECT_EQ(binPointAccroche.highestIndex(), 150);
    EXPECT_EQ(binTrait.highestIndex(), 50);
    EXPECT_EQ(binMotif.highestIndex(), 10);
}

// Both stored profiles share a name, so just the id tells them apart. The different line counts, 3
// and 5, show which row was really read.
TEST_F(LibraryTest, opensTheDataFolderLibraryReadOnlyOnceAndLoadsAProfileByItsKey)
{
    addProfile(101, QStringLiteral("DOR70"), sectionOf(3));
    addProfile(102, QStringLiteral("DOR70"), sectionOf(5));
    des_OpenDB();
    ASSERT_TRUE(BaseProfilsOuverte);
    const platform::DatabasePtr first = g_DbDes;
    EXPECT_TRUE(g_DbDes->isReadOnly());
    des_OpenDB();
    EXPECT_EQ(g_DbDes, first);

    // des_LoadProfil is given the name alone, so the seek before it decides which of the two
    // profiles is loaded.
    ASSERT_TRUE(des_SeekProfil(102, QStringLiteral("DOR70")));
    des_LoadProfil(QStringLiteral("DOR70"));
    EXPECT_EQ(binPrimaire.count, 5);
    EXPECT_EQ(binTrait.count, 5);
    EXPECT_FALSE(des_SeekProfil(103, QStringLiteral("DOR70")));
    EXPECT_FALSE(des_SeekProfil(101, QStringLiteral("OUV78")));

    des_CloseDB();
    EXPECT_FALSE(BaseProfilsOuverte);
    EXPECT_FALSE(g_DbDes);
    // A seek on a closed library answers false, so callers need no separate check that it is open.
    EXPECT_FALSE(des_SeekProfil(101, QStringLiteral("DOR70")));
}

// While a guard lives, des_CloseDB only puts back the per-drawing settings and leaves the
// connection open; the end of the outermost guard does the real closing. Guards nest, so an inner
// scope ending must not close the library under the outer one.
TEST_F(LibraryTest, aGuardKeepsTheLibraryOpenAcrossDrawingsUntilItsScopeEnds)
{
    addProfile(101, QStringLiteral("DOR70"), sectionOf(3));
    {
        const GardeBibliothequeProfils garde;
        des_OpenDB();
        const platform::DatabasePtr first = g_DbDes;
        // Values other than the defaults, so that the close below can be seen to restore them.
        ProfilEchelle = 4;
        ProfilPointAccroche = 2;
        des_CloseDB(); // the end of one drawing
        EXPECT_TRUE(BaseProfilsOuverte);
        EXPECT_EQ(g_DbDes, first);
        EXPECT_EQ(ProfilEchelle, 1) << "the next drawing starts as on a library just opened";
        EXPECT_EQ(ProfilPointAccroche, 0);
        des_OpenDB();
        EXPECT_EQ(g_DbDes, first);
        EXPECT_TRUE(des_SeekProfil(101, QStringLiteral("DOR70")));
        {
            const GardeBibliothequeProfils inner;
        }
        EXPECT_TRUE(BaseProfilsOuverte) << "only the last guard closes";
    }
    EXPECT_FALSE(BaseProfilsOuverte);
    EXPECT_FALSE(g_DbDes);
    {
        const GardeBibliothequeProfils unused;
    }
    EXPECT_FALSE(BaseProfilsOuverte) << "a guard opens nothing by itself";
}

// No profile is added, so the folder has no library file. The open must show its message, call the
// end hook with code 1 and then throw, which is how the end of the program can be observed from a
// test.
TEST_F(LibraryTest, aMissingLibraryShowsTheOpenErrorAndEndsTheProgram)
{
    MessageRecorder messages;
    int ended = -1;
    platform::setEndHook([&](int code) { ended = code; });
    EXPECT_THROW(des_OpenDB(), platform::ProgramEnded);
    EXPECT_EQ(ended, 1);
    // (The translation of the message may add its own notice in this bare test.)
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(messages.texts.last().contains(dir.filePath(QStringLiteral("DESnox.mdb"))))
        << qPrintable(messages.texts.join('\n'));
    EXPECT_FALSE(BaseProfilsOuverte);
}

// A profile placed again while the library stays open is loaded from the
// layers kept from its first read (a project's items place the same few
// profiles over and over); they go when the library closes, and the profile
// is then read as it stands.
TEST_F(LibraryTest, aProfileLoadedAgainComesFromItsFirstReadUntilTheLibraryCloses)
{
    addProfile(1, QStringLiteral("P"), sectionOf(3));
    des_OpenDB();
    ASSERT_TRUE(des_ChargeProfil(1, QStringLiteral("P")));
    EXPECT_EQ(binPrimaire.count, 3);
    EXPECT_FALSE(des_ChargeProfil(2, QStringLiteral("P")));
    EXPECT_EQ(binPrimaire.count, 0) << "a profile not in the library empties the layers";
    addProfile(1, QStringLiteral("P"), sectionOf(5)); // changed behind the open library
    // The failed load just above emptied the working layers, yet the 3 lines come back. The kept
    // copy is therefore separate from those layers, and the new row of 5 lines is not seen.
    ASSERT_TRUE(des_ChargeProfil(1, QStringLiteral("P")));
    EXPECT_EQ(binPrimaire.count, 3);
    EXPECT_EQ(binTrait.count, 3);
    des_CloseDB();
    des_OpenDB();
    ASSERT_TRUE(des_ChargeProfil(1, QStringLiteral("P")));
    EXPECT_EQ(binPrimaire.count, 5) << "read again once the library was closed";
    EXPECT_EQ(binTrait.count, 5);
    des_CloseDB();
}

// The model asks the library again for a placement whose name is the one
// just loaded but whose profile id differs, instead of reusing that profile.
TEST_F(LibraryTest, eachPlacementGetsItsOwnProfileAndAMissingOneEmptiesTheLayers)
{
    addProfile(1, QStringLiteral("P"), sectionOf(1));
    addProfile(2, QStringLiteral("P"), sectionOf(2));
    des_OpenDB();
    StoredDrawingWriter w;
    w.placement(1, QStringLiteral("P"), {0, 0});
    w.placement(2, QStringLiteral("P"), {0, 0});
    drawingtest::load(w);
    TransfertPrimairesElevation();
    // The layers hold the last placement's profile, the one with 2 lines. Reusing the first
    // because the names match would leave 1.
    EXPECT_EQ(binPrimaire.count, 2);
    EXPECT_EQ(TablePlacements.count, 0);

    StoredDrawingWriter v;
    v.placement(2, QStringLiteral("P"), {0, 0});
    v.placement(3, QStringLiteral("P"), {0, 0}); // not in the library
    drawingtest::load(v);
    TransfertPrimairesElevation();
    // Had the missing profile left the layers as they were, the 2 lines of the placement before it
    // would be drawn in its place.
    EXPECT_EQ(binPrimaire.count, 0);

    // Placements with a scale of 0 or below, or on a layer outside 0 to 22,
    // are skipped before the library is asked.
    StoredDrawingWriter u;
    u.placement(1, QStringLiteral("P"), {0, 0}, 0, 0);
    u.placement(1, QStringLiteral("P"), {0, 0}, 0, -1);
    u.placement(1, QStringLiteral("P"), {0, 0}, 0, 1, 0, 30);
    drawingtest::load(u);
    TransfertPrimairesElevation();
    // The layers were already empty, and profile 1 exists with one line, so asking the library for
    // any of these placements would have left a count of 1.
    EXPECT_EQ(binPrimaire.count, 0);
    des_CloseDB();
}

TEST(ProfileLibrary, devicePixelsRoundHalvesToEvenAndArcsDrawTheirCounterclockwiseSweep)
{
    // The arguments are scale, origin and value: 10 + 3 / 0.5 = 16. The y axis points down on the
    // device, so the next line subtracts: 10 - 6 = 4.
    EXPECT_EQ(des_VersPixelX(0.5f, 10, 3), 16);
    EXPECT_EQ(des_VersPixelY(0.5f, 10, 3), 4);
    EXPECT_EQ(des_VersPixelX(0.5f, 10, 0.25f), 10);  // 10.5
    EXPECT_EQ(des_VersPixelX(0.5f, 10, 0.75f), 12);  // 11.5
    EXPECT_EQ(des_VersPixelX(0, 10, 1), 2147483647); // a zero scale stays in range

    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Quarter arc of radius 20 from angle 0 to 90 degrees about pixel (30, 30).
    des_DrawArc(painter, 0, 0, 20, 0, 0, 20, 1, 30, 30, Qt::black);
    // The painter has to finish before the pixels of its image are read.
    painter.end();
    // Looks for ink around the point of the circle at the given angle, with y flipped for the
    // device. At 45 degrees that is pixel (44, 16). The 3 by 3 neighbourhood absorbs differences
    // of rounding and pen placement.
    auto inked = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        const int x = int(std::lround(30 + 20 * std::cos(a))), y = int(std::lround(30 - 20 * std::sin(a)));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixelColor(x + dx, y + dy) != Qt::white)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(45));
    // The opposite side must stay white, which tells the quarter sweep from a full circle or from
    // the complementary arc.
    EXPECT_FALSE(inked(225));

    // A circle far larger than the device becomes a bounded polyline.
    QImage big(10, 10, QImage::Format_ARGB32);
    QPainter bigPainter(&big);
    // At this scale the radius is 1e9 / 0.001 = 1e12 pixels, beyond the range of an int. Nothing
    // is compared afterwards; the call just has to return.
    des_DrawArc(bigPainter, 0, 0, 1e9f, 0, 0, 1e9f, 0.001f, 0, 0, Qt::black);
}

TEST_F(LibraryTest, theThumbnailDrawsItsLinesWhenTheProfileIsThere)
{
    // Qt keeps references to argc and argv for the life of the application object, so all of them
    // are static.
    static int argc = 1;
    static char name[] = "test";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    ProfileSectionWriter section = sectionOf(1);
    section.vignette(QLineF(-20, 0, 20, 0));
    addProfile(7, QStringLiteral("T"), section);
    addProfile(8, QStringLiteral("U"), sectionOf(1));

    framework::PictureBox picture;
    picture.resize(60, 60);
    // A closed library, a profile without thumbnail lines and an unknown key each give false and
    // no error. The successful call further down also shows that blanks around the name are
    // ignored.
    EXPECT_FALSE(des_DrawVignette(picture, 7, QStringLiteral("T"), 0, 0)); // library closed
    des_OpenDB();
    EXPECT_FALSE(des_DrawVignette(picture, 8, QStringLiteral("U"), 0, 0)); // no thumbnail
    EXPECT_FALSE(des_DrawVignette(picture, 9, QStringLiteral("T"), 0, 0));
    ASSERT_TRUE(des_DrawVignette(picture, 7, QStringLiteral(" T "), 90, 0));
    // Turned by 90 degrees, the horizontal line is drawn along the vertical axis.
    const QImage &canvas = picture.canvas();
    // The centre of the 60 by 60 picture is (30, 30). The turned line covers (30, 15), while (15,
    // 30), on the path of the unturned line, keeps the background colour.
    EXPECT_NE(canvas.pixelColor(30, 15), picture.backColor());
    EXPECT_EQ(canvas.pixelColor(15, 30), picture.backColor());
    des_CloseDB();
}
