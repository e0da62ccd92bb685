// Text price sources: the separator of a delimited file, cutting a line and
// the key=value blocks. Every record starts empty. (Reading the file's lines,
// whatever their encoding, is platform::TextLineReader's.)
#include "priceimport/TextSource.h"

#include "platform/os/tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace priceimport;

namespace {

// Flattens a record in the column order of a delimited line, so the price is at index 5 and the
// lump-sum flag at index 6. A new field must be added in the same place in each expected list.
QStringList valuesOf(const EnregistrementPrix &r)
{
    return {r.reference, r.referenceFournisseur, r.description, r.decor, r.classe, r.prix, r.forfait};
}

// The lines, those at the indexes `cut` given as the kept start of a longer line.
LigneSuivante linesOf(const QStringList &lines, const QList<int> &cut = {})
{
    // The closure owns a copy of the lines and its own position, hence mutable. It returns false
    // at the end and leaves the line untouched.
    return [lines, cut, next = qsizetype(0)](QString &line, bool &tooLong) mutable {
        if (next == lines.size())
            return false;
        // Set on every call, also to false, so that the mark of a cut line does not stick to the
        // lines after it.
        tooLong = cut.contains(int(next));
        line = lines.at(next++);
        return true;
    };
}

// Copies the values inside the callback, since the record is only lent to it by reference.
QList<QStringList> readDelimited(const QStringList &lines, bool detect, const QList<int> &cut = {})
{
    QList<QStringList> records;
    lireDelimite(linesOf(lines, cut), detect, [&](EnregistrementPrix &r) { records << valuesOf(r); });
    return records;
}

// Records handed on, and refused ones as their values after "!" and the reason.
QList<QStringList> readKeyValue(const QStringList &lines, const QList<int> &cut = {})
{
    QList<QStringList> records;
    lireCleValeur(
        linesOf(lines, cut), [&](EnregistrementPrix &r) { records << valuesOf(r); },
        [&](const EnregistrementPrix &r, const QString &reason) {
            // A refused record has eight values instead of seven, so it can never compare equal to
            // an accepted one, and its place in the list shows when it was refused.
            records << QStringList{"!" + reason} + valuesOf(r);
        });
    return records;
}

} // namespace

