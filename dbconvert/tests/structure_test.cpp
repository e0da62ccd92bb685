// "Structure" to file: the exact statements written for SQL Server and Oracle
// from a small pair of desktop files, and the column rules one by one.
#include "dbconvert/ServerSchema.h"
#include "dbconvert/Structure.h"
#include "support/Banc.h"

#include "platform/os/tests/QtPrinters.h"
#include "platform/db/tests/SqlFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace dbconvert;

namespace {

// Each column or index here sets off one rule, and its result is spelled out in both lists below,
// so a change here needs one in kSqlServer and in kOracle. mStrict and tInitiales carry the same
// kind of CHECK, yet for Oracle the memo is expected NOT NULL and the short text NULL. Of the five
// indexes on tbl_Projet, two are expected, under the numbers 2 and 4: an index that is left out
// can still use up a number.
const char *const kSaisie = R"(
CREATE TABLE sys_KAV (iVersion SHORT NOT NULL, oRevision BYTE NOT NULL);
CREATE TABLE tbl_Clients (
  IdClient INTEGER PRIMARY KEY,
  tNom TEXT(50) COLLATE NOCASE NOT NULL,
  bPose BIT,
  daDate DATETIME,
  lNombre LONG,
  mNote MEMO,
  mStrict MEMO CHECK (mStrict <> ''),
  tInitiales TEXT(4) CHECK (tInitiales <> ''),
  tVille TEXT(40) DEFAULT "abc",
  tPays TEXT(20) DEFAULT 'l''Eure',
  curSolde CURRENCY DEFAULT 0,
  dTaux DOUBLE,
  sCoef SINGLE,
  oType BYTE DEFAULT 2,
  iRang SHORT NOT NULL,
  binLogo LONGBINARY,
  bActif BIT DEFAULT True,
  daCreation DATETIME DEFAULT CURRENT_TIMESTAMP,
  lCalcul LONG DEFAULT (1+2),
  tCommentaireDeLaLivraisonClient TEXT(10),
  tCommentaireDeLaLivraisonClientBis TEXT(10),
  tCode TEXT(5) DEFAULT "");
CREATE UNIQUE INDEX Cle_Nom ON tbl_Clients (tNom);
CREATE INDEX Cle_Commentaire ON tbl_Clients (tCommentaireDeLaLivraisonClient);
CREATE TABLE tbl_Projet (
  IdProjet INTEGER PRIMARY KEY,
  PtrIdClient LONG REFERENCES tbl_Clients (IdClient) ON DELETE CASCADE,
  tNomProjet TEXT(50) NOT NULL,
  tNomDevis TEXT(50),
  tNomCommande TEXT(50),
  daProjet DATETIME,
  tRef TEXT(20));
CREATE UNIQUE INDEX Cle_Devis ON tbl_Projet (tNomDevis);
CREATE INDEX Cle_Projet ON tbl_Projet (tNomProjet DESC, daProjet);
CREATE INDEX Cle_Ref ON tbl_Projet (tRef) WHERE tRef IS NOT NULL;
CREATE INDEX Cle_Commande ON tbl_Projet (PtrIdClient, tNomCommande);
CREATE INDEX Cle_Client ON tbl_Projet (PtrIdClient);
CREATE TABLE tbl_Elevation (
  PtrIdProjet LONG NOT NULL, iIdElevation SHORT NOT NULL, tNomElevation TEXT(30),
  PRIMARY KEY (PtrIdProjet, iIdElevation),
  FOREIGN KEY (PtrIdProjet) REFERENCES tbl_Projet (IdProjet) ON DELETE CASCADE ON UPDATE CASCADE);
CREATE TABLE "tbl_Plans&Coupes_Archives_Anciennes" (
  PtrIdProjet LONG, PtrIdElevation SHORT, tNom TEXT(10),
  FOREIGN KEY (PtrIdProjet, PtrIdElevation) REFERENCES tbl_Elevation (PtrIdProjet, iIdElevation));
CREATE INDEX Cle_Archive ON "tbl_Plans&Coupes_Archives_Anciennes" (tNom);
)";

