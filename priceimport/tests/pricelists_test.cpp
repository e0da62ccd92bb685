// The import's lists: a list the disk cannot hold is said once, with the
// system's reason, and leaves the earlier list in place; a temporary folder
// swapped during a run (tariffeed run as a real process) receives none.
#include "priceimport/PriceLists.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/tests/FileSizeLimit.h"
#include "platform/os/tests/StoppedChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace priceimport;

// Lines the file system did not take (a full disk, here a file-size limit)
// were dropped without a word, and the user read a list cut short.
TEST(ListesImport, aListTheDiskCannotHoldIsSaidOnce)
{
    QTemporaryDir dir;
    QStringList said;
    platform::setMessageSink([&](const platform::Message &m) {
        said << m.text;
        return platform::AnswerOk;
    });
    QFile earlier(dir.filePath(QStringLiteral("NonTrouve.txt")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier list\n");
    earlier.close();
    ListesImport listes;
    ASSERT_TRUE(listes.creer(dir.path() + '/'));
    bool written = true;
    {
        const FileSizeLimit limit(2048);
        for (int i = 0; i < 2000; ++i)
            listes.ajouterNonTrouve(QStringLiteral("REF%1 ; article qui ne correspond à rien").arg(i));
        written = listes.fermer();
    }
    platform::setMessageSink({});
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("NonTrouve.txt"))) << said.first().toStdString();
    // Cut mid-line under its name, the list then opened in the editor as if whole.
    EXPECT_TRUE(said.first().endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << said.first().toStdString();
    EXPECT_FALSE(written);
    EXPECT_TRUE(listes.nonTrouveRecu());
    EXPECT_FALSE(listes.nonTrouveEcrite());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier list\n");
}

// A co-worker who may write the installation's "Tmp/" renamed the user's
// temporary folder away while tariffeed ran and put a folder of its own
// under the name: the lists were written there (the co-worker read them),
// the editor opened the co-worker's copy, and the run ended 0. The lists
// now go to the folder the run checked and holds; at its end the run finds
// the swap, says so, opens nothing, writes nothing there and ends 1.
TEST(ListesImport, aTemporaryFolderSwappedDuringTheRunReceivesNothing)
{
    static int argc = 1;
    static char name[] = "priceimport_pricelists";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    const QString bin = QStringLiteral(NOX_BIN_DIR "/");
    QTemporaryDir root;
    const QString install = root.filePath(QStringLiteral("inst")) + '/';
    QProcess builder;
    builder.start(bin + QStringLiteral("noxinstall"), {install, QStringLiteral("--demo")});
    ASSERT_TRUE(builder.waitForFinished(120000));
    ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
    QFile source(install + QStringLiteral("Trf/tarif.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("REF=XYZ-404\nPRIX=3\n");
    source.close();
    const QString editorLog = root.filePath(QStringLiteral("editor.log"));
    const QString editor = root.filePath(QStringLiteral("editor.sh"));
    QFile script(editor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$EDITOR_LOG\"; done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The program's own temporary folder, as it finds it without a parent's.
    const QString own = platform::userTemporaryFolder(install);
    const QString folder = own.chopped(1);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("VISUAL"), editor);
    env.insert(QStringLiteral("EDITOR_LOG"), editorLog);
    env.insert(QStringLiteral("NOX_TEST_STOP_AT"), QStringLiteral("NonTrouve.txt"));
    env.remove(QStringLiteral("GtCheminTmp"));
    QProcess parent;
    parent.setProcessEnvironment(env);
    parent.start(bin + QStringLiteral("noxparent"),
                 {QStringLiteral("--section"), QStringLiteral("Interfaces"), QStringLiteral("--set"),
                  "Path=" + install + "Trf/", QStringLiteral("--set"), QStringLiteral("FileName=tarif.txt"),
                  QStringLiteral("--set"), QStringLiteral("Parameters=2"), install + QStringLiteral("tariffeed")});
    ASSERT_TRUE(parent.waitForStarted());
    stoppedchild::StoppedProgram program(parent);
    ASSERT_NE(program.pid, 0) << "the program did not stop before its list";
    ASSERT_TRUE(QFile::rename(folder, folder + QStringLiteral(".away")));
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0); // the co-worker's
    }
    program.resume();
    ASSERT_TRUE(parent.waitForFinished(120000));
    const QString messages = QString::fromUtf8(parent.readAllStandardError());

    EXPECT_EQ(parent.exitCode(), 1) << messages.toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Le dossier temporaire ") + own + QStringLiteral(" a été remplacé")))
        << messages.toStdString();
    EXPECT_TRUE(messages.contains(QLatin1String("tariffeed ended with status 1"))) << messages.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "nothing is written in the folder swapped in";
    QFile list(folder + QStringLiteral(".away/NonTrouve.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << "the list is in the folder the run holds";
    EXPECT_TRUE(list.readAll().contains("XYZ-404"));
    EXPECT_FALSE(QFile::exists(editorLog)) << "no list is opened from the folder swapped in";
}
