// Report templates: the search of the reports folder, the translation of
// captions, and a report printed from its query to a PDF.
#include "framework/forms/BusyCursor.h"
#include "platform/db/JetDatabase.h"
#include "printing/engine/ReportTemplates.h"
#include "support/PrintFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

using namespace printing;

namespace {

class ReportTemplates : public PrintFixture
{
protected:
    QString pdf;
    QString source;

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
        SourceRapport = source = fx.create(schema::Kind::Divers);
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
    // Prints the report of `query` and `fields` from a fresh job; the
    // messages it gave.
    QStringList print(const QString &query, const QString &fields = "<field caption=\"Nom\" column=\"tNom\"/>")
    {
        write("KAV.xml", "<reports><report name=\"R\"><query>" + query.toHtmlEscaped() + "</query>" + fields +
                             "</report></reports>");
        messages.clear();
        NomRapport = "R";
        SourceRapport = source;
        CheminPDFForce = pdf;
        QFile::remove(pdf);
        ImprimerRapport();
        return messageTexts();
    }
    // Words of the PDF's first page with their left edge, in points.
    QList<QPair<QString, double>> words()
    {
        const QString xhtml = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        QList<QPair<QString, double>> out;
        static const QRegularExpression word("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
        for (auto m = word.globalMatch(xhtml); m.hasNext();) {
            const auto w = m.next();
            out << qMakePair(w.captured(2), w.captured(1).toDouble());
        }
        return out;
    }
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
    SourceRapport = source;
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

// A template that was found but malformed (no query, wrong field count,
// truncated, a DOCTYPE, nested without end) was told as "Report not found"
// with no word on the file or the fault.
TEST_F(ReportTemplates, malformedTemplateIsSaidWithItsFileAndFault)
{
    QString many;
    for (int i = 0; i < MaxColonnesTableau + 1; ++i)
        many += "<field caption=\"C\" column=\"tNom\"/>";
    const QString ok = "<query>SELECT tNom FROM tbl_Tarifs</query><field column=\"tNom\"/>";
    const struct {
        const char *what;
        QString xml;
        QString fault;
    } cases[] = {
        {"no query", "<reports><report name=\"R\"><field column=\"tNom\"/></report></reports>", "no query"},
        {"no field", "<reports><report name=\"R\"><query>SELECT 1</query></report></reports>", "0 fields (1 to 20)"},
        {"too many fields", "<reports><report name=\"R\"><query>SELECT 1</query>" + many + "</report></reports>",
         "21 fields (1 to 20)"},
        {"field without column",
         "<reports><report name=\"R\"><query>SELECT 1</query><field caption=\"A\"/>"
         "</report></reports>",
         "field 1 has no column"},
        {"truncated", "<reports><report name=\"R\">" + ok, "ligne "},
        {"DOCTYPE", "<!DOCTYPE reports [<!ENTITY x \"y\">]><reports><report name=\"R\">" + ok + "</report></reports>",
         "DOCTYPE refusé"},
        {"nested",
         QString("<a>").repeated(5000) + "<report name=\"R\">" + ok + "</report>" + QString("</a>").repeated(5000),
         "nested deeper than"},
    };
    for (const auto &c : cases) {
        write("KAV.xml", "<reports/>");
        write("modele.xml", c.xml);
        NomRapport = "R";
        messages.clear();
        ImprimerRapport();
        ASSERT_EQ(messages.size(), 1) << c.what;
        EXPECT_TRUE(messages[0].text.startsWith("Report not found ! R\nmodele.xml: "))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(c.fault)) << c.what << ": " << messages[0].text.toStdString();
    }
}

// The source is opened read-only, yet "VACUUM INTO" wrote a full copy of it
// and ATTACH created a file; two statements were told as "not an error".
TEST_F(ReportTemplates, queryMayOnlyReadAndHoldOneStatement)
{
    const QString copy = fx.dir() + "copie.db";
    const struct {
        QString query;
        QString fault;
    } cases[] = {
        {"VACUUM INTO '" + copy + "'", "the query may only read (VACUUM refused)"},
        {"ATTACH '" + copy + "' AS x", "the query may only read (ATTACH " + copy + " refused)"},
        {"PRAGMA journal_mode=DELETE", "the query may only read (PRAGMA journal_mode refused)"},
        {"DELETE FROM tbl_Tarifs", "the query may only read (DELETE tbl_Tarifs refused)"},
        {"INSERT INTO tbl_Tarifs (IdTarif, PtrIdVersion) VALUES (9, 1)",
         "the query may only read (INSERT tbl_Tarifs refused)"},
        {"SELECT tNom FROM tbl_Tarifs; DELETE FROM tbl_Tarifs", "the query holds more than one statement"},
        {"SELECT tNom FROM tbl_Tarifs; SELECT 1", "the query holds more than one statement"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(print(c.query), QStringList{"R : " + c.fault}) << c.query.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy)) << c.query.toStdString();
        EXPECT_TRUE(QFileInfo::exists(pdf)) << "the document is still ended";
    }
    auto db = platform::JetDatabase::openFile(source, true, nullptr);
    ASSERT_TRUE(db);
    auto q = db->run("SELECT COUNT(*) FROM tbl_Tarifs");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);

