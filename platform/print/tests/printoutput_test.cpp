// Output of composed documents: PDF files checked with the poppler tools,
// printing through replaced printers, the preview widget following the
// document, and the drawing surface saved as a picture.
#include "platform/os/tests/FileSizeLimit.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/print/DrawingSurface.h"
#include "platform/print/PrintOutput.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrintProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Waits up to 30 seconds for the tool and returns its standard output read as UTF-8. The exit code
// and the error stream are not looked at: a tool that cannot start or runs too long fails the
// expectation here but the test goes on, with whatever text was read.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Makes one numbered paragraph a page, so that a test can tell from the extracted text which pages
// came out. The accent in each paragraph also puts the encoding to the test.
void compose(PrintDocument &doc, int pages)
{
    doc.startDoc();
    for (int p = 1; p <= pages; ++p) {
        // The first page needs no call: three pages take two calls of newPage, and one more would
        // shift every number.
        if (p > 1)
            doc.newPage();
        doc.paragraph(QString("Contenu de la page %1 é").arg(p));
    }
    doc.endDoc();
}

} // namespace

TEST(PdfOutput, writesPagesTextAndProperties)
{
    QTemporaryDir dir;
    PrintDocument doc;
    doc.setOrientation(2);
    compose(doc, 3);
    const QString path = dir.filePath("dossier.pdf");
    QString error;
    // An assertion, since all the checks below read the file. The five texts come back, in order,
    // as the title, the author, the subject line looked for in the metadata, the keywords and the
    // creator.
    ASSERT_TRUE(writePdf(
        doc, path, {"Document archivage", "Menuiserie Dupont", "Lot 1Projet A", "Projet A; Client B", "KAV"}, &error))
        << error.toStdString();
    const QString text = run("pdftotext", {"-layout", path, "-"});
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(text.contains(QString("Contenu de la page %1 é").arg(p))) << text.toStdString();
    const QString info = run("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Document archivage"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Creator: +KAV"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +3")));
    // A4 is 297 by 210 mm, or 841.89 by 595.28 points. The long side first shows that orientation
    // 2 gives landscape, and 84[12] accepts the value cut or rounded.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +84[12].* x 595.*")))
        << info.toStdString(); // A4 landscape
    // The -meta option prints the XMP packet, so these texts are looked for inside their XML
    // elements and not after a label as above.
    const QString meta = run("pdfinfo", {"-meta", path});
    EXPECT_TRUE(meta.contains("<rdf:li>Menuiserie Dupont</rdf:li>")) << meta.toStdString();
    EXPECT_TRUE(meta.contains(">Lot 1Projet A<"));
    EXPECT_TRUE(meta.contains("<pdf:Keywords>Projet A; Client B</pdf:Keywords>"));
}

TEST(PdfOutput, tallTableRowKeepsEveryLineAndTheFooterOfEveryPage)
{
    // 89 short lines in one cell printed 29 of them and covered the footer.
    QTemporaryDir dir;
    PrintDocument doc;
    doc.setFooter({"", "", "Pied de page"});
    doc.startDoc();
    QStringList remark;
    // All 120 lines go into a single cell, which makes one table row taller than a page: the row
    // itself has to be split, not just moved to the next page.
    for (int i = 1; i <= 120; ++i)
        remark << QString("Remarque %1").arg(i);
    doc.addTable("<6000;", {"Remarques"}, {remark.join('\n')}, ColorWhite, ColorWhite, false);
    doc.endDoc();
    const QString path = dir.filePath("remarque.pdf");
    QString error;
    ASSERT_TRUE(writePdf(doc, path, {}, &error)) << error.toStdString();
    const QStringList lines = run("pdftotext", {"-layout", path, "-"}).split('\n');
    // The anchors keep number 1 from matching 10 to 19 and 100 to 120, which would give 32 lines
    // in place of one. \s also takes the form feed that pdftotext puts before the first line of a
    // page. A count of exactly one catches a lost line as well as one repeated after the page
    // break.
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(lines.filter(QRegularExpression(QString("^\\s*Remarque %1\\s*$").arg(i))).size(), 1) << i;
    // With a single page the footer loop below would say nothing about a split row.
    ASSERT_GE(doc.pageCount(), 2);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        // The same number for -f and -l extracts one page alone. Trimming drops the line ends and
        // the form feed after it, so the footer must be the last text of the page.
        const QString page =
            run("pdftotext", {"-layout", "-f", QString::number(p), "-l", QString::number(p), path, "-"});
        EXPECT_TRUE(page.trimmed().endsWith("Pied de page")) << p << page.toStdString();
    }
}

