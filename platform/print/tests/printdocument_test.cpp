// Composition on the print document: measurement, page flow and its events,
// paragraphs, text boxes, tables (format, header repeat, cell styles, shades,
// deferred rows) and overlays. Pages are inspected as their drawing
// operations.
#include "platform/print/PrintDocument.h"
#include "platform/os/tests/QtPrinters.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <utility>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Composes documents with PrintDocument and checks the drawing operations found on their pages,
// mostly texts with their position and font. A typical test sets margins, fonts and event
// handlers, calls startDoc, writes, and then looks texts up by their exact content, so the sample
// texts are chosen to be distinct where it matters. Table rows may wait before they are laid out,
// which is why several tests close the table or read a position before they inspect a page.
// Lengths are in twips, 20 to a point, and handlers run inside the document calls, so they must be
// set before the call that raises them. A few tests call the wrapping, measuring and format
// functions directly.
struct Placed {
    QString text;
    QPointF at;
    FontSpec font;
};

// Keeps the order of drawing, which callers rely on when they take the first or last text or
// compare positions in sequence.
QList<Placed> textsOf(const PrintPage &page)
{
    QList<Placed> out;
    for (const DrawOp &op : page.ops)
        if (const auto *t = std::get_if<TextOp>(&op))
            out << Placed{t->text, t->origin, t->font};
    return out;
}

// Returns the first text, in drawing order, that equals the whole string. A text wrapped over
// several lines is stored line by line and is not found by its full wording.
std::optional<Placed> find(const PrintPage &page, const QString &text)
{
    for (const Placed &p : textsOf(page))
        if (p.text == text)
            return p;
    return std::nullopt;
}

// Gives the first page holding the text, counted from 1, while doc.pages() is indexed from 0. A
// result of 0 means the text is on no page.
int pageOf(const PrintDocument &doc, const QString &text)
{
    for (int i = 0; i < doc.pageCount(); ++i)
        if (find(doc.pages()[i], text))
            return i + 1;
    return 0;
}

template <typename Op> int countOps(const PrintPage &page)
{
    int n = 0;
    for (const DrawOp &op : page.ops)
        n += std::holds_alternative<Op>(op);
    return n;
}

} // namespace

TEST(PrintDocumentText, measuresArialAsLiberationSansIndependentlyOfTheScreen)
{
    // Checked first because the figures below hold for this font's metrics.
    EXPECT_EQ(QFontInfo(qFont(FontSpec{})).family(), "Liberation Sans");
    PrintDocument doc;
    doc.setFontName("Arial");
    doc.setFontSize(10);
    const double line = doc.textHeight("A"), width = doc.textWidth("Page 12");
    // Liberation Sans: a line is about 1.15 em; 10 points are 200 twips.
    EXPECT_NEAR(line, 230, 8);
    doc.setFontSize(20);
    EXPECT_NEAR(doc.textHeight("A"), 2 * line, 2);
    EXPECT_NEAR(doc.textWidth("Page 12"), 2 * width, 2);
    // A carriage return with its line feed is one break: the text is two lines high, not three.
    EXPECT_NEAR(doc.textHeight("a\r\nb"), 2 * doc.textHeight("a"), 0.01);
}

