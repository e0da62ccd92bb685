// The print window, offscreen: paging, zooming and saving from the preview of
// a composed document, its size limits, which jobs it shows and for how long,
// and what the page handlers draw (title strip, logo, restored margin).
#include "platform/print/tests/WmfBuilder.h"
#include "support/PrintFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>

using namespace printing;

namespace {

QList<platform::PictureOp> pictures(const platform::PrintPage &page)
{
    return opsOf<platform::PictureOp>(page);
}

bool hasText(const platform::PrintPage &page, const QString &text)
{
    for (const platform::TextOp &t : opsOf<platform::TextOp>(page))
        if (t.text == text)
            return true;
    return false;
}

} // namespace

using PrintWindow = PrintFixture;

TEST_F(PrintWindow, previewPagesZoomsAndSavesAPdf)
{
    jobState();
    job.ModeApercu = true;
    DebuterDocument(job);
    EXPECT_TRUE(frmImprimer::isLoaded());
    frmImprimer *w = frmImprimer::instance();
    EXPECT_FALSE(w->findChild<QAction *>("ID_PDF")->isEnabled()) << "tools are off while composing";
    job.ControleImpression.paragraph("un");
    NouvellePage(job);
    job.ControleImpression.paragraph("deux");
    NouvellePage(job);
    job.ControleImpression.paragraph("trois");
    QString savedAt;
    bool ran = false;
    QTimer::singleShot(200, [&] {
        ran = true;
        frmImprimer *f = frmImprimer::instance();
        platform::PrintDocument &doc = *f->document();
        EXPECT_TRUE(f->findChild<QAction *>("ID_PDF")->isEnabled());
        EXPECT_EQ(f->lblPage->text(), "1/3");
        const struct {
            const char *tool;
            int page;
        } steps[] = {{"ID_PageUP", 1}, {"ID_PageDn", 2}, {"ID_PageFin", 3}, {"id_pagedn", 3}, {"ID_PageDebut", 1}};
        for (const auto &s : steps) {
            f->lblPage->clear();
            f->SurCommandeOutil(s.tool);
            EXPECT_EQ(doc.previewPage(), s.page) << s.tool;
            EXPECT_EQ(f->lblPage->text(), QString("%1/3").arg(s.page)) << s.tool;
        }
        const struct {
            QString choice;
            int mode;
            double zoom; // 0: not checked
        } zooms[] = {{"10 %", 0, 10}, {"80", 0, 8}, {"Largeur de page", 4, 0}, {"Deux pages", 2, 0}, {"150 %", 0, 150}};
        for (const auto &z : zooms) {
            f->cboPourcent->setCurrentText(z.choice);
            f->SurChoixZoom("ID_cboPourcent");
            EXPECT_EQ(doc.zoomMode(), z.mode) << z.choice.toStdString();
            if (z.zoom) {
                EXPECT_EQ(doc.zoom(), z.zoom) << z.choice.toStdString();
            }
        }
        EXPECT_EQ(f->cboPourcent->currentText(), "150 %");
        const struct {
            const char *tool;
            int mode;
        } modes[] = {{"ID_PageEntiere", 3}, {"ID_LargeurPage", 4}, {"ID_DeuxPages", 2}, {"ID_PlusieursPages", 1}};
        for (const auto &m : modes) {
            f->SurCommandeOutil(m.tool);
            EXPECT_EQ(doc.zoomMode(), m.mode) << m.tool;
        }
        f->SurCommandeOutil("ID_Inconnu");
        EXPECT_EQ(messageTexts().value(0), "id_inconnu");
        messages.clear();

        QString folder;
        f->choisirFichierPdf = [&](const QString &in, const QString &proposed) {
            folder = in;
            EXPECT_TRUE(QRegularExpression("^\\d{12}\\.PDF$").match(proposed).hasMatch()) << proposed.toStdString();
            return QString();
        };
        f->SurCommandeOutil("ID_PDF"); // cancelled: nothing
        EXPECT_EQ(folder, datalayer::CheminTrf);
        f->choisirFichierPdf = [&](const QString &, const QString &) { return savedAt = fx.dir() + "saved.pdf"; };
        f->SurCommandeOutil("ID_PDF");
        EXPECT_TRUE(printed.isEmpty());
        f->SurCommandeOutil("ID_ImprimerPageBtn");
        f->SurCommandeOutil("ID_Fermer");
    });
    TerminerDocument(job);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(frmImprimer::isLoaded());
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join("\n").toStdString();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].fromPage, 1);
    EXPECT_EQ(printed[0].toPage, 1);
    ASSERT_TRUE(QFile::exists(savedAt));
    const QString text = run("pdftotext", {savedAt, "-"});
    EXPECT_TRUE(text.contains("deux") && text.contains("Page 3 de 3"));
    const QString meta = run("pdfinfo", {"-meta", savedAt});
    EXPECT_TRUE(meta.contains("<rdf:li xml:lang=\"x-default\"></rdf:li></rdf:Alt></dc:description>"))
        << "no subject from the window's command";
}