// Chinese text printed as empty boxes: the document font has no CJK glyphs
// and no installed font that has them was reached by the fallback.
TEST(PdfOutput, chineseTextIsDrawnWithRealGlyphsAndStaysInTheTextLayer)
{
    const QString chinois = QString::fromUtf8("铝合金推拉窗");
    // Shaping the text directly shows which glyphs are chosen. The extracted text checked further
    // down cannot show this, as it can be right while the page shows boxes.
    QTextLayout layout(QString("Fenetre ") + chinois, qFont(FontSpec{}));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool vu = false;
    // A glyph run has a single font, so text reached by fallback comes in runs of its own. Index 0
    // is the glyph a font shows for a missing character.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
        // Guards against passing on the Latin runs alone: at least one font used must really have
        // the first Chinese character.
        if (run.rawFont().supportsCharacter(chinois.front()))
            vu = true;
    }
    EXPECT_TRUE(vu) << "no font with CJK glyphs reached by the fallback";

    QTemporaryDir dir;
    PrintDocument doc;
    doc.startDoc();
    doc.paragraph(QString("Fenetre ") + chinois);
    doc.endDoc();
    const QString path = dir.filePath("chinois.pdf");
    QString error;
    ASSERT_TRUE(writePdf(doc, path, {}, &error)) << error.toStdString();
    const QString text = run("pdftotext", {path, "-"});
    EXPECT_TRUE(text.contains(chinois)) << text.toStdString();
}

