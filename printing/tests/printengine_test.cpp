// The print engine: a whole dossier-like job written to PDF and read back
// with the poppler tools, the table engine, the header size rule, the lines
// left on a page, and the ways a job ends (forced PDF, archive copies,
// preview, printing).
#include "support/PrintFixture.h"

#include "datalayer/startup/Folders.h"
#include "platform/os/FileNames.h"
#include "printing/engine/RunSettings.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>

using namespace printing;

namespace {

// Narrows a page to its text operations. textOp and the header and footer checks build on it, so
// fills and other drawing never enter a text comparison.
QList<platform::TextOp> textOps(const platform::PrintPage &page)
{
    return opsOf<platform::TextOp>(page);
}

// Gives the first operation whose whole text equals `text`; a part of a longer string does not
// match. A text drawn twice, such as a document name in header and footer, yields the first in
// page order. Without a match the optional is empty, so a test that uses -> directly relies on the
// text being there.
std::optional<platform::TextOp> textOp(const platform::PrintPage &page, const QString &text)
{
    for (const platform::TextOp &t : textOps(page))
        if (t.text == text)
            return t;
    return std::nullopt;
}

// Takes page numbers from 1, as the footer prints them, and turns them into list indexes from 0; p
// must lie between 1 and the page count. as_const selects the const access to the pages. The
// result refers into the job's document, so it is read before that document changes.
const platform::PrintPage &page(const PrintJob &job, int p)
{
    return std::as_const(job.ControleImpression).pages()[p - 1];
}

} // namespace

using PrintEngine = PrintFixture;

// Seventy rows overflow the first page and fill part of the second; NouvellePage then opens the
// third. The header, footer and strip must therefore appear on an automatic break and on a
// requested one alike.
TEST_F(PrintEngine, composesAThreePageDossierIntoAPdf)
{
    QDir().mkpath(fx.dir() + "out");
    jobState();
    // The asterisks are dropped from the file name: "dos*sier*.pdf" is written as "dossier.pdf",
    // the name read back below.
    job.CheminPDFForce = fx.dir() + "out/dos*sier*.pdf";
    DebuterDocument(job);
    job.ControleImpression.setFontBold(true);
    job.ControleImpression.paragraph("Details Articles");
    // Bold is switched off and the size set before the table starts, so the title's style does not
    // carry into the text that follows.
    job.ControleImpression.setFontBold(false);
    job.ControleImpression.setFontSize(10);
    job.ColonnesTableau.NbColonnes = 3;
    job.ColonnesTableau.EnteteGras = true;
    column(1, "Reference", 3000);
    column(2, "Description", 4000);
    column(3, "Qte", 1000, 1);
    DebuterTableau(job);
    // References are padded to three digits, REF001 to REF070, so none is the beginning of
    // another. With "REF1", the search further down would also hit REF10.
    for (int i = 1; i <= 70; ++i)
        row({QString("REF%1").arg(i, 3, 10, QChar('0')), QString("Ligne %1").arg(i), QString::number(i)});
    TerminerTableau(job);
    // The table is closed first, so the third page carries no column header; that is why the loop
    // below expects "Reference" on pages 1 and 2 only.
    NouvellePage(job);
    job.ControleImpression.paragraph("Fin du dossier");
    TerminerDocument(job);

    const QString pdf = fx.dir() + "out/dossier.pdf";
    ASSERT_TRUE(QFile::exists(pdf)) << messageTexts().join("\n").toStdString();
    // A forced PDF replaces both other endings: nothing reaches the printer and no preview form
    // stays loaded.
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(frmImprimer::isLoaded());
    QString all;
    for (int p = 1; p <= 3; ++p) {
        // -f and -l with the same number extract one page, and "-" sends the text to standard
        // output. Each page is checked by itself, so a header found on page 1 cannot hide its
        // absence on page 2.
        const QString text =
            run("pdftotext", {"-layout", "-f", QString::number(p), "-l", QString::number(p), pdf, "-"});
        all += text;
        EXPECT_TRUE(text.contains("Menuiserie Dupont")) << p;
        EXPECT_TRUE(text.contains("Document archivage")) << p;
        EXPECT_TRUE(text.contains("(v1.2.3 01/02/24 10:00)")) << p;
        EXPECT_TRUE(text.contains(QRegularExpression("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"))) << p;
        EXPECT_TRUE(text.contains("Projet A") && text.contains("Client B")) << "strip on page " << p;
        // The total is known only once the last page is composed, yet page 1 must already show
        // "Page 1 de 3".
        EXPECT_TRUE(text.contains(QString("Page %1 de 3").arg(p))) << text.toStdString();
        if (p < 3) {
            EXPECT_TRUE(text.contains("Reference")) << "table header on page " << p;
        }
    }
    // Each reference must stand further on than the one before. A lost row gives -1, which is
    // never greater than `last`, so a missing row and a row out of order both stop the test here.
    qsizetype last = -1;
    for (int i = 1; i <= 70; ++i) {
        const qsizetype at = all.indexOf(QString("REF%1").arg(i, 3, 10, QChar('0')));
        ASSERT_GT(at, last) << "row " << i;
        last = at;
    }
    EXPECT_GT(all.indexOf("Fin du dossier"), last);
    const QString info = run("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +3")));
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Document archivage"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Creator: +KAV")));
    // The XMP metadata is a separate block from the title and creator shown by plain pdfinfo, so
    // it is read with its own option.
    const QString meta = run("pdfinfo", {"-meta", pdf});
    EXPECT_TRUE(meta.contains("<rdf:li>Menuiserie Dupont</rdf:li>"));
    EXPECT_TRUE(meta.contains("<pdf:Keywords>Projet A; Client B</pdf:Keywords>"));
    // Each line of the list starts with the page number and has a type column. Matching the word
    // "image" there leaves out the mask entries that a logo with transparency can add.
    const QString images = run("pdfimages", {"-list", pdf});
    EXPECT_EQ(images.count(QRegularExpression("\\n +[123] +\\d+ +image")), 3) << images.toStdString(); // a logo a page
}

