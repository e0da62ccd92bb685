// Hand-made metafiles drawn into a 100 x 100 image whose window maps one
// logical unit to one pixel; pixels are checked at known places. Malformed
// files are refused whole.
#include "platform/print/WmfPlayer.h"
#include "platform/os/tests/MemoryProbe.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/print/tests/WmfBuilder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

using namespace platform::wmfrecord;

const QColor White(255, 255, 255), Red(255, 0, 0), Blue(0, 0, 255), Green(0, 255, 0), Black(0, 0, 0);

QImage drawn(const QByteArray &wmf)
{
    WmfPlayer player;
    EXPECT_TRUE(player.load(wmf)) << player.error().toStdString();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    player.play(painter, QRectF(0, 0, 100, 100));
    return image;
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Pixels of one colour in a rectangle.
int count(const QImage &image, const QRect &r, const QColor &color)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

int dark(const QImage &image, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

WmfBuilder canvas(int objects = 8)
{
    WmfBuilder b(objects);
    b.window(0, 0, 100, 100);
    return b;
}

// A device-independent bitmap: 40-byte header, colour table, rows as given.
QByteArray dib(int width, int height, int bits, const QList<quint32> &table, const QByteArray &rows,
               int compression = 0)
{
    QByteArray b;
    WmfBuilder::put32(b, 40);
    WmfBuilder::put32(b, quint32(width));
    WmfBuilder::put32(b, quint32(height));
    WmfBuilder::put16(b, 1);
    WmfBuilder::put16(b, quint16(bits));
    WmfBuilder::put32(b, quint32(compression));
    WmfBuilder::put32(b, 0);
    WmfBuilder::put32(b, 0);
    WmfBuilder::put32(b, 0);
    WmfBuilder::put32(b, quint32(bits <= 8 ? table.size() : 0));
    WmfBuilder::put32(b, 0);
    for (quint32 entry : table)
        WmfBuilder::put32(b, entry);
    return b + rows;
}

// Parameters of a StretchDIBits record drawing the whole bitmap into a box.
QList<quint16> stretchDib(int srcW, int srcH, int x, int y, int w, int h, const QByteArray &bitmap)
{
    return QList<quint16>{0x0020, 0x00CC,     0,          quint16(srcH), quint16(srcW), 0,
                          0,      quint16(h), quint16(w), quint16(y),    quint16(x)} +
           WmfBuilder::words(bitmap);
}

} // namespace

TEST(WmfPlayer, drawsShapesWithTheSelectedPenAndBrush)
{
    WmfBuilder b = canvas();
    b.pen(0, 1, 255, 0, 0).select(0).brush(0, 0, 0, 255).select(1);
    b.box(Rectangle, 5, 5, 30, 30);
    b.box(Ellipse, 40, 5, 80, 45);
    b.record(RoundRect, {10, 10, 95, 30, 60, 5}); // corners 10 x 10; bottom, right, top, left
    b.brush(0, 0, 255, 0).select(2);
    b.points(Polygon, {40, 60, 80, 60, 60, 95});
    b.points(PolyPolygon - 0, {}); // no polygon at all is valid and draws nothing
    b.record(PolyPolygon, {2, 4, 4, 85, 50, 95, 50, 95, 60, 85, 60, 85, 70, 95, 70, 95, 80, 85, 80});
    b.points(Polyline, {5, 95, 95, 95});
    b.record(MoveTo, {2, 2}).record(LineTo, {2, 98});
    b.record(SetPixel, QList<quint16>{0, 255} + QList<quint16>{50, 50}); // colour (blue), y, x
    const QImage img = drawn(b.standard());

    EXPECT_EQ(at(img, 17, 17), Blue);  // rectangle inside
    EXPECT_EQ(at(img, 5, 17), Red);    // its outline
    EXPECT_EQ(at(img, 60, 25), Blue);  // ellipse centre
    EXPECT_EQ(at(img, 41, 6), White);  // outside the ellipse, inside its box
    EXPECT_EQ(at(img, 17, 70), Blue);  // rounded rectangle
    EXPECT_EQ(at(img, 60, 70), Green); // polygon
    EXPECT_EQ(at(img, 90, 55), Green); // first square of the polypolygon
    EXPECT_EQ(at(img, 90, 75), Green); // second square
    EXPECT_EQ(at(img, 90, 65), White); // between them
    EXPECT_EQ(at(img, 20, 95), Red);   // polyline
    EXPECT_EQ(at(img, 50, 2), Red);    // line from the current position
    EXPECT_EQ(at(img, 50, 50), Blue);  // single pixel
}

TEST(WmfPlayer, arcsRunCounterclockwiseFromStartToEnd)
{
    WmfBuilder b = canvas();
    b.pen(0, 3, 255, 0, 0).select(0).brush(0, 0, 0, 255).select(1);
    // Arc over the top half of a circle of radius 40 about (50, 50): from the
    // right end (90, 50) to the left end (10, 50).
    b.record(Arc, {50, 10, 50, 90, 90, 90, 10, 10});
    WmfBuilder pie = canvas();
    pie.pen(5, 0, 0, 0, 0).select(0).brush(0, 0, 0, 255).select(1);
    pie.record(Pie, {10, 50, 50, 90, 90, 90, 10, 10});   // 0 to 90 degrees: upper right quarter
    pie.record(Chord, {50, 10, 10, 50, 90, 90, 10, 10}); // 90 to 180 degrees: a segment at the upper left
    const QImage arc = drawn(b.standard()), filled = drawn(pie.standard());

    EXPECT_GT(count(arc, QRect(48, 8, 5, 5), Red), 0);    // top of the circle
    EXPECT_EQ(count(arc, QRect(45, 85, 10, 10), Red), 0); // bottom: not swept
    EXPECT_EQ(at(filled, 65, 35), Blue);
    EXPECT_EQ(at(filled, 35, 65), White);
    EXPECT_EQ(at(filled, 25, 25), Blue); // between the chord and the arc
    EXPECT_EQ(at(filled, 35, 35), White);
}

TEST(WmfPlayer, objectsAreSelectedDeletedAndSavedStatesRestored)
{
    WmfBuilder b = canvas(2);
    b.pen(5, 0, 0, 0, 0).select(0);            // no outline
    b.brush(0, 255, 0, 0).select(1);           // red brush in slot 1
    b.remove(1).brush(0, 0, 255, 0);           // slot 1 freed and reused by a green brush
    b.box(Rectangle, 0, 0, 20, 20);            // still the red brush: deletion leaves the selection
    b.select(1).box(Rectangle, 20, 0, 40, 20); // green
    b.record(SaveDC, {});
    b.remove(0).brush(1, 0, 0, 0).select(0); // hollow brush
    b.box(Rectangle, 40, 0, 60, 20);
    b.record(RestoreDC, {0xFFFF}); // back to the green brush
    b.box(Rectangle, 60, 0, 80, 20);
    b.remove(0).brush(2, 0, 0, 255, 5).select(0); // blue diagonal cross hatch
    b.box(Rectangle, 0, 40, 60, 100);
    const QImage img = drawn(b.standard());

    EXPECT_EQ(at(img, 10, 10), Red);
    EXPECT_EQ(at(img, 30, 10), Green);
    EXPECT_EQ(at(img, 50, 10), White);
    EXPECT_EQ(at(img, 70, 10), Green);
    const int hatched = count(img, QRect(10, 50, 40, 40), Blue);
    EXPECT_GT(hatched, 100);
    EXPECT_LT(hatched, 1500);
}

TEST(WmfPlayer, windowOriginAndExtentMapOntoTheTarget)
{
    // The window (100, 100)-(300, 300) covers the image: a rectangle from
    // (200, 200) to (300, 300) fills its lower right quarter.
    WmfBuilder b;
    b.window(100, 100, 200, 200).pen(5, 0, 0, 0, 0).select(0).brush(0, 0, 0, 255).select(1);
    b.box(Rectangle, 200, 200, 300, 300);
    const QImage img = drawn(b.standard());
    EXPECT_EQ(at(img, 75, 75), Blue);
    EXPECT_EQ(at(img, 25, 75), White);
    EXPECT_EQ(at(img, 75, 25), White);

    // Without a window, a placeable file maps its bounding box.
    WmfBuilder p;
    p.pen(5, 0, 0, 0, 0).select(0).brush(0, 0, 0, 255).select(1).box(Rectangle, 0, 0, 500, 1000);
    const QByteArray placeable = p.placeable(0, 0, 1000, 1000, 1440);
    const QImage left = drawn(placeable);
    EXPECT_EQ(at(left, 25, 50), Blue);
    EXPECT_EQ(at(left, 75, 50), White);
    WmfPlayer player;
    ASSERT_TRUE(player.load(placeable));
    EXPECT_EQ(player.naturalSize(), QSizeF(1000, 1000));
}

TEST(WmfPlayer, drawsTextWithAlignmentAndBackground)
{
    WmfBuilder b = canvas();
    b.font(-40, 700).select(0);
    b.record(SetTextColor, WmfBuilder::colorRef(0, 0, 0));
    b.record(SetBkMode, {1}); // transparent
    b.textOut(5, 5, "H");
    b.record(SetTextAlign, {6 | 24}); // centred on its baseline
    b.textOut(70, 50, "H");
    b.record(SetBkMode, {2}).record(SetBkColor, WmfBuilder::colorRef(0, 255, 0));
    b.record(SetTextAlign, {0});
    // ExtTextOut with an opaque rectangle (60, 70)-(95, 95) and no text.
    b.record(ExtTextOut, {70, 60, 0, 2, 60, 70, 95, 95});
    b.textOut(5, 55, "H");
    const QImage img = drawn(b.standard());

    EXPECT_GT(dark(img, QRect(5, 5, 30, 40)), 100);         // top-left aligned text below and right of its point
    EXPECT_GT(dark(img, QRect(55, 15, 15, 35)), 50);        // centred text: left of x = 70 ...
    EXPECT_GT(dark(img, QRect(70, 15, 15, 35)), 50);        // ... and right of it
    EXPECT_EQ(dark(img, QRect(55, 52, 30, 10)), 0);         // nothing below the baseline
    EXPECT_EQ(at(img, 90, 90), Green);                      // opaque rectangle
    EXPECT_GT(count(img, QRect(5, 55, 30, 40), Green), 50); // opaque background behind text
}

TEST(WmfPlayer, drawsDeviceIndependentBitmaps)
{
    // 2 x 2, 24 bits, bottom-up: bottom row red, green; top row blue, white.
    QByteArray rows24("\x00\x00\xFF\x00\xFF\x00\x00\x00"
                      "\xFF\x00\x00\xFF\xFF\xFF\x00\x00",
                      16);
    WmfBuilder b = canvas();
    b.record(StretchDib, stretchDib(2, 2, 0, 0, 40, 40, dib(2, 2, 24, {}, rows24)));
    // 1 bit, top-down, colour table black and white: a black and white pixel
    // pair copied at its size into (60, 0).
    const QByteArray mono = dib(2, -2, 1, {0x000000, 0xFFFFFF}, QByteArray("\x40\0\0\0\x40\0\0\0", 8));
    b.record(DibBitBlt, QList<quint16>{0x0020, 0x00CC, 0, 0, 2, 2, 0, 60} + WmfBuilder::words(mono));
    // 8 bits with a two-entry table, one pixel of entry 1 (magenta) stretched.
    const QByteArray indexed = dib(1, 1, 8, {0x000000, 0xFF00FF}, QByteArray("\x01\0\0\0", 4));
    b.record(DibStretchBlt, QList<quint16>{0x0020, 0x00CC, 1, 1, 0, 0, 30, 30, 60, 60} + WmfBuilder::words(indexed));
    // 16 bits with 5-6-5 bit fields: one pure green pixel.
    QByteArray fields = dib(1, 1, 16, {}, {}, 3);
    for (quint32 mask : {0xF800u, 0x07E0u, 0x001Fu})
        WmfBuilder::put32(fields, mask);
    fields += QByteArray("\xE0\x07\0\0", 4);
    b.record(StretchDib, stretchDib(1, 1, 0, 60, 20, 20, fields));
    // Pattern copies without a bitmap, and a black fill.
    b.brush(0, 0, 0, 255).select(0);
    b.record(DibBitBlt, {0x0021, 0x00F0, 0, 0, 0, 10, 10, 45, 45}); // 10 x 10 at (45, 45)
    b.record(PatBlt, {0x0042, 0x0000, 5, 5, 90, 90});               // black 5 x 5 at (90, 90)
    const QImage img = drawn(b.standard());

    EXPECT_EQ(at(img, 10, 10), Blue);
    EXPECT_EQ(at(img, 30, 10), White);
    EXPECT_EQ(at(img, 10, 30), Red);
    EXPECT_EQ(at(img, 30, 30), Green);
    EXPECT_EQ(at(img, 60, 0), Black);
    EXPECT_EQ(at(img, 61, 0), White);
    EXPECT_EQ(at(img, 75, 75), QColor(255, 0, 255));
    EXPECT_EQ(at(img, 10, 70), Green);
    EXPECT_EQ(at(img, 50, 50), Blue);
    EXPECT_EQ(at(img, 92, 92), Black);
}

TEST(WmfPlayer, refusesMalformedFilesWithoutReadingPastThem)
{
    auto withRecord = [](quint16 function, const QList<quint16> &words, int objects = 8) {
        return WmfBuilder(objects).record(function, words).standard();
    };
    const QByteArray good = canvas().pen(0, 1, 0, 0, 0).select(0).box(Rectangle, 0, 0, 10, 10).standard();
    QByteArray shortSize = WmfBuilder().standard(false);
    WmfBuilder::put32(shortSize, 2);
    WmfBuilder::put16(shortSize, Rectangle);
    QByteArray oversized = WmfBuilder().standard(false);
    WmfBuilder::put32(oversized, 1000);
    WmfBuilder::put16(oversized, Rectangle);
    oversized += QByteArray(8, '\0');
    const QByteArray bigBitmap = dib(100, 100, 24, {}, QByteArray(60, '\0'));
    const QByteArray bigTable = dib(1, 1, 8, {1, 2, 3}, {}).left(40 + 4);

    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"header cut short", good.left(10)},
        {"record cut inside", good.left(good.size() - 8)},
        {"record size below three words", shortSize},
        {"record longer than the data", oversized},
        {"polygon count beyond its record", withRecord(Polygon, {50, 1, 1, 2, 2})},
        {"negative polygon count", withRecord(Polyline, {0xFFFF})},
        {"polypolygon counts beyond the record", withRecord(PolyPolygon, {3, 1})},
        {"rectangle with three parameters", withRecord(Rectangle, {1, 2, 3})},
        {"font record without its face", withRecord(CreateFontIndirect, {1, 2, 3})},
        {"text longer than its record", withRecord(TextOut, {40, 0x4141})},
        {"text rectangle missing", withRecord(ExtTextOut, {0, 0, 2, 2, 0x4141})},
        {"bitmap bits beyond the record", withRecord(StretchDib, stretchDib(100, 100, 0, 0, 10, 10, bigBitmap))},
        {"colour table beyond the record", withRecord(StretchDib, stretchDib(1, 1, 0, 0, 10, 10, bigTable))},
        {"more objects than declared", WmfBuilder(1).pen(0, 1, 0, 0, 0).pen(0, 1, 0, 0, 0).standard()},
        {"placeable with no units per inch", WmfBuilder().placeable(0, 0, 10, 10, 0)},
        {"not a metafile header", QByteArray(40, 'x')},
    };
    for (const auto &c : cases) {
        WmfPlayer player;
        EXPECT_FALSE(player.load(c.data)) << c.name;
        EXPECT_FALSE(player.error().isEmpty()) << c.name;
        // A refused file draws nothing.
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        player.play(painter, QRectF(0, 0, 10, 10));
        painter.end();
        EXPECT_EQ(count(image, image.rect(), White), 100) << c.name;
    }
    WmfPlayer player;
    EXPECT_TRUE(player.load(good)) << player.error().toStdString();
}

