// Tests of the demo data: the stored drawings and pictures decode as the
// programs will read them, the project and fabrication rows refer to parameter
// rows that exist, and --items / --prices scale the data.
#include "platform/os/Compression.h"
#include "platform/os/tests/QtPrinters.h"
#include "tools/noxinstall/Installer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace noxinstall;

namespace {

// One demo installation shared by the tests of this file.
class Demo : public ::testing::Test
{
protected:
    // Builds one demo installation before the first test and leaves a connection named "demo"
    // open, which the tests look up by name. Each ASSERT leaves this function at the first
    // failure, so no later step runs on a database that did not open.
    static void SetUpTestSuite()
    {
        s_tmp = new QTemporaryDir;
        Options options;
        options.dir = s_tmp->filePath("inst");
        options.demo = true;
        QString error;
        ASSERT_TRUE(install(options, &error)) << qPrintable(error);
        s_dir = options.dir + "/";
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "demo");
        db.setDatabaseName(s_dir + "DATA/SaiNOX.MDB");
        ASSERT_TRUE(db.open());
        // SaiNOX.MDB is the main database, where SQLite looks up an unprefixed table name before
        // the attached ones; tables of the other four are written with their alias, as in
        // par.tbl_Decor.
        for (const auto &[alias, file] : {std::pair{"par", s_dir + "DATA/PARnox.MDB"},
                                          {"des", s_dir + "DATA/DESnox.mdb"},
                                          {"fab", databasePath(s_dir, schema::Kind::FabTmp)},
                                          {"div", s_dir + "DATA/DIVnox.MDB"}}) {
            QSqlQuery attach(db);
            ASSERT_TRUE(attach.exec(QString("ATTACH '%1' AS %2").arg(file, alias)))
                << qPrintable(attach.lastError().text());
        }
    }
    static void TearDownTestSuite()
    {
        // The connection goes first because deleting the QTemporaryDir removes the database files
        // under it. Tests must not keep a QSqlDatabase beyond their own scope, or Qt warns here
        // that the connection is still in use.
        QSqlDatabase::removeDatabase("demo");
        delete s_tmp;
    }
    // Returns the first column of every row. A query that fails also returns an empty list, which
    // is the expected answer of the orphan checks below, so the EXPECT here is what tells a
    // misspelt query from a good result.
    static QVariantList column(const QString &sql)
    {
        QVariantList values;
        QSqlQuery query(QSqlDatabase::database("demo"));
        EXPECT_TRUE(query.exec(sql)) << qPrintable(sql) << qPrintable(query.lastError().text());
        while (query.next())
            values << query.value(0);
        return values;
    }

    // Held by pointer so that the folder is deleted in TearDownTestSuite, after the connection,
    // and not at program exit.
    static inline QTemporaryDir *s_tmp = nullptr;
    // Ends with a slash; paths are appended to it directly.
    static inline QString s_dir;
};

// Reads at any offset, aligned or not, without a range check: the caller makes sure that at + 4
// bytes exist.
qint32 le32(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

qint16 le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<qint16>(bytes.constData() + at);
}

} // namespace