// The format has one entry per column: an alignment sign (0 gives <, 1 gives >, 2 gives ^), any
// marks for Trait and SansRetour, then the width. "|" separates the columns and ";" ends the list,
// so the third column becomes "^!~800;".
TEST_F(PrintEngine, tableFormatAndHeaderAreBuiltFromTheColumns)
{
    DebuterDocument(job);
    job.ColonnesTableau.NbColonnes = 3;
    // Columns count from 1. The references stay bound to the job's own columns, which lets the
    // test alter one in the middle of the table.
    ColonneTableau &a = job.ColonnesTableau.Colonnes[1], &b = job.ColonnesTableau.Colonnes[2],
                   &c = job.ColonnesTableau.Colonnes[3];
    a.Caption = "A", a.Largeur = 3000, a.AlignH = 0;
    b.Caption = "B", b.Largeur = 1500, b.AlignH = 1;
    c.Largeur = 800, c.AlignH = 2, c.Trait = true, c.SansRetour = true;
    DebuterTableau(job);
    // The cells hold the very signs that separate columns and end a format, so joining the cells
    // into one string unescaped would shift the text into other columns.
    row({"a|1", "b;2", "c"});
    EXPECT_EQ(job.ColonnesTableau.Format, "<3000|>1500|^!~800;");
    EXPECT_EQ(job.ColonnesTableau.Entete, QStringList({"A", "B", ""}));
    EXPECT_TRUE(job.ColonnesTableau.FormatPret);
    // The format is already built when this value changes, so the second row must still use the
    // old string.
    c.AlignH = 7; // no code for values outside the table
    row({"x", "y", "z"});
    EXPECT_EQ(job.ColonnesTableau.Format, "<3000|>1500|^!~800;") << "built once per table";
    TerminerTableau(job);
    // Closing the table drops the built format and the captions but keeps the column count. The
    // next table thus builds its own format and needs its captions set again.
    EXPECT_FALSE(job.ColonnesTableau.FormatPret);
    EXPECT_TRUE(job.ColonnesTableau.Colonnes[1].Caption.isEmpty());
    EXPECT_EQ(job.ColonnesTableau.NbColonnes, 3);
    ASSERT_TRUE(textOp(page(job, 1), "a|1") && textOp(page(job, 1), "b;2"))
        << "a separator in a cell stays in its cell";
    EXPECT_TRUE(textOp(page(job, 1), "A")->font.bold == false);
}

