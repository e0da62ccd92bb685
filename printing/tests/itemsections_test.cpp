// The item sections of the dossier composed in process on small fixture
// databases: the components with their merging rules and machining lines,
// the fillings, the labour total, the messages, the detail tables, the price
// synthesis against sums the test computes from the database itself, and the
// print engine keeping a table left open in its place.
#include "support/PrintFixture.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/data/kav_DATA.h"
#include "platform/db/JetDatabase.h"
#include "printing/RunControlParameters.h"
#include "printing/dossier/DossierArchive.h"
#include "printing/dossier/DossierArchiveSections.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierFiche.h"
#include "printing/dossier/FabricationLookups.h"
#include "printing/dossier/ItemCharacteristics.h"
#include "printing/dossier/ItemComponents.h"
#include "printing/dossier/ItemDetails.h"
#include "printing/dossier/ItemInformation.h"
#include "printing/dossier/ItemLabour.h"
#include "printing/dossier/ItemMessages.h"
#include "printing/dossier/PriceSynthesis.h"
#include "printing/dossier/SectionHelpers.h"

#include <QApplication>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <limits>
#include <map>

using namespace printing;

namespace {

// Project and item number carried by the rows the helpers build. Several tests also call a section
// with item 2, for which they store nothing, to see that an item without rows prints no title.
constexpr int Projet = 1, Repere = 1;
// Messages of the parameter database (ids below 1048576 are the system's).
constexpr int MessageA = 1048577, MessageB = 1048578, MessageC = 1048579;

// An environment variable's row of tbl_VarENV, shown everywhere, with no
// default given.
QVariantMap variableEnv(int id, const char *nom, int type, int ordre)
{
    return {{"IdVarENV", id}, {"tVarEnv", nom},      {"oTypeVarENV", type}, {"oClsVarENV", 1},  {"iOrdre", ordre},
            {"sDefaut", 0},   {"bReturnDefault", 0}, {"bHideElevation", 0}, {"bHideProjet", 0}, {"bHideClient", 0}};
}

// Each test writes its rows into small database files, runs the section printers on the fixture's
// job, then reads the laid-out pages back as text through lignes(). The connections and recordsets
// are globals of datalayer, so SetUp and TearDown must stay symmetrical: whatever a test opens in
// them has to be released before the next one starts.
class ItemSections : public PrintFixture
{
protected:
    // Paths of the four database files: project, fabrication, parameters and divers. fx.insert
    // works on the path, so a test can still add rows after SetUp has opened the connections.
    QString sai, fab, par, div;

    // The files and their rows come first, then the connections and recordsets on them, and the
    // document is begun last, so a test body can call a section printer at once.
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetDossierArchive();
        sai = fx.create(schema::Kind::Projet);
        fab = fx.create(schema::Kind::FabTmp);
        par = fx.create(schema::Kind::Parametres);
        auto desc = [](const char *origine, int id, const char *texte) {
            return QVariantMap{
                {"tOrigine", origine}, {"Id", id}, {"IdLigne", 0}, {"oLangue", 1}, {"tDescription", texte}};
        };
        fx.insert(par, "tbl_DescId",
                  {desc("RS", 1, "Dormant 70"), desc("RS", 2, "Joint EPDM"), desc("RS", 3, "Cremone"),
                   desc("RS", 4, "Renfort 40"), desc("US", 1, "Percage poignee"), desc("MO", 1, "Debit"),
                   desc("MO", 2, "Assemblage"), desc("MS", MessageA, "Verifier la cote"),
                   desc("MS", MessageB, "Dessin seul"), desc("MS", MessageC, "Sans drapeau"), desc("IF", 20, "Poids"),
                   desc("IF", 21, "Sens"), desc("IF", 22, "Gauche"), desc("@C", 5, "Ensemble A"),
                   desc("RS", 12, "Poignee")});
        // Article 12 has its printed reference here and its wording under RS 12 above. Detail rows
        // of type A point to it, which gives lines starting with "POIG-01 Poignee".
        fx.insert(par, "tbl_RefSociete", {{{"IdRefSoc", 12}, {"tRefSoc", "POIG-01"}}});
        // The flag's three states, 0, -1 and Null, one per message. The messages test expects the
        // 0 row alone to print.
        fx.insert(par, "tbl_Message",
                  {{{"IdMessage", MessageA}, {"bDessinOnly", 0}},
                   {{"IdMessage", MessageB}, {"bDessinOnly", -1}},
                   {{"IdMessage", MessageC}, {"bDessinOnly", QVariant()}}});
        datalayer::CnProjet = framework::kavData().OpenConnection(sai, 2);
        datalayer::CnFabTmp = framework::kavData().OpenConnection(fab, 2);
        div = fx.create(schema::Kind::Divers);
        datalayer::CnDivers = framework::kavData().OpenConnection(div, 2);
        platform::DbError error;
        datalayer::DbParametres = platform::JetDatabase::openFile(par, true, &error);
        // A fatal failure here leaves SetUp, and GoogleTest then skips the test body but still
        // runs TearDown, so the release code has to cope with recordsets that were not opened.
        ASSERT_TRUE(datalayer::DbParametres);
        datalayer::RsMessage = platform::Recordset::openTable(datalayer::DbParametres, "tbl_Message");
        // A table recordset is searched through its current index, so the index is chosen as soon
        // as the table is open.
        datalayer::RsMessage->setIndex("Cle_Message");
        datalayer::RsRefSociete = platform::Recordset::openTable(datalayer::DbParametres, "tbl_RefSociete");
        datalayer::RsRefSociete->setIndex("Cle_IdRefSoc");
        datalayer::desc_Reset();
        jobState();
        DebuterDocument(job);
    }

    // Releases in dependency order: recordsets first, then the parameter database they read, then
    // the three connections, and the base fixture at the end.
    void TearDown() override
    {
        // SetUp opens none of these first three. Two tests open RsVarENV themselves, and the reset
        // here keeps it from outliving the parameter database.
        datalayer::RsVarENV.reset();
        datalayer::RsElevation.reset();
        datalayer::RsElevationPtBois.reset();
        datalayer::RsMessage.reset();
        datalayer::RsRefSociete.reset();
        datalayer::desc_Reset();
        datalayer::DbParametres.reset();
        framework::kavData().CloseConnection(datalayer::CnProjet);
        framework::kavData().CloseConnection(datalayer::CnFabTmp);
        framework::kavData().CloseConnection(datalayer::CnDivers);
        resetDossierArchive();
        PrintFixture::TearDown();
    }

    // One component row of the item.
    QVariantMap piece(int structure, int famille, const char *ref, int idRef, int nombre, double longueur, int id,
                      int typeStructure = 1)
    {
        // The defaults describe a profile of item 1 cut at 45 degrees at both ends, which is the
        // "45 45" closing the expected profile lines. The last field, iIdComposant, is what a
        // machining row refers to.
        return {{"PtrIdProjet", Projet},     {"iPtrIdElevation", Repere},
                {"iNoStructure", structure}, {"oTypeStructure", typeStructure},
                {"oTypeRefSoc", famille},    {"tRefSoc", ref},
                {"PtrIdRefSoc", idRef},      {"iNombre", nombre},
                {"sLongueurHT", longueur},   {"sAngle1Ext1", 45.0},
                {"sAngle2Ext1", 0.0},        {"sAngle1Ext2", 45.0},
                {"sAngle2Ext2", 0.0},        {"iIdComposant", id}};
    }

