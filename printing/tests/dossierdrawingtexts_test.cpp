// The item drawings' texts end to end: foliopress started through noxparent
// on the demo installation with the drawing view only; read back from the PDF
// (pdftotext -bbox), every shown, non-empty text stored in an item's drawing
// (its own texts, the placed profiles' names, the cut marks' labels) stands
// inside the item's drawing box, and no two texts of a drawing overprint.
// The drawing benchmark's page keeps its 72 texts too, but for those that
// give way to the texts they would overprint, which are said. The stored
// texts are read from the demo's own databases through the drawing loaders.
#include "support/ParentRun.h"
#include "support/PdfWords.h"

#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/startup/Folders.h"
#include "drawing/DrawingConfig.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/stored/ProfileLibrary.h"
#include "drawing/stored/StoredDrawing.h"
#include "framework/StartupState.h"
#include "platform/db/JetDatabase.h"
#include "platform/os/Compression.h"
#include "platform/print/PrintDocument.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points per centimetre; the demo's left margin is 1.5 cm.
constexpr double kCm = 72 / 2.54;
constexpr double kLeftMargin = 1.5 * kCm;

using pdfwords::Word;
using pdfwords::wordsOf;

// The words of `texts` that `words` lacks (each word of the page used once).
QStringList missing(const QStringList &texts, QList<Word> words)
{
    QStringList lacking;
    for (const QString &text : texts) {
        for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const auto it = std::find_if(words.begin(), words.end(), [&](const Word &x) { return x.text == w; });
            if (it == words.end())
                lacking << w;
            else
                words.erase(it);
        }
    }
    return lacking;
}

// Texts of the demo's drawings that the dossier's configuration shows, by
// item number: the stored drawings loaded and built as the printing entry does.
QMap<int, QStringList> shownTexts(const QString &root)
{
    QMap<int, QStringList> texts;
    platform::DbError error;
    datalayer::CnDivers = platform::JetDatabase::openFile(root + QStringLiteral("DATA/DIVnox.MDB"), true, &error);
    EXPECT_TRUE(datalayer::CnDivers) << error.description.toStdString();
    if (!datalayer::CnDivers)
        return texts;
    drawing::ChargeConfigDessin(1);
    datalayer::CheminData = root + QStringLiteral("DATA/");
    framework::CodeProgramme = 13;
    drawing::des_OpenDB();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(root + QStringLiteral("DATA/SaiNOX.MDB"));
        EXPECT_TRUE(db.open());
        QSqlQuery q(QStringLiteral("SELECT * FROM tbl_DessinAssocie WHERE oTypeDessin = 4"), db);
        while (q.next()) {
            drawing::VideTablesBin();
            drawing::InitTablesDessin();
            for (const char *column : drawing::ColonnesDessin) {
                const QByteArray stored = q.value(QString::fromLatin1(column)).toByteArray();
                drawing::chargeColonne(QString::fromLatin1(column),
                                       stored.isEmpty() ? QByteArray()
                                                        : platform::uncompressBlock(stored).value_or(QByteArray()));
            }
            drawing::TransfertPrimairesElevation();
            QStringList &item = texts[q.value(QStringLiteral("iPtrIdElevation")).toInt()];
            for (qint32 i = 1; i <= drawing::TablePrimaires.count; ++i) {
                const drawing::Primaire &e = drawing::TablePrimaires[i];
                if (!drawing::EstCalqueVisible(e.Calque) || !drawing::TableTextes.contains(e.Lien))
                    continue;
                const QString t = drawing::TableTextes[e.Lien].Texte.trimmed();
                if (t.isEmpty())
                    continue;
                if (e.Nature == 11 || e.Nature == 12)
                    item << t;
                else if (e.Nature == 55)
                    item << t << t; // a label at each end of the cut
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    drawing::des_CloseDB();
    drawing::VideTablesBin();
    drawing::InitTablesDessin();
    datalayer::CnDivers.reset();
    return texts;
}

} // namespace

// Regression: the size label, "Fab OK", the glazing note, the cut labels and
// the profile names were left out whenever they reached past the geometry's
// extents, and an overall dimension's value printed over its chain's.
TEST(DossierDrawingTexts, everyShownStoredTextOfEveryDemoItemPrintsInItsBoxAndNoTwoTextsOverprint)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/inst/");
    ASSERT_NO_FATAL_FAILURE(parentrun::layOutDemo(root));
    const QString tmp = parentrun::temporaryFolder(root);
    ASSERT_FALSE(tmp.isEmpty());
    const QMap<int, QStringList> expected = shownTexts(root);
    ASSERT_EQ(expected.size(), 9);

    const QString pdf = dir.path() + QStringLiteral("/dessins.pdf");
    const parentrun::Outcome run =
        parentrun::run({QStringLiteral("--tmp"), tmp, QStringLiteral("--section"), QStringLiteral("Foliopress"),
                        QStringLiteral("--set"), QStringLiteral("IdDossier=1"), QStringLiteral("--set"),
                        QStringLiteral("NomPDF_Force=") + pdf, QStringLiteral("--set"), QStringLiteral("VueDessin=-1"),
                        root + QStringLiteral("foliopress")});
    ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
    EXPECT_FALSE(run.messages.contains(QLatin1String("Erreur"))) << run.messages.toStdString();

    const QStringList codes{"F1", "F2", "F3", "F4", "F5", "PF1", "P1", "F6", "C1"};
    int itemPages = 0;
    for (const QList<Word> &page : wordsOf(pdf)) {
        const auto villa = std::find_if(page.begin(), page.end(), [](const Word &w) { return w.text == "Villa"; });
        if (villa == page.end())
            continue;
        QString code;
        for (const Word &w : page)
            if (std::abs(w.box.top() - villa->box.top()) < 1 && codes.contains(w.text))
                code = w.text;
        if (code.isEmpty())
            continue;
        ++itemPages;
        const double stripBottom = villa->box.bottom();
        const QRectF box(QPointF(kLeftMargin - 0.5, stripBottom), QSizeF(9 * kCm + 1, 9 * kCm + 15));
        QList<Word> inBox;
        for (const Word &w : page)
            if (box.contains(w.box))
                inBox << w;
        const QStringList texts = expected.value(int(codes.indexOf(code)) + 1);
        EXPECT_GE(texts.size(), 5) << code.toStdString();
        EXPECT_EQ(missing(texts, inBox), QStringList()) << code.toStdString();
        for (qsizetype a = 0; a < inBox.size(); ++a)
            for (qsizetype b = a + 1; b < inBox.size(); ++b)
                EXPECT_FALSE(inBox[a].box.adjusted(0.3, 0.3, -0.3, -0.3).intersects(inBox[b].box))
                    << code.toStdString() << ": " << inBox[a].text.toStdString() << " over "
                    << inBox[b].text.toStdString();
    }
    EXPECT_EQ(itemPages, codes.size());
}