// With every caption empty, no header row is drawn. The body shade serves one row: drawing the row
// puts TrameCorps back to white.
TEST_F(PrintEngine, tableWithoutCaptionsHasNoHeaderAndShadesStayOnTheirRow)
{
    DebuterDocument(job);
    // Taken before the table starts, as the reference for where the first row lands.
    const double top = job.ControleImpression.currentY();
    job.ColonnesTableau.NbColonnes = 2;
    column(1, "", 2000);
    column(2, "", 2000);
    DebuterTableau(job);
    job.ColonnesTableau.TrameCorps = 0xC0C0C0;
    row({"shaded", "1"});
    EXPECT_EQ(job.ColonnesTableau.TrameCorps, platform::ColorWhite);
    row({"plain", "2"});
    TerminerTableau(job);
    EXPECT_TRUE(job.ColonnesTableau.Entete.isEmpty());
    // One fill for each of the two cells of the shaded row; the plain row adds none.
    EXPECT_EQ(opsOf<platform::FillOp>(page(job, 1)).size(), 2);
    // A header row would push this text down by at least a line, past the limit.
    EXPECT_LT(textOp(page(job, 1), "shaded")->origin.y(), top + job.ControleImpression.lineHeight())
        << "the first row is a body row at the top of the table";
}

// Three tables share one page, and each cell has its own text so that textOp can find it.
// Underline and italic belong to a column and touch body cells only; CorpsGras and EnteteGras
// belong to the job and last until changed.
TEST_F(PrintEngine, cellStylesFollowTheColumnsAndBoldFlagsOutliveTheirTable)
{
    DebuterDocument(job);
    job.ControleImpression.setFontSize(10);
    job.ColonnesTableau.NbColonnes = 2;
    job.ColonnesTableau.CorpsGras = true;
    column(1, "Premier", 3000);
    column(2, "Deux", 3000);
    job.ColonnesTableau.Colonnes[2].Souligne = true;
    job.ColonnesTableau.Colonnes[2].Italique = true;
    DebuterTableau(job);
    row({"p1", "p2"});
    TerminerTableau(job);
    // The next layout leaves the bold flags as they were.
    job.ColonnesTableau.NbColonnes = 1;
    // Nothing sets CorpsGras for this table, yet "s1" comes out bold because the flag survived
    // TerminerTableau.
    column(1, "Second", 3000);
    DebuterTableau(job);
    row({"s1"});
    TerminerTableau(job);
    // The two flags are swapped by hand, so the third table shows that header and body follow
    // separate ones: "Third" is bold and "t1" is not.
    job.ColonnesTableau.CorpsGras = false;
    job.ColonnesTableau.EnteteGras = true;
    job.ColonnesTableau.NbColonnes = 1;
    column(1, "Third", 3000);
    job.ColonnesTableau.Colonnes[1].Souligne = true;
    DebuterTableau(job);
    row({"t1"});
    TerminerTableau(job);
    const platform::PrintPage &p = page(job, 1);
    EXPECT_TRUE(textOp(p, "p1")->font.bold);
    EXPECT_TRUE(textOp(p, "p2")->font.underline && textOp(p, "p2")->font.italic);
    EXPECT_FALSE(textOp(p, "Deux")->font.underline) << "header cells are never underlined";
    EXPECT_FALSE(textOp(p, "Premier")->font.bold);
    EXPECT_TRUE(textOp(p, "s1")->font.bold);
    EXPECT_FALSE(textOp(p, "t1")->font.bold);
    EXPECT_TRUE(textOp(p, "Third")->font.bold);
    EXPECT_FALSE(textOp(p, "Third")->font.underline);
    EXPECT_TRUE(textOp(p, "t1")->font.underline);
}