// Regression: a text with a line break was measured as its widest line but
// written as one line, running past the box measured for it.
TEST(PrintDocumentText, aWrittenTextCoversWhatItsMeasureSays)
{
    PrintDocument doc;
    doc.startDoc();
    doc.setFontName("Arial");
    doc.setFontSize(10);
    const double line = doc.textHeight("A");
    const struct {
        const char *text;
        int angle;
        QStringList lines;
    } cases[] = {
        {"Vitrage\nfeuillete", 0, {"Vitrage", "feuillete"}},
        {"Vitrage\r\nfeuillete", 900, {"Vitrage", "feuillete"}},
        {"A\tB", 0, {"A    B"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        doc.setTextAngle(c.angle);
        doc.setCurrentX(1000);
        doc.setCurrentY(2000);
        // The page gathers the texts of all three cases, so the count before writing marks where
        // this case's operations begin.
        const qsizetype before = doc.pages()[0].ops.size();
        doc.writeText(c.text);
        const QList<DrawOp> ops = doc.pages()[0].ops.mid(before);
        ASSERT_EQ(ops.size(), c.lines.size());
        double widest = 0;
        // Angles are in tenths of a degree: 900 gives 900 * pi / 1800 = pi / 2. The second line
        // then stands one line height to the right, at (1000 + line, 2000), where at angle 0 it
        // stands below, at (1000, 2000 + line).
        const double a = c.angle * M_PI / 1800;
        for (qsizetype k = 0; k < ops.size(); ++k) {
            const TextOp &t = std::get<TextOp>(ops[k]);
            EXPECT_EQ(t.text, c.lines[k]);
            // Each line one line height under the one before, turned with the text.
            EXPECT_NEAR(t.origin.x(), 1000 + k * line * std::sin(a), 0.01);
            EXPECT_NEAR(t.origin.y(), 2000 + k * line * std::cos(a), 0.01);
            widest = std::max(widest, textAdvance(t.font, t.text));
        }
        EXPECT_NEAR(doc.textWidth(c.text), widest, 0.01);
        EXPECT_NEAR(doc.textHeight(c.text), c.lines.size() * line, 0.01);
        // The pen position moves along x by the widest line, for the turned text as well.
        EXPECT_NEAR(doc.currentX(), 1000 + widest, 0.01);
    }
}

// Texts land on the grid of 1/64 twip on which glyphs are placed, within
// 1/128 of where they were asked: a text off it would need a system of its
// own on the page, written out with the whole graphics state around it.
TEST(PrintDocumentText, textsLandOnTheGlyphGridNextToWhereTheyWereAsked)
{
    PrintDocument doc;
    doc.startDoc();
    doc.setFontName("Arial");
    doc.setFontSize(7.3);
    // Worked out: 1000.3 * 64 = 64019.2, which rounds to 64019, so the text lands at 1000.296875,
    // about 0.003 away and within 1/128 = 0.0078.
    doc.setCurrentX(1000.3);
    doc.setCurrentY(2000.7071);
    doc.writeText("Vitrage\nfeuillete");
    doc.setCurrentX(850.5);
    // The fractional widths, with right and centre alignment, give cell positions that fall off
    // the grid unless they are rounded too.
    doc.addTable(">1701.3|^1133.9;", {"Prix", "Qte"}, {"1 234,50", "12"}, ColorWhite, ColorWhite, false);
    const QList<Placed> texts = textsOf(doc.pages()[0]);
    // Two lines of text, two headings and two cells.
    ASSERT_EQ(texts.size(), 6);
    for (const Placed &t : texts) {
        SCOPED_TRACE(t.text.toStdString());
        // Multiplying by 64, a power of two, is exact in binary, so plain equality is right here
        // and needs no tolerance.
        EXPECT_EQ(t.at.x() * 64, std::round(t.at.x() * 64));
        EXPECT_EQ(t.at.y() * 64, std::round(t.at.y() * 64));
    }
    EXPECT_NEAR(texts[0].at.x(), 1000.3, 1.0 / 128);
    EXPECT_NEAR(texts[0].at.y(), 2000.7071, 1.0 / 128);
}

TEST(PrintDocumentPages, paragraphsFlowOntoNewPagesRaisingThePageEvents)
{
    PrintDocument doc;
    QStringList seen;
    doc.events.beforeHeader = [&] { seen << "beforeHeader"; };
    doc.events.afterHeader = [&] { seen << "afterHeader"; };
    doc.events.beforeFooter = [&] { seen << "beforeFooter"; };
    doc.events.pageStarted = [&] { seen << "pageStarted"; };
    doc.events.documentEnded = [&] { seen << "documentEnded:" + QString::number(doc.pageCount()); };
    doc.startDoc();
    // startDoc opens the first page itself, so these events have been raised before anything is
    // written.
    EXPECT_EQ(seen, QStringList({"beforeHeader", "afterHeader", "beforeFooter", "pageStarted"}));
    const double line = doc.lineHeight(), body = doc.pageHeight() - doc.marginTop() - doc.marginBottom();
    // The cast drops the part of a line that does not fit: a body of 60.8 lines takes 60, and
    // paragraph 61 must open the next page.
    const int perPage = int(body / line);
    EXPECT_DOUBLE_EQ(doc.currentY(), doc.marginTop());
    for (int i = 1; i <= perPage + 1; ++i)
        doc.paragraph(QString("line %1").arg(i));
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(pageOf(doc, QString("line %1").arg(perPage)), 1);
    EXPECT_EQ(pageOf(doc, QString("line %1").arg(perPage + 1)), 2);
    // The paragraph that overflowed is written at the top of page 2 and leaves the position one
    // line below it, back at the left margin.
    EXPECT_DOUBLE_EQ(doc.currentY(), doc.marginTop() + line);
    EXPECT_DOUBLE_EQ(doc.currentX(), doc.marginLeft());

    doc.paragraph(QString("before") + QChar(12) + "after"); // a form feed starts a page
    EXPECT_EQ(pageOf(doc, "after"), 3);
    doc.newPage();
    doc.endDoc();
    // One page each from startDoc, the overflowing paragraph, the form feed and newPage; the end
    // event sees the final count.
    EXPECT_EQ(seen.count("pageStarted"), 4);
    EXPECT_EQ(seen.last(), "documentEnded:4");
}

TEST(PrintDocumentPages, paragraphsWrapAndAlignBetweenTheMargins)
{
    PrintDocument doc;
    doc.startDoc();
    const double right = doc.pageWidth() - doc.marginRight();
    // As the checks below show, 2 sets text against the right margin and 1 centres it; 0 is used
    // for the wrapped paragraph.
    doc.setTextAlign(2);
    doc.paragraph("right");
    doc.setTextAlign(1);
    doc.paragraph("centre");
    doc.setTextAlign(0);
    const QString words = QString("word ").repeated(200).trimmed();
    const double y = doc.currentY();
    doc.paragraph(words);
    const PrintPage &page = doc.pages()[0];
    EXPECT_NEAR(find(page, "right")->at.x() + doc.textWidth("right"), right, 0.5);
    // Centring is between the two margins, which differs from the middle of the paper when the
    // margins are unequal.
    EXPECT_NEAR(find(page, "centre")->at.x() + doc.textWidth("centre") / 2, (doc.marginLeft() + right) / 2, 0.5);
    int lines = 0;
    for (const Placed &p : textsOf(page)) {
        if (!p.text.startsWith("word"))
            continue;
        ++lines;
        EXPECT_GE(p.at.x(), doc.marginLeft() - 0.01);
        EXPECT_LE(p.at.x() + doc.textWidth(p.text), right + 0.01);
    }
    EXPECT_GT(lines, 3);
    EXPECT_DOUBLE_EQ(doc.currentY(), y + lines * doc.lineHeight());
    // The measured height must use the same line breaks as the drawing; otherwise space reserved
    // from it would not match what paragraph takes up.
    EXPECT_DOUBLE_EQ(doc.paragraphHeight(words), lines * doc.lineHeight());
}

TEST(PrintDocumentPages, headerAndFooterPartsStandInTheirThirds)
{
    PrintDocument doc;
    doc.setHeader({"", "Menuiserie Dupont", "Document archivage"});
    doc.setFooter({"01/02/2024 10:00:00", " ", "Document archivage\r\n   (v1.2.3)"});
    doc.setHeaderFontSize(12);
    // Runs within startDoc, after the header and before the footer, so the header keeps 12 points
    // and the footer gets 9.
    doc.events.beforeFooter = [&] { doc.setHeaderFontSize(9); };
    doc.setPageBorder(3);
    doc.startDoc();
    const PrintPage &page = doc.pages()[0];
    const double right = doc.pageWidth() - doc.marginRight();
    // The document name stands in both header and footer. find returns the first one drawn, which
    // is the header's.
    const auto company = find(page, "Menuiserie Dupont"), name = find(page, "Document archivage");
    ASSERT_TRUE(company && name);
    EXPECT_LT(company->at.y(), doc.marginTop());
    EXPECT_TRUE(company->font.bold);
    EXPECT_DOUBLE_EQ(company->font.size, 12);
    FontSpec headerFont = name->font;
    // Measured in the font stored with the text, because the header has its own size and weight
    // and the document's current font would give another width.
    EXPECT_NEAR(name->at.x() + fontMetrics(headerFont).horizontalAdvance("Document archivage"), right, 0.5);
    // The footer's third part is split at its line break into two texts, and the second keeps its
    // leading spaces.
    const auto date = find(page, "01/02/2024 10:00:00"), version = find(page, "   (v1.2.3)");
    ASSERT_TRUE(date && version);
    EXPECT_DOUBLE_EQ(date->at.x(), doc.marginLeft());
    EXPECT_GT(date->at.y(), doc.pageHeight() - doc.marginBottom());
    EXPECT_DOUBLE_EQ(date->font.size, 9); // the footer takes the size set before it
    EXPECT_GT(version->at.y(), date->at.y());
    EXPECT_EQ(countOps<LineOp>(page), 2); // page border 3: rules over and under the body
}

// Widths are remembered per font: the same text set right in fonts of other
// sizes and weights still ends at the margin in each.
TEST(PrintDocumentPages, sameTextInOtherFontsIsMeasuredInEach)
{
    PrintDocument doc;
    doc.startDoc();
    const double right = doc.pageWidth() - doc.marginRight();
    doc.setTextAlign(2);
    // The first font comes back at the end: a width remembered by text alone, or by size without
    // weight, would put at least one of the four off the margin.
    const QList<std::pair<double, bool>> fonts{{8, false}, {20, false}, {8, true}, {8, false}};
    for (const auto &[size, bold] : fonts) {
        doc.setFontSize(size);
        doc.setFontBold(bold);
        doc.paragraph("1 234,50");
    }
    int seen = 0;
    for (const Placed &p : textsOf(doc.pages()[0])) {
        if (p.text != "1 234,50")
            continue;
        EXPECT_NEAR(p.at.x() + fontMetrics(p.font).horizontalAdvance(p.text), right, 0.5)
            << p.font.size << (p.font.bold ? " bold" : "");
        ++seen;
    }
    // Without this count the loop would also pass if no text had been found.
    EXPECT_EQ(seen, fonts.size());
}

TEST(PrintDocumentPages, textBoxesAndOverlays)
{
    PrintDocument doc;
    doc.startDoc();
    const QString long_ = QString("remark ").repeated(60);
    // The box starts at x 2000 and y 3000 and is 4000 wide, so its lines must end by 6000. Passed
    // a height of 0, it grows with its text and returns the height it took.
    const double h = doc.textBox(long_, 2000, 3000, 4000, 0, true, true);
    EXPECT_GT(h, 3 * doc.lineHeight());
    EXPECT_DOUBLE_EQ(doc.currentY(), 3000 + h);
    EXPECT_EQ(countOps<RectOp>(doc.pages()[0]), 1);
    for (const Placed &p : textsOf(doc.pages()[0])) {
        if (p.text.startsWith("remark")) {
            EXPECT_LE(p.at.x() + doc.textWidth(p.text), 6000.01);
        }
    }
    doc.newPage();
    // Set before endDoc, which raises it once the page count is final, so each page can be
    // numbered with the total.
    doc.events.documentEnded = [&] {
        for (int p = 1; p <= doc.pageCount(); ++p) {
            doc.startOverlay(p);
            // With the bottom margin at -1 there is no body limit; otherwise a paragraph 500 twips
            // above the paper's edge could start a page of its own while the pages are being
            // numbered.
            doc.setMarginBottom(-1);
            doc.setCurrentY(doc.pageHeight() - 500);
            doc.paragraph(QString("Page %1 of %2").arg(p).arg(doc.pageCount()));
            doc.endOverlay();
        }
    };
    doc.endDoc();
    EXPECT_EQ(doc.pageCount(), 2); // writing below the body of an overlay starts no page
    EXPECT_TRUE(find(doc.pages()[0], "Page 1 of 2"));
    EXPECT_TRUE(find(doc.pages()[1], "Page 2 of 2"));
    doc.paragraph("after the end"); // an ended document takes no more text
    EXPECT_EQ(pageOf(doc, "after the end"), 0);
}

TEST(PrintDocumentPages, observerSeesEachEndedDocumentWithWhatItsEndEventWrote)
{
    struct Observer : DocumentObserver {
        QStringList seen;
        void documentEnded(const PrintDocument &doc) override
        {
            // Looks for what the end handler wrote, so the entry reads "2 numbered" only if the
            // observer is called after that handler.
            seen << QString::number(doc.pageCount()) + (find(doc.pages()[0], "numbered") ? " numbered" : "");
        }
    } observer;
    PrintDocument doc;
    doc.events.documentEnded = [&] {
        doc.startOverlay(1);
        doc.paragraph("numbered");
        doc.endOverlay();
    };
    // The call returns the observer it replaces, here none. The observer is a local object, so it
    // must be taken off again before the test returns.
    EXPECT_EQ(setDocumentObserver(&observer), nullptr);
    doc.startDoc();
    doc.newPage();
    doc.endDoc();
    doc.endDoc(); // already ended: not reported again
    doc.startDoc();
    doc.killDoc(); // abandoned: not reported
    EXPECT_EQ(setDocumentObserver(nullptr), &observer);
    doc.startDoc();
    doc.endDoc();
    // Four documents or repeated ends lead to one entry: the first endDoc. The second endDoc, the
    // killed document and the one ended after the observer was removed add nothing.
    EXPECT_EQ(observer.seen, QStringList{"2 numbered"});
}

TEST(PrintDocumentTables, formatTextGivesColumnsWidthsAndCodes)
{
    // Columns are separated by | and closed by ;. The marks before the number set the alignment,
    // as in < left, > right and ^ centre, while ! and ~ turn on the two flags at the end.
    const QList<TableColumn> columns = parseTableFormat("<3000|>1500|^!~800;");
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0], (TableColumn{3000, AlignLeft, AlignTop, false, false}));
    EXPECT_EQ(columns[1], (TableColumn{1500, AlignRight, AlignTop, false, false}));
    EXPECT_EQ(columns[2], (TableColumn{800, AlignCentre, AlignTop, true, true}));
    // = justifies and + centres vertically. A column without digits is kept with width 0, so later
    // columns keep their places.
    EXPECT_EQ(parseTableFormat("=+200|_x;")[0], (TableColumn{200, AlignJustify, AlignMiddle, false, false}));
    EXPECT_EQ(parseTableFormat("=+200|_x;")[1].width, 0);
    EXPECT_TRUE(parseTableFormat("").isEmpty());
}