// sys_KAV stands in both desktop files, which is why the server's names for it carry the database:
// sys_KAV_SaiNOX and sys_KAV_FabNOX. TBL_WRK_Temp must not reach the server, while tbl_Work, whose
// name merely looks close, must. The three tRef columns share type and check, but tRefAutre is
// expected NOT NULL and the other two NULL, on both targets.
const char *const kFab = R"(
CREATE TABLE sys_KAV (iVersion SHORT NOT NULL, oRevision BYTE NOT NULL);
CREATE TABLE tbl_FabRemplissage (PtrIdProjet LONG NOT NULL, tRefFournisseur TEXT(20) CHECK (tRefFournisseur <> ''),
  tRefSoc TEXT(20) CHECK (tRefSoc <> ''), tRefAutre TEXT(20) CHECK (tRefAutre <> ''));
CREATE TABLE TBL_WRK_Temp (lId LONG);
CREATE TABLE tbl_Work (lId LONG);
)";

// The order counts as much as the text: a table, its primary key, its indexes, then the next
// table; the foreign keys of a file follow its last table, since a key can only name a table that
// exists; the second file comes after them. The comparison is exact, so the doubled spaces, as in
// "CREATE  UNIQUE INDEX", are part of what is expected. A BIT without default, such as bPose, gets
// NOT NULL and DEFAULT 0.
const QStringList kSqlServer = {
    "CREATE TABLE [sys_KAV_SaiNOX] ([iVersion] SmallInt NOT NULL , [oRevision] TinyInt NOT NULL )",
    "CREATE TABLE [tbl_Clients] ([IdClient] Integer NOT NULL , [tNom] nVarChar (50) NOT NULL , "
    "[bPose] Bit NOT NULL  DEFAULT 0, [daDate] DateTime NULL , [lNombre] Integer NULL , [mNote] nText NULL , "
    "[mStrict] nText NULL , [tInitiales] nVarChar (4) NULL , [tVille] nVarChar (40) NOT NULL  DEFAULT 'abc', "
    "[tPays] nVarChar (20) NOT NULL  DEFAULT 'l''Eure', [curSolde] Money NOT NULL  DEFAULT 0, "
    "[dTaux] Float(53) NULL , [sCoef] Real NULL , [oType] TinyInt NOT NULL  DEFAULT 2, "
    "[iRang] SmallInt NOT NULL , [binLogo] IMAGE NULL , [bActif] Bit NOT NULL  DEFAULT 1, "
    "[daCreation] DateTime NOT NULL  DEFAULT GetDate(), [lCalcul] Integer NULL , "
    "[tCommentaireDeLaLivraisonClient] nVarChar (10) NULL , [tCommentaireDeLaLivraisonClientBis] nVarChar (10) NULL , "
    "[tCode] nVarChar (5) NOT NULL  DEFAULT '')",
    "ALTER TABLE [tbl_Clients] ADD CONSTRAINT [PK_tbl_Clients] PRIMARY KEY ( [IdClient])",
    "CREATE  UNIQUE INDEX [IX_tbl_Clients_1] ON [tbl_Clients] ([tNom] ASC)",
    "CREATE INDEX [IX_tbl_Clients_2] ON [tbl_Clients] ([tCommentaireDeLaLivraisonClient] ASC)",
    "CREATE TABLE [tbl_Projet] ([IdProjet] Integer NOT NULL , [PtrIdClient] Integer NULL , "
    "[tNomProjet] nVarChar (50) NOT NULL , [tNomDevis] nVarChar (50) NULL , [tNomCommande] nVarChar (50) NULL , "
    "[daProjet] DateTime NULL , [tRef] nVarChar (20) NULL )",
    "ALTER TABLE [tbl_Projet] ADD CONSTRAINT [PK_tbl_Projet] PRIMARY KEY ( [IdProjet])",
    "CREATE INDEX [IX_tbl_Projet_2] ON [tbl_Projet] ([tNomProjet] DESC, [daProjet] ASC)",
    "CREATE INDEX [IX_tbl_Projet_4] ON [tbl_Projet] ([PtrIdClient] ASC)",
    "CREATE TABLE [tbl_Elevation] ([PtrIdProjet] Integer NOT NULL , [iIdElevation] SmallInt NOT NULL , "
    "[tNomElevation] nVarChar (30) NULL )",
    "ALTER TABLE [tbl_Elevation] ADD CONSTRAINT [PK_tbl_Elevation] PRIMARY KEY ( [PtrIdProjet],  [iIdElevation])",
    "CREATE TABLE [tbl_Plans_Coupes_Archives_Anciennes] ([PtrIdProjet] Integer NULL , "
    "[PtrIdElevation] SmallInt NULL , [tNom] nVarChar (10) NULL )",
    "CREATE INDEX [IX_tbl_Plans_Coupes_Archives_Anciennes_1] ON [tbl_Plans_Coupes_Archives_Anciennes] ([tNom] ASC)",
    "ALTER TABLE [tbl_Projet] ADD CONSTRAINT [FK_tbl_Projet_tbl_Clients] FOREIGN KEY ([PtrIdClient]) "
    "REFERENCES [tbl_Clients] ([IdClient]) ON DELETE CASCADE ON UPDATE NO ACTION",
    "ALTER TABLE [tbl_Elevation] ADD CONSTRAINT [FK_tbl_Elevation_tbl_Projet] FOREIGN KEY ([PtrIdProjet]) "
    "REFERENCES [tbl_Projet] ([IdProjet]) ON DELETE CASCADE ON UPDATE CASCADE",
    "ALTER TABLE [tbl_Plans_Coupes_Archives_Anciennes] ADD CONSTRAINT "
    "[FK_tbl_Plans_Coupes_Archives_Anciennes_tbl_Elevation] FOREIGN KEY ([PtrIdProjet], [PtrIdElevation]) "
    "REFERENCES [tbl_Elevation] ([PtrIdProjet], [iIdElevation]) ON DELETE NO ACTION ON UPDATE NO ACTION",
    "CREATE TABLE [sys_KAV_FabNOX] ([iVersion] SmallInt NOT NULL , [oRevision] TinyInt NOT NULL )",
    "CREATE TABLE [tbl_FabRemplissage] ([PtrIdProjet] Integer NOT NULL , [tRefFournisseur] nVarChar (20) NULL , "
    "[tRefSoc] nVarChar (20) NULL , [tRefAutre] nVarChar (20) NOT NULL )",
    "CREATE TABLE [tbl_Work] ([lId] Integer NULL )",
};