// A caption may take the column width less 140 twips, so 1000 leaves 860. A caption that is too
// long is cut to its longest beginning that fits; "Qte" fits and is untouched.
TEST_F(PrintEngine, captionsAreShortenedToTheirColumn)
{
    DebuterDocument(job);
    job.ColonnesTableau.NbColonnes = 3;
    job.ColonnesTableau.EnteteGras = true;
    column(1, "Description tres longue", 1000);
    column(2, "Qte", 1000);
    column(3, "Largeur", 140);
    TronquerEntetesColonnes(job);
    const QString shortened = job.ColonnesTableau.Colonnes[1].Caption;
    EXPECT_TRUE(QString("Description tres longue").startsWith(shortened));
    EXPECT_FALSE(shortened.isEmpty());
    // The captions are header text and EnteteGras is on, so the test measures in bold as well;
    // regular widths would be smaller and would not match the cut.
    job.ControleImpression.setFontBold(true);
    EXPECT_LT(job.ControleImpression.textWidth(shortened), 1000 - 140);
    // Adding back the next letter must reach the limit, which proves that no more was cut than
    // needed.
    EXPECT_GE(job.ControleImpression.textWidth(shortened + "Description tres longue"[shortened.size()]), 1000 - 140);
    EXPECT_EQ(job.ColonnesTableau.Colonnes[2].Caption, "Qte");
    EXPECT_EQ(job.ColonnesTableau.Colonnes[3].Caption, "Largeur") << "a column of 140 twips keeps its caption";
}

// Short names get size 14, and the long pair brings the size down to 8 with its text still whole.
// An empty document name is shown as "(Inconnu)".
TEST_F(PrintEngine, headerSizeIsTheLargestThatFitsHalfThePage)
{
    const struct {
        QString company, document;
        float size;
        QString shownName;
    } cases[] = {
        {"Menuiserie Dupont", "Document archivage", 14, "Document archivage"},
        {QString("Menuiserie ").repeated(8), QString("Document tres long ").repeated(5), 8,
         QString("Document tres long ").repeated(5)},
        {"Menuiserie Dupont", "", 14, "(Inconnu)"},
    };
    for (const auto &c : cases) {
        flags["E_Divers_NomSociete"] = c.company;
        resetPrintEngine();
        jobState(c.document);
        DebuterDocument(job);
        EXPECT_EQ(job.TaillePoliceEntete, c.size) << c.document.toStdString();
        // The same name stands in the footer too; textOp returns the first one, and the position
        // check below confirms that it is the header's.
        const auto name = textOp(page(job, 1), c.shownName);
        ASSERT_TRUE(name) << c.shownName.toStdString();
        EXPECT_LT(name->origin.y(), job.ControleImpression.marginTop()) << "in the header";
        EXPECT_EQ(name->font.size, c.size);
        // All the texts are scanned because textOp stops at the header. The footer copy keeps size
        // 9 whatever size the header took, and lies below the bottom margin line.
        bool inFooter = false;
        for (const platform::TextOp &t : textOps(page(job, 1)))
            inFooter |= t.text == c.shownName && t.font.size == 9 &&
                        t.origin.y() > job.ControleImpression.pageHeight() - job.ControleImpression.marginBottom();
        EXPECT_TRUE(inFooter) << c.shownName.toStdString();
        // These jobs are started but never ended with TerminerDocument, so the form is unloaded
        // here before the next case.
        frmImprimer::unload();
    }
}

// LignesRestantes takes the font sizes of title, body and footer; a size of 0 reserves no line for
// that part. It counts whole body lines from the current position to the bottom margin.
TEST_F(PrintEngine, linesLeftCountBodyLinesBelowTitleAndAboveFooter)
{
    DebuterDocument(job);
    platform::PrintDocument &doc = job.ControleImpression;
    doc.setFontSize(10);
    const double h = std::round(doc.paragraphHeight("A"));
    // An uneven size is left on purpose, to see what LignesRestantes puts back: 10.4 returns as
    // 10.
    doc.setFontSize(10.4);
    const double bottom = doc.pageHeight() - doc.marginBottom();
    doc.setCurrentY(bottom - 11 * h); // room for a title and ten lines exactly
    // Eleven heights are free. A title takes one and leaves 10; without a title all 11 count; a
    // title and a footer together leave 9.
    EXPECT_EQ(LignesRestantes(job, 10, 10, 0), 10);
    EXPECT_EQ(LignesRestantes(job, 0, 10, 0), 11);
    EXPECT_EQ(LignesRestantes(job, 10, 10, 10), 9);
    EXPECT_EQ(doc.fontSize(), 10) << "the size comes back to whole points";
    // One twip less room leaves ten heights minus one twip after the title, and the incomplete
    // tenth line is not counted.
    doc.setCurrentY(bottom - 11 * h + 1);
    EXPECT_EQ(LignesRestantes(job, 10, 10, 0), 9);
    doc.setCurrentY(bottom - 5);
    EXPECT_EQ(LignesRestantes(job, 0, 0, 0), 5) << "without a body size each twip counts";
}