TEST(PrintDocumentTables, cellsAreTextsWithoutSeparators)
{
    PrintDocument doc;
    doc.startDoc();
    // The cells hold the same characters that separate columns in the format. They are passed as
    // lists, so those characters must reach the page unchanged.
    doc.addTable("<3000|<3000;", {"A|B", "C;D"}, {"x|y;z", "w"}, ColorWhite, ColorWhite, false);
    const PrintPage &page = doc.pages()[0];
    EXPECT_TRUE(find(page, "A|B"));
    EXPECT_TRUE(find(page, "C;D"));
    EXPECT_TRUE(find(page, "x|y;z"));
    EXPECT_TRUE(find(page, "w"));
}

TEST(PrintDocumentTables, longTableBreaksAcrossPagesRepeatingItsHeader)
{
    PrintDocument doc;
    QList<QPair<int, int>> cells;
    // Raised for cells as they are laid out, with row 0 for the header and columns counted from 1.
    // What the handler does to the font applies to that cell: the header turns bold while row 1
    // stays plain.
    doc.events.beforeTableCell = [&](int row, int column, bool &done) {
        cells << qMakePair(row, column);
        if (row == 0) {
            doc.setFontBold(true);
        }
        done = true;
    };
    doc.startDoc();
    doc.startTable();
    const QString format = "<3000|>2000;";
    doc.addTable(format, {"Reference", "Qte"}, {"R1", "1"}, ColorWhite, ColorWhite, false);
    for (int i = 2; i <= 80; ++i)
        doc.addTable(format, {"Reference", "Qte"}, {QString("R%1").arg(i), QString::number(i)}, ColorWhite, ColorWhite,
                     true);
    // The header is not counted as a row.
    EXPECT_EQ(doc.tableRows(), 80);
    EXPECT_EQ(doc.pageCount(), 1); // nothing laid out before the table ends
    doc.endTable();
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(cells.first(), qMakePair(0, 1));
    EXPECT_TRUE(cells.contains(qMakePair(80, 2)));
    int previousPage = 1;
    double previousY = 0;
    for (int i = 1; i <= 80; ++i) {
        const int p = pageOf(doc, QString("R%1").arg(i));
        // pageOf returns 0 for a row that is missing, and the page before is at least 1, so this
        // check catches lost rows as well as rows on an earlier page.
        ASSERT_GE(p, previousPage) << i;
        const double y = find(doc.pages()[p - 1], QString("R%1").arg(i))->at.y();
        // Heights are compared only within a page, since a row at the top of a new page stands
        // higher than the one before it.
        if (p == previousPage) {
            EXPECT_GT(y, previousY) << "rows in order";
        }
        EXPECT_LE(y + doc.lineHeight(), doc.pageHeight() - doc.marginBottom()) << i;
        previousPage = p;
        previousY = y;
    }
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto header = find(doc.pages()[p], "Reference");
        ASSERT_TRUE(header) << "header on page " << p + 1;
        EXPECT_TRUE(header->font.bold);
        EXPECT_LT(header->at.y(), textsOf(doc.pages()[p]).last().at.y());
    }
    EXPECT_FALSE(find(doc.pages()[0], "R1")->font.bold);
    const auto qty = find(doc.pages()[0], "1");
    // The columns are 3000 and 2000 wide, so the second ends 5000 from the left margin.
    // Right-aligned text stops half of the cell allowance before that edge.
    EXPECT_NEAR(qty->at.x() + doc.textWidth("1"), doc.marginLeft() + 5000 - doc.tableCellAllowance() / 2, 0.5);
}

