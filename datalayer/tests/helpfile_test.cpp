// The help viewer started through a real helper: a stand-in xdg-open first on
// PATH that finds no viewer for the help file, as on a desktop without one.
#include "datalayer/startup/Folders.h"
#include "datalayer/station/HelpFile.h"
#include "support/DataLayerTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace datalayer;

namespace {

class HelpViewer : public datalayertest::MessageTest
{
protected:
    QTemporaryDir dir;
    QByteArray path = qgetenv("PATH");

    void SetUp() override
    {
        MessageTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        CheminProgramme = dir.path() + "/";
        QDir().mkpath(dir.filePath("bin"));
        QFile help(dir.filePath("FerlinNox.CHM"));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        QFile viewer(dir.filePath("bin/xdg-open"));
        ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
        viewer.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
        viewer.close();
        viewer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir.filePath("bin")) + ":" + path);
    }
    void TearDown() override
    {
        qputenv("PATH", path);
        MessageTest::TearDown();
    }
};

// xdg-open started, found no viewer and said so on standard error only: the
// user saw nothing.
TEST_F(HelpViewer, aViewerThatFailsIsSaidWithTheFile)
{
    EXPECT_GT(z_ShowHelp(false), 0);
    QElapsedTimer t;
    t.start();
    const auto said = [this] { return messages.filter("Aide pas installee!"); };
    while (said().isEmpty() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    const QString file = dir.filePath("FerlinNox.CHM");
    EXPECT_EQ(said(), QStringList{"KAV|Aide pas installee!\nVous pouvez obtenir aide KAV!\n" + file +
                                  "\nxdg-open: no method available for opening '" + file + "'\n(3)"});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