// A forced path comes before the preview, and the preview before the printer. The archive copy is
// written besides: under the project if there is one, else under the lot, else directly in the PDF
// folder.
TEST_F(PrintEngine, endOfJobWritesArchiveAndForcedCopiesThenPreviewsOrPrints)
{
    const struct {
        const char *name;
        bool preview;
        QString forced, lot, project;
        QString archive; // below the PDF folder; empty: no archive copy asked
        bool printedOnce, previewed;
    } cases[] = {
        {"forced PDF wins over the preview", true, "out/f*orce.pdf", "", "", "", false, false},
        {"archive by lot", false, "out/x.pdf", "Lot 7", "", "Lots/Lot 7/Arc.PDF", false, false},
        {"archive by project", false, "out/x.pdf", "", "Villa", "Dossiers/Villa/Arc.PDF", false, false},
        {"archive with both: the project folder", false, "out/x.pdf", "Lot 7", "Villa", "Dossiers/Villa/Arc.PDF", false,
         false},
        {"archive with neither: the PDF folder", false, "out/x.pdf", "", "", "Arc.PDF", false, false},
        {"names are one folder each", false, "out/x.pdf", "", "../../Villa/..",
         "Dossiers/" + platform::safeComponent("../../Villa/..") + "/Arc.PDF", false, false},
        {"preview", true, "", "", "", "", false, true},
        {"printing", false, "", "", "", "", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetPrintEngine();
        printed.clear();
        // Both folders start empty in each case, so a file from an earlier case cannot satisfy an
        // existence check.
        QDir(fx.dir() + "PDF").removeRecursively();
        QDir(fx.dir() + "out").removeRecursively();
        QDir().mkpath(fx.dir() + "PDF");
        QDir().mkpath(fx.dir() + "out");
        jobState();
        job.ModeApercu = c.preview;
        // Zero copies still print one, as checked on the recorded job below.
        job.CopiesDocument = 0;
        job.ImprimanteDocument = "Atelier";
        if (!c.forced.isEmpty())
            job.CheminPDFForce = fx.dir() + c.forced;
        job.NomLotArchive = c.lot;
        job.NomProjetArchive = c.project;
        if (!c.archive.isEmpty())
            job.NomArchivePDF = "Arc";
        DebuterDocument(job);
        job.ControleImpression.paragraph("Contenu");
        bool previewed = false;
        // -1 stands for "never read"; the timer replaces it while the preview is open.
        int zoomMode = -1;
        QTimer closer;
        closer.setSingleShot(true);
        // TerminerDocument returns only after the preview closes, so the timer looks at the form
        // and closes it from within that wait. The zoom mode is read before the close command,
        // while the preview still shows the document.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!frmImprimer::isLoaded())
                return;
            previewed = true;
            zoomMode = job.ControleImpression.zoomMode();
            frmImprimer::instance()->SurCommandeOutil("ID_Fermer");
        });
        // The timer starts before the call that waits. An expected preview is closed after 200 ms;
        // in the other cases the 5 seconds only serve to close a preview that should not have
        // opened, so the test fails instead of hanging.
        closer.start(c.preview && c.forced.isEmpty() ? 200 : 5000);
        TerminerDocument(job);
        EXPECT_EQ(previewed, c.previewed);
        if (c.previewed) {
            EXPECT_EQ(zoomMode, 4) << "the preferred zoom mode";
        }
        if (!c.forced.isEmpty()) {
            EXPECT_TRUE(QFile::exists(fx.dir() + QString(c.forced).remove('*')));
        }
        if (!c.archive.isEmpty()) {
            EXPECT_TRUE(QFile::exists(fx.dir() + "PDF/" + c.archive));
            // A name with slashes must give one folder, not several. Where no project was given
            // the folder may be absent, and the empty list passes as 0.
            EXPECT_LE(QDir(fx.dir() + "PDF/Dossiers").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
        }
        // Holds for the case with both names too: the lot's folder is made although the copy goes
        // to the project's.
        if (!c.lot.isEmpty()) {
            EXPECT_TRUE(QDir(fx.dir() + "PDF/Lots/" + c.lot).exists());
        }
        // Used as a raw path, "../../Villa" would climb from PDF/Dossiers to this very place,
        // beside the PDF folder.
        EXPECT_FALSE(QDir(fx.dir() + "Villa").exists());
        EXPECT_EQ(printed.size(), c.printedOnce ? 1 : 0);
        if (c.printedOnce) {
            EXPECT_EQ(printed[0].printer, "Atelier");
            EXPECT_EQ(printed[0].copies, 1);
        }
        EXPECT_FALSE(frmImprimer::isLoaded());
        // The job is emptied when it ends, so a forced path or an archive name cannot leak into
        // the next document.
        EXPECT_TRUE(job.NomDocument.isEmpty() && job.CheminPDFForce.isEmpty() && job.NomArchivePDF.isEmpty());
        EXPECT_EQ(job.NbCellulesBandeau, 0);
        EXPECT_TRUE(messages.isEmpty()) << messageTexts().join("\n").toStdString();
    }
}

