// Barcodes: bars drawn as filled rectangles that a reader decodes back from
// the rendered PDF page, and data a symbology refuses said once per run.
#include "printing/Barcode.h"
#include "support/PrintFixture.h"

#include <QApplication>
#include <QStandardPaths>

using namespace printing;

namespace {

class Barcodes : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetBarcode();
        jobState();
        DebuterDocument();
    }
    void TearDown() override
    {
        resetBarcode();
        PrintFixture::TearDown();
    }
    int opsOnPage() { return int(ControleImpression->pages().value(0).ops.size()); }
};

TEST_F(Barcodes, barsDecodeBackFromTheRenderedPage)
{
    if (QStandardPaths::findExecutable("zbarimg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) or pdftoppm (poppler-utils) missing";
    const int before = opsOnPage();
    struct {
        QString data;
        int symbology;
        QString decoded;
    } codes[] = {
        {"KAV-1234", 0, "CODE-39:KAV-1234"},
        {"Lot 25/A&b", 13, "CODE-128:Lot 25/A&b"},
        {"590123412345", 8, "EAN-13:5901234123457"},
    };
    float y = 2000;
    for (const auto &c : codes) {
        float height = -1;
        ImprimerCodeBarre(c.data, c.symbology, 1440, y, height);
        // 0.75 cm of bars; EAN's guard bars reach a few modules lower.
        EXPECT_NEAR(height, c.symbology == 8 ? 0.75 * 567 + 5 * 0.03 * 567 : 0.75 * 567, 1) << c.symbology;
        y += height + 1500;
    }
    EXPECT_TRUE(messages.isEmpty());

    // Only filled rectangles were added: vectors, no picture and no text.
    const platform::PrintPage page = ControleImpression->pages().value(0);
    int bars = 0;
    for (qsizetype i = before; i < page.ops.size(); ++i) {
        const auto *r = std::get_if<platform::RectOp>(&page.ops[i]);
        ASSERT_TRUE(r) << "operation " << i << " is not a bar";
        EXPECT_EQ(r->brush.style, 0);
        EXPECT_EQ(r->pen.style, 5);
        ++bars;
    }
    EXPECT_GT(bars, 60);

    ControleImpression->endDoc();
    const QString pdf = fx.dir() + "codes.pdf";
    QString error;
    ASSERT_TRUE(platform::writePdf(*ControleImpression, pdf, ProprietesPDF(*ControleImpression, true), &error))
        << error.toStdString();
    run("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", pdf, fx.dir() + "codes"});
    const QString png = QDir(fx.dir()).entryList({"codes*.png"}).value(0);
    ASSERT_FALSE(png.isEmpty());
    QStringList found = run("zbarimg", {"-q", fx.dir() + png}).split('\n', Qt::SkipEmptyParts);
    found.sort();
    EXPECT_EQ(found, (QStringList{"CODE-128:Lot 25/A&b", "CODE-39:KAV-1234", "EAN-13:5901234123457"}));
}

TEST_F(Barcodes, refusedDataDrawsNothingAndIsSaidOnce)
{
    const int before = opsOnPage();
    float height = -1;
    ImprimerCodeBarre("12AB", 8, 1440, 2000, height); // EAN-13 takes digits only
    EXPECT_EQ(height, 0);
    ImprimerCodeBarre("X", 7, 1440, 2000, height); // no such symbology
    EXPECT_EQ(height, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].text.startsWith("Problème avec IDAuto.BarCode (IDAutomationLinear5.dll). Contacter KAV ! ("))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith(")"));
    EXPECT_EQ(opsOnPage(), before);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
