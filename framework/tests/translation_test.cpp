// trd_Traduire over its rules against a small captions database: endings,
// "*", "-", the 64-character key, fallbacks, keys without case, the missing
// database; then the language lists, accents and report layouts.
#include "framework/Languages.h"
#include "framework/Translation.h"

#include "platform/os/tests/QtPrinters.h"
#include "support/CaptionsFixture.h"

#include <QDir>
#include <QFile>

using namespace framework;

using Translation = CaptionsFixture;

TEST_F(Translation, rulesOfTheKeyInEachLanguage)
{
    const QString longKey = QString(63, 'k') + "x";
    const struct {
        int language;
        QString text, expected;
    } cases[] = {
        // English: found in its own table, the endings come back.
        {5, "Fichier", "File"},
        {5, "Fichier...", "File..."},
        {5, "Fichier:", "File :"},
        {5, "Fichier :", "File :"},
        {5, "Nom:", "Name :"}, // the wording's trailing blanks go before " :"
        {5, "Nom", "Name  "},
        {5, "FICHIER", "File"},
        {5, "ÉTAT DES LIEUX", "Inventory"}, // accented capitals compare without case
        {5, "Sans texte...", "..."},        // a Null wording is empty
        // Only in tbl_FRA_BEL: its wording, without the endings.
        {5, "Quitter...", "Quitter (BE)"},
        {5, "Quitter :", "Quitter (BE)"},
        // Nowhere: the text as given.
        {5, "Inconnu...", "Inconnu..."},
        {5, "Inconnu :", "Inconnu :"},
        // Texts that are not keys.
        {5, "...", "..."},
        {5, ":", ":"},
        {5, ":...", ":"},
        {5, "...:", "...:"}, // the colon is set aside, "..." is no key
        {5, "", ""},
        {5, "-", "-"},
        {5, "*Fichier...", "Fichier..."},
        {1, "*Fichier", "Fichier"},
        {5, "*", ""},
        // Sought by the first 64 characters, trailing blanks removed.
        {5, longKey + "  and more", "Long key"},
        {5, QString(70, 'z'), QString(70, 'z')},
        // Dutch: its own table, then Belgian Dutch, then tbl_FRA_BEL; an
        // empty wording in the alternate table falls through.
        {4, "Fichier", "Bestand"},
        {4, "Quitter", "Afsluiten"},
        {4, "Ouvrir", "Ouvrir (BE)"},
        {4, "Vide", "Vide (BE)"},
        // French: its own table or the text as given.
        {1, "Fichier:", "Fichier (BE) :"},
        {1, "Enregistrer", "Enregistrer"},
    };
    for (const auto &c : cases) {
        language(c.language);
        EXPECT_EQ(trd_Traduire(c.text), c.expected) << c.language << " " << c.text.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Translation, tablesAreReadOnceUntilClosed)
{
    language(5);
    EXPECT_EQ(trd_Traduire("Annuler"), "Annuler");
    fx.insert(captionsPath, "tbl_ENG_GBR", {row("Annuler", "Cancel")});
    EXPECT_EQ(trd_Traduire("Annuler"), "Annuler");
    trd_CloseCaptions();
    EXPECT_EQ(trd_Traduire("Annuler"), "Cancel");
}

TEST_F(Translation, missingDatabaseWarnsOnceAndTextsStayUntranslated)
{
    CheminMdb = fx.dir() + "nowhere/";
    language(5);
    EXPECT_EQ(trd_Traduire("Fichier..."), "Fichier...");
    EXPECT_EQ(trd_Traduire("*Fichier"), "Fichier");
    trd_CloseCaptions();
    EXPECT_EQ(trd_Traduire("Fichier"), "Fichier");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("Captions_NOX.MDB"));
    EXPECT_EQ(messages[0].style, platform::MsgExclamation);
    EXPECT_FALSE(QFile::exists(CheminMdb + "Captions_NOX.MDB"));
}

TEST_F(Translation, missingLanguageTableWarnsOnceAndFallsBackToTheReference)
{
    fx.exec(captionsPath, "DROP TABLE tbl_POLONAIS");
    language(9);
    EXPECT_EQ(trd_Traduire("Fichier"), "Fichier (BE)");
    EXPECT_EQ(trd_Traduire("Inconnu"), "Inconnu");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("tbl_POLONAIS"));
}

TEST_F(Translation, nonSpecifieIsTranslatedOnce)
{
    language(1);
    EXPECT_EQ(vs_NonSpecifie(true), "(Non spécifié)");
    EXPECT_EQ(vs_NonSpecifie(false), "Non spécifié");
}

TEST_F(Translation, languageTablesAndLists)
{
    language(5);
    EXPECT_EQ(trd_LanguageTableSuffix(1), "FRA_BEL");
    EXPECT_EQ(trd_LanguageTableSuffix(9), "POLONAIS");
    EXPECT_EQ(trd_LanguageTableSuffix(99), "FRA_BEL");
    EXPECT_EQ(trd_LanguageShortCode(), "Eng");
    LangueEcran = 15;
    EXPECT_EQ(trd_LanguageShortCode(), "Swe");
    LangueEcran = 0;
    EXPECT_EQ(trd_LanguageShortCode(), "Fra");
    LangueEcran = 5;
    EXPECT_EQ(trd_LanguageName(255), "Export");
    const QString list = trd_LanguageComboList(false);
    EXPECT_TRUE(list.startsWith("#1;French|#2;Francais (Alternatif)|#3;Dutch|")) << list.toStdString();
    EXPECT_TRUE(list.endsWith("|#18;Francais (Canada)"));
    EXPECT_EQ(list.count('|'), 17);
    EXPECT_TRUE(trd_LanguageComboList(true).endsWith("|#18;Francais (Canada)|#255;Export"));
}

TEST(Accents, foldsTheSetAndLeavesOtherCapitals)
{
    EXPECT_TRUE(trd_HasAccents("été"));
    EXPECT_FALSE(trd_HasAccents("ÉTAT"));
    const struct {
        const char *in, *out;
    } cases[] = {
        {"Élément à côté", "Élement a cote"},
        {"ÊËçùüÜôöÖÔèë", "EEcuuUooOOee"},
        {"sans accent", "sans accent"},
        {"Éa", "Éa"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.in);
        trd_RemoveAccents(text);
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST_F(Translation, reportLayoutCaptionsAreTranslatedIntoTheTemporaryFolder)
{
    language(5);
    CheminReports = fx.dir() + "Reports/";
    CheminTmp = fx.dir() + "Tmp/";
    QDir().mkpath(CheminReports);
    QDir().mkpath(CheminTmp);
    QFile layout(CheminReports + "Liste.vsr");
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("[Field1]\r\nCaption= Fichier \r\n  CAPTION=Nom=x\r\nText=Fichier\r\ncaption=\r\n");
    layout.close();

    const QString copy = trd_TranslateReportFile("liste.VSR");
    EXPECT_EQ(copy, CheminTmp + "liste.VSR");
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(out.readAll()), "[Field1]\nCaption=File\n  CAPTION=Nom=x\nText=Fichier\ncaption=\n");

    EXPECT_EQ(trd_TranslateReportFile("missing.vsr"), "");
    EXPECT_EQ(messages.size(), 1);
}
