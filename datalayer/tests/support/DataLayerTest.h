// Test support for the data layer: an installation laid out by the
// installation builder in a temporary folder, with the message sink and the
// end hook replaced so that a test sees every message and every end, and
// with every global of the data layer (and the environment variables the
// start-up reads and sets) put back afterwards.
//
//   class StartupTest : public datalayertest::InstallationTest {};
//   TEST_F(StartupTest, ...) {
//       station("S_Log_CheminPDF", "");
//       ASSERT_TRUE(start());
//       EXPECT_EQ(datalayer::CheminData, root() + "DATA/");
//   }
#pragma once

#include "datalayer/startup/ProgramVariant.h"

#include "platform/os/ProgramEnd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace datalayertest {

// Every global of the data layer and of the interface it fills, back to the
// values before start-up.
void resetDataLayer();

// Records the messages shown and answers them from a queue (the box's
// default button once the queue is empty); an end becomes
// platform::ProgramEnded.
class MessageTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QStringList messages; // "title|text" of each message, in order
    QList<int> styles;    // their style words
    QList<int> answers;   // answers to give, first first
    int ends = 0;

    // True when some message's text contains `part`.
    bool shown(const QString &part) const;

private:
    // Environment variables the start-up reads or sets: saved, cleared, restored.
    std::map<QByteArray, std::optional<QByteArray>> m_environment;
};

class InstallationTest : public MessageTest
{
protected:
    void SetUp() override;

    // The installation's program folder, ending with "/".
    QString root() const { return m_root; }

    // Writes a flag into the station or company settings file.
    void station(const QString &key, const QString &value);
    void company(const QString &key, const QString &value);

    // Runs the start-up of a program (code 13). False when it ended.
    bool start(datalayer::Program program = datalayer::Program::Foliopress);

    // Back to the state before a start-up, for a second one in the same test:
    // globals, recorded messages and the temporary-folder variables that the
    // first start-up set for its child programs.
    void restart();

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// Writes a small file (creating nothing else).
void writeFile(const QString &path, const QByteArray &content);

} // namespace datalayertest