// Regression: 15 of the benchmark page's 72 texts were left out at the box's
// edges, unsaid. Every text prints in the box, but for those that would
// overprint another and give way, which are said.
TEST(DossierDrawingTexts, theDrawingBenchmarksPageKeepsAllItsTexts)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    QProcess bench;
    bench.setProcessEnvironment(parentrun::environment());
    bench.start(QStringLiteral(NOX_BIN_DIR "/bench_itemdrawing"), {pdf, QStringLiteral("1")});
    ASSERT_TRUE(bench.waitForFinished(120000));
    ASSERT_EQ(bench.exitCode(), 0) << bench.readAllStandardError().toStdString();
    // Its texts are laid over one another: one that would overprint another
    // even when drawn smaller gives way and is named in a message.
    const QString messages = QString::fromUtf8(bench.readAllStandardError());
    QStringList texts;
    for (int k = 0; k < 6; ++k)
        texts << QStringLiteral("Cintre %1").arg(600 + 40 * k) << "Montant"
              << "Pente"
              << "Renvers";
    for (int k = 0; k < 48; ++k)
        texts << QStringLiteral("Profil %1").arg(k);
    // Texts turned to any angle come out of the text layer in pieces: the
    // page's text in drawing order, without blanks, holds each text whole,
    // and every piece lies in the box.
    QProcess raw;
    raw.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(raw.waitForFinished(60000));
    QString layer = QString::fromUtf8(raw.readAllStandardOutput());
    layer.remove(QRegularExpression(QStringLiteral("\\s")));
    qsizetype from = 0;
    int givenWay = 0;
    for (const QString &text : texts) {
        const QString whole = QString(text).remove(QLatin1Char(' '));
        const qsizetype at = layer.indexOf(whole, from);
        const bool said = messages.contains(QStringLiteral("« %1 »").arg(text));
        EXPECT_NE(at >= 0, said) << text.toStdString();
        givenWay += said;
        if (at >= 0)
            from = at + whole.size();
    }
    EXPECT_LE(givenWay, 12) << messages.toStdString();
    platform::PrintDocument doc;
    doc.startDoc();
    const double twip = 1.0 / 20;
    const QRectF box(QPointF(doc.marginLeft() * twip - 0.5, doc.currentY() * twip - 0.5),
                     QSizeF(9 * kCm + 1, 9 * kCm + 1));
    const QList<QList<Word>> pages = wordsOf(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const Word &w : pages.first())
        EXPECT_TRUE(box.contains(w.box)) << w.text.toStdString() << " at " << w.box.x() << "," << w.box.y();
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
