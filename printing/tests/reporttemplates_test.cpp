// Report templates: the search of the reports folder, the translation of
// captions, and a report printed from its query to a PDF.
#include "framework/BusyCursor.h"
#include "printing/ReportTemplates.h"
#include "support/PrintFixture.h"

#include <QApplication>
#include <QFile>

using namespace printing;

namespace {

class ReportTemplates : public PrintFixture
{
protected:
    QString pdf;

    void SetUp() override
    {
        PrintFixture::SetUp();
        resetReportTemplates();
        framework::CheminReports = fx.dir() + "Reports/";
        QDir().mkpath(framework::CheminReports);
        const QString captions = framework::CheminMdb + "Captions_NOX.MDB";
        fx.insert(captions, "tbl_FRA_BEL",
                  {{{"tRefTraduction", "Nom"}, {"tTraduction", "Désignation"}, {"tFonctionLogiciel", "I"}},
                   {{"tRefTraduction", "Double"}, {"tTraduction", "TRADUIT"}, {"tFonctionLogiciel", "I"}}});
        SourceRapport = fx.create(schema::Kind::Divers);
        fx.insert(SourceRapport, "tbl_Tarifs",
                  {{{"IdTarif", 7}, {"PtrIdVersion", 1}, {"tNom", "Chassis oscillo"}, {"oType", 2}},
                   {{"IdTarif", 3}, {"PtrIdVersion", 1}, {"tNom", "Porte d'entree"}, {"oType", 1}}});
        pdf = fx.dir() + "PDF/rapport.pdf";
        CheminPDFForce = pdf;
    }
    void TearDown() override
    {
        resetReportTemplates();
        framework::CheminReports.clear();
        PrintFixture::TearDown();
    }
    void write(const QString &file, const QString &xml)
    {
        QFile f(framework::CheminReports + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
    }
    static QString report(const QString &name, const QString &firstCaption)
    {
        return QString("<report name=\"%1\"><query>SELECT tNom, oType, IdTarif * 2 AS Deux FROM tbl_Tarifs "
                       "ORDER BY IdTarif</query>"
                       "<field caption=\"%2\" column=\"tNom\" width=\"4000\"/>"
                       "<field caption=\"Type\" column=\"oType\"/>"
                       "<field caption=\"Double\" column=\"Deux\" calculated=\"true\"/></report>")
            .arg(name, firstCaption);
    }
    QString pdfText() { return run("pdftotext", {"-layout", pdf, "-"}); }
};

TEST_F(ReportTemplates, reportPrintedFromItsTemplate)
{
    write("KAV.xml", "<reports>" + report("Autre", "Nom") + "</reports>");
    write("a_vide.xml", "pas du xml");
    write("tarifs.xml", "<reports>" + report("Tarifs", "Nom") + "</reports>");
    NomRapport = "tarifs";
    ImprimerRapport();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join("/").toStdString();
    EXPECT_TRUE(NomRapport.isEmpty());
    EXPECT_EQ(framework::CompteurSablier, 0);

    const QString text = pdfText();
    // Non-calculated captions translated, the calculated one left as written.
    EXPECT_TRUE(text.contains("Désignation")) << text.toStdString();
    EXPECT_TRUE(text.contains("Double") && !text.contains("TRADUIT"));
    const qsizetype porte = text.indexOf("Porte d'entree");
    const qsizetype chassis = text.indexOf("Chassis oscillo");
    EXPECT_TRUE(porte > 0 && chassis > porte) << "rows in the query's order";
    EXPECT_TRUE(text.contains("14"));
}

TEST_F(ReportTemplates, defaultTemplateFirstUnlessSkipped)
{
    write("KAV.xml", "<reports>" + report("Tarifs", "Nom") + "</reports>");
    write("tarifs.xml", "<reports>" + report("Tarifs", "Nom du fichier") + "</reports>");
    NomRapport = "Tarifs";
    ImprimerRapport();
    EXPECT_TRUE(pdfText().contains("Désignation"));

    SansModeleDefaut = true;
    NomRapport = "Tarifs";
    CheminPDFForce = pdf; // each job ends its forced PDF
    ImprimerRapport();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains("Nom du fichier") && !text.contains("TRADUIT")) << text.toStdString();
}

TEST_F(ReportTemplates, missingNameReportOrQueryIsSaid)
{
    ImprimerRapport();
    EXPECT_EQ(messageTexts(), QStringList{"Report = ''!"});

    messages.clear();
    write("KAV.xml", "<reports>" + report("Tarifs", "Nom") + "</reports>");
    NomRapport = "Stock";
    ImprimerRapport();
    EXPECT_EQ(messageTexts(), QStringList{"Report not found ! Stock"});
    EXPECT_TRUE(NomRapport.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A query the source refuses: said, the document still ended.
    messages.clear();
    write("KAV.xml", "<reports><report name=\"Faux\"><query>SELECT x FROM tbl_Absente</query>"
                     "<field caption=\"X\" column=\"x\"/></report></reports>");
    NomRapport = "Faux";
    ImprimerRapport();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("Faux : ")) << messages[0].text.toStdString();
    EXPECT_EQ(framework::CompteurSablier, 0);
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