    // Attaches a machining line to the component whose iIdComposant is given. Type 1 with PtrId 1
    // leads to the US 1 description, "Percage poignee", and the position is printed after it.
    void usinage(int idComposant, double position)
    {
        fx.insert(fab, "tbl_FabComposInfo",
                  {{{"PtrIdProjet", Projet},
                    {"iPtrIdElevation", Repere},
                    {"oTypeInfo", 1},
                    {"iPtrIdComposant", idComposant},
                    {"PtrId", 1},
                    {"sPosition", position}}});
    }

    // The document's text as lines: the texts of one height on a page, left
    // to right, joined by a blank; pages in order.
    QStringList lignes()
    {
        // Rows of a table still open are not on the pages yet, so the table is closed before
        // reading. Calling lignes() therefore changes the job: a section printed afterwards cannot
        // continue that table.
        TerminerTableau(job);
        QStringList out;
        for (const platform::PrintPage &page : job.ControleImpression.pages()) {
            // Texts are grouped by height in bands of 40 units: 1000 and 1015 both round to 25 and
            // form one line, while 1025 rounds to 26 and starts another. A text set in a smaller
            // size may fall into the neighbouring band. The map's ordered keys give the lines from
            // top to bottom.
            std::map<long, QList<platform::TextOp>> parLigne;
            for (const platform::TextOp &t : opsOf<platform::TextOp>(page))
                parLigne[std::lround(t.origin.y() / 40)] << t;
            for (auto &[y, texts] : parLigne) {
                // The order of the drawing operations need not be the order of the columns, so the
                // words are arranged by their left edge.
                std::sort(texts.begin(), texts.end(),
                          [](const auto &a, const auto &b) { return a.origin.x() < b.origin.x(); });
                QStringList words;
                for (const platform::TextOp &t : texts)
                    words << t.text;
                // simplified() folds runs of blanks, so an empty cell leaves no trace in the line.
                // An expected text such as "Ensemble A 3" thus also states that the cells after
                // the count are empty.
                out << words.join(' ').simplified();
            }
        }
        return out;
    }

    // Finds the first line holding the part anywhere in it, or -1. QStringList::indexOf, used in
    // some tests, compares whole lines instead.
    static int indexOf(const QStringList &lines, const QString &part)
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(part))
                return i;
        return -1;
    }
    // Counts lines and not occurrences: a line holding the part twice counts once.
    static int count(const QStringList &lines, const QString &part)
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(part); }));
    }
};

TEST_F(ItemSections, IdenticalProfilesMergeUnlessTheirMachiningIsShown)
{
    // The three rows differ in nothing but their component id, so only the machining can keep them
    // apart.
    fx.insert(fab, "tbl_FabComposant",
              {piece(1, 0, "DOR70", 1, 2, 1200, 1), piece(1, 0, "DOR70", 1, 2, 1200, 2),
               piece(1, 0, "DOR70", 1, 2, 1200, 3)});
    // The third component gets a position that is expected to print as a slash instead of a
    // figure.
    for (int id : {1, 2, 3})
        usinage(id, id == 3 ? -10000000.0 : 1050.0);
    // Both settings print into the same document, first without machining and then with it. The
    // checks below rely on that order.
    for (const bool vue : {false, true}) {
        job.ParametresDossier.VueUsinage = vue;
        ImprimerComposants(job, Projet, Repere);
    }
    const QStringList l = lignes();
    // Whole-line search, so it meets the structure's title "Dormant" and not the profile lines
    // that contain the word. The second title marks where the second run begins.
    const int second = int(l.indexOf("Dormant", l.indexOf("Dormant") + 1));
    ASSERT_GT(second, 0) << l.join('\n').toStdString();
    const QStringList off = l.mid(0, second), on = l.mid(second);
    // Without machining the three rows of 2 merge into one of 6. With it they stay three rows of
    // 2, each followed by its own line.
    EXPECT_EQ(count(off, "DOR70 Dormant 70 1200 6 45 45"), 1) << off.join('\n').toStdString();
    EXPECT_EQ(count(off, "Percage poignee"), 0);
    EXPECT_EQ(count(on, "DOR70 Dormant 70 1200 2 45 45"), 3) << on.join('\n').toStdString();
    EXPECT_EQ(count(on, "Percage poignee 1050"), 2);
    EXPECT_EQ(count(on, "Percage poignee /"), 1) << "no position";
    // Each machining line follows its own profile.
    EXPECT_TRUE(on[indexOf(on, "Percage") - 1].contains("DOR70"));
}

// Rows of two structures with the same pieces used to print as one row under
// the first structure's title, the second title following with nothing under
// it; a gasket's lengths add up whatever they are.
TEST_F(ItemSections, StructuresAndFamiliesNeverShareARowAndGasketsSumTheirLength)
{
    // Structure 0 has an accessory, structure 1 two gasket rows, and structures 2 and 3 the same
    // reinforcement, the last with structure type 7. The gaskets give 2 x 1.5 + 1 x 2.25 = 5.25,
    // printed as one row with quantity 1.
    fx.insert(fab, "tbl_FabComposant",
              {piece(0, 3, "CREM", 3, 1, 0, 1), piece(1, 2, "JNT", 2, 2, 1.5, 2), piece(1, 2, "JNT", 2, 1, 2.25, 3),
               piece(2, 1, "REN40", 4, 1, 1000, 4), piece(3, 1, "REN40", 4, 1, 1000, 5, 7)});
    // The row of type O that belongs to structure 2. The test then finds that structure's title by
    // its "2. ".
    fx.insert(sai, "tbl_Elevation_Details",
              {{{"PtrIdProjet", Projet},
                {"iPtrIdElevation", Repere},
                {"tType", "O"},
                {"iStructure", 2},
                {"iElement", 2},
                {"PtrIdDesc", 2}}});
    ImprimerComposants(job, Projet, Repere);
    const QStringList l = lignes();
    const QString all = l.join('\n');
    // Structure 0 has no title: its family table comes first.
    EXPECT_LT(indexOf(l, "Accessoires"), indexOf(l, "Dormant")) << all.toStdString();
    // The line must end with the quantity right after the name: a printed length would stand
    // between them.
    EXPECT_TRUE(l[indexOf(l, "CREM")].endsWith("Cremone 1")) << "a length of 0 prints nothing";
    EXPECT_EQ(count(l, "JNT Joint EPDM 1 5.25 M"), 1) << all.toStdString();
    EXPECT_EQ(count(l, "REN40 Renfort 40 1000 1 45 45"), 2) << all.toStdString();
    const int deux = indexOf(l, "2. "), trois = indexOf(l, "Parclose 3");
    // Both titles must exist and be in this order before the text is cut between them, since the
    // length passed to mid() is their difference.
    ASSERT_GE(deux, 0);
    ASSERT_GT(trois, deux);
    // One reinforcement under each title. The total of two checked above would also hold if both
    // stood under the same one.
    EXPECT_EQ(count(l.mid(deux, trois - deux), "REN40"), 1);
    EXPECT_EQ(count(l.mid(trois), "REN40"), 1);
}

TEST_F(ItemSections, UnknownFamilyShowsItsMessageAndEndsTheProgram)
{
    // A known family comes first, so the unknown family 5 is met while the item's components are
    // already being printed.
    fx.insert(fab, "tbl_FabComposant", {piece(1, 0, "DOR70", 1, 1, 800, 1), piece(1, 5, "X", 9, 1, 0, 2)});
    // In the tests the end of the program arrives as an exception, which lets the process go on.
    // The counter and the message list then show that it ended once and what was said before.
    EXPECT_THROW(ImprimerComposants(job, Projet, Repere), platform::ProgramEnded);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(messageTexts().contains("TypeRS not found !")) << messageTexts().join('|').toStdString();
}

