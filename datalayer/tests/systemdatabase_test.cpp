// System database: object and rebate codes by name and back, interface
// names, message ids, protocols, the object codes of the start-up, and the
// list and tree fillers.
#include "datalayer/startup/Folders.h"
#include "datalayer/startup/ObjectCodes.h"
#include "datalayer/startup/SystemDatabase.h"
#include "datalayer/startup/SystemLists.h"
#include "datalayer/schema/Fixture.h"
#include "datalayer/tests/support/DataLayerTest.h"

#include "platform/os/tests/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QTableWidget>
#include <QTreeWidget>

using namespace datalayer;

namespace {

// Widgets cannot be built without a QApplication, and a process may hold only one. The cast gives
// null when no application exists yet, and the static one below is then built once and kept for
// later calls.
QApplication *widgetsApp()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return app;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so they are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "datalayer_test";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return &app;
}

// Keys and texts of a tree, one line per node, children indented.
QStringList treeLines(QTreeWidget &tree)
{
    // The iterator goes depth first, so a node's children follow it directly. A type under a group
    // reads "  K1201 Epine": the indent, the key held in Qt::UserRole, then the text.
    QStringList lines;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        lines << QString((*it)->parent() ? "  " : "") + (*it)->data(0, Qt::UserRole).toString() + ' ' + (*it)->text(0);
    return lines;
}

} // namespace

// Gives each test a small system database already opened by sys_OpenDB. The expected codes and
// counts in the tests below follow from these rows, so a row added here can change several of
// them.
class SystemDb : public datalayertest::MessageTest
{
protected:
    void SetUp() override
    {
        MessageTest::SetUp();
        const QString system = fx.create(schema::Kind::System);
        fx.create(schema::Kind::Captions); // names are shown through translation
        // The row with type 0 names the group itself; the others are types, coded group x 100 +
        // type, so (12, 3) is 1203. Clips is inserted before Epine although its code is higher,
        // which lets the fillers' tests see that the order comes from the codes and not from the
        // insertion.
        fx.insert(system, "tbl_SysObjet",
                  {
                      {{"iIdGroupeObjet", 3}, {"oIdTypeObjet", 0}, {"tNom", "Traverses dormant"}},
                      {{"iIdGroupeObjet", 12}, {"oIdTypeObjet", 0}, {"tNom", "Joints"}},
                      {{"iIdGroupeObjet", 12}, {"oIdTypeObjet", 3}, {"tNom", "Clips"}},
                      {{"iIdGroupeObjet", 12}, {"oIdTypeObjet", 1}, {"tNom", "Epine"}},
                      {{"iIdGroupeObjet", 13}, {"oIdTypeObjet", 0}, {"tNom", "Remplissages"}},
                  });
        // Group 2 shows its title and group 4 hides it, so the tree filler meets both forms.
        fx.insert(system, "tbl_SysFeuillure",
                  {
                      {{"oIdGroupeFeuillure", 2}, {"oIdTypeFeuillure", 0}, {"tNom", "Simple"}, {"bHideTitle", false}},
                      {{"oIdGroupeFeuillure", 2}, {"oIdTypeFeuillure", 5}, {"tNom", "Droite"}},
                      {{"oIdGroupeFeuillure", 4}, {"oIdTypeFeuillure", 0}, {"tNom", "Double"}, {"bHideTitle", true}},
                      {{"oIdGroupeFeuillure", 4}, {"oIdTypeFeuillure", 1}, {"tNom", "Large"}},
                  });
        fx.insert(system, "tbl_Interfaces", {{{"IdInterface", 43}, {"tNom", "Lotcourier"}}});
        fx.insert(system, "tbl_MessageKAV", {{{"IdMessage", 7}, {"TMessage", "Ferrure hors plage"}}});
        fx.insert(system, "tbl_ProtocolCN",
                  {{{"IdProtocol", 5},
                    {"tNom", "Scie"},
                    {"tType", "U"},
                    {"oTypeParametrage", 1},
                    {"tFileExtension", "CUT"},
                    {"tDirName", "Scies"}}});
        // absolutePath() ends without a slash, hence the one added. The folder must be set before
        // sys_OpenDB, which takes no path of its own.
        CheminMdb = QFileInfo(system).absolutePath() + '/';
        sys_OpenDB();
    }

    schema::Fixture fx;
};

TEST_F(SystemDb, objectCodesByNameAndBack)
{
    EXPECT_EQ(sys_ObjetCode("Joints"), 12);  // a group: its number alone
    EXPECT_EQ(sys_ObjetCode("clips"), 1203); // a type: group x 100 + type, name without case
    EXPECT_EQ(sys_ObjetCode("Inconnu"), 0);
    // The seek by name left the (group, type) index in place.
    EXPECT_EQ(RsSysObjet->index(), "Cle_SysObjet");
    EXPECT_EQ(sys_ObjetNom(1203), "Clips");
    EXPECT_EQ(sys_ObjetNom(1201), "Epine");
    EXPECT_EQ(sys_ObjetNom(100), "");  // codes up to 100 are groups: no lookup
    EXPECT_EQ(sys_ObjetNom(1299), ""); // no row
    EXPECT_EQ(sys_ObjetGroupeNom(12), "Joints");
    EXPECT_EQ(sys_ObjetGroupeNom(99), "");

    // Same coding as the objects: group 2, type 5 gives 205, while "Double" has type 0 and gives
    // its group number, 4.
    EXPECT_EQ(sys_FeuillureCode("Droite"), 205);
    EXPECT_EQ(sys_FeuillureCode("Double"), 4);
    EXPECT_EQ(sys_FeuillureCode("Inconnu"), 0);
    EXPECT_EQ(RsSysFeuillure->index(), "Cle_SysFeuillure");
    EXPECT_EQ(sys_FeuillureNom(205), "Droite");
    EXPECT_EQ(sys_FeuillureNom(209), "");
}

