// Barcodes: bars drawn as filled rectangles that a reader decodes back from
// the rendered PDF page, and data a symbology refuses said at every call.
#include "printing/engine/Barcode.h"
#include "support/PrintFixture.h"

#include <QApplication>
#include <QStandardPaths>

using namespace printing;

namespace {

// zbarimg ignores FNC4, Code 128's shift to the upper half of ISO 8859-1, so
// it reads an accented letter carried as its one ISO 8859-1 code as that
// code less 128 ("è" as "h"). Text carried as UTF-8 bytes reads as two
// characters per letter instead ("PiC(ce").
QString latin1ReadByZbar(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += QChar(c.unicode() & 0x7F);
    return out;
}

class Barcodes : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetBarcode();
        jobState();
        DebuterDocument(job);
    }
    void TearDown() override
    {
        resetBarcode();
        PrintFixture::TearDown();
    }
    int opsOnPage() { return int(job.ControleImpression.pages().value(0).ops.size()); }
    static bool canDecode()
    {
        return !QStandardPaths::findExecutable("zbarimg").isEmpty() &&
               !QStandardPaths::findExecutable("pdftoppm").isEmpty();
    }
    // Ends the document, renders its first page and gives what zbarimg reads
    // on it, sorted.
    QStringList decodePage()
    {
        job.ControleImpression.endDoc();
        const QString pdf = fx.dir() + "codes.pdf";
        QString error;
        EXPECT_TRUE(platform::writePdf(job.ControleImpression, pdf, ProprietesPDF(job, true), &error)) << error.toStdString();
        run("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", pdf, fx.dir() + "codes"});
        const QString png = QDir(fx.dir()).entryList({"codes*.png"}).value(0);
        EXPECT_FALSE(png.isEmpty());
        // zbarimg writes in the locale's character set: UTF-8, whatever the test's.
        QStringList found =
            run("env", {"LC_ALL=C.UTF-8", "zbarimg", "-q", fx.dir() + png}).split('\n', Qt::SkipEmptyParts);
        found.sort();
        return found;
    }
};

TEST_F(Barcodes, barsDecodeBackFromTheRenderedPage)
{
    if (!canDecode())
        GTEST_SKIP() << "zbarimg (zbar-tools) or pdftoppm (poppler-utils) missing";
    const int before = opsOnPage();
    struct {
        QString data;
        int symbology;
        QString decoded;
    } codes[] = {
        {"KAV-1234", 0, "CODE-39:KAV-1234"},
        {"Lot 25/A&b", 13, "CODE-128:Lot 25/A&b"},
        // Accented text was encoded as its UTF-8 bytes and scanned as "PiÃ¨ce".
        {"Pièce n°5", 13, "CODE-128:" + latin1ReadByZbar("Pièce n°5")},
        {"590123412345", 8, "EAN-13:5901234123457"},
    };
    float y = 2000;
    for (const auto &c : codes) {
        float height = -1;
        ImprimerCodeBarre(job, c.data, c.symbology, 1440, y, height);
        // 0.75 cm of bars; EAN's guard bars reach a few modules lower.
        EXPECT_NEAR(height, c.symbology == 8 ? 0.75 * 567 + 5 * 0.03 * 567 : 0.75 * 567, 1) << c.symbology;
        y += height + 1500;
    }
    EXPECT_TRUE(messages.isEmpty());

    // Only filled rectangles were added: vectors, no picture and no text.
    const platform::PrintPage page = job.ControleImpression.pages().value(0);
    int bars = 0;
    for (qsizetype i = before; i < page.ops.size(); ++i) {
        const auto *r = std::get_if<platform::RectOp>(&page.ops[i]);
        ASSERT_TRUE(r) << "operation " << i << " is not a bar";
        EXPECT_EQ(r->brush.style, 0);
        EXPECT_EQ(r->pen.style, 5);
        ++bars;
    }
    EXPECT_GT(bars, 60);

    EXPECT_EQ(decodePage(), (QStringList{"CODE-128:Lot 25/A&b", "CODE-128:" + latin1ReadByZbar("Pièce n°5"),
                                         "CODE-39:KAV-1234", "EAN-13:5901234123457"}));
}

