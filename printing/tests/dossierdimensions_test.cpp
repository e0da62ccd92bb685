// The item drawings' dimensions end to end: foliopress started through
// noxparent on the demo installation with the drawing view only, and each
// item's width and height read back from the PDF (pdftotext -bbox) as the
// values of its overall dimensions: the width written along the page, the
// height upright, both inside the item's drawing box (9 cm square at the left
// margin, below the title strip).
#include "support/ParentRun.h"
#include "support/PdfWords.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points per centimetre; the demo's left margin is 1.5 cm.
constexpr double kCm = 72 / 2.54;
constexpr double kLeftMargin = 1.5 * kCm;

using pdfwords::Word;
using pdfwords::wordsOf;

} // namespace

TEST(DossierDimensions, EachItemsWidthAndHeightStandAsDimensionValuesInItsDrawingBox)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/inst/");
    ASSERT_NO_FATAL_FAILURE(parentrun::layOutDemo(root));
    const QString tmp = parentrun::temporaryFolder(root);
    ASSERT_FALSE(tmp.isEmpty());

    const QString pdf = dir.path() + QStringLiteral("/dessins.pdf");
    QProcess parent;
    parent.setProcessEnvironment(parentrun::environment());
    parent.start(parentrun::kParent, {QStringLiteral("--tmp"), tmp, QStringLiteral("--section"), QStringLiteral("Foliopress"),
                           QStringLiteral("--set"), QStringLiteral("IdDossier=1"), QStringLiteral("--set"),
                           QStringLiteral("NomPDF_Force=") + pdf, QStringLiteral("--set"),
                           QStringLiteral("VueDessin=-1"), root + QStringLiteral("foliopress")});
    ASSERT_TRUE(parent.waitForFinished(120000));
    const QString errors = QString::fromUtf8(parent.readAllStandardError());
    ASSERT_EQ(parent.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("Erreur"))) << errors.toStdString();

    // The demo's models: item code, width, height.
    const QMap<QString, QPair<int, int>> sizes{{"F1", {1400, 1250}}, {"F2", {800, 1000}}, {"F3", {1200, 1350}},
                                               {"F4", {900, 1150}},  {"F5", {600, 600}},  {"PF1", {1600, 2150}},
                                               {"P1", {1000, 2150}}, {"C1", {1000, 500}}};
    int itemPages = 0;
    for (const QList<Word> &page : wordsOf(pdf)) {
        // The item page's strip: "Villa Les Tilleuls" then the item's code.
        qsizetype villa = -1;
        for (qsizetype k = 0; k < page.size() && villa < 0; ++k)
            if (page[k].text == QLatin1String("Villa"))
                villa = k;
        if (villa < 0)
            continue;
        const double stripBottom = page[villa].box.bottom();
        QString code;
        for (const Word &w : page)
            if (std::abs(w.box.top() - page[villa].box.top()) < 1 && sizes.contains(w.text))
                code = w.text;
        if (code.isEmpty())
            continue; // the project sheet
        ++itemPages;
        // The box, with room for the strip's frame and spacing below its text.
        const QRectF box(QPointF(kLeftMargin - 0.5, stripBottom), QSizeF(9 * kCm + 1, 9 * kCm + 15));
        const auto [width, height] = sizes.value(code);
        bool widthSeen = false, heightSeen = false;
        for (const Word &w : page) {
            if (w.box.top() < stripBottom)
                continue;
            const bool upright = w.box.height() > w.box.width();
            if (w.text == QString::number(width) && !upright) {
                widthSeen = true;
                EXPECT_TRUE(box.contains(w.box)) << code.toStdString() << " width at " << w.box.x() << "," << w.box.y();
            }
            if (w.text == QString::number(height) && upright) {
                heightSeen = true;
                EXPECT_TRUE(box.contains(w.box))
                    << code.toStdString() << " height at " << w.box.x() << "," << w.box.y();
            }
        }
        EXPECT_TRUE(widthSeen) << code.toStdString() << ": " << width;
        EXPECT_TRUE(heightSeen) << code.toStdString() << ": " << height;
    }
    EXPECT_EQ(itemPages, sizes.size());
}