// The same empty printer list serves two jobs: the PDF is written without a message, while the job
// meant for paper gives its message and then ends the program.
TEST_F(PrintEngine, printingWithoutAPrinterEndsTheProgramButAPdfNeedsNone)
{
    printers.clear();
    QDir().mkpath(fx.dir() + "out");
    jobState();
    job.CheminPDFForce = fx.dir() + "out/x.pdf";
    DebuterDocument(job);
    TerminerDocument(job);
    EXPECT_TRUE(QFile::exists(fx.dir() + "out/x.pdf"));
    EXPECT_TRUE(messages.isEmpty());

    // The first job's fields were cleared when it ended, so they are filled again, this time
    // without a forced path.
    jobState();
    DebuterDocument(job);
    // The program's end arrives as an exception, which lets the test go on and read the message
    // given before it.
    EXPECT_THROW(TerminerDocument(job), platform::ProgramEnded);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Aucune imprimante définie !");
    // The mask keeps the bits that tell the kind of message, so the comparison does not depend on
    // the rest of the style.
    EXPECT_EQ(messages[0].style & 0x70, platform::MsgExclamation);
}

TEST_F(PrintEngine, failuresAreSaid)
{
    // A job printer the system does not have: the default printer is used.
    jobState();
    // The printer is checked even though the job goes to a PDF. Its message comes first and does
    // not stop the job, which then fails on the missing folder with a second one.
    job.ImprimanteDocument = "Absente";
    job.CheminPDFForce = fx.dir() + "no/such/folder/x.pdf"; // cannot be written
    DebuterDocument(job);
    TerminerDocument(job);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, "Imprimante Absente indisponible !");
    EXPECT_TRUE(messages[1].text.startsWith(fx.dir() + "no/such/folder/x.pdf : "));
    EXPECT_EQ(messages[1].style & 0x70, platform::MsgCritical);
}

