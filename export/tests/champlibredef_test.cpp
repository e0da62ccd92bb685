// Free-field rules that need no database: date check, limits, lists of
// choices, the sort by key and the element number.
#include "export/ChampLibreDef.h"

#include <gtest/gtest.h>

#include "platform/os/tests/QtPrinters.h"

using namespace projectexport;

// Runs the free-field helpers on tables of literals and compares what they return and what they
// write through reference arguments. Those arguments start with a marker such as "stale" or -1, so
// an overwritten value can be told from an untouched one. A list of choices takes two steps:
// ex_AjouterChoix extends one string call after call, then ex_TerminerListe makes the final text
// from it.
TEST(ChampLibreDef, dateCheck)
{
    // With separators the pieces may differ in length from the format: "5/3/2024" under DD/MM/YY
    // is padded and its year cut, giving "05/03/24". Without separators the length must match, so
    // seven digits fail against DDMMYYYY.
    const struct {
        const char *text;
        const char *format;
        bool valid;
        const char *result;
    } cases[] = {
        {"29/02/2024", "DD/MM/YYYY", true, "29/02/2024"},
        {"29/02/2023", "DD/MM/YYYY", false, ""},
        {"29/02/1900", "DD/MM/YYYY", false, ""}, // 1900 is not a leap year
        {"29/02/2000", "DD/MM/YYYY", true, "29/02/2000"},
        {"31/04/2024", "DD/MM/YYYY", false, ""},
        {"30/04/2024", "dd/mm/yyyy", true, "30/04/2024"},
        {"290224", "DDMMYY", true, "290224"},
        {"1/1/24", "DD/MM/YY", true, "01/01/24"},
        {"5/3/2024", "DD/MM/YY", true, "05/03/24"},
        {"1/1", "DD/MM/YY", false, ""},       // piece counts differ
        {"010199", "DDMMYY", true, "010199"}, // 1 January 2099
        {"01011999", "DDMMYYYY", true, "01011999"},
        {"0101199", "DDMMYYYY", false, ""}, // length differs from the format
        {"", "DD/MM/YYYY", false, ""},
        {"32/01/2024", "DD/MM/YYYY", false, ""},
        {"01/13/2024", "DD/MM/YYYY", false, ""},
        {"01/01/2101", "DD/MM/YYYY", false, ""},
        {"01/01/1899", "DD/MM/YYYY", false, ""},
        {"ab/cd/efgh", "DD/MM/YYYY", false, ""},
    };
    for (const auto &c : cases) {
        QString result = QStringLiteral("stale");
        EXPECT_EQ(ValiderDateChampLibre(QLatin1String(c.text), QLatin1String(c.format), result), c.valid)
            << c.text << " " << c.format;
        // A refused date must also overwrite the old text, so "stale" has to become empty.
        EXPECT_EQ(result, QLatin1String(c.result)) << c.text << " " << c.format;
    }
}

TEST(ChampLibreDef, dateFormatsAreExactAndUpperCase)
{
    for (const char *f : {"DD/MM/YY", "DD/MM/YYYY", "DDMMYY", "DDMMYYYY"})
        EXPECT_TRUE(ex_EstFormatDate(QLatin1String(f))) << f;
    // Lower case is refused here, although ValiderDateChampLibre accepts "dd/mm/yyyy" as a format.
    for (const char *f : {"dd/mm/yyyy", "MM/DD/YYYY", "", "DD-MM-YYYY"})
        EXPECT_FALSE(ex_EstFormatDate(QLatin1String(f))) << f;
}

TEST(ChampLibreDef, limitsOfTheValidityText)
{
    // "0|0" and "|" open the range up to 99999, but "5|0" keeps its maximum of 0: the wide default
    // needs both limits to be 0. The slash in "1/52" does not separate, and an empty text leaves
    // both arguments at -1.
    const struct {
        const char *validity;
        float min, max;
    } cases[] = {{"0|0", 0, 99999}, {"5|0", 5, 0}, {"1/52", 1, 0}, {"1.5|52.25", 1.5f, 52.25f},
                 {"|", 0, 99999},   {"7", 7, 0},   {"", -1, -1}};
    for (const auto &c : cases) {
        float min = -1, max = -1;
        ex_LimitesValidite(QLatin1String(c.validity), min, max);
        EXPECT_EQ(min, c.min) << c.validity;
        EXPECT_EQ(max, c.max) << c.validity;
    }
}

TEST(ChampLibreDef, listsOfChoices)
{
    QString list;
    EXPECT_TRUE(ex_AjouterChoix(list, 12, QStringLiteral("Oui")));
    EXPECT_TRUE(ex_AjouterChoix(list, 13, QStringLiteral("Non")));
    // With false the text starts with a bar, yet an empty list stays empty.
    EXPECT_EQ(ex_TerminerListe(list, false), QStringLiteral("|#12;Oui|#13;Non"));
    EXPECT_EQ(ex_TerminerListe(list, true), QStringLiteral("#12;Oui|#13;Non"));
    EXPECT_EQ(ex_TerminerListe(QString(), false), QString());

    // A "§§" entry empties the list, wherever it stands.
    EXPECT_FALSE(ex_AjouterChoix(list, 14, QStringLiteral("§§")));
    EXPECT_EQ(ex_TerminerListe(list, false), QString());
    QString first;
    EXPECT_FALSE(ex_AjouterChoix(first, 12, QStringLiteral("§§")));
    EXPECT_TRUE(first.isEmpty());
    // Only the exact text counts.
    QString prefixed;
    EXPECT_TRUE(ex_AjouterChoix(prefixed, 15, QStringLiteral("§§15")));
    EXPECT_EQ(prefixed, QStringLiteral("#15;§§15"));
}

TEST(ChampLibreDef, sortByKeyCarriesEveryField)
{
    QList<ChampLibreDef> defs;
    // The keys are unsorted and 3 occurs twice. The Ids 100 to 104 are unique, so a text left
    // behind by a swap shows up below; the order of the two 3s is not checked.
    for (int key : {20001, 3, 20000, 1, 3}) {
        ChampLibreDef d;
        d.Id = 100 + defs.size();
        d.Cle = qint16(key);
        d.Nom = QStringLiteral("field %1").arg(d.Id);
        d.Liste = QStringLiteral("#%1;x").arg(d.Id);
        d.tValeur = d.Nom;
        defs << d;
    }
    ex_TrierChampsLibres(defs);
    QList<int> keys, numbers;
    for (const ChampLibreDef &d : defs) {
        keys << d.Cle;
        numbers << ex_NumeroChampLibre(d.Cle);
        EXPECT_EQ(d.Nom, QStringLiteral("field %1").arg(d.Id));
        EXPECT_EQ(d.Liste, QStringLiteral("#%1;x").arg(d.Id));
        EXPECT_EQ(d.tValeur, d.Nom);
    }
    EXPECT_EQ(keys, (QList<int>{1, 3, 3, 20000, 20001}));
    // Above 20000 the number counts from 1 again (20001 gives 1), while 20000 itself is unchanged.
    EXPECT_EQ(numbers, (QList<int>{1, 3, 3, 20000, 1}));
}