TEST_F(Demo, ItemDrawingsDecodeIntoWholeRecordsPlacingLibraryProfiles)
{
    // Bytes of one record in each column. The unpacked length must be a multiple of it: three
    // placements give 204 bytes, and 204 % 68 is 0, while a cut record leaves a remainder.
    const QList<std::pair<const char *, int>> sizes = {
        {"BinDessins", 68},  {"BinPrimaires", 20},     {"BinConges", 44}, {"BinTraits", 26},
        {"BinTextes", 314},  {"BinMotifs", 40},        {"BinCotes", 42},  {"BinPointsCotes", 12},
        {"BinHachures", 34}, {"BinPointsHachures", 12}};
    QSqlQuery query(QSqlDatabase::database("demo"));
    ASSERT_TRUE(query.exec("SELECT * FROM tbl_DessinAssocie WHERE oTypeDessin = 4 ORDER BY iPtrIdElevation"));
    int items = 0;
    while (query.next()) {
        ++items;
        for (const auto &[column, size] : sizes) {
            const auto data = platform::uncompressBlock(query.value(column).toByteArray());
            // Fatal on purpose: the code after this loop dereferences the unpacked BinPrimaires
            // and BinDessins without asking again.
            ASSERT_TRUE(data.has_value()) << column;
            EXPECT_EQ(data->size() % size, 0) << column;
            // An item may have no hatching, so these two columns may unpack to nothing; every
            // other column must hold at least one record.
            if (QByteArray(column) != "BinHachures" && QByteArray(column) != "BinPointsHachures") {
                EXPECT_GT(data->size(), 0) << column;
            }
        }
        const QByteArray primaries = *platform::uncompressBlock(query.value("BinPrimaires").toByteArray());
        bool drawnOffLayerZero = false;
        for (int at = 0; at < primaries.size(); at += 20) {
            // The layer is the last two bytes of the 20-byte record. Each must lie in 0 to 22, and
            // at least one per item must differ from 0, so a builder that left the field at zero
            // would fail.
            const int layer = le16(primaries, at + 18);
            EXPECT_TRUE(layer >= 0 && layer <= 22);
            drawnOffLayerZero = drawnOffLayerZero || layer != 0;
        }
        EXPECT_TRUE(drawnOffLayerZero);
        const QByteArray placements = *platform::uncompressBlock(query.value("BinDessins").toByteArray());
        for (int at = 0; at < placements.size(); at += 68) {
            // The name fills bytes 36 to 67, the end of the 68-byte record, and is trimmed of its
            // padding. The profile's number stands at byte 8.
            const QString name = QString::fromLatin1(placements.mid(at + 36, 32)).trimmed();
            // Number and name must match in the same library row, and in one row only; a right
            // number with another profile's name counts 0.
            EXPECT_EQ(column(QString("SELECT COUNT(*) FROM des.Tbl_Dessins_Profils WHERE IdProfil = %1 AND "
                                     "tNomProfil = '%2'")
                                 .arg(le32(placements, at + 8))
                                 .arg(name)),
                      QVariantList{1})
                << qPrintable(name);
        }
    }
    // Without this count the test would pass on an empty result, since the loop would check
    // nothing.
    EXPECT_EQ(items, 9);
}

TEST_F(Demo, ItemPicturesAreWellFormedMetafiles)
{
    // The limit leaves out item 32767, which is not among the nine counted here.
    const QVariantList pictures = column("SELECT binWMF FROM tbl_Elevation WHERE iIdElevation < 10000");
    ASSERT_EQ(pictures.size(), 9);
    for (const QVariant &value : pictures) {
        const QByteArray wmf = value.toByteArray();
        // The two headers take 22 + 18 = 40 bytes, so past this line the fixed offsets below are
        // inside the picture.
        ASSERT_GT(wmf.size(), 40);
        // The key has its top bit set, so the signed value from le32 is cast before the
        // comparison.
        EXPECT_EQ(quint32(le32(wmf, 0)), 0x9AC6CDD7u);
        quint16 checksum = 0;
        // The checksum is the exclusive or of the ten 16-bit words in bytes 0 to 19 and is stored
        // right after them, at byte 20.
        for (int k = 0; k < 10; ++k)
            checksum ^= quint16(le16(wmf, 2 * k));
        EXPECT_EQ(checksum, quint16(le16(wmf, 20)));
        // The size leaves out the first 22 bytes: a picture of 1000 bytes must state 489 words, as
        // 489 * 2 = 978.
        EXPECT_EQ(le32(wmf, 22 + 6) * 2, wmf.size() - 22); // header's size in words
        // Records chain from the header to the end-of-file record exactly.
        int at = 22 + 18;
        // Starts at -1 so that a picture without any record is not taken for one that reached
        // function 0.
        int function = -1;
        while (at + 6 <= wmf.size()) {
            const int words = le32(wmf, at);
            function = le16(wmf, at + 4);
            // A record's size and function alone take 6 bytes, or 3 words. A size of 0 would also
            // keep the loop on the same record for ever.
            ASSERT_GE(words, 3);
            at += words * 2;
            if (function == 0)
                break;
        }
        EXPECT_EQ(function, 0);
        // Fails both when bytes follow the last record and when a record claims to reach past the
        // end.
        EXPECT_EQ(at, wmf.size());
    }
}