TEST_F(ItemSections, FillingsGroupByStoredSizeAndPrintRounded)
{
    // Reference 14 has no description among the fixture's rows, so the expected lines go straight
    // from "VIT" to the width.
    auto filling = [](double w, double h) {
        return QVariantMap{{"PtrIdProjet", Projet}, {"iPtrIdElevation", Repere},
                           {"PtrIdRefSoc", 14},     {"tRefSoc", "VIT"},
                           {"sLargeur", w},         {"sHauteur", h}};
    };
    // 999.6 prints as 1000 but stays a group of its own: one line counts 1 and the other 2. The
    // area comes out as 0.5 in both, from 0.4998 and from 0.5 square metres.
    fx.insert(fab, "tbl_FabRemplissage", {filling(999.6, 500), filling(1000, 500), filling(1000, 500)});
    ImprimerComposants(job, Projet, Repere);
    const QStringList l = lignes();
    EXPECT_EQ(count(l, "VIT 1000 500 0.5 1"), 1) << l.join('\n').toStdString();
    EXPECT_EQ(count(l, "VIT 1000 500 0.5 2"), 1);
}

TEST_F(ItemSections, LabourRowsAndTheirTotalInTheRegionalSeparator)
{
    // Has to be set before the section prints, since the figures become text at that moment: 1.25
    // is then written "1,25".
    framework::SeparateurDecimal = ',';
    auto mo = [](int poste, double unites, int type = 0) {
        return QVariantMap{{"PtrIdProjet", Projet},
                           {"iPtrIdElevation", Repere},
                           {"oTypeRecord", type},
                           {"PtrIdPosteMo", poste},
                           {"sUniteMO", unites}};
    };
    // Station 2 is stored first, yet station 1, "Debit", is expected on top. The row of 99 units
    // has record type 1 and must stay out of both the lines and the total: 1.25 + 2.5 = 3.75.
    fx.insert(fab, "tbl_FabMO", {mo(2, 2.5), mo(1, 1.25), mo(1, 99, 1)});
    ImprimerMainOeuvre(job, Projet, Repere);
    ImprimerMainOeuvre(job, Projet, 2); // no labour: no title
    const QStringList l = lignes();
    // One title for two calls: the call for item 2 left nothing behind.
    EXPECT_EQ(count(l, "MainOeuvre"), 1);
    const int debit = indexOf(l, "Debit 1,25");
    // Guards the two subscripts below, which count on from this line.
    ASSERT_GE(debit, 0) << l.join('\n').toStdString();
    EXPECT_EQ(l[debit + 1], "Assemblage 2,50");
    EXPECT_EQ(l[debit + 2], "3,75");
}

// A running total kept in binary floating point drifts: a thousand lines of
// 0.01 units add up to exactly 10.00.
TEST_F(ItemSections, LabourTotalDoesNotDriftOverManyRows)
{
    // All the rows belong to one station, and 0.01 has no exact binary form, so each addition in a
    // double would bring its own small error.
    QList<QVariantMap> rows;
    for (int i = 0; i < 1000; ++i)
        rows << QVariantMap{{"PtrIdProjet", Projet},
                            {"iPtrIdElevation", Repere},
                            {"oTypeRecord", 0},
                            {"PtrIdPosteMo", 1},
                            {"sUniteMO", 0.01}};
    fx.insert(fab, "tbl_FabMO", rows);
    ImprimerMainOeuvre(job, Projet, Repere);
    const QStringList l = lignes();
    // contains() on the list compares whole lines. The figure alone on its line is the total,
    // because a station's line starts with the station's name.
    EXPECT_TRUE(l.contains("10.00")) << l.mid(l.size() - 5).join('\n').toStdString();
}

// Single-precision fields went through ten-thousandths before their two
// decimals and were rounded twice: 12.34499 printed "12.35", and the labour
// total carried the error (12.36 for 12.34499 + 0.00499).
TEST_F(ItemSections, SingleFieldsPrintTheirOwnValueRoundedOnce)
{
    auto mo = [](int poste, double unites) {
        return QVariantMap{{"PtrIdProjet", Projet},
                           {"iPtrIdElevation", Repere},
                           {"oTypeRecord", 0},
                           {"PtrIdPosteMo", poste},
                           {"sUniteMO", unites}};
    };
    // Rounding through four decimals would turn 12.34499 into 12.3450 and then 12.35, and 0.00499
    // into 0.0050 and then 0.01. Rounded once they are 12.34 and 0.00.
    fx.insert(fab, "tbl_FabMO", {mo(1, 12.34499), mo(2, 0.00499)});
    // Adds the key of item 1 and the table's type letter to the fields given. The map is taken by
    // value, so the caller's own stays as it was.
    auto detail = [](const char *type, QVariantMap more) {
        more.insert("PtrIdProjet", Projet);
        more.insert("iPtrIdElevation", Repere);
        more.insert("tType", type);
        return more;
    };
    // 2.675 has no exact binary form and is held slightly below its decimal value, in single as in
    // double precision. The expected 2.68 is the rounding of the decimal figure, which plain
    // rounding of the binary one would miss.
    fx.insert(sai, "tbl_Elevation_Details",
              {detail("A", {{"PtrIdDesc", 12}, {"iQuantite", 1}, {"sDimension", 12.34499}}),
               detail("Q", {{"mTexte", "Remarque"}, {"sPrixAchat", 12.34499}, {"sPrix", 2.675}})});
    // Detail tables print only when switched on: the articles hold the rows of type A and the
    // remarks those of type Q.
    job.ParametresDossier.VueArticles = job.ParametresDossier.VueRemarques = true;
    ImprimerMainOeuvre(job, Projet, Repere);
    ImprimerDetailsRepere(job, Projet, Repere);
    const QStringList l = lignes();
    const QString all = l.join('\n');
    // Whole lines are compared. The three "Non" are the remark's yes/no columns, which this row
    // leaves unset.
    for (const char *line :
         {"Debit 12.34", "Assemblage 0.00", "POIG-01 Poignee 1 12.34", "Remarque 12.34 2.68 Non Non Non"})
        EXPECT_TRUE(l.contains(QLatin1String(line))) << line << "\n" << all.toStdString();
    const int total = indexOf(l, "Assemblage");
    ASSERT_GE(total, 0);
    // The total is the sum of the printed figures, 12.34 + 0.00. Adding the stored values first
    // would give 12.34998 and print 12.35, a total that does not match the lines above it.
    EXPECT_EQ(l.value(total + 1), "12.34") << all.toStdString();
}

TEST_F(ItemSections, MessagesLeaveOutDrawingOnlyAndUnflaggedOnes)
{
    // The fourth id has no row in tbl_Message, so a message unknown to the parameter database is
    // left out as well.
    for (int id : {MessageA, MessageB, MessageC, MessageA + 50})
        fx.insert(fab, "tbl_FabComposInfo",
                  {{{"PtrIdProjet", Projet}, {"iPtrIdElevation", Repere}, {"oTypeInfo", 2}, {"PtrId", id}}});
    QStringList textes;
    // The returned count and the list must agree: of the four references one remains.
    EXPECT_EQ(ChargerMessagesRepere(Projet, Repere, textes), 1);
    EXPECT_EQ(textes, QStringList{"Verifier la cote"});
    ImprimerMessages(job, Projet, Repere, true);
    // Item 2 has no messages and must not add a second title.
    ImprimerMessages(job, Projet, 2, true);
    const QStringList l = lignes();
    EXPECT_EQ(count(l, "Messages"), 1);
    // The text comes directly below the title, with no line for the messages left out.
    EXPECT_EQ(indexOf(l, "Verifier la cote"), indexOf(l, "Messages") + 1);
}

