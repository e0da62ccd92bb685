// The renderer of drawing operations draws most texts straight on the
// painter (no save and restore, glyphs shaped once, the pen left as it is
// when it serves): the pages must come out as they do when each text is
// drawn in a system of its own, pixel for pixel, with the same text layer.
#include "platform/print/PrintTypes.h"
#include "platform/os/tests/QtPrinters.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
    return p.readAllStandardOutput();
}

// One A4 page at the print engine's resolution, drawn by `draw`.
void writePage(const QString &path, const std::function<void(QPainter &)> &draw)
{
    QPdfWriter writer(path);
    writer.setResolution(int(TwipsPerInch));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    draw(painter);
}

// A page as tables and drawings make it: rows of texts at origins off Qt's
// grid of 1/64 twip, in two colours and three fonts, between grid lines and
// frames; a turned text, a clipped one, texts that are not drawn as glyphs
// (a tab, Chinese, an underlined one) and one left of the page.
QList<DrawOp> tablePage()
{
    QList<DrawOp> ops;
    FontSpec body{QStringLiteral("Arial"), 8};
    FontSpec bold{QStringLiteral("Arial"), 10, true};
    FontSpec drawing{QStringLiteral("Arial"), 7.3};
    const QStringList cells{"Dormant 70 mm", "12.85", "Parclose 22 mm", "1 234,50", "Fenêtre à l'anglaise", "Qté"};
    for (int row = 0; row < 40; ++row) {
        const double y = 850.5 + row * 263.453125 + (row % 3) * 0.0371;
        for (int c = 0; c < cells.size(); ++c) {
            TextOp t;
            t.origin = QPointF(850.5 + c * 1701.3 + (row * 7 % 5) * 0.01953125, y);
            t.text = cells[(c + row) % cells.size()];
            t.font = c == 0 ? bold : row % 4 == 3 ? drawing : body;
            t.color = (row + c) % 7 == 0 ? 0x0000FF : ColorBlack;
            ops << t;
        }
        PenSpec pen;
        pen.width = row % 5 == 0 ? 10 : 1;
        pen.style = row % 6 == 5 ? 1 : 0;
        ops << LineOp{QLineF(850.5, y + 250, 11339, y + 250), pen};
        if (row % 8 == 0)
            ops << RectOp{QRectF(800, y - 20, 10600, 280), PenSpec{ColorBlack, 5.67, 0}, BrushSpec{ColorWhite, 1}};
    }
    TextOp turned;
    turned.origin = QPointF(11000.3, 9000.7);
    turned.text = QStringLiteral("Vue intérieure");
    turned.font.angle = 900;
    TextOp clipped;
    clipped.origin = QPointF(3000.2, 12000.4);
    clipped.text = QStringLiteral("Texte coupé par son cadre");
    clipped.clip = QRectF(3000, 12000, 900, 300);
    TextOp tab;
    tab.origin = QPointF(3000.2, 12400.4);
    tab.text = QStringLiteral("Col\tonne");
    TextOp chinese;
    chinese.origin = QPointF(3000.7, 12800.1);
    chinese.text = QStringLiteral("窗户 Fenêtre");
    TextOp underlined;
    underlined.origin = QPointF(3000.1, 13200.9);
    underlined.text = QStringLiteral("Souligné");
    underlined.font.underline = true;
    TextOp left;
    left.origin = QPointF(-40.3, 13600.2);
    left.text = QStringLiteral("Hors marge");
    ops << turned << clipped << tab << chinese << underlined << left;
    return ops;
}

// Each text in its own moved system, between a save and a restore.
void drawOneByOne(QPainter &painter, const QList<DrawOp> &ops)
{
    for (const DrawOp &op : ops) {
        const auto *t = std::get_if<TextOp>(&op);
        if (!t) {
            renderOps(painter, {op});
            continue;
        }
        painter.save();
        if (!t->clip.isEmpty())
            painter.setClipRect(t->clip);
        painter.setFont(qFont(t->font));
        painter.setPen(colorFromLong(t->color));
        painter.translate(t->origin);
        if (t->font.angle)
            painter.rotate(-t->font.angle / 10.0);
        painter.drawText(QPointF(0, fontMetrics(t->font).ascent()), t->text);
        painter.restore();
    }
}

} // namespace

TEST(RenderOps, textsDrawnStraightLandOnTheSamePixelsAsTextsInTheirOwnSystem)
{
    QTemporaryDir dir;
    const QList<DrawOp> ops = tablePage();
    const QString straight = dir.filePath("straight.pdf"), oneByOne = dir.filePath("onebyone.pdf");
    // Twice: the second time every text comes from the shaped-glyph cache.
    writePage(straight, [&](QPainter &p) {
        renderOps(p, ops);
        p.eraseRect(QRectF(0, 0, 20000, 20000));
        renderOps(p, ops);
    });
    writePage(oneByOne, [&](QPainter &p) {
        drawOneByOne(p, ops);
        p.eraseRect(QRectF(0, 0, 20000, 20000));
        drawOneByOne(p, ops);
    });
    for (const char *dpi : {"150", "300"}) {
        const QByteArray a = run("pdftoppm", {"-r", dpi, straight});
        const QByteArray b = run("pdftoppm", {"-r", dpi, oneByOne});
        ASSERT_GT(a.size(), 1000);
        EXPECT_TRUE(a == b) << "the pages differ at " << dpi << " dpi";
    }
    const QByteArray text = run("pdftotext", {"-raw", straight, "-"});
    EXPECT_EQ(text, run("pdftotext", {"-raw", oneByOne, "-"}));
    EXPECT_TRUE(text.contains("Fenêtre à l'anglaise"));
    EXPECT_TRUE(text.contains("窗户"));
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
