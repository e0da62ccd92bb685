// The page spool: finished pages of a print document read back exactly as
// they were composed, part after part, while memory holds only the page
// being composed.
#include "platform/print/PageSpool.h"
#include "platform/print/PrintDocument.h"
#include "platform/os/tests/MemoryProbe.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Turns drawing operations into plain strings, so that two lists of them can be compared at once
// and a mismatch shows which value differs. The describe functions build on the small formatters
// for numbers, rectangles, pens and brushes. One test drives the spool directly: it stores parts
// of pages out of order, loads them back and compares the strings. The other goes through
// PrintDocument, composing a long document, writing on its finished pages through overlays and
// then reading a few of them back. Its memory reading depends on the order of steps: reset the
// peak, compose, overlay, measure, and read pages afterwards.
QString n(double v)
{
    // Seventeen significant digits tell any two different finite doubles apart; with Qt's default
    // of six, 1.0 / 3 and 0.333333 would print alike.
    return QString::number(v, 'g', 17);
}

QString rect(const QRectF &r)
{
    return n(r.x()) + ',' + n(r.y()) + ',' + n(r.width()) + ',' + n(r.height());
}

QString pen(const PenSpec &p)
{
    return QStringLiteral("pen %1 %2 %3").arg(p.color).arg(n(p.width)).arg(p.style);
}

QString brush(const BrushSpec &b)
{
    return QStringLiteral("brush %1 %2").arg(b.color).arg(b.style);
}

// Every field of an operation, numbers to the last bit.
QString describe(const DrawOp &op)
{
    // The chained arg calls each fill the lowest number still in the string, so they must stay in
    // the order of the placeholders.
    if (const auto *t = std::get_if<TextOp>(&op))
        return QStringLiteral("text %1,%2 [%3] %4 %5 %6%7%8%9 %10 %11 clip %12")
            .arg(n(t->origin.x()), n(t->origin.y()), t->text, t->font.name, n(t->font.size))
            .arg(t->font.bold)
            .arg(t->font.italic)
            .arg(t->font.underline)
            .arg(t->font.strikethru)
            .arg(t->font.angle)
            .arg(t->color)
            .arg(rect(t->clip));
    if (const auto *l = std::get_if<LineOp>(&op))
        return QStringLiteral("line %1 %2 %3 %4 ")
                   .arg(n(l->line.x1()), n(l->line.y1()), n(l->line.x2()), n(l->line.y2())) +
               pen(l->pen);
    if (const auto *r = std::get_if<RectOp>(&op))
        return QStringLiteral("rect ") + rect(r->rect) + ' ' + pen(r->pen) + ' ' + brush(r->brush);
    if (const auto *e = std::get_if<EllipseOp>(&op))
        return QStringLiteral("ellipse ") + rect(e->rect) + ' ' + pen(e->pen) + ' ' + brush(e->brush) +
               QStringLiteral(" %1 %2 %3").arg(e->arc).arg(n(e->start), n(e->end));
    if (const auto *p = std::get_if<PolyOp>(&op)) {
        QString s = QStringLiteral("poly %1").arg(p->closed);
        for (const QPointF &point : p->points)
            s += ' ' + n(point.x()) + ',' + n(point.y());
        return s + ' ' + pen(p->pen) + ' ' + brush(p->brush);
    }
    if (const auto *f = std::get_if<FillOp>(&op))
        return QStringLiteral("fill ") + rect(f->rect) + QStringLiteral(" %1").arg(f->color);
    // std::get throws when the variant holds something else, so an operation type added without a
    // branch above fails the test instead of passing undescribed.
    const auto &pic = std::get<PictureOp>(op);
    // A picture is compared by its natural size, not by its pixels.
    return QStringLiteral("picture %1x%2 ")
               .arg(n(pic.picture.naturalSize().width()), n(pic.picture.naturalSize().height())) +
           rect(pic.rect) + QStringLiteral(" %1").arg(pic.align);
}

QStringList describe(const QList<DrawOp> &ops)
{
    QStringList out;
    for (const DrawOp &op : ops)
        out << describe(op);
    return out;
}

} // namespace

