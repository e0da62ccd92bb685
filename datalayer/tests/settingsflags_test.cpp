// Settings flags: the kind a definition gives, the file and section it
// chooses (a Null station flag is a company flag), defaults, and the end on
// an undefined flag.
#include "datalayer/startup/Folders.h"
#include "datalayer/startup/SettingsFlags.h"
#include "datalayer/startup/SystemDatabase.h"
#include "datalayer/schema/Fixture.h"
#include "datalayer/tests/support/DataLayerTest.h"

#include "platform/os/IniFile.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

#include <QFileInfo>

using namespace datalayer;

// Checks how a definition's type letter becomes a settings kind, then runs the flag functions
// against a fresh system database and two settings files. SetUp stores the paths in shared
// variables before it opens the database, so a Flags test starts with four definitions and no
// settings file. The tests write raw text and read typed values, or write typed values and read
// raw text, which checks each direction on its own; the last test goes through typed calls both
// ways.
TEST(FlagKinds, typeLetterGivesTheSettingsKind)
{
    // Matching is exact: "b" and "BB" fall to 8 like an unknown letter, an empty text or a Null.
    const struct {
        QVariant letter;
        int kind;
    } cases[] = {
        {"B", 11}, {"O", 255}, {"I", 255}, {"L", 255}, {"S", 255}, {"C", 255},
        {"", 8},   {"T", 8},   {"X", 8},   {"b", 8},   {"BB", 8},  {QVariant(), 8},
    };
    for (const auto &c : cases)
        EXPECT_EQ(flagKind(c.letter), c.kind) << c.letter.toString().toStdString();
}

class Flags : public datalayertest::MessageTest
{
protected:
    void SetUp() override
    {
        MessageTest::SetUp();
        const QString system = fx.create(schema::Kind::System);
        // E_NullStation leaves everything but its name Null, to show that Null falls back to the
        // company file, the text kind and an empty default.
        fx.insert(
            system, "tbl_FlagDefinition",
            {
                {{"tNomFlag", "S_Texte"}, {"bFlagStation", true}, {"tTypeFlag", "T"}, {"tValeurParDefaut", "dflt"}},
                {{"tNomFlag", "S_Bool"}, {"bFlagStation", true}, {"tTypeFlag", "B"}, {"tValeurParDefaut", "0"}},
                {{"tNomFlag", "E_Nombre"}, {"bFlagStation", false}, {"tTypeFlag", "S"}, {"tValeurParDefaut", "2.5"}},
                {{"tNomFlag", "E_NullStation"},
                 {"bFlagStation", QVariant()},
                 {"tTypeFlag", QVariant()},
                 {"tValeurParDefaut", QVariant()}},
            });
        // absolutePath() gives no trailing slash, so one is added. The path must be in place
        // before sys_OpenDB(), which takes no argument.
        CheminMdb = QFileInfo(system).absolutePath() + '/';
        FichierUser = fx.dir() + "USERnox.dat";
        FichierSoc = fx.dir() + "SOCnox.dat";
        sys_OpenDB();
    }

    // A failed ASSERT here leaves only this helper; the calling test carries on.
    void write(const QString &file, const QString &section, const QString &key, const QString &value)
    {
        ASSERT_EQ(platform::writeIniValue(file, section, key, value), 0);
    }

    schema::Fixture fx;
};