// In these raw strings the last ")" before the closing quote belongs to C++, not to the SQL: a
// piece ending in "))" closes one SQL bracket. Names are in capitals and at most 30 characters:
// tCommentaireDeLaLivraisonClient has 31, so its first 25 are kept, followed by "_" and four
// hexadecimal digits. The "Bis" column has the same first 25, and the digits alone (C18F, 113B)
// tell the two apart. ON UPDATE is not written, nor is ON DELETE where nothing cascades.
const QStringList kOracle = {
    R"(CREATE TABLE "SYS_KAV_SAINOX" ("IVERSION" Number(5,0)  NOT NULL, "OREVISION" Number(3,0)  NOT NULL))",
    R"(CREATE TABLE "TBL_CLIENTS" ("IDCLIENT" Number(11,0)  NOT NULL, "TNOM" VarChar2(50 CHAR)  NOT NULL, )"
    R"("BPOSE" Number(1,0) DEFAULT 0  NOT NULL, "DADATE" Date  NULL, "LNOMBRE" Number(11,0)  NULL, )"
    R"("MNOTE" Clob  NULL, "MSTRICT" Clob  NOT NULL, "TINITIALES" VarChar2(4 CHAR)  NULL, )"
    R"("TVILLE" VarChar2(40 CHAR) DEFAULT 'abc'  NOT NULL, "TPAYS" VarChar2(20 CHAR) DEFAULT 'l''Eure'  NOT NULL, )"
    R"("CURSOLDE" Number(19,4) DEFAULT 0  NOT NULL, "DTAUX" Float(126)  NULL, "SCOEF" Float(126)  NULL, )"
    R"("OTYPE" Number(3,0) DEFAULT 2  NOT NULL, "IRANG" Number(5,0)  NOT NULL, "BINLOGO" Blob  NULL, )"
    R"("BACTIF" Number(1,0) DEFAULT 1  NOT NULL, "DACREATION" Date DEFAULT SysDate  NOT NULL, )"
    R"("LCALCUL" Number(11,0)  NULL, "TCOMMENTAIREDELALIVRAISON_C18F" VarChar2(10 CHAR)  NULL, )"
    R"("TCOMMENTAIREDELALIVRAISON_113B" VarChar2(10 CHAR)  NULL, "TCODE" VarChar2(5 CHAR) DEFAULT ''  NULL))",
    R"(ALTER TABLE "TBL_CLIENTS" ADD CONSTRAINT "PK_TBL_CLIENTS" PRIMARY KEY ( "IDCLIENT"))",
    R"(CREATE  UNIQUE INDEX "IX_TBL_CLIENTS_1" ON "TBL_CLIENTS" ("TNOM" ASC))",
    R"(CREATE INDEX "IX_TBL_CLIENTS_2" ON "TBL_CLIENTS" ("TCOMMENTAIREDELALIVRAISON_C18F" ASC))",
    R"(CREATE TABLE "TBL_PROJET" ("IDPROJET" Number(11,0)  NOT NULL, "PTRIDCLIENT" Number(11,0)  NULL, )"
    R"("TNOMPROJET" VarChar2(50 CHAR)  NOT NULL, "TNOMDEVIS" VarChar2(50 CHAR)  NULL, "TNOMCOMMANDE" VarChar2(50 CHAR)  NULL, )"
    R"("DAPROJET" Date  NULL, "TREF" VarChar2(20 CHAR)  NULL))",
    R"(ALTER TABLE "TBL_PROJET" ADD CONSTRAINT "PK_TBL_PROJET" PRIMARY KEY ( "IDPROJET"))",
    R"(CREATE INDEX "IX_TBL_PROJET_2" ON "TBL_PROJET" ("TNOMPROJET" DESC, "DAPROJET" ASC))",
    R"(CREATE INDEX "IX_TBL_PROJET_4" ON "TBL_PROJET" ("PTRIDCLIENT" ASC))",
    R"(CREATE TABLE "TBL_ELEVATION" ("PTRIDPROJET" Number(11,0)  NOT NULL, "IIDELEVATION" Number(5,0)  NOT NULL, )"
    R"("TNOMELEVATION" VarChar2(30 CHAR)  NULL))",
    R"(ALTER TABLE "TBL_ELEVATION" ADD CONSTRAINT "PK_TBL_ELEVATION" PRIMARY KEY ( "PTRIDPROJET",  "IIDELEVATION"))",
    R"(CREATE TABLE "TBL_PLANS_COUPES_ARCHIVES_2907" ("PTRIDPROJET" Number(11,0)  NULL, )"
    R"("PTRIDELEVATION" Number(5,0)  NULL, "TNOM" VarChar2(10 CHAR)  NULL))",
    R"(CREATE INDEX "IX_TBL_PLANS_COUPES_ARCHI_ACC7" ON "TBL_PLANS_COUPES_ARCHIVES_2907" ("TNOM" ASC))",
    R"(ALTER TABLE "TBL_PROJET" ADD CONSTRAINT "FK_TBL_PROJET_TBL_CLIENTS" FOREIGN KEY ("PTRIDCLIENT") )"
    R"(REFERENCES "TBL_CLIENTS" ("IDCLIENT") ON DELETE CASCADE)",
    R"(ALTER TABLE "TBL_ELEVATION" ADD CONSTRAINT "FK_TBL_ELEVATION_TBL_PROJET" FOREIGN KEY ("PTRIDPROJET") )"
    R"(REFERENCES "TBL_PROJET" ("IDPROJET") ON DELETE CASCADE)",
    R"(ALTER TABLE "TBL_PLANS_COUPES_ARCHIVES_2907" ADD CONSTRAINT "FK_TBL_PLANS_COUPES_ARCHI_E1DA" )"
    R"(FOREIGN KEY ("PTRIDPROJET", "PTRIDELEVATION") REFERENCES "TBL_ELEVATION" ("PTRIDPROJET", "IIDELEVATION"))",
    R"(CREATE TABLE "SYS_KAV_FABNOX" ("IVERSION" Number(5,0)  NOT NULL, "OREVISION" Number(3,0)  NOT NULL))",
    R"(CREATE TABLE "TBL_FABREMPLISSAGE" ("PTRIDPROJET" Number(11,0)  NOT NULL, )"
    R"("TREFFOURNISSEUR" VarChar2(20 CHAR)  NULL, "TREFSOC" VarChar2(20 CHAR)  NULL, "TREFAUTRE" VarChar2(20 CHAR)  NOT NULL))",
    R"(CREATE TABLE "TBL_WORK" ("LID" Number(11,0)  NULL))",
};

