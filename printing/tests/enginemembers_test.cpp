// The print engine's further members: amount formats fitted to their column,
// printer, bin and orientation lists, document settings, paper widths and
// paragraphs kept on one page.
#include "datalayer/startup/SettingsFlags.h"
#include "printing/engine/AmountFormats.h"
#include "printing/engine/Paragraphs.h"
#include "printing/engine/PrinterLists.h"
#include "support/PrintFixture.h"

#include "printing/engine/RunSettings.h"

#include <QApplication>
#include <QComboBox>
#include <cmath>

using namespace printing;
using framework::Montant;

namespace {

// Exercises the engine through a shared job, with the base fixture's flags, printers and messages
// as its inputs and record. The amount formats and the printer list outlive a single call, so both
// are reset after the base has been set up and again before it is torn down; otherwise one test's
// precisions or printer names would show up in the next.
class EngineMembers : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetAmountFormats();
        resetPrinterLists();
    }
    void TearDown() override
    {
        resetAmountFormats();
        resetPrinterLists();
        PrintFixture::TearDown();
    }
    // Measures with the job's own document, so the column widths built from it below match the
    // text the formatter has to fit.
    double width(const QString &text) { return job.ControleImpression.textWidth(text); }
};

// One unit is a ten-thousandth: 12345678 units are 1 234.5678 and 10000 units are 1.
Montant units(qint64 u)
{
    return Montant::fromUnits(u);
}

TEST_F(EngineMembers, precisionFlagsGiveTheFormats)
{
    // Each kind gets a different pair of precisions, so a key read into the wrong kind or the
    // wrong half would show. A negative precision and a null value both have to give the
    // whole-amount format, as 0 does.
    flags.insert({{"E_Imp_CP_PrecisionDetail", 2},
                  {"E_Imp_CP_PrecisionTotaux", 0},
                  {"E_Imp_CV_PrecisionDetail", 4},
                  {"E_Imp_CV_PrecisionTotaux", -1},
                  {"E_Imp_Cdes_PrecisionDetail", 1},
                  {"E_Imp_Cdes_PrecisionTotaux", 3},
                  {"E_Imp_CM_PrecisionDetail", QVariant()},
                  {"E_Imp_CM_PrecisionTotaux", 6}});
    ChargerFormatsMontants();
    EXPECT_EQ(FormatsMontants.CP.Detail, "#,#0.00");
    EXPECT_EQ(FormatsMontants.CP.Totaux, "#,#0");
    EXPECT_EQ(FormatsMontants.CV.Detail, "#,#0.0000");
    EXPECT_EQ(FormatsMontants.CV.Totaux, "#,#0");
    EXPECT_EQ(FormatsMontants.CD.Detail, "#,#0.0");
    EXPECT_EQ(FormatsMontants.CD.Totaux, "#,#0.000");
    EXPECT_EQ(FormatsMontants.BM.Detail, "#,#0");
    EXPECT_EQ(FormatsMontants.BM.Totaux, "#,#0.000000");
    // An amount carries four decimals, so a six-decimal format can only pad: the expected text is
    // the four-decimal one followed by two zeros.
    EXPECT_EQ(FormaterMontant(units(12345678), FormatsMontants.BM.Totaux),
              Montant::fromUnits(12345678).format(4, true) + "00");
}

