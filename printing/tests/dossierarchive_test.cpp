// The dossier driver in lot mode, which only a lot job reaches: each project
// of the lot gets its sheet on a page of its own, and an item of a lot's
// project that the lot does not hold still prints, under a red warning.
#include "support/PrintFixture.h"

#include "datalayer/project/ProjectDatabases.h"
#include "framework/data/kav_DATA.h"
#include "printing/RunControlParameters.h"
#include "printing/dossier/DossierArchive.h"
#include "printing/dossier/DossierFiche.h"
#include "printing/dossier/SectionHelpers.h"

#include <QApplication>

namespace {

// Builds a small project database and a fabrication database, runs the dossier code on them and
// checks the result through the printed PDF or the job's state. Set-up publishes both databases
// through global connections, which the printing code reads and tear-down closes again. The first
// test prints lot 5 and compares its pages, read back as text, with the expected sequence; the
// second calls the section title helper directly and needs no lot.
class LotDossier : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        flags.insert(QStringLiteral("E_Imp_Arc_idConfigDessin"), 0);
        flags.insert(QStringLiteral("S_Log_CheminPDF"), datalayer::CheminPDF);
        printing::resetDossierArchive();

        const QString sai = fx.create(schema::Kind::Projet);
        fx.insert(sai, "tbl_Clients", {{{"IdClient", 1}, {"tNom", "MARTIN"}}, {{"IdClient", 2}, {"tNom", "DURAND"}}});
        fx.insert(sai, "tbl_Projet",
                  {{{"IdProjet", 10}, {"tNomProjet", "Maison A"}, {"PtrIdClient", 1}},
                   {{"IdProjet", 20}, {"tNomProjet", "Garage B"}, {"PtrIdClient", 2}}});
        fx.insert(sai, "tbl_Lots", {{{"IdLot", 5}, {"tNom", "Semaine 12"}}});
        // The number and the print order differ on purpose: A-porte is number 1 with order 2 and
        // A-fenetre number 2 with order 1, so sorting by number would swap their pages.
        auto item = [](int projet, int compteur, int numero, const char *nom, int ordre) {
            return QVariantMap{{"PtrIdProjet", projet}, {"lIdCompteur", compteur}, {"iIdElevation", numero},
                               {"iQuantite", 1},        {"tNomElevation", nom},    {"iOrdre", ordre}};
        };
        fx.insert(sai, "tbl_Elevation",
                  {item(10, 101, 1, "A-porte", 2), item(10, 102, 2, "A-fenetre", 1), item(20, 201, 1, "B-porte", 1)});
        const QString fab = fx.create(schema::Kind::FabTmp);
        // A lot row names its item by project and iIdElevation, not by lIdCompteur: inLot(10, 2)
        // is A-fenetre, whose counter is 102.
        auto inLot = [](int projet, int numero) {
            return QVariantMap{{"PtrIdLot", 5}, {"PtrIdProjet", projet}, {"PtrIdElevation", numero}};
        };
        // Project 30 has only an item numbered from 10000 on: nothing of it prints.
        fx.insert(sai, "tbl_Projet", {{{"IdProjet", 30}, {"tNomProjet", "Atelier C"}, {"PtrIdClient", 2}}});
        fx.insert(sai, "tbl_Elevation", {item(30, 301, 10001, "C-variante", 1)});
        // A-porte (project 10, number 1) is the one item left out of the lot, so it alone must
        // carry the warning.
        fx.insert(fab, "tbl_FabLotsEnCours", {inLot(10, 2), inLot(20, 1), inLot(30, 10001)});
        datalayer::CnProjet = framework::kavData().OpenConnection(sai, 2);
        datalayer::CnFabTmp = framework::kavData().OpenConnection(fab, 2);
    }

    void TearDown() override
    {
        // The connections are globals that outlive the fixture object, so each test has to close
        // its own before the base class tears down.
        framework::kavData().CloseConnection(datalayer::CnProjet);
        framework::kavData().CloseConnection(datalayer::CnFabTmp);
        PrintFixture::TearDown();
    }

    // Splits the text at the form feed that pdftotext writes after each page, then drops the blank
    // piece left behind the last one. If the tool yields nothing, the list is empty and the
    // caller's page count fails.
    static QStringList pdfPages(const QString &file)
    {
        QProcess text;
        text.start("pdftotext", {"-layout", file, "-"});
        text.waitForFinished(60000);
        QStringList list = QString::fromUtf8(text.readAllStandardOutput()).split('\f');
        if (!list.isEmpty() && list.last().trimmed().isEmpty())
            list.removeLast();
        return list;
    }
};

TEST_F(LotDossier, EachProjectSheetOpensItsItemsAndItemsOutsideTheLotAreFlagged)
{
    const QString pdf = fx.dir() + "lot.pdf";
    job.CheminPDFForce = pdf;
    printing::ImprimerDossierArchive(job, 5, 0, 0, false);
    // The lot's last project prints nothing; the job is still open to be ended.
    ASSERT_TRUE(job.DocumentDebute);
    // The PDF is read only after this call, since the lot print leaves the document open.
    printing::TerminerDocument(job);

    const QStringList pages = pdfPages(pdf);
    // Sheet of A, its items in their order, sheet of B, its item.
    const QList<QStringList> expected = {{"Maison A", "MARTIN"},
                                         {"A-fenetre"},
                                         {"A-porte", "Aucune donnees pour ce repere"},
                                         {"Garage B", "DURAND"},
                                         {"B-porte"}};
    // Fatal on a mismatch, because the loop below indexes the expected list by page.
    ASSERT_EQ(pages.size(), expected.size()) << pages.join("\n----\n").toStdString();
    for (int p = 0; p < pages.size(); ++p)
        for (const QString &text : expected[p])
            EXPECT_TRUE(pages[p].contains(text)) << p + 1 << ": " << text.toStdString();
    // Indexes count from 0: pages 1 and 4 are A-fenetre and B-porte, both held by the lot.
    EXPECT_FALSE(pages[1].contains("Aucune donnees"));
    EXPECT_FALSE(pages[4].contains("Aucune donnees"));
    EXPECT_EQ(job.NomLotArchive, QString()) << "cleared at the end of the job";
}

TEST_F(LotDossier, SectionTitleTakesTheBodyWidthOfTheOrientation)
{
    job.NomDocument = "Document archivage";
    printing::DebuterDocument(job);
    for (const bool portrait : {true, false}) {
        job.OrientationPortrait = portrait;
        // Starts at a value that neither orientation gives, so the width checked below can only
        // come from the call.
        int width = 1;
        printing::ImprimerTitreSection(job, "Titre", width, 0, true, 14, true);
        EXPECT_EQ(width, portrait ? 10700 : 16000);
        EXPECT_EQ(job.ControleImpression.textColor(), 0) << "black again after a red title";
        EXPECT_EQ(job.ControleImpression.fontSize(), 8);
    }
    job.CheminPDFForce = fx.dir() + "titre.pdf";
    printing::TerminerDocument(job);
}

} // namespace

int main(int argc, char **argv)
{
    // Created before the tests run, as Qt's fonts and painting need an application object, and
    // kept alive until they have all finished.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