TEST_F(ItemSections, InformationTakesTheFirstRowOfEachAndSkipsZeroNumbers)
{
    // The two types take their value from different fields: type 3 prints the position as a
    // number, and type 4 prints the IF description that PtrIdNclCalc points to.
    auto info = [](int type, int id, double position, int valeur) {
        return QVariantMap{{"PtrIdProjet", Projet}, {"iPtrIdElevation", Repere}, {"oTypeInfo", type},
                           {"PtrId", id},           {"sPosition", position},     {"PtrIdNclCalc", valeur}};
    };
    // Two rows share type 3 and id 20: the first prints as 12.35 and the one with 99 is dropped.
    // The type 4 row prints "Gauche", description 22, although its position is 0.
    fx.insert(fab, "tbl_FabComposInfo", {info(3, 20, 12.345, 0), info(3, 20, 99, 0), info(4, 21, 0, 22)});
    ImprimerInformations(job, Projet, Repere);
    const QStringList l = lignes();
    EXPECT_TRUE(l.contains("Poids 12.35")) << l.join('\n').toStdString();
    EXPECT_FALSE(l.contains("Poids 99.00"));
    EXPECT_TRUE(l.contains("Sens Gauche"));
}

TEST_F(ItemSections, DetailTablesFollowTheirSwitches)
{
    // Completes a row of item 1 with its type letter, which decides the table it is printed in.
    auto detail = [](const char *type, QVariantMap more) {
        more.insert("PtrIdProjet", Projet);
        more.insert("iPtrIdElevation", Repere);
        more.insert("tType", type);
        return more;
    };
    // In the first row of type E the words come from the negative measures, -10000 giving
    // "Largeur" and -10001 "Hauteur", and the figures from the angles, 10 and 5. The second has an
    // ordinary width of 12, for which these cells stay empty.
    fx.insert(sai, "tbl_Elevation_Details",
              {detail("A", {{"PtrIdDesc", 12}, {"iQuantite", 2}, {"sDimension", 1.005}}),
               detail("E", {{"PtrIdDesc", 5},
                            {"iQuantite", 1},
                            {"sLargeur", -10000.0},
                            {"sHauteur", -10001.0},
                            {"sAngle1", 10.0},
                            {"sAngle2", 5.0}}),
               detail("E", {{"PtrIdDesc", 5}, {"iQuantite", 3}, {"sLargeur", 12.0}}),
               detail("Q", {{"mTexte", "Prevoir un volet"}, {"sPrix", 350.0}, {"bImprimer", -1}}),
               detail("T", {{"sLargeur", 1400.0}, {"sPrixAchat", 180.0}, {"sPrix", 247.0}})});
    // The first run leaves the articles switched off and the second adds them. This is why the
    // article lines are expected once and the lines of the other tables twice.
    job.ParametresDossier.VueEnsemble = job.ParametresDossier.VueRemarques = job.ParametresDossier.VueTarifs = true;
    ImprimerDetailsRepere(job, Projet, Repere);
    job.ParametresDossier.VueArticles = true;
    ImprimerDetailsRepere(job, Projet, Repere);
    const QStringList l = lignes();
    const QString all = l.join('\n');
    EXPECT_EQ(count(l, "Details Articles"), 1) << all.toStdString();
    // 1.005 is held just below its decimal value in binary, so 1.01 can only come from rounding
    // the decimal figure.
    EXPECT_EQ(count(l, "POIG-01 Poignee 2 1.01"), 1) << "the amount rounded from its decimal value";
    EXPECT_EQ(count(l, "Ensemble A 1 Largeur 10 Hauteur 5"), 2);
    // QList::count compares whole lines, so a line with anything after the 3 would not be counted.
    EXPECT_EQ(l.count("Ensemble A 3"), 2) << "another measure leaves the cell empty";
    // The stored -1 of bImprimer reads "Oui" in the first of the three yes/no columns. No purchase
    // price is stored, which prints as 0.00.
    EXPECT_EQ(count(l, "Prevoir un volet 0.00 350.00 Oui Non Non"), 2);
    // The price cells' figures are set smaller to stay whole in their narrow
    // columns, so they sit on a line of their own in this reading.
    EXPECT_EQ(count(l, "1400 0.0 0.0"), 2) << all.toStdString();
    EXPECT_EQ(count(l, "180.00 247.00"), 2) << all.toStdString();
    // These are the yes/no cells of the T row, once per run. The remark's line reads "Oui Non Non"
    // and does not match.
    EXPECT_EQ(count(l, "Non Non Non"), 2) << all.toStdString();
    // The last detail table must be closed when the call returns, or the next section would still
    // find it marked open.
    EXPECT_FALSE(job.TableDetailsOuverte);
    // A caption wider than its narrow column is set smaller, whole, inside it.
    bool vu = false;
    // Read from the drawing operations themselves, because lignes() drops the font and the
    // position that are checked here.
    for (const platform::TextOp &t : opsOf<platform::TextOp>(job.ControleImpression.pages().first()))
        if (t.text == "Dimension") {
            vu = true;
            // 8 is the upper bound for the caption's font size here and 700 its column's width, so
            // the caption must have been reduced until it fits.
            EXPECT_LT(t.font.size, 8);
            EXPECT_LE(platform::fontMetrics(t.font).horizontalAdvance(t.text), 700);
        }
    // Without this the loop would pass even if no caption "Dimension" had been printed.
    EXPECT_TRUE(vu);
}

TEST_F(ItemSections, PriceSynthesisTotalsEqualTheDatabaseSums)
{
    // Every family with amounts of four decimals, one Null, one family with a
    // sale price but no cost.
    const QStringList familles = {"Profils",       "Renforts", "Joints",      "Accessoires", "Remplissages", "SupAlu",
                                  "MOFabrication", "MOPose",   "MOPoseVolet", "MOposeRemp",  "Volet"};
    // One row holds all the families. Each is given its own multiple k of the base amounts, so a
    // family left out or counted twice changes the totals.
    QVariantMap row{{"PtrIdProjet", Projet}, {"iPtrIdElevation", Repere}};
    int k = 0;
    for (const QString &f : familles) {
        ++k;
        row.insert("curPrixBrut" + f, f == "Profils" ? QVariant(0.0) : QVariant(1000.1234 * k));
        // The added 0.0051 moves the second decimal in some families: for MOPose, 8 x 1450.5678 =
        // 11604.5424 would print .54, while 11604.5475 prints .55.
        row.insert("curPrixVente" + f, f == "Joints" ? QVariant() : QVariant(1450.5678 * k + 0.0051));
        row.insert("curPrixCalcule" + f, 1378.0049 * k);
    }
    // The imposed price shows as a fourth figure on the "MO POSE" line. The lines of the first
    // block have no such figure.
    row.insert("curPrixImposeMOPose", 1500.0);
    fx.insert(sai, "tbl_Elevation_Prix", {row});
    ImprimerSynthesePrix(job, Projet, Repere);
    ImprimerSynthesePrix(job, Projet, 2); // no price row: nothing
    const QStringList l = lignes();

    // The test's own sums, straight from the file.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "sums");
    db.setDatabaseName(sai);
    ASSERT_TRUE(db.open());
    // Computes a total apart from the printing code. IFNULL lets the Null sale price count as 0,
    // for one Null term would make the whole sum Null. Rounding to whole ten-thousandths removes
    // the binary remainder before the two decimals are formatted.
    auto sum = [&](const QString &kind, const QStringList &names) {
        QStringList terms;
        for (const QString &n : names)
            terms << QStringLiteral("IFNULL(curPrix%1%2, 0)").arg(kind, n);
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT ROUND((" + terms.join(" + ") + ") * 10000) FROM tbl_Elevation_Prix"));
        q.next();
        return QLocale(QLocale::English).toString(q.value(0).toDouble() / 10000, 'f', 2);
    };
    const QStringList sansMO = {"Profils", "Renforts", "Joints", "Accessoires", "Remplissages", "SupAlu"};
    // MOPoseVolet has amounts in the row but stands in neither list, so the expected totals leave
    // it out.
    const QStringList mo = {"MOFabrication", "MOPose", "MOposeRemp", "Volet"};
    const QStringList avecMO = sansMO + mo;
    auto expected = [&](const char *label, const QStringList &names) {
        // Builds a complete line, label and three totals, in the form lignes() gives it. One
        // comparison then checks the figures, their order and their thousands separators.
        return QStringLiteral("%1 %2 %3 %4").arg(label, sum("Brut", names), sum("Vente", names), sum("Calcule", names));
    };
    const QString all = l.join('\n');
    EXPECT_EQ(count(l, "Synthese des prix"), 1);
    EXPECT_TRUE(l.contains(expected("TotalSansMO", sansMO))) << expected("TotalSansMO", sansMO).toStdString() << "\n"
                                                             << all.toStdString();
    EXPECT_TRUE(l.contains(expected("TotalMO", mo))) << all.toStdString();
    EXPECT_TRUE(l.contains(expected("TotalAvecMO", avecMO))) << all.toStdString();
    db.close();
    // Qt wants no QSqlDatabase object left on a connection when it is removed, so the local handle
    // is emptied first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("sums");
    // No cost: no row, although its sale counts in the totals.
    EXPECT_EQ(indexOf(l, "Profiles"), -1);
    // MOPose is the eighth family: 8 x 1000.1234 = 8000.9872 prints 8,000.99, and 8 x 1378.0049 =
    // 11024.0392 prints 11,024.04.
    EXPECT_TRUE(l.contains("MO POSE 8,000.99 11,604.55 11,024.04 1,500.00")) << all.toStdString();
    EXPECT_TRUE(l.contains("MO Fabrication 7,000.86 10,153.98 9,646.03")) << "no imposed price in the first block";
}