// Runs the same pair of desktop files through creerStructure once per target. googletest builds a
// new fixture for each parameter, so the script, the messages and the log of one target do not
// reach the other's checks.
class StructureVersFichier : public ::testing::TestWithParam<Cible>
{
protected:
    void SetUp() override
    {
        // The file is SAInox.MDB, but the expected table is sys_KAV_SaiNOX: the suffix does not
        // follow the case of the file's name.
        platform::testing::makeSqliteFile(inst.donnees() + "SAInox.MDB", kSaisie);
        platform::testing::makeSqliteFile(inst.donnees() + "FABnox.MDB", kFab);
    }

    // Reads back what the run left on disk, so it is to be called after creerStructure. A script
    // that cannot be opened gives an empty list, which the size check of the test then reports.
    QStringList lignesScript() const
    {
        QFile f(cheminScript());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The line break after the last statement would otherwise count as one more, empty
        // statement.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Declared first, hence built before the messages and the log and destroyed after them.
    banc::Installation inst;
    banc::Messages messages;
    banc::Journal journal;
};

} // namespace

TEST_P(StructureVersFichier, writesTheExactStatementsOnePerLine)
{
    const Cible cible = GetParam();
    OptionsStructure options;
    options.cible = cible;
    options.versFichier = true; // no data-link file needed
    options.cheminDonnees = inst.donnees();
    creerStructure(journal, options);

    // Any target other than SqlServer is compared with the Oracle list; a further one needs a list
    // of its own here.
    const QStringList attendu = cible == Cible::SqlServer ? kSqlServer : kOracle;
    const QStringList script = lignesScript();
    // Must stop the test when the sizes differ, as the loop below indexes both lists with the same
    // i. The whole script is printed, since a missing statement would shift those after it.
    ASSERT_EQ(script.size(), attendu.size()) << script.join("\n").toStdString();
    // EXPECT rather than ASSERT, so one run shows all the statements that differ; they are
    // numbered from 1, as an editor shows the script.
    for (qsizetype i = 0; i < attendu.size(); ++i)
        EXPECT_EQ(script[i], attendu[i]) << "line " << i + 1;

    // The log: the script path, each database's path, every statement, the end time.
    EXPECT_EQ(journal.lignes.value(1), cheminScript());
    // value() gives an empty string past the end of the list, so a log cut short fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(journal.lignes.value(2), inst.donnees() + "SAInox.MDB");
    // The last statement creates tbl_Work, from the second file: finding it in the log shows that
    // the log follows both databases.
    EXPECT_TRUE(journal.lignes.contains(attendu.last()));
    // Traces carry the desktop name, without the database suffix the server table gets.
    EXPECT_EQ(journal.traces.first(), "sys_KAV");

    // The expression default is refused by name, never written raw; the
    // script path and "Terminé !" close the run.
    EXPECT_TRUE(messages.contient("tbl_Clients.lCalcul"));
    // The column itself is still created, without a default: lCalcul is a plain nullable Integer,
    // or Number(11,0), in the lists above.
    EXPECT_FALSE(script.join('\n').contains("1+2"));
    // Takes the last two messages: with five shown, mid(3) gives the ones at 3 and 4. Refusals
    // shown earlier in the run do not disturb the check.
    EXPECT_EQ(messages.textes().mid(messages.vus.size() - 2), QStringList({cheminScript(), "Terminé !"}));
    // Checks both ways at once: the 31-character name must be reported for Oracle, and must not be
    // for SQL Server, which keeps it whole. The " : " after the name keeps the longer "Bis" column
    // from matching.
    EXPECT_EQ(messages.contient("tCommentaireDeLaLivraisonClient : Trop long"), cible == Cible::Oracle);
}