TEST_F(SystemDb, interfaceNamesMessagesAndProtocols)
{
    EXPECT_EQ(sys_InterfaceNom(43), "Lotcourier");
    EXPECT_EQ(sys_InterfaceNom(999), ""); // the caption then ends with " : "

    // A text that is found gives its number without a message. An unknown one gives 0 and shows
    // exactly one message, which is why the list is checked between the two calls.
    EXPECT_EQ(sys_MsgFindId("Ferrure hors plage"), 7);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(sys_MsgFindId("Message absent"), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("|sys_MsgFindId : Message KAV inconnu 'Message absent'"));
    // The search by text must leave the index by number current, even after a failed search.
    EXPECT_EQ(RsMessageKAV->index(), "Cle_IdMessage");

    // Starts false, so the true expected below proves that the call wrote it.
    bool isU = false;
    EXPECT_EQ(sys_ProtocolNom(5, isU), "Scie");
    EXPECT_TRUE(isU);
    EXPECT_TRUE(sys_ProtocolEstU(5));
    EXPECT_EQ(sys_ProtocolTypeParam(5), 1);
    EXPECT_TRUE(sys_ProtocolParamUn(5));
    EXPECT_EQ(sys_ProtocolExtension(5), "CUT");
    EXPECT_EQ(sys_ProtocolDossier(5), "Scies");

    // `isU` is still true from protocol 5 here: an unknown protocol must clear it, not leave it
    // alone.
    EXPECT_EQ(sys_ProtocolNom(6, isU), "");
    EXPECT_FALSE(isU);
    EXPECT_FALSE(sys_ProtocolEstU(6));
    EXPECT_EQ(sys_ProtocolTypeParam(6), 0);
    EXPECT_FALSE(sys_ProtocolParamUn(6));
    EXPECT_EQ(sys_ProtocolExtension(6), "");
    EXPECT_EQ(sys_ProtocolDossier(6), "");
}

// The start-up turns names into global codes. Names of groups give 3 and 12, names of types give
// 1203 and 1201, and a name without a row gives 0 instead of stopping the start-up.
TEST_F(SystemDb, startupLoadsTheNamedObjectCodes)
{
    sys_Init();
    EXPECT_TRUE(CodesObjetsCharges);
    EXPECT_EQ(CodeTraversesDormant, 3);
    EXPECT_EQ(CodeJoints, 12);
    EXPECT_EQ(CodeClips, 1203);
    EXPECT_EQ(CodeEpine, 1201);
    EXPECT_EQ(CodePTB, 0); // no row of that name
    // The exact size of the name list: adding or removing a named code means changing this number.
    EXPECT_EQ(objectCodeNames().size(), 63);
}

TEST_F(SystemDb, fillersShowTranslatedNamesAndKeepCodes)
{
    // Must come before the first widget is constructed.
    widgetsApp();
    QTreeWidget tree;
    // Keys start with G for a group and K for a type.
    sys_RemplirArbreObjets(&tree, QIcon(), QIcon(), QIcon());
    EXPECT_EQ(treeLines(tree), QStringList({"G3 Traverses dormant", "G12 Joints", "  K1201 Epine", "  K1203 Clips",
                                            "G13 Remplissages"}));

    QComboBox combo;
    combo.addItem("old");
    // The filler empties the list first, so "old" is gone. The group's own row is left out: Epine
    // is at 0 and Clips at 1.
    sys_RemplirControleObjets(&combo, 12);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "Clips");
    EXPECT_EQ(combo.itemData(1), QVariant(1203));

    QTableWidget grid(0, 1);
    sys_RemplirControleObjets(&grid, 12);
    ASSERT_EQ(grid.rowCount(), 2);
    // The grid holds the code negated, where the list above holds it as it is.
    EXPECT_EQ(grid.item(0, 0)->data(Qt::UserRole), QVariant(-1201));

    sys_RemplirControleObjets(&tree, 13, QIcon(), QIcon(), "G12"); // group 13 has no types
    sys_RemplirControleObjets(&tree, 12, QIcon(), QIcon(), "G13");
    EXPECT_EQ(treeLines(tree).mid(5), QStringList({"  G1201 Epine", "  G1203 Clips"}));

    // Groups only, in code order: 3, 12, 13.
    sys_RemplirListeObjets(&combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemData(2), QVariant(13));

    // Group 2 has a single type, 5, so one line remains, with the given text in brackets after its
    // name. The group's own name is not listed.
    sys_RemplirListeFeuillures(&combo, 2, true, "std");
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "Droite (std)");
    EXPECT_EQ(combo.itemData(0), QVariant(205));

    // A group whose title is hidden gives its types at the root, named after it.
    sys_RemplirArbreFeuillures(&tree, QIcon(), QIcon(), QIcon());
    // A shown group has the key 2 x 100 + 0 = 200 and holds its types. Group 4 gets no node, and
    // its type 1 stands at the root as "Double: Large".
    EXPECT_EQ(treeLines(tree), QStringList({"G200 Simple", "  T205 Droite", "T401 Double: Large"}));
}

// The shared pointers themselves must be empty after the close, not merely point at closed
// objects.
TEST_F(SystemDb, closeForgetsTheDatabase)
{
    sys_CloseDB();
    EXPECT_FALSE(DbSysteme);
    EXPECT_FALSE(RsFlagDefinition);
    sys_CloseDB(); // closing twice is harmless
}