// A 96-byte file whose bitmap record copies a 32768 x 32768 source out of a
// 1 x 1 bitmap made the player allocate and fill 4 GB at every repaint. Each
// record here asks for far more than it holds; each plays, on an image and
// into a PDF, in little time and memory, and draws what exists.
TEST(WmfPlayer, noRecordCostsMoreThanWhatExists)
{
    const QByteArray pixel = dib(1, 1, 24, {}, QByteArray("\x00\x00\xFF\x00", 4)); // one red pixel
    const auto blit = [&](quint16 function, int srcW, int srcH, int dstW, int dstH) {
        WmfBuilder b = canvas();
        QList<quint16> words{0x0020, 0x00CC};
        if (function == StretchDib)
            words << 0;
        if (function == DibBitBlt)
            words << QList<quint16>{0, 0, quint16(srcH), quint16(srcW), 0, 0};
        else
            words << QList<quint16>{quint16(srcH), quint16(srcW), 0, 0, quint16(dstH), quint16(dstW), 0, 0};
        return b.record(function, words + WmfBuilder::words(pixel)).standard();
    };
    WmfBuilder tiny; // a one-unit window: coordinates reach far outside the target
    tiny.window(0, 0, 1, 1)
        .pen(2, 0, 0, 0, 0)
        .select(0)
        .record(MoveTo, {0x8000, 0x8000})
        .record(LineTo, {0x7FFF, 0x7FFF});
    tiny.font(0x7FFF).select(1).textOut(-5000, -5000, "HHHHHHHH");
    tiny.pen(0, 0x7FFF, 0, 0, 255).select(2).record(LineTo, {0, 0x8000});
    tiny.box(Ellipse, -32768, -32768, 32767, 32767);
    WmfBuilder holes = canvas();
    for (int i = 0; i < 3000; ++i)
        holes.box(ExcludeClipRect, i % 100, i / 100, i % 100 + 1, i / 100 + 1);
    holes.brush(0, 0, 0, 255).select(0).box(Rectangle, 0, 0, 100, 100);
    QList<quint16> scans{0, 6, 0, 0, 0, 0, 0, 0, 0, 100, 100};
    for (int y = 0; y < 2000; ++y)
        scans << QList<quint16>{2, quint16(y % 100), quint16(y % 100 + 1), quint16(y % 7), quint16(y % 7 + 1), 2};
    scans[5] = 2000;
    WmfBuilder region = canvas();
    region.record(CreateRegion, scans).record(SelectClipRegion, {0}).brush(0, 0, 0, 255).select(1);
    region.box(Rectangle, 0, 0, 100, 100);

    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"StretchDIB 32768 x 32768 over 1 x 1", blit(StretchDib, 0x8000, 0x8000, 100, 100)},
        {"DIBStretchBlt 32768 x 32768 over 1 x 1, mirrored", blit(DibStretchBlt, 0x8000, 0x8000, -100, -100)},
        {"DIBBitBlt 32767 x 32767 over 1 x 1", blit(DibBitBlt, 0x7FFF, 0x7FFF, 0, 0)},
        {"1 x 1 onto 32767 x 32767, all red", blit(StretchDib, 1, 1, 0x7FFF, 0x7FFF)},
        {"dotted line, huge text, pen and ellipse in a one-unit window", tiny.standard()},
        {"3000 holes in the clip", holes.standard()},
        {"a region of 2000 scans", region.standard()},
    };
    for (const auto &c : cases) {
        WmfPlayer player;
        ASSERT_TRUE(player.load(c.data)) << c.name << ": " << player.error().toStdString();
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setResolution(1440);
        qint64 imageTime = 0, pdfTime = 0, before = 0;
        {
            // Painters begun first: what is measured is the playing alone.
            QPainter onImage(&image), intoPdf(&writer);
            before = memoryprobe::statusBytes("VmRSS:");
            memoryprobe::resetPeakResident();
            QElapsedTimer timer;
            timer.start();
            player.play(onImage, QRectF(0, 0, 100, 100));
            imageTime = timer.restart();
            player.play(intoPdf, QRectF(1440, 1440, 1440, 1440));
            pdfTime = timer.elapsed();
        }
        EXPECT_LT(imageTime, 100 * memoryprobe::SanitizerFactor) << c.name;
        EXPECT_LT(pdfTime, 100 * memoryprobe::SanitizerFactor) << c.name;
        if (before > 0) {
            EXPECT_LT(memoryprobe::peakResident() - before, 8 * 1024 * 1024 * memoryprobe::SanitizerFactor) << c.name;
        }
        EXPECT_LT(pdf.size(), 64 * 1024) << c.name;
        if (QByteArray(c.name).endsWith("all red")) { // the one pixel that exists, stretched
            EXPECT_EQ(at(image, 50, 50), Red) << c.name;
        }
    }
}