// A table left open at the end of a section (the components) used to be laid
// out after the next section's title; rows added with no table open are
// placed before what follows them.
TEST_F(ItemSections, TablesLeftOpenOrNeverOpenedStayInTheirPlace)
{
    // A single profile and a single cost are enough to give each section a line that can be
    // located.
    fx.insert(fab, "tbl_FabComposant", {piece(1, 0, "DOR70", 1, 1, 800, 1)});
    fx.insert(sai, "tbl_Elevation_Prix",
              {{{"PtrIdProjet", Projet}, {"iPtrIdElevation", Repere}, {"curPrixBrutProfils", 10.0}}});
    ImprimerComposants(job, Projet, Repere); // no fillings: its last table stays open
    ImprimerSynthesePrix(job, Projet, Repere);
    // The columns are numbered from 1. The row is added straight after the synthesis with no table
    // begun for it.
    job.ColonnesTableau.NbColonnes = 1;
    job.ColonnesTableau.Colonnes[1].Largeur = 3000;
    job.ColonnesTableau.Colonnes[1].Texte = "loose row";
    AjouterLigneTableau(job);
    // Goes to the print engine directly, past the table functions, so it shows whether waiting
    // rows are laid out before it.
    job.ControleImpression.paragraph("after the loose row");
    const QStringList l = lignes();
    EXPECT_LT(indexOf(l, "DOR70"), indexOf(l, "Synthese des prix")) << l.join('\n').toStdString();
    EXPECT_LT(indexOf(l, "TotalAvecMO"), indexOf(l, "loose row"));
    EXPECT_LT(indexOf(l, "loose row"), indexOf(l, "after the loose row"));
}

// An item without fillings left its last components table open, and the next
// section's rows went into the Profiles grid without their caption row: the
// synthesis printed its figures under "Decor", "Dimension", "Qte".
TEST_F(ItemSections, EachSectionLaysItsRowsOutInItsOwnGridUnderItsOwnCaptions)
{
    fx.insert(fab, "tbl_FabComposant", {piece(1, 0, "DOR70", 1, 1, 800, 1)});
    fx.insert(sai, "tbl_Elevation_Prix",
              {{{"PtrIdProjet", Projet}, {"iPtrIdElevation", Repere}, {"curPrixBrutProfils", 10.0}}});
    ImprimerComposants(job, Projet, Repere); // no fillings: its last table stays open
    ImprimerSynthesePrix(job, Projet, Repere);
    TerminerTableau(job);
    const platform::PrintPage &page = job.ControleImpression.pages().last();
    // Returns the first operation with exactly this text. When there is none it records a failure
    // and hands back an empty operation, so the remaining checks still run.
    auto at = [&](const QString &text) {
        for (const platform::TextOp &t : opsOf<platform::TextOp>(page))
            if (t.text == text)
                return t;
        ADD_FAILURE() << text.toStdString();
        return platform::TextOp{};
    };
    // Synthesis grid (portrait): 2000 label, then four amount columns of 1500.
    const double left = job.ControleImpression.marginLeft();
    // A caption starting beyond 2000 lies right of the label column. In the components' grid the
    // positions would be different.
    for (const char *caption : {"Prix Revient", "Prix Vente", "Prix Net"})
        EXPECT_GT(at(caption).origin.x(), left + 2000) << caption;
    // "10.00" occurs in the family's row and in the totals, always as a cost, so whichever is
    // found first ends at the same right edge.
    const platform::TextOp total = at("TotalAvecMO"), figure = at("10.00");
    EXPECT_LT(total.origin.x(), left + 2000);
    // Amounts are aligned to the right, so the end of the text tells the column: the cost column
    // runs from 2000 to 3500.
    const double right = figure.origin.x() + platform::textAdvance(figure.font, figure.text);
    EXPECT_GT(right, left + 3000) << "the first amount ends at its own column's right edge";
    EXPECT_LE(right, left + 3500);
}

// Amounts beyond the currency range printed as wrong figures (a cost of 1e15
// gave a negative total; a labour unit of 1e20 the same).
TEST_F(ItemSections, AmountsBeyondTheCurrencyRangePrintAMarkerAndOneMessagePerColumn)
{
    // The item's name is stored because the messages must say which item they concern.
    fx.insert(sai, "tbl_Elevation",
              {{{"lIdCompteur", 1}, {"PtrIdProjet", Projet}, {"iIdElevation", Repere}, {"tNomElevation", "F1"}}});
    // The currency type ends at 922,337,203,685,477.5807. The cost of 1e15 lies above it, the sale
    // price of 9e14 just below, and the third amount is an ordinary one.
    fx.insert(sai, "tbl_Elevation_Prix",
              {{{"PtrIdProjet", Projet},
                {"iPtrIdElevation", Repere},
                {"curPrixBrutProfils", 1e15},
                {"curPrixVenteProfils", 900000000000000.0},
                {"curPrixCalculeProfils", 12.5}}});
    fx.insert(fab, "tbl_FabMO",
              {{{"PtrIdProjet", Projet},
                {"iPtrIdElevation", Repere},
                {"oTypeRecord", 0},
                {"PtrIdPosteMo", 1},
                {"sUniteMO", 1e20}}});
    ImprimerSynthesePrix(job, Projet, Repere);
    ImprimerMainOeuvre(job, Projet, Repere);
    const QStringList l = lignes();
    const QString all = l.join('\n');
    // The sale price is absent from this line because its smaller type puts it in another height
    // band. The cost's marker passes on to the totals, while the last column still adds up.
    EXPECT_TRUE(l.contains("Profiles **** 12.50")) << all.toStdString();
    EXPECT_TRUE(l.contains("TotalSansMO **** 12.50")) << all.toStdString();
    // The largest amount in range prints whole, in its own column ("Prix
    // Vente": 3500 to 5000 twips from the margin), in a smaller size.
    const double left = job.ControleImpression.marginLeft();
    int vente = 0;
    for (const platform::TextOp &t : opsOf<platform::TextOp>(job.ControleImpression.pages().last()))
        if (t.text == "900,000,000,000,000.00") {
            ++vente;
            EXPECT_GE(t.origin.x(), left + 3500);
            EXPECT_LE(t.origin.x() + platform::textAdvance(t.font, t.text), left + 5000);
        }
    EXPECT_EQ(vente, 3) << "family, total without and with labour";
    EXPECT_TRUE(l.contains("Debit ****")) << all.toStdString();
    // An amount that wrapped round at the range's end would show as a figure starting with -922.
    EXPECT_FALSE(all.contains("-922")) << all.toStdString();
    const QStringList m = messageTexts();
    // The cost column is marked in the family and in the totals but reported once. The second
    // message is the labour column's.
    ASSERT_EQ(m.size(), 2) << m.join('|').toStdString();
    EXPECT_TRUE(m[0].contains("F1") && m[0].contains("Prix Revient")) << m[0].toStdString();
    EXPECT_TRUE(m[1].contains("F1") && m[1].contains("Unites")) << m[1].toStdString();
}

