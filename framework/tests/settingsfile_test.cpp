// Typed settings: each kind's reading and writing, the locale independence of
// numbers, refused kinds and failed writes.
#include "framework/SettingsFile.h"

#include "framework/StartupState.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace framework;

namespace {

// Gives each test its own temporary folder and settings file, and collects messages in a list
// instead of showing them. The separators and the preferences path are globals, so the startup
// state is reset both before and after each test.
class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetStartupState();
        file = tmp.filePath("USERnox.dat");
        platform::setMessageSink([this](const platform::Message &m) {
            messages << m;
            return platform::AnswerOk;
        });
        // With a hook that does nothing, ending the program reaches the test as the exception
        // platform::ProgramEnded.
        platform::setEndHook([](int) {});
    }
    void TearDown() override
    {
        // The sink's lambda holds this fixture's address, so it must be removed before the fixture
        // is destroyed.
        platform::setMessageSink({});
        platform::setEndHook({});
        resetStartupState();
    }
    void useCommaLocale()
    {
        SeparateurDecimal = ',';
        SeparateurMilliers = '.';
    }
    QString stored(const QString &key) { return platform::readIniValue(file, "S", key).value_or("<none>"); }

    QTemporaryDir tmp;
    QString file;
    QList<platform::Message> messages;
};

} // namespace

// A number is read from the start of the text as far as it goes: "2.5e3x" gives 2500 and "1,5"
// gives 1. A text with no number gives 0, not the default, which serves only for a missing or
// empty value. The default is converted by kind too, so "-1" makes a missing boolean true.
TEST_F(SettingsFileTest, readConvertsByKindAndFallsBackToTheDefault)
{
    // Written directly rather than through api_WriteIni, so a writing error cannot hide a reading
    // error.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[S]\nn=2.5e3x\ncomma=1,5\nabc=abc\nempty=\nt=text\nyes=-1\nTRUE=TRUE\none=1\nspaced=\" -1\"\n");
    f.close();

    const struct {
        int kind;
        const char *key;
        const char *defaultValue;
        QVariant value;
    } cases[] = {
        {IniNumber, "n", "0", 2500.0},         {IniNumber, "comma", "0", 1.0},
        {IniNumber, "abc", "9", 0.0},          {IniNumber, "empty", "7.5", 7.5}, // empty value reads as the default
        {IniNumber, "missing", "", 0.0},       {IniText, "t", "d", QString("text")},
        {IniText, "empty", "d", QString("d")}, {IniBoolean, "yes", "0", true},
        {IniBoolean, "TRUE", "0", false},      {IniBoolean, "one", "0", false},
        {IniBoolean, "spaced", "0", false}, // only the exact text "-1" is true
        {IniBoolean, "missing", "-1", true},
    };
    // The section is asked for as "s" while the file has [S], so this also checks that section
    // names match without case.
    for (const auto &c : cases)
        EXPECT_EQ(api_ReadIni(c.kind, file, "s", c.key, c.defaultValue), c.value) << c.key;
    EXPECT_EQ(api_ReadIni(IniText, tmp.filePath("absent.dat"), "S", "t", "d"), QVariant(QString("d")));
}

// Numbers keep at most 15 significant digits and use an exponent when very large or very small. A
// boolean is stored as "-1" or "0": a number is true only if it rounds to -1, so 2 is stored as
// "0", and of the words some true and false forms are known, while "oui" is not and gives "0".
TEST_F(SettingsFileTest, writeFormsOneTextPerKind)
{
    const struct {
        int kind;
        QVariant value;
        const char *text;
    } cases[] = {
        {IniNumber, 1.5, "1.5"},
        {IniNumber, -42, "-42"},
        {IniNumber, 1.0 / 3.0, "0.333333333333333"},
        {IniNumber, 1.5e20, "1.5E+20"},
        {IniNumber, 0.00001, "1E-05"},
        {IniNumber, QString("12 abc"), "12"},
        {IniNumber, true, "-1"},
        {IniText, QString("  as is "), "  as is "},
        {IniBoolean, QString(" vrai "), "-1"},
        {IniBoolean, QString("Falso"), "0"},
        {IniBoolean, QString("verdadero"), "-1"},
        {IniBoolean, QString("faux"), "0"},
        {IniBoolean, -1.2, "-1"},
        {IniBoolean, 2, "0"},
        {IniBoolean, QString("-1.5"), "0"}, // halves go to the even neighbour: -2
        {IniBoolean, QString("-0.5"), "0"},
        {IniBoolean, true, "-1"},
        {IniBoolean, false, "0"},
        {IniBoolean, QString("oui"), "0"},
    };
    int i = 0;
    for (const auto &c : cases) {
        // A new key for each row keeps an earlier row's line in the same file from satisfying a
        // later check.
        const QString key = QString("k%1").arg(i++);
        api_WriteIni(c.kind, file, "S", key, c.value);
        // The INI engine trims on reading; compare what the file holds.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The line break is part of the search, so a longer value that merely starts with the
        // expected text does not pass.
        EXPECT_TRUE(f.readAll().contains((key + "=" + c.text + "\n").toUtf8())) << key.toStdString() << " " << c.text;
    }
    EXPECT_TRUE(messages.isEmpty());
}

