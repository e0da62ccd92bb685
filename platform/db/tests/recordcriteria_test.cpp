// Filter and find criteria follow the desktop engine's comparisons.
#include "platform/db/RecordCriteria.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include "platform/os/tests/QtPrinters.h"

using platform::compareJetValues;
using platform::equalityKey;
using platform::RecordCriteria;

namespace {

// Checks criteria text against one fixed row: evaluate parses a criterion, turns its field names
// into positions in kFields, and lets the parsed criterion read kRow by those positions. The two
// lists run in parallel, so a field added to one needs its value at the same place in the other.
// The tests pin results, refused texts, and the comparison and key helpers, which are called
// directly on values.
const QStringList kFields = {"tRef", "iQte", "sPrix", "bActif", "daMaj", "tVide", "Field With Space"};
const QVariantList kRow = {
    QStringLiteral("O'Brien-12"), 12, 2.5, true, QDateTime(QDate(2004, 3, 5), QTime(0, 0)), QVariant(),
    QStringLiteral("x")};

// An empty result means that the parser refused the text; a criterion that parses but does not
// hold gives false, so the two cases stay apart.
std::optional<bool> evaluate(const QString &text)
{
    const auto resolve = [](const QString &name) {
        for (int i = 0; i < kFields.size(); ++i)
            if (kFields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        // The -1 marks an unknown name, which makes the parser refuse the text, as "nosuch = 1"
        // checks below.
        return -1;
    };
    QString error;
    const auto c = RecordCriteria::parse(text, resolve, &error);
    if (!c)
        return std::nullopt;
    return c->matches([](int f) { return kRow.value(f); });
}

} // namespace

TEST(RecordCriteria, evaluatesTheCriteriaLanguage)
{
    // Comparisons with the null tVide come out false for both = and <>, and NOT does not turn such
    // a result true, so NOT tVide = 'a' is false as well. IS NULL is the test that finds the
    // field.
    const struct {
        const char *criteria;
        bool result;
    } cases[] = {
        {"tRef = 'o''brien-12'", true},
        {"TREF = \"O'BRIEN-12\"", true},
        {"tRef <> 'x' AND iQte = 12", true},
        {"iQte = '12'", true},
        {"iQte > 9", true},
        {"iQte >= 12.5", false},
        {"sPrix = 2.5 OR iQte = 0", true},
        {"NOT (sPrix < 3)", false},
        {"bActif = True", true},
        {"bActif <> 0", true},
        {"daMaj = #3/5/2004#", true},
        {"daMaj > #3/4/2004 23:59:59#", true},
        {"tVide = ''", false},
        {"tVide <> ''", false},
        {"NOT tVide = 'a'", false},
        {"tVide IS NULL", true},
        {"tRef IS NOT NULL", true},
        {"tRef LIKE 'o*'", true},
        {"tRef LIKE 'O%12'", true},
        {"tRef LIKE '?''Brien-##'", true},
        {"tRef LIKE '[a-n]*'", false},
        {"tRef LIKE '[!a-n]*'", true},
        {"tRef NOT LIKE '*12'", false},
        {"iQte IN (1, 12, 3)", true},
        {"iQte NOT IN (1, 2)", true},
        {"iQte BETWEEN 10 AND 12", true},
        {"sPrix = -2.5", false},
        {"[Field With Space] = 'X'", true},
        {"tbl.tRef = 'O''Brien-12'", true},
        {"(iQte = 1 OR iQte = 12) AND (sPrix > 2)", true},
    };
    for (const auto &c : cases) {
        const auto r = evaluate(QString::fromUtf8(c.criteria));
        ASSERT_TRUE(r.has_value()) << c.criteria;
        EXPECT_EQ(*r, c.result) << c.criteria;
    }
}

TEST(RecordCriteria, refusesBadText)
{
    for (const char *bad : {"nosuch = 1", "tRef = 'open", "tRef =", "iQte IN (1, 2", "tRef IS 3", "(iQte = 1",
                            "iQte = 1 iQte", "daMaj = #31/31/2004#"})
        EXPECT_FALSE(evaluate(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(RecordCriteria, equalKeysForValuesThatCompareEqual)
{
    // True is held equal to -1, not 1. The keys must agree wherever the comparison gives 0, across
    // types too: 12, 12.0 and the text "12" go together.
    const std::pair<QVariant, QVariant> equal[] = {{QStringLiteral("Abc"), QStringLiteral("aBC")},
                                                   {12, QStringLiteral("12")},
                                                   {12, 12.0},
                                                   {true, -1},
                                                   {qlonglong(0), 0.0}};
    for (const auto &[a, b] : equal) {
        EXPECT_EQ(compareJetValues(a, b), 0) << a.toString().toStdString();
        EXPECT_EQ(equalityKey(a), equalityKey(b)) << a.toString().toStdString();
    }
    EXPECT_FALSE(compareJetValues(QVariant(), 1).has_value());
    EXPECT_EQ(compareJetValues(QStringLiteral("9"), QStringLiteral("10")), 1); // text stays text
    EXPECT_EQ(compareJetValues(9, QStringLiteral("10")), -1);                  // a number against numeric text
}