// A price that is not a number printed "0.00" without a word: an infinite
// cost gave "Profiles 0.00", "TotalSansMO 0.00", labour units "0.00"; a cost
// of -Inf took its family's row away; the texts "-Infinity", "Infinity",
// "-nan" and "abc" read as 0.00; a length or a quantity printed "inf" or
// "NaN"; the item sheet's width, its description's values, environment
// variables and information positions, and the project's fillings printed
// them raw or as 0. Such a value is out of range as a figure too large is,
// and is named with its item (or project), column and row. (SQLite keeps no
// NaN value, only the text "NaN"; a NaN it is given is stored as Null.)
TEST_F(ItemSections, StoredNumbersThatAreNotFiniteNumbersPrintTheMarkerAndAreNamed)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The infinities are stored as numbers and the other five as texts in numeric columns, which
    // SQLite accepts. Both forms have to be recognised when they are read.
    const struct {
        const char *name;
        QVariant value;
    } cases[] = {{"+Inf", inf},
                 {"-Inf", -inf},
                 {"the text NaN", QStringLiteral("NaN")},
                 {"the text -Infinity", QStringLiteral("-Infinity")},
                 {"the text Infinity", QStringLiteral("Infinity")},
                 {"the text -nan", QStringLiteral("-nan")},
                 {"the text abc", QStringLiteral("abc")}};
    job.ParametresDossier.VueRemarques = true;
    job.ParametresDossier.DossierNegoce = true;
    job.ParametresDossier.DossierDivers = true;
    flags.insert("E_Divers_SaisieFab_Int_Ext", 0);
    flags.insert("E_Imp_FA_CondenserDescription", 0);
    // A numeric environment variable, an opening header's text.
    constexpr int Variable = 1001;
    fx.insert(par, "tbl_VarENV", {variableEnv(Variable, "HP", 2, 1)});
    fx.insert(par, "tbl_DescId",
              {{{"tOrigine", "VE"}, {"Id", Variable}, {"IdLigne", 0}, {"oLangue", 1}, {"tDescription", "Poignee a"}},
               {{"tOrigine", "OS"}, {"Id", 201}, {"IdLigne", 0}, {"oLangue", 1}, {"tDescription", "Ouvrant"}}});
    // Descriptions were added after SetUp, so the lookup is reset before the sections ask for
    // them.
    datalayer::desc_Reset();
    datalayer::RsVarENV = platform::Recordset::openTable(datalayer::DbParametres, "tbl_VarENV");
    datalayer::RsVarENV->setIndex("Cle_IdVarENV");
    int repere = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each value gets an item and a project of its own, which keeps the rows of the earlier
        // cases out of the current one's lines and messages.
        ++repere;
        const QString nom = QStringLiteral("F%1").arg(repere);
        fx.insert(sai, "tbl_Elevation",
                  {{{"lIdCompteur", repere},
                    {"PtrIdProjet", Projet},
                    {"iIdElevation", repere},
                    {"tNomElevation", nom},
                    {"sLargeur", c.value}}});
        // Only the cost is unusable. No sale price is stored and it prints 0.00, and the net price
        // stays 12.50, so the marker must remain in its own column.
        fx.insert(sai, "tbl_Elevation_Prix",
                  {{{"PtrIdProjet", Projet},
                    {"iPtrIdElevation", repere},
                    {"curPrixBrutProfils", c.value},
                    {"curPrixCalculeProfils", 12.5}}});
        fx.insert(fab, "tbl_FabMO",
                  {{{"PtrIdProjet", Projet},
                    {"iPtrIdElevation", repere},
                    {"oTypeRecord", 0},
                    {"PtrIdPosteMo", 1},
                    {"sUniteMO", c.value}}});
        fx.insert(sai, "tbl_Elevation_Details",
                  {{{"PtrIdProjet", Projet},
                    {"iPtrIdElevation", repere},
                    {"tType", "Q"},
                    {"mTexte", "Remarque"},
                    {"sPrixAchat", 2.5},
                    {"sPrix", c.value}}});
        // A profile's length and an accessory's count.
        QVariantMap profil = piece(1, 0, "DOR70", 1, 2, 1200, 1), accessoire = piece(1, 3, "CREM", 3, 1, 0, 2);
        // Both pieces move to the current item. The profile then carries the value as its length
        // and the accessory as its count, two columns with separate checks.
        profil["iPtrIdElevation"] = accessoire["iPtrIdElevation"] = repere;
        profil["sLongueurHT"] = c.value;
        accessoire["iNombre"] = c.value;
        fx.insert(fab, "tbl_FabComposant", {profil, accessoire});
        // The description's header dimension and a line's angle, an
        // information's position, an environment variable's value.
        fx.insert(sai, "tbl_Elevation_Details",
                  {{{"PtrIdProjet", Projet},
                    {"iPtrIdElevation", repere},
                    {"tType", "O"},
                    {"iElement", 1},
                    {"PtrIdDesc", 300},
                    {"PtrIdLigne", 201},
                    {"sDimension", c.value}},
                   {{"PtrIdProjet", Projet},
                    {"iPtrIdElevation", repere},
                    {"tType", "F"},
                    {"iElement", 1},
                    {"PtrIdDesc", 9},
                    {"PtrIdLigne", 1},
                    {"sAngle1", c.value}}});
        fx.insert(fab, "tbl_FabComposInfo",
                  {{{"PtrIdProjet", Projet},
                    {"iPtrIdElevation", repere},
                    {"oTypeInfo", 3},
                    {"PtrId", 20},
                    {"sPosition", c.value}}});
        fx.insert(sai, "tbl_VariablesENV",
                  {{{"tOrigine", "R"}, {"PtrId", repere}, {"PtrIdVariableEnv", Variable}, {"dValue", c.value}}});
        // A project of its own: its labour setting, one filling of its sheet.
        const int projet = 10 + repere;
        fx.insert(sai, "tbl_Projet",
                  {{{"IdProjet", projet}, {"tNomProjet", QStringLiteral("P%1").arg(repere)}, {"iMoPose", c.value}}});
        // RepereProjet in place of an item number makes this a row of the project itself, printed
        // by its sheet. The height is valid, so the line shows 1000 between the markers, and the
        // area worked out from the unusable width is marked too.
        fx.insert(sai, "tbl_Elevation_Details",
                  {{{"PtrIdProjet", projet},
                    {"iPtrIdElevation", RepereProjet},
                    {"tType", "A"},
                    {"PtrIdDesc", 12},
                    {"iQuantite", c.value},
                    {"sLargeur", c.value},
                    {"sHauteur", 1000.0}}});
        // All the cases print into one document, so the lines already there are counted first and
        // skipped when this case is read.
        const qsizetype avant = lignes().size();
        // Must come before the sections run, so that the messages checked below belong to this
        // value alone.
        messages.clear();
        ImprimerSynthesePrix(job, Projet, repere);
        ImprimerMainOeuvre(job, Projet, repere);
        ImprimerDetailsRepere(job, Projet, repere);
        ImprimerComposants(job, Projet, repere);
        ImprimerInformations(job, Projet, repere);
        ImprimerFicheDossier(job, projet);
        // Makes the item the current one: EntreesCaracteristiques below receives no item number. A
        // result of false is what lets the test go on.
        ASSERT_FALSE(datalayer::sai_OuvreElevation(Projet, repere, 0));
        const QStringList caracteristiques = EntreesCaracteristiques(true);
        QStringList description;
        QList<bool> gras;
        int n = 0;
        // The lines come back in description, their number in n. Only the first n are examined
        // below.
        ConstruitDescriptionElevation(Projet, repere, repere, true, true, true, true, true, true, description, gras, n,
                                      0);
        const QStringList l = lignes().mid(avant);
        // Printed lines, characteristics and description are joined, so the search for stray "inf"
        // or "nan" covers all three outputs.
        const QString all = l.join('\n') + '\n' + caracteristiques.join('\n') + '\n' + description.join('\n');
        // Each text must appear exactly once. Neighbouring cells with valid values, such as 2.50,
        // 1000 or the count 2, must still print as they are.
        for (const char *line :
             {"Profiles **** 0.00 12.50", "TotalSansMO **** 0.00 12.50", "TotalAvecMO **** 0.00 12.50", "Debit ****",
              "Remarque 2.50 **** Non", "DOR70 Dormant 70 **** 2 45", "CREM Cremone ****", "Poids ****",
              "POIG-01 Poignee **** **** 1000 ****", "Pose ****"})
            EXPECT_EQ(count(l, QLatin1String(line)), 1) << line << "\n" << all.toStdString();
        // A characteristic's entry is its label and its value with the section sign between them.
        EXPECT_TRUE(caracteristiques.contains(QString::fromUtf8("Largeur§****"))) << all.toStdString();
        // The header's dimension stands in square brackets after its text, and the line whose
        // angle is unusable consists of the marker alone.
        for (const char *line : {"Poignee a(****)", "Poids(****)", "1. Ouvrant [****]", "****"})
            EXPECT_TRUE(description.mid(0, n).contains(QLatin1String(line))) << line << "\n" << all.toStdString();
        // The word boundaries keep ordinary words that merely contain these letters, such as a
        // title with "Information", from matching.
        EXPECT_FALSE(all.contains(
            QRegularExpression(QStringLiteral("\\b(-?inf|nan)\\b"), QRegularExpression::CaseInsensitiveOption)))
            << all.toStdString();
        const QString m = messageTexts().join('|');
        // A message names the item, the column and, where there is one, the row. The cost's
        // message lists several rows, "Profiles, TotalSansMO", instead of coming once for each.
        for (const char *colonne :
             {"Prix Revient (****) : Profiles, TotalSansMO", "Unites (****) : Debit", "Prix (****) : Remarque",
              "Dimension (****) : DOR70", "Qte (****) : CREM", "Valeur (****) : Poids", "Largeur (****)",
              "Poignee a (****)", "Poids (****)", "sDimension (****) : 1. Ouvrant", "sAngle1 (****) : 1. Ouvrant"})
            EXPECT_TRUE(m.contains(nom + QStringLiteral(" / ") + QLatin1String(colonne)))
                << colonne << ": " << m.toStdString();
        // The values of the project's sheet are reported under the project's name, P1 to P7, and
        // not under the item's.
        for (const char *colonne :
             {"Qte (****) : POIG-01", "Largeur (****) : POIG-01", "Surface (****) : POIG-01", "Pose (****)"})
            EXPECT_TRUE(m.contains(QStringLiteral("P%1 / ").arg(repere) + QLatin1String(colonne)))
                << colonne << ": " << m.toStdString();
    }
}

