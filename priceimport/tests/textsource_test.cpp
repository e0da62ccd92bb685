// Text price sources: the separator of a delimited file, cutting a line, the
// key=value records, and reading the file's lines whatever their ends and
// encoding. Every record starts empty.
#include "priceimport/TextSource.h"

#include "platform/tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace priceimport;

namespace {

QStringList valuesOf(const EnregistrementPrix &r)
{
    return {r.reference, r.referenceFournisseur, r.description, r.decor, r.classe, r.prix, r.forfait};
}

QList<QStringList> readDelimited(const QStringList &lines, bool detect)
{
    QList<QStringList> records;
    lireDelimite(lines, detect, [&](EnregistrementPrix &r) { records << valuesOf(r); });
    return records;
}

QList<QStringList> readKeyValue(const QStringList &lines)
{
    QList<QStringList> records;
    lireCleValeur(lines, [&](EnregistrementPrix &r) { records << valuesOf(r); });
    return records;
}

} // namespace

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

TEST(TextSource, linesAreCutAtEachSeparatorAndLoseOneOuterQuote)
{
    EXPECT_EQ(decouperLigne(R"("A","B ", C,"")", R"(",")"), QStringList({"A", R"(B ", C,")"}));
    EXPECT_EQ(decouperLigne(R"("A","B ","",C)", R"(",")"), QStringList({"A", "B ", ",C"}));
    EXPECT_EQ(decouperLigne(R"(""X"";;  y  ;)", ";"), QStringList({"\"X\"", "", "  y  ", ""}));
    EXPECT_EQ(decouperLigne("", ";"), QStringList({""}));
}

TEST(TextSource, detectedSeparatorCutsQuotedValuesGivenFileNameCutsAtSemicolonsOnly)
{
    const QStringList lines = {R"("REF1","F1","Desc, longue","Blanc","Std","12.50","0")"};
    EXPECT_EQ(readDelimited(lines, true),
              QList<QStringList>({{"REF1", "F1", "Desc, longue", "Blanc", "Std", "12.50", "0"}}));
    EXPECT_EQ(readDelimited(lines, false),
              QList<QStringList>({{R"(REF1","F1","Desc, longue","Blanc","Std","12.50","0)", "", "", "", "", "", ""}}));
}

TEST(TextSource, delimitedRecordsStartEmptyAndBlankLinesAreSkipped)
{
    const QStringList lines = {"", "A;FA;Desc A;Blanc;Std;10;1;extra;more", "   ", "B;;;;;20"};
    // The first (blank) line decides: a single ";".
    EXPECT_EQ(readDelimited(lines, true),
              QList<QStringList>({{"A", "FA", "Desc A", "Blanc", "Std", "10", "1"}, {"B", "", "", "", "", "20", ""}}));
    EXPECT_EQ(readDelimited({"C;FC;Desc", "D"}, false),
              QList<QStringList>({{"C", "FC", "Desc", "", "", "", ""}, {"D", "", "", "", "", "", ""}}));
}

TEST(TextSource, keyValueRecordsAreFlushedAtTheNextRefAndAtTheEnd)
{
    EXPECT_EQ(readKeyValue({"REF=A", "PRIX=10", "REF=B", "PRIX=20"}),
              QList<QStringList>({{"A", "", "", "", "", "10", ""}, {"B", "", "", "", "", "20", ""}}));
    EXPECT_EQ(
        readKeyValue({"ref=A", "prix=10", "Fourn=FA", "desc=Une = deux", "decor=Blanc", "classe=Std", "CALCUL_PF=1",
                      "ignored line", "", "autre=x", "REF=B"}),
        QList<QStringList>({{"A", "FA", "Une = deux", "Blanc", "Std", "10", "1"}, {"B", "", "", "", "", "", ""}}));
    // Values before the first reference belong to it; a record without a
    // reference is never handed on; keys are exact words.
    EXPECT_EQ(readKeyValue({"DECOR=Noir", "REF=A", "REF =B", "PRIX=5"}),
              QList<QStringList>({{"A", "", "", "Noir", "", "5", ""}}));
    EXPECT_EQ(readKeyValue({"PRIX=5", "DESC=orphan"}), QList<QStringList>());
}

TEST(TextSource, linesOfAnyEndingAndWindows1252Text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prix.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A;D\xe9"
            "cor\r\nB\rC\n\nD\n");
    f.close();
    QStringList lines;
    ASSERT_TRUE(lireLignes(path, lines));
    EXPECT_EQ(lines, QStringList({QString::fromUtf8("A;Décor"), "B", "C", "", "D"}));
    EXPECT_FALSE(lireLignes(dir.filePath("absent.txt"), lines));
}