TEST_F(Demo, RowsReferToParametersThatExist)
{
    // Each query selects the offending rows, so a sound database returns none. A check added here
    // must be written the same way round.
    const QStringList orphans = {
        "SELECT PtrIdDesc FROM tbl_Elevation_Details WHERE tType IN ('R','A') AND PtrIdDesc NOT IN "
        "(SELECT IdRefSoc FROM par.tbl_RefSociete)",
        "SELECT PtrIdRefSoc FROM fab.tbl_FabComposant WHERE PtrIdRefSoc NOT IN (SELECT IdRefSoc FROM "
        "par.tbl_RefSociete) OR tRefSoc NOT IN (SELECT tRefSoc FROM par.tbl_RefSociete)",
        "SELECT PtrIdDecorExt FROM fab.tbl_FabComposant WHERE PtrIdDecorExt <> 0 AND PtrIdDecorExt NOT IN "
        "(SELECT IdDecor FROM par.tbl_Decor)",
        "SELECT PtrIdPosteMo FROM fab.tbl_FabMO WHERE oTypeRecord = 0 AND PtrIdPosteMo NOT IN "
        "(SELECT IdPosteMo FROM par.tbl_PosteMO)",
        "SELECT PtrId FROM fab.tbl_FabComposInfo WHERE oTypeInfo = 2 AND PtrId NOT IN (SELECT IdMessage FROM "
        "par.tbl_Message)",
        "SELECT PtrId FROM fab.tbl_FabComposInfo WHERE oTypeInfo IN (3,4) AND PtrId NOT IN (SELECT Id FROM par.tbl_Id)",
        "SELECT PtrIdVariableEnv FROM tbl_VariablesENV WHERE PtrIdVariableEnv NOT IN (SELECT IdVarENV FROM "
        "par.tbl_VarENV)",
        "SELECT PtrId FROM tbl_VariablesENV WHERE tOrigine = 'R' AND PtrId NOT IN (SELECT lIdCompteur FROM "
        "tbl_Elevation)",
        "SELECT iTypeAnnexe FROM tbl_Projet_Annexes WHERE iTypeAnnexe NOT IN (SELECT INF_iKey FROM par.tbl_Id)",
        "SELECT PtrIdElevation FROM fab.tbl_FabLotsEnCours WHERE PtrIdElevation NOT IN (SELECT iIdElevation FROM "
        "tbl_Elevation)",
        "SELECT PtrIdTva FROM tbl_Projet WHERE PtrIdTva NOT IN (SELECT IdTexte FROM div.tbl_TextesId WHERE "
        "tType = 'TVA')",
        // Every described key has its creation row (language 0).
        "SELECT tOrigine || Id FROM par.tbl_DescId d WHERE oLangue <> 0 AND NOT EXISTS (SELECT 1 FROM "
        "par.tbl_DescId c WHERE c.tOrigine = d.tOrigine AND c.Id = d.Id AND c.IdLigne = d.IdLigne AND c.oLangue = 0)",
    };
    for (const QString &sql : orphans)
        EXPECT_EQ(column(sql), QVariantList{}) << qPrintable(sql);
    EXPECT_EQ(column("SELECT COUNT(*) FROM tbl_Elevation WHERE iIdElevation = 32767"), QVariantList{1});
    EXPECT_EQ(column("SELECT COUNT(DISTINCT tType) FROM tbl_Elevation_Details"), QVariantList{8});
}

TEST(DemoScale, ItemsAndPricesOptionsScaleTheData)
{
    QTemporaryDir tmp;
    Options options;
    options.dir = tmp.filePath("inst");
    options.demo = true;
    options.items = 20;
    options.prices = 50;
    QString error;
    ASSERT_TRUE(install(options, &error)) << qPrintable(error);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "scale");
    db.setDatabaseName(options.dir + "/DATA/SaiNOX.MDB");
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QString("ATTACH '%1/DATA/PARnox.MDB' AS par").arg(options.dir)));
    // Five scalar subqueries give a single row, read below by position; a count added in the
    // middle shifts the indexes after it.
    ASSERT_TRUE(query.exec("SELECT (SELECT COUNT(*) FROM tbl_Elevation WHERE iIdElevation < 10000), "
                           "(SELECT COUNT(DISTINCT tNomElevation) FROM tbl_Elevation), "
                           "(SELECT COUNT(*) FROM tbl_DessinAssocie), (SELECT COUNT(*) FROM par.tbl_RefSociete), "
                           "(SELECT COUNT(*) FROM par.tbl_ArtPrix WHERE PtrIdArticle > 1000)"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 20);
    EXPECT_EQ(query.value(1).toInt(), 21); // names stay distinct, item 32767 included
    // One less than the names above: item 32767 adds no drawing row.
    EXPECT_EQ(query.value(2).toInt(), 20);
    EXPECT_EQ(query.value(3).toInt(), 16 + 50);
    // The option adds to a base of 16, which makes 66. The price count below takes only article
    // numbers above 1000, so it gives the 50 alone.
    EXPECT_EQ(query.value(4).toInt(), 50);
    query.finish();
    db.close();
    // Emptying the variable drops the last handle on the connection, which removeDatabase needs to
    // remove it without a warning.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("scale");
}