// A list variable's key or a yes/no value too wide for a whole number of
// its type (4294967297, 1e10) printed "Couleur des joints=" with nothing
// after it, or nothing at all, and nothing was said. It is out of range as
// the same value in a whole-number column is: the marker, and a message.
TEST_F(ItemSections, ListAndYesNoVariablesTooWideForTheirTypePrintTheMarkerAndAreNamed)
{
    flags.insert("E_Imp_FA_CondenserDescription", 0);
    constexpr int Liste = 1001, OuiNon = 1002;
    // Type 3 is the list variable, whose value is a key into tbl_VarENV_lst, and type 1 the yes/no
    // one. The order 1 and 2 puts the list first in the description.
    fx.insert(par, "tbl_VarENV", {variableEnv(Liste, "CouleurJoint", 3, 1), variableEnv(OuiNon, "PoigneeSecu", 1, 2)});
    fx.insert(par, "tbl_VarENV_lst", {{{"PtrIdVarENV", Liste}, {"iKey", 1}, {"iNoOrdre", 1}}});
    fx.insert(par, "tbl_DescId",
              {{{"tOrigine", "VE"}, {"Id", Liste}, {"IdLigne", 0}, {"oLangue", 1}, {"tDescription", "Couleur joints"}},
               {{"tOrigine", "VE"}, {"Id", OuiNon}, {"IdLigne", 0}, {"oLangue", 1}, {"tDescription", "Poignee secu"}},
               {{"tOrigine", "&E"}, {"Id", Liste}, {"IdLigne", 1}, {"oLangue", 1}, {"tDescription", "Noir"}}});
    datalayer::desc_Reset();
    datalayer::RsVarENV = platform::Recordset::openTable(datalayer::DbParametres, "tbl_VarENV");
    datalayer::RsVarENV->setIndex("Cle_IdVarENV");
    // 4294967297 is 2^32 + 1 and the last value 2^33 + 1: cut to 32 bits both become 1, the key
    // that exists, and would read as "Noir". -2147483649 is one below the smallest 32-bit number,
    // and 1e10 is too wide without falling on that key.
    const double valeurs[] = {4294967297.0, 1e10, -2147483649.0, 1.0 + 4294967296.0 * 2};
    int repere = 0;
    for (const double valeur : valeurs) {
        SCOPED_TRACE(valeur);
        ++repere;
        const QString nom = QStringLiteral("F%1").arg(repere);
        fx.insert(
            sai, "tbl_Elevation",
            {{{"lIdCompteur", repere}, {"PtrIdProjet", Projet}, {"iIdElevation", repere}, {"tNomElevation", nom}}});
        // Both variables of the item, marked by origin R and the item's number, receive the same
        // value, so one round covers both types.
        fx.insert(sai, "tbl_VariablesENV",
                  {{{"tOrigine", "R"}, {"PtrId", repere}, {"PtrIdVariableEnv", Liste}, {"dValue", valeur}},
                   {{"tOrigine", "R"}, {"PtrId", repere}, {"PtrIdVariableEnv", OuiNon}, {"dValue", valeur}}});
        messages.clear();
        QStringList description;
        QList<bool> gras;
        int n = 0;
        // Of the six switches only the fifth is on, and the environment variables still appear.
        // The last check of this test relies on nothing else being in the description.
        ConstruitDescriptionElevation(Projet, repere, repere, false, false, false, false, true, false, description,
                                      gras, n, 0);
        const QStringList lues = description.mid(0, n);
        EXPECT_TRUE(lues.contains(QStringLiteral("Couleur joints(****)"))) << lues.join('|').toStdString();
        EXPECT_TRUE(lues.contains(QStringLiteral("Poignee secu(****)"))) << lues.join('|').toStdString();
        const QString m = messageTexts().join('|');
        for (const char *colonne : {"Couleur joints (****)", "Poignee secu (****)"})
            EXPECT_TRUE(m.contains(nom + QStringLiteral(" / ") + QLatin1String(colonne))) << m.toStdString();
    }
    // A key in range still reads as its text.
    fx.insert(sai, "tbl_Elevation",
              {{{"lIdCompteur", 99}, {"PtrIdProjet", Projet}, {"iIdElevation", 99}, {"tNomElevation", "F99"}}});
    // Key 1 exists in the list, and -1 is the stored form of yes.
    fx.insert(sai, "tbl_VariablesENV",
              {{{"tOrigine", "R"}, {"PtrId", 99}, {"PtrIdVariableEnv", Liste}, {"dValue", 1.0}},
               {{"tOrigine", "R"}, {"PtrId", 99}, {"PtrIdVariableEnv", OuiNon}, {"dValue", -1.0}}});
    messages.clear();
    QStringList description;
    QList<bool> gras;
    int n = 0;
    ConstruitDescriptionElevation(Projet, 99, 99, false, false, false, false, true, false, description, gras, n, 0);
    // The list variable prints its name and text around an equals sign, and the yes/no one its
    // name alone. Equality with the whole list also shows that there are no further lines.
    EXPECT_EQ(description.mid(0, n), (QStringList{"Couleur joints=Noir", "Poignee secu"}));
    EXPECT_TRUE(messages.isEmpty());
}