    // A trailing ";" and a comment are not a second statement.
    EXPECT_TRUE(print("SELECT tNom FROM tbl_Tarifs ORDER BY IdTarif; -- fin").isEmpty());
    EXPECT_TRUE(pdfText().contains("Chassis oscillo"));
}

// An endless recursive query grew without bound (4.4 GB in 30 s).
TEST_F(ReportTemplates, rowsOfAReportAreBounded)
{
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(print("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i AS tNom FROM n"),
              QStringList{"R : the query gives more than 50000 rows; the report is not printed"});
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_TRUE(QFileInfo::exists(pdf));

    // Sorted, the same query yields no row for the bound to stop: it ran,
    // writing the sort's temporary files, without end.
    DureeMaxRapportMs = 1500;
    t.restart();
    EXPECT_EQ(print("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                    "SELECT i AS tNom FROM n ORDER BY i DESC"),
              QStringList{"R : the query runs longer than 1.5 s; the report is not printed"});
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(QFileInfo::exists(pdf));

    // The limit runs from the opening of each report's source.
    EXPECT_TRUE(print("SELECT tNom FROM tbl_Tarifs ORDER BY IdTarif").isEmpty());
    EXPECT_TRUE(pdfText().contains("Chassis oscillo"));
}

// No rows printed a blank page without captions, and columns past the page
// edge vanished without a word.
TEST_F(ReportTemplates, captionsWithoutRowsAndColumnsPastThePageAreSaid)
{
    EXPECT_TRUE(print("SELECT tNom, oType FROM tbl_Tarifs WHERE IdTarif < 0",
                      "<field caption=\"Article\" column=\"tNom\" width=\"3000\"/>"
                      "<field caption=\"Genre\" column=\"oType\"/>")
                    .isEmpty());
    QList<QPair<QString, double>> w = words();
    ASSERT_EQ(w.size(), 2) << pdfText().toStdString();
    EXPECT_EQ(w[0].first, "Article");
    EXPECT_EQ(w[1].first, "Genre");
    // Side by side, the second 3000 twips (150 pt) right of the first.
    EXPECT_NEAR(w[1].second - w[0].second, 150, 2);

    // A4 less the report's margins of 1.5 cm leaves 10205 twips.
    EXPECT_EQ(
        print("SELECT tNom, oType, IdTarif FROM tbl_Tarifs ORDER BY IdTarif",
              "<field caption=\"Article\" column=\"tNom\" width=\"6000\"/>"
              "<field caption=\"Genre\" column=\"oType\" width=\"3000\"/>"
              "<field caption=\"Large\" column=\"IdTarif\" width=\"3000\"/>"
              "<field column=\"IdTarif\"/>"),
        QStringList{"R : columns \"Large\", \"IdTarif\" do not fit the page width (10205 twips) and are left out"});
    const QString text = pdfText();
    EXPECT_TRUE(text.contains("Genre") && text.contains("Porte d'entree")) << text.toStdString();
    EXPECT_FALSE(text.contains("Large"));
}

// The job did not empty SourceRapport, so a later report without a source
// read the database of the one before.
TEST_F(ReportTemplates, endOfJobForgetsTheSource)
{
    EXPECT_TRUE(print("SELECT tNom FROM tbl_Tarifs").isEmpty());
    EXPECT_TRUE(SourceRapport.isEmpty());
    EXPECT_TRUE(NomRapport.isEmpty());

    write("KAV.xml", "<reports>" + report("Tarifs", "Nom") + "</reports>");
    NomRapport = "Tarifs";
    CheminPDFForce = pdf;
    messages.clear();
    ImprimerRapport();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("Tarifs : ")) << messages[0].text.toStdString();
    EXPECT_FALSE(pdfText().contains("Chassis oscillo"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