TEST(PageSpool, everyOperationReadsBackAsStoredPartAfterPart)
{
    FontSpec bold{QStringLiteral("Courier New"), 8.5, true, false, true, false, 0};
    FontSpec turned{QStringLiteral("Arial"), 10, false, true, false, true, 900};
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // 0.1 and 1.0 / 3 have no exact binary form and would change if stored as float or short
    // decimals; the euro sign would be lost in Latin-1.
    const QList<DrawOp> first = {
        TextOp{QPointF(1440.25, 0.1), QStringLiteral("Fenêtre «2 vantaux» €"), bold, 0x0000FF, QRectF()},
        TextOp{QPointF(-3, 1e6), QString(), turned, 0, QRectF(10, 20, 30.5, 40)},
        LineOp{QLineF(0, 1.0 / 3, 12000, 16838), PenSpec{0x00FF00, 2.5, 3}},
        RectOp{QRectF(5, 6, 7, 8), PenSpec{1, 1, 5}, BrushSpec{0xFFFFFF, 1}},
        EllipseOp{QRectF(100, 200, 300, 400), PenSpec{}, BrushSpec{0x123456, 6}, true, 0.5, 4.75},
    };
    // Page 0 receives this list alone, so the font it shares with the first list must be readable
    // there without that list.
    const QList<DrawOp> second = {
        PolyOp{QPolygonF({QPointF(0, 0), QPointF(1.5, 2.25), QPointF(-7, 8)}), false, PenSpec{9, 3, 1},
               BrushSpec{8, 7}},
        FillOp{QRectF(1, 2, 3, 4), 0xC0C0C0},
        PictureOp{Picture::fromImage(image), QRectF(0, 0, 600, 400), 10},
        TextOp{QPointF(1440.25, 0.1), QStringLiteral("again"), bold, 0x0000FF, QRectF()},
    };
    PageSpool spool;
    // Pages count from 0 here. Page 2 gets its two parts with page 0 stored in between, so loading
    // must gather them and keep their order.
    ASSERT_TRUE(spool.store(2, first));
    ASSERT_TRUE(spool.store(0, second));
    ASSERT_TRUE(spool.store(2, second));

    QList<DrawOp> page;
    ASSERT_TRUE(spool.load(2, page));
    EXPECT_EQ(describe(page), describe(first) + describe(second));
    page.clear();
    ASSERT_TRUE(spool.load(0, page));
    EXPECT_EQ(describe(page), describe(second));
    page.clear();
    EXPECT_FALSE(spool.holds(1));
    // Loading a page that was not stored succeeds and gives no operations; holds tells the two
    // cases apart.
    ASSERT_TRUE(spool.load(1, page));
    EXPECT_TRUE(page.isEmpty());

    // Cleared, the spool forgets its pages and takes new ones.
    spool.clear();
    EXPECT_FALSE(spool.holds(2));
    ASSERT_TRUE(spool.store(0, first));
    ASSERT_TRUE(spool.load(0, page));
    // Page 0 held the second list before the clear; finding just the first one shows that no old
    // part is left.
    EXPECT_EQ(describe(page), describe(first));
}

// Finished pages used to stay in memory until the page total was written on
// them: a document of thousands of pages held all their operations at once.
TEST(PageSpool, aLongDocumentKeepsOnlyThePageBeingComposedInMemory)
{
    constexpr int Pages = 1500, LinesPerPage = 400; // about 80 MB of operations held in memory
    PrintDocument doc;
    doc.setMarginBottom(-1); // no page body limit: pages are started here
    // The peak does not fall by itself: one left high by an earlier test would make the growth
    // read as zero and the limit below meaningless.
    ASSERT_TRUE(memoryprobe::resetPeakResident());
    const qint64 before = memoryprobe::peakResident();
    doc.startDoc();
    for (int p = 1; p <= Pages; ++p) {
        // startDoc opens page 1 itself, so newPage is called 1499 times for 1500 pages.
        if (p > 1)
            doc.newPage();
        for (int k = 0; k < LinesPerPage; ++k)
            doc.drawLine(k, p, k + 10, p);
    }
    doc.endDoc();
    for (int p = 1; p <= Pages; ++p) {
        doc.startOverlay(p);
        doc.setCurrentX(0);
        doc.setCurrentY(0);
        doc.writeText(QStringLiteral("Page %1 of %2").arg(p).arg(Pages));
        doc.endOverlay();
    }
    // Taken before any page is read back, so it covers composing and overlays alone.
    const qint64 growth = memoryprobe::peakResident() - before;
    EXPECT_LT(growth, 20 * 1024 * 1024 * memoryprobe::SanitizerFactor);

    for (int p : {1, 2, Pages}) {
        PrintPage page;
        ASSERT_TRUE(doc.page(p, page));
        ASSERT_EQ(page.ops.size(), LinesPerPage + 1) << p;
        EXPECT_EQ(std::get<LineOp>(page.ops[0]).line, QLineF(0, p, 10, p));
        // Line k runs from x = k to k + 10 at y = p, so the last one on page 2 goes from (399, 2)
        // to (409, 2); the overlay's text follows it as operation 401.
        EXPECT_EQ(std::get<LineOp>(page.ops[LinesPerPage - 1]).line, QLineF(LinesPerPage - 1, p, LinesPerPage + 9, p));
        EXPECT_EQ(std::get<TextOp>(page.ops.last()).text, QStringLiteral("Page %1 of %2").arg(p).arg(Pages));
    }
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
