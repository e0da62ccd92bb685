// One read transaction for a run: begun on each open desktop file given
// once, left alone where a transaction is already open or the database is
// missing, ended when the run's scope ends, with what the run read meanwhile
// unchanged.
#include "datalayer/project/ReadTransaction.h"
#include "datalayer/schema/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace datalayer;

namespace {

platform::DatabasePtr desktopFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QString error;
    if (!schema::createDatabase(schema::Kind::Dessins, path, &error))
        ADD_FAILURE() << qPrintable(error);
    platform::DbError failure;
    platform::DatabasePtr db = platform::JetDatabase::openFile(path, false, &failure);
    if (!db)
        ADD_FAILURE() << qPrintable(failure.description);
    return db;
}

} // namespace

TEST(ReadTransaction, heldOnEachOpenFileForTheScopeAndLeftToAnOwnerOfItsOwn)
{
    QTemporaryDir dir;
    const platform::DatabasePtr a = desktopFile(dir, QStringLiteral("a.mdb"));
    const platform::DatabasePtr b = desktopFile(dir, QStringLiteral("b.mdb"));
    ASSERT_TRUE(a && b);
    b->beginTransaction();
    {
        const LectureUnique lecture({a, nullptr, a, b});
        EXPECT_TRUE(a->inTransaction());
        EXPECT_EQ(a->run(QStringLiteral("SELECT COUNT(*) FROM Tbl_Dessins_Profils")).next(), true);
    }
    EXPECT_FALSE(a->inTransaction()) << "given twice, begun and ended once";
    EXPECT_TRUE(b->inTransaction()) << "its owner's transaction goes on";
    b->commit();
    EXPECT_FALSE(b->inTransaction());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
