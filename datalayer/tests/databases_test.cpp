// Opening the suite's databases: the parameter recordsets, the project
// database on the desktop engine and through data-link files (SQLite ODBC,
// PostgreSQL), the server flags, the site's id block, and the failures that
// end the program without creating anything.
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/startup/Folders.h"
#include "datalayer/tests/support/DataLayerTest.h"

#include "platform/db/tests/PgTest.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace datalayer;
using datalayertest::writeFile;

TEST(ServerFlags, oracleIsTheProviderNameHoldingOracle)
{
    const struct {
        const char *provider;
        bool oracle;
    } cases[] = {
        {"OraOLEDB.Oracle.1", true}, {"oracle", true},     {"MyORACLEProvider", true},
        {"SQLOLEDB.1", false},       {"MSDASQL.1", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isOracleProvider(c.provider), c.oracle) << c.provider;
}

class Databases : public datalayertest::InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        ASSERT_TRUE(start());
    }

    // Opens the project database; false when the program ended.
    bool openProject()
    {
        try {
            sai_OpenDB();
            return true;
        } catch (const platform::ProgramEnded &) {
            return false;
        }
    }

    // A data-link file in the user data folder, found by the start-up.
    void useDataLink(const QString &body)
    {
        writeFile(root() + "DataUser/VivoRAD.UDL", body.toUtf8());
        FichierUDL = root() + "DataUser/VivoRAD.UDL";
    }
};

TEST_F(Databases, parameterRecordsetsOnTheirIndexes)
{
    par_OpenDB();
    ASSERT_TRUE(DbParametres);
    const struct {
        const platform::RecordsetPtr &rs;
        const char *index;
    } opened[] = {
        {RsRefSociete, "Cle_IdRefSoc"}, {RsArtPrix, "Cle_ArtPrix"},
        {RsArticle, "Cle_Article"},     {RsClsPrixBicolore, "Cle_ClsPrixBicolore"},
        {RsDecor, "Cle_Decor"},         {RsClsPrix, "Cle_ClsPrix"},
        {RsVarENV, "Cle_IdVarENV"},     {RsFournisseur, "Cle_IdFournisseur"},
        {RsDevise, "Cle_Devise"},       {RsArtRefFourn, "Cle_ArtRefFourn"},
        {RsObjet, "Cle_Objet"},         {RsGamme, "Cle_Gamme"},
        {RsSerie, "Cle_Serie"},         {RsRempTec, "Cle_RempTec"},
        {RsCPConfig, "Cle_CpConfig"},   {RsMessage, "Cle_Message"},
    };
    for (const auto &o : opened) {
        ASSERT_TRUE(o.rs) << o.index;
        EXPECT_TRUE(o.rs->isOpen()) << o.index;
        EXPECT_EQ(o.rs->index(), o.index);
    }
    // Foliopress only reads it; the price import's writable open is below.
    EXPECT_TRUE(DbParametres->isReadOnly());
}

TEST_F(Databases, missingParameterDatabaseEndsWithItsPath)
{
    const QString par = root() + "DATA/PARnox.MDB";
    QFile::remove(par);
    EXPECT_THROW(par_OpenDB(), platform::ProgramEnded);
    EXPECT_TRUE(shown(par));
    EXPECT_FALSE(QFileInfo::exists(par));
}

TEST_F(Databases, desktopProjectDatabaseAndSiteIdentity)
{
    company("E_Divers_IdSite", "3");
    company("E_Divers_NomSite", "Atelier Nord");
    company("E_Divers_DescriptionSite", "Usine de Lille");
    ASSERT_TRUE(openProject());
    ASSERT_TRUE(CnProjet);
    EXPECT_FALSE(ModeServeur);
    EXPECT_FALSE(ModeOracle);
    EXPECT_EQ(NumeroSite, 3);
    EXPECT_EQ(SiteIdMin, 3000000);
    EXPECT_EQ(SiteIdMax, 3999999);
    EXPECT_EQ(NomSite, "Atelier ");
    EXPECT_EQ(DescriptionSite, "Usine de Lille");
    sai_CloseDB();
    EXPECT_FALSE(CnProjet);

    company("E_Divers_NomSite", "Sud");
    ASSERT_TRUE(openProject());
    EXPECT_EQ(NomSite, "Sud     ");
}

