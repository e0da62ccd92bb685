// Line reading of text files: encodings from the byte-order mark or the whole
// file's validity, every kind of line end, including a CR LF cut by a chunk.
#include "platform/os/TextLineReader.h"

#include "platform/os/tests/MemoryProbe.h"
#include "platform/os/tests/QtPrinters.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::TextLineReader;
using Encoding = TextLineReader::Encoding;

namespace {

QByteArray encoded(QStringConverter::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

} // namespace

TEST(TextLineReader, encodingsAndLineEnds)
{
    const QString text = QString::fromUtf8("A1;Décor;12.5\r\nB2\rC3\n\nD4\r\n");
    const QStringList lines = {QString::fromUtf8("A1;Décor;12.5"), "B2", "C3", "", "D4"};
    const QByteArray chunkEdge = QByteArray(256 * 1024 - 1, 'x') + "\r\nY";
    const QByteArray lateWindows = "caf\xc3\xa9\n" + QByteArray(300 * 1024, 'z') + "\n\xe9";
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
        QStringList lines;
    } cases[] = {
        {"UTF-8 without a mark", text.toUtf8(), Encoding::Utf8, lines},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), Encoding::Utf8, lines},
        {"UTF-16LE with its mark", "\xFF\xFE" + encoded(QStringConverter::Utf16LE, text), Encoding::Utf16LE, lines},
        {"UTF-16BE with its mark", "\xFE\xFF" + encoded(QStringConverter::Utf16BE, text), Encoding::Utf16BE, lines},
        {"Windows-1252",
         "A1;D\xe9"
         "cor;12.5\r\nB2\rC3\n\nD4",
         Encoding::Windows1252, lines},
        {"one invalid byte far on makes it all Windows-1252",
         lateWindows,
         Encoding::Windows1252,
         {QString::fromUtf8("cafÃ©"), QString(300 * 1024, 'z'), QString::fromUtf8("é")}},
        {"CR LF across two chunks", chunkEdge, Encoding::Utf8, {QString(256 * 1024 - 1, 'x'), "Y"}},
        {"empty file", "", Encoding::Utf8, {}},
        {"a mark alone", "\xFF\xFE", Encoding::Utf16LE, {}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("prix.txt");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        TextLineReader reader;
        ASSERT_TRUE(reader.open(path));
        EXPECT_EQ(reader.encoding(), c.encoding);
        QStringList read;
        QString line;
        while (reader.readLine(line))
            read << line;
        EXPECT_FALSE(reader.failed());
        EXPECT_EQ(read, c.lines);
    }
    TextLineReader reader;
    EXPECT_FALSE(reader.open(dir.filePath("absent.txt")));
    // A FIFO under the name blocked the opening until a writer came: it is
    // now refused at once, naming the file (the alarm ends a regression).
    const QString fifo = dir.filePath("fifo.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    alarm(10);
    EXPECT_FALSE(reader.open(fifo));
    alarm(0);
    EXPECT_TRUE(reader.errorString().contains(fifo)) << reader.errorString().toStdString();
}

// A line of any length was read whole: one 200 MB line took gigabytes. A
// line past the bound now gives its start, is flagged, and the lines after it
// come as they are, with their numbers.
TEST(TextLineReader, linesPastTheBoundAreCutAndReadPast)
{
    const QByteArray chunkLong(600 * 1024, 'y'); // spans chunks
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList lines;
        QList<qint64> cut; // numbers of the lines flagged
    } cases[] = {
        {"short and long lines", "abc\r\n0123456789AB\nxyz", {"abc", "0123456789", "xyz"}, {2}},
        {"exactly the bound", "0123456789\n", {"0123456789"}, {}},
        {"a long line over several chunks, then CR LF", "a\n" + chunkLong + "\r\nb\r\n", {"a", "yyyyyyyyyy", "b"}, {2}},
        {"a long last line without its end", "a\n" + chunkLong, {"a", "yyyyyyyyyy"}, {2}},
        {"a long line ended by a CR at a chunk's end",
         QByteArray(256 * 1024 - 1, 'z') + "\r\nb",
         {"zzzzzzzzzz", "b"},
         {1}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("prix.txt");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        TextLineReader reader;
        reader.setMaxLineLength(10);
        ASSERT_TRUE(reader.open(path));
        QStringList read;
        QList<qint64> cut;
        QString line;
        while (reader.readLine(line)) {
            read << line;
            EXPECT_EQ(reader.lineNumber(), read.size());
            if (reader.lineTooLong())
                cut << reader.lineNumber();
        }
        EXPECT_EQ(read, c.lines);
        EXPECT_EQ(cut, c.cut);
    }
}

TEST(TextLineReader, oneEndlessLineCostsNoMoreThanTheBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prix.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'x');
        for (int i = 0; i < 128; ++i)
            f.write(block);
        f.write("\nA;1\n");
    }
    ASSERT_TRUE(memoryprobe::resetPeakResident());
    const qint64 before = memoryprobe::peakResident();
    TextLineReader reader;
    ASSERT_TRUE(reader.open(path));
    QString line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_TRUE(reader.lineTooLong());
    EXPECT_EQ(line.size(), TextLineReader::DefaultMaxLineLength);
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "A;1");
    line.clear();
    // The bound's 2 MB of text, a chunk and what a copy of the kept start costs.
    EXPECT_LT(memoryprobe::peakResident() - before, 16 * 1024 * 1024 * memoryprobe::SanitizerFactor);
}
