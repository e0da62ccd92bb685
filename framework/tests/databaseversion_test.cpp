// Version tables: the version text, the server's named table, and the end of
// the program on an empty or unreadable table.
#include "framework/data/DataLayerLink.h"
#include "framework/data/DatabaseVersion.h"

#include "datalayer/schema/Fixture.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace framework;

// Records the messages and counts the program ends, so that a fatal version check can be watched
// without stopping the test run. Both hooks capture the fixture and are removed in TearDown before
// it is destroyed. The data layer link is reset on both sides of a test, because ModeServeur is a
// global that one of them switches on.
class DatabaseVersion : public ::testing::Test
{
protected:
    schema::Fixture fx;
    QList<platform::Message> messages;
    int ended = 0;

    void SetUp() override
    {
        resetDataLayerLink();
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m;
            return platform::AnswerOk;
        });
        platform::setEndHook([this](int) { ++ended; });
    }
    void TearDown() override
    {
        platform::setMessageSink({});
        platform::setEndHook({});
        resetDataLayerLink();
    }
    platform::DatabasePtr open(const QString &path)
    {
        platform::DbError error;
        // Each call opens the file anew, so a version read comes after the changes made with
        // fx.exec.
        auto db = platform::JetDatabase::openFile(path, true, &error);
        // Non-fatal, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(db) << error.description.toStdString();
        return db;
    }
};

TEST_F(DatabaseVersion, versionTextHasTwoDigitRevision)
{
    // The revision is padded to two digits, so revision 4 gives 9.04 and cannot be mistaken for
    // 9.40.
    EXPECT_EQ(vs_TexteVersion(9, 4), "9.04");
    EXPECT_EQ(vs_TexteVersion(9, 12), "9.12");
    EXPECT_EQ(vs_TexteVersion(10, 0), "10.00");
}

TEST_F(DatabaseVersion, desktopAndServerTables)
{
    const QString path = fx.create(schema::Kind::Parametres);
    fx.exec(path, "UPDATE sys_KAV SET iVersion = 9, oRevision = 12");
    EXPECT_EQ(vs_VersionBaseDAO(open(path)), "9.12");
    EXPECT_EQ(vs_VersionBaseADO(open(path), "SaiNOX"), "9.12"); // not a server: sys_KAV

    // The named table gets another version than sys_KAV, so the text returned tells which table
    // was read: 8.03 or 9.12.
    fx.exec(path, "CREATE TABLE sys_KAV_SaiNOX (iVersion SHORT, oRevision BYTE);"
                  "INSERT INTO sys_KAV_SaiNOX VALUES (8, 3)");
    ModeServeur = true;
    EXPECT_EQ(vs_VersionBaseADO(open(path), "SaiNOX"), "8.03");
    EXPECT_EQ(vs_VersionBaseADO(open(path), ""), "9.12");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DatabaseVersion, emptyOrUnreadableTableEndsTheProgram)
{
    const QString path = fx.create(schema::Kind::Parametres);
    // The table stays but has no row, which gives a message of its own; dropping it further down
    // makes the read itself fail.
    fx.exec(path, "DELETE FROM sys_KAV");
    EXPECT_THROW(vs_VersionBaseDAO(open(path)), platform::ProgramEnded);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Table sys_KAV in " + path + " has no correct information about Version number !");
    EXPECT_EQ(messages[0].style, platform::MsgCritical);

    fx.exec(path, "DROP TABLE sys_KAV");
    EXPECT_THROW(vs_VersionBaseADO(open(path), ""), platform::ProgramEnded);
    ASSERT_EQ(messages.size(), 2);
    // Only the fixed part is compared, as the rest carries the error's own description.
    EXPECT_TRUE(messages[1].text.contains("Complete message : ")) << messages[1].text.toStdString();
    // One end for each of the two calls.
    EXPECT_EQ(ended, 2);
}