TEST_F(Flags, definitionChoosesFileSectionKindAndDefault)
{
    // Missing files: every flag gives its definition's default.
    EXPECT_EQ(sys_FlagGet("S_Texte"), QVariant("dflt"));
    // Defaults are stored as text and converted by kind: "0" comes back as false, "2.5" as a
    // number.
    EXPECT_EQ(sys_FlagGet("S_Bool"), QVariant(false));
    EXPECT_EQ(sys_FlagGet("E_Nombre"), QVariant(2.5));
    EXPECT_EQ(sys_FlagGet("E_NullStation"), QVariant(QString()));

    // Each key also stands in the other file and the other section, which must
    // not be read.
    for (const char *key : {"S_Texte", "S_Bool", "E_Nombre", "E_NullStation"}) {
        write(FichierUser, "Enterprise flags", key, "wrong");
        write(FichierSoc, "Station flags", key, "wrong");
    }
    // These values differ from the defaults (true against false, 7.25 against 2.5), so a read that
    // missed the file would show.
    write(FichierUser, "Station flags", "S_Texte", "station");
    write(FichierUser, "Station flags", "S_Bool", "-1");
    write(FichierSoc, "Enterprise flags", "E_Nombre", "7.25");
    write(FichierSoc, "Enterprise flags", "E_NullStation", "company");
    EXPECT_EQ(sys_FlagGet("S_Texte"), QVariant("station"));
    EXPECT_EQ(sys_FlagGet("S_Bool"), QVariant(true));
    EXPECT_EQ(sys_FlagGet("E_Nombre"), QVariant(7.25));
    EXPECT_EQ(sys_FlagGet("E_NullStation"), QVariant("company"));

    // Only "-1" is true; an empty value gives the default.
    for (const char *text : {"1", "TRUE"}) {
        write(FichierUser, "Station flags", "S_Bool", text);
        EXPECT_EQ(sys_FlagGet("S_Bool"), QVariant(false)) << text;
    }
    write(FichierUser, "Station flags", "S_Texte", "");
    EXPECT_EQ(sys_FlagGet("S_Texte"), QVariant("dflt"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Flags, writeGoesWhereTheDefinitionSays)
{
    sys_FlagSet("E_Nombre", 1.5);
    sys_FlagSet("S_Bool", true);
    // The stored text is what a read expects: true is written as "-1".
    EXPECT_EQ(platform::readIniValue(FichierSoc, "Enterprise flags", "E_Nombre"), QString("1.5"));
    EXPECT_EQ(platform::readIniValue(FichierUser, "Station flags", "S_Bool"), QString("-1"));
    EXPECT_EQ(platform::readIniValue(FichierUser, "Enterprise flags", "E_Nombre"), std::nullopt);
}

TEST_F(Flags, undefinedFlagEndsTheProgram)
{
    // The program's end arrives as an exception, so the test can go on to inspect the message.
    EXPECT_THROW(sys_FlagGet("S_Inconnu"), platform::ProgramEnded);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("|Flag 'S_Inconnu' n'existe pas !"));

    EXPECT_THROW(sys_FlagSet("E_Inconnu", 3), platform::ProgramEnded);
    // The undefined flag is caught before anything is written, so neither file gets created.
    EXPECT_FALSE(QFileInfo::exists(FichierUser));
    EXPECT_FALSE(QFileInfo::exists(FichierSoc));
}

TEST_F(Flags, typedAccessToEachFile)
{
    z_UserIniWrite(255, "Explorateur", "DatePassage", 20240131);
    z_SocIniWrite(11, "ArchivePDF", "ARC", true);
    const QString other = fx.dir() + "Imprimantes.dat";
    z_IniWrite(8, "ARC", "Imprimante", "Bureau", other);
    // Kind 255 reads back a double, though an integer was written.
    EXPECT_EQ(z_UserIniRead(255, "Explorateur", "DatePassage", "0"), QVariant(20240131.0));
    EXPECT_EQ(z_SocIniRead(11, "ArchivePDF", "ARC", "0"), QVariant(true));
    // DEV was never written, so the default "0" is converted by kind 11 to false.
    EXPECT_EQ(z_SocIniRead(11, "ArchivePDF", "DEV", "0"), QVariant(false));
    EXPECT_EQ(z_IniRead(8, "ARC", "Imprimante", "", other), QVariant("Bureau"));
    // ARC was written under this section in the company file only, so the user file gives the
    // default.
    EXPECT_EQ(z_UserIniRead(8, "ArchivePDF", "ARC", "none"), QVariant("none"));
}