// A precision of 1000000000 built a format of as many zeros (gigabytes, or
// the end of the program); one no column can hold is said and the
// installation's two decimals used. Zero or less stays a whole amount.
TEST_F(EngineMembers, aPrecisionNoColumnCanHoldIsSaidAndTwoDecimalsUsed)
{
    // Ten decimals is the largest precision accepted and 11 the first refused. NaN is refused too,
    // while a hugely negative value counts as zero or less and passes without a message.
    const struct {
        QVariant value;
        const char *format;
        bool said;
    } cases[] = {{1e9, "#,#0.00", true},
                 {11, "#,#0.00", true},
                 {std::nan(""), "#,#0.00", true},
                 {10, "#,#0.0000000000", false},
                 {-1e300, "#,#0", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // All eight keys go back to a valid 2 before one is overwritten, so the single message
        // expected can only come from the key under test.
        for (const char *key : {"E_Imp_CP_PrecisionDetail", "E_Imp_CP_PrecisionTotaux", "E_Imp_CV_PrecisionDetail",
                                "E_Imp_CV_PrecisionTotaux", "E_Imp_Cdes_PrecisionDetail", "E_Imp_Cdes_PrecisionTotaux",
                                "E_Imp_CM_PrecisionDetail", "E_Imp_CM_PrecisionTotaux"})
            flags.insert(key, 2);
        flags.insert("E_Imp_CV_PrecisionTotaux", c.value);
        messages.clear();
        ChargerFormatsMontants();
        EXPECT_EQ(FormatsMontants.CV.Totaux, c.format);
        ASSERT_EQ(messages.size(), c.said ? 1 : 0);
        if (c.said) {
            EXPECT_TRUE(messages.first().text.contains("E_Imp_CV_PrecisionTotaux"))
                << messages.first().text.toStdString();
        }
    }
}

TEST_F(EngineMembers, amountFittedToItsColumn)
{
    // The first format is for details and the second for totals, so the detail flag of each case
    // chooses between four and two decimals.
    FormatsMontants.CV = {"#,#0.0000", "#,#0.00"};
    // The cases add this margin once to the measured text. The 150 wide column is less than twice
    // the margin (200), and there the amount is written in full without being fitted.
    job.MargeCelluleTableau = 100;
    const Montant fraction = units(12345678); // 1 234.5678
    const Montant whole = units(12340000000); // 1 234 000
    struct Case {
        const char *what;
        Montant amount;
        double columnWidth;
        bool detail;
        const char *kind;
        QString expected;
    } cases[] = {
        {"fits", fraction, width(fraction.format(4, true)) + 100, true, "CV", fraction.format(4, true)},
        {"total format", fraction, 5000, false, "CV", fraction.format(2, true)},
        {"unknown kind: no format", fraction, 5000, true, "XX", fraction.format(4, false)},
        {"fewer decimals and +", fraction, width(fraction.format(2, true)) + 100 + 1, true, "CV",
         fraction.format(1, true) + "+"},
        {"whole amount: run of #", whole, width("###") + 100 + 1, true, "CV", "###"},
        {"fraction too wide even at one decimal", fraction, width("##") + 100 + 1, true, "CV", "##"},
        {"no room for two #", whole, width("#") + 100, true, "CV", "#"},
        {"column below twice the margin", whole, 150, true, "CV", whole.format(4, true)},
    };
    // When decimals are dropped, the "+" marking it needs room too: a column that just holds the
    // two-decimal text ends up with one decimal and "+". An amount that cannot be shortened that
    // way becomes as many "#" as fit, with one as the minimum.
    for (const Case &c : cases) {
        // The width is stored as an integer, so it is rounded up; truncating could make the column
        // a fraction too narrow for the text it was measured from.
        job.ColonnesTableau.Colonnes[3].Largeur = int(std::ceil(c.columnWidth));
        FormaterMontantColonne(job, c.amount, 3, c.detail, c.kind);
        EXPECT_EQ(job.ColonnesTableau.Colonnes[3].Texte, c.expected) << c.what;
    }
}

// Column 22 wrote past the table's columns (a crash) once the assert was
// compiled out of release builds.
TEST_F(EngineMembers, amountColumnOutsideTheTableIsSaid)
{
    FormatsMontants.CV = {"#,#0.00", "#,#0.00"};
    // Usable columns run from 1 to MaxColonnesTableau inclusive. Column 0 is refused although the
    // array has an entry 0.
    for (const int column : {-1, 0, MaxColonnesTableau + 1, 22, 1 << 20}) {
        messages.clear();
        // A copy of the whole table is kept so that a refused call can be shown to leave every
        // text as it was.
        const TableauColonnes before = job.ColonnesTableau;
        FormaterMontantColonne(job, units(10000), column, true, "CV");
        ASSERT_EQ(messages.size(), 1) << column;
        EXPECT_TRUE(messages[0].text.contains(QString("colonne %1 ").arg(column))) << messages[0].text.toStdString();
        for (int i = 0; i <= MaxColonnesTableau; ++i)
            EXPECT_EQ(job.ColonnesTableau.Colonnes[i].Texte, before.Colonnes[i].Texte) << column;
    }
    messages.clear();
    // The last column is the inclusive upper bound and must still be written without a message.
    job.ColonnesTableau.Colonnes[MaxColonnesTableau].Largeur = 5000;
    FormaterMontantColonne(job, units(10000), MaxColonnesTableau, true, "CV");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(job.ColonnesTableau.Colonnes[MaxColonnesTableau].Texte, units(10000).format(2, true));
}

TEST_F(EngineMembers, printerListSortedAndBuiltOncePerRun)
{
    printers = {"Zeta", "Atelier"};
    EXPECT_EQ(ListeImprimantes(), " |Atelier|Zeta|");
    printers = {"Autre"};
    // The text comes from the first call, so a printer list changed since then does not alter it.
    EXPECT_EQ(ListeImprimantes(), " |Atelier|Zeta|");
    EXPECT_FALSE(frmImprimer::isLoaded());

    QComboBox combo;
    combo.addItem("old");
    // A combo is filled from the current printers after its old items are cleared, while the
    // returned text is still the one kept from the first call. Its first item is blank, for no
    // choice.
    EXPECT_EQ(ListeImprimantes(&combo), " |Atelier|Zeta|");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "");
    EXPECT_EQ(combo.itemText(1), "Autre");
}