// A logo's lines (pen width 1 in a window of 2000 units over two inches)
// were drawn a fortieth of a millimetre wide: gaps and faint lines at 96 dpi.
// Such a pen is at least one device pixel wide, in a render of the page at
// 96 dpi and in a PDF read at 96 dpi.
TEST(WmfPlayer, thinPensAreAtLeastOneDevicePixelWide)
{
    WmfBuilder b;
    b.window(0, 0, 2000, 2000).pen(0, 1, 0, 0, 0).select(0);
    b.record(MoveTo, {1000, 100}).record(LineTo, {1000, 1900}); // horizontal, through the middle
    b.record(MoveTo, {100, 1000}).record(LineTo, {1900, 1000}); // vertical
    WmfPlayer player;
    ASSERT_TRUE(player.load(b.standard()));
    const QRectF twoInches(0, 0, 2880, 2880); // twips, as pages are composed
    const auto lineCoverage = [](const QImage &image) {
        // Columns crossed by the horizontal line and rows by the vertical one
        // where a dark pixel is found, over the middle half of each line.
        const int n = image.width(), mid = n / 2;
        int covered = 0, total = 0;
        for (int i = n / 4; i < 3 * n / 4; ++i) {
            if (i > mid - 3 && i < mid + 3)
                continue; // the crossing
            total += 2;
            bool h = false, v = false;
            for (int k = mid - 3; k <= mid + 3; ++k) {
                h |= qGray(image.pixel(i, k)) < 128;
                v |= qGray(image.pixel(k, i)) < 128;
            }
            covered += h + v;
        }
        return double(covered) / total;
    };

    QImage screen(192, 192, QImage::Format_RGB32); // two inches at 96 dpi
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        painter.scale(96.0 / 1440, 96.0 / 1440);
        painter.setRenderHint(QPainter::Antialiasing);
        player.play(painter, twoInches);
    }
    EXPECT_GT(lineCoverage(screen), 0.95);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("lines.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QSizeF(2, 2), QPageSize::Inch));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        player.play(painter, twoInches);
    }
    QProcess render;
    render.start("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, dir.filePath("lines")});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page(dir.filePath("lines.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(lineCoverage(page.convertToFormat(QImage::Format_RGB32)), 0.95);
}

