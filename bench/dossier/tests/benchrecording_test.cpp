// The page recorder: the pages of a document that ends while the recorder
// watches, NOX_BENCH_RECORD set, read back and replay to the same pixels as
// the pages themselves, for every kind of operation and with what the end
// event wrote on them; without the variable nothing is written.
#include "bench/dossier/BenchRecording.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace bench;

namespace {

// A page at 1/10 of its twips: enough to see every operation's place,
// colour and size.
template <typename Draw>
QImage rendered(const PrintPage &page, Draw draw)
{
    QImage image(int(page.width / 10), int(page.height / 10), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    draw(painter);
    painter.end();
    return image;
}

// Operations placed as they are, whatever the canvas would make of them.
class Document : public PrintDocument
{
public:
    using PrintDocument::addOp;
};

// Two pages holding one operation of every kind, with the fields that a
// recording could drop set away from their defaults.
void compose(Document &doc)
{
    doc.startDoc();
    FontSpec turned;
    turned.name = QStringLiteral("Arial");
    turned.size = 14;
    turned.bold = true;
    turned.italic = true;
    turned.underline = true;
    turned.angle = 900;
    doc.addOp(TextOp{{2000, 6000}, QStringLiteral("Turned"), turned, 0x0000FF, {}});
    FontSpec plain;
    plain.strikethru = true;
    doc.addOp(TextOp{{3000, 3000}, QStringLiteral("Clipped at its half"), plain, 0x008000, {3000, 3000, 800, 100}});
    doc.addOp(LineOp{{1000, 1000, 9000, 2000}, PenSpec{0xFF0000, 40, 1}});
    doc.addOp(RectOp{{1000, 7000, 3000, 1500}, PenSpec{0, 30, 0}, BrushSpec{0x00FFFF, 6}});
    doc.addOp(EllipseOp{{5000, 7000, 2000, 1500}, PenSpec{0x800080, 20, 0}, BrushSpec{0xC0C0C0, 0}, false, 0, 0});
    doc.addOp(EllipseOp{{5000, 9000, 2000, 2000}, PenSpec{0, 50, 0}, BrushSpec{}, true, 0.5, 3.0});
    doc.addOp(PolyOp{QPolygonF({{1000, 10000}, {3000, 12000}, {1000, 12000}}), true, PenSpec{0, 20, 2},
                            BrushSpec{0x0080FF, 0}});
    doc.addOp(PolyOp{QPolygonF({{4000, 12000}, {6000, 10000}, {8000, 12000}}), false, PenSpec{0x00FF00, 60, 0},
                            BrushSpec{0xFF0000, 0}});
    doc.addOp(FillOp{{7000, 3000, 2000, 1000}, 0x40C0FF});
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setPixel(3, 3, qRgb(0, 0, 255));
    doc.addOp(PictureOp{Picture::fromImage(image), {6000, 13000, 4000, 1000}, 10});
    doc.newPage();
    doc.addOp(RectOp{{1000, 1000, 2000, 2000}, PenSpec{0, 10, 0}, BrushSpec{0, 1}});
    // The page numbers, written once the document ends.
    doc.events.documentEnded = [&doc] {
        for (int p = 1; p <= doc.pageCount(); ++p) {
            doc.startOverlay(p);
            doc.addOp(TextOp{{8000, 15000}, QString::number(p), FontSpec{}, 0, {}});
            doc.endOverlay();
        }
    };
    doc.endDoc();
}

} // namespace

TEST(BenchRecording, recordedPagesReplayToTheSamePixels)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("record"));
    qputenv("NOX_BENCH_RECORD", QFile::encodeName(prefix));
    EnregistreurBanc recorder;
    setDocumentObserver(&recorder);
    Document doc;
    compose(doc);
    setDocumentObserver(nullptr);
    qunsetenv("NOX_BENCH_RECORD");

    QList<PageBanc> pages;
    ASSERT_TRUE(LirePagesBanc(prefix + QStringLiteral(".pages"), pages));
    ASSERT_EQ(pages.size(), 2);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const PrintPage &page = std::as_const(doc).pages()[p];
        EXPECT_EQ(pages[p].largeur, page.width);
        EXPECT_EQ(pages[p].hauteur, page.height);
        const QImage direct = rendered(page, [&](QPainter &painter) { renderOps(painter, page.ops); });
        const QImage replayed = rendered(page, [&](QPainter &painter) { RejouerPageBanc(painter, pages[p]); });
        EXPECT_EQ(direct, replayed) << "page " << p + 1;
    }
}

TEST(BenchRecording, recordsNothingWithoutTheVariableAndRefusesDamage)
{
    QTemporaryDir dir;
    qunsetenv("NOX_BENCH_RECORD");
    QDir::setCurrent(dir.path());
    EnregistreurBanc recorder;
    setDocumentObserver(&recorder);
    Document doc;
    compose(doc);
    setDocumentObserver(nullptr);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString prefix = dir.filePath(QStringLiteral("record"));
    qputenv("NOX_BENCH_RECORD", QFile::encodeName(prefix));
    EnregistrerPagesBanc(doc);
    qunsetenv("NOX_BENCH_RECORD");
    QFile file(prefix + QStringLiteral(".pages"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() / 2);
    file.close();
    QList<PageBanc> pages;
    EXPECT_FALSE(LirePagesBanc(prefix + QStringLiteral(".pages"), pages));
    EXPECT_FALSE(LirePagesBanc(dir.filePath(QStringLiteral("missing.pages")), pages));
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