// The names returned here end the test names, so they must be distinct and made of letters and
// digits. The test reads any value but SqlServer as Oracle, in step with the choice of list in the
// test body.
INSTANTIATE_TEST_SUITE_P(Cibles, StructureVersFichier, ::testing::Values(Cible::SqlServer, Cible::Oracle),
                         [](const auto &info) { return info.param == Cible::SqlServer ? "SqlServer" : "Oracle"; });

TEST(Structure, withoutDataLinkOrFileNothingIsDone)
{
    banc::Installation inst;
    banc::Messages messages;
    banc::Journal journal;
    OptionsStructure options;
    // Only the data folder is given: versFichier keeps its default, so the run wants a data-link
    // file, and this installation has none.
    options.cheminDonnees = inst.donnees();
    creerStructure(journal, options);
    // The whole list is compared: the refusal must be the one message, with no "Terminé !" after
    // it.
    EXPECT_EQ(messages.textes(), QStringList({"Fichier UDL existe pas !"}));
    EXPECT_FALSE(QFile::exists(cheminScript()));
}

TEST(Structure, aFieldTypeOutsideTheVocabularyStopsWithItsName)
{
    banc::Installation inst;
    banc::Messages messages;
    banc::Journal journal;
    // GUID is the type that must be refused. The second desktop file is not made, as the stop has
    // to come while the first is read.
    platform::testing::makeSqliteFile(inst.donnees() + "SAInox.MDB", "CREATE TABLE tbl_X (gGuid GUID);");
    OptionsStructure options;
    options.versFichier = true;
    options.cheminDonnees = inst.donnees();
    try {
        creerStructure(journal, options);
        // FAIL() records the failure and returns from the test; it does not throw, so the handler
        // below does not see it.
        FAIL() << "no stop";
    } catch (const OperationStopped &stop) {
        // The text must give table and column, so that the user can find the field in the desktop
        // file.
        EXPECT_TRUE(stop.text.contains("tbl_X.gGuid")) << stop.text.toStdString();
    }
}