TEST(WmfPlayer, styledPensWiderThanOneUnitAreDrawnSolid)
{
    WmfBuilder b = canvas();
    b.pen(1, 3, 0, 0, 0).select(0).points(Polyline, {5, 20, 95, 20}); // dashed, 3 units
    b.pen(2, 2, 0, 0, 0).select(1).points(Polyline, {5, 40, 95, 40}); // dotted, 2 units
    b.pen(1, 1, 0, 0, 0).select(2).points(Polyline, {5, 60, 95, 60}); // dashed, 1 unit: dashed
    const QImage img = drawn(b.standard());
    EXPECT_EQ(dark(img, QRect(10, 20, 80, 1)), 80);
    EXPECT_EQ(dark(img, QRect(10, 40, 80, 1)), 80);
    const int dashed = dark(img, QRect(10, 58, 80, 5));
    EXPECT_GT(dashed, 20);
    EXPECT_LT(dashed, 75);
}

// Raster operations of bitmap records, pattern fills and SetROP2, each in a
// 20 x 20 cell painted (0x30, 0x90, 0xF0) first, with a source pixel
// (0xF0, 0x0F, 0x55) and a brush and pen (0x0F, 0xF0, 0x3C).
TEST(WmfPlayer, rasterOperationsCombineWithWhatLiesBeneath)
{
    const QRgb d = qRgb(0x30, 0x90, 0xF0), s = qRgb(0xF0, 0x0F, 0x55), p = qRgb(0x0F, 0xF0, 0x3C);
    const auto bits = [](QRgb a, QRgb b, auto f) {
        return qRgb(f(qRed(a), qRed(b)) & 0xFF, f(qGreen(a), qGreen(b)) & 0xFF, f(qBlue(a), qBlue(b)) & 0xFF);
    };
    const QByteArray pixel = dib(1, 1, 24, {}, QByteArray("\x55\x0F\xF0\x00", 4));
    const struct {
        const char *name;
        quint32 rop; // bitmap or pattern operation
        int rop2;    // or a pen's binary operation
        QRgb expected;
    } cases[] = {
        {"SRCCOPY", 0x00CC0020, 0, s},
        {"SRCPAINT", 0x00EE0086, 0, bits(s, d, [](int a, int b) { return a | b; })},
        {"SRCAND", 0x008800C6, 0, bits(s, d, [](int a, int b) { return a & b; })},
        {"SRCINVERT", 0x00660046, 0, bits(s, d, [](int a, int b) { return a ^ b; })},
        {"SRCERASE", 0x00440328, 0, bits(s, d, [](int a, int b) { return a & ~b; })},
        {"NOTSRCCOPY", 0x00330008, 0, bits(s, d, [](int a, int) { return ~a; })},
        {"MERGECOPY", 0x00C000CA, 0, bits(s, p, [](int a, int b) { return a & b; })},
        {"PATINVERT", 0x005A0049, 0, bits(p, d, [](int a, int b) { return a ^ b; })},
        {"DSTINVERT", 0x00550009, 0, bits(d, d, [](int, int b) { return ~b; })},
        {"BLACKNESS", 0x00000042, 0, qRgb(0, 0, 0)},
        {"WHITENESS", 0x00FF0062, 0, qRgb(255, 255, 255)},
        {"R2_XORPEN", 0, 7, bits(p, d, [](int a, int b) { return a ^ b; })},
        {"R2_MASKPEN", 0, 9, bits(p, d, [](int a, int b) { return a & b; })},
        {"R2_MERGEPEN", 0, 15, bits(p, d, [](int a, int b) { return a | b; })},
        {"R2_NOT", 0, 6, bits(p, d, [](int, int b) { return ~b; })},
        {"R2_NOP", 0, 11, d},
    };
    WmfBuilder b = canvas();
    b.pen(5, 0, 0, 0, 0).select(0).brush(0, 0x30, 0x90, 0xF0).select(1);
    b.pen(0, 0, 0x0F, 0xF0, 0x3C).brush(0, 0x0F, 0xF0, 0x3C);
    int cell = 0;
    for (const auto &c : cases) {
        const int x = cell % 5 * 20, y = cell / 5 * 20;
        ++cell;
        b.select(0).select(1).record(SetROP2, {13}).box(Rectangle, x, y, x + 21, y + 21);
        b.select(2).select(3);
        if (c.rop2) {
            b.record(SetROP2, {quint16(c.rop2)}).box(Rectangle, x + 5, y + 5, x + 15, y + 15);
        } else {
            const QList<quint16> rop{quint16(c.rop & 0xFFFF), quint16(c.rop >> 16)};
            b.record(DibStretchBlt, rop + QList<quint16>{1, 1, 0, 0, 10, 10, quint16(y + 5), quint16(x + 5)} +
                                        WmfBuilder::words(pixel));
        }
    }
    const QImage img = drawn(b.standard());
    cell = 0;
    for (const auto &c : cases) {
        const int x = cell % 5 * 20, y = cell / 5 * 20;
        ++cell;
        EXPECT_EQ(img.pixel(x + 10, y + 10) & 0xFFFFFF, c.expected & 0xFFFFFF) << c.name;
        EXPECT_EQ(img.pixel(x + 2, y + 2) & 0xFFFFFF, d & 0xFFFFFF) << c.name << ": beside the operation";
    }
}