TEST(PrintDocumentTables, explicitCellBoldWinsOverTheCellEventAndShadesStayOnTheirRow)
{
    PrintDocument doc;
    // Clears bold for the cells it is raised for, so the bold cell below can only come from the
    // setting made for that cell.
    doc.events.beforeTableCell = [&](int, int, bool &) { doc.setFontBold(false); };
    doc.startDoc();
    doc.startTable();
    doc.addTable("<2000|<2000;", {}, {"plain", "bold"}, ColorWhite, 0xC0C0C0, true);
    // tableRows() is the number of the row just added, here 1, because rows count from 1.
    doc.setTableCellBold(doc.tableRows(), 2, true);
    doc.addTable("<2000|<2000;", {}, {"next", "row"}, ColorWhite, ColorWhite, true);
    doc.endTable();
    const PrintPage &page = doc.pages()[0];
    EXPECT_FALSE(find(page, "plain")->font.bold);
    EXPECT_TRUE(find(page, "bold")->font.bold);
    EXPECT_FALSE(find(page, "row")->font.bold);
    QList<QRectF> shaded;
    // White rows add no fill operation, so the fills found belong to the grey row.
    for (const DrawOp &op : page.ops)
        if (const auto *f = std::get_if<FillOp>(&op))
            shaded << f->rect;
    ASSERT_EQ(shaded.size(), 2); // the two cells of the first row only
    EXPECT_LT(shaded[0].top(), find(page, "plain")->at.y());
    // A fill that ran into the next row would end below the top of that row's text.
    EXPECT_LT(shaded[0].bottom(), find(page, "next")->at.y());
    EXPECT_FALSE(find(page, "plain")->at.y() == find(page, "next")->at.y());
}

