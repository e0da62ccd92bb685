// The import's lists: a list the disk cannot hold is said once, with the
// system's reason, and leaves the earlier list in place.
#include "priceimport/PriceLists.h"

#include "platform/os/MessageSink.h"
#include "platform/os/tests/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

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