TEST_F(EngineMembers, binAndOrientationLists)
{
    EXPECT_EQ(ListeBacsPapier(), " |Upper|Middle|Lower");
    // Bin 0 has a name but is not in the list, and a number past the last bin gives an empty name.
    EXPECT_EQ(NomBacPapier(0), "Automatique");
    EXPECT_EQ(NomBacPapier(4), "");
    EXPECT_EQ(ListeOrientations(), " |Portrait|Paysage");
    QComboBox combo;
    // Given a combo, this one returns an empty text, unlike ListeImprimantes. The combo gets a
    // blank item first, so Paysage is at index 2.
    EXPECT_EQ(ListeOrientations(&combo), "");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), "Paysage");
}

TEST_F(EngineMembers, usablePaperWidths)
{
    const struct {
        int paper, orientation;
        float width;
    } cases[] = {{8, 1, 28},  {8, 2, 40},  {9, 1, 20},  {10, 2, 28}, {11, 2, 20}, {13, 1, 17},
                 {27, 2, 21}, {29, 1, 31}, {30, 2, 31}, {1, 1, 20},  {1, 2, 20}};
    for (const auto &c : cases) {
        // Starts at a value no case expects, so a call that left the width unset would fail.
        float w = -1;
        LargeurUtilePapier(w, c.paper, c.orientation);
        EXPECT_EQ(w, c.width) << c.paper << "/" << c.orientation;
    }
}

TEST_F(EngineMembers, documentSettingsAppliedToTheJob)
{
    // Both settings files are placed in the fixture's folder: the printer profile holds printer,
    // copies and orientation, the company file the archive switch.
    FichierProfilImprimante = fx.dir() + "Imprimantes.dat";
    datalayer::FichierSoc = fx.dir() + "SOCnox.dat";
    datalayer::z_IniWrite(8, "DEVIS", "Imprimante", "Bureau", FichierProfilImprimante);
    datalayer::z_IniWrite(255, "DEVIS", "Copies", 3, FichierProfilImprimante);
    datalayer::z_IniWrite(255, "DEVIS", "Orientation", 2, FichierProfilImprimante);
    datalayer::z_SocIniWrite(11, "ArchivePDF", "DEVIS", true);
    job.ImprimanteDocument = "Avant";
    job.CopiesDocument = 1;
    job.OrientationPortrait = true;
    AppliquerReglagesDocument(job, "DEVIS");
    EXPECT_EQ(job.ImprimanteDocument, "Bureau");
    EXPECT_EQ(job.CopiesDocument, 3);
    // Orientation 2 has to set one flag and clear the other, since the job started as portrait.
    EXPECT_TRUE(job.OrientationPaysage && !job.OrientationPortrait);
    EXPECT_TRUE(job.ArchivePDFActive);

    // A document without a profile keeps what the job had.
    AppliquerReglagesDocument(job, "AUTRE");
    EXPECT_EQ(job.ImprimanteDocument, "Bureau");
    EXPECT_EQ(job.CopiesDocument, 3);
    EXPECT_TRUE(job.OrientationPaysage);
    // The archive switch is not carried over like the profile values: without an entry for the
    // document it goes back to off.
    EXPECT_FALSE(job.ArchivePDFActive);
}

TEST_F(EngineMembers, controlledParagraphStartsOnTheNextPageWhole)
{
    jobState();
    DebuterDocument(job);
    platform::PrintDocument &doc = job.ControleImpression;
    const QString text = "Ligne un\nLigne deux\nLigne trois";
    const double bottom = doc.pageHeight() - doc.marginBottom();

    // Leaves room for only half of the paragraph above the bottom margin, so it cannot fit on the
    // current page.
    doc.setCurrentY(bottom - doc.paragraphHeight(text) / 2);
    EcrireParagraphe(job, text); // split over two pages
    EXPECT_EQ(doc.pageCount(), 2);

    doc.setCurrentY(bottom - doc.paragraphHeight(text) / 2);
    EcrireParagrapheControle(job, text, true);
    ASSERT_EQ(doc.pageCount(), 3);
    QStringList last;
    // Index 2 is the third page. Finding both the first and the last line there shows that the
    // paragraph moved as a whole.
    for (const platform::TextOp &t : opsOf<platform::TextOp>(doc.pages()[2]))
        last << t.text;
    EXPECT_TRUE(last.contains("Ligne un") && last.contains("Ligne trois")) << last.join("/").toStdString();

    // A paragraph that fits stays on its page.
    EcrireParagrapheControle(job, "Court", false);
    EXPECT_EQ(doc.pageCount(), 3);

    // Moving on to the next document leaves no page of the previous one behind.
    AppelDocumentSuivant(job);
    EXPECT_EQ(doc.pageCount(), 0);
}

} // namespace

int main(int argc, char **argv)
{
    // The tests create combo boxes, and Qt widgets need an application object that exists before
    // them and outlives them.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