TEST(Structure, twoDesktopNamesThatComeToOneOracleNameStopBeforeItIsUsed)
{
    // Each pair would make Oracle refuse the second statement, or worse, a
    // copy write into the wrong table; the check names both.
    const struct {
        const char *sql;
        // In the order in which the run meets them, which is the order the stop's text must keep.
        const char *premier, *second;
        // The first pair clashes inside a single table, before its CREATE is written: 0. In the
        // second, tbl_A&B is already created as TBL_A_B when tbl_A_B comes up: 1.
        int tablesCreees; // before the stop
    } cas[] = {
        // Two long columns whose whole names have the same checksum.
        {"CREATE TABLE tbl_X (tCommentaireDeLaLivraisonClient998 LONG, tCommentaireDeLaLivraisonClient1644 LONG);",
         "tCommentaireDeLaLivraisonClient998", "tCommentaireDeLaLivraisonClient1644", 0},
        // "&" becomes "_" on the server.
        {"CREATE TABLE \"tbl_A&B\" (lId LONG); CREATE TABLE tbl_A_B (lId LONG);", "tbl_A&B", "tbl_A_B", 1},
    };
    for (const auto &c : cas) {
        // A new installation, message list and log for each case, so the count of created tables
        // starts from zero.
        banc::Installation inst;
        banc::Messages messages;
        banc::Journal journal;
        platform::testing::makeSqliteFile(inst.donnees() + "SAInox.MDB", c.sql);
        platform::testing::makeSqliteFile(inst.donnees() + "FABnox.MDB", "");
        OptionsStructure options;
        // The first pair needs Oracle: the two names, 34 and 35 characters long, meet only once
        // they are cut to 30.
        options.cible = Cible::Oracle;
        options.versFichier = true;
        options.cheminDonnees = inst.donnees();
        try {
            creerStructure(journal, options);
            // Unlike FAIL(), this does not leave the test, so the remaining case still runs.
            ADD_FAILURE() << "no stop for " << c.sql;
        } catch (const OperationStopped &stop) {
            EXPECT_TRUE(stop.text.contains(QString(c.premier) + " et " + c.second)) << stop.text.toStdString();
        }
        // The log outlives the exception and holds the statements written up to the stop; filter()
        // keeps the lines that contain the text.
        EXPECT_EQ(journal.lignes.filter("CREATE TABLE").size(), c.tablesCreees) << c.sql;
    }
}