// A job without a printer of its own used to print nothing on a system
// without a default and to take a refused job for printed; each way now
// chooses the printer or says why not, and tells the caller.
TEST_F(PrintEngine, printingChoosesThePrinterOrSaysWhyNot)
{
    // defaultPrinter is what the system reports, missingDefault a default name that is not among
    // the printers. printedOn names the printer that was handed the job, even if it refused it.
    const struct {
        const char *name;
        QStringList printers;
        QString defaultPrinter, missingDefault;
        bool takesJobs;
        QString printedOn; // "" : nothing printed
        QStringList said;
    } cases[] = {
        {"the default printer", {"Atelier", "Bureau"}, "Bureau", "", true, "Bureau", {}},
        {"no default: the only printer", {"Atelier"}, "", "", true, "Atelier", {}},
        {"no default among several", {"Atelier", "Bureau"}, "", "", true, "", {"Aucune imprimante définie !"}},
        {"a default that is not there, then the server's",
         {"Atelier", "Bureau"},
         "Bureau",
         "Absente",
         true,
         "Bureau",
         {"Imprimante Absente indisponible !"}},
        {"a default that is not there, no other",
         {"Atelier", "Bureau"},
         "",
         "Absente",
         true,
         "",
         {"Imprimante Absente indisponible !", "Aucune imprimante définie !"}},
        {"a queue that takes no job",
         {"Atelier"},
         "Atelier",
         "",
         false,
         "Atelier",
         {"Imprimante Atelier indisponible !"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetPrintEngine();
        printed.clear();
        messages.clear();
        printers = c.printers;
        defaultPrinter = c.defaultPrinter;
        missingDefault = c.missingDefault;
        printerTakesJobs = c.takesJobs;
        jobState();
        DebuterDocument(job);
        job.ControleImpression.paragraph("Contenu");
        const bool ok = TerminerDocument(job);
        // True needs both a chosen printer and a queue that accepts the job.
        EXPECT_EQ(ok, c.takesJobs && !c.printedOn.isEmpty());
        // A refused job is still recorded, because the engine did hand it over; only the result
        // and the message tell it from a printed one.
        EXPECT_EQ(printed.size(), c.printedOn.isEmpty() ? 0 : 1);
        if (!printed.isEmpty()) {
            EXPECT_EQ(printed[0].printer, c.printedOn);
        }
        EXPECT_EQ(messageTexts(), c.said);
        EXPECT_FALSE(frmImprimer::isLoaded());
    }
}

// The footer's second line used to end below the sheet with a 1 cm bottom
// margin; the margin now grows so the footer ends above the printer's
// unprintable border (5 mm at least, and in a PDF).
TEST_F(PrintEngine, footerEndsAboveTheUnprintableBorder)
{
    // `kept` is the strip left free at the sheet's bottom: the larger of 283.5 twips (5 mm at 567
    // per cm) and the printer's border. A border of 100 is raised to 283.5 and 900 is taken as it
    // is, while a PDF ignores the printer's 900.
    const struct {
        const char *name;
        bool pdf;
        double printerBorder, kept;
    } cases[] = {
        {"PDF", true, 900, 283.5},
        {"printer with a small border", false, 100, 283.5},
        {"printer with a wide border", false, 900, 900},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetPrintEngine();
        printerBorder = c.printerBorder;
        jobState();
        if (c.pdf)
            job.CheminPDFForce = fx.dir() + "footer.pdf";
        DebuterDocument(job);
        platform::PrintDocument &doc = job.ControleImpression;
        // Enough lines to pass onto a second page, so the footer is checked at an automatic break
        // and at the end of the document.
        for (int i = 0; i < 120; ++i)
            doc.paragraph(QString("Ligne %1").arg(i));
        // Closes the document ahead of TerminerDocument, so that the finished pages can be
        // examined before the job is ended.
        doc.endDoc();
        ASSERT_GE(doc.pageCount(), 2);
        const double bottom = doc.pageHeight() - c.kept;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            double lowest = 0;
            // The origin is the top of a text, so its font's height is added to find where it
            // ends. The lowest such end on the page is the footer's last line.
            for (const platform::TextOp &t : textOps(page(job, p)))
                lowest = qMax(lowest, t.origin.y() + platform::fontMetrics(t.font).height());
            EXPECT_LE(lowest, bottom) << "page " << p;
            EXPECT_GT(lowest, bottom - 300) << "page " << p << ": the footer stays at the bottom";
            const QList<platform::TextOp> texts = textOps(page(job, p));
            // Makes sure that the version text of the footer is really there, since body text
            // alone could also give a lowest position.
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [](const platform::TextOp &t) { return t.text.contains(datalayer::VersionTexte); }))
                << "page " << p;
        }
        TerminerDocument(job);
    }
}