TEST(PrintDocumentTables, rowsOutsideABlockUseTheStateOfTheirTimeAndPlacement)
{
    PrintDocument doc;
    doc.startDoc();
    doc.setFontSize(10);
    doc.setTextAlign(2); // tables placed against the right margin
    doc.addTable("<1000|<1000;", {}, {"small", "x"}, ColorWhite, ColorWhite, true);
    // Rows added outside startTable and endTable wait as well, and can still be changed until
    // something lays them out.
    doc.setTableCellBold(1, 1, true); // still possible: the row is not laid out yet
    doc.setFontSize(20);              // lays the row out first, at 10 points
    doc.setTextAlign(1);
    doc.addTable("<3000|<1000;", {}, {"centred", "y"}, ColorWhite, ColorWhite, true);
    const double y = doc.currentY(); // reading the position lays the row out
    const PrintPage &page = doc.pages()[0];
    const auto small = find(page, "small"), centred = find(page, "centred");
    ASSERT_TRUE(small && centred);
    // The row keeps the size that was set when it was added, although 20 points was set before the
    // page was read.
    EXPECT_DOUBLE_EQ(small->font.size, 10);
    EXPECT_TRUE(small->font.bold);
    EXPECT_DOUBLE_EQ(centred->font.size, 20);
    const double right = doc.pageWidth() - doc.marginRight();
    // Two columns of 1000 make a table 2000 wide, so it begins 2000 before the right margin, and
    // the text half an allowance further in.
    EXPECT_NEAR(small->at.x(), right - 2000 + doc.tableCellAllowance() / 2, 0.01);
    // A centred table is placed in the middle of the whole page width, unlike a centred paragraph,
    // which is placed between the margins.
    EXPECT_NEAR(centred->at.x(), (doc.pageWidth() - 4000) / 2 + doc.tableCellAllowance() / 2, 0.01);
    EXPECT_GT(y, centred->at.y());
}