TEST(ServerSchema, defaultValuesMapToPlainServerLiterals)
{
    const struct {
        // The default as the desktop file writes it, quotes included. In "a""b'c" the doubled
        // double quote stands for one, and the single quote has to be doubled for the server:
        // 'a"b''c'. The refused rows show that the whole text must be one known literal: starting
        // with a number, or starting and ending with a quote, is not enough.
        const char *jet;
        const char *sqlServer;
        const char *oracle; // nullptr: refused
    } cases[] = {
        {"0", "0", "0"},
        {"-1.25", "-1.25", "-1.25"},
        {"False", "0", "0"},
        {"no", "0", "0"},
        {"True", "1", "1"},
        {"Yes", "1", "1"},
        {"Date()", "GetDate()", "SysDate"},
        {"Now()", "GetDate()", "SysDate"},
        {R"("abc")", "'abc'", "'abc'"},
        {R"("a""b'c")", R"('a"b''c')", R"('a"b''c')"},
        {"'x'", "'x'", "'x'"},
        {R"("a" + "b")", nullptr, nullptr},
        {"0); DROP TABLE x; --", nullptr, nullptr},
        {"Time()", nullptr, nullptr},
        {R"("abc)", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const auto sql = defautServeur(Cible::SqlServer, c.jet);
        const auto ora = defautServeur(Cible::Oracle, c.jet);
        // A refusal holds for both targets, so a null in the sqlServer column settles the row; a
        // refusal for Oracle alone could not be written in this table.
        if (!c.sqlServer) {
            EXPECT_FALSE(sql) << c.jet;
            EXPECT_FALSE(ora) << c.jet;
            // Keeps the null pointers of a refused row out of the string comparisons below.
            continue;
        }
        // "?" matches no expected value, so an unexpected refusal shows up as a failed comparison
        // rather than as access to an empty result.
        EXPECT_EQ(sql.value_or("?"), c.sqlServer) << c.jet;
        EXPECT_EQ(ora.value_or("?"), c.oracle) << c.jet;
    }
}

TEST(ServerSchema, oracleNamesStayDistinctAfterTheCutAndAreTheSameEverywhere)
{
    const QString longue = "tbl_Elevation_Exemplaire_Archive"; // 32 characters
    const QString trente = "tbl_Elevation_Exemplaire_Archi";   // exactly 30: kept
    // The cut keeps 25 characters, "TBL_ELEVATION_EXEMPLAIRE_", and adds "_8B32" to reach 30; the
    // name's own underscore falls last, hence the two in a row.
    EXPECT_EQ(identifiant(Cible::Oracle, longue), "\"TBL_ELEVATION_EXEMPLAIRE__8B32\"");
    EXPECT_EQ(identifiant(Cible::Oracle, trente), "\"TBL_ELEVATION_EXEMPLAIRE_ARCHI\"");
    // Inside SQL Server's brackets a closing bracket is written twice, or it would end the name.
    EXPECT_EQ(identifiant(Cible::SqlServer, "a]b"), "[a]]b]");
    // The prefix counts in the 30 characters, leaving 22 for the table's name. The index number is
    // cut off with the rest, but the digits are drawn from the whole name, so indexes 1 and 12
    // still differ: B557 and C466. nomIndex gives the bare name; the quotes come from identifiant.
    EXPECT_EQ(nomIndex(Cible::Oracle, longue, 1), "IX_TBL_ELEVATION_EXEMPLAI_B557");
    EXPECT_EQ(nomIndex(Cible::Oracle, longue, 12), "IX_TBL_ELEVATION_EXEMPLAI_C466");
    EXPECT_EQ(nomClePrimaire(Cible::Oracle, longue), "PK_TBL_ELEVATION_EXEMPLAI_2078");
    // 37 characters, left whole: the 30-character cut is Oracle's alone.
    EXPECT_EQ(nomIndex(Cible::SqlServer, longue, 1), "IX_" + longue + "_1");
    // Names that begin alike keep apart; the form hangs on the name alone.
    EXPECT_NE(nomOracle(longue), nomOracle(longue + "s"));
    // The case of the desktop name must not change the digits, or the same table spelled otherwise
    // would get another server name.
    EXPECT_EQ(nomOracle(longue), nomOracle(longue.toUpper()));
    // The copy finds a cut server name from the desktop one, and only that one.
    EXPECT_TRUE(memeNomServeur("tbl_elevation_exemplaire__8b32", longue));
    // This is the server form of the 30-character name above: sharing a beginning with the long
    // name is not enough to match it.
    EXPECT_FALSE(memeNomServeur("TBL_ELEVATION_EXEMPLAIRE_ARCHI", longue));
    EXPECT_FALSE(memeNomServeur(nomOracle(longue + "s"), longue));
    // sys_KAV is recognised whatever its case and comes out in one fixed spelling, with the
    // database's suffix.
    EXPECT_EQ(nomTableServeur("SYS_kav", "FabNOX"), "sys_KAV_FabNOX");
    // An ordinary table gets no suffix, whichever database it comes from; only "&" is replaced.
    EXPECT_EQ(nomTableServeur("tbl_A&B", "SaiNOX"), "tbl_A_B");
}