// With "," as decimal and "." as grouping, a number must not lose its point.
TEST_F(SettingsFileTest, numbersKeepTheirPointUnderACommaLocale)
{
    useCommaLocale();
    api_WriteIni(IniNumber, file, "S", "x", 1.5);
    EXPECT_EQ(stored("x"), "1.5");
    EXPECT_EQ(api_ReadIni(IniNumber, file, "S", "x", "0"), QVariant(1.5));
    // A text formatted in that locale reads with it.
    api_WriteIni(IniNumber, file, "S", "y", QString("1.234,5"));
    // The grouping point is dropped and the decimal comma becomes a point, so the file reads the
    // same under another locale.
    EXPECT_EQ(stored("y"), "1234.5");
}

// The two readers differ on exponents: for "1,5E3" the first gives 1500, while the second skips
// the letter and keeps the digits, giving 1.53. Both skip leading words, and both stop at a second
// comma or an inner minus, so "3-4" gives 3.
TEST_F(SettingsFileTest, localeNumbersAndExtractedNumbers)
{
    useCommaLocale();
    const struct {
        const char *text;
        double valeur;   // vs_ValeurNumerique
        double extraite; // vs_ExtraireNombre
    } cases[] = {
        {"1.234,5", 1234.5, 1234.5}, {" -2,25 ", -2.25, -2.25},
        {"1,5E3", 1500.0, 1.53},     {"Prix: 12,50 EUR", 12.5, 12.5},
        {"abc", 0.0, 0.0},           {"", 0.0, 0.0},
        {"1,2,3", 1.2, 1.2},         {"3-4", 3.0, 3.0},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(vs_ValeurNumerique(c.text), c.valeur) << c.text;
        EXPECT_DOUBLE_EQ(vs_ExtraireNombre(c.text), c.extraite) << c.text;
    }
    resetStartupState(); // "." decimal, "," grouping
    EXPECT_DOUBLE_EQ(vs_ValeurNumerique("1,234.5"), 1234.5);
}

TEST_F(SettingsFileTest, otherKindsShowTheirMessageAndEndTheProgram)
{
    EXPECT_THROW(api_ReadIni(5, file, "S", "x", "0"), platform::ProgramEnded);
    EXPECT_THROW(api_WriteIni(3, file, "S", "x", 1), platform::ProgramEnded);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, "Reading .ini file :Type not allowed !");
    EXPECT_EQ(messages[1].text, "Writing .ini file :Type not allowed !");
    EXPECT_EQ(messages[1].style, platform::MsgOkOnly);
    // The refused write ended before it created the file.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(SettingsFileTest, failedWriteShowsItsMessageAndGoesOn)
{
    // Mode 0555 forbids creating files in this folder. Mode 0711 on its parent lets another user
    // pass through, so the refusal comes from this folder and not from the one above it.
    const QString readOnly = tmp.filePath("ro");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    ::chmod(QFile::encodeName(readOnly).constData(), 0555);
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0711);
    const struct {
        QString file;
        int error;
    } cases[] = {
        {tmp.filePath("no/such/folder/~KAV.dat"), ENOENT},
        {readOnly + "/~KAV.dat", EACCES},
    };
    for (const auto &c : cases) {
        // Each row must produce exactly one message, so those of the previous row are dropped.
        messages.clear();
        // Root ignores folder permissions: write as an unprivileged user.
        const bool root = ::geteuid() == 0 && c.error == EACCES;
        if (root) {
            // Only the effective user changes; the real user stays root, which is what allows the
            // switch back below.
            ASSERT_EQ(::seteuid(65534), 0);
        }
        api_WriteIni(IniText, c.file, "Fenetres", "Left", "10");
        // Root is restored before the checks, since a failing ASSERT leaves the test at once and
        // would keep the reduced rights for later tests.
        if (root) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].style, platform::MsgOkOnly | platform::MsgExclamation);
        EXPECT_EQ(messages[0].text,
                  "Edit ini file failed\n\nFile : " + c.file +
                      "\nSectionName : Fenetres\nKeyName : Left\n\nErrorcode : " + QString::number(c.error));
        EXPECT_FALSE(QFile::exists(c.file));
    }
    // The program went on: the next write succeeds.
    api_WriteIni(IniText, file, "Fenetres", "Left", "10");
    EXPECT_EQ(platform::readIniValue(file, "Fenetres", "Left"), QString("10"));
}

TEST_F(SettingsFileTest, preferencesGoToThePerUserFile)
{
    // vs_EcrireDat and vs_LireDat take no path; they use this global, so it must be set before
    // either call.
    FichierPreferences = tmp.filePath("~KAV.dat");
    vs_EcrireDat(IniNumber, "frmMain", "Width", "9600");
    // Section and key are asked for in another case than they were written, and the stored text
    // "9600" comes back as a number.
    EXPECT_EQ(vs_LireDat(IniNumber, "FRMMAIN", "width", "0"), QVariant(9600.0));
    EXPECT_EQ(platform::readIniValue(FichierPreferences, "frmMain", "Width"), QString("9600"));
}