// An amount inside the currency range was scaled to ten-thousandths in a
// double: 922337203685000.25 stored printed "922,337,203,685,000.29".
TEST_F(ItemSections, AmountsNextToTheRangesEndPrintExactly)
{
    // In ten-thousandths this is 9223372036850002500, where neighbouring doubles are 1024 apart,
    // about 0.10 in the amount. The stored value itself is exact in a double, so the loss could
    // only come from the scaling.
    fx.insert(sai, "tbl_Elevation_Prix",
              {{{"PtrIdProjet", Projet}, {"iPtrIdElevation", Repere}, {"curPrixBrutProfils", 922337203685000.25}}});
    ImprimerSynthesePrix(job, Projet, Repere);
    int vus = 0;
    // Adds 1 for each text that matches exactly.
    for (const platform::TextOp &t : opsOf<platform::TextOp>(job.ControleImpression.pages().last()))
        vus += t.text == "922,337,203,685,000.25";
    EXPECT_EQ(vus, 3) << "family, total without and with labour";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ItemSections, PriceMessagesAreNumberedOnceInTheRunsList)
{
    // Has to be the first call: SetUp has reset the archive, and the next call creates the list.
    EXPECT_EQ(NumeroMessagePrix(7), 0) << "no list before the first reset";
    // -1 is not a message number: it starts an empty list and returns 0.
    EXPECT_EQ(NumeroMessagePrix(-1), 0);
    // An id gets the next free number when first seen and keeps it: 7 becomes 1, 9 becomes 2, and
    // asking for either again adds nothing.
    EXPECT_EQ(NumeroMessagePrix(7), 1);
    EXPECT_EQ(NumeroMessagePrix(9), 2);
    EXPECT_EQ(NumeroMessagePrix(7), 1);
    EXPECT_EQ(NumeroMessagePrix(9), 2);
    // The reference contains an apostrophe, which would end a quoted text early if it were put
    // unchanged into a query. Price message 8 is new to the list, so it becomes the third entry
    // and the text "(3) ".
    fx.insert(fab, "tbl_FabPrix",
              {{{"PtrIdLot", 3},
                {"tRefSoc", "O'NEIL"},
                {"PtrIdDecorInt", 1},
                {"PtrIdDecorExt", 2},
                {"curPrixRemise", 12.5},
                {"PtrIdMessagePrix", 8},
                {"tRefFournisseur", "F-1"}}});
    PrixFab prix;
    // The decors are passed as 2 then 1, for a row with PtrIdDecorInt 1 and PtrIdDecorExt 2.
    EXPECT_TRUE(LirePrixFab(3, "O'NEIL", 2, 1, prix, true));
    EXPECT_EQ(prix.texte, "(3) ");
    EXPECT_EQ(prix.refFournisseur, "F-1");
    EXPECT_DOUBLE_EQ(prix.prixRemise, 12.5);
    // The same structure is used again for a reference without a price. The call still returns
    // true, and the supplier reference and the text of the earlier row must be cleared.
    EXPECT_TRUE(LirePrixFab(3, "AUTRE", 2, 1, prix, true));
    EXPECT_EQ(prix.refFournisseur, QString());
    EXPECT_TRUE(prix.texte.isEmpty());
}

TEST_F(ItemSections, DescriptionsRememberedDuringADossierKeepTheirKeysApartAndEndWithIt)
{
    auto desc = [](const char *origine, int id, int ligne, const char *texte) {
        return QVariantMap{
            {"tOrigine", origine}, {"Id", id}, {"IdLigne", ligne}, {"oLangue", 1}, {"tDescription", texte}};
    };
    // The same id 7 under three origins, and twice under @L with different line numbers. A memory
    // keyed on the id alone would mix them up.
    fx.insert(par, "tbl_DescId",
              {desc("RS", 7, 0, "Id sept"), desc("US", 7, 0, "Usinage sept"), desc("@L", 7, 1, "Ligne un"),
               desc("@L", 7, 2, "Ligne deux")});
    // A description found by a text reference: the text "7" leads here, while the number 7 leads
    // to the row in tbl_DescId.
    fx.insert(par, "tbl_DescRef",
              {{{"tOrigine", "RS"}, {"tReference", "7"}, {"oLangue", 1}, {"tDescription", "Reference sept"}}});
    struct Cas {
        const char *origine;
        QVariant cle, ligne;
        const char *attendu;
    };
    // The last case has no row and expects an empty text. It matters again below, where that id is
    // given one.
    const Cas cas[] = {{"RS", 7, {}, "Id sept"},      {"RS", QStringLiteral("7"), {}, "Reference sept"},
                       {"US", 7, {}, "Usinage sept"}, {"@L", 7, 1, "Ligne un"},
                       {"@L", 7, 2, "Ligne deux"},    {"RS", 8, {}, ""}};
    {
        // Descriptions are remembered for as long as this object lives, hence the inner block that
        // ends it before the last check.
        const MemoireDescriptions memoire;
        // The first pass fills the memory and the second is answered while it is full. Both must
        // give the same texts.
        for (int tour = 0; tour < 2; ++tour)
            for (const Cas &c : cas)
                EXPECT_EQ(DescriptionDossier(c.origine, c.cle, c.ligne), QString::fromUtf8(c.attendu))
                    << c.origine << " " << c.cle.toString().toStdString() << " pass " << tour;
    }
    // Added once the memory is gone. If the empty answer for id 8 were still remembered, the new
    // text would not be found.
    fx.insert(par, "tbl_DescId", {desc("RS", 8, 0, "Huit")});
    EXPECT_EQ(DescriptionDossier("RS", 8), "Huit") << "the memory ends with the dossier";
}

} // namespace

int main(int argc, char **argv)
{
    // Qt's fonts need an application object, and the tests measure text, so it is created before
    // they run and lives until main returns.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // The result is 0 only when the tests pass, and it becomes the exit code of the process.
    return RUN_ALL_TESTS();
}