TEST(WmfPlayer, clipRecordsAndRegionsLimitWhatIsDrawn)
{
    WmfBuilder b = canvas();
    b.pen(5, 0, 0, 0, 0).select(0).brush(0, 0, 0, 255).select(1);
    b.box(IntersectClipRect, 10, 10, 90, 50).box(ExcludeClipRect, 40, 20, 60, 40);
    b.record(SaveDC, {}).box(IntersectClipRect, 0, 0, 20, 100); // only 10..20 across
    b.brush(0, 255, 0, 0).select(2).box(Rectangle, 0, 0, 100, 100);
    b.record(RestoreDC, {0xFFFF}).select(1).box(Rectangle, 20, 0, 100, 100);
    // A region of two rectangles, (10, 60)-(30, 70) and (50, 80)-(70, 90),
    // replaces the clip.
    b.record(CreateRegion, {0, 6, 0, 0, 0, 2, 0, 10, 60, 70, 90, 2, 60, 70, 10, 30, 2, 2, 80, 90, 50, 70, 2});
    b.record(SelectClipRegion, {3}).brush(0, 0, 255, 0).select(4).box(Rectangle, 0, 55, 100, 100);
    b.record(SelectClipRegion, {0xFFFF}).select(1).box(Rectangle, 90, 90, 100, 100); // no clip any more
    const QImage img = drawn(b.standard());

    EXPECT_EQ(at(img, 15, 15), Red);   // first fill, inside both clips
    EXPECT_EQ(at(img, 30, 15), Blue);  // second fill, after the clip was restored
    EXPECT_EQ(at(img, 50, 30), White); // the excluded hole
    EXPECT_EQ(at(img, 5, 30), White);  // left of the first clip
    EXPECT_EQ(at(img, 50, 52), White); // below it
    EXPECT_EQ(at(img, 20, 65), Green); // the region's rectangles
    EXPECT_EQ(at(img, 60, 85), Green);
    EXPECT_EQ(at(img, 40, 65), White);
    EXPECT_EQ(at(img, 60, 70), White); // right and bottom edges are outside
    EXPECT_EQ(at(img, 95, 95), Blue);

    // The painter's own clip holds whatever the metafile selects.
    WmfPlayer player;
    ASSERT_TRUE(player.load(b.standard()));
    QImage half(100, 100, QImage::Format_RGB32);
    half.fill(Qt::white);
    QPainter painter(&half);
    painter.setClipRect(0, 0, 50, 100);
    player.play(painter, QRectF(0, 0, 100, 100));
    painter.end();
    EXPECT_EQ(count(half, QRect(50, 0, 50, 100), White), 50 * 100);
    EXPECT_EQ(at(half, 20, 65), Green);
}