TEST_F(Databases, siteNumberOutsideItsRangeIsRefused)
{
    for (const char *site : {"256", "-1", "2.5"}) {
        company("E_Divers_IdSite", site);
        messages.clear();
        EXPECT_FALSE(openProject()) << site;
        EXPECT_TRUE(shown(QString("'") + site + "'")) << site;
    }
    company("E_Divers_IdSite", "255");
    ASSERT_TRUE(openProject());
    EXPECT_EQ(SiteIdMax, 255999999);
}

TEST_F(Databases, missingOrForeignProjectDatabaseEnds)
{
    const QString sai = root() + "DATA/SaiNOX.MDB";
    QFile::remove(sai);
    EXPECT_FALSE(openProject());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown(sai));
    EXPECT_FALSE(QFileInfo::exists(sai));

    writeFile(sai, "not a database");
    EXPECT_FALSE(openProject());
    EXPECT_EQ(ends, 2);
}

TEST_F(Databases, temporaryAndMiscellaneousDatabases)
{
    // The main application fills FabTMP.MDB in the folder it hands over.
    restart();
    qputenv("GtCheminTmp", QFile::encodeName(platform::userTemporaryFolder(root())));
    ASSERT_TRUE(start());
    fab_OpenDB();
    div_OpenDB();
    EXPECT_TRUE(CnFabTmp && CnFabTmp->isOpen());
    EXPECT_TRUE(CnDivers && CnDivers->isOpen());
    EXPECT_EQ(CnDivers->path(), root() + "DATA/DIVnox.MDB");
    fab_CloseDB();
    div_CloseDB();
    EXPECT_FALSE(CnFabTmp);
    EXPECT_FALSE(CnDivers);
}

TEST_F(Databases, projectOnSqliteThroughADataLink)
{
    const QString server = root() + "Server.db";
    QFile::copy(root() + "DATA/SaiNOX.MDB", server);
    useDataLink("[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"DRIVER={SQLite3};Database=" + server + "\"\r\n");

    // The desktop file still lies in the data folder: a warning, then the server.
    ASSERT_TRUE(openProject());
    EXPECT_TRUE(ModeServeur);
    EXPECT_FALSE(ModeOracle);
    EXPECT_TRUE(CnProjet && !CnProjet->isDesktop());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("ATTENTION! SaiNOX.MDB existe encore. Eviter confusion!"));

    sai_CloseDB();
    messages.clear();
    QFile::remove(root() + "DATA/SaiNOX.MDB");
    ASSERT_TRUE(openProject());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Databases, dataLinkNamingAMissingFileEndsWithoutCreatingIt)
{
    const QString server = root() + "Absent.db";
    useDataLink("[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"DRIVER={SQLite3};Database=" + server + "\"\r\n");
    EXPECT_FALSE(openProject());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown(server));
    EXPECT_FALSE(QFileInfo::exists(server));
}

TEST_F(Databases, projectOnPostgresqlThroughADataLink)
{
    platform::testing::PgScratch pg;
    NOX_REQUIRE_PG(pg);
    QFile::remove(root() + "DATA/SaiNOX.MDB");
    useDataLink(pg.udlText());
    ASSERT_TRUE(openProject()) << messages.join('\n').toStdString();
    EXPECT_TRUE(ModeServeur);
    EXPECT_FALSE(ModeOracle);
    EXPECT_TRUE(messages.isEmpty());
    sai_CloseDB();

    // A wrong password: the end, and the password in no message.
    useDataLink(QString(pg.udlText()).replace("Pwd=nox_test", "Pwd=S3cretPw"));
    EXPECT_FALSE(openProject());
    EXPECT_FALSE(messages.isEmpty());
    for (const QString &m : messages)
        EXPECT_FALSE(m.contains("S3cretPw")) << m.toStdString();
}

