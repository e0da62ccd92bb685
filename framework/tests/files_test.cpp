// File and folder utilities: valid names, emptying a folder that holds hidden
// entries and links, counting, copying and waiting for a program.
#include "framework/Files.h"

#include "platform/os/tests/QtPrinters.h"
#include "support/WidgetsApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace framework;

namespace {

// Creates the missing parent folders first, since QFile does not, and replaces the content of an
// existing file. The file is closed on return, so the caller can change its permissions or delete
// it. A failed ASSERT leaves only this helper, not the test that called it.
void touch(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

} // namespace

TEST(Files, nomFichierValideTable)
{
    // An empty result means the name is refused. Trailing spaces are cut, not refused, and device
    // names are refused in either case. An accented letter is accepted inside a name but not as
    // its first character.
    const struct {
        const char *name;
        const char *result;
    } cases[] = {
        {"Projet 12", "Projet 12"},
        {"Projet  ", "Projet"},
        {"9lots", "9lots"},
        {"_x", "_x"}, // "_" lies between "Z" and "a"
        {"LPT1", ""},
        {"con", ""},
        {"l'usine", ""},
        {"-option", ""},
        {".cache", ""},
        {"a:b", ""},
        {"a/b", ""},
        {"a*b", ""},
        {"a\tb", ""},
        {"prix \u20ac", ""},       // the euro sign is no letter
        {"\u00e9l\u00e9ment", ""}, // first character above "z"
        {"El\u00e9ment", "El\u00e9ment"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dv_NomFichierValide(QString::fromUtf8(c.name)), QString::fromUtf8(c.result)) << c.name;
    // 255 characters is the longest name accepted; one more and it is refused.
    EXPECT_EQ(dv_NomFichierValide(QString(255, 'a')), QString(255, 'a'));
    EXPECT_EQ(dv_NomFichierValide(QString(256, 'a')), "");
}

TEST(Files, slashesAndNames)
{
    EXPECT_EQ(vs_AjouterSlash("/a/b"), "/a/b/");
    EXPECT_EQ(vs_AjouterSlash("/a/b/"), "/a/b/");
    // A blank path stays empty; a slash added to it would name the root folder.
    EXPECT_EQ(vs_AjouterSlash("  "), "");
    EXPECT_EQ(vs_RetirerSlash("/a/b/"), "/a/b");
    EXPECT_EQ(vs_RetirerSlash(""), "");
    EXPECT_EQ(vs_NomFichier("/a/b/c.txt"), "c.txt");
    // A trailing slash is ignored, so a folder path gives the folder's own name.
    EXPECT_EQ(vs_NomFichier("/a/b/"), "b");
}

// Emptying used to relist the folder after each subfolder, so an entry it
// could not remove (hidden content) made it loop, and a link was followed out.
TEST(Files, viderDossierFinishesAndNeverLeavesTheFolder)
{
    QTemporaryDir root;
    const QString dir = root.path() + "/work/";
    const QString outside = root.path() + "/outside/";
    touch(outside + "keep.txt");
    touch(dir + "a.pdf");
    touch(dir + "sub/b.pdf");
    touch(dir + "sub/.hidden");
    touch(dir + "other/deep/c.txt");
    touch(dir + ".top");
    touch(dir + "ro.txt");
    // A read-only file must not stop the emptying; it is missing from the list of leftovers below.
    QFile::setPermissions(dir + "ro.txt", QFile::ReadOwner);
    // The link itself is removed, while the folder it points to has to keep its file.
    ASSERT_TRUE(QFile::link(outside, dir + "link"));

    dv_ViderDossier(dir, false);

    EXPECT_TRUE(QFile::exists(outside + "keep.txt"));
    const QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Hidden files stay, and so does sub, because it still holds one. Folders left without
    // content, such as other/deep, are gone.
    EXPECT_EQ(left, QStringList({".top", "sub"}));
    EXPECT_EQ(QDir(dir + "sub").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({".hidden"}));

    QFile::remove(dir + "sub/.hidden");
    QFile::remove(dir + ".top");
    // With the hidden files out of the way the folder itself can go too. The path is given without
    // its final slash this time.
    dv_ViderDossier(dir.chopped(1), true);
    EXPECT_FALSE(QFileInfo::exists(dir));
    dv_ViderDossier(dir, true); // a missing folder is no error
}

TEST(Files, compterFichiersRecursesWithoutFollowingLinks)
{
    QTemporaryDir root;
    const QString dir = root.path() + "/docs";
    touch(dir + "/a.pdf");
    touch(dir + "/b.PDF");
    touch(dir + "/c.txt");
    touch(dir + "/sub/d.Pdf");
    // The link leads back to the folder being counted: following it would count the same files
    // again and again. The 3 are a.pdf, b.PDF and sub/d.Pdf.
    QFile::link(dir, dir + "/sub/loop");
    EXPECT_EQ(vs_CompterFichiers(dir + "/", "PDF"), 3);
    EXPECT_EQ(vs_CompterFichiers(dir, "pdf"), 0); // the extension is passed in upper case
    EXPECT_EQ(vs_CompterFichiers(root.path() + "/none", "PDF"), 0);
}

TEST(Files, existenceCopyMoveDeleteWithoutRegardToCase)
{
    QTemporaryDir root;
    const QString dir = root.path() + "/";
    touch(dir + "SaiNOX.MDB", "one");
    EXPECT_TRUE(vs_FichierExiste(dir + "sainox.mdb"));
    EXPECT_FALSE(vs_FichierExiste(root.path()));
    EXPECT_TRUE(vs_DossierExiste(dir));
    EXPECT_FALSE(vs_DossierExiste(dir + "a/b/"));
    // With true the missing folders are created, a and then b; the move further down needs a to
    // exist.
    EXPECT_TRUE(vs_DossierExiste(dir + "a/b/", true));

    touch(dir + "copy.mdb", "old");
    // An existing target is replaced even when it is read-only.
    QFile::setPermissions(dir + "copy.mdb", QFile::ReadOwner);
    EXPECT_TRUE(vs_CopierFichier(dir + "SAINOX.mdb", dir + "copy.mdb"));
    QFile copy(dir + "copy.mdb");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "one");
    EXPECT_FALSE(vs_CopierFichier(dir + "missing", dir + "x"));

    QString description;
    // Moving, unlike copying, refuses a target that exists and says why in description; the next,
    // successful move has to clear that text.
    EXPECT_FALSE(vs_DeplacerFichier(dir + "sainox.mdb", dir + "copy.mdb", description));
    EXPECT_FALSE(description.isEmpty());
    EXPECT_TRUE(vs_DeplacerFichier(dir + "sainox.mdb", dir + "a/moved.mdb", description));
    EXPECT_TRUE(description.isEmpty());
    EXPECT_TRUE(vs_FichierExiste(dir + "a/moved.mdb"));

    EXPECT_TRUE(vs_SupprimerFichier(dir + "COPY.MDB"));
    EXPECT_FALSE(vs_SupprimerFichier(dir + "copy.mdb"));
    // The folder is removed with its content, here moved.mdb and the subfolder b.
    vs_SupprimerDossier(dir + "a/");
    EXPECT_FALSE(vs_DossierExiste(dir + "a"));
}

TEST(Files, shellAttendrePassesArgumentsAsTheyAreAndKeepsEventsRunning)
{
    ensureWidgetsApp();
    QTemporaryDir root;
    // A shell would split this name at the semicolon and the spaces and run the echo. One file
    // with exactly this name shows that the argument reached the program unchanged.
    const QString odd = root.path() + "/a;b $(echo x) 'q'";
    EXPECT_EQ(vs_ShellAttendre("touch", {odd}), 0);
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_EQ(vs_ShellAttendre("false", {}), 1);
    // A program that cannot be started gives -1, apart from the exit codes of those that ran.
    EXPECT_EQ(vs_ShellAttendre(root.path() + "/no-such-program", {}), -1);

    bool ticked = false;
    // Due after 50 ms while the program sleeps 400 ms, so it can fire in time only if the wait
    // keeps handling events.
    QTimer::singleShot(50, [&] { ticked = true; });
    EXPECT_EQ(vs_ShellAttendre("sleep", {"0.4"}), 0);
    EXPECT_TRUE(ticked);
}