// The preview is a form, so a full QApplication is needed, and it must exist before any test runs.
// Tests register themselves at program start, so those defined below this function run too.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// A top margin of 1000000 cm in the company settings killed foliopress with a
// segmentation fault, and -1e300 made a broken twelve-page PDF with status 0.
// A margin, font or precision no page can hold is said, naming the file, the
// key and the value, and the installation's default is used.
TEST_F(PrintEngine, companySettingsNoPageCanHoldAreSaidAndTheDefaultUsed)
{
    // The messages name the settings file, so it gets a recognisable path to look for.
    datalayer::FichierSoc = fx.dir() + "Config/SOCnox.dat";
    // The margin cases set the accepted range from both sides: 0 and 7 cm pass, -0.1 and 7.5 do
    // not. Text, a value that is no number, and an empty, overlong or broken font name are refused
    // as well.
    const struct {
        const char *key;
        QVariant value;
        bool said;
    } cases[] = {
        {"E_Imp_Glo_Ma_Haut", 1000000.0, true},
        {"E_Imp_Glo_Ma_Haut", -1e300, true},
        {"E_Imp_Glo_Ma_Bas", std::nan(""), true},
        {"E_Imp_Glo_Ma_Gauche", 7.5, true},
        {"E_Imp_Glo_Ma_Droite", -0.1, true},
        {"E_Imp_Glo_Ma_Gauche", "abc", true}, // not a number: said, not read as 0
        {"E_Imp_Glo_Ma_Haut", 7.0, false},
        {"E_Imp_Glo_Ma_Bas", 0.0, false},
        {"E_Imp_Glo_FontName", QString(), true},
        {"E_Imp_Glo_FontName", QString(5000, 'X'), true},
        {"E_Imp_Glo_FontName", "Ari\nal", true},
        {"E_Imp_Glo_FontName", "DejaVu Sans", false},
    };
    // Each case starts again from this copy, so exactly one setting differs from the fixture's and
    // one message at most can follow.
    const QVariantMap defaults = flags;
    const MargesCm defaut{1.5f, 1.0f, 1.5f, 1.0f};
    for (const auto &c : cases) {
        // Only the first 20 characters are shown, as one of the font names is 5000 long.
        SCOPED_TRACE(std::string(c.key) + '=' + c.value.toString().left(20).toStdString());
        flags = defaults;
        flags.insert(c.key, c.value);
        messages.clear();
        // The engine is reset before the settings are read, so a value taken in the previous case
        // cannot pass for this one's.
        printing::resetPrintEngine();
        LireReglagesRun();
        ASSERT_EQ(messages.size(), c.said ? 1 : 0);
        const bool police = QByteArray(c.key) == "E_Imp_Glo_FontName";
        if (c.said) {
            EXPECT_TRUE(
                messages.first().text.contains(QString::fromLatin1(c.key) + " du fichier " + datalayer::FichierSoc))
                << messages.first().text.toStdString();
            EXPECT_TRUE(messages.first().text.contains(QStringLiteral("par défaut")));
            EXPECT_EQ(PoliceDocument, "Arial");
            EXPECT_EQ(ReglagesMarges.MargeHaut, defaut.MargeHaut);
            EXPECT_EQ(ReglagesMarges.MargeBas, defaut.MargeBas);
            EXPECT_EQ(ReglagesMarges.MargeGauche, defaut.MargeGauche);
            EXPECT_EQ(ReglagesMarges.MargeDroite, defaut.MargeDroite);
        } else if (police) {
            EXPECT_EQ(PoliceDocument, c.value.toString());
        }
    }

    // The values of the report make a whole page.
    for (const double haut : {1000000.0, -1e300}) {
        // The extreme margins are now carried through a whole job: one line must still give one
        // page and a successful end.
        SCOPED_TRACE(haut);
        flags = defaults;
        flags.insert("E_Imp_Glo_Ma_Haut", haut);
        printing::resetPrintEngine();
        // Each value gets a job of its own instead of the fixture's, and its own file, so the
        // second run inherits nothing from the first.
        PrintJob one;
        jobState(one);
        one.CheminPDFForce = fx.dir() + QStringLiteral("marges%1.pdf").arg(haut < 0 ? "n" : "p");
        DebuterDocument(one);
        one.ControleImpression.paragraph("Une ligne");
        ASSERT_TRUE(TerminerDocument(one));
        EXPECT_EQ(std::as_const(one.ControleImpression).pages().size(), 1);
        // The default top margin of 1.5 cm at 567 twips per cm, thus 850.5.
        EXPECT_EQ(one.ControleImpression.marginTop(), 567.0 * 1.5);
        // Called last, once the pages and the margin have been read from the document.
        one.fermerVue();
    }
}
