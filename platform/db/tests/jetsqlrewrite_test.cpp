// The Jet SQL rewrite changes the dialect outside string literals only.
#include "platform/db/JetSqlRewrite.h"

#include <gtest/gtest.h>

#include "platform/os/tests/QtPrinters.h"

using platform::jetDateText;
using platform::parseJetDateText;
using platform::removeOutsideLiterals;
using platform::rewriteJetSql;

TEST(JetSqlRewrite, rewritesTheDialectOutsideLiterals)
{
    const struct {
        // Date literals put the month first, so 3/5/2004 is 5 March. Single digits are padded, and
        // a time of midnight is dropped. Text between # signs that is no date stays as it was.
        const char *in;
        // A chain of & becomes one jet_concat call, and a parenthesized chain gets its own inside.
        // Nz(y, 0) + 1 stays whole as one argument, while = and AND end the chain. LEFT is renamed
        // before a parenthesis but not in LEFT JOIN, and t.True stays a column name.
        const char *out;
    } cases[] = {
        {"SELECT * FROM t WHERE d=#3/5/2004#", "SELECT * FROM t WHERE d='2004-03-05'"},
        {"WHERE d>=#12/31/2003 13:5:9#", "WHERE d>='2003-12-31 13:05:09'"},
        {"WHERE d=#3/5/2004 0:0:0#", "WHERE d='2004-03-05'"},
        {"WHERE b=True AND c=false", "WHERE b=-1 AND c=0"},
        {"WHERE t='#3/5/2004# True'", "WHERE t='#3/5/2004# True'"},
        {"DELETE * FROM tbl_FabMO WHERE PtrIdLot=3", "DELETE FROM tbl_FabMO WHERE PtrIdLot=3"},
        {"delete * from t", "delete from t"},
        {"SELECT \"it's\" & tNom FROM t", "SELECT jet_concat('it''s', tNom) FROM t"},
        {"SELECT a&b & [c d].e AS n, x FROM t", "SELECT jet_concat(a, b, [c d].e) AS n, x FROM t"},
        {"WHERE x = tNom & ' ' & Nz(y, 0) + 1 AND z", "WHERE x = jet_concat(tNom, ' ', Nz(y, 0) + 1) AND z"},
        {"SELECT Left(a & (b & c), 1) FROM t", "SELECT jet_left(jet_concat(a, (jet_concat(b, c))), 1) FROM t"},
        {"SELECT Left(a,2), RIGHT (a,1) FROM t LEFT JOIN u ON t.x=u.x",
         "SELECT jet_left(a,2), jet_right (a,1) FROM t LEFT JOIN u ON t.x=u.x"},
        {"SELECT [Order #1].TrueValue FROM [Order #1]", "SELECT [Order #1].TrueValue FROM [Order #1]"},
        {"SELECT t.True FROM t", "SELECT t.True FROM t"},
        {"WHERE a='O''Brien & True'", "WHERE a='O''Brien & True'"},
        {"WHERE a=#not a date#", "WHERE a=#not a date#"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rewriteJetSql(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(JetSqlRewrite, rewriteIsIdempotent)
{
    const QString once =
        rewriteJetSql(QStringLiteral("SELECT Left(\"a\" & b, 1) FROM t WHERE d=#1/2/2003# AND f=True"));
    // The first pass leaves jet_left, jet_concat, '2003-01-02' and -1, none of which the second
    // may touch. A text rewritten twice on its way to the engine thus keeps its meaning.
    EXPECT_EQ(rewriteJetSql(once), once);
}

TEST(JetSqlRewrite, removesCharactersOutsideLiteralsOnly)
{
    // The second argument is a set of single characters, not a sequence: each of ; [ ] goes
    // wherever it stands outside quotes, and both kinds of quotes protect it.
    EXPECT_EQ(removeOutsideLiterals(QStringLiteral("SELECT * FROM [tbl_X] WHERE a='x;[y]' AND b=\"[;]\";"),
                                    QStringLiteral(";[]")),
              QStringLiteral("SELECT * FROM tbl_X WHERE a='x;[y]' AND b=\"[;]\""));
    // The doubled apostrophe doesn't end the literal, so the first semicolon is still inside it
    // and stays, while the one after the closing quote goes.
    EXPECT_EQ(removeOutsideLiterals(QStringLiteral("a='it''s;'; b"), QStringLiteral(";")),
              QStringLiteral("a='it''s;' b"));
}

TEST(JetSqlRewrite, dateTextDropsMidnightAndReadsBack)
{
    EXPECT_EQ(jetDateText(QDateTime(QDate(2004, 3, 5), QTime(0, 0))), QStringLiteral("2004-03-05"));
    EXPECT_EQ(jetDateText(QDateTime(QDate(2004, 3, 5), QTime(7, 8, 9))), QStringLiteral("2004-03-05 07:08:09"));
    EXPECT_EQ(parseJetDateText(QStringLiteral("2004-03-05T07:08:09")), QDateTime(QDate(2004, 3, 5), QTime(7, 8, 9)));
    // A date without a time reads as midnight, which makes up for the time that jetDateText drops.
    EXPECT_EQ(parseJetDateText(QStringLiteral("2004-03-05")), QDateTime(QDate(2004, 3, 5), QTime(0, 0)));
    // February 2004 has 29 days. The 30th must come back invalid and not roll over to 1 March.
    EXPECT_FALSE(parseJetDateText(QStringLiteral("2004-02-30")).isValid());
    EXPECT_FALSE(parseJetDateText(QStringLiteral("abc")).isValid());
}
