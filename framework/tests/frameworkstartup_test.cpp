// The framework start-up over its rules: languages and the help folder, the
// software-function letter, CSV conventions, and the locale check that ends
// the program on ambiguous separators.
#include "framework/data/DataLayerLink.h"
#include "framework/FrameworkStartup.h"
#include "framework/StartupState.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace framework;

// Start-up writes its results into globals, so the fixture puts them back before and after each
// test. A test adjusts `flags` or the regional values first and then calls start(), because the
// values are read during that call.
class FrameworkStartup : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The sys_FlagGet hook looks names up here when it is called, so a changed entry takes effect
    // at the next start without reinstalling the hook.
    QMap<QString, QVariant> flags;

    void SetUp() override
    {
        resetStartupState();
        resetDataLayerLink();
        // Decimal, thousands and list separators, then the two currency forms. Fixed values keep
        // the tests independent of the machine's locale, and the first two must differ or the
        // start-up ends the program.
        setParametresRegionauxTest(ParametresRegionaux{".", ",", ",", "$", "USD"});
        flags = {{"S_Log_LangueEcran", 1.0}, {"E_Divers_TypeSeparateurCSV", 0.0}, {"E_Divers_TypeEncadrementCSV", 0.0}};
        sys_FlagGet = [this](const QString &name) { return flags.value(name); };
        CheminDataUser = dir.path() + "/DataUser/";
    }
    void TearDown() override
    {
        setParametresRegionauxTest(std::nullopt);
        platform::setMessageSink({});
        platform::setEndHook({});
        resetStartupState();
        resetDataLayerLink();
    }
    // CheminAide goes back to its base on each call because vs_InitKav leaves the language folder
    // on it. Without that, a second run would begin from "doc/fr/" instead of "doc/".
    void start(int language)
    {
        flags["S_Log_LangueEcran"] = double(language);
        CheminAide = dir.path() + "/doc/";
        vs_InitKav(13);
    }
};

TEST_F(FrameworkStartup, languagesAlternatesAndHelpFolders)
{
    // An alternate of 0 means the language has none.
    const struct {
        int language, alternate;
        const char *help;
    } cases[] = {
        {1, 0, "fr/"}, {2, 0, "fr/"}, {4, 3, "Ang/"}, {5, 0, "Ang/"}, {12, 7, "Ang/"}, {18, 0, "fr/"},
    };
    // The passes share one set of globals, so each must overwrite what the last one left: language
    // 4 sets the alternate to 3, and 5 has to bring it back to 0.
    for (const auto &c : cases) {
        start(c.language);
        EXPECT_EQ(LangueEcran, c.language);
        EXPECT_EQ(LangueAlternative, c.alternate) << c.language;
        EXPECT_EQ(CheminAide, dir.path() + "/doc/" + c.help) << c.language;
        // Nothing in the test creates this folder, so its existence shows that the start-up made
        // it.
        EXPECT_TRUE(QDir(CheminAide).exists()) << c.language;
    }
    EXPECT_EQ(FichierPreferences, dir.path() + "/DataUser/~KAV.dat");
    EXPECT_EQ(CodeProgramme, 13);
    // Program code 13 picks the 13th letter of the table tested below, which is I.
    EXPECT_EQ(FonctionLogiciel, 'I');
    EXPECT_EQ(TitreApplication, "KAV");
    EXPECT_EQ(TitreFenetrePrincipale, "KAV");
    EXPECT_EQ(TwipsParPixelEcranX, 15);
}

TEST_F(FrameworkStartup, softwareFunctionLetters)
{
    // Codes count from 1 and string positions from 0, so code 1 is P at position 0 and code 22 is
    // K at position 21.
    const QString letters = "PEDXFTVZRMOAIBGHSUCQJK";
    for (int code = 1; code <= 22; ++code)
        EXPECT_EQ(vs_LettreFonction(code), letters.at(code - 1)) << code;
    // The codes just outside 1 to 22 give a null character instead of reading past the table.
    EXPECT_TRUE(vs_LettreFonction(0).isNull());
    EXPECT_TRUE(vs_LettreFonction(23).isNull());
}