TEST_F(PrintWindow, showsAJobThatIsNotAPdfAndOnlyWhileTheJobLives)
{
    // A job that ends in a PDF file builds no window at all.
    jobState();
    job.CheminPDFForce = fx.dir() + "sans-fenetre.pdf";
    DebuterDocument(job);
    EXPECT_FALSE(frmImprimer::isLoaded());
    EXPECT_EQ(job.vue(), nullptr);
    job.ControleImpression.paragraph("un");
    EXPECT_TRUE(TerminerDocument(job));
    EXPECT_FALSE(frmImprimer::isLoaded());
    EXPECT_TRUE(QFile::exists(fx.dir() + "sans-fenetre.pdf"));

    // A job to print is shown from its page set-up; the window lets go of
    // the document when the job goes, even mid-composition.
    {
        PrintJob imprimer;
        jobState(imprimer);
        DebuterDocument(imprimer);
        ASSERT_TRUE(frmImprimer::isLoaded());
        EXPECT_EQ(frmImprimer::instance()->document(), &imprimer.ControleImpression);
        EXPECT_EQ(imprimer.vue(), frmImprimer::instance());
        imprimer.ControleImpression.paragraph("deux");
    }
    EXPECT_FALSE(frmImprimer::isLoaded());

    // Closed by the user while the job composes: the job keeps its document
    // and still ends it, without a window.
    PrintJob ferme;
    jobState(ferme);
    ferme.CheminPDFForce.clear();
    DebuterDocument(ferme);
    ASSERT_TRUE(frmImprimer::isLoaded());
    frmImprimer::instance()->close();
    EXPECT_FALSE(frmImprimer::isLoaded());
    EXPECT_EQ(ferme.vue(), nullptr);
    ferme.ControleImpression.paragraph("trois");
    EXPECT_TRUE(TerminerDocument(ferme));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(ferme.ControleImpression.pageCount(), 1);
}

TEST_F(PrintWindow, windowIsNeverSmallerThanItsDesign)
{
    frmImprimer *w = frmImprimer::instance();
    w->show();
    w->resize(50, 40);
    EXPECT_GE(w->width(), 6810 / 15);
    EXPECT_GE(w->height(), 4845 / 15);
}

TEST_F(PrintWindow, pageHandlersDrawStripAndLogoAndRestoreTheMargin)
{
    // Without strip cells nothing is drawn, but every page is marked begun.
    jobState();
    job.NbCellulesBandeau = 0;
    DebuterDocument(job);
    EXPECT_TRUE(job.NouvellePageCommencee);
    job.NouvellePageCommencee = false;
    NouvellePage(job);
    EXPECT_TRUE(job.NouvellePageCommencee);
    EXPECT_FALSE(hasText(job.ControleImpression.pages()[1], "Projet A"));
    const QList<platform::PictureOp> builtIn = pictures(job.ControleImpression.pages()[0]);
    ASSERT_EQ(builtIn.size(), 1);
    EXPECT_FALSE(builtIn[0].picture.isMetafile());
    EXPECT_NEAR(builtIn[0].rect.left(), 567 * 1.5, 0.01);
    EXPECT_NEAR(builtIn[0].rect.top(), 567 * 1.5 - 567, 0.01);
    EXPECT_NEAR(builtIn[0].rect.height(), 425.25, 0.01);
    EXPECT_NEAR(builtIn[0].rect.width(), 425.25 * 3, 0.01); // the built-in mark is three times wider than high
    frmImprimer::unload();

    // A logo file of the installation, two units wide for one high; strip on
    // every page, also after a page begun with a moved margin.
    WmfBuilder logo;
    logo.pen(0, 1, 0, 0, 0).select(0).box(0x041B, 0, 0, 2000, 1000);
    QFile file(fx.dir() + "logo.wmf"); // found whatever its case
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(logo.placeable(0, 0, 2000, 1000, 1440));
    file.close();
    // The logo is read once per job: a new job reads the new file.
    PrintJob avecLogo;
    jobState(avecLogo);
    DebuterDocument(avecLogo);
    platform::PrintDocument &doc = avecLogo.ControleImpression;
    doc.setMarginLeft(5000);
    NouvellePage(avecLogo);
    EXPECT_EQ(doc.marginLeft(), 5000) << "the body keeps its margin";
    for (int p = 0; p < 2; ++p) {
        const platform::PrintPage &page = doc.pages()[p];
        EXPECT_TRUE(hasText(page, "Projet A") && hasText(page, "Client B")) << p;
        const QList<platform::PictureOp> logos = pictures(page);
        ASSERT_EQ(logos.size(), 1);
        EXPECT_TRUE(logos[0].picture.isMetafile());
        EXPECT_NEAR(logos[0].rect.left(), 567 * 1.5, 0.01) << "the logo stands at the set-up margin";
        EXPECT_NEAR(logos[0].rect.width(), 850.5, 0.01);
    }
    frmImprimer::unload();

    // A logo without height is not drawn.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(WmfBuilder().placeable(0, 0, 2000, 0, 1440));
    file.close();
    PrintJob sansHauteur;
    jobState(sansHauteur);
    DebuterDocument(sansHauteur);
    EXPECT_TRUE(pictures(sansHauteur.ControleImpression.pages()[0]).isEmpty());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
