// Case-insensitive resolution of fixed names, the one-component sanitiser and
// the sanitiser of a name that follows a prefix.
#include "platform/os/FileNames.h"

#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::resolveNoCase;
using platform::safeComponent;

namespace {
// Builds a small tree of mixed-case names to look up with other spellings, then runs two tables of
// input and expected output through the two sanitisers. An ASSERT macro returns from the function
// it stands in, so this helper must be void, and a failure here does not stop the test that called
// it.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(FileNames, fixedNamesAreFoundWhateverTheirCase)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    QDir(root).mkpath("Data/Mdb");
    touch(root + "Data/SAInox.MDB");
    touch(root + "Data/Mdb/System_NOX.mdb");

    // The folder and the file are both spelled in another case, and each part comes back as it is
    // on disk.
    EXPECT_EQ(resolveNoCase(root + "data/SaiNOX.MDB"), root + "Data/SAInox.MDB");
    EXPECT_EQ(resolveNoCase(root + "DATA/mdb/system_nox.MDB"), root + "Data/Mdb/System_NOX.mdb");
    EXPECT_EQ(resolveNoCase(root + "Data/SAInox.MDB"), root + "Data/SAInox.MDB");
    // The trailing slash survives the lookup.
    EXPECT_EQ(resolveNoCase(root + "data/"), root + "Data/");
    // Nothing matches: the caller's spelling comes back for the missing part.
    EXPECT_EQ(resolveNoCase(root + "data/New/File.txt"), root + "Data/New/File.txt");
}

TEST(FileNames, namesFromDataBecomeOneSafeComponent)
{
    // Only a leading dot or dash is replaced, along with separators and control characters:
    // "../etc/passwd" loses its first dot and both slashes, giving "_._etc_passwd". An empty name
    // becomes "_" so that a component is left.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"Maison Dupont", "Maison Dupont"},
        {"../etc/passwd", "_._etc_passwd"},
        {"..", "_."},
        {".hidden", "_hidden"},
        {"-rf", "_rf"},
        {"a\\b/c", "a_b_c"},
        {"tab\there\n", "tab_here_"},
        {"", "_"},
        {"Élévation 3", "Élévation 3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(safeComponent(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(FileNames, namesAfterAPrefixLoseOnlyWhatNoFileNameCanHold)
{
    // The input is a QString because one case holds a NUL, which would end a C string early. That
    // NUL, the tab and the DEL each become "_", while leading dots and dashes stay.
    const struct {
        QString in;
        const char *out;
    } cases[] = {
        {"-rf .x", "-rf .x"},
        {"", ""},
        {"..", ".."},
        {".hidden", ".hidden"},
        {"../etc/passwd", ".._etc_passwd"},
        {"a\\b", "a_b"},
        {QString("nul") + QChar(0) + "x\t\x7f", "nul_x__"},
        {"Élévation 3 : \"A\" <B>*?", "Élévation 3 : \"A\" <B>*?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::safeNameAfterPrefix(c.in), QString::fromUtf8(c.out)) << c.in.toStdString();
}