// EAN and UPC took the symbol from the data's length: "12345" as EAN-13 drew
// a lone add-on, 7 digits as EAN-13 an EAN-8, 12 digits as EAN-8 an EAN-13,
// and a "+" an add-on. Only each symbol's own lengths print.
TEST_F(Barcodes, eanAndUpcTakeOnlyTheirOwnLengths)
{
    if (!canDecode())
        GTEST_SKIP() << "zbarimg (zbar-tools) or pdftoppm (poppler-utils) missing";
    const struct {
        QString data;
        int symbology;
    } refused[] = {
        {"12345", 8},           {"1234567", 8},        {"12345678901", 8},   {"5901234123457+12", 8},
        {"590123412345+12", 8}, {"59012341234570", 8}, {"5901234123458", 8}, {"123456789012", 10},
        {"123456", 10},         {"1234567+12", 10},    {"12345671", 10},     {"1234567890", 6},
        {"12345678901+12", 6},  {"12345", 9},          {"123456789", 9},     {"12AB", 8},
    };
    const struct {
        QString data;
        int symbology;
    } accepted[] = {{"5901234123457", 8}, {"1234567", 10}, {"96385074", 10}, {"03600029145", 6}};
    const int before = opsOnPage();
    float y = 1500;
    for (const auto &r : refused) {
        float height = -1;
        messages.clear();
        ImprimerCodeBarre(job, r.data, r.symbology, 1440, y, height);
        EXPECT_EQ(height, 0) << r.data.toStdString();
        // Said every time, with what was refused.
        ASSERT_EQ(messages.size(), 1) << r.data.toStdString();
        EXPECT_TRUE(
            messages[0].text.startsWith("Problème avec IDAuto.BarCode (IDAutomationLinear5.dll). Contacter KAV ! ("))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains("\"" + r.data + "\"")) << messages[0].text.toStdString();
    }
    EXPECT_EQ(opsOnPage(), before) << "a refused code draws nothing";
    messages.clear();
    for (const auto &a : accepted) {
        float height = -1;
        ImprimerCodeBarre(job, a.data, a.symbology, 1440, y, height);
        EXPECT_GT(height, 0) << a.data.toStdString();
        y += height + 1500;
    }
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join("/").toStdString();
    EXPECT_EQ(decodePage(),
              (QStringList{"EAN-13:0036000291452", "EAN-13:5901234123457", "EAN-8:12345670", "EAN-8:96385074"}));
}

TEST_F(Barcodes, refusedDataIsSaidAtEveryCall)
{
    const int before = opsOnPage();
    for (int i = 0; i < 2; ++i) {
        float height = -1;
        ImprimerCodeBarre(job, "X", 7, 1440, 2000, height); // no such symbology
        EXPECT_EQ(height, 0);
        ImprimerCodeBarre(job, "Pièce", 0, 1440, 2000, height); // Code 39 has no accented letters
        EXPECT_EQ(height, 0);
    }
    ASSERT_EQ(messages.size(), 4);
    for (const platform::Message &m : messages) {
        EXPECT_TRUE(m.text.startsWith("Problème avec IDAuto.BarCode (IDAutomationLinear5.dll). Contacter KAV ! ("))
            << m.text.toStdString();
    }
    EXPECT_TRUE(messages[0].text.contains("Barcode 7 \"X\"")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[1].text.contains("Barcode 0 \"Pièce\"")) << messages[1].text.toStdString();
    EXPECT_EQ(opsOnPage(), before);
}

// A refused 5,000-character Code 128 was quoted whole in its message.
TEST_F(Barcodes, refusedLongDataIsQuotedByItsStart)
{
    const QString emoji = QString::fromUtf8("\U0001F600");
    const struct {
        QString data;
        int symbology;
        QString quoted;
    } cases[] = {
        {QString(5000, 'A'), 13, "\"" + QString(40, 'A') + "...\" (5000 characters)"},
        // Cut before a character outside the basic plane, never inside it.
        {QString(39, 'B') + emoji + "BB", 13, "\"" + QString(39, 'B') + "...\" (42 characters)"},
        {QString(40, u'é'), 0, "\"" + QString(40, u'é') + "\""},
    };
    for (const auto &c : cases) {
        messages.clear();
        float height = -1;
        ImprimerCodeBarre(job, c.data, c.symbology, 1440, 2000, height);
        EXPECT_EQ(height, 0);
        ASSERT_EQ(messages.size(), 1);
        const QString text = messages[0].text;
        EXPECT_TRUE(text.contains(QString("Barcode %1 %2: ").arg(c.symbology).arg(c.quoted))) << text.toStdString();
        EXPECT_LT(text.size(), 300) << text.toStdString();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
