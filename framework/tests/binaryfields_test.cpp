// Binary fields read back whole, compressed or not; the component's failures
// give no data and the message.
#include "framework/data/BinaryFields.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/os/Compression.h"
#include "platform/os/MessageSink.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/db/tests/SqlFixture.h"

using namespace framework;

namespace {

// Makes test data whose value follows from the position, so a lost, repeated or shifted piece
// shows up in a comparison. 7919 % 251 is 138, so the bytes begin 0, 138, 25; the term i / 253
// moves the sequence on by one every 253 bytes, which keeps it from repeating every 251.
QByteArray pattern(int size)
{
    // The array starts with undefined bytes, so the loop has to write each of them; size 0 skips
    // the loop and gives an empty array.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((qint64(i) * 7919 + i / 253) % 251); // 64-bit: i * 7919 passes INT_MAX
    return data;
}

class BinaryFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures the fixture's address, so TearDown has to remove it before the fixture
        // is destroyed. It keeps only the text of a message and answers OK at once.
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m.text;
            return platform::AnswerOk;
        });
    }
    void TearDown() override { platform::setMessageSink({}); }
    QStringList messages;
};

} // namespace

TEST_F(BinaryFieldsTest, compressionRoundTripsEverySize)
{
    // The sizes run from nothing through both sides of 255/256 up to 1 MiB, and each failure
    // prints the size it happened with.
    for (int size : {0, 1, 255, 256, 600, 1024 * 1024}) {
        const QByteArray data = pattern(size);
        QByteArray packed, back;
        ASSERT_TRUE(cmp_Compresser(data, packed)) << size;
        ASSERT_TRUE(cmp_Decompresser(packed, back)) << size;
        EXPECT_EQ(back, data) << size;
        // An array without elements counts as -1, not 0. Compressing no data also gives no data,
        // hence the same -1 for the packed side.
        EXPECT_EQ(cmp_NbElements(back), size == 0 ? -1 : size);
        EXPECT_EQ(cmp_NbElements(packed), size == 0 ? -1 : int(packed.size()));
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BinaryFieldsTest, corruptInputGivesFalseNoDataAndTheMessage)
{
    QByteArray packed;
    cmp_Compresser(pattern(1000), packed);
    // XOR with a non-zero value changes the byte whatever it held, so the block is sure to differ
    // from what was compressed.
    packed[12] = char(packed[12] ^ 0x5a);
    // Filled beforehand so that the empty result below proves the failed call cleared it.
    QByteArray out = "left over";
    EXPECT_FALSE(cmp_Decompresser(packed, out));
    EXPECT_TRUE(out.isEmpty());
    // Fatal on purpose: messages[0] may only be read once the list is known to hold an entry.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("UnCompression unsuccessful. Error # -3 occurred. Description: ") +
                               platform::compressionErrorText(-3));
    // Fewer than two bytes hold no data: nothing is asked of the component.
    EXPECT_TRUE(cmp_Decompresser(QByteArray("x"), out));
    EXPECT_EQ(cmp_NbElements(out), -1);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(BinaryFieldsTest, longBinaryFieldsReadWholeThroughEitherField)
{
    // Declared first and so destroyed last: the recordsets and the database are released before
    // the folder is deleted.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DESnox.mdb"));
    platform::testing::makeSqliteFile(path, QStringLiteral("CREATE TABLE d (id LONG, bin LONGBINARY)"));
    platform::DatabasePtr db = platform::JetDatabase::openFile(path, false, nullptr);
    ASSERT_NE(db, nullptr);
    const QList<int> sizes = {255, 256, 600, 70000};
    {
        // The writing recordset lives in its own block, so it is released before the two readers
        // open the same table.
        platform::RecordsetPtr rs = platform::Recordset::open(
            db, QStringLiteral("SELECT * FROM d"), true, platform::CursorType::Keyset, platform::LockType::Optimistic);
        int id = 0;
        for (int size : sizes) {
            // Each size is stored plain, then compressed, which gives ids 1 to 8: id 3 is 256
            // bytes plain, id 4 the same 256 bytes compressed. The reading loops must keep this
            // nesting to stay in step.
            for (bool compressed : {false, true}) {
                rs->addNew();
                rs->setValue(QStringLiteral("id"), ++id);
                rs->setValue(QStringLiteral("bin"),
                             compressed ? platform::compressBlock(pattern(size)) : pattern(size));
                rs->update();
            }
        }
        rs->addNew();
        rs->setValue(QStringLiteral("id"), 100); // Null
        rs->update();
        rs->addNew();
        rs->setValue(QStringLiteral("id"), 101);
        rs->setValue(QStringLiteral("bin"), QByteArray("")); // empty, not Null
        rs->update();
    }
    platform::RecordsetPtr rs = platform::Recordset::open(db, QStringLiteral("SELECT * FROM d ORDER BY id"));
    // Opened without a sort order, so this reader relies on the rows coming back in the order they
    // were added.
    platform::RecordsetPtr table = platform::Recordset::openTable(db, QStringLiteral("d"), true);
    for (int size : sizes) {
        for (bool compressed : {false, true}) {
            // The field goes in either the first or the second argument and the other stays empty.
            // The compressed flag must match how the row was stored, as the expected result is the
            // unpacked pattern in both cases.
            EXPECT_EQ(cmp_LireChampBinaire(rs->field(QStringLiteral("bin")), {}, compressed), pattern(size)) << size;
            // Read twice: the bytes do not depend on an earlier read.
            EXPECT_EQ(cmp_LireChampBinaire({}, table->field(QStringLiteral("bin")), compressed), pattern(size)) << size;
            EXPECT_EQ(cmp_LireChampBinaire({}, table->field(QStringLiteral("bin")), compressed), pattern(size)) << size;
            rs->moveNext();
            table->moveNext();
        }
    }
    // After the eight data rows rs stands on id 100, then 101. Null and empty both read as no
    // data, even when decompression is asked for.
    for (int i = 0; i < 2; ++i, rs->moveNext()) {
        const QByteArray none = cmp_LireChampBinaire(rs->field(QStringLiteral("bin")), {}, true);
        EXPECT_EQ(cmp_NbElements(none), -1);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BinaryFieldsTest, fieldToFileReplacesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.mdb"));
    platform::testing::makeSqliteFile(path, QStringLiteral("CREATE TABLE p (id LONG, bin LONGBINARY);"
                                                           "INSERT INTO p VALUES (1, randomblob(600));"
                                                           "INSERT INTO p VALUES (2, NULL);"));
    platform::DatabasePtr db = platform::JetDatabase::openFile(path, false, nullptr);
    platform::RecordsetPtr rs = platform::Recordset::open(db, QStringLiteral("SELECT * FROM p ORDER BY id"));
    const QString out = dir.filePath(QStringLiteral("W.WMF"));
    {
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the 600 bytes of the field, so old content left behind the new would make
        // the comparison fail.
        old.write(QByteArray(5000, 'o'));
    }
    ASSERT_TRUE(cmp_ChampVersFichier(rs->field(QStringLiteral("bin")), out));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), rs->value(QStringLiteral("bin")).toByteArray());
    // The second row holds Null: the call succeeds, and the file written from the first row is
    // gone afterwards.
    rs->moveNext();
    EXPECT_TRUE(cmp_ChampVersFichier(rs->field(QStringLiteral("bin")), out));
    EXPECT_FALSE(QFile::exists(out));
    // Back to the row with data, so that there is something to write and the missing folder makes
    // the call fail.
    rs->moveFirst();
    EXPECT_FALSE(cmp_ChampVersFichier(rs->field(QStringLiteral("bin")), dir.filePath(QStringLiteral("no/such/W.WMF"))));
}