// The data link in the shared user data folder, or the one the station
// settings name, was read whoever had put it there: a co-worker's file sent
// every user's programs to the co-worker's database. It is read only from a
// file of the user, root or the administrator that nobody else may write.
TEST_F(Databases, aDataLinkIsReadOnlyFromAFileItsOwnersAloneMayWrite)
{
    const QString body = "[oledb]\r\nProvider=MSDASQL.1;Extended Properties=\"DRIVER={SQLite3};Database=" + root() +
                         "DATA/SaiNOX.MDB\"\r\n";
    const QString beside = root() + "DataUser/VivoRAD.UDL";
    const QString named = root() + "Elsewhere/server.udl";
    ASSERT_TRUE(QDir().mkpath(root() + "Elsewhere"));
    const bool asRoot = geteuid() == 0;
    const struct {
        const char *name;
        QString path;
        uid_t owner; // 0: this user's
        mode_t mode;
        QString said; // empty: opened
    } cases[] = {
        {"the user's own, in the user data folder", beside, 0, 0644, {}},
        {"writable by all, in the user data folder", beside, 0, 0666, "Le fichier " + beside + " (propriétaire "},
        {"named by the station settings, its group may write", named, 0, 0660, ", mode 0660)"},
        {"named by the station settings, the user's own", named, 0, 0600, {}},
        {"another user's, in the user data folder", beside, 4242, 0644,
         "Le fichier " + beside + " (propriétaire uid 4242, mode 0644)"},
    };
    int skipped = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner && !asRoot) {
            ++skipped;
            continue;
        }
        QFile::remove(beside);
        QFile::remove(named);
        writeFile(c.path, body.toUtf8());
        const QByteArray file = QFile::encodeName(c.path);
        ASSERT_EQ(::chmod(file.constData(), c.mode), 0);
        if (c.owner) {
            ASSERT_EQ(::chown(file.constData(), c.owner, c.owner), 0);
        }
        station("S_Log_FichierUDL", c.path == named ? named : QString());
        z_SetCheminUDL();
        ASSERT_EQ(FichierUDL, c.path);
        messages.clear();
        ModeServeur = false;
        const bool opened = openProject();
        if (c.said.isEmpty()) {
            EXPECT_TRUE(opened) << messages.join('\n').toStdString();
            EXPECT_TRUE(ModeServeur);
            sai_CloseDB();
        } else {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(shown(c.said)) << messages.join('\n').toStdString();
        }
    }
    if (skipped)
        GTEST_SKIP() << skipped << " cases of files of other owners need root";
}

// The programs that only read their databases opened them writable: a journal
// left beside one was played back by a run that writes nothing there.
TEST_F(Databases, onlyTheProgramThatWritesOpensItsDatabasesWritable)
{
    for (const Program program : {Program::Foliopress, Program::Lotcourier, Program::Tariffeed}) {
        restart();
        qputenv("GtCheminTmp", QFile::encodeName(platform::userTemporaryFolder(root())));
        ASSERT_TRUE(start(program));
        const bool writable = program == Program::Tariffeed;
        par_OpenDB();
        EXPECT_EQ(DbParametres->isReadOnly(), !writable) << Variant.name.toStdString();
        if (writable)
            continue; // Tariffeed opens the parameter database alone
        sai_OpenDB();
        fab_OpenDB();
        div_OpenDB();
        for (const platform::DatabasePtr &db : {CnProjet, CnFabTmp, CnDivers})
            EXPECT_TRUE(db->isReadOnly()) << Variant.name.toStdString() << " " << db->path().toStdString();
    }
}