TEST(PrintDocumentTables, rowAddedByAPageHandlerIsDrawnBeforeThePageGoesOn)
{
    // A title strip written by the page-started handler while a long table
    // breaks: it stands at the top of each page, above the continued rows.
    PrintDocument doc;
    doc.events.pageStarted = [&] {
        // The handler runs in the middle of laying out the long table, so the font is put back at
        // the end; otherwise its bold type would carry over into the rows that follow.
        const FontSpec saved = doc.font();
        doc.setFontSize(10);
        doc.setFontBold(true);
        doc.addTable("^+4000|^+4000;", {}, {"Projet X", QString("strip %1").arg(doc.pageCount())}, ColorWhite,
                     ColorWhite, true);
        // Reading currentY lays the strip's row out, so the gap is added below the strip and not
        // below the old position.
        doc.setCurrentY(doc.currentY() + 56.7);
        doc.setFont(saved);
    };
    doc.startDoc();
    doc.startTable();
    doc.addTable("<3000;", {"Head"}, {"row 1"}, ColorWhite, ColorWhite, false);
    // Enough rows to run past one page, so the handler is also raised while endTable is laying
    // rows out and not just by startDoc.
    for (int i = 2; i <= 90; ++i)
        doc.addTable("<3000;", {"Head"}, {QString("row %1").arg(i)}, ColorWhite, ColorWhite, true);
    doc.endTable();
    ASSERT_GE(doc.pageCount(), 2);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const PrintPage &page = doc.pages()[p - 1];
        const auto strip = find(page, QString("strip %1").arg(p));
        ASSERT_TRUE(strip) << p;
        EXPECT_TRUE(strip->font.bold);
        for (const Placed &t : textsOf(page)) {
            if (t.text.startsWith("row") || t.text == "Head") {
                // More than a line apart means that neither the repeated header nor a continued
                // row was drawn over the strip.
                EXPECT_GT(t.at.y(), strip->at.y() + doc.lineHeight()) << t.text.toStdString();
            }
        }
        EXPECT_FALSE(find(page, "Head")->font.bold);
    }
}

TEST(PrintDocumentTables, rowTallerThanAPageSplitsBetweenItsLinesRepeatingTheHeader)
{
    // A remark of 120 lines in one cell was drawn in one piece past the body's
    // bottom, over the footer and off the page.
    PrintDocument doc;
    doc.startDoc();
    // Puts something on the page first, to show that a row too tall for any page starts right here
    // instead of moving to an empty page.
    doc.paragraph("Avant");
    QStringList remark;
    for (int i = 1; i <= 120; ++i)
        remark << QString("Ligne %1").arg(i);
    doc.startTable();
    doc.addTable("<4000|^+2000;", {"Remarque", "Qte"}, {remark.join('\n'), "7"}, ColorWhite, ColorWhite, false);
    doc.addTable("<4000|^+2000;", {"Remarque", "Qte"}, {"Suite", "8"}, ColorWhite, ColorWhite, true);
    doc.endTable();
    ASSERT_GE(doc.pageCount(), 3);
    const double bottom = doc.pageHeight() - doc.marginBottom();
    // Runs on across the pages, so a line drawn twice, left out or out of order breaks the
    // sequence. After 120 lines it stands at 121.
    int expected = 1;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const PrintPage &page = doc.pages()[p];
        const auto header = find(page, "Remarque");
        ASSERT_TRUE(header) << "header on page " << p + 1;
        for (const Placed &t : textsOf(page)) {
            EXPECT_LE(t.at.y() + doc.lineHeight(), bottom + 0.5) << t.text.toStdString();
            if (t.text.startsWith("Ligne")) {
                EXPECT_EQ(t.text, QString("Ligne %1").arg(expected++)) << "each line once, in order";
                EXPECT_GT(t.at.y(), header->at.y());
            }
        }
        for (const DrawOp &op : page.ops)
            if (const auto *r = std::get_if<RectOp>(&op)) {
                EXPECT_LE(r->rect.bottom(), bottom + 0.5) << "cell frames stay in the body";
            }
    }
    EXPECT_EQ(expected, 121);
    EXPECT_EQ(pageOf(doc, "Ligne 1"), 1) << "the row starts below what the page already holds";
    // The short cell beside the long one is drawn with the row's first part.
    EXPECT_EQ(pageOf(doc, "7"), 1);
    EXPECT_GE(pageOf(doc, "Suite"), pageOf(doc, "Ligne 120"));
}