// --- metafiles written by another program ---------------------------------
// Drawings saved as metafiles by LibreOffice Draw (tests/metafiles, with the
// drawings and the script that regenerates them), each drawn on an image
// and into a PDF read back with the poppler tools.

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(NOX_SOURCE_DIR "/platform/print/tests/metafiles/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The picture drawn on an image of `size` pixels over `target`.
QImage onImage(const QByteArray &wmf, QSize size, QRectF target)
{
    WmfPlayer player;
    EXPECT_TRUE(player.load(wmf)) << player.error().toStdString();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    player.play(painter, target);
    return image;
}

// The picture drawn into a PDF page of `size` (twips) over `target` (twips),
// as pages are written; the file's path.
QString intoPdf(const QByteArray &wmf, const QTemporaryDir &dir, QSizeF size, QRectF target)
{
    WmfPlayer player;
    EXPECT_TRUE(player.load(wmf)) << player.error().toStdString();
    const QString path = dir.filePath("picture.pdf");
    QPdfWriter writer(path);
    writer.setResolution(1440);
    writer.setPageSize(QPageSize(size / 20, QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    player.play(painter, target);
    return path;
}

QByteArray runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return p.readAllStandardOutput();
}

// A PDF's first page as an image of `size` pixels.
QImage pdfPage(const QString &pdf, QSize size)
{
    const QString base = pdf + QStringLiteral(".page");
    runTool("pdftoppm", {"-scale-to-x", QString::number(size.width()), "-scale-to-y", QString::number(size.height()),
                         "-png", "-singlefile", pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Company names in the font's character set (Central European, Greek,
// Cyrillic) printed as Latin-1 garbage; and a word whose letters the drawing
// spaces 2 mm apart was printed at its natural width.
TEST(WmfPlayerOutside, textInTheFontsCharacterSetAndSpacing)
{
    const QByteArray wmf = fixture("text.wmf"); // 14 x 6 cm
    QTemporaryDir dir;
    const QString pdf = intoPdf(wmf, dir, QSizeF(7938, 3402), QRectF(0, 0, 7938, 3402));
    const QString text = QString::fromUtf8(runTool("pdftotext", {pdf, "-"}));
    for (const char *line : {"Truhlářství Dvořák", "Ξυλουργείο Παπαδόπουλος", "Столярная мастерская"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << " in " << text.toStdString();
    EXPECT_TRUE(QString(text).remove(' ').contains(QString::fromUtf8("Řezbář"))) << text.toStdString();

    // One pixel a tenth of a millimetre: the spaced word's letters run from
    // 5 mm to 5 mm plus the sum of its spacings (36.6 mm), less the last
    // letter's own spacing (2 mm) and the space right of its ink.
    const QImage image = onImage(wmf, QSize(1400, 600), QRectF(0, 0, 1400, 600));
    int left = image.width(), right = -1;
    for (int y = 480; y < 560; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                left = qMin(left, x), right = qMax(right, x);
    EXPECT_NEAR(left, 50, 10);
    EXPECT_GT(right, 50 + 366 - 60 - 30);
    EXPECT_LT(right, 50 + 366);
}

// A transparent picture is written as a mask ORed and the image ANDed over
// what lies beneath: drawn as copies, it was an opaque white box over the
// gradient background.
TEST(WmfPlayerOutside, transparentImageShowsWhatLiesBeneath)
{
    const QByteArray wmf = fixture("transparent.wmf"); // 6 x 6 cm, the picture over 1..5 cm
    QTemporaryDir dir;
    const QImage screen = onImage(wmf, QSize(120, 120), QRectF(0, 0, 120, 120));
    const QImage page = pdfPage(intoPdf(wmf, dir, QSizeF(3402, 3402), QRectF(0, 0, 3402, 3402)), QSize(120, 120));
    for (const QImage &image : {screen, page}) {
        ASSERT_EQ(image.width(), 120);
        // The disc is red; its transparent corners show the gradient (green
        // on the left, blue on the right), as around the picture.
        EXPECT_TRUE(near(image.pixelColor(60, 60), QColor(255, 0, 0))) << image.pixelColor(60, 60).name().toStdString();
        for (const QPoint p : {QPoint(24, 24), QPoint(24, 95), QPoint(95, 24), QPoint(95, 95)}) {
            const QColor inside = image.pixelColor(p), outside = image.pixelColor(p.x(), p.y() < 60 ? 5 : 114);
            EXPECT_TRUE(near(inside, outside)) << p.x() << "," << p.y() << ": " << inside.name().toStdString()
                                               << " beside " << outside.name().toStdString();
        }
        EXPECT_EQ(count(image, QRect(20, 20, 80, 80), White), 0);
    }
}

// An ellipse reaching past the right edge of its drawing: the metafile clips
// it to the drawing, and nothing may be drawn right of the target.
TEST(WmfPlayerOutside, clipRectanglesKeepTheDrawingInsideItsFrame)
{
    const QByteArray wmf = fixture("clipped.wmf"); // 6 x 4 cm, drawn on the left half
    QTemporaryDir dir;
    const QImage screen = onImage(wmf, QSize(240, 80), QRectF(0, 0, 120, 80));
    const QImage page = pdfPage(intoPdf(wmf, dir, QSizeF(6804, 2268), QRectF(0, 0, 3402, 2268)), QSize(240, 80));
    for (const QImage &image : {screen, page}) {
        ASSERT_EQ(image.width(), 240);
        EXPECT_TRUE(near(image.pixelColor(110, 40), Blue));
        EXPECT_EQ(count(image, QRect(122, 0, 118, 80), White), 118 * 80);
    }
}

TEST(WmfPlayerOutside, drawsShapes)
{
    // 8 x 6 cm: a blue rectangle outlined in red at 0.5..3.5 x 0.5..2.5 cm,
    // a green ellipse at 4.5..7.5 x 0.5..2.5 cm, a hairline at 4.5 cm.
    const QImage image = onImage(fixture("shapes.wmf"), QSize(160, 120), QRectF(0, 0, 160, 120));
    EXPECT_TRUE(near(image.pixelColor(40, 30), Blue));
    EXPECT_TRUE(near(image.pixelColor(10, 30), Red));
    EXPECT_TRUE(near(image.pixelColor(120, 30), QColor(0, 192, 0)));
    EXPECT_EQ(at(image, 91, 11), White); // outside the ellipse, inside its box
    EXPECT_GT(dark(image, QRect(10, 88, 140, 4)), 135);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