TEST(PdfOutput, aFileThatCannotBeWrittenIsAnErrorAndLeavesNothing)
{
    QTemporaryDir dir;
    PrintDocument doc;
    compose(doc, 1);
    QString error;
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_FALSE(writePdf(doc, dir.filePath("missing/folder/x.pdf"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // A document that was never started has nothing to write: it is refused and no empty file is
    // left under the name.
    PrintDocument empty;
    EXPECT_FALSE(writePdf(empty, dir.filePath("empty.pdf"), {}, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.pdf")));

    // On a full disk (a file-size limit here) the writer's short writes once
    // went unseen and a truncated PDF took the name.
    error.clear();
    {
        // The inner block bounds the life of the limit, so the checks after it run once this
        // object is gone.
        const FileSizeLimit limit(2048);
        EXPECT_FALSE(writePdf(doc, dir.filePath("full.pdf"), {}, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    // Covers the three failed attempts together. Hidden entries are listed too, so a temporary
    // file left beside the target would also be found.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Printing, goesToTheSelectedDeviceWithItsCopiesAndRange)
{
    QList<PrintRequest> jobs;
    // The first function stands for the list of printers and the second receives each job, so
    // nothing reaches a real printer. The second holds a reference to the local list of jobs and
    // must not stay installed after this test.
    setPrinterHooks({[] {
                         return QStringList{"Atelier", "Bureau"};
                     },
                     [&](const PrintDocument &, const PrintRequest &r) {
                         jobs << r;
                         return true;
                     },
                     {},
                     {}});
    PrintDocument doc;
    doc.setDocName("Document archivage");
    EXPECT_EQ(doc.devices(), QStringList({"Atelier", "Bureau"}));
    // The name is matched without regard to case, and device() then gives the spelling of the
    // list. The unknown name on the next line is refused and leaves the selection as it was.
    EXPECT_TRUE(doc.setDevice("bureau"));
    EXPECT_FALSE(doc.setDevice("Absente"));
    EXPECT_EQ(doc.device(), "Bureau");
    // Zero copies is brought up to one, as the job received below shows.
    doc.setCopies(0);
    compose(doc, 3);
    EXPECT_TRUE(doc.print(false, 2, 2));
    // The hooks are taken out before the assertion, which would leave the function at once if it
    // failed.
    setPrinterHooks({});
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].printer, "Bureau");
    EXPECT_EQ(jobs[0].copies, 1);
    EXPECT_EQ(jobs[0].fromPage, 2);
    EXPECT_EQ(jobs[0].docName, "Document archivage");
}

TEST(Printing, renderingToAPrinterDrawsTheAskedPages)
{
    QTemporaryDir dir;
    PrintDocument doc;
    compose(doc, 3);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setFullPage(true);
    // The layout has to be set before the painter begins, or the first page would not have it.
    printer.setPageLayout(pageLayoutOf(doc.pages().first()));
    QPainter painter(&printer);
    // The range includes both ends: pages 2 and 3 are drawn and page 1 is left out.
    renderToPrinter(doc, printer, painter, 2, 3);
    // Ending the painter completes the PDF, which must be whole before pdftotext opens it.
    painter.end();
    const QString text = run("pdftotext", {dir.filePath("printed.pdf"), "-"});
    EXPECT_FALSE(text.contains("page 1"));
    EXPECT_TRUE(text.contains("page 2"));
    EXPECT_TRUE(text.contains("page 3"));
}

// Plain texts are drawn without saving and restoring the painter: a text's
// font or colour must not leak into the next text, a shape or a picture.
// The progress window was never drawn and never answered while pages were
// made: no window events ran between pages.
TEST(Printing, progressWindowSaysPageAndPrinterAndIsStoppedWhilePagesAreMade)
{
    // The two ways a user can stop the job. The lambdas capture nothing, so they convert to plain
    // function pointers.
    const struct {
        const char *name;
        void (*stop)(QProgressDialog &);
    } cases[] = {
        {"Annuler clicked", [](QProgressDialog &d) { d.findChild<QAbstractButton *>()->click(); }},
        {"Escape pressed",
         [](QProgressDialog &d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&d, &escape);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrintProgress progress(
            {"Impression en cours ...", "Annuler", "Impression de la page %d de", "sur l'imprimante %s (sur %s)"},
            "Dossier", "Atelier", "serveur", 1, 3);
        QString title, label, button;
        bool modal = false;
        // A timer of zero fires only when events are handled, which here happens inside
        // progress.page(1). If that call ran no events, the texts would stay empty and the checks
        // below would fail.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible()) {
                    // The texts are copied before the dialog is stopped, as stopping may change or
                    // hide it.
                    title = d->windowTitle();
                    label = d->labelText();
                    button = d->findChild<QAbstractButton *>()->text();
                    modal = d->isModal();
                    c.stop(*d);
                }
        });
        EXPECT_FALSE(progress.page(1)) << "stopped while its first page was made";
        EXPECT_TRUE(progress.stopped());
        EXPECT_EQ(title, "Impression en cours ...");
        // %d becomes page 1 and is followed by the document name; the two %s become the printer
        // and its server, on a second line.
        EXPECT_EQ(label, "Impression de la page 1 de Dossier\nsur l'imprimante Atelier (sur serveur)");
        EXPECT_EQ(button, "Annuler");
        EXPECT_TRUE(modal);
        EXPECT_FALSE(progress.lastPageMade());
    }
}

// Paints one list of operations twice, in a single renderOps call and in one call for each
// operation, and compares the pixels. Any font, pen, brush or clip carried from one operation to
// the next within the single call would make the two images differ.
TEST(Rendering, textsDrawnInARowPaintWhatEachDrawnAloneWould)
{
    // The last value of the turned font is an angle in tenths of a degree: 450 is 45 degrees.
    const FontSpec plain, bold{QStringLiteral("Arial"), 14, true},
        turned{QStringLiteral("Arial"), 12, false, true, false, false, 450};
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The order matters: neighbours differ in font or colour, and shapes, a clipped text, a turned
    // one and a picture stand between plain texts, so that each change of state is followed by
    // something that would show a leak.
    const QList<DrawOp> ops = {
        TextOp{QPointF(200, 200), "Rouge", plain, 0x0000FF, QRectF()},
        TextOp{QPointF(200, 600), "Rouge gras", bold, 0x0000FF, QRectF()},
        TextOp{QPointF(200, 1000), "Vert gras", bold, 0x00FF00, QRectF()},
        LineOp{QLineF(200, 1500, 5000, 1500), PenSpec{0xFF0000, 40, 1}},
        TextOp{QPointF(200, 1700), "Noir", plain, 0, QRectF()},
        TextOp{QPointF(200, 2100), "Coupé en bas", bold, 0x808080, QRectF(0, 2100, 6000, 150)},
        TextOp{QPointF(3000, 3500), "Tourné", turned, 0x00FFFF, QRectF()},
        TextOp{QPointF(200, 2500), "Après", plain, 0x00FF00, QRectF()},
        PolyOp{QPolygonF({QPointF(100, 4000), QPointF(2000, 4600), QPointF(4000, 4000)}), false, PenSpec{0, 20, 0},
               BrushSpec{}},
        TextOp{QPointF(200, 4800), "Avant l'image", bold, 0xFF00FF, QRectF()},
        PictureOp{Picture::fromImage(image), QRectF(200, 5200, 1200, 900), 0},
        RectOp{QRectF(3000, 5200, 1500, 900), PenSpec{0x00FF00, 30, 0}, BrushSpec{0xFFFF00, 0}},
        TextOp{QPointF(3100, 5300), "Dans le cadre", plain, 0x0000FF, QRectF()},
        // Shapes of one pen and brush around a text and an arc, which take
        // the pen and the brush from them.
        LineOp{QLineF(200, 6300, 5000, 6300), PenSpec{0x00FF00, 30, 0}},
        TextOp{QPointF(200, 6350), "Entre deux traits", plain, 0xFF0000, QRectF()},
        LineOp{QLineF(200, 6500, 5000, 6500), PenSpec{0x00FF00, 30, 0}},
        RectOp{QRectF(200, 6550, 400, 150), PenSpec{0x00FF00, 30, 0}, BrushSpec{0xFFFF00, 0}},
        EllipseOp{QRectF(700, 6550, 400, 150), PenSpec{0x00FF00, 30, 0}, BrushSpec{0xFFFF00, 0}, true, 0, 3},
        RectOp{QRectF(1200, 6550, 400, 150), PenSpec{0x00FF00, 30, 0}, BrushSpec{0xFFFF00, 0}},
    };
    // Both images start from the same white page. At a scale of 0.1 its 600 by 700 pixels hold
    // 6000 by 7000 units, so a line at 6800 falls at pixel row 680, below all the operations.
    const auto paint = [](const std::function<void(QPainter &)> &draw) {
        QImage page(600, 700, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.scale(0.1, 0.1);
        draw(painter);
        painter.drawLine(QLineF(0, 6800, 6000, 6800)); // with the pen the operations left
        painter.drawText(QPointF(0, 6900), "fin");     // and their font
        return page;
    };
    const QImage together = paint([&](QPainter &painter) { renderOps(painter, ops); });
    // The painter is shared by all these calls and not reset between them, so the closing line and
    // text also compare the state left behind.
    const QImage alone = paint([&](QPainter &painter) {
        for (const DrawOp &op : ops)
            renderOps(painter, {op});
    });
    EXPECT_TRUE(together == alone);
}

TEST(Preview, followsTheDocumentsPageAndZoomBothWays)
{
    PrintDocument doc;
    compose(doc, 3);
    int pageEvents = 0, zoomEvents = 0;
    // The counters are connected after the document is composed, so they count only what the
    // preview steps cause.
    doc.events.previewPageChanged = [&] { ++pageEvents; };
    doc.events.zoomChanged = [&](bool) { ++zoomEvents; };
    PrintPreview preview;
    preview.resize(600, 800);
    preview.setDocument(&doc);
    preview.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.view()->pageCount(), 3);
    // Moving the document moves the view, and the view's own change must not come back as a second
    // event: the count is exactly one.
    doc.setPreviewPage(3);
    EXPECT_EQ(preview.view()->currentPage(), 3);
    EXPECT_EQ(pageEvents, 1);
    // The user scrolls back to the top of the first page.
    auto *scroll = preview.view()->findChild<QGraphicsView *>()->verticalScrollBar();
    // Moving the scroll bar goes the other way: the view finds its new current page and the
    // document takes it, with one more event.
    scroll->setValue(scroll->minimum());
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.previewPage(), 1);
    EXPECT_EQ(pageEvents, 2);
    doc.setZoomMode(0);
    // The document counts zoom in percent and the view as a factor, so 150 is 1.5.
    doc.setZoom(150);
    EXPECT_NEAR(preview.view()->zoomFactor(), 1.5, 0.001);
    doc.setZoomMode(3); // whole page: the document's zoom becomes the view's
    EXPECT_EQ(preview.view()->zoomMode(), QPrintPreviewWidget::FitInView);
    // The fitted factor depends on the window, so the two sides are compared with each other and
    // not with a fixed number.
    EXPECT_NEAR(doc.zoom(), preview.view()->zoomFactor() * 100, 0.5);
    EXPECT_GE(zoomEvents, 2);
}

TEST(DrawingSurface, drawsInItsCoordinateSpaceAndSavesThePicture)
{
    QTemporaryDir dir;
    DrawingSurface surface;
    surface.setSize(200, 100);
    surface.setCoordinateSpace(QRectF(0, 0, 2000, 1000));
    surface.setPenWidth(40);
    surface.setPenColor(0x0000FF); // red
    // Ten units make one pixel here, so the pen of 40 is 4 pixels wide and the line covers about
    // rows 48 to 52. The pixel at row 50 is therefore red and the one at row 20 still white.
    surface.drawLine(0, 500, 2000, 500);
    surface.setFontSize(300); // units of the surface
    // The height comes back in surface units, not pixels: about 1.15 times the font size of 300,
    // with a margin for the font in use.
    EXPECT_NEAR(surface.textHeight("A"), 345, 15);
    ASSERT_TRUE(surface.savePicture(dir.filePath("drawing.png")));
    const QImage image(dir.filePath("drawing.png"));
    // The saved picture has the size in pixels, not that of the coordinate space.
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixelColor(100, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(100, 20), QColor(255, 255, 255));
    surface.clear();
    EXPECT_TRUE(surface.ops().isEmpty());
}

int main(int argc, char **argv)
{
    // Widgets and fonts need the application object before any test runs, and it must outlive them
    // all. Qt takes its own arguments first and leaves the others to GoogleTest.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