// Only quote-comma-quote or quote-semicolon-quote is taken as a quoted separator. Bare commas, as
// in "A,B,C", do not count and fall back to ";", as an empty line does.
TEST(TextSource, separatorFromTheFirstLine)
{
    struct Case {
        const char *line;
        const char *separator;
    };
    const Case cases[] = {
        {R"("A","B","C")", R"(",")"},
        {R"("A";"B";"C")", R"(";")"},
        {R"("A";"B","C")", R"(",")"}, // quote-comma-quote is looked for first
        {"A;B;C", ";"},
        {"A,B,C", ";"},
        {"", ";"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detecterSeparateur(QString::fromUtf8(c.line)), QString::fromUtf8(c.separator)) << c.line;
}

// Cutting comes first, then each piece loses at most one quote at either end. In the first line
// the separator occurs only after A, since the second comma is followed by a blank. An empty line
// still gives one empty value, and a trailing separator gives an empty last one.
TEST(TextSource, linesAreCutAtEachSeparatorAndLoseOneOuterQuote)
{
    EXPECT_EQ(decouperLigne(R"("A","B ", C,"")", R"(",")"), QStringList({"A", R"(B ", C,")"}));
    EXPECT_EQ(decouperLigne(R"("A","B ","",C)", R"(",")"), QStringList({"A", "B ", ",C"}));
    EXPECT_EQ(decouperLigne(R"(""X"";;  y  ;)", ";"), QStringList({"\"X\"", "", "  y  ", ""}));
    EXPECT_EQ(decouperLigne("", ";"), QStringList({""}));
}

// The comma in "Desc, longue" has no quotes around it, so the detected separator leaves it alone.
// Without detection the line holds no semicolon, and all of it becomes the reference, less its
// outer quotes.
TEST(TextSource, detectedSeparatorCutsQuotedValuesGivenFileNameCutsAtSemicolonsOnly)
{
    const QStringList lines = {R"("REF1","F1","Desc, longue","Blanc","Std","12.50","0")"};
    EXPECT_EQ(readDelimited(lines, true),
              QList<QStringList>({{"REF1", "F1", "Desc, longue", "Blanc", "Std", "12.50", "0"}}));
    EXPECT_EQ(readDelimited(lines, false),
              QList<QStringList>({{R"(REF1","F1","Desc, longue","Blanc","Std","12.50","0)", "", "", "", "", "", ""}}));
}

// Values past the seventh are dropped, and missing ones stay empty. B has six values, so its last
// one must be empty and not the 1 left by A.
TEST(TextSource, delimitedRecordsStartEmptyAndBlankLinesAreSkipped)
{
    const QStringList lines = {"", "A;FA;Desc A;Blanc;Std;10;1;extra;more", "   ", "B;;;;;20"};
    // The first (blank) line decides: a single ";".
    EXPECT_EQ(readDelimited(lines, true),
              QList<QStringList>({{"A", "FA", "Desc A", "Blanc", "Std", "10", "1"}, {"B", "", "", "", "", "20", ""}}));
    EXPECT_EQ(readDelimited({"C;FC;Desc", "D"}, false),
              QList<QStringList>({{"C", "FC", "Desc", "", "", "", ""}, {"D", "", "", "", "", "", ""}}));
}

// A block has no end mark: it is handed on when the next REF line or the end of input comes. Keys
// match in any case, a value starts after the first "=", so "Une = deux" stays whole, and unknown
// keys or lines without "=" are ignored.
TEST(TextSource, keyValueRecordsAreFlushedAtTheNextRefAndAtTheEnd)
{
    EXPECT_EQ(readKeyValue({"REF=A", "PRIX=10", "REF=B", "PRIX=20"}),
              QList<QStringList>({{"A", "", "", "", "", "10", ""}, {"B", "", "", "", "", "20", ""}}));
    EXPECT_EQ(
        readKeyValue({"ref=A", "prix=10", "Fourn=FA", "desc=Une = deux", "decor=Blanc", "classe=Std", "CALCUL_PF=1",
                      "ignored line", "", "autre=x", "REF=B"}),
        QList<QStringList>({{"A", "FA", "Une = deux", "Blanc", "Std", "10", "1"}, {"B", "", "", "", "", "", ""}}));
}

// A reference of blanks counts as empty, though the refused record still shows the blanks. "REF
// =B" is not the key REF, so the price 5 after it goes to A. Unknown keys alone start no block,
// and so nothing is refused.
TEST(TextSource, everyKeyValueBlockStartsEmptyAndOneWithoutReferenceIsRefused)
{
    // An empty "REF=" once handed its price on to the next article.
    const QString empty = "!" + RaisonReferenceVide;
    const struct {
        const char *name;
        QStringList lines;
        QList<QStringList> records;
    } cases[] = {
        {"empty reference between two articles",
         {"REF=A", "PRIX=10", "REF=", "PRIX=99", "DECOR=Noir", "REF=B", "DESC=b"},
         {{"A", "", "", "", "", "10", ""}, {empty, "", "", "", "Noir", "", "99", ""}, {"B", "", "b", "", "", "", ""}}},
        {"blank reference at the end",
         {"REF=A", "REF=  ", "FOURN=F"},
         {{"A", "", "", "", "", "", ""}, {empty, "  ", "F", "", "", "", "", ""}}},
        {"values before the first reference are a block of their own",
         {"DECOR=Noir", "REF=A", "REF =B", "PRIX=5"},
         {{empty, "", "", "", "Noir", "", "", ""}, {"A", "", "", "", "", "5", ""}}},
        {"an empty reference alone", {"REF="}, {{empty, "", "", "", "", "", "", ""}}},
        {"no block at all", {"autre=x", "", "sans égal"}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readKeyValue(c.lines), c.records) << c.name;
}

// In a delimited file a cut line is simply left out. In key=value blocks the cut spoils the block
// it belongs to: a cut REF line still closes the block before it and opens a new one, whose
// reference stays empty.
TEST(TextSource, aCutLineIsNoRecordAndSpoilsOnlyItsOwnKeyValueBlock)
{
    // A value cut short would have been taken for the whole value, and a
    // "REF" line dropped whole would have poured its block into the one before.
    const QString cut = "!" + RaisonLigneTropLongue;
    EXPECT_EQ(readDelimited({"A;;;;;10", "B;;;;;20", "C;;;;;30"}, false, {1}),
              QList<QStringList>({{"A", "", "", "", "", "10", ""}, {"C", "", "", "", "", "30", ""}}));
    // The first line read decides the separator, cut or not.
    EXPECT_EQ(readDelimited({"\"X\",\"Y", "\"C\",\"\",\"\",\"\",\"\",\"30\""}, true, {0}),
              QList<QStringList>({{"C", "", "", "", "", "30", ""}}));
    const struct {
        const char *name;
        QStringList lines;
        QList<int> cut;
        QList<QStringList> records;
    } cases[] = {
        {"a cut value",
         {"REF=A", "PRIX=10", "DESC=tres long", "REF=B", "PRIX=20"},
         {2},
         {{cut, "A", "", "", "", "", "10", ""}, {"B", "", "", "", "", "20", ""}}},
        {"a cut reference",
         {"REF=A", "PRIX=10", "REF=BBBB", "PRIX=20", "REF=C"},
         {2},
         {{"A", "", "", "", "", "10", ""}, {cut, "", "", "", "", "", "20", ""}, {"C", "", "", "", "", "", ""}}},
        {"a cut line of another key", {"REF=A", "AUTRE=xxxx", "PRIX=10"}, {1}, {{"A", "", "", "", "", "10", ""}}},
        {"a cut line without its key", {"REF=A", "xxxxxxxx", "PRIX=10"}, {1}, {{"A", "", "", "", "", "10", ""}}},
    };
    // The reason given for a cut reference is the line's length, not the empty reference it leaves
    // behind. The last two cases show that a cut line without a known key does no harm.
    for (const auto &c : cases)
        EXPECT_EQ(readKeyValue(c.lines, c.cut), c.records) << c.name;
}