TEST(PrintDocumentTables, lineTallerThanThePageBodyIsClippedAtItsBottom)
{
    PrintDocument doc;
    // With margins of 500, the body runs from 500 to 3500. At 200 points the em is 4000 twips and
    // a line about 4600, more than the 3000 there are.
    doc.setPageSize(6000, 4000);
    doc.setMarginTop(500);
    doc.setMarginBottom(500);
    doc.startDoc();
    doc.setFontSize(200); // one line is higher than the 3000-twip body
    doc.addTable("<5000;", {}, {"A\nB"}, ColorWhite, ColorWhite, false);
    // Changing the size lays the waiting row out first, at 200 points, so this does not shrink it.
    doc.setFontSize(10);
    doc.addTable("<5000;", {}, {"Apres"}, ColorWhite, ColorWhite, true);
    doc.endDoc();
    const double bottom = doc.pageHeight() - doc.marginBottom();
    for (const char *text : {"A", "B"}) {
        const int p = pageOf(doc, text);
        ASSERT_GT(p, 0) << text;
        for (const DrawOp &op : doc.pages()[p - 1].ops)
            if (const auto *t = std::get_if<TextOp>(&op); t && t->text == text) {
                // A text that is not clipped carries an empty rectangle, so this shows that a clip
                // was set before its bottom edge is compared.
                ASSERT_FALSE(t->clip.isEmpty()) << text;
                EXPECT_LE(t->clip.bottom(), bottom + 0.5);
            }
    }
    // Neither line fits a page, so each of the two gets a page of its own, and the small row goes
    // on the page after them.
    EXPECT_EQ(pageOf(doc, "B"), pageOf(doc, "A") + 1);
    EXPECT_EQ(pageOf(doc, "Apres"), pageOf(doc, "B") + 1);
}

// A no-wrap cell used to run over its neighbours on one line, and a number
// wider than its column was cut inside its digits ("100000000" over "0").
TEST(PrintDocumentTables, cellsStayInTheirColumnAndNumbersStayWhole)
{
    struct Case {
        QString format;
        QStringList cells;
        QString number; // drawn as one text, or empty
    };
    const Case cases[] = {
        {"<1500|>~700|>~700;", {"Reference", "Angle long au-dela", "45"}, ""},
        {"<1500|>700|>700;", {"Qte", "100000000", "2"}, "100000000"},
        {"<1500|>~700|<700;", {"Total", "-1,234,567.89", "x"}, "-1,234,567.89"},
        {"<1500|>~700|>~700;", {"Long", "12 345 678 901", "1"}, ""},
    };
    for (const Case &c : cases) {
        PrintDocument doc;
        doc.startDoc();
        doc.setFontSize(8);
        doc.addTable(c.format, {}, c.cells, ColorWhite, ColorWhite, false);
        const QList<TableColumn> columns = parseTableFormat(c.format);
        const PrintPage &page = doc.pages()[0];
        double left = doc.marginLeft();
        QString drawn;
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const double right = left + columns[k].width;
            for (const DrawOp &op : page.ops) {
                const auto *t = std::get_if<TextOp>(&op);
                // A text is assigned to the column in which it starts, with half a twip of
                // tolerance on the left. Its end is then checked against the same column's right
                // edge.
                if (!t || t->origin.x() < left - 0.5 || t->origin.x() >= right)
                    continue;
                drawn += t->text;
                EXPECT_LE(t->origin.x() + textAdvance(t->font, t->text), right + 0.5)
                    << c.format.toStdString() << " " << t->text.toStdString();
            }
            left = right;
        }
        // Nothing is cut away: every character of every cell is drawn.
        EXPECT_EQ(QString(drawn).remove(' '), c.cells.join(QString()).remove(' ')) << c.format.toStdString();
        if (!c.number.isEmpty()) {
            EXPECT_TRUE(find(page, c.number)) << c.number.toStdString();
        }
    }
}

TEST(PrintDocumentText, wrappingNeverBreaksInsideANumberThatFitsALine)
{
    const FontSpec font;
    // The line is 200 twips wider than the number, so the number fits on a line of its own
    // whatever stands next to it.
    const double digits = textAdvance(font, "1,234,567.89");
    for (const QString &text : {QString("Total:1,234,567.89"), QString("abc-1,234,567.89x")}) {
        const QStringList lines = wrapText(text, font, digits + 200);
        // Joined without separators, the lines must give the text back, so a break adds and loses
        // nothing.
        EXPECT_EQ(lines.join(QString()), text);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
            return l.contains("1,234,567.89");
        })) << lines.join('/').toStdString();
    }
    // A space ends a number here: "12 345,5" counts as 12 and 345,5, and the wider of the two is
    // returned. A text without digits gives 0.
    EXPECT_EQ(widestNumber("a 12 345,5 b", font), textAdvance(font, "345,5"));
    EXPECT_EQ(widestNumber("a b", font), 0);
}

