// The import's lists: a list the disk cannot hold is said, once.
#include "priceimport/PriceLists.h"

#include "platform/os/MessageSink.h"
#include "platform/os/tests/FileSizeLimit.h"

#include <QTemporaryDir>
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
    ListesImport listes;
    ASSERT_TRUE(listes.creer(dir.path() + '/'));
    {
        const FileSizeLimit limit(2048);
        for (int i = 0; i < 2000; ++i)
            listes.ajouterNonTrouve(QStringLiteral("REF%1 ; article qui ne correspond à rien").arg(i));
        listes.fermer();
    }
    platform::setMessageSink({});
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("NonTrouve.txt"))) << said.first().toStdString();
}