TEST_F(FrameworkStartup, csvSeparatorAndQualifierFromTheCompanyFlags)
{
    // `between` is qualifier, separator, qualifier: flags 1 and 0 give ";" with a quote on either
    // side, while 1 and 1 give a bare semicolon. The unlisted separator 7 falls back to the comma,
    // and qualifier 5 means none, as 1 does.
    const struct {
        double separator, qualifier;
        const char *sep, *qual, *between;
    } cases[] = {
        {0, 0, ",", "\"", "\",\""}, {1, 0, ";", "\"", "\";\""}, {2, 0, "\t", "\"", "\"\t\""},
        {7, 0, ",", "\"", "\",\""}, {1, 1, ";", "", ";"},       {0, 5, ",", "", ","},
    };
    for (const auto &c : cases) {
        flags["E_Divers_TypeSeparateurCSV"] = c.separator;
        flags["E_Divers_TypeEncadrementCSV"] = c.qualifier;
        start(1);
        EXPECT_EQ(SeparateurCSV, c.sep) << c.separator;
        EXPECT_EQ(EncadrementCSV, c.qual) << c.qualifier;
        EXPECT_EQ(SeparateurChampsCSV, c.between) << c.separator << " " << c.qualifier;
    }
}

TEST_F(FrameworkStartup, localeSeparatorsCommaDotAndMissingThousands)
{
    setParametresRegionauxTest(ParametresRegionaux{",", ".", ";", "\u20ac", "EUR"});
    start(1);
    EXPECT_EQ(SeparateurDecimal, ',');
    EXPECT_EQ(SeparateurMilliers, '.');
    EXPECT_EQ(SeparateurListe, ';');
    EXPECT_EQ(DeviseLocale, "\u20ac");
    EXPECT_EQ(DeviseInternationale, "EUR");

    // Only the regional values are read again here, without a full start. An empty thousands
    // separator becomes a space.
    setParametresRegionauxTest(ParametresRegionaux{".", "", ",", "$", "USD"});
    vs_LireParametresRegionaux();
    EXPECT_EQ(SeparateurDecimal, '.');
    EXPECT_EQ(SeparateurMilliers, ' ');
}

TEST_F(FrameworkStartup, sameDecimalAndThousandsSeparatorShowsBothLanguagesAndEnds)
{
    QList<platform::Message> seen;
    platform::setMessageSink([&](const platform::Message &m) {
        seen << m;
        return platform::AnswerOk;
    });
    // The marker -1 shows whether the end hook ran at all; the check at the end asks for a call,
    // not for a particular status.
    int code = -1;
    platform::setEndHook([&](int c) { code = c; });
    setParametresRegionauxTest(ParametresRegionaux{".", ".", ",", "$", "USD"});
    EXPECT_THROW(vs_LireParametresRegionaux(), platform::ProgramEnded);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text, QString::fromUtf8("Problème dans la configuration régional de WINDOWS : Separateur "
                                              "décimal = Séparateur milliers\nProbleem met de landinstellingen van "
                                              "WINDOWS : Decimaalsymbool = Cijfergroepering"));
    EXPECT_EQ(seen[0].style, platform::MsgCritical);
    EXPECT_NE(code, -1);
}

TEST_F(FrameworkStartup, systemLocaleIsReadWhenNoTestValuesAreSet)
{
    setParametresRegionauxTest(std::nullopt);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    vs_LireParametresRegionaux();
    // The default locale is shared by the whole process, so it is put back at once. The checks
    // below use the globals, which were filled before this.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(SeparateurDecimal, ',');
    EXPECT_EQ(SeparateurMilliers, '.');
    EXPECT_EQ(SeparateurListe, ';');
    EXPECT_EQ(DeviseInternationale, "EUR");
}