// Lines are not measured whole for every word any more: they must still break
// exactly where measuring each candidate line whole breaks them, kerned
// pairs at the junctions ("AV", "Ty", "W.") and widths right at the limit
// included.
TEST(PrintDocumentText, wrappedLinesBreakWhereWholeLinesWouldBreak)
{
    // The plain reference method: it adds a word and measures the whole line again, so kerning
    // across each junction is included. Adding up separate word widths can differ from it by a
    // small amount.
    const auto whole = [](const QString &paragraph, const FontSpec &font, double width) {
        QStringList lines;
        QString current;
        for (const QString &word : paragraph.split(' ')) {
            // A line's first word is taken however wide it is, so this reference does not cut
            // words. That is why widths below the widest word are skipped further down.
            const QString candidate = current.isEmpty() ? word : current + ' ' + word;
            if (current.isEmpty() || textAdvance(font, candidate) <= width)
                current = candidate;
            else
                lines << std::exchange(current, word);
        }
        return lines << current;
    };
    const QStringList words = {"AV", "Ty", "W.", "Yo", "fi", "ff", "AVATAR", "Tyyy", "LT", "1,5", "r.", "P,", "A",
                               "V", "y", "T.", "\"Y\"", "wa", "WAVE", "to", "of"};
    FontSpec bold;
    bold.bold = true;
    bold.size = 14;
    for (const FontSpec &font : {FontSpec(), bold}) {
        // A fixed seed gives the same paragraphs on each run, so a failure can be repeated.
        quint32 seed = 12345;
        for (int round = 0; round < 200; ++round) {
            QStringList picked;
            for (int i = 0; i < 40; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // The lowest bits of such a generator repeat after a few steps, so they are
                // shifted out; what is left fits an int without turning negative.
                picked << words[int(seed >> 8) % words.size()];
            }
            const QString paragraph = picked.join(' ');
            // Widths right at the end of some prefix, and between.
            seed = seed * 1664525u + 1013904223u;
            // Between 3 and 14 words, so the limit falls exactly at the end of a line made of that
            // many words.
            const int cut = 3 + int(seed >> 8) % 12;
            const double exact = textAdvance(font, QStringList(picked.mid(0, cut)).join(' '));
            double widestWord = 0;
            for (const QString &w : picked)
                widestWord = std::max(widestWord, textAdvance(font, w));
            // At the exact width the last of those words still fits; 0.01 less must push it to the
            // next line. The two factors give ordinary narrower and wider lines.
            for (const double width : {exact, exact - 0.01, exact + 0.01, exact * 0.7, exact * 1.9}) {
                if (width < widestWord)
                    continue; // a word cut in pieces is another matter
                ASSERT_EQ(wrapText(paragraph, font, width), whole(paragraph, font, width))
                    << paragraph.toStdString() << " at " << width;
            }
        }
    }
}

// A remark box as high as its text used to be drawn whole from where it
// began, running past the page body and off the paper.
TEST(PrintDocumentPages, flowingTextBoxGoesOnOverPagesWithinTheBody)
{
    PrintDocument doc;
    doc.startDoc();
    // Leaves 2000 twips of body below the starting point, so the box must continue on another
    // page.
    doc.setCurrentY(doc.pageHeight() - doc.marginBottom() - 2000);
    QStringList words;
    // Numbered words make a lost, doubled or misplaced one show up in the comparison at the end.
    for (int i = 1; i <= 1000; ++i)
        words << QString("w%1").arg(i);
    const double h = doc.flowingTextBox(words.join(' '), 2000, 4000, true);
    EXPECT_GT(h, 2000);
    ASSERT_GE(doc.pageCount(), 2);
    const double bottom = doc.pageHeight() - doc.marginBottom();
    QStringList drawn;
    for (const PrintPage &page : doc.pages()) {
        EXPECT_EQ(countOps<RectOp>(page), 1) << "each page's part framed on its own";
        for (const DrawOp &op : page.ops) {
            if (const auto *r = std::get_if<RectOp>(&op)) {
                EXPECT_LE(r->rect.bottom(), bottom + 0.5);
            }
            if (const auto *t = std::get_if<TextOp>(&op)) {
                EXPECT_LE(t->origin.y() + fontMetrics(t->font).height(), bottom + 0.5) << t->text.toStdString();
                // A line is split back into words, so the result does not depend on where the
                // lines were broken.
                drawn << t->text.split(' ', Qt::SkipEmptyParts);
            }
        }
    }
    // The words from all pages, in order, must equal the input: the page break drops no line and
    // repeats none.
    EXPECT_EQ(drawn, words);
    EXPECT_LE(doc.currentY(), bottom);
}

int main(int argc, char **argv)
{
    // Qt needs a QGuiApplication before fonts can be measured, so it is created first and outlives
    // the tests.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
